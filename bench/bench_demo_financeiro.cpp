// The financial statements of 2,000 contracts of 50 employees each saved as
// PDF, as the contract invoicing's "Salvar em PDF" makes them: per client the
// statement worked out by VemoServer (the headquarters' employees counted over
// the billing window, the per-capita line, exams, linked orders, the summary
// with its taxes), laid out and written into BOLETOS\MMYYYY.
//
//   DemoFinanceiro/Pdf/2000   the 2,000 statements, one run (goal < 120 s)
//   DemoFinanceiro/Pdf/100    100 of them, repeated
//
// The rows are made by the database (generate_series), untimed.
//
// Run: build/bin/bench_demo_financeiro --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include "BenchServer.h"

#include "commercial/UDemoFinanceiro.h"
#include "platform/data/Memory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace vemo;

namespace {

constexpr int kClientes = 2000;
constexpr int kFuncionarios = 50;

bench::BenchServer* env = nullptr;
std::unique_ptr<remote::RemoteConnection> conexao;

void preenche()
{
    env->exec("SET session_replication_role = replica");
    // Client c (600000 + c), contract 730000 + c: 30.00 per employee, billed
    // with an invoice (taxes).
    env->exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Status, Email)"
              " SELECT 600000 + c, 'Cliente ' || c, 1, lpad(c::text, 14, '0'), 1, 0, 'cliente' || c || '@exemplo.com.br'"
              " FROM generate_series(0, 1999) c");
    env->exec("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, ID_Local, Status, ID_EmpServMed,"
              " ServMed, Cobr_ServMed, ServMed_Periodo, Vlr_ServMed, Dta_IniContrato)"
              " SELECT 730000 + c, 600000 + c, 1, 0, 0, 1, 0, 0, 1, 30.00, DATE '2024-01-01' FROM generate_series(0, 1999) c");
    env->exec("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, Recibo, Tx_Adm, Qtde_Func, Deducao_ISS, Deducao_IR,"
              " Deducao_PCC, Deducao_INSS) SELECT 600000 + c, 730000 + c, 1, 0, 0, 0, 0, 0, 0"
              " FROM generate_series(0, 1999) c");
    // 50 employees a client, admitted and placed at the headquarters.
    env->exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Status)"
              " SELECT 1000000 + f, 'Funcionário ' || f, 0, 0 FROM generate_series(0, 99999) f");
    env->exec("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Status, Cobrar, ID_Admissao, Dta_Cad)"
              " SELECT 600000 + f / 50, 1000000 + f, 0, 0, 1000000 + f, DATE '2025-01-01'"
              " FROM generate_series(0, 99999) f");
    env->exec("INSERT INTO Func_Ad (ID_Funcionario, Obito) SELECT 1000000 + f, 1 FROM generate_series(0, 99999) f");
    env->exec("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Matricula, Status,"
              " ID_Ocupacao) SELECT 1000000 + f, 600000 + f / 50, 1000000 + f, DATE '2025-01-01', f::text, 0,"
              " 1000000 + f FROM generate_series(0, 99999) f");
    env->exec("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, Dta_Inicio, Status)"
              " SELECT 1000000 + f, 1000000 + f, 0, 1, 1, DATE '2025-01-01', 0 FROM generate_series(0, 99999) f");
    env->exec("SET session_replication_role = DEFAULT");
    env->exec("ANALYZE");
}

QList<commercial::LinhaDemonstrativo> linhas(int n)
{
    QList<commercial::LinhaDemonstrativo> l;
    for (int c = 0; c < n; ++c) {
        commercial::LinhaDemonstrativo d;
        d.iID_Cliente = 600000 + c;
        d.dDta_Inicio = QDate(2026, 3, 1);
        d.dDta_Cobranca = QDate(2026, 3, 31);
        d.sTipo_Cliente = QStringLiteral("Cliente");
        d.sNome_Cliente = QStringLiteral("Cliente %1").arg(c);
        d.sNro_Docto = QStringLiteral("%1").arg(c, 14, 10, QLatin1Char('0'));
        l << d;
    }
    return l;
}

void BM_Pdf(benchmark::State& state)
{
    const QList<commercial::LinhaDemonstrativo> rows = linhas(int(state.range(0)));
    QTemporaryDir pasta;
    commercial::OpcoesDemonstrativo o;
    o.iID_Empresa = 1;
    o.sNomeEmpresa = QStringLiteral("Clínica Vemo Matriz");
    o.sPastaPrograma = pasta.path();
    int salvos = 0;
    for (auto _ : state) {
        const commercial::ResultadoDemonstrativos r =
            commercial::fSaidaDemonstrativos(conexao.get(), rows, o, commercial::SaidaDemonstrativo::Pdf);
        salvos = r.iSalvos;
        if (!r.falhas.isEmpty())
            state.SkipWithError(r.falhas.first().toStdString().c_str());
    }
    state.counters["salvos"] = double(salvos);
}

BENCHMARK(BM_Pdf)->Name("DemoFinanceiro/Pdf")->Arg(kClientes)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Pdf)->Name("DemoFinanceiro/Pdf")->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    tuneMemoryAllocator();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        bench::BenchServer server(QStringLiteral("bench_demo_financeiro"));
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
