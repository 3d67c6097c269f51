// The receivable titles' rules without a screen or a server: the plan the
// server builds from "I1" (amounts in cents, fixed day and interval, days a
// month lacks, weekends and holidays), the commands as the forms write them
// and as the server reads them, the order of the title's required fields, the
// days late with the minimum interest and fine, and the checks of a
// settlement; the payables' own rules at the end.

#include "finance/UCta_PagarRegras.h"
#include "finance/UCta_ReceberRegras.h"

#include "platform/data/Errors.h"
#include "server/financeiro/RegrasTitulos.h"

#include <QLocale>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::finance;

namespace {

// Parses with the product's own parser, so the amounts in the tables are written with a decimal
// comma ("0,5", "337,73"), with no currency sign. Missing decimals are allowed: "1234,5" and "2"
// both serve as amounts.
Currency valor(const char* texto)
{
    return Currency::parse(QString::fromLatin1(texto)).value();
}

// Turns a refusal into text that can be compared: the message of the DatabaseError thrown by f, or
// an empty string when f returns normally. The callers look for a non-empty prefix in the result,
// so a command wrongly accepted fails the check. An exception of another type is not caught here
// and fails the test through the framework.
QString recusaDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DatabaseError& e) {
        return e.message();
    }
    return QString();
}

// The plan as "dd/mm/yyyy=amount" joined by blanks.
QString plano(const char* comando)
{
    // Runs the text through both server steps, reading and planning, so a case covers the whole
    // way from command to instalments. toFixed(2) keeps both decimals, which makes "=80,00" the
    // expected form and shows a cent gone astray.
    QStringList l;
    for (const server::ParcelaPlano& p : server::fPlanoParcelas(server::fLeComandoI1(QString::fromLatin1(comando))))
        l << p.dVencimento.toString(QStringLiteral("dd/MM/yyyy")) + u'=' + p.vParcela.toFixed(2);
    return l.join(u' ');
}

// Fields of the command in order: "I1" with the title's number, issue date, amount, instalments,
// days to the first due date, fixed-day flag, interval, account, wallet, species, non-working-day
// setting and user. Flag "0" means the fixed day and "1" the interval. The setting keeps the date
// with 0, moves it forward with 1 and back with 2.
TEST(PlanoParcelas, AmountsDatesAndNonWorkingDays)
{
    // Shares are rounded to cents and the last instalment takes what is left: 1000,00 in three
    // gives 333,33 twice and 333,34, while 2,00 gives 0,67 twice and 0,66. For 0,05 in two, the
    // half of 0,025 becomes 0,03 and the last gets 0,02.
    struct Caso {
        const char* nome;
        // Each later due date is counted from the date before its move off a non-working day. With
        // 11/04/2029, 10 days and an interval of 10, the first falls on Saturday 21/04 and moves
        // to 23/04; the second is 21/04 plus 10, the holiday 01/05, moved to 02/05. Counting from
        // the moved date would give 03/05.
        const char* comando;
        // On a fixed day the day number comes from the first due date and is cut to the length of
        // each month, without carrying the cut on. 21/12/2025 plus 41 days is 31/01/2026, then
        // 28/02, and 31/03 again. Stepping from the previous date instead would stay at 28.
        const char* plano;
    } casos[] = {
        {"1.000,00 in three on a fixed day: the cent left over on the last",
         "I1100;05/01/2026;1000,00;3;10;0;30;1;;;0;1;", "15/01/2026=333,33 15/02/2026=333,33 15/03/2026=333,34"},
        {"an amount whose share rounds up: the last takes less", "I1100;05/01/2026;2,00;3;10;0;;1;;;0;1;",
         "15/01/2026=0,67 15/02/2026=0,67 15/03/2026=0,66"},
        {"a share of half a cent rounds away from zero", "I1100;05/01/2026;0,05;2;10;1;30;1;;;0;1;",
         "15/01/2026=0,03 14/02/2026=0,02"},
        {"day 31 falls on the last day of February and of April, and is 31 again in May",
         "I1100;21/12/2025;400,00;5;41;0;;1;;;0;1;",
         "31/01/2026=80,00 28/02/2026=80,00 31/03/2026=80,00 30/04/2026=80,00 31/05/2026=80,00"},
        {"29 February of a leap year", "I1100;20/12/2027;100,00;3;41;0;;1;;;0;1;",
         "30/01/2028=33,33 29/02/2028=33,33 30/03/2028=33,34"},
        {"an interval of days, the flag 1", "I1100;01/06/2026;90,00;3;10;1;15;1;;;0;1;",
         "11/06/2026=30,00 26/06/2026=30,00 11/07/2026=30,00"},
        {"one instalment: no interval needed", "I1100;01/06/2026;90,00;1;10;1;;1;;;0;1;", "11/06/2026=90,00"},
        {"one instalment ignores a fixed-day flag", "I1100;01/06/2026;90,00;1;10;0;;1;;;0;1;", "11/06/2026=90,00"},
        {"a Saturday kept", "I1100;01/08/2026;10,00;1;14;1;;1;;;0;1;", "15/08/2026=10,00"},
        {"a Saturday moved forward to Monday", "I1100;01/08/2026;10,00;1;14;1;;1;;;1;1;", "17/08/2026=10,00"},
        {"a Saturday moved back to Friday", "I1100;01/08/2026;10,00;1;14;1;;1;;;2;1;", "14/08/2026=10,00"},
        {"Christmas on a Friday forward to Monday 28", "I1100;15/12/2026;10,00;1;10;1;;1;;;1;1;", "28/12/2026=10,00"},
        {"Christmas back to Thursday 24", "I1100;15/12/2026;10,00;1;10;1;;1;;;2;1;", "24/12/2026=10,00"},
        {"New Year's Day on a Friday back over the year's end", "I1100;22/12/2026;10,00;1;10;1;;1;;;2;1;",
         "31/12/2026=10,00"},
        {"Tiradentes and the 1st of May", "I1100;11/04/2029;20,00;2;10;1;10;1;;;1;1;",
         "23/04/2029=10,00 02/05/2029=10,00"},
        {"20 November is a holiday from 2024 on", "I1100;10/11/2023;20,00;2;10;0;;1;;;1;1;",
         "20/11/2023=10,00 20/12/2023=10,00"},
        {"20 November 2024, its first year, a Wednesday, forward", "I1100;10/11/2024;10,00;1;10;1;;1;;;1;1;",
         "21/11/2024=10,00"},
        {"20 November 2025, a Thursday, back", "I1100;10/11/2025;10,00;1;10;1;;1;;;2;1;", "19/11/2025=10,00"},
        {"20 November 2026, a Friday, forward", "I1100;10/11/2026;10,00;1;10;1;;1;;;1;1;", "23/11/2026=10,00"},
    };
    // A move may have to pass several days in a row. Christmas 2026 is a Friday, so going forward
    // passes Saturday 26 and Sunday 27 and stops on Monday 28. Going back from 01/01/2027 lands in
    // the previous year, on 31/12/2026.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The plans compare as one string, so a missing or extra instalment fails as clearly as a
        // wrong date or amount.
        EXPECT_EQ(plano(c.comando), QString::fromUtf8(c.plano));
    }
}

