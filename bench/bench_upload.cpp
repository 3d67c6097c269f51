// The spreadsheet upload of a 20,000-row employee sheet (phase 4: employees
// and occupations):
//
//   Upload/LeituraFreeXL        every cell of the worksheet read through FreeXL alone (baseline)
//   Upload/LeituraValidacao     the defined name read (fLeNomeDefinidoXls) and every row validated
//                               by the tool's rules (fValidaFuncionario), as the form's Validar does
//   Upload/Servidor             the accepted rows sent to TDMClientes.fUpload_FuncionariosPlanilha
//                               through VemoServer
//   Upload/Direto               the same rows inserted straight on PostgreSQL (libpq, bound
//                               statements, one transaction), without the method's look-ups
//
// Each upload goes to a new client (its environment, position and risk map made
// untimed) with CPFs nobody holds yet, so every row makes a new person.
//
// Run: build/bin/bench_upload --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include "BenchServer.h"

#include "packages/tools/UPlanilhaXls.h"
#include "packages/tools/UUploadRegras.h"
#include "XlsFixtureSupport.h"

#include <benchmark/benchmark.h>
#include <freexl.h>

#include <QCoreApplication>
#include <QDate>

using namespace vemo;
using namespace vemo::packs;

namespace {

// Also the last row of the named range, as the header takes row 0. An .xls sheet holds 65,536
// rows, header included, which limits this number.
constexpr int kLinhas = 20000;

bench::BenchServer* env = nullptr;
// Opened and closed by main, inside the server's lifetime.
std::unique_ptr<remote::RemoteConnection> conexao;
QString arquivo;     // the workbook
// Filled once by main before the benchmarks; novoCliente then rewrites its CPF column for every
// upload, while the other columns stay as read.
DataPacket aceitas;  // the accepted rows, as the form sends them
// Shared by both upload benchmarks, so neither meets a client or a CPF of the other.
int iUpload = 0;     // uploads so far: each one's client and CPFs

// A valid CPF from a 9-digit base.
QString cpfValido(qint64 base)
{
    // The base must have at most nine digits; shorter ones are padded with zeros on the left.
    QString c = QString::number(base).rightJustified(9, u'0');
    // Each check digit is the weighted sum times 10, modulo 11, with 10 written as 0. Weights run
    // from tam + 1 down to 2, and the second pass includes the first digit. For 100000000 the sums
    // are 10 and 13, giving 100 % 11 = 1 and 130 % 11 = 9, so the CPF is 10000000019.
    for (int tam : {9, 10}) {
        int soma = 0;
        for (int i = 0; i < tam; ++i)
            soma += c[i].digitValue() * (tam + 1 - i);
        const int d = soma * 10 % 11;
        c += QChar(u'0' + (d == 10 ? 0 : d));
    }
    return c;
}

// The sheet's rows: the cells a client's sheet usually fills.
QList<QVariantList> planilha()
{
    const QStringList cab = fColunasFase(fuFuncionarios);
    QList<QVariantList> celulas;
    QVariantList c;
    for (const QString& h : cab)
        c << h;
    celulas << c;
    // A name that is not among the phase's headers gives -1, which would index outside the row, so
    // the names below must match fColunasFase exactly. They are read as UTF-8 because of the "º"
    // in one of them.
    const auto pos = [&cab](const char* h) { return int(cab.indexOf(QString::fromUtf8(h))); };
    for (int i = 0; i < kLinhas; ++i) {
        // Columns not set below stay invalid values, the empty cells of the sheet. Numbers are
        // given as double, which holds even the 11-digit ones exactly.
        QVariantList l(cab.size());
        l[pos("NOME_FUNCIONARIO")] = QStringLiteral("Funcionário da Planilha %1").arg(i);
        l[pos("DATA_NASCIMENTO_FUNCIONARIO")] = QDate(1960, 1, 1).addDays((i * 37) % 16000).toString(u"dd/MM/yyyy");
        l[pos("DATA_ADMISSAO_FUNCIONARIO")] = QDate(2015, 1, 5).addDays(i % 3000).toString(u"dd/MM/yyyy");
        l[pos("MATRICULA_FUNCIONARIO")] = double(100000 + i);
        l[pos("CPF_FUNCIONARIO")] = cpfValido(100000000 + i);
        l[pos("NIT(PIS/PASEP)_FUNCIONARIO")] = double(12000000000LL + i);
        // These codes must be the ones novoCliente creates, AMB-0 to AMB-19 and CG-0 to CG-49. Row
        // 57 gets AMB-17 and CG-7; the pair repeats every 100 rows, so 100 different pairs occur.
        l[pos("CODIGO_AMBIENTE")] = QStringLiteral("AMB-%1").arg(i % 20);
        l[pos("CODIGO_CARGO")] = QStringLiteral("CG-%1").arg(i % 50);
        l[pos("Nº_RG_FUNCIONARIO")] = double(20000000 + i);
        l[pos("ORGAO_RG_FUNCIONARIO")] = QStringLiteral("SSP");
        l[pos("UF_RG_FUNCIONARIO")] = QStringLiteral("SP");
        l[pos("SEXO_FUNCIONARIO")] = i % 2 ? QStringLiteral("F") : QStringLiteral("M");
        l[pos("ESTADO_CIVIL_FUNCIONARIO")] = double(1 + i % 6);
        l[pos("CEP_FUNCIONARIO")] = double(11010000 + i % 1000);
        l[pos("TELEFONE_FUNCIONARIO")] = double(13991000000LL + i);
        l[pos("CODIGO_FUNCIONARIO")] = double(i + 1);
        celulas << l;
    }
    return celulas;
}

ContextoUpload contexto()
{
    ContextoUpload c;
    c.bCPFObrig = true;
    c.bESocial = true;
    return c;
}

// Reads and validates the sheet as the form does; the accepted rows' values.
QList<QVariantMap> leValida(int* rejeitadas = nullptr)
{
    TabelaXls t;
    QString erro;
    if (!fLeNomeDefinidoXls(arquivo, QStringLiteral("Dados"), t, &erro))
        throw std::runtime_error(erro.toStdString());
    // A new context for each reading, so that the keys accepted in one iteration are not there in
    // the next.
    ContextoUpload ctx = contexto();
    QList<QVariantMap> ok;
    int recusadas = 0;
    for (const QStringList& linha : std::as_const(t.linhas)) {
        LinhaPlanilha L;
        // A row shorter than the header yields empty strings for its missing cells.
        for (int c = 0; c < t.cabecalhos.size(); ++c)
            L.insert(t.cabecalhos[c], linha.value(c));
        LinhaValidada r = fValidaFuncionario(L, ctx);
        if (r.resultado == LinhaValidada::Aceita) {
            // The key is taken before the values are moved away on the next line.
            ctx.Aceitas.insert(fChaveAceita(fuFuncionarios, r.valores));
            ok << std::move(r.valores);
        } else if (r.resultado == LinhaValidada::Rejeitada) {
            // A row whose result is neither accepted nor rejected enters neither count.
            ++recusadas;
        }
    }
    if (rejeitadas)
        *rejeitadas = recusadas;
    return ok;
}

// The accepted dataset's packet: its columns typed by their values.
DataPacket pacote(const QList<QVariantMap>& linhas)
{
    DataPacket p;
    for (const QString& c : fColunasAceitas(fuFuncionarios)) {
        FieldDef f;
        f.name = c;
        // The first value present decides the column's type, and the search stops there. A column
        // with no value in any row keeps the type FieldDef starts with.
        for (const QVariantMap& l : linhas) {
            const QVariant v = l.value(c);
            if (!v.isValid() || v.isNull())
                continue;
            switch (v.typeId()) {
            case QMetaType::QDate: f.type = FieldType::Date; break;
            case QMetaType::Int: f.type = FieldType::Integer; break;
            case QMetaType::Double: f.type = FieldType::Float; break;
            default: f.type = FieldType::String; f.size = 100; break;
            }
            break;
        }
        p.fields << f;
    }
    for (const QVariantMap& l : linhas) {
        Row r;
        // Values follow the order of p.fields, since a row is addressed by position; one that is
        // missing goes in as a null.
        for (const FieldDef& f : std::as_const(p.fields))
            r << l.value(f.name);
        p.rows.push_back(std::move(r));
    }
    return p;
}

// A new client with 20 environments, 50 positions and its risk map in force
// (untimed); its id. The upload's CPFs are made new for it.
struct Cliente {
    // Each upload has 100 ids from base for its environments and its positions, which live in
    // separate tables and may share numbers. For upload 3 base is 9500300: environment 17 is
    // 9500317 and position 42 is 9500342.
    int id, mapa, upload;
    static int base(int upload) { return 9500000 + upload * 100; }
};
Cliente novoCliente()
{
    ++iUpload;
    // Ids advance by 10 per upload and three are used: upload 3 has client 9000030, map 9000031
    // and contract 9000032.
    const int id = 9000000 + iUpload * 10, mapa = id + 1, contrato = id + 2;
    const std::string s = std::to_string(id), m = std::to_string(mapa), k = std::to_string(contrato);
    // Environment a is ID_Lotacao base + a, position c is ID_Cargo base + c.
    const std::string base = std::to_string(Cliente::base(iUpload));
    env->exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Status) VALUES (" + s
               + ", 'Cliente do Upload " + s + "', 1, lpad('" + s + "', 14, '0'), 1, 0)").c_str());
    env->exec(("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, Status) VALUES (" + k + ", " + s
               + ", 1, 0)").c_str());
    env->exec(("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status) VALUES (" + m + ", " + s
               + ", 0, 0)").c_str());
    env->exec(("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, ID_MapRisco) VALUES (" + s + ", " + k + ", " + m + ")")
                  .c_str());
    env->exec(("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, codAmb, Status)"
               " SELECT " + base + " + a, " + s + ", 2, 'Ambiente ' || a, 'AMB-' || a, 0 FROM generate_series(0, 19) a")
                  .c_str());
    env->exec(("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status)"
               " SELECT " + base + " + c, " + s + ", 'Cargo ' || c, 'CG-' || c, 0 FROM generate_series(0, 49) c")
                  .c_str());
    // Every pair in the map: the upload places employees only where the map has them.
    env->exec(("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) SELECT " + m + ", " + base
               + " + a FROM generate_series(0, 19) a").c_str());
    // 20 environments by 50 positions, 1,000 pairs per client.
    env->exec(("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo) SELECT " + m + ", " + base + " + a, "
               + base + " + c FROM generate_series(0, 19) a, generate_series(0, 49) c").c_str());
    const int cpf = aceitas.fieldIndex(QStringLiteral("CPF"));
    // Changes the shared packet in place, so callers must read aceitas after this call. Every
    // upload has a million bases of its own: row 5 of upload 2 uses 2000005, padded to 002000005.
    // The nine digits of the base last for 999 uploads.
    for (std::size_t i = 0; i < aceitas.rows.size(); ++i)
        aceitas.rows[i][cpf] = cpfValido(qint64(iUpload) * 1000000 + qint64(i));
    return {id, mapa, iUpload};
}

