// The financial movements' rules without a screen or a server: the movement
// and transfer commands as the forms write them and as the server reads them
// back (hostile texts refused), the order of the entry's checks, the local
// balance after an include or a reversal, the totals, and the searches of
// the movement page and of the reconciliation.

#include "finance/UMov_FinanceiroRegras.h"

#include "platform/data/Errors.h"
#include "server/financeiro/RegrasTitulos.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::finance;

namespace {

// Parses an amount literal and takes the result without a check, so the text has to be one that
// Currency::parse accepts. The calls here pass whole amounts, a negative one, and decimals written
// with a comma, as in "50,25".
Currency valor(const char* texto)
{
    return Currency::parse(QString::fromLatin1(texto)).value();
}

// Turns a refusal into its text: the message of the DatabaseError that f throws, or an empty
// string when f ends normally. Another kind of exception is not caught here and fails the test.
QString recusaDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DatabaseError& e) {
        return e.message();
    }
    return QString();
}

// Finds a parameter by exact name and gives its value as text. "<sem>" stands for a parameter that
// was not added at all, so the tests can tell that from one added with an empty value.
QString valorFiltro(const Params& p, const char* nome)
{
    for (const Param& x : p.items()) {
        if (x.name == QString::fromLatin1(nome))
            return x.value.toString();
    }
    return QStringLiteral("<sem>");
}

// The fixed figures behind the literal commands of the tests; only the operation varies. Changing
// a value here means changing the expected strings too.
MovimentoConta movimento(int operacao)
{
    MovimentoConta m;
    m.iID_Titulo = 1234;
    m.vValor = valor("150");
    m.iID_CtaBancaria = 3;
    m.dData = QDate(2019, 3, 5);
    m.iOperacao = operacao;
    m.iID_Usuario = 7;
    return m;
}

// A transfer from title 500 on account 71 to title 501 on account 73. The two sides differ in both
// numbers, so a swapped field shows up. The observation is read as UTF-8 because a case has an
// accented letter.
Transferencia transferencia(const char* obs)
{
    Transferencia t;
    t.iID_Titulo = 500;
    t.vValor = valor("200");
    t.iID_CtaDebito = 71;
    t.dData = QDate(2026, 3, 10);
    t.iID_Usuario = 1;
    t.iID_Correntista = 1;
    t.iID_TituloCredito = 501;
    t.iID_CtaCredito = 73;
    t.sObs = QString::fromUtf8(obs);
    return t;
}

} // namespace

// A credit puts in, a debit takes out, a reversal does the opposite; what the
// form writes the server reads back field for field.
TEST(MovimentoRegras, CommandsAsWrittenAndAsRead)
{
    // The operation alone sets the sign: 0 is included with "-" and reversed with "+", 1 the other
    // way round. An include ends with the user, 7, while a reversal stops after the sign.
    struct Caso {
        QString comando;
        const char* esperado;
        QChar sinal;
    } casos[] = {
        {fComandoI2(movimento(0)), "I21234;150,00;3;05/03/2019;-;7;", u'-'},
        {fComandoI2(movimento(1)), "I21234;150,00;3;05/03/2019;+;7;", u'+'},
        {fComandoE2(movimento(0)), "E21234;150,00;3;05/03/2019;+;", u'+'},
        {fComandoE2(movimento(1)), "E21234;150,00;3;05/03/2019;-;", u'-'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(c.comando, QString::fromLatin1(c.esperado));
        // Reads the string the form function produced, so writer and reader are checked against
        // each other. The assertion that follows guards the dereferences, and a failure there
        // leaves the test without trying the remaining cases.
        const auto lido = vemo::server::fLeComandoMovimento(c.comando);
        ASSERT_TRUE(lido.has_value());
        // The kind is the digit right after the letter, with no separator before the title:
        // "I21234" is an include of kind 2 for title 1234.
        EXPECT_EQ(lido->iTipo, 2);
        EXPECT_EQ(lido->iTitulo, 1234);
        EXPECT_EQ(lido->vValor, valor("150"));
        EXPECT_EQ(lido->iConta, 3);
        EXPECT_EQ(lido->dData, QDate(2019, 3, 5));
        EXPECT_EQ(lido->cSinal, c.sinal);
    }
}

// The observation travels with ":" for ";", so that it cannot add values.
TEST(MovimentoRegras, TransferCommandsCarryTheObservationWithoutSeparators)
{
    // An empty observation adds no value: the command ends right after the credit account, 73.
    EXPECT_EQ(fComandoI3(transferencia("")), QStringLiteral("I3500;200,00;71;10/03/2026;1;1;501;73;"));
    // This text holds four semicolons. Each becomes ":", so just one value follows the 73; left as
    // they were, they would split the text into several values, and the reader refuses a transfer
    // with too many.
    const QString comObs = fComandoI3(transferencia("Aporte; sócio;1;2;"));
    EXPECT_EQ(comObs, QStringLiteral("I3500;200,00;71;10/03/2026;1;1;501;73;Aporte: sócio:1:2:;"));
    // The reversal names the two titles and accounts, the amount and the date, but neither user,
    // holder nor observation, even when the transfer has one.
    EXPECT_EQ(fComandoE3(transferencia("x")), QStringLiteral("E3500;200,00;71;10/03/2026;501;73;"));
    const auto lido = vemo::server::fLeComandoMovimento(comObs);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->iTituloCredito, 501);
    EXPECT_EQ(lido->iContaCredito, 73);
    EXPECT_EQ(lido->iCorrentista, 1);
    // The replacement is one-way: the server keeps the colons and does not turn them back into
    // semicolons.
    EXPECT_EQ(lido->sObs, QStringLiteral("Aporte: sócio:1:2:"));
    const auto estorno = vemo::server::fLeComandoMovimento(fComandoE3(transferencia("")));
    ASSERT_TRUE(estorno.has_value());
    EXPECT_EQ(estorno->cOperacao, u'E');
    EXPECT_EQ(estorno->iTituloCredito, 501);
}

