#include "RemoteConnection.h"

#include "SaveOutcome.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStringList>
#include <QTcpSocket>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>

namespace vemo::remote {

const QString kConnectionNotOpen
    = QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened.");

namespace {

// An I/O failure of one exchange; the caller words it for its situation.
struct TransportFailure {
    QString detail;
    bool requestSent = false; // the whole request went out: the server may have run it
};

// Bye is a courtesy: the session ends whether or not it arrives.
constexpr int kByeTimeoutMs = 1000;

QString sslErrorsText(const QList<QSslError>& errors)
{
    QStringList texts;
    for (const QSslError& e : errors)
        texts << e.errorString();
    texts.removeDuplicates();
    return texts.join(QStringLiteral("; "));
}

// The login sessions' tokens of the program, by server.
QMutex g_tokensMutex;
QHash<QString, QString> g_tokens;

QString serverKey(const QString& host, int port)
{
    return host.trimmed().toLower() + u':' + QString::number(port);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Sends what the socket takes at once (it does not block); returns how much.
qsizetype sendNow(int fd, const QByteArray& bytes)
{
    for (;;) {
        const ssize_t n = ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
        if (n >= 0)
            return qsizetype(n);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        throw TransportFailure{systemError(errno)};
    }
}

// The first read of an answer's bytes from the descriptor, and the most.
constexpr qsizetype kFirstReceiveBytes = 4 * 1024;
constexpr qsizetype kMaxReceiveBytes = 256 * 1024;

// Waits up to timeoutMs for bytes on the descriptor and appends what came to
// input, at most room bytes; a read that fills them doubles room for the next.
void receiveNow(int fd, QByteArray& input, qsizetype& room, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        const int ready = left > 0 ? ::poll(&p, 1, int(left)) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            throw TransportFailure{systemError(errno)};
        if (ready == 0)
            throw TransportFailure{QStringLiteral("sem resposta em %1 segundos").arg(timeoutMs / 1000.0)};
        const qsizetype had = input.size();
        input.resize(had + room);
        const ssize_t n = ::recv(fd, input.data() + had, size_t(room), 0);
        const int error = errno;
        input.resize(had + std::max<qsizetype>(qsizetype(n), 0));
        if (n == room)
            room = std::min(room * 2, kMaxReceiveBytes);
        if (n > 0)
            return;
        if (n == 0)
            throw TransportFailure{QStringLiteral("o servidor fechou a conexão")};
        if (error != EINTR && error != EAGAIN && error != EWOULDBLOCK)
            throw TransportFailure{systemError(error)};
    }
}

} // namespace

RemoteConnection::RemoteConnection(QObject* parent) : QObject(parent) { }

QString RemoteConnection::SessionToken() const
{
    QMutexLocker lock(&g_tokensMutex);
    return g_tokens.value(serverKey(m_hostName, m_port));
}

void RemoteConnection::SetSessionToken(const QString& token)
{
    QMutexLocker lock(&g_tokensMutex);
    if (token.isEmpty())
        g_tokens.remove(serverKey(m_hostName, m_port));
    else
        g_tokens.insert(serverKey(m_hostName, m_port), token);
}

RemoteConnection::~RemoteConnection()
{
    Close();
}

bool RemoteConnection::IsLoopbackHost(const QString& host)
{
    const QString h = host.trimmed();
    return h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || h == QLatin1String("127.0.0.1")
        || h == QLatin1String("::1");
}

bool RemoteConnection::Encrypted() const
{
    const auto* ssl = qobject_cast<const QSslSocket*>(m_socket.get());
    return m_connected && ssl && ssl->isEncrypted();
}

// --- Open and close ---------------------------------------------------------------

void RemoteConnection::Open()
{
    if (m_connected)
        return;
    dropSocket();
    connectSocket(m_tlsMode == TlsMode::Always || !IsLoopbackHost(m_hostName));
    // One request, one answer: nothing gains from holding small writes back.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    sendHello();
    m_connected = true;
}

void RemoteConnection::connectSocket(bool tls)
{
    if (!tls) {
        m_socket = std::make_unique<QTcpSocket>();
        m_socket->connectToHost(m_hostName, quint16(m_port));
        if (!m_socket->waitForConnected(m_connectTimeoutMs))
            connectFailed(m_socket->errorString());
        return;
    }

    if (!QSslSocket::supportsSsl())
        connectFailed(QStringLiteral("TLS não está disponível neste computador"));
    auto socket = std::make_unique<QSslSocket>();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    if (!m_trustedCertificates.isEmpty() && QFileInfo::exists(m_trustedCertificates)) {
        const QList<QSslCertificate> trusted = QSslCertificate::fromPath(m_trustedCertificates, QSsl::Pem);
        if (trusted.isEmpty())
            RaiseDatabaseError(QStringLiteral("O arquivo de certificados confiáveis \"%1\" não contém certificados.")
                                   .arg(m_trustedCertificates));
        config.setCaCertificates(trusted);
    }
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(config);
    QSslSocket* s = socket.get();
    m_socket = std::move(socket);
    s->connectToHostEncrypted(m_hostName, quint16(m_port));
    if (s->waitForEncrypted(m_connectTimeoutMs))
        return;
    const QList<QSslError> errors = s->sslHandshakeErrors();
    if (errors.isEmpty())
        connectFailed(s->errorString());
    dropSocket();
    RaiseDatabaseError(
        QStringLiteral("Conexão recusada: o certificado do servidor \"%1\" não pôde ser verificado (%2).")
            .arg(m_hostName, sslErrorsText(errors)));
}

void RemoteConnection::sendHello()
{
    QList<Value> properties;
    const std::pair<const char*, QString> pairs[]
        = {{"IP", m_ip}, {"Computador", m_computador}, {"UsuarioLogado", m_usuarioLogado}, {"App", m_app}};
    for (const auto& [name, value] : pairs)
        properties << Value::text(QString::fromLatin1(name)) << Value::text(value);
    const QString token = SessionToken();
    if (!token.isEmpty())
        properties << Value::text(kSessionTokenProperty) << Value::text(token);
    try {
        exchange(RequestKind::Hello, m_user, m_password, properties);
    } catch (const TransportFailure& failure) {
        connectFailed(failure.detail);
    } catch (...) {
        // The server refused the session (its message travels on).
        dropSocket();
        throw;
    }
}

void RemoteConnection::Close()
{
    if (!m_socket) {
        m_connected = false;
        return;
    }
    if (m_connected && m_socket->state() == QAbstractSocket::ConnectedState) {
        Request bye;
        bye.kind = RequestKind::Bye;
        bye.id = ++m_lastId;
        m_socket->write(frame(encodeRequest(bye)));
        if (m_socket->bytesToWrite() > 0)
            m_socket->waitForBytesWritten(kByeTimeoutMs);
        m_socket->disconnectFromHost();
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->waitForDisconnected(kByeTimeoutMs);
    }
    dropSocket();
}

void RemoteConnection::dropSocket()
{
    m_connected = false;
    m_input.clear();
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
}

void RemoteConnection::connectFailed(const QString& detail)
{
    dropSocket();
    RaiseDatabaseError(QStringLiteral("Falha na conexão: não foi possível acessar o servidor \"%1\". Verifique a rede "
                                      "desta estação e se o servidor está ligado.\n%2")
                           .arg(m_hostName, detail));
}

void RemoteConnection::connectionLost(const QString& detail)
{
    dropSocket();
    RaiseDatabaseError(
        QStringLiteral("Erro de leitura: a conexão com o servidor \"%1\" foi perdida (%2).").arg(m_hostName, detail));
}

// --- Calls ------------------------------------------------------------------------

QList<Value> RemoteConnection::Call(const QString& className, const QString& method, const QList<Value>& params)
{
    if (!m_connected)
        throw InvalidOperation(kConnectionNotOpen);
    try {
        return exchange(RequestKind::Method, className, method, params);
    } catch (const TransportFailure& failure) {
        connectionLost(failure.detail);
    }
}

QList<Value> RemoteConnection::CallProvider(const QString& className, const QString& provider, const QString& operation,
                                            const QList<Value>& params)
{
    if (!m_connected)
        throw InvalidOperation(kConnectionNotOpen);
    try {
        return exchange(RequestKind::Provider, className, provider + u'.' + operation, params);
    } catch (const TransportFailure& failure) {
        // An apply (ApplyUpdates, ApplyUpdatesTogether) sent whole whose
        // answer never came may have been committed: said so (SaveOutcome.h),
        // not as a lost connection ("Erro de leitura"), so that the program
        // keeps the form for the user to check.
        if (failure.requestSent && operation.startsWith(QLatin1String("ApplyUpdates"), Qt::CaseInsensitive)) {
            dropSocket();
            RaiseDatabaseError(QStringLiteral("A resposta do servidor \"%1\" não chegou (%2): %3.")
                                   .arg(m_hostName, failure.detail, kSaveNotConfirmed));
        }
        connectionLost(failure.detail);
    }
}

// Sends one request and waits for its answer. I/O failures raise
// TransportFailure; an error answer raises DatabaseError with the server's
// message.
QList<Value> RemoteConnection::exchange(RequestKind kind, const QString& className, const QString& method,
                                        const QList<Value>& params)
{
    QTcpSocket& s = *m_socket;
    if (s.state() != QAbstractSocket::ConnectedState)
        throw TransportFailure{QStringLiteral("a conexão está fechada")};

    Request request;
    request.kind = kind;
    request.id = ++m_lastId;
    request.className = className;
    request.method = method;
    request.params = params;
    const QByteArray out = frame(encodeRequest(request));
    // Over plain TCP the request and the answer go straight through the
    // socket's descriptor, as libpq's do: the socket object's own writing
    // turns its write notifier on and off around each request, which costs
    // two wake-ups of the thread's event dispatcher per call.
    const int fd = qobject_cast<QSslSocket*>(&s) ? -1 : int(s.socketDescriptor());
    qsizetype sent = 0;
    if (fd >= 0 && s.bytesToWrite() == 0)
        sent = sendNow(fd, out);
    if (sent < out.size() && s.write(out.constData() + sent, out.size() - sent) != out.size() - sent)
        throw TransportFailure{s.errorString()};
    s.flush(); // usually sends it all at once, without waiting on the socket
    while (s.bytesToWrite() > 0)
        if (!s.waitForBytesWritten(m_readTimeoutMs))
            throw TransportFailure{s.errorString()};

    // The rows of packet parts are read while the rest of the answer arrives.
    AnswerReader reader;
    try {
        qsizetype room = kFirstReceiveBytes;
        for (;;) {
            // What the socket object took in already (while the program's event
            // loop ran) comes first.
            const qint64 available = s.bytesAvailable();
            if (m_input.isEmpty()) {
                m_input = s.read(available);
            } else if (available > 0) {
                const qsizetype had = m_input.size();
                m_input.resize(had + qsizetype(available));
                m_input.resize(had + qsizetype(std::max<qint64>(s.read(m_input.data() + had, available), 0)));
            }
            bool complete = false;
            try {
                complete = reader.take(m_input);
            } catch (const DatabaseError& e) {
                throw TransportFailure{e.message()};
            }
            if (complete)
                break;
            if (fd >= 0) {
                receiveNow(fd, m_input, room, m_readTimeoutMs);
                continue;
            }
            if (!s.waitForReadyRead(m_readTimeoutMs)) {
                if (s.error() == QAbstractSocket::SocketTimeoutError)
                    throw TransportFailure{QStringLiteral("sem resposta em %1 segundos").arg(m_readTimeoutMs / 1000.0)};
                throw TransportFailure{s.errorString()};
            }
        }
    } catch (TransportFailure& failure) {
        failure.requestSent = true; // the server may have run it
        throw;
    }

    const Answer answer = reader.answer();
    if (answer.id != request.id)
        throw TransportFailure{QStringLiteral("resposta %1 ao pedido %2").arg(answer.id).arg(request.id)};
    if (!answer.ok)
        RaiseDatabaseError(answer.message);
    return answer.results;
}

} // namespace vemo::remote

#include "moc_RemoteConnection.cpp"
