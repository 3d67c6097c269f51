/*
 * Edits one exam row of a risk agent in place, on the dataset the agent form attaches to DsExame.
 * The bound controls write to that row, and pMostraConfiguracao turns the chosen number of age
 * ranges into the visible settings page and copies the limits into read-only echoes. The dataset
 * must be attached before the form is shown, because FormShow reads it at once. OK confirms the
 * row and then closes; FormClose asks for whatever is still pending to be discarded.
 */
#include "UCadAge_Exames.h"

#include "core/UCamposModulos.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vemo {

namespace {

// Read-only alone would still let the box take the focus; with NoFocus, Tab and mouse clicks pass
// it by. Used for the agent and exam names and for the echoes.
void somenteLeitura(QLineEdit* e)
{
    e->setReadOnly(true);
    SetReadOnlyLook(e, true);
    e->setFocusPolicy(Qt::NoFocus);
}

} // namespace

// Static, so that the agent form can give its exam list these fields in its own constructor,
// before any exam form exists. The controls below bind to the fields by name, so a field renamed
// here must be renamed in the constructor, in FormShow and in pMostraConfiguracao as well.
void TFrmCadAge_Exames::pCamposExames(ClientDataSet& ds)
{
    pAdicionaCampos(ds, {
                            {"ID_Agente", FieldType::Integer, 0, "Agente"},
                            {"ID_Exame", FieldType::Integer, 0, "ID", true, false, true},
                            {"Dsc_Exame", FieldType::String, 100, "Exames Solicitados", true},
                            {"Admissional", FieldType::SmallInt, 0, "Admissional"},
                            {"Periodico", FieldType::SmallInt, 0, "Periódico"},
                            {"RetTrabalho", FieldType::SmallInt, 0, "Retorno ao Trabalho"},
                            {"MudFuncao", FieldType::SmallInt, 0, "Mudança de Função"},
                            {"Demissional", FieldType::SmallInt, 0, "Demissional"},
                            {"Exigencia", FieldType::SmallInt, 0, "Exigência"},
                            {"Tipo_Convocacao", FieldType::SmallInt, 0, "Controle de Convocação por"},
                            {"LimIdade1", FieldType::SmallInt, 0, "Idade"},
                            {"Tipo_LimIdade1", FieldType::SmallInt, 0, "Tipo"},
                            {"RepIdade1", FieldType::SmallInt, 0, "Repetição"},
                            {"LimIdade2", FieldType::SmallInt, 0, "Idade até"},
                            {"RepLimInfIdade2", FieldType::SmallInt, 0, "Repetição"},
                            {"RepLimSupIdade2", FieldType::SmallInt, 0, "Repetição"},
                            {"LimInfIdade3", FieldType::SmallInt, 0, "Menores de"},
                            {"LimSupIdade3", FieldType::SmallInt, 0, "à"},
                            {"RepLimInfIdade3", FieldType::SmallInt, 0, "Repetição"},
                            {"RepLimInterIdade3", FieldType::SmallInt, 0, "Repetição"},
                            {"RepLimSupIdade3", FieldType::SmallInt, 0, "Repetição"},
                            {"RepAposAdmissao", FieldType::SmallInt, 0, "Repetição após a admissão"},
                            {"LimTempExposicao", FieldType::SmallInt, 0, "Após"},
                            {"RepTempExposicao", FieldType::SmallInt, 0, "Repetição"},
                            {"ObrigDem_Exame", FieldType::SmallInt, 0, "Obrigatório no Demissional"},
                        });
    pCamposAuditoria(ds);
}

