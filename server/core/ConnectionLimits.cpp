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
    // The client shows what is between INI and FIM as it stands.
    if (m_total >= m_limits.maxConnections) {
        a.message = QStringLiteral("INIConexão recusada: o servidor já atende o número máximo de conexões (%1). "
                                   "Tente novamente em alguns instantes.FIM")
                        .arg(m_limits.maxConnections);
    } else if (m_perAddress.value(k) >= m_limits.maxConnectionsPerAddress) {
        a.message = QStringLiteral("INIConexão recusada: este computador já tem o número máximo de conexões "
                                   "com o servidor (%1).FIM")
                        .arg(m_limits.maxConnectionsPerAddress);
    } else {
        ++m_total;
        ++m_perAddress[k];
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

void ConnectionLimiter::release(const QHostAddress& address, Verdict verdict)
{
    QMutexLocker lock(&m_mutex);
    if (verdict == Verdict::Refused) {
        --m_refusing;
        return;
    }
    if (verdict != Verdict::Admitted)
        return;
    --m_total;
    const QString k = key(address);
    auto it = m_perAddress.find(k);
    if (it != m_perAddress.end() && --*it <= 0)
        m_perAddress.erase(it);
}

int ConnectionLimiter::connections() const
{
    QMutexLocker lock(&m_mutex);
    return m_total;
}

} // namespace vemo::server