void BM_LeituraFreeXL(benchmark::State& state)
{
    const QByteArray nome = QFile::encodeName(arquivo);
    std::size_t celulas = 0;
    for (auto _ : state) {
        const void* xls = nullptr;
        if (freexl_open(nome.constData(), &xls) != FREEXL_OK)
            state.SkipWithError("freexl_open");
        unsigned linhas = 0;
        unsigned short colunas = 0;
        // FreeXL answers for the selected sheet, so this comes before the dimensions and the
        // cells.
        freexl_select_active_worksheet(xls, 0);
        freexl_worksheet_dimensions(xls, &linhas, &colunas);
        // Set back each time, so the counter shows the cells of one reading and not a total that
        // grows with the iterations.
        celulas = 0;
        for (unsigned l = 0; l < linhas; ++l)
            for (unsigned short c = 0; c < colunas; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(xls, l, c, &v) == FREEXL_OK && v.type != FREEXL_CELL_NULL)
                    ++celulas;
            }
        freexl_close(xls);
    }
    state.counters["celulas"] = double(celulas);
}

void BM_LeituraValidacao(benchmark::State& state)
{
    std::size_t linhas = 0;
    int rejeitadas = 0;
    // The workbook is opened and read anew in each iteration, as in the FreeXL baseline.
    for (auto _ : state)
        linhas = std::size_t(leValida(&rejeitadas).size());
    state.counters["aceitas"] = double(linhas);
    state.counters["rejeitadas"] = rejeitadas;
}

