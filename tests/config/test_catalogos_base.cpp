// The official catalogues as the main window lists them: every shipped row,
// searched without regard to case and accents; the CID-10 refuses every
// change before any form opens.

#include "CadastrosTestSupport.h"

#include "core/MainWindowState.h"
#include "core/UDM1.h"
#include "core/UPrincipal.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/EventGuard.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace vemo;
using namespace vemo::test;

namespace {

// Chooses a catalogue, a field and a text in the main window by setting its widgets and running
// its handlers directly, then compares what the window shows with what SQL counts in the same
// table. The choice of the entry has to come first, because it sets the module and the field
// offered for the search. Searches leave their rows in the datasets of the data module, where the
// tests read single fields. Messages end up in a shared log, so an empty log at the end means that
// no step complained.
class CatalogosBase : public CadastrosServidor {
protected:
    void escolhe(TFrmPrincipal& frm, const QString& legenda)
    {
        // The legend must match one entry only. A failed ASSERT leaves just this helper, so
        // callers check the module or the record count themselves before going on.
        const auto itens = frm.LvCadastro->findItems(legenda, Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1) << legenda.toStdString();
        frm.LvCadastro->setCurrentItem(itens[0]);
        Guard([&] { frm.LvClick(frm.LvCadastro); });
    }
    // Searches a field by its label, anywhere in the text.
    void pesquisa(TFrmPrincipal& frm, const QString& campo, const QString& texto)
    {
        frm.CmbTipoPesquisa->setCurrentIndex(1);
        // An unknown label gives -1 from findText, which leaves the combo without a selection; the
        // check below turns that into a failure naming the field.
        frm.CmbDisplayLabel->setCurrentIndex(frm.CmbDisplayLabel->findText(campo));
        ASSERT_GE(frm.CmbDisplayLabel->currentIndex(), 0) << campo.toStdString();
        // Run by hand because Qt sends no change signal when the wanted field was already the
        // current one.
        Guard([&] { frm.CmbDisplayLabelChange(); });
        frm.EdTextoPesquisa->setText(texto);
        Guard([&] { frm.BtnPesquisaClick(); });
    }
    // The number goes in without a thousands separator: 1234 gives "1234 Registro(s)".
    static QString registros(int n) { return QStringLiteral("%1 Registro(s)").arg(n); }
};

TEST_F(CatalogosBase, TheMainWindowSearchesEachCatalogueWithoutCaseOrAccents)
{
    struct Caso {
        const char* entrada;
        int modulo;
        const char* campoPadrao;
        const char* campo;
        const char* texto;
        const char* tabela;
        const char* condicao;
    };
    // The conditions are written in lower case without accents, since they are compared with a
    // column already folded that way: "construcao de EDIFICIOS" must count the same rows as
    // '%construcao de edificios%', "Construção de edifícios" among them.
    const Caso casos[] = {
        {"CID-10", 2, "Código", "Descrição", "PNEUMOCONIOSE", "CID10",
         "vemo_unaccent(lower(DESCR)) LIKE '%pneumoconiose%'"},
        {"CBO", 3, "CBO", "Descrição", "soldador", "CBO_Ocupacoes",
         "vemo_unaccent(lower(Nom_Ocup)) LIKE '%soldador%'"},
        {"CNAE", 1, "Código", "Descrição", "construcao de EDIFICIOS", "CNAE",
         "vemo_unaccent(lower(Descricao)) LIKE '%construcao de edificios%'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        // A new window for each case, so no field or text is carried over from the catalogue
        // before.
        TFrmPrincipal frm;
        escolhe(frm, QString::fromUtf8(c.entrada));
        ASSERT_EQ(mainWindowState().CpgModulos.Tag, c.modulo);
        EXPECT_EQ(frm.CmbDisplayLabel->currentText(), QString::fromUtf8(c.campoPadrao));
        const int esperado = linhas(QString::fromLatin1(c.tabela), QString::fromUtf8(c.condicao));
        // Without this, a condition matching nothing would agree with a search that finds nothing.
        ASSERT_GT(esperado, 0);
        pesquisa(frm, QString::fromUtf8(c.campo), QString::fromUtf8(c.texto));
        EXPECT_EQ(frm.LbQtdeRegistros->text(), registros(esperado));
    }
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
}

TEST_F(CatalogosBase, CidRowsShowTheirSexRestrictionAndTheCboItsVersionOnlyWhenKnown)
{
    TFrmPrincipal frm;
    escolhe(frm, QStringLiteral("CID-10"));
    pesquisa(frm, QStringLiteral("Código"), QStringLiteral("N40"));
    // The pointer stays good for both searches: each one refills this same dataset.
    ClientDataSet* cid = dm.CdsCID10;
    ASSERT_EQ(cid->RecordCount(), 1);
    EXPECT_EQ(cid->FieldByName(QStringLiteral("DscSexo"))->AsString(), QStringLiteral("Homens"));
    pesquisa(frm, QStringLiteral("Código"), QStringLiteral("J628"));
    ASSERT_EQ(cid->RecordCount(), 1);
    EXPECT_EQ(cid->FieldByName(QStringLiteral("DscSexo"))->AsString(), QStringLiteral("Ambos"));

    sql(QStringLiteral("UPDATE CBO_Ocupacoes SET Versao = 2 WHERE Cod_CBO = '724315'"));
    escolhe(frm, QStringLiteral("CBO"));
    pesquisa(frm, QStringLiteral("CBO"), QStringLiteral("72431"));
    ClientDataSet* cbo = dm.CdsCBO_Ocupacoes;
    // The prefix must bring 724315 and at least one neighbour, so that the loop meets a row with a
    // version and one without.
    ASSERT_GE(cbo->RecordCount(), 2);
    for (cbo->First(); !cbo->Eof(); cbo->Next()) {
        const bool versionado = cbo->FieldByName(QStringLiteral("Cod_CBO"))->AsString() == QStringLiteral("724315");
        // A row without a version shows empty text, not a zero.
        EXPECT_EQ(cbo->FieldByName(QStringLiteral("VersaoCalc"))->AsString(),
                  versionado ? QStringLiteral("2") : QString());
    }
}

// A CID-10 code is typed as it is printed ("M54.5"); the catalogue keeps it
// without the point. The text typed stays when another field is chosen.
TEST_F(CatalogosBase, ACidCodeIsFoundAsPrintedAndTheTypedTextOutlivesAChangeOfField)
{
    TFrmPrincipal frm;
    escolhe(frm, QStringLiteral("CID-10"));
    // Starts on the description so that going to the code below is a real change of field.
    frm.CmbDisplayLabel->setCurrentIndex(frm.CmbDisplayLabel->findText(QStringLiteral("Descrição")));
    Guard([&] { frm.CmbDisplayLabelChange(); });
    frm.EdTextoPesquisa->setText(QStringLiteral("M54.5"));
    frm.CmbDisplayLabel->setCurrentIndex(frm.CmbDisplayLabel->findText(QStringLiteral("Código")));
    Guard([&] { frm.CmbDisplayLabelChange(); });
    EXPECT_EQ(frm.EdTextoPesquisa->text(), QStringLiteral("M54.5"));
    // Pairs what is typed with the condition it must amount to: "m54." as initials becomes 'M54%',
    // raised to upper case and without its point, and "54.5" anywhere becomes '%545%'.
    const struct {
        int tipo; // 0 initials, 1 anywhere, 2 exact
        const char* texto;
        const char* condicao;
    } casos[] = {
        {2, "M54.5", "Cod_CID10 = 'M545'"},
        {0, "m54.", "Cod_CID10 LIKE 'M54%'"},
        {1, "54.5", "Cod_CID10 LIKE '%545%'"},
        {2, "M545", "Cod_CID10 = 'M545'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const int esperado = linhas(QStringLiteral("CID10"), QString::fromLatin1(c.condicao));
        ASSERT_GT(esperado, 0);
        frm.CmbTipoPesquisa->setCurrentIndex(c.tipo);
        frm.EdTextoPesquisa->setText(QString::fromLatin1(c.texto));
        Guard([&] { frm.BtnPesquisaClick(); });
        EXPECT_EQ(frm.LbQtdeRegistros->text(), registros(esperado));
    }
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
}

TEST_F(CatalogosBase, CidRefusesIncludeEditAndDeleteWithTheBaseCatalogueMessage)
{
    TFrmPrincipal frm;
    escolhe(frm, QStringLiteral("CID-10"));
    pesquisa(frm, QStringLiteral("Código"), QStringLiteral("J628"));
    ASSERT_EQ(dm.CdsCID10->RecordCount(), 1);
    int formularios = 0;
    // Counts the dialogs and cancels them. Messages go to the log instead and are not counted
    // here.
    ModalScope modal([&](QDialog*) {
        ++formularios;
        return int(mrCancel);
    });
    // One handler serves the three buttons and tells them apart by its argument.
    for (QPushButton* botao : {frm.BtnIncluir, frm.BtnEditar, frm.BtnExcluir}) {
        SCOPED_TRACE(botao->objectName().toStdString());
        log.clear();
        QStringList esperado{fMsgCadastroBase()};
        // Deleting asks first, so the refusal is expected second, even after a Yes.
        if (botao == frm.BtnExcluir) {
            log.answer(mbYes);
            esperado.prepend(QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?"));
        }
        Guard([&] { frm.BtnIncluirClick(botao); });
        EXPECT_EQ(log.texts(), esperado);
    }
    EXPECT_EQ(formularios, 0);
    // The dataset refuses a change made on it directly, too.
    log.clear();
    Guard([&] { dm.CdsCID10->Edit(); });
    EXPECT_EQ(log.texts(), QStringList{fMsgCadastroBase()});
    // The whole catalogue is counted, so a row lost or added by the attempts above would show.
    EXPECT_EQ(linhas(QStringLiteral("CID10")), 12451);
}

} // namespace
