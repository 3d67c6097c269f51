// Controls: print events and auto-size of labels, data-bound texts, system
// data, images, shapes, check boxes, frames, band growth, controls outside a
// band, and a control class of its own that draws its text and grows.

#include "ReportTestSupport.h"

#include "platform/report/ReportCheckBox.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"

#include <QBuffer>
#include <QRegularExpression>

using namespace vemo;
using namespace reporttest;

namespace {

// One detail row over a one-row dataset.
struct OneRow {
    OneRow() : ds(Strings({"ID"}, {{"1"}}))
    {
        report.SetDataSet(ds.get());
        // With zero margins, positions on the page equal positions in the band, so the tests can
        // compare item rectangles with the numbers passed to Add.
        report.SetMargins(0, 0, 0, 0);
        detail = report.AddBand(BandType::Detail, "Detalhe", 100);
    }
    // Prepares the report again on each call, so controls must be set up before it. The result
    // refers to the report's own pages; after another Prepare, read Pages() afresh, as the stretch
    // test does.
    const ReportPage& page()
    {
        report.Prepare();
        return report.Pages().first();
    }
    // Declared first because the report keeps a raw pointer to it: it is built before the report
    // and destroyed after it.
    std::unique_ptr<ClientDataSet> ds;
    Report report;
    Band* detail;
};

} // namespace

TEST(ReportLabels, PrintEventChangesTheTextAndAutoSizeFollowsIt)
{
    OneRow f;
    auto* name = f.detail->Add<ReportLabel>("QRLbNome_EmpresaAux", 10, 0, 50, 15);
    name->SetFont(ReportFont("Courier New", 10));
    name->SetAutoSize(true);
    // Courier New is fixed-pitch, so the width of one "x" times the character count gives the
    // width of the text: "Clínica" has 7 characters.
    const double ch = TextMetrics::Width(name->Font(), "x");
    name->SetCaption("Clínica");
    EXPECT_NEAR(name->Width(), 7 * ch, 1e-6) << "measures as soon as the caption is set";

    auto* right = f.detail->Add<ReportLabel>("LbDireita", 0, 20, 100, 15);
    right->SetFont(ReportFont("Courier New", 10));
    right->SetAlignment(Qt::AlignRight);
    right->SetAutoSize(true);
    right->SetCaption("abc");
    // The label starts at 0 with width 100. Auto-size narrows it to "abc" and moves Left by the
    // difference, so Left plus Width is still 100.
    EXPECT_NEAR(right->Left() + right->Width(), 100, 1e-6) << "a right-aligned label keeps its right edge";

    auto* footer = f.detail->Add<ReportLabel>("QRLbEmpresaEndereco1", 0, 40, 300, 15);
    footer->SetCaption("modelo");
    // The handler receives the text by reference, and what it leaves there is printed in place of
    // the caption "modelo".
    footer->OnPrint = [](TextControl&, QString& text) { text = "Rua A, 10 - Centro"; };
    const ReportPage& page = f.page();
    EXPECT_EQ(page.FindItem("QRLbEmpresaEndereco1")->text, "Rua A, 10 - Centro");
    // Auto-size sets the height too: the 15 given to Add gives way to the font's line height.
    EXPECT_EQ(page.FindItem("QRLbNome_EmpresaAux")->rect, QRectF(10, 0, 7 * ch, TextMetrics::LineHeight(name->Font())));
}

TEST(ReportTexts, DataBoundTextsPrintDisplayTextAndMemoFields)
{
    DataPacket packet;
    packet.fields << Def("Nome") << Def("Valor", FieldType::Float) << Def("Obs", FieldType::Memo);
    // Values follow the order in which the fields were defined: Nome, Valor, Obs.
    packet.rows.push_back({QStringLiteral("Ana"), 1234.5, QStringLiteral("linha 1\nlinha 2")});
    ClientDataSet ds;
    ds.SetData(packet);
    ds.FieldByName("Valor")->SetDisplayFormat("#,##0.00");
    Report r;
    r.SetDataSet(&ds);
    Band* detail = r.AddBand(BandType::Detail, "Detalhe", 60);
    auto bind = [&](const QString& name, const QString& fieldName, double top) {
        auto* t = detail->Add<ReportDBText>(name, 0, top, 200, 15);
        t->SetDataSet(&ds);
        t->SetDataField(fieldName);
        return t;
    };
    // The field is defined as "Nome", so this binding also covers a lookup that ignores case.
    bind("DbNome", "nome", 0);
    bind("DbValor", "Valor", 15);
    bind("DbObs", "Obs", 30)->SetAutoStretch(true);
    r.Prepare();
    // The Float prints through its display format with a point for thousands and a comma for
    // decimals, so 1234.5 becomes "1.234,50". The memo's line break yields two separate texts.
    EXPECT_EQ(AllTexts(r.Pages()), (QStringList{"Ana", "1.234,50", "linha 1", "linha 2"}));
    ds.Close();
    // Prepare still returns one page when there are no rows to read, so a page count of 1 does not
    // prove that data was printed.
    EXPECT_EQ(r.Prepare(), 1) << "a closed dataset is an empty report";
}

