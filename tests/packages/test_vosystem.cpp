// File and system utilities: where the program lives, paths and folders,
// file copies and their errors, byte-per-character files, the log file from
// several threads, temporary files, processes and the small conveniences.

#include "PackageTestSupport.h"

#include "packages/support/VOSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace vemo;
using namespace vemo::packs;

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// A file that cannot be opened gives the same empty array as an empty file, so it takes a
// comparison with non-empty bytes to prove that the file is there.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs fn and compares the whole message of the Exception it raises. A call that returns normally
// is recorded as a failure without ending the test, and an exception of another type is not caught
// here.
void expectError(const std::function<void()>& fn, const QString& message)
{
    try {
        fn();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), message);
    }
}

} // namespace

TEST(VOSystem, ProgramOfAnotherHostIsThisLibrary)
{
    // The expected name is that of the shared library holding the code, not of the test executable
    // that loads it; gsAppName is the same name without its extension.
    EXPECT_EQ(GAppFilename, "libvemo_packsupport.so");
    EXPECT_EQ(gsAppName, "libvemo_packsupport");
    EXPECT_TRUE(gsAppPath.endsWith('/'));
    EXPECT_TRUE(QFileInfo::exists(gsAppPath + GAppFilename));
    EXPECT_EQ(GAppPathname, gsAppPath + GAppFilename);
    EXPECT_EQ(gsTempPath, TempPath());
    EXPECT_TRUE(gsTempPath.endsWith('/'));
    EXPECT_EQ(GOSType, otLinux);
}

