// Opening an attendance and showing it, through VemoServer, on two databases
// of the same run, each with a VemoServer of its own: one with 1,000
// attendances, the other with 1,000,000 (200,000 employees, five
// attendances each, with their exams, risks and medical records):
//
//   Confirmar  the calls of the new-attendance dialog's confirm: the
//              employee's status (TDMFuncionarios.fStatus_Funcionario), his
//              occupations (fLotacoes_Funcionario), the open-attendance
//              check (fRetornaCampo), the new id (fRetornaID) and the apply
//              of the row with the opening command, which writes the medical
//              exam, the map's exams and risks and the physical examination's
//              questionnaire (the new attendance deleted between iterations,
//              untimed)
//   Exibir     the calls of showing the attendance record on the employee's
//              newest attendance: the header query, the newest-attendance
//              query, and every detail dataset's GetData (memo row, record
//              with answers, notes and evolution, physical examination with
//              questionnaire and notes, risks, exams, diseases, medicines,
//              slips) and the employee record's list
//
// Run: build/bin/bench_atendimentos --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true (the repetitions of both sizes
// interleaved, so that both see the same phases of the machine; the
// 1,000,000 attendances take about five minutes to make, before the runs).

#include "BenchServer.h"

#include "platform/remote/RemoteProviderConnection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace vemo;

