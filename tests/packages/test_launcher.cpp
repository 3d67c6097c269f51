// The package launcher with the package the suite builds: every mode, the
// "QRC" rule, the page count in the report's Tag, tool forms, a missing or
// broken file, forms that fail, and the form freed and the package unloaded
// in every case.

#include "PackageTestSupport.h"

#include "core/UFuncoes.h"
#include "core/UPacotes.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/packages/Package.h"
#include "platform/packages/PackageForm.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vemo;
using namespace packagetest;

namespace {

// The tests launch forms through pExecutaPacote and pExecutaPacoteBoleto and judge each launch by
// the traces it leaves: the package log, the dialogs caught by ModalLog, the messages shown and
// the pages of a PDF. The Launcher fixture points the main window's Hint at the program folder
// before each test, and afterwards checks that the package is unloaded and its class unregistered.
// The log accumulates across launches, so tests that repeat a launch clear it where they need a
// fresh record. The bank slip tests register a form class of their own and record its calls
// through a shared pointer.
int pdfPages(const QString& path)
{
    QFile file(path);
    // A missing file gives -1, which cannot be mistaken for a PDF with no pages.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps every byte to one character, so the binary parts of the PDF cannot upset the
    // search.
    const QString text = QString::fromLatin1(file.readAll());
    // The lookahead leaves out the "/Type /Pages" nodes of the page tree, so only single pages are
    // counted.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    int count = 0;
    for (auto it = page.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The Hint is global state; it is kept here so that TearDown can put it back, even after a
        // test that points it elsewhere.
        m_savedFolder = mainWindowState().FrmPrincipal.Hint;
        mainWindowState().FrmPrincipal.Hint = programDir();
        clearPackageLog();
        pdf = dir.filePath("saida.pdf");
    }
    void TearDown() override
    {
        mainWindowState().FrmPrincipal.Hint = m_savedFolder;
        // Checked after every test of the fixture, so a launch that throws must unload the package
        // too.
        EXPECT_FALSE(PackageLoaded(testPackagePath())) << "a package stays loaded after the launch";
        EXPECT_FALSE(ClassRegistered("TQRFrm_Teste"));
    }

    // "rows;pdf;"
    QString params(int rows) const { return QStringLiteral("%1;%2;").arg(rows).arg(pdf); }

    // Each test gets a new folder, removed with its contents when the fixture is destroyed.
    QTemporaryDir dir;
    QString pdf;

private:
    QString m_savedFolder;
};

// The texts of the first page of every preview shown.
struct PreviewLog {
    QList<int> pageCounts;
    QList<QStringList> firstPages;
    // The callback holds this object's address, so a PreviewLog must not be copied or moved. The
    // lists it fills are declared before it and so already exist when it runs.
    ModalLog modal{[this](QDialog* d) {
        if (auto* p = qobject_cast<ReportPreview*>(d)) {
            pageCounts << int(p->Pages().size());
            // An empty entry is added for a preview without pages, which keeps both lists at the
            // same index.
            firstPages << (p->Pages().isEmpty() ? QStringList() : p->Pages().first().Texts());
        }
        return mrOk;
    }};
};

} // namespace

TEST_F(Launcher, MissingFileAbortsWithThePath)
{
    vemo::testing::MessageLog messages;
    ModalLog modal;
    EXPECT_THROW(pExecutaPacote("nao_existe.bpl", "TQRFrm_Teste", "QuickRep1", params(3), mpPreview, 0),
                 AbortException);
    // The ".bpl" name given by the caller is looked up as ".so" in the Packages folder, and the
    // message shows that path.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Pacote não encontrado: ") + programDir()
                                            + QStringLiteral("Packages/nao_existe.so")});
    EXPECT_TRUE(packageLog().isEmpty());
    EXPECT_TRUE(modal.shown().isEmpty());
}

