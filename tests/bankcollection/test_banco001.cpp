// Bank 001: the nosso-número digit, the free field and slip texts of both
// agreement schemes, the CNAB400 and CNAB240 remittances against their
// fixtures, the refusals, and the return readers on crafted records.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob001.h"
#include "bankcollection/bancos/bkRegistraBancos.h"
#include "bankcollection/cobranca/bkArquivo.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

class Banco001 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraBancos(); }
};

void titulo001(TbkTitulo& t, const char* convenio, const char* carteira)
{
    test::pTituloBancoTeste(t, {.banco = "001", .agencia = "1234", .digitoAgencia = "5", .conta = "1448",
                                .digitoConta = "1", .cedente = "12345", .digitoCedente = "6",
                                .cnpjCedente = test::kCnpjCedenteTeste, .convenio = convenio, .carteira = carteira,
                                .nossoNumero = "12", .clienteEmite = true, .valor = Currency::fromRaw(12345600)});
    t.CarteiraVariacao = QStringLiteral("19");
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.ValorDesconto = Currency::fromInt(10);
}

void cobranca(TbkCobranca& c)
{
    c.LayoutArquivo = laCNAB400;
    c.NumeroArquivo = 7;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30));
}

TEST_F(Banco001, WorkedValuesOfTheDigitAndTheFreeField)
{
    TbkTitulo t;
    titulo001(t, "1234567", "18");
    EXPECT_EQ(TbkBanco001::GetCampoLivreCodigoBarra(t), "0000001234567000000001218");
    // Only the agreement and the first four digits of the sequence enter.
    EXPECT_EQ(TbkBanco001::CalcularDigitoNossoNumero(t), TbkBanco001::Calcula_NossoNum("12345670000"));

    titulo001(t, "123456", "17");
    EXPECT_EQ(TbkBanco001::GetCampoLivreCodigoBarra(t), "1234560001212340000144817");
    EXPECT_EQ(TbkBanco001::CalcularDigitoNossoNumero(t), "2"); // 123 mod 11
    EXPECT_EQ(t.DigitoNossoNumero(), "2");                    // through the registry
    EXPECT_EQ(t.CodigoBarra().Codigo.mid(19), "1234560001212340000144817");

    struct Caso {
        const char* numero;
        const char* digito;
    } casos[] = {{"30000000000", "X"}, {"3", "X"}, {"00000000001", "9"}, {"", "0"}, {"123456000120", "2"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(TbkBanco001::Calcula_NossoNum(QString::fromLatin1(c.numero)), c.digito);
    }
    EXPECT_EQ(erroDe([] { TbkBanco001::Calcula_NossoNum(QStringLiteral("12A")); }), "'A' is not a valid integer value");
}

// An agreement of up to six digits numbers its titles with five: 99999 is
// the last, and 100000 is refused by the slip and the remittance instead of
// going out as 00000 (the first title's number again); a seven-digit
// agreement's ten digits hold it.
TEST_F(Banco001, NumbersPastTheAgreementsRangeAreRefused)
{
    TbkTitulo t;
    titulo001(t, "123456", "17");
    t.NossoNumero = QStringLiteral("99999");
    EXPECT_EQ(TbkBanco001::GetCampoLivreCodigoBarra(t).mid(6, 5), "99999");
    t.NossoNumero = QStringLiteral("100000");
    const QString recusa = erroDe([&] { TbkBanco001::GetCampoLivreCodigoBarra(t); });
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("Os nossos números que o banco 001 - Banco do Brasil dá a esta conta"
                                                 " acabaram: o número 100000 do título")))
        << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(QStringLiteral("convênio de 7 dígitos"))) << recusa.toStdString();
    EXPECT_EQ(erroDe([&] { TbkBanco001::CalcularDigitoNossoNumero(t); }), recusa);
    TbkCobranca c;
    c.LayoutArquivo = laCNAB400;
    c.NumeroArquivo = 7;
    c.Titulos.Add(t);
    QStringList linhas;
    EXPECT_EQ(erroDe([&] { TbkBanco001::GerarRemessa(c, linhas); }), recusa);
    c.LayoutArquivo = laCNAB240;
    EXPECT_EQ(erroDe([&] { TbkBanco001::GerarRemessa(c, linhas); }), recusa);

    titulo001(t, "1234567", "18");
    t.NossoNumero = QStringLiteral("100000");
    EXPECT_EQ(TbkBanco001::GetCampoLivreCodigoBarra(t).mid(13, 10), "0000100000");
}

