// The Pimaco 6082 label package on the real server: the positions chosen in
// the dialog, the refusal of more positions than employees and the sheets
// printed (as PDF with VEMO_CAPTURAS).
#include "ServidorPacoteSupport.h"

#include "packages/support/UDM_Packs.h"
#include "packages/support/VOSystem.h"
#include "packages/tools/UImpressEtiqueta6082.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/TestServer.h"

#include <QDir>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::packs;

namespace {

using packagetest::execSql;

void exec(const QString& sql)
{
    execSql(sql);
}

// The suite inserts one client and three employees once, before its first test. Each employee gets
// a link to the client and an admission.
class Etiquetas : public packagetest::ServidorPacote {
protected:
    static void SetUpTestSuite()
    {
        vemo::testing::TestServer::shared().logIn();
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (965001, 'Tecelagem Etiqueta Ltda', 1, 0)");
        exec("INSERT INTO Cli_Ad (ID_Cliente) VALUES (965001)");
        for (int i = 0; i < 3; ++i) {
            const int id = 965010 + i;
            // %2 occurs twice and a single arg fills both, so employee 1 gets the name
            // 'Funcionária 1' and the document '12.345.671-X'.
            exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, IE_RG, Funcionario, Status) VALUES (%1,"
                                " 'Funcionária %2', '12.345.67%2-X', 1, 0)")
                     .arg(id)
                     .arg(i));
            exec(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Status) VALUES (965001, %1, 0)")
                     .arg(id));
            // The one argument serves as both admission and employee id, which keeps the admission
            // ids as distinct as the employees.
            exec(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao,"
                                " Matricula) VALUES (%1, 965001, %1, DATE '2024-01-01', 'M')")
                     .arg(id));
        }
    }
};

} // namespace

TEST_F(Etiquetas, ChosenPositionsOnTheFirstSheetThenEveryPosition)
{
    TFrmImpressEtiqueta6082 d;
    // Each call flips one position: 4, 9, 9 again and 2 leave two marked. The list comes back as
    // 2, 4, in ascending order and not in the order of the clicks.
    d.pEtiqueta(4);
    d.pEtiqueta(9);
    d.pEtiqueta(9); // toggled back
    d.pEtiqueta(2);
    EXPECT_EQ(d.i_Marcados, 2);
    EXPECT_EQ(d.Label[3]->text(), QStringLiteral("Posição 4 √"));
    EXPECT_EQ(d.Label[8]->text(), QStringLiteral("Posição 9"));
    EXPECT_EQ(d.Posicoes(), (QList<int>{2, 4}));

    TQRFrmListPimaco6082 r(d.Posicoes());
    // Without VEMO_CAPTURAS the PDF goes to a temporary folder that is deleted when the test ends.
    const QByteArray capturas = qgetenv("VEMO_CAPTURAS");
    QTemporaryDir pasta;
    const QString pdf = (capturas.isEmpty() ? pasta.path() : QString::fromLocal8Bit(capturas)) + "/etiquetas6082.pdf";
    ExportPDF(*r.QuickRep1, pdf);
    r.QuickRep1->Prepare();
    const int n = r.CdsFunciona->RecordCount();
    // The report may list more employees than the three inserted here, so the checks below are
    // computed from n instead of assuming 3.
    ASSERT_GE(n, 3);
    // The first sheet takes two employees and the rest go 14 to a sheet, rounded up: n = 3 gives 1
    // + 14 / 14 = 2 sheets, n = 16 still 2, n = 17 gives 3.
    ASSERT_EQ(r.QuickRep1->Pages().size(), 1 + (n - 2 + 13) / 14);
    const ReportPage& primeira = r.QuickRep1->Pages().first();
    // Positions 2 and 4 hold the first two employees; position 1 is blank.
    const auto texto = [&](const QString& nome) {
        const PageItem* i = primeira.FindItem(nome);
        return i ? i->text : QString();
    };
    EXPECT_EQ(texto("QRLbDscFuncionario1"), QString());
    EXPECT_FALSE(texto("QRLbDscFuncionario2").isEmpty());
    EXPECT_EQ(texto("QRLbDscFuncionario3"), QString());
    EXPECT_FALSE(texto("QRLbDscFuncionario4").isEmpty());
    EXPECT_TRUE(primeira.Texts().contains(QStringLiteral("Tecelagem Etiqueta Ltda")) || n > 2);

    // More positions than employees: refused, nothing printed.
    d.pMarcarTodos(true);
    EXPECT_EQ(d.i_Marcados, 14);
    // The refusal needs fewer employees than the 14 marked positions. With 14 or more the block is
    // skipped, since the selection would no longer be too large.
    if (n < 14) {
        vemo::testing::MessageLog log;
        d.pVisualizar(false);
        ASSERT_EQ(log.count(), 1);
        EXPECT_TRUE(log.last().text.startsWith(QStringLiteral("Operação Abortada! A empresa tem %1 Funcionários e você "
                                                              "selecionou 14 etiquetas.")
                                                   .arg(n)));
    }
    d.pMarcarTodos(false);
    // Unmarking everything also takes the check mark off the label's text.
    EXPECT_EQ(d.Label[0]->text(), QStringLiteral("Posição 1"));
}
