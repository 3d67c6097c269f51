// Output of prepared pages: PDF export (page count, several reports in one
// file), the saved-report file, printing through a chosen printer, page
// images, and the preview window shown through the modal entry point.

#include "ReportTestSupport.h"
#include "support/PictureTexts.h"

#include "platform/report/CompositeReport.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"

#include "platform/data/Errors.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vemo;
using namespace reporttest;
using vemo::test::PictureTexts;

namespace {

// A report of n rows, one page each, with a black box on every page.
struct Sample {
    // The report and its controls get the raw pointer from ds.get(), so a Sample has to outlive
    // every use of its report. Rows are numbered from 1, so Sample(3) holds "Registro 1" to
    // "Registro 3".
    explicit Sample(int rows, const QString& title = "Vemo® q5 - Teste")
    {
        QList<QStringList> data;
        for (int i = 1; i <= rows; ++i)
            data << QStringList{QStringLiteral("Registro %1").arg(i)};
        ds = Strings({"Texto"}, data);
        report.SetReportTitle(title);
        report.SetDataSet(ds.get());
        Band* detail = report.AddBand(BandType::Detail, "Detalhe", 40);
        // Every row starts a page of its own, which makes rows equal pages. The page counts
        // expected in the tests below rest on this.
        detail->SetForceNewPage(true);
        auto* text = detail->Add<ReportDBText>("DbTexto", 0, 0, 300, 20);
        text->SetDataSet(ds.get());
        text->SetDataField("Texto");
        // The box starts at x 400, clear of the text that ends at 300, so its centre is plain
        // black whatever the row says.
        auto* box = detail->Add<ReportShape>("ShpCaixa", 400, 0, 40, 20);
        box->SetBrushColor(Qt::black);
    }
    // Declared before the report, so it is destroyed after it: members go in reverse order, and
    // the report never outlives the data set it points to.
    std::unique_ptr<ClientDataSet> ds;
    Report report;
};

// Counts page objects by searching the raw bytes, which works as long as the page dictionaries are
// written uncompressed. Returns -1 for a file that cannot be opened or lacks the PDF signature, so
// neither can pass for a document of zero pages.
int pdfPageObjects(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps each byte to one character, so binary streams inside the PDF cannot break the
    // conversion.
    const QString text = QString::fromLatin1(file.readAll());
    if (!text.startsWith("%PDF-"))
        return -1;
    // The lookahead leaves out "/Type /Pages", the node of the page tree, which would otherwise
    // add to the count.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    int count = 0;
    for (auto it = page.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

// The page count pdfinfo reads, when it is installed (-1 when not).
int pdfinfoPages(const QString& path)
{
    const QString tool = QStandardPaths::findExecutable("pdfinfo");
    if (tool.isEmpty())
        return -1;
    QProcess p;
    p.start(tool, {path});
    p.waitForFinished();
    // "Pages:" is not the first line pdfinfo prints, so ^ has to match at the start of any line.
    const QRegularExpressionMatch m =
        QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption).match(QString::fromLatin1(p.readAllStandardOutput()));
    // Output without a page count gives 0, not -1: the caller skips its check on -1, while 0 makes
    // it fail when the tool is there but cannot read the file.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

// Covers the export of one report and of a list that mixes a plain report with a composite. No
// Prepare call comes first, so the export has to prepare the pages itself.
TEST(ReportPdf, ExportWritesOnePdfWithEveryPageOfEveryReport)
{
    QTemporaryDir dir;
    Sample single(2);
    Sample cover(1);
    Sample annex(3);
    CompositeReport composite;
    composite.Add(&cover.report);
    composite.Add(&annex.report);

    const QString one = dir.filePath("um.pdf");
    ExportPDF(single.report, one);
    EXPECT_EQ(pdfPageObjects(one), 2);

    const QString both = dir.filePath("ambos.pdf");
    ExportPDF({&single.report, &composite}, both);
    // 2 pages of the single report, then 1 + 3 from the composite, make 6.
    EXPECT_EQ(pdfPageObjects(both), 6);
    const int info = pdfinfoPages(both);
    if (info >= 0) {
        EXPECT_EQ(info, 6) << "pdfinfo reads the file";
    }

    // A second export replaces the file.
    ExportPDF(cover.report, both);
    // Exactly 1 shows that the six earlier pages are gone: a file that was appended to would still
    // contain them.
    EXPECT_EQ(pdfPageObjects(both), 1);
    // The folder "sem" does not exist. The export must report this with an exception and must not
    // create the file.
    EXPECT_THROW(ExportPDF(single.report, dir.filePath("sem/pasta.pdf")), Exception);
    EXPECT_FALSE(QFile::exists(dir.filePath("sem/pasta.pdf")));
}

// Saves pages of two reports in one file and compares each loaded page with its prepared original
// by number, size, texts and pixels.
TEST(ReportSaved, PagesReplayAsPreparedWithTheirNumbersAndSizes)
{
    QTemporaryDir dir;
    Sample portrait(2);
    Sample landscape(1);
    landscape.report.SetOrientation(QPageLayout::Landscape);
    portrait.report.Prepare();
    landscape.report.Prepare();
    // Joining two reports makes the numbers run 1, 2, 1. A loader that numbered pages by their
    // position in the file would give 3 for the last one.
    const QList<ReportPage> pages = portrait.report.Pages() + landscape.report.Pages();

    const QString path = dir.filePath("relatorio.qrp");
    SaveReportPages(pages, path);
    const QList<SavedPage> saved = LoadReportPages(path);
    // Stops the test here on a wrong count, as the loop below indexes three entries.
    ASSERT_EQ(saved.size(), 3);
    const struct {
        int number;
        double width, height;
    } expected[] = {{1, 210, 297}, {2, 210, 297}, {1, 297, 210}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(saved[i].number, expected[i].number);
        EXPECT_NEAR(saved[i].sizeMm.width(), expected[i].width, 0.01);
        EXPECT_NEAR(saved[i].sizeMm.height(), expected[i].height, 0.01);
        EXPECT_EQ(PictureTexts(saved[i].picture), pages[i].Texts());
        // The texts alone would not notice a lost box or a shifted item, so both pages are also
        // drawn at 150 dpi and compared as images.
        EXPECT_EQ(RenderSavedPage(saved[i], 150), RenderPageImage(pages[i], 150));
    }

    // Saving again replaces the file; no pages make a file of none.
    SaveReportPages({}, path);
    EXPECT_TRUE(LoadReportPages(path).isEmpty());
}

// Each bad file is made from real output, and the loader must answer all of them with the same
// message, which carries the full path.
TEST(ReportSaved, LoadRefusesWhatIsNotASavedReport)
{
    QTemporaryDir dir;
    Sample sample(2);
    sample.report.Prepare();
    const QString good = dir.filePath("bom.qrp");
    SaveReportPages(sample.report.Pages(), good);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    const QString pdf = dir.filePath("um.pdf");
    ExportPDF(sample.report, pdf);
    QFile pdfFile(pdf);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    QByteArray newer = bytes;
    // Only this byte differs from a valid file, so the version check alone can turn it down.
    newer[5] = char(2); // format version 2
    // An empty file, another format, a file cut in half, a complete file with one byte too many,
    // and a newer version. The extra byte needs a loader that also checks that nothing follows the
    // last page.
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"vazio.qrp", QByteArray()},
        {"pdf.qrp", pdfFile.readAll()},
        {"cortado.qrp", bytes.left(bytes.size() / 2)},
        {"sobra.qrp", bytes + "x"},
        {"versao.qrp", newer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        // Closing flushes the content to disk before the loader opens the same path.
        f.close();
        // EXPECT_THROW would not give access to the message, so the exception is caught by hand
        // and a normal return is recorded as a failure.
        try {
            LoadReportPages(path);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), QStringLiteral("O arquivo \"%1\" não é um relatório salvo por este sistema ou está "
                                                  "danificado.").arg(path));
        }
    }
    EXPECT_THROW(LoadReportPages(dir.filePath("nenhum.qrp")), Exception);
}

