// A convocation batch of occupational health certificates (rpt_aso, variant
// 1) printed to PDF through VemoServer: 2,000 employees of one client over
// two environments of five positions each, every position with five
// periodic exams (the medical exam with its age bands and four others) and
// three risks in the map.
//
//   LoteNovo        the batch as the convocation's batch print prints it
//                   from nothing: the employees' rows read from the server
//                   (2,000 employees × 5 exams) into the convocation's
//                   dataset, a new form of the package by its class name
//                   with its own connection, the rows injected whole into
//                   its CdsConvocacao behind the batch print's filter, then
//                   the pass that reads the map, the risks and the exam rows
//                   of each position and writes the 2,000 pages to PDF
//   LoteCarregado   the same batch again on a form that already holds its
//                   rows, map, risks and exam rows: layout and PDF alone
//                   (the baseline of LoteNovo)
//   LoteSoLayout    the preloaded form's pass without the PDF (where the
//                   time of the two above goes)
//
// Before measuring, the preloaded form's pages are checked (one certificate
// per employee with its exams and risks) and it writes the batch's PDF twice
// (the PDF writer's, the fonts' and the heap's first-use costs); the times of
// those first passes go to the standard error.
//
// Run: build/bin/bench_aso --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true

#include "BenchServer.h"

#include "clinic/UConvocacaoImpressaoRegras.h"
#include "core/UConvocacaoCampos.h"
#include "packages/support/UDM_Packs.h"
#include "packages/support/VOSystem.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Memory.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/packages/Package.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPage.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/TagHint.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace vemo;

