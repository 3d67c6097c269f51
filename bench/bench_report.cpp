// Report engine figures: a report of about 500 pages with a group, a child
// band and a sub-detail, laid out (Prepare) and exported to PDF at 300 dpi.
// The launcher's usual sequence is a Prepare followed by the print or export
// pass, so "prepare + export" runs two passes and writes the file.
//
// Run: build/bin/bench_report --benchmark_counters_tabular=true

#include "platform/data/ClientDataSet.h"
#include "platform/data/Memory.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"

#include "BenchWidgetsMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace vemo;

namespace {

// At 40 employees a sector this gives 215 groups, and with a note every fourth row, 2,150 child
// bands that carry text.
constexpr int kRows = 8600;

// Only strings get a size, 60 characters, so a longer generated string needs either a larger size
// here or the Memo type, as the note of about 100 characters has.
FieldDef def(const QString& name, FieldType type = FieldType::String)
{
    FieldDef d;
    d.name = name;
    d.type = type;
    d.size = type == FieldType::String ? 60 : 0;
    return d;
}

// Employees grouped by sector, each with a note every fourth row and the two
// exams of the sub-detail.
struct BenchReport {
    BenchReport()
    {
        DataPacket people;
        // The values of each row pushed below are positional, so they must stay in the order of
        // these fields.
        people.fields << def("Setor") << def("Nome") << def("CPF") << def("Cargo") << def("Obs", FieldType::Memo);
        // Integer division keeps a sector's rows consecutive: rows 0 to 39 are "Setor 000", row 40
        // starts "Setor 001" and the last row, 8599, falls in "Setor 214". The CPF prefix stays at
        // three digits, 100 to 999, and repeats every 900 rows.
        for (int i = 0; i < kRows; ++i)
            people.rows.push_back({QStringLiteral("Setor %1").arg(i / 40, 3, 10, QLatin1Char('0')),
                                   QStringLiteral("Funcionário %1 da Silva Santos").arg(i + 1),
                                   QStringLiteral("%1.456.789-00").arg(100 + i % 900),
                                   QStringLiteral("Auxiliar de produção %1").arg(i % 7),
                                   i % 4 == 0 ? QStringLiteral("Exposição a ruído contínuo acima do nível de ação; "
                                                               "uso obrigatório de protetor auricular tipo concha.")
                                              : QString()});
        master.SetData(people);
        // These two rows have no column that ties them to an employee; the one small dataset
        // serves the whole report.
        DataPacket exams;
        exams.fields << def("Exame") << def("Data");
        exams.rows.push_back({QStringLiteral("Audiometria tonal"), QStringLiteral("12/03/2024")});
        exams.rows.push_back({QStringLiteral("Exame clínico ocupacional"), QStringLiteral("12/03/2024")});
        detail.SetData(exams);

        report.SetReportTitle(QStringLiteral("Vemo® q5 - Relatório de desempenho"));
        report.SetDataSet(&master);
        Band* header = report.AddBand(BandType::PageHeader, QStringLiteral("Cabecalho"), 50);
        label(header, QStringLiteral("LbTitulo"), QStringLiteral("RELAÇÃO DE FUNCIONÁRIOS POR SETOR"), 0, 10, 500);
        auto* rule = header->Add<ReportShape>(QStringLiteral("ShpCab"), 0, 40, 718, 4);
        rule->SetShape(ShapeType::HorLine);

        GroupBand* group = report.AddGroup(QStringLiteral("GrpSetor"), QStringLiteral("Setor"), 24);
        text(group, QStringLiteral("DbSetor"), QStringLiteral("Setor"), 0, 4, 300);
        label(group->AddFooter(QStringLiteral("RodSetor"), 16), QStringLiteral("LbFimSetor"), QStringLiteral("Fim do setor"),
              0, 0, 200);

        Band* row = report.AddBand(BandType::Detail, QStringLiteral("Detalhe"), 18);
        text(row, QStringLiteral("DbNome"), QStringLiteral("Nome"), 10, 1, 260);
        text(row, QStringLiteral("DbCPF"), QStringLiteral("CPF"), 280, 1, 100);
        text(row, QStringLiteral("DbCargo"), QStringLiteral("Cargo"), 390, 1, 200);
        // Top 17 plus height 1 ends exactly at the detail band's height of 18, so a change to that
        // height has to move this line too.
        auto* box = row->Add<ReportShape>(QStringLiteral("ShpLinha"), 0, 17, 718, 1);
        box->SetShape(ShapeType::HorLine);

        Band* child = row->AddChild(QStringLiteral("ChildObs"), 16);
        auto* memo = child->Add<ReportMemo>(QStringLiteral("MemoObs"), 30, 0, 583, 16);
        memo->SetAlignment(Qt::AlignJustify);
        memo->SetAutoStretch(true);
        // The text is set before Lines() is read, because the height depends on the current row's
        // note. Both heights are assigned each time since the band is reused: row 0 has a note and
        // gets 16, rows 1 to 3 collapse to 0 if their empty text yields no lines, and row 4 must
        // get 16 back. The lambda holds this and memo, so the object must stay where it was built.
        child->BeforePrint = [this, memo](Band& band, bool&) {
            memo->SetText(master.FieldByName(QStringLiteral("Obs"))->AsString());
            band.SetHeight(memo->Lines().isEmpty() ? 0 : 16);
        };

        SubDetailBand* sub = report.AddSubDetail(QStringLiteral("SubExames"), &detail, 15);
        text(sub, QStringLiteral("DbExame"), QStringLiteral("Exame"), 40, 0, 250);
        text(sub, QStringLiteral("DbData"), QStringLiteral("Data"), 300, 0, 100);

        Band* footer = report.AddBand(BandType::PageFooter, QStringLiteral("Rodape"), 24);
        // Left 518 plus width 200 puts the right-aligned text's edge at 718, where the horizontal
        // rules end.
        auto* page = footer->Add<ReportSysData>(QStringLiteral("QRSysDataNro_Pagina"), 518, 4, 200, 15);
        page->SetData(SysDataKind::PageNumberOfTotal);
        page->SetText(QStringLiteral("Página "));
        page->SetAlignment(Qt::AlignRight);
        auto* when = footer->Add<ReportSysData>(QStringLiteral("QRSysData1"), 0, 4, 200, 15);
        when->SetData(SysDataKind::DateTime);
    }

