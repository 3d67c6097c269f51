/*
 * Lets the user choose an origin pair of environment and position, gather destination pairs in a
 * list held in memory, and send the whole list to the server in one call. Control runs from left
 * to right: choosing the environment resets the positions, choosing the position loads the
 * available destinations, and pAdiciona and pRemove change the selection. A change of origin
 * empties both destination lists, so a selection belongs to the origin shown. Each step that
 * changes a list ends in pLinks, which derives from the two row counts what may be clicked next.
 * Nothing is written before BtnConfirmarClick.
 */
#include "UCadCli_MRCopiarExposicoes.h"
#include "UEstruturaMapa.h"
#include "UMRCopiarExposicoesRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

using namespace riskmaps;

namespace {

// A closed dataset counts as empty. Active is tested first, so the row count is not asked of a
// dataset that was never opened or has been closed by pEsvaziaDestinos.
bool vazio(const ClientDataSet* ds)
{
    return !ds->Active() || ds->RecordCount() == 0;
}

} // namespace

TFrmCadCli_MRCopiarExposicoes::TFrmCadCli_MRCopiarExposicoes(int iID_MapRisco, int iLevantamento, int iModo,
                                                             QWidget* parent)
    : FormBase(parent)
    , m_mapa(iID_MapRisco)
    , m_levantamento(iLevantamento)
{
    setObjectName(QStringLiteral("FrmCadCli_MRCopiarExposicoes"));
    // The mode is kept only in the form's Tag and read back through Modo(), so changing the Tag
    // later would change the texts and the operation that BtnConfirmarClick uses.
    SetTag(this, iModo);
    const TextosCopia textos = fTextosCopia(iModo);
    setWindowTitle(textos.sCaption);
    CdsLotacoes = new ClientDataSet(this);
    CdsCargos = new ClientDataSet(this);
    CdsLotacoesDisp = new ClientDataSet(this);
    CdsLotacoesSelec = new ClientDataSet(this);
    // The selection has no query behind it, so its fields are declared here. Their order matters:
    // pAdiciona appends its rows by position, and the same four fields travel to the server.
    CdsLotacoesSelec->AddField(QStringLiteral("Dsc_Cargo"), FieldType::String, 60);
    CdsLotacoesSelec->AddField(QStringLiteral("ID_Cargo"), FieldType::Integer);
    CdsLotacoesSelec->AddField(QStringLiteral("Dsc_Amb"), FieldType::String, 60);
    CdsLotacoesSelec->AddField(QStringLiteral("ID_Lotacao"), FieldType::Integer);
    CdsLotacoesSelec->CreateDataSet();
    // The index keeps the selection sorted by environment and then position, whatever the order in
    // which the rows were added.
    CdsLotacoesSelec->SetIndexFieldNames(QStringLiteral("Dsc_Amb;Dsc_Cargo"));

    // The origin.
    LbOrigem = MakeLabel(this, "LbOrigem", textos.sOrigem);
    LbOrigem->setToolTip(textos.sObjeto);
    LbOrigem->setStyleSheet(QStringLiteral("font-weight: bold;"));
    DBLkpCmbLotacao = MakeNamed<DBLookupComboBox>(this, "DBLkpCmbLotacao");
    DBLkpCmbLotacao->SetListDataSet(CdsLotacoes);
    DBLkpCmbLotacao->SetKeyField(QStringLiteral("ID_Lotacao"));
    DBLkpCmbLotacao->SetListField(QStringLiteral("Dsc_Origem"));
    DBLkpCmbCargo = MakeNamed<DBLookupComboBox>(this, "DBLkpCmbCargo");
    DBLkpCmbCargo->SetListDataSet(CdsCargos);
    DBLkpCmbCargo->SetKeyField(QStringLiteral("ID_Cargo"));
    DBLkpCmbCargo->SetListField(QStringLiteral("Dsc_Origem"));
    // The value at drop-down is remembered so that pFechaLotacao can tell a real change from
    // picking the same environment again, which must not throw the selection away.
    ConnectGuarded(DBLkpCmbLotacao, &DBLookupComboBox::dropDown, this,
                   [this] { m_lotacao = DBLkpCmbLotacao->KeyValue(); });
    // The activated signal comes from the user's choice alone, so the SetKeyValue calls that reset
    // the combos do not set off these handlers again.
    ConnectGuarded(DBLkpCmbLotacao, &QComboBox::activated, this, [this] { pFechaLotacao(); });
    ConnectGuarded(DBLkpCmbCargo, &DBLookupComboBox::dropDown, this, [this] { pAbreCargos(); });
    ConnectGuarded(DBLkpCmbCargo, &QComboBox::activated, this, [this] { pFechaCargo(); });
    auto* origem = new QGridLayout;
    origem->addWidget(LbOrigem, 0, 0, 1, 2);
    origem->addWidget(MakeLabel(this, "LbLotacao", QStringLiteral("Ambiente de Trabalho")), 1, 0);
    origem->addWidget(MakeLabel(this, "LbCargo", QStringLiteral("Cargo")), 1, 1);
    origem->addWidget(DBLkpCmbLotacao, 2, 0);
    origem->addWidget(DBLkpCmbCargo, 2, 1);

    // The available destinations, searched by position.
    GboxLotacoesDis = MakeNamed<QGroupBox>(this, "GboxLotacoesDis");
    GboxLotacoesDis->setTitle(textos.sDestinos);
    EdTextoPesquisa = MakeNamed<QLineEdit>(GboxLotacoesDis, "EdTextoPesquisa");
    connect(EdTextoPesquisa, &QLineEdit::textChanged, this, [this](const QString& t) { Guard([&] { pPesquisa(t); }); });
    DBGridLotacoesDisp = MakeNamed<DBGrid>(GboxLotacoesDis, "DBGridLotacoesDisp");
    DBGridLotacoesDisp->setDataSource(new DataSource(CdsLotacoesDisp, this));
    DBGridLotacoesDisp->SetReadOnly(true);
    auto* vd = new QVBoxLayout(GboxLotacoesDis);
    vd->addWidget(MakeLabel(GboxLotacoesDis, "LbTextoPesquisa", QStringLiteral("Digite o que você gostaria de pesquisar")));
    vd->addWidget(EdTextoPesquisa);
    vd->addWidget(DBGridLotacoesDisp, 1);

    // The links between the lists.
    auto* grpAdicionar = MakeNamed<QGroupBox>(this, "GrpAdicionar");
    grpAdicionar->setTitle(QStringLiteral("Adicionar"));
    LbSel_Registro = fLinkMapa(grpAdicionar, "LbSel_Registro", QStringLiteral("Adicionar »"));
    LbSel_Registro->setToolTip(QStringLiteral("Adiconar o Ambiente de Trabalho na seleção"));
    LbSel_Todos = fLinkMapa(grpAdicionar, "LbSel_Todos", QStringLiteral("Todos »"));
    LbSel_Todos->setToolTip(QStringLiteral("Adiconar todos os Ambientes de Trabalho na seleção"));
    auto* va = new QVBoxLayout(grpAdicionar);
    va->addWidget(LbSel_Registro);
    va->addWidget(LbSel_Todos);
    auto* grpRemover = MakeNamed<QGroupBox>(this, "GrpRemover");
    grpRemover->setTitle(QStringLiteral("Remover"));
    LbRem_Registro = fLinkMapa(grpRemover, "LbRem_Registro", QStringLiteral("« Remover"));
    LbRem_Registro->setToolTip(QStringLiteral("Remover o Ambiente de Trabalho"));
    LbRem_Todos = fLinkMapa(grpRemover, "LbRem_Todos", QStringLiteral("« Todos"));
    LbRem_Todos->setToolTip(QStringLiteral("Remover todos os Ambientes de Trabalho da seleção"));
    auto* vr = new QVBoxLayout(grpRemover);
    vr->addWidget(LbRem_Registro);
    vr->addWidget(LbRem_Todos);
    // The links are labels, so their clicks arrive as linkActivated with the link text, which is
    // dropped. Guard wraps each action so that an exception does not escape into the Qt event
    // loop.
    const auto liga = [this](QLabel* l, std::function<void()> fn) {
        connect(l, &QLabel::linkActivated, this, [fn = std::move(fn)] { Guard(fn); });
    };
    liga(LbSel_Registro, [this] { pAdiciona(false); });
    liga(LbSel_Todos, [this] { pAdiciona(true); });
    liga(LbRem_Registro, [this] { pRemove(false); });
    liga(LbRem_Todos, [this] { pRemove(true); });
    auto* meio = new QVBoxLayout;
    meio->addStretch(1);
    meio->addWidget(grpAdicionar);
    meio->addWidget(grpRemover);
    meio->addStretch(1);

    // The selection.
    GboxLotacoesSelec = MakeNamed<QGroupBox>(this, "GboxLotacoesSelec");
    GboxLotacoesSelec->setTitle(QStringLiteral("Destinos Selecionados"));
    DBGridLotacoesSelec = MakeNamed<DBGrid>(GboxLotacoesSelec, "DBGridLotacoesSelec");
    DBGridLotacoesSelec->setDataSource(new DataSource(CdsLotacoesSelec, this));
    DBGridLotacoesSelec->SetReadOnly(true);
    DBGridLotacoesSelec->SetColumns({QStringLiteral("Dsc_Amb"), QStringLiteral("Dsc_Cargo")},
                                    {QStringLiteral("Ambiente de Trabalho"), QStringLiteral("Cargo")});
    auto* vs = new QVBoxLayout(GboxLotacoesSelec);
    vs->addWidget(DBGridLotacoesSelec);
    // A double click does the same as the link and obeys the link's enabled state, so both ways in
    // follow the rules set by pLinks.
    connect(DBGridLotacoesDisp, &QAbstractItemView::doubleClicked, this, [this] {
        Guard([this] {
            if (LbSel_Registro->isEnabled())
                pAdiciona(false);
        });
    });
    connect(DBGridLotacoesSelec, &QAbstractItemView::doubleClicked, this, [this] {
        Guard([this] {
            if (LbRem_Registro->isEnabled())
                pRemove(false);
        });
    });

    BtnConfirmar = MakeButton(this, "BtnConfirmar", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    ConnectGuarded(BtnConfirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* listas = new QHBoxLayout;
    listas->addWidget(GboxLotacoesDis, 1);
    listas->addLayout(meio);
    listas->addWidget(GboxLotacoesSelec, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(origem);
    layout->addLayout(listas, 1);
    layout->addLayout(botoes);
    resize(1000, 560);

    // The origin environments of the map; the positions and destinations
    // empty until an origin is chosen.
    pRetornaDataSetServer(CdsLotacoes, fSqlAmbientesOrigem(), {{QStringLiteral("ID_MapRisco"), m_mapa}});
    // The position list starts with the short result of fSqlCargosVazio, which pAbreCargos
    // recognises by its row count and replaces when the user first opens the list.
    pRetornaDataSetServer(CdsCargos, fSqlCargosVazio());
    DBLkpCmbLotacao->SetKeyValue(QVariant());
    DBLkpCmbCargo->SetKeyValue(QVariant());
    pLinks();
}

int TFrmCadCli_MRCopiarExposicoes::Modo() const
{
    return Tag(this);
}

// The available list is closed, since the next position brings a new query, while the selection is
// only emptied: its structure was built in the constructor and it must stay open to receive rows.
void TFrmCadCli_MRCopiarExposicoes::pEsvaziaDestinos()
{
    CdsLotacoesDisp->Close();
    CdsLotacoesSelec->EmptyDataSet();
    pLinks();
}

void TFrmCadCli_MRCopiarExposicoes::pFechaLotacao()
{
    const QVariant lotacao = DBLkpCmbLotacao->KeyValue();
    if (lotacao == m_lotacao)
        return;
    // The new environment becomes the value to compare with, and the remembered position is
    // cleared because it belonged to the old environment. The short position list is put back
    // below so that the next drop-down queries again.
    m_lotacao = lotacao;
    m_cargo = QVariant();
    pEsvaziaDestinos();
    pRetornaDataSetServer(CdsCargos, fSqlCargosVazio());
    DBLkpCmbCargo->SetKeyValue(QVariant());
}

// Loads the positions on demand. Two or more rows mean that the list is already loaded for this
// environment and is kept; zero or one row leads to a query at each drop-down. This works only
// while fSqlCargosVazio yields at most one row. With no environment chosen nothing is queried.
void TFrmCadCli_MRCopiarExposicoes::pAbreCargos()
{
    const QVariant lotacao = DBLkpCmbLotacao->KeyValue();
    if (!lotacao.isNull() && CdsCargos->RecordCount() <= 1) {
        CursorEspera espera;
        const QVariant atual = DBLkpCmbCargo->KeyValue();
        pRetornaDataSetServer(CdsCargos, fSqlCargosOrigem(),
                              {{QStringLiteral("ID_MapRisco"), m_mapa}, {QStringLiteral("ID_Lotacao"), lotacao}});
        // The key was read before the reload and is set again afterwards, so the combo keeps its
        // position against the new rows. Only then is it remembered for the comparison in
        // pFechaCargo.
        DBLkpCmbCargo->SetKeyValue(atual);
    }
    m_cargo = DBLkpCmbCargo->KeyValue();
}

// Loads the destinations for the chosen origin. An empty choice, or the position that was already
// there, leaves both lists as they are.
void TFrmCadCli_MRCopiarExposicoes::pFechaCargo()
{
    const QVariant cargo = DBLkpCmbCargo->KeyValue();
    if (cargo.isNull() || cargo == m_cargo)
        return;
    m_cargo = cargo;
    pEsvaziaDestinos();
    CursorEspera espera;
    pRetornaDataSetServer(CdsLotacoesDisp, fSqlDestinosDisponiveis(),
                          {{QStringLiteral("ID_MapRisco"), m_mapa},
                           {QStringLiteral("ID_Lotacao"), DBLkpCmbLotacao->KeyValue()},
                           {QStringLiteral("ID_Cargo"), cargo}});
    // This index is what FindNearest searches in pPesquisa, so the typed text is matched against
    // the position and not the environment. Sorting by another field would change the meaning of
    // the search.
    CdsLotacoesDisp->SetIndexFieldNames(QStringLiteral("Dsc_Cargo"));
    DBGridLotacoesDisp->SetColumns({QStringLiteral("Dsc_Cargo"), QStringLiteral("Dsc_Amb")},
                                   {QStringLiteral("Cargo"), QStringLiteral("Ambiente de Trabalho")});
    pLinks();
}

void TFrmCadCli_MRCopiarExposicoes::pPesquisa(const QString& sTexto)
{
    if (vazio(CdsLotacoesDisp))
        return;
    CdsLotacoesDisp->FindNearest({sTexto});
}

// Works in three steps: collect the pairs already selected, collect the candidates (the current
// row or all rows), and append those that fParesNovos returns. The available list itself is not
// reduced, so a pair removed later can be added again.
void TFrmCadCli_MRCopiarExposicoes::pAdiciona(bool bTodos)
{
    if (vazio(CdsLotacoesDisp))
        return;
    const auto par = [](ClientDataSet* ds) {
        return ParCopia{fInteiroCampo(ds, "ID_Lotacao"), fInteiroCampo(ds, "ID_Cargo")};
    };
    QList<ParCopia> selecionados;
    for (CdsLotacoesSelec->First(); !CdsLotacoesSelec->Eof(); CdsLotacoesSelec->Next())
        selecionados << par(CdsLotacoesSelec);
    // The rows to add, with their descriptions, in the available list's order.
    QList<ParCopia> candidatos;
    // fParesNovos returns pairs of keys only, so the texts are kept under the pair and looked up
    // again when the row is appended.
    QHash<ParCopia, QPair<QString, QString>> descricoes;
    const auto candidato = [&] {
        const ParCopia p = par(CdsLotacoesDisp);
        candidatos << p;
        descricoes.insert(p, {fValorCampo(CdsLotacoesDisp, "Dsc_Cargo").toString(),
                              fValorCampo(CdsLotacoesDisp, "Dsc_Amb").toString()});
    };
    if (bTodos) {
        // The grid is detached during the walk so that it does not scroll through each row. The
        // user's row is restored before the grid is attached again.
        const Bookmark marca = CdsLotacoesDisp->GetBookmark();
        CdsLotacoesDisp->DisableControls();
        for (CdsLotacoesDisp->First(); !CdsLotacoesDisp->Eof(); CdsLotacoesDisp->Next())
            candidato();
        CdsLotacoesDisp->GotoBookmark(marca);
        CdsLotacoesDisp->EnableControls();
    } else {
        candidato();
    }
    for (const ParCopia& p : fParesNovos(selecionados, candidatos)) {
        const auto d = descricoes.value(p);
        // The values follow the field order declared in the constructor, while the pair holds the
        // environment first. The pair (12, 7) is thus appended as position text, 7, environment
        // text, 12.
        CdsLotacoesSelec->AppendRecord({d.first, p.second, d.second, p.first});
    }
    pLinks();
}

// Removing one row acts on the current row of the selection grid; removing all keeps the dataset
// open for further additions.
void TFrmCadCli_MRCopiarExposicoes::pRemove(bool bTodos)
{
    if (vazio(CdsLotacoesSelec))
        return;
    if (bTodos)
        CdsLotacoesSelec->EmptyDataSet();
    else
        CdsLotacoesSelec->Delete();
    pLinks();
}

// Has to run after each change to either list. A closed dataset counts as zero rows, which is the
// state at opening and after a change of environment. The origin combos are governed by the same
// two counts.
void TFrmCadCli_MRCopiarExposicoes::pLinks()
{
    const LinksCopia l = fLinksCopia(CdsLotacoesDisp->Active() ? CdsLotacoesDisp->RecordCount() : 0,
                                     CdsLotacoesSelec->Active() ? CdsLotacoesSelec->RecordCount() : 0);
    LbSel_Registro->setEnabled(l.bAdicionar);
    LbSel_Todos->setEnabled(l.bAdicionar);
    LbRem_Registro->setEnabled(l.bRemover);
    LbRem_Todos->setEnabled(l.bRemover);
    DBLkpCmbLotacao->setEnabled(l.bOrigem);
    DBLkpCmbCargo->setEnabled(l.bOrigem);
}

// Refuses, asks, and then copies. MsgBoxAbort and Abort leave the method by themselves, so no
// return follows them, and the guarded connection ends the click there.
void TFrmCadCli_MRCopiarExposicoes::BtnConfirmarClick()
{
    const QVariant lotacao = DBLkpCmbLotacao->KeyValue();
    const QVariant cargo = DBLkpCmbCargo->KeyValue();
    // A null key and a key of zero or less both count as not chosen, so the toInt calls in the
    // server call below get real keys.
    const QString recusa = fRecusaCopia(Modo(), !lotacao.isNull() && lotacao.toInt() > 0,
                                        !cargo.isNull() && cargo.toInt() > 0,
                                        CdsLotacoesSelec->Active() ? CdsLotacoesSelec->RecordCount() : 0);
    if (!recusa.isEmpty())
        MsgBoxAbort(recusa);
    if (!Confirma(fPerguntaCopia(Modo())))
        Abort();
    {
        // The inner block ends the wait cursor before the window closes. If the call throws, done
        // is not reached and the window stays open with the selection intact.
        CursorEspera espera;
        TDMClientesClient(DM1->SQLConn)
            .fMRCopiarExposicao(m_mapa, m_levantamento, lotacao.toInt(), cargo.toInt(),
                                fIDUsuarioLogado(), qint16(Modo()),
                                remote::WirePacket::of(CdsLotacoesSelec->Data()));
    }
    done(mrOk);
}

} // namespace vemo

#include "moc_UCadCli_MRCopiarExposicoes.cpp"
