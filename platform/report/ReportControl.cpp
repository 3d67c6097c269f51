#include "ReportControl.h"

#include "Band.h"
#include "Report.h"
#include "ReportFont.h"

namespace vemo {

ReportControl::ReportControl(Band* band) : QObject(band), m_band(band)
{
    band->m_controls << this;
}

ReportControl::~ReportControl()
{
    if (m_band)
        m_band->m_controls.removeOne(this);
}

Report* ReportControl::ParentReport() const
{
    return m_band ? m_band->ParentReport() : nullptr;
}

QFont ReportControl::Font() const
{
    if (m_hasFont)
        return m_font;
    const Report* report = ParentReport();
    return report ? report->Font() : ReportFont(QStringLiteral("Arial"), 10);
}

void ReportControl::SetFont(const QFont& font)
{
    m_font = NormalizeReportFont(font);
    m_hasFont = true;
    FontChanged();
}

void ReportControl::SetParentFont(bool on)
{
    m_hasFont = !on;
    FontChanged();
}

double ReportControl::PrintHeight(PrintContext&)
{
    return Height();
}

void ReportControl::Print(PrintContext&, const QRectF&) {}

void ReportControl::PrintControl(PrintContext& ctx, const QRectF& box)
{
    if (m_color.isValid())
        ctx.AddRect(box, 0, Qt::black, m_color);
    Print(ctx, box);
    if (!m_frame.Any())
        return;
    if (m_frame.top)
        ctx.AddLine(box.topLeft(), box.topRight(), m_frame.width, m_frame.color, m_frame.style);
    if (m_frame.bottom)
        ctx.AddLine(box.bottomLeft(), box.bottomRight(), m_frame.width, m_frame.color, m_frame.style);
    if (m_frame.left)
        ctx.AddLine(box.topLeft(), box.bottomLeft(), m_frame.width, m_frame.color, m_frame.style);
    if (m_frame.right)
        ctx.AddLine(box.topRight(), box.bottomRight(), m_frame.width, m_frame.color, m_frame.style);
}

} // namespace vemo

#include "moc_ReportControl.cpp"
