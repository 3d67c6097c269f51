// Wire form of data packets, deltas and parameters: CBOR (RFC 8949), written
// and read as a stream.
//
//   packet   = [fields, rows]
//   fields   = [field, ...]
//   field    = [name: text, type: uint (FieldType), size: uint,
//               required: bool, readOnly: bool, providerFlags: uint]
//   rows     = [row, ...]
//   row      = [value, ...]                exactly one value per field
//
//   delta    = [fields, [deltaRow, ...]]
//   deltaRow = [state: uint (RowState), oldValues: row / null, newValues: row / null]
//              (an empty row travels as null)
//
//   params   = [param, ...]
//   param    = [name: text, type: uint, value]
//              a parameter of type Unknown carries the kind of its value
//              before it: [name, 0, valueType: uint, value], or
//              [name, 0, null] when it is NULL.
//
// Values, by field type (NULL is always CBOR null):
//   String, Memo             text string
//   SmallInt, Integer,
//   LargeInt                 integer
//   Boolean                  true / false
//   Float                    double (half and single precision are read too)
//   Currency                 integer: the raw count of ten-thousandths
//   Date                     integer: Julian day
//   Time                     integer: milliseconds since midnight
//   DateTime                 integer: milliseconds since 1970-01-01T00:00 of
//                            the wall-clock reading (held in UTC)
//   Blob                     byte string
//
// Arrays are written with their length; readers accept indefinite-length
// arrays and chunked strings as well. Decoding checks every item against what
// it expects and raises DatabaseError("Pacote de dados inválido: ...") on the
// first mismatch; declared lengths are never trusted for allocation beyond
// what the remaining input could hold.

#include "DataPacket.h"

#include "Errors.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>

#include <algorithm>
#include <limits>

