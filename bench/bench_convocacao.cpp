// The convocation of a year for every company (the statement the convocation
// form sends, its end date bound), over 200,000 employees of 500 clients with
// their PCMSOs (four exams a position: the clinical exam in three age bands,
// audiometry from 40, a blood test in two bands, visual acuity up to 40) and
// a periodic attendance each with two results:
//
//   Convocacao/Servidor  through VemoServer (TServerMethods.fRetornaDataSetParams,
//                        the rows decoded into a packet as the form's dataset takes them)
//   Convocacao/Direto    the same statement on the cluster's own socket with libpq
//
// The rows are made by the database (generate_series), untimed.
//
// Run: build/bin/bench_convocacao --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
// (--sql prints the statement; --psql fills the database and keeps it up for psql;
// VEMO_BENCH_SQL=file times that statement too, as the /1 runs.)

#include "BenchServer.h"

#include "clinic/UConvocacaoRegras.h"
#include "core/UFuncoes.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>

using namespace vemo;

namespace {

constexpr int kClientes = 500;
constexpr int kFuncionarios = 200000;

bench::BenchServer* env = nullptr;
std::unique_ptr<remote::RemoteConnection> conexao;

void preenche()
{
    // Client c (600000 + c): its environment, position, risk map, contract.
    env->exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Status)"
              " SELECT 600000 + c, 'Cliente ' || c, 1, lpad(c::text, 14, '0'), 1, 0 FROM generate_series(0, 499) c");
    env->exec("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, Status, Cobr_ServMed, Vlr_ExMedPer,"
              " Cobr_ExMedPer, Cob_ExComplPer) SELECT 730000 + c, 600000 + c, 1, 0, 1, 60, 1, 1"
              " FROM generate_series(0, 499) c");
    env->exec("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status)"
              " SELECT 720000 + c, 600000 + c, 0, 0 FROM generate_series(0, 499) c");
    env->exec("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, ID_MapRisco, Atendimento)"
              " SELECT 600000 + c, 730000 + c, 720000 + c, 0 FROM generate_series(0, 499) c");
    env->exec("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, codAmb, Status)"
              " SELECT 700000 + c, 600000 + c, 2, 'Produção', 'AMB-01', 0 FROM generate_series(0, 499) c");
    env->exec("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status)"
              " SELECT 710000 + c, 600000 + c, 'Operador', 'CG-01', 0 FROM generate_series(0, 499) c");
    env->exec("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) SELECT 720000 + c, 700000 + c"
              " FROM generate_series(0, 499) c");
    env->exec("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (790001, 'Audiometria', 0, 0),"
              " (790002, 'Hemograma', 0, 0), (790003, 'Acuidade Visual', 0, 0)");
    env->exec("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Periodico, Status, Tipo_Convocacao,"
              " LimIdade1, Tipo_LimIdade1, RepIdade1, LimIdade2, RepLimInfIdade2, RepLimSupIdade2, LimInfIdade3,"
              " RepLimInfIdade3, RepLimInterIdade3, LimSupIdade3, RepLimSupIdade3)"
              " SELECT 720000 + c, 700000 + c, 710000 + c, e.exame, 0, 0, e.tipo, e.lim1, e.modo1, e.rep1, e.lim2,"
              " e.inf2, e.sup2, e.inf3, e.rinf3, e.rint3, e.sup3, e.rsup3 FROM generate_series(0, 499) c,"
              " (VALUES (1, 3, NULL::int, NULL::int, NULL::int, NULL::int, NULL::int, NULL::int, 20, 24, 12, 45, 6),"
              " (790001, 1, 40, 1, 12, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
              " (790002, 2, NULL, NULL, NULL, 45, 24, 12, NULL, NULL, NULL, NULL, NULL),"
              " (790003, 1, 40, 0, 12, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL))"
              " AS e(exame, tipo, lim1, modo1, rep1, lim2, inf2, sup2, inf3, rinf3, rint3, sup3, rsup3)");
    // Employee g (2000000 + g) of client g mod 500, born between 1960 and
    // 2005, one admission and occupation, one periodic attendance with the
    // clinical exam and audiometry done in the last two years.
    const std::string g = "generate_series(0, " + std::to_string(kFuncionarios - 1) + ") g";
    env->exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, IE_RG, Funcionario, Status)"
               " SELECT 2000000 + g, 'Funcionário ' || g, 0, lpad(g::text, 11, '0'), 'RG' || g, 1, 0 FROM " + g).c_str());
    env->exec(("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo, Est_Civil)"
               " SELECT 2000000 + g, DATE '1960-01-01' + (g * 37) % 16436, g % 2, g % 7 FROM " + g).c_str());
    env->exec(("INSERT INTO Func_Ad (ID_Funcionario, Obito, Tipo_Sanguineo) SELECT 2000000 + g, 1, g % 9 FROM " + g).c_str());
    env->exec(("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario, Nome_Funcionario, Status, Afastado,"
               " ID_Admissao) SELECT 600000 + g % 500, 2000000 + g, g + 1, 'Funcionário ' || g, 0, CASE WHEN g % 50 = 0"
               " THEN 0 ELSE 1 END, 3000000 + g FROM " + g).c_str());
    env->exec(("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Matricula, Status)"
               " SELECT 3000000 + g, 600000 + g % 500, 2000000 + g, DATE '2015-01-05', 'M' || g, 0 FROM " + g).c_str());
    env->exec(("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, ID_MapRisco,"
               " Dta_Inicio, Status) SELECT 3000000 + g, 3500000 + g, 0, 700000 + g % 500, 710000 + g % 500,"
               " 720000 + g % 500, DATE '2015-01-05', 0 FROM " + g).c_str());
    env->exec(("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame, Atendimento,"
               " Tipo_UnidAtend, ID_UnidAtend, ID_Local, Status, Orig_Registro, App) SELECT 4000000 + g, 1,"
               " 600000 + g % 500, 2000000 + g, 3, 0, 0, 1, 0, 1, 1, 1 FROM " + g + " WHERE g % 10 <> 0").c_str());
    env->exec(("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Resultado, Dta_Exame)"
               " SELECT 4000000 + g, e, 2, CURRENT_DATE - (g % 730) FROM " + g + ", (VALUES (1), (790001)) AS x(e)"
               " WHERE g % 10 <> 0").c_str());
    for (const char* t : {"Pessoas", "Pess_Fisica", "Func_Ad", "Cli_Funcionarios", "Func_Admissoes", "Func_Lotacoes",
                          "Cli_MRExames", "Atendimentos", "Atend_Exames", "Cli_AD", "Cli_Contratos"})
        env->exec((std::string("ANALYZE ") + t).c_str());
}

