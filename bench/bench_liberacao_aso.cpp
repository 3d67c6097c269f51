// The eSocial check of an attendance's certificate release, through
// VemoServer as the release dialog calls it (TServerMethods.fRetornaDataSetParams,
// the statements and bound values the dialog builds), over 2,000,000 event
// rows of 100 clients and 200,000 employees:
//
//   Pendentes      the employee's open S-2220, S-2221 and S-2240 not yet
//                  linked to the attendance (the check of an attendance
//                  without its own S-2220)
//   DoAtendimento  the attendance's own S-2220 and S-2221 and its occupation's
//                  S-2240 (the check once the attendance has its S-2220)
//
// Each runs with the index on the events' client and employee (/1) and after
// it is dropped (/0), in the same run; the index is made again at the end.
// The rows are made by the database (generate_series), untimed.
//
// Run: build/bin/bench_liberacao_aso --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include "BenchServer.h"

#include "clinic/UAbrirAtendimentoRegras.h"
#include "clinic/UAtendLiberarASORegras.h"
#include "core/UFuncoes.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace vemo;
using namespace vemo::clinic;

namespace {

constexpr int kEventos = 2000000;
constexpr int kClientes = 100;
constexpr int kPrimeiroCliente = 500000;
constexpr int kFuncionarios = 200000;
constexpr int kPrimeiroFuncionario = 1000000;
// The employee checked: one of the 200,000, with his ten events.
constexpr int kFuncionario = kPrimeiroFuncionario + 12345;
constexpr int kCliente = kPrimeiroCliente + 12345 % kClientes;

bench::BenchServer* env = nullptr;
std::unique_ptr<remote::RemoteConnection> conexao;

std::string n(qint64 v)
{
    return std::to_string(v);
}

void preenche()
{
    // Event g belongs to employee g mod 200,000 of client g mod 100: ten
    // events per employee, of the five codes, at every status, one in eleven
    // cancelled.
    env->exec(("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, tpOperacao, Situacao, Status, ID_Empresa,"
               " ID_Cliente, ID_Funcionario, ID_Registro, ID_RegFilho)"
               " SELECT g, (ARRAY[2220, 2221, 2240, 2230, 2210])[1 + g % 5], 1, CASE WHEN g % 11 = 0 THEN 2 ELSE 1 END,"
               " g % 7, 1, " + n(kPrimeiroCliente) + " + g % " + n(kClientes) + ", " + n(kPrimeiroFuncionario)
               + " + g % " + n(kFuncionarios) + ", g, g FROM generate_series(1, " + n(kEventos) + ") g")
                  .c_str());
    env->exec("ANALYZE eSocial_Eventos");
}

DadosEventos dados(bool bProprios)
{
    DadosEventos d;
    d.eSocial = QStringLiteral("0");
    d.tipoExame = teMudancaFuncao;
    d.idCliente = kCliente;
    d.idFuncionario = kFuncionario;
    d.idAdmissao = 1;
    d.idOcupacao = 1;
    d.idAtendimento = 1;
    // Two of the employee's own events as the attendance's S-2220 and S-2221.
    d.idEvS2220 = bProprios ? QVariant(12345) : QVariant();
    d.idEvS2221 = bProprios ? QVariant(12346) : QVariant();
    d.toxicologico = bProprios;
    return d;
}

std::size_t consulta(const DadosEventos& d)
{
    const ComandoSQL c = fSQLEventos(d);
    const QList<remote::Value> r =
        conexao->Call(QStringLiteral("TServerMethods"), QStringLiteral("fRetornaDataSetParams"),
                      {remote::Value::text(c.sql), remote::Value::params(fParametrosSQL(c.valores))});
    return r.isEmpty() ? 0 : r.last().toPacket().rows.size();
}

void indice(bool bCom)
{
    env->exec(bCom ? "CREATE INDEX IF NOT EXISTS IX_eSocial_Eventos_Funcionario ON eSocial_Eventos"
                     " (ID_Cliente, ID_Funcionario, codEvento)"
                   : "DROP INDEX IF EXISTS IX_eSocial_Eventos_Funcionario");
    env->exec("ANALYZE eSocial_Eventos");
}

void executa(benchmark::State& state, bool bProprios)
{
    const bool com = state.range(0) == 1;
    indice(com);
    const DadosEventos d = dados(bProprios);
    std::size_t linhas = 0;
    for (auto _ : state)
        linhas = consulta(d);
    state.counters["linhas"] = double(linhas);
    if (!com)
        indice(true);
}

void BM_Pendentes(benchmark::State& state)
{
    executa(state, false);
}

void BM_DoAtendimento(benchmark::State& state)
{
    executa(state, true);
}

BENCHMARK(BM_Pendentes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DoAtendimento)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        bench::BenchServer server(QStringLiteral("bench_liberacao_aso"));
        env = &server;
        preenche();
        conexao = server.connect();
        benchmark::RunSpecifiedBenchmarks();
        conexao.reset();
        env = nullptr;
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "%s\n", ex.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
