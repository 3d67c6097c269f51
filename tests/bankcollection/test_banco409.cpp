// Bank 409: the digit, free field and slip texts, the CNAB400 remittance
// against its fixture, the refusals, and the return reader with the bank's
// occurrence codes on records laid out from the remittance's titles.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob409.h"
#include "bankcollection/bancos/bkRegistraBancos.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

// Fills the bank registry once before the first test, as the refusals and slip texts need bank
// 409's class and name.
class Banco409 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraBancos(); }
};

// Both the worked values and the remittance start from this title. The document number 12341 is
// also what the return records carry at position 117. Its dates are fixed rather than taken from
// the clock, so the title is the same on each run.
void titulo409(TbkTitulo& t)
{
    test::pTituloBancoTeste(t, {.banco = "409", .agencia = "123", .digitoAgencia = "4", .conta = "12345",
                                .digitoConta = "6", .cedente = "12345", .digitoCedente = "7",
                                .cnpjCedente = test::kCnpjCedenteTeste, .carteira = "1", .nossoNumero = "12345",
                                .valor = Currency::fromRaw(12345600)});
    t.NumeroDocumento = QStringLiteral("12341");
    t.DataProcessamento = QDate(2026, 12, 14);
}

// The free field is 5 + 0123457 + 00 + 000000000012345, 25 digits: the beneficiary code with its
// digit, then the nosso número in 15. The check digit is printed on the slip but is not part of
// this field.
TEST_F(Banco409, WorkedValues)
{
    // The digits agree with modulo 11 and weights from 2 upwards, from the right. 12345 gives 10 +
    // 12 + 12 + 10 + 6 = 50, remainder 6, and 11 - 6 is 5. For 1 the sum is 2, and 11 - 2 is 9.
    struct Caso {
        const char* nosso;
        const char* digito;
        const char* campoLivre;
        const char* textoNosso;
    } casos[] = {
        {"12345", "5", "5012345700000000000012345", "000000000012345-5"},
        {"1", "9", "5012345700000000000000001", "000000000000001-9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        TbkTitulo t;
        titulo409(t);
        t.NossoNumero = QString::fromLatin1(c.nosso);
        EXPECT_EQ(TbkBanco409::CalcularDigitoNossoNumero(t), c.digito);
        EXPECT_EQ(TbkBanco409::GetCampoLivreCodigoBarra(t), c.campoLivre);
        // The kind enters as "x" and must leave empty, so a formatter that skipped it would fail.
        QString agencia, nosso, carteira, especie = QStringLiteral("x");
        TbkBanco409::FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, "123/12345");
        EXPECT_EQ(nosso, c.textoNosso);
        EXPECT_EQ(carteira, "1  ");
        EXPECT_EQ(especie, "");
    }
    EXPECT_EQ(TbkBanco409::GetNomeBanco(), "UNIBANCO");
}

void titulos(TbkCobranca& c)
{
    // The layout has to be CNAB400, because the bank writes nothing for another one and answers
    // false.
    c.LayoutArquivo = laCNAB400;
    c.NumeroArquivo = 7;
    TbkTitulo t;
    titulo409(t);
    // The first title fills instructions, interest, discount with its date, tax and rebate, so the
    // fixture covers the optional columns. The second is a write-off with few changes.
    t.Instrucoes = QStringList{QStringLiteral("Juros 1 dia"), QStringLiteral("Sem multa")};
    t.EspecieDocumento = edDuplicataServico;
    t.AceiteDocumento = adSim;
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.DataDesconto = QDate(2027, 1, 5);
    t.ValorDesconto = Currency::fromInt(10);
    t.ValorIOF = Currency::fromRaw(1200);
    t.ValorAbatimento = Currency::fromInt(1);
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("123.456.789-09");
    c.Titulos.Add(t);
    titulo409(t);
    t.NossoNumero = QStringLiteral("999");
    t.SeuNumero = QStringLiteral("124");
    t.TipoOcorrencia = toRemessaBaixar;
    t.EspecieDocumento = edCheque;
    c.Titulos.Add(t);
}

