// The price tables against a real server: the numbering of new tables, "Todos
// »" (one server call, the missing active products only, at table 1's price of
// the same company, refused without the edit right), the fixed tables' rules
// on the server, and the form (locks, links, the save question, a failed
// apply keeping it open).

#include "support/RecusaDireito.h"
#include "ComercialTestSupport.h"

#include "commercial/UTab_Precos.h"
#include "commercial/UTabPrecosRegras.h"
#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UFuncoesForm.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"

#include <QLabel>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kSemAlterar = 960801; // may see the price tables, not change them

class TabPrecos : public ComercialServidor {
protected:
    int todos(int tabela, int lista, int empresa = 1)
    {
        return TDMProdutosClient(dm.SQLConn).fIncTodosTab_Precos(empresa, qint16(tabela), qint16(lista));
    }
    QString preco(int tabela, int produto, int empresa = 1)
    {
        return valorSql(QStringLiteral("SELECT COALESCE(CAST(Vlr_Venda AS text), 'sem preço') FROM Tab_PrecosProd"
                                       " WHERE ID_Empresa = %1 AND ID_TabPreco = %2 AND ID_Produto = %3")
                            .arg(empresa)
                            .arg(tabela)
                            .arg(produto))
            .toString();
    }
    void abreTabela(int id) { pAbreCadastro(dm.CdsTab_Precos, 42, id, QStringLiteral("ID_TabPreco"), false); }
};

TEST_F(TabPrecos, NewTablesAreNumberedFromFourOnPastTheShippedBaseTable)
{
    // The base table ships with the installation.
    EXPECT_EQ(linhas(QStringLiteral("Tab_Precos"), QStringLiteral("ID_TabPreco = 1")), 1);
    // A user's first table is not a fixed one.
    sql(QStringLiteral("DELETE FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_TabPreco'"));
    QList<int> numeros;
    for (int i = 0; i < 3; ++i)
        numeros << TServerMethodsClient(dm.SQLConn).fRetornaID(QStringLiteral("0"), QStringLiteral("ID_TabPreco"));
    EXPECT_EQ(numeros, (QList<int>{4, 5, 6}));
    EXPECT_FALSE(fTabelaFixa(numeros.first()));
    // A counter an older installation left at 1 goes on at 4.
    sql(QStringLiteral("UPDATE Nro_Seq SET ID_Campo = 1 WHERE ID_Empresa = 0 AND Campo = 'ID_TabPreco'"));
    EXPECT_EQ(TServerMethodsClient(dm.SQLConn).fRetornaID(QStringLiteral("0"), QStringLiteral("ID_TabPreco")), 4);
    // Other counters are not skipped.
    sql(QStringLiteral("DELETE FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_TesteComercial'"));
    numeros.clear();
    for (int i = 0; i < 3; ++i)
        numeros << TServerMethodsClient(dm.SQLConn).fRetornaID(QStringLiteral("0"), QStringLiteral("ID_TesteComercial"));
    EXPECT_EQ(numeros, (QList<int>{1, 2, 3}));
    // The suite's own tables stay clear of the counter.
    sql(QStringLiteral("UPDATE Nro_Seq SET ID_Campo = 70 WHERE ID_Empresa = 0 AND Campo = 'ID_TabPreco'"));
}

