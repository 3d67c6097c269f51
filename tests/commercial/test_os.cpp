// Service orders against a real server: which order items the picker offers,
// the server's own service-order checks, and the walk from the desk: a
// client's service order with two items of an approved order (the picker adds
// the row the user marked), concluded with its dates.

#include "ComercialTestSupport.h"

#include "commercial/UModComercial.h"
#include "commercial/UOS.h"
#include "config/PercursoTestSupport.h"
#include "core/UManutencao.h"
#include "core/UServerClasses.h"
#include "platform/remote/ServerProxy.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/TagHint.h"

#include <QItemSelectionModel>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimeEdit>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kCliente = 990901;
constexpr int kContato = 990902;
constexpr int kOutroCliente = 990903;
constexpr int kPPRA = 990911;
constexpr int kLTCAT = 990912;
constexpr int kExame = 990913;
constexpr int kPedido = 990921;
constexpr int kOrcamento = 990922;
constexpr int kCancelado = 990923;
constexpr int kPedidoOutro = 990924;
constexpr int kOS = 990931;
const char* const kPasta = "82";

// The server's refusal of the apply as the user reads it (the transport's
// markers off).
QString aplica(const QList<ClientDataSet*>& conjuntos)
{
    QString r = aplicaComComando(conjuntos, QString());
    if (r.startsWith(QStringLiteral("INI")) && r.endsWith(QStringLiteral("FIM")))
        r = r.mid(3, r.size() - 6);
    return r;
}

