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
// Arrays are written with their length, except the row list of a packet that
// the server sends while it still reads the rows (ended by a break); readers
// accept indefinite-length arrays and chunked strings anywhere. Decoding checks every item against what
// it expects and raises DatabaseError("Pacote de dados inválido: ...") on the
// first mismatch; declared lengths are never trusted for allocation beyond
// what the remaining input could hold.

#include "DataPacket.h"

#include "Errors.h"
#include "WireCbor.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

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

// The value of an integer-coded field type; false when n is out of its range.
bool integerValue(FieldType type, qint64 n, QVariant& out)
{
    switch (type) {
    case FieldType::SmallInt:
        if (n < -32768 || n > 32767)
            return false;
        out = QVariant(int(n));
        return true;
    case FieldType::Integer:
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            return false;
        out = QVariant(int(n));
        return true;
    case FieldType::LargeInt:
        out = QVariant(n);
        return true;
    case FieldType::Currency:
        out = QVariant::fromValue(Currency::fromRaw(n));
        return true;
    case FieldType::Date: {
        const QDate d = QDate::fromJulianDay(n);
        if (!d.isValid())
            return false;
        out = QVariant(d);
        return true;
    }
    case FieldType::Time:
        if (n < 0 || n >= kMsPerDay)
            return false;
        out = QVariant(QTime::fromMSecsSinceStartOfDay(int(n)));
        return true;
    case FieldType::DateTime:
        if (n < kMinDateTimeMs || n > kMaxDateTimeMs)
            return false;
        out = QVariant(QDateTime::fromMSecsSinceEpoch(n, Qt::UTC));
        return true;
    default:
        return false;
    }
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

    return integerValue(type, n, out) ? ValueError::None : ValueError::OutOfRange;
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

// Writers of the wire form, for QCborStreamWriter and for CborWriter (the
// same bytes either way).

template <typename Writer>
void writeFieldDefsTo(Writer& w, const QList<FieldDef>& fields)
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

template <typename Writer>
void writeValueTo(Writer& w, FieldType type, const QVariant& value)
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

template <typename Writer>
void writeRowTo(Writer& w, const QList<FieldDef>& fields, const Row& row)
{
    if (row.size() != fields.size())
        throw DatabaseError(QStringLiteral("Linha com %1 valores para %2 campos").arg(row.size()).arg(fields.size()));
    w.startArray(quint64(fields.size()));
    for (qsizetype i = 0; i < fields.size(); ++i)
        writeValueTo(w, fields[i].type, row[i]);
    w.endArray();
}

// --- Direct reading of a whole packet -----------------------------------------
// A packet as the writers produce it (definite lengths, whole strings, floats
// of 64 or 32 bits) is read straight from its bytes, each value built in its
// row's slot. At anything else, well formed or not, the direct reader gives up
// (NotPlain) and the packet is read again by the stream reader, which takes
// every form and words every error; so both readers accept the same packets
// and give the same values.

struct NotPlain {};
// The bytes so far end inside an item.
struct Truncated {};

// Strict UTF-8 to UTF-16, as the stream reader decodes text. Gives up at
// malformed input and at a leading byte-order mark (the stream reader drops
// it).
QString plainText(const uchar* s, qsizetype n)
{
    if (n == 0)
        return QString();
    if (n >= 3 && s[0] == 0xef && s[1] == 0xbb && s[2] == 0xbf)
        throw NotPlain{};
    QString out(n, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* d = begin;
    const uchar* const end = s + n;
    while (s < end) {
        // Runs of ASCII, eight bytes at a time.
        while (end - s >= 8) {
            quint64 block;
            std::memcpy(&block, s, 8);
            if (block & 0x8080808080808080ULL)
                break;
            for (int i = 0; i < 8; ++i)
                d[i] = char16_t(s[i]);
            d += 8;
            s += 8;
        }
        if (s == end)
            break;
        const uint c = *s;
        if (c < 0x80) {
            *d++ = char16_t(c);
            ++s;
        } else if (c < 0xc2 || c > 0xf4) {
            throw NotPlain{};
        } else if (c < 0xe0) {
            if (end - s < 2 || (s[1] & 0xc0) != 0x80)
                throw NotPlain{};
            *d++ = char16_t(((c & 0x1f) << 6) | (s[1] & 0x3f));
            s += 2;
        } else if (c < 0xf0) {
            if (end - s < 3 || (s[1] & 0xc0) != 0x80 || (s[2] & 0xc0) != 0x80)
                throw NotPlain{};
            const uint cp = ((c & 0x0f) << 12) | (uint(s[1] & 0x3f) << 6) | (s[2] & 0x3f);
            if (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff))
                throw NotPlain{};
            *d++ = char16_t(cp);
            s += 3;
        } else {
            if (end - s < 4 || (s[1] & 0xc0) != 0x80 || (s[2] & 0xc0) != 0x80 || (s[3] & 0xc0) != 0x80)
                throw NotPlain{};
            const uint cp = ((c & 0x07) << 18) | (uint(s[1] & 0x3f) << 12) | (uint(s[2] & 0x3f) << 6) | (s[3] & 0x3f);
            if (cp < 0x10000 || cp > 0x10ffff)
                throw NotPlain{};
            *d++ = QChar::highSurrogate(cp);
            *d++ = QChar::lowSurrogate(cp);
            s += 4;
        }
    }
    out.truncate(d - begin);
    return out;
}

class PlainReader {
public:
    PlainReader(const uchar* p, const uchar* end) : m_p(p), m_end(end) { }

    const uchar* pos() const { return m_p; }
    qint64 remaining() const { return m_end - m_p; }

    // The argument of an item of the given major type; -1 for an
    // indefinite-length array when indefinite is allowed.
    quint64 head(uint major)
    {
        const uint ib = next();
        if ((ib >> 5) != major)
            throw NotPlain{};
        return argument(ib & 0x1f);
    }

    // An array's length, or -1 when it is indefinite (ended by a break).
    qint64 arrayHead()
    {
        if (peek() == 0x9f) {
            ++m_p;
            return -1;
        }
        const quint64 n = head(4);
        return n > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(n);
    }

    // Takes the break that ends an indefinite-length array, when it is next.
    bool takeBreak()
    {
        if (peek() != 0xff)
            return false;
        ++m_p;
        return true;
    }

    qint64 integer()
    {
        const uint ib = next();
        const quint64 v = argument(ib & 0x1f);
        if ((ib >> 5) > 1 || v > quint64(std::numeric_limits<qint64>::max()))
            throw NotPlain{};
        return (ib >> 5) == 0 ? qint64(v) : -qint64(v) - 1;
    }

    bool flag()
    {
        const uint ib = next();
        if (ib != 0xf4 && ib != 0xf5)
            throw NotPlain{};
        return ib == 0xf5;
    }

    QString text()
    {
        const quint64 n = head(3);
        const uchar* s = take(n);
        return plainText(s, qsizetype(n));
    }

    // One value of a field of the given type into its slot.
    void value(FieldType type, QVariant& out)
    {
        if (peek() == 0xf6) { // null
            ++m_p;
            return;
        }
        qint64 n = 0;
        switch (type) {
        case FieldType::String:
        case FieldType::Memo:
            // The text is built in the variant's own storage: no copy of it.
            out = QVariant(QMetaType::fromType<QString>());
            *static_cast<QString*>(out.data()) = text();
            return;
        case FieldType::Blob: {
            const quint64 size = head(2);
            const uchar* b = take(size);
            out = QVariant(QByteArray(reinterpret_cast<const char*>(b), qsizetype(size)));
            return;
        }
        case FieldType::Boolean:
            out = QVariant(flag());
            return;
        case FieldType::Float: {
            const uint ib = next();
            if (ib == 0xfb)
                out = QVariant(std::bit_cast<double>(qFromBigEndian<quint64>(take(8))));
            else if (ib == 0xfa)
                out = QVariant(double(std::bit_cast<float>(qFromBigEndian<quint32>(take(4)))));
            else
                throw NotPlain{};
            return;
        }
        case FieldType::Unknown:
            throw NotPlain{};
        default:
            n = integer();
            break;
        }
        if (!integerValue(type, n, out))
            throw NotPlain{};
    }

    // The last text read in one column, kept with its bytes: a column whose
    // rows repeat a text (a payer's name and address over his instalments,
    // a wallet, a state) shares one string instead of building it per row.
    struct LastText {
        std::string bytes;
        QString text;
        bool valid = false;
    };

    // A row of the given fields; last, when given, holds one entry per field.
    Row row(const QList<FieldDef>& fields, LastText* last = nullptr)
    {
        const qsizetype columns = fields.size();
        if (head(4) != quint64(columns))
            throw NotPlain{};
        Row row(columns);
        QVariant* slot = row.data();
        for (qsizetype c = 0; c < columns; ++c) {
            const FieldType type = fields[c].type;
            if (last && (type == FieldType::String || type == FieldType::Memo) && peek() != 0xf6)
                sharedText(last[c], slot[c]);
            else
                value(type, slot[c]);
        }
        return row;
    }

    void sharedText(LastText& last, QVariant& out)
    {
        const quint64 n = head(3);
        const uchar* s = take(n);
        const char* b = reinterpret_cast<const char*>(s);
        if (!last.valid || last.bytes.size() != n || std::memcmp(last.bytes.data(), b, n) != 0) {
            last.text = plainText(s, qsizetype(n));
            last.bytes.assign(b, n);
            last.valid = true;
        }
        out = QVariant(last.text);
    }

    QList<FieldDef> fieldDefs()
    {
        const quint64 count = head(4);
        if (count > quint64(kMaxFields))
            throw NotPlain{};
        QList<FieldDef> fields;
        fields.reserve(qsizetype(count));
        for (quint64 i = 0; i < count; ++i) {
            if (head(4) != 6)
                throw NotPlain{};
            FieldDef f;
            f.name = text();
            const quint64 type = head(0);
            const quint64 size = head(0);
            if (type > quint64(kLastType) || size > quint64(kMaxFieldSize))
                throw NotPlain{};
            f.type = FieldType(type);
            f.size = int(size);
            f.required = flag();
            f.readOnly = flag();
            const quint64 flags = head(0);
            if (flags > 0xff)
                throw NotPlain{};
            f.providerFlags = quint8(flags);
            fields.append(std::move(f));
        }
        return fields;
    }

private:
    uint peek() const
    {
        if (m_p == m_end)
            throw Truncated{};
        return *m_p;
    }

    uint next()
    {
        const uint b = peek();
        ++m_p;
        return b;
    }

    const uchar* take(quint64 n)
    {
        if (quint64(m_end - m_p) < n)
            throw Truncated{};
        const uchar* at = m_p;
        m_p += n;
        return at;
    }

    quint64 argument(uint ai)
    {
        switch (ai) {
        case 24:
            return *take(1);
        case 25:
            return qFromBigEndian<quint16>(take(2));
        case 26:
            return qFromBigEndian<quint32>(take(4));
        case 27:
            return qFromBigEndian<quint64>(take(8));
        default:
            if (ai < 24)
                return ai;
            throw NotPlain{}; // indefinite length or a reserved code
        }
    }

    const uchar* m_p;
    const uchar* m_end;
};

} // namespace