    void label(Band* band, const QString& name, const QString& caption, double left, double top, double width)
    {
        band->Add<ReportLabel>(name, left, top, width, 15)->SetCaption(caption);
    }
    void text(Band* band, const QString& name, const QString& field, double left, double top, double width)
    {
        auto* t = band->Add<ReportDBText>(name, left, top, width, 15);
        // The band decides the source: fields on a sub-detail band read the exams, while those on
        // other bands, the group header included, read the employees.
        t->SetDataSet(band->Type() == BandType::SubDetail ? &detail : &master);
        t->SetDataField(field);
    }

    // Both datasets are declared before the report, which is given their addresses, so they are
    // constructed first and destroyed after it.
    ClientDataSet master;
    ClientDataSet detail;
    Report report;
};

// The report is built on the first call and then shared by both benchmarks, so a change one of
// them makes to it would carry over into the other.
BenchReport& bench()
{
    static BenchReport b;
    return b;
}

void BM_Prepare(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state)
        pages = bench().report.Prepare();
    state.counters["pages"] = pages;
    // The page count is that of a single pass, so it is multiplied by the iterations before the
    // library divides by the elapsed time: 500 pages over 3 iterations in 6 seconds gives 250
    // pages/s.
    state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_ExportPdf(benchmark::State& state)
{
    // The directory is deleted with its contents when this function returns, so the file's size
    // has to be read before then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relatorio.pdf"));
    int pages = 0;
    for (auto _ : state) {
        pages = bench().report.Prepare();
        ExportPDF(bench().report, path);
    }
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
    // Measured once after the loop, in decimal megabytes; each iteration exports to the same path.
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
}

} // namespace

// Real time makes the pages/s rate count wall-clock seconds instead of the main thread's CPU time.
// The export is pinned to 3 iterations, while the library picks the count for Prepare.
BENCHMARK(BM_Prepare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    return vemo::bench::runWidgetBenchmarks(argc, argv);
}
