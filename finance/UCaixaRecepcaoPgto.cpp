/*
 * Takes one attendance from an unpaid draft to a recorded cash-desk order. The draft lives in
 * CdsPed_Caixa, which FormShow opens and appends to and which the controls edit. Confirming checks
 * the values from Pagamento, calls the server through fExecPgto_Caixa and then reopens the same
 * data set on the order it answered. m_iID_Pedido is the switch for the whole dialog: at 0 the
 * inputs are open, above 0 they are locked and the prints may run. pHabControles turns that state
 * into enabled controls, so it must run after each change of it.
 */
#include "UCaixaRecepcaoPgto.h"

#include "UCta_ReceberComum.h"

#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UPacotes.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

using namespace finance;

namespace {

// Places a caption and its framed value side by side, taking two grid columns: a pair at column 0
// fills 0 and 1, a pair at column 2 fills 2 and 3. Returns the value label, so that FormShow can
// fill it later.
QLabel* valor(QWidget* pai, QGridLayout* g, int linha, int coluna, const char* nome, const QString& rotulo,
              const QString& texto)
{
    g->addWidget(new QLabel(rotulo, pai), linha, coluna);
    QLabel* l = MakeLabel(pai, nome, texto);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(120);
    g->addWidget(l, linha, coluna + 1);
    return l;
}

// Ctrl+Delete deletes no row of a grid; Delete and typed characters change
// no combo chosen from its list.
class FiltroTeclasCaixa : public QObject {
public:
    using QObject::QObject;

protected:
    // For a combo the answer is given here and the base filter is not asked. Keys that carry no
    // text, such as the arrows, still pass and move through the list, while Tab, Return, Enter and
    // Escape carry text but are let through for moving on and closing.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (qobject_cast<QComboBox*>(o))
                return k->key() == Qt::Key_Delete || (!k->text().isEmpty() && k->key() != Qt::Key_Tab
                                                      && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter
                                                      && k->key() != Qt::Key_Escape);
            // Reached only by objects that are not combos. Delete without Ctrl goes on as usual,
            // so text can still be edited.
            if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier))
                return true;
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

// Callers need no more than a QObject for installEventFilter, so the filter class can stay private
// to this file. One filter may serve several widgets, as it does for both combos of the dialog.
QObject* fFiltroTeclasCaixa(QObject* Dono)
{
    return new FiltroTeclasCaixa(Dono);
}

