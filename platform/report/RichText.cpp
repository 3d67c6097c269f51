/*
 * Holds the rich-text model and the RTF reader that fills it. ReadRtf sends text without the RTF
 * signature to FromPlainText and passes the rest through RtfReader in a single pass. There, braces
 * save and restore the formatting state, control words change it, and characters gather into runs
 * until a paragraph ends. Byte input is first decoded as Windows-1252, with the same decoder that
 * serves hexadecimal escapes and, turned round, Windows1252Byte.
 */
#include "RichText.h"

#include "ReportFont.h"

#include <QHash>
#include <QSet>

#include <utility>
#include <vector>

namespace vemo {

// --- Model ----------------------------------------------------------------------

QFont RichCharFormat::Font() const
{
    int styles = 0;
    if (bold)
        styles |= fsBold;
    if (italic)
        styles |= fsItalic;
    if (underline)
        styles |= fsUnderline;
    if (strikeOut)
        styles |= fsStrikeOut;
    return ReportFont(family, pointSize, styles);
}

RichCharFormat RichCharFormat::FromFont(const QFont& font, const QColor& color)
{
    RichCharFormat f;
    f.family = font.family();
    // A font sized in pixels reports no point size; at 96 pixels per inch, 16 pixels become 12
    // points.
    f.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    f.bold = font.bold();
    f.italic = font.italic();
    f.underline = font.underline();
    f.strikeOut = font.strikeOut();
    f.color = color;
    return f;
}

QString RichParagraph::Text() const
{
    QString s;
    for (const RichRun& run : runs)
        s += run.text;
    return s;
}

QStringList RichDocument::Lines() const
{
    QStringList lines;
    for (const RichParagraph& p : paragraphs)
        lines << p.Text();
    return lines;
}

QString RichDocument::PlainText() const
{
    return Lines().join(QLatin1Char('\n'));
}

bool RichDocument::IsEmpty() const
{
    // Paragraphs alone do not count as content: a document of blank lines is empty.
    for (const RichParagraph& p : paragraphs)
        for (const RichRun& run : p.runs)
            if (!run.text.isEmpty())
                return false;
    return true;
}

RichDocument RichDocument::FromPlainText(const QString& text, const RichCharFormat& format, RichAlign alignment)
{
    RichDocument doc;
    // Empty text gives no paragraph at all, while "a" followed by a line break gives two, the
    // second without runs.
    if (text.isEmpty())
        return doc;
    QString normalized = text;
    // The pairs go first; otherwise the next step would turn each one into two breaks.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& line : normalized.split(QLatin1Char('\n'))) {
        RichParagraph p;
        p.alignment = alignment;
        p.markFormat = format;
        if (!line.isEmpty())
            p.runs << RichRun{line, format};
        doc.paragraphs << p;
    }
    return doc;
}

bool IsRtf(const QString& text)
{
    // The match is exact and at the very start, so even a leading space makes the text plain.
    return text.startsWith(QStringLiteral("{\\rtf"));
}

QString DecodeWindows1252(const QByteArray& bytes)
{
    // 0x80-0x9F differ from Latin-1; 0 marks the five unassigned codes.
    static const char16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    QString s;
    s.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // 0x80 becomes U+20AC, while the unassigned 0x81 falls through to U+0081. Each byte gives
        // exactly one character, which the calls that take at(0) of a single byte rely on.
        if (b >= 0x80 && b <= 0x9F && high[b - 0x80])
            s += QChar(high[b - 0x80]);
        else
            s += QChar(b);
    }
    return s;
}

std::optional<uchar> Windows1252Byte(QChar c)
{
    // The decoder's table turned round; bytes the code page leaves unassigned
    // (they decode to control characters) are not used.
    static const QHash<char16_t, uchar> bytes = [] {
        QHash<char16_t, uchar> table;
        // Built once, on first use. Byte 0x80 is entered under U+20AC; 0x81 decodes to U+0081,
        // below 0xA0, and stays out, so looking up U+0081 yields nullopt.
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QChar decoded = DecodeWindows1252(QByteArray(1, char(b))).at(0);
            if (decoded.unicode() >= 0xA0)
                table.insert(decoded.unicode(), uchar(b));
        }
        return table;
    }();
    if (c.unicode() < 0x80)
        return uchar(c.unicode());
    const auto it = bytes.constFind(c.unicode());
    if (it == bytes.constEnd())
        return std::nullopt;
    return *it;
}

