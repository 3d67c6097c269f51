// The commercial desk: its rules as tables (search modes, pages by rights,
// the quote search's filter, the party's activity text), and against a real
// server the party search, the party's detail and the pages a user's rights
// show.

#include "support/RecusaDireito.h"
#include "ComercialTestSupport.h"

#include "commercial/UModComercial.h"
#include "commercial/UModComercialRegras.h"
#include "core/MainWindowState.h"
#include "core/UCompromissos.h"
#include "core/UFuncoesForm.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/TagHint.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

TEST(ModComercialRegras, EachSearchModeShowsItsPanelAndColumns)
{
    struct Caso {
        int modo;
        bool pessoas, vencimentos, orcamentos, botoes, aprovacao;
        const char* legenda;
        const char* titulo;
    };
    const Caso casos[] = {
        {mcPessoas, true, false, false, true, false, "Número do Pedido", "Nº Pedido"},
        {mcVencimentos, false, true, false, true, false, "Número do Pedido", "Nº Pedido"},
        {mcOrcamentos, false, false, true, false, false, "Número do Orçamento", "Nº Orçamento"},
        {mcPedidos, false, false, true, false, true, "Número do Pedido", "Nº Pedido"},
    };
    for (const Caso& c : casos) {
        const EstadoModo e = fEstadoModo(c.modo);
        EXPECT_EQ(e.painelPessoas, c.pessoas) << c.modo;
        EXPECT_EQ(e.painelVencimentos, c.vencimentos) << c.modo;
        EXPECT_EQ(e.painelOrcamentos, c.orcamentos) << c.modo;
        EXPECT_EQ(e.listaOrcamentos, c.orcamentos) << c.modo;
        EXPECT_EQ(e.botoesPessoa, c.botoes) << c.modo;
        EXPECT_EQ(e.aprovacaoVisivel, c.aprovacao) << c.modo;
        EXPECT_EQ(e.legendaNumero, QString::fromUtf8(c.legenda)) << c.modo;
        EXPECT_EQ(e.tituloNumero, QString::fromUtf8(c.titulo)) << c.modo;
    }
}

TEST(ModComercialRegras, QuoteSearchFilterRefusesHalfOrInvertedPeriods)
{
    const QDate d1(2026, 3, 1), d2(2026, 3, 31);
    struct Caso {
        const char* nome;
        QDate inicio, fim;
        const char* erro;
        int foco;
    };
    const Caso casos[] = {
        {"start only", d1, {}, "É obrigatório o preenchimento da data final do filtro", 2},
        {"end only", {}, d2, "É obrigatório o preenchimento da data do início do filtro", 1},
        {"end before start", d2, d1, "A data início do filtro não pode ser maior que a data final.", 1},
        {"neither", {}, {}, "", 0},
        {"both", d1, d2, "", 0},
        {"one day", d1, d1, "", 0},
    };
    for (const Caso& c : casos) {
        const FiltroOrcamentos f = fFiltroOrcamentos(1, c.inicio, c.fim, QString(), mcOrcamentos);
        EXPECT_EQ(f.erro, QString::fromUtf8(c.erro)) << c.nome;
        EXPECT_EQ(f.focoData, c.foco) << c.nome;
        EXPECT_EQ(f.filtro.isEmpty(), !f.erro.isEmpty()) << c.nome;
    }
    // The values go as they are: the number, the mode's kind; no text of SQL.
    FiltroOrcamentos f = fFiltroOrcamentos(7, d1, d2, QStringLiteral("123"), mcPedidos);
    EXPECT_EQ(f.filtro.ParamByName(QStringLiteral("ID_Empresa")).value.toInt(), 7);
    EXPECT_EQ(f.filtro.ParamByName(QStringLiteral("ID_Pedido")).value.toInt(), 123);
    EXPECT_EQ(f.filtro.ParamByName(QStringLiteral("Tipo")).value.toInt(), 1);
    EXPECT_EQ(f.filtro.ParamByName(QStringLiteral("Dta_Final")).value.toDate(), d2);
    f = fFiltroOrcamentos(7, {}, {}, QString(), mcOrcamentos);
    EXPECT_TRUE(f.filtro.ParamByName(QStringLiteral("ID_Pedido")).isNull());
    EXPECT_TRUE(f.filtro.ParamByName(QStringLiteral("Dta_Inicio")).isNull());
    EXPECT_EQ(f.filtro.ParamByName(QStringLiteral("Tipo")).value.toInt(), 0);
}

