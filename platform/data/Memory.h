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

// The same for a server that runs for months and serves many sessions, each
// in its own thread (and allocator arena), and whose large results travel in
// small parts: a buffer of a megabyte or more (an upload, a download) is
// mapped on its own and goes back to the system when freed, an arena keeps
// at most a few megabytes free at its top, and releaseFreeMemory gives back
// the rest once a burst of work is over. Call once, first thing in main().
void tuneMemoryAllocatorForServer();

// Hands the memory the program has freed back to the system (what the tuned
// allocator keeps for the next large buffer). For a long-running program
// once a burst of large work is over.
void releaseFreeMemory();

} // namespace vemo
