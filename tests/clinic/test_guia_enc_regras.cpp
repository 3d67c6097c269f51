// The referral slips' rules without a screen: the conclusion's checks in
// their order, what an open and a concluded slip enable, the number's text,
// the kind's item, and the new-slip dialog's opening state, occupation mode
// and required choices.

#include "clinic/UGuiaEncRegras.h"

#include <gtest/gtest.h>

using namespace vemo::clinic;

namespace {

// The order shows only in rows where two conditions hold at once: {0, 1, true, true, 0} lacks both
// the date and the attendance and must answer FaltaData, so swapping those two checks breaks that
// row alone.
TEST(GuiaEncRegras, TheConclusionChecksRunOnceInTheirOrder)
{
    const struct {
        const char* caso;
        // Filled by position: status when opened, status now, date missing, attendance missing,
        // origin (0 the employee record, 1 an attendance). Neighbouring fields share a type, so
        // reordering the struct would still compile and silently change what the rows mean.
        DadosConclusao dados;
        // Nenhum covers both a slip still open and one already concluded on opening; the checks
        // need the change from 0 to 1. With nothing missing, the origin decides between
        // ConfereAtendimento and Conclui.
        PassoConclusao passo;
    } casos[] = {
        {"still open", {0, 0, true, true, 0}, PassoConclusao::Nenhum},
        {"concluded when opened: no check again", {1, 1, true, true, 0}, PassoConclusao::Nenhum},
        {"no conclusion date", {0, 1, true, false, 1}, PassoConclusao::FaltaData},
        {"the date before the attendance", {0, 1, true, true, 0}, PassoConclusao::FaltaData},
        {"no attendance", {0, 1, false, true, 1}, PassoConclusao::FaltaAtendimento},
        {"from the employee record: the attendance is checked", {0, 1, false, false, 0},
         PassoConclusao::ConfereAtendimento},
        {"from an attendance: no check of its state", {0, 1, false, false, 1}, PassoConclusao::Conclui},
    };
    for (const auto& c : casos) {
        // The loop shares its expectations between rows, so the trace is what tells which case
        // failed.
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(fPassoConclusao(c.dados), c.passo);
    }
    EXPECT_EQ(fMsgConclusao(PassoConclusao::FaltaData), QStringLiteral("É obrigatório o preenchimento da data conclusão."));
    EXPECT_EQ(fMsgConclusao(PassoConclusao::FaltaAtendimento),
              QStringLiteral("É obrigatório o preenchimento do número do atendimento que essa guia de encaminhamento"
                             " será associada."));
    // A step that is not a refusal has no text, so an empty string here means there is nothing to
    // show.
    EXPECT_EQ(fMsgConclusao(PassoConclusao::Conclui), QString());
}

// The concluded row repeats the inputs of the first open row except for the status, which proves
// that the status alone turns all seven flags off.
TEST(GuiaEncRegras, AConcludedSlipOpensLocked)
{
    const struct {
        const char* caso;
        int status, origem;
        bool semAtendimento, exames;
        // While the slip is open, only two flags vary: excluir follows the presence of exams, and
        // atendimento needs both origin 0 and no attendance yet.
        HabGuia esperado; // unidade, status, data, incluir, excluir, realizado, atendimento
    } casos[] = {
        {"open, from the record, no attendance, exams", 0, 0, true, true, {true, true, true, true, true, true, true}},
        {"open, no exams: nothing to delete", 0, 0, true, false, {true, true, true, true, false, true, true}},
        {"open, its attendance named already", 0, 0, false, true, {true, true, true, true, true, true, false}},
        {"open, from an attendance", 0, 1, true, true, {true, true, true, true, true, true, false}},
        {"concluded", 1, 0, true, true, {false, false, false, false, false, false, false}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const HabGuia h = fHabGuia(c.status, c.origem, c.semAtendimento, c.exames);
        // Compared field by field so that a failure names the flag that differs.
        EXPECT_EQ(h.unidade, c.esperado.unidade);
        EXPECT_EQ(h.status, c.esperado.status);
        EXPECT_EQ(h.data, c.esperado.data);
        EXPECT_EQ(h.incluir, c.esperado.incluir);
        EXPECT_EQ(h.excluir, c.esperado.excluir);
        EXPECT_EQ(h.realizado, c.esperado.realizado);
        EXPECT_EQ(h.atendimento, c.esperado.atendimento);
    }
}

TEST(GuiaEncRegras, TheNumberHasSevenDigitsAndTheKindItsItem)
{
    // Seven is a minimum width: 42 gains five zeros, while nine digits pass through uncut.
    EXPECT_EQ(fNumeroGuia(42), QStringLiteral("nº 0000042"));
    EXPECT_EQ(fNumeroGuia(1234567), QStringLiteral("nº 1234567"));
    EXPECT_EQ(fNumeroGuia(123456789), QStringLiteral("nº 123456789")) << "a longer number is shown whole";
    // The item is a zero-based position, not the kind's code: 2 gives 0 and 7 gives 5.
    EXPECT_EQ(fItemTipoExameGuia(2), 0);
    EXPECT_EQ(fItemTipoExameGuia(7), 5);
    // Looks the text up through the index, so the list and the mapping must stay in step.
    EXPECT_EQ(fItensTipoExameGuia().value(fItemTipoExameGuia(8)), QStringLiteral("Complementares"));
    // A null kind and one past the last both give -1, so neither falls on a real item.
    EXPECT_EQ(fItemTipoExameGuia(QVariant()), -1);
    EXPECT_EQ(fItemTipoExameGuia(9), -1);
    // Each value is followed by a semicolon, the last included, and the number goes in without the
    // zero padding used for display.
    EXPECT_EQ(fParametrosGuia(1, 42), QStringLiteral("1;42;"));
}

// In these rows, estado 2 always replaces confirming with the warning, with or without a contract.
TEST(GuiaEncRegras, TheNewSlipOpensOnTheEmployeesOccupationOrOnAFreeChoice)
{
    const struct {
        const char* caso;
        bool contrato, ativo;
        int estado;
        // ocupacaoAtual and marcaPeriodico need a contract as well as an active employee with an
        // occupation; the walk-in row with the same ativo and estado leaves both off. Lookups stay
        // off only for a contract whose admission has no workplace.
        AberturaNovaGuia e; // novaOcupacao, confirmar, aviso, ocupacaoAtual, periodico, marcaPeriodico, lookups
    } casos[] = {
        {"contract, active with an occupation", true, true, 1, {true, true, false, true, true, true, true}},
        {"contract, inactive employee", true, false, 0, {false, true, false, false, false, false, true}},
        {"contract, admission without workplace", true, true, 2, {false, false, true, false, false, false, false}},
        {"walk-in, active with an occupation", false, true, 1, {true, true, false, false, true, false, true}},
        {"walk-in, admission without workplace", false, true, 2, {false, false, true, false, true, false, true}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const AberturaNovaGuia a = fAberturaNovaGuia(c.contrato, c.ativo, c.estado);
        EXPECT_EQ(a.novaOcupacao, c.e.novaOcupacao);
        EXPECT_EQ(a.confirmar, c.e.confirmar);
        EXPECT_EQ(a.aviso, c.e.aviso);
        EXPECT_EQ(a.ocupacaoAtual, c.e.ocupacaoAtual);
        EXPECT_EQ(a.periodico, c.e.periodico);
        EXPECT_EQ(a.marcaPeriodico, c.e.marcaPeriodico);
        EXPECT_EQ(a.lookups, c.e.lookups);
    }
    // The one accepted combination; each line below changes a single argument, so each condition
    // is shown to be required by itself.
    EXPECT_TRUE(fOcupacaoAtualNovaGuia(3, true, 1));
    EXPECT_FALSE(fOcupacaoAtualNovaGuia(5, true, 1)) << "a change of function chooses freely";
    EXPECT_FALSE(fOcupacaoAtualNovaGuia(3, false, 1));
    EXPECT_FALSE(fOcupacaoAtualNovaGuia(3, true, 0));
}

// The first argument tells whether the current occupation is used, and the other three flag a
// missing establishment, workplace and position, in that order.
TEST(GuiaEncRegras, TheNewSlipRequiresItsPlaces)
{
    const QString estab = QStringLiteral("É obrigatório o preenchimento do estabelecimento.");
    const QString amb = QStringLiteral("É obrigatório o preenchimento do ambiente de trabalho.");
    const QString cargo = QStringLiteral("É obrigatório o preenchimento da cargo.");
    // Everything is missing here, yet only the establishment is reported: one message at a time,
    // and this one applies even when the current occupation is used.
    EXPECT_EQ(fMsgEscolhaNovaGuia(true, true, true, true), estab);
    EXPECT_EQ(fMsgEscolhaNovaGuia(true, false, true, true), QString()) << "the occupation brings its places";
    // Workplace and position are still flagged missing, but the first argument waives them.
    EXPECT_EQ(fMsgEscolhaNovaGuia(false, false, true, true), amb);
    // Reached only once the workplace is filled; the line above has both missing and names the
    // workplace.
    EXPECT_EQ(fMsgEscolhaNovaGuia(false, false, false, true), cargo);
    EXPECT_EQ(fMsgEscolhaNovaGuia(false, false, false, false), QString());
}

} // namespace
