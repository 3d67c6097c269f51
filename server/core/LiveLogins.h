#pragma once
// The users logged in on the server's sessions, server-wide, so that a
// log-out, a password reset or a block ends every connection of that login
// session or that user at once (docs/server.md, "Login sessions"): each
// session holds a mark while a user is logged in on it, and an ended mark
// makes the session's next request answer that the login session ended.
//
// Thread-safe; a session looks at its own mark without a lock.

#include <QByteArray>
#include <QHash>
#include <QMutex>

#include <atomic>
#include <memory>

namespace vemo::server {

class LiveLogins {
public:
    struct Mark {
        int user = 0;
        QByteArray token; // the digest of the login session's token
        std::atomic<bool> ended = false;
    };

    // A session's user logged in (by a login or a token taken up).
    std::shared_ptr<Mark> enter(int user, const QByteArray& token);
    // The session's user logged out, or the session ended.
    void leave(const std::shared_ptr<Mark>& mark);

    // Ends every session of the user; returns how many.
    int endUser(int user);
    // Ends every session of the login session (its token's digest).
    int endToken(const QByteArray& token);

private:
    QMutex m_mutex;
    QMultiHash<int, std::shared_ptr<Mark>> m_marks; // by user
};

} // namespace vemo::server