namespace {

// The fixed ids are shared by the seeding, the delta, the opening command and the queries, so a
// changed value stays consistent among them. Client and employees are both rows of Pessoas; the
// employees' ids start at 1000001 and run to 1200000 in the larger database, well above the
// client's 80000.
constexpr int kCliente = 80000;
constexpr int kLocal = 80001;
constexpr int kAmbiente = 80002;
constexpr int kCargo = 80003;
constexpr int kMapa = 80004;
constexpr int kContrato = 80005;
constexpr int kPrimeiroFuncionario = 1000001; // the one whose attendances are opened and shown
// Sets both the numbering of the attendances and, in main, how many employees are made: 1000 / 5
// gives 200 and 1000000 / 5 gives 200000. It has to divide both sizes exactly, or a database would
// hold fewer attendances than its benchmark argument says.
constexpr int kAtendimentosPorFuncionario = 5;

// One database with its server and the two client objects that talk to it. The provider connection
// is built on a raw pointer to conexao, so the member order matters: members are destroyed in
// reverse, the provider connection first, then the login, then the server.
struct Ambiente {
    std::unique_ptr<bench::BenchServer> server;
    std::unique_ptr<remote::RemoteConnection> conexao;
    std::unique_ptr<remote::RemoteProviderConnection> atendimentos;
    int usuario = 0;
    int funcionarios = 0; // employees made
};

// Plain pointers to the two environments main keeps on its stack, because the registered benchmark
// functions receive nothing but the state. They are valid only while RunSpecifiedBenchmarks runs.
Ambiente* g_pequeno = nullptr; // 1,000 attendances
Ambiente* g_grande = nullptr;  // 1,000,000

// Shortens the building of SQL text by concatenation; the callers pass constants and counts of
// this program.
std::string n(qint64 v)
{
    return std::to_string(v);
}

// Employees from the first up to the count, each with his link, admission,
// occupation at the site, medical record with answers, and five concluded
// attendances with two exams, two risks and the physical examination's
// answers each.
void semeiaFuncionarios(Ambiente& e, int ate)
{
    // Each insert is one set-based statement over generate_series, so the server makes the rows
    // itself and even the 1,000,000 attendances need no round trip per row. With ate = 200 the
    // series f runs from 1000001 to 1000200.
    bench::BenchServer& s = *e.server;
    const int de = 1;
    const std::string f = "generate_series(" + n(kPrimeiroFuncionario - 1 + de) + ", " + n(kPrimeiroFuncionario - 1 + ate)
        + ") f";
    // A derived table with one row per employee and attendance, numbered without gaps from 1: the
    // id is (f - 1000001) * 5 + k. The first employee gets 1 to 5, the second 6 to 10, and the
    // last of 200 gets 199 * 5 + 5 = 1000. The detail inserts below repeat this same table, which
    // is how their rows meet their attendance without reading it back.
    const std::string a = "(SELECT f, k, (f - " + n(kPrimeiroFuncionario) + ") * " + n(kAtendimentosPorFuncionario)
        + " + k AS id FROM " + f + ", generate_series(1, " + n(kAtendimentosPorFuncionario) + ") k) a";
    s.exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Funcionario, Status) SELECT f, 'Funcionário ' || f, 0, 1, 0"
            " FROM " + f).c_str());
    s.exec(("INSERT INTO Pess_Fisica (ID_Pessoa, Sexo, Dta_Nascimento) SELECT f, f % 2, DATE '1980-01-01' + (f % 9000)"
            " FROM " + f).c_str());
    s.exec(("INSERT INTO Func_Ad (ID_Funcionario, Tipo_Sanguineo) SELECT f, f % 9 FROM " + f).c_str());
    // The employee's code given (else the table's trigger reads the client's
    // highest code for every row).
    s.exec(("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario, Status) SELECT " + n(kCliente)
            + ", f, f - " + n(kPrimeiroFuncionario - 1) + ", 0 FROM " + f).c_str());
    // The employee's own id serves as the admission's id here and as the occupation's id in the
    // next insert, so later statements can link the rows by plain equality. Both dates use f %
    // 3000, so each occupation starts on the day of its admission.
    s.exec(("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Status) SELECT f, "
            + n(kCliente) + ", f, DATE '2015-01-01' + (f % 3000), 0 FROM " + f).c_str());
    s.exec(("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, ID_MapRisco, Dta_Inicio,"
            " Status) SELECT f, f, " + n(kLocal) + ", " + n(kAmbiente) + ", " + n(kCargo) + ", " + n(kMapa)
            + ", DATE '2015-01-01' + (f % 3000), 0 FROM " + f).c_str());
    // The admission and the occupation refer to each other, so the admission goes in first without
    // its occupation and is completed here. The next update does the same for the client's link,
    // whose ID_Ocupacao and ID_Admissao the header query and the employee's status depend on being
    // filled.
    s.exec(("UPDATE Func_Admissoes SET ID_Ocupacao = ID_Admissao WHERE ID_Admissao BETWEEN "
            + n(kPrimeiroFuncionario - 1 + de) + " AND " + n(kPrimeiroFuncionario - 1 + ate)).c_str());
    s.exec(("UPDATE Cli_Funcionarios SET ID_Admissao = ID_Funcionario, ID_Ocupacao = ID_Funcionario WHERE ID_Cliente = "
            + n(kCliente) + " AND ID_Funcionario BETWEEN " + n(kPrimeiroFuncionario - 1 + de) + " AND "
            + n(kPrimeiroFuncionario - 1 + ate)).c_str());
    // The attendances go in with Status 1, which keeps them out of the open-attendance check in
    // confirma and out of the delete in desfaz, both of which look for Status 0. The first of each
    // employee has Tipo_Exame 2 and the other four 3, all below the limit of 9 in exibe. They lie
    // 300 days apart: k = 1 falls on 2016-10-27 and k = 5 on 2020-02-09.
    s.exec(("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame, Atendimento,"
            " Tipo_UnidAtend, ID_UnidAtend, ID_Local, ID_Lotacao, ID_Cargo, ID_Admissao, ID_Ocupacao, ID_MapRisco,"
            " Dta_IniAtend, Dta_Atestado, Status, Resultado, Orig_Registro, App, eSocial, ordExame, Lota_Nova, ID_Usu_Cad)"
            " SELECT a.id, 1, " + n(kCliente) + ", a.f, CASE WHEN a.k = 1 THEN 2 ELSE 3 END, 0, 0, 1, " + n(kLocal) + ", "
            + n(kAmbiente) + ", " + n(kCargo) + ", a.f, a.f, " + n(kMapa)
            + ", TIMESTAMP '2016-01-01 08:00' + a.k * INTERVAL '300 days', DATE '2016-01-01' + a.k * 300, 1, 0, 1, 1, 1,"
              " 2, 1, 1 FROM " + a).c_str());
    // The cross join with the VALUES list gives two exam rows to each attendance, 2,000 in the
    // small database and 2,000,000 in the large one. Exam 80010 is one of the map's exams made in
    // criaAmbiente; the risks and answers below are multiplied in the same way.
    s.exec(("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, DscExame, Resultado, Status, Pgto, Cobrado, ASO)"
            " SELECT a.id, e.id, 'Exame', 2, 0, 2, 1, 0 FROM " + a + ", (VALUES (3), (80010)) e (id)").c_str());
    s.exec(("INSERT INTO Atend_Riscos (ID_Atendimento, ID_Agente, ID_Risco, ASO) SELECT a.id, r.id, 800, 0 FROM " + a
            + ", (VALUES (8001), (8002)) r (id)").c_str());
    s.exec(("INSERT INTO Atend_ExFisAnam (ID_Atendimento, ID_PergGrupo, ID_Pergunta, Resposta, Pos_Grup, Pos_Perg)"
            " SELECT a.id, 800, p.id, 1, 1, p.id - 8000 FROM " + a + ", (VALUES (8001), (8002), (8003)) p (id)").c_str());
    // One medical record per employee, with the employee's id as its own and tied to his first
    // attendance: (f - 1000001) * 5 + 1, which is 1 for the first employee and 6 for the second.
    // exibe requires exactly one record row, so a second one per employee would make it throw.
    s.exec(("INSERT INTO Prontuarios (ID_Prontuario, ID_Cliente, ID_Funcionario, ID_Atendimento, ID_AnamCFG) SELECT f, "
            + n(kCliente) + ", f, (f - " + n(kPrimeiroFuncionario) + ") * " + n(kAtendimentosPorFuncionario)
            + " + 1, 1 FROM " + f).c_str());
    s.exec(("INSERT INTO Pront_Anamnese (ID_Prontuario, ID_PergGrupo, ID_Pergunta, Resposta, Pos_Grup, Pos_Perg)"
            " SELECT f, 800, p.id, 1, 1, p.id - 8000 FROM " + f + ", (VALUES (8001), (8002), (8003)) p (id)").c_str());
    // One evolution note for each attendance, so a record carries five of them.
    s.exec(("INSERT INTO Pront_Evolucao (ID_Prontuario, ID_Atendimento, Obs) SELECT a.f, a.id, 'Evolução' FROM " + a)
               .c_str());
    // The new attendances' ids come after every one made here.
    s.exec("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (0, 'ID_Atendimento', 2000000)"
           " ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo)");
    // Refreshes the planner's statistics after the bulk inserts. Without it the query plans could
    // rest on estimates from before the load, and the two sizes would not be compared on equal
    // terms.
    s.exec("ANALYZE");
    e.funcionarios = ate;
}

