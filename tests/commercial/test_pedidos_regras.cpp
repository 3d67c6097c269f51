// The rules of quotes and orders without a screen: an item's discount, the
// discount limit decision, a package's discount and the commands.

#include "core/rules/UPedidos.h"
#include "commercial/UPedidosRegras.h"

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

TEST(PedidosRegras, OrderChecksInOrder)
{
    const QDate hoje(2026, 3, 10);
    struct Caso {
        const char* nome;
        vemo::DadosPedido d;
        QString erro;
    };
    const Caso casos[] = {
        {"complete", {2, 0, true, 3, hoje}, {}},
        {"no site", {2, 0, false, 3, hoje}, QStringLiteral("É obrigatório o preenchimento do local da prestação do serviço.")},
        {"no payment condition", {2, 0, true, 0, hoje}, QStringLiteral("É obrigatório o preenchimento da condição de pagamento.")},
        {"no approval date", {2, 0, true, 3, {}}, QStringLiteral("É obrigatório o preenchimento da data da aprovação.")},
        {"approval tomorrow", {2, 0, true, 3, hoje.addDays(1)},
         QStringLiteral("A data da aprovação não pode ser maior que a data do sistema.")},
        {"contract billing's charge skips them", {1, 1, false, 0, {}}, {}},
        {"a contract charge typed by hand does not", {1, 0, false, 3, hoje},
         QStringLiteral("É obrigatório o preenchimento do local da prestação do serviço.")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(vemo::fValidaPedido(c.d, hoje), c.erro) << c.nome;
}

TEST(PedidosRegras, ReadOnlyRule)
{
    struct Caso {
        const char* nome;
        int situacao, status, tipoFatura;
        bool direito;
        int vendedor, usuario, tipoUsuario, gerente;
        bool somenteLeitura;
    };
    const Caso casos[] = {
        {"own quote", 0, 0, 1, true, 7, 7, 2, 0, false},
        {"cancelled", 1, 1, 1, true, 7, 7, 2, 0, true},
        {"invoiced by service invoice", 0, 3, 1, true, 7, 7, 2, 0, true},
        {"invoiced as a receipt may still be cancelled", 0, 3, 0, true, 7, 7, 2, 0, false},
        {"no edit right", 0, 0, 1, false, 7, 7, 2, 0, true},
        {"another seller's", 0, 0, 1, true, 8, 7, 2, 0, true},
        {"another seller's, as supervisor", 0, 0, 1, true, 8, 7, 1, 0, false},
        {"another seller's, as commercial manager", 0, 0, 1, true, 8, 7, 2, 7, false},
        {"without seller", 0, 0, 1, true, 0, 7, 2, 0, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fSomenteLeitura(c.situacao, c.status, c.tipoFatura, c.direito, c.vendedor, c.usuario, c.tipoUsuario,
                                  c.gerente),
                  c.somenteLeitura)
            << c.nome;
}

TEST(PedidosRegras, CancellationQuestion)
{
    EXPECT_EQ(fPerguntaCancelamento(2, 0, {}), QStringLiteral("Deseja realmente cancelar este pedido?"));
    EXPECT_EQ(fPerguntaCancelamento(1, 1, {}),
              QStringLiteral("Pedido gerado pelo faturamento de contrato. Caso prossiga, será cancelada toda a cobrança."
                             "  Deseja realmente cancelar esta cobrança?"));
    EXPECT_EQ(fPerguntaCancelamento(1, 1, {45, 1203}),
              QStringLiteral("Pedido gerado pelo faturamento de contrato. Caso prossiga, será cancelada toda a cobrança."
                             " Segue a relação de pedidos que serão cancelados: \rnº 0000045\rnº 0001203\r"
                             "Deseja realmente cancelar esta cobrança?"));
}
