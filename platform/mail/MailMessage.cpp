/*
 * Turns a message into the bytes of an Internet mail: header lines, a quoted-printable text part
 * and base64 attachments, all with CRLF line ends. CheckMessage belongs before BuildMime, because
 * BuildMime writes addresses as they stand and relies on their being plain ASCII. Recipients
 * supplies the delivery list including blind copies, which BuildMime leaves out of the headers.
 * The helpers share no changing state; each returns a finished piece of text that its caller joins
 * on, and the header helpers fold long values themselves.
 */
#include "MailMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimeZone>

namespace vemo::mail {

namespace {

const QByteArray kCrlf = QByteArrayLiteral("\r\n");
// An encoded word "=?UTF-8?B?...?=" may be 75 characters long: 12 of them
// are the frame, the rest base64 of at most 45 bytes (60 characters).
constexpr int kEncodedWordBytes = 45;
constexpr int kQpLineLength = 76;
// A multiple of 4, so each full line holds whole base64 groups (57 bytes of data).
constexpr int kBase64LineLength = 76;

// Line breaks and tabs fail the test, so text that passes can go into a header line unencoded.
// Empty text passes.
bool isPrintableAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// An address as the user sees it in a message: control characters shown as
// blanks.
QString shown(const QString& address)
{
    QString s = address;
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return s.trimmed();
}

// Each word has to decode on its own, so the text is cut between characters, not between bytes.
// Twenty-five "é" are 50 bytes: after 22 of them the chunk has 44, two more would make 46, so a
// second word takes the last 3.
QByteArray encodedWords(const QString& text)
{
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // One character: a surrogate pair stays together.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        i += n - 1;
        if (chunk.size() + bytes.size() > kEncodedWordBytes) {
            words << chunk;
            chunk.clear();
        }
        chunk += bytes;
    }
    // Empty text still gives one word, with nothing between its frame.
    if (!chunk.isEmpty() || words.isEmpty())
        words << chunk;
    QByteArray out;
    for (const QByteArray& w : words) {
        // The fold adds no blank to the text, since readers drop white space between neighbouring
        // encoded words.
        if (!out.isEmpty())
            out += kCrlf + ' ';
        out += "=?UTF-8?B?" + w.toBase64() + "?=";
    }
    return out;
}

// A display name: a quoted string when it is plain ASCII, else encoded
// words.
QByteArray displayName(const QString& name)
{
    // A plain name containing "=?" is encoded as well, or a reader could take it for an encoded
    // word.
    if (isPrintableAscii(name) && !name.contains(QStringLiteral("=?"))) {
        QByteArray quoted = "\"";
        for (const QChar c : name) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                quoted += '\\';
            quoted += char(c.unicode());
        }
        return quoted + '"';
    }
    return encodedWords(name);
}

// Without a name the bare address is written, with no angle brackets. The Latin-1 conversion loses
// nothing only for addresses that pass IsValidAddress.
QByteArray mailbox(const Address& a)
{
    const QByteArray addr = a.address.trimmed().toLatin1();
    const QString name = a.name.trimmed();
    if (name.isEmpty())
        return addr;
    return displayName(name) + " <" + addr + '>';
}

// Empty addresses are skipped, and the comma goes in front of every written address but the first,
// so gaps in the list leave no stray commas. A list of only empty addresses would give a field
// without a value; BuildMime tests To and Cc for that beforehand.
QByteArray addressHeader(const char* field, const QList<Address>& list)
{
    QByteArray line = QByteArray(field) + ": ";
    bool first = true;
    for (const Address& a : list) {
        if (a.IsEmpty())
            continue;
        if (!first)
            line += "," + kCrlf + ' ';
        line += mailbox(a);
        first = false;
    }
    return line + kCrlf;
}

