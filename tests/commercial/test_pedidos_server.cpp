// Quotes and orders against a real server: the checks of a quote or order row
// and of its items run on the server whatever the client sends, the running
// total is the sum of the items after every apply, the approval makes the
// prospect a client only when it is kept, and the company's quote numbers
// stay distinct when two workstations ask at once.

#include "support/RecusaDireito.h"
#include "PedidosTestSupport.h"

#include "commercial/UPedidosRegras.h"
#include "platform/data/Direitos.h"
#include "server/methods/ServerMethods.h"

#include <QScopeGuard>
#include <QSet>

#include <thread>

using namespace vemo;
using namespace vemo::test;

namespace {

using Pedidos = PedidosServidor;

// --- The running total --------------------------------------------------------------------------

// Whatever total the client posts, the stored one is the sum of the items,
// after adding, editing and deleting, and a package takes its components'
// sum with them in one apply; a failed component apply changes nothing.
TEST_F(Pedidos, TheRunningTotalIsTheSumOfTheItemsAfterEveryApply)
{
    criaPedido();
    ClientDataSet itens;
    abreItens(itens);
    item(itens, kExame1, 100, 90, 2);
    item(itens, kExame2, 50, 50, 1);
    ASSERT_EQ(aplicaComComando({&itens}, {}), QString());
    EXPECT_DOUBLE_EQ(total(), 230.0);
    // The client's own total is ignored.
    ClientDataSet pedido;
    abrePedido(pedido);
    pedido.Edit();
    pedido.FieldByName(QStringLiteral("Vlr_TotalCalc"))->SetAsFloat(1);
    pedido.Post();
    ASSERT_EQ(aplicaComComando({&pedido}, {}), QString());
    EXPECT_DOUBLE_EQ(total(), 230.0);
    // Edit: the server multiplies, whatever subtotal is sent.
    abreItens(itens);
    ASSERT_TRUE(itens.Locate(QStringLiteral("ID_Produto"), kExame2));
    itens.Edit();
    itens.FieldByName(QStringLiteral("Qtde"))->SetAsInteger(3);
    itens.FieldByName(QStringLiteral("Vlr_SubTotal"))->SetAsFloat(1);
    itens.Post();
    ASSERT_EQ(aplicaComComando({&itens}, {}), QString());
    EXPECT_DOUBLE_EQ(total(), 330.0);
    // A package and its components together.
    abreItens(itens);
    constexpr int idPacote = 990851;
    item(itens, kPacote, 41, 41, 1, 2, idPacote);
    ASSERT_EQ(aplicaComComando({&itens}, {}), QString());
    EXPECT_DOUBLE_EQ(total(), 371.0);
    abreItens(itens);
    ASSERT_TRUE(itens.Locate(QStringLiteral("ID_Produto"), kPacote));
    const int idItemPacote = itens.FieldByName(QStringLiteral("ID_Item"))->AsInteger();
    ClientDataSet componentes;
    abreProvedor(componentes, dm.DMComercial, QStringLiteral("DspPed_ItensPacote"), {1, kPedido, idPacote});
    item(componentes, kExame1, 12, 10, 3, 0, idPacote);
    item(componentes, kExame2, 5, 5, 1, 0, idPacote);
    itens.Edit();
    itens.FieldByName(QStringLiteral("Vlr_Unitario"))->SetAsFloat(35);
    itens.FieldByName(QStringLiteral("Vlr_SubTotal"))->SetAsFloat(35);
    itens.Post();
    const QString comando = orders::fComandoPacote(1, kPedido, idItemPacote, 41, 35);
    ASSERT_EQ(aplicaComComando({&componentes, &itens}, comando), QString());
    EXPECT_DOUBLE_EQ(total(), 365.0);
    EXPECT_DOUBLE_EQ(total(), somaItens());
    // A component that cannot be written (no quantity) fails the whole apply.
    componentes.Close();
    abreProvedor(componentes, dm.DMComercial, QStringLiteral("DspPed_ItensPacote"), {1, kPedido, idPacote});
    item(componentes, kExame1, 12, 12, 0, 0, idPacote);
    EXPECT_NE(aplicaComComando({&componentes}, orders::fComandoPacote(1, kPedido, idItemPacote, 35, 35)), QString());
    EXPECT_DOUBLE_EQ(total(), 365.0);
    // A malformed command (a decimal point) is refused.
    componentes.Close();
    abreProvedor(componentes, dm.DMComercial, QStringLiteral("DspPed_ItensPacote"), {1, kPedido, idPacote});
    item(componentes, kExame1, 12, 12, 1, 0, idPacote);
    EXPECT_TRUE(aplicaComComando({&componentes}, QStringLiteral("A1;%1;%2;35.00;47.00;").arg(kPedido).arg(idItemPacote))
                    .contains(QStringLiteral("não foi reconhecido")));
    EXPECT_DOUBLE_EQ(total(), 365.0);
    // Delete: the package takes its components along.
    abreItens(itens);
    ASSERT_TRUE(itens.Locate(QStringLiteral("ID_Produto"), kPacote));
    itens.Delete();
    ASSERT_TRUE(itens.Locate(QStringLiteral("ID_Produto"), kExame1));
    itens.Delete();
    ASSERT_EQ(aplicaComComando({&itens}, {}), QString());
    EXPECT_DOUBLE_EQ(total(), 150.0);
    EXPECT_EQ(linhas(QStringLiteral("Ped_Itens"), QStringLiteral("ID_Pedido = %1").arg(kPedido)), 1);
}

// --- The approval -------------------------------------------------------------------------------

// An approval the order checks refuse leaves the quote and the prospect as
// they were; the one kept makes the prospect a client in its transaction.
TEST_F(Pedidos, AFailedApprovalLeavesTheProspect)
{
    criaPedido();
    ClientDataSet itens;
    abreItens(itens);
    item(itens, kExame1, 100, 90, 1);
    ASSERT_EQ(aplicaComComando({&itens}, {}), QString());
    const QString comando = orders::fComandoAprovacao(kCliente, 0);
    const QString cliente = QStringLiteral("SELECT Cliente FROM Pessoas WHERE ID_Pessoa = %1").arg(kCliente);
    const QString status = QStringLiteral("SELECT Status FROM Pedidos WHERE ID_Pedido = %1").arg(kPedido);
    EXPECT_TRUE(aprova(QDate::currentDate(), 0, comando)
                    .contains(QStringLiteral("É obrigatório o preenchimento da condição de pagamento.")));
    EXPECT_TRUE(aprova(QDate::currentDate().addDays(1), kCondPgto, comando)
                    .contains(QStringLiteral("A data da aprovação não pode ser maior que a data do sistema.")));
    EXPECT_EQ(valorSql(cliente).toInt(), 0);
    EXPECT_EQ(valorSql(status).toInt(), 0);
    EXPECT_EQ(aprova(QDate::currentDate(), kCondPgto, comando), QString());
    EXPECT_EQ(valorSql(cliente).toInt(), 1);
    EXPECT_EQ(valorSql(status).toInt(), 1);
}

// --- The server's refusals ----------------------------------------------------------------------

// Each stored state and change the server refuses, whatever the client
// checked before sending it.
TEST_F(Pedidos, TheServerRefusesWhatTheOrderRulesForbid)
{
    struct Caso {
        const char* nome;
        QString colunas, valores;            // the stored row besides the quote's own
        std::function<void(ClientDataSet&)> muda;
        QString recusa;
    };
    const auto campo = [](const char* nome, QVariant v) {
        return [nome, v](ClientDataSet& ds) {
            ds.Edit();
            ds.FieldByName(QString::fromLatin1(nome))->SetValue(v);
            ds.Post();
        };
    };
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    const Caso casos[] = {
        {"approving a quote without items", {}, {}, [&](ClientDataSet& ds) {
             ds.Edit();
             ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
             ds.FieldByName(QStringLiteral("ID_CondPgto"))->SetAsInteger(kCondPgto);
             ds.FieldByName(QStringLiteral("Dta_Aprovacao"))->SetValue(QDate::currentDate());
             ds.Post();
         }, QStringLiteral("Orçamento sem itens ou com valores zerados.")},
        {"changing a cancelled order", QStringLiteral("Status, Situacao"), QStringLiteral("1, 1"),
         campo("Nro_PedCliente", QStringLiteral("X1")), QStringLiteral("está cancelado")},
        {"changing an invoiced order", QStringLiteral("Status, Tipo_Fatura"), QStringLiteral("3, 1"),
         campo("Nro_PedCliente", QStringLiteral("X1")), QStringLiteral("já foi faturado")},
        {"an order saved without payment condition",
         QStringLiteral("Status, Dta_Aprovacao"), QStringLiteral("1, '%1'").arg(hoje),
         campo("Nro_PedCliente", QStringLiteral("X1")),
         QStringLiteral("É obrigatório o preenchimento da condição de pagamento.")},
        {"cancelling without a reason (none ships)",
         QStringLiteral("Status, Dta_Aprovacao, ID_CondPgto"), QStringLiteral("1, '%1', %2").arg(hoje).arg(kCondPgto),
         campo("Situacao", 1), QStringLiteral("É obrigatório o preenchimento o motivamento do cancelamento.")},
        {"an order moved back to a quote", QStringLiteral("Status, Dta_Aprovacao, ID_CondPgto"),
         QStringLiteral("1, '%1', %2").arg(hoje).arg(kCondPgto), campo("Status", 0),
         QStringLiteral("definida pelo servidor")},
        {"deleting an order", QStringLiteral("Status, Dta_Aprovacao, ID_CondPgto"),
         QStringLiteral("1, '%1', %2").arg(hoje).arg(kCondPgto), [](ClientDataSet& ds) { ds.Delete(); },
         QStringLiteral("Somente orçamentos podem ser excluídos.")},
    };
    for (const Caso& c : casos) {
        sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Cliente = %1").arg(kCliente));
        criaPedido(c.colunas, c.valores);
        ClientDataSet ds;
        abrePedido(ds);
        ASSERT_EQ(ds.RecordCount(), 1) << c.nome;
        c.muda(ds);
        const QString recusa = aplicaComComando({&ds}, {});
        EXPECT_TRUE(recusa.contains(c.recusa)) << c.nome << ": " << recusa.toStdString();
        EXPECT_EQ(linhas(QStringLiteral("Pedidos"), QStringLiteral("ID_Pedido = %1").arg(kPedido)), 1) << c.nome;
    }
    // Items of an order in invoicing are refused too.
    sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Cliente = %1").arg(kCliente));
    criaPedido(QStringLiteral("Status, Tipo_Fatura"), QStringLiteral("2, 0"));
    ClientDataSet itens;
    abreItens(itens);
    item(itens, kExame1, 10, 10, 1);
    EXPECT_TRUE(aplicaComComando({&itens}, {}).contains(QStringLiteral("em faturamento ou faturado")));
    // A new quote whose number the counter did not hand out.
    ClientDataSet novo;
    abreProvedor(novo, dm.DMComercial, QStringLiteral("DspOrcamentos"), {1, kCliente, 0});
    novo.Append();
    for (const auto& [nome, v] : {std::pair{"ID_Empresa", QVariant(1)}, std::pair{"ID_Pedido", QVariant(kPedido + 500)},
                                  std::pair{"ID_Cliente", QVariant(kCliente)}, std::pair{"Status", QVariant(0)}})
        novo.FieldByName(QString::fromLatin1(nome))->SetValue(v);
    novo.Post();
    EXPECT_TRUE(aplicaComComando({&novo}, {}).contains(QStringLiteral("deve ser obtido do servidor")));
}

// Approval and cancellation need their resources; another seller's quote is
// changed only by a supervisor or the commercial manager.
TEST_F(Pedidos, RightsAndTheSellerRuleOnTheServer)
{
    constexpr int kUsuario = 990841;
    sql(QStringLiteral("DELETE FROM Usu_Empresas WHERE ID_Usuario = %1").arg(kUsuario));
    sql(QStringLiteral("DELETE FROM Usu_Senhas WHERE ID_Usuario = %1").arg(kUsuario));
    sql(QStringLiteral("DELETE FROM Usu_Ad WHERE ID_Usuario = %1").arg(kUsuario));
    sql(QStringLiteral("DELETE FROM Usu_Cfg WHERE ID_Usuario = %1").arg(kUsuario));
    sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kUsuario));
    sql(QStringLiteral("UPDATE Emp_Cfg SET ID_GerenteCml = NULL WHERE ID_Empresa = 1"));
    criaPedido(QStringLiteral("ID_Vendedor"), QString::number(kVendedor));
    entraComoUsuario(kUsuario, QStringLiteral("Vendedora Pedido"), 2, QStringLiteral("vendedora.pedido"),
                     QStringLiteral("v3nd4s!x"), [&] {
                         DireitosLinhaTeste semAcesso;
                         semAcesso.acesso = 1;
                         direitosModulo(kUsuario, 3, 307, {}, 1, semAcesso);
                         sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar,"
                                            " Alterar, Incluir, Excluir) VALUES (%1, 3, 308, 0, 0, 0, 0, 0)")
                                 .arg(kUsuario));
                     });
    // Another seller's quote.
    ClientDataSet ds;
    abrePedido(ds);
    ds.Edit();
    ds.FieldByName(QStringLiteral("Nro_PedCliente"))->SetAsString(QStringLiteral("OC-1"));
    ds.Post();
    EXPECT_TRUE(aplicaComComando({&ds}, {}).contains(QStringLiteral("pertence a outro vendedor")));
    // As the company's commercial manager it is kept.
    sql(QStringLiteral("UPDATE Emp_Cfg SET ID_GerenteCml = %1 WHERE ID_Empresa = 1").arg(kUsuario));
    EXPECT_EQ(aplicaComComando({&ds}, {}), QString());
    // Approval without the resource's access.
    sql(QStringLiteral("UPDATE Pedidos SET Vlr_TotalCalc = 10 WHERE ID_Pedido = %1").arg(kPedido));
    EXPECT_TRUE(aprova(QDate::currentDate(), kCondPgto, {}).contains(vemo::test::fInicioRecusaDireito()));
    sql(QStringLiteral("UPDATE Emp_Cfg SET ID_GerenteCml = NULL WHERE ID_Empresa = 1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Pedidos WHERE ID_Pedido = %1").arg(kPedido)).toInt(), 0);
    // A user who is no seller makes a quote for a seller: it is kept (and is
    // the seller's from then on).
    ClientDataSet novo;
    abreProvedor(novo, dm.DMComercial, QStringLiteral("DspOrcamentos"), {1, kCliente, 0});
    novo.Append();
    for (const auto& [nome, v] :
         {std::pair{"ID_Empresa", QVariant(1)}, std::pair{"ID_Pedido", QVariant(kPedido + 5)},
          std::pair{"ID_Cliente", QVariant(kCliente)}, std::pair{"ID_Local", QVariant(0)},
          std::pair{"ID_Vendedor", QVariant(kVendedor)}, std::pair{"ID_TabPreco", QVariant(1)},
          std::pair{"Status", QVariant(0)}, std::pair{"Situacao", QVariant(0)}})
        novo.FieldByName(QString::fromLatin1(nome))->SetValue(v);
    novo.Post();
    EXPECT_EQ(aplicaComComando({&novo}, {}), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Vendedor FROM Pedidos WHERE ID_Pedido = %1").arg(kPedido + 5)).toInt(),
              kVendedor);
}

