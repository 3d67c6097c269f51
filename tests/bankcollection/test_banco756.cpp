// Bank 756: the nosso-número digit, the free field and slip texts, the
// CNAB400 and CNAB240 remittances against their fixtures, the refusals, and
// both return readers on records laid out from the remittance's titles.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob756.h"
#include "bankcollection/bancos/bkRegistraBancos.h"
#include "bankcollection/cobranca/bkArquivo.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

class Banco756 : public ::testing::Test {
protected:
    // GoogleTest runs this once, before the first test of the suite. The checks that go through
    // the title or the collection (DigitoNossoNumero, GerarRemessa, LerRetorno) name no bank class
    // and need bank 756 registered by then; the direct TbkBanco756 calls name it themselves.
    static void SetUpTestSuite() { registraBancos(); }
};

// The base title behind the remittance tests and the digit cases. titulos400 and titulos240 call
// it again on the same object before each further title and afterwards set just what differs, so a
// value changed here moves the fixtures and the expected messages, which quote nosso número 46.
void titulo756(TbkTitulo& t)
{
    // Currency holds four decimals, so fromRaw(12345600) is 1234.56, while fromInt takes whole
    // units. The beneficiary code 12345 and its digit 7 are given apart; the bank's texts join
    // them as 123457.
    test::pTituloBancoTeste(t, {.banco = "756", .agencia = "4321", .digitoAgencia = "5", .conta = "1448",
                                .digitoConta = "1", .cedente = "12345", .digitoCedente = "7",
                                .cnpjCedente = test::kCnpjCedenteTeste, .cnpjSacado = test::kCnpjSacadoTeste,
                                .convenio = "123456", .carteira = "01", .nossoNumero = "46", .clienteEmite = true,
                                .valor = Currency::fromRaw(12345600)});
    // A fixed day, one before the file date set in cobranca, keeps the generated lines the same
    // whatever day the test runs.
    t.DataProcessamento = QDate(2026, 12, 13);
}

// File-level data shared by both layouts. Number 7 and the date 14/12/2026 are also what the
// return headers further down carry, so the return tests expect the same two values.
void cobranca(TbkCobranca& c, TLayoutArquivo layout)
{
    c.LayoutArquivo = layout;
    c.NumeroArquivo = 7;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15));
    c.TipoMovimento = tmRemessa;
}

