#include "MemoryRelease.h"

#include "platform/data/Memory.h"

#include <QDateTime>

#include <atomic>

namespace vemo::server {

namespace {

// Milliseconds since the epoch of the last large transfer not yet given
// back; 0: nothing to give back.
std::atomic<qint64> g_lastLarge{0};

} // namespace

void noteLargeTransfer()
{
    g_lastLarge.store(QDateTime::currentMSecsSinceEpoch(), std::memory_order_relaxed);
}

bool releaseMemoryIfQuiet(qint64 quietMs)
{
    qint64 last = g_lastLarge.load(std::memory_order_relaxed);
    if (last == 0 || QDateTime::currentMSecsSinceEpoch() - last < quietMs)
        return false;
    // A transfer noted meanwhile keeps its mark for the next turn.
    if (!g_lastLarge.compare_exchange_strong(last, 0))
        return false;
    releaseFreeMemory();
    return true;
}

} // namespace vemo::server
