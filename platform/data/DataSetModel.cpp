#include "DataSetModel.h"

#include "ClientDataSet.h"

namespace vemo {

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DataSetModel::setDataSet(ClientDataSet* ds)
{
    if (m_dataSet == ds)
        return;
    beginResetModel();
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = ds;
    if (ds) {
        connect(ds, &ClientDataSet::dataSetChanged, this, &DataSetModel::reset);
        connect(ds, &ClientDataSet::rowChanged, this, [this](int row) {
            if (row >= 0 && row < rowCount() && !m_columns.isEmpty())
                Q_EMIT dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
        });
        // The dataset has already changed when it tells; views do not read
        // between begin and end, so announcing afterwards is safe.
        connect(ds, &ClientDataSet::rowInserted, this, [this](int row) {
            beginInsertRows({}, row, row);
            endInsertRows();
        });
        connect(ds, &ClientDataSet::rowRemoved, this, [this](int row) {
            beginRemoveRows({}, row, row);
            endRemoveRows();
        });
        connect(ds, &QObject::destroyed, this, [this] { setDataSet(nullptr); });
    }
    rebuildColumns();
    endResetModel();
}

void DataSetModel::setColumns(const QStringList& names, const QStringList& titles)
{
    beginResetModel();
    m_fixedNames = names;
    m_fixedTitles = titles;
    rebuildColumns();
    endResetModel();
}

void DataSetModel::clearColumns()
{
    setColumns({}, {});
}

void DataSetModel::rebuildColumns()
{
    m_columns.clear();
    m_titles.clear();
    if (!m_dataSet)
        return;
    if (!m_fixedNames.isEmpty()) {
        for (int i = 0; i < m_fixedNames.size(); ++i) {
            if (Field* f = m_dataSet->FindField(m_fixedNames[i])) {
                m_columns << f->Index();
                m_titles << (i < m_fixedTitles.size() ? m_fixedTitles[i] : QString());
            }
        }
        return;
    }
    for (const auto& f : m_dataSet->Fields()) {
        if (f->Visible()) {
            m_columns << f->Index();
            m_titles << QString();
        }
    }
}

void DataSetModel::reset()
{
    beginResetModel();
    rebuildColumns();
    endResetModel();
}

Field* DataSetModel::fieldAt(int column) const
{
    if (!m_dataSet || column < 0 || column >= m_columns.size())
        return nullptr;
    const int fi = m_columns[column];
    return fi < m_dataSet->FieldCount() ? m_dataSet->FieldByIndex(fi) : nullptr;
}

int DataSetModel::columnOf(const QString& fieldName) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (Field* f = fieldAt(c); f && f->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dataSet || !m_dataSet->Active())
        return 0;
    // The view, the row being inserted included (the dataset tells of that
    // row before it enters the insert state).
    return m_dataSet->ViewRowCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    Field* f = fieldAt(index.column());
    if (!f || !index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return f->DisplayTextAt(index.row());
    case Qt::EditRole:
        return m_dataSet->valueAt(index.row(), f->Index());
    case Qt::TextAlignmentRole:
        return int(f->Alignment());
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        if (m_color)
            return m_color(index.row(), index.column(), role);
        return {};
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A title given with the columns wins; else the field's display label,
    // read live so that forms can relabel a field at any time.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size()) {
        if (!m_titles[section].isEmpty())
            return m_titles[section];
        if (Field* f = fieldAt(section))
            return f->DisplayLabel();
    }
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        if (Field* f = fieldAt(section))
            return int(f->Alignment());
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace vemo

#include "moc_DataSetModel.cpp"
