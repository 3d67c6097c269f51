/*
 * Keeps a table view, a dataset's cursor and a set of marked rows in step. DataSetModel supplies
 * the cells, and EditableModel on top adds editing, pick lists and check boxes. syncToDataSet
 * makes the view follow the dataset; onCurrentRowChanged moves the dataset after the user, and
 * m_syncing stops the first from triggering the second. Marks live in m_selected as bookmarks, and
 * while m_ignoreSelection is above zero, selection changes do not rewrite them.
 */
#include "DBGrid.h"

#include "DataSource.h"
#include "EventGuard.h"
#include "Messages.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/EditMask.h"
#include "platform/data/Field.h"

#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace vemo {

namespace {

// Moves the dataset's cursor to a row of its view. A row being inserted that
// is left unchanged disappears when the dataset leaves it, so the target is
// found again by its bookmark after the current row is settled.
void moveDataSetTo(ClientDataSet& ds, int row)
{
    // The bookmark has to be taken before CheckBrowseMode, which can shift the rows. If an
    // unchanged inserted row 3 vanishes while the target is row 5, the target is then row 4, and
    // SetRecNo gets 5 because record numbers start at one. An error raised here goes to the
    // caller, which runs this inside Guard.
    const Bookmark target = ds.BookmarkAt(row);
    ds.CheckBrowseMode();
    const int now = ds.RowOfBookmark(target);
    // A target that is no longer in the view leaves the cursor where settling the row put it.
    if (now >= 0 && now != ds.currentRow())
        ds.SetRecNo(now + 1);
}

// The dataset model with in-place editing: cells of editable columns take a
// text and assign it to the field of the dataset's active row.
class EditableModel : public QIdentityProxyModel {
public:
    EditableModel(DBGrid* grid, DataSetModel* source) : QIdentityProxyModel(grid), m_grid(grid), m_source(source)
    {
        setSourceModel(source);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QIdentityProxyModel::flags(index);
        if (index.isValid() && m_grid->CellEditable(index.column()))
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.isValid() && m_grid->ColumnIsCheck(index.column())) {
            // A check cell gives out a state and no text, so the view draws the box alone.
            if (role == Qt::CheckStateRole)
                return m_grid->CellChecked(index) ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return QVariant();
        }
        if (role == Qt::DisplayRole) {
            const QStringList itens = m_grid->ColumnPickList(index.column());
            if (!itens.isEmpty()) {
                const QVariant v = QIdentityProxyModel::data(index, Qt::EditRole);
                bool ok = false;
                // With offset 1 a stored 2 gives index 1, the second item. NULL, text that is no
                // number and numbers outside the list are shown as the field would show them.
                const int i = v.toInt(&ok) - m_grid->ColumnPickOffset(index.column());
                return ok && i >= 0 && i < itens.size() ? QVariant(itens.at(i)) : QIdentityProxyModel::data(index, role);
            }
        }
        if (role == Qt::EditRole) {
            // Editors start from the field's edit text instead of the raw value, in the same form
            // that setData compares with f->Text().
            if (const Field* f = m_source->fieldAt(index.column()))
                return f->formatValue(QIdentityProxyModel::data(index, Qt::EditRole), false);
            return {};
        }
        return QIdentityProxyModel::data(index, role);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        ClientDataSet* ds = m_source->dataSet();
        Field* f = m_source->fieldAt(index.column());
        if (role != Qt::EditRole || !ds || !f || !m_grid->CellEditable(index.column()))
            return false;
        // Set only on the paths that end well, so an error inside the guarded block makes setData
        // report failure.
        bool done = false;
        Guard([&] {
            if (index.row() != ds->currentRow())
                moveDataSetTo(*ds, index.row());
            // Tested again because the move can be refused or can land elsewhere. Without this the
            // text would go into the field of a different row.
            if (index.row() != ds->currentRow())
                return;
            const QString text = value.toString();
            // Opening a cell and leaving it unchanged must not put the dataset in edit. The
            // comparison comes after the move because f reads the active row.
            if (!ds->IsEditing() && text == f->Text()) {
                done = true;
                return;
            }
            ds->Edit();
            f->SetText(text);
            done = true;
        });
        return done;
    }

private:
    DBGrid* m_grid;
    DataSetModel* m_source;
};