// Creates DsExame without a dataset and binds the controls to it, so they all follow the row once
// the caller attaches one. The local lambdas create and place the repeated kinds of control.
TFrmCadAge_Exames::TFrmCadAge_Exames(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadAge_Exames"));
    SetCaption(QStringLiteral("Exames Complementares Solicitados"));
    DsExame = new DataSource(this);
    DsExame->setObjectName(QStringLiteral("DsExame"));

    auto* dados = MakeNamed<QWidget>(this, "PanelDados");
    auto* grade = new QGridLayout(dados);
    grade->setContentsMargins(10, 10, 10, 4);
    grade->addWidget(MakeLabel(dados, "LbAgente", QStringLiteral("Agente")), 0, 0, 1, 2);
    EdAgente = MakeNamed<QLineEdit>(dados, "EdAgente");
    somenteLeitura(EdAgente);
    grade->addWidget(EdAgente, 1, 0, 1, 2);
    grade->addWidget(MakeLabel(dados, "LbExame", QStringLiteral("Exame")), 0, 2, 1, 2);
    DBEdDsc_Exame = MakeNamed<DBEdit>(dados, "DBEdDsc_Exame");
    DBEdDsc_Exame->setDataSource(DsExame);
    DBEdDsc_Exame->setDataField(QStringLiteral("Dsc_Exame"));
    somenteLeitura(DBEdDsc_Exame);
    grade->addWidget(DBEdDsc_Exame, 1, 2, 1, 2);

    auto* solicitado = MakeNamed<QGroupBox>(dados, "GbSolicitado");
    solicitado->setTitle(QStringLiteral("Solicitado para"));
    auto* hs = new QHBoxLayout(solicitado);
    // Adds the box to the row in call order, so the order of the five calls below is the order on
    // screen.
    auto caixa = [&](const char* nome, const QString& texto, const char* campo) {
        auto* c = MakeNamed<DBCheckBox>(solicitado, nome);
        c->setText(texto);
        c->setDataSource(DsExame);
        c->setDataField(QString::fromLatin1(campo));
        hs->addWidget(c);
        return c;
    };
    DBCkbAdmissional = caixa("DBCkbAdmissional", QStringLiteral("Exame Admissional"), "Admissional");
    DBCkbPeriodico = caixa("DBCkbPeriodico", QStringLiteral("Exame Periódico"), "Periodico");
    DBCkbRetTrabalho = caixa("DBCkbRetTrabalho", QStringLiteral("Retorno ao Trabalho"), "RetTrabalho");
    DBCkbMudFuncao = caixa("DBCkbMudFuncao", QStringLiteral("Mudança de Função"), "MudFuncao");
    DBCkbDemissional = caixa("DBCkbDemissional", QStringLiteral("Exame Demissional"), "Demissional");
    grade->addWidget(solicitado, 2, 0, 1, 4);

    // Creates the combo without placing it, since its label goes in first and the grid cell
    // differs from one to the other.
    auto combo = [&](const char* nome, const char* campo, const QStringList& itens) {
        auto* c = MakeNamed<DBIndexComboBox>(dados, nome);
        c->setDataSource(DsExame);
        c->setDataField(QString::fromLatin1(campo));
        c->addItems(itens);
        return c;
    };
    grade->addWidget(MakeLabel(dados, "LbExigencia", QStringLiteral("Exigência")), 3, 0);
    CmbExigencia = combo("CmbExigencia", "Exigencia", {QStringLiteral("Obrigatório"), QStringLiteral("Sugerido")});
    grade->addWidget(CmbExigencia, 4, 0);
    grade->addWidget(MakeLabel(dados, "LbTipo_Convocacao", QStringLiteral("Controle de Convocação por")), 3, 1);
    // The items stand in the order of the numbers 0 to 3, the same numbers pMostraConfiguracao
    // uses to pick the settings page. Reordering them would pair a choice with the wrong page.
    CmbTipo_Convocacao = combo("CmbTipo_Convocacao", "Tipo_Convocacao",
                               {QStringLiteral("0 Faixa Etária"), QStringLiteral("1 Faixa Etária"),
                                QStringLiteral("2 Faixas Etárias"), QStringLiteral("3 Faixas Etárias")});
    grade->addWidget(CmbTipo_Convocacao, 4, 1);

    // The four setting boxes, one at a time.
    PnlConfiguracoes = MakeNamed<QStackedWidget>(dados, "PnlConfiguracoes");
    // A box's page index is the order in which this is called, so the four calls must stay in the
    // order 0, 1, 2, 3 to match Tipo_Convocacao. It returns the layout alone; the helpers below
    // get back to the box through parentWidget().
    auto caixaConfig = [&](const char* nome) {
        auto* g = MakeNamed<QGroupBox>(PnlConfiguracoes, nome);
        g->setTitle(QStringLiteral("Configurações"));
        PnlConfiguracoes->addWidget(g);
        return new QGridLayout(g);
    };
    // Makes a narrow edit bound to a numeric field and returns it, so that the three limits that
    // feed an echo can be kept in members. The other calls ignore the result.
    auto idade = [&](QGridLayout* g, const char* nome, const char* campo, int linha, int coluna) {
        auto* e = MakeNamed<DBEdit>(g->parentWidget(), nome);
        e->setDataSource(DsExame);
        e->setDataField(QString::fromLatin1(campo));
        e->setMaximumWidth(60);
        g->addWidget(e, linha, coluna);
        // Enter moves on to the next widget in the focus chain, so a page of numbers can be typed
        // without reaching for Tab.
        connect(e, &QLineEdit::returnPressed, e, [e] {
            if (QWidget* w = e->nextInFocusChain())
                w->setFocus(Qt::TabFocusReason);
        });
        return e;
    };
    auto rotulo = [](QGridLayout* g, const QString& texto, int linha, int coluna) {
        g->addWidget(MakeLabel(g->parentWidget(), "", texto), linha, coluna);
    };
    // An echo is bound to no field. It shows a limit typed elsewhere on the page and stays as it
    // was until pMostraConfiguracao writes it again.
    auto eco = [&](QGridLayout* g, const char* nome, int linha, int coluna) {
        auto* e = MakeNamed<QLineEdit>(g->parentWidget(), nome);
        somenteLeitura(e);
        e->setMaximumWidth(60);
        g->addWidget(e, linha, coluna);
        return e;
    };
    // With no age range there is nothing to set, so this page holds a sentence and no controls.
    QGridLayout* g0 = caixaConfig("GbConvocacao0");
    rotulo(g0, QStringLiteral("Exame Realizado uma Única Vez"), 0, 0);

    QGridLayout* g1 = caixaConfig("GbConvocacao1");
    rotulo(g1, QStringLiteral("Idade"), 0, 0);
    idade(g1, "DBEdLimIdade1", "LimIdade1", 1, 0);
    CmbTipo_LimIdade1 = MakeNamed<DBIndexComboBox>(g1->parentWidget(), "CmbTipo_LimIdade1");
    CmbTipo_LimIdade1->setDataSource(DsExame);
    CmbTipo_LimIdade1->setDataField(QStringLiteral("Tipo_LimIdade1"));
    CmbTipo_LimIdade1->addItems({QStringLiteral("Até"), QStringLiteral("a Partir")});
    g1->addWidget(CmbTipo_LimIdade1, 1, 1);
    rotulo(g1, QStringLiteral("Repetição (meses)"), 0, 2);
    idade(g1, "DBEdRepIdade1", "RepIdade1", 1, 2);

    // Two ranges share one boundary: the limit typed on row 1 is repeated by the echo on row 3,
    // and each side has its own repetition in months.
    QGridLayout* g2 = caixaConfig("GbConvocacao2");
    rotulo(g2, QStringLiteral("Idade até"), 0, 0);
    DBEdLimIdade2 = idade(g2, "DBEdLimIdade2", "LimIdade2", 1, 0);
    rotulo(g2, QStringLiteral("Repetição (meses)"), 0, 1);
    idade(g2, "DBEdRepLimInfIdade2", "RepLimInfIdade2", 1, 1);
    rotulo(g2, QStringLiteral("Acima de"), 2, 0);
    EdAcimaIdade2 = eco(g2, "EdAcimaIdade2", 3, 0);
    idade(g2, "DBEdRepLimSupIdade2", "RepLimSupIdade2", 3, 1);
    rotulo(g2, QStringLiteral("Após"), 4, 0);
    // LimTempExposicao and RepTempExposicao are edited on this page and again on the three-range
    // page. Both pairs of boxes write to the same two fields, so a value typed here is also there
    // after a switch of page.
    idade(g2, "DBEdLimTempExposicao2", "LimTempExposicao", 5, 0);
    rotulo(g2, QStringLiteral("anos de exposição"), 4, 1);
    idade(g2, "DBEdRepTempExposicao2", "RepTempExposicao", 5, 1);

    // Three ranges need two boundaries. With 18 and 45 the rows read "under 18", "from 18 to 45"
    // and "above 45"; the second 18 and the second 45 are echoes.
    QGridLayout* g3 = caixaConfig("GbConvocacao3");
    rotulo(g3, QStringLiteral("Menores de"), 0, 0);
    DBEdLimInfIdade3 = idade(g3, "DBEdLimInfIdade3", "LimInfIdade3", 1, 0);
    idade(g3, "DBEdRepLimInfIdade3", "RepLimInfIdade3", 1, 2);
    rotulo(g3, QStringLiteral("de"), 2, 0);
    EdDeIdade3 = eco(g3, "EdDeIdade3", 3, 0);
    rotulo(g3, QStringLiteral("à"), 2, 1);
    DBEdLimSupIdade3 = idade(g3, "DBEdLimSupIdade3", "LimSupIdade3", 3, 1);
    idade(g3, "DBEdRepLimInterIdade3", "RepLimInterIdade3", 3, 2);
    rotulo(g3, QStringLiteral("Acima de"), 4, 0);
    EdAcimaIdade3 = eco(g3, "EdAcimaIdade3", 5, 0);
    idade(g3, "DBEdRepLimSupIdade3", "RepLimSupIdade3", 5, 2);
    rotulo(g3, QStringLiteral("Repetição após a admissão"), 6, 0);
    idade(g3, "DBEdRepAposAdmissao", "RepAposAdmissao", 7, 0);
    rotulo(g3, QStringLiteral("Após"), 6, 1);
    idade(g3, "DBEdLimTempExposicao3", "LimTempExposicao", 7, 1);
    rotulo(g3, QStringLiteral("anos de exposição"), 6, 2);
    idade(g3, "DBEdRepTempExposicao3", "RepTempExposicao", 7, 2);
    grade->addWidget(PnlConfiguracoes, 5, 0, 1, 4);
    grade->setRowStretch(5, 1);

    Painel = fPainelCadastro(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dados, 1);
    layout->addWidget(Painel.Panel);

    // Both buttons share one handler and pass themselves along, which is how BtnOkClick tells OK
    // from cancel.
    for (QPushButton* b : {Painel.BtnOk, Painel.BtnCancelar})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnOkClick(b); });
    // The activated signal is sent for a choice made by the user and not for an index set by code,
    // so loading a row does not come through here.
    for (DBIndexComboBox* c : {CmbTipo_Convocacao, CmbExigencia})
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { pMostraConfiguracao(); });
    // These three edits are the sources of the echoes. Their editingFinished signal comes on Enter
    // or loss of focus, so the echoes are not rewritten at every keystroke.
    for (DBEdit* e : {DBEdLimIdade2, DBEdLimInfIdade3, DBEdLimSupIdade3})
        connect(e, &QLineEdit::editingFinished, this, [this] { pMostraConfiguracao(); });
    resize(640, 480);
}

