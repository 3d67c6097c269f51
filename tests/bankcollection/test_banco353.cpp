// Bank 353: the nosso-número digit, the free field and slip texts, the
// CNAB400 remittance against its fixture, the refusals, and the return
// reader on records made from the remittance's titles.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob353.h"
#include "bankcollection/bancos/bkRegistraBancos.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

class Banco353 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraBancos(); }
};

// The agency digit 4 appears in neither the free field nor the slip's agency text. The account has
// seven digits, one short of its field, so the padding shows in the expected values.
void titulo353(TbkTitulo& t)
{
    test::pTituloBancoTeste(t, {.banco = "353", .agencia = "0123", .digitoAgencia = "4", .conta = "1234567",
                                .digitoConta = "8", .cedente = "98765", .cnpjCedente = test::kCnpjCedenteTeste,
                                .cnpjSacado = test::kCnpjSacadoTeste, .carteira = "5", .nossoNumero = "1234567",
                                .valor = Currency::fromInt(150)});
    t.NumeroDocumento = QStringLiteral("12341");
    t.DataProcessamento = QDate(2026, 12, 13);
}

// Fixes the file number and the date, so that a remittance comes out the same on each run and can
// be compared with a fixture. The layout is a parameter because one check needs CNAB240.
void cobranca(TbkCobranca& c, TLayoutArquivo layout)
{
    c.LayoutArquivo = layout;
    c.NumeroArquivo = 7;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15));
}

TEST_F(Banco353, WorkedValuesOfTheDigitAndTheFreeField)
{
    // The digit is modulo 11 with weights 2, 3, 4 and on from the right. For 1234567 the sum is
    // 112, remainder 2, and 11 less 2 gives 9; for 123 it is 6 + 6 + 4 = 16, remainder 5, digit 6.
    // The second row also shows the number padded to seven places.
    struct Caso {
        const char* nosso;
        const char* digito;
        const char* campoLivre;
        const char* textoNosso;
    } casos[] = {
        // Agency (4), account (8), number (7), its digit, "00000".
        {"1234567", "9", "0123012345671234567900000", "1234567-9"},
        {"123", "6", "0123012345670000123600000", "0000123-6"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        TbkTitulo t;
        titulo353(t);
        t.NossoNumero = QString::fromLatin1(c.nosso);
        EXPECT_EQ(TbkBanco353::CalcularDigitoNossoNumero(t), c.digito);
        EXPECT_EQ(TbkBanco353::GetCampoLivreCodigoBarra(t), c.campoLivre);
        EXPECT_EQ(t.CodigoBarra().Codigo.mid(19), c.campoLivre);
        QString agencia, nosso, carteira, especie;
        TbkBanco353::FormatarBoleto(t, agencia, nosso, carteira, especie);
        // The account is padded to eight places, as in the free field, and the carteira below
        // keeps two trailing blanks to fill three columns.
        EXPECT_EQ(agencia, "0123/01234567-8");
        EXPECT_EQ(nosso, c.textoNosso);
        EXPECT_EQ(carteira, "5  ");
        EXPECT_EQ(especie, "");
    }
    EXPECT_EQ(TbkBanco353::GetNomeBanco(), "Banco Santander");
}

// A registration with fine and protest days (which the layout does not
// write), interest, a dated discount, IOF and rebate; a write-off with a
// short nosso número and a discount without its date; a change of the
// control number.
void titulos(TbkCobranca& c)
{
    cobranca(c, laCNAB400);
    TbkTitulo t;
    titulo353(t);
    t.ValorMulta = Currency::fromInt(2);
    t.DiasParaProtesto = 5;
    // Raw values have four decimals, so this is 0.33 and the IOF below is 0.12.
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.ValorDesconto = Currency::fromInt(10);
    t.DataDesconto = QDate(2027, 1, 5);
    t.ValorIOF = Currency::fromRaw(1200);
    t.ValorAbatimento = Currency::fromInt(1);
    t.EspecieDocumento = edDuplicataMercantil;
    t.AceiteDocumento = adSim;
    c.Titulos.Add(t);

    // This call has to bring t back to the base values: a DataDesconto carried over from the first
    // title would give the next one the very date it is meant to lack.
    titulo353(t);
    t.NossoNumero = QStringLiteral("123");
    t.SeuNumero = QStringLiteral("124");
    t.TipoOcorrencia = toRemessaBaixar;
    t.EspecieDocumento = edLetraCambio;
    t.AceiteDocumento = adNao;
    t.ValorDesconto = Currency::fromInt(5);
    t.Sacado.TipoInscricao = tiPessoaFisica;
    // The CPF comes with its dots and dash, so the fixture also covers a number that is not bare
    // digits.
    t.Sacado.NumeroCPFCGC = QStringLiteral("123.456.789-09");
    t.ValorDocumento = Currency::fromRaw(2005000);
    c.Titulos.Add(t);

    titulo353(t);
    t.NossoNumero = QStringLiteral("77");
    t.TipoOcorrencia = toRemessaAlterarNumeroControle;
    t.ValorDocumento = Currency::fromRaw(100);
    c.Titulos.Add(t);
}

TEST_F(Banco353, Cnab400RemittanceMatchesTheFixture)
{
    TbkCobranca c;
    titulos(c);
    test::pConfereFixture(QStringLiteral("cnab400_353.txt"), {{QStringLiteral("titulos"), test::fLinhasRemessa(c)}});
}

TEST_F(Banco353, RemittanceRefusals)
{
    // Each case starts from a title that is valid for this bank, and muda spoils one thing in it,
    // so the message can only come from that change.
    struct Caso {
        const char* nome;
        std::function<void(TbkTitulo&)> muda;
        const char* mensagem;
    } casos[] = {
        {"a title of bank 033", [](TbkTitulo& o) { o.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("033")); },
         "Titulo não pertence ao banco 353 - Banco Santander"},
        {"a command the layout cannot say", [](TbkTitulo& o) { o.TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 1234567 / Seu número: 123"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        cobranca(c, laCNAB400);
        TbkTitulo t;
        titulo353(t);
        k.muda(t);
        c.Titulos.Add(t);
        // The old line is there to show that a refused remittance also clears the list it was
        // given; an empty list could not prove it.
        QStringList linhas{QStringLiteral("velha")};
        EXPECT_EQ(erroDe([&] { TbkBanco353::GerarRemessa(c, linhas); }), u8(k.mensagem));
        EXPECT_TRUE(linhas.isEmpty());
    }
    // Another layout writes nothing.
    TbkCobranca c;
    cobranca(c, laCNAB240);
    TbkTitulo t;
    titulo353(t);
    c.Titulos.Add(t);
    QStringList linhas;
    // Unlike the refusals above, a layout the bank does not write is answered with false and no
    // error.
    EXPECT_FALSE(TbkBanco353::GerarRemessa(c, linhas));
    EXPECT_TRUE(linhas.isEmpty());
}

QString header()
{
    // This bank's file number is expected from the 008 at position 392, while the date sits at 95
    // as ddMMyy: 150127 is 15 January 2027.
    return fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {77, "353"}, {95, "150127"},
                          {392, "008"}});
}

