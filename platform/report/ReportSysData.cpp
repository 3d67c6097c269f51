/*
 * Builds the printed text by putting the fixed prefix before a value taken from the print context.
 */
#include "ReportSysData.h"

namespace vemo {

ReportSysData::ReportSysData(Band* band) : TextControl(band) {}

QString ReportSysData::ControlText(const PrintContext& ctx) const
{
    // Stored from a const method, hence the mutable field, so that PageNumber() answers for the
    // latest text built.
    m_pageNumber = ctx.PageNumber();
    const QDateTime& now = ctx.PrintDateTime();
    QString value;
    switch (m_data) {
    case SysDataKind::PageNumber: value = QString::number(m_pageNumber); break;
    case SysDataKind::PageNumberOfTotal:
        // Page 2 gives "2 de " and the mark.
        value = QString::number(m_pageNumber) + QStringLiteral(" de ") + QChar(kPageTotalMark);
        break;
    case SysDataKind::Date: value = now.toString(QStringLiteral("dd/MM/yyyy")); break;
    case SysDataKind::Time: value = now.toString(QStringLiteral("HH:mm:ss")); break;
    case SysDataKind::DateTime: value = now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); break;
    case SysDataKind::ReportTitle: value = ctx.ReportTitle(); break;
    }
    return m_text + value;
}

} // namespace vemo

#include "moc_ReportSysData.cpp"
