/*
 * Keeps a table of rows in memory with a cursor, an edit buffer, a filter, an index and a change
 * log, and exchanges packets and deltas with a provider connection. m_records owns the rows in
 * natural order, deleted ones included until they are merged; m_view points at the rows shown, and
 * m_cur is a position in it. Loading binds the fields, fills m_records and builds the view. Edits
 * go to m_buffer and reach the record on Post; ApplyUpdates sends the logged changes and merges
 * what was accepted. Navigation first ends a running edit through CheckBrowseMode.
 */
#include "ClientDataSet.h"

#include "Errors.h"
#include "ProviderConnection.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace vemo {

// A row of the dataset. values holds every field (data and calculated) by
// field index; original holds the data values as loaded, for rows changed
// since the last merge.
struct ClientDataSet::Record {
    Row values;
    // Filled at the first change only, so several edits of a row still send the loaded values as
    // the old ones. Inserted rows leave it empty.
    Row original;
    RowState state = RowState::Unmodified;
    // Stays with the row when the view is sorted or filtered again. 0 means "no bookmark" in
    // RowOfBookmark and rebuildView.
    Bookmark id = 0;
};

// The current index, resolved to field positions.
struct ClientDataSet::Index {
    // The four vectors run in parallel: entry k of each describes the k-th field of the index.
    std::vector<int> fields;
    std::vector<FieldType> types;
    std::vector<bool> descending;
    std::vector<bool> caseInsensitive;
    // Enforced by Post; a load does not test the packet's rows against it.
    bool unique = false;
};

