/*
 * Builds and runs the dialog that edits one risk of a map: header, survey data and a stack of
 * pages with the risk's lists, protection equipment, control measures and texts. The constructor
 * makes the widgets once; FormShow then binds them to the current row of Linha(), opens the extra
 * row behind the texts and works out what may be changed. That verdict sits in m_hab, which the
 * enabling code, the list hooks and the search of the conclusions consult. A page's list is opened
 * on first entry and stays open until FormClose. Row edits wait for pSalva, whereas items and
 * measures picked from a search are applied at once.
 */
#include "UCadCli_MRRiscos.h"

#include "UCadCli_MRPontosAvaliacao.h"
#include "UCheckListEPI.h"
#include "UAcoesMapaRegras.h"
#include "UMRExamesRegras.h"
#include "UMRLotacoesRegras.h"
#include "UMRPPRARegras.h"
#include "UMRRiscosRegras.h"
#include "UMapaRiscosRegras.h"
#include "UMapaRiscosTabelas.h"

#include "config/URegrasRiscos.h"
#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UModulos.h"
#include "core/UPesquisa.h"
#include "core/UPesquisaServidor.h"
#include "core/UUtilitarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace riskmaps;

namespace {

// Switches one control between editing and viewing. Only line edits and memos have a read-only
// flag to set; another kind of widget gets just the look and the focus policy. Leaving read-only
// mode sets Qt::StrongFocus, whatever policy the widget had before the first call.
void pLeitura(QWidget* w, bool bLeitura)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(bLeitura);
    if (auto* m = qobject_cast<DBMemo*>(w))
        m->setReadOnly(bLeitura);
    SetReadOnlyLook(w, bLeitura);
    w->setFocusPolicy(bLeitura ? Qt::NoFocus : Qt::StrongFocus);
}

// Makes the red asterisk of a required field. The palette is changed on a copy and handed back
// with setPalette, because QWidget::palette() gives no write access. Visibility is left to
// pObrigatorios.
QLabel* fMarca(QWidget* Pai, const char* sNome)
{
    auto* l = MakeLabel(Pai, sNome, QStringLiteral("*"));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    return l;
}

// The three lookups of the survey data: the risk's column, the list's key,
// the search's module, filter and title.
struct LookupRisco {
    // Serves three purposes: the column of the risk row, the key column of the lookup list and the
    // column read from the row chosen in the search. With "Lb" in front it also names the label,
    // as in LbID_UniMedida.
    const char* sCampo;
    int iModulo;
    const char* sFiltro;
    const char* sTitulo;
};
// The position in this table is the lookup's number everywhere else: the parallel arrays of
// pMontaLevantamento, the switch of pCarregaLookup and the argument of LbCadClick. 0 is the unit,
// 1 the equipment and 2 the technique, so reordering it means reordering those too.
const LookupRisco kLookups[] = {
    {"ID_UniMedida", 9, "Ativos", "Unidades de Medida"},
    {"ID_Equipamento", 11, "EquipamentosAvaliacao", "Equipamentos de Avaliaçoes"},
    {"ID_TecUtilizada", 10, "Ativos", "Técnicas de Medição"},
};

// The labels the required-field message names.
const char* const kRotulosMedicao[] = {"Intensidade, Concentração ou Dose", "Unidade de Medida", "Técnica de Medição"};

} // namespace

// Radio group for the eficEpc column. The stored values run against the usual sense of a flag:
// "Sim" writes 0 and "Não" writes 1. It stands outside the unnamed namespace, so it has external
// linkage and other source files can link to it.
DBRadioGroup* fRadioEficEpc(QWidget* Pai, DataSource* DsRisco)
{
    auto* r = MakeNamed<DBRadioGroup>(Pai, "RgpeficEpc");
    r->setTitle(QStringLiteral("Eficaz"));
    r->SetItems({QStringLiteral("Sim"), QStringLiteral("Não")}, {QStringLiteral("0"), QStringLiteral("1")});
    r->SetColumns(2);
    r->setDataSource(DsRisco);
    r->setDataField(QStringLiteral("eficEpc"));
    r->setToolTip(QStringLiteral("Os EPCs são eficazes na neutralização dos riscos ao trabalhador? "));
    return r;
}

// The order of construction matters. The lookup datasets and the combos must exist before
// pMontaLevantamento and pMontaPaginas, which wire the datasets to controls and move the combos
// into their own layouts. The page list comes after pMontaPaginas because it copies the tab
// captions.
TFrmCadCli_MRRiscos::TFrmCadCli_MRRiscos(QWidget* parent)
    : TFrmEstruturaMapa("FrmCadCli_MRRiscos", "Cli_MRRiscosAd", parent)
{
    SetCaption(fTituloEditor(kModoPPRA, QString()));
    CdsUni_Medida = new ClientDataSet(this);
    CdsUni_Medida->setObjectName(QStringLiteral("CdsUni_Medida"));
    CdsEquipamentos = new ClientDataSet(this);
    CdsEquipamentos->setObjectName(QStringLiteral("CdsEquipamentos"));
    CdsTec_Utilizadas = new ClientDataSet(this);
    CdsTec_Utilizadas->setObjectName(QStringLiteral("CdsTec_Utilizadas"));

    // Every combo of the record, placed where it belongs below; only a choice
    // of the user writes.
    for (const ComboRisco& c : fCombosRisco()) {
        // Created with the dialog as a temporary parent. The builders below fetch it with
        // Combo(column) and give it its final parent and place.
        auto* cmb = MakeNamed<QComboBox>(this, c.sNome);
        pIgnoraDigitacao(cmb);
        cmb->addItems(c.Itens);
        // The lambda outlives this loop, so it captures the column's pointer by value and not the
        // loop's reference. The text it points to must therefore live as long as the dialog.
        const char* campo = c.sCampo;
        // QComboBox::activated is emitted for a choice of the user and not for setCurrentIndex, so
        // FormShow can set the combos without putting the row into edit. It is also emitted when
        // the user picks the item already shown.
        connect(cmb, &QComboBox::activated, this, [this, campo](int i) { Guard([this, campo, i] { ComboChange(campo, i); }); });
        Combos.insert(QString::fromLatin1(c.sCampo), cmb);
    }

    auto* v = new QVBoxLayout(this);
    v->setSpacing(4);
    auto* topo = new QWidget(this);
    pMontaCabecalho(topo);
    v->addWidget(topo);
    auto* meio = new QWidget(this);
    pMontaLevantamento(meio);
    v->addWidget(meio);
    pMontaPaginas();
    // The pages are chosen from a list beside them: their captions whole,
    // however many the risk has.
    auto* baixo = new QHBoxLayout;
    // Row i of this list stands for tab i of Pgc. The handlers below and the hiding of rows in
    // FormShow rest on that, so a page added or moved later must be added or moved here as well.
    LstPaginas = MakeNamed<QListWidget>(this, "LstPaginas");
    for (int i = 0; i < Pgc->count(); ++i)
        LstPaginas->addItem(Pgc->tabText(i));
    // Measured once the captions are in: the widest caption, a frame on both sides and 12 pixels
    // to spare.
    LstPaginas->setFixedWidth(LstPaginas->sizeHintForColumn(0) + 2 * LstPaginas->frameWidth() + 12);
    Pgc->tabBar()->hide();
    baixo->addWidget(LstPaginas);
    baixo->addWidget(Pgc, 1);
    v->addLayout(baixo, 1);
    v->addWidget(fBotoesRodape());
    // List and tabs drive each other. The comparison with the current tab ends the round trip, and
    // the test for i >= 0 skips the -1 that Qt sends when no row is current.
    connect(LstPaginas, &QListWidget::currentRowChanged, this, [this](int i) {
        if (i >= 0 && i != Pgc->currentIndex())
            Pgc->setCurrentIndex(i);
    });
    // Connected only after the pages were added. The first addTab makes its page current and emits
    // currentChanged, which would otherwise run pEntraPagina during construction, before a risk is
    // being shown.
    connect(Pgc, &QTabWidget::currentChanged, this, [this](int i) {
        LstPaginas->setCurrentRow(i);
        Guard([this] { pEntraPagina(); });
    });
    LstPaginas->setCurrentRow(Pgc->currentIndex());
    resize(1340, kMaxFormHeight);
}

