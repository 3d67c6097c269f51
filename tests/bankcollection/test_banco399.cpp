// Bank 399: the CNR and CSB digits and free fields (the mode follows the
// beneficiary code's length), the slip's texts, both CNAB400 remittances
// against their fixture, the refusals, and the return reader on records laid
// out from the remittance's titles.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob399.h"
#include "bankcollection/bancos/bkRegistraBancos.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

// Registration happens once, before the first test, because titles and collections reach the
// bank's class through its code.
class Banco399 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraBancos(); }
};

// The length of these codes is what matters: seven characters select CNR and eleven select CSB. A
// code shortened or lengthened here could move whole tests to the other mode.
const char* const kCNR = "1234567";
const char* const kCSB = "12345678901";

// The beneficiary code is the one parameter because it decides the mode. The amount's raw value
// 12345600 is 1234.56, which the return records below write as 0000000123456.
void titulo399(TbkTitulo& t, const char* codigo)
{
    test::pTituloBancoTeste(t, {.banco = "399", .agencia = "1234", .conta = "12345", .digitoConta = "5",
                                .cedente = codigo, .cnpjCedente = test::kCnpjCedenteTeste, .carteira = "1",
                                .nossoNumero = "12345", .clienteEmite = true, .valor = Currency::fromRaw(12345600)});
}

// The CNR field is 1234567 + 0000000012345 + 1850 + 2. The 1850 is the due date: 4 July is day
// 185, followed by the last digit of 2010. Without a due date those four digits are 0000.
TEST_F(Banco399, WorkedValuesOfBothModes)
{
    // The CNR digits 544 can be followed by hand with weights 9 downwards from the right. 12345
    // sums to 115, remainder 5; then comes type 4. Adding 1234554, the code 1234567 and the date
    // 040710 gives 2509831, whose sum 169 leaves 4. With no date the type is 5, and 1234555 +
    // 1234567 = 2469122 sums to 147, again remainder 4.
    struct Caso {
        const char* codigo;
        const char* nosso;
        QDate vencimento;
        const char* digito;
        const char* campoLivre;
        const char* textoNosso;
        const char* carteira;
    } casos[] = {
        // D1 5, type 4, D2 over 1234500000000512345 + 4... in 64 bits.
        {kCNR, "12345", QDate(2010, 7, 4), "544", "1234567000000001234518502", "0000000012345-544", "CNR"},
        {kCNR, "12345", QDate(), "554", "1234567000000001234500002", "0000000012345-554", "CNR"},
        {kCSB, "12345", QDate(2010, 7, 4), "5", "0000012345512340123455001", "0000012345-5", "CSB"},
        // A nosso número of more than 10 digits is fitted to 10: the field stays 25.
        {kCSB, "123456789012", QDate(2010, 7, 4), "2", "3456789012212340123455001", "3456789012-2", "CSB"},
    };
    // The CSB field is nosso número in ten digits, its digit, agency, account with digit, and 001:
    // 0000012345 + 5 + 1234 + 0123455 + 001. From 123456789012 the last ten digits, 3456789012,
    // are kept, and the check digit is that of the shortened number.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campoLivre);
        TbkTitulo t;
        titulo399(t, c.codigo);
        t.NossoNumero = QString::fromLatin1(c.nosso);
        t.DataVencimento = c.vencimento;
        EXPECT_EQ(TbkBanco399::CalcularDigitoNossoNumero(t), c.digito);
        // The title's own accessor must agree with the direct call to the bank's class.
        EXPECT_EQ(t.DigitoNossoNumero(), c.digito);
        EXPECT_EQ(TbkBanco399::GetCampoLivreCodigoBarra(t), c.campoLivre);
        // The kind starts as "x" so that the empty result proves it was cleared.
        QString agencia, nosso, carteira, especie = QStringLiteral("x");
        TbkBanco399::FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, c.codigo);
        EXPECT_EQ(nosso, c.textoNosso);
        EXPECT_EQ(carteira, c.carteira);
        EXPECT_EQ(especie, "");
    }
    // A code of more than 11 characters fits neither mode.
    TbkTitulo t;
    // Twelve characters is one more than CSB takes. The calculations then answer with empty
    // strings instead of raising an error; the refusal comes when a remittance is generated.
    titulo399(t, "123456789012");
    EXPECT_EQ(TbkBanco399::Modo(t), TbkBanco399::mdNenhum);
    EXPECT_EQ(TbkBanco399::CalcularDigitoNossoNumero(t), "");
    EXPECT_EQ(TbkBanco399::GetCampoLivreCodigoBarra(t), "");
    // The outputs are filled beforehand because FormatarBoleto must leave them untouched when
    // there is no mode. Joining them checks all three at once.
    QString agencia = QStringLiteral("a"), nosso = QStringLiteral("n"), carteira = QStringLiteral("c"), especie;
    TbkBanco399::FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia + nosso + carteira, "anc");
    EXPECT_EQ(TbkBanco399::GetNomeBanco(), "HSBC");
}

