/*
 * Maps a field's integer to a list position by subtracting the offset, and a user's choice back by
 * adding it.
 */
#include "DBIndexComboBox.h"

#include "FieldLink.h"
#include "platform/data/ClientDataSet.h"

#include <QKeyEvent>

namespace vemo {

DBIndexComboBox::DBIndexComboBox(QWidget* parent) : QComboBox(parent), DataAwareControl(this)
{
    setEditable(false);
    connect(link(), &FieldLink::dataChanged, this, &DBIndexComboBox::refresh);
    // activated: the user's choice only, never a change made by code.
    connect(this, &QComboBox::activated, this, &DBIndexComboBox::chosen);
    refresh();
}

void DBIndexComboBox::SetOffset(int offset)
{
    m_offset = offset;
    refresh();
}

void DBIndexComboBox::refresh()
{
    const Field* f = field();
    const QSignalBlocker block(this);
    // With offset 1, a stored 3 selects index 2; a null or missing field selects nothing.
    setCurrentIndex(f && !f->IsNull() ? f->AsInteger() - m_offset : -1);
}

void DBIndexComboBox::chosen(int index)
{
    // When the write is refused, the box already shows the new choice, so it is reset from the
    // field.
    if (!link()->write([&](Field& f) { f.SetAsInteger(index + m_offset); }))
        refresh();
}

void DBIndexComboBox::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Printable keys would otherwise make the combo jump to a matching item; arrows still reach
    // the base class.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace || (!text.isEmpty() && text.at(0).isPrint())) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace vemo

#include "moc_DBIndexComboBox.cpp"