// Lays out the identification strip: captions in grid row 0, controls in row 1. The data here is
// for viewing; only CmbLevantamento takes a choice, and only when FormShow enables it.
void TFrmCadCli_MRRiscos::pMontaCabecalho(QWidget* Pai)
{
    auto* g = new QGridLayout(Pai);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(1);
    // Makes a read-only field bound to the risk row. A width of 0 means no upper limit, which
    // leaves the description fields free to take the stretch given to columns 1 and 4.
    const auto edit = [&](const char* nome, const char* campo, int coluna, int largura) {
        auto* e = MakeNamed<DBEdit>(Pai, nome);
        e->setDataSource(DsLinha);
        e->setDataField(QString::fromLatin1(campo));
        pLeitura(e, true);
        if (largura > 0)
            e->setMaximumWidth(largura);
        g->addWidget(e, 1, coluna);
        return e;
    };
    g->addWidget(MakeLabel(Pai, "LbRisco", QStringLiteral("Grupo de Risco")), 0, 0, 1, 3);
    DBEdID_Risco = edit("DBEdID_Risco", "ID_Risco", 0, 50);
    DBEdDsc_Risco = edit("DBEdDsc_Risco", "Dsc_Risco", 1, 0);
    ShpCorRisco = MakeNamed<QFrame>(Pai, "ShpCorRisco");
    ShpCorRisco->setFrameShape(QFrame::Box);
    ShpCorRisco->setFixedSize(24, 22);
    // Without this the frame would not paint its own background, and the colour that FormShow puts
    // in the palette would not be seen.
    ShpCorRisco->setAutoFillBackground(true);
    g->addWidget(ShpCorRisco, 1, 2);
    g->addWidget(MakeLabel(Pai, "LbAgente", QStringLiteral("Agente")), 0, 3, 1, 2);
    DBEdID_Agente = edit("DBEdID_Agente", "ID_Agente", 3, 50);
    DBEdDsc_Agente = edit("DBEdDsc_Agente", "Dsc_Agente", 4, 0);
    g->addWidget(MakeLabel(Pai, "LbLimite_ToleranciaAge", QStringLiteral("Limite de Tolerância")), 0, 5);
    DBEdLimite_ToleranciaAge = edit("DBEdLimite_ToleranciaAge", "Limite_ToleranciaAge", 5, 120);
    g->addWidget(MakeLabel(Pai, "LbNivel_AcaoAge", QStringLiteral("Nível de Ação")), 0, 6);
    DBEdNivel_AcaoAge = edit("DBEdNivel_AcaoAge", "Nivel_AcaoAge", 6, 100);
    g->addWidget(MakeLabel(Pai, "LbStatus", QStringLiteral("Status")), 0, 7);
    CmbStatus = MakeNamed<QComboBox>(Pai, "CmbStatus");
    CmbStatus->addItems(fItensStatusRisco());
    // Never enabled in this file: FormShow sets the item from the Status column.
    CmbStatus->setEnabled(false);
    g->addWidget(CmbStatus, 1, 7);
    g->addWidget(MakeLabel(Pai, "LbLevantamento", QStringLiteral("Levantamento")), 0, 8);
    CmbLevantamento = MakeNamed<QComboBox>(Pai, "CmbLevantamento");
    pIgnoraDigitacao(CmbLevantamento);
    g->addWidget(CmbLevantamento, 1, 8);
    DBCkbOpc_Adendo = MakeNamed<DBCheckBox>(Pai, "DBCkbOpc_Adendo");
    DBCkbOpc_Adendo->setText(QStringLiteral("Desativar"));
    // Here checked is stored as 1, the opposite of the "Exibe no" boxes, where checked is 0. The
    // box is disabled and merely shows Opc_Adendo; the column is written by CmbLevantamentoChange.
    DBCkbOpc_Adendo->SetValueChecked(QStringLiteral("1"));
    DBCkbOpc_Adendo->SetValueUnchecked(QStringLiteral("0"));
    DBCkbOpc_Adendo->setDataSource(DsLinha);
    DBCkbOpc_Adendo->setDataField(QStringLiteral("Opc_Adendo"));
    DBCkbOpc_Adendo->setEnabled(false);
    g->addWidget(DBCkbOpc_Adendo, 1, 9);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(4, 3);
    connect(CmbLevantamento, &QComboBox::activated, this, [this](int i) { Guard([this, i] { CmbLevantamentoChange(i); }); });
}

void TFrmCadCli_MRRiscos::pMontaLevantamento(QWidget* Pai)
{
    auto* h = new QHBoxLayout(Pai);
    h->setContentsMargins(0, 0, 0, 0);
    GrbLevantamento = new QGroupBox(QStringLiteral("Dados do Levantamento"), Pai);
    GrbLevantamento->setObjectName(QStringLiteral("GrbLevantamento"));
    auto* g = new QGridLayout(GrbLevantamento);
    g->setVerticalSpacing(1);
    QWidget* p = GrbLevantamento;
    // A label (with its "*" mark or "Cadastro" link) above its control.
    const auto rotulo = [&](const char* nome, const QString& texto, int linha, int coluna, int colunas, QWidget* extra) {
        auto* hl = new QHBoxLayout;
        hl->setSpacing(4);
        hl->addWidget(MakeLabel(p, nome, texto));
        if (extra)
            hl->addWidget(extra);
        hl->addStretch(1);
        g->addLayout(hl, 2 * linha, coluna, 1, colunas);
    };
    const auto edit = [&](const char* nome, const char* campo, int linha, int coluna, int colunas = 1) {
        auto* e = MakeNamed<DBEdit>(p, nome);
        e->setDataSource(DsLinha);
        e->setDataField(QString::fromLatin1(campo));
        pLigaEnterProximo(e);
        g->addWidget(e, 2 * linha + 1, coluna, 1, colunas);
        return e;
    };
    const auto combo = [&](const char* campo, const char* rotuloNome, const QString& texto, int linha, int coluna,
                           int colunas = 1) {
        // Takes the combo the constructor made for this column; nothing is created or connected
        // here, so the column must be one of those in fCombosRisco().
        QComboBox* c = Combo(campo);
        c->setParent(p);
        rotulo(rotuloNome, texto, linha, coluna, colunas, nullptr);
        g->addWidget(c, 2 * linha + 1, coluna, 1, colunas);
        return c;
    };
    combo("tpAval", "LbtpAval", QStringLiteral("Tipo de Avaliação"), 0, 0);
    LbObrigNivel = fMarca(p, "LbObrigNivel");
    rotulo("LbNivel_Obtido1", QStringLiteral("Intensidade, Concentração ou Dose"), 0, 1, 2, LbObrigNivel);
    DBEdNivel_Obtido1 = edit("DBEdNivel_Obtido1", "Nivel_Obtido1", 0, 1, 2);
    rotulo("LbExposicao_Diaria", QStringLiteral("Exposição Diária"), 0, 3, 1, nullptr);
    DBEdExposicao_Diaria = edit("DBEdExposicao_Diaria", "Exposicao_Diaria", 0, 3);
    rotulo("LbLimite", QStringLiteral("Limite Tolerância"), 0, 4, 1, nullptr);
    DBEdLimite = edit("DBEdLimite", "Limite_Tolerancia", 0, 4);

    // The lookups, each with its "Cadastro" link.
    DBLookupComboBox** lookups[] = {&DBLkpCmbUni_Medida, &DBLkpCmbEquipamentos, &DBLkpCmbTec_Utilizadas};
    // These arrays hold the addresses of the member pointers, so the loop below fills the members
    // themselves. Index i must mean the same lookup in each array and in kLookups.
    QLabel** links[] = {&LbCadUniMedida, &LbCadEquipamentos, &LbCadTec_Utilizadas};
    ClientDataSet* listas[] = {CdsUni_Medida, CdsEquipamentos, CdsTec_Utilizadas};
    const char* nomes[] = {"DBLkpCmbUni_Medida", "DBLkpCmbEquipamentos", "DBLkpCmbTec_Utilizadas"};
    const char* nomesLink[] = {"LbCadUniMedida", "LbCadEquipamentos", "LbCadTec_Utilizadas"};
    const QString textos[] = {QStringLiteral("Unidade de Medida"), QStringLiteral("Equipamento Utilizado"),
                              QStringLiteral("Técnica de Medição")};
    LbObrigUnidade = fMarca(p, "LbObrigUnidade");
    LbObrigTecnica = fMarca(p, "LbObrigTecnica");
    // The null entry is the equipment, which has no required mark. The loop tests for it before
    // adding the mark.
    QLabel* marcas[] = {LbObrigUnidade, nullptr, LbObrigTecnica};
    // First column and span of each lookup: columns 0-1, 2 and 3-4, which together fill the five
    // columns of the grid.
    const int colunas[][2] = {{0, 2}, {2, 1}, {3, 2}};
    for (int i = 0; i < 3; ++i) {
        *links[i] = fLinkMapa(p, nomesLink[i], QStringLiteral("Cadastro"));
        auto* hl = new QHBoxLayout;
        hl->setSpacing(4);
        hl->addWidget(MakeLabel(p, (QByteArray("Lb") + kLookups[i].sCampo).constData(), textos[i]));
        if (marcas[i])
            hl->addWidget(marcas[i]);
        hl->addStretch(1);
        hl->addWidget(*links[i]);
        g->addLayout(hl, 2, colunas[i][0], 1, colunas[i][1]);
        auto* c = MakeNamed<DBLookupComboBox>(p, nomes[i]);
        fLigaLista(c, listas[i], kLookups[i].sCampo, "Descricao");
        c->setDataSource(DsLinha);
        c->setDataField(QString::fromLatin1(kLookups[i].sCampo));
        // Passes true, so the full list is fetched through this callback. FormShow passes false
        // and gets just the row the risk refers to, enough to show its text.
        pListaEscolha(c, [this, i] { pCarregaLookup(i, true); });
        *lookups[i] = c;
        g->addWidget(c, 3, colunas[i][0], 1, colunas[i][1]);
        connect(*links[i], &QLabel::linkActivated, this, [this, i] { Guard([this, i] { LbCadClick(i); }); });
    }

    combo("Exp_Frequencia", "LbExp_Frequencia", QStringLiteral("Frequência"), 2, 0, 2);
    combo("Exp_Intensidade", "LbExp_Intensidade", QStringLiteral("Intensidade"), 2, 2);
    combo("Grau_Risco", "LbGrau_Risco", QStringLiteral("Grau de Risco"), 2, 3, 2);
    combo("Insalubre", "LbInsalubre", QStringLiteral("Insalubre"), 3, 0);
    combo("InsalubrePct", "LbInsalubrePct", QStringLiteral("% Adicional"), 3, 1, 2);
    combo("Periculoso", "LbPericuloso", QStringLiteral("Periculoso"), 3, 3);
    combo("PericulosoPct", "LbPericulosoPct", QStringLiteral("% Adicional"), 3, 4);
    combo("indAposentEsp", "LbindAposentEsp", QStringLiteral("Aposentadoria Especial"), 4, 0);
    for (int c = 0; c < 5; ++c)
        g->setColumnStretch(c, 1);
    h->addWidget(GrbLevantamento, 1);

    auto* direita = new QVBoxLayout;
    auto* exibe = new QGroupBox(QStringLiteral("Exibe no"), Pai);
    exibe->setObjectName(QStringLiteral("GrbExibe"));
    auto* ge = new QGridLayout(exibe);
    // Makes a flag box whose stored sense is inverted: a checked box writes 0 and an unchecked one
    // 1. Code reading PPRA, LTCAT, PPP, PCMSO, ASO or S2240 must take 0 as "yes".
    const auto caixa = [&](QWidget* pai, const char* nome, const QString& texto, const char* campo) {
        auto* c = MakeNamed<DBCheckBox>(pai, nome);
        c->setText(texto);
        c->SetValueChecked(QStringLiteral("0"));
        c->SetValueUnchecked(QStringLiteral("1"));
        c->setDataSource(DsLinha);
        c->setDataField(QString::fromLatin1(campo));
        return c;
    };
    DBCkbPPRA = caixa(exibe, "DBCkbPPRA", QStringLiteral("PPRA"), "PPRA");
    DBCkbLTCAT = caixa(exibe, "DBCkbLTCAT", QStringLiteral("LTCAT"), "LTCAT");
    DBCkbPPP = caixa(exibe, "DBCkbPPP", QStringLiteral("PPP"), "PPP");
    DBCkbPCMSO = caixa(exibe, "DBCkbPCMSO", QStringLiteral("PCMSO"), "PCMSO");
    DBCkbASO = caixa(exibe, "DBCkbASO", QStringLiteral("ASO"), "ASO");
    ge->addWidget(DBCkbPPRA, 0, 0);
    ge->addWidget(DBCkbLTCAT, 1, 0);
    ge->addWidget(DBCkbPPP, 2, 0);
    ge->addWidget(DBCkbPCMSO, 0, 1);
    ge->addWidget(DBCkbASO, 1, 1);
    direita->addWidget(exibe);
    auto* faz = new QGroupBox(QStringLiteral("Faz Parte"), Pai);
    faz->setObjectName(QStringLiteral("GrbFazParte"));
    auto* gf = new QVBoxLayout(faz);
    DBCkbS2240 = caixa(faz, "DBCkbS2240", QStringLiteral("S-2240"), "S2240");
    gf->addWidget(DBCkbS2240);
    direita->addWidget(faz);
    direita->addStretch(1);
    h->addLayout(direita);
}

