#include "ServerSession.h"

#include "Database.h"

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

QSqlDatabase& ServerSession::database()
{
    if (!m_db.isOpen()) {
        closeDatabase(m_db);
        m_db = openDatabase(m_services.settings.database,
                            uniqueConnectionName(QStringLiteral("vemo-session-%1").arg(m_id)));
    }
    return m_db;
}

FileStore& ServerSession::fileStore()
{
    if (!m_services.fileStore)
        RaiseDatabaseError(QStringLiteral("Armazenamento de arquivos indisponível"));
    return *m_services.fileStore;
}

void ServerSession::open(const SessionProperties& properties)
{
    m_properties = properties;
    m_open = true;
}

} // namespace vemo::server