TEST_F(Banco001, SlipTextsOfBothSchemes)
{
    TbkTitulo t;
    QString agencia, nosso, carteira, especie;
    titulo001(t, "123456", "17");
    TbkBanco001::FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, "1234-5/01448-1");
    EXPECT_EQ(nosso, "12345600012-2");
    EXPECT_EQ(carteira, "17");
    EXPECT_EQ(especie, "DS");

    titulo001(t, "1234567", "18");
    TbkBanco001::FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(nosso, "12345670000000012");
    EXPECT_EQ(carteira, "18");
}

TEST_F(Banco001, RemittanceMatchesTheFixture)
{
    TbkCobranca seis;
    cobranca(seis);
    TbkTitulo t;
    titulo001(t, "123456", "17");
    seis.Titulos.Add(t);
    titulo001(t, "123456", "11");
    t.NossoNumero = QStringLiteral("13");
    t.Comando = QStringLiteral("2"); // overrides TipoOcorrencia
    t.DiasParaProtesto = 5;
    t.EspecieDocumento = edCheque;
    t.AceiteDocumento = adSim;
    t.ValorDesconto = Currency();
    seis.Titulos.Add(t);
    titulo001(t, "123456", "17");
    t.EmissaoBoleto = ebBancoReemite;
    t.TipoOcorrencia = toRemessaConcederDesconto;
    t.EspecieDocumento = edFatura;
    seis.Titulos.Add(t);

    TbkCobranca sete;
    cobranca(sete);
    titulo001(t, "1234567", "18");
    sete.Titulos.Add(t);
    t.EmissaoBoleto = ebBancoEmite;
    sete.Titulos.Add(t);
    t.EmissaoBoleto = ebBancoNaoReemite;
    sete.Titulos.Add(t);

    test::pConfereFixture(QStringLiteral("cnab400_001.txt"), {{QStringLiteral("convenio6"), test::fLinhasRemessa(seis)},
                                                             {QStringLiteral("convenio7"), test::fLinhasRemessa(sete)}});
}

TEST_F(Banco001, RemittanceRefusalsSaveNoFile)
{
    QTemporaryDir pasta;
    TbkCobranca c;
    cobranca(c);
    c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
    TbkTitulo t;
    titulo001(t, "123456", "17");
    c.Titulos.Add(t);

    struct Caso {
        const char* nome;
        std::function<void(TbkTitulo&)> muda;
        const char* mensagem;
    } casos[] = {
        {"a title of another bank", [](TbkTitulo& o) { o.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("237")); },
         "Titulo não pertence ao banco 001 - Banco do Brasil"},
        {"an occurrence without a command code", [](TbkTitulo& o) { o.TipoOcorrencia = toRemessaCancelarDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 12 / Seu número: 123"},
        {"a return occurrence", [](TbkTitulo& o) { o.TipoOcorrencia = toRetornoLiquidado; },
         "Ocorrência inválida em remessa - Nosso número: 12 / Seu número: 123"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkTitulo outro;
        titulo001(outro, "123456", "17");
        k.muda(outro);
        while (c.Titulos.Count() > 1)
            c.Titulos.Remove(c.Titulos.GetItem(1));
        c.Titulos.Add(outro);
        EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }), u8(k.mensagem));
        EXPECT_FALSE(QFile::exists(c.NomeArquivo));
    }

    c.Titulos.Remove(c.Titulos.GetItem(1));
    c.LayoutArquivo = laOutro;
    EXPECT_FALSE(c.GerarRemessa());
    EXPECT_FALSE(QFile::exists(c.NomeArquivo));

    // A reissue by the bank fills the nosso-número field: the file is saved.
    c.LayoutArquivo = laCNAB400;
    c.Titulos[0].EmissaoBoleto = ebBancoNaoReemite;
    EXPECT_TRUE(c.GerarRemessa());
    QFile f(c.NomeArquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.size(), 3 * 402);
}

