#include "MaskEdit.h"

namespace vemo {

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {}

void pCursorNaPrimeiraVaga(QLineEdit* Edit, const vemo::EditMask& Mask)
{
    if (Mask.isEmpty() || Edit->hasSelectedText())
        return;
    const int vaga = Mask.firstUnfilledPosition(Edit->displayText());
    if (vaga >= 0 && Edit->cursorPosition() > vaga)
        Edit->setCursorPosition(vaga);
}

void MaskEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    pCursorNaPrimeiraVaga(this, m_mask);
}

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

#include "moc_MaskEdit.cpp"
