// The commercial side from the main window as a user goes: the supervisor
// includes a price table, reopens it, adds every exam with "Todos »" and
// prices two of them; then on "Planejamento de Vendas" finds a client and
// makes it the desk's party. With VEMO_CAPTURAS the windows are saved as
// pictures.

#include "ComercialTestSupport.h"

#include "commercial/UModComercial.h"
#include "commercial/UTab_Precos.h"
#include "config/PercursoTestSupport.h"
#include "core/MainWindowState.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/TagHint.h"

#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kVendedor = 960830;
const char* const kPasta = "80";

// A window maximized on a 1366x768 screen (the test's screen is larger).
void naTela(QWidget* janela)
{
    janela->setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    janela->resize(1366, 738);
    QCoreApplication::processEvents();
}

class PercursoComercial : public ComercialServidor {
protected:
    void SetUp() override
    {
        ComercialServidor::SetUp();
        fCriaSupervisor(kVendedor, QStringLiteral("Rita Comercial"), QStringLiteral("rita80"), QStringLiteral("R1taCml"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Fone1, Cliente, Status) VALUES"
                           " (960831, 'Boreal Transportes Ltda', 1, '12345678000195', '1140041234', 1, 0)"));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Qtde_Func) VALUES (960831, 120)"));
    }
};

TEST_F(PercursoComercial, PriceTableWithAllExamsAndAClientOnTheDesk)
{
    RespostaLogin rita{QStringLiteral("rita80"), QStringLiteral("R1taCml")};
    auto frm = fIniciaPrograma(rita);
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
        Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    }
    const int tabela = valorSql(QStringLiteral("SELECT ID_TabPreco FROM Tab_Precos WHERE Descricao = 'Convênio Indústrias 2026'"))
                           .toInt();
    ASSERT_GT(tabela, 3) << "2 and 3 are never given";

    // --- Reopened from the list: every exam, two of them priced ---
    frm->EdTextoPesquisa->setText(QStringLiteral("Convênio"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsTab_Precos->RecordCount(), 1);
    captura(frm.get(), kPasta, "02-lista-tabelas");
    const int exames = linhas(QStringLiteral("Produtos"), QStringLiteral("Tipo_Produto = 0 AND Status = 0 AND ID_Produto > 1"));
    {
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmTab_Precos*>(d);
            if (!f)
                return int(mrCancel);
            naTela(f);
            confereCabeNaTela(f, f->PgcPrecos);
            log.answer(mbYes);
            Guard([&] { f->LbAdicionarTodosClick(0); });
            ClientDataSet* lista = f->Listas[0].Cds;
            EXPECT_EQ(lista->RecordCount(), exames);
            EXPECT_TRUE(f->Listas[0].LbRemover->isEnabled());
            // The exam priced in table 1 came with its price.
            EXPECT_TRUE(lista->Locate(QStringLiteral("ID_Produto"), 9901));
            EXPECT_EQ(lista->FieldByName(QStringLiteral("Vlr_Venda"))->AsFloat(), 55.0);
            const std::pair<int, double> precos[] = {{9901, 49.90}, {9905, 18.00}};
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
    EXPECT_EQ(linhas(QStringLiteral("Tab_PrecosProd"), QStringLiteral("ID_TabPreco = %1").arg(tabela)), exames);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Produto || '=' || Vlr_Venda || '/' || Pct_Comissao, ','"
                                      " ORDER BY ID_Produto) FROM Tab_PrecosProd WHERE ID_TabPreco = %1"
                                      " AND ID_Produto IN (9901, 9905)")
                  .arg(tabela))
                  .toString(),
              QStringLiteral("9901=49.90/5,9905=18.00/5"));

    // --- The desk: a client found and made current ---
    {
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmModComercial*>(d);
            if (!f)
                return int(mrCancel);
            naTela(f);
            confereCabeNaTela(f, f->PgcComercial);
            digita(f->EdTextoPesquisa, QStringLiteral("boreal"));
            f->BtnPesquisa->click();
            EXPECT_EQ(f->LbQtdeRegistros->text(), QStringLiteral("1 Registro(s)"));
            f->DBGridPesquisaDblClick();
            EXPECT_EQ(f->EdNome_Cliente->text(), QStringLiteral("Boreal Transportes Ltda"));
            EXPECT_EQ(f->EdFone_Cliente->EditText(), QStringLiteral("(11)4004-1234"));
            EXPECT_EQ(f->EdQtde_Func->text(), QStringLiteral("120"));
            EXPECT_EQ(Tag(f->LbTab_Preco), 1) << "no table of its own: the base table";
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
            f->reject();
            return int(mrCancel);
        });
        fEscolheEntrada(*frm, frm->LvComercia, QStringLiteral("Planejamento de Vendas"));
    }
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente adicionar todos?")});
}

} // namespace
