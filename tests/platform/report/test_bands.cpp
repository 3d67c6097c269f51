// Band flow of a single report: group breaks and their footers, child chains
// resized, collapsed and skipped at print time, sub-details over their own
// datasets, page breaks (forced per group, a band that does not fit, a band
// that stretches), the first-page and last-page options, empty reports and
// rows fed by OnNeedData.

#include "ReportTestSupport.h"

#include "platform/report/ReportDBText.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportSysData.h"

using namespace vemo;
using namespace reporttest;

namespace {

ReportLabel* label(Band* band, const QString& name, const QString& caption, double top = 0)
{
    auto* l = band->Add<ReportLabel>(name, 0, top, 300, 15);
    l->SetCaption(caption);
    return l;
}

ReportDBText* field(Band* band, const QString& name, ClientDataSet* ds, const QString& fieldName, double left = 0)
{
    auto* t = band->Add<ReportDBText>(name, left, 0, 200, 15);
    t->SetDataSet(ds);
    t->SetDataField(fieldName);
    return t;
}

// A label whose text is worked out when it prints.
ReportLabel* live(Band* band, const QString& name, std::function<QString()> text)
{
    auto* l = label(band, name, {});
    l->OnPrint = [text = std::move(text)](TextControl&, QString& s) { s = text(); };
    return l;
}

} // namespace

TEST(ReportGroups, HeadersBeforeTheGroupAndFootersWhileOnItsLastRow)
{
    auto ds = Strings({"Setor", "Cargo", "Nome"}, {{"A", "x", "Ana"},
                                                   {"A", "x", "Bia"},
                                                   {"A", "y", "Caio"},
                                                   {"B", "y", "Duda"}});
    Report r;
    r.SetDataSet(ds.get());
    auto cur = [&](const char* f) { return ds->FieldByName(QString::fromLatin1(f))->AsString(); };
    GroupBand* setor = r.AddGroup("GrpSetor", "CdsFunc.Setor", 15);
    live(setor, "LbSetor", [&] { return "H" + cur("Setor"); });
    live(setor->AddFooter("FtSetor", 15), "LbFimSetor", [&] { return "F" + cur("Setor") + "/" + cur("Nome"); });
    GroupBand* cargo = r.AddGroup("GrpCargo", "Cargo", 15);
    live(cargo, "LbCargo", [&] { return "h" + cur("Cargo"); });
    live(cargo->AddFooter("FtCargo", 15), "LbFimCargo", [&] { return "f" + cur("Cargo") + "/" + cur("Nome"); });
    field(r.AddBand(BandType::Detail, "Detalhe", 15), "DbNome", ds.get(), "Nome");

    r.Prepare();
    EXPECT_EQ(AllTexts(r.Pages()), (QStringList{"HA", "hx", "Ana", "Bia", "fx/Bia", "hy", "Caio", "fy/Caio",
                                                "FA/Caio", "HB", "hy", "Duda", "fy/Duda", "FB/Duda"}))
        << "an outer change breaks the inner group too, and footers see the group's last row";
}

TEST(ReportGroups, ExpressionOfSeveralFieldsAndKeyFunction)
{
    auto ds = Strings({"Nome", "ID"}, {{"Ana", "1"}, {"Ana", "1"}, {"Ana", "2"}, {"Bruno", "3"}});
    Report r;
    r.SetDataSet(ds.get());
    GroupBand* func = r.AddGroup("GrpFunc", "CdsConvocacao.Nome + CdsConvocacao.ID", 15);
    live(func, "LbFunc", [&] { return "G" + ds->FieldByName("ID")->AsString(); });
    GroupBand* letter = r.AddGroup("GrpLetra", {}, 15);
    letter->KeyFunction = [&] { return QVariant(ds->FieldByName("Nome")->AsString().left(1)); };
    live(letter, "LbLetra", [&] { return "L" + ds->FieldByName("Nome")->AsString().left(1); });
    field(r.AddBand(BandType::Detail, "Detalhe", 15), "DbId", ds.get(), "ID");

    r.Prepare();
    EXPECT_EQ(AllTexts(r.Pages()), (QStringList{"G1", "LA", "1", "1", "G2", "LA", "2", "G3", "LB", "3"}));
}

