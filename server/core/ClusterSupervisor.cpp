/*
 * Runs one thread that alternates between waiting and checking the postmaster, and starts the
 * cluster when it is down. The destructor and checkNow() reach that thread only through flags
 * guarded by the mutex and the wait condition.
 */
#include "ClusterSupervisor.h"

#include "EmbeddedCluster.h"

#include "platform/data/Errors.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QThread>

namespace vemo::server {

ClusterSupervisor::ClusterSupervisor(EmbeddedCluster& cluster)
    : m_cluster(cluster)
{
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->start();
}

ClusterSupervisor::~ClusterSupervisor()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_wake.wakeAll();
    }
    // A start under way is finished first; the thread object may only be destroyed once its thread
    // has ended.
    m_thread->wait();
}

void ClusterSupervisor::checkNow()
{
    QMutexLocker lock(&m_mutex);
    m_woken = true;
    m_wake.wakeAll();
}

bool ClusterSupervisor::wait(int ms, bool wakeable)
{
    QMutexLocker lock(&m_mutex);
    const QDeadlineTimer deadline(ms);
    // The flags are tested again after each wake-up, so a checkNow() made during a check still
    // ends the next wakeable wait at once.
    while (!m_stopping && !(wakeable && m_woken) && !deadline.hasExpired())
        m_wake.wait(&m_mutex, deadline);
    // Also drops a checkNow() that came during a back-off.
    m_woken = false;
    return !m_stopping;
}

void ClusterSupervisor::run()
{
    int retryMs = kFirstRetryMs;
    int waitMs = kCheckIntervalMs;
    bool backingOff = false; // sessions that cannot connect do not cut the wait short
    while (wait(waitMs, !backingOff)) {
        waitMs = kCheckIntervalMs;
        backingOff = false;
        if (m_cluster.isPostmasterAlive()) {
            retryMs = kFirstRetryMs;
            continue;
        }
        qWarning().noquote() << "the database cluster is not running; starting it again";
        try {
            m_cluster.start();
            qInfo().noquote() << "database cluster restarted";
            retryMs = kFirstRetryMs;
        } catch (const Exception& e) {
            qWarning().noquote() << QStringLiteral("the database cluster did not start again (next attempt in %1 s): %2")
                                        .arg(retryMs / 1000)
                                        .arg(e.message());
            waitMs = retryMs;
            backingOff = true;
            // Failures in a row wait 1, 2, 4, 8, 16, 32 and then 60 s, as 64 s is capped; a
            // successful start or a living postmaster returns to 1 s.
            retryMs = qMin(retryMs * 2, kLongestRetryMs);
        }
    }
}

} // namespace vemo::server
