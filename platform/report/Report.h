#pragma once
// Reports: a single band report over a client dataset (Report) and what it
// shares with a composite report (ReportBase): preparing, previewing, printing
// and the pages a pass produced.
//
// A pass runs the report from its first event to its last and lays out every
// page once. Prepare runs a pass and keeps its pages (their count is the page
// total callers store, for example in the report's Tag); Preview and Print run
// a pass of their own, so the events run again and can use what the earlier
// pass left. System-data controls that print "n de m" get the total of their
// own pass.
//
// Report order of a pass: BeforePrint (printReport false: no pages), first
// page (page header, title, column header), for every row of the dataset its
// group headers, detail and sub-details and then the group footers that end
// there, the summary, the last page footer, AfterPrint. A report without a
// dataset takes its rows from OnNeedData, as long as it answers moreData;
// with neither it has no rows. A report without rows prints its title,
// headers, summary and footers, or nothing at all when PrintIfEmpty is off.

#include "Band.h"
#include "ReportPage.h"
#include "Units.h"

#include <QFont>
#include <QHash>
#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>

#include <functional>

class QPrinter;

namespace vemo {

class ClientDataSet;
class ReportEngine;

struct PreviewSettings {
    bool maximized = true;
    int zoom = 100; // percent
    bool saveVisible = true;
    bool printVisible = true;
};

class ReportBase : public QObject {
    Q_OBJECT
public:
    explicit ReportBase(QObject* parent = nullptr);
    ~ReportBase() override;

    // Title of the preview window, the print job and the PDF document.
    QString ReportTitle() const { return m_title; }
    void SetReportTitle(const QString& title) { m_title = title; }

    // Runs a pass and keeps its pages; returns the page count.
    int Prepare();
    // Runs a pass and shows its pages in the preview window, modally (through
    // ShowModal).
    void Preview();
    // Runs a pass and prints it on the printer named by PrinterName (the
    // application's current printer when empty, Printers.h), or on the given
    // printer.
    void Print();
    void Print(QPrinter& printer);

    // Pages of the last pass.
    const QList<ReportPage>& Pages() const { return m_pages; }
    int PageCount() const { return int(m_pages.size()); }
    QString Dump() const { return DumpPages(m_pages); }

    PreviewSettings& PreviewOptions() { return m_preview; }
    const PreviewSettings& PreviewOptions() const { return m_preview; }
    QString PrinterName() const { return m_printerName; }
    void SetPrinterName(const QString& name) { m_printerName = name; }

    // Runs before a print; cancel stops it.
    std::function<void(ReportBase&, QPrinter& printer, bool& cancel)> OnApplyPrinterSettings;

    // Runs a pass and returns its pages without keeping them.
    QList<ReportPage> RunPass();

    // Two passes: every pass first runs a pass whose pages are dropped, so
    // that controls read the anchors it registered (PrintContext::AnchorPage:
    // a table of contents with the pages its headings print on).
    bool TwoPass() const { return m_twoPass; }
    void SetTwoPass(bool on) { m_twoPass = on; }
    // The page of an anchor of the last pass; 0 when none was registered.
    int AnchorPage(const QString& name) const { return m_anchors.value(name, 0); }

protected:
    friend class ReportEngine;
    virtual void Generate(ReportEngine& engine) = 0;

private:
    QString m_title;
    QList<ReportPage> m_pages;
    PreviewSettings m_preview;
    QString m_printerName;
    bool m_twoPass = false;
    QHash<QString, int> m_anchors;
};

struct PageSetup {
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // Left, top, right, bottom; report pixels.
    QMarginsF margins{FromMm(10), FromMm(10), FromMm(10), FromMm(10)};
    // Columns of the flowing bands (detail, groups, sub-details, summary):
    // a band that does not fit below the last one goes to the top of the
    // next column (under the page header, title and column header), and to
    // a new page after the last column. columnSpace (report pixels) is the
    // gap between two columns.
    int columns = 1;
    double columnSpace = 0;

