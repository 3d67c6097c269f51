#pragma once
// The embedded PostgreSQL cluster VemoServer runs when no external database
// is configured: created with initdb in the data folder, reached only through
// a Unix socket of its own (no TCP port), started and stopped with pg_ctl.
//
// Run as root, PostgreSQL runs as the postgres system user (it refuses to run
// as root); when that user cannot reach the data folder the cluster goes to
// /var/lib/vemo-server/<hash of the data folder> instead. A socket path must
// stay short (the kernel limits it), so a long one moves to a folder made
// under /tmp with a random name (mkdtemp), private to the cluster's user
// (mode 0700); a folder found at that path that is not such is never used.
// Where the cluster went is recorded in the data folder's cluster.ini, which
// tools read too.

#include "ServerSettings.h"

#include <QString>
#include <QStringList>

namespace vemo::server {

class EmbeddedCluster {
public:
    // The database superuser of the cluster (trusted on the local socket):
    // it only creates the database and the roles.
    static QString userName() { return QStringLiteral("vemo"); }
    // The owner role of the database when the settings name none.
    static QString defaultOwner() { return QStringLiteral("vemo_owner"); }
    static constexpr int kPort = 5432; // names the socket file only

    // Works out the locations; touches nothing. Raises vemo::Exception when
    // no PostgreSQL programs are found.
    explicit EmbeddedCluster(const ServerSettings& settings);

    const QString& rootDir() const { return m_root; }   // owned by the cluster's user
    QString pgDataDir() const;                          // rootDir/data
    const QString& socketDir() const { return m_socketDir; }
    const QString& binDir() const { return m_binDir; }

    bool exists() const;
    bool isRunning() const;
    // Whether the process its postmaster.pid names lives (no program run:
    // cheap enough to ask every few seconds).
    bool isPostmasterAlive() const;
    // Whether the file system of its data has no room for one more segment of
    // PostgreSQL's journal (16 MiB): PostgreSQL stops its sessions, and
    // cannot start again, while that is so.
    bool isDiskFull() const;
    // initdb and the configuration, when the cluster does not exist yet.
    void init();
    // Starts the cluster; false when it was running already. Raises
    // vemo::Exception when it does not start.
    bool start();
    void stop();
    // Stops the cluster and deletes its files and the record of where it was.
    void remove();
    // Creates the database when it does not exist, and the roles of the
    // settings that are missing; gives the database to its owner role
    // (prepareRoles, Grants.h).
    void prepareDatabase(const DatabaseSettings& database);
    // How to reach a database of the cluster: the settings' database and
    // roles on the cluster's socket, as the owner role (the settings' user,
    // else defaultOwner()).
    DatabaseSettings connection(const DatabaseSettings& database) const;

private:
    struct Result {
        int exitCode = -1;
        QString output;
    };
    Result run(const QString& program, const QStringList& args, int timeoutMs = 120000) const;
    Result runPg(const QString& tool, const QStringList& args, int timeoutMs = 120000) const;
    void makeOwnDir(const QString& path) const;
    // The socket folder, made when missing; a new private folder under /tmp
    // when the one outside the cluster's root is missing and cannot be made
    // again, or is not the cluster user's own. True when it changed.
    bool prepareSocketDir();
    bool isPrivateDir(const QString& path) const;
    void record() const;
    bool postgresCanReach(const QString& dir) const;
    QString pointerFile() const;

    QString m_dataDir;
    QString m_binDir;
    QString m_root;
    QString m_socketDir;
    bool m_asPostgres = false; // run as root: PostgreSQL runs as the postgres user
    uint m_uid = 0;
    uint m_gid = 0;
};

} // namespace vemo::server
