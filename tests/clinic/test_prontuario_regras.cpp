// The rules of the clinical record and physical examination tabs, without a
// screen: where the questionnaire's headings and questions go, who may
// change the record, the evolution note's labels, the blood pressure class
// (the higher band deciding mixed values), the body-mass index with its
// class, colour and explanation.

#include "clinic/UExFisicoRegras.h"
#include "clinic/UProntuarioRegras.h"

#include "../support/PrintTexts.h"

#include <gtest/gtest.h>

using namespace vemo::clinic;

namespace {

TEST(Questionario, HeadingsAndQuestionsGoWhereTheRowsPutThem)
{
    // Two groups of two questions.
    const PosicoesQuestionario dois = fPosicoesQuestionario({5, 5, 9, 9}, 16, 40);
    EXPECT_EQ(dois.titulos, (QList<int>{16, 94}));
    EXPECT_EQ(dois.perguntas, (QList<int>{40, 66, 118, 144}));
    EXPECT_EQ(fPosicoesEvolucao(dois.proximaLivre).empregos, 180);

    // No rows: no heading, the job history right below the first question's place.
    const PosicoesQuestionario vazio = fPosicoesQuestionario({}, 16, 40);
    EXPECT_TRUE(vazio.titulos.isEmpty());
    EXPECT_TRUE(vazio.perguntas.isEmpty());
    EXPECT_EQ(fPosicoesEvolucao(vazio.proximaLivre).empregos, 50);

    // A group coming back after another opens a heading again; the physical
    // examination's questionnaire starts below its fixed controls.
    const PosicoesQuestionario ex = fPosicoesQuestionario({3, 4, 3}, 534, 558);
    EXPECT_EQ(ex.titulos, (QList<int>{534, 586, 638}));
    EXPECT_EQ(ex.perguntas, (QList<int>{558, 610, 662}));
    EXPECT_EQ(ex.proximaLivre, 688);
}

TEST(Questionario, TheEvolutionNoteSitsBelowTheJobHistory)
{
    const PosicoesEvolucao p = fPosicoesEvolucao(170);
    EXPECT_EQ(p.empregos, 180);
    EXPECT_EQ(p.rotulo, 317);
    EXPECT_EQ(p.memo, 334);
    EXPECT_EQ(p.rotuloUsuario, 548);
    EXPECT_EQ(p.usuario, 544);
}

TEST(Prontuario, OnlyTheAttendanceThatMadeTheRecordChangesItWhileOpen)
{
    struct Caso {
        bool somenteLeitura;
        int status;
        int criador;
        int atendimento;
        bool alteravel;
    } casos[] = {
        {false, 0, 70, 70, true},  // made by this attendance, open
        {false, 0, 60, 70, false}, // made by an earlier attendance
        {true, 0, 70, 70, false},  // no edit right
        {false, 1, 70, 70, false}, // concluded when shown
        {false, 0, 0, 0, false},   // no record, no attendance
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fProntuarioAlteravel(c.somenteLeitura, c.status, c.criador, c.atendimento), c.alteravel)
            << c.somenteLeitura << ' ' << c.status << ' ' << c.criador << ' ' << c.atendimento;
    EXPECT_TRUE(fObsHabilitada(true, 0));
    EXPECT_FALSE(fObsHabilitada(true, 1)) << "answered no";
    EXPECT_FALSE(fObsHabilitada(false, 0)) << "a locked question";
}

TEST(Prontuario, ALaterAttendanceWritesTheMedicalEvolution)
{
    const RotulosEvolucao proprio = fRotulosEvolucao(70, 70);
    EXPECT_EQ(proprio.nota, QStringLiteral("Observação"));
    EXPECT_EQ(proprio.usuario, QStringLiteral("Usuário que Incluiu a Observação"));
    const RotulosEvolucao depois = fRotulosEvolucao(60, 70);
    EXPECT_EQ(depois.nota, QStringLiteral("Evolução Médica"));
    EXPECT_EQ(depois.usuario, QStringLiteral("Usuário que Incluiu a Evolução Médica"));
}

TEST(ExameFisico, PressureClassByItsBands)
{
    struct Caso {
        int s, d, classe;
    } casos[] = {
        {120, 80, 3}, {119, 79, 2}, {89, 60, 1},  {150, 70, 8},  {134, 87, 4},  {150, 95, 5},
        {170, 105, 6}, {185, 115, 7}, {139, 89, 4}, {140, 90, 5}, {180, 110, 7}, {129, 84, 3},
        // Mixed values: the higher band decides.
        {118, 95, 5}, {135, 95, 5}, {125, 130, 7}, {135, 80, 4}, {170, 95, 6}, {110, 82, 3},
        // A systolic value alone.
        {130, 0, 4}, {145, 0, 8},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fClassePA(c.s, c.d), c.classe) << c.s << '/' << c.d;
}

TEST(ExameFisico, PressureClassTextsAndColours)
{
    const QStringList itens = fItensClassePA();
    ASSERT_EQ(itens.size(), 9);
    EXPECT_EQ(itens[3], QStringLiteral("Pressão Normal"));
    EXPECT_EQ(itens[5], QStringLiteral("Hipertensão Estagio 1"));
    EXPECT_EQ(itens[8], QStringLiteral("Hipertensão Sistólica Isolada"));
    EXPECT_FALSE(fCorClassePA(0).isValid()) << "the window text's";
    EXPECT_EQ(fCorClassePA(1), QColor(0x00, 0xB0, 0xF0));
    EXPECT_EQ(fCorClassePA(6), QColor(Qt::red));
    EXPECT_EQ(fCorClassePA(7), QColor(0x86, 0x00, 0x00));
    EXPECT_EQ(fCorClassePA(8), QColor(0xF2, 0xE1, 0x0D));
}

TEST(ExameFisico, BodyMassIndexToTwoDecimalsWithItsClass)
{
    EXPECT_DOUBLE_EQ(fIMC(70, 1.75), 22.86);
    EXPECT_EQ(fClasseIMC(fIMC(70, 1.75)), 2);
    EXPECT_DOUBLE_EQ(fIMC(90, 1.73), 30.07);
    EXPECT_EQ(fClasseIMC(fIMC(90, 1.73)), 4);
    EXPECT_DOUBLE_EQ(fIMC(90, 0), 0);
    EXPECT_DOUBLE_EQ(fIMC(0, 1.73), 0);

    struct Caso {
        double imc;
        int classe;
    } casos[] = {{0, 0},     {-1, 0},   {18.49, 1}, {18.5, 2}, {24.99, 2}, {25, 3}, {29.99, 3},
                 {30, 4},    {34.99, 4}, {35, 5},    {39.99, 5}, {40, 6},   {55, 6}};
    for (const Caso& c : casos)
        EXPECT_EQ(fClasseIMC(c.imc), c.classe) << c.imc;

    ASSERT_EQ(fItensClasseIMC().size(), 7);
    EXPECT_EQ(fItensClasseIMC()[4], QStringLiteral("Obesidade Classe I"));
    EXPECT_FALSE(fCorClasseIMC(0).isValid());
    EXPECT_EQ(fCorClasseIMC(1), QColor(0xFF, 0xAD, 0x5B));
    EXPECT_EQ(fCorClasseIMC(6), QColor(Qt::red));
    EXPECT_TRUE(fExplicacaoIMC(0).isEmpty());
    EXPECT_EQ(fExplicacaoIMC(4),
              QStringLiteral("Risco Moderado de diabetes tipo II, hipertensão, colesterol, cardiopatia."));
}

} // namespace
