/*
 * Runs the dialogs that include, show and reverse debits, credits and account transfers.
 * TFrmMovBase holds the shared flow. FormShow takes a row already being edited as new and any
 * other as existing, BtnOkClick validates, draws keys, builds a server command and applies it, and
 * BtnEstornarClick deletes the row under a reversal command. The two derived forms supply the
 * validation, the commands and the update of the module's page through virtual methods. State
 * passes between these steps in Tags and Hints of the form, its labels and its buttons, so a step
 * that writes one must run before the step that reads it.
 */
#include "UMov_Financeiro.h"

#include "UCta_ReceberComum.h"
#include "UMov_FinanceiroRegras.h"
#include "UModMov_Financeiro.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

using namespace finance;

namespace {

const QString kCaptionMov = QStringLiteral("Vemo® q5 - Movimento Financeiro");

// The posting date and account of a movement or transfer leg, as the server
// wrote its instalment.
struct ParcelaLida {
    int iConta = 0;
    // Stays an invalid date when no instalment is found, which later formats to an empty Hint
    // instead of a false date.
    QDate dBaixa;
    // For a transfer leg this is the title key of the other leg;
    // TFrmMov_Transferencia::pAbreExistente follows it to load the pair.
    int iRecibo = 0;
};

// A new key of a title; a failed request stops the save.
int fIdDocumento()
{
    // The abort in the handler ends the save before any row or command is sent, so the zero at the
    // end is never used as a key.
    try {
        return fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_Titulo"));
    } catch (const Exception&) {
        MsgBoxAbort(QStringLiteral("O sistema não conseguiu gerar o ID do documento. Para mais informação, consulte o"
                                   " Suporte Técnico."));
    }
    return 0;
}

// Reads instalment 1 of the title straight from the server, because the title's row is not where
// these forms take the account and posting date from. With no such row the defaults come back:
// account 0, an invalid date and receipt 0.
ParcelaLida fParcelaMovimento(int iID_Titulo)
{
    ClientDataSet p;
    pRetornaDataSetServer(&p, QStringLiteral("SELECT ID_CtaOperacao, Dta_Baixa, ID_Recibo FROM Tit_Parcelas"
                                             " WHERE ID_Titulo = :ID AND Parcela = 1"),
                          {{QStringLiteral("ID"), iID_Titulo}});
    ParcelaLida r;
    if (!p.IsEmpty()) {
        r.iConta = fInteiroCampo(&p, "ID_CtaOperacao");
        r.dBaixa = fDataCampo(&p, "Dta_Baixa");
        r.iRecibo = fInteiroCampo(&p, "ID_Recibo");
    }
    return r;
}

// Places a lookup bound to sCampo of the title row, with its choices in a separate dataset. sChave
// is the column of Lista matched against sCampo and sMostra the column shown, so Lista must
// contain the current key for its text to appear.
DBLookupComboBox* fLista(QWidget* Pai, QGridLayout* g, const char* sRotulo, const QString& sTexto, const char* sNome,
                         DataSource* Ds, const char* sCampo, ClientDataSet* Lista, const char* sChave,
                         const char* sMostra, int iLinha, int iColuna, int iColunas = 1)
{
    auto* c = fCampoGrade<DBLookupComboBox>(Pai, g, sRotulo, sTexto, sNome, Ds, sCampo, iLinha, iColuna, iColunas);
    c->SetListDataSet(Lista);
    c->SetKeyField(QString::fromLatin1(sChave));
    c->SetListField(QString::fromLatin1(sMostra));
    return c;
}

} // namespace

