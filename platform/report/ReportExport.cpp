#include "ReportExport.h"

#include "PageRenderer.h"
#include "Report.h"

namespace vemo {

void ExportPDF(ReportBase& report, const QString& path, int dpi)
{
    ExportPDF(QList<ReportBase*>{&report}, path, dpi);
}

void ExportPDF(const QList<ReportBase*>& reports, const QString& path, int dpi)
{
    QList<ReportPage> pages;
    QString title;
    for (ReportBase* report : reports) {
        if (title.isEmpty())
            title = report->ReportTitle();
        pages << report->RunPass();
    }
    WritePdf(pages, path, title, dpi);
}

} // namespace vemo
