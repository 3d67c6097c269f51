// The approved orders to invoice on a real server (the order invoicing's
// search): which orders each filter of the screen lists; the screen invoicing
// the instalments of an order invoiced per instalment, and opening an order
// of its list.

#include "ComercialTestSupport.h"

#include "commercial/UFatPedidos.h"
#include "commercial/UFaturamentoRegras.h"
#include "platform/ui/DBGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vemo;
using namespace vemo::test;

namespace {

// Checks which approved orders can be listed for invoicing and what the invoicing screen does with
// them, against a real server. The fixture rebuilds a small set of orders that differ in one
// respect at a time. One test sends the screen's filters straight to the server search, and the
// others drive the form through its own widgets and then read its datasets, its labels and the
// database. The derived fixture adds an order split into instalments and the logged company, which
// must be in place before the form is used. Message box answers are queued in log before the click
// that asks for them.
class FatPedidos : public ComercialServidor {
protected:
    // The ids are fixed, so rows left by an earlier run are deleted before the inserts, which for
    // Pedidos have no conflict clause. The range reaches 98807, an order that the derived fixture
    // adds, and no company is named, so company 2's order goes too. The client's row is kept if it
    // already exists.
    void SetUp() override
    {
        ComercialServidor::SetUp();
        sql(QStringLiteral("DELETE FROM Ped_Fatura WHERE ID_Pedido BETWEEN 98801 AND 98807"));
        sql(QStringLiteral("DELETE FROM NF WHERE ID_Cliente = 9881"));
        sql(QStringLiteral("DELETE FROM Titulos WHERE ID_Pessoa = 9881"));
        sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Pedido BETWEEN 98801 AND 98807"));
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
        // When true, ini to fim bounds the approval date; when false the dates are left null and
        // the order numbers select instead.
        bool datas;
        QDate ini, fim;
        const char* numIni;
        const char* numFim;
        QList<int> esperado;
    };
    const QDate nov1(2026, 11, 1), nov30(2026, 11, 30);
    // The last case shows every condition at work: of 98801 to 98806, 98802 falls out as a
    // receipt, 98803 by Status 0, 98804 by Situacao 1, 98805 by Status 3 and 98806 by its company,
    // which leaves 98801.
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
        // The order type is needed twice, in the filter and in the search option derived from it,
        // so both must come from the same case.
        lista.SetData(TDMComercialClient(dm.SQLConn).fPesq_Pedidos(f.filtro, fOpcaoPesqFatPedidos(c.tipo)).decode());
        QList<int> pedidos;
        // The search is not limited to this client, so orders of other data on the server may be
        // listed too; those outside the fixture's ids are ignored.
        for (lista.First(); !lista.Eof(); lista.Next())
            if (lista.FieldByName(QStringLiteral("ID_Pedido"))->AsInteger() >= 98801
                && lista.FieldByName(QStringLiteral("ID_Pedido"))->AsInteger() <= 98806)
                pedidos << lista.FieldByName(QStringLiteral("ID_Pedido"))->AsInteger();
        EXPECT_EQ(pedidos, c.esperado);
    }
}

