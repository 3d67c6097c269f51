/*
 * Builds the window that picks what to copy from a source map, and sends the pick to the server.
 * Choosing a map loads its functions and sectors into two datasets, and the current sector then
 * filters the functions list. Both lists keep the tick in their Status field, where 0 means import
 * and 1 means leave out. m_marcando silences the sector-change handler while rows are loaded or
 * marked in bulk. Confirming turns the ticked rows into sector and function pairs and passes them
 * on with the option boxes. The option and client builders at the top are free functions, so the
 * functions-only assistant can use them too.
 */
#include "UCadCli_MRImport.h"
#include "UMRImportRegras.h"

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
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace riskmaps;

// The box starts ticked, so an option the user never looks at is sent to the server as true.
QCheckBox* fOpcaoImportacao(QWidget* Pai, const char* sNome, const QString& sTexto)
{
    auto* c = MakeNamed<QCheckBox>(Pai, sNome);
    c->setText(sTexto);
    c->setChecked(true);
    return c;
}

// Creates both edits under Pai and hands them back through the reference parameters; placing them
// in a layout is left to the caller. The client's row is read once into a local dataset that goes
// away on return, so the edits hold plain text and do not follow later changes.
void pCriaClienteImportacao(QWidget* Pai, int iID_Cliente, QLineEdit*& EdCod, QLineEdit*& EdNome)
{
    EdCod = MakeNamed<QLineEdit>(Pai, "EdCod_Cliente");
    EdNome = MakeNamed<QLineEdit>(Pai, "EdNome_Cliente");
    for (QLineEdit* e : {EdCod, EdNome})
        e->setReadOnly(true);
    ClientDataSet cliente;
    pRetornaDataSetServer(&cliente, QStringLiteral("SELECT Cod_Cliente, Nome FROM Pessoas WHERE ID_Pessoa = :ID_Pessoa"),
                          {{QStringLiteral("ID_Pessoa"), iID_Cliente}});
    EdCod->setText(fValorCampo(&cliente, "Cod_Cliente").toString());
    EdNome->setText(fValorCampo(&cliente, "Nome").toString());
}

// Builds the two groups with their inner layouts and returns the pointers in a plain struct. The
// widgets belong to Pai, so the struct can be dropped once its pointers are copied. The groups
// themselves are in no layout yet: each window adds them to its own options page.
OpcoesImportacaoTela fOpcoesImportacao(QWidget* Pai)
{
    OpcoesImportacaoTela o;
    o.GrbRiscos = MakeNamed<QGroupBox>(Pai, "GrbRiscos");
    o.GrbRiscos->setTitle(QStringLiteral("Riscos"));
    o.CkbRis_MedControle = fOpcaoImportacao(o.GrbRiscos, "CkbRis_MedControle", QStringLiteral("Medidas de Controle Propostas"));
    // Both radio buttons have this inner group as parent, which is what makes Qt treat them as
    // mutually exclusive.
    auto* grbConclusoes = MakeNamed<QGroupBox>(o.GrbRiscos, "GrbConclusoes");
    grbConclusoes->setTitle(QStringLiteral("Conclusões Técnicas"));
    o.RbtnRis_ConcMapRisco = MakeNamed<QRadioButton>(grbConclusoes, "RbtnRis_ConcMapRisco");
    o.RbtnRis_ConcMapRisco->setText(QStringLiteral("Avaliação Realizada"));
    o.RbtnRis_ConcCadGeral = MakeNamed<QRadioButton>(grbConclusoes, "RbtnRis_ConcCadGeral");
    o.RbtnRis_ConcCadGeral->setText(QStringLiteral("Cadastro Geral"));
    // One of the pair must start chosen, because the confirm step sends only this button's state
    // and the other choice is understood from false.
    o.RbtnRis_ConcCadGeral->setChecked(true);
    auto* vc = new QVBoxLayout(grbConclusoes);
    vc->addWidget(o.RbtnRis_ConcMapRisco);
    vc->addWidget(o.RbtnRis_ConcCadGeral);
    auto* vr = new QVBoxLayout(o.GrbRiscos);
    vr->addWidget(o.CkbRis_MedControle);
    vr->addWidget(grbConclusoes);
    vr->addStretch(1);
    o.GrbFuncoes = MakeNamed<QGroupBox>(Pai, "GrbFuncoes_Opcoes");
    o.GrbFuncoes->setTitle(QStringLiteral("Funções"));
    o.CkbFun_GHE = fOpcaoImportacao(o.GrbFuncoes, "CkbFun_GHE", QStringLiteral("Grupo Homogêneo de Exposição - GHE"));
    o.CkbFun_CBO = fOpcaoImportacao(o.GrbFuncoes, "CkbFun_CBO", QStringLiteral("CBO Classificação Brasileira de Ocupaçôes"));
    o.CkbFun_Ambiente = fOpcaoImportacao(o.GrbFuncoes, "CkbFun_Ambiente", QStringLiteral("Descrição da Atividade"));
    o.CkbFun_MedControle =
        fOpcaoImportacao(o.GrbFuncoes, "CkbFun_MedControle", QStringLiteral("Medidas de Controle Propostas"));
    o.CkbFun_GFIP = fOpcaoImportacao(o.GrbFuncoes, "CkbFun_GFIP", QStringLiteral("Código GFIP"));
    auto* vf = new QVBoxLayout(o.GrbFuncoes);
    for (QCheckBox* c : {o.CkbFun_GHE, o.CkbFun_CBO, o.CkbFun_Ambiente, o.CkbFun_MedControle, o.CkbFun_GFIP})
        vf->addWidget(c);
    vf->addStretch(1);
    return o;
}

