#include "Transaction.h"

#include "DbErrors.h"

#include <QSqlError>

namespace vemo::server {

Transaction::Transaction(QSqlDatabase& db)
    : m_db(db)
{
    if (!m_db.transaction())
        raiseDatabaseError(m_db.lastError());
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    if (!m_db.commit()) {
        // A deferred constraint fails here: worded like any statement's error.
        const QSqlError error = m_db.lastError();
        m_db.rollback();
        raiseDatabaseError(error);
    }
}

} // namespace vemo::server
