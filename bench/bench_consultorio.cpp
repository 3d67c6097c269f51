// The consulting room's queue of one doctor through VemoServer, with
// 1,000,000 attendance exam rows in the table (250,000 attendances of 250
// days at 10 units, four exams each), side by side with the same statements
// run straight on PostgreSQL:
//
//   Fila/Provider  the GetData of DspAtendimentosMed and DspAtend_ExamesMed
//                  (one unit, one day, one doctor or speech therapist), as the
//                  form loads the queue of each kind
//   Fila/Direct    the two statements those providers run, on the cluster's
//                  own connection
//
// The rows are made with generate_series, before the runs (untimed).
// Run: build/bin/bench_consultorio --benchmark_repetitions=5

#include "BenchServer.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Memory.h"
#include "platform/remote/RemoteProviderConnection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>

using namespace vemo;

namespace {

// Seeds a database with attendances and exams, then times loading one doctor's queue and one
// speech therapist's queue for a single unit and day. One benchmark opens two client datasets
// through the application server; the other sends equivalent SQL over libpq with the same filter
// values. Both reach the server through env, which main sets after seeding and clears before the
// server goes away. The seed and the filters depend on the same ID ranges and on the same day
// offset, so they must change together.
constexpr int kCliente = 90000;
constexpr int kUnidade = 90001;  // units 90001..90010
constexpr int kMedico = 90011;   // doctors 90011..90015
constexpr int kFono = 90016;
// Any offset from 1 to 249 falls on a day with its full 1,000 attendances; day 0 has 999, as the
// series starts at 1, and day 250 has one.
constexpr int kDiasAtras = 3;    // the day of the queue

// Not owned: it points at the local server in main and is valid only while the benchmarks run.
bench::BenchServer* env = nullptr;

// What the two providers run (server/atendimentos/Consultorio.cpp), with
// positional parameters.
const char* const kPaciente =
    " C.Nome AS Nome_Cliente, C.Cod_Cliente, F.Nome AS Nome_Funcionario, PF.Sexo, PF.Dta_Nascimento,"
    " COALESCE(PF.Foto, 1) AS Foto, F.Nro_Docto AS CPF, CLS.Descricao AS Nome_Estab, CLS.codAmb AS Cod_Estab,"
    " CL.Descricao AS Dsc_Amb, CL.codAmb, CG.Descricao AS Dsc_Cargo, CG.Cod_Cargo";
// Supplies the aliases C, F, PF, CLS, CL and CG that kPaciente selects from, and expects the
// attendance to be aliased A already. The inner joins drop an attendance without its client or
// employee, while the left joins keep it with nulls.
const char* const kJuncoes =
    " INNER JOIN Pessoas C ON C.ID_Pessoa = A.ID_Cliente INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario"
    " LEFT OUTER JOIN Pess_Fisica PF ON PF.ID_Pessoa = A.ID_Funcionario"
    " LEFT OUTER JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = A.ID_Local AND A.ID_Local > 0"
    " LEFT OUTER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao"
    " LEFT OUTER JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo";

// The test on Tipo_Exame sits in the join condition, not in WHERE, so an attendance of a type
// outside 2 to 7 stays in the queue with a null RExMedico. The first parameter only has to be 0 or
// 1 and selects nothing else.
std::string sqlAtendimentos()
{
    return std::string("SELECT A.*,") + kPaciente + ", ME.Nome AS Nome_Medico, EM.Resultado AS RExMedico"
           + " FROM Atendimentos A" + kJuncoes
           + " LEFT OUTER JOIN Pessoas ME ON ME.ID_Pessoa = A.ID_Medico"
             " LEFT OUTER JOIN Atend_Exames EM ON EM.ID_Atendimento = A.ID_Atendimento"
             " AND EM.ID_Exame = A.Tipo_Exame AND A.Tipo_Exame BETWEEN 2 AND 7"
             " WHERE CAST($1 AS integer) IN (0, 1) AND A.ID_UnidAtend = $2 AND A.ID_Medico = $3 AND A.Dta_Cad = $4"
             " ORDER BY A.Dta_IniAtend, A.ID_Atendimento";
}

// Returns one row per exam, not per attendance. Unit, professional and date are filtered on the
// exam row's own columns, which the seed copies from the attendance, except for the professional
// of exam 8.
std::string sqlExames()
{
    return std::string("SELECT AE.*, A.ID_Cliente, A.ID_Empresa, A.ID_Funcionario, A.ID_Local, A.ID_Prestadora,"
                       " A.Tipo_Exame, A.Atendimento, A.Status AS StatusAtend, A.Dta_IniAtend, A.Cod_Senha,")
           + kPaciente
           + ", PR.Nome AS Nome_Medico FROM Atend_Exames AE INNER JOIN Atendimentos A"
             " ON A.ID_Atendimento = AE.ID_Atendimento"
           + kJuncoes
           + " LEFT OUTER JOIN Pessoas PR ON PR.ID_Pessoa = AE.ID_Profissional"
             " WHERE AE.ID_UnidAtend = $1 AND AE.ID_Exame = $2 AND AE.ID_Profissional = $3 AND AE.Dta_Cad = $4"
             " ORDER BY A.Dta_IniAtend, A.ID_Atendimento";
}

// The seed places its days relative to the database's CURRENT_DATE, while this uses the local
// date. If the two differ by a day, the filter still lands on a full day.
QDate dia()
{
    return QDate::currentDate().addDays(-kDiasAtras);
}

// The order matters for the last steps: the exams are derived from the attendances already
// inserted, and ANALYZE comes after all the rows.
void semeia(bench::BenchServer& e)
{
    e.exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (90000, 'Cliente Fila', 1, 0)");
    e.exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa, Status) SELECT g, 'Unidade ' || g, 1, 0"
           " FROM generate_series(90001, 90010) g");
    e.exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Status) SELECT g, 'Profissional ' || g, 0"
           " FROM generate_series(90011, 90016) g");
    // Products with these IDs that already exist are left as they are.
    e.exec("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (8, 'Audiometria', 0, 0),"
           " (90100, 'Acuidade Visual', 0, 0), (90101, 'Espirometria', 0, 0) ON CONFLICT DO NOTHING");
    // Creates 50,000 employees, 1000001 to 1050000, the range that 1000001 + g % 50000 draws from
    // in the attendances below.
    e.exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Funcionario, Status)"
           " SELECT g, 'Funcionário ' || g, lpad(g::text, 11, '0'), 1, 0 FROM generate_series(1000001, 1050000) g");
    // Birth dates spread over 7,000 days, from 1980-01-01 to 1999-03-01.
    e.exec("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo, Foto)"
           " SELECT g, DATE '1980-01-01' + (g % 7000), g % 2, g % 2 FROM generate_series(1000001, 1050000) g");
    e.exec("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Status)"
           " SELECT 90000, g, 0 FROM generate_series(1000001, 1050000) g");
    // 1,000 attendances a day: 100 at each unit, 20 of each doctor.
    e.exec("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Cod_Senha, Tipo_Exame,"
           " ID_UnidAtend, ID_Medico, ID_Local, Dta_IniAtend, Status, Dta_Cad)"
           " SELECT g, 1, 90000, 1000001 + g % 50000, (g % 1000)::text, 2 + g % 5, 90001 + g % 10,"
           " 90011 + (g / 10) % 5, 0, (CURRENT_DATE - g / 1000) + (g % 1000) * INTERVAL '30 seconds',"
           " CASE WHEN g / 1000 > 0 THEN 1 ELSE 0 END, CURRENT_DATE - g / 1000 FROM generate_series(1, 250000) g");
    // Each attendance yields four different exams, since its Tipo_Exame is 2 to 6 and cannot equal
    // 8, 90100 or 90101. Exam 8 goes to professional 90016 and the others to the attendance's
    // doctor. For day 3 at unit 90001, g = 3000, 3050 and so on to 3950 gives doctor 90011 a queue
    // of 20 attendances, while professional 90016 has 100 exams there.
    e.exec("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Resultado, ID_UnidAtend, ID_Profissional, Dta_Cad)"
           " SELECT A.ID_Atendimento, X.Exame, A.ID_Atendimento % 4, A.ID_UnidAtend,"
           " CASE WHEN X.Exame = 8 THEN 90016 ELSE A.ID_Medico END, A.Dta_Cad"
           " FROM Atendimentos A CROSS JOIN LATERAL (VALUES (A.Tipo_Exame), (8), (90100), (90101)) X(Exame)");
    // Gives the planner statistics on the bulk-loaded rows before anything is timed.
    e.exec("ANALYZE");
}

