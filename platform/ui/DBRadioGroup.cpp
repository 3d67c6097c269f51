/*
 * Keeps a set of radio buttons in step with one dataset field, in both directions. The button ids
 * are the item positions, so an id reported by the group indexes the value list directly. A change
 * announced by the link leads to refresh, which reads the field; a click leads to clicked, which
 * writes it.
 */
#include "DBRadioGroup.h"

#include "FieldLink.h"
#include "platform/data/ClientDataSet.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace vemo {

DBRadioGroup::DBRadioGroup(QWidget* parent)
    : QGroupBox(parent), DataAwareControl(this), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    m_group->setExclusive(true);
    connect(link(), &FieldLink::dataChanged, this, &DBRadioGroup::refresh);
    // idClicked comes from clicks and not from setChecked, so refresh can move the check without
    // writing to the field.
    connect(m_group, &QButtonGroup::idClicked, this, &DBRadioGroup::clicked);
}

void DBRadioGroup::SetItems(const QStringList& items, const QStringList& values)
{
    m_items = items;
    m_values = values;
    rebuild();
}

void DBRadioGroup::SetColumns(int columns)
{
    m_columns = qMax(1, columns);
    rebuild();
}

int DBRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void DBRadioGroup::rebuild()
{
    for (QAbstractButton* b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    for (int i = 0; i < m_items.size(); ++i) {
        auto* b = new QRadioButton(m_items[i], this);
        m_group->addButton(b, i);
        // Filled row by row: with 3 columns, index 4 goes to row 1, column 1.
        m_layout->addWidget(b, i / m_columns, i % m_columns);
    }
    refresh();
}

void DBRadioGroup::refresh()
{
    const Field* f = field();
    int index = -1;
    if (f && !f->IsNull()) {
        const QVariant current = coerceValue(f->Value(), f->DataType());
        // The first match wins when two items store the same value.
        for (int i = 0; i < m_values.size() && index < 0; ++i) {
            bool ok = true;
            if (coerceValue(m_values[i], f->DataType(), &ok) == current && ok)
                index = i;
        }
    }
    // No button checked: the group must not be exclusive while it clears.
    m_group->setExclusive(false);
    for (QAbstractButton* b : m_group->buttons())
        b->setChecked(m_group->id(b) == index);
    m_group->setExclusive(true);
}

void DBRadioGroup::clicked(int index)
{
    if (index < 0 || index >= m_values.size())
        return;
    const QString value = m_values[index];
    // A refused write leaves the clicked button checked, so the field is read again.
    if (!link()->write([&](Field& f) { f.SetText(value); }))
        refresh();
}

} // namespace vemo

#include "moc_DBRadioGroup.cpp"
