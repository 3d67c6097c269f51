// Justified text: the line breaking of the justified memo against a fixture
// and its edge cases, the memo and rich-text controls in a report (the
// 200-pixel rule, alignments other than full justification), and the
// printed check box.

#include "PackageTestSupport.h"

#include "packages/controls/DLV_Justifica.h"

#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/TextMeasure.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::dlv;

namespace {

// These tests feed text to Justifica_Texto and compare the resulting lines, flattened by describe
// into prefixed strings, with expected lists. The control tests go one step further: they place a
// control on a band, call Prepare on the report and pick the control's items off the first page by
// name. Alignment, stretching and text must therefore be set before Prepare. The text tests share
// one Arial 10 font, so the widths a test measures are those the line breaking works with.
QFont arial10()
{
    return ReportFont("Arial", 10);
}

// "J|text" for a justified line, "L|text" for one flush left.
QStringList describe(const QList<TextLine>& lines)
{
    QStringList out;
    // The prefix comes from paragraphEnd, not from the spacing, so a full line whose spacing
    // happened to be zero would still read "J|".
    for (const TextLine& l : lines)
        out << (l.paragraphEnd ? "L|" : "J|") + l.text;
    return out;
}

// The fixture: the memo's lines, "----", then the expected lines.
struct Fixture {
    QStringList input;
    QStringList expected;
};

// Lines starting with '#' are skipped in both halves, and the "----" line switches from input to
// expected lines.
Fixture readFixture(const QString& name)
{
    QFile file(QStringLiteral(VEMO_TEST_DATA_DIR "/") + name);
    Fixture f;
    // An unreadable file gives an empty Fixture; the caller has to check for that.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return f;
    bool expected = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.startsWith('#'))
            continue;
        if (line == "----") {
            expected = true;
            continue;
        }
        if (expected) {
            // Splitting after the final newline yields an empty piece, which must not count as an
            // expected line. An expected empty justified line is not lost, because it is written
            // "J|".
            if (!line.isEmpty())
                f.expected << line;
        } else {
            // Empty lines stay in the input, since the line breaking has to cope with them.
            f.input << line;
        }
    }
    return f;
}

} // namespace

TEST(JustificaTexto, LineBreaksOfAProgrammeText)
{
    const Fixture f = readFixture("justifica_memo.txt");
    // Without this stop a missing fixture would pass: no input gives no lines, which equals an
    // empty expected list.
    ASSERT_FALSE(f.input.isEmpty());
    const QList<TextLine> lines = Justifica_Texto(f.input, arial10(), 400);
    EXPECT_EQ(describe(lines), f.expected);
    for (const TextLine& l : lines) {
        SCOPED_TRACE(l.text.toStdString());
        if (!l.paragraphEnd) // a justified line ends at the right edge
            EXPECT_NEAR(l.width + l.wordSpacing * l.text.count(' '), 400, 0.01);
        else
            EXPECT_EQ(l.wordSpacing, 0);
    }
}

