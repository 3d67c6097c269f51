// VemoServer: the application server and release gateway of Vemo q5.
// `VemoServer [serve]` serves clients; `cluster-init`, `cluster-stop` and
// `migrate` manage the database for tooling and tests (docs/server.md).

#include "server/core/ClientWatch.h"
#include "server/core/ClusterSupervisor.h"
#include "server/core/ConnectionLimits.h"
#include "server/core/DataFolder.h"
#include "server/core/Database.h"
#include "server/core/DatabasePlaces.h"
#include "server/core/DbErrors.h"
#include "platform/data/Memory.h"
#include "server/core/EmbeddedCluster.h"
#include "server/core/FileStore.h"
#include "server/core/Grants.h"
#include "server/core/LoginThrottle.h"
#include "server/core/Listener.h"
#include "server/core/Log.h"
#include "server/core/MemoryRelease.h"
#include "server/core/Migrations.h"
#include "server/Modules.h"
#include "server/core/Registry.h"
#include "server/core/ServerSettings.h"
#include "server/core/SharedConnection.h"
#include "server/gateway/GatewayCommands.h"
#include "server/gateway/GatewayMethods.h"
#include "server/usuarios/Supervisor.h"

#include "platform/data/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vemo;
using namespace vemo::server;

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// SIGINT and SIGTERM end the event loop (the handler only writes a byte; the
// loop does the stopping).
void quitOnSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        throw Exception(QStringLiteral("cannot set up signal handling"));
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app, notifier] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &c, 1);
        notifier->setEnabled(false);
        qInfo() << "stop requested";
        app.quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

// Each connection holds three descriptors (its socket, the watch's duplicate
// of it, its database connection), and so do those still closing after a
// newcomer took their place: the soft limit of open files goes up to the
// hard one, and the log says when that is short of the connection limit.
void raiseOpenFileLimit(const LimitSettings& limits)
{
    rlimit files = {};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
        return;
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
    }
    const rlim_t needed = rlim_t(limits.maxConnections + ConnectionLimiter::kMaxReplaced) * 3 + 64;
    if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < needed)
        qWarning().noquote() << QStringLiteral("open files are limited to %1, fewer than the %2 that %3 connections need")
                                    .arg(qulonglong(files.rlim_cur))
                                    .arg(qulonglong(needed))
                                    .arg(limits.maxConnections);
}

void prepareDataDir(const ServerSettings& s)
{
    const int changed = makeDataFolderPrivate(s.dataDir, !s.database.isExternal());
    logToFile(s.dataDir + QStringLiteral("/VemoServer.log"), s.log);
    if (changed > 0)
        qInfo().noquote() << "made" << changed << "entries of the data folder private to the server's user";
}

QString describe(const DatabaseSettings& db)
{
    if (!db.socketDir.isEmpty())
        return QStringLiteral("database %1 on the socket in %2").arg(db.name, db.socketDir);
    return QStringLiteral("database %1 on %2:%3").arg(db.name, db.host).arg(db.port);
}

// Migrates the database as its owner, then grants the roles their rights
// (Grants.h) and finishes the update (pConcluiAtualizacao; filesRoot: the
// application's file store, empty for a command that serves no files). The
// owner may not be a superuser unless the settings allow it.
void migrate(const DatabaseSettings& target, const QString& filesRoot = QString())
{
    const QList<Migration> migrations = loadMigrations();
    QSqlDatabase db = openDatabase(target, uniqueConnectionName(QStringLiteral("vemo-migrate")));
    const auto close = qScopeGuard([&] { closeDatabase(db); });
    checkRole(db, true, target.allowSuperuser);
    const QStringList applied = applyMigrations(db, migrations);
    applyGrants(db, target);
    std::optional<FileStore> files;
    if (!filesRoot.isEmpty())
        files.emplace(filesRoot);
    pConcluiAtualizacao(db, files ? &*files : nullptr);
    if (applied.isEmpty())
        qInfo().noquote() << "schema up to date:" << migrations.size() << "migrations";
    else
        qInfo().noquote() << "applied migrations:" << applied.join(QStringLiteral(", "));
}