// Other commands are not the movements'; malformed movement commands are
// refused with the reason.
TEST(MovimentoRegras, TheServerRefusesMalformedCommands)
{
    // An empty text and commands of other kinds come back as no value, not as an exception, so a
    // caller can pass them on to another reader. A throw here would fail the test.
    for (const char* outro : {"", "I1500;05/01/2026;100,00;1;10;0;;71;;;0;1;", "B1;1;71;;;10,00;0,00;10,00;20/02/2026;1;+;;1;"})
        EXPECT_FALSE(vemo::server::fLeComandoMovimento(QString::fromLatin1(outro)).has_value()) << outro;
    // Each row departs from a well-formed command, and the motive is a fragment of the expected
    // message. "150.00" fails for its dot, "2019-03-05" for its date order, and the sixth row only
    // for lacking the final ";". The reversal carries a user it should not have, and the last row
    // has two values where one observation may stand.
    struct Caso {
        const char* comando;
        const char* motivo;
    } casos[] = {
        {"I21234;150,00;3;05/03/2019;*;7;", "sinal"},
        {"I21234;0,00;3;05/03/2019;-;7;", "maior que zero"},
        {"I21234;-5,00;3;05/03/2019;+;7;", "maior que zero"},
        {"I21234;150.00;3;05/03/2019;-;7;", "valor"},
        {"I21234;150,00;3;2019-03-05;-;7;", "data"},
        {"I21234;150,00;3;05/03/2019;-;7", "formato"},
        {"I21234;150,00;3 OR 1=1;05/03/2019;-;7;", "conta"},
        {"E21234;150,00;3;05/03/2019;+;7;", "valores"},
        {"I3500;200,00;71;10/03/2026;1;1;500;73;", "mesmo título"},
        {"I3500;200,00;71;10/03/2026;1;1;501;71;", "conta de crédito"},
        {"I3500;200,00;71;10/03/2026;1;1;501;73;a;b;", "valores"},
    };
    for (const Caso& c : casos) {
        // The value read is dropped because only the exception matters. A command accepted by
        // mistake gives an empty text, which contains no motive, so the check below fails.
        const QString recusa = recusaDe([&] { vemo::server::fLeComandoMovimento(QString::fromLatin1(c.comando)); });
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.motivo))) << c.comando << " -> " << recusa.toStdString();
        EXPECT_TRUE(recusa.contains(QStringLiteral("Comando do movimento recusado"))) << recusa.toStdString();
    }
}

