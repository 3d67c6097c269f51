/*
 * Builds and runs the modal dialog that edits one risk factor row of an occupation and the two
 * lists of protection used against it. The constructor creates the datasets, then lays out the
 * fields and the protection tabs; FormShow loads the row's lookups and the EPI list, while the EPC
 * list waits until its tab is first shown. Combo choices and list changes lead to pObrigatorios
 * and pHabBotoes, which derive marks and button states from the row. The protection rows hang on
 * the risk's id, so their buttons first go through pSalvaAntes, which validates and saves a
 * pending risk row. FormClose undoes the flags set on the caller's dataset and closes the dialog's
 * own.
 */
#include "UCadFunc_LotaRiscos.h"

#include "UCadFunc_Admissoes.h"
#include "ULotaRiscosRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UCoresRisco.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UModulos.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"
#include "riskmaps/UCadCli_MRRiscos.h"
#include "riskmaps/UCheckListEPI.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CamposObrigatorios.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace employees;
using namespace riskmaps;

namespace {

// The mark is created without a place in the grid; the label row that receives it positions it,
// and pObrigatorios shows or hides it afterwards.
QLabel* fMarca(QWidget* Pai, const char* sNome)
{
    QLabel* l = MakeLabel(Pai, sNome, QStringLiteral("*"));
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

// The lookups of the measuring data: the row's column, the catalogue's
// module and the search's title.
struct LookupMedicao {
    // This name does double duty in LbCadClick: it is read from the catalogue's search set and
    // written to the risk row, so both must have a column called this.
    const char* sCampo;
    int iModulo;
    const char* sTitulo;
};
// The position is the iLookup used throughout: 0 for the unit, 1 for the technique. The arrays of
// controls, datasets and links in pMonta and the branch in pCarregaLookup follow the same order,
// so reordering this table means changing them too.
const LookupMedicao kLookups[] = {
    {"ID_UniMedida", 9, "Unidades de Medida"},
    {"ID_TecUtilizada", 10, "Técnicas de Medição"},
};

// The labels the required-field message names.
const struct {
    // The table serves twice: FormShow gives these fields their labels, and FormClose clears the
    // required flag on the same fields. A column that becomes required in this dialog has to be
    // listed here, or its flag outlives the dialog.
    const char* sCampo;
    const char* sRotulo;
} kRotulos[] = {{"Dta_Inicio", "Data Inicio"},
                {"Nivel_Obtido1", "Intensidade, Concentração ou Dose"},
                {"ID_UniMedida", "Unidade de Medida"},
                {"ID_TecUtilizada", "Técnica Utilizada"}};

const ListaCatalogoRisco& fCatalogo(bool bEPC)
{
    return fListaCatalogoRisco(bEPC ? "Cli_MREPC" : "Cli_MREPI");
}

} // namespace

// The datasets must exist before the two layout methods run, because those bind lookups and grids
// to them.
TFrmCadFunc_LotaRiscos::TFrmCadFunc_LotaRiscos(QWidget* parent)
    : TFrmLinhaCadastro("FrmCadFunc_LotaRiscos", QStringLiteral("Vemo® q5 - Ocupação - Fatores de Riscos"), parent)
{
    CdsUni_Medida = new ClientDataSet(this);
    CdsUni_Medida->setObjectName(QStringLiteral("CdsUni_Medida"));
    CdsTec_Utilizadas = new ClientDataSet(this);
    CdsTec_Utilizadas->setObjectName(QStringLiteral("CdsTec_Utilizadas"));
    CdsFunc_LotaRiscosEPI = fConjuntoAdmissao(this, "CdsFunc_LotaRiscosEPI", "DspFunc_LotaRiscosEPI");
    CdsFunc_LotaRiscosEPC = fConjuntoAdmissao(this, "CdsFunc_LotaRiscosEPC", "DspFunc_LotaRiscosEPC");
    // A protection row belongs to the risk factor as soon as it is added,
    // and changes with the edit right.
    for (ClientDataSet* ds : {CdsFunc_LotaRiscosEPI, CdsFunc_LotaRiscosEPC}) {
        // The id is read from the risk row when the protection row is inserted, not when the
        // dialog opens. That is why pIncluirEP saves a pending risk row first.
        ds->AfterInsert = [this](ClientDataSet& d) {
            d.FieldByName(QStringLiteral("ID_OcupRisco"))->SetAsInteger(fInteiroCampo(Linha(), "ID_OcupRisco", 0));
        };
        // One check is assigned to three events of both lists. Being Before events, they run ahead
        // of the insertion, edit or deletion.
        ds->BeforeInsert = ds->BeforeEdit = ds->BeforeDelete = [](ClientDataSet&) { pPermissaoEdicao(); };
    }
    // A risk factor keeps no creation line.
    for (QWidget* w : std::initializer_list<QWidget*>{Painel.LbUsu_Cad, Painel.EdUsu_Cad, Painel.LbDta_Cad, Painel.EdDta_Cad})
        w->hide();
    // The order matters: pMonta fills Combos, and pMontaProtecao takes the utilizEPI and utilizEPC
    // combos out of it.
    pMonta();
    pMontaProtecao();
    resize(1010, 640);
}

void TFrmCadFunc_LotaRiscos::pMonta()
{
    QWidget* p = PanelDados;
    QGridLayout* g = GradeDados;
    DataSource* ds = DsLinha;
    const auto leitura = [&](const char* rotulo, const QString& texto, const char* nome, const char* campo, int linha,
                             int coluna, int colunas, int largura) {
        return fCampoLeitura(p, g, rotulo, texto, nome, ds, campo, linha, coluna, colunas, largura);
    };
    DBEdcodFatRisR = leitura("LbcodFatRisR", QStringLiteral("Código"), "DBEdcodFatRisR", "codFatRisR", 0, 0, 1, 90);
    DBEdDsc_Risco = leitura("LbDsc_Risco", QStringLiteral("Risco"), "DBEdDsc_Risco", "Dsc_Risco", 0, 1, 2, 0);
    ShpCorRisco = fMarcaCorRisco(p);
    // Risco spans columns 1 and 2 and Agente's code starts at column 4, which leaves column 3 of
    // the control row for the colour mark.
    g->addWidget(ShpCorRisco, 1, 3);
    DBEdcodFatRisA = leitura("LbcodFatRisA", QStringLiteral("Código"), "DBEdcodFatRisA", "codFatRisA", 0, 4, 1, 90);
    DBEdDsc_Agente = leitura("LbDsc_Agente", QStringLiteral("Agente"), "DBEdDsc_Agente", "Dsc_Agente", 0, 5, 3, 0);

    DtpDta_Inicio = fCampoGrade<DBDataPicker>(p, g, "LbDta_Inicio", QStringLiteral("Data Inicio"), "DtpDta_Inicio", ds,
                                              "Dta_Inicio", 1, 0, 2);
    DtpDta_Final = fCampoGrade<DBDataPicker>(p, g, "LbDta_Final", QStringLiteral("Data Final"), "DtpDta_Final", ds,
                                             "Dta_Final", 1, 2, 2);

    // Every combo of the row, stored as the risk editor stores it; only a
    // choice of the user writes.
    for (const ComboRisco& c : fCombosLotaRisco()) {
        auto* cmb = MakeNamed<DBIndexComboBox>(p, c.sNome);
        cmb->addItems(c.Itens);
        cmb->SetOffset(c.iPrimeiro);
        cmb->setDataSource(ds);
        cmb->setDataField(QString::fromLatin1(c.sCampo));
        // The pointer is copied out of the loop variable because the handler runs long after the
        // loop ends; the text it points to must live as long as the connection.
        const char* campo = c.sCampo;
        // Qt emits activated for a user's choice and not when the program changes the index.
        // Loading a row therefore does not reach ComboChange, and FormShow has to refresh the
        // marks and buttons itself.
        connect(cmb, &QComboBox::activated, this, [this, campo] { Guard([this, campo] { ComboChange(campo); }); });
        // Combo() looks columns up in this map and gives a null pointer for one that is absent, so
        // the columns named in the layout and in pObrigatorios must be in the list walked here.
        Combos.insert(QString::fromLatin1(c.sCampo), cmb);
    }
    const auto combo = [&](const char* campo, const char* rotulo, const QString& texto, int linha, int coluna,
                           int colunas) {
        g->addWidget(MakeLabel(p, rotulo, texto), 2 * linha, coluna, 1, colunas);
        g->addWidget(Combo(campo), 2 * linha + 1, coluna, 1, colunas);
    };
    combo("tpAval", "LbtpAval", QStringLiteral("Tipo de Avaliação"), 1, 4, 2);

    // A label with its "*" mark (and "Cadastro" link) above its control.
    const auto rotulo = [&](const char* nome, const QString& texto, QLabel* marca, QLabel* link, int linha, int coluna,
                            int colunas) {
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        h->addWidget(MakeLabel(p, nome, texto));
        if (marca)
            h->addWidget(marca);
        // The stretch keeps the mark next to its label and pushes the link to the right edge of
        // the cell.
        h->addStretch(1);
        if (link)
            h->addWidget(link);
        g->addLayout(h, 2 * linha, coluna, 1, colunas);
    };
    LbObrigNivel = fMarca(p, "LbObrigNivel");
    LbObrigUnidade = fMarca(p, "LbObrigUnidade");
    LbObrigTecnica = fMarca(p, "LbObrigTecnica");
    rotulo("LbNivel_Obtido1", QStringLiteral("Intensidade, Concentração ou Dose"), LbObrigNivel, nullptr, 2, 0, 2);
    DBEdNivel_Obtido1 = MakeNamed<DBEdit>(p, "DBEdNivel_Obtido1");
    g->addWidget(DBEdNivel_Obtido1, 5, 0, 1, 2);
    rotulo("LbNivel_Obtido2", QStringLiteral("Até"), nullptr, nullptr, 2, 2, 1);
    DBEdNivel_Obtido2 = MakeNamed<DBEdit>(p, "DBEdNivel_Obtido2");
    g->addWidget(DBEdNivel_Obtido2, 5, 2, 1, 2);
    rotulo("LbLimite_Tolerancia", QStringLiteral("Limite de Tolerância"), nullptr, nullptr, 2, 4, 2);
    DBEdLimite_Tolerancia = MakeNamed<DBEdit>(p, "DBEdLimite_Tolerancia");
    g->addWidget(DBEdLimite_Tolerancia, 5, 4, 1, 2);
    for (auto [e, campo] : {std::pair{DBEdNivel_Obtido1, "Nivel_Obtido1"}, std::pair{DBEdNivel_Obtido2, "Nivel_Obtido2"},
                            std::pair{DBEdLimite_Tolerancia, "Limite_Tolerancia"}}) {
        e->setDataSource(ds);
        e->setDataField(QString::fromLatin1(campo));
    }

    // The unit and the technique, each with its "Cadastro" link.
    LbCadUniMedida = fLinkAdmissao(p, "LbCadUniMedida", QStringLiteral("Cadastro"));
    LbCadTec_Utilizadas = fLinkAdmissao(p, "LbCadTec_Utilizadas", QStringLiteral("Cadastro"));
    rotulo("LbUniMedida", QStringLiteral("Unidade de Medida"), LbObrigUnidade, LbCadUniMedida, 3, 0, 3);
    rotulo("LbTec_Utilizadas", QStringLiteral("Técnica Utilizada"), LbObrigTecnica, LbCadTec_Utilizadas, 3, 3, 3);
    DBLkpCmbUni_Medida = MakeNamed<DBLookupComboBox>(p, "DBLkpCmbUni_Medida");
    DBLkpCmbTec_Utilizadas = MakeNamed<DBLookupComboBox>(p, "DBLkpCmbTec_Utilizadas");
    // Three parallel arrays, matched by index to kLookups, let one loop bind both lookups.
    DBLookupComboBox* lookups[] = {DBLkpCmbUni_Medida, DBLkpCmbTec_Utilizadas};
    ClientDataSet* listas[] = {CdsUni_Medida, CdsTec_Utilizadas};
    QLabel* links[] = {LbCadUniMedida, LbCadTec_Utilizadas};
    for (int i = 0; i < 2; ++i) {
        fLigaLista(lookups[i], listas[i], kLookups[i].sCampo, "Descricao");
        lookups[i]->setDataSource(ds);
        lookups[i]->setDataField(QString::fromLatin1(kLookups[i].sCampo));
        // The callback loads the full list of choices (bLista true). Until it runs, the lookup
        // holds what FormShow loaded, the query for the row's current id.
        pListaEscolha(lookups[i], [this, i] { pCarregaLookup(i, true); });
        g->addWidget(lookups[i], 7, 3 * i, 1, 3);
        connect(links[i], &QLabel::linkActivated, this, [this, i] { Guard([this, i] { LbCadClick(i); }); });
    }

    combo("Insalubre", "LbInsalubre", QStringLiteral("Insalubre"), 4, 0, 2);
    combo("InsalubrePct", "LbInsalubrePct", QStringLiteral("% Adicional"), 4, 2, 2);
    combo("Periculoso", "LbPericuloso", QStringLiteral("Periculoso"), 4, 4, 1);
    combo("PericulosoPct", "LbPericulosoPct", QStringLiteral("% Adicional"), 4, 5, 1);
    combo("indAposentEsp", "LbindAposentEsp", QStringLiteral("Aposentadoria Especial"), 4, 6, 1);

    // "Faz Parte" S-2240 and "Exibe no" PPP: 0 ticked.
    const auto caixa = [&](const char* grupo, const QString& titulo, const char* nome, const QString& texto,
                           const char* campo, int coluna) {
        auto* gb = new QGroupBox(titulo, p);
        gb->setObjectName(QString::fromLatin1(grupo));
        auto* v = new QVBoxLayout(gb);
        auto* c = MakeNamed<DBCheckBox>(gb, nome);
        c->setText(texto);
        // The stored values run against the usual sense: a ticked box writes 0 and an unticked one
        // writes 1. Code that reads S2240 or PPP must take 0 as included.
        c->SetValueChecked(QStringLiteral("0"));
        c->SetValueUnchecked(QStringLiteral("1"));
        c->setDataSource(ds);
        c->setDataField(QString::fromLatin1(campo));
        v->addWidget(c);
        g->addWidget(gb, 2, coluna, 4, 1);
        return c;
    };
    DBCkbS2240 = caixa("GrbFazParte", QStringLiteral("Faz Parte"), "DBCkbS2240", QStringLiteral("S-2240"), "S2240", 6);
    DBCkbPPP = caixa("GrbExibe", QStringLiteral("Exibe no"), "DBCkbPPP", QStringLiteral("PPP"), "PPP", 7);
    for (int c = 0; c < 8; ++c)
        g->setColumnStretch(c, 1);
}

// Builds the two protection tabs with one shared lambda. It must run after pMonta, which creates
// the usage combos that are moved here.
void TFrmCadFunc_LotaRiscos::pMontaProtecao()
{
    PgcProtecao = MakeNamed<QTabWidget>(PanelDados, "PgcProtecao");
    // The last field line is 4, which fills rows 8 and 9, so the tabs start at row 10 and take the
    // spare height.
    GradeDados->addWidget(PgcProtecao, 10, 0, 1, 8);
    GradeDados->setRowStretch(10, 1);
    const auto pagina = [&](const char* nome, const QString& titulo, ClientDataSet* cds, DBGrid*& grid,
                            const char* sUtiliza, const QString& sRotulo, QPushButton** ed, QPushButton*& in,
                            QPushButton*& ex, const char* sufixo) {
        auto* w = MakeNamed<QWidget>(PgcProtecao, nome);
        auto* v = new QVBoxLayout(w);
        auto* topo = new QHBoxLayout;
        topo->addWidget(MakeLabel(w, (QByteArray("Lb") + sUtiliza).constData(), sRotulo));
        DBIndexComboBox* cmb = Combo(sUtiliza);
        // pMonta created this combo on the data panel but gave it no cell in the grid; here it
        // moves to the page that shows it.
        cmb->setParent(w);
        topo->addWidget(cmb);
        v->addLayout(topo);
        grid = fGradeLista(w, (QByteArray("Grid") + sufixo).constData(), new DataSource(cds, this));
        v->addWidget(grid, 1);
        auto* h = new QHBoxLayout;
        h->addStretch(1);
        // The EPC page passes null for ed and so gets no edit button; its effectiveness is
        // answered by the radio group on the tab instead.
        if (ed) {
            *ed = MakeButton(w, (QByteArray("BtnEd") + sufixo).constData(), QStringLiteral("&Editar"));
            h->addWidget(*ed);
        }
        in = MakeButton(w, (QByteArray("BtnIn") + sufixo).constData(), QStringLiteral("&Incluir"));
        ex = MakeButton(w, (QByteArray("BtnEx") + sufixo).constData(), QStringLiteral("&Excluir"));
        h->addWidget(in);
        h->addWidget(ex);
        v->addLayout(h);
        PgcProtecao->addTab(w, titulo);
        // The top row is handed back so the caller can finish it: the EPI page just adds a
        // stretch, the EPC page puts the radio group in before it.
        return topo;
    };
    pagina("TabShtEPI", QStringLiteral("EPIs"), CdsFunc_LotaRiscosEPI, GridEPI, "utilizEPI",
           QStringLiteral("Utilização de EPI"), &BtnEdEPI, BtnInEPI, BtnExEPI, "EPI")
        ->addStretch(1);
    // The pages are found by position, so the EPI page has to be added before the EPC one.
    TabShtEPI = PgcProtecao->widget(0);
    QHBoxLayout* topoEPC = pagina("TabShtEPC", QStringLiteral("EPCs"), CdsFunc_LotaRiscosEPC, GridEPC, "utilizEPC",
                                  QStringLiteral("Utilização de EPC"), nullptr, BtnInEPC, BtnExEPC, "EPC");
    TabShtEPC = PgcProtecao->widget(1);
    // The radio group receives DsLinha, the source of the risk row, and not the source of the EPC
    // list.
    RgpeficEpc = fRadioEficEpc(TabShtEPC, DsLinha);
    topoEPC->addWidget(RgpeficEpc);
    topoEPC->addStretch(1);

    ConnectGuarded(BtnInEPI, &QPushButton::clicked, this, [this] { pIncluirEP(false); });
    ConnectGuarded(BtnEdEPI, &QPushButton::clicked, this, [this] { pEditarEPI(); });
    ConnectGuarded(BtnExEPI, &QPushButton::clicked, this, [this] { pExcluirEP(false); });
    ConnectGuarded(BtnInEPC, &QPushButton::clicked, this, [this] { pIncluirEP(true); });
    ConnectGuarded(BtnExEPC, &QPushButton::clicked, this, [this] { pExcluirEP(true); });
    // A double click does what the edit button does, so it respects that button's state and does
    // nothing while it is disabled.
    connect(GridEPI, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnEdEPI->isEnabled())
            Guard([this] { pEditarEPI(); });
    });
    // Connected after both pages exist, because QTabWidget also emits currentChanged when its
    // first page is added. The EPC list is opened before pHabBotoes runs, since the buttons stay
    // off while their list is closed.
    connect(PgcProtecao, &QTabWidget::currentChanged, this, [this] {
        Guard([this] {
            if (PgcProtecao->currentWidget() == TabShtEPC)
                pAbreEPC();
            pHabBotoes();
        });
    });
}

