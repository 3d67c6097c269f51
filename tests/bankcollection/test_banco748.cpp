// Bank 748: the year-based nosso número, the free field and slip texts, the
// CNAB400 and CNAB240 remittances against their fixtures, the refusals, and
// the CNAB400 return reader on records laid out from the remittance's titles.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob748.h"
#include "bankcollection/bancos/bkRegistraBancos.h"
#include "bankcollection/cobranca/bkArquivo.h"

#include <QSet>

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

class Banco748 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraBancos(); }
};

void titulo748(TbkTitulo& t)
{
    test::pTituloBancoTeste(t, {.banco = "748", .agencia = "010102", .digitoAgencia = "5", .conta = "1448",
                                .digitoConta = "1", .cedente = "12345", .cnpjCedente = test::kCnpjCedenteTeste,
                                .cnpjSacado = test::kCnpjSacadoTeste, .carteira = "01", .nossoNumero = "123",
                                .clienteEmite = true, .valor = Currency::fromRaw(12345600)});
    t.DataProcessamento = QDate(2026, 12, 13);
}

void cobranca(TbkCobranca& c, TLayoutArquivo layout)
{
    c.LayoutArquivo = layout;
    c.NumeroArquivo = 7;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15));
    c.TipoMovimento = tmRemessa;
}

TEST_F(Banco748, WorkedValuesTakeTheYearOfTheDocument)
{
    struct Caso {
        QDate documento;
        const char* digito;
        const char* nosso;
        const char* campoLivre;
    } casos[] = {
        // The digit of 2025 is computed over 0101021234525200123.
        {QDate(2025, 6, 2), "1", "25/200123-1", "1125200123101010212345100"},
        {QDate(2024, 1, 31), "9", "24/200123-9", "1124200123901010212345105"},
        {QDate(2026, 12, 14), "4", "26/200123-4", "1126200123401010212345106"},
        // Dated in December and printed again in January: still its own year.
        {QDate(2025, 12, 31), "1", "25/200123-1", "1125200123101010212345100"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documento.toString().toStdString());
        TbkTitulo t;
        titulo748(t);
        t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("010102");
        t.DataDocumento = c.documento;
        EXPECT_EQ(TbkBanco748::CalcularDigitoNossoNumero(t), c.digito);
        EXPECT_EQ(t.DigitoNossoNumero(), c.digito); // through the registry
        EXPECT_EQ(TbkBanco748::GetCampoLivreCodigoBarra(t), c.campoLivre);
        EXPECT_EQ(t.CodigoBarra().Codigo.mid(19), c.campoLivre);
        QString agencia, nosso, carteira, especie = QStringLiteral("x");
        TbkBanco748::FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(nosso, c.nosso);
        EXPECT_EQ(agencia, "0101.02.12345");
        EXPECT_EQ(carteira, "01");
        EXPECT_TRUE(especie.isEmpty());
    }
    // Wallet 03 puts its last digit first; a one-character wallet is
    // left-aligned on the slip.
    TbkTitulo t;
    titulo748(t);
    t.DataDocumento = QDate(2025, 6, 2);
    t.Carteira = QStringLiteral("03");
    EXPECT_EQ(TbkBanco748::GetCampoLivreCodigoBarra(t).left(11), "31252001231");
    t.Carteira = QStringLiteral("3");
    QString agencia, nosso, carteira, especie;
    TbkBanco748::FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(carteira, "3 ");
    EXPECT_EQ(TbkBanco748::GetNomeBanco(), "SICREDI");
}

