#pragma once
// The connections a server holds, in all and per client address: a
// connection beyond either limit is refused with a message the client shows,
// and beyond that, while too many refusals are under way, closed at once.

#include "ServerSettings.h"

#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QString>

namespace vemo::server {

class ConnectionLimiter {
public:
    // Connections being refused (each answered with the refusal) at most at
    // one time; more are closed without an answer.
    static constexpr int kMaxRefusing = 32;

    enum class Verdict { Admitted, Refused, Dropped };
    struct Admission {
        Verdict verdict = Verdict::Admitted;
        QString message; // Refused: what the client is told
    };

    explicit ConnectionLimiter(const LimitSettings& limits) : m_limits(limits) {}

    // Takes a place for a connection from address (Admitted), or one of the
    // refusals (Refused); Dropped takes nothing.
    Admission admit(const QHostAddress& address);
    // Gives back what admit took for that verdict.
    void release(const QHostAddress& address, Verdict verdict);

    int connections() const;

    // An address as one client: an IPv4-mapped IPv6 address is its IPv4 one.
    static QString key(const QHostAddress& address);

private:
    LimitSettings m_limits;
    mutable QMutex m_mutex;
    QHash<QString, int> m_perAddress;
    int m_total = 0;
    int m_refusing = 0;
};

} // namespace vemo::server