TEST_F(Launcher, NameReachingOutOfThePackagesFolderLoadsNothing)
{
    // "../Packages/test_package.bpl" names a file that exists: only the rule keeps it from loading.
    for (const QString& nome : {QStringLiteral("../Packages/test_package.bpl"), QStringLiteral("..\\test_package.bpl"),
                                QStringLiteral("sub/test_package.bpl")}) {
        // The three names cover a parent folder, a backslash and a plain subfolder, so a check for
        // ".." alone would not be enough.
        SCOPED_TRACE(nome.toStdString());
        vemo::testing::MessageLog messages;
        ModalLog modal;
        clearPackageLog();
        EXPECT_THROW(pExecutaPacote(nome, "TQRFrm_Teste", "QuickRep1", params(3), mpPreview, 0), AbortException);
        // Stops here if no message came, since first() on an empty list is invalid.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("Pacote não encontrado: ") + programDir()));
        EXPECT_TRUE(packageLog().isEmpty()) << "no form was created";
        EXPECT_FALSE(PackageLoaded(testPackagePath()));
        EXPECT_TRUE(modal.shown().isEmpty());
    }
    EXPECT_TRUE(fNomePacoteValido("rpt_medical_record.bpl"));
    // There is no slash in this name; the drive prefix alone must make it invalid.
    EXPECT_FALSE(fNomePacoteValido("C:rpt.bpl"));
}

