/*
 * Builds and runs the dialog that edits one position of a risk map. The constructor lays out the
 * pages, and FormShow then opens the data and derives what may be edited from the mode, the row
 * and the user's rights. Three datasets are involved: the row from Linha(), its additional row
 * CdsAd with the long texts, and the activity list CdsCli_MRCargosAtivPI, which is opened when
 * first needed. Bound controls write to them directly, while the plain combos and links go through
 * the click handlers. pSalva posts whatever is pending and applies the changed sets together.
 */
#include "UCadCli_MRCargos.h"
#include "UFormatoJornada.h"

#include "UCadCli_MRCheckListEPI.h"
#include "UMRLotacoesRegras.h"
#include "UMRPPRARegras.h"
#include "UMapaRiscosRegras.h"

#include "clients/UControleCBO.h"
#include "core/UCadastro.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"
#include "core/UPesquisaServidor.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/Widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace riskmaps;

namespace {


// Locks a control without disabling it, so its text still shows with the read-only look. A widget
// that is neither a QLineEdit nor a DBMemo gets just the look and the focus policy.
void pLeituraCargo(QWidget* w, bool bLeitura)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(bLeitura);
    if (auto* m = qobject_cast<DBMemo*>(w))
        m->setReadOnly(bLeitura);
    SetReadOnlyLook(w, bLeitura);
    // NoFocus takes a locked control out of the Tab order and stops a click from focusing it;
    // unlocking restores both.
    w->setFocusPolicy(bLeitura ? Qt::NoFocus : Qt::StrongFocus);
}

// Makes a memo bound to one field. The callers here all pass DsAd, so these texts live in the
// additional row, not in the position's own row.
DBMemo* fMemoCargo(QWidget* Pai, const char* sNome, DataSource* Ds, const char* sCampo)
{
    auto* m = MakeNamed<DBMemo>(Pai, sNome);
    m->setDataSource(Ds);
    m->setDataField(QString::fromLatin1(sCampo));
    return m;
}

} // namespace

TFrmCadCli_MRCargos::TFrmCadCli_MRCargos(QWidget* parent)
    : TFrmEstruturaMapa("FrmCadCli_MRCargos", "Cli_MRCargosAd", parent)
{
    // A provisional caption: FormShow replaces it once the editor's mode and the environment's
    // description are known.
    SetCaption(fTituloEditor(kModoPPRA, QString()));
    // Must exist before pMontaPaginas, which binds the activities grid to it.
    CdsCli_MRCargosAtivPI = fConjuntoLinha("Cli_MRCargosAtivPI");
    auto* v = new QVBoxLayout(this);
    v->addWidget(Pgc, 1);
    // The tabs appear in the order of these calls: general data, photos, then the pages of
    // pMontaPaginas.
    pMontaGeral();
    fPaginaFotos(QStringLiteral("Fotos do Ambiente"));
    pMontaPaginas();
    v->addWidget(fBotoesRodape());
    // Connected after the pages are built because QTabWidget emits currentChanged when its first
    // tab is added, and pEntraPagina reads Linha(), which is meant for a dialog that is already
    // being shown.
    connect(Pgc, &QTabWidget::currentChanged, this, [this](int) { Guard([this] { pEntraPagina(); }); });
    resize(1220, kMaxFormHeight);
}