TEST_F(Banco756, WorkedValuesOfTheDigitTheFreeFieldAndTheSlip)
{
    struct Caso {
        const char* agencia;
        const char* codigo;
        const char* digitoCodigo;
        const char* nosso;
        // The 21 digits the check digit is computed over: agency padded to 4, beneficiary code
        // with its digit padded to 10, nosso número padded to 7. For the last row that is 4321,
        // 0000123457 and 0000047.
        const char* referencia;
        const char* digito;
        // The 25 digits of the free field. The last row splits as 1 (carteira), 4321 (agency), 01,
        // 0123457 (code and digit padded to 7), 00000475 (number and check digit) and 001. The 01
        // and the 001 are the same in all three rows.
        const char* campoLivre;
        const char* textoAgencia;
        const char* textoNosso;
    } casos[] = {
        // Weighted sum 66, remainder 0: digit 0; with 46 the sum is 69, remainder 3: 8.
        {"1", "12", "3", "45", "000100000001230000045", "0", "1000101000012300000450001", "0001/0000000123",
         "0000045-0"},
        {"1", "12", "3", "46", "000100000001230000046", "8", "1000101000012300000468001", "0001/0000000123",
         "0000046-8"},
        {"4321", "12345", "7", "47", "432100001234570000047", "5", "1432101012345700000475001", "4321/0000123457",
         "0000047-5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.referencia);
        TbkTitulo t;
        titulo756(t);
        t.Carteira = QStringLiteral("1");
        t.Cedente.ContaBancaria.CodigoAgencia = QString::fromLatin1(c.agencia);
        t.Cedente.CodigoCedente = QString::fromLatin1(c.codigo);
        t.Cedente.DigitoCodigoCedente = QString::fromLatin1(c.digitoCodigo);
        t.NossoNumero = QString::fromLatin1(c.nosso);
        EXPECT_EQ(TbkBanco756::GetNossoNumero(t), c.referencia);
        EXPECT_EQ(TbkBanco756::CalcularDigitoNossoNumero(t), c.digito);
        EXPECT_EQ(t.DigitoNossoNumero(), c.digito); // through the registry
        EXPECT_EQ(TbkBanco756::GetCampoLivreCodigoBarra(t), c.campoLivre);
        // A Brazilian bank slip's bar code has 44 digits, of which the first 19 are common to all
        // banks; the bank's own free field is the rest, hence mid(19).
        EXPECT_EQ(t.CodigoBarra().Codigo.mid(19), c.campoLivre);
        // especie starts as "x" so that the isEmpty check below proves FormatarBoleto clears it;
        // an untouched empty string would pass without showing anything.
        QString agencia, nosso, carteira, especie = QStringLiteral("x");
        TbkBanco756::FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, c.textoAgencia);
        EXPECT_EQ(nosso, c.textoNosso);
        // The trailing space is part of the expected text: the carteira comes out two characters
        // wide.
        EXPECT_EQ(carteira, "1 ");
        EXPECT_TRUE(especie.isEmpty());
    }
    EXPECT_EQ(TbkBanco756::GetNomeBanco(), "SICOOB");
}

// The CNAB400 remittance's three titles (see the fixture's head).
void titulos400(TbkCobranca& c)
{
    cobranca(c, laCNAB400);
    TbkTitulo t;
    titulo756(t);
    t.ValorMoraJuros = Currency::fromRaw(25000);
    t.ValorMulta = Currency::fromInt(2);
    t.ValorIOF = Currency::fromRaw(1200);
    t.ValorAbatimento = Currency::fromInt(1);
    t.DiasParaProtesto = 5;
    t.EspecieDocumento = edDuplicataServico;
    t.AceiteDocumento = adSim;
    // Accented text and a line break inside an instruction: in a file with one record per line, a
    // break passed through as it stands would split the record in two.
    t.Instrucoes = QStringList{u8("Não receber após 30 dias"), QStringLiteral("Cobrar\nmulta")};
    c.Titulos.Add(t);

    titulo756(t);
    t.Carteira = QStringLiteral("03");
    // Here the bank issues the slip, whereas the base title has clienteEmite set. The title is
    // also a change of the payer's name and address rather than a new entry.
    t.EmissaoBoleto = ebBancoEmite;
    t.NossoNumero = QStringLiteral("47");
    t.TipoOcorrencia = toRemessaAlterarNomeEnderecoSacado;
    t.ValorDesconto = Currency::fromInt(10);
    t.DiasParaProtesto = 7;
    t.EspecieDocumento = edWarrant;
    t.AceiteDocumento = adNao;
    t.Sacado.TipoInscricao = tiPessoaFisica;
    // The CPF is given with its punctuation, as a user may type it, while the file's field is
    // numeric; the payer's type is switched to a natural person to match.
    t.Sacado.NumeroCPFCGC = QStringLiteral("123.456.789-09");
    c.Titulos.Add(t);

    titulo756(t);
    t.Carteira = QStringLiteral("02");
    t.NossoNumero = QStringLiteral("48");
    t.TipoOcorrencia = toRemessaOutrasOcorrencias;
    t.EspecieDocumento = edCheque;
    t.Cedente.TipoInscricao = tiOutro;
    c.Titulos.Add(t);
}