// The server bounds what an item carries and measures its discount against
// the price table's list price, whatever the client sends as list price.
TEST_F(Pedidos, ItemsAreBoundedAndPricedByTheTable)
{
    constexpr int kOutroExame = 990814;
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES (%1, 'Acuidade sem preço', 0)"
                       " ON CONFLICT DO NOTHING")
            .arg(kOutroExame));
    criaPedido();
    struct Caso {
        const char* nome;
        int produto;
        double venda, unitario;
        int qtde;
        const char* recusa;
    };
    const Caso casos[] = {
        {"no quantity", kExame1, 100, 100, 0, "É obrigatório o preenchimento da quantidade."},
        {"a negative price", kExame1, 100, -10, 1, "não pode ser negativo"},
        {"a subtotal past 13 digits", kExame1, 100, 99999999999.0, 2, "maior que o aceito"},
        {"a product without a price in the quote's table", kOutroExame, 100, 100, 1,
         "não tem preço na tabela de preços deste orçamento"},
    };
    for (const Caso& c : casos) {
        ClientDataSet itens;
        abreItens(itens);
        item(itens, c.produto, c.venda, c.unitario, c.qtde);
        const QString recusa = aplicaComComando({&itens}, {});
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.recusa))) << c.nome << ": " << recusa.toStdString();
        EXPECT_EQ(linhas(QStringLiteral("Ped_Itens"), QStringLiteral("ID_Pedido = %1").arg(kPedido)), 0) << c.nome;
    }
    // The list price sent is the table's, kept when the item is changed.
    ClientDataSet itens;
    abreItens(itens);
    item(itens, kExame1, 90, 90, 1);
    ASSERT_EQ(aplicaComComando({&itens}, {}), QString());
    abreItens(itens);
    itens.Edit();
    itens.FieldByName(QStringLiteral("Vlr_Venda"))->SetAsFloat(80);
    itens.Post();
    ASSERT_EQ(aplicaComComando({&itens}, {}), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT CAST(Vlr_Venda AS text) FROM Ped_Itens WHERE ID_Pedido = %1").arg(kPedido))
                  .toString(),
              QStringLiteral("100.00"));
}

