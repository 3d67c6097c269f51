// Documents with a table of contents: headings registered as anchors, the
// contents page reading their pages from the first of two passes; members of
// a composite report that go on below the previous one; one font family for
// every text control of a report.

#include "ReportTestSupport.h"

#include "platform/report/CompositeReport.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportSysData.h"

using namespace vemo;
using namespace reporttest;

namespace {

// A report of headings, each with a body of the given height under it; the
// heading's text is an anchor.
struct Section {
    Section(const QString& name, const QStringList& headings, double bodyHeight, bool newPageEach = false)
    {
        QList<QStringList> rows;
        for (const QString& h : headings)
            rows << QStringList{h};
        ds = Strings({"Titulo"}, rows);
        report.setObjectName(name);
        report.SetDataSet(ds.get());
        Band* detail = report.AddBand(BandType::Detail, "Detalhe" + name, 20 + bodyHeight);
        detail->SetForceNewPage(newPageEach);
        auto* heading = detail->Add<ReportDBText>("Titulo" + name, 0, 0, 400, 18);
        heading->SetDataSet(ds.get());
        heading->SetDataField("Titulo");
        heading->SetAnchor(true);
        auto* page = report.AddBand(BandType::PageFooter, "Rodape" + name, 20)->Add<ReportSysData>("Pagina" + name, 0, 0, 200, 15);
        page->SetData(SysDataKind::PageNumber);
        page->SetText("Pág. ");
    }
    std::unique_ptr<ClientDataSet> ds;
    Report report;
};

// The contents: one line per heading with the page of its anchor.
struct Contents {
    explicit Contents(const QStringList& headings)
    {
        QList<QStringList> rows;
        for (const QString& h : headings)
            rows << QStringList{h};
        ds = Strings({"Dsc_Indice"}, rows);
        report.setObjectName("Sumario");
        report.SetDataSet(ds.get());
        Band* detail = report.AddBand(BandType::Detail, "DetalheSumario", 18);
        auto* line = detail->Add<ReportDBText>("LinhaSumario", 0, 0, 400, 18);
        line->SetDataSet(ds.get());
        line->SetDataField("Dsc_Indice");
        line->OnPrintContext = [](TextControl&, PrintContext& ctx, QString& text) {
            text += " .... " + QString::number(ctx.AnchorPage(text));
        };
    }
    std::unique_ptr<ClientDataSet> ds;
    Report report;
};

// The page each heading's text prints on.
QMap<QString, int> PrintedOn(const QList<ReportPage>& pages, const QStringList& headings)
{
    QMap<QString, int> on;
    for (const ReportPage& p : pages)
        for (const QString& t : p.Texts())
            if (headings.contains(t) && !on.contains(t))
                on.insert(t, p.number);
    return on;
}

} // namespace

TEST(Anchors, ContentsGiveThePagesTheHeadingsPrintOnAfterTwoPasses)
{
    const QStringList first{"1. IDENTIFICAÇÃO", "2. RESPONSÁVEL"};
    const QStringList tall{"3. AMBIENTES", "3.1 Fundição", "3.2 Usinagem", "3.3 Expedição"};
    Contents contents(first + tall);
    Section a("A", first, 40);
    Section b("B", tall, 480); // two bodies to a page: the section runs over two pages
    CompositeReport doc;
    doc.OnAddReports = [&](CompositeReport& c) {
        c.Add(&contents.report);
        c.Add(&a.report);
        c.Add(&b.report);
    };

    // One pass knows no anchor yet.
    doc.Prepare();
    EXPECT_EQ(PageTexts(doc.Pages(), 0).first(), "1. IDENTIFICAÇÃO .... 0");

    doc.SetTwoPass(true);
    ASSERT_EQ(doc.Prepare(), 4);
    const QMap<QString, int> on = PrintedOn(doc.Pages(), first + tall);
    ASSERT_EQ(on.size(), 6);
    const QStringList lines = PageTexts(doc.Pages(), 0).mid(0, 6);
    for (int i = 0; i < 6; ++i) {
        const QString h = (first + tall)[i];
        EXPECT_EQ(lines[i], h + " .... " + QString::number(on[h])) << h.toStdString();
        EXPECT_EQ(doc.AnchorPage(h), on[h]);
    }
    // The bodies push the later positions onto pages 3 and 4.
    EXPECT_EQ(on["3.3 Expedição"], 4);
    EXPECT_EQ(doc.AnchorPage("nenhum"), 0);
}