// ---------------------------------------------------------------------------
// Building blocks


void writeFieldDefs(QCborStreamWriter& w, const QList<FieldDef>& fields)
{
    writeFieldDefsTo(w, fields);
}

void writeFieldDefs(CborWriter& w, const QList<FieldDef>& fields)
{
    writeFieldDefsTo(w, fields);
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
    writeValueTo(w, type, value);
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
    writeRowTo(w, fields, row);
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
    CborWriter w(qsizetype(64) * packet.fields.size() + qsizetype(packet.rows.size()) * packet.fields.size() * 8);
    w.startArray(2);
    writeFieldDefsTo(w, packet.fields);
    w.startArray(quint64(packet.rows.size()));
    for (const Row& row : packet.rows)
        writeRowTo(w, packet.fields, row);
    return w.take();
}

DataPacket decodePacket(const QByteArray& bytes)
{
    PacketReader direct;
    direct.feed(bytes.constData(), bytes.size());
    if (std::optional<DataPacket> p = direct.finish())
        return std::move(*p);
    QCborStreamReader r(bytes);
    DataPacket packet;
    packet.fields = enterFieldsAndRows(r, "pacote");
    packet.rows = readRows(r, packet.fields, remaining(bytes, r));
    leaveArray(r, "pacote");
    expectEnd(r, bytes);
    return packet;
}

