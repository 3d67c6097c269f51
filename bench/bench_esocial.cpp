// The employees' eSocial follow-up and batch dismissal over an installation's
// volume, through VemoServer as the program calls it:
//
//   Painel     the eSocial pending-events panel's search of one employer's two
//              months by registration date (TDMFuncionarios.fPesq_eSocialPainel,
//              the rows loaded into a client dataset) over 1,000,000 event rows
//              of five years and 200 employers, 20,000 batches holding their
//              XML documents; with the panel's indexes, then after they are
//              dropped (the same call reading the tables)
//   Desligamento  5,000 employees of one client dismissed, each with an
//              occupation and a risk factor to end: in one batch
//              (fFunc_Desligamento), against 5,000 saves of the admission with
//              its dismissal command "D" (DspFunc_Admissoes), as the admission
//              record dismisses one employee
//
// The rows are made by the database (generate_series), untimed. Between two
// dismissals the admissions, occupations and risk factors are opened again,
// untimed.
//
// Run: build/bin/bench_esocial --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
//      (about a minute to fill the tables, a few minutes in all)

#include "BenchServer.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Memory.h"
#include "platform/remote/RemoteProviderConnection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>

using namespace vemo;
using V = remote::Value;

namespace {

constexpr int kEventos = 1000000;
constexpr int kLotes = 20000;
constexpr int kEmpregadores = 200;
// Employers, workers and the dismissal's people share the key of Pessoas, so their ranges must
// stay apart: 100001 to 100200, 200001 to 220000, and 80000 to 85000.
constexpr int kPrimeiroEmpregador = 100001;
constexpr int kTrabalhadores = 20000;
constexpr int kPrimeiroTrabalhador = 200001;
// The employer searched: one of the 200, its events spread over five years.
constexpr int kEmpregador = kPrimeiroEmpregador + 17;

constexpr int kCliente = 80000;
constexpr int kFuncionarios = 5000;
constexpr int kPrimeiroFuncionario = 80001;

// Points to the server that main owns, and is set only while the tables are filled and the
// benchmarks run.
bench::BenchServer* env = nullptr;
// Remembers that the indexes are gone. The library may call a benchmark function several times to
// settle its iteration count, and nothing here creates the indexes again.
bool semIndices = false;

// Fills the panel's tables, deriving each column from the row number g. Event 500005 gets employer
// 100006, worker 200006, batch 10001 and 2023-07-03, which is also that batch's day. The products
// are widened to bigint because g times 20,000 does not fit in 32 bits, and dividing by the event
// count plus one keeps the last event in batch 20000 instead of 20001.
void preenchePainel()
{
    env->exec("SELECT setseed(0.5)");
    env->exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Status) SELECT g, 'Empregador ' || g, 1, 1, 0"
               " FROM generate_series(" + std::to_string(kPrimeiroEmpregador) + ", "
               + std::to_string(kPrimeiroEmpregador + kEmpregadores - 1) + ") g")
                  .c_str());
    env->exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status)"
               " SELECT g, 'Trabalhador ' || g, 0, lpad(g::text, 11, '0'), 1, 0 FROM generate_series("
               + std::to_string(kPrimeiroTrabalhador) + ", " + std::to_string(kPrimeiroTrabalhador + kTrabalhadores - 1)
               + ") g")
                  .c_str());
    // The batches below refer to response 2, and the events with g % 10 = 5 to response 3.
    env->exec("INSERT INTO eSocial_TabResposta (ID_TabResposta, Tipo, cdResposta, descResposta) VALUES"
              " (1, 1, 201, 'Lote recebido'), (2, 2, 202, 'Lote processado'), (3, 3, 401, 'Evento com erro')");
    // Batches of five years, each with its three documents (about 2 kB each).
    env->exec(("INSERT INTO eSocial_Lotes (ID_LoteEvento, protocoloEnvio, dtGeracao, hrGeracao, tpAmb, AppGeracao,"
               " dhRecepcao, ID_TabResposta, cdResposta, descResposta, Evento_XML, Protocolo_XML, Retorno_XML)"
               " SELECT g, '1.2.' || g, DATE '2021-01-01' + (g * 1826 / " + std::to_string(kLotes) + "), TIME '10:00',"
               " 1 + (g % 2), 1 + (g % 3), (DATE '2021-01-01' + (g * 1826 / " + std::to_string(kLotes) + ") + 1)"
               " + TIME '09:30', 2, 202, 'Lote processado',"
               " convert_to('<eSocial><lote>' || g || '</lote>' || repeat('<evento>x</evento>', 100) || '</eSocial>',"
               " 'UTF8'), convert_to('<protocolo>' || g || '</protocolo>', 'UTF8'),"
               " convert_to('<retorno>' || repeat('<ocorrencia>ok</ocorrencia>', 60) || '</retorno>', 'UTF8')"
               " FROM generate_series(1, " + std::to_string(kLotes) + ") g")
                  .c_str());
    // The events: registered over five years in order, each employer's spread
    // over the whole period; nine in ten went in a batch of their day.
    env->exec(("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, tpOperacao, Situacao, Status, ID_Empresa, ID_Cliente,"
               " ID_Funcionario, ID_Registro, ID_LoteEvento, ID_TabResposta, Id, nrRecibo, Dta_Cad, Hora_Cad)"
               " SELECT g, (ARRAY[2210, 2220, 2230, 2240, 2240, 2240])[1 + g % 6], 1, 1,"
               " CASE WHEN g % 10 = 0 THEN 1 ELSE 4 + g % 3 END, 1, "
               + std::to_string(kPrimeiroEmpregador) + " + g % " + std::to_string(kEmpregadores) + ", "
               + std::to_string(kPrimeiroTrabalhador) + " + g % " + std::to_string(kTrabalhadores)
               + ", g, CASE WHEN g % 10 = 0 THEN NULL ELSE 1 + (g::bigint * " + std::to_string(kLotes) + " / "
               + std::to_string(kEventos + 1) + ")::int END, CASE WHEN g % 10 = 5 THEN 3 END,"
               " 'ID' || lpad(g::text, 34, '0'), '1.1.' || g,"
               " DATE '2021-01-01' + (g::bigint * 1826 / " + std::to_string(kEventos) + ")::int, TIME '08:00'"
               " FROM generate_series(1, " + std::to_string(kEventos) + ") g")
                  .c_str());
    // Besides statistics, VACUUM sets the visibility map, which lets PostgreSQL answer from an
    // index without visiting the table. Left to autovacuum, this could happen in the middle of a
    // measurement.
    env->exec("VACUUM ANALYZE eSocial_Eventos");
    env->exec("VACUUM ANALYZE eSocial_Lotes");
}

