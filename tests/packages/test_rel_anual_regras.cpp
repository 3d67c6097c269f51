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

TEST(RelAnualRegras, AgesAreCompletedYearsByTheCalendar)
{
    const struct {
        QDate nascimento, fim;
        bool adulto;
    } casos[] = {
        {QDate(2008, 12, 31), QDate(2026, 12, 31), true},  // 18 on the period's last day
        {QDate(2009, 1, 1), QDate(2026, 12, 31), false},   // 18 the day after
        {QDate(2008, 2, 29), QDate(2026, 2, 28), false},   // a 29 February birthday: from 1 March
        {QDate(2008, 2, 29), QDate(2026, 3, 1), true},
        {QDate(2006, 1, 1), QDate(2023, 12, 31), false},
        {QDate(2006, 1, 1), QDate(2024, 1, 1), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nascimento.toString(Qt::ISODate).toStdString() + " " + c.fim.toString(Qt::ISODate).toStdString());
        const ContagemRelAnual n = fContaFuncionarios({{c.nascimento, 1}}, c.fim);
        EXPECT_EQ(n.iMaiorF, c.adulto ? 1 : 0);
        EXPECT_EQ(n.iMenorF, c.adulto ? 0 : 1);
    }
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
    ConvocacaoRelAnual zero;
    zero.iTipo = 1;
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
        {zero, 30, 0, std::nullopt}, // a repetition of 0 is none
        {zero, 30, 6, std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fRepeticaoMeses(c.c, c.idade, c.validade), c.meses) << c.c.iTipo << " " << c.idade;
}

TEST(RelAnualRegras, ProjectionCountsEachTimeAnExamFallsDueInTheNextPeriod)
{
    const QDate inicio(2026, 1, 1); // the period ends 31/12/2026, the next one 31/12/2027
    const auto conv = [](int tipo, int rep) {
        ConvocacaoRelAnual c;
        c.iTipo = tipo;
        c.iRepIdade1 = rep;
        return c;
    };
    ConvocacaoRelAnual porIdade; // 6 months up to 17, 12 from 18 on
    porIdade.iTipo = 2;
    porIdade.iLimIdade2 = 17;
    porIdade.iRepLimInfIdade2 = 6;
    porIdade.iRepLimSupIdade2 = 12;
    struct Exig {
        int funcionario, lotacao;
        ConvocacaoRelAnual c;
        QDate ultimo;
        int validade = 0;
        QDate nascimento = QDate(1990, 1, 1);
    };
    const struct {
        const char* caso;
        QList<Exig> exigencias;
        const char* contagem; // workplace:count, by workplace
    } casos[] = {
        {"yearly, last in June: once", {{1, 1, conv(1, 12), QDate(2026, 6, 1)}}, "1:1"},
        {"every 6 months: twice", {{1, 1, conv(1, 6), QDate(2026, 12, 1)}}, "1:2"},
        {"every 6 months from the 31st", {{1, 1, conv(1, 6), QDate(2026, 12, 31)}}, "1:2"},
        {"every 4 months: three times", {{1, 1, conv(1, 4), QDate(2026, 10, 15)}}, "1:3"},
        {"due on the next period's last day", {{1, 1, conv(1, 12), QDate(2026, 12, 31)}}, "1:1"},
        {"due the day after it", {{1, 1, conv(1, 24), QDate(2026, 1, 1)}}, ""},
        {"overdue: once on the first day, then by its repetition", {{1, 1, conv(1, 6), QDate(2025, 1, 1)}}, "1:2"},
        {"never done, yearly", {{1, 1, conv(1, 12), QDate()}}, "1:1"},
        {"never done, every 6 months", {{1, 1, conv(1, 6), QDate()}}, "1:2"},
        {"a repetition of 0: not due", {{1, 1, conv(1, 0), QDate(2026, 6, 1)}}, ""},
        {"a repetition of 0, never done: once", {{1, 1, conv(1, 0), QDate()}}, "1:1"},
        {"no repetition: not due once done", {{1, 7, conv(0, 0), QDate(2026, 2, 1)}}, ""},
        {"a shorter validity sets the repetition", {{1, 1, conv(1, 12), QDate(2026, 10, 1), 6}}, "1:2"},
        {"18 on the period's last day: the adults' band",
         {{1, 1, porIdade, QDate(2026, 12, 1), 0, QDate(2008, 12, 31)}}, "1:1"},
        {"17 on it: the minors' band", {{1, 1, porIdade, QDate(2026, 12, 1), 0, QDate(2009, 1, 1)}}, "1:2"},
        {"two active positions in one workplace: once",
         {{1, 1, conv(1, 12), QDate(2026, 6, 1)}, {1, 1, conv(1, 12), QDate(2026, 6, 1)}}, "1:1"},
        {"two positions in two workplaces: once, where it is asked most often",
         {{1, 1, conv(1, 12), QDate(2026, 6, 1)}, {1, 2, conv(1, 6), QDate(2026, 6, 1)}}, "2:2"},
        {"two positions asking it alike: once, in the first workplace",
         {{1, 2, conv(1, 12), QDate(2026, 6, 1)}, {1, 1, conv(1, 12), QDate(2026, 6, 1)}}, "1:1"},
        {"two employees count two",
         {{1, 1, conv(1, 12), QDate(2026, 6, 1)}, {2, 1, conv(1, 6), QDate(2026, 6, 1)}}, "1:3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QList<ExigenciaRelAnual> exigencias;
        for (const Exig& x : c.exigencias) {
            ExigenciaRelAnual e;
            e.iID_Cliente = 10;
            e.iID_Funcionario = x.funcionario;
            e.iID_Lotacao = x.lotacao;
            e.sDsc_Lotacao = QStringLiteral("Lotação %1").arg(x.lotacao);
            e.iID_Exame = 20;
            e.sDsc_Exame = QStringLiteral("Audiometria");
            e.dNascimento = x.nascimento;
            e.Convocacao = x.c;
            e.dUltimoExame = x.ultimo;
            e.iValidade = x.validade;
            exigencias << e;
        }
        QStringList contagem;
        for (const ProjecaoRelAnual& p : fProjetaExames(exigencias, inicio)) {
            EXPECT_EQ(p.iID_Exame, 20);
            EXPECT_EQ(p.sDsc_Lotacao, QStringLiteral("Lotação %1").arg(p.iID_Lotacao));
            contagem << QStringLiteral("%1:%2").arg(p.iID_Lotacao).arg(p.iQtde);
        }
        EXPECT_EQ(contagem.join(u','), QString::fromLatin1(c.contagem));
    }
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