// --- Showing -------------------------------------------------------------------------------------------

void TFrmCadFunc_LotaRiscos::FormShow()
{
    // Prepares the row and its lists at each showing. Linha() must already give the bound row, as
    // it is used here without a null check.
    CursorEspera espera;
    ClientDataSet* l = Linha();
    // A row that arrives in edit state is treated as a new record and gets the caption suffix; any
    // other is an existing one, with the focus on the OK button.
    if (l->IsEditing()) {
        SetCaption(Caption() + fSufixoNovoRegistro());
    } else {
        SetTag(this, 1);
        Painel.BtnOk->setFocus();
    }
    // The group's colour on its mark.
    pPintaCorRisco(ShpCorRisco, fValorCampo(l, "CorRisco").toString());
    for (const auto& r : kRotulos)
        l->FieldByName(QString::fromLatin1(r.sCampo))->SetDisplayLabel(QString::fromUtf8(r.sRotulo));
    // The flag is set on a field of the dataset the caller bound, not on a copy, which is why
    // FormClose has to take it back.
    l->FieldByName(QStringLiteral("Dta_Inicio"))->SetRequired(true);
    // With false, each lookup set is filled by the query for the row's own id, which avoids
    // fetching both catalogues on opening.
    for (int i = 0; i < 2; ++i)
        pCarregaLookup(i, false);
    pObrigatorios();
    const int id = fInteiroCampo(l, "ID_OcupRisco", 0);
    // A row without an id passes -1 instead of 0, while id 37 would pass 37. The list is opened in
    // either case, and it has to be, because pIncluirEP and pHabBotoes both require an active
    // list.
    employees::pAbreComParametros(CdsFunc_LotaRiscosEPI, {id > 0 ? id : -1});
    GridEPI->SetColumns({QStringLiteral("Dsc_EPI"), QStringLiteral("ID_EPI"), QStringLiteral("Nro_CA"),
                         QStringLiteral("Eficaz")},
                        {QStringLiteral("Descrição"), QStringLiteral("ID"), QStringLiteral("Nº do CA"),
                         QStringLiteral("Eficaz")});
    GridEPI->SetColumnPickList(QStringLiteral("Eficaz"), {QStringLiteral("Sim"), QStringLiteral("Não")});
    GridEPI->setColumnWidth(0, 420);
    PgcProtecao->setCurrentWidget(TabShtEPI);
    // Called explicitly because selecting a tab that is already current emits no signal.
    pHabBotoes();
}

