/*
 * Carries a hang-up from a client's socket to the statement its session runs. A session registers
 * its socket and ClientLink with watch(); run(), on the watch's own thread, gets the key back from
 * epoll, finds the link and calls clientLeft(), which cancels through the handles the session
 * attached. Each class has its own mutex: the link's orders the departure against requests and
 * connection changes, the watch's guards the keys and the map.
 */
#include "ClientWatch.h"

#include <QDebug>
#include <QMutexLocker>

#include <libpq-fe.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace vemo::server {

// --- ClientLink ------------------------------------------------------------------

ClientLink::~ClientLink()
{
    for (int slot = 0; slot < kSlots; ++slot)
        detachConnection(slot);
}

void ClientLink::attachConnection(int slot, pg_conn* conn)
{
    // A null connection leaves the slot with no handle, which clientLeft() skips.
    PGcancel* cancel = conn ? PQgetCancel(conn) : nullptr;
    QMutexLocker lock(&m_mutex);
    if (m_cancel[slot])
        PQfreeCancel(m_cancel[slot]);
    m_cancel[slot] = cancel;
}

void ClientLink::detachConnection(int slot)
{
    QMutexLocker lock(&m_mutex);
    if (m_cancel[slot])
        PQfreeCancel(m_cancel[slot]);
    m_cancel[slot] = nullptr;
}

bool ClientLink::beginRequest()
{
    QMutexLocker lock(&m_mutex);
    // Decided under the lock clientLeft() takes: either the departure came first and the request
    // is turned down, or the request came first and clientLeft() finds it busy and cancels.
    m_busy = !m_left;
    return m_busy;
}

void ClientLink::endRequest()
{
    QMutexLocker lock(&m_mutex);
    m_busy = false;
}

void ClientLink::clientLeft()
{
    QMutexLocker lock(&m_mutex);
    m_left = true;
    if (!m_busy)
        return;
    for (pg_cancel* cancel : m_cancel) {
        if (!cancel)
            continue;
        char error[256];
        // The lock stays held during the cancel, so detachConnection() cannot free the handle in
        // use and endRequest() waits until the call returns.
        PQcancel(cancel, error, int(sizeof error));
        qInfo().noquote() << "a client left during its request: cancelling the statement it runs";
    }
}

bool ClientLink::hasLeft() const
{
    QMutexLocker lock(&m_mutex);
    return m_left;
}

// --- ClientWatch -----------------------------------------------------------------

ClientWatch::ClientWatch()
    : m_epoll(::epoll_create1(EPOLL_CLOEXEC))
    , m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_epoll < 0 || m_wake < 0) {
        qWarning() << "cannot watch clients for hang-ups; statements go on after their client leaves";
        // Without a thread, watch() returns 0 for every socket.
        return;
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    // Session keys start at 1, so 0 cannot be mistaken for one.
    ev.data.u64 = 0; // the wake-up
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &ev);
    m_thread = std::thread([this] { run(); });
}

ClientWatch::~ClientWatch()
{
    if (m_thread.joinable()) {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
        // The thread must be over before the descriptors it waits on are closed.
        m_thread.join();
    }
    for (const auto& [key, w] : m_watched)
        ::close(w.fd);
    if (m_wake >= 0)
        ::close(m_wake);
    if (m_epoll >= 0)
        ::close(m_epoll);
}

quint64 ClientWatch::watch(int socketDescriptor, std::shared_ptr<ClientLink> link)
{
    if (!m_thread.joinable())
        return 0;
    const int fd = ::fcntl(socketDescriptor, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    QMutexLocker lock(&m_mutex);
    const quint64 key = ++m_lastKey;
    epoll_event ev{};
    ev.events = EPOLLRDHUP | EPOLLONESHOT; // hang-ups only: data that arrives wakes nobody
    ev.data.u64 = key;
    // Added with the mutex held: if the client has already hung up, run() waits for the lock and
    // then finds the entry emplaced below.
    if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &ev) != 0) {
        ::close(fd);
        return 0;
    }
    m_watched.emplace(key, Watched{fd, std::move(link)});
    return key;
}

void ClientWatch::unwatch(quint64 key)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_watched.find(key);
    if (it == m_watched.end())
        return;
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, it->second.fd, nullptr);
    ::close(it->second.fd);
    m_watched.erase(it);
}

void ClientWatch::run()
{
    epoll_event events[32];
    for (;;) {
        const int n = ::epoll_wait(m_epoll, events, 32, -1);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            qWarning() << "the client watch stopped:" << strerror(errno);
            return;
        }
        for (int i = 0; i < n; ++i) {
            const quint64 key = events[i].data.u64;
            if (key == 0)
                return;
            std::shared_ptr<ClientLink> link;
            {
                // The link is copied under the lock and used after it, so a slow cancel does not
                // hold up watch() or unwatch(), and the link outlives an unwatch() meanwhile. A
                // key already unwatched is simply not found.
                QMutexLocker lock(&m_mutex);
                const auto it = m_watched.find(key);
                if (it != m_watched.end())
                    link = it->second.link;
            }
            // One shot: the descriptor stays out of the watch from here on.
            if (link)
                link->clientLeft();
        }
    }
}

} // namespace vemo::server