// Builds one environment in dependency order: the client with its contract, site, position and
// risk map first, then the employees whose rows carry those ids, and last the login and the
// provider connection. It runs before any measuring, so its cost is not in the results.
void criaAmbiente(Ambiente& e, int funcionarios)
{
    e.server = std::make_unique<bench::BenchServer>(QStringLiteral("bench_atendimentos"));
    bench::BenchServer& s = *e.server;
    s.exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Status) VALUES (" + n(kCliente)
            + ", 'Cliente', 1, 1, 0)").c_str());
    s.exec(("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa) VALUES (" + n(kContrato) + ", " + n(kCliente)
            + ", 1)").c_str());
    s.exec(("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato) VALUES (" + n(kCliente) + ", " + n(kContrato) + ")").c_str());
    // Two levels of place in one table: the site with Tipo_Lotacao 1 and the environment with 2.
    // The contract is linked to the site, while the map's exams and risks hang on the environment
    // together with the position.
    s.exec(("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, Status) VALUES ("
            + n(kLocal) + ", " + n(kCliente) + ", 1, 1, 'Unidade', 0), (" + n(kAmbiente) + ", " + n(kCliente)
            + ", 2, 1, 'Ambiente', 0)").c_str());
    s.exec(("INSERT INTO Cli_LotaSub (ID_Lotacao, ID_Contrato) VALUES (" + n(kLocal) + ", " + n(kContrato) + ")").c_str());
    s.exec(("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao) VALUES (" + n(kCargo) + ", " + n(kCliente)
            + ", 'Cargo')").c_str());
    s.exec(("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status) VALUES (" + n(kMapa) + ", "
            + n(kCliente) + ", " + n(kLocal) + ", 1)").c_str());
    s.exec(("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (" + n(kMapa) + ", " + n(kAmbiente)
            + ", 0)").c_str());
    s.exec("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Sexo, Status) VALUES (80010, 'Exame Bench 1', 0, 2, 0),"
           " (80011, 'Exame Bench 2', 0, 2, 0)");
    // The map's exams are keyed by map, environment and position, the same three ids that the
    // employees' occupations, the delta and the opening command carry. If one of them differed,
    // the map would have nothing for the new attendance and Confirmar would measure less work.
    s.exec(("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Admissional, Periodico, ASO, Status)"
            " SELECT " + n(kMapa) + ", " + n(kAmbiente) + ", " + n(kCargo) + ", e, 0, 0, 0, 0 FROM (VALUES (80010), (80011))"
            " x (e)").c_str());
    s.exec("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco) VALUES (800, 'Grupo de Risco Bench', 1)");
    s.exec("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao) VALUES (8001, 800, 'Agente Bench 1'), (8002, 800, 'Agente Bench 2')");
    s.exec(("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_Risco, ASO, Status)"
            " SELECT " + n(kMapa) + ", " + n(kAmbiente) + ", " + n(kCargo) + ", g, 0, 800, 0, 0 FROM (VALUES (8001), (8002))"
            " x (g)").c_str());
    // The shipped questionnaires 1 (record) and 2 (physical examination) with three questions of one group.
    s.exec("INSERT INTO Perg_Grupos (ID_PergGrupo, Descricao) VALUES (800, 'Grupo Bench')");
    s.exec("INSERT INTO Perg_Anamnese (ID_Pergunta, Descricao) VALUES (8001, 'Pergunta Bench 1'), (8002, 'Pergunta Bench 2'), (8003, 'Pergunta Bench 3')");
    // Both questionnaires share group 800 and its questions; p - 8000 turns 8001, 8002 and 8003
    // into positions 1, 2 and 3, the same positions the seeded answers are given.
    s.exec("INSERT INTO Cfg_AnamGrupos (ID_AnamCFG, ID_PergGrupo, Posicao) VALUES (1, 800, 1), (2, 800, 1)");
    s.exec("INSERT INTO Cfg_AnamItens (ID_AnamCFG, ID_PergGrupo, ID_Pergunta, Posicao) SELECT q, 800, p, p - 8000"
           " FROM (VALUES (1), (2)) a (q), (VALUES (8001), (8002), (8003)) b (p)");
    // The login is made only after the data is in place and analyzed.
    semeiaFuncionarios(e, funcionarios);
    e.conexao = s.connect();
    e.atendimentos =
        std::make_unique<remote::RemoteProviderConnection>(e.conexao.get(), QStringLiteral("TDMAtendimentos"));
    // Read over the direct database connection, not through VemoServer. A failed query has zero
    // tuples, just like a missing user, and both leave the id at 0. The result belongs to the
    // caller, hence the PQclear after the value has been copied out.
    PGresult* u = PQexec(s.direct, "SELECT ID_Usuario FROM Usu_Cfg WHERE Usuario = 'bench'");
    e.usuario = PQntuples(u) > 0 ? std::atoi(PQgetvalue(u, 0, 0)) : 0;
    PQclear(u);
}

