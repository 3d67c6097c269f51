// CNAB remittance and return of one bank-001 account with 100,000 open
// instalments waiting for a remittance, through VemoServer, side by side
// with the same work straight on PostgreSQL:
//
//   Cnab/Pesquisa/Provider  fPesq_Titulos option 8 for every instalment of
//                           the account (the remittance screen's search),
//                           loaded into the result dataset
//   Cnab/Pesquisa/Direct    the statement the server builds
//   Cnab/Pesquisa/Carga     the program's part alone: that answer's packet
//                           decoded and loaded into the result dataset
//   Cnab/Todos              "Todos »": every row of that result into the
//                           selection (fAcrescentaSelecao), on the client
//   Cnab/Remessa/Provider   "Gerar Arquivo" for all of them: the file number,
//                           the bank references, the bank titles filled from
//                           the selection, the CNAB400 file written, the day
//                           counter and the marking
//   Cnab/Remessa/Direct     the counter and marking statements alone
//   Cnab/Retorno/Provider   fCNAB_ProcRetorno with 10,000 liquidations: the
//                           log, the settlements, receipts, movements and
//                           balance
//   Cnab/Retorno/Direct     the same work in plain statements: the lock, the
//                           log, the receipt numbers, the settlements, the
//                           movements, the balance and the titles that close
//
// The rows are made with generate_series (untimed); each benchmark puts the
// instalments back as they were after every run (untimed). Both return
// benchmarks run their work once, untimed and undone, before the timed runs,
// so that each side times warm connections.
// Run: build/bin/bench_cnab --benchmark_repetitions=3

#include "BenchServer.h"

#include "bankcollection/bancos/bkRegistraBancos.h"
#include "core/UServerClasses.h"
#include "finance/UGera_CNABRegras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Memory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::finance;

namespace {

constexpr int kEmpresa = 97001;
constexpr int kCliente = 97002;
constexpr int kConta = 9701;
constexpr int kCarteira = 9701;
constexpr int kParcelas = 100000;
constexpr int kLiquidacoes = 10000;
// The liquidation occurrence the return books (its id).
std::string g_liquidacao = "9701";

bench::BenchServer* env = nullptr;

std::string n(long long v)
{
    return std::to_string(v);
}

void semeia()
{
    env->exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa, Status, Nro_Docto) VALUES (" + n(kEmpresa)
               + ", 'Clínica Remessa', 1, 0, '12345678000199'), (" + n(kCliente)
               + ", 'Metalúrgica Cliente', 0, 0, '98765432000155')")
                  .c_str());
    env->exec(("UPDATE Pessoas SET Cliente = 1, Tipo_Pessoa = 1, Tipo_End = 'Rua', Endereco = 'das Flores', End_Nro = '10',"
               " Cep = '01310100', UF = 'SP' WHERE ID_Pessoa = " + n(kCliente))
                  .c_str());
    env->exec(("INSERT INTO Banc_Carteiras (ID_Carteira, Cod_Banco, Cod_Carteira, Descricao, Vlr_TxBancoBx) VALUES ("
               + n(kCarteira) + ", '001', '17', 'Simples', 2.5)")
                  .c_str());
    env->exec(("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Ag_Digito, Cta_Numero,"
               " Cta_Digito, ID_Correntista, ID_Carteira, Ced_Codigo, Ced_Digito, Nro_Contrato) VALUES ("
               + n(kConta) + ", 1, '001', '1234', '5', '98765', '0', " + n(kEmpresa) + ", " + n(kCarteira)
               + ", '1234567', '8', 1234567)")
                  .c_str());
    env->exec(("INSERT INTO Cta_BancCfg (ID_CtaBancaria, Nro_Remessa, Nosso_Numero) VALUES (" + n(kConta) + ", 0, 1)").c_str());
    // The bank's liquidation: the shipped one (an installation without it
    // gets its own).
    env->exec("INSERT INTO Banc_Ocorrencias (ID_BancOcorrencia, Cod_Banco, Cod_Comando, Cod_Ocorrencia, Descricao,"
              " Tipo_Ocorrencia, Tipo_Operacao) VALUES (9701, '001', '06', '00', 'Liquidação normal', 2, 2)"
              " ON CONFLICT DO NOTHING");
    PGresult* liquidacao = PQexec(env->direct, "SELECT ID_BancOcorrencia FROM Banc_Ocorrencias WHERE Cod_Banco = '001'"
                                               " AND Cod_Comando = '06' AND Cod_Ocorrencia = '00' AND Tipo_Ocorrencia = 2");
    if (PQntuples(liquidacao) > 0)
        g_liquidacao = PQgetvalue(liquidacao, 0, 0);
    PQclear(liquidacao);
    env->exec(("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status) SELECT ID_Usuario, " + n(kEmpresa)
               + ", 0, 0 FROM Usu_Cfg WHERE Usuario = 'bench'")
                  .c_str());
    env->exec(("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Nro_Docto, Dta_Emissao, Vlr_Titulo, Tipo_Titulo,"
               " Operacao) SELECT " + n(kEmpresa) + ", t, " + n(kCliente) + ", 500000 + t, CURRENT_DATE, 100 + t % 900,"
               " 1, 1 FROM generate_series(1, " + n(kParcelas) + ") t")
                  .c_str());
    env->exec(("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento, Vlr_Parcela, Vlr_Liquido,"
               " Nosso_Numero, ID_CtaOrigem, ID_Carteira, ID_EspecieDocumento, Situacao, Status)"
               " SELECT t, 1, CURRENT_DATE, CURRENT_DATE + 10 + t % 300, 100 + t % 900, 100 + t % 900, t, "
               + n(kConta) + ", " + n(kCarteira) + ", 13, 1, 0 FROM generate_series(1, " + n(kParcelas) + ") t")
                  .c_str());
    env->exec("VACUUM ANALYZE Titulos");
    env->exec("VACUUM ANALYZE Tit_Parcelas");
}