namespace vemo {
namespace wire {

namespace {

constexpr int kMaxFields = 4096;
constexpr int kMaxFieldSize = std::numeric_limits<int>::max();
constexpr FieldType kLastType = FieldType::Blob;
// 0001-01-01T00:00 .. 9999-12-31T23:59:59.999, in milliseconds since 1970.
constexpr qint64 kMinDateTimeMs = -62135596800000LL;
constexpr qint64 kMaxDateTimeMs = 253402300799999LL;
constexpr qint64 kMsPerDay = 86400000;

[[noreturn]] void fail(const QString& detail)
{
    throw DatabaseError(QStringLiteral("Pacote de dados inválido: ") + detail);
}

// The reader's own error, when it has one, else the given detail.
[[noreturn]] void failAt(QCborStreamReader& r, const QString& detail)
{
    const QCborError err = r.lastError();
    if (err.c == QCborError::EndOfFile)
        fail(QStringLiteral("dados truncados"));
    if (err.c != QCborError::NoError)
        fail(QStringLiteral("CBOR malformado (%1)").arg(err.toString()));
    fail(detail);
}

void advance(QCborStreamReader& r)
{
    if (!r.next())
        failAt(r, QStringLiteral("dados truncados"));
}

// Enters an array; returns its declared length or -1 when indefinite.
qint64 enterArray(QCborStreamReader& r, const char* what)
{
    if (!r.isArray())
        failAt(r, QStringLiteral("esperava-se %1").arg(QString::fromUtf8(what)));
    qint64 count = -1;
    if (r.isLengthKnown()) {
        const quint64 n = r.length();
        count = n > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(n);
    }
    if (!r.enterContainer())
        failAt(r, QStringLiteral("dados truncados"));
    return count;
}

// True while the current array has another item; raises on a reader error.
bool more(QCborStreamReader& r)
{
    if (r.lastError() != QCborError::NoError)
        failAt(r, QString());
    return r.hasNext();
}

void leaveArray(QCborStreamReader& r, const char* what)
{
    if (more(r))
        fail(QStringLiteral("itens a mais em %1").arg(QString::fromUtf8(what)));
    if (!r.leaveContainer())
        failAt(r, QStringLiteral("dados truncados"));
}

// How many items of at least minBytes each the rest of the input can hold.
qsizetype reserveFor(qint64 declared, qint64 remainingBytes, int minBytes)
{
    if (declared <= 0)
        return 0;
    return qsizetype(std::min<qint64>(declared, std::max<qint64>(remainingBytes, 0) / minBytes + 1));
}

bool readInt64(QCborStreamReader& r, qint64& v)
{
    if (r.isUnsignedInteger()) {
        const quint64 u = r.toUnsignedInteger();
        if (u > quint64(std::numeric_limits<qint64>::max()))
            return false;
        v = qint64(u);
    } else if (r.isNegativeInteger()) {
        // -1 - m, where m = toNegativeInteger() - 1 (modulo 2^64).
        const quint64 m = quint64(r.toNegativeInteger()) - 1;
        if (m > quint64(std::numeric_limits<qint64>::max()))
            return false;
        v = -qint64(m) - 1;
    } else {
        return false;
    }
    return r.next();
}

template <typename Container, typename ReadChunk>
bool readChunks(QCborStreamReader& r, Container& out, ReadChunk readChunk)
{
    auto chunk = readChunk();
    if (chunk.status == QCborStreamReader::Ok) {
        out = std::move(chunk.data);
        chunk = readChunk();
        while (chunk.status == QCborStreamReader::Ok) {
            out += chunk.data;
            chunk = readChunk();
        }
    } else {
        out = Container();
    }
    return chunk.status == QCborStreamReader::EndOfString;
}

bool readText(QCborStreamReader& r, QString& out)
{
    return readChunks(r, out, [&r] { return r.readString(); });
}

bool readBytes(QCborStreamReader& r, QByteArray& out)
{
    return readChunks(r, out, [&r] { return r.readByteArray(); });
}

enum class ValueError { None, WrongType, OutOfRange, Stream };

ValueError readValueInto(QCborStreamReader& r, FieldType type, QVariant& out)
{
    if (r.isNull()) {
        out = QVariant();
        return r.next() ? ValueError::None : ValueError::Stream;
    }
    qint64 n = 0;
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
        if (!r.isString())
            return ValueError::WrongType;
        QString s;
        if (!readText(r, s))
            return ValueError::Stream;
        out = QVariant(std::move(s));
        return ValueError::None;
    }
    case FieldType::Blob: {
        if (!r.isByteArray())
            return ValueError::WrongType;
        QByteArray b;
        if (!readBytes(r, b))
            return ValueError::Stream;
        out = QVariant(std::move(b));
        return ValueError::None;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Currency:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        if (!r.isInteger())
            return ValueError::WrongType;
        if (!readInt64(r, n))
            return r.lastError() != QCborError::NoError ? ValueError::Stream : ValueError::OutOfRange;
        break;
    case FieldType::Boolean:
        if (!r.isBool())
            return ValueError::WrongType;
        out = QVariant(r.toBool());
        return r.next() ? ValueError::None : ValueError::Stream;
    case FieldType::Float: {
        double d = 0;
        if (r.isDouble())
            d = r.toDouble();
        else if (r.isFloat())
            d = r.toFloat();
        else if (r.isFloat16())
            d = float(r.toFloat16());
        else
            return ValueError::WrongType;
        out = QVariant(d);
        return r.next() ? ValueError::None : ValueError::Stream;
    }
    case FieldType::Unknown:
        return ValueError::WrongType;
    }

