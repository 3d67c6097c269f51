#include "Listener.h"

#include "Log.h"
#include "SessionWorker.h"

#include "platform/data/Errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace vemo::server {

namespace {

[[noreturn]] void fail(const QString& message)
{
    throw Exception(message);
}

QByteArray readFile(const QString& path, const char* what)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read the TLS %1 %2: %3").arg(QLatin1String(what), path, f.errorString()));
    return f.readAll();
}

QHostAddress peerOf(qintptr descriptor)
{
    sockaddr_storage address = {};
    socklen_t length = sizeof address;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return QHostAddress();
    return QHostAddress(reinterpret_cast<const sockaddr*>(&address));
}

QSslConfiguration loadTls(const ServerSettings& s)
{
    if (!QSslSocket::supportsSsl())
        fail(QStringLiteral("TLS is configured but this machine has no TLS library"));
    const QList<QSslCertificate> chain = QSslCertificate::fromData(readFile(s.tlsCertificate, "certificate"), QSsl::Pem);
    if (chain.isEmpty())
        fail(QStringLiteral("no PEM certificate in %1").arg(s.tlsCertificate));
    const QByteArray keyData = readFile(s.tlsKey, "key");
    QSslKey key;
    for (QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        key = QSslKey(keyData, algorithm, QSsl::Pem);
        if (!key.isNull())
            break;
    }
    if (key.isNull())
        fail(QStringLiteral("no usable PEM private key in %1").arg(s.tlsKey));

    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setLocalCertificateChain(chain);
    c.setPrivateKey(key);
    c.setPeerVerifyMode(QSslSocket::VerifyNone);
    c.setProtocol(QSsl::TlsV1_2OrLater);
    return c;
}

} // namespace

Listener::Listener(const ServerServices& services, QObject* parent)
    : QTcpServer(parent)
    , m_services(services)
{
    if (services.settings.tlsEnabled())
        m_tls = loadTls(services.settings);
    m_limiter = services.connectionLimiter;
    if (!m_limiter)
        m_limiter = &m_ownLimiter.emplace(services.settings.limits);
}

Listener::~Listener()
{
    stopSessions();
}

void Listener::start()
{
    const ServerSettings& s = m_services.settings;
    // Without TLS only this machine may connect (plain TCP is served to
    // loopback peers only), so by default nothing else is listened to.
    QHostAddress address(m_tls ? QHostAddress::Any : QHostAddress::LocalHost);
    if (!s.listenAddress.isEmpty() && !address.setAddress(s.listenAddress))
        fail(QStringLiteral("'%1' is not an IP address to listen on").arg(s.listenAddress));
    if (!listen(address, s.port))
        fail(QStringLiteral("cannot listen on %1 port %2: %3")
                 .arg(address == QHostAddress::Any ? QStringLiteral("every interface") : address.toString())
                 .arg(s.port)
                 .arg(errorString()));
    // The counts of refusals that stopped coming are written too.
    auto* refusals = new QTimer(this);
    connect(refusals, &QTimer::timeout, this, [] { RefusalLog::shared().flush(); });
    refusals->start(1000);
}

QString Listener::description() const
{
    if (m_tls)
        return QStringLiteral("(TLS and local plain TCP)");
    if (serverAddress().isLoopback())
        return QStringLiteral("(loopback only: plain TCP, no TLS certificate configured)");
    return QStringLiteral("(plain TCP from this machine only: no TLS certificate configured)");
}

void Listener::noteRefusal(const QHostAddress& address, const QString& message)
{
    ++m_refusalsUnlogged;
    if (m_refusalLog.isValid() && m_refusalLog.elapsed() < 10000)
        return;
    m_refusalLog.start();
    qWarning().noquote() << QStringLiteral("refused %1 connection(s) beyond the limits; the last from %2: %3")
                                .arg(m_refusalsUnlogged)
                                .arg(address.toString(),
                                     message.isEmpty() ? QStringLiteral("closed without an answer (too many refusals at once)")
                                                       : message);
    m_refusalsUnlogged = 0;
}

void Listener::incomingConnection(qintptr descriptor)
{
    const QHostAddress peer = peerOf(descriptor);
    const ConnectionLimiter::Admission admission = m_limiter->admit(peer);
    if (admission.verdict != ConnectionLimiter::Verdict::Admitted)
        noteRefusal(peer, admission.message);
    if (admission.verdict == ConnectionLimiter::Verdict::Dropped) {
        ::close(int(descriptor));
        return;
    }
    auto* thread = new QThread;
    auto* worker = new SessionWorker(descriptor, ++m_lastId, m_services, m_tls, admission.message, admission.place);
    worker->moveToThread(thread);
    connect(thread, &QThread::started, worker, &SessionWorker::start);
    // Direct: the thread ends itself, even while the listener's thread waits
    // for it in stopSessions.
    connect(worker, &SessionWorker::finished, thread, &QThread::quit, Qt::DirectConnection);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(this, &Listener::stopping, worker, &SessionWorker::shutdown, Qt::QueuedConnection);
    connect(thread, &QThread::finished, this, [this, thread] {
        m_limiter->release(m_threads.take(thread));
        thread->deleteLater();
    });
    m_threads.insert(thread, admission);
    thread->start();
}

void Listener::stopSessions()
{
    close();
    if (m_threads.isEmpty())
        return;
    qInfo().noquote() << "stopping" << m_threads.size() << "sessions";
    const QList<QThread*> threads = m_threads.keys();
    emit stopping();
    for (QThread* t : threads)
        t->wait();
    // The threads' finished handlers were queued to this thread.
    QCoreApplication::sendPostedEvents(this);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace vemo::server

#include "moc_Listener.cpp"
