// The main window's searches in the people modules over a clinic's volume of
// people: 1,000,000 rows of Pessoas with names made of common Brazilian first
// names and surnames (all of them marked as clients, so that the module's
// role filter keeps every row the name matches). What the main window
// does for the module "Clientes - Empresas" (24): the server asked once to
// build the module's search of the field by the kind (fSetPesquisa), then
// the module dataset reopened with the typed text and the rows of its first
// page (one more asked for, which tells whether more exist). Each search runs
// with the indexes of the people searches (trigrams, the name's order), then
// again after they are dropped (the same statement, reading the table).
//
//   Qualquer parte   "Em qualquer parte do texto" for a common surname, for
//                    a rare one and for the commonest ("silva"); the common
//                    one also with every row read (no page), as the window
//                    read them before it had pages
//   Iniciais         "Pelas Iniciais" for the start of a name
//
// The rows go into the server's own table, so the database fills the
// compared name (Nome_Pesquisa) as it does for every person.
//
// Run: build/bin/bench_pessoas --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//      (about a minute to fill the table, about 8 minutes in all)

#include "BenchServer.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Memory.h"
#include "platform/remote/RemoteProviderConnection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace vemo;

namespace {

constexpr int kPessoas = 1000000;

// Common first names and surnames; the later ones of each list are drawn less
// often (the draw is skewed toward the start), as names are in a population.
const char* const kPrenomes =
    "'Maria','José','Ana','João','Antônio','Francisco','Carlos','Paulo','Pedro','Lucas','Luiz','Marcos',"
    "'Luís','Gabriel','Rafael','Francisca','Daniel','Marcelo','Bruno','Eduardo','Felipe','Raimundo','Rodrigo',"
    "'Antônia','Adriana','Juliana','Márcia','Fernanda','Patrícia','Aline','Sandra','Camila','Amanda','Bruna',"
    "'Jéssica','Letícia','Júlia','Luciana','Vanessa','Mariana','Gabriela','Vera','Vitória','Larissa','Cláudia',"
    "'Beatriz','Manoel','Sebastião','Jorge','André','Fernando','Fábio','Leonardo','Gustavo','Guilherme',"
    "'Leandro','Tiago','Anderson','Ricardo','Márcio','Jonas','Sérgio','Benedita','Terezinha','Conceição',"
    "'Aparecida','Rosângela','Rita','Sônia','Regina','Edson','Roberto','Wellington','Joaquim','Otávio'";
const char* const kSobrenomes =
    "'Silva','Santos','Oliveira','Souza','Rodrigues','Ferreira','Alves','Pereira','Lima','Gomes','Costa',"
    "'Ribeiro','Martins','Carvalho','Almeida','Lopes','Soares','Fernandes','Vieira','Barbosa','Rocha','Dias',"
    "'Nascimento','Andrade','Moreira','Nunes','Marques','Machado','Mendes','Freitas','Cardoso','Ramos',"
    "'Gonçalves','Santana','Teixeira','Araújo','Monteiro','Moura','Correia','Batista','Cavalcanti','Pinto',"
    "'Campos','Rezende','Reis','Castro','Medeiros','Farias','Miranda','Bezerra','Brito','Duarte','Coelho',"
    "'Pires','Barros','Nogueira','Azevedo','Cunha','Sales','Fonseca','Leite','Amaral','Siqueira','Borges',"
    "'Tavares','Queiroz','Xavier','Magalhães','Peixoto','Vasconcelos','Macedo','Matos','Guimarães','Sampaio',"
    "'Lacerda','Aguiar','Prado','Rangel','Toledo','Brandão','Bastos','Figueiredo','Seixas','Aragão','Paixão',"
    "'Bittencourt','Quintela','Albuquerque','Moraes','Meireles','Abreu','Falcão','Peçanha','Assunção'";

// Rarer surnames: one person in fifty carries one of them as a third name.
const char* const kSobrenomesRaros =
    "'Themudo','Quintanilha','Valadares','Bragança','Arruda','Camargo','Junqueira','Pimentel','Sardinha',"
    "'Furtado','Espíndola','Galvão','Holanda','Lins','Mascarenhas','Noronha','Paranhos','Rebouças','Sodré',"
    "'Tibiriçá','Uchôa','Varella','Wanderley','Zanetti','Bocaiúva'";

// Rows of the main window's first page (kLinhasPagina).
constexpr int kPagina = 200;

struct Busca {
    const char* nome;
    const char* campo;
    qint16 tipo;       // 0 initials, 1 anywhere, 2 exact
    const char* texto; // as typed
    bool pagina;       // the first page only, else every row
};
const Busca kBuscas[] = {
    {"QualquerParte_Albuquerque", "Nome", 1, "albuquerque", true},
    {"QualquerParte_Albuquerque_SemPagina", "Nome", 1, "albuquerque", false},
    {"QualquerParte_Themudo", "Nome", 1, "themudo", true},
    {"QualquerParte_Silva", "Nome", 1, "silva", true},
    {"Iniciais_Benedita_Quint", "Nome", 0, "Benedita Quint", true},
};

bench::BenchServer* env = nullptr;
bool semIndices = false;

void preenche()
{
    env->exec("SELECT setseed(0.13)");
    const std::string sql =
        std::string("INSERT INTO Pessoas (ID_Pessoa, Cod_Cliente, Nome, Tipo_Pessoa, Nro_Docto, NroDocto_Obrig,"
                    " Cliente, Funcionario, Status, Dta_Cad)"
                    " SELECT 1000000 + g, g, p[1 + floor(power(random(), 2) * cardinality(p))::int] || ' ' ||"
                    " s[1 + floor(power(random(), 2) * cardinality(s))::int] || ' ' ||"
                    " s[1 + floor(power(random(), 2) * cardinality(s))::int] ||"
                    " CASE WHEN random() < 0.02 THEN ' ' || r[1 + floor(random() * cardinality(r))::int] ELSE '' END,"
                    " 0, lpad(g::text, 11, '0'), 0, 1, 1, 0, DATE '2020-01-01' + (g % 2000)"
                    " FROM generate_series(1, ")
        + std::to_string(kPessoas) + ") g, (SELECT ARRAY[" + kPrenomes + "] AS p, ARRAY[" + kSobrenomes
        + "] AS s, ARRAY[" + kSobrenomesRaros + "] AS r) n";
    env->exec(sql.c_str());
    env->exec("VACUUM ANALYZE Pessoas");
}

void BM_Busca(benchmark::State& state, const Busca& b, bool comIndice)
{
    if (!comIndice && !semIndices) {
        env->exec("DROP INDEX IF EXISTS IX_Pessoas_Nome_Pesquisa");
        env->exec("DROP INDEX IF EXISTS IX_Pessoas_Fantasia_Pesquisa");
        env->exec("DROP INDEX IF EXISTS IX_Pessoas_Nro_Docto_Pesquisa");
        env->exec("DROP INDEX IF EXISTS IX_Pessoas_Nome_Ordem");
        semIndices = true;
    }
    auto c = env->connect();
    // The search the server builds for the module (fSetPesquisa).
    c->Call(QStringLiteral("TServerMethods"), QStringLiteral("fSetPesquisa"),
            {remote::Value::int16(24), remote::Value::text(QString::fromLatin1(b.campo)), remote::Value::int16(b.tipo)});
    remote::RemoteProviderConnection dm(c.get(), QStringLiteral("TDMClientes"));
    ClientDataSet cds;
    cds.SetRemoteServer(&dm);
    cds.SetProviderName(QStringLiteral("DspClientes"));
    cds.params().add(QStringLiteral("Pesq_Valor"), FieldType::String, QString::fromUtf8(b.texto));
    cds.params().add(QStringLiteral("Pesq_Linhas"), FieldType::Integer, b.pagina ? QVariant(kPagina + 1) : QVariant());
    for (auto _ : state) {
        cds.Close();
        cds.Open();
        benchmark::DoNotOptimize(cds.RecordCount());
    }
    state.counters["rows"] = cds.RecordCount();
}

} // namespace

int main(int argc, char** argv)
{
    vemo::tuneMemoryAllocator();
    QCoreApplication app(argc, argv);
    for (const bool comIndice : {true, false}) {
        for (const Busca& b : kBuscas) {
            const std::string nome = std::string(b.nome) + (comIndice ? "/ComIndice" : "/SemIndice");
            benchmark::RegisterBenchmark(nome.c_str(), BM_Busca, b, comIndice)->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    try {
        bench::BenchServer e(QStringLiteral("vemo_bench_pessoas"));
        env = &e;
        preenche();
        benchmark::RunSpecifiedBenchmarks();
        env = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pessoas: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
