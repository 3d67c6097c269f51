// The quote form and the item dialog against a real server, as a user works
// them: the product walk that adds nothing past a product without price and
// leaves nothing half added after a "No", the discount limits and the
// commission cut of the item dialog, a package priced by its components, and
// the form's refusals (cancelling without a reason, the print package that is
// not installed, a new quote left with "Cancelar").

#include "PedidosTestSupport.h"

#include "config/PercursoTestSupport.h"
#include "commercial/UPed_Itens.h"
#include "commercial/UPedidos.h"
#include "commercial/UPedidosRegras.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"

#include <QScopeGuard>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// Products of the walk: the same initials, in this order, the second without
// a price in table 1.
constexpr int kPrecoA = 990815;
constexpr int kSemPreco = 990816;
constexpr int kPrecoC = 990817;

class PedidosForms : public PedidosServidor {
protected:
    void SetUp() override
    {
        PedidosServidor::SetUp();
        // A supervisor: the form's rights checks pass.
        logado(vemo::testing::TestServer::testUserId(), 1);
        DataPacket empresa;
        empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 100}};
        empresa.rows = {{1, QStringLiteral("Clínica Vemo Matriz")}};
        dm.CdsEmpConn->SetData(empresa);
        DataPacket cfg;
        cfg.fields = {FieldDef{"Cml_AltVlrUnitario", FieldType::SmallInt}, FieldDef{"Cml_ValProposta", FieldType::SmallInt}};
        cfg.rows = {{1, 15}};
        dm.CdsCfgConn->SetData(cfg);
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (%1, 'Zeta audiometria', 0, 0), (%2, 'Zeta espirometria', 0, 0), (%3, 'Zeta glicemia', 0, 0)"
                           " ON CONFLICT DO NOTHING")
                .arg(kPrecoA)
                .arg(kSemPreco)
                .arg(kPrecoC));
        sql(QStringLiteral("DELETE FROM Tab_PrecosProd WHERE ID_Produto IN (%1, %2, %3, %4, %5)")
                .arg(kPrecoA)
                .arg(kSemPreco)
                .arg(kPrecoC)
                .arg(kExame1)
                .arg(kExame2));
        sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES"
                           " (1, 1, %1, 100.00), (1, 1, %2, 30.00), (1, 1, %3, 12.00), (1, 1, %4, 5.00)")
                .arg(kPrecoA)
                .arg(kPrecoC)
                .arg(kExame1)
                .arg(kExame2));
        // The quotes are the logged user's own, a seller with a limit of 10 %
        // and a commission cut of 1,5 %.
        sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1) ON CONFLICT DO NOTHING").arg(vendedor()));
        sql(QStringLiteral("UPDATE Usu_Ad SET Com_Vendedor = 0, Pct_MaxDesconto = 10, Pct_AbatComissao = 1.5"
                           " WHERE ID_Usuario = %1")
                .arg(vendedor()));
        reconecta();
    }

    void TearDown() override
    {
        sql(QStringLiteral("UPDATE Usu_Ad SET Pct_MaxDesconto = 0, Pct_AbatComissao = 0 WHERE ID_Usuario = %1").arg(vendedor()));
        PedidosServidor::TearDown();
    }

    static int vendedor() { return vemo::testing::TestServer::testUserId(); }
    static void criaOrcamento(const QString& colunas = {}, const QString& valores = {})
    {
        criaPedido(QStringLiteral("ID_Vendedor") + (colunas.isEmpty() ? QString() : u',' + colunas),
                   QString::number(vendedor()) + (valores.isEmpty() ? QString() : u',' + valores));
    }

    // The quote form on the party's stored quote (or on a new row appended
    // to the quotes), fn working it while it is shown.
    void comPedido(const std::function<void(TFrmPedidos&)>& fn, bool bNovo = false, int iStatus = 0)
    {
        ClientDataSet lista;
        lista.setObjectName(iStatus == 0 ? QStringLiteral("CdsOrcamentos") : QStringLiteral("CdsPedidos"));
        abreProvedor(lista, dm.DMComercial, iStatus == 0 ? QStringLiteral("DspOrcamentos") : QStringLiteral("DspPedidos"),
                     {1, kCliente, 0});
        lista.SetTag(iStatus == 0 ? 307 : 308);
        if (bNovo)
            lista.Append();
        else
            ASSERT_TRUE(lista.Locate(QStringLiteral("ID_Pedido"), kPedido));
        TFrmPedidos f;
        f.DsLinha->SetDataSet(&lista);
        ModalScope modal([&](QDialog* d) -> int {
            if (d != &f)
                return int(mrCancel);
            fn(f);
            if (f.isVisible())
                f.reject();
            return f.result();
        });
        ShowModal(&f);
    }

    static int itensGravados()
    {
        return linhas(QStringLiteral("Ped_Itens"), QStringLiteral("ID_Pedido = %1").arg(kPedido));
    }
};

