// The receivable title and instalment forms against a real server, on what
// the walk-through does not reach: the instalment's bank tab (the wallets of
// the collecting account's bank, the wallet dropped with another account)
// and CNAB tab, the reasons' "Cadastro", a slip refused without a bank
// reference; the title's client "Pesquisar", the histories' "Cadastro" and
// the chart-of-accounts code following its list.

#include "FinanceiroTestSupport.h"
#include "../config/PercursoTestSupport.h"

#include "core/UControlesCadastro.h"
#include "core/UPesquisa.h"
#include "finance/UCta_Pagar.h"
#include "finance/UCta_Receber.h"
#include "finance/UCta_ReceberParc.h"
#include "finance/UModMov_Financeiro.h"
#include "finance/UMov_Financeiro.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/TagHint.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>

#include <tuple>

using namespace vemo;
using namespace vemo::test;

namespace {

// Every fixture row uses a fixed id near 839. The title under this id is deleted and inserted
// again for each test, while the wallets, accounts, people and histories go in with ON CONFLICT DO
// NOTHING and stay on the server between runs. Changing the values of such a row here therefore
// has no effect where an older copy already exists.
constexpr int kTitulo = 839101;
constexpr int kConta = 8391;       // bank 237, wallet 8391
constexpr int kContaOutra = 8392;  // bank 001

// Fixture for the instalment form. SetUp seeds one title with one instalment, a helper opens that
// instalment through the provider and binds it to a form, and mostra runs the form modally and
// hands it to the test's lambda. The lambdas work on the live form, and checks made after the
// helper returns read what reached the server.
class FormsTitulos : public FinanceiroServidor {
protected:
    void SetUp() override
    {
        // The search dialogs reach the modules the user's rights list (read
        // when the session opens).
        sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = 1 AND ID_Modulo IN (18, 24, 136, 137)"));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                           " Excluir) SELECT 1, ID_Menu, ID_Modulo, 0, 0, 0, 0, 0 FROM Vemo_Modulos"
                           " WHERE ID_Modulo IN (18, 24, 136, 137)"));
        // DISTINCT is needed because modules can share a menu, which would otherwise give the same
        // user and menu twice. A menu the user already has is left as it is.
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) SELECT DISTINCT 1, ID_Menu, 0"
                           " FROM Vemo_Modulos WHERE ID_Modulo IN (18, 24, 136, 137) ON CONFLICT DO NOTHING"));
        FinanceiroServidor::SetUp();
        // The accounts' lists are the logged company's (by its document).
        sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '45723174000110' WHERE ID_Pessoa = 1 AND Nro_Docto IS NULL"));
        // Replaces the connected company's data with a single row. The document is read back from
        // person 1 instead of being written as a constant, because the update above fills it only
        // when it is null. The company and the person thus agree whichever document the server
        // holds.
        DataPacket empresa;
        empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Nro_Docto", FieldType::String, 20}};
        empresa.rows = {{1, valorSql(QStringLiteral("SELECT Nro_Docto FROM Pessoas WHERE ID_Pessoa = 1")).toString()}};
        dm.CdsEmpConn->SetData(empresa);
        // Clears the title a broken-off run may have left, since the insert below has no conflict
        // clause. Instalments, cheques and observations are not deleted by name anywhere here, so
        // they have to go with their title.
        sql(QStringLiteral("DELETE FROM Titulos WHERE ID_Titulo = %1").arg(kTitulo));
        // Bank 237 gets two wallets and bank 001 one, so a list limited to the account's bank must
        // show the second wallet of 237 and leave out that of 001. Wallet 8393 alone has
        // Impr_Boleto 1, and the slip test uses it as the wallet printed by the bank.
        sql(QStringLiteral("INSERT INTO Banc_Carteiras (ID_Carteira, Cod_Banco, Cod_Carteira, Descricao, Impr_Boleto) VALUES"
                           " (8391, '237', '09', 'Cobrança Simples 839', 0), (8393, '237', '19', 'Cobrança Banco 839', 1),"
                           " (8392, '001', '17', 'Carteira do Brasil 839', 0) ON CONFLICT DO NOTHING"));
        // Both accounts belong to person 1, whose document is the logged company's; with another
        // holder they would be missing from the account lists. Each account carries a wallet of
        // its own bank.
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Cta_Numero,"
                           " Cta_Digito, ID_Correntista, ID_Carteira) VALUES (%1, 1, '237', '8391', '83911', '1', 1, 8391),"
                           " (%2, 1, '001', '8392', '83922', '2', 1, 8392) ON CONFLICT DO NOTHING")
                .arg(kConta)
                .arg(kContaOutra));
        sql(QStringLiteral("INSERT INTO Banc_Ocorrencias (ID_BancOcorrencia, Cod_Banco, Cod_Ocorrencia, Descricao,"
                           " Tipo_Ocorrencia) VALUES (8391, '237', '92', 'Entrada Confirmada', 2) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Mot_CancTit (ID_MotCancTit, Descricao) VALUES (8391, 'Renegociação 839')"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Nro_Docto, Dta_Emissao, Vlr_Titulo)"
                           " VALUES (1, %1, 1, 8391, CURRENT_DATE - 20, 100)").arg(kTitulo));
        // The issue and due dates move with today, but the remittance date is fixed because the
        // CNAB test compares its displayed text. Nosso_Numero is left null, so the instalment
        // starts without a bank reference, and Situacao 1 is a state in which the slip buttons are
        // enabled.
        sql(QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento, Vlr_Parcela,"
                           " Vlr_Liquido, ID_CtaOrigem, ID_Carteira, ID_EspecieDocumento, ID_BancOcorrencia, Dta_Remessa,"
                           " Situacao) VALUES (%1, 1, CURRENT_DATE - 20, CURRENT_DATE + 10, 100, 100, %2, 8391, 13, 8391,"
                           " '2026-02-01', 1)")
                .arg(kTitulo)
                .arg(kConta));
    }

    void TearDown() override
    {
        sql(QStringLiteral("DELETE FROM Titulos WHERE ID_Titulo = %1").arg(kTitulo));
        FinanceiroServidor::TearDown();
    }

    // The instalment form on the title's instalment; fn sees it shown, and
    // pesquisa answers the search dialogs it opens.
    void naParcela(const std::function<void(TFrmCta_ReceberParc&)>& fn,
                   const std::function<int(TFrmPesquisa&)>& pesquisa = {})
    {
        // The dataset is declared before the form so that it is destroyed after it: the form's
        // data source points at this local object. The two provider parameters are the title and
        // the instalment number.
        ClientDataSet ds;
        abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTit_Parcela"), {kTitulo, 1});
        TFrmCta_ReceberParc f;
        f.DsTit_Parcelas->SetDataSet(&ds);
        mostra(f, fn, pesquisa);
    }

    // The same instalment on a payable paid by cheque from the account, its
    // cheque (8391) written and not issued.
    void naParcelaPagarCheque(const std::function<void(TFrmCta_ReceberParc&)>& fn)
    {
        // The rows are changed on the server before the provider opens them, since the form shows
        // what was fetched. The title stays a payable until TearDown, so a test that needs both
        // sides must call naParcela first.
        sql(QStringLiteral("UPDATE Titulos SET Tipo_Titulo = 0, Operacao = 0 WHERE ID_Titulo = %1").arg(kTitulo));
        sql(QStringLiteral("UPDATE Tit_Parcelas SET ID_OperFinanceira = 3, ID_CtaOperacao = %1, Vlr_Operacao = 100"
                           " WHERE ID_Titulo = %2").arg(kConta).arg(kTitulo));
        // The cheque has a fixed id and no conflict clause, so this helper is meant to be called
        // once in a test.
        sql(QStringLiteral("INSERT INTO Tit_Cheques (ID_Cheque, ID_Titulo, Parcela, Tipo_Nominal, Status) VALUES"
                           " (8391, %1, 1, 1, 0)").arg(kTitulo));
        ClientDataSet ds;
        abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTit_Parcela"), {kTitulo, 1});
        TFrmCta_PagarParc f;
        f.DsTit_Parcelas->SetDataSet(&ds);
        // The template takes its form type from both the form and the callback. Passing f itself
        // would give TFrmCta_PagarParc from one and TFrmCta_ReceberParc from the other, and the
        // call would not compile. The reference makes both the base type.
        TFrmCta_ReceberParc& base = f;
        mostra(base, fn, {});
    }

    // Shows the form with the working date of today; fn sees it shown, and
    // pesquisa answers the search dialogs it opens. A form left open is
    // cancelled.
    template <class F>
    void mostra(F& f, const std::function<void(F&)>& fn, const std::function<int(TFrmPesquisa&)>& pesquisa)
    {
        SetHint(f.LbID, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Answers the dialogs run while the scope lives, including those opened from within
        // another. A search dialog goes to pesquisa, or is cancelled when the test gave none;
        // whatever else appears is taken to be the form, and fn runs on it. A test that expects a
        // different kind of dialog needs its own handler, or fn would run a second time.
        ModalScope modal([&](QDialog* d) -> int {
            if (auto* p = dynamic_cast<TFrmPesquisa*>(d))
                return pesquisa ? pesquisa(*p) : int(mrCancel);
            fn(f);
            // A failed ASSERT inside fn leaves only the lambda, so control still comes here and
            // the form is closed. The yes is set up before the click because cancelling may ask
            // for confirmation.
            if (f.isVisible()) {
                log.answer(mbYes);
                f.BtnCancelar->click();
            }
            return f.result();
        });
        ShowModal(&f);
    }

    // The search dialog searching sTexto: the rows found, the first chosen.
    static int escolhe(TFrmPesquisa& p, const QString& sTexto, int& iLinhas)
    {
        // The number of rows found goes out through iLinhas. Callers start it at -1, which tells a
        // search that never ran from one that found nothing (0). With no rows the dialog is left
        // open and nothing is chosen, so a caller may ignore the result and search again in the
        // same dialog.
        p.EdTextoPesquisa->setText(sTexto);
        p.BtnPesquisa->click();
        iLinhas = p.DsPesquisa->DataSet()->RecordCount();
        if (iLinhas == 0)
            return int(mrCancel);
        p.BtnOk->click();
        return p.result();
    }

    // Gives the texts the combo holds at this moment. The lookup lists load their full content
    // when they drop down, so the result before a showPopup differs from the result after it.
    static QStringList itens(QComboBox* c)
    {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }

    // sendEvent delivers the key press directly and returns once it has been handled, so the
    // checks can follow at once, with no event loop and no need for w to have the focus.
    static void aperta(QWidget* w, int tecla)
    {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
};

// The instalment window fits a 1366x768 screen with its buttons in sight,
// on the receivable and on the payable side.
TEST_F(FormsTitulos, TheInstalmentWindowFitsTheScreenWithItsButtons)
{
    const auto confere = [&](TFrmCta_ReceberParc& f) {
        EXPECT_LE(f.width(), 1366);
        EXPECT_LE(f.height(), kAlturaSobBarra);
        for (QPushButton* b : {f.BtnOk, f.BtnCancelar}) {
            EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
            // isVisible stays true for a button lying beyond the window's edge, so its rectangle
            // is mapped to the form's coordinates and must fit entirely. In a form 1366 wide, a
            // button at x 1300 and 80 wide ends at 1379 and fails.
            const QRect onde(b->mapTo(&f, QPoint(0, 0)), b->size());
            EXPECT_TRUE(f.rect().contains(onde)) << b->objectName().toStdString();
        }
    };
    naParcela(confere);
    // Must come after the receivable run, because this helper turns the shared title into a
    // payable on the server.
    naParcelaPagarCheque(confere);
}

// Follows one instalment through three states of its account: 8391 with its wallet, 8392 with the
// wallet dropped and then chosen again, and no account at all. The steps build on each other
// within one open form, so their order matters.
TEST_F(FormsTitulos, TheBankTabOffersTheWalletsOfTheAccountsBankAndAnotherAccountDropsTheWallet)
{
    naParcela([&](TFrmCta_ReceberParc& f) {
        EXPECT_EQ(f.PgcBanco->tabText(0), QStringLiteral("Banco"));
        EXPECT_EQ(itens(f.DBLkpCmbBanc_Carteiras), QStringList{QStringLiteral("09 Cobrança Simples 839")})
            << "the instalment's wallet alone until the list drops down";
        // Opening the popup is what loads the full list; it is closed at once because the loaded
        // items remain and can be read afterwards.
        f.DBLkpCmbBanc_Carteiras->showPopup();
        f.DBLkpCmbBanc_Carteiras->hidePopup();
        EXPECT_TRUE(itens(f.DBLkpCmbBanc_Carteiras).contains(QStringLiteral("19 Cobrança Banco 839")));
        EXPECT_FALSE(itens(f.DBLkpCmbBanc_Carteiras).contains(QStringLiteral("17 Carteira do Brasil 839")))
            << "a wallet of another bank";

        // Another collecting account, of bank 001: the wallet goes, and the
        // list offers that bank's wallets.
        f.DBLkpCmbCta_Origem->showPopup();
        f.DBLkpCmbCta_Origem->hidePopup();
        // The text looked for joins the seeded number 83922 and digit 2 as the list shows them. A
        // contains match ignores whatever else the entry displays.
        const int outra = f.DBLkpCmbCta_Origem->findText(QStringLiteral("83922 - 2"), Qt::MatchContains);
        ASSERT_GE(outra, 0);
        f.DBLkpCmbCta_Origem->setCurrentIndex(outra);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user.
        // The signal is sent by hand so that the form reacts as it would to a click.
        Q_EMIT f.DBLkpCmbCta_Origem->activated(outra);
        EXPECT_EQ(f.Parcela()->FieldByName(QStringLiteral("ID_CtaOrigem"))->AsInteger(), kContaOutra);
        EXPECT_TRUE(f.Parcela()->FieldByName(QStringLiteral("ID_Carteira"))->IsNull());
        EXPECT_EQ(f.DBLkpCmbBanc_Carteiras->currentText(), QString());
        f.DBLkpCmbBanc_Carteiras->showPopup();
        f.DBLkpCmbBanc_Carteiras->hidePopup();
        // The server may have other wallets of bank 001, so the comparison is narrowed to
        // descriptions carrying the fixture's 839.
        EXPECT_EQ(itens(f.DBLkpCmbBanc_Carteiras).filter(QStringLiteral("839")),
                  QStringList{QStringLiteral("17 Carteira do Brasil 839")});

        // Delete empties the account and its wallet: no wallets to offer.
        f.DBLkpCmbBanc_Carteiras->setCurrentIndex(0);
        Q_EMIT f.DBLkpCmbBanc_Carteiras->activated(0);
        EXPECT_EQ(f.Parcela()->FieldByName(QStringLiteral("ID_Carteira"))->AsInteger(), 8392);
        aperta(f.DBLkpCmbCta_Origem, Qt::Key_Delete);
        EXPECT_TRUE(f.Parcela()->FieldByName(QStringLiteral("ID_CtaOrigem"))->IsNull());
        EXPECT_TRUE(f.Parcela()->FieldByName(QStringLiteral("ID_Carteira"))->IsNull());
        f.DBLkpCmbBanc_Carteiras->showPopup();
        f.DBLkpCmbBanc_Carteiras->hidePopup();
        EXPECT_EQ(itens(f.DBLkpCmbBanc_Carteiras).filter(QStringLiteral("839")), QStringList{});
    });
}

TEST_F(FormsTitulos, TheCnabTabShowsTheLastOccurrenceAndRemittanceDateReadOnly)
{
    naParcela([&](TFrmCta_ReceberParc& f) {
        EXPECT_EQ(f.PgcBanco->tabText(1), QStringLiteral("CNAB"));
        // Read before the tab changes: the empty text here, against the date below, shows that the
        // tab is filled on first showing and not when the form opens.
        EXPECT_EQ(f.EdDta_Remessa->text(), QString()) << "filled when the tab is first shown";
        f.PgcBanco->setCurrentIndex(1);
        EXPECT_EQ(f.DBLkpCmbBanc_Ocorrencia->currentText(), QStringLiteral("92 Entrada Confirmada"));
        // The seeded 2026-02-01 appears day first. The occurrence text above is likewise the
        // seeded code 92 followed by its description.
        EXPECT_EQ(f.EdDta_Remessa->text(), QStringLiteral("01/02/2026"));
        EXPECT_FALSE(f.DBLkpCmbBanc_Ocorrencia->isEnabled());
        EXPECT_TRUE(f.EdDta_Remessa->isReadOnly());
    });
}

TEST_F(FormsTitulos, TheReasonsCadastroWritesTheChosenReason)
{
    // This local hides the row-counting helper of the same name for the rest of the test, so that
    // helper cannot be called here.
    int linhas = -1;
    naParcela(
        [&](TFrmCta_ReceberParc& f) {
            EXPECT_TRUE(f.LbCadMot_CancTit->isEnabled());
            // Emitting the signal stands for a click on the link. The search dialog runs and
            // closes inside this call, answered by the second lambda, so the chosen reason is
            // already in the row on the next line.
            Q_EMIT f.LbCadMot_CancTit->linkActivated(QStringLiteral("#"));
            EXPECT_EQ(f.Parcela()->FieldByName(QStringLiteral("ID_MotCancTit"))->AsInteger(), 8391);
            EXPECT_EQ(itens(f.DBLkpCmbMot_CancTit), QStringList{QStringLiteral("Renegociação 839")});
        },
        [&](TFrmPesquisa& p) {
            EXPECT_TRUE(p.windowTitle().contains(QStringLiteral("Motivos de Cancelamento de Títulos"))) << p.windowTitle().toStdString();
            return escolhe(p, QStringLiteral("Renegociação 839"), linhas);
        });
    EXPECT_EQ(linhas, 1);
}

// When the server gives no cheque number the cheque is not issued: the
// message, and the cheque stays as it was, unnumbered and not issued.
TEST_F(FormsTitulos, WithoutANumberFromTheServerThePayablesChequeIsNotIssued)
{
    // The account's counter stands where the next number is not above 0.
    sql(QStringLiteral("INSERT INTO Cta_BancCfg (ID_CtaBancaria, Nro_Cheque) VALUES (%1, -2) ON CONFLICT (ID_CtaBancaria)"
                       " DO UPDATE SET Nro_Cheque = EXCLUDED.Nro_Cheque").arg(kConta));
    const auto solta =
        qScopeGuard([] { sql(QStringLiteral("DELETE FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kConta)); });
    naParcelaPagarCheque([&](TFrmCta_ReceberParc& f) {
        ASSERT_TRUE(f.BtnCheque->isEnabled());
        EXPECT_EQ(f.BtnCheque->text(), QStringLiteral("Emitir o Cheque"));
        // Issuing asks for confirmation first, so the yes has to be ready before the click. The
        // question may be logged too, which is why the check below looks at the last text.
        log.answer(mbYes);
        f.BtnCheque->click();
        EXPECT_EQ(log.texts().last(), QStringLiteral("O sistema não conseguiu gerar o número do cheque. Para mais informação,"
                                                     " consulte o Suporte Técnico."));
        EXPECT_EQ(f.BtnCheque->text(), QStringLiteral("Emitir o Cheque"));
    });
    // Status and number are read as one text. Joining a null with || gives null in SQL, so
    // COALESCE turns a missing number into a dash: status 0 without a number reads 0:-.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || ':' || COALESCE(Nro_Cheque::text, '-') FROM Tit_Cheques"
                                      " WHERE ID_Cheque = 8391")).toString(),
              QStringLiteral("0:-"));
}

// A payable no longer paid by cheque keeps no cheque that was never issued.
TEST_F(FormsTitulos, AnUnissuedChequeGoesWhenThePayablesOperationChanges)
{
    // An operation other than the cheque one, for the instalment to change to.
    sql(QStringLiteral("INSERT INTO Oper_Financeira (ID_OperFinanceira, Descricao, Cta_Pagar) VALUES (8391, 'Dinheiro 839', 0)"
                       " ON CONFLICT DO NOTHING"));
    naParcelaPagarCheque([&](TFrmCta_ReceberParc& f) {
        EXPECT_EQ(f.CdsTit_Cheques->RecordCount(), 1);
        f.Parcela()->Edit();
        // The operation is set on the row itself and not through a control, so it is the handling
        // behind OK that has to notice the change and drop the cheque.
        f.Parcela()->FieldByName(QStringLiteral("ID_OperFinanceira"))->SetAsInteger(8391);
        f.BtnOk->click();
        // OK must have closed the form. If it is still open, a message held it back, and the
        // logged texts printed here say which.
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(linhas(QStringLiteral("Tit_Cheques"), QStringLiteral("ID_Titulo = %1").arg(kTitulo)), 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_OperFinanceira FROM Tit_Parcelas WHERE ID_Titulo = %1").arg(kTitulo)).toInt(),
              8391);
}

// A slip stops with its message, and starts nothing, when the wallet is
// printed by the bank or no bank reference number can be had.
TEST_F(FormsTitulos, ASlipWithoutAValidBankReferenceStopsWithItsMessage)
{
    sql(QStringLiteral("DELETE FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kConta));
    const auto solta =
        qScopeGuard([] { sql(QStringLiteral("DELETE FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kConta)); });
    // In the first case the wallet is acceptable and the counter is what fails: one past -1 is 0,
    // not a usable number. In the second the counter stands at a good 10, so only the wallet can
    // stop the slip.
    struct Caso {
        const char* nome;
        int carteira;
        const char* contador;  // Cta_BancCfg.Nosso_Numero before the call
        const char* mensagem;
    } casos[] = {
        {"the counter gives no number", 8391, "-1",
         "O sistema não conseguiu gerar o próximo nosso número. Para mais informação, consulte o Suporte Técnico."},
        {"a wallet printed by the bank", 8393, "10", "Emissão do boleto bancário é feita pelo próprio banco."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A reference already stored would leave no need to draw a new one, so it is cleared for
        // each case.
        sql(QStringLiteral("UPDATE Tit_Parcelas SET ID_Carteira = %1, Nosso_Numero = NULL WHERE ID_Titulo = %2")
                .arg(c.carteira)
                .arg(kTitulo));
        for (bool email : {false, true}) {
            // The counter is set again before each button, because the attempt before may have
            // moved it on and the e-mail run must start from the same state as the print run.
            sql(QStringLiteral("INSERT INTO Cta_BancCfg (ID_CtaBancaria, Nosso_Numero) VALUES (%1, %2)"
                               " ON CONFLICT (ID_CtaBancaria) DO UPDATE SET Nosso_Numero = EXCLUDED.Nosso_Numero")
                    .arg(kConta)
                    .arg(QString::fromLatin1(c.contador)));
            // Cleared before the form opens, so the exact comparison below covers opening, the
            // click and the cancel: a single further message or question would fail it.
            log.clear();
            naParcela([&](TFrmCta_ReceberParc& f) {
                ASSERT_TRUE(f.BtnImpr_Boleto->isEnabled());
                (email ? f.BtnEnv_Email : f.BtnImpr_Boleto)->click();
            });
            EXPECT_EQ(log.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << "nothing else shown, no slip";
            EXPECT_TRUE(valorSql(QStringLiteral("SELECT Nosso_Numero FROM Tit_Parcelas WHERE ID_Titulo = %1").arg(kTitulo))
                            .isNull());
        }
    }
}

// A new instalment takes the number the server stores it under, not the
// title form's guess (one past the highest it lists): numbers 2 and 3 were
// given and deleted, so it is 4, and the form's row, its observation and its
// slip are of instalment 4.
TEST_F(FormsTitulos, ANewInstalmentHoldsTheNumberTheServerStoredItUnder)
{
    // The server believes 3 numbers were given while instalment 1 is the only one stored. The
    // form's guess is then 1 + 1 = 2 and the server's number 3 + 1 = 4, so the two cannot be
    // confused.
    sql(QStringLiteral("UPDATE Titulos SET Ult_Parcela = 3 WHERE ID_Titulo = %1").arg(kTitulo));
    // Without a configuration row the account's bank references start afresh, which is why the
    // slip below is expected to carry number 1.
    sql(QStringLiteral("DELETE FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kConta));
    ClientDataSet ds;
    abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTit_Parcelas"), {kTitulo});
    ds.Append();
    // The row is filled as the title form would hand it over, with the guessed 2 as its number.
    const std::pair<const char*, QVariant> valores[] = {
        {"ID_Titulo", kTitulo}, {"Parcela", 2}, {"Dta_Emissao", QDate::currentDate()},
        {"Dta_Vencimento", QDate::currentDate().addDays(30)}, {"Vlr_Parcela", QVariant::fromValue(Currency::fromInt(50))},
        {"Vlr_Liquido", QVariant::fromValue(Currency::fromInt(50))}, {"ID_CtaOrigem", kConta}, {"ID_Carteira", 8391},
        {"ID_EspecieDocumento", 13}, {"Orig_Registro", 0}, {"Situacao", 1}, {"Status", 0}, {"ID_Usu_Cad", 1}};
    for (const auto& [campo, v] : valores)
        ds.FieldByName(QString::fromLatin1(campo))->SetValue(v);
    TFrmCta_ReceberParc f;
    f.DsTit_Parcelas->SetDataSet(&ds);
    QString parcelaMostrada;
    QStringList previas;
    SetHint(f.LbID, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // mostra would run its callback on the slip's preview as if it were the form, so this test has
    // its own handler: any dialog but the form is recorded by title and cancelled.
    ModalScope modal([&](QDialog* d) -> int {
        if (d != &f) {
            previas << d->windowTitle();  // the slip's preview
            return int(mrCancel);
        }
        // The observation is added while the instalment still carries the guessed number. It must
        // end up under 4 with its instalment, which the last check reads from the server.
        f.CdsTit_ParcObs->Append();
        f.CdsTit_ParcObs->FieldByName(QStringLiteral("Obs"))->SetAsString(QStringLiteral("Cobrar junto com a 1"));
        // The slip is requested before OK, so this click has to store the instalment first.
        // Cancelling afterwards does not undo that: the row is still found on the server below.
        f.BtnImpr_Boleto->click();
        parcelaMostrada = f.DBEdParcela->text();
        if (f.isVisible())
            f.BtnCancelar->click();
        return f.result();
    });
    ShowModal(&f);
    EXPECT_EQ(previas.size(), 1) << "the slip was shown";
    EXPECT_EQ(parcelaMostrada, QStringLiteral("4")) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Parcela"))->AsInteger(), 4);
    // No pending change may remain, or the title form's dataset would still hold the instalment as
    // unsaved although the server has it.
    EXPECT_EQ(ds.ChangeCount(), 0);
    // Instalment 1 must be untouched and without a reference, and 4 must hold reference 1. A row
    // left under the guessed number would show up as a 2 in this text.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || COALESCE(Nosso_Numero::text, '-'), ' '"
                                      " ORDER BY Parcela) FROM Tit_Parcelas WHERE ID_Titulo = %1").arg(kTitulo))
                  .toString(),
              QStringLiteral("1:- 4:1"))
        << "the slip numbered the instalment stored";
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Obs, ' ') FROM Tit_ParcObs"
                                      " WHERE ID_Titulo = %1").arg(kTitulo))
                  .toString(),
              QStringLiteral("4:Cobrar junto com a 1"));
}

// The slip buttons follow the instalment's Situacao alone: a settled or
// cancelled instalment still has its slip; one with Situacao 0 has none.
TEST_F(FormsTitulos, TheSlipButtonsFollowTheSituationOnly)
{
    // The cases differ by one value at a time where it counts: 1/0 and 1/1 change only Status and
    // stay enabled, while 1/0 and 0/0 change only Situacao and switch the buttons off.
    const struct {
        int situacao, status;
        bool habilitado;
    } casos[] = {{1, 0, true}, {1, 1, true}, {2, 2, true}, {0, 0, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("Situacao %1, Status %2").arg(c.situacao).arg(c.status).toStdString());
        // Written before the form opens, since a fresh dataset is fetched for each case.
        sql(QStringLiteral("UPDATE Tit_Parcelas SET Situacao = %1, Status = %2 WHERE ID_Titulo = %3")
                .arg(c.situacao)
                .arg(c.status)
                .arg(kTitulo));
        naParcela([&](TFrmCta_ReceberParc& f) {
            EXPECT_EQ(f.BtnImpr_Boleto->isEnabled(), c.habilitado);
            EXPECT_EQ(f.BtnEnv_Email->isEnabled(), c.habilitado);
        });
    }
}

// --- The title form ---------------------------------------------------------------------------

class FormsTitulo : public FormsTitulos {
protected:
    void SetUp() override
    {
        FormsTitulos::SetUp();
        // Each person has just one of the three roles, and all share the word Ótica. A single
        // search could match them all, so whoever is missing was left out because of the role.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Parceiro, Fornecedor, Status) VALUES"
                           " (83911, 'Ótica Alvorada 839', 1, 0, 0, 0), (83912, 'Ótica Parceira 839', 0, 1, 0, 0),"
                           " (83913, 'Ótica Fornecedora 839', 0, 0, 1, 0) ON CONFLICT DO NOTHING"));
        // A 0 in these flags means the history is offered on that side and a 1 that it is kept
        // from it. Recebimento 839, with Cta_Receber 0, is therefore the receivable one, and both
        // are kept from movements.
        sql(QStringLiteral("INSERT INTO Hist_Titulo (ID_HistTitulo, Descricao, Cta_Pagar, Cta_Receber, Mov_Financeiro)"
                           " VALUES (8391, 'Recebimento 839', 1, 0, 1), (8392, 'Pagamento 839', 0, 1, 1)"
                           " ON CONFLICT DO NOTHING"));
        // A three-level branch: 83, then 8391, then the posting entries 8391001 and 8391002. The
        // two entries differ in Tipo_PlaConta, 1 for the receivable side and 0 for the payable, so
        // one code is valid on each form and refused on the other.
        sql(QStringLiteral("INSERT INTO Pla_Contas (ID_PlaConta, Cod_PlaConta, Descricao, Tipo_PlaConta, Nivel) VALUES"
                           " (8391, '83', 'Receitas 839', 1, 1), (8392, '8391', 'Serviços 839', 1, 2),"
                           " (8393, '8391001', 'Exames 839', 1, 3), (8394, '8391002', 'Despesas 839', 0, 3)"
                           " ON CONFLICT DO NOTHING"));
    }

    // A new title on the title form; fn sees it shown.
    void noTitulo(const std::function<void(TFrmCta_Receber&)>& fn, const std::function<int(TFrmPesquisa&)>& pesquisa = {})
    {
        ClientDataSet ds;
        // No title has the id -1, so the dataset is meant to open empty and the appended row is
        // the one the form edits.
        abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTitulos"), {1, -1});
        ds.Append();
        TFrmCta_Receber f;
        f.DsCta_Receber->SetDataSet(&ds);
        mostra(f, fn, pesquisa);
    }

    // The same on the payable title form.
    void noTituloPagar(const std::function<void(TFrmCta_Receber&)>& fn,
                       const std::function<int(TFrmPesquisa&)>& pesquisa = {})
    {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTitulos"), {1, -1});
        ds.Append();
        TFrmCta_Pagar f;
        f.DsCta_Pagar->SetDataSet(&ds);
        // As with the payable instalment, the base reference lets the template see the same form
        // type in both arguments.
        TFrmCta_Receber& base = f;
        mostra(base, fn, pesquisa);
    }
};

TEST_F(FormsTitulo, PesquisarFindsClientsAndPartnersButNotSuppliers)
{
    // Used here as a found flag, 1 or 0, and not as a row count; -1 means the search dialog never
    // opened.
    int linhas = -1;
    noTitulo(
        [&](TFrmCta_Receber& f) {
            ASSERT_TRUE(f.LbPesqClientes->isEnabled());
            Q_EMIT f.LbPesqClientes->linkActivated(QStringLiteral("#"));
            EXPECT_EQ(f.Titulo()->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger(), 83912);
            EXPECT_EQ(f.EdCod_Cliente->text(), QStringLiteral("83912"));
            EXPECT_EQ(f.EdNome_Cliente->text(), QStringLiteral("Ótica Parceira 839"));
        },
        [&](TFrmPesquisa& p) {
            EXPECT_TRUE(p.windowTitle().contains(QStringLiteral("Clientes e Parceiros"))) << p.windowTitle().toStdString();
            p.EdTextoPesquisa->setText(QStringLiteral("Ótica"));
            p.BtnPesquisa->click();
            QStringList nomes;
            ClientDataSet* r = p.DsPesquisa->DataSet();
            for (r->First(); !r->Eof(); r->Next())
                nomes << r->FieldByName(QStringLiteral("Nome"))->AsString();
            EXPECT_TRUE(nomes.contains(QStringLiteral("Ótica Alvorada 839")));
            EXPECT_FALSE(nomes.contains(QStringLiteral("Ótica Fornecedora 839")));
            // Locate also moves the cursor, so OK takes the partner and not the first row. The
            // form's checks for 83912 depend on this.
            linhas = r->Locate(QStringLiteral("ID_Pessoa"), 83912) ? 1 : 0;
            p.BtnOk->click();
            return p.result();
        });
    EXPECT_EQ(linhas, 1) << "the partner is found";
}

TEST_F(FormsTitulo, TheHistoriesCadastroOffersReceivableHistoriesOnly)
{
    int recebimento = -1, pagamento = -1;
    noTitulo(
        [&](TFrmCta_Receber& f) {
            Q_EMIT f.LbCadHist_Titulo->linkActivated(QStringLiteral("#"));
            EXPECT_EQ(f.Titulo()->FieldByName(QStringLiteral("ID_HistTitulo"))->AsInteger(), 8391);
            EXPECT_EQ(itens(f.DBLkpCmbHist_Titulo), QStringList{QStringLiteral("Recebimento 839")});
        },
        [&](TFrmPesquisa& p) {
            EXPECT_TRUE(p.windowTitle().contains(QStringLiteral("Históricos de Lançamento de Títulos"))) << p.windowTitle().toStdString();
            // Expected to find nothing, which leaves the dialog open for the second search; its
            // result is ignored for that reason.
            escolhe(p, QStringLiteral("Pagamento 839"), pagamento);
            return escolhe(p, QStringLiteral("Recebimento 839"), recebimento);
        });
    EXPECT_EQ(pagamento, 0) << "a payable history is not offered";
    EXPECT_EQ(recebimento, 1);
}

// A new movement's "Cadastro" offers the movement histories only; the one
// chosen is the movement's and the list holds it alone.
TEST_F(FormsTitulo, TheMovementsHistoriesCadastroOffersMovementHistoriesOnly)
{
    // Flagged the opposite way to the other two histories: kept from titles on both sides and
    // offered to movements.
    sql(QStringLiteral("INSERT INTO Hist_Titulo (ID_HistTitulo, Descricao, Cta_Pagar, Cta_Receber, Mov_Financeiro)"
                       " VALUES (8393, 'Tarifa Bancária 839', 1, 1, 0) ON CONFLICT DO NOTHING"));
    ClientDataSet ds;
    abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTitulos"), {1, -1});
    ds.Append();
    // These two values make the new row a movement and not a title, so they are set before the
    // form is given the dataset.
    ds.FieldByName(QStringLiteral("Tipo_Titulo"))->SetAsInteger(2);
    ds.FieldByName(QStringLiteral("Operacao"))->SetAsInteger(0);
    // Declared before the form, which receives it in both arguments, so that it is destroyed after
    // it.
    TFrmModMov_Financeiro modulo;
    TFrmMov_Financeiro f(&modulo, &modulo);
    f.DsMov_Financeiro->SetDataSet(&ds);
    int recebimento = -1, tarifa = -1;
    ModalScope modal([&](QDialog* d) -> int {
        if (auto* p = dynamic_cast<TFrmPesquisa*>(d)) {
            EXPECT_TRUE(p->windowTitle().contains(QStringLiteral("Históricos de Lançamento de Títulos")))
                << p->windowTitle().toStdString();
            // Recebimento 839 has Mov_Financeiro 1 and must not be found; the dialog then stays
            // open for the search that does choose.
            escolhe(*p, QStringLiteral("Recebimento 839"), recebimento);
            return escolhe(*p, QStringLiteral("Tarifa Bancária 839"), tarifa);
        }
        EXPECT_TRUE(f.LbCadHist_Titulo->isVisible());
        Q_EMIT f.LbCadHist_Titulo->linkActivated(QStringLiteral("#"));
        EXPECT_EQ(ds.FieldByName(QStringLiteral("ID_HistTitulo"))->AsInteger(), 8393);
        EXPECT_EQ(itens(f.DBLkpCmbHist_Titulo), QStringList{QStringLiteral("Tarifa Bancária 839")});
        log.answer(mbYes);
        f.BtnCancelar->click();
        return f.result();
    });
    ShowModal(&f);
    EXPECT_EQ(recebimento, 0) << "a history kept from movements is not offered";
    EXPECT_EQ(tarifa, 1);
}

TEST_F(FormsTitulo, TheChartCodeFindsAReceivablePostingEntryAndFollowsTheList)
{
    noTitulo([&](TFrmCta_Receber& f) {
        ClientDataSet* t = f.Titulo();
        const auto digitaCodigo = [&](const QString& codigo) {
            f.MEdCod_PlaConta->setFocus();
            // Lets the focus change be handled before the hint and the text are set, so that
            // entering the field cannot overwrite them.
            QCoreApplication::processEvents();
            SetHint(f.LbCod_PlaConta, QStringLiteral("x"));  // as entered with another code
            f.MEdCod_PlaConta->SetText(codigo);
            log.clear();
            // The signal is sent by hand in place of leaving the field. The hint set above differs
            // from any code typed here, so the form sees a changed code and looks it up.
            Q_EMIT f.MEdCod_PlaConta->editingFinished();
        };
        // The cases run in order on the same title. The first sets entry 8393, the two refused
        // codes must leave it there, and the empty code clears it without a message. Moving the
        // first case would change what the refusals should expect.
        struct Caso {
            const char* codigo;
            int id;  // the entry after leaving the code; 0 none
            const char* mensagem;
        } casos[] = {
            {"8391001", 8393, nullptr},
            {"8391", 8393, "Código não encontrado. Favor digitar novamente!"},       // not a posting level
            {"8391002", 8393, "Código não encontrado. Favor digitar novamente!"},    // a payable entry
            {"", 0, nullptr},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.codigo);
            digitaCodigo(QString::fromLatin1(c.codigo));
            EXPECT_EQ(log.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
            EXPECT_EQ(fInteiroCampo(t, "ID_PlaConta"), c.id);
        }
        digitaCodigo(QStringLiteral("8391001"));
        EXPECT_EQ(f.DBLkpCmbPla_Contas->currentText(), QStringLiteral("Exames 839")) << "the list shows the entry typed";

        // An entry chosen from the list shows its code.
        t->FieldByName(QStringLiteral("ID_PlaConta"))->Clear();
        f.MEdCod_PlaConta->SetText(QString());
        f.DBLkpCmbPla_Contas->showPopup();
        f.DBLkpCmbPla_Contas->hidePopup();
        const int i = f.DBLkpCmbPla_Contas->findText(QStringLiteral("Exames 839"));
        ASSERT_GE(i, 0);
        f.DBLkpCmbPla_Contas->setCurrentIndex(i);
        Q_EMIT f.DBLkpCmbPla_Contas->activated(i);
        EXPECT_EQ(fInteiroCampo(t, "ID_PlaConta"), 8393);
        // Text gives the bare digits, the form in which codes are stored, while EditText gives
        // them with the mask: 8391001 becomes 83.91.001.
        EXPECT_EQ(f.MEdCod_PlaConta->Text(), QStringLiteral("8391001"));
        EXPECT_EQ(f.MEdCod_PlaConta->EditText(), QStringLiteral("83.91.001"));
    });
}

} // namespace

// The payable title form's links and code look at the payable side: the
// supplier may be any registered person (searched on the suppliers' list),
// the histories are the payable ones, the code an expense entry.
TEST_F(FormsTitulo, OnAPayableTheLinksAndTheCodeLookAtThePayableSide)
{
    // Declared outside the lambdas because the search dialog fills it and the comparison is made
    // after the form has closed.
    QStringList nomes;
    noTituloPagar(
        [&](TFrmCta_Receber& f) {
            Q_EMIT f.LbPesqClientes->linkActivated(QStringLiteral("#"));
            EXPECT_EQ(f.Titulo()->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger(), 83913);
            EXPECT_EQ(f.EdNome_Cliente->text(), QStringLiteral("Ótica Fornecedora 839"));
        },
        [&](TFrmPesquisa& p) {
            EXPECT_TRUE(p.windowTitle().contains(QStringLiteral("Fornecedores e Parceiros"))) << p.windowTitle().toStdString();
            p.EdTextoPesquisa->setText(QStringLiteral("Ótica"));
            p.BtnPesquisa->click();
            ClientDataSet* r = p.DsPesquisa->DataSet();
            for (r->First(); !r->Eof(); r->Next())
                nomes << r->FieldByName(QStringLiteral("Nome"))->AsString();
            // Moves to the supplier so that OK chooses that row. If it is missing the dialog is
            // cancelled, and the form's check for 83913 then fails.
            if (!r->Locate(QStringLiteral("ID_Pessoa"), 83913))
                return int(mrCancel);
            p.BtnOk->click();
            return p.result();
        });
    // Sorted because the order of the search result is not what is tested; unlike the receivable
    // search, all three people must be there.
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("Ótica Alvorada 839"), QStringLiteral("Ótica Fornecedora 839"),
                                  QStringLiteral("Ótica Parceira 839")}));

    int recebimento = -1, pagamento = -1;
    noTituloPagar(
        [&](TFrmCta_Receber& f) {
            Q_EMIT f.LbCadHist_Titulo->linkActivated(QStringLiteral("#"));
            EXPECT_EQ(f.Titulo()->FieldByName(QStringLiteral("ID_HistTitulo"))->AsInteger(), 8392);
        },
        [&](TFrmPesquisa& p) {
            // The reverse of the receivable test: the receivable history must give 0 rows, and the
            // payable one found next is chosen.
            escolhe(p, QStringLiteral("Recebimento 839"), recebimento);
            return escolhe(p, QStringLiteral("Pagamento 839"), pagamento);
        });
    EXPECT_EQ(recebimento, 0) << "a receivable history is not offered";
    EXPECT_EQ(pagamento, 1);

    noTituloPagar([&](TFrmCta_Receber& f) {
        // The order matters again: 8391002 is accepted and sets 8394, then the receivable 8391001
        // is refused and must leave 8394 in place. That is why both expect the same id.
        for (const auto& [codigo, id, recusa] : {std::tuple{"8391002", 8394, false}, std::tuple{"8391001", 8394, true}}) {
            f.MEdCod_PlaConta->setFocus();
            QCoreApplication::processEvents();
            SetHint(f.LbCod_PlaConta, QStringLiteral("x"));
            f.MEdCod_PlaConta->SetText(QString::fromLatin1(codigo));
            log.clear();
            Q_EMIT f.MEdCod_PlaConta->editingFinished();
            EXPECT_EQ(log.texts().isEmpty(), !recusa) << codigo;
            EXPECT_EQ(fInteiroCampo(f.Titulo(), "ID_PlaConta"), id) << codigo;
        }
    });
}
