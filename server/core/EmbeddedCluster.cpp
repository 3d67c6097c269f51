/*
 * Works out where a private PostgreSQL cluster lives, then creates, starts, stops and deletes it
 * by running PostgreSQL's own programs as child processes. The constructor settles the program
 * folder, the system user, the root and the socket folder, and the other methods build on those
 * four. The expected order is init, start, prepareDatabase, with connection giving the settings to
 * log in with. The socket folder may change in init or start, which then write the new path both
 * to postgresql.conf and to cluster.ini, from which a later instance picks it up. Failures surface
 * as Exception through fail.
 */
#include "EmbeddedCluster.h"

#include "Database.h"
#include "Grants.h"

#include "platform/data/Errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QVersionNumber>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vemo::server {

namespace {

[[noreturn]] void fail(const QString& message)
{
    throw Exception(message);
}

// Twelve hex digits, 48 bits of the SHA-1: enough to tell data folders apart in a folder name, and
// short because the socket path is built on it.
QString shortHash(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

// The newest /usr/lib/postgresql/<version>/bin that has initdb.
QString findBinDir()
{
    const QDir base(QStringLiteral("/usr/lib/postgresql"));
    QString best;
    QVersionNumber bestVersion;
    // Versions are compared as numbers, not as text: "9.6" sorts after "16" as a string, but 9 <
    // 16 makes 16 win here. A folder name that does not start with a number gives a null version
    // and is skipped. With no match the result stays empty, which the constructor reports.
    for (const QString& v : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QVersionNumber version = QVersionNumber::fromString(v);
        const QString bin = base.filePath(v + QStringLiteral("/bin"));
        if (!version.isNull() && QFileInfo(bin + QStringLiteral("/initdb")).isExecutable() && version > bestVersion) {
            best = bin;
            bestVersion = version;
        }
    }
    return best;
}

// A UTF-8 locale this machine has, so that lower() and upper() know accented
// letters; plain C when there is none.
QString pickLocale()
{
    // newlocale serves as a probe: it fails for a locale that is not installed and leaves the
    // locale of this process alone. The first name that loads wins, so the order is the
    // preference.
    for (const char* name : {"C.UTF-8", "C.utf8", "pt_BR.UTF-8", "en_US.UTF-8"}) {
        if (locale_t l = newlocale(LC_ALL_MASK, name, locale_t(0))) {
            freelocale(l);
            return QString::fromLatin1(name);
        }
    }
    return QStringLiteral("C");
}

// Quotes a value for postgresql.conf, where a single quote inside a string is doubled: /srv/it's
// becomes '/srv/it''s'.
QString quoteConf(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

} // namespace

EmbeddedCluster::EmbeddedCluster(const ServerSettings& settings)
    : m_dataDir(QDir::cleanPath(QFileInfo(settings.dataDir).absoluteFilePath()))
    , m_binDir(settings.pgBinDir.isEmpty() ? findBinDir() : settings.pgBinDir)
{
    // A configured folder is checked here as well as a found one; findBinDir looked for initdb,
    // while starting and stopping need pg_ctl.
    if (m_binDir.isEmpty() || !QFileInfo(m_binDir + QStringLiteral("/pg_ctl")).isExecutable())
        fail(QStringLiteral("no PostgreSQL programs found (looked in %1); install postgresql or set Database/PgBinDir")
                 .arg(m_binDir.isEmpty() ? QStringLiteral("/usr/lib/postgresql/*/bin") : m_binDir));

    if (::geteuid() == 0) {
        const passwd* pw = ::getpwnam("postgres");
        if (!pw)
            fail(QStringLiteral("run as root, the embedded cluster needs the postgres system user"));
        // From here on programs go through runuser and new folders are given to this user. The ids
        // are copied because getpwnam returns storage that a later call may overwrite.
        m_asPostgres = true;
        m_uid = pw->pw_uid;
        m_gid = pw->pw_gid;
    }

    const QString hash = shortHash(m_dataDir);
    QSettings pointer(pointerFile(), QSettings::IniFormat);
    const QString recordedRoot = pointer.value(QStringLiteral("Cluster/Root")).toString();
    // A recorded place wins over the computed one, so an existing cluster is still found if the
    // rules below would now choose another folder. It counts only while PG_VERSION is there; a
    // stale record falls through to the computation.
    if (!recordedRoot.isEmpty() && QFileInfo::exists(recordedRoot + QStringLiteral("/data/PG_VERSION"))) {
        m_root = recordedRoot;
        m_socketDir = pointer.value(QStringLiteral("Cluster/SocketDir")).toString();
        return;
    }

    m_root = m_dataDir + QStringLiteral("/postgres");
    if (m_asPostgres && !postgresCanReach(m_dataDir))
        m_root = QStringLiteral("/var/lib/vemo-server/") + hash;
    m_socketDir = m_root + QStringLiteral("/socket");
    const QString socketFile = QStringLiteral("%1/.s.PGSQL.%2").arg(m_socketDir).arg(kPort);
    // Counted in UTF-8 bytes, since accented letters take more than one. The file name adds 14
    // bytes ("/.s.PGSQL.5432"), so a folder of 85 bytes gives 99 and stays, while one of 86 gives
    // 100 and is dropped.
    if (socketFile.toUtf8().size() >= 100)
        m_socketDir.clear(); // a private folder under /tmp, made by init
}

QString EmbeddedCluster::pgDataDir() const
{
    return m_root + QStringLiteral("/data");
}

QString EmbeddedCluster::pointerFile() const
{
    return m_dataDir + QStringLiteral("/cluster.ini");
}

bool EmbeddedCluster::exists() const
{
    return QFileInfo::exists(pgDataDir() + QStringLiteral("/PG_VERSION"));
}

// Raises only when the program cannot be started or overruns the timeout. A non-zero exit code is
// returned for the caller to judge, as isRunning and postgresCanReach depend on it; a crash is
// reported as -1.
EmbeddedCluster::Result EmbeddedCluster::run(const QString& program, const QStringList& args, int timeoutMs) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // PostgreSQL's programs complain when they cannot enter the current folder.
    p.setWorkingDirectory(QFileInfo::exists(m_root) ? m_root : QStringLiteral("/"));
    p.start(program, args);
    Result r;
    if (!p.waitForStarted())
        fail(QStringLiteral("cannot run %1: %2").arg(program, p.errorString()));
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // Waits for the killed process to be gone before the QProcess is destroyed.
        p.waitForFinished();
        fail(QStringLiteral("%1 %2 did not finish in time").arg(program, args.join(QLatin1Char(' '))));
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll()).trimmed();
    return r;
}

