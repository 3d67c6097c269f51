#pragma once
// A small server for transport tests: listens on a loopback port in a thread
// of its own, speaks the client/server protocol and answers every request
// through a handler. It records what it received.

#include "platform/remote/Protocol.h"

#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include <functional>
#include <optional>

namespace vemo::test {

class FakeServer : public QThread {
public:
    // Runs in the server's thread. std::nullopt closes the connection without
    // answering. The answer's id is filled in.
    using Handler = std::function<std::optional<remote::Answer>(const remote::Request&)>;

    // Answers a Hello with an empty success and other requests through
    // handler (an empty success when there is none). With a certificate and
    // key the server speaks TLS.
    explicit FakeServer(Handler handler = {}, const QString& certificateFile = {}, const QString& keyFile = {});
    ~FakeServer() override;

    quint16 port() const { return m_port; }
    void setHandler(Handler handler);
    // Refuses every later session with this message (empty: accepts).
    void setHelloError(const QString& message);
    // Closes every open connection from the server's side and waits until
    // that is done.
    void dropConnections();

    // Every request received (Hello and Bye included), in order.
    QList<remote::Request> requests() const;
    // The Method and Provider requests only.
    QList<remote::Request> calls() const;
    // The last Method or Provider request.
    remote::Request lastCall() const;
    void clear();
    int connectionCount() const;
    // Whether no connection is open on the server side.
    bool allClosed() const;

    static remote::Answer ok(const QList<remote::Value>& results = {});
    static remote::Answer error(const QString& message);

protected:
    void run() override;

private:
    std::optional<remote::Answer> answer(const remote::Request& request);

    Handler m_handler;
    QString m_helloError;
    QObject* m_server = nullptr; // lives in the server's thread
    QString m_certificateFile;
    QString m_keyFile;
    quint16 m_port = 0;
    QSemaphore m_ready;
    mutable QMutex m_mutex;
    QList<remote::Request> m_requests;
    int m_connections = 0;
    int m_open = 0;
};

// A port on which nothing listens.
quint16 UnusedPort();

} // namespace vemo::test