QString header001(const char* convenio = "123456", const char* banco = "001")
{
    QString h = fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {80, "BANCO DO BRASIL"},
                               {95, "141226"}, {101, "0000042"}});
    h.replace(40, 6, QString::fromLatin1(convenio));
    h.replace(76, 3, QString::fromLatin1(banco));
    return h;
}

QString detalhe1(const char* ocorrencia, const char* dataOcorrencia, const char* vencimento = "100127")
{
    QString l = fLinhaRetorno({{1, "1"},
                               {18, "12345"},
                               {23, "000123456"},
                               {69, "00012"},
                               {81, "05"},
                               {107, "17"},
                               {117, "123       "},
                               {153, "0000000123456"},
                               {176, "160127"},
                               {182, "0000250"},
                               {189, "0000000000075"},
                               {215, "0000000000000"},
                               {228, "0000000000100"},
                               {241, "0000000000200"},
                               {267, "0000000000033"},
                               {280, "0000000000010"},
                               {306, "0000000122989"},
                               {347, "INDUSTRIA MODELO S.A."}});
    l.replace(108, 2, QString::fromLatin1(ocorrencia));
    l.replace(110, 6, QString::fromLatin1(dataOcorrencia));
    l.replace(146, 6, QString::fromLatin1(vencimento));
    return l;
}

TEST_F(Banco001, ReturnRecordsBecomeTitles)
{
    struct Caso {
        const char* nome;
        const char* ocorrencia;
        const char* data;
        const char* vencimento;
        TTipoOcorrencia tipo;
        QDate dataOcorrencia;
        QDate dataVencimento;
    } casos[] = {
        {"02 confirmed", "02", "150127", "100127", toRetornoRegistroConfirmado, QDate(2027, 1, 15), QDate(2027, 1, 10)},
        {"03 refused", "03", "150127", "100127", toRetornoRegistroRecusado, QDate(2027, 1, 15), QDate(2027, 1, 10)},
        {"05 settled", "05", "150127", "100127", toRetornoLiquidado, QDate(2027, 1, 15), QDate(2027, 1, 10)},
        {"46 settled", "46", "150127", "100127", toRetornoLiquidado, QDate(2027, 1, 15), QDate(2027, 1, 10)},
        {"20 written off", "20", "150127", "100127", toRetornoBaixado, QDate(2027, 1, 15), QDate(2027, 1, 10)},
        {"99 other", "99", "150127", "100127", toRetornoOutrasOcorrencias, QDate(2027, 1, 15), QDate(2027, 1, 10)},
        {"zero dates stay empty", "06", "000000", "000000", toRetornoLiquidado, QDate(), QDate()},
        {"year 69 is 2069, 70 is 1970", "06", "010169", "010170", toRetornoLiquidado, QDate(2069, 1, 1),
         QDate(1970, 1, 1)},
    };
    QStringList linhas{header001()};
    for (const Caso& k : casos)
        linhas << detalhe1(k.ocorrencia, k.data, k.vencimento);
    linhas << QStringLiteral("7") + QString(399, QLatin1Char(' ')) // the other variant's detail is skipped
           << test::fTrailerRetorno();

    TbkCobranca c;
    ASSERT_TRUE(TbkBanco001::LerRetorno(c, linhas));
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 42);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
    ASSERT_EQ(c.Titulos.Count(), int(std::size(casos)));
    for (int i = 0; i < c.Titulos.Count(); ++i) {
        SCOPED_TRACE(casos[i].nome);
        const TbkTitulo& t = c.Titulos[i];
        EXPECT_EQ(t.TipoOcorrencia, casos[i].tipo);
        EXPECT_EQ(t.Comando, casos[i].ocorrencia);
        EXPECT_EQ(t.DataOcorrencia, casos[i].dataOcorrencia);
        EXPECT_EQ(t.DataVencimento, casos[i].dataVencimento);
        EXPECT_EQ(t.OcorrenciaOriginal, "05");
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "001");
        EXPECT_EQ(t.Cedente.Nome, "CLINICA EXEMPLO");
        EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "1234");
        EXPECT_EQ(t.Cedente.ContaBancaria.DigitoAgencia, "5");
        EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "00012345");
        EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "6");
        EXPECT_EQ(t.NossoNumero, "00012");
        EXPECT_EQ(t.Carteira, "17");
        EXPECT_EQ(t.SeuNumero, "123       ");
        EXPECT_EQ(t.NumeroDocumento, t.SeuNumero);
        EXPECT_EQ(t.ValorDocumento, Currency::fromRaw(12345600));
        EXPECT_EQ(t.DataCredito, QDate(2027, 1, 16));
        EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromRaw(25000));
        EXPECT_EQ(t.ValorOutrasDespesas, Currency::fromRaw(7500));
        EXPECT_EQ(t.ValorAbatimento, Currency::fromInt(1));
        EXPECT_EQ(t.ValorDesconto, Currency::fromInt(2));
        EXPECT_EQ(t.ValorMoraJuros, Currency::fromRaw(3300));
        EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromRaw(1000));
        EXPECT_EQ(t.ValorLancamento, Currency::fromRaw(12298900));
        EXPECT_EQ(t.Sacado.Nome, QStringLiteral("INDUSTRIA MODELO S.A.").leftJustified(30));
    }
}

