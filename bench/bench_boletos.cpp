// The slips of an invoicing batch of 2,000 instalments (one payer each)
// through VemoServer, as the batch screen runs them:
//
//   Boletos/Lote/Pesquisa  the batch's slip rows (the title search, option 9)
//   Boletos/Lote/Pdf       the rows searched and every slip written as its PDF
//                          under BOLETOS/mmyyyy of the program folder by the
//                          slip form (mode 3); goal: under 60 s
//
// The bank is 001 with its own class. The PDFs are removed after the run.
// Run: build/bin/bench_boletos

#include "BenchServer.h"

#include "core/UAplicacao.h"
#include "core/UDM1.h"
#include "core/UServerClasses.h"
#include "finance/Financeiro.h"
#include "finance/UGera_Boleto.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Memory.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

using namespace vemo;

namespace {

// Sets the size of every seeded series: g runs from kPrimeiroSacado to kPrimeiroSacado + kBoletos
// - 1, here 95001 to 97000. BM_Pdf also expects this number in the form's closing message.
constexpr int kBoletos = 2000;
// Ties the seeded instalments to filtroLote. The literal 501 in the bank inserts is a separate key
// that happens to be equal, so changing this constant leaves those rows alone.
constexpr int kLote = 501;
constexpr int kPrimeiroSacado = 95001;

// Not owned: points at the server local to main's try block, and is set only while that object
// lives.
bench::BenchServer* env = nullptr;

std::string n(long long v)
{
    return std::to_string(v);
}

// Builds the batch so that one number g joins it all: payer g owns title g, whose single
// instalment is also g. Runs once, before both benchmarks, which share the rows.
void semeia()
{
    // Person 1 is the account holder: the account below names it in ID_Correntista.
    env->exec("UPDATE Pessoas SET Nro_Docto = '45723174000110', Tipo_Pessoa = 1, Endereco = 'Paulista',"
              " End_Nro = '1000', Cep = '01310100', UF = 'SP', Cod_Municipio = 3550308,"
              " Email = 'financeiro@clinica.exemplo.com.br' WHERE ID_Pessoa = 1");
    // The document number is g padded to 11 digits, so 95001 becomes 00000095001.
    env->exec(("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Tipo_Pessoa, Cliente, Status, Tipo_End, Endereco,"
               " End_Nro, Bairro, Cep, UF, Cod_Municipio, Email) SELECT g, 'Cliente ' || g, lpad(g::text, 11, '0'), 0, 1,"
               " 0, 'R.', 'das Flores', '12', 'Centro', '01001000', 'SP', 3550308, 'c' || g || '@exemplo.com.br'"
               " FROM generate_series(" + n(kPrimeiroSacado) + ", " + n(kPrimeiroSacado + kBoletos - 1) + ") g").c_str());
    env->exec("INSERT INTO Banc_Carteiras (ID_Carteira, Cod_Banco, Cod_Carteira, Cod_Variacao, Descricao)"
              " VALUES (501, '001', '17', '019', 'Cobrança Simples')");
    env->exec("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Ag_Digito, Cta_Numero,"
              " Cta_Digito, Ced_Codigo, Ced_Digito, Nro_Contrato, ID_Correntista, ID_Carteira)"
              " VALUES (501, 1, '001', '1234', '5', '98765', '4', '445566', '7', 1234567, 1, 501)");
    env->exec("INSERT INTO Cta_BancCfg (ID_CtaBancaria, Local_Pgto, Instrucao1) VALUES (501,"
              " 'Pagável em qualquer banco até o vencimento', 'Não receber após 30 dias')");
    // Amounts run from 100 to 999: for g = 95001, 95001 % 900 is 501 and the title is worth 601.
    // The instalment insert repeats the expression so that both amounts agree.
    env->exec(("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Nro_Docto, Dta_Emissao, Vlr_Titulo, Tipo_Titulo,"
               " Operacao, Orig_Registro) SELECT 1, g, g, g, '2024-02-05', 100 + g % 900, 1, 1, 1"
               " FROM generate_series(" + n(kPrimeiroSacado) + ", " + n(kPrimeiroSacado + kBoletos - 1) + ") g").c_str());
    env->exec(("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento, ID_CtaOrigem, ID_Carteira,"
               " ID_EspecieDocumento, Nosso_Numero, Vlr_Parcela, Vlr_Liquido, ID_LoteFatura, Orig_Registro)"
               " SELECT g, 1, '2024-02-05', '2024-03-05', 501, 501, 13, g, 100 + g % 900, 100 + g % 900, " + n(kLote) + ", 1"
               " FROM generate_series(" + n(kPrimeiroSacado) + ", " + n(kPrimeiroSacado + kBoletos - 1) + ") g").c_str());
    // Refreshes the planner's statistics after the bulk inserts, so that the searches are not
    // planned on stale row counts. PostgreSQL refuses VACUUM inside a transaction block, so these
    // stay separate statements.
    env->exec("VACUUM ANALYZE Titulos");
    env->exec("VACUUM ANALYZE Tit_Parcelas");
}

Params filtroLote()
{
    Params p;
    p.add(QStringLiteral("ID_Empresa"), FieldType::Integer, 1);
    p.add(QStringLiteral("ID_LoteFatura"), FieldType::String, QString::number(kLote));
    return p;
}

// The connection and dataset are made before the loop, so only the search, its decoding and the
// loading are timed.
void BM_Pesquisa(benchmark::State& state)
{
    auto c = env->connect();
    TDMFinanceiroClient financeiro(c.get());
    ClientDataSet lista;
    for (auto _ : state) {
        lista.SetData(financeiro.fPesq_Titulos(filtroLote(), 9).decode());
        benchmark::DoNotOptimize(lista.RecordCount());
    }
    state.counters["slips"] = lista.RecordCount();
}

void BM_Pdf(benchmark::State& state)
{
    auto c = env->connect();
    TDMFinanceiroClient financeiro(c.get());
    const QString pasta = fPastaPrograma() + QStringLiteral("BOLETOS");
    testing::MessageLog mensagens;
    int feitos = 0;
    for (auto _ : state) {
        TFrmGera_Boleto boleto;
        // The mode has to be in place before RunFormShow, which does the run.
        SetTag(&boleto, finance::mbPdf);
        boleto.CdsTitulos->SetData(financeiro.fPesq_Titulos(filtroLote(), 9).decode());
        boleto.RunFormShow();
        feitos = int(boleto.Resultados.size());
        // Deleting the files is kept out of the measured time. The whole BOLETOS folder goes,
        // whatever else it holds.
        state.PauseTiming();
        QDir(pasta).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["slips"] = feitos;
    // kIsRate divides the total by the elapsed time: 2,000 slips in 40 s show as 50 per second.
    state.counters["slips/s"] = benchmark::Counter(double(feitos) * state.iterations(), benchmark::Counter::kIsRate);
    // With no message at all, value(0) gives an empty string, so the run is reported as an error
    // too.
    if (mensagens.texts().value(0) != QStringLiteral("Arquivo salvo com sucesso!. Quantidade: %1").arg(kBoletos))
        state.SkipWithError(mensagens.texts().join(u'\n').toStdString().c_str());
}

} // namespace

BENCHMARK(BM_Pesquisa)->Name("Boletos/Lote/Pesquisa")->Unit(benchmark::kMillisecond)->UseRealTime();
// Wall-clock time includes waiting on the server. One iteration keeps the library from repeating
// the whole batch to reach its minimum time.
BENCHMARK(BM_Pdf)->Name("Boletos/Lote/Pdf")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    vemo::tuneMemoryAllocator();
    // Must precede QApplication, which picks its platform plugin when constructed. A value already
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        bench::BenchServer e(QStringLiteral("vemo_bench_boletos"));
        env = &e;
        finance::registraForms();
        // Declared after the server, so it is destroyed first, and it stays alive through the
        // whole run.
        TDM1 dm;  // the program's data module: the logged company (no logo) and settings
        semeia();
        benchmark::RunSpecifiedBenchmarks();
        env = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_boletos: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
