// The risk picker against a real server, opened as its openers open it: the
// LTCAT's selection offers only groups with an active LTCAT agent and only
// such agents; any other selection starts on the group 1 with its active
// agents; the group changes only from the list dropped down; the search and
// "Todos »"; the links; "&Confirmar" refused without a selection; a picture
// of the dialog with a selection (VEMO_CAPTURAS).

#include "../config/PercursoTestSupport.h"

#include "riskmaps/UCadIncluirRiscos.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/TagHint.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <functional>

using namespace vemo;
using namespace vemo::test;

namespace {

const QString kAlvo = QStringLiteral("( Produção » Operador de Forno )");

class IncluirRiscos : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        // The test's agents of the LTCAT (or that would be, were they
        // active), and two that are not.
        sql(QStringLiteral(
            "INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, codFatRis, ID_UniMedida, Limite_Tolerancia, LTCAT, Status)"
            " VALUES (9701, 2, 'Benzeno (teste LTCAT)', '0101999', NULL, NULL, 0, 0),"
            " (9702, 2, 'Ácido sulfúrico (teste LTCAT)', '0101998', NULL, 2.5, 0, 0),"
            " (9703, 2, 'Tolueno (teste, fora do LTCAT)', '0101997', NULL, NULL, 1, 0),"
            " (9704, 3, 'Bactérias (teste LTCAT, desativado)', '0301999', NULL, NULL, 0, 1),"
            " (9705, 1, 'Frio (teste, desativado)', '0201999', NULL, NULL, 1, 1)"
            " ON CONFLICT DO NOTHING"));
    }

    // Opens the picker as an opener does (Tag, the target in LbRiscos'
    // hint, ShowModal); fn works on it while it is shown and closes it.
    int abre(int iTag, const std::function<void(TFrmCadIncluirRiscos&)>& fn, TFrmCadIncluirRiscos& frm)
    {
        SetTag(&frm, iTag);
        SetHint(frm.LbRiscos, kAlvo);
        ModalScope modal([&](QDialog*) {
            fn(frm);
            if (frm.isVisible())
                frm.findChild<QPushButton*>(QStringLiteral("BtnCancelar"))->click();
            return frm.result();
        });
        return ShowModal(&frm);
    }

    static QStringList coluna(ClientDataSet* ds, const char* campo)
    {
        QStringList r;
        for (int i = 0; i < ds->RecordCount(); ++i)
            r << ds->valueAt(i, ds->FieldByName(QString::fromLatin1(campo))->Index()).toString();
        return r;
    }

    static QStringList itens(const QComboBox* cmb)
    {
        QStringList r;
        for (int i = 0; i < cmb->count(); ++i)
            r << cmb->itemText(i);
        return r;
    }

    static void clica(TFrmCadIncluirRiscos& frm, const char* link)
    {
        QLabel* l = frm.findChild<QLabel*>(QString::fromLatin1(link));
        ASSERT_TRUE(l) << link;
        ASSERT_TRUE(l->isEnabled()) << link;
        Q_EMIT l->linkActivated(QStringLiteral("#"));
    }

    static bool habilitado(TFrmCadIncluirRiscos& frm, const char* link)
    {
        return frm.findChild<QLabel*>(QString::fromLatin1(link))->isEnabled();
    }

    // The user drops the group list down and chooses the group by its text.
    static void escolheGrupo(DBLookupComboBox* cmb, const QString& grupo)
    {
        const int i = cmb->findText(grupo);
        ASSERT_GE(i, 0) << grupo.toStdString();
        cmb->showPopup();
        cmb->setCurrentIndex(i);
        Q_EMIT cmb->activated(i);
        cmb->hidePopup();
    }

    static int ativos(int grupo)
    {
        return valorSql(QStringLiteral("SELECT count(*) FROM Agentes WHERE ID_Risco = %1 AND Status = 0").arg(grupo)).toInt();
    }
};