    switch (type) {
    case FieldType::SmallInt:
        if (n < -32768 || n > 32767)
            return ValueError::OutOfRange;
        out = QVariant(int(n));
        break;
    case FieldType::Integer:
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            return ValueError::OutOfRange;
        out = QVariant(int(n));
        break;
    case FieldType::LargeInt:
        out = QVariant(n);
        break;
    case FieldType::Currency:
        out = QVariant::fromValue(Currency::fromRaw(n));
        break;
    case FieldType::Date: {
        const QDate d = QDate::fromJulianDay(n);
        if (!d.isValid())
            return ValueError::OutOfRange;
        out = QVariant(d);
        break;
    }
    case FieldType::Time:
        if (n < 0 || n >= kMsPerDay)
            return ValueError::OutOfRange;
        out = QVariant(QTime::fromMSecsSinceStartOfDay(int(n)));
        break;
    case FieldType::DateTime:
        if (n < kMinDateTimeMs || n > kMaxDateTimeMs)
            return ValueError::OutOfRange;
        out = QVariant(QDateTime::fromMSecsSinceEpoch(n, Qt::UTC));
        break;
    default:
        break;
    }
    return ValueError::None;
}

[[noreturn]] void failValue(QCborStreamReader& r, ValueError e, FieldType type, const QString& fieldName)
{
    QString what = QStringLiteral("valor do tipo %1").arg(fieldTypeName(type));
    if (!fieldName.isEmpty())
        what += QStringLiteral(" no campo '%1'").arg(fieldName);
    switch (e) {
    case ValueError::WrongType:
        failAt(r, QStringLiteral("%1 com tipo CBOR errado").arg(what));
    case ValueError::OutOfRange:
        fail(QStringLiteral("%1 fora do intervalo").arg(what));
    default:
        failAt(r, QStringLiteral("%1 ilegível").arg(what));
    }
}

QString readName(QCborStreamReader& r, const char* what)
{
    if (!r.isString())
        failAt(r, QStringLiteral("esperava-se o nome de %1").arg(QString::fromUtf8(what)));
    QString s;
    if (!readText(r, s))
        failAt(r, QStringLiteral("nome de %1 ilegível").arg(QString::fromUtf8(what)));
    return s;
}

qint64 readUInt(QCborStreamReader& r, qint64 max, const char* what)
{
    qint64 v = 0;
    if (!r.isUnsignedInteger())
        failAt(r, QStringLiteral("esperava-se %1").arg(QString::fromUtf8(what)));
    if (!readInt64(r, v) || v > max)
        failAt(r, QStringLiteral("%1 fora do intervalo").arg(QString::fromUtf8(what)));
    return v;
}

bool readFlag(QCborStreamReader& r, const char* what)
{
    if (!r.isBool())
        failAt(r, QStringLiteral("esperava-se %1").arg(QString::fromUtf8(what)));
    const bool b = r.toBool();
    advance(r);
    return b;
}

FieldType readType(QCborStreamReader& r, const char* what)
{
    return FieldType(readUInt(r, qint64(kLastType), what));
}

// Representation check for the fast path of writeValue.
bool holds(const QVariant& v, FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return v.metaType().id() == QMetaType::QString;
    case FieldType::SmallInt:
        return v.metaType().id() == QMetaType::Int && v.toInt() >= -32768 && v.toInt() <= 32767;
    case FieldType::Integer:
        return v.metaType().id() == QMetaType::Int;
    case FieldType::LargeInt:
        return v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int;
    case FieldType::Boolean:
        return v.metaType().id() == QMetaType::Bool;
    case FieldType::Float:
        return v.metaType().id() == QMetaType::Double;
    case FieldType::Currency:
        return v.metaType().id() == qMetaTypeId<Currency>();
    case FieldType::Date:
        return v.metaType().id() == QMetaType::QDate;
    case FieldType::Time:
        return v.metaType().id() == QMetaType::QTime;
    case FieldType::DateTime:
        return v.metaType().id() == QMetaType::QDateTime && v.toDateTime().timeSpec() == Qt::UTC;
    case FieldType::Blob:
        return v.metaType().id() == QMetaType::QByteArray;
    case FieldType::Unknown:
        return false;
    }
    return false;
}

bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The field type a parameter of unknown type travels as, from its value.
FieldType typeOfValue(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QChar:
        return FieldType::String;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
        return FieldType::Integer;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldType::LargeInt;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        break;
    }
    if (v.metaType().id() == qMetaTypeId<Currency>())
        return FieldType::Currency;
    return FieldType::String;
}