// Builds a page with a grid and its buttons around a ListaRisco and adds it as the next tab, so
// the order of the calls is the order of the pages. l.Cds must be set beforehand, since the data
// source is made on it. With bEditar false no edit button is made, and the double click is left
// unconnected.
QWidget* TFrmCadCli_MRRiscos::fPaginaLista(const char* sNome, const QString& sTitulo, ListaRisco& l, bool bEditar,
                                           QWidget* Topo)
{
    auto* pagina = MakeNamed<QWidget>(Pgc, sNome);
    auto* v = new QVBoxLayout(pagina);
    if (Topo) {
        // Topo was made under the dialog and now belongs to the page, so it is shown, hidden and
        // destroyed with it.
        Topo->setParent(pagina);
        v->addWidget(Topo);
    }
    l.Ds = new DataSource(l.Cds, this);
    // sNome + 3 skips the "Tbs" prefix: "TbsFontes" gives DBGridFontes here and BtnInFontes and
    // BtnExFontes below. A name shorter than three characters would read past its end.
    l.Grid = MakeNamed<DBGrid>(pagina, (QByteArray("DBGrid") + (sNome + 3)).constData());
    l.Grid->setDataSource(l.Ds);
    l.Grid->SetReadOnly(true);
    l.Grid->SetMultiSelect(true);
    pCtrlASelecionaTodos(l.Grid);
    v->addWidget(l.Grid, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    const QByteArray sufixo(sNome + 3);
    if (bEditar) {
        l.BtnEd = MakeButton(pagina, ("BtnEd" + sufixo).constData(), QStringLiteral("&Editar"));
        h->addWidget(l.BtnEd);
    }
    l.BtnIn = MakeButton(pagina, ("BtnIn" + sufixo).constData(), QStringLiteral("&Incluir"));
    l.BtnEx = MakeButton(pagina, ("BtnEx" + sufixo).constData(), QStringLiteral("&Excluir"));
    h->addWidget(l.BtnIn);
    h->addWidget(l.BtnEx);
    v->addLayout(h);
    Pgc->addTab(pagina, sTitulo);
    if (l.BtnEd) {
        QPushButton* ed = l.BtnEd;
        DBGrid* grid = l.Grid;
        // A double click stands for the edit button, so it goes through the same handler and the
        // same enabling. It does nothing while the list is closed or empty.
        connect(grid, &QAbstractItemView::doubleClicked, this, [grid, ed] {
            if (grid->dataSet() && grid->dataSet()->Active() && !grid->dataSet()->IsEmpty() && ed->isEnabled())
                ed->click();
        });
    }
    return pagina;
}

// Builds one of the two views of the control measures. Both grids share DsCli_MRMedControle, so
// they show the same dataset and differ by the filter pEntraPagina sets on entering a page. The
// grid and the buttons are handed back through the reference parameters, into the members the
// caller names.
QWidget* TFrmCadCli_MRRiscos::fPaginaMedidas(bool bSaude, DBGrid*& Grid, QPushButton*& Ed, QPushButton*& In,
                                             QPushButton*& Ex)
{
    auto* pagina = MakeNamed<QWidget>(Pgc, bSaude ? "TbsAcoesSaude" : "TbsMedSeguranca");
    auto* v = new QVBoxLayout(pagina);
    const QByteArray sufixo = bSaude ? "AcoesSaude" : "MedSeguranca";
    Grid = MakeNamed<DBGrid>(pagina, ("DBGrid" + sufixo).constData());
    Grid->setDataSource(DsCli_MRMedControle);
    Grid->SetReadOnly(true);
    Grid->SetMultiSelect(true);
    pCtrlASelecionaTodos(Grid);
    v->addWidget(Grid, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    Ed = MakeButton(pagina, ("BtnEd" + sufixo).constData(), QStringLiteral("&Editar"));
    In = MakeButton(pagina, ("BtnIn" + sufixo).constData(), QStringLiteral("&Incluir"));
    Ex = MakeButton(pagina, ("BtnEx" + sufixo).constData(), QStringLiteral("&Excluir"));
    for (QPushButton* b : {Ed, In, Ex})
        h->addWidget(b);
    v->addLayout(h);
    connect(In, &QPushButton::clicked, this, [this, bSaude] { Guard([this, bSaude] { pIncluirMedidas(bSaude); }); });
    connect(Ed, &QPushButton::clicked, this, [this, bSaude] { Guard([this, bSaude] { pEditarMedida(bSaude); }); });
    connect(Ex, &QPushButton::clicked, this, [this, bSaude] { Guard([this, bSaude] { pExcluirMedidas(bSaude); }); });
    // A copy of the pointer for the lambda. QPushButton::click() does nothing on a disabled
    // button, so the handler need only check for rows.
    QPushButton* ed = Ed;
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this, ed] {
        if (CdsCli_MRMedControle->Active() && !CdsCli_MRMedControle->IsEmpty())
            ed->click();
    });
    Pgc->addTab(pagina, bSaude ? QStringLiteral("Ações de Saúde") : QStringLiteral("Medidas de Controle - Segurança"));
    return pagina;
}

