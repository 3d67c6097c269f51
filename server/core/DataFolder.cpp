#include "DataFolder.h"

#include "platform/data/Errors.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <ftw.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vemo::server {

namespace {

// The walk's state (nftw takes a plain function; the start is single-threaded).
struct Walk {
    QByteArray skipped; // the embedded cluster's folder; empty: none
    uid_t user = 0;
    int changed = 0;
    int failed = 0;
};
Walk g_walk;

int makePrivate(const char* path, const struct stat* st, int type, FTW* where)
{
    if (where->level == 0 || type == FTW_NS)
        return FTW_CONTINUE; // the data folder itself (its mode is set apart), or an entry gone meanwhile
    const bool folder = type == FTW_D || type == FTW_DNR;
    if (folder && !g_walk.skipped.isEmpty() && g_walk.skipped == path)
        return FTW_SKIP_SUBTREE;
    if (st->st_uid != g_walk.user)
        return folder ? FTW_SKIP_SUBTREE : FTW_CONTINUE;
    if (!folder && !S_ISREG(st->st_mode))
        return FTW_CONTINUE; // links, sockets
    const mode_t wanted = st->st_mode & 07700;
    if ((st->st_mode & 07777) != wanted) {
        if (::chmod(path, wanted) == 0)
            ++g_walk.changed;
        else
            ++g_walk.failed;
    }
    return FTW_CONTINUE;
}

// The embedded cluster's folder as cluster.ini records it, when it lies
// inside the data folder.
QString clusterInside(const QString& dataDir)
{
    const QString ini = dataDir + QStringLiteral("/cluster.ini");
    if (!QFileInfo::exists(ini))
        return {};
    const QString root = QDir::cleanPath(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Cluster/Root")).toString());
    return !root.isEmpty() && root.startsWith(dataDir + u'/') ? root : QString();
}

} // namespace

int makeDataFolderPrivate(const QString& dataDir, bool embeddedCluster)
{
    ::umask(077);
    const QString dir = QDir::cleanPath(QFileInfo(dataDir).absoluteFilePath());
    if (!QDir().mkpath(dir))
        throw Exception(QStringLiteral("cannot create the data folder %1").arg(dir));
    const QByteArray path = QFile::encodeName(dir);
    struct stat own = {};
    if (::stat(path.constData(), &own) != 0)
        throw Exception(QStringLiteral("cannot read the data folder %1").arg(dir));

    g_walk = Walk{};
    g_walk.user = ::geteuid();
    g_walk.skipped = QFile::encodeName(clusterInside(dir));

    // The folder itself: its owner's. Run as root, the embedded cluster runs
    // as the postgres user, whose group passes through it to the cluster.
    mode_t mode = 0700;
    const passwd* postgres = g_walk.user == 0 && embeddedCluster ? ::getpwnam("postgres") : nullptr;
    if (postgres) {
        if (own.st_gid != postgres->pw_gid && ::chown(path.constData(), uid_t(-1), postgres->pw_gid) == 0)
            ++g_walk.changed;
        mode = 0710;
    }
    if ((own.st_mode & 07777) != mode) {
        if (::chmod(path.constData(), mode) != 0)
            throw Exception(QStringLiteral("cannot restrict the permissions of the data folder %1").arg(dir));
        ++g_walk.changed;
    }
    ::nftw(path.constData(), makePrivate, 32, FTW_PHYS | FTW_MOUNT | FTW_ACTIONRETVAL);
    if (g_walk.failed > 0)
        qWarning().noquote() << QStringLiteral("cannot restrict the permissions of %1 entries of the data folder %2")
                                    .arg(g_walk.failed)
                                    .arg(dir);
    return g_walk.changed;
}

} // namespace vemo::server
