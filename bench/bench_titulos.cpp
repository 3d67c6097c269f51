// The receivables module's searches and an instalment's settlement through
// VemoServer, with 10,000 and with 1,000,000 instalments in the table (four
// per title, over 100 companies), side by side with the same work done
// straight on PostgreSQL:
//
//   Titulos/Calendario/Provider  fPesq_Titulos as the module's first tab asks
//                                it on opening: the company's open
//                                instalments due up to today
//   Titulos/Parametros/Provider  the same tab in "Parâmetros": the company's
//                                open instalments due in this month
//   Titulos/Baixa/Provider       the instalment's row applied with its "B"
//                                command, as "Efetuar a Baixa" does (the row
//                                is read before, untimed)
//   .../Direct                   the statement the server builds, or the
//                                statements the settlement runs in one
//                                transaction, on the cluster's own connection
//
// The rows are made with generate_series before each size's first benchmark
// (untimed); the benchmarks of one size run together, so do not interleave
// repetitions across benchmarks.
// Run: build/bin/bench_titulos --benchmark_repetitions=5

#include "BenchServer.h"

#include "core/UServerClasses.h"
#include "finance/UCta_ReceberRegras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Memory.h"
#include "platform/remote/RemoteProviderConnection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>

#include <atomic>

using namespace vemo;