TEST_F(IncluirRiscos, LtcatSelectionOffersOnlyGroupsAndAgentsOfTheLtcat)
{
    // The shipped agents of Tabela 24 are the LTCAT's: every group of the
    // table is offered.
    {
        TFrmCadIncluirRiscos tabela;
        abre(2, [&](TFrmCadIncluirRiscos& f) {
            EXPECT_EQ(itens(f.findChild<DBLookupComboBox*>(QStringLiteral("DBLkpCmbRiscos"))),
                      (QStringList{QStringLiteral("Biológico"), QStringLiteral("Físico"), QStringLiteral("Outros"),
                                   QStringLiteral("Químico")}));
        }, tabela);
    }
    // Without them, only what the test's agents make of the LTCAT.
    sql(QStringLiteral("UPDATE Agentes SET LTCAT = 1 WHERE tabeSocial = 0 AND LTCAT = 0 AND ID_Usu_Cad IS NULL"
                       " AND ID_Agente NOT BETWEEN 9701 AND 9705"));
    const auto devolve = qScopeGuard([] {
        sql(QStringLiteral("UPDATE Agentes A SET LTCAT = 0 FROM Agentes_Nocivos N WHERE A.tabeSocial = 0"
                           " AND A.codFatRis = N.codFatRis AND A.ID_Usu_Cad IS NULL"));
    });
    TFrmCadIncluirRiscos frm;
    QStringList agentes;
    const int r = abre(2, [&](TFrmCadIncluirRiscos& f) {
        auto* cmb = f.findChild<DBLookupComboBox*>(QStringLiteral("DBLkpCmbRiscos"));
        // Biológico has an LTCAT agent, but not an active one.
        EXPECT_EQ(itens(cmb), QStringList{QStringLiteral("Químico")});
        EXPECT_EQ(cmb->currentText(), QStringLiteral("Químico"));
        EXPECT_EQ(f.findChild<QGroupBox*>(QStringLiteral("GbxAgentes"))->title(), QStringLiteral("Agentes - Químico"));
        agentes = coluna(f.CdsAgentes, "Descricao");
        clica(f, "LbSel_Todos");
        f.findChild<QPushButton*>(QStringLiteral("BtnConfirmar"))->click();
    }, frm);
    EXPECT_EQ(r, mrOk);
    QStringList esperados = {QStringLiteral("Ácido sulfúrico (teste LTCAT)"), QStringLiteral("Benzeno (teste LTCAT)")};
    agentes.sort();
    esperados.sort();
    EXPECT_EQ(agentes, esperados);
    // The opener walks the selection from its first row.
    QStringList lidos;
    for (frm.CdsRis_Selecionados->First(); !frm.CdsRis_Selecionados->Eof(); frm.CdsRis_Selecionados->Next()) {
        lidos << frm.CdsRis_Selecionados->FieldByName(QStringLiteral("Dsc_Agente"))->AsString();
        EXPECT_EQ(frm.CdsRis_Selecionados->FieldByName(QStringLiteral("ID_Risco"))->AsInteger(), 2);
        EXPECT_EQ(frm.CdsRis_Selecionados->FieldByName(QStringLiteral("CorRisco"))->AsString(), QStringLiteral("clRed"));
        EXPECT_EQ(frm.CdsRis_Selecionados->FieldByName(QStringLiteral("LTCAT"))->AsInteger(), 0);
        EXPECT_TRUE(frm.CdsRis_Selecionados->FieldByName(QStringLiteral("ID_UniMedida"))->IsNull());
    }
    EXPECT_EQ(lidos, esperados) << "each agent once, by its description";
    EXPECT_FALSE(frm.CdsAgentes->Active()) << "closing closes the lists";
    EXPECT_FALSE(frm.CdsRiscos->Active());
}

