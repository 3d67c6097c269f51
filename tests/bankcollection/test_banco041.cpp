// Bank 041: the pair of check digits (with the raise of D1), the free field
// and slip texts, the CNAB400 remittance against its fixture, the refusals
// (CNAB240 among them), and the return reader on records laid out from the
// remittance's titles.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob041.h"
#include "bankcollection/bancos/bkRegistraBancos.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

// Drives the static methods of TbkBanco041 with a sample title and compares the texts and values
// they give. titulo041 fills that title, titulos makes a two-title collection of it for the
// remittance tests, and header and detalhe build the records fed to the return reader. The banks
// are registered once before the first test, because calls made on a title or a collection, such
// as CodigoBarra and GerarRemessa, name no bank class and have to find it by the bank code. The
// tests share no other state, so each builds its own titles and collections.
class Banco041 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraBancos(); }
};

// The account 12345 and the cedente code 12345678 differ, so a test shows which of them a text
// uses: the free field carries 0012345, the slip text 2345678. Raw currency has four decimals, so
// 12345600 is 1234.56.
void titulo041(TbkTitulo& t)
{
    test::pTituloBancoTeste(t, {.banco = "041", .agencia = "123", .conta = "12345", .cedente = "12345678",
                                .digitoCedente = "7", .carteira = "1", .nossoNumero = "1",
                                .valor = Currency::fromRaw(12345600)});
}

TEST_F(Banco041, WorkedValuesOfTheCheckPair)
{
    // A null text means that the value is not checked for that number, so one table serves both
    // the check pair and the free field.
    struct Caso {
        const char* nosso;
        const char* digitos;
        const char* campoLivre;
    } casos[] = {
        {"1", "83", "2112300123450000000104171"},
        // Remainder 1: D1 7 becomes 8 and D2 is taken again.
        {"16", "78", nullptr},
        // Remainder 1 with D1 9: D1 becomes 0, never "10".
        {"265", "06", nullptr},
        {"7", nullptr, "2112300123450000000704128"},
        {"264", nullptr, "2112300123450000026404106"},
    };
    // For 1, modulus 10 gives D1 8; then 8*2 + 1*3 = 19 leaves 8 in modulus 11, and D2 is 11 - 8 =
    // 3, so 83. For 265, D1 is 9 and the sum 67 leaves 1, so D1 wraps to 0; the new sum 49 leaves
    // 5 and D2 is 6.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        TbkTitulo t;
        titulo041(t);
        t.NossoNumero = QString::fromLatin1(c.nosso);
        if (c.digitos) {
            EXPECT_EQ(TbkBanco041::CalcularDigitoNossoNumero(t), c.digitos);
        }
        if (c.campoLivre) {
            // For number 1 the field is 21, agency 123, account 0012345, number 00000001, 041 and
            // the pair 71. That pair is taken over the 23 digits before it, so it is not the 83 of
            // the number alone. Numbers 7 and 264 reach the raise here too: D1 goes from 1 to 2
            // and from 9 to 0.
            EXPECT_EQ(TbkBanco041::GetCampoLivreCodigoBarra(t), c.campoLivre);
            // The free field is the last 25 of the 44 digits of a barcode, so it starts at index
            // 19.
            EXPECT_EQ(t.CodigoBarra().Codigo.mid(19), c.campoLivre);
        }
    }
    TbkTitulo t;
    titulo041(t);
    // The kind starts as "x" so that the empty result below proves FormatarBoleto wrote to it.
    QString agencia, nosso, carteira, especie = QStringLiteral("x");
    TbkBanco041::FormatarBoleto(t, agencia, nosso, carteira, especie);
    // The agency is padded to four digits, while the cedente code keeps its last seven: 12345678
    // becomes 2345678, followed by its digit 7.
    EXPECT_EQ(agencia, "0123/2345678-7");
    EXPECT_EQ(nosso, "001/123/00000001.83");
    EXPECT_EQ(carteira, "001");
    EXPECT_EQ(especie, "");
    EXPECT_EQ(TbkBanco041::GetNomeBanco(), "BANRISUL");
}