namespace {

constexpr int kFuncionarios = 2000;
constexpr int kExamesPorCargo = 5;
constexpr int kCliente = 81000;
constexpr int kMapa = 81001;
constexpr int kMedico = 81002;
constexpr int kAmbientes[] = {81011, 81012};
constexpr int kCargosPorAmbiente = 5;
constexpr int kPrimeiroCargo = 81021; // 81021 .. 81030
constexpr int kPrimeiroFuncionario = 820001;
constexpr int kPrimeiroAgente = 9101; // three per position

std::string n(qint64 v)
{
    return std::to_string(v);
}

// The client, its map with the environments and positions, their exams and
// risks, and the employees occupying them (each position has 200).
void semeia(bench::BenchServer& s)
{
    s.exec("UPDATE Pessoas SET Empresa = 1 WHERE ID_Pessoa = 1");
    s.exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Tipo_End, Endereco, End_Nro, Bairro,"
            " Cep, UF, Cliente, Status) VALUES (" + n(kCliente) + ", 'Metalúrgica Bench Ltda', 'Bench', 1,"
            " '11222333000181', 'Rua', 'das Caldeiras', '500', 'Distrito Industrial', '01001000', 'SP', 1, 0)").c_str());
    s.exec(("INSERT INTO Cli_AD (ID_Cliente, Ass_MedExam) VALUES (" + n(kCliente) + ", 1)").c_str());
    s.exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Profissional, Status) VALUES (" + n(kMedico)
            + ", 'Helena Bench', 1, 0)").c_str());
    s.exec(("INSERT INTO Prof_Cfg (ID_Profissional, Medico, Nro_CRM, UF_CRM, Assinatura) VALUES (" + n(kMedico)
            + ", 0, '12345', 'SP', 1)").c_str());
    s.exec(("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_Empresa, ID_MedCoord, Status) VALUES ("
            + n(kMapa) + ", " + n(kCliente) + ", 0, 1, " + n(kMedico) + ", 1)").c_str());
    for (int a = 0; a < 2; ++a) {
        s.exec(("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, Status) VALUES ("
                + n(kAmbientes[a]) + ", " + n(kCliente) + ", 2, 1, 'Ambiente Bench " + n(a + 1) + "', 0)").c_str());
        s.exec(("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (" + n(kMapa) + ", "
                + n(kAmbientes[a]) + ", 0)").c_str());
    }
    s.exec(("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Status) SELECT c, " + n(kCliente)
            + ", 'Cargo Bench ' || (c - " + n(kPrimeiroCargo - 1) + "), 0 FROM generate_series(" + n(kPrimeiroCargo)
            + ", " + n(kPrimeiroCargo + 2 * kCargosPorAmbiente - 1) + ") c").c_str());
    s.exec("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, procRealizado, Sexo, Status) VALUES"
           " (81101, 'Audiometria tonal e vocal', 0, '0281', 2, 0), (81102, 'Hemograma completo', 0, NULL, 2, 0),"
           " (81103, 'Espirometria', 0, NULL, 2, 0), (81104, 'Raio X de tórax PA', 0, '0407', 2, 0)");
    // A position of environment a is kPrimeiroCargo + a * 5 + k.
    const std::string lotacaoCargo = "(SELECT a.amb, " + n(kPrimeiroCargo) + " + a.i * " + n(kCargosPorAmbiente)
        + " + k AS cargo, a.i * " + n(kCargosPorAmbiente) + " + k AS pos FROM (VALUES (0, " + n(kAmbientes[0]) + "), (1, "
        + n(kAmbientes[1]) + ")) a (i, amb), generate_series(0, " + n(kCargosPorAmbiente - 1) + ") k) lc";
    // The medical exam in three age bands, audiometry in two, blood count up
    // to an age, the others without bands.
    s.exec(("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Admissional, Periodico, RetTrabalho,"
            " MudFuncao, Demissional, Status, Tipo_Convocacao, LimIdade1, Tipo_LimIdade1, RepIdade1, LimIdade2,"
            " RepLimInfIdade2, RepLimSupIdade2, LimInfIdade3, RepLimInfIdade3, RepLimInterIdade3, LimSupIdade3,"
            " RepLimSupIdade3) SELECT " + n(kMapa) + ", lc.amb, lc.cargo, e.id, 0, 0, 0, 0, 0, 0, e.tipo, 45, 0, 12, 40,"
            " 24, 6, 18, 6, 24, 45, 12 FROM " + lotacaoCargo
            + ", (VALUES (1, 3), (81101, 2), (81102, 1), (81103, 0), (81104, 0)) e (id, tipo)").c_str());
    s.exec(("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, Status) SELECT " + n(kPrimeiroAgente)
            + " + g, g % 3 + 1, 'Agente Bench ' || g, 0 FROM generate_series(0, " + n(3 * 2 * kCargosPorAmbiente - 1) + ") g")
               .c_str());
    s.exec(("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_Risco, PCMSO, ASO,"
            " Status) SELECT " + n(kMapa) + ", lc.amb, lc.cargo, " + n(kPrimeiroAgente) + " + lc.pos * 3 + r, 0, r + 1, 0, 0,"
            " 0 FROM " + lotacaoCargo + ", generate_series(0, 2) r").c_str());

    // The employees: the position by the id, birth dates spread over forty
    // years, no photo.
    const std::string f = "generate_series(" + n(kPrimeiroFuncionario) + ", " + n(kPrimeiroFuncionario + kFuncionarios - 1)
        + ") f";
    const std::string pos = "((f - " + n(kPrimeiroFuncionario) + ") % " + n(2 * kCargosPorAmbiente) + ")";
    s.exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, IE_RG, Funcionario, Status) SELECT f,"
            " 'Funcionário Bench ' || f, 0, lpad((f::bigint * 7919 % 100000000000)::text, 11, '0'), '12.345.678-9', 1, 0 FROM " + f)
               .c_str());
    s.exec(("INSERT INTO Pess_Fisica (ID_Pessoa, Sexo, Est_Civil, Foto, Dta_Nascimento) SELECT f, f % 2, f % 4, 1,"
            " DATE '1965-01-01' + (f * 37 % 14600) FROM " + f).c_str());
    s.exec(("INSERT INTO Func_Ad (ID_Funcionario, Tipo_Sanguineo) SELECT f, f % 8 + 1 FROM " + f).c_str());
    s.exec(("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario, Status) SELECT " + n(kCliente)
            + ", f, f - " + n(kPrimeiroFuncionario - 1) + ", 0 FROM " + f).c_str());
    s.exec(("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Status) SELECT f, "
            + n(kCliente) + ", f, DATE '2015-01-01' + (f % 3000), 0 FROM " + f).c_str());
    s.exec(("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, ID_MapRisco, Dta_Inicio,"
            " Status) SELECT f, f, 0, CASE WHEN " + pos + " < " + n(kCargosPorAmbiente) + " THEN " + n(kAmbientes[0])
            + " ELSE " + n(kAmbientes[1]) + " END, " + n(kPrimeiroCargo) + " + " + pos + ", " + n(kMapa)
            + ", DATE '2015-01-01' + (f % 3000), 0 FROM " + f).c_str());
    s.exec(("UPDATE Func_Admissoes SET ID_Ocupacao = ID_Admissao WHERE ID_Cliente = " + n(kCliente)).c_str());
    s.exec(("UPDATE Cli_Funcionarios SET ID_Admissao = ID_Funcionario, ID_Ocupacao = ID_Funcionario WHERE ID_Cliente = "
            + n(kCliente)).c_str());
    s.exec("ANALYZE");
}