// The text of the command is a contract between form and server, so it must not follow the user's
// regional settings. The test fixes the exact text under three locales, reads it back, and then
// lists the deviations the server must refuse.
TEST(ComandoI1, WrittenWhateverTheLocaleAndReadStrictly)
{
    const QLocale antes;
    // QLocale::setDefault acts on the whole process, so the earlier default has to come back
    // however the test ends, or later tests would run in the last language of the loop. The guard
    // holds its own copy of the old locale.
    const auto volta = qScopeGuard([antes] { QLocale::setDefault(antes); });
    GeracaoParcelas g;
    g.iID_Titulo = 812;
    g.dEmissao = QDate(2026, 3, 5);
    // One decimal on purpose: the command must fill it up to "1234,50", and the amount read back
    // must still equal 1234,5.
    g.vTitulo = valor("1234,5");
    g.iParcelas = 3;
    g.iDiasPrimeira = 10;
    // With three instalments and the box ticked the flag is "0", which the server reads as
    // bDiaFixo true. The flag runs opposite to the box, so swapping its sense on one side would
    // turn a fixed day into an interval.
    g.sDiaFixo = fFlagDiaFixo(3, true);
    // Filled in although the fixed day makes it unnecessary: the interval still travels in the
    // command, as "30" after the flag "0".
    g.sIntervalo = QStringLiteral("30");
    g.iID_CtaBancaria = 4;
    g.iID_Carteira = 9;
    g.iID_EspecieDocumento = 13;
    g.iCobr_DiaNaoUtil = 1;
    g.iID_Usuario = 7;
    // English uses a decimal point and a comma for thousands, German and Portuguese the reverse.
    // An amount formatted through the default locale would therefore differ between the turns,
    // while the expected text has a comma and no grouping in all three.
    for (const QLocale::Language idioma : {QLocale::English, QLocale::German, QLocale::Portuguese}) {
        QLocale::setDefault(QLocale(idioma));
        SCOPED_TRACE(QLocale().name().toStdString());
        EXPECT_EQ(fComandoI1(g), QStringLiteral("I1812;05/03/2026;1234,50;3;10;0;30;4;9;13;1;7;"));
    }
    const server::ComandoI1 lido = server::fLeComandoI1(fComandoI1(g));
    EXPECT_EQ(lido.iTitulo, 812);
    EXPECT_EQ(lido.vTitulo, valor("1234,5"));
    EXPECT_TRUE(lido.bDiaFixo);
    EXPECT_EQ(lido.iCarteira, 9);
    EXPECT_EQ(lido.iEspecie, 13);

    // One instalment: the fixed day is not offered and the flag is "1"; the
    // interval still goes as typed. An account without a wallet: empty
    // wallet and species, twelve separators.
    g.iParcelas = 1;
    g.sDiaFixo = fFlagDiaFixo(1, true);
    // Wallet and species are optional values. Clearing them must leave empty places between the
    // separators, not drop the separators, since the server finds the setting and the user by
    // position.
    g.iID_Carteira.reset();
    g.iID_EspecieDocumento.reset();
    const QString um = fComandoI1(g);
    EXPECT_EQ(um, QStringLiteral("I1812;05/03/2026;1234,50;1;10;1;30;4;;;1;7;"));
    // The twelfth separator is the one after the user. The list of refusals below contains this
    // same shape with that last separator missing, and another with one too many.
    EXPECT_EQ(um.count(u';'), 12);
    const server::ComandoI1 semCarteira = server::fLeComandoI1(um);
    // An empty place is read as no value, not as the number zero, so the caller can tell a missing
    // wallet from a numbered one.
    EXPECT_FALSE(semCarteira.iCarteira.has_value());
    EXPECT_FALSE(semCarteira.iEspecie.has_value());

    // One deviation at a time: a separator short, an unpadded date, a thousands dot, a decimal
    // point, a zero amount, no instalments, zero days, a zero interval between two instalments, an
    // unknown flag, no account, a species without a wallet, an unknown setting, an impossible
    // date, an amount too small to split, a separator too many, and another command's letter. For
    // 0,02 in three the share rounds to 0,01, and after two of them nothing is left for the last.
    for (const char* texto : {"I1812;05/03/2026;1234,50;1;10;1;30;4;;;1;7", "I1812;5/3/2026;10,00;1;10;1;30;4;;;1;7;",
                              "I1812;05/03/2026;1.234,50;1;10;1;30;4;;;1;7;", "I1812;05/03/2026;1234.50;1;10;1;30;4;;;1;7;",
                              "I1812;05/03/2026;0,00;1;10;1;30;4;;;1;7;", "I1812;05/03/2026;10,00;0;10;1;30;4;;;1;7;",
                              "I1812;05/03/2026;10,00;1;0;1;30;4;;;1;7;", "I1812;05/03/2026;10,00;2;10;1;0;4;;;1;7;",
                              "I1812;05/03/2026;10,00;2;10;2;30;4;;;1;7;", "I1812;05/03/2026;10,00;1;10;1;30;;;;1;7;",
                              "I1812;05/03/2026;10,00;1;10;1;30;4;;32;1;7;", "I1812;05/03/2026;10,00;1;10;1;30;4;;;3;7;",
                              "I1812;30/02/2026;10,00;1;10;1;30;4;;;1;7;", "I1812;05/03/2026;0,02;3;10;1;30;4;;;1;7;",
                              "I1812;05/03/2026;10,00;1;10;1;30;4;;;1;7;;", "B1;1;"}) {
        SCOPED_TRACE(texto);
        // Reading and planning run together, so the test accepts the refusal from either step. The
        // message must carry the same prefix in both cases.
        const QString m = recusaDe([&] { server::fPlanoParcelas(server::fLeComandoI1(QString::fromLatin1(texto))); });
        EXPECT_TRUE(m.contains(QStringLiteral("Comando do título recusado: "))) << m.toStdString();
    }
}

// A settlement carries title, instalment, account, wallet, species, net value, discount, amount
// paid, date, two flags, cheque and user. A reversal is shorter: title, instalment, account,
// amount, date, two flags and cheque. For a receivable the flags are "1;+" when settling and "0;-"
// when reversing.
TEST(ComandosBaixa, SettlementAndReversalAsWrittenAndAsRead)
{
    BaixaParcela b;
    b.iID_Titulo = 812;
    b.iParcela = 2;
    b.iID_CtaOperacao = 4;
    b.iID_Carteira = 9;
    b.iID_EspecieDocumento = 13;
    b.vLiquido = valor("337,73");
    // A discount of zero is still written, as "0,00"; unlike the cheque, it never becomes an empty
    // place in this command.
    b.vDescontoBx = valor("0");
    b.vOperacao = valor("337,73");
    b.dBaixa = QDate(2026, 3, 19);
    b.iID_Usuario = 7;
    // Not by cheque: an empty cheque value between ";1;+;" and the user.
    EXPECT_EQ(fComandoBaixa(b), QStringLiteral("B812;2;4;9;13;337,73;0,00;337,73;19/03/2026;1;+;;7;"));
    // Same settlement with a cheque: just the place between "+" and the user changes, from empty
    // to 55.
    b.iID_Cheque = 55;
    const QString cheque = fComandoBaixa(b);
    EXPECT_EQ(cheque, QStringLiteral("B812;2;4;9;13;337,73;0,00;337,73;19/03/2026;1;+;55;7;"));
    const auto lido = server::fLeComandoBaixa(cheque);
    // Stops the test here when nothing was read, because the lines below dereference the optional.
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->cOperacao, u'B');
    EXPECT_EQ(lido->iParcela, 2);
    EXPECT_EQ(lido->vOperacao, valor("337,73"));
    EXPECT_EQ(lido->dBaixa, QDate(2026, 3, 19));
    EXPECT_EQ(lido->iCheque, 55);

    // The reversal carries what the settlement had, and its cheque.
    const QString estorno = fComandoEstorno(812, 2, 4, valor("337,73"), QDate(2026, 3, 19), 55);
    EXPECT_EQ(estorno, QStringLiteral("E812;2;4;337,73;19/03/2026;0;-;55;"));
    const auto e = server::fLeComandoBaixa(estorno);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->cOperacao, u'E');
    EXPECT_EQ(e->iConta, 4);
    EXPECT_EQ(e->iCheque, 55);
    // Without a cheque the reversal ends in two separators, the empty place being kept as in the
    // settlement. The amount 10 is filled up to "10,00".
    EXPECT_EQ(fComandoEstorno(812, 2, 4, valor("10"), QDate(2026, 3, 19), std::nullopt),
              QStringLiteral("E812;2;4;10,00;19/03/2026;0;-;;"));

    // Two different outcomes must stay apart: an empty text or another command's letter gives no
    // value, so a caller can try something else, while a damaged settlement or reversal is refused
    // with an exception.
    EXPECT_FALSE(server::fLeComandoBaixa(QString()).has_value());
    EXPECT_FALSE(server::fLeComandoBaixa(QStringLiteral("I1812;")).has_value()) << "not a settlement's";
    // In order: the last separator missing, a decimal point in the net value, an ISO date, nothing
    // paid, the flags "0;+" in a settlement, instalment zero, the flags "1;+" in a reversal, a
    // reversal without an account, and a cheque that is not a number.
    for (const char* texto : {"B812;2;4;9;13;337,73;0,00;337,73;19/03/2026;1;+;;7", "B812;2;4;9;13;337.73;0,00;337,73;19/03/2026;1;+;;7;",
                              "B812;2;4;9;13;337,73;0,00;337,73;2026-03-19;1;+;;7;", "B812;2;4;9;13;337,73;0,00;0,00;19/03/2026;1;+;;7;",
                              "B812;2;4;9;13;337,73;0,00;337,73;19/03/2026;0;+;;7;", "B812;0;4;9;13;337,73;0,00;337,73;19/03/2026;1;+;;7;",
                              "E812;2;4;337,73;19/03/2026;1;+;;", "E812;2;;337,73;19/03/2026;0;-;;", "E812;2;4;337,73;19/03/2026;0;-;x;"}) {
        SCOPED_TRACE(texto);
        const QString m = recusaDe([&] { server::fLeComandoBaixa(QString::fromLatin1(texto)); });
        EXPECT_TRUE(m.contains(QStringLiteral("Comando da baixa recusado: "))) << m.toStdString();
    }
}