TEST(VOSystem, Paths)
{
    EXPECT_EQ(IncludeTrailingPathDelim(""), "");
    EXPECT_EQ(IncludeTrailingPathDelim("/tmp"), "/tmp/");
    EXPECT_EQ(IncludeTrailingPathDelim("/tmp/"), "/tmp/");
    // QDir::currentPath() has no closing slash (except at the root), so the slash is added to the
    // expected text.
    EXPECT_EQ(GetCurrentPath(), QDir::currentPath() + "/");
    struct Row {
        const char* name;
        const char* file;
        const char* without;
    } rows[] = {
        {"extension dropped", "/a/b/relatorio.pdf", "/a/b/relatorio"},
        {"only the last extension", "copia.tar.gz", "copia.tar"},
        {"a dot in a folder is no extension", "/a/b.c/leiame", "/a/b.c/leiame"},
        {"no extension", "leiame", "leiame"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(RemoveFileExt(r.file), r.without);
    }
}

TEST(VOSystem, MakeDirectory)
{
    QTemporaryDir dir;
    // Neither "a" nor "a/b" exists yet, so one call has to create three levels, and the closing
    // slash must not disturb it.
    const QString nested = dir.filePath("a/b/c/");
    EXPECT_TRUE(MakeDirectory(nested, true));
    EXPECT_TRUE(DirectoryExists(nested));
    EXPECT_TRUE(MakeDirectory(nested, true)) << "an existing folder counts as done";
    EXPECT_TRUE(MakeDirectory("ab", true)) << "two characters or less count as done";
    // The rule for short names does not cover the empty path, which raises AbortException.
    EXPECT_THROW(MakeDirectory("", true), AbortException);

    // A plain file stands where a parent folder would have to be, so creating "arquivo/sub" fails
    // whatever rights the user running the tests has.
    QFile file(dir.filePath("arquivo"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString impossible = dir.filePath("arquivo/sub");
    // The second argument chooses how a failure is told: false returns false, true raises an
    // Exception naming the path.
    EXPECT_FALSE(MakeDirectory(impossible, false));
    expectError([&] { MakeDirectory(impossible, true); }, "MakeDirectory cannot create directory " + impossible);
}

TEST(VOSystem, CopyMoveAndDelete)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt");
    const QString b = dir.filePath("b.txt");
    FileMake(a, "origem", false);
    FileMake(b, "destino", false);

    // The last argument allows overwriting. Without it an existing target gives EEXIST, and the
    // next check shows that its content was not touched.
    expectError([&] { FileCopy(a, b, false); }, QStringLiteral("Copy Failed (%1): %2").arg(EEXIST).arg(b));
    EXPECT_EQ(bytesOf(b), "destino");
    FileCopy(a, b, true);
    EXPECT_EQ(bytesOf(b), "origem");
    const QString missing = dir.filePath("nada.txt");
    // Here it is the source that is missing, yet the message still names the target b, next to the
    // error number ENOENT.
    expectError([&] { FileCopy(missing, b, true); }, QStringLiteral("Copy Failed (%1): %2").arg(ENOENT).arg(b));

    const QString c = dir.filePath("c.txt");
    FileMove(a, c, false);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(bytesOf(c), "origem");
    FileDelete(c);
    EXPECT_FALSE(QFile::exists(c));
    expectError([&] { FileDelete(c); }, c + " could not be deleted.");
}

TEST(VOSystem, OneBytePerCharacter)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("texto.txt");
    FileMake(f, u8("Ação"), false);
    // Each character becomes one byte: ç is U+00E7 and is stored as E7, ã is U+00E3 and is stored
    // as E3. In UTF-8 the same text would take six bytes instead of four.
    EXPECT_EQ(bytesOf(f), QByteArray("A\xE7\xE3o"));
    // The euro sign is U+20AC, so AC is what remains. Read back, that byte becomes U+00AC, the
    // sign ¬: characters above U+00FF do not survive the round trip.
    FileAppend(f, u8(" €")); // only the low byte of each character
    EXPECT_EQ(bytesOf(f), QByteArray("A\xE7\xE3o \xAC"));
    EXPECT_EQ(FileContents(f), u8("Ação ¬"));
    expectError([&] { FileMake(f, "x", false); }, f + " already exists.");
    FileMake(f, "novo", true);
    EXPECT_EQ(FileContents(f), "novo");
    EXPECT_EQ(FileContents(dir.filePath("nao_existe")), "");
    FileAppend(dir.filePath("novo.txt"), "criado");
    EXPECT_EQ(FileContents(dir.filePath("novo.txt")), "criado");
}

TEST(VOSystem, LogFileAppendFromSeveralThreads)
{
    QTemporaryDir dir;
    // The log path is built from these two globals, which other tests read as well, so they are
    // saved here and put back before the first assertion that could leave the test early.
    const QString savedPath = gsAppPath;
    const QString savedName = gsAppName;
    gsAppPath = dir.path() + "/";
    gsAppName = "VemoQ5";
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                LogFileAppend(QStringLiteral("linha %1-%2").arg(t).arg(i), "log");
        });
    // Every thread must have finished before the globals are restored; a late writer would
    // otherwise race with the assignment and could log to another file.
    for (auto& t : threads)
        t.join();
    gsAppPath = savedPath;
    gsAppName = savedName;

    // The empty parts are skipped because the line break after the last entry would otherwise
    // count as one more line. Four threads with 50 entries each make 200.
    const QStringList lines = FileContents(dir.filePath("VemoQ5.log")).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 200);
    // The pattern is anchored at both ends, so two entries mixed into one line fail it even if the
    // number of lines is right. The time of day is optional, the date is not.
    static const QRegularExpression shape("^\\d\\d/\\d\\d/\\d{4}( \\d\\d:\\d\\d:\\d\\d)? linha \\d-\\d+$");
    for (const QString& l : lines)
        EXPECT_TRUE(shape.match(l).hasMatch()) << l.toStdString();
}

