/*
 * Makes login tries wait after failures, with one table of entries by login and one by address.
 * begin holds a try until neither its login nor its address is busy, asks waitLocked, and marks
 * both busy when it returns 0; each such try must be closed by finish, or later ones for that
 * login or address run into the turn timeout. finish records the outcome, trims both tables and
 * wakes the waiting tries. With a base of 0, begin, finish and waitFor return at once.
 */
#include "LoginThrottle.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace vemo::server {

LoginThrottle::LoginThrottle(int baseMs, int maxMs, Clock clock)
    : m_base(std::max(0, baseMs))
    , m_max(std::max(baseMs, maxMs))
    , m_loginMax(std::min(m_max, 4 * m_base))
    , m_clock(std::move(clock))
{
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
}

QString LoginThrottle::key(const QString& loginKey) const
{
    return loginKey.left(kMaxKeyLength);
}

qint64 LoginThrottle::waitLocked(const QString& login, const QString& address, qint64 now) const
{
    qint64 wait = 0;
    if (const auto a = m_addresses.constFind(address); a != m_addresses.constEnd())
        wait = a->until - now;
    // The login's failures do not hold its owner's address back.
    if (const auto l = m_logins.constFind(login); l != m_logins.constEnd() && !l->owners.contains(address))
        wait = std::max(wait, l->until - now);
    return std::max<qint64>(0, wait);
}

void LoginThrottle::fail(QHash<QString, Entry>& entries, const QString& key, qint64 cap, qint64 now)
{
    Entry& e = entries[key];
    if (e.failures > 0 && now > e.until + cap)
        e.failures = 0; // an old failure is forgotten
    ++e.failures;
    qint64 delay = m_base;
    // With base 1000 and cap 4000, failures in a row cost 1000, 2000, 4000 and 4000 ms; stopping
    // at the cap keeps the doubling from overflowing.
    for (int i = 1; i < e.failures && delay < cap; ++i)
        delay *= 2;
    e.until = now + std::min(delay, cap);
}

void LoginThrottle::bound(QHash<QString, Entry>& entries, qint64 cap, qint64 now)
{
    if (entries.size() <= kMaxRemembered)
        return;
    for (auto it = entries.begin(); it != entries.end();) {
        if (now > it->until + cap && it->owners.isEmpty())
            it = entries.erase(it);
        else
            ++it;
    }
    if (entries.size() <= kMaxRemembered)
        return;
    // Still too many: those whose waits ended first go, down to three quarters.
    std::vector<qint64> times;
    times.reserve(size_t(entries.size()));
    // A right password sets until to 0, so ownedAt stands in for it; otherwise logins with a
    // recent success would be the first to go.
    for (const Entry& e : entries)
        times.push_back(std::max(e.until, e.ownedAt));
    // With 10001 entries this is 2501, which leaves 7500, so the next new entry does not bring
    // this pass back.
    const size_t drop = size_t(entries.size() - kMaxRemembered * 3 / 4);
    std::nth_element(times.begin(), times.begin() + qsizetype(drop - 1), times.end());
    const qint64 last = times[drop - 1];
    size_t dropped = 0;
    // Several entries may share the time in last; counting them keeps ties from removing more than
    // drop.
    for (auto it = entries.begin(); it != entries.end() && dropped < drop;) {
        if (std::max(it->until, it->ownedAt) <= last) {
            it = entries.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
}

qint64 LoginThrottle::begin(const QString& loginKey, const QString& address)
{
    if (m_base == 0)
        return 0;
    const QString login = key(loginKey);
    QMutexLocker lock(&m_mutex);
    QDeadlineTimer deadline(kTurnWaitMs);
    while (m_busyLogins.contains(login) || m_busyAddresses.contains(address)) {
        // On a timeout nothing has been marked busy, so the caller must not call finish.
        if (!m_turn.wait(&m_mutex, deadline))
            return std::max<qint64>(1000, m_base);
    }
    const qint64 wait = waitLocked(login, address, m_clock());
    if (wait > 0)
        return wait;
    // Done under the same lock as the check, so no other try can slip in between.
    m_busyLogins.insert(login);
    m_busyAddresses.insert(address);
    return 0;
}

void LoginThrottle::finish(const QString& loginKey, const QString& address, Outcome outcome)
{
    if (m_base == 0)
        return;
    const QString login = key(loginKey);
    QMutexLocker lock(&m_mutex);
    m_busyLogins.remove(login);
    m_busyAddresses.remove(address);
    const qint64 now = m_clock();
    if (outcome == Outcome::Failed) {
        fail(m_addresses, address, m_max, now);
        fail(m_logins, login, m_loginMax, now);
    } else if (outcome == Outcome::Succeeded) {
        // The address's failures wear off: one user's right password does not
        // clear another's guesses from there.
        Entry& e = m_logins[login];
        e.failures = 0;
        e.until = 0;
        e.ownedAt = now;
        // Removed first, so that a repeated address moves to the front instead of taking a second
        // place.
        e.owners.removeAll(address);
        e.owners.prepend(address);
        while (e.owners.size() > kOwnerAddresses)
            e.owners.removeLast();
    }
    bound(m_addresses, m_max, now);
    bound(m_logins, m_loginMax, now);
    m_turn.wakeAll();
}

qint64 LoginThrottle::waitFor(const QString& loginKey, const QString& address)
{
    if (m_base == 0)
        return 0;
    QMutexLocker lock(&m_mutex);
    return waitLocked(key(loginKey), address, m_clock());
}

qsizetype LoginThrottle::remembered()
{
    QMutexLocker lock(&m_mutex);
    return m_logins.size() + m_addresses.size();
}

} // namespace vemo::server
