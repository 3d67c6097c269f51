#include "ServerSession.h"

#include "ClientWatch.h"
#include "Database.h"
#include "DbErrors.h"
#include "PgQuery.h"

#include <QSqlError>
#include <QSqlQuery>

#include <utility>

#include "platform/data/Errors.h"

namespace vemo::server {

ServerSession::ServerSession(int id, const ServerServices& services)
    : m_id(id)
    , m_services(services)
    , m_link(std::make_shared<ClientLink>())
{
}

ServerSession::~ServerSession()
{
    for (int r = 0; r < kRoles; ++r)
        dropConnection(DbRole(r));
}

void ServerSession::openConnection(DbRole role)
{
    RoleConnection& c = m_connections[int(role)];
    try {
        c.db = openDatabase(m_services.settings.database.as(role),
                            uniqueConnectionName(QStringLiteral("vemo-session-%1").arg(m_id)));
    } catch (...) {
        if (m_services.databaseUnreachable)
            m_services.databaseUnreachable();
        throw;
    }
    try {
        if (const int seconds = m_services.settings.limits.statementTimeout; seconds > 0)
            execSql(c.db, QStringLiteral("SET statement_timeout = %1").arg(qint64(seconds) * 1000));
        m_link->attachConnection(int(role), pgConnection(c.db));
    } catch (...) {
        dropConnection(role);
        throw;
    }
}

void ServerSession::dropConnection(DbRole role)
{
    RoleConnection& c = m_connections[int(role)];
    m_link->detachConnection(int(role));
    closeDatabase(c.db);
    c.transactionBegun = false;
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
            dropConnection(role);
        }
    }
    if (!c.db.isOpen()) {
        dropConnection(role);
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

void ServerSession::commitCall()
{
    if (!m_inCall)
        return;
    m_inCall = false;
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
            c.db.rollback();
            try {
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
    if (rightsChanged)
        advanceRightsGeneration();
}

void ServerSession::endCall()
{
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

void ServerSession::open(const SessionProperties& properties)
{
    m_properties = properties;
    m_open = true;
}

} // namespace vemo::server
