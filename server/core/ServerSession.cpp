#include "ServerSession.h"

#include "ClientWatch.h"
#include "Database.h"
#include "DbErrors.h"
#include "PgQuery.h"

#include <QSqlError>
#include <QSqlQuery>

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
    dropConnection();
}

void ServerSession::openConnection()
{
    try {
        m_db = openDatabase(m_services.settings.database,
                            uniqueConnectionName(QStringLiteral("vemo-session-%1").arg(m_id)));
    } catch (...) {
        if (m_services.databaseUnreachable)
            m_services.databaseUnreachable();
        throw;
    }
    try {
        if (const int seconds = m_services.settings.limits.statementTimeout; seconds > 0)
            execSql(m_db, QStringLiteral("SET statement_timeout = %1").arg(qint64(seconds) * 1000));
        m_link->attachConnection(pgConnection(m_db));
    } catch (...) {
        dropConnection();
        throw;
    }
}

void ServerSession::dropConnection()
{
    m_link->detachConnection();
    closeDatabase(m_db);
}

QSqlDatabase& ServerSession::connection()
{
    // Once per call, before its first statement: a connection the database
    // ended meanwhile (restarted, or the backend terminated) is opened anew
    // rather than failing the call.
    if (m_inCall && !m_connectionChecked) {
        m_connectionChecked = true;
        if (m_db.isOpen() && !pgConnectionIdle(pgConnection(m_db))) {
            qInfo().noquote() << QStringLiteral("session %1: the database connection was lost; connecting again").arg(m_id);
            dropConnection();
        }
    }
    if (!m_db.isOpen()) {
        dropConnection();
        openConnection();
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
    m_connectionChecked = false;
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