EmbeddedCluster::Result EmbeddedCluster::runPg(const QString& tool, const QStringList& args, int timeoutMs) const
{
    const QString program = m_binDir + QLatin1Char('/') + tool;
    if (!m_asPostgres)
        return run(program, args, timeoutMs);
    // The "--" ends runuser's own options, so that arguments such as -D reach the PostgreSQL
    // program.
    return run(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args,
               timeoutMs);
}

bool EmbeddedCluster::postgresCanReach(const QString& dir) const
{
    // The folder is made first because the test fails on a missing one. For a folder, -x asks for
    // the right to pass through, and the folders above it must grant it too.
    QDir().mkpath(dir);
    return run(QStringLiteral("runuser"), {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                                           QStringLiteral("test"), QStringLiteral("-x"), dir})
               .exitCode == 0;
}

// A folder for the cluster's user only (PostgreSQL insists on 0700).
void EmbeddedCluster::makeOwnDir(const QString& path) const
{
    // mkpath also succeeds on a folder that exists, so owner and mode are set again on every call,
    // whatever the umask or an earlier run left.
    if (!QDir().mkpath(path))
        fail(QStringLiteral("cannot create %1").arg(path));
    const QByteArray p = QFile::encodeName(path);
    if (m_asPostgres && ::chown(p.constData(), m_uid, m_gid) != 0)
        fail(QStringLiteral("cannot give %1 to the postgres user").arg(path));
    if (::chmod(p.constData(), 0700) != 0)
        fail(QStringLiteral("cannot restrict the permissions of %1").arg(path));
}