QByteArray rfc5322Date(const QDateTime& moment)
{
    const QDateTime local = moment.isValid() ? moment : QDateTime::currentDateTime();
    const int offset = local.offsetFromUtc() / 60;
    // The sign is split off so that the division and remainder work on a positive number: -210
    // minutes gives 3 and 30, written "-0330".
    const int abs = offset < 0 ? -offset : offset;
    // The C locale keeps day and month names in English, as mail dates require, whatever the
    // user's language.
    return QLocale::c().toString(local, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() +
           (offset < 0 ? '-' : '+') + QByteArray::number(abs / 60).rightJustified(2, '0') +
           QByteArray::number(abs % 60).rightJustified(2, '0');
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    // Room for a CRLF after each full line and after a shorter last one: 100 bytes make 136
    // characters, in lines of 76 and 60, so 140 are reserved.
    out.reserve(b64.size() + b64.size() / kBase64LineLength * 2 + 2);
    for (qsizetype i = 0; i < b64.size(); i += kBase64LineLength)
        out += b64.mid(i, kBase64LineLength) + kCrlf;
    return out;
}

// A MIME parameter (name, filename): quoted ASCII, or the RFC 2231 form for
// other texts, followed by the quoted encoded words older readers take.
QByteArray fileParameter(const char* param, const QString& fileName, bool extended)
{
    if (isPrintableAscii(fileName) && !fileName.contains(QLatin1Char('"')) && !fileName.contains(QLatin1Char('\\')))
        return QByteArray(param) + "=\"" + fileName.toLatin1() + '"';
    if (extended)
        return QByteArray(param) + "*=UTF-8''" + fileName.toUtf8().toPercentEncoding();
    // The words stand inside quotes on one line here, so the folds become single blanks.
    QByteArray words = encodedWords(fileName);
    words.replace(kCrlf + ' ', " ");
    return QByteArray(param) + "=\"" + words + '"';
}

QString contentTypeOf(const Attachment& a)
{
    // A type given by the caller goes into the header only in the plain
    // "type/subtype" form.
    static const QRegularExpression plainType(QStringLiteral("^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+$"));
    // A value with parameters, such as "text/plain; charset=x", does not match and falls through
    // to the lookup by extension.
    if (plainType.match(a.contentType.trimmed()).hasMatch())
        return a.contentType.trimmed();
    static const QMimeDatabase db;
    // Only the name is looked at; the file need not exist.
    const QMimeType type = db.mimeTypeForFile(a.fileName, QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() ? type.name() : QStringLiteral("application/octet-stream");
}

// The byte count must be a multiple of 4, because the buffer is filled in whole 32-bit words.
QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), bytes / 4);
    return raw.toHex();
}

} // namespace

// If opening fails, the attachment is left untouched; after a read error it already holds the new
// name and whatever was read. The cleared type lets contentTypeOf choose one from the extension.
bool Attachment::FromFile(const QString& path, Attachment& attachment)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    attachment.fileName = QFileInfo(path).fileName();
    attachment.contentType.clear();
    attachment.content = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Duplicates are kept, in the order to, cc, bcc.
QStringList Message::Recipients() const
{
    QStringList list;
    for (const QList<Address>* group : {&to, &cc, &bcc})
        for (const Address& a : *group)
            if (!a.IsEmpty())
                list << a.address.trimmed();
    return list;
}

// Commas and semicolons both separate, and blank entries vanish: "a@x; ,b@x" gives two addresses.
// Entries are not validated here.
QList<Address> ParseAddressList(const QString& text)
{
    QList<Address> list;
    QString normalised = text;
    normalised.replace(QLatin1Char(','), QLatin1Char(';'));
    for (const QString& part : normalised.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            list << Address(address);
    }
    return list;
}

// Requires exactly one "@" with text on both sides. Blanks fail too, so callers trim first;
// refusing control characters keeps line breaks out of the headers.
bool IsValidAddress(const QString& address)
{
    static const QString forbidden = QStringLiteral("<>()[],;:\"\\");
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')) || at == address.size() - 1)
        return false;
    for (const QChar c : address)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || forbidden.contains(c))
            return false;
    return true;
}

// Returns an empty string when the message can be sent, otherwise the text of the first problem
// found.
QString CheckMessage(const Message& message)
{
    if (message.from.IsEmpty())
        return QStringLiteral("O e-mail do remetente não foi informado.");
    if (message.Recipients().isEmpty())
        return QStringLiteral("O e-mail do destinatário não foi informado.");
    if (message.subject.trimmed().isEmpty())
        return QStringLiteral("O assunto da mensagem não foi informado.");
    QList<Address> all{message.from};
    if (!message.replyTo.IsEmpty())
        all << message.replyTo;
    all << message.to << message.cc << message.bcc;
    for (const Address& a : all)
        if (!a.IsEmpty() && !IsValidAddress(a.address.trimmed()))
            return QStringLiteral("O endereço de e-mail \"%1\" não é válido. Corrija o endereço e envie novamente.")
                .arg(shown(a.address));
    return {};
}

