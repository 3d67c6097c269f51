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
    closeDatabase(m_db);
}

QSqlDatabase& ServerSession::connection()
{
    if (!m_db.isOpen()) {
        closeDatabase(m_db);
        m_db = openDatabase(m_services.settings.database,
                            uniqueConnectionName(QStringLiteral("vemo-session-%1").arg(m_id)));
    }
    return m_db;
}

QSqlDatabase& ServerSession::database()
{
    QSqlDatabase& db = connection();
    if (m_inCall && !m_transactionBegun) {
        if (!db.transaction())
            raiseDatabaseError(db, db.lastError());
        m_transactionBegun = true;
    }
    return db;
}

void ServerSession::beginCall()
{
    m_inCall = true;
    m_transactionBegun = false;
}

void ServerSession::commitCall()
{
    if (!m_inCall)
        return;
    m_inCall = false;
    if (!m_transactionBegun)
        return;
    m_transactionBegun = false;
    if (!m_db.commit()) {
        // A deferred constraint fails here: worded like any statement's error.
        const QSqlError error = m_db.lastError();
        m_db.rollback();
        raiseDatabaseError(m_db, error);
    }
}

void ServerSession::endCall()
{
    if (m_inCall && m_transactionBegun)
        m_db.rollback();
    m_inCall = false;
    m_transactionBegun = false;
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