// Builds the general page and connects its handlers. No row values are read here; the controls
// that are not bound to a field are filled by FormShow.
void TFrmCadCli_MRCargos::pMontaGeral()
{
    TbsGeral = MakeNamed<QWidget>(Pgc, "TbsGeral");
    auto* g = new QGridLayout(TbsGeral);
    g->setVerticalSpacing(2);
    const auto rotulo = [&](const char* nome, const QString& texto, int linha, int coluna, int colunas = 1) {
        g->addWidget(MakeLabel(TbsGeral, nome, texto), 2 * linha, coluna, 1, colunas);
    };
    const auto edit = [&](const char* nome, const char* campo, DataSource* ds, int linha, int coluna, int colunas = 1) {
        auto* e = MakeNamed<DBEdit>(TbsGeral, nome);
        e->setDataSource(ds);
        e->setDataField(QString::fromLatin1(campo));
        g->addWidget(e, 2 * linha + 1, coluna, 1, colunas);
        return e;
    };
    rotulo("LbID_Cargo", QStringLiteral("ID"), 0, 0);
    rotulo("LbCod_Cargo", QStringLiteral("Código"), 0, 1);
    rotulo("LbDsc_Cargo", QStringLiteral("Cargo"), 0, 2, 4);
    DBEdID_Cargo = edit("DBEdID_Cargo", "ID_Cargo", DsLinha, 0, 0);
    DBEdCod_Cargo = edit("DBEdCod_Cargo", "Cod_Cargo", DsLinha, 0, 1);
    DBEdDsc_Cargo = edit("DBEdDsc_Cargo", "Dsc_Cargo", DsLinha, 0, 2, 4);
    // The position's identification is locked here once and for all; pAplicaEditavel does not
    // touch these three edits.
    for (DBEdit* e : {DBEdID_Cargo, DBEdCod_Cargo, DBEdDsc_Cargo})
        pLeituraCargo(e, true);

    rotulo("LbCod_CBO", QStringLiteral("CBO"), 1, 0);
    MaskEdCod_CBO = MakeNamed<MaskEdit>(TbsGeral, "MaskEdCod_CBO");
    pLigaEnterProximo(MaskEdCod_CBO);
    g->addWidget(MaskEdCod_CBO, 3, 0);
    LbPesqCBO = fLinkMapa(TbsGeral, "LbPesqCBO", QStringLiteral("Pesquisar"));
    g->addWidget(LbPesqCBO, 3, 1);
    LbNom_Ocup = MakeLabel(TbsGeral, "LbNom_Ocup", QString());
    g->addWidget(LbNom_Ocup, 3, 2, 1, 4);
    CBO = nullptr; // wired on show, to the opener's row

    GrbAmbienteLevantamento = new QGroupBox(QStringLiteral("Ambiente e Levantamento"), TbsGeral);
    GrbAmbienteLevantamento->setObjectName(QStringLiteral("GrbAmbienteLevantamento"));
    auto* ga = new QGridLayout(GrbAmbienteLevantamento);
    ga->setVerticalSpacing(2);
    auto* ha = new QHBoxLayout;
    ha->addWidget(MakeLabel(GrbAmbienteLevantamento, "LbAtiv_Lev", QStringLiteral("Descrição das Atividades")));
    ha->addStretch(1);
    LbCopiar = fLinkMapa(GrbAmbienteLevantamento, "LbCopiar", QStringLiteral("Copiar"));
    LbCopiar->setToolTip(QStringLiteral("Copiar o texto original da descrição das atividades do CBO"));
    LbLimpar = fLinkMapa(GrbAmbienteLevantamento, "LbLimpar", QStringLiteral("Limpar"));
    LbLimpar->setToolTip(QStringLiteral("Limpar o texto"));
    ha->setSpacing(12);
    ha->addWidget(LbCopiar);
    ha->addWidget(LbLimpar);
    ga->addLayout(ha, 0, 0, 1, 7);
    DBMemoAtiv_Lev = fMemoCargo(GrbAmbienteLevantamento, "DBMemoAtiv_Lev", DsAd, "Ativ_Lev");
    ga->addWidget(DBMemoAtiv_Lev, 1, 0, 1, 7);
    ga->addWidget(MakeLabel(GrbAmbienteLevantamento, "LbQtde_FuncLev", QStringLiteral("Nº Funcionários")), 2, 0);
    DBEdQtde_FuncLev = MakeNamed<DBEdit>(GrbAmbienteLevantamento, "DBEdQtde_FuncLev");
    DBEdQtde_FuncLev->setDataSource(DsLinha);
    DBEdQtde_FuncLev->setDataField(QStringLiteral("Qtde_FuncLev"));
    ga->addWidget(DBEdQtde_FuncLev, 3, 0);
    DBRgpTipo_Jornada = MakeNamed<DBRadioGroup>(GrbAmbienteLevantamento, "DBRgpTipo_Jornada");
    DBRgpTipo_Jornada->setTitle(QStringLiteral("Jornada de Trabalho"));
    // The second list holds the values stored in Tipo_Jornada. pJornada relies on 1 meaning the
    // rotating schedule.
    DBRgpTipo_Jornada->SetItems({QStringLiteral("Jornada Temporal"), QStringLiteral("Regime de Revezamento")},
                                {QStringLiteral("0"), QStringLiteral("1")});
    DBRgpTipo_Jornada->SetColumns(2);
    DBRgpTipo_Jornada->setDataSource(DsLinha);
    DBRgpTipo_Jornada->setDataField(QStringLiteral("Tipo_Jornada"));
    ga->addWidget(DBRgpTipo_Jornada, 2, 1, 2, 2);
    LbJornada = MakeLabel(GrbAmbienteLevantamento, "LbJornada", QStringLiteral("Jornada Diária"));
    ga->addWidget(LbJornada, 2, 3, 1, 3);
    auto* hj = new QHBoxLayout;
    // The daily hours and the X by Y pair share one place in the layout; pJornada shows one or the
    // other according to Tipo_Jornada.
    DBEdJornada_Diaria = MakeNamed<DBEdit>(GrbAmbienteLevantamento, "DBEdJornada_Diaria");
    DBEdRegRevezaX = MakeNamed<DBEdit>(GrbAmbienteLevantamento, "DBEdRegRevezaX");
    LbX = MakeLabel(GrbAmbienteLevantamento, "LbX", QStringLiteral("X"));
    DBEdRegRevezaY = MakeNamed<DBEdit>(GrbAmbienteLevantamento, "DBEdRegRevezaY");
    for (DBEdit* e : {DBEdJornada_Diaria, DBEdRegRevezaX, DBEdRegRevezaY}) {
        e->setDataSource(DsLinha);
        e->setMaximumWidth(70);
    }
    DBEdJornada_Diaria->setDataField(QStringLiteral("Jornada_Diaria"));
    DBEdRegRevezaX->setDataField(QStringLiteral("RegRevezaX"));
    DBEdRegRevezaY->setDataField(QStringLiteral("RegRevezaY"));
    hj->addWidget(DBEdJornada_Diaria);
    hj->addWidget(DBEdRegRevezaX);
    hj->addWidget(LbX);
    hj->addWidget(DBEdRegRevezaY);
    // This combo is not bound to the dataset. FormShow sets its index from Tipo_Reveza and
    // CmbTipo_RevezaChange stores the index itself, so the order of fItensReveza() is part of the
    // saved data.
    CmbTipo_Reveza = MakeNamed<QComboBox>(GrbAmbienteLevantamento, "CmbTipo_Reveza");
    pIgnoraDigitacao(CmbTipo_Reveza);
    CmbTipo_Reveza->addItems(fItensReveza());
    hj->addWidget(CmbTipo_Reveza);
    LbUnidade = MakeLabel(GrbAmbienteLevantamento, "LbUnidade", QStringLiteral("hh:mm"));
    hj->addWidget(LbUnidade);
    hj->addStretch(1);
    ga->addLayout(hj, 3, 3, 1, 3);
    BtnCheckList = MakeButton(GrbAmbienteLevantamento, "BtnCheckList", QStringLiteral("Check-List do EPI para o PPP"));
    ga->addWidget(BtnCheckList, 3, 6);
    ga->setColumnStretch(5, 1);
    g->addWidget(GrbAmbienteLevantamento, 4, 0, 1, 6);
    g->setRowStretch(4, 1);

    rotulo("LbPosicao", QStringLiteral("Posição na Impressão"), 5, 0);
    DBEdPosicao = edit("DBEdPosicao", "Posicao", DsLinha, 5, 0);
    rotulo("LbGFIP", QStringLiteral("Código GFIP"), 5, 1, 5);
    CmbGFIP = MakeNamed<QComboBox>(TbsGeral, "CmbGFIP");
    pIgnoraDigitacao(CmbGFIP);
    CmbGFIP->addItems(fItensGFIP());
    CmbGFIP->setMinimumContentsLength(40);
    // Sizes the combo by the 40 characters set above instead of by its longest item, so a long
    // GFIP text does not widen the form.
    CmbGFIP->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    g->addWidget(CmbGFIP, 11, 1, 1, 5);

    DBRgpStatus = fRadioStatus(TbsGeral);
    g->addWidget(DBRgpStatus, 12, 0, 2, 3);
    rotulo("LbLevantamento", QStringLiteral("Levantamento"), 6, 3);
    CmbLevantamento = MakeNamed<QComboBox>(TbsGeral, "CmbLevantamento");
    pIgnoraDigitacao(CmbLevantamento);
    g->addWidget(CmbLevantamento, 13, 3);
    // Both boxes write the same field, Opc_Adendo: 1 from this one, 2 from the next, and 0 when
    // either is cleared. A row thus holds one option or none; ticking the second while 1 is stored
    // replaces it with 2.
    DBCkbOpc_Adendo = MakeNamed<DBCheckBox>(TbsGeral, "DBCkbOpc_Adendo");
    DBCkbOpc_Adendo->setText(QStringLiteral("Desativar"));
    DBCkbOpc_Adendo->SetValueChecked(QStringLiteral("1"));
    DBCkbOpc_Adendo->SetValueUnchecked(QStringLiteral("0"));
    DBCkbOpc_AdendoLota = MakeNamed<DBCheckBox>(TbsGeral, "DBCkbOpc_AdendoLota");
    DBCkbOpc_AdendoLota->setText(QStringLiteral("Alterar Atividade"));
    DBCkbOpc_AdendoLota->SetValueChecked(QStringLiteral("2"));
    DBCkbOpc_AdendoLota->SetValueUnchecked(QStringLiteral("0"));
    for (DBCheckBox* c : {DBCkbOpc_Adendo, DBCkbOpc_AdendoLota}) {
        c->setDataSource(DsLinha);
        c->setDataField(QStringLiteral("Opc_Adendo"));
    }
    g->addWidget(DBCkbOpc_Adendo, 13, 4);
    g->addWidget(DBCkbOpc_AdendoLota, 13, 5);

    rotulo("LbcodGHE", QStringLiteral("Código GHE"), 7, 0);
    rotulo("LbUsu_Cad", QStringLiteral("Usuário"), 7, 1);
    rotulo("LbDta_Cad", QStringLiteral("Data / Hora do Cadastro"), 7, 2);
    EdcodGHE = MakeNamed<QLineEdit>(TbsGeral, "EdcodGHE");
    EdUsu_Cad = MakeNamed<QLineEdit>(TbsGeral, "EdUsu_Cad");
    EdDta_Cad = MakeNamed<QLineEdit>(TbsGeral, "EdDta_Cad");
    int c = 0;
    for (QLineEdit* e : {EdcodGHE, EdUsu_Cad, EdDta_Cad}) {
        pLeituraCargo(e, true);
        g->addWidget(e, 15, c++);
    }
    for (int i = 0; i < 6; ++i)
        g->setColumnStretch(i, i == 2 ? 2 : 1);
    Pgc->addTab(TbsGeral, QStringLiteral("Geral"));

    connect(LbCopiar, &QLabel::linkActivated, this, [this] { Guard([this] { LbCopiarClick(); }); });
    connect(LbLimpar, &QLabel::linkActivated, this, [this] { Guard([this] { LbLimparClick(); }); });
    connect(BtnCheckList, &QPushButton::clicked, this, [this] { Guard([this] { BtnCheckListClick(); }); });
    // The combos use activated, which Qt emits for a choice by the user and not for
    // setCurrentIndex. Filling them in FormShow therefore does not put the row in edit mode.
    connect(CmbGFIP, &QComboBox::activated, this, [this](int i) { Guard([this, i] { CmbGFIPChange(i); }); });
    connect(CmbTipo_Reveza, &QComboBox::activated, this, [this](int i) { Guard([this, i] { CmbTipo_RevezaChange(i); }); });
    connect(CmbLevantamento, &QComboBox::activated, this, [this](int i) { Guard([this, i] { CmbLevantamentoChange(i); }); });
    // After the group has written Tipo_Jornada.
    connect(DBRgpTipo_Jornada->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this,
            [this] { Guard([this] { pJornada(); }); });
    // clicked is not emitted by setChecked, so pCaixas runs after the user's click and not when a
    // box is merely refreshed from the row.
    for (DBCheckBox* cb : {DBCkbOpc_Adendo, DBCkbOpc_AdendoLota})
        connect(cb, &QCheckBox::clicked, this, [this] { Guard([this] { pCaixas(); }); });
}

