// Bank 479: the digit, free field and slip texts, the CNAB400 remittance
// against its fixture (every record of 400), the refusals, and the return
// reader on records laid out from the remittance's titles.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob479.h"
#include "bankcollection/bancos/bkRegistraBancos.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

class Banco479 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraBancos(); }
};

void titulo479(TbkTitulo& t)
{
    test::pTituloBancoTeste(t, {.banco = "479", .agencia = "0094", .cedente = "12345678", .digitoCedente = "9",
                                .cnpjCedente = test::kCnpjCedenteTeste, .carteira = "1", .nossoNumero = "12345",
                                .valor = Currency::fromRaw(12345600)});
}

TEST_F(Banco479, WorkedValues)
{
    struct Caso {
        const char* nosso;
        const char* digito;
        const char* campoLivre;
        const char* textoNosso;
    } casos[] = {
        {"12345", "5", "0123456780000000000123459", "00000000012345-5"},
        {"1", "9", "0123456780000000000000019", "00000000000001-9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        TbkTitulo t;
        titulo479(t);
        t.NossoNumero = QString::fromLatin1(c.nosso);
        EXPECT_EQ(TbkBanco479::CalcularDigitoNossoNumero(t), c.digito);
        EXPECT_EQ(TbkBanco479::GetCampoLivreCodigoBarra(t), c.campoLivre);
        QString agencia, nosso, carteira, especie = QStringLiteral("x");
        TbkBanco479::FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, "0094/12345678-9");
        EXPECT_EQ(nosso, c.textoNosso);
        EXPECT_EQ(carteira, "1  ");
        EXPECT_EQ(especie, "");
    }
    EXPECT_EQ(TbkBanco479::GetNomeBanco(), "Bank Boston");
}

void titulos(TbkCobranca& c)
{
    c.LayoutArquivo = laCNAB400;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30));
    TbkTitulo t;
    titulo479(t);
    t.EspecieDocumento = edMensalidadeEscolar;
    t.DataDesconto = QDate(2027, 1, 5);
    t.ValorDesconto = Currency::fromRaw(123400);
    t.ValorIOF = Currency::fromRaw(1200);
    t.ValorAbatimento = Currency::fromInt(1);
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("123.456.789-09");
    c.Titulos.Add(t);
    titulo479(t);
    t.NossoNumero = QStringLiteral("999");
    t.SeuNumero = QStringLiteral("124");
    t.TipoOcorrencia = toRemessaAlterarVencimento;
    t.EspecieDocumento = edCheque;
    c.Titulos.Add(t);
}

TEST_F(Banco479, RemittanceMatchesTheFixture)
{
    TbkCobranca c;
    titulos(c);
    test::pConfereFixture(QStringLiteral("cnab400_479.txt"), {{QStringLiteral("titulos"), test::fLinhasRemessa(c)}});
}

TEST_F(Banco479, RemittanceRefusalsSaveNoFile)
{
    struct Caso {
        const char* nome;
        std::function<void(TbkCobranca&)> muda;
        const char* mensagem;
    } casos[] = {
        {"a CNAB240 collection", [](TbkCobranca& c) { c.LayoutArquivo = laCNAB240; },
         "CNAB400 é o único layout de cobrança disponível para o banco 479 - Bank Boston"},
        {"a title of another bank",
         [](TbkCobranca& c) { c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("409")); },
         "Titulo não pertence ao banco 479 - Bank Boston"},
        {"a command the layout cannot say", [](TbkCobranca& c) { c.Titulos[1].TipoOcorrencia = toRemessaDebitarEmConta; },
         "Ocorrência não disponível para Bank Boston"},
    };
    QTemporaryDir pasta;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        titulos(c);
        c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
        k.muda(c);
        EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }), u8(k.mensagem));
        EXPECT_FALSE(QFile::exists(c.NomeArquivo));
    }
    TbkCobranca vazia;
    vazia.LayoutArquivo = laCNAB400;
    QStringList linhas;
    EXPECT_EQ(erroDe([&] { TbkBanco479::GerarRemessa(vazia, linhas); }), u8("Não há títulos para gerar remessa"));
}

QString header(const char* banco = "479")
{
    QString h = fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {30, "12345678"}, {38, "CLINICA EXEMPLO"}, {95, "141226"},
                               {391, "0007"}});
    h.replace(76, 3, QString::fromLatin1(banco));
    return h;
}

