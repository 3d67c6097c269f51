// Financial movements from the main window as a user goes: "Movimento
// Financeiro" of the finance list opens the module with today's movements of
// every account and nothing to include until an account is chosen; on the
// company's account a credit of R$ 300,00 and a debit of R$ 120,00 are
// included; a transfer of R$ 200,00 to the second account moves both
// balances; a reversal the server refuses keeps it on the screen with the
// reason, and the reversal, from the debit leg, puts both balances back; the
// reconciliation of the month shows the balance before the month, the
// month's credits and debits and their difference, worked out by hand. With
// VEMO_CAPTURAS the windows are saved as pictures.

#include "FinanceiroTestSupport.h"

#include "config/PercursoTestSupport.h"
#include "core/UControlesCadastro.h"
#include "finance/UModMov_Financeiro.h"
#include "finance/UMov_Financeiro.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/TagHint.h"

#include "finance/UCta_Pagar.h"
#include "finance/UCta_ReceberParc.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// SetUp looks this id up before creating the user, so it has to be the one the supervisor is
// created with.
constexpr int kChefe = 960384;
const QString kSenhaChefe = QStringLiteral("M0v1ment84");
const char* const kPasta = "84";
// The two accounts have fixed ids so that SetUp can restore them and the tests can name them. The
// first, 84841-1, starts at 1000,00 and the second, 85851-5, at 500,00.
constexpr int kConta = 84;
constexpr int kConta2 = 85;

// Fixture that brings a database shared by its tests back to one starting point. What is expensive
// or harmless to keep (user, accounts, chart) is created only if missing; titles, movements and
// the balances of the two accounts are removed and begin anew. The figures worked out in the tests
// rest on that.
class PercursoMovimentos : public FinanceiroServidor {
protected:
    void SetUp() override
    {
        FinanceiroServidor::SetUp();
        // A second test finds the supervisor of the first still there, and creating the same id
        // again is avoided by counting first.
        if (valorSql(QStringLiteral("SELECT count(*) FROM Usu_Cfg WHERE ID_Usuario = %1").arg(kChefe)).toInt() == 0)
            fCriaSupervisor(kChefe, QStringLiteral("Marta Movimentos"), QStringLiteral("marta84"), kSenhaChefe);
        sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '45723174000110' WHERE ID_Pessoa = 1 AND Nro_Docto IS NULL"));
        // Titles have to go because the tests count the whole table: 4 after a credit, a debit and
        // a transfer with its two legs, and 2 once the transfer is reversed.
        sql(QStringLiteral("DELETE FROM Titulos"));
        sql(QStringLiteral("DELETE FROM Cta_BancMovimentos"));
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Cta_Numero,"
                           " Cta_Digito, ID_Correntista) VALUES (%1, 1, '237', '8401', '84841', '1', 1),"
                           " (%2, 1, '237', '8501', '85851', '5', 1) ON CONFLICT DO NOTHING").arg(kConta).arg(kConta2));
        // The balances as they stood at the end of the last month.
        sql(QStringLiteral("DELETE FROM Cta_BancSaldos WHERE ID_CtaBancaria IN (%1, %2)").arg(kConta).arg(kConta2));
        // The balance is dated the day before the month begins, for example 28 February when the
        // test runs in March 2025. The reconciliation from the first of the month can then find it
        // as the previous balance. $d$ is PostgreSQL's dollar quoting, and %3 is filled in at both
        // places by one arg().
        sql(QStringLiteral("INSERT INTO Cta_BancSaldos (ID_CtaBancaria, Dta_Saldo, Vlr_Saldo) VALUES (%1, $d$%3$d$, 1000),"
                           " (%2, $d$%3$d$, 500)")
                .arg(kConta)
                .arg(kConta2)
                .arg(inicioMes().addDays(-1).toString(Qt::ISODate)));
        // One account of type 1 for the credit and one of type 0 for the debit. The movement form
        // is given these codes and must answer with these descriptions, so the texts are repeated
        // in the test.
        sql(QStringLiteral("INSERT INTO Pla_Contas (ID_PlaConta, Cod_PlaConta, Descricao, Tipo_PlaConta, Nivel) VALUES"
                           " (8480, '8401001', 'Rendimentos de Aplicação 84', 1, 3),"
                           " (8481, '8402001', 'Tarifas Bancárias 84', 0, 3) ON CONFLICT DO NOTHING"));
    }

    // Taken from today's date, so both the opening balance and the reconciliation period move with
    // the calendar and the test is not tied to a month.
    static QDate inicioMes()
    {
        const QDate hoje = QDate::currentDate();
        return QDate(hoje.year(), hoje.month(), 1);
    }

    // Types into a field and then announces that editing is over. Qt sends that signal on Return
    // or when the focus leaves, neither of which happens here, and the forms look up codes in
    // response to it.
    static void escreve(QLineEdit* e, const QString& t)
    {
        digita(e, t);
        Q_EMIT e->editingFinished();
    }

    // Opens and closes the list as a user would before searching its items by a piece of their
    // text. setCurrentIndex does not send activated, so the signal is sent by hand. The ASSERT
    // leaves only this helper: after a text that is not found, the caller carries on with the old
    // choice.
    static void escolheLista(DBLookupComboBox* c, const QString& texto)
    {
        c->showPopup();
        c->hidePopup();
        const int i = c->findText(texto, Qt::MatchContains);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    }

    // Reads the newest balance row of the account, since there may be one per date. The value is
    // cast to text, so amounts compare as "1180.00" with both decimals.
    static QString saldoAtual(int conta)
    {
        return valorSql(QStringLiteral("SELECT Vlr_Saldo::text FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1"
                                       " ORDER BY Dta_Saldo DESC LIMIT 1").arg(conta))
            .toString();
    }
};