void BM_Fila_Provider(benchmark::State& state)
{
    auto c = env->connect();
    // Holds a raw pointer to the connection. Declaration order keeps this right at the end: the
    // datasets are destroyed first, then this object, then the connection.
    remote::RemoteProviderConnection dm(c.get(), QStringLiteral("TDMAtendimentos"));
    ClientDataSet atend, exames;
    for (ClientDataSet* ds : {&atend, &exames})
        ds->SetRemoteServer(&dm);
    atend.SetProviderName(QStringLiteral("DspAtendimentosMed"));
    // These values must match the text parameters of BM_Fila_Direct, or the two timings would
    // cover different rows.
    atend.params().add(QStringLiteral("Filtro"), FieldType::SmallInt, 1);
    atend.params().add(QStringLiteral("ID_UnidAtend"), FieldType::Integer, kUnidade);
    atend.params().add(QStringLiteral("ID_Medico"), FieldType::Integer, kMedico);
    atend.params().add(QStringLiteral("Dta_Cad"), FieldType::Date, dia());
    exames.SetProviderName(QStringLiteral("DspAtend_ExamesMed"));
    exames.params().add(QStringLiteral("ID_UnidAtend"), FieldType::Integer, kUnidade);
    exames.params().add(QStringLiteral("ID_Exame"), FieldType::Integer, 8);
    exames.params().add(QStringLiteral("ID_Profissional"), FieldType::Integer, kFono);
    exames.params().add(QStringLiteral("Dta_Cad"), FieldType::Date, dia());
    for (auto _ : state) {
        // Closing first makes each iteration load the queues anew; the connection and the
        // parameters are set up once, outside the timing.
        atend.Close();
        atend.Open();
        exames.Close();
        exames.Open();
        benchmark::DoNotOptimize(atend.RecordCount() + exames.RecordCount());
    }
    // The datasets are still open from the last iteration; with the seeded data the counts are 20
    // attendances and 100 exams.
    state.counters["attendances"] = atend.RecordCount();
    state.counters["exams"] = exames.RecordCount();
}