// Answers the product search: every product found by the text, confirmed.
int escolheTodos(QDialog* d, const QString& texto)
{
    auto* p = dynamic_cast<TFrmPesquisa*>(d);
    if (!p)
        return int(mrCancel);
    p->EdTextoPesquisa->setText(texto);
    p->BtnPesquisa->click();
    p->DBGridPesquisa->SelectAll();
    p->BtnOk->click();
    return p->result();
}

// Every product of the initials.
int todosZeta(QDialog* d)
{
    return escolheTodos(d, QStringLiteral("Zeta"));
}

// The chosen products are added in order up to the first without a price;
// a product already in the quote is added again only on Yes, and a No adds
// nothing at all (nothing is left unapplied in the list).
TEST_F(PedidosForms, TheProductWalkStopsAtAProductWithoutPriceAndANoAddsNothing)
{
    criaOrcamento();
    struct Caso {
        const char* nome;
        bool jaConsta;   // the priced product is already an item
        int resposta;    // the answer to the question, when asked
        QList<int> produtos; // the stored items afterwards, in order
    };
    const Caso casos[] = {
        {"a new quote's walk", false, 0, {kPrecoA}},
        {"already there: No", true, mbNo, {kPrecoA}},
        {"already there: Yes", true, mbYes, {kPrecoA, kPrecoA}},
    };
    for (const Caso& c : casos) {
        sql(QStringLiteral("DELETE FROM Ped_Itens WHERE ID_Pedido = %1").arg(kPedido));
        if (c.jaConsta) {
            ClientDataSet itens;
            abreItens(itens);
            item(itens, kPrecoA, 100, 100, 1);
            ASSERT_EQ(aplicaComComando({&itens}, {}), QString());
        }
        log.clear();
        if (c.resposta)
            log.answer(c.resposta);
        int pendentes = -1;
        comPedido([&](TFrmPedidos& f) {
            ModalScope busca(todosZeta);
            f.BtnIncluir->click();
            pendentes = f.CdsPed_Itens->ChangeCount();
            EXPECT_EQ(f.LbVlr_Total->text(), orders::fMoeda(100.0 * c.produtos.size())) << c.nome;
        });
        EXPECT_EQ(pendentes, 0) << c.nome;
        QList<int> gravados;
        ClientDataSet itens;
        abreItens(itens);
        for (itens.First(); !itens.Eof(); itens.Next())
            gravados << itens.FieldByName(QStringLiteral("ID_Produto"))->AsInteger();
        EXPECT_EQ(gravados, c.produtos) << c.nome;
        if (c.jaConsta)
            EXPECT_EQ(log.texts().value(0),
                      QStringLiteral("Informamos que o produto \"Zeta audiometria\" já consta no seu pedido. Deseja "
                                     "realmente  incluí-lo como novo item?"))
                << c.nome;
        // The walk's end is told, naming the product without a price.
        EXPECT_EQ(log.texts().contains(orders::fMsgProdutoSemPreco(QStringLiteral("Zeta espirometria"))),
                  c.resposta != mbNo)
            << c.nome;
    }
}

