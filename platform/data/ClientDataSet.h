#pragma once
// The client dataset: an in-memory table of typed records with a cursor,
// edit states, a change log, filters, indexes and bookmarks, linked to a
// provider from which it is filled and through which its changes are applied.
//
// Rows live in natural order (load order, with inserted rows where they were
// inserted); the view is that order filtered by Filter and sorted by the
// current index. Record positions (RecNo, model rows) are positions in the
// view. Deleted rows stay in the natural list, out of the view, until their
// deletion is applied or undone.
//
// Views (grids, data-aware controls) follow the dataset through its Qt
// signals; DisableControls suspends those signals.

#include "DataPacket.h"
#include "Field.h"
#include "FilterExpression.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace vemo {

class ProviderConnection;

enum class DataSetState : quint8 {
    Inactive,
    Browse,
    Edit,
    Insert,
    CalcFields,    // OnCalcFields computing calculated fields
    InternalCalc,  // OnCalcFields computing internal calculated fields
};

enum LocateOption : quint8 {
    loCaseInsensitive = 0x01,
    loPartialKey = 0x02,
};

enum IndexOption : quint8 {
    ixDescending = 0x01,
    ixCaseInsensitive = 0x02,
    ixUnique = 0x04,
};

enum class ReconcileAction : quint8 { Skip, Abort, Merge, Correct, Cancel, Refresh };
enum class UpdateKind : quint8 { Modify, Insert, Delete };

struct IndexDef {
    QString name;
    QStringList fields;
    quint8 options = 0;
    QStringList descFields;     // fields sorted descending (all with ixDescending)
    QStringList caseInsFields;  // fields compared without case (all with ixCaseInsensitive)
};

using Bookmark = quint64; // 0: none

class ClientDataSet : public QObject {
    Q_OBJECT
public:
    explicit ClientDataSet(QObject* parent = nullptr);
    ~ClientDataSet() override;

    // --- Identity -----------------------------------------------------------
    QString Name() const { return objectName(); }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // --- Provider link ------------------------------------------------------
    QString ProviderName() const { return m_providerName; }
    void SetProviderName(const QString& name) { m_providerName = name; }
    ProviderConnection* RemoteServer() const { return m_remoteServer; }
    void SetRemoteServer(ProviderConnection* server) { m_remoteServer = server; }
    // Sent unchanged with every open; empty uses the provider's own statement.
    QString CommandText() const { return m_commandText; }
    void SetCommandText(const QString& text) { m_commandText = text; }
    Params& params() { return m_params; }
    const Params& params() const { return m_params; }
    Param& ParamByName(const QString& name) { return m_params.ParamByName(name); }
    // Replaces the parameters with the provider's, keeping the values of
    // those whose names match.
    void FetchParams();

    // --- Structure ----------------------------------------------------------
    // Field definitions used by CreateDataSet and, when the dataset has no
    // persistent fields, filled from each loaded packet.
    QList<FieldDef>& FieldDefs() { return m_fieldDefs; }
    // Adds a persistent field. Persistent fields keep their properties across
    // close and open; a packet's columns bind to them by name. Fields made
    // from a packet's columns are made again when the dataset is closed and
    // opened or its columns change, and each keeps the presentation (title,
    // visibility, formats, masks, width, alignment) the field of the same
    // name had: what the forms gave them survives every reload.
    Field* AddField(const FieldDef& def, FieldKind kind = FieldKind::Data);
    Field* AddField(const QString& name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data);
    const std::vector<std::unique_ptr<Field>>& Fields() const { return m_fields; }
    int FieldCount() const { return int(m_fields.size()); }
    Field* FieldByIndex(int i) const { return m_fields[size_t(i)].get(); }
    // Case-insensitive. FieldByName raises "Field 'X' not found".
    Field* FieldByName(const QString& name) const;
    Field* FindField(const QString& name) const;
    void ClearFields();
    // Opens an empty dataset with the structure of FieldDefs (or of the
    // persistent fields).
    void CreateDataSet();

    // --- Open and close -----------------------------------------------------
    bool Active() const { return m_state != DataSetState::Inactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    // Fills from the provider with the current parameters.
    void Open();
    void Close();
    // Reloads from the provider, keeping the cursor on the same key when it
    // can; refused while changes are pending.
    void Refresh();
    // Loads a packet and opens the dataset (change log empty).
    void SetData(DataPacket packet);
    // Loads a wire-form packet straight into the records.
    void SetDataFromWire(const QByteArray& bytes);
    // The current rows (pending changes included, deleted rows excluded).
    DataPacket Data() const;
    // XML data-packet files.
    void LoadFromFile(const QString& path);
    void SaveToFile(const QString& path) const; // atomic write, without change log

    // --- State and navigation -----------------------------------------------
    DataSetState State() const { return m_state; }
    bool IsEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    int RecordCount() const;
    // The rows of the view, the row being inserted included (what a grid
    // shows).
    int ViewRowCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    // 1-based position in the view; 0 when empty.
    int RecNo() const;
    void SetRecNo(int recNo);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);