void titulos(TbkCobranca& c)
{
    c.LayoutArquivo = laCNAB400;
    // A fixed date keeps the remittance equal to a stored fixture whatever the day of the run.
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30));
    TbkTitulo t;
    titulo041(t);
    t.Instrucoes = QStringList{QStringLiteral("Juros 1 dia"), QStringLiteral("Sem multa")};
    t.InstrucaoCodificada01 = QStringLiteral("0910");
    // Raw 3300 is 0.33 and raw 1200 below is 0.12. detalhe sends the same amounts back as 33 and
    // 12 cents, so keep the two in step.
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.ValorDesconto = Currency::fromInt(10);
    t.ValorIOF = Currency::fromRaw(1200);
    t.ValorAbatimento = Currency::fromInt(1);
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("123.456.789-09");
    c.Titulos.Add(t);
    titulo041(t);
    // 265 is the number whose first check digit wraps to 0, so the remittance covers that path as
    // well.
    t.NossoNumero = QStringLiteral("265");
    t.SeuNumero = QStringLiteral("124");
    t.TipoOcorrencia = toRemessaBaixar;
    c.Titulos.Add(t);
}

TEST_F(Banco041, RemittanceMatchesTheFixture)
{
    TbkCobranca c;
    titulos(c);
    test::pConfereFixture(QStringLiteral("cnab400_041.txt"), {{QStringLiteral("titulos"), test::fLinhasRemessa(c)}});
}

TEST_F(Banco041, RemittanceRefusalsSaveNoFile)
{
    struct Caso {
        const char* nome;
        std::function<void(TbkCobranca&)> muda;
        const char* mensagem;
    } casos[] = {
        {"a CNAB240 collection", [](TbkCobranca& c) { c.LayoutArquivo = laCNAB240; },
         "A geração de arquivo de remessa para o BANRISUL não está está disponível para o layout laCNAB240"},
        {"another layout", [](TbkCobranca& c) { c.LayoutArquivo = laOutro; },
         "Layout de arquivo inválido. Diferente de laCNAB400"},
        {"a title of another bank",
         [](TbkCobranca& c) { c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("001")); },
         "Titulo não pertence ao banco 041 - BANRISUL"},
        // Written as a registration it would register the title again.
        {"a command the layout cannot say", [](TbkCobranca& c) { c.Titulos[1].TipoOcorrencia = toRemessaDebitarEmConta; },
         "Ocorrência inválida em remessa - Nosso número: 265 / Seu número: 124"},
    };
    // The cases share one folder and one file name, so a file saved by one refusal would also fail
    // the cases after it.
    QTemporaryDir pasta;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // The collection is built again for each case, because muda changes it and a second fault
        // could hide the one under test.
        TbkCobranca c;
        titulos(c);
        c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
        k.muda(c);
        EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }), u8(k.mensagem));
        EXPECT_FALSE(QFile::exists(c.NomeArquivo));
    }
    // Coded instructions of more than four digits do not fit their field.
    TbkCobranca c;
    titulos(c);
    // The first title normally carries the four digits 0910. With five, the refusal must name
    // position 157, where the field starts.
    c.Titulos[0].InstrucaoCodificada01 = QStringLiteral("19101");
    QStringList linhas;
    EXPECT_TRUE(erroDe([&] { TbkBanco041::GerarRemessa(c, linhas); }).contains(QStringLiteral("posição 157")));
}

QString header(const char* banco = "041")
{
    // Each pair is a position counted from 1 and the text placed there. The bank code goes in by
    // replace, which counts from 0, so index 76 is position 77.
    QString h = fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {95, "141226"}, {101, "00007"}});
    h.replace(76, 3, QString::fromLatin1(banco));
    return h;
}

QString detalhe(const char* documento, const char* nosso, const char* ocorrencia, const char* credito,
                const char* motivo)
{
    // Amounts are in cents and dates are day, month and year in two digits each: 0000000123456 is
    // 1234.56 and 150127 is 15 January 2027.
    QString l = fLinhaRetorno({{1, "1"}, {2, "02"}, {4, "11222333000181"}, {18, "123012345678"}, {108, "1"},
                               {111, "150127"}, {147, "100127"}, {153, "0000000123456"}, {176, "0000000000250"},
                               {189, "0000000000150"}, {215, "0000000000012"}, {228, "0000000000100"},
                               {241, "0000000001000"}, {254, "0000000122856"}, {267, "0000000000033"},
                               {280, "0000000000300"}});
    // Overwrites as many characters as the text has, so the record keeps its length and the fields
    // after it stay in place.
    const auto poe = [&l](int inicio, const char* texto) {
        const QString t = QString::fromLatin1(texto);
        l.replace(inicio - 1, t.size(), t);
    };
    poe(38, documento);
    // The field holds the number in eight digits, its check pair and one more character: 00000001,
    // 83 and 1 for the first title. The reader is expected to give all eleven back.
    poe(63, nosso);
    poe(109, ocorrencia);
    poe(296, credito);
    poe(383, motivo);
    return l;
}

