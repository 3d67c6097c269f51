#pragma once
// The connection to a server (the application server or the release
// gateway): one session over TCP, opened with the transport credentials and
// the connection properties, on which server methods and provider operations
// are called one at a time.
//
// Calls are synchronous: the calling thread (the user-interface thread) waits
// for the answer without processing events.
//
// Transport: plain TCP when the host is this machine (127.0.0.1, ::1,
// localhost), TLS otherwise. Over TLS the server's certificate must chain to
// the trusted certificates file (all of its certificates replace the system's
// authorities) or, when no such file exists, to the system's authorities, and
// must name the host; a certificate that does not verify refuses the
// connection.
//
// Errors (all carry a message the application's exception handler reads):
// - the server's error answer: DatabaseError with the server's message;
// - a failed connect: DatabaseError beginning
//   "Falha na conexão: não foi possível acessar o servidor "<host>"";
// - a certificate that does not verify: DatabaseError naming the host and the
//   verification errors;
// - a session that breaks during a call (closed by the peer, reset, or no
//   answer within the read timeout): DatabaseError beginning "Erro de leitura";
//   the connection is closed afterwards (Connected() false);
// - a call on a closed connection: InvalidOperation.

#include "Protocol.h"

#include "platform/data/Errors.h"

#include <QObject>
#include <QString>

#include <memory>

class QTcpSocket;

namespace vemo::remote {

// An operation that the object's state does not allow.
class InvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// The message of a call without an open connection.
extern const QString kConnectionNotOpen;

enum class TlsMode : quint8 {
    Auto,   // plain TCP to this machine, TLS to any other host
    Always, // TLS also to this machine (a server reached through a local tunnel)
};

class RemoteConnection : public QObject {
    Q_OBJECT
public:
    explicit RemoteConnection(QObject* parent = nullptr);
    ~RemoteConnection() override;

    // --- Address and credentials ------------------------------------------------
    QString HostName() const { return m_hostName; }
    void SetHostName(const QString& host) { m_hostName = host; }
    int Port() const { return m_port; }
    void SetPort(int port) { m_port = port; }
    QString DSAuthenticationUser() const { return m_user; }
    void SetDSAuthenticationUser(const QString& user) { m_user = user; }
    QString DSAuthenticationPassword() const { return m_password; }
    void SetDSAuthenticationPassword(const QString& password) { m_password = password; }

    // --- Connection properties, sent when the session opens ---------------------
    QString IP() const { return m_ip; }
    void SetIP(const QString& ip) { m_ip = ip; }
    QString Computador() const { return m_computador; }
    void SetComputador(const QString& name) { m_computador = name; }
    QString UsuarioLogado() const { return m_usuarioLogado; }
    void SetUsuarioLogado(const QString& user) { m_usuarioLogado = user; }
    QString App() const { return m_app; }
    void SetApp(const QString& app) { m_app = app; }

    // --- Transport ----------------------------------------------------------------
    // PEM file of the certificates a TLS server must chain to; empty or missing:
    // the system's authorities.
    QString TrustedCertificates() const { return m_trustedCertificates; }
    void SetTrustedCertificates(const QString& path) { m_trustedCertificates = path; }
    int ConnectTimeout() const { return m_connectTimeoutMs; } // milliseconds
    void SetConnectTimeout(int ms) { m_connectTimeoutMs = ms; }
    int ReadTimeout() const { return m_readTimeoutMs; } // milliseconds
    void SetReadTimeout(int ms) { m_readTimeoutMs = ms; }
    TlsMode Tls() const { return m_tlsMode; }
    void SetTls(TlsMode mode) { m_tlsMode = mode; }

    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // --- Login session --------------------------------------------------------------
    // The token of the user's login session with the server at this host and
    // port (the login gives it). It is kept for the life of the program, one
    // per server, and every connection opened to that server presents it when
    // its session opens, so that a reconnection and the packages' own
    // connections belong to the user logged in; another server never sees
    // it. Empty: none (no login yet, or the log-out).
    QString SessionToken() const;
    void SetSessionToken(const QString& token);

    // --- Session ------------------------------------------------------------------
    // Connects and opens the session; does nothing when already connected.
    void Open();
    // Ends the session; does nothing when closed. Never raises.
    void Close();
    bool Connected() const { return m_connected; }
    // Whether the open session runs over TLS.
    bool Encrypted() const;

    // Calls className.method with the parameters by position; returns the out
    // parameters followed by the result.
    QList<Value> Call(const QString& className, const QString& method, const QList<Value>& params);
    // Calls an operation (GetData, FetchParams, ApplyUpdates) of a provider of
    // a server class.
    QList<Value> CallProvider(const QString& className, const QString& provider, const QString& operation,
                              const QList<Value>& params);

    // Whether host names this machine (then the session runs without TLS).
    static bool IsLoopbackHost(const QString& host);

private:
    QList<Value> exchange(RequestKind kind, const QString& className, const QString& method,
                          const QList<Value>& params);
    void connectSocket(bool tls);
    void sendHello();
    [[noreturn]] void connectFailed(const QString& detail);
    [[noreturn]] void connectionLost(const QString& detail);
    void dropSocket();

    QString m_hostName;
    int m_port = 2113;
    QString m_user;
    QString m_password;
    QString m_ip;
    QString m_computador;
    QString m_usuarioLogado;
    QString m_app;
    QString m_trustedCertificates;
    int m_connectTimeoutMs = 15000;
    int m_readTimeoutMs = 600000;
    TlsMode m_tlsMode = TlsMode::Auto;
    int m_tag = 0;

    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_input;
    quint32 m_lastId = 0;
    bool m_connected = false;
};

} // namespace vemo::remote
