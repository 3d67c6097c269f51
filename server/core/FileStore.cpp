#include "FileStore.h"

#include "platform/data/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vemo::server {

namespace {

// The path as the client wrote it, with backslashes, for messages.
QString shownPath(const QString& folder, const QString& fileName)
{
    QString f = folder;
    f.replace(u'/', u'\\');
    while (f.endsWith(u'\\'))
        f.chop(1);
    return f.isEmpty() ? fileName : f + u'\\' + fileName;
}

[[noreturn]] void refuse(const QString& folder, const QString& fileName)
{
    throw DatabaseError(QStringLiteral("Caminho inválido no repositório de arquivos: %1")
                            .arg(shownPath(folder, fileName)));
}

bool hasControl(const QString& s)
{
    for (const QChar c : s) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// A level of a folder path or a file name: not empty, not "." or "..", no
// separator, no ':' (drive letters, alternate streams), no control character.
bool validName(const QString& name)
{
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':') && !hasControl(name);
}

// The entry of dir named name without regard to case: an exact match first,
// else the first in name order. Empty when there is none.
QString matchEntry(const QString& dir, const QString& name, QDir::Filters kind)
{
    if (QFileInfo(dir + u'/' + name).exists())
        return name;
    const QStringList entries = QDir(dir).entryList(kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                    QDir::Name);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    return QString();
}

bool isInside(const QString& path, const QString& root)
{
    return path == root || path.startsWith(root + u'/');
}

[[noreturn]] void diskFull()
{
    throw DatabaseError(QStringLiteral("Espaço em disco insuficiente no servidor"));
}

// Room for bytes more in the folder's file system (with a margin, so the
// store does not fill the disk to the last block).
bool hasRoom(const QString& folder, qint64 bytes)
{
    constexpr qint64 kMargin = 1024 * 1024;
    QStorageInfo disk(folder);
    return !disk.isValid() || disk.bytesAvailable() < 0 || disk.bytesAvailable() >= bytes + kMargin;
}

} // namespace

FileStore::FileStore(const QString& rootPath)
    : m_root(QDir(rootPath).absolutePath())
{
    QDir().mkpath(m_root);
}

QString FileStore::resolve(const QString& folder, const QString& fileName) const
{
    QString f = folder;
    f.replace(u'/', u'\\');
    if (f.startsWith(u'\\') || hasControl(f) || !validName(fileName))
        refuse(folder, fileName);
    const QStringList levels = f.split(u'\\', Qt::SkipEmptyParts);
    for (const QString& level : levels) {
        if (!validName(level))
            refuse(folder, fileName);
    }

    QString path = m_root;
    QString existing = m_root; // deepest folder that exists
    bool matching = true;
    for (const QString& level : levels) {
        QString name = level;
        if (matching) {
            const QString found = matchEntry(path, level, QDir::Dirs);
            matching = !found.isEmpty();
            if (matching)
                name = found;
        }
        path += u'/' + name;
        if (matching)
            existing = path;
    }
    if (matching) {
        const QString found = matchEntry(path, fileName, QDir::Files);
        path += u'/' + (found.isEmpty() ? fileName : found);
    } else {
        path += u'/' + fileName;
    }

    // A folder of the store that is a link to somewhere else is refused too,
    // and so is a file that is a link (to anywhere).
    const QString canonicalRoot = QFileInfo(m_root).canonicalFilePath();
    const QString canonicalExisting = QFileInfo(existing).canonicalFilePath();
    if (canonicalRoot.isEmpty() || !isInside(canonicalExisting, canonicalRoot) || QFileInfo(path).isSymLink())
        refuse(folder, fileName);
    return path;
}

qint64 FileStore::upload(const QString& folder, const QString& fileName, const QByteArray& bytes)
{
    if (m_maxUploadBytes > 0 && bytes.size() > m_maxUploadBytes)
        throw DatabaseError(QStringLiteral("O arquivo %1 excede o tamanho máximo de envio ao servidor (%2 MB)")
                                .arg(shownPath(folder, fileName))
                                .arg(m_maxUploadBytes / (1024 * 1024)));
    QMutexLocker lock(&m_mutex);
    const QString path = resolve(folder, fileName);
    const QFileInfo info(path);
    if (!hasRoom(m_root, bytes.size()))
        diskFull();
    if (!QDir().mkpath(info.absolutePath())) {
        if (!hasRoom(m_root, 0))
            diskFull();
        throw DatabaseError(QStringLiteral("Não foi possível criar a pasta %1 no repositório de arquivos")
                                .arg(shownPath(folder, QString())));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // The file system filled up meanwhile (the temporary file is gone again).
        if (!hasRoom(m_root, bytes.size()))
            diskFull();
        throw DatabaseError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                .arg(shownPath(folder, fileName), file.errorString()));
    }
    return bytes.size();
}

QByteArray FileStore::download(const QString& folder, const QString& fileName)
{
    const QString path = resolve(folder, fileName);
    // O_NOFOLLOW: a link put in the file's place after resolve is not followed.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st = {};
    QFile file;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        throw DatabaseError(QStringLiteral("Arquivo não encontrado: %1").arg(shownPath(folder, fileName)));
    }
    return file.readAll();
}

bool FileStore::remove(const QString& folder, const QString& fileName)
{
    QMutexLocker lock(&m_mutex);
    const QString path = resolve(folder, fileName);
    if (!QFileInfo(path).isFile())
        return false;
    return QFile::remove(path);
}

} // namespace vemo::server
