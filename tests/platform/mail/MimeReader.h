/*
 * ParseMime cuts a message at its first empty line, fills the headers, and calls itself on each
 * piece between boundary lines, which gives a tree of MimePart. Bodies are kept as they came;
 * Decoded undoes the transfer encoding when asked, and DecodeWords is a separate step for header
 * values. The headers must be in place before the boundary can be looked up, since Param reads
 * them.
 */
#pragma once
// Takes a received Internet message apart the way a mail reader would:
// unfolded headers, RFC 2047 words decoded, multipart bodies split, parts
// decoded from quoted-printable or base64. Only what the tests check.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>

namespace vemo::test {

struct MimePart {
    QMultiMap<QString, QByteArray> headers; // lower-case names, unfolded raw values
    QByteArray body;                        // as transferred
    QList<MimePart> parts;                  // of a multipart body

    // For a header that occurs more than once this gives the one inserted last. A missing header
    // and an empty one both give an empty array; HasHeader tells them apart.
    QByteArray Header(const char* name) const { return headers.value(QString::fromLatin1(name).toLower()); }
    bool HasHeader(const char* name) const { return headers.contains(QString::fromLatin1(name).toLower()); }
    // The body decoded by its Content-Transfer-Encoding.
    QByteArray Decoded() const;
    // A parameter of a header ("boundary", "filename").
    QByteArray Param(const char* header, const char* param) const;
};

// Decodes only UTF-8 words in B encoding; other encoded words stay in the text as they are.
inline QString DecodeWords(const QByteArray& value)
{
    // The last group swallows the white space between two encoded words, which is not part of the
    // text. Its lookahead leaves a blank before ordinary text alone.
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?=(\\s+(?==\\?))?"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromLatin1(value);
    // Bytes are gathered first and converted once at the end, because a character may be split
    // over two words: C3 closing one and A7 opening the next make a single letter.
    QByteArray out;
    qsizetype at = 0;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at).toUtf8();
        out += QByteArray::fromBase64(m.captured(1).toLatin1());
        at = m.capturedEnd();
    }
    out += text.mid(at).toUtf8();
    return QString::fromUtf8(out);
}

inline QByteArray DecodeQuotedPrintable(const QByteArray& qp)
{
    QByteArray out;
    for (qsizetype i = 0; i < qp.size(); ++i) {
        // A soft line break: skipping two here and one in the loop drops all three characters.
        if (qp[i] == '=' && qp.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else if (qp[i] == '=' && i + 2 < qp.size()) {
            out += char(qp.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += qp[i];
        }
    }
    return out;
}

inline MimePart ParseMime(const QByteArray& text)
{
    MimePart part;
    qsizetype split = text.indexOf("\r\n\r\n");
    const QByteArray head = split < 0 ? text : text.left(split);
    part.body = split < 0 ? QByteArray() : text.mid(split + 4);
    QByteArray unfolded = head;
    // Unfolding must come before the split into lines, or a continuation line would be taken for a
    // header of its own or lost.
    unfolded.replace("\r\n ", " ");
    unfolded.replace("\r\n\t", " ");
    for (const QByteArray& line : unfolded.split('\n')) {
        const QByteArray l = line.trimmed();
        const qsizetype colon = l.indexOf(':');
        if (colon > 0)
            part.headers.insert(QString::fromLatin1(l.left(colon)).toLower(), l.mid(colon + 1).trimmed());
    }
    const QByteArray boundary = part.Param("content-type", "boundary");
    if (!boundary.isEmpty()) {
        const QList<QByteArray> pieces = part.body.split('\n');
        QByteArray current;
        bool inside = false;
        for (const QByteArray& raw : pieces) {
            const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
            if (line == "--" + boundary || line == "--" + boundary + "--") {
                // A boundary line closes the piece before it. Text ahead of the first boundary and
                // after the closing one is never collected.
                if (inside)
                    part.parts << ParseMime(current);
                current.clear();
                inside = line == "--" + boundary;
                continue;
            }
            if (inside)
                current += line + "\r\n";
        }
    }
    return part;
}

inline QByteArray MimePart::Decoded() const
{
    const QByteArray encoding = Header("content-transfer-encoding").toLower();
    if (encoding == "base64")
        return QByteArray::fromBase64(body);
    if (encoding == "quoted-printable")
        return DecodeQuotedPrintable(body);
    return body;
}

inline QByteArray MimePart::Param(const char* header, const char* param) const
{
    const QByteArray value = Header(header);
    for (const QByteArray& piece : value.split(';')) {
        const QByteArray p = piece.trimmed();
        const QByteArray key = QByteArray(param) + '=';
        // The name is matched without regard to case, but the value keeps its case, as boundaries
        // are case-sensitive.
        if (p.toLower().startsWith(key.toLower())) {
            QByteArray v = p.mid(key.size());
            if (v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

} // namespace vemo::test
