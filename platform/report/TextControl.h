#pragma once
// The base of the controls that print text: labels, data-bound texts, memos
// and system data.
//
// Each print takes the control's text, hands it to OnPrint (which may change
// it), breaks it into lines (WordWrap) and places them by Alignment, which
// may be Qt::AlignJustify. Without AutoStretch the lines that start below the
// control's height are not printed; with it the control, and its band, grow
// to hold them all.
//
// A control class of its own changes the line breaking by overriding
// LayoutText, or draws its text itself by overriding Print.

#include "ReportControl.h"
#include "TextMeasure.h"

#include <functional>

namespace vemo {

class TextControl : public ReportControl {
    Q_OBJECT
public:
    explicit TextControl(Band* band);

    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment) { m_alignment = alignment & Qt::AlignHorizontal_Mask; }
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool on) { m_wordWrap = on; }
    bool AutoStretch() const { return m_autoStretch; }
    void SetAutoStretch(bool on) { m_autoStretch = on; }

    // The text about to print; the handler may replace it.
    std::function<void(TextControl&, QString& text)> OnPrint;
    // The same, with what the pass knows (the page, the anchors of the
    // previous pass); runs after OnPrint.
    std::function<void(TextControl&, PrintContext& ctx, QString& text)> OnPrintContext;

    // The text printed registers an anchor of the same name on the page it
    // prints on (an empty text none): the headings a table of contents finds.
    bool Anchor() const { return m_anchor; }
    void SetAnchor(bool on) { m_anchor = on; }

    // The text and lines of the current print (set by PrintHeight).
    const QString& PrintedText() const { return m_printedText; }
    const QList<TextLine>& PrintedLines() const { return m_lines; }
    // Height of one line in the control's font.
    double LineHeight() const;

    double PrintHeight(PrintContext& ctx) override;
    void Print(PrintContext& ctx, const QRectF& box) override;

protected:
    // The text this print starts from, before OnPrint.
    virtual QString ControlText(const PrintContext& ctx) const = 0;
    // The lines of the text in a box of the given width, placed by the
    // alignment.
    virtual QList<TextLine> LayoutText(const QString& text, const QFont& font, double width) const;
    // Called once the text of the print is known, before it is laid out.
    virtual void TextSettled(const QString& text) { Q_UNUSED(text); }

private:
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_wordWrap = false;
    bool m_autoStretch = false;
    bool m_anchor = false;
    QString m_printedText;
    QList<TextLine> m_lines;
};

} // namespace vemo
