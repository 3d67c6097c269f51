// Receivable titles from the main window as a user goes: "Contas a Receber"
// of the finance list opens the module; a title of R$ 1.000,00 in three
// instalments on a fixed day becomes 333,33 / 333,33 / 333,34; the second is
// settled four days late with the bank's minimum interest and fine (a
// cent less is refused), its receipt asked for, then reversed; the third is
// cancelled with a reason; the instalments are found by calendar and by
// parameters; and the title, with no settled instalment, is deleted. Then a
// payable, paid by cheque and in part (below). With VEMO_CAPTURAS the windows
// are saved as pictures.

#include "FinanceiroTestSupport.h"

#include "config/PercursoDireitosSupport.h"
#include "finance/UCta_Pagar.h"
#include "finance/UCta_Receber.h"
#include "finance/UCta_ReceberComum.h"
#include "finance/UCta_ReceberParc.h"
#include "finance/UModCta_Receber.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// The identifiers in this file are fixed numbers used in the SQL and in the lookups of the forms
// alike. A new walk-through needs numbers of its own, or ON CONFLICT DO NOTHING would quietly
// leave the older row in place.
constexpr int kChefe = 960383;
const QString kSenhaChefe = QStringLiteral("T1tul0s83");
const char* const kPasta = "83";
constexpr int kCliente = 8381;
constexpr int kConta = 83;

// Shared ground of the title tests: SetUp gives a supervisor, a client, a bank account with
// late-payment rates, a plan of accounts and a cancellation reason, and the static helpers drive
// the form fields. PercursoPagar derives from it, so a change here reaches the payables as well.
class PercursoTitulos : public FinanceiroServidor {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the queries and the supervisor's creation below
        // rely on it.
        FinanceiroServidor::SetUp();
        // Once for the suite: the payables' walk-through logs in as her too.
        if (valorSql(QStringLiteral("SELECT count(*) FROM Usu_Cfg WHERE ID_Usuario = %1").arg(kChefe)).toInt() == 0)
            fCriaSupervisor(kChefe, QStringLiteral("Rita Recebimentos"), QStringLiteral("rita83"), kSenhaChefe);
        sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '45723174000110' WHERE ID_Pessoa = 1 AND Nro_Docto IS NULL"));
        // Row counts on Titulos and the unfiltered parcelas() and liquidos() read whole tables, so
        // a title left by an earlier test would spoil their results.
        sql(QStringLiteral("DELETE FROM Titulos"));
        // These two rates give the amounts the first test expects: 0.5 is a percentage per day
        // late and 2 a percentage charged once. Changing either one changes the 6,67 and 346,67
        // checked further down.
        sql(QStringLiteral("UPDATE Bancos SET Juros_DiaAtraso = 0.5, Multa_AposVenc = 2 WHERE Cod_Banco = '237'"));
        // Unlike the titles, the registers are kept between tests, so the insert must bear being
        // repeated. The doubled apostrophe is SQL quoting; the stored name has a single one, as
        // the form is expected to show it.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Metalúrgica D''Ávila Ltda', 1, 0)"
                           " ON CONFLICT DO NOTHING").arg(kCliente));
        sql(QStringLiteral("INSERT INTO Banc_Carteiras (ID_Carteira, Cod_Banco, Cod_Carteira, Descricao) VALUES"
                           " (8381, '237', '09', 'Cobrança Simples') ON CONFLICT DO NOTHING"));
        // The account belongs to bank 237, whose rates were set above, and refers to collection
        // type 8381, which is why that row is inserted first.
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Cta_Numero,"
                           " Cta_Digito, ID_Correntista, ID_Carteira) VALUES (%1, 1, '237', '8301', '83833', '3', 1, 8381)"
                           " ON CONFLICT DO NOTHING").arg(kConta));
        // Three levels of one branch: 83, 8301 and 8301001. The tests choose the level 3 entry for
        // a title.
        sql(QStringLiteral("INSERT INTO Pla_Contas (ID_PlaConta, Cod_PlaConta, Descricao, Tipo_PlaConta, Nivel) VALUES"
                           " (8388, '83', 'Receitas de Serviços 83', 1, 1), (8389, '8301', 'Exames 83', 1, 2),"
                           " (8390, '8301001', 'Exames Ocupacionais 83', 1, 3) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Mot_CancTit (ID_MotCancTit, Descricao) VALUES (8381, 'Serviço não prestado')"
                           " ON CONFLICT DO NOTHING"));
    }

    // QLineEdit emits editingFinished by itself only on Return or when focus is lost, so it is
    // emitted by hand here for the form to react as if the user had left the field.
    static void escreve(QLineEdit* e, const QString& t)
    {
        digita(e, t);
        Q_EMIT e->editingFinished();
    }
    // Opens and closes the list as a user would, then takes the first entry containing the text,
    // so a fragment such as "83833 - 3" is enough if it is unique. A failed ASSERT leaves only
    // this helper: the calling test goes on with the old choice.
    static void escolhe(DBLookupComboBox* c, const QString& texto)
    {
        c->showPopup();
        c->hidePopup();
        const int i = c->findText(texto, Qt::MatchContains);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so a form listening for that signal has to be told here.
        Q_EMIT c->activated(i);
    }
    // Puts the instalments on one line as number:status:value, in order of number, for instance
    // "1:0:333.33 2:1:333.33". In these tests status 0 is open, 1 settled and 2 cancelled. A row
    // with a null in one of the three is skipped by string_agg, so it would show as a missing
    // instalment.
    static QString parcelas()
    {
        return valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Status || ':' || Vlr_Parcela, ' ' ORDER BY"
                                       " Parcela) FROM Tit_Parcelas"))
            .toString();
    }
};