// Builds the remaining pages. The activities grid is bound here but stays empty until
// pAbreAtividades opens its dataset.
void TFrmCadCli_MRCargos::pMontaPaginas()
{
    TbsObservacoes = MakeNamed<QWidget>(Pgc, "TbsObservacoes");
    auto* vo = new QVBoxLayout(TbsObservacoes);
    vo->addWidget(MakeLabel(TbsObservacoes, "LbmetErg",
                            QStringLiteral("Descrição da Metodologia Utilizada para o Levantamento dos Riscos "
                                           "Ergonômicos ")));
    DBMemometErg = fMemoCargo(TbsObservacoes, "DBMemometErg", DsAd, "metErg");
    vo->addWidget(DBMemometErg, 1);
    vo->addWidget(MakeLabel(TbsObservacoes, "LbobsRegAmb", QStringLiteral("Observações")));
    DBMemoobsRegAmb = fMemoCargo(TbsObservacoes, "DBMemoobsRegAmb", DsAd, "obsRegAmb");
    vo->addWidget(DBMemoobsRegAmb, 1);
    Pgc->addTab(TbsObservacoes, QStringLiteral("Observações Relativas a Registros Ambientais "));

    TbsAtividades = MakeNamed<QWidget>(Pgc, "TbsAtividades");
    auto* va = new QVBoxLayout(TbsAtividades);
    DBGridAtivPI = MakeNamed<DBGrid>(TbsAtividades, "DBGridAtivPI");
    DBGridAtivPI->setDataSource(new DataSource(CdsCli_MRCargosAtivPI, this));
    // Rows are not typed in the grid: they come from the search in BtnInAtivPIClick. Multiple
    // selection serves BtnExAtivPIClick, which deletes the selected rows.
    DBGridAtivPI->SetReadOnly(true);
    DBGridAtivPI->SetMultiSelect(true);
    pCtrlASelecionaTodos(DBGridAtivPI);
    va->addWidget(DBGridAtivPI, 1);
    auto* ha = new QHBoxLayout;
    ha->addStretch(1);
    BtnInAtivPI = MakeButton(TbsAtividades, "BtnInAtivPI", QStringLiteral("&Incluir"));
    BtnExAtivPI = MakeButton(TbsAtividades, "BtnExAtivPI", QStringLiteral("&Excluir"));
    ha->addWidget(BtnInAtivPI);
    ha->addWidget(BtnExAtivPI);
    va->addLayout(ha);
    Pgc->addTab(TbsAtividades, QStringLiteral("Atividades Periculosas, Insalubres e/ou Especiais"));
    connect(BtnInAtivPI, &QPushButton::clicked, this, [this] { Guard([this] { BtnInAtivPIClick(); }); });
    connect(BtnExAtivPI, &QPushButton::clicked, this, [this] { Guard([this] { BtnExAtivPIClick(); }); });

    // Called at this point so that the measures tab falls between the activities and the LTCAT
    // conclusion.
    fPaginaMedidas();

    TbsConcLTCAT = MakeNamed<QWidget>(Pgc, "TbsConcLTCAT");
    auto* vc = new QVBoxLayout(TbsConcLTCAT);
    auto* hc = new QHBoxLayout;
    hc->addWidget(MakeLabel(TbsConcLTCAT, "LbConc_LTCAT", QStringLiteral("Conclusão LTCAT")));
    hc->addStretch(1);
    LbPesqConc_LTCAT = fLinkMapa(TbsConcLTCAT, "LbPesqConc_LTCAT", QStringLiteral("Pesquisar"));
    hc->addWidget(LbPesqConc_LTCAT);
    vc->addLayout(hc);
    DBMemoConc_LTCAT = fMemoCargo(TbsConcLTCAT, "DBMemoConc_LTCAT", DsAd, "Conc_LTCAT");
    vc->addWidget(DBMemoConc_LTCAT, 1);
    Pgc->addTab(TbsConcLTCAT, QStringLiteral("Conclusão LTCAT"));
    connect(LbPesqConc_LTCAT, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqConc_LTCATClick(); }); });
}