// ---------------------------------------------------------------------------
// Reading a packet as its bytes arrive

struct PacketReader::State {
    enum class Stage { Start, Rows, Done, GaveUp } stage = Stage::Start;
    DataPacket packet;
    qint64 rowsLeft = -1; // declared rows still to come; -1 until the break
    QByteArray pending;   // bytes that end inside an item, kept for the next feed
    std::vector<PlainReader::LastText> lastText; // per field

    // Reads what the bytes hold; p is left after the last whole item read.
    void consume(const uchar*& p, const uchar* end)
    {
        try {
            if (stage == Stage::Start) {
                PlainReader r(p, end);
                if (r.head(4) != 2)
                    throw NotPlain{};
                QList<FieldDef> fields = r.fieldDefs();
                rowsLeft = r.arrayHead();
                packet.fields = std::move(fields);
                packet.rows.reserve(reserveFor(rowsLeft, r.remaining(), 1 + int(packet.fields.size())));
                p = r.pos();
                stage = Stage::Rows;
            }
            while (stage == Stage::Rows) {
                if (rowsLeft == 0) {
                    stage = Stage::Done;
                    break;
                }
                if (p == end)
                    return;
                PlainReader r(p, end);
                if (rowsLeft < 0 && r.takeBreak()) {
                    p = r.pos();
                    stage = Stage::Done;
                    break;
                }
                if (lastText.size() != size_t(packet.fields.size()))
                    lastText.resize(size_t(packet.fields.size()));
                packet.rows.push_back(r.row(packet.fields, lastText.data()));
                p = r.pos();
                if (rowsLeft > 0)
                    --rowsLeft;
            }
            if (stage == Stage::Done && p != end)
                giveUp(); // bytes after the end
        } catch (const Truncated&) {
            // p stays at the start of the item; the rest comes with the next feed.
        } catch (const NotPlain&) {
            giveUp();
        }
    }

