// A risk map's life cycle on the server for a map of 300 environments × 6
// positions × 8 risks, each risk with its lists (additional data, an
// evaluation point, a generating source, a control measure): through
// VemoServer against the same statements sent straight to PostgreSQL in one
// transaction, in the same run.
//
//   Vigencia    TDMClientes.fVigenciaPCMSONov: the map and its site locked,
//               the map in force, the survey's rows active, its S-1060 events
//               released (between two iterations the PCMSO is reopened,
//               untimed)
//   Reabertura  TDMClientes.fReabreMapa of the PCMSO: its rows back in
//               progress (put in force again between iterations, untimed)
//   Grupo       the map provider's apply that finishes the PPRA of a map
//               surveyed by groups with the "G" command: 2,400 group risks
//               with their lists copied to the 1,800 positions (14,400 risks;
//               the copies removed and the map's tables vacuumed between
//               iterations, untimed)
//
// Run: build/bin/bench_ciclo_mapa

#include "BenchMapaRiscos.h"

#include "platform/remote/RemoteProviderConnection.h"
#include "server/clientes/CicloMapas.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace vemo;

namespace {

constexpr int kCliente = 70000;
constexpr int kLocal = 70001;
constexpr int kMapa = 70100;      // by environments and positions
constexpr int kMapaGrupo = 70200; // by homogeneous exposure groups
constexpr int kAmbientes = 300;
constexpr int kCargos = 6;
constexpr int kRiscos = 8;

struct Ambiente {
    std::unique_ptr<bench::BenchServer> server;
    std::unique_ptr<remote::RemoteConnection> conexao;
    std::unique_ptr<remote::RemoteProviderConnection> provedores;
    std::string sqlGrupo;
};

// The map's rows: each environment with its positions; the risks with their
// lists on each position (iCargoRisco -1) or on the group (position 0).
void semeiaMapa(bench::BenchServer& s, int mapa, int tpLev)
{
    const std::string m = std::to_string(mapa);
    s.exec(("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_Empresa, Status, Status_PPRA, Status_LTCAT,"
            " Status_PCMSO, eSocial, tpLevFatRiscos, tpDocumentacao) VALUES ("
            + m + ", " + std::to_string(kCliente) + ", " + std::to_string(kLocal) + ", 1, 0, "
            + (tpLev == 1 ? "1" : "2") + ", 0, " + (tpLev == 1 ? "0" : "1") + ", 1, " + std::to_string(tpLev) + ", 0)")
               .c_str());
    s.exec(("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) SELECT " + m
            + ", 71000 + a, 3 FROM generate_series(1, " + std::to_string(kAmbientes) + ") a")
               .c_str());
    s.exec(("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Status) SELECT " + m
            + ", 71000 + a, 72000 + c, 3 FROM generate_series(1, " + std::to_string(kAmbientes)
            + ") a, generate_series(1, " + std::to_string(kCargos) + ") c")
               .c_str());
    const std::string cargos = tpLev == 1 ? "(VALUES (0)) c (id)"
                                          : "(SELECT 72000 + g FROM generate_series(1, " + std::to_string(kCargos)
            + ") g) c (id)";
    const std::string riscos = "SELECT " + m + ", 71000 + a, c.id, 7300 + r, 0 FROM generate_series(1, "
        + std::to_string(kAmbientes) + ") a, " + cargos + ", generate_series(1, " + std::to_string(kRiscos) + ") r";
    const std::string chave = "ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento";
    s.exec(("INSERT INTO Cli_MRRiscos (" + chave + ", ID_Risco, Status, tpLevFatRiscos) SELECT k.*, 730, 2, "
            + std::to_string(tpLev) + " FROM (" + riscos + ") k")
               .c_str());
    bench::semeiaListasRiscos(s, riscos);
    s.exec(("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, Situacao, Status, ID_Cliente, ID_Local, ID_Registro)"
            " SELECT " + m + " * 1000 + a, 1060, 1, 0, " + std::to_string(kCliente) + ", " + std::to_string(kLocal) + ", "
            + m + " FROM generate_series(1, " + std::to_string(kAmbientes) + ") a")
               .c_str());
}

Ambiente* g_ambiente = nullptr;

Ambiente& ambiente()
{
    return *g_ambiente;
}

void criaAmbiente(Ambiente& e)
{
    {
        e.server = std::make_unique<bench::BenchServer>(QStringLiteral("bench_ciclo_mapa"));
        bench::BenchServer& s = *e.server;
        bench::semeiaClienteMapa(s);
        semeiaMapa(s, kMapa, 0);
        semeiaMapa(s, kMapaGrupo, 1);
        s.exec("ANALYZE");
        e.conexao = s.connect();
        e.provedores = std::make_unique<remote::RemoteProviderConnection>(e.conexao.get(), QStringLiteral("TDMClientes"));
        // The copy's statement as the server builds it, over the same catalogue.
        const QString sql = server::fSqlRiscosGrupo([&s](const QString& tabela) { return bench::colunasCopiaveis(s, tabela); });
        e.sqlGrupo = sql.toStdString();
    }
}

QList<remote::Value> vigencia()
{
    using V = remote::Value;
    return {V::int32(1), V::int32(kCliente), V::int32(kMapa), V::int32(kLocal), V::int32(1), V::int32(0), V::int32(1),
            V::int16(1)};
}

void call(const char* metodo, const QList<remote::Value>& params)
{
    const QList<remote::Value> r =
        ambiente().conexao->Call(QStringLiteral("TDMClientes"), QString::fromLatin1(metodo), params);
    if (r.isEmpty() || !r.last().toBool())
        throw std::runtime_error(std::string(metodo) + " failed");
}

void reabrePCMSO()
{
    call("fReabreMapa", {remote::Value::int32(kMapa), remote::Value::int16(1)});
}

using bench::direto;

const std::string kMapaTxt = std::to_string(kMapa);

std::vector<std::string> vigenciaDireta()
{
    const std::string m = kMapaTxt;
    return {"SELECT ID_Cliente, ID_Local, Status, Status_PPRA, Status_LTCAT, Status_PCMSO FROM Cli_MapRiscos"
            " WHERE ID_MapRisco = " + m + " FOR UPDATE",
            "SELECT CLS.ID_Contrato, CLS.ID_MapRisco FROM Cli_LotaSub CLS INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao ="
            " CLS.ID_Lotacao WHERE CLS.ID_Lotacao = 70001 AND CL.ID_Cliente = 70000 FOR UPDATE OF CLS",
            "UPDATE Cli_MapRiscos SET Status = 1, Status_PCMSO = 2, ID_Usu_FinPCMSO = 1 WHERE ID_MapRisco = " + m,
            "INSERT INTO Vemo_TransacoesVigencia (Txid) VALUES (txid_current())",
            "UPDATE Cli_LotaSub SET ID_MapRisco = " + m + " WHERE ID_Lotacao = 70001",
            "DELETE FROM Vemo_TransacoesVigencia WHERE Txid = txid_current()",
            "UPDATE Cli_MRLotacoes SET Status = 0 WHERE ID_MapRisco = " + m + " AND ID_Levantamento = 0 AND Status = 3",
            "UPDATE Cli_MRCargos SET Status = 0 WHERE ID_MapRisco = " + m + " AND ID_Levantamento = 0 AND Status = 3",
            "UPDATE Cli_MRRiscos SET Status = 0 WHERE ID_MapRisco = " + m + " AND ID_Levantamento = 0 AND Status = 2",
            "UPDATE Cli_MRExames SET Status = 0 WHERE ID_MapRisco = " + m + " AND ID_Levantamento = 0 AND Status = 2",
            "UPDATE eSocial_Eventos SET Status = 1 WHERE codEvento = 1060 AND ID_Registro = " + m
                + " AND Situacao = 1 AND Status = 0"};
}

std::vector<std::string> reaberturaDireta()
{
    const std::string m = kMapaTxt;
    return {"SELECT ID_Cliente, ID_Local, Status, Status_PPRA, Status_LTCAT, Status_PCMSO FROM Cli_MapRiscos"
            " WHERE ID_MapRisco = " + m + " FOR UPDATE",
            "SELECT CLS.ID_Contrato, CLS.ID_MapRisco FROM Cli_LotaSub CLS INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao ="
            " CLS.ID_Lotacao WHERE CLS.ID_Lotacao = 70001 AND CL.ID_Cliente = 70000 FOR UPDATE OF CLS",
            "UPDATE Cli_MapRiscos SET Status = 0, Status_PCMSO = 1 WHERE ID_MapRisco = " + m,
            "UPDATE Cli_MRLotacoes SET Status = 3 WHERE ID_MapRisco = " + m + " AND ID_Levantamento = 0 AND Status = 0",
            "UPDATE Cli_MRCargos SET Status = 3 WHERE ID_MapRisco = " + m + " AND ID_Levantamento = 0 AND Status = 0",
            "UPDATE Cli_MRRiscos SET Status = 2 WHERE ID_MapRisco = " + m + " AND ID_Levantamento = 0 AND Status = 0",
            "UPDATE Cli_MRExames SET Status = 2 WHERE ID_MapRisco = " + m + " AND ID_Levantamento = 0 AND Status = 0"};
}

void BM_Vigencia_Servidor(benchmark::State& state)
{
    Ambiente& a = ambiente();
    (void)a;
    for (auto _ : state) {
        call("fVigenciaPCMSONov", vigencia());
        state.PauseTiming();
        reabrePCMSO();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Vigencia_Servidor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_Vigencia_Direto(benchmark::State& state)
{
    Ambiente& a = ambiente();
    for (auto _ : state) {
        direto(*a.server, vigenciaDireta());
        state.PauseTiming();
        direto(*a.server, reaberturaDireta());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Vigencia_Direto)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_Reabertura_Servidor(benchmark::State& state)
{
    Ambiente& a = ambiente();
    (void)a;
    for (auto _ : state) {
        state.PauseTiming();
        call("fVigenciaPCMSONov", vigencia());
        state.ResumeTiming();
        reabrePCMSO();
    }
}
BENCHMARK(BM_Reabertura_Servidor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_Reabertura_Direto(benchmark::State& state)
{
    Ambiente& a = ambiente();
    for (auto _ : state) {
        state.PauseTiming();
        direto(*a.server, vigenciaDireta());
        state.ResumeTiming();
        direto(*a.server, reaberturaDireta());
    }
}
BENCHMARK(BM_Reabertura_Direto)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

const std::string kGrupoTxt = std::to_string(kMapaGrupo);

// The map's tables as a database whose autovacuum keeps up finds them: the
// validity and reopen cases leave Cli_MRRiscos with over a million dead row
// versions (hundreds of updates of a whole map within seconds), and each undo
// of a copy 72,000 more; on those the copy's foreign-key checks take several
// times as long. Untimed, before each "G" on both sides.
void limpaTabelas(bench::BenchServer& s)
{
    s.exec("VACUUM (ANALYZE) Cli_MapRiscos, Cli_MRLotacoes, Cli_MRCargos, Cli_MRRiscos, Cli_MRRiscosAd,"
           " Cli_MRPontosAvaliacao, Cli_MRFonGeradoras, Cli_MRMedControle");
}

void desfazGrupo(bench::BenchServer& s)
{
    direto(s, {"DELETE FROM Cli_MRRiscos WHERE ID_MapRisco = " + kGrupoTxt + " AND ID_Cargo <> 0",
               "DELETE FROM Cli_MRMedControle WHERE ID_MapRisco = " + kGrupoTxt + " AND ID_Cargo <> 0",
               "UPDATE Cli_MapRiscos SET Status_PPRA = 1 WHERE ID_MapRisco = " + kGrupoTxt});
    limpaTabelas(s);
}

void BM_Grupo_Servidor(benchmark::State& state)
{
    Ambiente& a = ambiente();
    Delta delta;
    delta.fields = {FieldDef{"ID_MapRisco", FieldType::Integer}, FieldDef{"Status_PPRA", FieldType::SmallInt}};
    delta.fields[0].providerFlags |= pfInKey;
    DeltaRow linha;
    linha.state = RowState::Modified;
    linha.oldValues = {kMapaGrupo, 1};
    linha.newValues = {kMapaGrupo, 2};
    delta.rows = {linha};
    // The command names the logged user.
    PGresult* u = PQexec(a.server->direct, "SELECT ID_Usuario FROM Usu_Cfg WHERE Usuario = 'bench'");
    const QString usuario = PQntuples(u) > 0 ? QString::fromUtf8(PQgetvalue(u, 0, 0)) : QStringLiteral("0");
    PQclear(u);
    const QString comando = QStringLiteral("G%1;0;%2;").arg(kMapaGrupo).arg(usuario);
    limpaTabelas(*a.server);
    for (auto _ : state) {
        const ApplyResult r = a.provedores->ApplyUpdates(QStringLiteral("DspCli_MapRiscos"), delta, 0, comando);
        if (!r.errors.isEmpty())
            throw std::runtime_error(r.errors.first().message.toStdString());
        state.PauseTiming();
        desfazGrupo(*a.server);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Grupo_Servidor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_Grupo_Direto(benchmark::State& state)
{
    Ambiente& a = ambiente();
    // The earlier copies' removal and the copy with their values in place of
    // the parameters.
    const auto comValores = [](std::string sql) {
        for (const auto& [p, v] : {std::pair<std::string, std::string>{"$1", kGrupoTxt}, {"$2", "1"}})
            for (std::size_t i = sql.find(p); i != std::string::npos; i = sql.find(p, i))
                sql.replace(i, p.size(), v);
        return sql;
    };
    const std::vector<std::string> statements = {
        "SELECT ID_Cliente, ID_Local, Status, Status_PPRA, Status_LTCAT, Status_PCMSO FROM Cli_MapRiscos"
        " WHERE ID_MapRisco = " + kGrupoTxt + " FOR UPDATE",
        comValores(server::fSqlRemoveCopiasGrupo().toStdString()), comValores(a.sqlGrupo),
        "UPDATE Cli_MapRiscos SET Status_PPRA = 2 WHERE ID_MapRisco = " + kGrupoTxt};
    limpaTabelas(*a.server);
    for (auto _ : state) {
        direto(*a.server, statements);
        state.PauseTiming();
        desfazGrupo(*a.server);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Grupo_Direto)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        Ambiente e;
        criaAmbiente(e);
        g_ambiente = &e;
        benchmark::RunSpecifiedBenchmarks();
        g_ambiente = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_ciclo_mapa: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
