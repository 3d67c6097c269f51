// Measuring and breaking text: font mapping and metrics, line breaks and
// alignment of memos, and a justified memo against a fixture.

#include "ReportTestSupport.h"

#include "platform/report/ReportFont.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/TextMeasure.h"

#include <QFile>
#include <QFontInfo>

using namespace vemo;
using namespace reporttest;

TEST(ReportFonts, WindowsNamesPrintWithMetricCompatibleFonts)
{
    struct Case {
        const char* named;
        const char* printed;
    };
    // "TAHOMA" shows that the lookup ignores case, and "DejaVu Sans" that a name without a
    // substitute passes through unchanged.
    for (const Case& c : {Case{"Arial", "Liberation Sans"}, Case{"Times New Roman", "Liberation Serif"},
                          Case{"Courier New", "Liberation Mono"}, Case{"TAHOMA", "Liberation Sans"},
                          Case{"DejaVu Sans", "DejaVu Sans"}}) {
        const QFont font = ReportFont(c.named, 10);
        EXPECT_EQ(font.family(), c.printed) << c.named;
        // QFontInfo tells which font is really used, so this fails on a machine that lacks the
        // font, even when the mapping is right.
        EXPECT_EQ(QFontInfo(LayoutFont(font)).family(), c.printed) << "installed: " << c.named;
    }
    const QFont px = ReportFontPx("Arial", 13, fsBold | fsItalic);
    // 13 pixels at 96 to the inch are 13 * 72 / 96 = 9.75 points; the fraction must survive.
    EXPECT_DOUBLE_EQ(px.pointSizeF(), 9.75);
    EXPECT_TRUE(px.bold());
    EXPECT_TRUE(px.italic());
    EXPECT_EQ(FontDescription(px), "Liberation Sans 9.75pt bold italic");
}

TEST(ReportFonts, MetricsAreTheFontsOwnAtAnySize)
{
    // Liberation Mono advances 1229/2048 em; 10 pt is 13.33 report pixels.
    // A size rounded to whole screen pixels (13) would be 2.5% off.
    const double em = 1229.0 / 2048;
    struct Case {
        QFont font;
        double pixels;
    };
    for (const Case& c : {Case{ReportFont("Courier New", 10), 40.0 / 3}, Case{ReportFont("Courier New", 7.5), 10},
                          Case{ReportFont("Courier New", 10.25), 41.0 / 3}, Case{ReportFontPx("Courier New", 13), 13}}) {
        // Ten characters at 10 pt: 10 * 0.6001 * 13.33 is about 80.01 pixels. The tolerance of
        // 0.1% is far below the 2.5% that rounding to whole pixels would cost.
        const double expected = 10 * em * c.pixels;
        EXPECT_NEAR(TextMetrics::Width(c.font, "abcdefghij"), expected, expected * 1e-3) << FontDescription(c.font).toStdString();
    }
    // Arial line height: ascent 0.905 + descent 0.212 em.
    EXPECT_NEAR(TextMetrics::LineHeight(ReportFont("Arial", 10)), (1854.0 + 434.0) / 2048 * 10 * 96 / 72, 0.05);
}

TEST(ReportTextLayout, BreaksAtBlanksAndPlacesByAlignment)
{
    // With a fixed-width font, every expected break and position can be counted in characters.
    const QFont mono = ReportFont("Courier New", 10);
    const double ch = TextMetrics::Width(mono, "x");
    struct Case {
        const char* name;
        QString text;
        bool wrap;
        Qt::Alignment alignment;
        QStringList lines;
        QList<double> xs; // in characters
    };
    // Lines hold 12 characters. "um dois três" fills them exactly, and "quatro" with its 6 leaves
    // 6 free, so it starts at 6 when right-aligned and at 3 when centred. In "um  dois   três" the
    // third word would end at 15, so it moves down and the three blanks before it vanish.
    const Case cases[] = {
        {"no wrap keeps the line", "um  dois três quatro cinco", false, Qt::AlignLeft, {"um  dois três quatro cinco"}, {0}},
        {"blanks inside a line stay, at the break they go", "um  dois   três quatro", true, Qt::AlignLeft,
         {"um  dois", "três quatro"}, {0, 0}},
        {"leading blanks of a paragraph stay", "  um dois três", true, Qt::AlignLeft, {"  um dois", "três"}, {0, 0}},
        {"line breaks end paragraphs", "um\r\ndois\rtrês\nquatro", true, Qt::AlignLeft,
         {"um", "dois", "três", "quatro"}, {0, 0, 0, 0}},
        {"right", "um dois três quatro", true, Qt::AlignRight, {"um dois três", "quatro"}, {0, 6}},
        {"centre", "um dois três quatro", true, Qt::AlignHCenter, {"um dois três", "quatro"}, {0, 3}},
    };
    for (const Case& c : cases) {
        // The extra half pixel keeps rounding from pushing out a line of exactly 12 characters.
        // AlignLines gets the exact width, so the positions come out as whole characters.
        QList<TextLine> lines = BreakText(c.text, mono, 12 * ch + 0.5, c.wrap);
        AlignLines(lines, 12 * ch, c.alignment);
        QStringList texts;
        for (const TextLine& l : lines)
            texts << l.text;
        EXPECT_EQ(texts, c.lines) << c.name;
        // The loop below reads both lists by the same index, so their lengths have to agree first.
        ASSERT_EQ(lines.size(), c.xs.size()) << c.name;
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_NEAR(lines[i].x, c.xs[i] * ch, 1e-6) << c.name << " line " << i;
    }
}