// Starts from a complete receivable and damages it from the last check back to the first. The
// table therefore runs opposite to the order in which the fields are checked, and a new check
// needs its step at the matching reversed place.
TEST(ValidaTitulo, RequiredFieldsInTheFormsOrder)
{
    TituloDigitado ok;
    ok.sNro_Docto = QStringLiteral("4512");
    ok.dEmissao = QDate(2026, 3, 5);
    ok.vTitulo = valor("1000");
    ok.iID_Pessoa = 31;
    // The apostrophe and the accents are there so that an ordinary name with such characters
    // passes as filled in.
    ok.sNomeCliente = QStringLiteral("Metalúrgica D'Ávila");
    ok.iID_PlaConta = 903;
    ok.sPlaConta = QStringLiteral("Consultas");
    ok.sParcelas = QStringLiteral("3");
    ok.sDiasVencimento = QStringLiteral("10");
    // The fixed day is ticked and no interval is set, which is complete for three instalments. The
    // step for the interval must therefore untick the box as well as put "0", or the interval
    // would not be looked at.
    ok.bFixarDias = true;
    ok.iID_CtaBancaria = 4;
    EXPECT_FALSE(fValidaTitulo(ok).has_value());

    // Each case spoils one more field than the one before: the first spoiled
    // one is always the one refused.
    struct Passo {
        // A step may empty the shown name and leave its number: the customer is refused with
        // iID_Pessoa still 31, and the plan of accounts with iID_PlaConta still 903. A document
        // number of blanks counts as not filled in.
        std::function<void(TituloDigitado&)> estraga;
        CampoTitulo campo;
        const char* mensagem;
    } passos[] = {
        {[](TituloDigitado& t) { t.iID_CtaBancaria = 0; }, CampoTitulo::Conta, "É obrigatório o preenchimento da conta."},
        {[](TituloDigitado& t) { t.bFixarDias = false; t.sIntervalo = QStringLiteral("0"); }, CampoTitulo::Intervalo,
         "É obrigatório o preenchimento do número do intervalo de dias entre as parcelas."},
        {[](TituloDigitado& t) { t.sDiasVencimento = QString(); }, CampoTitulo::DiasVencimento,
         "É obrigatório o preenchimento do número de dias para o vencimento da 1ª parcela."},
        {[](TituloDigitado& t) { t.sParcelas = QStringLiteral("0"); }, CampoTitulo::Parcelas,
         "É obrigatório o preenchimento do número de parcelas."},
        {[](TituloDigitado& t) { t.sPlaConta.clear(); }, CampoTitulo::PlaConta,
         "É obrigatório o preenchimento do plano de conta."},
        {[](TituloDigitado& t) { t.sNomeCliente.clear(); }, CampoTitulo::Cliente, "É obrigatório o preenchimento do cliente."},
        {[](TituloDigitado& t) { t.vTitulo = Currency(); }, CampoTitulo::Vlr_Titulo,
         "É obrigatório o preenchimento do valor do documento."},
        {[](TituloDigitado& t) { t.dEmissao = QDate(); }, CampoTitulo::Dta_Emissao,
         "É obrigatório o preenchimento da data de emissão."},
        {[](TituloDigitado& t) { t.sNro_Docto = QStringLiteral("  "); }, CampoTitulo::Nro_Docto,
         "É obrigatório o preenchimento do número do documento."},
    };
    // One title goes through all the steps and keeps its damage. Taking a fresh copy of ok in each
    // turn would still pass, but would no longer prove which check comes first.
    TituloDigitado t = ok;
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.mensagem);
        p.estraga(t);
        const auto r = fValidaTitulo(t);
        // The comparisons below need a refusal to look into, so the test ends here if the damaged
        // title was accepted.
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->campo, p.campo);
        EXPECT_EQ(r->sMensagem, QString::fromUtf8(p.mensagem));
    }

    // The interval matters only when the fixed day is offered and unticked;
    // the account only before the title is saved.
    TituloDigitado u = ok;
    u.sParcelas = QStringLiteral("1");
    u.bFixarDias = false;
    u.sIntervalo.clear();
    EXPECT_FALSE(fValidaTitulo(u).has_value()) << "one instalment needs no interval";
    // Both conditions change together: the account is removed and the title marked as saved. The
    // first step of the table above shows the same missing account refused on a title not yet
    // saved.
    u.iID_CtaBancaria = 0;
    u.bSalvo = true;
    EXPECT_FALSE(fValidaTitulo(u).has_value()) << "a saved title needs no account";
    // The interval field opens under two conditions, more than one instalment and the fixed day
    // unticked. Each of the first two calls fails one of them, and the third meets both.
    EXPECT_FALSE(fIntervaloHabilitado(1, false));
    EXPECT_FALSE(fIntervaloHabilitado(3, true));
    EXPECT_TRUE(fIntervaloHabilitado(3, false));
    EXPECT_EQ(fFlagDiaFixo(3, false), QStringLiteral("1"));
}

