/*
 * Runs an SMTP server inside a thread with its own event loop. Start waits until run has a
 * listening socket and a port; from then on each connection becomes a Session, driven by the
 * signals of its socket. A Session cuts the incoming bytes into lines and hands each to the
 * handler for its current state. What the tests look at goes into a log shared with the test's
 * thread, so both sides take its mutex.
 */
#include "SmtpTestServer.h"

#include <QFile>
#include <QHostAddress>
#include <QMutexLocker>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

namespace vemo::test {

namespace {

// A certificate or key file that can't be opened is skipped here without an error; it shows only
// later, when the handshake fails. The key is parsed as an elliptic-curve key, so a replacement
// has to be of that kind.
QSslConfiguration serverTls()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    QFile cert(TestCertificateFile());
    QFile key(QStringLiteral(VEMO_TEST_DATA_DIR "/servidor-teste.key"));
    if (cert.open(QIODevice::ReadOnly))
        tls.setLocalCertificate(QSslCertificate(cert.readAll(), QSsl::Pem));
    if (key.open(QIODevice::ReadOnly))
        tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    return tls;
}

// One client's conversation.
class Session : public QObject {
public:
    // The session is a child of its socket, so the deleteLater on disconnect frees both.
    Session(QSslSocket* socket, const SmtpServerOptions& options, std::shared_ptr<SmtpServerLog> log)
        : QObject(socket), m_socket(socket), m_options(options), m_log(std::move(log))
    {
        m_socket->setSslConfiguration(serverTls());
        connect(m_socket, &QSslSocket::readyRead, this, [this] { onRead(); });
        connect(m_socket, &QSslSocket::disconnected, m_socket, &QObject::deleteLater);
        // With TLS from the first byte the greeting has to wait for the handshake; sent earlier,
        // it would reach the client as plain text in the middle of it.
        if (m_options.implicitTls) {
            connect(m_socket, &QSslSocket::encrypted, this, [this] { reply("220 localhost ESMTP teste"); });
            m_socket->startServerEncryption();
        } else {
            reply("220 localhost ESMTP teste");
        }
    }

private:
    // Says how the next line is to be read: as a command, as message text, or as a base64 answer
    // in a login.
    enum class Wait { Command, Data, AuthPlain, AuthLoginUser, AuthLoginPassword };

    void reply(const QByteArray& line) { m_socket->write(line + "\r\n"); }

    bool tls() const { return m_socket->isEncrypted(); }

    // One signal may bring half a line or several lines. Complete lines are handled in order and
    // the rest stays in the buffer for the next call.
    void onRead()
    {
        m_buffer += m_socket->readAll();
        qsizetype end;
        while ((end = m_buffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            if (m_wait == Wait::Data)
                dataLine(line);
            else
                commandLine(line);
            // The handshake is put off until commandLine has returned, so that the 220 reply is
            // written before it.
            if (m_startTls) {
                // What the client sent before the handshake is not kept.
                m_startTls = false;
                m_buffer.clear();
                m_socket->startServerEncryption();
                return;
            }
        }
    }

    void dataLine(const QByteArray& line)
    {
        if (line == ".") {
            m_mail.tls = tls();
            m_mail.authUser = m_user;
            m_mail.authMechanism = m_mechanism;
            {
                // The mail is logged before the 250 goes out, so a test whose client has seen that
                // reply will find it in Mails().
                QMutexLocker lock(&m_log->mutex);
                m_log->mails << m_mail;
            }
            m_mail = {};
            m_wait = Wait::Command;
            reply("250 2.0.0 Ok: recebida");
            return;
        }
        // A client doubles a leading dot, so "..x" is stored as ".x". The lone dot that ends the
        // message was handled above.
        m_mail.data += (line.startsWith('.') ? line.mid(1) : line) + "\r\n";
    }

    // Both mechanisms end here. Each attempt is logged, refused ones too, before the reply is
    // sent. With no account configured nothing is accepted, not even an empty user name.
    void authenticated(const QString& mechanism, const QString& user, const QString& password)
    {
        const bool ok = !m_options.user.isEmpty() && user == m_options.user && password == m_options.password;
        {
            QMutexLocker lock(&m_log->mutex);
            m_log->auths << AuthAttempt{mechanism, user, ok, tls()};
        }
        m_wait = Wait::Command;
        if (ok) {
            m_user = user;
            m_mechanism = mechanism;
            reply("235 2.7.0 Authentication successful");
        } else {
            reply("535 5.7.8 Authentication credentials invalid");
        }
    }

    void plain(const QByteArray& b64)
    {
        // PLAIN sends three fields separated by NUL bytes: an authorization identity, the user and
        // the password. The first is often empty and is ignored here, but it still counts towards
        // the three.
        const QList<QByteArray> parts = QByteArray::fromBase64(b64).split('\0');
        if (parts.size() != 3) {
            m_wait = Wait::Command;
            reply("501 5.5.2 Cannot decode response");
            return;
        }
        authenticated(QStringLiteral("PLAIN"), QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2]));
    }