void BM_Servidor(benchmark::State& state)
{
    qint64 cpuServidor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Cliente c = novoCliente();
        // Made after novoCliente, so that the packet carries the new CPFs.
        const remote::Value dados = remote::Value::packet(aceitas);
        const qint64 cpuAntes = env->serverCpuMicros();
        state.ResumeTiming();
        const QList<remote::Value> r = conexao->Call(
            QStringLiteral("TDMClientes"), QStringLiteral("fUpload_FuncionariosPlanilha"),
            {remote::Value::int32(1), remote::Value::int32(c.id), remote::Value::int32(0), remote::Value::int32(c.mapa),
             remote::Value::int32(1), remote::Value::int16(0), dados});
        if (r.isEmpty() || !r.first().toBool())
            state.SkipWithError("the upload failed");
        cpuServidor += env->serverCpuMicros() - cpuAntes;
    }
    state.counters["linhas"] = double(aceitas.rows.size());
    // VemoServer's own CPU time per upload (its thread's work, not PostgreSQL's).
    state.counters["cpu_servidor_ms"] = benchmark::Counter(double(cpuServidor) / 1000.0, benchmark::Counter::kAvgIterations);
}

// A statement's values bound as text.
void executa(const char* sql, const QVariantList& valores)
{
    // Holds the bytes that the pointers in p refer to, so it must outlive the PQexecParams call. A
    // null value still gets an entry, which keeps both lists in step, but goes to PostgreSQL as a
    // null pointer, that is, SQL NULL.
    QList<QByteArray> textos;
    std::vector<const char*> p;
    for (const QVariant& v : valores)
        textos << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate).toUtf8() : v.toString().toUtf8());
    for (int i = 0; i < valores.size(); ++i)
        p.push_back(valores[i].isValid() && !valores[i].isNull() ? textos[i].constData() : nullptr);
    PGresult* r = PQexecParams(env->direct, sql, int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    // Statements that return rows would answer TUPLES_OK and count as failures here, so this
    // serves only those without a result. The message is copied before PQclear frees the result it
    // belongs to.
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const std::string erro = PQresultErrorMessage(r);
    PQclear(r);
    // The exception leaves the benchmark and ends the whole run in main's catch.
    if (!ok)
        throw std::runtime_error(erro);
}

