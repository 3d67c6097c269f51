// The remittance and return files of the banks against the banks' own
// layouts: what a remittance writes at a stated position (the discount's
// limit date, the remittance number past 999, the agreement blocks, the
// amounts of the trailers), the instructions a layout has no code for, the
// amounts and dates a return keeps, the message of a malformed return, and a
// settlement of what each writer wrote read back by its reader.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob001.h"
#include "bankcollection/bancos/bkCob021.h"
#include "bankcollection/bancos/bkCob033.h"
#include "bankcollection/bancos/bkCob041.h"
#include "bankcollection/bancos/bkCob104.h"
#include "bankcollection/bancos/bkCob151.h"
#include "bankcollection/bancos/bkCob237.h"
#include "bankcollection/bancos/bkCob291.h"
#include "bankcollection/bancos/bkCob320.h"
#include "bankcollection/bancos/bkCob275.h"
#include "bankcollection/bancos/bkCob341.h"
#include "bankcollection/bancos/bkCob353.h"
#include "bankcollection/bancos/bkCob356.h"
#include "bankcollection/bancos/bkCob389.h"
#include "bankcollection/bancos/bkCob394.h"
#include "bankcollection/bancos/bkCob399.h"
#include "bankcollection/bancos/bkCob409.h"
#include "bankcollection/bancos/bkCob422.h"
#include "bankcollection/bancos/bkCob479.h"
#include "bankcollection/bancos/bkCob745.h"
#include "bankcollection/bancos/bkCob748.h"
#include "bankcollection/bancos/bkCob756.h"
#include "bankcollection/bancos/bkRegistraBancos.h"

#include <functional>

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::u8;

namespace {

class ArquivosBancos : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraBancos(); }
};

// The worked title of a bank, numbered "123", due 10/01/2027, of 150,25.
void tituloDoBanco(TbkTitulo& t, const QString& banco)
{
    const TbkTitulo vazio;
    t.Assign(vazio);
    test::pTituloExemplo(t);
    if (test::kBancosRestantes.contains(banco))
        test::pTituloDosBancosRestantes(t, banco);
    else
        test::pTituloDoBanco(t, banco);
    t.SeuNumero = QStringLiteral("123");
    t.DataDocumento = QDate(2026, 12, 14);
    t.DataVencimento = QDate(2027, 1, 10);
    t.ValorDocumento = Currency::fromRaw(1502500);
}

// The lines the title's bank writes in the layout for a collection of the
// title alone (file number 7 unless given, written 14/12/2026 10:30:15).
QStringList remessa(const TbkTitulo& t, TLayoutArquivo layout = laCNAB400, int numero = 7)
{
    TbkCobranca c;
    c.LayoutArquivo = layout;
    c.NumeroArquivo = numero;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15));
    c.Titulos.Add(t);
    return test::fLinhasRemessa(c);
}

QStringList remessaDe(const char* banco, const std::function<void(TbkTitulo&)>& muda = {},
                      TLayoutArquivo layout = laCNAB400, int numero = 7)
{
    TbkTitulo t;
    tituloDoBanco(t, QString::fromLatin1(banco));
    if (muda)
        muda(t);
    return remessa(t, layout, numero);
}

QString campo(const QString& linha, int inicio, int tamanho)
{
    return linha.mid(inicio - 1, tamanho);
}

// ---------------------------------------------------------------------------
// Remittances

TEST_F(ArquivosBancos, Cnab400DiscountLimitIsTheTitlesDiscountDateElseTheDueDate)
{
    for (const char* banco : {"001", "033", "104", "237", "341", "756"}) {
        SCOPED_TRACE(banco);
        const QStringList comData = remessaDe(banco, [](TbkTitulo& t) {
            t.ValorDesconto = Currency::fromInt(5);
            t.DataDesconto = QDate(2027, 1, 5);
        });
        EXPECT_EQ(campo(comData[1], 174, 6), u8("050127"));
        const QStringList semData = remessaDe(banco, [](TbkTitulo& t) { t.ValorDesconto = Currency::fromInt(5); });
        EXPECT_EQ(campo(semData[1], 174, 6), u8("100127"));
    }
}