qint64 remaining(const QByteArray& bytes, const QCborStreamReader& r)
{
    return qint64(bytes.size()) - r.currentOffset();
}

void expectEnd(QCborStreamReader& r, const QByteArray& bytes)
{
    if (r.lastError() != QCborError::NoError)
        failAt(r, QString());
    if (r.currentOffset() != bytes.size())
        fail(QStringLiteral("dados a mais após o fim"));
}

// Enters a packet or delta, [fields, rows], and reads its fields; the reader
// is left on the rows.
QList<FieldDef> enterFieldsAndRows(QCborStreamReader& r, const char* what)
{
    const QString name = QString::fromUtf8(what);
    const qint64 items = enterArray(r, what);
    if (items >= 0 && items != 2)
        fail(QStringLiteral("%1 com %2 itens").arg(name).arg(items));
    if (!more(r))
        fail(QStringLiteral("%1 sem campos").arg(name));
    QList<FieldDef> fields = readFieldDefs(r);
    if (!more(r))
        fail(QStringLiteral("%1 sem linhas").arg(name));
    return fields;
}

std::vector<Row> readRows(QCborStreamReader& r, const QList<FieldDef>& fields, qint64 remainingBytes)
{
    std::vector<Row> rows;
    const qint64 count = enterArray(r, "a lista de linhas");
    rows.reserve(reserveFor(count, remainingBytes, 1 + int(fields.size())));
    while (more(r))
        rows.push_back(readRow(r, fields));
    leaveArray(r, "a lista de linhas");
    return rows;
}

void writeOptionalRow(QCborStreamWriter& w, const QList<FieldDef>& fields, const Row& row)
{
    if (row.isEmpty())
        w.appendNull();
    else
        writeRow(w, fields, row);
}

Row readOptionalRow(QCborStreamReader& r, const QList<FieldDef>& fields)
{
    if (r.isNull()) {
        advance(r);
        return Row();
    }
    return readRow(r, fields);
}

} // namespace

// ---------------------------------------------------------------------------
// Building blocks

void writeFieldDefs(QCborStreamWriter& w, const QList<FieldDef>& fields)
{
    w.startArray(quint64(fields.size()));
    for (const FieldDef& f : fields) {
        w.startArray(6);
        w.append(f.name);
        w.append(quint64(f.type));
        w.append(quint64(std::max(f.size, 0)));
        w.append(f.required);
        w.append(f.readOnly);
        w.append(quint64(f.providerFlags));
        w.endArray();
    }
    w.endArray();
}

QList<FieldDef> readFieldDefs(QCborStreamReader& r)
{
    QList<FieldDef> fields;
    const qint64 count = enterArray(r, "a lista de campos");
    if (count > kMaxFields)
        fail(QStringLiteral("campos demais (%1)").arg(count));
    fields.reserve(qsizetype(std::max<qint64>(count, 0)));
    while (more(r)) {
        if (fields.size() >= kMaxFields)
            fail(QStringLiteral("campos demais"));
        const qint64 items = enterArray(r, "a definição de um campo");
        if (items >= 0 && items != 6)
            fail(QStringLiteral("definição de campo com %1 itens").arg(items));
        FieldDef f;
        f.name = readName(r, "campo");
        f.type = readType(r, "o tipo do campo");
        f.size = int(readUInt(r, kMaxFieldSize, "o tamanho do campo"));
        f.required = readFlag(r, "o indicador de campo obrigatório");
        f.readOnly = readFlag(r, "o indicador de campo somente leitura");
        f.providerFlags = quint8(readUInt(r, 0xff, "os indicadores do provedor"));
        leaveArray(r, "a definição de um campo");
        fields.append(std::move(f));
    }
    leaveArray(r, "a lista de campos");
    return fields;
}

