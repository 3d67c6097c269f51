// The PCMSO annual report's figures: period, age groups, percentages, the
// projection of periodic exams and its merge into the exam table.
#include "packages/tools/URelAnualRegras.h"

#include <gtest/gtest.h>

using namespace vemo::packs;

TEST(RelAnualRegras, PeriodEnd)
{
    const struct {
        QDate inicio, fim;
    } casos[] = {
        {QDate(2023, 3, 1), QDate(2024, 2, 29)}, // leap year
        {QDate(2024, 3, 1), QDate(2025, 2, 28)},
        {QDate(2025, 1, 1), QDate(2025, 12, 31)},
        {QDate(2024, 2, 29), QDate(2025, 2, 27)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fFimPeriodoRelAnual(c.inicio), c.fim) << c.inicio.toString().toStdString();
}

TEST(RelAnualRegras, PercentagesHaveNoUpperBound)
{
    const struct {
        int alterado, total;
        const char* texto;
    } casos[] = {{3, 8, "37.50 %"}, {0, 8, "0.00 %"}, {5, 0, "0.00 %"}, {1000, 1000, "100.00 %"}, {1234, 5000, "24.68 %"}};
    for (const auto& c : casos)
        EXPECT_EQ(fPctAlterada(c.alterado, c.total), QString::fromUtf8(c.texto));
}

TEST(RelAnualRegras, AgeGroupsAtThePeriodsEnd)
{
    const QDate fim(2024, 12, 31);
    const ContagemRelAnual c = fContaFuncionarios(
        {
            {QDate(2006, 12, 1), 0},  // turns 18 before the end: adult
            {QDate(2007, 6, 1), 0},   // 17: minor
            {QDate(1980, 1, 1), 1},   // adult woman
            {QDate(2010, 1, 1), 1},   // minor woman
            {QDate(1990, 1, 1), 1},
            {QDate(), 1},             // no birth date
            {QDate(1990, 1, 1), -1},  // no sex
        },
        fim);
    EXPECT_EQ(c.iMaiorM, 1);
    EXPECT_EQ(c.iMenorM, 1);
    EXPECT_EQ(c.iMaiorF, 2);
    EXPECT_EQ(c.iMenorF, 1);
}

TEST(RelAnualRegras, RepetitionByConvocationKind)
{
    ConvocacaoRelAnual tres;
    tres.iTipo = 3;
    tres.iLimInfIdade3 = 18;
    tres.iLimSupIdade3 = 45;
    tres.iRepLimInfIdade3 = 6;
    tres.iRepLimInterIdade3 = 24;
    tres.iRepLimSupIdade3 = 12;
    ConvocacaoRelAnual duas;
    duas.iTipo = 2;
    duas.iLimIdade2 = 40;
    duas.iRepLimInfIdade2 = 24;
    duas.iRepLimSupIdade2 = 12;
    ConvocacaoRelAnual uma;
    uma.iTipo = 1;
    uma.iRepIdade1 = 12;
    ConvocacaoRelAnual nenhuma;
    const struct {
        const ConvocacaoRelAnual& c;
        int idade, validade;
        std::optional<int> meses;
    } casos[] = {
        {tres, 17, 0, 6}, {tres, 18, 0, 24}, {tres, 45, 0, 24}, {tres, 46, 0, 12},
        {duas, 40, 0, 24}, {duas, 41, 0, 12}, {uma, 30, 0, 12},
        {uma, 30, 6, 6},   // a shorter validity replaces it
        {uma, 30, 18, 12}, // a longer one does not
        {nenhuma, 30, 0, std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fRepeticaoMeses(c.c, c.idade, c.validade), c.meses) << c.c.iTipo << " " << c.idade;
}

TEST(RelAnualRegras, ProjectionCountsTheExamsDueInTheNextPeriod)
{
    const QDate inicio(2024, 1, 1); // next period ends 31/12/2025
    const QDate hoje(2025, 1, 10);
    ConvocacaoRelAnual anual;
    anual.iTipo = 1;
    anual.iRepIdade1 = 12;
    ConvocacaoRelAnual sem; // kind 0: no repetition
    auto exig = [&](int lotacao, int exame, QDate ultimo, const ConvocacaoRelAnual& c) {
        ExigenciaRelAnual e;
        e.iID_Cliente = 10;
        e.iID_Lotacao = lotacao;
        e.sDsc_Lotacao = QStringLiteral("Lotação %1").arg(lotacao);
        e.iID_Exame = exame;
        e.sDsc_Exame = QStringLiteral("Exame %1").arg(exame);
        e.dNascimento = QDate(1990, 1, 1);
        e.Convocacao = c;
        e.dUltimoExame = ultimo;
        return e;
    };
    const QList<ProjecaoRelAnual> p = fProjetaExames(
        {
            exig(1, 1, QDate(2024, 6, 1), anual),   // next 01/06/2025: due
            exig(1, 1, QDate(), anual),             // never done: due today
            exig(1, 1, QDate(2025, 12, 31), anual), // next 31/12/2026: not due
            exig(1, 7, QDate(), sem),               // never done: due, whatever its kind
            exig(1, 7, QDate(2024, 2, 1), sem),     // done, no repetition: not due
            exig(2, 1, QDate(2024, 12, 31), anual), // next 31/12/2025: the period's last day, not before it
        },
        inicio, hoje);
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].iID_Exame, 1);
    EXPECT_EQ(p[0].iQtde, 2);
    EXPECT_EQ(p[1].iID_Exame, 7);
    EXPECT_EQ(p[1].iQtde, 1);
}

// The due exams go to the table even when the period had no exams done.
TEST(RelAnualRegras, MergeAndTotals)
{
    QList<ExameRelAnual> exames;
    ExameRelAnual periodico;
    periodico.iID_Cliente = 10;
    periodico.iID_Lotacao = 1;
    periodico.iTipo_Exame = 3;
    periodico.iID_Exame = 3;
    periodico.iTotal = 8;
    periodico.iAlterado = 3;
    periodico.iNormal = 5;
    ExameRelAnual admissional = periodico;
    admissional.iTipo_Exame = 2;
    admissional.iTotal = 2;
    admissional.iAlterado = 0;
    exames << periodico << admissional;

    QList<ExameRelAnual> vazio;
    const QList<ProjecaoRelAnual> projecao = {{10, 0, 1, 1, "Clínico", "Produção", 4},
                                              {10, 0, 1, 20, "Audiometria", "Produção", 2}};
    pMesclaProjecao(exames, projecao);
    pMesclaProjecao(vazio, projecao);
    ASSERT_EQ(exames.size(), 3);
    EXPECT_EQ(exames[0].iQtde_ProxExames, 4); // exam 1 is the periodic line of exam 3
    EXPECT_EQ(exames[1].iQtde_ProxExames, 0);
    EXPECT_EQ(exames[2].iID_Exame, 20);
    EXPECT_EQ(exames[2].sTipo_ExOcupacional, QStringLiteral("Periódico"));
    EXPECT_EQ(exames[2].sPct_Alterada, QStringLiteral("0.00 %"));
    ASSERT_EQ(vazio.size(), 2);
    EXPECT_EQ(vazio[0].iID_Exame, 3);

    const TotaisRelAnual t = fTotaisRelAnual(exames);
    EXPECT_EQ(t.iRealizados, 10);
    EXPECT_EQ(t.iAnormais, 3);
    EXPECT_EQ(t.iProximos, 6);
    EXPECT_EQ(t.sPct, QStringLiteral("30.00 %"));
}