class OrdensServico : public ComercialServidor {
protected:
    void SetUp() override
    {
        ComercialServidor::SetUp();
        semDireitos(vemo::testing::TestServer::testUserId());
        sql(QStringLiteral("DELETE FROM OS WHERE ID_Cliente IN (%1, %2)").arg(kCliente).arg(kOutroCliente));
        sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Cliente IN (%1, %2)").arg(kCliente).arg(kOutroCliente));
        sql(QStringLiteral("DELETE FROM Pess_Contatos WHERE ID_Pessoa = %1").arg(kCliente));
        for (int id : {kCliente, kContato, kOutroCliente})
            sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(id));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Fone1, Cliente, Status) VALUES"
                           " (%1, 'Construtora Horizonte Ltda', 1, '12345678000195', '1140045555', 1, 0),"
                           " (%2, 'Paulo Almoxarifado', 0, NULL, NULL, 0, 0),"
                           " (%3, 'Outra Cliente Ltda', 1, NULL, NULL, 1, 0)")
                .arg(kCliente)
                .arg(kContato)
                .arg(kOutroCliente));
        sql(QStringLiteral("INSERT INTO Pess_Contatos (ID_Pessoa, ID_Contato, Nome_Contato) VALUES (%1, %2,"
                           " 'Paulo Almoxarifado')")
                .arg(kCliente)
                .arg(kContato));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (%1, 'Laudo PPRA obra', 2, 0), (%2, 'Laudo LTCAT obra', 2, 0), (%3, 'Audiometria obra', 0, 0)"
                           " ON CONFLICT DO NOTHING")
                .arg(kPPRA)
                .arg(kLTCAT)
                .arg(kExame));
        // The approved order (items 1 PPRA, 2 LTCAT, 3 an exam), a quote, a
        // cancelled order and another client's order, each with the PPRA.
        const std::tuple<int, int, int, int> pedidos[] = {
            {kPedido, kCliente, 1, 0}, {kOrcamento, kCliente, 0, 0}, {kCancelado, kCliente, 1, 1},
            {kPedidoOutro, kOutroCliente, 1, 0}};
        for (const auto& [pedido, cliente, status, situacao] : pedidos) {
            sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Local, ID_TabPreco, Status,"
                               " Situacao) VALUES (1, %1, %2, 0, 1, %3, %4)")
                    .arg(pedido)
                    .arg(cliente)
                    .arg(status)
                    .arg(situacao));
            sql(QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde) VALUES"
                               " (1, %1, 1, %2, 1)")
                    .arg(pedido)
                    .arg(kPPRA));
        }
        sql(QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde) VALUES"
                           " (1, %1, 2, %2, 2), (1, %1, 3, %3, 1)")
                .arg(kPedido)
                .arg(kLTCAT)
                .arg(kExame));
        sql(QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (1, 'ID_OS', %1)"
                           " ON CONFLICT (ID_Empresa, Campo) DO UPDATE"
                           " SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo)")
                .arg(kOS + 10));
        reconecta();
    }

    // The picker's rows for the client: "order/item" in the list's order
    // (bQtde: "order/itemxquantity").
    QStringList semOS(int cliente = kCliente, bool bQtde = false)
    {
        Params filtro;
        filtro.add(QStringLiteral("ID_Empresa"), FieldType::Integer, 1);
        filtro.add(QStringLiteral("ID_Cliente"), FieldType::Integer, cliente);
        ClientDataSet lista;
        lista.SetData(TDMComercialClient(dm.SQLConn).fPesq_Pedidos(filtro, 11).decode());
        QStringList r;
        for (lista.First(); !lista.Eof(); lista.Next())
            r << QStringLiteral("%1/%2").arg(lista.FieldByName(QStringLiteral("ID_Pedido"))->AsInteger())
                         .arg(lista.FieldByName(QStringLiteral("ID_Item"))->AsInteger())
                     + (bQtde ? QStringLiteral("x%1").arg(lista.FieldByName(QStringLiteral("Qtde"))->AsInteger())
                              : QString());
        return r;
    }

    // A stored service order of the client, open (Status 0).
    static void criaOS(int numero = kOS)
    {
        sql(QStringLiteral("INSERT INTO OS (ID_Empresa, ID_OS, ID_Cliente, ID_Local, ID_Contato, ID_Responsavel, Status,"
                           " Dta_Cad) VALUES (1, %1, %2, 0, %3, %4, 0, CURRENT_DATE)")
                .arg(numero)
                .arg(kCliente)
                .arg(kContato)
                .arg(vemo::testing::TestServer::testUserId()));
    }
    static void itemOS(int item, int pedido, int itemPedido, int produto, int qtde, int status,
                       const QString& realizacao = QStringLiteral("NULL"))
    {
        sql(QStringLiteral("INSERT INTO OS_Itens (ID_Empresa, ID_OS, ID_Item, ID_Produto, ID_Pedido, ID_ItemPedido, Qtde,"
                           " Orig_Registro, Status, Dta_Realizacao) VALUES (1, %1, %2, %3, %4, %5, %6, 0, %7, %8)")
                .arg(kOS)
                .arg(item)
                .arg(produto)
                .arg(pedido)
                .arg(itemPedido)
                .arg(qtde)
                .arg(status)
                .arg(realizacao));
    }

    void abreOS(ClientDataSet& ds) { abreProvedor(ds, dm.DMComercial, QStringLiteral("DspOS"), {1, kCliente}); }

    // The desk with the client current on its service-order page; fn sees
    // it, then it closes.
    void naMesa(const std::function<void(TFrmModComercial&)>& fn);
};

void OrdensServico::naMesa(const std::function<void(TFrmModComercial&)>& fn)
{
    bool visto = false;
    ModalScope modal([&](QDialog* d) -> int {
        auto* f = dynamic_cast<TFrmModComercial*>(d);
        if (!f)
            return int(mrCancel);
        visto = true;
        fNaTela(f);
        digita(f->EdTextoPesquisa, QStringLiteral("construtora"));
        f->BtnPesquisa->click();
        f->DBGridPesquisaDblClick();
        EXPECT_EQ(f->IdParte(), kCliente);
        f->PgcComercial->setCurrentWidget(f->TbsOS);
        EXPECT_TRUE(f->CdsOS->Active());
        fn(*f);
        f->reject();
        return int(mrCancel);
    });
    Guard([&] { pManutencaoModulo(41, acEditar); });
    EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
}