QString detalhe(const char* seuNumero, const char* nosso, const char* ocorrencia, const char* credito)
{
    QString l = fLinhaRetorno({{1, "1"}, {2, "02"}, {4, "11222333000181"}, {111, "150127"}, {153, "0000000123456"},
                               {215, "0000000000012"}, {228, "0000000001234"}, {267, "0000000000033"},
                               {292, "INDUSTRIA MODELO S.A."}});
    const auto poe = [&l](int inicio, const char* texto) {
        const QString t = QString::fromLatin1(texto);
        l.replace(inicio - 1, t.size(), t);
    };
    poe(38, seuNumero);
    poe(63, nosso);
    poe(109, ocorrencia);
    poe(286, credito);
    return l;
}

TEST_F(Banco479, ReturnReadsBackTheRemittedTitles)
{
    const QStringList linhas{header(),
                             detalhe("123", "000012345", "06", "160127"),
                             detalhe("124", "000000999", "29", "160127"),
                             detalhe("125", "000000125", "10", "000000"),
                             test::fTrailerRetorno()};
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco479::LerRetorno(c, linhas));
    EXPECT_EQ(c.NumeroArquivo, 7);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
    struct Esperado {
        const char* seuNumero;
        const char* nosso;
        TTipoOcorrencia tipo;
        QDate credito;
    } esperados[] = {
        {"123", "000012345", toRetornoLiquidado, QDate(2027, 1, 16)},
        {"124", "000000999", toRetornoLiquidadoParcialmente, QDate(2027, 1, 16)},
        {"125", "000000125", toRetornoComandoRecusado, QDate()},
    };
    ASSERT_EQ(c.Titulos.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TbkTitulo& t = c.Titulos[i];
        const Esperado& e = esperados[i];
        EXPECT_EQ(t.SeuNumero.trimmed(), e.seuNumero);
        EXPECT_EQ(t.NossoNumero, e.nosso);
        EXPECT_EQ(t.TipoOcorrencia, e.tipo);
        EXPECT_EQ(t.DataCredito, e.credito);
        EXPECT_EQ(t.DataOcorrencia, QDate(2027, 1, 15));
        EXPECT_EQ(t.ValorDocumento, Currency::fromRaw(12345600));
        EXPECT_EQ(t.ValorIOF, Currency::fromRaw(1200));
        EXPECT_EQ(t.ValorDesconto, Currency::fromRaw(123400)); // 228-240
        EXPECT_EQ(t.ValorMoraJuros, Currency::fromRaw(3300));
        EXPECT_EQ(t.Sacado.Nome, "INDUSTRIA MODELO S.A.");
        EXPECT_EQ(t.Cedente.CodigoCedente, "12345678");
        EXPECT_EQ(t.Cedente.Nome, "CLINICA EXEMPLO");
        EXPECT_EQ(t.Cedente.NumeroCPFCGC, "11222333000181");
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "479");
        // The bank's code as it came: the return's catalogue finds the
        // occurrence by it.
        EXPECT_EQ(t.OcorrenciaOriginal, (QStringList{"06", "29", "10"}[i]));
    }
}

TEST_F(Banco479, ReturnRefusals)
{
    QString cnab240(240, QLatin1Char(' '));
    cnab240.replace(0, 3, QStringLiteral("479"));
    test::pConfereRecusasRetorno(&TbkBanco479::LerRetorno, {
        {"no lines", {}, "O retorno está vazio. Não há dados para processar"},
        {"a CNAB240 return", {cnab240}, "retorno.ret não é um arquivo de retorno de cobrança"},
        {"another bank", {header("422"), test::fTrailerRetorno()},
         "Este não é um retorno de cobrança do banco 479 - Bank Boston"},
        // The titles read before a credit date that is no date stay.
        {"a credit date that is no date",
         {header(), detalhe("123", "000012345", "06", "160127"), detalhe("124", "000000999", "06", "321327"),
          test::fTrailerRetorno()},
         "Linha 3 do arquivo retorno, posições 286 a 291: \"321327\" não é uma data no formato ddmmaa."
         " A leitura parou nesse ponto; confira se o arquivo é o retorno deste banco, sem alterações, "
         "e leia-o de novo.", laOutro, 1},
    });
}

} // namespace
