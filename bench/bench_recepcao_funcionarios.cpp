// The reception's new-attendance dialog looks its employee up in the employee
// search (module 160, "Em qualquer parte do texto" on the name, the first
// page of rows): 1,000,000 employees of 200 client companies (5,000 each),
// with names made of common Brazilian first names and surnames, through
// VemoServer, side by side with the same statement straight on PostgreSQL:
//
//   Empresa   the search within the company the dialog shows (its filter
//             "Cliente"), for a common surname and a rare one
//   Geral     the search across every company (no company typed yet)
//
//   .../Provider  fSetPesquisa on module 160, then the employee list
//                 (DspCli_Funcionarios) opened with the typed text and the
//                 page's rows, as the search dialog does
//   .../Direct    the statement the server builds for it, on the cluster's
//                 own connection
//
// The rows are made with generate_series, before the runs (untimed).
// Run: build/bin/bench_recepcao_funcionarios --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "BenchServer.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Memory.h"
#include "platform/remote/RemoteProviderConnection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace vemo;

namespace {

constexpr int kFuncionarios = 1000000;
constexpr int kEmpresas = 200;
constexpr int kPrimeiraEmpresa = 92001;
constexpr int kEmpresa = 92077; // the company the dialog shows
constexpr int kPagina = 200;    // the search's first page

const char* const kPrenomes =
    "'Maria','José','Ana','João','Antônio','Francisco','Carlos','Paulo','Pedro','Lucas','Luiz','Marcos',"
    "'Luís','Gabriel','Rafael','Francisca','Daniel','Marcelo','Bruno','Eduardo','Felipe','Raimundo','Rodrigo',"
    "'Antônia','Adriana','Juliana','Márcia','Fernanda','Patrícia','Aline','Sandra','Camila','Amanda','Bruna',"
    "'Jéssica','Letícia','Júlia','Luciana','Vanessa','Mariana','Gabriela','Vera','Vitória','Larissa','Cláudia',"
    "'Beatriz','Manoel','Sebastião','Jorge','André','Fernando','Fábio','Leonardo','Gustavo','Guilherme'";
const char* const kSobrenomes =
    "'Silva','Santos','Oliveira','Souza','Rodrigues','Ferreira','Alves','Pereira','Lima','Gomes','Costa',"
    "'Ribeiro','Martins','Carvalho','Almeida','Lopes','Soares','Fernandes','Vieira','Barbosa','Rocha','Dias',"
    "'Nascimento','Andrade','Moreira','Nunes','Marques','Machado','Mendes','Freitas','Cardoso','Ramos',"
    "'Gonçalves','Santana','Teixeira','Araújo','Monteiro','Moura','Correia','Batista','Cavalcanti','Pinto',"
    "'Campos','Rezende','Reis','Castro','Medeiros','Farias','Miranda','Bezerra','Brito','Duarte','Coelho',"
    "'Pires','Barros','Nogueira','Azevedo','Cunha','Sales','Fonseca','Leite','Amaral','Siqueira','Borges',"
    "'Bittencourt','Quintela','Albuquerque','Moraes','Meireles','Abreu','Falcão','Peçanha','Assunção'";
// One employee in fifty carries one of them as a third name.
const char* const kSobrenomesRaros = "'Themudo','Quintanilha','Valadares','Bragança','Arruda','Camargo','Junqueira',"
                                     "'Pimentel','Sardinha','Furtado','Espíndola','Galvão','Holanda','Lins'";

struct Busca {
    const char* nome;
    const char* texto;
    bool empresa; // within the company shown, else across companies
};
const Busca kBuscas[] = {
    {"Empresa_Albuquerque", "albuquerque", true},
    {"Empresa_Themudo", "themudo", true},
    {"Geral_Albuquerque", "albuquerque", false},
    {"Geral_Themudo", "themudo", false},
    {"Geral_Silva", "silva", false},
};

bench::BenchServer* env = nullptr;

void preenche()
{
    env->exec("SELECT setseed(0.71)");
    const std::string empresas = "INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Status)"
                                 " SELECT g, 'Empresa ' || g, 1, 1, 0 FROM generate_series("
                                 + std::to_string(kPrimeiraEmpresa) + ", "
                                 + std::to_string(kPrimeiraEmpresa + kEmpresas - 1) + ") g";
    env->exec(empresas.c_str());
    const std::string pessoas =
        std::string("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status)"
                    " SELECT 3000000 + g, p[1 + floor(power(random(), 2) * cardinality(p))::int] || ' ' ||"
                    " s[1 + floor(power(random(), 2) * cardinality(s))::int] || ' ' ||"
                    " s[1 + floor(power(random(), 2) * cardinality(s))::int] ||"
                    " CASE WHEN random() < 0.02 THEN ' ' || r[1 + floor(random() * cardinality(r))::int] ELSE '' END,"
                    " 0, lpad(g::text, 11, '0'), 1, 0 FROM generate_series(1, ")
        + std::to_string(kFuncionarios) + ") g, (SELECT ARRAY[" + kPrenomes + "] AS p, ARRAY[" + kSobrenomes
        + "] AS s, ARRAY[" + kSobrenomesRaros + "] AS r) n";
    env->exec(pessoas.c_str());
    const std::string vinculos = "INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                                 " Nome_Funcionario, Cliente, Status, Vinculo)"
                                 " SELECT " + std::to_string(kPrimeiraEmpresa) + " + (P.ID_Pessoa % "
                                 + std::to_string(kEmpresas) + "), P.ID_Pessoa, P.ID_Pessoa - 3000000, P.Nome, 1, 0, 0"
                                 " FROM Pessoas P WHERE P.ID_Pessoa > 3000000";
    env->exec(vinculos.c_str());
    env->exec("VACUUM ANALYZE Pessoas");
    env->exec("VACUUM ANALYZE Cli_Funcionarios");
}