TEST_F(ArquivosBancos, ARemittanceNumberPast999KeepsItsLastThreeDigits)
{
    struct Caso {
        const char* banco;
        QList<int> registros; // 1-based records that carry the number at 392-394
    } casos[] = {
        {"033", {1}},
        {"353", {1}},
        {"409", {3}},
        {"422", {1, 2, 3}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.banco);
        const QStringList linhas = remessaDe(k.banco, {}, laCNAB400, 1234);
        ASSERT_EQ(linhas.size(), 3);
        for (int r : k.registros)
            EXPECT_EQ(campo(linhas[r - 1], 392, 3), u8("234")) << "record " << r;
    }
}

TEST_F(ArquivosBancos, AnInstructionTheLayoutHasNoCodeForRefusesTheTitle)
{
    // Cancelling a rebate has no code for 409, 422 and 745, a write-off none
    // for 422 and 745, a change of the payer's address none for any.
    struct Caso {
        const char* banco;
        TTipoOcorrencia tipo;
    } casos[] = {
        {"409", toRemessaCancelarAbatimento},
        {"422", toRemessaCancelarAbatimento},
        {"422", toRemessaBaixar},
        {"745", toRemessaCancelarAbatimento},
        {"745", toRemessaBaixar},
        {"291", toRemessaAlterarNomeEnderecoSacado},
        {"320", toRemessaAlterarNomeEnderecoSacado},
        {"394", toRemessaAlterarNomeEnderecoSacado},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.banco) + " " + std::to_string(int(k.tipo)));
        TbkTitulo t;
        tituloDoBanco(t, QString::fromLatin1(k.banco));
        t.TipoOcorrencia = k.tipo;
        TbkCobranca c;
        c.LayoutArquivo = laCNAB400;
        c.Titulos.Add(t);
        QStringList linhas;
        const auto& classe = fBancoComOperacao(QString::fromLatin1(k.banco), QStringLiteral("GerarRemessa"));
        EXPECT_EQ(erroDe([&] { classe.GerarRemessa(c, linhas); }),
                  u8("Ocorrência inválida em remessa - Nosso número: %1 / Seu "
                     "número: 123")
                      .arg(t.NossoNumero));
    }
    // What the layouts do say still goes out.
    EXPECT_EQ(campo(remessaDe("409", [](TbkTitulo& t) { t.TipoOcorrencia = toRemessaBaixar; })[1], 109, 2), u8("02"));
    EXPECT_EQ(campo(remessaDe("422", [](TbkTitulo& t) { t.TipoOcorrencia = toRemessaProtestar; })[1], 109, 2),
              u8("09"));
}

TEST_F(ArquivosBancos, Bank041AcceptanceAndBeneficiaryCodeAsTheHeaderWritesIt)
{
    const QStringList aceito = remessaDe("041", [](TbkTitulo& t) { t.AceiteDocumento = adSim; });
    EXPECT_EQ(campo(aceito[1], 150, 1), u8("A"));
    EXPECT_EQ(campo(remessaDe("041")[1], 150, 1), u8("N"));
    // The beneficiary code zero-filled in the detail (18-29) as in the header
    // (27-38).
    EXPECT_EQ(campo(aceito[0], 27, 12), u8("000000012345"));
    EXPECT_EQ(campo(aceito[1], 18, 12), u8("000000012345"));
}

