#pragma once
// VemoServer's listening socket: TLS and plain TCP on one port, one thread per
// session (requests of a session in order, sessions in parallel).

#include "ServerSession.h"

#include <QSet>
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
    const ServerServices& m_services;
    std::optional<QSslConfiguration> m_tls;
    QSet<QThread*> m_threads;
    int m_lastId = 0;
};

} // namespace vemo::server
