// VemoServer against direct libpq, in one run: a 1-row select (round trip),
// a 10,000-row select (transfer), 50 concurrent sessions doing 1,000 calls
// each, and a record's save: the client record's row (DspClientes) saved
// with two columns changed, and the same UPDATE run directly with the key
// alone in its WHERE and with the changed columns compared to their old
// values too, as the providers' applies write it (the cost of the
// comparison on a record save).
//
// The program makes its own embedded cluster and VemoServer (BenchServer.h)
// and reads the same database directly through the cluster's socket.
//
// Run: build/bin/bench_server (VEMO_BENCH_SERVER_ARGS="--prepared-statements 0"
// runs the server with that setting, BenchServer.h)

#include "BenchServer.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Memory.h"
#include "platform/remote/Protocol.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <vector>

using namespace vemo;

namespace {

const QString kRowsQuery = QStringLiteral(
    "SELECT ID_Pessoa, Nome, Fantasia, Nro_Docto, Dta_Cad, Hora_Cad, CAST(ID_Pessoa * 13.37 AS numeric(15,4)) AS"
    " Vlr_Credito, Status, Cliente, Nome_Pesquisa FROM Pessoas WHERE ID_Pessoa > 100000 ORDER BY ID_Pessoa");

// The benchmark's cluster and server, with the rows the benchmarks read: ten
// thousand people (a logged user's statements read only the application's
// tables).
struct Environment : bench::BenchServer {
    Environment() : BenchServer(QStringLiteral("vemo_bench"))
    {
        exec("DELETE FROM Pessoas WHERE ID_Pessoa > 100000");
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Nro_Docto, Dta_Cad, Hora_Cad, Status, Cliente)"
             " SELECT 100000 + g, 'Empresa Cliente ' || g || ' Ltda', 'Cliente ' || g, lpad(g::text, 14, '0'),"
             " DATE '2020-01-01' + (g % 2000), TIME '08:00' + (g % 600) * INTERVAL '1 minute', (g % 3)::smallint, 1"
             " FROM generate_series(1, 10000) g");
        exec("ANALYZE Pessoas");
    }
};

Environment* env = nullptr;

using bench::touch;

void BM_OneRow_Direct(benchmark::State& state)
{
    for (auto _ : state) {
        PGresult* r = PQexec(env->direct, "SELECT Nome FROM Pessoas WHERE ID_Pessoa = 104242");
        benchmark::DoNotOptimize(touch(r));
        PQclear(r);
    }
}
BENCHMARK(BM_OneRow_Direct)->Unit(benchmark::kMicrosecond);