// The CNAB400 remittance's three titles (see the fixture's head).
void titulos400(TbkCobranca& c)
{
    cobranca(c, laCNAB400);
    TbkTitulo t;
    titulo748(t);
    t.ValorDocumento = Currency::fromRaw(12345600);
    t.ValorDesconto = Currency::fromInt(10);
    t.ValorMulta = Currency::fromRaw(25000);
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.ValorAbatimento = Currency::fromInt(1);
    t.DiasParaProtesto = 5;
    t.EspecieDocumento = edDuplicataServico;
    t.AceiteDocumento = adSim;
    t.Sacado.Endereco.CEP = QStringLiteral("13050");
    c.Titulos.Add(t);

    titulo748(t);
    t.Carteira = QStringLiteral("03");
    t.EmissaoBoleto = ebBancoEmite;
    t.NossoNumero = QStringLiteral("4567");
    t.SeuNumero = QStringLiteral("124");
    t.TipoOcorrencia = toRemessaBaixar;
    t.DataDocumento = QDate(2025, 12, 1);
    t.DataVencimento = QDate(2026, 1, 5);
    t.DataDesconto = QDate(2025, 12, 31);
    t.ValorDocumento = Currency::fromRaw(5002500);
    t.ValorDesconto = Currency::fromInt(5);
    t.ValorAbatimento = Currency::fromInt(5);
    t.DiasParaProtesto = 5;
    t.EspecieDocumento = edCheque;
    t.Sacado.TipoInscricao = tiOutro;
    t.Sacado.NumeroCPFCGC = QStringLiteral("123.456.789-09");
    t.Sacado.Nome = u8("José da Silva");
    t.Sacado.Endereco.Rua = u8("Rua das Acácias");
    t.Sacado.Endereco.Numero = QStringLiteral("15");
    t.Sacado.Endereco.Complemento.clear();
    t.Sacado.Endereco.CEP = QStringLiteral("01310-100");
    c.Titulos.Add(t);

    titulo748(t);
    t.EmissaoBoleto = ebBancoEmite;
    t.NossoNumero = QStringLiteral("77");
    t.SeuNumero = QStringLiteral("125");
    t.TipoOcorrencia = toRemessaCancelarInstrucaoProtesto;
    t.DataDocumento = QDate(2024, 1, 15);
    t.DataVencimento = QDate(2024, 2, 15);
    t.EspecieDocumento = edDuplicataMercantil;
    t.AceiteDocumento = adNao;
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("123.456.789-09");
    c.Titulos.Add(t);
}

// The beneficiary's numbers go under the generation bytes 2 to 9, five
// digits each: 100000 is "300000", never "00000" again; past 799999 the
// slip and the remittance are refused with a message. The return's number
// (its byte and sequence) finds the stored one under any byte.
TEST_F(Banco748, NumbersPast99999TakeTheNextGenerationByte)
{
    struct Caso {
        const char* numero;
        const char* nosso; // the slip's number without its digit
    } casos[] = {
        {"99999", "26/299999"},
        {"100000", "26/300000"},
        {"100001", "26/300001"},
        {"799999", "26/999999"},
    };
    QSet<QString> camposLivres;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        TbkTitulo t;
        titulo748(t);
        t.DataDocumento = QDate(2026, 3, 2);
        t.NossoNumero = QString::fromLatin1(c.numero);
        QString agencia, nosso, carteira, especie;
        TbkBanco748::FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(nosso.left(9), QString::fromLatin1(c.nosso));
        camposLivres << TbkBanco748::GetCampoLivreCodigoBarra(t);
        TbkCobranca cob;
        cobranca(cob, laCNAB400);
        cob.Titulos.Add(t);
        const QStringList linhas = test::fLinhasRemessa(cob);
        ASSERT_EQ(linhas.size(), 3);
        EXPECT_EQ(linhas[1].mid(47, 8), QString::fromLatin1(c.nosso).remove(u'/'));
        const qint64 lido = linhas[1].mid(49, 6).toLongLong();
        EXPECT_TRUE(TbkBanco748::NossoNumeroConfere(lido, t.NossoNumero.toLongLong()));
        EXPECT_FALSE(TbkBanco748::NossoNumeroConfere(lido, t.NossoNumero.toLongLong() + 1));
    }
    EXPECT_EQ(camposLivres.size(), 4) << "no two numbers share a barcode";
    EXPECT_TRUE(TbkBanco748::NossoNumeroConfere(200123, 123));
    EXPECT_FALSE(TbkBanco748::NossoNumeroConfere(300000, 0));

    TbkTitulo t;
    titulo748(t);
    t.NossoNumero = QStringLiteral("800000");
    const QString recusa = erroDe([&] { TbkBanco748::GetCampoLivreCodigoBarra(t); });
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("Os nossos números que o banco 748 - SICREDI dá a esta conta acabaram: o"
                                                 " número 800000 do título")))
        << recusa.toStdString();
    TbkCobranca cob;
    cobranca(cob, laCNAB400);
    cob.Titulos.Add(t);
    QStringList linhas;
    EXPECT_EQ(erroDe([&] { TbkBanco748::GerarRemessa(cob, linhas); }), recusa);
}

