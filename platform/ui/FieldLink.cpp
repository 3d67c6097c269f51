/*
 * Ties one control to one field through a data source and its dataset, looking the field up by
 * name on each use instead of keeping a pointer. Changes of source, dataset, record or field value
 * end in the one signal dataChanged, on which a control reads the field again. Writes go the other
 * way and put the dataset in edit first. Meanwhile m_writing holds back the dataset's
 * notifications, so a control is not refreshed in the middle of its own change.
 */
#include "FieldLink.h"

#include "DataSource.h"
#include "EventGuard.h"
#include "platform/data/ClientDataSet.h"

#include <utility>

namespace vemo {

FieldLink::FieldLink(QObject* parent) : QObject(parent) {}

void FieldLink::setDataSource(DataSource* source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source)
        connect(source, &DataSource::dataSetChanged, this, &FieldLink::bindDataSet);
    bindDataSet(source ? source->DataSet() : nullptr);
}

void FieldLink::setDataField(const QString& name)
{
    m_fieldName = name;
    Q_EMIT dataChanged();
}

void FieldLink::bindDataSet(ClientDataSet* dataSet)
{
    if (m_bound) {
        disconnect(m_bound, nullptr, this, nullptr);
        m_bound->RemoveUpdateRecordHooks(this);
    }
    m_bound = dataSet;
    if (dataSet) {
        // m_updateHook is read when the hook runs, so it can be set or replaced after the binding.
        dataSet->AddUpdateRecordHook(this, [this] {
            if (m_updateHook)
                m_updateHook();
        });
        connect(dataSet, &ClientDataSet::dataSetChanged, this, &FieldLink::notify);
        connect(dataSet, &ClientDataSet::currentChanged, this, &FieldLink::notify);
        connect(dataSet, &ClientDataSet::stateChanged, this, &FieldLink::notify);
        connect(dataSet, &ClientDataSet::rowChanged, this, &FieldLink::onRowChanged);
        connect(dataSet, &ClientDataSet::fieldChanged, this, &FieldLink::onFieldChanged);
    }
    Q_EMIT dataChanged();
}

void FieldLink::notify()
{
    if (!m_writing)
        Q_EMIT dataChanged();
}

void FieldLink::onFieldChanged(Field* changed)
{
    if (changed && changed == field())
        notify();
}

void FieldLink::onRowChanged(int row)
{
    // While editing, field changes arrive through fieldChanged; a row change
    // in browse state is a post, a cancel or a revert of the current record.
    if (m_bound && !m_bound->IsEditing() && row == m_bound->currentRow())
        notify();
}

ClientDataSet* FieldLink::dataSet() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

Field* FieldLink::field() const
{
    ClientDataSet* ds = dataSet();
    if (!ds || !ds->Active() || m_fieldName.isEmpty())
        return nullptr;
    return ds->FindField(m_fieldName);
}

bool FieldLink::canModify() const
{
    const Field* f = field();
    return f && !f->ReadOnly() && !f->IsCalculated();
}

bool FieldLink::editing() const
{
    ClientDataSet* ds = dataSet();
    return ds && ds->IsEditing();
}

bool FieldLink::edit()
{
    ClientDataSet* ds = dataSet();
    if (!ds || !ds->Active())
        return false;
    // A dataset already in edit passes even with AutoEdit off.
    if (!ds->IsEditing() && m_source && !m_source->AutoEdit())
        return false;
    if (!ds->IsEditing()) {
        const bool wasWriting = std::exchange(m_writing, true);
        Guard([&] { ds->Edit(); });
        m_writing = wasWriting;
    }
    // The guard lets no exception out of Edit, so the dataset's state tells whether it worked.
    return ds->IsEditing();
}

bool FieldLink::write(const std::function<void(Field&)>& assign)
{
    if (!canModify() || !edit())
        return false;
    bool done = false;
    // The previous value is restored afterwards, not false, so a nested write does not end the
    // outer one's silence.
    const bool wasWriting = std::exchange(m_writing, true);
    Guard([&] {
        if (Field* f = field()) {
            assign(*f);
            // Reached only when assign returns: an exception or a vanished field leaves the result
            // false.
            done = true;
        }
    });
    m_writing = wasWriting;
    return done;
}

} // namespace vemo

#include "moc_FieldLink.cpp"
