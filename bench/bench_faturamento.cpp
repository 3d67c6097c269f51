// The contract invoicing of 2,000 clients with 50 employees each (admitted and
// placed at the headquarters, monthly contracts of 30.00 per employee billed
// with invoices), as "Faturamento de Contratos" runs it:
//
//   Faturamento/Pesquisa         the contracts due (fPesq_CliCobrancas) through
//                                VemoServer (goal < 2 s)
//   Faturamento/Pesquisa/Direto  the same statement straight on PostgreSQL
//   Faturamento/Contagem/Direto  the employee counts of every client's bill,
//                                the charging rules' counting run over a
//                                direct connection (no VemoServer, no writes)
//   Faturamento/Faturar          the 2,000 rows searched invoiced in one batch
//                                (fFaturarContratos, one transaction: periods,
//                                orders and items, invoices, titles; goal
//                                < 60 s); the batch is undone after each run
//
// The rows are made by the database (generate_series), untimed.
// Run: build/bin/bench_faturamento --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include "BenchServer.h"

#include "core/UServerClasses.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Memory.h"
#include "server/comercial/Faturamento.h"
#include "server/comercial/RegrasCobranca.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>

using namespace vemo;

namespace {

constexpr int kClientes = 2000;

bench::BenchServer* env = nullptr;

void preenche()
{
    env->exec("SET session_replication_role = replica");
    // The company bills with its 2 % service code and the usual withholdings.
    env->exec("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES (30, 'Serviços Médicos Ocupacionais', 2)"
              " ON CONFLICT DO NOTHING");
    env->exec("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
              " VALUES (91, 1, '4.03', 'Serviços médicos', 2)");
    env->exec("INSERT INTO Emp_Cfg (ID_Empresa) VALUES (1) ON CONFLICT DO NOTHING");
    env->exec("UPDATE Emp_Cfg SET ID_TabCodServico = 91, Pct_IR = 1.5, Vlr_IR = 10, Pct_PIS = 0.65, Pct_Cofins = 3,"
              " Pct_CSLL = 1, Vlr_Contrib = 5000, Pct_INSS = 11, Tipo_NF = 0 WHERE ID_Empresa = 1");
    // Client c (600000 + c), contract 730000 + c: monthly, 30.00 per
    // employee, billed by company 1 with an invoice, closing day 20, due 10.
    env->exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Status, Email)"
              " SELECT 600000 + c, 'Cliente ' || c, 1, lpad(c::text, 14, '0'), 1, 0, 'cliente' || c || '@exemplo.com.br'"
              " FROM generate_series(0, 1999) c");
    env->exec("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, ID_Local, Status, ID_EmpServMed,"
              " ServMed, Cobr_ServMed, ServMed_Periodo, Vlr_ServMed, Dta_IniContrato, Cobr_Periodo)"
              " SELECT 730000 + c, 600000 + c, 1, 0, 0, 1, 0, 0, 1, 30.00, DATE '2024-01-01', 0"
              " FROM generate_series(0, 1999) c");
    env->exec("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, Recibo, Tx_Adm, Qtde_Func, Deducao_ISS, Deducao_IR,"
              " Deducao_PCC, Deducao_INSS, Dia_Fechamento, Dia_Vencimento)"
              " SELECT 600000 + c, 730000 + c, 1, 0, 0, 0, 0, 0, 0, 20, 10 FROM generate_series(0, 1999) c");
    // 50 employees a client, admitted and placed at the headquarters.
    env->exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Status)"
              " SELECT 1000000 + f, 'Funcionário ' || f, 0, 0 FROM generate_series(0, 99999) f");
    env->exec("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Status, Cobrar, ID_Admissao, Dta_Cad)"
              " SELECT 600000 + f / 50, 1000000 + f, 0, 0, 1000000 + f, DATE '2023-01-01'"
              " FROM generate_series(0, 99999) f");
    env->exec("INSERT INTO Func_Ad (ID_Funcionario, Obito) SELECT 1000000 + f, 1 FROM generate_series(0, 99999) f");
    env->exec("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Matricula, Status,"
              " ID_Ocupacao) SELECT 1000000 + f, 600000 + f / 50, 1000000 + f, DATE '2023-01-01', f::text, 0,"
              " 1000000 + f FROM generate_series(0, 99999) f");
    env->exec("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, Dta_Inicio, Status)"
              " SELECT 1000000 + f, 1000000 + f, 0, 1, 1, DATE '2023-01-01', 0 FROM generate_series(0, 99999) f");
    env->exec("SET session_replication_role = DEFAULT");
    env->exec("ANALYZE");
}

