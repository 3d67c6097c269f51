#pragma once
// Shapes and rules: a rectangle, an ellipse (circle), a horizontal or vertical
// line through the middle of the control, or a pair of lines at its top and
// bottom or at its left and right edges. The pen stays inside the control.

#include "ReportControl.h"

namespace vemo {

enum class ShapeType : quint8 { Rectangle, Circle, HorLine, VertLine, TopAndBottom, RightAndLeft };

class ReportShape : public ReportControl {
    Q_OBJECT
public:
    explicit ReportShape(Band* band);

    ShapeType Shape() const { return m_shape; }
    void SetShape(ShapeType shape) { m_shape = shape; }
    QColor PenColor() const { return m_penColor; }
    void SetPenColor(const QColor& color) { m_penColor = color; }
    // Report pixels; FromPt converts points.
    double PenWidth() const { return m_penWidth; }
    void SetPenWidth(double width) { m_penWidth = width; }
    Qt::PenStyle PenStyle() const { return m_penStyle; }
    void SetPenStyle(Qt::PenStyle style) { m_penStyle = style; }
    // Fill of rectangles and ellipses; invalid (the default) leaves them empty.
    QColor BrushColor() const { return m_brushColor; }
    void SetBrushColor(const QColor& color) { m_brushColor = color; }

    void Print(PrintContext& ctx, const QRectF& box) override;

private:
    ShapeType m_shape = ShapeType::Rectangle;
    QColor m_penColor = Qt::black;
    double m_penWidth = 1;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    QColor m_brushColor;
};

} // namespace vemo