TEST_F(TabPrecos, AllAddsOnlyTheMissingActiveProductsOfTheListAtTableOnesPrice)
{
    tabela(61, QStringLiteral("Tabela Hospitais"));
    sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES (1, 61, 9902, 70.00)"));
    const int antes = linhas(QStringLiteral("Tab_PrecosProd"), QStringLiteral("ID_TabPreco = 61"));
    const int exames = linhas(QStringLiteral("Produtos"), QStringLiteral("Tipo_Produto = 0 AND Status = 0 AND ID_Produto > 1"));
    const int incluidos = todos(61, 0);
    EXPECT_EQ(incluidos, exames - 1); // all active exams but the one it has
    EXPECT_EQ(linhas(QStringLiteral("Tab_PrecosProd"), QStringLiteral("ID_TabPreco = 61")), antes + incluidos);

    struct Caso {
        int produto;
        const char* esperado;
        const char* porque;
    };
    const Caso casos[] = {
        {9901, "55.00", "table 1's price in the same company (not company 2's 99.00)"},
        {9902, "70.00", "already in the table: kept as it was"},
        {9905, "sem preço", "no price in table 1: added without one"},
        {9903, "", "inactive: not added"},
        {9904, "", "a vaccine: another list"},
        {9906, "", "a service: another list"},
        {1, "", "the clinical exam is never added"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(preco(61, c.produto), QString::fromUtf8(c.esperado)) << c.produto << ": " << c.porque;
    EXPECT_EQ(linhas(QStringLiteral("Tab_PrecosProd"), QStringLiteral("ID_TabPreco = 61 AND ID_Empresa <> 1")), 0);

    // Again: nothing is missing any more.
    EXPECT_EQ(todos(61, 0), 0);
    // The other lists.
    EXPECT_GE(todos(61, 1), 1);
    EXPECT_EQ(preco(61, 9906), QStringLiteral("sem preço"));
    EXPECT_GE(todos(61, 2), 1);
    EXPECT_EQ(preco(61, 9904), QStringLiteral("sem preço"));
}

TEST_F(TabPrecos, AllIsRefusedWithoutTheEditRightAndForAnUnknownTableOrList)
{
    tabela(62, QStringLiteral("Tabela Sem Direito"));
    struct Caso {
        const char* nome;
        int tabela;
        int lista;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"unknown list", 62, 3, "Lista de produtos desconhecida: 3."},
        {"unknown table", 69, 0, "A tabela de preços 69 não foi encontrada. Feche a tela e abra a tabela novamente."},
    };
    for (const Caso& c : casos) {
        log.clear();
        Guard([&] { todos(c.tabela, c.lista); });
        EXPECT_EQ(log.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.nome;
    }
    EXPECT_EQ(linhas(QStringLiteral("Tab_PrecosProd"), QStringLiteral("ID_TabPreco IN (62, 69)")), 0);

    entraComoUsuario(kSemAlterar, QStringLiteral("Vendedor sem direito"), 2, QStringLiteral("semalterar42"),
                     QStringLiteral("S3mAlt42"), [] {
                         direitosModulo(kSemAlterar, 3, 42, DireitosLinhaTeste{0, 1, 1, 1, 0});
                     });
    log.clear();
    Guard([&] { todos(62, 0); });
    ASSERT_EQ(log.texts().size(), 1);
    EXPECT_TRUE(log.texts().first().startsWith(vemo::test::fInicioRecusaDireito()))
        << log.texts().first().toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Tab_PrecosProd"), QStringLiteral("ID_TabPreco = 62")), 0);
}

TEST_F(TabPrecos, TheServerKeepsTheFixedTablesAndEachListsKind)
{
    tabela(63, QStringLiteral("Tabela Regras"));
    sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES (1, 63, 9901, 10)"));
    auto lista = [&](const char* provedor, int tabela) {
        auto* c = new ClientDataSet(&dm);
        c->SetProviderName(QString::fromLatin1(provedor));
        c->SetRemoteServer(dm.DMProdutos);
        c->FetchParams();
        c->params().ParamByName(QStringLiteral("ID_Empresa")).value = 1;
        c->params().ParamByName(QStringLiteral("ID_TabPreco")).value = tabela;
        c->Open();
        return c;
    };
    struct Caso {
        const char* nome;
        std::function<void()> muda;
        QString mensagem;
        QString conferencia; // the rows left as they were
    };
    const QString fixas = QStringLiteral("As tabelas de preços 1 a 3 são fixas: a descrição, a observação, a validade e a "
                                         "situação delas não podem ser alteradas.");
    const Caso casos[] = {
        {"a fixed table's description",
         [&] {
             abreTabela(2);
             dm.CdsTab_Precos->Edit();
             dm.CdsTab_Precos->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Outra"));
             dm.CdsTab_Precos->Post();
             pAplicaJuntos({dm.CdsTab_Precos});
         },
         fixas, QStringLiteral("SELECT count(*) FROM Tab_Precos WHERE ID_TabPreco = 2 AND Descricao = 'Tabela Reservada'")},
        {"a product of table 1 removed",
         [&] {
             ClientDataSet* c = lista("DspTab_PrecosProdEx", 1);
             ASSERT_TRUE(c->Locate(QStringLiteral("ID_Produto"), 9901));
             c->Delete();
             pAplicaJuntos({c});
         },
         QStringLiteral("Os produtos das tabelas de preços 1 a 3 não podem ser removidos."),
         QStringLiteral("SELECT count(*) FROM Tab_PrecosProd WHERE ID_TabPreco = 1 AND ID_Produto = 9901 AND ID_Empresa = 1")},
        {"a vaccine added to the exams",
         [&] {
             ClientDataSet* c = lista("DspTab_PrecosProdEx", 63);
             c->Append();
             c->FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(1);
             c->FieldByName(QStringLiteral("ID_TabPreco"))->SetAsInteger(63);
             c->FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(9904);
             c->Post();
             pAplicaJuntos({c});
         },
         QStringLiteral("O produto 9904 não pertence a esta lista da tabela de preços."),
         QStringLiteral("SELECT 1 - count(*) FROM Tab_PrecosProd WHERE ID_TabPreco = 63 AND ID_Produto = 9904")},
        {"a table deleted",
         [&] {
             abreTabela(63);
             dm.CdsTab_Precos->Delete();
             pAplicaJuntos({dm.CdsTab_Precos});
         },
         QStringLiteral("Exclusão não permitida. Voce deve desativar o cadastro."),
         QStringLiteral("SELECT count(*) FROM Tab_Precos WHERE ID_TabPreco = 63")},
    };
    for (const Caso& c : casos) {
        log.clear();
        Guard(c.muda);
        EXPECT_EQ(log.texts(), QStringList{c.mensagem}) << c.nome;
        EXPECT_EQ(valorSql(c.conferencia).toInt(), 1) << c.nome;
        pDescartaLinha(dm.CdsTab_Precos);
    }
    // The prices of a fixed table still change.
    ClientDataSet* c = lista("DspTab_PrecosProdEx", 1);
    ASSERT_TRUE(c->Locate(QStringLiteral("ID_Produto"), 9902));
    c->Edit();
    c->FieldByName(QStringLiteral("Vlr_Venda"))->SetAsFloat(82.5);
    c->Post();
    log.clear();
    Guard([&] { pAplicaJuntos({c}); });
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(preco(1, 9902), QStringLiteral("82.50"));
}

TEST_F(TabPrecos, FormLocksFixedTablesAndOffersItsLinksOnlyWhenTheyAct)
{
    abreTabela(2);
    comForm<TFrmTab_Precos>(42, acEditar, [&](TFrmTab_Precos& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Tabelas de Preços"));
        EXPECT_TRUE(f.DBEdDescricao->isReadOnly());
        EXPECT_FALSE(f.DtpDta_Validade->isEnabled());
        EXPECT_FALSE(f.DBCkbStatus->isEnabled());
        EXPECT_EQ(f.Listas[0].Cds->RecordCount(), 1); // 9902 at 81.00
        EXPECT_TRUE(f.Listas[0].LbAdicionar->isEnabled());
        EXPECT_TRUE(f.Listas[0].LbAdicionarTodos->isEnabled());
        EXPECT_FALSE(f.Listas[0].LbRemover->isEnabled()) << "a fixed table loses no product";
        EXPECT_FALSE(f.Listas[0].LbRemoverTodos->isEnabled());
        // Neither the Insert key nor a move below the last row adds a row.
        Guard([&] { f.Listas[0].Cds->Append(); });
        EXPECT_EQ(f.Listas[0].Cds->State(), DataSetState::Browse);
        EXPECT_EQ(f.Listas[0].Cds->RecordCount(), 1);
    }, log);

    // A new table: products come after it is stored.
    comForm<TFrmTab_Precos>(42, acIncluir, [&](TFrmTab_Precos& f) {
        EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(" - Incluindo novo registro")));
        EXPECT_FALSE(f.DBEdDescricao->isReadOnly());
        for (const auto& l : f.Listas) {
            EXPECT_FALSE(l.LbAdicionar->isEnabled());
            EXPECT_FALSE(l.LbAdicionarTodos->isEnabled());
            EXPECT_FALSE(l.LbRemover->isEnabled());
        }
        // Named like another table: refused with that table's number.
        f.Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("TABELA BASE"));
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Descrição já está cadastrado para o código 1")});
    }, log);
}

