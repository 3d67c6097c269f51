#pragma once
// Keeps the embedded cluster running while VemoServer serves: every few
// seconds, and at once when a session cannot reach the database, it looks
// whether the cluster's postmaster lives, and starts the cluster again when
// it died (killed, or stopped by a full disk). Failed starts are tried again
// after a wait that doubles from 1 s up to a minute. Each step is logged.
// Sessions open their database connection again on their next call.

#include <QMutex>
#include <QWaitCondition>

#include <memory>

class QThread;

namespace vemo::server {

class EmbeddedCluster;

class ClusterSupervisor {
public:
    static constexpr int kCheckIntervalMs = 2000;
    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kLongestRetryMs = 60000;

    explicit ClusterSupervisor(EmbeddedCluster& cluster); // starts watching
    ~ClusterSupervisor();                                 // stops
    ClusterSupervisor(const ClusterSupervisor&) = delete;
    ClusterSupervisor& operator=(const ClusterSupervisor&) = delete;

    // Any thread: look now rather than at the next turn.
    void checkNow();

private:
    void run();
    // Waits up to ms (or until checkNow, when wakeable); false when stopping.
    bool wait(int ms, bool wakeable);

    EmbeddedCluster& m_cluster;
    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_woken = false;
    bool m_stopping = false;
    std::unique_ptr<QThread> m_thread;
};

} // namespace vemo::server
