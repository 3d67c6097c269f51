#pragma once
// A data-aware editable combo box: the field holds the text itself. The list
// offers ready values; choosing one stores its text, and any other text can
// be typed as in a DBEdit (the box's line edit is one, bound to the same
// field). Typed texts are not added to the list.

#include <QComboBox>

namespace vemo {

class DataSource;
class DBEdit;

class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setDataField(const QString& name);
    DBEdit* edit() const { return m_edit; }
    // Replaces the items offered; the text shown stays the field's.
    void SetItems(const QStringList& items);

private:
    void chosen(int index);

    DBEdit* m_edit;
};

} // namespace vemo