    void giveUp()
    {
        stage = Stage::GaveUp;
        packet = DataPacket();
        pending = QByteArray();
    }
};

PacketReader::PacketReader() : m_state(std::make_unique<State>()) { }

PacketReader::~PacketReader() = default;

void PacketReader::feed(const char* data, qsizetype size)
{
    State& s = *m_state;
    if (s.stage == State::Stage::GaveUp || size <= 0)
        return;
    if (s.pending.isEmpty()) {
        const uchar* p = reinterpret_cast<const uchar*>(data);
        const uchar* end = p + size;
        s.consume(p, end);
        if (s.stage != State::Stage::GaveUp && p != end)
            s.pending = QByteArray(reinterpret_cast<const char*>(p), end - p);
        return;
    }
    s.pending.append(data, size);
    const uchar* begin = reinterpret_cast<const uchar*>(s.pending.constData());
    const uchar* p = begin;
    s.consume(p, begin + s.pending.size());
    if (s.stage != State::Stage::GaveUp)
        s.pending.remove(0, p - begin);
}

bool PacketReader::gaveUp() const
{
    return m_state->stage == State::Stage::GaveUp;
}

std::optional<DataPacket> PacketReader::finish()
{
    State& s = *m_state;
    if (s.stage != State::Stage::Done || !s.pending.isEmpty())
        return std::nullopt;
    s.stage = State::Stage::GaveUp; // read once
    return std::move(s.packet);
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