TEST(ModComercialRegras, PartyPriceTableAndActivityText)
{
    EXPECT_EQ(fTabelaPrecoParte(QVariant()), 1);
    EXPECT_EQ(fTabelaPrecoParte(0), 1);
    EXPECT_EQ(fTabelaPrecoParte(61), 61);
    EXPECT_EQ(fTextoCNAE(QStringLiteral("8630503"), 3), QStringLiteral("8630-5-03 / 3"));
    EXPECT_EQ(fTextoCNAE(QString(), 3), QString());
}

TEST(ModComercialRegras, GridColoursFromTheStoredBgrValues)
{
    const QDate hoje(2026, 5, 10);
    struct Caso {
        int status;
        QDate inicio;
        QColor cor;
    };
    const Caso followUp[] = {
        {3, hoje.addDays(-5), QColor(0x60, 0xBF, 0x00)}, // done, even when past
        {3, hoje.addDays(5), QColor(0x60, 0xBF, 0x00)},
        {0, hoje, QColor(0x00, 0x80, 0xFF)},             // on the working date
        {1, hoje.addDays(1), QColor(0x00, 0x80, 0xFF)},
        {0, hoje.addDays(-1), QColor(Qt::red)},          // overdue
        {2, hoje.addDays(-30), QColor(Qt::red)},
        {0, QDate(), QColor()},
    };
    for (const Caso& c : followUp)
        EXPECT_EQ(fCorFollowUp(c.status, c.inicio, hoje), c.cor) << c.status << " " << c.inicio.toString().toStdString();

    struct CasoPesquisa {
        int modo;
        QVariant prospect, status;
        QColor cor;
    };
    const CasoPesquisa pesquisa[] = {
        {mcPessoas, 1, QVariant(), QColor(0xEB, 0x44, 0x14)},
        {mcPessoas, 0, QVariant(), QColor()},
        {mcPessoas, QVariant(), 4, QColor()},
        {mcPedidos, QVariant(), 4, QColor(Qt::red)},
        {mcPedidos, 1, 3, QColor()},
        {mcOrcamentos, QVariant(), 4, QColor()},
        {mcOrcamentos, 1, QVariant(), QColor()},
    };
    for (const CasoPesquisa& c : pesquisa)
        EXPECT_EQ(fCorPesquisa(c.modo, c.prospect, c.status), c.cor) << c.modo << " " << c.prospect.toInt();
}

constexpr int kCliente = 960810;
constexpr int kProspect = 960811;
constexpr int kFornecedor = 960812;
constexpr int kContato = 960813;

class ModComercial : public ComercialServidor {
protected:
    static void SetUpTestSuite()
    {
        ComercialServidor::SetUpTestSuite();
        tabela(66, QStringLiteral("Tabela Indústrias"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Fone1, Cliente, Prospect, Fornecedor,"
                           " Status) VALUES"
                           " (%1, 'Aurora Metalúrgica Ltda', 1, '11222333000181', '1133334444', 1, 0, 0, 0),"
                           " (%2, 'Aurora Padaria ME', 1, '44555666000172', '11988887777', 0, 1, 0, 0),"
                           " (%3, 'Aurora Parafusos', 1, '77888999000163', NULL, 0, 0, 1, 0),"
                           " (%4, 'Marta Compras', 0, NULL, NULL, 0, 0, 0, 0) ON CONFLICT DO NOTHING")
                .arg(kCliente)
                .arg(kProspect)
                .arg(kFornecedor)
                .arg(kContato));
        sql(QStringLiteral("INSERT INTO Pess_Juridica (ID_Pessoa, ID_CNAE) SELECT %1, ID_CNAE FROM CNAE"
                           " WHERE Cod_CNAE = '2512800' ON CONFLICT DO NOTHING")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pess_Contatos (ID_Pessoa, ID_Contato, Nome_Contato) VALUES (%1, %2, 'Marta Compras')"
                           " ON CONFLICT DO NOTHING")
                .arg(kCliente)
                .arg(kContato));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_TabPreco, ID_ContatoCml, Qtde_Func) VALUES (%1, 66, %2, 48)"
                           " ON CONFLICT DO NOTHING")
                .arg(kCliente)
                .arg(kContato));
    }

    // The desk shown through the dispatcher; fn sees it, then it closes.
    void comMesa(const std::function<void(TFrmModComercial&)>& fn)
    {
        bool visto = false;
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmModComercial*>(d);
            if (!f)
                return int(mrCancel);
            visto = true;
            fn(*f);
            f->reject();
            return int(mrCancel);
        });
        Guard([&] { pManutencaoModulo(41, acEditar); });
        EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
    }
};

