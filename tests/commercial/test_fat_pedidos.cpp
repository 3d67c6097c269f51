// The approved orders to invoice on a real server (the order invoicing's
// search): which orders each filter of the screen lists.

#include "ComercialTestSupport.h"

#include "commercial/UFaturamentoRegras.h"

using namespace vemo;
using namespace vemo::test;

namespace {

class FatPedidos : public ComercialServidor {
protected:
    void SetUp() override
    {
        ComercialServidor::SetUp();
        sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Pedido BETWEEN 98801 AND 98806"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (9881, 'Cliente Faturar', 1, 0)"
                           " ON CONFLICT DO NOTHING"));
        // 98801 invoice, approved 10/11/2026; 98802 receipt, approved 20/11;
        // 98803 a quote; 98804 cancelled; 98805 already invoiced; 98806 of
        // company 2.
        sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, Status, Situacao, Tipo_Pedido,"
                           " Tipo_Fatura, Dta_Aprovacao, Vlr_TotalCalc) VALUES"
                           " (1, 98801, 9881, 1, 0, 2, 1, '2026-11-10', 100),"
                           " (1, 98802, 9881, 1, 0, 2, 0, '2026-11-20', 50),"
                           " (1, 98803, 9881, 0, 0, 2, 1, NULL, 10),"
                           " (1, 98804, 9881, 1, 1, 2, 1, '2026-11-10', 10),"
                           " (1, 98805, 9881, 3, 0, 2, 1, '2026-11-10', 10),"
                           " (2, 98806, 9881, 1, 0, 2, 1, '2026-11-10', 10)"));
    }
};

TEST_F(FatPedidos, EachFilterListsTheApprovedOrdersOfItsKind)
{
    struct Caso {
        const char* nome;
        int tipo;
        bool datas;
        QDate ini, fim;
        const char* numIni;
        const char* numFim;
        QList<int> esperado;
    };
    const QDate nov1(2026, 11, 1), nov30(2026, 11, 30);
    const Caso casos[] = {
        {"invoices approved in November", tfNotasVendas, true, nov1, nov30, "", "", {98801}},
        {"receipts approved in November", tfRecibo, true, nov1, nov30, "", "", {98802}},
        {"invoices approved on the 15th or after: none", tfNotasVendas, true, QDate(2026, 11, 15), nov30, "", "", {}},
        {"one number", tfNotasVendas, false, {}, {}, "98801", "", {98801}},
        {"a range of numbers of every state", tfNotasVendas, false, {}, {}, "98801", "98806", {98801}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const FiltroFaturamento f = fFiltroFatPedidos(1, c.tipo, c.datas, c.ini, c.fim, QString::fromLatin1(c.numIni),
                                                      QString::fromLatin1(c.numFim));
        ASSERT_TRUE(f.erro.isEmpty());
        ClientDataSet lista;
        lista.SetData(TDMComercialClient(dm.SQLConn).fPesq_Pedidos(f.filtro, fOpcaoPesqFatPedidos(c.tipo)).decode());
        QList<int> pedidos;
        for (lista.First(); !lista.Eof(); lista.Next())
            if (lista.FieldByName(QStringLiteral("ID_Pedido"))->AsInteger() >= 98801
                && lista.FieldByName(QStringLiteral("ID_Pedido"))->AsInteger() <= 98806)
                pedidos << lista.FieldByName(QStringLiteral("ID_Pedido"))->AsInteger();
        EXPECT_EQ(pedidos, c.esperado);
    }
}

} // namespace
