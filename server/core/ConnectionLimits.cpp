#include "ConnectionLimits.h"

#include <QMutexLocker>

namespace vemo::server {

QString ConnectionLimiter::key(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4); // an IPv4-mapped IPv6 address counts as its IPv4 one
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

ConnectionLimiter::Admission ConnectionLimiter::admit(const QHostAddress& address)
{
    QMutexLocker lock(&m_mutex);
    const QString k = key(address);
    Admission a;
    // The client shows what is between INI and FIM as it stands. An address
    // at its own limit takes no one's place.
    if (m_perAddress.value(k).all >= m_limits.maxConnectionsPerAddress) {
        a.message = QStringLiteral("INIConexão recusada: este computador já tem o número máximo de conexões "
                                   "com o servidor (%1).FIM")
                        .arg(m_limits.maxConnectionsPerAddress);
    } else if (m_total - m_replaced >= m_limits.maxConnections
               && (m_withoutUser.empty() || m_replaced >= kMaxReplaced)) {
        a.message = QStringLiteral("INIConexão recusada: o servidor já atende o número máximo de conexões (%1). "
                                   "Tente novamente em alguns instantes.FIM")
                        .arg(m_limits.maxConnections);
    } else {
        const bool full = m_total - m_replaced >= m_limits.maxConnections;
        auto place = std::make_shared<Place>();
        place->m_limiter = this;
        place->m_address = k;
        place->m_since = ++m_lastSince;
        m_withoutUser.emplace(place->m_since, place.get());
        ++m_total;
        Counts& c = m_perAddress[k];
        ++c.all;
        ++c.withoutUser;
        // Counted, the newcomer may put its own address beyond its share.
        if (full)
            replaceOne();
        a.place = std::move(place);
        return a;
    }
    if (m_refusing >= kMaxRefusing) {
        a.verdict = Verdict::Dropped;
        a.message.clear();
        return a;
    }
    ++m_refusing;
    a.verdict = Verdict::Refused;
    return a;
}

void ConnectionLimiter::replaceOne()
{
    // The connection without a user the longest of an address beyond its
    // share of them, else the one without a user the longest (never the
    // newcomer, the newest); its session sees it and closes.
    auto victim = m_withoutUser.begin();
    for (auto it = victim; it != m_withoutUser.end(); ++it) {
        if (m_perAddress.value(it->second->m_address).withoutUser > m_limits.connectionsWithoutUserPerAddress) {
            victim = it;
            break;
        }
    }
    Place& place = *victim->second;
    place.m_replaced.store(true, std::memory_order_release);
    m_withoutUser.erase(victim);
    --m_perAddress[place.m_address].withoutUser;
    ++m_replaced;
}

void ConnectionLimiter::Place::setUser(bool loggedIn)
{
    m_limiter->setUser(*this, loggedIn);
}

void ConnectionLimiter::setUser(Place& place, bool loggedIn)
{
    QMutexLocker lock(&m_mutex);
    if (place.m_released || (place.m_since == 0) == loggedIn)
        return;
    Counts& c = m_perAddress[place.m_address];
    if (loggedIn) {
        if (place.replaced()) {
            // A login served while a newcomer took the place: the user's
            // connection stays, beyond the limit until a connection ends.
            place.m_replaced.store(false, std::memory_order_release);
            --m_replaced;
        } else {
            m_withoutUser.erase(place.m_since);
            --c.withoutUser;
        }
        place.m_since = 0;
    } else {
        place.m_since = ++m_lastSince;
        m_withoutUser.emplace(place.m_since, &place);
        ++c.withoutUser;
    }
}

void ConnectionLimiter::release(const Admission& admission)
{
    QMutexLocker lock(&m_mutex);
    if (admission.verdict == Verdict::Refused) {
        --m_refusing;
        return;
    }
    if (admission.verdict != Verdict::Admitted || !admission.place)
        return;
    Place& place = *admission.place;
    place.m_released = true;
    --m_total;
    Counts& c = m_perAddress[place.m_address];
    if (place.replaced()) {
        --m_replaced;
    } else if (place.m_since != 0) {
        m_withoutUser.erase(place.m_since);
        --c.withoutUser;
    }
    if (--c.all <= 0)
        m_perAddress.remove(place.m_address);
}

int ConnectionLimiter::connections() const
{
    QMutexLocker lock(&m_mutex);
    return m_total;
}

} // namespace vemo::server