TEST_F(Banco001, SevenDigitReturnReadsDetailsOfType7)
{
    QString detalhe = fLinhaRetorno({{1, "7"}, {71, "0000000012"}, {87, "02"}, {109, "02"}, {111, "150127"}});
    QStringList linhas{header001("000000"), detalhe, fLinhaRetorno({{1, "1"}, {109, "02"}}), test::fTrailerRetorno()};
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco001::LerRetorno(c, linhas));
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.Titulos[0].NossoNumero, "0000000012");
    EXPECT_EQ(c.Titulos[0].OcorrenciaOriginal, "02");
    EXPECT_EQ(c.Titulos[0].TipoOcorrencia, toRetornoRegistroConfirmado);
}

TEST_F(Banco001, ReturnRefusals)
{
    TbkCobranca c;
    c.NomeArquivo = QStringLiteral("retorno.ret");
    const QString trailer = test::fTrailerRetorno();
    struct Caso {
        const char* nome;
        QStringList linhas;
        const char* mensagem;
        TLayoutArquivo layout;
    } casos[] = {
        {"empty", {}, "O retorno está vazio. Não há dados para processar", laCNAB400},
        {"a CNAB240 remittance", {QString(240, QLatin1Char('0'))},
         "retorno.ret não é um arquivo de retorno de cobrança com layout CNAB240", laCNAB240},
        {"another length", {QString(399, QLatin1Char(' '))}, "Tamanho de registro inválido: 399", laOutro},
        {"not a return", {fLinhaRetorno({{1, "01REMESSA01COBRANCA"}}), trailer},
         "retorno.ret não é um arquivo de retorno de cobrança com layout CNAB400", laCNAB400},
        {"a header of another bank", {header001("123456", "237"), trailer},
         "Este não é um retorno de cobrança do banco 001 - Banco do Brasil", laCNAB400},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        c.LayoutArquivo = laCNAB400;
        EXPECT_EQ(erroDe([&] { TbkBanco001::LerRetorno(c, k.linhas); }), u8(k.mensagem));
        EXPECT_EQ(c.LayoutArquivo, k.layout);
    }

    // A malformed amount stops the reading; the titles read before stay.
    QString ruim = detalhe1("06", "150127");
    ruim.replace(152, 13, QStringLiteral("00000000012A6"));
    const QStringList linhas{header001(), detalhe1("06", "150127"), ruim, trailer};
    EXPECT_EQ(erroDe([&] { TbkBanco001::LerRetorno(c, linhas); }),
              u8("Linha 3 do arquivo retorno, posições 153 a 165: \"00000000012A6\" não é um valor (só dígitos, com os "
                 "centavos nos dois últimos). A leitura parou nesse ponto; confira se o arquivo é o retorno deste "
                 "banco, sem alterações, e leia-o de novo."));
    EXPECT_EQ(c.Titulos.Count(), 1);
}