// The form owns no dataset: this is the one the caller attached to DsExame. The methods below use
// the result without testing it, so attaching one is a precondition for showing the form.
ClientDataSet* TFrmCadAge_Exames::Exame() const
{
    return DsExame->DataSet();
}

// Reads the row, not the controls, so it gives the same result on showing and after an edit. It
// may be called any number of times.
void TFrmCadAge_Exames::pMostraConfiguracao()
{
    ClientDataSet* ds = Exame();
    const int tipo = ds->FieldByName(QStringLiteral("Tipo_Convocacao"))->AsInteger();
    // Values outside 0 to 3 are pulled to the nearest page: 5 shows the three-range page and -1
    // the single-exam page. The stored value is not changed.
    PnlConfiguracoes->setCurrentIndex(qBound(0, tipo, 3));
    // All three echoes are written whichever page is visible, so none is out of date when the user
    // picks another number of ranges.
    EdAcimaIdade2->setText(ds->FieldByName(QStringLiteral("LimIdade2"))->AsString());
    EdDeIdade3->setText(ds->FieldByName(QStringLiteral("LimInfIdade3"))->AsString());
    EdAcimaIdade3->setText(ds->FieldByName(QStringLiteral("LimSupIdade3"))->AsString());
}

void TFrmCadAge_Exames::FormShow()
{
    ClientDataSet* ds = Exame();
    // A row being inserted has no audit data to show yet, so it gets the new-record suffix in the
    // title instead.
    if (ds->State() == DataSetState::Insert)
        setWindowTitle(windowTitle() + fSufixoNovoRegistro());
    else
        pMostraAuditoria(ds, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    // The dismissal box can be changed only when ObrigDem_Exame is exactly 1. With another value
    // it is greyed out but still shows what the row holds.
    DBCkbDemissional->setEnabled(ds->FieldByName(QStringLiteral("ObrigDem_Exame"))->AsInteger() == 1);
    // Comes last and is needed even when nothing was edited, because the stack and the echoes are
    // not bound to the dataset.
    pMostraConfiguracao();
}

// Cancelling closes without touching the row; giving up its changes is left to FormClose.
void TFrmCadAge_Exames::BtnOkClick(QPushButton* Sender)
{
    if (Sender == Painel.BtnCancelar) {
        done(mrCancel);
        return;
    }
    // The row is confirmed before done(). If confirming throws, the form stays open with the row
    // as typed, and FormClose does not find a row that OK should already have settled.
    pConfirmaLinha(Exame());
    done(mrOk);
}

// The row's own state decides whether the form may close, so the same test serves whatever way the
// user tries to leave.
bool TFrmCadAge_Exames::FormCloseQuery()
{
    return fPodeFecharLinha(Exame());
}

// Does not ask how the form was closed. It relies on BtnOkClick having confirmed an accepted row
// beforehand.
void TFrmCadAge_Exames::FormClose()
{
    pDescartaLinha(Exame());
}

} // namespace vemo

#include "moc_UCadAge_Exames.cpp"