// Connects once as each role the sessions will use and checks it (Grants.h):
// a missing role or one with more rights than it should have stops the start.
void checkRuntimeRoles(const DatabaseSettings& database, const QList<DbRole>& roles, bool gateway)
{
    QList<DatabaseSettings> targets;
    for (DbRole role : roles)
        targets << database.as(role);
    if (gateway)
        targets << database.asGateway();
    for (const DatabaseSettings& target : targets) {
        QSqlDatabase db = openDatabase(target, uniqueConnectionName(QStringLiteral("vemo-role-check")));
        const auto close = qScopeGuard([&] { closeDatabase(db); });
        checkRole(db, false, target.allowSuperuser);
    }
}

// The embedded cluster when no external database is set: created, started
// and given its database. Returns whether this call started it.
bool prepareEmbedded(EmbeddedCluster& cluster, ServerSettings& s)
{
    cluster.init();
    const bool started = cluster.start();
    s.database = cluster.connection(s.database);
    cluster.prepareDatabase(s.database);
    return started;
}

// The places of the database connections every session together may hold
// (DatabasePlaces.h), from what the database accepts.
DatabasePlaces::Sizes databasePlaces(const DatabaseSettings& target)
{
    QSqlDatabase db = openDatabase(target, uniqueConnectionName(QStringLiteral("vemo-limits")));
    const auto close = qScopeGuard([&] { closeDatabase(db); });
    const int accepted = DatabasePlaces::databaseLimit(db);
    const DatabasePlaces::Sizes sizes = DatabasePlaces::sizesFor(accepted);
    qInfo().noquote() << QStringLiteral("database connections: at most %1 at once: %2 sessions of two, %3 for"
                                        " logins and %4 shared (the database accepts %5)")
                             .arg(DatabasePlaces::connections(sizes))
                             .arg(sizes.sessions)
                             .arg(sizes.server)
                             .arg(DatabasePlaces::kSharedConnections)
                             .arg(accepted);
    return sizes;
}

// The application server's file store in the data folder.
QString applicationStorePath(const QString& dataDir)
{
    return dataDir + QStringLiteral("/files");
}

void writePortFile(const QString& path, quint16 port)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("cannot write the port file %1").arg(path));
    f.write(QByteArray::number(port) + '\n');
    if (!f.commit())
        throw Exception(QStringLiteral("cannot write the port file %1").arg(path));
}

