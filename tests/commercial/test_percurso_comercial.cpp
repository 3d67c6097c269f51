// The commercial side from the main window as a user goes: the supervisor
// includes a price table, reopens it, adds every exam with "Todos »" and
// prices two of them; then on "Planejamento de Vendas" finds a client, quotes
// the two exams on that table, one 10 % below list (drawn red), approves the
// quote with site, payment condition and approval date and finds the order
// under "Pedidos". With VEMO_CAPTURAS the windows are saved as pictures.

#include "ComercialTestSupport.h"
#include "PercursoComercialSupport.h"

#include "commercial/UModComercial.h"
#include "commercial/UTab_Precos.h"
#include "config/PercursoTestSupport.h"
#include "core/MainWindowState.h"
#include "commercial/UPed_Itens.h"
#include "commercial/UPedidos.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/TagHint.h"

#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// The same number is the user who logs in and the vendor expected on the quote. Here and in the
// statements below it must stay equal to the rows SetUp stores.
constexpr int kVendedor = 960830;
const char* const kPasta = "80";

// Adds to the commercial fixture a vendor, a client without a price table and a payment condition,
// so that the price table made during the test is the one that reaches the quote.
// percursoOrcamento is a member because it needs the fixture's message log, and it runs while the
// desk is still open.
class PercursoComercial : public ComercialServidor {
protected:
    // The base SetUp comes first, as the statements below rely on what it prepares. The client is
    // stored without ID_TabPreco: the test fills it in once the new table has its ID.
    void SetUp() override
    {
        ComercialServidor::SetUp();
        fCriaSupervisor(kVendedor, QStringLiteral("Rita Comercial"), QStringLiteral("rita80"), QStringLiteral("R1taCml"));
        // The phone is stored as bare digits; the desk is later expected to show it as
        // (11)4004-1234.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Fone1, Cliente, Status) VALUES"
                           " (960831, 'Boreal Transportes Ltda', 1, '12345678000195', '1140041234', 1, 0)"));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Qtde_Func) VALUES (960831, 120)"));
        // Rita sells, with a discount limit of 15 %; prices change within the
        // limits.
        sql(QStringLiteral("UPDATE Usu_Ad SET Vendedor = 0, Pct_MaxDesconto = 15 WHERE ID_Usuario = %1").arg(kVendedor));
        // Read before the UPDATE below overwrites it. With the two lines swapped, TearDown would
        // put back 1 instead of the earlier setting.
        m_altera = valorSql(QStringLiteral("SELECT Cml_AltVlrUnitario FROM Vemo_Cfg WHERE ID_Empresa = 1"));
        sql(QStringLiteral("UPDATE Vemo_Cfg SET Cml_AltVlrUnitario = 1 WHERE ID_Empresa = 1"));
        // This row is not deleted in TearDown, so a later run may find it in place; ON CONFLICT
        // lets the insert pass. ID 9832 comes back at the end of the test as the order's payment
        // condition.
        sql(QStringLiteral("INSERT INTO Cond_Pgto (ID_CondPgto, Descricao, Status) VALUES (9832, '30 dias percurso', 0)"
                           " ON CONFLICT DO NOTHING"));
    }

    // Puts the changed setting back before the base TearDown runs. An earlier value of NULL has to
    // be written as the word NULL, since a null QVariant turns into empty text and would leave the
    // assignment without a value.
    void TearDown() override
    {
        sql(QStringLiteral("UPDATE Vemo_Cfg SET Cml_AltVlrUnitario = %1 WHERE ID_Empresa = 1")
                .arg(m_altera.isNull() ? QStringLiteral("NULL") : m_altera.toString()));
        ComercialServidor::TearDown();
    }

    // The setting Cml_AltVlrUnitario as SetUp found it, null included, kept for TearDown.
    QVariant m_altera;

    void percursoOrcamento(TFrmModComercial* mesa, int tabela);
};