TEST_F(TabPrecos, AllAsksToSaveFirstAndNoEndsIt)
{
    tabela(64, QStringLiteral("Tabela Pergunta"));
    sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES (1, 64, 9901, 10)"));
    abreTabela(64);
    comForm<TFrmTab_Precos>(42, acEditar, [&](TFrmTab_Precos& f) {
        ClientDataSet* exames = f.Listas[0].Cds;
        EXPECT_TRUE(f.Listas[0].LbRemover->isEnabled());
        ASSERT_TRUE(exames->Locate(QStringLiteral("ID_Produto"), 9901));
        exames->Edit();
        exames->FieldByName(QStringLiteral("Vlr_Venda"))->SetAsFloat(12.5);
        exames->Post();

        // Yes to "add all", No to saving first: nothing reaches the server.
        log.clear();
        log.answer(mbYes);
        log.answer(mbNo);
        Guard([&] { f.LbAdicionarTodosClick(0); });
        EXPECT_EQ(log.texts(), (QStringList{QStringLiteral("Deseja realmente adicionar todos?"),
                                            QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")}));
        EXPECT_EQ(linhas(QStringLiteral("Tab_PrecosProd"), QStringLiteral("ID_TabPreco = 64")), 1);
        EXPECT_EQ(preco(64, 9901), QStringLiteral("10.00"));

        // Yes to both: the price is saved, then every missing exam added.
        log.clear();
        log.answer(mbYes);
        log.answer(mbYes);
        Guard([&] { f.LbAdicionarTodosClick(0); });
        EXPECT_EQ(preco(64, 9901), QStringLiteral("12.50"));
        EXPECT_EQ(preco(64, 9902), preco(1, 9902));
        EXPECT_EQ(exames->RecordCount(), linhas(QStringLiteral("Tab_PrecosProd"),
                                                QStringLiteral("ID_TabPreco = 64 AND ID_Produto IN (SELECT ID_Produto"
                                                               " FROM Produtos WHERE Tipo_Produto = 0)")));
        EXPECT_EQ(exames->ChangeCount(), 0);

        // "« Todos" removes every row of the list, saved by Confirmar.
        log.clear();
        log.answer(mbYes);
        Guard([&] { f.LbRemoverTodosClick(0); });
        EXPECT_EQ(exames->RecordCount(), 0);
        EXPECT_FALSE(f.Listas[0].LbRemover->isEnabled());
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Tab_PrecosProd"), QStringLiteral("ID_TabPreco = 64")), 0)
        << valorSql(QStringLiteral("SELECT string_agg(ID_Produto || '/' || ID_Empresa, ',') FROM Tab_PrecosProd"
                                   " WHERE ID_TabPreco = 64")).toString().toStdString();
}

TEST_F(TabPrecos, RemoveAllGoesOnWithoutSavingOnNo)
{
    tabela(66, QStringLiteral("Tabela Remover Todos"));
    sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES"
                       " (1, 66, 9901, 10), (1, 66, 9902, 20)"));
    abreTabela(66);
    comForm<TFrmTab_Precos>(42, acEditar, [&](TFrmTab_Precos& f) {
        ClientDataSet* exames = f.Listas[0].Cds;
        ASSERT_EQ(exames->RecordCount(), 2);
        // The table's observation typed and not saved yet.
        f.Cadastro()->Edit();
        f.Cadastro()->FieldByName(QStringLiteral("Obs"))->SetAsString(QStringLiteral("Sem exames"));
        // Yes to "remove all", No to saving first: the rows go, unsaved.
        log.clear();
        log.answer(mbYes);
        log.answer(mbNo);
        Guard([&] { f.LbRemoverTodosClick(0); });
        EXPECT_EQ(log.texts(), (QStringList{QStringLiteral("Deseja realmente remover todos?"),
                                            QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")}));
        EXPECT_EQ(exames->RecordCount(), 0);
        EXPECT_EQ(linhas(QStringLiteral("Tab_PrecosProd"), QStringLiteral("ID_TabPreco = 66")), 2);
        EXPECT_TRUE(f.Cadastro()->IsEditing());
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Tab_PrecosProd"), QStringLiteral("ID_TabPreco = 66")), 0);
    EXPECT_EQ(linhas(QStringLiteral("Tab_Precos"), QStringLiteral("ID_TabPreco = 66 AND Obs = 'Sem exames'")), 1);
}

TEST_F(TabPrecos, AFailedApplyKeepsTheFormOpenWithTheInput)
{
    tabela(65, QStringLiteral("Tabela Concorrente"));
    sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES (1, 65, 9901, 10)"));
    abreTabela(65);
    comForm<TFrmTab_Precos>(42, acEditar, [&](TFrmTab_Precos& f) {
        ClientDataSet* exames = f.Listas[0].Cds;
        ASSERT_TRUE(exames->Locate(QStringLiteral("ID_Produto"), 9901));
        exames->Edit();
        exames->FieldByName(QStringLiteral("Vlr_Venda"))->SetAsFloat(15);
        exames->Post();
        f.Cadastro()->Edit();
        f.Cadastro()->FieldByName(QStringLiteral("Obs"))->SetAsString(QStringLiteral("Reajuste de março"));
        // Another workstation removes the row meanwhile.
        sql(QStringLiteral("DELETE FROM Tab_PrecosProd WHERE ID_TabPreco = 65"));
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(log.texts().size(), 1);
        EXPECT_TRUE(log.texts().first().contains(QStringLiteral("alterado ou excluído por outro usuário")))
            << log.texts().first().toStdString();
        EXPECT_EQ(exames->FieldByName(QStringLiteral("Vlr_Venda"))->AsFloat(), 15.0);
    }, log);
    // Nothing was saved: the table's observation went with the failed apply.
    EXPECT_EQ(linhas(QStringLiteral("Tab_Precos"), QStringLiteral("ID_TabPreco = 65 AND Obs IS NULL")), 1);
}

TEST(TabPrecosRegras, RemovalOnlyFromStoredTablesAboveThreeWithRows)
{
    struct Caso {
        bool gravada;
        int tabela;
        bool linhas;
        bool remove;
    };
    const Caso casos[] = {{true, 4, true, true},  {true, 3, true, false}, {true, 1, true, false},
                          {false, 0, false, false}, {true, 7, false, false}};
    for (const Caso& c : casos)
        EXPECT_EQ(fRemovePrecos(c.gravada, c.tabela, c.linhas), c.remove) << c.tabela;
}

} // namespace