// Every call by class and method name goes through here. The returned list ends with the method's
// result, which is why the callers read last() and test for an empty list where they depend on the
// answer.
QList<remote::Value> call(Ambiente& a, const char* classe, const char* metodo, const QList<remote::Value>& params)
{
    return a.conexao->Call(QString::fromLatin1(classe), QString::fromLatin1(metodo), params);
}

// Asks the server for one field of a query's row. An empty text stands for nothing found: confirma
// reads it as no open attendance, and exibe converts it to 0 and throws.
QString campo(Ambiente& a, const QString& sql, const char* nome)
{
    const QList<remote::Value> r = call(a, "TServerMethods", "fRetornaCampo",
                                        {remote::Value::text(sql), remote::Value::text(QString::fromLatin1(nome))});
    return r.isEmpty() ? QString() : r.last().toText();
}

// The parameters are added without names and as integers, so only their order ties them to the
// provider's query. A caller that swaps client and employee would get an empty packet, not an
// error about names.
DataPacket dados(remote::RemoteProviderConnection& p, const char* provedor, const QVariantList& valores)
{
    Params params;
    for (const QVariant& v : valores)
        params.add(QString(), FieldType::Integer, v);
    return p.GetData(QString::fromLatin1(provedor), QString(), params);
}

// The row the dialog appends, as the delta its apply sends.
Delta novaLinha(const Ambiente& a, int atendimento)
{
    // The values must agree with the seeded rows: employee, admission and occupation are the same
    // number, 1000001, because of how the seeding assigns ids. Status 0 makes the row an open
    // attendance, which is the mark desfaz later deletes by.
    const struct {
        const char* nome;
        FieldType tipo;
        QVariant valor;
    } campos[] = {
        {"ID_Cliente", FieldType::Integer, kCliente},
        {"ID_Funcionario", FieldType::Integer, kPrimeiroFuncionario},
        {"ID_Atendimento", FieldType::Integer, atendimento},
        {"ID_Empresa", FieldType::Integer, 1},
        {"ID_UnidAtend", FieldType::Integer, 1},
        {"Tipo_Exame", FieldType::SmallInt, 3},
        {"ordExame", FieldType::SmallInt, 2},
        {"Lota_Nova", FieldType::SmallInt, 1},
        {"ID_Local", FieldType::Integer, kLocal},
        {"ID_Lotacao", FieldType::Integer, kAmbiente},
        {"ID_Cargo", FieldType::Integer, kCargo},
        {"ID_Admissao", FieldType::Integer, kPrimeiroFuncionario},
        {"ID_Ocupacao", FieldType::Integer, kPrimeiroFuncionario},
        {"Resultado", FieldType::SmallInt, 0},
        {"ID_FrmProntuario", FieldType::SmallInt, 1},
        {"ID_FrmExFisico", FieldType::SmallInt, 1},
        {"ID_FrmASO", FieldType::SmallInt, 1},
        {"ID_MapRisco", FieldType::Integer, kMapa},
        {"Tipo_UnidAtend", FieldType::SmallInt, 0},
        {"Orig_Registro", FieldType::SmallInt, 1},
        {"App", FieldType::SmallInt, 1},
        {"Atendimento", FieldType::SmallInt, 0},
        {"eSocial", FieldType::SmallInt, 1},
        {"Status", FieldType::SmallInt, 0},
        {"ID_Usu_Cad", FieldType::Integer, a.usuario},
    };
    Delta delta;
    DeltaRow linha;
    linha.state = RowState::Inserted;
    // Fields and values are appended in step, since a value belongs to the field at the same
    // index. Only ID_Atendimento is flagged as key. The name is wrapped in a QByteArray so that
    // the comparison is of the text and not of two pointers.
    for (const auto& c : campos) {
        FieldDef f{QString::fromLatin1(c.nome), c.tipo};
        f.providerFlags |= pfInUpdate | pfInWhere;
        if (QByteArray(c.nome) == "ID_Atendimento")
            f.providerFlags |= pfInKey;
        delta.fields.append(f);
        linha.newValues.append(c.valor);
    }
    delta.rows = {linha};
    return delta;
}

