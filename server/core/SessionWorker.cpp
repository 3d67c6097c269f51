#include "SessionWorker.h"

#include "ClientWatch.h"
#include "ConnectionLimits.h"
#include "DatabasePlaces.h"
#include "Dispatcher.h"
#include "Log.h"
#include "MemoryRelease.h"
#include "Registry.h"

#include "platform/data/Errors.h"

#include <QSslSocket>
#include <QTimer>

namespace vemo::server {

namespace {

constexpr char kTlsHandshake = 0x16;
// How often the time limits are looked at.
constexpr int kTickMs = 500;
// A request or answer this large leaves memory to give back afterwards.
constexpr qsizetype kLargeTransfer = 1024 * 1024;
// A session idle this long gives its database connections back while
// others wait for one.
constexpr qint64 kIdleReleaseMs = 5000;

bool isLoopback(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4); // IPv4-mapped IPv6 too
    if (isV4)
        return (v4 >> 24) == 127;
    return address.isLoopback();
}

} // namespace

SessionWorker::SessionWorker(qintptr descriptor, int id, const ServerServices& services,
                             std::optional<QSslConfiguration> tls, QString refusal,
                             std::shared_ptr<ConnectionLimiter::Place> place)
    : m_descriptor(descriptor)
    , m_id(id)
    , m_services(services)
    , m_tls(std::move(tls))
    , m_refusal(std::move(refusal))
    , m_place(std::move(place))
{
}

SessionWorker::~SessionWorker() = default;

void SessionWorker::start()
{
    m_clock.start();
    m_socket = new QSslSocket(this);
    if (!m_socket->setSocketDescriptor(m_descriptor)) {
        qWarning().noquote() << QStringLiteral("connection %1: %2").arg(m_id).arg(m_socket->errorString());
        finish();
        return;
    }
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_peer = QStringLiteral("%1:%2").arg(m_socket->peerAddress().toString()).arg(m_socket->peerPort());
    m_address = ConnectionLimiter::key(m_socket->peerAddress());
    if (m_refusal.isEmpty()) {
        m_session = std::make_unique<ServerSession>(m_id, m_services);
        m_session->setPeerAddress(m_address);
        // A packet part leaves at once: the client reads it while the call goes on.
        m_session->setPacketPartWriter([this](QByteArrayView bytes) { sendPacketPart(bytes); });
        if (m_services.clientWatch)
            m_watchKey = m_services.clientWatch->watch(int(m_socket->socketDescriptor()), m_session->clientLink());
    }
    connect(m_socket, &QSslSocket::readyRead, this, &SessionWorker::onReadyRead);
    connect(m_socket, &QSslSocket::disconnected, this, &SessionWorker::finish);
    connect(m_socket, &QSslSocket::bytesWritten, this, [this] { m_writtenAt = m_clock.elapsed(); });
    connect(m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::SocketTimeoutError)
            return; // a wait of sendPacketPart, which says what happened
        if (error == QAbstractSocket::RemoteHostClosedError)
            closeConnection(QStringLiteral("closed by the client"), false);
        else
            closeConnection(m_socket->errorString(), false);
    });
    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &SessionWorker::checkTimeouts);
    m_timer->start();
    if (m_socket->bytesAvailable() > 0)
        onReadyRead();
}

void SessionWorker::shutdown()
{
    closeConnection(QStringLiteral("server stopping"), false);
}