// An open instalment (status 0) is counted up to the settlement date, or up to the working date
// when there is none. A settled one (status 1) is counted up to its settlement date and asks no
// minimums, whatever the delay.
TEST(CalculaAtraso, DaysPanelAndMinimums)
{
    const QDate venc(2026, 3, 10);
    // The two rates are 0,5 % a day and a 2 % fine; the units are left at their defaults, which
    // these cases expect to be percent.
    const TaxasBanco banco{valor("0,5"), valor("2")};
    struct Caso {
        const char* nome;
        int status;
        QDate baixa;
        QDate trabalho;
        // The minimums are taken on the instalment plus the administrative charge. For 100,00 plus
        // 10,00 over four days, 110,00 x 0,5 % x 4 gives 2,20 of interest, and 2 % of 110,00 gives
        // a fine of 2,20. The fine does not grow with the days: after two days it is still 2,20
        // while the interest is 1,10.
        const char* parcela;
        const char* txAdm;
        bool comTaxas;
        int dias;
        // The plural starts above one day, so zero, one and even -2 are written with "Dia". Zero
        // and negative days still yield a text; hiding it is the work of bVisivel.
        const char* painel;
        bool visivel;
        // Interest is rounded on the total and not day by day: 33,33 x 0,5 % x 3 is 0,49995, shown
        // as 0,50. Rounding each day to 0,17 first would give 0,51.
        const char* juros;
        const char* multa;
    } casos[] = {
        {"due on the working date", 0, {}, venc, "100", "0", true, 0, "<- 0 Dia Atrasado", false, "0,00", "0,00"},
        {"one day late, singular", 0, {}, venc.addDays(1), "100", "0", true, 1, "<- 1 Dia Atrasado", true, "0,50", "2,00"},
        {"100,00 + 10,00 charges, four days", 0, {}, venc.addDays(4), "100", "10", true, 4, "<- 4 Dias Atrasados", true,
         "2,20", "2,20"},
        {"the settlement date counts, not the working date", 0, venc.addDays(2), venc.addDays(9), "100", "10", true, 2,
         "<- 2 Dias Atrasados", true, "1,10", "2,20"},
        {"no account chosen: no minimums", 0, {}, venc.addDays(4), "100", "10", false, 4, "<- 4 Dias Atrasados", true,
         "0,00", "0,00"},
        {"a cent's half rounds up: 33,33 x 0,5 % x 3", 0, {}, venc.addDays(3), "33,33", "0", true, 3,
         "<- 3 Dias Atrasados", true, "0,50", "0,67"},
        {"paid three days late", 1, venc.addDays(3), venc.addDays(9), "100", "0", true, 3, "<- Pago com 3 Dias de Atraso",
         true, "0,00", "0,00"},
        {"paid one day late", 1, venc.addDays(1), venc, "100", "0", true, 1, "<- Pago com 1 Dia de Atraso", true, "0,00",
         "0,00"},
        {"paid early", 1, venc.addDays(-2), venc, "100", "0", true, -2, "<- Pago com -2 Dia de Atraso", false, "0,00",
         "0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // An absent rate is passed as an empty optional rather than as zero rates. The delay and
        // its panel are still worked out, and just the two minimums stay at zero.
        const Atraso a = fCalculaAtraso(c.status, venc, c.baixa, c.trabalho, valor(c.parcela), valor(c.txAdm),
                                        c.comTaxas ? std::optional<TaxasBanco>(banco) : std::nullopt);
        EXPECT_EQ(a.iDias, c.dias);
        EXPECT_EQ(a.sPainel, QString::fromUtf8(c.painel));
        EXPECT_EQ(a.bVisivel, c.visivel);
        EXPECT_EQ(a.vJuros.toFixed(2), QString::fromLatin1(c.juros));
        EXPECT_EQ(a.vMulta.toFixed(2), QString::fromLatin1(c.multa));
    }
}

// The bank's charges in their units: R$ 0,50 a day and a R$ 2,00 fine on
// R$ 1.000,00 paid 10 days late ask R$ 7,00, the same figures in percent
// R$ 70,00; a due date on a Saturday or a holiday is paid on the next
// working day without charges, a day later counts from the due date.
TEST(CalculaAtraso, TheBanksUnitsAndADueDateOnANonWorkingDay)
{
    // Tuesday, Saturday and a national holiday that falls on a Tuesday. The holiday case would
    // come out differently if the rule looked at weekends alone.
    const QDate terca(2026, 3, 10), sabado(2026, 3, 14), tiradentes(2026, 4, 21);
    // The third and fourth values are the units of the interest and of the fine, 1 for R$ and 0
    // for percent. The mixed set proves that each is read on its own: R$ 5,00 of interest beside a
    // 20,00 fine, which is 2 % of 1000,00.
    const TaxasBanco reais{valor("0,5"), valor("2"), 1, 1};
    const TaxasBanco porcento{valor("0,5"), valor("2"), 0, 0};
    const TaxasBanco misto{valor("0,5"), valor("2"), 1, 0};
    struct Caso {
        const char* nome;
        int status;
        QDate vencimento, pago;
        TaxasBanco taxas;
        // A due date on a non-working day gives grace until the next working day and no further.
        // From Saturday 14/03, Monday counts 0 days, but Tuesday counts 3 and not 1, so the
        // interest is 3 x 0,50 = 1,50.
        int dias;
        bool visivel;
        const char* juros;
        const char* multa;
    } casos[] = {
        {"R$ a day and R$ fine: 5,00 + 2,00", 0, terca, terca.addDays(10), reais, 10, true, "5,00", "2,00"},
        {"% a day and % fine: 50,00 + 20,00", 0, terca, terca.addDays(10), porcento, 10, true, "50,00", "20,00"},
        {"R$ a day, % fine", 0, terca, terca.addDays(10), misto, 10, true, "5,00", "20,00"},
        {"due Saturday, paid Monday", 0, sabado, sabado.addDays(2), reais, 0, false, "0,00", "0,00"},
        {"due Saturday, paid Sunday", 0, sabado, sabado.addDays(1), porcento, 0, false, "0,00", "0,00"},
        {"due Saturday, paid Tuesday", 0, sabado, sabado.addDays(3), reais, 3, true, "1,50", "2,00"},
        {"due on a holiday, paid the next day", 0, tiradentes, tiradentes.addDays(1), porcento, 0, false, "0,00", "0,00"},
        {"due on a holiday, paid two days later", 0, tiradentes, tiradentes.addDays(2), porcento, 2, true, "10,00",
         "20,00"},
        {"settled: due Saturday, paid Monday", 1, sabado, sabado.addDays(2), reais, 0, false, "0,00", "0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The working date is set five days past the payment, so a calculation that used it in
        // place of the payment date would show a wrong count in these cases.
        const Atraso a = fCalculaAtraso(c.status, c.vencimento, c.pago, c.pago.addDays(5), valor("1000"), valor("0"),
                                        c.taxas);
        EXPECT_EQ(a.iDias, c.dias);
        EXPECT_EQ(a.bVisivel, c.visivel);
        EXPECT_EQ(a.vJuros.toFixed(2), QString::fromLatin1(c.juros));
        EXPECT_EQ(a.vMulta.toFixed(2), QString::fromLatin1(c.multa));
    }
    // The settlement takes R$ 7,00 of charges against the R$ minimums.
    const Atraso a = fCalculaAtraso(0, terca, terca.addDays(10), terca.addDays(10), valor("1000"), valor("0"), reais);
    // Joins the two rules as the settlement uses them: the minimums worked out from the delay go
    // into the check unchanged. The amount received, 1007, is the instalment with 5,00 of interest
    // and 2,00 of fine.
    BaixaDigitada b;
    b.iID_CtaOperacao = 4;
    b.vJuros = valor("5");
    b.vMulta = valor("2");
    b.vJurosMinimo = a.vJuros;
    b.vMultaMinima = a.vMulta;
    b.vOperacao = valor("1007");
    b.dBaixa = terca.addDays(10);
    b.dEmissao = QDate(2026, 1, 5);
    b.dTrabalho = terca.addDays(10);
    EXPECT_FALSE(fValidaBaixa(b).has_value());
    // One cent under the minimum is enough for a refusal, while exactly 5,00 was accepted just
    // above.
    b.vJuros = valor("4,99");
    const auto recusa = fValidaBaixa(b);
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->campo, CampoBaixa::Juros);
}

// Order of the checks for a receivable: cheque, account, interest, fine, amount received, and then
// the date, which must be filled in, not after the working date and not before the issue.
TEST(ValidaBaixa, ChecksInOrderMinimumsInCents)
{
    BaixaDigitada ok;
    ok.iID_CtaOperacao = 4;
    ok.vJuros = valor("2,20");
    ok.vMulta = valor("2,20");
    // Written with one decimal against the "2,20" charged, so that a comparison by text instead of
    // by value would be noticed.
    ok.vJurosMinimo = valor("2,2");
    ok.vMultaMinima = valor("2,2");
    ok.vOperacao = valor("114,40");
    ok.dBaixa = QDate(2026, 3, 14);
    ok.dEmissao = QDate(2026, 1, 5);
    // The working date is an input of the check, not read from the computer's clock, which keeps
    // the result the same on whatever day the test runs.
    ok.dTrabalho = QDate(2026, 3, 14);
    EXPECT_FALSE(fValidaBaixa(ok).has_value()) << "2,20 charged against a minimum of 2,2";

    struct Caso {
        const char* nome;
        // The first five changes also damage the field checked next, which is what proves the
        // order: the cheque case removes the account too, and the case without an account takes
        // the interest away. From the missing date on, each case changes the date alone.
        std::function<void(BaixaDigitada&)> muda;
        CampoBaixa campo;
        const char* inicio;
    } casos[] = {
        {"a cheque not yet issued", [](BaixaDigitada& b) { b.bCheque = true; b.iStatusCheque = 0; b.iID_CtaOperacao = 0; },
         CampoBaixa::Cheque, "É obrigatório executar o processo de emissão do cheque"},
        {"no settlement account", [](BaixaDigitada& b) { b.iID_CtaOperacao = 0; b.vJuros = Currency(); },
         CampoBaixa::Conta, "É obrigatório o preenchimento da conta da baixa."},
        {"interest 2,19 under 2,20", [](BaixaDigitada& b) { b.vJuros = valor("2,19"); b.vMulta = Currency(); },
         CampoBaixa::Juros, "Devido o atraso e com base nos parâmetros bancário, é obrigatório o preenchimento do valor"
                            " mínimo de juros de mora que deverá ser cobrado R$ 2,20."},
        {"fine 2,19 under 2,20", [](BaixaDigitada& b) { b.vMulta = valor("2,19"); b.vOperacao = Currency(); },
         CampoBaixa::Multa, "Devido o atraso e com base nos parâmetros bancário, é obrigatório o preenchimento do valor"
                            " mínimo de multa que deverá ser cobrado R$ 2,20."},
        {"nothing received", [](BaixaDigitada& b) { b.vOperacao = Currency(); b.dBaixa = QDate(); }, CampoBaixa::ValorRecebido,
         "É obrigatório o preenchimento do valor recebido."},
        {"no date", [](BaixaDigitada& b) { b.dBaixa = QDate(); }, CampoBaixa::DataBaixa,
         "É obrigatório o preenchimento da data da baixa."},
        {"after the working date, whatever the workstation's", [](BaixaDigitada& b) { b.dBaixa = b.dTrabalho.addDays(1); },
         CampoBaixa::DataBaixa, "A data da baixa não pode ser maior que a data do sistema."},
        {"before the issue", [](BaixaDigitada& b) { b.dBaixa = b.dEmissao.addDays(-1); }, CampoBaixa::DataEmissao,
         "A data da baixa não pode ser menor que a data de emissão."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh copy for each case, unlike the title's test, because the cases do not build on
        // each other.
        BaixaDigitada b = ok;
        c.muda(b);
        const auto r = fValidaBaixa(b);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->campo, c.campo);
        // Just the beginning is compared, so the wording after it may change. For interest and
        // fine that beginning includes the amount, which must come out with two decimals, as "R$
        // 2,20".
        EXPECT_TRUE(r->sMensagem.startsWith(QString::fromUtf8(c.inicio))) << r->sMensagem.toStdString();
    }
}

TEST(BaixaIntegral, ReceivedChargesAndDiscountAgainstTheNetValue)
{
    // The arguments are received, charges, discount and net value; the first three are added and
    // set against the last. 95 + 3 + 2 reaches 100 and is full, while 94,99 + 3 + 2 stops at 99,99
    // and is partial.
    EXPECT_TRUE(fBaixaIntegral(valor("95"), valor("3"), valor("2"), valor("100")));
    EXPECT_FALSE(fBaixaIntegral(valor("94,99"), valor("3"), valor("2"), valor("100")));
    EXPECT_TRUE(fPerguntaBaixa(valor("94,99"), valor("3"), valor("2"), valor("100")).startsWith(
        QStringLiteral("O valor recebido é inferior ao valor líquido da parcela.")));
    EXPECT_EQ(fPerguntaBaixa(valor("100"), {}, {}, valor("100")), QStringLiteral("Deseja realmente efetuar a baixa dessa parcela?"));
    // The last argument is the one taken off: 100 + 2,2 + 2,2 + 10 - 1 = 113,4.
    EXPECT_EQ(fValorLiquido(valor("100"), valor("2,2"), valor("2,2"), valor("10"), valor("1")), valor("113,4"));
    // The new instalment gets the rest, 300 - 200 = 100. When as much or more was paid the rest is
    // zero and never negative, as the calls with 300 and 320 show.
    EXPECT_EQ(fValorParcelaNova(valor("300"), valor("200")), valor("100"));
    EXPECT_EQ(fValorParcelaNova(valor("300"), valor("300")), Currency());
    EXPECT_EQ(fValorParcelaNova(valor("300"), valor("320")), Currency());
}

// --- Payables -------------------------------------------------------------------------------------
// "I0" as the title form writes it and the server reads it, the title's ten
// checks in their order, the settlement's rule (full when the net value is at
// most paid + discount) and its commands both ways, the cheque's issue checks
// and the cheque controls an instalment allows, and the payables' searches.

GeracaoParcelas geracaoPagar(int parcelas, bool fixar, const char* intervalo)
{
    // The flag is derived from the same two arguments as the form would do it, so a case with one
    // instalment gets "1" even when the fixed day is asked for.
    GeracaoParcelas g;
    g.iID_Titulo = 812;
    g.dEmissao = QDate(2026, 3, 5);
    g.vTitulo = valor("500");
    g.iParcelas = parcelas;
    g.iDiasPrimeira = 10;
    g.sDiaFixo = fFlagDiaFixo(parcelas, fixar);
    g.sIntervalo = QString::fromLatin1(intervalo);
    g.iID_CtaBancaria = 4;
    g.iID_Carteira = 9;  // a wallet of the account never reaches a payable
    g.iID_EspecieDocumento = 13;
    g.iCobr_DiaNaoUtil = 1;
    g.iID_Usuario = 7;
    return g;
}

// Payables use the receivables' reader and plan; the digit after "I" tells them apart. Writing the
// payable must empty the wallet and species that the structure still holds, because the server
// refuses a payable that carries either of them.
TEST(ComandoI0, ThreeSeparatorsFollowTheAccountAndTheServerReadsAPayable)
{
    const struct {
        const char* nome;
        int parcelas;
        bool fixar;
        const char* comando;
        // 05/03/2026 plus 10 days is Sunday 15/03, moved forward to Monday 16/03. The second due
        // date still starts from the 15th: 15/04 on the fixed day and 14/04 with 30 days. These
        // amounts are written with toString, so 250 appears without decimals.
        const char* vencimentos;
    } casos[] = {
        {"one instalment: the fixed day not offered, flag 1", 1, true, "I0812;05/03/2026;500,00;1;10;1;30;4;;;1;7;",
         "16/03/2026=500"},
        {"two on a fixed day: flag 0", 2, true, "I0812;05/03/2026;500,00;2;10;0;30;4;;;1;7;",
         "16/03/2026=250 15/04/2026=250"},
        {"two 30 days apart (the 15th of March a Sunday): flag 1", 2, false, "I0812;05/03/2026;500,00;2;10;1;30;4;;;1;7;",
         "16/03/2026=250 14/04/2026=250"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString texto = fComandoI0(geracaoPagar(c.parcelas, c.fixar, "30"));
        EXPECT_EQ(texto, QString::fromLatin1(c.comando));
        EXPECT_TRUE(texto.contains(QStringLiteral(";4;;;1;"))) << "account, two empty values, the setting";
        const server::ComandoI1 lido = server::fLeComandoI1(texto);
        EXPECT_EQ(lido.iTipo, 0);
        EXPECT_FALSE(lido.iCarteira.has_value());
        EXPECT_FALSE(lido.iEspecie.has_value());
        QStringList v;
        for (const server::ParcelaPlano& p : server::fPlanoParcelas(lido))
            v << p.dVencimento.toString(QStringLiteral("dd/MM/yyyy")) + u'=' + p.vParcela.toString();
        EXPECT_EQ(v.join(u' '), QString::fromLatin1(c.vencimentos));
    }
    // The receivable's command keeps its wallet and species.
    EXPECT_EQ(fComandoI1(geracaoPagar(1, true, "30")), QStringLiteral("I1812;05/03/2026;500,00;1;10;1;30;4;9;13;1;7;"));
    EXPECT_EQ(server::fLeComandoI1(fComandoI1(geracaoPagar(1, true, "30"))).iTipo, 1);
    // A payable with a wallet, one with a species, one with a single empty place after the
    // account, which shifts the rest by one, and a type digit that is neither 0 nor 1.
    for (const char* torto : {"I0812;05/03/2026;500,00;1;10;1;30;4;9;;1;7;", "I0812;05/03/2026;500,00;1;10;1;30;4;;13;1;7;",
                              "I0812;05/03/2026;500,00;1;10;1;30;4;;1;7;", "I2812;05/03/2026;500,00;1;10;1;30;4;;;1;7;"}) {
        SCOPED_TRACE(torto);
        EXPECT_TRUE(recusaDe([&] { server::fLeComandoI1(QString::fromLatin1(torto)); })
                        .contains(QStringLiteral("Comando do título recusado")));
    }
}

TituloDigitado tituloCompleto()
{
    // Complete for a payable, which needs a cost centre besides the receivable's fields. The fixed
    // day is off and the interval filled, so that the interval step has just one value to spoil.
    TituloDigitado t;
    t.bPagar = true;
    t.sNro_Docto = QStringLiteral("4510");
    t.dEmissao = QDate(2026, 3, 5);
    t.vTitulo = valor("500");
    t.iID_Pessoa = 8303;
    t.sNomeCliente = QStringLiteral("Papelaria Souza & Filhos");
    t.iID_PlaConta = 31;
    t.sPlaConta = QStringLiteral("Material de Escritório");
    t.iID_CtoCusto = 2;
    t.sCtoCusto = QStringLiteral("Administração");
    t.sParcelas = QStringLiteral("3");
    t.sDiasVencimento = QStringLiteral("10");
    t.bFixarDias = false;
    t.sIntervalo = QStringLiteral("30");
    t.iID_CtaBancaria = 4;
    return t;
}

// Each step breaks one more field, from the last check to the first: the
// message is always the earliest one broken.
TEST(ValidaTituloPagar, TheTenChecksInTheirOrder)
{
    const struct {
        const char* mensagem;
        CampoTitulo campo;
        // The number and the name of a choice are both needed. Here the plan of accounts loses its
        // number and keeps its name, the reverse of the receivable's test, while the cost centre
        // loses its name and keeps its number.
        std::function<void(TituloDigitado&)> quebra;
    } passos[] = {
        {"É obrigatório o preenchimento da conta.", CampoTitulo::Conta, [](TituloDigitado& t) { t.iID_CtaBancaria = 0; }},
        {"É obrigatório o preenchimento do número do intervalo de dias entre as parcelas.", CampoTitulo::Intervalo,
         [](TituloDigitado& t) { t.sIntervalo = QStringLiteral("0"); }},
        {"É obrigatório o preenchimento do número de dias para o vencimento da 1ª parcela.", CampoTitulo::DiasVencimento,
         [](TituloDigitado& t) { t.sDiasVencimento.clear(); }},
        {"É obrigatório o preenchimento do número de parcelas.", CampoTitulo::Parcelas,
         [](TituloDigitado& t) { t.sParcelas = QStringLiteral("0"); }},
        {"É obrigatório o preenchimento do Centro de Custo.", CampoTitulo::CtoCusto, [](TituloDigitado& t) { t.sCtoCusto.clear(); }},
        {"É obrigatório o preenchimento do plano de conta.", CampoTitulo::PlaConta, [](TituloDigitado& t) { t.iID_PlaConta = 0; }},
        {"É obrigatório o preenchimento do fornecedor.", CampoTitulo::Cliente, [](TituloDigitado& t) { t.sNomeCliente.clear(); }},
        {"É obrigatório o preenchimento do valor do documento.", CampoTitulo::Vlr_Titulo,
         [](TituloDigitado& t) { t.vTitulo = Currency(); }},
        {"É obrigatório o preenchimento da data de emissão.", CampoTitulo::Dta_Emissao, [](TituloDigitado& t) { t.dEmissao = {}; }},
        {"É obrigatório o preenchimento do número do documento.", CampoTitulo::Nro_Docto,
         [](TituloDigitado& t) { t.sNro_Docto = QStringLiteral("  "); }},
    };
    // Accepted as it stands before the first step, so that each refusal in the loop comes from the
    // damage and not from a gap in the base. The damage then piles up in this one title.
    TituloDigitado t = tituloCompleto();
    EXPECT_FALSE(fValidaTitulo(t).has_value());
    for (const auto& p : passos) {
        SCOPED_TRACE(p.mensagem);
        p.quebra(t);
        const std::optional<RecusaCampo> r = fValidaTitulo(t);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->sMensagem, QString::fromUtf8(p.mensagem));
        EXPECT_EQ(r->campo, p.campo);
    }
    // The fixed day checked takes the interval out; a saved title needs no account.
    TituloDigitado fixo = tituloCompleto();
    // Three instalments remain, so it is the ticked box that excuses the empty interval, and the
    // saved flag that excuses the missing account.
    fixo.bFixarDias = true;
    fixo.sIntervalo.clear();
    fixo.bSalvo = true;
    fixo.iID_CtaBancaria = 0;
    EXPECT_FALSE(fValidaTitulo(fixo).has_value());
    // The receivable form asks for no cost centre.
    TituloDigitado receber = tituloCompleto();
    // The same missing cost centre would be refused with bPagar true; bPagar is what switches that
    // check and the wording between supplier and customer.
    receber.bPagar = false;
    receber.iID_CtoCusto = 0;
    EXPECT_FALSE(fValidaTitulo(receber).has_value());
}

// 80 paid with 20 of discount settles 100 in full, and 79,99 with 20 falls one cent short. Paying
// 120 on 100 also counts as full, so the rule is "at least" and not "equal".
TEST(BaixaPagar, FullWhenTheNetValueIsAtMostPaidPlusDiscount)
{
    const QString plena = QStringLiteral("Deseja realmente efetuar a baixa dessa parcela?");
    const struct {
        const char *pago, *desconto, *liquido;
        bool integral;
    } casos[] = {
        {"80", "20", "100", true},   {"70", "0", "100", false},   {"100", "0", "100", true},
        {"99,99", "0", "100", false}, {"120", "0", "100", true},  {"79,99", "20", "100", false},
        {"0,01", "0", "0,01", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pago) + " + " + c.desconto + " on " + c.liquido);
        // No charges are passed for a payable, so the rule shared with the receivables comes down
        // to paid plus discount.
        EXPECT_EQ(fBaixaIntegral(valor(c.pago), Currency(), valor(c.desconto), valor(c.liquido)), c.integral);
        // The last argument chooses the payable's wording, "O valor pago" in place of "O valor
        // recebido"; the question must agree with the result of the line above in each case.
        const QString pergunta = fPerguntaBaixa(valor(c.pago), Currency(), valor(c.desconto), valor(c.liquido), true);
        if (c.integral)
            EXPECT_EQ(pergunta, plena);
        else
            EXPECT_TRUE(pergunta.startsWith(QStringLiteral("O valor pago é inferior ao valor líquido da parcela.")));
    }
    // The amount is left out on purpose, with the account and date filled in, so the refusal can
    // be traced to it. The text must say "pago", where the receivable says "recebido".
    BaixaDigitada d;
    d.bPagar = true;
    d.iID_CtaOperacao = 4;
    d.dBaixa = QDate(2026, 3, 20);
    d.dTrabalho = QDate(2026, 3, 20);
    ASSERT_TRUE(fValidaBaixa(d).has_value());
    EXPECT_EQ(fValidaBaixa(d)->sMensagem, QStringLiteral("É obrigatório o preenchimento do valor pago."));
}