TEST_F(PercursoTitulos, ATitleInThreeInstalmentsSettledReversedCancelledFoundAndDeleted)
{
    RespostaLogin chefe{QStringLiteral("rita83"), kSenhaChefe};
    auto frm = fIniciaPrograma(chefe);
    const QDate hoje = QDate::currentDate();
    // Issued so that the second instalment fell due four days ago.
    const QDate emissao = hoje.addDays(-4).addMonths(-1).addDays(-10);
    // The steps of the issue date are undone in reverse. With today 20 May, issue is 6 April, the
    // first instalment falls due on 16 April and the second on 16 May, four days ago.
    const QDate venc2 = emissao.addDays(10).addMonths(1);
    // Month ends can shift the due date. On 4 April 2023 the way back passes 31 March and lands on
    // 28 February, so the second falls due on 28 March, seven days ago. Settling on 1 April keeps
    // the delay at four days and the charges at 6,67.
    const QDate baixa = venc2.addDays(4) <= hoje ? venc2.addDays(4) : hoje;
    // Counted up to today and not up to the settlement date, because the panel of the form is read
    // before a settlement date is entered. In the month-end case above it is 7 while the charges
    // still cover 4 days.
    const int dias = int(venc2.daysTo(hoje));
    QStringList vistos;
    QString recusaJuros;

    // The instalment form on a row of the title form: what each visit does.
    std::function<void(TFrmCta_ReceberParc&)> naParcela;
    // One handler serves the dialogs as they nest: the module's button opens the title form, whose
    // button opens the instalment form, and each call returns before the outer one goes on. It
    // holds naParcela by reference, so the title branch can change the next visit's steps. A
    // dialog of another kind is cancelled.
    ModalScope modal([&](QDialog* d) -> int {
        vistos << d->objectName();
        if (auto* p = dynamic_cast<TFrmCta_ReceberParc*>(d)) {
            // naParcela must have been assigned before an instalment form opens: calling an empty
            // std::function throws.
            naParcela(*p);
            // A settlement closes the form by itself, but a reversal or a cancellation leaves it
            // open, and this click then ends the visit.
            if (p->isVisible())
                p->BtnCancelar->click();
            return p->result();
        }
        if (auto* t = dynamic_cast<TFrmCta_Receber*>(d)) {
            EXPECT_TRUE(t->windowTitle().endsWith(QStringLiteral(" - Incluindo novo registro")));
            escreve(t->DBEdNro_Docto, QStringLiteral("4512"));
            // The date goes straight into the dataset field, ahead of the instalments being made,
            // because their due dates are counted from it.
            t->Titulo()->FieldByName(QStringLiteral("Dta_Emissao"))->SetValue(emissao);
            escreve(t->DBEdVlr_Titulo, QStringLiteral("1000,00"));
            escreve(t->EdCod_Cliente, QString::number(kCliente));
            EXPECT_EQ(t->EdNome_Cliente->text(), QStringLiteral("Metalúrgica D'Ávila Ltda"));
            escolhe(t->DBLkpCmbPla_Contas, QStringLiteral("Exames Ocupacionais 83"));
            digita(t->EdNroParcelas, QStringLiteral("3"));
            // With more than one instalment the fixed day is offered and already ticked, which
            // shuts the interval in days: the due dates then advance by month, as the calculation
            // of venc2 assumes.
            EXPECT_TRUE(t->CkbFixarDias->isEnabled());
            EXPECT_TRUE(t->CkbFixarDias->isChecked());
            EXPECT_FALSE(t->EdIntervaloDias->isEnabled());
            escolhe(t->DBLkpCmbCta_Origem, QStringLiteral("83833 - 3"));
            captura(t, kPasta, "02-titulo-novo");
            // The answer is given before the click because the question is asked and answered
            // while click() is still running. The same order holds for the other confirmations.
            log.answer(mbYes);
            t->BtnAtender->click();
            // Three times 333,33 makes 999,99, and the cent left over goes to the last instalment
            // so that the sum is again 1.000,00.
            EXPECT_EQ(parcelas(), QStringLiteral("1:0:333.33 2:0:333.33 3:0:333.34"));
            EXPECT_TRUE(t->TabShtParcelas->isVisible());
            captura(t, kPasta, "03-titulo-parcelas");

            // The second, four days late: 0,5 % a day and 2 % fine on 333,33.
            naParcela = [&](TFrmCta_ReceberParc& p) {
                // Read before the settlement date is changed, so the delay shown is the one up to
                // today.
                EXPECT_EQ(p.PanelDiasAtrasos->text(), QStringLiteral("<- %1 Dias Atrasados").arg(dias));
                escolhe(p.DBLkpCmbCta_Operacao, QStringLiteral("83833 - 3"));
                p.Parcela()->FieldByName(QStringLiteral("Dta_Baixa"))->SetValue(baixa);
                // Works out the minimum charges again for the date just set: 333,33 x 0,5 % x 4
                // days = 6,6666 and 333,33 x 2 % = 6,6666, both rounded to 6,67.
                p.pCalculaAtraso();
                EXPECT_EQ(p.EdVlr_JurosAuto->text(), QStringLiteral("R$ 6,67"));
                EXPECT_EQ(p.EdVlr_MultaAuto->text(), QStringLiteral("R$ 6,67"));
                // Interest one cent short, with the amount received lowered to match: 333,33 +
                // 6,66 + 6,67 = 346,66. The sum agrees, so the refusal can only come from the
                // minimum interest.
                escreve(p.DBEdVlr_Juros, QStringLiteral("6,66"));
                escreve(p.DBEdVlr_Multa, QStringLiteral("6,67"));
                escreve(p.DBEdVlr_Operacao, QStringLiteral("346,66"));
                p.BtnEfet_Baixa->click();
                // The refusal is kept now because later messages will follow it in the log; it is
                // checked after the windows have closed. value() gives an empty text instead of
                // failing when the log is empty.
                recusaJuros = log.texts().value(log.texts().size() - 1);
                escreve(p.DBEdVlr_Juros, QStringLiteral("6,67"));
                escreve(p.DBEdVlr_Operacao, QStringLiteral("346,67"));
                // 333,33 + 6,67 + 6,67 = 346,67, the net value that the amount received now
                // equals.
                EXPECT_EQ(p.DBEdVlr_Liquido->text(), QStringLiteral("346,67"));
                // Paid by cheque: its data opens with the operation and goes with the settlement.
                EXPECT_FALSE(p.DtpDta_BomPara->isEnabled());
                escolhe(p.DBLkpCmbOper_Financeira, QStringLiteral("Cheque"));
                EXPECT_TRUE(p.DtpDta_BomPara->isEnabled());
                EXPECT_EQ(p.CdsTit_Cheques->FieldByName(QStringLiteral("Status"))->AsInteger(), 1) << "a new cheque, issued";
                escreve(p.DBEdCod_Banco, QStringLiteral("237"));
                escreve(p.DBEdNro_Cheque, QStringLiteral("850301"));
                captura(&p, kPasta, "04-parcela-baixa");
                log.answer(mbYes);
                p.BtnEfet_Baixa->click();
                // A form still open means that the settlement was refused, and the log printed
                // with the failure tells why.
                EXPECT_FALSE(p.isVisible()) << log.texts().join(u'|').toStdString();
            };
            // The edit button works on the current row, so the cursor is placed on the instalment
            // first.
            EXPECT_TRUE(t->CdsTit_Parcelas->Locate(QStringLiteral("Parcela"), 2));
            t->BtnEdTit_Parcelas->click();
            // One text holds the three facts: settled, the amount received and a receipt number
            // given. In PostgreSQL a null in one of them makes the whole text null, so an absent
            // receipt also fails the comparison.
            EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || '/' || Vlr_Operacao || '/' || (ID_Recibo > 0)"
                                              " FROM Tit_Parcelas WHERE Parcela = 2")).toString(),
                      QStringLiteral("1/346.67/true"));
            // The join goes through the cheque's own identifier, so it proves that the bank
            // movement points to the cheque typed in the form and not merely that both rows exist.
            EXPECT_EQ(valorSql(QStringLiteral("SELECT count(*) FROM Cta_BancMovimentos M JOIN Tit_Cheques C ON"
                                              " C.ID_Cheque = M.ID_Cheque WHERE C.Nro_Cheque = 850301 AND C.Cod_Banco = '237'"
                                              " AND M.Parcela = 2")).toInt(), 1);
            captura(t, kPasta, "05-titulo-parcela-baixada");

            // Its receipt, then the reversal, which keeps the form open.
            naParcela = [&](TFrmCta_ReceberParc& p) {
                // One button serves both directions, and its caption tells which applies: a
                // settled instalment offers the reversal, an open one the settlement.
                EXPECT_EQ(p.BtnEfet_Baixa->text(), QStringLiteral("Estornar"));
                EXPECT_EQ(p.windowTitle(), QStringLiteral("Vemo® q5 - Contas Recebidas - Parcela"));
                captura(&p, kPasta, "06-parcela-recebida");
                // The receipt is asked for while the instalment is still settled. What the request
                // leaves in the log is checked at the end of the test.
                p.BtnImpr_Recibo->click();
                log.answer(mbYes);
                p.BtnEfet_Baixa->click();
                EXPECT_TRUE(p.isVisible());
                EXPECT_EQ(p.BtnEfet_Baixa->text(), QStringLiteral("Efetuar a Baixa"));
            };
            EXPECT_TRUE(t->CdsTit_Parcelas->Locate(QStringLiteral("Parcela"), 2));
            t->BtnEdTit_Parcelas->click();
            EXPECT_EQ(parcelas(), QStringLiteral("1:0:333.33 2:0:333.33 3:0:333.34"));
            // The reversal's movement keeps the cheque that paid it.
            EXPECT_EQ(valorSql(QStringLiteral("SELECT count(*) FROM Cta_BancMovimentos M JOIN Tit_Cheques C ON"
                                              " C.ID_Cheque = M.ID_Cheque WHERE C.Nro_Cheque = 850301 AND M.Parcela = 2"
                                              " AND M.Operacao = '-'")).toInt(), 1);

            // The third, cancelled with its reason.
            naParcela = [&](TFrmCta_ReceberParc& p) {
                // The first click has no reason chosen and must be turned down with a message, so
                // no answer is prepared for it. Only the second, with the reason filled in, gets
                // to the confirmation.
                p.BtnCanc_Parcelar->click();
                EXPECT_TRUE(log.texts().last().contains(QStringLiteral("motivo do cancelamento")));
                escolhe(p.DBLkpCmbMot_CancTit, QStringLiteral("Serviço não prestado"));
                log.answer(mbYes);
                p.BtnCanc_Parcelar->click();
                EXPECT_FALSE(p.BtnCanc_Parcelar->isEnabled());
                captura(&p, kPasta, "07-parcela-cancelada");
            };
            EXPECT_TRUE(t->CdsTit_Parcelas->Locate(QStringLiteral("Parcela"), 3));
            t->BtnEdTit_Parcelas->click();
            // Cancelling changes only the status, to 2: the row and its value stay, and the other
            // two instalments are still open.
            EXPECT_EQ(parcelas(), QStringLiteral("1:0:333.33 2:0:333.33 3:2:333.34"));
            captura(t, kPasta, "08-titulo-final");
            t->BtnOk->click();
            return t->result();
        }
        auto* m = dynamic_cast<TFrmModCta_Receber*>(d);
        if (!m)
            return int(mrCancel);
        // A maximized window would not keep the size given next, so it is brought back to normal
        // first and the pictures come out in the same dimensions.
        m->setWindowState(Qt::WindowNoState);
        m->resize(kLarguraTela, kAlturaSobBarra);
        captura(m, kPasta, "01-modulo");
        // The title form is opened by this click, and the whole title branch above runs before it
        // returns.
        m->BtnInCta_Receber->click();
        EXPECT_EQ(linhas(QStringLiteral("Titulos")), 1);

        // By calendar: the first instalment's due day (the open ones up to it).
        TFrmModCta_Receber::Aba& a = m->Abas[0];
        // Selecting a date in code does not emit clicked, so the signal is sent by hand for the
        // list to be loaded. Only the first instalment is due by that day, hence one row of
        // 333,33.
        a.Mcalend->setSelectedDate(emissao.addDays(10));
        Q_EMIT a.Mcalend->clicked(emissao.addDays(10));
        EXPECT_EQ(a.Lista->RecordCount(), 1);
        EXPECT_EQ(a.LbTotal->text(), QStringLiteral("Total: R$ 333,33"));
        // By parameters: the client.
        a.RgpTipoPesq->button(1)->click();
        escreve(a.EdCod_Cliente, QString::number(kCliente));
        a.BtnPesquisa->click();
        EXPECT_EQ(a.LbQtde->text(), QStringLiteral("Quantidade: 2")) << "the cancelled one is not open";
        // The reversed one keeps the interest and fine it was charged.
        EXPECT_EQ(a.LbTotal->text(), QStringLiteral("Total: R$ 680,00"));
        captura(m, kPasta, "09-modulo-parametros");
        // Both rows of the title marked: one deletion.
        a.Grid->SelectAll();
        log.answer(mbYes);
        m->BtnExCta_Receber->click();
        EXPECT_EQ(linhas(QStringLiteral("Titulos")), 0);
        EXPECT_EQ(a.Lista->RecordCount(), 0);
        return int(mrCancel);
    });
    // The module runs inside this call, so the checks below it are made when the dialogs have
    // closed.
    fEscolheEntrada(*frm, frm->LvFinanceiro, QStringLiteral("Contas a Receber"));
    // Guards the test itself: had the module never opened, the expectations in the handler would
    // not have run and nothing there could fail.
    EXPECT_TRUE(vistos.contains(QStringLiteral("FrmModCta_Receber"))) << vistos.join(u',').toStdString();
    EXPECT_TRUE(recusaJuros.contains(QStringLiteral("valor mínimo de juros de mora que deverá ser cobrado R$ 6,67.")))
        << recusaJuros.toStdString();
    EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Pacote não encontrado"))) << "the receipt was asked for";
    // A reversal adds an opposite movement and does not erase the first, so the account shows both
    // and they cancel out. They also outlast the deletion of the title.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Operacao || Vlr_Movimento, ' ' ORDER BY ID_Movimento)"
                                      " FROM Cta_BancMovimentos WHERE ID_CtaBancaria = %1").arg(kConta)).toString(),
              QStringLiteral("+346.67 -346.67"));
}

