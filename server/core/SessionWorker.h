#pragma once
// Serves one client connection in its own thread: tells TLS from plain TCP by
// the first byte (a TLS handshake starts with 0x16; a frame starts with the
// high byte of its length, never that large), reads frames, dispatches each
// request in order and writes its answer. A malformed or oversized frame
// closes this connection only.
//
// Limits (LimitSettings): until a user logs in on the session (or, on the
// release gateway, which logs no user in, until the session is open) a frame
// may hold remote::kMaxFrameSizeBeforeLogin bytes; the Hello must come within
// the hello timeout, and a user must log in within the login timeout of the
// connection or of the last log-out; an open session is closed after the
// idle timeout without a request, and any connection whose request does not
// arrive whole within the read timeout. A session idle for a few seconds
// gives its database connections back while other sessions wait for one.
// Packet parts are sent with back-pressure: while the client has not taken
// what was sent, the rows wait (in PostgreSQL); a client that takes nothing
// of what waits for it (parts or a whole answer) for the write timeout is
// dropped. When every place of the server is taken, a new connection may
// take the place of this one while no user is logged in on it
// (ConnectionLimiter): the session closes at its next look at the limits or
// before its next request.

#include "ConnectionLimits.h"
#include "ServerSession.h"

#include "platform/remote/Protocol.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSslConfiguration>

#include <memory>
#include <optional>

class QSslSocket;
class QTimer;

namespace vemo::server {

class SessionWorker : public QObject {
    Q_OBJECT
public:
    // tls: the server's certificate and key; nullopt refuses TLS handshakes.
    // refusal: when set, the connection is refused: its first request is
    // answered with this message, then it is closed.
    // place: the connection's place among the server's connections, told
    // when a user logs in or out; none: it is counted nowhere.
    SessionWorker(qintptr descriptor, int id, const ServerServices& services,
                  std::optional<QSslConfiguration> tls, QString refusal = {},
                  std::shared_ptr<ConnectionLimiter::Place> place = {});
    ~SessionWorker() override;

    // Bytes of answers waiting for the client above which a request stops
    // reading rows until the client takes them.
    static constexpr qint64 kSendBacklog = 1024 * 1024;

public slots:
    void start();
    void shutdown();

signals:
    void finished();

private:
    void onReadyRead();
    void serveFrames();
    bool serve(const remote::Request& request, qsizetype requestBytes);
    void refuse(const remote::Request& request);
    void checkTimeouts();
    bool closeIfReplaced();
    bool loggedIn() const;
    void sendPacketPart(QByteArrayView bytes);
    qint64 pendingBytes() const;
    void closeConnection(const QString& reason, bool graceful);
    void finish();

    qintptr m_descriptor;
    int m_id;
    const ServerServices& m_services;
    std::optional<QSslConfiguration> m_tls;
    QString m_refusal;
    std::shared_ptr<ConnectionLimiter::Place> m_place;
    QSslSocket* m_socket = nullptr;
    QTimer* m_timer = nullptr;
    enum class Mode { Undecided, Plain, Tls } m_mode = Mode::Undecided;
    QByteArray m_buffer;
    std::unique_ptr<ServerSession> m_session;
    QString m_peer;
    QString m_address; // the peer as one client (ConnectionLimiter::key)
    QString m_closeReason;
    QElapsedTimer m_clock;
    qint64 m_idleSince = 0;  // on m_clock: the last answer
    qint64 m_userlessSince = 0; // on m_clock: the connection, or the last log-out
    qint64 m_frameSince = -1; // on m_clock: the first byte of a request not yet whole
    qint64 m_writtenAt = 0;   // on m_clock: the last answer queued or bytes taken by the client
    quint64 m_watchKey = 0;   // in the ClientWatch
    int m_requests = 0;
    bool m_dispatching = false;
    bool m_largeTransfer = false; // the request being served
    bool m_closing = false;
    bool m_finished = false;
};

} // namespace vemo::server
