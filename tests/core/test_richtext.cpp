// Rich text in memo fields: the RTF codec (the form it writes, round trips of
// every formatting the editor offers through RTF and through the edit's
// document), and the routines that move rich text between rich edits and
// memo fields.

#include "core/UArquivos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/RichTextCodec.h"
#include "support/PrintTexts.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include <gtest/gtest.h>

#include <ostream>

using namespace vemo;

namespace {

// The table is indexed with the integer value of RichAlign, so its order must follow the enum's. A
// new alignment needs an entry here, or dump reads past the end.
const char* kAlign[] = {"left", "center", "right", "justify"};

// Formats are compared as text so that a failed expectation prints something readable: bold red
// Arial 10 becomes "Arial 10pt b #ff0000". A style leaves a mark only when it is on. An invalid
// colour prints as "auto", which keeps the automatic colour apart from explicit black, "#000000".
QString dumpFormat(const RichCharFormat& f)
{
    return QStringLiteral("%1 %2pt%3%4%5%6 %7")
        .arg(f.family)
        .arg(f.pointSize)
        .arg(f.bold ? " b" : "")
        .arg(f.italic ? " i" : "")
        .arg(f.underline ? " u" : "")
        .arg(f.strikeOut ? " s" : "")
        .arg(f.color.isValid() ? f.color.name() : QStringLiteral("auto"));
}

// One line a paragraph: its properties, the mark's format, then every run.
QString dump(const RichDocument& doc)
{
    QStringList lines;
    for (const RichParagraph& p : doc.paragraphs) {
        QString line = QStringLiteral("%1 li%2 ri%3 fi%4 sb%5 sa%6%7 [%8]")
                           .arg(QLatin1String(kAlign[int(p.alignment)]))
                           .arg(p.leftIndent)
                           .arg(p.rightIndent)
                           .arg(p.firstIndent)
                           .arg(p.spaceBefore)
                           .arg(p.spaceAfter)
                           .arg(p.bullet ? " bullet" : "")
                           .arg(dumpFormat(p.markFormat));
        // Runs are printed as they are stored, without merging neighbours of the same format, so
        // two dumps match only if the text is also split at the same places.
        for (const RichRun& r : p.runs) {
            QString text = r.text;
            // Line breaks and tabs inside a run become visible marks, which keeps one paragraph on
            // one line of the dump.
            text.replace(QChar::LineSeparator, QStringLiteral("<br>"));
            text.replace(QLatin1Char('\t'), QStringLiteral("<tab>"));
            line += QStringLiteral(" | \"%1\" %2").arg(text, dumpFormat(r.format));
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// The letters b, i, u and s in styles switch on bold, italic, underline and strike-out, in any
// order. The default colour is an invalid QColor, which stands for automatic.
RichCharFormat fmt(const QString& family, double size, const QString& styles = {}, const QColor& color = {})
{
    RichCharFormat f;
    f.family = family;
    f.pointSize = size;
    f.bold = styles.contains(QLatin1Char('b'));
    f.italic = styles.contains(QLatin1Char('i'));
    f.underline = styles.contains(QLatin1Char('u'));
    f.strikeOut = styles.contains(QLatin1Char('s'));
    f.color = color;
    return f;
}

const RichCharFormat kArial10 = fmt("Arial", 10);

// A paragraph of runs; its mark takes the last run's format (the default
// one when it has none).
RichParagraph para(QList<RichRun> runs, RichAlign align = RichAlign::Left, const RichCharFormat& emptyMark = kArial10)
{
    RichParagraph p;
    p.alignment = align;
    p.runs = std::move(runs);
    // The format is read from p.runs because the parameter was moved from just above. emptyMark
    // counts only for a paragraph without runs.
    p.markFormat = p.runs.isEmpty() ? emptyMark : p.runs.last().format;
    return p;
}

RichDocument document(QList<RichParagraph> paragraphs)
{
    RichDocument d;
    d.paragraphs = std::move(paragraphs);
    return d;
}

// The document an edit shows, loaded from the formatted text.
RichDocument throughTextDocument(const RichDocument& doc)
{
    // This path has no RTF in it, so a failure here points at the conversion to or from
    // QTextDocument and not at the RTF reader or writer.
    QTextDocument text;
    ToTextDocument(doc, &text);
    return FromTextDocument(text);
}

} // namespace

// Pins the exact characters WriteRtf produces, then reads them back. Any change to the order of
// control words or to the escapes shows up here, even if the reader would still accept it.
TEST(RichTextCodec, WritesTheRtfOfTheRichEdits)
{
    const RichDocument doc = document({
        para({{"Risco ", kArial10}, {"físico", fmt("Arial", 10, "b", QColor(255, 0, 0))}}, RichAlign::Justify),
        para({{QString::fromUtf8("Ω€\t{x}\\") + QChar(QChar::LineSeparator) + QString::fromUtf8("😀"),
               fmt("Times New Roman", 12, "iu")}},
             RichAlign::Center),
    });
    const QString rtf = WriteRtf(doc);
    EXPECT_EQ(rtf, "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046"
                   "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Times New Roman;}}\r\n"
                   "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                   "\\viewkind4\\uc1 \r\n"
                   "\\pard\\qj\\f0\\fs20 Risco \\cf1\\b f\\'edsico\\par\r\n"
                   "\\pard\\qc\\cf0\\b0\\i\\ul\\f1\\fs24\\u937?\\'80\\tab\\{x\\}\\\\\\line\\u-10179?\\u-8704?\\par\r\n"
                   "}\r\n");
    for (const QChar c : rtf)
        ASSERT_LT(c.unicode(), 0x80) << "RTF text is ASCII";
    EXPECT_EQ(dump(ReadRtf(rtf)), dump(doc));
}

// Sends each case along three paths: through RTF, through a QTextDocument, and through RTF into a
// document and back to RTF. All three must give the dump of the case itself.
TEST(RichTextCodec, RoundTripsTheEditorsFormattingThroughRtfAndTheEditsDocument)
{
    const QColor red(255, 0, 0);
    const QColor navy(0, 0, 128);
    RichParagraph indented = para({{"recuado", kArial10}}, RichAlign::Justify);
    // One unit of these measures is 15 twips, so 48 is written as 720 and 24 as 360. The negative
    // first indent makes a hanging paragraph.
    indented.leftIndent = 48;
    indented.rightIndent = 24;
    indented.firstIndent = -24;
    indented.spaceBefore = 8;
    indented.spaceAfter = 16;
    auto bullet = [](const QString& text) {
        RichParagraph p = para({{text, kArial10}});
        p.bullet = true;
        // The first indent cancels the left one, so the first line starts at 24 - 24 = 0 while the
        // following lines stay at 24.
        p.leftIndent = 24;
        p.firstIndent = -24;
        return p;
    };
    RichParagraph endsBold = para({{"fim ", kArial10}, {"negrito", fmt("Arial", 10, "b")}});
    endsBold.markFormat = kArial10; // the mark keeps its own format

    struct Case {
        const char* name;
        RichDocument doc;
    };
    // Neighbouring runs differ in format in every case. Qt hands back two alike as one fragment,
    // and the dump would no longer match. The digits case covers the delimiter after a control
    // word: "12" straight after \b would be read as its parameter, and a run that begins with a
    // space must keep that space besides the delimiter.
    const Case cases[] = {
        {"font names and sizes, half points included",
         document({para({{"oito ", fmt("Arial", 8)},
                          {"dez e meio ", fmt("Times New Roman", 10.5)},
                          {"vinte e quatro", fmt("Courier New", 24)},
                          {" onze", fmt("Arial", 11)}})})},
        {"bold, italic, underline, strike-out and combinations",
         document({para({{"n", fmt("Arial", 10, "b")},
                          {"i", fmt("Arial", 10, "i")},
                          {"s", fmt("Arial", 10, "u")},
                          {"r", fmt("Arial", 10, "s")},
                          {"todos", fmt("Arial", 10, "biu")},
                          {"nenhum", kArial10}})})},
        {"colours: automatic, red, explicit black, navy, red again",
         document({para({{"auto ", kArial10},
                          {"verm ", fmt("Arial", 10, {}, red)},
                          {"preto ", fmt("Arial", 10, {}, QColor(0, 0, 0))},
                          {"azul ", fmt("Arial", 10, {}, navy)},
                          {"verm", fmt("Arial", 10, "b", red)}})})},
        {"alignment left, centre, right and justified",
         document({para({{"esquerda", kArial10}}, RichAlign::Left), para({{"centro", kArial10}}, RichAlign::Center),
                   para({{"direita", kArial10}}, RichAlign::Right),
                   para({{"justificado", kArial10}}, RichAlign::Justify)})},
        {"indents and spacing, then a plain paragraph",
         document({indented, para({{"normal", kArial10}})})},
        {"bullet lists around a plain paragraph",
         document({bullet("um"), bullet("dois"), para({{"texto", kArial10}}), bullet("três")})},
        {"empty paragraphs keep their mark's format",
         document({para({}, RichAlign::Left, fmt("Times New Roman", 18, "b")), para({{"a", kArial10}}),
                   para({}, RichAlign::Center, fmt("Arial", 9, "i", red))})},
        {"a mark's format differs from the paragraph's last run", document({endsBold, para({{"x", kArial10}})})},
        {"accents, code-page and other symbols, escapes, tabs and line breaks",
         document({para({{QString::fromUtf8("ação à é ü ñ ß € “aspas” – … • ™ \u00a0") + "\t{}\\" +
                              QChar(QChar::LineSeparator) + QString::fromUtf8("Ωπ✓ 😀 \u0081"),
                          kArial10}})})},
        {"text beginning with digits and spaces after format changes",
         document({para({{"12", fmt("Arial", 10, "b")}, {" 34", kArial10}, {"  5", fmt("Arial", 12)}})})},
    };
    for (const Case& c : cases) {
        // The expectations below do not stop the loop, so the trace is what tells which case a
        // failure belongs to.
        SCOPED_TRACE(c.name);
        const QString expected = dump(c.doc);
        const QString rtf = WriteRtf(c.doc);
        EXPECT_EQ(dump(ReadRtf(rtf)), expected) << "RTF:\n" << rtf.toStdString();
        EXPECT_EQ(dump(throughTextDocument(c.doc)), expected) << "the edit's document";

        QTextDocument edit;
        RtfToTextDocument(rtf, &edit);
        EXPECT_EQ(dump(ReadRtf(TextDocumentToRtf(edit))), expected) << "RTF into an edit and back";
        // Loading has to leave the document unmodified and without undo steps, or a user could
        // undo the loading itself and an untouched text would count as changed.
        EXPECT_FALSE(edit.isModified());
        EXPECT_FALSE(edit.isUndoAvailable());
    }
}

TEST(RichTextCodec, LoadsTheRichEditsRtfIntoTheEditsDocument)
{
    // As another rich edit saves it: its own generator mark, a Symbol bullet
    // and the bullet's printed text, and formats switched off before \par.
    const QString rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1046{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n{\\colortbl ;\\red0\\green0\\blue255;}\r\n"
        "{\\*\\generator Editor 10.0}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\qj\\f0\\fs22 Avalia\\'e7\\'e3o \\b\\cf1 ru\\'eddo\\cf0\\b0\\par\r\n"
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720\\sa200 "
        "item \\ul um\\ulnone\\par\r\n"
        "{\\pntext\\f1\\'B7\\tab}item dois\\par\r\n"
        "\\pard\\qr\\i fim\\i0\\par\r\n}\r\n";
    QTextDocument doc;
    RtfToTextDocument(rtf, &doc);
    // Four \par give four blocks: the last one closes its paragraph and does not open an empty
    // fifth. The assertion stops the test before the block navigation below relies on that count.
    ASSERT_EQ(doc.blockCount(), 4);
    // The bullet's printed text, in the \pntext groups, and the generator's name must not reach
    // the text. The bullets survive as list membership only.
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Avaliação ruído\nitem um\nitem dois\nfim"));

    const QTextBlock first = doc.begin();
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // \sa200 is 200 twips. At 1440 twips an inch and 96 units an inch, that is 15 twips a unit.
    EXPECT_DOUBLE_EQ(first.blockFormat().bottomMargin(), 200 / 15.0);
    EXPECT_EQ(first.textList(), nullptr);
    auto formatAt = [&](int position) {
        QTextCursor cursor(&doc);
        cursor.setPosition(position + 1); // the format of the character before the cursor
        return cursor.charFormat();
    };
    const QTextCharFormat plain = formatAt(0);
    EXPECT_EQ(plain.fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_DOUBLE_EQ(plain.fontPointSize(), 11);
    EXPECT_EQ(plain.fontWeight(), QFont::Normal);
    // The automatic colour leaves the foreground unset instead of storing black, so the text
    // follows the palette of the edit that shows it.
    EXPECT_EQ(plain.foreground().style(), Qt::NoBrush);
    // The prefix has 11 characters, so position 11 is the "u" of "ruído", well inside the bold
    // blue run.
    const QTextCharFormat bold = formatAt(int(QStringLiteral("Avaliação r").size()));
    EXPECT_EQ(bold.fontWeight(), QFont::Bold);
    EXPECT_EQ(bold.foreground().color(), QColor(0, 0, 255));

    const QTextBlock second = first.next();
    const QTextBlock third = second.next();
    ASSERT_NE(second.textList(), nullptr);
    EXPECT_EQ(second.textList()->format().style(), QTextListFormat::ListDisc);
    // The third paragraph has no \pard of its own, so it keeps the second one's indents and
    // bullet.
    EXPECT_EQ(third.textList(), second.textList()) << "consecutive bullets are one list";
    EXPECT_DOUBLE_EQ(second.blockFormat().leftMargin(), 48);
    EXPECT_DOUBLE_EQ(second.blockFormat().textIndent(), -24);
    EXPECT_TRUE(formatAt(second.position() + 5).fontUnderline());
    EXPECT_FALSE(formatAt(second.position() + 2).fontUnderline());

    const QTextBlock last = third.next();
    // The \pard before the last paragraph ends the bullets.
    EXPECT_EQ(last.textList(), nullptr);
    EXPECT_EQ(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(formatAt(last.position()).fontItalic());

    // The document still holds the four blocks from above, so this also checks that loading
    // replaces the old content. The CR LF pair counts as one paragraph break.
    RtfToTextDocument("linha 1\r\nlinha 2", &doc);
    EXPECT_EQ(doc.toPlainText(), "linha 1\nlinha 2") << "text that is not RTF loads as plain text";
}

// --- Rich edits and memo fields ---------------------------------------------------------

class RichEditField : public ::testing::Test {
protected:
    ClientDataSet cds;
    Field* texto = nullptr;
    Field* blob = nullptr;

    // The fields are added before CreateDataSet builds the set from them. Append then opens a new
    // row, in which both fields start out null, and the tests write into it without posting.
    void SetUp() override
    {
        cds.AddField(QStringLiteral("Texto"), FieldType::Memo);
        cds.AddField(QStringLiteral("Anexo"), FieldType::Blob);
        cds.CreateDataSet();
        cds.Append();
        texto = cds.FieldByName(QStringLiteral("Texto"));
        blob = cds.FieldByName(QStringLiteral("Anexo"));
    }
};

TEST_F(RichEditField, WhatTheEditorFormatsComesBackFromTheMemoField)
{
    // Edited as the text editor's toolbar does it: the box's own font chosen
    // while empty, then typing, a bold and coloured word, size 11, and the
    // two paragraphs justified.
    QTextEdit editor;
    // The font is set on the widget and not on the text, yet the dump below expects Times New
    // Roman 12, so reading the document has to fall back on its default font.
    editor.setFont(QFont(QStringLiteral("Times New Roman"), 12));
    editor.insertPlainText(QStringLiteral("Exposição ao ruído\nsegundo parágrafo"));
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(13);
    cursor.setPosition(18, QTextCursor::KeepAnchor); // "ruído"
    // textCursor() returns a copy, so a selection made on it affects the editor only once it is
    // set back.
    editor.setTextCursor(cursor);
    editor.setFontWeight(QFont::Bold);
    editor.setTextColor(QColor(255, 0, 0));
    // Setting the position without KeepAnchor drops the old selection. Position 18 is the
    // paragraph break, so the second paragraph begins at 19.
    cursor.setPosition(19);
    cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor); // "segundo"
    editor.setTextCursor(cursor);
    editor.setFontPointSize(11);
    editor.setFontUnderline(true);
    editor.selectAll();
    editor.setAlignment(Qt::AlignJustify);

    EXPECT_TRUE(pRichEditParaCampo(texto, &editor));
    const QString stored = texto->AsString();
    EXPECT_TRUE(stored.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("\\pard\\qj")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("Exposi\\'e7\\'e3o")) << stored.toStdString();

    QTextEdit shown;
    // A font unlike the editor's shows that the formatting comes from the field: anything left
    // unstored would turn up as Courier New 8.
    shown.setFont(QFont(QStringLiteral("Courier New"), 8));
    EXPECT_TRUE(pCampoParaRichEdit(texto, &shown));
    EXPECT_EQ(dump(FromTextDocument(*shown.document())), dump(FromTextDocument(*editor.document())));
    EXPECT_EQ(shown.toPlainText(), editor.toPlainText());
    EXPECT_FALSE(shown.document()->isModified());

    const RichDocument back = FromTextDocument(*shown.document());
    ASSERT_EQ(back.paragraphs.size(), 2);
    EXPECT_EQ(back.paragraphs[0].alignment, RichAlign::Justify);
    EXPECT_EQ(back.paragraphs[1].alignment, RichAlign::Justify);
    // The paragraph's mark stays regular although its last run is bold, because the selection from
    // 13 to 18 ended before the break.
    EXPECT_EQ(dump(document({back.paragraphs[0]})),
              QStringLiteral("justify li0 ri0 fi0 sb0 sa0 [Times New Roman 12pt auto]"
                             " | \"Exposição ao \" Times New Roman 12pt auto"
                             " | \"ruído\" Times New Roman 12pt b #ff0000"));
    // Size 11 and the underline cover only this word, so it forms a run of its own, and the red of
    // the earlier selection has not spread to it.
    EXPECT_EQ(back.paragraphs[1].runs.first().text, "segundo");
    EXPECT_EQ(dumpFormat(back.paragraphs[1].runs.first().format), "Times New Roman 11pt u auto");

    // The same in a blob field: the RTF's bytes.
    EXPECT_TRUE(pRichEditParaCampo(blob, &editor));
    // The RTF is pure ASCII, so converting it to Latin-1 loses nothing.
    EXPECT_EQ(blob->AsBytes(), stored.toLatin1());
    QTextEdit fromBlob;
    pCampoParaRichEdit(blob, &fromBlob);
    EXPECT_EQ(fromBlob.toPlainText(), editor.toPlainText());
}

// Without RTF there is no formatting to apply, so the text must appear in the font set on the
// widget, and whatever the edit held before must go.
TEST_F(RichEditField, NullAndPlainTextFieldsLoadIntoTheEditsOwnFont)
{
    QTextEdit edit;
    edit.setFont(QFont(QStringLiteral("Courier New"), 14));
    edit.setPlainText(QStringLiteral("anterior"));

    EXPECT_TRUE(pCampoParaRichEdit(texto, &edit));
    EXPECT_TRUE(edit.toPlainText().isEmpty()) << "a null field empties the edit";

    texto->SetAsString(QStringLiteral("texto simples\r\nsem formatação"));
    pCampoParaRichEdit(texto, &edit);
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("texto simples\nsem formatação"));
    const RichDocument shown = FromTextDocument(*edit.document());
    ASSERT_EQ(shown.paragraphs.size(), 2);
    // The second paragraph is the one checked, which shows that the font also holds after a line
    // break.
    EXPECT_EQ(dumpFormat(shown.paragraphs[1].runs.first().format), "Courier New 14pt auto");
    EXPECT_FALSE(edit.document()->isUndoAvailable());
}

TEST(RichEditCopy, CopiesTheFormattedTextAndLeavesTheSourceAlone)
{
    QTextEdit source;
    RtfToTextDocument(WriteRtf(document({para({{"Tópico ", kArial10}, {"um", fmt("Verdana", 16, "bi", Qt::blue)}},
                                              RichAlign::Justify),
                                         para({{"dois", kArial10}}, RichAlign::Center)})),
                      source.document());
    // The reference is taken from the loaded source and not from the document built above, so the
    // comparisons below judge the copying alone.
    const QString before = dump(FromTextDocument(*source.document()));

    QTextEdit target;
    target.setPlainText(QStringLiteral("texto antigo que some"));
    pCopiaRichEdit(&source, &target);
    EXPECT_EQ(dump(FromTextDocument(*target.document())), before);
    EXPECT_EQ(dump(FromTextDocument(*source.document())), before);

    // Editing the copy does not touch the source (the editor's cancel).
    target.selectAll();
    // Inserting over the full selection replaces all of the target's text. If both edits shared
    // one document, the source's dump would change here.
    target.insertPlainText(QStringLiteral("outro"));
    EXPECT_EQ(dump(FromTextDocument(*source.document())), before);
}
