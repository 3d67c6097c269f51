#pragma once
// The slow-down of password guessing: after a wrong password, the same login
// and the same client address must wait before their next try, a wait that
// starts at the base and doubles with every further failure, up to the cap.
// A failure older than the cap past its wait is forgotten.
//
// Shared by every session of the server (thread-safe).

#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>

namespace vemo::server {

class LoginThrottle {
public:
    // Milliseconds of a monotonic clock (tests give their own).
    using Clock = std::function<qint64()>;

    // baseMs 0: no slow-down at all.
    LoginThrottle(int baseMs, int maxMs, Clock clock = {});

    // How long the login or the address must still wait (the longer of the
    // two), in milliseconds; 0 when they may try now.
    qint64 waitFor(const QString& login, const QString& address);
    void failed(const QString& login, const QString& address);
    // A right password clears the login's failures; the address's wear off
    // (one user's success does not clear another's guesses from there).
    void succeeded(const QString& login);

    // The login as the server matches it: case, accents and trailing blanks
    // do not count, so that spelling variants of one login share its wait.
    static QString loginKey(const QString& login);

private:
    struct Entry {
        int failures = 0;
        qint64 until = 0; // may try again from here
    };
    qint64 wait(QHash<QString, Entry>& entries, const QString& key, qint64 now);
    void fail(QHash<QString, Entry>& entries, const QString& key, qint64 now);
    void prune(QHash<QString, Entry>& entries, qint64 now);

    const qint64 m_base;
    const qint64 m_max;
    Clock m_clock;
    QMutex m_mutex;
    QHash<QString, Entry> m_logins;
    QHash<QString, Entry> m_addresses;
};

} // namespace vemo::server
