// Amounts and dates in words: the report controls' routines (the labels'
// texts, with the blanks their word tables carry) and the receipts' routine
// (words between a prefix and a suffix, laid out over fixed lines).

#include "packages/controls/DLV_Extenso.h"
#include "packages/support/UExtenso_Packs.h"

#include "platform/data/Errors.h"
#include "platform/report/Report.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vemo;

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

// --- Report controls: ValorExtenso, DataExtenso, StrZero ---------------------------------

TEST(DlvValorExtenso, WordsAsTheTablesWriteThem)
{
    struct Row {
        const char* name;
        double value;
        const char* words;
    } rows[] = {
        {"zero gives no words", 0.00, ""},
        {"one real, singular", 1.00, "UM REAL"},
        {"one hundred exactly", 100.00, "CEM REAIS"},
        {"one hundred and one", 101.00, "CENTO E UM REAIS"},
        {"cents only, no leading join", 0.50, "CINQUENTA CENTAVOS"},
        {"one cent, singular", 0.01, "UM CENTAVO"},
        {"one real and one cent", 1.01, "UM REAL E UM CENTAVO"},
        {"one thousand is um mil", 1000.00, "UM MIL REAIS"},
        {"thousands joined to units by blank E blank", 1500.00, "UM MIL  E QUINHENTOS REAIS"},
        {"millions without units, plural", 2000000.00, "DOIS MILHOES REAIS"},
        {"tens and a unit with its leading blank", 23.00, "VINTE E  TRES REAIS"},
        {"no join between millions and units", 1000001.00, "UM MILHAO UM REAIS"},
        {"every group with cents", 1234.56,
         "UM MIL  E DUZENTOS E TRINTA E  QUATRO REAIS E CINQUENTA E  SEIS CENTAVOS"},
        {"twelve keeps its leading blank", 12.00, " DOZE REAIS"},
        {"three keeps its leading blank", 3.00, " TRES REAIS"},
        {"largest amount", 999999999.99,
         "NOVECENTOS E NOVENTA E  NOVE MILHOES NOVECENTOS E NOVENTA E  NOVE MIL  E NOVECENTOS E NOVENTA E  NOVE "
         "REAIS E NOVENTA E  NOVE CENTAVOS"},
        {"rounded to cents", 2.675, "DOIS REAIS E SESSENTA E  OITO CENTAVOS"},
        {"one thousand million is beyond the words", 1000000000.00, ""},
        {"negative amounts are beyond the words", -5.00, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(dlv::ValorExtenso("REAL", "REAIS", r.value), u8(r.words));
    }
}

TEST(DlvValorExtenso, CurrencyWordsAreUsedAsGiven)
{
    EXPECT_EQ(dlv::ValorExtenso("Dólar", "Dólares", 1.00), u8("UM Dólar"));
    EXPECT_EQ(dlv::ValorExtenso("Dólar", "Dólares", 2000.00), u8("DOIS MIL Dólares"));
}

TEST(DlvStrZero, PadsWithZerosOnTheLeft)
{
    EXPECT_EQ(dlv::StrZero(1234.5, 13, 2), u8("0000001234.50"));
    EXPECT_EQ(dlv::StrZero(0.005, 13, 2), u8("0000000000.01"));
    EXPECT_EQ(dlv::StrZero(42, 5, 0), u8("00042"));
    // The sign stays between the zeros and the digits.
    EXPECT_EQ(dlv::StrZero(-5, 8, 2), u8("000-5.00"));
}

TEST(DlvDataExtenso, DayMonthNameAndYearAfterTheCity)
{
    struct Row {
        const char* name;
        const char* city;
        QDate date;
        const char* text;
    } rows[] = {
        {"first day is 1º", "São Paulo", QDate(2024, 3, 1), "São Paulo, 1º de Março de 2024"},
        {"second day plain", "São Paulo", QDate(2024, 3, 2), "São Paulo, 2 de Março de 2024"},
        {"no leading zero", "Recife", QDate(2023, 12, 9), "Recife, 9 de Dezembro de 2023"},
        {"blank city adds nothing", "   ", QDate(2025, 1, 31), "31 de Janeiro de 2025"},
        {"empty city adds nothing", "", QDate(2025, 1, 31), "31 de Janeiro de 2025"},
        {"outer blanks of the city kept", " Natal ", QDate(2025, 2, 10), " Natal , 10 de Fevereiro de 2025"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(dlv::DataExtenso(u8(r.city), r.date), u8(r.text));
    }
}

TEST(DlvControls, CaptionsFollowTheirProperties)
{
    Report report;
    Band* band = report.AddBand(BandType::Detail, "Detalhe", 40);

    auto* data = band->Add<dlv::TQRDLV_DataExtenso>("QRDLVData", 0, 0, 300, 20);
    EXPECT_EQ(data->Cidade(), u8("CIDADE"));
    EXPECT_EQ(data->Data(), QDate::currentDate());
    EXPECT_EQ(data->Caption(), dlv::DataExtenso("CIDADE", QDate::currentDate()));
    data->SetData(QDate(2024, 3, 1));
    data->SetCidade("Campinas");
    EXPECT_EQ(data->Caption(), u8("Campinas, 1º de Março de 2024"));

    auto* valor = band->Add<dlv::TQRDLV_ValorExtenso>("QRDLVValor", 0, 20, 300, 20);
    EXPECT_EQ(valor->Caption(), u8("")); // the constructor only sets the defaults
    valor->SetValor(Currency::fromInt(2));
    EXPECT_EQ(valor->Caption(), u8("DOIS REAIS"));
    valor->SetMoedaPlural("reais");
    EXPECT_EQ(valor->Caption(), u8("DOIS reais"));
    valor->SetMoedaSingular("real");
    valor->SetValor(Currency::fromInt(1));
    EXPECT_EQ(valor->Caption(), u8("UM real"));
}

// --- Receipts: TextoExtenso, DistribuiExtenso ------------------------------------------------

TEST(PacksTextoExtenso, WordsBetweenPrefixAndSuffix)
{
    struct Row {
        const char* name;
        double value;
        int currency;
        const char* text;
    } rows[] = {
        {"one real", 1.00, packs::tmReal, " UM REAL  "},
        {"currency 0 is real", 1.00, packs::tmPadrao, " UM REAL  "},
        {"dollars", 2.00, packs::tmDolar, " DOIS DOLARES  "},
        {"cruzeiro", 1.00, packs::tmCruzeiro, " UM CRUZEIRO  "},
        {"one hundred exactly", 100.00, packs::tmReal, " CEM REAIS  "},
        {"one hundred and one", 101.00, packs::tmReal, " CENTO E UM REAIS  "},
        {"one thousand is um mil", 1000.00, packs::tmReal, " UM MIL REAIS  "},
        {"two million", 2000000.00, packs::tmReal, " DOIS MILHOES DE REAIS  "},
        {"cents only, no leading join", 0.50, packs::tmReal, " CINQUENTA CENTAVOS "},
        {"one cent", 0.01, packs::tmReal, " UM CENTAVO "},
        {"thousands and units joined without cents", 1500.00, packs::tmReal, " UM MIL E QUINHENTOS REAIS  "},
        {"thousands and units joined with cents too", 1500.25, packs::tmReal,
         " UM MIL E QUINHENTOS REAIS  E VINTE E  CINCO CENTAVOS "},
        {"twelve keeps its leading blank", 12.00, packs::tmReal, "  DOZE REAIS  "},
        {"one million and one", 1000001.00, packs::tmReal, " UM MILHAO E UM REAIS  "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(packs::TextoExtenso(r.value, "", "", r.currency), u8(r.text));
    }
    EXPECT_EQ(packs::TextoExtenso(10.00, "RECEBEMOS", "(DEZ)", packs::tmReal), u8("RECEBEMOS DEZ REAIS  (DEZ)"));
}

TEST(PacksTextoExtenso, JoinsAsPortugueseWritesThem)
{
    // Read single-spaced, as the receipts print it.
    struct Row {
        double value;
        const char* text;
    } rows[] = {
        {0.05, "CINCO CENTAVOS"},
        {1.00, "UM REAL"},
        {2100.00, "DOIS MIL E CEM REAIS"},
        {2100.50, "DOIS MIL E CEM REAIS E CINQUENTA CENTAVOS"},
        {2150.50, "DOIS MIL CENTO E CINQUENTA REAIS E CINQUENTA CENTAVOS"},
        {2045.00, "DOIS MIL E QUARENTA E CINCO REAIS"},
        {3000.00, "TRES MIL REAIS"},
        {1000000.00, "UM MILHAO DE REAIS"},
        {5000000.10, "CINCO MILHOES DE REAIS E DEZ CENTAVOS"},
        {1000100.00, "UM MILHAO E CEM REAIS"},
        {1001000.00, "UM MILHAO E UM MIL REAIS"},
        {1200000.00, "UM MILHAO E DUZENTOS MIL REAIS"},
        {1250000.00, "UM MILHAO DUZENTOS E CINQUENTA MIL REAIS"},
        {1001500.00, "UM MILHAO UM MIL E QUINHENTOS REAIS"},
        {1000345.00, "UM MILHAO TREZENTOS E QUARENTA E CINCO REAIS"},
        {999999999.99, "NOVECENTOS E NOVENTA E NOVE MILHOES NOVECENTOS E NOVENTA E NOVE MIL NOVECENTOS E NOVENTA E "
                       "NOVE REAIS E NOVENTA E NOVE CENTAVOS"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(packs::TextoExtenso(r.value, "", "", packs::tmReal).simplified(), u8(r.text));
    }
}

TEST(PacksTextoExtenso, AmountsOutsideTheRangeRaise)
{
    EXPECT_THROW(packs::TextoExtenso(1000000000.00, "", "", packs::tmReal), Exception);
    EXPECT_THROW(packs::TextoExtenso(-0.01, "", "", packs::tmReal), Exception);
    EXPECT_NO_THROW(packs::TextoExtenso(999999999.99, "", "", packs::tmReal));
}

TEST(PacksValorExtenso, LinesOfFixedWidth)
{
    struct Row {
        const char* name;
        double value;
        const char* prefix;
        const char* suffix;
        int lines;
        int width;
        char fill;
        QStringList expected;
    } rows[] = {
        {"short line widened over its gaps, leading blank included", 1.00, "", "", 1, 20, '*',
         {"      UM        REAL"}},
        {"more than 20 short: padded with the fill character", 1.00, "", "", 1, 40, '*',
         {" UM REAL********************************"}},
        {"words cut across lines, a slice ending in a full stop stays short", 1234.56, "RECEBEMOS A IMPORTANCIA DE",
         ".", 3, 40, '*',
         {"RECEBEMOS A IMPORTANCIA DE UM MIL DUZENT", "OS E TRINTA E  QUATRO REAIS  E CINQUENTA",
          " E  SEIS CENTAVOS .*********************"}},
        {"empty last line filled", 2000000.00, "(", ")", 2, 28, '-',
         {"( DOIS MILHOES DE REAIS    )", "----------------------------"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QStringList lines =
            packs::ValorExtenso(r.value, r.prefix, r.suffix, r.lines, r.width, QLatin1Char(r.fill), packs::tmReal);
        EXPECT_EQ(lines, r.expected);
        for (const QString& l : lines)
            EXPECT_EQ(l.size(), r.width);
    }
}

TEST(PacksDistribuiExtenso, TrimmedSliceThatMovesTheTextUp)
{
    // The first slice ends with a full stop: it stays short and the second
    // line's text moves up into the first.
    const QStringList lines = packs::DistribuiExtenso("ABC.      DEF GHI", 2, 10, QLatin1Char('#'));
    EXPECT_EQ(lines, QStringList({"ABC.DEF   ", " GHI######"}));
}