// On the desk with its party current: a new quote of two exams of the party's
// table, one 10 % below its list price, approved into an order.
void PercursoComercial::percursoOrcamento(TFrmModComercial* mesa, int tabela)
{
    // The handler is in place before BtnIncluirOrcClick opens the order window and plays the user
    // inside it; what it returns is the dialog's result. A dialog of another type is answered with
    // mrCancel and none of the checks run on it.
    ModalScope modal([&](QDialog* d) -> int {
        auto* f = dynamic_cast<TFrmPedidos*>(d);
        if (!f)
            return int(mrCancel);
        fNaTela(f);
        EXPECT_EQ(f->EdNome_Cliente->text(), QStringLiteral("Boreal Transportes Ltda"));
        EXPECT_EQ(f->CmbTab_Preco->currentText(), QStringLiteral("Convênio Indústrias 2026"));
        // The name in the combo box could match while the record holds another table, so the
        // stored ID is checked as well.
        EXPECT_EQ(fInteiroCampo(f->Pedido(), "ID_TabPreco"), tabela);
        EXPECT_EQ(f->CmbVendedor->currentText(), QStringLiteral("Rita Comercial"));
        captura(f, kPasta, "08-orcamento-novo");
        // Two exams, one search each; the first asks to save the new quote.
        for (const char* exame : {"Acuidade", "Glicemia"}) {
            // Nested in the order window's own scope and renewed on each turn, so that the search
            // opened by this click gets the text of this exam.
            ModalScope busca([&](QDialog* p) { return fEscolhePesquisa(p, QString::fromLatin1(exame)); });
            // The answer is queued before the click that raises the question. It is given on the
            // first turn only: the quote is stored by then, and the second exam is expected to ask
            // nothing.
            if (QString::fromLatin1(exame) == u"Acuidade")
                log.answer(mbYes);
            f->BtnIncluir->click();
        }
        EXPECT_GT(f->IdPedido(), 0) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f->CdsPed_Itens->RecordCount(), 2);
        // The two list prices set earlier in the new table: 49,90 + 18,00 = 67,90.
        EXPECT_EQ(f->LbVlr_Total->text(), QStringLiteral("R$ 67,90"));
        // The first exam 10 % below its list price of 49,90.
        EXPECT_TRUE(f->CdsPed_Itens->Locate(QStringLiteral("ID_Produto"), 9901));
        {
            // Kept in its own block so that this handler is gone as soon as the item window has
            // closed.
            ModalScope item([&](QDialog* p) -> int {
                auto* i = dynamic_cast<TFrmPed_Itens*>(p);
                if (!i)
                    return int(mrCancel);
                EXPECT_EQ(i->EdDscProduto->text(), QStringLiteral("Acuidade visual comercial"));
                // Typing alone is not enough here: editingFinished is emitted by hand before the
                // discount is read. 49,90 - 44,91 = 4,99, which is 10 % of 49,90 and within the
                // vendor's limit of 15 %.
                i->DBEdVlr_Unitario->setFocus();
                digita(i->DBEdVlr_Unitario, QStringLiteral("44,91"));
                Q_EMIT i->DBEdVlr_Unitario->editingFinished();
                EXPECT_EQ(i->EdDesconto->text(), QStringLiteral("10,00%"));
                captura(i, kPasta, "09-item-desconto");
                i->Painel.BtnOk->click();
                // A refused item would leave the window open, and the texts in the log then tell
                // why.
                EXPECT_FALSE(i->isVisible()) << log.texts().join(u'|').toStdString();
                return i->result();
            });
            f->BtnEditar->click();
        }
        // Only the first item changed: 44,91 + 18,00 = 62,91.
        EXPECT_EQ(f->LbVlr_Total->text(), QStringLiteral("R$ 62,91"));
        // Located again after the edit, so that RecNo surely belongs to the discounted item. RecNo
        // counts from 1 and the grid model's rows from 0, hence the - 1: record 1 is row 0.
        EXPECT_TRUE(f->CdsPed_Itens->Locate(QStringLiteral("ID_Produto"), 9901));
        const int linha = f->CdsPed_Itens->RecNo() - 1;
        // The colour is read from the model's foreground role, so the check does not depend on
        // what is painted on the screen.
        EXPECT_EQ(f->DBGridItens->model()->data(f->DBGridItens->model()->index(linha, 0), Qt::ForegroundRole).value<QColor>(),
                  QColor(Qt::red));
        captura(f, kPasta, "10-orcamento-itens");
        // Site (the client itself), payment condition and approval date.
        EXPECT_EQ(f->CmbLocal->currentText(), QStringLiteral("Boreal Transportes Ltda"));
        aprovaOrcamento(*f, QStringLiteral("30 dias percurso"), log, kPasta, "11-orcamento-aprovacao");
        return f->result();
    });
    // Returns only after the order window has closed, so the desk's list of quotes can be checked
    // right after it.
    Guard([&] { mesa->BtnIncluirOrcClick(true); });
    EXPECT_EQ(mesa->CdsOrcamentos->RecordCount(), 0) << "the quote became an order";
    captura(mesa, kPasta, "12-mesa-orcamentos");
}

