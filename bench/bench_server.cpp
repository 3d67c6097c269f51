// VemoServer against direct libpq, in one run: a 1-row select (round trip),
// a 10,000-row select (transfer), and 50 concurrent sessions doing 1,000
// calls each.
//
// The program makes its own embedded cluster (VemoServer cluster-init) in a
// temporary folder, starts a VemoServer on an ephemeral loopback port over
// it, and reads the same database directly through the cluster's socket.
//
// Run: build/bin/bench_server

#include "platform/data/DataPacket.h"
#include "platform/data/Memory.h"
#include "platform/remote/RemoteConnection.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace vemo;

namespace {

const QString kRowsQuery = QStringLiteral(
    "SELECT ID_Pessoa, Nome, Fantasia, Nro_Docto, Dta_Cad, Hora_Cad, Vlr_Credito, Status, Cliente, Obs "
    "FROM bench_pessoas ORDER BY ID_Pessoa");

void run(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VEMO_SERVER_BINARY), args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        throw std::runtime_error(("VemoServer " + args.join(u' ') + " failed: " + QString::fromUtf8(p.readAll()))
                                     .toStdString());
}

// The cluster, the server and a direct connection for the whole run.
struct Environment {
    QTemporaryDir dir;
    QProcess server;
    quint16 port = 0;
    PGconn* direct = nullptr;