// Cells of a column with a pick list are edited with a list of its items;
// the item chosen goes into the field as its index.
class PickListDelegate : public QStyledItemDelegate {
public:
    explicit PickListDelegate(DBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QStringList itens = m_grid->ColumnPickList(index.column());
        // Columns without a list get the standard editor, so this one delegate serves the whole
        // grid.
        if (itens.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* lista = new QComboBox(parent);
        lista->addItems(itens);
        // A choice is stored at once, as a typed cell is when it is left.
        connect(lista, &QComboBox::activated, this, [this, lista] {
            // createEditor is const but the two signals are not, hence the cast. commitData goes
            // first, since closeEditor ends the editor whose choice is to be stored.
            auto* self = const_cast<PickListDelegate*>(this);
            Q_EMIT self->commitData(lista);
            Q_EMIT self->closeEditor(lista);
        });
        return lista;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* lista = qobject_cast<QComboBox*>(editor);
        // Tells the combo box made above from standard editors, which the base class fills.
        if (!lista || m_grid->ColumnPickList(index.column()).isEmpty()) {
            QStyledItemDelegate::setEditorData(editor, index);
            return;
        }
        bool ok = false;
        const int i = index.data(Qt::EditRole).toInt(&ok) - m_grid->ColumnPickOffset(index.column());
        // A value outside the list selects no item, which setModelData takes as nothing to store.
        lista->setCurrentIndex(ok && i < lista->count() ? i : -1);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* lista = qobject_cast<QComboBox*>(editor);
        if (!lista || m_grid->ColumnPickList(index.column()).isEmpty()) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // Without a chosen item nothing is written, so a value the list does not cover survives
        // opening the editor. Otherwise the offset is added back: the first item with offset 1 is
        // stored as "1".
        if (lista->currentIndex() >= 0)
            model->setData(index, QString::number(lista->currentIndex() + m_grid->ColumnPickOffset(index.column())),
                           Qt::EditRole);
    }

private:
    DBGrid* m_grid;
};

// The texts a masked or display-formatted field shows when its value fills
// it (digits in every position, a late date and time); empty for a field
// whose text is its plain value.
QStringList fullDisplayTexts(const Field& f)
{
    QStringList texts;
    for (const QString& mascara : f.DisplayMasks()) {
        const EditMask mask(mascara);
        // One sample per mask, with a zero offered for each position; sizeColumns uses the widest.
        texts << mask.formatText(QString(mask.length(), u'0'));
    }
    // Day, month, hour, minute and second all have two digits here, so a format without leading
    // zeros is still measured at full length.
    const QDateTime late(QDate(2000, 12, 28), QTime(23, 59, 59));
    const bool temporal = f.DataType() == FieldType::Date || f.DataType() == FieldType::Time
                          || f.DataType() == FieldType::DateTime;
    // Without a display format no sample is added, and sizeColumns falls back on the display
    // width.
    if (temporal && !f.DisplayFormat().isEmpty())
        texts << f.formatValue(late, true);
    return texts;
}

} // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), m_model(new DataSetModel(this))
{
    m_view = new EditableModel(this, m_model);
    // Comes before the connections to selectionModel below, because setModel installs a new
    // selection model and connections to the old one would be lost.
    setModel(m_view);
    setItemDelegate(new PickListDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                    | QAbstractItemView::SelectedClicked);
    verticalHeader()->hide();

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onCurrentRowChanged(current); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &DBGrid::onSelectionChanged);

    // While the model resets or moves rows the selection model changes by
    // itself; the bookmarks stay as they are and are laid on the new rows.
    connect(m_view, &QAbstractItemModel::modelAboutToBeReset, this, [this] { ++m_ignoreSelection; });
    connect(m_view, &QAbstractItemModel::modelReset, this, [this] {
        // Column widths come first, then the marks, then the current row. In multi-select the last
        // step leaves the marks alone, so it cannot undo the one before it.
        --m_ignoreSelection;
        sizeColumns();
        reapplySelection();
        syncToDataSet();
    });
    connect(m_view, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { ++m_ignoreSelection; });
    connect(m_view, &QAbstractItemModel::rowsRemoved, this, [this] { --m_ignoreSelection; });
    connect(m_view, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { ++m_ignoreSelection; });
    connect(m_view, &QAbstractItemModel::rowsInserted, this, [this] { --m_ignoreSelection; });
    // A click on a check column's cell: the dataset on the cell's row.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const Field* f = ColumnField(index.column());
        ClientDataSet* ds = dataSet();
        if (!f || !ds || !ColumnIsCheck(index.column()))
            return;
        // Copied before the move, so that nothing after it depends on the field pointer.
        const QString nome = f->FieldName();
        Guard([&] { moveDataSetTo(*ds, index.row()); });
        // If the dataset could not reach the clicked row, no signal goes out; a receiver can rely
        // on the active row being the clicked one.
        if (ds->currentRow() == index.row())
            Q_EMIT checkClicked(nome);
    });
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSource(DataSource* source)
{
    if (m_source == source)
        return;
    // Cuts every connection from the old source to this grid; otherwise its dataset changes would
    // still rebind the grid.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source)
        connect(source, &DataSource::dataSetChanged, this, &DBGrid::bindDataSet);
    bindDataSet(source ? source->DataSet() : nullptr);
}

