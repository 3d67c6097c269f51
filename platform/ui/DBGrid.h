#pragma once
// A data-aware grid over a client dataset.
//
// The grid's current row and the dataset's cursor move together: a click or
// a key moves the dataset (a post error or an abort in a scroll handler puts
// the grid back on the dataset's row) and a move of the dataset moves the
// grid. Columns are the visible fields in field order unless the form fixes
// them. A cell that is not read-only (grid, column and field) can be edited in
// place; the value goes into the field with the dataset in edit, through the
// event guard.
//
// Multi-select mode keeps the selected rows as bookmarks, so a selection
// outlives reloads of the view (display updates suspended and enabled again,
// a filter, an index). Keys: Ctrl+C alone on a dataset with rows tells
// "Dados copiados para a área de transferência (clipboard)." and copies every
// row with the column titles as tab-separated lines; Ctrl+Delete is eaten.

#include "DataSource.h"
#include "platform/data/ClientDataSet.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTableView>

#include <functional>

namespace vemo {

class DataSetModel;
class Field;

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    DataSource* dataSource() const { return m_source; }
    void setDataSource(DataSource* source);
    ClientDataSet* dataSet() const;
    DataSetModel* dataSetModel() const { return m_model; }

    // Columns: fixed field names with their titles (an empty title: the
    // field's display label); ClearColumns goes back to every visible field.
    void SetColumns(const QStringList& fieldNames, const QStringList& titles = {});
    void ClearColumns();
    Field* ColumnField(int column) const;
    int ColumnOf(const QString& fieldName) const;

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    bool ColumnReadOnly(const QString& fieldName) const;
    void SetColumnReadOnly(const QString& fieldName, bool readOnly);
    // Whether a cell of the column may be edited in place.
    bool CellEditable(int column) const;
    // A column whose field holds the index of an item of a fixed list plus
    // the offset (the first item stored as the offset): its cells show the
    // item's text and are edited by choosing from the list. An empty list
    // makes it a plain column again.
    void SetColumnPickList(const QString& fieldName, const QStringList& items, int offset = 0);
    // The value the column's field stores for its list's first item.
    int ColumnPickOffset(int column) const;
    // The pick list of the column's field; empty when it has none.
    QStringList ColumnPickList(int column) const;
    // A column drawn as a check box, ticked when its field holds the value
    // (a mark stored 0 for yes); an invalid value makes it a plain column
    // again. A click on one of its cells emits checkClicked.
    void SetColumnCheck(const QString& fieldName, const QVariant& checkedValue);
    bool ColumnIsCheck(int column) const;
    bool CellChecked(const QModelIndex& index) const;

    // Colours of whole rows (Qt::BackgroundRole, Qt::ForegroundRole); an
    // invalid QVariant leaves the default.
    using RowColorCallback = std::function<QVariant(int row, int role)>;
    void SetRowColorCallback(RowColorCallback callback);

    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool on);
    // The selected rows of multi-select mode, in the dataset's view order
    // (always empty in single-select mode).
    QList<Bookmark> SelectedBookmarks() const;
    int SelectedCount() const { return int(SelectedBookmarks().size()); }
    bool IsSelected(Bookmark bookmark) const;
    void SelectAll();
    void ClearSelection();

    // Copies every row of the dataset as tab-separated plain texts of the
    // columns' fields, each line ending in CR LF, after a line of column
    // titles when asked. The dataset's cursor comes back where it was.
    void CopyToClipboard(bool withTitles);

Q_SIGNALS:
    void dblClicked();
    // A cell of a check column clicked, the dataset on its row.
    void checkClicked(const QString& fieldName);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void bindDataSet(ClientDataSet* dataSet);
    void syncToDataSet();
    void onCurrentRowChanged(const QModelIndex& current);
    void onSelectionChanged();
    void reapplySelection();
    void sizeColumns();

    QPointer<DataSource> m_source;
    QPointer<ClientDataSet> m_bound;
    DataSetModel* m_model;
    QAbstractItemModel* m_view;
    bool m_readOnly = false;
    QSet<QString> m_readOnlyColumns; // lower-case field names
    QHash<QString, QStringList> m_pickLists; // by lower-case field name
    QHash<QString, int> m_pickOffsets;       // by lower-case field name
    QHash<QString, QVariant> m_checkColumns; // by lower-case field name: the ticked value
    bool m_multiSelect = false;
    QSet<Bookmark> m_selected;
    int m_ignoreSelection = 0;
    QStringList m_sizedColumns; // the columns last sized: field name and display width
    bool m_syncing = false;
};

} // namespace vemo
