// Banks 291, 320, 394 and 745, one CNAB400 pattern: worked digits, free
// fields and slip texts, the remittances against the fixture, the dispatch
// and refusals, returns laid out from the remitted titles read back, the
// occurrence and rejection tables.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCNAB.h"
#include "bankcollection/bancos/bkCob291.h"
#include "bankcollection/bancos/bkCob320.h"
#include "bankcollection/bancos/bkCob394.h"
#include "bankcollection/bancos/bkCob745.h"
#include "bankcollection/bancos/bkRegistraBancos.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

// Takes titles of four banks through slip, remittance and return, with tables of cases that hold
// the bank code as data. titulosDoCenario supplies the same titles to the fixture comparison, the
// refusals and the round trip, and detalheDe writes a title back as a return line at the positions
// its bank's reader uses. A change to a scenario therefore touches the fixture as well as the
// reading tests. The bank classes are found by code, which needs the registration made before the
// first test.
class Familia291 : public ::testing::Test {
protected:
    // GoogleTest calls this once before the suite's first test, not before each one, so the tests
    // must not alter what is registered.
    static void SetUpTestSuite() { registraBancos(); }
};

// Common title for the four banks; its agency, account and cedente show up in the expected free
// fields and slip texts. Raw amounts are ten-thousandths: 3300 is 0.33 and 5000 is 0.50. detalheDe
// writes the face value, rebate and discount from here, but the interest as a fixed 33 cents, so a
// new ValorMoraJuros would have to be repeated there.
void tituloDoBanco(TbkTitulo& t, const char* banco)
{
    test::pTituloBancoTeste(t, {.banco = banco, .agencia = "12", .digitoAgencia = "3", .conta = "144812",
                                .digitoConta = "1", .cedente = "123456", .digitoCedente = "7", .carteira = "1",
                                .nossoNumero = "1234567", .valor = Currency::fromInt(10)});
    t.EspecieDocumento = edDuplicataMercantil;
    t.AceiteDocumento = adNao;
    t.DataProcessamento = QDate(2026, 12, 15);
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.DataDesconto = QDate(2027, 1, 5);
    t.ValorDesconto = Currency::fromInt(1);
    t.ValorAbatimento = Currency::fromRaw(5000);
}

// The file date must stay 14 December 2026 for the remittance fixture. The return headers write
// their own 141226, so the two are kept equal by hand.
void cobranca(TbkCobranca& c)
{
    c.LayoutArquivo = laCNAB400;
    c.NumeroArquivo = 1234;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30));
}

TEST_F(Familia291, WorkedDigitsFreeFieldsAndSlipTexts)
{
    // The digits agree with modulo 11, weights 2 to 9 from the right and starting again at 2. For
    // 123 that is 3x2 + 2x3 + 1x4 = 16, remainder 5, and 11 - 5 gives 6. For 1234567 the sum is
    // 112, remainder 2, digit 9. The free field has 25 characters: 291 opens with the agency in
    // three digits, while the other banks open with a 5 and the cedente with its digit, with no
    // agency in it.
    struct Caso {
        const char* banco;
        const char* nosso;
        const char* digito;
        const char* campoLivre;
        const char* agencia;
        const char* nossoNumero;
    } casos[] = {
        {"291", "1234567", "9", "0120123456000000123456717", "012/123456-7", "1234567-9"},
        {"291", "5", "1", "0120123456000000000000517", "012/123456-7", "0000005-1"},
        {"291", "7654321", "8", "0120123456000000765432117", "012/123456-7", "7654321-8"},
        // The digit of 320's fourteen digits; the slip and the barcode hold fifteen.
        {"320", "123", "6", "5123456700000000000000123", "12/123456", "000000000000123-6"},
        {"320", "98765432101234", "2", "5123456700098765432101234", "12/123456", "098765432101234-2"},
        {"320", "1", "9", "5123456700000000000000001", "12/123456", "000000000000001-9"},
        // 394 and 745 print bank 320's slip.
        {"394", "123", "6", "5123456700000000000000123", "12/123456", "000000000000123-6"},
        {"745", "7", "8", "5123456700000000000000007", "12/123456", "000000000000007-8"},
        // A longer nosso número keeps its last digits on the slip and in the barcode.
        {"291", "991234567", "9", "0120123456000099123456717", "012/123456-7", "1234567-9"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.banco) + " " + k.nosso);
        TbkTitulo t;
        tituloDoBanco(t, k.banco);
        t.NossoNumero = QString::fromLatin1(k.nosso);
        // One lookup serves the calls below, so the digit, free field and slip texts of a row come
        // from the same class object.
        const TbkClasseBanco& classe = fBancoComOperacao(QString::fromLatin1(k.banco), QStringLiteral("GetNomeBanco"));
        EXPECT_EQ(classe.CalcularDigitoNossoNumero(t), k.digito);
        EXPECT_EQ(classe.GetCampoLivreCodigoBarra(t), k.campoLivre);
        // The species starts as "DM" so that the empty result shows FormatarBoleto clearing it;
        // the carteira is expected padded with blanks to three characters.
        QString agencia, nosso, carteira, especie = QStringLiteral("DM");
        classe.FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, k.agencia);
        EXPECT_EQ(nosso, k.nossoNumero);
        EXPECT_EQ(carteira, "1  ");
        EXPECT_EQ(especie, "");
    }
    // Returns the name by bank code; it is kept outside the loop because the table holds several
    // rows for one bank.
    const auto nome = [](const char* b) { return fBancoComOperacao(QString::fromLatin1(b), QStringLiteral("GetNomeBanco")).GetNomeBanco(); };
    EXPECT_EQ(nome("291"), "BCN");
    EXPECT_EQ(nome("320"), "BICBANCO");
    EXPECT_EQ(nome("394"), "BMC");
    EXPECT_EQ(nome("745"), "CITIBANK");
}