TEST_F(OrdensServico, PickerOffersApprovedServiceItemsNotYetOnAServiceOrder)
{
    // Only the approved, active order's service items: not the exam, the
    // quote, the cancelled order or another client's order.
    EXPECT_EQ(semOS(), (QStringList{QStringLiteral("%1/2").arg(kPedido), QStringLiteral("%1/1").arg(kPedido)}))
        << "ordered by the service's description";
    criaOS();
    const QString ltcat = QStringLiteral("%1/2").arg(kPedido);
    const QString ppra = QStringLiteral("%1/1").arg(kPedido);
    struct ItemCaso {
        int itemPedido, produto, qtde, status;
    };
    struct Caso {
        const char* nome;
        QList<ItemCaso> itens;
        QStringList esperados;
    };
    const Caso casos[] = {
        {"the item on a service order is gone", {{1, kPPRA, 1, 0}}, {ltcat}},
        {"a cancelled service-order item offers it again", {{1, kPPRA, 1, 3}}, {ltcat, ppra}},
        {"a concluded one does not", {{1, kPPRA, 1, 2}}, {ltcat}},
        {"less than the order's quantity: still offered", {{2, kLTCAT, 1, 0}}, {ltcat, ppra}},
        {"the whole quantity: gone", {{2, kLTCAT, 2, 0}}, {ppra}},
        {"a cancelled one besides an active one: offered once", {{2, kLTCAT, 1, 3}, {2, kLTCAT, 1, 0}}, {ltcat, ppra}},
        {"a cancelled one does not count against the quantity", {{2, kLTCAT, 1, 3}, {2, kLTCAT, 2, 0}}, {ppra}},
    };
    for (const Caso& c : casos) {
        sql(QStringLiteral("DELETE FROM OS_Itens WHERE ID_OS = %1").arg(kOS));
        int n = 0;
        for (const ItemCaso& i : c.itens)
            itemOS(++n, kPedido, i.itemPedido, i.produto, i.qtde, i.status);
        EXPECT_EQ(semOS(), c.esperados) << c.nome;
    }
    // The other client sees its own order only.
    EXPECT_EQ(semOS(kOutroCliente), QStringList{QStringLiteral("%1/1").arg(kPedidoOutro)});
}

// An order item sold twice and once on a service order is offered for the
// one left, and the server takes no more than what is left, however the item
// comes: added, its quantity raised, or a cancelled one brought back.
TEST_F(OrdensServico, AnOrderItemIsOfferedAndTakenOnlyForWhatRemains)
{
    criaOS();
    itemOS(1, kPedido, 2, kLTCAT, 1, 0);
    const auto ofertas = [&] { return semOS(kCliente, true).join(u' ').remove(QStringLiteral("%1/").arg(kPedido)); };
    EXPECT_EQ(ofertas(), QStringLiteral("2x1 1x1")) << "the LTCAT's one left, the PPRA's one";
    const auto inclui = [&](int qtde) {
        ClientDataSet itens;
        abreProvedor(itens, dm.DMComercial, QStringLiteral("DspOS_Itens"), {1, kOS});
        itens.Append();
        for (const auto& [campo, v] :
             {std::pair{"ID_Empresa", QVariant(1)}, std::pair{"ID_OS", QVariant(kOS)},
              std::pair{"ID_Produto", QVariant(kLTCAT)}, std::pair{"ID_Pedido", QVariant(kPedido)},
              std::pair{"ID_ItemPedido", QVariant(2)}, std::pair{"Orig_Registro", QVariant(0)},
              std::pair{"Qtde", QVariant(qtde)}, std::pair{"Status", QVariant(0)}})
            itens.FieldByName(QString::fromLatin1(campo))->SetValue(v);
        itens.Post();
        return aplica({&itens});
    };
    const auto muda = [&](int item, const char* campo, int valor) {
        ClientDataSet itens;
        abreProvedor(itens, dm.DMComercial, QStringLiteral("DspOS_Itens"), {1, kOS});
        EXPECT_TRUE(itens.Locate(QStringLiteral("ID_Item"), item));
        itens.Edit();
        itens.FieldByName(QString::fromLatin1(campo))->SetAsInteger(valor);
        itens.Post();
        return aplica({&itens});
    };
    const QString resta1 = QStringLiteral("O pedido %1 tem só 1 de \"Laudo LTCAT obra\" a realizar em ordem de serviço. "
                                          "Informe uma quantidade até 1.")
                               .arg(kPedido);
    const QString nada = QStringLiteral("Todo o \"Laudo LTCAT obra\" do pedido %1 já está em ordem de serviço.").arg(kPedido);
    EXPECT_EQ(inclui(2), resta1) << "the whole quantity again";
    EXPECT_EQ(inclui(0), QStringLiteral("É obrigatório o preenchimento da quantidade."));
    EXPECT_EQ(muda(1, "Qtde", 3), QStringLiteral("O pedido %1 tem só 2 de \"Laudo LTCAT obra\" a realizar em ordem de "
                                                 "serviço. Informe uma quantidade até 2.")
                                      .arg(kPedido))
        << "the item's own stored quantity counts as its own";
    EXPECT_EQ(inclui(1), QString());
    EXPECT_EQ(ofertas(), QStringLiteral("1x1"));
    EXPECT_EQ(inclui(1), nada);
    // A cancelled item gives its quantity back, and takes it again only while
    // it is still free.
    EXPECT_EQ(muda(1, "Status", 3), QString());
    EXPECT_EQ(ofertas(), QStringLiteral("2x1 1x1"));
    EXPECT_EQ(inclui(1), QString());
    EXPECT_EQ(muda(1, "Status", 0), nada);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT SUM(Qtde) FROM OS_Itens WHERE ID_OS = %1 AND ID_ItemPedido = 2 AND Status <> 3")
                           .arg(kOS))
                  .toInt(),
              2);
}