// --- Discount limits -----------------------------------------------------------------------------

// While prices change within the limits (Cml_AltVlrUnitario 1) the server
// refuses an item sold below list by more than the limit the item dialog
// decides: the product's for sellers with limits per product (Com_Vendedor
// 2), else the seller's; 0 is no limit; a surcharge is never tested. A
// refused apply leaves the items and the running total as they were.
TEST_F(Pedidos, TheServerRefusesADiscountAboveTheLimit)
{
    const QVariant altera = valorSql(QStringLiteral("SELECT Cml_AltVlrUnitario FROM Vemo_Cfg WHERE ID_Empresa = 1"));
    // The quote is the logged user's own.
    const int kVendedor = vemo::testing::TestServer::testUserId();
    const auto restaura = qScopeGuard([&] {
        sql(QStringLiteral("UPDATE Vemo_Cfg SET Cml_AltVlrUnitario = %1 WHERE ID_Empresa = 1")
                .arg(altera.isNull() ? QStringLiteral("NULL") : altera.toString()));
        sql(QStringLiteral("UPDATE Usu_Ad SET Com_Vendedor = 0, Pct_MaxDesconto = 0 WHERE ID_Usuario = %1").arg(kVendedor));
        sql(QStringLiteral("DELETE FROM Usu_VdrComProd WHERE ID_Usuario = %1").arg(kVendedor));
    });
    sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1) ON CONFLICT DO NOTHING").arg(kVendedor));
    criaPedido(QStringLiteral("ID_Vendedor"), QString::number(kVendedor));
    const QString recusa = QStringLiteral("O percentual de desconto é maior que o permitido.");
    struct Caso {
        const char* nome;
        int comVendedor;
        double limiteVendedor, limiteProduto;
        int alteraValor;
        double unitario;
        bool recusado;
    };
    const Caso casos[] = {
        {"10,01 % on a seller's limit of 10 %", 0, 10, 0, 1, 89.99, true},
        {"exactly the seller's limit", 0, 10, 0, 1, 90.00, false},
        {"10,01 % on a product limit of 10 %, the seller's 20 %", 2, 20, 10, 1, 89.99, true},
        {"no product limit: the seller's", 2, 20, 0, 1, 85.00, false},
        {"the product's limit only for sellers with limits per product", 0, 20, 10, 1, 85.00, false},
        {"a seller's limit of 0 is none", 0, 0, 0, 1, 40.00, false},
        {"above list is never tested", 0, 10, 0, 1, 150.00, false},
        {"prices free of the limits", 0, 10, 0, 2, 40.00, false},
    };
    for (const Caso& c : casos) {
        sql(QStringLiteral("UPDATE Usu_Ad SET Com_Vendedor = %1, Pct_MaxDesconto = %2 WHERE ID_Usuario = %3")
                .arg(c.comVendedor)
                .arg(c.limiteVendedor)
                .arg(kVendedor));
        sql(QStringLiteral("DELETE FROM Usu_VdrComProd WHERE ID_Usuario = %1").arg(kVendedor));
        sql(QStringLiteral("INSERT INTO Usu_VdrComProd (ID_Usuario, ID_Produto, Pct_MaxDesconto) VALUES (%1, %2, %3)")
                .arg(kVendedor)
                .arg(kExame1)
                .arg(c.limiteProduto));
        sql(QStringLiteral("UPDATE Vemo_Cfg SET Cml_AltVlrUnitario = %1 WHERE ID_Empresa = 1").arg(c.alteraValor));
        sql(QStringLiteral("DELETE FROM Ped_Itens WHERE ID_Pedido = %1").arg(kPedido));
        sql(QStringLiteral("UPDATE Pedidos SET Vlr_TotalCalc = 0 WHERE ID_Pedido = %1").arg(kPedido));
        ClientDataSet itens;
        abreItens(itens);
        item(itens, kExame1, 100, c.unitario, 1);
        const QString erro = aplicaComComando({&itens}, {});
        EXPECT_EQ(erro.contains(recusa), c.recusado) << c.nome << ": " << erro.toStdString();
        EXPECT_DOUBLE_EQ(total(), c.recusado ? 0.0 : c.unitario) << c.nome;
    }
    // An item kept at list price and then discounted past the limit.
    sql(QStringLiteral("UPDATE Vemo_Cfg SET Cml_AltVlrUnitario = 1 WHERE ID_Empresa = 1"));
    sql(QStringLiteral("UPDATE Usu_Ad SET Com_Vendedor = 0, Pct_MaxDesconto = 10 WHERE ID_Usuario = %1").arg(kVendedor));
    sql(QStringLiteral("DELETE FROM Ped_Itens WHERE ID_Pedido = %1").arg(kPedido));
    {
        // A list price sent as low as the price charged hides no discount: the
        // table's 100,00 is the list price, 85,00 is 15 % below it.
        ClientDataSet baixa;
        abreItens(baixa);
        item(baixa, kExame1, 85, 85, 1);
        EXPECT_TRUE(aplicaComComando({&baixa}, {}).contains(recusa));
        EXPECT_DOUBLE_EQ(somaItens(), 0.0);
    }
    ClientDataSet itens;
    abreItens(itens);
    item(itens, kExame1, 100, 100, 2);
    ASSERT_EQ(aplicaComComando({&itens}, {}), QString());
    abreItens(itens);
    itens.Edit();
    itens.FieldByName(QStringLiteral("Vlr_Unitario"))->SetAsFloat(80);
    itens.Post();
    EXPECT_TRUE(aplicaComComando({&itens}, {}).contains(recusa));
    EXPECT_DOUBLE_EQ(total(), 200.0);
    EXPECT_DOUBLE_EQ(somaItens(), 200.0);

    // Changed from the order invoicing ("F") by a user who may invoice
    // orders: the limits bind an order waiting to be invoiced no more, and
    // still bind a quote.
    const int usuario = vemo::testing::TestServer::testUserId();
    direitosModulo(usuario, 5, 340, {});
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 3, 0)").arg(usuario));
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir) VALUES (%1, 3, 307, 0, 0, 0, 0, 0), (%1, 3, 308, 0, 0, 0, 0, 0)")
            .arg(usuario));
    reconecta();
    EXPECT_TRUE(aplicaComComando({&itens}, QStringLiteral("F")).contains(recusa)) << "a quote";
    sql(QStringLiteral("UPDATE Pedidos SET Status = 1 WHERE ID_Pedido = %1").arg(kPedido));
    EXPECT_EQ(aplicaComComando({&itens}, QStringLiteral("F")), QString()) << "an order from the invoicing";
    EXPECT_DOUBLE_EQ(total(), 160.0);
    EXPECT_EQ(orders::fComandoItens(true, QString()), QStringLiteral("F"));
    EXPECT_EQ(orders::fComandoItens(false, QStringLiteral("A1;2;3;1,00;2,00;")), QStringLiteral("A1;2;3;1,00;2,00;"));
}

// --- Numbering ----------------------------------------------------------------------------------

// Two workstations asking for quote numbers of the same company at once get
// distinct numbers, each in its own transaction.
TEST_F(Pedidos, TwoWorkstationsNumberQuotesAtOnce)
{
    constexpr int kVezes = 25;
    QList<int> numeros[2];
    auto estacao = [&](int i) {
        const QString nome = QStringLiteral("estacao%1").arg(i);
        {
            QSqlDatabase db = vemo::testing::TestCluster::connect(
                vemo::testing::TestServer::shared().databaseName(), nome);
            for (int n = 0; n < kVezes; ++n) {
                db.transaction();
                numeros[i].append(server::fNovoID(db, 1, QStringLiteral("ID_Pedido")));
                db.commit();
            }
        }
        QSqlDatabase::removeDatabase(nome);
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    QSet<int> todos;
    for (const QList<int>& l : numeros)
        for (int n : l)
            todos.insert(n);
    EXPECT_EQ(todos.size(), 2 * kVezes);
}

} // namespace
