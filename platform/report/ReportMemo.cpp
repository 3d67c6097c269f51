#include "ReportMemo.h"

#include <QRegularExpression>

namespace vemo {

ReportMemo::ReportMemo(Band* band) : TextControl(band)
{
    SetWordWrap(true);
}

void ReportMemo::SetText(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    m_lines = text.isEmpty() ? QStringList{} : text.split(breaks);
}

QString ReportMemo::ControlText(const PrintContext&) const
{
    return Text();
}

} // namespace vemo

#include "moc_ReportMemo.cpp"