QString comando(const Ambiente& a, int atendimento)
{
    // The command is positional, separated by semicolons. Each arg call replaces the
    // lowest-numbered marker left, so the order of the calls is the order of the fields; note that
    // the contract (80005) comes before the map (80004). For attendance 2000001 the text starts
    // I1;3;0;1;1000001;0;2000001;1;1;2;80000;80001;80005;80004. The attendance must be the one in
    // the delta.
    return QStringLiteral("I1;3;0;1;%1;0;%2;1;1;2;%3;%4;%5;%6;0;0;%7;%8;0;1;2;1;1;30;90;%9;")
        .arg(kPrimeiroFuncionario)
        .arg(atendimento)
        .arg(kCliente)
        .arg(kLocal)
        .arg(kContrato)
        .arg(kMapa)
        .arg(kAmbiente)
        .arg(kCargo)
        .arg(a.usuario);
}

// Runs the calls one after another, as each step guards or feeds the next. Any missing answer is
// thrown, not skipped, so that a run which did not do the full work stops the program instead of
// reporting a short time.
void confirma(Ambiente& a)
{
    using V = remote::Value;
    const QList<V> status = call(a, "TDMFuncionarios", "fStatus_Funcionario", {V::int32(kCliente), V::int32(kPrimeiroFuncionario)});
    const QList<V> ocupacoes = call(a, "TDMFuncionarios", "fLotacoes_Funcionario",
                                    {V::int32(kCliente), V::int32(kPrimeiroFuncionario), V::int32(kPrimeiroFuncionario)});
    if (status.isEmpty() || ocupacoes.isEmpty() || ocupacoes.last().toPacket().rows.empty())
        throw std::runtime_error("the employee's status or occupation did not come");
    const QString aberto = campo(a, QStringLiteral("SELECT ID_Atendimento FROM Atendimentos WHERE ID_Cliente = %1"
                                                " AND ID_Funcionario = %2 AND Status = 0")
                                     .arg(kCliente)
                                     .arg(kPrimeiroFuncionario),
                                 "ID_Atendimento");
    // Holds only if desfaz ran after the previous confirm; the seeded attendances are concluded
    // and never match.
    if (!aberto.isEmpty())
        throw std::runtime_error("an open attendance was left");
    const QList<V> id = call(a, "TServerMethods", "fRetornaID", {V::text(QStringLiteral("0")), V::text(QStringLiteral("ID_Atendimento"))});
    const int atendimento = int(id.last().toInt());
    // The same new id goes into the row and into the command, so the exams and risks written by
    // the command belong to the inserted attendance. Errors come back in the result and have to be
    // looked at here, or a rejected insert would be timed as a success.
    const ApplyResult r = a.atendimentos->ApplyUpdates(QStringLiteral("DspAtendimentos"), novaLinha(a, atendimento), 0,
                                                       comando(a, atendimento));
    if (!r.errors.isEmpty())
        throw std::runtime_error(r.errors.first().message.toStdString());
}