QByteArray EncodeHeaderText(const QString& text)
{
    // Plain text is not folded, so anything over 70 characters goes through encodedWords, which
    // does fold.
    if (isPrintableAscii(text) && !text.contains(QStringLiteral("=?")) && text.size() <= 70)
        return text.toLatin1();
    return encodedWords(text);
}

QByteArray EncodeQuotedPrintable(const QString& text)
{
    QString normalised = text;
    // CRLF pairs go first; otherwise each would count as two line breaks.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray out;
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray bytes = lines[n].toUtf8();
        QByteArray line;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar c = uchar(bytes[i]);
            const bool last = i == bytes.size() - 1;
            QByteArray token;
            // A blank ending a source line is written as "=20" or "=09", since mail systems may
            // strip trailing blanks.
            if ((c == ' ' || c == '\t') && !last)
                token = QByteArray(1, char(c));
            else if (c >= 33 && c <= 126 && c != '=')
                token = QByteArray(1, char(c));
            else
                token = '=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
            // A soft break ("=" at the end) keeps every line within 76.
            if (line.size() + token.size() > kQpLineLength - 1) {
                out += line + '=' + kCrlf;
                line.clear();
            }
            // Tokens are added whole, so a soft break cannot split an "=C3".
            line += token;
        }
        out += line;
        if (n < lines.size() - 1)
            out += kCrlf;
    }
    // The next boundary must start on a new line. "a" and "a" with a line break both end in one
    // CRLF, and an empty body becomes a single CRLF.
    if (!out.endsWith(kCrlf))
        out += kCrlf;
    return out;
}

// The seed goes into both the Message-ID and the boundary, so a given seed and a valid date make
// both repeatable.
QByteArray BuildMime(const Message& message, const QByteArray& boundarySeed)
{
    const QByteArray seed = boundarySeed.isEmpty() ? randomHex(16) : boundarySeed;
    const QString from = message.from.address.trimmed();
    const QByteArray domain = from.mid(from.indexOf(QLatin1Char('@')) + 1).toLatin1();

    QByteArray mime;
    mime += "Date: " + rfc5322Date(message.date) + kCrlf;
    mime += addressHeader("From", {message.from});
    if (!message.replyTo.IsEmpty())
        mime += addressHeader("Reply-To", {message.replyTo});
    bool hasTo = false;
    for (const Address& a : message.to)
        hasTo = hasTo || !a.IsEmpty();
    // With copies only, the To field carries an empty group instead of an address.
    if (hasTo)
        mime += addressHeader("To", message.to);
    else
        mime += "To: undisclosed-recipients:;" + kCrlf;
    bool hasCc = false;
    for (const Address& a : message.cc)
        hasCc = hasCc || !a.IsEmpty();
    if (hasCc)
        mime += addressHeader("Cc", message.cc);
    mime += "Subject: " + EncodeHeaderText(message.subject) + kCrlf;
    mime += "Message-ID: <" + seed + '.' +
            QByteArray::number(message.date.isValid() ? message.date.toSecsSinceEpoch()
                                                      : QDateTime::currentSecsSinceEpoch()) +
            '@' + domain + '>' + kCrlf;
    mime += "MIME-Version: 1.0" + kCrlf;

    // The blank line after these fields ends the message header when there are no attachments, and
    // the part header otherwise.
    const QByteArray textPart = "Content-Type: text/plain; charset=UTF-8" + kCrlf +
                                "Content-Transfer-Encoding: quoted-printable" + kCrlf + kCrlf +
                                EncodeQuotedPrintable(message.body);
    if (message.attachments.isEmpty()) {
        mime += textPart;
        return mime;
    }

    // "=_" cannot occur in the encoded parts: quoted-printable follows "=" with hex digits or a
    // line end, and base64 has no underscore. No content can therefore be mistaken for the
    // boundary.
    const QByteArray boundary = "=_vemo_" + seed;
    mime += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + kCrlf + kCrlf;
    mime += "--" + boundary + kCrlf + textPart;
    for (const Attachment& a : message.attachments) {
        mime += "--" + boundary + kCrlf;
        mime +=
            "Content-Type: " + contentTypeOf(a).toLatin1() + "; " + fileParameter("name", a.fileName, false) + kCrlf;
        mime += "Content-Disposition: attachment; " + fileParameter("filename", a.fileName, true) + kCrlf;
        mime += "Content-Transfer-Encoding: base64" + kCrlf + kCrlf;
        mime += base64Lines(a.content);
    }
    mime += "--" + boundary + "--" + kCrlf;
    return mime;
}

} // namespace vemo::mail
