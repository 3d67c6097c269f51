#pragma once
// Quotes and orders against a real server: a prospect with a quote of its
// own, exams and a package, a payment condition and the company's quote
// counter; helpers to open the quote, its items and to approve it.

#include "../config/CadastrosTestSupport.h"

namespace vemo::test {

constexpr int kCliente = 990801;
constexpr int kExame1 = 990811;
constexpr int kExame2 = 990812;
constexpr int kPacote = 990813;
constexpr int kCondPgto = 981;
constexpr int kPedido = 990821;
constexpr int kVendedor = 990831;

class PedidosServidor : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        semDireitos(vemo::testing::TestServer::testUserId());
        sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Mot_CancPed"));
        for (int id : {kCliente, kVendedor})
            sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(id));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Cliente, Prospect, Status)"
                           " VALUES (%1, 'Metalúrgica Prospect Ltda', '11222333000181', 0, 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Status) VALUES (%1, 'Outro Vendedor', 0)")
                .arg(kVendedor));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES"
                           " (%1, 'Audiometria pedido', 0), (%2, 'Espirometria pedido', 0),"
                           " (%3, 'Pacote admissional pedido', 4) ON CONFLICT DO NOTHING")
                .arg(kExame1)
                .arg(kExame2)
                .arg(kPacote));
        sql(QStringLiteral("INSERT INTO Tab_Precos (ID_TabPreco, Descricao) VALUES (1, 'Tabela base')"
                           " ON CONFLICT DO NOTHING"));
        // The list prices the server measures discounts against: the exams'
        // in the base table, the package's the company's.
        sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES"
                           " (1, 1, %1, 100), (1, 1, %2, 50) ON CONFLICT (ID_Empresa, ID_TabPreco, ID_Produto)"
                           " DO UPDATE SET Vlr_Venda = EXCLUDED.Vlr_Venda")
                .arg(kExame1)
                .arg(kExame2));
        sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, Vlr_Venda) VALUES (1, %1, 41)"
                           " ON CONFLICT (ID_Empresa, ID_Produto) DO UPDATE SET Vlr_Venda = EXCLUDED.Vlr_Venda")
                .arg(kPacote));
        sql(QStringLiteral("INSERT INTO Cond_Pgto (ID_CondPgto, Descricao) VALUES (%1, 'À vista pedido')"
                           " ON CONFLICT DO NOTHING")
                .arg(kCondPgto));
        sql(QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (1, 'ID_Pedido', %1)"
                           " ON CONFLICT (ID_Empresa, Campo) DO UPDATE"
                           " SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo)")
                .arg(kPedido + 10));
        reconecta();
    }

    // A stored quote of the party (Status 0) with the given columns.
    static void criaPedido(const QString& colunas = {}, const QString& valores = {})
    {
        sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Local, ID_TabPreco%1)"
                           " VALUES (1, %2, %3, 0, 1%4)")
                .arg(colunas.isEmpty() ? QString() : u',' + colunas)
                .arg(kPedido)
                .arg(kCliente)
                .arg(valores.isEmpty() ? QString() : u',' + valores));
    }

    void abrePedido(ClientDataSet& ds) { abreProvedor(ds, dm.DMComercial, QStringLiteral("DspPedido"), {1, kPedido}); }
    void abreItens(ClientDataSet& ds)
    {
        ds.Close();
        abreProvedor(ds, dm.DMComercial, QStringLiteral("DspPed_Itens"), {1, kPedido});
    }

    static void item(ClientDataSet& ds, int produto, double venda, double unitario, int qtde, int tipo = 1,
                     QVariant pacote = {})
    {
        ds.Append();
        for (const auto& [campo, valor] :
             {std::pair{"ID_Empresa", QVariant(1)}, std::pair{"ID_Pedido", QVariant(kPedido)},
              std::pair{"ID_Produto", QVariant(produto)}, std::pair{"Vlr_Venda", QVariant(venda)},
              std::pair{"Vlr_Unitario", QVariant(unitario)}, std::pair{"Vlr_SubTotal", QVariant(unitario * qtde)},
              std::pair{"Qtde", QVariant(qtde)}, std::pair{"Tipo_Item", QVariant(tipo)},
              std::pair{"ID_ItemPacote", pacote}, std::pair{"Tipo_Valor", QVariant(0)}})
            ds.FieldByName(QString::fromLatin1(campo))->SetValue(valor);
        ds.Post();
    }

    static double total()
    {
        return valorSql(QStringLiteral("SELECT Vlr_TotalCalc FROM Pedidos WHERE ID_Empresa = 1 AND ID_Pedido = %1")
                            .arg(kPedido))
            .toDouble();
    }
    static double somaItens()
    {
        return valorSql(QStringLiteral("SELECT COALESCE(SUM(Vlr_SubTotal), 0) FROM Ped_Itens WHERE ID_Empresa = 1"
                                       " AND ID_Pedido = %1 AND Tipo_Item IN (1, 2)")
                            .arg(kPedido))
            .toDouble();
    }

    // The quote edited as the approval does; the server's refusal (empty:
    // kept).
    QString aprova(const QDate& aprovacao, int condPgto, const QString& comando)
    {
        ClientDataSet ds;
        abrePedido(ds);
        ds.Edit();
        ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
        ds.FieldByName(QStringLiteral("Probabilidade"))->SetAsFloat(100);
        ds.FieldByName(QStringLiteral("Dta_Aprovacao"))->SetValue(aprovacao);
        if (condPgto > 0)
            ds.FieldByName(QStringLiteral("ID_CondPgto"))->SetAsInteger(condPgto);
        ds.Post();
        return aplicaComComando({&ds}, comando);
    }
};

} // namespace vemo::test
