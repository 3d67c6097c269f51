// The service order's rules without a screen or a server: the conclusion
// checks in their order, and the completion percentage's limit.

#include "core/rules/UOS.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace vemo;

namespace {

// Each row goes through both functions, so the plain message of fValidaConclusaoOS has to stay
// equal to the mensagem of fFalhaConclusaoOS.
TEST(OSRegras, ConclusionChecksFailOnTheFirstMissingValueInOrder)
{
    // One valid date serves for every filled value; a default QDate, written {}, is null and
    // stands for a missing one.
    const QDate d(2026, 5, 4);
    const QList<ItemConclusaoOS> comDatas = {{QStringLiteral("Laudo PPRA"), d}, {QStringLiteral("Laudo LTCAT"), d}};
    const QList<ItemConclusaoOS> segundoSem = {{QStringLiteral("Laudo PPRA"), d}, {QStringLiteral("Laudo LTCAT"), {}}};
    const QList<ItemConclusaoOS> ambosSem = {{QStringLiteral("Laudo PPRA"), {}}, {QStringLiteral("Laudo LTCAT"), {}}};
    const QString item = QStringLiteral("Para concluir a ordem de serviço é obrigatório o preenchimento da data de "
                                        "realização do item ");
    struct Caso {
        const char* nome;
        QDate conclusao, entrega;
        QList<ItemConclusaoOS> itens;
        // campo is 0 when nothing is missing, otherwise 1 to 4 for the check that failed; indice
        // is the zero-based position of the failing item, and -1 for the other outcomes.
        int campo, indice;
        QString mensagem;
    };
    // Rows with several gaps pin the order: with both dates and the items missing, the conclusion
    // date is reported, and with two undated items, index 0 is.
    const Caso casos[] = {
        {"all given", d, d, comDatas, 0, -1, QString()},
        {"no conclusion date (before anything else)", {}, {}, {}, 1, -1,
         QStringLiteral("É obrigatório o preenchimento da data conclusão.")},
        {"no delivery date", d, {}, comDatas, 2, -1,
         QStringLiteral("É obrigatório o preenchimento da data da entrega do protocolo.")},
        {"no items", d, d, {}, 3, -1, QStringLiteral("Ordem de Serviço sem itens.")},
        {"second item without realization", d, d, segundoSem, 4, 1, item + QStringLiteral("Laudo LTCAT")},
        {"the first item in grid order is named", d, d, ambosSem, 4, 0, item + QStringLiteral("Laudo PPRA")},
    };
    for (const Caso& c : casos) {
        const FalhaConclusaoOS f = fFalhaConclusaoOS(c.conclusao, c.entrega, c.itens);
        EXPECT_EQ(f.campo, c.campo) << c.nome;
        EXPECT_EQ(f.item, c.indice) << c.nome;
        EXPECT_EQ(f.mensagem, c.mensagem) << c.nome;
        EXPECT_EQ(fValidaConclusaoOS(c.conclusao, c.entrega, c.itens), c.mensagem) << c.nome;
    }
}

TEST(OSRegras, CompletionAbove100Becomes100)
{
    // The decimal separator is a comma. Only values above 100 change, so "100,5" becomes "100",
    // while "99,5", empty text and "abc" come back as they were.
    const std::pair<const char*, const char*> casos[] = {
        {"150", "100"}, {"100", "100"}, {"100,5", "100"}, {"99,5", "99,5"}, {"0", "0"}, {"", ""}, {"abc", "abc"}};
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(fLimitaConcluido(QString::fromLatin1(texto)), QString::fromLatin1(esperado)) << texto;
}

TEST(OSRegras, TheArrowsStepTheCompletionWithinZeroAndHundred)
{
    // The limit applies before the step as well as after: "150" down gives 99, where stepping
    // first would give 149 and then 100. "0,5" down would be negative and stops at 0. Empty or
    // non-numeric text counts as 0 here, so one step up gives "1".
    const std::tuple<const char*, int, const char*> casos[] = {
        {"", 1, "1"},       {"12", 1, "13"},   {"12,5", 1, "13,5"}, {"12,5", -1, "11,5"}, {"99,5", 1, "100"},
        {"100", 1, "100"},  {"0", -1, "0"},    {"0,5", -1, "0"},    {"150", -1, "99"},    {"abc", 1, "1"}};
    for (const auto& [texto, passo, esperado] : casos)
        EXPECT_EQ(fPassoConcluido(QString::fromLatin1(texto), passo), QString::fromLatin1(esperado)) << texto << " " << passo;
}

TEST(OSRegras, CodesShowTheirTexts)
{
    // Code 3 exists for items but not for orders, so the two status lists can't be swapped. A code
    // absent from the list, such as -1, gives an empty text.
    EXPECT_EQ(fTextoCodigo(fItensStatusItemOS(), 3), QStringLiteral("Cancelado"));
    EXPECT_EQ(fTextoCodigo(fItensStatusOS(), 3), QString()) << "an order has no cancelled status";
    EXPECT_EQ(fTextoCodigo(fItensPrioridadeOS(), 1), QStringLiteral("Normal"));
    EXPECT_EQ(fTextoCodigo(fItensRenovaOS(), 2), QStringLiteral("Sim, Obrigatoriedade"));
    EXPECT_EQ(fTextoCodigo(fItensStatusOS(), -1), QString());
}

} // namespace
