#pragma once
// Serves one client connection in its own thread: tells TLS from plain TCP by
// the first byte (a TLS handshake starts with 0x16; a frame starts with the
// high byte of its length, never that large), reads frames, dispatches each
// request in order and writes its answer. A malformed or oversized frame
// closes this connection only.

#include "ServerSession.h"

#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>

#include <memory>
#include <optional>

class QSslSocket;

namespace vemo::server {

class SessionWorker : public QObject {
    Q_OBJECT
public:
    // tls: the server's certificate and key; nullopt refuses TLS handshakes.
    SessionWorker(qintptr descriptor, int id, const ServerServices& services,
                  std::optional<QSslConfiguration> tls);
    ~SessionWorker() override;

public slots:
    void start();
    void shutdown();

signals:
    void finished();

private:
    void onReadyRead();
    void serveFrames();
    void closeConnection(const QString& reason, bool graceful);
    void finish();

    qintptr m_descriptor;
    int m_id;
    const ServerServices& m_services;
    std::optional<QSslConfiguration> m_tls;
    QSslSocket* m_socket = nullptr;
    enum class Mode { Undecided, Plain, Tls } m_mode = Mode::Undecided;
    QByteArray m_buffer;
    std::unique_ptr<ServerSession> m_session;
    QString m_peer;
    QString m_closeReason;
    int m_requests = 0;
    bool m_closing = false;
    bool m_finished = false;
};

} // namespace vemo::server