    // When TLS is required, AUTH stays hidden until the session is encrypted, so the client finds
    // it only in a second EHLO after STARTTLS.
    bool offersAuth() const { return !m_options.user.isEmpty() && (tls() || !m_options.requireTls); }

    void commandLine(const QByteArray& line)
    {
        // Login answers are taken first, as they are base64 and not commands. They return before
        // the verb is logged, so they don't show up in Commands().
        if (m_wait == Wait::AuthPlain) {
            plain(line);
            return;
        }
        if (m_wait == Wait::AuthLoginUser) {
            m_loginUser = QString::fromUtf8(QByteArray::fromBase64(line));
            m_wait = Wait::AuthLoginPassword;
            reply("334 UGFzc3dvcmQ6");
            return;
        }
        if (m_wait == Wait::AuthLoginPassword) {
            authenticated(QStringLiteral("LOGIN"), m_loginUser, QString::fromUtf8(QByteArray::fromBase64(line)));
            return;
        }

        const QByteArray upper = line.toUpper();
        // Only the verb is upper-cased for comparing and logged; addresses and base64 are taken
        // from the original line, where case counts.
        const QByteArray verb = upper.split(' ').value(0).split(':').value(0);
        {
            QMutexLocker lock(&m_log->mutex);
            m_log->commands << QString::fromLatin1(verb);
        }
        if (verb == "EHLO") {
            QList<QByteArray> lines{"250-localhost"};
            if (m_options.offerStartTls && !tls() && !m_options.implicitTls)
                lines << "250-STARTTLS";
            if (offersAuth())
                lines << "250-AUTH " + m_options.mechanisms.join(QLatin1Char(' ')).toLatin1();
            // A hyphen after the code announces another line and a blank marks the last one, so
            // this entry must stay at the end.
            lines << "250 8BITMIME";
            for (const QByteArray& l : lines)
                reply(l);
        } else if (verb == "HELO") {
            reply("250 localhost");
        } else if (verb == "STARTTLS") {
            if (!m_options.offerStartTls || tls()) {
                reply("502 5.5.1 Not available");
                return;
            }
            reply("220 2.0.0 Ready to start TLS");
            // The login and the open envelope are dropped, because the session starts afresh once
            // it is encrypted.
            m_user.clear();
            m_mail = {};
            m_startTls = true;
        } else if (verb == "AUTH") {
            if (!offersAuth()) {
                reply("503 5.5.1 AUTH not available");
                return;
            }
            const QList<QByteArray> args = line.split(' ');
            const QByteArray mechanism = args.value(1).toUpper();
            if (!m_options.mechanisms.contains(QString::fromLatin1(mechanism))) {
                reply("504 5.5.4 Unrecognized authentication type");
            } else if (mechanism == "PLAIN") {
                // The client may send its credentials along with AUTH or wait for the 334 and send
                // them on the next line; both ways end in plain().
                if (args.size() > 2) {
                    plain(args[2]);
                } else {
                    m_wait = Wait::AuthPlain;
                    reply("334 ");
                }
            } else {
                if (args.size() > 2) {
                    m_loginUser = QString::fromUtf8(QByteArray::fromBase64(args[2]));
                    m_wait = Wait::AuthLoginPassword;
                    reply("334 UGFzc3dvcmQ6");
                } else {
                    m_wait = Wait::AuthLoginUser;
                    reply("334 VXNlcm5hbWU6");
                }
            }
        } else if (verb == "MAIL") {
            if (m_options.requireTls && !tls()) {
                reply("530 5.7.0 Must issue a STARTTLS command first");
                return;
            }
            if (m_options.requireAuth && m_user.isEmpty()) {
                reply("530 5.7.0 Authentication required");
                return;
            }
            // A new MAIL discards the previous envelope, including its recipients.
            m_mail = {};
            m_mail.mailFrom = QString::fromLatin1(angle(line));
            reply("250 2.1.0 Ok");
        } else if (verb == "RCPT") {
            const QString to = QString::fromLatin1(angle(line));
            // A refused recipient leaves those already accepted in place, so the message can still
            // be delivered to them.
            if (m_options.refusedRecipients.contains(to)) {
                reply("550 5.1.1 <" + to.toLatin1() + ">: Recipient address rejected: User unknown");
                return;
            }
            m_mail.recipients << to;
            reply("250 2.1.5 Ok");
        } else if (verb == "DATA") {
            if (m_mail.recipients.isEmpty()) {
                reply("554 5.5.1 No valid recipients");
                return;
            }
            m_wait = Wait::Data;
            reply("354 End data with <CR><LF>.<CR><LF>");
        } else if (verb == "RSET") {
            m_mail = {};
            reply("250 2.0.0 Ok");
        } else if (verb == "NOOP") {
            reply("250 2.0.0 Ok");
        } else if (verb == "QUIT") {
            reply("221 2.0.0 Bye");
            m_socket->disconnectFromHost();
        } else {
            reply("502 5.5.2 Command not recognized");
        }
    }