namespace {

// The id ranges stay apart: companies 93001 to 93100 and clients 94001 to 95000 share the Pessoas
// table, and accounts 9001 to 9100 follow the companies one for one. Company 93007 therefore holds
// account 9007, which the settlements work out by subtraction. More than 1,000 companies would run
// into the clients' ids.
constexpr int kEmpresas = 100;
constexpr int kPrimeiraEmpresa = 93001;
constexpr int kEmpresa = 93042;        // the company searched
constexpr int kPrimeiroCliente = 94001; // 1,000 clients
constexpr int kPrimeiraConta = 9001;    // one account per company
constexpr int kBaixas = 30;             // settlements timed per benchmark run

// Points at the server that main holds on its stack. The benchmark library calls the functions
// below with a state only, so they reach the server and its direct connection through here.
bench::BenchServer* env = nullptr;
// Instalments now in the tables, 0 before the first seeding.
int tamanhoAtual = 0;
// The next open instalment of the pool of each side; settled ones are not
// used again.
std::atomic<int> proximaBaixa{0};

std::string n(long long v)
{
    return std::to_string(v);
}

// Every title, instalment and movement of the benchmark at the size asked:
// four instalments per title, title t of company kPrimeiraEmpresa + t % 100,
// due dates from 880 days ago to 110 days ahead; those due more than 30
// days ago are settled, except one in fifty, left overdue.
void semeia(int instalments)
{
    // The benchmarks of one size share its rows: a later one finds them as the earlier ones left
    // them, settlements included, and proximaBaixa goes on counting. Asking for another size and
    // then for this one again would seed everything anew.
    if (tamanhoAtual == instalments)
        return;
    // 10,000 instalments make 2,500 titles, 25 of them of the searched company; 1,000,000 make
    // 250,000 and 2,500.
    const int titulos = instalments / 4;
    // Tit_Parcelas is not named here: it is emptied only through CASCADE, by its foreign key. The
    // inserts below use the same keys at every size, so rows left behind would clash with them.
    env->exec("TRUNCATE Titulos, Cta_BancMovimentos CASCADE");
    // With no row left for a company, the upsert in BM_Baixa_Direct starts its receipt numbers at
    // 1 again.
    env->exec("DELETE FROM Nro_Seq WHERE Campo = 'ID_Recibo'");
    // The title's value is four times 100 + t % 900, the value of each of its instalments. The
    // product t * 7919 is computed as a 4-byte integer and reaches 1,979,750,000 at 250,000
    // titles; beyond 271,181 titles PostgreSQL would stop with an out of range error.
    env->exec(("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Nro_Docto, Dta_Emissao, Vlr_Titulo, Dta_Cad,"
               " Tipo_Titulo, Operacao, Orig_Registro, Status)"
               " SELECT " + n(kPrimeiraEmpresa) + " + t % " + n(kEmpresas) + ", t, " + n(kPrimeiroCliente)
               + " + t % 1000, 100000 + t, CURRENT_DATE - 900 + (t * 7919) % 900, 4 * (100 + t % 900),"
               " CURRENT_DATE, 1, 1, 0, 0 FROM generate_series(1, " + n(titulos) + ") t")
                  .c_str());
    // Title 250 shows the dates: 250 * 7919 % 900 is 650, so its instalments fall due 230, 200,
    // 170 and 140 days ago, and all are settled. Taking 20 + 30 * (p - 1) days off each due date
    // gives 250 days ago, the title's own issue date. As p runs from 1 to 4, t * 4 + p is
    // different for every instalment (1001 to 1004 here) and serves as bank number and receipt.
    env->exec(("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento, Vlr_Parcela, Vlr_Liquido,"
               " Nosso_Numero, ID_CtaOrigem, ID_EspecieDocumento, Dta_Baixa, Vlr_Operacao, ID_CtaOperacao,"
               " ID_Recibo, Dta_Cad, Orig_Registro, Situacao, Status)"
               " SELECT t, p, v - 20 - 30 * (p - 1), v, 100 + t % 900, 100 + t % 900, t * 4 + p, "
               + n(kPrimeiraConta) + " + t % " + n(kEmpresas) + ", 13,"
               " CASE WHEN s = 1 THEN v END, CASE WHEN s = 1 THEN 100 + t % 900 ELSE 0 END,"
               " CASE WHEN s = 1 THEN " + n(kPrimeiraConta) + " + t % " + n(kEmpresas) + " END,"
               " CASE WHEN s = 1 THEN t * 4 + p END, CURRENT_DATE, 0, 1, s FROM ("
               "  SELECT t, p, v, CASE WHEN v < CURRENT_DATE - 30 AND (t * 4 + p) % 50 <> 0 THEN 1 ELSE 0 END AS s"
               "  FROM (SELECT t, p, CURRENT_DATE - 880 + (t * 7919) % 900 + 30 * (p - 1) AS v"
               "   FROM generate_series(1, " + n(titulos) + ") t, generate_series(1, 4) p) d) e")
                  .c_str());
    // Fresh statistics let the planner choose for the size just loaded, and the vacuum is done
    // before the timing instead of being left to autovacuum during it. VACUUM cannot run inside a
    // transaction block, so these calls must stay outside one.
    env->exec("VACUUM ANALYZE Titulos");
    env->exec("VACUUM ANALYZE Tit_Parcelas");
    tamanhoAtual = instalments;
    // The rows are new and all unsettled ones are available, so the pool is taken from its start.
    proximaBaixa = 0;
}

void semeiaCadastros()
{
    env->exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa, Status) SELECT g, 'Clínica ' || g, 1, 0"
               " FROM generate_series(" + n(kPrimeiraEmpresa) + ", " + n(kPrimeiraEmpresa + kEmpresas - 1) + ") g")
                  .c_str());
    env->exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) SELECT g, 'Cliente ' || g, 1, 0"
               " FROM generate_series(" + n(kPrimeiroCliente) + ", " + n(kPrimeiroCliente + 999) + ") g")
                  .c_str());
    env->exec(("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Cta_Numero,"
               " Cta_Digito, ID_Correntista) SELECT " + n(kPrimeiraConta) + " + e, 1, '237', '1234', (5000 + e)::text,"
               " '1', " + n(kPrimeiraEmpresa) + " + e FROM generate_series(0, " + n(kEmpresas - 1) + ") e")
                  .c_str());
    // The rights of user 'bench' to the hundred companies. The statement selects from Usu_Cfg and
    // Pessoas, so both the user and the companies must be there before it; otherwise it inserts
    // nothing and reports no error.
    env->exec(("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status)"
               " SELECT U.ID_Usuario, P.ID_Pessoa, 0, 0 FROM Usu_Cfg U CROSS JOIN Pessoas P"
               " WHERE U.Usuario = 'bench' AND P.ID_Pessoa BETWEEN " + n(kPrimeiraEmpresa) + " AND "
               + n(kPrimeiraEmpresa + kEmpresas - 1))
                  .c_str());
}

