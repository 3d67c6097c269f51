#pragma once
// A text bound to a field: prints the field's display text in the current
// row of its dataset (memo fields their whole text), or nothing while the
// dataset is closed or empty.

#include "TextControl.h"

namespace vemo {

class ClientDataSet;

class ReportDBText : public TextControl {
    Q_OBJECT
public:
    explicit ReportDBText(Band* band);

    ClientDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(ClientDataSet* dataSet) { m_dataSet = dataSet; }
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString& field) { m_dataField = field; }

protected:
    QString ControlText(const PrintContext& ctx) const override;

private:
    ClientDataSet* m_dataSet = nullptr;
    QString m_dataField;
};

} // namespace vemo
