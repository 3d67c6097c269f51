// Bank 389: worked digits, free field and slip texts, the remittance against
// the fixture and its refusals, the return reader. Banks 038, 244 and 347,
// which exchange no files: their slip fields and their refusals.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob038.h"
#include "bankcollection/bancos/bkCob244.h"
#include "bankcollection/bancos/bkCob347.h"
#include "bankcollection/bancos/bkCob389.h"
#include "bankcollection/bancos/bkRegistraBancos.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

// The bank classes are found through a registry, so the suite fills it before its first test. The
// unnamed namespace keeps this fixture and its helpers local, which lets other test files reuse
// names such as cobranca and header.
class Banco389 : public ::testing::Test {
protected:
    // GoogleTest calls this once for the suite, not once per test. Without it, the lookups by bank
    // code further down would have nothing to find.
    static void SetUpTestSuite() { registraBancos(); }
};

// The worked strings in this suite are built from these values, so changing one here moves the
// expected free fields and slip texts. Tests override only what their case is about.
void tituloDoBanco(TbkTitulo& t, const char* banco)
{
    test::pTituloBancoTeste(t, {.banco = banco, .agencia = "0057", .conta = "1448", .digitoConta = "1",
                                .cedente = "12345678", .digitoCedente = "9", .carteira = "1",
                                .nossoNumero = "1234567890", .valor = Currency::fromInt(10)});
}

// The fixed number and date give the collection the same header data on each run.
void cobranca(TbkCobranca& c)
{
    c.LayoutArquivo = laCNAB400;
    c.NumeroArquivo = 12;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30));
}

// The free field is agency, nosso número in ten digits, its digit, beneficiary code in nine digits
// and a closing 2. For nosso número 1 that is 0057 + 0000000001 + 0 + 012345678 + 2, which makes
// 25 digits.
TEST_F(Banco389, WorkedDigitsFreeFieldAndSlipTexts)
{
    // The digits agree with modulo 11 over agency and ten-digit nosso número, weights 2 to 9 from
    // the right. For 0057 and 1 the sum is 2 + 28 + 25 = 55, remainder 0, digit 0. For 2 it is 57,
    // remainder 2, and 11 - 2 gives 9.
    struct Caso {
        const char* nosso;
        const char* digito;
        const char* campoLivre;
        const char* nossoNumero;
    } casos[] = {
        {"1234567890", "2", "0057123456789020123456782", "12345678902"},
        {"1", "0", "0057000000000100123456782", "00000000010"},
        {"2", "9", "0057000000000290123456782", "00000000029"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nosso);
        TbkTitulo t;
        tituloDoBanco(t, "389");
        t.NossoNumero = QString::fromLatin1(k.nosso);
        EXPECT_EQ(TbkBanco389::CalcularDigitoNossoNumero(t), k.digito);
        EXPECT_EQ(TbkBanco389::GetCampoLivreCodigoBarra(t), k.campoLivre);
        // The kind goes in as "DM" and must come out empty, which shows that FormatarBoleto clears
        // it and does not merely leave it alone.
        QString agencia, nosso, carteira, especie = QStringLiteral("DM");
        TbkBanco389::FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, "0057 / 012345678");
        EXPECT_EQ(nosso, k.nossoNumero);
        // The wallet is padded with blanks to three characters, so the trailing spaces belong to
        // the expected value.
        EXPECT_EQ(carteira, "1  ");
        EXPECT_EQ(especie, "");
    }
    EXPECT_EQ(TbkBanco389::GetNomeBanco(), "Banco Mercantil Brasil");
}

TEST_F(Banco389, RemittanceMatchesTheFixture)
{
    // One title variable is changed and added three times, which relies on Add keeping its own
    // copy. Otherwise the three records would all show the last occurrence.
    TbkCobranca c;
    cobranca(c);
    TbkTitulo t;
    tituloDoBanco(t, "389");
    c.Titulos.Add(t);
    t.NossoNumero = QStringLiteral("1");
    t.TipoOcorrencia = toRemessaBaixar; // written "02", not "01": a write-off must not register the title
    c.Titulos.Add(t);
    t.NossoNumero = QStringLiteral("2");
    t.TipoOcorrencia = toRemessaAlterarVencimento;
    c.Titulos.Add(t);
    const QStringList linhas = test::fLinhasRemessa(c);
    // Header, three titles and trailer make five lines. This is an EXPECT, so a wrong count still
    // lets the fixture comparison run and show which line differs.
    EXPECT_EQ(linhas.size(), 5);
    test::pConfereFixture(QStringLiteral("cnab400_389.txt"), {{QStringLiteral("389"), linhas}});
}

