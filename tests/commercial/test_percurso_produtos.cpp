// What the provider sells, from the main window as a user goes: a product
// category with a subcategory; a service sold by the client company's risk
// degree with its cost and the values of the four degrees; a package of three
// products at a discount; and a question with its answer seen on the desk's
// page of questions. Then a package made on its form, sold on a quote and
// approved into the client's order. With VEMO_CAPTURAS the windows are saved
// as pictures.

#include "ComercialTestSupport.h"
#include "PercursoComercialSupport.h"

#include "commercial/UCadCtg_Produtos.h"
#include "commercial/UCadPacotes.h"
#include "commercial/UCadProdutos.h"
#include "commercial/UModComercial.h"
#include "commercial/UPaginaFAQ.h"
#include "config/PercursoTestSupport.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// The ID_Usuario that SetUp gives the user paulo81. The first test compares it with the connected
// user after login, and the second uses it to update that user's row in Usu_Ad.
constexpr int kSupervisor = 960860;
// The prospect test hands captura the same value, and the number prefixes repeat between the two
// (02-tipo-de-produto, 02-prospect-pre-cadastro), so the words after the number are what keep the
// picture names apart.
const char* const kPastaProdutos = "81";

// Fixture for both tests. The data it inserts is written so that it can run again before the
// second test: the user is created only if absent and the inserts ignore rows that already exist.
class PercursoProdutos : public ComercialServidor {
protected:
    void SetUp() override
    {
        ComercialServidor::SetUp();
        // SetUp runs once per test, so on the second run the user may already be there; creating
        // the same ID again is avoided by looking for its row in Usu_Cfg first.
        if (linhas(QStringLiteral("Usu_Cfg"), QStringLiteral("ID_Usuario = %1").arg(kSupervisor)) == 0)
            fCriaSupervisor(kSupervisor, QStringLiteral("Paulo Produtos"), QStringLiteral("paulo81"),
                            QStringLiteral("P4uloPrd"));
        // All three descriptions start with "Ypac", the text the package's product search looks
        // for, so that search can expect exactly these three rows.
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (9971, 'Ypac Audiometria ocupacional', 0, 0), (9972, 'Ypac Espirometria', 0, 0),"
                           " (9973, 'Ypac Acuidade visual', 0, 0) ON CONFLICT DO NOTHING"));
        // List prices of 60, 50 and 40 in price table 1, together 150. The package's discount is
        // measured against this sum, so changing one of them changes the percentage and the value
        // expected in pacoteAdmissional.
        sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES"
                           " (1, 1, 9971, 60), (1, 1, 9972, 50), (1, 1, 9973, 40) ON CONFLICT DO NOTHING"));
        // Clears questions left by an earlier run. The first test later finds its question by
        // text, and an old one with the same text could be located in place of the new.
        sql(QStringLiteral("DELETE FROM FAQs WHERE Pergunta LIKE 'Percurso:%'"));
    }

    // "Serviços e Produtos", a package of that name: the three exams from the
    // search, each at a price below its list price, 120,00 with a discount of
    // 20 %.
    void pacoteAdmissional(TFrmPrincipal& frm, const QString& nome);
};

// A window that fits a 1366x768 screen.
void cabeNaTela(QWidget* janela)
{
    // A maximized window would be measured at the size of the screen instead of its own. The
    // events are processed before the check so that the change of state has taken effect.
    janela->setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    confereNaTela(janela);
}