TEST_F(Banco748, Cnab400RemittanceMatchesTheFixture)
{
    TbkCobranca c;
    titulos400(c);
    const QStringList linhas = test::fLinhasRemessa(c);
    EXPECT_EQ(linhas.size(), 5);
    test::pConfereFixture(QStringLiteral("cnab400_748.txt"), {{QStringLiteral("titulos"), linhas}});
}

TEST_F(Banco748, Cnab400RemittanceRefusals)
{
    struct Caso {
        const char* nome;
        std::function<void(TbkTitulo&)> muda;
        const char* mensagem;
    } casos[] = {
        {"a wallet the file has no record for", [](TbkTitulo& o) { o.Carteira = QStringLiteral("02"); },
         "A carteira \"02\" do título (Seu número: 123 / Nosso número: 123 / Documento: 1234/1) não é uma carteira do "
         "arquivo remessa CNAB400 do banco 748 - SICREDI. Use a carteira 01 ou 03 na conta de cobrança e gere a "
         "remessa de novo."},
        {"a title of another bank", [](TbkTitulo& o) { o.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("756")); },
         "Titulo não pertence ao banco 748 - SICREDI"},
        {"a command the layout cannot say", [](TbkTitulo& o) { o.TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 123 / Seu número: 123"},
    };
    QTemporaryDir pasta;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        cobranca(c, laCNAB400);
        c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
        TbkTitulo t;
        titulo748(t);
        c.Titulos.Add(t);
        k.muda(t);
        c.Titulos.Add(t);
        EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }), u8(k.mensagem));
        EXPECT_FALSE(QFile::exists(c.NomeArquivo));
    }
    TbkCobranca vazia;
    QStringList linhas;
    vazia.LayoutArquivo = laOutro;
    EXPECT_FALSE(TbkBanco748::GerarRemessa(vazia, linhas));
    vazia.LayoutArquivo = laCNAB400;
    EXPECT_EQ(erroDe([&] { TbkBanco748::GerarRemessa(vazia, linhas); }), u8("Não há títulos para gerar remessa"));
}

// The CNAB240 remittance's two titles (see the fixture's head).
void titulos240(TbkCobranca& c)
{
    cobranca(c, laCNAB240);
    TbkTitulo t;
    titulo748(t);
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.DataMoraJuros = QDate(2027, 1, 11);
    t.ValorDesconto = Currency::fromInt(10);
    t.DataDesconto = QDate(2027, 1, 5);
    t.ValorIOF = Currency::fromRaw(1200);
    t.ValorAbatimento = Currency::fromInt(1);
    t.DataProtesto = QDate(2027, 1, 15);
    t.DataBaixa = QDate(2027, 2, 9);
    t.EspecieDocumento = edDuplicataServico;
    t.AceiteDocumento = adSim;
    c.Titulos.Add(t);

    titulo748(t);
    t.EmissaoBoleto = ebBancoNaoReemite;
    t.NossoNumero = QStringLiteral("124");
    t.SeuNumero = QStringLiteral("124");
    t.TipoOcorrencia = toRemessaDispensarJuros;
    t.DataMoraJuros = QDate(2027, 1, 11);
    t.ValorDesconto = Currency::fromInt(5);
    t.DataProtesto = QDate(2027, 1, 10);
    t.EspecieDocumento = edApoliceSeguro;
    t.AceiteDocumento = adNao;
    t.Sacado.TipoInscricao = tiOutro;
    c.Titulos.Add(t);
}