TEST(ReportPrint, PrintsOnTheChosenPrinterUnlessThePrinterSettingsEventCancels)
{
    QTemporaryDir dir;
    Sample sample(3);
    const QString path = dir.filePath("impresso.pdf");
    // A QPrinter in PDF format writes to a file, so the test needs no device and can count what
    // was printed.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);

    bool cancel = true;
    int settings = 0;
    // The handler reads cancel by reference. The same handler therefore stops the first Print and
    // lets the second through, and the count of 2 shows it is asked each time.
    sample.report.OnApplyPrinterSettings = [&](ReportBase&, QPrinter&, bool& c) {
        ++settings;
        c = cancel;
    };
    sample.report.Print(printer);
    // A cancelled print must stop before anything is written, so there is not even an empty file.
    EXPECT_FALSE(QFile::exists(path));
    cancel = false;
    sample.report.Print(printer);
    EXPECT_EQ(settings, 2);
    EXPECT_EQ(pdfPageObjects(path), 3);
}

TEST(ReportPrint, APrinterThatCannotPrintIsNamedInPortugueseWithWhatToDo)
{
    Sample sample(1);
    const struct {
        const char* name;
        QStringList installed;
        QString chosen;
        const char* says;
    } cases[] = {
        {"no printer installed", {}, QString(), "Nenhuma impressora está instalada neste computador."},
        {"the chosen one missing", {"Recepcao"}, QStringLiteral("Sala 3"), "A impressora escolhida não está disponível."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda keeps its own copy of the list, because the source stays set after this
        // iteration's variables are gone.
        const QStringList installed = c.installed;
        SetPrinterSource([installed] { return installed; }, [] { return QString(); });
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(c.chosen);
        try {
            sample.report.Print(printer);
            ADD_FAILURE() << "printed";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.says))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("tente imprimir de novo"))) << e.message().toStdString();
        }
    }
    // Removes the fake source, so that it does not carry over to tests that run later in the same
    // process.
    SetPrinterSource({}, {});
}

