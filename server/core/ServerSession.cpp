#include "ServerSession.h"

#include "ClientWatch.h"
#include "Database.h"
#include "DatabasePlaces.h"
#include "DbErrors.h"
#include "PgQuery.h"
#include "SharedConnection.h"
#include "Transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <utility>

#include "platform/data/Errors.h"
#include "platform/remote/SaveOutcome.h"

namespace vemo::server {

ServerSession::ServerSession(int id, const ServerServices& services)
    : m_id(id)
    , m_services(services)
    , m_link(std::make_shared<ClientLink>())
{
}

ServerSession::~ServerSession()
{
    setUser(SessionUser{});
    m_inCall = false;
    releaseConnections();
}

void ServerSession::takePlace(DatabasePlaces::Kind kind)
{
    DatabasePlaces* places = m_services.databasePlaces;
    if (!places->take(kind))
        raiseUserMessage(QStringLiteral("O servidor já usa todas as conexões com o banco de dados que pode abrir (%1). "
                                        "Tente novamente em alguns instantes.")
                             .arg(places->connections()));
}

void ServerSession::openConnection(DbRole role)
{
    RoleConnection& c = m_connections[int(role)];
    // The session's place first (its connections of the reader and the
    // client), then a place of the server role's for its connection: a
    // session never waits for its own place while it holds a server role's.
    if (m_services.databasePlaces && !m_placed) {
        takePlace(DatabasePlaces::Kind::Session);
        m_placed = true;
    }
    if (m_services.databasePlaces && role == DbRole::Server && !c.placed) {
        takePlace(DatabasePlaces::Kind::Server);
        c.placed = true;
    }
    // A database at its limit of connections (others' connections, or
    // backends of ended sessions still closing) is asked again a few times.
    for (int wait = 50;; wait *= 2) {
        try {
            c.db = openDatabase(m_services.settings.database.as(role),
                                uniqueConnectionName(QStringLiteral("vemo-session-%1").arg(m_id)));
            break;
        } catch (const Exception& e) {
            if (isDatabaseFull(e.message()) && wait <= 800) {
                QThread::msleep(wait);
                continue;
            }
            dropConnection(role);
            if (!isDatabaseFull(e.message()) && m_services.databaseUnreachable)
                m_services.databaseUnreachable();
            // The database stopped for want of disk: the user is told so.
            if (databaseDiskFull())
                throw DatabaseError(diskFullMessage(e.message()));
            throw;
        }
    }
    try {
        if (const int seconds = m_services.settings.limits.statementTimeout; seconds > 0)
            execSql(c.db, QStringLiteral("SET statement_timeout = %1").arg(qint64(seconds) * 1000));
        m_link->attachConnection(int(role), pgConnection(c.db));
        if (const int capacity = m_services.settings.database.preparedStatements; capacity > 0)
            c.prepared = std::make_unique<PreparedStatements>(capacity);
    } catch (...) {
        dropConnection(role);
        throw;
    }
}

void ServerSession::closeConnection(DbRole role)
{
    RoleConnection& c = m_connections[int(role)];
    m_link->detachConnection(int(role));
    c.prepared.reset();
    closeDatabase(c.db);
    c.transactionBegun = false;
}

void ServerSession::dropConnection(DbRole role)
{
    closeConnection(role);
    RoleConnection& c = m_connections[int(role)];
    if (c.placed)
        m_services.databasePlaces->give(DatabasePlaces::Kind::Server);
    c.placed = false;
}

void ServerSession::releaseConnections()
{
    if (m_inCall)
        return;
    for (int r = 0; r < kRoles; ++r)
        dropConnection(DbRole(r));
    if (m_placed)
        m_services.databasePlaces->give(DatabasePlaces::Kind::Session);
    m_placed = false;
}

QSqlDatabase& ServerSession::connection(DbRole role)
{
    RoleConnection& c = m_connections[int(role)];
    // Once per call, before its first statement: a connection the database
    // ended meanwhile (restarted, or the backend terminated) is opened anew
    // rather than failing the call.
    if (m_inCall && !c.checked) {
        c.checked = true;
        if (c.db.isOpen() && !pgConnectionIdle(pgConnection(c.db))) {
            qInfo().noquote() << QStringLiteral("session %1: the database connection was lost; connecting again").arg(m_id);
            closeConnection(role);
        }
    }
    if (!c.db.isOpen()) {
        closeConnection(role);
        openConnection(role);
    }
    return c.db;
}

QSqlDatabase& ServerSession::database(DbRole role)
{
    QSqlDatabase& db = connection(role);
    RoleConnection& c = m_connections[int(role)];
    if (m_inCall && !c.transactionBegun) {
        if (!db.transaction())
            raiseDatabaseError(db, db.lastError());
        c.transactionBegun = true;
    }
    return db;
}

void ServerSession::runAsServer(const std::function<void(QSqlDatabase&)>& work)
{
    // The connection every session shares, already open; without one (the
    // gateway) this session's own.
    if (m_services.serverConnection) {
        m_services.serverConnection->run(work);
        return;
    }
    QSqlDatabase& db = connection(DbRole::Server);
    Transaction t(db);
    work(db);
    t.commit();
}

void ServerSession::beginCall()
{
    m_inCall = true;
    for (RoleConnection& c : m_connections) {
        c.transactionBegun = false;
        c.checked = false;
    }
}

void ServerSession::rightsChanged()
{
    m_rightsChanged = true;
    m_rights.reset();
}

void ServerSession::afterCommit(std::function<void()> action)
{
    m_afterCommit.append(std::move(action));
}

void ServerSession::dropAfterCommit(qsizetype mark)
{
    if (mark >= 0 && mark < m_afterCommit.size())
        m_afterCommit.resize(mark);
}

void ServerSession::commitCall()
{
    if (!m_inCall)
        return;
    m_inCall = false;
    const QList<LoginEnd> ends = std::exchange(m_loginEnds, {});
    // Once the changed rights are committed, every session reads them again.
    const bool rightsChanged = std::exchange(m_rightsChanged, false);
    for (RoleConnection& c : m_connections) {
        if (!c.transactionBegun)
            continue;
        c.transactionBegun = false;
        if (!c.db.commit()) {
            // A deferred constraint fails here: worded like any statement's
            // error. What is left uncommitted is rolled back.
            const QSqlError error = c.db.lastError();
            const bool lost = errorInfo(error, c.db).connectionLost;
            c.db.rollback();
            try {
                // The database went away during the commit: it may or may not
                // have kept the call's writes, and the user is told just that.
                if (lost)
                    raiseUserMessage(QStringLiteral("O servidor perdeu a conexão com o banco de dados ao concluir a "
                                                    "gravação: %1.")
                                         .arg(remote::kSaveNotConfirmed));
                raiseDatabaseError(c.db, error);
            } catch (...) {
                // A role's connection may have committed before this one.
                if (rightsChanged)
                    advanceRightsGeneration();
                endCall();
                throw;
            }
        }
    }
    if (LiveLogins* live = m_services.liveLogins) {
        for (const LoginEnd& e : ends) {
            if (e.user != 0)
                live->endUser(e.user);
            live->endToken(e.token);
        }
    }
    if (rightsChanged)
        advanceRightsGeneration();
    // What waits for the commit (files of deleted rows); the call stays
    // committed whatever they do.
    for (const std::function<void()>& action : std::exchange(m_afterCommit, {})) {
        try {
            action();
        } catch (const std::exception& e) {
            qWarning().noquote() << QStringLiteral("session %1: after the commit: %2").arg(m_id).arg(QString::fromUtf8(e.what()));
        } catch (...) {
            qWarning().noquote() << QStringLiteral("session %1: after the commit: an action failed").arg(m_id);
        }
    }
}

void ServerSession::endCall()
{
    m_loginEnds.clear();
    m_afterCommit.clear();
    for (RoleConnection& c : m_connections) {
        if (c.transactionBegun)
            c.db.rollback();
        c.transactionBegun = false;
    }
    m_inCall = false;
    m_rightsChanged = false;
    // The server's own role serves the odd login or log-out: its connection
    // is not kept between calls.
    dropConnection(DbRole::Server);
}

FileStore& ServerSession::fileStore()
{
    if (!m_services.fileStore)
        RaiseDatabaseError(QStringLiteral("Armazenamento de arquivos indisponível"));
    return *m_services.fileStore;
}

bool ServerSession::sendPacketPart(QByteArrayView bytes)
{
    if (!m_partWriter)
        return false;
    m_partWriter(bytes);
    ++m_partsSent;
    return true;
}

void ServerSession::setUser(const SessionUser& user)
{
    if (m_login && m_services.liveLogins)
        m_services.liveLogins->leave(m_login);
    m_login.reset();
    m_user = user;
    m_rights.reset();
    if (user.id != 0 && m_services.liveLogins)
        m_login = m_services.liveLogins->enter(user.id, user.token);
}

void ServerSession::endLogins(int userId, const QByteArray& tokenDigest)
{
    m_loginEnds.append(LoginEnd{userId, tokenDigest});
}

void ServerSession::open(const SessionProperties& properties)
{
    m_properties = properties;
    m_open = true;
}

} // namespace vemo::server
