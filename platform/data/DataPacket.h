#pragma once
// Data packets: what travels between a provider and a client dataset.
//
// A packet holds field definitions and rows of values. Values are QVariants of
// one type per field kind (see FieldType); an invalid QVariant is NULL.
// A delta holds the change log of a client dataset: for each changed row its
// state, the original values (modified and deleted rows) and the new values
// (inserted and modified rows).
//
// Two encodings: the binary wire form (CBOR) used by the transport, and the
// XML data-packet form (DATAPACKET / METADATA / ROWDATA) used for files such
// as Client.Connection.

#include "Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class QCborStreamReader;
class QCborStreamWriter;

namespace vemo {

enum class FieldType : quint8 {
    Unknown = 0,
    String,    // QString, with a size (maximum length)
    SmallInt,  // int, 16 bits
    Integer,   // int, 32 bits
    LargeInt,  // qint64
    Boolean,   // bool
    Float,     // double
    Currency,  // vemo::Currency (fixed point, four decimals)
    Date,      // QDate
    Time,      // QTime
    DateTime,  // QDateTime, wall-clock time (see makeDateTime)
    Memo,      // QString, no size
    Blob,      // QByteArray
};

QString fieldTypeName(FieldType t);
bool isNumericType(FieldType t);
bool isTextType(FieldType t);

// Date-times are wall-clock values without a time zone; they are held as
// QDateTime in UTC so that no daylight-saving rule shifts or invalidates them.
QDateTime makeDateTime(const QDate& date, const QTime& time = QTime(0, 0));
QDateTime toWallClock(const QDateTime& dt);
// The current wall-clock date-time of this machine.
QDateTime nowWallClock();

// Converts a value to the representation a field of the given type holds.
// Returns an invalid QVariant (NULL) for NULL input; ok=false when the value
// cannot be converted.
QVariant coerceValue(const QVariant& value, FieldType type, bool* ok = nullptr);

// Provider flags of a field, as the provider resolves updates.
enum ProviderFlag : quint8 {
    pfInUpdate = 0x01, // written by inserts and updates
    pfInWhere = 0x02,  // part of the WHERE of updates and deletes (upWhereAll)
    pfInKey = 0x04,    // key field: identifies the row for updates and deletes
    pfHidden = 0x08,   // travels but is not shown
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;           // maximum length of strings
    bool required = false;
    bool readOnly = false;
    quint8 providerFlags = pfInUpdate | pfInWhere;

    bool operator==(const FieldDef&) const = default;
};

using Row = QList<QVariant>;

struct DataPacket {
    QList<FieldDef> fields;
    std::vector<Row> rows;

    int fieldIndex(const QString& name) const; // case-insensitive, -1 when absent
    bool operator==(const DataPacket&) const = default;
};

enum class RowState : quint8 {
    Unmodified = 0,
    Inserted = 1,
    Modified = 2,
    Deleted = 3,
};

struct DeltaRow {
    RowState state = RowState::Unmodified;
    Row oldValues; // Modified, Deleted
    Row newValues; // Inserted, Modified

    // For a modified row: whether field i changed (its old and new values
    // differ). Every field of an inserted row counts as changed; nothing of a
    // deleted or unmodified row does.
    bool changed(int i) const;
    bool operator==(const DeltaRow&) const = default;
};

struct Delta {
    QList<FieldDef> fields;
    QList<DeltaRow> rows;

    int fieldIndex(const QString& name) const;
    bool isEmpty() const { return rows.isEmpty(); }
    bool operator==(const Delta&) const = default;
};

// A parameter of a provider's statement.
struct Param {
    QString name;
    FieldType type = FieldType::Unknown;
    QVariant value;

    bool isNull() const { return !value.isValid() || value.isNull(); }
    bool operator==(const Param&) const = default;
};

class Params {
public:
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    Param& operator[](int i) { return m_items[i]; }
    const Param& operator[](int i) const { return m_items[i]; }
    // Case-insensitive; FindParam returns nullptr when absent, ParamByName
    // raises a DatabaseError naming the parameter.
    Param* FindParam(const QString& name);
    const Param* FindParam(const QString& name) const;
    Param& ParamByName(const QString& name);
    Param& add(const QString& name, FieldType type = FieldType::Unknown, const QVariant& value = {});
    void clear() { m_items.clear(); }
    const QList<Param>& items() const { return m_items; }

    bool operator==(const Params&) const = default;

private:
    QList<Param> m_items;
};

// One reconcile error of an apply.
struct ReconcileError {
    int row = -1;      // index into the delta's rows
    QString message;   // the server's message, as the user reads it
    int errorCode = 0;
};

struct ApplyResult {
    bool committed = true;           // false when the whole apply was rolled back
    QList<ReconcileError> errors;
    // The rows whose values the provider changed as it wrote them (a number
    // it drew in place of the client's), as stored: storedRows[i] is the
    // index into the delta's rows of stored.rows[i], whose newValues follow
    // stored.fields (the delta's). Only providers that send them back do.
    QList<int> storedRows;
    Delta stored;
    int errorCount() const { return int(errors.size()); }
};

// Wire form (CBOR). Decoding raises DatabaseError on malformed input.
namespace wire {
class CborWriter; // WireCbor.h

QByteArray encodePacket(const DataPacket& packet);
DataPacket decodePacket(const QByteArray& bytes);
QByteArray encodeDelta(const Delta& delta);
Delta decodeDelta(const QByteArray& bytes);
QByteArray encodeParams(const Params& params);
Params decodeParams(const QByteArray& bytes);

// Reads a packet in its wire form as its bytes arrive, in chunks cut
// anywhere: the field definitions once they are whole, then every row as
// soon as its last byte is in, so that reading overlaps the transfer.
// It reads packets as the writers above produce them (definite or
// indefinite row lists); at any other form, and at malformed bytes, it gives
// up quietly, and the caller reads the whole bytes with decodePacket, which
// takes every form and words every error.
class PacketReader {
public:
    PacketReader();
    ~PacketReader();
    PacketReader(const PacketReader&) = delete;
    PacketReader& operator=(const PacketReader&) = delete;

    void feed(const char* data, qsizetype size);
    bool gaveUp() const;
    // The packet, when the bytes fed make exactly one packet this reader
    // read; nullopt otherwise. Once only.
    std::optional<DataPacket> finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Building blocks, for the transport and the dataset's direct loader.
void writeFieldDefs(QCborStreamWriter& w, const QList<FieldDef>& fields);
void writeFieldDefs(CborWriter& w, const QList<FieldDef>& fields);
QList<FieldDef> readFieldDefs(QCborStreamReader& r);
void writeValue(QCborStreamWriter& w, FieldType type, const QVariant& value);
QVariant readValue(QCborStreamReader& r, FieldType type);
void writeRow(QCborStreamWriter& w, const QList<FieldDef>& fields, const Row& row);
Row readRow(QCborStreamReader& r, const QList<FieldDef>& fields);
} // namespace wire

// XML data-packet form. Reading raises DatabaseError on malformed input.
namespace xmlpacket {
QByteArray write(const DataPacket& packet);
DataPacket read(const QByteArray& xml);
} // namespace xmlpacket

} // namespace vemo