void BM_OneRow_VemoServer(benchmark::State& state)
{
    auto c = env->connect();
    const QList<remote::Value> params{remote::Value::text(
        QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 104242"))};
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
    // The login session the threads take up; its password check is not timed.
    env->connect();
    qint64 serverCpu = 0, backendsCpu = 0;
    for (auto _ : state) {
        const qint64 serverBefore = env->serverCpuMicros(), backendsBefore = env->endedBackendsCpuMicros();
        std::atomic<int> failures{0};
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < 50; ++t) {
            threads.emplace_back(QThread::create([&failures, t] {
                try {
                    // Each session opens as the program's further connections do, taking the login up.
                    auto c = env->connect(Environment::Login::Resume);
                    const QList<remote::Value> params{remote::Value::text(
                        QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = %1").arg(100000 + t * 100 + 1))};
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
        // The CPU the calls took, load aside: the server's, and PostgreSQL's
        // (the sessions' backends, counted once the postmaster has seen them end).
        state.PauseTiming();
        QThread::msleep(300);
        serverCpu += env->serverCpuMicros() - serverBefore;
        backendsCpu += env->endedBackendsCpuMicros() - backendsBefore;
        state.ResumeTiming();
    }
    state.counters["calls_per_second"] =
        benchmark::Counter(50.0 * 1000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    const double calls = 50.0 * 1000.0 * double(state.iterations());
    state.counters["server_cpu_us_per_call"] = double(serverCpu) / calls;
    state.counters["postgres_cpu_us_per_call"] = double(backendsCpu) / calls;
}
BENCHMARK(BM_Concurrent50x1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// --- A record's save ---------------------------------------------------------------

constexpr int kPessoaGravada = 104243;

// The two values each of the record's changed columns takes in turn.
QString fantasia(qint64 i)
{
    return QStringLiteral("Fantasia %1").arg(i % 2);
}
QString fone(qint64 i)
{
    return QStringLiteral("1133%1").arg(1000 + i % 2);
}

// The client record saved as the program saves it: its row (read once,
// every column of Pessoas) with the trade name and a phone changed, applied
// through DspClientes; each save starts from what the previous one stored.
void BM_RecordSave_VemoServer(benchmark::State& state)
{
    auto c = env->connect();
    Params params;
    params.add(QStringLiteral("ID_Pessoa"), FieldType::Integer, kPessoaGravada);
    const QString classe = QStringLiteral("TDMClientes");
    const QString provedor = QStringLiteral("DspClientes");
    QList<remote::Value> r =
        c->CallProvider(classe, provedor, QStringLiteral("GetData"), {remote::Value::text(QString()), remote::Value::params(params)});
    const DataPacket p = std::move(r.first()).toPacket();
    if (p.rows.size() != 1)
        throw std::runtime_error("the record to save is missing");
    const int iFantasia = p.fieldIndex(QStringLiteral("Fantasia"));
    const int iFone = p.fieldIndex(QStringLiteral("Fone1"));
    Row atual = p.rows.front();
    qint64 i = 0;
    for (auto _ : state) {
        ++i;
        Delta d;
        d.fields = p.fields;
        Row novo = atual;
        novo[iFantasia] = fantasia(i);
        novo[iFone] = fone(i);
        d.rows = {DeltaRow{RowState::Modified, atual, novo}};
        const QList<remote::Value> a = c->CallProvider(
            classe, provedor, QStringLiteral("ApplyUpdates"),
            {remote::Value::delta(d), remote::Value::int32(0), remote::Value::null()});
        const ApplyResult res = remote::decodeApplyResult(a.first().toBytes());
        if (!res.committed || res.errorCount() > 0)
            throw std::runtime_error(("the record's save failed: " + res.errors.value(0).message).toStdString());
        atual = std::move(novo);
    }
}
BENCHMARK(BM_RecordSave_VemoServer)->Unit(benchmark::kMicrosecond);

// The UPDATE of that save, run directly: WHERE the key alone (before the
// comparison), or the key and each changed column holding its old value or
// the value written, as the provider compares them.
void recordUpdateDirect(benchmark::State& state, bool compared)
{
    const char* sql = compared
        ? "UPDATE Pessoas SET Fantasia = $1, Fone1 = $2 WHERE ID_Pessoa = $3"
          " AND (Fantasia IS NOT DISTINCT FROM $4 OR Fantasia IS NOT DISTINCT FROM $6)"
          " AND (Fone1 IS NOT DISTINCT FROM $5 OR Fone1 IS NOT DISTINCT FROM $7)"
        : "UPDATE Pessoas SET Fantasia = $1, Fone1 = $2 WHERE ID_Pessoa = $3";
    const QByteArray id = QByteArray::number(kPessoaGravada + 1);
    env->exec(QStringLiteral("UPDATE Pessoas SET Fantasia = '%1', Fone1 = '%2' WHERE ID_Pessoa = %3")
                  .arg(fantasia(0), fone(0))
                  .arg(kPessoaGravada + 1)
                  .toUtf8()
                  .constData());
    qint64 i = 0;
    for (auto _ : state) {
        ++i;
        const QByteArray novoNome = fantasia(i).toUtf8(), novoFone = fone(i).toUtf8();
        const QByteArray velhoNome = fantasia(i - 1).toUtf8(), velhoFone = fone(i - 1).toUtf8();
        const char* values[] = {novoNome.constData(), novoFone.constData(), id.constData(), velhoNome.constData(),
                                velhoFone.constData(), novoNome.constData(), novoFone.constData()};
        PGresult* res = PQexecParams(env->direct, sql, compared ? 7 : 3, nullptr, values, nullptr, nullptr, 0);
        const bool one = PQresultStatus(res) == PGRES_COMMAND_OK && QByteArray(PQcmdTuples(res)) == "1";
        PQclear(res);
        if (!one)
            throw std::runtime_error("the direct update touched no row");
    }
}
void BM_RecordUpdate_KeyOnly_Direct(benchmark::State& state)
{
    recordUpdateDirect(state, false);
}
BENCHMARK(BM_RecordUpdate_KeyOnly_Direct)->Unit(benchmark::kMicrosecond);
void BM_RecordUpdate_Compared_Direct(benchmark::State& state)
{
    recordUpdateDirect(state, true);
}
BENCHMARK(BM_RecordUpdate_Compared_Direct)->Unit(benchmark::kMicrosecond);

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