TEST_F(Banco756, Cnab400RemittanceMatchesTheFixture)
{
    TbkCobranca c;
    titulos400(c);
    const QStringList linhas = test::fLinhasRemessa(c);
    // One header, one line for each of the three titles and one trailer. It is an EXPECT, so a
    // wrong count still lets the fixture comparison run and show which line differs.
    EXPECT_EQ(linhas.size(), 5);
    test::pConfereFixture(QStringLiteral("cnab400_756.txt"), {{QStringLiteral("titulos"), linhas}});
}

// The header's "COBRANÇA" goes to the file as one byte of its code page, so
// the record stays 400 bytes long.
TEST_F(Banco756, Cnab400FileKeepsTheCedillaInOneByte)
{
    QTemporaryDir pasta;
    TbkCobranca c;
    titulos400(c);
    c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
    // Goes through the collection, not TbkBanco756 directly, because the encoding into bytes
    // happens when the file is written; the QStringList of the other test cannot show it.
    ASSERT_TRUE(c.GerarRemessa());
    QFile f(c.NomeArquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting on the line feed alone leaves the carriage return at the end of each piece, which
    // is why the header measures 400 + 1 bytes.
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_GE(linhas.size(), 5);
    EXPECT_EQ(linhas[0].size(), 401); // and its "\r"
    // The literal is cut in two because a hex escape takes all the hex digits that follow: written
    // together, "\xC7A" would be read as one escape swallowing the A. The 19 bytes are 01,
    // REMESSA, 01 and COBRANÇA with its cedilla as the single byte C7.
    EXPECT_EQ(linhas[0].left(19), QByteArray("01REMESSA01COBRAN\xC7" "A"));
}

TEST_F(Banco756, Cnab400RemittanceRefusals)
{
    struct Caso {
        const char* nome;
        std::function<void(TbkTitulo&)> muda;
        const char* mensagem;
    } casos[] = {
        {"a title of another bank", [](TbkTitulo& o) { o.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("748")); },
         "Titulo não pertence ao banco 756 - SICOOB"},
        {"a command the layout cannot say", [](TbkTitulo& o) { o.TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 46 / Seu número: 123"},
    };
    QTemporaryDir pasta;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        cobranca(c, laCNAB400);
        c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
        TbkTitulo t;
        titulo756(t);
        c.Titulos.Add(t);
        // The collection gets a valid title first and the altered one second, so the refusal has
        // to come while going through the list, not just from looking at the first title.
        k.muda(t);
        c.Titulos.Add(t);
        EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }), u8(k.mensagem));
        // A refused remittance must leave no file behind, not even one with the valid first title.
        // The folder is shared by the cases, so a file left by one case would fail the next as
        // well.
        EXPECT_FALSE(QFile::exists(c.NomeArquivo));
    }
    TbkCobranca vazia;
    QStringList linhas;
    vazia.LayoutArquivo = laOutro;
    // A layout the bank does not handle gives false, not an exception, even with no titles. The
    // same empty collection with CNAB400 throws below, so the layout is decided before the list is
    // looked at.
    EXPECT_FALSE(TbkBanco756::GerarRemessa(vazia, linhas));
    vazia.LayoutArquivo = laCNAB400;
    EXPECT_EQ(erroDe([&] { TbkBanco756::GerarRemessa(vazia, linhas); }), u8("Não há títulos para gerar remessa"));
}

