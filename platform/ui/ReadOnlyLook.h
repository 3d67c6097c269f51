#pragma once
// The look of a control that may or may not be changed.
//
// Read-only: background grey 15461355 (#EBEBEB), no tab stop (the control is
// still reached with the mouse), and read-only where the control has such a
// state (line edits, text edits, spin boxes and date edits, data-aware grids).
// Editable: the window colour, a tab stop, writable.

#include <QColor>

class QWidget;

namespace vemo {

// The grey of controls that may not be changed.
inline QColor ReadOnlyColor()
{
    return QColor(0xEB, 0xEB, 0xEB);
}

void SetReadOnlyLook(QWidget* widget, bool readOnly);

} // namespace vemo
