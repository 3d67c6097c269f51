/*
 * Writes formatted text as RTF and moves it into and out of a QTextDocument, with RichDocument as
 * the form in between. Saving takes the document's blocks and fragments through FromTextDocument
 * to WriteRtf; loading goes through ReadRtf to ToTextDocument, while text that is not RTF is set
 * as plain text. The writer produces the body first, collecting fonts and colours as they occur,
 * and then puts the header tables in front. It remembers the formatting in force and writes only
 * changes.
 */
#include "RichTextCodec.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>
#include <optional>
#include <tuple>

namespace vemo {

namespace {

// 1440 twips and 96 pixels to the inch give exactly 15.
constexpr int kTwipsPerPixel = 1440 / 96;
// Windows-1252 byte of the bullet character, written before bulleted
// paragraphs for readers that do not know bullets.
constexpr const char* kBulletByte = "\\'95";

// Rounds to the nearest twip: 48 pixels become 720, and 0.5 pixels are 7.5 and become 8.
int twips(double pixels)
{
    return int(std::lround(pixels * kTwipsPerPixel));
}

// The paragraph's alignment, indents and spacing (twips) and bullet, as
// written.
auto paragraphProps(const RichParagraph& p)
{
    // Compared after rounding, so a difference that vanishes in whole twips brings no new \pard.
    return std::tuple(p.alignment, twips(p.leftIndent), twips(p.rightIndent), twips(p.firstIndent),
                      twips(p.spaceBefore), twips(p.spaceAfter), p.bullet);
}

// The character formatting in force at the end of the body so far. The false and 0 defaults are
// what a reader starts with, so they need no \b0 or \cf0; -1 matches no real value and makes the
// first setFormat write \f and \fs.
struct CharProps {
    int font = -1; // -1: not written yet
    int halfPoints = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int color = 0;
};

// Builds the RTF of one document. The body, tables and formatting state add up during write and
// are not reset, so each document needs a new writer.
class RtfWriter {
public:
    QString write(const RichDocument& document)
    {
        const RichParagraph* previous = nullptr;
        for (const RichParagraph& p : document.paragraphs) {
            // Paragraph properties hold until the next \pard.
            if (!previous || paragraphProps(*previous) != paragraphProps(p))
                writeParagraphProps(p);
            previous = &p;
            if (p.bullet) {
                m_body += QStringLiteral("{\\pntext%1\\tab}").arg(QLatin1String(kBulletByte));
                // The closing brace already ends \tab; a space written now would print as text.
                m_delimit = false;
            }
            for (const RichRun& run : p.runs) {
                setFormat(run.format);
                writeText(run.text);
            }
            // Written even without runs, so that an empty paragraph keeps its height. The format
            // stays in force in the next paragraph, because \pard does not reset character
            // formatting.
            setFormat(p.markFormat);
            word(QStringLiteral("\\par"));
            m_body += QStringLiteral("\r\n");
            m_delimit = false;
        }

        // The tables can be written only now that the body has registered its fonts and colours.
        // \deff0 names the font used first.
        QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl");
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            QString name = m_fonts[i];
            // A semicolon ends the table entry, so a name cannot contain one.
            name.remove(QLatin1Char(';'));
            rtf += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(escaped(name));
        }
        // The lone semicolon is the empty entry 0, the automatic colour, so the first of m_colors
        // has number 1.
        rtf += QStringLiteral("}\r\n{\\colortbl ;");
        for (const QColor& c : m_colors)
            rtf += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        rtf += QStringLiteral("}\r\n\\viewkind4\\uc1 \r\n");
        rtf += m_body;
        rtf += QStringLiteral("}\r\n");
        return rtf;
    }

private:
    // A control word; text that follows it is set off by a space.
    void word(const QString& w)
    {
        m_body += w;
        m_delimit = true;
    }

    void writeParagraphProps(const RichParagraph& p)
    {
        // \pard restores the defaults, so left alignment, zero measures and a missing bullet need
        // no word.
        word(QStringLiteral("\\pard"));
        switch (p.alignment) {
        case RichAlign::Left: break;
        case RichAlign::Center: word(QStringLiteral("\\qc")); break;
        case RichAlign::Right: word(QStringLiteral("\\qr")); break;
        case RichAlign::Justify: word(QStringLiteral("\\qj")); break;
        }
        // For example, a left indent of 48 pixels gives \li720 and a first indent of -24 gives
        // \fi-360.
        const std::pair<const char*, double> measures[] = {
            {"li", p.leftIndent},   {"ri", p.rightIndent}, {"fi", p.firstIndent},
            {"sb", p.spaceBefore}, {"sa", p.spaceAfter},
        };
        for (const auto& [name, pixels] : measures)
            if (const int value = twips(pixels); value != 0)
                word(QStringLiteral("\\%1%2").arg(QLatin1String(name)).arg(value));
        if (p.bullet) {
            // The star lets readers that do not know \pn skip the whole group.
            m_body += QStringLiteral("{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb%1}}").arg(QLatin1String(kBulletByte));
            m_delimit = false;
        }
    }