void TFrmCadCli_MRCargos::RegistraCampos()
{
    // The table-28 activities the search dialog offers.
    RegistraCamposModulo(QStringLiteral("CdsAtivPericInsal"), [](ClientDataSet& ds) {
        // BtnInAtivPIClick reads ID_AtivPericInsal, codAtiv and Descricao_Abrev by name from the
        // chosen rows, so renaming one here means changing it there too.
        pAdicionaCampos(ds, {
                                {"ID_AtivPericInsal", FieldType::SmallInt, 0, "ID"},
                                {"codAtiv", FieldType::String, 6, "Código", true, true},
                                {"Descricao_Abrev", FieldType::String, 200, "Descrição", true, true},
                                {"Status", FieldType::SmallInt, 0, "Status"},
                            });
    });
}

// --- What the dialog says of itself ------------------------------------------------------------

QString TFrmCadCli_MRCargos::fArquivoFoto(int n) const
{
    // n counts from zero and the file name from one. With ID_Lotacao 12, ID_Cargo 7 and n = 0 the
    // result is LT12CG7_01.jpg. The 0 before the number is literal text, not padding.
    return QStringLiteral("LT%1CG%2_0%3.jpg")
        .arg(fInteiroCampo(Linha(), "ID_Lotacao"))
        .arg(fInteiroCampo(Linha(), "ID_Cargo"))
        .arg(n + 1);
}

