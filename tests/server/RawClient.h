#pragma once
// A client that speaks the wire protocol by hand, for tests of the server's
// transport: frames and requests as the real client sends them, plus
// whatever broken bytes a test wants to send.

#include "platform/remote/Protocol.h"

#include <QSslSocket>
#include <QtEndian>

#include <atomic>
#include <optional>

namespace vemo::testing {

// Only the 4 bytes of a frame's length (a frame that never comes, or comes
// later).
inline QByteArray lengthOnly(quint32 length)
{
    char b[4];
    qToBigEndian(length, b);
    return QByteArray(b, 4);
}

// token: a login session's token to present (TestServer::sessionToken).
inline remote::Request helloRequest(const QString& user, const QString& password, const QString& token = {})
{
    remote::Request r;
    r.kind = remote::RequestKind::Hello;
    r.id = 1;
    r.className = user;
    r.method = password;
    for (const char* text : {"IP", "127.0.0.1", "Computador", "ESTACAO-01", "UsuarioLogado", "ADMIN", "App", "VemoQ5"})
        r.params << remote::Value::text(QString::fromLatin1(text));
    if (!token.isEmpty())
        r.params << remote::Value::text(remote::kSessionTokenProperty) << remote::Value::text(token);
    return r;
}

inline remote::Request callRequest(remote::RequestKind kind, const QString& className, const QString& method,
                                   const QList<remote::Value>& params = {})
{
    static std::atomic<quint32> nextId = 100;
    remote::Request r;
    r.kind = kind;
    r.id = ++nextId;
    r.className = className;
    r.method = method;
    r.params = params;
    return r;
}

class RawClient {
public:
    QSslSocket socket;
    // How long readAnswer waits for the server's next bytes.
    int answerTimeoutMs = 10000;

    bool connectPlain(const QString& host, quint16 port, int timeoutMs = 5000)
    {
        socket.connectToHost(host, port);
        return socket.waitForConnected(timeoutMs);
    }

    // The same from a given local address (another loopback address, say).
    bool connectFrom(const QString& localAddress, const QString& host, quint16 port)
    {
        if (!socket.bind(QHostAddress(localAddress)))
            return false;
        return connectPlain(host, port);
    }

    void send(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.flush();
    }

    // Sends a request and waits for its answer; nullopt when the server
    // closed the connection or said nothing in time.
    std::optional<remote::Answer> call(const remote::Request& request)
    {
        send(remote::frame(remote::encodeRequest(request)));
        return readAnswer();
    }

    std::optional<remote::Answer> readAnswer()
    {
        remote::AnswerReader reader;
        while (!reader.take(m_buffer)) {
            if (!socket.bytesAvailable() && !socket.waitForReadyRead(answerTimeoutMs))
                return std::nullopt;
            m_buffer += socket.readAll();
        }
        m_lastParts = reader.partCount();
        return reader.answer();
    }

    // How many packet parts came ahead of the last answer.
    int lastPartCount() const { return m_lastParts; }

    // Waits for the server to close the connection, reading and dropping
    // whatever it still sends.
    bool closedByServer()
    {
        for (int i = 0; i < 100 && socket.state() != QAbstractSocket::UnconnectedState; ++i) {
            socket.waitForReadyRead(100);
            socket.readAll();
        }
        return socket.state() == QAbstractSocket::UnconnectedState;
    }

private:
    QByteArray m_buffer;
    int m_lastParts = 0;
};

} // namespace vemo::testing