// What a batch wrote, removed so that the next run bills the same periods.
void desfazLote()
{
    env->exec("BEGIN");
    env->exec("DELETE FROM Tit_Parcelas WHERE ID_Titulo IN (SELECT ID_Titulo FROM Titulos WHERE ID_Pessoa >= 600000"
              " AND ID_Pessoa < 602000)");
    env->exec("DELETE FROM Titulos WHERE ID_Pessoa >= 600000 AND ID_Pessoa < 602000");
    env->exec("DELETE FROM Ped_Fatura WHERE ID_Empresa = 1");
    env->exec("DELETE FROM NF_Itens WHERE ID_NF IN (SELECT ID_NF FROM NF WHERE ID_Cliente >= 600000 AND ID_Cliente < 602000)");
    env->exec("DELETE FROM NF WHERE ID_Cliente >= 600000 AND ID_Cliente < 602000");
    env->exec("DELETE FROM Ped_Itens WHERE ID_Empresa = 1 AND ID_Pedido IN (SELECT ID_Pedido FROM Pedidos"
              " WHERE ID_Empresa = 1 AND ID_Cliente >= 600000 AND ID_Cliente < 602000)");
    env->exec("DELETE FROM Pedidos WHERE ID_Empresa = 1 AND ID_Cliente >= 600000 AND ID_Cliente < 602000");
    env->exec("DELETE FROM Cli_Cobrancas WHERE ID_Cliente >= 600000 AND ID_Cliente < 602000");
    env->exec("DELETE FROM Cli_Controle WHERE ID_Cliente >= 600000 AND ID_Cliente < 602000");
    env->exec("COMMIT");
    env->exec("VACUUM ANALYZE Cli_Cobrancas, Cli_Controle, Pedidos, Ped_Itens, Ped_Fatura, NF, NF_Itens, Titulos,"
              " Tit_Parcelas");
}

Params filtroContratos()
{
    Params p;
    p.add(QStringLiteral("Recibo"), FieldType::Integer, 1);
    return p;
}

WirePacket pesquisa(remote::RemoteConnection* c)
{
    return TDMComercialClient(c).fPesq_CliCobrancas(filtroContratos(), 1, QString(), QString(), 0);
}

void BM_Pesquisa(benchmark::State& state)
{
    auto c = env->connect();
    int linhas = 0;
    for (auto _ : state) {
        ClientDataSet lista;
        lista.SetData(pesquisa(c.get()).decode());
        linhas = lista.RecordCount();
    }
    state.counters["contratos"] = linhas;
    if (linhas != kClientes)
        state.SkipWithError("the search did not list every contract");
}

// The search's statement with the search's values (monthly, invoices).
void BM_PesquisaDireto(benchmark::State& state)
{
    const QByteArray sql = server::sqlContratosAFaturar().toUtf8();
    const char* valores[11] = {"1", "0", nullptr, nullptr, "1", "1", nullptr, nullptr, nullptr, nullptr, nullptr};
    int linhas = 0;
    for (auto _ : state) {
        PGresult* r = PQexecParams(env->direct, sql.constData(), 11, nullptr, valores, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            state.SkipWithError(PQresultErrorMessage(r));
            PQclear(r);
            break;
        }
        linhas = PQntuples(r);
        benchmark::DoNotOptimize(bench::touch(r));
        PQclear(r);
    }
    state.counters["contratos"] = linhas;
}

// A Qt connection of its own to the benchmark's database, for the charging
// rules run without VemoServer.
QSqlDatabase conexaoDireta()
{
    const QSettings cluster(env->dir.filePath(QStringLiteral("cluster.ini")), QSettings::IniFormat);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench_faturamento"));
    db.setHostName(cluster.value(QStringLiteral("Cluster/SocketDir")).toString());
    db.setDatabaseName(QString::fromUtf8(PQdb(env->direct)));
    db.setUserName(cluster.value(QStringLiteral("Cluster/User")).toString());
    if (!db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    return db;
}

// The headquarters' employees of every client over the search's periods.
void BM_ContagemDireto(benchmark::State& state)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench_faturamento"));
    const server::cobranca::PeriodoCobranca periodo{QDate(2024, 1, 1), QDate(2024, 1, 20), 1};
    long long total = 0;
    for (auto _ : state) {
        total = 0;
        for (int c = 0; c < kClientes; ++c)
            total += server::cobranca::fCobrQtdeFuncSEDE(db, 600000 + c, {}, periodo);
    }
    state.counters["funcionarios"] = double(total);
    if (total != 50LL * kClientes)
        state.SkipWithError("the counts are not 50 a client");
}

void BM_Faturar(benchmark::State& state)
{
    auto c = env->connect();
    int lote = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const WirePacket linhas = pesquisa(c.get());
        state.ResumeTiming();
        lote = TDMComercialClient(c.get()).fFaturarContratos(1, 1, linhas, 0, 1);
        state.PauseTiming();
        PGresult* r = PQexec(env->direct, "SELECT COUNT(*), SUM(Vlr_Total) FROM NF WHERE ID_Cliente >= 600000"
                                          " AND ID_Cliente < 602000");
        state.counters["notas"] = std::atof(PQgetvalue(r, 0, 0));
        state.counters["valor"] = std::atof(PQgetvalue(r, 0, 1));
        PQclear(r);
        desfazLote();
        state.ResumeTiming();
    }
    if (lote <= 0 || state.counters["notas"] != kClientes)
        state.SkipWithError("the batch did not invoice every contract");
}

} // namespace

BENCHMARK(BM_Pesquisa)->Name("Faturamento/Pesquisa")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PesquisaDireto)->Name("Faturamento/Pesquisa/Direto")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ContagemDireto)->Name("Faturamento/Contagem/Direto")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Faturar)->Name("Faturamento/Faturar")->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    tuneMemoryAllocator();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        bench::BenchServer server(QStringLiteral("bench_faturamento"));
        env = &server;
        preenche();
        {
            QSqlDatabase db = conexaoDireta();
            benchmark::RunSpecifiedBenchmarks();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_faturamento"));
        env = nullptr;
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "bench_faturamento: %s\n", ex.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