TEST(ReportGroups, StartNewPagePerGroupWithoutALeadingBlankPage)
{
    auto ds = Strings({"Setor", "Nome"}, {{"A", "Ana"}, {"A", "Bia"}, {"B", "Caio"}, {"C", "Duda"}});
    Report r;
    r.SetDataSet(ds.get());
    label(r.AddBand(BandType::PageHeader, "Cabecalho", 20), "LbCab", "Cabeçalho");
    GroupBand* g = r.AddGroup("GrpSetor", "Setor", 15);
    g->SetForceNewPage(true);
    field(g, "DbSetor", ds.get(), "Setor");
    field(r.AddBand(BandType::Detail, "Detalhe", 15), "DbNome", ds.get(), "Nome");

    ASSERT_EQ(r.Prepare(), 3);
    EXPECT_EQ(PageTexts(r.Pages(), 0), (QStringList{"Cabeçalho", "A", "Ana", "Bia"}));
    EXPECT_EQ(PageTexts(r.Pages(), 1), (QStringList{"Cabeçalho", "B", "Caio"}));
    EXPECT_EQ(PageTexts(r.Pages(), 2), (QStringList{"Cabeçalho", "C", "Duda"}));
    const double top = r.Page().margins.top();
    EXPECT_DOUBLE_EQ(r.Pages()[1].FindItem("DbSetor")->rect.top(), top + 20) << "the group starts under the header";
}

TEST(ReportChildBands, ResizedCollapsedDisabledAndSkippedAtPrintTime)
{
    auto ds = Strings({"Nome"}, {{"Ana"}, {"Bia"}, {"Caio"}});
    Report r;
    r.SetDataSet(ds.get());
    Band* detail = r.AddBand(BandType::Detail, "Detalhe", 20);
    field(detail, "DbNome", ds.get(), "Nome");
    Band* c1 = detail->AddChild("Child1", 20);
    label(c1, "LbC1", "c1");
    Band* c2 = c1->AddChild("Child2", 20);
    label(c2, "LbC2", "c2");
    Band* c3 = c2->AddChild("Child3", 20);
    label(c3, "LbC3", "c3");
    Band* c4 = c3->AddChild("Child4", 20);
    label(c4, "LbC4", "c4");
    const auto name = [&] { return ds->FieldByName("Nome")->AsString(); };
    // Ana: c1 collapsed to height 0. Bia: c2 disabled by its parent's
    // handler. Caio: c3 refuses in its own handler, c4 grows to 40.
    c1->BeforePrint = [&](Band& b, bool&) { b.SetHeight(name() == "Ana" ? 0 : 20); };
    detail->BeforePrint = [&](Band&, bool&) { c2->SetEnabled(name() != "Bia"); };
    QStringList afterPrint;
    c3->BeforePrint = [&](Band&, bool& print) { print = name() != "Caio"; };
    c3->AfterPrint = [&](Band&, bool printed) { afterPrint << name() + (printed ? "+" : "-"); };
    c4->BeforePrint = [&](Band& b, bool&) { b.SetHeight(name() == "Caio" ? 40 : 20); };
    label(r.AddBand(BandType::Summary, "Sumario", 20), "LbFim", "fim");

    r.Prepare();
    EXPECT_EQ(AllTexts(r.Pages()),
              (QStringList{"Ana", "c2", "c3", "c4", "Bia", "c1", "c3", "c4", "Caio", "c1", "c2", "c4", "fim"}))
        << "a disabled or collapsed band keeps its chain going";
    EXPECT_EQ(afterPrint, (QStringList{"Ana+", "Bia+", "Caio-"}));

    // Ana takes 20 + 0 + 20 + 20 + 20; Bia 20 + 20 + 20 + 20; Caio 20 + 20 + 20 + 40.
    const double top = r.Page().margins.top();
    const ReportPage& page = r.Pages()[0];
    const QList<const PageItem*> c2Items = page.ItemsOf("LbC2");
    ASSERT_EQ(c2Items.size(), 2);
    EXPECT_DOUBLE_EQ(c2Items[0]->rect.top(), top + 20) << "c2 moves up into the collapsed c1";
    EXPECT_DOUBLE_EQ(page.FindItem("LbFim")->rect.top(), top + 80 + 80 + 100);
}