// Opens the EPC list on the first visit to its tab. Later visits find it active and return at
// once, keeping the loaded rows; FormClose closes it, so the next showing loads it again.
void TFrmCadFunc_LotaRiscos::pAbreEPC()
{
    if (CdsFunc_LotaRiscosEPC->Active())
        return;
    const int id = fInteiroCampo(Linha(), "ID_OcupRisco", 0);
    employees::pAbreComParametros(CdsFunc_LotaRiscosEPC, {id > 0 ? id : -1});
    GridEPC->SetColumns({QStringLiteral("Dsc_EPC"), QStringLiteral("ID_EPC"), QStringLiteral("Eficaz")},
                        {QStringLiteral("Descrição"), QStringLiteral("ID"), QStringLiteral("Eficaz")});
    // Eficaz: 0 effective, drawn ticked.
    GridEPC->SetColumnCheck(QStringLiteral("Eficaz"), 0);
    GridEPC->setColumnWidth(0, 420);
}

// The measuring fields follow the evaluation kind (their marks with them),
// the percentages their classification.
void TFrmCadFunc_LotaRiscos::pObrigatorios()
{
    // The evaluation kind is read from the row, not from the combo, so the row must already hold
    // the new choice when this runs.
    const bool obrigatorio = pExigeMedicao(*Linha());
    for (QLabel* m : {LbObrigNivel, LbObrigUnidade, LbObrigTecnica})
        m->setVisible(obrigatorio);
    // The percentage depends on two things about its classification combo: whether it is enabled
    // and which item is chosen. Both pairs go through the same rule.
    Combo("InsalubrePct")->setEnabled(fPctHabilitado(Combo("Insalubre")->isEnabled(), Combo("Insalubre")->currentIndex()));
    Combo("PericulosoPct")->setEnabled(fPctHabilitado(Combo("Periculoso")->isEnabled(), Combo("Periculoso")->currentIndex()));
}