TEST_F(Banco389, RemittanceRefusals)
{
    QTemporaryDir pasta;
    TbkCobranca c;
    cobranca(c);
    c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
    TbkTitulo t;
    tituloDoBanco(t, "389");
    // The first title is left valid and the second carries the fault. The message must therefore
    // name nosso número 2, which proves that the check goes beyond the first title.
    c.Titulos.Add(t);
    t.TipoOcorrencia = toRemessaDebitarEmConta;
    t.NossoNumero = QStringLiteral("2");
    c.Titulos.Add(t);
    EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }),
              u8("Ocorrência inválida em remessa - Nosso número: 2 / Seu número: 123"));
    // The occurrence is put right before the bank is changed, so the foreign bank code is the one
    // fault left to report.
    c.Titulos[1].TipoOcorrencia = toRemessaRegistrar;
    c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("341"));
    EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }), u8("Titulo não pertence ao banco 389 - Banco Mercantil Brasil"));
    // The folder is new and both refused calls used this path, so a file here could only have come
    // from a remittance that failed halfway.
    EXPECT_FALSE(QFile::exists(c.NomeArquivo));
    // An empty collection has no title to take a bank code from, so this call goes directly to the
    // class of bank 389.
    TbkCobranca vazia;
    QStringList linhas;
    EXPECT_EQ(erroDe([&] { TbkBanco389::GerarRemessa(vazia, linhas); }), u8("Não há títulos para gerar remessa"));
}

// Positions given to fLinhaRetorno count from 1, while QString::replace counts from 0, so offset
// 76 is position 77. The bank code must have three characters, or everything after it shifts. The
// file number "12   " has trailing blanks and must still read as 12.
QString header389(const char* banco = "389")
{
    QString h = fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {95, "141226"}, {390, "12   "}});
    h.replace(76, 3, QString::fromLatin1(banco));
    return h;
}

// Amounts are cents in 13 digits, while Currency's raw unit is a ten-thousandth. The 0000000000250
// at position 176 is therefore 2.50, or fromRaw(25000) in the checks.
QString detalhe389(const char* ocorrencia, const char* data, const char* credito)
{
    QString l = fLinhaRetorno({{1, "102"},
                               {4, "11222333000181"},
                               {18, "0057"},
                               {22, "0001448"},
                               {29, "123456789"},
                               {38, "123"},
                               {63, "1448"},
                               {67, "1234567890"},
                               {77, "2"},
                               {153, "0000000001000"},
                               {176, "0000000000250"},
                               {215, "0000000000007"},
                               {228, "0000000000050"},
                               {241, "0000000000100"},
                               {267, "0000000000033"},
                               {280, "0000000000010"}});
    // Zero-based offsets again: 108 is position 109, 110 is position 111, and 295 is position 296,
    // the one quoted by the malformed date's message. Each argument must fill its width exactly,
    // two characters for the occurrence and six for a date.
    l.replace(108, 2, QString::fromLatin1(ocorrencia));
    l.replace(110, 6, QString::fromLatin1(data));
    l.replace(295, 6, QString::fromLatin1(credito));
    return l;
}

