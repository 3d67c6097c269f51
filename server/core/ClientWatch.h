#pragma once
// Cancelling a session's statement when its client leaves.
//
// A session's thread is busy inside libpq while a statement runs and does not
// see its socket meanwhile. ClientWatch keeps an eye on every session's socket
// from a thread of its own (epoll, woken only when a peer hangs up); when the
// client of a session that serves a request goes away, it cancels the
// statement the session's database connection runs (PQcancel), so a long
// statement does not go on for nobody.

#include <QMutex>
#include <QtGlobal>

#include <memory>
#include <thread>
#include <unordered_map>

struct pg_conn;
struct pg_cancel;

namespace vemo::server {

// What a session shares with the watch: its connection's cancel handle and
// whether it serves a request.
class ClientLink {
public:
    ClientLink() = default;
    ~ClientLink();
    ClientLink(const ClientLink&) = delete;
    ClientLink& operator=(const ClientLink&) = delete;

    // The session's thread, when one of its database connections (one per
    // slot: the session's roles) opens and before it closes.
    static constexpr int kSlots = 3;
    void attachConnection(int slot, pg_conn* conn);
    void detachConnection(int slot);

    // Around one request; beginRequest is false when the client has left.
    bool beginRequest();
    void endRequest();

    // The watch: the client hung up. Cancels the running statements when the
    // session serves a request.
    void clientLeft();
    bool hasLeft() const;

private:
    mutable QMutex m_mutex;
    pg_cancel* m_cancel[kSlots] = {};
    bool m_busy = false;
    bool m_left = false;
};

class ClientWatch {
public:
    ClientWatch();  // starts the watching thread
    ~ClientWatch(); // stops it
    ClientWatch(const ClientWatch&) = delete;
    ClientWatch& operator=(const ClientWatch&) = delete;

    // Watches a socket (through a duplicate of its descriptor, so that the
    // session may close it any time) until unwatch(key); returns the key, or
    // 0 when it cannot be watched.
    quint64 watch(int socketDescriptor, std::shared_ptr<ClientLink> link);
    void unwatch(quint64 key);

private:
    struct Watched {
        int fd;
        std::shared_ptr<ClientLink> link;
    };
    void run();

    int m_epoll = -1;
    int m_wake = -1; // eventfd: ends run()
    QMutex m_mutex;
    quint64 m_lastKey = 0; // keys are never used twice
    std::unordered_map<quint64, Watched> m_watched;
    std::thread m_thread;
};

} // namespace vemo::server
