/*
 * Lets the user pick, for one sector, which registered functions and risks go into a map, and
 * sends the picks to the server. The constructor loads both lists into local datasets whose Status
 * column is the tick: 0 is ticked, 1 is not. Moving through the functions filters the risks to the
 * current function, so the two grids act as master and detail. Ticks stay in the local datasets
 * until the confirmation turns them into function and agent pairs and makes one server call per
 * pair. While m_marcando is set, row changes do not refilter the risks.
 */
#include "UCadCli_MRSetAssist.h"
#include "UMRImportRegras.h"
#include "UMRSetAssistRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UCoresRisco.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

using namespace riskmaps;

namespace {

// The box starts checked to match the lists, whose rows start ticked. Its handler is connected to
// clicked, which setChecked does not emit, so setting the box from code never marks any rows.
QCheckBox* fCaixaTodosSetor(QWidget* Pai, const char* sNome)
{
    auto* c = MakeNamed<QCheckBox>(Pai, sNome);
    c->setText(QStringLiteral("Todos"));
    c->setToolTip(QStringLiteral("Todos"));
    c->setChecked(true);
    return c;
}

// A closed dataset counts as having no rows. Active is tested first so that IsEmpty is asked only
// of an open one.
bool semLinhasSetor(const ClientDataSet* ds)
{
    return !ds->Active() || ds->IsEmpty();
}

// Toggles the tick of the list's current row; the new Status.
int fAlternaMarcaSetor(ClientDataSet* ds)
{
    // Status 0 becomes 1 and any other value becomes 0, so a row with an unexpected value gets
    // ticked by the first click.
    const int status = fInteiroCampo(ds, "Status", 1) == 0 ? 1 : 0;
    ds->Edit();
    ds->FieldByName(QStringLiteral("Status"))->SetAsInteger(status);
    ds->Post();
    return status;
}

} // namespace

// Asks the database directly, so it works without building the window. A count of 0, or an answer
// that is not a number, converts to 0 and gives false.
bool TFrmCadCli_MRSetAssist::fSetorTemFuncoes(int iSetor)
{
    return fRetornaCampo(QStringLiteral("SELECT count(*) AS Qtde FROM Set_Funcoes WHERE ID_Setor = :ID_Setor"),
                         QStringLiteral("Qtde"), {{QStringLiteral("ID_Setor"), iSetor}})
               .toInt()
        > 0;
}