TEST_F(ArquivosBancos, Bank001PayersDistrictAndTheCnab240AgreementBlocks)
{
    const QStringList c400 = remessaDe("001");
    EXPECT_EQ(campo(c400[1], 275, 40), u8("AV. BRASIL 2000 GALPAO 3                "));
    EXPECT_EQ(campo(c400[1], 315, 12), u8("DISTRITO IND"));
    EXPECT_EQ(campo(c400[1], 327, 8), u8("13050000"));

    const QStringList c240 = remessaDe(
        "001", [](TbkTitulo& t) { t.CarteiraVariacao = QStringLiteral("019"); }, laCNAB240);
    // File header 33-52 and batch header 34-53: agreement, "0014", wallet,
    // variation, blanks.
    EXPECT_EQ(campo(c240[0], 33, 20), u8("001234567001418019  "));
    EXPECT_EQ(campo(c240[0], 33, 20), campo(c240[1], 34, 20));
    // Batch header 200-207: no credit date, zeros (001 and 748).
    EXPECT_EQ(campo(c240[1], 200, 8), u8("00000000"));
    EXPECT_EQ(campo(remessaDe("748", {}, laCNAB240)[1], 200, 8), u8("00000000"));
}

TEST_F(ArquivosBancos, Bank104Cnab240FollowsTheLayoutOfItsSlips)
{
    const QStringList linhas = remessaDe(
        "104", [](TbkTitulo& t) { t.NossoNumero = QStringLiteral("123456789012345"); }, laCNAB240);
    ASSERT_EQ(linhas.size(), 6);
    // The headers' positions of the bank's own, numeric.
    EXPECT_EQ(campo(linhas[0], 33, 20), u8("00000000000000000000"));
    EXPECT_EQ(campo(linhas[1], 34, 6), u8("200456"));
    EXPECT_EQ(campo(linhas[1], 40, 14), u8("00000000000000"));
    // From the agency on (file header 53-72, batch header 54-73, segment P
    // 18-37): agency 5, its digit, the beneficiary's code 6, eight zeros.
    const QString beneficiario = u8("01234620045600000000");
    EXPECT_EQ(campo(linhas[0], 53, 20), beneficiario);
    EXPECT_EQ(campo(linhas[1], 54, 20), beneficiario);
    EXPECT_EQ(campo(linhas[2], 18, 20), beneficiario);
    // Segment P 38-57: zeros, the modality "14" and the 15-digit nosso número.
    EXPECT_EQ(campo(linhas[2], 38, 20), u8("00014123456789012345"));
    // The batch trailer: records, then the title count and their total.
    EXPECT_EQ(campo(linhas[4], 18, 6), u8("000004"));
    EXPECT_EQ(campo(linhas[4], 24, 6), u8("000001"));
    EXPECT_EQ(campo(linhas[4], 30, 17), u8("00000000000015025"));

    // A wallet without registration is modality "24"; a number of 16 digits
    // does not fit the field.
    EXPECT_EQ(campo(remessaDe(
                        "104", [](TbkTitulo& t) { t.Carteira = QStringLiteral("02"); }, laCNAB240)[2],
                    38, 20),
              u8("00024000000000000123"));
    TbkTitulo longo;
    tituloDoBanco(longo, QStringLiteral("104"));
    longo.NossoNumero = QStringLiteral("1234567890123456");
    EXPECT_TRUE(
        erroDe([&] { remessa(longo, laCNAB240); }).contains(u8("não cabe nos 15 dígitos do campo da posição 43")));
}

TEST_F(ArquivosBancos, Bank748Cnab240AgencyAloneAndTheWholeNossoNumero)
{
    const auto segmentoP = [](const char* agencia) {
        return remessaDe(
            "748", [agencia](TbkTitulo& t) { t.Cedente.ContaBancaria.CodigoAgencia = QString::fromLatin1(agencia); },
            laCNAB240)[2];
    };
    EXPECT_EQ(campo(segmentoP("010102"), 18, 5), u8("00101"));
    // An agency that does not start with 0 is written too.
    EXPECT_EQ(campo(segmentoP("210102"), 18, 5), u8("02101"));

    TbkTitulo t;
    tituloDoBanco(t, QStringLiteral("748"));
    const QString p = remessa(t, laCNAB240)[2];
    // Year, byte "2", sequence and digit, as the slip's nosso número.
    const QString nosso = TbkBanco748::AnoNossoNumero(t) + u8("200123") + TbkBanco748::CalcularDigitoNossoNumero(t);
    EXPECT_EQ(campo(p, 38, 20), nosso.leftJustified(20, QLatin1Char(' ')));
}