// The CNAB240 remittance's two titles (see the fixture's head).
void titulos240(TbkCobranca& c)
{
    cobranca(c, laCNAB240);
    TbkTitulo t;
    titulo756(t);
    t.Carteira = QStringLiteral("1");
    t.EmissaoBoleto = ebBancoEmite;
    t.ValorDocumento = Currency::fromInt(100);
    t.ValorMoraJuros = Currency::fromRaw(1600);
    t.ValorDesconto = Currency::fromInt(10);
    t.DataDesconto = QDate(2027, 1, 5);
    t.ValorIOF = Currency::fromRaw(1200);
    t.ValorAbatimento = Currency::fromInt(1);
    t.DiasParaProtesto = 10;
    t.ValorMulta = Currency::fromInt(2);
    t.EspecieDocumento = edApoliceSeguro;
    t.AceiteDocumento = adSim;
    c.Titulos.Add(t);

    titulo756(t);
    t.Carteira = QStringLiteral("1");
    t.NossoNumero = QStringLiteral("47");
    t.TipoOcorrencia = toRemessaDispensarJuros;
    t.ValorDocumento = Currency::fromRaw(502500);
    t.ValorMoraJuros = Currency::fromRaw(2000);
    t.ValorDesconto = Currency::fromInt(5);
    t.Cedente.TipoInscricao = tiOutro;
    t.Sacado.TipoInscricao = tiOutro;
    c.Titulos.Add(t);
}

TEST_F(Banco756, Cnab240RemittanceMatchesTheFixture)
{
    TbkCobranca dois;
    titulos240(dois);
    const QStringList linhas = test::fLinhasRemessa(dois);
    // A title takes four segments (P, Q, R, S) and the headers and trailers of file and lot take
    // four more lines: 4 + 2 x 4 = 12, and 4 + 4 = 8 for the single title below.
    EXPECT_EQ(linhas.size(), 12);
    TbkCobranca um;
    cobranca(um, laCNAB240);
    // The same first title alone in its own file, so the fixture also pins the numbering and the
    // totals for a lot of one.
    um.Titulos.Add(dois.Titulos[0]);
    const QStringList oito = test::fLinhasRemessa(um);
    EXPECT_EQ(oito.size(), 8); // headers, P, Q, R, S and the trailers
    test::pConfereFixture(QStringLiteral("cnab240_756.txt"),
                          {{QStringLiteral("titulos"), linhas}, {QStringLiteral("um"), oito}}, 240);
}

TEST_F(Banco756, Cnab240RemittanceRefusals)
{
    struct Caso {
        const char* nome;
        std::function<void(TbkTitulo&)> muda;
        const char* mensagem;
    } casos[] = {
        {"a title of another bank", [](TbkTitulo& o) { o.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("001")); },
         "O título (Nosso Número: 77) não pertence ao banco 756 (SICOOB)"},
        {"a debit in account", [](TbkTitulo& o) { o.TipoOcorrencia = toRemessaDebitarEmConta; },
         "Ocorrência inválida em remessa - Nosso número: 77 / Seu número: 123"},
        {"a reissue by the bank", [](TbkTitulo& o) { o.EmissaoBoleto = ebBancoReemite; },
         "Identificação inválida de emissão de boleto em remessa - Nosso número: 77 / Seu número: 123"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        cobranca(c, laCNAB240);
        TbkTitulo t;
        titulo756(t);
        c.Titulos.Add(t);
        // The second title gets its own number before the change is applied, so the 77 in the
        // message proves that the refusal names the offending title and not the valid 46 ahead of
        // it.
        t.NossoNumero = QStringLiteral("77");
        k.muda(t);
        c.Titulos.Add(t);
        QStringList linhas;
        EXPECT_EQ(erroDe([&] { TbkBanco756::GerarRemessa(c, linhas); }), u8(k.mensagem));
    }
}

// File header of a CNAB240 return. The numbers in the pairs are positions counted from 1, as in
// the bank layouts. The beneficiary field at 33 holds code and digit together, zero-padded to 16.
// The bank can be changed for the refusal test.
QString header240(const char* banco = "756")
{
    return test::fHeaderRetorno240(banco, {{18, "2"},
                                           {19, "11222333000181"},
                                           {33, "0000000000123457"},
                                           {53, "04321"},
                                           {58, "5"},
                                           {59, "000000001448"},
                                           {71, "1"},
                                           {73, "CLINICA EXEMPLO"}});
}