void BM_Direto(benchmark::State& state)
{
    const auto col = [](const char* c) { return aceitas.fieldIndex(QString::fromLatin1(c)); };
    for (auto _ : state) {
        state.PauseTiming();
        const Cliente c = novoCliente();
        // A range of 100,000 person ids per upload: upload 3 starts at 100300000. More rows than
        // that in one upload would reach into the next one's ids.
        const qint64 base = 100000000 + qint64(c.upload) * 100000;
        state.ResumeTiming();
        // SET LOCAL holds only until the transaction ends, so it has to come after BEGIN and be
        // repeated for each upload.
        env->exec("BEGIN");
        // As the method does: key checks planned for the tables as they grow.
        env->exec("SET LOCAL plan_cache_mode = force_custom_plan");
        for (std::size_t i = 0; i < aceitas.rows.size(); ++i) {
            const Row& r = aceitas.rows[i];
            const auto v = [&](const char* c) { return r.value(col(c)); };
            // One number serves as person, admission and occupation, which are keys of different
            // things and need no sequence here.
            const qint64 pessoa = base + qint64(i), admissao = pessoa, ocupacao = pessoa;
            // Cuts off "AMB-" and "CG-": from AMB-17 remains 17, which added to the client's base
            // is the ID_Lotacao novoCliente gave it. This replaces a look-up by code.
            const QString amb = v("codAmb").toString().mid(4), cargo = v("Cod_Cargo").toString().mid(3);
            // Five inserts follow for each employee, 100,000 round trips for the whole sheet.
            executa("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, IE_RG, CCM_NIT, Cep, Fone1,"
                    " Funcionario, Status, Dta_Cad, Hora_Cad, ID_Usu_Cad) VALUES ($1, $2, 0, $3, $4, $5, $6, $7, 1, 0,"
                    " CURRENT_DATE, LOCALTIME(0), 1)",
                    {pessoa, v("Nome"), v("CPF"), v("RG"), v("NIT"), v("Cep"), v("Fone")});
            executa("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Orgao_EmissorRG, UF_RG, Sexo, Est_Civil,"
                    " Cod_Pais) VALUES ($1, $2, $3, $4, $5, $6, $7)",
                    {pessoa, v("Dta_Nascimento"), v("Orgao_EmissorRG"), v("UF_RG"), v("Sexo"), v("Est_Civil"),
                     v("Cod_Pais")});
            executa("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario, Status, Vinculo,"
                    " Nome_Funcionario, CPF, RG, NIT, Dta_Nascimento, ID_Admissao, ID_Ocupacao, ID_Usu_Cad)"
                    " VALUES ($1, $2, $3, 0, 0, $4, $5, $6, $7, $8, $9, $10, 1)",
                    {c.id, pessoa, v("Cod_Funcionario"), v("Nome"), v("CPF"), v("RG"), v("NIT"), v("Dta_Nascimento"),
                     admissao, ocupacao});
            executa("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Matricula,"
                    " ID_Ocupacao, Status, ID_Usu_Cad) VALUES ($1, $2, $3, $4, $5, $6, 0, 1)",
                    {admissao, c.id, pessoa, v("Dta_Admissao"), v("Matricula"), ocupacao});
            executa("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, ID_MapRisco,"
                    " Dta_Inicio, Status, GFIP, ID_Usu_Cad) VALUES ($1, $2, 0, $3, $4, $5, $6, 0, 99, 1)",
                    {admissao, ocupacao, Cliente::base(c.upload) + amb.toInt(), Cliente::base(c.upload) + cargo.toInt(),
                     c.mapa, v("Dta_Admissao")});
        }
        env->exec("COMMIT");
    }
    state.counters["linhas"] = double(aceitas.rows.size());
}