TEST(Anchors, AHeadingThatMovesToTheNextPageIsAnchoredThere)
{
    // The second heading's band does not fit under the first: it settles on
    // page 1 and prints on page 2, where its anchor must be.
    Section s("S", {"1. UM", "2. DOIS"}, 700);
    s.report.SetTwoPass(true);
    s.report.Prepare();
    EXPECT_EQ(s.report.AnchorPage("1. UM"), 1);
    EXPECT_EQ(s.report.AnchorPage("2. DOIS"), 2);
}

TEST(ContinuePrevious, AMemberGoesOnBelowThePreviousOneOnlyWhenAsked)
{
    struct Case {
        const char* name;
        bool continues;
        QPageLayout::Orientation orientation;
        int pages;
    } cases[] = {
        {"own page", false, QPageLayout::Portrait, 2},
        {"continues", true, QPageLayout::Portrait, 1},
        {"landscape starts its own page", true, QPageLayout::Landscape, 2},
    };
    for (const Case& c : cases) {
        Section a("A", {"1. UM"}, 40);
        Section b("B", {"2. DOIS"}, 40);
        b.report.SetContinuePrevious(c.continues);
        b.report.SetOrientation(c.orientation);
        CompositeReport doc;
        doc.Add(&a.report);
        doc.Add(&b.report);
        ASSERT_EQ(doc.Prepare(), c.pages) << c.name;
        if (c.pages == 1) {
            // Below the first, with one footer on the page.
            const PageItem* um = doc.Pages()[0].FindItem("TituloA");
            const PageItem* dois = doc.Pages()[0].FindItem("TituloB");
            ASSERT_TRUE(um && dois);
            EXPECT_NEAR(dois->rect.top(), um->rect.top() + 60, 0.01);
            EXPECT_EQ(doc.Pages()[0].ItemsOf("PaginaA").size() + doc.Pages()[0].ItemsOf("PaginaB").size(), 1);
        }
    }
}

TEST(ContinuePrevious, AContinuedMemberThatRunsOverGetsItsOwnHeaderAndFooter)
{
    Section a("A", {"1. UM"}, 900);
    Section b("B", {"2. DOIS", "3. TRÊS"}, 300);
    b.report.SetContinuePrevious(true);
    CompositeReport doc;
    doc.Add(&a.report);
    doc.Add(&b.report);
    ASSERT_EQ(doc.Prepare(), 2);
    EXPECT_EQ(PageTexts(doc.Pages(), 0), (QStringList{"1. UM", "Pág. 1"}));
    EXPECT_EQ(PageTexts(doc.Pages(), 1), (QStringList{"2. DOIS", "3. TRÊS", "Pág. 2"}));
}

TEST(FontFamily, EveryTextControlTakesTheFamilyKeepingSizeAndStyle)
{
    Section s("S", {"1. UM"}, 10);
    auto* bold = s.report.DetailBand()->Add<ReportLabel>("Negrito", 0, 20, 300, 18);
    bold->SetCaption("Em negrito");
    bold->SetFont(ReportFont("Arial", 14, fsBold));
    s.report.SetFontFamily("Courier New");
    s.report.Prepare();
    for (const char* name : {"TituloS", "Negrito", "PaginaS"}) {
        const PageItem* item = s.report.Pages()[0].FindItem(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->font.family(), MapFontFamily("Courier New")) << name;
    }
    const PageItem* item = s.report.Pages()[0].FindItem("Negrito");
    EXPECT_EQ(item->font.pointSizeF(), 14);
    EXPECT_TRUE(item->font.bold());
}