TEST_F(ModComercial, PartySearchFindsClientsAndProspectsAndMakesTheChosenOneCurrent)
{
    comMesa([&](TFrmModComercial& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Comercial e Planejamento de Vendas"));
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f.Modo(), int(mcPessoas));
        EXPECT_EQ(f.IdParte(), 0);
        EXPECT_FALSE(f.BtnIncluirOrc->isEnabled()) << "no quote without a party";
        // The service orders' page, before a client is chosen: titled columns, no field names.
        QStringList titulosOS;
        for (int c = 0; c < f.DBGridOS->model()->columnCount(); ++c)
            titulosOS << f.DBGridOS->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titulosOS.size(), 13);
        EXPECT_EQ(titulosOS.value(0), QStringLiteral("nº OS"));
        EXPECT_EQ(titulosOS.value(12), QStringLiteral("Status"));
        EXPECT_FALSE(titulosOS.join(u' ').contains(u'_')) << titulosOS.join(u'|').toStdString();

        // Nothing typed.
        log.clear();
        f.BtnPesquisa->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Digite o que deseja pesquisar.")});

        f.CmbTipoPesquisa->setCurrentIndex(0);
        f.EdTextoPesquisa->setText(QStringLiteral("aurora"));
        log.clear();
        f.BtnPesquisa->click();
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        ClientDataSet* pessoas = dm.CdsClientes;
        QStringList nomes;
        for (pessoas->First(); !pessoas->Eof(); pessoas->Next())
            nomes << pessoas->FieldByName(QStringLiteral("Nome"))->AsString();
        EXPECT_EQ(nomes, (QStringList{QStringLiteral("Aurora Metalúrgica Ltda"), QStringLiteral("Aurora Padaria ME")}))
            << "a supplier is no party of the desk";
        EXPECT_EQ(f.LbQtdeRegistros->text(), QStringLiteral("2 Registro(s)"));

        // The client: its detail from the server.
        ASSERT_TRUE(pessoas->Locate(QStringLiteral("ID_Pessoa"), kCliente));
        f.DBGridPesquisaDblClick();
        EXPECT_EQ(f.IdParte(), kCliente);
        EXPECT_EQ(Tag(f.LbContato_Nro_Docto), 1);
        EXPECT_EQ(f.EdNome_Cliente->text(), QStringLiteral("Aurora Metalúrgica Ltda"));
        EXPECT_EQ(f.EdFone_Cliente->EditText(), QStringLiteral("(11)3333-4444"));
        EXPECT_EQ(Tag(f.LbTab_Preco), 66);
        EXPECT_EQ(f.EdDsc_TabPreco->text(), QStringLiteral("Tabela Indústrias"));
        EXPECT_EQ(f.EdNome_Contato->text(), QStringLiteral("Marta Compras"));
        EXPECT_EQ(f.EdQtde_Func->text(), QStringLiteral("48"));
        const int grau = valorSql(QStringLiteral("SELECT Grau_Risco FROM CNAE WHERE Cod_CNAE = '2512800'")).toInt();
        ASSERT_GT(grau, 0) << "the official activities are loaded";
        EXPECT_EQ(f.EdCNAE_GR->text(), QStringLiteral("2512-8-00 / %1").arg(grau));
        EXPECT_EQ(Hint(f.LbCNAE_GR), QStringLiteral("2512800"));
        EXPECT_EQ(Tag(f.LbCNAE_GR), grau);
        EXPECT_TRUE(f.BtnIncluirOrc->isEnabled());

        // The prospect: no client data, so the base table and nothing else.
        ASSERT_TRUE(pessoas->Locate(QStringLiteral("ID_Pessoa"), kProspect));
        f.DBGridPesquisaDblClick();
        EXPECT_EQ(f.IdParte(), kProspect);
        EXPECT_EQ(Tag(f.LbContato_Nro_Docto), 0);
        EXPECT_EQ(f.EdFone_Cliente->EditText(), QStringLiteral("(11)98888-7777"));
        EXPECT_EQ(Tag(f.LbTab_Preco), 1);
        EXPECT_TRUE(f.EdDsc_TabPreco->text().isEmpty());
        EXPECT_TRUE(f.EdNome_Contato->text().isEmpty());
        EXPECT_TRUE(f.EdCNAE_GR->text().isEmpty());
        EXPECT_EQ(Tag(f.LbCNAE_GR), 0);

        // The due-date mode runs no search of its own.
        f.SetModo(mcVencimentos);
        EXPECT_FALSE(f.PnlPesquisa->isVisible());
        log.clear();
        f.BtnPesquisaClick();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Digite o que deseja pesquisar.")});
    });
}