// "Contas Recebidas": a title whose only instalment was received today. Its
// reversal from the received view closes the instalment form and then the
// title form, which has no received instalment left, and the title leaves
// the received list.
TEST_F(PercursoTitulos, AReversalOnTheReceivedViewClosesBothFormsAndTakesTheTitleOffTheList)
{
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    // The received state is written directly in three linked rows: the title, its settled
    // instalment and the bank movement. $d$ is PostgreSQL's dollar quoting around the date.
    sql(QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Nro_Docto, Dta_Emissao, Vlr_Titulo, Tipo_Titulo,"
                       " Operacao, Status) VALUES (1, 8385, %1, 8385, $d$%2$d$, 100, 1, 1, 1)")
            .arg(kCliente)
            .arg(hoje));
    // arg() replaces each occurrence of the lowest marker left, so the date fills the three places
    // of %1 and then the account the two of %2. The order of the calls matters.
    sql(QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento, Vlr_Parcela, Vlr_Liquido,"
                       " Vlr_Operacao, ID_CtaOrigem, ID_CtaOperacao, ID_OperFinanceira, Dta_Baixa, ID_Recibo, Status)"
                       " VALUES (8385, 1, $d$%1$d$, $d$%1$d$, 100, 100, 100, %2, %2, 1, $d$%1$d$, 83851, 1)")
            .arg(hoje)
            .arg(kConta));
    // The movement carries the same title, instalment and receipt number, 83851, as the settled
    // instalment, so that the three rows agree as after a real receipt.
    sql(QStringLiteral("INSERT INTO Cta_BancMovimentos (ID_Empresa, ID_CtaBancaria, Dta_Movimento, Operacao, Vlr_Movimento,"
                       " ID_Titulo, Parcela, ID_Recibo) VALUES (1, %1, $d$%2$d$, '+', 100, 8385, 1, 83851)")
            .arg(kConta)
            .arg(hoje));
    RespostaLogin chefe{QStringLiteral("rita83"), kSenhaChefe};
    auto frm = fIniciaPrograma(chefe);
    QStringList vistos;
    bool parcelaFechou = false, tituloFechou = false;
    // -1 cannot be a row count, so a value left at -1 tells that the handler never got to the
    // module, which an empty list would not.
    int antes = -1, depois = -1;
    ModalScope modal([&](QDialog* d) -> int {
        vistos << d->objectName();
        if (auto* p = dynamic_cast<TFrmCta_ReceberParc*>(d)) {
            EXPECT_EQ(p->BtnEfet_Baixa->text(), QStringLiteral("Estornar"));
            log.answer(mbYes);
            p->BtnEfet_Baixa->click();
            // Noted before the fallback click on Cancelar, which would close the form and hide a
            // failure to close by itself.
            parcelaFechou = !p->isVisible();
            if (p->isVisible())
                p->BtnCancelar->click();
            return p->result();
        }
        if (auto* t = dynamic_cast<TFrmCta_Receber*>(d)) {
            EXPECT_EQ(t->windowTitle(), QStringLiteral("Vemo® q5 - Contas Recebidas"));
            t->BtnEdTit_Parcelas->click();
            // Taken as soon as the instalment form has returned, and again before the fallback
            // closes the title form.
            tituloFechou = !t->isVisible();
            if (t->isVisible())
                t->BtnCancelar->click();
            return t->result();
        }
        auto* m = dynamic_cast<TFrmModCta_Receber*>(d);
        if (!m)
            return int(mrCancel);
        // Going to the second page is enough to load the received titles: the count is taken
        // straight after, with no search clicked.
        m->PgcCta_Receber->setCurrentIndex(1);
        TFrmModCta_Receber::Aba& recebidas = m->Abas[1];
        antes = recebidas.Lista->RecordCount();
        // Opens the title form on the list's row and returns only after both nested forms have
        // closed. No search is made before the second count, so the list has to refresh by itself.
        recebidas.Abrir();
        depois = recebidas.Lista->RecordCount();
        return int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvFinanceiro, QStringLiteral("Contas a Receber"));
    EXPECT_TRUE(vistos.contains(QStringLiteral("FrmCta_ReceberParc"))) << vistos.join(u',').toStdString();
    EXPECT_TRUE(parcelaFechou) << "the instalment form closes after the reversal";
    EXPECT_TRUE(tituloFechou) << "the title form closes with no received instalment left";
    EXPECT_EQ(antes, 1);
    EXPECT_EQ(depois, 0) << "the title leaves the received list";
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Tit_Parcelas WHERE ID_Titulo = 8385")).toInt(), 0);
}

