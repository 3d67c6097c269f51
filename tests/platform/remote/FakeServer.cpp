#include "FakeServer.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace vemo::test {

using remote::Answer;
using remote::Request;
using remote::RequestKind;

FakeServer::FakeServer(Handler handler, const QString& certificateFile, const QString& keyFile)
    : m_handler(std::move(handler)), m_certificateFile(certificateFile), m_keyFile(keyFile)
{
    start();
    m_ready.acquire();
}

FakeServer::~FakeServer()
{
    quit();
    wait();
}

void FakeServer::setHandler(Handler handler)
{
    QMutexLocker lock(&m_mutex);
    m_handler = std::move(handler);
}

void FakeServer::setHelloError(const QString& message)
{
    QMutexLocker lock(&m_mutex);
    m_helloError = message;
}

void FakeServer::dropConnections()
{
    QMetaObject::invokeMethod(
        m_server,
        [this] {
            for (QTcpSocket* socket : m_server->findChildren<QTcpSocket*>())
                socket->abort();
        },
        Qt::BlockingQueuedConnection);
}

QList<Request> FakeServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QList<Request> FakeServer::calls() const
{
    QList<Request> out;
    for (const Request& r : requests())
        if (r.kind == RequestKind::Method || r.kind == RequestKind::Provider)
            out << r;
    return out;
}

Request FakeServer::lastCall() const
{
    const QList<Request> all = calls();
    return all.isEmpty() ? Request() : all.last();
}

void FakeServer::clear()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

int FakeServer::connectionCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_connections;
}

bool FakeServer::allClosed() const
{
    QMutexLocker lock(&m_mutex);
    return m_open == 0;
}

Answer FakeServer::ok(const QList<remote::Value>& results)
{
    Answer a;
    a.results = results;
    return a;
}

Answer FakeServer::error(const QString& message)
{
    Answer a;
    a.ok = false;
    a.message = message;
    return a;
}

std::optional<Answer> FakeServer::answer(const Request& request)
{
    Handler handler;
    QString helloError;
    {
        QMutexLocker lock(&m_mutex);
        m_requests << request;
        handler = m_handler;
        helloError = m_helloError;
    }
    if (request.kind == RequestKind::Hello)
        return helloError.isEmpty() ? ok() : error(helloError);
    if (!handler)
        return ok();
    return handler(request);
}

void FakeServer::run()
{
    std::unique_ptr<QTcpServer> server;
    if (m_certificateFile.isEmpty()) {
        server = std::make_unique<QTcpServer>();
    } else {
        auto ssl = std::make_unique<QSslServer>();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        QFile cert(m_certificateFile);
        QFile key(m_keyFile);
        cert.open(QIODevice::ReadOnly);
        key.open(QIODevice::ReadOnly);
        config.setLocalCertificate(QSslCertificate(&cert, QSsl::Pem));
        config.setPrivateKey(QSslKey(&key, QSsl::Rsa, QSsl::Pem));
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->setSslConfiguration(config);
        server = std::move(ssl);
    }
    server->listen(QHostAddress::LocalHost, 0);
    m_port = server->serverPort();
    m_server = server.get();

    QObject::connect(server.get(), &QTcpServer::pendingConnectionAvailable, server.get(), [this, &server] {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            {
                QMutexLocker lock(&m_mutex);
                ++m_connections;
                ++m_open;
            }
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                {
                    QMutexLocker lock(&m_mutex);
                    --m_open;
                }
                socket->deleteLater();
            });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                QByteArray message;
                while (socket->state() == QAbstractSocket::ConnectedState && remote::takeFrame(*buffer, message)) {
                    const Request request = remote::decodeRequest(message);
                    if (request.kind == RequestKind::Bye) {
                        QMutexLocker lock(&m_mutex);
                        m_requests << request;
                        continue;
                    }
                    std::optional<Answer> reply = answer(request);
                    if (!reply) {
                        socket->abort();
                        return;
                    }
                    reply->id = request.id;
                    socket->write(remote::frame(remote::encodeAnswer(*reply)));
                }
            });
        }
    });

    m_ready.release();
    exec();
}

quint16 UnusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace vemo::test