// Recomputes the protection controls from the usage stored in the row, whether the list has rows
// and whether it is open. Call it after any change to one of these three.
void TFrmCadFunc_LotaRiscos::pHabBotoes()
{
    // Active is tested first so that IsEmpty is not asked of a closed dataset.
    const auto linhas = [](const ClientDataSet* d) { return d->Active() && !d->IsEmpty(); };
    const BotoesEP epi = fBotoesEPI(fInteiroCampo(Linha(), "utilizEPI", 0), linhas(CdsFunc_LotaRiscosEPI));
    const bool epiAberta = CdsFunc_LotaRiscosEPI->Active();
    BtnInEPI->setEnabled(epi.bIncluir && epiAberta);
    BtnEdEPI->setEnabled(epi.bEditar && epiAberta);
    BtnExEPI->setEnabled(epi.bExcluir && epiAberta);
    const BotoesEP epc = fBotoesEPC(fInteiroCampo(Linha(), "utilizEPC", 0), linhas(CdsFunc_LotaRiscosEPC));
    const bool epcAberta = CdsFunc_LotaRiscosEPC->Active();
    BtnInEPC->setEnabled(epc.bIncluir && epcAberta);
    BtnExEPC->setEnabled(epc.bExcluir && epcAberta);
    // Until the EPC tab has been visited its list is closed, so this group and the EPC buttons
    // remain disabled whatever the usage says.
    RgpeficEpc->setEnabled(epc.bEficaz && epcAberta);
}