// The collection's date is deliberately fixed and differs from the clock, which lets the fixture
// test tell which of the two the header carries.
void cobranca(TbkCobranca& c, TLayoutArquivo layout = laCNAB400)
{
    c.LayoutArquivo = layout;
    c.NumeroArquivo = 7;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15));
}

void titulosCNR(TbkCobranca& c)
{
    // The file follows title 0's mode whatever the collection's layout says.
    cobranca(c, laCNAB240);
    TbkTitulo t;
    titulo399(t, kCNR);
    c.Titulos.Add(t);
    // The base values are written again before each title, so the changes of one title do not
    // depend on those of the one before.
    titulo399(t, kCNR);
    t.SeuNumero = QStringLiteral("124");
    t.TipoOcorrencia = toRemessaBaixar;
    // The write-off has no due date, which exercises the empty date in the remittance record.
    t.DataVencimento = QDate();
    t.ValorDocumento = Currency::fromInt(10);
    c.Titulos.Add(t);
    titulo399(t, kCNR);
    t.SeuNumero = QStringLiteral("125");
    t.TipoOcorrencia = toRemessaAlterarVencimento;
    t.DataVencimento = QDate(2027, 1, 20);
    c.Titulos.Add(t);
}

void titulosCSB(TbkCobranca& c)
{
    cobranca(c);
    TbkTitulo t;
    titulo399(t, kCSB);
    // The first CSB title fills the optional fields, such as fine, interest, discount, tax and
    // protest days, so that the fixture covers them with values other than the defaults.
    t.EspecieDocumento = edDuplicataServico;
    t.AceiteDocumento = adSim;
    t.DiasParaProtesto = 5;
    t.ValorMulta = Currency::fromInt(2);
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.ValorDesconto = Currency::fromInt(10);
    t.ValorIOF = Currency::fromRaw(1200);
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("123.456.789-09");
    c.Titulos.Add(t);
    // The full first title is set aside because t is about to be rewritten for the write-off. The
    // third title starts again from this copy.
    TbkTitulo primeiro;
    primeiro.Assign(t);
    titulo399(t, kCSB);
    t.NossoNumero = QStringLiteral("999");
    t.SeuNumero = QStringLiteral("124");
    t.TipoOcorrencia = toRemessaBaixar;
    t.DataVencimento = QDate();
    t.EspecieDocumento = edCheque;
    c.Titulos.Add(t);
    t.Assign(primeiro);
    // The third title differs from the first in its command, its protest days (30 instead of 5)
    // and its zero fine.
    t.TipoOcorrencia = toRemessaProtestar;
    t.DiasParaProtesto = 30;
    t.ValorMulta = Currency();
    c.Titulos.Add(t);
}

TEST_F(Banco399, BothRemittancesMatchTheFixture)
{
    TbkCobranca cnr, csb;
    titulosCNR(cnr);
    titulosCSB(csb);
    // The clock is read next to the generation, since the headers are compared with this date.
    const QDate hoje = QDate::currentDate();
    const QStringList linhasCNR = test::fLinhasRemessa(cnr), linhasCSB = test::fLinhasRemessa(csb);
    test::pConfereFixture(QStringLiteral("cnab400_399.txt"),
                          {{QStringLiteral("cnr"), linhasCNR}, {QStringLiteral("csb"), linhasCSB}});
    // The sizes are asserted before the headers are indexed. Each file has a header, three titles
    // and a trailer.
    ASSERT_EQ(linhasCNR.size(), 5);
    ASSERT_EQ(linhasCSB.size(), 5);
    // The computer's date (and time) of the header, not the collection's.
    EXPECT_EQ(linhasCNR[0].mid(94, 8), hoje.toString(QStringLiteral("ddMMyyyy")));
    // The exact second of generation is unknown here, so the time only has to be a valid HHmmss.
    // The CNR date before it has a four-digit year, while the CSB date has two digits.
    EXPECT_TRUE(QTime::fromString(linhasCNR[0].mid(110, 6), QStringLiteral("HHmmss")).isValid());
    EXPECT_EQ(linhasCSB[0].mid(94, 6), hoje.toString(QStringLiteral("ddMMyy")));
}

