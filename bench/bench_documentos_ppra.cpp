// The PPRA's documents of a large risk map printed to PDF through
// VemoServer: a map of 100 environments × 6 positions × 8 risks (4,800 risk
// rows, each with two generating sources, a propagation path, a contact
// route, a possible damage, a PPE and a control measure; ten measuring
// instruments), seeded untimed.
//
//   AnexoI   the annex I package (rpt_ppra_annex1) as the launcher runs it:
//            a new form by its class name with its own connection, the
//            prepare that loads the map with its eighteen queries, then the
//            pass that writes the PDF
//   Base     the same for the PPRA base document (rpt_ppra_base), when its
//            package is in the build's Packages folder; without it the run
//            says so on the standard error and skips it
//
// Pages per second beside bench_report's own figure (docs/benchmarks.md);
// the goal is base and annex I together under 20 s.
//
// Run: build/bin/bench_documentos_ppra --benchmark_repetitions=3

#include "BenchServer.h"

#include "packages/support/UDM_Packs.h"
#include "packages/support/VOSystem.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Memory.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/packages/Package.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPage.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/TagHint.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace vemo;

namespace {

constexpr int kAmbientes = 100;
constexpr int kCargos = 6;
constexpr int kRiscos = 8;
constexpr int kCliente = 83000;
constexpr int kMapa = 83001;
constexpr int kPrimeiroAmbiente = 830100; // .. 830199
// An environment's six positions have consecutive numbers, so c / 6 gives back the environment and
// c % 6 the place within it.
constexpr int kPrimeiroCargo = 831000;    // 6 per environment: 831000 + amb * 6 + c
constexpr int kPrimeiroAgente = 8301;     // 8
// The same number as kPrimeiroAgente, but used as a key in other tables, so the two can be changed
// independently.
constexpr int kCatalogo = 8301;           // the lists' catalogue rows

// Turns a number into text for the SQL below, which is put together by joining strings.
std::string n(qint64 v)
{
    return std::to_string(v);
}

// Fills one client with one risk map, from the general rows down to the details. The order
// matters: the conclusions and the list tables take their keys from Cli_MRRiscos with a SELECT, so
// they would stay empty if they ran before the risk rows were inserted.
void semeia(bench::BenchServer& s)
{
    // An UPDATE, so it counts on person 1 being in the database already. The map below names 1 as
    // its company and as its PPRA provider.
    s.exec("UPDATE Pessoas SET Empresa = 1 WHERE ID_Pessoa = 1");
    s.exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Status) VALUES (" + n(kCliente)
            + ", 'Metalúrgica Mapa Grande Ltda', 1, '11222333000181', 1, 0)").c_str());
    s.exec(("INSERT INTO Cli_AD (ID_Cliente, Ass_ProfTec, Logotipop) VALUES (" + n(kCliente) + ", 1, 1)").c_str());
    s.exec(("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_Empresa, ID_PrestPPRA, Tipo_QtdeFunc,"
            " Dta_IniPPRA, Dta_FinPPRA) VALUES (" + n(kMapa) + ", " + n(kCliente) + ", 0, 1, 1, 0, '2024-01-01',"
            " '2024-12-31')").c_str());
    s.exec(("INSERT INTO Cli_MRAd (ID_MapRisco, Conc_PPRA) VALUES (" + n(kMapa)
            + ", 'As medidas de controle propostas mantêm os riscos abaixo dos limites de tolerância.')").c_str());
    // A FROM clause shared by the three environment inserts. Its alias a runs from 0 to 99, giving
    // the keys 830100 to 830199; the inserts depend on that alias.
    const std::string amb = "generate_series(0, " + n(kAmbientes - 1) + ") a";
    s.exec(("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb, Status) SELECT "
            + n(kPrimeiroAmbiente) + " + a, " + n(kCliente) + ", 2, 1, 'Ambiente ' || a, 'A' || a, 0 FROM " + amb).c_str());
    s.exec(("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Posicao, Status) SELECT " + n(kMapa) + ", "
            + n(kPrimeiroAmbiente) + " + a, a, 0 FROM " + amb).c_str());
    s.exec(("INSERT INTO Cli_MRLotacoesAd (ID_MapRisco, ID_Lotacao, Area, PeDireito, Compl_Ambiente) SELECT " + n(kMapa)
            + ", " + n(kPrimeiroAmbiente) + " + a, 100 + a, 5, 'Galpão de estrutura metálica com ventilação natural e"
            " iluminação artificial complementar.' FROM " + amb).c_str());
    // The same for the positions, with alias c from 0 to 599 over the whole map.
    const std::string cargos = "generate_series(0, " + n(kAmbientes * kCargos - 1) + ") c";
    s.exec(("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) SELECT " + n(kPrimeiroCargo)
            + " + c, " + n(kCliente) + ", 'Cargo ' || c, 'C' || c, 0 FROM " + cargos).c_str());
    // Integer division assigns each position to its environment. For c = 13 the position is
    // 831013, the environment 830100 + 2 = 830102, and Posicao is 1.
    s.exec(("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Qtde_FuncLev, Tipo_Jornada, Jornada_Diaria,"
            " Tipo_AtivLev, Posicao, Status) SELECT " + n(kMapa) + ", " + n(kPrimeiroAmbiente) + " + c / " + n(kCargos)
            + ", " + n(kPrimeiroCargo) + " + c, 5, 0, 800, 0, c % " + n(kCargos) + ", 0 FROM " + cargos).c_str());
    s.exec(("INSERT INTO Cli_MRCargosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, Ativ_Lev) SELECT " + n(kMapa) + ", "
            + n(kPrimeiroAmbiente) + " + c / " + n(kCargos) + ", " + n(kPrimeiroCargo)
            + " + c, 'Opera as máquinas do setor e confere a produção.' FROM " + cargos).c_str());
    s.exec("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco) VALUES (8301, 'Físico B', 1), (8302, 'Químico B', 2)");
    // The agents alternate between the two risks: r = 3 gives agent 8304 under risk 8302. The risk
    // rows below repeat the expression 8301 + r % 2, and both must change together or a risk row
    // would name another risk than its agent does.
    s.exec(("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, codFatRis, Tipo_Limite) SELECT " + n(kPrimeiroAgente)
            + " + r, 8301 + r % 2, 'Agente Bench ' || r, '0201' || r, 0 FROM generate_series(0, " + n(kRiscos - 1)
            + ") r").c_str());
    s.exec("INSERT INTO Equipamentos (ID_Equipamento, Descricao, Fabricante, Modelo, Dta_Afericao, Dta_Validade, Obs)"
           " SELECT 8300 + e, 'Instrumento ' || e, 'Fabricante', 'M' || e, '2024-02-01', '2025-01-31',"
           " 'Classe 1.' FROM generate_series(0, 9) e");
    // Joins 600 positions with 8 agents, which makes the 4,800 rows. The levels run from 80 to 87
    // around the limit of 85, and (c + r) % 10 spreads the rows over the ten instruments 8300 to
    // 8309.
    s.exec(("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_Risco,"
            " Nivel_Obtido1, Limite_Tolerancia, Exposicao_Diaria, Exp_Frequencia, Exp_Intensidade, Grau_Risco,"
            " ID_Equipamento, PPRA) SELECT " + n(kMapa) + ", " + n(kPrimeiroAmbiente) + " + c / " + n(kCargos) + ", "
            + n(kPrimeiroCargo) + " + c, " + n(kPrimeiroAgente) + " + r, 1, 8301 + r % 2, 80 + r, 85, 800, 3, 2, 2,"
            " 8300 + (c + r) % 10, 0 FROM " + cargos + ", generate_series(0, " + n(kRiscos - 1) + ") r").c_str());
    // The five columns that identify a risk row, in the order the inserts below list them. It
    // stops before FROM so that each insert can add its own values after them.
    const std::string riscos = "SELECT ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento";
    s.exec(("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, Conc_PPRA) "
            + riscos + ", 'Exposição controlada.' FROM Cli_MRRiscos WHERE ID_MapRisco = " + n(kMapa)).c_str());
    // Each entry names a catalogue table, its key and description columns, the table that links it
    // to the risk rows, and how many items a risk row gets. Two generating sources make 9,600 link
    // rows; a single item makes 4,800.
    const struct {
        const char *catalogo, *chave, *descricao, *lista;
        int itens;
    } listas[] = {
        {"Fon_Geradoras", "ID_FonGeradora", "Descricao", "Cli_MRFonGeradoras", 2},
        {"Mei_Propagacao", "ID_MeiPropagacao", "Descricao", "Cli_MRMeiPropagacao", 1},
        {"Via_Penetracao", "ID_ViaPenetracao", "Descricao", "Cli_MRViaPenetracao", 1},
        {"Pos_DanSaude", "ID_PosDanSaude", "Descricao", "Cli_MRPosDanSaude", 1},
        {"EPC", "ID_EPC", "Descricao_Abrev", "Cli_MREPC", 1},
    };
    for (const auto& l : listas) {
        s.exec((std::string("INSERT INTO ") + l.catalogo + " (" + l.chave + ", " + l.descricao + ") SELECT " + n(kCatalogo)
                + " + i, 'Item ' || i || ' de " + l.lista + "' FROM generate_series(0, " + n(l.itens - 1) + ") i").c_str());
        // The join has no condition between risk rows and items, so each risk row of this map gets
        // each of the catalogue's items. The key column has the same name in the catalogue and in
        // the link table, so one entry serves both.
        s.exec((std::string("INSERT INTO ") + l.lista + " (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, "
                + l.chave + ") " + riscos + ", " + n(kCatalogo) + " + i FROM Cli_MRRiscos, generate_series(0, "
                + n(l.itens - 1) + ") i WHERE ID_MapRisco = " + n(kMapa)).c_str());
    }
    // PPE and control measures stay out of the table above because their inserts fill extra
    // columns.
    s.exec(("INSERT INTO EPI (ID_EPI, Nro_CA, Descricao_Abrev) VALUES (" + n(kCatalogo) + ", '83001', 'Protetor B')").c_str());
    s.exec(("INSERT INTO Cli_MREPI (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_EPI, Eficaz) "
            + riscos + ", " + n(kCatalogo) + ", 0 FROM Cli_MRRiscos WHERE ID_MapRisco = " + n(kMapa)).c_str());
    s.exec(("INSERT INTO Med_Controle (ID_MedControle, Descricao) VALUES (" + n(kCatalogo) + ", 'Medida B')").c_str());
    s.exec(("INSERT INTO Cli_MRMedControle (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
            " ID_MedControle, MR_Nivel, ST) " + riscos + ", " + n(kCatalogo) + ", 4, 0 FROM Cli_MRRiscos WHERE"
            " ID_MapRisco = " + n(kMapa)).c_str());
    // Gives the planner statistics on the new rows; without them the queries could be planned as
    // if the tables were still nearly empty.
    s.exec("ANALYZE");
}