TEST_F(PercursoMovimentos, MovementsATransferAndItsReversalAndTheReconciliationOfTheMonth)
{
    RespostaLogin chefe{QStringLiteral("marta84"), kSenhaChefe};
    auto frm = fIniciaPrograma(chefe);
    QStringList vistos;
    int escolha = 0;  // the choice form's item
    // What to do in the movement and transfer windows is swapped before each click that opens one.
    // The handler calls whichever function is set, and an empty std::function would throw, so the
    // assignment has to come first.
    std::function<void(TFrmMov_Financeiro&)> noMovimento;
    std::function<void(TFrmMov_Transferencia&)> naTransferencia;

    // The whole scenario runs in here: the module is modal, so choosing its menu entry at the end
    // of the test does not return until this handler has. The clicks made on the module enter the
    // handler again for the choice, movement and transfer windows.
    ModalScope modal([&](QDialog* d) -> int {
        vistos << d->objectName();
        if (auto* n = dynamic_cast<TFrmNovoMov_Financeiro*>(d)) {
            // The button's id is the kind of movement: 0 for a debit, 1 for a credit and 2 for a
            // transfer.
            n->GboxTipo_Titulo->button(escolha)->setChecked(true);
            captura(n, kPasta, "02-escolha");
            n->BtnOk->click();
            return n->result();
        }
        if (auto* f = dynamic_cast<TFrmMov_Financeiro*>(d)) {
            noMovimento(*f);
            return f->result();
        }
        if (auto* t = dynamic_cast<TFrmMov_Transferencia*>(d)) {
            naTransferencia(*t);
            return t->result();
        }
        auto* m = dynamic_cast<TFrmModMov_Financeiro*>(d);
        if (!m)
            return int(mrCancel);
        // The window is taken out of any maximised state first, so that the size given next takes
        // effect and the check that it fits is made at that size.
        m->setWindowState(Qt::WindowNoState);
        m->resize(kLarguraTela, kAlturaSobBarra);
        confereCabeNaTela(m, m->PgcMov_Financeiro);
        EXPECT_EQ(m->EdVlr_SaldoAtualMovFinaceiro->text(), QStringLiteral("R$ 0,00"));
        EXPECT_FALSE(m->BtnInMov_Financeiro->isEnabled()) << "no account chosen";
        // Without an account there is no balance to show and nothing can be included, yet the list
        // is already open with the day's movements.
        EXPECT_TRUE(m->CdsMov_Finaceiro->Active());
        captura(m, kPasta, "01-modulo");

        escolheLista(m->DBLkpCmbCta_Operacao, QStringLiteral("84841 - 1"));
        EXPECT_EQ(m->EdVlr_SaldoAtualMovFinaceiro->text(), QStringLiteral("R$ 1.000,00"));
        EXPECT_TRUE(m->BtnInMov_Financeiro->isEnabled());

        // A credit of 300,00 and a debit of 120,00, each with its chart account.
        const auto movimento = [&](int tipo, const char* valor, const char* codigo, const char* plano, const char* foto) {
            escolha = tipo;
            // The arguments are copied into the lambda because it is kept in noMovimento and
            // outlives this call; references to them would dangle. The rest can be captured by
            // reference since it belongs to the enclosing scopes.
            noMovimento = [&, tipo, valor, codigo, plano, foto](TFrmMov_Financeiro& f) {
                EXPECT_EQ(f.windowTitle(), tipo == 1 ? QStringLiteral("Vemo® q5 - Movimento Financeiro - Crédito"
                                                                      " - Incluindo novo registro")
                                                     : QStringLiteral("Vemo® q5 - Movimento Financeiro - Débito"
                                                                      " - Incluindo novo registro"));
                EXPECT_EQ(f.DBLkpCmbCto_Custos->isEnabled(), tipo == 0) << "a credit has no cost centre";
                EXPECT_EQ(f.DtpDta_Baixa->maximumDate(), QDate::currentDate());
                escreve(f.DBEdVlr_Titulo, QString::fromLatin1(valor));
                escreve(f.DBEdNro_Docto, QStringLiteral("8400"));
                // Finishing the code makes the form look up the chart account, and the combo must
                // show its description before the movement is confirmed.
                escreve(f.MEdCod_PlaConta, QString::fromLatin1(codigo));
                EXPECT_EQ(f.DBLkpCmbPla_Contas->currentText(), QString::fromUtf8(plano));
                captura(&f, kPasta, foto);
                f.BtnOk->click();
            };
            // Two windows follow from this one click, first the choice and then the movement, and
            // both are closed when it returns.
            m->BtnInMov_Financeiro->click();
        };
        movimento(1, "300,00", "8401001", "Rendimentos de Aplicação 84", "03-credito");
        movimento(0, "120,00", "8402001", "Tarifas Bancárias 84", "04-debito");
        // 1000,00 + 300,00 - 120,00 = 1180,00. It is read from the server first and then from the
        // module's own field, which must have been refreshed after each inclusion.
        EXPECT_EQ(saldoAtual(kConta), QStringLiteral("1180.00"));
        EXPECT_EQ(m->EdVlr_SaldoAtualMovFinaceiro->text(), QStringLiteral("R$ 1.180,00"));
        EXPECT_EQ(m->CdsMov_Finaceiro->RecordCount(), 2);

        // The transfer of 200,00 to the second account.
        escolha = 2;
        // The transfer is opened from the chosen account, which becomes the debit side; only the
        // other side is picked in the window.
        naTransferencia = [&](TFrmMov_Transferencia& t) {
            EXPECT_TRUE(t.windowTitle().startsWith(QStringLiteral("Vemo® q5 - Movimento Financeiro - Transferência - Débito")));
            EXPECT_EQ(t.DBLkpCmbCta_Operacao2->findText(QStringLiteral("84841 - 1"), Qt::MatchContains), -1)
                << "the debit account is not offered as the credit account";
            escreve(t.DBEdVlr_Titulo, QStringLiteral("200,00"));
            escolheLista(t.DBLkpCmbCta_Operacao2, QStringLiteral("85851 - 5"));
            t.DBMemoObs->setPlainText(QStringLiteral("Reserva para a folha; março"));
            captura(&t, kPasta, "05-transferencia");
            t.BtnOk->click();
        };
        m->BtnInMov_Financeiro->click();
        // The 200,00 leave one account and reach the other: 1180 - 200 = 980 and 500 + 200 = 700.
        EXPECT_EQ(saldoAtual(kConta), QStringLiteral("980.00"));
        EXPECT_EQ(saldoAtual(kConta2), QStringLiteral("700.00"));
        EXPECT_EQ(m->EdVlr_SaldoAtualMovFinaceiro->text(), QStringLiteral("R$ 980,00"));
        // The note is stored once for each leg. The leg with the lower id keeps the semicolon as
        // typed, while the other holds a colon in its place.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Obs, '|' ORDER BY ID_Titulo) FROM Tit_Obs")).toString(),
                  QStringLiteral("Reserva para a folha; março|Reserva para a folha: março"));
        m->pPesquisaMovimentos();
        // The totals are those of the chosen account alone. Its debits are 120,00 and the 200,00
        // that left, two of them and 320,00 together; the transfer's credit belongs to the second
        // account and so the credits stay at 300,00.
        EXPECT_EQ(m->EdVlr_CreditoMovFinanceiro->text(), QStringLiteral("R$ 300,00"));
        EXPECT_EQ(m->EdQtd_DebitoMovFinanceiro->text(), QStringLiteral("2"));
        EXPECT_EQ(m->EdVlr_DebitoMovFinanceiro->text(), QStringLiteral("R$ 320,00"));
        captura(m, kPasta, "06-modulo-transferencia");

        // Its reversal from the debit leg, opened from the grid.
        EXPECT_TRUE(m->CdsMov_Finaceiro->Locate(QStringLiteral("Vlr_Operacao"),
                                                QVariant::fromValue(*Currency::parse(QStringLiteral("200")))));
        // The same window class now shows a saved transfer, so the function is replaced before the
        // edit button opens it. The credit account can be seen but no longer changed.
        naTransferencia = [&](TFrmMov_Transferencia& t) {
            EXPECT_TRUE(t.BtnEstornar->isVisible());
            EXPECT_TRUE(t.BtnEstornar->isEnabled());
            EXPECT_FALSE(t.DBLkpCmbCta_Operacao2->isEnabled());
            EXPECT_EQ(t.DBLkpCmbCta_Operacao2->currentText().contains(QStringLiteral("85851 - 5")), true);
            captura(&t, kPasta, "07-transferencia-gravada");
            // A reversal the server refuses (the booking no longer matches)
            // keeps the transfer on the screen and says why.
            const QString id = t.Titulo()->FieldByName(QStringLiteral("ID_Titulo"))->AsString();
            // Changes the instalment behind the window's back, so the server finds 199 where 200
            // was booked and refuses.
            sql(QStringLiteral("UPDATE Tit_Parcelas SET Vlr_Operacao = 199 WHERE ID_Titulo = %1").arg(id));
            log.answer(mbYes);
            t.BtnEstornar->click();
            EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("não conferem"))) << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(t.isVisible());
            // After the refusal nothing may be half done: the window still holds its title, and
            // the table still has the four rows of the credit, the debit and both legs.
            EXPECT_EQ(t.Titulo()->RecordCount(), 1);
            EXPECT_EQ(linhas(QStringLiteral("Titulos")), 4);
            // With the amount back at 200 the same button, pressed in the same window, must now
            // succeed, so the refusal has left the form usable.
            sql(QStringLiteral("UPDATE Tit_Parcelas SET Vlr_Operacao = 200 WHERE ID_Titulo = %1").arg(id));
            log.answer(mbYes);
            t.BtnEstornar->click();
        };
        m->BtnEdMov_Financeiro->click();
        // The reversal was started from the debit leg but undoes both: 980 + 200 = 1180 and 700 -
        // 200 = 500. Both titles of the transfer are gone, which leaves two.
        EXPECT_EQ(saldoAtual(kConta), QStringLiteral("1180.00"));
        EXPECT_EQ(saldoAtual(kConta2), QStringLiteral("500.00"));
        EXPECT_EQ(m->EdVlr_SaldoAtualMovFinaceiro->text(), QStringLiteral("R$ 1.180,00"));
        EXPECT_EQ(m->CdsMov_Finaceiro->RecordCount(), 2);
        EXPECT_EQ(linhas(QStringLiteral("Titulos")), 2);

        // "Excluir" never deletes.
        m->BtnExMov_Financeiro->setEnabled(true);
        // A disabled button ignores click(), so it was enabled by hand just before; only then can
        // the refusal message be reached.
        m->BtnExMov_Financeiro->click();
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Não é possível efetuar esta operação")));

        // The reconciliation of the month: 1.000,00 before it; 300,00 in,
        // 120,00 out; 180,00 for the month; 1.180,00 now.
        m->PgcMov_Financeiro->setCurrentWidget(m->TabShtConciliacao);
        // The period runs from the first of the month to today and shrinks to a single day when
        // the test runs on the first. The movements are dated today, so they fall inside it either
        // way.
        digitaData(m->DtpDta_InicialConciliacao, inicioMes());
        digitaData(m->DtpDta_FinalConciliacao, QDate::currentDate());
        m->BtnConciliar->click();
        EXPECT_EQ(m->CdsConciliacao->RecordCount(), 2);
        EXPECT_EQ(m->EdVlr_SaldoAnterior->text(), QStringLiteral("R$ 1.000,00"));
        EXPECT_EQ(m->EdVlr_CreditoConciliacao->text(), QStringLiteral("R$ 300,00"));
        EXPECT_EQ(m->EdQtd_CreditoConciliacao->text(), QStringLiteral("1"));
        EXPECT_EQ(m->EdVlr_DebitoConciliacao->text(), QStringLiteral("R$ 120,00"));
        EXPECT_EQ(m->EdQtd_DebitoConciliacao->text(), QStringLiteral("1"));
        // This field is the month's own result, 300 - 120 = 180, without the balance before it.
        // The next one adds that: 1000 + 180 = 1180.
        EXPECT_EQ(m->EdVlr_SaldoFinal->text(), QStringLiteral("R$ 180,00"));
        EXPECT_EQ(m->EdVlr_SaldoAtualConciliacao->text(), QStringLiteral("R$ 1.180,00"));
        captura(m, kPasta, "08-conciliacao");
        return int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvFinanceiro, QStringLiteral("Movimento Financeiro"));
    EXPECT_TRUE(vistos.contains(QStringLiteral("FrmModMov_Financeiro"))) << vistos.join(u',').toStdString();
    // The transfer window opened once to include and once to reverse. The refused attempt does not
    // count again, as it stayed in the same window.
    EXPECT_EQ(vistos.count(QStringLiteral("FrmMov_Transferencia")), 2);
}

