/*
 * Converts loosely typed variants to the value type of a field, and finds fields and parameters by
 * name without regard to case. coerceValue is the entry: it lets nulls through and hands other
 * values to convert, which picks a helper by field type and checks the range. A helper returns
 * nullopt for what it cannot represent, and convert turns that into ok = false with an empty
 * result. Date-times are wall-clock readings labelled UTC, built by makeDateTime, toWallClock and
 * nowWallClock, so that time zone rules do not shift them.
 */
#include "DataPacket.h"

#include "Errors.h"
#include "Format.h"

#include <cmath>
#include <limits>
#include <optional>

namespace vemo {

QString fieldTypeName(FieldType t)
{
    // There is no default case, so a compiler can warn when a type is added without a name; the
    // return below covers values outside the enum.
    switch (t) {
    case FieldType::Unknown: return QStringLiteral("Unknown");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::SmallInt: return QStringLiteral("SmallInt");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::LargeInt: return QStringLiteral("LargeInt");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Currency: return QStringLiteral("Currency");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::Blob: return QStringLiteral("Blob");
    }
    return QStringLiteral("Unknown");
}

bool isNumericType(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
        return true;
    default:
        return false;
    }
}

bool isTextType(FieldType t)
{
    return t == FieldType::String || t == FieldType::Memo;
}

QDateTime makeDateTime(const QDate& date, const QTime& time)
{
    // UTC has no daylight-saving gaps, so a valid date and time stay exactly as given.
    return QDateTime(date, time, Qt::UTC);
}

QDateTime toWallClock(const QDateTime& dt)
{
    if (!dt.isValid())
        return QDateTime();
    // A UTC value is taken as a wall-clock reading already, so converting twice changes nothing. A
    // real UTC instant is therefore not shifted to local time.
    if (dt.timeSpec() == Qt::UTC)
        return dt;
    // Other values are read on the local clock and that reading is relabelled UTC: 14:30 local
    // becomes 14:30 UTC, another instant with the same digits.
    const QDateTime local = dt.toLocalTime();
    return makeDateTime(local.date(), local.time());
}

QDateTime nowWallClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    return makeDateTime(now.date(), now.time());
}

// ---------------------------------------------------------------------------
// Value conversion

namespace {

// The largest whole amount, 922337203685477, that Currency::fromInt can still multiply by Scale
// without overflow.
constexpr qint64 kMaxCurrencyUnits = std::numeric_limits<qint64>::max() / Currency::Scale;

// Rounds half away from zero to an integer; nullopt when out of qint64 range
// or not finite.
std::optional<qint64> roundToInt64(double d)
{
    if (!std::isfinite(d))
        return std::nullopt;
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The lower bound below is itself
    // accepted, because -2^63 fits in a qint64.
    const double r = std::round(d);
    // 2^63 is exactly representable; anything at or beyond it overflows.
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0)
        return std::nullopt;
    return qint64(r);
}