// Builds a page with one memo. The memo is bound to DsAd, the extra row, and not to the risk row,
// so its text is saved through CdsAd in pSalva. A null Pesquisar gives a page without the search
// link, as for the medical guidance.
QWidget* TFrmCadCli_MRRiscos::fPaginaTexto(const char* sNome, const QString& sTitulo, DBMemo*& Memo, const char* sCampo,
                                           QLabel** Pesquisar)
{
    auto* pagina = MakeNamed<QWidget>(Pgc, sNome);
    auto* v = new QVBoxLayout(pagina);
    if (Pesquisar) {
        auto* h = new QHBoxLayout;
        h->addStretch(1);
        *Pesquisar = fLinkMapa(pagina, (QByteArray("LbPesq") + sCampo).constData(), QStringLiteral("Pesquisar"));
        h->addWidget(*Pesquisar);
        v->addLayout(h);
    }
    Memo = MakeNamed<DBMemo>(pagina, (QByteArray("DBMemo") + sCampo).constData());
    Memo->setDataSource(DsAd);
    Memo->setDataField(QString::fromLatin1(sCampo));
    v->addWidget(Memo, 1);
    Pgc->addTab(pagina, sTitulo);
    return pagina;
}

// Creates the lists' datasets, then the pages in the order they appear, then the handlers. The
// datasets come first because fPaginaLista binds each grid to its own.
void TFrmCadCli_MRRiscos::pMontaPaginas()
{
    // The lists: datasets of the risk's own tables (new rows take the risk's
    // keys); the item lists refuse a change of a risk that may not change.
    Pontos.Cds = fConjuntoLinha("Cli_MRPontosAvaliacao");
    for (const ListaCatalogoRisco& c : fListasCatalogoRisco())
        Catalogo(c.sTabela).Cds = fConjuntoLinha(c.sTabela);
    // The measures are left out on purpose of the hook below: they follow a rule of their own,
    // checked by pExigeMedidaEditavel.
    QList<ClientDataSet*> itens{Pontos.Cds};
    for (const ListaRisco& l : Catalogos)
        itens << l.Cds;
    // One check for insert, edit and delete, so a change reaching the dataset by another route
    // than the buttons, such as the PPE check list opened by pEditarEPI, is tested as well.
    for (ClientDataSet* ds : itens)
        ds->BeforeInsert = ds->BeforeEdit = ds->BeforeDelete = [this](ClientDataSet& d) { pGuardaLista(d); };

    TbsPontos = fPaginaLista("TbsPontos", QStringLiteral("Pontos de Avaliação"), Pontos, true);
    connect(Pontos.BtnIn, &QPushButton::clicked, this, [this] { Guard([this] { pIncluirPonto(); }); });
    connect(Pontos.BtnEd, &QPushButton::clicked, this, [this] { Guard([this] { pEditarPonto(); }); });
    connect(Pontos.BtnEx, &QPushButton::clicked, this, [this] { Guard([this] { pExcluirPonto(); }); });

    // The names are matched by position with the first four entries of fListasCatalogoRisco(). If
    // that list is reordered, a page would show another table's rows under the wrong name. PPE and
    // collective protection are fetched by table name instead.
    QWidget** paginas[] = {&TbsFontes, &TbsPropagacao, &TbsContato, &TbsDanos};
    const char* nomes[] = {"TbsFontes", "TbsPropagacao", "TbsContato", "TbsDanos"};
    for (int i = 0; i < 4; ++i) {
        const ListaCatalogoRisco& c = fListasCatalogoRisco().at(i);
        *paginas[i] = fPaginaLista(nomes[i], QString::fromUtf8(c.sTitulo), Catalogo(c.sTabela), false);
    }
    TbsMedSeguranca = fPaginaMedidas(false, DBGridMedSeguranca, BtnEdMedSeguranca, BtnInMedSeguranca, BtnExMedSeguranca);

    // PPE: its utilisation above the list.
    auto* topoEPI = new QWidget(this);
    auto* he = new QHBoxLayout(topoEPI);
    he->setContentsMargins(0, 0, 0, 0);
    he->addWidget(MakeLabel(topoEPI, "LbutilizEPI", QStringLiteral("Utilização de EPI")));
    Combo("utilizEPI")->setParent(topoEPI);
    he->addWidget(Combo("utilizEPI"));
    he->addStretch(1);
    TbsEPI = fPaginaLista("TbsEPI", QStringLiteral("EPI"), Catalogo("Cli_MREPI"), true, topoEPI);
    // Collective protection: its utilisation and whether it is effective.
    auto* topoEPC = new QWidget(this);
    auto* hc = new QHBoxLayout(topoEPC);
    hc->setContentsMargins(0, 0, 0, 0);
    hc->addWidget(MakeLabel(topoEPC, "LbutilizEPC", QStringLiteral("Utilização de EPC")));
    Combo("utilizEPC")->setParent(topoEPC);
    hc->addWidget(Combo("utilizEPC"));
    RgpeficEpc = fRadioEficEpc(topoEPC, DsLinha);
    hc->addWidget(RgpeficEpc);
    hc->addStretch(1);
    TbsEPC = fPaginaLista("TbsEPC", QStringLiteral("EPC"), Catalogo("Cli_MREPC"), false, topoEPC);
    // Runs after the PPE and EPC pages are made, because the buttons of a list do not exist until
    // fPaginaLista has built its page.
    for (const ListaCatalogoRisco& c : fListasCatalogoRisco()) {
        ListaRisco& l = Catalogo(c.sTabela);
        // The lambdas keep this pointer rather than the loop's reference, and use it to find the
        // list again when clicked.
        const char* tabela = c.sTabela;
        connect(l.BtnIn, &QPushButton::clicked, this, [this, tabela] { Guard([this, tabela] { pIncluirCatalogo(tabela); }); });
        connect(l.BtnEx, &QPushButton::clicked, this, [this, tabela] { Guard([this, tabela] { pExcluirCatalogo(tabela); }); });
    }
    connect(Catalogo("Cli_MREPI").BtnEd, &QPushButton::clicked, this, [this] { Guard([this] { pEditarEPI(); }); });

    TbsParecerPPRA = fPaginaTexto("TbsParecerPPRA", QStringLiteral("Parecer Técnico do PPRA"), DBMemoConc_PPRA, "Conc_PPRA",
                                  &LbPesqConc_PPRA);
    TbsConcLTCAT = fPaginaTexto("TbsConcLTCAT", QStringLiteral("Conclusão LTCAT"), DBMemoConc_LTCAT, "Conc_LTCAT",
                                &LbPesqConc_LTCAT);
    TbsAcoesSaude = fPaginaMedidas(true, DBGridAcoesSaude, BtnEdAcoesSaude, BtnInAcoesSaude, BtnExAcoesSaude);
    TbsOrientacoes = fPaginaTexto("TbsOrientacoes", QStringLiteral("Orientações Médicas"), DBMemoRec_PCMSO, "Rec_PCMSO",
                                  nullptr);
    connect(LbPesqConc_PPRA, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqConclusaoClick(false); }); });
    connect(LbPesqConc_LTCAT, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqConclusaoClick(true); }); });
}

// --- What the dialog says of itself ------------------------------------------------------------

QString TFrmCadCli_MRRiscos::fArquivoFoto(int) const
{
    return QString(); // a risk has no photos
}

DestinoMedida TFrmCadCli_MRRiscos::fDestinoMedida() const
{
    return fDestinoDaLinha(kNivelRisco);
}

QString TFrmCadCli_MRRiscos::fTextoMestre() const
{
    return QStringLiteral("Risco");
}

// The master is identified by the agent's key, not by the risk group's, in line with fChavesRisco,
// where the agent is part of the key and the group is not.
QString TFrmCadCli_MRRiscos::fIDMestre() const
{
    return QString::number(fInteiroCampo(Linha(), "ID_Agente"));
}

QString TFrmCadCli_MRRiscos::fDscMestre() const
{
    return fValorCampo(Linha(), "Dsc_Risco").toString() + QStringLiteral(" » ")
        + fValorCampo(Linha(), "Dsc_Agente").toString();
}

// Answers for the page being looked at: on the health page the health rule applies, on any other
// page the safety rule.
bool TFrmCadCli_MRRiscos::fMedidaEditavel() const
{
    return fMedidaEditavelVista(Pgc->currentWidget() == TbsAcoesSaude);
}

// The key that ties the child rows to this risk. FormShow opens the extra row with it, and
// pAbreLista and pEntraPagina open the lists and the measures, so they all stay on the same map,
// environment, position, agent and survey.
QList<QPair<QString, QVariant>> TFrmCadCli_MRRiscos::fChavesRisco() const
{
    const ClientDataSet* l = Linha();
    return {{QStringLiteral("ID_MapRisco"), fMapa()},
            {QStringLiteral("ID_Lotacao"), fInteiroCampo(l, "ID_Lotacao")},
            {QStringLiteral("ID_Cargo"), fInteiroCampo(l, "ID_Cargo")},
            {QStringLiteral("ID_Agente"), fInteiroCampo(l, "ID_Agente")},
            {QStringLiteral("ID_Levantamento"), fInteiroCampo(l, "ID_Levantamento")}};
}

// --- Showing -----------------------------------------------------------------------------------

