// The company search of each tool package, launched from the Packages folder
// as the main program launches it, against the suite's server: the search
// reaches the clients' data module and the chosen company fills the form.

#include "PacoteFormSupport.h"

#include "core/MainWindowState.h"
#include "core/UPacotes.h"
#include "packages/support/UDM_Packs.h"
#include "packages/support/UPesquisa_Packs.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace vemo;
using namespace packagetest;

namespace {

constexpr int kEmpresa = 8851;

class PesquisasFerramentas : public PacoteServidor {
protected:
    static void SetUpTestSuite() { vemo::testing::TestServer::shared().logIn(); }

    void SetUp() override
    {
        m_hint = mainWindowState().FrmPrincipal.Hint;
        // The program's folder, whose Packages folder holds the built packages.
        mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);
        // A row left under this ID by an interrupted run doesn't make the insert fail: the
        // conflict clause updates its Nome, Cliente and Nro_Docto and leaves the other columns as
        // they were.
        vemo::testing::TestServer::shared().exec(
            QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Tipo_Pessoa, Nro_Docto, NroDocto_Obrig, Status)"
                           " VALUES (%1, 'Fundição Pesquisada Ltda', 1, 1, '11222333000181', 1, 0) ON CONFLICT (ID_Pessoa)"
                           " DO UPDATE SET Nome = EXCLUDED.Nome, Cliente = 1, Nro_Docto = EXCLUDED.Nro_Docto")
                .arg(kEmpresa));
    }
    void TearDown() override
    {
        mainWindowState().FrmPrincipal.Hint = m_hint;
        vemo::testing::TestServer::shared().exec(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kEmpresa));
    }

private:
    QString m_hint; // the main window's hint, put back after the test
};

TEST_F(PesquisasFerramentas, EachToolsCompanySearchFindsAndFillsTheCompany)
{
    const struct {
        const char* pacote;
        const char* classe;
        const char* parametros;
        const char* link;
        const char* nome; // the box the chosen company's name goes to
    } casos[] = {
        {"tool_upload.bpl", "TFrmPrinc_Upload", "1;1;", "LbPesquisaEmpresa", "EdNome_Empresa"},
        {"rpt_annual_report.bpl", "TFrmPrinc_RelAnual", "1;0;", "LbPesquisa", "EdNome_Cliente"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pacote);
        messages.clear();
        QStringList mostradas;
        QStringList achadas;
        QString nome = QStringLiteral("<não pesquisado>");
        // Called twice per case, the second time from within the first: the tool's window comes
        // first, and its link opens TFrmPesquisa while the emit below is still running. The cast
        // tells the two apart, and mostradas keeps their order.
        const ModalResponder anterior = SetModalResponder([&](QDialog* d) -> int {
            mostradas << QString::fromLatin1(d->metaObject()->className());
            if (auto* p = qobject_cast<packs::TFrmPesquisa*>(d)) {
                p->CmbTipoPesquisa->setCurrentIndex(packs::tpQualquerParte);
                // The kind set in the box has to reach the search before the button is clicked.
                // The text typed is the company's name in lower case and without its "Ltda".
                p->pSetPesquisaFrm();
                p->EdTextoPesquisa->setText(QStringLiteral("fundição pesquisada"));
                p->BtnPesquisa->click();
                ClientDataSet* cds = packs::DM1->CdsClientes;
                for (cds->First(); !cds->Eof(); cds->Next())
                    achadas << cds->FieldByName(QStringLiteral("Nome"))->AsString();
                // The loop above leaves the dataset past its last row, so the company has to be
                // located before OK, which confirms the current row.
                if (!cds->Locate(QStringLiteral("ID_Pessoa"), kEmpresa))
                    return mrCancel;
                p->BtnOk->click();
                return p->result();
            }
            // The tool's own window: its search link, as the user clicks it.
            d->show();
            auto* link = d->findChild<QLabel*>(QString::fromLatin1(c.link));
            auto* caixa = d->findChild<QLineEdit*>(QString::fromLatin1(c.nome));
            // Returning here leaves nome at its starting text and mostradas with one entry, so the
            // ASSERT_EQ on its size ends the test.
            if (!link || !caixa)
                return mrCancel;
            // The emit comes back only after the nested search window has closed, so the next line
            // reads the box as the search left it.
            Q_EMIT link->linkActivated(QStringLiteral("#"));
            nome = caixa->text();
            return mrCancel;
        });
        // The responder captures this pass's locals by reference. The guard is declared after them
        // and so runs before they are destroyed, also when the ASSERT_EQ below leaves the test
        // early.
        const auto volta = qScopeGuard([&] { SetModalResponder(anterior); });
        pExecutaPacote(QString::fromLatin1(c.pacote), QString::fromLatin1(c.classe), QString(),
                       QString::fromLatin1(c.parametros), mpPreview, 0);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
        // An assert rather than an expect, because the next line reads the second entry.
        ASSERT_EQ(mostradas.size(), 2) << mostradas.join(u',').toStdString();
        // className() includes the namespace, hence the comparison by ending.
        EXPECT_TRUE(mostradas[1].endsWith(QStringLiteral("TFrmPesquisa"))) << mostradas[1].toStdString();
        EXPECT_EQ(achadas, QStringList{QStringLiteral("Fundição Pesquisada Ltda")});
        EXPECT_EQ(nome, QStringLiteral("Fundição Pesquisada Ltda"));
    }
}

} // namespace