ClientDataSet* DBGrid::dataSet() const
{
    return m_model->dataSet();
}

void DBGrid::bindDataSet(ClientDataSet* ds)
{
    if (m_bound)
        disconnect(m_bound, nullptr, this, nullptr);
    m_bound = ds;
    // Bookmarks belong to the dataset that gave them. They go before the model is switched, so a
    // reset cannot lay old marks on the new dataset's rows.
    m_selected.clear();
    m_model->setDataSet(ds);
    if (ds)
        connect(ds, &ClientDataSet::currentChanged, this, &DBGrid::syncToDataSet);
    syncToDataSet();
}

void DBGrid::SetColumns(const QStringList& fieldNames, const QStringList& titles)
{
    m_model->setColumns(fieldNames, titles);
}

void DBGrid::ClearColumns()
{
    m_model->clearColumns();
}

void DBGrid::sizeColumns()
{
    // Widths come from the fields' display widths (or the title, when longer)
    // measured in the grid's font: a masked or display-formatted field's by
    // its whole displayed text, a date or time by its digits, any other by its
    // size in average characters. They are set again only when the set of
    // columns or a display width changes, so a width the user dragged survives
    // a new search.
    QStringList names;
    for (int c = 0; c < m_view->columnCount(); ++c) {
        const Field* f = ColumnField(c);
        // Name and width together form the signature, so a changed display width alone is enough
        // to size the columns again.
        names << (f ? f->FieldName() + u':' + QString::number(f->DisplayWidth()) : QString());
    }
    if (names == m_sizedColumns)
        return;
    m_sizedColumns = names;
    const int ch = qMax(1, fontMetrics().averageCharWidth());
    // The title as the header draws it: bold while a row is selected (the
    // header highlights the sections of the selection).
    QFont negrito = horizontalHeader()->font();
    negrito.setBold(true);
    const QFontMetrics cabecalho(negrito);
    for (int c = 0; c < names.size(); ++c) {
        const Field* f = ColumnField(c);
        if (!f)
            continue;
        const QString title = m_view->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const QStringList amostras = fullDisplayTexts(*f);
        // Dates and times are digits, wider than the average character.
        const FieldType tipo = f->DataType();
        const bool digitos = tipo == FieldType::Date || tipo == FieldType::Time || tipo == FieldType::DateTime;
        // A date of display width 10 is measured as ten zeros; a text of width 30 with an average
        // character of 7 pixels gets 210.
        int texto = digitos ? fontMetrics().horizontalAdvance(QString(f->DisplayWidth(), u'0')) : f->DisplayWidth() * ch;
        if (!amostras.isEmpty()) {
            // Real samples replace the estimate altogether, even when they are narrower.
            texto = 0;
            for (const QString& amostra : amostras)
                texto = qMax(texto, fontMetrics().horizontalAdvance(amostra));
        }
        const int largura = qMax(texto + 12, cabecalho.horizontalAdvance(title) + 16);
        // Kept between 4 and 40 average characters. At 7 pixels each, a text field of width 60
        // would ask for 60 * 7 + 12 = 432 and gets 280.
        setColumnWidth(c, qBound(4 * ch, largura, 40 * ch));
    }
}