TEST_F(ArquivosBancos, Bank422NossoNumeroAndTrailerTotalInCents)
{
    const QStringList linhas = remessaDe("422");
    EXPECT_EQ(campo(linhas[1], 63, 9), u8("000012345"));
    EXPECT_EQ(campo(linhas[2], 369, 8), u8("00000001"));
    EXPECT_EQ(campo(linhas[2], 377, 15), u8("000000000015025"));
}

// ---------------------------------------------------------------------------
// Returns

QString header400(const char* banco, std::initializer_list<std::pair<int, const char*>> mais = {})
{
    QString h = test::fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {95, "140127"}});
    h.replace(76, 3, QString::fromLatin1(banco));
    for (const auto& [inicio, texto] : mais)
        h.replace(inicio - 1, int(strlen(texto)), QString::fromLatin1(texto));
    return h;
}

// The one title a return gives, read by ler into t.
void lido(TbkTitulo& t, bool (*ler)(TbkCobranca&, const QStringList&), const QStringList& linhas)
{
    TbkCobranca c;
    c.NomeArquivo = QStringLiteral("retorno.ret");
    EXPECT_TRUE(ler(c, linhas));
    ASSERT_EQ(c.Titulos.Count(), 1);
    t.Assign(c.Titulos[0]);
}

TEST_F(ArquivosBancos, Cnab400ReturnAmountsAndDatesAtTheBanksPositions)
{
    // Bank 001: the tariff (182-188) is the collection fee, other expenses
    // follow (189-201).
    TbkTitulo b001;
    lido(b001, &TbkBanco001::LerRetorno,
         {header400("001", {{41, "000000"}, {101, "0000001"}}),
          test::fLinhaRetorno({{1, "7"}, {109, "06"}, {176, "130127"}, {182, "0000250"}, {189, "0000000000075"}}),
          test::fTrailerRetorno()});
    EXPECT_EQ(b001.ValorDespesaCobranca, Currency::fromRaw(25000));
    EXPECT_EQ(b001.ValorOutrasDespesas, Currency::fromRaw(7500));
    EXPECT_EQ(b001.DataCredito, QDate(2027, 1, 13));
    // Bank 756: the tariff at 182-188.
    TbkTitulo b756;
    lido(b756, &TbkBanco756::LerRetorno,
         {header400("756", {{101, "0000001"}}), test::fLinhaRetorno({{1, "1"}, {109, "06"}, {182, "0000250"}}),
          test::fTrailerRetorno()});
    EXPECT_EQ(b756.ValorDespesaCobranca, Currency::fromRaw(25000));
    // Bank 033: the credit date of 296-301, not the occurrence's.
    TbkTitulo b033;
    lido(b033, &TbkBanco033::LerRetorno,
         {header400("033"), test::fLinhaRetorno({{1, "1"}, {109, "06"}, {111, "120127"}, {296, "150127"}}),
          test::fTrailerRetorno()});
    EXPECT_EQ(b033.DataOcorrencia, QDate(2027, 1, 12));
    EXPECT_EQ(b033.DataCredito, QDate(2027, 1, 15));
    // Bank 041: IOF at 215-227, other credits at 280-292, the amount paid at
    // 254-266.
    TbkTitulo b041;
    lido(b041, &TbkBanco041::LerRetorno,
         {header400("041"),
          test::fLinhaRetorno(
              {{1, "1"}, {109, "06"}, {215, "0000000000012"}, {254, "0000000015025"}, {280, "0000000000300"}}),
          test::fTrailerRetorno()});
    EXPECT_EQ(b041.ValorIOF, Currency::fromRaw(1200));
    EXPECT_EQ(b041.ValorOutrosCreditos, Currency::fromRaw(30000));
    EXPECT_EQ(b041.ValorLancamento, Currency::fromRaw(1502500));
}

