// Services, packages, categories and the desk's questions against a real
// server: the duplicate rules (a code only among the services, descriptions
// and questions bound), the pricing pages by the way a product is sold and
// the user's rights, a service saved with its values by risk degree, a
// package's discount and totals as its items are added, changed and removed
// (each apply's command with a decimal comma), a category's subcategory
// after the save question, and the questions of the desk.

#include "ComercialTestSupport.h"

#include "commercial/UCadCtg_Produtos.h"
#include "commercial/UCadPacotes.h"
#include "commercial/UCadProdutos.h"
#include "commercial/UModComercial.h"
#include "commercial/UPaginaFAQ.h"
#include "commercial/UProdutosRegras.h"
#include "config/PercursoTestSupport.h"
#include "core/UFuncoesForm.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

using namespace vemo;
using namespace vemo::test;

namespace {

// Only the pricing pages test logs in as this user, giving him a single rights row, for module 17.
// He stays logged in for the rest of that test, so the cases that need the price tables must run
// before him.
constexpr int kSemTabelas = 960850; // products without the price tables' view right

// Answers the kind chooser of module 17's include (0 service, 1 package).
std::function<int(QDialog*)> fTipoNovo(int iItem)
{
    // The item is captured by value because the returned function runs later, when the dialog
    // opens, after this call has ended. A dialog of another type is cancelled, so an unexpected
    // window can't block the test.
    return [iItem](QDialog* d) {
        auto* t = dynamic_cast<TFrmCadTipoNovo*>(d);
        if (!t)
            return int(mrCancel);
        // The button is picked by its position among the group's radio buttons, so iItem must
        // match their order in the form.
        t->GboxTipoCadastro->findChildren<QRadioButton*>()[iItem]->click();
        t->BtnOk->click();
        return t->result();
    };
}

// The tests drive the product, package and category windows and then read the tables back by SQL.
// They share one database, so the fixed products have ids of their own and the inserts tolerate
// rows left by an earlier run; a test that changes its fixed row resets it first.
class Produtos : public ComercialServidor {
protected:
    static void SetUpTestSuite()
    {
        ComercialServidor::SetUpTestSuite();
        // A service with code 500; an exam and a package with code 600; the
        // package items' products, priced in table 1 of company 1.
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Cod_Produto, Status) VALUES"
                           " (9950, 'Laudo de insalubridade produtos', 2, 500, 0),"
                           " (9951, 'Exame código produtos', 0, 600, 0),"
                           " (9952, 'Pacote código produtos', 4, 601, 0),"
                           " (9961, 'Zpac Audiometria', 0, NULL, 0), (9962, 'Zpac Programa de riscos', 2, NULL, 0),"
                           " (9963, 'Zpac Vacina gripe', 1, NULL, 0) ON CONFLICT DO NOTHING"));
        // The package test's figures rest on these prices: 50 + 45 + 30 makes the list total of
        // 125, and each discount is measured against them. Changing one here changes the expected
        // totals and percentages there.
        sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES"
                           " (1, 1, 9961, 50), (1, 1, 9962, 45), (1, 1, 9963, 30) ON CONFLICT DO NOTHING"));
        // Raises the product id counter to at least 99000, clear of the fixed 99xx ids above.
        // GREATEST keeps a counter that is already further on: 99040 stays 99040, so ids given in
        // an earlier run aren't handed out again.
        sql(QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (0, 'ID_Produto', 99000)"
                           " ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, 99000)"));
    }

    void SetUp() override
    {
        ComercialServidor::SetUp();
        dm.CdsEmpConn->SetTag(1); // the product search lists table 1's prices
    }

    // Loads the one product into dm.CdsProdutos. Call it before opening a form with acEditar,
    // since the form edits the record found there.
    void abreProduto(int id) { pAbreCadastro(dm.CdsProdutos, 17, id, QStringLiteral("ID_Produto"), false); }

    // A search dialog searches only the modules of the user's own rows: the
    // module's row granted to the logged user until the guard ends.
    auto comModulo(int iModulo)
    {
        // Read once and captured by value below, so that the guard deletes the row of the user who
        // got it, even if another user has logged in meanwhile.
        const int usuario = dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger();
        // The menu id comes from the module's own row in Vemo_Modulos, so the caller needs to know
        // only the module number; a number not found there inserts nothing. The rights are all 0:
        // the row's presence is what the search looks for.
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                           " Excluir) SELECT %1, ID_Menu, ID_Modulo, 0, 0, 0, 0, 0 FROM Vemo_Modulos WHERE ID_Modulo = %2"
                           " ON CONFLICT DO NOTHING")
                .arg(usuario)
                .arg(iModulo));
        // Must come after the insert: these datasets hold the user's rights in memory, and the
        // reset tag keeps them from answering with what was read before the new row.
        for (ClientDataSet* cache : {dm.CdsUsu_Menus, dm.CdsUsu_Modulos, dm.CdsUsu_Recursos})
            cache->SetTag(0);
        // The caller must keep the result in a named variable. A discarded guard would run at once
        // and delete the row before the search opens. Kept, it also runs when a failed ASSERT
        // leaves the test early.
        return qScopeGuard([usuario, iModulo] {
            sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1 AND ID_Modulo = %2")
                    .arg(usuario)
                    .arg(iModulo));
        });
    }

    // A new service through the chooser, typed and confirmed; the messages
    // shown.
    QStringList novoServico(const QString& descricao, const QVariant& codigo)
    {
        QStringList mensagens;
        // Goes through the real form, so the duplicate rules run as they do for a user.
        // fTipoNovo(0) answers the kind chooser that comes before it.
        comForm<TFrmCadProdutos>(
            17, acIncluir,
            [&](TFrmCadProdutos& f) {
                f.Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(descricao);
                f.Cadastro()->FieldByName(QStringLiteral("Cod_Produto"))->SetValue(codigo);
                // Cleared just before the click and copied just after it, so the list holds the
                // messages of the confirmation alone, without those of the form's opening or
                // closing. An empty list means nothing was refused.
                log.clear();
                f.BtnOk->click();
                mensagens = log.texts();
            },
            log, fTipoNovo(0));
        return mensagens;
    }
};

