// The reception desk's day list of one unit through VemoServer, with
// 1,000,000 attendances in the table (500 days, 2,000 a day at 10 units: the
// desk's unit has 2,000 of them on the chosen day), side by side with the
// same statement run straight on PostgreSQL:
//
//   Recepcao/Provider  the GetData of DspAtendimentosDia (Filtro 0, the unit,
//                      the day), as the desk loads its grid
//   Recepcao/Direct    the statement that provider runs, on the cluster's own
//                      connection
//
// The rows are made with generate_series, before the runs (untimed).
// Run: build/bin/bench_recepcao --benchmark_repetitions=5

#include "BenchServer.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Memory.h"
#include "platform/remote/RemoteProviderConnection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>

using namespace vemo;

namespace {

constexpr int kUnidade = 91001; // the desk's unit; the other days' rows at 91002..91010
constexpr int kDiasAtras = 3;   // the day of the grid

bench::BenchServer* env = nullptr;

// What the provider runs (server/atendimentos/Consultorio.cpp), with
// positional parameters.
std::string sqlDia()
{
    return "SELECT A.*, C.Nome AS Nome_Cliente, C.Cod_Cliente, F.Nome AS Nome_Funcionario, PF.Sexo,"
           " PF.Dta_Nascimento, COALESCE(PF.Foto, 1) AS Foto, F.Nro_Docto AS CPF, CLS.Descricao AS Nome_Estab,"
           " CLS.codAmb AS Cod_Estab, CL.Descricao AS Dsc_Amb, CL.codAmb, CG.Descricao AS Dsc_Cargo, CG.Cod_Cargo,"
           " ME.Nome AS Nome_Medico, EM.Resultado AS RExMedico FROM Atendimentos A"
           " INNER JOIN Pessoas C ON C.ID_Pessoa = A.ID_Cliente INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario"
           " LEFT OUTER JOIN Pess_Fisica PF ON PF.ID_Pessoa = A.ID_Funcionario"
           " LEFT OUTER JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = A.ID_Local AND A.ID_Local > 0"
           " LEFT OUTER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao"
           " LEFT OUTER JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo"
           " LEFT OUTER JOIN Pessoas ME ON ME.ID_Pessoa = A.ID_Medico"
           " LEFT OUTER JOIN Atend_Exames EM ON EM.ID_Atendimento = A.ID_Atendimento"
           " AND EM.ID_Exame = A.Tipo_Exame AND A.Tipo_Exame BETWEEN 2 AND 7"
           " WHERE CAST($1 AS integer) IN (0, 1) AND A.ID_UnidAtend = $2 AND A.Dta_Cad = $3"
           " ORDER BY A.Dta_IniAtend, A.ID_Atendimento";
}

QDate dia()
{
    return QDate::currentDate().addDays(-kDiasAtras);
}

void semeia(bench::BenchServer& e)
{
    e.exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (91000, 'Cliente Recepção', 1, 0)");
    e.exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa, Status) SELECT g, 'Unidade ' || g, 1, 0"
           " FROM generate_series(91001, 91010) g");
    e.exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Status) SELECT g, 'Médico ' || g, 0"
           " FROM generate_series(91011, 91015) g");
    e.exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Funcionario, Status)"
           " SELECT g, 'Funcionário ' || g, lpad(g::text, 11, '0'), 1, 0 FROM generate_series(2000001, 2050000) g");
    e.exec("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo, Foto)"
           " SELECT g, DATE '1980-01-01' + (g % 7000), g % 2, g % 2 FROM generate_series(2000001, 2050000) g");
    e.exec("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Status)"
           " SELECT 91000, g, 0 FROM generate_series(2000001, 2050000) g");
    // 2,000 attendances a day: on the grid's day all at the desk's unit,
    // on the other days spread over the ten units.
    e.exec("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Cod_Senha, Tipo_Exame,"
           " ID_UnidAtend, ID_Medico, ID_Local, Dta_IniAtend, Status, Dta_Cad)"
           " SELECT g, 1, 91000, 2000001 + g % 50000, (g % 2000)::text, 2 + g % 5,"
           " CASE WHEN g / 2000 = 3 THEN 91001 ELSE 91001 + g % 10 END, 91011 + g % 5, 0,"
           " (CURRENT_DATE - g / 2000) + (g % 2000) * INTERVAL '15 seconds', g % 2, CURRENT_DATE - g / 2000"
           " FROM generate_series(0, 999999) g");
    e.exec("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Resultado, ID_UnidAtend, ID_Profissional, Dta_Cad)"
           " SELECT ID_Atendimento, Tipo_Exame, ID_Atendimento % 3, ID_UnidAtend, ID_Medico, Dta_Cad"
           " FROM Atendimentos WHERE Dta_Cad = CURRENT_DATE - 3");
    e.exec("ANALYZE");
}

void BM_Recepcao_Provider(benchmark::State& state)
{
    auto c = env->connect();
    remote::RemoteProviderConnection dm(c.get(), QStringLiteral("TDMAtendimentos"));
    ClientDataSet lista;
    lista.SetRemoteServer(&dm);
    lista.SetProviderName(QStringLiteral("DspAtendimentosDia"));
    lista.params().add(QStringLiteral("Filtro"), FieldType::SmallInt, 0);
    lista.params().add(QStringLiteral("ID_UnidAtend"), FieldType::Integer, kUnidade);
    lista.params().add(QStringLiteral("Dta_Cad"), FieldType::Date, dia());
    for (auto _ : state) {
        lista.Close();
        lista.Open();
        benchmark::DoNotOptimize(lista.RecordCount());
    }
    state.counters["attendances"] = lista.RecordCount();
}

void BM_Recepcao_Direct(benchmark::State& state)
{
    const std::string s = sqlDia();
    const QByteArray data = dia().toString(Qt::ISODate).toLatin1();
    const std::string unidade = std::to_string(kUnidade);
    const char* p[] = {"0", unidade.c_str(), data.constData()};
    std::size_t linhas = 0;
    for (auto _ : state) {
        PGresult* r = PQexecParams(env->direct, s.c_str(), 3, nullptr, p, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(bench::touch(r));
        linhas = std::size_t(PQntuples(r));
        PQclear(r);
    }
    state.counters["rows"] = double(linhas);
}

} // namespace

BENCHMARK(BM_Recepcao_Provider)->Name("Recepcao/Provider")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recepcao_Direct)->Name("Recepcao/Direct")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    vemo::tuneMemoryAllocator();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        bench::BenchServer e(QStringLiteral("vemo_bench_recepcao"));
        semeia(e);
        env = &e;
        benchmark::RunSpecifiedBenchmarks();
        env = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_recepcao: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
