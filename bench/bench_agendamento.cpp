// The appointment book through VemoServer, with 200,000 bookings in the
// table (400 days, 500 a day over 10 units and 5 doctors each), side by side
// with the same statements run straight on PostgreSQL:
//
//   Agendamento/GradeDia/Provider   one doctor's day grid as the form builds
//                                   it: the GetData of DspAgendamento (unit,
//                                   doctor, day), the day's management row
//                                   (DspAgendamento_Cfg), the doctor's
//                                   timetable row (fRetornaDataSet) and the
//                                   grid (pMontaGrade)
//   Agendamento/GradeDia/Direct     the three statements on the cluster's own
//                                   connection, and the same grid
//   Agendamento/Mes/Provider        the free slots of every day of a month of
//                                   that doctor: the doctor's week read once,
//                                   then each day's bookings and management
//                                   row and its grid
//   Agendamento/Mes/Direct          the same straight on PostgreSQL
//
// The rows are made with generate_series, before the runs (untimed).
// Run: build/bin/bench_agendamento --benchmark_repetitions=5

#include "BenchServer.h"

#include "clinic/UAgendamentoRegras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Memory.h"
#include "platform/remote/RemoteProviderConnection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>

using namespace vemo;
using namespace vemo::clinic;

namespace {

constexpr int kUnidade = 1;       // the logged company's clinic; the others 93001..93009
constexpr int kMedico = 93011;    // doctors 93011..93015
const QDate kDia(2027, 3, 1);     // a Monday, 30 bookings of the doctor

bench::BenchServer* env = nullptr;

void semeia(bench::BenchServer& e)
{
    e.exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (93000, 'Cliente Agenda', 1, 0)");
    e.exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa, Status) SELECT g, 'Unidade ' || g, 1, 0"
           " FROM generate_series(93001, 93009) g");
    e.exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Status) SELECT g, 'Médico ' || g, 0"
           " FROM generate_series(93011, 93015) g");
    e.exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status)"
           " SELECT g, 'Funcionário ' || g, 1, 0 FROM generate_series(3000001, 3050000) g");
    e.exec("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario, Status)"
           " SELECT 93000, g, g - 3000000, 0 FROM generate_series(3000001, 3050000) g");
    // The doctors' week: 08:00-17:00, break 12:00-13:00, 15-minute slots.
    e.exec("INSERT INTO Usu_MedHorario (ID_Usuario, ID_Empresa, Dia_Semana, Atende, Atend_Hora_Ini, Atend_Inter_Ini,"
           " Atend_Inter_Fin, Atend_Hora_Fin, Atend_Intervalo, Atend_Max_Manha, Atend_Max_Tarde, Encaixes)"
           " SELECT m, u, d, 0, 800, 1200, 1300, 1700, 15, 20, 20, 2 FROM generate_series(93011, 93015) m,"
           " (SELECT 1 AS u UNION ALL SELECT generate_series(93001, 93009)) un, generate_series(2, 6) d");
    // 500 bookings a day from 2027-01-01 on: 50 at each unit, 10 of each
    // doctor, one every 15 minutes from 08:00; the chosen day gives the
    // doctor 30 at unit 1.
    e.exec("INSERT INTO Agendamento (ID_Agendamento, ID_UnidAtend, ID_Cliente, ID_Funcionario, ID_Medico,"
           " Dta_Agendamento, Tipo_Exame, Encaixe, Status, Tipo_Agendamento, Hora_IniAgendamento, Hora_FinAgendamento,"
           " ID_Local)"
           " SELECT g, CASE WHEN g % 10 = 0 THEN 1 ELSE 93000 + g % 10 END, 93000, 3000001 + g % 50000,"
           " 93011 + (g / 10) % 5, DATE '2027-01-01' + g / 500, 2 + g % 5, 1, g % 4, 0,"
           " TIME '08:00' + ((g / 50) % 10) * INTERVAL '15 minutes', TIME '08:15' + ((g / 50) % 10) * INTERVAL '15 minutes', 0"
           " FROM generate_series(0, 199999) g");
    e.exec("INSERT INTO Agendamento (ID_Agendamento, ID_UnidAtend, ID_Cliente, ID_Funcionario, ID_Medico,"
           " Dta_Agendamento, Tipo_Exame, Encaixe, Status, Tipo_Agendamento, Hora_IniAgendamento, Hora_FinAgendamento,"
           " ID_Local)"
           " SELECT 300000 + g, 1, 93000, 3000001 + g, 93011, DATE '2027-03-01', 3, 1, 0, 0,"
           " TIME '13:00' + g * INTERVAL '15 minutes', TIME '13:15' + g * INTERVAL '15 minutes', 0"
           " FROM generate_series(0, 15) g");
    e.exec("INSERT INTO Agendamento_Cfg (ID_UnidAtend, Dta_Agendamento, Bloqueo_Horario, Bloqueo_DiaInteiro,"
           " Hora_IniBloqueo, Hora_FinBloqueo) SELECT 1, DATE '2027-03-01' + d, 0, 1, 1500, 1600"
           " FROM generate_series(0, 30, 7) d");
    e.exec("ANALYZE");
}

