// Bank 021: the two nosso-número digits, the free field with the double
// digit of the interbank key, the slip texts, the CNAB400 remittance against
// its fixture, the refusals, and the return reader.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob021.h"
#include "bankcollection/bancos/bkRegistraBancos.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

class Banco021 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraBancos(); }
};

void titulo021(TbkTitulo& t)
{
    test::pTituloBancoTeste(t, {.banco = "021", .agencia = "0123", .conta = "1234567890", .digitoConta = "5",
                                .cedente = "12345678901", .digitoCedente = "2",
                                .cnpjCedente = test::kCnpjCedenteTeste, .cnpjSacado = test::kCnpjSacadoTeste,
                                .carteira = "2", .nossoNumero = "12345678", .valor = Currency::fromInt(150)});
}

void cobranca(TbkCobranca& c, TLayoutArquivo layout)
{
    c.LayoutArquivo = layout;
    c.NumeroArquivo = 7;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15));
}

TEST_F(Banco021, WorkedValuesOfTheDigitsAndTheFreeField)
{
    struct Caso {
        const char* nosso;
        const char* digitos;
        const char* campoLivre;
    } casos[] = {
        // Number (8), account (11), "2", "021" and the key's double digit.
        {"12345678", "90", "1234567801234567890202138"},
        {"1", "91", "0000000101234567890202165"},
        {"2", "72", "0000000201234567890202151"},
        // The first digit is 9 and the remainder 1: it becomes 0 and the second is computed again.
        {"72273400", nullptr, "7227340001234567890202106"},
        // A remainder of 1 with a first digit of 3: 4 (and the second again).
        {"25222476", nullptr, "2522247601234567890202148"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        TbkTitulo t;
        titulo021(t);
        t.NossoNumero = QString::fromLatin1(c.nosso);
        const QString digitos = TbkBanco021::CalcularDigitoNossoNumero(t);
        EXPECT_EQ(digitos.size(), 2);
        if (c.digitos) {
            EXPECT_EQ(digitos, c.digitos);
        }
        EXPECT_EQ(TbkBanco021::GetCampoLivreCodigoBarra(t), c.campoLivre);
        EXPECT_EQ(t.CodigoBarra().Codigo.mid(19), c.campoLivre);
    }
    TbkTitulo t;
    titulo021(t);
    QString agencia, nosso, carteira, especie;
    TbkBanco021::FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, "0123/12345678901-2");
    EXPECT_EQ(nosso, "12345678-90");
    EXPECT_EQ(carteira, "2");
    EXPECT_EQ(especie, "");
    EXPECT_EQ(TbkBanco021::GetNomeBanco(), "BANESTES");
}

void titulos(TbkCobranca& c, TLayoutArquivo layout)
{
    cobranca(c, layout);
    TbkTitulo t;
    titulo021(t);
    t.Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias"), QStringLiteral("Cobrar multa após o vencimento")};
    t.EspecieDocumento = edDuplicataServico;
    t.AceiteDocumento = adSim;
    t.ValorMoraJuros = Currency::fromRaw(3300);
    c.Titulos.Add(t);

    titulo021(t);
    t.NossoNumero = QStringLiteral("1");
    t.TipoOcorrencia = toRemessaBaixar;
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("123.456.789-09");
    t.ValorDocumento = Currency::fromRaw(2005000);
    c.Titulos.Add(t);
}

TEST_F(Banco021, RemittanceMatchesTheFixtureInEitherLayout)
{
    for (TLayoutArquivo layout : {laCNAB400, laCNAB240}) {
        SCOPED_TRACE(int(layout));
        TbkCobranca c;
        titulos(c, layout);
        test::pConfereFixture(QStringLiteral("cnab400_021.txt"),
                              {{QStringLiteral("titulos"), test::fLinhasRemessa(c)}});
        EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    }
}

TEST_F(Banco021, RemittanceCommands)
{
    struct Caso {
        TTipoOcorrencia ocorrencia;
        const char* comando; // nullptr: refused
    } casos[] = {
        {toRemessaRegistrar, "01"},          {toRemessaBaixar, "02"},
        {toRemessaConcederAbatimento, "04"}, {toRemessaCancelarAbatimento, "05"},
        {toRemessaAlterarVencimento, "06"},  {toRemessaProtestar, "09"},
        {toRemessaDispensarJuros, nullptr},  {toRemessaAlterarNumeroControle, nullptr},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(int(k.ocorrencia));
        TbkCobranca c;
        cobranca(c, laCNAB400);
        TbkTitulo t;
        titulo021(t);
        t.TipoOcorrencia = k.ocorrencia;
        c.Titulos.Add(t);
        QStringList linhas;
        const QString erro = erroDe([&] { TbkBanco021::GerarRemessa(c, linhas); });
        if (k.comando) {
            EXPECT_EQ(erro, "");
            ASSERT_EQ(linhas.size(), 3);
            EXPECT_EQ(linhas[1].mid(108, 2), k.comando);
        } else {
            EXPECT_EQ(erro, u8("Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: 123"));
            EXPECT_TRUE(linhas.isEmpty());
        }
    }
    TbkCobranca c;
    cobranca(c, laCNAB400);
    TbkTitulo t;
    titulo021(t);
    c.Titulos.Add(t);
    t.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("151"));
    c.Titulos.Add(t);
    QStringList linhas;
    EXPECT_EQ(erroDe([&] { TbkBanco021::GerarRemessa(c, linhas); }), u8("Titulo não pertence ao banco 021 - BANESTES"));
    EXPECT_TRUE(linhas.isEmpty());
}