TEST(ReportTexts, SystemDataAndTheirPrintEvent)
{
    OneRow f;
    f.report.SetReportTitle("Vemo® q5 - Exame Físico");
    // The optional text is a prefix to the value, as in "Pág. " giving "Pág. 1"; left empty, the
    // value prints alone.
    auto add = [&](const QString& name, SysDataKind kind, double top, const QString& text = {}) {
        auto* s = f.detail->Add<ReportSysData>(name, 0, top, 200, 15);
        s->SetData(kind);
        s->SetText(text);
        return s;
    };
    add("SysData", SysDataKind::Date, 0, "Emissão: ");
    add("SysHora", SysDataKind::Time, 15);
    add("SysTitulo", SysDataKind::ReportTitle, 30);
    add("SysPagina", SysDataKind::PageNumber, 45, "Pág. ");
    ReportSysData* blank = add("QRSysData1", SysDataKind::DateTime, 60);
    blank->OnPrint = [](TextControl&, QString& text) { text.clear(); };
    const ReportPage& page = f.page();
    // Date and time change from run to run, so the patterns check just the shape: two-digit day
    // and month with a four-digit year, and hours, minutes and seconds.
    EXPECT_TRUE(QRegularExpression("^Emissão: \\d\\d/\\d\\d/\\d{4}$").match(page.FindItem("SysData")->text).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(page.FindItem("SysHora")->text).hasMatch());
    EXPECT_EQ(page.FindItem("SysTitulo")->text, "Vemo® q5 - Exame Físico");
    EXPECT_EQ(page.FindItem("SysPagina")->text, "Pág. 1");
    // A text that its print event leaves empty puts no item on the page at all, so a lookup by
    // name gives null rather than a blank item.
    EXPECT_EQ(page.FindItem("QRSysData1"), nullptr);
}

TEST(ReportImages, PlacementByStretchKeepAspectAndCenter)
{
    OneRow f;
    auto* image = f.detail->Add<ReportImage>("imgLogo", 0, 0, 100, 100);
    // PictureRect is called directly with this box, so the results depend on the box and the
    // flags, not on the control's own 100 by 100 area.
    const QRectF box(10, 20, 100, 50);
    const QSizeF wide(200, 50); // 4:1
    struct Case {
        const char* name;
        bool stretch, keepAspect, center;
        QSizeF picture;
        QRectF expected;
    };
    // Keeping aspect uses the smaller of the two scales. For the 200x50 picture that is
    // min(100/200, 50/50) = 0.5, giving 100x25; centring adds (50 - 25) / 2 to the top, hence
    // 32.5. For the 10x10 picture it is min(10, 5) = 5, giving 50x50 with left 10 + (100 - 50) / 2
    // = 35.
    const Case cases[] = {
        {"as is, top left", false, false, false, QSizeF(40, 30), QRectF(10, 20, 40, 30)},
        {"as is, centred", false, false, true, QSizeF(40, 30), QRectF(40, 30, 40, 30)},
        {"stretched fills the box", true, false, false, wide, box},
        {"stretched keeping aspect, top left", true, true, false, wide, QRectF(10, 20, 100, 25)},
        {"stretched keeping aspect, centred", true, true, true, wide, QRectF(10, 32.5, 100, 25)},
        {"keeping aspect grows a small picture", true, true, true, QSizeF(10, 10), QRectF(35, 20, 50, 50)},
    };
    // One control serves all cases, so the three flags are set each time; otherwise a case would
    // inherit them from the one before.
    for (const Case& c : cases) {
        image->SetStretch(c.stretch);
        image->SetKeepAspect(c.keepAspect);
        image->SetCenter(c.center);
        EXPECT_EQ(image->PictureRect(box, c.picture), c.expected) << c.name;
    }
}