void BM_Fila_Direct(benchmark::State& state)
{
    const std::string a = sqlAtendimentos(), x = sqlExames();
    const QByteArray data = dia().toString(Qt::ISODate).toLatin1();
    const std::string unidade = std::to_string(kUnidade), medico = std::to_string(kMedico),
                      fono = std::to_string(kFono);
    // These arrays only borrow pointers, so the strings and the date's byte array must live until
    // the loop ends. The values go as text, with the types left to the server to infer.
    const char* pa[] = {"1", unidade.c_str(), medico.c_str(), data.constData()};
    const char* px[] = {unidade.c_str(), "8", fono.c_str(), data.constData()};
    std::size_t linhas = 0;
    for (auto _ : state) {
        PGresult* r1 = PQexecParams(env->direct, a.c_str(), 4, nullptr, pa, nullptr, nullptr, 0);
        PGresult* r2 = PQexecParams(env->direct, x.c_str(), 4, nullptr, px, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(bench::touch(r1) + bench::touch(r2));
        // The sum should be 120, the 20 attendances and 100 exams that the provider run reports
        // separately.
        linhas = std::size_t(PQntuples(r1) + PQntuples(r2));
        PQclear(r1);
        PQclear(r2);
    }
    state.counters["rows"] = double(linhas);
}

} // namespace

BENCHMARK(BM_Fila_Provider)->Name("Fila/Provider")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fila_Direct)->Name("Fila/Direct")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    vemo::tuneMemoryAllocator();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Failures while starting the server, seeding or running arrive here as exceptions and end the
    // program with code 1.
    try {
        bench::BenchServer e(QStringLiteral("vemo_bench_consultorio"));
        semeia(e);
        env = &e;
        benchmark::RunSpecifiedBenchmarks();
        env = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_consultorio: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
