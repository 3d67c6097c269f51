// CNAB400 figures of bank 001: a remittance of 100,000 titles written to its
// file (goal: under 1 s) and a return of 100,000 details read back into
// titles (goal: under 1 s), both through TbkCobranca as the remittance and
// return screen drives it.
//
// Run: build/bin/bench_cobranca_cnab --benchmark_counters_tabular=true

#include "bankcollection/BancosTeste.h"

#include "bankcollection/bancos/bkRegistraBancos.h"
#include "bankcollection/cobranca/bkArquivo.h"
#include "bankcollection/cobranca/bkBancos.h"
#include "platform/data/Memory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::cobranca;

namespace {

// Times three paths over the same volume of titles: writing a remittance file, building only its
// lines, and reading a return file. The two remittance benchmarks fill a TbkCobranca through
// pCobranca001, while the return benchmark composes its own 400-column lines and writes them to
// disk first. The setup in each stays outside the timed loop, and the bank classes are registered
// before anything else. Each run reports a rate per second from kTitulos and the iteration count.
constexpr int kTitulos = 100000;

// 100,000 titles of bank 001 (six-digit agreement, wallet 17, issued by
// the beneficiary), values, numbers and due dates varying.
void pCobranca001(TbkCobranca& c)
{
    c.LayoutArquivo = laCNAB400;
    c.NumeroArquivo = 1;
    // A fixed date, not today's, keeps the input the same whatever day the benchmark runs.
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
    TbkTitulo t;
    test::pTituloExemplo(t);
    t.NumeroConvenio = QStringLiteral("123456");
    t.Carteira = QStringLiteral("17");
    t.Cedente.CodigoCedente = QStringLiteral("12345");
    for (int i = 0; i < kTitulos; ++i) {
        // The numbers run from 0 to 99999 without repeating, because kTitulos equals the modulus;
        // a larger kTitulos would bring duplicates.
        t.NossoNumero = QString::number(i % 100000);
        t.SeuNumero = QString::number(i + 1);
        // The product i * 100 is computed as int and peaks at 9,999,900, then widens to 64 bits in
        // the sum.
        t.ValorDocumento = Currency::fromRaw(Q_INT64_C(10000) + i * 100);
        t.DataVencimento = QDate(2027, 1, 1).addDays(i % 300);
        c.Titulos.Add(t);
    }
}

void BM_Remessa001CNAB400(benchmark::State& state)
{
    registraBancos();
    QTemporaryDir pasta;
    TbkCobranca c;
    pCobranca001(c);
    c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
    for (auto _ : state) {
        // The same titles are written to the same path on each iteration; a failed write marks the
        // run as an error.
        if (!c.GerarRemessa())
            state.SkipWithError("the remittance was not written");
    }
    state.counters["titles/s"] = benchmark::Counter(double(kTitulos) * state.iterations(), benchmark::Counter::kIsRate);
}

// The lines alone, without the file.
void BM_Linhas001CNAB400(benchmark::State& state)
{
    registraBancos();
    TbkCobranca c;
    pCobranca001(c);
    const TbkClasseBanco& classe = fBancoComOperacao(QStringLiteral("001"), QStringLiteral("GerarRemessa"));
    for (auto _ : state) {
        // A new list each time stops lines from piling up across iterations, so its growth and
        // release are part of the measured time.
        QStringList linhas;
        classe.GerarRemessa(c, linhas);
        benchmark::DoNotOptimize(linhas);
    }
    state.counters["titles/s"] = benchmark::Counter(double(kTitulos) * state.iterations(), benchmark::Counter::kIsRate);
}

// Lays fields over 400 blanks by their 1-based column: {69, "00042"} fills indexes 68 to 72. Each
// field replaces as many characters as it has, so the line stays at 400 as long as no field runs
// past the end. Where fields overlap, the later one wins.
QString linha(std::initializer_list<std::pair<int, QString>> campos)
{
    QString l(400, QLatin1Char(' '));
    for (const auto& [inicio, texto] : campos)
        l.replace(inicio - 1, texto.size(), texto);
    return l;
}

void BM_Retorno001CNAB400(benchmark::State& state)
{
    registraBancos();
    QTemporaryDir pasta;
    QStringList linhas{linha({{1, QStringLiteral("02RETORNO01COBRANCA")}, {41, QStringLiteral("123456")},
                              {47, QStringLiteral("CLINICA EXEMPLO")}, {77, QStringLiteral("001BANCO DO BRASIL")},
                              {95, QStringLiteral("1412260000042")}})};
    for (int i = 0; i < kTitulos; ++i) {
        // Five padded digits, 42 giving 00042, are just enough for 0 to 99999. A wider number
        // would spill into the columns after 73 and 121.
        const QString n = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        linhas << linha({{1, QStringLiteral("1")}, {18, QStringLiteral("1234500012345")}, {69, n},
                         {81, QStringLiteral("05")}, {107, QStringLiteral("1706150127")}, {117, n},
                         {147, QStringLiteral("1001270000000123456")}, {176, QStringLiteral("160127")},
                         {189, QStringLiteral("0000000000250")}, {215, QString(13 * 4, QLatin1Char('0'))},
                         {267, QString(26, QLatin1Char('0'))}, {306, QStringLiteral("0000000123456")},
                         {347, QStringLiteral("INDUSTRIA MODELO S.A.")}});
    }
    linhas << QStringLiteral("9") + QString(399, QLatin1Char(' '));
    TbkCobranca c;
    c.NomeArquivo = pasta.filePath(QStringLiteral("retorno.ret"));
    QFile f(c.NomeArquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(fBytesArquivo(linhas)) < 0)
        state.SkipWithError("the return file was not written");
    // Closing flushes the buffered bytes, so LerRetorno finds the whole file on disk.
    f.close();
    for (auto _ : state) {
        c.LerRetorno();
        // The same object is read again each iteration, so this also requires each read to replace
        // the earlier titles, not add to them.
        if (c.Titulos.Count() != kTitulos)
            state.SkipWithError("not every detail became a title");
    }
    state.counters["details/s"] = benchmark::Counter(double(kTitulos) * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_Remessa001CNAB400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Linhas001CNAB400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Retorno001CNAB400)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    vemo::tuneMemoryAllocator();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