Field* DBGrid::ColumnField(int column) const
{
    return m_model->fieldAt(column);
}

int DBGrid::ColumnOf(const QString& fieldName) const
{
    return m_model->columnOf(fieldName);
}

void DBGrid::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

void DBGrid::SetColumnPickList(const QString& fieldName, const QStringList& items, int offset)
{
    // An empty list turns the column back into a plain one. List and offset are added and removed
    // together, under the lower-case name, so lookups ignore case.
    if (items.isEmpty()) {
        m_pickLists.remove(fieldName.toLower());
        m_pickOffsets.remove(fieldName.toLower());
    } else {
        m_pickLists.insert(fieldName.toLower(), items);
        m_pickOffsets.insert(fieldName.toLower(), offset);
    }
    // The lists are read while cells are drawn and no model signal is sent, so the repaint has to
    // be asked for.
    viewport()->update();
}

int DBGrid::ColumnPickOffset(int column) const
{
    const Field* f = ColumnField(column);
    return f ? m_pickOffsets.value(f->FieldName().toLower()) : 0;
}

QStringList DBGrid::ColumnPickList(int column) const
{
    const Field* f = ColumnField(column);
    return f ? m_pickLists.value(f->FieldName().toLower()) : QStringList();
}

void DBGrid::SetColumnCheck(const QString& fieldName, const QVariant& checkedValue)
{
    // An invalid variant turns the check column off.
    if (checkedValue.isValid())
        m_checkColumns.insert(fieldName.toLower(), checkedValue);
    else
        m_checkColumns.remove(fieldName.toLower());
    viewport()->update();
}

bool DBGrid::ColumnIsCheck(int column) const
{
    const Field* f = ColumnField(column);
    return f && m_checkColumns.contains(f->FieldName().toLower());
}

bool DBGrid::CellChecked(const QModelIndex& index) const
{
    const Field* f = ColumnField(index.column());
    if (!f || !m_model)
        return false;
    const QVariant marcado = m_checkColumns.value(f->FieldName().toLower());
    // Read from the source model because EditableModel returns no edit value for a check column.
    // Row and column numbers agree, as the proxy between them is an identity one.
    const QVariant v = m_model->data(m_model->index(index.row(), index.column()), Qt::EditRole);
    // Compared as text, so a stored integer 1 matches a checked value given as "1". NULL counts as
    // not checked.
    return v.isValid() && !v.isNull() && marcado.isValid() && v.toString() == marcado.toString();
}

bool DBGrid::ColumnReadOnly(const QString& fieldName) const
{
    return m_readOnlyColumns.contains(fieldName.toLower());
}

void DBGrid::SetColumnReadOnly(const QString& fieldName, bool readOnly)
{
    if (readOnly)
        m_readOnlyColumns.insert(fieldName.toLower());
    else
        m_readOnlyColumns.remove(fieldName.toLower());
}

bool DBGrid::CellEditable(int column) const
{
    const Field* f = m_model->fieldAt(column);
    // Asked both by flags and by setData, so a change of any of these settings applies from the
    // next edit without rebuilding the model.
    return !m_readOnly && f && !f->ReadOnly() && !f->IsCalculated() && !ColumnReadOnly(f->FieldName());
}