// The steps build on each other: the table's ID found in the first part selects the rows checked
// in the second and is given to the client before the desk opens. One log collects the questions
// of the whole walk and is compared once at the end.
TEST_F(PercursoComercial, PriceTableWithAllExamsAndAClientOnTheDesk)
{
    RespostaLogin rita{QStringLiteral("rita80"), QStringLiteral("R1taCml")};
    auto frm = fIniciaPrograma(rita);
    // An ASSERT, since the vendor name and discount limit used later belong to this user.
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kVendedor);

    // --- A new price table ---
    fEscolheEntrada(*frm, frm->LvComercia, QStringLiteral("Tabelas de Preços"));
    ASSERT_EQ(mainWindowState().CpgModulos.Tag, 42);
    {
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmTab_Precos*>(d);
            if (!f)
                return int(mrCancel);
            EXPECT_FALSE(f->Listas[0].LbAdicionarTodos->isEnabled()) << "products come once the table is stored";
            digita(f->DBEdDescricao, QStringLiteral("Convênio Indústrias 2026"));
            Q_EMIT f->DBEdDescricao->editingFinished();
            captura(f, kPasta, "01-tabela-nova");
            f->BtnOk->click();
            EXPECT_FALSE(f->isVisible()) << log.texts().join(u'|').toStdString();
            return f->result();
        });
        // The button passed as sender tells the shared handler what to do: BtnIncluir opens an
        // empty table here, and BtnEditar opens the listed one further down.
        Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    }
    // The window does not hand back the new ID, so it is looked up by description. If nothing was
    // stored, toInt gives 0 and the next ASSERT stops the test.
    const int tabela = valorSql(QStringLiteral("SELECT ID_TabPreco FROM Tab_Precos WHERE Descricao = 'Convênio Indústrias 2026'"))
                           .toInt();
    ASSERT_GT(tabela, 3) << "2 and 3 are never given";

    // --- Reopened from the list: every exam, two of them priced ---
    frm->EdTextoPesquisa->setText(QStringLiteral("Convênio"));
    Guard([&] { frm->BtnPesquisaClick(); });
    // Exactly one row must be listed, because the edit below opens the current one.
    ASSERT_EQ(dm.CdsTab_Precos->RecordCount(), 1);
    captura(frm.get(), kPasta, "02-lista-tabelas");
    // Counted in the database rather than fixed, so the expectation follows the exams present. The
    // same number is then expected in the window's list and, after OK, in Tab_PrecosProd.
    const int exames = linhas(QStringLiteral("Produtos"), QStringLiteral("Tipo_Produto = 0 AND Status = 0 AND ID_Produto > 1"));
    {
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmTab_Precos*>(d);
            if (!f)
                return int(mrCancel);
            fNaTela(f);
            confereCabeNaTela(f, f->PgcPrecos);
            // Queued before the click, which asks whether all exams should really be added.
            log.answer(mbYes);
            Guard([&] { f->LbAdicionarTodosClick(0); });
            ClientDataSet* lista = f->Listas[0].Cds;
            EXPECT_EQ(lista->RecordCount(), exames);
            EXPECT_TRUE(f->Listas[0].LbRemover->isEnabled());
            // The exam priced in table 1 came with its price.
            EXPECT_TRUE(lista->Locate(QStringLiteral("ID_Produto"), 9901));
            EXPECT_EQ(lista->FieldByName(QStringLiteral("Vlr_Venda"))->AsFloat(), 55.0);
            const std::pair<int, double> precos[] = {{9901, 49.90}, {9905, 18.00}};
            // Edit works on the current record, so each exam is located first, and Post completes
            // it before the next Locate moves away. This replaces the 55.0 just checked for exam
            // 9901 with 49.90.
            for (const auto& [produto, valor] : precos) {
                EXPECT_TRUE(lista->Locate(QStringLiteral("ID_Produto"), produto));
                f->Listas[0].Grid->setFocus();
                lista->Edit();
                lista->FieldByName(QStringLiteral("Vlr_Venda"))->SetAsFloat(valor);
                lista->FieldByName(QStringLiteral("Pct_Comissao"))->SetAsFloat(5);
                lista->Post();
            }
            captura(f, kPasta, "03-tabela-exames");
            f->PgcPrecos->setCurrentIndex(2);
            captura(f, kPasta, "04-tabela-vacinas");
            f->BtnOk->click();
            EXPECT_FALSE(f->isVisible()) << log.texts().join(u'|').toStdString();
            return f->result();
        });
        Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    }
    // All exams must be stored, not only the two that were priced by hand.
    EXPECT_EQ(linhas(QStringLiteral("Tab_PrecosProd"), QStringLiteral("ID_TabPreco = %1").arg(tabela)), exames);
    // string_agg folds both rows into one text, so a missing row, a wrong price and a wrong
    // commission all show in a single comparison. ORDER BY fixes the sequence, 9901 before 9905.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Produto || '=' || Vlr_Venda || '/' || Pct_Comissao, ','"
                                      " ORDER BY ID_Produto) FROM Tab_PrecosProd WHERE ID_TabPreco = %1"
                                      " AND ID_Produto IN (9901, 9905)")
                  .arg(tabela))
                  .toString(),
              QStringLiteral("9901=49.90/5,9905=18.00/5"));

    // The client buys on the new table.
    sql(QStringLiteral("UPDATE Cli_AD SET ID_TabPreco = %1 WHERE ID_Cliente = 960831").arg(tabela));

    // --- The desk: a client found and made current ---
    {
        // The whole visit to the desk happens inside this handler, which fEscolheEntrada sets off
        // at the end of the block. The order window and its own dialogs open on top of it.
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmModComercial*>(d);
            if (!f)
                return int(mrCancel);
            fNaTela(f);
            confereCabeNaTela(f, f->PgcComercial);
            digita(f->EdTextoPesquisa, QStringLiteral("boreal"));
            f->BtnPesquisa->click();
            EXPECT_EQ(f->LbQtdeRegistros->text(), QStringLiteral("1 Registro(s)"));
            // The search only lists the client; the double click makes it the current one, which
            // the fields checked next depend on.
            f->DBGridPesquisaDblClick();
            EXPECT_EQ(f->EdNome_Cliente->text(), QStringLiteral("Boreal Transportes Ltda"));
            EXPECT_EQ(f->EdFone_Cliente->EditText(), QStringLiteral("(11)4004-1234"));
            EXPECT_EQ(f->EdQtde_Func->text(), QStringLiteral("120"));
            EXPECT_EQ(Tag(f->LbTab_Preco), tabela);
            EXPECT_TRUE(f->BtnIncluirOrc->isEnabled());
            captura(f, kPasta, "05-mesa-cliente");
            f->PgcComercial->setCurrentWidget(f->TbsFollowUp);
            captura(f, kPasta, "06-mesa-follow-up");
            // The client's quotes (none yet).
            f->PgcComercial->setCurrentWidget(f->TbsOrcamentos);
            EXPECT_TRUE(f->CdsOrcamentos->Active());
            EXPECT_EQ(f->CdsOrcamentos->RecordCount(), 0);
            EXPECT_FALSE(f->BtnEditarOrc->isEnabled());
            captura(f, kPasta, "07-mesa-orcamentos");
            // Leaves the list of quotes empty, with the approved record now among the orders
            // checked next.
            percursoOrcamento(f, tabela);
            f->PgcComercial->setCurrentWidget(f->TbsPedidos);
            EXPECT_EQ(f->CdsPedidos->RecordCount(), 1);
            EXPECT_EQ(f->CdsPedidos->FieldByName(QStringLiteral("Vlr_TotalCalc"))->AsFloat(), 62.91);
            captura(f, kPasta, "13-mesa-pedidos");
            f->reject();
            return int(mrCancel);
        });
        fEscolheEntrada(*frm, frm->LvComercia, QStringLiteral("Planejamento de Vendas"));
    }
    // The list is compared as a whole, so a missing question, an extra message or another order of
    // them fails the test.
    EXPECT_EQ(log.texts(), (QStringList{QStringLiteral("Deseja realmente adicionar todos?"),
                                        QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"),
                                        QStringLiteral("Deseja realmente aprovar este orçamento?")}));
    // Reads the order back from the database: status 1 after approval, the discounted total of
    // 62.91 and payment condition 9832 from SetUp.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || '/' || Vlr_TotalCalc || '/' || ID_CondPgto FROM Pedidos"
                                      " WHERE ID_Cliente = 960831"))
                  .toString(),
              QStringLiteral("1/62.91/9832"));
}

} // namespace
