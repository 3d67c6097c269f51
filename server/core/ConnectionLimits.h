#pragma once
// The connections a server holds, in all and per client address: a
// connection beyond a limit is refused with a message the client shows,
// and beyond that, while too many refusals are under way, closed at once.
//
// The transport credentials are in every copy of the program, so a
// connection without a user logged in is nobody's yet: when every place is
// taken, a newcomer takes the place of the connection that has been without
// a user the longest (which is asked to close), first among those of an
// address that holds more than its share of connections without a user. A
// connection with a user logged in is never the one closed; only when users
// hold every place is the newcomer refused.

#include "ServerSettings.h"

#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QString>

#include <atomic>
#include <map>
#include <memory>

namespace vemo::server {

class ConnectionLimiter {
public:
    // Connections being refused (each answered with the refusal) at most at
    // one time; more are closed without an answer.
    static constexpr int kMaxRefusing = 32;
    // Connections whose place went to a newcomer and that are still closing,
    // at most; while that many close, a newcomer that finds every place
    // taken is refused.
    static constexpr int kMaxReplaced = 32;

    enum class Verdict { Admitted, Refused, Dropped };

    // An admitted connection's place, shared with the session that holds it.
    class Place {
    public:
        // Whether a newcomer took this place: the session closes. Looked at
        // by the session's own thread.
        bool replaced() const { return m_replaced.load(std::memory_order_acquire); }
        // The session's thread, when a user logs in on the connection or
        // the last one logs out.
        void setUser(bool loggedIn);

    private:
        friend class ConnectionLimiter;
        ConnectionLimiter* m_limiter = nullptr;
        QString m_address;     // key()
        quint64 m_since = 0;   // the order of the moment it was left without a user; 0: a user is logged in
        bool m_released = false;
        std::atomic<bool> m_replaced = false;
    };

    struct Admission {
        Verdict verdict = Verdict::Admitted;
        QString message;              // Refused: what the client is told
        std::shared_ptr<Place> place; // Admitted
    };

    explicit ConnectionLimiter(const LimitSettings& limits) : m_limits(limits) {}

    // Takes a place for a connection from address (Admitted), maybe the
    // place of a connection without a user, or one of the refusals
    // (Refused); Dropped takes nothing.
    Admission admit(const QHostAddress& address);
    // Gives back what admit took; the place's session has ended.
    void release(const Admission& admission);

    // The connections held, those still closing after a newcomer took their
    // place included.
    int connections() const;

    // An address as one client: an IPv4-mapped IPv6 address is its IPv4 one.
    static QString key(const QHostAddress& address);

private:
    struct Counts {
        int all = 0;
        int withoutUser = 0; // in m_withoutUser
    };
    void setUser(Place& place, bool loggedIn);
    // Gives a place without a user to a newcomer; m_withoutUser holds one.
    void replaceOne();

    LimitSettings m_limits;
    mutable QMutex m_mutex;
    QHash<QString, Counts> m_perAddress;
    // The places without a user a newcomer may take (a connection that has
    // not opened its session yet included), the longest without one first.
    std::map<quint64, Place*> m_withoutUser;
    quint64 m_lastSince = 0;
    int m_total = 0;
    int m_replaced = 0; // of m_total: still closing after a newcomer took their place
    int m_refusing = 0;
};

} // namespace vemo::server