// A document package as the launcher runs it in mode 2: the form by class
// name, its parameters, a prepare whose page count goes into the composite's
// Tag, then the pass that writes the PDF.
struct Documento {
    // Names the package file to load, and also the PDF, which is this name followed by .pdf.
    const char* pacote;
    // Looked up with CreateClass, so the package that registers it has to be loaded first.
    const char* classe;
    QString parametros;
};

// Prints one document from a new form and returns its page count. It throws when the class or its
// composite report is missing, so a broken package cannot pass for a fast one.
int imprime(const Documento& d, const QString& arquivo)
{
    // Cleared before the form is made and again once it is gone, so that no run begins with the
    // pointer of an earlier one.
    packs::DM1 = nullptr;
    std::unique_ptr<FormBase> form = CreateClass(QString::fromLatin1(d.classe));
    if (!form)
        throw std::runtime_error(std::string(d.classe) + " is not registered");
    // The parameters have to be on the form before Prepare, which loads the map they name.
    SetHint(form.get(), d.parametros);
    auto* c = form->findChild<CompositeReport*>(QStringLiteral("QRCompositeReport1"));
    if (!c)
        throw std::runtime_error("QRCompositeReport1 not found");
    SetTag(c, c->Prepare());
    ExportPDF(*c, arquivo);
    // Read before the form is released, because c is a child of the form and is destroyed with it.
    const int paginas = Tag(c);
    form.reset();
    packs::DM1 = nullptr;
    return paginas;
}