// Keeps its own copy of the attendance but only a pointer to the desk's list, which it does not
// own. The controls are bound here while the data set is still closed; FormShow loads the data.
TFrmCaixaRecepcaoPgto::TFrmCaixaRecepcaoPgto(const AtendimentoCaixa& Atendimento, ClientDataSet* CdsCaixaRecepcao,
                                             QWidget* parent)
    : FormBase(parent), m_atendimento(Atendimento), m_cdsCaixa(CdsCaixaRecepcao)
{
    setObjectName(QStringLiteral("FrmCaixaRecepcaoPgto"));
    SetCaption(QStringLiteral("Vemo® q5 - Pagamento no Caixa"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

    CdsPed_Caixa = fConjuntoForm(this, "CdsPed_Caixa");
    CdsPed_Caixa->SetRemoteServer(DM1->DMComercial);
    CdsPed_Caixa->SetProviderName(QStringLiteral("DspPed_Caixa"));
    DsPed_Caixa = new DataSource(CdsPed_Caixa, this);

    auto* raiz = new QVBoxLayout(this);
    auto* cab = new QGroupBox(QStringLiteral("Atendimento"), this);
    auto* g = new QGridLayout(cab);
    LbID_Atendimento = valor(cab, g, 0, 0, "LbID_Atendimento", QStringLiteral("Número Atendimento"), QString());
    LbCod_Senha = valor(cab, g, 0, 2, "LbCod_Senha", QStringLiteral("Número Senha"), QString());
    LbEmpresa = valor(cab, g, 1, 0, "LbEmpresa", QStringLiteral("Empresa"), QString());
    // valor has already put the label in one cell; adding it again moves it to a cell that spans
    // columns 1 to 3, leaving room for long names.
    g->addWidget(LbEmpresa, 1, 1, 1, 3);
    LbFuncionario = valor(cab, g, 2, 0, "LbFuncionario", QStringLiteral("Funcionário"), QString());
    g->addWidget(LbFuncionario, 2, 1, 1, 3);
    LbTipo_Exame = valor(cab, g, 3, 0, "LbTipo_Exame", QStringLiteral("Tipo de Exame"), QString());
    LbAtendimento = valor(cab, g, 3, 2, "LbAtendimento", QStringLiteral("Atendimento"), QString());
    g->addWidget(new QLabel(QStringLiteral("Valor"), cab), 4, 0);
    LbVlr_Total = MakeLabel(cab, "LbVlr_Total", QString());
    QFont f = LbVlr_Total->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    LbVlr_Total->setFont(f);
    g->addWidget(LbVlr_Total, 4, 1, 1, 3);
    raiz->addWidget(cab);

    auto* meio = new QHBoxLayout;
    DBRgpTipo_Pgto = MakeNamed<DBRadioGroup>(this, "DBRgpTipo_Pgto");
    DBRgpTipo_Pgto->setTitle(QStringLiteral("Forma de Pagamento"));
    // The second list holds the values stored in Tipo_Pgto, one for each caption in the same
    // order: "Cheque" stores 3. The order must match the texts in fTipoPgtoCaixa.
    DBRgpTipo_Pgto->SetItems({QStringLiteral("Dinheiro"), QStringLiteral("Boleto"), QStringLiteral("Cartão"),
                              QStringLiteral("Cheque")},
                             {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    DBRgpTipo_Pgto->setDataSource(DsPed_Caixa);
    DBRgpTipo_Pgto->setDataField(QStringLiteral("Tipo_Pgto"));
    meio->addWidget(DBRgpTipo_Pgto);

    // The card and cheque panels share one place.
    auto* lugar = new QWidget(this);
    auto* pilha = new QGridLayout(lugar);
    pilha->setContentsMargins(0, 0, 0, 0);
    PnlCartao = MakeNamed<QGroupBox>(lugar, "PnlCartao");
    static_cast<QGroupBox*>(PnlCartao)->setTitle(QStringLiteral("Cartão"));
    auto* gc = new QGridLayout(PnlCartao);
    QObject* filtro = fFiltroTeclasCaixa(this);
    gc->addWidget(new QLabel(QStringLiteral("Bandeira do Cartão"), PnlCartao), 0, 0);
    CmbCartao_Bandeira = MakeNamed<QComboBox>(PnlCartao, "CmbCartao_Bandeira");
    // The order of the items matters, because the brand is saved and sent as its position plus 1.
    CmbCartao_Bandeira->addItems(fBandeirasCartao());
    CmbCartao_Bandeira->installEventFilter(filtro);
    gc->addWidget(CmbCartao_Bandeira, 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("Operação"), PnlCartao), 1, 0);
    CmbCartao_Pgto = MakeNamed<QComboBox>(PnlCartao, "CmbCartao_Pgto");
    CmbCartao_Pgto->addItems(fOperacoesCartao());
    CmbCartao_Pgto->installEventFilter(filtro);
    gc->addWidget(CmbCartao_Pgto, 1, 1);
    gc->addWidget(new QLabel(QStringLiteral("Número Parcelas"), PnlCartao), 2, 0);
    DBEdCartao_Parcelas = MakeNamed<DBEdit>(PnlCartao, "DBEdCartao_Parcelas");
    DBEdCartao_Parcelas->setDataSource(DsPed_Caixa);
    DBEdCartao_Parcelas->setDataField(QStringLiteral("Cartao_Parcelas"));
    gc->addWidget(DBEdCartao_Parcelas, 2, 1);
    gc->addWidget(new QLabel(QStringLiteral("Número Autorização"), PnlCartao), 3, 0);
    DBEdCartao_Aut = MakeNamed<DBEdit>(PnlCartao, "DBEdCartao_Aut");
    DBEdCartao_Aut->setDataSource(DsPed_Caixa);
    DBEdCartao_Aut->setDataField(QStringLiteral("Cartao_Aut"));
    gc->addWidget(DBEdCartao_Aut, 3, 1);
    PnlCheque = MakeNamed<QGroupBox>(lugar, "PnlCheque");
    static_cast<QGroupBox*>(PnlCheque)->setTitle(QStringLiteral("Cheque"));
    auto* gq = new QGridLayout(PnlCheque);
    gq->addWidget(new QLabel(QStringLiteral("Código Banco"), PnlCheque), 0, 0);
    DBEdCheq_Banco = MakeNamed<DBEdit>(PnlCheque, "DBEdCheq_Banco");
    DBEdCheq_Banco->setDataSource(DsPed_Caixa);
    DBEdCheq_Banco->setDataField(QStringLiteral("Cheq_Banco"));
    gq->addWidget(DBEdCheq_Banco, 0, 1);
    gq->addWidget(new QLabel(QStringLiteral("Número Cheque"), PnlCheque), 1, 0);
    DBEdCheq_Numero = MakeNamed<DBEdit>(PnlCheque, "DBEdCheq_Numero");
    DBEdCheq_Numero->setDataSource(DsPed_Caixa);
    DBEdCheq_Numero->setDataField(QStringLiteral("Cheq_Numero"));
    gq->addWidget(DBEdCheq_Numero, 1, 1);
    gq->setRowStretch(2, 1);
    // Both panels sit in the same cell and would overlap if shown together; DBRgpTipo_PgtoChange
    // shows one at most.
    pilha->addWidget(PnlCartao, 0, 0);
    pilha->addWidget(PnlCheque, 0, 0);
    // Keeps the space reserved when both panels are hidden, so the layout does not jump as the
    // kind changes.
    lugar->setMinimumSize(330, 150);
    meio->addWidget(lugar, 1);
    raiz->addLayout(meio);

    CkbSomenteRecibo = MakeNamed<QCheckBox>(this, "CkbSomenteRecibo");
    CkbSomenteRecibo->setText(QStringLiteral("Somente Recibo"));
    CkbSomenteRecibo->setChecked(true);
    raiz->addWidget(CkbSomenteRecibo);

    auto* botoes = new QHBoxLayout;
    BtnConfirmar = MakeButton(this, "BtnConfirmar", QStringLiteral("Confirmar Pagamento"));
    BtnReciboPgto = MakeButton(this, "BtnReciboPgto", QStringLiteral("Recibo de Pagamento"));
    BtnEmitirBoleto = MakeButton(this, "BtnEmitirBoleto", QStringLiteral("Emitir Boleto"));
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnReciboPgto);
    botoes->addWidget(BtnEmitirBoleto);
    raiz->addLayout(botoes);

    connect(BtnConfirmar, &QPushButton::clicked, this, [this] { Guard([this] { BtnConfirmarClick(); }); });
    connect(BtnReciboPgto, &QPushButton::clicked, this, [this] { Guard([this] { BtnReciboPgtoClick(); }); });
    connect(BtnEmitirBoleto, &QPushButton::clicked, this, [this] { Guard([this] { BtnEmitirBoletoClick(); }); });
    for (QComboBox* c : {CmbCartao_Bandeira, CmbCartao_Pgto}) {
        // These combos are not bound to the data set, so their choice is copied to the row by
        // hand. The activated signal comes only from the user's choice, so the setCurrentIndex
        // calls in FormShow do not write here.
        connect(c, &QComboBox::activated, this, [this, c](int i) {
            Guard([this, c, i] {
                // Once there is an order the row is the server's record, no longer a draft, and
                // must not be edited.
                if (!CdsPed_Caixa->Active() || m_iID_Pedido > 0)
                    return;
                // The draft appended by FormShow already accepts values; Edit is needed only when
                // the row is merely being browsed.
                if (CdsPed_Caixa->State() == DataSetState::Browse)
                    CdsPed_Caixa->Edit();
                // The brand counts from 1 and the operation from 0: the first brand is stored as
                // 1, "Crédito" as 0 and "Débito" as 1.
                if (c == CmbCartao_Bandeira)
                    CdsPed_Caixa->FieldByName(QStringLiteral("Cartao_Bandeira"))->SetAsInteger(i + 1);
                else
                    CdsPed_Caixa->FieldByName(QStringLiteral("Cartao_Pgto"))->SetAsInteger(i);
            });
        });
    }
    resize(560, 420);
}

// Fills the heading from the copied attendance, then prepares the draft row with its defaults. The
// change handler is connected last, after the defaults are in.
void TFrmCaixaRecepcaoPgto::FormShow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    LbID_Atendimento->setText(QString::number(m_atendimento.iID_Atendimento));
    LbCod_Senha->setText(m_atendimento.sCod_Senha);
    LbEmpresa->setText(m_atendimento.sEmpresa);
    LbFuncionario->setText(m_atendimento.sFuncionario);
    LbTipo_Exame->setText(m_atendimento.sTipoExame);
    LbAtendimento->setText(m_atendimento.sAtendimento);
    // The amount is rounded to cents by the same fCentavos that fValorPgtoCaixa uses, so the value
    // shown is the value sent.
    LbVlr_Total->setText(fMoedaCaixa(fCentavos(m_atendimento.vTotal)));

    CdsPed_Caixa->Close();
    // The parameters must exist before ParamByName can set them; they are fetched once and kept
    // for later openings.
    if (CdsPed_Caixa->params().isEmpty())
        CdsPed_Caixa->FetchParams();
    // Uses -1 for both keys instead of a real order, since the payment has none yet; the row to
    // fill in is the one appended below.
    CdsPed_Caixa->ParamByName(QStringLiteral("ID_Empresa")).value = -1;
    CdsPed_Caixa->ParamByName(QStringLiteral("ID_Pedido")).value = -1;
    CdsPed_Caixa->Open();
    CdsPed_Caixa->Append();
    const auto define = [this](const char* campo, const QVariant& v) {
        CdsPed_Caixa->FieldByName(QString::fromLatin1(campo))->SetValue(v);
    };
    define("ID_Empresa", DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger());
    define("ID_Atendimento", m_atendimento.iID_Atendimento);
    // The defaults are cash, the first brand, credit and one instalment. The combos are set to
    // match by hand: brand 1 in the row is index 0 in the list.
    define("Tipo_Pgto", 0);
    define("Cartao_Bandeira", 1);
    define("Cartao_Pgto", 0);
    define("Cartao_Parcelas", 1);
    CmbCartao_Bandeira->setCurrentIndex(0);
    CmbCartao_Pgto->setCurrentIndex(0);
    // Set after the default was written, so that write does not call the handler; the direct call
    // below sets the panels for the first time.
    CdsPed_Caixa->FieldByName(QStringLiteral("Tipo_Pgto"))->OnChange = [this](Field&) { DBRgpTipo_PgtoChange(); };
    DBRgpTipo_PgtoChange();
    pHabControles();
}

// Drops the row being edited, then the pending changes, then closes. The draft is not sent to the
// server by this data set: the payment travels only in the fPgto_Caixa call, so closing before
// confirming records nothing.
void TFrmCaixaRecepcaoPgto::FormClose()
{
    if (CdsPed_Caixa->Active()) {
        if (CdsPed_Caixa->State() != DataSetState::Browse)
            CdsPed_Caixa->Cancel();
        CdsPed_Caixa->CancelUpdates();
        CdsPed_Caixa->Close();
    }
}

// Falls back to 0, "Dinheiro", when the set is closed, the field is missing or its value is null,
// so callers need no check of their own. After a payment it reads the kind from the recorded
// order.
int TFrmCaixaRecepcaoPgto::fTipoPgto() const
{
    const Field* f = CdsPed_Caixa->Active() ? CdsPed_Caixa->FindField(QStringLiteral("Tipo_Pgto")) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

void TFrmCaixaRecepcaoPgto::DBRgpTipo_PgtoChange()
{
    const int tipo = fTipoPgto();
    PnlCartao->setVisible(tipo == tpCartao);
    PnlCheque->setVisible(tipo == tpCheque);
}

// Only the kind comes from the row; the rest is read straight from the controls. The brand is the
// index plus 1, so index 3 gives 4, matching what the combo handler stores.
PgtoCaixa TFrmCaixaRecepcaoPgto::Pagamento() const
{
    PgtoCaixa p;
    p.iTipo_Pgto = fTipoPgto();
    p.iBandeira = CmbCartao_Bandeira->currentIndex() + 1;
    p.iOperacao = CmbCartao_Pgto->currentIndex();
    p.sParcelas = DBEdCartao_Parcelas->text();
    p.sAutorizacao = DBEdCartao_Aut->text();
    p.sBanco = DBEdCheq_Banco->text();
    p.sCheque = DBEdCheq_Numero->text();
    return p;
}

// The order of the steps matters: check, ask, call the server, note the order, and only then
// replace the draft and touch the desk's list.
void TFrmCaixaRecepcaoPgto::BtnConfirmarClick()
{
    // An attendance already paid in this dialog is not sent a second time.
    if (m_iID_Pedido > 0)
        return;
    // The error names the control to correct by its object name, so the names given in the
    // constructor must match those in fValidaPgtoCaixa. The focus moves before the message is
    // shown.
    if (const std::optional<ErroPgtoCaixa> erro = fValidaPgtoCaixa(Pagamento())) {
        if (auto* w = findChild<QWidget*>(erro->sControle))
            w->setFocus();
        MsgBoxAbort(erro->sMensagem);
    }
    if (!Confirma(QStringLiteral("Confirma o pagamento?")))
        return;
    // Runs on each way out from here, an exception included, so the buttons always agree with
    // m_iID_Pedido.
    const auto habilita = qScopeGuard([this] { pHabControles(); });
    m_iID_Pedido = 0;
    const int pedido = fExecPgto_Caixa();
    // An answer of zero or less is not an order. m_iID_Pedido stays 0 and the draft is kept, so
    // the inputs remain open.
    if (pedido <= 0) {
        MsgBox(QStringLiteral("O servidor não registrou o pagamento (resposta %1). Clique em Atualizar Caixa e confira "
                              "em Movimento do Caixa antes de receber de novo.")
                   .arg(pedido));
        return;
    }
    // Noted before the data set is reopened: if the reopening throws, the dialog is already locked
    // against a second payment.
    m_iID_Pedido = pedido;
    // Detached before the row is replaced, so that the steps below do not switch the panels; they
    // stay as they were when the payment was confirmed.
    CdsPed_Caixa->FieldByName(QStringLiteral("Tipo_Pgto"))->OnChange = nullptr;
    if (CdsPed_Caixa->State() != DataSetState::Browse)
        CdsPed_Caixa->Cancel();
    CdsPed_Caixa->CancelUpdates();
    CdsPed_Caixa->Close();
    if (CdsPed_Caixa->params().isEmpty())
        CdsPed_Caixa->FetchParams();
    CdsPed_Caixa->ParamByName(QStringLiteral("ID_Empresa")).value =
        DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger();
    // From here the set shows the recorded order instead of the draft, which the receipt and slip
    // buttons read.
    CdsPed_Caixa->ParamByName(QStringLiteral("ID_Pedido")).value = pedido;
    CdsPed_Caixa->Open();
    // Takes the paid attendance off the desk's list without reloading it. Locate comes first
    // because Delete works on the current row; a closed list or an absent row is left alone.
    if (m_cdsCaixa && m_cdsCaixa->Active()
        && m_cdsCaixa->Locate(QStringLiteral("ID_Atendimento"), m_atendimento.iID_Atendimento))
        m_cdsCaixa->Delete();
}

// Sends the payment and returns the server's answer unchanged; BtnConfirmarClick decides what it
// means. The wait cursor is restored even if the call throws.
int TFrmCaixaRecepcaoPgto::fExecPgto_Caixa()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const PgtoCaixa p = Pagamento();
    // "Somente Recibo" checked sends 0, unchecked sends 1.
    const qint16 tipoFatura = CkbSomenteRecibo->isChecked() ? 0 : 1;
    return TDMComercialClient(DM1->SQLConn)
        .fPgto_Caixa(DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger(), m_atendimento.iID_Cliente,
                     m_atendimento.iID_Atendimento, m_atendimento.iID_Local, fIDUsuarioLogado(),
                     fValorPgtoCaixa(m_atendimento.vTotal), fTextoPgtoCaixa(p), tipoFatura, qint16(p.iTipo_Pgto), 0);
}

// Inputs are open only while there is no order, prints only when there is one and its row was
// read. If the order's row could not be read, both groups stay off.
void TFrmCaixaRecepcaoPgto::pHabControles()
{
    const bool aberto = m_iID_Pedido == 0;
    BtnConfirmar->setEnabled(aberto);
    DBRgpTipo_Pgto->setEnabled(aberto);
    CkbSomenteRecibo->setEnabled(aberto);
    CmbCartao_Bandeira->setEnabled(aberto);
    CmbCartao_Pgto->setEnabled(aberto);
    for (DBEdit* e : {DBEdCartao_Parcelas, DBEdCartao_Aut, DBEdCheq_Banco, DBEdCheq_Numero})
        pHabDBEdit(e, aberto);
    BtnReciboPgto->setEnabled(m_iID_Pedido > 0 && CdsPed_Caixa->Active() && !CdsPed_Caixa->IsEmpty());
    // The slip needs all that the receipt needs, and the kind must be "Boleto" as well, so the
    // receipt button has to be set first.
    BtnEmitirBoleto->setEnabled(BtnReciboPgto->isEnabled() && fTipoPgto() == tpBoleto);
}

// The report receives its keys as one text, each ended by a semicolon: company 3 and order 120
// give "3;120;".
void TFrmCaixaRecepcaoPgto::BtnReciboPgtoClick()
{
    pExecutaPacote(QStringLiteral("rpt_cash_receipt.bpl"), QStringLiteral("TQRFrm_ReciboCaixa"),
                   QStringLiteral("QuickRep1"),
                   DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsString() + u';'
                       + CdsPed_Caixa->FieldByName(QStringLiteral("ID_Pedido"))->AsString() + u';',
                   2, 0);
}

void TFrmCaixaRecepcaoPgto::BtnEmitirBoletoClick()
{
    // The title number is read from the order's row on the first click and kept, so later clicks
    // reuse it. An order without a title leaves it at 0 and nothing opens.
    if (m_iID_Titulo == 0 && CdsPed_Caixa->Active() && !CdsPed_Caixa->IsEmpty())
        m_iID_Titulo = CdsPed_Caixa->FieldByName(QStringLiteral("ID_Titulo"))->AsInteger();
    if (m_iID_Titulo <= 0)
        return;
    // Company 3 and title 45 give "3;45;1;".
    pExecutaPacoteBoleto(QStringLiteral("rpt_bank_slip.bpl"), QStringLiteral("TFrmPrinc_Boleto"),
                         CdsPed_Caixa->FieldByName(QStringLiteral("ID_Empresa"))->AsString() + u';'
                             + QString::number(m_iID_Titulo) + QStringLiteral(";1;"),
                         0);
}

} // namespace vemo

#include "moc_UCaixaRecepcaoPgto.cpp"