// Checks the rule by itself, without server or window; the fixture test of the same subject checks
// that the form obeys it.
TEST(ProdutosRegras, PricingPagesFollowTheValueKindAndThePriceTablesRight)
{
    struct Caso {
        int tipoValor;
        bool direito;
        bool tabela, grau;
    };
    // Kind 0 is priced by table, kinds 1 and 2 by risk degree, and without the right neither page
    // shows.
    const Caso casos[] = {{0, true, true, false}, {1, true, false, true}, {2, true, false, true},
                          {0, false, false, false}, {1, false, false, false}};
    for (const Caso& c : casos) {
        const PaginasPreco p = fPaginasPreco(c.tipoValor, c.direito);
        EXPECT_EQ(p.bTabela, c.tabela) << c.tipoValor << c.direito;
        EXPECT_EQ(p.bGrauRiscoVisivel, c.grau) << c.tipoValor << c.direito;
        // This flag depends on the kind alone. For {1, false} it is true while bGrauRiscoVisivel
        // is false: the product is still priced by degree, but the user may not see the page.
        EXPECT_EQ(p.bGrauRisco, c.tipoValor != 0);
    }
}

// The server accepts a decimal comma only, so the text must not follow the machine's locale. In
// the US locale 1234.5 must still give "1234,50", with a comma, two decimals and no thousands
// separator.
TEST(ProdutosRegras, PackageCommandCarriesADecimalCommaWhateverTheLocale)
{
    // A default-constructed QLocale takes the current default. It is kept because setDefault
    // changes the whole process, and the tests that run afterwards would otherwise inherit the
    // last locale of the loop.
    const QLocale antes;
    for (const QLocale& l : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
                             QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale(QLocale::German)}) {
        QLocale::setDefault(l);
        // The text is "A" and the first number, then the second number, then the total, with a
        // semicolon after each part, the last one included.
        EXPECT_EQ(fComandoItensPacote(1, 99001, 1234.5), QStringLiteral("A1;99001;1234,50;")) << l.name().toStdString();
        EXPECT_EQ(fComandoItensPacote(2, 7, 100), QStringLiteral("A2;7;100,00;")) << l.name().toStdString();
    }
    // The loop uses EXPECT and not ASSERT, so a failed comparison doesn't leave the test before
    // this line restores the locale.
    QLocale::setDefault(antes);
}

TEST(ProdutosRegras, AnItemsDiscountIsOnlyBelowItsOwnSaleValue)
{
    struct Caso {
        double venda, unitario;
        int qtde;
        double valor, percentual;
    };
    // The value grows with the quantity and the percentage doesn't: (50 - 40) x 3 = 30, yet still
    // 10 / 50 = 20%. A unit price above the sale value (40 sold at 50) gives 0 and not a negative
    // discount, and a sale value of 0 gives 0% without a division by zero.
    const Caso casos[] = {{50, 40, 1, 10, 20}, {50, 40, 3, 30, 20}, {50, 50, 2, 0, 0}, {40, 50, 1, 0, 0}, {0, 10, 1, 0, 0}};
    for (const Caso& c : casos) {
        const DescontoItem d = fDescontoItemPacote(c.venda, c.unitario, c.qtde);
        EXPECT_DOUBLE_EQ(d.Vlr_DescontoCalc, c.valor) << c.venda << "/" << c.unitario << "x" << c.qtde;
        EXPECT_DOUBLE_EQ(d.Pct_DescontoCalc, c.percentual) << c.venda << "/" << c.unitario << "x" << c.qtde;
    }
    // Quantity and unit price must both be above zero; one cent is enough for the price.
    EXPECT_TRUE(fItemPacoteValido(1, 0.01));
    EXPECT_FALSE(fItemPacoteValido(0, 10));
    EXPECT_FALSE(fItemPacoteValido(1, 0));
}

