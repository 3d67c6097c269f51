// Composite reports: the list rebuilt by the add-reports event on every pass,
// each member on new pages, page numbers running through the document and
// "n de m" with the document's total.

#include "ReportTestSupport.h"

#include "platform/report/CompositeReport.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportSysData.h"

#include "platform/ui/TagHint.h"

using namespace vemo;
using namespace reporttest;

namespace {

// A report of the given rows, one page per row, with "Página n de m" in its
// footer.
struct Member {
    // Builds a one-column dataset from the strings, binds the report and its text to it, and keeps
    // a pointer to the footer control so a test can hook its print event. With rows {"Um", "Dois"}
    // the detail band prints twice, and SetForceNewPage puts the two prints on separate pages.
    Member(const QString& name, const QStringList& rows, QPageLayout::Orientation orientation = QPageLayout::Portrait)
    {
        QList<QStringList> data;
        for (const QString& row : rows)
            data << QStringList{row};
        ds = Strings({"Texto"}, data);
        report.setObjectName(name);
        report.SetOrientation(orientation);
        report.SetDataSet(ds.get());
        Band* detail = report.AddBand(BandType::Detail, "Detalhe", 20);
        detail->SetForceNewPage(true);
        auto* text = detail->Add<ReportDBText>("DbTexto", 0, 0, 200, 15);
        text->SetDataSet(ds.get());
        text->SetDataField("Texto");
        page = report.AddBand(BandType::PageFooter, "Rodape", 20)->Add<ReportSysData>("QRSysDataNro_Pagina", 500, 0, 200, 15);
        page->SetData(SysDataKind::PageNumberOfTotal);
        // The text is a prefix: the control adds the number and total itself, giving "Página 2 de
        // 3".
        page->SetText("Página ");
        page->SetAlignment(Qt::AlignRight);
    }
    // Declared before the report, so it is destroyed after it; the report and its text are bound
    // to this dataset by raw pointer.
    std::unique_ptr<ClientDataSet> ds;
    Report report;
    ReportSysData* page;
};

} // namespace

TEST(CompositeReports, PageNOfMRunsThroughTheWholeDocument)
{
    Member cover("QuickRep1", {"Capa"});
    Member body("QuickRep2", {"Um", "Dois"}, QPageLayout::Landscape);
    CompositeReport composite;
    composite.OnAddReports = [&](CompositeReport& c) {
        c.Add(&cover.report);
        c.Add(&body.report);
    };
    // One cover row plus two body rows make three pages. The count is asserted because the lines
    // below index pages 0 to 2.
    ASSERT_EQ(composite.Prepare(), 3);
    const QList<ReportPage>& pages = composite.Pages();
    EXPECT_EQ(PageTexts(pages, 0), (QStringList{"Capa", "Página 1 de 3"}));
    EXPECT_EQ(PageTexts(pages, 1), (QStringList{"Um", "Página 2 de 3"}));
    EXPECT_EQ(PageTexts(pages, 2), (QStringList{"Dois", "Página 3 de 3"}));
    EXPECT_EQ(pages[1].orientation, QPageLayout::Landscape);
    EXPECT_GT(pages[1].size.width(), pages[1].size.height());

    // Right-aligned once the total is known.
    const PageItem* label = pages[2].FindItem("QRSysDataNro_Pagina");
    ASSERT_NE(label, nullptr);
    // The control spans 500 to 700 from the left margin, so its right edge is the margin plus 700.
    // The item's rectangle shrinks to the measured text but keeps that edge.
    EXPECT_NEAR(label->rect.right(), body.report.Page().margins.left() + 700, 1e-6);
    EXPECT_NEAR(label->rect.width(), TextMetrics::Width(label->font, "Página 3 de 3"), 1e-6);
}

TEST(CompositeReports, AddReportsRunsOnEveryPassAndMayLeaveReportsOut)
{
    Member base("QuickRep1", {"Base"});
    Member equipment("QuickRepEquipUtilizados", {"Equip 1", "Equip 2"});
    CompositeReport composite;
    bool withEquipment = true;
    int passes = 0;
    int starts = 0;
    // Captures by reference, so changing withEquipment between two Prepare calls changes the list.
    // The second pass sees one report, not three, which shows that the list is emptied before this
    // runs again.
    composite.OnAddReports = [&](CompositeReport& c) {
        ++passes;
        c.Add(&base.report);
        if (withEquipment)
            c.Add(&equipment.report);
    };
    composite.OnStartReport = [&](CompositeReport& c) {
        ++starts;
        EXPECT_EQ(c.Reports().size(), withEquipment ? 2 : 1) << "the list is built before the start";
    };
    QStringList order;
    base.report.BeforePrint = [&](Report&, bool&) { order << "base"; };
    equipment.report.BeforePrint = [&](Report&, bool&) { order << "equip"; };

    SetTag(&composite, composite.Prepare());
    EXPECT_EQ(Tag(&composite), 3);
    withEquipment = false;
    EXPECT_EQ(composite.Prepare(), 1);
    EXPECT_EQ(AllTexts(composite.Pages()), (QStringList{"Base", "Página 1 de 1"}));
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(starts, 2);
    // BeforePrint fires once per member in a pass, not once per page: the two-page equipment
    // report adds a single entry, and none in the pass that leaves it out.
    EXPECT_EQ(order, (QStringList{"base", "equip", "base"}));
}

TEST(CompositeReports, EachMemberStartsOnANewPageAndANumberHandlerSeesThePage)
{
    Member a("QuickRep1", {"A"});
    Member b("QuickRep2", {"B"});
    // A handler that writes its own text, from the page number and a total
    // kept from an earlier pass.
    int total = 0;
    // The total is captured by reference and is still 0 while the first Prepare runs, so that pass
    // prints "de 0". The second pass prints the 2 returned by the first.
    b.page->OnPrint = [&](TextControl& control, QString& text) {
        text = QStringLiteral("Página %1 de %2").arg(static_cast<ReportSysData&>(control).PageNumber()).arg(total);
    };
    CompositeReport composite;
    // Members added directly, with no OnAddReports handler, stay in the list for both Prepare
    // calls below.
    composite.Add(&a.report);
    composite.Add(&b.report);
    total = composite.Prepare();
    ASSERT_EQ(total, 2);
    composite.Prepare();
    EXPECT_EQ(PageTexts(composite.Pages(), 1), (QStringList{"B", "Página 2 de 2"}));
    EXPECT_EQ(composite.Pages()[1].number, 2);
}