void writeValue(QCborStreamWriter& w, FieldType type, const QVariant& value)
{
    if (isNullValue(value)) {
        w.appendNull();
        return;
    }
    QVariant converted;
    const QVariant* v = &value;
    if (!holds(value, type)) {
        bool ok = false;
        converted = coerceValue(value, type, &ok);
        if (!ok || type == FieldType::Unknown)
            throw DatabaseError(QStringLiteral("Valor '%1' inválido para o tipo %2")
                                    .arg(value.toString(), fieldTypeName(type)));
        if (isNullValue(converted)) {
            w.appendNull();
            return;
        }
        v = &converted;
    }
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        w.append(v->toString());
        break;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        w.append(v->toLongLong());
        break;
    case FieldType::Boolean:
        w.append(v->toBool());
        break;
    case FieldType::Float:
        w.append(v->toDouble());
        break;
    case FieldType::Currency:
        w.append(v->value<Currency>().raw());
        break;
    case FieldType::Date: {
        const QDate d = v->toDate();
        if (d.isValid())
            w.append(qint64(d.toJulianDay()));
        else
            w.appendNull();
        break;
    }
    case FieldType::Time: {
        const QTime t = v->toTime();
        if (t.isValid())
            w.append(qint64(t.msecsSinceStartOfDay()));
        else
            w.appendNull();
        break;
    }
    case FieldType::DateTime: {
        const QDateTime dt = v->toDateTime();
        if (dt.isValid())
            w.append(dt.toMSecsSinceEpoch());
        else
            w.appendNull();
        break;
    }
    case FieldType::Blob:
        w.append(v->toByteArray());
        break;
    case FieldType::Unknown:
        w.appendNull();
        break;
    }
}

QVariant readValue(QCborStreamReader& r, FieldType type)
{
    QVariant v;
    const ValueError e = readValueInto(r, type, v);
    if (e != ValueError::None)
        failValue(r, e, type, QString());
    return v;
}

void writeRow(QCborStreamWriter& w, const QList<FieldDef>& fields, const Row& row)
{
    if (row.size() != fields.size())
        throw DatabaseError(QStringLiteral("Linha com %1 valores para %2 campos").arg(row.size()).arg(fields.size()));
    w.startArray(quint64(fields.size()));
    for (qsizetype i = 0; i < fields.size(); ++i)
        writeValue(w, fields[i].type, row[i]);
    w.endArray();
}

Row readRow(QCborStreamReader& r, const QList<FieldDef>& fields)
{
    const qsizetype n = fields.size();
    if (!r.isArray())
        failAt(r, QStringLiteral("esperava-se uma linha"));
    const bool known = r.isLengthKnown();
    if (known && r.length() != quint64(n))
        fail(QStringLiteral("linha com %1 valores para %2 campos").arg(r.length()).arg(n));
    if (!r.enterContainer())
        failAt(r, QStringLiteral("dados truncados"));
    Row row;
    row.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        if (!known && !more(r))
            fail(QStringLiteral("linha com %1 valores para %2 campos").arg(i).arg(n));
        QVariant v;
        const ValueError e = readValueInto(r, fields[i].type, v);
        if (e != ValueError::None)
            failValue(r, e, fields[i].type, fields[i].name);
        row.emplaceBack(std::move(v));
    }
    if (!known && more(r))
        fail(QStringLiteral("linha com valores a mais para %1 campos").arg(n));
    if (!r.leaveContainer())
        failAt(r, QStringLiteral("dados truncados"));
    return row;
}

// ---------------------------------------------------------------------------
// Packets, deltas, parameters

QByteArray encodePacket(const DataPacket& packet)
{
    QByteArray out;
    QCborStreamWriter w(&out);
    w.startArray(2);
    writeFieldDefs(w, packet.fields);
    w.startArray(quint64(packet.rows.size()));
    for (const Row& row : packet.rows)
        writeRow(w, packet.fields, row);
    w.endArray();
    w.endArray();
    return out;
}