TEST_F(Banco001, ReturnFileThroughTheCollection)
{
    QTemporaryDir pasta;
    TbkCobranca c;
    c.NomeArquivo = pasta.filePath(QStringLiteral("retorno.ret"));
    QFile f(c.NomeArquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fBytesArquivo({header001(), detalhe1("06", "150127"), test::fTrailerRetorno()}));
    f.close();
    ASSERT_TRUE(c.LerRetorno());
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.Titulos[0].TipoOcorrencia, toRetornoLiquidado);
    EXPECT_TRUE(c.Relatorio().join(QLatin1Char('\n')).contains(u8("Banco do Brasil")));
}

// Three titles of a CNAB240 remittance of a seven-digit agreement: a
// registration of wallet 17 with interest, a discount without a date, IOF,
// rebate and protest in 5 days; a write-off of a title the bank numbers,
// without interest, discount or protest, for a payer of another kind; a
// discount by a reissue of the bank in wallet 18 with its date.
void titulos240(TbkCobranca& c)
{
    cobranca(c);
    c.LayoutArquivo = laCNAB240;
    TbkTitulo t;
    titulo001(t, "1234567", "17");
    t.ValorIOF = Currency::fromRaw(1200);
    t.ValorAbatimento = Currency::fromInt(1);
    t.DataProtesto = QDate(2027, 1, 15);
    t.EspecieDocumento = edDuplicataServico;
    t.AceiteDocumento = adSim;
    c.Titulos.Add(t);

    titulo001(t, "1234567", "17");
    t.EmissaoBoleto = ebBancoEmite;
    t.NossoNumero = QStringLiteral("13");
    t.TipoOcorrencia = toRemessaBaixar;
    t.ValorMoraJuros = Currency();
    t.ValorDesconto = Currency();
    t.Sacado.TipoInscricao = tiOutro;
    c.Titulos.Add(t);

    titulo001(t, "1234567", "18");
    t.EmissaoBoleto = ebBancoReemite;
    t.NossoNumero = QStringLiteral("14");
    t.TipoOcorrencia = toRemessaConcederDesconto;
    t.DataDesconto = QDate(2027, 1, 5);
    t.EspecieDocumento = edFatura;
    c.Titulos.Add(t);
}

TEST_F(Banco001, Cnab240RemittanceMatchesTheFixture)
{
    TbkCobranca sete;
    titulos240(sete);
    std::map<QString, QStringList> remessas{{QStringLiteral("convenio7"), test::fLinhasRemessa(sete)}};
    for (const char* convenio : {"123456", "1234"}) {
        TbkCobranca c;
        cobranca(c);
        c.LayoutArquivo = laCNAB240;
        TbkTitulo t;
        titulo001(t, convenio, "17");
        c.Titulos.Add(t);
        remessas[QStringLiteral("convenio%1").arg(strlen(convenio))] = test::fLinhasRemessa(c);
    }
    test::pConfereFixture(QStringLiteral("cnab240_001.txt"), remessas, 240);
}