// Two finance clerks the supervisor ticks in the rights editor window, one
// given only "Contas a Pagar", the other only "Contas a Receber", neither a
// right on the registers of people: the payables' clerk picks the supplier a
// title pays in its search, the receivables' clerk the client a title is
// drawn on. The search of the other's people is refused naming the box of
// the rights editor, never a table.
TEST_F(PercursoTitulos, AClerkGivenOnlyHerTitlesModuleSearchesThePeopleHerTitlesName)
{
    constexpr int kFornecedorBusca = 8391;
    // The fixture provides only a client, so the supplier for the payables' search is added here.
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fornecedor, Status) VALUES (%1, 'Gráfica Ipê Amarelo', 1, 0)"
                       " ON CONFLICT DO NOTHING").arg(kFornecedorBusca));
    const QString senha = QStringLiteral("Cl3rk83");
    // The two cases mirror each other: each clerk's own search finds the person that is alheia for
    // the other. The flag pagar picks the search, and its negation the one to be refused.
    const struct {
        int id;
        const char* nome;
        const char* login;
        const char* modulo;
        bool pagar;
        const char* busca;
        int pessoa;
        const char* alheia; // a name the other search finds
    } casos[] = {{960391, "Paulo Pagamentos", "paulo83", "Contas a Pagar", true, "Gráfica Ipê", kFornecedorBusca,
                  "Metalúrgica D'Ávila"},
                 {960392, "Renata Recebimentos", "renata83", "Contas a Receber", false, "Metalúrgica D'Ávila", kCliente,
                  "Gráfica Ipê"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.login);
        // Removed and created again so that rights left by an earlier run cannot let a search
        // through.
        fRemoveUsuario(c.id);
        fCriaUsuarioNormal(c.id, QString::fromUtf8(c.nome), QString::fromLatin1(c.login), senha);
        {
            using C = CaixaEditor;
            const QString fin = QStringLiteral("Financeiro");
            // Ticks the finance group and, under it, the one module with consulting, altering and
            // including. Nothing is ticked on the registers of people, which is the condition
            // being tested.
            fSupervisorMarcaNoEditor(log, QStringLiteral("rita83"), kSenhaChefe, QString::fromUtf8(c.nome),
                                     {{fin}, {fin, QString::fromUtf8(c.modulo), {}, {C::Consultar, C::Alterar, C::Incluir}}});
            // A fatal failure inside a helper only leaves that helper, so the test has to stop
            // itself here and not go on with a clerk whose rights were not set.
            ASSERT_FALSE(HasFatalFailure());
        }
        RespostaLogin r{QString::fromLatin1(c.login), senha};
        auto frm = fIniciaPrograma(r);
        // The supervisor has just been at work in the editor; the searches below prove something
        // only if the session is now the clerk's.
        ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), c.id);
        // The search dialog: the text looked up, the rows it found, the
        // row found chosen when asked.
        int achados = -1;
        // Builds the handler for one search. The text and the choice are copied into it because it
        // outlives this call, while achados is shared by reference so that the row count can be
        // read outside.
        const auto pesquisa = [&](const char* texto, bool escolhe) {
            return [&achados, texto, escolhe](QDialog* d) {
                auto* p = dynamic_cast<TFrmPesquisa*>(d);
                if (!p)
                    return int(mrCancel);
                p->EdTextoPesquisa->setText(QString::fromUtf8(texto));
                p->BtnPesquisa->click();
                achados = p->DBGridPesquisa->model()->rowCount();
                if (!escolhe)
                    return int(mrCancel);
                p->BtnOk->click();
                return p->result();
            };
        };
        log.clear();
        std::optional<std::pair<int, QString>> escolha;
        {
            // The block limits the handler to one search, so that it is gone before the handler of
            // the refused search is installed.
            ModalScope dialogo(pesquisa(c.busca, true));
            escolha = finance::fEscolhePessoaTitulo(c.pagar);
        }
        EXPECT_TRUE(fRecusasDireito(log).isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(achados, 1);
        ASSERT_TRUE(escolha.has_value()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(escolha->first, c.pessoa);

        // The other titles' people: refused, the box named.
        log.clear();
        {
            // This search is for the other kind of person, and its handler cancels without
            // choosing, should the dialog open at all.
            ModalScope dialogo(pesquisa(c.alheia, false));
            EXPECT_FALSE(finance::fEscolhePessoaTitulo(!c.pagar).has_value());
        }
        const QStringList recusas = fRecusasDireito(log);
        // The log was cleared just before, so this single refusal belongs to the search above.
        ASSERT_EQ(recusas.size(), 1) << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(recusas[0].startsWith(QStringLiteral("Você não tem permissão para executar esta operação: falta-lhe o"
                                                         " direito ")))
            << recusas[0].toStdString();
        // The main window goes first, then the session it worked in. The next turn starts with the
        // supervisor's login and must not meet this clerk's.
        frm.reset();
        pLogoutServidor();
    }
}

