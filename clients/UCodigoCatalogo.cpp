#include "UCodigoCatalogo.h"

#include "core/UFuncoes.h"

#include "platform/data/ClientDataSet.h"
#include "platform/remote/RemoteProviderConnection.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"

namespace vemo::clients {

CodigoCatalogo::CodigoCatalogo(QObject* Dono, MaskEdit* Edit_, const char* sProvedor,
                               remote::RemoteProviderConnection* Conexao, const char* sCampoCodigo,
                               const char* sCampoID)
    : Edit(Edit_), m_campoCodigo(QString::fromLatin1(sCampoCodigo)), m_campoID(QString::fromLatin1(sCampoID))
{
    m_catalogo = new ClientDataSet(Dono);
    m_catalogo->SetProviderName(QString::fromLatin1(sProvedor));
    m_catalogo->SetRemoteServer(Conexao);
}

void CodigoCatalogo::pMostra(const QString& sCodigo)
{
    Edit->SetText(sCodigo);
    m_lembrado = Edit->Text();
}

void CodigoCatalogo::pLembra()
{
    m_lembrado = Edit->Text();
}

void CodigoCatalogo::pSai()
{
    const QString codigo = Edit->Text();
    if (codigo == m_lembrado)
        return;
    if (codigo.isEmpty()) {
        pEscolhe(0);
        m_lembrado.clear();
        return;
    }
    // The typed code goes to the server as a bound value.
    const QString id = fExisteCadastro(m_catalogo, m_campoCodigo, codigo, m_campoID, QString());
    if (id.isEmpty()) {
        Edit->setFocus();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    pEscolhe(id.toInt());
    m_lembrado = codigo;
}

void CodigoCatalogo::pEscolhido(const QString& sCodigo)
{
    Edit->SetText(sCodigo);
    m_lembrado.clear();
    pSai();
}

} // namespace vemo::clients