TEST(ReportBands, PrintBandFalseSkipsTheRowAndTheNextTakesItsPlace)
{
    auto ds = Strings({"Nome"}, {{"Ana"}, {"Bia"}, {"Caio"}});
    Report r;
    r.SetDataSet(ds.get());
    Band* detail = r.AddBand(BandType::Detail, "Detalhe", 18);
    field(detail, "DbNome", ds.get(), "Nome");
    detail->BeforePrint = [&](Band&, bool& print) { print = ds->FieldByName("Nome")->AsString() != "Bia"; };

    r.Prepare();
    EXPECT_EQ(AllTexts(r.Pages()), (QStringList{"Ana", "Caio"}));
    const QList<Placed> names = ItemsOf(r.Pages(), "DbNome");
    ASSERT_EQ(names.size(), 2);
    EXPECT_DOUBLE_EQ(names[1].item->rect.top() - names[0].item->rect.top(), 18);
}

TEST(ReportBands, BeforePrintOfTheReportCanStopItOrSwitchItsDataSet)
{
    auto first = Strings({"Nome"}, {{"Ana"}});
    auto second = Strings({"Nome"}, {{"Bia"}, {"Caio"}});
    Report r;
    r.SetDataSet(first.get());
    ReportDBText* nome = field(r.AddBand(BandType::Detail, "Detalhe", 18), "DbNome", first.get(), "Nome");
    bool print = true;
    r.BeforePrint = [&](Report& rep, bool& printReport) {
        printReport = print;
        rep.SetDataSet(second.get());
        nome->SetDataSet(second.get());
    };
    r.Prepare();
    EXPECT_EQ(AllTexts(r.Pages()), (QStringList{"Bia", "Caio"}));
    print = false;
    EXPECT_EQ(r.Prepare(), 0);
}

TEST(ReportSubDetail, RunsPerMasterRowWithHeaderAndFooterAndEmptyDataSets)
{
    auto master = Strings({"Nome"}, {{"Ana"}, {"Bia"}});
    auto exams = Strings({"Exame"}, {});
    Report r;
    r.SetDataSet(master.get());
    Band* detail = r.AddBand(BandType::Detail, "Detalhe", 15);
    field(detail, "DbNome", master.get(), "Nome");
    detail->BeforePrint = [&](Band&, bool&) {
        // The rows of the current employee: two for Ana, none for Bia.
        exams->EmptyDataSet();
        if (master->FieldByName("Nome")->AsString() == "Ana") {
            exams->AppendRecord({"Audiometria"});
            exams->AppendRecord({"Espirometria"});
        }
    };
    SubDetailBand* sub = r.AddSubDetail("SubExames", exams.get(), 15);
    field(sub, "DbExame", exams.get(), "Exame");
    label(sub->AddHeader("CabExames", 15), "LbCab", "Exames:");
    label(sub->AddFooter("RodExames", 15), "LbRod", "--");

    r.Prepare();
    EXPECT_EQ(AllTexts(r.Pages()), (QStringList{"Ana", "Exames:", "Audiometria", "Espirometria", "--", "Bia",
                                                "Exames:", "--"}));
    sub->SetPrintIfEmpty(false);
    r.Prepare();
    EXPECT_EQ(AllTexts(r.Pages()), (QStringList{"Ana", "Exames:", "Audiometria", "Espirometria", "--", "Bia"}));
}

