// Bank 033: the nosso-número digit, the free field and slip texts, the
// CNAB400 and CNAB240 remittances against their fixtures, the refusals, the
// occurrence and reason texts, and both return readers on records made from
// the remittance's titles.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob033.h"
#include "bankcollection/bancos/bkRegistraBancos.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

class Banco033 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraBancos(); }
};

void titulo033(TbkTitulo& t)
{
    test::pTituloBancoTeste(t, {.banco = "033", .agencia = "1234", .digitoAgencia = "5", .conta = "013000123",
                                .digitoConta = "4", .cedente = "1234567", .digitoCedente = "8",
                                .cnpjCedente = test::kCnpjCedenteTeste, .cnpjSacado = test::kCnpjSacadoTeste,
                                .convenio = "7654321", .carteira = "101", .nossoNumero = "1234567",
                                .clienteEmite = true, .valor = Currency::fromInt(150)});
    t.NumeroDocumento = QStringLiteral("12341");
}

void cobranca(TbkCobranca& c, TLayoutArquivo layout)
{
    c.LayoutArquivo = layout;
    c.NumeroArquivo = 7;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15));
}

TEST_F(Banco033, WorkedValuesOfTheDigitAndTheFreeField)
{
    struct Caso {
        const char* nosso;
        const char* digito;
        const char* campoLivre;
        const char* textoNosso;
    } casos[] = {
        // 9, beneficiary code (7), number and digit (13), "0", wallet (3).
        {"1234567", "9", "9123456700000123456790101", "1234567-9"},
        {"42", "6", "9123456700000000004260101", "0000042-6"},
        {"0", "0", "9123456700000000000000101", "0000000-0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        TbkTitulo t;
        titulo033(t);
        t.NossoNumero = QString::fromLatin1(c.nosso);
        EXPECT_EQ(TbkBanco033::CalcularDigitoNossoNumero(t), c.digito);
        EXPECT_EQ(t.DigitoNossoNumero(), c.digito);
        EXPECT_EQ(TbkBanco033::GetCampoLivreCodigoBarra(t), c.campoLivre);
        EXPECT_EQ(t.CodigoBarra().Codigo.mid(19), c.campoLivre);
        QString agencia, nosso, carteira, especie = QStringLiteral("x");
        TbkBanco033::FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, "1234/1234567");
        EXPECT_EQ(nosso, c.textoNosso);
        EXPECT_EQ(carteira, "101");
        EXPECT_EQ(especie, "");
    }
    EXPECT_EQ(TbkBanco033::GetNomeBanco(), "Banco Santander");
}

// A registration with fine, interest, discount, IOF, rebate and protest; a
// write-off from another agency and agreement issued by the bank for a
// person; a due-date change of a kind without a code with one protest day.
void titulos400(TbkCobranca& c)
{
    cobranca(c, laCNAB400);
    TbkTitulo t;
    titulo033(t);
    t.ValorMulta = Currency::fromInt(2);
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.ValorDesconto = Currency::fromInt(10);
    t.ValorIOF = Currency::fromRaw(1200);
    t.ValorAbatimento = Currency::fromInt(1);
    t.DiasParaProtesto = 5;
    t.EspecieDocumento = edDuplicataServico;
    t.AceiteDocumento = adSim;
    c.Titulos.Add(t);

    titulo033(t);
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("4321");
    t.NumeroConvenio = QStringLiteral("1111111");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("999999999");
    t.NossoNumero = QStringLiteral("42");
    t.SeuNumero = QStringLiteral("124");
    t.TipoOcorrencia = toRemessaBaixar;
    t.EmissaoBoleto = ebBancoEmite;
    t.EspecieDocumento = edLetraCambio;
    t.AceiteDocumento = adNao;
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("123.456.789-09");
    t.ValorDocumento = Currency::fromRaw(2005000);
    c.Titulos.Add(t);

    titulo033(t);
    t.NossoNumero = QStringLiteral("7");
    t.SeuNumero = QStringLiteral("125");
    t.TipoOcorrencia = toRemessaAlterarVencimento;
    t.EspecieDocumento = edCheque;
    t.DiasParaProtesto = 1;
    t.ValorDocumento = Currency::fromRaw(100);
    c.Titulos.Add(t);
}