// The convocation's rows as the host reads them: one per employee and exam
// of the map that the periodic exam asks of his position.
const char* const kSQLConvocacao =
    "SELECT C.Nome AS Nome_Cliente, CF.ID_Cliente, F.Nome AS Nome_Funcionario, CF.ID_Funcionario, F.Nro_Docto AS CPF,"
    " F.IE_RG AS RG, PF.Dta_Nascimento, PF.Sexo, PF.Est_Civil, FAD.Tipo_Sanguineo, CL.Descricao AS Dsc_Amb,"
    " CG.Descricao AS Dsc_Cargo, FL.ID_Local, FL.ID_Lotacao, FL.ID_Cargo, E.ID_Exame, P.Descricao AS Dsc_Exame, PF.Foto,"
    " 0 AS Selecao, 0 AS indOcupacao, CF.Status"
    " FROM Cli_Funcionarios CF"
    " INNER JOIN Pessoas C ON C.ID_Pessoa = CF.ID_Cliente"
    " INNER JOIN Pessoas F ON F.ID_Pessoa = CF.ID_Funcionario"
    " INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = CF.ID_Funcionario"
    " LEFT JOIN Func_Ad FAD ON FAD.ID_Funcionario = CF.ID_Funcionario"
    " INNER JOIN Func_Lotacoes FL ON FL.ID_Ocupacao = CF.ID_Ocupacao"
    " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = FL.ID_Lotacao"
    " INNER JOIN Cli_Cargos CG ON CG.ID_Cargo = FL.ID_Cargo"
    " INNER JOIN Cli_MRExames E ON E.ID_MapRisco = FL.ID_MapRisco AND E.ID_Lotacao = FL.ID_Lotacao"
    " AND E.ID_Cargo = FL.ID_Cargo AND E.Periodico = 0 AND E.Status = 0"
    " INNER JOIN Produtos P ON P.ID_Produto = E.ID_Exame"
    " WHERE CF.ID_Cliente = :ID_Cliente AND FL.ID_MapRisco = :ID_MapRisco";

// A certificate form of the package as the convocation's batch print makes
// it: by class name, variant 1, "map;doctor;date;", the host's rows (in the
// convocation's own dataset) injected by the batch print's own step, whole,
// behind its filter.
struct Lote {
    std::unique_ptr<FormBase> form;
    Report* relatorio = nullptr;
    packs::TDM1* dm = nullptr; // the form's data module

    explicit Lote(ClientDataSet& linhas)
    {
        packs::DM1 = nullptr; // a form of its own makes its own connection
        form = CreateClass(QStringLiteral("TQRFrm_ASO"));
        if (!form)
            throw std::runtime_error("TQRFrm_ASO is not registered");
        dm = packs::DM1;
        relatorio = form->findChild<Report*>(QStringLiteral("QuickRep1"));
        SetTag(form.get(), 1);
        SetHint(form.get(), QStringLiteral("%1;%2;;").arg(kMapa).arg(kMedico));
        if (!relatorio)
            throw std::runtime_error("QuickRep1 not found by name");
        // The rows as the convocation screen holds them: its own fields,
        // matched once by name.
        std::unique_ptr<ClientDataSet> conv(fCriaCdsConvocacao(nullptr));
        QList<std::pair<Field*, Field*>> campos;
        for (const auto& destino : conv->Fields())
            if (Field* origem = linhas.FindField(destino->FieldName()))
                campos.append(std::pair<Field*, Field*>(origem, destino.get()));
        for (linhas.First(); !linhas.Eof(); linhas.Next()) {
            conv->Append();
            for (const auto& [origem, destino] : campos)
                destino->SetValue(origem->Value());
            conv->Post();
        }
        clinic::pInjetaConvocacao(*form, *relatorio, clinic::icASO, conv->Data());
    }
    ~Lote()
    {
        form.reset(); // and its data module
        packs::DM1 = nullptr;
    }
    void imprime(const QString& arquivo)
    {
        packs::DM1 = dm;
        ExportPDF(*relatorio, arquivo);
    }
};

struct Ambiente {
    std::unique_ptr<bench::BenchServer> server;
    std::unique_ptr<remote::RemoteConnection> conexao; // the user's login
    std::unique_ptr<packs::TDM1> host;                 // the host's reading of the rows
    std::unique_ptr<Lote> carregado;
    QTemporaryDir pasta;
};

Ambiente* g = nullptr;

void leLinhas(ClientDataSet& linhas)
{
    g->host->pRetornaDataSetServer(&linhas, QLatin1String(kSQLConvocacao),
                                   {{QStringLiteral("ID_Cliente"), kCliente}, {QStringLiteral("ID_MapRisco"), kMapa}});
    if (linhas.RecordCount() != kFuncionarios * kExamesPorCargo)
        throw std::runtime_error("the convocation's rows did not come: " + std::to_string(linhas.RecordCount()));
}

void confereArquivo(const QString& arquivo)
{
    if (QFileInfo(arquivo).size() < 100000)
        throw std::runtime_error("the batch's PDF was not written");
}

