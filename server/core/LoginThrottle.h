#pragma once
// The slow-down of password guessing (docs/server.md, "Wrong passwords").
//
// After a wrong password the address it came from must wait before its next
// try with any login: a wait that starts at the base and doubles with every
// further failure from there, up to the cap. The login itself is slowed for
// the other addresses only by a short wait (at most four times the base), so
// that guesses from one address never lock its owner out from another; and
// an address where the login was given its right password lately (its
// owner's) does not wait for the login's failures at all, only for its own.
// A failure older than its cap past its wait is forgotten.
//
// Tries of one login, or from one address, are judged one after the other:
// a try waits while another of the same login or address is being checked,
// so that the failure of the first is known before the second may go on
// (a burst of parallel guesses gets one check, not one each).
//
// Logins are keyed as the database compares them (the caller gives the key).
// What is remembered is bounded: keys of at most kMaxKeyLength characters, at
// most kMaxRemembered logins and as many addresses (those whose waits end
// first are forgotten first).
//
// Shared by every session of the server (thread-safe).

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <functional>

namespace vemo::server {

class LoginThrottle {
public:
    // Milliseconds of a monotonic clock (tests give their own).
    using Clock = std::function<qint64()>;

    static constexpr qsizetype kMaxRemembered = 10000;
    static constexpr qsizetype kMaxKeyLength = 128;
    // Addresses remembered per login as its owner's.
    static constexpr int kOwnerAddresses = 4;
    // The longest a try waits for the tries of the same login or address
    // before it, in milliseconds; beyond, it is refused as too early.
    static constexpr int kTurnWaitMs = 15000;

    // baseMs 0: no slow-down at all (tries are not queued either).
    LoginThrottle(int baseMs, int maxMs, Clock clock = {});

    enum class Outcome { Failed, Succeeded, Abandoned };

    // Starts a try of the login from the address: waits for its turn, then
    // returns 0 when it may go on (it is then under way until finish), or the
    // milliseconds it must still wait (and nothing is under way).
    qint64 begin(const QString& loginKey, const QString& address);
    // Ends a try begun with 0. Failed counts against the address and the
    // login; Succeeded clears the login's failures and remembers the address
    // as its owner's; Abandoned (the check could not be made) counts nothing.
    void finish(const QString& loginKey, const QString& address, Outcome outcome);

    // How long a try of the login from the address must still wait, without
    // starting one.
    qint64 waitFor(const QString& loginKey, const QString& address);
    // The logins and addresses remembered (for tests).
    qsizetype remembered();

private:
    struct Entry {
        int failures = 0;
        qint64 until = 0;    // may try again from here
        QStringList owners;  // logins: the addresses of its right passwords, newest first
        qint64 ownedAt = -1; // logins: the last right password
    };
    QString key(const QString& loginKey) const;
    qint64 waitLocked(const QString& login, const QString& address, qint64 now) const;
    void fail(QHash<QString, Entry>& entries, const QString& key, qint64 cap, qint64 now);
    void bound(QHash<QString, Entry>& entries, qint64 cap, qint64 now);

    const qint64 m_base;
    const qint64 m_max;
    const qint64 m_loginMax; // the cap of a login's own wait
    Clock m_clock;
    QMutex m_mutex;
    QWaitCondition m_turn;
    QHash<QString, Entry> m_logins;
    QHash<QString, Entry> m_addresses;
    QSet<QString> m_busyLogins; // tries under way
    QSet<QString> m_busyAddresses;
};

} // namespace vemo::server
