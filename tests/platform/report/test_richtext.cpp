// Rich text: the RTF reader on the subset the system's rich edits write, and
// the rich-text control laying out formatted, justified paragraphs.

#include "ReportTestSupport.h"

#include "platform/report/ReportFont.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/RichText.h"

using namespace vemo;
using namespace reporttest;

namespace {

// "text|b|i|u|size|family|#rrggbb" of every run, paragraphs separated by "¶".
QString runs(const RichDocument& doc)
{
    QStringList paras;
    for (const RichParagraph& p : doc.paragraphs) {
        QStringList parts;
        for (const RichRun& r : p.runs) {
            const RichCharFormat& f = r.format;
            parts << QStringLiteral("%1|%2%3%4|%5|%6|%7")
                         .arg(r.text)
                         .arg(f.bold ? "b" : "")
                         .arg(f.italic ? "i" : "")
                         .arg(f.underline ? "u" : "")
                         .arg(f.pointSize)
                         .arg(f.family)
                         .arg(f.color.isValid() ? f.color.name() : QStringLiteral("auto"));
        }
        // A paragraph without runs adds an empty string, so a blank paragraph shows up as two
        // separators in a row.
        paras << parts.join(" ; ");
    }
    return paras.join(" ¶ ");
}

const char* kHeader = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
                      "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}}"
                      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
                      "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 ";

} // namespace

TEST(RtfReader, ReadsTheSubsetTheRichEditsWrite)
{
    struct Case {
        const char* name;
        QString body;
        QString expected;
    };
    const QString h = QString::fromLatin1(kHeader);
    const Case cases[] = {
        {"plain paragraph", "\\pard\\f0\\fs20 Texto simples\\par\n}", "Texto simples||10|Arial|auto"},
        {"bold and italic toggles", "\\pard\\fs20 a \\b negrito\\b0  e \\i it\\'e1lico\\i0\\par}",
         "a ||10|Arial|auto ; negrito|b|10|Arial|auto ;  e ||10|Arial|auto ; itálico|i|10|Arial|auto"},
        {"underline on and off", "\\pard\\fs24\\ul sub\\ulnone  x\\ul0\\par}", "sub|u|12|Arial|auto ;  x||12|Arial|auto"},
        {"font and colour tables", "\\pard\\f1\\fs22\\cf1 Risco\\cf2  azul\\cf0  preto\\par}",
         "Risco||11|Times New Roman|#ff0000 ;  azul||11|Times New Roman|#000080 ;  preto||11|Times New Roman|auto"},
        {"groups restore the format", "\\pard\\fs20 {\\b Físico:} ruído\\par}",
         "Físico:|b|10|Arial|auto ;  ruído||10|Arial|auto"},
        {"escapes, unicode and its fallback", "\\pard\\fs20 a\\\\b\\{c\\}\\u8364?\\'80 \\u231\\'e7x\\par}",
         "a\\b{c}€€ çx||10|Arial|auto"},
        {"paragraphs; a final one without \\par", "\\pard\\fs20 um\\par dois\\par\\par tr\\u234\\'eas}",
         "um||10|Arial|auto ¶ dois||10|Arial|auto ¶  ¶ três||10|Arial|auto"},
        {"ignored destinations", "{\\*\\bkmkstart x}{\\info{\\title T}}\\pard\\fs20 ok\\par}", "ok||10|Arial|auto"},
        {"plain resets the character format", "\\pard\\b\\fs30 a\\plain b\\par}", "a|b|15|Arial|auto ; b||12|Arial|auto"},
    };
    for (const Case& c : cases) {
        // A body that brings its own {\rtf header is read as it stands; the others get the shared
        // one.
        const QString rtf = c.body.startsWith("{\\rtf") ? c.body : h + c.body;
        EXPECT_EQ(runs(ReadRtf(rtf)), c.expected) << c.name;
    }
}

