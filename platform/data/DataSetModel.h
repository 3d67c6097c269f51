#pragma once
// A Qt table model over a client dataset: one row per row of the dataset's
// view (the row being inserted included), one column per visible field.
// Display text comes from the fields' display formats. The model is read-only:
// editing goes through the dataset (grids edit the active row's fields).

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>

namespace vemo {

class ClientDataSet;
class Field;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);

    void setDataSet(ClientDataSet* dataSet);
    ClientDataSet* dataSet() const { return m_dataSet; }

    // Columns: by default every visible field in field order. A fixed list
    // of field names (grid columns chosen by a form) replaces that.
    void setColumns(const QStringList& fieldNames, const QStringList& titles = {});
    void clearColumns();
    Field* fieldAt(int column) const;
    int columnOf(const QString& fieldName) const;

    // Row colours chosen by the form (the row's values are read through the
    // dataset's valueAt).
    using ColorCallback = std::function<QVariant(int row, int column, int role)>;
    void setColorCallback(ColorCallback cb) { m_color = std::move(cb); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void rebuildColumns();
    void reset();

    QPointer<ClientDataSet> m_dataSet;
    QStringList m_fixedNames;
    QStringList m_fixedTitles;
    QList<int> m_columns; // field index per column
    QStringList m_titles; // fixed title per column, empty: the field's label
    ColorCallback m_color;
};

} // namespace vemo