TEST_F(Banco399, TheBankIssuingTheSlipsIsSaidInTheCnrHeader)
{
    TbkCobranca c;
    titulosCNR(c);
    // Only title 0 is changed, because the header takes the slip's issuer from it. Offset 125 is
    // position 126 of the header.
    c.Titulos[0].EmissaoBoleto = ebBancoEmite;
    EXPECT_EQ(test::fLinhasRemessa(c).first().mid(125, 1), "2");
}

TEST_F(Banco399, RemittanceRefusalsSaveNoFile)
{
    // Each case states the beneficiary code, and with it the mode, since CNR and CSB accept
    // different commands.
    struct Caso {
        const char* nome;
        const char* codigo;
        std::function<void(TbkTitulo&)> muda;
        const char* mensagem;
    } casos[] = {
        {"a title of another bank", kCNR,
         [](TbkTitulo& o) { o.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("237")); },
         "Titulo não pertence ao banco 399 - HSBC"},
        {"a CSB command the layout cannot say", kCSB, [](TbkTitulo& o) { o.TipoOcorrencia = toRemessaDebitarEmConta; },
         "Ocorrência inválida em remessa - Nosso número: 12345 / Seu número: 123"},
        {"a CNR command the layout cannot say", kCNR, [](TbkTitulo& o) { o.TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 12345 / Seu número: 123"},
        {"a reissue in the CNR header", kCNR, [](TbkTitulo& o) { o.EmissaoBoleto = ebBancoReemite; },
         "Identificação inválida de emissão de boleto em remessa - Nosso número: 12345 / Seu número: 123"},
        {"a beneficiary code of 12", "123456789012", [](TbkTitulo&) {},
         "O código do cedente \"123456789012\" tem mais de 11 caracteres e não serve ao banco 399 - HSBC (até 10 "
         "para a cobrança CNR, 11 para a CSB). Corrija o código na conta de cobrança e tente de novo."},
    };
    QTemporaryDir pasta;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        cobranca(c);
        c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
        TbkTitulo t;
        titulo399(t, k.codigo);
        k.muda(t);
        // The header's title changes first; then the second title's.
        c.Titulos.Add(t);
        // The reissue must be in title 0, because the header is where it is refused. In the other
        // cases the list is rebuilt with an unchanged title first and the altered one second, so
        // the check has to reach beyond the first title.
        if (QLatin1String(k.nome) != QLatin1String("a reissue in the CNR header")) {
            c.Titulos.Clear();
            TbkTitulo primeiro;
            titulo399(primeiro, k.codigo);
            c.Titulos.Add(primeiro);
            c.Titulos.Add(t);
        }
        EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }), u8(k.mensagem));
        // The cases share one path, so this has to hold after each refusal, not just after the
        // last.
        EXPECT_FALSE(QFile::exists(c.NomeArquivo));
    }
}

// The account keeps its leading zero, 012345, and must come back that way. The file number 000007
// reads as 7. The bank code must have three characters to keep the later positions in place.
QString header(const char* banco = "399")
{
    QString h = fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {34, "1234"}, {38, "012345"}, {45, "5"},
                               {47, "CLINICA EXEMPLO"}, {95, "141226"}, {395, "000007"}});
    h.replace(76, 3, QString::fromLatin1(banco));
    return h;
}

QString detalhe(const char* seuNumero, const char* nosso, const char* ocorrencia, const char* vencimento,
                const char* motivo)
{
    QString l = fLinhaRetorno({{1, "1"}, {2, "02"}, {108, "1"}, {111, "150127"}, {153, "0000000123456"},
                               {228, "0000000000100"}, {241, "0000000001000"}, {254, "0000000123000"},
                               {267, "0000000000033"}});
    // Takes a position counted from 1 and overwrites as many characters as the text has, so the
    // record keeps its length. A text longer than its field would run into the next one.
    const auto poe = [&l](int inicio, const char* texto) {
        const QString t = QString::fromLatin1(texto);
        l.replace(inicio - 1, t.size(), t);
    };
    poe(63, seuNumero);
    poe(109, ocorrencia);
    poe(127, nosso);
    poe(147, vencimento);
    poe(302, motivo);
    return l;
}

