// The reception's new-attendance rules, without a screen: the exam kinds an
// employee is offered by attendance kind, admission and occupation state, and
// the attendance kind's text.

#include "clinic/UAbrirAtendimentoRegras.h"
#include "clinic/UNovoAtendRecepcaoRegras.h"

#include <gtest/gtest.h>

using namespace vemo::clinic;

namespace {

TEST(NovoAtendRecepcaoRegras, ExamKindsByAttendanceAdmissionAndOccupation)
{
    struct Caso {
        int atendimento;
        bool ativa;
        int ocupacao;
        bool admissional, admitido, confirmar; // admitido: periodic, return, change, dismissal, consultation
        int marcado;
        bool nova = false; // the active admission is dated today or later
    };
    const Caso casos[] = {
        // walk-in and partner: everything, the periodic checked, whatever the admission
        {raAvulso, false, 0, true, true, true, tePeriodico},
        {raAvulso, true, 2, true, true, true, tePeriodico},
        {raParceiro, false, 0, true, true, true, tePeriodico},
        {raParceiro, true, 1, true, true, true, tePeriodico},
        // contract without active admission: admissional (and complementary) only
        {raContrato, false, 0, true, false, true, teAdmissional},
        // contract with an active admission and its occupation
        {raContrato, true, 1, true, true, true, tePeriodico},
        // contract, an active admission without workplace: nothing can be confirmed
        {raContrato, true, 2, false, true, false, tePeriodico},
        // contract, admitted today: he comes for the admission exam, the others still offered
        {raContrato, true, 1, true, true, true, teAdmissional, true},
        {raContrato, true, 2, false, true, false, tePeriodico, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "atendimento " << c.atendimento << ", ativa " << c.ativa << ", ocupação "
                                        << c.ocupacao << ", nova " << c.nova);
        const HabilitacaoExames h = fHabilitaTiposExame(c.atendimento, c.ativa, c.ocupacao, c.nova);
        EXPECT_EQ(h.admissional, c.admissional);
        for (bool b : {h.periodico, h.retorno, h.mudanca, h.demissional, h.consulta})
            EXPECT_EQ(b, c.admitido);
        EXPECT_TRUE(h.complementares);
        EXPECT_EQ(h.confirmar, c.confirmar);
        EXPECT_EQ(h.marcado, c.marcado);
    }
}

TEST(NovoAtendRecepcaoRegras, AttendanceKindText)
{
    EXPECT_EQ(fTextoTipoAtendimento(raContrato, QString()), QStringLiteral("Atendimento Contrato"));
    EXPECT_EQ(fTextoTipoAtendimento(raAvulso, QString()), QStringLiteral("Atendimento Avulso"));
    EXPECT_EQ(fTextoTipoAtendimento(raParceiro, QStringLiteral("Saúde Parceira Ltda")),
              QStringLiteral("Atendimento Parceiro: Saúde Parceira Ltda"));
}

} // namespace
