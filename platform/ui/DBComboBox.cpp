#include "DBComboBox.h"

#include "DBEdit.h"
#include "FieldLink.h"
#include "platform/data/Field.h"

namespace vemo {

namespace {

// The line edit of the box, shown again from the field after the combo box
// wrote an item's text into it by itself.
class ComboEdit : public DBEdit {
public:
    using DBEdit::DBEdit;
    using DBEdit::refresh;
};

} // namespace

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), m_edit(new ComboEdit(this))
{
    setEditable(true);
    setLineEdit(m_edit);
    setInsertPolicy(QComboBox::NoInsert);
    // No inline completion: the text shown is always what the field holds.
    setCompleter(nullptr);
    // activated: the user's choice only, never a change made by code.
    connect(this, &QComboBox::activated, this, &DBComboBox::chosen);
}

void DBComboBox::setDataSource(DataSource* source)
{
    m_edit->setDataSource(source);
}

void DBComboBox::setDataField(const QString& name)
{
    m_edit->setDataField(name);
}

void DBComboBox::SetItems(const QStringList& items)
{
    {
        const QSignalBlocker block(this);
        clear();
        addItems(items);
        setCurrentIndex(-1);
    }
    static_cast<ComboEdit*>(m_edit)->refresh();
}

void DBComboBox::chosen(int index)
{
    const QString texto = itemText(index);
    // Refused or stored, the box shows what the field holds.
    m_edit->link()->write([&](Field& f) { f.SetText(texto); });
    static_cast<ComboEdit*>(m_edit)->refresh();
}

} // namespace vemo

#include "moc_DBComboBox.cpp"
