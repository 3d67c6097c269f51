#pragma once
// Memory a large request took (a big result, an upload) stays with the
// allocator for the next one (tuneMemoryAllocator); once the server has had
// no large request for a moment, it goes back to the system.

#include <QtGlobal>

namespace vemo::server {

// What counts as a large result read whole from the database.
constexpr qint64 kLargeResultBytes = 1024 * 1024;

// Any thread: a request moved a large amount of data.
void noteLargeTransfer();
// Gives the free memory back when a large transfer happened and none within
// the last quietMs; true when it did.
bool releaseMemoryIfQuiet(qint64 quietMs = 2000);

} // namespace vemo::server
