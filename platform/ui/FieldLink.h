#pragma once
// The binding that every data-aware control uses: a data source, a field
// name, and the dataset's signals turned into one "show the value again".
//
// The field is looked up by name on every use, so a dataset that recreates
// its fields when it reloads never leaves a control with a stale field.
//
// Writing goes through write(): it puts the dataset in edit (a before-edit
// handler that aborts, such as a rights refusal, refuses the change) and
// assigns the field, all inside the event guard. While a control edits or
// writes, the dataset's notices are not echoed back to it, so the text being
// typed is left alone.

#include "DataSource.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace vemo {

class ClientDataSet;
class Field;

class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QObject* parent = nullptr);

    DataSource* dataSource() const { return m_source; }
    void setDataSource(DataSource* source);
    QString dataField() const { return m_fieldName; }
    void setDataField(const QString& name);

    // The source's dataset, null when there is none.
    ClientDataSet* dataSet() const;
    // The bound field of an active dataset, null otherwise.
    Field* field() const;
    // Whether the field may be changed: the dataset is active and the field is
    // neither read-only nor calculated.
    bool canModify() const;
    // Whether the dataset is in edit or insert state.
    bool editing() const;

    // Puts the dataset in edit; false when it refused (the refusal went
    // through the guard) or the source does not allow its controls to
    // (DataSource::AutoEdit).
    bool edit();
    // Edits and runs assign on the field inside the guard; false when the
    // dataset refused or assign failed.
    bool write(const std::function<void(Field&)>& assign);
    bool writing() const { return m_writing; }
    // Run by the bound dataset at the start of each Post: the control writes
    // a text it still holds (without the guard: an error stops the post).
    void setUpdateRecordHook(std::function<void()> hook) { m_updateHook = std::move(hook); }

Q_SIGNALS:
    // The control should show the field's value again: another record, a
    // reload, a state change, a change of the field by someone else.
    void dataChanged();

private:
    void bindDataSet(ClientDataSet* dataSet);
    void notify();
    void onFieldChanged(Field* field);
    void onRowChanged(int row);

    QPointer<DataSource> m_source;
    QPointer<ClientDataSet> m_bound;
    QString m_fieldName;
    bool m_writing = false;
    std::function<void()> m_updateHook;
};

} // namespace vemo
