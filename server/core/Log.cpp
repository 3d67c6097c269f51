/*
 * Turns Qt's messages into timestamped lines, writes them under one mutex to stderr and the
 * optional file, escapes client text for them, and sums up repeated refusals. installLog routes
 * messages to handler; logToFile may put in a file later, and handler calls rotate once that file
 * has reached its limit. RefusalLog gathers its lines under its own mutex and hands them to the
 * writer after releasing it; the default writer uses qWarning, so they come back to handler once
 * that is installed.
 */
#include "Log.h"

#include "platform/data/Errors.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>

#include <cstdio>
#include <memory>

namespace vemo::server {

namespace {

// One message never takes more than this of the log, whoever wrote it.
constexpr qsizetype kMaxMessage = 16 * 1024;

// Guards g_file and g_settings and keeps lines from mixing. It is not recursive, so code that
// holds it must not log through Qt: the message would come back to handler and block there.
QMutex g_mutex;
std::unique_ptr<QFile> g_file;
LogSettings g_settings;

char levelLetter(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return 'D';
    case QtInfoMsg: return 'I';
    case QtWarningMsg: return 'W';
    case QtCriticalMsg: return 'E';
    case QtFatalMsg: return 'F';
    }
    return '?';
}

QString cutNote(qsizetype leftOut)
{
    return QStringLiteral("... (%1 more characters)").arg(leftOut);
}

// FILE -> FILE.1 -> ... -> FILE.keep (the oldest dropped), then a new FILE.
// Called with the mutex held.
void rotate()
{
    const QString path = g_file->fileName();
    g_file->close();
    // QFile::rename does not overwrite, so the oldest goes first and the others move up from the
    // highest number down. With keep 3, FILE.3 is removed, FILE.2 becomes FILE.3, FILE.1 becomes
    // FILE.2, and then FILE becomes FILE.1.
    QFile::remove(QStringLiteral("%1.%2").arg(path).arg(g_settings.keep));
    for (int i = g_settings.keep - 1; i >= 1; --i)
        QFile::rename(QStringLiteral("%1.%2").arg(path).arg(i), QStringLiteral("%1.%2").arg(path).arg(i + 1));
    if (g_settings.keep > 0)
        QFile::rename(path, path + QStringLiteral(".1"));
    else
        QFile::remove(path);
    if (!g_file->open(QIODevice::WriteOnly | QIODevice::Append)) {
        const QByteArray why = g_file->errorString().toUtf8();
        std::fprintf(stderr, "cannot reopen the log file after rotating it: %s\n", why.constData());
        g_file.reset();
    }
}

void handler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // A message of 20000 characters keeps its first 16384 and ends in "... (3616 more
    // characters)".
    const QString text = message.size() > kMaxMessage ? message.left(kMaxMessage) + cutNote(message.size() - kMaxMessage)
                                                      : message;
    const QByteArray line = QStringLiteral("%1 %2 %3\n")
                                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                     QString(QLatin1Char(levelLetter(type))), text)
                                .toUtf8();
    QMutexLocker lock(&g_mutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    if (g_file) {
        g_file->write(line);
        g_file->flush();
        if (g_file->size() >= g_settings.maxBytes)
            rotate();
    }
    // The line is written and flushed by now, so the reason for the abort is not lost.
    if (type == QtFatalMsg)
        std::abort();
}

bool needsEscape(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate: // unpaired halves; pairs are taken whole below
        return true;
    default:
        return c == u'\\';
    }
}

} // namespace

void installLog()
{
    qInstallMessageHandler(handler);
}

void logToFile(const QString& path, const LogSettings& settings)
{
    // Opened before the lock is taken and before anything is replaced, so a failure leaves the
    // current file and settings in use.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        throw Exception(QStringLiteral("cannot open the log file %1: %2").arg(path, file->errorString()));
    QMutexLocker lock(&g_mutex);
    g_file = std::move(file);
    g_settings = settings;
}

