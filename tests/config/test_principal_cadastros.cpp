// The catalogues as a user reaches them from the main window: the entry binds
// the grid and searches, Include and Edit open the record form through the
// dispatcher, Delete is refused; the generic catalogues that no list shows
// are searched and kept through the search dialog.

#include "CadastrosTestSupport.h"

#include "config/UCadEquipamentos.h"
#include "config/UCadMed_Controle.h"
#include "config/UCadPadraoBasico.h"
#include "core/MainWindowState.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPesquisa.h"
#include "core/UPrincipal.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/TagHint.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

// Both helpers set the widget state first and then call the form's own handler, so a test follows
// the same path as a click on the list or on the search button.
class PrincipalCadastros : public CadastrosServidor {
protected:
    // Chooses the entry of a list by its caption.
    void escolhe(TFrmPrincipal& frm, QListWidget* lista, const QString& legenda)
    {
        const auto itens = lista->findItems(legenda, Qt::MatchExactly);
        // A fatal failure here leaves only this helper, not the test that called it. It keeps
        // itens[0] from being read on an empty result; callers still have to check that the module
        // they wanted is in use.
        ASSERT_EQ(itens.size(), 1) << legenda.toStdString();
        // LvClick receives only the list, so the entry has to be the current one before the call.
        lista->setCurrentItem(itens[0]);
        Guard([&] { frm.LvClick(lista); });
    }
    void pesquisa(TFrmPrincipal& frm, const QString& texto)
    {
        frm.EdTextoPesquisa->setText(texto);
        Guard([&] { frm.BtnPesquisaClick(); });
    }
};

TEST_F(PrincipalCadastros, CostCentresOpenSearchIncludeEditAndRefuseDelete)
{
    // The later total of 3 is these two rows plus the one included through the form, so the table
    // must start out empty.
    sql(QStringLiteral("INSERT INTO Cto_Custos (ID_CtoCusto, Descricao, Status) VALUES"
                       " (301, 'Administração', 0), (302, 'Produção', 1)"));
    TFrmPrincipal frm;
    escolhe(frm, frm.LvCadastro, QStringLiteral("Centros de Custo"));
    ASSERT_EQ(mainWindowState().CpgModulos.Tag, 22);
    EXPECT_EQ(frm.CmbDisplayLabel->currentText(), QStringLiteral("Descrição"));
    // Upper case without accents has to match 'Administração' and nothing else, so one hit shows
    // that the search ignores both case and accents.
    pesquisa(frm, QStringLiteral("ADMINISTRACAO"));
    EXPECT_EQ(frm.LbQtdeRegistros->text(), QStringLiteral("1 Registro(s)"));

    // Include: the generic form with the module in LbID.
    int lbID = 0;
    // One handler serves both the Include and the Edit below, because the scope stays alive until
    // the end of the test. It tells the two apart by Gravado().
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadPadraoBasico*>(d);
        // Another kind of form is cancelled before lbID is written, so lbID stays 0 and the check
        // against 22 fails.
        if (!f)
            return int(mrCancel);
        lbID = Tag(f->LbID);
        if (!f->Gravado()) // the include; the edit confirms unchanged
            f->Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Manutenção"));
        f->BtnOk->click();
        return f->result();
    });
    Guard([&] { frm.BtnIncluirClick(frm.BtnIncluir); });
    EXPECT_EQ(lbID, 22);
    EXPECT_EQ(linhas(QStringLiteral("Cto_Custos"), QStringLiteral("Descricao = 'Manutenção'")), 1);

    // Edit opens on the grid's row; Delete is refused.
    pesquisa(frm, QStringLiteral("produ"));
    // Reset so that the check after Edit cannot pass on the 22 left by Include.
    lbID = 0;
    Guard([&] { frm.BtnIncluirClick(frm.BtnEditar); });
    EXPECT_EQ(lbID, 22);
    // The answer is set before the click because the question is asked while the click is being
    // handled.
    log.answer(mbYes);
    Guard([&] { frm.BtnIncluirClick(frm.BtnExcluir); });
    // The whole log is compared, so this also shows that the Include and the Edit above raised no
    // message. The question comes first and the refusal only after the Yes.
    EXPECT_EQ(log.texts(), (QStringList{QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?"),
                                        fMsgOperacaoNaoPermitida()}));
    EXPECT_EQ(linhas(QStringLiteral("Cto_Custos")), 3);
}