QString loteRetorno240(const char* banco, const char* numero)
{
    return test::fLoteRetorno240(banco, "12012027", numero);
}

// Segment U of a settlement: paid 150,25, credited 147,75 on 13/01/2027,
// the occurrence of 12/01/2027.
QString segmentoULiquidado(const char* banco)
{
    return test::fLinhaRetorno({{1, banco},
                                {4, "0001"},
                                {8, "3"},
                                {14, "U"},
                                {78, "000000000015025"},
                                {93, "000000000014775"},
                                {138, "12012027"},
                                {146, "13012027"}},
                               240);
}

TEST_F(ArquivosBancos, Cnab240ReturnFileNumberAndAmountCredited)
{
    // Bank 001: the file number is 184-191 whole.
    TbkCobranca c;
    const QStringList r001 = {test::fHeaderRetorno240("001", {}), loteRetorno240("001", "00000812"),
                              test::fTrailerRetorno240("001", '5'), test::fTrailerRetorno240("001", '9')};
    ASSERT_TRUE(TbkBanco001::LerRetorno(c, r001));
    EXPECT_EQ(c.NumeroArquivo, 812);

    // Bank 104: a settlement keeps the amount credited (segment U 93-107)
    // and the nosso número of 15 digits after the modality (T 40-41, 42-56).
    const QStringList r104
        = {test::fHeaderRetorno240("104", {}),
           loteRetorno240("104", "00000007"),
           test::fLinhaRetorno({{1, "104"},
                                {8, "3"},
                                {14, "T"},
                                {16, "06"},
                                {40, "14"},
                                {42, "123456789012345"},
                                {74, "10012027"},
                                {82, "000000000015025"}},
                               240),
           segmentoULiquidado("104"),
           test::fTrailerRetorno240("104", '5'),
           test::fTrailerRetorno240("104", '9')};
    TbkTitulo t;
    lido(t, &TbkBanco104::LerRetorno, r104);
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, "123456789012345");
    EXPECT_EQ(t.ValorLancamento, Currency::fromRaw(1477500));
    EXPECT_EQ(t.DataCredito, QDate(2027, 1, 13));
}