void DBGrid::SetRowColorCallback(RowColorCallback callback)
{
    // The column is left out, so a callback colours whole rows.
    if (callback)
        m_model->setColorCallback([callback](int row, int, int role) { return callback(row, role); });
    else
        m_model->setColorCallback(nullptr);
    viewport()->update();
}

// --- Cursor -------------------------------------------------------------------

void DBGrid::syncToDataSet()
{
    ClientDataSet* ds = dataSet();
    if (!ds || !ds->Active() || m_view->columnCount() == 0)
        return;
    const int row = ds->currentRow();
    // Nothing moves while the view does not have the dataset's row.
    if (row < 0 || row >= m_view->rowCount())
        return;
    const QModelIndex current = currentIndex();
    // Also ends the round trip after a click: the view is already on the row the dataset has just
    // reached.
    if (current.isValid() && current.row() == row)
        return;
    // The user's column is kept; column 0 serves when there is no current cell yet.
    const QModelIndex target = m_view->index(row, current.isValid() ? current.column() : 0);
    // setCurrentIndex emits currentRowChanged before it returns. With this flag up
    // onCurrentRowChanged ignores it and does not move the dataset again.
    m_syncing = true;
    // With multi-select the cursor moves without touching the marked rows; in single mode the
    // selection is the current row and has to follow it.
    if (m_multiSelect)
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    else
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncing = false;
    scrollTo(target);
}

void DBGrid::onCurrentRowChanged(const QModelIndex& current)
{
    ClientDataSet* ds = dataSet();
    if (m_syncing || !current.isValid() || !ds || !ds->Active() || current.row() == ds->currentRow())
        return;
    Guard([&] { moveDataSetTo(*ds, current.row()); });
    // Refused (a post error, an abort in a scroll handler): back to the
    // dataset's row once the view has finished handling the click or key.
    if (ds->currentRow() != current.row())
        QMetaObject::invokeMethod(this, &DBGrid::syncToDataSet, Qt::QueuedConnection);
}

// --- Selection ----------------------------------------------------------------

void DBGrid::SetMultiSelect(bool on)
{
    m_multiSelect = on;
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Marks do not carry over from one mode to the other.
    m_selected.clear();
    ++m_ignoreSelection;
    selectionModel()->clearSelection();
    // Back in single mode the current row is selected again, so the cursor stays visible.
    if (!on && currentIndex().isValid())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    --m_ignoreSelection;
}

void DBGrid::onSelectionChanged()
{
    ClientDataSet* ds = dataSet();
    if (m_ignoreSelection > 0 || !ds)
        return;
    // Rows outside the view (filtered out) keep their mark.
    QSet<Bookmark> selected;
    // The set is rebuilt from marks the view cannot show plus the rows selected now. With A
    // filtered out and B visible, selecting only C leaves A and C marked.
    for (Bookmark b : std::as_const(m_selected))
        if (ds->RowOfBookmark(b) < 0)
            selected.insert(b);
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (const Bookmark b = ds->BookmarkAt(index.row()))
            selected.insert(b);
    m_selected = selected;
}

void DBGrid::reapplySelection()
{
    ClientDataSet* ds = dataSet();
    if (!m_multiSelect || !ds || m_view->columnCount() == 0)
        return;
    QItemSelection selection;
    // All rows are gathered into one selection and applied in a single call. Marks without a row
    // in the view are passed over but stay in m_selected.
    for (Bookmark b : std::as_const(m_selected)) {
        const int row = ds->RowOfBookmark(b);
        if (row >= 0 && row < m_view->rowCount())
            selection.select(m_view->index(row, 0), m_view->index(row, m_view->columnCount() - 1));
    }
    ++m_ignoreSelection;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    --m_ignoreSelection;
}

QList<Bookmark> DBGrid::SelectedBookmarks() const
{
    QList<Bookmark> result;
    ClientDataSet* ds = dataSet();
    if (!m_multiSelect || !ds)
        return result;
    QList<std::pair<int, Bookmark>> rows;
    for (Bookmark b : m_selected)
        if (const int row = ds->RowOfBookmark(b); row >= 0)
            rows.append({row, b});
    // The set has no order of its own. Pairs compare by row first, so marks on rows 7 and 2 come
    // out as 2, then 7.
    std::sort(rows.begin(), rows.end());
    for (const auto& [row, b] : rows)
        result.append(b);
    return result;
}