TEST(ReportSubDetail, BlankRowIfEmptyPrintsTheBandOnceWithoutItsData)
{
    auto master = Strings({"Nome"}, {{"Ana"}, {"Bia"}});
    auto exams = Strings({"Exame"}, {});
    auto notes = Strings({"Nota"}, {{"nota"}});
    Report r;
    r.SetDataSet(master.get());
    Band* detail = r.AddBand(BandType::Detail, "Detalhe", 15);
    field(detail, "DbNome", master.get(), "Nome");
    detail->BeforePrint = [&](Band&, bool&) {
        exams->EmptyDataSet();
        if (master->FieldByName("Nome")->AsString() == "Ana")
            exams->AppendRecord({"Audiometria"});
    };
    SubDetailBand* sub = r.AddSubDetail("SubExames", exams.get(), 15);
    label(sub, "LbGrade", "|");
    field(sub, "DbExame", exams.get(), "Exame")->SetLeft(100);
    int handled = 0;
    bool emptyInHandler = false;
    sub->BeforePrint = [&](Band&, bool&) {
        ++handled;
        emptyInHandler = exams->IsEmpty();
    };
    label(sub->AddHeader("CabExames", 15), "LbCab", "Exames:");
    label(sub->AddFooter("RodExames", 15), "LbRod", "--");
    // A sub-detail of the row: it has nothing to follow on a blank row.
    field(sub->AddSubDetail("SubNotas", notes.get(), 15), "DbNota", notes.get(), "Nota");
    sub->SetBlankRowIfEmpty(true);

    r.Prepare();
    EXPECT_EQ(AllTexts(r.Pages()), (QStringList{"Ana", "Exames:", "|", "Audiometria", "nota", "--", "Bia", "Exames:",
                                                "|", "--"}));
    EXPECT_EQ(handled, 2);
    EXPECT_TRUE(emptyInHandler) << "the blank row's handler sees the empty dataset";

    sub->SetPrintIfEmpty(false);
    r.Prepare();
    EXPECT_EQ(AllTexts(r.Pages()), (QStringList{"Ana", "Exames:", "|", "Audiometria", "nota", "--", "Bia"}))
        << "without PrintIfEmpty an empty sub-detail prints nothing, blank row included";
}

TEST(ReportSubDetail, AHandlerThatMovesTheDataSetOnPairsTheRows)
{
    auto people = Strings({"Nome"}, {{"Ana"}, {"Bia"}, {"Caio"}});
    auto master = Strings({"ID"}, {{"1"}});
    Report r;
    r.SetDataSet(master.get());
    SubDetailBand* sub = r.AddSubDetail("SubAssinaturas", people.get(), 15);
    ReportLabel* left = label(sub, "LbEsq", {});
    ReportLabel* right = label(sub, "LbDir", {});
    right->SetLeft(300);
    sub->BeforePrint = [&](Band&, bool&) {
        left->SetCaption(people->FieldByName("Nome")->AsString());
        people->Next();
        right->SetCaption(people->Eof() ? QString() : people->FieldByName("Nome")->AsString());
    };
    r.Prepare();
    EXPECT_EQ(AllTexts(r.Pages()), (QStringList{"Ana", "Bia", "Caio"}));
    EXPECT_EQ(ItemsOf(r.Pages(), "LbEsq").size(), 2) << "three rows print as two pairs";
}

TEST(ReportPaging, AStretchingMemoMovesItsBandToTheNextPage)
{
    const QString obs = QStringLiteral("um dois três quatro cinco seis sete oito nove dez onze doze");
    auto ds = Strings({"Nome", "Obs"}, {});
    for (int i = 1; i <= 10; ++i)
        ds->AppendRecord({QStringLiteral("Linha %1").arg(i), i == 10 ? obs : QString()});
    Report r;
    r.SetMargins(0, 0, 0, 0);
    r.Page().pageSize = QPageSize(QSizeF(100, 120), QPageSize::Millimeter); // 453.5 report pixels high
    r.SetDataSet(ds.get());
    label(r.AddBand(BandType::PageHeader, "Cabecalho", 30), "LbCab", "Cab");
    label(r.AddBand(BandType::PageFooter, "Rodape", 30), "LbRod", "Rod");
    Band* detail = r.AddBand(BandType::Detail, "Detalhe", 38);
    field(detail, "DbNome", ds.get(), "Nome");
    auto* memo = detail->Add<ReportMemo>("MemoObs", 100, 0, 80, 15);
    memo->SetAutoStretch(true);
    memo->OnPrint = [&](TextControl&, QString& text) { text = ds->FieldByName("Obs")->AsString(); };

    // 453.5 - 30 - 30 leaves 393.5 for rows of 38: ten plain rows fit (380),
    // but the tenth row's memo wraps to several lines and stretches its band.
    ASSERT_EQ(r.Prepare(), 2);
    const QList<Placed> names = ItemsOf(r.Pages(), "DbNome");
    ASSERT_EQ(names.size(), 10);
    EXPECT_EQ(names.last().page, 2);
    EXPECT_DOUBLE_EQ(names.last().item->rect.top(), 30) << "the band opens page 2 under its header";
    const QList<Placed> memoLines = ItemsOf(r.Pages(), "MemoObs");
    ASSERT_GE(memoLines.size(), 3) << "the memo wrapped";
    EXPECT_EQ(memoLines.first().page, 2);
    EXPECT_DOUBLE_EQ(r.Pages()[0].FindItem("LbRod")->rect.top(), r.Pages()[0].size.height() - 30);

    ds->Last();
    ds->Edit();
    ds->FieldByName("Obs")->SetAsString({});
    ds->Post();
    EXPECT_EQ(r.Prepare(), 1) << "without the stretch the tenth row fits";
}