// The screen on "Notas Parciais ": an order invoiced per instalment (300,00
// in 30 and 60 days) lists its two instalments; the one removed from the
// list is not invoiced, the other gets its invoice and leaves the list.
class FatPedidosTela : public FatPedidos {
protected:
    // The base SetUp has to run first because it deletes 98807 and creates client 9881. Condition
    // 962 splits the total 50/50, so 300.00 gives two instalments of 150.00.
    void SetUp() override
    {
        FatPedidos::SetUp();
        sql(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
                           " VALUES (91, 1, '4.03', 'Serviços médicos', 2) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa) VALUES (1) ON CONFLICT DO NOTHING"));
        // The insert above does nothing when the company already has its settings row, so the
        // values are set by a separate update.
        sql(QStringLiteral("UPDATE Emp_Cfg SET ID_TabCodServico = 91, Tipo_NF = 0 WHERE ID_Empresa = 1"));
        sql(QStringLiteral("INSERT INTO Cond_Pgto (ID_CondPgto, Descricao) VALUES (962, '30/60 parcelas')"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Cond_PgtoParc (ID_CondPgto, Qtde_Dias, Percentual) VALUES (962, 30, 50),"
                           " (962, 60, 50) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, Status, Situacao, Tipo_Pedido,"
                           " Tipo_Fatura, ID_CondPgto, Dta_Aprovacao, Vlr_TotalCalc) VALUES"
                           " (1, 98807, 9881, 1, 0, 2, 2, 962, CURRENT_DATE, 300)"));
        DataPacket p;
        p.fields = {FieldDef{"ID_Pedido", FieldType::Integer}};
        p.rows.push_back({98807});
        // A fatal failure here ends SetUp, and gtest then skips the test body instead of running
        // the screen without its order.
        ASSERT_GT(TDMComercialClient(dm.SQLConn).fFaturarPedidos(1, 1, WirePacket::of(p), 1), 0);
        // The logged company (Tipo_NF 0: the products' service codes are not checked).
        DataPacket empresa;
        empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 100},
                          FieldDef{"Tipo_NF", FieldType::SmallInt}};
        empresa.rows = {{1, QStringLiteral("Clínica Vemo Matriz"), 0}};
        dm.CdsEmpConn->SetData(empresa);
    }

    // QComboBox emits activated on a user's choice and not on setCurrentIndex, so the signal is
    // emitted by hand for the screen to react as it would to a click.
    static void escolhe(QComboBox* c, int i)
    {
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    }
};

TEST_F(FatPedidosTela, InstalmentsListedRemovedAndInvoiced)
{
    TFrmFatPedidos f;
    f.show();
    QCoreApplication::processEvents();
    escolhe(f.CmbTipo_Fatura, tfNotasParciais);
    EXPECT_EQ(f.CmbFiltro->itemText(0), QStringLiteral("Data Vencimento"));
    escolhe(f.CmbFiltro, 1);
    f.EdNumInicial->setText(QStringLiteral("98807"));
    f.BtnPesquisa->click();
    ASSERT_EQ(f.Barra.LbQtde->text(), QStringLiteral("Quantidade: 2")) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(f.Barra.LbTotal->text(), QStringLiteral("Total: R$ 300,00"));
    EXPECT_EQ(f.DBGridFatura->dataSource()->DataSet(), f.CdsNF_Parciais);
    EXPECT_EQ(f.CdsNF_Parciais->FieldByName(QStringLiteral("Dta_Vencimento"))->DisplayLabel(), QStringLiteral("Vencimento"));

    // The second instalment leaves the list, not the server.
    f.CdsNF_Parciais->Last();
    // The removal asks for confirmation, and the queued answer accepts it. Removing one half of
    // 300.00 leaves the 150.00 checked below.
    log.answer(mbYes);
    f.Barra.BtnRemover->click();
    EXPECT_EQ(f.Barra.LbQtde->text(), QStringLiteral("Quantidade: 1"));
    EXPECT_EQ(f.Barra.LbTotal->text(), QStringLiteral("Total: R$ 150,00"));

    log.clear();
    log.answer(mbYes);
    f.Barra.BtnFaturar->click();
    EXPECT_GT(f.CdsNFs->Tag(), 0) << log.texts().join(u'|').toStdString();
    // After invoicing, the grid changes from the instalments to the invoices just made, and the
    // button is disabled so that the same list cannot be invoiced twice.
    EXPECT_EQ(f.DBGridFatura->dataSource()->DataSet(), f.CdsNFs);
    EXPECT_EQ(f.Barra.LbQtde->text(), QStringLiteral("Quantidade: 1"));
    EXPECT_EQ(f.Barra.LbTotal->text(), QStringLiteral("Total: R$ 150,00"));
    EXPECT_TRUE(f.Barra.LbLote->text().startsWith(QStringLiteral("Lote de Fatura: 0")));
    EXPECT_FALSE(f.Barra.BtnFaturar->isEnabled());
    // The left join would show an instalment without an invoice as "2:false". The single "1:true"
    // proves that the removed instalment got no numbered row in Ped_Fatura at all.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(PF.Parcela || ':' || (NF.ID_NF IS NOT NULL), ' ')"
                                      " FROM Ped_Fatura PF LEFT JOIN NF ON NF.ID_NF = PF.ID_NF"
                                      " WHERE PF.ID_Pedido = 98807 AND PF.Parcela IS NOT NULL"))
                  .toString(),
              QStringLiteral("1:true"));

    // A new search lists what is left; back on "Notas Vendas" the first filter
    // is the approval date again.
    f.BtnPesquisa->click();
    EXPECT_FALSE(f.Barra.BtnFaturar->isEnabled());
    // The list of invoices is still up after invoicing, so it takes this second click to list
    // again. The number typed earlier still applies, and instalment 2 comes back because its
    // removal touched the list alone.
    f.BtnPesquisa->click();
    EXPECT_EQ(f.Barra.LbQtde->text(), QStringLiteral("Quantidade: 1"));
    EXPECT_EQ(f.CdsNF_Parciais->FieldByName(QStringLiteral("Parcela"))->AsInteger(), 2);
    f.BtnPesquisa->click();
    escolhe(f.CmbTipo_Fatura, tfNotasVendas);
    EXPECT_EQ(f.CmbFiltro->itemText(0), QStringLiteral("Data Aprovação"));
    // The filter had been left on index 1; changing the invoice type puts it back on the first
    // entry.
    EXPECT_EQ(f.CmbFiltro->currentIndex(), 0);
}