TEST_F(Banco001, Cnab240RemittanceRefusalsSaveNoFile)
{
    QTemporaryDir pasta;
    struct Caso {
        const char* nome;
        std::function<void(TbkCobranca&)> muda;
        const char* mensagem;
    } casos[] = {
        {"no title", [](TbkCobranca& c) { c.Titulos.Clear(); }, "Não há títulos para gerar remessa"},
        // Bank 001 numbers titles only for agreements of 4, 6 or 7 digits:
        // the field would be left short.
        {"an agreement of five digits", [](TbkCobranca& c) { c.Titulos[1].NumeroConvenio = QStringLiteral("12345"); },
         "O convênio \"12345\" do título (Seu número: 123 / Nosso número: 12 / Documento: 1234/1) não tem 4, 6 ou 7 "
         "dígitos, e o banco 001 - Banco do Brasil só numera títulos desses convênios no layout CNAB240. O arquivo "
         "não foi gerado; corrija o convênio da conta de cobrança e gere a remessa de novo."},
        {"the first title of another bank",
         [](TbkCobranca& c) { c.Titulos[0].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("341")); },
         "O título (Nosso Número: 12) não pertence ao banco 001 (Banco do Brasil)"},
        {"a later title of another bank",
         [](TbkCobranca& c) { c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("341")); },
         "Titulo não pertence ao banco 001 - Banco do Brasil"},
        {"an occurrence the layout cannot say", [](TbkCobranca& c) { c.Titulos[1].TipoOcorrencia = toRemessaDebitarEmConta; },
         "Ocorrência inválida em remessa - Nosso número: 12 / Seu número: 123"},
        {"protest days beyond two digits", [](TbkCobranca& c) { c.Titulos[1].DataProtesto = QDate(2027, 5, 10); },
         "O valor 120 do título (Seu número: 123 / Nosso número: 12 / Documento: 1234/1) não cabe nos 2 dígitos do "
         "campo da posição 222 do arquivo remessa. O arquivo não foi gerado; corrija o título e gere a remessa de "
         "novo."},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        cobranca(c);
        c.LayoutArquivo = laCNAB240;
        c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
        TbkTitulo t;
        titulo001(t, "1234567", "17");
        c.Titulos.Add(t);
        c.Titulos.Add(t);
        k.muda(c);
        QStringList linhas;
        EXPECT_EQ(erroDe([&] { TbkBanco001::GerarRemessa(c, linhas); }), u8(k.mensagem));
        EXPECT_FALSE(QFile::exists(c.NomeArquivo));
    }
    TbkCobranca c;
    cobranca(c);
    TbkTitulo t;
    titulo001(t, "1234567", "17");
    c.Titulos.Add(t);
    QStringList linhas;
    EXPECT_EQ(erroDe([&] { TbkBanco001::GerarRemessaCNAB240(c, linhas); }),
              u8("CNAB240 é o único layout disponível para o banco 001 - Banco do Brasil"));

    // Through the collection the file is saved: 6 lines of 240 and CR LF.
    c.LayoutArquivo = laCNAB240;
    c.NomeArquivo = pasta.filePath(QStringLiteral("remessa240.txt"));
    EXPECT_TRUE(c.GerarRemessa());
    QFile f(c.NomeArquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.size(), 6 * 242);
}

QString header240(const char* banco = "001", char tipo = '2', char registro = '0')
{
    return test::fHeaderRetorno240(banco, {{18, "2"},
                                     {19, "11222333000181"},
                                     {33, "000012345"},
                                     {53, "01234"},
                                     {58, "5"},
                                     {59, "000000001448"},
                                     {71, "1"},
                                     {73, "CLINICA EXEMPLO"}}, tipo, registro);
}

QString lote240(const char* data = "14122026", const char* numero = "000007")
{
    return test::fLoteRetorno240("001", data, numero);
}

QString trailer240(char tipo)
{
    return test::fTrailerRetorno240("001", tipo);
}

struct Par {
    const char* ocorrencia;
    const char* nosso; // positions 38-57
    const char* seuNumero;
    const char* valor;
    const char* juros;
    const char* desconto;
    const char* ocorreu;
    const char* credito;
    const char* motivo;
};

// A T and a U segment at the return's positions, from a title of the
// remittance.
QStringList par240(const Par& p)
{
    const QString t = fLinhaRetorno({{1, "00100013"},
                                     {14, "T"},
                                     {16, p.ocorrencia},
                                     {38, p.nosso},
                                     {74, "10012027"},
                                     {82, p.valor},
                                     {106, p.seuNumero},
                                     {133, "2"},
                                     {134, "044555666000199"},
                                     {149, "INDUSTRIA MODELO SA"},
                                     {199, "000000000000250"},
                                     {214, p.motivo},
                                     {224, "17019"}},
                                    240);
    const QString u = fLinhaRetorno({{1, "00100013"},
                                     {14, "U"},
                                     {18, p.juros},
                                     {33, p.desconto},
                                     {48, "000000000000100"},
                                     {63, "000000000000012"},
                                     {93, "000000000122989"},
                                     {108, "000000000000000"},
                                     {123, "000000000000010"},
                                     {138, p.ocorreu},
                                     {146, p.credito}},
                                    240);
    return {t, u};
}