TEST(ReportPaging, FirstPageHeaderAndLastPageFooterOptions)
{
    auto ds = Strings({"Nome"}, {});
    for (int i = 0; i < 80; ++i)
        ds->AppendRecord({QStringLiteral("N%1").arg(i)});
    Report r;
    r.SetDataSet(ds.get());
    label(r.AddBand(BandType::PageHeader, "Cabecalho", 20), "LbCab", "Cab");
    label(r.AddBand(BandType::Title, "Titulo", 20), "LbTit", "Título");
    label(r.AddBand(BandType::ColumnHeader, "Colunas", 20), "LbCol", "Col");
    auto* pageNo = r.AddBand(BandType::PageFooter, "Rodape", 20)->Add<ReportSysData>("SysPagina", 0, 0, 100, 15);
    pageNo->SetText("Pág. ");
    field(r.AddBand(BandType::Detail, "Detalhe", 20), "DbNome", ds.get(), "Nome");
    QStringList pageEvents;
    r.OnStartPage = [&](Report& rep) { pageEvents << QStringLiteral("start %1").arg(rep.PageNumber()); };
    r.OnEndPage = [&](Report& rep) { pageEvents << QStringLiteral("end %1").arg(rep.PageNumber()); };

    ASSERT_EQ(r.Prepare(), 2);
    EXPECT_EQ(pageEvents, (QStringList{"start 1", "end 1", "start 2", "end 2"}));
    EXPECT_EQ(PageTexts(r.Pages(), 0).mid(0, 3), (QStringList{"Cab", "Título", "Col"}));
    EXPECT_EQ(PageTexts(r.Pages(), 1).mid(0, 2), (QStringList{"Cab", "Col"})) << "the title prints once";
    EXPECT_EQ(PageTexts(r.Pages(), 1).last(), "Pág. 2");

    r.SetFirstPageHeader(false);
    r.SetLastPageFooter(false);
    ASSERT_EQ(r.Prepare(), 2);
    EXPECT_EQ(PageTexts(r.Pages(), 0).mid(0, 2), (QStringList{"Título", "Col"}));
    EXPECT_EQ(PageTexts(r.Pages(), 0).last(), "Pág. 1");
    EXPECT_EQ(PageTexts(r.Pages(), 1).first(), "Cab");
    EXPECT_NE(PageTexts(r.Pages(), 1).last(), "Pág. 2") << "no footer on the last page";
}

TEST(ReportPaging, PrintIfEmptyOffGivesNoPagesOnPrintsTheFrame)
{
    auto ds = Strings({"Nome"}, {});
    Report r;
    r.SetDataSet(ds.get());
    label(r.AddBand(BandType::PageHeader, "Cabecalho", 20), "LbCab", "Cab");
    label(r.AddBand(BandType::Title, "Titulo", 20), "LbTit", "Título");
    field(r.AddBand(BandType::Detail, "Detalhe", 20), "DbNome", ds.get(), "Nome");
    label(r.AddBand(BandType::Summary, "Sumario", 20), "LbSum", "Total");
    label(r.AddBand(BandType::PageFooter, "Rodape", 20), "LbRod", "Rod");

    r.SetPrintIfEmpty(true);
    ASSERT_EQ(r.Prepare(), 1);
    EXPECT_EQ(AllTexts(r.Pages()), (QStringList{"Cab", "Título", "Total", "Rod"}));
    r.SetPrintIfEmpty(false);
    EXPECT_EQ(r.Prepare(), 0);
    int afterPrint = 0;
    r.AfterPrint = [&](Report&) { ++afterPrint; };
    ds->AppendRecord({"Ana"});
    ASSERT_EQ(r.Prepare(), 1);
    EXPECT_EQ(AllTexts(r.Pages()), (QStringList{"Cab", "Título", "Ana", "Total", "Rod"}));
    EXPECT_EQ(afterPrint, 1);
}