TEST_F(OrdensServico, ServerRunsTheConclusionChecksAndKeepsAConcludedOrder)
{
    criaOS();
    itemOS(1, kPedido, 1, kPPRA, 1, 0, QStringLiteral("CURRENT_DATE"));
    itemOS(2, kPedido, 2, kLTCAT, 1, 0);
    const QDate hoje = QDate::currentDate();
    auto conclui = [&](const QVariant& conclusao, const QVariant& entrega) {
        ClientDataSet ds;
        abreOS(ds);
        EXPECT_TRUE(ds.Locate(QStringLiteral("ID_OS"), kOS));
        ds.Edit();
        ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(2);
        ds.FieldByName(QStringLiteral("Dta_Conclusao"))->SetValue(conclusao);
        ds.FieldByName(QStringLiteral("Dta_Entrega"))->SetValue(entrega);
        ds.FieldByName(QStringLiteral("Concluido"))->SetAsFloat(40);
        ds.Post();
        return aplica({&ds});
    };
    EXPECT_EQ(conclui(QVariant(), QVariant(hoje)), QStringLiteral("É obrigatório o preenchimento da data conclusão."));
    EXPECT_EQ(conclui(QVariant(hoje), QVariant(hoje)),
              QStringLiteral("Para concluir a ordem de serviço é obrigatório o preenchimento da data de realização do "
                             "item Laudo LTCAT obra"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM OS WHERE ID_OS = %1").arg(kOS)).toInt(), 0);
    sql(QStringLiteral("UPDATE OS_Itens SET Dta_Realizacao = CURRENT_DATE WHERE ID_OS = %1").arg(kOS));
    EXPECT_EQ(conclui(QVariant(hoje), QVariant(hoje)), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || '/' || Concluido FROM OS WHERE ID_OS = %1").arg(kOS)).toString(),
              QStringLiteral("2/100")) << "the server writes the completion";

    // Concluded: no change, no delete, no new item.
    ClientDataSet ds;
    abreOS(ds);
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID_OS"), kOS));
    ds.Edit();
    ds.FieldByName(QStringLiteral("Prioridade"))->SetAsInteger(2);
    ds.Post();
    EXPECT_EQ(aplica({&ds}), QStringLiteral("Esta ordem de serviço está concluída e não pode ser alterada."));
    ds.CancelUpdates();
    ds.Delete();
    EXPECT_EQ(aplica({&ds}), QStringLiteral("Uma ordem de serviço concluída não pode ser excluída."));
    ClientDataSet itens;
    abreProvedor(itens, dm.DMComercial, QStringLiteral("DspOS_Itens"), {1, kOS});
    itens.Append();
    for (const auto& [c, v] : {std::pair{"ID_Empresa", QVariant(1)}, std::pair{"ID_OS", QVariant(kOS)},
                               std::pair{"ID_Produto", QVariant(kPPRA)}, std::pair{"Orig_Registro", QVariant(1)},
                               std::pair{"Qtde", QVariant(1)}})
        itens.FieldByName(QString::fromLatin1(c))->SetValue(v);
    itens.Post();
    EXPECT_EQ(aplica({&itens}),
              QStringLiteral("Os itens de uma ordem de serviço concluída não podem ser alterados."));
}

TEST_F(OrdensServico, AnItemFromAnOrderMustBeAnApprovedItemOfTheSameClient)
{
    criaOS();
    struct Caso {
        const char* nome;
        int pedido, item, produto;
        bool aceito;
    };
    const Caso casos[] = {
        {"the client's approved order item", kPedido, 2, kLTCAT, true},
        {"another client's order", kPedidoOutro, 1, kPPRA, false},
        {"a quote", kOrcamento, 1, kPPRA, false},
        {"a cancelled order", kCancelado, 1, kPPRA, false},
        {"another product than the order item's", kPedido, 1, kLTCAT, false},
    };
    for (const Caso& c : casos) {
        ClientDataSet itens;
        abreProvedor(itens, dm.DMComercial, QStringLiteral("DspOS_Itens"), {1, kOS});
        itens.Append();
        for (const auto& [campo, v] :
             {std::pair{"ID_Empresa", QVariant(1)}, std::pair{"ID_OS", QVariant(kOS)},
              std::pair{"ID_Produto", QVariant(c.produto)}, std::pair{"ID_Pedido", QVariant(c.pedido)},
              std::pair{"ID_ItemPedido", QVariant(c.item)}, std::pair{"Orig_Registro", QVariant(0)},
              std::pair{"Qtde", QVariant(1)}})
            itens.FieldByName(QString::fromLatin1(campo))->SetValue(v);
        itens.Post();
        const QString recusa = aplica({&itens});
        EXPECT_EQ(recusa.isEmpty(), c.aceito) << c.nome << ": " << recusa.toStdString();
        if (!c.aceito)
            EXPECT_EQ(recusa, QStringLiteral("O item não corresponde a um item de pedido aprovado deste cliente.")) << c.nome;
    }
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Item || ':' || ID_ItemPedido, ',') FROM OS_Itens"
                                      " WHERE ID_OS = %1").arg(kOS))
                  .toString(),
              QStringLiteral("1:2")) << "numbered by the server";
}