TEST_F(Banco748, Cnab240RemittanceMatchesTheFixture)
{
    TbkCobranca dois;
    titulos240(dois);
    TbkCobranca outro;
    cobranca(outro, laCNAB240);
    TbkTitulo t;
    titulo748(t);
    t.Cedente.TipoInscricao = tiOutro;
    outro.Titulos.Add(t);
    const QStringList um = test::fLinhasRemessa(outro);
    EXPECT_EQ(um.size(), 6); // header, batch header, P, Q, batch trailer, file trailer
    test::pConfereFixture(QStringLiteral("cnab240_748.txt"),
                          {{QStringLiteral("titulos"), test::fLinhasRemessa(dois)}, {QStringLiteral("outro"), um}}, 240);
}

TEST_F(Banco748, Cnab240RemittanceRefusals)
{
    struct Caso {
        const char* nome;
        std::function<void(TbkTitulo&)> muda;
        const char* mensagem;
    } casos[] = {
        {"a title of another bank", [](TbkTitulo& o) { o.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("001")); },
         "O título (Nosso Número: 77) não pertence ao banco 748 (SICREDI)"},
        {"a debit in account", [](TbkTitulo& o) { o.TipoOcorrencia = toRemessaDebitarEmConta; },
         "Ocorrência inválida em remessa - Nosso número: 77 / Seu número: 123"},
        {"an issue the layout has no code for", [](TbkTitulo& o) { o.EmissaoBoleto = TEmissaoBoleto(9); },
         "Identificação inválida de emissão de boleto em remessa - Nosso número: 77 / Seu número: 123"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        cobranca(c, laCNAB240);
        TbkTitulo t;
        titulo748(t);
        c.Titulos.Add(t);
        t.NossoNumero = QStringLiteral("77");
        k.muda(t);
        c.Titulos.Add(t);
        QStringList linhas{QStringLiteral("old")};
        EXPECT_EQ(erroDe([&] { TbkBanco748::GerarRemessa(c, linhas); }), u8(k.mensagem));
    }
}

QString header400(const char* banco = "748", const char* inicio = "02RETORNO01COBRANCA")
{
    QString h = fLinhaRetorno({{1, inicio}, {27, "12345"}, {32, "11222333000181"}, {80, "SICREDI"},
                               {97, "261214"}, {111, "0000007"}});
    h.replace(76, 3, QString::fromLatin1(banco));
    return h;
}

struct Detalhe {
    const char* nosso;      // 48-56, as the remittance wrote it
    const char* seuNumero;  // 117-126
    const char* ocorrencia; // 109-110
    const char* vencimento; // 147-152
    const char* valor;      // 153-165
    const char* juros;      // 267-279
    const char* motivo;     // 319-320
    const char* credito;    // 329-336, yyyymmdd
};

// The return detail of a remitted title at the return's positions.
QString detalhe400(const Detalhe& d)
{
    QString l = fLinhaRetorno({{1, "1"},
                               {111, "150127"},
                               {127, "0101"},
                               {228, "0000000000100"},
                               {241, "0000000001000"},
                               {254, "0000000123000"},
                               {280, "0000000000010"}});
    const auto poe = [&l](int inicio, const char* texto) {
        const QString t = QString::fromLatin1(texto);
        l.replace(inicio - 1, t.size(), t);
    };
    poe(48, d.nosso);
    poe(109, d.ocorrencia);
    poe(117, d.seuNumero);
    poe(147, d.vencimento);
    poe(153, d.valor);
    poe(267, d.juros);
    poe(319, d.motivo);
    poe(329, d.credito);
    return l;
}