// The fields that vary between titles of the CNAB240 return; the rest is fixed in par240. The
// texts are written at full field width, blanks and zeros included, because they are laid into the
// line as they stand.
struct Par {
    const char* ocorrencia;
    const char* nosso;     // T 38-46
    const char* seuNumero; // T 106-130
    const char* valor;     // T 82-96
    const char* motivo;    // T 214-223
    const char* pago;      // U 93-107
    const char* credito;   // U 146-153
};

// A T and a U segment of a title at the return's positions.
QStringList par240(const Par& p)
{
    // Both lines open with 756, lot 0001 and record type 3; the letter at position 14 tells the
    // segments apart. Amounts have two implied decimals, so the fee 000000000000250 at 199 is
    // 2.50, expected below as fromRaw(25000).
    const QString t = fLinhaRetorno({{1, "75600013"},
                                     {14, "T"},
                                     {16, p.ocorrencia},
                                     {38, p.nosso},
                                     {58, "1"},
                                     {74, "10012027"},
                                     {82, p.valor},
                                     {106, p.seuNumero},
                                     {133, "2"},
                                     {135, "44555666000199"},
                                     {149, "INDUSTRIA MODELO SA"},
                                     {199, "000000000000250"},
                                     {214, p.motivo}},
                                    240);
    // The U segment holds the money side: 0.33 interest, 10.00 discount, 1.00 rebate and 0.12 IOF,
    // then the paid amount and the two dates. It carries no nosso número, so the reader has to
    // attach it to the T read before it.
    const QString u = fLinhaRetorno({{1, "75600013"},
                                     {14, "U"},
                                     {18, "000000000000033"},
                                     {33, "000000000001000"},
                                     {48, "000000000000100"},
                                     {63, "000000000000012"},
                                     {93, p.pago},
                                     {108, "000000000000000"},
                                     {138, "15012027"},
                                     {146, p.credito}},
                                    240);
    return {t, u};
}

