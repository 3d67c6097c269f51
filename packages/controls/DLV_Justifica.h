#pragma once
// Justified text controls: a memo and a field-bound rich-text control whose
// text can print flush with both edges, and a printed check box.
//
// Justification (Justifica_Texto) breaks the text into lines word by word:
// runs of blanks and line breaks count as one separator, a line break ends
// the paragraph and empty lines are not reproduced. A word joins the line
// when the line's width plus the word's (the joining blank not counted) fits
// the box, so a line may pass the box by less than a blank; every full line
// is spread (or narrowed) to the box's width over its blanks, and the last
// line of a paragraph stays flush left. A word wider than the box on an
// empty line leaves an empty line and stands alone on the next.
//
// The controls justify only with Alignment taAllJustify and a Width of at
// least 200 pixels; otherwise they print as their base, left aligned (their
// Alignment replaces the base's, which stays left).

#include "platform/report/ReportCheckBox.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportRichText.h"

#include <QStringList>

namespace vemo::dlv {

enum TAlin { taRightJustify, taCenter, taLeftJustify, taAllJustify };

// Narrower controls do not justify.
constexpr double kLarguraMinimaJustifica = 200;

// The lines of the text (the list's lines, each ending a paragraph) in a box
// of the given width: each line's text, natural width and the extra width of
// each of its blanks.
QList<TextLine> Justifica_Texto(const QStringList& Lines, const QFont& font, double width);

class TQRDLV_Memo : public ReportMemo {
    Q_OBJECT
public:
    // taAllJustify, AutoStretch on, Width 201, and the designer's hint lines.
    explicit TQRDLV_Memo(Band* band);

    TAlin Alignment() const { return m_alin; }
    void SetAlignment(TAlin alin) { m_alin = alin; }

    void Print(PrintContext& ctx, const QRectF& box) override;

protected:
    QList<TextLine> LayoutText(const QString& text, const QFont& font, double width) const override;

private:
    bool justifica() const;

    TAlin m_alin = taAllJustify;
};

class TQRDLV_DBRich : public ReportRichText {
    Q_OBJECT
public:
    explicit TQRDLV_DBRich(Band* band);

    TAlin Alignment() const { return m_alin; }
    void SetAlignment(TAlin alin) { m_alin = alin; }

    double PrintHeight(PrintContext& ctx) override;
    void Print(PrintContext& ctx, const QRectF& box) override;

private:
    bool justifica() const;

    TAlin m_alin = taRightJustify;
    QList<TextLine> m_lines;
};

// A frame, crossed by its diagonals when Checked.
class TQRDLV_Check : public ReportCheckBox {
    Q_OBJECT
public:
    using ReportCheckBox::ReportCheckBox;
};

} // namespace vemo::dlv