// Integer text: optional sign and digits, surrounding blanks allowed.
std::optional<qint64> parseIntText(const QString& text)
{
    bool ok = false;
    // The whole text has to be an integer, so "2,5" and "12a" fail instead of being cut short.
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

int typeId(const QVariant& v)
{
    return v.metaType().id();
}

bool isIntegerTypeId(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

std::optional<qint64> toInt64(const QVariant& v)
{
    const int id = typeId(v);
    // Tested before the general integer case, where a value above the signed maximum could turn
    // negative.
    if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
        const quint64 u = v.toULongLong();
        if (u > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    if (isIntegerTypeId(id))
        return v.toLongLong();
    if (id == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (id == QMetaType::Double || id == QMetaType::Float)
        return roundToInt64(v.toDouble());
    if (id == qMetaTypeId<Currency>()) {
        const qint64 raw = v.value<Currency>().raw();
        // Half away from zero on the fourth decimal place.
        const qint64 units = raw / Currency::Scale;
        // The remainder carries the sign of raw, so each side has its own test: raw 15000 leaves 1
        // and 5000, hence 2, and raw -15000 gives -2.
        const qint64 rest = raw % Currency::Scale;
        if (rest >= Currency::Scale / 2)
            return units + 1;
        if (rest <= -Currency::Scale / 2)
            return units - 1;
        return units;
    }
    // Text is not rounded: the double 2.5 gives 3, while the text "2.5" gives nullopt.
    if (id == QMetaType::QString)
        return parseIntText(v.toString());
    return std::nullopt;
}

std::optional<double> toDouble(const QVariant& v)
{
    const int id = typeId(v);
    if (id == QMetaType::Double || id == QMetaType::Float || isIntegerTypeId(id))
        return v.toDouble();
    if (id == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (id == qMetaTypeId<Currency>())
        return v.value<Currency>().toDouble();
    if (id == QMetaType::QString)
        return strToFloat(v.toString());
    return std::nullopt;
}

std::optional<Currency> toCurrency(const QVariant& v)
{
    const int id = typeId(v);
    if (id == qMetaTypeId<Currency>())
        return v.value<Currency>();
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double d = v.toDouble();
        // Large doubles are refused here because fromDouble would silently saturate them, and NaN
        // because it would become zero.
        if (!std::isfinite(d) || std::fabs(d) >= double(kMaxCurrencyUnits))
            return std::nullopt;
        return Currency::fromDouble(d);
    }
    if (isIntegerTypeId(id) || id == QMetaType::Bool) {
        // A boolean counts as 1 or 0 whole units. The limit on both sides keeps fromInt from
        // overflowing.
        const auto n = toInt64(v);
        if (!n || *n > kMaxCurrencyUnits || *n < -kMaxCurrencyUnits)
            return std::nullopt;
        return Currency::fromInt(*n);
    }
    if (id == QMetaType::QString)
        return Currency::parse(v.toString());
    return std::nullopt;
}

std::optional<bool> toBool(const QVariant& v)
{
    const int id = typeId(v);
    if (id == QMetaType::Bool)
        return v.toBool();
    // The words are tried first, then integer text: "-1" is true, "0" is false, and "0.5" or "yes"
    // gives nullopt.
    if (id == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (const auto n = parseIntText(s))
            return *n != 0;
        return std::nullopt;
    }
    if (id == qMetaTypeId<Currency>())
        return !v.value<Currency>().isZero();
    if (isIntegerTypeId(id) || id == QMetaType::Double || id == QMetaType::Float)
        return v.toDouble() != 0.0;
    return std::nullopt;
}

std::optional<QString> toText(const QVariant& v)
{
    const int id = typeId(v);
    switch (id) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::Bool:
        // toBool reads both words back, in either case of letters.
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return floatToStr(v.toDouble());
    case QMetaType::QDate:
        return dateToStr(v.toDate());
    case QMetaType::QTime:
        return timeToStr(v.toTime());
    case QMetaType::QDateTime:
        // Goes through toWallClock so that a local value prints the same reading as its stored
        // form.
        return dateTimeToStr(toWallClock(v.toDateTime()));
    case QMetaType::QChar:
        return QString(v.toChar());
    default:
        break;
    }
    if (isIntegerTypeId(id))
        return v.toString();
    // Prints a decimal comma and no trailing zeros: raw 12500 gives 1,25.
    if (id == qMetaTypeId<Currency>())
        return v.value<Currency>().toString();
    return std::nullopt;
}

bool isBlankText(const QVariant& v)
{
    return typeId(v) == QMetaType::QString && v.toString().trimmed().isEmpty();
}

// ok is only touched on failure.
QVariant convert(const QVariant& value, FieldType type, bool& ok)
{
    const int id = typeId(value);
    // Blank text clears a field that is not a text field.
    if (!isTextType(type) && type != FieldType::Blob && type != FieldType::Unknown && isBlankText(value))
        return QVariant();

    // Each break leads to the failure at the end, so a case returns only a converted value or a
    // null that counts as success.
    switch (type) {
    case FieldType::Unknown:
        return value;
    case FieldType::String:
    case FieldType::Memo:
        if (const auto s = toText(value))
            return *s;
        break;
    case FieldType::SmallInt:
    case FieldType::Integer: {
        const auto n = toInt64(value);
        // Both types are stored as int, so the range is what tells them apart: 40000 fails for
        // SmallInt and passes for Integer.
        const qint64 lo = type == FieldType::SmallInt ? -32768 : std::numeric_limits<qint32>::min();
        const qint64 hi = type == FieldType::SmallInt ? 32767 : std::numeric_limits<qint32>::max();
        if (n && *n >= lo && *n <= hi)
            return int(*n);
        break;
    }
    case FieldType::LargeInt:
        if (const auto n = toInt64(value))
            return *n;
        break;
    case FieldType::Boolean:
        if (const auto b = toBool(value))
            return *b;
        break;
    case FieldType::Float:
        // Infinity and NaN are refused even when the source value is a double already.
        if (const auto d = toDouble(value); d && std::isfinite(*d))
            return *d;
        break;
    case FieldType::Currency:
        // Currency is a custom type, so fromValue has to wrap it; the helpers recognise it again
        // by qMetaTypeId.
        if (const auto c = toCurrency(value))
            return QVariant::fromValue(*c);
        break;
    case FieldType::Date:
        // An invalid date object becomes null without failing, while text that cannot be read as a
        // date fails. Times and date-times below follow the same rule.
        if (id == QMetaType::QDate)
            return value.toDate().isValid() ? value : QVariant();
        if (id == QMetaType::QDateTime) {
            // The date is taken after toWallClock, so it is the local one: 01:00 on the 5th, two
            // hours ahead of UTC, stays the 5th although UTC still has the 4th.
            const QDateTime dt = value.toDateTime();
            return dt.isValid() ? QVariant(toWallClock(dt).date()) : QVariant();
        }
        if (id == QMetaType::QString) {
            if (const auto d = strToDate(value.toString()))
                return *d;
        }
        break;
    case FieldType::Time:
        if (id == QMetaType::QTime)
            return value.toTime().isValid() ? value : QVariant();
        if (id == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            return dt.isValid() ? QVariant(toWallClock(dt).time()) : QVariant();
        }
        if (id == QMetaType::QString) {
            if (const auto t = strToTime(value.toString()))
                return *t;
        }
        break;
    case FieldType::DateTime:
        if (id == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            return dt.isValid() ? QVariant(toWallClock(dt)) : QVariant();
        }
        if (id == QMetaType::QDate) {
            const QDate d = value.toDate();
            return d.isValid() ? QVariant(makeDateTime(d)) : QVariant();
        }
        if (id == QMetaType::QString) {
            if (const auto dt = strToDateTime(value.toString()))
                return *dt;
        }
        break;
    case FieldType::Blob:
        if (id == QMetaType::QByteArray)
            return value;
        // Text is stored as its UTF-8 bytes, which toText decodes again. Blank text is kept too,
        // since the blank rule above leaves blobs out; numbers and dates fail.
        if (id == QMetaType::QString)
            return value.toString().toUtf8();
        break;
    }
    ok = false;
    return QVariant();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int indexOfField(const QList<FieldDef>& fields, const QString& name)
{
    // The first match wins, so of two fields whose names differ only in case, the later one is not
    // found by name.
    for (int i = 0; i < fields.size(); ++i) {
        if (sameName(fields[i].name, name))
            return i;
    }
    return -1;
}

} // namespace

QVariant coerceValue(const QVariant& value, FieldType type, bool* ok)
{
    bool good = true;
    QVariant result;
    // A null skips convert and succeeds for every type. A failure also leaves the result empty, so
    // ok is what tells the two apart: for an Integer, blank text gives empty and true, "abc" gives
    // empty and false.
    if (value.isValid() && !value.isNull())
        result = convert(value, type, good);
    if (ok)
        *ok = good;
    return result;
}

int DataPacket::fieldIndex(const QString& name) const
{
    return indexOfField(fields, name);
}

int Delta::fieldIndex(const QString& name) const
{
    return indexOfField(fields, name);
}

bool DeltaRow::changed(int i) const
{
    // Every value of an inserted row counts as changed, nulls included. A modified row compares
    // old with new, and an index outside either list counts as unchanged. Any other state gives
    // false.
    switch (state) {
    case RowState::Inserted:
        return i >= 0 && i < newValues.size();
    case RowState::Modified:
        if (i < 0 || i >= oldValues.size() || i >= newValues.size())
            return false;
        return oldValues[i] != newValues[i];
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Params

Param* Params::FindParam(const QString& name)
{
    return const_cast<Param*>(std::as_const(*this).FindParam(name));
}

const Param* Params::FindParam(const QString& name) const
{
    // The result points into the list, so it should not be held while parameters are added.
    for (const Param& p : m_items) {
        if (sameName(p.name, name))
            return &p;
    }
    return nullptr;
}

Param& Params::ParamByName(const QString& name)
{
    // Where FindParam returns null, this raises, so a caller that gets a reference has an existing
    // parameter.
    if (Param* p = FindParam(name))
        return *p;
    RaiseDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado.").arg(name));
}

Param& Params::add(const QString& name, FieldType type, const QVariant& value)
{
    // An existing name is not looked for. Lookups stop at the first match, so a second parameter
    // of the same name cannot be reached by name. The returned reference leads into the list and
    // holds only until the list grows.
    m_items.append(Param{name, type, value});
    return m_items.last();
}

} // namespace vemo