    // Takes the address between the angle brackets and ignores parameters after it: "MAIL
    // FROM:<a@b> SIZE=10" gives "a@b". An empty sender and missing brackets both give an empty
    // array.
    static QByteArray angle(const QByteArray& line)
    {
        const qsizetype open = line.indexOf('<');
        const qsizetype close = line.indexOf('>', open);
        return open < 0 || close < 0 ? QByteArray() : line.mid(open + 1, close - open - 1);
    }

    QSslSocket* m_socket;
    SmtpServerOptions m_options;
    std::shared_ptr<SmtpServerLog> m_log;
    QByteArray m_buffer;
    Wait m_wait = Wait::Command;
    bool m_startTls = false;
    // Empty until a login succeeds; MAIL goes by this when a login is required.
    QString m_user;
    QString m_mechanism;
    QString m_loginUser;
    ReceivedMail m_mail;
};

class Listener : public QTcpServer {
public:
    Listener(const SmtpServerOptions& options, std::shared_ptr<SmtpServerLog> log)
        : m_options(options), m_log(std::move(log))
    {
    }

protected:
    // Overridden because QTcpServer would create a plain QTcpSocket, and STARTTLS needs a
    // QSslSocket from the start. The socket belongs to the listener and the session to the socket,
    // so nothing here has to keep the pointer.
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            delete socket;
            return;
        }
        new Session(socket, m_options, m_log);
    }

private:
    SmtpServerOptions m_options;
    std::shared_ptr<SmtpServerLog> m_log;
};

} // namespace

QString TestCertificateFile()
{
    return QStringLiteral(VEMO_TEST_DATA_DIR "/servidor-teste.crt");
}

SmtpTestServer::SmtpTestServer(SmtpServerOptions options)
    : m_options(std::move(options)), m_log(std::make_shared<SmtpServerLog>())
{
}

// The thread uses members of this object, so it must have ended before they are destroyed; quit
// alone only asks the event loop to stop.
SmtpTestServer::~SmtpTestServer()
{
    quit();
    wait();
}

// Blocks until run has tried to listen. The semaphore also makes m_listening and m_port, written
// in the other thread, visible here.
bool SmtpTestServer::Start()
{
    start();
    m_started.acquire();
    return m_listening;
}

void SmtpTestServer::run()
{
    // Created inside run so that the listener and its sockets belong to this thread and get their
    // events from the exec below. They are destroyed when run returns.
    Listener listener(m_options, m_log);
    // Port 0 lets the system pick a free port, so servers running side by side don't collide.
    m_listening = listener.listen(QHostAddress::LocalHost, 0);
    m_port = listener.serverPort();
    m_started.release();
    if (m_listening)
        exec();
}

// Returns a copy made under the lock, so a test can look at it while the server goes on receiving.
QList<ReceivedMail> SmtpTestServer::Mails() const
{
    QMutexLocker lock(&m_log->mutex);
    return m_log->mails;
}

QList<AuthAttempt> SmtpTestServer::AuthAttempts() const
{
    QMutexLocker lock(&m_log->mutex);
    return m_log->auths;
}

QStringList SmtpTestServer::Commands() const
{
    QMutexLocker lock(&m_log->mutex);
    return m_log->commands;
}

} // namespace vemo::test