// Two routes are checked: new services through the chooser, and saved records opened for editing.
// Each outcome is confirmed in the table as well as in the messages, since a form may close
// without having stored what was typed.
TEST_F(Produtos, ACodeIsUniqueAmongServicesOnlyAndDescriptionsAreBound)
{
    struct Caso {
        const char* nome;
        QString descricao;
        QVariant codigo;
        // Compared as a beginning only, because the duplicate description's message goes on with
        // an id that the test can't know beforehand.
        QString mensagem; // empty: saved
    };
    // The order matters: the last case repeats the description that the third one saved, in
    // capitals, so it also shows that case is ignored. Its code 701 is free, which leaves the
    // description as the only reason to refuse. Code 600 belongs to exam 9951, which is no
    // service, so the second case is saved.
    const Caso casos[] = {
        {"a service's code", QStringLiteral("Laudo novo produtos"), 500,
         QStringLiteral("Código já está cadastrado para o laudo Laudo de insalubridade produtos")},
        {"an exam's and a package's code", QStringLiteral("Treinamento código livre"), 600, {}},
        {"a quote in the description", QStringLiteral("Laudo d'O'Brien produtos"), 700, {}},
        {"the same description again", QStringLiteral("LAUDO D'O'BRIEN PRODUTOS"), 701,
         QStringLiteral("Descrição já está cadastrado para o código ")},
    };
    for (const Caso& c : casos) {
        const QStringList mensagens = novoServico(c.descricao, c.codigo);
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(mensagens.isEmpty()) << c.nome << ": " << mensagens.join(u'|').toStdString();
            // The kind is part of the filter because exam 9951 also has code 600; without it the
            // second case would count two rows.
            EXPECT_EQ(linhas(QStringLiteral("Produtos"),
                             QStringLiteral("Tipo_Produto = 2 AND Cod_Produto = %1").arg(c.codigo.toInt())),
                      1)
                << c.nome;
        } else {
            // Stops here when there is no message, because first() may not be called on an empty
            // list.
            ASSERT_EQ(mensagens.size(), 1) << c.nome;
            EXPECT_TRUE(mensagens.first().startsWith(c.mensagem)) << c.nome << ": " << mensagens.first().toStdString();
        }
    }
    // A package may not take a service's code either; a saved service keeps
    // its code when other fields change, even where another service has it.
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Cod_Produto, Status) VALUES"
                       " (9953, 'Laudo duplicado antigo produtos', 2, 500, 0) ON CONFLICT DO NOTHING"));
    abreProduto(9953);
    // Service 9953 was written by SQL with code 500, which 9950 already has; the form would not
    // have let it in. Only Imunizacao changes, so the unchanged code must not be checked again.
    comForm<TFrmCadProdutos>(17, acEditar, [&](TFrmCadProdutos& f) {
        f.Cadastro()->Edit();
        f.Cadastro()->FieldByName(QStringLiteral("Imunizacao"))->SetAsInteger(12);
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Produtos"), QStringLiteral("ID_Produto = 9953 AND Imunizacao = 12")), 1);
    abreProduto(9952);
    comForm<TFrmCadPacotes>(17, acEditar, [&](TFrmCadPacotes& f) {
        f.Cadastro()->Edit();
        f.Cadastro()->FieldByName(QStringLiteral("Cod_Produto"))->SetAsInteger(500);
        log.clear();
        // Here the code itself changes, from 601 to 500, so the rule runs. The form stays open
        // with the message, and the table must keep the 601 it was seeded with.
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(log.texts(),
                  QStringList{QStringLiteral("Código já está cadastrado para o laudo Laudo de insalubridade produtos")});
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Produtos"), QStringLiteral("ID_Produto = 9952 AND Cod_Produto = 601")), 1);
}

TEST_F(Produtos, AServiceIsSavedWithItsValuesByRiskDegreeAndItsFourDegreeRows)
{
    comForm<TFrmCadProdutos>(17, acIncluir, [&](TFrmCadProdutos& f) {
        EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(" - Incluindo novo registro")));
        // The four degree rows are there as soon as the form opens on a new service, before
        // anything is saved.
        EXPECT_EQ(f.CdsProd_GrauRisco->RecordCount(), 4);
        f.Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Laudo ergonômico grau"));
        ClientDataSet* emp = f.CdsProd_Emp;
        EXPECT_FALSE(f.GrauRiscoVisivel());
        // Tipo_Valor is changed in the open edit and never posted here, so the page must react to
        // the field's change and not wait for the row's post.
        emp->Edit();
        emp->FieldByName(QStringLiteral("Tipo_Valor"))->SetAsInteger(1);
        EXPECT_TRUE(f.GrauRiscoVisivel()) << "the risk degree's page follows the company's choice";
        emp->FieldByName(QStringLiteral("Vlr_Custo"))->SetAsFloat(80);
        const double valores[4] = {300, 350, 400, 450};
        // In Prod_Emp the first degree's price has no suffix: Vlr_Venda is degree 1, and the
        // suffixed columns begin at GR2. Prod_VlrGR, filled further down, does have a
        // Vlr_VendaGR1.
        const char* campos[4] = {"Vlr_Venda", "Vlr_VendaGR2", "Vlr_VendaGR3", "Vlr_VendaGR4"};
        for (int i = 0; i < 4; ++i)
            emp->FieldByName(QString::fromLatin1(campos[i]))->SetAsFloat(valores[i]);
        // Locate moves to the row that the next lines edit; were it to fail, they would change
        // another degree, hence the ASSERT.
        ASSERT_TRUE(f.CdsProd_GrauRisco->Locate(QStringLiteral("Grau_Risco"), 3));
        f.CdsProd_GrauRisco->Edit();
        f.CdsProd_GrauRisco->FieldByName(QStringLiteral("Aplicacao"))->SetAsInteger(2);
        f.CdsProd_GrauRisco->FieldByName(QStringLiteral("Qtde_Func"))->SetAsInteger(20);
        f.CdsProd_VlrGR->Append();
        f.CdsProd_VlrGR->FieldByName(QStringLiteral("Qtde_Func"))->SetAsInteger(50);
        f.CdsProd_VlrGR->FieldByName(QStringLiteral("Vlr_VendaGR1"))->SetAsFloat(200);
        f.CdsProd_VlrGR->FieldByName(QStringLiteral("Vlr_VendaGR3"))->SetAsFloat(260);
        f.CdsProd_VlrGR->Post();
        log.clear();
        // The edits of the company's row and of degree 3 are still open at this point. The
        // confirmation has to post them along with the product, or the values read back below
        // would be missing.
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log, fTipoNovo(0));
    // The filter also checks values the test never typed: Exigencia 1, Sexo 0 and Obrig_Dem 1 must
    // come from the form's defaults. If one differs, no row is found, id is 0 and the test stops.
    const int id = valorSql(QStringLiteral("SELECT ID_Produto FROM Produtos WHERE Descricao = 'Laudo ergonômico grau'"
                                           " AND Tipo_Produto = 2 AND Exigencia = 1 AND Sexo = 0 AND Obrig_Dem = 1"))
                       .toInt();
    ASSERT_GT(id, 0);
    // In SQL a NULL joined with || makes the whole text NULL, so this one comparison also proves
    // that none of the six columns was left empty.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Tipo_Valor || '/' || Vlr_Custo || '/' || Vlr_Venda || '/' || Vlr_VendaGR2 || '/'"
                                      " || Vlr_VendaGR3 || '/' || Vlr_VendaGR4 FROM Prod_Emp WHERE ID_Empresa = 1"
                                      " AND ID_Produto = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("1/80.00/300.00/350.00/400.00/450.00"));
    // Degree 3 has what was typed, 2 and 20; the other degrees were saved untouched as 0. COALESCE
    // is needed because string_agg skips a NULL, and a degree without a quantity would vanish from
    // the list.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Grau_Risco || ':' || Aplicacao || ':' || COALESCE(Qtde_Func, 0),"
                                      " ',' ORDER BY Grau_Risco) FROM Prod_GrauRisco WHERE ID_Produto = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("1:0:0,2:0:0,3:2:20,4:0:0"));
    // Vlr_VendaGR2 was not typed and must be stored as 0: the comparison would not match a NULL.
    EXPECT_EQ(linhas(QStringLiteral("Prod_VlrGR"),
                     QStringLiteral("ID_Empresa = 1 AND ID_Produto = %1 AND Qtde_Func = 50 AND Vlr_VendaGR1 = 200"
                                    " AND Vlr_VendaGR3 = 260 AND Vlr_VendaGR2 = 0")
                         .arg(id)),
              1);
}

// Delete in the category clears it and the subcategory with it, and the
// product is saved so; the category's and the legal framework's "Cadastro"
// open their own searches.
TEST_F(Produtos, DeleteInTheCategoryTakesTheSubcategoryAlong)
{
    sql(QStringLiteral("INSERT INTO Ctg_Produtos (ID_CtgProduto, Descricao, Status) VALUES (9961, 'Laudos cadastro produtos', 0)"
                       " ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO CtgSub_Produtos (ID_SubCtgProduto, ID_CtgProduto, Descricao, Status) VALUES"
                       " (9961, 9961, 'Ambientais cadastro produtos', 0) ON CONFLICT DO NOTHING"));
    // Uses DO UPDATE where the other inserts use DO NOTHING, because this test empties both
    // columns. On a database already used, the product must get its category back before the test
    // starts.
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status, ID_CtgProduto, ID_SubCtgProduto)"
                       " VALUES (9957, 'Laudo com categoria produtos', 2, 0, 9961, 9961) ON CONFLICT (ID_Produto) DO UPDATE"
                       " SET ID_CtgProduto = 9961, ID_SubCtgProduto = 9961"));
    abreProduto(9957);
    ASSERT_EQ(dm.CdsProdutos->RecordCount(), 1) << log.texts().join(u'|').toStdString();
    comForm<TFrmCadProdutos>(17, acEditar, [&](TFrmCadProdutos& f) {
        ClientDataSet* p = f.Cadastro();
        ASSERT_EQ(p->FieldByName(QStringLiteral("ID_SubCtgProduto"))->AsInteger(), 9961);
        EXPECT_EQ(f.LcbSubCategoria->currentText(), QStringLiteral("Ambientais cadastro produtos"));
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // Sent straight to the combo box, so the key is handled before the call returns and the
        // test doesn't depend on which widget has the focus.
        QApplication::sendEvent(f.LcbCategoria, &del);
        EXPECT_TRUE(p->FieldByName(QStringLiteral("ID_CtgProduto"))->IsNull());
        EXPECT_TRUE(p->FieldByName(QStringLiteral("ID_SubCtgProduto"))->IsNull());
        EXPECT_FALSE(f.LcbSubCategoria->isEnabled());
        // Each link must open its own register's search. The dialog is cancelled as soon as its
        // title is noted; if none opens, the title stays empty and the check fails.
        for (const auto& [link, legenda] : {std::pair{f.LbCadCategoria, "Categorias de Produtos"},
                                            std::pair{f.LbCadEnqLegal, "Enquadramentos Legais"}}) {
            QString titulo;
            ModalScope busca([&](QDialog* d) {
                titulo = d->windowTitle();
                return int(mrCancel);
            });
            Q_EMIT link->linkActivated(QStringLiteral("#"));
            EXPECT_TRUE(titulo.contains(QString::fromUtf8(legenda))) << titulo.toStdString();
        }
        EXPECT_TRUE(p->FieldByName(QStringLiteral("ID_CtgProduto"))->IsNull()) << "a search left without a choice writes nothing";
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    // The dash makes an empty column visible. Without COALESCE, one NULL would turn the whole text
    // into NULL, and it couldn't be told which column was empty.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COALESCE(ID_CtgProduto::text, '-') || '/' || COALESCE(ID_SubCtgProduto::text, '-')"
                                      " FROM Produtos WHERE ID_Produto = 9957")).toString(),
              QStringLiteral("-/-"));
}

