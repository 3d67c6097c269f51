/*
 * Edits one exam row of a position: when it is requested, how long it stays valid for a dismissal,
 * how often it repeats by age band, and where it is printed. Most controls are bound to the row
 * through DsLinha; the survey combo, the requirement buttons and the copied age limits are not,
 * and are filled and read by hand. The opener must call pAbreSobre before showing the form,
 * because FormShow and the later rules read that context. From there pCalculaEditavel settles
 * whether the row may be edited and pHabilita turns that and the row's values into enabled
 * controls. The rules themselves are functions that take plain values.
 */
#include "UCadCli_MRExames.h"

#include "UMRExamesRegras.h"
#include "UMRPPRARegras.h"

#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"
#include "core/UUtilitarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace riskmaps;

namespace {

// Taking the focus away as well keeps Tab and mouse clicks from stopping at a field that cannot be
// changed.
void somenteLeitura(QLineEdit* e)
{
    e->setReadOnly(true);
    SetReadOnlyLook(e, true);
    e->setFocusPolicy(Qt::NoFocus);
}

// The survey combo: chosen from its list only.
class ComboLista : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    // Swallows Delete and every key that carries text, so typing a letter does not jump to another
    // survey. Keys without text, such as the arrows, still reach the combo and move through its
    // list.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Delete || !e->text().isEmpty())
            return;
        QComboBox::keyPressEvent(e);
    }
};

} // namespace