TEST_F(Banco041, ReturnReadsBackTheRemittedTitles)
{
    const QStringList linhas{header(),
                             detalhe("123", "00000001831", "06", "160127", "00"),
                             detalhe("124", "00000265060", "03", "000000", "49"),
                             QStringLiteral("2") + QString(399, QLatin1Char(' ')),
                             detalhe("125", "00000001250", "03", "000000", "99"),
                             detalhe("126", "00000001260", "23", "000000", "  "),
                             test::fTrailerRetorno()};
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco041::LerRetorno(c, linhas));
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 7);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
    struct Esperado {
        const char* documento;
        const char* nosso;
        TTipoOcorrencia tipo;
        const char* descricao;
        QDate credito;
        const char* motivo;
    } esperados[] = {
        {"123", "00000001831", toRetornoLiquidado, "06-Liquidação  normal", QDate(2027, 1, 16), ""},
        {"124", "00000265060", toRetornoRegistroRecusado, "03-Entrada Rejeitada", QDate(), "49 - CEP sem praça de cobrança"},
        {"125", "00000001250", toRetornoRegistroRecusado, "03-Entrada Rejeitada", QDate(), "99 - Outros motivos"},
        {"126", "00000001260", toRetornoEncaminhadoACartorio, "22-Entrada do Título em Cartório", QDate(), ""},
    };
    // Five records stand between header and trailer, but the one starting with 2 gives no title.
    ASSERT_EQ(c.Titulos.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TbkTitulo& t = c.Titulos[i];
        const Esperado& e = esperados[i];
        // Trimmed because the document number is shorter than its field.
        EXPECT_EQ(t.NumeroDocumento.trimmed(), e.documento);
        EXPECT_EQ(t.NossoNumero, e.nosso);
        EXPECT_EQ(t.TipoOcorrencia, e.tipo);
        EXPECT_EQ(t.DescricaoOcorrenciaOriginal, u8(e.descricao));
        EXPECT_EQ(t.DataCredito, e.credito);
        // A reason is expected only for the refused entries: the settled title sends code 00 and
        // must come back with an empty text.
        EXPECT_EQ(t.MotivoRejeicaoComando, u8(e.motivo));
        EXPECT_EQ(t.Carteira, "1");
        EXPECT_EQ(t.DataOcorrencia, QDate(2027, 1, 15));
        EXPECT_EQ(t.DataVencimento, QDate(2027, 1, 10));
        EXPECT_EQ(t.ValorDocumento, Currency::fromRaw(12345600));
        EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromRaw(25000));
        EXPECT_EQ(t.ValorOutrasDespesas, Currency::fromRaw(15000));
        EXPECT_EQ(t.ValorAbatimento, Currency::fromInt(1));
        EXPECT_EQ(t.ValorDesconto, Currency::fromInt(10));
        EXPECT_EQ(t.ValorMoraJuros, Currency::fromRaw(3300));
        EXPECT_EQ(t.ValorIOF, Currency::fromRaw(1200));
        EXPECT_EQ(t.ValorLancamento, Currency::fromRaw(12285600));
        EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromInt(3));
        // One field of twelve digits feeds three values: the whole is the cedente code, the first
        // three are the agency 123 and the next six the account 012345.
        EXPECT_EQ(t.Cedente.CodigoCedente, "123012345678");
        EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "123");
        EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "012345");
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "041");
        // The name stands only in the header record, so the reader has to carry it into each
        // title.
        EXPECT_EQ(t.Cedente.Nome, "CLINICA EXEMPLO");
        EXPECT_EQ(t.SeuNumero, t.NumeroDocumento);
    }
}

TEST_F(Banco041, ReturnRefusals)
{
    QString naoCobranca = header();
    naoCobranca.replace(0, 2, QStringLiteral("03"));
    // The record length picks the layout before the content counts: 240 blanks are refused as
    // CNAB240 and 399 fit no layout. Only records of the right length get as far as the header
    // checks.
    test::pConfereRecusasRetorno(&TbkBanco041::LerRetorno, {
        {"no lines", {}, "O retorno está vazio. Não há dados para processar", laOutro},
        {"a CNAB240 return", {QString(240, QLatin1Char(' '))},
         "A leitura de arquivo de retorno para o BANRISUL não está está disponível para o layout laCNAB240", laCNAB240},
        {"a record of 399", {QString(399, QLatin1Char(' '))}, "Tamanho de registro inválido: 399", laOutro},
        {"not a collection return", {naoCobranca, test::fTrailerRetorno()},
         "retorno.ret não é um arquivo de retorno de cobrança", laCNAB400},
        {"another bank", {header("479"), test::fTrailerRetorno()},
         "Este não é um retorno de cobrança do banco 041 - BANRISUL", laCNAB400},
    });
}

} // namespace