TEST_F(ArquivosBancos, AMalformedReturnFieldNamesTheLinePositionsAndWhatWasExpected)
{
    const QString fim = u8(" A leitura parou nesse ponto; confira se o arquivo é "
                           "o retorno deste banco, sem alterações, e "
                           "leia-o de novo.");
    struct Caso {
        const char* nome;
        bool (*ler)(TbkCobranca&, const QStringList&);
        QStringList linhas;
        QString mensagem;
    } casos[] = {
        {"237 value with a letter",
         &TbkBanco237::LerRetorno,
         {header400("237", {{109, "00007"}}), test::fLinhaRetorno({{1, "1"}, {109, "06"}, {153, "00000000150X5"}}),
          test::fTrailerRetorno()},
         u8("Linha 2 do arquivo retorno, posições 153 a 165: \"00000000150X5\" "
            "não é um valor (só dígitos, com os "
            "centavos nos dois últimos).")
             + fim},
        {"341 impossible date",
         &TbkBanco341::LerRetorno,
         {header400("341", {{109, "00007"}}), test::fLinhaRetorno({{1, "1"}, {109, "06"}}),
          test::fLinhaRetorno({{1, "1"}, {109, "06"}, {111, "311327"}}), test::fTrailerRetorno()},
         u8("Linha 3 do arquivo retorno, posições 111 a 116: \"311327\" não é "
            "uma data no formato ddmmaa.")
             + fim},
        {"001 blank occurrence",
         &TbkBanco001::LerRetorno,
         {header400("001", {{41, "000000"}, {101, "0000001"}}), test::fLinhaRetorno({{1, "7"}}),
          test::fTrailerRetorno()},
         u8("Linha 2 do arquivo retorno, posições 109 a 110: \"  \" não é um "
            "número.")
             + fim},
        {"104 CNAB240 date of segment U",
         &TbkBanco104::LerRetorno,
         {test::fHeaderRetorno240("104", {}), loteRetorno240("104", "00000007"),
          test::fLinhaRetorno({{1, "104"}, {8, "3"}, {14, "T"}, {16, "06"}}, 240),
          test::fLinhaRetorno({{1, "104"}, {8, "3"}, {14, "U"}, {146, "3202202X"}}, 240),
          test::fTrailerRetorno240("104", '5'), test::fTrailerRetorno240("104", '9')},
         u8("Linha 4 do arquivo retorno, posições 146 a 153: \"3202202X\" não é "
            "uma data no formato ddmmaaaa.")
             + fim},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        c.NomeArquivo = QStringLiteral("retorno.ret");
        EXPECT_EQ(erroDe([&] { k.ler(c, k.linhas); }), k.mensagem);
    }
}

// ---------------------------------------------------------------------------
// A settlement of the remitted title, read back

// Where a bank's CNAB400 return keeps what a settlement brings.
struct TbkRetornoBanco400 {
    const char* banco;
    bool (*ler)(TbkCobranca&, const QStringList&);
    std::initializer_list<std::pair<int, const char*>> header; // beyond the common fields
    const char* registro; // the detail's record type
    const char* liquidacao; // the settlement's occurrence code at 109-110
    int tarifa, larguraTarifa; // the collection fee; 0: not read
    int pago; // the amount paid or credited (13 digits); 0: not read
    int credito; // the credit date; 0: the occurrence's day; -1: none
    bool vencimento = true; // the due date (147-152) is read
    const char* dataCredito = "130127"; // 13/01/2027 as the bank writes it
    int vencimentoRemessa = 121, valorRemessa = 127; // where the remittance detail has them
    // Banks that read no table of occurrences keep the answer as read.
    TTipoOcorrencia tipo = toRetornoLiquidado;
    // The title of the collection whose return the reader reads, when the
    // bank's sample title is of another.
    void (*muda)(TbkTitulo&) = nullptr;
};

