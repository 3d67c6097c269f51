#include "SessionWorker.h"

#include "Dispatcher.h"

#include "platform/data/Errors.h"
#include "platform/remote/Protocol.h"

#include <QSslSocket>

namespace vemo::server {

namespace {

constexpr char kTlsHandshake = 0x16;

bool isLoopback(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4); // IPv4-mapped IPv6 too
    if (isV4)
        return (v4 >> 24) == 127;
    return address.isLoopback();
}

// An IPv4 peer reads the same however it came (IPv4-mapped IPv6 too).
QString addressText(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

} // namespace

SessionWorker::SessionWorker(qintptr descriptor, int id, const ServerServices& services,
                             std::optional<QSslConfiguration> tls)
    : m_descriptor(descriptor)
    , m_id(id)
    , m_services(services)
    , m_tls(std::move(tls))
{
}

SessionWorker::~SessionWorker() = default;

void SessionWorker::start()
{
    m_socket = new QSslSocket(this);
    if (!m_socket->setSocketDescriptor(m_descriptor)) {
        qWarning().noquote() << QStringLiteral("connection %1: %2").arg(m_id).arg(m_socket->errorString());
        finish();
        return;
    }
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_peer = QStringLiteral("%1:%2").arg(m_socket->peerAddress().toString()).arg(m_socket->peerPort());
    m_session = std::make_unique<ServerSession>(m_id, m_services);
    m_session->setPeerAddress(addressText(m_socket->peerAddress()));
    // A packet part leaves at once: the client reads it while the call goes on.
    m_session->setPacketPartWriter([this](QByteArrayView bytes) {
        m_socket->write(remote::packetPartHeader(bytes.size()));
        m_socket->write(bytes.data(), bytes.size());
        m_socket->flush();
    });
    connect(m_socket, &QSslSocket::readyRead, this, &SessionWorker::onReadyRead);
    connect(m_socket, &QSslSocket::disconnected, this, &SessionWorker::finish);
    connect(m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            closeConnection(QStringLiteral("closed by the client"), false);
        else
            closeConnection(m_socket->errorString(), false);
    });
    if (m_socket->bytesAvailable() > 0)
        onReadyRead();
}

void SessionWorker::shutdown()
{
    closeConnection(QStringLiteral("server stopping"), false);
}

void SessionWorker::onReadyRead()
{
    if (m_closing)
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
    m_buffer += m_socket->readAll();
    serveFrames();
}

void SessionWorker::serveFrames()
{
    QByteArray message;
    while (!m_closing) {
        remote::Request request;
        try {
            if (!remote::takeFrame(m_buffer, message))
                return;
            request = remote::decodeRequest(message);
        } catch (const Exception& e) {
            closeConnection(e.message(), false);
            return;
        }
        ++m_requests;
        const DispatchResult result = dispatch(*m_session, request);
        m_socket->write(remote::frame(remote::encodeAnswer(result.answer)));
        m_socket->flush(); // now, rather than on the next turn of the event loop
        if (result.closeSession) {
            closeConnection(request.kind == remote::RequestKind::Bye ? QStringLiteral("bye") : result.answer.message, true);
            return;
        }
    }
}

void SessionWorker::closeConnection(const QString& reason, bool graceful)
{
    if (m_closeReason.isEmpty())
        m_closeReason = reason;
    m_closing = true;
    if (!m_socket || m_finished)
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
    if (m_finished)
        return;
    m_finished = true;
    const QString reason = m_closeReason.isEmpty() ? QStringLiteral("closed by the client") : m_closeReason;
    const QString what = m_session && m_session->isOpen() ? QStringLiteral("session") : QStringLiteral("connection");
    const QString line = QStringLiteral("%1 %2 from %3 closed: %4 (%5 requests)")
                             .arg(what)
                             .arg(m_id)
                             .arg(m_peer, reason)
                             .arg(m_requests);
    if (m_session && m_session->isOpen())
        qInfo().noquote() << line;
    else
        qWarning().noquote() << line;
    m_session.reset(); // its database connection belongs to this thread
    emit finished();
}

} // namespace vemo::server
