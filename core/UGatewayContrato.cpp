#include "UGatewayContrato.h"

#include "core/MainWindowState.h"
#include "core/UConnectionFile.h"
#include "core/UDM1.h"

#include "platform/data/Errors.h"
#include "platform/remote/RemoteConnection.h"

namespace vemo {

namespace {

DadosConexao fConexaoDoPrograma()
{
    // The connection file of the program's folder, as the start-up read it.
    return fLeArquivoConexao(fArquivoConexao(mainWindowState().FrmPrincipal.Hint));
}

} // namespace

GatewayContrato::GatewayContrato()
    : m_metodos(DM1->SQLConnQRTN)
{
    m_chave = TDM1::ChaveContrato();
    if (m_chave.isEmpty())
        RaiseDatabaseError(QStringLiteral("A chave do contrato com o servidor de atualizações não está configurada "
                                          "(ContractKey da seção [Gateway] do VemoQ5.ini)."));
    const DadosConexao conexao = fConexaoDoPrograma();
    m_contrato = mainWindowState().MinhaConta1.Hint.isEmpty() ? conexao.Contract : mainWindowState().MinhaConta1.Hint;
    remote::RemoteConnection* gateway = DM1->SQLConnQRTN;
    gateway->Close();
    gateway->SetPort(conexao.Port.toInt());
    TDM1::pConectaGateway(gateway, conexao.Host);
}

GatewayContrato::~GatewayContrato()
{
    DM1->SQLConnQRTN->Close();
}

bool fGatewayNoHostDoArquivo()
{
    QString host;
    try {
        host = fConexaoDoPrograma().Host.trimmed();
    } catch (const Exception&) {
        // No connection file: no gateway of its own.
        return false;
    }
    const QString atual = DM1->SQLConnQRTN->HostName().trimmed();
    return !host.isEmpty() && host.compare(atual, Qt::CaseInsensitive) == 0;
}

} // namespace vemo