TEST_F(Banco033, Cnab400RemittanceMatchesTheFixture)
{
    TbkCobranca c;
    titulos400(c);
    test::pConfereFixture(QStringLiteral("cnab400_033.txt"), {{QStringLiteral("titulos"), test::fLinhasRemessa(c)}});
}

TEST_F(Banco033, TheRemittanceIsCnab400WhateverTheLayoutAsked)
{
    struct Caso {
        const char* nome;
        Currency multa;
        const char* pos78;
    } casos[] = {
        {"fine 2,00", Currency::fromInt(2), "40200"},
        {"no fine", Currency(), "00000"},
        {"fine 99,99", Currency::fromRaw(999900), "49999"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        cobranca(c, laCNAB240);
        TbkTitulo t;
        titulo033(t);
        t.ValorMulta = k.multa;
        c.Titulos.Add(t);
        QStringList linhas;
        ASSERT_TRUE(TbkBanco033::GerarRemessa(c, linhas));
        EXPECT_EQ(c.LayoutArquivo, laCNAB400);
        ASSERT_EQ(linhas.size(), 3);
        for (const QString& l : linhas)
            EXPECT_EQ(l.size(), 400);
        EXPECT_EQ(linhas[1].mid(77, 5), k.pos78);
        // One title of 150,00: three lines and the sum at 8-20.
        EXPECT_EQ(linhas[2].mid(1, 6), "000003");
        EXPECT_EQ(linhas[2].mid(7, 13), "0000000015000");
        EXPECT_EQ(linhas[2].mid(394, 6), "000003");
    }
}

TEST_F(Banco033, Cnab400RemittanceRefusals)
{
    struct Caso {
        const char* nome;
        std::function<void(TbkTitulo&)> muda;
        const char* mensagem;
    } casos[] = {
        {"a title of another bank", [](TbkTitulo& o) { o.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("353")); },
         "Titulo não pertence ao banco 033 - Banco Santander"},
        {"a command the layout cannot say", [](TbkTitulo& o) { o.TipoOcorrencia = toRemessaDispensarJuros; },
         "Ocorrência inválida em remessa - Nosso número: 1234567 / Seu número: 123"},
        {"a fine of 100,00 (four digits)", [](TbkTitulo& o) { o.ValorMulta = Currency::fromInt(100); },
         "O valor 100,00 do título (Seu número: 123 / Nosso número: 1234567 / Documento: 12341) não cabe nos 4 "
         "dígitos do campo da posição 79 do arquivo remessa. O arquivo não foi gerado; corrija o título e gere a "
         "remessa de novo."},
        {"120 protest days", [](TbkTitulo& o) { o.DiasParaProtesto = 120; },
         "O valor 120 do título (Seu número: 123 / Nosso número: 1234567 / Documento: 12341) não cabe nos 2 "
         "dígitos do campo da posição 392 do arquivo remessa. O arquivo não foi gerado; corrija o título e gere a "
         "remessa de novo."},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        cobranca(c, laCNAB400);
        TbkTitulo t;
        titulo033(t);
        c.Titulos.Add(t);
        k.muda(t);
        c.Titulos.Add(t);
        QStringList linhas{QStringLiteral("velha")};
        EXPECT_EQ(erroDe([&] { TbkBanco033::GerarRemessa(c, linhas); }), u8(k.mensagem));
        EXPECT_TRUE(linhas.isEmpty());
    }
    TbkCobranca vazia;
    QStringList linhas;
    EXPECT_EQ(erroDe([&] { TbkBanco033::GerarRemessa(vazia, linhas); }), u8("Não há títulos para gerar remessa"));
}

QString header400(const char* banco = "033")
{
    return fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {77, banco}, {95, "150127"},
                          {392, "008"}});
}