TEST_F(Produtos, ACategoryChosenThroughCadastroGoesIntoTheForm)
{
    // The product starts in 9962 and is moved to 9963. Only 9963 has a subcategory, so the list
    // further down can tell whether it follows the new category or the old one.
    sql(QStringLiteral("INSERT INTO Ctg_Produtos (ID_CtgProduto, Descricao, Status) VALUES"
                       " (9962, 'Exames escolha produtos', 0), (9963, 'Treinamentos escolha produtos', 0)"
                       " ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO CtgSub_Produtos (ID_SubCtgProduto, ID_CtgProduto, Descricao, Status) VALUES"
                       " (9963, 9963, 'NR-35 escolha produtos', 0) ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status, ID_CtgProduto, ID_SubCtgProduto)"
                       " VALUES (9958, 'Laudo escolha categoria produtos', 2, 0, 9962, NULL) ON CONFLICT (ID_Produto)"
                       " DO UPDATE SET ID_CtgProduto = 9962, ID_SubCtgProduto = NULL"));
    // The categories' module among the user's modules, as the package
    // test gives the products' (without it the search refuses).
    const auto semModulo = comModulo(121);
    abreProduto(9958);
    ASSERT_EQ(dm.CdsProdutos->RecordCount(), 1) << log.texts().join(u'|').toStdString();
    comForm<TFrmCadProdutos>(17, acEditar, [&](TFrmCadProdutos& f) {
        ClientDataSet* p = f.Cadastro();
        EXPECT_EQ(f.LcbCategoria->currentText(), QStringLiteral("Exames escolha produtos"));
        bool visto = false;
        {
            // fEscolhePesquisa searches for the text, takes the row found and reports through
            // visto that the dialog came up. Without that flag, a search that never opened would
            // look like one left without a choice.
            ModalScope busca([&](QDialog* d) { return fEscolhePesquisa(d, QStringLiteral("Treinamentos escolha"), &visto); });
            log.clear();
            Q_EMIT f.LbCadCategoria->linkActivated(QStringLiteral("#"));
        }
        ASSERT_TRUE(visto);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(p->FieldByName(QStringLiteral("ID_CtgProduto"))->AsInteger(), 9963);
        EXPECT_EQ(f.LcbCategoria->currentText(), QStringLiteral("Treinamentos escolha produtos"));
        EXPECT_TRUE(f.LcbSubCategoria->isEnabled()) << "the chosen category's subcategories are offered";
        EXPECT_FALSE(dm.CdsCtg_Produtos->Active()) << "the catalogue's dataset is closed again";
        // The subcategory list is the chosen category's.
        Q_EMIT f.LcbSubCategoria->dropDown();
        // The signal above stands for the user opening the list. The dataset must then be open,
        // with the single subcategory of 9963.
        ASSERT_TRUE(f.CdsSubCategorias->Active());
        EXPECT_EQ(f.CdsSubCategorias->RecordCount(), 1);
        EXPECT_TRUE(f.CdsSubCategorias->Locate(QStringLiteral("ID_SubCtgProduto"), 9963));
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_CtgProduto FROM Produtos WHERE ID_Produto = 9958")).toInt(), 9963);
}

TEST_F(Produtos, PricingPagesFollowTheCompanyRowAndTheUsersRight)
{
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                       " (9954, 'Programa por tabela produtos', 2, 0), (9955, 'Programa por grau produtos', 2, 0)"
                       " ON CONFLICT DO NOTHING"));
    // Product 9954 is priced by table (0) and 9955 by risk degree (1); the cases below try each
    // with and without the right.
    sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, Tipo_Valor) VALUES (1, 9954, 0), (1, 9955, 1)"
                       " ON CONFLICT DO NOTHING"));
    struct Caso {
        int produto;
        bool semDireito;
        bool tabela, grau;
    };
    // The cases with the right come first, because the login made for the others isn't undone
    // inside the loop.
    const Caso casos[] = {{9954, false, true, false}, {9955, false, false, true}, {9955, true, false, false},
                          {9954, true, false, false}};
    for (const Caso& c : casos) {
        // Logs in only when he isn't the current user yet: the third case does it, and the fourth
        // finds him already there.
        if (c.semDireito && dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger() != kSemTabelas)
            entraComoUsuario(kSemTabelas, QStringLiteral("Sem tabelas"), 2, QStringLiteral("semtab17"),
                             QStringLiteral("S3mT4b17"), [] {
                                 direitosModulo(kSemTabelas, 1, 17, DireitosLinhaTeste{});
                             });
        abreProduto(c.produto);
        comForm<TFrmCadProdutos>(17, acEditar, [&](TFrmCadProdutos& f) {
            EXPECT_EQ(f.PgcProduto->isTabVisible(f.PgcProduto->indexOf(f.TbsPrecos)), c.tabela) << c.produto;
            EXPECT_EQ(f.GrauRiscoVisivel(), c.grau) << c.produto;
            if (c.grau) {
                // Being visible isn't enough: the form must also open on the page that applies.
                EXPECT_EQ(f.PgcProduto->currentWidget(), f.TbsGrauRisco) << c.produto;
            }
            if (c.tabela) {
                EXPECT_EQ(f.PgcProduto->currentWidget(), f.TbsPrecos) << c.produto;
            }
        }, log);
    }
}