TEST(JustificaTexto, EdgeCases)
{
    const QFont font = arial10();
    // Box widths are built from measured text, so the rows hold whatever font the machine supplies
    // for Arial.
    const auto w = [&](const QString& s) { return TextMetrics::Width(font, s); };
    // Each width puts the break at a chosen word. With w("aaa bbb") + 1, "ccc" no longer fits and
    // moves down. With w("aaa") + w("bbb"), the pair is too wide by its blank, yet stays on one
    // line. The overlong word starts a new line even though the current one is empty, which leaves
    // the "J|" line before it.
    struct Row {
        const char* name;
        QStringList input;
        double width;
        QStringList expected;
    } rows[] = {
        {"runs of blanks and empty lines count as one separator", {"um    dois", "", "", "tres"}, 1000,
         {"L|um dois", "L|tres"}},
        {"a paragraph of one line stays flush left", {"uma linha curta"}, 1000, {"L|uma linha curta"}},
        {"the last word alone, then the next paragraph on a new line", {"aaa bbb ccc", "ddd"}, w("aaa bbb") + 1,
         {"J|aaa bbb", "L|ccc", "L|ddd"}},
        {"the joining blank is not counted", {"aaa bbb ccc"}, w("aaa") + w("bbb"), {"J|aaa bbb", "L|ccc"}},
        {"a word wider than the box leaves an empty line", {"extraordinariamente longo"}, w("longo") + 1,
         {"J|", "J|extraordinariamente", "L|longo"}},
        {"an empty memo prints nothing", {}, 300, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(describe(Justifica_Texto(r.input, font, r.width)), r.expected);
    }
}

TEST(JustificaTexto, SpareWidthSpreadOverTheBlanksOfFullLines)
{
    const QFont font = arial10();
    // The 12 spare units fall on two blanks, hence the 6.0 expected below.
    const double width = TextMetrics::Width(font, "aaa bbb ccc") + 12;
    // The long last word forces a second line; otherwise "aaa bbb ccc" would end the paragraph and
    // get no spacing.
    const QList<TextLine> lines = Justifica_Texto({"aaa bbb ccc ddddddddddddddd"}, font, width);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].text, "aaa bbb ccc");
    EXPECT_NEAR(lines[0].wordSpacing, 6.0, 1e-9);
    // Narrowed: the line is wider than the box by less than a blank.
    const double narrow = TextMetrics::Width(font, "aaa") + TextMetrics::Width(font, "bbb");
    const QList<TextLine> tight = Justifica_Texto({"aaa bbb ccc"}, font, narrow);
    EXPECT_LT(tight[0].wordSpacing, 0);
    // "aaa bbb" has a single blank, so its spacing is added once; being negative, it pulls the
    // line back to the box width.
    EXPECT_NEAR(tight[0].width + tight[0].wordSpacing, narrow, 1e-9);
}

namespace {

// A report with one memo in its title band; the page's text items.
struct MemoReport {
    Report report;
    TQRDLV_Memo* memo;
    MemoReport(double width)
    {
        Band* title = report.AddBand(BandType::Title, "TitleBand1", 20);
        memo = title->Add<TQRDLV_Memo>("QRDLVMemo1", 10, 0, width, 17);
        memo->SetFont(ReportFont("Arial", 10));
        memo->SetText("texto de um programa com palavras bastantes para ocupar varias linhas do memo justificado "
                      "e terminar numa linha curta");
    }
    // Prepare runs here, so tests change the memo first and call this afterwards. The pointers
    // refer to items held by the report's pages, so the MemoReport must outlive them.
    QList<const PageItem*> items()
    {
        report.Prepare();
        QList<const PageItem*> out;
        if (report.Pages().isEmpty())
            return out;
        for (const PageItem& i : report.Pages().first().items)
            if (i.name == "QRDLVMemo1" && i.kind == PageItemKind::Text)
                out << &i;
        return out;
    }
};

} // namespace

TEST(DlvMemo, NewMemoJustifiesAndStretches)
{
    Report report;
    Band* band = report.AddBand(BandType::Detail, "DetailBand1", 20);
    auto* memo = band->Add<TQRDLV_Memo>("QRDLVMemo1", 0, 0, 100, 17);
    EXPECT_EQ(memo->Alignment(), taAllJustify);
    EXPECT_TRUE(memo->AutoStretch());
    EXPECT_TRUE(memo->WordWrap());
    EXPECT_EQ(memo->Lines().size(), 4);
    EXPECT_EQ(memo->Lines().first(), "Campo Memo Justificado propriedade alignment igual taAllJustify");
    auto* fresh = new TQRDLV_Memo(band);
    // Constructed without a size, the memo gets its own default width, one pixel above the 200 at
    // which justification begins.
    EXPECT_EQ(fresh->Width(), 201);
}

TEST(DlvMemo, PrintsEveryLineJustifiedFromTwoHundredPixels)
{
    MemoReport wide(200);
    const QList<const PageItem*> items = wide.items();
    ASSERT_GE(items.size(), 3) << "the memo stretches to hold every line";
    const double lineHeight = TextMetrics::LineHeight(ReportFont("Arial", 10));
    for (qsizetype i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        // Item positions are relative to the page, so the left margin is added to the memo's own
        // 10.
        EXPECT_DOUBLE_EQ(items[i]->rect.left(), 10 + wide.report.Page().margins.left());
        EXPECT_NEAR(items[i]->rect.top() - items[0]->rect.top(), i * lineHeight, 1e-6);
        if (i + 1 < items.size()) {
            // The check is for a nonzero value, not a positive one, because a line slightly wider
            // than the box gets negative spacing.
            EXPECT_NE(items[i]->wordSpacing, 0) << "full lines are spread";
        }
    }
    EXPECT_EQ(items.last()->wordSpacing, 0) << "the last line stays flush left";
}