TEST_F(Banco399, ReturnReadsBackTheRemittedTitles)
{
    // The record of type 2 between the details must be passed over, so five records between header
    // and trailer yield four titles.
    const QStringList linhas{header(),
                             detalhe("0000000000000123", "0000012345", "06", "100127", "00"),
                             detalhe("0000000000000124", "0000000999", "02", "000000", "  "),
                             QStringLiteral("2") + QString(399, QLatin1Char(' ')),
                             detalhe("0000000000000125", "0000000125", "03", "100127", "31"),
                             detalhe("0000000000000126", "0000000126", "03", "100127", "08"),
                             test::fTrailerRetorno()};
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco399::LerRetorno(c, linhas));
    EXPECT_EQ(c.NumeroArquivo, 7);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
    // Every detail is built with the same date at position 111, yet only the settled title expects
    // a credit date. The reader therefore derives it from the occurrence. Likewise reason "00" on
    // a settlement gives no text, while "31" on a rejection does.
    struct Esperado {
        const char* documento;
        const char* nosso;
        TTipoOcorrencia tipo;
        QDate vencimento, credito;
        const char* motivo;
    } esperados[] = {
        {"0000000000000123", "0000012345", toRetornoLiquidado, QDate(2027, 1, 10), QDate(2027, 1, 15), ""},
        {"0000000000000124", "0000000999", toRetornoRegistroConfirmado, QDate(), QDate(), ""},
        {"0000000000000125", "0000000125", toRetornoRegistroRecusado, QDate(2027, 1, 10), QDate(), "31 - Outros motivos"},
        {"0000000000000126", "0000000126", toRetornoRegistroRecusado, QDate(2027, 1, 10), QDate(),
         "08 - Nosso  número(número  bancário)  utilizado  não  possui vinculação com a conta cobrança."},
    };
    // The loop indexes both lists up to four, so a shorter result has to stop the test here.
    ASSERT_EQ(c.Titulos.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TbkTitulo& t = c.Titulos[i];
        const Esperado& e = esperados[i];
        EXPECT_EQ(t.NumeroDocumento, e.documento);
        EXPECT_EQ(t.NossoNumero, e.nosso);
        EXPECT_EQ(t.TipoOcorrencia, e.tipo);
        EXPECT_EQ(t.DataVencimento, e.vencimento);
        EXPECT_EQ(t.DataOcorrencia, QDate(2027, 1, 15));
        EXPECT_EQ(t.DataCredito, e.credito);
        EXPECT_EQ(t.MotivoRejeicaoComando, u8(e.motivo));
        EXPECT_EQ(t.Carteira, "1");
        EXPECT_EQ(t.ValorDocumento, Currency::fromRaw(12345600));
        EXPECT_EQ(t.ValorAbatimento, Currency::fromInt(1));
        EXPECT_EQ(t.ValorDesconto, Currency::fromInt(10));
        EXPECT_EQ(t.ValorLancamento, Currency::fromInt(1230));
        EXPECT_EQ(t.ValorMoraJuros, Currency::fromRaw(3300));
        EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
        EXPECT_EQ(t.Cedente.Nome, "CLINICA EXEMPLO");
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "399");
        EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "1234");
        EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "012345");
        EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "5");
        // SeuNumero and NumeroDocumento are both expected to hold the same field, the 16
        // characters at position 63, with leading zeros kept.
        EXPECT_EQ(t.SeuNumero, e.documento);
    }
}

TEST_F(Banco399, ReturnRefusals)
{
    // The 240-character line starts with the right bank code, so the refusal is not about another
    // bank. In the last case below, 310227 is all digits but 31 February does not exist, so
    // checking for digits alone would not be enough.
    QString cnab240(240, QLatin1Char(' '));
    cnab240.replace(0, 3, QStringLiteral("399"));
    test::pConfereRecusasRetorno(&TbkBanco399::LerRetorno, {
        {"no lines", {}, "O retorno está vazio. Não há dados para processar"},
        {"a CNAB240 return", {cnab240}, "retorno.ret não é um arquivo de retorno de cobrança"},
        {"another bank", {header("341"), test::fTrailerRetorno()},
         "Este não é um retorno de cobrança do banco 399 - HSBC"},
        {"a date that is no date", {header(), detalhe("1", "1", "06", "310227", "00"), test::fTrailerRetorno()},
         "Linha 2 do arquivo retorno, posições 147 a 152: \"310227\" não é uma data no formato ddmmaa."
         " A leitura parou nesse ponto; confira se o arquivo é o retorno deste banco, sem alterações, "
         "e leia-o de novo."},
    });
}

} // namespace
