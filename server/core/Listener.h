#pragma once
// VemoServer's listening socket: TLS and plain TCP on one port, one thread per
// session (requests of a session in order, sessions in parallel). A
// connection beyond the limits on connections (in all, per address) is
// answered with the refusal and closed, unless it takes the place of a
// connection without a user (ConnectionLimiter).

#include "ConnectionLimits.h"
#include "ServerSession.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSslConfiguration>
#include <QTcpServer>

#include <optional>

class QThread;

namespace vemo::server {

class Listener : public QTcpServer {
    Q_OBJECT
public:
    // Loads the TLS certificate and key when the settings name them; raises
    // vemo::Exception when they cannot be used.
    explicit Listener(const ServerServices& services, QObject* parent = nullptr);
    ~Listener() override;

    // Listens on the configured address and port; raises vemo::Exception.
    // With no address configured: every interface when TLS is configured,
    // else the loopback address 127.0.0.1 only.
    void start();
    // What the listener serves, for the log: "(TLS and local plain TCP)" or
    // that it serves plain TCP on loopback only.
    QString description() const;
    // Stops accepting, ends every session and waits for their threads.
    void stopSessions();

signals:
    void stopping();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void noteRefusal(const QHostAddress& address, const QString& message);

    const ServerServices& m_services;
    std::optional<QSslConfiguration> m_tls;
    std::optional<ConnectionLimiter> m_ownLimiter; // when the services share none
    ConnectionLimiter* m_limiter = nullptr;
    QHash<QThread*, ConnectionLimiter::Admission> m_threads;
    int m_lastId = 0;
    QElapsedTimer m_refusalLog; // refusals are logged at most every few seconds
    int m_refusalsUnlogged = 0;
};

} // namespace vemo::server
