#include "ServerSession.h"

#include "Database.h"
#include "DbErrors.h"

#include <QSqlError>

#include "platform/data/Errors.h"

namespace vemo::server {

ServerSession::ServerSession(int id, const ServerServices& services)
    : m_id(id)
    , m_services(services)
{
}

ServerSession::~ServerSession()
{
    for (RoleConnection& c : m_connections)
        closeDatabase(c.db);
}

QSqlDatabase& ServerSession::connection(DbRole role)
{
    RoleConnection& c = m_connections[int(role)];
    if (!c.db.isOpen()) {
        closeDatabase(c.db);
        c.transactionBegun = false;
        c.db = openDatabase(m_services.settings.database.as(role),
                            uniqueConnectionName(QStringLiteral("vemo-session-%1").arg(m_id)));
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
    for (RoleConnection& c : m_connections)
        c.transactionBegun = false;
}

void ServerSession::commitCall()
{
    if (!m_inCall)
        return;
    m_inCall = false;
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
                endCall();
                throw;
            }
        }
    }
}

void ServerSession::endCall()
{
    for (RoleConnection& c : m_connections) {
        if (c.transactionBegun)
            c.db.rollback();
        c.transactionBegun = false;
    }
    m_inCall = false;
    // The server's own role serves the odd login or log-out: its connection
    // is not kept between calls.
    closeDatabase(m_connections[int(DbRole::Server)].db);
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