bool DBGrid::IsSelected(Bookmark bookmark) const
{
    // Unlike SelectedBookmarks, this is also true for a marked row that is filtered out of the
    // view.
    return m_multiSelect && bookmark && m_selected.contains(bookmark);
}

void DBGrid::SelectAll()
{
    ClientDataSet* ds = dataSet();
    // Old marks go first, including those on filtered-out rows, so the result is exactly the rows
    // of the present view.
    m_selected.clear();
    if (!m_multiSelect || !ds || !ds->Active())
        return;
    for (int row = 0; row < ds->RecordCount(); ++row)
        if (const Bookmark b = ds->BookmarkAt(row))
            m_selected.insert(b);
    reapplySelection();
}

void DBGrid::ClearSelection()
{
    if (!m_multiSelect)
        return;
    m_selected.clear();
    // The marks are already gone; the raised counter spares a needless rebuild while the highlight
    // is removed.
    ++m_ignoreSelection;
    selectionModel()->clearSelection();
    --m_ignoreSelection;
}

// --- Keys and clicks ----------------------------------------------------------

void DBGrid::CopyToClipboard(bool withTitles)
{
    ClientDataSet* ds = dataSet();
    if (!ds || !ds->Active())
        return;
    const int columns = m_model->columnCount();
    QString text;
    if (withTitles) {
        QStringList titles;
        for (int c = 0; c < columns; ++c)
            titles << m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        text += titles.join(u'\t') + QStringLiteral("\r\n");
    }
    const Bookmark back = ds->GetBookmark();
    // Fields read the active row, so the copy has to walk the dataset's cursor. Controls are off
    // meanwhile to keep bound controls from following each step, and both ways out turn them on
    // again.
    ds->DisableControls();
    try {
        ds->First();
        while (!ds->Eof()) {
            QStringList values;
            for (int c = 0; c < columns; ++c) {
                const Field* f = m_model->fieldAt(c);
                // A column without a field still adds an empty cell, which keeps the values under
                // their titles.
                values << (f ? f->AsString() : QString());
            }
            text += values.join(u'\t') + QStringLiteral("\r\n");
            ds->Next();
        }
        // Puts the cursor back where the user had it, if that row can still be found.
        if (back && ds->BookmarkValid(back))
            ds->GotoBookmark(back);
    } catch (...) {
        ds->EnableControls();
        // Passed on after the controls are restored, so that the Guard in keyPressEvent gets the
        // error.
        throw;
    }
    ds->EnableControls();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void DBGrid::keyPressEvent(QKeyEvent* event)
{
    // The keypad bit is dropped so that it cannot upset the exact comparison with Ctrl below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Ctrl+Delete is swallowed, also with further modifiers, and never reaches the base view.
    if (event->key() == Qt::Key_Delete && (mods & Qt::ControlModifier)) {
        event->accept();
        return;
    }
    // Takes the place of the view's own copy, which puts just the current cell on the clipboard.
    // Ctrl+Shift+C does not match and goes to the base class.
    if (event->key() == Qt::Key_C && mods == Qt::ControlModifier) {
        event->accept();
        Guard([this] {
            ClientDataSet* ds = dataSet();
            // With nothing to copy the clipboard keeps its contents, though the key still counts
            // as handled.
            if (!ds || !ds->Active() || ds->IsEmpty())
                return;
            MsgBox(QStringLiteral("Dados copiados para a área de transferência (clipboard)."));
            CopyToClipboard(true);
        });
        return;
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Emitted after the base class has handled the click, and inside Guard so that an error raised
    // by a slot does not escape into Qt's event handling.
    Guard([this] { Q_EMIT dblClicked(); });
}

} // namespace vemo

#include "moc_DBGrid.cpp"