TEST_F(Banco756, Cnab240ReturnReadsEachPairIntoItsOwnTitle)
{
    QStringList linhas{header240(), test::fLoteRetorno240("756", "14122026", "00000007")};
    linhas << par240({"06", "000000468", "0000000000000000000000123", "000000000010000", "          ",
                      "000000000010033", "00000000"});
    linhas << fLinhaRetorno({{1, "75600013"}, {14, "Y"}}, 240); // another segment: passed over
    // An entry confirmation with the paid amount left blank, not zero: it must read as a zero
    // Currency. The credit date is filled in on purpose, to be ignored.
    linhas << par240({"02", "000000475", "0000000000000000000000124", "000000000005025", "          ",
                      "               ", "16012027"});
    // Occurrence 17 is a settlement like 06, but the expected description is empty. Its own credit
    // date, 16/01/2027, is kept instead of falling back to the occurrence day, the 15th.
    linhas << par240({"17", "000000482", "0000000000000000000000125", "000000000005025", "          ",
                      "000000000005025", "16012027"});
    // The rejection carries ten characters of reason codes, which must come back whole in
    // MotivoRejeicaoComando; the other titles return their ten blanks untrimmed.
    linhas << par240({"03", "000000499", "0000000000000000000000126", "000000000005025", "A1B2C3D4E5",
                      "000000000000000", "00000000"});
    linhas << test::fTrailerRetorno240("756", '5') << test::fTrailerRetorno240("756", '9');
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco756::LerRetorno(c, linhas));
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(c.NumeroArquivo, 7);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
    struct Esperado {
        const char* nosso;
        const char* seuNumero;
        TTipoOcorrencia tipo;
        const char* descricao;
        Currency valor, pago;
        QDate credito;
        const char* motivo;
    } esperados[] = {
        // Settled with a credit date of zeros: the occurrence's day.
        {"000000468", "0000000000000000000000123", toRetornoLiquidado, "06-Liquidação Normal", Currency::fromInt(100),
         Currency::fromRaw(1003300), QDate(2027, 1, 15), "          "},
        // Not a settlement: no credit date, whatever the field says.
        {"000000475", "0000000000000000000000124", toRetornoRegistroConfirmado, "02-Confirmação de Entrada de Título",
         Currency::fromRaw(502500), Currency(), QDate(), "          "},
        {"000000482", "0000000000000000000000125", toRetornoLiquidado, "", Currency::fromRaw(502500),
         Currency::fromRaw(502500), QDate(2027, 1, 16), "          "},
        {"000000499", "0000000000000000000000126", toRetornoRegistroRecusado, "03-Entrada Rejeitada",
         Currency::fromRaw(502500), Currency(), QDate(), "A1B2C3D4E5"},
    };
    // An ASSERT, because the loop below indexes four titles. It also shows that the Y line made no
    // title and that each T and U pair made one, not two.
    ASSERT_EQ(c.Titulos.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TbkTitulo& t = c.Titulos[i];
        const Esperado& e = esperados[i];
        // The text is kept at its nine-character width with the check digit as the last one:
        // 000000468 is number 46 with digit 8. It is not cut back to the form the remittance title
        // had.
        EXPECT_EQ(t.NossoNumero, e.nosso);
        EXPECT_EQ(t.SeuNumero, e.seuNumero);
        EXPECT_EQ(t.NumeroDocumento, e.seuNumero);
        EXPECT_EQ(t.TipoOcorrencia, e.tipo);
        EXPECT_EQ(t.DescricaoOcorrenciaOriginal, u8(e.descricao));
        EXPECT_EQ(t.ValorDocumento, e.valor);
        EXPECT_EQ(t.ValorLancamento, e.pago);
        EXPECT_EQ(t.DataCredito, e.credito);
        EXPECT_EQ(t.MotivoRejeicaoComando, e.motivo);
        EXPECT_EQ(t.Carteira, "1");
        EXPECT_EQ(t.DataVencimento, QDate(2027, 1, 10));
        EXPECT_EQ(t.DataOcorrencia, QDate(2027, 1, 15));
        // From here on the values are the same for all four titles, since par240 fixes them. They
        // show that the U amounts reach each title, rejected and unconfirmed ones included: 33
        // hundredths become raw 3300.
        EXPECT_EQ(t.ValorMoraJuros, Currency::fromRaw(3300));
        EXPECT_EQ(t.ValorDesconto, Currency::fromInt(10));
        EXPECT_EQ(t.ValorAbatimento, Currency::fromInt(1));
        EXPECT_EQ(t.ValorIOF, Currency::fromRaw(1200));
        EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromRaw(25000));
        EXPECT_EQ(t.Sacado.NumeroCPFCGC, "44555666000199");
        EXPECT_EQ(t.Sacado.Nome, "INDUSTRIA MODELO SA");
        // Beneficiary and account data are not in the segments: they come from the file header and
        // are copied to each title, with their zero padding.
        EXPECT_EQ(t.Cedente.CodigoCedente, "0000000000123457");
        EXPECT_EQ(t.Cedente.NumeroCPFCGC, "11222333000181");
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "756");
        EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "04321");
        EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "000000001448");
    }
}

// Header of a CNAB400 return. Both the opening text and the bank code can be swapped, which gives
// the cedilla variants and the refusal cases from one line.
QString header400(const char* inicio = "02RETORNO01COBRANÇA", const char* banco = "756")
{
    QString h = fLinhaRetorno({{1, inicio}, {32, "00012345"}, {40, "7"}, {47, "CLINICA EXEMPLO"},
                               {77, "756BANCOOBCED"}, {95, "141226"}, {101, "0000007"}});
    // Position 77 counted from 1 is index 76. Three characters replace three, so the date at 95
    // and the file number at 101 stay in place; a code of another length would shift them.
    h.replace(76, 3, QString::fromLatin1(banco));
    return h;
}

