#pragma once
// Process-wide memory allocator settings for programs that move large
// packets and documents.

namespace vemo {

// With the C library's defaults, every buffer of a few megabytes (a data
// packet, a PDF page's compression buffer) is mapped and unmapped again on
// each use, and the freed top of the heap is handed back to the system after
// every large packet, so the next one pays the page faults again. This keeps
// such memory in the process. Call once, first thing in main().
void tuneMemoryAllocator();

} // namespace vemo