TEST_F(Banco033, Cnab400ReturnReadsTheRemittancesTitles)
{
    // Two details laid out as the bank returns the first two titles of the
    // remittance: a confirmed entry and a refused write-off, with a trailer.
    const QStringList retorno = {
        header400(),
        fLinhaRetorno({{1, "102"}, {4, "11222333000181"}, {18, "123401300014"}, {38, "123"}, {63, "1234567"},
                       {108, "5"}, {109, "02"}, {111, "120127"}, {117, "12341"}, {135, "00"}, {147, "100127"},
                       {153, "0000000015000"}, {176, "0000000000250"}, {215, "0000000000012"},
                       {228, "0000000000100"}, {241, "0000000001000"}, {254, "0000000013912"},
                       {267, "0000000000033"}, {280, "0000000000007"}, {302, "INDUSTRIA MODELO S.A."}}),
        fLinhaRetorno({{1, "101"}, {4, "00012345678909"}, {18, "4321"}, {38, "124"}, {63, "0000042"}, {108, "1"},
                       {109, "03"}, {111, "000000"}, {135, "33"}, {153, "0000000020050"}}),
        fLinhaRetorno({{1, "9"}}),
    };
    TbkCobranca c;
    c.NomeArquivo = QStringLiteral("ret.txt");
    ASSERT_TRUE(TbkBanco033::LerRetorno(c, retorno));
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2027, 1, 15));
    EXPECT_EQ(c.NumeroArquivo, 8);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TbkTitulo& a = c.Titulos[0];
    EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(a.Cedente.NumeroCPFCGC, "11222333000181");
    EXPECT_EQ(a.Cedente.Nome, "CLINICA EXEMPLO");
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.Codigo(), "033");
    EXPECT_EQ(a.Cedente.ContaBancaria.CodigoAgencia, "1234");
    EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, "01300014");
    EXPECT_EQ(a.SeuNumero.trimmed(), "123");
    EXPECT_EQ(a.NossoNumero, "1234567");
    EXPECT_EQ(a.NumeroDocumento.trimmed(), "12341");
    EXPECT_EQ(a.Carteira, "5");
    EXPECT_EQ(a.OcorrenciaOriginal, "02");
    EXPECT_EQ(a.TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_EQ(a.DescricaoOcorrenciaOriginal, u8("02 = ENTRADA TÍT. CONFIRMADA"));
    EXPECT_EQ(a.MotivoRejeicaoComando, ""); // reason "00"
    EXPECT_EQ(a.DataVencimento, QDate(2027, 1, 10));
    EXPECT_EQ(a.DataOcorrencia, QDate(2027, 1, 12));
    EXPECT_FALSE(a.DataCredito.isValid()); // 296-301 blank: no credit
    EXPECT_EQ(a.DataProcessamento, QDate(2027, 1, 12));
    EXPECT_EQ(a.ValorDocumento, Currency::fromInt(150));
    EXPECT_EQ(a.ValorDespesaCobranca, Currency::fromRaw(25000));
    EXPECT_EQ(a.ValorIOF, Currency::fromRaw(1200));
    EXPECT_EQ(a.ValorAbatimento, Currency::fromInt(1));
    EXPECT_EQ(a.ValorDesconto, Currency::fromInt(10));
    EXPECT_EQ(a.ValorLancamento, Currency::fromRaw(1391200));
    EXPECT_EQ(a.ValorMoraJuros, Currency::fromRaw(3300));
    EXPECT_EQ(a.ValorOutrosCreditos, Currency::fromRaw(700));
    EXPECT_EQ(a.Sacado.Nome, "INDUSTRIA MODELO S.A.");

    // The second title is fresh: nothing of the first stays; zeros are no date.
    const TbkTitulo& b = c.Titulos[1];
    EXPECT_EQ(b.Cedente.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(b.NossoNumero, "0000042");
    EXPECT_EQ(b.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(b.DescricaoOcorrenciaOriginal, u8("03 = ENTRADA TÍT. REJEITADA"));
    EXPECT_EQ(b.MotivoRejeicaoComando, u8("33-Nosso número já existente"));
    EXPECT_FALSE(b.DataOcorrencia.isValid());
    EXPECT_FALSE(b.DataVencimento.isValid());
    EXPECT_EQ(b.ValorLancamento, Currency());
    EXPECT_EQ(b.Sacado.Nome, "");
}

TEST_F(Banco033, Cnab400ReturnOccurrences)
{
    struct Caso {
        const char* codigo;
        TTipoOcorrencia tipo;
        const char* texto;
    } casos[] = {
        {"02", toRetornoRegistroConfirmado, "02 = ENTRADA TÍT. CONFIRMADA"},
        {"06", toRetornoLiquidado, "06 = LIQUIDAÇÃO"},
        {"08", toRetornoLiquidado, "08 = LIQUIDAÇÃO POR SALDO"},
        {"10", toRetornoBaixado, "10 = TÍT. BAIX. CONF. INSTRUÇÃO"},
        {"16", toRetornoLiquidadoSemRegistro, "16 = TÍT. JÁ BAIXADO/LIQUIDADO"},
        {"25", toRetornoProtestado, "25 = PROTESTAR TÍTULO"},
        {"26", toRetornoProtestoSustado, "26 = SUSTAR PROTESTO"},
        {"01", toRetornoOutrasOcorrencias, "01 = TÍTULO NÃO EXISTE"},
        {"99", toRetornoOutrasOcorrencias, ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.codigo);
        const QStringList retorno = {header400(), fLinhaRetorno({{1, "1"}, {109, k.codigo}}), fLinhaRetorno({{1, "9"}})};
        TbkCobranca c;
        ASSERT_TRUE(TbkBanco033::LerRetorno(c, retorno));
        ASSERT_EQ(c.Titulos.Count(), 1);
        EXPECT_EQ(c.Titulos[0].TipoOcorrencia, k.tipo);
        EXPECT_EQ(c.Titulos[0].DescricaoOcorrenciaOriginal, u8(k.texto));
    }
}

TEST_F(Banco033, ReturnRefusals)
{
    struct Caso {
        const char* nome;
        QStringList retorno;
        const char* mensagem;
        TLayoutArquivo layout;
    } casos[] = {
        {"no line", {}, "O retorno está vazio. Não há dados para processar", laCNAB400},
        {"a CNAB240 header", {QString(240, QLatin1Char('0'))},
         "Tamanho de registro diferente de 400 bytes. Tamanho = 240 bytes", laOutro},
        {"not a return", {fLinhaRetorno({{1, "01REMESSA01COBRANCA"}, {77, "033"}})},
         "ret.txt não é um arquivo de retorno de cobrança com layout CNAB400", laCNAB400},
        {"another bank", {header400("353")}, "Este não é um retorno de cobrança do banco 033 - Banco Santander",
         laCNAB400},
        {"a letter in an amount", {header400(), fLinhaRetorno({{1, "1"}, {109, "02"}, {153, "00000000150X0"}}),
                                   fLinhaRetorno({{1, "9"}})},
         "Linha 2 do arquivo retorno, posições 153 a 165: \"00000000150X0\" não é um valor (só dígitos, com os centavos nos dois últimos)."
         " A leitura parou nesse ponto; confira se o arquivo é o retorno deste banco, sem alterações, "
         "e leia-o de novo.", laCNAB400},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        c.NomeArquivo = QStringLiteral("ret.txt");
        EXPECT_EQ(erroDe([&] { TbkBanco033::LerRetorno(c, k.retorno); }), u8(k.mensagem));
        EXPECT_EQ(c.LayoutArquivo, k.layout);
    }
}

TEST_F(Banco033, OccurrenceAndReasonTexts)
{
    struct Caso {
        const char* ocorrencia;
        const char* motivo;
        TLayoutArquivo layout;
        const char* texto;
    } motivos[] = {
        {"03", "33", laCNAB400, "33-Nosso número já existente"},
        {"06", "01", laCNAB400, "01-Identificação inválida"}, // whatever the occurrence
        {"03", "22", laCNAB400, "22Quantidade de valor variável inválida"},
        {"03", "67", laCNAB400, "66-Título/carne rejeitado"},
        {"03", "80", laCNAB400, "80-Nosso número inválido"},
        {"03", "64", laCNAB400, "64-Outros motivos"},
        {"03", "70", laCNAB400, ""}, // not a code of the table
        {"03", "00", laCNAB400, ""},
        {"03", "  ", laCNAB400, ""},
        {"02", "08", laCNAB240, "08-Nosso número inválido"},
        {"30", "48", laCNAB240, "48-CEP inválido"},
        {"26", "83", laCNAB240, "83-Limite excedido"},
        {"28", "05", laCNAB240, "05-Tarifa de outras insturções"},
        {"28", "20", laCNAB240, "20-Tarifa de emissão de bloquto pré-emitido pelo banco"},
        {"06", "04", laCNAB240, "04-Compensação eletônica"},
        {"17", "15", laCNAB240, "15-Título excluído"},
        {"09", "09", laCNAB240, "09-Comandada banco"},
        {"14", "08", laCNAB240, ""}, // an occurrence without reasons
    };
    for (const Caso& k : motivos) {
        SCOPED_TRACE(std::string(k.ocorrencia) + "/" + k.motivo);
        EXPECT_EQ(TbkBanco033::VerificaMotivoRejeicaoComando(QString::fromLatin1(k.ocorrencia),
                                                             QString::fromLatin1(k.motivo), k.layout),
                  u8(k.texto));
    }
    struct Ocorrencia {
        const char* codigo;
        TLayoutArquivo layout;
        const char* texto;
    } ocorrencias[] = {
        {"03", laCNAB400, "03 = ENTRADA TÍT. REJEITADA"},
        {"17", laCNAB400, "17 = LIQUIDADO EM CARTÓRIO"},
        {"  ", laCNAB400, ""},
        {"04", laCNAB240, "04-Transferencia de carteira/entrada"},
        {"30", laCNAB240, "30-Alteração de dados rejeitada"},
        {"31", laCNAB240, ""},
    };
    for (const Ocorrencia& k : ocorrencias) {
        SCOPED_TRACE(k.codigo);
        EXPECT_EQ(TbkBanco033::VerificaOcorrenciaOriginal(QString::fromLatin1(k.codigo), k.layout), u8(k.texto));
    }
    EXPECT_EQ(erroDe([] { TbkBanco033::VerificaOcorrenciaOriginal(QStringLiteral("X1"), laCNAB400); }),
              u8("Arquivo retorno: \"X1\" não é um número."
                 " A leitura parou nesse ponto; confira se o arquivo é o retorno deste banco, sem alterações, "
                 "e leia-o de novo."));
}

// A registration with interest, discount, protest and write-off dates and
// instructions; a write-off without any of them, issued by the bank.
void titulos240(TbkCobranca& c)
{
    cobranca(c, laCNAB240);
    TbkTitulo t;
    titulo033(t);
    t.Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias"), QStringLiteral("Cobrar multa após o vencimento")};
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.DataMoraJuros = QDate(2027, 1, 11);
    t.ValorDesconto = Currency::fromInt(10);
    t.DataDesconto = QDate(2027, 1, 5);
    t.ValorIOF = Currency::fromRaw(1200);
    t.ValorAbatimento = Currency::fromInt(1);
    t.DataProtesto = QDate(2027, 1, 20);
    t.DataBaixa = QDate(2027, 3, 9);
    t.EspecieDocumento = edDuplicataServico;
    t.AceiteDocumento = adSim;
    c.Titulos.Add(t);

    titulo033(t);
    t.NossoNumero = QStringLiteral("42");
    t.SeuNumero = QStringLiteral("124");
    t.TipoOcorrencia = toRemessaBaixar;
    t.EmissaoBoleto = ebBancoEmite;
    t.EspecieDocumento = edWarrant;
    t.AceiteDocumento = adNao;
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("123.456.789-09");
    t.ValorDocumento = Currency::fromRaw(2005000);
    c.Titulos.Add(t);
}

TEST_F(Banco033, Cnab240RemittanceMatchesTheFixture)
{
    TbkCobranca c;
    titulos240(c);
    QStringList linhas;
    ASSERT_TRUE(TbkBanco033::GerarRemessaCNAB240(c, linhas));
    test::pConfereFixture(QStringLiteral("cnab240_033.txt"), {{QStringLiteral("titulos"), linhas}}, 240);

    // One title: the batch counts four lines, the file six.
    TbkCobranca um;
    cobranca(um, laCNAB240);
    TbkTitulo t;
    titulo033(t);
    um.Titulos.Add(t);
    ASSERT_TRUE(TbkBanco033::GerarRemessaCNAB240(um, linhas));
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_EQ(linhas[4].mid(17, 6), "000004");
    EXPECT_EQ(linhas[5].mid(23, 6), "000006");
    EXPECT_EQ(linhas[2].mid(117, 24), "300000000000000000000000"); // no interest
}

TEST_F(Banco033, Cnab240RemittanceRefusals)
{
    struct Caso {
        const char* nome;
        TLayoutArquivo layout;
        std::function<void(TbkTitulo&)> primeiro;
        std::function<void(TbkTitulo&)> segundo;
        const char* mensagem;
    } casos[] = {
        {"the CNAB400 layout", laCNAB400, [](TbkTitulo&) {}, [](TbkTitulo&) {},
         "CNAB240 é o único layout disponível para o banco 033 - Banco Santander"},
        {"a first title of another bank", laCNAB240,
         [](TbkTitulo& o) { o.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("104")); }, [](TbkTitulo&) {},
         "O título (Nosso Número: 1234567) não pertence ao banco 033 (Banco Santander)"},
        {"a later title of another bank", laCNAB240, [](TbkTitulo&) {},
         [](TbkTitulo& o) { o.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("104")); },
         "O título (Nosso Número: 1234567) não pertence ao banco 033 (Banco Santander)"},
        {"a command the layout cannot say", laCNAB240, [](TbkTitulo&) {},
         [](TbkTitulo& o) { o.TipoOcorrencia = toRemessaDebitarEmConta; },
         "Ocorrência inválida em remessa - Nosso número: 1234567 / Seu número: 123"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        cobranca(c, k.layout);
        TbkTitulo t;
        titulo033(t);
        k.primeiro(t);
        c.Titulos.Add(t);
        titulo033(t);
        k.segundo(t);
        c.Titulos.Add(t);
        QStringList linhas{QStringLiteral("velha")};
        EXPECT_EQ(erroDe([&] { TbkBanco033::GerarRemessaCNAB240(c, linhas); }), u8(k.mensagem));
        EXPECT_TRUE(linhas.isEmpty());
    }
}

QString header240()
{
    return fLinhaRetorno({{1, "03300000"}, {17, "2"}, {18, "011222333000181"}, {33, "12345"}, {38, "013000123"},
                          {47, "4"}, {73, "CLINICA EXEMPLO"}, {143, "2"}, {144, "15012027"}, {158, "000008"}},
                         240);
}

QString lote240()
{
    return fLinhaRetorno({{1, "03300011"}, {9, "T01"}}, 240);
}

TEST_F(Banco033, Cnab240ReturnReadsEachPairIntoItsOwnTitle)
{
    const QStringList retorno = {
        header240(),
        lote240(),
        fLinhaRetorno({{1, "0330001300001T 06"}, {41, "0000001234567"}, {55, "12341"}, {70, "10012027"},
                       {78, "000000000015000"}, {101, "123"}, {128, "2"}, {129, "044555666000199"},
                       {144, "INDUSTRIA MODELO S.A."}, {194, "000000000000250"}, {209, "04"}},
                      240),
        fLinhaRetorno({{1, "0330001300002U 06"}, {18, "000000000000033"}, {33, "000000000001000"},
                       {48, "000000000000100"}, {63, "000000000000012"}, {78, "000000000014162"},
                       {93, "000000000013912"}, {108, "000000000000005"}, {123, "000000000000007"},
                       {138, "12012027"}, {146, "13012027"}},
                      240),
        // Another segment between two pairs is passed over.
        fLinhaRetorno({{1, "0330001300003Y 01"}}, 240),
        fLinhaRetorno({{1, "0330001300004T 03"}, {41, "0000000000042"}, {70, "00000000"}, {128, "1"},
                       {209, "09"}},
                      240),
        fLinhaRetorno({{1, "0330001300005U 03"}, {138, "12012027"}, {146, "00000000"}}, 240),
        fLinhaRetorno({{1, "03300015"}}, 240),
        fLinhaRetorno({{1, "03399999"}}, 240),
    };
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco033::LerRetornoCNAB240(c, retorno));
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2027, 1, 15));
    EXPECT_EQ(c.NumeroArquivo, 8);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TbkTitulo& a = c.Titulos[0];
    EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(a.Cedente.NumeroCPFCGC, "011222333000181");
    EXPECT_EQ(a.Cedente.ContaBancaria.CodigoAgencia, "1234");
    EXPECT_EQ(a.Cedente.ContaBancaria.DigitoAgencia, "5");
    EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, "013000123");
    EXPECT_EQ(a.Cedente.ContaBancaria.DigitoConta, "4");
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.Codigo(), "033");
    EXPECT_EQ(a.Cedente.Nome, "CLINICA EXEMPLO");
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(a.DescricaoOcorrenciaOriginal, u8("06-Liquidação"));
    EXPECT_EQ(a.MotivoRejeicaoComando, u8("04-Compensação eletônica"));
    EXPECT_EQ(a.NossoNumero, "0000001234567");
    EXPECT_EQ(a.NumeroDocumento, "12341");
    EXPECT_EQ(a.DataVencimento, QDate(2027, 1, 10));
    EXPECT_EQ(a.ValorDocumento, Currency::fromInt(150));
    EXPECT_EQ(a.SeuNumero, "123");
    EXPECT_EQ(a.Sacado.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(a.Sacado.NumeroCPFCGC, "044555666000199");
    EXPECT_EQ(a.Sacado.Nome, "INDUSTRIA MODELO S.A.");
    EXPECT_EQ(a.ValorDespesaCobranca, Currency::fromRaw(25000));
    EXPECT_EQ(a.ValorMoraJuros, Currency::fromRaw(3300));
    EXPECT_EQ(a.ValorDesconto, Currency::fromInt(10));
    EXPECT_EQ(a.ValorAbatimento, Currency::fromInt(1));
    EXPECT_EQ(a.ValorIOF, Currency::fromRaw(1200));
    // What the payer paid (78-92) and what the bank credited (93-107).
    EXPECT_EQ(a.ValorPago, Currency::fromRaw(1416200));
    EXPECT_EQ(a.ValorLancamento, Currency::fromRaw(1391200));
    EXPECT_EQ(a.ValorCreditado, Currency::fromRaw(1391200));
    EXPECT_EQ(a.ValorOutrasDespesas, Currency::fromRaw(500));
    EXPECT_EQ(a.ValorOutrosCreditos, Currency::fromRaw(700));
    EXPECT_EQ(a.DataOcorrencia, QDate(2027, 1, 12));
    EXPECT_EQ(a.DataCredito, QDate(2027, 1, 13));
    EXPECT_EQ(a.DataBaixa, QDate(2027, 1, 13));

    const TbkTitulo& b = c.Titulos[1];
    EXPECT_EQ(b.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(b.DescricaoOcorrenciaOriginal, u8("03-Entrada rejeitada"));
    EXPECT_EQ(b.MotivoRejeicaoComando, u8("09-Nosso número duplicado"));
    EXPECT_EQ(b.NossoNumero, "0000000000042");
    EXPECT_EQ(b.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_FALSE(b.DataVencimento.isValid());
    EXPECT_FALSE(b.DataCredito.isValid()); // not a settlement
    EXPECT_EQ(b.Sacado.Nome, "");
    EXPECT_EQ(b.ValorDocumento, Currency());
}

TEST_F(Banco033, Cnab240ReturnRefusals)
{
    QString outroBanco = header240();
    outroBanco.replace(0, 3, QStringLiteral("104"));
    QString naoHeader = header240();
    naoHeader.replace(7, 1, QStringLiteral("1"));
    QString remessa = header240();
    remessa.replace(142, 1, QStringLiteral("1"));
    QString lote = lote240();
    lote.replace(8, 3, QStringLiteral("R01"));
    const QString trailer = fLinhaRetorno({{1, "03399999"}}, 240);
    struct Caso {
        const char* nome;
        QStringList retorno;
        const char* mensagem;
    } casos[] = {
        {"no line", {}, "O retorno está vazio. Não há dados para processar"},
        {"a CNAB400 line", {fLinhaRetorno({{1, "02RETORNO"}})},
         "Tamanho de registro diferente de 240 bytes. Tamanho = 400 bytes"},
        {"a remittance", {remessa, lote240(), trailer, trailer},
         "ret.txt não é um arquivo de retorno de cobrança com layout CNAB240"},
        {"another bank", {outroBanco, lote240(), trailer, trailer},
         "Este não é um retorno de cobrança do banco 033 - Banco Santander"},
        {"not a header", {naoHeader, lote240(), trailer, trailer},
         "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"},
        {"not a collection batch", {header240(), lote, trailer, trailer}, "Este não é um lote de retorno de cobrança"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        c.NomeArquivo = QStringLiteral("ret.txt");
        EXPECT_EQ(erroDe([&] { TbkBanco033::LerRetornoCNAB240(c, k.retorno); }), u8(k.mensagem));
        EXPECT_EQ(c.Titulos.Count(), 0);
    }
}

// Through the collection: a CNAB240 request is saved as the CNAB400 file the
// bank writes.
TEST_F(Banco033, TheCollectionSavesTheCnab400FileForACnab240Request)
{
    QTemporaryDir pasta;
    TbkCobranca c;
    titulos400(c);
    c.LayoutArquivo = laCNAB240;
    c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
    ASSERT_TRUE(c.GerarRemessa());
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    QFile f(c.NomeArquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().split('\n').size(), 6); // five lines, each ending in CR LF
}

} // namespace