// The titles of each bank's scenario in the fixture.
void titulosDoCenario(TbkCobranca& c, const char* banco)
{
    cobranca(c);
    TbkTitulo t;
    const QString b = QString::fromLatin1(banco);
    tituloDoBanco(t, banco);
    if (b == QLatin1String("291")) {
        c.Titulos.Add(t);
        t.NossoNumero = QStringLiteral("7654321");
        t.TipoOcorrencia = toRemessaCancelarAbatimento; // its own code, not the previous title's "01"
        c.Titulos.Add(t);
        // A single digit, to exercise the zero filling of the field; the return test expects it
        // back as 00000005 with the zeros dropped.
        t.NossoNumero = QStringLiteral("5");
        t.TipoOcorrencia = toRemessaAlterarVencimento;
        t.EspecieDocumento = edOutros;
        // An invalid date stands for no discount date, while the discount amount stays, so this
        // title differs from the first in the date alone.
        t.DataDesconto = QDate();
        c.Titulos.Add(t);
    } else if (b == QLatin1String("320")) {
        t.NossoNumero = QStringLiteral("123");
        c.Titulos.Add(t);
        // Five digits in a field that detalheDe fills to eight, so this number comes back from the
        // return with zeros after it.
        t.NossoNumero = QStringLiteral("45678");
        t.TipoOcorrencia = toRemessaDispensarJuros;
        c.Titulos.Add(t);
        t.NossoNumero = QStringLiteral("1234567");
        t.TipoOcorrencia = toRemessaAlterarVencimento;
        t.EspecieDocumento = edDuplicataServico;
        c.Titulos.Add(t);
    } else if (b == QLatin1String("394")) {
        t.NossoNumero = QStringLiteral("123");
        t.TipoOcorrencia = toRemessaCancelarDesconto;
        c.Titulos.Add(t);
        // Fourteen digits fill 394's field in the return detail completely, so nothing is padded
        // and a reader that cut the field short would lose a digit.
        t.NossoNumero = QStringLiteral("98765432101234");
        t.TipoOcorrencia = toRemessaBaixar;
        t.ValorDocumento = Currency::fromRaw(55000);
        c.Titulos.Add(t);
    } else {
        t.NossoNumero = QStringLiteral("123");
        c.Titulos.Add(t);
        // Twelve digits, the full width that detalheDe gives to the field of 745.
        t.NossoNumero = QStringLiteral("123456789012");
        t.TipoOcorrencia = toRemessaProtestar;
        t.DataDesconto = QDate();
        t.ValorDesconto = Currency();
        c.Titulos.Add(t);
    }
}

