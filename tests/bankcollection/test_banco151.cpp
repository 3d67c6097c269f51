// Bank 151: the nosso-número digit, the two digits of the interbank key and
// the free field, the slip texts, the CNAB240 remittance against its
// fixture, the refusals (CNAB400 both ways), and the CNAB240 return reader
// on records laid out as the bank returns the remittance's titles.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob151.h"
#include "bankcollection/bancos/bkRegistraBancos.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

class Banco151 : public ::testing::Test {
protected:
    // Registration runs once, before the first test of the suite, so tests that go through a
    // collection or a title find the bank classes already in place.
    static void SetUpTestSuite() { registraBancos(); }
};

// Fills a valid title for this bank. Call it first and change fields afterwards, since a later
// call puts these values back. Modality and account share one field here: of 03123456 the free
// field takes the 3 and the 123456.
void titulo151(TbkTitulo& t)
{
    // Account 03123456: modality 03, account 123456.
    test::pTituloBancoTeste(t, {.banco = "151", .agencia = "0123", .digitoAgencia = "4", .conta = "03123456",
                                .digitoConta = "7", .cedente = "555", .cnpjCedente = test::kCnpjCedenteTeste,
                                .cnpjSacado = test::kCnpjSacadoTeste, .carteira = "CS", .nossoNumero = "12345678",
                                .clienteEmite = true, .valor = Currency::fromInt(150)});
}

// The file number and the timestamp are fixed, not read from the clock, so the generated header
// can be compared with a stored fixture.
void cobranca(TbkCobranca& c, TLayoutArquivo layout)
{
    c.LayoutArquivo = layout;
    c.NumeroArquivo = 7;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15));
}

TEST_F(Banco151, WorkedValuesOfTheDigitsAndTheFreeField)
{
    // A null digit marks a case that checks the free field alone, which is why the loop tests the
    // pointer before comparing.
    struct Caso {
        const char* nosso;
        const char* digito;
        const char* campoLivre;
    } casos[] = {
        // 9, number (8), agency (4), modality's second digit, account (6), bank, the key's two digits.
        {"12345678", "7", "9123456780123312345615106"},
        {"1", "8", "9000000010123312345615169"},
        {"500", "6", "9000005000123312345615188"},
        // The first digit is 9 and the remainder 1: it becomes 0 and the second is computed again.
        {"39693274", nullptr, "9396932740123312345615106"},
    };
    // The first case splits as 9, 12345678, 0123, 3, 123456, 151, 06, which makes 25 digits.
    // Shorter numbers are filled with zeros on the left: 500 enters as 00000500.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        TbkTitulo t;
        titulo151(t);
        t.NossoNumero = QString::fromLatin1(c.nosso);
        if (c.digito) {
            EXPECT_EQ(TbkBanco151::CalcularDigitoNossoNumero(t), c.digito);
        }
        EXPECT_EQ(TbkBanco151::GetCampoLivreCodigoBarra(t), c.campoLivre);
        // A barcode has 44 digits and the free field is its last 25, hence index 19. This checks
        // that the title's own barcode carries the bank's field unchanged.
        EXPECT_EQ(t.CodigoBarra().Codigo.mid(19), c.campoLivre);
    }
    // The key of the last case without its two digits, so that the correction of the first digit
    // can be followed step by step.
    const QString chave = QStringLiteral("93969327401233123456151");
    // Modulo 10: doubling alternate digits from the right and adding the digits of the products
    // gives 101, and 9 completes 110.
    EXPECT_EQ(TbkBanco151::Digito1ASBACE(chave), "9");
    QString valor = chave + QLatin1Char('9');
    // With the 9 appended, weights 2 to 7 from the right add up to 452, which leaves 1 modulo 11
    // and yields no single digit. The first digit then goes up by one, 9 wrapping to 0; the sum
    // drops by 18 to 434, the remainder is 5, and 11 - 5 gives 6.
    EXPECT_EQ(TbkBanco151::Digito2ASBACE(valor), "6");
    // The call rewrites its argument. Code that needs both digits must take the first one from the
    // string after this call, not from what Digito1ASBACE returned, or this key would end in 96
    // instead of 06.
    EXPECT_EQ(valor, chave + QLatin1Char('0'));
    QString semMudanca = QStringLiteral("91234567801233123456151") + QLatin1Char('0');
    // Here the sum is 412 and the remainder 5, so 6 comes out at once and the first digit must
    // stay 0.
    EXPECT_EQ(TbkBanco151::Digito2ASBACE(semMudanca), "6");
    EXPECT_EQ(semMudanca.right(1), "0");
    EXPECT_EQ(TbkBanco151::GetNomeBanco(), "Nossa Caixa");
}