void TFrmCadCli_MRRiscos::FormShow()
{
    CursorEspera espera;
    const int modo = m_editor->Modo();
    ClientDataSet* l = Linha();
    const ClientDataSet* amb = m_editor->CdsCli_MRLotacoes;
    const ClientDataSet* cargo = m_editor->CdsCli_MRCargos;
    // A group's risks hang on the environment (position 0): its group code
    // names it.
    const QString posto = fInteiroCampo(l, "ID_Cargo") == 0 ? fValorCampo(amb, "codGHE").toString()
                                                           : fValorCampo(cargo, "Dsc_Cargo").toString();
    // The title needs the post worked out above: the group code when ID_Cargo is 0, otherwise the
    // position's description.
    SetCaption(fTituloEditor(modo, fValorCampo(amb, "Dsc_Amb").toString() + QStringLiteral(" » ") + posto));
    pAbreAd(fChavesRisco());

    // Items are set from the stored values through fItemCombo, because a combo's index need not
    // equal the value in the column. Nothing is written back: setCurrentIndex does not emit
    // activated.
    for (const ComboRisco& c : fCombosRisco())
        Combo(c.sCampo)->setCurrentIndex(fItemCombo(c, fValorCampo(l, c.sCampo)));
    // Kept within -1 to 2: a status of 5 would show item 2, and a status of -1 leaves the combo
    // without a choice.
    CmbStatus->setCurrentIndex(qBound(-1, fInteiroCampo(l, "Status", -1), 2));

    // Fills the survey combo and must come before pAplicaHabilitacao, which reads its current
    // index to decide whether "Desativar" is visible.
    m_editor->pMRcmbLevantamento(fInteiroCampo(l, "ID_Adendo"), fInteiroCampo(l, "ID_AdendoSeq"),
                                 fInteiroCampo(cargo, "ID_AdendoSeq"), CmbLevantamento);
    // Kept in a member because the same answer is needed later, when pAplicaHabilitacao and
    // CmbLevantamentoChange decide on the "Desativar" box.
    m_cmbLevantamento = fCmbLevantamentoRisco(modo, m_editor->Editavel(), m_editor->Levantamento(),
                                              fInteiroCampo(cargo, "ID_AdendoSeq"), fInteiroCampo(cargo, "Opc_Adendo"),
                                              fInteiroCampo(l, "Status"));
    CmbLevantamento->setEnabled(m_cmbLevantamento);

    // The group's colour on the shape and on the texts of the header.
    const QVariant cor = fValorCampo(l, "CorRisco");
    // Empty when the row has no colour. The shape is then white and the header texts are left as
    // they are, instead of being painted in a colour that was never given.
    std::optional<TColor> c;
    if (!cor.isNull())
        c = fTextoParaCor(cor.toString());
    QPalette p = ShpCorRisco->palette();
    p.setColor(QPalette::Window, c ? TColorToQColor(*c) : QColor(Qt::white));
    ShpCorRisco->setPalette(p);
    if (c) {
        for (DBEdit* e : {DBEdID_Risco, DBEdDsc_Risco, DBEdID_Agente, DBEdDsc_Agente, DBEdLimite_ToleranciaAge,
                          DBEdNivel_AcaoAge}) {
            QPalette pe = e->palette();
            pe.setColor(QPalette::Text, TColorToQColor(*c));
            e->setPalette(pe);
        }
    }

    // The required fields' labels, as the message names them.
    const QStringList campos = fCamposMedicao();
    // The field labels belong to the editor's dataset, so the old ones are kept in the order of
    // fCamposMedicao() and FormClose puts them back by the same index. kRotulosMedicao must follow
    // that order too and have an entry for each field.
    for (int i = 0; i < campos.size(); ++i) {
        Field* f = l->FieldByName(campos[i]);
        m_rotulosObrigatorios << f->DisplayLabel();
        f->SetDisplayLabel(QString::fromUtf8(kRotulosMedicao[i]));
    }
    for (int i = 0; i < 3; ++i)
        pCarregaLookup(i, false);
    // The daily exposure as hh:mm, edited as hhmm, while the dialog shows.
    Field* exposicao = l->FieldByName(QStringLiteral("Exposicao_Diaria"));
    // Saved as a pair, display format then edit format, for FormClose to restore, because the
    // field outlives this dialog's use of it. The number holds hours and minutes as digits: 800 is
    // shown as 08:00 and edited as 0800.
    m_formatosExposicao = {exposicao->DisplayFormat(), exposicao->EditFormat()};
    exposicao->SetDisplayFormat(QStringLiteral("00:00"));
    exposicao->SetEditFormat(QStringLiteral("0000"));
    // Binds the edit to the field it already has, after the formats have changed. Moved above the
    // two calls, it would bind while the old formats still applied.
    DBEdExposicao_Diaria->setDataField(DBEdExposicao_Diaria->dataField());

    // Health actions appear in PCMSO mode only.
    Pgc->setTabVisible(Pgc->indexOf(TbsAcoesSaude), modo == kModoPCMSO);
    pAplicaHabilitacao();
    // The agent's flag is inverted like the others here: 0 means that evaluation points apply. The
    // same value also chooses the opening page, points if they apply and sources if not.
    const bool pontos = fInteiroCampo(l, "Pontos_AvaliacaoAge") == 0;
    Pgc->setTabVisible(Pgc->indexOf(TbsPontos), pontos);
    // Must follow both setTabVisible calls. The tab bar is hidden, so these list rows are what the
    // user sees of a page being available.
    for (int i = 0; i < Pgc->count(); ++i)
        LstPaginas->item(i)->setHidden(!Pgc->isTabVisible(i));
    // setCurrentWidget emits currentChanged only when the page really changes. If the wanted page
    // is already current, pEntraPagina has to be called directly or its list would not be opened.
    if (Pgc->currentWidget() == (pontos ? TbsPontos : TbsFontes))
        pEntraPagina();
    else
        Pgc->setCurrentWidget(pontos ? TbsPontos : TbsFontes);
    BtnOk->setFocus();
}

// Gathers the mode, the survey and the statuses of map and addendum, lets fHabilitacaoRisco
// decide, and spreads the result over the controls. It is run again after each combo change, since
// the percentages, the required marks and the list buttons depend on the values chosen. The
// verdict stays in m_hab for later checks.
void TFrmCadCli_MRRiscos::pAplicaHabilitacao()
{
    const ClientDataSet* l = Linha();
    RiscoEditor r;
    r.iModo = m_editor->Modo();
    r.iEditavel = m_editor->Editavel();
    r.iLevantamento = m_editor->Levantamento();
    r.Status = fInteiroCampo(l, "Status");
    // The third argument is the value used when the row gives none, so a risk without an origin
    // counts as 1 here.
    r.Orig_Registro = fInteiroCampo(l, "Orig_Registro", 1);
    r.ID_Levantamento = fInteiroCampo(l, "ID_Levantamento");
    r.Status_PPRA = fInteiroCampo(m_ctx.CdsMapa, "Status_PPRA");
    r.Status_LTCAT = fInteiroCampo(m_ctx.CdsMapa, "Status_LTCAT");
    r.Status_PCMSO = fInteiroCampo(m_ctx.CdsMapa, "Status_PCMSO");
    r.Status_PPRAAdendo = fInteiroCampo(m_ctx.CdsAdendo, "Status_PPRA");
    r.Status_PCMSOAdendo = fInteiroCampo(m_ctx.CdsAdendo, "Status_PCMSO");
    m_hab = fHabilitacaoRisco(r);
    m_editavel = m_hab.bE;

    const bool e = m_hab.bE;
    for (QWidget* w : std::initializer_list<QWidget*>{DBLkpCmbUni_Medida, DBLkpCmbEquipamentos, DBLkpCmbTec_Utilizadas,
                                                     LbCadUniMedida, LbCadEquipamentos, LbCadTec_Utilizadas})
        w->setEnabled(e);
    for (DBEdit* d : {DBEdNivel_Obtido1, DBEdExposicao_Diaria, DBEdLimite})
        pLeitura(d, !e);
    for (const char* c : {"tpAval", "Exp_Frequencia", "Exp_Intensidade", "Grau_Risco", "utilizEPI", "utilizEPC"})
        Combo(c)->setEnabled(e);
    for (const char* c : {"Insalubre", "Periculoso", "indAposentEsp"})
        Combo(c)->setEnabled(m_hab.bClassificacao);
    DBCkbS2240->setEnabled(m_hab.bClassificacao);
    // The percentage follows the classification shown in the combo, not the column. That works
    // from ComboChange as well, because the combo already holds the new item when activated is
    // emitted.
    Combo("InsalubrePct")->setEnabled(fPctHabilitado(m_hab.bClassificacao, Combo("Insalubre")->currentIndex()));
    Combo("PericulosoPct")->setEnabled(fPctHabilitado(m_hab.bClassificacao, Combo("Periculoso")->currentIndex()));
    DBCkbPPRA->setEnabled(m_hab.bPPRA);
    DBCkbLTCAT->setEnabled(m_hab.bLTCAT);
    DBCkbPPP->setEnabled(m_hab.bPPP);
    DBCkbPCMSO->setEnabled(m_hab.bPCMSO);
    // ASO shares the PCMSO permission; there is no separate flag for it.
    DBCkbASO->setEnabled(m_hab.bPCMSO);
    pLeitura(DBMemoConc_PPRA, !m_hab.bConcPPRA);
    LbPesqConc_PPRA->setEnabled(m_hab.bConcPPRA);
    pLeitura(DBMemoConc_LTCAT, !m_hab.bConcLTCAT);
    LbPesqConc_LTCAT->setEnabled(m_hab.bConcLTCAT);
    pLeitura(DBMemoRec_PCMSO, !m_hab.bPCMSO);
    DBCkbOpc_Adendo->setVisible(fDesativarVisivel(m_cmbLevantamento, CmbLevantamento->currentIndex()));
    pObrigatorios();
    pHabListas();
}