BENCHMARK(BM_LeituraFreeXL)->Name("Upload/LeituraFreeXL")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_LeituraValidacao)->Name("Upload/LeituraValidacao")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
// One iteration per run, because each leaves a client and 20,000 people behind and the tables keep
// growing. Real time is measured since the work happens in the server and PostgreSQL while this
// thread waits.
BENCHMARK(BM_Servidor)->Name("Upload/Servidor")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Direto)->Name("Upload/Direto")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        // The directory and the workbook in it are removed when the try block ends, so the
        // benchmarks must run inside it.
        QTemporaryDir dir;
        arquivo = dir.filePath(QStringLiteral("funcionarios.xls"));
        const QList<QVariantList> celulas = planilha();
        // The name "Dados" covers sheet 0 from row 0, the header, to row 20,000, and every column;
        // leValida finds the data by this name.
        if (!xlsteste::fGravaPastaXls(arquivo, celulas, {{QStringLiteral("Dados"), 0, kLinhas, 0,
                                                          int(celulas.first().size()) - 1}}))
            throw std::runtime_error("the workbook could not be written");
        int rejeitadas = 0;
        aceitas = pacote(leValida(&rejeitadas));
        // Both counts are checked, as a row that is neither accepted nor rejected would show only
        // as missing from the first. It happens before the server starts, so a sheet that does not
        // pass stops the run early.
        if (aceitas.rows.size() != std::size_t(kLinhas) || rejeitadas != 0)
            throw std::runtime_error("the sheet's rows were not all accepted");
        bench::BenchServer server(QStringLiteral("bench_upload"));
        env = &server;
        conexao = server.connect();
        benchmark::RunSpecifiedBenchmarks();
        // The connection is a global and would otherwise outlive the server, which is destroyed at
        // the end of this block.
        conexao.reset();
        env = nullptr;
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "%s\n", ex.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