// The number of lines is checked per bank before the comparison: a header, one line for each title
// and a trailer, so three titles of 291 give five lines. This tells a missing record apart from a
// wrong character in one.
TEST_F(Familia291, RemittancesMatchTheFixture)
{
    std::map<QString, QStringList> remessas;
    for (const char* banco : {"291", "320", "394", "745"}) {
        TbkCobranca c;
        titulosDoCenario(c, banco);
        remessas[QString::fromLatin1(banco)] = test::fLinhasRemessa(c);
        EXPECT_EQ(remessas[QString::fromLatin1(banco)].size(), c.Titulos.Count() + 2) << banco;
    }
    test::pConfereFixture(QStringLiteral("cnab400_291.txt"), remessas);
}

// Goes through the collection's own GerarRemessa, which has to find the bank's class and write the
// file, where the other tests call the class or a helper. The steps reuse one collection, so each
// change is undone before the next step when it would hide the following refusal.
TEST_F(Familia291, RemittanceDispatchAndRefusals)
{
    for (const char* banco : {"291", "320", "394", "745"}) {
        SCOPED_TRACE(banco);
        // A new directory per bank means that the checks for a missing file cannot be answered by
        // a file left from another bank.
        QTemporaryDir pasta;
        TbkCobranca c;
        titulosDoCenario(c, banco);
        c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
        // The name is read from the title rather than written out, so the expected message is
        // built for the four banks from one pattern.
        const QString nome = c.Titulos[0].Cedente.ContaBancaria.Banco.Nome();

        // Another layout writes nothing and answers false.
        c.LayoutArquivo = laCNAB240;
        EXPECT_FALSE(c.GerarRemessa());
        EXPECT_FALSE(QFile::exists(c.NomeArquivo));
        // The layout must be put back first, or the calls below would return false without
        // reaching the checks on the titles.
        c.LayoutArquivo = laCNAB400;

        c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("341"));
        EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }),
                  u8("Titulo não pertence ao banco %1 - %2").arg(QLatin1String(banco), nome));
        // The bank is restored for the same reason: with 341 still in place the nosso número step
        // would meet the other bank's message.
        c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo(QString::fromLatin1(banco));

        // A nosso número longer than its field would name another title once cut.
        c.Titulos[1].NossoNumero = QStringLiteral("123456789012345");
        EXPECT_TRUE(erroDe([&] { c.GerarRemessa(); }).startsWith(u8("O nosso número 123456789012345 do título")));
        EXPECT_FALSE(QFile::exists(c.NomeArquivo));

        // The class is asked for by code here, since a collection without titles has no title to
        // take the bank from.
        TbkCobranca vazia;
        vazia.LayoutArquivo = laCNAB400;
        QStringList linhas;
        const auto& classe = fBancoComOperacao(QString::fromLatin1(banco), QStringLiteral("GerarRemessa"));
        EXPECT_EQ(erroDe([&] { classe.GerarRemessa(vazia, linhas); }), u8("Não há títulos para gerar remessa"));
    }
}

// Builds a header whose file number goes where the bank's reader looks for it, with inicioNumero
// counted from 1. With the default empty number the replacement has length zero and leaves the
// line as it was. The bank code must have three characters, as it overwrites positions 77 to 79.
QString header(const char* banco, const char* numero = "", int inicioNumero = 389)
{
    QString h = fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {95, "141226"}});
    h.replace(76, 3, QString::fromLatin1(banco));
    const QString n = QString::fromLatin1(numero);
    h.replace(inicioNumero - 1, n.size(), n);
    return h;
}