// An order opened from the list (double click) shows the listed party, and
// its total as changed there comes back to the list row.
TEST_F(FatPedidos, AnOrderOpenedFromTheListBringsBackItsNewTotal)
{
    TFrmFatPedidos f;
    f.show();
    QCoreApplication::processEvents();
    f.CmbFiltro->setCurrentIndex(1);
    Q_EMIT f.CmbFiltro->activated(1);
    f.EdNumInicial->setText(QStringLiteral("98801"));
    f.BtnPesquisa->click();
    ASSERT_EQ(f.Barra.LbQtde->text(), QStringLiteral("Quantidade: 1")) << log.texts().join(u'|').toStdString();
    QStringList abertos;
    QString cliente;
    // The handler answers the order's modal form, so it must be in place before the double click
    // opens it.
    ModalScope pedido([&](QDialog* d) {
        abertos << QString::fromLatin1(d->metaObject()->className());
        if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("EdNome_Cliente")))
            cliente = e->text();
        // The total is changed in the database and the form is then cancelled, so the list can
        // show 123.45 in place of the fixture's 100 only by reading the order again after the form
        // closes.
        sql(QStringLiteral("UPDATE Pedidos SET Vlr_TotalCalc = 123.45 WHERE ID_Empresa = 1 AND ID_Pedido = 98801"));
        return int(mrCancel);
    });
    Q_EMIT f.DBGridFatura->doubleClicked(f.DBGridFatura->model()->index(0, 0));
    // An exact list of one class name also fails if a second dialog opens on the way.
    EXPECT_EQ(abertos, QStringList{QStringLiteral("vemo::TFrmPedidos")}) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(cliente, QStringLiteral("Cliente Faturar"));
    EXPECT_DOUBLE_EQ(f.CdsPed_Pesquisa->FieldByName(QStringLiteral("Vlr_Total"))->AsFloat(), 123.45);
    // The dataset of the opened order must be closed again once its form is gone.
    EXPECT_FALSE(f.CdsPedido->Active());
}

} // namespace