// Gives each employee one number for person, admission, occupation and risk link, from 80001 to
// 85000. The updates that reopen the employees and the one-by-one benchmark rely on these being
// equal.
void preencheDesligamento()
{
    const std::string p = std::to_string(kPrimeiroFuncionario);
    // generate_series includes both ends, hence the minus one: the last employee is 85000.
    const std::string u = std::to_string(kPrimeiroFuncionario + kFuncionarios - 1);
    const std::string c = std::to_string(kCliente);
    env->exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Status) VALUES (" + c
               + ", 'Cliente do Desligamento', 1, 1, 0)")
                  .c_str());
    env->exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Funcionario, Status) SELECT g, 'Funcionário ' || g,"
               " 0, 1, 0 FROM generate_series(" + p + ", " + u + ") g")
                  .c_str());
    env->exec(("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Status) SELECT " + c
               + ", g, 'Funcionário ' || g, 0 FROM generate_series(" + p + ", " + u + ") g")
                  .c_str());
    env->exec(("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, codAmb, Status) VALUES (90001, "
               + c + ", 2, 'Produção', 'P1', 0)")
                  .c_str());
    env->exec(("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo) VALUES (90002, " + c
               + ", 'Operador', 'O1')")
                  .c_str());
    env->exec("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco) VALUES (32001, 'Físico do lote', 1)");
    env->exec("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao) VALUES (32001, 32001, 'Ruído do lote')");
    env->exec(("INSERT INTO Func_Admissoes (ID_Cliente, ID_Funcionario, ID_Admissao, Dta_Admissao, Status, Matricula)"
               " SELECT " + c + ", g, g, DATE '2020-01-01', 0, 'M' || g FROM generate_series(" + p + ", " + u + ") g")
                  .c_str());
    // The occupation has no end date and Status 0, so it is open and the dismissal has something
    // to end. The risk link below is left open in the same way.
    env->exec(("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, Dta_Inicio, Status)"
               " SELECT g, g, 0, 90001, 90002, DATE '2020-02-01', 0 FROM generate_series(" + p + ", " + u + ") g")
                  .c_str());
    env->exec(("INSERT INTO Func_LotaRiscos (ID_Ocupacao, ID_OcupRisco, ID_Risco, ID_Agente, Dta_Inicio)"
               " SELECT g, g, 32001, 32001, DATE '2020-02-01' FROM generate_series(" + p + ", " + u + ") g")
                  .c_str());
    // The client's employee rows were inserted before the admissions existed, so their current
    // admission and occupation are filled in here. Both equal the employee's number.
    env->exec(("UPDATE Cli_Funcionarios SET ID_Admissao = ID_Funcionario, ID_Ocupacao = ID_Funcionario WHERE ID_Cliente = "
               + c)
                  .c_str());
    env->exec("VACUUM ANALYZE");
}

