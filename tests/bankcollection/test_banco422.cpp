// Bank 422: the digit, free field and slip texts, the CNAB400 remittance with
// its file total against the fixture, the refusals, and the return reader
// with the bank's occurrence codes and three-digit rejection codes.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob422.h"
#include "bankcollection/bancos/bkRegistraBancos.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

class Banco422 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraBancos(); }
};

void titulo422(TbkTitulo& t)
{
    test::pTituloBancoTeste(t, {.banco = "422", .agencia = "1234", .digitoAgencia = "5", .cedente = "123456789",
                                .digitoCedente = "0", .cnpjCedente = test::kCnpjCedenteTeste, .carteira = "1",
                                .nossoNumero = "12345", .valor = Currency::fromInt(100)});
    t.NumeroDocumento = QStringLiteral("12341");
    t.EspecieDocumento = edDuplicataMercantil;
    t.DataProcessamento = QDate(2026, 12, 14);
}

TEST_F(Banco422, WorkedValues)
{
    struct Caso {
        const char* nosso;
        const char* digito;
        const char* campoLivre;
        const char* textoNosso;
    } casos[] = {
        {"12345", "5", "7123412345678900000123452", "000012345-5"},
        {"1", "9", "7123412345678900000000012", "000000001-9"},
        // Modulo 11 over the eight digits, weights 2 to 9 from the right. Up to six
        // digits the weights never pass 7, so these two reach the weights 8 and 9:
        // 01234567: 7*2+6*3+5*4+4*5+3*6+2*7+1*8+0*9 = 112, 112 mod 11 = 2, 11-2 = 9
        //           (weights restarting after 7 would give 106, rest 7, digit 4).
        // 87654321: 1*2+2*3+3*4+4*5+5*6+6*7+7*8+8*9 = 240, 240 mod 11 = 9, 11-9 = 2
        //           (weights restarting after 7 would give 150, rest 7, digit 4).
        {"1234567", "9", "7123412345678900012345672", "001234567-9"},
        {"87654321", "2", "7123412345678900876543212", "087654321-2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        TbkTitulo t;
        titulo422(t);
        t.NossoNumero = QString::fromLatin1(c.nosso);
        EXPECT_EQ(TbkBanco422::CalcularDigitoNossoNumero(t), c.digito);
        EXPECT_EQ(TbkBanco422::GetCampoLivreCodigoBarra(t), c.campoLivre);
        QString agencia, nosso, carteira, especie = QStringLiteral("x");
        TbkBanco422::FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, "1234/123456789");
        EXPECT_EQ(nosso, c.textoNosso);
        EXPECT_EQ(carteira, "1");
        EXPECT_EQ(especie, "");
    }
    EXPECT_EQ(TbkBanco422::GetNomeBanco(), "Banco Safra");
}

void titulos(TbkCobranca& c)
{
    c.LayoutArquivo = laCNAB400;
    c.NumeroArquivo = 12;
    TbkTitulo t;
    titulo422(t);
    t.AceiteDocumento = adSim;
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.DataDesconto = QDate(2027, 1, 5);
    t.ValorDesconto = Currency::fromInt(10);
    t.ValorIOF = Currency::fromRaw(1200);
    t.ValorAbatimento = Currency::fromInt(1);
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("123.456.789-09");
    c.Titulos.Add(t);
    titulo422(t);
    t.NossoNumero = QStringLiteral("999");
    t.SeuNumero = QStringLiteral("124");
    t.TipoOcorrencia = toRemessaConcederAbatimento;
    t.EspecieDocumento = edDuplicataServico;
    t.ValorDocumento = Currency::fromRaw(502500);
    c.Titulos.Add(t);
}

TEST_F(Banco422, RemittanceMatchesTheFixture)
{
    TbkCobranca c;
    titulos(c);
    test::pConfereFixture(QStringLiteral("cnab400_422.txt"), {{QStringLiteral("titulos"), test::fLinhasRemessa(c)}});
}

TEST_F(Banco422, RemittanceRefusals)
{
    TbkCobranca c;
    titulos(c);
    c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("409"));
    QStringList linhas{QStringLiteral("velha")};
    EXPECT_EQ(erroDe([&] { TbkBanco422::GerarRemessa(c, linhas); }), u8("Titulo não pertence ao banco 422 - Banco Safra"));
    EXPECT_TRUE(linhas.isEmpty());
    TbkCobranca d;
    titulos(d);
    d.LayoutArquivo = laCNAB240;
    linhas = QStringList{QStringLiteral("velha")};
    EXPECT_FALSE(TbkBanco422::GerarRemessa(d, linhas));
    EXPECT_EQ(linhas, QStringList{QStringLiteral("velha")});
    TbkCobranca vazia;
    vazia.LayoutArquivo = laCNAB400;
    EXPECT_EQ(erroDe([&] { TbkBanco422::GerarRemessa(vazia, linhas); }), u8("Não há títulos para gerar remessa"));
}

QString header(const char* banco = "422")
{
    QString h = fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {95, "141226"}, {392, "012"}});
    h.replace(76, 3, QString::fromLatin1(banco));
    return h;
}