// Searches on the server and not in Lista, since Lista may hold just the one account loaded for
// display. The code must come without dots, as MEdCod_PlaContaExit passes it.
int fPlaContaPorCodigo(const QString& sCodigo, int iTipo, bool bSoAtivas, ClientDataSet* Lista, QWidget* Foco)
{
    ClientDataSet p;
    // The status condition is joined in as fixed text, while the kind and the typed code travel as
    // parameters, so what the user types never becomes part of the SQL.
    pRetornaDataSetServer(&p, QStringLiteral("SELECT ID_PlaConta FROM Pla_Contas WHERE Tipo_PlaConta = :Tipo AND Nivel = 3")
                                  + (bSoAtivas ? QStringLiteral(" AND Status = 0") : QString())
                                  + QStringLiteral(" AND Cod_PlaConta = :Cod"),
                          {{QStringLiteral("Tipo"), iTipo}, {QStringLiteral("Cod"), sCodigo}});
    if (p.IsEmpty()) {
        // The focus has to move first, because MsgBoxAbort leaves the function.
        Foco->setFocus();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    const int id = fInteiroCampo(&p, "ID_PlaConta");
    // If Lista already has the account, it is only positioned there and keeps its other rows.
    // Otherwise its content is replaced by this single account, so that a lookup fed by it can
    // show the description.
    if (!Lista->Locate(QStringLiteral("ID_PlaConta"), id))
        pRetornaDataSetServer(Lista, QStringLiteral("SELECT ID_PlaConta, Cod_PlaConta, Descricao FROM Pla_Contas"
                                                    " WHERE ID_PlaConta = :ID"),
                              {{QStringLiteral("ID"), id}});
    return id;
}

// --- Choice ------------------------------------------------------------------------------------

TFrmNovoMov_Financeiro::TFrmNovoMov_Financeiro(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmNovoMov_Financeiro"));
    SetCaption(QStringLiteral("Vemo® q5 - Incluindo Movimento Financeiro"));
    auto* raiz = new QVBoxLayout(this);
    auto* grupo = MakeNamed<QGroupBox>(this, "GboxTipo_Titulo");
    grupo->setTitle(QStringLiteral("Tipo de Operação"));
    auto* h = new QHBoxLayout(grupo);
    GboxTipo_Titulo = new QButtonGroup(grupo);
    const QString itens[] = {QStringLiteral("Débito"), QStringLiteral("Crédito"), QStringLiteral("Transferência")};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(itens[i], grupo);
        r->setObjectName(QStringLiteral("RbTipo%1").arg(i));
        // The button's id is its index, and Escolha returns that id: 0 for Débito, 1 for Crédito,
        // 2 for Transferência. Reordering the texts above would change the meaning of the result;
        // 0 and 1 are also the values the title's Operacao field uses.
        GboxTipo_Titulo->addButton(r, i);
        h->addWidget(r);
    }
    // One option is checked from the start, so checkedId does not return its "none" value of -1.
    GboxTipo_Titulo->button(0)->setChecked(true);
    raiz->addWidget(grupo);
    auto* rod = new QHBoxLayout;
    rod->addStretch(1);
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    rod->addWidget(BtnOk);
    rod->addWidget(BtnCancelar);
    raiz->addLayout(rod);
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

int TFrmNovoMov_Financeiro::Escolha() const
{
    return GboxTipo_Titulo->checkedId();
}

// --- Shared ------------------------------------------------------------------------------------

TFrmMovBase::TFrmMovBase(TFrmModMov_Financeiro* Modulo, const char* sNome, QWidget* parent)
    : FormBase(parent), m_mod(Modulo)
{
    setObjectName(QString::fromLatin1(sNome));
    DsMov_Financeiro = new DataSource(this);
    DsMov_Financeiro->setObjectName(QStringLiteral("DsMov_Financeiro"));
    CdsTit_Obs = fConjuntoForm(this, "CdsTit_Obs");
    CdsTit_Obs->SetRemoteServer(DM1->DMFinanceiro);
    CdsTit_Obs->SetProviderName(QStringLiteral("DspTit_Obs"));
    // The alter right is asked only when the form's Tag is above zero, that is for an existing
    // movement. While a new one is being entered the Tag is 0, and writing its observation asks
    // for nothing here.
    CdsTit_Obs->BeforeInsert = CdsTit_Obs->BeforeEdit = [this](ClientDataSet&) {
        if (Tag(this) > 0)
            fPermissao(kMenuFinanceiro, kModuloMovimentos, 0, nivModulo, opAlterar, true, true);
    };
    CdsCta_Operacao = fConjuntoForm(this, "CdsCta_Operacao");

    auto* raiz = new QVBoxLayout(this);
    LbTitulo = fTituloJanela(this, QStringLiteral("Movimento Financeiro"));
    raiz->addWidget(LbTitulo);
    LbID = MakeLabel(this, "LbID", QString());
    LbDta_Baixa = MakeLabel(this, "LbDta_Baixa", QString());
    LbID_CtaOperacao = MakeLabel(this, "LbID_CtaOperacao", QString());
    // These labels are never seen. They carry the working date, the posting date and the account
    // between the steps of the form.
    for (QLabel* l : {LbID, LbDta_Baixa, LbID_CtaOperacao})
        l->setVisible(false);
    PanelDados = MakeNamed<QGroupBox>(this, "PanelDados");
    auto* g = new QGridLayout(PanelDados);
    DataSource* ds = DsMov_Financeiro;
    g->addWidget(MakeLabel(PanelDados, "LbCta_Operacao", QStringLiteral("Conta")), 0, 0, 1, 2);
    DBLkpCmbCta_Operacao = MakeNamed<DBLookupComboBox>(PanelDados, "DBLkpCmbCta_Operacao");
    DBLkpCmbCta_Operacao->SetListDataSet(CdsCta_Operacao);
    DBLkpCmbCta_Operacao->SetKeyField(QStringLiteral("ID_CtaBancaria"));
    DBLkpCmbCta_Operacao->SetListField(QStringLiteral("Dsc_Conta"));
    // The account is fixed by the module or by the stored instalment. Code sets it through
    // pMostraConta, and the user cannot change it.
    DBLkpCmbCta_Operacao->setEnabled(false);
    g->addWidget(DBLkpCmbCta_Operacao, 1, 0, 1, 2);
    g->addWidget(MakeLabel(PanelDados, "LbDtp_Baixa", QStringLiteral("Data")), 0, 2);
    // Not bound to the title row: the date reaches the server through the Hint of LbDta_Baixa and
    // the command built from it.
    DtpDta_Baixa = MakeNamed<QDateEdit>(PanelDados, "DtpDta_Baixa");
    DtpDta_Baixa->setCalendarPopup(true);
    DtpDta_Baixa->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    g->addWidget(DtpDta_Baixa, 1, 2);
    LbVlr_Titulo = MakeLabel(PanelDados, "LbVlr_Titulo", QStringLiteral("Valor"));
    g->addWidget(LbVlr_Titulo, 0, 3);
    DBEdVlr_Titulo = MakeNamed<DBEdit>(PanelDados, "DBEdVlr_Titulo");
    DBEdVlr_Titulo->setDataSource(ds);
    DBEdVlr_Titulo->setDataField(QStringLiteral("Vlr_Titulo"));
    g->addWidget(DBEdVlr_Titulo, 1, 3);
    raiz->addWidget(PanelDados);
    auto* obs = MakeNamed<QGroupBox>(this, "PanelObs");
    auto* go = new QGridLayout(obs);
    DBMemoObs = fCampoGrade<DBMemo>(obs, go, "LbObs", QStringLiteral("Observação"), "DBMemoObs",
                                    new DataSource(CdsTit_Obs, this), "Obs", 0, 0);
    DBMemoObs->setMaximumHeight(70);
    raiz->addWidget(obs);
    raiz->addStretch(1);

    auto* rod = new QHBoxLayout;
    rod->addWidget(MakeLabel(this, "LbUsu_Cad", QStringLiteral("Usuário")));
    EdUsu_Cad = MakeNamed<QLineEdit>(this, "EdUsu_Cad");
    rod->addWidget(EdUsu_Cad);
    rod->addWidget(MakeLabel(this, "LbDta_Cad", QStringLiteral("Cadastro")));
    EdDta_Cad = MakeNamed<QLineEdit>(this, "EdDta_Cad");
    rod->addWidget(EdDta_Cad);
    for (QLineEdit* e : {EdUsu_Cad, EdDta_Cad}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
    }
    rod->addStretch(1);
    BtnEstornar = MakeButton(this, "BtnEstornar", QStringLiteral("Estornar Valor"));
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    rod->addWidget(BtnEstornar);
    rod->addWidget(BtnOk);
    rod->addWidget(BtnCancelar);
    raiz->addLayout(rod);
    connect(BtnOk, &QPushButton::clicked, this, [this] { Guard([this] { BtnOkClick(); }); });
    connect(BtnEstornar, &QPushButton::clicked, this, [this] { Guard([this] { BtnEstornarClick(); }); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { Guard([this] { done(mrCancel); }); });
    resize(760, 420);
}

// The dataset is the one bound to DsMov_Financeiro from outside, and it is null until then.
// FormShow aborts on null, so the steps after it use the pointer without a test.
ClientDataSet* TFrmMovBase::Titulo() const
{
    return DsMov_Financeiro->DataSet();
}

// Reads back the text FormShow stored, so both sides must keep the format dd/MM/yyyy. Before
// FormShow the Hint gives no valid date.
QDate TFrmMovBase::DataTrabalho() const
{
    return QDate::fromString(Hint(LbID), QStringLiteral("dd/MM/yyyy"));
}

// The form's Tag is 0 for a new row and 1 for an existing one. BtnOkClick raises it to 1 after a
// first save.
bool TFrmMovBase::Novo() const
{
    return Tag(this) == 0;
}

Currency TFrmMovBase::Valor() const
{
    return fMoedaCampo(Titulo(), "Vlr_Titulo");
}

// Loads the list with this one account and then selects it. sSQL must end before its WHERE clause
// and use the alias CB for the bank account, as the condition is appended to it.
void TFrmMovBase::pMostraConta(DBLookupComboBox* Box, ClientDataSet* Lista, const QString& sSQL, int iConta)
{
    pRetornaDataSetServer(Lista, sSQL + QStringLiteral(" WHERE CB.ID_CtaBancaria = :ID"),
                          {{QStringLiteral("ID"), iConta}});
    Box->SetKeyValue(iConta);
}

// The title dataset must be bound, and already inserting if a movement is to be included, before
// the form is shown. The hooks pAbreNovo and pAbreExistente run in the middle: they may rely on
// the working date and the module's account being stored, and the observation is opened after
// them.
void TFrmMovBase::FormShow()
{
    ClientDataSet* t = Titulo();
    if (!t)
        Abort();
    SetHint(LbID, m_mod->DataTrabalho().toString(QStringLiteral("dd/MM/yyyy")));
    SetTag(LbID_CtaOperacao, m_mod->ContaEscolhida());
    pFormatoValores(t);
    // The dataset's state is what tells the two uses apart: a row being edited is a new movement,
    // a row merely browsed is an existing one.
    if (!t->IsEditing()) {
        SetTag(this, 1);
        // Amount and date of a stored movement are locked, since the account balance was already
        // moved by them.
        pHabDBEdit(DBEdVlr_Titulo, false);
        DtpDta_Baixa->setEnabled(false);
        pAbreExistente();
        // pAbreExistente must have filled this Hint from the instalment; the picker is set from it
        // only afterwards.
        DtpDta_Baixa->setDate(QDate::fromString(Hint(LbDta_Baixa), QStringLiteral("dd/MM/yyyy")));
        BtnEstornar->setEnabled(fPodeEstornar());
        pMostraAuditoria(t, EdUsu_Cad, EdDta_Cad);
    } else {
        SetTag(this, 0);
        // Defaults for the fields the user has no control for on this form. They are written here
        // so the row has them whichever derived form is open.
        const std::pair<const char*, QVariant> padroes[] = {
            {"ID_Empresa", fEmpresaLogada()}, {"Orig_Registro", 0}, {"Status", 1}, {"ID_Usu_Cad", fIdUsuarioLogado()}};
        for (const auto& [campo, valor] : padroes)
            t->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
        pMostraConta(DBLkpCmbCta_Operacao, CdsCta_Operacao, TFrmModMov_Financeiro::fSQLContas(), Tag(LbID_CtaOperacao));
        // The picker cannot go past the working date, and it starts on it.
        DtpDta_Baixa->setMaximumDate(DataTrabalho());
        DtpDta_Baixa->setDate(DataTrabalho());
        BtnEstornar->setVisible(false);
        pAbreNovo();
        SetCaption(windowTitle() + fSufixoNovoRegistro());
    }
    CdsTit_Obs->Close();
    // The parameters are fetched once; a later showing finds them and only changes the value.
    if (CdsTit_Obs->params().count() == 0)
        CdsTit_Obs->FetchParams();
    const int id = fInteiroCampo(t, "ID_Titulo");
    // A new title has no key yet, so its id reads as 0 and -1 is sent instead. An existing title
    // 120 is sent as 120.
    CdsTit_Obs->params()[0].value = id > 0 ? id : -1;
    CdsTit_Obs->Open();
}

// Sends the title row, the observation and one command in a single apply. An empty command means
// plain field changes, as when an existing movement is edited.
void TFrmMovBase::pAplicaComComando(const QString& sComando)
{
    SetHint(m_mod->BtnInMov_Financeiro, sComando);
    // Runs on every way out, an exception included. Without it a command left in the Hint could go
    // out again with the next apply.
    const auto esvazia = qScopeGuard([this] { SetHint(m_mod->BtnInMov_Financeiro, QString()); });
    // The title comes before its observation, which refers to it by key. The observation joins
    // only when it has changes.
    QList<ClientDataSet*> conjuntos = {Titulo()};
    if (CdsTit_Obs->Active() && CdsTit_Obs->ChangeCount() > 0)
        conjuntos << CdsTit_Obs;
    pAplicaJuntos(conjuntos);
}

// The memo's text into the observation row: a new row for a text, the row
// dropped for an empty one.
void TFrmMovBase::pGravaObs(int iID_Titulo)
{
    pObsDoMemo(CdsTit_Obs, DBMemoObs->toPlainText(), iID_Titulo);
}

// An existing row is posted and applied without a command. A new one goes through a fixed order:
// posting date stored, validation, keys, command, apply, page update. An abort or a refused apply
// leaves by exception, so the dialog stays open with what was typed.
void TFrmMovBase::BtnOkClick()
{
    ClientDataSet* t = Titulo();
    if (!Novo()) {
        // The button's Tag reports the outcome: 0 when something was sent, 1 when neither the
        // title nor the observation had changed. Only 0 leads to pAposInclusao, so an unchanged
        // movement closes without touching the page.
        SetTag(BtnOk, 0);
        if (t->IsEditing())
            t->Post();
        pGravaObs(fInteiroCampo(t, "ID_Titulo"));
        if (t->ChangeCount() == 0 && CdsTit_Obs->ChangeCount() == 0)
            SetTag(BtnOk, 1);
        else
            pAplicaComComando(QString());
        if (Tag(BtnOk) == 0)
            pAposInclusao();
        done(mrOk);
        return;
    }
    // Stored before the command is built, because fComandoInclusao reads the posting date from
    // this Hint and not from the picker.
    SetHint(LbDta_Baixa, DtpDta_Baixa->date().toString(QStringLiteral("dd/MM/yyyy")));
    pValida();
    // The keys first: without them nothing is saved.
    if (t->IsEditing() && t->FieldByName(QStringLiteral("ID_Titulo"))->IsNull())
        t->FieldByName(QStringLiteral("ID_Titulo"))->SetAsInteger(fIdDocumento());
    pReservaChaves();
    // The command and the observation's row, then the movement and its
    // observation in one apply.
    QString comando;
    // The text is shared by reference between the two callbacks: the first builds it from the
    // final key, and the second sends it.
    fPrimeiraGravacao(
        t, QStringLiteral("ID_Titulo"),
        [&](const QVariant& id) {
            comando = fComandoInclusao(id.toInt());
            pGravaObs(id.toInt());
        },
        [&] { pAplicaComComando(comando); }, true);
    // Must run before the Tag becomes 1. pAposInclusao asks Novo() and would otherwise treat the
    // new movement as an edited one and add nothing to the page.
    pAposInclusao();
    SetTag(this, 1);
    done(mrOk);
}

// Reverses the movement by deleting its row and sending the reversal command in the same apply.
// Everything needed later is read first, since after the delete the dataset no longer stands on
// this row.
void TFrmMovBase::BtnEstornarClick()
{
    if (!Confirma(QStringLiteral("Deseja realmente estornar esse valor?")))
        return;
    ClientDataSet* t = Titulo();
    // Keeps the kind, 0 for debit or 1 for credit, beyond the delete. TFrmMov_Financeiro reads it
    // both for the command and for the balance.
    SetTag(LbVlr_Titulo, fInteiroCampo(t, "Operacao"));
    // Built while the row still exists, because it takes the key and the amount from it.
    const QString comando = fComandoEstorno();
    // What the module's page needs once the row is gone.
    const int id = fInteiroCampo(t, "ID_Titulo");
    const Currency valor = Valor();
    // Puts the module's number back in the dataset's Tag on success and on failure, as
    // fComandoEstorno may have set it to 0 to skip the delete right.
    const auto repoe = qScopeGuard([t] { t->SetTag(kModuloMovimentos); });
    t->Delete();
    try {
        pAplicaComComando(comando);
    } catch (...) {
        // A reversal the server refused keeps the movement on the screen.
        t->CancelUpdates();
        throw;
    }
    pAposEstorno(id, valor);
    done(mrOk);
}

// Both datasets must agree to the closing. If the title refuses, the observation is not asked
// about.
bool TFrmMovBase::FormCloseQuery()
{
    return fPodeFecharLinha(Titulo()) && fPodeFecharLinha(CdsTit_Obs);
}

// Pending rows are dropped before anything is closed. The title dataset stays open because it
// belongs to the module; only the form's own datasets are closed.
void TFrmMovBase::FormClose()
{
    pDescartaLinha(Titulo());
    pDescartaLinha(CdsTit_Obs);
    for (ClientDataSet* c : {CdsTit_Obs, CdsCta_Operacao})
        c->Close();
}

// --- Debit and credit ----------------------------------------------------------------------------

TFrmMov_Financeiro::TFrmMov_Financeiro(TFrmModMov_Financeiro* Modulo, QWidget* parent)
    : TFrmMovBase(Modulo, "FrmMov_Financeiro", parent)
{
    SetCaption(kCaptionMov + QStringLiteral(" - Débito"));
    CdsPla_Contas = fConjuntoForm(this, "CdsPla_Contas");
    CdsHist_Titulo = fConjuntoForm(this, "CdsHist_Titulo");
    CdsCto_Custos = fConjuntoForm(this, "CdsCto_Custos");
    auto* g = qobject_cast<QGridLayout*>(PanelDados->layout());
    DataSource* ds = DsMov_Financeiro;
    DBEdNro_Docto = fCampoGrade<DBEdit>(PanelDados, g, "LbNro_Docto", QStringLiteral("Documento"), "DBEdNro_Docto", ds,
                                        "Nro_Docto", 1, 0);
    LbCod_PlaConta = MakeLabel(PanelDados, "LbCod_PlaConta", QStringLiteral("Código"));
    g->addWidget(LbCod_PlaConta, 2, 1);
    MEdCod_PlaConta = MakeNamed<QLineEdit>(PanelDados, "MEdCod_PlaConta");
    // Takes digits in the shape 01.02.003. The dots belong to the mask and appear in text() even
    // when the box is blank, so an empty code is not an empty string there.
    MEdCod_PlaConta->setInputMask(QStringLiteral("99.99.999; "));
    g->addWidget(MEdCod_PlaConta, 3, 1);
    DBLkpCmbPla_Contas = fLista(PanelDados, g, "LbPla_Contas", QStringLiteral("Plano de Conta"), "DBLkpCmbPla_Contas", ds,
                                "ID_PlaConta", CdsPla_Contas, "ID_PlaConta", "Descricao", 1, 2, 2);
    DBLkpCmbHist_Titulo = fLista(PanelDados, g, "LbHist_Titulo", QStringLiteral("Histórico de Lançamento"),
                                 "DBLkpCmbHist_Titulo", ds, "ID_HistTitulo", CdsHist_Titulo, "ID_HistTitulo", "Descricao",
                                 2, 0, 2);
    DBLkpCmbCto_Custos = fLista(PanelDados, g, "LbCto_Custos", QStringLiteral("Centro de Custo"), "DBLkpCmbCto_Custos", ds,
                                "ID_CtoCusto", CdsCto_Custos, "ID_CtoCusto", "Descricao", 2, 2, 2);
    // This query fills the list with the choices, while pCarregaListas loads only the current
    // account. The kind is read when the query runs, because no title is bound yet during
    // construction.
    pListaEscolha(DBLkpCmbPla_Contas, [this] {
        pRetornaDataSetServer(CdsPla_Contas, QStringLiteral("SELECT ID_PlaConta, Cod_PlaConta, Descricao FROM Pla_Contas"
                                                            " WHERE Tipo_PlaConta = :Tipo AND Nivel = 3 AND Status = 0"
                                                            " ORDER BY Descricao"),
                              {{QStringLiteral("Tipo"), Operacao() == 1 ? 1 : 0}});
    });
    pListaEscolha(DBLkpCmbHist_Titulo, [this] {
        pRetornaDataSetServer(CdsHist_Titulo, QStringLiteral("SELECT ID_HistTitulo, Descricao FROM Hist_Titulo"
                                                             " WHERE Mov_Financeiro = 0 ORDER BY Descricao"));
    });
    LbCadHist_Titulo = fLinkTitulo(PanelDados, "LbCadHist_Titulo", QStringLiteral("Cadastro"));
    g->addWidget(LbCadHist_Titulo, 4, 1, Qt::AlignRight);
    connect(LbCadHist_Titulo, &QLabel::linkActivated, this, [this] { Guard([this] { LbCadHist_TituloClick(); }); });
    pListaEscolha(DBLkpCmbCto_Custos, [this] {
        pRetornaDataSetServer(CdsCto_Custos, QStringLiteral("SELECT ID_CtoCusto, Descricao FROM Cto_Custos"
                                                            " WHERE Status = 0 ORDER BY Descricao"));
    });
    // Choosing an account writes its code into the code box.
    connect(DBLkpCmbPla_Contas, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        // The Hint is renewed together with the box. Otherwise leaving the box would see a changed
        // text and look up an account that was just chosen from the list.
        if (CdsPla_Contas->Locate(QStringLiteral("ID_PlaConta"), DBLkpCmbPla_Contas->KeyValue()))
            MEdCod_PlaConta->setText(CdsPla_Contas->FieldByName(QStringLiteral("Cod_PlaConta"))->AsString());
        SetHint(LbCod_PlaConta, MEdCod_PlaConta->text());
    });
    connect(MEdCod_PlaConta, &QLineEdit::editingFinished, this, [this] { Guard([this] { MEdCod_PlaContaExit(); }); });
}

// 0 is a debit and 1 a credit; without a bound dataset it answers 0.
int TFrmMov_Financeiro::Operacao() const
{
    return Titulo() ? fInteiroCampo(Titulo(), "Operacao") : 0;
}

// The credit caption is set before the base runs, because the base appends the new-record suffix
// to whatever caption it finds. The lists come last, after the base has aborted on a missing
// dataset. Titulo() is tested here since that check has not happened yet.
void TFrmMov_Financeiro::FormShow()
{
    if (Titulo() && Operacao() == 1) {
        SetCaption(kCaptionMov + QStringLiteral(" - Crédito"));
        DBLkpCmbCto_Custos->setEnabled(false);
        SetReadOnlyLook(DBLkpCmbCto_Custos, true);
    }
    TFrmMovBase::FormShow();
    pCarregaListas();
}

// Loads each list with just the record the title points to, enough for the lookups to show their
// texts. There is no status filter, so an account or cost centre that is now inactive still
// appears on an old movement. An unset field is searched as -1.
void TFrmMov_Financeiro::pCarregaListas()
{
    ClientDataSet* t = Titulo();
    pRetornaDataSetServer(CdsPla_Contas, QStringLiteral("SELECT ID_PlaConta, Cod_PlaConta, Descricao FROM Pla_Contas"
                                                        " WHERE ID_PlaConta = :ID"),
                          {{QStringLiteral("ID"), fInteiroCampo(t, "ID_PlaConta", -1)}});
    pRetornaDataSetServer(CdsCto_Custos, QStringLiteral("SELECT ID_CtoCusto, Descricao FROM Cto_Custos WHERE ID_CtoCusto = :ID"),
                          {{QStringLiteral("ID"), fInteiroCampo(t, "ID_CtoCusto", -1)}});
    pRetornaDataSetServer(CdsHist_Titulo, QStringLiteral("SELECT ID_HistTitulo, Descricao FROM Hist_Titulo"
                                                         " WHERE ID_HistTitulo = :ID"),
                          {{QStringLiteral("ID"), fInteiroCampo(t, "ID_HistTitulo", -1)}});
    MEdCod_PlaConta->setText(CdsPla_Contas->IsEmpty()
                                 ? QString()
                                 : CdsPla_Contas->FieldByName(QStringLiteral("Cod_PlaConta"))->AsString());
    // Marks the loaded code as already checked, so passing through the box without typing triggers
    // no lookup and no edit.
    SetHint(LbCod_PlaConta, MEdCod_PlaConta->text());
}

void TFrmMov_Financeiro::LbCadHist_TituloClick()
{
    // The link stays clickable on its own, so it follows the state of its list here.
    if (!DBLkpCmbHist_Titulo->isEnabled())
        return;
    pCadastroDaLista(136, DM1->CdsHist_Titulo, FiltroPesquisa{QStringLiteral("Movimento")},
                     QStringLiteral("Históricos de Lançamento de Títulos"), "ID_HistTitulo", DBLkpCmbHist_Titulo,
                     CdsHist_Titulo,
                     QStringLiteral("SELECT ID_HistTitulo, Descricao FROM Hist_Titulo WHERE ID_HistTitulo = :ID"));
}

// Turns a typed code into the title's ID_PlaConta. The Hint of LbCod_PlaConta holds the last
// accepted text, and an equal text ends the method at once, which keeps an untouched movement out
// of edit mode.
void TFrmMov_Financeiro::MEdCod_PlaContaExit()
{
    // Strips the mask's dots: 01.02.003 becomes 0102003, and a blank box becomes an empty string.
    const QString codigo = MEdCod_PlaConta->text().remove(u'.').trimmed();
    if (MEdCod_PlaConta->text() == Hint(LbCod_PlaConta))
        return;
    ClientDataSet* t = Titulo();
    if (!t->IsEditing())
        t->Edit();
    // A blank box removes the account from the title. pValida later refuses a new movement left
    // like this.
    if (codigo.isEmpty()) {
        t->FieldByName(QStringLiteral("ID_PlaConta"))->Clear();
        SetHint(LbCod_PlaConta, MEdCod_PlaConta->text());
        return;
    }
    // Cleared before the lookup, which may abort. A refused code then still differs from the Hint
    // and is checked again the next time the box is left.
    SetHint(LbCod_PlaConta, QString());
    const int id = fPlaContaPorCodigo(codigo, Operacao() == 1 ? 1 : 0, true, CdsPla_Contas, MEdCod_PlaConta);
    t->FieldByName(QStringLiteral("ID_PlaConta"))->SetAsInteger(id);
    SetHint(LbCod_PlaConta, MEdCod_PlaConta->text());
}

void TFrmMov_Financeiro::pAbreNovo()
{
    BtnEstornar->setVisible(false);
}

// Supplies what the base needs next: the posting date for the picker, and the account that a later
// reversal must name. Both come from the instalment, not from the account now chosen in the
// module.
void TFrmMov_Financeiro::pAbreExistente()
{
    const ParcelaLida p = fParcelaMovimento(fInteiroCampo(Titulo(), "ID_Titulo"));
    pMostraConta(DBLkpCmbCta_Operacao, CdsCta_Operacao, TFrmModMov_Financeiro::fSQLContas(), p.iConta);
    SetTag(LbID_CtaOperacao, p.iConta);
    SetHint(LbDta_Baixa, p.dBaixa.toString(QStringLiteral("dd/MM/yyyy")));
}

// Asks for resource 2, while the transfer form asks for 1, so the two reversals are granted
// separately. The answer enables or disables the button.
bool TFrmMov_Financeiro::fPodeEstornar()
{
    return fPermissao(kMenuFinanceiro, kModuloMovimentos, 2, nivRecurso, opAcesso, false, false);
}

// Gathers the typed values and leaves the rules to fValidaMovimento. On a refusal the focus goes
// to the field at fault, or stays put when that field has no control here, and the abort stops
// BtnOkClick before any key is drawn.
void TFrmMov_Financeiro::pValida()
{
    MovimentoDigitado m;
    m.dData = DtpDta_Baixa->date();
    m.dHoje = DataTrabalho();
    m.vValor = Valor();
    m.bConta = !DBLkpCmbCta_Operacao->KeyValue().isNull();
    // Both the shown text and a key above zero are required, so neither a text without a stored
    // account nor a key with nothing shown passes.
    m.bPlaConta = !DBLkpCmbPla_Contas->currentText().isEmpty() && fInteiroCampo(Titulo(), "ID_PlaConta") > 0;
    const std::optional<RecusaMovimento> r = fValidaMovimento(m);
    if (!r)
        return;
    QWidget* foco = r->campo == CampoMovimento::Data    ? static_cast<QWidget*>(DtpDta_Baixa)
                    : r->campo == CampoMovimento::Valor ? static_cast<QWidget*>(DBEdVlr_Titulo)
                    : r->campo == CampoMovimento::PlaConta ? static_cast<QWidget*>(MEdCod_PlaConta)
                                                           : nullptr;
    if (foco)
        foco->setFocus();
    MsgBoxAbort(r->sMensagem);
}

// The account comes from the Tag set in FormShow and the date from the Hint set in BtnOkClick, so
// both must have run before.
QString TFrmMov_Financeiro::fComandoInclusao(int iID_Titulo)
{
    MovimentoConta m;
    m.iID_Titulo = iID_Titulo;
    m.vValor = Valor();
    m.iID_CtaBancaria = Tag(LbID_CtaOperacao);
    m.dData = QDate::fromString(Hint(LbDta_Baixa), QStringLiteral("dd/MM/yyyy"));
    m.iOperacao = Operacao();
    m.iID_Usuario = fIdUsuarioLogado();
    return fComandoI2(m);
}

// Names the account and date as read from the instalment, so the reversal matches what was posted.
// The kind comes from the Tag that BtnEstornarClick fills just before this call.
QString TFrmMov_Financeiro::fComandoEstorno()
{
    MovimentoConta m;
    m.iID_Titulo = fInteiroCampo(Titulo(), "ID_Titulo");
    m.vValor = Valor();
    m.iID_CtaBancaria = Tag(LbID_CtaOperacao);
    m.dData = QDate::fromString(Hint(LbDta_Baixa), QStringLiteral("dd/MM/yyyy"));
    m.iOperacao = Tag(LbVlr_Titulo);
    // The module's delete right is not asked: the reversal's own right is.
    Titulo()->SetTag(0);
    return fComandoE2(m);
}

// An edited movement only has its history and chart account texts refreshed on the page. A new one
// is added as a line and moves the displayed balance; the last argument is false for an inclusion
// and true for a reversal.
void TFrmMov_Financeiro::pAposInclusao()
{
    if (!Novo()) {
        m_mod->pAtualizaDescricoes(DBLkpCmbHist_Titulo->currentText(), DBLkpCmbPla_Contas->currentText());
        return;
    }
    ClientDataSet* t = Titulo();
    const Field* docto = t->FieldByName(QStringLiteral("Nro_Docto"));
    m_mod->pAcrescentaMovimento(fInteiroCampo(t, "ID_Titulo"), DtpDta_Baixa->date(),
                                docto->IsNull() ? QVariant() : docto->Value(), Valor(), Operacao(),
                                DBLkpCmbHist_Titulo->currentText(), DBLkpCmbPla_Contas->currentText());
    m_mod->pAjustaSaldo(Valor(), Operacao(), false);
}

// The row is already gone, so the amount and key arrive as arguments and the kind is read from the
// label's Tag.
void TFrmMov_Financeiro::pAposEstorno(int iID_Titulo, Currency vValor)
{
    m_mod->pAjustaSaldo(vValor, Tag(LbVlr_Titulo), true);
    m_mod->pRemoveMovimento(iID_Titulo);
}

void TFrmMov_Financeiro::FormClose()
{
    TFrmMovBase::FormClose();
    for (ClientDataSet* c : {CdsPla_Contas, CdsHist_Titulo, CdsCto_Custos})
        c->Close();
}

// --- Transfers ---------------------------------------------------------------------------------

TFrmMov_Transferencia::TFrmMov_Transferencia(TFrmModMov_Financeiro* Modulo, QWidget* parent)
    : TFrmMovBase(Modulo, "FrmMov_Transferencia", parent)
{
    SetCaption(kCaptionMov + QStringLiteral(" - Transferência - Débito"));
    LbTitulo->setText(QStringLiteral("Transferência entre Contas"));
    CdsCta_Operacao2 = fConjuntoForm(this, "CdsCta_Operacao2");
    auto* g = qobject_cast<QGridLayout*>(PanelDados->layout());
    // The base keeps no pointer to its account label, so it is found by its grid cell. Moving that
    // label in the base layout would leave the wrong text here.
    if (auto* l = g->itemAtPosition(0, 0); l && l->widget())
        static_cast<QLabel*>(l->widget())->setText(QStringLiteral("Conta Débito"));
    g->addWidget(MakeLabel(PanelDados, "LbCta_Operacao2", QStringLiteral("Conta Crédito")), 2, 0, 1, 2);
    DBLkpCmbCta_Operacao2 = MakeNamed<DBLookupComboBox>(PanelDados, "DBLkpCmbCta_Operacao2");
    DBLkpCmbCta_Operacao2->SetListDataSet(CdsCta_Operacao2);
    DBLkpCmbCta_Operacao2->SetKeyField(QStringLiteral("ID_CtaBancaria"));
    DBLkpCmbCta_Operacao2->SetListField(QStringLiteral("Dsc_Conta"));
    g->addWidget(DBLkpCmbCta_Operacao2, 3, 0, 1, 2);
}

// Opened from the credit leg, the form shows the same transfer under another caption. It is set
// before the base runs so that the suffix for new records is not lost.
void TFrmMov_Transferencia::FormShow()
{
    if (Titulo() && fInteiroCampo(Titulo(), "Operacao") == 1)
        SetCaption(kCaptionMov + QStringLiteral(" - Transferência - Crédito"));
    TFrmMovBase::FormShow();
}

void TFrmMov_Transferencia::pAbreNovo()
{
    // Every account but the debit account, of any holder.
    pRetornaDataSetServer(CdsCta_Operacao2, TFrmModMov_Financeiro::fSQLContas()
                                                + QStringLiteral(" WHERE CB.ID_CtaBancaria <> :ID ORDER BY Dsc_Conta"),
                          {{QStringLiteral("ID"), Tag(LbID_CtaOperacao)}});
    // Starts with no credit account, so pValida can tell that none was chosen.
    DBLkpCmbCta_Operacao2->SetKeyValue(QVariant());
}

// Rebuilds the whole transfer from whichever leg is shown. Say debit title 50 and credit title 51
// name each other in ID_Recibo. Opening 50 makes it d and 51 c; opening 51 swaps the roles, so d
// is again 50 and c 51. m_tituloCredito ends as 51 both times, and the account and date kept for
// the reversal are the debit leg's.
void TFrmMov_Transferencia::pAbreExistente()
{
    const int id = fInteiroCampo(Titulo(), "ID_Titulo");
    const bool debito = fInteiroCampo(Titulo(), "Operacao") == 0;
    const ParcelaLida esta = fParcelaMovimento(id);
    const ParcelaLida par = fParcelaMovimento(esta.iRecibo);
    const ParcelaLida& d = debito ? esta : par;
    const ParcelaLida& c = debito ? par : esta;
    m_tituloCredito = debito ? esta.iRecibo : id;
    m_contaCredito = c.iConta;
    pMostraConta(DBLkpCmbCta_Operacao, CdsCta_Operacao, TFrmModMov_Financeiro::fSQLContas(), d.iConta);
    pMostraConta(DBLkpCmbCta_Operacao2, CdsCta_Operacao2, TFrmModMov_Financeiro::fSQLContas(), c.iConta);
    DBLkpCmbCta_Operacao2->setEnabled(false);
    SetReadOnlyLook(DBLkpCmbCta_Operacao2, true);
    SetTag(LbID_CtaOperacao, d.iConta);
    SetHint(LbDta_Baixa, d.dBaixa.toString(QStringLiteral("dd/MM/yyyy")));
    // The credit leg offers no reversal; the base then sets whether the visible button is enabled.
    BtnEstornar->setVisible(debito);
}

bool TFrmMov_Transferencia::fPodeEstornar()
{
    return fPermissao(kMenuFinanceiro, kModuloMovimentos, 1, nivRecurso, opAcesso, false, false);
}

// Works like the check of a debit or credit, but with the transfer flag set and the credit account
// tested in place of a chart account.
void TFrmMov_Transferencia::pValida()
{
    MovimentoDigitado m;
    m.bTransferencia = true;
    m.dData = DtpDta_Baixa->date();
    m.dHoje = DataTrabalho();
    m.vValor = Valor();
    m.bConta = !DBLkpCmbCta_Operacao->KeyValue().isNull();
    m.bContaCredito = !DBLkpCmbCta_Operacao2->KeyValue().isNull();
    const std::optional<RecusaMovimento> r = fValidaMovimento(m);
    if (!r)
        return;
    QWidget* foco = r->campo == CampoMovimento::Data          ? static_cast<QWidget*>(DtpDta_Baixa)
                    : r->campo == CampoMovimento::Valor        ? static_cast<QWidget*>(DBEdVlr_Titulo)
                    : r->campo == CampoMovimento::ContaCredito ? static_cast<QWidget*>(DBLkpCmbCta_Operacao2)
                                                               : nullptr;
    if (foco)
        foco->setFocus();
    MsgBoxAbort(r->sMensagem);
}

// Runs before fComandoInclusao, which sends this key. The test for 0 lets a second confirmation
// after a refused save reuse the key already drawn.
void TFrmMov_Transferencia::pReservaChaves()
{
    // The credit leg's key is drawn once, after the debit leg's.
    if (m_tituloCredito == 0)
        m_tituloCredito = fIdDocumento();
}

QString TFrmMov_Transferencia::fComandoInclusao(int iID_Titulo)
{
    // Kept in the member as well, the same place pAbreExistente fills for a stored transfer and
    // fComandoEstorno reads.
    m_contaCredito = DBLkpCmbCta_Operacao2->KeyValue().toInt();
    Transferencia t;
    t.iID_Titulo = iID_Titulo;
    t.vValor = Valor();
    t.iID_CtaDebito = Tag(LbID_CtaOperacao);
    t.dData = QDate::fromString(Hint(LbDta_Baixa), QStringLiteral("dd/MM/yyyy"));
    t.iID_Usuario = fIdUsuarioLogado();
    // The holder is that of the credit account, taken from its row in the list. If the account is
    // not found there, the field keeps its default.
    if (CdsCta_Operacao2->Locate(QStringLiteral("ID_CtaBancaria"), m_contaCredito))
        t.iID_Correntista = fInteiroCampo(CdsCta_Operacao2, "ID_Correntista");
    t.iID_TituloCredito = m_tituloCredito;
    t.iID_CtaCredito = m_contaCredito;
    // The text goes inside the command in addition to the observation row that pGravaObs writes
    // under the debit title's key.
    t.sObs = DBMemoObs->toPlainText().trimmed();
    return fComandoI3(t);
}

// Both legs travel in one command. The credit title and account come from the members that
// pAbreExistente set, so this holds only for a transfer that was opened, not for one being
// entered.
QString TFrmMov_Transferencia::fComandoEstorno()
{
    Transferencia t;
    t.iID_Titulo = fInteiroCampo(Titulo(), "ID_Titulo");
    t.vValor = Valor();
    t.iID_CtaDebito = Tag(LbID_CtaOperacao);
    t.dData = QDate::fromString(Hint(LbDta_Baixa), QStringLiteral("dd/MM/yyyy"));
    t.iID_TituloCredito = m_tituloCredito;
    t.iID_CtaCredito = m_contaCredito;
    return fComandoE3(t);
}

// The page receives just the debit leg, with kind 0, because the module's account is the one the
// money leaves. Document, history and chart account are passed empty, as the form has none; for an
// edited transfer nothing on the page changes.
void TFrmMov_Transferencia::pAposInclusao()
{
    if (!Novo())
        return;
    m_mod->pAcrescentaMovimento(fInteiroCampo(Titulo(), "ID_Titulo"), DtpDta_Baixa->date(), QVariant(), Valor(), 0,
                                QString(), QString());
    m_mod->pAjustaSaldo(Valor(), 0, false);
}

// The balance is corrected once, for the debit account, but both legs are removed from the page,
// since the reversal covers the pair.
void TFrmMov_Transferencia::pAposEstorno(int iID_Titulo, Currency vValor)
{
    m_mod->pAjustaSaldo(vValor, 0, true);
    m_mod->pRemoveMovimento(iID_Titulo);
    m_mod->pRemoveMovimento(m_tituloCredito);
}

void TFrmMov_Transferencia::FormClose()
{
    TFrmMovBase::FormClose();
    CdsCta_Operacao2->Close();
}

} // namespace vemo

#include "moc_UMov_Financeiro.cpp"