bool EmbeddedCluster::isPrivateDir(const QString& path) const
{
    struct stat st = {};
    // lstat does not follow a link, so a link to a private folder fails the S_ISDIR check. The
    // mask 077 covers group and others: 0700 passes, 0750 leaves 050 and fails.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    const uid_t owner = m_asPostgres ? uid_t(m_uid) : ::geteuid();
    return S_ISDIR(st.st_mode) && st.st_uid == owner && (st.st_mode & 077) == 0;
}

bool EmbeddedCluster::prepareSocketDir()
{
    if (!m_socketDir.isEmpty() && m_socketDir.startsWith(m_root + QLatin1Char('/'))) {
        makeOwnDir(m_socketDir);
        return false;
    }
    if (!m_socketDir.isEmpty()) {
        // Made again under its own name only by this call (mkdir fails on
        // anything already there), else used only when it is the user's own.
        const QByteArray p = QFile::encodeName(m_socketDir);
        if (::mkdir(p.constData(), 0700) == 0) {
            // The new folder belongs to the user of this process; when that is root, it still has
            // to be handed to the postgres user.
            makeOwnDir(m_socketDir);
            return false;
        }
        if (isPrivateDir(m_socketDir))
            return false;
        qWarning().noquote() << "the socket folder" << m_socketDir
                             << "is not the database cluster's own; a new one is made";
    }
    // mkdtemp replaces the X's in this buffer, so the array holds the real name afterwards. With
    // 19 bytes plus the 14 of the socket file, the path stays far below the limit that led here.
    QByteArray pattern = QByteArrayLiteral("/tmp/vemo-pg-XXXXXX");
    if (!::mkdtemp(pattern.data()))
        fail(QStringLiteral("cannot create a socket folder under /tmp: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    m_socketDir = QFile::decodeName(pattern);
    makeOwnDir(m_socketDir);
    return true;
}

void EmbeddedCluster::record() const
{
    QSettings pointer(pointerFile(), QSettings::IniFormat);
    pointer.setValue(QStringLiteral("Cluster/Root"), m_root);
    pointer.setValue(QStringLiteral("Cluster/SocketDir"), m_socketDir);
    pointer.setValue(QStringLiteral("Cluster/User"), userName());
    pointer.setValue(QStringLiteral("Cluster/Port"), kPort);
    // Writes now instead of at destruction, so that a failure shows in status().
    pointer.sync();
    if (pointer.status() != QSettings::NoError)
        fail(QStringLiteral("cannot write %1").arg(pointerFile()));
}

void EmbeddedCluster::init()
{
    if (exists())
        return;
    // A folder of its own outside the data folder (/var/lib/vemo-server/...):
    // the cluster's user passes through the folder above it, which the
    // server's private umask would close.
    const QString parent = QFileInfo(m_root).absolutePath();
    if (m_asPostgres && !m_root.startsWith(m_dataDir + QLatin1Char('/')) && !QFileInfo::exists(parent)) {
        // 0711 lets other users pass through the folder without listing it.
        if (!QDir().mkpath(parent) || ::chmod(QFile::encodeName(parent).constData(), 0711) != 0)
            fail(QStringLiteral("cannot create %1").arg(parent));
    }
    // The root comes before the socket folder, which may lie inside it, and before initdb, which
    // creates data/ in it as the cluster's user.
    makeOwnDir(m_root);
    // The result can be ignored: the configuration is written below, from whatever m_socketDir
    // holds by then.
    prepareSocketDir();
    if (m_root != m_dataDir + QStringLiteral("/postgres"))
        qInfo().noquote() << "the postgres user cannot reach" << m_dataDir << "- the cluster goes to" << m_root;

    const QString locale = pickLocale();
    // The superuser gets the name prepareDatabase logs in with. Local socket connections need no
    // password, which is why connection() clears it, and TCP connections are rejected.
    const Result r = runPg(QStringLiteral("initdb"),
                           {QStringLiteral("-D"), pgDataDir(), QStringLiteral("-U"), userName(),
                            QStringLiteral("--encoding=UTF8"), QStringLiteral("--locale=") + locale,
                            QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=reject"),
                            QStringLiteral("--no-instructions")});
    if (r.exitCode != 0)
        fail(QStringLiteral("initdb failed:\n%1").arg(r.output));

    QFile conf(pgDataDir() + QStringLiteral("/postgresql.conf"));
    // Appending is enough to override the defaults initdb wrote, because PostgreSQL takes the last
    // value given for a setting.
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Append))
        fail(QStringLiteral("cannot write %1").arg(conf.fileName()));
    // Unix socket only; room for 50 busy sessions and the test suites'
    // servers running side by side.
    conf.write(QStringLiteral("\n# VemoServer\n"
                              "listen_addresses = ''\n"
                              "unix_socket_directories = %1\n"
                              "max_connections = 300\n")
                   .arg(quoteConf(m_socketDir))
                   .toUtf8());
    conf.close();
    record();
    qInfo().noquote() << "created the database cluster in" << m_root << "with locale" << locale;
}