TEST_F(Banco389, ReturnRecordsBecomeTitles)
{
    // A zero date is no date: the titles after it are read too.
    const QStringList linhas{header389(), detalhe389("06", "150127", "160127"), detalhe389("02", "000000", "000000"),
                             detalhe389("09", "150127", "160127"), test::fTrailerRetorno()};
    // No layout is set beforehand, so the CNAB400 expected below has to come from the reader.
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco389::LerRetorno(c, linhas));
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 12);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
    // An ASSERT, because the loop and the date checks index three titles and must not run past a
    // shorter list.
    ASSERT_EQ(c.Titulos.Count(), 3);
    // These follow the order of the detail records above. Three different codes go in, yet
    // TipoOcorrencia has the same value for all of them, so OcorrenciaOriginal is what tells them
    // apart.
    const char* ocorrencias[] = {"06", "02", "09"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TbkTitulo& t = c.Titulos[i];
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "389");
        EXPECT_EQ(t.Cedente.Nome, "CLINICA EXEMPLO");
        EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
        EXPECT_EQ(t.Cedente.NumeroCPFCGC, "11222333000181");
        EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "0057");
        EXPECT_EQ(t.Cedente.CodigoCedente, "123456789");
        EXPECT_EQ(t.SeuNumero.trimmed(), "123");
        EXPECT_EQ(t.NossoNumero, "1234567890");
        // The bank's answer is kept; the title is no longer a remittance.
        EXPECT_EQ(t.OcorrenciaOriginal, ocorrencias[i]);
        EXPECT_EQ(t.TipoOcorrencia, toRetornoOutrasOcorrencias);
        EXPECT_EQ(t.ValorDocumento, Currency::fromInt(10));
        EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromRaw(25000));
        EXPECT_EQ(t.ValorIOF, Currency::fromRaw(700));
        EXPECT_EQ(t.ValorAbatimento, Currency::fromRaw(5000));
        EXPECT_EQ(t.ValorDesconto, Currency::fromInt(1));
        EXPECT_EQ(t.ValorMoraJuros, Currency::fromRaw(3300));
        EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromRaw(1000));
    }
    // Dates are ddmmyy with a two-digit year, so 150127 becomes 15 January 2027. The credit date
    // is one day later, so swapping the two fields would be noticed.
    EXPECT_EQ(c.Titulos[0].DataOcorrencia, QDate(2027, 1, 15));
    EXPECT_EQ(c.Titulos[0].DataCredito, QDate(2027, 1, 16));
    EXPECT_FALSE(c.Titulos[1].DataOcorrencia.isValid());
    EXPECT_FALSE(c.Titulos[1].DataCredito.isValid());

    const QString trailer = test::fTrailerRetorno();
    struct Caso {
        const char* nome;
        QStringList linhas;
        const char* mensagem;
    } casos[] = {
        {"empty", {}, "O retorno está vazio. Não há dados para processar"},
        {"CNAB240 is not read", {QString(240, QLatin1Char('0'))},
         "A leitura de arquivo retorno no layout CNAB240 não está disponível para o banco 389 - Banco Mercantil Brasil"},
        {"not a return", {fLinhaRetorno({{1, "01REMESSA01COBRANCA"}}), trailer},
         "retorno.ret não é um arquivo de retorno de cobrança"},
        {"another bank", {header389("341"), trailer},
         "Este não é um retorno de cobrança do banco 389 - Banco Mercantil Brasil"},
        {"a malformed credit date", {header389(), detalhe389("06", "150127", "1601AA"), trailer},
         "Linha 2 do arquivo retorno, posições 296 a 301: \"1601AA\" não é uma data no formato ddmmaa."
         " A leitura parou nesse ponto; confira se o arquivo é o retorno deste banco, sem alterações, "
         "e leia-o de novo."},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // A fresh collection per case makes the zero count below meaningful. In the malformed date
        // case it also shows that the half-read title is not left behind.
        TbkCobranca r;
        // The lines are handed over directly, so this name serves only to appear in the message
        // that quotes it.
        r.NomeArquivo = QStringLiteral("retorno.ret");
        EXPECT_EQ(erroDe([&] { TbkBanco389::LerRetorno(r, k.linhas); }), u8(k.mensagem));
        EXPECT_EQ(r.Titulos.Count(), 0);
    }
}