int serve(QCoreApplication& app, ServerSettings s)
{
    qInfo().noquote() << "VemoServer starting: role" << roleName(s.role) << "- data folder" << s.dataDir;
    raiseOpenFileLimit(s.limits);
    std::optional<EmbeddedCluster> cluster;
    bool startedCluster = false;
    int rc = 0;
    try {
        // From here on a stop request waits for the event loop, so that a
        // cluster started below is stopped again.
        quitOnSignals(app);
        if (!s.database.isExternal()) {
            cluster.emplace(s);
            startedCluster = prepareEmbedded(*cluster, s);
        }
        qInfo().noquote() << "using" << describe(s.database);
        migrate(s.database, s.role == ServerRole::Gateway ? QString() : applicationStorePath(s.dataDir));
        checkRuntimeRoles(s.database,
                          s.role == ServerRole::Gateway ? QList<DbRole>{}
                                                        : QList<DbRole>{DbRole::Client, DbRole::Reader, DbRole::Server},
                          s.role != ServerRole::Application);

        // The embedded cluster is started again when it dies; a session that
        // loses its connection while the cluster's disk is full is told so.
        std::optional<ClusterSupervisor> supervisor;
        if (cluster) {
            supervisor.emplace(*cluster);
            setDatabaseDiskProbe([&cluster] { return cluster->isDiskFull(); });
        }
        // Memory of large requests goes back to the system once they are over.
        QTimer memoryRelease;
        QObject::connect(&memoryRelease, &QTimer::timeout, [] { releaseMemoryIfQuiet(); });
        memoryRelease.start(1000);

        // The application server and the release gateway both answer as
        // TServerMethods: each role has its registry, file store, credentials
        // and port (in the role "both" the gateway takes a second port). They
        // share the limits on connections and the watch over the clients.
        Registry registry;
        registerAll(registry);
        FileStore files(applicationStorePath(s.dataDir));
        files.setMaxUploadBytes(s.limits.maxUploadBytes);
        ConnectionLimiter limiter(s.limits);
        ClientWatch clientWatch;
        LoginThrottle throttle(s.loginBackoffMs, s.loginBackoffMaxMs);
        LiveLogins liveLogins;
        DatabasePlaces places(databasePlaces(s.database));
        ServerServices services{s, &registry, &files};
        services.connectionLimiter = &limiter;
        services.clientWatch = &clientWatch;
        services.loginThrottle = &throttle;
        services.liveLogins = &liveLogins;
        services.databasePlaces = &places;
        if (supervisor)
            services.databaseUnreachable = [&supervisor] { supervisor->checkNow(); };
        SharedConnection serverConnection(s.database.as(DbRole::Server), s.limits.statementTimeout,
                                          services.databaseUnreachable);
        services.serverConnection = &serverConnection;
        std::optional<Listener> application;
        // The gateway's callers log no user in; its sessions reach the
        // database as the gateway's role.
        Registry gatewayRegistry;
        gatewayRegistry.setUserLoginRequired(false);
        registerGateway(gatewayRegistry);
        ServerSettings gatewaySettings = s;
        gatewaySettings.database = s.database.asGateway();
        gatewaySettings.authUser = s.gatewayAuthUser;
        gatewaySettings.authPassword = s.gatewayAuthPassword;
        if (s.role == ServerRole::Both)
            gatewaySettings.port = s.gatewayListenPort();
        std::optional<FileStore> gatewayFiles;
        std::optional<ServerServices> gatewayServices;
        std::optional<Listener> gateway;
        if (s.role != ServerRole::Gateway) {
            application.emplace(services);
            application->start();
        }
        if (s.role != ServerRole::Application) {
            gatewayFiles.emplace(gatewayStorePath(s.dataDir));
            gatewayFiles->setMaxUploadBytes(s.limits.maxUploadBytes);
            gatewayServices.emplace(services);
            gatewayServices->settings = gatewaySettings;
            gatewayServices->registry = &gatewayRegistry;
            gatewayServices->fileStore = &*gatewayFiles;
            gatewayServices->serverConnection = nullptr; // no login session is taken up there
            gateway.emplace(*gatewayServices);
            gateway->start();
            if (!s.gatewayPortFile.isEmpty())
                writePortFile(s.gatewayPortFile, gateway->serverPort());
            qInfo().noquote() << "gateway listening on" << gateway->serverAddress().toString() << "port"
                              << gateway->serverPort() << gateway->description();
            if (application) {
                std::printf("gateway listening on %u\n", unsigned(gateway->serverPort()));
                std::fflush(stdout);
            }
        }
        Listener& listener = application ? *application : *gateway;
        if (!s.portFile.isEmpty())
            writePortFile(s.portFile, listener.serverPort());
        qInfo().noquote() << "listening on" << listener.serverAddress().toString() << "port" << listener.serverPort()
                          << listener.description();
        std::printf("listening on %u\n", unsigned(listener.serverPort()));
        std::fflush(stdout);
        app.exec();
        if (application)
            application->stopSessions();
        if (gateway)
            gateway->stopSessions();
        setDatabaseDiskProbe({});
    } catch (const Exception& e) {
        qCritical().noquote() << e.message();
        rc = 1;
    }
    if (startedCluster) {
        try {
            cluster->stop();
        } catch (const Exception& e) {
            qCritical().noquote() << e.message();
            rc = 1;
        }
    }
    qInfo() << "VemoServer stopped";
    return rc;
}

int clusterInit(ServerSettings s)
{
    EmbeddedCluster cluster(s);
    prepareEmbedded(cluster, s);
    migrate(s.database);
    qInfo().noquote() << "cluster ready:" << describe(s.database);
    return 0;
}

int clusterStop(const ServerSettings& s, bool remove)
{
    EmbeddedCluster cluster(s);
    if (remove)
        cluster.remove();
    else
        cluster.stop();
    return 0;
}

int migrateCommand(ServerSettings s)
{
    std::optional<EmbeddedCluster> cluster;
    bool started = false;
    if (!s.database.isExternal()) {
        cluster.emplace(s);
        started = prepareEmbedded(*cluster, s);
    }
    try {
        migrate(s.database);
    } catch (...) {
        if (started)
            cluster->stop();
        throw;
    }
    if (started)
        cluster->stop();
    return 0;
}