// What the server builds for module 160's name search "anywhere" (sqlModulo
// over DspCli_Funcionarios' list statement: the name compared and ordered as
// the link row keeps it compared, migration 9145), with positional
// parameters: $1 the text, $2 the rows.
std::string sqlPesquisa(bool empresa)
{
    const std::string lista =
        "SELECT CF.*, C.Nome AS Nome_Cliente, FA.Matricula, FA.Dta_Admissao, FA.Dta_Demissao,"
        " COALESCE(FAd.Obito, 1) AS Obito, CG.Descricao AS Dsc_Cargo FROM Cli_Funcionarios CF"
        " INNER JOIN Pessoas C ON C.ID_Pessoa = CF.ID_Cliente"
        " LEFT JOIN Func_Ad FAd ON FAd.ID_Funcionario = CF.ID_Funcionario"
        " LEFT JOIN Func_Admissoes FA ON FA.ID_Admissao = (SELECT A.ID_Admissao FROM Func_Admissoes A"
        " WHERE A.ID_Cliente = CF.ID_Cliente AND A.ID_Funcionario = CF.ID_Funcionario"
        " ORDER BY A.Status, A.Dta_Admissao DESC, A.ID_Admissao DESC LIMIT 1)"
        " LEFT JOIN Func_Lotacoes FLC ON FLC.ID_Ocupacao = COALESCE(CF.ID_Ocupacao, FA.ID_Ocupacao)"
        " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = FLC.ID_Cargo";
    const std::string condicao = empresa ? " WHERE CF.ID_Cliente = " + std::to_string(kEmpresa) : std::string();
    return "SELECT * FROM (" + lista + condicao
           + ") AS Pesq WHERE Pesq.\"nome_funcionario_pesquisa\" LIKE '%' ||"
             " replace(replace(replace(vemo_unaccent(lower($1)), '!', '!!'), '%', '!%'), '_', '!_') || '%'"
             " ESCAPE '!' ORDER BY Pesq.\"nome_funcionario_pesquisa\", Pesq.\"id_cliente\" LIMIT $2";
}

void BM_Provider(benchmark::State& state, const Busca& b)
{
    auto c = env->connect();
    c->Call(QStringLiteral("TServerMethods"), QStringLiteral("fSetPesquisa"),
            {remote::Value::int16(160), remote::Value::text(QStringLiteral("Nome_Funcionario")), remote::Value::int16(1),
             remote::Value::text(b.empresa ? QStringLiteral("Cliente") : QString()),
             remote::Value::int64(b.empresa ? kEmpresa : 0)});
    remote::RemoteProviderConnection dm(c.get(), QStringLiteral("TDMFuncionarios"));
    ClientDataSet cds;
    cds.SetRemoteServer(&dm);
    cds.SetProviderName(QStringLiteral("DspCli_Funcionarios"));
    cds.params().add(QStringLiteral("Pesq_Valor"), FieldType::String, QString::fromUtf8(b.texto));
    cds.params().add(QStringLiteral("Pesq_Linhas"), FieldType::Integer, kPagina + 1);
    for (auto _ : state) {
        cds.Close();
        cds.Open();
        benchmark::DoNotOptimize(cds.RecordCount());
    }
    state.counters["rows"] = cds.RecordCount();
}

void BM_Direct(benchmark::State& state, const Busca& b)
{
    const std::string s = sqlPesquisa(b.empresa);
    const std::string linhas = std::to_string(kPagina + 1);
    const char* p[] = {b.texto, linhas.c_str()};
    std::size_t n = 0;
    for (auto _ : state) {
        PGresult* r = PQexecParams(env->direct, s.c_str(), 2, nullptr, p, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            state.SkipWithError(PQresultErrorMessage(r));
            PQclear(r);
            break;
        }
        benchmark::DoNotOptimize(bench::touch(r));
        n = std::size_t(PQntuples(r));
        PQclear(r);
    }
    state.counters["rows"] = double(n);
}

} // namespace

int main(int argc, char** argv)
{
    vemo::tuneMemoryAllocator();
    QCoreApplication app(argc, argv);
    for (const Busca& b : kBuscas) {
        benchmark::RegisterBenchmark((std::string("Funcionarios/") + b.nome + "/Provider").c_str(), BM_Provider, b)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Funcionarios/") + b.nome + "/Direct").c_str(), BM_Direct, b)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    try {
        bench::BenchServer e(QStringLiteral("vemo_bench_recepcao_funcionarios"));
        env = &e;
        preenche();
        benchmark::RunSpecifiedBenchmarks();
        env = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_recepcao_funcionarios: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
