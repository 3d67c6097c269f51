#include "UAppMessage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vemo {

namespace {

// Controls whose arrows keep their own meaning: memos and rich texts (plain
// and data-aware), grids, buttons, radio buttons and combo boxes (plain,
// data-aware and lookup). A check box is not among them.
bool mantemSetas(const QWidget* w)
{
    if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w))
        return true;
    if (qobject_cast<const QAbstractButton*>(w))
        return !qobject_cast<const QCheckBox*>(w);
    // An editor inside one of those (a combo box's line edit, a grid's cell
    // editor) belongs to it.
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractItemView*>(p))
            return true;
    }
    return false;
}

class FiltroSetas : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override { return pAppMessage(receiver, event); }
};

} // namespace

bool pAppMessage(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Down && key->key() != Qt::Key_Up)
        return false;
    QWidget* focused = QApplication::focusWidget();
    if (!focused || mantemSetas(focused))
        return false;
    // The same move a Tab (Backtab) key press makes.
    QKeyEvent tab(QEvent::KeyPress, key->key() == Qt::Key_Down ? Qt::Key_Tab : Qt::Key_Backtab,
                  key->key() == Qt::Key_Down ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::sendEvent(focused, &tab);
    return true;
}

void pInstalaAppMessage()
{
    static FiltroSetas* filtro = nullptr;
    if (filtro)
        return;
    filtro = new FiltroSetas(qApp);
    qApp->installEventFilter(filtro);
}

} // namespace vemo