// The return detail of a remitted title at the return's positions.
QString detalhe400(const char* nosso, const char* carteira, const char* ocorrencia, const char* vencimento,
                   const char* credito)
{
    QString l = fLinhaRetorno({{1, "1"},
                               {2, "02"},
                               {4, "11222333000181"},
                               {18, "4321"},
                               {22, "5"},
                               {23, "00001448"},
                               {31, "1"},
                               {38, "0000000000000000000000123"},
                               {111, "150127"},
                               {153, "0000000123456"},
                               {228, "0000000000100"},
                               {241, "0000000001000"},
                               {254, "0000000123000"},
                               {267, "0000000000033"},
                               {280, "0000000000010"}});
    // Takes a position counted from 1 and overwrites as many characters as the text has, so the
    // line keeps its length. The text must therefore have the full width of the field, or part of
    // it stays blank.
    const auto poe = [&l](int inicio, const char* texto) {
        const QString t = QString::fromLatin1(texto);
        l.replace(inicio - 1, t.size(), t);
    };
    poe(63, nosso);
    poe(107, carteira);
    poe(109, ocorrencia);
    poe(147, vencimento);
    poe(176, credito);
    return l;
}

TEST_F(Banco756, Cnab400ReturnReadsBackTheRemittedTitles)
{
    // The header with or without the cedilla, as the collection tells a
    // CNAB400 return.
    for (const char* inicio : {"02RETORNO01COBRANÇA", "02RETORNO01COBRANCA"}) {
        SCOPED_TRACE(inicio);
        const QStringList linhas{header400(inicio),
                                 detalhe400("00000004680", "01", "06", "100127", "160127"),
                                 fLinhaRetorno({{1, "7"}}), // another record type: passed over
                                 detalhe400("00000004750", "03", "04", "151224", "000000"),
                                 detalhe400("00000004820", "02", "05", "311200", "311200"),
                                 test::fTrailerRetorno()};
        TbkCobranca c;
        ASSERT_TRUE(TbkBanco756::LerRetorno(c, linhas));
        EXPECT_EQ(c.LayoutArquivo, laCNAB400);
        EXPECT_EQ(c.NumeroArquivo, 7);
        EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
        struct Esperado {
            const char* nosso;
            const char* carteira;
            TTipoOcorrencia tipo;
            const char* descricao;
            QDate vencimento, credito;
        } esperados[] = {
            {"00000004680", "01", toRetornoLiquidado, "06-Liquidação Normal", QDate(2027, 1, 10), QDate(2027, 1, 16)},
            // "04" confirms as "02" does.
            {"00000004750", "03", toRetornoRegistroConfirmado, "", QDate(2024, 12, 15), QDate()},
            // A year "00" leaves the date empty.
            {"00000004820", "02", toRetornoLiquidadoSemRegistro, "", QDate(), QDate()},
        };
        // Six lines go in and three titles come out: header, trailer and the record of type 7 add
        // none.
        ASSERT_EQ(c.Titulos.Count(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const TbkTitulo& t = c.Titulos[i];
            const Esperado& e = esperados[i];
            EXPECT_EQ(t.NossoNumero, e.nosso);
            EXPECT_EQ(t.Carteira, e.carteira);
            EXPECT_EQ(t.TipoOcorrencia, e.tipo);
            EXPECT_EQ(t.DescricaoOcorrenciaOriginal, u8(e.descricao));
            EXPECT_EQ(t.DataVencimento, e.vencimento);
            EXPECT_EQ(t.DataCredito, e.credito);
            EXPECT_EQ(t.SeuNumero, "0000000000000000000000123");
            EXPECT_EQ(t.NumeroDocumento, "0000000000000000000000123");
            EXPECT_EQ(t.DataOcorrencia, QDate(2027, 1, 15));
            EXPECT_EQ(t.ValorDocumento, Currency::fromRaw(12345600));
            EXPECT_EQ(t.ValorAbatimento, Currency::fromInt(1));
            EXPECT_EQ(t.ValorDesconto, Currency::fromInt(10));
            EXPECT_EQ(t.ValorLancamento, Currency::fromInt(1230));
            EXPECT_EQ(t.ValorMoraJuros, Currency::fromRaw(3300));
            EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromRaw(1000));
            EXPECT_EQ(t.Cedente.CodigoCedente, "00012345");
            // Unlike the CNAB240 return, this header keeps code and digit in separate fields (32
            // to 39 and 40), so the digit arrives on its own and the code without it.
            EXPECT_EQ(t.Cedente.DigitoCodigoCedente, "7");
            EXPECT_EQ(t.Cedente.Nome, "CLINICA EXEMPLO");
            EXPECT_EQ(t.Cedente.NumeroCPFCGC, "11222333000181");
            EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "756");
            EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "4321");
            EXPECT_EQ(t.Cedente.ContaBancaria.DigitoAgencia, "5");
            EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "00001448");
            EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "1");
        }
    }
}