QString header(const char* data = "150127")
{
    return fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {77, "021"}, {95, data},
                          {101, "0000008"}});
}

TEST_F(Banco021, ReturnReadsItsTitles)
{
    const QStringList retorno = {
        header(),
        fLinhaRetorno({{1, "102"}, {4, "11222333000181"}, {18, "01234567890"}, {38, "123"}, {63, "12345678"},
                       {109, "06"}, {111, "120127"}, {121, "XXXXXX"}, {153, "0000000015000"},
                       {176, "0000000000250"}, {189, "0000000000050"}, {215, "0000000000012"},
                       {228, "0000000000100"}, {241, "0000000001000"}, {267, "0000000000033"},
                       {280, "         0007"}}),
        fLinhaRetorno({{1, "101"}, {63, "00000001"}, {109, "  "}, {111, "000000"}}),
        fLinhaRetorno({{1, "9"}}),
    };
    TbkCobranca c;
    c.LayoutArquivo = laCNAB400;
    ASSERT_TRUE(TbkBanco021::LerRetorno(c, retorno));
    EXPECT_EQ(c.DataArquivo.date(), QDate(2027, 1, 15));
    EXPECT_EQ(c.NumeroArquivo, 8);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TbkTitulo& a = c.Titulos[0];
    EXPECT_EQ(a.Cedente.Nome, "CLINICA EXEMPLO");
    EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(a.Cedente.NumeroCPFCGC, "11222333000181");
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.Codigo(), "021");
    EXPECT_EQ(a.Cedente.CodigoCedente, "01234567890");
    EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, "01234567890");
    EXPECT_EQ(a.SeuNumero.trimmed(), "123");
    EXPECT_EQ(a.NossoNumero, "12345678");
    // The bank's occurrence is kept as it came; the title is not left with
    // a remittance command.
    EXPECT_EQ(a.OcorrenciaOriginal, "06");
    EXPECT_EQ(a.TipoOcorrencia, toRetornoOutrasOcorrencias);
    EXPECT_EQ(a.DataOcorrencia, QDate(2027, 1, 12));
    EXPECT_FALSE(a.DataVencimento.isValid()); // not read
    EXPECT_EQ(a.ValorDocumento, Currency::fromInt(150));
    EXPECT_EQ(a.ValorDespesaCobranca, Currency::fromRaw(25000));
    EXPECT_EQ(a.ValorOutrasDespesas, Currency::fromRaw(5000));
    EXPECT_EQ(a.ValorIOF, Currency::fromRaw(1200));
    EXPECT_EQ(a.ValorAbatimento, Currency::fromInt(1));
    EXPECT_EQ(a.ValorDesconto, Currency::fromInt(10));
    EXPECT_EQ(a.ValorMoraJuros, Currency::fromRaw(3300));
    EXPECT_EQ(a.ValorOutrosCreditos, Currency::fromRaw(700));
    const TbkTitulo& b = c.Titulos[1];
    EXPECT_EQ(b.TipoOcorrencia, toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.OcorrenciaOriginal, "  ");
    EXPECT_FALSE(b.DataOcorrencia.isValid()); // zeros are no date
    EXPECT_EQ(b.ValorDocumento, Currency());
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
}

TEST_F(Banco021, ReturnYearsAndRefusals)
{
    struct Data {
        const char* texto;
        QDate data;
    } datas[] = {{"010170", QDate(1970, 1, 1)}, {"010169", QDate(2069, 1, 1)}, {"000000", QDate()}, {"      ", QDate()}};
    for (const Data& d : datas) {
        SCOPED_TRACE(d.texto);
        TbkCobranca c;
        ASSERT_TRUE(TbkBanco021::LerRetorno(c, {header(d.texto), fLinhaRetorno({{1, "9"}})}));
        EXPECT_EQ(c.DataArquivo.date(), d.data);
    }
    struct Caso {
        const char* nome;
        QStringList retorno;
        const char* mensagem;
    } casos[] = {
        {"no line", {}, "O retorno está vazio. Não há dados para processar"},
        {"a CNAB240 return", {QString(240, QLatin1Char('0'))}, "ret.txt não é um arquivo de retorno de cobrança"},
        {"another bank", {fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {77, "033"}})},
         "Este não é um retorno de cobrança do banco 021 - BANESTES"},
        {"a date that is not one", {header("311327")},
         "Linha 1 do arquivo retorno, posições 95 a 100: \"311327\" não é uma data no formato ddmmaa."
         " A leitura parou nesse ponto; confira se o arquivo é o retorno deste banco, sem alterações, "
         "e leia-o de novo."},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        c.NomeArquivo = QStringLiteral("ret.txt");
        EXPECT_EQ(erroDe([&] { TbkBanco021::LerRetorno(c, k.retorno); }), u8(k.mensagem));
        EXPECT_EQ(c.Titulos.Count(), 0);
    }
}

// Through the collection: a CNAB240 request is saved as the CNAB400 file the
// bank writes (the collection checks every line against the layout the bank
// leaves).
TEST_F(Banco021, TheCollectionSavesTheCnab400FileForACnab240Request)
{
    QTemporaryDir pasta;
    TbkCobranca c;
    titulos(c, laCNAB240);
    c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
    ASSERT_TRUE(c.GerarRemessa());
    QFile f(c.NomeArquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 5); // four lines, each ending in CR LF
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(linhas[i].size(), 401) << i; // 400 and the CR
}

} // namespace