// --- Reader -----------------------------------------------------------------------

namespace {

// An inch is 1440 twips or 96 report pixels, so one pixel is 15 twips and \li720 is an indent of
// 48.
constexpr double kTwipsPerPixel = 1440.0 / 96.0;

// Numbering: a paragraph-numbering group (\pn), which tells whether the
// paragraph is bulleted.
enum class Destination : quint8 { Text, FontTable, ColorTable, Numbering, Skip };

// Kept apart from the character properties because \pard resets only these and \plain only the
// others.
struct ParagraphProps {
    RichAlign alignment = RichAlign::Left;
    double leftIndent = 0;
    double rightIndent = 0;
    double firstIndent = 0;
    double spaceBefore = 0;
    double spaceAfter = 0;
    bool bullet = false;
};

// What an opening brace saves and the closing one restores. The font and colour tables and the
// collected runs live in the reader instead, since they must outlast the group that produced them.
struct GroupState {
    Destination destination = Destination::Text;
    int fontIndex = -1; // -1: the default font
    double pointSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int colorIndex = 0; // 0: automatic colour
    int unicodeSkip = 1;
    ParagraphProps para;
};

// Reads one text once: nothing resets the tables, runs or state for a second read.
class RtfReader {
public:
    explicit RtfReader(const QString& text) : m_text(text) {}

    RichDocument read()
    {
        const qsizetype n = m_text.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = m_text[i];
            if (c == QLatin1Char('{')) {
                m_stack.push_back(m_state);
                m_afterStar = false;
                ++i;
            } else if (c == QLatin1Char('}')) {
                closeGroup();
                m_afterStar = false;
                ++i;
            } else if (c == QLatin1Char('\\')) {
                i = readControl(i + 1);
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                // Bare line breaks only wrap the RTF source; paragraphs come from \par or an
                // escaped break.
                ++i;
            } else {
                addChar(c);
                ++i;
            }
        }
        // Input may stop inside a group or without a final \par. Leftover text still becomes a
        // paragraph, but no blank one is added when nothing is left.
        flushFontName();
        if (!m_runs.isEmpty())
            endParagraph();
        return m_doc;
    }

private:
    void closeGroup()
    {
        // Must come before the state is restored, which loses the destination; it stores a last
        // font name that had no semicolon.
        if (m_state.destination == Destination::FontTable)
            flushFontName();
        // A surplus closing brace is ignored.
        if (m_stack.empty())
            return;
        m_state = m_stack.back();
        m_stack.pop_back();
    }

    // Reads the control word or symbol that starts at i (just past the
    // backslash) and returns the position after it.
    qsizetype readControl(qsizetype i)
    {
        const qsizetype n = m_text.size();
        if (i >= n)
            return i;
        const QChar c = m_text[i];
        if (!isAsciiLetter(c))
            return readSymbol(i);
        const qsizetype start = i;
        while (i < n && isAsciiLetter(m_text[i]))
            ++i;
        const QString word = m_text.mid(start, i - start);
        bool hasParam = false;
        int param = 0;
        // In \fs24 the word is "fs" and the number 24. A lone minus or a number too large for int
        // reads as 0 but still counts as given.
        if (i < n && (m_text[i] == QLatin1Char('-') || m_text[i].isDigit())) {
            const qsizetype pstart = i;
            ++i;
            while (i < n && m_text[i].isDigit())
                ++i;
            param = m_text.mid(pstart, i - pstart).toInt();
            hasParam = true;
        }
        // One space belongs to the control word as its delimiter; a second one is text.
        if (i < n && m_text[i] == QLatin1Char(' '))
            ++i;
        controlWord(word, hasParam, param);
        return i;
    }

