// The taxes of a bill (the invoice the server writes and the statement's
// summary share them) and the closing day of a billed period.

#include "server/comercial/RegrasFaturamento.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::server;

namespace {

Currency R(const char* texto)
{
    return *Currency::parse(QString::fromLatin1(texto));
}

// The company's settings as a new company gets them, with a 2 % ISS.
TaxasEmpresa empresaPadrao()
{
    TaxasEmpresa e;
    e.Pct_Aliquota = 2;
    e.Pct_IR = 1.5;
    e.Vlr_IR = R("10,00");
    e.Pct_PIS = 0.65;
    e.Pct_Cofins = 3;
    e.Pct_CSLL = 1;
    e.Vlr_Contrib = R("5000,00");
    e.Pct_INSS = 11;
    return e;
}

ImpostosCliente retemTudo(int txAdm)
{
    ImpostosCliente c;
    c.Recibo = 1;
    c.Tx_Adm = txAdm;
    c.Deducao_ISS = c.Deducao_IR = c.Deducao_PCC = c.Deducao_INSS = 0;
    return c;
}

TEST(FaturamentoImpostos, SummaryTable)
{
    struct Caso {
        const char* nome;
        const char* cobrado;
        const char* taxa;
        ImpostosCliente cliente;
        double pctIR;
        const char *txAdm, *bruto, *iss, *ir, *pcc, *inss, *liquido;
    };
    ImpostosCliente recibo = retemTudo(2);
    recibo.Recibo = 0;
    ImpostosCliente naoRetem = retemTudo(0);
    naoRetem.Deducao_ISS = naoRetem.Deducao_IR = naoRetem.Deducao_PCC = naoRetem.Deducao_INSS = 1;
    ImpostosCliente soISS = naoRetem;
    soISS.Deducao_ISS = 0;
    const Caso casos[] = {
        // Tx_Adm 0: the wallet's fee is not charged at all.
        {"fee 0", "1000,00", "5,00", retemTudo(0), 1.5, "0", "1000,00", "20,00", "15,00", "0", "110,00", "855,00"},
        // Tx_Adm 1: the fee is taxed with the charges.
        {"fee 1", "1000,00", "5,00", retemTudo(1), 1.5, "5,00", "1005,00", "20,10", "15,08", "0", "110,55", "859,27"},
        // Tx_Adm 2: the fee goes to the net after the taxes.
        {"fee 2", "1000,00", "5,00", retemTudo(2), 1.5, "5,00", "1005,00", "20,00", "15,00", "0", "110,00", "860,00"},
        {"no wallet fee", "1000,00", "0", retemTudo(1), 1.5, "0", "1000,00", "20,00", "15,00", "0", "110,00", "855,00"},
        // IR equal to the threshold is not withheld; a cent above it is.
        {"IR at threshold", "1000,00", "0", retemTudo(0), 1, "0", "1000,00", "20,00", "0", "0", "110,00", "870,00"},
        {"IR above threshold", "1000,01", "0", retemTudo(0), 1, "0", "1000,01", "20,00", "10,00", "0", "110,00",
         "860,01"},
        // Above the threshold only before rounding: 10,00005 is withheld as 10,00.
        {"IR rounds to threshold", "666,67", "0", retemTudo(0), 1.5, "0", "666,67", "13,33", "10,00", "0", "73,33",
         "570,01"},
        // PIS, COFINS and CSLL from Vlr_Contrib on, not a cent below.
        {"PCC at threshold", "5000,00", "0", retemTudo(0), 1.5, "0", "5000,00", "100,00", "75,00", "232,50", "550,00",
         "4042,50"},
        {"PCC below threshold", "4999,99", "0", retemTudo(0), 1.5, "0", "4999,99", "100,00", "75,00", "0", "550,00",
         "4274,99"},
        // A receipt has no taxes; its net still takes a fee of kind 2.
        {"receipt", "1000,00", "5,00", recibo, 1.5, "5,00", "1005,00", "0", "0", "0", "0", "1005,00"},
        // A tax the client does not withhold is not charged.
        {"nothing withheld", "6000,00", "0", naoRetem, 1.5, "0", "6000,00", "0", "0", "0", "0", "6000,00"},
        {"ISS only", "6000,00", "0", soISS, 1.5, "0", "6000,00", "120,00", "0", "0", "0", "5880,00"},
    };
    for (const Caso& c : casos) {
        TaxasEmpresa e = empresaPadrao();
        e.Pct_IR = c.pctIR;
        const Impostos i = fCalculaImpostos(R(c.cobrado), R(c.taxa), c.cliente, e);
        EXPECT_EQ(i.Vlr_TxAdm, R(c.txAdm)) << c.nome;
        EXPECT_EQ(i.Vlr_Bruto, R(c.bruto)) << c.nome;
        EXPECT_EQ(i.Vlr_ISS, R(c.iss)) << c.nome;
        EXPECT_EQ(i.Vlr_IR, R(c.ir)) << c.nome;
        EXPECT_EQ(i.pcc(), R(c.pcc)) << c.nome;
        EXPECT_EQ(i.Vlr_INSS, R(c.inss)) << c.nome;
        EXPECT_EQ(i.Vlr_Liquido, R(c.liquido)) << c.nome;
        EXPECT_EQ(i.comImpostos, c.cliente.Recibo == 1) << c.nome;
        // The net is what is charged less what the payer withholds.
        EXPECT_EQ(i.Vlr_Base - i.Vlr_Deducoes + (c.cliente.Tx_Adm == 2 ? i.Vlr_TxAdm : Currency()), i.Vlr_Liquido)
            << c.nome;
    }
}

TEST(FaturamentoImpostos, PccSplitsIntoItsThreeTaxes)
{
    const Impostos i = fCalculaImpostos(R("5000,00"), {}, retemTudo(0), empresaPadrao());
    EXPECT_EQ(i.Vlr_PIS, R("32,50"));
    EXPECT_EQ(i.Vlr_Cofins, R("150,00"));
    EXPECT_EQ(i.Vlr_CSLL, R("50,00"));
}

// Per service code each code meets the thresholds on its own, at its own
// rate; INSS stays on the whole base.
TEST(FaturamentoImpostos, PerServiceCode)
{
    const QList<TotalCodServico> codigos = {{1, R("5000,00"), 2}, {2, R("600,00"), 5}};
    const Impostos i = fCalculaImpostos(R("5600,00"), {}, retemTudo(0), empresaPadrao(), codigos);
    EXPECT_EQ(i.Vlr_ISS, R("130,00"));    // 100,00 + 30,00
    EXPECT_EQ(i.pcc(), R("232,50"));      // only the first code reaches 5000
    EXPECT_EQ(i.Vlr_IR, R("75,00"));      // 9,00 of the second is under the threshold
    EXPECT_EQ(i.Vlr_INSS, R("616,00"));
    EXPECT_EQ(i.Vlr_Liquido, R("4546,50"));
}

TEST(FaturamentoImpostos, PercentRoundsHalfAwayFromZeroExactly)
{
    struct Caso {
        const char* valor;
        double pct;
        const char* esperado;
    };
    const Caso casos[] = {
        {"0,50", 1, "0,01"},       // 0,005
        {"0,50", 3, "0,02"},       // 0,015
        {"1000,77", 0.65, "6,51"}, // 6,505005
        {"0,49", 1, "0"},          // 0,0049
        {"-0,50", 1, "-0,01"},
        {"99999999999,99", 11, "10999999999,9989"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fPercentual(R(c.valor), c.pct), R(c.esperado).rounded(2)) << c.valor << " " << c.pct;
}

TEST(FaturamentoPeriodo, ClosingDayCappedAtMonthEnd)
{
    EXPECT_EQ(fDiaDoMes(QDate(2026, 2, 10), 31), QDate(2026, 2, 28));
    EXPECT_EQ(fDiaDoMes(QDate(2028, 2, 1), 30), QDate(2028, 2, 29));
    EXPECT_EQ(fDiaDoMes(QDate(2026, 4, 1), 20), QDate(2026, 4, 20));
    EXPECT_EQ(fDiaDoMes(QDate(2026, 4, 1), 0), QDate(2026, 4, 30));
}

} // namespace