// One answer drives the three red marks: level, unit and technique are required together or not at
// all. It is taken from the current values of the risk row, so ComboChange must write the column
// before this runs.
void TFrmCadCli_MRRiscos::pObrigatorios()
{
    const bool obrigatorio = pExigeMedicao(*Linha());
    for (QLabel* m : {LbObrigNivel, LbObrigUnidade, LbObrigTecnica})
        m->setVisible(obrigatorio);
}

// Sets the list buttons from what is loaded now. A list not opened yet counts as having no rows,
// so its delete button stays off until its page is entered. The methods that change a list call
// this again on their way out.
void TFrmCadCli_MRRiscos::pHabListas()
{
    // Tests for null and for an open dataset before asking whether it is empty, since the lists
    // are opened late.
    const auto linhas = [](const ClientDataSet* d) { return d && d->Active() && !d->IsEmpty(); };
    Pontos.BtnEd->setEnabled(linhas(Pontos.Cds));
    Pontos.BtnEx->setEnabled(linhas(Pontos.Cds));
    for (const ListaCatalogoRisco& c : fListasCatalogoRisco()) {
        ListaRisco& l = Catalogo(c.sTabela);
        if (QLatin1String(c.sTabela) == QLatin1String("Cli_MREPI")) {
            // For PPE the buttons depend on the declared utilisation as well as on the rows, which
            // is why changing utilizEPI has to come back through here.
            const BotoesEP b = fBotoesEPI(fInteiroCampo(Linha(), "utilizEPI"), linhas(l.Cds));
            l.BtnIn->setEnabled(b.bIncluir);
            l.BtnEd->setEnabled(b.bEditar);
            l.BtnEx->setEnabled(b.bExcluir);
        } else if (QLatin1String(c.sTabela) == QLatin1String("Cli_MREPC")) {
            const BotoesEP b = fBotoesEPC(fInteiroCampo(Linha(), "utilizEPC"), linhas(l.Cds));
            l.BtnIn->setEnabled(b.bIncluir);
            l.BtnEx->setEnabled(b.bExcluir);
            // eficEpc is the risk's own column: it changes with the risk.
            RgpeficEpc->setEnabled(b.bEficaz && m_hab.bE);
        } else {
            // In the plain catalogue lists the include button is not touched: pIncluirCatalogo
            // makes its own check when clicked.
            l.BtnEx->setEnabled(linhas(l.Cds));
        }
    }
    const bool medidas = linhas(CdsCli_MRMedControle);
    for (QPushButton* b : {BtnEdMedSeguranca, BtnExMedSeguranca, BtnEdAcoesSaude, BtnExAcoesSaude})
        b->setEnabled(medidas);
}

// Fills one lookup list from the server. With bLista false the query is for the single id the risk
// row holds, so the control can show its description cheaply; with true it is for the whole list
// to choose from. The default branch is lookup 2, the technique.
void TFrmCadCli_MRRiscos::pCarregaLookup(int iLookup, bool bLista)
{
    ClientDataSet* listas[] = {CdsUni_Medida, CdsEquipamentos, CdsTec_Utilizadas};
    const QVariant id = fValorCampo(Linha(), kLookups[iLookup].sCampo);
    QString sql;
    switch (iLookup) {
    case 0:
        sql = bLista ? fSqlListaUnidades() : fSqlUnidade(id);
        break;
    case 1:
        sql = bLista ? fSqlListaEquipamentos() : fSqlEquipamento(id);
        break;
    default:
        sql = bLista ? fSqlListaTecnicas() : fSqlTecnica(id);
    }
    pRetornaDataSetServer(listas[iLookup], sql);
}

// --- The record's changes ---------------------------------------------------------------------

void TFrmCadCli_MRRiscos::ComboChange(const char* sCampo, int iItem)
{
    // Writes the chosen item to its column. The item number is first turned into the stored value
    // by fValorCombo, the counterpart of the fItemCombo used in FormShow.
    ClientDataSet* l = Linha();
    l->Edit();
    l->FieldByName(QString::fromLatin1(sCampo))->SetAsInteger(fValorCombo(fComboRisco(sCampo), iItem));
    // The evaluation kind decides the required fields, a classification its
    // percentage, a utilisation its page's buttons.
    pAplicaHabilitacao();
}

void TFrmCadCli_MRRiscos::CmbLevantamentoChange(int iItem)
{
    // One choice sets two columns together, the addendum sequence and the "Desativar" option, both
    // worked out from the item, the risk's own survey and the one the editor is on. The box is
    // then shown or hidden for the new item.
    ClientDataSet* l = Linha();
    const MudancaLevantamentoRisco m =
        fMudaLevantamentoRisco(iItem, fInteiroCampo(l, "ID_Levantamento"), m_editor->Levantamento());
    l->Edit();
    l->FieldByName(QStringLiteral("ID_AdendoSeq"))->SetAsInteger(m.ID_AdendoSeq);
    l->FieldByName(QStringLiteral("Opc_Adendo"))->SetAsInteger(m.Opc_Adendo);
    DBCkbOpc_Adendo->setVisible(fDesativarVisivel(m_cmbLevantamento, iItem));
}

// Lets the user pick a unit, equipment or technique in the search window and puts its key in the
// risk row. Cancelling leaves the row untouched and out of edit.
void TFrmCadCli_MRRiscos::LbCadClick(int iLookup)
{
    pExigeEditavel();
    const LookupRisco& k = kLookups[iLookup];
    const Modulo* m = fModulo(qint16(k.iModulo));
    ClientDataSet* busca = m ? m->dataSet(*DM1) : nullptr;
    if (!busca)
        return;
    // Declared before the search so that the dataset is closed on every way out from here,
    // including the early return and an exception.
    const auto fim = qScopeGuard([busca] { busca->Close(); });
    if (fPesquisar(qint16(k.iModulo), busca, FiltroPesquisa{QString::fromLatin1(k.sFiltro)}, QStringLiteral("Descrição"),
                   QString::fromUtf8(k.sTitulo), fManutencaoCadGeral(), 1, 1)
        != mrOk)
        return;
    // Read while the search dataset is still open; the guard closes it only when the method ends.
    const QVariant id = busca->FieldByName(QString::fromLatin1(k.sCampo))->Value();
    ClientDataSet* l = Linha();
    l->Edit();
    l->FieldByName(QString::fromLatin1(k.sCampo))->SetValue(id);
    // The list holds the chosen row.
    pCarregaLookup(iLookup, false);
}

// --- Pages -------------------------------------------------------------------------------------

void TFrmCadCli_MRRiscos::pGuardaLista(ClientDataSet&) const
{
    // Relies on the verdict of the last pAplicaHabilitacao, so it follows the risk's state as that
    // call found it.
    if (!m_hab.bE)
        MsgBoxAbort(fMsgSomenteConsulta());
}