    Environment()
    {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        run({QStringLiteral("cluster-init"), QStringLiteral("--data"), dir.path(), QStringLiteral("--db-name"),
             QStringLiteral("vemo_bench")});
        const QSettings cluster(dir.filePath(QStringLiteral("cluster.ini")), QSettings::IniFormat);
        const QString socket = cluster.value(QStringLiteral("Cluster/SocketDir")).toString();
        const QString user = cluster.value(QStringLiteral("Cluster/User")).toString();
        const QString conninfo = QStringLiteral("host=%1 dbname=vemo_bench user=%2").arg(socket, user);
        direct = PQconnectdb(conninfo.toUtf8().constData());
        if (PQstatus(direct) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(direct));
        exec("SET DateStyle = 'ISO, DMY'");
        exec("CREATE TABLE IF NOT EXISTS bench_pessoas (ID_Pessoa integer PRIMARY KEY, Nome varchar(100), "
             "Fantasia varchar(60), Nro_Docto varchar(18), Dta_Cad date, Hora_Cad time, Vlr_Credito numeric(15,4), "
             "Status smallint, Cliente smallint, Obs text)");
        exec("TRUNCATE bench_pessoas");
        exec("INSERT INTO bench_pessoas SELECT g, 'Empresa Cliente ' || g || ' Ltda', 'Cliente ' || g, "
             "lpad(g::text, 14, '0'), DATE '2020-01-01' + (g % 2000), TIME '08:00' + (g % 600) * INTERVAL '1 minute', "
             "(g * 13.37)::numeric(15,4), (g % 3)::smallint, 1, CASE WHEN g % 5 = 0 THEN NULL ELSE 'Observação ' || g END "
             "FROM generate_series(1, 10000) g");
        exec("ANALYZE bench_pessoas");
        // A user to log in (the password "bench123" as the server stores it).
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (900, 'Bench', 2, 0) ON CONFLICT DO NOTHING");
        exec("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (900, 'bench') ON CONFLICT DO NOTHING");
        exec("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES (900, "
             "'$argon2id$v=19$m=19456,t=2,p=1$4B6SLmfSNLOXmvmldwoHyQ$/LnuzUUUqGiDW4V0r6Nd0FkxoSUGec7VrYBGY4w4xIQ') "
             "ON CONFLICT DO NOTHING");
        exec("INSERT INTO Usu_Ad (ID_Usuario) VALUES (900) ON CONFLICT DO NOTHING");

        // The port comes on stdout as "listening on PORT"; the log goes to stderr.
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStringLiteral(VEMO_SERVER_BINARY),
                     {QStringLiteral("serve"), QStringLiteral("--data"), dir.path(), QStringLiteral("--db-name"),
                      QStringLiteral("vemo_bench"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1"),
                      QStringLiteral("--port"), QStringLiteral("0")});
        while (port == 0) {
            if (!server.canReadLine() && !server.waitForReadyRead(30000))
                throw std::runtime_error("VemoServer did not start");
            const QByteArray line = server.readLine().trimmed();
            if (line.startsWith("listening on "))
                port = quint16(line.mid(13).toUInt());
        }
        // The client's statements read as the reading role (the server's start
        // left the table, which its list does not know, to the owner).
        exec("GRANT SELECT ON bench_pessoas TO vemo_reader");
        // Every connection opened from here on belongs to the logged user.
        auto c = connect();
        const QList<remote::Value> r = c->Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fLogin_Usuario"),
                                               {remote::Value::text(QStringLiteral("bench")),
                                                remote::Value::text(QStringLiteral("bench123"))});
        if (r.value(0).toText().isEmpty())
            throw std::runtime_error("the bench user was not logged in");
        c->SetSessionToken(r.value(0).toText());
    }

    ~Environment()
    {
        if (direct)
            PQfinish(direct);
        server.terminate();
        server.waitForFinished(10000);
        try {
            run({QStringLiteral("cluster-stop"), QStringLiteral("--remove"), QStringLiteral("--data"), dir.path()});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }

    void exec(const char* sql)
    {
        PGresult* r = PQexec(direct, sql);
        const ExecStatusType st = PQresultStatus(r);
        const std::string error = PQresultErrorMessage(r);
        PQclear(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
            throw std::runtime_error(error);
    }

    std::unique_ptr<remote::RemoteConnection> connect() const
    {
        auto c = std::make_unique<remote::RemoteConnection>();
        c->SetHostName(QStringLiteral("127.0.0.1"));
        c->SetPort(port);
        c->SetDSAuthenticationUser(QStringLiteral("vemoq5"));
        c->SetDSAuthenticationPassword(QStringLiteral("k8lanterns+5."));
        c->SetApp(QStringLiteral("bench"));
        c->Open();
        return c;
    }
};

Environment* env = nullptr;

// Reads every value of a libpq result, as a client would.
std::size_t touch(PGresult* r)
{
    std::size_t bytes = 0;
    const int rows = PQntuples(r), cols = PQnfields(r);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            bytes += PQgetisnull(r, i, j) ? 0 : std::size_t(PQgetlength(r, i, j)) + (PQgetvalue(r, i, j)[0] != 0);
    return bytes;
}

void BM_OneRow_Direct(benchmark::State& state)
{
    for (auto _ : state) {
        PGresult* r = PQexec(env->direct, "SELECT Nome FROM bench_pessoas WHERE ID_Pessoa = 4242");
        benchmark::DoNotOptimize(touch(r));
        PQclear(r);
    }
}
BENCHMARK(BM_OneRow_Direct)->Unit(benchmark::kMicrosecond);

void BM_OneRow_VemoServer(benchmark::State& state)
{
    auto c = env->connect();
    const QList<remote::Value> params{remote::Value::text(
        QStringLiteral("SELECT Nome FROM bench_pessoas WHERE ID_Pessoa = 4242"))};
    for (auto _ : state) {
        // The packet is taken out of the answer as the program's provider
        // connection and proxies take it (moved, not copied).
        QList<remote::Value> r = c->Call(QStringLiteral("TServerMethods"), QStringLiteral("fRetornaDataSet"), params);
        DataPacket p = std::move(r.last()).toPacket();
        benchmark::DoNotOptimize(p.rows.size());
    }
}
BENCHMARK(BM_OneRow_VemoServer)->Unit(benchmark::kMicrosecond);

void BM_TenThousandRows_Direct(benchmark::State& state)
{
    const QByteArray sql = kRowsQuery.toUtf8();
    for (auto _ : state) {
        PGresult* r = PQexec(env->direct, sql.constData());
        benchmark::DoNotOptimize(touch(r));
        PQclear(r);
    }
}
BENCHMARK(BM_TenThousandRows_Direct)->Unit(benchmark::kMillisecond);

// Through the server, into typed rows on the client.
void BM_TenThousandRows_VemoServer(benchmark::State& state)
{
    auto c = env->connect();
    const QList<remote::Value> params{remote::Value::text(kRowsQuery)};
    for (auto _ : state) {
        // The packet is taken out of the answer as the program's provider
        // connection and proxies take it (moved, not copied).
        QList<remote::Value> r = c->Call(QStringLiteral("TServerMethods"), QStringLiteral("fRetornaDataSet"), params);
        DataPacket p = std::move(r.last()).toPacket();
        benchmark::DoNotOptimize(p.rows.size());
    }
}
BENCHMARK(BM_TenThousandRows_VemoServer)->Unit(benchmark::kMillisecond);

// Breakdown of the transfer above: the call without decoding the packet
// (the server's work and the transport), and the client's decoding alone.
void BM_TenThousandRows_CallOnly(benchmark::State& state)
{
    auto c = env->connect();
    const QList<remote::Value> params{remote::Value::text(kRowsQuery)};
    for (auto _ : state) {
        const QList<remote::Value> r = c->Call(QStringLiteral("TServerMethods"), QStringLiteral("fRetornaDataSet"), params);
        benchmark::DoNotOptimize(r.last().toPacketBytes().size());
    }
}
BENCHMARK(BM_TenThousandRows_CallOnly)->Unit(benchmark::kMillisecond);

void BM_TenThousandRows_DecodeOnly(benchmark::State& state)
{
    auto c = env->connect();
    const QByteArray bytes = c->Call(QStringLiteral("TServerMethods"), QStringLiteral("fRetornaDataSet"),
                                     {remote::Value::text(kRowsQuery)})
                                 .last()
                                 .toPacketBytes();
    for (auto _ : state) {
        DataPacket p = wire::decodePacket(bytes);
        benchmark::DoNotOptimize(p.rows.size());
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_TenThousandRows_DecodeOnly)->Unit(benchmark::kMillisecond);

// 50 sessions at once, each making 1,000 one-row calls; failures are counted.
void BM_Concurrent50x1000(benchmark::State& state)
{
    for (auto _ : state) {
        std::atomic<int> failures{0};
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < 50; ++t) {
            threads.emplace_back(QThread::create([&failures, t] {
                try {
                    auto c = env->connect();
                    const QList<remote::Value> params{remote::Value::text(
                        QStringLiteral("SELECT Nome FROM bench_pessoas WHERE ID_Pessoa = %1").arg(t * 100 + 1))};
                    for (int i = 0; i < 1000; ++i) {
                        try {
                            c->Call(QStringLiteral("TServerMethods"), QStringLiteral("fRetornaDataSet"), params);
                        } catch (const std::exception&) {
                            ++failures;
                        }
                    }
                    c->Close();
                } catch (const std::exception&) {
                    failures += 1000;
                }
            }));
            threads.back()->start();
        }
        for (auto& th : threads)
            th->wait();
        state.counters["failed_calls"] = failures.load();
    }
    state.counters["calls_per_second"] =
        benchmark::Counter(50.0 * 1000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Concurrent50x1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    vemo::tuneMemoryAllocator();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        Environment e;
        env = &e;
        benchmark::RunSpecifiedBenchmarks();
        env = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_server: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