bool EmbeddedCluster::isRunning() const
{
    // pg_ctl status exits with 0 only when a server runs on that data folder. Without a cluster no
    // program is run.
    return exists() && runPg(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), pgDataDir(), QStringLiteral("status")}).exitCode == 0;
}

bool EmbeddedCluster::isPostmasterAlive() const
{
    QFile f(pgDataDir() + QStringLiteral("/postmaster.pid"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const qint64 pid = f.readLine().trimmed().toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    // Signal 0 delivers nothing and only checks that the process exists. EPERM means that it does,
    // under a user this process may not signal.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool EmbeddedCluster::isDiskFull() const
{
    constexpr unsigned long long kJournalSegment = 16ull * 1024 * 1024;
    struct statvfs fs = {};
    if (::statvfs(QFile::encodeName(m_root).constData(), &fs) != 0)
        return false;
    // f_bavail leaves out the blocks reserved for root, which PostgreSQL cannot use as it does not
    // run as root. With 4096-byte blocks, 4095 free ones are too few and 4096 are just enough.
    // When the file system cannot be queried the answer is false.
    return (unsigned long long)fs.f_bavail * fs.f_frsize < kJournalSegment;
}

bool EmbeddedCluster::start()
{
    if (!exists())
        fail(QStringLiteral("there is no database cluster in %1").arg(m_root));
    // Checked before the socket folder is touched, since a running server has its socket there.
    if (isRunning())
        return false;
    // A folder under /tmp may have been cleaned away, or taken.
    if (prepareSocketDir()) {
        QFile conf(pgDataDir() + QStringLiteral("/postgresql.conf"));
        if (!conf.open(QIODevice::WriteOnly | QIODevice::Append))
            fail(QStringLiteral("cannot write %1").arg(conf.fileName()));
        conf.write(QStringLiteral("unix_socket_directories = %1\n").arg(quoteConf(m_socketDir)).toUtf8());
        conf.close();
        record();
    }
    const QString log = m_root + QStringLiteral("/postgresql.log");
    // With -w, pg_ctl returns once the server accepts connections or its 60 seconds are over. That
    // is shorter than the 120 seconds of run(), so pg_ctl reports a slow start itself before run()
    // would kill it.
    const Result r = runPg(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), pgDataDir(), QStringLiteral("-l"), log,
                                                      QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                                                      QStringLiteral("-s"), QStringLiteral("start")});
    if (r.exitCode != 0) {
        QFile f(log);
        // pg_ctl's own output says little about the cause, so the last 2000 bytes of the server
        // log join the message.
        QString tail;
        if (f.open(QIODevice::ReadOnly))
            tail = QString::fromUtf8(f.readAll().right(2000));
        fail(QStringLiteral("the database cluster did not start:\n%1\n%2").arg(r.output, tail));
    }
    qInfo().noquote() << "database cluster started, socket in" << m_socketDir;
    return true;
}

void EmbeddedCluster::stop()
{
    if (!isRunning())
        return;
    // Fast mode ends open sessions and rolls back their transactions; it does not wait for clients
    // to leave.
    const Result r = runPg(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), pgDataDir(), QStringLiteral("-m"), QStringLiteral("fast"),
                                                      QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                                                      QStringLiteral("-s"), QStringLiteral("stop")});
    if (r.exitCode != 0)
        fail(QStringLiteral("the database cluster did not stop:\n%1").arg(r.output));
    qInfo().noquote() << "database cluster stopped";
}