// Fills one lookup set, with the whole list when bLista is true or with the query for the row's
// present id when it is false. After the id changes, the second form has to be run again for the
// lookup to find its text.
void TFrmCadFunc_LotaRiscos::pCarregaLookup(int iLookup, bool bLista)
{
    const QVariant id = fValorCampo(Linha(), kLookups[iLookup].sCampo);
    if (iLookup == 0)
        pRetornaDataSetServer(CdsUni_Medida, bLista ? fSqlListaUnidades() : fSqlUnidade(id));
    else
        pRetornaDataSetServer(CdsTec_Utilizadas, bLista ? fSqlListaTecnicas() : fSqlTecnica(id));
}

// --- Changes -------------------------------------------------------------------------------------------

void TFrmCadFunc_LotaRiscos::ComboChange(const char* sCampo)
{
    // The column is not needed: marks, percentages and buttons are all recomputed whichever combo
    // changed, which costs little and leaves no dependency to track.
    Q_UNUSED(sCampo);
    pObrigatorios();
    pHabBotoes();
}

// Lets the user pick a unit or technique through the catalogue search and writes the chosen id to
// the risk row. Leaving the search with anything but mrOk changes nothing.
void TFrmCadFunc_LotaRiscos::LbCadClick(int iLookup)
{
    const LookupMedicao& k = kLookups[iLookup];
    const Modulo* m = fModulo(qint16(k.iModulo));
    ClientDataSet* busca = m ? m->dataSet(*DM1) : nullptr;
    if (!busca)
        return;
    // The search set comes from the shared DM1 module, so it is closed on each way out from here,
    // including an exception.
    const auto fim = qScopeGuard([busca] { busca->Close(); });
    if (fPesquisar(qint16(k.iModulo), busca, FiltroPesquisa{QStringLiteral("Ativos")}, QStringLiteral("Descrição"),
                   QString::fromUtf8(k.sTitulo), fManutencaoCadGeral(), 1, 1)
        != mrOk)
        return;
    const QVariant id = busca->FieldByName(QString::fromLatin1(k.sCampo))->Value();
    ClientDataSet* l = Linha();
    // An existing risk may be shown in browse state, and a field can be written only while its row
    // is being edited.
    if (!l->IsEditing())
        l->Edit();
    l->FieldByName(QString::fromLatin1(k.sCampo))->SetValue(id);
    // Must follow the assignment, because the query is built from the id now in the row.
    pCarregaLookup(iLookup, false);
}