// The handler is installed first and the click comes last, because the dialogs open inside the
// click. It is called once for the chooser of the type and once for the package form, and tells
// them apart by their class. Both tests use it, each with its own package name, so a query or
// search by description finds the right package.
void PercursoProdutos::pacoteAdmissional(TFrmPrincipal& frm, const QString& nome)
{
    fEscolheEntrada(frm, frm.LvCadastro, QStringLiteral("Serviços e Produtos"));
    {
        ModalScope modal([&](QDialog* d) -> int {
            if (auto* t = dynamic_cast<TFrmCadTipoNovo*>(d)) {
                // The second option is the one that leads to the package form. Left on its
                // default, as in the first test's service, the same chooser leads to
                // TFrmCadProdutos.
                t->GboxTipoCadastro->findChildren<QRadioButton*>()[1]->click();
                t->BtnOk->click();
                return t->result();
            }
            auto* f = dynamic_cast<TFrmCadPacotes*>(d);
            // A dialog of another class is cancelled instead of being left open with nobody to
            // answer it; the package is then missing and the query at the end of the method fails.
            if (!f)
                return int(mrCancel);
            cabeNaTela(f);
            digita(f->DBEdDescricao, nome);
            // Qt emits this signal on Enter or when the field loses focus. Neither happens here,
            // so it is raised by hand for the form to react as it does to a user leaving the
            // field.
            Q_EMIT f->DBEdDescricao->editingFinished();
            {
                // A second handler for the product search alone, limited to this block so that it
                // is gone before the items are edited. It expects to pick three products.
                ModalScope busca(fEscolheTodos(QStringLiteral("Ypac"), kPastaProdutos, "04-pacote-pesquisa", 3));
                log.answer(mbYes); // save the package before its items
                f->BtnIncluirItem->click();
            }
            EXPECT_EQ(f->CdsProd_ItensPac->RecordCount(), 3) << log.texts().join(u'|').toStdString();
            // Each unit price is 10 below the list price: 60 to 50, 50 to 40 and 40 to 30. Only
            // the first pair spells out its type; the element type of the list is deduced from it,
            // and the other two are converted.
            for (auto [produto, unitario] : {std::pair{9971, 50.0}, {9972, 40.0}, {9973, 30.0}}) {
                // Without the jump, a failed Locate would let the price be written to whichever
                // row happens to be current. A skipped product still shows up, in the total
                // checked below.
                if (!f->CdsProd_ItensPac->Locate(QStringLiteral("ID_Produto"), produto))
                    continue;
                f->DBGridItens->setFocus();
                f->CdsProd_ItensPac->Edit();
                f->CdsProd_ItensPac->FieldByName(QStringLiteral("Vlr_Unitario"))->SetAsFloat(unitario);
                f->CdsProd_ItensPac->Post();
            }
            // 50 + 40 + 30 is 120, against 60 + 50 + 40 = 150 at list prices. The difference of 30
            // is 30 / 150 = 20 % of the list sum.
            EXPECT_EQ(f->EdVlr_Total->text(), QStringLiteral("R$ 120,00"));
            EXPECT_EQ(f->EdPct_Desconto->text(), QStringLiteral("20,00%"));
            EXPECT_EQ(f->EdVlr_Desconto->text(), QStringLiteral("R$ 30,00"));
            captura(f, kPastaProdutos, "05-pacote-desconto");
            f->BtnOk->click();
            // A form still visible after OK did not accept the data; the messages logged so far
            // are printed with the failure to show the reason.
            EXPECT_FALSE(f->isVisible()) << log.texts().join(u'|').toStdString();
            return f->result();
        });
        Guard([&] { frm.BtnIncluirClick(frm.BtnIncluir); });
    }
    // The price is compared as text, so the two decimals of the column count as well. Tipo_Produto
    // = 4 limits the match to packages; the exams inserted in SetUp have type 0. The price is read
    // from company 1's row in Prod_Emp.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT CAST(PE.Vlr_Venda AS text) FROM Produtos P JOIN Prod_Emp PE"
                                      " ON PE.ID_Produto = P.ID_Produto AND PE.ID_Empresa = 1"
                                      " WHERE P.Descricao = '%1' AND P.Tipo_Produto = 4")
                           .arg(nome))
                  .toString(),
              QStringLiteral("120.00"));
}