// The four pages of settled money: a payable paid today in two instalments,
// the second by a cheque issued, and a receivable received today by two
// cheques, one of them cleared. Each page's first visit lists the day; the
// rows open the title and instalment forms, and the cheque's payment is
// reversed from there with the command the module carries. Ctrl+C on the
// movement page copies its rows.
TEST_F(PercursoMovimentos, PaidAndReceivedTitlesAndChequesOpenTheirForms)
{
    // Rows dated today are what the pages list on their first visit, so the sample data takes its
    // dates from the clock.
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fornecedor, Status) VALUES (8491, 'Papelaria D''Ávila Ltda', 1, 0)"
                       " ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (8492, 'Fundição Borba S.A.', 1, 0)"
                       " ON CONFLICT DO NOTHING"));
    // Three titles, each meant for a different page: 8490 is the payable of 350, 8495 the
    // receivable of 500, and 8499, with no person, the plain movement of 40 that the movement page
    // shows.
    sql(QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Nro_Docto, Dta_Emissao, Vlr_Titulo, Tipo_Titulo,"
                       " Operacao, Status) VALUES (1, 8490, 8491, 8401, $d$%1$d$, 350, 0, 0, 1),"
                       " (1, 8495, 8492, 8402, $d$%1$d$, 500, 1, 1, 1), (1, 8499, NULL, 8403, $d$%1$d$, 40, 2, 1, 1)")
            .arg(hoje));
    // The instalments add up to their titles: 100 + 250 = 350 and 300 + 200 = 500. The three with
    // ID_OperFinanceira 3 are those that get a cheque below, and the rising receipt numbers give
    // the order by receipt something to sort on.
    sql(QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento, Vlr_Parcela, Vlr_Liquido,"
                       " Vlr_Operacao, ID_CtaOperacao, ID_OperFinanceira, Dta_Baixa, ID_Recibo, Status) VALUES"
                       " (8490, 1, $d$%1$d$, $d$%1$d$, 100, 100, 100, %2, 1, $d$%1$d$, 84901, 1),"
                       " (8490, 2, $d$%1$d$, $d$%1$d$, 250, 250, 250, %2, 3, $d$%1$d$, 84902, 1),"
                       " (8495, 1, $d$%1$d$, $d$%1$d$, 300, 300, 300, %2, 3, $d$%1$d$, 84951, 1),"
                       " (8495, 2, $d$%1$d$, $d$%1$d$, 200, 200, 200, %2, 3, $d$%1$d$, 84952, 1),"
                       " (8499, 1, $d$%1$d$, $d$%1$d$, 40, 40, 40, %2, 1, $d$%1$d$, NULL, 1)")
            .arg(hoje)
            .arg(kConta));
    // Cheque 120301 has status 2 and the others 1, which the status filter relies on later. The
    // payee of the issued cheque contains "50%" on purpose, to try the search with a wildcard
    // character in the name.
    sql(QStringLiteral("INSERT INTO Tit_Cheques (ID_Cheque, ID_Titulo, Parcela, Nro_Cheque, Nominal, Dta_BomPara, Status) VALUES"
                       " (8490, 8490, 2, 840001, 'Papelaria D''Ávila 50% Ltda', $d$%1$d$, 1),"
                       " (8496, 8495, 1, 120301, 'Vemo Clínica', $d$%1$d$, 2), (8497, 8495, 2, 120302, 'Vemo Clínica', $d$%1$d$, 1)")
            .arg(hoje));
    // The cheque's payment as the server booked it.
    sql(QStringLiteral("INSERT INTO Cta_BancMovimentos (ID_Empresa, ID_CtaBancaria, Dta_Movimento, Operacao, Vlr_Movimento,"
                       " ID_Titulo, Parcela, ID_Recibo, ID_Cheque) VALUES (1, %1, $d$%2$d$, '-', 250, 8490, 2, 84902, 8490)")
            .arg(kConta)
            .arg(hoje));

    RespostaLogin chefe{QStringLiteral("marta84"), kSenhaChefe};
    auto frm = fIniciaPrograma(chefe);
    QStringList vistos;
    ModalScope modal([&](QDialog* d) -> int {
        vistos << d->objectName();
        // Payable and receivable instalments share this class, so the object name tells them
        // apart. The payable one is reversed; the receivable one is only looked at and cancelled.
        if (auto* p = dynamic_cast<TFrmCta_ReceberParc*>(d)) {
            EXPECT_EQ(p->Parcela()->FieldByName(QStringLiteral("Status"))->AsInteger(), 1);
            if (p->objectName() == QStringLiteral("FrmCta_PagarParc")) {
                // The cheque's payment reversed from the movements module.
                EXPECT_EQ(p->BtnEfet_Baixa->text(), QStringLiteral("Estornar"));
                captura(p, kPasta, "11-cheque-emitido");
                log.answer(mbYes);
                p->BtnEfet_Baixa->click();
                return p->result();
            }
            return int(mrCancel);
        }
        // The title form is shared in the same way: the class is the receivables' one, but opened
        // from the paid page it bears the payables' title and name.
        if (auto* t = dynamic_cast<TFrmCta_Receber*>(d)) {
            EXPECT_EQ(t->windowTitle(), QStringLiteral("Vemo® q5 - Contas Pagas"));
            EXPECT_EQ(t->CdsTit_Parcelas->RecordCount(), 2);
            captura(t, kPasta, "10-conta-paga");
            return int(mrCancel);
        }
        auto* m = dynamic_cast<TFrmModMov_Financeiro*>(d);
        if (!m)
            return int(mrCancel);
        m->setWindowState(Qt::WindowNoState);
        m->resize(kLarguraTela, kAlturaSobBarra);

        // Ctrl+C on the movement page: the titles and the row.
        EXPECT_EQ(m->CdsMov_Finaceiro->RecordCount(), 1);
        // sendEvent delivers at once and does not take ownership, so the event may live on the
        // stack, and the clipboard is already filled on the next line.
        QKeyEvent copia(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
        QApplication::sendEvent(m->DBGridMov_Financeiro, &copia);
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Dados copiados para a área de transferência (clipboard).")));
        // The copy is one heading line and one line per row, each ended by CR LF. Empty parts are
        // skipped so the last line end does not count as a third line.
        const QStringList copiado = QApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(copiado.size(), 2) << QApplication::clipboard()->text().toStdString();
        // EXPECT does not stop, and ASSERT cannot be used in a lambda that returns a value, so
        // this leaves by hand before the list is indexed out of range.
        if (copiado.size() != 2)
            return int(mrCancel);
        EXPECT_TRUE(copiado[0].startsWith(QStringLiteral("Data\tPlano de Conta\tHistórico\tDocumento\tValor")));
        EXPECT_TRUE(copiado[1].contains(QStringLiteral("8403"))) << copiado[1].toStdString();

        // "Contas Pagas": the day's payments; the order by receipt; a range
        // of amounts backwards is refused; a row opens the title.
        AbaTitulos& pagas = m->Paginas[TFrmModMov_Financeiro::kCtaPagas];
        // Coming to the page for the first time runs its search for the day, with no button
        // pressed. The module's common data source must now point to this page's list.
        m->PgcMov_Financeiro->setCurrentWidget(pagas.Pagina);
        EXPECT_EQ(m->DsModulo->DataSet(), pagas.Lista);
        EXPECT_EQ(pagas.CmbTipoData->currentText(), QStringLiteral("Pagamento"));
        EXPECT_EQ(pagas.CmbOrdem->currentText(), QStringLiteral("Número Documento"));
        EXPECT_EQ(pagas.LbQtde->text(), QStringLiteral("Quantidade: 2"));
        EXPECT_EQ(pagas.LbTotal->text(), QStringLiteral("Total: R$ 350,00"));
        pagas.CmbOrdem->setCurrentIndex(pagas.CmbOrdem->findText(QStringLiteral("Número Recibo")));
        // Changing the index from code does not send activated, so the signal is sent as a user's
        // choice would. The label's hint then carries the field to sort by.
        Q_EMIT pagas.CmbOrdem->activated(pagas.CmbOrdem->currentIndex());
        EXPECT_EQ(Hint(pagas.LbOrdem), QStringLiteral("ID_Recibo"));
        captura(m, kPasta, "09-contas-pagas");
        Q_EMIT pagas.Grid->dblClicked();
        EXPECT_EQ(vistos.count(QStringLiteral("FrmCta_Pagar")), 1);
        EXPECT_FALSE(m->CdsTitulos->Active()) << "closed once the title form is gone";
        // Switches from the search by date to the one by number or amount, which closes the list
        // so that rows of the former search do not stay on view.
        pagas.RgpTipoPesq->button(1)->click();
        EXPECT_FALSE(pagas.Lista->Active());
        pagas.CmbTipoNumero->setCurrentIndex(pagas.CmbTipoNumero->findText(QStringLiteral("Valor Pago")));
        EXPECT_EQ(pagas.LbNroInicial->text(), QStringLiteral("Valor Inicial"));
        pagas.EdNroInicial->setText(QStringLiteral("100"));
        pagas.EdNroFinal->setText(QStringLiteral("50"));
        pagas.BtnPesquisa->click();
        EXPECT_EQ(log.texts().last(), QStringLiteral("O valor pago inicial não pode ser maior que o número final."));
        // Only the end amount asks for nothing; the start alone finds its amount.
        pagas.EdNroInicial->clear();
        pagas.BtnPesquisa->click();
        EXPECT_EQ(log.texts().last(), QStringLiteral("Informe o que deseja pesquisar."));
        // With the end left empty the start is taken as an exact amount: 250 finds the second
        // instalment and leaves out the one of 100.
        pagas.EdNroInicial->setText(QStringLiteral("250"));
        pagas.EdNroFinal->clear();
        pagas.BtnPesquisa->click();
        EXPECT_EQ(pagas.LbQtde->text(), QStringLiteral("Quantidade: 1"));
        // A code of nobody clears the page's name.
        pagas.EdNome_Cliente->setText(QStringLiteral("resto"));
        escreve(pagas.EdCod_Cliente, QStringLiteral("999999"));
        EXPECT_EQ(log.texts().last(), QStringLiteral("Código não encontrado. Favor digitar novamente!"));
        EXPECT_TRUE(pagas.EdNome_Cliente->text().isEmpty());
        // A known code fills the name again. The apostrophe shows once, as it was doubled only
        // inside the SQL literal.
        escreve(pagas.EdCod_Cliente, QStringLiteral("8491"));
        EXPECT_EQ(pagas.EdNome_Cliente->text(), QStringLiteral("Papelaria D'Ávila Ltda"));

        // "Contas Recebidas": the day's receipts.
        AbaTitulos& recebidas = m->Paginas[TFrmModMov_Financeiro::kCtaRecebidas];
        m->PgcMov_Financeiro->setCurrentWidget(recebidas.Pagina);
        EXPECT_EQ(recebidas.CmbTipoData->currentText(), QStringLiteral("Recebimento"));
        EXPECT_EQ(recebidas.LbQtde->text(), QStringLiteral("Quantidade: 2"));
        EXPECT_EQ(recebidas.LbTotal->text(), QStringLiteral("Total: R$ 500,00"));

        // "Cheques Recebidos": both good for today; the cleared one stays
        // filtered when the calendar comes back.
        AbaTitulos& recebidos = m->Paginas[TFrmModMov_Financeiro::kCheqRecebidos];
        m->PgcMov_Financeiro->setCurrentWidget(recebidos.Pagina);
        EXPECT_EQ(recebidos.CmbTipoData->currentText(), QStringLiteral("Bom Para"));
        EXPECT_EQ(recebidos.CmbTipoNumero->currentText(), QStringLiteral("Número Cheque"));
        EXPECT_EQ(recebidos.LbQtde->text(), QStringLiteral("Quantidade: 2"));
        recebidos.RgpTipoPesq->button(1)->click();
        recebidos.CmbStatusCheques->setCurrentIndex(2);
        // Going back to the date search lists the day again, but the status chosen on the other
        // side still applies, so of two cheques only 120301 remains.
        recebidos.RgpTipoPesq->button(0)->click();
        EXPECT_EQ(recebidos.LbQtde->text(), QStringLiteral("Quantidade: 1"));
        EXPECT_EQ(fInteiroCampo(recebidos.Lista, "Nro_Cheque"), 120301);
        Q_EMIT recebidos.Grid->dblClicked();
        EXPECT_EQ(vistos.count(QStringLiteral("FrmCta_ReceberParc")), 1);

        // "Cheques Emitidos": today's by "Bom Para", in the cheques' order
        // although the list shows "Número Cheque"; the payee found by a
        // piece of the name, "%" a letter; the row opens the instalment,
        // whose payment is reversed.
        AbaTitulos& emitidos = m->Paginas[TFrmModMov_Financeiro::kCheqEmitidos];
        m->PgcMov_Financeiro->setCurrentWidget(emitidos.Pagina);
        EXPECT_EQ(emitidos.CmbOrdem->currentText(), QStringLiteral("Número Cheque"));
        EXPECT_EQ(Hint(emitidos.LbOrdem), QStringLiteral("ID_Cheque"));
        EXPECT_EQ(emitidos.LbQtde->text(), QStringLiteral("Quantidade: 1"));
        emitidos.RgpTipoPesq->button(1)->click();
        emitidos.EdNominal->setText(QStringLiteral("50%"));
        emitidos.BtnPesquisa->click();
        EXPECT_EQ(emitidos.LbQtde->text(), QStringLiteral("Quantidade: 1"));
        // If "_" and "%" worked as wildcards, this text would match "Ávila 50% Ltda". Finding
        // nothing shows that both are taken as plain characters.
        emitidos.EdNominal->setText(QStringLiteral("Ávila 5_%"));
        emitidos.BtnPesquisa->click();
        EXPECT_EQ(emitidos.LbQtde->text(), QStringLiteral("Quantidade: 0"));
        // Lower case finds the capital as well, the accented letter included.
        emitidos.EdNominal->setText(QStringLiteral("ávila"));
        emitidos.BtnPesquisa->click();
        EXPECT_EQ(emitidos.LbQtde->text(), QStringLiteral("Quantidade: 1"));
        captura(m, kPasta, "12-cheques-emitidos");
        // The row opens the payable instalment, where the handler confirms the reversal. When this
        // returns the payment is undone and the instalment's data set must be closed again.
        Q_EMIT emitidos.Grid->dblClicked();
        EXPECT_EQ(vistos.count(QStringLiteral("FrmCta_PagarParc")), 1);
        EXPECT_FALSE(m->CdsTit_Parcela->Active());
        EXPECT_TRUE(Hint(m->BtnInMov_Financeiro).isEmpty()) << "the command lives only for its apply";
        return int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvFinanceiro, QStringLiteral("Movimento Financeiro"));
    EXPECT_TRUE(vistos.contains(QStringLiteral("FrmModMov_Financeiro"))) << vistos.join(u',').toStdString();
    // The instalment is open again, with status 0 and no settlement date. COALESCE is needed
    // because a NULL date would turn the whole concatenation into NULL.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || ':' || COALESCE(Dta_Baixa::text, '-') FROM Tit_Parcelas"
                                      " WHERE ID_Titulo = 8490 AND Parcela = 2")).toString(),
              QStringLiteral("0:-"));
    // The reversal does not delete the booked payment; it adds an opposite entry, so -250 is
    // followed by +250.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Operacao || Vlr_Movimento, ' ' ORDER BY ID_Movimento)"
                                      " FROM Cta_BancMovimentos WHERE ID_Titulo = 8490")).toString(),
              QStringLiteral("-250.00 +250.00"));
    // The sample payment was written as a movement while the balance stayed at 1000,00, so the
    // reversal's credit brings it to 1000 + 250 = 1250.
    EXPECT_EQ(saldoAtual(kConta), QStringLiteral("1250.00"));
}

} // namespace
