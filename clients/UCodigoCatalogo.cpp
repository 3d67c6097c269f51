#include "UCodigoCatalogo.h"

#include "URegrasClientes.h"

#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/remote/RemoteProviderConnection.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"

#include <QScopeGuard>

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

AtividadeCNAE fAtividadeCNAE(int iID_CNAE)
{
    AtividadeCNAE a;
    if (iID_CNAE <= 0)
        return a;
    ClientDataSet* tmp = DM1->CdsTmp;
    const auto fecha = qScopeGuard([tmp] { pFechaCDSTmp(tmp); });
    pRetornaDataSetServer(tmp, QStringLiteral("SELECT C.ID_CNAE, C.Cod_CNAE, C.Descricao, C.Grau_Risco, C.Pct_RAT,"
                                              " CC.ID_CIPAGrupo, CG.Cod_CIPAGrupo FROM CNAE C"
                                              " LEFT JOIN CNAE_Classes CC ON CC.Cod_CNAEClasse = LEFT(C.Cod_CNAE, 5)"
                                              " LEFT JOIN CIPA_Grupos CG ON CG.ID_CIPAGrupo = CC.ID_CIPAGrupo"
                                              " WHERE C.ID_CNAE = %1")
                                   .arg(iID_CNAE));
    if (tmp->IsEmpty())
        return a;
    a.Codigo = tmp->FieldByName(QStringLiteral("Cod_CNAE"))->AsString();
    a.Descricao = tmp->FieldByName(QStringLiteral("Descricao"))->AsString();
    a.Grau = tmp->FieldByName(QStringLiteral("Grau_Risco"))->AsString();
    const Field* pct = tmp->FieldByName(QStringLiteral("Pct_RAT"));
    a.RAT = pct->IsNull() ? QString() : fTextoRAT(pct->AsFloat());
    const Field* grupo = tmp->FieldByName(QStringLiteral("ID_CIPAGrupo"));
    a.ID_CIPAGrupo = grupo->IsNull() ? QVariant() : grupo->Value();
    a.Cod_CIPAGrupo = tmp->FieldByName(QStringLiteral("Cod_CIPAGrupo"))->AsString();
    return a;
}

void pPesquisaCNAE(CodigoCatalogo& Codigo)
{
    ClientDataSet* cnae = DM1->CdsCNAE;
    const auto fecha = qScopeGuard([cnae] { cnae->Close(); });
    if (fPesquisar(1, cnae, {}, QStringLiteral("Descrição"), QStringLiteral("CNAE 2.0"), 0, 1, 1) != mrOk)
        return;
    Codigo.pEscolhido(cnae->FieldByName(QStringLiteral("Cod_CNAE"))->AsString());
}

} // namespace vemo::clients