TEST_F(PrincipalCadastros, EquipmentIsSearchedByDescriptionAndIncludedWithItsHistory)
{
    TFrmPrincipal frm;
    escolhe(frm, frm.LvCadastro, QStringLiteral("Equipamentos"));
    ASSERT_EQ(mainWindowState().CpgModulos.Tag, 11);
    EXPECT_EQ(frm.CmbDisplayLabel->currentText(), QStringLiteral("Descrição"));
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadEquipamentos*>(d);
        if (!f)
            return int(mrCancel);
        f->Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Audiômetro Clínico"));
        // This is the form's own Include, which starts a row in the history dataset; the date
        // below goes into that row. The single OK must then store the equipment and its history
        // together.
        f->BtnIncluir->click();
        f->CdsEquip_Afericoes->FieldByName(QStringLiteral("Dta_Afericao"))->SetValue(QDate(2026, 2, 1));
        f->BtnOk->click();
        return f->result();
    });
    Guard([&] { frm.BtnIncluirClick(frm.BtnIncluir); });
    // The search also places CdsEquipamentos on the new equipment. With exactly one hit, the
    // ID_Equipamento read below is the new key, and the history row must carry it.
    pesquisa(frm, QStringLiteral("audiometro clin"));
    EXPECT_EQ(frm.LbQtdeRegistros->text(), QStringLiteral("1 Registro(s)"));
    EXPECT_EQ(linhas(QStringLiteral("Equip_Afericoes"),
                     QStringLiteral("ID_Equipamento = %1").arg(dm.CdsEquipamentos->FieldByName(QStringLiteral("ID_Equipamento"))->AsInteger())),
              1);
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
}

TEST_F(PrincipalCadastros, EachMeasureListShowsAndIncludesItsOwnKind)
{
    // Both descriptions contain "pausa" and differ in Tipo_Medida, so a search that ignored the
    // kind would count two rows instead of one.
    sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao, Tipo_Medida) VALUES"
                       " (851, 'Pausa programada', 0), (852, 'Pausa ativa', 1)"));
    // The order adds to the test: when the second case searches, the first has already included
    // another "Pausa" of kind 0. Three rows then match the text, and still only 'Pausa ativa' may
    // be shown.
    const struct {
        const char* lista;
        qint16 modulo;
        const char* existente;
        const char* nova;
        int tipo;
    } casos[] = {
        {"Ações Preventivas e Corretivas", 12, "Pausa programada", "Pausa para hidratação", 0},
        {"Medidas de Controle Propostas", 13, "Pausa ativa", "Pausa com alongamento", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modulo);
        TFrmPrincipal frm;
        escolhe(frm, frm.LvCadastro, QString::fromUtf8(c.lista));
        ASSERT_EQ(mainWindowState().CpgModulos.Tag, c.modulo);
        EXPECT_EQ(dm.CdsMed_Controle->Tag(), c.modulo) << "the dataset answers to the module in use";
        EXPECT_EQ(frm.CmbDisplayLabel->currentText(), QStringLiteral("Descrição"));
        // The search has to run before the Include, since the new description also contains
        // "pausa" and would raise the count to 2.
        pesquisa(frm, QStringLiteral("pausa"));
        EXPECT_EQ(frm.LbQtdeRegistros->text(), QStringLiteral("1 Registro(s)")) << "only the list's own kind";
        EXPECT_EQ(dm.CdsMed_Controle->FieldByName(QStringLiteral("Descricao"))->AsString(),
                  QString::fromUtf8(c.existente));

        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmCadMed_Controle*>(d);
            if (!f)
                return int(mrCancel);
            f->Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QString::fromUtf8(c.nova));
            f->BtnOk->click();
            return f->result();
        });
        Guard([&] { frm.BtnIncluirClick(frm.BtnIncluir); });
        // The handler fills in only the description. The stored kind, 0 from module 12 and 1 from
        // module 13, has to come from the list in use.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Tipo_Medida FROM Med_Controle WHERE Descricao = '%1'")
                               .arg(QString::fromUtf8(c.nova)))
                      .toInt(),
                  c.tipo);
    }
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    dm.CdsMed_Controle->Close();
}

