// The rules of quotes and orders without a screen: an item's discount, the
// discount limit decision, a package's discount and the commands.

#include "orders/UPedidosRegras.h"

#include <gtest/gtest.h>

using namespace vemo::orders;

TEST(PedidosRegras, ItemDiscountAgainstItsListPrice)
{
    struct Caso {
        double venda, unitario;
        int qtde;
        double valor, pct;
        int lucratividade;
    };
    for (const Caso c : {Caso{100, 90, 2, 20, 10, 1},       // below list: red
                         Caso{100, 110, 2, 20, 9.0909, 2},   // above list: green, over the unit price
                         Caso{0, 50, 1, 0, 0, 0},            // no list price: no discount
                         Caso{100, 100, 3, 0, 0, 0}}) {
        const DescontoItem d = pCalcDescontoPed(c.venda, c.unitario, c.qtde);
        EXPECT_NEAR(d.Vlr_DescontoCalc, c.valor, 0.005) << c.venda << "/" << c.unitario;
        EXPECT_NEAR(d.Pct_DescontoCalc, c.pct, 0.0001) << c.venda << "/" << c.unitario;
        EXPECT_EQ(d.Lucratividade, c.lucratividade) << c.venda << "/" << c.unitario;
    }
}

TEST(PedidosRegras, TheLimitIsTheProductsForPerProductSellersElseTheSellersAndZeroIsNone)
{
    struct Caso {
        const char* nome;
        double venda, unitario;
        int comVendedor;
        LimitesDesconto vendedor, produto;
        bool recusado;
        QString aviso;
    };
    const QString abat = QStringLiteral("Devido o desconto, sua comissão terá um abatimento de 1,50%.");
    const Caso casos[] = {
        {"10,01% over a 10% product limit", 100, 89.99, 2, {50, 0}, {10, 0}, true, {}},
        {"10% within a 10% product limit", 100, 90, 2, {5, 0}, {10, 0}, false, {}},
        {"product limit 0: the seller's applies", 100, 89, 2, {10, 0}, {0, 0}, true, {}},
        {"not per product: the product's limit is ignored", 100, 80, 1, {25, 0}, {10, 0}, false, {}},
        {"seller limit 0: no limit", 100, 1, 1, {0, 0}, {0, 0}, false, {}},
        {"within the limit with a commission cut", 100, 95, 1, {10, 1.5}, {0, 0}, false, abat},
        {"above list is never tested", 100, 150, 2, {1, 0}, {1, 0}, false, {}},
    };
    for (const Caso& c : casos) {
        const DecisaoDesconto d =
            fDecideDesconto(pCalcDescontoPed(c.venda, c.unitario, 1), c.comVendedor, c.vendedor, c.produto);
        EXPECT_EQ(d.recusado, c.recusado) << c.nome;
        EXPECT_EQ(d.aviso, c.aviso) << c.nome;
    }
}

TEST(PedidosRegras, PackageDiscountOfItsComponents)
{
    // 3 x 10,00 + 1 x 5,00 sold, listed at 12,00 and 5,00: 35,00 of 41,00.
    const double T = 3 * 10.0 + 1 * 5.0;
    const double L = 3 * 12.0 + 1 * 5.0;
    EXPECT_DOUBLE_EQ(T, 35.0);
    const DescontoPacote d = pDescontoPacote(T, L);
    EXPECT_EQ(d.percentual, QStringLiteral("14,63%"));
    EXPECT_EQ(d.valor, QStringLiteral("R$ 6,00"));
    const DescontoPacote nenhum = pDescontoPacote(41, 41);
    EXPECT_EQ(nenhum.percentual, QStringLiteral("0,00%"));
    EXPECT_EQ(nenhum.valor, QStringLiteral("0"));
}

TEST(PedidosRegras, CommandsCarryDecimalsWithAComma)
{
    EXPECT_EQ(fComandoAprovacao(812, 0), QStringLiteral("A812;0;"));
    EXPECT_EQ(fComandoPacote(1, 45, 3, 1234.5, 35), QStringLiteral("A1;45;3;1234,50;35,00;"));
}