// Opens a list for this risk and dresses its grid. An open list is returned as it is, so coming
// back to a page neither reads again nor loses the position; whoever needs fresh rows must close
// it first, as pEditarPonto does. Formats and labels are set after the opening, because they are
// set on the dataset's fields.
void TFrmCadCli_MRRiscos::pAbreLista(ListaRisco& l)
{
    if (l.Cds->Active())
        return;
    pAbreComParametros(l.Cds, fChavesRisco());
    if (l.Cds == Pontos.Cds) {
        const int tipoLimite = fInteiroCampo(Linha(), "Tipo_LimiteAge");
        ClientDataSet* ds = Pontos.Cds;
        // The times as hh:mm, edited as hhmm.
        for (const char* c : {"Exposicao_Diaria", "Limite_Tolerancia"}) {
            Field* f = ds->FieldByName(QString::fromLatin1(c));
            f->SetDisplayFormat(QStringLiteral("00:00"));
            f->SetEditFormat(QStringLiteral("0000"));
        }
        // Labels and required marks go on the fields themselves, so code that checks the dataset
        // sees the same names as the grid and knows that these four must be filled.
        const struct {
            const char* campo;
            const char* rotulo;
            bool obrigatorio;
        } campos[] = {{"Descricao", "Local Avaliado", true},
                      {"Nivel_Obtido", "Intensidade, Concentração ou Dose", true},
                      {"Atenuacao", "Atenuação do EPI", true},
                      {"Exposicao_Diaria", "Exposição Diária", true}};
        for (const auto& c : campos) {
            Field* f = ds->FieldByName(QString::fromLatin1(c.campo));
            f->SetDisplayLabel(QString::fromUtf8(c.rotulo));
            f->SetRequired(c.obrigatorio);
        }
        l.Grid->SetColumns({QStringLiteral("Descricao"), QStringLiteral("Nivel_Obtido"), QStringLiteral("Atenuacao"),
                            QStringLiteral("Corrigido"), QStringLiteral("Exposicao_Diaria"),
                            QStringLiteral("Limite_Tolerancia"), QStringLiteral("Consideracao")},
                           {QStringLiteral("Local Avaliado"), QStringLiteral("Intensidade, Concentração ou Dose"),
                            QStringLiteral("Atenuação"), QStringLiteral("Corrigido"), QStringLiteral("Exposição Diária"),
                            QStringLiteral("Limite Tolerância"), QStringLiteral("Consideração (Monitoramento)")});
        // The texts offered depend on the agent's kind of limit, hence the value read from the
        // risk row above.
        l.Grid->SetColumnPickList(QStringLiteral("Consideracao"), fItensConsideracao(tipoLimite));
        // Every title whole: the numbers as wide as their titles, the place
        // the rest.
        for (int c = 1; c < 7; ++c)
            l.Grid->resizeColumnToContents(c);
        // Column 0 is the place, and the loop above covers columns 1 to 6, the other six of the
        // seven columns.
        l.Grid->setColumnWidth(0, 200);
        return;
    }
    // The entry is found by comparing dataset pointers, since a ListaRisco does not tell its table
    // here. Its catalogue entry then gives the description and key columns to show.
    for (const ListaCatalogoRisco& c : fListasCatalogoRisco()) {
        if (Catalogo(c.sTabela).Cds != l.Cds)
            continue;
        QStringList campos{QString::fromLatin1(c.sDescricao), QString::fromLatin1(c.sChave)};
        QStringList titulos{QStringLiteral("Descrição"), QStringLiteral("ID")};
        if (QLatin1String(c.sTabela) == QLatin1String("Cli_MREPI")) {
            campos << QStringLiteral("Nro_CA") << QStringLiteral("Eficaz");
            titulos << QStringLiteral("Nº do CA") << QStringLiteral("Eficaz");
        } else if (QLatin1String(c.sTabela) == QLatin1String("Cli_MREPC")) {
            campos << QStringLiteral("Eficaz");
            titulos << QStringLiteral("Eficaz");
        }
        l.Grid->SetColumns(campos, titulos);
        // Eficaz: 0 yes, 1 no.
        if (QLatin1String(c.sTabela) == QLatin1String("Cli_MREPI"))
            l.Grid->SetColumnPickList(QStringLiteral("Eficaz"), {QStringLiteral("Sim"), QStringLiteral("Não")});
        if (QLatin1String(c.sTabela) == QLatin1String("Cli_MREPC"))
            l.Grid->SetColumnCheck(QStringLiteral("Eficaz"), 0);
    }
}

void TFrmCadCli_MRRiscos::pEntraPagina()
{
    // Prepares the page that has just become current. Lists and measures are opened on the first
    // visit; text pages match no branch that opens anything, as their row was opened by FormShow.
    // The buttons are refreshed in each case.
    QWidget* p = Pgc->currentWidget();
    if (p == TbsPontos) {
        pAbreLista(Pontos);
    } else if (p == TbsMedSeguranca || p == TbsAcoesSaude) {
        // Opened once, but the filter below is set on each entry, because the two pages share this
        // dataset and the previous visit may have left the other page's filter on.
        if (!CdsCli_MRMedControle->Active())
            pAbreComParametros(CdsCli_MRMedControle, fChavesRisco());
        CdsCli_MRMedControle->SetFilter(fFiltroAcoesMapa(p == TbsAcoesSaude));
        CdsCli_MRMedControle->SetFiltered(true);
        for (DBGrid* g : {DBGridMedSeguranca, DBGridAcoesSaude})
            g->SetColumns({QStringLiteral("Dsc_MedControle"), QStringLiteral("ID_MedControle")},
                          {QStringLiteral("Descrição"), QStringLiteral("ID")});
    } else {
        for (const ListaCatalogoRisco& c : fListasCatalogoRisco()) {
            ListaRisco& l = Catalogo(c.sTabela);
            // A list belongs to the page its grid was created on, so the parent widget is enough
            // to find it.
            if (l.Grid->parentWidget() == p)
                pAbreLista(l);
        }
    }
    pHabListas();
}

// --- Evaluation points -------------------------------------------------------------------------

void TFrmCadCli_MRRiscos::pIncluirPonto()
{
    // Adds a point with its defaults and hands the still unposted row to pEditarPonto. The list is
    // opened here if its page has not done so, since Append needs an open dataset.
    pSalvaAntes();
    pExigeEditavel();
    pAbreLista(Pontos);
    ClientDataSet* ds = Pontos.Cds;
    ds->Append();
    // Hours and minutes as digits: 800 reads 08:00 in the format pAbreLista sets, that is, eight
    // hours.
    ds->FieldByName(QStringLiteral("Exposicao_Diaria"))->SetAsInteger(800);
    ds->FieldByName(QStringLiteral("Consideracao"))->SetAsInteger(0);
    pEditarPonto();
}

// Serves both a new point, left in insert state by pIncluirPonto, and the current row of the list.
void TFrmCadCli_MRRiscos::pEditarPonto()
{
    pSalvaAntes();
    ClientDataSet* ds = Pontos.Cds;
    // An empty dataset is accepted while it is being edited. That lets the first point of a risk
    // through, whose row is appended but not posted yet.
    if (!ds->Active() || (ds->IsEmpty() && !ds->IsEditing()))
        return;
    const auto fim = qScopeGuard([this] { pHabListas(); });
    // The unit's eSocial code, as the unit list holds it.
    const QVariant unidade = fValorCampo(Linha(), "ID_UniMedida");
    // Stays an invalid QVariant when the unit list is closed or does not hold the risk's unit; the
    // dialog then receives no code.
    QVariant unMed;
    if (CdsUni_Medida->Active() && CdsUni_Medida->Locate(QStringLiteral("ID_UniMedida"), unidade))
        unMed = fValorCampo(CdsUni_Medida, "unMed");
    TFrmCadCli_MRPontosAvaliacao dlg(this);
    dlg.DsLinha->SetDataSet(ds);
    dlg.pAbreSobre(fInteiroCampo(Linha(), "Tipo_LimiteAge"), unMed);
    ShowModal(&dlg);
    const QString nova = dlg.DescricaoGravada();
    if (dlg.result() == mrOk && !nova.isEmpty()) {
        // The new point gets its id from the database: read again and found
        // by its place (the first of that place).
        ds->Close();
        pAbreLista(Pontos);
        ds->Locate(QStringLiteral("Descricao"), nova);
    }
}

void TFrmCadCli_MRRiscos::pExcluirPonto()
{
    pSalvaAntes();
    pExigeEditavel();
    // Set before the check for rows, so the buttons are brought up to date even when there is
    // nothing to delete.
    const auto fim = qScopeGuard([this] { pHabListas(); });
    if (!Pontos.Cds->Active() || Pontos.Cds->IsEmpty())
        return;
    pExcluiSelecionados(Pontos.Cds, Pontos.Grid, true);
}

// --- Catalogue lists ---------------------------------------------------------------------------

void TFrmCadCli_MRRiscos::pIncluirCatalogo(const char* sTabela)
{
    // Adds items of a catalogue to the risk: check, open the list, search, copy the chosen rows
    // and apply them at once. The list has to be open before the copy, and its button may have
    // been used before any page opened it.
    pSalvaAntes();
    pExigeEditavel();
    const ListaCatalogoRisco& c = fListaCatalogoRisco(sTabela);
    ListaRisco& l = Catalogo(sTabela);
    pAbreLista(l);
    const Modulo* m = fModulo(qint16(c.iModulo));
    ClientDataSet* busca = m ? m->dataSet(*DM1) : nullptr;
    if (!busca)
        return;
    // Closes the search and refreshes the buttons on success, on cancel and when applying fails.
    const auto fim = qScopeGuard([this, busca] {
        busca->Close();
        pHabListas();
    });
    // PPE and collective protection: only what the client registered and
    // is valid on the server's date.
    const FiltroPesquisa filtro{QString::fromLatin1(c.sFiltro), *c.sFiltro ? fCliente() : 0};
    if (fPesquisar(qint16(c.iModulo), busca, filtro, QString::fromUtf8(c.sCampoPesquisa), QString::fromUtf8(c.sTitulo),
                   fManutencaoCadGeral(), 1, 0)
        != mrOk)
        Abort();
    CursorEspera espera;
    ClientDataSet* lista = l.Cds;
    // The rows to add are taken from DM1->CdsTmp, not from the search dataset, so nothing may
    // refill CdsTmp between the search and this call.
    pIncluiItensCatalogo(*lista, *DM1->CdsTmp, c);
    pAplicaJuntos({lista});
}