TEST(ReportBands, ReportWithoutDataSetTakesRowsFromNeedDataAndAlignsToBottom)
{
    Report r;
    r.SetMargins(0, FromMm(10), 0, FromMm(4));
    Band* detail = r.AddBand(BandType::Detail, "bandDetalhe", FromMm(200));
    detail->SetForceNewPage(true);
    detail->SetAlignToBottom(true);
    ReportLabel* slip = label(detail, "LbBoleto", {});
    int calls = 0;
    r.OnNeedData = [&](Report&, bool& more) {
        ++calls;
        more = calls <= 2;
        slip->SetCaption(QStringLiteral("Boleto %1").arg(calls));
    };
    ASSERT_EQ(r.Prepare(), 2) << "a new page per slip, none before the first";
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(AllTexts(r.Pages()), (QStringList{"Boleto 1", "Boleto 2"}));
    const ReportPage& page = r.Pages()[0];
    EXPECT_NEAR(page.FindItem("LbBoleto")->rect.top(), page.size.height() - FromMm(4) - FromMm(200), 1e-6);
}

TEST(ReportPaging, ABandWithoutHeightForcingANewPageBreaksBeforeTheNextBandOnly)
{
    auto ds = Strings({"Nome"}, {{"Ana"}, {"Bia"}});
    Report r;
    r.SetDataSet(ds.get());
    Band* detail = r.AddBand(BandType::Detail, "Detalhe", 15);
    field(detail, "DbNome", ds.get(), "Nome");
    Band* breakBand = detail->AddChild("ChildQuebra", 0);
    breakBand->BeforePrint = [&](Band& b, bool&) { b.SetForceNewPage(ds->FieldByName("Nome")->AsString() == "Ana"); };
    Band* summary = r.AddBand(BandType::Summary, "Sumario", 0);
    summary->SetForceNewPage(true);
    ASSERT_EQ(r.Prepare(), 2) << "no page for the summary's break at the end";
    EXPECT_EQ(PageTexts(r.Pages(), 0), QStringList{"Ana"});
    EXPECT_EQ(PageTexts(r.Pages(), 1), QStringList{"Bia"});
}

TEST(ReportPaging, ColumnsFillDownThenAcrossUnderTheHeadersAndThenANewPage)
{
    auto ds = Strings({"Nome"}, {});
    for (int i = 1; i <= 8; ++i)
        ds->AppendRecord({QStringLiteral("L%1").arg(i)});
    Report r;
    r.SetMargins(10, 10, 10, 10);
    r.Page().pageSize = QPageSize(QSizeF(100, 100), QPageSize::Millimeter); // 377.95 report pixels square
    r.Page().columns = 2;
    r.Page().columnSpace = 17.95;
    r.SetDataSet(ds.get());
    label(r.AddBand(BandType::PageHeader, "Cabecalho", 30), "LbCab", "Cab");
    label(r.AddBand(BandType::ColumnHeader, "Colunas", 20), "LbCol", "Col");
    label(r.AddBand(BandType::PageFooter, "Rodape", 20), "LbRod", "Rod");
    field(r.AddBand(BandType::Detail, "Detalhe", 100), "DbNome", ds.get(), "Nome");

    // 377.95 - 20 (margins) - 30 - 20 (headers) - 20 (footer) leaves 287.95:
    // two rows of 100 a column, four a page; columns of (357.95 - 17.95) / 2.
    EXPECT_NEAR(r.Page().ColumnWidth(), 170, 0.01);
    ASSERT_EQ(r.Prepare(), 2);
    const QList<Placed> rows = ItemsOf(r.Pages(), "DbNome");
    ASSERT_EQ(rows.size(), 8);
    const double x[] = {10, 10, 197.95, 197.95};
    const double y[] = {60, 160, 60, 160};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rows[i].page, i < 4 ? 1 : 2) << i;
        EXPECT_NEAR(rows[i].item->rect.left(), x[i % 4], 0.01) << i;
        EXPECT_NEAR(rows[i].item->rect.top(), y[i % 4], 0.01) << i;
    }
    for (const char* fixo : {"LbCab", "LbCol", "LbRod"})
        EXPECT_DOUBLE_EQ(r.Pages()[0].FindItem(fixo)->rect.left(), 10) << fixo << ": the page's width";
}