// Quotes 9801 to 9803 and orders 9804 (approved) and 9805 (invoiced) of
// company 1 in March and April 2026, and a quote of company 2.
void orcamentos()
{
    sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Pedido BETWEEN 9800 AND 9899"));
    sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Contato, Tipo_Contato, Nome_Contato,"
                       " ID_TabPreco, Vlr_Total, Probabilidade, Status, Dta_Aprovacao, Dta_Cad) VALUES"
                       " (1, 9801, %1, %3, 0, NULL, 66, 0, 50, 0, NULL, '2026-03-02'),"
                       " (1, 9802, %2, NULL, 1, 'Sr. Padeiro', 1, 80.00, 10, 0, NULL, '2026-03-20'),"
                       " (1, 9803, %1, NULL, 0, NULL, 66, 40.00, 0, 0, NULL, '2026-04-05'),"
                       " (1, 9804, %1, NULL, 0, NULL, 66, 300.00, 100, 1, '2026-03-25', '2026-03-10'),"
                       " (1, 9805, %1, NULL, 0, NULL, 66, 90.00, 100, 3, '2026-03-12', '2026-03-11'),"
                       " (2, 9806, %1, NULL, 0, NULL, 66, 10.00, 0, 0, NULL, '2026-03-15')")
            .arg(kCliente)
            .arg(kProspect)
            .arg(kContato));
    // The running total of quote 9801; the invoiced order's value is its
    // invoiced total.
    sql(QStringLiteral("UPDATE Pedidos SET Vlr_TotalCalc = 150.00 WHERE ID_Pedido = 9801"));
    sql(QStringLiteral("UPDATE Pedidos SET Vlr_TotalCalc = 95.00 WHERE ID_Pedido = 9805"));
}

QList<int> numeros(ClientDataSet& c)
{
    QList<int> l;
    for (c.First(); !c.Eof(); c.Next())
        l << c.FieldByName(QStringLiteral("ID_Pedido"))->AsInteger();
    std::sort(l.begin(), l.end());
    return l;
}

