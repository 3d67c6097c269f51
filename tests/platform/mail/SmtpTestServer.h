#pragma once
// A small SMTP server for the tests, on a loopback port of its own thread.
//
// It speaks what a submission server speaks: greeting, EHLO/HELO, STARTTLS
// (or TLS from the first byte), AUTH PLAIN and LOGIN against one account,
// MAIL, RCPT, DATA (dot-stuffing undone), RSET, NOOP, QUIT; it can insist on
// TLS or on a login before MAIL and refuse chosen recipients. Every message
// it accepts is recorded with how it came (TLS or not, the account used) so
// the tests can take it apart.
//
// The certificate is the fixture data/servidor-teste.crt (localhost and
// 127.0.0.1, valid 2000-2100); clients trust it by naming that file.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>

namespace vemo::test {

struct SmtpServerOptions {
    bool implicitTls = false;
    bool offerStartTls = true;
    bool requireTls = false; // MAIL refused until the session is encrypted
    QString user;            // empty: no AUTH offered
    QString password;
    QStringList mechanisms{QStringLiteral("PLAIN"), QStringLiteral("LOGIN")};
    bool requireAuth = false; // MAIL refused until authenticated
    QStringList refusedRecipients;
};

struct ReceivedMail {
    bool tls = false;
    QString authUser; // empty: not authenticated
    QString authMechanism;
    QString mailFrom;
    QStringList recipients;
    QByteArray data; // as the client meant it (dot-stuffing undone), CRLF line ends
};

struct AuthAttempt {
    QString mechanism;
    QString user;
    bool accepted = false;
    bool tls = false;
};

struct SmtpServerLog {
    mutable QMutex mutex;
    QList<ReceivedMail> mails;
    QList<AuthAttempt> auths;
    QStringList commands; // verbs received, in order ("EHLO", "STARTTLS", ...)
};

QString TestCertificateFile();

class SmtpTestServer : public QThread {
public:
    explicit SmtpTestServer(SmtpServerOptions options = {});
    ~SmtpTestServer() override;

    // Listens on 127.0.0.1 (any free port); false when it could not.
    bool Start();
    quint16 Port() const { return m_port; }

    QList<ReceivedMail> Mails() const;
    QList<AuthAttempt> AuthAttempts() const;
    QStringList Commands() const;

protected:
    void run() override;

private:
    SmtpServerOptions m_options;
    std::shared_ptr<SmtpServerLog> m_log;
    quint16 m_port = 0;
    bool m_listening = false;
    QSemaphore m_started;
};

} // namespace vemo::test