// A booking of the dataset's current row.
AgendamentoDia agendamentoDe(ClientDataSet& ds)
{
    AgendamentoDia a;
    a.iID = ds.FieldByName(QStringLiteral("ID_Agendamento"))->AsInteger();
    a.iCliente = ds.FieldByName(QStringLiteral("ID_Cliente"))->AsInteger();
    a.sNomeCliente = ds.FieldByName(QStringLiteral("Nome_Cliente"))->AsString();
    a.sNomeFuncionario = ds.FieldByName(QStringLiteral("Nome_Funcionario"))->AsString();
    a.iTipoExame = ds.FieldByName(QStringLiteral("Tipo_Exame"))->AsInteger();
    a.iEncaixe = ds.FieldByName(QStringLiteral("Encaixe"))->AsInteger();
    a.iStatus = ds.FieldByName(QStringLiteral("Status"))->AsInteger();
    a.iTipoAgendamento = ds.FieldByName(QStringLiteral("Tipo_Agendamento"))->AsInteger();
    a.tIni = ds.FieldByName(QStringLiteral("Hora_IniAgendamento"))->AsTime();
    a.tFin = ds.FieldByName(QStringLiteral("Hora_FinAgendamento"))->AsTime();
    return a;
}

QList<AgendamentoDia> agendamentosDe(ClientDataSet& ds)
{
    QList<AgendamentoDia> l;
    for (ds.First(); !ds.Eof(); ds.Next())
        l << agendamentoDe(ds);
    return l;
}

BloqueioDia bloqueioDe(ClientDataSet& cfg)
{
    if (cfg.IsEmpty())
        return {};
    auto i = [&](const char* c) { return cfg.FieldByName(QString::fromLatin1(c))->AsInteger(); };
    return fBloqueioDia(true, i("Bloqueo_Horario"), i("Bloqueo_DiaInteiro"), i("Hora_IniBloqueo"), i("Hora_FinBloqueo"));
}

HorarioMedico horarioDe(ClientDataSet& h)
{
    HorarioMedico x;
    if (h.IsEmpty())
        return x;
    auto i = [&](const char* c) { return h.FieldByName(QString::fromLatin1(c))->AsInteger(); };
    x.bExiste = true;
    x.iHoraIni = i("Atend_Hora_Ini");
    x.iInterIni = i("Atend_Inter_Ini");
    x.iInterFin = i("Atend_Inter_Fin");
    x.iHoraFin = i("Atend_Hora_Fin");
    x.iIntervalo = i("Atend_Intervalo");
    x.iMaxManha = i("Atend_Max_Manha");
    x.iMaxTarde = i("Atend_Max_Tarde");
    x.iEncaixes = i("Encaixes");
    return x;
}