DataPacket decodePacket(const QByteArray& bytes)
{
    QCborStreamReader r(bytes);
    DataPacket packet;
    packet.fields = enterFieldsAndRows(r, "pacote");
    packet.rows = readRows(r, packet.fields, remaining(bytes, r));
    leaveArray(r, "pacote");
    expectEnd(r, bytes);
    return packet;
}

QByteArray encodeDelta(const Delta& delta)
{
    QByteArray out;
    QCborStreamWriter w(&out);
    w.startArray(2);
    writeFieldDefs(w, delta.fields);
    w.startArray(quint64(delta.rows.size()));
    for (const DeltaRow& row : delta.rows) {
        w.startArray(3);
        w.append(quint64(row.state));
        writeOptionalRow(w, delta.fields, row.oldValues);
        writeOptionalRow(w, delta.fields, row.newValues);
        w.endArray();
    }
    w.endArray();
    w.endArray();
    return out;
}

Delta decodeDelta(const QByteArray& bytes)
{
    QCborStreamReader r(bytes);
    Delta delta;
    delta.fields = enterFieldsAndRows(r, "delta");
    const qint64 count = enterArray(r, "a lista de linhas do delta");
    delta.rows.reserve(reserveFor(count, remaining(bytes, r), 4));
    while (more(r)) {
        const qint64 n = enterArray(r, "uma linha do delta");
        if (n >= 0 && n != 3)
            fail(QStringLiteral("linha do delta com %1 itens").arg(n));
        DeltaRow row;
        row.state = RowState(readUInt(r, qint64(RowState::Deleted), "o estado da linha"));
        row.oldValues = readOptionalRow(r, delta.fields);
        row.newValues = readOptionalRow(r, delta.fields);
        leaveArray(r, "uma linha do delta");
        delta.rows.append(std::move(row));
    }
    leaveArray(r, "a lista de linhas do delta");
    leaveArray(r, "delta");
    expectEnd(r, bytes);
    return delta;
}

QByteArray encodeParams(const Params& params)
{
    QByteArray out;
    QCborStreamWriter w(&out);
    w.startArray(quint64(params.count()));
    for (const Param& p : params.items()) {
        const bool untyped = p.type == FieldType::Unknown && !p.isNull();
        w.startArray(untyped ? 4 : 3);
        w.append(p.name);
        w.append(quint64(p.type));
        if (untyped) {
            const FieldType valueType = typeOfValue(p.value);
            w.append(quint64(valueType));
            writeValue(w, valueType, p.value);
        } else {
            writeValue(w, p.type, p.value);
        }
        w.endArray();
    }
    w.endArray();
    return out;
}

Params decodeParams(const QByteArray& bytes)
{
    QCborStreamReader r(bytes);
    Params params;
    enterArray(r, "a lista de parâmetros");
    while (more(r)) {
        const qint64 n = enterArray(r, "um parâmetro");
        if (n >= 0 && n != 3 && n != 4)
            fail(QStringLiteral("parâmetro com %1 itens").arg(n));
        const QString name = readName(r, "parâmetro");
        const FieldType type = readType(r, "o tipo do parâmetro");
        FieldType valueType = type;
        if (type == FieldType::Unknown && !r.isNull()) {
            valueType = readType(r, "o tipo do valor do parâmetro");
            if (valueType == FieldType::Unknown)
                fail(QStringLiteral("parâmetro '%1' sem tipo").arg(name));
        }
        if (!more(r))
            fail(QStringLiteral("parâmetro '%1' sem valor").arg(name));
        QVariant value;
        const ValueError e = readValueInto(r, valueType, value);
        if (e != ValueError::None)
            failValue(r, e, valueType, name);
        leaveArray(r, "um parâmetro");
        params.add(name, type, value);
    }
    leaveArray(r, "a lista de parâmetros");
    expectEnd(r, bytes);
    return params;
}

} // namespace wire
} // namespace vemo
