#pragma once
// An e-mail message and its MIME text.
//
// A message has a sender, recipients (To, Cc, Bcc), an optional reply-to
// address, a subject, a plain-text body and attachments. BuildMime writes
// the Internet message the SMTP client sends:
//
// - header texts (subject, display names) in UTF-8: plain ASCII as it is,
//   anything else as RFC 2047 encoded words, folded to keep lines short;
// - the body as UTF-8 text/plain in quoted-printable, line breaks CRLF;
// - with attachments a multipart/mixed message: the text part, then one
//   base64 part per attachment, its file name in RFC 2231 form (and as an
//   encoded word for older readers) when it is not plain ASCII;
// - Bcc recipients are never written into the header (they only get the
//   envelope's RCPT).
//
// No text of the caller reaches the header unencoded when it could break the
// header: addresses are checked (CheckMessage) and refused when they hold
// line breaks, blanks, angle brackets or characters outside ASCII.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vemo::mail {

struct Address {
    QString address; // "nome@dominio"
    QString name;    // display name; may be empty

    Address() = default;
    Address(const QString& addr, const QString& displayName = {}) : address(addr), name(displayName) {}
    bool IsEmpty() const { return address.trimmed().isEmpty(); }
};

struct Attachment {
    QString fileName;    // the name the recipient sees (no folder)
    QString contentType; // empty: chosen from the file name
    QByteArray content;

    // The file's bytes under its own name; false when it cannot be read.
    static bool FromFile(const QString& path, Attachment& attachment);
};

struct Message {
    Address from;
    Address replyTo; // empty: none
    QList<Address> to;
    QList<Address> cc;
    QList<Address> bcc;
    QString subject;
    QString body; // plain text; any line breaks
    QList<Attachment> attachments;
    QDateTime date; // invalid: the moment the text is built

    // Every envelope recipient: To, Cc and Bcc, in that order.
    QStringList Recipients() const;
};

// The addresses of a list typed or stored as one text, separated by ";" or
// "," (blanks around each are dropped, empty entries skipped).
QList<Address> ParseAddressList(const QString& text);

// Whether the address can be sent to: one "@" with text on both sides, ASCII
// only, no blanks, control characters, backslashes or any of <>()[],;:".
bool IsValidAddress(const QString& address);

// The first fault of the message as the user's text ("O e-mail do remetente
// não foi informado.", "O endereço de e-mail "x" não é válido.", ...), or an
// empty text when it can be sent.
QString CheckMessage(const Message& message);

// The header text as it is written: the text itself when it is printable
// ASCII, else RFC 2047 encoded words ("=?UTF-8?B?...?="), each at most 75
// characters, joined by CRLF + blank (folding). Characters are never split.
QByteArray EncodeHeaderText(const QString& text);

// Quoted-printable of UTF-8 text (RFC 2045): lines ending CRLF, at most 76
// characters, blanks at a line's end encoded.
QByteArray EncodeQuotedPrintable(const QString& text);

// The whole message, CRLF line ends, ready for the DATA phase (the SMTP
// client adds the dot-stuffing). boundarySeed makes the multipart boundary
// and the Message-ID reproducible (tests); empty: random.
QByteArray BuildMime(const Message& message, const QByteArray& boundarySeed = {});

} // namespace vemo::mail