TEST_F(ModComercial, QuoteSearchNarrowsByCompanyPeriodNumberAndKind)
{
    orcamentos();
    const QDate marco(2026, 3, 1), fimMarco(2026, 3, 31);
    struct Caso {
        const char* nome;
        QDate inicio, fim;
        const char* numero;
        int modo;
        QList<int> esperados;
    };
    const Caso casos[] = {
        {"every quote of the company", {}, {}, "", mcOrcamentos, {9801, 9802, 9803}},
        {"March's quotes", marco, fimMarco, "", mcOrcamentos, {9801, 9802}},
        {"one day", QDate(2026, 3, 20), QDate(2026, 3, 20), "", mcOrcamentos, {9802}},
        {"a number", {}, {}, "9803", mcOrcamentos, {9803}},
        {"an order's number among the quotes", {}, {}, "9804", mcOrcamentos, {}},
        {"the orders, invoiced too", {}, {}, "", mcPedidos, {9804, 9805}},
    };
    for (const Caso& c : casos) {
        const FiltroOrcamentos f = fFiltroOrcamentos(1, c.inicio, c.fim, QString::fromLatin1(c.numero), c.modo);
        ClientDataSet lista;
        lista.SetData(TDMComercialClient(dm.SQLConn).fPesq_Pedidos(f.filtro, 0).decode());
        QList<int> achados = numeros(lista);
        achados.removeIf([](int n) { return n < 9800 || n > 9899; });
        EXPECT_EQ(achados, c.esperados) << c.nome;
    }

    // The row as the desk shows it: the party, its contact, the kind of party.
    ClientDataSet lista;
    lista.SetData(TDMComercialClient(dm.SQLConn)
                      .fPesq_Pedidos(fFiltroOrcamentos(1, {}, {}, QStringLiteral("9801"), mcOrcamentos).filtro, 0)
                      .decode());
    ASSERT_EQ(lista.RecordCount(), 1);
    EXPECT_EQ(texto(&lista, "Nome_Cliente"), QStringLiteral("Aurora Metalúrgica Ltda"));
    EXPECT_EQ(texto(&lista, "Nome_Contato"), QStringLiteral("Marta Compras"));
    EXPECT_EQ(lista.FieldByName(QStringLiteral("Cliente"))->AsInteger(), 1);
    EXPECT_EQ(lista.FieldByName(QStringLiteral("Vlr_Total"))->AsFloat(), 150.0) << "a quote's value is its running total";
    lista.SetData(TDMComercialClient(dm.SQLConn)
                      .fPesq_Pedidos(fFiltroOrcamentos(1, {}, {}, QStringLiteral("9805"), mcPedidos).filtro, 0)
                      .decode());
    EXPECT_EQ(lista.FieldByName(QStringLiteral("Vlr_Total"))->AsFloat(), 90.0) << "an invoiced order's, its invoiced value";
    lista.SetData(TDMComercialClient(dm.SQLConn)
                      .fPesq_Pedidos(fFiltroOrcamentos(1, {}, {}, QStringLiteral("9802"), mcOrcamentos).filtro, 0)
                      .decode());
    EXPECT_EQ(texto(&lista, "Nome_Contato"), QStringLiteral("Sr. Padeiro")) << "a contact typed on the quote";

    // Another company's quotes stay out of reach.
    log.clear();
    Guard([&] { TDMComercialClient(dm.SQLConn).fPesq_Pedidos(fFiltroOrcamentos(2, {}, {}, QString(), mcOrcamentos).filtro, 0); });
    ASSERT_EQ(log.texts().size(), 1);
}

TEST_F(ModComercial, ChoosingAQuoteMakesItsPartyCurrentBeforeTheQuoteFormOpens)
{
    orcamentos();
    comMesa([&](TFrmModComercial& f) {
        f.SetModo(mcOrcamentos);
        EXPECT_TRUE(f.PnlOrcamentos->isVisible());
        EXPECT_EQ(f.LbNumero->text(), QStringLiteral("Número do Orçamento"));
        // Half a period is refused with the focus on the missing date.
        f.CdsFiltro->FieldByName(QStringLiteral("Dta_Inicio"))->SetValue(QDate(2026, 3, 1));
        log.clear();
        f.BtnPesquisaOrc->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento da data final do filtro")});
        f.CdsFiltro->FieldByName(QStringLiteral("Dta_Final"))->SetValue(QDate(2026, 3, 31));
        f.BtnPesquisaOrc->click();
        ClientDataSet* lista = f.CdsPed_Pesquisa;
        QList<int> achados = numeros(*lista);
        achados.removeIf([](int n) { return n < 9800 || n > 9899; });
        EXPECT_EQ(achados, (QList<int>{9801, 9802}));
        EXPECT_EQ(lista->FieldByName(QStringLiteral("ID_Pedido"))->DisplayLabel(), QStringLiteral("Nº Orçamento"));
        EXPECT_FALSE(lista->FieldByName(QStringLiteral("Dta_Aprovacao"))->Visible());

        // The quote of the prospect: the party and its detail come first, then
        // the quote form opens on it.
        ASSERT_TRUE(lista->Locate(QStringLiteral("ID_Pedido"), 9802));
        QStringList abertos;
        ModalScope pedido([&](QDialog* d) {
            abertos << QString::fromLatin1(d->metaObject()->className());
            return int(mrCancel);
        });
        log.clear();
        Guard([&] { f.DBGridPesquisaDblClick(); });
        EXPECT_EQ(f.IdParte(), kProspect);
        EXPECT_EQ(f.EdNome_Cliente->text(), QStringLiteral("Aurora Padaria ME"));
        EXPECT_EQ(Tag(f.LbTab_Preco), 1);
        EXPECT_EQ(abertos, QStringList{QStringLiteral("vemo::TFrmPedidos")}) << log.texts().join(u'|').toStdString();

        // The orders' mode shows the approval date.
        f.SetModo(mcPedidos);
        EXPECT_EQ(f.LbNumero->text(), QStringLiteral("Número do Pedido"));
        f.BtnPesquisaOrc->click();
        EXPECT_TRUE(f.CdsPed_Pesquisa->FieldByName(QStringLiteral("Dta_Aprovacao"))->Visible());
        EXPECT_EQ(f.CdsPed_Pesquisa->FieldByName(QStringLiteral("ID_Pedido"))->DisplayLabel(), QStringLiteral("Nº Pedido"));
    });
}

