#pragma once
// A data-aware lookup list: the bound field holds a key, the list dataset
// gives the keys (KeyField) and the texts shown for them (ListField).
//
// The box shows the list row whose key equals the field's value, and nothing
// when no row has it. Record forms keep only the stored row in the list
// dataset until the user drops the list down: dropDown() is emitted first, so
// the form can load the whole list then; the items follow the list dataset
// whenever it changes. Choosing an item puts the dataset in edit and stores
// its key; the Delete key clears the key (NULL) and the text.
//
// Without a data source the box keeps the key itself (a list to choose from
// that stores nothing anywhere): SetKeyValue shows the row of a key, and a
// choice keeps the key chosen.

#include "DataAwareControl.h"
#include "platform/data/ClientDataSet.h"

#include <QComboBox>
#include <QPointer>

namespace vemo {

class DBLookupComboBox : public QComboBox, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);
    // A list dataset that is a child of the combo goes after it: the combo
    // stops following it first.
    ~DBLookupComboBox() override;

    ClientDataSet* ListDataSet() const { return m_list; }
    void SetListDataSet(ClientDataSet* list);
    QString KeyField() const { return m_keyField; }
    void SetKeyField(const QString& name);
    QString ListField() const { return m_listField; }
    void SetListField(const QString& name);

    // The key of the row shown (NULL when none).
    QVariant KeyValue() const;
    // Without a data source: shows the list row of the key (none when no row
    // has it).
    void SetKeyValue(const QVariant& key);

    void showPopup() override;

Q_SIGNALS:
    // The list is about to drop down.
    void dropDown();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuildItems();
    void refresh();
    void choose(int index);
    int indexOfKey(const QVariant& key) const;

    QPointer<ClientDataSet> m_list;
    QString m_keyField;
    QString m_listField;
    bool m_loading = false;
    QVariant m_key; // the key kept without a data source
};

} // namespace vemo
