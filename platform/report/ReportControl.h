#pragma once
// The base of every report control: a box in its band that prints items on
// the page each time the band prints.
//
// A control prints in two steps. PrintHeight settles what it prints (runs its
// print event, lays out its text) and returns the height it needs: a
// stretching control may need more than its Height, and the band grows with
// it. Print then adds the control's items in the box the band gives it.
// Control classes of the documents derive from here (or from a text control)
// and override either step.
//
// Controls are QObjects owned by their band; their object names are the
// names the forms use, and the page dump shows them.

#include "Band.h"
#include "PrintContext.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRectF>

namespace vemo {

class Band;
class Report;

// Lines drawn on the edges of a control.
struct ControlFrame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 1; // report pixels
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;

    void SetAll(bool on) { left = top = right = bottom = on; }
    bool Any() const { return left || top || right || bottom; }
};

class ReportControl : public QObject {
    Q_OBJECT
public:
    explicit ReportControl(Band* band);
    ~ReportControl() override;

    Band* ParentBand() const { return m_band; }
    Report* ParentReport() const;

    // Position in the band and size, report pixels.
    double Left() const { return m_rect.left(); }
    double Top() const { return m_rect.top(); }
    double Width() const { return m_rect.width(); }
    double Height() const { return m_rect.height(); }
    QRectF Geometry() const { return m_rect; }
    void SetLeft(double v) { m_rect.moveLeft(v); }
    void SetTop(double v) { m_rect.moveTop(v); }
    void SetWidth(double v) { m_rect.setWidth(v); }
    void SetHeight(double v) { m_rect.setHeight(v); }
    void SetGeometry(double left, double top, double width, double height) { m_rect = QRectF(left, top, width, height); }

    // A disabled control does not print.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }

    // The control's font, or the report's while it has none of its own.
    QFont Font() const;
    void SetFont(const QFont& font);
    bool ParentFont() const { return !m_hasFont; }
    void SetParentFont(bool on);
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& color) { m_fontColor = color; }
    // Background colour; invalid (the default) is transparent.
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color) { m_color = color; }
    ControlFrame& Frame() { return m_frame; }
    const ControlFrame& Frame() const { return m_frame; }

    // Settles this print and returns the height the control needs.
    virtual double PrintHeight(PrintContext& ctx);
    // Adds the control's content in the box.
    virtual void Print(PrintContext& ctx, const QRectF& box);
    // What the engine calls: background, Print, frame.
    void PrintControl(PrintContext& ctx, const QRectF& box);

protected:
    // After the font changed (own or cleared).
    virtual void FontChanged() {}

private:
    friend class Band;
    Band* m_band;
    QRectF m_rect{0, 0, 65, 17};
    bool m_enabled = true;
    bool m_hasFont = false;
    QFont m_font;
    QColor m_fontColor = Qt::black;
    QColor m_color;
    ControlFrame m_frame;
};

} // namespace vemo
