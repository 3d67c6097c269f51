// A partner's client's decisions, without a screen: the re-link to the
// partner whose record is open, what a list of its PCMSO structure still
// lacks among the chosen items, the buttons of the structure, and the colour
// its risks are drawn in.

#include "clients/UCliParceirosRegras.h"
#include "core/UCoresRisco.h"

#include <QColor>

#include <gtest/gtest.h>

using namespace vemo::clients;

namespace {

TEST(CliParceirosRegras, OpeningRelinksACompanyWithoutALinkOrLinkedToAnotherPartner)
{
    struct Caso {
        bool temVinculo;
        int parceiroVinculo;
        int aberto;
        bool religa;
    };
    const Caso casos[] = {
        {false, 0, 7, true},  // a new company, or one that never had a partner
        {true, 9, 7, true},   // held by another partner: moves to the open one
        {true, 7, 7, false},  // already this partner's: kept as it is
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fReligaParceiro(c.temVinculo, c.parceiroVinculo, c.aberto), c.religa)
            << c.temVinculo << " " << c.parceiroVinculo << " " << c.aberto;
}

TEST(CliParceirosRegras, AChosenItemIsAddedOncePerScope)
{
    struct Caso {
        QList<int> listados;
        QList<int> escolhidos;
        QList<int> novos;
    };
    const Caso casos[] = {
        {{}, {3, 1, 2}, {3, 1, 2}},        // the order chosen
        {{1, 2}, {2, 3, 1, 4}, {3, 4}},    // the listed ones skipped, the others added
        {{5}, {5}, {}},                    // nothing new
        {{}, {4, 4, 0, -1, 6}, {4, 6}},    // chosen twice, or no item
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fNovosNoEscopo(c.listados, c.escolhidos), c.novos);
}

TEST(CliParceirosRegras, TheStructuresButtonsFollowTheRowsAbove)
{
    struct Caso {
        int ambientes, cargos, lista;
        bool exames;
        BotoesEstrutura esperado;
    };
    const Caso casos[] = {
        // no environment: only its include
        {0, -1, -1, false, {true, false, false, false, false, false}},
        // an environment without positions: no risk or exam buttons
        {1, 0, -1, false, {true, true, true, false, false, false}},
        // a position, its risks not loaded yet: include only
        {2, 1, -1, false, {true, true, true, true, true, false}},
        // with risks
        {2, 1, 3, false, {true, true, true, true, true, true}},
        // the exams sub-page: its include needs the exams list open
        {2, 1, -1, true, {true, true, true, true, false, false}},
        {2, 1, 0, true, {true, true, true, true, true, false}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.ambientes << " " << c.cargos << " " << c.lista << " " << c.exames);
        const BotoesEstrutura b = fBotoesEstrutura(c.ambientes, c.cargos, c.lista, c.exames);
        EXPECT_EQ(b.incluirAmbiente, c.esperado.incluirAmbiente);
        EXPECT_EQ(b.excluirAmbiente, c.esperado.excluirAmbiente);
        EXPECT_EQ(b.incluirCargo, c.esperado.incluirCargo);
        EXPECT_EQ(b.excluirCargo, c.esperado.excluirCargo);
        EXPECT_EQ(b.incluirLista, c.esperado.incluirLista);
        EXPECT_EQ(b.excluirLista, c.esperado.excluirLista);
    }
}

TEST(CliParceirosRegras, ARiskIsDrawnInItsGroupsColourAndTypeFourInTheFixedYellow)
{
    struct Caso {
        const char* cor;
        int tipo;
        std::optional<vemo::TColor> esperada;
    };
    const Caso casos[] = {
        {"clRed", 1, 0x0000FF},     // a colour by name
        {"CLGREEN", 2, 0x008000},   // in any case
        {"$0000FFFF", 3, 0x00FFFF}, // "$" and the value
        {"8421504", 5, 0x808080},   // a decimal number
        {"clRed", 4, 909810},       // type 4: the fixed yellow whatever its group's colour
        {"", 1, std::nullopt},      // no colour: the grid's own
        {"  ", 4, std::nullopt},
        {"Vermelho", 1, std::nullopt}, // a text that names no colour
    };
    for (const Caso& c : casos)
        EXPECT_EQ(vemo::fCorGrupoRisco(QString::fromLatin1(c.cor), c.tipo), c.esperada) << c.cor << " " << c.tipo;
    EXPECT_EQ(vemo::TColorToQColor(vemo::kCorRiscoTipo4), QColor(242, 225, 13));
}

} // namespace
