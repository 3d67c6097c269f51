#include "UControleCBO.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPaginaCadastro.h"
#include "core/UPesquisa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"

#include <QEvent>
#include <QLabel>
#include <QScopeGuard>

namespace vemo::clients {

ControleCBO::ControleCBO(MaskEdit* Codigo, QLabel* Nome, QLabel* Pesquisar, ClientDataSet* Linha,
                         std::function<ClientDataSet*()> fEdita, QObject* parent)
    : QObject(parent), m_nome(Nome), m_linha(Linha), m_edita(std::move(fEdita)),
      m_codigo(this, Codigo, "DspCBO_Ocupacoes", DM1->DMCBO, "Cod_CBO", "ID_CBO")
{
    Codigo->SetEditMask(QStringLiteral("9999-99;0; "));
    Codigo->installEventFilter(this);
    m_codigo.pEscolhe = [this](int iID) {
        if (iID == 0) {
            m_nome->clear();
            if (fInteiroCampo(m_linha, "ID_CBO", 0) != 0)
                m_edita()->FieldByName(QStringLiteral("ID_CBO"))->Clear();
            return;
        }
        m_edita()->FieldByName(QStringLiteral("ID_CBO"))->SetAsInteger(iID);
        m_nome->setText(fRetornaCampo(QStringLiteral("SELECT Nom_Ocup FROM CBO_Ocupacoes WHERE ID_CBO = %1").arg(iID),
                                      QStringLiteral("Nom_Ocup")));
    };
    connect(Codigo, &QLineEdit::editingFinished, this, [this] { Guard([this] { pSai(); }); });
    connect(Pesquisar, &QLabel::linkActivated, this, [this] { Guard([this] { pPesquisa(); }); });
}

void ControleCBO::pMostra()
{
    const int id = fInteiroCampo(m_linha, "ID_CBO", 0);
    QString codigo;
    m_nome->clear();
    if (id > 0) {
        const QString sql = QStringLiteral("SELECT C.Cod_CBO, C.Nom_Ocup FROM CBO_Ocupacoes C WHERE C.ID_CBO = %1").arg(id);
        codigo = fRetornaCampo(sql, QStringLiteral("Cod_CBO"));
        m_nome->setText(fRetornaCampo(sql, QStringLiteral("Nom_Ocup")));
    }
    m_codigo.pMostra(codigo);
}

void ControleCBO::pSai()
{
    m_codigo.pSai();
}

void ControleCBO::pPesquisa()
{
    ClientDataSet* cbo = DM1->CdsCBO_Ocupacoes;
    const auto fecha = qScopeGuard([cbo] { cbo->Close(); });
    if (fPesquisar(3, cbo, {}, QStringLiteral("Descrição"),
                   QStringLiteral("CBO Classificação Brasileira de Ocupaçôes"), 0, 1, 1)
        != mrOk)
        return;
    m_codigo.pEscolhido(cbo->FieldByName(QStringLiteral("Cod_CBO"))->AsString());
}

bool ControleCBO::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_codigo.Edit && event->type() == QEvent::FocusIn)
        m_codigo.pLembra();
    return QObject::eventFilter(watched, event);
}

PaginaFormacao fPaginaFormacao(QTabWidget* Abas, const char* sNome, DataSource* DsPess_Obs, ClientDataSet* Pess_Fisica,
                               std::function<ClientDataSet*()> fEdita, QObject* parent)
{
    PaginaCadastro pagina(Abas, sNome, QStringLiteral("Formação do Profissional"));
    PaginaFormacao p;
    p.Pagina = pagina.widget();
    pagina.rotulo("LbCod_CBO", QStringLiteral("CBO"), 0, 0);
    p.EdCod_CBO = pagina.controle<MaskEdit>("EdCod_CBO", 0, 0);
    p.EdCod_CBO->setMaximumWidth(120);
    p.LbNom_Ocup = pagina.controle<QLabel>("LbNom_Ocup", 0, 1, 2);
    p.LbPesquisarCBO = pagina.link("LbPesquisarCBO", QStringLiteral("Pesquisar"), 0, 3);
    p.CBO = new ControleCBO(p.EdCod_CBO, p.LbNom_Ocup, p.LbPesquisarCBO, Pess_Fisica, std::move(fEdita), parent);
    p.DBMemoformProf = pagina.campo<DBMemo>(
        "LbformProf",
        QStringLiteral("Formação do Profissional Responsável pelo Treinamento/Capacitação (seja acadêmica, prática ou "
                       "outra forma)"),
        "DBMemoformProf", DsPess_Obs, "formProf", 1, 0, 4);
    // The occupation's name takes the width the code leaves.
    pagina.grade()->setColumnStretch(1, 1);
    pagina.grade()->setColumnStretch(2, 1);
    return p;
}

} // namespace vemo::clients

#include "moc_UControleCBO.cpp"