// Builds the widgets and connects them first, then opens the datasets, and only then sets the grid
// columns and shows the first function. Rows are loaded with the handlers already live, which is
// why m_marcando has to be set around the loading.
TFrmCadCli_MRSetAssist::TFrmCadCli_MRSetAssist(const ContextoSetorAssist& Contexto, QWidget* parent)
    : FormBase(parent)
    , m_ctx(Contexto)
{
    setObjectName(QStringLiteral("FrmCadCli_MRSetAssist"));
    setWindowTitle(QStringLiteral("Vemo® q5 -  Elaboração do PPRA - Assistente de Setor"));
    CdsFuncoes = new ClientDataSet(this);
    CdsRiscos = new ClientDataSet(this);

    // The header: the sector (the environment) and its id.
    auto* icone = MakeNamed<QLabel>(this, "ImgIcone");
    icone->setPixmap(QPixmap(QStringLiteral(":/rcdata/PngIcone_Q5")).scaledToHeight(48, Qt::SmoothTransformation));
    LbSetor = MakeLabel(this, "LbSetor", QStringLiteral("Setor: %1 (ID %2)").arg(m_ctx.sSetor).arg(m_ctx.iSetor));
    LbSetor->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* topo = new QHBoxLayout;
    topo->addWidget(icone);
    topo->addWidget(LbSetor, 1);

    // The functions.
    auto* grbFuncoes = MakeNamed<QGroupBox>(this, "GrbFuncoes");
    grbFuncoes->setTitle(QStringLiteral("Funções do Setor"));
    CkbFuncoes = fCaixaTodosSetor(grbFuncoes, "CkbFuncoes");
    DBGridFuncoes = MakeNamed<DBGrid>(grbFuncoes, "DBGridFuncoes");
    DBGridFuncoes->setDataSource(new DataSource(CdsFuncoes, this));
    DBGridFuncoes->SetReadOnly(true);
    auto* vf = new QVBoxLayout(grbFuncoes);
    vf->addWidget(CkbFuncoes);
    vf->addWidget(DBGridFuncoes, 1);
    ConnectGuarded(DBGridFuncoes, &DBGrid::checkClicked, this, [this](const QString&) { pAlternaFuncao(); });
    connect(CkbFuncoes, &QCheckBox::clicked, this, [this](bool b) { Guard([&] { pTodasFuncoes(b); }); });
    connect(CdsFuncoes, &ClientDataSet::currentChanged, this, [this] { Guard([this] { pFuncaoAtual(); }); });

    // The risks of the current function, in their group's colour.
    GrbRiscos = MakeNamed<QGroupBox>(this, "GrbRiscos");
    GrbRiscos->setTitle(fTituloRiscosSetor(QString()));
    CkbRiscos = fCaixaTodosSetor(GrbRiscos, "CkbRiscos");
    DBGridRiscos = MakeNamed<DBGrid>(GrbRiscos, "DBGridRiscos");
    DBGridRiscos->setDataSource(new DataSource(CdsRiscos, this));
    DBGridRiscos->SetReadOnly(true);
    // The grid paints rows other than the current one, so the callback reads values by row number
    // and does not move the dataset. An invalid QVariant leaves the grid's default colour, as for
    // a closed dataset, a missing column or a group without a colour.
    DBGridRiscos->SetRowColorCallback([this](int row, int role) -> QVariant {
        if (role != Qt::ForegroundRole || !CdsRiscos->Active())
            return {};
        const Field* cor = CdsRiscos->FindField(QStringLiteral("CorRisco"));
        const Field* tipo = CdsRiscos->FindField(QStringLiteral("Tipo_Risco"));
        if (!cor || !tipo)
            return {};
        const std::optional<TColor> c = fCorGrupoRisco(CdsRiscos->valueAt(row, cor->Index()).toString(),
                                                       CdsRiscos->valueAt(row, tipo->Index()).toInt());
        return c ? QVariant(TColorToQColor(*c)) : QVariant();
    });
    auto* vr = new QVBoxLayout(GrbRiscos);
    vr->addWidget(CkbRiscos);
    vr->addWidget(DBGridRiscos, 1);
    ConnectGuarded(DBGridRiscos, &DBGrid::checkClicked, this, [this](const QString&) { pAlternaRisco(); });
    connect(CkbRiscos, &QCheckBox::clicked, this, [this](bool b) { Guard([&] { pTodosRiscos(b); }); });

    BtnConfirmar = MakeButton(this, "BtnConfirmar", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    ConnectGuarded(BtnConfirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* listas = new QHBoxLayout;
    listas->addWidget(grbFuncoes, 1);
    listas->addWidget(GrbRiscos, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(listas, 1);
    layout->addLayout(botoes);
    resize(1000, 560);

    // Every function and risk of the register starts ticked.
    m_marcando = true;
    // Both queries take the same sector parameter. The risks are opened before the functions, so
    // the detail rows are there when the first function is shown.
    const QVariantMap setor{{QStringLiteral("ID_Setor"), m_ctx.iSetor}};
    pRetornaDataSetServer(CdsRiscos, fSqlRiscosSetor(), setor);
    pRetornaDataSetServer(CdsFuncoes, fSqlFuncoesSetor(), setor);
    CdsFuncoes->FieldByName(QStringLiteral("Cod_CBO"))->SetEditMask(QStringLiteral("9999-99;0; "));
    m_marcando = false;
    DBGridFuncoes->SetColumns({QStringLiteral("Descricao"), QStringLiteral("ID_Funcao"), QStringLiteral("Cod_CBO"),
                               QStringLiteral("Status")},
                              {QStringLiteral("Descrição"), QStringLiteral("ID"), QStringLiteral("CBO"),
                               QStringLiteral("Utiliza")});
    // The 0 is the value drawn as a ticked box, in line with the Status values the toggles write.
    DBGridFuncoes->SetColumnCheck(QStringLiteral("Status"), 0);
    DBGridRiscos->SetColumns({QStringLiteral("DscRisco"), QStringLiteral("ID_Risco"), QStringLiteral("DscAgente"),
                              QStringLiteral("ID_Agente"), QStringLiteral("Status")},
                             {QStringLiteral("Risco"), QStringLiteral("ID"), QStringLiteral("Agente"), QStringLiteral("ID"),
                              QStringLiteral("Utiliza")});
    DBGridRiscos->SetColumnCheck(QStringLiteral("Status"), 0);
    // The row changes during loading were ignored, so the first filter and title have to be set by
    // an explicit call here.
    CdsFuncoes->First();
    pFuncaoAtual();
}

// Looks at the rows the constructor loaded and makes no new query.
bool TFrmCadCli_MRSetAssist::TemFuncoes() const
{
    return !semLinhasSetor(CdsFuncoes);
}

// Moving to another function shows its risks only.
void TFrmCadCli_MRSetAssist::pFuncaoAtual()
{
    // Bulk marking and loading move the rows many times; leaving here avoids refiltering the risks
    // at each step.
    if (m_marcando || !CdsFuncoes->Active() || !CdsRiscos->Active())
        return;
    // Without a current function the fallback gives the filter ID_Funcao = -1, so no real
    // function's risks are listed.
    CdsRiscos->SetFilter(QStringLiteral("ID_Funcao = %1").arg(fInteiroCampo(CdsFuncoes, "ID_Funcao", -1)));
    CdsRiscos->SetFiltered(true);
    CdsRiscos->First();
    GrbRiscos->setTitle(fTituloRiscosSetor(fValorCampo(CdsFuncoes, "Descricao").toString()));
    CkbRiscos->setEnabled(!semLinhasSetor(CdsFuncoes));
}

// Passing -1 as the function addresses the risks of every function, as pTodasFuncoes does when it
// unticks all.
void TFrmCadCli_MRSetAssist::pMarcaRiscos(int iFuncao, int iStatus)
{
    pMarcaLinhas(CdsRiscos, "ID_Funcao", iFuncao, iStatus);
}

// A function left out takes its risks' ticks with it; ticked again, its
// risks stay as they are.
void TFrmCadCli_MRSetAssist::pAlternaFuncao()
{
    if (semLinhasSetor(CdsFuncoes))
        return;
    // A result of 1 means the function has just been unticked, and only then are its risks
    // unticked as well.
    if (fAlternaMarcaSetor(CdsFuncoes) == 1)
        pMarcaRiscos(fInteiroCampo(CdsFuncoes, "ID_Funcao"), 1);
}

// Changes the current risk row alone; the tick of its function is left as it is.
void TFrmCadCli_MRSetAssist::pAlternaRisco()
{
    if (semLinhasSetor(CdsFuncoes) || semLinhasSetor(CdsRiscos))
        return;
    fAlternaMarcaSetor(CdsRiscos);
}

void TFrmCadCli_MRSetAssist::pTodasFuncoes(bool bMarca)
{
    if (semLinhasSetor(CdsFuncoes))
        return;
    m_marcando = true;
    // Marking walks through the rows, so the bookmark brings the user back to the function that
    // was selected before.
    const Bookmark marca = CdsFuncoes->GetBookmark();
    pMarcaLinhas(CdsFuncoes, "ID_Funcao", -1, bMarca ? 0 : 1);
    CdsFuncoes->GotoBookmark(marca);
    m_marcando = false;
    // Unticking all functions also unticks every risk, while ticking them all leaves the risks as
    // they were. The risks' box is set by code, which does not run pTodosRiscos.
    if (!bMarca) {
        pMarcaRiscos(-1, 1);
        CkbRiscos->setChecked(false);
    }
    pFuncaoAtual();
}

// Works on the current function's risks only; those of the other functions keep their ticks.
void TFrmCadCli_MRSetAssist::pTodosRiscos(bool bMarca)
{
    if (semLinhasSetor(CdsFuncoes))
        return;
    pMarcaRiscos(fInteiroCampo(CdsFuncoes, "ID_Funcao"), bMarca ? 0 : 1);
}

void TFrmCadCli_MRSetAssist::BtnConfirmarClick()
{
    // A refusal aborts before anything is sent, and the window stays open with its ticks.
    if (!Confirma(QStringLiteral("Deseja realmente incluir os dados selecionados?")))
        Abort();
    // Each ticked function, then its ticked risks (a risk of the whole
    // sector once under every function that keeps it ticked).
    const QList<QPair<int, int>> selecao = fSelecaoImportacao(fLinhasMarcadas(CdsFuncoes, "ID_Funcao", nullptr),
                                                              fLinhasMarcadas(CdsRiscos, "ID_Funcao", "ID_Agente"));
    QHash<int, int> grupos; // agent -> its risk group
    if (CdsRiscos->Active()) {
        // The filter shows only the current function's risks, so it is lifted to collect the
        // groups of all agents and then put back. An agent listed under several functions keeps
        // the group read last.
        const bool filtrado = CdsRiscos->Filtered();
        CdsRiscos->SetFiltered(false);
        for (CdsRiscos->First(); !CdsRiscos->Eof(); CdsRiscos->Next())
            grupos.insert(fInteiroCampo(CdsRiscos, "ID_Agente"), fInteiroCampo(CdsRiscos, "ID_Risco"));
        CdsRiscos->SetFiltered(filtrado);
    }
    {
        CursorEspera espera;
        TDMClientesClient dm(DM1->SQLConn);
        for (const auto& [funcao, agente] : selecao) {
            // Agent 0 stands for the function itself. The pairs (12, 0), (12, 5), (12, 9) first
            // create the position of function 12 and then add agents 5 and 9 to it. The Locate is
            // needed because the CBO code is read from the current row.
            if (agente == 0) {
                CdsFuncoes->Locate(QStringLiteral("ID_Funcao"), funcao);
                dm.fInCli_MRCargos(m_ctx.iMapa, m_ctx.iSetor, funcao, fIDUsuarioLogado(), qint16(m_ctx.iLevantamento),
                                   qint16(m_ctx.iLevantamento), fValorCampo(CdsFuncoes, "Cod_CBO").toString());
            } else {
                dm.fInCli_MRRiscos(m_ctx.iContrato, m_ctx.iMapa, m_ctx.iSetor, funcao, fIDUsuarioLogado(),
                                   qint16(grupos.value(agente)), qint16(agente), qint16(m_ctx.iLevantamento),
                                   qint16(m_ctx.iLevantamento));
            }
        }
    }
    CdsFuncoes->First();
    // An exception in one of the server calls skips this line, so the window reports OK only after
    // every call has returned.
    done(mrOk);
}

} // namespace vemo

#include "moc_UCadCli_MRSetAssist.cpp"
