#pragma once
// Fonts of reports.
//
// The documents name Windows fonts (Arial, Times New Roman, Courier New,
// Tahoma, MS Sans Serif). Reports print them with the Liberation fonts, which
// have the same metrics as the first three, so widths and line breaks stay
// those the layouts were drawn for. Every font a report uses goes through
// ReportFont or NormalizeReportFont.

#include <QFont>
#include <QString>

namespace vemo {

enum FontStyle : int {
    fsBold = 0x01,
    fsItalic = 0x02,
    fsUnderline = 0x04,
    fsStrikeOut = 0x08,
};

// The family that prints in place of the one named (unknown names pass).
QString MapFontFamily(const QString& family);

// A font of the given family (mapped), size in points and FontStyle flags.
QFont ReportFont(const QString& family, double pointSize, int styles = 0);
// The same with the size given in pixels of 1/96 inch ("Arial 13 px").
QFont ReportFontPx(const QString& family, double pixelSize, int styles = 0);
// The font with its family mapped and its size in points (a pixel size is
// converted at 96 dpi).
QFont NormalizeReportFont(const QFont& font);

// "Liberation Sans 10pt bold italic": how the page dump shows a font.
QString FontDescription(const QFont& font);

} // namespace vemo
