#pragma once
// VemoServer's settings: read from its settings file (VemoServer.ini beside
// the program, or the file named by --config), then overridden by the command
// line. docs/server.md lists every key and option.

#include <QString>
#include <QStringList>

namespace vemo::server {

// Where the server's database is. With neither a host nor a socket folder
// the server runs its own embedded cluster in the data folder.
struct DatabaseSettings {
    QString host;      // host name of an external PostgreSQL
    QString socketDir; // or the folder of an existing cluster's Unix socket
    int port = 5432;
    QString name = QStringLiteral("vemo");
    QString user;
    QString password;

    bool isExternal() const { return !host.isEmpty() || !socketDir.isEmpty(); }
};

enum class ServerRole { Application, Gateway, Both };
QString roleName(ServerRole role);

struct ServerSettings {
    QString listenAddress;        // empty: every interface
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

    bool tlsEnabled() const { return !tlsCertificate.isEmpty() && !tlsKey.isEmpty(); }
};

enum class Command { Serve, ClusterInit, ClusterStop, Migrate, Help };

struct CommandLine {
    Command command = Command::Serve;
    ServerSettings settings;
    bool removeCluster = false;   // cluster-stop --remove
    QString helpText;
};

// Parses the arguments (arguments[0] is the program). The settings file is
// `--config FILE` when given, else defaultConfigFile (a missing default file
// is no error). Relative paths of the file resolve against its folder, those
// of the command line against the current folder. Raises vemo::Exception with
// the reason on a bad argument or value.
CommandLine parseCommandLine(const QStringList& arguments, const QString& defaultConfigFile);

} // namespace vemo::server