// The picker answered: only the grid's row iMarcada is marked while the
// current row is another one; OK.
std::function<int(QDialog*)> marcaLinha(int iMarcada, QStringList& vistos)
{
    return [iMarcada, &vistos](QDialog* d) -> int {
        auto* p = dynamic_cast<TFrmPesquisaSQL*>(d);
        if (!p)
            return int(mrCancel);
        ClientDataSet* lista = p->CdsPed_ItensSemOS;
        for (lista->First(); !lista->Eof(); lista->Next())
            vistos << lista->FieldByName(QStringLiteral("Dsc_Produto"))->AsString();
        captura(p, kPasta, "03-pedidos-sem-os");
        QAbstractItemModel* m = p->DBGridPesquisa->model();
        p->DBGridPesquisa->selectionModel()->select(m->index(iMarcada, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The current row is the first, which is not the one marked.
        lista->First();
        EXPECT_EQ(p->Escolhidos().size(), 1);
        p->BtnOk->click();
        return p->result();
    };
}

TEST_F(OrdensServico, FromTheDeskAServiceOrderWithTwoOrderItemsIsConcluded)
{
    const int usuario = vemo::testing::TestServer::testUserId();
    const QString responsavel = valorSql(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = %1").arg(usuario)).toString();
    ASSERT_FALSE(responsavel.isEmpty());
    const QDate hoje = QDate::currentDate();
    int numero = 0;
    QStringList vistos1, vistos2;

    naMesa([&](TFrmModComercial& mesa) {
        EXPECT_TRUE(mesa.BtnIncluirOS->isEnabled());
        EXPECT_FALSE(mesa.BtnEditarOS->isEnabled());
        ModalScope form([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmOS*>(d);
            if (!f)
                return int(mrCancel);
            fNaTela(f);
            // A new order.
            EXPECT_EQ(f->LbID->text(), QStringLiteral("nº 0000000"));
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Vemo® q5 - Ordens de Serviço - Incluindo novo registro"));
            EXPECT_EQ(f->CmbStatus->currentText(), QStringLiteral("Não Iniciado"));
            EXPECT_EQ(f->CmbPrioridade->currentText(), QStringLiteral("Normal"));
            EXPECT_EQ(f->TmeHora_Inicio->time(), QTime(8, 0));
            EXPECT_EQ(f->TmeHora_Conclusao->time(), QTime(8, 0));
            EXPECT_EQ(f->EdNome_Cliente->text(), QStringLiteral("Construtora Horizonte Ltda"));
            EXPECT_EQ(f->CmbLocal->currentText(), QStringLiteral("Construtora Horizonte Ltda"));
            EXPECT_EQ(f->BtnEmail->text(), QStringLiteral("Enviar por E-mail"));
            captura(f, kPasta, "01-os-nova");
            escolhe(f->CmbContato, QStringLiteral("Paulo Almoxarifado"));
            escolhe(f->CmbResponsavel, responsavel);
            f->DBMemoSolicitacao->setPlainText(QStringLiteral("Laudos da obra da Rua Alfa."));
            captura(f, kPasta, "02-os-preenchida");

            // From the approved order: the row marked is added, not the
            // current one (the first).
            {
                ModalScope picker(marcaLinha(1, vistos1));
                log.answer(mbYes);
                f->BtnPedidosSemOS->click();
            }
            EXPECT_GT(f->IdOS(), 0) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(f->CdsOS_Itens->RecordCount(), 1);
            EXPECT_EQ(fInteiroCampo(f->CdsOS_Itens, "ID_ItemPedido"), 1) << "the PPRA, the second row, was marked";
            {
                ModalScope picker(marcaLinha(0, vistos2));
                f->BtnPedidosSemOS->click();
            }
            EXPECT_EQ(f->CdsOS_Itens->RecordCount(), 2);
            EXPECT_EQ(fInteiroCampo(f->CdsOS_Itens, "ID_ItemPedido"), 2) << "positioned on the last added";
            captura(f, kPasta, "04-os-itens");

            // Concluded without dates: refused, status combo still enabled;
            // with the dates, refused naming the first item without its
            // realization date.
            escolhe(f->CmbStatus, QStringLiteral("Concluído"));
            EXPECT_EQ(f->BtnEmail->text(), QStringLiteral("Protocolo de Entrega"));
            log.clear();
            f->Painel.BtnOk->click();
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento da data conclusão.")});
            EXPECT_TRUE(f->CmbStatus->isEnabled());
            calendario(f->DtpDta_Conclusao, hoje);
            EXPECT_NE(f->TmeHora_Conclusao->time(), QTime(8, 0)) << "the conclusion time becomes the current time";
            calendario(f->DtpDta_Entrega, hoje);
            log.clear();
            f->Painel.BtnOk->click();
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Para concluir a ordem de serviço é obrigatório o "
                                                              "preenchimento da data de realização do item Laudo PPRA obra")});
            // Back in progress, each item gets its realization date in the
            // item form (the first asks to save the order).
            escolhe(f->CmbStatus, QStringLiteral("Em Andamento"));
            for (int linha = 0; linha < 2; ++linha) {
                f->CdsOS_Itens->First();
                f->CdsOS_Itens->MoveBy(linha);
                ModalScope item([&](QDialog* d) -> int {
                    auto* i = dynamic_cast<TFrmOS_Itens*>(d);
                    if (!i)
                        return int(mrCancel);
                    EXPECT_FALSE(i->EdDscProduto->text().isEmpty());
                    calendario(i->DtpDta_Realizacao, hoje);
                    escolhe(i->CmbStatus, QStringLiteral("Concluído"));
                    if (linha == 0)
                        captura(i, kPasta, "05-item");
                    i->Painel.BtnOk->click();
                    EXPECT_FALSE(i->isVisible()) << log.texts().join(u'|').toStdString();
                    return i->result();
                });
                log.answer(mbYes);
                f->BtnEditar->click();
            }
            escolhe(f->CmbStatus, QStringLiteral("Concluído"));
            EXPECT_EQ(f->DBGridItens->model()->data(f->DBGridItens->model()->index(0, 0), Qt::ForegroundRole).value<QColor>(),
                      QColor(0, 128, 0)) << "a concluded item is drawn green";
            log.clear();
            f->Painel.BtnOk->click();
            EXPECT_TRUE(f->ConcluidaAgora()) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(f->EdConcluido->text(), QStringLiteral("100"));
            // The conclusion mails the order at once: the launcher was asked
            // for the service-order package.
            for (const QString& t : log.texts())
                EXPECT_TRUE(t.contains(QStringLiteral("rpt_service_order"))) << t.toStdString();
            captura(f, kPasta, "06-os-concluida");
            numero = f->IdOS();
            f->reject();
            return int(mrCancel);
        });
        mesa.BtnIncluirOS->click();
        EXPECT_EQ(mesa.CdsOS->RecordCount(), 1);
    });
    ASSERT_GT(numero, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || '/' || Concluido || '/' || (Dta_Conclusao = CURRENT_DATE)"
                                      " || '/' || (Dta_Entrega = CURRENT_DATE) || '/' || ID_Contato FROM OS"
                                      " WHERE ID_Empresa = 1 AND ID_OS = %1").arg(numero))
                  .toString(),
              QStringLiteral("2/100/true/true/%1").arg(kContato));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Pedido || '/' || ID_ItemPedido || '/' || Status, ','"
                                      " ORDER BY ID_Item) FROM OS_Itens WHERE ID_OS = %1").arg(numero))
                  .toString(),
              QStringLiteral("%1/1/2,%1/2/2").arg(kPedido));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Solicitacao FROM OS_Obs WHERE ID_OS = %1").arg(numero)).toString(),
              QStringLiteral("Laudos da obra da Rua Alfa."));
    EXPECT_EQ(vistos1, (QStringList{QStringLiteral("Laudo LTCAT obra"), QStringLiteral("Laudo PPRA obra")}));
    EXPECT_EQ(vistos2, QStringList{QStringLiteral("Laudo LTCAT obra")}) << "the LTCAT's quantity is 2, the PPRA is done";

    // Reopened: concluded, nothing to change, the button gives the receipt.
    naMesa([&](TFrmModComercial& mesa) {
        ASSERT_EQ(mesa.CdsOS->RecordCount(), 1);
        EXPECT_EQ(mesa.CdsOS->FieldByName(QStringLiteral("StatusCalc"))->AsString(), QStringLiteral("Concluído"));
        captura(&mesa, kPasta, "07-mesa-os");
        ModalScope form([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmOS*>(d);
            if (!f)
                return int(mrCancel);
            fNaTela(f);
            EXPECT_EQ(f->LbID->text(), QStringLiteral("nº %1").arg(numero, 7, 10, QLatin1Char('0')));
            EXPECT_EQ(f->BtnEmail->text(), QStringLiteral("Protocolo de Entrega"));
            EXPECT_FALSE(f->CmbStatus->isEnabled());
            EXPECT_FALSE(f->BtnPedidosSemOS->isEnabled());
            EXPECT_FALSE(f->BtnCadGeral->isEnabled());
            EXPECT_FALSE(f->BtnExcluir->isEnabled());
            EXPECT_TRUE(f->BtnEditar->isEnabled());
            EXPECT_EQ(f->CmbContato->currentText(), QStringLiteral("Paulo Almoxarifado"));
            captura(f, kPasta, "08-os-reaberta");
            log.clear();
            f->BtnEmail->click();
            for (const QString& t : log.texts())
                EXPECT_TRUE(t.contains(QStringLiteral("rpt_delivery_receipt"))) << t.toStdString();
            f->reject();
            return int(mrCancel);
        });
        mesa.BtnEditarOS->click();
    });
}

