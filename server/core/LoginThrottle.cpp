#include "LoginThrottle.h"

#include <QElapsedTimer>

#include <algorithm>

namespace vemo::server {

namespace {

// More remembered logins or addresses than this: the forgotten ones go.
constexpr qsizetype kPruneAbove = 4096;

} // namespace

LoginThrottle::LoginThrottle(int baseMs, int maxMs, Clock clock)
    : m_base(std::max(0, baseMs))
    , m_max(std::max(baseMs, maxMs))
    , m_clock(std::move(clock))
{
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
}

QString LoginThrottle::loginKey(const QString& login)
{
    QString folded;
    for (const QChar c : login.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    }
    while (!folded.isEmpty() && folded.back().isSpace())
        folded.chop(1);
    return folded.toCaseFolded();
}

qint64 LoginThrottle::wait(QHash<QString, Entry>& entries, const QString& key, qint64 now)
{
    const auto it = entries.constFind(key);
    if (it == entries.constEnd())
        return 0;
    return std::max<qint64>(0, it->until - now);
}

void LoginThrottle::fail(QHash<QString, Entry>& entries, const QString& key, qint64 now)
{
    Entry& e = entries[key];
    if (e.failures > 0 && now > e.until + m_max)
        e.failures = 0; // an old failure is forgotten
    ++e.failures;
    qint64 delay = m_base;
    for (int i = 1; i < e.failures && delay < m_max; ++i)
        delay *= 2;
    e.until = now + std::min(delay, m_max);
    if (entries.size() > kPruneAbove)
        prune(entries, now);
}

void LoginThrottle::prune(QHash<QString, Entry>& entries, qint64 now)
{
    for (auto it = entries.begin(); it != entries.end();) {
        if (now > it->until + m_max)
            it = entries.erase(it);
        else
            ++it;
    }
}

qint64 LoginThrottle::waitFor(const QString& login, const QString& address)
{
    if (m_base == 0)
        return 0;
    QMutexLocker lock(&m_mutex);
    const qint64 now = m_clock();
    return std::max(wait(m_logins, loginKey(login), now), wait(m_addresses, address, now));
}

void LoginThrottle::failed(const QString& login, const QString& address)
{
    if (m_base == 0)
        return;
    QMutexLocker lock(&m_mutex);
    const qint64 now = m_clock();
    fail(m_logins, loginKey(login), now);
    fail(m_addresses, address, now);
}

void LoginThrottle::succeeded(const QString& login)
{
    if (m_base == 0)
        return;
    QMutexLocker lock(&m_mutex);
    m_logins.remove(loginKey(login));
}

} // namespace vemo::server
