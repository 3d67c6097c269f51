#pragma once
// What the benchmarks of VemoServer share: a cluster of their own (VemoServer
// cluster-init in a temporary folder, so the database is migrated and holds
// the shipped catalogues), a VemoServer on an ephemeral loopback port over
// it, a direct libpq connection to the same database through the cluster's
// socket, and sessions logged in as the benchmark's user.

#include "platform/data/DataPacket.h"
#include "platform/remote/RemoteConnection.h"

#include <libpq-fe.h>

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace vemo::bench {

inline void runServerCommand(const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VEMO_SERVER_BINARY), args);
    if (!input.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        throw std::runtime_error(("VemoServer " + args.join(u' ') + " failed: " + QString::fromUtf8(p.readAll()))
                                     .toStdString());
}

// Reads every value of a libpq result, as a client would.
inline std::size_t touch(PGresult* r)
{
    std::size_t bytes = 0;
    const int rows = PQntuples(r), cols = PQnfields(r);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            bytes += PQgetisnull(r, i, j) ? 0 : std::size_t(PQgetlength(r, i, j)) + (PQgetvalue(r, i, j)[0] != 0);
    return bytes;
}

// CPU time of a process in microseconds (user and system), from
// /proc/PID/stat: its own, or that of its children it has waited for (a
// postmaster's ended backends); -1 when it cannot be read.
inline qint64 processCpuMicros(qint64 pid, bool children)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The fields after the command's closing parenthesis, from field 3 on.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    const int first = children ? 13 : 11; // cutime, cstime / utime, stime
    if (fields.size() <= first + 1)
        return -1;
    const qint64 ticks = fields[first].toLongLong() + fields[first + 1].toLongLong();
    return ticks * 1000000 / sysconf(_SC_CLK_TCK);
}

class BenchServer {
public:
    QTemporaryDir dir;
    QProcess server;
    quint16 port = 0;
    PGconn* direct = nullptr;

    explicit BenchServer(const QString& database)
    {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        const QStringList where = {QStringLiteral("--data"), dir.path(), QStringLiteral("--db-name"), database};
        runServerCommand(QStringList{QStringLiteral("cluster-init")} + where);
        // The benchmark's user (the installation's first supervisor).
        runServerCommand(QStringList{QStringLiteral("create-supervisor"), QStringLiteral("--login"), kLogin,
                                     QStringLiteral("--name"), QStringLiteral("Benchmark")}
                             + where,
                         QByteArray(kPassword) + '\n');
        const QSettings cluster(dir.filePath(QStringLiteral("cluster.ini")), QSettings::IniFormat);
        const QString socket = cluster.value(QStringLiteral("Cluster/SocketDir")).toString();
        const QString user = cluster.value(QStringLiteral("Cluster/User")).toString();
        const QString conninfo = QStringLiteral("host=%1 dbname=%2 user=%3").arg(socket, database, user);
        direct = PQconnectdb(conninfo.toUtf8().constData());
        if (PQstatus(direct) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(direct));
        exec("SET DateStyle = 'ISO, DMY'");
        // The first supervisor changes his one-time password at his first
        // login; the benchmark's own has done it already.
        exec("UPDATE Usu_Cfg SET Deve_AltSenha = 1 WHERE Usuario = 'bench'");

        // The port comes on stdout as "listening on PORT"; the log goes to stderr.
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // VEMO_BENCH_SERVER_ARGS: more options of VemoServer serve, to compare
        // settings ("--prepared-statements 0").
        const QStringList extra =
            QString::fromLocal8Bit(qgetenv("VEMO_BENCH_SERVER_ARGS")).split(u' ', Qt::SkipEmptyParts);
        server.start(QStringLiteral(VEMO_SERVER_BINARY),
                     QStringList{QStringLiteral("serve"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1"),
                                 QStringLiteral("--port"), QStringLiteral("0")}
                         + where + extra);
        while (port == 0) {
            if (!server.canReadLine() && !server.waitForReadyRead(30000))
                throw std::runtime_error("VemoServer did not start");
            const QByteArray line = server.readLine().trimmed();
            if (line.startsWith("listening on "))
                port = quint16(line.mid(13).toUInt());
        }
    }

    ~BenchServer()
    {
        if (direct)
            PQfinish(direct);
        server.terminate();
        server.waitForFinished(10000);
        try {
            runServerCommand({QStringLiteral("cluster-stop"), QStringLiteral("--remove"), QStringLiteral("--data"),
                              dir.path()});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }

    // CPU time so far of VemoServer, and of the cluster's ended backends.
    qint64 serverCpuMicros() { return processCpuMicros(server.processId(), false); }
    qint64 endedBackendsCpuMicros()
    {
        const QSettings cluster(dir.filePath(QStringLiteral("cluster.ini")), QSettings::IniFormat);
        QFile pidFile(cluster.value(QStringLiteral("Cluster/Root")).toString() + QStringLiteral("/data/postmaster.pid"));
        if (!pidFile.open(QIODevice::ReadOnly))
            return -1;
        return processCpuMicros(pidFile.readLine().trimmed().toLongLong(), true);
    }

    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    void exec(const char* sql)
    {
        PGresult* r = PQexec(direct, sql);
        const ExecStatusType st = PQresultStatus(r);
        const std::string error = PQresultErrorMessage(r);
        PQclear(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
            throw std::runtime_error(error);
    }

    // A session of the benchmark's user: logged in with its password (a login
    // session of its own, as the program's first connection after its login
    // window), or, with Login::Resume, taking up the latest login session by
    // its token, as the program's further connections do (no password check
    // to time).
    enum class Login { Yes, Resume };
    std::unique_ptr<remote::RemoteConnection> connect(Login login = Login::Yes)
    {
        auto c = std::make_unique<remote::RemoteConnection>();
        c->SetHostName(QStringLiteral("127.0.0.1"));
        c->SetPort(port);
        c->SetDSAuthenticationUser(QStringLiteral("vemoq5"));
        c->SetDSAuthenticationPassword(QStringLiteral("k8lanterns+5."));
        c->SetApp(QStringLiteral("bench"));
        if (login == Login::Resume) {
            if (c->SessionToken().isEmpty())
                connect(Login::Yes);
            c->Open(); // presents the token the latest login left for this server
            return c;
        }
        // A login of its own: a connection that took up an earlier login's
        // token would end that login session (a login logs out the one its
        // connection took up).
        c->SetSessionToken(QString());
        c->Open();
        const QList<remote::Value> r =
            c->Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fLogin_Usuario"),
                    {remote::Value::text(kLogin), remote::Value::text(QString::fromLatin1(kPassword))});
        if (r.isEmpty() || r.first().toText().isEmpty() || r.last().toPacket().rows.empty())
            throw std::runtime_error("the benchmark's user could not log in");
        // As the program does after its login: every connection opened to
        // this server from here on presents the new token.
        c->SetSessionToken(r.first().toText());
        return c;
    }

private:
    static constexpr const char* kPassword = "b3nch";
    inline static const QString kLogin = QStringLiteral("bench");
};

} // namespace vemo::bench