// A quote approved in the form opened from the quote search leaves the
// party's quote page for its order page.
TEST_F(ModComercial, AQuoteApprovedFromTheSearchMovesToTheOrdersPage)
{
    orcamentos();
    comMesa([&](TFrmModComercial& f) {
        f.SetModo(mcOrcamentos);
        f.EdNumero->setText(QStringLiteral("9802"));
        f.BtnPesquisaOrc->click();
        ASSERT_TRUE(f.CdsPed_Pesquisa->Locate(QStringLiteral("ID_Pedido"), 9802));
        // The party's pages were seen before.
        ModalScope fecha([](QDialog*) { return int(mrCancel); });
        Guard([&] { f.DBGridPesquisaDblClick(); });
        f.pAbrePedidos();
        ASSERT_TRUE(f.CdsOrcamentos->Locate(QStringLiteral("ID_Pedido"), 9802));
        ASSERT_FALSE(f.CdsPedidos->Locate(QStringLiteral("ID_Pedido"), 9802));
        // The form approves the quote.
        ModalScope aprova([&](QDialog*) {
            sql(QStringLiteral("UPDATE Pedidos SET Status = 1, Dta_Aprovacao = CURRENT_DATE WHERE ID_Empresa = 1"
                               " AND ID_Pedido = 9802"));
            f.CdsOrcamentos->Edit();
            f.CdsOrcamentos->FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
            f.CdsOrcamentos->Post();
            f.CdsOrcamentos->MergeChangeLog();
            return int(mrOk);
        });
        Guard([&] { f.DBGridPesquisaDblClick(); });
        EXPECT_FALSE(f.CdsOrcamentos->Locate(QStringLiteral("ID_Pedido"), 9802));
        EXPECT_TRUE(f.CdsPedidos->Locate(QStringLiteral("ID_Pedido"), 9802));
    });
}

// A seller whose rights on the desk's pages are the case's (0 granted, 1
// refused), with access to the desk itself.
void direitosMesa(int usuario, int followUp, int orcamentos, int pedidos)
{
    semDireitos(usuario);
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 3, 0)").arg(usuario));
    const std::pair<int, int> modulos[] = {{41, 0}, {305, 0}, {306, followUp}, {307, orcamentos}, {308, pedidos}};
    for (const auto& [modulo, consultar] : modulos)
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                           " Excluir) VALUES (%1, 3, %2, 0, %3, 0, 0, 0)")
                .arg(usuario)
                .arg(modulo)
                .arg(consultar));
}

TEST_F(ModComercial, PagesAndQuoteModesFollowTheSellersRights)
{
    struct Caso {
        int usuario;
        int followUp, orcamentos, pedidos;
    };
    const Caso casos[] = {{960820, 0, 0, 0}, {960821, 1, 0, 1}, {960822, 0, 1, 0}};
    for (const Caso& c : casos) {
        entraComoUsuario(c.usuario, QStringLiteral("Vendedor %1").arg(c.usuario), 2,
                         QStringLiteral("vend%1").arg(c.usuario), QStringLiteral("V3nd3dor"),
                         [&] { direitosMesa(c.usuario, c.followUp, c.orcamentos, c.pedidos); });
        comMesa([&](TFrmModComercial& f) {
            auto visivel = [&](QWidget* p) { return f.PgcComercial->isTabVisible(f.PgcComercial->indexOf(p)); };
            EXPECT_TRUE(visivel(f.TbsProspeccao)) << c.usuario;
            EXPECT_EQ(visivel(f.TbsFollowUp), c.followUp == 0) << c.usuario;
            EXPECT_EQ(visivel(f.TbsOrcamentos), c.orcamentos == 0) << c.usuario;
            EXPECT_EQ(visivel(f.TbsPedidos), c.pedidos == 0) << c.usuario;
            EXPECT_EQ(f.GrpPesquisar->button(mcOrcamentos)->isEnabled(), c.orcamentos == 0) << c.usuario;
            EXPECT_EQ(f.GrpPesquisar->button(mcPedidos)->isEnabled(), c.orcamentos == 0) << c.usuario;
            // The questions and the activity's pages are every seller's;
            // pages of work this version does not do are never shown.
            for (QWidget* p : {f.TbsFAQ, f.TbsSugestoes, f.TbsCNAE})
                EXPECT_TRUE(visivel(p)) << c.usuario << " " << p->objectName().toStdString();
            for (QWidget* p : {f.TbsOS, f.TbsConsultaPreco})
                EXPECT_FALSE(visivel(p)) << c.usuario << " " << p->objectName().toStdString();
        });
    }
}

