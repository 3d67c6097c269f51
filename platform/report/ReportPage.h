#pragma once
// Prepared pages: what a report pass produced, item by item, in page
// coordinates (report pixels, 1/96 inch, from the paper's top-left corner).
//
// Pages are laid out once per pass and drawn from these items by the preview,
// the printer and the PDF writer (PageRenderer). Tests read them directly or
// through the text dump.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

class QTextLayout;

namespace vemo {

enum class PageItemKind : quint8 { Text, Line, Rect, Ellipse, Image };

// A line of a laid-out rich-text paragraph, drawn from the shared layout.
struct RichLineRef {
    std::shared_ptr<const QTextLayout> layout;
    int line = -1;
    QPointF origin; // the layout's origin on the page, report pixels
};

struct PageItem {
    PageItemKind kind = PageItemKind::Text;
    QRectF rect;  // Text: the line's box; Line: spanned by p1 and p2; Image: where it is drawn
    QString name; // object name of the control that printed it

    // Text: one line.
    QString text;
    QFont font;
    QColor color = Qt::black; // text or pen colour
    double wordSpacing = 0;   // extra width of every blank (justified lines)
    RichLineRef rich;         // set for lines of rich text

    // Shapes and lines.
    double penWidth = 1; // 0: no outline
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor fill; // invalid: not filled
    QPointF p1, p2;

    // Image: drawn into rect, cut to clip when clip is not empty.
    QImage image;
    QRectF clip;

    // Drawing cache of a text line (built on first draw).
    mutable std::shared_ptr<QTextLayout> cache;
};

struct ReportPage {
    int number = 0; // page number as printed (continues through a composite report)
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF size; // report pixels, orientation applied
    QList<PageItem> items;

    // Texts of the page's text items, in printing order.
    QStringList Texts() const;
    // The first text item printed by the named control, or nullptr.
    const PageItem* FindItem(const QString& name) const;
    QList<const PageItem*> ItemsOf(const QString& name) const;
};

// The text serialisation of pages, one item a line:
//   page 1 (793.7 x 1122.5)
//     text  QRLbNome @ 40.0,30.0 200.0x14.9 "Nome" [Liberation Sans 10pt bold]
QString DumpPage(const ReportPage& page);
QString DumpPages(const QList<ReportPage>& pages);

} // namespace vemo