// --- Validation and saves ------------------------------------------------------------------------------

void TFrmCadFunc_LotaRiscos::pValidaRisco()
{
    // Gathers the empty required fields and the date problems into one list, so the user sees them
    // in a single message. The exposure dates are checked against those of CdsOcupacao, which the
    // caller must have set.
    ClientDataSet* l = Linha();
    QStringList linhas = fCamposObrigatoriosVazios(l);
    linhas << fLinhasDatasExposicao(fDataCampo(l, "Dta_Inicio"), fDataCampo(l, "Dta_Final"),
                                    fDataCampo(CdsOcupacao, "Dta_Inicio"), fDataCampo(CdsOcupacao, "Dta_Final"));
    // There is no result to test, and pSalvaAntes posts straight after this method, so a refusal
    // has to leave by exception.
    pMsgCamposObrigatorios(linhas);
}

// Hook of the base form; it shares its checks with pSalvaAntes, so both ways of saving the row
// apply the same rules.
void TFrmCadFunc_LotaRiscos::pValidaLinha()
{
    pValidaRisco();
}

// Returns at once when the risk row has nothing pending. Otherwise it asks, and a refusal ends in
// Abort(), which must also stop the calling button method before it touches its list.
void TFrmCadFunc_LotaRiscos::pSalvaAntes()
{
    ClientDataSet* l = Linha();
    if (!fPendente(l))
        return;
    if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
        Abort();
    // A pending row may already be posted locally and still await the server. Validation and Post
    // are for a row in edit state, while the apply below runs in both cases.
    if (l->IsEditing()) {
        pValidaRisco();
        l->Post();
    }
    pAplicaJuntos({l});
}