TEST(RtfReader, ParagraphAlignmentIndentsAndPlainText)
{
    // \pard clears the paragraph settings before \qc, while \qr and \ql each replace the alignment
    // without it.
    const QString rtf = QString::fromLatin1(kHeader) +
                        "\\pard\\qj\\li720\\ri360\\fi-360\\sb120\\sa240\\fs20 justificado\\par"
                        "\\pard\\qc centro\\par\\qr direita\\par\\ql\\line esquerda\\tab x\\par}";
    // Passed as bytes here and as a QString in the test above, so both kinds of input are read.
    const RichDocument doc = ReadRtf(rtf.toLatin1());
    ASSERT_EQ(doc.paragraphs.size(), 4);
    const RichParagraph& j = doc.paragraphs[0];
    EXPECT_EQ(j.alignment, RichAlign::Justify);
    // Twips become report pixels: 1440 to the inch against 96 makes 15 to a pixel. So 720 gives
    // 48, 360 gives 24, 120 gives 8 and 240 gives 16. The negative first indent is a hanging one
    // and keeps its sign.
    EXPECT_DOUBLE_EQ(j.leftIndent, 48);
    EXPECT_DOUBLE_EQ(j.rightIndent, 24);
    EXPECT_DOUBLE_EQ(j.firstIndent, -24);
    EXPECT_DOUBLE_EQ(j.spaceBefore, 8);
    EXPECT_DOUBLE_EQ(j.spaceAfter, 16);
    EXPECT_EQ(doc.paragraphs[1].alignment, RichAlign::Center);
    EXPECT_EQ(doc.paragraphs[2].alignment, RichAlign::Right);
    EXPECT_EQ(doc.paragraphs[3].alignment, RichAlign::Left);
    // \line breaks the line but not the paragraph, which is why the count above stays at 4.
    EXPECT_EQ(doc.paragraphs[3].Text(), QString(QChar::LineSeparator) + "esquerda\tx");
    EXPECT_EQ(doc.Lines(), (QStringList{"justificado", "centro", "direita", QString(QChar::LineSeparator) + "esquerda\tx"}));

    EXPECT_FALSE(IsRtf("texto"));
    // Text that is not RTF is split into a paragraph per line, with \r\n counting as one break.
    EXPECT_EQ(ReadRtf(QStringLiteral("linha 1\r\nlinha 2")).Lines(), (QStringList{"linha 1", "linha 2"}));
    // 0x80 and 0x93 are control codes in Latin-1 but the euro sign and an opening quote in
    // Windows-1252, so a plain Latin-1 conversion would fail here.
    EXPECT_EQ(DecodeWindows1252(QByteArray("\x80\x93\xe7", 3)), QString::fromUtf8("€“ç"));
}

TEST(ReportRichTexts, JustifiedFormattedParagraphsStretchTheBand)
{
    auto ds = Strings({"ID"}, {{"1"}});
    Report r;
    // Without margins, positions on the page equal positions in the band: the control spans 10 to
    // 250 and its centre lies at 130.
    r.SetMargins(0, 0, 0, 0);
    r.SetDataSet(ds.get());
    Band* detail = r.AddBand(BandType::Detail, "Detalhe", 20);
    auto* rich = detail->Add<ReportRichText>("QRRichRespTecnico", 10, 0, 240, 20);
    rich->SetAutoStretch(true);
    rich->SetRtf(QString::fromLatin1(kHeader) +
                 "\\pard\\qj\\f1\\fs20{\\b Responsável Técnico} - Médico(a) do Trabalho: Dr(a). Fulano de Tal "
                 "- CRM: 12345/SP - RQE: 678/SP, responsável pelo programa de controle médico\\par"
                 "\\pard\\qc\\fs20\\cf1 centro\\par}");
    // A marker in the band below, whose position shows how far the detail band has grown.
    auto* after = r.AddBand(BandType::Summary, "Sumario", 15)->Add<ReportRichText>("RichFim", 0, 0, 100, 15);
    after->SetPlainText("fim");
    r.Prepare();

    const ReportPage& page = r.Pages().first();
    const QList<const PageItem*> lines = page.ItemsOf("QRRichRespTecnico");
    ASSERT_GE(lines.size(), 4) << DumpPage(page).toStdString();
    // The bold run and the plain text after it arrive as one item: a printed line is not split
    // where the format changes.
    EXPECT_TRUE(lines[0]->text.startsWith("Responsável Técnico - "));
    EXPECT_TRUE(lines[0]->font.bold()) << "a line takes the font of its first run";
    EXPECT_EQ(lines[0]->font.family(), "Liberation Serif");
    EXPECT_FALSE(lines[1]->font.bold());
    for (qsizetype i = 0; i + 2 < lines.size(); ++i) // full lines of the justified paragraph
        EXPECT_NEAR(lines[i]->rect.right(), 250, 0.01) << lines[i]->text.toStdString();
    const PageItem* centre = lines.last();
    EXPECT_EQ(centre->text, "centro");
    EXPECT_EQ(centre->color, QColor(Qt::red));
    EXPECT_NEAR(centre->rect.center().x(), 130, 0.01);
    const PageItem* fim = page.FindItem("RichFim");
    ASSERT_NE(fim, nullptr);
    EXPECT_NEAR(fim->rect.top(), centre->rect.bottom(), 0.01) << "the band grew to the rich text's height";
    // Lines counts the paragraphs of the source, not the lines they were broken into for printing.
    EXPECT_EQ(rich->Lines().size(), 2);
}