QString logText(const QString& text, qsizetype maxLength)
{
    QString out;
    out.reserve(qMin(text.size(), maxLength) + 16);
    qsizetype i = 0;
    // The limit applies to the escaped output, while the note counts the input left over: "a", a
    // newline and "b" with maxLength 2 give a\n... (1 more characters). An escape is not split, so
    // the output may pass the limit by a few characters.
    for (; i < text.size() && out.size() < maxLength; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1));
            if (QChar::category(code) == QChar::Other_Format) { // tag characters and the like
                out += QStringLiteral("\\U%1").arg(uint(code), 8, 16, QLatin1Char('0'));
            } else {
                out += c;
                out += text.at(i + 1);
            }
            ++i;
            continue;
        }
        if (!needsEscape(c)) {
            out += c;
            continue;
        }
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x100)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    if (i < text.size())
        out += cutNote(text.size() - i);
    return out;
}

RefusalLog::RefusalLog(Clock clock, Writer writer)
    : m_clock(std::move(clock))
    , m_writer(std::move(writer))
{
    if (!m_clock) {
        m_clock = [] {
            static const QElapsedTimer started = [] {
                QElapsedTimer t;
                t.start();
                return t;
            }();
            return started.elapsed();
        };
    }
    if (!m_writer)
        m_writer = [](const QString& line) { qWarning().noquote() << line; };
    m_flushedAt = m_clock();
}

RefusalLog& RefusalLog::shared()
{
    static RefusalLog log;
    return log;
}

void RefusalLog::note(const QString& address, const QString& line)
{
    QStringList out;
    {
        QMutexLocker lock(&m_mutex);
        const qint64 now = m_clock();
        // Refusals that keep coming write their counts even between the
        // listener's flushes.
        if (now - m_flushedAt >= 1000)
            flushLocked(now, out);
        // Looked up only after the flush above, which may have erased this address; its refusal is
        // then written at once as a first one.
        const auto it = m_addresses.find(address);
        if (it != m_addresses.end()) {
            ++it->count;
            it->last = line;
        } else {
            // A full table is scanned again only when the clock has moved since the last flush, so
            // a burst within one millisecond costs one scan.
            if (m_addresses.size() >= kMaxAddresses && now > m_flushedAt)
                flushLocked(now, out); // forgets the quiet addresses
            if (m_addresses.size() < kMaxAddresses) {
                m_addresses.insert(address, Entry{now, 0, QString()});
                out << line;
            } else {
                if (m_others.count++ == 0)
                    m_others.since = now;
                m_others.last = line;
            }
        }
    }
    write(out);
}

void RefusalLog::flush()
{
    QStringList out;
    {
        QMutexLocker lock(&m_mutex);
        flushLocked(m_clock(), out);
    }
    write(out);
}

qsizetype RefusalLog::remembered()
{
    QMutexLocker lock(&m_mutex);
    return m_addresses.size();
}

void RefusalLog::flushEntry(const QString& from, Entry& entry, qint64 now, QStringList& out)
{
    // Adding 500 rounds to the nearest second: 10400 ms gives 10 s, 10600 ms gives 11 s. The noted
    // line is put in last, so a % marker in it is not taken for a place to fill.
    out << QStringLiteral("%1 more refusal(s) from %2 in the last %3 s; the last: %4")
               .arg(entry.count)
               .arg(from)
               .arg((now - entry.since + 500) / 1000)
               .arg(entry.last);
    entry.since = now;
    entry.count = 0;
    entry.last.clear();
}

void RefusalLog::flushLocked(qint64 now, QStringList& out)
{
    m_flushedAt = now;
    for (auto it = m_addresses.begin(); it != m_addresses.end();) {
        // An address first seen at 0 with five more refusals by 10000 gets its line then and
        // starts a new interval; if none came by 20000, the count is 0 and it is erased.
        if (now - it->since < kIntervalMs) {
            ++it;
        } else if (it->count == 0) {
            it = m_addresses.erase(it);
        } else {
            flushEntry(it.key(), *it, now, out);
            ++it;
        }
    }
    if (m_others.count > 0 && now - m_others.since >= kIntervalMs)
        flushEntry(QStringLiteral("other addresses"), m_others, now, out);
}

void RefusalLog::write(const QStringList& lines)
{
    for (const QString& line : lines)
        m_writer(line);
}

} // namespace vemo::server