finance::PesquisaTitulos pesquisa(bool calendario)
{
    finance::PesquisaTitulos p;
    p.iID_Empresa = kEmpresa;
    p.bCalendario = calendario;
    const QDate hoje = QDate::currentDate();
    p.dCalendario = hoje;
    // The month's last day is found by going to the first of the next month and one day back,
    // which holds for every month length: in a leap year's February, the 1st becomes 1 March and
    // then the 29th.
    if (!calendario) {
        p.dInicio = QDate(hoje.year(), hoje.month(), 1);
        p.dFinal = p.dInicio.addMonths(1).addDays(-1);
    }
    p.sOrdem = QStringLiteral("Nro_Docto");
    return p;
}

// What the server builds for those two searches (server/financeiro/Titulos.cpp).
std::string sqlPesquisa(bool calendario)
{
    // The calendar form has three parameters and the period form four; the caller must pass that
    // exact number. $1 is the company and $2 the title type, which semeia sets to 1 throughout.
    return "SELECT T.ID_Titulo, T.Nro_Docto, TP.Parcela, CAST(P.Nome AS varchar(60)) AS Nome_Pessoa, TP.Dta_Vencimento,"
           " TP.Dta_Emissao, TP.Nosso_Numero, TP.Vlr_Liquido, TP.Vlr_Parcela, TP.Vlr_Juros, TP.Vlr_Multa,"
           " TP.Vlr_Desconto, TP.Vlr_TxAdm, TP.Vlr_JurosBx, TP.Vlr_MultaBx, TP.Vlr_DescontoBx, TP.Vlr_Operacao,"
           " TP.Dta_Baixa, TP.ID_Recibo, TP.Status FROM Tit_Parcelas TP JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo"
           " LEFT JOIN Pessoas P ON P.ID_Pessoa = T.ID_Pessoa WHERE T.ID_Empresa = $1 AND T.Tipo_Titulo = $2"
           " AND TP.Status = 0 AND "
           + std::string(calendario ? "TP.Dta_Vencimento <= $3" : "TP.Dta_Vencimento BETWEEN $3 AND $4")
           + " ORDER BY T.Nro_Docto, T.ID_Titulo, TP.Parcela";
}

void BM_Pesquisa_Provider(benchmark::State& state, bool calendario)
{
    semeia(int(state.range(0)));
    auto c = env->connect();
    // The filter is built once, outside the timing. A search the rules refuse ends the benchmark
    // with their message before any call to the server.
    const finance::FiltroTitulos f = finance::fFiltroTitulos(pesquisa(calendario));
    if (!f.sErro.isEmpty()) {
        state.SkipWithError(f.sErro.toStdString().c_str());
        return;
    }
    // Works on the connection through a raw pointer, so c is declared first and goes away last.
    TDMFinanceiroClient financeiro(c.get());
    ClientDataSet lista;
    // Each iteration covers the call, the decoding of the packet and the loading of the dataset,
    // not just the query.
    for (auto _ : state) {
        lista.SetData(financeiro.fPesq_Titulos(f.filtro, f.iOpcao).decode());
        benchmark::DoNotOptimize(lista.RecordCount());
    }
    state.counters["instalments"] = lista.RecordCount();
}