// Deletes by Status 0, so the five concluded attendances stay and each iteration starts from the
// same state. It also keeps the employee's newest attendance the same for Exibir when the
// benchmarks are interleaved.
void desfaz(Ambiente& a)
{
    a.server->exec(("DELETE FROM Atendimentos WHERE ID_Cliente = " + n(kCliente) + " AND ID_Funcionario = "
                             + n(kPrimeiroFuncionario) + " AND Status = 0").c_str());
}

void exibe(Ambiente& a)
{
    // For the first employee this finds attendance 5 in both databases, the highest of his ids 1
    // to 5, so both sizes show the same amount of detail and differ only in the tables around it.
    const QString ultimo = campo(a, QStringLiteral("SELECT ID_Atendimento FROM Atendimentos WHERE ID_Cliente = %1"
                                                " AND ID_Funcionario = %2 AND Tipo_Exame < 9 ORDER BY ID_Atendimento DESC"
                                                " LIMIT 1")
                                     .arg(kCliente)
                                     .arg(kPrimeiroFuncionario),
                                 "ID_Atendimento");
    const int id = ultimo.toInt();
    if (id <= 0)
        throw std::runtime_error("no attendance to show");
    // The inner joins need the employee's rows in Pess_Fisica, Func_Ad and Cli_Funcionarios, which
    // the seeding makes; doctors, technician and provider are left joins because the seeded
    // attendances name none. Filtering by the attendance's id must give exactly one row.
    const QList<remote::Value> cabecalho = call(
        a, "TServerMethods", "fRetornaDataSet",
        {remote::Value::text(
            QStringLiteral(
                "SELECT A.ID_UnidAtend, UnA.Nome || ' (' || COALESCE(UnA.Fantasia, '') || ')' AS Nome_UnidAtend,"
                " A.ID_Medico, ME.Nome AS Nome_MedExam, A.ID_MedCoord, MC.Nome AS Nome_MedCoord, A.ID_RespTecnico,"
                " RT.Nome AS Nome_RespTecnico, Usu.Usuario, CL.Descricao AS Dsc_Amb, CL.codAmb, CG.Descricao AS Dsc_Cargo,"
                " CG.Cod_Cargo, FA.Dta_Admissao, FAd.Tipo_Sanguineo, PF.Dta_Nascimento, PF.Sexo, PR.Nome AS Nome_Prestadora"
                " FROM Atendimentos A LEFT JOIN Cli_Lotacoes CL ON A.ID_Lotacao = CL.ID_Lotacao"
                " LEFT JOIN Cli_Cargos CG ON A.ID_Cargo = CG.ID_Cargo"
                " INNER JOIN Pess_Fisica PF ON A.ID_Funcionario = PF.ID_Pessoa"
                " INNER JOIN Func_Ad FAd ON A.ID_Funcionario = FAd.ID_Funcionario"
                " INNER JOIN Cli_Funcionarios CF ON A.ID_Cliente = CF.ID_Cliente AND A.ID_Funcionario = CF.ID_Funcionario"
                " LEFT JOIN Func_Admissoes FA ON CF.ID_Admissao = FA.ID_Admissao"
                " LEFT JOIN Usu_Cfg Usu ON A.ID_Usu_Cad = Usu.ID_Usuario"
                " LEFT JOIN Pessoas UnA ON A.ID_UnidAtend = UnA.ID_Pessoa LEFT JOIN Pessoas ME ON A.ID_Medico = ME.ID_Pessoa"
                " LEFT JOIN Pessoas RT ON A.ID_RespTecnico = RT.ID_Pessoa LEFT JOIN Pessoas MC ON A.ID_MedCoord = MC.ID_Pessoa"
                " LEFT JOIN Pessoas PR ON A.ID_Prestadora = PR.ID_Pessoa WHERE A.ID_Atendimento = %1")
                .arg(id))});
    if (cabecalho.isEmpty() || cabecalho.last().toPacket().rows.size() != 1)
        throw std::runtime_error("the header did not come");
    remote::RemoteProviderConnection& p = *a.atendimentos;
    const DataPacket lista = dados(p, "DspAtendimentos", {kCliente, kPrimeiroFuncionario});
    const DataPacket prontuario = dados(p, "DspProntuarios", {kCliente, kPrimeiroFuncionario});
    if (lista.rows.empty() || prontuario.rows.size() != 1)
        throw std::runtime_error("the list or the record did not come");
    // The record's id is taken from the first column of the packet, so this depends on the
    // provider's column order. The seeded value is the employee's id, 1000001.
    const int pront = prontuario.rows[0][0].toInt();
    // The packets from here on are dropped: fetching and decoding them is the work being timed,
    // and some details, such as medicines, have no seeded rows to check.
    dados(p, "DspPront_Anamnese", {pront});
    dados(p, "DspPront_AnamObs", {pront});
    dados(p, "DspPront_Evolucao", {pront, id});
    for (const char* detalhe : {"DspAtend_Ad", "DspAtend_ExFisico", "DspAtend_ExFisAnam", "DspAtend_ExFisObs",
                                "DspAtend_Riscos", "DspAtend_Exames", "DspAtend_DoencasDiag", "DspAtend_Medicamentos"})
        dados(p, detalhe, {id});
    dados(p, "DspGuia_EncAtend", {kCliente, kPrimeiroFuncionario, id});
}

