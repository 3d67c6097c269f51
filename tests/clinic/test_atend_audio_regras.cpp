// The audiometry exam form's rules, without a screen: the questionnaire and
// form model that apply to an attendance, the limits of a threshold, the
// first store's command and the names of the questionnaire's controls.

#include "clinic/UAtendAudioRegras.h"

#include <gtest/gtest.h>

using namespace vemo::clinic;

namespace {

// Checks the audiometry rules on literal inputs, without a form or a database. The choice of
// questionnaire and form model runs in layers: the sub-unit or the client is asked first, the
// company fills in, and a partner may then replace single values. The other tests cover the
// threshold limits, the store command, the control names and the choice between reference and
// sequential.
TEST(AudioRegras, QuestionnaireAndFormModelPrecedence)
{
    // The leading 0 says there are no own settings, so 7 and 70 must never come out. Each layer
    // has its own numbers, which shows where a wrong result came from.
    const CfgAudio semProprio{0, 7, 70};
    const CfgAudio proprioLotaSub{1, 5, 50};
    const CfgAudio proprioCliente{1, 4, 40};
    const CfgAudio empresa{1, 3, 1};
    struct Row {
        const char* name;
        int local;
        CfgAudio lotaSub, cliente;
        int atendimento;
        std::optional<CfgAudio> parceiro;
        EscolhaAudio expected;
    } rows[] = {
        {"sub-unit with its own settings", 12, proprioLotaSub, proprioCliente, 0, {}, {5, 50}},
        {"sub-unit without: the company's, even when the client has its own", 12, semProprio, proprioCliente, 0, {},
         {3, 1}},
        {"sub-unit: a partner's settings are not read", 12, proprioLotaSub, proprioCliente, 2, CfgAudio{1, 9, 90},
         {5, 50}},
        {"no sub-unit, client with its own settings", 0, {}, proprioCliente, 0, {}, {4, 40}},
        {"no sub-unit, client without: the company's", 0, {}, semProprio, 1, {}, {3, 1}},
        {"partner attendance: the partner's values above 0 replace", 0, {}, proprioCliente, 2, CfgAudio{1, 9, 90},
         {9, 90}},
        {"partner attendance: a partner value of 0 or NULL keeps the chosen one", 0, {}, semProprio, 2,
         CfgAudio{1, 0, QVariant()}, {3, 1}},
        {"partner attendance: only the questionnaire from the partner", 0, {}, proprioCliente, 2, CfgAudio{1, 8, 0},
         {8, 40}},
        {"not a partner attendance: the partner's settings are ignored", 0, {}, proprioCliente, 1, CfgAudio{1, 9, 90},
         {4, 40}},
        {"partner attendance without partner settings", 0, {}, proprioCliente, 2, {}, {4, 40}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Traced for client {1, 4, 40} and partner {1, 8, 0} with attendance 2: 8 replaces the 4,
        // the 0 leaves the 40, giving 8 and 40. With sub-unit 12 the partner is passed over.
        const EscolhaAudio e = fEscolhaAudio(r.local, r.lotaSub, r.cliente, empresa, r.atendimento, r.parceiro);
        EXPECT_EQ(e.anam, r.expected.anam);
        EXPECT_EQ(e.frm, r.expected.frm);
    }
}

TEST(AudioRegras, ThresholdLimits)
{
    struct Row {
        const char* text;
        // Both ends are allowed, -10 and 130. An empty or non-numeric text is not refused, as the
        // rule judges only numbers.
        bool refused;
    } rows[] = {{"-10", false}, {"130", false}, {"0", false},   {"-11", true}, {"131", true},
                {"", false},    {" 45 ", false}, {"abc", false}, {"-100", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(fLimiarForaDosLimites(QString::fromLatin1(r.text)), r.refused);
    }
}

TEST(AudioRegras, FirstStoreCommand)
{
    EXPECT_EQ(fComandoAudio(1234, 3), QStringLiteral("I1234;3;"));
    EXPECT_EQ(fComandoAudio(7, 0), QStringLiteral("I7;0;"));
}

TEST(AudioRegras, QuestionControlNamesKeepGroupAndQuestionApart)
{
    // Group 1 question 12 and group 11 question 2 run together as "112"
    // without a separator: they must name two different rows.
    const QString a = fSufixoPergunta(1, 12);
    const QString b = fSufixoPergunta(11, 2);
    EXPECT_NE(a, b);
    // The prefix before the suffix does not matter. Comparing the optional with a pair also fails
    // when it is empty.
    EXPECT_EQ(fPerguntaDoControle(QStringLiteral("ckb_") + a), (std::pair{1, 12}));
    EXPECT_EQ(fPerguntaDoControle(QStringLiteral("ed_") + b), (std::pair{11, 2}));
    EXPECT_EQ(fPerguntaDoControle(QStringLiteral("lb_") + a), (std::pair{1, 12}));
    EXPECT_FALSE(fPerguntaDoControle(QStringLiteral("ckb_A_112")).has_value());
}

TEST(AudioRegras, TheFirstAudiometryIsTheReferenceAndTheProcedureRenewsIt)
{
    const struct {
        const char* caso;
        int ordExame;
        bool haReferencia;
        int exReferencial; // 0 "Referencial", 1 "Sequencial"
    } casos[] = {
        {"a new employee's first, order not chosen", 0, false, 0},
        {"a new employee's first, even marked sequential", 2, false, 0},
        {"a new employee's first marked reference", 1, false, 0},
        {"a later one, order not chosen: compared with the reference", 0, true, 1},
        {"a later one marked sequential", 2, true, 1},
        {"a later one marked reference renews it", 1, true, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Without an earlier reference the answer is 0 whatever the order says; with one, only
        // order 1 gives 0 again.
        EXPECT_EQ(fExReferencialAudio(c.ordExame, c.haReferencia), c.exReferencial);
    }
}

} // namespace