DestinoMedida TFrmCadCli_MRCargos::fDestinoMedida() const
{
    // Measures entered in this dialog are addressed to the position level of the map.
    return fDestinoDaLinha(kNivelCargo);
}

QString TFrmCadCli_MRCargos::fTextoMestre() const
{
    return QStringLiteral("Função");
}

QString TFrmCadCli_MRCargos::fIDMestre() const
{
    return QString::number(fInteiroCampo(Linha(), "ID_Cargo"));
}

QString TFrmCadCli_MRCargos::fDscMestre() const
{
    return fValorCampo(Linha(), "Dsc_Cargo").toString();
}

bool TFrmCadCli_MRCargos::fMedidaEditavel() const
{
    // Measures follow the row's general permission and do not depend on the "Alterar Atividade"
    // box, unlike the occupation.
    return Editavel();
}

// --- Showing -----------------------------------------------------------------------------------

void TFrmCadCli_MRCargos::FormShow()
{
    CursorEspera espera;
    const int modo = m_editor->Modo();
    ClientDataSet* l = Linha();
    const ClientDataSet* amb = m_editor->CdsCli_MRLotacoes;
    SetCaption(fTituloEditor(modo, fValorCampo(amb, "Dsc_Amb").toString()));
    pAbreAd({{QStringLiteral("ID_MapRisco"), fMapa()},
             {QStringLiteral("ID_Lotacao"), fInteiroCampo(l, "ID_Lotacao")},
             {QStringLiteral("ID_Cargo"), fInteiroCampo(l, "ID_Cargo")}});
    CmbGFIP->setCurrentIndex(fItemGFIP(fInteiroCampo(l, "GFIP", 99)));
    // The survey combo is filled, then enabled or disabled, before pCaixas runs, because pCaixas
    // decides from its enabled state and its index whether the addendum boxes appear.
    m_editor->pMRcmbLevantamento(fInteiroCampo(l, "ID_Adendo"), fInteiroCampo(l, "ID_AdendoSeq"),
                                 fInteiroCampo(amb, "ID_AdendoSeq"), CmbLevantamento);
    CmbLevantamento->setEnabled(fCmbLevantamentoCargo(modo, m_editor->Editavel(), m_editor->Levantamento(),
                                                      fInteiroCampo(amb, "ID_AdendoSeq"),
                                                      fInteiroCampo(amb, "Opc_Adendo"), fInteiroCampo(amb, "Status")));
    const LinhaEditor e = fLinhaEditor();
    // Sets what Editavel() answers. It has to come before pAplicaEditavel, pCaixas and pJornada,
    // which all ask it.
    pEditavel(fEditavelLinha(e));
    // The GFIP code has a permission rule of its own, so it is set here and not in
    // pAplicaEditavel.
    CmbGFIP->setEnabled(fGFIPEditavel(e));
    // Clamps the index to the three items: a stored 5 selects item 2 and a negative value item 0.
    // The field itself is left as it was.
    CmbTipo_Reveza->setCurrentIndex(qBound(0, fInteiroCampo(l, "Tipo_Reveza"), 2));
    pFormatoJornada(l);
    // The edits were bound in the constructor, before pFormatoJornada prepared the row. Assigning
    // each one its own field name again makes it show its value anew.
    for (DBEdit* d : {DBEdJornada_Diaria, DBEdRegRevezaX, DBEdRegRevezaY})
        d->setDataField(d->dataField());
    pAplicaEditavel();
    pCaixas();
    pJornada();
    // Created on the first show and kept for later ones. The callback asks for Linha() at the
    // moment of writing and puts the row in edit mode first, so the occupation control never has
    // to do that itself.
    if (!CBO)
        CBO = new clients::ControleCBO(MaskEdCod_CBO, LbNom_Ocup, LbPesqCBO, l,
                                       [this] {
                                           ClientDataSet* linha = Linha();
                                           linha->Edit();
                                           return linha;
                                       },
                                       this);
    CBO->pMostra();
    EdcodGHE->setText(fValorCampo(amb, "codGHE").toString());
    pMostraAuditoria(l, EdUsu_Cad, EdDta_Cad);
    // The conclusion page belongs to the LTCAT mode; in the other modes its tab is hidden but the
    // page and its binding remain.
    Pgc->setTabVisible(Pgc->indexOf(TbsConcLTCAT), modo == kModoLTCAT);
    // The LTCAT conclusion depends on this right and not on Editavel(), so it can be written while
    // the rest of the dialog is locked.
    const bool ltcat = m_editor->fCA_MapRisco(2);
    pLeituraCargo(DBMemoConc_LTCAT, !ltcat);
    LbPesqConc_LTCAT->setEnabled(ltcat);
    Pgc->setCurrentWidget(TbsGeral);
}

