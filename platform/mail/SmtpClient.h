#pragma once
// Sending e-mail through an SMTP server (libcurl).
//
// Send connects to the server of the settings (plain, STARTTLS or implicit
// TLS), authenticates when the settings ask for it, hands the message over
// (envelope sender, every To/Cc/Bcc recipient, the MIME text of
// BuildMime) and disconnects. It blocks until the server has answered or a
// time limit ran out, and never raises: the result says what happened, in the
// user's words (what went wrong and what to check), with the server's own
// reply where there is one.
//
// TLS is 1.2 or later and always verifies the server's certificate and host name, against the
// system's trusted certificates or the file the settings name. The password
// goes to the server only: it is never logged, never part of a result and no
// copy is kept after the call.
//
// The installation's settings map to SmtpSettings through SettingsFromCfg:
// "Requer Conexão SSL" picks STARTTLS on the submission ports (25 and 587,
// which begin in plain text) and implicit TLS on every other port (465);
// without it the connection still turns to TLS (STARTTLS) whenever the
// server offers it, and stays in plain text only with a server that does
// not; "Exige Autenticação" decides whether the login and password are sent.

#include "MailMessage.h"

#include <QString>

namespace vemo::mail {

enum class TlsMode : quint8 {
    None,     // plain text, unless the server offers STARTTLS: then encrypted before the login
    StartTls, // plain text, then STARTTLS before anything else; refused when the server lacks it
    Implicit, // TLS from the first byte (smtps)
};

struct SmtpSettings {
    QString host;
    int port = 0; // 0: the protocol's (25, or 465 with implicit TLS)
    TlsMode tls = TlsMode::None;
    bool authenticate = false;
    QString user;
    QString password;
    QString caFile;          // trusted certificates (PEM); empty: the system's
    int connectTimeout = 30; // seconds to reach the server
    int idleTimeout = 60;    // seconds the transfer may stand still
};

// The TLS mode of the installation's settings.
TlsMode TlsModeFor(int port, bool sslRequired);
SmtpSettings SettingsFromCfg(const QString& host, int port, bool authRequired, const QString& login,
                             const QString& password, bool sslRequired);

enum class SendError : quint8 {
    None,
    Message,        // the message cannot be sent as it is (CheckMessage)
    Settings,       // host or login missing
    Connection,     // server not found, not reachable, not answering, not SMTP
    Tls,            // no secure connection could be made
    Certificate,    // the server's certificate is not trusted
    Authentication, // login or password refused
    AuthRequired,   // the server wants a login the settings do not send
    Sender,         // envelope sender refused
    Recipient,      // a recipient refused
    Rejected,       // the message itself refused
    Other,
};

struct SendResult {
    SendError error = SendError::None;
    // The user's text: empty when sent. Failures in reaching the server
    // begin "Não foi possivel conectar ao servidor de envio." and a line
    // break.
    QString message;
    // The server's last reply ("550 5.1.1 ..."), when it answered.
    QString serverReply;

    bool Ok() const { return error == SendError::None; }
};

// Sends the message; see the top of this file.
SendResult Send(const SmtpSettings& settings, const Message& message);

} // namespace vemo::mail