    void setFormat(const RichCharFormat& f)
    {
        const int font = fontIndex(f.family);
        // Sizes are in half points: 10.5 points give \fs21, while 11.3 give 22.6, rounded to
        // \fs23, which reads back as 11.5.
        const int halfPoints = int(std::lround(f.pointSize * 2));
        const int color = colorIndex(f.color);
        if (color != m_char.color)
            word(QStringLiteral("\\cf%1").arg(color));
        if (f.bold != m_char.bold)
            word(f.bold ? QStringLiteral("\\b") : QStringLiteral("\\b0"));
        if (f.italic != m_char.italic)
            word(f.italic ? QStringLiteral("\\i") : QStringLiteral("\\i0"));
        if (f.underline != m_char.underline)
            word(f.underline ? QStringLiteral("\\ul") : QStringLiteral("\\ulnone"));
        if (f.strikeOut != m_char.strikeOut)
            word(f.strikeOut ? QStringLiteral("\\strike") : QStringLiteral("\\strike0"));
        if (font != m_char.font)
            word(QStringLiteral("\\f%1").arg(font));
        if (halfPoints != m_char.halfPoints)
            word(QStringLiteral("\\fs%1").arg(halfPoints));
        m_char = {font, halfPoints, f.bold, f.italic, f.underline, f.strikeOut, color};
    }

    // Other characters below 0x20, newlines among them, and object placeholders are left out.
    void writeText(const QString& text)
    {
        for (const QChar c : text) {
            if (c == QLatin1Char('\t'))
                word(QStringLiteral("\\tab"));
            else if (c == QChar::LineSeparator)
                word(QStringLiteral("\\line"));
            else if (c.unicode() < 0x20 || c == QChar::ObjectReplacementCharacter)
                continue;
            else {
                m_body += escapedChar(c, m_delimit);
                m_delimit = false;
            }
        }
    }

    // The character as RTF text; a plain character after a control word is
    // set off by a space.
    static QString escapedChar(QChar c, bool afterWord)
    {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}')
            return QStringLiteral("\\") + c;
        // Without the space, \fs20 followed by the digit 5 would read as \fs205. The reader
        // swallows this space, so a space in the text needs a second one here.
        if (u >= 0x20 && u < 0x7F)
            return afterWord ? QStringLiteral(" ") + c : QString(c);
        // The euro sign, U+20AC, has byte 0x80 and becomes \'80. The code has exactly two digits,
        // so text may follow directly.
        if (const std::optional<uchar> byte = Windows1252Byte(c); byte && *byte >= 0x80)
            return QStringLiteral("\\'%1").arg(int(*byte), 2, 16, QLatin1Char('0'));
        // RTF writes a Unicode code unit as a signed 16-bit number.
        return QStringLiteral("\\u%1?").arg(u > 0x7FFF ? int(u) - 0x10000 : int(u));
    }

    static QString escaped(const QString& text)
    {
        QString s;
        for (const QChar c : text)
            if (c.unicode() >= 0x20)
                s += escapedChar(c, false);
        return s;
    }

    // The position in the list is the N of \fN already written in the body, so entries may only be
    // appended.
    int fontIndex(const QString& family)
    {
        qsizetype i = m_fonts.indexOf(family);
        if (i < 0) {
            m_fonts << family;
            i = m_fonts.size() - 1;
        }
        return int(i);
    }

    // 0 is the automatic colour.
    int colorIndex(const QColor& color)
    {
        if (!color.isValid())
            return 0;
        // QColor also compares alpha and colour model; reducing to plain RGB keeps one table entry
        // per printed colour.
        const QColor rgb(color.red(), color.green(), color.blue());
        qsizetype i = m_colors.indexOf(rgb);
        if (i < 0) {
            m_colors << rgb;
            i = m_colors.size() - 1;
        }
        return int(i) + 1;
    }

    QString m_body;
    // True while the body ends in a control word that a plain character would run into.
    bool m_delimit = false;
    CharProps m_char;
    QStringList m_fonts;
    QList<QColor> m_colors;
};

// --- QTextDocument ----------------------------------------------------------------

RichCharFormat richFormat(const QTextCharFormat& f, const QFont& defaultFont)
{
    // A size that neither the format nor the default font gives stays at the 12 points set here.
    RichCharFormat r;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        r.family = families.first();
    else if (!f.stringProperty(QTextFormat::FontFamily).isEmpty())
        r.family = f.stringProperty(QTextFormat::FontFamily);
    else
        r.family = defaultFont.families().value(0, defaultFont.family());

    // Points come before pixels, and the format before the default font. Pixels count 96 to the
    // inch, so 16 pixels are 12 points.
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        r.pointSize = f.fontPointSize();
    else if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
        r.pointSize = f.intProperty(QTextFormat::FontPixelSize) * 72.0 / 96.0;
    else if (defaultFont.pointSizeF() > 0)
        r.pointSize = defaultFont.pointSizeF();
    else if (defaultFont.pixelSize() > 0)
        r.pointSize = defaultFont.pixelSize() * 72.0 / 96.0;

    // An unset property reads as zero or false, so hasProperty is asked first; otherwise a bold
    // default font would be lost. Weights above Medium, such as DemiBold, count as bold.
    r.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() > QFont::Medium : defaultFont.bold();
    r.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : defaultFont.italic();
    r.underline = f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)
                      ? f.fontUnderline()
                      : defaultFont.underline();
    r.strikeOut = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : defaultFont.strikeOut();
    // Without a brush the colour stays invalid, which is written as \cf0 rather than as an
    // explicit black.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
        const QColor c = f.foreground().color();
        r.color = QColor(c.red(), c.green(), c.blue());
    }
    return r;
}