    // --- Editing ------------------------------------------------------------
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Posts when editing.
    void CheckBrowseMode();
    // Removes every row, without logging changes.
    void EmptyDataSet();
    // Appends one row with the given values (by field order) and posts it.
    void AppendRecord(const QVariantList& values);
    bool Modified() const { return m_modified; }

    // --- Change log ---------------------------------------------------------
    int ChangeCount() const;
    bool LogChanges() const { return m_logChanges; }
    void SetLogChanges(bool on) { m_logChanges = on; }
    RowState UpdateStatus() const;
    Delta GetDelta() const;
    // Sends the delta to the provider; returns the number of errors. Rows
    // applied are merged into the data; rows in error stay in the log.
    int ApplyUpdates(int maxErrors);
    // Sends the deltas of several datasets on one provider connection in one
    // call, which writes all of them or none (no error allowed); datasets
    // without changes are left out. Returns the number of errors; the rows
    // are merged only when everything was written, else every change log
    // stays as it was (each dataset's reconcile handler sees its errors).
    static int ApplyUpdatesTogether(const QList<ClientDataSet*>& dataSets);
    void CancelUpdates();
    void MergeChangeLog();
    // Undoes the changes of the current row.
    void RevertRecord();

    // --- Search -------------------------------------------------------------
    // keyFields "A;B"; values one per key field. Moves to the first matching
    // row of the view.
    bool Locate(const QString& keyFields, const QVariantList& values, quint8 options = 0);
    bool Locate(const QString& keyField, const QVariant& value, quint8 options = 0)
    {
        return Locate(keyField, QVariantList{value}, options);
    }
    // The result fields of the first matching row, without moving; NULL
    // when none. Several result fields give a QVariantList.
    QVariant Lookup(const QString& keyFields, const QVariantList& values, const QString& resultFields) const;

    // --- Indexes ------------------------------------------------------------
    QString IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString& fields);
    QString IndexName() const { return m_indexName; }
    void SetIndexName(const QString& name);
    void AddIndex(const QString& name, const QString& fields, quint8 options = 0,
                  const QString& descFields = {}, const QString& caseInsFields = {});
    void DeleteIndex(const QString& name);
    const QList<IndexDef>& IndexDefs() const { return m_indexDefs; }
    // Searches the current index (values for its leading fields). FindKey
    // moves only on an exact match; FindNearest to the first row not below.
    bool FindKey(const QVariantList& values);
    void FindNearest(const QVariantList& values);

    // --- Filter -------------------------------------------------------------
    QString Filter() const { return m_filterText; }
    void SetFilter(const QString& text);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool on);
    FilterOptions filterOptions() const { return m_filterOptions; }
    void SetFilterOptions(const FilterOptions& options);

    // --- Bookmarks ----------------------------------------------------------
    Bookmark GetBookmark() const;
    void GotoBookmark(Bookmark bookmark);
    bool BookmarkValid(Bookmark bookmark) const;
    // Bookmark of a view row (0-based), for grids.
    Bookmark BookmarkAt(int row) const;
    int RowOfBookmark(Bookmark bookmark) const; // -1 when not in the view

    // --- Controls -----------------------------------------------------------
    // Editors holding typed text that is not in its field yet write it here,
    // at the start of every Post; an error they raise stops the post. A hook
    // goes away with its owner.
    void AddUpdateRecordHook(QObject* owner, std::function<void()> hook);
    void RemoveUpdateRecordHooks(QObject* owner);
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // --- Access for views ---------------------------------------------------
    // Value of a field in a view row (0-based). The active row in edit or
    // insert state reads its edit buffer.
    QVariant valueAt(int row, int fieldIndex) const;
    int currentRow() const { return m_cur; }

    // --- Events -------------------------------------------------------------
    // A before-handler that raises the silent abort cancels the operation and
    // leaves the state as it was.
    using Handler = std::function<void(ClientDataSet&)>;
    Handler BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Handler BeforeInsert, AfterInsert, OnNewRecord;
    Handler BeforeEdit, AfterEdit;
    Handler BeforePost, AfterPost;
    Handler BeforeCancel, AfterCancel;
    Handler BeforeDelete, AfterDelete;
    Handler BeforeScroll, AfterScroll;
    Handler OnCalcFields;
    std::function<void(ClientDataSet&, QVariant& ownerData)> BeforeApplyUpdates;
    std::function<void(ClientDataSet&, QVariant& ownerData)> AfterApplyUpdates;
    std::function<void(ClientDataSet&, const ReconcileError&, UpdateKind, ReconcileAction&)> OnReconcileError;