// The people lists show each row's document with the mask of its kind and
// each phone with the mask its own digits call for, whole in the grid's font.
TEST_F(PrincipalCadastros, PeopleListsShowDocumentsAndPhonesWholeAndMasked)
{
    // The rows use fixed keys, so any left from an earlier run are removed before the insert.
    sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa BETWEEN 962201 AND 962204"));
    // Length alone cannot choose a mask. Kinds 1 and 2 both have 14 digits but become
    // 40.712.345/0001-66 and 407.123.456/789-12, and the 11-digit phones become (14)99876-5432 or,
    // when they start with 0800, 0800 777 1234. Contato and Cliente decide which of the two lists
    // shows the row.
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, NroDocto_Obrig, Fone1, Contato,"
                       " Cliente, Status) VALUES"
                       " (962201, 'Grade Contato Fixo', 0, '39053344705', 0, '1432340000', 1, 0, 0),"
                       " (962202, 'Grade Contato Celular', 0, '52998224725', 0, '14998765432', 1, 0, 0),"
                       " (962203, 'Grade Cliente Empresa', 1, '40712345000166', 0, '08007771234', 0, 1, 0),"
                       " (962204, 'Grade Cliente Rural', 2, '40712345678912', 0, '1132345678', 0, 1, 0)"));
    const struct {
        const char* lista;
        const char* nome;
        const char* documento;
        const char* fone;
    } casos[] = {
        {"Contatos (Pessoas em Geral)", "Grade Contato Fixo", "390.533.447-05", "(14)3234-0000"},
        {"Contatos (Pessoas em Geral)", "Grade Contato Celular", "529.982.247-25", "(14)99876-5432"},
        {"Clientes - Empresas", "Grade Cliente Empresa", "40.712.345/0001-66", "0800 777 1234"},
        {"Clientes - Empresas", "Grade Cliente Rural", "407.123.456/789-12", "(11)3234-5678"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TFrmPrincipal frm;
        escolhe(frm, frm.LvCadastro, QString::fromUtf8(c.lista));
        // The form gets a fixed size and is shown before the search, so the column widths are
        // measured on a laid-out grid.
        frm.resize(1366, 768);
        frm.show();
        pesquisa(frm, QString::fromUtf8(c.nome));
        ASSERT_EQ(frm.LbQtdeRegistros->text(), QStringLiteral("1 Registro(s)"));
        DBGrid* grid = frm.DBGridPrincipal;
        // Room that the cell keeps around its text: the style's margin plus one pixel on each
        // side, and one pixel more. A style margin of 2 gives 2 * (2 + 1) + 1 = 7.
        const int margem = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
        for (const auto& [campo, texto] : {std::pair{"Nro_Docto", c.documento}, std::pair{"Fone1", c.fone}}) {
            const int coluna = grid->ColumnOf(QString::fromLatin1(campo));
            ASSERT_GE(coluna, 0) << campo;
            // Row 0 is the wanted person because the count was just asserted to be 1. data()
            // without a role returns the display text, so the mask is included.
            const QString mostrado = grid->model()->index(0, coluna).data().toString();
            EXPECT_EQ(mostrado, QString::fromUtf8(texto));
            EXPECT_GE(grid->columnWidth(coluna) - margem, grid->fontMetrics().horizontalAdvance(mostrado)) << campo;
        }
    }
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    dm.CdsContatos->Close();
    dm.CdsClientes->Close();
}

TEST_F(PrincipalCadastros, GenericCatalogueIsKeptFromTheSearchDialog)
{
    // Possible health damages (113) are reached through the search dialog of
    // the forms that use them.
    bool incluido = false;
    // The handler is entered again while it is still running: clicking Include in the search
    // dialog opens the record form, which arrives here as a second dialog and takes the lower
    // branch.
    ModalScope modal([&](QDialog* d) {
        if (auto* p = dynamic_cast<TFrmPesquisa*>(d)) {
            p->BtnIncluir->click();
            // The record form has closed by now, so this search has to find the row it has just
            // saved.
            p->EdTextoPesquisa->setText(QStringLiteral("dermatose"));
            p->BtnPesquisa->click();
            // Only a single hit confirms the dialog; none or several cancel it, and the check on r
            // fails.
            return p->DsPesquisa->DataSet()->RecordCount() == 1 ? int(mrOk) : int(mrCancel);
        }
        auto* f = dynamic_cast<TFrmCadastro*>(d);
        f->Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Dermatose ocupacional"));
        f->BtnOk->click();
        incluido = f->result() == mrOk;
        return f->result();
    });
    // The dialog works on the caller's dataset and leaves it open on the chosen row. That is why
    // the description can be read from it afterwards and why the test closes it.
    const int r = fPesquisar(113, dm.CdsPos_DanSaude, {}, QStringLiteral("Descrição"),
                             QStringLiteral("Possíveis Danos à Saúde"), 1, 1, 1);
    EXPECT_TRUE(incluido);
    EXPECT_EQ(r, mrOk);
    EXPECT_EQ(dm.CdsPos_DanSaude->FieldByName(QStringLiteral("Descricao"))->AsString(), QStringLiteral("Dermatose ocupacional"));
    dm.CdsPos_DanSaude->Close();
}

} // namespace
