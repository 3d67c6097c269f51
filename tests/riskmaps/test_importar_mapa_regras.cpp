// The import assistant's selection: what goes to the server from the ticks
// of the sectors and of their functions.

#include "riskmaps/UMRImportRegras.h"

#include <gtest/gtest.h>

using namespace vemo::riskmaps;

namespace {

TEST(ImportarMapaRegras, TickedSectorsGoWithTheirTickedFunctionsOnly)
{
    using Sel = QList<QPair<int, int>>;
    const QList<LinhaImportacao> setores{{10, 0, 0}, {20, 0, 1}, {30, 0, 0}};
    const QList<LinhaImportacao> funcoes{{10, 101, 0}, {10, 102, 1}, {20, 201, 0}, {30, 301, 0}, {30, 302, 0}};
    const struct {
        const char* caso;
        QList<LinhaImportacao> setores, funcoes;
        Sel esperado;
    } casos[] = {
        {"a function of an unticked sector stays out", setores, funcoes,
         Sel{{10, 0}, {10, 101}, {30, 0}, {30, 301}, {30, 302}}},
        {"a ticked sector without ticked functions", {{10, 0, 0}}, {{10, 101, 1}}, Sel{{10, 0}}},
        {"nothing ticked", {{10, 0, 1}}, {{10, 101, 0}}, Sel{}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(fSelecaoImportacao(c.setores, c.funcoes), c.esperado);
    }
}

} // namespace
