// The copy-exposures assistant's rules: the texts of each mode, the links
// and origin lists by the lists' sizes, the pairs a selection takes and the
// checks of "Confirmar".

#include "riskmaps/UMRCopiarExposicoesRegras.h"

#include <gtest/gtest.h>

using namespace vemo::riskmaps;

namespace {

// The table runs the same five checks for both modes, so a text shared by mistake between
// exposures and exams fails in one of the two rows.
TEST(CopiarExposicoesRegras, EachModeSpeaksOfItsObject)
{
    const struct {
        int modo;
        const char* caption;
        const char* origem;
        const char* semOrigem;
        const char* pergunta;
    } casos[] = {
        {mcExposicoes, "Vemo® q5 - Assistente para Copiar Exposições", "Exposições Origem",
         "É obrigatório selecionar a origem das exposições.",
         "Deseja realmente copiar as exposições para os Ambientes de Trabalho selecionados?"},
        {mcExames, "Vemo® q5 - Assistente para Copiar Exames", "Exames Origem",
         "É obrigatório selecionar a origem dos exames.",
         "Deseja realmente copiar os exames para os Ambientes de Trabalho selecionados?"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo);
        const TextosCopia t = fTextosCopia(c.modo);
        // The literals hold accents and the ® sign as UTF-8 bytes, so they are decoded with
        // fromUtf8 before the comparison.
        EXPECT_EQ(t.sCaption, QString::fromUtf8(c.caption));
        EXPECT_EQ(t.sOrigem, QString::fromUtf8(c.origem));
        // The two flags are the origin's environment and position. Either one missing gives the
        // origin message, and the count of 1 keeps the missing-destination message out of play.
        EXPECT_EQ(fRecusaCopia(c.modo, false, true, 1), QString::fromUtf8(c.semOrigem));
        EXPECT_EQ(fRecusaCopia(c.modo, true, false, 1), QString::fromUtf8(c.semOrigem));
        EXPECT_EQ(fPerguntaCopia(c.modo), QString::fromUtf8(c.pergunta));
    }
}

// The first row breaks both rules at once and expects the origin's text, which fixes the order of
// the checks. An empty text means that the copy may go on.
TEST(CopiarExposicoesRegras, TheOriginIsCheckedBeforeTheSelection)
{
    const struct {
        bool ambiente, cargo;
        int selecionados;
        const char* recusa;
    } casos[] = {
        {false, false, 0, "É obrigatório selecionar a origem das exposições."},
        {true, true, 0, "É obrigatório selecionar o(s) destino(s)."},
        {true, true, 2, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fRecusaCopia(mcExposicoes, c.ambiente, c.cargo, c.selecionados), QString::fromUtf8(c.recusa));
}

TEST(CopiarExposicoesRegras, TheOriginIsLockedWhileTheSelectionHasRows)
{
    // Adding needs available rows, removing needs selected rows, and the origin stays open only
    // with nothing selected. With 0 available and 2 selected, only removing is left.
    const struct {
        int disponiveis, selecionados;
        bool adicionar, remover, origem;
    } casos[] = {
        {0, 0, false, false, true},
        {3, 0, true, false, true},
        {3, 1, true, true, false},
        {0, 2, false, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.disponiveis).arg(c.selecionados).toStdString());
        const LinksCopia l = fLinksCopia(c.disponiveis, c.selecionados);
        EXPECT_EQ(l.bAdicionar, c.adicionar);
        EXPECT_EQ(l.bRemover, c.remover);
        EXPECT_EQ(l.bOrigem, c.origem);
    }
}

// The first list is what is already selected, the second what is being added. {1, 10} is dropped
// as already selected and the second {2, 10} as a repeat within the additions; the rest keep their
// order.
TEST(CopiarExposicoesRegras, APairIsSelectedOnce)
{
    // The same position in another environment is another destination.
    EXPECT_EQ(fParesNovos({{1, 10}}, {{1, 10}, {2, 10}, {1, 11}, {2, 10}}),
              (QList<ParCopia>{{2, 10}, {1, 11}}));
    EXPECT_TRUE(fParesNovos({{1, 10}}, {{1, 10}}).isEmpty());
}

} // namespace
