// The copy of a risk map in force into a new map (TDMClientes.fCopiarMR, kind
// 0: the previous PPRA copied for the next period) for a map of 300
// environments × 6 positions × 8 risks, each risk with its additional data,
// an evaluation point, a generating source and a control measure: through
// VemoServer against the same statements sent straight to PostgreSQL in one
// transaction, in the same run. Between iterations the new map is deleted
// and the tables vacuumed, untimed.
//
// Run: build/bin/bench_copia_mapa

#include "BenchMapaRiscos.h"

#include "server/clientes/CopiaMapas.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>

using namespace vemo;

namespace {

// Builds one large risk map in a fresh database and times copying it, once by a remote call and
// once by sending the statements directly. criaAmbiente prepares the server, the connection and
// the direct SQL, and both benchmarks reach them through g_ambiente. Each iteration makes one copy
// and then, with the clock paused, desfaz removes it so that the next one starts from the same
// tables. The copies are recognised by their ID_MROrigem, which points back to the seeded map.
constexpr int kCliente = 70000;
constexpr int kLocal = 70001;
constexpr int kMapa = 70100;
constexpr int kAmbientes = 300;
constexpr int kCargos = 6;
// The three counts multiply: 300 × 6 × 8 gives 14,400 risk rows to copy.
constexpr int kRiscos = 8;

// Members are destroyed in reverse order, so the connection goes before the server it belongs to.
struct Ambiente {
    std::unique_ptr<bench::BenchServer> server;
    std::unique_ptr<remote::RemoteConnection> conexao;
    std::string sqlCopia;   // the copy's statement, its values in place
    std::string sqlColunas; // the catalogue's read of the copy's tables
};

Ambiente* g_ambiente = nullptr;

// Fills the map from the top down: map, environments, positions, risks, then the lists of each
// risk. Environments get IDs 71001 to 71300, positions 72001 to 72006 and agents 7301 to 7308.
void semeiaMapa(bench::BenchServer& s)
{
    const std::string m = std::to_string(kMapa);
    // The fifth value, Status 1, is what the first direct statement requires of the map being
    // copied.
    s.exec(("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_Empresa, Status, Status_PPRA, Status_LTCAT,"
            " Status_PCMSO, eSocial, tpLevFatRiscos, tpDocumentacao, Dta_IniPPRA, Dta_FinPPRA, Dta_IniPCMSO, Dta_FinPCMSO)"
            " VALUES (" + m + ", 70000, 70001, 1, 1, 2, 0, 2, 1, 0, 0, '2025-03-01', '2026-02-28', '2025-03-01',"
            " '2026-02-28')")
               .c_str());
    s.exec(("INSERT INTO Cli_MRAd (ID_MapRisco, Foto_Fachada) VALUES (" + m + ", 0)").c_str());
    s.exec(("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) SELECT " + m
            + ", 71000 + a, 0 FROM generate_series(1, " + std::to_string(kAmbientes) + ") a")
               .c_str());
    s.exec(("INSERT INTO Cli_MRLotacoesAd (ID_MapRisco, ID_Lotacao, Area, Foto_01) SELECT " + m
            + ", 71000 + a, 100, 0 FROM generate_series(1, " + std::to_string(kAmbientes) + ") a")
               .c_str());
    s.exec(("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Status) SELECT " + m
            + ", 71000 + a, 72000 + c, 0 FROM generate_series(1, " + std::to_string(kAmbientes)
            + ") a, generate_series(1, " + std::to_string(kCargos) + ") c")
               .c_str());
    // A bare SELECT with no semicolon, so it can be nested as a subquery. Its five columns follow
    // the order of chave, ending in 0 for ID_Levantamento; reordering one without the other would
    // put values in the wrong columns.
    const std::string riscos = "SELECT " + m + ", 71000 + a, 72000 + c, 7300 + r, 0 FROM generate_series(1, "
        + std::to_string(kAmbientes) + ") a, generate_series(1, " + std::to_string(kCargos) + ") c, generate_series(1, "
        + std::to_string(kRiscos) + ") r";
    const std::string chave = "ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento";
    // Here k.* expands to the five key columns, and the constants 730, 0 and 0 fill the remaining
    // three.
    s.exec(("INSERT INTO Cli_MRRiscos (" + chave + ", ID_Risco, Status, tpLevFatRiscos) SELECT k.*, 730, 0, 0 FROM ("
            + riscos + ") k")
               .c_str());
    bench::semeiaListasRiscos(s, riscos);
}

void criaAmbiente(Ambiente& e)
{
    e.server = std::make_unique<bench::BenchServer>(QStringLiteral("bench_copia_mapa"));
    bench::BenchServer& s = *e.server;
    bench::semeiaClienteMapa(s);
    semeiaMapa(s);
    s.exec("ANALYZE");
    e.conexao = s.connect();
    // The copy's statement as the server builds it, over the same catalogue.
    QString sql = server::fSqlCopiaMapa(0, [&s](const QString& tabela) { return bench::colunasCopiaveis(s, tabela); });
    // $2, the new map, is taken by the statement itself below.
    sql.replace(QStringLiteral("$2"), QStringLiteral("(SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0"
                                                      " AND Campo = 'ID_MapRisco')"));
    // The values are pasted in as text because the direct run sends plain statements without
    // parameters. This works only while the placeholders have one digit: replacing $1 would also
    // change the start of a $10.
    for (const auto& [p, v] : {std::pair<QString, QString>{QStringLiteral("$1"), QString::number(kMapa)},
                               {QStringLiteral("$3"), QStringLiteral("1")},
                               {QStringLiteral("$4"), QString::number(kLocal)},
                               {QStringLiteral("$5"), QStringLiteral("1")}})
        sql.replace(p, v);
    e.sqlCopia = sql.toStdString();
    QStringList tabelas;
    for (const QString& t : server::fTabelasCopiaMapa())
        tabelas << t.toLower();
    // WITH ORDINALITY keeps the tables in list order. The conditions leave out system and dropped
    // columns, as well as identity and generated ones, whose values the database supplies itself.
    e.sqlColunas = ("SELECT t.nome, a.attname FROM unnest(CAST('{" + tabelas.join(u',') + "}' AS text[]))"
                    " WITH ORDINALITY AS t (nome, n) JOIN pg_attribute a ON a.attrelid = to_regclass(t.nome)"
                    " AND a.attnum > 0 AND NOT a.attisdropped AND a.attidentity = '' AND a.attgenerated = ''"
                    " ORDER BY t.n, a.attnum")
                       .toStdString();
}

// Valid only while main has g_ambiente set, that is, during RunSpecifiedBenchmarks.
Ambiente& ambiente()
{
    return *g_ambiente;
}

// The copies go (their rows by the tables' cascades; the additional data and
// control measures by hand) and the tables are vacuumed.
void desfaz(bench::BenchServer& s)
{
    // Finds the copies through Cli_MapRiscos, so the maps themselves must be deleted last;
    // otherwise the three deletes before that would match nothing. The seeded map has no
    // ID_MROrigem set and is not touched.
    const std::string novos = "(SELECT ID_MapRisco FROM Cli_MapRiscos WHERE ID_MROrigem = " + std::to_string(kMapa) + ")";
    s.exec(("DELETE FROM Cli_MRAd WHERE ID_MapRisco IN " + novos).c_str());
    s.exec(("DELETE FROM Cli_RespPPRA WHERE ID_MapRisco IN " + novos).c_str());
    s.exec(("DELETE FROM Cli_RespPCMSO WHERE ID_MapRisco IN " + novos).c_str());
    s.exec(("DELETE FROM Cli_MapRiscos WHERE ID_MROrigem = " + std::to_string(kMapa)).c_str());
    // Clears out the dead rows, 14,400 in the risks table alone for each copy, so later iterations
    // don't work on ever larger tables. PostgreSQL refuses VACUUM inside a transaction block, so
    // it must stay a statement of its own.
    s.exec("VACUUM (ANALYZE) Cli_MapRiscos, Cli_MRAd, Cli_MRLotacoes, Cli_MRLotacoesAd, Cli_MRCargos, Cli_MRRiscos,"
           " Cli_MRRiscosAd, Cli_MRPontosAvaliacao, Cli_MRFonGeradoras, Cli_MRMedControle");
}

void BM_Copia_Servidor(benchmark::State& state)
{
    Ambiente& a = ambiente();
    using V = remote::Value;
    // The fourth value is the source map and the last one the kind of copy, 0, the same kind given
    // to fSqlCopiaMapa for the direct run.
    const QList<V> params{V::int32(1), V::int32(kCliente), V::int32(kLocal), V::int32(kMapa), V::int32(1), V::int32(0)};
    // The library may call this function several times while it looks for an iteration count, so
    // each call starts by removing any copies left over.
    desfaz(*a.server);
    for (auto _ : state) {
        const QList<V> r = a.conexao->Call(QStringLiteral("TDMClientes"), QStringLiteral("fCopiarMR"), params);
        // The last returned value must be above zero. Otherwise the exception goes up to main and
        // stops the whole program, so a failed copy is never counted as a fast one.
        if (r.isEmpty() || r.last().toInt() <= 0)
            throw std::runtime_error("fCopiarMR failed");
        state.PauseTiming();
        desfaz(*a.server);
        state.ResumeTiming();
    }
}
// Wall time is used because the copying happens in the database's processes, which the CPU time of
// this program would not show.
BENCHMARK(BM_Copia_Servidor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_Copia_Direto(benchmark::State& state)
{
    Ambiente& a = ambiente();
    const std::string m = std::to_string(kMapa);
    // The order is binding: the source map is locked for share and its place checked, then the
    // next map number is taken, and the copy at the end reads that number back from Nro_Seq. The
    // counter starts at 1 and grows by 1; desfaz doesn't reset it, so each copy takes a new
    // number.
    const std::vector<std::string> statements = {
        "SELECT 1 FROM Cli_MapRiscos WHERE ID_MapRisco = " + m + " AND ID_Cliente = 70000 AND Status = 1 FOR SHARE",
        "SELECT 1 FROM Cli_Lotacoes WHERE ID_Lotacao = 70001 AND ID_Cliente = 70000",
        "INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (0, 'ID_MapRisco', 1) ON CONFLICT (ID_Empresa, Campo)"
        " DO UPDATE SET ID_Campo = Nro_Seq.ID_Campo + 1 RETURNING ID_Campo",
        a.sqlColunas,
        a.sqlCopia};
    desfaz(*a.server);
    for (auto _ : state) {
        bench::direto(*a.server, statements);
        state.PauseTiming();
        desfaz(*a.server);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Copia_Direto)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        // Lives inside the try block, so the server and the connection are released both on a
        // normal end and when an exception is thrown.
        Ambiente e;
        criaAmbiente(e);
        g_ambiente = &e;
        benchmark::RunSpecifiedBenchmarks();
        g_ambiente = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_copia_mapa: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