bool TFrmCadCli_MRCargos::fOcupacaoEditavel() const
{
    // The occupation needs an editable row and, while the "Alterar Atividade" box is on screen,
    // that box ticked as well. Both pCaixas and the EPI check-list use this rule.
    return Editavel() && (!DBCkbOpc_AdendoLota->isVisible() || DBCkbOpc_AdendoLota->isChecked());
}

// Brings the controls in line with Editavel(). Text controls become read-only so they stay
// legible; the radio group and the links are disabled.
void TFrmCadCli_MRCargos::pAplicaEditavel()
{
    const bool e = Editavel();
    DBRgpTipo_Jornada->setEnabled(e);
    LbCopiar->setEnabled(e);
    LbLimpar->setEnabled(e);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdQtde_FuncLev, DBEdJornada_Diaria, DBEdRegRevezaX, DBEdRegRevezaY,
                                                     DBEdPosicao, DBMemoAtiv_Lev, DBMemometErg, DBMemoobsRegAmb})
        pLeituraCargo(w, !e);
    // DsAd serves the general memos and the LTCAT conclusion alike, so either permission turns
    // automatic editing on. With Editavel() false and the LTCAT right granted, the read-only state
    // set above is what still protects the other memos.
    DsAd->SetAutoEdit(e || m_editor->fCA_MapRisco(2));
}

void TFrmCadCli_MRCargos::pCaixas()
{
    const int status = fInteiroCampo(Linha(), "Status");
    // The addendum boxes appear when the survey combo is enabled and stands past its first item;
    // index 0, or -1 for no selection, hides them.
    const bool visivel = CmbLevantamento->isEnabled() && CmbLevantamento->currentIndex() >= 1;
    DBCkbOpc_Adendo->setText(status == 2 ? QStringLiteral("Reativar") : QStringLiteral("Desativar"));
    for (DBCheckBox* c : {DBCkbOpc_Adendo, DBCkbOpc_AdendoLota}) {
        c->setEnabled(status != 2);
        c->setVisible(visivel);
    }
    // Read after the loop because fOcupacaoEditavel looks at whether the "Alterar Atividade" box
    // is visible.
    const bool ocupacao = fOcupacaoEditavel();
    MaskEdCod_CBO->setEnabled(ocupacao);
    LbPesqCBO->setEnabled(ocupacao);
}

// Refreshes the working-hours controls from the row. It must run after a change of Tipo_Jornada,
// Tipo_Reveza or the permission, since it depends on all three.
void TFrmCadCli_MRCargos::pJornada()
{
    const ClientDataSet* l = Linha();
    const int tipo = fInteiroCampo(l, "Tipo_Jornada");
    // Any value other than 1 is shown as daily hours.
    const bool revezamento = tipo == 1;
    DBEdJornada_Diaria->setVisible(!revezamento);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdRegRevezaX, LbX, DBEdRegRevezaY})
        w->setVisible(revezamento);
    CmbTipo_Reveza->setEnabled(revezamento && Editavel());
    LbJornada->setText(revezamento ? QStringLiteral("Escala de Trabalho") : QStringLiteral("Jornada Diária"));
    LbUnidade->setText(fUnidadeJornada(tipo, fInteiroCampo(l, "Tipo_Reveza")));
}

void TFrmCadCli_MRCargos::CmbGFIPChange(int iItem)
{
    ClientDataSet* l = Linha();
    // The combo is not bound to the field, so the row has to be put in edit mode by hand before
    // the value is set.
    l->Edit();
    l->FieldByName(QStringLiteral("GFIP"))->SetAsInteger(fGFIPDoItem(iItem));
}

void TFrmCadCli_MRCargos::CmbTipo_RevezaChange(int iItem)
{
    ClientDataSet* l = Linha();
    l->Edit();
    l->FieldByName(QStringLiteral("Tipo_Reveza"))->SetAsInteger(iItem);
    // Rebinding comes after Tipo_Reveza is written, so X and Y are shown again under the new type.
    // pJornada then updates the unit label.
    for (DBEdit* e : {DBEdRegRevezaX, DBEdRegRevezaY})
        e->setDataField(e->dataField());
    pJornada();
}

void TFrmCadCli_MRCargos::CmbLevantamentoChange(int iItem)
{
    // Comes first because the three refreshes below read the row and the permission as they stand
    // after the survey has changed.
    pMudaLevantamento(iItem);
    pAplicaEditavel();
    pCaixas();
    pJornada();
}