void SessionWorker::checkTimeouts()
{
    if (m_closing || closeIfReplaced())
        return;
    const LimitSettings& limits = m_services.settings.limits;
    const qint64 now = m_clock.elapsed();
    if (now - m_writtenAt > qint64(limits.writeTimeout) * 1000 && pendingBytes() > 0) {
        closeConnection(QStringLiteral("the client took none of its answer for %1 s").arg(limits.writeTimeout), false);
        return;
    }
    if (!m_session || !m_session->isOpen()) {
        if (now > qint64(limits.helloTimeout) * 1000)
            closeConnection(QStringLiteral("no session opened within %1 s").arg(limits.helloTimeout), false);
    } else if (!loggedIn() && now - m_userlessSince > qint64(limits.loginTimeout) * 1000) {
        closeConnection(QStringLiteral("no user logged in within %1 s").arg(limits.loginTimeout), false);
    } else if (m_frameSince >= 0) {
        if (now - m_frameSince > qint64(limits.readTimeout) * 1000)
            closeConnection(QStringLiteral("a request did not arrive whole within %1 s").arg(limits.readTimeout), false);
    } else if (limits.idleTimeout > 0 && now - m_idleSince > qint64(limits.idleTimeout) * 1000) {
        closeConnection(QStringLiteral("idle for %1 s").arg(limits.idleTimeout), true);
    } else if (now - m_idleSince > kIdleReleaseMs && m_services.databasePlaces
               && m_services.databasePlaces->someoneWaits() && m_session->holdsConnections()) {
        m_session->releaseConnections();
    }
}

bool SessionWorker::closeIfReplaced()
{
    if (!m_place || !m_place->replaced())
        return false;
    closeConnection(QStringLiteral("a new connection took its place: every place of the server was taken and no "
                                   "user was logged in on it"),
                    false);
    return true;
}

bool SessionWorker::loggedIn() const
{
    // The release gateway's callers log no user in: an open session is all.
    return m_session && m_session->isOpen()
        && (m_session->user().id != 0 || (m_services.registry && !m_services.registry->userLoginRequired()));
}

void SessionWorker::onReadyRead()
{
    // Bytes that come while a request is served wait for its end.
    if (m_closing || m_dispatching)
        return;
    if (m_mode == Mode::Undecided) {
        char first = 0;
        // A plain socket's peek leaves the bytes in place for the TLS handshake.
        if (m_socket->peek(&first, 1) != 1)
            return;
        if (first == kTlsHandshake) {
            if (!m_tls) {
                closeConnection(QStringLiteral("TLS refused: the server has no certificate"), false);
                return;
            }
            m_mode = Mode::Tls;
            m_socket->setSslConfiguration(*m_tls);
            m_socket->startServerEncryption();
            return;
        }
        if (!isLoopback(m_socket->peerAddress())) {
            closeConnection(QStringLiteral("plain TCP refused from a remote peer"), false);
            return;
        }
        m_mode = Mode::Plain;
    }
    serveFrames();
}

void SessionWorker::serveFrames()
{
    QByteArray message;
    while (!m_closing) {
        if (m_socket->bytesAvailable() > 0)
            m_buffer += m_socket->readAll();
        // Until a user logs in, the transport credentials (which every copy
        // of the program holds) buy small frames only.
        remote::Request request;
        try {
            if (!remote::takeFrame(m_buffer, message,
                                   loggedIn() ? remote::kMaxFrameSize : remote::kMaxFrameSizeBeforeLogin))
                break;
            request = remote::decodeRequest(message);
        } catch (const Exception& e) {
            closeConnection(e.message(), false);
            return;
        }
        m_frameSince = -1;
        if (!m_refusal.isEmpty()) {
            refuse(request);
            return;
        }
        if (!serve(request, message.size()))
            return;
    }
    if (!m_closing && !m_buffer.isEmpty() && m_frameSince < 0)
        m_frameSince = m_clock.elapsed();
}

