/*
 * Lays out formatted paragraphs and emits them as one page item per printed line. The setters only
 * store content; Content decides at each call which source applies. PrintHeight must run before
 * Print, because it breaks that content into lines and leaves them in m_laid, which Print walks
 * without looking at the content again. Layout coordinates are kLayoutScale times larger than
 * report pixels, so values are multiplied on the way into a QTextLayout and divided on the way
 * out.
 */
#include "ReportRichText.h"

#include "TextMeasure.h"

#include "platform/data/ClientDataSet.h"

#include <QTextLayout>

namespace vemo {

namespace {

Qt::Alignment qtAlignment(RichAlign align)
{
    switch (align) {
    case RichAlign::Left: break;
    case RichAlign::Center: return Qt::AlignHCenter;
    case RichAlign::Right: return Qt::AlignRight;
    case RichAlign::Justify: return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

QTextCharFormat charFormat(const RichCharFormat& format)
{
    QTextCharFormat f;
    // An invalid colour sets no foreground here; Print gives such text black.
    f.setFont(LayoutFont(format.Font()), QTextCharFormat::FontPropertiesAll);
    if (format.color.isValid())
        f.setForeground(format.color);
    return f;
}

// The run that holds the character at position pos of the paragraph.
const RichRun* runAt(const QList<RichRun>& runs, int pos)
{
    // With runs of 5 and 3 characters, position 5 fails 5 < 5, start becomes 5, and 5 < 8 picks
    // the second run. A position past the end gets the last run, and null comes back only for an
    // empty list.
    int start = 0;
    for (const RichRun& run : runs) {
        if (pos < start + run.text.size())
            return &run;
        start += int(run.text.size());
    }
    return runs.isEmpty() ? nullptr : &runs.last();
}

} // namespace

ReportRichText::ReportRichText(Band* band) : ReportControl(band) {}

ReportRichText::~ReportRichText() = default;

void ReportRichText::SetRtf(const QString& rtf)
{
    // Text without the RTF signature stays plain, so it keeps following the control's font.
    if (!IsRtf(rtf)) {
        SetPlainText(rtf);
        return;
    }
    m_document = ReadRtf(rtf);
    m_plain = false;
}

void ReportRichText::SetRtf(const QByteArray& rtf)
{
    SetRtf(DecodeWindows1252(rtf));
}

void ReportRichText::SetPlainText(const QString& text)
{
    m_plainText = text;
    m_plain = true;
    m_document = {};
}

void ReportRichText::SetDocument(const RichDocument& document)
{
    m_document = document;
    m_plain = false;
}

RichDocument ReportRichText::Content() const
{
    // Read at each call, so a font or colour set after SetPlainText still applies.
    const RichCharFormat own = RichCharFormat::FromFont(Font(), FontColor());
    if (m_dataSet && !m_dataField.isEmpty()) {
        // A closed or empty dataset prints nothing; the stored content does not stand in for it.
        if (!m_dataSet->Active() || m_dataSet->IsEmpty())
            return {};
        const QString text = m_dataSet->FieldByName(m_dataField)->AsString();
        return IsRtf(text) ? ReadRtf(text) : RichDocument::FromPlainText(text, own);
    }
    if (m_plain)
        return RichDocument::FromPlainText(m_plainText, own);
    return m_document;
}

QStringList ReportRichText::Lines() const
{
    return Content().Lines();
}

double ReportRichText::PrintHeight(PrintContext&)
{
    const RichDocument doc = Content();
    // Without this, the paragraphs of an earlier call would print again.
    m_laid.clear();
    double y = 0;
    const double width = Width();
    for (const RichParagraph& p : doc.paragraphs) {
        // Added before top is taken, so top is where the first line starts: 8 before, one line of
        // 20 and 4 after give top 8 and a total of 32.
        y += p.spaceBefore;
        Paragraph laid;
        laid.runs = p.runs;
        laid.markFormat = p.markFormat;
        laid.justified = p.alignment == RichAlign::Justify;
        laid.top = y;
        const QString text = p.Text();
        auto layout = std::make_shared<QTextLayout>(text, LayoutFont(p.markFormat.Font()), TextLayoutDevice());
        QTextOption option = LayoutTextOption();
        option.setWrapMode(QTextOption::WordWrap);
        option.setAlignment(qtAlignment(p.alignment));
        layout->setTextOption(option);
        QList<QTextLayout::FormatRange> formats;
        int start = 0;
        for (const RichRun& run : p.runs) {
            formats << QTextLayout::FormatRange{start, int(run.text.size()), charFormat(run.format)};
            start += int(run.text.size());
        }
        layout->setFormats(formats);
        layout->beginLayout();
        double ly = 0;
        bool first = true;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // A left indent of 24 with a first indent of -24 starts the first line at 0 and the
            // others at 24.
            const double indent = p.leftIndent + (first ? p.firstIndent : 0);
            // The minimum of 1 keeps the width positive when the indents use up the whole control.
            line.setLineWidth(std::max(1.0, width - indent - p.rightIndent) * kLayoutScale);
            line.setPosition(QPointF(indent * kLayoutScale, ly));
            ly += line.height();
            first = false;
        }
        layout->endLayout();
        laid.layout = std::move(layout);
        y += ly / kLayoutScale + p.spaceAfter;
        m_laid << laid;
    }
    m_laidHeight = y;
    // Stretching only grows: text 32 high in a control of 40 still reports 40.
    return m_autoStretch ? std::max(Height(), y) : Height();
}

void ReportRichText::Print(PrintContext& ctx, const QRectF& box)
{
    // Spans all paragraphs, so the first line prints even in a box too short for it.
    bool firstLine = true;
    for (const Paragraph& p : m_laid) {
        const QTextLayout& layout = *p.layout;
        const QPointF origin(box.left(), box.top() + p.top);
        const QString text = layout.text();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const double top = origin.y() + line.y() / kLayoutScale;
            // Only the line's top is tested: with the bottom at 100, a line starting at 95 prints
            // whole and one at 99.995 ends the print.
            if (!firstLine && top >= box.bottom() - 0.01)
                return;
            firstLine = false;
            QString lineText = text.mid(line.textStart(), line.textLength());
            while (!lineText.isEmpty() && (lineText.back().isSpace() || lineText.back() == QChar::LineSeparator))
                lineText.chop(1);
            // Blank lines yield no item; their height is already in the positions of later lines.
            if (lineText.trimmed().isEmpty())
                continue;
            // An item has one font and one colour, taken from the run at the line's start. The
            // layout and line index set below keep the formatting of the whole line.
            const RichRun* run = runAt(p.runs, line.textStart());
            const RichCharFormat& format = run ? run->format : p.markFormat;
            // Justified lines fill the line; others where the alignment puts
            // their text.
            const bool fullWidth = p.justified && i < layout.lineCount() - 1;
            const QRectF natural = line.naturalTextRect();
            PageItem item;
            item.kind = PageItemKind::Text;
            item.rect = QRectF(origin.x() + (fullWidth ? line.x() : natural.x()) / kLayoutScale, top,
                               (fullWidth ? line.width() : natural.width()) / kLayoutScale,
                               line.height() / kLayoutScale);
            item.text = lineText;
            item.font = format.Font();
            item.color = format.color.isValid() ? format.color : QColor(Qt::black);
            item.rich.layout = p.layout;
            item.rich.line = i;
            item.rich.origin = origin;
            ctx.AddItem(std::move(item));
        }
    }
}

} // namespace vemo

#include "moc_ReportRichText.cpp"