// A package has no row in a price table: it is offered at its price in the
// company (its items' sum), added at it, and brings its items as its
// components, which the service order and the invoice then list.
TEST_F(PedidosForms, APackageIsAddedAtItsPriceWithItsItems)
{
    criaOrcamento();
    sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, Vlr_Venda) VALUES (1, %1, 17.00)"
                       " ON CONFLICT (ID_Empresa, ID_Produto) DO UPDATE SET Vlr_Venda = 17.00")
            .arg(kPacote));
    sql(QStringLiteral("DELETE FROM Prod_ItensPac WHERE ID_Pacote = %1").arg(kPacote));
    sql(QStringLiteral("INSERT INTO Prod_ItensPac (ID_Empresa, ID_Pacote, ID_Produto, DscItem, Qtde, Vlr_Venda,"
                       " Vlr_Unitario, Vlr_SubTotal, Status) VALUES (1, %1, %2, 'Audiometria pedido', 1, 12, 12, 12, 0),"
                       " (1, %1, %3, 'Espirometria pedido', 1, 5, 5, 5, 0)")
            .arg(kPacote)
            .arg(kExame1)
            .arg(kExame2));
    const auto limpa = qScopeGuard([] {
        sql(QStringLiteral("DELETE FROM Prod_ItensPac WHERE ID_Pacote = %1").arg(kPacote));
        sql(QStringLiteral("DELETE FROM Prod_Emp WHERE ID_Produto = %1").arg(kPacote));
    });
    log.clear();
    comPedido([&](TFrmPedidos& f) {
        ModalScope busca([](QDialog* d) { return escolheTodos(d, QStringLiteral("Pacote admissional pedido")); });
        f.BtnIncluir->click();
        EXPECT_EQ(f.LbVlr_Total->text(), orders::fMoeda(17.0));
    });
    EXPECT_EQ(log.texts(), QStringList());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Produto || ':' || Tipo_Item || ':' || Vlr_SubTotal, ','"
                                      " ORDER BY Tipo_Item DESC, ID_Produto) FROM Ped_Itens WHERE ID_Pedido = %1")
                           .arg(kPedido))
                  .toString(),
              QStringLiteral("%1:2:17.00,%2:0:12.00,%3:0:5.00").arg(kPacote).arg(kExame1).arg(kExame2));
}

// The item dialog refuses a discount past the seller's limit and keeps the
// item open; within it the commission cut is told and the item saved; a
// quantity change carries its subtotal into the quote's total.
TEST_F(PedidosForms, TheItemDialogHoldsTheSellersLimitAndTellsTheCommissionCut)
{
    criaOrcamento();
    ClientDataSet itens;
    abreItens(itens);
    item(itens, kPrecoA, 100, 100, 2); // at its list price in table 1
    ASSERT_EQ(aplicaComComando({&itens}, {}), QString());
    const QString recusa = QStringLiteral("O percentual de desconto é maior que o permitido.");
    const QString abatimento = QStringLiteral("Devido o desconto, sua comissão terá um abatimento de 1,50%.");
    const QString pergunta = QStringLiteral("Exitem informações sendo inseridas ou alteradas. Portanto, se você sair da "
                                            "tela sem pressionar \"Confirmar\", os dados digitados nesta tela serão "
                                            "perdidos. Deseja realmente sair?");
    struct Passo {
        const char* campo;
        const char* texto;
        QStringList mensagens;
        bool fechado;
        double total; // the quote's stored total afterwards
    };
    const Passo passos[] = {
        // Refused: the dialog stays open (its closing asks about the input).
        {"Vlr_Unitario", "89,99", {recusa, pergunta}, false, 200},
        {"Vlr_Unitario", "90,00", {abatimento}, true, 180},
        // Still 10 % off: the cut is told again; the total grows by 90,00.
        {"Qtde", "3", {abatimento}, true, 270},
    };
    for (const Passo& p : passos) {
        log.clear();
        bool fechado = false;
        comPedido([&](TFrmPedidos& f) {
            ModalScope dialogo([&](QDialog* d) -> int {
                auto* i = dynamic_cast<TFrmPed_Itens*>(d);
                if (!i)
                    return int(mrCancel);
                DBEdit* e = qstrcmp(p.campo, "Qtde") == 0 ? i->DBEdQtde : i->DBEdVlr_Unitario;
                EXPECT_FALSE(e->isReadOnly()) << p.texto;
                e->setFocus();
                digita(e, QString::fromLatin1(p.texto));
                Q_EMIT e->editingFinished();
                i->Painel.BtnOk->click();
                fechado = !i->isVisible();
                if (i->isVisible())
                    i->reject();
                return i->result();
            });
            f.BtnEditar->click();
        });
        EXPECT_EQ(fechado, p.fechado) << p.texto;
        EXPECT_EQ(log.texts(), p.mensagens) << p.texto;
        EXPECT_DOUBLE_EQ(total(), p.total) << p.texto;
    }
}

