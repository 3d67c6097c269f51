#pragma once
// One client session of VemoServer: its connection properties, its own
// database connections (one per role, each opened on first use, in the
// thread that serves the session), the user logged in and its provider
// statement overrides.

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
    // The server role's connection that every session shares to take login
    // sessions up; none: no login session is taken up.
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
    const SessionUser& user() const override { return m_user; }
    // A login, a log-out or a login session taken up: the rights are read
    // again at the next check.
    void setUser(const SessionUser& user) override
    {
        m_user = user;
        m_rights.reset();
    }
    QString peerAddress() const override { return m_peerAddress; }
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
    bool sendPacketPart(QByteArrayView bytes) override;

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

private:
    // One connection per role, each opened on first use.
    struct RoleConnection {
        QSqlDatabase db;
        bool transactionBegun = false;
        bool checked = false; // in this call
    };
    static constexpr int kRoles = 3;
    void openConnection(DbRole role);
    void dropConnection(DbRole role);

    int m_id;
    const ServerServices& m_services;
    SessionProperties m_properties;
    RoleConnection m_connections[kRoles];
    QHash<QString, QString> m_statements;
    QHash<QString, std::shared_ptr<const ProviderTable>> m_tables;
    SessionUser m_user;
    QString m_peerAddress;
    QVariantHash m_values;
    std::unique_ptr<UserRights> m_rights;
    bool m_rightsChanged = false; // by the call being served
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