// --- Protection ----------------------------------------------------------------------------------------

void TFrmCadFunc_LotaRiscos::pIncluirEP(bool bEPC)
{
    // Saving comes first so that the inserted rows can copy the risk's id. The search then offers
    // the catalogue for the chosen kind, and the picked items are added to the list and applied.
    pSalvaAntes();
    ClientDataSet* lista = bEPC ? CdsFunc_LotaRiscosEPC : CdsFunc_LotaRiscosEPI;
    const ListaCatalogoRisco& c = fCatalogo(bEPC);
    const Modulo* m = fModulo(qint16(c.iModulo));
    ClientDataSet* busca = m ? m->dataSet(*DM1) : nullptr;
    if (!busca || !lista->Active())
        return;
    // Set up before the search, so the catalogue closes and the buttons are refreshed whether the
    // user picks, cancels or an error occurs.
    const auto fim = qScopeGuard([this, busca] {
        busca->Close();
        pHabBotoes();
    });
    // Only what the client registered, active and valid on the server's date.
    if (fPesquisar(qint16(c.iModulo), busca, FiltroPesquisa{QString::fromLatin1(c.sFiltro), iID_Cliente},
                   QString::fromUtf8(c.sCampoPesquisa), QString::fromUtf8(c.sTitulo), fManutencaoCadGeral(), 1, 0)
        != mrOk)
        return;
    CursorEspera espera;
    // DM1's shared CdsTmp is lent to the copy as a working set, so its earlier contents should not
    // be counted on afterwards.
    pIncluiItensCatalogo(*lista, *DM1->CdsTmp, c);
    // The new rows are applied here, without waiting for the dialog's OK button.
    pAplicaJuntos({lista});
}

