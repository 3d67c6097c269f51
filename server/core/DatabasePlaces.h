#pragma once
// The database connections the server's sessions may hold at once, kept
// below what the database accepts (docs/server.md, "Database connections").
//
// A session takes a place when it first needs the database and holds it
// until it ends (or, idle while others wait, gives it back): the place is
// room for its two connections, the reader's and the client's, so that a
// session never waits for one of them while it holds the other. The server
// role's connections (logins, log-outs, the users' methods: opened and closed
// within one call) have places of their own, taken after the session's, so
// that a server whose session places are all held still lets users log in
// and out. The server role's connection that every session shares to take
// login sessions up (SharedConnection) is open for the server's whole life:
// it is counted once, beside the places, and no one takes it. While no place is free, the session waits in line for one (first
// come, first served), up to a wait after which its call is refused with a
// message for the user.
//
// Thread-safe.

#include <QMutex>
#include <QWaitCondition>

#include <deque>

class QSqlDatabase;

namespace vemo::server {

class DatabasePlaces {
public:
    enum class Kind {
        Session, // a session's connections of the reader and the client
        Server,  // one connection of the server role
    };

    // How long a session waits for a place before its call is refused.
    static constexpr int kWaitMs = 30000;

    struct Sizes {
        int sessions = 0; // places of two connections
        int server = 0;   // places of one
    };
    explicit DatabasePlaces(Sizes sizes);

    // The shared connection of the server role (SharedConnection), beside
    // the places.
    static constexpr int kSharedConnections = 1;

    // The places of a server whose database accepts that many connections
    // of its roles: a tenth of them (at least 3) stays free for the server's
    // commands, the administrator and connections still closing, and one is
    // the shared connection; an eighth of the rest (1 to 8) are the server
    // role's, and the others make the sessions' places, two connections each.
    static Sizes sizesFor(int accepted);
    // The connections the database accepts of the roles that are not
    // superusers: max_connections less the reserved ones, or the database's
    // own CONNECTION LIMIT when lower.
    static int databaseLimit(QSqlDatabase& db);

    // Takes a place, waiting in line up to waitMs; false when none came free.
    bool take(Kind kind, int waitMs = kWaitMs);
    void give(Kind kind);

    // Whether a session waits for a place (an idle one then gives its own).
    bool someoneWaits() const;
    int places(Kind kind) const { return m_places[int(kind)]; }
    // The database connections the server holds at most: all the places'
    // and the shared one.
    static int connections(Sizes sizes) { return 2 * sizes.sessions + sizes.server + kSharedConnections; }
    int connections() const { return connections({m_places[int(Kind::Session)], m_places[int(Kind::Server)]}); }

private:
    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    int m_places[2];
    int m_free[2];
    std::deque<quint64> m_line[2]; // tickets of the waiting sessions
    quint64 m_lastTicket = 0;
};

} // namespace vemo::server
