#include "CompositeReport.h"

#include "ReportEngine.h"

namespace vemo {

CompositeReport::CompositeReport(QObject* parent) : ReportBase(parent) {}

void CompositeReport::Generate(ReportEngine& engine)
{
    if (OnAddReports) {
        m_reports.clear();
        OnAddReports(*this);
    }
    if (OnStartReport)
        OnStartReport(*this);
    for (Report* report : m_reports)
        engine.Run(*report);
}

} // namespace vemo

#include "moc_CompositeReport.cpp"