// Payables, on the same supervisor: a payable of R$ 500,00 to a supplier, on
// an expense account and a cost centre, in two instalments of 250,00; the
// first paid by a cheque issued with the number the server gives; the
// second, brought to a net 100,00 by a discount, paid in part (80,00 + 20,00
// of discount would settle it in full; 70,00 leave 30,00 in a new
// instalment); then the paid and cheque pages of the module.
const char* const kPastaPagar = "84";
constexpr int kFornecedor = 8481;
// An account apart from kConta, so the movements and the balance checked at the end belong to the
// payables alone.
constexpr int kContaPagar = 84;

// Adds the payables' data to that of PercursoTitulos and uses its supervisor and its field
// helpers. The tests check net values through liquidos(), since a discount or a part payment
// changes the net and not necessarily the instalment's own value.
class PercursoPagar : public PercursoTitulos {
protected:
    void SetUp() override
    {
        PercursoTitulos::SetUp();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fornecedor, Status) VALUES (%1, 'Papelaria Souza & Filhos',"
                           " 1, 0) ON CONFLICT DO NOTHING").arg(kFornecedor));
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Cta_Numero,"
                           " Cta_Digito, ID_Correntista, Impr_Cheque) VALUES (%1, 1, '237', '8401', '84844', '4', 1, 0)"
                           " ON CONFLICT DO NOTHING").arg(kContaPagar));
        // The cheque counter and the balance are changed by the test, so they are deleted and
        // written again, where the registers are merely kept. From 850400 the first cheque issued
        // has to be 850401.
        sql(QStringLiteral("DELETE FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kContaPagar));
        sql(QStringLiteral("INSERT INTO Cta_BancCfg (ID_CtaBancaria, Nro_Cheque) VALUES (%1, 850400)").arg(kContaPagar));
        sql(QStringLiteral("DELETE FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1").arg(kContaPagar));
        // The opening balance lies 30 days back, before the payments made today: 1000 less 250 and
        // 70 gives the 680 expected at the end.
        sql(QStringLiteral("INSERT INTO Cta_BancSaldos (ID_CtaBancaria, Dta_Saldo, Vlr_Saldo) VALUES (%1, CURRENT_DATE - 30,"
                           " 1000)").arg(kContaPagar));
        // These accounts have type 0, where the receivables' have type 1: expense and revenue.
        sql(QStringLiteral("INSERT INTO Pla_Contas (ID_PlaConta, Cod_PlaConta, Descricao, Tipo_PlaConta, Nivel) VALUES"
                           " (8488, '84', 'Despesas 84', 0, 1), (8489, '8401', 'Administrativas 84', 0, 2),"
                           " (8490, '8401001', 'Material de Escritório 84', 0, 3) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Cto_Custos (ID_CtoCusto, Descricao, Status) VALUES (84, 'Administração 84', 0)"
                           " ON CONFLICT DO NOTHING"));
    }

    static QString liquidos()
    {
        return valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Status || ':' || Vlr_Liquido, ' ' ORDER BY"
                                       " Parcela) FROM Tit_Parcelas"))
            .toString();
    }
};