// The checks in the form's order: the first failing one is shown.
TEST(MovimentoRegras, EntryChecksInOrder)
{
    // The system date is passed in as a value, so the result does not depend on the day the test
    // runs.
    const QDate hoje(2026, 3, 10);
    // Builds an entry that passes the checks; a case then spoils a fresh copy of it, so no change
    // leaks into the next case.
    const auto base = [&](bool transferencia) {
        MovimentoDigitado m;
        m.bTransferencia = transferencia;
        m.dData = hoje;
        m.dHoje = hoje;
        m.vValor = valor("200");
        m.bConta = m.bContaCredito = m.bPlaConta = true;
        return m;
    };
    // Several cases spoil two things at once to prove the order. Tomorrow's date comes with a zero
    // amount and the date is reported; a zero amount comes without an account and the amount is
    // reported; a missing account wins over a missing chart account, and the debit account over
    // the credit one.
    struct Caso {
        const char* nome;
        bool transferencia;
        std::function<void(MovimentoDigitado&)> muda;
        CampoMovimento campo;
        const char* mensagem;
    } casos[] = {
        {"today is accepted", false, [](MovimentoDigitado&) {}, CampoMovimento::Nenhum, ""},
        {"tomorrow", false, [&](MovimentoDigitado& m) { m.dData = hoje.addDays(1); m.vValor = Currency(); },
         CampoMovimento::Data, "A data do lançamento não pode ser maior que a data do sistema."},
        {"zero", false, [](MovimentoDigitado& m) { m.vValor = Currency(); m.bConta = false; }, CampoMovimento::Valor,
         "É obrigatório o preenchimento do valor."},
        {"negative", true, [](MovimentoDigitado& m) { m.vValor = valor("-1"); }, CampoMovimento::Valor,
         "É obrigatório o preenchimento do valor."},
        {"no account", false, [](MovimentoDigitado& m) { m.bConta = false; m.bPlaConta = false; }, CampoMovimento::Conta,
         "É obrigatório o preenchimento da conta."},
        {"no chart account", false, [](MovimentoDigitado& m) { m.bPlaConta = false; }, CampoMovimento::PlaConta,
         "É obrigatório o preenchimento do plano de conta."},
        {"transfer without a debit account", true, [](MovimentoDigitado& m) { m.bConta = false; m.bContaCredito = false; },
         CampoMovimento::Conta, "É obrigatório o preenchimento da conta de débito."},
        {"transfer without a credit account", true, [](MovimentoDigitado& m) { m.bContaCredito = false; },
         CampoMovimento::ContaCredito, "É obrigatório o preenchimento da conta de crédito."},
        {"a transfer needs no chart account", true, [](MovimentoDigitado& m) { m.bPlaConta = false; },
         CampoMovimento::Nenhum, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MovimentoDigitado m = base(c.transferencia);
        c.muda(m);
        const auto r = fValidaMovimento(m);
        // Nenhum marks an entry that must be accepted. The result then holds nothing, so the loop
        // moves on before dereferencing it.
        if (c.campo == CampoMovimento::Nenhum) {
            EXPECT_FALSE(r.has_value());
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->campo, c.campo);
        EXPECT_EQ(r->sMensagem, QString::fromUtf8(c.mensagem));
    }
}

// From 1000 and a movement of 100, including a credit or reversing a debit gives 1100; including a
// debit or reversing a credit gives 900.
TEST(MovimentoRegras, LocalBalanceAfterIncludeAndReversal)
{
    const Currency mil = valor("1000");
    struct Caso {
        int operacao;
        bool estorno;
        const char* saldo;
    } casos[] = {{1, false, "1100"}, {0, false, "900"}, {1, true, "900"}, {0, true, "1100"}};
    for (const Caso& c : casos)
        EXPECT_EQ(fSaldoAposMovimento(mil, valor("100"), c.operacao, c.estorno), valor(c.saldo))
            << c.operacao << c.estorno;
}

// Any Operacao but 0 is a credit; the total is credits minus debits.
TEST(MovimentoRegras, TotalsCountAndSumBothWays)
{
    // The entry with operation 2 counts as a credit: 100 + 50,25 + 10 = 160,25 in three credits,
    // against 200 + 0,25 = 200,25 in two debits, which leaves -40.
    const TotaisMovimento t = fTotaisMovimento({{1, valor("100")}, {1, valor("50,25")}, {2, valor("10")},
                                                {0, valor("200")}, {0, valor("0,25")}});
    EXPECT_EQ(t.iCreditos, 3);
    EXPECT_EQ(t.iDebitos, 2);
    EXPECT_EQ(t.vCredito, valor("160,25"));
    EXPECT_EQ(t.vDebito, valor("200,25"));
    EXPECT_EQ(t.Saldo(), valor("-40"));
    // An empty list is valid input and totals zero.
    EXPECT_EQ(fTotaisMovimento({}).Saldo(), Currency());
}

TEST(MovimentoRegras, MovementSearchRequests)
{
    // The calendar mode is not set here, so the calendar cases rest on the default of bCalendario;
    // the parameter cases switch it off.
    PesquisaMovimentos base;
    base.iID_Empresa = 1;
    base.dCalendario = QDate(2026, 3, 10);
    // The last four columns are the filter values expected, "<sem>" meaning that the parameter
    // must be absent. They stay empty in the refused cases, where they are not compared. The
    // form's operation is one above the value sent: 1 asks for debits and sends "0", 2 asks for
    // credits and sends "1".
    struct Caso {
        const char* nome;
        std::function<void(PesquisaMovimentos&)> muda;
        const char* erro;
        const char* conta;
        const char* dia;
        const char* operacao;
        const char* inicio;
    } casos[] = {
        {"calendar, all accounts", [](PesquisaMovimentos&) {}, "", "<sem>", "10/03/2026", "<sem>", "<sem>"},
        {"calendar, one account", [](PesquisaMovimentos& p) { p.iID_CtaBancaria = 71; }, "", "71", "10/03/2026", "<sem>",
         "<sem>"},
        {"parameters, nothing", [](PesquisaMovimentos& p) { p.bCalendario = false; }, "Informe o que deseja pesquisar.", "",
         "", "", ""},
        {"parameters, start alone",
         [](PesquisaMovimentos& p) { p.bCalendario = false; p.dInicio = QDate(2026, 3, 1); },
         "É obrigatório o preenchimento da data final do filtro.", "", "", "", ""},
        {"parameters, end alone", [](PesquisaMovimentos& p) { p.bCalendario = false; p.dFinal = QDate(2026, 3, 1); },
         "É obrigatório o preenchimento da data do início do filtro.", "", "", "", ""},
        {"parameters, backwards",
         [](PesquisaMovimentos& p) {
             p.bCalendario = false;
             p.dInicio = QDate(2026, 3, 2);
             p.dFinal = QDate(2026, 3, 1);
         },
         "A data início do filtro não pode ser maior que a data final.", "", "", "", ""},
        {"parameters, debits", [](PesquisaMovimentos& p) { p.bCalendario = false; p.iOperacao = 1; }, "", "<sem>", "<sem>",
         "0", "<sem>"},
        {"parameters, credits in a period",
         [](PesquisaMovimentos& p) {
             // The calendar day is still filled in from the base, yet it must not reach the filter
             // once the search goes by parameters.
             p.bCalendario = false;
             p.iOperacao = 2;
             p.dInicio = QDate(2026, 3, 1);
             p.dFinal = QDate(2026, 3, 31);
         },
         "", "<sem>", "<sem>", "1", "01/03/2026"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        PesquisaMovimentos p = base;
        c.muda(p);
        const FiltroTitulos f = fFiltroMovimentos(p);
        EXPECT_EQ(f.sErro, QString::fromUtf8(c.erro));
        // The option is set even when the search is refused, so it is checked before the error
        // cases are skipped.
        EXPECT_EQ(f.iOpcao, 1);
        if (!f.sErro.isEmpty())
            continue;
        EXPECT_EQ(valorFiltro(f.filtro, "ID_CtaOperacao"), QString::fromLatin1(c.conta));
        EXPECT_EQ(valorFiltro(f.filtro, "Dta_Calendario"), QString::fromLatin1(c.dia));
        EXPECT_EQ(valorFiltro(f.filtro, "Operacao"), QString::fromLatin1(c.operacao));
        EXPECT_EQ(valorFiltro(f.filtro, "Dta_Inicio"), QString::fromLatin1(c.inicio));
    }
}

TEST(MovimentoRegras, ReconciliationNeedsTheAccountAndBothDates)
{
    const QDate a(2026, 3, 1), b(2026, 3, 31);
    // The account is checked before the dates. A missing start and a missing end share one
    // message, so only the focus tells the screen which field to go to; dates in the wrong order
    // send it to the start.
    struct Caso {
        int conta;
        QDate inicio, fim;
        const char* erro;
        FocoPesquisa foco;
    } casos[] = {
        {0, a, b, "É obrigatório o preenchimento da conta em operação.", FocoPesquisa::Conta},
        {71, a, {}, "É obrigatório o preenchimento da data inicial e final do filtro.", FocoPesquisa::DataFinal},
        {71, {}, b, "É obrigatório o preenchimento da data inicial e final do filtro.", FocoPesquisa::DataInicial},
        {71, b, a, "A data início do filtro não pode ser maior que a data final.", FocoPesquisa::DataInicial},
        {71, a, b, "", FocoPesquisa::Nenhum},
    };
    for (const Caso& c : casos) {
        const FiltroTitulos f = fFiltroConciliacao(1, c.conta, c.inicio, c.fim);
        EXPECT_EQ(f.sErro, QString::fromUtf8(c.erro));
        EXPECT_EQ(f.foco, c.foco);
        EXPECT_EQ(f.iOpcao, 3);
    }
    // The table compares only the error, the focus and the option, so the accepted search is built
    // once more to check the values it carries, with the dates as day/month/year text.
    const FiltroTitulos f = fFiltroConciliacao(1, 71, a, b);
    EXPECT_EQ(valorFiltro(f.filtro, "ID_CtaOperacao"), QStringLiteral("71"));
    EXPECT_EQ(valorFiltro(f.filtro, "Dta_Inicio"), QStringLiteral("01/03/2026"));
    EXPECT_EQ(valorFiltro(f.filtro, "Dta_Final"), QStringLiteral("31/03/2026"));
}
