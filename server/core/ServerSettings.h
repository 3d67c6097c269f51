#pragma once
// VemoServer's settings: read from its settings file (VemoServer.ini beside
// the program, or the file named by --config), then overridden by the command
// line. docs/server.md lists every key and option.

#include <QString>
#include <QStringList>

namespace vemo::server {

// The database roles a session's statements run as (docs/server.md):
//   Client  the client's statements that write (fExecSQL, the providers'
//           applies) and the server methods' own statements: reads, and
//           writes only on the tables the client writes (Grants.h);
//   Reader  the client's statements that only read (fRetornaDataSet, the
//           providers' data): reads only;
//   Server  the server's own statements on what no client statement may
//           reach: passwords, login sessions, users' kinds and rights.
// The owner role (DatabaseSettings::user) owns the schema, runs the
// migrations and grants the others their rights. None is a superuser.
enum class DbRole { Client, Reader, Server };

// Where the server's database is. With neither a host nor a socket folder
// the server runs its own embedded cluster in the data folder.
struct DatabaseSettings {
    QString host;      // host name of an external PostgreSQL
    QString socketDir; // or the folder of an existing cluster's Unix socket
    int port = 5432;
    QString name = QStringLiteral("vemo");
    QString user;      // the owner role
    QString password;
    QString serverUser = QStringLiteral("vemo_server");
    QString serverPassword;
    QString clientUser = QStringLiteral("vemo_client");
    QString clientPassword;
    QString readerUser = QStringLiteral("vemo_reader");
    QString readerPassword;
    // The release gateway's sessions connect as this role, whatever role
    // their statements ask for.
    QString gatewayUser = QStringLiteral("vemo_gateway");
    QString gatewayPassword;
    bool allowSuperuser = false; // run even when a role is a superuser
    // The client's statements each session connection prepares once and
    // keeps (PgQuery.h, PreparedStatements); 0: every statement runs as sent.
    int preparedStatements = 256;

    bool isExternal() const { return !host.isEmpty() || !socketDir.isEmpty(); }
    // The same place, reached as the role.
    DatabaseSettings as(DbRole role) const;
    // The same place, reached as the gateway's role.
    DatabaseSettings asGateway() const;
};

// What one client may take of the server (docs/server.md, "Limits").
// Times in seconds; 0 turns the idle and statement time limits off.
struct LimitSettings {
    int maxConnections = 200;          // connections in all (both roles together)
    int maxConnectionsPerAddress = 64; // connections from one IP address
    int connectionsWithoutUserPerAddress = 16; // beyond these, an address's connections with no user give their places first
    int helloTimeout = 10;             // from connecting to an accepted Hello (TLS handshake included)
    int loginTimeout = 30;             // from connecting, or from a log-out, to a user's login
    int idleTimeout = 28800;           // an open session without a request
    int readTimeout = 120;             // a request frame from its first byte to its last
    int writeTimeout = 120;            // a client that takes none of the answer's bytes
    int statementTimeout = 300;        // one SQL statement (PostgreSQL's statement_timeout)
    qint64 maxUploadBytes = 100 * 1024 * 1024; // one file sent to the file store
};

// The log file: rotated when it outgrows maxBytes, keeping that many old files.
struct LogSettings {
    qint64 maxBytes = 10 * 1024 * 1024;
    int keep = 5;
};

enum class ServerRole { Application, Gateway, Both };
QString roleName(ServerRole role);

struct ServerSettings {
    QString listenAddress;        // empty: every interface with TLS, else 127.0.0.1
    quint16 port = 2113;          // 0: an ephemeral port
    QString portFile;             // written with the port once listening
    QString dataDir;
    DatabaseSettings database;
    QString pgBinDir;             // empty: the newest /usr/lib/postgresql/*/bin
    QString tlsCertificate;       // PEM files; without them TLS is refused
    QString tlsKey;
    QString authUser = QStringLiteral("vemoq5");
    QString authPassword = QStringLiteral("k8lanterns+5.");
    ServerRole role = ServerRole::Both;
    // The release gateway. In the role "both" it listens on a port of its
    // own (both roles name their server class TServerMethods); -1: the
    // server's port + 1, or an ephemeral port when that one is ephemeral.
    int gatewayPort = -1;
    QString gatewayPortFile;      // written with the gateway's port once listening
    QString gatewayAuthUser = QStringLiteral("vemoq5");
    QString gatewayAuthPassword = QStringLiteral("k8lanterns+5.");
    // Wrong passwords: the wait before the next try of the same login or
    // from the same address starts at loginBackoffMs after a failure and
    // doubles with each one after it, up to loginBackoffMaxMs; 0 turns it off.
    int loginBackoffMs = 1000;
    int loginBackoffMaxMs = 60000;
    // A login session may be taken up again by a new connection (the
    // program's reconnection, its packages) for this long after the login or
    // the last time it was taken up.
    int sessionResumeHours = 12;
    // The publisher's secret key file (publish-release, publish-client-package,
    // release-key); the serving gateway never reads it.
    QString releaseSigningKey;
    // The key that seals secrets kept in the database (Secrets.h); empty:
    // secrets.key in the data folder.
    QString secretsKeyFile;
    // Certificates (PEM) the server trusts for the installation's SMTP server
    // (Mail/CaFile); empty: the system's.
    QString mailCaFile;
    LimitSettings limits;
    LogSettings log;

    bool tlsEnabled() const { return !tlsCertificate.isEmpty() && !tlsKey.isEmpty(); }
    // The gateway's own port in the role "both".
    quint16 gatewayListenPort() const
    {
        if (gatewayPort >= 0)
            return quint16(gatewayPort);
        return port == 0 ? 0 : quint16(port + 1);
    }
};

enum class Command {
    Serve,
    ClusterInit,
    ClusterStop,
    Migrate,
    CreateSupervisor,
    PublishRelease,
    PublishClientPackage,
    ReleaseKey,
    GatewayClient,
    Help
};

struct CommandLine {
    Command command = Command::Serve;
    ServerSettings settings;
    bool removeCluster = false;   // cluster-stop --remove
    QString supervisorLogin;      // create-supervisor --login
    QString supervisorName;       // create-supervisor --name
    QString releaseFolder;        // publish-release --from
    QString releaseName;          // publish-release --release
    int releaseKind = 1;          // publish-release --kind
    QString clientContract;       // gateway-client, publish-client-package --contract
    QString packageFile;          // publish-client-package --file
    QString publicKeyFile;        // release-key --public
    QString clientName;           // gateway-client --client-name
    QStringList clientAppServers; // gateway-client --app-server HOST:PORT, in order
    QString clientKeyFile;        // gateway-client --contract-key-file
    QString helpText;
};

// Parses the arguments (arguments[0] is the program). The settings file is
// `--config FILE` when given, else defaultConfigFile (a missing default file
// is no error). Relative paths of the file resolve against its folder, those
// of the command line against the current folder. Raises vemo::Exception with
// the reason on a bad argument or value.
CommandLine parseCommandLine(const QStringList& arguments, const QString& defaultConfigFile);

} // namespace vemo::server