    qsizetype readSymbol(qsizetype i)
    {
        const QChar c = m_text[i];
        m_afterStar = false;
        switch (c.unicode()) {
        case '\'': {
            bool ok = false;
            // \'e9 becomes byte 0xE9 and then one decoded character. The quote and two digits are
            // passed over even when they are not hexadecimal, and a result past the end simply
            // stops the read loop.
            const int code = m_text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok)
                addChar(DecodeWindows1252(QByteArray(1, char(code))).at(0));
            return i + 3;
        }
        case '\\':
        case '{':
        case '}': addChar(c); break;
        case '~': addChar(QChar(0x00A0)); break;
        case '_': addChar(QLatin1Char('-')); break;
        case '-': break; // optional hyphen
        case '*':
            // An ignorable destination: of those the reader knows only the
            // paragraph numbering (\*\pn) matters, and none carries printed
            // text.
            m_state.destination = Destination::Skip;
            // Lets a \pn that follows at once replace the Skip destination just set.
            m_afterStar = true;
            return i + 1;
        case '\r':
        case '\n': controlWord(QStringLiteral("par"), false, 0); break;
        default: break;
        }
        return i + 1;
    }

    void controlWord(const QString& word, bool hasParam, int param)
    {
        // Text in groups opened by these words is left out, including page headers and footers and
        // the literal bullet or number of a list item. The skip ends when the group closes and the
        // saved state returns.
        static const QSet<QString> skipped = {
            QStringLiteral("stylesheet"), QStringLiteral("info"),      QStringLiteral("pict"),
            QStringLiteral("header"),     QStringLiteral("headerl"),   QStringLiteral("headerr"),
            QStringLiteral("headerf"),    QStringLiteral("footer"),    QStringLiteral("footerl"),
            QStringLiteral("footerr"),    QStringLiteral("footerf"),   QStringLiteral("listtable"),
            QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"), QStringLiteral("generator"),
            QStringLiteral("pntext"),     QStringLiteral("pntxta"),    QStringLiteral("pntxtb"),
            QStringLiteral("listtext"),   QStringLiteral("fldinst"),   QStringLiteral("object"),
            QStringLiteral("xmlnstbl"),   QStringLiteral("themedata"), QStringLiteral("latentstyles"),
            QStringLiteral("colorschememapping"), QStringLiteral("datastore"), QStringLiteral("falt"),
            QStringLiteral("panose"),
        };
        // Read and cleared together, so the star counts only for the word right after it.
        const bool afterStar = std::exchange(m_afterStar, false);
        if (word == QLatin1String("pn") && (afterStar || m_state.destination == Destination::Text)) {
            m_state.destination = Destination::Numbering;
            // In {\rtf1{\*\pn\pnlvlblt}} two states are stacked when \pn is read, so the depth is
            // 2 and entry 1 is the state that the inner closing brace restores. Marking the
            // current state instead would lose the bullet at that brace.
            m_numberingDepth = m_stack.size();
            return;
        }
        if (m_state.destination == Destination::Skip)
            return;
        // A switch without a number means on: \b gives 1 and \b0 gives 0.
        const int value = hasParam ? param : 1;
        if (m_state.destination == Destination::Numbering) {
            // A bullet level marks the paragraph the group belongs to: the
            // state the group restores when it closes.
            if (word == QLatin1String("pnlvlblt") && m_numberingDepth > 0 && m_numberingDepth <= m_stack.size())
                m_stack[m_numberingDepth - 1].para.bullet = true;
            return;
        }
        if (word == QLatin1String("fonttbl")) {
            m_state.destination = Destination::FontTable;
        } else if (word == QLatin1String("colortbl")) {
            m_state.destination = Destination::ColorTable;
            m_colorPending = false;
        } else if (skipped.contains(word)) {
            m_state.destination = Destination::Skip;
        } else if (m_state.destination == Destination::FontTable) {
            // Inside the table \f starts an entry rather than choosing a font. The pending name is
            // stored first, while m_fontIndex still holds its own number.
            if (word == QLatin1String("f")) {
                flushFontName();
                m_fontIndex = param;
            }
        } else if (m_state.destination == Destination::ColorTable) {
            if (word == QLatin1String("red"))
                m_color.setRed(param), m_colorPending = true;
            else if (word == QLatin1String("green"))
                m_color.setGreen(param), m_colorPending = true;
            else if (word == QLatin1String("blue"))
                m_color.setBlue(param), m_colorPending = true;
        } else if (word == QLatin1String("deff")) {
            m_defaultFont = param;
        } else if (word == QLatin1String("plain")) {
            const ParagraphProps para = m_state.para;
            const int skip = m_state.unicodeSkip;
            m_state = GroupState{};
            m_state.para = para;
            m_state.unicodeSkip = skip;
        } else if (word == QLatin1String("f")) {
            m_state.fontIndex = param;
        } else if (word == QLatin1String("fs")) {
            // The size is in half points: \fs24 is 12 points. A missing, zero or negative size
            // keeps the current one.
            if (hasParam && param > 0)
                m_state.pointSize = param / 2.0;
        } else if (word == QLatin1String("b")) {
            m_state.bold = value != 0;
        } else if (word == QLatin1String("i")) {
            m_state.italic = value != 0;
        } else if (word == QLatin1String("ulnone")) {
            // Must precede the prefix test below: "ulnone" has six letters, passes it, and would
            // switch underlining on.
            m_state.underline = false;
        } else if (word.startsWith(QLatin1String("ul")) && word.size() <= 6) {
            // \ul, \uld, \uldb, \ulw, ...; \ul0 switches it off.
            m_state.underline = value != 0;
        } else if (word == QLatin1String("strike")) {
            m_state.strikeOut = value != 0;
        } else if (word == QLatin1String("cf")) {
            m_state.colorIndex = param;
        } else if (word == QLatin1String("uc")) {
            m_state.unicodeSkip = param;
        } else if (word == QLatin1String("u")) {
            addChar(QChar(char16_t(param < 0 ? param + 65536 : param)));
            m_pendingSkip = m_state.unicodeSkip;
        } else if (word == QLatin1String("pard")) {
            m_state.para = ParagraphProps{};
        } else if (word == QLatin1String("ql")) {
            m_state.para.alignment = RichAlign::Left;
        } else if (word == QLatin1String("qc")) {
            m_state.para.alignment = RichAlign::Center;
        } else if (word == QLatin1String("qr")) {
            m_state.para.alignment = RichAlign::Right;
        } else if (word == QLatin1String("qj")) {
            m_state.para.alignment = RichAlign::Justify;
        } else if (word == QLatin1String("li")) {
            m_state.para.leftIndent = param / kTwipsPerPixel;
        } else if (word == QLatin1String("ri")) {
            m_state.para.rightIndent = param / kTwipsPerPixel;
        } else if (word == QLatin1String("fi")) {
            m_state.para.firstIndent = param / kTwipsPerPixel;
        } else if (word == QLatin1String("sb")) {
            m_state.para.spaceBefore = param / kTwipsPerPixel;
        } else if (word == QLatin1String("sa")) {
            m_state.para.spaceAfter = param / kTwipsPerPixel;
        } else if (word == QLatin1String("par")) {
            endParagraph();
        } else if (word == QLatin1String("line")) {
            // Breaks the line inside the paragraph, so indents and spacing do not start anew.
            addChar(QChar(QChar::LineSeparator));
        } else if (word == QLatin1String("tab")) {
            addChar(QLatin1Char('\t'));
        } else if (word == QLatin1String("bullet")) {
            addChar(QChar(0x2022));
        } else if (word == QLatin1String("emdash")) {
            addChar(QChar(0x2014));
        } else if (word == QLatin1String("endash")) {
            addChar(QChar(0x2013));
        } else if (word == QLatin1String("lquote")) {
            addChar(QChar(0x2018));
        } else if (word == QLatin1String("rquote")) {
            addChar(QChar(0x2019));
        } else if (word == QLatin1String("ldblquote")) {
            addChar(QChar(0x201C));
        } else if (word == QLatin1String("rdblquote")) {
            addChar(QChar(0x201D));
        }
    }

    void addChar(QChar c)
    {
        // The fallback characters that follow a \u count escaped bytes and
        // plain characters alike.
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        switch (m_state.destination) {
        case Destination::Skip:
        case Destination::Numbering: return;
        case Destination::FontTable:
            if (c == QLatin1Char(';'))
                flushFontName();
            else
                m_fontName += c;
            return;
        case Destination::ColorTable:
            if (c == QLatin1Char(';')) {
                // Each semicolon adds an entry, so positions match the \cf numbers. In {\colortbl
                // ;\red255\green0\blue0;} entry 0 had no components and stays invalid, and entry 1
                // is red.
                m_colors.push_back(m_colorPending ? m_color : QColor());
                // Components an entry does not name count as 0.
                m_color = QColor(0, 0, 0);
                m_colorPending = false;
            }
            return;
        case Destination::Text: break;
        }
        const RichCharFormat format = currentFormat();
        // Neighbouring characters of equal format share a run, so a new run starts only where the
        // format changes.
        if (!m_runs.isEmpty() && m_runs.back().format == format)
            m_runs.back().text += c;
        else
            m_runs << RichRun{QString(c), format};
    }

    void flushFontName()
    {
        // Harmless to call again: in {\f0 Arial;} the semicolon stores the name and clears it, and
        // the closing brace then finds nothing to store.
        const QString name = m_fontName.trimmed();
        if (m_fontIndex >= 0 && !name.isEmpty())
            m_fonts.insert(m_fontIndex, name);
        m_fontName.clear();
    }

    RichCharFormat currentFormat() const
    {
        RichCharFormat f;
        // The family falls back in steps: the chosen font, the \deff font, then Arial. A number
        // missing from the table therefore prints in the default font.
        const int index = m_state.fontIndex >= 0 ? m_state.fontIndex : m_defaultFont;
        f.family = m_fonts.value(index, m_fonts.value(m_defaultFont, QStringLiteral("Arial")));
        f.pointSize = m_state.pointSize;
        f.bold = m_state.bold;
        f.italic = m_state.italic;
        f.underline = m_state.underline;
        f.strikeOut = m_state.strikeOut;
        // Index 0 and numbers outside the table leave the colour invalid, which means automatic.
        if (m_state.colorIndex > 0 && m_state.colorIndex < int(m_colors.size()))
            f.color = m_colors[size_t(m_state.colorIndex)];
        return f;
    }

    void endParagraph()
    {
        RichParagraph p;
        // Properties are read when the paragraph ends, so an alignment word anywhere before \par
        // governs all of it. They are not reset here: the next paragraph inherits them until \pard
        // or the end of the group.
        const ParagraphProps& props = m_state.para;
        p.alignment = props.alignment;
        p.leftIndent = props.leftIndent;
        p.rightIndent = props.rightIndent;
        p.firstIndent = props.firstIndent;
        p.spaceBefore = props.spaceBefore;
        p.spaceAfter = props.spaceAfter;
        p.bullet = props.bullet;
        p.runs = m_runs;
        // With no runs, this format is all that tells how tall the blank line is.
        p.markFormat = currentFormat();
        m_doc.paragraphs << p;
        m_runs.clear();
    }

    static bool isAsciiLetter(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    }

    // A reference, so the caller's string must outlive the reader.
    const QString& m_text;
    RichDocument m_doc;
    QList<RichRun> m_runs;
    GroupState m_state;
    std::vector<GroupState> m_stack;
    QHash<int, QString> m_fonts;
    int m_defaultFont = 0;
    int m_fontIndex = -1;
    QString m_fontName;
    std::vector<QColor> m_colors;
    QColor m_color{0, 0, 0};
    bool m_colorPending = false;
    int m_pendingSkip = 0;
    bool m_afterStar = false;     // the last token was \*
    size_t m_numberingDepth = 0;  // group depth of the open \pn group
};

} // namespace

RichDocument ReadRtf(const QString& rtf)
{
    if (!IsRtf(rtf))
        return RichDocument::FromPlainText(rtf, RichCharFormat{});
    // The reader lives only within this statement, so its reference to rtf stays valid.
    return RtfReader(rtf).read();
}

RichDocument ReadRtf(const QByteArray& rtf)
{
    // Control words and hexadecimal escapes are ASCII and decode unchanged; only raw bytes from
    // 0x80 up depend on the code page.
    return ReadRtf(DecodeWindows1252(rtf));
}

} // namespace vemo