// The sections run in one session and depend on their order: the service is placed in the category
// made before it, and the last check compares the messages of the whole test.
TEST_F(PercursoProdutos, CategoryServiceByRiskDegreePackageAtADiscountAndAQuestionOnTheDesk)
{
    RespostaLogin paulo{QStringLiteral("paulo81"), QStringLiteral("P4uloPrd")};
    auto frm = fIniciaPrograma(paulo);
    // An ASSERT, since every later step acts as this user and would only fail in a less clear way
    // after a wrong login.
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kSupervisor);
    dm.CdsEmpConn->SetTag(1); // the product search lists the base table's prices

    // --- A category with a subcategory ---
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Categorias de Produtos"));
    {
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmCadCtg_Produtos*>(d);
            if (!f)
                return int(mrCancel);
            cabeNaTela(f);
            digita(f->DBEdDescricao, QStringLiteral("Segurança do Trabalho"));
            Q_EMIT f->DBEdDescricao->editingFinished();
            log.answer(mbYes); // save the category before its subcategory
            f->BtnIncluirSub->click();
            // A subcategory row needs the key of a saved category, so the click has to save first.
            // The answer was queued before it because the question is asked during the click.
            EXPECT_TRUE(f->Gravado()) << log.texts().join(u'|').toStdString();
            // The field is set with no Edit or Append before it: the button's click has already
            // put the dataset on a new row, and Post completes it.
            f->CdsSubCtg_Produtos->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Laudos"));
            f->CdsSubCtg_Produtos->Post();
            captura(f, kPastaProdutos, "01-categoria");
            f->BtnOk->click();
            EXPECT_FALSE(f->isVisible()) << log.texts().join(u'|').toStdString();
            return f->result();
        });
        Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    }
    // The join on ID_CtgProduto shows that the subcategory is tied to this very category, which a
    // count on CtgSub_Produtos alone would not.
    EXPECT_EQ(linhas(QStringLiteral("CtgSub_Produtos S JOIN Ctg_Produtos C ON C.ID_CtgProduto = S.ID_CtgProduto"),
                     QStringLiteral("C.Descricao = 'Segurança do Trabalho' AND S.Descricao = 'Laudos'")),
              1);

    // --- A service sold by risk degree, in the category ---
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Serviços e Produtos"));
    {
        ModalScope modal([&](QDialog* d) -> int {
            // The chooser is accepted with its default option, which opens the product form and
            // not the package form.
            if (auto* t = dynamic_cast<TFrmCadTipoNovo*>(d)) {
                captura(t, kPastaProdutos, "02-tipo-de-produto");
                t->BtnOk->click();
                return t->result();
            }
            auto* f = dynamic_cast<TFrmCadProdutos*>(d);
            if (!f)
                return int(mrCancel);
            cabeNaTela(f);
            digita(f->DBEdDescricao, QStringLiteral("Laudo Técnico das Condições Ambientais"));
            Q_EMIT f->DBEdDescricao->editingFinished();
            // The category has to come first: the subcategory box is expected to be enabled once a
            // category is chosen, and "Laudos" belongs to this one.
            escolhe(f->LcbCategoria, QStringLiteral("Segurança do Trabalho"));
            EXPECT_TRUE(f->LcbSubCategoria->isEnabled());
            escolhe(f->LcbSubCategoria, QStringLiteral("Laudos"));
            digita(f->DBEdVlr_Custo, QStringLiteral("350,00"));
            Q_EMIT f->DBEdVlr_Custo->editingFinished();
            // The second option sells by risk degree. The four price fields must be visible before
            // they are filled, and the choice is stored as Tipo_Valor 1.
            f->RgPolitica->findChildren<QRadioButton*>()[1]->click();
            EXPECT_TRUE(f->GrauRiscoVisivel());
            // Index i holds the price of degree i + 1, so 900,00 is for degree 1 and 1.500,00 for
            // degree 4. The texts use the Brazilian format, with a point for thousands and a comma
            // for decimals.
            const char* valores[4] = {"900,00", "1.100,00", "1.300,00", "1.500,00"};
            for (int i = 0; i < 4; ++i) {
                digita(f->DBEdVlr_VendaGR[i], QString::fromLatin1(valores[i]));
                Q_EMIT f->DBEdVlr_VendaGR[i]->editingFinished();
            }
            // Aplicacao is kept on a row per degree, so the row of degree 3 is made current before
            // Edit; otherwise another degree would be changed.
            EXPECT_TRUE(f->CdsProd_GrauRisco->Locate(QStringLiteral("Grau_Risco"), 3));
            f->CdsProd_GrauRisco->Edit();
            f->CdsProd_GrauRisco->FieldByName(QStringLiteral("Aplicacao"))->SetAsInteger(2);
            f->CdsProd_GrauRisco->Post();
            captura(f, kPastaProdutos, "03-servico-grau-de-risco");
            f->BtnOk->click();
            EXPECT_FALSE(f->isVisible()) << log.texts().join(u'|').toStdString();
            return f->result();
        });
        Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    }
    // The parts are Tipo_Valor 1, the cost of 350, the price of degree 1 in Vlr_Venda, the price
    // of degree 4 and the category. In SQL a null operand makes the whole || result null, so one
    // missing value is enough to fail the comparison.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT PE.Tipo_Valor || '/' || PE.Vlr_Custo || '/' || PE.Vlr_Venda || '/'"
                                      " || PE.Vlr_VendaGR4 || '/' || C.Descricao FROM Produtos P"
                                      " JOIN Prod_Emp PE ON PE.ID_Produto = P.ID_Produto AND PE.ID_Empresa = 1"
                                      " JOIN Ctg_Produtos C ON C.ID_CtgProduto = P.ID_CtgProduto"
                                      " WHERE P.Descricao = 'Laudo Técnico das Condições Ambientais'"))
                  .toString(),
              QStringLiteral("1/350.00/900.00/1500.00/Segurança do Trabalho"));

    // --- A package of three exams at a discount ---
    pacoteAdmissional(*frm, QStringLiteral("Pacote Admissional Completo"));

    // --- A question seen on the desk ---
    {
        // The handler is entered twice, one call inside the other: the desk's branch clicks the
        // button for a new question, and the question form then arrives in the first branch while
        // the desk is still open.
        ModalScope modal([&](QDialog* d) -> int {
            if (auto* q = dynamic_cast<TFrmCadFAQs*>(d)) {
                digita(q->DBEdPergunta, QStringLiteral("Percurso: o laudo vale para todas as filiais?"));
                Q_EMIT q->DBEdPergunta->editingFinished();
                q->Linha()->FieldByName(QStringLiteral("Resposta"))
                    ->SetAsString(QStringLiteral("Não. Cada estabelecimento (CNPJ) precisa do seu próprio laudo."));
                captura(q, kPastaProdutos, "06-pergunta");
                q->Painel.BtnOk->click();
                EXPECT_FALSE(q->isVisible()) << log.texts().join(u'|').toStdString();
                return q->result();
            }
            auto* f = dynamic_cast<TFrmModComercial*>(d);
            if (!f)
                return int(mrCancel);
            // The window leaves the maximized state and the events are processed before the
            // resize, so that the new size is not overridden by the old state.
            f->setWindowState(Qt::WindowNoState);
            QCoreApplication::processEvents();
            f->resize(kLarguraTela, kAlturaSobBarra);
            QCoreApplication::processEvents();
            confereCabeNaTela(f, f->PgcComercial);
            EXPECT_TRUE(f->PgcComercial->isTabVisible(f->PgcComercial->indexOf(f->TbsFAQ)));
            f->PgcComercial->setCurrentWidget(f->TbsFAQ);
            f->FAQ->BtnIncluirFAQ->click();
            // The click above returns only after the question form has closed, so the new row can
            // be looked up at once. Locate also makes it the current row, which is the one whose
            // answer the memo shows.
            EXPECT_TRUE(f->FAQ->CdsFAQs->Locate(QStringLiteral("Pergunta"),
                                                QStringLiteral("Percurso: o laudo vale para todas as filiais?")));
            EXPECT_EQ(f->FAQ->DBMemoResposta->toPlainText(),
                      QStringLiteral("Não. Cada estabelecimento (CNPJ) precisa do seu próprio laudo."));
            captura(f, kPastaProdutos, "07-mesa-perguntas");
            f->reject();
            return int(mrCancel);
        });
        fEscolheEntrada(*frm, frm->LvComercia, QStringLiteral("Planejamento de Vendas"));
    }
    // Two questions in all: the category saved before its subcategory and the package before its
    // items. The whole list is compared, so one more message of any kind, such as a refusal, also
    // fails the test.
    EXPECT_EQ(log.texts(), (QStringList{QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"),
                                        QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")}));
}

// The package made on its form is sold: on "Planejamento de Vendas" the
// client made current, a new quote takes the package from the product search
// at its price, with its three exams as its components at the package's
// prices; the quote approved with its payment condition and approval date is
// the client's order, the package and its components in it.
TEST_F(PercursoProdutos, APackageSoldOnAQuoteBecomesTheClientsOrder)
{
    constexpr int kCliente = 960861;
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Fone1, Cliente, Status) VALUES"
                       " (%1, 'Austral Pacotes Ltda', 1, '11444777000161', '1140045678', 1, 0)")
            .arg(kCliente));
    // Price table 1 is the one SetUp fills with the prices of the three exams.
    sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Qtde_Func, ID_TabPreco) VALUES (%1, 30, 1)").arg(kCliente));
    sql(QStringLiteral("UPDATE Usu_Ad SET Vendedor = 0 WHERE ID_Usuario = %1").arg(kSupervisor));
    sql(QStringLiteral("INSERT INTO Cond_Pgto (ID_CondPgto, Descricao, Status) VALUES (9861, '30 dias pacote', 0)"
                       " ON CONFLICT DO NOTHING"));
    RespostaLogin paulo{QStringLiteral("paulo81"), QStringLiteral("P4uloPrd")};
    auto frm = fIniciaPrograma(paulo);
    dm.CdsEmpConn->SetTag(1);
    // The package must exist before the desk is opened, since the quote finds it through the
    // product search by this name.
    pacoteAdmissional(*frm, QStringLiteral("Pacote Admissional Vendido"));

    {
        ModalScope modal([&](QDialog* d) -> int {
            auto* mesa = dynamic_cast<TFrmModComercial*>(d);
            if (!mesa)
                return int(mrCancel);
            cabeNaTela(mesa);
            // Typed in lower case on purpose of the match: the client is stored as "Austral", so
            // the search has to ignore case.
            digita(mesa->EdTextoPesquisa, QStringLiteral("austral"));
            mesa->BtnPesquisa->click();
            mesa->DBGridPesquisaDblClick();
            EXPECT_EQ(mesa->EdNome_Cliente->text(), QStringLiteral("Austral Pacotes Ltda"));
            {
                // The third handler in depth: the desk, the quote opened by it and the product
                // search opened by the quote. Each lives only in the block that triggers its
                // dialog.
                ModalScope orcamento([&](QDialog* o) -> int {
                    auto* f = dynamic_cast<TFrmPedidos*>(o);
                    if (!f)
                        return int(mrCancel);
                    cabeNaTela(f);
                    {
                        ModalScope busca([](QDialog* p) {
                            return fEscolhePesquisa(p, QStringLiteral("Pacote Admissional Vendido"));
                        });
                        log.answer(mbYes); // save the new quote before its items
                        f->BtnIncluir->click();
                    }
                    EXPECT_GT(f->IdPedido(), 0) << log.texts().join(u'|').toStdString();
                    // The quote holds the package at 120 and its components at 50, 40 and 30. The
                    // total stays at 120 and not 240, because the components only detail the
                    // package and are not charged again.
                    EXPECT_EQ(f->LbVlr_Total->text(), QStringLiteral("R$ 120,00")) << log.texts().join(u'|').toStdString();
                    captura(f, kPastaProdutos, "08-orcamento-pacote");
                    aprovaOrcamento(*f, QStringLiteral("30 dias pacote"), log);
                    return f->result();
                });
                Guard([&] { mesa->BtnIncluirOrcClick(true); });
            }
            // Quotes and orders are both rows of Pedidos. Approval moves the row from one list of
            // the desk to the other, so the first must be empty and the second must hold one.
            EXPECT_EQ(mesa->CdsOrcamentos->RecordCount(), 0) << "the quote became an order";
            mesa->PgcComercial->setCurrentWidget(mesa->TbsPedidos);
            EXPECT_EQ(mesa->CdsPedidos->RecordCount(), 1);
            captura(mesa, kPastaProdutos, "09-mesa-pedido-pacote");
            mesa->reject();
            return int(mrCancel);
        });
        fEscolheEntrada(*frm, frm->LvComercia, QStringLiteral("Planejamento de Vendas"));
    }
    // Status 1 is the approved order, 120.00 its calculated total and 9861 the payment condition
    // inserted above and chosen at approval.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || '/' || Vlr_TotalCalc || '/' || ID_CondPgto FROM Pedidos"
                                      " WHERE ID_Cliente = %1")
                           .arg(kCliente))
                  .toString(),
              QStringLiteral("1/120.00/9861"));
    // Tipo_Item in descending order puts the package, type 2, ahead of its components, and
    // ID_Produto orders these. Without the ORDER BY inside string_agg the sequence of the text
    // would not be fixed.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(CASE WHEN I.Tipo_Item = 2 THEN 'pacote' ELSE I.ID_Produto::text"
                                      " END || ':' || I.Vlr_SubTotal, ',' ORDER BY I.Tipo_Item DESC, I.ID_Produto)"
                                      " FROM Ped_Itens I JOIN Pedidos P ON P.ID_Empresa = I.ID_Empresa"
                                      " AND P.ID_Pedido = I.ID_Pedido WHERE P.ID_Cliente = %1")
                           .arg(kCliente))
                  .toString(),
              QStringLiteral("pacote:120.00,9971:50.00,9972:40.00,9973:30.00"));
}

} // namespace
