#pragma once
// The server's log: one timestamped line per message, to stderr and, once a
// file is set, to that file too (appended, and rotated by size).

#include "ServerSettings.h"

#include <QString>

namespace vemo::server {

// Installs the message handler (stderr only until logToFile).
void installLog();
// Also appends every line to this file; once the file outgrows
// settings.maxBytes it becomes FILE.1 (FILE.1 becomes FILE.2, and so on up to
// settings.keep files) and a new FILE begins. Raises vemo::Exception when the
// file cannot be opened.
void logToFile(const QString& path, const LogSettings& settings = {});

// Text a client sent (names, properties, messages that quote it), made safe
// for one log line: a backslash, control characters, line and paragraph
// separators and invisible format characters are written as escapes (\n,
// \r, \t, \\, \xHH, \uHHHH), and text longer than maxLength characters is
// cut there and marked with the count of characters left out.
QString logText(const QString& text, qsizetype maxLength = 200);

} // namespace vemo::server
