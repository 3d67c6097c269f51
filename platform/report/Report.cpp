#include "Report.h"

#include "PageRenderer.h"
#include "Printers.h"
#include "ReportEngine.h"
#include "ReportFont.h"
#include "ReportPreview.h"
#include "TextControl.h"

#include "platform/data/Errors.h"
#include "platform/ui/Dialogs.h"

#include <QPrinter>

#include <memory>

#include <algorithm>

namespace vemo {

// --- ReportBase ---------------------------------------------------------------------

ReportBase::ReportBase(QObject* parent) : QObject(parent) {}

ReportBase::~ReportBase() = default;

QList<ReportPage> ReportBase::RunPass()
{
    ReportEngine engine;
    engine.SetTitle(m_title);
    if (m_twoPass) {
        ReportEngine first;
        first.SetTitle(m_title);
        Generate(first);
        first.Finish();
        engine.SetPreviousAnchors(first.Anchors());
    }
    Generate(engine);
    m_anchors = engine.Anchors();
    return engine.Finish();
}

int ReportBase::Prepare()
{
    m_pages = RunPass();
    return PageCount();
}

void ReportBase::Preview()
{
    // The window exists while the pass runs, so handlers that hide the save
    // buttons of open previews reach it.
    auto window = std::make_unique<ReportPreview>();
    window->SetSaveVisible(m_preview.saveVisible);
    window->SetPrintVisible(m_preview.printVisible);
    window->SetPrinterName(m_printerName);
    m_pages = RunPass();
    window->SetPages(m_pages, m_title);
    window->SetZoom(m_preview.zoom);
    if (m_preview.maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    ShowModal(window.get());
}

void ReportBase::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    SelectPrinter(printer, m_printerName);
    Print(printer);
}

void ReportBase::Print(QPrinter& printer)
{
    bool cancel = false;
    if (OnApplyPrinterSettings)
        OnApplyPrinterSettings(*this, printer, cancel);
    if (cancel)
        return;
    m_pages = RunPass();
    PrintPages(m_pages, printer, m_title);
}

// --- PageSetup ----------------------------------------------------------------------

QSizeF PageSetup::PaperSize() const
{
    const QSizeF mm = pageSize.size(QPageSize::Millimeter);
    const QSizeF px(FromMm(mm.width()), FromMm(mm.height()));
    return orientation == QPageLayout::Landscape ? px.transposed() : px;
}

double PageSetup::ColumnWidth() const
{
    const int n = std::max(columns, 1);
    return (PaperSize().width() - margins.left() - margins.right() - (n - 1) * columnSpace) / n;
}

// --- Report -------------------------------------------------------------------------

Report::Report(QObject* parent) : ReportBase(parent), m_font(ReportFont(QStringLiteral("Arial"), 10)) {}

Report::~Report() = default;

void Report::SetMargins(double left, double top, double right, double bottom)
{
    m_page.margins = QMarginsF(left, top, right, bottom);
}

void Report::SetFont(const QFont& font)
{
    m_font = NormalizeReportFont(font);
}

void Report::SetFontFamily(const QString& family)
{
    QFont font = m_font;
    font.setFamily(family);
    SetFont(font);
    for (TextControl* control : findChildren<TextControl*>()) {
        if (control->ParentFont())
            continue;
        QFont own = control->Font();
        own.setFamily(family);
        control->SetFont(own);
    }
}

Band* Report::AddBand(BandType type, const QString& name, double height)
{
    Band** slot = nullptr;
    switch (type) {
    case BandType::Title: slot = &m_title; break;
    case BandType::PageHeader: slot = &m_pageHeader; break;
    case BandType::ColumnHeader: slot = &m_columnHeader; break;
    case BandType::Detail: slot = &m_detail; break;
    case BandType::Summary: slot = &m_summary; break;
    case BandType::PageFooter: slot = &m_pageFooter; break;
    default:
        throw Exception(QStringLiteral("Band '%1': groups, sub-details and their bands are added with their own calls")
                            .arg(name));
    }
    if (*slot)
        throw Exception(QStringLiteral("The report already has the band '%1'").arg((*slot)->objectName()));
    *slot = new Band(this, type, name, height);
    return *slot;
}

GroupBand* Report::AddGroup(const QString& name, const QString& expression, double height)
{
    auto* group = new GroupBand(this, name, expression, height);
    m_groups << group;
    return group;
}

SubDetailBand* Report::AddSubDetail(const QString& name, ClientDataSet* dataSet, double height)
{
    auto* sub = new SubDetailBand(this, name, dataSet, height);
    m_subDetails << sub;
    return sub;
}

void Report::Generate(ReportEngine& engine)
{
    engine.Run(*this);
}

} // namespace vemo

#include "moc_Report.cpp"