TFrmCadCli_MRExames::TFrmCadCli_MRExames(QWidget* parent)
    : TFrmLinhaCadastro("FrmCadCli_MRExames", QStringLiteral("Elaboração do PCMSO - Exames Solicitados"), parent)
{
    QWidget* d = PanelDados;
    QGridLayout* g = GradeDados;
    g->setVerticalSpacing(6);

    // The exam.
    auto* exame = new QHBoxLayout;
    exame->addWidget(MakeLabel(d, "LbExame", QStringLiteral("Exame")));
    EdID_Exame = MakeNamed<QLineEdit>(d, "EdID_Exame");
    somenteLeitura(EdID_Exame);
    EdID_Exame->setMaximumWidth(70);
    exame->addWidget(EdID_Exame);
    DBEdDsc_Exame = MakeNamed<DBEdit>(d, "DBEdDsc_Exame");
    DBEdDsc_Exame->setDataSource(DsLinha);
    DBEdDsc_Exame->setDataField(QStringLiteral("Dsc_Exame"));
    somenteLeitura(DBEdDsc_Exame);
    exame->addWidget(DBEdDsc_Exame, 1);
    g->addLayout(exame, 0, 0, 1, 2);

    // The helpers below create a control and bind it to the row in one step. A control made
    // without them would show nothing of the row and save nothing to it.
    const auto caixa = [this](QWidget* pai, const char* nome, const QString& texto, const char* campo) {
        auto* c = MakeNamed<DBCheckBox>(pai, nome);
        c->setText(texto);
        c->setDataSource(DsLinha);
        c->setDataField(QString::fromLatin1(campo));
        return c;
    };
    const auto combo = [this](QWidget* pai, const char* nome, const char* campo, const QStringList& itens) {
        auto* c = MakeNamed<DBIndexComboBox>(pai, nome);
        c->setDataSource(DsLinha);
        c->setDataField(QString::fromLatin1(campo));
        c->addItems(itens);
        return c;
    };
    const auto numero = [this](QWidget* pai, const char* nome, const char* campo) {
        auto* e = MakeNamed<DBEdit>(pai, nome);
        e->setDataSource(DsLinha);
        e->setDataField(QString::fromLatin1(campo));
        e->setMaximumWidth(60);
        // Enter moves to the next control.
        connect(e, &QLineEdit::returnPressed, e, [e] {
            if (QWidget* w = e->nextInFocusChain())
                w->setFocus(Qt::TabFocusReason);
        });
        return e;
    };

    // The exam kinds.
    auto* tipos = MakeNamed<QGroupBox>(d, "GrbTipos");
    tipos->setTitle(QStringLiteral("Solicitado no"));
    auto* ht = new QGridLayout(tipos);
    DBCkbAdmissional = caixa(tipos, "DBCkbAdmissional", QStringLiteral("Exame Admissional"), "Admissional");
    DBCkbPeriodico = caixa(tipos, "DBCkbPeriodico", QStringLiteral("Exame Periódico"), "Periodico");
    DBCkbRetTrabalho = caixa(tipos, "DBCkbRetTrabalho", QStringLiteral("Retorno ao Trabalho"), "RetTrabalho");
    DBCkbMudFuncao = caixa(tipos, "DBCkbMudFuncao", QStringLiteral("Mudança de Função"), "MudFuncao");
    DBCkbDemissional = caixa(tipos, "DBCkbDemissional", QStringLiteral("Exame Demissional"), "Demissional");
    DBCkbObrig_Dem = caixa(tipos, "DBCkbObrig_Dem", QStringLiteral("Obrigatório"), "Obrig_Dem");
    ht->addWidget(DBCkbAdmissional, 0, 0);
    ht->addWidget(DBCkbPeriodico, 0, 1);
    ht->addWidget(DBCkbRetTrabalho, 0, 2);
    ht->addWidget(DBCkbMudFuncao, 1, 0);
    ht->addWidget(DBCkbDemissional, 1, 1);
    ht->addWidget(DBCkbObrig_Dem, 1, 2);
    g->addWidget(tipos, 1, 0, 1, 2);

    // The dismissal validities (the clinical exam's).
    const QStringList validades{QStringLiteral("Não Aplicável"), QStringLiteral("Grau de Risco"),
                                QStringLiteral("Critério Médico")};
    // The group box is returned for the grid, so the combo and the day field are handed over
    // through the reference parameters. They must reach the members, because pHabilita enables the
    // two separately.
    const auto validade = [&](const char* nome, const QString& titulo, const char* cmb, const char* tipo,
                              DBIndexComboBox*& Cmb, const char* ed, const char* dias, DBEdit*& Ed) {
        auto* b = MakeNamed<QGroupBox>(d, nome);
        b->setTitle(titulo);
        auto* h = new QHBoxLayout(b);
        Cmb = combo(b, cmb, tipo, validades);
        h->addWidget(Cmb, 1);
        Ed = numero(b, ed, dias);
        h->addWidget(Ed);
        h->addWidget(MakeLabel(b, "", QStringLiteral("dias")));
        return b;
    };
    g->addWidget(validade("GrbValAdmDem", QStringLiteral("Validade do Admissional para Demissão"), "CmbTipo_ValAdmDem",
                          "Tipo_ValAdmDem", CmbTipo_ValAdmDem, "DBEdVal_AdmDem", "Val_AdmDem", DBEdVal_AdmDem),
                 2, 0);
    g->addWidget(validade("GrbValPerDem", QStringLiteral("Validade do Periódico para Demissão"), "CmbTipo_ValPerDem",
                          "Tipo_ValPerDem", CmbTipo_ValPerDem, "DBEdVal_PerDem", "Val_PerDem", DBEdVal_PerDem),
                 2, 1);

    // The convocation and the exigency.
    auto* convocacao = new QVBoxLayout;
    convocacao->addWidget(MakeLabel(d, "LbTipo_Convocacao", QStringLiteral("Controle de Convocação por")));
    CmbTipo_Convocacao = combo(d, "CmbTipo_Convocacao", "Tipo_Convocacao",
                               {QStringLiteral("0 Faixa Etária"), QStringLiteral("1 Faixa Etária"),
                                QStringLiteral("2 Faixas Etárias"), QStringLiteral("3 Faixas Etárias")});
    convocacao->addWidget(CmbTipo_Convocacao);
    convocacao->addStretch(1);
    g->addLayout(convocacao, 3, 0);
    GrbExigencia = MakeNamed<QGroupBox>(d, "GrbExigencia");
    GrbExigencia->setTitle(QStringLiteral("Exigência"));
    auto* he = new QHBoxLayout(GrbExigencia);
    RbObrigatorio = MakeNamed<QRadioButton>(GrbExigencia, "RbObrigatorio");
    RbObrigatorio->setText(QStringLiteral("Obrigatório"));
    RbSugerido = MakeNamed<QRadioButton>(GrbExigencia, "RbSugerido");
    RbSugerido->setText(QStringLiteral("Sugerido"));
    he->addWidget(RbObrigatorio);
    he->addWidget(RbSugerido);
    he->addStretch(1);
    g->addWidget(GrbExigencia, 3, 1);

    // The band groups, one shown.
    PnlFaixas = MakeNamed<QStackedWidget>(d, "PnlFaixas");
    // Returns the layout rather than the box; the helpers below reach the box through the layout's
    // parentWidget, which works because the layout is installed on it at construction.
    const auto grupo = [&](const char* nome) {
        auto* b = MakeNamed<QGroupBox>(PnlFaixas, nome);
        b->setTitle(QStringLiteral("Faixas Etárias"));
        PnlFaixas->addWidget(b);
        return new QGridLayout(b);
    };
    const auto rotulo = [](QGridLayout* l, const QString& texto, int linha, int coluna) {
        l->addWidget(MakeLabel(l->parentWidget(), "", texto), linha, coluna);
    };
    // Each band field also goes into EdsFaixas, so pHabilita can switch the fields of all pages,
    // hidden ones included, without naming them.
    const auto faixa = [&](QGridLayout* l, const char* nome, const char* campo, int linha, int coluna) {
        DBEdit* e = numero(l->parentWidget(), nome, campo);
        l->addWidget(e, linha, coluna);
        EdsFaixas << e;
        return e;
    };
    // These fields are not bound to the row. They repeat a limit typed elsewhere on the same page
    // and follow it only when pMostraFaixas runs.
    const auto copia = [&](QGridLayout* l, const char* nome, int linha, int coluna) {
        auto* e = MakeNamed<QLineEdit>(l->parentWidget(), nome);
        somenteLeitura(e);
        e->setMaximumWidth(60);
        l->addWidget(e, linha, coluna);
        return e;
    };
    QGridLayout* g0 = grupo("GrbFaixas0");
    rotulo(g0, QStringLiteral("Exame Realizado uma Única Vez"), 0, 0);
    g0->setRowStretch(1, 1);

    QGridLayout* g1 = grupo("GrbFaixas1");
    rotulo(g1, QStringLiteral("Idade (anos)"), 0, 0);
    // The limit fields are kept in local variables because the end of their editing is connected
    // further down; the repetition fields need no such reaction.
    DBEdit* limIdade1 = faixa(g1, "DBEdLimIdade1", "LimIdade1", 1, 0);
    CmbTipo_LimIdade1 = combo(g1->parentWidget(), "CmbTipo_LimIdade1", "Tipo_LimIdade1", fItensTipoLimIdade());
    g1->addWidget(CmbTipo_LimIdade1, 1, 1);
    rotulo(g1, QStringLiteral("Repetição (meses)"), 0, 2);
    faixa(g1, "DBEdRepIdade1", "RepIdade1", 1, 2);
    g1->setRowStretch(2, 1);
    g1->setColumnStretch(3, 1);

    QGridLayout* g2 = grupo("GrbFaixas2");
    rotulo(g2, QStringLiteral("Idade até"), 0, 0);
    DBEdit* limIdade2 = faixa(g2, "DBEdLimIdade2", "LimIdade2", 1, 0);
    rotulo(g2, QStringLiteral("Repetição (meses)"), 0, 1);
    faixa(g2, "DBEdRepLimInfIdade2", "RepLimInfIdade2", 1, 1);
    rotulo(g2, QStringLiteral("Acima de"), 2, 0);
    EdAcimaIdade2 = copia(g2, "EdAcimaIdade2", 3, 0);
    faixa(g2, "DBEdRepLimSupIdade2", "RepLimSupIdade2", 3, 1);
    g2->setColumnStretch(2, 1);

    // Only the lower and upper limits are entered. With 18 and 45, the page reads under 18, from
    // 18 to 45, and above 45, and the middle line is filled from the other two.
    QGridLayout* g3 = grupo("GrbFaixas3");
    rotulo(g3, QStringLiteral("Menores de"), 0, 0);
    DBEdit* limInf3 = faixa(g3, "DBEdLimInfIdade3", "LimInfIdade3", 1, 0);
    rotulo(g3, QStringLiteral("Repetição (meses)"), 0, 2);
    faixa(g3, "DBEdRepLimInfIdade3", "RepLimInfIdade3", 1, 2);
    rotulo(g3, QStringLiteral("de"), 2, 0);
    EdDeIdade3 = copia(g3, "EdDeIdade3", 3, 0);
    rotulo(g3, QStringLiteral("à"), 2, 1);
    EdAteIdade3 = copia(g3, "EdAteIdade3", 3, 1);
    faixa(g3, "DBEdRepLimInterIdade3", "RepLimInterIdade3", 3, 2);
    rotulo(g3, QStringLiteral("Acima de"), 4, 0);
    DBEdit* limSup3 = faixa(g3, "DBEdLimSupIdade3", "LimSupIdade3", 5, 0);
    faixa(g3, "DBEdRepLimSupIdade3", "RepLimSupIdade3", 5, 2);
    rotulo(g3, QStringLiteral("Repetição após a admissão (meses)"), 0, 3);
    faixa(g3, "DBEdRepAposAdmissao", "RepAposAdmissao", 1, 3);
    g3->setColumnStretch(4, 1);
    g->addWidget(PnlFaixas, 4, 0, 1, 2);

    // The documents.
    auto* exibir = MakeNamed<QGroupBox>(d, "GrbExibir");
    exibir->setTitle(QStringLiteral("Exibir no"));
    auto* hx = new QGridLayout(exibir);
    DBCkbRel_Anual = caixa(exibir, "DBCkbRel_Anual", QStringLiteral("Relatório Anual"), "Rel_Anual");
    DBCkbPPP = caixa(exibir, "DBCkbPPP", QStringLiteral("Perfil Profissiográfico Previdenciário - PPP"), "PPP");
    DBCkbPCMSO = caixa(exibir, "DBCkbPCMSO", QStringLiteral("Quadro de Exames do PCMSO"), "PCMSO");
    DBCkbASO = caixa(exibir, "DBCkbASO", QStringLiteral("Atestado (ASO)"), "ASO");
    hx->addWidget(DBCkbRel_Anual, 0, 0);
    hx->addWidget(DBCkbPPP, 0, 1);
    hx->addWidget(DBCkbPCMSO, 1, 0);
    hx->addWidget(DBCkbASO, 1, 1);
    g->addWidget(exibir, 5, 0, 1, 2);

    // The survey and the deactivation.
    auto* levantamento = new QHBoxLayout;
    levantamento->addWidget(MakeLabel(d, "LbLevantamento", QStringLiteral("Levantamento")));
    CmbLevantamento = new ComboLista(d);
    CmbLevantamento->setObjectName(QStringLiteral("CmbLevantamento"));
    CmbLevantamento->setMinimumWidth(140);
    levantamento->addWidget(CmbLevantamento);
    FrmDesativar = MakeNamed<QFrame>(d, "FrmDesativar");
    FrmDesativar->setFrameShape(QFrame::StyledPanel);
    auto* hd = new QHBoxLayout(FrmDesativar);
    hd->setContentsMargins(6, 2, 6, 2);
    DBCkbDesativar = caixa(FrmDesativar, "DBCkbDesativar", QStringLiteral("Desativar"), "Opc_Adendo");
    // The exam-kind boxes hold 0 when ticked, as pHabilita reads them. This one is reversed, so
    // that ticking it stores 1 in Opc_Adendo.
    DBCkbDesativar->SetReversed(true);
    hd->addWidget(DBCkbDesativar);
    levantamento->addWidget(FrmDesativar);
    levantamento->addStretch(1);
    g->addLayout(levantamento, 6, 0, 1, 2);
    g->setRowStretch(7, 1);

    // The user's choices.
    for (DBCheckBox* c : {DBCkbAdmissional, DBCkbPeriodico, DBCkbDemissional})
        connect(c, &QCheckBox::clicked, this, [this] { Guard([this] { pHabilita(); }); });
    for (DBIndexComboBox* c : {CmbTipo_ValAdmDem, CmbTipo_ValPerDem})
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { Guard([this] { pHabilita(); }); });
    connect(CmbTipo_Convocacao, qOverload<int>(&QComboBox::activated), this,
            [this] { Guard([this] { pMostraFaixas(); }); });
    // The copies are refreshed when editing ends, by Enter or by leaving the field, and not at
    // each keystroke.
    for (DBEdit* e : {limIdade1, limIdade2, limInf3, limSup3})
        connect(e, &QLineEdit::editingFinished, this, [this] { Guard([this] { pMostraFaixas(); }); });
    // The numbers are the stored values of Exigencia: 0 for required and 1 for suggested. FormShow
    // reads them back the same way, with any value other than 0 shown as suggested.
    connect(RbObrigatorio, &QRadioButton::clicked, this, [this] { Guard([this] { ExigenciaClick(0); }); });
    connect(RbSugerido, &QRadioButton::clicked, this, [this] { Guard([this] { ExigenciaClick(1); }); });
    connect(CmbLevantamento, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { Guard([this, i] { CmbLevantamentoChange(i); }); });
    resize(760, 600);
}

