#include "ReportLabel.h"

namespace vemo {

ReportLabel::ReportLabel(Band* band) : TextControl(band) {}

void ReportLabel::SetCaption(const QString& caption)
{
    m_caption = caption;
    fitWidth(caption);
}

void ReportLabel::SetAutoSize(bool on)
{
    m_autoSize = on;
    fitWidth(m_caption);
}

QString ReportLabel::ControlText(const PrintContext&) const
{
    return m_caption;
}

void ReportLabel::TextSettled(const QString& text)
{
    fitWidth(text);
}

void ReportLabel::FontChanged()
{
    fitWidth(m_caption);
}

void ReportLabel::fitWidth(const QString& text)
{
    if (!m_autoSize || WordWrap())
        return;
    double width = 0;
    for (const TextLine& line : BreakText(text, Font(), 0, false))
        width = std::max(width, line.width);
    const double old = Width();
    if (Alignment() & Qt::AlignRight)
        SetLeft(Left() + old - width);
    else if (Alignment() & Qt::AlignHCenter)
        SetLeft(Left() + (old - width) / 2);
    SetWidth(width);
}

} // namespace vemo

#include "moc_ReportLabel.cpp"
