#pragma once
// Rich text: formatted text as reports print it (paragraphs of runs with their
// fonts, sizes, styles and colours, and the paragraphs' alignment and
// indents), and a reader of the rich-text format (RTF) in the subset the
// system's rich edits write:
//
//   font table (\fonttbl, \fN names), colour table (\colortbl, \redN
//   \greenN \blueN), \deff, \plain, \f, \fs (half points), \b, \i, \ul and
//   \ulnone, \strike, \cf; \pard, \ql \qc \qr \qj, \li \ri \fi \sb \sa
//   (twips); bulleted paragraphs (\pn groups with \pnlvlblt); \par,
//   \line, \tab; \'hh in Windows-1252, \uN with \ucN, \~ \_ \- and the
//   escaped \\ \{ \}; named punctuation (\bullet, \emdash, \endash,
//   \lquote, \rquote, \ldblquote, \rdblquote).
//
// Other destinations (other \*-groups, style sheet, document info, pictures,
// headers and footers, list texts) are skipped; other control words are
// ignored. RichTextCodec.h writes this subset and moves it to and from a
// QTextDocument.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vemo {

enum class RichAlign : quint8 { Left, Center, Right, Justify };

struct RichCharFormat {
    QString family = QStringLiteral("Arial"); // as the text names it; mapped when printed
    double pointSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color; // invalid: the default colour (black)

    // The report font of this format (family mapped).
    QFont Font() const;
    static RichCharFormat FromFont(const QFont& font, const QColor& color = {});
    bool operator==(const RichCharFormat&) const = default;
};

struct RichRun {
    QString text;
    RichCharFormat format;
    bool operator==(const RichRun&) const = default;
};

struct RichParagraph {
    RichAlign alignment = RichAlign::Left;
    // Report pixels (1/96 inch).
    double leftIndent = 0;
    double rightIndent = 0;
    double firstIndent = 0; // of the first line, from the left indent
    double spaceBefore = 0;
    double spaceAfter = 0;
    bool bullet = false; // a bulleted paragraph
    QList<RichRun> runs;
    RichCharFormat markFormat; // the paragraph mark's format: the height of an empty paragraph

    QString Text() const;
    bool operator==(const RichParagraph&) const = default;
};

struct RichDocument {
    QList<RichParagraph> paragraphs;

    // The paragraphs' texts, one line each.
    QStringList Lines() const;
    QString PlainText() const;
    bool IsEmpty() const;

    // One paragraph per line of the text, all in the given format.
    static RichDocument FromPlainText(const QString& text, const RichCharFormat& format,
                                      RichAlign alignment = RichAlign::Left);
    bool operator==(const RichDocument&) const = default;
};

// Whether the text is in the rich-text format (begins "{\rtf").
bool IsRtf(const QString& text);

// Reads rich-text-format text. Text that is not RTF reads as plain text in
// the default format.
RichDocument ReadRtf(const QString& rtf);
// The same from bytes (a file or a blob field), read as Windows-1252.
RichDocument ReadRtf(const QByteArray& rtf);

// Windows-1252 bytes as text.
QString DecodeWindows1252(const QByteArray& bytes);
// The Windows-1252 byte of a character, when the code page has it (the five
// bytes the code page leaves unassigned are never given).
std::optional<uchar> Windows1252Byte(QChar c);

} // namespace vemo
