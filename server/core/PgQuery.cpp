#include "PgQuery.h"

#include "ServerContext.h"

#include "DbErrors.h"
#include "MemoryRelease.h"
#include "SqlAnalysis.h"

#include "platform/data/Errors.h"
#include "platform/data/WireCbor.h"

#include <QSet>
#include <QSqlDriver>

#include <libpq-fe.h>

#include <charconv>
#include <poll.h>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace vemo::server {

namespace {

// Type oids of the built-in types (pg_type.dat).
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kChar = 18,
    kName = 19,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kMoney = 790,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

constexpr qint64 kMsPerDay = 86400000;
constexpr qint64 kUnixEpochJulianDay = 2440588;
// 0001-01-01T00:00 .. 9999-12-31T23:59:59.999, the range a packet carries.
constexpr qint64 kMinDateTimeMs = -62135596800000LL;
constexpr qint64 kMaxDateTimeMs = 253402300799999LL;

// How a column's text is read.
enum class Kind { Integer, Boolean, Float, Numeric, Money, Date, Time, Timestamp, TimestampTz, Text, Bytes };

Kind kindOf(Oid type)
{
    switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return Kind::Integer;
    case kBool:
        return Kind::Boolean;
    case kFloat4:
    case kFloat8:
        return Kind::Float;
    case kNumeric:
        return Kind::Numeric;
    case kMoney:
        return Kind::Money;
    case kDate:
        return Kind::Date;
    case kTime:
        return Kind::Time;
    case kTimestamp:
        return Kind::Timestamp;
    case kTimestampTz:
        return Kind::TimestampTz;
    case kBytea:
        return Kind::Bytes;
    default:
        return Kind::Text;
    }
}

// --- Reading PostgreSQL's text forms ----------------------------------------
// Each reader takes the cell's characters and advances p; nullopt means the
// text is not what was expected (or stands for no date, as "infinity").