namespace {

const QString kClosed = QStringLiteral("Operação não permitida com o conjunto de dados fechado.");
const QString kNotEditing = QStringLiteral("O registro não está em edição nem em inclusão.");
const QString kEmpty = QStringLiteral("Operação não permitida: o conjunto de dados está vazio.");
const QString kNoProvider = QStringLiteral("O conjunto de dados não tem servidor nem pacote de dados.");

// Splits a semicolon list and drops blank parts: "Nome; ;Data" gives Nome and Data.
QStringList splitNames(const QString& names)
{
    QStringList out;
    for (const QString& part : names.split(u';', Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

template <typename T>
int cmp(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Reads a value of the type a field holds straight from the variant when it
// holds exactly that type (the usual case), converting only otherwise.
template <typename T>
inline T as(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<T>())
        return *static_cast<const T*>(v.constData());
    return v.value<T>();
}

// Widens both integer storage types to 64 bits, so one comparison serves the three integer field
// types.
inline qint64 asInt64(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
        return *static_cast<const int*>(v.constData());
    case QMetaType::LongLong:
        return *static_cast<const qint64*>(v.constData());
    default:
        return v.toLongLong();
    }
}

// Orders two values of one field type; NULL sorts first.
int compareValues(const QVariant& a, const QVariant& b, FieldType type, bool caseInsensitive)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    // Two NULLs are equal, which lets a NULL key find a NULL value. Callers flip the sign for
    // descending index fields, and NULLs then come last.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        if (a.metaType() == QMetaType::fromType<QString>() && b.metaType() == QMetaType::fromType<QString>())
            return QString::compare(*static_cast<const QString*>(a.constData()),
                                    *static_cast<const QString*>(b.constData()),
                                    caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return QString::compare(a.toString(), b.toString(),
                                caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return cmp(asInt64(a), asInt64(b));
    case FieldType::Boolean:
        return cmp(as<bool>(a), as<bool>(b));
    case FieldType::Float:
        return cmp(as<double>(a), as<double>(b));
    case FieldType::Currency:
        return cmp(as<Currency>(a).raw(), as<Currency>(b).raw());
    case FieldType::Date:
        return cmp(as<QDate>(a), as<QDate>(b));
    case FieldType::Time:
        return cmp(as<QTime>(a), as<QTime>(b));
    case FieldType::DateTime:
        return cmp(as<QDateTime>(a), as<QDateTime>(b));
    case FieldType::Blob:
        return cmp(as<QByteArray>(a), as<QByteArray>(b));
    case FieldType::Unknown:
        break;
    }
    // A field of unknown type is ordered by its text, where "10" comes before "9".
    return QString::compare(a.toString(), b.toString());
}

bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Runs a before-handler; its exceptions (the silent abort included) leave the
// caller before anything changed.
inline void fire(const ClientDataSet::Handler& h, ClientDataSet& ds)
{
    if (h)
        h(ds);
}

} // namespace

ClientDataSet::ClientDataSet(QObject* parent) : QObject(parent) {}

ClientDataSet::~ClientDataSet() = default;

// --- Structure --------------------------------------------------------------

Field* ClientDataSet::AddField(const FieldDef& def, FieldKind kind)
{
    // Each record lays out its values by field index, so the field list must not change while rows
    // are loaded.
    if (Active())
        RaiseDatabaseError(QStringLiteral("Operação não permitida com o conjunto de dados aberto."));
    if (FindField(def.name))
        RaiseDatabaseError(QStringLiteral("O campo '%1' aparece duas vezes no conjunto de dados.").arg(def.name));
    auto field = std::make_unique<Field>(this, def, kind);
    // The index is at once the position in m_fields and the position in Record::values and
    // m_buffer; code here uses it for both.
    field->m_index = int(m_fields.size());
    m_fields.push_back(std::move(field));
    // From now on bindFields matches packet columns to these fields by name instead of creating
    // fields, and Close leaves them in place.
    m_persistentFields = true;
    return m_fields.back().get();
}

Field* ClientDataSet::AddField(const QString& name, FieldType type, int size, FieldKind kind)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    return AddField(def, kind);
}

Field* ClientDataSet::FindField(const QString& name) const
{
    for (const auto& f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field* ClientDataSet::FieldByName(const QString& name) const
{
    Field* f = FindField(name);
    // Raises instead of returning null, so callers can use the result at once. FindField is the
    // variant for a field that may be absent.
    if (!f) {
        const QString owner = objectName();
        RaiseDatabaseError(owner.isEmpty() ? QStringLiteral("Campo '%1' não encontrado.").arg(name)
                                           : QStringLiteral("%1: campo '%2' não encontrado.").arg(owner, name));
    }
    return f;
}

void ClientDataSet::ClearFields()
{
    if (Active())
        RaiseDatabaseError(QStringLiteral("Operação não permitida com o conjunto de dados aberto."));
    // Destroys the Field objects, the kept ones included, so a pointer obtained earlier must not
    // be used afterwards. The next packet then creates fields of its own.
    m_fields.clear();
    m_priorFields.clear();
    m_persistentFields = false;
}

void ClientDataSet::keepPriorFields()
{
    // The fields go to the kept ones, each replacing a kept one of its name;
    // the kept fields of other names stay for a later packet that has them.
    for (auto& f : m_fields) {
        const QString nome = f->FieldName();
        m_priorFields.erase(std::remove_if(m_priorFields.begin(), m_priorFields.end(),
                                           [&nome](const std::unique_ptr<Field>& p) {
                                               return p->FieldName().compare(nome, Qt::CaseInsensitive) == 0;
                                           }),
                            m_priorFields.end());
        m_priorFields.push_back(std::move(f));
    }
    // Only moved-out pointers are left in the list by now. The objects live on in m_priorFields
    // until a later field of the same name replaces them there.
    m_fields.clear();
}

// Binds the columns of a packet to fields: persistent fields by name (extra
// columns are ignored, a missing data field is an error), else one field per
// column.
void ClientDataSet::bindFields(const QList<FieldDef>& defs)
{
    // Maps each packet column to a field index, with -1 for a column that no field takes.
    // Persistent fields A and B with packet columns B, X, A give 1, -1, 0.
    m_dataFieldOrder.assign(size_t(defs.size()), -1);
    if (!m_persistentFields) {
        // A reload with the same structure keeps the field objects (and the
        // properties code gave them).
        bool same = int(m_fields.size()) == defs.size();
        // Names, types and their order decide. A column whose size alone differs still counts as
        // the same structure, and the existing definition keeps its size.
        for (int i = 0; same && i < defs.size(); ++i)
            same = m_fields[size_t(i)]->FieldName() == defs[i].name && m_fields[size_t(i)]->DataType() == defs[i].type;
        if (same) {
            for (int i = 0; i < defs.size(); ++i) {
                // The flags are taken from every packet, because GetDelta sends the field
                // definitions back with the changes.
                m_fields[size_t(i)]->m_def.providerFlags = defs[i].providerFlags;
                m_dataFieldOrder[size_t(i)] = i;
            }
            return;
        }
        // New fields take the presentation of the former ones of the same
        // name (of this packet's predecessor, or of before the Close).
        keepPriorFields();
        for (int i = 0; i < defs.size(); ++i) {
            auto field = std::make_unique<Field>(this, defs[i], FieldKind::Data);
            field->m_index = i;
            for (const auto& a : m_priorFields) {
                if (a->FieldName().compare(defs[i].name, Qt::CaseInsensitive) == 0) {
                    field->copyPresentation(*a);
                    break;
                }
            }
            m_fields.push_back(std::move(field));
            m_dataFieldOrder[size_t(i)] = i;
        }
        return;
    }
    for (int i = 0; i < defs.size(); ++i) {
        for (const auto& f : m_fields) {
            if (f->m_kind == FieldKind::Data && f->FieldName().compare(defs[i].name, Qt::CaseInsensitive) == 0) {
                m_dataFieldOrder[size_t(i)] = f->m_index;
                // The packet tells the real type and provider flags; the
                // persistent definition keeps its own presentation.
                if (f->m_def.type == FieldType::Unknown)
                    f->m_def.type = defs[i].type;
                if (f->m_def.size == 0)
                    f->m_def.size = defs[i].size;
                f->m_def.providerFlags = defs[i].providerFlags;
                break;
            }
        }
    }
    for (const auto& f : m_fields) {
        if (f->m_kind != FieldKind::Data)
            continue;
        // The packet must have fed every persistent data field. Calculated fields were skipped
        // above, since they are not expected in it.
        if (std::find(m_dataFieldOrder.begin(), m_dataFieldOrder.end(), f->m_index) == m_dataFieldOrder.end())
            RaiseDatabaseError(QStringLiteral("Campo '%1' não encontrado.").arg(f->FieldName()));
    }
}

// Opens the dataset without rows by loading an empty packet, so fields, filter, index and events
// go through the same path as a real load. The definitions in m_fieldDefs win; without them the
// persistent data fields supply the structure.
void ClientDataSet::CreateDataSet()
{
    if (Active())
        Close();
    QList<FieldDef> defs = m_fieldDefs;
    if (defs.isEmpty()) {
        for (const auto& f : m_fields)
            if (f->m_kind == FieldKind::Data)
                defs << f->m_def;
    }
    // A dataset with calculated fields alone passes this test and opens with no packet columns.
    if (defs.isEmpty() && m_fields.empty())
        RaiseDatabaseError(QStringLiteral("O conjunto de dados não tem definição de campos."));
    DataPacket empty;
    empty.fields = defs;
    SetData(std::move(empty));
}

// --- Open and close ---------------------------------------------------------

void ClientDataSet::Open()
{
    if (Active())
        return;
    if (!m_remoteServer || m_providerName.isEmpty())
        RaiseDatabaseError(kNoProvider);
    // Fires before the command text and parameters are read, so the handler can still set them.
    // AfterOpen comes from finishLoad and therefore also follows SetData, a file load and Refresh.
    fire(BeforeOpen, *this);
    SetData(m_remoteServer->GetData(m_providerName, m_commandText, m_params));
}

// Drops the rows, a running edit and the unsaved changes without posting anything. The filter
// text, index choice and index definitions stay and are applied again by the next load.
void ClientDataSet::Close()
{
    if (!Active())
        return;
    fire(BeforeClose, *this);
    m_pending = nullptr;
    // From here to the reset of m_index, everything derived from the rows is cleared. The view
    // holds bare pointers into m_records and must not outlive them in use.
    m_buffer.clear();
    m_records.clear();
    m_view.clear();
    m_cur = -1;
    m_eof = m_bof = true;
    m_modified = false;
    m_filter.reset();
    m_index.reset();
    if (!m_persistentFields)
        keepPriorFields();
    m_dataFieldOrder.clear();
    setState(DataSetState::Inactive);
    notifyReset();
    fire(AfterClose, *this);
}

void ClientDataSet::Refresh()
{
    ensureActive();
    if (ChangeCount() > 0)
        RaiseDatabaseError(QStringLiteral("Grave as alterações antes de atualizar os dados."));
    CheckBrowseMode();
    if (!m_remoteServer || m_providerName.isEmpty())
        RaiseDatabaseError(kNoProvider);
    const int recNo = RecNo();
    // Fetched before anything is touched, so a failed request leaves the present rows as they
    // were.
    DataPacket packet = m_remoteServer->GetData(m_providerName, m_commandText, m_params);
    DisableControls();
    try {
        SetData(std::move(packet));
        // The position is restored, not the record: if rows came or went on the server, the cursor
        // can land on another one. With row 5 remembered and only 3 rows loaded, it stays on the
        // first.
        if (recNo > 0 && recNo <= RecordCount())
            SetRecNo(recNo);
    } catch (...) {
        // DisableControls counts its calls, so the failing path must undo it too, or the controls
        // would stay silent.
        EnableControls();
        throw;
    }
    EnableControls();
}

// Replaces all rows and, with them, the change log. The former rows are gone even when the new
// packet fails to load.
void ClientDataSet::SetData(DataPacket packet)
{
    if (Active()) {
        // Cancel runs while the old records still exist, because it removes a pending new row and
        // fires its handlers on them.
        if (IsEditing())
            Cancel();
        m_pending = nullptr;
        m_buffer.clear();
        m_view.clear();
        m_cur = -1;
    }
    m_records.clear();
    try {
        loadPacket(std::move(packet));
    } catch (...) {
        // A packet that cannot be loaded leaves the dataset closed.
        m_records.clear();
        m_view.clear();
        m_cur = -1;
        m_state = DataSetState::Inactive;
        Q_EMIT stateChanged(m_state);
        notifyReset();
        throw;
    }
}

void ClientDataSet::loadPacket(DataPacket packet)
{
    bindFields(packet.fields);

    m_records.reserve(packet.rows.size());
    const int fieldCount = FieldCount();
    const qsizetype columns = packet.fields.size();
    // Without persistent fields the packet's rows are the records' rows.
    const bool direct = !m_persistentFields;
    for (Row& row : packet.rows) {
        // One row of the wrong length rejects the whole packet: the exception reaches SetData,
        // which also discards the rows already added.
        if (row.size() != columns)
            RaiseDatabaseError(QStringLiteral("Pacote de dados inválido: linha com %1 valores para %2 campos")
                                   .arg(row.size())
                                   .arg(columns));
        // Column i is field i in this case, so the row can be moved in without being rearranged.
        if (direct) {
            newRecord(std::move(row));
        } else {
            // Starts with every value NULL; slots without a packet column, such as calculated
            // fields, stay so until they are computed.
            Row values(fieldCount);
            for (qsizetype c = 0; c < columns; ++c) {
                const int fi = m_dataFieldOrder[size_t(c)];
                if (fi >= 0)
                    values[fi] = std::move(row[c]);
            }
            newRecord(std::move(values));
        }
    }
    finishLoad();
}

void ClientDataSet::SetDataFromWire(const QByteArray& bytes)
{
    SetData(wire::decodePacket(bytes));
}

// Records live on the heap behind unique_ptr, so the pointers in m_view and m_pending stay valid
// when m_records grows or is rearranged. Only erasing the record itself ends them.
ClientDataSet::Record* ClientDataSet::newRecord(Row values)
{
    auto rec = std::make_unique<Record>();
    rec->values = std::move(values);
    rec->id = m_nextId++;
    m_records.push_back(std::move(rec));
    return m_records.back().get();
}

// Completes a load: calculated fields, filter, index, cursor on the first row.
void ClientDataSet::finishLoad()
{
    m_pending = nullptr;
    m_buffer.clear();
    m_modified = false;
    // Assigned without setState, which says nothing when the state was Browse already. calcRecord
    // restores this value after each row, and the signal is sent explicitly below.
    m_state = DataSetState::Browse;
    // Calculated fields come before the view is built, because a filter or an index may refer to
    // them.
    if (hasCalcFields())
        for (auto& rec : m_records)
            calcRecord(*rec);
    // A filter that does not compile or an index over a missing field raises here, and SetData
    // then closes the dataset.
    compileFilter();
    rebuildIndex();
    rebuildView(0);
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    Q_EMIT stateChanged(m_state);
    notifyReset();
    if (!ControlsDisabled())
        Q_EMIT currentChanged(m_cur);
    fire(AfterOpen, *this);
    fire(AfterScroll, *this);
}

// Copies the current values of the data fields in natural order. Rows hidden by the filter are
// included; deleted rows and an unposted new row are not, and the change log is not carried along.
DataPacket ClientDataSet::Data() const
{
    DataPacket p;
    std::vector<int> cols;
    for (const auto& f : m_fields) {
        if (f->m_kind == FieldKind::Data) {
            p.fields << f->m_def;
            cols.push_back(f->m_index);
        }
    }
    for (const auto& rec : m_records) {
        if (rec->state == RowState::Deleted || rec.get() == m_pending)
            continue;
        Row row;
        row.reserve(qsizetype(cols.size()));
        for (int c : cols)
            row << rec->values[c];
        p.rows.push_back(std::move(row));
    }
    return p;
}

void ClientDataSet::LoadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseDatabaseError(QStringLiteral("Não foi possível abrir o arquivo \"%1\". %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    SetData(xmlpacket::read(bytes));
}

void ClientDataSet::SaveToFile(const QString& path) const
{
    ensureActive();
    const QByteArray bytes = xmlpacket::write(Data());
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        RaiseDatabaseError(QStringLiteral("Não foi possível criar o arquivo \"%1\". %2").arg(path, file.errorString()));
}

// --- Parameters -------------------------------------------------------------

void ClientDataSet::FetchParams()
{
    if (!m_remoteServer || m_providerName.isEmpty())
        RaiseDatabaseError(kNoProvider);
    Params fresh = m_remoteServer->FetchParams(m_providerName, m_commandText);
    // Values already set are carried over by parameter name. NULL ones take what the provider
    // gave, and parameters the provider no longer lists disappear.
    for (int i = 0; i < fresh.count(); ++i)
        if (const Param* old = m_params.FindParam(fresh[i].name); old && !old->isNull())
            fresh[i].value = old->value;
    m_params = fresh;
}

// --- Helpers ----------------------------------------------------------------

void ClientDataSet::ensureActive() const
{
    if (!Active())
        RaiseDatabaseError(kClosed);
}

// With controls disabled the change is recorded without a signal; EnableControls later reports the
// state then in force.
void ClientDataSet::setState(DataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    if (!ControlsDisabled())
        Q_EMIT stateChanged(s);
}

void ClientDataSet::notifyReset()
{
    if (ControlsDisabled()) {
        m_pendingReset = true;
        return;
    }
    Q_EMIT dataSetChanged();
}

void ClientDataSet::notifyRow(int row)
{
    if (ControlsDisabled()) {
        m_pendingReset = true;
        return;
    }
    if (row >= 0)
        Q_EMIT rowChanged(row);
}

ClientDataSet::Record* ClientDataSet::currentRecord() const
{
    if (m_cur < 0 || m_cur >= int(m_view.size()))
        return nullptr;
    return m_view[size_t(m_cur)];
}

int ClientDataSet::RecordCount() const
{
    if (!Active())
        return 0;
    // An unposted new row is in the view but does not count: with three posted rows and one being
    // typed this gives 3, while ViewRowCount gives 4.
    return int(m_view.size()) - (m_pending && std::find(m_view.begin(), m_view.end(), m_pending) != m_view.end() ? 1 : 0);
}

int ClientDataSet::ViewRowCount() const
{
    return Active() ? int(m_view.size()) : 0;
}

// One-based position of the cursor in the view, 0 when there is no row. A new row being typed has
// a number too, so this can exceed RecordCount.
int ClientDataSet::RecNo() const
{
    if (!Active() || m_view.empty())
        return 0;
    return m_cur + 1;
}

QVariant ClientDataSet::valueAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(m_view.size()) || fieldIndex < 0 || fieldIndex >= FieldCount())
        return {};
    // The row being edited shows the buffer, since its record keeps the former values until Post.
    if (row == m_cur && IsEditing())
        return m_buffer.value(fieldIndex);
    return m_view[size_t(row)]->values.value(fieldIndex);
}

QVariant ClientDataSet::activeValue(int fieldIndex) const
{
    // The state picks the source of a field's value: the record under calculation, the edit buffer
    // or the current record. A calculation handler therefore reads the row being computed,
    // wherever the cursor is.
    switch (m_state) {
    case DataSetState::Inactive:
        return {};
    case DataSetState::CalcFields:
    case DataSetState::InternalCalc:
        return m_calcRecord ? m_calcRecord->values.value(fieldIndex) : QVariant();
    case DataSetState::Edit:
    case DataSetState::Insert:
        return m_buffer.value(fieldIndex);
    case DataSetState::Browse:
        break;
    }
    const Record* rec = currentRecord();
    return rec ? rec->values.value(fieldIndex) : QVariant();
}

QVariant ClientDataSet::activeOldValue(int fieldIndex) const
{
    const Record* rec = nullptr;
    if (m_state == DataSetState::CalcFields || m_state == DataSetState::InternalCalc)
        rec = m_calcRecord;
    else
        rec = currentRecord();
    // A row not yet posted has no old values.
    if (!rec || rec == m_pending)
        return {};
    // The old value goes back to the last merge, not to the last Post: a field loaded as 10,
    // posted as 20 and now edited to 30 answers 10.
    if (!rec->original.isEmpty())
        return rec->original.value(fieldIndex);
    return rec->values.value(fieldIndex);
}

void ClientDataSet::setActiveValue(Field& field, const QVariant& value)
{
    const int fi = field.m_index;
    bool ok = true;
    // NULL skips the conversion, so clearing a field cannot fail for its type.
    QVariant v = isNullValue(value) ? QVariant() : coerceValue(value, field.DataType(), &ok);
    if (!ok)
        field.raiseConversion(value.toString());
    // Text that is too long is cut without an error: "ABCD" in a field of size 3 is stored as
    // "ABC".
    if ((field.DataType() == FieldType::String) && field.Size() > 0 && v.isValid()) {
        const QString s = v.toString();
        if (s.size() > field.Size())
            v = s.left(field.Size());
    }

    // During a calculation the value goes straight to the record being computed, without
    // validation, change events or signals. Data fields are refused there.
    if (m_state == DataSetState::CalcFields || m_state == DataSetState::InternalCalc) {
        if (!field.IsCalculated())
            RaiseDatabaseError(QStringLiteral("O campo '%1' não pode ser alterado.").arg(field.DisplayLabel()));
        if (m_calcRecord)
            m_calcRecord->values[fi] = v;
        return;
    }
    if (!IsEditing())
        RaiseDatabaseError(kNotEditing);

    QVariant previous = m_buffer[fi];
    // The new value is in the buffer before OnValidate runs, so the handler reads it through the
    // field. An exception from the handler puts the former value back.
    m_buffer[fi] = v;
    if (field.OnValidate) {
        try {
            field.OnValidate(field);
        } catch (...) {
            m_buffer[fi] = previous;
            throw;
        }
    }
    m_modified = true;
    // Runs before OnChange, so that handler already sees the new totals. Skipping it for
    // calculated fields avoids computing again because of a computed value.
    if (!field.IsCalculated())
        calcBuffer();
    // An exception from this handler leaves the new value in the buffer, unlike one from
    // OnValidate.
    if (field.OnChange)
        field.OnChange(field);
    if (!ControlsDisabled()) {
        Q_EMIT fieldChanged(&field);
        Q_EMIT rowChanged(m_cur);
    }
}

bool ClientDataSet::hasCalcFields() const
{
    // Without a handler nothing could fill the fields, so calculated fields alone do not trigger a
    // pass.
    if (!OnCalcFields)
        return false;
    for (const auto& f : m_fields)
        if (f->IsCalculated())
            return true;
    return false;
}

// Computes the calculated fields of one record: a pass in the internal
// calculation state when there are internal calculated fields, and one in
// the calculation state for the others.
void ClientDataSet::calcRecord(Record& rec)
{
    if (!hasCalcFields())
        return;
    // Both kinds are cleared before the handler runs, so a field it does not set ends up NULL
    // instead of keeping the value of an earlier pass.
    bool hasInternal = false, hasPlain = false;
    for (const auto& f : m_fields) {
        if (f->m_kind == FieldKind::InternalCalc) {
            hasInternal = true;
            rec.values[f->m_index] = QVariant();
        } else if (f->m_kind == FieldKind::Calculated) {
            hasPlain = true;
            rec.values[f->m_index] = QVariant();
        }
    }
    // The state and the record are saved together because activeValue and setActiveValue depend on
    // both. The previous pair also covers a calculation started from within another.
    const DataSetState saved = m_state;
    Record* savedRec = m_calcRecord;
    m_calcRecord = &rec;
    try {
        // With both kinds of field present the handler runs twice for the row and can tell the
        // passes apart by the state. Values set in the internal pass can be read in the second.
        if (hasInternal) {
            m_state = DataSetState::InternalCalc;
            OnCalcFields(*this);
        }
        if (hasPlain) {
            m_state = DataSetState::CalcFields;
            OnCalcFields(*this);
        }
    } catch (...) {
        // Without this an exception would leave the dataset in a calculation state, with fields
        // reading a record that may no longer exist.
        m_state = saved;
        m_calcRecord = savedRec;
        throw;
    }
    m_state = saved;
    m_calcRecord = savedRec;
}

// Recomputes the calculated fields of the edit buffer.
void ClientDataSet::calcBuffer()
{
    if (!hasCalcFields())
        return;
    // Works on a temporary record, since calcRecord computes records and not the buffer. Only
    // calculated values are copied back, and nothing is copied when the handler throws.
    Record tmp;
    tmp.values = m_buffer;
    calcRecord(tmp);
    for (const auto& f : m_fields)
        if (f->IsCalculated())
            m_buffer[f->m_index] = tmp.values[f->m_index];
}

// --- Filter -----------------------------------------------------------------

void ClientDataSet::compileFilter()
{
    // The old expression goes first, so an early return means that no filter applies. When compile
    // raises, m_filter stays empty and the caller has to restore a usable setting.
    m_filter.reset();
    if (!m_filtered || m_filterText.trimmed().isEmpty() || m_fields.empty())
        return;
    QList<FilterField> fields;
    fields.reserve(FieldCount());
    for (const auto& f : m_fields)
        fields << FilterField{f->FieldName(), f->DataType()};
    m_filter = std::make_unique<FilterExpression>(FilterExpression::compile(m_filterText, fields));
}

bool ClientDataSet::passesFilter(const Record& rec) const
{
    // Deleted rows wait in m_records for the delta but stay out of the view, whatever the filter
    // says.
    if (rec.state == RowState::Deleted)
        return false;
    if (!m_filter)
        return true;
    return m_filter->evaluate(rec.values, m_filterOptions);
}

void ClientDataSet::SetFilter(const QString& text)
{
    if (m_filterText == text)
        return;
    const QString previous = m_filterText;
    m_filterText = text;
    // While filtering is off the text is only stored; a mistake in it shows when SetFiltered turns
    // it on or the next filtered load compiles it.
    if (Active() && m_filtered) {
        CheckBrowseMode();
        try {
            compileFilter();
        } catch (...) {
            // A bad expression brings back the former text and its compiled form. The view has not
            // been rebuilt yet, so the rows shown still agree with it.
            m_filterText = previous;
            compileFilter();
            throw;
        }
        rebuildView(0);
        First();
    }
}

void ClientDataSet::SetFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (Active()) {
        CheckBrowseMode();
        try {
            compileFilter();
        } catch (...) {
            // Only switching on compiles an expression, so a failure here falls back to off, which
            // is the state before the call.
            m_filtered = false;
            m_filter.reset();
            throw;
        }
        rebuildView(0);
        First();
    }
}

void ClientDataSet::SetFilterOptions(const FilterOptions& options)
{
    m_filterOptions = options;
    if (Active() && m_filtered) {
        CheckBrowseMode();
        // The options are read at each evaluation, so the compiled expression can stay; only the
        // choice of rows has to be made again.
        rebuildView(0);
        First();
    }
}

// --- Indexes ----------------------------------------------------------------

const IndexDef* ClientDataSet::findIndexDef(const QString& name) const
{
    for (const IndexDef& d : m_indexDefs)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

void ClientDataSet::rebuildIndex()
{
    m_index.reset();
    if (m_fields.empty())
        return;
    IndexDef def;
    // A named index takes precedence over a plain field list; with neither, the rows stay in
    // natural order.
    if (!m_indexName.isEmpty()) {
        const IndexDef* d = findIndexDef(m_indexName);
        if (!d)
            RaiseDatabaseError(QStringLiteral("Índice '%1' não encontrado.").arg(m_indexName));
        def = *d;
    } else if (!m_indexFieldNames.trimmed().isEmpty()) {
        def.fields = splitNames(m_indexFieldNames);
    } else {
        return;
    }
    auto idx = std::make_unique<Index>();
    for (const QString& name : def.fields) {
        // An unknown field raises before m_index is set, so the dataset is then left with no index
        // rather than a partial one.
        Field* f = FieldByName(name);
        idx->fields.push_back(f->m_index);
        idx->types.push_back(f->DataType());
        // Descending order can be asked for the whole index or for single fields; either is
        // enough. Case is handled the same way below.
        const bool desc = (def.options & ixDescending)
            || def.descFields.contains(name, Qt::CaseInsensitive);
        const bool ci = (def.options & ixCaseInsensitive)
            || def.caseInsFields.contains(name, Qt::CaseInsensitive);
        idx->descending.push_back(desc);
        idx->caseInsensitive.push_back(ci);
    }
    idx->unique = def.options & ixUnique;
    m_index = std::move(idx);
}

// Needs an active index. The first field that differs decides, with its sign flipped when
// descending. 0 means equal on all index fields, and the stable sort then keeps natural order.
int ClientDataSet::compareRecords(const Record& a, const Record& b) const
{
    const Index& ix = *m_index;
    for (size_t k = 0; k < ix.fields.size(); ++k) {
        const int fi = ix.fields[k];
        int c = compareValues(a.values[fi], b.values[fi], ix.types[k], ix.caseInsensitive[k]);
        if (c != 0)
            return ix.descending[k] ? -c : c;
    }
    return 0;
}

// Compares a record with a key on the first `count` index fields. With
// partial set, a text key matches any value it begins.
int ClientDataSet::compareKey(const Record& rec, const QVariantList& key, int count, bool partial, bool caseIns) const
{
    const Index& ix = *m_index;
    for (int k = 0; k < count; ++k) {
        const int fi = ix.fields[size_t(k)];
        const FieldType t = ix.types[size_t(k)];
        const bool ci = caseIns || ix.caseInsensitive[size_t(k)];
        int c;
        // Only the last key field may match by prefix; the ones before it must be equal. With the
        // key "Ana" the value "Anabela" is cut to three characters and counts as equal.
        if (partial && k == count - 1 && (t == FieldType::String || t == FieldType::Memo)
            && !isNullValue(rec.values[fi]) && !isNullValue(key[k])) {
            const QString v = rec.values[fi].toString();
            const QString p = key[k].toString();
            c = QString::compare(v.left(p.size()), p, ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
        } else {
            c = compareValues(rec.values[fi], key[k], t, ci);
        }
        if (c != 0)
            return ix.descending[size_t(k)] ? -c : c;
    }
    return 0;
}

// First view position whose record is not below the key.
int ClientDataSet::lowerBound(const QVariantList& key, int count, bool caseIns) const
{
    // Binary search, so the view must be sorted by the current index. For 10, 20, 20, 30 and the
    // key 20 the probes at 2, 1 and 0 end at position 1. The key 40 gives 4, one past the last
    // row, so callers must check the range before using the result.
    int lo = 0, hi = int(m_view.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (compareKey(*m_view[size_t(mid)], key, count, false, caseIns) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void ClientDataSet::SetIndexFieldNames(const QString& fields)
{
    m_indexFieldNames = fields;
    // The field list and the named index exclude each other: setting one clears the other.
    m_indexName.clear();
    if (Active()) {
        CheckBrowseMode();
        // Taken after CheckBrowseMode, because a row still being inserted has no bookmark. It
        // keeps the cursor on the same record while its position changes.
        const Bookmark keep = GetBookmark();
        rebuildIndex();
        rebuildView(keep);
    }
}

void ClientDataSet::SetIndexName(const QString& name)
{
    // An empty name is accepted and returns to natural order, since the field list is cleared as
    // well.
    if (!name.isEmpty() && !findIndexDef(name))
        RaiseDatabaseError(QStringLiteral("Índice '%1' não encontrado.").arg(name));
    m_indexName = name;
    m_indexFieldNames.clear();
    if (Active()) {
        CheckBrowseMode();
        const Bookmark keep = GetBookmark();
        rebuildIndex();
        rebuildView(keep);
    }
}

void ClientDataSet::AddIndex(const QString& name, const QString& fields, quint8 options,
                             const QString& descFields, const QString& caseInsFields)
{
    if (name.trimmed().isEmpty())
        RaiseDatabaseError(QStringLiteral("Informe o nome do índice."));
    if (findIndexDef(name))
        RaiseDatabaseError(QStringLiteral("O índice '%1' já existe.").arg(name));
    IndexDef def;
    def.name = name;
    def.fields = splitNames(fields);
    def.options = options;
    def.descFields = splitNames(descFields);
    def.caseInsFields = splitNames(caseInsFields);
    if (def.fields.isEmpty())
        RaiseDatabaseError(QStringLiteral("O índice '%1' não tem campos.").arg(name));
    // On a closed dataset the fields may not exist yet, so their names are then checked only when
    // rebuildIndex uses the definition.
    if (Active())
        for (const QString& f : def.fields)
            FieldByName(f);
    // Only defines the index; SetIndexName puts it to use.
    m_indexDefs << def;
}

void ClientDataSet::DeleteIndex(const QString& name)
{
    for (int i = 0; i < m_indexDefs.size(); ++i) {
        if (m_indexDefs[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            const bool current = m_indexName.compare(name, Qt::CaseInsensitive) == 0;
            m_indexDefs.removeAt(i);
            // Clearing the name at once matters because a later rebuildIndex would raise for a
            // name without a definition.
            if (current)
                SetIndexName(QString());
            return;
        }
    }
    RaiseDatabaseError(QStringLiteral("Índice '%1' não encontrado.").arg(name));
}

namespace {
// Converts key values to the field types, pairing them by position and stopping at the shorter
// list. NULL stays NULL, and one value that cannot be converted makes the whole key fail with an
// empty result.
QVariantList coerceKey(const QVariantList& values, const QList<FieldType>& types, bool* ok)
{
    QVariantList out;
    *ok = true;
    for (int i = 0; i < values.size() && i < types.size(); ++i) {
        if (isNullValue(values[i])) {
            out << QVariant();
            continue;
        }
        bool good = true;
        QVariant v = coerceValue(values[i], types[i], &good);
        if (!good) {
            *ok = false;
            return {};
        }
        out << v;
    }
    return out;
}
} // namespace

// The key of FindKey and FindNearest over the leading fields of the current
// index: the position of the first row not below it, or -1 when the values
// do not convert to the fields' types.
int ClientDataSet::searchIndex(const QVariantList& values, QVariantList& key, int& count)
{
    ensureActive();
    if (!m_index)
        RaiseDatabaseError(QStringLiteral("Nenhum índice ativo."));
    // Ends a running edit before searching, because a new row sits outside the index order until
    // it is posted.
    CheckBrowseMode();
    // Fewer values than index fields search by the leading ones: one value on a two-field index
    // finds the first row of its group. Surplus values are ignored.
    count = std::min(int(values.size()), int(m_index->fields.size()));
    const QList<FieldType> types(m_index->types.begin(), m_index->types.begin() + count);
    bool ok = false;
    key = coerceKey(values.mid(0, count), types, &ok);
    return ok ? lowerBound(key, count, false) : -1;
}

bool ClientDataSet::FindKey(const QVariantList& values)
{
    QVariantList key;
    int count = 0;
    const int pos = searchIndex(values, key, count);
    // lowerBound finds where the key would stand, so the row there must still be compared. On a
    // miss the cursor does not move and no scroll event fires.
    if (pos < 0 || pos >= int(m_view.size()) || compareKey(*m_view[size_t(pos)], key, count, false, false) != 0)
        return false;
    doBeforeScroll();
    setCurrent(pos, true);
    return true;
}

void ClientDataSet::FindNearest(const QVariantList& values)
{
    QVariantList key;
    int count = 0;
    int pos = searchIndex(values, key, count);
    // Values that do not convert leave the cursor where it is.
    if (pos < 0)
        return;
    // A key beyond every row goes to the last one; on an empty view this gives -1, the position
    // for no row.
    if (pos >= int(m_view.size()))
        pos = int(m_view.size()) - 1;
    doBeforeScroll();
    setCurrent(pos, true);
}

// --- View -------------------------------------------------------------------

void ClientDataSet::rebuildView(Bookmark keep)
{
    m_view.clear();
    m_view.reserve(m_records.size());
    // A new row being typed stays visible whether or not it meets the filter, which judges it on
    // Post.
    for (const auto& rec : m_records)
        if (rec.get() == m_pending || passesFilter(*rec))
            m_view.push_back(rec.get());
    if (m_index) {
        // The stable sort leaves rows with equal keys in the order of m_records.
        std::stable_sort(m_view.begin(), m_view.end(),
                         [this](const Record* a, const Record* b) { return compareRecords(*a, *b) < 0; });
    }
    int cur = m_view.empty() ? -1 : 0;
    // Without a bookmark, or when its record is no longer shown, the cursor goes to the first row.
    // No scroll event fires here; callers that want one raise it afterwards.
    if (keep) {
        const int r = RowOfBookmark(keep);
        if (r >= 0)
            cur = r;
    }
    m_cur = cur;
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    notifyReset();
    if (!ControlsDisabled())
        Q_EMIT currentChanged(m_cur);
}

// The view position where a record belongs under the current index: after
// every record that does not sort above it.
int ClientDataSet::viewPositionFor(const Record* rec) const
{
    // Expects the record to be out of the view already and the rest to be sorted. Inserting 20
    // into 10, 20, 20, 30 gives position 3, after its equals.
    int lo = 0, hi = int(m_view.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (compareRecords(*m_view[size_t(mid)], *rec) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void ClientDataSet::placeInView(Record* rec, int preferredPos)
{
    int pos = m_index ? viewPositionFor(rec) : preferredPos;
    pos = std::clamp(pos, 0, int(m_view.size()));
    m_view.insert(m_view.begin() + pos, rec);
    if (!ControlsDisabled())
        Q_EMIT rowInserted(pos);
    else
        m_pendingReset = true;
    m_cur = pos;
}

// Takes the row out of the view only: the record still exists, and m_cur is left for the caller to
// set.
void ClientDataSet::removeFromView(int pos)
{
    m_view.erase(m_view.begin() + pos);
    if (!ControlsDisabled())
        Q_EMIT rowRemoved(pos);
    else
        m_pendingReset = true;
}

int ClientDataSet::naturalIndexOf(const Record* rec) const
{
    for (size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i].get() == rec)
            return int(i);
    return -1;
}

void ClientDataSet::setCurrent(int row, bool fireScroll)
{
    const int old = m_cur;
    // Row may be -1 when the view is empty. Eof is set only for an empty view here; First, Last,
    // MoveBy and Delete correct the flags afterwards.
    m_cur = row;
    m_bof = row <= 0;
    m_eof = m_view.empty();
    if (old != row && !ControlsDisabled())
        Q_EMIT currentChanged(row);
    if (fireScroll)
        doAfterScroll();
}

void ClientDataSet::doBeforeScroll()
{
    fire(BeforeScroll, *this);
}

void ClientDataSet::doAfterScroll()
{
    fire(AfterScroll, *this);
}

// --- Navigation -------------------------------------------------------------

void ClientDataSet::CheckBrowseMode()
{
    ensureActive();
    if (IsEditing()) {
        // A new row in which nothing was entered is thrown away; any other edit is posted. Post
        // may raise, and the operation that called this then stops with the edit still open.
        if (m_state == DataSetState::Insert && !m_modified)
            Cancel();
        else
            Post();
    }
}

void ClientDataSet::First()
{
    ensureActive();
    CheckBrowseMode();
    doBeforeScroll();
    // The scroll event is held back here, as in Last and MoveBy, so that its handler sees the
    // final Bof and Eof.
    setCurrent(m_view.empty() ? -1 : 0, false);
    m_bof = true;
    m_eof = m_view.empty();
    doAfterScroll();
}

void ClientDataSet::Last()
{
    ensureActive();
    CheckBrowseMode();
    doBeforeScroll();
    setCurrent(int(m_view.size()) - 1, false);
    m_eof = true;
    m_bof = m_view.empty();
    doAfterScroll();
}

int ClientDataSet::MoveBy(int distance)
{
    ensureActive();
    CheckBrowseMode();
    // Zero distance changes nothing beyond ending an edit; on an empty view both ends are reported
    // as reached.
    if (distance == 0 || m_view.empty()) {
        if (m_view.empty())
            m_eof = m_bof = true;
        return 0;
    }
    doBeforeScroll();
    const int last = int(m_view.size()) - 1;
    // From the fourth of five rows (m_cur 3) a move by 4 is clamped to 4, so moved is 1; since 7
    // lies beyond the last position, Eof is set as well.
    const int target = std::clamp(m_cur + distance, 0, last);
    const int moved = target - m_cur;
    const bool hitEnd = distance > 0 && m_cur + distance > last;
    const bool hitStart = distance < 0 && m_cur + distance < 0;
    setCurrent(target, false);
    m_eof = hitEnd;
    m_bof = hitStart;
    // Next on the last row moves nothing but sets Eof, which ends "while not Eof" loops.
    // BeforeScroll has fired by then, while AfterScroll is skipped.
    if (moved != 0)
        doAfterScroll();
    return moved;
}

void ClientDataSet::Next()
{
    MoveBy(1);
}

void ClientDataSet::Prior()
{
    MoveBy(-1);
}

void ClientDataSet::SetRecNo(int recNo)
{
    ensureActive();
    CheckBrowseMode();
    // A number out of range is ignored without an error, though a running edit has been ended by
    // then.
    if (recNo < 1 || recNo > int(m_view.size()))
        return;
    doBeforeScroll();
    setCurrent(recNo - 1, true);
}

// --- Editing ----------------------------------------------------------------

// The values a new row starts with: the fields' default values.
Row ClientDataSet::newRecordValues() const
{
    Row values(FieldCount());
    for (const auto& f : m_fields)
        if (f->m_defaultValue.isValid())
            values[f->m_index] = coerceValue(f->m_defaultValue, f->DataType());
    return values;
}

void ClientDataSet::Append()
{
    ensureActive();
    CheckBrowseMode();
    fire(BeforeInsert, *this);
    doBeforeScroll();
    const Row values = newRecordValues();
    Record* rec = newRecord(values);
    rec->state = RowState::Inserted;
    // The record exists already but is marked as pending, which keeps it out of RecordCount,
    // ChangeCount, Data and GetDelta until Post accepts it.
    m_pending = rec;
    m_buffer = values;
    // Shown at the end whatever the index; Post moves it to its sorted place.
    m_view.push_back(rec);
    m_cur = int(m_view.size()) - 1;
    if (!ControlsDisabled())
        Q_EMIT rowInserted(m_cur);
    else
        m_pendingReset = true;
    m_bof = false;
    m_eof = true;
    setState(DataSetState::Insert);
    m_modified = false;
    if (!ControlsDisabled())
        Q_EMIT currentChanged(m_cur);
    if (OnNewRecord) {
        OnNewRecord(*this);
        // Values set by the handler do not count as input, so CheckBrowseMode still drops the row
        // if nothing else is entered.
        m_modified = false;
    }
    calcBuffer();
    fire(AfterInsert, *this);
    doAfterScroll();
}

void ClientDataSet::Insert()
{
    ensureActive();
    CheckBrowseMode();
    fire(BeforeInsert, *this);
    doBeforeScroll();
    const Row values = newRecordValues();
    // In natural order the new row goes before the current one.
    Record* current = currentRecord();
    auto rec = std::make_unique<Record>();
    rec->values = values;
    rec->id = m_nextId++;
    rec->state = RowState::Inserted;
    Record* raw = rec.get();
    // The view position says nothing about natural order under an index or a filter, so the
    // current record is looked up in m_records. With no current row the new one goes to the end.
    const int at = current ? naturalIndexOf(current) : int(m_records.size());
    m_records.insert(m_records.begin() + (at < 0 ? int(m_records.size()) : at), std::move(rec));
    m_pending = raw;
    m_buffer = values;
    // Shown where the cursor was, whatever the index: it takes its place on post.
    m_view.insert(m_view.begin() + std::max(m_cur, 0), raw);
    m_cur = std::max(m_cur, 0);
    if (!ControlsDisabled())
        Q_EMIT rowInserted(m_cur);
    else
        m_pendingReset = true;
    m_bof = m_eof = false;
    setState(DataSetState::Insert);
    m_modified = false;
    if (!ControlsDisabled())
        Q_EMIT currentChanged(m_cur);
    if (OnNewRecord) {
        OnNewRecord(*this);
        m_modified = false;
    }
    calcBuffer();
    fire(AfterInsert, *this);
    doAfterScroll();
}

void ClientDataSet::AppendRecord(const QVariantList& values)
{
    Append();
    try {
        // Values go by field position. A calculated field uses up its place in the list but takes
        // no value.
        for (int i = 0; i < values.size() && i < FieldCount(); ++i)
            if (!m_fields[size_t(i)]->IsCalculated())
                m_fields[size_t(i)]->SetValue(values[i]);
        Post();
    } catch (...) {
        // A value or a Post that fails removes the half-filled row. The test is needed because an
        // exception from AfterPost comes when the edit has already ended.
        if (IsEditing())
            Cancel();
        throw;
    }
}

void ClientDataSet::Edit()
{
    ensureActive();
    if (IsEditing())
        return;
    // Editing an empty view starts a new row instead of raising an error.
    if (m_view.empty()) {
        Append();
        return;
    }
    fire(BeforeEdit, *this);
    // Changes are made on a copy, so Cancel only has to discard the buffer.
    m_buffer = currentRecord()->values;
    m_modified = false;
    m_editRow = m_cur;
    setState(DataSetState::Edit);
    fire(AfterEdit, *this);
}

void ClientDataSet::checkRequired()
{
    for (const auto& f : m_fields) {
        // Read-only fields are exempt, as are calculated ones, so a missing value there does not
        // block the Post.
        if (f->m_kind == FieldKind::Data && f->Required() && !f->ReadOnly()
            && isNullValue(m_buffer[f->m_index]))
            RaiseDatabaseError(QStringLiteral("Preencha o campo obrigatório '%1'.").arg(f->DisplayLabel()));
    }
}

void ClientDataSet::Post()
{
    ensureActive();
    if (!IsEditing())
        RaiseDatabaseError(kNotEditing);
    // Editors write what they hold first (a copy: a hook may remove hooks).
    const auto hooks = m_updateRecordHooks;
    for (const UpdateRecordHook& h : hooks)
        h.hook();
    // Comes before the required check, so the handler can still fill in missing fields. Up to the
    // duplicate test nothing is stored, and an exception leaves the edit open.
    fire(BeforePost, *this);
    checkRequired();

    Record* rec = currentRecord();
    Q_ASSERT(rec);
    // Recomputed after BeforePost, since the handler may have changed values and the index may use
    // calculated fields.
    calcBuffer();
    if (m_index && m_index->unique) {
        for (Record* other : m_view) {
            if (other == rec)
                continue;
            // compareRecords takes records, so the buffer is wrapped in one. Only the index fields
            // count, with their own case rule.
            Record probe;
            probe.values = m_buffer;
            if (compareRecords(*other, probe) == 0)
                RaiseDatabaseError(QStringLiteral("Violação de chave: o registro já está incluído."));
        }
    }

    const bool inserting = m_state == DataSetState::Insert;
    if (inserting) {
        rec->values = m_buffer;
        // With logging off the row is taken as already saved and does not appear in a delta.
        rec->state = m_logChanges ? RowState::Inserted : RowState::Unmodified;
        m_pending = nullptr;
    } else {
        // Posting without a difference leaves the row unmodified, so nothing is sent for it.
        const bool changed = rec->values != m_buffer;
        if (changed) {
            // The old values are saved at the first change only. A row still marked as inserted
            // keeps that state, so its later edits are sent as part of one insert.
            if (m_logChanges && rec->state == RowState::Unmodified) {
                rec->original = rec->values;
                rec->state = RowState::Modified;
            }
            rec->values = m_buffer;
        }
    }
    m_buffer.clear();
    m_modified = false;
    m_editRow = -1;
    // The state changes before the row moves, because valueAt reads the buffer, now empty, for as
    // long as an edit is running.
    setState(DataSetState::Browse);

    // Take the place the index and the filter give the row.
    const int pos = m_cur;
    if (!passesFilter(*rec)) {
        removeFromView(pos);
        // The row left the view but not m_records. Its successor moves into its place and becomes
        // current, or the new last row when there is none.
        setCurrent(std::min(pos, int(m_view.size()) - 1), false);
        m_eof = m_view.empty();
    } else if (m_index) {
        // The row comes out first, so that the binary search for its new place runs on sorted rows
        // only.
        removeFromView(pos);
        placeInView(rec, pos);
        if (!ControlsDisabled())
            Q_EMIT currentChanged(m_cur);
    } else {
        notifyRow(pos);
    }
    fire(AfterPost, *this);
}

void ClientDataSet::Cancel()
{
    ensureActive();
    if (!IsEditing())
        return;
    fire(BeforeCancel, *this);
    const bool inserting = m_state == DataSetState::Insert;
    m_buffer.clear();
    m_modified = false;
    m_editRow = -1;
    setState(DataSetState::Browse);
    // A cancelled new row disappears altogether. It leaves the view before its record is erased,
    // since the view would otherwise hold a pointer to a freed record.
    if (inserting && m_pending) {
        Record* rec = m_pending;
        m_pending = nullptr;
        const int pos = m_cur;
        removeFromView(pos);
        eraseRecord(rec);
        setCurrent(std::min(pos, int(m_view.size()) - 1), false);
        m_eof = m_view.empty();
        fire(AfterCancel, *this);
        doAfterScroll();
        return;
    }
    // An ordinary edit never touched the record, so redrawing the row is enough to show the former
    // values.
    notifyRow(m_cur);
    fire(AfterCancel, *this);
}

void ClientDataSet::eraseRecord(Record* rec)
{
    const int i = naturalIndexOf(rec);
    if (i >= 0)
        m_records.erase(m_records.begin() + i);
}

void ClientDataSet::Delete()
{
    ensureActive();
    // Deleting a row not yet posted is a cancel: the cancel events fire, the delete events do not.
    if (m_state == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (m_view.empty())
        RaiseDatabaseError(kEmpty);
    // The handler can still refuse by raising; a running edit is cancelled only after it has
    // agreed.
    fire(BeforeDelete, *this);
    if (m_state == DataSetState::Edit)
        Cancel();
    doBeforeScroll();
    Record* rec = currentRecord();
    const int pos = m_cur;
    removeFromView(pos);
    // A row the provider has not received is simply erased. Any other stays in m_records, marked
    // as deleted, until the provider accepts the deletion.
    if (rec->state == RowState::Inserted || !m_logChanges) {
        eraseRecord(rec);
    } else {
        // A modified row already holds its loaded values, which are the ones the delta must send.
        if (rec->state == RowState::Unmodified)
            rec->original = rec->values;
        rec->state = RowState::Deleted;
    }
    setCurrent(std::min(pos, int(m_view.size()) - 1), false);
    // Deleting the last row leaves the cursor on the new last row at the end,
    // so that "while not Eof: Delete or Next" loops stop.
    m_eof = m_view.empty() || pos >= int(m_view.size());
    m_bof = m_cur <= 0;
    fire(AfterDelete, *this);
    doAfterScroll();
}

// Clears the rows together with the change log, so no deletions are sent to the provider for them.
void ClientDataSet::EmptyDataSet()
{
    ensureActive();
    if (IsEditing())
        Cancel();
    m_records.clear();
    m_view.clear();
    m_pending = nullptr;
    m_cur = -1;
    m_bof = m_eof = true;
    notifyReset();
    if (!ControlsDisabled())
        Q_EMIT currentChanged(m_cur);
    doAfterScroll();
}

// --- Change log -------------------------------------------------------------

int ClientDataSet::ChangeCount() const
{
    int n = 0;
    // Deleted rows count although they are not shown, and so do changed rows that the filter
    // hides.
    for (const auto& rec : m_records)
        if (rec->state != RowState::Unmodified && rec.get() != m_pending)
            ++n;
    return n;
}

RowState ClientDataSet::UpdateStatus() const
{
    const Record* rec = currentRecord();
    if (!rec)
        return RowState::Unmodified;
    if (rec == m_pending)
        return RowState::Inserted;
    return rec->state;
}

Delta ClientDataSet::GetDelta() const
{
    Delta d;
    std::vector<int> cols;
    for (const auto& f : m_fields) {
        if (f->m_kind == FieldKind::Data) {
            d.fields << f->m_def;
            cols.push_back(f->m_index);
        }
    }
    // Picks the data fields in the order of d.fields; calculated values stay out of the delta.
    auto pick = [&cols](const Row& values) {
        Row out;
        out.reserve(qsizetype(cols.size()));
        for (int c : cols)
            out << values.value(c);
        return out;
    };
    // beginApply walks m_records with the same test to list the matching records, and error rows
    // are found by that position. The two loops must stay in step.
    for (const auto& rec : m_records) {
        if (rec->state == RowState::Unmodified || rec.get() == m_pending)
            continue;
        DeltaRow row;
        row.state = rec->state;
        // Deletes carry old values only, inserts new values only, and modifications both.
        if (rec->state == RowState::Modified || rec->state == RowState::Deleted)
            row.oldValues = pick(rec->original.isEmpty() ? rec->values : rec->original);
        if (rec->state == RowState::Inserted || rec->state == RowState::Modified)
            row.newValues = pick(rec->values);
        d.rows << row;
    }
    return d;
}

void ClientDataSet::mergeRecord(Record& rec)
{
    rec.original.clear();
    rec.state = RowState::Unmodified;
}

// Accepts all changes locally without sending them. The view needs no rebuild: it holds no deleted
// rows, and moving the unique_ptr leaves the surviving records where they are.
void ClientDataSet::MergeChangeLog()
{
    ensureActive();
    CheckBrowseMode();
    std::vector<std::unique_ptr<Record>> kept;
    kept.reserve(m_records.size());
    for (auto& rec : m_records) {
        if (rec->state == RowState::Deleted)
            continue;
        mergeRecord(*rec);
        kept.push_back(std::move(rec));
    }
    m_records = std::move(kept);
}

QList<ApplyResult> ProviderConnection::ApplyUpdatesTogether(const QList<ApplyPart>&, const QVariant&)
{
    // Default for connections that cannot save several deltas as one unit; it raises rather than
    // saving them one by one.
    RaiseDatabaseError(QStringLiteral("Esta conexão não grava alterações de vários conjuntos de dados juntas."));
}

struct ClientDataSet::PendingApply {
    Bookmark keep;
    QVariant ownerData;
    Delta delta;
    // Bare pointers into m_records, valid only while no listed record is erased between beginApply
    // and endApply.
    std::vector<Record*> rows; // the delta's rows, in its order
};

ClientDataSet::PendingApply ClientDataSet::beginApply()
{
    PendingApply p;
    p.keep = GetBookmark();
    // Runs before the delta is taken, so changes the handler makes to the rows are still sent. The
    // owner data it fills goes with the call and comes back to AfterApplyUpdates.
    if (BeforeApplyUpdates)
        BeforeApplyUpdates(*this, p.ownerData);
    if (!m_remoteServer || m_providerName.isEmpty())
        RaiseDatabaseError(kNoProvider);
    p.delta = GetDelta();
    for (const auto& rec : m_records)
        if (rec->state != RowState::Unmodified && rec.get() != m_pending)
            p.rows.push_back(rec.get());
    return p;
}

int ClientDataSet::ApplyUpdates(int maxErrors)
{
    ensureActive();
    CheckBrowseMode();
    // With nothing to send, neither the provider nor the apply events are involved.
    if (ChangeCount() == 0)
        return 0;
    PendingApply pending = beginApply();
    // An exception from the connection passes through here with the change log untouched, so the
    // changes can be applied again.
    const ApplyResult result = m_remoteServer->ApplyUpdates(m_providerName, pending.delta, maxErrors, pending.ownerData);
    return endApply(pending, result);
}

int ClientDataSet::ApplyUpdatesTogether(const QList<ClientDataSet*>& dataSets)
{
    QList<ClientDataSet*> changed;
    for (ClientDataSet* ds : dataSets) {
        ds->ensureActive();
        ds->CheckBrowseMode();
        // Datasets without changes drop out, and their apply events do not fire.
        if (ds->ChangeCount() > 0)
            changed << ds;
    }
    if (changed.isEmpty())
        return 0;
    // A single delta needs no common save and takes the ordinary route, which also works on
    // connections without the joint call.
    if (changed.size() == 1)
        return changed.first()->ApplyUpdates(0);
    std::vector<PendingApply> pending;
    QList<ApplyPart> parts;
    for (ClientDataSet* ds : changed) {
        pending.push_back(ds->beginApply());
        // The joint call goes to the connection of the first dataset, so the others must share it.
        // The test comes before anything is sent.
        if (ds->m_remoteServer != changed.first()->m_remoteServer)
            RaiseDatabaseError(QStringLiteral("Conjuntos de dados de conexões diferentes não podem ser gravados juntos."));
        parts.append(ApplyPart{ds->m_providerName, pending.back().delta});
    }
    // The owner data of the first dataset that gives one (a detail applied
    // before its row may carry none).
    QVariant ownerData = pending.front().ownerData;
    for (const PendingApply& p : pending) {
        if (p.ownerData.isValid() && !p.ownerData.isNull() && !p.ownerData.toString().isEmpty()) {
            ownerData = p.ownerData;
            break;
        }
    }
    const QList<ApplyResult> results = changed.first()->m_remoteServer->ApplyUpdatesTogether(parts, ownerData);
    // Results are matched to datasets by position, so a different count cannot be assigned and
    // nothing is merged.
    if (results.size() != changed.size())
        RaiseDatabaseError(QStringLiteral("O servidor respondeu %1 resultados para %2 conjuntos de alterações.")
                               .arg(results.size())
                               .arg(changed.size()));
    // Nothing was kept unless everything was: no dataset merges then.
    bool committed = true;
    for (const ApplyResult& r : results)
        committed = committed && r.committed;
    int errors = 0;
    for (qsizetype i = 0; i < changed.size(); ++i) {
        ApplyResult r = results[i];
        // Every dataset gets the joint outcome: if one of three results was not committed, all
        // three keep their changes in the log.
        r.committed = committed;
        errors += changed[i]->endApply(pending[size_t(i)], r);
    }
    return errors;
}

int ClientDataSet::endApply(PendingApply& pending, const ApplyResult& result)
{
    const Delta& delta = pending.delta;
    const std::vector<Record*>& rows = pending.rows;

    // Merge what the provider applied; rows in error stay in the log.
    std::vector<bool> failed(rows.size(), false);
    // Errors refer to rows by their position in the delta; one outside that range belongs to no
    // row and marks none.
    for (const ReconcileError& e : result.errors)
        if (e.row >= 0 && e.row < int(rows.size()))
            failed[size_t(e.row)] = true;
    if (result.committed) {
        // The values the provider stored in place of the ones sent.
        for (qsizetype k = 0; k < result.storedRows.size() && k < result.stored.rows.size(); ++k) {
            // storedRows[k] tells which delta row the k-th stored row belongs to. Positions out of
            // range, failed rows and deletions are passed over.
            const int i = result.storedRows[k];
            if (i < 0 || i >= int(rows.size()) || failed[size_t(i)] || rows[size_t(i)]->state == RowState::Deleted)
                continue;
            Record* rec = rows[size_t(i)];
            const Row& gravados = result.stored.rows[k].newValues;
            for (qsizetype j = 0; j < result.stored.fields.size() && j < gravados.size(); ++j) {
                // Matched by name, since the provider may return other columns than those sent;
                // unknown ones and calculated fields are ignored.
                const Field* f = FindField(result.stored.fields[j].name);
                if (f && f->m_kind == FieldKind::Data && f->m_index < rec->values.size())
                    rec->values[f->m_index] = gravados[j];
            }
            if (hasCalcFields())
                calcRecord(*rec);
        }
        // Runs after the stored values are copied, because it erases the records of accepted
        // deletions and clears the states the copy loop tests.
        for (size_t i = 0; i < rows.size(); ++i) {
            if (failed[i])
                continue;
            if (rows[i]->state == RowState::Deleted)
                eraseRecord(rows[i]);
            else
                mergeRecord(*rows[i]);
        }
    }

    for (const ReconcileError& e : result.errors) {
        ReconcileAction action = ReconcileAction::Skip;
        UpdateKind kind = UpdateKind::Modify;
        // The kind of change comes from the delta, not from the record. An error without a row is
        // reported as a modification and then skipped below.
        if (e.row >= 0 && e.row < delta.rows.size()) {
            const RowState s = delta.rows[e.row].state;
            kind = s == RowState::Inserted ? UpdateKind::Insert
                 : s == RowState::Deleted  ? UpdateKind::Delete
                                           : UpdateKind::Modify;
        }
        if (OnReconcileError)
            OnReconcileError(*this, e, kind, action);
        if (e.row < 0 || e.row >= int(rows.size()))
            continue;
        Record* rec = rows[size_t(e.row)];
        // Both actions give up the local change: a new row is erased, and a changed or deleted one
        // gets its loaded values back.
        if (action == ReconcileAction::Cancel || action == ReconcileAction::Refresh) {
            if (rec->state == RowState::Inserted) {
                eraseRecord(rec);
            } else {
                if (!rec->original.isEmpty())
                    rec->values = rec->original;
                mergeRecord(*rec);
            }
        } else if (action == ReconcileAction::Merge || action == ReconcileAction::Correct) {
            // Both actions treat the change as settled, so it leaves the log although the provider
            // reported an error.
            if (rec->state == RowState::Deleted)
                eraseRecord(rec);
            else
                mergeRecord(*rec);
        } else if (action == ReconcileAction::Abort) {
            // Stops asking about further errors; their rows stay in the log, as they do with Skip.
            break;
        }
    }
    // Needed before anyone reads the rows again, since erased records are still in the old view
    // and reverted deletions are missing from it.
    rebuildView(pending.keep);
    if (AfterApplyUpdates)
        AfterApplyUpdates(*this, pending.ownerData);
    return result.errorCount();
}

void ClientDataSet::CancelUpdates()
{
    ensureActive();
    if (IsEditing())
        Cancel();
    const Bookmark keep = GetBookmark();
    std::vector<std::unique_ptr<Record>> kept;
    kept.reserve(m_records.size());
    for (auto& rec : m_records) {
        // New rows go, while changed and deleted ones return to their loaded values; a deleted row
        // shows again once the view is rebuilt.
        if (rec->state == RowState::Inserted)
            continue;
        if (!rec->original.isEmpty())
            rec->values = rec->original;
        mergeRecord(*rec);
        kept.push_back(std::move(rec));
    }
    m_records = std::move(kept);
    // The saved originals may hold outdated calculated values, so these are computed again.
    if (hasCalcFields())
        for (auto& rec : m_records)
            calcRecord(*rec);
    rebuildView(keep);
    doAfterScroll();
}

void ClientDataSet::RevertRecord()
{
    ensureActive();
    if (IsEditing())
        Cancel();
    Record* rec = currentRecord();
    if (!rec || rec->state == RowState::Unmodified)
        return;
    // Read before the record may be erased. A reverted new row has nothing to return to, so the
    // cursor then goes to the first row.
    const Bookmark keep = rec->state == RowState::Inserted ? 0 : rec->id;
    if (rec->state == RowState::Inserted) {
        eraseRecord(rec);
    } else {
        rec->values = rec->original;
        mergeRecord(*rec);
        calcRecord(*rec);
    }
    rebuildView(keep);
    doAfterScroll();
}

// --- Search -----------------------------------------------------------------

QList<int> ClientDataSet::resolveFieldList(const QString& names) const
{
    // Keeps the order of the names, because key values are paired with them by position. An
    // unknown name raises.
    QList<int> out;
    for (const QString& n : splitNames(names))
        out << FieldByName(n)->m_index;
    return out;
}

bool ClientDataSet::matches(const Record& rec, const QList<int>& fields, const QVariantList& values, quint8 options) const
{
    const bool ci = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    for (int k = 0; k < fields.size(); ++k) {
        const Field& f = *m_fields[size_t(fields[k])];
        const QVariant& v = rec.values[fields[k]];
        const QVariant& want = values[k];
        // Unlike in SQL, NULL matches NULL here; NULL and a value do not match, even when
        // searching by prefix.
        if (isNullValue(want) || isNullValue(v)) {
            if (isNullValue(want) != isNullValue(v))
                return false;
            continue;
        }
        if (f.DataType() == FieldType::String || f.DataType() == FieldType::Memo) {
            const QString s = v.toString();
            const QString w = want.toString();
            const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
            if (partial ? !s.startsWith(w, cs) : s.compare(w, cs) != 0)
                return false;
        } else if (compareValues(v, want, f.DataType(), false) != 0) {
            return false;
        }
    }
    return true;
}

bool ClientDataSet::Locate(const QString& keyFields, const QVariantList& values, quint8 options)
{
    ensureActive();
    CheckBrowseMode();
    const QList<int> fields = resolveFieldList(keyFields);
    if (fields.isEmpty() || values.size() < fields.size())
        RaiseDatabaseError(QStringLiteral("Locate: %1 valores de chave para %2 campos.").arg(values.size()).arg(fields.size()));
    QList<FieldType> types;
    for (int fi : fields)
        types << m_fields[size_t(fi)]->DataType();
    bool ok = false;
    QVariantList key = coerceKey(values.mid(0, fields.size()), types, &ok);
    // A value that cannot be converted to the field's type cannot be in the data, so this is a
    // miss and not an error.
    if (!ok)
        return false;

    int found = -1;
    // The current index answers by binary search when the key fields are its
    // leading fields, in the same order.
    bool indexed = m_index && int(m_index->fields.size()) >= fields.size();
    if (indexed) {
        for (int k = 0; k < fields.size(); ++k) {
            const bool ci = m_index->caseInsensitive[size_t(k)];
            const bool text = types[k] == FieldType::String || types[k] == FieldType::Memo;
            // The binary search must agree with the order of the rows: same fields, ascending, the
            // same case rule for text, and a prefix only on the last key field. Otherwise the rows
            // are scanned.
            if (m_index->fields[size_t(k)] != fields[k] || m_index->descending[size_t(k)]
                || (text && ci != bool(options & loCaseInsensitive))
                || (text && (options & loPartialKey) && k != fields.size() - 1)) {
                indexed = false;
                break;
            }
        }
    }
    if (indexed) {
        const bool partial = options & loPartialKey;
        // For the prefix "Mar" over Ana, Maria, Marta this gives position 1, since "Maria" is the
        // first value not below it.
        int pos = lowerBound(key, int(fields.size()), false);
        // Partial text keys: lowerBound on the prefix lands on the first row
        // not below it; the match check below decides.
        if (pos < int(m_view.size()) && m_view[size_t(pos)] != m_pending
            && compareKey(*m_view[size_t(pos)], key, int(fields.size()), partial, false) == 0)
            found = pos;
    } else {
        // Scans in view order, so both ways find the first matching row shown. Rows hidden by the
        // filter are not found.
        for (size_t i = 0; i < m_view.size(); ++i) {
            if (m_view[i] != m_pending && matches(*m_view[i], fields, key, options)) {
                found = int(i);
                break;
            }
        }
    }
    if (found < 0)
        return false;
    doBeforeScroll();
    setCurrent(found, true);
    m_eof = false;
    return true;
}

QVariant ClientDataSet::Lookup(const QString& keyFields, const QVariantList& values, const QString& resultFields) const
{
    // Unlike Locate, this neither moves the cursor nor ends an edit, and it reads the posted
    // values of the rows shown.
    ensureActive();
    const QList<int> fields = resolveFieldList(keyFields);
    const QList<int> results = resolveFieldList(resultFields);
    QList<FieldType> types;
    for (int fi : fields)
        types << m_fields[size_t(fi)]->DataType();
    bool ok = false;
    const QVariantList key = coerceKey(values.mid(0, fields.size()), types, &ok);
    // Too few key values or one that does not convert gives an empty result, the same as no match.
    if (!ok || key.size() < fields.size())
        return {};
    for (const Record* rec : m_view) {
        if (rec == m_pending || !matches(*rec, fields, key, 0))
            continue;
        // One result field gives its plain value, several give a list in the order asked for.
        if (results.size() == 1)
            return rec->values[results[0]];
        QVariantList out;
        for (int r : results)
            out << rec->values[r];
        return out;
    }
    return {};
}

// --- Bookmarks --------------------------------------------------------------

Bookmark ClientDataSet::GetBookmark() const
{
    const Record* rec = currentRecord();
    // A row not yet posted has no bookmark, because Cancel would erase it.
    return rec && rec != m_pending ? rec->id : 0;
}

Bookmark ClientDataSet::BookmarkAt(int row) const
{
    if (row < 0 || row >= int(m_view.size()))
        return 0;
    return m_view[size_t(row)]->id;
}

int ClientDataSet::RowOfBookmark(Bookmark bookmark) const
{
    if (!bookmark)
        return -1;
    // Searches the rows shown, so a record hidden by the filter or deleted gives -1, although its
    // id still exists.
    for (size_t i = 0; i < m_view.size(); ++i)
        if (m_view[i]->id == bookmark)
            return int(i);
    return -1;
}

bool ClientDataSet::BookmarkValid(Bookmark bookmark) const
{
    return RowOfBookmark(bookmark) >= 0;
}

void ClientDataSet::GotoBookmark(Bookmark bookmark)
{
    ensureActive();
    CheckBrowseMode();
    // Looked up after the edit has ended, because posting may move rows or hide the one wanted.
    const int row = RowOfBookmark(bookmark);
    if (row < 0)
        RaiseDatabaseError(QStringLiteral("Registro não encontrado."));
    doBeforeScroll();
    setCurrent(row, true);
    m_eof = false;
}

// --- Controls ---------------------------------------------------------------

void ClientDataSet::AddUpdateRecordHook(QObject* owner, std::function<void()> hook)
{
    m_updateRecordHooks.push_back({owner, std::move(hook)});
    // Ties the hook to its owner's life, so Post does not call into an object that has been
    // destroyed.
    connect(owner, &QObject::destroyed, this, [this, owner] { RemoveUpdateRecordHooks(owner); });
}

void ClientDataSet::RemoveUpdateRecordHooks(QObject* owner)
{
    std::erase_if(m_updateRecordHooks, [owner](const UpdateRecordHook& h) { return h.owner == owner; });
}

void ClientDataSet::DisableControls()
{
    // Calls nest: signals return only when EnableControls has been called as many times.
    ++m_disableCount;
}

void ClientDataSet::EnableControls()
{
    // A surplus call is ignored, which keeps the count from going below zero.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0)
        return;
    m_pendingReset = false;
    // Single changes were not reported while controls were off, so listeners get the state, a full
    // reset and the cursor position, whatever happened meanwhile.
    Q_EMIT stateChanged(m_state);
    Q_EMIT dataSetChanged();
    Q_EMIT currentChanged(m_cur);
}

} // namespace vemo

#include "moc_ClientDataSet.cpp"