// Banks 038, 244 and 347 print slips and exchange no files.
TEST_F(Banco389, SlipOnlyBanks)
{
    // Each case starts from tituloDoBanco and changes it through muda. For 038 with nosso número 9
    // the field is 1 + 057 + 001448 + 1 + 00000000009 + digit 4 + 00, 25 digits in all.
    struct Caso {
        const char* banco;
        const char* nome;
        std::function<void(TbkTitulo&)> muda;
        const char* digito;
        const char* campoLivre;
        const char* agencia;
        const char* nossoNumero;
        const char* carteira;
        const char* especie;
    } casos[] = {
        {"038", "nosso número 12345678901",
         [](TbkTitulo& t) { t.NossoNumero = QStringLiteral("12345678901"); t.Carteira = QStringLiteral("18"); }, "0",
         "1057001448112345678901000", "057/001448-1", "12345678901-0", "18 ", ""},
        // A longer nosso número keeps its last digits everywhere.
        {"038", "a longer nosso número", [](TbkTitulo& t) { t.NossoNumero = QStringLiteral("9912345678901"); }, "0",
         "1057001448112345678901000", "057/001448-1", "12345678901-0", "1  ", ""},
        {"038", "nosso número 9", [](TbkTitulo& t) { t.NossoNumero = QStringLiteral("9"); }, "4",
         "1057001448100000000009400", "057/001448-1", "00000000009-4", "1  ", ""},
        {"244", "wallet 01",
         [](TbkTitulo& t) {
             // Bank 244 builds 057 + beneficiary 1234567 with its digit + wallet 01 + 000123456 +
             // digit 0 + 000.
             t.NossoNumero = QStringLiteral("123456");
             t.Carteira = QStringLiteral("01");
             t.Cedente.CodigoCedente = QStringLiteral("123456");
             t.Cedente.DigitoCodigoCedente = QStringLiteral("7");
             t.EspecieDocumento = edDuplicataServico;
         },
         "0", "0571234567010001234560000", "0057.00000123456.7", "0000123456.0", "01", "01"},
        // Wallet 80 carries the beneficiary's number in place of the nosso número.
        {"244", "wallet 80",
         [](TbkTitulo& t) {
             // Here the 13 digits of SeuNumero fill everything after the wallet: 057 + 1234567 +
             // 80 + 1234567890123. The nosso número still gives the digit 7 and the slip text
             // 0000000002.7.
             t.NossoNumero = QStringLiteral("2");
             t.Carteira = QStringLiteral("80");
             t.SeuNumero = QStringLiteral("1234567890123");
             t.Cedente.CodigoCedente = QStringLiteral("123456");
             t.Cedente.DigitoCodigoCedente = QStringLiteral("7");
             t.EspecieDocumento = edRecibo;
         },
         "7", "0571234567801234567890123", "0057.00000123456.7", "0000000002.7", "80", "05"},
        {"244", "a cheque has no kind",
         [](TbkTitulo& t) {
             t.NossoNumero = QStringLiteral("1");
             t.Carteira = QStringLiteral("01");
             t.Cedente.CodigoCedente = QStringLiteral("123456");
             t.Cedente.DigitoCodigoCedente = QStringLiteral("7");
             // A kind without a code for this bank comes out empty, not as an error.
             t.EspecieDocumento = edCheque;
         },
         "9", "0571234567010000000019000", "0057.00000123456.7", "0000000001.9", "01", ""},
        {"347", "wallet 9",
         [](TbkTitulo& t) {
             // Bank 347 builds 057 + 00123456 + 000123456 + 00000. The check digit 5 and the
             // wallet appear on the slip but not in this field. The same service invoice is 08
             // here and 01 for bank 244.
             t.NossoNumero = QStringLiteral("123456");
             t.Carteira = QStringLiteral("9");
             t.Cedente.CodigoCedente = QStringLiteral("123456");
             t.Cedente.DigitoCodigoCedente = QStringLiteral("7");
             t.EspecieDocumento = edDuplicataServico;
         },
         "5", "0570012345600012345600000", "0057.00000123456.7", "0000123456.5", "9 ", "08"},
        {"347", "nosso número 2",
         [](TbkTitulo& t) {
             t.NossoNumero = QStringLiteral("2");
             t.Carteira = QStringLiteral("9");
             t.Cedente.CodigoCedente = QStringLiteral("123456");
             t.Cedente.DigitoCodigoCedente = QStringLiteral("7");
             t.EspecieDocumento = edNotaPromissoria;
         },
         "1", "0570012345600000000200000", "0057.00000123456.7", "0000000002.1", "9 ", ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.banco) + ": " + k.nome);
        TbkTitulo t;
        tituloDoBanco(t, k.banco);
        k.muda(t);
        // The class is looked up by bank code and operation name, so these checks cover the
        // registration as well as the calculation.
        const TbkClasseBanco& classe = fBancoComOperacao(QString::fromLatin1(k.banco), QStringLiteral("GetNomeBanco"));
        EXPECT_EQ(classe.CalcularDigitoNossoNumero(t), k.digito);
        EXPECT_EQ(classe.GetCampoLivreCodigoBarra(t), k.campoLivre);
        // A bank slip's barcode has 44 digits and the free field takes the last 25, so 19 are
        // skipped. This shows that the title's own barcode uses the bank's field unchanged.
        EXPECT_EQ(t.CodigoBarra().Codigo.mid(19), k.campoLivre);
        QString agencia, nosso, carteira, especie;
        classe.FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, k.agencia);
        EXPECT_EQ(nosso, k.nossoNumero);
        EXPECT_EQ(carteira, k.carteira);
        EXPECT_EQ(especie, k.especie);
    }

    struct Recusa {
        const char* banco;
        const char* nome;
    } recusas[] = {{"038", "BANESTADO"}, {"244", "Banco Cidade"}, {"347", "SUDAMERIS"}};
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.banco);
        QTemporaryDir pasta;
        TbkCobranca c;
        cobranca(c);
        // The path is set so that a file written despite the refusal would be found below.
        c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
        TbkTitulo t;
        tituloDoBanco(t, r.banco);
        c.Titulos.Add(t);
        EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }),
                  u8("Geração de arquivo remessa não está disponível para o banco %1 - %2")
                      .arg(QLatin1String(r.banco), u8(r.nome)));
        EXPECT_FALSE(QFile::exists(c.NomeArquivo));
        // 347's return refusal names a return too.
        const auto& classe = fBancoComOperacao(QString::fromLatin1(r.banco), QStringLiteral("LerRetorno"));
        // The return passed in is well formed and carries the bank's own code, so the refusal
        // cannot be blamed on its contents.
        EXPECT_EQ(erroDe([&] { classe.LerRetorno(c, {header389(r.banco), test::fTrailerRetorno()}); }),
                  u8("Processamento de arquivo retorno não está disponível para o banco %1 - %2")
                      .arg(QLatin1String(r.banco), u8(r.nome)));
    }
}

} // namespace
