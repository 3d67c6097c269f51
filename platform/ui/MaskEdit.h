#pragma once
// A line edit typed through one of the system's edit masks
// ("99.999.999/9999-99;0; ", "(99)9999-9999;0;_", "!99/99/9999;1; "), not
// bound to a field.
//
// Text() is the stored form of what is shown (literals left out by a ";0"
// mask, kept with a ";1" mask); SetText lays a stored value over the mask;
// EditText() is what the edit shows.

#include "platform/data/EditMask.h"

#include <QLineEdit>

namespace vemo {

class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget* parent = nullptr);

    QString EditMask() const { return m_mask.mask(); }
    void SetEditMask(const QString& mask);

    QString Text() const;
    void SetText(const QString& value);
    QString EditText() const { return displayText(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    vemo::EditMask m_mask;
};

// A click in a masked edit right of the first position not filled yet puts
// the cursor on that position, so that what is typed next fills the value
// from there instead of falling past the mask's end. Masked edits (MaskEdit,
// DBEdit) call it after the click placed the cursor.
void pCursorNaPrimeiraVaga(QLineEdit* Edit, const vemo::EditMask& Mask);

} // namespace vemo
