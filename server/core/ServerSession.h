#pragma once
// One client session of VemoServer: its connection properties, its own
// database connections (one per role, each opened on first use, in the
// thread that serves the session), the user logged in and its provider
// statement overrides.

#include "DatabasePlaces.h"
#include "LiveLogins.h"
#include "PgQuery.h"
#include "ServerContext.h"
#include "ServerSettings.h"
#include "UserRights.h"

#include <QHash>
#include <QSqlDatabase>

#include <functional>
#include <memory>
#include <utility>

namespace vemo::server {

class ClientLink;
class ClientWatch;
class ConnectionLimiter;
class SharedConnection;

// What every session shares: read-only once the server serves.
struct ServerServices {
    ServerSettings settings;      // database: where sessions connect
    const Registry* registry = nullptr;
    FileStore* fileStore = nullptr;
    // The count of connections (shared by both roles); none: each listener
    // counts its own.
    ConnectionLimiter* connectionLimiter = nullptr;
    // Cancels a session's statement when its client leaves; none: statements
    // run to their end.
    ClientWatch* clientWatch = nullptr;
    // Told when a session cannot reach the database (the embedded cluster's
    // supervision checks it at once).
    std::function<void()> databaseUnreachable;
    LoginThrottle* loginThrottle = nullptr;
    // The users logged in on every session (a log-out, a password reset or
    // a block ends their other connections); none: only the token ends.
    LiveLogins* liveLogins = nullptr;
    // The database connections the sessions may hold; none: no bound.
    DatabasePlaces* databasePlaces = nullptr;
    // The server role's connection that every session shares to take login
    // sessions up (one of DatabasePlaces' connections); none: no login
    // session is taken up.
    SharedConnection* serverConnection = nullptr;
};

class ServerSession final : public Session {
public:
    ServerSession(int id, const ServerServices& services);
    ~ServerSession() override;
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    int id() const override { return m_id; }
    const SessionProperties& properties() const override { return m_properties; }
    QSqlDatabase& database(DbRole role = DbRole::Client) override;
    QSqlDatabase& connection(DbRole role = DbRole::Client) override;
    void runAsServer(const std::function<void(QSqlDatabase&)>& work) override;
    const SessionUser& user() const override { return m_user; }
    // A login, a log-out or a login session taken up: the rights are read
    // again at the next check.
    void setUser(const SessionUser& user) override;
    QString peerAddress() const override { return m_peerAddress; }
    void endLogins(int userId, const QByteArray& tokenDigest) override;
    void setPeerAddress(const QString& address) { m_peerAddress = address; }
    LoginThrottle* loginThrottle() override { return m_services.loginThrottle; }
    const ServerServices& services() const { return m_services; }
    QHash<QString, QString>& providerStatements() override { return m_statements; }
    QHash<QString, std::shared_ptr<const ProviderTable>>& providerTables() override { return m_tables; }
    const ServerSettings& settings() const override { return m_services.settings; }
    FileStore& fileStore() override;
    const Registry& registry() const override { return *m_services.registry; }
    QVariantHash& values() override { return m_values; }
    std::unique_ptr<UserRights>& rightsCache() override { return m_rights; }
    void rightsChanged() override;
    void afterCommit(std::function<void()> action) override;
    qsizetype afterCommitMark() const override { return m_afterCommit.size(); }
    void dropAfterCommit(qsizetype mark) override;
    bool sendPacketPart(QByteArrayView bytes) override;
    PreparedStatements* preparedStatements(DbRole role) override { return m_connections[int(role)].prepared.get(); }

    // Where packet parts go (the session's socket); none: parts are refused.
    void setPacketPartWriter(std::function<void(QByteArrayView)> writer) { m_partWriter = std::move(writer); }
    // Packet parts sent since the last call to this (one request's count).
    int takePacketPartCount() { return std::exchange(m_partsSent, 0); }

    // The unit of work of one call: begun by the call's first database()
    // use, committed by commitCall, rolled back by endCall when still open;
    // endCall also closes the Server role's connection.
    void beginCall();
    void commitCall();
    void endCall();

    // Cancels this session's running statement from another thread.
    const std::shared_ptr<ClientLink>& clientLink() const { return m_link; }

    // Set by a Hello with the right credentials.
    bool isOpen() const { return m_open; }
    void open(const SessionProperties& properties);

    // Whether the login session of the user logged in here was ended
    // elsewhere (endLogins on another connection, or this one).
    bool loginEnded() const { return m_login && m_login->ended.load(std::memory_order_relaxed); }
    // Whether the session holds a place for its database connections
    // between calls (DatabasePlaces).
    bool holdsConnections() const { return m_placed; }
    // Closes the database connections it holds between calls and gives its
    // place to the sessions that wait for one; the next call opens them again.
    void releaseConnections();

private:
    // One connection per role, each opened on first use.
    struct RoleConnection {
        QSqlDatabase db;
        bool transactionBegun = false;
        bool checked = false; // in this call
        bool placed = false;  // the server role's: holds one of its places
        std::unique_ptr<PreparedStatements> prepared; // while db is open
    };
    static constexpr int kRoles = 3;
    void openConnection(DbRole role);
    // Waits in line for a place; raises the message for the user when none
    // came in time.
    void takePlace(DatabasePlaces::Kind kind);
    // Closes the role's connection; it keeps its database place (a lost
    // connection opened again).
    void closeConnection(DbRole role);
    // Closes it and gives its place back.
    void dropConnection(DbRole role);

    int m_id;
    const ServerServices& m_services;
    SessionProperties m_properties;
    RoleConnection m_connections[kRoles];
    QHash<QString, QString> m_statements;
    QHash<QString, std::shared_ptr<const ProviderTable>> m_tables;
    SessionUser m_user;
    std::shared_ptr<LiveLogins::Mark> m_login; // while a user is logged in
    bool m_placed = false; // holds a session's place for its database connections
    struct LoginEnd {
        int user = 0;
        QByteArray token;
    };
    QList<LoginEnd> m_loginEnds; // by the call being served, at its commit
    QString m_peerAddress;
    QVariantHash m_values;
    std::unique_ptr<UserRights> m_rights;
    bool m_rightsChanged = false; // by the call being served
    QList<std::function<void()>> m_afterCommit; // by the call being served, run at its commit
    bool m_open = false;
    bool m_inCall = false;
    std::shared_ptr<ClientLink> m_link;
    std::function<void(QByteArrayView)> m_partWriter;
    int m_partsSent = 0;
};

// Serves one call inside its unit of work; rolls back unless committed.
class CallScope {
public:
    explicit CallScope(ServerSession& session) : m_session(session) { m_session.beginCall(); }
    ~CallScope() { m_session.endCall(); }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
    void commit() { m_session.commitCall(); }

private:
    ServerSession& m_session;
};

} // namespace vemo::server