const char* kSqlHorario = "SELECT UM.Atend_Hora_Ini,UM.Atend_Inter_Ini,UM.Atend_Inter_Fin,UM.Atend_Hora_Fin,"
                          "UM.Atend_Max_Manha,UM.Atend_Max_Tarde,UM.Atend_Intervalo,UM.Atend_Recepcao,UM.Encaixes,"
                          "UM.Dia_Semana FROM Usu_MedHorario UM WHERE UM.ID_Usuario = %1 AND UM.ID_Empresa = %2";

// The provider datasets of the form on one connection.
struct Agenda {
    std::unique_ptr<remote::RemoteConnection> c = env->connect();
    remote::RemoteProviderConnection dm{c.get(), QStringLiteral("TDMAgendamento")};
    ClientDataSet agendamentos, cfg;

    Agenda()
    {
        agendamentos.SetRemoteServer(&dm);
        agendamentos.SetProviderName(QStringLiteral("DspAgendamento"));
        agendamentos.params().add(QStringLiteral("ID_UnidAtend"), FieldType::Integer, kUnidade);
        agendamentos.params().add(QStringLiteral("ID_Medico"), FieldType::Integer, kMedico);
        agendamentos.params().add(QStringLiteral("Dta_Agendamento"), FieldType::Date, kDia);
        cfg.SetRemoteServer(&dm);
        cfg.SetProviderName(QStringLiteral("DspAgendamento_Cfg"));
        cfg.params().add(QStringLiteral("ID_UnidAtend"), FieldType::Integer, kUnidade);
        cfg.params().add(QStringLiteral("Dta_Agendamento"), FieldType::Date, kDia);
    }

    // Opens the day's bookings and management row and builds the grid.
    int livres(const QDate& d, const HorarioMedico& h)
    {
        for (ClientDataSet* ds : {&agendamentos, &cfg}) {
            ds->Close();
            ds->ParamByName(QStringLiteral("Dta_Agendamento")).value = d;
            ds->Open();
        }
        int n = 0;
        for (const LinhaGrade& l : pMontaGrade(h, agendamentosDe(agendamentos), bloqueioDe(cfg)))
            n += l.iStatus == kGradeLivre ? 1 : 0;
        return n;
    }

    HorarioMedico semana(int dia, ClientDataSet& h)
    {
        h.SetFilter(QStringLiteral("Dia_Semana = %1").arg(dia));
        h.SetFiltered(true);
        return horarioDe(h);
    }

    void leSemana(ClientDataSet& h)
    {
        const QList<remote::Value> r =
            c->Call(QStringLiteral("TServerMethods"), QStringLiteral("fRetornaDataSet"),
                    {remote::Value::text(QString::fromLatin1(kSqlHorario).arg(kMedico).arg(kUnidade))});
        h.SetData(r.last().toPacket());
    }
};

void BM_GradeDia_Provider(benchmark::State& state)
{
    Agenda a;
    int livres = 0;
    for (auto _ : state) {
        ClientDataSet h;
        a.leSemana(h);
        livres = a.livres(kDia, a.semana(kDia.dayOfWeek() % 7 + 1, h));
        benchmark::DoNotOptimize(livres);
    }
    state.counters["bookings"] = a.agendamentos.RecordCount();
    state.counters["free"] = livres;
}

void BM_Mes_Provider(benchmark::State& state)
{
    Agenda a;
    int livres = 0;
    for (auto _ : state) {
        ClientDataSet h;
        a.leSemana(h);
        livres = 0;
        for (QDate d = kDia; d.month() == kDia.month(); d = d.addDays(1))
            livres += a.livres(d, a.semana(d.dayOfWeek() % 7 + 1, h));
        benchmark::DoNotOptimize(livres);
    }
    state.counters["free"] = livres;
}

