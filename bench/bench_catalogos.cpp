// Searches of the main window in the shipped catalogues, "Em qualquer parte
// do texto" (the word between "%"), compared without case or accents: the
// whole answer through VemoServer against the same query on PostgreSQL
// directly, in one run.
//
//   Direct        libpq, the value bound, every value of the result read
//   RetornaDataSet TServerMethods.fRetornaDataSet with the search statement
//                 (the value quoted in it), the packet taken out of the answer
//   Provider      what the main window does: the module's provider pointed at
//                 the search condition once (SetSQL...), then the module
//                 dataset reopened with the typed value as its parameter
//
// Cases: CID-10 descriptions (12,451 rows) for a word of a few rows and for
// one of hundreds, the CBO synonyms (7,833 job functions); and, for scale,
// the same CID-10 search written with unaccent() itself, which no index can
// serve (a read of the whole table), and a one-row call both ways.
//
// Run: build/bin/bench_catalogos

#include "BenchServer.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Memory.h"
#include "platform/remote/RemoteProviderConnection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace vemo;

namespace {

struct Busca {
    const char* nome;
    const char* classe;    // server data module
    const char* provedor;  // its provider of the module
    const char* setSql;    // the SetSQL method of the module
    const char* tabela;
    const char* campo;     // searched field
    const char* palavra;
};

const Busca kBuscas[] = {
    {"CID10_pneumoconiose", "TDMCID10", "DspCID10", "SetSQLCID10", "CID10", "DESCR", "pneumoconiose"},
    {"CID10_neoplasia", "TDMCID10", "DspCID10", "SetSQLCID10", "CID10", "DESCR", "NEOPLASIA"},
    {"Funcoes_soldador", "TDMFuncoes", "DspFuncoes", "SetSQLFuncoes", "Funcoes", "Descricao", "soldador"},
};

// The search condition the main window builds for a field, with the value as
// its parameter.
QString condicao(const Busca& b)
{
    return QStringLiteral("vemo_unaccent(lower(CAST(%1 AS text))) LIKE vemo_unaccent(lower(:%1)) ORDER BY %1")
        .arg(QString::fromLatin1(b.campo));
}

QString valor(const Busca& b)
{
    return u'%' + QString::fromUtf8(b.palavra) + u'%';
}

QString sqlDireto(const Busca& b)
{
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE ").arg(QString::fromLatin1(b.tabela)) + condicao(b);
    return sql.replace(u':' + QString::fromLatin1(b.campo), QStringLiteral("$1"));
}

bench::BenchServer* env = nullptr;

void BM_Busca_Direct(benchmark::State& state, const Busca& b)
{
    const QByteArray sql = sqlDireto(b).toUtf8();
    const QByteArray v = valor(b).toUtf8();
    const char* valores[] = {v.constData()};
    int linhas = 0;
    for (auto _ : state) {
        PGresult* r = PQexecParams(env->direct, sql.constData(), 1, nullptr, valores, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            state.SkipWithError(PQresultErrorMessage(r));
        linhas = PQntuples(r);
        benchmark::DoNotOptimize(bench::touch(r));
        PQclear(r);
    }
    state.counters["rows"] = linhas;
}

void BM_Busca_RetornaDataSet(benchmark::State& state, const Busca& b)
{
    auto c = env->connect();
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE ").arg(QString::fromLatin1(b.tabela)) + condicao(b);
    sql.replace(u':' + QString::fromLatin1(b.campo), u'\'' + valor(b) + u'\'');
    const QList<remote::Value> params{remote::Value::text(sql)};
    std::size_t linhas = 0;
    for (auto _ : state) {
        QList<remote::Value> r = c->Call(QStringLiteral("TServerMethods"), QStringLiteral("fRetornaDataSet"), params);
        DataPacket p = std::move(r.last()).toPacket();
        linhas = p.rows.size();
        benchmark::DoNotOptimize(linhas);
    }
    state.counters["rows"] = double(linhas);
}

void BM_Busca_Provider(benchmark::State& state, const Busca& b)
{
    auto c = env->connect();
    c->Call(QString::fromLatin1(b.classe), QString::fromLatin1(b.setSql), {remote::Value::text(condicao(b))});
    remote::RemoteProviderConnection dm(c.get(), QString::fromLatin1(b.classe));
    ClientDataSet cds;
    cds.SetRemoteServer(&dm);
    cds.SetProviderName(QString::fromLatin1(b.provedor));
    cds.params().add(QString::fromLatin1(b.campo), FieldType::String, valor(b));
    for (auto _ : state) {
        cds.Close();
        cds.Open();
        benchmark::DoNotOptimize(cds.RecordCount());
    }
    state.counters["rows"] = cds.RecordCount();
}

// The CID-10 search with unaccent() itself: the whole table is read.
void BM_Busca_Direct_SemIndice(benchmark::State& state)
{
    const char* sql = "SELECT * FROM CID10 WHERE unaccent(lower(CAST(DESCR AS text))) LIKE unaccent(lower($1))"
                      " ORDER BY DESCR";
    const char* valores[] = {"%pneumoconiose%"};
    for (auto _ : state) {
        PGresult* r = PQexecParams(env->direct, sql, 1, nullptr, valores, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(bench::touch(r));
        PQclear(r);
    }
}
BENCHMARK(BM_Busca_Direct_SemIndice)->Name("CID10_pneumoconiose/Direct_unaccent")->Unit(benchmark::kMillisecond);

// For scale: one call that returns one row, both ways (the fixed cost of a
// call through VemoServer on this machine at this moment).
void BM_Chamada_Direct(benchmark::State& state)
{
    for (auto _ : state) {
        PGresult* r = PQexec(env->direct, "SELECT Nome FROM Municipios WHERE Cod_Municipio = 3550308");
        benchmark::DoNotOptimize(bench::touch(r));
        PQclear(r);
    }
}
BENCHMARK(BM_Chamada_Direct)->Name("UmaLinha/Direct")->Unit(benchmark::kMillisecond);

void BM_Chamada_RetornaDataSet(benchmark::State& state)
{
    auto c = env->connect();
    const QList<remote::Value> params{
        remote::Value::text(QStringLiteral("SELECT Nome FROM Municipios WHERE Cod_Municipio = 3550308"))};
    for (auto _ : state) {
        QList<remote::Value> r = c->Call(QStringLiteral("TServerMethods"), QStringLiteral("fRetornaDataSet"), params);
        DataPacket p = std::move(r.last()).toPacket();
        benchmark::DoNotOptimize(p.rows.size());
    }
}
BENCHMARK(BM_Chamada_RetornaDataSet)->Name("UmaLinha/RetornaDataSet")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    vemo::tuneMemoryAllocator();
    QCoreApplication app(argc, argv);
    for (const Busca& b : kBuscas) {
        const std::string nome = b.nome;
        benchmark::RegisterBenchmark((nome + "/Direct").c_str(), BM_Busca_Direct, b)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((nome + "/RetornaDataSet").c_str(), BM_Busca_RetornaDataSet, b)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((nome + "/Provider").c_str(), BM_Busca_Provider, b)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    try {
        bench::BenchServer e(QStringLiteral("vemo_bench_catalogos"));
        env = &e;
        benchmark::RunSpecifiedBenchmarks();
        env = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_catalogos: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
