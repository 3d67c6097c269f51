// Bank 001: the nosso-número digit, the free field and slip texts of both
// agreement schemes, the CNAB400 remittance against its fixture, the
// refusals, and the return reader on crafted records.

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
    const TbkTitulo vazio; // every field back to its start
    t.Assign(vazio);
    test::pTituloExemplo(t);
    t.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("001"));
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("1234");
    t.Cedente.ContaBancaria.DigitoAgencia = QStringLiteral("5");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("1448");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("1");
    t.Cedente.CodigoCedente = QStringLiteral("12345");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("6");
    t.Cedente.NumeroCPFCGC = QStringLiteral("11.222.333/0001-81");
    t.NumeroConvenio = QString::fromLatin1(convenio);
    t.Carteira = QString::fromLatin1(carteira);
    t.CarteiraVariacao = QStringLiteral("19");
    t.EmissaoBoleto = ebClienteEmite;
    t.NossoNumero = QStringLiteral("12");
    t.SeuNumero = QStringLiteral("123");
    t.DataDocumento = QDate(2026, 12, 14);
    t.DataVencimento = QDate(2027, 1, 10);
    t.ValorDocumento = Currency::fromRaw(12345600);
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
    c.LayoutArquivo = laCNAB240;
    EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }),
              u8("A geração de arquivo remessa no layout CNAB240 para o banco 001 - Banco do Brasil ainda não está "
                 "disponível. Gere a remessa no layout CNAB400."));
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
                               {189, "0000000000250"},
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
        {"CNAB240", {QString(240, QLatin1Char('0'))},
         "A leitura de arquivo retorno no layout CNAB240 do banco 001 - Banco do Brasil ainda não está disponível. "
         "Peça ao banco o retorno no layout CNAB400.",
         laCNAB240},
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
    EXPECT_EQ(erroDe([&] { TbkBanco001::LerRetorno(c, linhas); }), "'00000000012A6' is not a valid integer value");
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

} // namespace