// What DspAgendamento and DspAgendamento_Cfg run for a supervisor
// (server/agendamento/Agendamento.cpp), with positional parameters.
const char* kSqlDia =
    "SELECT A0.ID_Agendamento, A0.ID_UnidAtend, A.ID_Cliente, A.ID_Funcionario, A.ID_MapRisco, A.ID_Local,"
    " A.ID_Lotacao, A.ID_Cargo, A0.ID_Medico, A0.Dta_Agendamento, A.Tipo_Exame, A0.Encaixe, A0.Tipo_UnidAtend,"
    " A0.Status, A0.Dta_Cad, A0.Hora_Cad, A0.ID_Usu_Cad, CAST(C.Nome AS varchar(100)) AS Nome_Cliente,"
    " A.ID_Cliente AS Cod_Cliente, CAST(F.Nome AS varchar(100)) AS Nome_Funcionario, CF.Cod_Funcionario,"
    " A0.Tipo_Agendamento, A0.Hora_IniAgendamento, A0.Hora_FinAgendamento, A.Orig_Registro,"
    " CAST(CASE WHEN A.ID_Local > 0 THEN LS.Descricao ELSE C.Nome END AS varchar(100)) AS Nome_Estab,"
    " CAST(CASE WHEN A.ID_Local > 0 THEN LS.codAmb WHEN A.ID_Cliente IS NOT NULL THEN '0' END AS varchar(15))"
    " AS Cod_Estab, CAST(LT.Descricao AS varchar(100)) AS Dsc_Amb, CAST(LT.codAmb AS varchar(15)) AS codAmb,"
    " CAST(CG.Descricao AS varchar(80)) AS Dsc_Cargo, CAST(CG.Cod_Cargo AS varchar(15)) AS Cod_Cargo,"
    " A.indEnvEmail, A.Dta_Email FROM Agendamento A0"
    " LEFT JOIN Agendamento A ON A.ID_Agendamento = A0.ID_Agendamento AND TRUE"
    " LEFT JOIN Pessoas C ON C.ID_Pessoa = A.ID_Cliente LEFT JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario"
    " LEFT JOIN Cli_Funcionarios CF ON CF.ID_Cliente = A.ID_Cliente AND CF.ID_Funcionario = A.ID_Funcionario"
    " LEFT JOIN Cli_Lotacoes LS ON LS.ID_Lotacao = A.ID_Local LEFT JOIN Cli_Lotacoes LT ON LT.ID_Lotacao = A.ID_Lotacao"
    " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo"
    " WHERE A0.ID_UnidAtend = $1 AND A0.ID_Medico = $2 AND A0.Dta_Agendamento = $3"
    " ORDER BY A0.Hora_IniAgendamento, A0.ID_Agendamento";
const char* kSqlCfg = "SELECT Bloqueo_Horario, Bloqueo_DiaInteiro, Hora_IniBloqueo, Hora_FinBloqueo FROM Agendamento_Cfg"
                      " WHERE ID_UnidAtend = $1 AND Dta_Agendamento = $2";

