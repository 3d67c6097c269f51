#pragma once
// The binding part that every data-aware control shares: a control derives
// from its Qt widget and from this, and gets the data source, the field name
// and the field through its FieldLink.

#include "FieldLink.h"

namespace vemo {

class DataAwareControl {
public:
    DataSource* dataSource() const { return m_link->dataSource(); }
    void setDataSource(DataSource* source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->dataField(); }
    void setDataField(const QString& name) { m_link->setDataField(name); }
    // The bound field of an active dataset, null otherwise.
    Field* field() const { return m_link->field(); }
    FieldLink* link() const { return m_link; }

protected:
    // The link is a child of the control's widget.
    explicit DataAwareControl(QObject* control) : m_link(new FieldLink(control)) {}
    ~DataAwareControl() = default;
    DataAwareControl(const DataAwareControl&) = delete;
    DataAwareControl& operator=(const DataAwareControl&) = delete;

private:
    FieldLink* m_link;
};

} // namespace vemo
