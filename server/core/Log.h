#pragma once
// The server's log: one timestamped line per message, to stderr and, once a
// file is set, to that file too (appended, and rotated by size).

#include "ServerSettings.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>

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

// Refusals before a login (requests while no user is logged in, refused
// logins and transport credentials, connections closed before their
// session opened) summarised per client address: the first from an address
// is written at once; those after it are counted, and once kIntervalMs have
// gone by since the address's last line, one line says how many came and
// the last of them ("N more refusals from ADDRESS in the last S s; the last:
// ..."). An address with no refusal in an interval is forgotten. At most
// kMaxAddresses addresses are remembered; refusals from others while the
// table is full are counted together ("from other addresses").
// Thread-safe.
class RefusalLog {
public:
    // Milliseconds of a monotonic clock, and where the lines go (tests give
    // their own; by default the steady clock and qWarning).
    using Clock = std::function<qint64()>;
    using Writer = std::function<void(const QString&)>;

    static constexpr qint64 kIntervalMs = 10000;
    static constexpr qsizetype kMaxAddresses = 1000;

    explicit RefusalLog(Clock clock = {}, Writer writer = {});

    // A refusal from the address; line is what the log says of it.
    void note(const QString& address, const QString& line);
    // Writes the counts of the intervals that are over (the listener calls
    // it every second, so that the count of an attack that stopped is
    // written too).
    void flush();
    // The addresses remembered (for tests).
    qsizetype remembered();

    // The one the server logs with.
    static RefusalLog& shared();

private:
    struct Entry {
        qint64 since = 0; // the address's last line
        qint64 count = 0; // refusals since, not written
        QString last;
    };
    // Called with the mutex held; the lines to write go to out.
    void flushLocked(qint64 now, QStringList& out);
    void flushEntry(const QString& from, Entry& entry, qint64 now, QStringList& out);
    void write(const QStringList& lines);

    Clock m_clock;
    Writer m_writer;
    QMutex m_mutex;
    QHash<QString, Entry> m_addresses;
    Entry m_others; // refusals from addresses the full table has no room for
    qint64 m_flushedAt = 0;
};

} // namespace vemo::server
