#include "UContaPortal.h"

#include "core/MainWindowState.h"
#include "core/UConnectionFile.h"
#include "core/UDM1.h"
#include "core/UServerClassesQRTN.h"
#include "core/UUtilitarios.h"

#include "platform/data/Errors.h"
#include "platform/remote/RemoteConnection.h"

#include <QScopeGuard>

namespace vemo {

ContaPortal fContaPortalqRTN(const DadosContaPortal& dados)
{
    const QString chave = TDM1::ChaveContrato();
    if (chave.isEmpty())
        RaiseDatabaseError(QStringLiteral("A chave do contrato com o servidor de atualizações não está configurada "
                                          "(ContractKey da seção [Gateway] do VemoQ5.ini)."));
    // The connection file of the program's folder, as the start-up read it.
    const DadosConexao conexao = fLeArquivoConexao(fArquivoConexao(mainWindowState().FrmPrincipal.Hint));
    const QString contrato = mainWindowState().MinhaConta1.Hint.isEmpty() ? conexao.Contract
                                                                           : mainWindowState().MinhaConta1.Hint;
    remote::RemoteConnection* gateway = DM1->SQLConnQRTN;
    gateway->Close();
    gateway->SetPort(conexao.Port.toInt());
    TDM1::pConectaGateway(gateway, conexao.Host);
    const auto fecha = qScopeGuard([gateway] { gateway->Close(); });
    TServerMethodsClientQRTN proxy(gateway);
    ContaPortal conta;
    conta.Usuario = proxy.fContaPortal(contrato, chave, dados.CPF, fIniciais(dados.Nome), dados.Nome, dados.Fantasia,
                                       dados.Fone, dados.Email, conta.Senha);
    return conta;
}

} // namespace vemo