TEST_F(Banco756, ReturnRefusals)
{
    TbkCobranca c;
    // The lines are handed straight to LerRetorno and no such file is opened; the name matters
    // because the message for a file that is not a return quotes it.
    c.NomeArquivo = QStringLiteral("retorno.ret");
    const QString trailer = test::fTrailerRetorno();
    struct Caso {
        const char* nome;
        QStringList linhas;
        const char* mensagem;
    } casos[] = {
        {"no lines", {}, "O retorno está vazio. Não há dados para processar"},
        {"another length", {QString(399, QLatin1Char(' '))}, "Tamanho de registro inválido: 399"},
        {"not a return", {header400("01REMESSA01COBRANÇA"), trailer},
         "retorno.ret não é um arquivo de retorno de cobrança com layout CNAB400"},
        {"another bank", {header400("02RETORNO01COBRANÇA", "748"), trailer},
         "Este não é um retorno de cobrança do banco 756 - SICOOB"},
        {"another bank in CNAB240",
         {header240("748"), test::fLoteRetorno240("748", "14122026", "00000007"), test::fTrailerRetorno240("748", '5'),
          test::fTrailerRetorno240("748", '9')},
         "Este não é um retorno de cobrança do banco 756 - SICOOB"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // The same collection serves all the cases without being reset, so they check the message
        // alone and say nothing about what a refused read leaves in it.
        EXPECT_EQ(erroDe([&] { TbkBanco756::LerRetorno(c, k.linhas); }), u8(k.mensagem));
    }
}

// A return saved by the bank in its code page: "COBRANÇA" is one byte.
TEST_F(Banco756, ReturnFileInItsCodePageThroughTheCollection)
{
    QTemporaryDir pasta;
    TbkCobranca c;
    // The collection is told nothing but the file name, neither bank nor layout, so the read has
    // to find both from the contents.
    c.NomeArquivo = pasta.filePath(QStringLiteral("retorno.ret"));
    QFile f(c.NomeArquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray bytes = fBytesArquivo(
        {header400(), detalhe400("00000004680", "01", "06", "100127", "160127"), test::fTrailerRetorno()});
    // Checks the test's own input first: the text starts at index 11, after 02RETORNO01, and the
    // cedilla is one byte. In UTF-8 it would take two, the search would give -1, and the read
    // below would no longer be testing the code page.
    ASSERT_EQ(bytes.indexOf("COBRAN\xC7" "A"), 11);
    f.write(bytes);
    // QFile buffers its writes, so the file is closed before the collection opens it by name;
    // otherwise it could still look empty or cut short.
    f.close();
    ASSERT_TRUE(c.LerRetorno());
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.Titulos[0].TipoOcorrencia, toRetornoLiquidado);
    EXPECT_TRUE(c.Relatorio().join(QLatin1Char('\n')).contains(u8("SICOOB")));
}

} // namespace
