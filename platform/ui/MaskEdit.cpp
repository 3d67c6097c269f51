#include "MaskEdit.h"

namespace vemo {

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {}

void MaskEdit::SetEditMask(const QString& mask)
{
    const QString value = Text();
    m_mask = vemo::EditMask(mask);
    setInputMask(m_mask.toQtInputMask());
    SetText(value);
}

QString MaskEdit::Text() const
{
    return m_mask.isEmpty() ? text() : m_mask.valueFromText(displayText());
}

void MaskEdit::SetText(const QString& value)
{
    setText(m_mask.isEmpty() ? value : m_mask.formatText(value));
}

} // namespace vemo