FiltrosConvocacao filtros()
{
    FiltrosConvocacao f;
    f.dtAte = QDate::currentDate().addYears(1);
    return f;
}

// The statement timed: the form's (range 0), or the text of the file named
// by VEMO_BENCH_SQL (range 1: another form of it, e.g. an earlier one printed
// by --sql, timed in the same run to compare).
QString fSQL(std::int64_t iAlternativo)
{
    const QString arquivo = qEnvironmentVariable("VEMO_BENCH_SQL");
    if (iAlternativo == 0)
        return fSQLConvocacao(filtros());
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("VEMO_BENCH_SQL: cannot read " + arquivo.toStdString());
    return QString::fromUtf8(f.readAll()).trimmed();
}

void BM_Servidor(benchmark::State& state)
{
    const FiltrosConvocacao f = filtros();
    const QString sql = fSQL(state.range(0));
    const Params p = fParametrosSQL(fValoresConvocacao(f));
    std::size_t linhas = 0;
    for (auto _ : state) {
        const QList<remote::Value> r = conexao->Call(QStringLiteral("TServerMethods"),
                                                     QStringLiteral("fRetornaDataSetParams"),
                                                     {remote::Value::text(sql), remote::Value::params(p)});
        linhas = r.isEmpty() ? 0 : r.last().toPacket().rows.size();
    }
    state.counters["linhas"] = double(linhas);
}

void BM_Direto(benchmark::State& state)
{
    const FiltrosConvocacao f = filtros();
    const std::string sql =
        fSQL(state.range(0)).replace(QStringLiteral(":Dta_Ate"), QStringLiteral("$1")).toStdString();
    const QByteArray ate = f.dtAte.toString(Qt::ISODate).toLatin1();
    const char* p[] = {ate.constData()};
    std::size_t linhas = 0;
    for (auto _ : state) {
        PGresult* r = PQexecParams(env->direct, sql.c_str(), 1, nullptr, p, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            state.SkipWithError(PQresultErrorMessage(r));
        benchmark::DoNotOptimize(bench::touch(r));
        linhas = std::size_t(PQntuples(r));
        PQclear(r);
    }
    state.counters["linhas"] = double(linhas);
}

void Alternativas(benchmark::internal::Benchmark* b)
{
    b->Arg(0);
    if (!qEnvironmentVariable("VEMO_BENCH_SQL").isEmpty())
        b->Arg(1);
}

BENCHMARK(BM_Servidor)->Name("Convocacao/Servidor")->Apply(Alternativas)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Direto)->Name("Convocacao/Direto")->Apply(Alternativas)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // --sql: the statement timed, to read its plan.
    if (argc > 1 && std::string(argv[1]) == "--sql") {
        std::printf("%s\n", qPrintable(fSQLConvocacao(filtros())));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    try {
        bench::BenchServer server(QStringLiteral("bench_convocacao"));
        env = &server;
        preenche();
        // The direct connection runs the statement as the server's sessions
        // do: without JIT compilation (server/core/Database.cpp).
        server.exec("SET jit = off");
        // --psql: the filled database stays up for plans read by hand
        // (psql with the printed connection), until a line comes on stdin.
        if (argc > 1 && std::string(argv[1]) == "--psql") {
            std::printf("host=%s dbname=%s user=%s\n", PQhost(server.direct), PQdb(server.direct),
                        PQuser(server.direct));
            std::fflush(stdout);
            std::getchar();
            env = nullptr;
            return 0;
        }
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