// The account's instalments waiting again, the counters back.
void restaura()
{
    env->exec(("UPDATE Tit_Parcelas SET Situacao = 1, Dta_Remessa = NULL WHERE ID_CtaOrigem = " + n(kConta)
               + " AND Situacao <> 1")
                  .c_str());
    env->exec(("UPDATE Cta_BancCfg SET Nro_RemessaDia = 0, Dta_Remessa = NULL WHERE ID_CtaBancaria = " + n(kConta)).c_str());
}

Params filtro()
{
    Params p;
    p.add(QStringLiteral("ID_Empresa"), FieldType::Integer, kEmpresa);
    p.add(QStringLiteral("ID_CtaOrigem"), FieldType::Integer, kConta);
    p.add(QStringLiteral("Filtro"), FieldType::Integer, 0);
    p.add(QStringLiteral("Dta_Inicio"), FieldType::Date, QDate::currentDate());
    p.add(QStringLiteral("Dta_Final"), FieldType::Date, QDate::currentDate().addYears(1));
    p.add(QStringLiteral("Ordem"), FieldType::String, QStringLiteral("Dta_Vencimento"));
    return p;
}

const char* const kSqlPesquisa =
    "SELECT T.ID_Empresa, T.ID_Titulo, T.Nro_Docto, TP.Parcela, CAST(P.Nome AS varchar(60)) AS Nome_Cliente,"
    " TP.Dta_Vencimento, TP.Dta_Emissao, BC.Cod_Carteira, BC.Cod_Variacao, TP.Nosso_Numero, TP.Vlr_Liquido,"
    " COALESCE(BC.Vlr_TxBancoBx, 0) AS Vlr_TxBancoBx, TP.Vlr_Parcela, TP.Vlr_Juros, TP.Vlr_Multa, TP.Vlr_Desconto,"
    " TP.Vlr_TxAdm, P.Tipo_Pessoa, P.Tipo_End, P.Endereco, P.End_Nro, P.Bairro, P.Complemento, P.Cep, P.UF,"
    " CAST(M.Nome AS varchar(50)) AS Nome_Municipio, CAST(P.Nro_Docto AS varchar(15)) AS CNPJ, P.Email, P.Fone1,"
    " TP.ID_LoteFatura, COALESCE(BC.Aceite_Docto, 0) AS Aceite_Docto, COALESCE(BC.Impr_Boleto, 0) AS Impr_Boleto,"
    " COALESCE(TP.ID_EspecieDocumento, BC.ID_EspecieDocumento) AS ID_EspecieDocumento, T.Orig_Registro,"
    " COALESCE(BC.Com_Registro, 0) AS Com_Registro, CObs.Email_Financeiro AS Email_Copia"
    " FROM Tit_Parcelas TP JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo"
    " LEFT JOIN Pessoas P ON P.ID_Pessoa = T.ID_Pessoa LEFT JOIN Cli_Obs CObs ON CObs.ID_Cliente = T.ID_Pessoa LEFT JOIN Municipios M ON M.Cod_Municipio = P.Cod_Municipio"
    " LEFT JOIN Banc_Carteiras BC ON BC.ID_Carteira = TP.ID_Carteira WHERE T.ID_Empresa = $1 AND TP.ID_CtaOrigem = $2"
    " AND T.Tipo_Titulo = 1 AND TP.Situacao = 1 AND TP.Status = 0 AND TP.Dta_Vencimento BETWEEN $3 AND $4"
    " ORDER BY TP.Dta_Vencimento, T.ID_Titulo, TP.Parcela";

