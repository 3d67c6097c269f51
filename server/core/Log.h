#pragma once
// The server's log: one timestamped line per message, to stderr and, once a
// file is set, to that file too (appended).

#include <QString>

namespace vemo::server {

// Installs the message handler (stderr only until logToFile).
void installLog();
// Also appends every line to this file; raises vemo::Exception when it cannot
// be opened.
void logToFile(const QString& path);

} // namespace vemo::server
