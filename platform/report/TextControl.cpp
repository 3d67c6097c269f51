/*
 * Measures and prints a control's text in two steps. PrintHeight takes the text through the
 * handlers, breaks it into lines and returns the height needed; Print draws those stored lines
 * into the box it is given. PrintHeight must therefore run before Print each time, or the lines of
 * an earlier text are drawn.
 */
#include "TextControl.h"

namespace vemo {

TextControl::TextControl(Band* band) : ReportControl(band) {}

double TextControl::LineHeight() const
{
    return TextMetrics::LineHeight(Font());
}

QList<TextLine> TextControl::LayoutText(const QString& text, const QFont& font, double width) const
{
    QList<TextLine> lines = BreakText(text, font, width, m_wordWrap);
    AlignLines(lines, width, m_alignment);
    return lines;
}

double TextControl::PrintHeight(PrintContext& ctx)
{
    QString text = ControlText(ctx);
    if (OnPrint)
        OnPrint(*this, text);
    if (OnPrintContext)
        OnPrintContext(*this, ctx, text);
    m_printedText = text;
    TextSettled(text);
    // Font and width are read after the handlers, so changes they make to the control count.
    m_lines = text.isEmpty() ? QList<TextLine>{} : LayoutText(text, Font(), Width());
    if (!m_autoStretch)
        return Height();
    return std::max(Height(), m_lines.size() * LineHeight());
}

void TextControl::Print(PrintContext& ctx, const QRectF& box)
{
    const QFont font = Font();
    const double lineHeight = TextMetrics::LineHeight(font);
    // Registered where the band is placed, not while it settles (it may
    // still move to the next page).
    if (m_anchor && !m_printedText.isEmpty())
        ctx.AddAnchor(m_printedText);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const double top = box.top() + i * lineHeight;
        if (i > 0 && top >= box.bottom() - 0.01)
            break;
        const TextLine& line = m_lines[i];
        if (line.text.isEmpty())
            continue;
        // The line was measured with the mark in it, so the full box width and the alignment are
        // passed instead of its position.
        if (line.text.contains(QChar(kPageTotalMark))) {
            ctx.AddTotalText(QRectF(box.left(), top, box.width(), lineHeight), line.text, font, FontColor(),
                             m_alignment);
            continue;
        }
        const double width = line.wordSpacing != 0 ? box.width() : line.width;
        ctx.AddText(QRectF(box.left() + line.x, top, width, lineHeight), line.text, font, FontColor(),
                    line.wordSpacing);
    }
}

} // namespace vemo

#include "moc_TextControl.cpp"