TEST_F(Produtos, APackagesDiscountAndTotalsFollowItsItems)
{
    // The product search needs module 4 among the logged user's modules.
    const auto semModulo = comModulo(4);
    QStringList comandos;
    comForm<TFrmCadPacotes>(17, acIncluir, [&](TFrmCadPacotes& f) {
        f.Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Pacote admissional teste"));
        // The form's own handler is kept and called first, since it is the one that writes the
        // command into dono; only then is the text recorded. Replacing it without the call would
        // send the items without their command.
        f.CdsProd_ItensPac->BeforeApplyUpdates = [&, antes = f.CdsProd_ItensPac->BeforeApplyUpdates](
                                                     ClientDataSet& ds, QVariant& dono) {
            antes(ds, dono);
            comandos << dono.toString();
        };
        // A package never saved is saved first: the question, then the search.
        log.clear();
        log.answer(mbYes);
        {
            // Takes all three "Zpac" products in one search. They enter at their table 1 prices,
            // so the total is 50 + 45 + 30 = 125 and there is no discount yet.
            ModalScope busca(fEscolheTodos(QStringLiteral("Zpac"), nullptr, nullptr, 3));
            f.BtnIncluirItem->click();
        }
        ASSERT_EQ(log.texts(), QStringList{QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")});
        ASSERT_TRUE(f.Gravado());
        EXPECT_EQ(f.CdsProd_ItensPac->RecordCount(), 3);
        EXPECT_EQ(f.EdVlr_Total->text(), QStringLiteral("R$ 125,00"));
        EXPECT_EQ(f.EdQtdeTotal->text(), QStringLiteral("3"));
        EXPECT_EQ(f.EdPct_Desconto->text(), QStringLiteral("0,00%"));
        EXPECT_EQ(f.EdVlr_Desconto->text(), QStringLiteral("0"));
        EXPECT_TRUE(f.BtnExcluirItem->isEnabled());

        // The same products again: nothing added.
        {
            ModalScope busca(fEscolheTodos(QStringLiteral("Zpac"), nullptr, nullptr, 3));
            f.BtnIncluirItem->click();
        }
        EXPECT_EQ(f.CdsProd_ItensPac->RecordCount(), 3);

        // Unit prices changed in the grid, each saved at once: 40 + 35 + 25.
        for (auto [produto, unitario] : {std::pair{9961, 40.0}, {9962, 35.0}, {9963, 25.0}}) {
            // The row is located again for each product, since a post may leave the cursor
            // elsewhere and the price must go to the right item.
            ASSERT_TRUE(f.CdsProd_ItensPac->Locate(QStringLiteral("ID_Produto"), produto));
            f.CdsProd_ItensPac->Edit();
            f.CdsProd_ItensPac->FieldByName(QStringLiteral("Vlr_Unitario"))->SetAsFloat(unitario);
            f.CdsProd_ItensPac->Post();
        }
        // The items now add up to 100 against a list total of 125: 25 less, and 25 / 125 = 20%.
        // The base is the list total, not the new one.
        EXPECT_EQ(f.EdVlr_Total->text(), QStringLiteral("R$ 100,00"));
        EXPECT_EQ(f.EdPct_Desconto->text(), QStringLiteral("20,00%"));
        EXPECT_EQ(f.EdVlr_Desconto->text(), QStringLiteral("R$ 25,00"));
        ASSERT_TRUE(f.CdsProd_ItensPac->Locate(QStringLiteral("ID_Produto"), 9961));
        // The item's own discount is measured on its own price: (50 - 40) / 50 = 20%. That it
        // equals the package's percentage is a coincidence of these figures.
        EXPECT_DOUBLE_EQ(f.CdsProd_ItensPac->FieldByName(QStringLiteral("Pct_DescontoCalc"))->AsFloat(), 20.0);

        // A quantity of 0 is refused and nothing changes.
        log.clear();
        // The refusal interrupts the post. Guard keeps it from ending the test and leaves its
        // message in the log.
        Guard([&] {
            f.CdsProd_ItensPac->Edit();
            f.CdsProd_ItensPac->FieldByName(QStringLiteral("Qtde"))->SetAsInteger(0);
            f.CdsProd_ItensPac->Post();
        });
        EXPECT_EQ(log.texts(), QStringList{fMsgItemPacoteInvalido()});
        // The refused edit is still open with quantity 0. It has to be dropped before the cursor
        // moves, or the next Locate would try to post it again.
        f.CdsProd_ItensPac->Cancel();

        // An item removed: its apply's command carries the total after it.
        comandos.clear();
        ASSERT_TRUE(f.CdsProd_ItensPac->Locate(QStringLiteral("ID_Produto"), 9962));
        log.clear();
        log.answer(mbYes);
        f.BtnExcluirItem->click();
        // Without 9962 the items make 40 + 25 = 65 against a list total of 50 + 30 = 80: 15 less,
        // and 15 / 80 = 18.75%.
        EXPECT_EQ(f.CdsProd_ItensPac->RecordCount(), 2);
        EXPECT_EQ(f.EdVlr_Total->text(), QStringLiteral("R$ 65,00"));
        EXPECT_EQ(f.EdPct_Desconto->text(), QStringLiteral("18,75%"));
        EXPECT_EQ(f.EdVlr_Desconto->text(), QStringLiteral("R$ 15,00"));
        f.BtnCancelar->click();
    }, log, fTipoNovo(1));
    const int id = valorSql(QStringLiteral("SELECT ID_Produto FROM Produtos WHERE Descricao = 'Pacote admissional teste'"
                                           " AND Tipo_Produto = 4"))
                       .toInt();
    ASSERT_GT(id, 0);
    // Checked only here because the command names the package's id, which is read after the form
    // closes. Exactly one entry is expected: the removal applies once, and cancelling the window
    // applies nothing more.
    EXPECT_EQ(comandos, QStringList{QStringLiteral("A1;%1;65,00;").arg(id)});
    // Cancelling the window keeps what the items made of the package's value.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT CAST(Vlr_Venda AS text) FROM Prod_Emp WHERE ID_Empresa = 1 AND ID_Produto = %1").arg(id))
                  .toString(),
              QStringLiteral("65.00"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Produto || ':' || Vlr_SubTotal, ',' ORDER BY ID_Produto)"
                                      " FROM Prod_ItensPac WHERE ID_Pacote = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("9961:40.00,9963:25.00"));
}

// A unit price typed into the last row's cell, where a move down finds no
// row to go to, is saved by "Confirmar" as on any other row (the package,
// made without the form, has no texts' row yet: it gets one).
TEST_F(Produtos, APriceTypedOnThePackagesLastRowIsSavedByConfirm)
{
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                       " (9947, 'Pacote última linha produtos', 4, 0) ON CONFLICT DO NOTHING"));
    // The rows are deleted and written again because the test changes one of them; a second run
    // must start from the same prices.
    sql(QStringLiteral("DELETE FROM Prod_ItensPac WHERE ID_Pacote = 9947"));
    sql(QStringLiteral("INSERT INTO Prod_ItensPac (ID_Empresa, ID_Pacote, ID_Produto, DscItem, Qtde, Vlr_Venda,"
                       " Vlr_Unitario, Vlr_SubTotal, Status) VALUES (1, 9947, 9961, 'A', 1, 50, 50, 50, 0),"
                       " (1, 9947, 9962, 'B', 1, 40, 40, 40, 0)"));
    abreProduto(9947);
    comForm<TFrmCadPacotes>(17, acEditar, [&](TFrmCadPacotes& f) {
        // The window must be shown and active for the grid's editor to take the focus; the test
        // finds that editor through focusWidget.
        f.show();
        QApplication::setActiveWindow(&f);
        DBGrid* g = f.DBGridItens;
        ASSERT_EQ(f.CdsProd_ItensPac->RecordCount(), 2);
        const QModelIndex ultima = g->model()->index(1, 3);
        g->setFocus();
        g->setCurrentIndex(ultima);
        g->edit(ultima);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("35,00"));
        // On the last row the Down key finds nowhere to go, so it can't be counted on to save the
        // row. The price must then be saved by the click on "Confirmar".
        QTest::keyClick(editor, Qt::Key_Down);
        log.clear();
        QTest::mouseClick(f.BtnOk, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(log.texts(), QStringList());
    // Only the second row changes, and its subtotal follows the price typed: 1 x 35.00 = 35.00.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Produto || ':' || Vlr_Unitario || ':' || Vlr_SubTotal, ','"
                                      " ORDER BY ID_Produto) FROM Prod_ItensPac WHERE ID_Pacote = 9947"))
                  .toString(),
              QStringLiteral("9961:50.00:50.00,9962:35.00:35.00"));
    EXPECT_EQ(linhas(QStringLiteral("Prod_Ad"), QStringLiteral("ID_Produto = 9947")), 1);
}