TEST_F(ModComercial, TheServerRefusesThePartyDetailAndQuoteSearchWithoutTheirRights)
{
    entraComoUsuario(960823, QStringLiteral("Vendedor sem orçamentos"), 2, QStringLiteral("vend960823"),
                     QStringLiteral("V3nd3dor"), [&] { direitosMesa(960823, 0, 1, 0); });
    Params filtro = fFiltroOrcamentos(1, {}, {}, QString(), mcOrcamentos).filtro;
    log.clear();
    Guard([&] { TDMComercialClient(dm.SQLConn).fPesq_Pedidos(filtro, 0); });
    ASSERT_EQ(log.texts().size(), 1);
    EXPECT_TRUE(log.texts().first().startsWith(vemo::test::fInicioRecusaDireito()));
    // SQL text in place of the filter is not taken.
    log.clear();
    Guard([&] { TDMComercialClient(dm.SQLConn).fPesq_Pedidos(QStringLiteral("1 = 1"), 0); });
    ASSERT_EQ(log.texts().size(), 1);
    EXPECT_TRUE(log.texts().first().contains(QStringLiteral("Atualize o programa"))) << log.texts().first().toStdString();

    // The detail needs access to the desk.
    semDireitos(960823);
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (960823, 3, 0)"));
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir) VALUES (960823, 3, 305, 1, 0, 0, 0, 0)"));
    reconecta();
    log.clear();
    Guard([&] { TDMComercialClient(dm.SQLConn).fDet_Cliente(kCliente); });
    ASSERT_EQ(log.texts().size(), 1);
    EXPECT_TRUE(log.texts().first().startsWith(vemo::test::fInicioRecusaDireito()));
}

} // namespace

namespace {

int contagem(const QString& tabela, int id)
{
    return valorSql(QStringLiteral("SELECT count(*) FROM %1 WHERE ID_Compromisso = %2").arg(tabela).arg(id)).toInt();
}

} // namespace

