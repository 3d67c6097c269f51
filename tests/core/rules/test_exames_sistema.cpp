// The system's exams with forms of their own, known by their procedure code
// as well as by the id they ship with.

#include "core/rules/UExamesSistema.h"

#include <gtest/gtest.h>

using namespace vemo;

namespace {

TEST(ExamesSistema, KnownByTheProcedureCodeOrByTheShippedIdWithoutOne)
{
    const struct {
        int id;
        const char* proc;
        ExameSistema esperado;
    } casos[] = {
        {8, "0281", ExameSistema::Audiometria},      // the shipped audiometry
        {10, "0296", ExameSistema::AcuidadeVisual},  // the shipped visual acuity
        {8, "", ExameSistema::Audiometria},          // shipped, its code cleared
        {10, " ", ExameSistema::AcuidadeVisual},
        {3012, "0281", ExameSistema::Audiometria},   // the clinic's own audiometry
        {3013, " 0296 ", ExameSistema::AcuidadeVisual},
        {8, "0693", ExameSistema::Nenhum},           // a clinic's blood count kept at id 8
        {10, "0295", ExameSistema::Nenhum},
        {3014, "", ExameSistema::Nenhum},
        {17, "", ExameSistema::Nenhum},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fExameSistema(c.id, QString::fromLatin1(c.proc)), c.esperado) << c.id << " '" << c.proc << "'";
}

TEST(ExamesSistema, OnlyTheirCodesAreHeldByOneProduct)
{
    EXPECT_TRUE(fProcedimentoExclusivo(QStringLiteral("0281")));
    EXPECT_TRUE(fProcedimentoExclusivo(QStringLiteral(" 0296")));
    EXPECT_FALSE(fProcedimentoExclusivo(QStringLiteral("0693")));
    EXPECT_FALSE(fProcedimentoExclusivo(QString()));
    EXPECT_EQ(fMsgProcedimentoExclusivo(QStringLiteral("0281"), 8, QStringLiteral("Audiometria Ocupacional")),
              QStringLiteral("O código de procedimento 0281 já é do produto 8 - Audiometria Ocupacional. Só um produto pode"
                             " ter esse código: é por ele que o sistema reconhece o exame e abre a sua avaliação."));
}

} // namespace