// Leaves the window out and applies rows straight through the provider, so what is refused here is
// refused by the server's own rules, whichever client sends the rows.
TEST_F(Produtos, TheServerRefusesAPackageInAPackageAndAMalformedCommand)
{
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                       " (9956, 'Pacote servidor produtos', 4, 0) ON CONFLICT DO NOTHING"));
    struct Caso {
        const char* nome;
        int produto;
        QString comando;
        QString mensagem;
    };
    // Each case has one thing wrong and the rest right, so its message can come from one rule
    // only: 9952 is itself a package, "10.00" has a point, and the third command names package
    // 9952 while the row belongs to 9956.
    const Caso casos[] = {
        {"a package in a package", 9952, QStringLiteral("A1;9956;10,00;"),
         QStringLiteral("Um pacote não pode conter outro pacote.")},
        {"a decimal point", 9961, QStringLiteral("A1;9956;10.00;"),
         QStringLiteral("O comando dos itens do pacote não foi reconhecido.")},
        {"another package named", 9961, QStringLiteral("A1;9952;10,00;"),
         QStringLiteral("O comando dos itens do pacote não corresponde aos itens gravados.")},
    };
    for (const Caso& c : casos) {
        ClientDataSet itens;
        abreProvedor(itens, dm.DMProdutos, QStringLiteral("DspProd_ItensPac"), {1, 9956});
        // Takes the place of the code that would normally build the command, so that the case's
        // text reaches the server as written.
        itens.BeforeApplyUpdates = [&](ClientDataSet&, QVariant& dono) { dono = c.comando; };
        itens.Append();
        itens.FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(1);
        itens.FieldByName(QStringLiteral("ID_Pacote"))->SetAsInteger(9956);
        itens.FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(c.produto);
        itens.FieldByName(QStringLiteral("Qtde"))->SetAsInteger(1);
        itens.FieldByName(QStringLiteral("Vlr_Unitario"))->SetAsFloat(10);
        itens.Post();
        log.clear();
        Guard([&] { pAplicaJuntos({&itens}); });
        EXPECT_EQ(log.texts(), QStringList{c.mensagem}) << c.nome;
        // The refusal must leave nothing behind: the item is not kept when its command is
        // rejected. Each case thus starts from an empty package.
        EXPECT_EQ(linhas(QStringLiteral("Prod_ItensPac"), QStringLiteral("ID_Pacote = 9956")), 0) << c.nome;
    }
}