TEST_F(Banco151, SlipTexts)
{
    // A cheque has no abbreviation for this bank: the expected text is empty, not an error.
    struct Caso {
        TEspecieDocumento especie;
        const char* texto;
    } casos[] = {
        {edDuplicataServico, "DS"}, {edNotaPromissoriaRural, "NPR"}, {edFatura, "FT"},
        {edRecibo, "RC"},           {edCheque, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        TbkTitulo t;
        titulo151(t);
        t.EspecieDocumento = c.especie;
        QString agencia, nosso, carteira, especie;
        // The four strings after the title are outputs, filled by the call.
        TbkBanco151::FormatarBoleto(t, agencia, nosso, carteira, especie);
        // Agency and cedente code, separated by a space; neither the agency's digit nor the
        // account is printed.
        EXPECT_EQ(agencia, "0123 555");
        EXPECT_EQ(nosso, "12345678 7");
        // The carteira is filled with blanks to six characters, and the comparison includes them.
        EXPECT_EQ(carteira, "CS    ");
        EXPECT_EQ(especie, c.texto);
    }
}

// Builds the two-title remittance stored in the fixture. A change to any value here also changes
// the expected lines in cnab240_151.txt.
void titulos(TbkCobranca& c)
{
    cobranca(c, laCNAB240);
    TbkTitulo t;
    titulo151(t);
    // Raw amounts count ten-thousandths: 3300 is 0.33, and the 2005000 of the second title is
    // 200.50.
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.ValorDesconto = Currency::fromInt(10);
    t.EspecieDocumento = edDuplicataServico;
    t.AceiteDocumento = adSim;
    c.Titulos.Add(t);

    // Back to the base values before the second title, so the interest and discount set above do
    // not carry over. This one takes other choices: a write-off, a slip issued by the bank, no
    // acceptance, and a person as payer.
    titulo151(t);
    t.NossoNumero = QStringLiteral("500");
    t.SeuNumero = QStringLiteral("124");
    t.TipoOcorrencia = toRemessaBaixar;
    t.EmissaoBoleto = ebBancoEmite;
    t.EspecieDocumento = edTriplicataMercantil;
    t.AceiteDocumento = adNao;
    t.Sacado.TipoInscricao = tiPessoaFisica;
    // The CPF is given with its punctuation, so the fixture also covers how a formatted number is
    // written into a numeric field.
    t.Sacado.NumeroCPFCGC = QStringLiteral("123.456.789-09");
    t.ValorDocumento = Currency::fromRaw(2005000);
    c.Titulos.Add(t);
}

TEST_F(Banco151, Cnab240RemittanceMatchesTheFixture)
{
    TbkCobranca c;
    titulos(c);
    // The last argument is the record width, 240 for this layout.
    test::pConfereFixture(QStringLiteral("cnab240_151.txt"), {{QStringLiteral("titulos"), test::fLinhasRemessa(c)}},
                          240);

    // One title: six lines, the batch counts four, the file six.
    TbkCobranca um;
    cobranca(um, laCNAB240);
    TbkTitulo t;
    titulo151(t);
    um.Titulos.Add(t);
    const QStringList linhas = test::fLinhasRemessa(um);
    ASSERT_EQ(linhas.size(), 6);
    // Index 17 is column 18. The batch trailer counts itself, the batch header and the title's two
    // segments: 4.
    EXPECT_EQ(linhas[4].mid(17, 6), "000004");
    // The file trailer holds two six-digit counts side by side: 1 batch, then 6 records, with the
    // file's own header and trailer included.
    EXPECT_EQ(linhas[5].mid(17, 12), "000001000006");
}

TEST_F(Banco151, RemittanceRefusals)
{
    // Each case starts from the valid title and muda spoils one thing, so the message can be tied
    // to that change. The CNAB400 case leaves the title alone because the layout itself is
    // refused.
    struct Caso {
        const char* nome;
        TLayoutArquivo layout;
        std::function<void(TbkTitulo&)> muda;
        const char* mensagem;
    } casos[] = {
        {"CNAB400", laCNAB400, [](TbkTitulo&) {},
         "Processamento de arquivo remessa CNAB400 não está disponível para o banco 151 - Nossa Caixa"},
        {"waive interest", laCNAB240, [](TbkTitulo& o) { o.TipoOcorrencia = toRemessaDispensarJuros; },
         "Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: 123"},
        {"grant a discount", laCNAB240, [](TbkTitulo& o) { o.TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: 123"},
        {"a reissue by the bank", laCNAB240, [](TbkTitulo& o) { o.EmissaoBoleto = ebBancoReemite; },
         "Identificação inválida de emissão de boleto em remessa - Nosso número: 12345678 / Seu número: 123"},
        {"a title of another bank", laCNAB240,
         [](TbkTitulo& o) { o.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("021")); },
         "O título (Nosso Número: 12345678) não pertence ao banco 151 (Nossa Caixa)"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        cobranca(c, k.layout);
        TbkTitulo t;
        titulo151(t);
        // The change has to come after the base values, which would overwrite it, and before the
        // title joins the collection.
        k.muda(t);
        c.Titulos.Add(t);
        // The list starts with a stale line. After a refusal it must be empty, so a caller that
        // catches the error cannot save leftovers as a remittance.
        QStringList linhas{QStringLiteral("velha")};
        EXPECT_EQ(erroDe([&] { TbkBanco151::GerarRemessa(c, linhas); }), u8(k.mensagem));
        EXPECT_TRUE(linhas.isEmpty());
    }
    TbkCobranca outro;
    cobranca(outro, laOutro);
    TbkTitulo t;
    titulo151(t);
    outro.Titulos.Add(t);
    QStringList linhas;
    // A layout that is neither CNAB240 nor CNAB400 is reported by a false result, not by an
    // exception, so callers have to check both.
    EXPECT_FALSE(TbkBanco151::GerarRemessa(outro, linhas));
}

// Builds the file header; the numbers are columns counted from 1. Column 53 holds agency and digit
// together, 00123 and 4, and column 65 the account and its digit, 123456 and 7. The bank is a
// parameter so that a refusal test can pass another one.
QString header240(const char* banco = "151")
{
    return fLinhaRetorno({{1, banco}, {4, "00000"}, {18, "2"}, {19, "11222333000181"}, {53, "001234"},
                          {59, "000003"}, {65, "1234567"}, {73, "CLINICA EXEMPLO"}, {143, "2"}},
                         240);
}

// The batch header supplies the file number, from column 184, and the file date, from column 192
// as ddmmyyyy. The T in column 9 marks a collection return; the refusal test puts a C there.
QString lote240()
{
    return fLinhaRetorno({{1, "15100011"}, {9, "T01"}, {184, "00000008"}, {192, "15012027"}}, 240);
}

QString trailer240()
{
    return fLinhaRetorno({{1, "15199999"}}, 240);
}

// A title comes from a T record and the U record after it. The T opens the title with its
// identity, due date, value and payer; the U adds amounts and the credit date. The two pairs
// differ so that data put into the wrong title would show.
TEST_F(Banco151, ReturnReadsEachPairIntoItsOwnTitle)
{
    // The Y record between the pairs must neither open a title nor disturb one: the count below is
    // 2. Columns 16 and 17 carry the occurrence, 06 for the first pair and 02 for the second.
    const QStringList retorno = {
        header240(),
        lote240(),
        fLinhaRetorno({{1, "1510001300001T 06"}, {47, "0012345678"}, {59, "123"}, {72, "10012027"},
                       {80, "000000000015000"}, {131, "2"}, {132, "044555666000199"},
                       {147, "INDUSTRIA MODELO S.A."}},
                      240),
        fLinhaRetorno({{1, "1510001300002U 06"}, {18, "000000000000033"}, {33, "0000000000001000"},
                       {49, "0000000000000100"}, {65, "000000000000012"}, {110, "0000000000000005"},
                       {126, "000000000000007"}, {149, "13012027"}},
                      240),
        fLinhaRetorno({{1, "1510001300003Y 01"}}, 240),
        fLinhaRetorno({{1, "1510001300004T 02"}, {47, "0000000500"}, {72, "00000000"}, {131, "1"}}, 240),
        // Not yet paid: a credit date of zeros is no date.
        fLinhaRetorno({{1, "1510001300005U 02"}, {149, "00000000"}}, 240),
        fLinhaRetorno({{1, "15100015"}}, 240),
        trailer240(),
    };
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco151::LerRetorno(c, retorno));
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    // File date and number come from the batch header, as the file header built here has no value
    // for them.
    EXPECT_EQ(c.DataArquivo.date(), QDate(2027, 1, 15));
    EXPECT_EQ(c.NumeroArquivo, 8);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TbkTitulo& a = c.Titulos[0];
    EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaJuridica);
    // The cedente's data stands once, in the file header, and is copied into the titles.
    EXPECT_EQ(a.Cedente.NumeroCPFCGC, "11222333000181");
    EXPECT_EQ(a.Cedente.ContaBancaria.CodigoAgencia, "00123");
    EXPECT_EQ(a.Cedente.ContaBancaria.DigitoAgencia, "4");
    EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, "123456");
    EXPECT_EQ(a.Cedente.ContaBancaria.DigitoConta, "7");
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.Codigo(), "151");
    EXPECT_EQ(a.Cedente.Nome, "CLINICA EXEMPLO");
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
    // The bank's number keeps its leading zeros, so it is not textually equal to the 12345678 that
    // was sent.
    EXPECT_EQ(a.NossoNumero, "0012345678");
    EXPECT_EQ(a.SeuNumero.trimmed(), "123");
    EXPECT_EQ(a.DataVencimento, QDate(2027, 1, 10));
    EXPECT_EQ(a.ValorDocumento, Currency::fromInt(150));
    EXPECT_EQ(a.Sacado.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(a.Sacado.NumeroCPFCGC, "044555666000199");
    EXPECT_EQ(a.Sacado.Nome, "INDUSTRIA MODELO S.A.");
    // Amounts arrive in cents: 33 becomes 0.33, which is 3300 in raw units.
    EXPECT_EQ(a.ValorMoraJuros, Currency::fromRaw(3300));
    EXPECT_EQ(a.ValorDesconto, Currency::fromInt(10));
    EXPECT_EQ(a.ValorAbatimento, Currency::fromInt(1));
    EXPECT_EQ(a.ValorIOF, Currency::fromRaw(1200));
    EXPECT_EQ(a.ValorOutrasDespesas, Currency::fromRaw(500));
    EXPECT_EQ(a.ValorOutrosCreditos, Currency::fromRaw(700));
    EXPECT_EQ(a.DataCredito, QDate(2027, 1, 13));
    const TbkTitulo& b = c.Titulos[1];
    EXPECT_EQ(b.TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_EQ(b.NossoNumero, "0000000500");
    EXPECT_EQ(b.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_FALSE(b.DataVencimento.isValid());
    EXPECT_FALSE(b.DataCredito.isValid());
    // The second pair has blank amounts and no payer name. Zero and empty text here show that
    // nothing of the first title was carried over.
    EXPECT_EQ(b.ValorMoraJuros, Currency());
    EXPECT_EQ(b.Sacado.Nome, "");
}

TEST_F(Banco151, ReturnOccurrences)
{
    // Several codes share one type: 06, 07 and 17 are all settlements, 03 and 30 both refused
    // registrations. 99 falls into the type for other occurrences.
    struct Caso {
        const char* codigo;
        TTipoOcorrencia tipo;
    } casos[] = {
        {"06", toRetornoLiquidado},         {"07", toRetornoLiquidado},
        {"17", toRetornoLiquidado},         {"03", toRetornoRegistroRecusado},
        {"30", toRetornoRegistroRecusado},  {"09", toRetornoBaixado},
        {"26", toRetornoComandoRecusado},   {"45", toRetornoDadosAlterados},
        {"99", toRetornoOutrasOcorrencias},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.codigo);
        const QString t = QStringLiteral("1510001300001T ") + QLatin1String(k.codigo);
        // The bytes from toLatin1() live until the end of this whole declaration, so the pointer
        // is valid while the record is built. Moving constData() into a variable of its own would
        // leave it dangling.
        const QStringList retorno = {header240(), lote240(), fLinhaRetorno({{1, t.toLatin1().constData()}}, 240),
                                     fLinhaRetorno({{1, "15100015"}}, 240), trailer240()};
        TbkCobranca c;
        ASSERT_TRUE(TbkBanco151::LerRetorno(c, retorno));
        // The batch has a T record and no U, and the title must still be delivered.
        ASSERT_EQ(c.Titulos.Count(), 1);
        EXPECT_EQ(c.Titulos[0].TipoOcorrencia, k.tipo);
    }
}

TEST_F(Banco151, ReturnRefusals)
{
    // The layout is part of the expectation because the reader sets it from the record width
    // before refusing: 240 gives laCNAB240, 300 gives laOutro. A return without lines is expected
    // as laCNAB400.
    struct Caso {
        const char* nome;
        QStringList retorno;
        const char* mensagem;
        TLayoutArquivo layout;
    } casos[] = {
        {"no line", {}, "O retorno está vazio. Não há dados para processar", laCNAB400},
        {"a CNAB400 return", {fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {77, "151"}}), fLinhaRetorno({{1, "9"}})},
         "Processamento de arquivo retorno CNAB400 não está disponível para o banco 151 - Nossa Caixa", laCNAB400},
        {"another width", {QString(300, QLatin1Char('0'))}, "Tamanho de registro inválido: 300", laOutro},
        {"another bank", {header240("104"), lote240(), trailer240(), trailer240()},
         "Este não é um retorno de cobrança do banco 151 - Nossa Caixa", laCNAB240},
        {"not a collection batch",
         {header240(), fLinhaRetorno({{1, "15100011"}, {9, "C01"}}, 240), trailer240(), trailer240()},
         "Este não é um lote de retorno de cobrança", laCNAB240},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        EXPECT_EQ(erroDe([&] { TbkBanco151::LerRetorno(c, k.retorno); }), u8(k.mensagem));
        EXPECT_EQ(c.LayoutArquivo, k.layout);
        // A refused return must leave no half-read title in the collection.
        EXPECT_EQ(c.Titulos.Count(), 0);
    }
}