// --- Occupation --------------------------------------------------------------------------------

void TFrmCadCli_MRCargos::LbCopiarClick()
{
    pExigeEditavel();
    // Takes the code as it is on screen, so a CBO typed but not yet saved can be copied.
    const QString codigo = MaskEdCod_CBO->Text().trimmed();
    if (codigo.isEmpty())
        MsgBoxAbort(QStringLiteral("Preencha o código do CBO que deseja copiar."));
    // The code travels bound; the server reads its family.
    const DataPacket familia = TDMCBOClient(DM1->SQLConn).fFamilia_CBO(codigo).decode();
    const int c = familia.fieldIndex(QStringLiteral("Descr_Familia"));
    // When the server returns no family or no such column, the current text is left untouched.
    if (familia.rows.empty() || c < 0)
        return;
    // Replaces the whole activities text with the first family returned; nothing is appended to
    // what was there.
    CdsAd->Edit();
    CdsAd->FieldByName(QStringLiteral("Ativ_Lev"))->SetAsString(familia.rows.front().value(c).toString());
}

void TFrmCadCli_MRCargos::LbLimparClick()
{
    pExigeEditavel();
    // Only the pending row is emptied here; the change reaches the database when the additional
    // row is applied.
    CdsAd->Edit();
    CdsAd->FieldByName(QStringLiteral("Ativ_Lev"))->SetAsString(QString());
}

void TFrmCadCli_MRCargos::BtnCheckListClick()
{
    pSalvaAntes();
    TFrmCadCli_MRCheckListEPI dlg(this);
    // The check-list works on the position's own row, so its answers become part of that row's
    // pending changes. They are editable under the same rule as the occupation.
    dlg.DsCheckListEPI->SetDataSet(Linha());
    dlg.DsCheckListEPI->SetAutoEdit(fOcupacaoEditavel());
    ShowModal(&dlg);
}

// --- Activities (eSocial table 28) ------------------------------------------------------------

void TFrmCadCli_MRCargos::pAbreAtividades()
{
    // Called on entering the page, before an inclusion and from pSalva. Leaving an open set alone
    // keeps its unsaved changes from being lost.
    if (CdsCli_MRCargosAtivPI->Active())
        return;
    pAbreComParametros(CdsCli_MRCargosAtivPI, m_chaves);
    DBGridAtivPI->SetColumns({QStringLiteral("codAtiv"), QStringLiteral("Dsc_AtivPericInsal")},
                             {QStringLiteral("Código"), QStringLiteral("Descrição")});
}

void TFrmCadCli_MRCargos::pHabAtividades()
{
    BtnInAtivPI->setEnabled(Editavel());
    // Excluding also needs an open list with at least one row, so this is called again after each
    // inclusion or exclusion.
    BtnExAtivPI->setEnabled(Editavel() && CdsCli_MRCargosAtivPI->Active() && !CdsCli_MRCargosAtivPI->IsEmpty());
}

void TFrmCadCli_MRCargos::BtnInAtivPIClick()
{
    pExigeEditavel();
    pSalvaAntes();
    pAbreAtividades();
    ClientDataSet* busca = DM1->CdsAtivPericInsal;
    // The guard closes the search set and refreshes the buttons on every way out, including the
    // Abort() after a cancelled search.
    const auto fim = qScopeGuard([this, busca] {
        busca->Close();
        pHabAtividades();
    });
    if (fPesquisar(141, busca, {}, QStringLiteral("Descrição"),
                   QStringLiteral("Tabela 28 - Atividades Periculosas, Insalubres e/ou Especiais"), 0, 1, 0)
        != mrOk)
        Abort();
    // The rows chosen in the search are read from CdsTmp, not from the set that was searched.
    ClientDataSet* escolhidas = DM1->CdsTmp;
    ClientDataSet* lista = CdsCli_MRCargosAtivPI;
    for (escolhidas->First(); !escolhidas->Eof(); escolhidas->Next()) {
        const QVariant id = escolhidas->FieldByName(QStringLiteral("ID_AtivPericInsal"))->Value();
        // An activity already in the list is skipped. If the list has 3 and the user picks 3 and
        // 5, only 5 is added. A repeated pick is caught too, as each row is posted before the next
        // lookup.
        if (lista->Locate(QStringLiteral("ID_AtivPericInsal"), id))
            continue;
        lista->Append();
        lista->FieldByName(QStringLiteral("ID_AtivPericInsal"))->SetValue(id);
        lista->FieldByName(QStringLiteral("Dsc_AtivPericInsal"))
            ->SetAsString(escolhidas->FieldByName(QStringLiteral("Descricao_Abrev"))->AsString());
        lista->FieldByName(QStringLiteral("codAtiv"))->SetAsString(escolhidas->FieldByName(QStringLiteral("codAtiv"))->AsString());
        lista->Post();
    }
    // The inclusion is applied at once, so closing the dialog with Cancel afterwards does not undo
    // it.
    pAplicaJuntos({lista});
}