TEST_F(Banco748, Cnab400ReturnReadsBackTheRemittedTitles)
{
    const QStringList linhas{
        header400(),
        detalhe400({"262001234", "0000000123", "06", "100127", "0000000123456", "0000000000033", "  ", "20270116"}),
        fLinhaRetorno({{1, "2"}, {48, "999999999"}}), // another record type: passed over
        detalhe400({"250004567", "0000000124", "03", "050126", "0000000050025", "             ", "08", "        "}),
        detalhe400({"242000771", "0000000125", "03", "150224", "0000000123456", "0000000000000", "XA", "        "}),
        test::fTrailerRetorno()};
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco748::LerRetorno(c, linhas));
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 7);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
    struct Esperado {
        const char* nosso;
        const char* seuNumero;
        const char* ocorrencia;
        TTipoOcorrencia tipo;
        const char* descricao;
        QDate vencimento;
        Currency valor, juros;
        const char* motivo;
        QDate credito;
    } esperados[] = {
        {"200123", "0000000123", "06", toRetornoLiquidado, "06-Liquidação Normal", QDate(2027, 1, 10),
         Currency::fromRaw(12345600), Currency::fromRaw(3300), "", QDate(2027, 1, 16)},
        {"000456", "0000000124", "03", toRetornoRegistroRecusado, "03-Entrada Rejeitada", QDate(2026, 1, 5),
         Currency::fromRaw(5002500), Currency(), "08-Nosso número inválido", QDate()},
        {"200077", "0000000125", "03", toRetornoRegistroRecusado, "03-Entrada Rejeitada", QDate(2024, 2, 15),
         Currency::fromRaw(12345600), Currency(), "XA- Pago com cheque - bloqueado 120 horas", QDate()},
    };
    ASSERT_EQ(c.Titulos.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TbkTitulo& t = c.Titulos[i];
        const Esperado& e = esperados[i];
        EXPECT_EQ(t.NossoNumero, e.nosso);
        EXPECT_EQ(t.SeuNumero, e.seuNumero);
        EXPECT_EQ(t.NumeroDocumento, e.seuNumero);
        EXPECT_EQ(t.OcorrenciaOriginal, e.ocorrencia);
        EXPECT_EQ(t.TipoOcorrencia, e.tipo);
        EXPECT_EQ(t.DescricaoOcorrenciaOriginal, u8(e.descricao));
        EXPECT_EQ(t.DataVencimento, e.vencimento);
        EXPECT_EQ(t.ValorDocumento, e.valor);
        EXPECT_EQ(t.ValorMoraJuros, e.juros);
        EXPECT_EQ(t.MotivoRejeicaoComando, u8(e.motivo));
        EXPECT_EQ(t.DataCredito, e.credito);
        EXPECT_EQ(t.DataOcorrencia, QDate(2027, 1, 15));
        EXPECT_EQ(t.ValorAbatimento, Currency::fromInt(1));
        EXPECT_EQ(t.ValorDesconto, Currency::fromInt(10));
        EXPECT_EQ(t.ValorLancamento, Currency::fromInt(1230));
        EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromRaw(1000));
        EXPECT_EQ(t.Cedente.CodigoCedente, "12345");
        EXPECT_EQ(t.Cedente.NumeroCPFCGC, "11222333000181");
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "748");
        EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "0101");
        EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "12345");
    }
}

TEST_F(Banco748, OccurrenceAndRejectionTexts)
{
    struct Caso {
        const char* codigo;
        const char* motivo;
    } motivos[] = {
        {"  ", ""},
        {"08", "08-Nosso número inválido"},
        {"63", "63-Entrada para título já cadastrado"},
        // The bank's text of 38 begins with its own code.
        {"38", "38-Pedido para protesto não permitido para o título"},
        {"06", ""},
        {"00", ""},
        {"A ", "A-Aceito"},
        {"D", "D-Desprezado"},
        {"A8", "Recebimento da liquidação fora da rede SICREDI - via compensação eletrônica"},
        {"C6", "C6-Título já liquidado"},
        {"H6", "H6- Recebimento de liquidação fora da rede SICREDI - VLB Superior - Via compensação"},
        {"K7", "K7-Sacado falecido"},
        {"X0", "X0-Pago com cheque"},
        {"X6", "X6-Pago com cheque - bloqueado 24 horas"},
        {"X7", "X7- Pago com cheque - bloqueado 48 horas"},
        {"XB", "XB- Pago com cheque - bloqueado 144 horas"},
        {"B4", "B4 - Outros motivos"},
        {"F5", ""},
        {"ZZ", ""},
    };
    for (const Caso& k : motivos) {
        SCOPED_TRACE(k.codigo);
        EXPECT_EQ(TbkBanco748::VerificaMotivoRejeicaoComando(QString::fromLatin1(k.codigo)), u8(k.motivo));
    }
    EXPECT_EQ(TbkBanco748::VerificaOcorrenciaOriginal(QStringLiteral("  ")), "");
    EXPECT_EQ(TbkBanco748::VerificaOcorrenciaOriginal(QStringLiteral("35")), "35-Aceite do Sacado");
    EXPECT_EQ(TbkBanco748::VerificaOcorrenciaOriginal(QStringLiteral("99")), "");
    EXPECT_EQ(erroDe([] { TbkBanco748::VerificaOcorrenciaOriginal(QStringLiteral("0X")); }),
              u8("Arquivo retorno: \"0X\" não é um número."
                 " A leitura parou nesse ponto; confira se o arquivo é o retorno deste banco, sem alterações, "
                 "e leia-o de novo."));
}