TEST(VOSystem, TemporaryFiles)
{
    QTemporaryDir dir;
    const QString first = MakeTempFile(dir.path(), "vmo");
    // The same folder and prefix are used twice: the names can differ only if the function picks a
    // new one for each call, and the loop below shows that both files were really created.
    const QString second = MakeTempFile(dir.path(), "vmo");
    EXPECT_NE(first, second);
    for (const QString& f : {first, second}) {
        EXPECT_TRUE(QFileInfo::exists(f));
        EXPECT_EQ(QFileInfo(f).absolutePath(), dir.path());
        EXPECT_TRUE(QFileInfo(f).fileName().startsWith("vmo"));
    }
    EXPECT_THROW(MakeTempFile(dir.filePath("nao/existe"), "x"), Exception);
}

TEST(VOSystem, VersionResourceKeys)
{
    EXPECT_EQ(FileInfoKey(fiProductName), "Productname");
    EXPECT_EQ(FileInfoKey(fiLegalTradmark), "LegalTrademarks");
    EXPECT_EQ(FileInfoKey(fiIntName), "InternalName");
    EXPECT_EQ(GetFileInfo(gsAppPath + GAppFilename, fiProductName), "");
}

TEST(VOSystem, ShellStartsAndWaits)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("saida.txt");
    // The double quotes keep the whole script as one argument of sh, and the single quotes inside
    // protect the path. The last argument asks to wait for the end of the process; without it the
    // file could be read before it is written.
    Shell("", "/bin/sh -c \"echo ok > '" + out + "'\"", true);
    EXPECT_EQ(bytesOf(out), "ok\n");
    EXPECT_THROW(Shell("/nao/existe/programa", "", true), Exception);
}

TEST(VOSystem, SmallConveniences)
{
    EXPECT_TRUE(IsNumeric('5'));
    EXPECT_TRUE(IsNumeric(QChar(0x00B2))) << "superscript two is a number, not a letter";
    EXPECT_FALSE(IsNumeric('a'));
    EXPECT_FALSE(IsNumeric('-'));
    EXPECT_EQ(CompareInteger(1, 2), -1);
    EXPECT_EQ(CompareInteger(2, 2), 0);
    EXPECT_EQ(CompareInteger(3, 2), 1);
    const QDateTime a(QDate(2024, 1, 1), QTime(8, 0));
    EXPECT_EQ(CompareDateTime(a, a.addSecs(1)), -1);
    EXPECT_EQ(CompareDateTime(a, a), 0);
    EXPECT_EQ(Minutes(90), QTime(1, 30));
    // The value 3 stands at positions 1 and 2; the first one is returned, counted from zero, and
    // -1 means not found.
    EXPECT_EQ(PosInIntArray(3, {1, 3, 3}), 1);
    EXPECT_EQ(PosInIntArray(4, {1, 3}), -1);
    EXPECT_EQ(PosInStrArray("b", {"a", "b"}), 1);
    EXPECT_EQ(PosInStrArray("B", {"a", "b"}), -1) << "exact and case-sensitive";
    EXPECT_EQ(iif(true, QString("a"), QString("b")), "a");
    EXPECT_EQ(iif(false, 1, 2), 2);
    // With a text as the condition, the empty text selects the second value and the text "x" the
    // first.
    EXPECT_EQ(iif(QString(""), QString("a"), QString("b")), "b");
    EXPECT_EQ(iif(QString("x"), QString("a"), QString("b")), "a");
    EXPECT_EQ(QString(BoolStr[true]), "True");
    EXPECT_EQ(QString(YesNoStr[false]), "No");
    EXPECT_NO_THROW(Check(true, "nada"));
    expectError([] { Check(false, "falhou"); }, "falhou");
    expectError([] { NotImp(); }, "Not implemented.");

    // QObject itself declares objectName, so the list cannot be empty, and each entry pairs the
    // name with its QMetaProperty.
    const auto properties = GetPropertyList(&QObject::staticMetaObject);
    ASSERT_FALSE(properties.isEmpty());
    EXPECT_EQ(properties.first().first, "objectName");
    EXPECT_EQ(QString(properties.first().second.name()), "objectName");
}