// "Imprimir" of a preview on a workstation without a printer: the user is
// told and offered the PDF; yes saves the pages shown where he chooses, no
// leaves it there.
TEST(ReportPreviewWindow, APrintThatCannotReachAPrinterOffersThePdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sem-impressora.pdf");
    SetPrinterSource([] { return QStringList(); }, [] { return QString(); });
    // "No" has to come first. Both rounds use the same path, and a file left by "yes" would break
    // the check that "no" writes nothing.
    for (const int answer : {int(mbNo), int(mbYes)}) {
        SCOPED_TRACE(answer == mbYes ? "yes" : "no");
        Sample sample(2);
        QStringList asked;
        int fileDialogs = 0;
        auto previousMessages = SetMessageResponder([&](const MessageRequest& r) {
            asked << r.text;
            return answer;
        });
        // Called for both dialogs. The click on "BtnImprimir" runs inside the call for the
        // preview, and the file dialog it leads to enters this responder a second time before the
        // first call returns.
        auto previous = SetModalResponder([&](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                ++fileDialogs;
                files->selectFile(path);
                return mrOk;
            }
            if (auto* preview = qobject_cast<ReportPreview*>(dialog))
                QTest::mouseClick(preview->findChild<QPushButton*>("BtnImprimir"), Qt::LeftButton);
            return mrCancel;
        });
        sample.report.Preview();
        // Both responders hold references to variables of this iteration, so they have to be
        // replaced before the iteration ends.
        SetModalResponder(previous);
        SetMessageResponder(previousMessages);
        EXPECT_EQ(asked, QStringList{QStringLiteral("Nenhuma impressora está instalada neste computador. Deseja salvar "
                                                    "o documento em PDF?")});
        EXPECT_EQ(fileDialogs, answer == mbYes ? 1 : 0);
        EXPECT_EQ(QFile::exists(path), answer == mbYes);
    }
    // The file from the "yes" round holds both pages of the preview.
    EXPECT_EQ(pdfPageObjects(path), 2);
    SetPrinterSource({}, {});
}