Q_SIGNALS:
    // Rows, fields or order changed wholesale (open, close, reload, filter,
    // index, cancel of the change log, controls enabled again).
    void dataSetChanged();
    // The values of one view row changed.
    void rowChanged(int row);
    // A view row appeared or disappeared (the dataset has already changed).
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    void stateChanged(vemo::DataSetState state);
    // A field of the active record changed value (edit buffer or calc).
    void fieldChanged(vemo::Field* field);

private:
    friend class Field;
    struct Record;
    struct Index;
    struct PendingApply;

    // An apply in two halves: the delta and its rows, then the merge of the
    // provider's result.
    PendingApply beginApply();
    int endApply(PendingApply& pending, const ApplyResult& result);

    // Active-record access for fields.
    QVariant activeValue(int fieldIndex) const;
    QVariant activeOldValue(int fieldIndex) const;
    void setActiveValue(Field& field, const QVariant& value);

    void ensureActive() const;
    void ensureBrowse(const char* what);
    void bindFields(const QList<FieldDef>& defs);
    // Moves the packet's fields to m_priorFields (the fields list is left empty).
    void keepPriorFields();
    void loadPacket(DataPacket packet);
    Record* newRecord(Row values);
    void finishLoad();
    void calcRecord(Record& rec);
    void calcBuffer();
    bool hasCalcFields() const;
    bool passesFilter(const Record& rec) const;
    void rebuildView(Bookmark keep);
    void compileFilter();
    void rebuildIndex();
    const IndexDef* findIndexDef(const QString& name) const;
    int compareRecords(const Record& a, const Record& b) const;
    int compareKey(const Record& rec, const QVariantList& key, int count, bool partial, bool caseIns) const;
    int lowerBound(const QVariantList& key, int count, bool caseIns) const;
    int searchIndex(const QVariantList& values, QVariantList& key, int& count);
    Row newRecordValues() const;
    int viewPositionFor(const Record* rec) const;
    void placeInView(Record* rec, int preferredPos);
    void removeFromView(int pos);
    void setCurrent(int row, bool fireScroll);
    void doBeforeScroll();
    void doAfterScroll();
    void setState(DataSetState s);
    void checkRequired();
    void mergeRecord(Record& rec);
    void eraseRecord(Record* rec);
    int naturalIndexOf(const Record* rec) const;
    QList<int> resolveFieldList(const QString& names) const;
    bool matches(const Record& rec, const QList<int>& fields, const QVariantList& values, quint8 options) const;
    void notifyReset();
    void notifyRow(int row);
    Record* currentRecord() const;

    // Identity and link.
    int m_tag = 0;
    QString m_providerName;
    ProviderConnection* m_remoteServer = nullptr;
    QString m_commandText;
    Params m_params;

    // Structure.
    QList<FieldDef> m_fieldDefs;
    std::vector<std::unique_ptr<Field>> m_fields;
    // The packets' fields made before (of before a Close, or of a packet of
    // other columns), one per name, whose presentation the next packets'
    // fields of the same name take.
    std::vector<std::unique_ptr<Field>> m_priorFields;
    bool m_persistentFields = false;
    int m_dataFieldCount = 0; // data fields come first in record rows
    std::vector<int> m_dataFieldOrder; // field index of each data column of the packet

    // Rows.
    std::vector<std::unique_ptr<Record>> m_records; // natural order, deleted rows included
    std::vector<Record*> m_view;
    quint64 m_nextId = 1;
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;

    // Editing.
    DataSetState m_state = DataSetState::Inactive;
    Row m_buffer;
    Record* m_calcRecord = nullptr;
    Record* m_pending = nullptr; // the row being inserted
    int m_editRow = -1;
    bool m_modified = false;
    bool m_logChanges = true;

    // Indexes and filter.
    QString m_indexFieldNames;
    QString m_indexName;
    QList<IndexDef> m_indexDefs;
    std::unique_ptr<Index> m_index;
    QString m_filterText;
    bool m_filtered = false;
    FilterOptions m_filterOptions;
    std::unique_ptr<FilterExpression> m_filter;

    int m_disableCount = 0;
    bool m_pendingReset = false;
    struct UpdateRecordHook {
        QObject* owner;
        std::function<void()> hook;
    };
    std::vector<UpdateRecordHook> m_updateRecordHooks;
};

} // namespace vemo
