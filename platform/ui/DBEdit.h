#pragma once
// A data-aware line edit bound to one field of a data source.
//
// It shows the field's edit text while it has the focus and its display text
// otherwise; a field with an edit mask is shown and typed through that mask
// (the stored value is EditMask::valueFromText of what is shown, so a
// ";0; " mask stores only the digits). Strings are limited to the field's
// size.
//
// Typing puts the dataset in edit (a before-edit handler that aborts, such as
// a rights refusal, puts the field's text back) and stores every text that
// converts to the field's type at once, so a post started anywhere else finds
// the value already in the field. A text that does not convert yet (a date
// half typed) waits; leaving the edit or pressing Enter stores it, and a
// conversion error ("'31/02/2026' is not a valid date") goes through the
// event guard. A read-only or calculated field refuses typing.

#include "DataAwareControl.h"
#include "platform/data/EditMask.h"

#include <QLineEdit>

namespace vemo {

class DBEdit : public QLineEdit, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    // Whether the text shown has not been stored yet (it does not convert).
    bool pending() const { return m_pending; }
    // Stores a pending text, reporting a conversion error through the guard;
    // true when nothing is left pending.
    bool commit();

protected:
    // The mask used when the field has none (date edits bring their own).
    void setFallbackEditMask(const QString& mask);
    // Assigns the stored form of the text to the field (may raise).
    virtual void assignText(Field& field, const QString& value);
    // Shows the field's value again (drops a pending text).
    void refresh();

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void onTextEdited();
    QString valueText() const;
    bool store();

    vemo::EditMask m_mask;
    QString m_fallbackMask;
    bool m_pending = false;
};

} // namespace vemo