// A return detail laid out at the reader's positions from a remitted title:
// the fields every bank of the pattern reads, then the bank's own.
QString detalheDe(const TbkTitulo& t, const char* banco, const char* ocorrencia, const char* motivo = "")
{
    // Turns an amount into thirteen digits of cents. Raw values have four decimals, so rounding to
    // two and dividing by 100 leaves cents: 5.50 is 55000 raw, then 550, then 0000000000550.
    const auto centavos = [](Currency v) { return QString::number(v.rounded(2).raw() / 100).rightJustified(13, QLatin1Char('0')); };
    // These four fields do not depend on the title: record type, occurrence date, IOF of 0.07 and
    // interest of 0.33. The return test repeats them as literals.
    QString l = fLinhaRetorno({{1, "1"}, {111, "150127"}, {215, "0000000000007"}, {267, "0000000000033"}});
    // Overwrites as many characters as the value has, starting at a position counted from 1. A
    // value shorter than its field leaves the rest untouched, and none may be wider, or it would
    // cover the next field.
    const auto poe = [&l](int inicio, const QString& v) { l.replace(inicio - 1, v.size(), v); };
    poe(2, fTipoInscricao2(t.Cedente.TipoInscricao));
    poe(4, t.Cedente.NumeroCPFCGC);
    poe(38, t.SeuNumero);
    poe(108, t.Carteira);
    poe(109, QString::fromLatin1(ocorrencia));
    poe(117, t.NumeroDocumento);
    poe(153, centavos(t.ValorDocumento));
    poe(228, centavos(t.ValorAbatimento));
    poe(241, centavos(t.ValorDesconto));
    const QString b = QString::fromLatin1(banco);
    const QString m = QString::fromLatin1(motivo);
    // The banks differ in where the nosso número, cost and rejection codes lie. 291 has the number
    // right-justified at 139, so 5 becomes 00000005, its cost at 202 and its codes at 299.
    if (b == QLatin1String("291")) {
        poe(139, t.NossoNumero.rightJustified(8, QLatin1Char('0')));
        poe(169, QStringLiteral("0012") + t.Cedente.ContaBancaria.DigitoConta);
        poe(202, QStringLiteral("0000000000250"));
        poe(280, QStringLiteral("0000000000010"));
        poe(299, m);
    } else if (b == QLatin1String("320")) {
        // Here the zeros go after the number: 123 becomes 12300000. The comparison in the return
        // test is written to accept this.
        poe(63, t.NossoNumero.leftJustified(8, QLatin1Char('0')));
        poe(135, m);
        poe(169, QStringLiteral("0012") + t.Cedente.ContaBancaria.DigitoConta);
        poe(176, QStringLiteral("0000000000250"));
        poe(280, QStringLiteral("0000000000010"));
    } else if (b == QLatin1String("394")) {
        poe(63, t.NossoNumero.leftJustified(14, QLatin1Char('0')));
        poe(169, QStringLiteral("0012") + t.Cedente.ContaBancaria.DigitoConta);
        poe(176, QStringLiteral("0000000000250"));
        poe(280, QStringLiteral("0000000000010"));
        poe(302, m);
    } else {
        poe(65, t.NossoNumero.leftJustified(12, QLatin1Char('0')));
        // 745 gets the agency in five digits with no account digit after it, and no other credits
        // at 280, which is why the return test treats both as exceptions.
        poe(169, QStringLiteral("00012"));
        poe(176, QStringLiteral("0000000000250"));
        poe(302, m);
    }
    return l;
}