TEST_F(Banco353, ReturnReadsTheRemittancesTitles)
{
    // The first record fills the fields that are checked, with amounts in cents: 0000000000250 is
    // 2.50, or 25000 raw. The letters at 147 would fail as a date, so they show that the field is
    // passed over. The second record is nearly bare, to show what missing values become.
    const QStringList retorno = {
        header(),
        fLinhaRetorno({{1, "102"}, {4, "11222333000181"}, {38, "123"}, {63, "12345679"}, {108, "5"}, {109, "06"},
                       {111, "120127"}, {117, "12341"}, {147, "XXXXXX"}, {153, "0000000015000"},
                       {169, "01238"}, {176, "0000000000250"}, {215, "0000000000012"}, {228, "0000000000100"},
                       {241, "0000000001000"}, {267, "0000000000033"}, {280, "0000000000007"}}),
        fLinhaRetorno({{1, "101"}, {63, "00001236"}, {109, "03"}, {111, "      "}}),
        fLinhaRetorno({{1, "9"}}),
    };
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco353::LerRetorno(c, retorno));
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2027, 1, 15));
    EXPECT_EQ(c.NumeroArquivo, 8);
    // Four lines give two titles, since the header and the trailer make none. The ASSERT guards
    // the two indexed reads below.
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TbkTitulo& a = c.Titulos[0];
    EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(a.Cedente.NumeroCPFCGC, "11222333000181");
    EXPECT_EQ(a.Cedente.Nome, "CLINICA EXEMPLO");
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.Codigo(), "353");
    EXPECT_EQ(a.Cedente.ContaBancaria.CodigoAgencia, "0123");
    // Position 169 holds 01238: the first four digits are the agency, and the last is expected as
    // the account's digit, not the agency's.
    EXPECT_EQ(a.Cedente.ContaBancaria.DigitoConta, "8");
    // The number keeps its check digit: 1234567 followed by the 9 worked out above.
    EXPECT_EQ(a.NossoNumero, "12345679");
    EXPECT_EQ(a.Carteira, "5");
    EXPECT_EQ(a.NumeroDocumento.trimmed(), "12341");
    // A payment, as the occurrence's text says.
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(a.DescricaoOcorrenciaOriginal, u8("06-LIQUIDAÇÃO"));
    EXPECT_EQ(a.DataOcorrencia, QDate(2027, 1, 12));
    // The record sets no separate credit date; the expected one equals the occurrence date at
    // position 111.
    EXPECT_EQ(a.DataCredito, QDate(2027, 1, 12));
    EXPECT_FALSE(a.DataVencimento.isValid()); // not read by this layout
    EXPECT_EQ(a.ValorDocumento, Currency::fromInt(150));
    EXPECT_EQ(a.ValorDespesaCobranca, Currency::fromRaw(25000));
    EXPECT_EQ(a.ValorIOF, Currency::fromRaw(1200));
    EXPECT_EQ(a.ValorAbatimento, Currency::fromInt(1));
    EXPECT_EQ(a.ValorDesconto, Currency::fromInt(10));
    EXPECT_EQ(a.ValorMoraJuros, Currency::fromRaw(3300));
    EXPECT_EQ(a.ValorOutrosCreditos, Currency::fromRaw(700));
    const TbkTitulo& b = c.Titulos[1];
    EXPECT_EQ(b.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_FALSE(b.DataOcorrencia.isValid()); // blanks are no date
    // The second record gives no amount, and that reads as zero, not as an error.
    EXPECT_EQ(b.ValorDocumento, Currency());
}