// The whole file is compared with the stored one, so any change to titulo409 or titulos needs a
// matching change in the fixture.
TEST_F(Banco409, RemittanceMatchesTheFixture)
{
    TbkCobranca c;
    titulos(c);
    test::pConfereFixture(QStringLiteral("cnab400_409.txt"), {{QStringLiteral("titulos"), test::fLinhasRemessa(c)}});
}

TEST_F(Banco409, RemittanceRefusals)
{
    TbkCobranca c;
    titulos(c);
    // The foreign bank is put on the second title, after one that is acceptable, so the refusal
    // must also discard whatever was written for the first.
    c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("422"));
    // The list starts with an old line. A refusal must leave it empty, so that a caller cannot
    // take stale or partial lines for a remittance.
    QStringList linhas{QStringLiteral("velha")};
    EXPECT_EQ(erroDe([&] { TbkBanco409::GerarRemessa(c, linhas); }), u8("Titulo não pertence ao banco 409 - UNIBANCO"));
    EXPECT_TRUE(linhas.isEmpty());
    // Another layout writes nothing and answers false.
    TbkCobranca d;
    titulos(d);
    d.LayoutArquivo = laCNAB240;
    // The old line is put back because the refused call emptied the list. Here it must survive, as
    // an unsupported layout returns false without touching the output.
    linhas = QStringList{QStringLiteral("velha")};
    EXPECT_FALSE(TbkBanco409::GerarRemessa(d, linhas));
    EXPECT_EQ(linhas, QStringList{QStringLiteral("velha")});
    TbkCobranca vazia;
    // With the layout set, the lack of titles is the only reason left to refuse.
    vazia.LayoutArquivo = laCNAB400;
    EXPECT_EQ(erroDe([&] { TbkBanco409::GerarRemessa(vazia, linhas); }), u8("Não há títulos para gerar remessa"));
}

// The file number sits at position 392 and reads as 7. Offset 76 is position 77, and the code
// written there must have three characters so the record keeps its width.
QString header(const char* banco = "409")
{
    QString h = fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {95, "141226"}, {392, "007"}});
    h.replace(76, 3, QString::fromLatin1(banco));
    return h;
}

// The parameters are the fields that vary between records; the rest is the same in each. There is
// one date only, at position 111, and the test expects it as both occurrence and credit date.
QString detalhe(const char* seuNumero, const char* nosso, const char* ocorrencia, const char* motivo)
{
    QString l = fLinhaRetorno({{1, "1"}, {2, "02"}, {4, "11222333000181"}, {18, "0123"}, {22, "123450"}, {28, "6"},
                               {108, "1"}, {111, "150127"}, {117, "12341"}, {153, "0000000123456"},
                               {176, "0000000000250"}, {228, "0000000000100"}, {241, "0000000001000"},
                               {267, "0000000000033"}, {347, "INDUSTRIA MODELO S.A."}});
    // Converts a position counted from 1 to QString's zero-based index and overwrites without
    // changing the record's length.
    const auto poe = [&l](int inicio, const char* texto) {
        const QString t = QString::fromLatin1(texto);
        l.replace(inicio - 1, t.size(), t);
    };
    poe(38, seuNumero);
    poe(63, nosso);
    poe(109, ocorrencia);
    poe(380, motivo);
    return l;
}