int livresDireto(const QDate& d, const HorarioMedico& h)
{
    const QByteArray data = d.toString(Qt::ISODate).toLatin1();
    const std::string unidade = std::to_string(kUnidade), medico = std::to_string(kMedico);
    const char* p[] = {unidade.c_str(), medico.c_str(), data.constData()};
    PGresult* r = PQexecParams(env->direct, kSqlDia, 3, nullptr, p, nullptr, nullptr, 0);
    QList<AgendamentoDia> dia;
    for (int i = 0; i < PQntuples(r); ++i) {
        AgendamentoDia a;
        a.iID = atoi(PQgetvalue(r, i, 0));
        a.iCliente = atoi(PQgetvalue(r, i, 2));
        a.sNomeFuncionario = QString::fromUtf8(PQgetvalue(r, i, 19));
        a.iTipoExame = atoi(PQgetvalue(r, i, 10));
        a.iEncaixe = atoi(PQgetvalue(r, i, 11));
        a.iStatus = atoi(PQgetvalue(r, i, 13));
        a.iTipoAgendamento = atoi(PQgetvalue(r, i, 21));
        a.tIni = QTime::fromString(QString::fromLatin1(PQgetvalue(r, i, 22)), QStringLiteral("HH:mm:ss"));
        a.tFin = QTime::fromString(QString::fromLatin1(PQgetvalue(r, i, 23)), QStringLiteral("HH:mm:ss"));
        dia << a;
    }
    PQclear(r);
    const char* pc[] = {unidade.c_str(), data.constData()};
    PGresult* c = PQexecParams(env->direct, kSqlCfg, 2, nullptr, pc, nullptr, nullptr, 0);
    BloqueioDia b;
    if (PQntuples(c) > 0)
        b = fBloqueioDia(true, atoi(PQgetvalue(c, 0, 0)), atoi(PQgetvalue(c, 0, 1)), atoi(PQgetvalue(c, 0, 2)),
                         atoi(PQgetvalue(c, 0, 3)));
    PQclear(c);
    int n = 0;
    for (const LinhaGrade& l : pMontaGrade(h, dia, b))
        n += l.iStatus == kGradeLivre ? 1 : 0;
    return n;
}

// The doctor's week straight on PostgreSQL, by weekday.
QHash<int, HorarioMedico> semanaDireta()
{
    const std::string s = QString::fromLatin1(kSqlHorario).arg(kMedico).arg(kUnidade).toStdString();
    PGresult* r = PQexec(env->direct, s.c_str());
    QHash<int, HorarioMedico> semana;
    for (int i = 0; i < PQntuples(r); ++i) {
        HorarioMedico h;
        h.bExiste = true;
        h.iHoraIni = atoi(PQgetvalue(r, i, 0));
        h.iInterIni = atoi(PQgetvalue(r, i, 1));
        h.iInterFin = atoi(PQgetvalue(r, i, 2));
        h.iHoraFin = atoi(PQgetvalue(r, i, 3));
        h.iMaxManha = atoi(PQgetvalue(r, i, 4));
        h.iMaxTarde = atoi(PQgetvalue(r, i, 5));
        h.iIntervalo = atoi(PQgetvalue(r, i, 6));
        h.iEncaixes = atoi(PQgetvalue(r, i, 8));
        semana.insert(atoi(PQgetvalue(r, i, 9)), h);
    }
    PQclear(r);
    return semana;
}

void BM_GradeDia_Direct(benchmark::State& state)
{
    int livres = 0;
    for (auto _ : state) {
        livres = livresDireto(kDia, semanaDireta().value(kDia.dayOfWeek() % 7 + 1));
        benchmark::DoNotOptimize(livres);
    }
    state.counters["free"] = livres;
}

void BM_Mes_Direct(benchmark::State& state)
{
    int livres = 0;
    for (auto _ : state) {
        const QHash<int, HorarioMedico> semana = semanaDireta();
        livres = 0;
        for (QDate d = kDia; d.month() == kDia.month(); d = d.addDays(1))
            livres += livresDireto(d, semana.value(d.dayOfWeek() % 7 + 1));
        benchmark::DoNotOptimize(livres);
    }
    state.counters["free"] = livres;
}

} // namespace

BENCHMARK(BM_GradeDia_Provider)->Name("Agendamento/GradeDia/Provider")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradeDia_Direct)->Name("Agendamento/GradeDia/Direct")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mes_Provider)->Name("Agendamento/Mes/Provider")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mes_Direct)->Name("Agendamento/Mes/Direct")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    vemo::tuneMemoryAllocator();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        bench::BenchServer e(QStringLiteral("vemo_bench_agendamento"));
        semeia(e);
        env = &e;
        benchmark::RunSpecifiedBenchmarks();
        env = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_agendamento: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
