// The map's safety goals and health actions without a screen: which view
// may change in which mode, what a delete does by the other view's flag and
// the questions. (What an include writes by view and application is the
// one rule of UMedidasMapa, tested in test_medidas_mapa.cpp.)

#include "riskmaps/UAcoesMapaRegras.h"

#include <gtest/gtest.h>

using namespace vemo::riskmaps;

namespace {

TEST(AcoesMapa, TheGuardByModeAndView)
{
    const struct {
        int modo, editavel;
        bool saude, recusa;
    } casos[] = {
        // the PPRA and its addendum: safety only, while editable
        {0, 2, false, false}, {0, 2, true, true}, {0, 0, false, true},
        {4, 2, false, false}, {4, 2, true, true}, {4, 1, false, true},
        // the PCMSO: health only
        {2, 2, true, false}, {2, 2, false, true}, {2, 0, true, true},
        // the PCMSO addendum, whose mark stays 0: neither
        {5, 0, true, true}, {5, 0, false, true},
        // the LTCAT (its pages show the safety view): any mark above 0
        {1, 2, false, false}, {1, 1, false, false}, {1, 0, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo * 100 + c.editavel * 10 + int(c.saude));
        EXPECT_EQ(fRecusaAcoesMapa(c.modo, c.editavel, c.saude), c.recusa);
    }
}

TEST(AcoesMapa, DeleteHidesARowTheOtherViewShowsAndDeletesTheRest)
{
    const struct {
        bool saude;
        int st, so;
        ExclusaoAcao acao;
    } casos[] = {
        {false, 0, 0, ExclusaoAcao::Oculta}, // on both views: off the safety one
        {false, 0, 1, ExclusaoAcao::Exclui},
        {true, 0, 0, ExclusaoAcao::Oculta},
        {true, 1, 0, ExclusaoAcao::Exclui},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.saude) * 100 + c.st * 10 + c.so);
        EXPECT_EQ(fExclusaoAcao(c.saude, c.st, c.so), c.acao);
    }
    EXPECT_EQ(fCampoVista(false), QStringLiteral("ST"));
    EXPECT_EQ(fCampoVista(true), QStringLiteral("SO"));
    EXPECT_EQ(fFiltroAcoesMapa(false), QStringLiteral("ST = 0"));
    EXPECT_EQ(fFiltroAcoesMapa(true), QStringLiteral("SO = 0"));
}

TEST(AcoesMapa, TheQuestionsOfEachView)
{
    EXPECT_EQ(fPerguntaExcluirAcoes(false, 1, QStringLiteral("Treinamento")),
              QStringLiteral("Deseja realmente excluir ( Deletar ) este registro (Treinamento) ?"));
    EXPECT_EQ(fPerguntaExcluirAcoes(false, 3, QString()),
              QStringLiteral("Deseja realmente excluir ( Deletar ) os 3 registros selecionados ?"));
    EXPECT_EQ(fPerguntaExcluirAcoes(true, 1, QStringLiteral("Campanha")),
              QStringLiteral("Deseja realmente excluir este registro (Campanha) ?"));
    EXPECT_EQ(fPerguntaExcluirAcoes(true, 2, QString()),
              QStringLiteral("Deseja realmente excluir os 2 registros selecionados ?"));
}

} // namespace
