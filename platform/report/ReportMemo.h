#pragma once
// A memo: lines of text that wrap at the control's width (WordWrap is on at
// first) and may be justified (Qt::AlignJustify) and stretch (AutoStretch).

#include "TextControl.h"

#include <QStringList>

namespace vemo {

class ReportMemo : public TextControl {
    Q_OBJECT
public:
    explicit ReportMemo(Band* band);

    QStringList& Lines() { return m_lines; }
    const QStringList& Lines() const { return m_lines; }
    void SetLines(const QStringList& lines) { m_lines = lines; }
    // The lines as one text (line breaks between them), and setting them from one.
    QString Text() const { return m_lines.join(QLatin1Char('\n')); }
    void SetText(const QString& text);

protected:
    QString ControlText(const PrintContext& ctx) const override;

private:
    QStringList m_lines;
};

} // namespace vemo