TEST_F(Launcher, PackageThatCannotLoadRaisesTheLoadError)
{
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkdir("Packages"));
    QFile broken(program.filePath("Packages/quebrado.so"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The literal is split because E is a hex digit: written as one string, the escape would read
    // on past 7f.
    broken.write("\x7f" "ELF but not really");
    // Closing writes the buffered bytes to disk before the launcher tries to load the file.
    broken.close();
    // The folder is put directly in front of "Packages/", so it needs the closing slash that
    // path() does not give.
    mainWindowState().FrmPrincipal.Hint = program.path() + "/";
    // The file exists, so the error is the loader's PackageError and not the AbortException of a
    // missing file.
    EXPECT_THROW(pExecutaPacote("quebrado.bpl", "TQRFrm_Teste", "QuickRep1", "", mpPreview, 0), PackageError);
}

TEST_F(Launcher, ClassThePackageDoesNotRegisterDoesNothing)
{
    vemo::testing::MessageLog messages;
    ModalLog modal;
    // This mode would normally prepare and preview, so the empty log and the absence of dialogs
    // show that the launch ended before any form was created.
    pExecutaPacote("test_package.bpl", "TQRFrm_Desconhecido", "QuickRep1", params(3), mpPreparaPreview, 0);
    EXPECT_TRUE(packageLog().isEmpty());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(modal.shown().isEmpty());
}

TEST_F(Launcher, EmptyComponentShowsTheToolFormModallyInAnyMode)
{
    // With an empty component name the mode makes no difference: even mpNenhum, which does nothing
    // with a report, shows the form.
    for (qint16 mode : {qint16(mpPreview), qint16(mpFormShow), qint16(mpNenhum)}) {
        SCOPED_TRACE(mode);
        clearPackageLog();
        QString shownParams;
        int shownTag = -1;
        ModalLog modal([&](QDialog* d) {
            // ModalLog's callback answers in place of the modal loop, so the form has to be shown
            // here before its label is read.
            d->show(); // the show handler fills the label
            shownParams = d->findChild<QLabel*>("LbParametros")->text();
            shownTag = Tag(d);
            return mrOk;
        });
        pExecutaPacote("test_package.bpl", "TFrmPrinc_Ferramenta", "", "7;0;", mode, 3);
        // The log of dialogs holds the C++ class name with its namespace, while the launcher is
        // given the registered name.
        EXPECT_EQ(modal.shown(), QStringList{"vemo::testpackage::TFrmPrinc_Ferramenta"});
        EXPECT_EQ(shownParams, "7;0;");
        EXPECT_EQ(shownTag, 3);
        EXPECT_EQ(packageLog(), QStringList({"create TFrmPrinc_Ferramenta", "destroy TFrmPrinc_Ferramenta"}));
    }
}

TEST_F(Launcher, PreviewRunsOnePassWithoutPageTotal)
{
    PreviewLog previews;
    pExecutaPacote("test_package.bpl", "TQRFrm_Teste", "QuickRep1", params(100), mpPreview, 0);
    ASSERT_EQ(previews.modal.shown(), QStringList{"vemo::ReportPreview"});
    EXPECT_GE(previews.pageCounts.value(0), 3);
    // The total is read from the report's Tag, which is still 0 in a single pass.
    EXPECT_TRUE(previews.firstPages.value(0).contains(QStringLiteral("Página 1 de 0")));
    // One BeforePrint entry means the report was generated once.
    EXPECT_EQ(packageLog(), QStringList({"create TQRFrm_Teste",
                                         "QuickRep1 BeforePrint form Tag 0, Hint " + params(100) + ", report Tag 0",
                                         "destroy TQRFrm_Teste"}));
}

TEST_F(Launcher, PrepareStoresThePageCountInTheReportTagBeforeThePreview)
{
    PreviewLog previews;
    pExecutaPacote("test_package.bpl", "TQRFrm_Teste", "QuickRep1", params(100), mpPreparaPreview, 0);
    // Both passes together must open just one preview.
    ASSERT_EQ(previews.pageCounts.size(), 1);
    const int pages = previews.pageCounts.first();
    EXPECT_GE(pages, 3);
    EXPECT_TRUE(previews.firstPages.first().contains(QStringLiteral("Página 1 de %1").arg(pages)))
        << previews.firstPages.first().join(" | ").toStdString();
    // The first pass runs with Tag 0 and counts the pages; the count is stored in the Tag and the
    // second pass prints it. With 3 pages, the second entry ends in "report Tag 3" and the first
    // page reads "Página 1 de 3".
    EXPECT_EQ(packageLog(),
              QStringList({"create TQRFrm_Teste",
                           "QuickRep1 BeforePrint form Tag 0, Hint " + params(100) + ", report Tag 0",
                           QStringLiteral("QuickRep1 BeforePrint form Tag 0, Hint %1, report Tag %2")
                               .arg(params(100))
                               .arg(pages),
                           "destroy TQRFrm_Teste"}));
}

TEST_F(Launcher, PrintModesPrintWithoutPreview)
{
    for (qint16 mode : {qint16(mpImprime), qint16(mpPreparaImprime)}) {
        SCOPED_TRACE(mode);
        // Without this, the PDF of the first mode could satisfy the page count of the second.
        QFile::remove(pdf);
        clearPackageLog();
        ModalLog modal;
        pExecutaPacote("test_package.bpl", "TQRFrm_Teste", "QuickRep1", params(100), mode, 0);
        EXPECT_TRUE(modal.shown().isEmpty());
        EXPECT_GE(pdfPages(pdf), 3);
        const int passes = int(packageLog().filter("BeforePrint").size());
        // Direct printing generates the report once; the preparing mode needs an extra pass to
        // count the pages.
        EXPECT_EQ(passes, mode == mpImprime ? 1 : 2);
        EXPECT_TRUE(packageLog().last().startsWith("destroy"));
    }
}

TEST_F(Launcher, PrintModesPrintOnTheApplicationsCurrentPrinter)
{
    // Printers whose output goes to a PDF file named after the printer; the
    // second one chosen as the printer chooser does.
    const QString folder = dir.path();
    SetPrinterSource(PrinterSource{[] { return QStringList{"Padrao", "Escolhida"}; }, [] { return QString("Padrao"); },
                                   [folder](QPrinter& printer, const QString& name) {
                                       // The folder is captured by value, so the callback does not
                                       // depend on a local variable of this test.
                                       printer.setOutputFormat(QPrinter::PdfFormat);
                                       printer.setOutputFileName(folder + "/" + name + ".pdf");
                                   }});
    // Indexes start at 0, so 1 selects "Escolhida", while "Padrao" remains the default printer.
    SetPrinterIndex(1);
    // The printer choice is shared by the whole process, so it is reset on every way out,
    // including an early return or an exception.
    const auto restaura = qScopeGuard([] {
        SetPrinterIndex(-1);
        SetPrinterSource({}, {});
    });
    for (qint16 mode : {qint16(mpImprime), qint16(mpPreparaImprime)}) {
        SCOPED_TRACE(mode);
        pExecutaPacote("test_package.bpl", "TQRFrm_Teste", "qrcSimples", params(1), mode, 0);
        EXPECT_EQ(pdfPages(dir.filePath("Escolhida.pdf")), 1);
        EXPECT_FALSE(QFile::exists(dir.filePath("Padrao.pdf")));
        // Removed so that the second mode has to write the file anew.
        QFile::remove(dir.filePath("Escolhida.pdf"));
    }
}

TEST_F(Launcher, ShowHandlerModeRunsTheHandlerWithoutShowingTheForm)
{
    ModalLog modal;
    pExecutaPacote("test_package.bpl", "TQRFrm_Teste", "QuickRep1", params(10), mpFormShow, 5);
    EXPECT_TRUE(modal.shown().isEmpty());
    // The PDF exists although no dialog opened: ten rows fit on one page.
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_TRUE(packageLog().contains("FormShow TQRFrm_Teste"));
    // The last argument goes to the form's Tag; the report's own Tag stays 0 because no pages were
    // counted.
    EXPECT_TRUE(packageLog().contains("QuickRep1 BeforePrint form Tag 5, Hint " + params(10) + ", report Tag 0"));
}

TEST_F(Launcher, NoReportActionCreatesAndFreesTheFormOnly)
{
    // Values that match no mode, such as 9 and -1, behave like mpNenhum.
    for (qint16 mode : {qint16(mpNenhum), qint16(9), qint16(-1)}) {
        SCOPED_TRACE(mode);
        clearPackageLog();
        ModalLog modal;
        pExecutaPacote("test_package.bpl", "TQRFrm_Teste", "QuickRep1", params(3), mode, 0);
        EXPECT_TRUE(modal.shown().isEmpty());
        EXPECT_EQ(packageLog(), QStringList({"create TQRFrm_Teste", "destroy TQRFrm_Teste"}));
    }
}

TEST_F(Launcher, ComponentsBeginningQRCAreCompositeReports)
{
    PreviewLog previews;
    pExecutaPacote("test_package.bpl", "TQRFrm_Teste", "QRCompositeReport1", params(100), mpPreparaPreview, 0);
    ASSERT_EQ(previews.pageCounts.size(), 1);
    const int pages = previews.pageCounts.first();
    // For a composite report the page count goes into the composite's own Tag, where its
    // AddReports handler can read it.
    EXPECT_TRUE(packageLog().contains(QStringLiteral("QRCompositeReport1 AddReports report Tag %1").arg(pages)))
        << packageLog().join(" | ").toStdString();

    // The test is case-sensitive: small letters name a simple report.
    clearPackageLog();
    pExecutaPacote("test_package.bpl", "TQRFrm_Teste", "qrcSimples", params(3), mpPreview, 0);
    // The preview log is not reset, so the second launch brings the count to 2. Treated as a
    // composite, a simple report would have raised EInvalidCast, as "QRCErrado" does below.
    EXPECT_EQ(previews.pageCounts.size(), 2);
}

TEST_F(Launcher, ComponentOfTheOtherKindRaisesAfterFreeingTheForm)
{
    // "QRCErrado" is found but is not a composite, so the cast fails. In "xQRCompositeReport1" the
    // letters QRC are not at the start, so the prefix rule does not apply and the lookup by name
    // fails.
    struct Row {
        const char* name;
        const char* component;
        const char* errorClass;
    } rows[] = {
        {"simple report under a QRC name", "QRCErrado", "EInvalidCast"},
        {"name not on the form", "xQRCompositeReport1", "EComponentError"},
        {"no such component", "QuickRep9", "EComponentError"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        clearPackageLog();
        ModalLog modal;
        try {
            pExecutaPacote("test_package.bpl", "TQRFrm_Teste", r.component, params(3), mpPreview, 0);
            // Reached only when the launch returns normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.className(), QString(r.errorClass));
        }
        EXPECT_EQ(packageLog(), QStringList({"create TQRFrm_Teste", "destroy TQRFrm_Teste"}));
        // Checked for each row as well as in TearDown, so that a package left loaded is reported
        // with the row that caused it.
        EXPECT_FALSE(PackageLoaded(testPackagePath()));
    }
}

TEST_F(Launcher, ErrorsOfTheFormReachTheCallerAfterTheFormIsFreed)
{
    struct Row {
        const char* name;
        qint16 mode;
        const char* message;
    } rows[] = {
        {"report event fails in the preview", mpPreview, "Falha ao gerar o relatório"},
        {"report event fails while preparing", mpPreparaPreview, "Falha ao gerar o relatório"},
        {"show handler fails", mpFormShow, "Falha no envio"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        clearPackageLog();
        ModalLog modal;
        try {
            pExecutaPacote("test_package.bpl", "TQRFrm_Erro", "QuickRep1", "", r.mode, 0);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            // The messages hold accented letters, so the literal is decoded as UTF-8 before
            // comparing.
            EXPECT_EQ(e.message(), QString::fromUtf8(r.message));
        }
        // Even in preview mode the error comes before the preview is shown, so no dialog appears.
        EXPECT_TRUE(modal.shown().isEmpty());
        EXPECT_EQ(packageLog(), QStringList({"create TQRFrm_Erro", "destroy TQRFrm_Erro"}));
        EXPECT_FALSE(PackageLoaded(testPackagePath()));
    }
}

TEST_F(Launcher, TwoLaunchesLoadAndUnloadThePackageTwice)
{
    ModalLog modal;
    pExecutaPacote("test_package.bpl", "TQRFrm_Teste", "QuickRep1", params(3), mpNenhum, 0);
    // Checked between the launches, so the second one has to load the package again.
    EXPECT_FALSE(PackageLoaded(testPackagePath()));
    pExecutaPacote("test_package.bpl", "TQRFrm_Teste", "QuickRep1", params(3), mpNenhum, 0);
    // The log is not cleared in between and holds one create and destroy pair per launch, in
    // order.
    EXPECT_EQ(packageLog(), QStringList({"create TQRFrm_Teste", "destroy TQRFrm_Teste", "create TQRFrm_Teste",
                                         "destroy TQRFrm_Teste"}));
}

// --- Bank slip --------------------------------------------------------------------------------

namespace {

// The launcher creates the form itself and the test never holds it, so the form reports here. The
// fail field works the other way: the test sets it to make the show handler throw.
struct SlipRun {
    QString hint;
    // A value of -1 means the handler has not run.
    int tag = -1;
    bool visible = false;
    bool fail = false;
    int destroyed = 0;
};
// Must be set before a slip form is created and stay valid until the form is destroyed, since both
// the handler and the destructor write through it.
SlipRun* slipRun = nullptr;

class FrmGeraBoletoTeste : public PackageForm {
public:
    ~FrmGeraBoletoTeste() override { ++slipRun->destroyed; }

protected:
    void FormShow() override
    {
        slipRun->hint = Hint(this);
        slipRun->tag = Tag(this);
        // Read inside the handler, this tells whether the form was on screen while its show
        // handler ran.
        slipRun->visible = isVisible();
        if (slipRun->fail)
            throw Exception("Falha no boleto");
    }
};

} // namespace

TEST(LauncherBoleto, RunsTheSlipFormShowHandlerAndReleasesTheForm)
{
    SlipRun run;
    slipRun = &run;
    // The launcher creates "TFrmGera_Boleto" although the call names "TFrmPrinc_Boleto", so this
    // is the name to register. The registration must end with this test, because the next one
    // expects the class to be unknown.
    const ClassRegistration<FrmGeraBoletoTeste> registration("TFrmGera_Boleto");
    ModalLog modal;
    pExecutaPacoteBoleto("rpt_bank_slip.bpl", "TFrmPrinc_Boleto", "1;25;2;", 2);
    EXPECT_EQ(run.hint, "1;25;2;");
    EXPECT_EQ(run.tag, 2);
    EXPECT_FALSE(run.visible);
    EXPECT_TRUE(modal.shown().isEmpty());
    EXPECT_EQ(run.destroyed, 0) << "released later, not at once";
    // No event loop runs in the test, so the pending deletion is carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(run.destroyed, 1);

    run.fail = true;
    // The fields are filled before the handler throws; the error reaches the caller, and the form
    // is still only queued for deletion.
    EXPECT_THROW(pExecutaPacoteBoleto("rpt_bank_slip.bpl", "TFrmPrinc_Boleto", "1;26;1;", 0), Exception);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The counter carries on from the first launch, so 2 means one form destroyed per launch.
    EXPECT_EQ(run.destroyed, 2) << "released also when the handler failed";
    // Cleared only now, after the last pending deletion, because the destructor dereferences the
    // pointer.
    slipRun = nullptr;
}

TEST(LauncherBoleto, WithoutTheSlipFormClassTheCallFails)
{
    try {
        pExecutaPacoteBoleto("rpt_bank_slip.bpl", "TFrmPrinc_Boleto", "1;25;2;", 0);
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.className(), "EClassNotFound");
        // The message names the class the launcher looks for, not the one passed as an argument.
        EXPECT_EQ(e.message(), "Class TFrmGera_Boleto not found");
    }
}