struct Cursor {
    const char* p;
    const char* end;
    bool atEnd() const { return p >= end; }
    bool take(char c)
    {
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
};

std::optional<qint64> readDigits(Cursor& c, int minDigits = 1)
{
    qint64 v = 0;
    int n = 0;
    while (c.p < c.end && *c.p >= '0' && *c.p <= '9') {
        if (v > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::nullopt;
        v = v * 10 + (*c.p - '0');
        ++c.p;
        ++n;
    }
    if (n < minDigits)
        return std::nullopt;
    return v;
}

std::optional<qint64> readInteger(const char* p, int len)
{
    qint64 v = 0;
    const auto r = std::from_chars(p, p + len, v);
    if (r.ec != std::errc() || r.ptr != p + len)
        return std::nullopt;
    return v;
}

std::optional<double> readFloat(const char* p, int len)
{
    double v = 0;
    const auto r = std::from_chars(p, p + len, v);
    if (r.ec != std::errc() || r.ptr != p + len || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Digits with an optional sign and decimal point ("-123.45678") as a count of
// ten-thousandths, rounded half away from zero. "NaN" and the infinities
// give nullopt; a value beyond the currency range raises.
std::optional<qint64> readDecimal(const char* p, int len)
{
    Cursor c{p, p + len};
    const bool negative = c.take('-');
    if (!negative)
        c.take('+');
    if (c.atEnd() || !((*c.p >= '0' && *c.p <= '9') || *c.p == '.'))
        return std::nullopt;
    qint64 units = 0;
    while (!c.atEnd() && *c.p >= '0' && *c.p <= '9') {
        if (units > (std::numeric_limits<qint64>::max() / 10000 - 9) / 10)
            throw DatabaseError(QStringLiteral("Valor numérico fora do intervalo: %1")
                                    .arg(QString::fromUtf8(p, len)));
        units = units * 10 + (*c.p - '0');
        ++c.p;
    }
    qint64 frac = 0;
    int digits = 0;
    bool roundUp = false;
    if (c.take('.')) {
        while (!c.atEnd() && *c.p >= '0' && *c.p <= '9') {
            if (digits < 4)
                frac = frac * 10 + (*c.p - '0');
            else if (digits == 4)
                roundUp = *c.p >= '5';
            ++digits;
            ++c.p;
        }
    }
    if (!c.atEnd())
        return std::nullopt;
    for (int d = digits; d < 4; ++d)
        frac *= 10;
    qint64 raw = units * 10000 + frac + (roundUp ? 1 : 0);
    return negative ? -raw : raw;
}

// money in the server's monetary locale ("$1,234.56", "-R$ 1.234,56",
// "($5.00)"): the last '.' or ',' followed by at most two digits is the
// decimal point, every other non-digit is dropped.
std::optional<qint64> readMoney(const char* p, int len)
{
    QByteArray digits;
    bool negative = false;
    int decimalAt = -1;
    for (int i = 0; i < len; ++i) {
        const char ch = p[i];
        if (ch >= '0' && ch <= '9') {
            digits += ch;
        } else if (ch == '-' || ch == '(') {
            negative = true;
        } else if (ch == '.' || ch == ',') {
            int after = 0;
            while (i + 1 + after < len && p[i + 1 + after] >= '0' && p[i + 1 + after] <= '9')
                ++after;
            if (after <= 2 && i + 1 + after == len - (p[len - 1] == ')' ? 1 : 0))
                decimalAt = int(digits.size());
        }
    }
    if (digits.isEmpty())
        return std::nullopt;
    if (decimalAt >= 0)
        digits.insert(decimalAt, '.');
    if (negative)
        digits.prepend('-');
    return readDecimal(digits.constData(), int(digits.size()));
}

// "2026-12-13" (DateStyle ISO) with an optional " BC".
std::optional<qint64> readJulianDay(Cursor& c)
{
    const auto y = readDigits(c, 4);
    if (!y || !c.take('-'))
        return std::nullopt;
    const auto m = readDigits(c, 2);
    if (!m || !c.take('-'))
        return std::nullopt;
    const auto d = readDigits(c, 2);
    if (!d || *y > 999999)
        return std::nullopt;
    int year = int(*y);
    if (c.end - c.p >= 3 && qstrncmp(c.p, " BC", 3) == 0) // at the end of a date or a timestamp
        year = -year;
    const QDate date(year, int(*m), int(*d));
    if (!date.isValid())
        return std::nullopt;
    return date.toJulianDay();
}

// "14:05:09" or "14:05:09.123456", to milliseconds (microseconds dropped).
std::optional<qint64> readTimeMs(Cursor& c)
{
    const auto h = readDigits(c, 2);
    if (!h || !c.take(':'))
        return std::nullopt;
    const auto mi = readDigits(c, 2);
    if (!mi || !c.take(':'))
        return std::nullopt;
    const auto s = readDigits(c, 2);
    if (!s)
        return std::nullopt;
    qint64 ms = 0;
    if (c.take('.')) {
        int digits = 0;
        while (!c.atEnd() && *c.p >= '0' && *c.p <= '9') {
            if (digits < 3)
                ms = ms * 10 + (*c.p - '0');
            ++digits;
            ++c.p;
        }
        for (int d = digits; d < 3; ++d)
            ms *= 10;
    }
    const qint64 total = ((*h * 60 + *mi) * 60 + *s) * 1000 + ms;
    // PostgreSQL allows 24:00:00; a time of day stops just before it.
    return std::min(total, kMsPerDay - 1);
}

// Offset of a timestamptz: "+03", "-03:30", "+05:53:28", in seconds.
std::optional<int> readOffset(Cursor& c)
{
    int sign = 1;
    if (c.take('-'))
        sign = -1;
    else if (!c.take('+'))
        return std::nullopt;
    const auto h = readDigits(c, 2);
    if (!h)
        return std::nullopt;
    qint64 secs = *h * 3600;
    if (c.take(':')) {
        const auto m = readDigits(c, 2);
        if (!m)
            return std::nullopt;
        secs += *m * 60;
        if (c.take(':')) {
            const auto s = readDigits(c, 2);
            if (!s)
                return std::nullopt;
            secs += *s;
        }
    }
    return int(sign * secs);
}

// A timestamp as milliseconds since 1970 of its wall-clock reading (one
// before the year 1, " BC" at the end, is out of a packet's range).
std::optional<qint64> readTimestampMs(const char* p, int len, bool withZone)
{
    if (len >= 3 && qstrncmp(p + len - 3, " BC", 3) == 0)
        return std::nullopt;
    Cursor c{p, p + len};
    const auto day = readJulianDay(c);
    if (!day || !c.take(' '))
        return std::nullopt;
    const auto ms = readTimeMs(c);
    if (!ms)
        return std::nullopt;
    qint64 wall = (*day - kUnixEpochJulianDay) * kMsPerDay + *ms;
    if (withZone) {
        const auto offset = readOffset(c);
        if (!offset)
            return std::nullopt;
        // The same instant at this server's local wall clock.
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(wall - qint64(*offset) * 1000, Qt::UTC).toLocalTime();
        wall = makeDateTime(local.date(), local.time()).toMSecsSinceEpoch();
    }
    if (wall < kMinDateTimeMs || wall > kMaxDateTimeMs)
        return std::nullopt;
    return wall;
}

std::optional<qint64> readDate(const char* p, int len)
{
    Cursor c{p, p + len};
    return readJulianDay(c);
}

std::optional<qint64> readTime(const char* p, int len)
{
    Cursor c{p, p + len};
    return readTimeMs(c);
}

QByteArray unescapeBytes(const char* p)
{
    size_t n = 0;
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &n);
    if (!bytes)
        throw DatabaseError(QStringLiteral("Falta de memória ao ler um campo binário"));
    QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(n));
    PQfreemem(bytes);
    return out;
}

QVariant typedValue(Kind kind, Oid type, const char* p, int len)
{
    switch (kind) {
    case Kind::Integer:
        if (const auto v = readInteger(p, len))
            return (type == kInt8 || type == kOid) ? QVariant(*v) : QVariant(int(*v));
        break;
    case Kind::Boolean:
        return QVariant(len > 0 && p[0] == 't');
    case Kind::Float:
        if (const auto v = readFloat(p, len))
            return *v;
        break;
    case Kind::Numeric:
        if (const auto v = readDecimal(p, len))
            return QVariant::fromValue(Currency::fromRaw(*v));
        break;
    case Kind::Money:
        if (const auto v = readMoney(p, len))
            return QVariant::fromValue(Currency::fromRaw(*v));
        break;
    case Kind::Date:
        if (const auto v = readDate(p, len))
            return QDate::fromJulianDay(*v);
        break;
    case Kind::Time:
        if (const auto v = readTime(p, len))
            return QTime::fromMSecsSinceStartOfDay(int(*v));
        break;
    case Kind::Timestamp:
    case Kind::TimestampTz:
        if (const auto v = readTimestampMs(p, len, kind == Kind::TimestampTz))
            return QDateTime::fromMSecsSinceEpoch(*v, Qt::UTC);
        break;
    case Kind::Bytes:
        return unescapeBytes(p);
    case Kind::Text:
        return QString::fromUtf8(p, len);
    }
    return QVariant();
}

// Writes a cell the way wire::writeValue writes a value of the field's type
// (see WirePacket.cpp), without going through a QVariant.
void writeCell(wire::CborWriter& w, Kind kind, const char* p, int len)
{
    std::optional<qint64> n;
    switch (kind) {
    case Kind::Text:
        w.appendTextString(p, len);
        return;
    case Kind::Integer:
        n = readInteger(p, len);
        break;
    case Kind::Boolean:
        w.append(len > 0 && p[0] == 't');
        return;
    case Kind::Float:
        if (const auto d = readFloat(p, len))
            w.append(*d);
        else
            w.appendNull();
        return;
    case Kind::Numeric:
        n = readDecimal(p, len);
        break;
    case Kind::Money:
        n = readMoney(p, len);
        break;
    case Kind::Date:
        n = readDate(p, len);
        break;
    case Kind::Time:
        n = readTime(p, len);
        break;
    case Kind::Timestamp:
    case Kind::TimestampTz:
        n = readTimestampMs(p, len, kind == Kind::TimestampTz);
        break;
    case Kind::Bytes: {
        const QByteArray bytes = unescapeBytes(p);
        w.appendByteString(bytes.constData(), bytes.size());
        return;
    }
    }
    if (n)
        w.append(*n);
    else
        w.appendNull();
}

// Text of a value bound to a statement.
QByteArray boundText(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString().toUtf8();
    case QMetaType::Bool:
        return v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QByteArray::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QByteArray::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QDateTime: {
        const QDateTime dt = toWallClock(v.toDateTime());
        return (dt.date().toString(Qt::ISODate) + u' ' + dt.time().toString(QStringLiteral("HH:mm:ss.zzz"))).toLatin1();
    }
    default:
        break;
    }
    if (v.metaType().id() == qMetaTypeId<Currency>()) {
        const qint64 raw = v.value<Currency>().raw();
        const quint64 abs = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
        QByteArray frac = QByteArray::number(abs % 10000).rightJustified(4, '0');
        return (raw < 0 ? QByteArrayLiteral("-") : QByteArray()) + QByteArray::number(abs / 10000) + '.' + frac;
    }
    return v.toString().toUtf8();
}

bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

// ---------------------------------------------------------------------------

namespace {

// Frees a result. The memory of a large one (read whole, not row by row)
// goes back to the system once the session is quiet, as a large request's.
void clearResult(pg_result* r)
{
    if (!r)
        return;
    const qint64 rows = PQntuples(r);
    qint64 firstRow = 0;
    if (rows > 1)
        for (int c = 0, n = PQnfields(r); c < n; ++c)
            firstRow += PQgetlength(r, 0, c) + 16;
    PQclear(r);
    if (rows * firstRow >= kLargeResultBytes)
        noteLargeTransfer();
}

} // namespace

PgResult::~PgResult()
{
    clearResult(m_r);
}

PgResult& PgResult::operator=(PgResult&& o) noexcept
{
    if (this != &o) {
        clearResult(m_r);
        m_r = o.m_r;
        o.m_r = nullptr;
    }
    return *this;
}

bool PgResult::hasRows() const
{
    return m_r && PQresultStatus(m_r) == PGRES_TUPLES_OK;
}

int PgResult::rowCount() const
{
    return m_r ? PQntuples(m_r) : 0;
}

int PgResult::columnCount() const
{
    return m_r ? PQnfields(m_r) : 0;
}

QString PgResult::columnName(int column) const
{
    return QString::fromUtf8(PQfname(m_r, column));
}

int PgResult::columnIndex(const QString& name) const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {

// Type and size of a column from its PostgreSQL type.
FieldDef columnDef(const PGresult* r, int column)
{
    FieldDef f;
    f.name = QString::fromUtf8(PQfname(r, column));
    const Oid type = PQftype(r, column);
    const int mod = PQfmod(r, column);
    switch (type) {
    case kInt2: f.type = FieldType::SmallInt; break;
    case kInt4: f.type = FieldType::Integer; break;
    case kInt8:
    case kOid: f.type = FieldType::LargeInt; break;
    case kBool: f.type = FieldType::Boolean; break;
    case kFloat4:
    case kFloat8: f.type = FieldType::Float; break;
    case kNumeric:
    case kMoney: f.type = FieldType::Currency; break;
    case kDate: f.type = FieldType::Date; break;
    case kTime: f.type = FieldType::Time; break;
    case kTimestamp:
    case kTimestampTz: f.type = FieldType::DateTime; break;
    case kBytea: f.type = FieldType::Blob; break;
    case kText: f.type = FieldType::Memo; break;
    case kVarchar:
    case kBpchar:
        // The type modifier of a sized character type is its length + 4.
        if (mod >= 4) {
            f.type = FieldType::String;
            f.size = mod - 4;
        } else {
            f.type = type == kVarchar ? FieldType::Memo : FieldType::String;
        }
        break;
    case kName: f.type = FieldType::String; f.size = 63; break;
    case kChar: f.type = FieldType::String; f.size = 1; break;
    default: f.type = FieldType::String; break;
    }
    return f;
}

} // namespace

FieldDef PgResult::fieldDef(int column) const
{
    return columnDef(m_r, column);
}

bool PgResult::isNull(int row, int column) const
{
    return PQgetisnull(m_r, row, column);
}

QString PgResult::text(int row, int column) const
{
    return QString::fromUtf8(PQgetvalue(m_r, row, column), PQgetlength(m_r, row, column));
}

QVariant PgResult::value(int row, int column) const
{
    if (PQgetisnull(m_r, row, column))
        return QVariant();
    const Oid type = PQftype(m_r, column);
    return typedValue(kindOf(type), type, PQgetvalue(m_r, row, column), PQgetlength(m_r, row, column));
}

qint64 PgResult::affectedRows() const
{
    const char* n = m_r ? PQcmdTuples(m_r) : nullptr;
    return n && *n ? QByteArray(n).toLongLong() : 0;
}

// ---------------------------------------------------------------------------

pg_conn* pgConnection(QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver declares the handle's type as PGconn*, which Qt 6 names by
    // the struct it stands for.
    const char* type = handle.isValid() ? handle.typeName() : nullptr;
    if (!type || (qstrcmp(type, "PGconn*") != 0 && qstrcmp(type, "pg_conn*") != 0))
        throw DatabaseError(QStringLiteral("A conexão do servidor com o banco de dados não é PostgreSQL"));
    PGconn* conn = *static_cast<PGconn* const*>(handle.constData());
    if (!conn)
        throw DatabaseError(QStringLiteral("Erro de leitura: conexão com o banco de dados não aberta"));
    return conn;
}

bool pgConnectionIdle(pg_conn* conn)
{
    if (PQstatus(conn) != CONNECTION_OK)
        return false;
    pollfd p{PQsocket(conn), POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
}

namespace {

[[noreturn]] void refuseNul(const QString& what)
{
    throw DatabaseError(QStringLiteral("%1 contém o caractere nulo (NUL), que o banco de dados não aceita").arg(what));
}

// A statement's text for libpq, which would end it at a NUL.
QByteArray statementText(const QString& sql)
{
    if (sql.contains(QChar(u'\0')))
        refuseNul(QStringLiteral("O comando SQL"));
    return sql.toUtf8();
}

// The $n values of a statement as libpq takes them.
struct BoundValues {
    std::vector<QByteArray> buffers;
    std::vector<const char*> data;
    std::vector<int> lengths;
    std::vector<int> formats;

    explicit BoundValues(const QList<QVariant>& values)
    {
        const size_t count = static_cast<size_t>(values.size());
        buffers.resize(count);
        data.assign(count, nullptr);
        lengths.assign(count, 0);
        formats.assign(count, 0);
        for (size_t i = 0; i < count; ++i) {
            const QVariant& v = values[qsizetype(i)];
            if (isNullValue(v))
                continue;
            if (v.metaType().id() == QMetaType::QByteArray) {
                buffers[i] = v.toByteArray();
                formats[i] = 1; // bytes as they are
            } else {
                buffers[i] = boundText(v);
                // Sent as text, which ends at a NUL.
                if (buffers[i].contains('\0'))
                    refuseNul(QStringLiteral("O valor do parâmetro %1").arg(i + 1));
            }
            data[i] = buffers[i].constData();
            lengths[i] = int(buffers[i].size());
        }
    }
    int count() const { return int(buffers.size()); }
};

} // namespace

PgResult pgExec(QSqlDatabase& db, const QString& sql, const QList<QVariant>& values, const QStringList& spellings)
{
    PGconn* conn = pgConnection(db);
    const QByteArray statement = statementText(sql);
    BoundValues bound(values);
    PgResult result(PQexecParams(conn, statement.constData(), bound.count(), nullptr, bound.data.data(),
                                 bound.lengths.data(), bound.formats.data(), 0));
    switch (result.get() ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
        return result;
    default:
        raiseDatabaseError(errorInfo(result.get(), conn), spellings);
    }
}

qint64 pgCopyIn(QSqlDatabase& db, const QString& copyFromStdin, const QByteArray& data)
{
    PGconn* conn = pgConnection(db);
    PgResult start(PQexec(conn, copyFromStdin.toUtf8().constData()));
    if (!start.get() || PQresultStatus(start.get()) != PGRES_COPY_IN)
        raiseDatabaseError(errorInfo(start.get(), conn));
    // libpq sends the data in its own pieces; a failure to send shows in the
    // final result, which names the row PostgreSQL refused.
    const bool sent = data.isEmpty() || PQputCopyData(conn, data.constData(), int(data.size())) == 1;
    PQputCopyEnd(conn, sent ? nullptr : "the data could not be sent");
    PgResult end(PQgetResult(conn));
    // Whatever follows the final result (nothing, normally) is read away.
    while (PGresult* more = PQgetResult(conn))
        PQclear(more);
    if (!end.get() || PQresultStatus(end.get()) != PGRES_COMMAND_OK) {
        // The message names the row it refused ("COPY t, line 3").
        DbErrorInfo info = errorInfo(end.get(), conn);
        const char* where = end.get() ? PQresultErrorField(end.get(), PG_DIAG_CONTEXT) : nullptr;
        if (where && *where)
            info.message += QStringLiteral(" (%1)").arg(QString::fromUtf8(where));
        raiseDatabaseError(info);
    }
    return end.affectedRows();
}

// --- Prepared statements -------------------------------------------------------

namespace {

// A prepared statement's run that PostgreSQL refused for the statement
// itself, not for what it does: the plan of a changed table would change the
// statement's columns, or the connection no longer has the statement. The
// statement then runs as sent.
bool preparedStatementStale(const PGresult* r)
{
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    if (!state)
        return false;
    if (qstrcmp(state, "26000") == 0)
        return true;
    const char* message = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    return qstrcmp(state, "0A000") == 0 && message && qstrcmp(message, "cached plan must not change result type") == 0;
}

// A client's text of one statement as it runs prepared on the role's
// connection, when it may (Session::preparedStatements).
struct PreparedRun {
    PGconn* conn;
    const sql::NormalisedStatement* statement = nullptr;
    QByteArray name; // empty: it runs as sent
    std::vector<const char*> values;

    PreparedRun(Session& session, DbRole role, QSqlDatabase& db, const sql::Analysis& analysis)
        : conn(pgConnection(db)), m_session(session), m_role(role)
    {
        PreparedStatements* prepared = session.preparedStatements(role);
        if (!prepared || analysis.statements.size() != 1 || !analysis.normalised)
            return;
        statement = analysis.normalised.get();
        name = prepared->nameFor(conn, *statement);
        values.reserve(statement->values.size());
        for (const QByteArray& v : statement->values)
            values.push_back(v.constData());
    }
    bool prepared() const { return !name.isEmpty(); }
    // The run was refused as stale: the next prepares it anew.
    void forget() { m_session.preparedStatements(m_role)->forget(conn, *statement); }

private:
    Session& m_session;
    DbRole m_role;
};

} // namespace

QByteArray PreparedStatements::nameFor(pg_conn* conn, const sql::NormalisedStatement& n)
{
    // Inside a transaction a failed preparation would end it: the statement
    // runs as sent there.
    if (PQtransactionStatus(conn) != PQTRANS_IDLE)
        return {};
    const auto found = m_index.constFind(n.key);
    if (found == m_index.constEnd()) {
        // The first run: as sent; the second prepares it.
        while (int(m_index.size()) >= m_capacity) {
            Entry& last = m_entries.back();
            if (!last.name.isEmpty())
                deallocate(conn, last.name);
            m_index.remove(last.key);
            m_entries.pop_back();
        }
        m_entries.push_front(Entry{n.key, {}, false});
        m_index.insert(n.key, m_entries.begin());
        return {};
    }
    const auto it = *found;
    m_entries.splice(m_entries.begin(), m_entries, it);
    if (it->refused || !it->name.isEmpty())
        return it->name;
    const QByteArray name = QByteArrayLiteral("vemo_") + QByteArray::number(++m_names);
    PgResult r(PQprepare(conn, name.constData(), n.text.constData(), int(n.types.size()),
                         reinterpret_cast<const Oid*>(n.types.data())));
    if (!r.get() || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        // Run as sent, it gives the user PostgreSQL's own answer (an error
        // with its position in the text, or rows where a string's type came
        // from its text alone).
        it->refused = true;
        return {};
    }
    it->name = name;
    return name;
}

void PreparedStatements::forget(pg_conn* conn, const sql::NormalisedStatement& n)
{
    const auto found = m_index.constFind(n.key);
    if (found == m_index.constEnd())
        return;
    const auto it = *found;
    if (!it->name.isEmpty())
        deallocate(conn, it->name);
    m_index.remove(n.key);
    m_entries.erase(it);
}

bool PreparedStatements::isPrepared(const sql::NormalisedStatement& n) const
{
    const auto found = m_index.constFind(n.key);
    return found != m_index.constEnd() && !(*found)->name.isEmpty();
}

void PreparedStatements::deallocate(pg_conn* conn, const QByteArray& name)
{
    // Only outside a transaction; a connection that lost the statement (or
    // itself) has nothing to free.
    if (PQtransactionStatus(conn) == PQTRANS_IDLE)
        PQclear(PQexec(conn, ("DEALLOCATE " + name).constData()));
}

PgResult pgExecBatch(Session& session, const sql::Analysis& analysis, DbRole role)
{
    const QStringList& statements = analysis.statements;
    QSqlDatabase& db = statements.size() <= 1 ? session.connection(role) : session.database(role);
    if (PreparedRun run(session, role, db, analysis); run.prepared()) {
        PgResult result(PQexecPrepared(run.conn, run.name.constData(), int(run.values.size()), run.values.data(),
                                       nullptr, nullptr, 0));
        switch (result.get() ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR) {
        case PGRES_COMMAND_OK:
        case PGRES_TUPLES_OK:
            return result;
        default:
            if (!preparedStatementStale(result.get()))
                raiseDatabaseError(errorInfo(result.get(), run.conn));
            run.forget();
            break;
        }
    }
    PgResult last;
    for (const QString& statement : statements)
        last = pgExec(db, statement);
    return last;
}

namespace {

// Writes a result's rows in the wire form of a data packet: the field
// definitions from the first result that has them, then each row as it
// comes. Without parts the packet is written as encodePacket writes it
// (a row list of definite length); once the rows outgrow a part, the session
// sends them ahead (Session::sendPacketPart) under a row list of indefinite
// length, and what is left ends the packet in the answer.
class PacketWriter {
public:
    PacketWriter(Session* session, const PgFieldAdjust& adjust)
        : m_session(session), m_adjust(adjust)
    {
    }

    bool started() const { return m_started; }

    // allRows: r holds every row (no more results follow).
    void start(PGresult* r, bool allRows = false)
    {
        const int columns = PQnfields(r);
        QList<FieldDef> fields;
        fields.reserve(columns);
        m_kinds.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            FieldDef f = columnDef(r, c);
            if (m_adjust)
                m_adjust(r, c, f);
            fields.append(f);
            m_kinds.push_back(kindOf(PQftype(r, c)));
        }
        m_started = true;
        if (allRows) {
            // The count is known: one buffer, written as encodePacket would.
            m_rows = wire::CborWriter(qsizetype(64) * columns + qsizetype(PQntuples(r)) * columns * 12);
            m_rows.startArray(2);
            wire::writeFieldDefs(m_rows, fields);
            m_rows.startArray(quint64(PQntuples(r)));
            m_session = nullptr;
            m_whole = true;
            return;
        }
        wire::CborWriter header(qsizetype(64) * columns + 16);
        header.startArray(2);
        wire::writeFieldDefs(header, fields);
        m_fields = header.take();
        m_rows = wire::CborWriter(kPartBytes + 1024);
    }

    void addRows(PGresult* r)
    {
        const int columns = int(m_kinds.size());
        const int rows = PQntuples(r);
        for (int row = 0; row < rows; ++row) {
            m_rows.startArray(quint64(columns));
            for (int c = 0; c < columns; ++c) {
                // Only an empty value may be NULL.
                const int length = PQgetlength(r, row, c);
                if (length == 0 && PQgetisnull(r, row, c))
                    m_rows.appendNull();
                else
                    writeCell(m_rows, m_kinds[size_t(c)], PQgetvalue(r, row, c), length);
            }
        }
        m_rowCount += rows;
        if (m_session && m_rows.size() >= kPartBytes)
            sendPart();
    }

    QByteArray finish()
    {
        if (!m_started)
            return wire::encodePacket(DataPacket());
        if (m_whole)
            return m_rows.take();
        if (m_partsSent) {
            m_rows.endIndefiniteArray();
            return m_rows.take();
        }
        wire::CborWriter head(16);
        head.startArray(quint64(m_rowCount));
        QByteArray out = m_fields;
        out.reserve(m_fields.size() + head.size() + m_rows.size());
        out += head.take();
        out += m_rows.take();
        return out;
    }

private:
    // The size of a part: big enough that framing costs nothing, small
    // enough that the client reads the first rows early.
    static constexpr qsizetype kPartBytes = 32 * 1024;

    void sendPart()
    {
        QByteArray first;
        if (!m_partsSent) {
            wire::CborWriter head(16);
            head.startIndefiniteArray();
            first = m_fields + head.take();
            first.append(m_rows.data(), m_rows.size());
        }
        if (!m_session->sendPacketPart(m_partsSent ? QByteArrayView(m_rows.data(), m_rows.size()) : QByteArrayView(first))) {
            m_session = nullptr; // the whole packet goes in the answer
            return;
        }
        ++m_partsSent;
        m_rows.clear();
    }

    Session* m_session;
    const PgFieldAdjust& m_adjust;
    std::vector<Kind> m_kinds;
    QByteArray m_fields;
    wire::CborWriter m_rows{16};
    qint64 m_rowCount = 0;
    int m_partsSent = 0;
    bool m_started = false;
    bool m_whole = false; // started with every row at hand
};

} // namespace

QByteArray pgPacket(const PgResult& result, const PgFieldAdjust& adjust)
{
    PacketWriter out(nullptr, adjust);
    if (result.hasRows()) {
        out.start(result.get(), true);
        out.addRows(result.get());
    }
    return out.finish();
}

namespace {

// The result of a statement sent on conn, read row by row into a packet (see
// pgAnswerPacket). nullopt: the prepared statement it ran no longer fits
// (preparedStatementStale) and nothing of it was read; it runs as sent.
std::optional<QByteArray> readAnswerPacket(Session& session, PGconn* conn, const PgFieldAdjust& adjust, bool prepared)
{
    // Row by row: each row is written while PostgreSQL still sends the next.
    PQsetSingleRowMode(conn);
    PacketWriter out(&session, adjust);
    PgResult failure;
    int statements = 0; // whose end came
    // Every result is taken, a failure's included, before the connection
    // serves anything else; the first failure is kept.
    try {
        while (PGresult* next = PQgetResult(conn)) {
            PgResult r(next);
            const ExecStatusType status = PQresultStatus(next);
            if (status != PGRES_SINGLE_TUPLE)
                ++statements;
            switch (status) {
            case PGRES_SINGLE_TUPLE:
            case PGRES_TUPLES_OK:
                if (failure.get() || statements > 1)
                    break;
                if (!out.started())
                    out.start(next);
                out.addRows(next);
                break;
            case PGRES_COMMAND_OK:
            case PGRES_EMPTY_QUERY:
                break;
            default:
                if (!failure.get())
                    failure = std::move(r);
                break;
            }
        }
    } catch (...) {
        // The rows are not wanted any more (the client left, or took none of
        // them in time): the statement stops rather than sending them all.
        if (PGcancel* cancel = PQgetCancel(conn)) {
            char error[256];
            PQcancel(cancel, error, int(sizeof error));
            PQfreeCancel(cancel);
        }
        while (PGresult* rest = PQgetResult(conn))
            PQclear(rest);
        throw;
    }
    if (failure.get()) {
        if (prepared && !out.started() && preparedStatementStale(failure.get()))
            return std::nullopt;
        raiseDatabaseError(errorInfo(failure.get(), conn), {});
    }
    // Should PostgreSQL ever read more statements in the text than the
    // caller's one, the answer is the refusal the other way gives.
    if (statements > 1)
        raiseDatabaseError(DbErrorInfo{QStringLiteral("42601"),
                                       QStringLiteral("cannot insert multiple commands into a prepared statement")});
    return out.finish();
}

} // namespace

QByteArray pgAnswerPacket(Session& session, QSqlDatabase& db, const QString& sql, const QList<QVariant>& values,
                          const PgFieldAdjust& adjust)
{
    PGconn* conn = pgConnection(db);
    const QByteArray statement = statementText(sql);
    BoundValues bound(values);
    // A statement without values goes as a simple query: PostgreSQL serves
    // it with less work than the parse, bind and execute steps (a tenth of a
    // one-row round trip). The callers give one statement: the server's own,
    // or a client's that the parser read as one (StatementRights.h).
    const bool simple = values.isEmpty();
    const int sent = simple ? PQsendQuery(conn, statement.constData())
                            : PQsendQueryParams(conn, statement.constData(), bound.count(), nullptr, bound.data.data(),
                                                bound.lengths.data(), bound.formats.data(), 0);
    if (!sent)
        raiseDatabaseError(errorInfo(nullptr, conn), {});
    return *readAnswerPacket(session, conn, adjust, false);
}

QByteArray pgBatchAnswerPacket(Session& session, const sql::Analysis& analysis, DbRole role)
{
    const QStringList& statements = analysis.statements;
    QSqlDatabase& db = statements.size() <= 1 ? session.connection(role) : session.database(role);
    if (statements.isEmpty())
        return pgPacket(PgResult());
    if (PreparedRun run(session, role, db, analysis); run.prepared()) {
        if (!PQsendQueryPrepared(run.conn, run.name.constData(), int(run.values.size()), run.values.data(), nullptr,
                                 nullptr, 0))
            raiseDatabaseError(errorInfo(nullptr, run.conn), {});
        if (std::optional<QByteArray> packet = readAnswerPacket(session, run.conn, {}, true))
            return std::move(*packet);
        run.forget();
    }
    for (qsizetype i = 0; i + 1 < statements.size(); ++i)
        pgExec(db, statements[i]);
    return pgAnswerPacket(session, db, statements.last());
}

int pgCountPlacesUsing(QSqlDatabase& db, const QList<QList<QPair<QString, QString>>>& places, const QVariant& value)
{
    QStringList counts;
    for (const auto& place : places) {
        QStringList tests;
        for (const auto& [table, column] : place)
            tests << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = $1)").arg(table, column);
        if (!tests.isEmpty())
            counts << QStringLiteral("CASE WHEN ") + tests.join(QStringLiteral(" OR ")) + QStringLiteral(" THEN 1 ELSE 0 END");
    }
    if (counts.isEmpty())
        return 0;
    const PgResult r = pgExec(db, QStringLiteral("SELECT ") + counts.join(QStringLiteral(" + ")), {value});
    return r.rowCount() > 0 ? r.text(0, 0).toInt() : 0;
}

QString pgDisplayText(const PgResult& result, int row, int column)
{
    return coerceValue(result.value(row, column), FieldType::String).toString();
}

} // namespace vemo::server
