/*
 * Holds the dataset that bound controls look at and announces each switch, including the one
 * forced by the dataset's destruction.
 */
#include "DataSource.h"

#include "platform/data/ClientDataSet.h"

namespace vemo {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::DataSource(ClientDataSet* dataSet, QObject* parent) : QObject(parent)
{
    SetDataSet(dataSet);
}

void DataSource::SetDataSet(ClientDataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    // Without this, the later destruction of the old dataset would clear the new one.
    if (m_dataSet)
        disconnect(m_dataSet, &QObject::destroyed, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet)
        connect(dataSet, &QObject::destroyed, this, [this] {
            m_dataSet = nullptr;
            Q_EMIT dataSetChanged(nullptr);
        });
    Q_EMIT dataSetChanged(dataSet);
}

} // namespace vemo

#include "moc_DataSource.cpp"