bool SessionWorker::serve(const remote::Request& request, qsizetype requestBytes)
{
    if (closeIfReplaced())
        return false;
    ClientLink& link = *m_session->clientLink();
    // A client that left serves nothing more; its Bye (sent just before it
    // closes) still ends the session as it should.
    if (!link.beginRequest() && request.kind != remote::RequestKind::Bye) {
        closeConnection(QStringLiteral("closed by the client"), false);
        return false;
    }
    ++m_requests;
    m_largeTransfer = requestBytes >= kLargeTransfer;
    m_dispatching = true;
    const bool hadUser = m_session->user().id != 0;
    const DispatchResult result = dispatch(*m_session, request);
    m_dispatching = false;
    const bool hasUser = m_session->user().id != 0;
    // A log-out starts the time allowed for a login again.
    if (hadUser && !hasUser)
        m_userlessSince = m_clock.elapsed();
    // Only a connection without a user gives its place to a newcomer.
    if (m_place && hasUser != hadUser)
        m_place->setUser(hasUser);
    link.endRequest();
    if (m_closing) {
        // The client left, or took none of the answer, while it was served.
        m_socket->abort();
        finish();
        return false;
    }
    const QByteArray answer = remote::frame(remote::encodeAnswer(result.answer));
    m_socket->write(answer);
    m_writtenAt = m_clock.elapsed();
    m_socket->flush(); // now, rather than on the next turn of the event loop
    if (m_largeTransfer || answer.size() >= kLargeTransfer)
        noteLargeTransfer();
    m_idleSince = m_clock.elapsed();
    if (result.closeSession) {
        closeConnection(request.kind == remote::RequestKind::Bye ? QStringLiteral("bye") : result.answer.message, true);
        return false;
    }
    return true;
}

void SessionWorker::refuse(const remote::Request& request)
{
    remote::Answer answer;
    answer.id = request.id;
    answer.ok = false;
    answer.message = m_refusal;
    m_socket->write(remote::frame(remote::encodeAnswer(answer)));
    closeConnection(m_refusal, true);
}

qint64 SessionWorker::pendingBytes() const
{
    // Over TLS what is encrypted already waits in the socket underneath.
    return m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite();
}

void SessionWorker::sendPacketPart(QByteArrayView bytes)
{
    m_largeTransfer = true;
    if (!m_closing) {
        m_socket->write(remote::packetPartHeader(bytes.size()));
        m_socket->write(bytes.data(), bytes.size());
        m_socket->flush();
    }
    // Back-pressure: the rows wait while the client has not taken what was
    // sent; a client that takes nothing for the write timeout is dropped.
    const int timeout = m_services.settings.limits.writeTimeout;
    while (!m_closing && pendingBytes() > kSendBacklog) {
        if (!m_socket->waitForBytesWritten(timeout * 1000) && !m_closing) {
            closeConnection(m_socket->error() == QAbstractSocket::SocketTimeoutError
                                ? QStringLiteral("the client took none of its answer for %1 s").arg(timeout)
                                : m_socket->errorString(),
                            false);
        }
    }
    if (m_closing)
        throw Exception(m_closeReason);
}

void SessionWorker::closeConnection(const QString& reason, bool graceful)
{
    if (m_closeReason.isEmpty())
        m_closeReason = reason;
    m_closing = true;
    // While a request is served the socket stays until it returns.
    if (!m_socket || m_finished || m_dispatching)
        return;
    if (graceful) {
        m_socket->disconnectFromHost(); // sends what is pending first
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            finish();
    } else {
        m_socket->abort();
        finish();
    }
}

void SessionWorker::finish()
{
    if (m_dispatching) {
        m_closing = true; // finished once the request returns
        return;
    }
    if (m_finished)
        return;
    m_finished = true;
    if (m_timer)
        m_timer->stop();
    if (m_services.clientWatch)
        m_services.clientWatch->unwatch(m_watchKey);
    if (m_refusal.isEmpty()) {
        const QString reason = m_closeReason.isEmpty() ? QStringLiteral("closed by the client") : m_closeReason;
        const QString what = m_session && m_session->isOpen() ? QStringLiteral("session") : QStringLiteral("connection");
        const QString line = QStringLiteral("%1 %2 from %3 closed: %4 (%5 requests)")
                                 .arg(what)
                                 .arg(m_id)
                                 .arg(m_peer, logText(reason, 500))
                                 .arg(m_requests);
        if (m_session && m_session->isOpen())
            qInfo().noquote() << line;
        else
            RefusalLog::shared().note(m_address, line); // a connection that never opened its session
    }
    m_session.reset(); // its database connection belongs to this thread
    emit finished();
}

} // namespace vemo::server

#include "moc_SessionWorker.cpp"
