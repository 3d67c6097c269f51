#pragma once
// A composite report: an ordered list of reports printed as one document.
// Every member starts on a new page, unless it continues the previous one
// (Report::SetContinuePrevious); page numbers run on through the whole
// document and "n de m" controls print the document's total.
//
// OnAddReports builds the list on every pass (it is cleared first), so a
// handler can leave out the reports whose section does not apply; without a
// handler the list is the one filled by Add.

#include "Report.h"

#include <QList>

#include <functional>

namespace vemo {

class CompositeReport : public ReportBase {
    Q_OBJECT
public:
    explicit CompositeReport(QObject* parent = nullptr);

    void Add(Report* report) { m_reports << report; }
    void Clear() { m_reports.clear(); }
    const QList<Report*>& Reports() const { return m_reports; }

    std::function<void(CompositeReport&)> OnAddReports;
    // Runs at the start of every pass, after OnAddReports.
    std::function<void(CompositeReport&)> OnStartReport;

protected:
    void Generate(ReportEngine& engine) override;

private:
    QList<Report*> m_reports;
};

} // namespace vemo
