#include "ReadOnlyLook.h"

#include "DBGrid.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vemo {

void SetReadOnlyLook(QWidget* widget, bool readOnly)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    const QColor colour = readOnly ? ReadOnlyColor() : QApplication::palette(widget).color(QPalette::Base);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);

    const int policy = widget->focusPolicy();
    widget->setFocusPolicy(Qt::FocusPolicy(readOnly ? policy & ~Qt::TabFocus : policy | Qt::TabFocus));

    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setReadOnly(readOnly);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setReadOnly(readOnly);
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        rich->setReadOnly(readOnly);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        spin->setReadOnly(readOnly);
    else if (auto* grid = qobject_cast<DBGrid*>(widget))
        grid->SetReadOnly(readOnly);
}

} // namespace vemo