// The two flags depend on the kind of command as well as on the kind of title. A payable settles
// with "0;-" and reverses with "0;+", while "0;-" in a reversal means a receivable. The reader
// must therefore look at the command's letter before it can work out bPagar.
TEST(BaixaPagar, CommandsCarryThePaymentFlagsAndTheServerReadsThem)
{
    BaixaParcela b;
    b.iID_Titulo = 812;
    b.iParcela = 2;
    b.iID_CtaOperacao = 4;
    b.vLiquido = valor("100");
    b.vDescontoBx = valor("20");
    b.vOperacao = valor("80");
    b.dBaixa = QDate(2026, 3, 20);
    b.iID_Usuario = 7;
    b.bPagar = true;
    // Without a cheque, two separators follow each other before the user.
    EXPECT_EQ(fComandoBaixa(b), QStringLiteral("B812;2;4;;;100,00;20,00;80,00;20/03/2026;0;-;;7;"));
    const std::optional<server::ComandoBaixa> lido = server::fLeComandoBaixa(fComandoBaixa(b));
    ASSERT_TRUE(lido.has_value());
    // bPagar is not a field of its own in the text; the reader gets it back from the flags "0;-"
    // of a settlement.
    EXPECT_TRUE(lido->bPagar);
    EXPECT_EQ(lido->vOperacao, valor("80"));
    // The last argument marks the reversal as a payable's and turns the sign into "+". Left out,
    // as in the calls for receivables, it gives "-".
    const QString estorno = fComandoEstorno(812, 2, 4, valor("80"), QDate(2026, 3, 20), 9201, true);
    EXPECT_EQ(estorno, QStringLiteral("E812;2;4;80,00;20/03/2026;0;+;9201;"));
    EXPECT_TRUE(server::fLeComandoBaixa(estorno)->bPagar);
    EXPECT_EQ(server::fLeComandoBaixa(estorno)->iCheque, 9201);
    // The receivable's stay as they were.
    b.bPagar = false;
    // The same data with the mark removed is written with "1;+", and must be read back as a
    // receivable.
    EXPECT_FALSE(server::fLeComandoBaixa(fComandoBaixa(b))->bPagar);
    EXPECT_FALSE(server::fLeComandoBaixa(fComandoEstorno(812, 2, 4, valor("80"), QDate(2026, 3, 20), std::nullopt))->bPagar);
    // Pairs of flags that belong to neither kind are refused instead of being guessed: "0;+" and
    // "1;-" in a settlement, "1;+" in a reversal. The last one has valid flags and fails on its
    // zero amount.
    for (const char* torto : {"B812;2;4;;;100,00;20,00;80,00;20/03/2026;0;+;;7;", "B812;2;4;;;100,00;20,00;80,00;20/03/2026;1;-;;7;",
                              "E812;2;4;80,00;20/03/2026;1;+;;", "E812;2;4;0,00;20/03/2026;0;+;;"}) {
        SCOPED_TRACE(torto);
        EXPECT_TRUE(recusaDe([&] { server::fLeComandoBaixa(QString::fromLatin1(torto)); })
                        .contains(QStringLiteral("Comando da baixa recusado")));
    }
}