TEST_F(ArquivosBancos, EveryBanksCnab400SettlementOfItsRemittanceReadsBack)
{
    const TbkRetornoBanco400 bancos[] = {
        {"001", &TbkBanco001::LerRetorno, {{41, "000000"}, {101, "0000007"}}, "7", "06", 182, 7, 306, 176},
        {"033", &TbkBanco033::LerRetorno, {}, "1", "06", 176, 13, 254, 296},
        {"041", &TbkBanco041::LerRetorno, {}, "1", "06", 176, 13, 254, 296},
        {"104", &TbkBanco104::LerRetorno, {}, "1", "21", 176, 13, 254, 294},
        {"237", &TbkBanco237::LerRetorno, {{109, "00007"}}, "1", "06", 176, 13, 254, 296},
        {"341", &TbkBanco341::LerRetorno, {{109, "00007"}}, "1", "06", 176, 13, 254, 296},
        {"409", &TbkBanco409::LerRetorno, {}, "1", "06", 176, 13, 254, 0, false},
        {"422", &TbkBanco422::LerRetorno, {}, "1", "06", 176, 13, 254, 0, false},
        {"756", &TbkBanco756::LerRetorno, {{101, "0000007"}}, "1", "06", 182, 7, 254, 176},
        {"291", &TbkBanco291::LerRetorno, {}, "1", "06", 202, 13, 254, 0, false},
        {"320", &TbkBanco320::LerRetorno, {}, "1", "06", 176, 13, 254, 0, false},
        {"394", &TbkBanco394::LerRetorno, {}, "1", "06", 176, 13, 254, 0, false},
        {"745", &TbkBanco745::LerRetorno, {}, "1", "06", 176, 13, 254, 0, false},
        {"356", &TbkBanco356::LerRetorno, {}, "1", "06", 176, 13, 254, 296},
        {"353", &TbkBanco353::LerRetorno, {}, "1", "06", 176, 13, 0, 0, false},
        {"021", &TbkBanco021::LerRetorno, {{101, "0000007"}}, "1", "06", 176, 13, 0, -1, false, "", 121, 127,
         toRetornoOutrasOcorrencias},
        {"275", &TbkBanco275::LerRetorno, {}, "1", "06", 176, 13, 254, 296, false, "130127", 121, 127,
         toRetornoOutrasOcorrencias},
        {"389", &TbkBanco389::LerRetorno, {}, "1", "06", 176, 13, 0, 296, false, "130127", 121, 127,
         toRetornoOutrasOcorrencias},
        {"479", &TbkBanco479::LerRetorno, {}, "1", "06", 176, 13, 0, 286, false, "130127", 119, 125},
        {"748", &TbkBanco748::LerRetorno, {{97, "270114"}}, "1", "06", 176, 13, 254, 329, true, "20270113"},
        // Bank 399 returns the registered collection (CSB: an 11-digit
        // beneficiary code, wallet 1); its credit is the day of the settlement.
        {"399", &TbkBanco399::LerRetorno, {}, "1", "06", 0, 0, 254, 0, true, "130127", 121, 127, toRetornoLiquidado,
         [](TbkTitulo& t) {
             t.Cedente.CodigoCedente = QStringLiteral("12345678901");
             t.Carteira = QStringLiteral("1");
         }},
    };
    for (const TbkRetornoBanco400& b : bancos) {
        SCOPED_TRACE(b.banco);
        const QStringList escrito = remessaDe(b.banco, b.muda);
        ASSERT_EQ(escrito.size(), 3);
        // The bank echoes the due date and the value the remittance carried
        // (121-126 and 127-139 of most banks) and adds what it did.
        const QString detalhe = escrito[1];
        QString l = test::fLinhaRetorno({{109, b.liquidacao}, {111, "120127"}});
        const auto poe = [&l](int inicio, const QString& texto) { l.replace(inicio - 1, texto.size(), texto); };
        poe(1, QString::fromLatin1(b.registro));
        poe(147, campo(detalhe, b.vencimentoRemessa, 6));
        poe(153, campo(detalhe, b.valorRemessa, 13));
        if (b.tarifa)
            poe(b.tarifa, QString(b.larguraTarifa - 3, QLatin1Char('0')) + u8("250"));
        if (b.pago)
            poe(b.pago, u8("0000000014775"));
        if (b.credito > 0)
            poe(b.credito, QString::fromLatin1(b.dataCredito));
        TbkTitulo t;
        lido(t, b.ler, {header400(b.banco, b.header), l, test::fTrailerRetorno()});
        EXPECT_EQ(t.TipoOcorrencia, b.tipo);
        if (b.tipo == toRetornoOutrasOcorrencias) {
            EXPECT_EQ(t.OcorrenciaOriginal, QString::fromLatin1(b.liquidacao));
        }
        EXPECT_EQ(t.DataOcorrencia, QDate(2027, 1, 12));
        if (b.vencimento) {
            EXPECT_EQ(t.DataVencimento, QDate(2027, 1, 10));
        }
        EXPECT_EQ(t.ValorDocumento, Currency::fromRaw(1502500));
        if (b.tarifa) {
            EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromRaw(25000));
        }
        if (b.pago) {
            EXPECT_EQ(t.ValorLancamento, Currency::fromRaw(1477500));
        }
        EXPECT_EQ(t.DataCredito, b.credito > 0 ? QDate(2027, 1, 13) : b.credito == 0 ? QDate(2027, 1, 12) : QDate());
    }
}