TEST_F(ModComercial, FollowUpAddsListsFiltersAndDeletesThePartysAppointments)
{
    sql(QStringLiteral("DELETE FROM Comp_Ad WHERE ID_Compromisso IN (SELECT ID_Compromisso FROM Compromissos"
                       " WHERE ID_Pessoa = %1)")
            .arg(kCliente));
    sql(QStringLiteral("DELETE FROM Comp_Obs WHERE ID_Compromisso IN (SELECT ID_Compromisso FROM Compromissos"
                       " WHERE ID_Pessoa = %1)")
            .arg(kCliente));
    sql(QStringLiteral("DELETE FROM Compromissos WHERE ID_Pessoa = %1").arg(kCliente));
    // Another user's overdue visit to the client.
    sql(QStringLiteral("INSERT INTO Compromissos (ID_Compromisso, ID_Empresa, ID_Proprietario, ID_TipoCompromisso,"
                       " ID_Pessoa, Assunto, Dta_Inicio, Hora_Inicio, Status, Concluido, ID_Usu_Cad)"
                       " VALUES (960830, 1, 960831, 1, %1, 'Visita do colega', '2020-01-10', '09:00', 0, 0, 960831)")
            .arg(kCliente));
    mainWindowState().DataTrabalho = QDate::currentDate();

    comMesa([&](TFrmModComercial& f) {
        EXPECT_FALSE(f.BtnIncluirFu->isEnabled()) << "no appointment without a party";
        f.CmbTipoPesquisa->setCurrentIndex(0);
        f.EdTextoPesquisa->setText(QStringLiteral("aurora"));
        f.BtnPesquisa->click();
        // The search grid draws the prospect in its colour, the client plainly.
        for (const auto& [pessoa, cor] : {std::pair{kProspect, QColor(0xEB, 0x44, 0x14)}, std::pair{kCliente, QColor()}}) {
            ASSERT_TRUE(dm.CdsClientes->Locate(QStringLiteral("ID_Pessoa"), pessoa));
            EXPECT_EQ(f.DBGridPesquisa->model()->index(dm.CdsClientes->RecNo() - 1, 0).data(Qt::ForegroundRole)
                          .value<QColor>(),
                      cor)
                << pessoa;
        }
        ASSERT_TRUE(dm.CdsClientes->Locate(QStringLiteral("ID_Pessoa"), kCliente));
        f.DBGridPesquisaDblClick();
        f.PgcComercial->setCurrentWidget(f.TbsFollowUp);
        ClientDataSet* lista = f.CdsFollowup;
        ASSERT_TRUE(lista->Active());
        EXPECT_EQ(lista->RecordCount(), 1);
        EXPECT_TRUE(f.BtnIncluirFu->isEnabled());
        EXPECT_TRUE(f.BtnEditarFu->isEnabled());
        EXPECT_EQ(f.DBGridFollowUp->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red))
            << "overdue";

        // "Incluir": a new appointment of the party, shown with its name.
        QString pessoa;
        ModalScope compromisso([&](QDialog* d) {
            auto* c = dynamic_cast<TFrmCompromissos*>(d);
            if (!c)
                return int(mrCancel);
            pessoa = c->EdNome_Pessoa->text();
            auto* ds = c->DsCompromissos->DataSet();
            ds->FieldByName(QStringLiteral("Assunto"))->SetAsString(QStringLiteral("Apresentar proposta"));
            ds->FieldByName(QStringLiteral("Dta_Inicio"))->SetValue(QDate::currentDate().addDays(3));
            ds->FieldByName(QStringLiteral("Hora_Inicio"))->SetValue(QTime(14, 0));
            c->pHabilita();
            c->BtnOk->click();
            return c->result();
        });
        log.clear();
        f.BtnIncluirFu->click();
        EXPECT_EQ(pessoa, QStringLiteral("Aurora Metalúrgica Ltda"));
        ASSERT_EQ(lista->RecordCount(), 2) << log.texts().join(u'|').toStdString();
        const int id = lista->FieldByName(QStringLiteral("ID_Compromisso"))->AsInteger();
        EXPECT_EQ(lista->FieldByName(QStringLiteral("Assunto"))->AsString(), QStringLiteral("Apresentar proposta"))
            << "the new appointment is the current row";
        EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Pessoa FROM Compromissos WHERE ID_Compromisso = %1").arg(id)).toInt(),
                  kCliente);
        const int linha = lista->RecNo() - 1;
        EXPECT_EQ(f.DBGridFollowUp->model()->index(linha, 0).data(Qt::ForegroundRole).value<QColor>(),
                  QColor(0x00, 0x80, 0xFF))
            << "scheduled after the working date";

        // "Só Meus Compromissos" leaves out the colleague's visit.
        f.ChkMeusCompromissos->click();
        ASSERT_EQ(lista->RecordCount(), 1);
        EXPECT_EQ(lista->FieldByName(QStringLiteral("ID_Compromisso"))->AsInteger(), id);

        // "Excluir": No keeps it; Yes deletes it with its expense and text rows.
        EXPECT_EQ(contagem(QStringLiteral("Comp_Ad"), id), 1);
        log.answer(mbNo);
        f.BtnExcluirFu->click();
        EXPECT_EQ(lista->RecordCount(), 1);
        EXPECT_EQ(contagem(QStringLiteral("Compromissos"), id), 1);
        log.answer(mbYes);
        f.BtnExcluirFu->click();
        EXPECT_TRUE(lista->IsEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_FALSE(f.BtnEditarFu->isEnabled());
        EXPECT_FALSE(f.BtnExcluirFu->isEnabled());
        for (const char* t : {"Compromissos", "Comp_Ad", "Comp_Obs"})
            EXPECT_EQ(contagem(QString::fromLatin1(t), id), 0) << t;
        EXPECT_EQ(contagem(QStringLiteral("Compromissos"), 960830), 1) << "the colleague's visit stays";
    });
}