TEST_F(Produtos, ASubcategoryAsksToSaveANewCategoryFirst)
{
    comForm<TFrmCadCtg_Produtos>(121, acIncluir, [&](TFrmCadCtg_Produtos& f) {
        EXPECT_EQ(f.windowTitle(),
                  QStringLiteral("Vemo® q5 - Categorias e Subcategorias de Produtos - Incluindo novo registro"));
        f.Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Laudos técnicos"));
        // No: nothing changes.
        log.clear();
        // Refusing the question must leave the category unsaved, without a subcategory row and
        // without a trace in the table.
        log.answer(mbNo);
        f.BtnIncluirSub->click();
        EXPECT_FALSE(f.Gravado());
        EXPECT_EQ(f.CdsSubCtg_Produtos->RecordCount(), 0);
        EXPECT_EQ(linhas(QStringLiteral("Ctg_Produtos"), QStringLiteral("Descricao = 'Laudos técnicos'")), 0);
        // Yes: the category is saved and the subcategory saved as posted.
        log.answer(mbYes);
        f.BtnIncluirSub->click();
        ASSERT_TRUE(f.Gravado());
        // One click does both steps: the category is saved, which gives the subcategory something
        // to belong to, and a new row is left open for typing.
        ASSERT_EQ(f.CdsSubCtg_Produtos->State(), DataSetState::Insert);
        f.CdsSubCtg_Produtos->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Ergonomia"));
        f.CdsSubCtg_Produtos->Post();
        // No pending change means the post has already sent the row to the server, without waiting
        // for "Confirmar".
        EXPECT_EQ(f.CdsSubCtg_Produtos->ChangeCount(), 0);
        EXPECT_TRUE(f.BtnExcluirSub->isEnabled());
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("CtgSub_Produtos S JOIN Ctg_Produtos C ON C.ID_CtgProduto = S.ID_CtgProduto"),
                     QStringLiteral("C.Descricao = 'Laudos técnicos' AND S.Descricao = 'Ergonomia'")),
              1);
    // Another category of the same name: refused with its number.
    comForm<TFrmCadCtg_Produtos>(121, acIncluir, [&](TFrmCadCtg_Produtos& f) {
        // The same name in capitals, accent included, counts as a duplicate. The form stays open,
        // and only the message's beginning is compared because the number that follows varies.
        f.Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("LAUDOS TÉCNICOS"));
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(log.texts().size(), 1);
        EXPECT_TRUE(log.texts().first().startsWith(QStringLiteral("Descrição já está cadastrado para o código ")));
    }, log);
}

