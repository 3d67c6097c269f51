#include "ReportCheckBox.h"

namespace vemo {

ReportCheckBox::ReportCheckBox(Band* band) : ReportControl(band) {}

void ReportCheckBox::Print(PrintContext& ctx, const QRectF& box)
{
    ctx.AddRect(box, 1, Qt::black);
    if (!m_checked)
        return;
    ctx.AddLine(box.topLeft(), box.bottomRight(), 1, Qt::black);
    ctx.AddLine(box.bottomLeft(), box.topRight(), 1, Qt::black);
}

} // namespace vemo

#include "moc_ReportCheckBox.cpp"