// The server's mail of the commercial documents, called as the packages call it.
class EmailDocumentos : public remote::ServerProxy {
public:
    explicit EmailDocumentos(remote::RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMComercial")) {}
    // The refusal's text, or "<enviado>".
    QString envia(const char* metodo, int id)
    {
        try {
            call<QString>(metodo, qint32(1), qint32(id), QStringLiteral("Documento.pdf"), QByteArray("%PDF-1.4 ..."));
        } catch (const Exception& e) {
            return e.message();
        }
        return QStringLiteral("<enviado>");
    }
};

// A user who may use the desk but not consult service orders, quotes or
// orders is refused the mail of each by the server before anything is
// read or sent.
TEST_F(OrdensServico, TheMailMethodsRefuseAUserWithoutTheDocumentsModule)
{
    criaOS();
    const int usuario = vemo::testing::TestServer::testUserId();
    const int menu = valorSql(QStringLiteral("SELECT ID_Menu FROM Vemo_Modulos WHERE ID_Modulo = 305")).toInt();
    direitosModulo(usuario, menu, 305, {0, 0, 0, 0, 0});
    const auto volta = qScopeGuard([this, usuario] {
        semDireitos(usuario);
        reconecta();
    });
    reconecta();
    EmailDocumentos email(dm.SQLConn);
    const std::pair<const char*, int> casos[] = {
        {"fEnviaEmailOS", kOS}, {"fEnviaEmailPedido", kOrcamento}, {"fEnviaEmailPedido", kPedido}};
    for (const auto& [metodo, id] : casos) {
        SCOPED_TRACE(std::string(metodo) + " " + std::to_string(id));
        EXPECT_TRUE(email.envia(metodo, id).contains(QStringLiteral("permissão"))) << email.envia(metodo, id).toStdString();
    }
}

TEST_F(OrdensServico, AProductAlreadyOnTheOrderIsAddedFromTheCatalogueOnlyWhenConfirmed)
{
    criaOS();
    itemOS(1, kPedido, 1, kPPRA, 1, 0);
    naMesa([&](TFrmModComercial& mesa) {
        ASSERT_EQ(mesa.CdsOS->RecordCount(), 1);
        ModalScope form([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmOS*>(d);
            if (!f)
                return int(mrCancel);
            EXPECT_EQ(f->CdsOS_Itens->RecordCount(), 1);
            const QString pergunta = QStringLiteral("Informamos que o produto \"Laudo PPRA obra\" já consta na Ordem de "
                                                    "Serviço. Deseja realmente  incluí-lo como novo item?");
            for (const int resposta : {int(mbNo), int(mbYes)}) {
                ModalScope busca([&](QDialog* p) { return fEscolhePesquisa(p, QStringLiteral("Laudo PPRA")); });
                log.clear();
                log.answer(resposta);
                f->BtnCadGeral->click();
                EXPECT_EQ(log.texts(), QStringList{pergunta});
                EXPECT_EQ(f->CdsOS_Itens->RecordCount(), resposta == int(mbNo) ? 1 : 2);
            }
            EXPECT_EQ(fInteiroCampo(f->CdsOS_Itens, "ID_Produto"), kPPRA) << "positioned on the product added";
            f->reject();
            return int(mrCancel);
        });
        mesa.BtnEditarOS->click();
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Item || ':' || Orig_Registro || ':' || Qtde || ':' || Status,"
                                      " ',' ORDER BY ID_Item) FROM OS_Itens WHERE ID_OS = %1").arg(kOS))
                  .toString(),
              QStringLiteral("1:0:1:0,2:1:1:0")) << "the new item comes from the catalogue";
}

} // namespace