void EmbeddedCluster::remove()
{
    // Raises when the server does not stop, so its files are not deleted under it.
    stop();
    if (QFileInfo::exists(m_root) && !QDir(m_root).removeRecursively())
        fail(QStringLiteral("cannot delete %1").arg(m_root));
    // A socket folder outside the root is not covered by the deletion above. It goes only if it is
    // still the cluster user's own, as another folder may have taken its name.
    if (!m_socketDir.isEmpty() && !m_socketDir.startsWith(m_root + QLatin1Char('/')) && isPrivateDir(m_socketDir))
        QDir(m_socketDir).removeRecursively();
    // The record goes last: if deleting the root fails, it still tells where the cluster is.
    QFile::remove(pointerFile());
    qInfo().noquote() << "database cluster removed from" << m_root;
}

// Needs a running cluster. Two connections are used in turn, as superuser: one to the postgres
// database, which initdb creates, to make the missing database, and one to that database to set up
// its roles.
void EmbeddedCluster::prepareDatabase(const DatabaseSettings& database)
{
    DatabaseSettings admin = connection(database);
    admin.user = userName();
    admin.name = QStringLiteral("postgres");
    QSqlDatabase db = openDatabase(admin, uniqueConnectionName(QStringLiteral("vemo-cluster")));
    QString error;
    {
        // The block destroys the queries before closeDatabase. Errors are kept in a string and
        // raised only after the connection is closed.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
        q.addBindValue(database.name);
        if (!q.exec())
            error = errorText(q.lastError());
        else if (!q.next()) {
            QSqlQuery create(db);
            // CREATE DATABASE takes no bound parameters, so the name is put in as a quoted
            // identifier.
            if (create.exec(QStringLiteral("CREATE DATABASE %1").arg(quoteIdentifier(database.name))))
                qInfo().noquote() << "created the database" << database.name;
            else
                error = errorText(create.lastError());
        }
    }
    closeDatabase(db);
    if (!error.isEmpty())
        fail(QStringLiteral("cannot create the database %1: %2").arg(database.name, error));

    admin.name = database.name;
    db = openDatabase(admin, uniqueConnectionName(QStringLiteral("vemo-cluster")));
    try {
        // The work is done over the superuser's connection, while the settings passed along name
        // the owner role.
        prepareRoles(db, connection(database));
    } catch (const Exception& e) {
        closeDatabase(db);
        fail(QStringLiteral("cannot prepare the roles of the database %1: %2").arg(database.name, e.message()));
    }
    closeDatabase(db);
}

// Host and password are cleared whatever the settings say, as the cluster is reached by its socket
// alone. Call it after start(), which may still move the socket folder.
DatabaseSettings EmbeddedCluster::connection(const DatabaseSettings& database) const
{
    DatabaseSettings s = database;
    s.host.clear();
    s.socketDir = m_socketDir;
    s.port = kPort;
    if (s.user.isEmpty())
        s.user = defaultOwner();
    s.password.clear();
    return s;
}

} // namespace vemo::server