TEST(ReportTextLayout, JustifiedMemoLineBreaksMatchTheFixture)
{
    QFile file(QStringLiteral(VEMO_TEST_DATA_DIR "/justified_memo.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList all = QString::fromUtf8(file.readAll()).split('\n');
    // The fixture holds the memo's text, a line "----", then the expected printed lines. Lines
    // starting with "#" are skipped; blank ones are kept, as they stand for empty paragraphs.
    QStringList text, expected;
    bool inExpected = false;
    for (const QString& line : all) {
        if (line.startsWith('#'))
            continue;
        if (line == "----") {
            inExpected = true;
            continue;
        }
        (inExpected ? expected : text) << line;
    }
    // The newline at the end of the file leaves an empty last entry after the split, which is no
    // printed line.
    while (!expected.isEmpty() && expected.last().isEmpty())
        expected.removeLast();
    while (!text.isEmpty() && text.last().isEmpty())
        text.removeLast();

    Report r;
    auto ds = Strings({"ID"}, {{"1"}});
    r.SetDataSet(ds.get());
    // A character is about 8.0013 pixels wide at this size, so 201 pixels hold 25 of them
    // (200.03).
    auto* memo = r.AddBand(BandType::Detail, "Detalhe", 20)->Add<ReportMemo>("MemoTexto", 0, 0, 201, 15);
    memo->SetFont(ReportFont("Courier New", 10));
    memo->SetAlignment(Qt::AlignJustify);
    memo->SetAutoStretch(true);
    memo->SetLines(text);
    r.Prepare();

    QStringList printed;
    for (const TextLine& line : memo->PrintedLines())
        printed << line.text;
    EXPECT_EQ(printed, expected);

    // Full lines end at the right edge; last lines of paragraphs and a line
    // of one word stay flush left.
    const double lineHeight = TextMetrics::LineHeight(memo->Font());
    const QList<Placed> items = ItemsOf(r.Pages(), "MemoTexto");
    // PrintedLines contains the empty line but the pages have no item for it, hence one less. The
    // fixture must keep exactly one such line.
    ASSERT_EQ(items.size(), expected.size() - 1) << "the empty line prints nothing";
    for (const Placed& p : items) {
        const PageItem& item = *p.item;
        // Lines that must not be stretched are recognised by their wording, so a change to the
        // fixture's text has to be repeated here.
        const bool last = item.text == "funcionamento." || item.text.startsWith("Segundo") ||
                          item.text == "no fim." || !item.text.contains(' ');
        // Justifying adds the same extra to every blank. A line of 22 characters with three blanks
        // measures about 176, so each blank grows by about 8.3 to reach 201.
        const double printedWidth =
            TextMetrics::Width(item.font, item.text) + item.wordSpacing * item.text.count(' ');
        if (last) {
            EXPECT_EQ(item.wordSpacing, 0) << item.text.toStdString();
        } else {
            EXPECT_GT(item.wordSpacing, 0) << item.text.toStdString();
            EXPECT_NEAR(printedWidth, 201, 1e-6) << item.text.toStdString();
            EXPECT_DOUBLE_EQ(item.rect.width(), 201);
        }
    }
    // Measured from the first to the last item: n lines lie n - 1 line heights apart only if the
    // empty one takes up its full height.
    EXPECT_NEAR(items.last().item->rect.top() - items.first().item->rect.top(), (expected.size() - 1) * lineHeight,
                1e-6) << "the empty paragraph keeps its line";
}
