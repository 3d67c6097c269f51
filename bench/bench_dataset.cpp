// Client dataset figures: loading a 100,000-row, 20-column wire packet
// against a plain decode into variant rows, then filtering, indexing on two
// fields and 10,000 locates on the indexed field.
//
// Run: build/bin/bench_dataset --benchmark_counters_tabular=true

#include "platform/data/ClientDataSet.h"
#include "platform/data/Memory.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

using namespace vemo;

namespace {

// IDs in the shared packet run from 1 to this count, so the locate benchmarks draw a key as
// bounded(kRows) + 1 and it exists.
constexpr int kRows = 100000;

// Builds the encoded packet on the first call and keeps it, so the decode and load benchmarks read
// the same bytes. Callers fetch it before their timing loop; inside the loop the first iteration
// would also time the building.
const QByteArray& packetBytes()
{
    static const QByteArray bytes = [] {
        DataPacket p;
        const FieldType types[] = {FieldType::Integer, FieldType::String,  FieldType::String,
                                   FieldType::SmallInt, FieldType::Currency, FieldType::Date,
                                   FieldType::DateTime, FieldType::Boolean,  FieldType::Float,
                                   FieldType::LargeInt};
        for (int c = 0; c < 20; ++c) {
            FieldDef d;
            d.name = QStringLiteral("C%1").arg(c, 2, 10, QLatin1Char('0'));
            // The ten types are used twice: column c and column c + 10 have the same type, so
            // columns 1, 2, 11 and 12 are the strings.
            d.type = types[c % 10];
            d.size = d.type == FieldType::String ? 60 : 0;
            p.fields << d;
        }
        // These four names replace C00 to C03. The filter, index and locate calls below use ID,
        // Cidade and Status by name, and the types were already given by position, so a change to
        // the type table also changes what these columns hold.
        p.fields[0].name = QStringLiteral("ID");
        p.fields[1].name = QStringLiteral("Nome");
        p.fields[2].name = QStringLiteral("Cidade");
        p.fields[3].name = QStringLiteral("Status");
        // The fixed seed makes the data the same in each run. The values come from one sequence,
        // so an added or removed draw changes those after it.
        QRandomGenerator rng(42);
        const QStringList cidades = {QStringLiteral("Santos"), QStringLiteral("São Paulo"), QStringLiteral("Campinas"),
                                     QStringLiteral("Sorocaba"), QStringLiteral("Guarujá"), QStringLiteral("Recife")};
        p.rows.reserve(kRows);
        for (int r = 0; r < kRows; ++r) {
            Row row;
            row.reserve(20);
            for (int c = 0; c < 20; ++c) {
                switch (p.fields[c].type) {
                case FieldType::Integer: row << (c == 0 ? r + 1 : int(rng.bounded(1000000))); break;
                case FieldType::String:
                    row << (c == 2 ? cidades[int(rng.bounded(cidades.size()))]
                                   : QStringLiteral("Funcionário %1 da Silva").arg(rng.bounded(1000000)));
                    break;
                // Four values, 0 to 3. With six cities this leaves about 100,000 / 24, or 4,167
                // rows, for the filter benchmark's Status = 0 and Santos.
                case FieldType::SmallInt: row << int(rng.bounded(4)); break;
                case FieldType::Currency: row << QVariant::fromValue(Currency::fromRaw(rng.bounded(100000000))); break;
                case FieldType::Date: row << QDate(2000, 1, 1).addDays(rng.bounded(9000)); break;
                case FieldType::DateTime: row << makeDateTime(QDate(2020, 1, 1).addDays(rng.bounded(2000)), QTime(8, 30)); break;
                case FieldType::Boolean: row << bool(rng.bounded(2)); break;
                case FieldType::Float: row << rng.generateDouble() * 1000; break;
                // The shift leaves 56 bits, so the signed value is never negative.
                case FieldType::LargeInt: row << qint64(rng.generate64() >> 8); break;
                default: row << QVariant(); break;
                }
            }
            p.rows.push_back(std::move(row));
        }
        return wire::encodePacket(p);
    }();
    return bytes;
}

void BM_PlainDecode(benchmark::State& state)
{
    const QByteArray& bytes = packetBytes();
    for (auto _ : state) {
        DataPacket p = wire::decodePacket(bytes);
        benchmark::DoNotOptimize(p.rows.data());
        state.PauseTiming(); // freeing the rows is not part of the decode
        p = DataPacket();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_PlainDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DataSetLoad(benchmark::State& state)
{
    const QByteArray& bytes = packetBytes();
    for (auto _ : state) {
        // A new dataset each time, so the load starts from nothing. Its destructor runs after
        // timing resumes, which is why the rows are released by Close while the timer is still
        // paused.
        ClientDataSet ds;
        ds.SetDataFromWire(bytes);
        benchmark::DoNotOptimize(ds.RecordCount());
        state.PauseTiming();
        ds.Close(); // freeing the rows is not part of the load
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_DataSetLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One dataset shared by the filter, two-field index and two of the locate benchmarks, created on
// first use. Each of them must leave it unfiltered and without an index, because the next one
// starts from that state.
ClientDataSet& loaded()
{
    static ClientDataSet* ds = [] {
        auto* d = new ClientDataSet;
        d->SetDataFromWire(packetBytes());
        return d;
    }();
    return *ds;
}

void BM_Filter(benchmark::State& state)
{
    ClientDataSet& ds = loaded();
    for (auto _ : state) {
        ds.SetFilter(QStringLiteral("Status = 0 AND Cidade = 'Santos'"));
        ds.SetFiltered(true);
        benchmark::DoNotOptimize(ds.RecordCount());
        state.PauseTiming();
        // Switched off untimed, so the next iteration turns the filter on again from the full row
        // set.
        ds.SetFiltered(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond);

void BM_IndexTwoFields(benchmark::State& state)
{
    ClientDataSet& ds = loaded();
    for (auto _ : state) {
        ds.SetIndexFieldNames(QStringLiteral("Cidade;ID"));
        benchmark::DoNotOptimize(ds.RecNo());
        state.PauseTiming();
        // Clearing the index untimed makes the next iteration set it anew instead of asking for
        // the order already in use.
        ds.SetIndexFieldNames(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IndexTwoFields)->Unit(benchmark::kMillisecond);

// 10,000 locates by the leading field of the current index.
void BM_Locate10kIndexed(benchmark::State& state)
{
    ClientDataSet& ds = loaded();
    // Set before the loop, so the figure holds the lookups and not the building of the index.
    ds.SetIndexFieldNames(QStringLiteral("ID"));
    QRandomGenerator rng(7);
    QList<int> keys;
    for (int i = 0; i < 10000; ++i)
        keys << int(rng.bounded(kRows)) + 1;
    for (auto _ : state) {
        int found = 0;
        for (int k : keys)
            found += ds.Locate(QStringLiteral("ID"), k) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    // BM_Locate100Unindexed uses the same dataset later and would not scan if this index stayed.
    ds.SetIndexFieldNames(QString());
}
BENCHMARK(BM_Locate10kIndexed)->Unit(benchmark::kMillisecond);

// Locate time against the row count, indexed: grows with log n.
void BM_LocateIndexedBySize(benchmark::State& state)
{
    const int n = int(state.range(0));
    DataPacket p;
    p.fields << FieldDef{QStringLiteral("ID"), FieldType::Integer};
    for (int i = 0; i < n; ++i)
        p.rows.push_back(Row{i});
    ClientDataSet ds;
    ds.SetData(std::move(p));
    ds.SetIndexFieldNames(QStringLiteral("ID"));
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ds.Locate(QStringLiteral("ID"), (k += 7919) % n));
    }
    // Hands the row count to the library, which needs it to fit the times of the different sizes
    // to log n.
    state.SetComplexityN(n);
}
// The sizes are 1,024, 8,192, 65,536 and 524,288 rows.
BENCHMARK(BM_LocateIndexedBySize)->RangeMultiplier(8)->Range(1 << 10, 1 << 19)->Complexity(benchmark::oLogN);

// The same without an index, for comparison: a scan.
void BM_Locate100Unindexed(benchmark::State& state)
{
    ClientDataSet& ds = loaded();
    QRandomGenerator rng(9);
    // An iteration is 100 lookups, against 10,000 in the indexed benchmark, so divide by those
    // counts before comparing the two times.
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < 100; ++i)
            found += ds.Locate(QStringLiteral("ID"), int(rng.bounded(kRows)) + 1) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Locate100Unindexed)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    vemo::tuneMemoryAllocator();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