void TFrmCadCli_MRCargos::BtnExAtivPIClick()
{
    pExigeEditavel();
    pSalvaAntes();
    const auto fim = qScopeGuard([this] { pHabAtividades(); });
    // Checked after the save and inside the guard, so the buttons are refreshed even when there is
    // nothing to delete.
    if (!CdsCli_MRCargosAtivPI->Active() || CdsCli_MRCargosAtivPI->IsEmpty())
        return;
    pExcluiSelecionados(CdsCli_MRCargosAtivPI, DBGridAtivPI, true);
}

void TFrmCadCli_MRCargos::LbPesqConc_LTCATClick()
{
    // Tests the LTCAT right instead of calling pExigeEditavel, to match the way FormShow unlocks
    // the conclusion memo.
    if (!m_editor->fCA_MapRisco(2))
        MsgBoxAbort(fMsgSomenteConsulta());
    ClientDataSet* busca = DM1->CdsCon_Laudos;
    const auto fim = qScopeGuard([busca] { busca->Close(); });
    if (fPesquisar(114, busca, {}, QStringLiteral("Descrição"), QStringLiteral("Conclusões de Laudos"), 1, 1, 1) != mrOk)
        return;
    CdsAd->Edit();
    // Copies the text of the conclusion, replacing the present one; no link to the source record
    // is kept. It has to be read before the guard closes the search set.
    CdsAd->FieldByName(QStringLiteral("Conc_LTCAT"))->SetAsString(busca->FieldByName(QStringLiteral("Conclusao"))->AsString());
}

// Opens a page's data when the user gets there, which keeps the first show light. The other pages
// need nothing beyond what FormShow loaded.
void TFrmCadCli_MRCargos::pEntraPagina()
{
    QWidget* p = Pgc->currentWidget();
    ClientDataSet* l = Linha();
    if (p == TbsAtividades) {
        pAbreAtividades();
        pHabAtividades();
    } else if (p == TbsMedidas && !m_medidasVistas) {
        // Marks the measures as loaded so that returning to the tab does not open them again.
        m_medidasVistas = true;
        pAbreMedidas({{QStringLiteral("ID_MapRisco"), fMapa()},
                      {QStringLiteral("ID_Lotacao"), fInteiroCampo(l, "ID_Lotacao")},
                      {QStringLiteral("ID_Cargo"), fInteiroCampo(l, "ID_Cargo")},
                      {QStringLiteral("ID_Agente"), 0},
                      {QStringLiteral("ID_Levantamento"), fInteiroCampo(l, "ID_Levantamento")}});
    }
}

// --- Save and close ----------------------------------------------------------------------------

void TFrmCadCli_MRCargos::pSalva()
{
    ClientDataSet* l = Linha();
    // Required fields are checked before Post, while the row can still be corrected. A row that is
    // not being edited skips the check.
    if (l->IsEditing()) {
        pValidaCamposObrigatorios(l);
        l->Post();
    }
    QList<ClientDataSet*> conjuntos;
    // A map reporting to eSocial saves the activity list with the position,
    // whether its page was opened or not.
    if (fValorCampo(m_ctx.CdsMapa, "eSocial").toString() == QLatin1String("0"))
        pAbreAtividades();
    ClientDataSet* ativ = CdsCli_MRCargosAtivPI;
    // A list that was never opened has nothing to save and stays closed.
    if (ativ->Active()) {
        // An edit in progress is posted first, because ChangeCount counts posted changes and would
        // miss it.
        if (ativ->IsEditing())
            ativ->Post();
        if (ativ->ChangeCount() > 0)
            conjuntos << ativ;
    }
    // Unchanged sets are left out. If the user altered just a memo, for instance, CdsAd is the
    // single set applied, and with no changes at all nothing is sent.
    if (l->ChangeCount() > 0)
        conjuntos << l;
    if (CdsAd->Active()) {
        if (CdsAd->IsEditing())
            CdsAd->Post();
        if (CdsAd->ChangeCount() > 0)
            conjuntos << CdsAd;
    }
    // The position row, its extra row and its activities in one transaction.
    if (!conjuntos.isEmpty())
        pAplicaJuntos(conjuntos);
}

bool TFrmCadCli_MRCargos::FormCloseQuery()
{
    if (!TFrmEstruturaMapa::FormCloseQuery())
        return false;
    // After OK there is no question to ask about the activities. The check below concerns the
    // other ways of closing.
    if (result() == mrOk)
        return true;
    ClientDataSet* ativ = CdsCli_MRCargosAtivPI;
    // The activity list is a set of this dialog's own, so its pending changes are checked here in
    // addition to the base form's query.
    if (ativ->Active() && (ativ->IsEditing() || ativ->ChangeCount() > 0))
        return fVerificaAlteracoes(ativ, false);
    return true;
}

void TFrmCadCli_MRCargos::FormClose()
{
    TFrmEstruturaMapa::FormClose();
    // Pending activity changes are dropped before the set is closed.
    pDescartaLinha(CdsCli_MRCargosAtivPI);
    CdsCli_MRCargosAtivPI->Close();
    // Undoes the pFormatoJornada of FormShow. The row belongs to the opener and outlives this
    // dialog, so it must not keep the dialog's formatting.
    pSemFormatoJornada(Linha());
}

} // namespace vemo

#include "moc_UCadCli_MRCargos.cpp"