TEST_F(Familia291, ReturnsLaidOutFromTheRemittedTitlesReadBack)
{
    // numero and inicioNumero say what the header carries and where, numeroLido what must come
    // out. The header of 745 holds 999999 so that a reader that did take it would be noticed,
    // since the expected result is 0.
    struct Caso {
        const char* banco;
        const char* numero; // the header's file number, at the bank's place
        int inicioNumero;
        int numeroLido;
        bool outrosCreditos;
    } casos[] = {
        {"291", "001234", 389, 1234, true},
        {"320", "0001234", 109, 1234, true},
        {"394", "001234", 109, 1234, true},
        {"745", "999999", 109, 0, false}, // 745 reads no file number
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.banco);
        TbkCobranca remessa;
        titulosDoCenario(remessa, k.banco);
        QStringList linhas{header(k.banco, k.numero, k.inicioNumero)};
        for (int i = 0; i < remessa.Titulos.Count(); ++i)
            linhas << detalheDe(remessa.Titulos[i], k.banco, "06");
        linhas << test::fTrailerRetorno();

        TbkCobranca c;
        // Set to a known value beforehand, because for 745 the assertion checks that the field was
        // left at 0.
        c.NumeroArquivo = 0;
        const auto& classe = fBancoComOperacao(QString::fromLatin1(k.banco), QStringLiteral("LerRetorno"));
        ASSERT_TRUE(classe.LerRetorno(c, linhas));
        EXPECT_EQ(c.LayoutArquivo, laCNAB400);
        EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
        EXPECT_EQ(c.NumeroArquivo, k.numeroLido);
        ASSERT_EQ(c.Titulos.Count(), remessa.Titulos.Count());
        for (int i = 0; i < c.Titulos.Count(); ++i) {
            SCOPED_TRACE(i);
            const TbkTitulo& lido = c.Titulos[i];
            const TbkTitulo& enviado = remessa.Titulos[i];
            EXPECT_EQ(lido.Cedente.ContaBancaria.Banco.Codigo(), k.banco);
            EXPECT_EQ(lido.Cedente.Nome, "CLINICA EXEMPLO");
            EXPECT_EQ(lido.Cedente.TipoInscricao, tiPessoaJuridica);
            EXPECT_EQ(lido.Cedente.NumeroCPFCGC, enviado.Cedente.NumeroCPFCGC);
            EXPECT_EQ(lido.SeuNumero.trimmed(), enviado.SeuNumero);
            EXPECT_EQ(lido.NumeroDocumento.trimmed(), enviado.NumeroDocumento);
            EXPECT_EQ(lido.Carteira, enviado.Carteira);
            // Both sides lose their leading zeros and are cut to the length sent. For 320, 45678
            // returns as 45678000 and its first five characters match; for 291, 00000005 becomes
            // 5. Without the cut the banks filled on the right would fail.
            EXPECT_EQ(fLerNumeroSemZeros(lido.NossoNumero).left(enviado.NossoNumero.size()),
                      fLerNumeroSemZeros(enviado.NossoNumero).left(enviado.NossoNumero.size()));
            EXPECT_EQ(lido.OcorrenciaOriginal, "06");
            EXPECT_EQ(lido.TipoOcorrencia, toRetornoLiquidado); // 6 is a liquidation in every bank's table
            EXPECT_EQ(lido.DataOcorrencia, QDate(2027, 1, 15));
            // detalheDe writes no separate credit date, so this expects the occurrence date at
            // position 111 to serve for both.
            EXPECT_EQ(lido.DataCredito, QDate(2027, 1, 15));
            EXPECT_EQ(lido.ValorDocumento, enviado.ValorDocumento);
            EXPECT_EQ(lido.ValorAbatimento, enviado.ValorAbatimento);
            EXPECT_EQ(lido.ValorDesconto, enviado.ValorDesconto);
            EXPECT_EQ(lido.ValorIOF, Currency::fromRaw(700));
            EXPECT_EQ(lido.ValorMoraJuros, Currency::fromRaw(3300));
            EXPECT_EQ(lido.ValorDespesaCobranca, Currency::fromRaw(25000));
            EXPECT_EQ(lido.ValorOutrosCreditos, k.outrosCreditos ? Currency::fromRaw(1000) : Currency());
            // The agency is written as 0012 for three banks and 00012 for 745, so the zeros are
            // dropped before comparing.
            EXPECT_EQ(fLerNumeroSemZeros(lido.Cedente.ContaBancaria.CodigoAgencia), "12");
            if (QLatin1String(k.banco) != QLatin1String("745")) {
                EXPECT_EQ(lido.Cedente.ContaBancaria.DigitoConta, "1");
            }
        }
    }
}

