#pragma once
// A data-aware radio group: a titled box of radio buttons, one per item,
// laid out in columns; the bound field holds the value of the item chosen
// (values are texts converted to the field's type). The user's click puts
// the dataset in edit and stores the item's value; a field holding no item's
// value checks no button.

#include "DataAwareControl.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

namespace vemo {

class DBRadioGroup : public QGroupBox, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget* parent = nullptr);

    // The items shown and the value each stores (the same list length).
    void SetItems(const QStringList& items, const QStringList& values);
    QStringList Items() const { return m_items; }
    QStringList Values() const { return m_values; }
    void SetColumns(int columns);
    // The position of the checked item, -1 when none.
    int ItemIndex() const;

private:
    void rebuild();
    void refresh();
    void clicked(int index);

    QStringList m_items;
    QStringList m_values;
    int m_columns = 1;
    QButtonGroup* m_group;
    QGridLayout* m_layout;
};

} // namespace vemo