void BM_Pesquisa_Direct(benchmark::State& state, bool calendario)
{
    semeia(int(state.range(0)));
    const finance::PesquisaTitulos p = pesquisa(calendario);
    const std::string s = sqlPesquisa(calendario);
    const std::string empresa = n(kEmpresa);
    const QByteArray inicio = (calendario ? p.dCalendario : p.dInicio).toString(Qt::ISODate).toLatin1();
    const QByteArray fim = p.dFinal.toString(Qt::ISODate).toLatin1();
    // These pointers refer to empresa, inicio and fim, which must live as long as the loop. In the
    // calendar search dFinal is not set, and fim is left out by passing a count of 3. No types are
    // given, so PostgreSQL takes each text as the type its comparison needs.
    const char* v[] = {empresa.c_str(), "1", inicio.constData(), fim.constData()};
    std::size_t linhas = 0;
    // VEMO_BENCH_EXPLAIN=1: the plan of the statement, once, on stderr.
    if (!qEnvironmentVariableIsEmpty("VEMO_BENCH_EXPLAIN")) {
        // EXPLAIN with ANALYZE really runs the statement, so it stays before the timed loop.
        PGresult* r = PQexecParams(env->direct, ("EXPLAIN (ANALYZE, BUFFERS) " + s).c_str(), calendario ? 3 : 4, nullptr,
                                   v, nullptr, nullptr, 0);
        for (int i = 0; i < PQntuples(r); ++i)
            std::fprintf(stderr, "%s\n", PQgetvalue(r, i, 0));
        PQclear(r);
    }
    for (auto _ : state) {
        PGresult* r = PQexecParams(env->direct, s.c_str(), calendario ? 3 : 4, nullptr, v, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(bench::touch(r));
        linhas = std::size_t(PQntuples(r));
        PQclear(r);
    }
    // Comparable with the "instalments" counter of the Provider side, as both searches ask for the
    // same rows.
    state.counters["rows"] = double(linhas);
}

// The open instalments of every company but the searched one, in a fixed
// order; each settlement takes the next.
struct Parcela {
    int titulo = 0, parcela = 0, empresa = 0;
};
QList<Parcela> abertas()
{
    // The searched company is left out so that settlements do not change what the searches find.
    // Title and instalment together are unique, which makes the order, and so each index,
    // definite. The list is read again at every run and then lacks the settled rows.
    PGresult* r = PQexec(env->direct,
                         ("SELECT TP.ID_Titulo, TP.Parcela, T.ID_Empresa FROM Tit_Parcelas TP JOIN Titulos T"
                          " ON T.ID_Titulo = TP.ID_Titulo WHERE TP.Status = 0"
                          " AND T.ID_Empresa <> " + n(kEmpresa) + " ORDER BY TP.ID_Titulo, TP.Parcela LIMIT 4000")
                             .c_str());
    QList<Parcela> l;
    for (int i = 0; i < PQntuples(r); ++i)
        l.append({std::atoi(PQgetvalue(r, i, 0)), std::atoi(PQgetvalue(r, i, 1)), std::atoi(PQgetvalue(r, i, 2))});
    PQclear(r);
    return l;
}

Parcela proxima(benchmark::State& state, const QList<Parcela>& pool)
{
    // The counter is shared by the Provider and Direct settlements and moves on even when the pool
    // has run out. An empty Parcela then tells the caller to stop; seeded titles start at 1, so
    // title 0 cannot be a real one.
    const int i = proximaBaixa++;
    if (i >= pool.size()) {
        state.SkipWithError("no open instalment left to settle");
        return {};
    }
    return pool[i];
}

void BM_Baixa_Provider(benchmark::State& state)
{
    semeia(int(state.range(0)));
    auto c = env->connect();
    remote::RemoteProviderConnection dm(c.get(), QStringLiteral("TDMFinanceiro"));
    const QList<Parcela> pool = abertas();
    const QDate hoje = QDate::currentDate();
    for (auto _ : state) {
        state.PauseTiming();
        const Parcela p = proxima(state, pool);
        // SkipWithError does not leave a range-based loop by itself, so the break is needed.
        if (p.titulo == 0)
            break;
        ClientDataSet ds;
        ds.SetRemoteServer(&dm);
        ds.SetProviderName(QStringLiteral("DspTit_Parcela"));
        // Fills the parameter list from the provider; the two assignments by position below depend
        // on it, title first and instalment second.
        ds.FetchParams();
        ds.params()[0].value = p.titulo;
        ds.params()[1].value = p.parcela;
        ds.Open();
        const int conta = kPrimeiraConta + p.empresa - kPrimeiraEmpresa;
        finance::BaixaParcela b;
        b.iID_Titulo = p.titulo;
        b.iParcela = p.parcela;
        b.iID_CtaOperacao = conta;
        b.iID_EspecieDocumento = 13;
        // The instalment is settled for its full net value, read from the row itself, so paid and
        // net amounts agree.
        b.vLiquido = ds.FieldByName(QStringLiteral("Vlr_Liquido"))->AsCurrency();
        b.vOperacao = b.vLiquido;
        b.dBaixa = hoje;
        b.iID_Usuario = 1;
        // Edit and Post change only the local dataset; the server hears of them at ApplyUpdates.
        ds.Edit();
        ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
        ds.FieldByName(QStringLiteral("ID_CtaOperacao"))->SetAsInteger(conta);
        ds.FieldByName(QStringLiteral("Vlr_Operacao"))->SetValue(QVariant::fromValue(b.vOperacao));
        ds.FieldByName(QStringLiteral("Dta_Baixa"))->SetValue(hoje);
        ds.Post();
        const QString comando = finance::fComandoBaixa(b);
        // The command travels beside the changed row as the owner data of the update, so the
        // handler must be set before ApplyUpdates. It keeps its own copy of the text.
        ds.BeforeApplyUpdates = [comando](ClientDataSet&, QVariant& ownerData) { ownerData = comando; };
        QString recusa;
        // ApplyUpdates returns just a number of errors; the server's reason is caught here for the
        // message below.
        ds.OnReconcileError = [&recusa](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
            recusa = e.message;
        };
        // Reading and editing the row stay out of the time; the update's way to the server and
        // back is what counts.
        state.ResumeTiming();
        const int erros = ds.ApplyUpdates(0);
        if (erros > 0) {
            state.SkipWithError(("settlement refused: " + recusa).toStdString().c_str());
            break;
        }
    }
}

void exec(benchmark::State& state, const char* sql, std::initializer_list<std::string> valores)
{
    // Holds pointers into the caller's strings, which last until the call ends. Rows returned by a
    // statement are dropped.
    std::vector<const char*> v;
    for (const std::string& s : valores)
        v.push_back(s.c_str());
    PGresult* r = PQexecParams(env->direct, sql, int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    // BEGIN, COMMIT and plain updates answer COMMAND_OK, while SELECT and INSERT with RETURNING
    // answer TUPLES_OK. After a failure inside the transaction PostgreSQL refuses the statements
    // that follow, and COMMIT rolls back.
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        state.SkipWithError(PQresultErrorMessage(r));
    PQclear(r);
}

// The statements the server runs for a settlement, in one transaction.
void BM_Baixa_Direct(benchmark::State& state)
{
    semeia(int(state.range(0)));
    const QList<Parcela> pool = abertas();
    const std::string hoje = QDate::currentDate().toString(Qt::ISODate).toStdString();
    for (auto _ : state) {
        state.PauseTiming();
        const Parcela p = proxima(state, pool);
        if (p.titulo == 0)
            break;
        const std::string t = n(p.titulo), parc = n(p.parcela), e = n(p.empresa),
                          conta = n(kPrimeiraConta + p.empresa - kPrimeiraEmpresa);
        state.ResumeTiming();
        exec(state, "BEGIN", {});
        exec(state, "SELECT TP.*, T.Nro_Docto AS Nro_DoctoCalc FROM Tit_Parcelas TP JOIN Titulos T"
                    " ON T.ID_Titulo = TP.ID_Titulo WHERE TP.ID_Titulo = $1 AND TP.Parcela = $2", {t, parc});
        exec(state, "SELECT ID_Empresa, Tipo_Titulo FROM Titulos WHERE ID_Titulo = $1", {t});
        // Locks the row until COMMIT, so no other session can settle the same instalment between
        // this check and the update.
        exec(state, "SELECT Status FROM Tit_Parcelas WHERE ID_Titulo = $1 AND Parcela = $2 FOR UPDATE", {t, parc});
        exec(state, "UPDATE Tit_Parcelas SET Status = 1, ID_CtaOperacao = $3, Vlr_Operacao = Vlr_Liquido,"
                    " Dta_Baixa = $4 WHERE ID_Titulo = $1 AND Parcela = $2", {t, parc, conta, hoje});
        exec(state, "SELECT COALESCE(Cod_Banco, '') FROM Cta_Bancarias WHERE ID_CtaBancaria = $1"
                    " AND ID_Correntista = $2 AND Status = 0", {conta, e});
        // The first receipt of a company gets 1, the next 2. The upsert also locks the company's
        // row, so the number read back by the next statement is still this transaction's own.
        exec(state, "INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES ($1, 'ID_Recibo', 1)"
                    " ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = Nro_Seq.ID_Campo + 1 RETURNING ID_Campo",
             {e});
        exec(state, "UPDATE Tit_Parcelas SET ID_Recibo = (SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = $3"
                    " AND Campo = 'ID_Recibo'), ID_Usu_Baixa = 1 WHERE ID_Titulo = $1 AND Parcela = $2", {t, parc, e});
        exec(state, "INSERT INTO Cta_BancMovimentos (ID_Empresa, ID_CtaBancaria, Dta_Movimento, Operacao, Vlr_Movimento,"
                    " ID_Titulo, Parcela, ID_Recibo, ID_Usu_Cad) SELECT $3, $4, $5, '+', Vlr_Operacao, ID_Titulo, Parcela,"
                    " ID_Recibo, 1 FROM Tit_Parcelas WHERE ID_Titulo = $1 AND Parcela = $2", {t, parc, e, conta, hoje});
        // Makes sure the account has a balance for today before the next statement adds to it: the
        // new row carries over the latest earlier balance, or 0 when there is none. A second
        // settlement on the same day finds the row and leaves it alone.
        exec(state, "INSERT INTO Cta_BancSaldos (ID_CtaBancaria, Dta_Saldo, Vlr_Saldo) SELECT $1, $2,"
                    " COALESCE((SELECT Vlr_Saldo FROM Cta_BancSaldos WHERE ID_CtaBancaria = $1 AND Dta_Saldo < $2"
                    " ORDER BY Dta_Saldo DESC LIMIT 1), 0) ON CONFLICT (ID_CtaBancaria, Dta_Saldo) DO NOTHING",
             {conta, hoje});
        exec(state, "UPDATE Cta_BancSaldos SET Vlr_Saldo = Vlr_Saldo + 1 WHERE ID_CtaBancaria = $1 AND Dta_Saldo >= $2",
             {conta, hoje});
        // Runs after the instalment's update, so it sees the new status: a title with three
        // instalments settled and one open stays at 0, and the last settlement turns it to 1.
        exec(state, "UPDATE Titulos SET Status = CASE WHEN EXISTS (SELECT 1 FROM Tit_Parcelas WHERE ID_Titulo = $1"
                    " AND Status = 0) THEN 0 ELSE 1 END WHERE ID_Titulo = $1", {t});
        exec(state, "COMMIT", {});
    }
}

} // namespace

// One size after the other: the 10,000 rows first, then the 1,000,000.
BENCHMARK_CAPTURE(BM_Pesquisa_Provider, calendario, true)->Name("Titulos/Calendario/Provider")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pesquisa_Direct, calendario, true)->Name("Titulos/Calendario/Direct")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pesquisa_Provider, parametros, false)->Name("Titulos/Parametros/Provider")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pesquisa_Direct, parametros, false)->Name("Titulos/Parametros/Direct")->Arg(10000)->Unit(benchmark::kMillisecond);
// Each iteration uses up an open instalment, so the count is fixed; left to itself the library
// would repeat until enough time had passed and could empty the pool.
BENCHMARK(BM_Baixa_Provider)->Name("Titulos/Baixa/Provider")->Arg(10000)->Iterations(kBaixas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baixa_Direct)->Name("Titulos/Baixa/Direct")->Arg(10000)->Iterations(kBaixas)->Unit(benchmark::kMillisecond);
// Benchmarks run in the order they are registered. The first of this size to run replaces the
// 10,000 rows through semeia.
BENCHMARK_CAPTURE(BM_Pesquisa_Provider, calendario, true)->Name("Titulos/Calendario/Provider")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pesquisa_Direct, calendario, true)->Name("Titulos/Calendario/Direct")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pesquisa_Provider, parametros, false)->Name("Titulos/Parametros/Provider")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pesquisa_Direct, parametros, false)->Name("Titulos/Parametros/Direct")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baixa_Provider)->Name("Titulos/Baixa/Provider")->Arg(1000000)->Iterations(kBaixas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baixa_Direct)->Name("Titulos/Baixa/Direct")->Arg(1000000)->Iterations(kBaixas)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    vemo::tuneMemoryAllocator();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        bench::BenchServer e(QStringLiteral("vemo_bench_titulos"));
        env = &e;
        // Companies, clients and accounts are made once for both sizes; semeia does not touch
        // them.
        semeiaCadastros();
        benchmark::RunSpecifiedBenchmarks();
        env = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_titulos: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