// The employees employed again, their occupations and risk factors open.
void reabreDesligamento()
{
    // Restores with plain updates the status, the end dates and the current admission and
    // occupation. If the dismissal comes to change another column, it must be reset here too, or
    // later iterations would start from a different state than the first.
    const std::string c = std::to_string(kCliente);
    env->exec(("UPDATE Func_Admissoes SET Status = 0, Dta_Demissao = NULL WHERE ID_Cliente = " + c).c_str());
    env->exec(("UPDATE Func_Lotacoes SET Status = 0, Dta_Final = NULL WHERE ID_Admissao BETWEEN "
               + std::to_string(kPrimeiroFuncionario) + " AND " + std::to_string(kPrimeiroFuncionario + kFuncionarios))
                  .c_str());
    env->exec(("UPDATE Func_LotaRiscos SET Dta_Final = NULL WHERE ID_Ocupacao BETWEEN "
               + std::to_string(kPrimeiroFuncionario) + " AND " + std::to_string(kPrimeiroFuncionario + kFuncionarios))
                  .c_str());
    env->exec(("UPDATE Cli_Funcionarios SET ID_Admissao = ID_Funcionario, ID_Ocupacao = ID_Funcionario"
               " WHERE ID_Cliente = " + c)
                  .c_str());
    // Each update leaves dead row versions behind, thousands per table and iteration, which would
    // slow the later iterations. VACUUM cannot run inside a transaction block, so this must not be
    // wrapped in one.
    env->exec("VACUUM ANALYZE Func_Admissoes, Func_Lotacoes, Func_LotaRiscos, Cli_Funcionarios");
}

// Measures one search, from the call to the rows loaded in a client dataset. The searched
// employer's events have g % 200 = 17, so g % 10 is 7 for them: each one has a batch and none
// refers to a response row.
void BM_Painel(benchmark::State& state, bool comIndice)
{
    // The drop is permanent for this database, so the variant with indexes has to finish before
    // this one starts.
    if (!comIndice && !semIndices) {
        // IF EXISTS turns a wrong name into no error at all. These names must follow the schema,
        // or an index that was renamed there would stay and the two variants would measure the
        // same thing.
        for (const char* i : {"IX_eSocial_Eventos_Cliente_Cad", "IX_eSocial_Eventos_Cad", "IX_eSocial_Eventos_Lote",
                              "IX_eSocial_Lotes_Geracao", "IX_eSocial_Lotes_Recepcao"})
            env->exec((std::string("DROP INDEX IF EXISTS ") + i).c_str());
        env->exec("ANALYZE eSocial_Eventos");
        semIndices = true;
    }
    // Connected before the loop, so the login is not part of the figure.
    auto c = env->connect();
    // Two months of 2024: about 170 of the employer's events.
    const QList<V> filtro = {V::int32(kEmpregador), V::int32(0), V::int16(0), V::int16(0), V::int32(0), V::int32(0),
                             V::int16(0), V::dateTime(QDate(2024, 3, 1).startOfDay()),
                             V::dateTime(QDate(2024, 4, 30).startOfDay()), V::int16(0), V::int16(0)};
    ClientDataSet cds;
    for (auto _ : state) {
        const QList<V> r = c->Call(QStringLiteral("TDMFuncionarios"), QStringLiteral("fPesq_eSocialPainel"), filtro);
        // The rows are the last value of the reply, as a wire packet.
        cds.SetDataFromWire(r.last().toPacketBytes());
        benchmark::DoNotOptimize(cds.RecordCount());
    }
    // Taken from the last load. The employer's 5,000 events over 1,826 days give about 167 for
    // these 61 days, so a count far from that means the filter or the data has changed.
    state.counters["rows"] = cds.RecordCount();
}

// Yesterday, counted from the day of the run and so later than the seeded admissions of 2020. Both
// dismissal benchmarks use it, which keeps their work comparable.
QDate dataDesligamento()
{
    return QDate::currentDate().addDays(-1);
}

