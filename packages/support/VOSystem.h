#pragma once
// File and system utilities every package carries (and the updater): where
// the running program lives, the temporary folder, file helpers, a
// thread-safe log-file append, process start and a few small conveniences.
// Their messages are in English, unlike the rest of the system.
//
// Folders are given and returned with a trailing separator ("/"). Error
// numbers are the operating system's (errno).

#include "platform/data/Errors.h"

#include <QDateTime>
#include <QList>
#include <QMetaProperty>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTime>

struct QMetaObject;

namespace vemo::packs {

// --- Where the program runs (set when the library loads) -----------------------------
// The running program's file: the executable of VemoQ5 or UpdateQ5; in any
// other host process (a test, a tool), this library's own file. The values
// can be assigned, as a host that knows better may do.
extern QString GAppPathname;  // full path
extern QString GAppFilename;  // file name with extension
extern QString gsAppPath;     // folder, with trailing separator
extern QString gsAppName;     // file name without extension
extern QString gsTempPath;    // the temporary folder, with trailing separator
extern QString GSystemPath;   // the system's program folder, with trailing separator

enum TOSType { otUnknown, otWinNT40, otWin95, otWin95OSR2, otWin98, otWin98SE, otWinMe, otWin2000, otWinXP, otLinux };
extern TOSType GOSType;

enum TFileInfo {
    fiCompanyName,
    fiFileDescription,
    fiFileVersion,
    fiIntName,
    fiLegalCopyright,
    fiLegalTradmark,
    fiOrigFilename,
    fiProductName,
    fiProductVersion,
    fiComments,
};

inline const char* const BoolStr[2] = {"False", "True"};
inline const char* const BoolChar[2] = {"F", "T"};
inline const char* const YesNoStr[2] = {"No", "Yes"};

// --- Paths ----------------------------------------------------------------------------
// Appends the separator to a non-empty path that does not end with one.
QString IncludeTrailingPathDelim(const QString& path);
QString TempPath();
QString GetCurrentPath();
bool DirectoryExists(const QString& folder);
// Creates the folder and its missing parents. An empty name aborts silently;
// a trailing separator is ignored; names of two characters or less and
// existing folders count as done. Failure: false, or with bRaise the error
// "MakeDirectory cannot create directory <folder>".
bool MakeDirectory(const QString& folder, bool bRaise);

// --- Files --------------------------------------------------------------------------
// Raises "<file> could not be deleted.".
void FileDelete(const QString& file);
// Overwrites the target only with bOverwrite. Raises
// "Copy Failed (<error number>): <target>".
void FileCopy(const QString& source, const QString& target, bool bOverwrite);
// FileCopy, then FileDelete of the source.
void FileMove(const QString& source, const QString& target, bool bOverwrite);
// Appends the text, one byte per character (its low byte); creates the file
// when missing.
void FileAppend(const QString& file, const QString& text);
// Under a lock: appends the date and time, a blank, the text and a line
// break to gsAppPath + gsAppName + "." + extension. Safe from any thread.
void LogFileAppend(const QString& text, const QString& extension);
// Creates the file with the text, one byte per character. An existing file
// without bOverwrite raises "<file> already exists.".
void FileMake(const QString& file, const QString& text, bool bOverwrite);
// The whole file, one character per byte; empty when missing or empty.
QString FileContents(const QString& file);
// The file name without its extension (the folder is kept).
QString RemoveFileExt(const QString& file);
// Creates a new, empty, uniquely named file in the folder (gsTempPath when
// empty) whose name starts with the prefix; returns its path. Raises the
// operating system's error.
QString MakeTempFile(const QString& folder, const QString& prefix);
// The version-resource key each TFileInfo selects ("Productname" for
// fiProductName).
QString FileInfoKey(TFileInfo info);
// The selected string of the file's version resource. The libraries and
// programs of this platform carry none, so the text is empty.
QString GetFileInfo(const QString& file, TFileInfo info);

// --- Processes and threads ----------------------------------------------------------
// Starts the program (an empty application lets the command line name it);
// with bWait waits until it ends. Raises the operating system's error when
// it cannot start.
void Shell(const QString& application, const QString& commandLine, bool bWait);
// Names the current thread for debuggers and system tools.
void SetThreadName(const QString& name);

// --- Types ------------------------------------------------------------------------
// The names of the class's properties, sorted, each with its property.
QList<QPair<QString, QMetaProperty>> GetPropertyList(const QMetaObject* type);

// --- Checks and small conveniences ------------------------------------------------
// Raises the message when the condition is false.
void Check(bool condition, const QString& message);
// Raises "Not implemented.".
[[noreturn]] void NotImp();
// Raises the operating system's error (errno) when the result is false.
void Win32SafeCheck(bool result);
// A character that is alphanumeric but not a letter.
bool IsNumeric(QChar c);
int CompareInteger(qint64 a, qint64 b);
int CompareDateTime(const QDateTime& a, const QDateTime& b);
// The time of day that many minutes after midnight.
QTime Minutes(int minutes);
// Position of the first equal element, or -1.
int PosInIntArray(int value, const QList<int>& array);
int PosInStrArray(const QString& text, const QStringList& array);
QString iif(bool condition, const QString& a, const QString& b);
int iif(bool condition, int a, int b);
// b when the tested text is empty, a when it is not.
QString iif(const QString& tested, const QString& a, const QString& b);

} // namespace vemo::packs