TEST(ReportImages, FromBytesFromABlobFieldAndCutToTheControl)
{
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    // The buffer writes into png itself, so the array must be filled by save before it is copied
    // into the row below.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");

    DataPacket packet;
    packet.fields << Def("Foto", FieldType::Blob);
    packet.rows.push_back({png});
    ClientDataSet ds;
    ds.SetData(packet);
    OneRow f;
    auto* logo = f.detail->Add<ReportImage>("imgLogo", 0, 0, 127, 83);
    EXPECT_TRUE(logo->LoadFromData(png));
    // Bytes that are not a picture make LoadFromData return false and leave the control without an
    // image; it then prints no item, as the last check shows.
    EXPECT_FALSE(f.detail->Add<ReportImage>("imgRuim", 0, 0, 10, 10)->LoadFromData("not an image"));
    auto* photo = f.detail->Add<ReportImage>("imgFoto", 200, 0, 20, 20);
    // The photo reads from its own dataset, not from the one the report steps through.
    photo->SetDataSet(&ds);
    photo->SetDataField("Foto");
    const ReportPage& page = f.page();
    // The 127x83 control is larger than the picture, so the item takes the picture's 40x30 and
    // needs no clip.
    EXPECT_EQ(page.FindItem("imgLogo")->rect, QRectF(0, 0, 40, 30));
    EXPECT_TRUE(page.FindItem("imgLogo")->clip.isEmpty());
    const PageItem* cut = page.FindItem("imgFoto");
    ASSERT_NE(cut, nullptr);
    // The item keeps the full 40x30 image; the cut is done by its clip rectangle, not by cropping
    // pixels.
    EXPECT_EQ(cut->image.size(), QSize(40, 30));
    EXPECT_EQ(cut->clip, QRectF(200, 0, 20, 20)) << "a larger picture is cut to the control";
    EXPECT_EQ(page.FindItem("imgRuim"), nullptr);
}

TEST(ReportShapes, ShapesCheckBoxesFramesAndBackground)
{
    OneRow f;
    auto shape = [&](const QString& name, ShapeType type, double left, double width, double height) {
        auto* s = f.detail->Add<ReportShape>(name, left, 0, width, height);
        s->SetShape(type);
        s->SetPenWidth(2);
        return s;
    };
    shape("ShpRet", ShapeType::Rectangle, 0, 50, 20)->SetBrushColor(Qt::yellow);
    shape("ShpH", ShapeType::HorLine, 60, 50, 10);
    shape("ShpV", ShapeType::VertLine, 120, 10, 40);
    shape("ShpTB", ShapeType::TopAndBottom, 140, 50, 20);
    auto* checked = f.detail->Add<ReportCheckBox>("ChkSim", 200, 0, 10, 10);
    checked->SetChecked(true);
    f.detail->Add<ReportCheckBox>("ChkNao", 220, 0, 10, 10);
    auto* framed = f.detail->Add<ReportLabel>("LbMoldura", 240, 0, 60, 20);
    framed->Frame().top = framed->Frame().bottom = true;
    framed->SetColor(Qt::lightGray);
    framed->SetCaption("x");

    const ReportPage& page = f.page();
    const PageItem* rect = page.FindItem("ShpRet");
    EXPECT_EQ(rect->kind, PageItemKind::Rect);
    // A pen of width 2 is drawn centred on the outline, so the rectangle moves in by half of it on
    // each side: 50x20 becomes 48x18 at 1,1.
    EXPECT_EQ(rect->rect, QRectF(1, 1, 48, 18)) << "the pen stays inside";
    EXPECT_EQ(rect->fill, QColor(Qt::yellow));
    // A horizontal line runs at mid-height, y = 10 / 2 = 5. A vertical one runs at mid-width, x =
    // 120 + 10 / 2 = 125, down to the control's height of 40.
    EXPECT_EQ(page.FindItem("ShpH")->p1, QPointF(60, 5));
    EXPECT_EQ(page.FindItem("ShpV")->p2, QPointF(125, 40));
    EXPECT_EQ(page.ItemsOf("ShpTB").size(), 2);
    EXPECT_EQ(page.ItemsOf("ChkSim").size(), 3) << "frame and two diagonals";
    EXPECT_EQ(page.ItemsOf("ChkNao").size(), 1);
    const QList<const PageItem*> label = page.ItemsOf("LbMoldura");
    // One background, one text and two frame lines, top and bottom. The order matters because a
    // background placed after the text would cover it.
    ASSERT_EQ(label.size(), 4);
    EXPECT_EQ(label[0]->kind, PageItemKind::Rect) << "background under the text";
    EXPECT_EQ(label[1]->kind, PageItemKind::Text);
    EXPECT_EQ(label[2]->kind, PageItemKind::Line);
    EXPECT_TRUE(DumpPage(page).contains("  rect  ShpRet @ 1.0,1.0 48.0x18.0 fill #ffff00"));
}