TEST_F(Familia291, ReturnOccurrencesByEachBanksCodeTexts)
{
    // The type is bound to the code the line brings, and the number at the start of the text may
    // be another: for 394, code 49 gives the text that starts with 47, while code 47 itself has
    // none. A code without a text falls to the general type, as 20 does for 320. But 99 of 394
    // shows that the general type can also come with a text.
    struct Caso {
        const char* banco;
        const char* codigo;
        TTipoOcorrencia tipo;
        const char* descricao;
    } casos[] = {
        {"291", "02", toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
        {"291", "03", toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
        {"291", "06", toRetornoLiquidado, "06-Liquidação Normal"},
        {"291", "10", toRetornoBaixado, "10-Baixado conf. Instrução"},
        {"291", "56", toRetornoComandoRecusado, "56-Alteração de vencimento rejeitada"},
        {"291", "01", toRetornoOutrasOcorrencias, ""},
        {"291", "  ", toRetornoOutrasOcorrencias, ""},
        {"320", "02", toRetornoRegistroConfirmado, "02-ENTRADA CONFIRMADA"},
        {"320", "08", toRetornoLiquidadoSaldoRestante, "08-LIQUIDAÇÃO POR SALDO"},
        {"320", "17", toRetornoEncaminhadoACartorio, "17-CONFIRMAÇÃO ENVIO P/ CARTÓRIO"},
        {"320", "20", toRetornoOutrasOcorrencias, ""},
        {"394", "02", toRetornoRegistroConfirmado, "02-Entrada confirmada"},
        {"394", "49", toRetornoBaixaSolicitada, "47-Pedido de baixa acatado"},
        {"394", "47", toRetornoOutrasOcorrencias, ""},
        {"394", "86", toRetornoLiquidado, "55-Pagamento"},
        {"394", "99", toRetornoOutrasOcorrencias, "59-Outros"},
        // 745 keeps no description, but reads the code by its text.
        {"745", "06", toRetornoLiquidado, ""},
        {"745", "23", toRetornoEncaminhadoACartorio, ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.banco) + " " + k.codigo);
        TbkTitulo t;
        tituloDoBanco(t, k.banco);
        // One title and one detail per code, so a wrong mapping is reported with its bank and code
        // and cannot be confused with a neighbouring row.
        const QStringList linhas{header(k.banco), detalheDe(t, k.banco, k.codigo), test::fTrailerRetorno()};
        TbkCobranca c;
        ASSERT_TRUE(fBancoComOperacao(QString::fromLatin1(k.banco), QStringLiteral("LerRetorno")).LerRetorno(c, linhas));
        ASSERT_EQ(c.Titulos.Count(), 1);
        EXPECT_EQ(c.Titulos[0].TipoOcorrencia, k.tipo);
        EXPECT_EQ(c.Titulos[0].DescricaoOcorrenciaOriginal, u8(k.descricao));
    }
    // The text functions are also called directly, which is how the texts of 745 can be checked at
    // all, as its titles come back with an empty description.
    EXPECT_EQ(TbkBanco320::VeriOcorrencia(QStringLiteral("06")), u8("06-LIQUIDAÇÃO NORMAL"));
    EXPECT_EQ(TbkBanco745::VeriOcorrencia(QStringLiteral("53")), u8("53-CUSTO DE SUSTAÇÃO"));
    EXPECT_EQ(TbkBanco745::VeriOcorrencia(QStringLiteral("  ")), "");
}

TEST_F(Familia291, RejectionReasons)
{
    // campo is the raw content placed at the bank's position for rejection codes, with blanks
    // included because 291 reads it in pairs: in "  0611" the first pair is blank, the second is
    // 06 and the third is 11. Shortening such a string would move the pairs.
    struct Caso {
        const char* banco;
        const char* campo;
        const char* motivo;
    } casos[] = {
        // 291 reads twenty characters (ten pairs); the last code with a text wins.
        {"291", "                    ", ""},
        {"291", "01                  ", "01-Código do banco inválido"},
        {"291", "0106                ", "06-Nosso número inválido"},
        {"291", "  0611              ", "06-Nosso número inválido"},   // 11 has no row of its own
        {"291", "01000000000000000069", "69-Digito do nosso numero não confere"}, // the tenth pair counts
        {"291", "                  88", "88-Sufixo do Cep inválido - Registro aceito"},
        {"291", "49                  ", "48-Outros motivos"},
        {"320", "  ", ""},
        {"320", "08", "08-Vencimento não válido"},
        {"320", "09", ""},
        // 394 and 745 keep the codes as they came.
        {"394", "0102", "0102"},
        {"745", "1622", "1622"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.banco) + " '" + k.campo + "'");
        TbkTitulo t;
        tituloDoBanco(t, k.banco);
        // The occurrence is 03 in each row, the refused registration in these tables, so that the
        // readers have a rejection to explain.
        const QStringList linhas{header(k.banco), detalheDe(t, k.banco, "03", k.campo), test::fTrailerRetorno()};
        TbkCobranca c;
        ASSERT_TRUE(fBancoComOperacao(QString::fromLatin1(k.banco), QStringLiteral("LerRetorno")).LerRetorno(c, linhas));
        ASSERT_EQ(c.Titulos.Count(), 1);
        EXPECT_EQ(c.Titulos[0].MotivoRejeicaoComando.trimmed(), u8(k.motivo));
    }
    // Sixteen blanks complete the field to twenty characters, ten pairs. Unlike 291, this function
    // joins the texts it finds, each followed by a blank, so the expected string ends in one and
    // is not trimmed.
    EXPECT_EQ(TbkBanco745::VerificaMotivoRejeicaoComando(QStringLiteral("1622") + QString(16, QLatin1Char(' '))),
              u8("16-Id.registro de dados diferente de 1 (pos 1) 22-Número bancário inválido (pos 63) "));
    EXPECT_EQ(TbkBanco745::VerificaMotivoRejeicaoComando(QStringLiteral("1701") + QString(16, QLatin1Char(' '))), "");
    // Called without a file around it, so the message has no line or position, unlike the one for
    // a malformed date in the next test.
    EXPECT_EQ(erroDe([] { TbkBanco291::VerificaMotivoRejeicaoComando(QStringLiteral("0A")); }),
              u8("Arquivo retorno: \"0A\" não é um número."
                 " A leitura parou nesse ponto; confira se o arquivo é o retorno deste banco, sem alterações, "
                 "e leia-o de novo."));
}

