#pragma once
// What data-aware controls bind to: a holder of one client dataset that can
// be switched at run time (the main grid's source moves from one module's
// dataset to the next). Controls follow the dataset's own signals and re-bind
// when the source switches.

#include "platform/data/ClientDataSet.h"

#include <QObject>
#include <QPointer>

namespace vemo {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(ClientDataSet* dataSet, QObject* parent = nullptr);

    ClientDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(ClientDataSet* dataSet);
    // Whether the controls may put a browsing dataset in edit (on by
    // default); off, a control cannot change a row the form has not put in
    // edit itself.
    bool AutoEdit() const { return m_autoEdit; }
    void SetAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }

Q_SIGNALS:
    // The source now holds another dataset (or none).
    void dataSetChanged(vemo::ClientDataSet* dataSet);

private:
    QPointer<ClientDataSet> m_dataSet;
    bool m_autoEdit = true;
};

} // namespace vemo