TEST_F(Banco001, Cnab240ReturnReadsEachPairIntoItsOwnTitle)
{
    // The first two titles of the remittance come back: one settled with
    // interest and discount and a credit date, one written off without
    // them. A segment that is neither T nor U is passed over.
    QStringList linhas{header240(), lote240()};
    linhas << par240({"06", "12345670000000012   ", "123", "000000000123456", "000000000000033", "000000000001000",
                      "15012027", "16012027", "          "});
    linhas << fLinhaRetorno({{1, "00100013"}, {14, "Y"}}, 240);
    linhas << par240({"09", "12345670000000013   ", "124", "000000000065000", "000000000000000", "000000000000000",
                      "20012027", "21012027", "          "});
    linhas << trailer240('5') << trailer240('9');
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco001::LerRetorno(c, linhas));
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(c.NumeroArquivo, 7);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TbkTitulo& a = c.Titulos[0];
    const TbkTitulo& b = c.Titulos[1];
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(b.TipoOcorrencia, toRetornoBaixado);
    EXPECT_EQ(a.Comando, "06");
    EXPECT_EQ(b.Comando, "09");
    EXPECT_EQ(a.NossoNumero, "12");
    EXPECT_EQ(b.NossoNumero, "13");
    EXPECT_EQ(a.SeuNumero, "123");
    EXPECT_EQ(b.SeuNumero, "124");
    EXPECT_EQ(b.NumeroDocumento, "124");
    EXPECT_EQ(a.ValorDocumento, Currency::fromRaw(12345600));
    EXPECT_EQ(b.ValorDocumento, Currency::fromInt(650));
    EXPECT_EQ(a.ValorMoraJuros, Currency::fromRaw(3300));
    EXPECT_EQ(b.ValorMoraJuros, Currency());
    EXPECT_EQ(a.ValorDesconto, Currency::fromInt(10));
    EXPECT_EQ(b.ValorDesconto, Currency());
    EXPECT_EQ(a.DataOcorrencia, QDate(2027, 1, 15));
    EXPECT_EQ(b.DataOcorrencia, QDate(2027, 1, 20));
    EXPECT_EQ(a.DataCredito, QDate(2027, 1, 16));
    EXPECT_FALSE(b.DataCredito.isValid()); // only a settlement has a credit date
    for (const TbkTitulo* t : {&a, &b}) {
        EXPECT_EQ(t->DataVencimento, QDate(2027, 1, 10));
        EXPECT_EQ(t->ValorAbatimento, Currency::fromInt(1));
        EXPECT_EQ(t->ValorIOF, Currency::fromRaw(1200));
        EXPECT_EQ(t->ValorLancamento, Currency::fromRaw(12298900));
        EXPECT_EQ(t->ValorOutrosCreditos, Currency::fromRaw(1000));
        EXPECT_EQ(t->ValorDespesaCobranca, Currency::fromRaw(25000));
        EXPECT_EQ(t->Carteira, "17");
        EXPECT_EQ(t->CarteiraVariacao, "019");
        EXPECT_EQ(t->Sacado.NumeroCPFCGC, "044555666000199");
        EXPECT_EQ(t->Sacado.Nome, "INDUSTRIA MODELO SA");
        EXPECT_EQ(t->Cedente.CodigoCedente, "12345");
        EXPECT_EQ(t->Cedente.NumeroCPFCGC, "11222333000181");
        EXPECT_EQ(t->Cedente.Nome, "CLINICA EXEMPLO");
        EXPECT_EQ(t->Cedente.ContaBancaria.Banco.Codigo(), "001");
        EXPECT_EQ(t->Cedente.ContaBancaria.CodigoAgencia, "01234");
        EXPECT_EQ(t->Cedente.ContaBancaria.NumeroConta, "000000001448");
    }
}

