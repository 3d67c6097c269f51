/*
 * Fills the combo from the list dataset, with each row's formatted text as the item and its key as
 * the item data. Any change in the list rebuilds all items, then refresh selects the one matching
 * the bound field's value, or the key kept here when there is no field. Choices and the Delete key
 * write through the link, then refresh again so the box shows what was really stored.
 */
#include "DBLookupComboBox.h"

#include "EventGuard.h"
#include "FieldLink.h"
#include "platform/data/ClientDataSet.h"

#include <QKeyEvent>

#include <utility>

namespace vemo {

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), DataAwareControl(this)
{
    setEditable(false);
    connect(link(), &FieldLink::dataChanged, this, &DBLookupComboBox::refresh);
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::choose);
}

DBLookupComboBox::~DBLookupComboBox()
{
    // A child list is destroyed by the QObject base, after this class's members are gone; its
    // signal must not reach rebuildItems then.
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
}

void DBLookupComboBox::SetListDataSet(ClientDataSet* list)
{
    if (m_list == list)
        return;
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    if (list) {
        connect(list, &ClientDataSet::dataSetChanged, this, &DBLookupComboBox::rebuildItems);
        connect(list, &ClientDataSet::rowInserted, this, &DBLookupComboBox::rebuildItems);
        connect(list, &ClientDataSet::rowRemoved, this, &DBLookupComboBox::rebuildItems);
        connect(list, &ClientDataSet::rowChanged, this, &DBLookupComboBox::rebuildItems);
        // The QPointer is already null when this arrives, so the rebuild just empties the box.
        connect(list, &QObject::destroyed, this, &DBLookupComboBox::rebuildItems);
    }
    rebuildItems();
}

void DBLookupComboBox::SetKeyField(const QString& name)
{
    m_keyField = name;
    rebuildItems();
}

void DBLookupComboBox::SetListField(const QString& name)
{
    m_listField = name;
    rebuildItems();
}

void DBLookupComboBox::rebuildItems()
{
    // The previous value is restored rather than false, so nested loads don't lift the guard
    // early.
    const bool wasLoading = std::exchange(m_loading, true);
    clear();
    const Field* key = m_list && m_list->Active() ? m_list->FindField(m_keyField) : nullptr;
    const Field* text = m_list && m_list->Active() ? m_list->FindField(m_listField) : nullptr;
    if (key && text) {
        // Rows are read in place: the list's cursor stays where it is.
        for (int row = 0; row < m_list->RecordCount(); ++row) {
            const QVariant value = m_list->valueAt(row, text->Index());
            addItem(text->formatValue(value, true), m_list->valueAt(row, key->Index()));
        }
    }
    m_loading = wasLoading;
    refresh();
}

int DBLookupComboBox::indexOfKey(const QVariant& key) const
{
    const Field* f = field();
    // A data source whose field isn't found matches nothing, rather than falling back to the kept
    // key.
    if ((!f && dataSource()) || !key.isValid() || key.isNull())
        return -1;
    for (int i = 0; i < count(); ++i) {
        // The item's key is brought to the field's type before comparing; with duplicate keys the
        // first row wins.
        const QVariant itemKey = f ? coerceValue(itemData(i), f->DataType()) : itemData(i);
        if (itemKey.isValid() && itemKey == key)
            return i;
    }
    return -1;
}

void DBLookupComboBox::refresh()
{
    const Field* f = field();
    const bool wasLoading = std::exchange(m_loading, true);
    setCurrentIndex(f ? indexOfKey(f->Value()) : indexOfKey(m_key));
    m_loading = wasLoading;
}

void DBLookupComboBox::SetKeyValue(const QVariant& key)
{
    // Kept even if no row has it yet, so a later rebuild can still select it.
    m_key = key;
    refresh();
}

QVariant DBLookupComboBox::KeyValue() const
{
    return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
}

void DBLookupComboBox::choose(int index)
{
    if (m_loading)
        return;
    const QVariant key = index >= 0 ? itemData(index) : QVariant();
    if (!dataSource())
        m_key = key;
    else
        link()->write([&](Field& f) { f.SetValue(key); });
    refresh();
}

void DBLookupComboBox::showPopup()
{
    // Emitted before the popup opens, so rows loaded by a handler are already items when it shows.
    Guard([this] { Q_EMIT dropDown(); });
    QComboBox::showPopup();
}

void DBLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        // Cleared before refresh, which would otherwise select the old key again.
        if (!dataSource())
            m_key = QVariant();
        link()->write([](Field& f) { f.Clear(); });
        refresh();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace vemo

#include "moc_DBLookupComboBox.cpp"
