/*
 * Fills the program-location globals once while the library loads, then offers path, file, process
 * and comparison helpers on top of Qt and POSIX calls. LogFileAppend builds its file name from
 * gsAppPath and gsAppName at call time and MakeTempFile falls back on gsTempPath, so assigning
 * those globals redirects later calls. Text is written through lowBytes and read back as Latin-1,
 * which keeps one character per byte in both directions. Most failures are raised as Exception,
 * but FileContents answers an unreadable file with an empty string.
 */
#include "VOSystem.h"

#include "platform/data/Format.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace vemo::packs {

// These globals must stay above `initialised`: within one source file, dynamic initialisation
// follows the order of definition.
QString GAppPathname;
QString GAppFilename;
QString gsAppPath;
QString gsAppName;
QString gsTempPath;
QString GSystemPath;
TOSType GOSType = otUnknown;

namespace {

std::mutex& logFileLock()
{
    // Built on first use, so a log call made during another unit's static initialisation still
    // finds a working mutex.
    static std::mutex lock;
    return lock;
}

[[noreturn]] void raiseOSError(int error)
{
    throw Exception(QStringLiteral("System Error.  Code: %1.\n%2").arg(error).arg(QString::fromLocal8Bit(std::strerror(error))));
}

// Keeps the low 8 bits of each UTF-16 unit: U+00E9 becomes byte E9 and survives a round trip
// through FileContents, while U+20AC becomes AC and does not.
QByteArray lowBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xFF));
    return bytes;
}

// This library's own file.
QString libraryFile()
{
    // dladdr finds the loaded module that contains this very function, so the answer does not
    // depend on the host program or the current folder.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryFile), &info) && info.dli_fname)
        return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
    return {};
}

QString runningProgramFile()
{
    // Resolving the /proc link gives the real path of the executable. The name is then compared
    // without its last extension, and case matters.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString name = QFileInfo(executable).completeBaseName();
    if (name == QLatin1String("VemoQ5") || name == QLatin1String("UpdateQ5"))
        return executable;
    return libraryFile();
}

// The unit's start-up: where the program lives, the temporary and system
// folders, the system.
const bool initialised = [] {
    QString file = runningProgramFile();
    if (file.startsWith(QLatin1String("\\\\?\\")))
        file.remove(0, 4);
    // For /opt/x/VemoQ5 this gives gsAppPath "/opt/x/" and gsAppName "VemoQ5". Only the last
    // extension is cut, so libx.so.1 would give "libx.so".
    const QFileInfo info(file);
    GAppPathname = file;
    GAppFilename = info.fileName();
    gsAppPath = IncludeTrailingPathDelim(info.absolutePath());
    gsAppName = info.completeBaseName();
    gsTempPath = TempPath();
    GSystemPath = QStringLiteral("/usr/bin/");
    GOSType = otLinux;
    // The value itself carries nothing; a constant needing an initialiser is what makes the lambda
    // run at load time.
    return true;
}();

} // namespace

// --- Paths ----------------------------------------------------------------------------