TEST_F(Produtos, TheDesksQuestionsAreKeptAndANewOneMustBeUnique)
{
    // Emptied first because the end of the test expects exactly one question in the whole table.
    sql(QStringLiteral("DELETE FROM FAQs"));
    TFrmModComercial mesa;
    PaginaFAQ& p = *mesa.FAQ;
    p.pAbre();
    // Fills in the question's form, confirms or cancels it, and returns the messages shown by that
    // click.
    auto pergunta = [&](const QString& texto, const QString& resposta, bool confirma) {
        QStringList mensagens;
        ModalScope form([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmCadFAQs*>(d);
            if (!f)
                return int(mrCancel);
            f->Linha()->FieldByName(QStringLiteral("Pergunta"))->SetAsString(texto);
            f->Linha()->FieldByName(QStringLiteral("Resposta"))->SetAsString(resposta);
            log.clear();
            (confirma ? f->Painel.BtnOk : f->Painel.BtnCancelar)->click();
            mensagens = log.texts();
            // A refused confirmation leaves the form open. It is cancelled here, after the
            // messages were copied, so that the modal call can return and the test go on.
            if (f->isVisible())
                f->Painel.BtnCancelar->click();
            return f->result();
        });
        log.answer(mbYes);
        p.BtnIncluirClick(true);
        return mensagens;
    };
    // The apostrophes show that the text is bound and not pasted into the SQL; the check below has
    // to double them because it writes the statement itself.
    EXPECT_TRUE(pergunta(QStringLiteral("O cliente d'O'Brien paga o PCMSO?"), QStringLiteral("Sim, à vista."), true)
                    .isEmpty());
    EXPECT_EQ(linhas(QStringLiteral("FAQs"), QStringLiteral("Pergunta = 'O cliente d''O''Brien paga o PCMSO?'"
                                                             " AND Status = 0 AND Departamento = 0")),
              1);
    EXPECT_EQ(p.DBMemoResposta->toPlainText(), QStringLiteral("Sim, à vista."));
    // Differs from the saved question only in its capitals, and has another answer: the question's
    // text alone decides what is a duplicate.
    const QStringList duplicada =
        pergunta(QStringLiteral("O CLIENTE D'O'BRIEN PAGA O PCMSO?"), QStringLiteral("Outra resposta"), true);
    ASSERT_EQ(duplicada.size(), 1);
    EXPECT_TRUE(duplicada.first().startsWith(QStringLiteral("Pergunta já está cadastrada para o ID ")));
    // An inclusion cancelled leaves no row in the list.
    pergunta(QStringLiteral("Pergunta cancelada"), QStringLiteral("Nada"), false);
    // One row in the list and one in the table: neither the refused question nor the cancelled one
    // was kept in either place.
    EXPECT_EQ(p.CdsFAQs->RecordCount(), 1);
    EXPECT_EQ(linhas(QStringLiteral("FAQs")), 1);
    EXPECT_TRUE(p.BtnEditarFAQ->isEnabled());
}

} // namespace