TEST_F(Banco748, ReturnRefusalsDatesAndEmptyFields)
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
        {"no lines", {}, "O retorno está vazio. Não há dados para processar", laOutro},
        // A CNAB240 return says so instead of reading as a return without titles.
        {"a CNAB240 return", {QString(240, QLatin1Char('0')), QString(240, QLatin1Char('0'))},
         "A leitura de arquivo retorno no layout CNAB240 do banco 748 - SICREDI não está disponível. Peça ao banco o "
         "arquivo retorno no layout CNAB400 e leia-o de novo.",
         laCNAB240},
        {"another length", {QString(399, QLatin1Char(' '))}, "Tamanho de registro inválido: 399", laOutro},
        {"not a return", {header400("748", "01REMESSA01COBRANCA"), trailer},
         "retorno.ret não é um arquivo de retorno de cobrança com layout CNAB400", laCNAB400},
        {"another bank", {header400("756"), trailer}, "Este não é um retorno de cobrança do banco 748 - SICREDI",
         laCNAB400},
        {"an occurrence that is not a number",
         {header400(), detalhe400({"262001234", "0000000123", "0X", "100127", "0000000123456", "0000000000033", "  ",
                                   "        "}),
          trailer},
         "Linha 2 do arquivo retorno, posições 109 a 110: \"0X\" não é um número."
         " A leitura parou nesse ponto; confira se o arquivo é o retorno deste banco, sem alterações, "
         "e leia-o de novo.", laCNAB400},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        c.LayoutArquivo = laOutro;
        EXPECT_EQ(erroDe([&] { TbkBanco748::LerRetorno(c, k.linhas); }), u8(k.mensagem));
        EXPECT_EQ(c.LayoutArquivo, k.layout);
        EXPECT_EQ(c.Titulos.Count(), 0);
    }
    // Two-digit years: above 69 are 19xx.
    const struct {
        const char* campo;
        QDate data;
    } datas[] = {{"150170", QDate(1970, 1, 15)}, {"150169", QDate(2069, 1, 15)}, {"000000", QDate()}};
    for (const auto& d : datas) {
        SCOPED_TRACE(d.campo);
        ASSERT_TRUE(TbkBanco748::LerRetorno(
            c, {header400(), detalhe400({"262001234", "0000000123", "02", d.campo, "0000000123456", "0000000000000",
                                         "  ", "        "}),
                trailer}));
        ASSERT_EQ(c.Titulos.Count(), 1);
        EXPECT_EQ(c.Titulos[0].DataVencimento, d.data);
        EXPECT_EQ(c.Titulos[0].TipoOcorrencia, toRetornoRegistroConfirmado);
    }
}

TEST_F(Banco748, ReturnFileThroughTheCollection)
{
    QTemporaryDir pasta;
    TbkCobranca c;
    c.NomeArquivo = pasta.filePath(QStringLiteral("retorno.ret"));
    QFile f(c.NomeArquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fBytesArquivo({header400(),
                           detalhe400({"262001234", "0000000123", "06", "100127", "0000000123456", "0000000000033",
                                       "  ", "20270116"}),
                           test::fTrailerRetorno()}));
    f.close();
    ASSERT_TRUE(c.LerRetorno());
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.Titulos[0].TipoOcorrencia, toRetornoLiquidado);
    EXPECT_TRUE(c.Relatorio().join(QLatin1Char('\n')).contains(u8("SICREDI")));
}

} // namespace
