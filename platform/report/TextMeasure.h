#pragma once
// Measuring and breaking text for reports.
//
// Text is measured and laid out on a paint device of 288 dpi, whatever the
// screen or printer, without hinting. Fonts get whole pixel sizes; at 288 dpi
// every size in quarter points and every size in pixels of 1/96 inch is a
// whole number of pixels, so sizes are not rounded and advances are the
// font's own (to 1/64 pixel). A layout made there is drawn on any device by
// scaling
// (PageRenderer), so the preview, the printer and the PDF place every line
// where the layout put it. Results here are in report pixels (1/96 inch).
//
// Widths are cached per font and text; reports repeat their words a lot.

#include <QFont>
#include <QList>
#include <QString>
#include <QTextOption>

class QPaintDevice;

namespace vemo {

constexpr int kLayoutDpi = 288;
// Layout-device pixels per report pixel.
constexpr double kLayoutScale = kLayoutDpi / 96.0;

// The paint device text is laid out on.
QPaintDevice* TextLayoutDevice();
// The text option of every layout: no wrapping.
QTextOption LayoutTextOption();
// The font as the layout device uses it (size resolved at 288 dpi, no hinting).
QFont LayoutFont(const QFont& font);

namespace TextMetrics {
// Width of the text on one line, in report pixels.
double Width(const QFont& font, const QString& text);
// Height of a line of text (ascent plus descent).
double LineHeight(const QFont& font);
double Ascent(const QFont& font);
} // namespace TextMetrics

// One printed line of a text control, placed inside the control's box.
struct TextLine {
    QString text;
    double width = 0;        // natural width of the text
    double x = 0;            // left edge, from the box's left edge
    double wordSpacing = 0;  // extra width of every blank (justified lines)
    bool paragraphEnd = true;
};

// Breaks text into lines for a box of the given width. Paragraphs end at line
// breaks (CR LF, CR or LF). With wordWrap a paragraph breaks at blanks so
// that each line fits the width (a word wider than the box stands alone on
// its line); the blanks at a break are dropped, blanks inside a line kept.
// Without it each paragraph is one line.
QList<TextLine> BreakText(const QString& text, const QFont& font, double width, bool wordWrap);

// Places the lines in a box of the given width by the horizontal alignment
// (left, right, centre, justify). Justified lines other than the last of a
// paragraph spread the spare width evenly over their blanks; last lines and
// lines without blanks stay flush left.
void AlignLines(QList<TextLine>& lines, double width, Qt::Alignment alignment);

} // namespace vemo
