#pragma once
// PDF export of reports.
//
// ExportPDF runs a pass of each report (as printing does, so their events
// run) and writes all their pages, in order, as one PDF file at the given
// resolution. The file is replaced only once the whole document is written.
// Each report keeps its own page numbers and total; a composite report is one
// report here.

#include <QList>
#include <QString>

namespace vemo {

class ReportBase;

void ExportPDF(ReportBase& report, const QString& path, int dpi = 300);
void ExportPDF(const QList<ReportBase*>& reports, const QString& path, int dpi = 300);

} // namespace vemo