void BM_Pesquisa_Provider(benchmark::State& state)
{
    auto c = env->connect();
    TDMFinanceiroClient financeiro(c.get());
    ClientDataSet lista;
    for (auto _ : state) {
        lista.SetData(financeiro.fPesq_Titulos(filtro(), 8).decode());
        benchmark::DoNotOptimize(lista.RecordCount());
    }
    state.counters["instalments"] = lista.RecordCount();
}

void BM_Pesquisa_Direct(benchmark::State& state)
{
    const std::string empresa = n(kEmpresa), conta = n(kConta);
    const QByteArray inicio = QDate::currentDate().toString(Qt::ISODate).toLatin1();
    const QByteArray fim = QDate::currentDate().addYears(1).toString(Qt::ISODate).toLatin1();
    const char* v[] = {empresa.c_str(), conta.c_str(), inicio.constData(), fim.constData()};
    std::size_t linhas = 0;
    for (auto _ : state) {
        PGresult* r = PQexecParams(env->direct, kSqlPesquisa, 4, nullptr, v, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(bench::touch(r));
        linhas = std::size_t(PQntuples(r));
        PQclear(r);
    }
    state.counters["rows"] = double(linhas);
}

DataPacket resultado()
{
    auto c = env->connect();
    return TDMFinanceiroClient(c.get()).fPesq_Titulos(filtro(), 8).decode();
}

// The program's part of the search alone: the packet's bytes as the server
// sent them decoded and loaded into the result dataset.
void BM_Pesquisa_Carga(benchmark::State& state)
{
    const QByteArray bytes = wire::encodePacket(resultado());
    ClientDataSet lista;
    for (auto _ : state) {
        lista.SetData(wire::decodePacket(bytes));
        benchmark::DoNotOptimize(lista.RecordCount());
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

void BM_Todos(benchmark::State& state)
{
    const DataPacket res = resultado();
    QList<int> todas;
    for (int i = 0; i < int(res.rows.size()); ++i)
        todas << i;
    std::size_t linhas = 0;
    for (auto _ : state) {
        DataPacket sel{fCamposSelecao(res.fields), {}};
        Currency total;
        fAcrescentaSelecao(sel, res, todas, total);
        linhas = sel.rows.size();
        benchmark::DoNotOptimize(total);
    }
    state.counters["rows"] = double(linhas);
}

ContaRemessa conta()
{
    ContaRemessa c;
    c.iID_CtaBancaria = kConta;
    c.sCod_Banco = QStringLiteral("001");
    c.sAg_Codigo = QStringLiteral("1234");
    c.sAg_Digito = QStringLiteral("5");
    c.sCta_Numero = QStringLiteral("98765");
    c.sCta_Digito = QStringLiteral("0");
    c.sCed_Codigo = QStringLiteral("1234567");
    c.sCed_Digito = QStringLiteral("8");
    c.sNro_Contrato = QStringLiteral("1234567");
    c.sNome_Cedente = QStringLiteral("Clínica Remessa");
    c.sCNPJ = QStringLiteral("12345678000199");
    return c;
}

DataPacket pacoteParcelas(const DataPacket& sel)
{
    DataPacket p;
    p.fields = {FieldDef{QStringLiteral("ID_Titulo"), FieldType::Integer}, FieldDef{QStringLiteral("Parcela"), FieldType::SmallInt}};
    const int t = sel.fieldIndex(QStringLiteral("ID_Titulo")), parc = sel.fieldIndex(QStringLiteral("Parcela"));
    p.rows.reserve(sel.rows.size());
    for (const Row& r : sel.rows)
        p.rows.push_back(Row{r.value(t), r.value(parc)});
    return p;
}

void BM_Remessa_Provider(benchmark::State& state)
{
    restaura();
    const DataPacket res = resultado();
    auto c = env->connect();
    TDMFinanceiroClient financeiro(c.get());
    QTemporaryDir pasta;
    const ContaRemessa cta = conta();
    for (auto _ : state) {
        ClientDataSet selecao;
        selecao.SetData(res);
        const int numero = financeiro.fCNAB_NroRemessa(kEmpresa, kConta);
        const remote::WirePacket lista = remote::WirePacket::of(pacoteParcelas(res));
        benchmark::DoNotOptimize(financeiro.fCNAB_NossoNumeros(kEmpresa, kConta, lista).decode().rows.size());
        cobranca::TbkCobranca cobranca;
        cobranca.NomeArquivo = pasta.filePath(QStringLiteral("remessa.tmp"));
        cobranca.NumeroArquivo = numero;
        cobranca.DataArquivo = QDateTime::currentDateTime();
        cobranca::TbkTitulo titulo;
        for (selecao.First(); !selecao.Eof(); selecao.Next()) {
            pPreencheTituloRemessa(titulo, cta, {}, fParcelaRemessa(&selecao));
            cobranca.Titulos.Add(titulo);
        }
        if (!cobranca.GerarRemessa()) {
            state.SkipWithError("GerarRemessa answered false");
            return;
        }
        benchmark::DoNotOptimize(financeiro.fCNAB_MarcaRemessa(kEmpresa, kConta, lista));
        state.PauseTiming();
        restaura();
        state.ResumeTiming();
    }
    state.counters["instalments"] = double(res.rows.size());
}

void BM_Remessa_Direct(benchmark::State& state)
{
    restaura();
    const std::string conta = n(kConta), empresa = n(kEmpresa);
    for (auto _ : state) {
        env->exec("BEGIN");
        env->exec(("UPDATE Cta_BancCfg SET Nro_Remessa = Nro_Remessa + 1 WHERE ID_CtaBancaria = " + conta).c_str());
        env->exec(("SELECT Nro_RemessaDia, Dta_Remessa FROM Cta_BancCfg WHERE ID_CtaBancaria = " + conta + " FOR UPDATE").c_str());
        env->exec(("UPDATE Tit_Parcelas TP SET Situacao = 2, Dta_Remessa = CURRENT_DATE FROM Titulos T"
                   " WHERE T.ID_Titulo = TP.ID_Titulo AND T.ID_Empresa = " + empresa + " AND TP.ID_CtaOrigem = " + conta
                   + " AND TP.Situacao = 1 AND TP.Status = 0")
                      .c_str());
        env->exec(("UPDATE Cta_BancCfg SET Nro_RemessaDia = 1, Dta_Remessa = CURRENT_DATE WHERE ID_CtaBancaria = " + conta).c_str());
        env->exec("COMMIT");
        state.PauseTiming();
        restaura();
        state.ResumeTiming();
    }
}

// The first 10,000 instalments liquidated, credited today.
DataPacket liquidacoes()
{
    DataPacket p;
    for (const auto& [nome, tipo] : {std::pair{"ID_Titulo", FieldType::Integer}, {"Parcela", FieldType::SmallInt},
                                     {"Vlr_TxBancoBx", FieldType::Currency}, {"Vlr_JurosBx", FieldType::Currency},
                                     {"Vlr_DescontoBx", FieldType::Currency}, {"Dta_Credito", FieldType::Date},
                                     {"Vlr_Credito", FieldType::Currency}, {"ID_BancOcorrencia", FieldType::SmallInt},
                                     {"Tipo_Operacao", FieldType::SmallInt}, {"Nosso_Numero", FieldType::LargeInt}})
        p.fields << FieldDef{QString::fromLatin1(nome), tipo};
    for (int t = 1; t <= kLiquidacoes; ++t)
        p.rows.push_back(Row{t, 1, QVariant::fromValue(Currency::fromRaw(25000)), QVariant::fromValue(Currency()),
                             QVariant::fromValue(Currency()), QDate::currentDate(),
                             QVariant::fromValue(Currency::fromInt(100 + t % 900) - Currency::fromRaw(25000)), std::stoi(g_liquidacao), 2,
                             qint64(t)});
    return p;
}

void desfazBaixas()
{
    env->exec(("UPDATE Tit_Parcelas SET Status = 0, Dta_Baixa = NULL, Vlr_Operacao = 0, ID_CtaOperacao = NULL,"
               " ID_Recibo = NULL, ID_BancOcorrencia = NULL WHERE ID_Titulo <= " + n(kLiquidacoes))
                  .c_str());
    env->exec(("UPDATE Titulos SET Status = 0 WHERE ID_Titulo <= " + n(kLiquidacoes)).c_str());
    env->exec("DELETE FROM Cta_BancMovimentos");
    env->exec("DELETE FROM Tit_ParcOcorrencias");
    env->exec("DELETE FROM Cta_BancSaldos");
}

void BM_Retorno_Provider(benchmark::State& state)
{
    desfazBaixas();
    const remote::WirePacket pacote = remote::WirePacket::of(liquidacoes());
    auto c = env->connect();
    TDMFinanceiroClient financeiro(c.get());
    // One return first, untimed and undone, as on the direct side: each run
    // logs in anew, and the session's first call opens its own database
    // connection, whose first large statements fault in its memory.
    financeiro.fCNAB_ProcRetorno(kEmpresa, kConta, 1, pacote);
    desfazBaixas();
    for (auto _ : state) {
        if (!financeiro.fCNAB_ProcRetorno(kEmpresa, kConta, 1, pacote)) {
            state.SkipWithError("fCNAB_ProcRetorno answered false");
            return;
        }
        state.PauseTiming();
        desfazBaixas();
        state.ResumeTiming();
    }
    state.counters["settled"] = kLiquidacoes;
}

void BM_Retorno_Direct(benchmark::State& state)
{
    desfazBaixas();
    const std::string conta = n(kConta), empresa = n(kEmpresa), ate = n(kLiquidacoes);
    PGresult* u = PQexec(env->direct, "SELECT ID_Usuario FROM Usu_Cfg WHERE Usuario = 'bench'");
    const std::string usuario = PQntuples(u) > 0 ? PQgetvalue(u, 0, 0) : "NULL";
    PQclear(u);
    // The work, once untimed and undone, then timed.
    const auto liquida = [&] {
        env->exec("BEGIN");
        // The instalments locked, with what the settlement reads of them.
        PGresult* r = PQexec(env->direct, ("SELECT Status, Vlr_Liquido, Nosso_Numero, ID_CtaOrigem FROM Tit_Parcelas"
                                           " WHERE ID_Titulo <= " + ate + " FOR UPDATE")
                                              .c_str());
        benchmark::DoNotOptimize(bench::touch(r));
        PQclear(r);
        env->exec(("INSERT INTO Tit_ParcOcorrencias (ID_Titulo, Parcela, ID_CtaBancaria, ID_BancOcorrencia, Tipo_Operacao,"
                   " Nosso_Numero, Dta_Credito, Vlr_Credito, Vlr_TxBancoBx, Vlr_JurosBx, Vlr_DescontoBx, Baixou, ID_Usu_Cad)"
                   " SELECT t, 1, " + conta + ", " + g_liquidacao + ", 2, t, CURRENT_DATE, 100 + t % 900 - 2.5, 2.5, 0, 0, 1, " + usuario
                   + " FROM generate_series(1, " + ate + ") t")
                      .c_str());
        // The receipt numbers, one per settlement.
        r = PQexec(env->direct, ("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (" + empresa + ", 'ID_Recibo', "
                                 + ate + ") ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = Nro_Seq.ID_Campo + "
                                 + ate + " RETURNING ID_Campo - " + ate + " + 1")
                                    .c_str());
        const std::string recibo = PQgetvalue(r, 0, 0);
        PQclear(r);
        env->exec(("UPDATE Tit_Parcelas SET Status = 1, Dta_Baixa = CURRENT_DATE, Vlr_Operacao = Vlr_Liquido - 2.5,"
                   " ID_CtaOperacao = " + conta + ", Vlr_TxBancoBx = 2.5, Vlr_JurosBx = 0, Vlr_DescontoBx = 0, ID_Usu_Baixa = "
                   + usuario + ", ID_Recibo = " + recibo + " + ID_Titulo - 1, ID_BancOcorrencia = " + g_liquidacao
                   + " WHERE ID_Titulo <= " + ate + " AND Status = 0")
                      .c_str());
        env->exec(("INSERT INTO Cta_BancMovimentos (ID_Empresa, ID_CtaBancaria, Dta_Movimento, Operacao, Vlr_Movimento,"
                   " ID_Titulo, Parcela, ID_Recibo, ID_Usu_Cad) SELECT " + empresa + ", " + conta + ", CURRENT_DATE, '+',"
                   " Vlr_Operacao, ID_Titulo, Parcela, ID_Recibo, " + usuario + " FROM Tit_Parcelas WHERE ID_Titulo <= " + ate)
                      .c_str());
        // The account's balance of the day.
        env->exec(("INSERT INTO Cta_BancSaldos (ID_CtaBancaria, Dta_Saldo, Vlr_Saldo, Dta_Cad, Hora_Cad, ID_Usu_Cad)"
                   " VALUES (" + conta + ", CURRENT_DATE, 0, CURRENT_DATE, LOCALTIME(0), " + usuario + ")"
                   " ON CONFLICT (ID_CtaBancaria, Dta_Saldo) DO NOTHING")
                      .c_str());
        env->exec(("UPDATE Cta_BancSaldos SET Vlr_Saldo = Vlr_Saldo + (SELECT sum(100 + t % 900 - 2.5) FROM generate_series(1, "
                   + ate + ") t) WHERE ID_CtaBancaria = " + conta + " AND Dta_Saldo >= CURRENT_DATE")
                      .c_str());
        // The titles settled whole close.
        env->exec(("UPDATE Titulos T SET Status = 1 WHERE T.ID_Titulo <= " + ate + " AND NOT EXISTS (SELECT 1 FROM"
                   " Tit_Parcelas TP WHERE TP.ID_Titulo = T.ID_Titulo AND TP.Status = 0)")
                      .c_str());
        env->exec("COMMIT");
    };
    liquida();
    desfazBaixas();
    for (auto _ : state) {
        liquida();
        state.PauseTiming();
        desfazBaixas();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_Pesquisa_Provider)->Name("Cnab/Pesquisa/Provider")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pesquisa_Direct)->Name("Cnab/Pesquisa/Direct")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pesquisa_Carga)->Name("Cnab/Pesquisa/Carga")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Todos)->Name("Cnab/Todos")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Remessa_Provider)->Name("Cnab/Remessa/Provider")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Remessa_Direct)->Name("Cnab/Remessa/Direct")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Retorno_Provider)->Name("Cnab/Retorno/Provider")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Retorno_Direct)->Name("Cnab/Retorno/Direct")->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    vemo::tuneMemoryAllocator();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    cobranca::registraBancos();
    try {
        bench::BenchServer e(QStringLiteral("vemo_bench_cnab"));
        env = &e;
        semeia();
        benchmark::RunSpecifiedBenchmarks();
        env = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_cnab: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