TEST(ReportBands, StretchKeepsTheSpaceBelowAndControlsBelowTheHeightDoNotPrint)
{
    OneRow f;
    f.detail->SetHeight(40);
    auto* memo = f.detail->Add<ReportMemo>("MemoObs", 0, 5, 200, 15);
    memo->SetAutoStretch(true);
    memo->SetLines({"um", "dois", "três", "quatro"});
    // Its top, 45, lies below the band's set height of 40. That set height decides whether it
    // prints, even though the memo makes the band grow.
    f.detail->Add<ReportLabel>("LbFora", 0, 45, 100, 15)->SetCaption("fora");
    auto* after = f.report.AddBand(BandType::Summary, "Sumario", 20)->Add<ReportLabel>("LbDepois", 0, 0, 100, 15);
    after->SetCaption("depois");

    const ReportPage& page = f.page();
    const double lines = 4 * memo->LineHeight();
    // The memo ends at 5 + 15 = 20 in a band of 40, which leaves 20 below it. Grown to four lines,
    // the band is 5 + lines + 20 high, and the summary starts right there.
    EXPECT_DOUBLE_EQ(page.FindItem("LbDepois")->rect.top(), 5 + lines + 20) << "the 20 below the memo stay";
    EXPECT_EQ(page.FindItem("LbFora"), nullptr);

    memo->SetAutoStretch(false);
    f.report.Prepare();
    // Without stretching the memo is 15 high again: the second line starts inside it, the third
    // does not. The item count below confirms that no further lines were placed.
    EXPECT_EQ(f.report.Pages()[0].Texts().mid(0, 2), (QStringList{"um", "dois"}))
        << "lines that start inside the memo print, the others are cut";
    EXPECT_EQ(f.report.Pages()[0].ItemsOf("MemoObs").size(), 2);
}

namespace {

// A control class of its own, the way a document's controls derive: prints
// its words one per line, upper case, and grows by a line each print.
class Stack : public ReportControl {
public:
    using ReportControl::ReportControl;
    QStringList words;
    // Tells the band how much room the words need, 10 for each, but no less than the set height.
    // Three words ask for 30. The 10.0 makes both arguments double, which std::max needs to deduce
    // one type.
    double PrintHeight(PrintContext&) override { return std::max(Height(), words.size() * 10.0); }
    void Print(PrintContext& ctx, const QRectF& box) override
    {
        for (qsizetype i = 0; i < words.size(); ++i)
            ctx.AddText(QRectF(box.left(), box.top() + i * 10, box.width(), 10), words[i].toUpper(), Font());
        ctx.AddLine(box.bottomLeft(), box.bottomRight(), 1);
        // Changes the control itself, not the box already being drawn, so the new height counts
        // from the next PrintHeight on. From 10 it goes to 20, then 30, then 40, at which point it
        // exceeds the 30 that three words need.
        SetHeight(Height() + 10);
    }
};

} // namespace

TEST(ReportControls, AControlClassOfItsOwnDrawsItsTextAndStretchesItsBand)
{
    OneRow f;
    f.detail->SetHeight(10);
    auto* stack = f.detail->Add<Stack>("DlvPilha", 0, 0, 100, 10);
    stack->words = {"um", "dois", "três"};
    f.report.AddBand(BandType::Summary, "Sumario", 10)->Add<ReportLabel>("LbFim", 0, 0, 50, 10)->SetCaption("fim");
    const ReportPage& page = f.page();
    EXPECT_EQ(page.Texts(), (QStringList{"UM", "DOIS", "TRÊS", "fim"}));
    // PrintHeight returns max(10, 3 * 10) = 30, so the band of 10 stretches to 30 and the summary
    // label lands there.
    EXPECT_DOUBLE_EQ(page.FindItem("LbFim")->rect.top(), 30);
    // One row and one Prepare mean a single Print call, so the height has grown once, from 10 to
    // 20.
    EXPECT_EQ(stack->Height(), 20) << "what a print changes stays for the next";
}