// Only stores the context; nothing is drawn or read from the row until FormShow.
void TFrmCadCli_MRExames::pAbreSobre(const ContextoExameCargo& Contexto)
{
    m_ctx = Contexto;
}

int TFrmCadCli_MRExames::fInteiro(const char* sCampo, int iPadrao) const
{
    return fInteiroCampo(Linha(), sCampo, iPadrao);
}

// Fills what is not bound to the row and then applies the rules. The order counts: the survey
// combo must have its items, selection and enabled state before pCalculaEditavel, which reads the
// last two.
void TFrmCadCli_MRExames::FormShow()
{
    CursorEspera espera;
    ClientDataSet* ds = Linha();
    SetCaption(QStringLiteral("Elaboração do PCMSO (%1 » %2)").arg(m_ctx.sAmbiente, m_ctx.sCargo));
    EdID_Exame->setText(QString::number(fInteiro("ID_Exame")));
    // A row that is already being edited when the form opens is taken as a new one and gets the
    // suffix after the caption set above. Any other row shows who recorded it and when.
    if (ds->IsEditing())
        setWindowTitle(windowTitle() + fSufixoNovoRegistro());
    else
        pMostraAuditoria(ds, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    pMostraFaixas();
    const ItensLevantamento l =
        fItensLevantamento(fInteiro("ID_Adendo"), fInteiro("ID_AdendoSeq"), m_ctx.iLevantamento);
    // Filling the combo and selecting an item by code does not emit activated, so opening the form
    // neither runs CmbLevantamentoChange nor puts the row into editing. The same holds for
    // setChecked on the requirement buttons, which are connected to clicked.
    CmbLevantamento->clear();
    CmbLevantamento->addItems(l.Itens);
    CmbLevantamento->setCurrentIndex(l.iSelecionado);
    CmbLevantamento->setEnabled(fLevantamentoHabilitado(m_ctx.iMarcaExames, m_ctx.iCargoAdendoSeq,
                                                        m_ctx.iCargoOpcAdendo, fInteiro("Status"), m_ctx.iLevantamento));
    (fInteiro("Exigencia") != 0 ? RbSugerido : RbObrigatorio)->setChecked(true);
    pCalculaEditavel();
}

// Brings the visible page and the copied limits into line with the row. It only reads, so it can
// be called at any time; an empty limit gives an empty copy.
void TFrmCadCli_MRExames::pMostraFaixas()
{
    ClientDataSet* ds = Linha();
    PnlFaixas->setCurrentIndex(fGrupoFaixas(fValorCampo(ds, "Tipo_Convocacao")));
    EdAcimaIdade2->setText(fValorCampo(ds, "LimIdade2").toString());
    EdDeIdade3->setText(fValorCampo(ds, "LimInfIdade3").toString());
    EdAteIdade3->setText(fValorCampo(ds, "LimSupIdade3").toString());
}

// Writes the chosen survey to the row. The row must be in edit state before the fields are set,
// and this combo has no binding that would do it.
void TFrmCadCli_MRExames::CmbLevantamentoChange(int iItem)
{
    ClientDataSet* ds = Linha();
    if (!ds->IsEditing())
        ds->Edit();
    const EscolhaLevantamento e =
        fEscolhaLevantamento(iItem, fInteiro("ID_Levantamento"), fInteiro("Status"), m_ctx.iLevantamento);
    ds->FieldByName(QStringLiteral("ID_AdendoSeq"))->SetValue(e.ID_AdendoSeq);
    // Opc_Adendo is written only when the choice brings a value for it; otherwise the row keeps
    // what it had.
    if (e.Opc_Adendo)
        ds->FieldByName(QStringLiteral("Opc_Adendo"))->SetValue(*e.Opc_Adendo);
    // The full calculation is needed here, because the new ID_AdendoSeq can change whether the
    // exam is editable and the new item can show or hide the deactivation box.
    pCalculaEditavel();
}

void TFrmCadCli_MRExames::ExigenciaClick(int iExigencia)
{
    ClientDataSet* ds = Linha();
    if (!ds->IsEditing())
        ds->Edit();
    // The list of fields and values is worked out once, before the first write, so it rests on
    // ObrigDem_Exame as it was at the click. Other fields than Exigencia may be set, hence the
    // loop.
    for (const auto& [campo, v] : fEscolhaExigencia(iExigencia, fInteiro("ObrigDem_Exame", 1)))
        ds->FieldByName(campo)->SetValue(v);
    // pHabilita is enough at this point, since m_editavel depends on the status and the survey and
    // not on the requirement.
    pHabilita();
}

// Settles m_editavel from the row and the context, then calls pHabilita, which relies on it. It
// must run again whenever Status, ID_AdendoSeq or the survey combo changes.
void TFrmCadCli_MRExames::pCalculaEditavel()
{
    m_editavel = fExameEditavel(fInteiro("Status"), m_ctx.iStatus_PCMSO, fInteiro("ID_AdendoSeq"), m_ctx.iLevantamento);
    // Automatic editing also stays on when only the survey can be chosen, because the deactivation
    // box may then be enabled although the exam itself is locked. The remaining controls are held
    // back by pHabilita.
    DsLinha->SetAutoEdit(m_editavel || CmbLevantamento->isEnabled());
    const bool desativar = fDesativarVisivel(CmbLevantamento->isEnabled(), CmbLevantamento->currentIndex());
    FrmDesativar->setVisible(desativar);
    // The box is enabled only while its frame is shown, and then only if the exam and its status
    // allow it.
    DBCkbDesativar->setEnabled(desativar && fDesativarHabilitado(fInteiro("ID_Exame"), fInteiro("Status")));
    pHabilita();
}

// Gathers the state from the row, lets fHabilitacaoExame decide, and spreads the answer over the
// controls. It leaves out the survey combo and the deactivation box, whose state is set in
// FormShow and pCalculaEditavel.
void TFrmCadCli_MRExames::pHabilita()
{
    EstadoExame e;
    e.bEditavel = m_editavel;
    e.ID_Exame = fInteiro("ID_Exame");
    // Ticked is stored as 0, so the default passed for a missing value is 1: an empty Admissional
    // reads as 1 and counts as not ticked. A default of 0 would turn empty flags into ticked ones.
    e.bAdmissional = fInteiro("Admissional", 1) == 0;
    e.bPeriodico = fInteiro("Periodico", 1) == 0;
    e.bDemissional = fInteiro("Demissional", 1) == 0;
    e.ObrigDem_Exame = fInteiro("ObrigDem_Exame", 1);
    e.Exigencia = fInteiro("Exigencia");
    e.Tipo_ValAdmDem = fInteiro("Tipo_ValAdmDem");
    e.Tipo_ValPerDem = fInteiro("Tipo_ValPerDem");
    const HabilitacaoExame h = fHabilitacaoExame(e);
    for (QWidget* w : std::initializer_list<QWidget*>{DBCkbAdmissional, DBCkbPeriodico, DBCkbRetTrabalho, DBCkbMudFuncao,
                                                      CmbTipo_Convocacao, RbObrigatorio, RbSugerido, DBCkbRel_Anual,
                                                      DBCkbPPP, DBCkbPCMSO, DBCkbASO, CmbTipo_LimIdade1})
        w->setEnabled(h.bGeral);
    // The fields on hidden pages are switched too, so changing the number of bands does not bring
    // up a page in the wrong state.
    for (DBEdit* ed : EdsFaixas)
        ed->setEnabled(h.bGeral);
    // These controls have flags of their own instead of the general one. The kind of validity and
    // its number of days are separate, so the days can be locked while the kind can still be
    // chosen.
    CmbTipo_ValAdmDem->setEnabled(h.bValAdmDem);
    DBEdVal_AdmDem->setEnabled(h.bDiasAdmDem);
    CmbTipo_ValPerDem->setEnabled(h.bValPerDem);
    DBEdVal_PerDem->setEnabled(h.bDiasPerDem);
    DBCkbDemissional->setEnabled(h.bDemissional);
    DBCkbObrig_Dem->setEnabled(h.bObrigDem);
}

} // namespace vemo

#include "moc_UCadCli_MRExames.cpp"
