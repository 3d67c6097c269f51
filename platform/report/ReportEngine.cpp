#include "ReportEngine.h"

#include "Band.h"
#include "Report.h"
#include "ReportControl.h"
#include "TextMeasure.h"

#include "platform/data/ClientDataSet.h"


#include <algorithm>
#include <cmath>
#include <limits>

namespace vemo {

// --- PrintContext -------------------------------------------------------------------

Report* PrintContext::CurrentReport() const
{
    return m_engine.m_report;
}

int PrintContext::PageNumber() const
{
    return m_engine.m_pages.isEmpty() ? 0 : m_engine.m_pages.last().number;
}

const QDateTime& PrintContext::PrintDateTime() const
{
    return m_engine.m_now;
}

QString PrintContext::ReportTitle() const
{
    return m_engine.m_report ? m_engine.m_report->ReportTitle() : m_engine.m_title;
}

PageItem& PrintContext::AddItem(PageItem item)
{
    if (item.name.isEmpty())
        item.name = m_source;
    QList<PageItem>& items = m_capture ? *m_capture : m_engine.page().items;
    items.append(std::move(item));
    return items.last();
}

void PrintContext::AddText(const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                           double wordSpacing)
{
    PageItem item;
    item.kind = PageItemKind::Text;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.color = color;
    item.wordSpacing = wordSpacing;
    AddItem(std::move(item));
}

void PrintContext::AddTotalText(const QRectF& box, const QString& text, const QFont& font, const QColor& color,
                                Qt::Alignment alignment)
{
    AddText(QRectF(box.left(), box.top(), 0, box.height()), text, font, color);
    if (m_capture)
        m_engine.m_capturedTotals.push_back({-1, m_capture->size() - 1, box, alignment});
    else
        m_engine.m_totals.push_back({m_engine.m_pages.size() - 1, m_engine.page().items.size() - 1, box, alignment});
}

void PrintContext::AddLine(const QPointF& from, const QPointF& to, double width, const QColor& color,
                           Qt::PenStyle style)
{
    PageItem item;
    item.kind = PageItemKind::Line;
    item.p1 = from;
    item.p2 = to;
    item.rect = QRectF(from, to).normalized();
    item.penWidth = width;
    item.color = color;
    item.penStyle = style;
    AddItem(std::move(item));
}

void PrintContext::AddRect(const QRectF& rect, double penWidth, const QColor& pen, const QColor& fill,
                           Qt::PenStyle style)
{
    AddShape(PageItemKind::Rect, rect, penWidth, pen, fill, style);
}

void PrintContext::AddEllipse(const QRectF& rect, double penWidth, const QColor& pen, const QColor& fill,
                              Qt::PenStyle style)
{
    AddShape(PageItemKind::Ellipse, rect, penWidth, pen, fill, style);
}

void PrintContext::AddShape(PageItemKind kind, const QRectF& rect, double penWidth, const QColor& pen,
                            const QColor& fill, Qt::PenStyle style)
{
    PageItem item;
    item.kind = kind;
    item.rect = rect;
    item.penWidth = penWidth;
    item.color = pen;
    item.fill = fill;
    item.penStyle = style;
    AddItem(std::move(item));
}

void PrintContext::AddImage(const QRectF& rect, const QImage& image, const QRectF& clip)
{
    PageItem item;
    item.kind = PageItemKind::Image;
    item.rect = rect;
    item.image = image;
    item.clip = clip;
    AddItem(std::move(item));
}

void PrintContext::AddAnchor(const QString& name)
{
    if (m_capture) {
        m_engine.m_capturedAnchors << name;
        return;
    }
    if (!m_engine.m_anchors.contains(name))
        m_engine.m_anchors.insert(name, PageNumber());
}

int PrintContext::AnchorPage(const QString& name) const
{
    return m_engine.m_previousAnchors.value(name, 0);
}

// --- Engine -------------------------------------------------------------------------

namespace {

// Views of a dataset stay still while a report runs over it.
class ControlsDisabled {
public:
    explicit ControlsDisabled(ClientDataSet* dataSet) : m_dataSet(dataSet)
    {
        if (m_dataSet)
            m_dataSet->DisableControls();
    }
    ~ControlsDisabled()
    {
        if (m_dataSet)
            m_dataSet->EnableControls();
    }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    ClientDataSet* m_dataSet;
};

bool hasRows(const ClientDataSet* dataSet)
{
    return dataSet && dataSet->Active() && !dataSet->IsEmpty();
}

// The fields a group expression names ("A + Ds.B").
QList<int> expressionFields(const ClientDataSet& dataSet, const QString& expression)
{
    QList<int> fields;
    for (QString term : expression.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        term = term.trimmed();
        const qsizetype dot = term.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            term = term.mid(dot + 1);
        if (!term.isEmpty())
            fields << dataSet.FieldByName(term)->Index();
    }
    return fields;
}

} // namespace

ReportEngine::ReportEngine() : m_ctx(*this), m_now(QDateTime::currentDateTime()) {}

void ReportEngine::Run(Report& report)
{
    m_report = &report;
    report.m_pageNumber = 0;
    bool printReport = true;
    if (report.BeforePrint)
        report.BeforePrint(report, printReport);
    if (!printReport)
        return;

    ClientDataSet* dataSet = report.DataSet();
    bool rows = false;
    bool pending = false; // OnNeedData has a row waiting
    const bool needData = !dataSet && report.OnNeedData;
    if (needData) {
        report.OnNeedData(report, pending);
        rows = pending;
    } else {
        rows = hasRows(dataSet);
    }
    if (rows || report.PrintIfEmpty()) {
        ControlsDisabled still(rows ? dataSet : nullptr);
        if (continuesPage(report))
            continuePage();
        else
            startPage(true);
        if (needData) {
            while (pending) {
                printRow(report.DetailBand(), report.SubDetails());
                pending = false;
                report.OnNeedData(report, pending);
            }
        } else if (rows) {
            runRows(*dataSet, report.Groups(), report.DetailBand(), report.SubDetails());
        }
        printChain(report.SummaryBand());
        // The footer is placed at the bottom; a report that continues this
        // page goes on where the flow stopped.
        const double flow = m_y;
        endPage(true);
        m_y = flow;
        m_pageOpen = true;
    }
    if (report.AfterPrint)
        report.AfterPrint(report);
}

QList<ReportPage> ReportEngine::Finish()
{
    const QString total = QString::number(m_pages.size());
    for (const TotalText& t : m_totals) {
        PageItem& item = m_pages[t.page].items[t.item];
        item.text.replace(QChar(kPageTotalMark), total);
        const double width = TextMetrics::Width(item.font, item.text);
        double x = t.box.left();
        if (t.alignment & Qt::AlignRight)
            x = t.box.right() - width;
        else if (t.alignment & Qt::AlignHCenter)
            x = t.box.left() + (t.box.width() - width) / 2;
        item.rect = QRectF(x, item.rect.top(), width, item.rect.height());
    }
    m_totals.clear();
    return std::move(m_pages);
}

void ReportEngine::startPage(bool first)
{
    const PageSetup& setup = m_report->Page();
    ReportPage p;
    p.number = int(m_pages.size()) + 1;
    p.pageSize = setup.pageSize;
    p.orientation = setup.orientation;
    p.size = setup.PaperSize();
    m_pages.append(std::move(p));
    m_report->m_pageNumber = m_pages.last().number;

    m_y = setup.margins.top();
    m_body = false;
    m_breakPending = false;
    m_column = 0;
    Band* footer = m_report->PageFooterBand();
    const double reserve = footer && footer->Enabled() ? footer->Height() : 0;
    m_bottom = page().size.height() - setup.margins.bottom() - reserve;

    if (m_report->OnStartPage)
        m_report->OnStartPage(*m_report);
    if (!first || m_report->FirstPageHeader())
        printChain(m_report->PageHeaderBand(), Place::PageTop);
    if (first)
        printChain(m_report->TitleBand());
    printChain(m_report->ColumnHeaderBand(), Place::PageTop);
    m_columnTop = m_y;
    m_pageTop = first ? laterPageTop() : m_y;
}

double ReportEngine::laterPageTop() const
{
    double y = m_report->Page().margins.top();
    for (Band* chain : {m_report->PageHeaderBand(), m_report->ColumnHeaderBand()})
        for (Band* b = chain; b; b = b->ChildBand())
            if (b->Enabled())
                y += b->Height();
    return y;
}

bool ReportEngine::continuesPage(const Report& report) const
{
    return report.ContinuePrevious() && m_pageOpen && !m_pages.isEmpty()
        && m_pages.last().size == report.Page().PaperSize();
}

void ReportEngine::continuePage()
{
    // The report goes on below the previous report's last band; that page
    // already has its header and footer.
    const PageSetup& setup = m_report->Page();
    m_report->m_pageNumber = page().number;
    m_breakPending = false;
    m_column = 0;
    Band* footer = m_report->PageFooterBand();
    const double reserve = footer && footer->Enabled() ? footer->Height() : 0;
    m_bottom = std::min(m_bottom, page().size.height() - setup.margins.bottom() - reserve);
    printChain(m_report->TitleBand());
    printChain(m_report->ColumnHeaderBand(), Place::PageTop);
    m_columnTop = m_y;
    m_pageTop = laterPageTop();
}

void ReportEngine::endPage(bool last)
{
    Band* footer = m_report->PageFooterBand();
    const qsizetype index = m_pages.size() - 1;
    if (footer && !(last && !m_report->LastPageFooter()) && m_footerPage != index)
        printBand(*footer, Place::PageFooter);
    m_footerPage = index;
    if (m_report->OnEndPage)
        m_report->OnEndPage(*m_report);
}

void ReportEngine::newPage()
{
    endPage(false);
    startPage(false);
}

void ReportEngine::printChain(Band* band, Place place)
{
    for (Band* b = band; b; b = b->ChildBand())
        printBand(*b, place);
}

bool ReportEngine::printBand(Band& band, Place place)
{
    if (!band.Enabled())
        return false;
    bool print = true;
    if (band.BeforePrint)
        band.BeforePrint(band, print);
    if (!print || !band.Enabled()) {
        if (band.AfterPrint)
            band.AfterPrint(band, false);
        return false;
    }
    // A band without height that forces a new page breaks before the next
    // band that takes space, so a break at the end leaves no blank page.
    if (place == Place::Flow && band.ForceNewPage() && m_body) {
        if (band.Height() > 0)
            newPage();
        else
            m_breakPending = true;
    }

    // Settle the controls; stretching ones make the band taller, keeping the
    // space the design left below them.
    QVarLengthArray<Settled, 32> settled;
    const double design = band.Height();
    double height = design;
    for (ReportControl* control : band.Controls()) {
        if (!control->Enabled() || control->Top() >= design)
            continue;
        m_ctx.m_source = control->objectName();
        const double need = control->PrintHeight(m_ctx);
        if (need > control->Height()) {
            const double gap = std::max(0.0, design - (control->Top() + control->Height()));
            height = std::max(height, control->Top() + need + gap);
        }
        settled.append({control, std::max(need, control->Height())});
    }
    m_ctx.m_source.clear();

    const PageSetup& setup = m_report->Page();
    const QMarginsF& margins = setup.margins;
    switch (place) {
    case Place::Flow:
        if (m_breakPending && height > 0)
            newPage();
        // Taller than a whole page: it starts here and goes on over the next
        // pages; else it moves to the next page when it does not fit (and
        // goes on from there when that page still has less room).
        if (height <= m_bottom - std::min(m_pageTop, m_columnTop) + 0.01 && m_y + height > m_bottom + 0.01 && m_body)
            nextPlace();
        if (height > 0 && m_y + height > m_bottom + 0.01) {
            printSplit(settled, height);
            m_body = true;
            if (band.AfterPrint)
                band.AfterPrint(band, true);
            return true;
        }
        if (band.AlignToBottom())
            m_y = std::max(m_y, m_bottom - height);
        break;
    case Place::PageTop: break;
    case Place::PageFooter: m_y = page().size.height() - margins.bottom() - height; break;
    }

    const double column = place == Place::Flow ? m_column * (setup.ColumnWidth() + setup.columnSpace) : 0;
    const QPointF origin(margins.left() + column, m_y);
    for (const Settled& s : settled) {
        m_ctx.m_source = s.control->objectName();
        const QRectF box(origin.x() + s.control->Left(), origin.y() + s.control->Top(), s.control->Width(), s.height);
        s.control->PrintControl(m_ctx, box);
    }
    m_ctx.m_source.clear();
    m_y += height;
    if (place == Place::Flow && height > 0)
        m_body = true;
    if (band.AfterPrint)
        band.AfterPrint(band, true);
    return true;
}

void ReportEngine::nextPlace()
{
    if (m_column + 1 < m_report->Page().columns && m_y > m_columnTop) {
        ++m_column;
        m_y = m_columnTop;
    } else {
        newPage();
    }
}

namespace {

// Items a cut between pages must not go through: a line of text, a
// picture, an ellipse. Lines and rectangles (rules, frames, backgrounds) are
// cut where the page ends.
bool whole(const PageItem& item)
{
    return item.kind == PageItemKind::Text || item.kind == PageItemKind::Image || item.kind == PageItemKind::Ellipse;
}

constexpr double kEps = 0.01;

} // namespace

void ReportEngine::printSplit(const QVarLengthArray<Settled, 32>& settled, double height)
{
    // The controls print once at the band's own origin; their items are
    // then shared out piece by piece, each piece as much of the band as the
    // page holds, cut between the lines of its texts.
    QList<PageItem> items;
    m_ctx.m_capture = &items;
    m_capturedTotals.clear();
    m_capturedAnchors.clear();
    for (const Settled& s : settled) {
        m_ctx.m_source = s.control->objectName();
        s.control->PrintControl(m_ctx, QRectF(s.control->Left(), s.control->Top(), s.control->Width(), s.height));
    }
    m_ctx.m_source.clear();
    m_ctx.m_capture = nullptr;

    double from = 0;
    bool first = true;
    for (;;) {
        const double limit = from + (m_bottom - m_y);
        double cut = height;
        if (limit < height - kEps) {
            // Up to the page's end, moved up above any line it would cut.
            cut = limit;
            for (bool moved = true; moved;) {
                moved = false;
                for (const PageItem& i : items)
                    if (whole(i) && i.rect.top() >= from - kEps && i.rect.top() < cut - kEps
                        && i.rect.bottom() > cut + kEps) {
                        cut = i.rect.top();
                        moved = true;
                    }
            }
            if (cut <= from + kEps) {
                // Not one line fits below what the page holds: the next
                // page; on an empty page a piece taller than the page goes
                // whole.
                if (m_y > m_columnTop + kEps) {
                    nextPlace();
                    continue;
                }
                cut = limit > from + kEps ? limit : height;
            }
        }
        const bool last = cut >= height - kEps;
        if (first) {
            // The band's headings anchor on the page where it starts.
            for (const QString& name : std::as_const(m_capturedAnchors))
                m_ctx.AddAnchor(name);
            first = false;
        }
        placePiece(items, from, cut, last);
        if (last) {
            m_y += height - from;
            break;
        }
        nextPlace();
        from = cut;
    }
    m_capturedTotals.clear();
    m_capturedAnchors.clear();
}

void ReportEngine::placePiece(const QList<PageItem>& items, double from, double to, bool last)
{
    const PageSetup& setup = m_report->Page();
    const double end = last ? std::numeric_limits<double>::max() : to;
    const QPointF shift(setup.margins.left() + m_column * (setup.ColumnWidth() + setup.columnSpace), m_y - from);
    QList<PageItem>& pageItems = page().items;
    for (qsizetype k = 0; k < items.size(); ++k) {
        PageItem item = items[k];
        switch (item.kind) {
        case PageItemKind::Text:
        case PageItemKind::Image:
        case PageItemKind::Ellipse:
            if (item.rect.top() < from - kEps || item.rect.top() >= end - kEps)
                continue;
            break;
        case PageItemKind::Line: {
            QPointF a = item.p1, b = item.p2;
            if (std::abs(a.y() - b.y()) < kEps) {
                if (a.y() < from - kEps || a.y() >= end - kEps)
                    continue;
            } else {
                // The part of the line within the piece.
                if (a.y() > b.y())
                    std::swap(a, b);
                if (b.y() <= from + kEps || a.y() >= end - kEps)
                    continue;
                const auto at = [&](double y) {
                    return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
                };
                const QPointF c = a.y() < from ? at(from) : a;
                const QPointF d = b.y() > end ? at(end) : b;
                item.p1 = c;
                item.p2 = d;
                item.rect = QRectF(c, d).normalized();
            }
            break;
        }
        case PageItemKind::Rect: {
            const double top = std::max(item.rect.top(), from);
            const double bottom = std::min(item.rect.bottom(), end);
            if (item.rect.height() > kEps ? bottom <= top + kEps : (item.rect.top() < from - kEps || item.rect.top() >= end - kEps))
                continue;
            item.rect = QRectF(item.rect.left(), top, item.rect.width(), std::max(0.0, bottom - top));
            break;
        }
        }
        item.rect.translate(shift);
        item.p1 += shift;
        item.p2 += shift;
        if (!item.clip.isEmpty())
            item.clip.translate(shift);
        if (item.rich.layout)
            item.rich.origin += shift;
        pageItems.append(std::move(item));
        for (const TotalText& t : m_capturedTotals)
            if (t.item == k)
                m_totals.push_back({m_pages.size() - 1, pageItems.size() - 1, t.box.translated(shift), t.alignment});
    }
}

void ReportEngine::printRow(Band* detail, const QList<SubDetailBand*>& subDetails)
{
    printChain(detail);
    for (SubDetailBand* sub : subDetails)
        runSubDetail(*sub);
}

void ReportEngine::runRows(ClientDataSet& dataSet, const QList<GroupBand*>& groups, Band* detail,
                           const QList<SubDetailBand*>& subDetails)
{
    // Group values of every row, worked out before printing so that a footer
    // prints while the dataset is still on its group's last row.
    const int rowCount = dataSet.RecordCount();
    const int groupCount = int(groups.size());
    std::vector<QVariant> keys;
    if (groupCount > 0) {
        keys.resize(size_t(rowCount) * size_t(groupCount));
        bool moves = false;
        for (int g = 0; g < groupCount; ++g) {
            GroupBand* group = groups[g];
            if (group->KeyFunction) {
                moves = true;
                continue;
            }
            const QList<int> fields = expressionFields(dataSet, group->Expression());
            for (int row = 0; row < rowCount; ++row) {
                QVariantList values;
                values.reserve(fields.size());
                for (int f : fields)
                    values << dataSet.valueAt(row, f);
                keys[size_t(row) * size_t(groupCount) + size_t(g)] = values;
            }
        }
        if (moves) {
            dataSet.First();
            for (int row = 0; row < rowCount && !dataSet.Eof(); ++row) {
                for (int g = 0; g < groupCount; ++g)
                    if (groups[g]->KeyFunction)
                        keys[size_t(row) * size_t(groupCount) + size_t(g)] = groups[g]->KeyFunction();
                dataSet.Next();
            }
        }
    }
    // The first group whose value differs between two rows.
    auto firstChange = [&](int a, int b) {
        for (int g = 0; g < groupCount; ++g)
            if (keys[size_t(a) * size_t(groupCount) + size_t(g)] != keys[size_t(b) * size_t(groupCount) + size_t(g)])
                return g;
        return groupCount;
    };

    dataSet.First();
    int previous = -1;
    while (!dataSet.Eof()) {
        const int row = dataSet.currentRow();
        for (int g = previous < 0 ? 0 : firstChange(previous, row); g < groupCount; ++g)
            printChain(groups[g]);
        printRow(detail, subDetails);
        // Handlers may have moved on; the row printed last is where the
        // dataset stands now.
        const int last = dataSet.currentRow();
        const int next = dataSet.Eof() || last + 1 >= rowCount ? -1 : last + 1;
        for (int g = groupCount - 1, end = next < 0 ? 0 : firstChange(last, next); g >= end; --g)
            printChain(groups[g]->FooterBand());
        previous = last;
        dataSet.Next();
    }
}

void ReportEngine::runSubDetail(SubDetailBand& subDetail)
{
    if (!subDetail.Enabled())
        return;
    ClientDataSet* dataSet = subDetail.DataSet();
    const bool rows = hasRows(dataSet);
    if (!rows && !subDetail.PrintIfEmpty())
        return;
    printChain(subDetail.HeaderBand());
    if (rows) {
        ControlsDisabled still(dataSet);
        runRows(*dataSet, subDetail.Groups(), &subDetail, subDetail.SubDetails());
    } else if (subDetail.BlankRowIfEmpty()) {
        printChain(&subDetail);
    }
    printChain(subDetail.FooterBand());
}

} // namespace vemo