TEST_F(Banco001, Cnab240ReturnNossoNumeroAndDates)
{
    struct Caso {
        const char* nome;
        const char* nosso;
        const char* ocorrencia;
        const char* credito;
        const char* esperado;
        TTipoOcorrencia tipo;
        QDate dataCredito;
    } casos[] = {
        {"seven-digit agreement", "12345670000000012   ", "17", "00000000", "12", toRetornoLiquidado,
         QDate(2027, 1, 15)}, // no credit date: the occurrence's
        {"six-digit agreement", "012345000122        ", "03", "16012027", "00012", toRetornoRegistroRecusado, QDate()},
        {"four-digit agreement", "000100000129        ", "28", "16012027", "0000012", toRetornoDebitoTarifas, QDate()},
        {"unknown code", "12345670000000012   ", "99", "16012027", "12", toRetornoOutrasOcorrencias, QDate()},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        QStringList linhas{header240(), lote240()};
        linhas << par240({k.ocorrencia, k.nosso, "123", "000000000123456", "000000000000000", "000000000000000",
                          "15012027", k.credito, "A1B2C3D4E5"});
        linhas << trailer240('5') << trailer240('9');
        TbkCobranca c;
        ASSERT_TRUE(TbkBanco001::LerRetorno(c, linhas));
        ASSERT_EQ(c.Titulos.Count(), 1);
        EXPECT_EQ(c.Titulos[0].NossoNumero, k.esperado);
        EXPECT_EQ(c.Titulos[0].TipoOcorrencia, k.tipo);
        EXPECT_EQ(c.Titulos[0].DataCredito, k.dataCredito);
        EXPECT_EQ(c.Titulos[0].MotivoRejeicaoComando, "A1B2C3D4E5");
    }

    // Zeros or blanks in the batch's date and number: no date, number 0.
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco001::LerRetorno(c, {header240(), lote240("00000000", "      "), trailer240('5'),
                                            trailer240('9')}));
    EXPECT_EQ(c.Titulos.Count(), 0);
    EXPECT_FALSE(c.DataArquivo.isValid());
    EXPECT_EQ(c.NumeroArquivo, 0);
}

TEST_F(Banco001, Cnab240ReturnRefusals)
{
    TbkCobranca c;
    c.NomeArquivo = QStringLiteral("retorno.ret");
    const QString t5 = trailer240('5'), t9 = trailer240('9');
    QString loteErrado = lote240();
    loteErrado.replace(8, 3, QStringLiteral("R01"));
    struct Caso {
        const char* nome;
        QStringList linhas;
        const char* mensagem;
    } casos[] = {
        {"a remittance", {header240("001", '1'), lote240(), t5, t9},
         "retorno.ret não é um arquivo de retorno de cobrança com layout CNAB240"},
        {"another bank", {header240("104"), lote240(), t5, t9},
         "Este não é um retorno de cobrança do banco 001 - Banco do Brasil"},
        {"not a header", {header240("001", '2', '1'), lote240(), t5, t9},
         "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"},
        {"not a collection batch", {header240(), loteErrado, t5, t9}, "Este não é um lote de retorno de cobrança"},
        {"a header alone", {header240()}, "O retorno está vazio. Não há dados para processar"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        EXPECT_EQ(erroDe([&] { TbkBanco001::LerRetorno(c, k.linhas); }), u8(k.mensagem));
        EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    }
    // A malformed amount stops the reading; the titles read before stay.
    QStringList linhas{header240(), lote240()};
    linhas << par240({"06", "12345670000000012   ", "123", "000000000123456", "000000000000000", "000000000000000",
                      "15012027", "16012027", "          "});
    linhas << par240({"06", "12345670000000013   ", "124", "0000000001234X6", "000000000000000", "000000000000000",
                      "15012027", "16012027", "          "});
    linhas << t5 << t9;
    EXPECT_EQ(erroDe([&] { TbkBanco001::LerRetorno(c, linhas); }),
              u8("Linha 5 do arquivo retorno, posições 82 a 96: \"0000000001234X6\" não é um valor (só dígitos, com "
                 "os centavos nos dois últimos). A leitura parou nesse ponto; confira se o arquivo é o retorno deste "
                 "banco, sem alterações, e leia-o de novo."));
    EXPECT_EQ(c.Titulos.Count(), 1);
}

} // namespace
