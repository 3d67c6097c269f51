#pragma once
// What a server method or a provider sees of the server while it serves one
// call: the calling session (its database connection, its connection
// properties and its provider statement overrides) and the server-wide
// services (settings, file store, registry).

#include "ServerSettings.h"

#include "platform/remote/Protocol.h"

#include <QByteArrayView>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariantHash>

#include <functional>
#include <memory>

namespace vemo::server {

class FileStore;
class LoginThrottle;
class PreparedStatements;
class Registry;
class UserRights;
struct ProviderTable;

// The connection properties a client sends when it opens a session.
struct SessionProperties {
    QString ip;            // IP
    QString computador;    // Computador
    QString usuarioLogado; // UsuarioLogado
    QString app;           // App
};

// The user logged in on a session (docs/server.md, "Sessions").
struct SessionUser {
    int id = 0;       // ID_Usuario; 0: no user is logged in
    int kind = 0;     // Pessoas.Usuario: 1 supervisor, 2 normal, ...
    QString login;
    QByteArray token; // the digest of the login session's token; empty: none
    // The user logged in with a password he must change first (a one-time
    // password): until he changes it, the session answers only the password
    // change, the logout and what the login window calls before a login.
    bool passwordChangeDue = false;
};

class Session {
public:
    virtual ~Session() = default;
    virtual int id() const = 0;
    virtual const SessionProperties& properties() const = 0;
    // This session's own database connection as the role (opened on first
    // use, with DateStyle 'ISO, DMY'), inside the transaction of the call
    // being served: the first use in a call begins it, and the call commits
    // or rolls it back. A call should write through one role only: each
    // role's connection commits on its own.
    virtual QSqlDatabase& database(DbRole role = DbRole::Client) = 0;
    // The same connection without beginning the call's transaction, for a
    // call that runs one single statement (which is its own transaction).
    // Inside a call that has already begun its transaction, it is that one.
    virtual QSqlDatabase& connection(DbRole role = DbRole::Client) = 0;
    // Runs work as the server's role in a transaction of its own, committed
    // when work returns and rolled back when it raises, outside this call's
    // transactions: what it writes is there for the call's next statements
    // on the other roles' connections, whatever becomes of the call. A call
    // that uses it writes nothing else through the server's role.
    virtual void runAsServer(const std::function<void(QSqlDatabase&)>& work) = 0;
    // The user logged in (set by the login, a resumed login session or the
    // log-out), and the address the connection comes from.
    virtual const SessionUser& user() const = 0;
    virtual void setUser(const SessionUser& user) = 0;
    virtual QString peerAddress() const = 0;
    // Ends login sessions on every connection of the server, once this call
    // commits: those of the user (userId not 0: a password reset, a block)
    // and those of the login session whose token digest is given (a
    // log-out). Each such connection answers its next request that the
    // login session ended, and closes.
    virtual void endLogins(int userId, const QByteArray& tokenDigest) = 0;
    // The server's slow-down of wrong passwords; null: none.
    virtual LoginThrottle* loginThrottle() = 0;
    // Statement overrides set by the SetSQL methods, for this session only:
    // key "<ServerClass>.<Provider>" (case-insensitive), value the statement.
    virtual QHash<QString, QString>& providerStatements() = 0;
    // What the providers have read of their update tables from the
    // database's catalogue on this session, by table name (ProviderEngine.cpp).
    virtual QHash<QString, std::shared_ptr<const ProviderTable>>& providerTables() = 0;
    virtual const ServerSettings& settings() const = 0;
    virtual FileStore& fileStore() = 0;
    virtual const Registry& registry() const = 0;
    // What a role keeps for this session from one call to the next (the
    // release gateway: the files the session's feed named).
    virtual QVariantHash& values() = 0;
    // The logged user's rights as this session last read them (UserRights.h;
    // use userRights(Session&), which reads them again when they may have
    // changed).
    virtual std::unique_ptr<UserRights>& rightsCache() = 0;
    // Called by a method or provider that writes users' rights, memberships,
    // a profile's activation or a user's kind: once this call commits, every
    // session of the server reads its user's rights again.
    virtual void rightsChanged() = 0;
    // Runs the action once this call commits (a file whose row the call
    // deletes is removed only when the delete is kept); dropped when the call
    // rolls back. An action that fails is logged: the call stays committed.
    // afterCommitMark() and dropAfterCommit(mark) drop the actions queued
    // since the mark (the work they belong to was rolled back to a savepoint).
    virtual void afterCommit(std::function<void()> action) = 0;
    virtual qsizetype afterCommitMark() const = 0;
    virtual void dropAfterCommit(qsizetype mark) = 0;
    // Sends leading bytes of the data packet this call's answer ends with
    // ahead of the answer, so that the client reads them while the rest is
    // produced (packet parts, Protocol.h). False when this session cannot;
    // the caller then keeps the bytes for the answer.
    virtual bool sendPacketPart(QByteArrayView bytes)
    {
        Q_UNUSED(bytes);
        return false;
    }
    // The client's statements prepared on the role's connection (PgQuery.h),
    // once the connection is open; null: they run as sent (the setting
    // Database/PreparedStatements is 0).
    virtual PreparedStatements* preparedStatements(DbRole role)
    {
        Q_UNUSED(role);
        return nullptr;
    }
};

} // namespace vemo::server