QString IncludeTrailingPathDelim(const QString& path)
{
    // An empty path stays empty, because adding the separator would turn it into the root folder.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString TempPath()
{
    return IncludeTrailingPathDelim(QDir::tempPath());
}

QString GetCurrentPath()
{
    return IncludeTrailingPathDelim(QDir::currentPath());
}

bool DirectoryExists(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

bool MakeDirectory(const QString& folder, bool bRaise)
{
    if (folder.isEmpty())
        Abort();
    QString dir = folder;
    // The length test in the loop keeps "/" itself. The stripped name is what gets measured
    // afterwards: "/a/" becomes "/a", two characters, and returns true without reaching mkpath.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    if (dir.size() <= 2 || DirectoryExists(dir))
        return true;
    if (QDir().mkpath(dir))
        return true;
    if (bRaise)
        throw Exception(QStringLiteral("MakeDirectory cannot create directory ") + folder);
    return false;
}

// --- Files --------------------------------------------------------------------------

void FileDelete(const QString& file)
{
    // unlink removes a symbolic link itself, not the file it points to, and refuses folders.
    if (::unlink(QFile::encodeName(file).constData()) != 0)
        throw Exception(file + QStringLiteral(" could not be deleted."));
}

// Copies in blocks of 64 KB and reports the errno of the first failure. Source and target must be
// different files, since with bOverwrite the target is emptied before the first read.
void FileCopy(const QString& source, const QString& target, bool bOverwrite)
{
    const auto fail = [&](int error) {
        throw Exception(QStringLiteral("Copy Failed (%1): %2").arg(error).arg(target));
    };
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        fail(errno);
    // O_EXCL makes the open itself fail when the target exists, so no separate existence check is
    // needed.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (bOverwrite ? O_TRUNC : O_EXCL);
    const int out = ::open(QFile::encodeName(target).constData(), flags, 0644);
    if (out < 0) {
        // Saved before close, which may change errno.
        const int error = errno;
        ::close(in);
        fail(error);
    }
    char buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        // write may take fewer bytes than offered: if 4096 of 65536 are accepted, the next turn
        // offers the remaining 61440. An interrupted call is simply repeated.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                error = errno;
                break;
            }
            done += w;
        }
        // The break above leaves just the inner loop; this one ends the copy.
        if (error)
            break;
    }
    ::close(in);
    // A delayed write error can surface as late as close, so its result counts too, unless an
    // earlier error is already held.
    if (::close(out) != 0 && !error)
        error = errno;
    if (error)
        fail(error);
}

void FileMove(const QString& source, const QString& target, bool bOverwrite)
{
    // FileCopy throws on failure, so the source is deleted only after a complete copy. If the
    // deletion fails, both files remain.
    FileCopy(source, target, bOverwrite);
    FileDelete(source);
}

void FileAppend(const QString& file, const QString& text)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(file, f.errorString()));
    f.write(lowBytes(text));
}

void LogFileAppend(const QString& text, const QString& extension)
{
    // Held until the line is written, so entries from several threads do not mix; other processes
    // are not kept out. The extension comes without its dot: "log" gives VemoQ5.log.
    const std::lock_guard<std::mutex> hold(logFileLock());
    FileAppend(gsAppPath + gsAppName + QLatin1Char('.') + extension,
               dateTimeToStr(QDateTime::currentDateTime()) + QLatin1Char(' ') + text + QLatin1Char('\n'));
}

void FileMake(const QString& file, const QString& text, bool bOverwrite)
{
    if (!bOverwrite && QFileInfo::exists(file))
        throw Exception(file + QStringLiteral(" already exists."));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(file, f.errorString()));
    f.write(lowBytes(text));
}

QString FileContents(const QString& file)
{
    QFile f(file);
    // A file that cannot be opened looks the same to the caller as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll());
}

QString RemoveFileExt(const QString& file)
{
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder name: in "/a.b/c" the dot is at 2 and the
    // slash at 4, so the path comes back unchanged. With neither present both are -1, with the
    // same result.
    if (dot <= slash)
        return file;
    return file.left(dot);
}

QString MakeTempFile(const QString& folder, const QString& prefix)
{
    const QString dir = IncludeTrailingPathDelim(folder.isEmpty() ? gsTempPath : folder);
    // mkstemp overwrites the six X characters in place and creates the file in the same step, so
    // the pattern afterwards holds the final name.
    QByteArray pattern = QFile::encodeName(dir + prefix) + "XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        raiseOSError(errno);
    ::close(fd);
    return QFile::decodeName(pattern);
}

QString FileInfoKey(TFileInfo info)
{
    // Indexed by TFileInfo, so the order must match the enum: fiIntName is 3 and selects
    // "InternalName".
    static const char* const keys[] = {"CompanyName",      "FileDescription",  "FileVersion", "InternalName",
                                       "LegalCopyright",   "LegalTrademarks",  "OriginalFilename",
                                       "Productname",      "ProductVersion",   "Comments"};
    return QString::fromLatin1(keys[info]);
}

