/*
 * Rations database connections as two separate pools of places, one for sessions and one for the
 * server. take() hands places out in order of arrival, queueing tickets when none is free, and
 * each successful take() needs one give() of the same kind.
 */
#include "DatabasePlaces.h"

#include "Database.h"

#include <QDeadlineTimer>
#include <QSqlQuery>

#include <algorithm>

namespace vemo::server {

DatabasePlaces::DatabasePlaces(Sizes sizes)
{
    m_places[int(Kind::Session)] = m_free[int(Kind::Session)] = std::max(1, sizes.sessions);
    m_places[int(Kind::Server)] = m_free[int(Kind::Server)] = std::max(1, sizes.server);
}

DatabasePlaces::Sizes DatabasePlaces::sizesFor(int accepted)
{
    // Leaves a tenth of the accepted connections, at least 3, unused, besides the shared ones. If
    // 40 remain, the server gets 40 / 8 = 5 places and the sessions (40 - 5) / 2 = 17.
    const int connections = std::max(3, accepted - std::max(3, accepted / 10)) - kSharedConnections;
    const int server = std::clamp(connections / 8, 1, 8);
    return {std::max(1, (connections - server) / 2), server};
}

int DatabasePlaces::databaseLimit(QSqlDatabase& db)
{
    // A server that does not know reserved_connections yields null there, counted as 0.
    QSqlQuery q = execSql(db, QStringLiteral(
        "SELECT current_setting('max_connections')::int - current_setting('superuser_reserved_connections')::int"
        " - coalesce(nullif(current_setting('reserved_connections', true), '')::int, 0),"
        " datconnlimit FROM pg_database WHERE datname = current_database()"));
    if (!q.next())
        return 0;
    const int cluster = q.value(0).toInt();
    const int database = q.value(1).toInt(); // -1: no limit of its own
    return database >= 0 ? std::min(cluster, database) : cluster;
}

bool DatabasePlaces::take(Kind kind, int waitMs)
{
    const int k = int(kind);
    QMutexLocker lock(&m_mutex);
    // A free place is not enough while others queue, or a newcomer would overtake them.
    if (m_line[k].empty() && m_free[k] > 0) {
        --m_free[k];
        return true;
    }
    const quint64 ticket = ++m_lastTicket;
    m_line[k].push_back(ticket);
    QDeadlineTimer deadline(waitMs);
    while (m_line[k].front() != ticket || m_free[k] == 0) {
        if (!m_changed.wait(&m_mutex, deadline)) {
            // The turn may have come just as the time ran out; the place is then taken after all.
            if (m_line[k].front() == ticket && m_free[k] > 0)
                break;
            m_line[k].erase(std::find(m_line[k].begin(), m_line[k].end(), ticket));
            m_changed.wakeAll(); // the next in line may be first now
            return false;
        }
    }
    m_line[k].pop_front();
    --m_free[k];
    m_changed.wakeAll();
    return true;
}

void DatabasePlaces::give(Kind kind)
{
    QMutexLocker lock(&m_mutex);
    ++m_free[int(kind)];
    // Both kinds share the condition and only the first in line may go on, so waking a single
    // thread could wake the wrong one.
    m_changed.wakeAll();
}

bool DatabasePlaces::someoneWaits() const
{
    QMutexLocker lock(&m_mutex);
    return !m_line[int(Kind::Session)].empty();
}

} // namespace vemo::server
