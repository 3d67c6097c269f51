// The exams a position requests under the PCMSO, without a screen: the row
// guard by mode and states, the band group, the survey choice and the
// editable state, the enabling table of the exam dialog, what "Obrigatório"
// and "Sugerido" write, what an exam chosen in the search does to the
// position's list, the clinical exam's delete and the command text.

#include "riskmaps/UMRExamesRegras.h"

#include <gtest/gtest.h>

using namespace vemo::riskmaps;

namespace {

TEST(ExamesCargo, TheRowGuardFollowsTheModeTheProgrammeAndThePosition)
{
    const struct {
        const char* caso;
        int modo, statusPCMSO, statusAdendo, levantamento, cargoSeq, cargoStatus, cargoOpc;
        bool recusa;
    } casos[] = {
        {"PCMSO in elaboration", 2, 1, 0, 0, 0, 3, 0, false},
        {"PCMSO not started", 2, 0, 0, 0, 0, 3, 0, false},
        {"PCMSO finished", 2, 2, 0, 0, 0, 0, 0, true},
        // other modes read the map's PCMSO too
        {"PPRA mode, PCMSO finished", 0, 2, 0, 0, 0, 0, 0, true},
        {"addendum open, position taken up and active", 5, 2, 1, 3, 3, 0, 0, false},
        {"addendum finished", 5, 2, 2, 3, 3, 0, 0, true},
        {"position not taken up by the addendum", 5, 2, 1, 3, 2, 0, 0, true},
        {"position deactivated by the addendum", 5, 2, 1, 3, 3, 0, 1, true},
        {"position inactive, kept inactive", 5, 2, 1, 3, 3, 2, 0, true},
        {"position inactive, reactivated", 5, 2, 1, 3, 3, 2, 1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ContextoGuardaExame g;
        g.iModo = c.modo;
        g.iStatus_PCMSO = c.statusPCMSO;
        g.iStatus_PCMSOAdendo = c.statusAdendo;
        g.iLevantamento = c.levantamento;
        g.iCargoAdendoSeq = c.cargoSeq;
        g.iCargoStatus = c.cargoStatus;
        g.iCargoOpcAdendo = c.cargoOpc;
        EXPECT_EQ(fRecusaExame(g), c.recusa);
    }
}

TEST(ExamesCargo, OneBandGroupByConvocationKind)
{
    EXPECT_EQ(fGrupoFaixas(QVariant()), 0);
    for (int t = 0; t <= 3; ++t)
        EXPECT_EQ(fGrupoFaixas(t), t);
    EXPECT_EQ(fGrupoFaixas(4), 0);
    EXPECT_EQ(fGrupoFaixas(-1), 0);
}

TEST(ExamesCargo, TheSurveyChoiceWritesTheSurveyAndTheDeactivation)
{
    const struct {
        int item, idLevantamento, status, levantamento;
        int adendoSeq;
        std::optional<int> opc;
    } casos[] = {
        {0, 0, 0, 2, 0, 0},             // back to the exam's own survey
        {0, 1, 1, 2, 1, 0},
        {1, 0, 0, 2, 2, std::nullopt},  // taken up by the addendum
        {1, 0, 1, 2, 2, 1},             // a finished exam taken up is deactivated
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item * 10 + c.status);
        const EscolhaLevantamento e = fEscolhaLevantamento(c.item, c.idLevantamento, c.status, c.levantamento);
        EXPECT_EQ(e.ID_AdendoSeq, c.adendoSeq);
        EXPECT_EQ(e.Opc_Adendo, c.opc);
    }
    // The combo changes only in an open addendum, on a position it took up
    // and keeps, for an active exam.
    EXPECT_TRUE(fLevantamentoHabilitado(2, 2, 0, 0, 2));
    EXPECT_FALSE(fLevantamentoHabilitado(0, 2, 0, 0, 2));
    EXPECT_FALSE(fLevantamentoHabilitado(2, 1, 0, 0, 2));
    EXPECT_FALSE(fLevantamentoHabilitado(2, 2, 1, 0, 2));
    EXPECT_FALSE(fLevantamentoHabilitado(2, 2, 0, 1, 2));
    // E: not a finished exam; the programme open and the row of the survey.
    EXPECT_TRUE(fExameEditavel(2, 1, 0, 0));
    EXPECT_FALSE(fExameEditavel(1, 1, 0, 0));
    EXPECT_FALSE(fExameEditavel(2, 2, 0, 0));
    EXPECT_FALSE(fExameEditavel(0, 1, 0, 2)); // an earlier survey's row until taken up
    EXPECT_TRUE(fExameEditavel(0, 1, 2, 2));
    // "Desativar": shown with the addendum chosen, never for the clinical exam.
    EXPECT_TRUE(fDesativarVisivel(true, 1));
    EXPECT_FALSE(fDesativarVisivel(true, 0));
    EXPECT_FALSE(fDesativarVisivel(false, 1));
    EXPECT_TRUE(fDesativarHabilitado(2, 0));
    EXPECT_FALSE(fDesativarHabilitado(1, 0));
    EXPECT_FALSE(fDesativarHabilitado(5, 1));
}

TEST(ExamesCargo, TheEnablingTableByTheEditableState)
{
    const struct {
        const char* caso;
        bool e;
        int exame;
        bool adm, per, dem;
        int obrigDemExame, exigencia, valAdm, valPer;
        bool geral, valAdmDem, diasAdm, valPerDem, diasPer, demissional, obrigDem;
    } casos[] = {
        {"read only", false, 1, true, true, true, 1, 0, 2, 2, false, false, false, false, false, false, false},
        {"clinical exam, admission and periodic", true, 1, true, true, false, 1, 0, 2, 1, true, true, true, true, false,
         true, false},
        {"clinical exam, no admission", true, 1, false, true, false, 1, 0, 0, 2, true, false, false, true, true, true,
         false},
        {"other exam: no validities", true, 9, true, true, false, 1, 0, 2, 2, true, false, false, false, false, true,
         false},
        {"dismissal ticked: its Obrigatório", true, 9, false, false, true, 1, 0, 0, 0, true, false, false, false, false,
         true, true},
        {"mandatory at dismissal and obligatory: locked", true, 9, false, false, true, 0, 0, 0, 0, true, false, false,
         false, false, false, false},
        {"mandatory at dismissal but suggested", true, 9, false, false, true, 0, 1, 0, 0, true, false, false, false,
         false, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EstadoExame e;
        e.bEditavel = c.e;
        e.ID_Exame = c.exame;
        e.bAdmissional = c.adm;
        e.bPeriodico = c.per;
        e.bDemissional = c.dem;
        e.ObrigDem_Exame = c.obrigDemExame;
        e.Exigencia = c.exigencia;
        e.Tipo_ValAdmDem = c.valAdm;
        e.Tipo_ValPerDem = c.valPer;
        const HabilitacaoExame h = fHabilitacaoExame(e);
        EXPECT_EQ(h.bGeral, c.geral);
        EXPECT_EQ(h.bValAdmDem, c.valAdmDem);
        EXPECT_EQ(h.bDiasAdmDem, c.diasAdm);
        EXPECT_EQ(h.bValPerDem, c.valPerDem);
        EXPECT_EQ(h.bDiasPerDem, c.diasPer);
        EXPECT_EQ(h.bDemissional, c.demissional);
        EXPECT_EQ(h.bObrigDem, c.obrigDem);
    }
}

TEST(ExamesCargo, ObligatoryTicksTheDismissalExamTheProductMakesMandatory)
{
    using Lista = QList<QPair<QString, QVariant>>;
    EXPECT_EQ(fEscolhaExigencia(0, 0), (Lista{{QStringLiteral("Exigencia"), 0},
                                              {QStringLiteral("Demissional"), 0},
                                              {QStringLiteral("Obrig_Dem"), 0}}));
    EXPECT_EQ(fEscolhaExigencia(0, 1), (Lista{{QStringLiteral("Exigencia"), 0}}));
    EXPECT_EQ(fEscolhaExigencia(1, 0), (Lista{{QStringLiteral("Exigencia"), 1}}));
}

TEST(ExamesCargo, AnExamChosenInTheSearchIsAddedOnceAndNotBesideAnActiveOne)
{
    const QList<ExameExistente> cargo{{1, 0, 0}, {9, 2, 0}, {12, 1, 0}, {15, 0, 2}};
    const struct {
        const char* caso;
        int exame, levantamento;
        DecisaoExame decisao;
    } casos[] = {
        {"new exam, initial survey", 20, 0, DecisaoExame::Inclui},
        {"new exam, addendum", 20, 2, DecisaoExame::Inclui},
        {"already listed, initial survey", 9, 0, DecisaoExame::JaListado},
        {"active in an addendum", 1, 2, DecisaoExame::JaAtivo},
        {"active one taken up by this addendum", 15, 2, DecisaoExame::JaAtivo},
        // the position lists an exam once: a finished row of an earlier
        // survey is not added again (it is taken up in the dialog)
        {"finished row of an earlier survey", 12, 2, DecisaoExame::JaListado},
        {"in elaboration, addendum", 9, 2, DecisaoExame::JaListado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(fInclusaoExame(c.exame, c.levantamento, cargo), c.decisao);
    }
    EXPECT_EQ(fMsgExameAtivo(QStringLiteral("Audiometria")),
              QStringLiteral("Não é possível incluir um novo exame (Audiometria), sem primeiramente desativar o "
                             "anterior."));
}

TEST(ExamesCargo, TheClinicalExamStaysAndANewExamCarriesItsCommand)
{
    EXPECT_TRUE(fRecusaExcluirExame(1));
    EXPECT_FALSE(fRecusaExcluirExame(2));
    EXPECT_EQ(fMsgExcluirExameClinico(), QStringLiteral("Não é possível excluir o Exame Médico."));
    EXPECT_EQ(fComandoExameIncluido(963102, 21, QVariant(), 7), QStringLiteral("I963102;21;;7;"));
    EXPECT_EQ(fComandoExameIncluido(963102, 21, 35.5, 7), QStringLiteral("I963102;21;35.50;7;"));
}

} // namespace