QString GetFileInfo(const QString&, TFileInfo)
{
    return {};
}

// --- Processes and threads ----------------------------------------------------------

void Shell(const QString& application, const QString& commandLine, bool bWait)
{
    // Splits at blanks and honours double quotes, but no shell is involved, so wildcards and
    // variables reach the program as written.
    QStringList arguments = QProcess::splitCommand(commandLine);
    QString program = application;
    if (program.isEmpty()) {
        if (arguments.isEmpty())
            raiseOSError(ENOENT);
        program = arguments.takeFirst();
    } else if (!arguments.isEmpty() && arguments.first() == application) {
        // A command line may repeat the program as its first word; it is dropped so that the
        // program does not receive its own name as an argument.
        arguments.removeFirst();
    }
    if (!bWait) {
        if (!QProcess::startDetached(program, arguments))
            raiseOSError(ENOENT);
        return;
    }
    QProcess process;
    // The child writes straight to this process's output. The -1 in both waits removes Qt's
    // default time limit, and the exit code is not passed on.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        raiseOSError(ENOENT);
    process.waitForFinished(-1);
}

void SetThreadName(const QString& name)
{
    // The Qt object name keeps the full text; Linux allows a thread name 16 bytes with its
    // terminator, which is why the system name below is cut to 15 characters.
    if (QThread* thread = QThread::currentThread())
        thread->setObjectName(name);
    ::pthread_setname_np(::pthread_self(), name.left(15).toLocal8Bit().constData());
}

// --- Types ------------------------------------------------------------------------

QList<QPair<QString, QMetaProperty>> GetPropertyList(const QMetaObject* type)
{
    QList<QPair<QString, QMetaProperty>> list;
    // A null type gives an empty list. propertyCount includes inherited properties, so those are
    // listed as well.
    for (int i = 0; type && i < type->propertyCount(); ++i) {
        const QMetaProperty p = type->property(i);
        list.append({QString::fromLatin1(p.name()), p});
    }
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return list;
}

// --- Checks and small conveniences ------------------------------------------------

void Check(bool condition, const QString& message)
{
    if (!condition)
        throw Exception(message);
}

void NotImp()
{
    throw Exception(QStringLiteral("Not implemented."));
}

void Win32SafeCheck(bool result)
{
    // errno must still be that of the failed call, so call this directly after it.
    if (!result)
        raiseOSError(errno);
}

bool IsNumeric(QChar c)
{
    // Leaves the Unicode number categories, so "²" passes as well as 0 to 9.
    return c.isLetterOrNumber() && !c.isLetter();
}

int CompareInteger(qint64 a, qint64 b)
{
    // Compares instead of subtracting, which could overflow for values far apart.
    return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareDateTime(const QDateTime& a, const QDateTime& b)
{
    // Compares moments, not clock readings: 12:00 UTC and 14:00 at UTC+2 give 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}

QTime Minutes(int minutes)
{
    // 90 gives 01:30. QTime wraps at midnight, so 1500 gives 01:00 and -30 gives 23:30.
    return QTime(0, 0).addSecs(qint64(minutes) * 60);
}

int PosInIntArray(int value, const QList<int>& array)
{
    return int(array.indexOf(value));
}

int PosInStrArray(const QString& text, const QStringList& array)
{
    return int(array.indexOf(text));
}

// As this is a function, both a and b are evaluated before the choice, unlike with the bare ?:
// operator.
QString iif(bool condition, const QString& a, const QString& b)
{
    return condition ? a : b;
}

int iif(bool condition, int a, int b)
{
    return condition ? a : b;
}

// Pass the tested text as a QString: a plain char literal converts to bool first and would select
// the overload above.
QString iif(const QString& tested, const QString& a, const QString& b)
{
    return tested.isEmpty() ? b : a;
}

} // namespace vemo::packs