TEST(ReportRender, PageImagesAtAnyResolution)
{
    Sample sample(1);
    sample.report.Prepare();
    const ReportPage& page = sample.report.Pages().first();
    const QPointF inside = page.FindItem("ShpCaixa")->rect.center();
    for (double dpi : {96.0, 200.0}) {
        const QImage image = RenderPageImage(page, dpi);
        // Item positions and page size count 96 pixels to the inch, so 96 dpi gives a scale of 1
        // and 200 dpi about 2.083. The fractional scale also tests the rounding of the image
        // width.
        const double s = dpi / 96;
        EXPECT_EQ(image.width(), qRound(page.size.width() * s));
        EXPECT_EQ(QColor(image.pixel(int(inside.x() * s), int(inside.y() * s))), QColor(Qt::black)) << dpi;
        EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(Qt::white)) << dpi;
    }
}

TEST(ReportPreviewWindow, ShownModalMaximisedWithNavigationAndOptionalButtons)
{
    Sample sample(3, "Vemo® q5 - Atestado de Saúde Ocupacional (ASO)");
    sample.report.PreviewOptions().printVisible = false;
    // Documents hide the save button of open previews while they load.
    sample.report.BeforePrint = [](Report&, bool&) { SetPreviewSaveButtonsVisible(false); };
    int shown = 0;
    auto previous = SetModalResponder([&](QDialog* dialog) {
        ++shown;
        auto* preview = qobject_cast<ReportPreview*>(dialog);
        EXPECT_NE(preview, nullptr);
        // EXPECT_NE does not stop the code, and the ASSERT macros cannot be used in a lambda that
        // returns a value, so the null case returns by hand.
        if (!preview)
            return mrCancel;
        EXPECT_EQ(preview->windowTitle(), "Vemo® q5 - Atestado de Saúde Ocupacional (ASO)");
        EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(preview->Pages().size(), 3);
        EXPECT_FALSE(preview->SaveVisible());
        EXPECT_FALSE(preview->PrintVisible());
        auto* label = preview->findChild<QLabel*>("LbPagina");
        EXPECT_EQ(label->text(), "Página 1 de 3");
        // The label counts from 1 and PageIndex from 0: the last page reads "3 de 3" at index 2,
        // and one step back gives index 1.
        preview->findChild<QPushButton*>("BtnUltima")->click();
        EXPECT_EQ(label->text(), "Página 3 de 3");
        EXPECT_FALSE(preview->findChild<QPushButton*>("BtnProxima")->isEnabled());
        preview->findChild<QPushButton*>("BtnAnterior")->click();
        EXPECT_EQ(preview->PageIndex(), 1);
        return mrCancel;
    });
    sample.report.Preview();
    SetModalResponder(previous);
    // Without this check the test would pass even if no window opened, since the other
    // expectations sit inside the responder.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(sample.report.PageCount(), 3);
}

TEST(ReportPreviewWindow, SaveWritesTheShownPagesAsPdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("salvo.pdf");
    Sample sample(2);
    // Counts how often the report is prepared: once for the preview, and a save that prepared it
    // again would make it 2.
    int passes = 0;
    sample.report.BeforePrint = [&](Report&, bool&) { ++passes; };
    auto previous = SetModalResponder([&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            files->selectFile(path);
            return mrOk;
        }
        if (auto* preview = qobject_cast<ReportPreview*>(dialog)) {
            EXPECT_TRUE(preview->SaveVisible());
            preview->findChild<QPushButton*>("BtnSalvar")->click();
        }
        return mrCancel;
    });
    sample.report.Preview();
    SetModalResponder(previous);
    EXPECT_EQ(pdfPageObjects(path), 2);
    EXPECT_EQ(passes, 1) << "saving writes the pages shown, without another pass";
}