TEST_F(PercursoPagar, APayableInTwoInstalmentsPaidByChequeAndInPart)
{
    RespostaLogin chefe{QStringLiteral("rita83"), kSenhaChefe};
    auto frm = fIniciaPrograma(chefe);
    const QDate hoje = QDate::currentDate();
    const QDate emissao = hoje.addDays(-5);
    QStringList vistos;
    // The confirmations are gathered in the order they appear and compared after the windows
    // close. Their wording tells a full settlement from a partial one.
    QStringList perguntas;

    std::function<void(TFrmCta_PagarParc&)> naParcela;
    ModalScope modal([&](QDialog* d) -> int {
        vistos << d->objectName();
        if (auto* p = dynamic_cast<TFrmCta_PagarParc*>(d)) {
            naParcela(*p);
            if (p->isVisible())
                p->BtnCancelar->click();
            return p->result();
        }
        if (auto* t = dynamic_cast<TFrmCta_Pagar*>(d)) {
            EXPECT_EQ(t->windowTitle(), QStringLiteral("Vemo® q5 - Contas a Pagar - Incluindo novo registro"));
            escreve(t->DBEdNro_Docto, QStringLiteral("4520"));
            t->Titulo()->FieldByName(QStringLiteral("Dta_Emissao"))->SetValue(emissao);
            escreve(t->DBEdVlr_Titulo, QStringLiteral("500,00"));
            escreve(t->EdCod_Cliente, QString::number(kFornecedor));
            EXPECT_EQ(t->EdNome_Cliente->text(), QStringLiteral("Papelaria Souza & Filhos"));
            escolhe(t->DBLkpCmbPla_Contas, QStringLiteral("Material de Escritório 84"));
            digita(t->EdNroParcelas, QStringLiteral("2"));
            escolhe(t->DBLkpCmbCta_Origem, QStringLiteral("84844 - 4"));
            // The cost centre is the one check left.
            t->BtnAtender->click();
            EXPECT_EQ(log.texts().last(), QStringLiteral("É obrigatório o preenchimento do Centro de Custo."));
            escolhe(t->DBLkpCmbCto_Custos, QStringLiteral("Administração 84"));
            captura(t, kPastaPagar, "02-titulo-novo");
            log.answer(mbYes);
            t->BtnAtender->click();
            EXPECT_EQ(liquidos(), QStringLiteral("1:0:250.00 2:0:250.00"));
            // Type 0 marks the title as a payable; cost centre 84 and account 8490 are the entries
            // chosen by their text in the form.
            EXPECT_EQ(valorSql(QStringLiteral("SELECT Tipo_Titulo || '/' || ID_CtoCusto || '/' || ID_PlaConta FROM Titulos"))
                          .toString(),
                      QStringLiteral("0/84/8490"));
            captura(t, kPastaPagar, "03-titulo-parcelas");

            // The first, by a cheque the server numbers.
            naParcela = [&](TFrmCta_PagarParc& p) {
                EXPECT_EQ(p.windowTitle(), QStringLiteral("Vemo® q5 - Contas a Pagar - Parcela"));
                EXPECT_FALSE(p.BtnImpr_Recibo->isVisible());
                escolhe(p.DBLkpCmbCta_Operacao, QStringLiteral("84844 - 4"));
                escreve(p.DBEdVlr_Operacao, QStringLiteral("250,00"));
                p.Parcela()->FieldByName(QStringLiteral("Dta_Baixa"))->SetValue(hoje);
                escolhe(p.DBLkpCmbOper_Financeira, QStringLiteral("Cheque"));
                EXPECT_EQ(p.BtnCheque->text(), QStringLiteral("Emitir o Cheque"));
                EXPECT_TRUE(p.BtnCheque->isEnabled());
                // Either state will do, disabled or read-only: what matters is that the number
                // cannot be typed.
                EXPECT_FALSE(p.DBEdNro_Cheque->isEnabled() && !p.DBEdNro_Cheque->isReadOnly())
                    << "the account does not print cheques: the server numbers them";
                // Not issued yet: no settlement.
                p.BtnEfet_Baixa->click();
                EXPECT_EQ(log.texts().last(),
                          QStringLiteral("É obrigatório executar o processo de emissão do cheque antes de efetuar a baixa."));
                log.answer(mbYes);
                p.BtnCheque->click();
                // The question is the newest text in the log right after the click, so it must be
                // taken before another button adds to it.
                perguntas << log.texts().last();
                EXPECT_EQ(p.CdsTit_Cheques->FieldByName(QStringLiteral("Nro_Cheque"))->AsInteger(), 850401)
                    << log.texts().join(u'|').toStdString();
                EXPECT_EQ(p.BtnCheque->text(), QStringLiteral("Cancelar Cheque"));
                EXPECT_FALSE(p.DBEdVlr_Operacao->isEnabled() && !p.DBEdVlr_Operacao->isReadOnly())
                    << "an issued cheque locks the instalment";
                captura(&p, kPastaPagar, "04-parcela-cheque-emitido");
                log.answer(mbYes);
                p.BtnEfet_Baixa->click();
                perguntas << log.texts().last();
                EXPECT_FALSE(p.isVisible()) << log.texts().join(u'|').toStdString();
            };
            EXPECT_TRUE(t->CdsTit_Parcelas->Locate(QStringLiteral("Parcela"), 1));
            t->BtnEdTit_Parcelas->click();
            // The payment leaves as '-' and points to the cheque numbered by the server, whose
            // status is 1.
            EXPECT_EQ(valorSql(QStringLiteral("SELECT M.Operacao || M.Vlr_Movimento || '#' || C.Nro_Cheque || '/' || C.Status"
                                              " FROM Cta_BancMovimentos M JOIN Tit_Cheques C ON C.ID_Cheque = M.ID_Cheque"
                                              " WHERE M.Parcela = 1")).toString(),
                      QStringLiteral("-250.00#850401/1"));

            // The second: a discount of 150,00 brings it to 100,00; 80 + 20 would
            // settle it in full (not confirmed), 70 leave 30,00 open.
            naParcela = [&](TFrmCta_PagarParc& p) {
                // 250,00 less 150,00 leaves the net 100,00 against which both attempts below are
                // measured.
                escreve(p.DBEdVlr_Desconto, QStringLiteral("150,00"));
                EXPECT_EQ(p.DBEdVlr_Liquido->text(), QStringLiteral("100,00"));
                escolhe(p.DBLkpCmbCta_Operacao, QStringLiteral("84844 - 4"));
                p.Parcela()->FieldByName(QStringLiteral("Dta_Baixa"))->SetValue(hoje);
                escreve(p.DBEdVlr_Operacao, QStringLiteral("80,00"));
                escreve(p.DBEdVlr_DescontoBx, QStringLiteral("20,00"));
                // Answering no leaves the form open with nothing settled, so the amounts can be
                // changed. Only the wording of the question is wanted from this attempt.
                log.answer(mbNo);
                p.BtnEfet_Baixa->click();
                perguntas << log.texts().last();
                // Now 70,00 with no discount falls 30,00 short of 100,00. The question changes to
                // the one for a partial payment, and yes makes a third instalment of the
                // difference.
                escreve(p.DBEdVlr_Operacao, QStringLiteral("70,00"));
                escreve(p.DBEdVlr_DescontoBx, QStringLiteral("0,00"));
                captura(&p, kPastaPagar, "05-parcela-parcial");
                log.answer(mbYes);
                p.BtnEfet_Baixa->click();
                perguntas << log.texts().last();
                EXPECT_FALSE(p.isVisible()) << log.texts().join(u'|').toStdString();
            };
            EXPECT_TRUE(t->CdsTit_Parcelas->Locate(QStringLiteral("Parcela"), 2));
            t->BtnEdTit_Parcelas->click();
            // The second keeps its net of 100,00 though 70,00 was paid, and what is still owed is
            // carried by the third alone.
            EXPECT_EQ(liquidos(), QStringLiteral("1:1:250.00 2:1:100.00 3:0:30.00"));
            captura(t, kPastaPagar, "06-titulo-final");
            t->BtnOk->click();
            return t->result();
        }
        auto* m = dynamic_cast<TFrmModCta_Pagar*>(d);
        if (!m)
            return int(mrCancel);
        m->setWindowState(Qt::WindowNoState);
        m->resize(kLarguraTela, kAlturaSobBarra);
        EXPECT_EQ(m->windowTitle(), QStringLiteral("Vemo® q5 - Contas a Pagar"));
        captura(m, kPastaPagar, "01-modulo");
        m->BtnInCta_Pagar->click();
        EXPECT_EQ(linhas(QStringLiteral("Titulos")), 1);

        // The open one found by the supplier.
        TFrmModCta_Receber::Aba& a = m->Abas[0];
        a.RgpTipoPesq->button(1)->click();
        escreve(a.EdCod_Cliente, QString::number(kFornecedor));
        a.BtnPesquisa->click();
        EXPECT_EQ(a.LbQtde->text(), QStringLiteral("Quantidade: 1"));
        EXPECT_EQ(a.LbTotal->text(), QStringLiteral("Total: R$ 30,00"));
        captura(m, kPastaPagar, "07-modulo-a-pagar");
        // Paid today.
        m->PgcCta_Receber->setCurrentIndex(1);
        TFrmModCta_Receber::Aba& pagas = m->Abas[1];
        EXPECT_EQ(pagas.CmbTipoData->currentText(), QStringLiteral("Pagamento"));
        EXPECT_EQ(pagas.LbQtde->text(), QStringLiteral("Quantidade: 2"));
        // 250,00 + 70,00 = 320,00: this page adds up what was paid, not the net values, which
        // would give 350,00.
        EXPECT_EQ(pagas.LbTotal->text(), QStringLiteral("Total: R$ 320,00"));
        captura(m, kPastaPagar, "08-modulo-pagas");
        // The cheque issued, by its payee's kind and number.
        m->PgcCta_Receber->setCurrentIndex(2);
        TFrmModCta_Receber::Aba& cheques = m->Abas[2];
        cheques.RgpTipoPesq->button(1)->click();
        // The number is the one the server gave when the cheque was issued, so the search also
        // proves that the cheque was stored under it.
        cheques.EdNroInicial->setText(QStringLiteral("850401"));
        cheques.BtnPesquisa->click();
        EXPECT_EQ(cheques.LbQtde->text(), QStringLiteral("Quantidade: 1")) << log.texts().join(u'|').toStdString();
        captura(m, kPastaPagar, "09-modulo-cheques");
        return int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvFinanceiro, QStringLiteral("Contas a Pagar"));
    EXPECT_TRUE(vistos.contains(QStringLiteral("FrmModCta_Pagar"))) << vistos.join(u',').toStdString();
    // An ASSERT and not an EXPECT, because the lines below read the list by position and would go
    // out of range if a question were absent.
    ASSERT_EQ(perguntas.size(), 4) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(perguntas[0], QStringLiteral("Deseja realmente imprimir o cheque?"));
    EXPECT_EQ(perguntas[1], QStringLiteral("Deseja realmente efetuar a baixa dessa parcela?"));
    EXPECT_EQ(perguntas[2], QStringLiteral("Deseja realmente efetuar a baixa dessa parcela?")) << "80 + 20 settle 100 in full";
    EXPECT_TRUE(perguntas[3].startsWith(QStringLiteral("O valor pago é inferior ao valor líquido da parcela.")));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Operacao || Vlr_Movimento, ' ' ORDER BY ID_Movimento)"
                                      " FROM Cta_BancMovimentos WHERE ID_CtaBancaria = %1").arg(kContaPagar)).toString(),
              QStringLiteral("-250.00 -70.00"));
    // The newest row by date holds the current balance: 1000 - 250 - 70 = 680. The older opening
    // row may remain beside it.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_Saldo FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1 ORDER BY Dta_Saldo DESC"
                                      " LIMIT 1").arg(kContaPagar)).toString(),
              QStringLiteral("680"));
}

} // namespace