// A package is priced by its components: 3 x 10,00 and 1 x 5,00 at list
// prices 12,00 and 5,00 make 35,00 with a discount of 6,00 (14,63 %), tested
// against the seller's limit like any item, and the package and its
// components are stored together.
TEST_F(PedidosForms, APackageIsPricedByItsComponents)
{
    sql(QStringLiteral("UPDATE Usu_Ad SET Pct_MaxDesconto = 15 WHERE ID_Usuario = %1").arg(vendedor()));
    criaOrcamento();
    constexpr int idPacote = 990852;
    ClientDataSet itens;
    abreItens(itens);
    item(itens, kPacote, 41, 41, 1, 2, idPacote);
    ASSERT_EQ(aplicaComComando({&itens}, {}), QString());
    QString pct, desconto, unitario;
    comPedido([&](TFrmPedidos& f) {
        ModalScope dialogo([&](QDialog* d) -> int {
            auto* i = dynamic_cast<TFrmPed_Itens*>(d);
            if (!i)
                return int(mrCancel);
            EXPECT_TRUE(i->BtnInPed_ItensPacote->isEnabled());
            // The components as the user types them in the grid.
            ClientDataSet* c = i->CdsPed_ItensPacote;
            const std::tuple<int, double, double, int> comps[] = {{kExame1, 12, 10, 3}, {kExame2, 5, 5, 1}};
            for (const auto& [produto, venda, valorUnit, qtde] : comps) {
                c->Append();
                c->FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(produto);
                c->FieldByName(QStringLiteral("Vlr_Venda"))->SetAsFloat(venda);
                c->FieldByName(QStringLiteral("Vlr_Unitario"))->SetAsFloat(valorUnit);
                c->FieldByName(QStringLiteral("Qtde"))->SetAsInteger(qtde);
                c->FieldByName(QStringLiteral("Tipo_Item"))->SetAsInteger(0);
                c->FieldByName(QStringLiteral("Tipo_Valor"))->SetAsInteger(0);
                c->Post();
            }
            pct = i->EdPct_Desconto->text();
            desconto = i->EdVlr_Desconto->text();
            unitario = i->DBEdVlr_Unitario->text();
            i->Painel.BtnOk->click();
            EXPECT_FALSE(i->isVisible()) << log.texts().join(u'|').toStdString();
            return i->result();
        });
        f.BtnEditar->click();
        EXPECT_EQ(f.LbVlr_Total->text(), QStringLiteral("R$ 35,00"));
    });
    EXPECT_EQ(pct, QStringLiteral("14,63%"));
    EXPECT_EQ(desconto, QStringLiteral("R$ 6,00"));
    EXPECT_EQ(unitario, QStringLiteral("35,00"));
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Devido o desconto, sua comissão terá um abatimento de 1,50%.")});
    EXPECT_DOUBLE_EQ(total(), 35.0);
    EXPECT_EQ(linhas(QStringLiteral("Ped_Itens"), QStringLiteral("ID_Pedido = %1 AND Tipo_Item = 0").arg(kPedido)), 2);
}

