// Bank collection figures: the barcode number and the digitable line of
// 100,000 titles (goal: under 1 s), and 1,000 slips each written as its own
// PDF file, as the batch slip screen does (goal: under 20 s). The bank class
// is the suites' bank 001 with a fixed free field.
//
// Run: build/bin/bench_cobranca --benchmark_counters_tabular=true

#include "bankcollection/BancosTeste.h"

#include "bankcollection/boleto/bkBoleto.h"
#include "platform/data/Memory.h"

#include "BenchWidgetsMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::cobranca;

namespace {

void BM_CodigoBarrasELinha(benchmark::State& state)
{
    test::pRegistraBancosTeste();
    TbkTitulo t;
    test::pTituloExemplo(t);
    const int titulos = 100000;
    qsizetype tamanho = 0;
    for (auto _ : state) {
        for (int i = 0; i < titulos; ++i) {
            t.ValorDocumento = Currency::fromRaw(Q_INT64_C(10000) + i * 100);
            t.DataVencimento = QDate(2026, 1, 1).addDays(i % 3000);
            const TbkCobCodBar cb = t.CodigoBarra();
            tamanho += cb.Codigo.size() + cb.LinhaDigitavel().size();
        }
    }
    benchmark::DoNotOptimize(tamanho);
    state.counters["titles/s"] = benchmark::Counter(double(titulos) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_BoletosPdf(benchmark::State& state)
{
    test::pRegistraBancosTeste();
    TbkTitulo t;
    test::pTituloExemplo(t);
    const int boletos = 1000;
    for (auto _ : state) {
        QTemporaryDir pasta;
        for (int i = 0; i < boletos; ++i) {
            t.NumeroDocumento = QStringLiteral("%1/1").arg(i + 1);
            t.ValorDocumento = Currency::fromInt(100 + i);
            GerarPDF(t, pasta.filePath(QStringLiteral("boleto_%1.pdf").arg(i)));
        }
    }
    state.counters["slips/s"] = benchmark::Counter(double(boletos) * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_CodigoBarrasELinha)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoletosPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    return vemo::bench::runWidgetBenchmarks(argc, argv);
}