TEST_F(Banco409, ReturnReadsTheBanksOwnCodes)
{
    // The nosso número fills ten characters, and its trailing zeros must be kept: 1234500000 does
    // not become 12345.
    const QStringList linhas{header(),
                             detalhe("123", "1234500000", "06", "  "),
                             detalhe("124", "9990000000", "03", "08"),
                             detalhe("125", "1250000000", "21", "99"),
                             detalhe("126", "1260000000", "02", "  "),
                             test::fTrailerRetorno()};
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco409::LerRetorno(c, linhas));
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 7);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
    // The description joins the code and the bank's own wording. A reason is expected only for the
    // rejected title: 08 gives a text, while the 99 sent with occurrence 21 gives none.
    struct Esperado {
        const char* seuNumero;
        const char* nosso;
        TTipoOcorrencia tipo;
        const char* descricao;
        const char* motivo;
    } esperados[] = {
        // A paid title comes back paid.
        {"123", "1234500000", toRetornoLiquidado, "06-LIQUIDAÇÃO NORMAL", ""},
        {"124", "9990000000", toRetornoRegistroRecusado, "03-ENTRADA REJEITADA", "08-Nosso número inválido"},
        {"125", "1250000000", toRetornoRecebimentoInstrucaoSustarProtesto, "21-SOLICITAÇÃO DE SUSTAÇÃO CONFIRMADA", ""},
        {"126", "1260000000", toRetornoRegistroConfirmado, "02-ENTRADA CONFIRMADA", ""},
    };
    // Stops the test before the loop would index titles that were not read.
    ASSERT_EQ(c.Titulos.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TbkTitulo& t = c.Titulos[i];
        const Esperado& e = esperados[i];
        // Trimmed because the text is shorter than its column and may come back with the padding
        // blanks.
        EXPECT_EQ(t.SeuNumero.trimmed(), e.seuNumero);
        EXPECT_EQ(t.NossoNumero, e.nosso);
        EXPECT_EQ(t.TipoOcorrencia, e.tipo);
        EXPECT_EQ(t.DescricaoOcorrenciaOriginal, u8(e.descricao));
        EXPECT_EQ(t.MotivoRejeicaoComando, u8(e.motivo));
        EXPECT_EQ(t.Carteira, "1");
        EXPECT_EQ(t.NumeroDocumento.trimmed(), "12341");
        EXPECT_EQ(t.DataOcorrencia, QDate(2027, 1, 15));
        EXPECT_EQ(t.DataCredito, QDate(2027, 1, 15));
        EXPECT_EQ(t.ValorDocumento, Currency::fromRaw(12345600));
        EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromRaw(25000));
        EXPECT_EQ(t.ValorAbatimento, Currency::fromInt(1));
        EXPECT_EQ(t.ValorDesconto, Currency::fromInt(10));
        EXPECT_EQ(t.ValorMoraJuros, Currency::fromRaw(3300));
        EXPECT_EQ(t.Sacado.Nome, "INDUSTRIA MODELO S.A.");
        EXPECT_EQ(t.Cedente.NumeroCPFCGC, "11222333000181");
        EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "0123");
        EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "123450");
        EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "6");
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "409");
        EXPECT_EQ(t.Cedente.Nome, "CLINICA EXEMPLO");
    }
}

TEST_F(Banco409, ReturnRefusals)
{
    // Only the first two characters are changed, from 02 to 03, so the bank code is still right
    // and the refusal must come from the record's opening.
    QString naoCobranca = header();
    naoCobranca.replace(0, 2, QStringLiteral("03"));
    // The 399-character case is one short of a CNAB400 record and must be refused by its length,
    // with that length in the message. The foreign bank case has a correct opening, so only the
    // bank code at position 77 can stop it.
    test::pConfereRecusasRetorno(&TbkBanco409::LerRetorno, {
        {"no lines", {}, "O retorno está vazio. Não há dados para processar", laOutro},
        // A CNAB240 file is refused, not taken as a return without titles.
        {"a CNAB240 return", {QString(240, QLatin1Char(' '))},
         "A leitura de arquivo de retorno para o UNIBANCO não está está disponível para o layout laCNAB240", laCNAB240},
        {"a record of 399", {QString(399, QLatin1Char(' '))}, "Tamanho de registro inválido: 399", laOutro},
        {"not a collection return", {naoCobranca, test::fTrailerRetorno()},
         "retorno.ret não é um arquivo de retorno de cobrança com layout CNAB400", laCNAB400},
        {"another bank", {header("422"), test::fTrailerRetorno()},
         "Este não é um retorno de cobrança do banco 409 - UNIBANCO", laCNAB400},
    });
}

} // namespace