// Creates the datasets first, since the list box and the grids are bound to them, then the
// widgets, and runs the query for the source maps last. iID_MapRisco is the destination; the
// source stays null in m_origem until the user picks a map.
TFrmCadCli_MRImport::TFrmCadCli_MRImport(int iID_MapRisco, int iID_Cliente, int iLevantamento, const QString& sLocal,
                                         QWidget* parent)
    : FormBase(parent)
    , m_mapa(iID_MapRisco)
    , m_levantamento(iLevantamento)
{
    setObjectName(QStringLiteral("FrmCadCli_MRImport"));
    setWindowTitle(QStringLiteral("Vemo® q5 -  Elaboração do PPRA - Assistente de Importação (%1)").arg(sLocal));
    CdsLocais = new ClientDataSet(this);
    CdsSetores = new ClientDataSet(this);
    CdsFuncoes = new ClientDataSet(this);

    // The source: the client (its environments and positions are its own
    // records, so the maps offered are this client's) and its map.
    pCriaClienteImportacao(this, iID_Cliente, EdCod_Cliente, EdNome_Cliente);
    DBLkpCmbLocalLev = MakeNamed<DBLookupComboBox>(this, "DBLkpCmbLocalLev");
    DBLkpCmbLocalLev->SetListDataSet(CdsLocais);
    DBLkpCmbLocalLev->SetKeyField(QStringLiteral("ID_MapRisco"));
    DBLkpCmbLocalLev->SetListField(QStringLiteral("Nome"));
    // QComboBox sends activated for a choice made by the user, so clearing the key from code at
    // the end of this constructor does not count as choosing a map.
    ConnectGuarded(DBLkpCmbLocalLev, &QComboBox::activated, this, [this] { pEscolheMapa(); });
    auto* origem = new QGridLayout;
    origem->addWidget(MakeLabel(this, "LbCod_Cliente", QStringLiteral("Informe de onde Deseja Importar")), 0, 0, 1, 2);
    origem->addWidget(EdCod_Cliente, 1, 0);
    origem->addWidget(EdNome_Cliente, 1, 1);
    origem->addWidget(MakeLabel(this, "LbLocalLev", QStringLiteral("Local do Levantamento")), 2, 0, 1, 2);
    origem->addWidget(DBLkpCmbLocalLev, 3, 0, 1, 2);
    origem->setColumnStretch(1, 1);

    // The sectors.
    auto* grbSetores = MakeNamed<QGroupBox>(this, "GrbSetores");
    grbSetores->setTitle(QStringLiteral("Setores"));
    DBGridSetores = MakeNamed<DBGrid>(grbSetores, "DBGridSetores");
    DBGridSetores->setDataSource(new DataSource(CdsSetores, this));
    DBGridSetores->SetReadOnly(true);
    CkbSetores = MakeNamed<QCheckBox>(grbSetores, "CkbSetores");
    CkbSetores->setText(QStringLiteral("Todos"));
    CkbSetores->setToolTip(QStringLiteral("Todos"));
    // Disabled until a map with sectors is loaded; pSetorAtual does the enabling.
    CkbSetores->setEnabled(false);
    auto* vs = new QVBoxLayout(grbSetores);
    vs->addWidget(CkbSetores);
    vs->addWidget(DBGridSetores, 1);
    ConnectGuarded(DBGridSetores, &DBGrid::checkClicked, this, [this](const QString&) { pAlternaSetor(); });
    // Bound to clicked and not to toggled, because setChecked called from code does not emit
    // clicked. The handlers can therefore reset the box without marking or clearing every row.
    connect(CkbSetores, &QCheckBox::clicked, this, [this](bool b) { Guard([&] { pTodosSetores(b); }); });
    // Moving to another sector row refilters the functions, whether the move comes from the grid
    // or from code, unless m_marcando is set.
    connect(CdsSetores, &ClientDataSet::currentChanged, this, [this] { Guard([this] { pSetorAtual(); }); });

    // The functions and the options.
    PgcImport = MakeNamed<QTabWidget>(this, "PgcImport");
    auto* tbsFuncoes = new QWidget(PgcImport);
    DBGridFuncoes = MakeNamed<DBGrid>(tbsFuncoes, "DBGridFuncoes");
    DBGridFuncoes->setDataSource(new DataSource(CdsFuncoes, this));
    DBGridFuncoes->SetReadOnly(true);
    CkbFuncoes = MakeNamed<QCheckBox>(tbsFuncoes, "CkbFuncoes");
    CkbFuncoes->setText(QStringLiteral("Todos"));
    CkbFuncoes->setToolTip(QStringLiteral("Todos"));
    CkbFuncoes->setEnabled(false);
    auto* vf = new QVBoxLayout(tbsFuncoes);
    vf->addWidget(CkbFuncoes);
    vf->addWidget(DBGridFuncoes, 1);
    ConnectGuarded(DBGridFuncoes, &DBGrid::checkClicked, this, [this](const QString&) { pAlternaFuncao(); });
    // Also clicked and not toggled: pSetorAtual sets this box each time the sector changes, and
    // that must not rewrite the functions' Status.
    connect(CkbFuncoes, &QCheckBox::clicked, this, [this](bool b) { Guard([&] { pTodosFuncoes(b); }); });
    PgcImport->addTab(tbsFuncoes, QStringLiteral("Funções"));

    auto* tbsOpcoes = new QWidget(PgcImport);
    // The struct lives only inside this constructor, so its pointers are copied to the members
    // that BtnConfirmarClick reads later. The sectors' group is built here because only this
    // window imports whole sectors.
    const OpcoesImportacaoTela opcoes = fOpcoesImportacao(tbsOpcoes);
    CkbRis_MedControle = opcoes.CkbRis_MedControle;
    RbtnRis_ConcMapRisco = opcoes.RbtnRis_ConcMapRisco;
    RbtnRis_ConcCadGeral = opcoes.RbtnRis_ConcCadGeral;
    CkbFun_GHE = opcoes.CkbFun_GHE;
    CkbFun_CBO = opcoes.CkbFun_CBO;
    CkbFun_Ambiente = opcoes.CkbFun_Ambiente;
    CkbFun_MedControle = opcoes.CkbFun_MedControle;
    CkbFun_GFIP = opcoes.CkbFun_GFIP;
    auto* grbSet = MakeNamed<QGroupBox>(tbsOpcoes, "GrbSetores_Opcoes");
    grbSet->setTitle(QStringLiteral("Setores"));
    CkbSet_GHE = fOpcaoImportacao(grbSet, "CkbSet_GHE", QStringLiteral("Grupo Homogêneo de Exposição - GHE"));
    CkbSet_Ambiente = fOpcaoImportacao(grbSet, "CkbSet_Ambiente", QStringLiteral("Descrição do Ambiente Levantado"));
    CkbSet_MedControle = fOpcaoImportacao(grbSet, "CkbSet_MedControle", QStringLiteral("Medidas de Controle Propostas"));
    CkbSet_RecPCMSO = fOpcaoImportacao(grbSet, "CkbSet_RecPCMSO", QStringLiteral("Recomendações Médicas"));
    auto* vset = new QVBoxLayout(grbSet);
    for (QCheckBox* c : {CkbSet_GHE, CkbSet_Ambiente, CkbSet_MedControle, CkbSet_RecPCMSO})
        vset->addWidget(c);
    vset->addStretch(1);
    auto* ho = new QHBoxLayout(tbsOpcoes);
    ho->addWidget(opcoes.GrbRiscos);
    ho->addWidget(grbSet);
    ho->addWidget(opcoes.GrbFuncoes);
    PgcImport->addTab(tbsOpcoes, QStringLiteral("Opções"));
    connect(PgcImport, &QTabWidget::currentChanged, this,
            [this, tbsFuncoes] { CkbFuncoes->setVisible(PgcImport->currentWidget() == tbsFuncoes); });

    BtnConfirmar = MakeButton(this, "BtnConfirmar", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    ConnectGuarded(BtnConfirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* listas = new QHBoxLayout;
    grbSetores->setMinimumWidth(420);
    listas->addWidget(grbSetores, 1);
    listas->addWidget(PgcImport, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(origem);
    layout->addLayout(listas, 1);
    layout->addLayout(botoes);
    resize(1100, 600);

    pRetornaDataSetServer(CdsLocais, fSqlMapasImportacao(),
                          {{QStringLiteral("ID_Cliente"), iID_Cliente}, {QStringLiteral("ID_MapRisco"), m_mapa}});
    // Starts with no map selected, so both lists stay closed until the user makes a choice.
    DBLkpCmbLocalLev->SetKeyValue(QVariant());
}

// Loads the sectors and functions of the chosen map. A null key, or the map already loaded,
// returns at once; reloading the same map would throw away the ticks made so far.
void TFrmCadCli_MRImport::pEscolheMapa()
{
    const QVariant mapa = DBLkpCmbLocalLev->KeyValue();
    if (mapa.isNull() || mapa == m_origem)
        return;
    m_origem = mapa;
    CursorEspera espera;
    // Opening the datasets can move the sector cursor, and pSetorAtual would then run with the
    // lists only partly loaded. The flag holds it back until both are in place.
    m_marcando = true;
    pRetornaDataSetServer(CdsFuncoes, fSqlFuncoesImportacao(), {{QStringLiteral("ID_MapRisco"), mapa}});
    CdsFuncoes->SetIndexFieldNames(QStringLiteral("Descricao"));
    pRetornaDataSetServer(CdsSetores, fSqlSetoresImportacao(), {{QStringLiteral("ID_MapRisco"), mapa}});
    m_marcando = false;
    DBGridSetores->SetColumns({QStringLiteral("Descricao"), QStringLiteral("ID_Setor"), QStringLiteral("Status")},
                              {QStringLiteral("Descrição"), QStringLiteral("ID"), QStringLiteral("Importa")});
    // Names 0 as the value drawn as a tick. The toggling and bulk marking below write the same 0
    // and 1, so the three must change together.
    DBGridSetores->SetColumnCheck(QStringLiteral("Status"), 0);
    CkbSetores->setChecked(false);
    CkbFuncoes->setChecked(false);
    CdsSetores->First();
    // Called directly so that the filter, the heading and the boxes are set for the new map
    // without relying on a cursor-change signal.
    pSetorAtual();
}

// Brings the functions side in line with the current sector: filter, columns, first row and the
// state of its box. It does nothing during bulk work or before the sectors are open.
void TFrmCadCli_MRImport::pSetorAtual()
{
    if (m_marcando || !CdsSetores->Active())
        return;
    CkbSetores->setEnabled(!CdsSetores->IsEmpty());
    // The fallback of -1 gives the filter a number even when there is no sector to read.
    const int setor = fInteiroCampo(CdsSetores, "ID_Setor", -1);
    CdsFuncoes->SetFilter(QStringLiteral("ID_Setor = %1").arg(setor));
    CdsFuncoes->SetFiltered(true);
    // The columns are set again for each sector because the first heading carries its name: for a
    // sector called Pintura it reads "Funções (Pintura)".
    DBGridFuncoes->SetColumns({QStringLiteral("Descricao"), QStringLiteral("ID_Funcao"), QStringLiteral("Cod_CBO"),
                               QStringLiteral("Status")},
                              {QStringLiteral("Funções (%1)").arg(fValorCampo(CdsSetores, "Descricao").toString()),
                               QStringLiteral("ID"), QStringLiteral("CBO"), QStringLiteral("Importa")});
    DBGridFuncoes->SetColumnCheck(QStringLiteral("Status"), 0);
    CdsFuncoes->First();
    CkbFuncoes->setEnabled(!CdsFuncoes->IsEmpty());
    // The box takes its state from the first function listed. A Status of 0 there ticks it; an
    // empty list, or a missing Status read as 1, leaves it clear.
    CkbFuncoes->setChecked(!CdsFuncoes->IsEmpty() && fInteiroCampo(CdsFuncoes, "Status", 1) == 0);
}

// Writes iStatus, 0 to import or 1 to leave out, on the functions of a sector. The dataset handed
// over may still carry the filter set by pSetorAtual.
void TFrmCadCli_MRImport::pMarcaFuncoes(int iSetor, int iStatus)
{
    pMarcaLinhas(CdsFuncoes, "ID_Setor", iSetor, iStatus);
}

// Flips the current sector between 0 and 1. Unticking sector 12 posts Status 1 on it and then 1 on
// its functions; ticking it again posts 0 on the sector alone and leaves the functions as they
// are.
void TFrmCadCli_MRImport::pAlternaSetor()
{
    if (!CdsSetores->Active() || CdsSetores->IsEmpty())
        return;
    // A Status that cannot be read counts as 1, so the first click on such a row ticks it.
    const int status = fInteiroCampo(CdsSetores, "Status", 1) == 0 ? 1 : 0;
    CdsSetores->Edit();
    CdsSetores->FieldByName(QStringLiteral("Status"))->SetAsInteger(status);
    CdsSetores->Post();
    // A sector left out takes its functions' ticks with it.
    if (status == 1) {
        pMarcaFuncoes(fInteiroCampo(CdsSetores, "ID_Setor"), 1);
        CkbFuncoes->setChecked(false);
    }
}

// Flips only the current function's row. The Status of its sector is not touched here; the two
// lists are brought together when the user confirms.
void TFrmCadCli_MRImport::pAlternaFuncao()
{
    if (!CdsFuncoes->Active() || CdsFuncoes->IsEmpty())
        return;
    CdsFuncoes->Edit();
    CdsFuncoes->FieldByName(QStringLiteral("Status"))->SetAsInteger(fInteiroCampo(CdsFuncoes, "Status", 1) == 0 ? 1 : 0);
    CdsFuncoes->Post();
}

// Ticks or clears every sector. Clearing also clears the functions, as in pAlternaSetor, while
// ticking leaves the functions' own ticks alone.
void TFrmCadCli_MRImport::pTodosSetores(bool bMarca)
{
    if (!CdsSetores->Active())
        return;
    // Without the flag, each step of the loop could refilter the functions and rebuild their
    // columns.
    m_marcando = true;
    const Bookmark marca = CdsSetores->GetBookmark();
    CdsSetores->DisableControls();
    for (CdsSetores->First(); !CdsSetores->Eof(); CdsSetores->Next()) {
        CdsSetores->Edit();
        CdsSetores->FieldByName(QStringLiteral("Status"))->SetAsInteger(bMarca ? 0 : 1);
        CdsSetores->Post();
    }
    // The cursor goes back before the flag is lowered, so the current sector is again the one the
    // functions are filtered by and no refresh is needed.
    CdsSetores->GotoBookmark(marca);
    CdsSetores->EnableControls();
    m_marcando = false;
    if (!bMarca) {
        // -1 stands in place of a single sector's id, since the whole list is being cleared.
        pMarcaFuncoes(-1, 1);
        CkbFuncoes->setChecked(false);
    }
}

// Works on the current sector's functions only; those of other sectors keep their ticks.
void TFrmCadCli_MRImport::pTodosFuncoes(bool bMarca)
{
    if (!CdsSetores->Active() || CdsSetores->IsEmpty())
        return;
    pMarcaFuncoes(fInteiroCampo(CdsSetores, "ID_Setor"), bMarca ? 0 : 1);
}

// Gathers the selection, asks for confirmation, sends everything in one packet and closes. The
// window closes only after the server call has returned.
void TFrmCadCli_MRImport::BtnConfirmarClick()
{
    // Sector rows have no function id, hence the null second field name; function rows give both
    // ids. fSelecaoImportacao joins the two lists into the pairs to send.
    const QList<QPair<int, int>> selecao =
        fSelecaoImportacao(fLinhasMarcadas(CdsSetores, "ID_Setor", nullptr), fLinhasMarcadas(CdsFuncoes, "ID_Setor", "ID_Funcao"));
    // The method counts on MsgBoxAbort not returning: there is no other guard against sending an
    // empty packet.
    if (selecao.isEmpty())
        MsgBoxAbort(QStringLiteral("É obrigatório selecionar um ou mais setores."));
    if (!Confirma(QStringLiteral("Deseja realmente importar os dados selecionados?")))
        Abort();
    DataPacket p;
    // The values pushed below follow this column order, so sector 12 with function 40 travels as
    // the row 12, 40.
    p.fields = {FieldDef{"ID_Setor", FieldType::Integer}, FieldDef{"ID_Funcao", FieldType::Integer}};
    for (const auto& [setor, funcao] : selecao)
        p.rows.push_back({setor, funcao});
    {
        // The inner block ends the wait cursor before the window closes.
        CursorEspera espera;
        // The source map comes first, then the destination map and survey. The options are a run
        // of plain booleans, so swapping two still compiles; among the sector ones, RecPCMSO goes
        // before MedControle, unlike on screen. The survey number is narrowed to 16 bits, so it
        // must not exceed 32767.
        TDMClientesClient(DM1->SQLConn)
            .fImport_MRSelecao(m_origem.toInt(), m_mapa, qint16(m_levantamento), fIDUsuarioLogado(),
                               CkbSet_GHE->isChecked(), CkbSet_Ambiente->isChecked(), CkbSet_RecPCMSO->isChecked(),
                               CkbSet_MedControle->isChecked(), CkbFun_GHE->isChecked(), CkbFun_CBO->isChecked(),
                               CkbFun_Ambiente->isChecked(), CkbFun_MedControle->isChecked(), CkbFun_GFIP->isChecked(),
                               RbtnRis_ConcCadGeral->isChecked(), CkbRis_MedControle->isChecked(),
                               remote::WirePacket::of(p));
    }
    done(mrOk);
}

} // namespace vemo

#include "moc_UCadCli_MRImport.cpp"