// The installation's first supervisor, on the configured database (starting
// and stopping the embedded cluster when it was not running).
int createSupervisor(ServerSettings s, const QString& login, const QString& name)
{
    const QString senha = fLeSenhaInstalador();
    std::optional<EmbeddedCluster> cluster;
    bool started = false;
    if (!s.database.isExternal()) {
        cluster.emplace(s);
        started = prepareEmbedded(*cluster, s);
    }
    const auto stopCluster = [&] {
        if (started)
            cluster->stop();
    };
    try {
        migrate(s.database);
        QSqlDatabase db = openDatabase(s.database, uniqueConnectionName(QStringLiteral("vemo-supervisor")));
        try {
            const int id = fCriaSupervisor(db, login, name, senha);
            qInfo().noquote() << "supervisor" << login << "created with id" << id
                              << "- the password must be changed at the first login";
        } catch (...) {
            closeDatabase(db);
            throw;
        }
        closeDatabase(db);
    } catch (...) {
        stopCluster();
        throw;
    }
    stopCluster();
    return 0;
}

// Runs a gateway command on the configured database, migrated (starting and
// stopping the embedded cluster when it was not running) and logs its outcome.
int onDatabase(ServerSettings s, const std::function<QString(QSqlDatabase&, const ServerSettings&)>& command)
{
    std::optional<EmbeddedCluster> cluster;
    bool started = false;
    if (!s.database.isExternal()) {
        cluster.emplace(s);
        started = prepareEmbedded(*cluster, s);
    }
    const auto stopCluster = qScopeGuard([&] {
        if (!started)
            return;
        try {
            cluster->stop();
        } catch (const Exception& e) {
            qCritical().noquote() << e.message();
        }
    });
    migrate(s.database);
    QSqlDatabase db = openDatabase(s.database, uniqueConnectionName(QStringLiteral("vemo-gateway-command")));
    const auto close = qScopeGuard([&] { closeDatabase(db); });
    qInfo().noquote() << command(db, s);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    vemo::tuneMemoryAllocatorForServer();
    // Qt's own event dispatcher wakes a session's thread sooner than the GLib
    // one; the server needs nothing of GLib.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VemoServer"));
    installLog();

    CommandLine cl;
    try {
        cl = parseCommandLine(QCoreApplication::arguments(),
                              QCoreApplication::applicationDirPath() + QStringLiteral("/VemoServer.ini"));
    } catch (const Exception& e) {
        std::fprintf(stderr, "VemoServer: %s\n(see VemoServer --help)\n", e.what());
        return 2;
    }
    if (cl.command == Command::Help) {
        std::printf("%s", cl.helpText.toLocal8Bit().constData());
        return 0;
    }

    try {
        prepareDataDir(cl.settings);
        switch (cl.command) {
        case Command::Serve: return serve(app, cl.settings);
        case Command::ClusterInit: return clusterInit(cl.settings);
        case Command::ClusterStop: return clusterStop(cl.settings, cl.removeCluster);
        case Command::Migrate: return migrateCommand(cl.settings);
        case Command::CreateSupervisor: return createSupervisor(cl.settings, cl.supervisorLogin, cl.supervisorName);
        case Command::PublishRelease: {
            const ReleasePublication publication{cl.releaseFolder, cl.releaseName, cl.releaseKind,
                                                 cl.settings.releaseSigningKey};
            return onDatabase(cl.settings, [&](QSqlDatabase& db, const ServerSettings& s) {
                FileStore store(gatewayStorePath(s.dataDir));
                return publishRelease(db, store, publication);
            });
        }
        case Command::PublishClientPackage: {
            const ClientPackagePublication publication{cl.clientContract, cl.packageFile, cl.settings.releaseSigningKey};
            return onDatabase(cl.settings, [&](QSqlDatabase& db, const ServerSettings& s) {
                FileStore store(gatewayStorePath(s.dataDir));
                return publishClientPackage(db, store, publication);
            });
        }
        case Command::ReleaseKey:
            qInfo().noquote() << prepareReleaseKey(cl.settings.releaseSigningKey, cl.publicKeyFile);
            return 0;
        case Command::GatewayClient: {
            const GatewayClient client{cl.clientContract, cl.clientName, cl.clientAppServers, cl.clientKeyFile};
            return onDatabase(cl.settings,
                              [&](QSqlDatabase& db, const ServerSettings&) { return recordGatewayClient(db, client); });
        }
        case Command::Help: break;
        }
    } catch (const Exception& e) {
        qCritical().noquote() << e.message();
        return 1;
    }
    return 0;
}