// The checks run account, amount paid, number, payee. The steps damage them from the last to the
// first and keep the damage, so each new refusal must come from the field just spoiled.
TEST(ChequePagar, TheIssueChecksInTheirOrderAndItsQuestion)
{
    ChequeDigitado ok;
    ok.iID_CtaOperacao = 4;
    ok.vOperacao = valor("250");
    ok.vLiquido = valor("250");
    // With 1 the cheque number must be typed and zero is refused; with 0, further down, the same
    // zero is accepted.
    ok.iImpr_Cheque = 1;
    ok.iNro_Cheque = 850201;
    ok.iTipo_Nominal = kNominalTerceiro;
    ok.sNominal = QStringLiteral("Papelaria Souza & Filhos");
    EXPECT_FALSE(fValidaEmissaoCheque(ok).has_value());
    const struct {
        const char* mensagem;
        CampoCheque campo;
        std::function<void(ChequeDigitado&)> quebra;
    } passos[] = {
        {"É obrigatório o preenchimento do nominal.", CampoCheque::Nominal, [](ChequeDigitado& c) { c.sNominal = QStringLiteral(" "); }},
        {"É obrigatório o preenchimento do número do cheque.", CampoCheque::Numero, [](ChequeDigitado& c) { c.iNro_Cheque = 0; }},
        {"É obrigatório o preenchimento do valor pago.", CampoCheque::ValorPago, [](ChequeDigitado& c) { c.vOperacao = Currency(); }},
        {"É obrigatório o preenchimento da conta da baixa.", CampoCheque::Conta, [](ChequeDigitado& c) { c.iID_CtaOperacao = 0; }},
    };
    ChequeDigitado c = ok;
    for (const auto& p : passos) {
        SCOPED_TRACE(p.mensagem);
        p.quebra(c);
        const std::optional<RecusaCheque> r = fValidaEmissaoCheque(c);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->sMensagem, QString::fromUtf8(p.mensagem));
        EXPECT_EQ(r->campo, p.campo);
    }
    // The number comes from the server when the account does not print it;
    // a payee is typed only for "À Terceiro".
    ChequeDigitado servidor = ok;
    servidor.iImpr_Cheque = 0;
    servidor.iNro_Cheque = 0;
    servidor.iTipo_Nominal = 1;
    servidor.sNominal.clear();
    EXPECT_FALSE(fValidaEmissaoCheque(servidor).has_value());

    // 80 paid and 20 of discount reach the 100 due, so the plain question is asked. With 70 and no
    // discount the amount falls short, and the question ends by asking about "esse valor".
    EXPECT_EQ(fPerguntaCheque(valor("80"), valor("20"), valor("100")), QStringLiteral("Deseja realmente imprimir o cheque?"));
    EXPECT_TRUE(fPerguntaCheque(valor("70"), Currency(), valor("100")).endsWith(QStringLiteral("imprimir o cheque com esse valor?")));
    // The position in this list is the payee kind that is stored, so the order must not change: "À
    // Terceiro" stands at 2, the kind with which the next test opens the payee's text.
    EXPECT_EQ(fItensTipoNominal(), (QStringList{QStringLiteral("Em Branco"), QStringLiteral("Ao Títular"), QStringLiteral("À Terceiro")}));
}