TEST_F(Banco353, ReturnOccurrencesFollowTheirTexts)
{
    // A text does not imply a type of its own: 01 has one and still falls under
    // toRetornoOutrasOcorrencias. 21 and 99 have none and give an empty string, where bank 341
    // returns the bare code. 17 has its own type here, apart from the plain settlement of 06 and
    // 07.
    struct Caso {
        const char* codigo;
        TTipoOcorrencia tipo;
        const char* texto;
    } casos[] = {
        {"02", toRetornoRegistroConfirmado, "02-ENTRADA TÍT. CONFIRMADA"},
        {"03", toRetornoRegistroRecusado, "03-ENTRADA TÍT. REJEITADA"},
        {"06", toRetornoLiquidado, "06-LIQUIDAÇÃO"},
        {"07", toRetornoLiquidado, "07-LIQUIDAÇÃO POR CONTA"},
        {"09", toRetornoBaixado, "09-BAIXA AUTOMÁTICA"},
        {"12", toRetornoAbatimentoConcedido, "12-ABATIMENTO CONCEDIDO"},
        {"14", toRetornoVencimentoAlterado, "14-PRORROGAÇÃO DE VENCIMENTO"},
        {"17", toRetornoLiquidadoEmCartorio, "17-LIQUIDADO EM CARTÓRIO"},
        {"01", toRetornoOutrasOcorrencias, "01-TÍTULO NÃO EXISTE"},
        {"21", toRetornoOutrasOcorrencias, ""},
        {"99", toRetornoOutrasOcorrencias, ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.codigo);
        // The detail carries only its record type and the code, so the type and text checked below
        // depend on nothing else.
        const QStringList retorno = {header(), fLinhaRetorno({{1, "1"}, {109, k.codigo}}), fLinhaRetorno({{1, "9"}})};
        TbkCobranca c;
        ASSERT_TRUE(TbkBanco353::LerRetorno(c, retorno));
        ASSERT_EQ(c.Titulos.Count(), 1);
        EXPECT_EQ(c.Titulos[0].TipoOcorrencia, k.tipo);
        EXPECT_EQ(c.Titulos[0].DescricaoOcorrenciaOriginal, u8(k.texto));
        EXPECT_EQ(TbkBanco353::VerificaOcorrenciaOriginal(QString::fromLatin1(k.codigo)), u8(k.texto));
    }
    EXPECT_EQ(TbkBanco353::VerificaOcorrenciaOriginal(QStringLiteral("  ")), "");
}

TEST_F(Banco353, ReturnRefusals)
{
    // The width of the first line settles the layout before the content is judged: 240 and 400
    // columns name their layouts and 300 gives laOutro. The return of bank 033 therefore ends as
    // laCNAB400 and is refused by the bank code in its header.
    struct Caso {
        const char* nome;
        QStringList retorno;
        const char* mensagem;
        TLayoutArquivo layout;
    } casos[] = {
        {"no line", {}, "O retorno está vazio. Não há dados para processar", laCNAB400},
        // The bank reads no CNAB240 return: a message, not a return without titles.
        {"a CNAB240 return", {QString(240, QLatin1Char('0'))},
         "Processamento de arquivo retorno CNAB240 não está disponível para o banco 353 - Banco Santander", laCNAB240},
        {"another width", {QString(300, QLatin1Char('0'))}, "Tamanho de registro inválido: 300", laOutro},
        {"bank 033's return",
         {fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {77, "033"}}), fLinhaRetorno({{1, "9"}})},
         "Este não é um retorno de cobrança do banco 353 - Banco Santander", laCNAB400},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // A new object for each case, so that neither a layout nor a title from an earlier refusal
        // can reach the checks below.
        TbkCobranca c;
        EXPECT_EQ(erroDe([&] { TbkBanco353::LerRetorno(c, k.retorno); }), u8(k.mensagem));
        EXPECT_EQ(c.LayoutArquivo, k.layout);
        EXPECT_EQ(c.Titulos.Count(), 0);
    }
}

} // namespace