// Sets the false styles too, so that a bold or italic default font of the document does not show
// through.
QTextCharFormat textFormat(const RichCharFormat& r)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{r.family});
    f.setFontPointSize(r.pointSize);
    f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(r.italic);
    f.setFontUnderline(r.underline);
    f.setFontStrikeOut(r.strikeOut);
    if (r.color.isValid())
        f.setForeground(r.color);
    return f;
}

RichAlign richAlign(Qt::Alignment a)
{
    // The value is a set of flags that may include a vertical part, so single bits are tested.
    if (a & Qt::AlignJustify)
        return RichAlign::Justify;
    if (a & Qt::AlignHCenter)
        return RichAlign::Center;
    if (a & Qt::AlignRight)
        return RichAlign::Right;
    return RichAlign::Left;
}

Qt::Alignment textAlign(RichAlign a)
{
    switch (a) {
    case RichAlign::Left: break;
    case RichAlign::Center: return Qt::AlignHCenter;
    case RichAlign::Right: return Qt::AlignRight;
    case RichAlign::Justify: return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

QTextBlockFormat blockFormat(const RichParagraph& p)
{
    QTextBlockFormat f;
    f.setAlignment(textAlign(p.alignment));
    f.setLeftMargin(p.leftIndent);
    f.setRightMargin(p.rightIndent);
    f.setTextIndent(p.firstIndent);
    f.setTopMargin(p.spaceBefore);
    f.setBottomMargin(p.spaceAfter);
    return f;
}

} // namespace

QString WriteRtf(const RichDocument& document)
{
    return RtfWriter().write(document);
}

RichDocument FromTextDocument(const QTextDocument& document)
{
    RichDocument rich;
    const QFont defaultFont = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        RichParagraph p;
        p.alignment = richAlign(bf.alignment());
        p.leftIndent = bf.leftMargin();
        p.rightIndent = bf.rightMargin();
        p.firstIndent = bf.textIndent();
        p.spaceBefore = bf.topMargin();
        p.spaceAfter = bf.bottomMargin();
        // Membership in a list of whatever style counts as a bullet, numbered lists included.
        p.bullet = block.textList() != nullptr;
        p.markFormat = richFormat(block.charFormat(), defaultFont);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QString text = fragment.text();
            text.remove(QChar::ObjectReplacementCharacter);
            if (text.isEmpty())
                continue;
            const RichCharFormat format = richFormat(fragment.charFormat(), defaultFont);
            // Neighbouring fragments may differ only in properties RichCharFormat does not hold;
            // these join into one run.
            if (!p.runs.isEmpty() && p.runs.back().format == format)
                p.runs.back().text += text;
            else
                p.runs << RichRun{text, format};
        }
        rich.paragraphs << p;
    }
    return rich;
}

void ToTextDocument(const RichDocument& rich, QTextDocument* document)
{
    // Turning undo off discards the history and keeps the edits below out of it.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    QTextCursor cursor(document);
    QTextList* list = nullptr;
    for (qsizetype i = 0; i < rich.paragraphs.size(); ++i) {
        const RichParagraph& p = rich.paragraphs[i];
        // A cleared document still has one empty block. The first paragraph takes it over, as
        // inserting another would leave an empty line on top.
        if (i == 0) {
            cursor.setBlockFormat(blockFormat(p));
            cursor.setBlockCharFormat(textFormat(p.markFormat));
        } else {
            cursor.insertBlock(blockFormat(p), textFormat(p.markFormat));
        }
        // A plain paragraph ends the list, so later bullets start a new one.
        if (!p.bullet) {
            list = nullptr;
        } else if (list) {
            list->add(cursor.block());
        } else {
            QTextListFormat bullets;
            bullets.setStyle(QTextListFormat::ListDisc);
            bullets.setIndent(1);
            list = cursor.createList(bullets);
        }
        for (const RichRun& run : p.runs)
            cursor.insertText(run.text, textFormat(run.format));
    }
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
}

QString TextDocumentToRtf(const QTextDocument& document)
{
    return WriteRtf(FromTextDocument(document));
}

void RtfToTextDocument(const QString& rtf, QTextDocument* document)
{
    if (IsRtf(rtf)) {
        ToTextDocument(ReadRtf(rtf), document);
        return;
    }
    // ReadRtf would give plain text a fixed default format; setPlainText leaves it in the
    // document's default font.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QString text = rtf;
    // Pairs go first, or each \r\n would become two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    document->setPlainText(text);
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
}

} // namespace vemo