void BM_LoteNovo(benchmark::State& state)
{
    const QString arquivo = g->pasta.filePath(QStringLiteral("novo.pdf"));
    qint64 leitura = 0, copia = 0; // ms: the host's rows read, and copied into a new form
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ClientDataSet linhas;
        leLinhas(linhas);
        leitura += t.restart();
        Lote lote(linhas);
        copia += t.elapsed();
        lote.imprime(arquivo);
    }
    confereArquivo(arquivo);
    state.counters["rows_ms"] = double(leitura) / double(state.iterations());
    state.counters["form_ms"] = double(copia) / double(state.iterations());
    state.counters["certificates/s"] =
        benchmark::Counter(double(kFuncionarios) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LoteCarregado(benchmark::State& state)
{
    const QString arquivo = g->pasta.filePath(QStringLiteral("carregado.pdf"));
    for (auto _ : state)
        g->carregado->imprime(arquivo);
    confereArquivo(arquivo);
    state.counters["certificates/s"] =
        benchmark::Counter(double(kFuncionarios) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LoteSoLayout(benchmark::State& state)
{
    // VemoServer's CPU time over the passes: a preloaded pass asks it nothing.
    const qint64 servidor = g->server->serverCpuMicros();
    for (auto _ : state) {
        packs::DM1 = g->carregado->dm;
        benchmark::DoNotOptimize(g->carregado->relatorio->RunPass().size());
    }
    state.counters["server_cpu_ms"] = double(g->server->serverCpuMicros() - servidor) / 1000.0 / double(state.iterations());
    state.counters["certificates/s"] =
        benchmark::Counter(double(kFuncionarios) * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_LoteNovo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_LoteCarregado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_LoteSoLayout)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The preloaded form's pages: one certificate per employee, each with its
// five exam rows and its position's three risks.
void conferePaginas(Report& r)
{
    const QList<ReportPage> paginas = r.RunPass();
    if (paginas.size() != kFuncionarios)
        throw std::runtime_error("expected one page per employee, got " + std::to_string(paginas.size()));
    for (const ReportPage& p : paginas) {
        QString riscos;
        for (const PageItem* i : p.ItemsOf(QStringLiteral("QRRichRiscos")))
            riscos += i->text;
        const PageItem* exame5 = p.FindItem(QStringLiteral("QRLbDscExam5"));
        if (riscos.count(QStringLiteral("Agente Bench")) != 3 || !exame5 || exame5->text.trimmed().isEmpty())
            throw std::runtime_error("a certificate without its risks or exams");
    }
}

} // namespace

int main(int argc, char** argv)
{
    tuneMemoryAllocator();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        Ambiente a;
        g = &a;
        a.server = std::make_unique<bench::BenchServer>(QStringLiteral("bench_aso"));
        semeia(*a.server);
        a.conexao = a.server->connect(); // the package's connections take up this login
        // The package's data module finds the server through the program
        // folder's Client.Connection.
        packs::gsAppPath = a.pasta.path() + QLatin1Char('/');
        ClientDataSet conexao;
        conexao.AddField(QStringLiteral("HostPack"), FieldType::String, 60);
        conexao.AddField(QStringLiteral("PortPack"), FieldType::String, 60);
        conexao.CreateDataSet();
        conexao.AppendRecord({QStringLiteral("127.0.0.1"), QString::number(a.server->port)});
        conexao.SaveToFile(packs::gsAppPath + QStringLiteral("Client.Connection"));
        LoadedPackage pacote(QStringLiteral(VEMO_BIN_DIR "Packages/") + PackageFileName(QStringLiteral("rpt_aso.bpl")));
        a.host = std::make_unique<packs::TDM1>();

        // The preloaded form: read, its pages checked (its first pass, which
        // loads the map, the risks and the exam rows), then its PDF written
        // twice (the warm-up).
        QElapsedTimer primeira;
        primeira.start();
        {
            ClientDataSet linhas;
            leLinhas(linhas);
            a.carregado = std::make_unique<Lote>(linhas);
        }
        packs::DM1 = a.carregado->dm;
        conferePaginas(*a.carregado->relatorio);
        std::fprintf(stderr, "first pass of the process, rows read and loaded, without PDF: %lld ms\n",
                     static_cast<long long>(primeira.elapsed()));
        const QString aquecimento = a.pasta.filePath(QStringLiteral("aquecimento.pdf"));
        for (const char* qual : {"first", "second"}) {
            QElapsedTimer t;
            t.start();
            a.carregado->imprime(aquecimento);
            std::fprintf(stderr, "%s PDF of the batch in the process (warm-up, untimed): %lld ms\n", qual,
                         static_cast<long long>(t.elapsed()));
        }
        confereArquivo(aquecimento);
        std::fprintf(stderr, "PDF of the batch: %lld bytes\n", static_cast<long long>(QFileInfo(aquecimento).size()));

        benchmark::RunSpecifiedBenchmarks();
        a.carregado.reset();
        a.host.reset();
        g = nullptr;
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "%s\n", ex.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
