#pragma once
// A label: a fixed caption. With AutoSize (and no word wrap) its width
// follows the caption in its font, keeping its left edge (its right edge when
// right-aligned, its centre when centred); a hidden auto-sizing label serves
// to measure a text.

#include "TextControl.h"

namespace vemo {

class ReportLabel : public TextControl {
    Q_OBJECT
public:
    explicit ReportLabel(Band* band);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);

protected:
    QString ControlText(const PrintContext& ctx) const override;
    void TextSettled(const QString& text) override;
    void FontChanged() override;

private:
    void fitWidth(const QString& text);

    QString m_caption;
    bool m_autoSize = false;
};

} // namespace vemo