// Through the collection: a return file of the bank is found by its header
// and read into its titles.
TEST_F(Banco151, TheCollectionReadsTheBanksReturnFile)
{
    QTemporaryDir pasta;
    // The smallest useful return: one T and U pair between the headers and trailers. The U carries
    // no amounts, so the value checked below comes from the T.
    const QStringList linhas = {
        header240(), lote240(),
        fLinhaRetorno({{1, "1510001300001T 02"}, {47, "0012345678"}, {72, "10012027"}, {80, "000000000015000"}}, 240),
        fLinhaRetorno({{1, "1510001300002U 02"}}, 240), fLinhaRetorno({{1, "15100015"}}, 240), trailer240()};
    TbkCobranca c;
    c.NomeArquivo = pasta.filePath(QStringLiteral("retorno.ret"));
    QFile f(c.NomeArquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Lines end in CR LF, the last one too. The reader has to drop these ends before measuring the
    // records, and the final one must not count as another record.
    f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    // Closing flushes the buffered text to disk before the collection opens the same file.
    f.close();
    ASSERT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.Titulos[0].NossoNumero, "0012345678");
    EXPECT_EQ(c.Titulos[0].ValorDocumento, Currency::fromInt(150));
    EXPECT_EQ(c.Titulos[0].TipoOcorrencia, toRetornoRegistroConfirmado);
}

} // namespace