QString detalhe(const char* seuNumero, const char* nosso, const char* ocorrencia, const char* motivo)
{
    QString l = fLinhaRetorno({{1, "1"}, {2, "02"}, {4, "11222333000181"}, {108, "1"}, {111, "150127"},
                               {117, "12341"}, {153, "0000000010000"}, {169, "1234"}, {173, "5"},
                               {176, "0000000000250"}, {215, "0000000000012"}, {228, "0000000000100"},
                               {241, "0000000001000"}, {267, "0000000000033"}, {280, "0000000000010"}});
    const auto poe = [&l](int inicio, const char* texto) {
        const QString t = QString::fromLatin1(texto);
        l.replace(inicio - 1, t.size(), t);
    };
    poe(38, seuNumero);
    poe(63, nosso);
    poe(105, motivo);
    poe(109, ocorrencia);
    return l;
}

TEST_F(Banco422, ReturnReadsTheBanksOwnCodes)
{
    const QStringList linhas{header(),
                             detalhe("123", "12345    ", "06", "   "),
                             detalhe("124", "999      ", "03", "029"),
                             detalhe("125", "125      ", "02", "000"),
                             detalhe("126", "126      ", "41", "050"),
                             test::fTrailerRetorno()};
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco422::LerRetorno(c, linhas));
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 12);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
    struct Esperado {
        const char* seuNumero;
        const char* nosso;
        TTipoOcorrencia tipo;
        const char* descricao;
        const char* motivo;
    } esperados[] = {
        // A paid title comes back paid, a confirmed one confirmed.
        {"123", "12345", toRetornoLiquidado, "06-LIQUIDAÇÃO NORMAL", ""},
        {"124", "999", toRetornoRegistroRecusado, "03-ENTRADA REJEITADA", "029-NOSSO NÚMERO COM DÍGITO DE CONTROLE ERRADO"},
        {"125", "125", toRetornoRegistroConfirmado, "02-ENTRADA CONFIRMADA", ""},
        {"126", "126", toRetornoLiquidadoSemRegistro, "41-LIQUIDAÇÃO DE TÍTULO BAIXADO",
         "050-ABATIMENTO COM VALOR PARA OPERAÇÃO \"01\"  (Entrada de Título)"},
    };
    ASSERT_EQ(c.Titulos.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TbkTitulo& t = c.Titulos[i];
        const Esperado& e = esperados[i];
        EXPECT_EQ(t.SeuNumero.trimmed(), e.seuNumero);
        EXPECT_EQ(t.NossoNumero.trimmed(), e.nosso);
        EXPECT_EQ(t.TipoOcorrencia, e.tipo);
        EXPECT_EQ(t.DescricaoOcorrenciaOriginal, u8(e.descricao));
        EXPECT_EQ(t.MotivoRejeicaoComando, u8(e.motivo));
        EXPECT_EQ(t.Carteira, "1");
        EXPECT_EQ(t.NumeroDocumento.trimmed(), "12341");
        EXPECT_EQ(t.DataOcorrencia, QDate(2027, 1, 15));
        EXPECT_EQ(t.DataCredito, QDate(2027, 1, 15));
        EXPECT_EQ(t.ValorDocumento, Currency::fromInt(100));
        EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromRaw(25000));
        EXPECT_EQ(t.ValorIOF, Currency::fromRaw(1200));
        EXPECT_EQ(t.ValorAbatimento, Currency::fromInt(1));
        EXPECT_EQ(t.ValorDesconto, Currency::fromInt(10));
        EXPECT_EQ(t.ValorMoraJuros, Currency::fromRaw(3300));
        EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromRaw(1000));
        EXPECT_EQ(t.Cedente.NumeroCPFCGC, "11222333000181");
        EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "1234");
        EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "5");
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "422");
        EXPECT_EQ(t.Cedente.Nome, "CLINICA EXEMPLO");
    }
}

TEST_F(Banco422, ReturnRefusals)
{
    QString naoCobranca = header();
    naoCobranca.replace(0, 2, QStringLiteral("03"));
    test::pConfereRecusasRetorno(&TbkBanco422::LerRetorno, {
        {"no lines", {}, "O retorno está vazio. Não há dados para processar", laOutro},
        {"a CNAB240 return", {QString(240, QLatin1Char(' '))},
         "A leitura de arquivo de retorno para o Banco Safra não está está disponível para o layout laCNAB240",
         laCNAB240},
        {"a record of 401", {QString(401, QLatin1Char(' '))}, "Tamanho de registro inválido: 401", laOutro},
        {"not a collection return", {naoCobranca, test::fTrailerRetorno()},
         "retorno.ret não é um arquivo de retorno de cobrança com layout CNAB400", laCNAB400},
        {"another bank", {header("409"), test::fTrailerRetorno()},
         "Este não é um retorno de cobrança do banco 422 - Banco Safra", laCNAB400},
        {"a rejection code that is no number", {header(), detalhe("1", "1", "03", "0A9"), test::fTrailerRetorno()},
         "Linha 2 do arquivo retorno, posições 105 a 107: \"0A9\" não é um número."
         " A leitura parou nesse ponto; confira se o arquivo é o retorno deste banco, sem alterações, "
         "e leia-o de novo.", laCNAB400},
    });
}

} // namespace
