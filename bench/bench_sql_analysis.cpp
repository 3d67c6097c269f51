// The reading of a client's statement (server/core/SqlAnalysis): what
// PostgreSQL's parser and the walk cost for statements of the program, and
// what the per-server cache costs on a hit, alone and with 50 sessions
// asking at once, and on a miss that evicts.
//
// Run: build/bin/bench_sql_analysis

#include "server/core/SqlAnalysis.h"

#include "platform/data/Direitos.h"
#include "platform/data/Memory.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <atomic>

using namespace vemo;

namespace {

// The 1-row read of bench_server, and the program's longest statement read at
// every login (the merged rights of the modules).
const QString kOneRow = QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 104242");
const QString& rightsStatement()
{
    static const QString sql = fSQLPermModulos(42);
    return sql;
}

void BM_Analyse_OneRow(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(server::sql::analyse(kOneRow).tables.size());
}
BENCHMARK(BM_Analyse_OneRow)->Unit(benchmark::kMicrosecond);

void BM_Analyse_Rights(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(server::sql::analyse(rightsStatement()).tables.size());
}
BENCHMARK(BM_Analyse_Rights)->Unit(benchmark::kMicrosecond);

// A text the cache holds; with 50 threads, each asks for one of 50 texts (the
// 50 sessions of bench_server, each its own statement), spread over the
// cache's shards.
void BM_Cached_Hit(benchmark::State& state)
{
    const QString text = QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = %1").arg(100001 + state.thread_index() * 100);
    server::sql::analyseCached(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(server::sql::analyseCached(text)->tables.size());
}
BENCHMARK(BM_Cached_Hit)->Unit(benchmark::kNanosecond)->Threads(1)->Threads(50)->UseRealTime();

// Every call a text not seen before: the parse, and the clock's eviction
// once the cache is full.
void BM_Cached_Miss(benchmark::State& state)
{
    static std::atomic<qint64> next{0};
    for (auto _ : state) {
        const QString text = QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = %1").arg(next++);
        benchmark::DoNotOptimize(server::sql::analyseCached(text)->tables.size());
    }
}
BENCHMARK(BM_Cached_Miss)->Unit(benchmark::kMicrosecond)->Threads(1)->Threads(50)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    tuneMemoryAllocator();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