// Opens the PPE check list on the same dataset the grid shows, so both work on the same rows and
// no copying back is needed.
void TFrmCadFunc_LotaRiscos::pEditarEPI()
{
    pSalvaAntes();
    if (!CdsFunc_LotaRiscosEPI->Active() || CdsFunc_LotaRiscosEPI->IsEmpty())
        return;
    // Declared before the dialog, so it runs after the dialog is destroyed and the buttons reflect
    // the final state of the list.
    const auto fim = qScopeGuard([this] { pHabBotoes(); });
    TFrmCheckListEPI dlg(this);
    SetTag(&dlg, 1);
    dlg.DsCheckListEPI->SetDataSet(CdsFunc_LotaRiscosEPI);
    ShowModal(&dlg);
}

// Saves a pending risk row first, as the other protection actions do, then removes the grid's
// selected rows. The buttons are refreshed even when the list turns out closed or empty.
void TFrmCadFunc_LotaRiscos::pExcluirEP(bool bEPC)
{
    pSalvaAntes();
    const auto fim = qScopeGuard([this] { pHabBotoes(); });
    ClientDataSet* lista = bEPC ? CdsFunc_LotaRiscosEPC : CdsFunc_LotaRiscosEPI;
    if (!lista->Active() || lista->IsEmpty())
        return;
    pExcluiSelecionados(lista, bEPC ? GridEPC : GridEPI, true);
}

void TFrmCadFunc_LotaRiscos::FormClose()
{
    // The base class closes first; the clean-up below then works on what the dialog itself changed
    // or opened.
    TFrmLinhaCadastro::FormClose();
    if (ClientDataSet* l = Linha()) {
        for (const auto& r : kRotulos) {
            // FindField gives null for a column that is not there, where FieldByName would raise
            // an error and cut the closing short.
            if (Field* f = l->FindField(QString::fromLatin1(r.sCampo)))
                f->SetRequired(false);
        }
    }
    // The dialog's own sets are discarded and closed together. With the EPC list inactive again,
    // pAbreEPC loads it afresh at the next showing.
    for (ClientDataSet* ds : {CdsFunc_LotaRiscosEPI, CdsFunc_LotaRiscosEPC, CdsUni_Medida, CdsTec_Utilizadas})
        pDescartaFecha(ds);
}

} // namespace vemo

#include "moc_UCadFunc_LotaRiscos.cpp"
