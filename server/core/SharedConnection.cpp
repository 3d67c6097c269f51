/*
 * Hands callers' work to the one thread that owns the database connection. Callers queue a pointer
 * to a job on their own stack and sleep; the thread runs each job in a transaction and stores any
 * exception for the caller to rethrow. The mutex guards the queue and the flags, not the
 * connection.
 */
#include "SharedConnection.h"

#include "Database.h"
#include "DbErrors.h"
#include "PgQuery.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace vemo::server {

SharedConnection::SharedConnection(DatabaseSettings database, int statementTimeout, std::function<void()> unreachable)
    : m_database(std::move(database))
    , m_statementTimeout(statementTimeout)
    , m_unreachable(std::move(unreachable))
    , m_thread([this] { serve(); })
{
}

SharedConnection::~SharedConnection()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

// Work must not call run on the same object: the only thread able to serve the inner job would be
// waiting for it.
void SharedConnection::run(const std::function<void(QSqlDatabase&)>& work)
{
    Job job{&work, nullptr};
    {
        std::unique_lock lock(m_mutex);
        m_jobs.push_back(&job);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return job.done; });
    }
    if (job.error)
        std::rethrow_exception(job.error);
}

void SharedConnection::serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // The work already asked for is done before the connection closes.
        if (m_jobs.empty())
            break;
        Job* job = m_jobs.front();
        m_jobs.pop_front();
        lock.unlock();
        runJob(*job);
        lock.lock();
        job->done = true;
        // Callers and the thread wait on one condition variable, so waking a single waiter could
        // wake the wrong one.
        m_changed.notify_all();
    }
    lock.unlock();
    closeDatabase(m_db);
}

void SharedConnection::runJob(Job& job)
{
    try {
        // A connection the database ended meanwhile (restarted, or the
        // backend terminated) is opened anew rather than failing the work.
        if (m_db.isOpen() && !pgConnectionIdle(pgConnection(m_db))) {
            qInfo().noquote() << QStringLiteral("the shared database connection was lost; connecting again");
            closeDatabase(m_db);
        }
        if (!m_db.isOpen()) {
            closeDatabase(m_db);
            try {
                m_db = openDatabase(m_database, uniqueConnectionName(QStringLiteral("vemo-shared")));
            } catch (...) {
                if (m_unreachable)
                    m_unreachable();
                throw;
            }
            try {
                // PostgreSQL reads a bare number as milliseconds: 300 s is sent as 300000.
                if (m_statementTimeout > 0)
                    execSql(m_db, QStringLiteral("SET statement_timeout = %1").arg(qint64(m_statementTimeout) * 1000));
            } catch (...) {
                // Left open, the connection would pass the isOpen test for the next job and run it
                // without the time limit.
                closeDatabase(m_db);
                throw;
            }
        }
        if (!m_db.transaction())
            raiseDatabaseError(m_db, m_db.lastError());
        try {
            (*job.work)(m_db);
        } catch (...) {
            m_db.rollback();
            throw;
        }
        if (!m_db.commit()) {
            // Copied first, since the rollback may replace lastError.
            const QSqlError error = m_db.lastError();
            m_db.rollback();
            raiseDatabaseError(m_db, error);
        }
    } catch (...) {
        job.error = std::current_exception();
    }
}

} // namespace vemo::server
