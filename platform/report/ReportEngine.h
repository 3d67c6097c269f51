#pragma once
// The pass: runs reports band by band and lays their pages out. Used by
// ReportBase; controls see it through PrintContext.

#include "PrintContext.h"
#include "ReportPage.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVarLengthArray>

#include <vector>

namespace vemo {

class Band;
class ClientDataSet;
class GroupBand;
class Report;
class ReportControl;
class ReportBase;
class SubDetailBand;

class ReportEngine {
public:
    ReportEngine();
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    // Runs one report; its pages follow those already laid out.
    void Run(Report& report);
    // Fills in the page total and hands the pages over.
    QList<ReportPage> Finish();

    int PageCount() const { return int(m_pages.size()); }
    void SetTitle(const QString& title) { m_title = title; }

    // Anchors of this pass (name -> page) and those of the previous pass,
    // which AnchorPage answers from.
    const QHash<QString, int>& Anchors() const { return m_anchors; }
    void SetPreviousAnchors(QHash<QString, int> anchors) { m_previousAnchors = std::move(anchors); }

private:
    friend class PrintContext;
    enum class Place : quint8 { Flow, PageTop, PageFooter };

    ReportPage& page() { return m_pages.last(); }
    void startPage(bool first);
    void endPage(bool last);
    void newPage();
    bool continuesPage(const Report& report) const;
    void continuePage();
    void printChain(Band* band, Place place = Place::Flow);
    bool printBand(Band& band, Place place);
    // The next column of the page, or a new page after the last column.
    void nextPlace();
    // Where the flow starts on a later page of the report, by the design
    // heights of its page and column headers.
    double laterPageTop() const;

    struct Settled {
        ReportControl* control;
        double height;
    };
    // A band taller than a page's room: printed once, then shared out over
    // as many pages (or columns) as it needs.
    void printSplit(const QVarLengthArray<Settled, 32>& settled, double height);
    void placePiece(const QList<PageItem>& items, double from, double to, bool last);
    void printRow(Band* detail, const QList<SubDetailBand*>& subDetails);
    void runRows(ClientDataSet& dataSet, const QList<GroupBand*>& groups, Band* detail,
                 const QList<SubDetailBand*>& subDetails);
    void runSubDetail(SubDetailBand& subDetail);

    PrintContext m_ctx;
    Report* m_report = nullptr;
    QString m_title;
    QDateTime m_now;
    QList<ReportPage> m_pages;
    double m_y = 0;
    double m_bottom = 0;
    bool m_body = false; // a flowing band with height is on the page
    bool m_breakPending = false;
    bool m_pageOpen = false;  // the last page of the previous report may take more bands
    qsizetype m_footerPage = -1; // the page whose footer is printed
    QHash<QString, int> m_anchors;
    QHash<QString, int> m_previousAnchors;
    int m_column = 0;         // the column the flowing bands fill
    double m_columnTop = 0;   // where every column of the page starts
    double m_pageTop = 0;     // where the flow starts on the report's next page

    struct TotalText {
        qsizetype page;
        qsizetype item;
        QRectF box;
        Qt::Alignment alignment;
    };
    std::vector<TotalText> m_totals;
    // The page totals and anchors of a band being split, its items kept
    // aside until they are shared out (TotalText::item: the captured item).
    std::vector<TotalText> m_capturedTotals;
    QStringList m_capturedAnchors;
};

} // namespace vemo
