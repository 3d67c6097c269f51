#pragma once
// What a control sees while it prints: the page being filled, its number and
// the report, and the calls that put items on the page.
//
// Coordinates are page coordinates in report pixels. A control's Print gets
// the box it prints into (its position in the band plus the band's position
// on the page, with its stretched height) and adds its items there; a control
// class of its own (a justified memo, a check box) draws whatever it needs
// through these calls.

#include "ReportPage.h"

#include <QDateTime>
#include <QString>

namespace vemo {

class Report;
class ReportEngine;

// Stands for the report's page total in the text of a line that is printed
// before the total is known (the "Página n de m" of system-data controls).
// The engine puts the total in its place when the pass ends.
inline constexpr char16_t kPageTotalMark = u'\uFFFC';

class PrintContext {
public:
    PrintContext(const PrintContext&) = delete;
    PrintContext& operator=(const PrintContext&) = delete;

    // The report being printed (a member of a composite report prints as
    // itself) and the number of the page being filled, as printed.
    Report* CurrentReport() const;
    int PageNumber() const;
    // The date and time the pass started; every page prints the same.
    const QDateTime& PrintDateTime() const;
    QString ReportTitle() const;

    // Items go on the current page. An item without a name takes the name of
    // the control being printed.
    PageItem& AddItem(PageItem item);
    void AddText(const QRectF& rect, const QString& text, const QFont& font, const QColor& color = Qt::black,
                 double wordSpacing = 0);
    // A text line holding kPageTotalMark: placed in the box by the alignment
    // once the total is known.
    void AddTotalText(const QRectF& box, const QString& text, const QFont& font, const QColor& color,
                      Qt::Alignment alignment);
    void AddLine(const QPointF& from, const QPointF& to, double width, const QColor& color = Qt::black,
                 Qt::PenStyle style = Qt::SolidLine);
    void AddRect(const QRectF& rect, double penWidth, const QColor& pen = Qt::black, const QColor& fill = {},
                 Qt::PenStyle style = Qt::SolidLine);
    void AddEllipse(const QRectF& rect, double penWidth, const QColor& pen = Qt::black, const QColor& fill = {},
                    Qt::PenStyle style = Qt::SolidLine);
    // The image drawn into rect, cut to clip when clip is not empty.
    void AddImage(const QRectF& rect, const QImage& image, const QRectF& clip = {});

    // Anchors: a name registered on the page being filled (the first
    // registration of a name wins). AnchorPage gives the page on which the
    // name was registered in the previous pass of the same report (a report
    // prepared in two passes, ReportBase::SetTwoPass), 0 when it was not.
    void AddAnchor(const QString& name);
    int AnchorPage(const QString& name) const;

private:
    friend class ReportEngine;
    explicit PrintContext(ReportEngine& engine) : m_engine(engine) {}
    void AddShape(PageItemKind kind, const QRectF& rect, double penWidth, const QColor& pen, const QColor& fill,
                  Qt::PenStyle style);

    ReportEngine& m_engine;
    QString m_source;
    // While set, items go here instead of the page (a band split across
    // pages is printed once and shared out afterwards).
    QList<PageItem>* m_capture = nullptr;
};

} // namespace vemo