// A memo or a rich text longer than a page goes on over the next pages: it
// starts below what the page already holds, every line prints once, in
// order, between the header and the footer of its page, and the next band
// follows its last line. Its frame is cut with it.
TEST(ReportPaging, ABandTallerThanAPageGoesOnOverTheNextPages)
{
    QStringList linhas;
    for (int i = 1; i <= 90; ++i)
        linhas << QStringLiteral("Linha %1 da nota").arg(i, 3, 10, QLatin1Char('0'));
    QStringList paragrafos;
    for (int i = 1; i <= 60; ++i)
        paragrafos << QStringLiteral("Parágrafo %1").arg(i, 2, 10, QLatin1Char('0'));
    const RichDocument rico = RichDocument::FromPlainText(
        paragrafos.join(u'\n'), RichCharFormat::FromFont(ReportFont(QStringLiteral("Arial"), 10)));

    for (const bool comRico : {false, true}) {
        SCOPED_TRACE(comRico ? "rich text" : "memo");
        Report r;
        r.SetMargins(0, 0, 0, 0);
        r.Page().pageSize = QPageSize(QSizeF(100, 120), QPageSize::Millimeter); // 453.5 report pixels high
        label(r.AddBand(BandType::PageHeader, "Cabecalho", 30), "LbCab", "Cab");
        label(r.AddBand(BandType::PageFooter, "Rodape", 30), "LbRod", "Rod");
        label(r.AddBand(BandType::Title, "Titulo", 40), "LbTit", "Antes");
        Band* nota = r.AddBand(BandType::Summary, "Nota", 20);
        QString nome;
        if (comRico) {
            auto* rich = nota->Add<ReportRichText>("RichNota", 10, 2, 300, 16);
            rich->SetDocument(rico);
            rich->SetAutoStretch(true);
            nome = "RichNota";
        } else {
            auto* memo = nota->Add<ReportMemo>("MemoNota", 10, 2, 300, 16);
            memo->SetLines(linhas);
            memo->SetAutoStretch(true);
            memo->Frame().left = true;
            nome = "MemoNota";
        }
        label(nota->AddChild("Depois", 20), "LbDepois", "Depois");

        const int paginas = r.Prepare();
        ASSERT_GE(paginas, 3);
        const QList<Placed> impressas = ItemsOf(r.Pages(), nome);
        QStringList textos;
        for (const Placed& p : impressas)
            if (p.item->kind == PageItemKind::Text)
                textos << p.item->text;
        if (comRico) {
            EXPECT_EQ(textos, paragrafos);
        } else {
            EXPECT_EQ(textos, linhas);
        }
        double ultimo = 0;
        int pagina = 0;
        for (const Placed& p : impressas) {
            if (p.item->kind != PageItemKind::Text)
                continue;
            const ReportPage& pg = r.Pages()[p.page - 1];
            EXPECT_GE(p.item->rect.top(), 30 - 0.01) << p.item->text.toStdString();
            EXPECT_LE(p.item->rect.bottom(), pg.size.height() - 30 + 0.01) << p.item->text.toStdString();
            if (p.page == pagina)
                EXPECT_GT(p.item->rect.top(), ultimo) << "in order down the page";
            pagina = p.page;
            ultimo = p.item->rect.top();
        }
        EXPECT_EQ(impressas.first().page, 1) << "it starts below the title, on the first page";
        EXPECT_NEAR(impressas.first().item->rect.top(), 30 + 40 + 2, 0.5);
        for (int i = 0; i < paginas; ++i)
            EXPECT_EQ(PageTexts(r.Pages(), i).first(), "Cab") << "page " << i + 1;
        const QList<Placed> depois = ItemsOf(r.Pages(), "LbDepois");
        ASSERT_EQ(depois.size(), 1);
        EXPECT_EQ(depois.first().page, paginas);
        EXPECT_GT(depois.first().item->rect.top(), ultimo);
        if (!comRico) {
            // The memo's left edge is drawn on every page, within its part.
            int bordas = 0;
            for (const Placed& p : impressas)
                if (p.item->kind == PageItemKind::Line) {
                    ++bordas;
                    EXPECT_GE(p.item->rect.top(), 30 - 0.01);
                    EXPECT_LE(p.item->rect.bottom(), r.Pages()[p.page - 1].size.height() - 30 + 0.01);
                }
            EXPECT_EQ(bordas, paginas);
        }
    }
}