void BM_Desligamento_Lote(benchmark::State& state)
{
    auto c = env->connect();
    // One row per employee with the date left null; the common date travels once, as text, among
    // the call's parameters. The packet is built before the loop and sent unchanged in each
    // iteration.
    DataPacket lote;
    lote.fields = {FieldDef{QStringLiteral("ID_Funcionario"), FieldType::Integer},
                   FieldDef{QStringLiteral("Dta_Desligamento"), FieldType::Date}};
    for (int i = 0; i < kFuncionarios; ++i)
        lote.rows.push_back({kPrimeiroFuncionario + i, QVariant()});
    const QList<V> params = {V::int32(1), V::int32(kCliente), V::int32(0),
                             V::text(dataDesligamento().toString(QStringLiteral("dd/MM/yyyy"))), V::int16(0),
                             V::packet(lote)};
    for (auto _ : state) {
        // Reopening at the start of the iteration, not at its end, also covers the first one,
        // whatever state an earlier benchmark left.
        state.PauseTiming();
        reabreDesligamento();
        state.ResumeTiming();
        const QList<V> r = c->Call(QStringLiteral("TDMFuncionarios"), QStringLiteral("fFunc_Desligamento"), params);
        // The call reports its outcome in the last value of the reply. Without this check a
        // refused batch would be recorded as a very fast one.
        if (r.isEmpty() || !r.last().toBool())
            throw std::runtime_error("fFunc_Desligamento failed");
    }
    state.counters["employees"] = kFuncionarios;
}

// The counterpart of the batch: one ApplyUpdates call per employee, so an iteration holds 5,000
// separate saves.
void BM_Desligamento_UmPorUm(benchmark::State& state)
{
    auto c = env->connect();
    // Works through the raw pointer of c, so c must be declared first in order to be destroyed
    // last.
    remote::RemoteProviderConnection dm(c.get(), QStringLiteral("TDMFuncionarios"));
    const QDate data = dataDesligamento();
    const QString texto = data.toString(QStringLiteral("dd/MM/yyyy"));
    Delta delta;
    delta.fields = {FieldDef{QStringLiteral("ID_Admissao"), FieldType::Integer},
                    FieldDef{QStringLiteral("ID_Cliente"), FieldType::Integer},
                    FieldDef{QStringLiteral("ID_Funcionario"), FieldType::Integer},
                    FieldDef{QStringLiteral("Status"), FieldType::SmallInt},
                    FieldDef{QStringLiteral("Dta_Demissao"), FieldType::Date}};
    // Marks the admission number as the key that identifies the row to update.
    delta.fields[0].providerFlags |= pfInKey;
    delta.rows.resize(1);
    delta.rows[0].state = RowState::Modified;
    for (auto _ : state) {
        state.PauseTiming();
        reabreDesligamento();
        state.ResumeTiming();
        for (int i = 0; i < kFuncionarios; ++i) {
            const int id = kPrimeiroFuncionario + i;
            // The values follow the order of delta.fields. The id stands for both admission and
            // employee, and between old and new only the status, 0 to 1, and the dismissal date,
            // null to yesterday, differ.
            delta.rows[0].oldValues = {id, kCliente, id, 0, QVariant()};
            delta.rows[0].newValues = {id, kCliente, id, 1, data};
            // The command text for the first employee is D80000;80001; followed by the date and a
            // closing semicolon.
            const ApplyResult r = dm.ApplyUpdates(QStringLiteral("DspFunc_Admissoes"), delta, 0,
                                                  QStringLiteral("D%1;%2;%3;").arg(kCliente).arg(id).arg(texto));
            if (!r.errors.isEmpty())
                throw std::runtime_error(r.errors.first().message.toStdString());
        }
    }
    state.counters["employees"] = kFuncionarios;
}

} // namespace

int main(int argc, char** argv)
{
    vemo::tuneMemoryAllocator();
    QCoreApplication app(argc, argv);
    // Registration order is run order by default, and it matters here: the second variant drops
    // the indexes that the first one needs.
    benchmark::RegisterBenchmark("Painel_DoisMeses/ComIndice", BM_Painel, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Painel_DoisMeses/SemIndice", BM_Painel, false)->Unit(benchmark::kMillisecond);
    // Fixed iterations keep the library from repeating the costly reopening while it looks for a
    // count. Wall time is used because the work is done in the server and the database.
    benchmark::RegisterBenchmark("Desligamento_5000/Lote", BM_Desligamento_Lote)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    // One iteration is already 5,000 saves. Times are reported per iteration, so the figure
    // compares directly with the batch's three.
    benchmark::RegisterBenchmark("Desligamento_5000/UmPorUm", BM_Desligamento_UmPorUm)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    try {
        bench::BenchServer e(QStringLiteral("vemo_bench_esocial"));
        env = &e;
        // Both sets of tables are filled before the first benchmark, and the second fill ends with
        // a VACUUM ANALYZE of the whole database.
        preenchePainel();
        preencheDesligamento();
        benchmark::RunSpecifiedBenchmarks();
        // Cleared while the server still exists, so the pointer does not outlast it.
        env = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_esocial: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
