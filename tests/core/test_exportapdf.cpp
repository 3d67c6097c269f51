// Exporting reports to PDF files: reports exported one after another into the
// same file form one document; text is drawn on top of pictures.

#include "core/UArquivos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/report/Report.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

using namespace vemo;

namespace {

// A report of one page per row.
struct Paginas {
    // Fills one row per page, "Página 1", "Página 2" and so on, so Paginas(3) is a report that
    // must export as three pages.
    explicit Paginas(int pages, const QString& title = QStringLiteral("Vemo® q5 - Demonstrativo"))
    {
        ds.AddField(QStringLiteral("Texto"), FieldType::String, 20);
        ds.CreateDataSet();
        for (int i = 1; i <= pages; ++i) {
            ds.Append();
            ds.FieldByName(QStringLiteral("Texto"))->SetAsString(QStringLiteral("Página %1").arg(i));
            ds.Post();
        }
        report.SetReportTitle(title);
        report.SetDataSet(&ds);
        detail = report.AddBand(BandType::Detail, QStringLiteral("Detalhe"), 40);
        // Makes the page count equal the row count, which the page totals expected below rely on.
        detail->SetForceNewPage(true);
        detail->Add<ReportLabel>(QStringLiteral("QRLbTexto"), 0, 0, 200, 20)->SetCaption(QStringLiteral("texto"));
    }
    // Declared before the report, which holds its address: members are built in this order and
    // destroyed in reverse. A copied Paginas would have a report still pointing at the first one's
    // data.
    ClientDataSet ds;
    Report report;
    // Points to a band of the report, kept so that a test can add further items after the label.
    Band* detail = nullptr;
};

// A file that cannot be opened gives an empty array, which pageCount turns into -1.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts page objects by searching the raw bytes, without a PDF parser, so it needs the page
// dictionaries to be stored uncompressed. A missing file or a wrong header gives -1, distinct from
// a count of 0.
int pageCount(const QString& path)
{
    const QString text = QString::fromLatin1(readFile(path));
    if (!text.startsWith(QStringLiteral("%PDF-")))
        return -1;
    // The lookahead leaves out the page tree node, /Type /Pages, which would otherwise add to the
    // count.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    int count = 0;
    for (auto it = page.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

// Every stream of the file, inflated when it is compressed.
QList<QByteArray> streams(const QByteArray& pdf)
{
    QList<QByteArray> found;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream", at)) >= 0) {
        const qsizetype dictionary = pdf.lastIndexOf("<<", at);
        // Skips the six letters of "stream"; the line break after the keyword is not part of the
        // data.
        qsizetype start = at + 6;
        if (pdf.mid(start, 2) == "\r\n")
            start += 2;
        else if (pdf.at(start) == '\n')
            ++start;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        QByteArray data = pdf.mid(start, end - start);
        if (dictionary >= 0 && pdf.mid(dictionary, at - dictionary).contains("/FlateDecode")) {
            // qUncompress expects a four-byte big-endian length before the zlib data, which a PDF
            // stream lacks. The 16 MiB put there is an estimate of the inflated size.
            QByteArray sized(4, '\0');
            qToBigEndian<quint32>(quint32(16 * 1024 * 1024), sized.data());
            data = qUncompress(sized + data);
        }
        found << data;
        // Jumps over the nine letters of "endstream", whose tail would otherwise be found as the
        // start of another stream.
        at = end + 9;
    }
    return found;
}

} // namespace

TEST(ExportaPDF, ReportsExportedOneAfterAnotherIntoTheSameFileFormOneDocument)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("Demonstrativo.pdf"));
    const QString outro = dir.filePath(QStringLiteral("Outro.pdf"));
    QFile velho(arquivo);
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    // The old file begins like a real PDF, so a valid header alone must not make the export add to
    // it.
    velho.write("%PDF-1.4 de uma execução anterior");
    velho.close();
    Paginas dois(2);
    Paginas tres(3);
    Paginas um(1);

    pExportaPDF(&dois.report, arquivo);
    EXPECT_EQ(pageCount(arquivo), 2) << "a file the run did not write is replaced";
    pExportaPDF(&tres.report, arquivo);
    EXPECT_EQ(pageCount(arquivo), 5);
    pExportaPDF(&um.report, arquivo);
    EXPECT_EQ(pageCount(arquivo), 6);

    // The folder "sem" does not exist, so this export throws; the next one must still add to the
    // open document, 6 + 1 = 7.
    EXPECT_THROW(pExportaPDF(&um.report, dir.filePath(QStringLiteral("sem/pasta.pdf"))), Exception);
    pExportaPDF(&um.report, arquivo);
    EXPECT_EQ(pageCount(arquivo), 7) << "a failed export does not end the document";

    // Switching files ends the first document: its 7 pages stay on disk until the next export to
    // that path replaces them with 1.
    pExportaPDF(&dois.report, outro);
    EXPECT_EQ(pageCount(outro), 2);
    EXPECT_EQ(pageCount(arquivo), 7);
    pExportaPDF(&um.report, arquivo);
    EXPECT_EQ(pageCount(arquivo), 1) << "another file in between starts a new document";

    ASSERT_TRUE(QFile::remove(arquivo));
    pExportaPDF(&tres.report, arquivo);
    EXPECT_EQ(pageCount(arquivo), 3) << "a removed file starts a new document";
}

TEST(ExportaPDF, DrawsTextOnTopOfPictures)
{
    QTemporaryDir dir;
    Paginas relatorio(1);
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    // The picture comes after the label and covers it.
    auto* image = relatorio.detail->Add<ReportImage>(QStringLiteral("QRImgFundo"), 0, 0, 200, 40);
    image->SetPicture(picture);
    // Stretched to 200 by 40, the picture covers the whole 200 by 20 label.
    image->SetStretch(true);

    const QString arquivo = dir.filePath(QStringLiteral("Texto.pdf"));
    pExportaPDF(&relatorio.report, arquivo);
    // The page's drawing operators: the picture (an XObject drawn with Do)
    // comes before the text (BT ... ET).
    QByteArray content;
    for (const QByteArray& s : streams(readFile(arquivo)))
        if (s.contains(" Do") && s.contains("BT"))
            content = s;
    ASSERT_FALSE(content.isEmpty()) << "no page content with both the picture and the text";
    // PDF operators paint in the order they are written, so the one that comes later lies on top.
    EXPECT_LT(content.indexOf(" Do"), content.indexOf("BT")) << content.left(2000).toStdString();
}