// The output folder belongs to main; this pointer is valid only while the benchmarks run.
QTemporaryDir* gPasta = nullptr;

void rodaDocumento(benchmark::State& state, const Documento& d)
{
    const QString caminho = QStringLiteral(VEMO_BIN_DIR "Packages/") + PackageFileName(QString::fromLatin1(d.pacote));
    // SkipWithError only marks the benchmark, so the return is needed to keep from loading a file
    // that is not there. The other document still runs.
    if (!QFileInfo::exists(caminho)) {
        state.SkipWithError((std::string(d.pacote) + " is not in the build's Packages folder").c_str());
        return;
    }
    // Loaded before the loop and so not timed. It must live longer than the forms made from it,
    // which holds because imprime destroys its form before returning.
    LoadedPackage pacote(caminho);
    const QString arquivo = gPasta->filePath(QString::fromLatin1(d.pacote) + QStringLiteral(".pdf"));
    int paginas = 0;
    for (auto _ : state)
        paginas = imprime(d, arquivo);
    // QFileInfo gives size 0 for a missing file, so this catches both a PDF that was never created
    // and one too small to hold the document.
    if (QFileInfo(arquivo).size() < 10000)
        throw std::runtime_error("the PDF was not written");
    state.counters["pages"] = paginas;
    // A rate counter is divided by the elapsed time, which is wall time here: 300 pages in one
    // iteration of 6 seconds would show as 50.
    state.counters["pages/s"] = benchmark::Counter(double(paginas) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

void BM_AnexoI(benchmark::State& state)
{
    rodaDocumento(state, {"rpt_ppra_annex1.bpl", "TQRFrm_PPRAAnexoI", QStringLiteral("%1;%2;").arg(kCliente).arg(kMapa)});
}

void BM_Base(benchmark::State& state)
{
    rodaDocumento(state, {"rpt_ppra_base.bpl", "TQRFrm_PPRABase", QStringLiteral("1;%1;%2;").arg(kCliente).arg(kMapa)});
}

// One print per repetition, so the repetitions option decides the number of samples. Wall time is
// used because CPU time would leave out the waiting for the server.
BENCHMARK(BM_AnexoI)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Base)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    tuneMemoryAllocator();
    // Lets the benchmark run without a display but keeps a platform chosen by the caller. It has
    // to come before QApplication, which reads the variable when it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        QTemporaryDir pasta;
        gPasta = &pasta;
        bench::BenchServer server(QStringLiteral("bench_documentos_ppra"));
        semeia(server);
        auto conexao = server.connect(); // the packages' connections take up this login
        // The trailing slash is needed because file names are appended to this path directly, as
        // for Client.Connection below.
        packs::gsAppPath = pasta.path() + QLatin1Char('/');
        // A dataset of one record, saved as the connection file in the application folder. It can
        // be written only once the server is up, since the port comes from it, and must be there
        // before the first form opens its connection.
        ClientDataSet arquivo;
        arquivo.AddField(QStringLiteral("HostPack"), FieldType::String, 60);
        arquivo.AddField(QStringLiteral("PortPack"), FieldType::String, 60);
        arquivo.CreateDataSet();
        arquivo.AppendRecord({QStringLiteral("127.0.0.1"), QString::number(server.port)});
        arquivo.SaveToFile(packs::gsAppPath + QStringLiteral("Client.Connection"));
        if (!QFileInfo::exists(QStringLiteral(VEMO_BIN_DIR "Packages/") + PackageFileName(QStringLiteral("rpt_ppra_base.bpl"))))
            std::fprintf(stderr, "rpt_ppra_base is not built: the base document is skipped\n");
        benchmark::RunSpecifiedBenchmarks();
        gPasta = nullptr;
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "%s\n", ex.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