// What the form refuses or leaves: a new quote left with "Cancelar" stores
// nothing; an order is not cancelled without a reason (the reason's page
// comes to the front); printing reaches the orders package, which is not
// installed here.
TEST_F(PedidosForms, TheFormsRefusalsAndWhatItLeaves)
{
    comPedido([&](TFrmPedidos& f) { f.Painel.BtnCancelar->click(); }, true);
    EXPECT_EQ(linhas(QStringLiteral("Pedidos"), QStringLiteral("ID_Cliente = %1").arg(kCliente)), 0);

    criaOrcamento(QStringLiteral("Status, ID_CondPgto, Dta_Aprovacao, Vlr_TotalCalc"),
                  QStringLiteral("1, %1, CURRENT_DATE, 10").arg(kCondPgto));
    log.clear();
    comPedido(
        [&](TFrmPedidos& f) {
            EXPECT_EQ(f.BtnAprovar_Canc->text(), QStringLiteral("Cancelar Pedido"));
            EXPECT_EQ(f.LbModulo->text(), QStringLiteral("Pedido"));
            f.BtnAprovar_Canc->click();
            EXPECT_EQ(f.PgcPedidos->currentWidget(), f.TbsComplementos);
            f.BtnImprimir->click();
        },
        false, 1);
    ASSERT_EQ(log.texts().size(), 2) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(log.texts().value(0), QStringLiteral("É obrigatório o preenchimento o motivamento do cancelamento."));
    EXPECT_TRUE(log.texts().value(1).startsWith(QStringLiteral("Pacote não encontrado: ")));
    EXPECT_TRUE(log.texts().value(1).contains(QStringLiteral("rpt_orders")));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Situacao FROM Pedidos WHERE ID_Pedido = %1").arg(kPedido)).toInt(), 0);
}

// A cancellation the server refuses (its reason was deactivated meanwhile)
// takes back only what it wrote: the client's order number typed before it
// stays, and is saved with "Confirmar".
TEST_F(PedidosForms, ARefusedCancellationKeepsTheHeaderEditsMadeBeforeIt)
{
    sql(QStringLiteral("INSERT INTO Mot_CancPed (ID_MotCancPed, Descricao, Status) VALUES (92, 'Motivo desativado', 1)"
                       " ON CONFLICT DO NOTHING"));
    criaOrcamento(QStringLiteral("Status, ID_CondPgto, Dta_Aprovacao, Vlr_TotalCalc"),
                  QStringLiteral("1, %1, CURRENT_DATE, 10").arg(kCondPgto));
    log.clear();
    comPedido(
        [&](TFrmPedidos& f) {
            ClientDataSet* ds = f.DsLinha->DataSet();
            ds->Edit();
            ds->FieldByName(QStringLiteral("Nro_PedCliente"))->SetAsString(QStringLiteral("OC-77"));
            ds->FieldByName(QStringLiteral("ID_MotCancPed"))->SetAsInteger(92);
            log.answer(mbYes);
            f.BtnAprovar_Canc->click();
            EXPECT_EQ(ds->FieldByName(QStringLiteral("Situacao"))->AsInteger(), 0);
            EXPECT_EQ(ds->FieldByName(QStringLiteral("Nro_PedCliente"))->AsString(), QStringLiteral("OC-77"));
            EXPECT_TRUE(ds->IsEditing() || ds->ChangeCount() > 0) << "the edit waits to be saved";
            ds->FieldByName(QStringLiteral("ID_MotCancPed"))->Clear();
            f.Painel.BtnOk->click();
        },
        false, 1);
    EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("motivamento do cancelamento")))
        << log.texts().join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Situacao || ' ' || Nro_PedCliente FROM Pedidos WHERE ID_Pedido = %1")
                           .arg(kPedido))
                  .toString(),
              QStringLiteral("0 OC-77"));
}

} // namespace
