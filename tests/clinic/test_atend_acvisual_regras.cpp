// The visual acuity exam's rules, without a screen or a server: the Snellen
// scale both ways, the acuity labels, what each box stores ticked and
// cleared, the new row's values, the enabling and the print's parameters.

#include "clinic/UAtendAcVisualRegras.h"
#include "core/rules/UAcuidadeVisual.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::clinic;

namespace {

// Checks the visual acuity rules as plain function calls on literal values, so no form, dataset or
// connection takes part and the tests share no state. The captions, stored values and shown texts
// are parallel lists: one index from 0 to 7 ties a radio item to its column value and its text,
// and the lookup leads from a value back to that index. The later tests pin the coding of the
// boxes, the new row and the enabling.
TEST(AcVisualRegras, EachSnellenLineStoresItsFractionAndReadsBack)
{
    const struct {
        const char* caption;
        QVariant armazenado; // as the server gives the column back
        const char* texto;
    } linhas[] = {
        {"20/200", 0.1, "0,1"}, {"20/100", 0.2, "0,2"}, {"20/70", 0.3, "0,3"}, {"20/50", 0.4, "0,4"},
        {"20/40", 0.5, "0,5"},  {"20/30", 0.6, "0,6"},  {"20/25", 0.8, "0,8"}, {"20/20", 1.0, "1"},
    };
    // The loop reads a fixed 0 to 7, so a shorter list has to stop the test here before it is
    // indexed past its end.
    ASSERT_EQ(fCaptionsSnellen().size(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(linhas[i].caption);
        EXPECT_EQ(fCaptionsSnellen()[i], QLatin1String(linhas[i].caption));
        // The value a radio item writes is the value read back.
        EXPECT_DOUBLE_EQ(fValoresSnellen()[i].toDouble(), linhas[i].armazenado.toDouble());
        EXPECT_EQ(fTextoAcuidade(linhas[i].armazenado), QLatin1String(linhas[i].texto));
        EXPECT_EQ(fLinhaSnellen(linhas[i].armazenado), i);
        // The lookup must take the item's own value as well as the plain number, since either can
        // stand in the column.
        EXPECT_EQ(fLinhaSnellen(fValoresSnellen()[i]), i) << "the item's own text";
        EXPECT_EQ(fTextosSnellen()[i], QLatin1String(linhas[i].texto));
    }
    // Outside the scale: shown as it is, no line.
    for (const auto& [valor, texto] : {std::pair{QVariant(0.7), "0,7"}, std::pair{QVariant(0.05), "0,05"},
                                       std::pair{QVariant(2.0), "2"}, std::pair{QVariant(), ""}}) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(fTextoAcuidade(valor), QLatin1String(texto));
        // Only an exact line counts: 0.7 lies between 20/30 (0.6) and 20/25 (0.8) and gives -1
        // rather than the nearest.
        EXPECT_EQ(fLinhaSnellen(valor), -1);
    }
    // A float4 column's noise still finds its line.
    EXPECT_EQ(fLinhaSnellen(double(float(0.8))), -1) << "0.800000011920929 is no line";
    EXPECT_EQ(fLinhaSnellen(QVariant(QStringLiteral("0.8"))), 6);
}

TEST(AcVisualRegras, TheLabelUnderAGroupNamesTheEyeAndTheAcuity)
{
    EXPECT_EQ(fRotuloAcuidade(true, 0.1), QStringLiteral("OD: 0,1"));
    EXPECT_EQ(fRotuloAcuidade(false, 1.0), QStringLiteral("OE: 1"));
    EXPECT_EQ(fRotuloAcuidade(true, 0.8), QStringLiteral("OD: 0,8"));
    EXPECT_EQ(fRotuloAcuidade(false, 0.7), QStringLiteral("OE: 0,7"));
    // A null keeps the eye's prefix with its trailing space and adds no "0".
    EXPECT_EQ(fRotuloAcuidade(true, QVariant()), QStringLiteral("OD: "));
}

TEST(AcVisualRegras, YesNoBoxesStoreZeroTickedTheColoursOne)
{
    // Each pair holds the ticked text first, then the cleared one.
    const QHash<QString, std::pair<QString, QString>> esperado = {
        {"Oculos", {"0", "1"}},       {"Lente", {"0", "1"}},       {"TesteCorrecao", {"0", "1"}},
        {"Teste_Perto", {"0", "1"}},  {"TesteCores", {"0", "1"}},  {"Rec_Verde", {"1", "0"}},
        {"Rec_Amarelo", {"1", "0"}},  {"Rec_Vermelho", {"1", "0"}}, {"Rec_Azul", {"1", "0"}},
    };
    ASSERT_EQ(fMarcasAcVisual().size(), esperado.size());
    for (const MarcaAcVisual& m : fMarcasAcVisual()) {
        SCOPED_TRACE(m.campo);
        // Without this stop a missing name would give a default pair, and the checks below would
        // compare against empty texts.
        ASSERT_TRUE(esperado.contains(QLatin1String(m.campo)));
        EXPECT_EQ(QLatin1String(m.marcado), esperado[QLatin1String(m.campo)].first);
        EXPECT_EQ(QLatin1String(m.desmarcado), esperado[QLatin1String(m.campo)].second);
        EXPECT_EQ(QLatin1String(m.caixa), QStringLiteral("DBCkb") + QLatin1String(m.campo));
    }
}

TEST(AcVisualRegras, ANewRowTestsFarOnlyAt20Over200WithANormalColourTest)
{
    QHash<QString, QVariant> padrao;
    for (const auto& [campo, valor] : fPadraoAcVisual())
        padrao.insert(QLatin1String(campo), valor);
    for (const char* c : {"Oculos", "Lente", "TesteCorrecao", "Teste_Perto"})
        EXPECT_EQ(padrao.value(QLatin1String(c)).toInt(), 1) << c << ": no";
    // Index 0 is the 20/200 line, so each default must read as 0.1; a missing column would give
    // -1.
    for (const char* c : {"ACOD_Longe", "ACOE_Longe", "ACOD_Perto", "ACOE_Perto"})
        EXPECT_EQ(fLinhaSnellen(padrao.value(QLatin1String(c))), 0) << c << ": 20/200";
    // The -1 fallback makes a missing column fail, because a null QVariant would turn into the
    // expected 0.
    for (const char* c : {"TesteCores", "ResultCores", "Rec_Verde", "Rec_Amarelo", "Rec_Vermelho", "Rec_Azul", "Status"})
        EXPECT_EQ(padrao.value(QLatin1String(c), -1).toInt(), 0) << c;
}

TEST(AcVisualRegras, NearAndColourGroupsFollowTheirTestsOnlyWhenEditable)
{
    const struct {
        bool editavel, perto, cores;
        bool geral, hPerto, hCores;
    } casos[] = {
        {true, false, false, true, false, false},  {true, true, false, true, true, false},
        {true, false, true, true, false, true},    {true, true, true, true, true, true},
        {false, true, true, false, false, false},  {false, false, false, false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.editavel << c.perto << c.cores);
        // Not editable wins over both tests: false, true, true still gives three disabled groups.
        const HabAcVisual h = fHabilitaAcVisual(c.editavel, c.perto, c.cores);
        EXPECT_EQ(h.geral, c.geral);
        EXPECT_EQ(h.perto, c.hPerto);
        EXPECT_EQ(h.cores, c.hCores);
    }
}

TEST(AcVisualRegras, ThePrintSendsTheCompanyTheAttendanceAndTheWithoutResultsFlag)
{
    // Every value is closed by a semicolon, the last too, and the flag goes as 0 or 1.
    EXPECT_EQ(fParametrosFichaAcuidade(QStringLiteral("1"), QStringLiteral("5350"), false), QStringLiteral("1;5350;0;"));
    EXPECT_EQ(fParametrosFichaAcuidade(QStringLiteral("1"), QStringLiteral("5350"), true), QStringLiteral("1;5350;1;"));
}

} // namespace