TEST(DlvMemo, NarrowerThanTwoHundredOrNotFullyJustifiedPrintsLeftAligned)
{
    // The first row is one pixel under the limit with full justification; the others are well over
    // it, so only their alignment can switch the spreading off.
    struct Row {
        const char* name;
        double width;
        TAlin alin;
    } rows[] = {
        {"199 pixels wide", 199, taAllJustify},
        {"centred prints left aligned", 300, taCenter},
        {"right justified prints left aligned", 300, taRightJustify},
        {"left justified", 300, taLeftJustify},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MemoReport m(r.width);
        m.memo->SetAlignment(r.alin);
        const QList<const PageItem*> items = m.items();
        // At least two lines are needed, so that one of them is a full line that justification
        // would have spread.
        ASSERT_GE(items.size(), 2);
        for (const PageItem* i : items) {
            EXPECT_EQ(i->wordSpacing, 0);
            EXPECT_DOUBLE_EQ(i->rect.left(), 10 + m.report.Page().margins.left());
        }
    }
}

TEST(DlvMemo, WithoutStretchOnlyTheLinesThatStartInTheBoxPrint)
{
    MemoReport m(200);
    m.memo->SetAutoStretch(false);
    const double lineHeight = TextMetrics::LineHeight(ReportFont("Arial", 10));
    m.memo->SetHeight(lineHeight); // the second line starts at the box's bottom: it prints
    // Line tops lie at 0, 1 and 2 line heights and the box ends at 1, so the third line is left
    // out.
    EXPECT_EQ(m.items().size(), 2);
}

TEST(DlvDBRich, FieldTextJustifiedLikeTheMemo)
{
    Report report;
    Band* band = report.AddBand(BandType::Title, "TitleBand1", 20);
    auto* rich = band->Add<TQRDLV_DBRich>("QRDLVRich1", 0, 0, 220, 17);
    rich->SetFont(ReportFont("Arial", 10));
    rich->SetAutoStretch(true);
    rich->SetPlainText("texto rico com palavras bastantes para ocupar varias linhas quando justificado");
    // The default differs from the memo's, so full justification has to be set explicitly.
    EXPECT_EQ(rich->Alignment(), taRightJustify);
    rich->SetAlignment(taAllJustify);
    report.Prepare();
    QStringList printed;
    // With no pages, value(0) yields an empty page, and the comparison fails instead of the test
    // crashing.
    for (const PageItem& i : report.Pages().value(0).items)
        if (i.name == "QRDLVRich1")
            printed << i.text;
    QStringList expected;
    // The expected lines come from the same line breaking, at the control's width of 220. This
    // checks what the control hands over and prints, not where the breaks belong.
    for (const TextLine& l : Justifica_Texto(rich->Lines(), rich->Font(), 220))
        expected << l.text;
    EXPECT_GE(expected.size(), 3);
    EXPECT_EQ(printed, expected);
}

TEST(DlvCheck, FrameAndCross)
{
    for (bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        Report report;
        Band* band = report.AddBand(BandType::Title, "TitleBand1", 20);
        auto* check = band->Add<TQRDLV_Check>("QRDLVCheck1", 0, 0, 12, 12);
        check->SetChecked(checked);
        report.Prepare();
        int rects = 0, lines = 0;
        for (const PageItem& i : report.Pages().value(0).items) {
            // Each comparison adds 0 or 1, which counts the items of that kind.
            rects += i.kind == PageItemKind::Rect;
            lines += i.kind == PageItemKind::Line;
        }
        EXPECT_EQ(rects, 1);
        // The cross is two lines, present only when checked; the single frame rectangle is there
        // in both states.
        EXPECT_EQ(lines, checked ? 2 : 0);
    }
}
