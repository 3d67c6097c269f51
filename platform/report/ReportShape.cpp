/*
 * Turns the chosen shape into rectangle, ellipse or line calls on the print context, working from
 * the control's box and a copy of it shrunk by half the pen width.
 */
#include "ReportShape.h"

namespace vemo {

ReportShape::ReportShape(Band* band) : ReportControl(band) {}

void ReportShape::Print(PrintContext& ctx, const QRectF& box)
{
    // A stroke is centred on its path, so a pen of 4 on a 100 by 50 box draws along a 96 by 46
    // rectangle starting at 2, 2.
    const double half = m_penWidth / 2;
    const QRectF inner = box.adjusted(half, half, -half, -half);
    switch (m_shape) {
    case ShapeType::Rectangle: ctx.AddRect(inner, m_penWidth, m_penColor, m_brushColor, m_penStyle); break;
    case ShapeType::Circle: ctx.AddEllipse(inner, m_penWidth, m_penColor, m_brushColor, m_penStyle); break;
    case ShapeType::HorLine: {
        const double y = box.center().y();
        ctx.AddLine(QPointF(box.left(), y), QPointF(box.right(), y), m_penWidth, m_penColor, m_penStyle);
        break;
    }
    case ShapeType::VertLine: {
        const double x = box.center().x();
        ctx.AddLine(QPointF(x, box.top()), QPointF(x, box.bottom()), m_penWidth, m_penColor, m_penStyle);
        break;
    }
    // Paired lines take their offset from the inner box but their length from the full box, so
    // they reach both edges.
    case ShapeType::TopAndBottom:
        ctx.AddLine(QPointF(box.left(), inner.top()), QPointF(box.right(), inner.top()), m_penWidth, m_penColor,
                    m_penStyle);
        ctx.AddLine(QPointF(box.left(), inner.bottom()), QPointF(box.right(), inner.bottom()), m_penWidth,
                    m_penColor, m_penStyle);
        break;
    case ShapeType::RightAndLeft:
        ctx.AddLine(QPointF(inner.left(), box.top()), QPointF(inner.left(), box.bottom()), m_penWidth, m_penColor,
                    m_penStyle);
        ctx.AddLine(QPointF(inner.right(), box.top()), QPointF(inner.right(), box.bottom()), m_penWidth,
                    m_penColor, m_penStyle);
        break;
    }
}

} // namespace vemo

#include "moc_ReportShape.cpp"