void TFrmCadCli_MRRiscos::pExcluirCatalogo(const char* sTabela)
{
    pSalvaAntes();
    pExigeEditavel();
    ListaRisco& l = Catalogo(sTabela);
    const auto fim = qScopeGuard([this] { pHabListas(); });
    if (!l.Cds->Active() || l.Cds->IsEmpty())
        return;
    pExcluiSelecionados(l.Cds, l.Grid, true);
}

void TFrmCadCli_MRRiscos::pEditarEPI()
{
    pSalvaAntes();
    // There is no demand for edit rights here, so the check list can be opened just to look. It
    // works on the list's own dataset, whose hooks still test a change when the risk may not be
    // altered.
    ListaRisco& l = Catalogo("Cli_MREPI");
    if (!l.Cds->Active() || l.Cds->IsEmpty())
        return;
    const auto fim = qScopeGuard([this] { pHabListas(); });
    TFrmCheckListEPI dlg(this);
    SetTag(&dlg, 0);
    dlg.DsCheckListEPI->SetDataSet(l.Cds);
    ShowModal(&dlg);
}

// --- Measures ----------------------------------------------------------------------------------

bool TFrmCadCli_MRRiscos::fMedidaEditavelVista(bool bSaude) const
{
    // The measures have a rule apart from m_hab: mode, edit state, whether the risk was recorded
    // in the survey the editor is on, and which of the two views is asked about.
    return fMedidaRiscoEditavel(m_editor->Modo(), m_editor->Editavel(),
                                fInteiroCampo(Linha(), "ID_Levantamento") == m_editor->Levantamento(), bSaude);
}

void TFrmCadCli_MRRiscos::pExigeMedidaEditavel(bool bSaude) const
{
    if (!fMedidaEditavelVista(bSaude))
        MsgBoxAbort(fMsgSomenteConsulta());
}

// Adds measures chosen in the search to the shared dataset and applies them at once. The editing
// rule asked about is that of the view whose button was clicked.
void TFrmCadCli_MRRiscos::pIncluirMedidas(bool bSaude)
{
    pSalvaAntes();
    pExigeMedidaEditavel(bSaude);
    ClientDataSet* busca = DM1->CdsMed_Controle;
    ClientDataSet* ds = CdsCli_MRMedControle;
    const QString caption = bSaude ? QStringLiteral("Ações de Saúde") : QStringLiteral("Medidas de Controle - Segurança");
    // The filter is switched off further down, and must be back on however the method ends;
    // otherwise the page would show the measures of both views.
    const auto fim = qScopeGuard([this, busca, ds, bSaude] {
        busca->Close();
        ds->SetFilter(fFiltroAcoesMapa(bSaude));
        ds->SetFiltered(true);
        pHabListas();
    });
    if (fPesquisar(13, busca, FiltroPesquisa{fFiltroMedidasRisco(bSaude)}, QStringLiteral("Descrição"), caption,
                   fManutencaoCadGeral(), 1, 0)
        != mrOk)
        Abort();
    CursorEspera espera;
    // A measure already on the other view is shown on this one too.
    ds->SetFiltered(false);
    // The destination is completed with the view, so that the inclusion knows which of the two
    // pages the measures are meant for.
    DestinoMedida d = fDestinoMedida();
    d.bAbaSaude = bSaude;
    fIncluiMedidas(ds, DM1->CdsTmp, d, true);
    pAplicaJuntos({ds});
}

void TFrmCadCli_MRRiscos::pEditarMedida(bool bSaude)
{
    pSalvaAntes();
    if (!CdsCli_MRMedControle->Active() || CdsCli_MRMedControle->IsEmpty())
        return;
    const auto fim = qScopeGuard([this] { pHabListas(); });
    // A measure that may not be changed can still be opened; the second argument tells the editor
    // which case it is.
    pEditaMedida(bSaude, fMedidaEditavelVista(bSaude));
}

void TFrmCadCli_MRRiscos::pExcluirMedidas(bool bSaude)
{
    pSalvaAntes();
    pExigeMedidaEditavel(bSaude);
    ClientDataSet* ds = CdsCli_MRMedControle;
    DBGrid* grid = bSaude ? DBGridAcoesSaude : DBGridMedSeguranca;
    if (!ds->Active() || ds->IsEmpty())
        return;
    // The rows are settled before the question is asked, so the number in the message is the
    // number that is deleted.
    const QList<Bookmark> linhas = fLinhasExcluidas(ds, grid);
    if (!Confirma(fPerguntaExcluirAcoes(false, int(linhas.size()), fValorCampo(ds, "Dsc_MedControle").toString())))
        Abort();
    // Set only after the confirmation, so answering no keeps the selection and the filter as they
    // were. From here on the page is restored even if deleting or applying fails.
    const auto fim = qScopeGuard([this, ds, grid, bSaude] {
        grid->ClearSelection();
        ds->SetFilter(fFiltroAcoesMapa(bSaude));
        ds->SetFiltered(true);
        pHabListas();
    });
    CursorEspera espera;
    pExcluiMedidasRisco(*ds, linhas);
    pAplicaJuntos({ds});
}

// --- Texts -------------------------------------------------------------------------------------

void TFrmCadCli_MRRiscos::LbPesqConclusaoClick(bool bLTCAT)
{
    // Each conclusion has its own permission, so a risk may allow the search for one text and
    // refuse it for the other.
    if (!(bLTCAT ? m_hab.bConcLTCAT : m_hab.bConcPPRA))
        MsgBoxAbort(fMsgSomenteConsulta());
    ClientDataSet* busca = DM1->CdsCon_Laudos;
    const auto fim = qScopeGuard([busca] { busca->Close(); });
    if (fPesquisar(114, busca, {}, QStringLiteral("Descrição"), QStringLiteral("Conclusões de Laudos"),
                   fManutencaoCadGeral(), 1, 1)
        != mrOk)
        return;
    // Copies the text of the chosen conclusion, not its key, replacing what the memo held. It
    // stays pending in the extra row until pSalva, and later changes to the catalogue do not reach
    // it.
    CdsAd->Edit();
    CdsAd->FieldByName(bLTCAT ? QStringLiteral("Conc_LTCAT") : QStringLiteral("Conc_PPRA"))
        ->SetAsString(busca->FieldByName(QStringLiteral("Conclusao"))->AsString());
}

// --- Save and close ----------------------------------------------------------------------------

void TFrmCadCli_MRRiscos::pSalva()
{
    // Saves whatever is pending in the risk row and the extra row. The required fields are checked
    // before Post, so a refused row is still in edit and can be corrected. With nothing changed,
    // the server is not called.
    ClientDataSet* l = Linha();
    if (l->IsEditing()) {
        pValidaCamposObrigatorios(l);
        l->Post();
    }
    QList<ClientDataSet*> conjuntos;
    // Asked after the Post above, so that an edit still open when the save began has been posted
    // before the changes are counted.
    if (l->ChangeCount() > 0)
        conjuntos << l;
    // The extra row can be closed here, in which case only the risk row is considered.
    if (CdsAd->Active()) {
        if (CdsAd->IsEditing())
            CdsAd->Post();
        if (CdsAd->ChangeCount() > 0)
            conjuntos << CdsAd;
    }
    // The risk row and its extra row in one transaction.
    if (!conjuntos.isEmpty())
        pAplicaJuntos(conjuntos);
}

// Undoes what FormShow and the pages set up. The lists must be closed here because pAbreLista
// keeps an open one: left open, the next risk would show this risk's rows.
void TFrmCadCli_MRRiscos::FormClose()
{
    TFrmEstruturaMapa::FormClose();
    QList<ClientDataSet*> listas{Pontos.Cds, CdsUni_Medida, CdsEquipamentos, CdsTec_Utilizadas};
    for (const ListaRisco& l : Catalogos)
        listas << l.Cds;
    for (ClientDataSet* ds : listas) {
        // Drops an unfinished row before the close, so that Close has no pending edit to deal
        // with.
        pDescartaLinha(ds);
        ds->Close();
    }
    // The fields below belong to the editor's dataset and go on being used after this dialog, so
    // their formats, labels and required marks are put back. The row's dataset may be gone by now,
    // hence the test.
    if (ClientDataSet* l = Linha()) {
        // Two formats are there only if FormShow got as far as saving them; otherwise there is
        // nothing to restore.
        if (Field* f = l->FindField(QStringLiteral("Exposicao_Diaria")); f && m_formatosExposicao.size() == 2) {
            f->SetDisplayFormat(m_formatosExposicao[0]);
            f->SetEditFormat(m_formatosExposicao[1]);
        }
        const QStringList campos = fCamposMedicao();
        for (int i = 0; i < campos.size(); ++i) {
            if (Field* f = l->FindField(campos[i])) {
                f->SetRequired(false);
                // FormShow may have stopped before storing every label, so a field without a saved
                // one keeps the label it has.
                if (i < m_rotulosObrigatorios.size())
                    f->SetDisplayLabel(m_rotulosObrigatorios[i]);
            }
        }
    }
}

} // namespace vemo

#include "moc_UCadCli_MRRiscos.cpp"