TEST_F(IncluirRiscos, OtherSelectionStartsOnGroupOneAndChangesGroupOnlyFromTheList)
{
    TFrmCadIncluirRiscos frm;
    abre(0, [&](TFrmCadIncluirRiscos& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Incluir Riscos ") + kAlvo);
        auto* cmb = f.findChild<DBLookupComboBox*>(QStringLiteral("DBLkpCmbRiscos"));
        auto* caixa = f.findChild<QGroupBox*>(QStringLiteral("GbxAgentes"));
        auto* cor = f.findChild<QFrame*>(QStringLiteral("ShpCorRisco"));
        EXPECT_EQ(cmb->count(), linhas(QStringLiteral("Riscos"), QStringLiteral("Status = 0")));
        EXPECT_EQ(cmb->currentText(), QStringLiteral("Físico"));
        EXPECT_EQ(caixa->title(), QStringLiteral("Agentes - Físico"));
        EXPECT_EQ(cor->palette().color(QPalette::Window), QColor(0, 128, 0)) << "clGreen";
        EXPECT_EQ(f.CdsAgentes->RecordCount(), ativos(1));
        EXPECT_FALSE(coluna(f.CdsAgentes, "Descricao").contains(QStringLiteral("Frio (teste, desativado)")));
        EXPECT_TRUE(habilitado(f, "LbSel_Registro"));
        EXPECT_TRUE(habilitado(f, "LbSel_Todos"));
        EXPECT_FALSE(habilitado(f, "LbRem_Registro"));
        EXPECT_FALSE(habilitado(f, "LbRem_Todos"));

        // Keys and the wheel on the closed list leave the group as it is.
        for (const Qt::Key k : {Qt::Key_Down, Qt::Key_End, Qt::Key_Q})
            QTest::keyClick(cmb, k);
        EXPECT_EQ(cmb->currentText(), QStringLiteral("Físico"));
        EXPECT_EQ(caixa->title(), QStringLiteral("Agentes - Físico"));

        // The search orders the agents by description and goes to the nearest.
        auto* busca = f.findChild<QLineEdit*>(QStringLiteral("EdTextoPesquisa"));
        QFocusEvent entra(QEvent::FocusIn);
        QCoreApplication::sendEvent(busca, &entra);
        EXPECT_EQ(f.CdsAgentes->IndexName(), QStringLiteral("IX_Descricao"));
        busca->setText(QStringLiteral("ruí"));
        EXPECT_TRUE(f.CdsAgentes->FieldByName(QStringLiteral("Descricao"))->AsString().startsWith(QStringLiteral("Ruído")))
            << f.CdsAgentes->FieldByName(QStringLiteral("Descricao"))->AsString().toStdString();
        clica(f, "LbSel_Registro");
        EXPECT_TRUE(habilitado(f, "LbRem_Registro"));
        EXPECT_TRUE(habilitado(f, "LbRem_Todos"));
        // "Todos »" after the search: the whole group, the one chosen once.
        clica(f, "LbSel_Todos");
        EXPECT_EQ(f.CdsRis_Selecionados->RecordCount(), ativos(1));

        // Another group from the list: its agents, its colour, no search index.
        escolheGrupo(cmb, QStringLiteral("Ergonômico/Psicossocial"));
        EXPECT_EQ(caixa->title(), QStringLiteral("Agentes - Ergonômico/Psicossocial"));
        EXPECT_EQ(cor->palette().color(QPalette::Window), QColor(255, 255, 0)) << "clYellow";
        EXPECT_TRUE(f.CdsAgentes->IndexName().isEmpty());
        EXPECT_EQ(f.CdsAgentes->RecordCount(), ativos(4));

        // Removing: one row by a double click, then all.
        auto* selecao = f.findChild<DBGrid*>(QStringLiteral("DBGridRis_Selecionados"));
        f.CdsRis_Selecionados->First();
        Q_EMIT selecao->doubleClicked(selecao->model()->index(0, 0));
        EXPECT_EQ(f.CdsRis_Selecionados->RecordCount(), ativos(1) - 1);
        clica(f, "LbRem_Todos");
        EXPECT_TRUE(f.CdsRis_Selecionados->IsEmpty());
        EXPECT_FALSE(habilitado(f, "LbRem_Registro"));
        EXPECT_FALSE(habilitado(f, "LbRem_Todos"));
    }, frm);
}

TEST_F(IncluirRiscos, ConfirmWithoutSelectionIsRefusedAndTheDialogStays)
{
    TFrmCadIncluirRiscos frm;
    const int r = abre(0, [&](TFrmCadIncluirRiscos& f) {
        auto* confirma = f.findChild<QPushButton*>(QStringLiteral("BtnConfirmar"));
        EXPECT_EQ(confirma->text(), QStringLiteral("&Confirmar"));
        EXPECT_EQ(f.findChild<QPushButton*>(QStringLiteral("BtnCancelar"))->text(), QStringLiteral("C&ancelar"));
        log.clear();
        confirma->click();
        EXPECT_EQ(log.texts(),
                  QStringList{QStringLiteral("Você deve selecionar o(s) risco(s) que deseja incluir ") + kAlvo});
        EXPECT_TRUE(f.isVisible());

        // A double click on an agent selects it; then the dialog confirms.
        auto* agentes = f.findChild<DBGrid*>(QStringLiteral("DBGridAgentes"));
        f.CdsAgentes->First();
        Q_EMIT agentes->doubleClicked(agentes->model()->index(0, 0));
        ASSERT_EQ(f.CdsRis_Selecionados->RecordCount(), 1);

        auto* janela = static_cast<QWidget*>(&f);
        EXPECT_LE(janela->width(), 1366);
        EXPECT_LE(janela->height(), kAlturaSobBarra);
        captura(janela, "incluir-riscos", "01-selecao");
        log.clear();
        confirma->click();
        EXPECT_TRUE(log.texts().isEmpty());
    }, frm);
    EXPECT_EQ(r, mrOk);
}

} // namespace