TEST_F(ArquivosBancos, EveryBanksCnab240SettlementOfItsRemittanceReadsBack)
{
    // Where the bank's segment P writes the due date and the value, where
    // its T echoes them (and the fee), and where its U has the credit date.
    const struct {
        const char* banco;
        bool (*ler)(TbkCobranca&, const QStringList&);
        // The writer called by name when GerarRemessa writes another layout.
        bool (*gerar)(TbkCobranca&, QStringList&) = nullptr;
        int vencimentoP = 78, valorP = 86, vencimentoT = 74, valorT = 82;
        int tarifa = 199; // 0: not read
        int credito = 146;
        bool pago = true, ocorrencia = true; // U 93-107 and 138-145 read
    } bancos[] = {
        {"001", &TbkBanco001::LerRetorno},
        {"104", &TbkBanco104::LerRetorno},
        {"756", &TbkBanco756::LerRetorno},
        {"033", &TbkBanco033::LerRetornoCNAB240, &TbkBanco033::GerarRemessaCNAB240, 78, 86, 70, 78, 194},
        {"151", &TbkBanco151::LerRetorno, nullptr, 79, 87, 72, 80, 0, 149, false, false},
    };
    for (const auto& b : bancos) {
        const char* banco = b.banco;
        SCOPED_TRACE(banco);
        QStringList escrito;
        if (b.gerar) {
            TbkTitulo titulo;
            tituloDoBanco(titulo, QString::fromLatin1(banco));
            TbkCobranca c;
            c.LayoutArquivo = laCNAB240;
            c.NumeroArquivo = 7;
            c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15));
            c.Titulos.Add(titulo);
            ASSERT_TRUE(b.gerar(c, escrito));
        } else {
            escrito = remessaDe(banco, {}, laCNAB240);
        }
        ASSERT_GE(escrito.size(), 6);
        const QString p = escrito[2];
        ASSERT_EQ(campo(p, 14, 1), u8("P"));
        // Segment T echoes the due date and value of segment P with the fee;
        // U the amount credited and the dates.
        QString tt = test::fLinhaRetorno({{1, banco}, {4, "0001"}, {8, "3"}, {14, "T"}, {16, "06"}}, 240);
        tt.replace(b.vencimentoT - 1, 8, campo(p, b.vencimentoP, 8));
        tt.replace(b.valorT - 1, 15, campo(p, b.valorP, 15));
        if (b.tarifa)
            tt.replace(b.tarifa - 1, 15, u8("000000000000250"));
        QString u = segmentoULiquidado(banco);
        u.replace(145, 8, QString(8, QLatin1Char(' ')));
        u.replace(b.credito - 1, 8, u8("13012027"));
        TbkTitulo t;
        lido(t, b.ler,
             {test::fHeaderRetorno240(banco, {}), loteRetorno240(banco, "00000007"), tt, u,
              test::fTrailerRetorno240(banco, '5'), test::fTrailerRetorno240(banco, '9')});
        EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
        EXPECT_EQ(t.DataVencimento, QDate(2027, 1, 10));
        EXPECT_EQ(t.ValorDocumento, Currency::fromRaw(1502500));
        if (b.tarifa) {
            EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromRaw(25000));
        }
        if (b.pago) {
            EXPECT_EQ(t.ValorLancamento, Currency::fromRaw(1477500));
        }
        if (b.ocorrencia) {
            EXPECT_EQ(t.DataOcorrencia, QDate(2027, 1, 12));
        }
        EXPECT_EQ(t.DataCredito, QDate(2027, 1, 13));
    }
}

} // namespace