TEST_F(Familia291, ReturnRefusals)
{
    const QString trailer = test::fTrailerRetorno();
    // A header with bank code 000 and the word in positions 80 to 88, right after the code. The
    // same line is used twice, accepted by 291 here and refused by 320 in the table.
    QString redFactor = header("000");
    redFactor.replace(79, 9, QStringLiteral("REDFACTOR"));
    TbkTitulo t;
    tituloDoBanco(t, "291");
    const QString detalhe = detalheDe(t, "291", "02");

    // A file the core hands to 291 by its "REDFACTOR" header is read as 291's.
    TbkCobranca c;
    c.NomeArquivo = QStringLiteral("retorno.ret");
    ASSERT_TRUE(TbkBanco291::LerRetorno(c, {redFactor, detalhe, trailer}));
    ASSERT_EQ(c.Titulos.Count(), 1);
    // The title must carry 291 although the header says 000, so the code comes from the class that
    // read the file and not from the header.
    EXPECT_EQ(c.Titulos[0].Cedente.ContaBancaria.Banco.Codigo(), "291");

    // Rows follow the order in which a file is examined: content, record length, kind, bank and
    // then the fields. In the last one, index 110 is position 111 and 321226 has a day 32, so the
    // detail is refused after a good header.
    struct Caso {
        const char* banco;
        const char* nome;
        QStringList linhas;
        const char* mensagem;
        TLayoutArquivo layout;
    } casos[] = {
        {"291", "empty", {}, "O retorno está vazio. Não há dados para processar", laCNAB400},
        {"320", "CNAB240 is not read", {QString(240, QLatin1Char('0'))},
         "A leitura de arquivo retorno no layout CNAB240 não está disponível para o banco 320 - BICBANCO", laCNAB240},
        {"745", "another length", {QString(399, QLatin1Char(' '))}, "Tamanho de registro inválido: 399", laOutro},
        {"394", "not a return", {fLinhaRetorno({{1, "01REMESSA01COBRANCA"}}), trailer},
         "retorno.ret não é um arquivo de retorno de cobrança com layout CNAB400", laCNAB400},
        {"291", "another bank", {header("320"), trailer}, "Este não é um retorno de cobrança do banco 291 - BCN", laCNAB400},
        {"320", "REDFACTOR is 291's only", {redFactor, trailer},
         "Este não é um retorno de cobrança do banco 320 - BICBANCO", laCNAB400},
        {"291", "a malformed date", {header("291"), QString(detalhe).replace(110, 6, QStringLiteral("321226")), trailer},
         "Linha 2 do arquivo retorno, posições 111 a 116: \"321226\" não é uma data no formato ddmmaa."
         " A leitura parou nesse ponto; confira se o arquivo é o retorno deste banco, sem alterações, "
         "e leia-o de novo.", laCNAB400},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.banco) + ": " + k.nome);
        TbkCobranca r;
        r.NomeArquivo = QStringLiteral("retorno.ret");
        // A title is put in beforehand so that the final count of 0 proves the reader empties the
        // collection even when it refuses the file; with an empty collection the check would prove
        // nothing.
        r.Titulos.Add(t); // cleared whatever happens
        const auto& classe = fBancoComOperacao(QString::fromLatin1(k.banco), QStringLiteral("LerRetorno"));
        EXPECT_EQ(erroDe([&] { classe.LerRetorno(r, k.linhas); }), u8(k.mensagem));
        // The layout is settled before the refusal: 240 characters give laCNAB240 for 320, though
        // it does not read that layout, and 399 characters give laOutro.
        EXPECT_EQ(r.LayoutArquivo, k.layout);
        EXPECT_EQ(r.Titulos.Count(), 0);
    }
}

} // namespace