TEST(ChequePagar, TheControlsAnInstalmentAllows)
{
    // operation, instalment status, cheque status, Impr_Cheque, payee kind, resource
    const struct {
        const char* nome;
        int oper, status, cheque, impr, nominal;
        bool recurso;
        // The payee kind is open while a cheque operation (3) is unsettled and not issued, even
        // without the resource. The number needs Impr_Cheque 1 as well, and the text the
        // third-party kind. The button needs the resource and stays open after the issue so that
        // the cheque can be cancelled. Issuing or settling locks the instalment.
        bool tipo, numero, texto, botao, editavel;
        // The caption follows the cheque's status even where the button is closed: the settled
        // instalment with an issued cheque still shows "Cancelar Cheque".
        const char* legenda;
    } casos[] = {
        {"cheque to issue, number from the server", 3, 0, 0, 0, 1, true, true, false, false, true, true, "Emitir o Cheque"},
        {"cheque to issue, number typed, third party", 3, 0, 0, 1, 2, true, true, true, true, true, true, "Emitir o Cheque"},
        {"issued: all locked, the button cancels", 3, 0, 1, 1, 2, true, false, false, false, true, false, "Cancelar Cheque"},
        {"no cheque resource", 3, 0, 0, 0, 1, false, true, false, false, false, true, "Emitir o Cheque"},
        {"settled instalment", 3, 1, 1, 0, 1, true, false, false, false, false, false, "Cancelar Cheque"},
        {"paid otherwise", 1, 0, 0, 1, 2, true, false, false, false, false, true, "Emitir o Cheque"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const ControlesCheque r = fControlesCheque(c.oper, c.status, c.cheque, c.impr, c.nominal, c.recurso);
        EXPECT_EQ(r.bTipoNominal, c.tipo);
        EXPECT_EQ(r.bNumero, c.numero);
        EXPECT_EQ(r.bNominal, c.texto);
        EXPECT_EQ(r.bBotao, c.botao);
        EXPECT_EQ(r.bParcelaEditavel, c.editavel);
        EXPECT_EQ(r.sBotao, QString::fromUtf8(c.legenda));
    }
}

QString valorFiltro(const Params& p, const char* nome)
{
    const Param* v = p.FindParam(QString::fromLatin1(nome));
    return v ? v->value.toString() : QStringLiteral("<none>");
}

// The payables' searches are requests of values: hostile text travels as a
// value, never as SQL, and the pages' refusals come in the screen's order.
TEST(PesquisaPagar, TheConditionIsAStructuredRequest)
{
    // The smallest request: company, payable type and page, with the calendar off. None of these
    // counts as something to search for, as the case that adds nothing is refused with "Informe o
    // que deseja pesquisar.".
    const auto pesquisa = [](int aba) {
        PesquisaTitulos p;
        p.iID_Empresa = 1;
        p.iTipo_Titulo = 0;
        p.iAba = aba;
        p.bCalendario = false;
        return p;
    };
    const struct {
        const char* nome;
        std::function<void(PesquisaTitulos&)> prepara;
        const char* erro;
        // Pairs of parameter name and expected text, checked one by one; parameters not named here
        // are not looked at. Cases that expect a refusal leave the list empty and check just the
        // message.
        std::vector<std::pair<const char*, const char*>> valores;
    } casos[] = {
        {"supplier only", [](PesquisaTitulos& p) { p.iID_Pessoa = 8303; }, "",
         {{"Tipo_Titulo", "0"}, {"ID_Pessoa", "8303"}, {"Lista", "0"}, {"Nro_Inicio", "<none>"}}},
        {"document number backwards", [](PesquisaTitulos& p) { p.sNroInicial = QStringLiteral("100"); p.sNroFinal = QStringLiteral("50"); },
         "O número documento inicial não pode ser maior que o número final.", {}},
        {"one document number", [](PesquisaTitulos& p) { p.sNroInicial = QStringLiteral("50"); }, "",
         {{"Nro_Inicio", "50"}, {"Nro_Final", "<none>"}, {"Campo_Numero", "Nro_Docto"}}},
        {"a value range with a comma", [](PesquisaTitulos& p) {
             // Kind 2 searches by net value. The comma of "10,50" travels as typed, since the form
             // does not rewrite the number for the server.
             p.iTipoNumero = 2;
             p.sNroInicial = QStringLiteral("10,50");
             p.sNroFinal = QStringLiteral("20");
         }, "", {{"Nro_Inicio", "10,50"}, {"Nro_Final", "20"}, {"Campo_Numero", "Vlr_Liquido"}}},
        {"paid value on the paid page", [](PesquisaTitulos& p) {
             // The page sets the list asked for, and on the paid page kind 3 points to the amount
             // paid, Vlr_Operacao.
             p.iAba = 1;
             p.iTipoNumero = 3;
             p.sNroInicial = QStringLiteral("80");
         }, "", {{"Lista", "1"}, {"Campo_Numero", "Vlr_Operacao"}}},
        {"hostile payee travels as a value", [](PesquisaTitulos& p) {
             // The quotes and the wildcard signs must arrive unchanged: no escaping, doubling or
             // cutting takes place when the request is built.
             p.iAba = 2;
             p.sNominal = QStringLiteral("x' OR '1'='1%_");
         }, "", {{"Nominal", "x' OR '1'='1%_"}}},
        {"hostile number travels as typed, for the server to refuse", [](PesquisaTitulos& p) {
             // The form raises no error for this text, and it must reach the parameter whole, not
             // cut down to the leading 1.
             p.sNroInicial = QStringLiteral("1 OR 1=1");
         }, "", {{"Nro_Inicio", "1 OR 1=1"}}},
        {"a start date alone", [](PesquisaTitulos& p) { p.dInicio = QDate(2026, 3, 1); },
         "É obrigatório o preenchimento da data final do filtro.", {}},
        {"nothing asked", [](PesquisaTitulos&) {}, "Informe o que deseja pesquisar.", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PesquisaTitulos p = pesquisa(0);
        c.prepara(p);
        const FiltroTitulos f = fFiltroTitulos(p);
        // An empty text means the request was accepted. For the numbers 100 to 50 the refusal
        // needs a comparison by value, because as text "100" sorts before "50" and the range would
        // pass.
        EXPECT_EQ(f.sErro, QString::fromUtf8(c.erro));
        for (const auto& [nome, esperado] : c.valores)
            EXPECT_EQ(valorFiltro(f.filtro, nome), QString::fromUtf8(esperado)) << nome;
    }
    // The lists name the payables' own items.
    EXPECT_EQ(fItensTipoData(1, true).value(0).sTexto, QStringLiteral("Pagamento"));
    // The second argument selects the payables' wording, here the supplier's name as the last way
    // to order the first page.
    EXPECT_EQ(fItensOrdem(0, true).last().sTexto, QStringLiteral("Nome Fornecedor"));
    EXPECT_EQ(fItensOrdem(2, true).value(1).sTexto, QStringLiteral("Data Emissão"));
    // Kind 3 on the paid page is an amount of money, in line with the search above that sends it
    // to Vlr_Operacao.
    EXPECT_TRUE(fTipoNumeroValor(1, 3, true));
}

} // namespace