Ambiente& deTamanho(const benchmark::State& state)
{
    // Anything other than 1000 selects the large database, so another Arg in the registrations
    // would need its own environment and a case here.
    return state.range(0) == 1000 ? *g_pequeno : *g_grande;
}

// The delete runs with the clock stopped but inside the loop, because the next confirm refuses to
// start while an open attendance exists.
void BM_Confirmar(benchmark::State& state)
{
    Ambiente& a = deTamanho(state);
    for (auto _ : state) {
        confirma(a);
        state.PauseTiming();
        desfaz(a);
        state.ResumeTiming();
    }
}

void BM_Exibir(benchmark::State& state)
{
    Ambiente& a = deTamanho(state);
    for (auto _ : state)
        exibe(a);
}

// Real time is used because most of the work happens in the server's processes, which this
// process's CPU time would not show. MinTime lets each run repeat until it has about three seconds
// of measurements.
BENCHMARK(BM_Confirmar)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Exibir)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        // Both environments live through the whole run, which is what allows the repetitions of
        // the two sizes to be interleaved. They are declared inside the try block, so they are
        // torn down on success and on an exception alike, while the application object still
        // exists.
        Ambiente pequeno, grande;
        criaAmbiente(pequeno, 1000 / kAtendimentosPorFuncionario);
        criaAmbiente(grande, 1000000 / kAtendimentosPorFuncionario);
        g_pequeno = &pequeno;
        g_grande = &grande;
        benchmark::RunSpecifiedBenchmarks();
        g_pequeno = g_grande = nullptr;
    } catch (const std::exception& ex) {
        // Failures thrown in the seeding or inside a benchmark end here, with a nonzero exit code.
        std::fprintf(stderr, "%s\n", ex.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