    // Paper size in report pixels, orientation applied.
    QSizeF PaperSize() const;
    // The width of one column between the margins.
    double ColumnWidth() const;
};

class Report : public ReportBase {
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    PageSetup& Page() { return m_page; }
    const PageSetup& Page() const { return m_page; }
    void SetOrientation(QPageLayout::Orientation orientation) { m_page.orientation = orientation; }
    // Report pixels; FromMm converts millimetres.
    void SetMargins(double left, double top, double right, double bottom);

    bool FirstPageHeader() const { return m_firstPageHeader; }
    void SetFirstPageHeader(bool on) { m_firstPageHeader = on; }
    bool LastPageFooter() const { return m_lastPageFooter; }
    void SetLastPageFooter(bool on) { m_lastPageFooter = on; }
    bool PrintIfEmpty() const { return m_printIfEmpty; }
    void SetPrintIfEmpty(bool on) { m_printIfEmpty = on; }
    // In a composite report: goes on below the previous member's last band
    // when that page has the same paper size and orientation (else it starts
    // a page of its own, as every member does by default). The page keeps
    // the header and footer it has.
    bool ContinuePrevious() const { return m_continuePrevious; }
    void SetContinuePrevious(bool on) { m_continuePrevious = on; }

    // The font of controls without one of their own (Arial 10 at first).
    QFont Font() const { return m_font; }
    void SetFont(const QFont& font);

    // The dataset the report runs over; it may change up to the report's
    // BeforePrint of each pass.
    ClientDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(ClientDataSet* dataSet) { m_dataSet = dataSet; }

    // Creates the band of a kind the report has one of: Title, PageHeader,
    // ColumnHeader, Detail, Summary or PageFooter.
    Band* AddBand(BandType type, const QString& name, double height);
    GroupBand* AddGroup(const QString& name, const QString& expression, double height);
    SubDetailBand* AddSubDetail(const QString& name, ClientDataSet* dataSet, double height);

    Band* TitleBand() const { return m_title; }
    Band* PageHeaderBand() const { return m_pageHeader; }
    Band* ColumnHeaderBand() const { return m_columnHeader; }
    Band* DetailBand() const { return m_detail; }
    Band* SummaryBand() const { return m_summary; }
    Band* PageFooterBand() const { return m_pageFooter; }
    const QList<GroupBand*>& Groups() const { return m_groups; }
    const QList<SubDetailBand*>& SubDetails() const { return m_subDetails; }

    // During a pass: the number of the page being printed.
    int PageNumber() const { return m_pageNumber; }

    // Every text control of the report (labels, fields, memos, system data;
    // not rich text, whose fonts are its own) and the report's own font take
    // the family; sizes and styles stay.
    void SetFontFamily(const QString& family);

    std::function<void(Report&, bool& printReport)> BeforePrint;
    std::function<void(Report&)> AfterPrint;
    std::function<void(Report&, bool& moreData)> OnNeedData;
    std::function<void(Report&)> OnStartPage;
    std::function<void(Report&)> OnEndPage;

protected:
    void Generate(ReportEngine& engine) override;

private:
    friend class ReportEngine;

    PageSetup m_page;
    bool m_firstPageHeader = true;
    bool m_lastPageFooter = true;
    bool m_printIfEmpty = true;
    bool m_continuePrevious = false;
    QFont m_font;
    ClientDataSet* m_dataSet = nullptr;
    Band* m_title = nullptr;
    Band* m_pageHeader = nullptr;
    Band* m_columnHeader = nullptr;
    Band* m_detail = nullptr;
    Band* m_summary = nullptr;
    Band* m_pageFooter = nullptr;
    QList<GroupBand*> m_groups;
    QList<SubDetailBand*> m_subDetails;
    int m_pageNumber = 0;
};

} // namespace vemo
