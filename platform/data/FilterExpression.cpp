/*
 * Turns the text of a dataset filter into a tree of nodes and tests rows against it. Compiling
 * splits the text into tokens, and a recursive-descent parser builds the nodes, checks the kinds
 * of the operands, converts literals to the kind they meet and computes constant operations.
 * Evaluating walks the tree with a context made of the row and the comparison options; operands
 * yield tagged values and conditions yield booleans. Errors in the expression are raised while
 * compiling, whereas a row value that does not fit an operation gives NULL or a failed comparison.
 * Fields are bound by position, so rows must keep the column order of the field list used to
 * compile.
 */
#include "FilterExpression.h"

#include "Errors.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace vemo {

namespace filterimpl {

// Kinds of values. Static kinds (known when compiling) add Any, for fields of
// unknown type, whose kind is only known when the row is read.
enum class Kind : quint8 { Null, Bool, Int, Float, Curr, Str, Date, Time, DateTime, Other, Any };

constexpr qint64 MsecsPerDay = 86400000;
constexpr qint64 EpochJulianDay = 2440588; // 1970-01-01

// A value while evaluating. Dates are Julian days, times milliseconds since
// midnight, date-times wall-clock milliseconds since 1970-01-01, currencies
// their raw count of ten-thousandths, booleans 0/1.
struct Value {
    // A default Value is NULL, which is why the functions below return {} for a result that does
    // not exist.
    Kind kind = Kind::Null;
    // Only the member matching `kind` may be read: d for Float, i for the other numeric kinds,
    // booleans, dates and times. Text leaves both unused and lives in s.
    union {
        qint64 i = 0;
        double d;
    };
    QString s;

    // Serves every kind stored in i, not just Int; the caller passes v already in that kind's
    // unit, such as a Julian day for Date.
    static Value ofInt(Kind k, qint64 v) { Value r; r.kind = k; r.i = v; return r; }
    static Value ofDouble(double v) { Value r; r.kind = Kind::Float; r.d = v; return r; }
    static Value ofText(QString v) { Value r; r.kind = Kind::Str; r.s = std::move(v); return r; }
    bool isNull() const { return kind == Kind::Null; }
};

// What one evaluation needs, handed down the whole tree. The row is held by reference and must
// outlive the call.
struct Context {
    const Row& row;
    Qt::CaseSensitivity cs;
    bool partialCompare;
};

// Booleans count as numbers for comparing, so TRUE equals 1. Arithmetic excludes them separately
// in arithKind.
bool isNumeric(Kind k) { return k == Kind::Bool || k == Kind::Int || k == Kind::Float || k == Kind::Curr; }
bool isTemporal(Kind k) { return k == Kind::Date || k == Kind::Time || k == Kind::DateTime; }

// Gives the static kind the parser checks against. It is only a promise about the column:
// fromVariant decides the kind of each value from what the row really holds.
Kind kindOf(FieldType t)
{
    switch (t) {
    case FieldType::String:
    case FieldType::Memo:
        return Kind::Str;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return Kind::Int;
    case FieldType::Boolean:
        return Kind::Bool;
    case FieldType::Float:
        return Kind::Float;
    case FieldType::Currency:
        return Kind::Curr;
    case FieldType::Date:
        return Kind::Date;
    case FieldType::Time:
        return Kind::Time;
    case FieldType::DateTime:
        return Kind::DateTime;
    case FieldType::Blob:
        return Kind::Other;
    case FieldType::Unknown:
        break;
    }
    return Kind::Any;
}

// The three numeric kinds share one word because the user writing a filter does not distinguish
// them.
QString kindName(Kind k)
{
    switch (k) {
    case Kind::Bool: return QStringLiteral("lógico");
    case Kind::Int:
    case Kind::Float:
    case Kind::Curr: return QStringLiteral("número");
    case Kind::Str: return QStringLiteral("texto");
    case Kind::Date: return QStringLiteral("data");
    case Kind::Time: return QStringLiteral("hora");
    case Kind::DateTime: return QStringLiteral("data e hora");
    case Kind::Other: return QStringLiteral("binário");
    case Kind::Null: return QStringLiteral("NULL");
    case Kind::Any: break;
    }
    return QStringLiteral("desconhecido");
}

// Ignores time zones, so date-times order as they read on the clock. 02/01/1970 01:00 gives 1 *
// 86400000 + 3600000 = 90000000.
qint64 wallMsecs(const QDate& date, const QTime& time)
{
    return (date.toJulianDay() - EpochJulianDay) * MsecsPerDay + time.msecsSinceStartOfDay();
}

QDate dateOfWallMsecs(qint64 msecs)
{
    // Integer division truncates toward zero, so times before 1970 need one day less. For -1 ms
    // the quotient is 0 and the remainder negative, which gives day -1, 31/12/1969.
    qint64 days = msecs / MsecsPerDay;
    if (msecs % MsecsPerDay < 0)
        --days;
    return QDate::fromJulianDay(days + EpochJulianDay);
}

// Reads a row value by what the QVariant actually holds, so that a value kept
// in a neighbouring representation (an int in a float field) still compares.
Value fromVariant(const QVariant& v)
{
    // An invalid QVariant is how the dataset stores NULL.
    if (!v.isValid())
        return {};
    const int type = v.typeId();
    switch (type) {
    case QMetaType::QString:
        return Value::ofText(v.toString());
    case QMetaType::Int:
        return Value::ofInt(Kind::Int, *static_cast<const int*>(v.constData()));
    case QMetaType::LongLong:
        return Value::ofInt(Kind::Int, *static_cast<const qlonglong*>(v.constData()));
    // These widths differ from qint64, so they go through QVariant's conversion instead of being
    // read in place like the two common types above.
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Value::ofInt(Kind::Int, v.toLongLong());
    case QMetaType::Bool:
        return Value::ofInt(Kind::Bool, *static_cast<const bool*>(v.constData()) ? 1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return Value::ofDouble(v.toDouble());
    case QMetaType::QDate: {
        const QDate& d = *static_cast<const QDate*>(v.constData());
        // An invalid date, and likewise an invalid time or date-time below, is treated as NULL and
        // so satisfies IS NULL.
        return d.isValid() ? Value::ofInt(Kind::Date, d.toJulianDay()) : Value();
    }
    case QMetaType::QTime: {
        const QTime& t = *static_cast<const QTime*>(v.constData());
        return t.isValid() ? Value::ofInt(Kind::Time, t.msecsSinceStartOfDay()) : Value();
    }
    case QMetaType::QDateTime: {
        const QDateTime& dt = *static_cast<const QDateTime*>(v.constData());
        if (!dt.isValid())
            return {};
        // For UTC the epoch count already equals the wall clock. In other zones it would include
        // the offset, so the value is rebuilt from the date and time shown.
        return Value::ofInt(Kind::DateTime, dt.timeSpec() == Qt::UTC ? dt.toMSecsSinceEpoch()
                                                                      : wallMsecs(dt.date(), dt.time()));
    }
    default:
        break;
    }
    // The id of a custom type is only known at run time, so it cannot be a case label above. It is
    // looked up once and kept.
    static const int currencyType = qMetaTypeId<Currency>();
    if (type == currencyType)
        return Value::ofInt(Kind::Curr, static_cast<const Currency*>(v.constData())->raw());
    // An unrecognised type is neither NULL nor comparable: IS NULL is false for it, and order()
    // reports it as Incomparable.
    Value other;
    other.kind = Kind::Other;
    return other;
}

// ---- reading literals ------------------------------------------------------

// Reads dd/mm/yyyy, hh:mm[:ss] or dd/mm/yyyy hh:mm[:ss] for an operand of kind
// `target`. A date operand accepts a date with a time (the comparison then
// is between date-times); a date-time operand accepts a date alone (midnight).
std::optional<Value> parseTemporal(const QString& text, Kind target)
{
    // Collapses runs of spaces, so at most one space separates date and time and the first one
    // found is the separator.
    const QString t = text.simplified();
    auto readTime = [](const QString& s) {
        // The form with seconds is tried first, then the one without, so 14:30 and 14:30:15 are
        // both read.
        QTime time = QTime::fromString(s, QStringLiteral("H:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(s, QStringLiteral("H:mm"));
        return time;
    };
    // A time operand takes a time alone; text with a date in front fails to parse here.
    if (target == Kind::Time) {
        const QTime time = readTime(t);
        if (!time.isValid())
            return std::nullopt;
        return Value::ofInt(Kind::Time, time.msecsSinceStartOfDay());
    }
    const qsizetype space = t.indexOf(u' ');
    const QDate date = QDate::fromString(space < 0 ? t : t.left(space), QStringLiteral("d/M/yyyy"));
    if (!date.isValid())
        return std::nullopt;
    if (space < 0) {
        // The result follows the operand: 05/03/2024 stays a Date against a date, and becomes
        // midnight of that day against a date-time.
        if (target == Kind::Date)
            return Value::ofInt(Kind::Date, date.toJulianDay());
        return Value::ofInt(Kind::DateTime, wallMsecs(date, QTime(0, 0)));
    }
    const QTime time = readTime(t.mid(space + 1));
    if (!time.isValid())
        return std::nullopt;
    // Reached for a Date target too, so the result may be of another kind than asked for; order()
    // and requireComparable accept that pair.
    return Value::ofInt(Kind::DateTime, wallMsecs(date, time));
}

// Number of digits after the decimal point of a number's text.
int decimalsOf(QStringView text)
{
    // "12.50" gives 2 and "7" gives 0. adaptConstant uses the count to decide whether a literal
    // fits in a currency.
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? 0 : int(text.size() - point - 1);
}

// A text read as a number: an integer when it is one, else a double.
std::optional<Value> parseNumber(QStringView text)
{
    // Trying the integer first keeps large whole numbers exact. "2.0" is not an integer text and
    // becomes a double, as does a whole number too large for 64 bits; infinities and NaN are
    // refused.
    text = text.trimmed();
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (ok)
        return Value::ofInt(Kind::Int, n);
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return Value::ofDouble(d);
}

// ---- comparing ---------------------------------------------------------------

constexpr int Incomparable = 2;

// Yields -1, 0 or 1. A NaN would come out as equal to everything, so orderNumbers filters it
// beforehand.
template<typename T>
int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Expects a numeric kind. A currency is scaled back from its raw count, so 125000 becomes 12.5;
// integers and booleans convert directly.
double asDouble(const Value& v)
{
    switch (v.kind) {
    case Kind::Float: return v.d;
    case Kind::Curr: return double(v.i) / Currency::Scale;
    default: return double(v.i);
    }
}

// Brings both numbers to one representation: doubles if either is a Float, else raw currency if
// either is a currency, else plain integers.
int orderNumbers(const Value& a, const Value& b)
{
    if (a.kind == Kind::Float || b.kind == Kind::Float) {
        const double x = asDouble(a), y = asDouble(b);
        if (std::isnan(x) || std::isnan(y))
            return Incomparable;
        return threeWay(x, y);
    }
    // Compared as scaled integers, so no rounding enters: integer 3 against currency 2.9999
    // compares 30000 with 29999.
    if (a.kind == Kind::Curr || b.kind == Kind::Curr) {
        const qint64 x = a.kind == Kind::Curr ? a.i : a.i * Currency::Scale;
        const qint64 y = b.kind == Kind::Curr ? b.i : b.i * Currency::Scale;
        return threeWay(x, y);
    }
    return threeWay(a.i, b.i);
}

// Incomparable must pass through unchanged; negated to -2 it would read as "less than".
int reversed(int order) { return order == Incomparable ? order : -order; }

// Returns -1, 0, 1 or Incomparable. Callers must check for Incomparable before testing the sign,
// because its value is positive.
int order(const Value& a, const Value& b, Qt::CaseSensitivity cs)
{
    if (a.kind == b.kind) {
        switch (a.kind) {
        case Kind::Str: {
            const int c = a.s.compare(b.s, cs);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        // Goes through orderNumbers for its NaN check, although both sides are already doubles.
        case Kind::Float:
            return orderNumbers(a, b);
        // NULL is not even equal to NULL; conditions that accept NULL handle it before calling
        // here.
        case Kind::Null:
        case Kind::Other:
        case Kind::Any:
            return Incomparable;
        default:
            return threeWay(a.i, b.i);
        }
    }
    if (isNumeric(a.kind) && isNumeric(b.kind))
        return orderNumbers(a, b);
    // A date stands for its midnight, so 05/03/2024 is less than 05/03/2024 10:00, not equal to
    // it.
    if (a.kind == Kind::Date && b.kind == Kind::DateTime)
        return threeWay((a.i - EpochJulianDay) * MsecsPerDay, b.i);
    if (a.kind == Kind::DateTime && b.kind == Kind::Date)
        return threeWay(a.i, (b.i - EpochJulianDay) * MsecsPerDay);
    // Text meeting a number or date is converted for this row, so a text field holding "10" is
    // greater than 9. Text that cannot be read makes the pair Incomparable. The recursion ends
    // after one step because the converted value is no longer text.
    if (a.kind == Kind::Str && (isNumeric(b.kind) || isTemporal(b.kind))) {
        const std::optional<Value> x = isNumeric(b.kind) ? parseNumber(a.s) : parseTemporal(a.s, b.kind);
        return x ? order(*x, b, cs) : Incomparable;
    }
    // The mirrored case swaps the operands and flips the result, so the conversion is written only
    // once.
    if (b.kind == Kind::Str && (isNumeric(a.kind) || isTemporal(a.kind)))
        return reversed(order(b, a, cs));
    return Incomparable;
}

// The direct comparison comes first, so case folding is done only for characters that differ.
bool sameChar(QChar a, QChar b, Qt::CaseSensitivity cs)
{
    return a == b || (cs == Qt::CaseInsensitive && a.toCaseFolded() == b.toCaseFolded());
}

// LIKE: % matches any run of characters, _ any one character.
bool likeMatch(QStringView text, QStringView pattern, Qt::CaseSensitivity cs)
{
    // Scans once and remembers the last % (starP) and where its run ends in the text (starT). For
    // "banana" and "%na", the first "na" matches at 2 but leaves text over, so the run is
    // stretched until "na" matches at 4 and both strings end together.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        // The wildcard test must come before the character test, or a literal % in the text would
        // use up the pattern's % as an ordinary character.
        if (p < pattern.size() && pattern[p] == u'%') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == u'_' || sameChar(pattern[p], text[t], cs))) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            // On a mismatch the last % takes one more character and matching restarts after it.
            // Earlier % signs need no retry, since a longer run there could gain nothing the last
            // one cannot.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Remaining % signs match the empty run, so "abc" fits "abc%". Anything else left in the
    // pattern means no match.
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

// ---- arithmetic --------------------------------------------------------------

enum class ArithOp : quint8 { Add, Sub, Mul, Div };

// The kind of `a op b`, or nullopt when the operation does not apply.
std::optional<Kind> arithKind(ArithOp op, Kind a, Kind b)
{
    // Used twice: by the parser on static kinds, where nullopt is a syntax error, and by arith()
    // on the kinds of actual values. NULL is tested first, so NULL with any other kind is NULL and
    // not an error.
    if (a == Kind::Null || b == Kind::Null)
        return Kind::Null;
    const bool aOk = a == Kind::Any || a == Kind::Str || (isNumeric(a) && a != Kind::Bool);
    const bool bOk = b == Kind::Any || b == Kind::Str || (isNumeric(b) && b != Kind::Bool);
    if (!aOk || !bOk)
        return std::nullopt;
    // Text can only be joined to text with +. With an operand of unknown kind the answer is left
    // to the row, when arith() asks again.
    if (a == Kind::Str || b == Kind::Str) {
        if (op != ArithOp::Add)
            return std::nullopt;
        if (a == Kind::Str && b == Kind::Str)
            return Kind::Str;
        if (a == Kind::Any || b == Kind::Any)
            return Kind::Any;
        return std::nullopt;
    }
    if (a == Kind::Any || b == Kind::Any)
        return Kind::Any;
    // One Float operand makes the whole result a Float, even beside a currency. makeArith first
    // turns suitable decimal literals into currency to avoid that.
    if (a == Kind::Float || b == Kind::Float)
        return Kind::Float;
    if (a == Kind::Curr || b == Kind::Curr)
        return Kind::Curr;
    // Dividing integers gives a Float, so 7 / 2 is 3.5 and not 3.
    return op == ArithOp::Div ? Kind::Float : Kind::Int;
}

// Only for Curr and Int values, the two kinds that can take part in a currency operation.
Currency asCurrency(const Value& v)
{
    return v.kind == Kind::Curr ? Currency::fromRaw(v.i) : Currency::fromInt(v.i);
}

Value arith(ArithOp op, const Value& a, const Value& b)
{
    // NULL spreads through every operation.
    if (a.isNull() || b.isNull())
        return {};
    // The kind is worked out again from the values, since a field may hold another kind than its
    // column declares. A combination that does not apply gives NULL here, because raising an error
    // per row would stop the filtering.
    const std::optional<Kind> k = arithKind(op, a.kind, b.kind);
    if (!k || *k == Kind::Null || *k == Kind::Any)
        return {};
    switch (*k) {
    case Kind::Str:
        return Value::ofText(a.s + b.s);
    case Kind::Int:
        switch (op) {
        case ArithOp::Add: return Value::ofInt(Kind::Int, a.i + b.i);
        case ArithOp::Sub: return Value::ofInt(Kind::Int, a.i - b.i);
        case ArithOp::Mul: return Value::ofInt(Kind::Int, a.i * b.i);
        // arithKind never gives Int for a division, so this case exists only to complete the
        // switch.
        case ArithOp::Div: break;
        }
        return {};
    case Kind::Curr: {
        const Currency x = asCurrency(a), y = asCurrency(b);
        switch (op) {
        case ArithOp::Add: return Value::ofInt(Kind::Curr, (x + y).raw());
        case ArithOp::Sub: return Value::ofInt(Kind::Curr, (x - y).raw());
        // An integer factor is passed as a plain number to Currency's integer operator, on
        // whichever side it stands. Only two currencies use the currency product.
        case ArithOp::Mul:
            if (a.kind == Kind::Int)
                return Value::ofInt(Kind::Curr, (y * a.i).raw());
            if (b.kind == Kind::Int)
                return Value::ofInt(Kind::Curr, (x * b.i).raw());
            return Value::ofInt(Kind::Curr, (x * y).raw());
        // Division by zero gives NULL, so a comparison with the result is false for the row. y is
        // built from b in both forms, so one test covers them.
        case ArithOp::Div:
            if (y.isZero())
                return {};
            if (b.kind == Kind::Int)
                return Value::ofInt(Kind::Curr, (x / b.i).raw());
            return Value::ofInt(Kind::Curr, (x / y).raw());
        }
        return {};
    }
    case Kind::Float: {
        const double x = asDouble(a), y = asDouble(b);
        switch (op) {
        case ArithOp::Add: return Value::ofDouble(x + y);
        case ArithOp::Sub: return Value::ofDouble(x - y);
        case ArithOp::Mul: return Value::ofDouble(x * y);
        // Same rule as for currencies: NULL instead of an infinity, which could otherwise compare
        // greater than every number.
        case ArithOp::Div: return y == 0 ? Value() : Value::ofDouble(x / y);
        }
        return {};
    }
    default:
        return {};
    }
}

} // namespace filterimpl

using namespace filterimpl;

// A node of the compiled expression. Conditions implement test(), operands
// eval(); each falls back on the other, so a condition can be compared with
// TRUE and a boolean field can stand as a condition.
class FilterNode {
public:
    // The kind is the static one, used by the parser's checks; the value from eval() may be of
    // another kind. A subclass must override eval() or test(), since the two defaults call each
    // other without end.
    explicit FilterNode(Kind kind) : m_kind(kind) {}
    virtual ~FilterNode() = default;

    virtual Value eval(const Context& c) const { return Value::ofInt(Kind::Bool, test(c) ? 1 : 0); }
    // Only a true boolean counts as true. NULL makes the condition false, and so does the integer
    // 1.
    virtual bool test(const Context& c) const
    {
        const Value v = eval(c);
        return v.kind == Kind::Bool && v.i != 0;
    }
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

namespace filterimpl {

using NodePtr = std::unique_ptr<FilterNode>;

class ConstNode final : public FilterNode {
public:
    // decimals: digits after the point of a number literal, -1 otherwise.
    explicit ConstNode(Value v, int decimals = -1)
        : FilterNode(v.kind), value(std::move(v)), decimals(decimals) {}
    Value eval(const Context&) const override { return value; }

    // Constant because CompareNode keeps a pointer to it for the life of the tree.
    const Value value;
    const int decimals;
};

// Returns null for any other node. The pointer belongs to the node, so it dangles once the NodePtr
// is given a new node.
const ConstNode* asConst(const NodePtr& n) { return dynamic_cast<const ConstNode*>(n.get()); }

// Reads one column by its position in the field list given to compile().
class FieldNode final : public FilterNode {
public:
    FieldNode(int index, FieldType type) : FilterNode(kindOf(type)), m_index(index) {}
    Value eval(const Context& c) const override
    {
        // A row shorter than the field list reads as NULL in the missing columns.
        return m_index < c.row.size() ? fromVariant(c.row.at(m_index)) : Value();
    }

private:
    qsizetype m_index;
};

// Keeps the operand's static kind. A value that turns out to be NULL, text, a date or a boolean
// gives NULL.
class NegateNode final : public FilterNode {
public:
    explicit NegateNode(NodePtr operand) : FilterNode(operand->kind()), m_operand(std::move(operand)) {}
    Value eval(const Context& c) const override
    {
        Value v = m_operand->eval(c);
        switch (v.kind) {
        case Kind::Int:
        case Kind::Curr: v.i = -v.i; return v;
        case Kind::Float: v.d = -v.d; return v;
        default: return {};
        }
    }

private:
    NodePtr m_operand;
};

// Evaluates both sides and leaves NULL and mismatched kinds to arith(). The static kind passed in
// may be Any when an operand's kind is unknown.
class ArithNode final : public FilterNode {
public:
    ArithNode(Kind kind, ArithOp op, NodePtr l, NodePtr r)
        : FilterNode(kind), m_op(op), m_l(std::move(l)), m_r(std::move(r)) {}
    Value eval(const Context& c) const override { return arith(m_op, m_l->eval(c), m_r->eval(c)); }

private:
    ArithOp m_op;
    NodePtr m_l, m_r;
};

enum class Function : quint8 { Upper, Lower, Trim, Substring, Year, Month, Day };

// A call whose argument count and static kinds parseFunction has checked, so the first argument
// exists and SUBSTRING has at least two. Values are still checked per row; a wrong kind gives
// NULL.
class FunctionNode final : public FilterNode {
public:
    FunctionNode(Kind kind, Function fn, std::vector<NodePtr> args)
        : FilterNode(kind), m_fn(fn), m_args(std::move(args)) {}

    Value eval(const Context& c) const override
    {
        const Value x = m_args[0]->eval(c);
        switch (m_fn) {
        case Function::Upper:
            return x.kind == Kind::Str ? Value::ofText(x.s.toUpper()) : Value();
        case Function::Lower:
            return x.kind == Kind::Str ? Value::ofText(x.s.toLower()) : Value();
        case Function::Trim:
            return x.kind == Kind::Str ? Value::ofText(x.s.trimmed()) : Value();
        case Function::Substring: {
            const Value start = m_args[1]->eval(c);
            if (x.kind != Kind::Str || start.kind != Kind::Int)
                return {};
            // Positions in the expression start at 1, in QString at 0. Without a third argument
            // the whole text size is used as length, and mid() stops at the end of the text.
            qint64 from = start.i - 1;
            qint64 length = x.s.size();
            if (m_args.size() > 2) {
                const Value len = m_args[2]->eval(c);
                if (len.kind != Kind::Int)
                    return {};
                length = len.i;
            }
            // A start before the text uses up part of the length: SUBSTRING('abcdef', 0, 3) has
            // from -1, which becomes 0 with length 2, giving "ab".
            if (from < 0) {
                length += from;
                from = 0;
            }
            // A range outside the text is an empty text, not NULL, so it does not satisfy IS NULL.
            if (length <= 0 || from >= x.s.size())
                return Value::ofText(QString());
            return Value::ofText(x.s.mid(from, length));
        }
        case Function::Year:
        case Function::Month:
        case Function::Day: {
            QDate date;
            // Text is not converted here; a text literal was already turned into a date by the
            // parser, and a text value gives NULL.
            if (x.kind == Kind::Date)
                date = QDate::fromJulianDay(x.i);
            else if (x.kind == Kind::DateTime)
                date = dateOfWallMsecs(x.i);
            else
                return {};
            const int part = m_fn == Function::Year ? date.year() : m_fn == Function::Month ? date.month() : date.day();
            return Value::ofInt(Kind::Int, part);
        }
        }
        return {};
    }

private:
    Function m_fn;
    std::vector<NodePtr> m_args;
};

enum class CompareOp : quint8 { Eq, Ne, Lt, Le, Gt, Ge };

// Besides the plain comparison through order(), = and <> have two special rules for a text
// constant: a trailing * compares by prefix, and = '' also accepts NULL.
class CompareNode final : public FilterNode {
public:
    CompareNode(CompareOp op, NodePtr l, NodePtr r)
        : FilterNode(Kind::Bool), m_op(op), m_l(std::move(l)), m_r(std::move(r))
    {
        // Remembering the constants spares a copy of them for each row. The pointers stay valid
        // because this node owns both operands and does not replace them.
        m_lConst = asConst(m_l) ? &asConst(m_l)->value : nullptr;
        m_rConst = asConst(m_r) ? &asConst(m_r)->value : nullptr;
        if (op != CompareOp::Eq && op != CompareOp::Ne)
            return;
        // Constant text on one side, something else on the other.
        const Value* text = m_rConst && !m_lConst ? m_rConst : (m_lConst && !m_rConst ? m_lConst : nullptr);
        // When there is no text constant this choice means nothing, and the return below leaves
        // before it is used.
        const FilterNode* other = text == m_rConst ? m_l.get() : m_r.get();
        if (!text || text->kind != Kind::Str)
            return;
        // Name = 'Jo*' keeps the prefix "Jo". Whether it is used depends on the options of each
        // evaluation; otherwise the * is compared as an ordinary character.
        if (text->s.endsWith(u'*')) {
            m_hasPrefix = true;
            m_prefix = text->s.chopped(1);
        }
        // Only for = and a text operand: Name = '' accepts both empty and NULL names, whereas Name
        // <> '' is false for NULL.
        m_nullIsEmpty = op == CompareOp::Eq && text->s.isEmpty() && other->kind() == Kind::Str;
    }

    bool test(const Context& c) const override
    {
        // The references point either to the stored constants or to these locals, so lv and rv
        // must live until the end of the function.
        Value lv, rv;
        const Value& a = m_lConst ? *m_lConst : (lv = m_l->eval(c));
        const Value& b = m_rConst ? *m_rConst : (rv = m_r->eval(c));
        // The rule for = '' is the only way a NULL passes. The constant there is text, so the NULL
        // can only be the other side.
        if (a.isNull() || b.isNull())
            return m_nullIsEmpty;
        // The prefix applies only when the row's value is text. Any other value goes on to
        // order(), which cannot read the text with its * as a number or date.
        if (m_hasPrefix && c.partialCompare) {
            const Value& v = m_lConst ? b : a;
            if (v.kind == Kind::Str) {
                const bool match = v.s.startsWith(m_prefix, c.cs);
                return m_op == CompareOp::Eq ? match : !match;
            }
        }
        // A pair that cannot be compared fails every operator, <> included.
        const int o = order(a, b, c.cs);
        if (o == Incomparable)
            return false;
        switch (m_op) {
        case CompareOp::Eq: return o == 0;
        case CompareOp::Ne: return o != 0;
        case CompareOp::Lt: return o < 0;
        case CompareOp::Le: return o <= 0;
        case CompareOp::Gt: return o > 0;
        case CompareOp::Ge: return o >= 0;
        }
        return false;
    }

private:
    CompareOp m_op;
    NodePtr m_l, m_r;
    const Value* m_lConst = nullptr;
    const Value* m_rConst = nullptr;
    bool m_hasPrefix = false;
    bool m_nullIsEmpty = false;
    QString m_prefix;
};

// Serves IS NULL and IS NOT NULL, and also = and <> against a NULL constant, which makeCompare
// turns into this node.
class NullTestNode final : public FilterNode {
public:
    NullTestNode(NodePtr operand, bool wantNull)
        : FilterNode(Kind::Bool), m_operand(std::move(operand)), m_wantNull(wantNull) {}
    bool test(const Context& c) const override { return m_operand->eval(c).isNull() == m_wantNull; }

private:
    NodePtr m_operand;
    bool m_wantNull;
};

// Both sides must be text in the row; NULL or any other kind does not match, and a number is not
// converted to text.
class LikeNode final : public FilterNode {
public:
    LikeNode(NodePtr operand, NodePtr pattern)
        : FilterNode(Kind::Bool), m_operand(std::move(operand)), m_pattern(std::move(pattern)) {}
    bool test(const Context& c) const override
    {
        const Value v = m_operand->eval(c);
        if (v.kind != Kind::Str)
            return false;
        // A constant pattern is used in place, which saves copying it for each row.
        const ConstNode* k = asConst(m_pattern);
        if (k)
            return k->value.kind == Kind::Str && likeMatch(v.s, k->value.s, c.cs);
        const Value p = m_pattern->eval(c);
        return p.kind == Kind::Str && likeMatch(v.s, p.s, c.cs);
    }

private:
    NodePtr m_operand;
    NodePtr m_pattern;
};

// Compares the operand with the listed constants in turn. Equality is that of order(), so numbers
// of different kinds can match, but a trailing * has no special meaning here.
class InNode final : public FilterNode {
public:
    InNode(NodePtr operand, std::vector<Value> items)
        : FilterNode(Kind::Bool), m_operand(std::move(operand)), m_items(std::move(items)) {}
    bool test(const Context& c) const override
    {
        const Value v = m_operand->eval(c);
        if (v.isNull())
            return false;
        // Incomparable differs from 0, so an item that does not fit the value is passed over.
        for (const Value& item : m_items)
            if (order(v, item, c.cs) == 0)
                return true;
        return false;
    }

private:
    NodePtr m_operand;
    std::vector<Value> m_items; // NULL items left out: they never match
};

// The right side is evaluated only when the left side is true.
class AndNode final : public FilterNode {
public:
    AndNode(NodePtr l, NodePtr r) : FilterNode(Kind::Bool), m_l(std::move(l)), m_r(std::move(r)) {}
    bool test(const Context& c) const override { return m_l->test(c) && m_r->test(c); }

private:
    NodePtr m_l, m_r;
};

class OrNode final : public FilterNode {
public:
    OrNode(NodePtr l, NodePtr r) : FilterNode(Kind::Bool), m_l(std::move(l)), m_r(std::move(r)) {}
    bool test(const Context& c) const override { return m_l->test(c) || m_r->test(c); }

private:
    NodePtr m_l, m_r;
};

// Conditions are only true or false, so a comparison that failed because of NULL becomes true
// here: NOT (Price > 5) accepts a row whose Price is NULL.
class NotNode final : public FilterNode {
public:
    explicit NotNode(NodePtr operand) : FilterNode(Kind::Bool), m_operand(std::move(operand)) {}
    bool test(const Context& c) const override { return !m_operand->test(c); }

private:
    NodePtr m_operand;
};

// ---- parsing -------------------------------------------------------------------

[[noreturn]] void syntaxError(const QString& detail)
{
    RaiseDatabaseError(QStringLiteral("Expressão de filtro inválida: ") + detail);
}

// The unit the parser reads. Keywords are not a type of their own: they arrive as Name and are
// recognised by their text.
struct Token {
    enum Type : quint8 { End, Name, Text, Number, Symbol };
    Type type = End;
    QString text;         // name, text literal's content, number's digits, symbol
    // A name written in brackets is a field name even if it spells a keyword or a function.
    bool bracketed = false;
    int pos = 0;          // 1-based position in the expression
};

// The list ends with one End token, also for an empty text; the parser's lookahead relies on it.
QList<Token> tokenize(const QString& src)
{
    QList<Token> tokens;
    const qsizetype n = src.size();
    qsizetype i = 0;
    while (true) {
        while (i < n && src[i].isSpace())
            ++i;
        Token tok;
        tok.pos = int(i + 1);
        if (i >= n) {
            tokens.append(tok);
            return tokens;
        }
        const QChar ch = src[i];
        if (ch == u'\'') {
            tok.type = Token::Text;
            ++i;
            while (true) {
                if (i >= n)
                    syntaxError(QStringLiteral("texto sem aspas de fechamento na posição %1").arg(tok.pos));
                if (src[i] == u'\'') {
                    // Two quotes in a row stand for one quote inside the text, so 'D''Água' gives
                    // D'Água.
                    if (i + 1 < n && src[i + 1] == u'\'') {
                        tok.text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                tok.text += src[i++];
            }
        } else if (ch == u'[') {
            // The name runs to the first closing bracket, so it may hold spaces and symbols but no
            // ] itself.
            const qsizetype close = src.indexOf(u']', i + 1);
            if (close < 0)
                syntaxError(QStringLiteral("'[' sem ']' na posição %1").arg(tok.pos));
            tok.type = Token::Name;
            tok.bracketed = true;
            tok.text = src.mid(i + 1, close - i - 1).trimmed();
            if (tok.text.isEmpty())
                syntaxError(QStringLiteral("nome de campo vazio na posição %1").arg(tok.pos));
            i = close + 1;
        } else if (ch.isDigit()) {
            tok.type = Token::Number;
            const qsizetype start = i;
            while (i < n && src[i].isDigit())
                ++i;
            // A point must be followed by a digit, so "5." is refused. Signs are not part of the
            // number; parseUnary handles the minus.
            if (i < n && src[i] == u'.') {
                ++i;
                if (i >= n || !src[i].isDigit())
                    syntaxError(QStringLiteral("número inválido na posição %1").arg(tok.pos));
                while (i < n && src[i].isDigit())
                    ++i;
            }
            // Catches "12abc", which would otherwise split into a number and a name and give a
            // less clear error later.
            if (i < n && (src[i].isLetter() || src[i] == u'_'))
                syntaxError(QStringLiteral("número inválido na posição %1").arg(tok.pos));
            tok.text = src.mid(start, i - start);
        } else if (ch.isLetter() || ch == u'_') {
            tok.type = Token::Name;
            const qsizetype start = i;
            while (i < n && (src[i].isLetterOrNumber() || src[i] == u'_'))
                ++i;
            tok.text = src.mid(start, i - start);
        } else {
            tok.type = Token::Symbol;
            // Tried before the single characters, or "<=" would be read as "<" followed by "=".
            static const char* const twoChar[] = {"<>", "!=", "<=", ">="};
            for (const char* op : twoChar) {
                if (QStringView(src).mid(i, 2) == QLatin1StringView(op)) {
                    tok.text = QLatin1StringView(op);
                    break;
                }
            }
            if (tok.text.isEmpty()) {
                if (!QStringLiteral("=<>+-*/(),").contains(ch))
                    syntaxError(QStringLiteral("caractere inesperado '%1' na posição %2").arg(ch).arg(tok.pos));
                tok.text = ch;
            }
            i += tok.text.size();
        }
        tokens.append(tok);
    }
}

// Words that cannot be used as a field name unless written in brackets.
const char* const Keywords[] = {"AND", "OR", "NOT", "IS", "NULL", "LIKE", "IN", "TRUE", "FALSE"};

// Recursive descent with one method per level, from the loosest binding to the tightest: OR, AND,
// NOT, comparison, + and -, * and /, unary minus, primary. The methods share the token position
// and return ownership of the subtree they read. The field list is held by reference and must
// outlive the parser; the finished nodes keep only column positions.
class Parser {
public:
    // The text is split here, so a bad character or an open quote is reported before any parsing.
    Parser(const QString& text, const QList<FilterField>& fields) : m_tokens(tokenize(text)), m_fields(fields) {}

    NodePtr parse()
    {
        NodePtr root = parseOr();
        // Tokens left over, as in "a = 1 b", mean the expression ended too early.
        if (peek().type != Token::End)
            unexpected();
        requireCondition(root);
        return root;
    }

private:
    // Looking past the end gives the End token, so lookahead needs no bounds check.
    const Token& peek(int ahead = 0) const { return m_tokens[qMin(m_pos + ahead, int(m_tokens.size()) - 1)]; }
    const Token& next() { return m_tokens[m_pos < m_tokens.size() - 1 ? m_pos++ : m_pos]; }

    static bool isKeyword(const Token& t, const char* word)
    {
        return t.type == Token::Name && !t.bracketed
            && t.text.compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0;
    }
    static bool isKeyword(const Token& t)
    {
        for (const char* k : Keywords)
            if (isKeyword(t, k))
                return true;
        return false;
    }
    static bool isSymbol(const Token& t, const char* s)
    {
        return t.type == Token::Symbol && t.text == QLatin1StringView(s);
    }

    bool acceptKeyword(const char* word)
    {
        if (!isKeyword(peek(), word))
            return false;
        ++m_pos;
        return true;
    }
    bool acceptSymbol(const char* s)
    {
        if (!isSymbol(peek(), s))
            return false;
        ++m_pos;
        return true;
    }
    void expectSymbol(const char* s)
    {
        if (!acceptSymbol(s))
            syntaxError(QStringLiteral("'%1' esperado na posição %2").arg(QLatin1StringView(s)).arg(peek().pos));
    }

    [[noreturn]] void unexpected() const
    {
        const Token& t = peek();
        if (t.type == Token::End)
            syntaxError(QStringLiteral("fim inesperado da expressão"));
        const QString shown = t.type == Token::Text ? u'\'' + t.text + u'\'' : t.text;
        syntaxError(QStringLiteral("'%1' inesperado na posição %2").arg(shown).arg(t.pos));
    }

    // Any is let through, since only the row can tell; FilterNode::test() then yields false unless
    // the value is a boolean.
    static void requireCondition(const NodePtr& n)
    {
        if (n->kind() != Kind::Bool && n->kind() != Kind::Any)
            syntaxError(QStringLiteral("condição esperada onde há um valor do tipo %1").arg(kindName(n->kind())));
    }

    // Also reads the inside of parentheses and function arguments, where a plain value is valid.
    // That is why the operands are checked only once an OR is seen, and parseAnd does the same.
    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        while (acceptKeyword("OR")) {
            NodePtr right = parseAnd();
            requireCondition(left);
            requireCondition(right);
            left = std::make_unique<OrNode>(std::move(left), std::move(right));
        }
        return left;
    }

    NodePtr parseAnd()
    {
        NodePtr left = parseNot();
        while (acceptKeyword("AND")) {
            NodePtr right = parseNot();
            requireCondition(left);
            requireCondition(right);
            left = std::make_unique<AndNode>(std::move(left), std::move(right));
        }
        return left;
    }

    // Binds more loosely than a comparison, so NOT a = 1 means NOT (a = 1). The recursion allows
    // NOT NOT.
    NodePtr parseNot()
    {
        if (acceptKeyword("NOT")) {
            NodePtr operand = parseNot();
            requireCondition(operand);
            return std::make_unique<NotNode>(std::move(operand));
        }
        return parseComparison();
    }

    // Reads one comparison at most: in a = b = c the second = is left over and rejected as
    // unexpected. Without an operator the operand is returned as it is, so a boolean field can be
    // a condition. The negated forms are written with NOT in front, as in NOT a LIKE 'x%'.
    NodePtr parseComparison()
    {
        NodePtr left = parseAdditive();
        const Token& t = peek();
        static const std::pair<const char*, CompareOp> ops[] = {
            {"=", CompareOp::Eq}, {"<>", CompareOp::Ne}, {"!=", CompareOp::Ne}, {"<", CompareOp::Lt},
            {"<=", CompareOp::Le}, {">", CompareOp::Gt}, {">=", CompareOp::Ge}};
        for (const auto& [symbol, op] : ops) {
            if (isSymbol(t, symbol)) {
                ++m_pos;
                return makeCompare(op, std::move(left), parseAdditive());
            }
        }
        if (acceptKeyword("IS")) {
            const bool negated = acceptKeyword("NOT");
            if (!acceptKeyword("NULL"))
                syntaxError(QStringLiteral("NULL esperado após IS na posição %1").arg(peek().pos));
            return std::make_unique<NullTestNode>(std::move(left), !negated);
        }
        if (acceptKeyword("LIKE")) {
            // Static kinds are checked here; an operand of unknown kind is checked again by
            // LikeNode for each row.
            NodePtr pattern = parseAdditive();
            for (const NodePtr* n : {&left, &pattern})
                if (!isTextOrUnknown((*n)->kind()))
                    syntaxError(QStringLiteral("LIKE compara textos, não %1").arg(kindName((*n)->kind())));
            return std::make_unique<LikeNode>(std::move(left), std::move(pattern));
        }
        if (acceptKeyword("IN")) {
            expectSymbol("(");
            std::vector<Value> items;
            do {
                const int pos = peek().pos;
                NodePtr item = parseAdditive();
                // Each item is read as the left operand's kind, so dates in quotes work in the
                // list. This may replace the node, so the constant must be fetched afterwards.
                adaptConstant(item, left->kind());
                const ConstNode* k = asConst(item);
                if (!k)
                    syntaxError(QStringLiteral("a lista de IN aceita apenas constantes (posição %1)").arg(pos));
                // In a do-while, continue goes to the condition, so the comma after a NULL is
                // still consumed. A list of NULLs alone is valid and matches no row.
                if (k->value.isNull())
                    continue;
                requireComparable(left->kind(), k->kind());
                items.push_back(k->value);
            } while (acceptSymbol(","));
            expectSymbol(")");
            return std::make_unique<InNode>(std::move(left), std::move(items));
        }
        return left;
    }

    // The loop makes the operators group from the left: 10 - 3 - 2 is (10 - 3) - 2 = 5.
    // parseMultiplicative works the same way.
    NodePtr parseAdditive()
    {
        NodePtr left = parseMultiplicative();
        while (true) {
            if (acceptSymbol("+"))
                left = makeArith(ArithOp::Add, std::move(left), parseMultiplicative());
            else if (acceptSymbol("-"))
                left = makeArith(ArithOp::Sub, std::move(left), parseMultiplicative());
            else
                return left;
        }
    }

    NodePtr parseMultiplicative()
    {
        NodePtr left = parseUnary();
        while (true) {
            if (acceptSymbol("*"))
                left = makeArith(ArithOp::Mul, std::move(left), parseUnary());
            else if (acceptSymbol("/"))
                left = makeArith(ArithOp::Div, std::move(left), parseUnary());
            else
                return left;
        }
    }

    NodePtr parseUnary()
    {
        if (!acceptSymbol("-"))
            return parsePrimary();
        NodePtr operand = parseUnary();
        const Kind k = operand->kind();
        // Text, dates and booleans are refused. NULL is allowed and stays NULL.
        if (k != Kind::Int && k != Kind::Float && k != Kind::Curr && k != Kind::Any && k != Kind::Null)
            syntaxError(QStringLiteral("'-' aplicado a um valor do tipo %1").arg(kindName(k)));
        // Read before the operand is moved into the new node. Keeping the number of decimals lets
        // -1.50 still become a currency in adaptConstant.
        const ConstNode* c = asConst(operand);
        const bool constant = c;
        const int decimals = c ? c->decimals : -1;
        return folded(constant, std::make_unique<NegateNode>(std::move(operand)), decimals);
    }

    NodePtr parsePrimary()
    {
        // The reference stays valid while m_pos advances, because the token list does not change
        // during parsing.
        const Token& t = peek();
        switch (t.type) {
        case Token::Number: {
            ++m_pos;
            const std::optional<Value> v = parseNumber(t.text);
            if (!v)
                syntaxError(QStringLiteral("número inválido na posição %1").arg(t.pos));
            return std::make_unique<ConstNode>(*v, decimalsOf(t.text));
        }
        case Token::Text:
            ++m_pos;
            return std::make_unique<ConstNode>(Value::ofText(t.text));
        case Token::Symbol:
            if (acceptSymbol("(")) {
                // Parentheses restart at the loosest level, so they can hold a condition or a
                // value.
                NodePtr inner = parseOr();
                expectSymbol(")");
                return inner;
            }
            unexpected();
        case Token::Name:
            break;
        case Token::End:
            unexpected();
        }
        // Names in brackets skip these tests and go straight to the field lookup.
        if (!t.bracketed) {
            if (acceptKeyword("NULL"))
                return std::make_unique<ConstNode>(Value());
            if (acceptKeyword("TRUE"))
                return std::make_unique<ConstNode>(Value::ofInt(Kind::Bool, 1));
            if (acceptKeyword("FALSE"))
                return std::make_unique<ConstNode>(Value::ofInt(Kind::Bool, 0));
            // Keywords such as AND or LIKE cannot begin an operand.
            if (isKeyword(t))
                unexpected();
            // A name followed by "(" is taken as a function even when a field has the same name.
            if (isSymbol(peek(1), "("))
                return parseFunction();
        }
        ++m_pos;
        // Names ignore case and the first match wins. Its position in the list becomes the index
        // into the row.
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].name.compare(t.text, Qt::CaseInsensitive) == 0)
                return std::make_unique<FieldNode>(i, m_fields[i].type);
        RaiseDatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(t.text));
    }

    NodePtr parseFunction()
    {
        const Token& name = next();
        static const struct {
            const char* name;
            Function fn;
            int minArgs, maxArgs;
        } functions[] = {
            {"UPPER", Function::Upper, 1, 1}, {"LOWER", Function::Lower, 1, 1},
            {"TRIM", Function::Trim, 1, 1}, {"SUBSTRING", Function::Substring, 2, 3},
            {"YEAR", Function::Year, 1, 1}, {"MONTH", Function::Month, 1, 1},
            {"DAY", Function::Day, 1, 1},
        };
        const auto* f = std::find_if(std::begin(functions), std::end(functions), [&](const auto& f) {
            return name.text.compare(QLatin1StringView(f.name), Qt::CaseInsensitive) == 0;
        });
        if (f == std::end(functions))
            syntaxError(QStringLiteral("função desconhecida '%1' na posição %2").arg(name.text).arg(name.pos));
        const QString fnName = QLatin1StringView(f->name);
        expectSymbol("(");
        std::vector<NodePtr> args;
        // An empty list is accepted at this point so that the count check below can report it with
        // the function's name.
        if (!isSymbol(peek(), ")")) {
            do
                args.push_back(parseOr());
            while (acceptSymbol(","));
        }
        expectSymbol(")");
        if (int(args.size()) < f->minArgs || int(args.size()) > f->maxArgs)
            syntaxError(QStringLiteral("número de argumentos errado para %1").arg(fnName));

        Kind result = Kind::Str;
        if (f->fn == Function::Year || f->fn == Function::Month || f->fn == Function::Day) {
            // Lets a text literal stand for a date: YEAR('05/03/2024') gives 2024. A literal that
            // is not a date raises an error here.
            adaptConstant(args[0], Kind::Date);
            const Kind k = args[0]->kind();
            if (k != Kind::Date && k != Kind::DateTime && k != Kind::Any && k != Kind::Null)
                syntaxError(QStringLiteral("%1 espera uma data, não %2").arg(fnName, kindName(k)));
            result = Kind::Int;
        } else {
            if (!isTextOrUnknown(args[0]->kind()))
                syntaxError(QStringLiteral("%1 espera um texto, não %2").arg(fnName, kindName(args[0]->kind())));
            // The start and length of SUBSTRING must be integers; unlike dates above, text
            // literals are not converted.
            for (size_t i = 1; i < args.size(); ++i) {
                const Kind k = args[i]->kind();
                if (k != Kind::Int && k != Kind::Any && k != Kind::Null)
                    syntaxError(QStringLiteral("%1 espera um número inteiro, não %2").arg(fnName, kindName(k)));
            }
        }
        // Worked out before the arguments are moved into the node, which leaves the vector empty.
        const bool constant = std::all_of(args.begin(), args.end(), [](const NodePtr& a) { return asConst(a); });
        return folded(constant, std::make_unique<FunctionNode>(result, f->fn, std::move(args)));
    }

    static bool isTextOrUnknown(Kind k) { return k == Kind::Str || k == Kind::Any || k == Kind::Null; }

    // A constant takes the reading of the operand it meets: a text literal
    // against a date or time is that date or time, against a number that
    // number; a decimal literal against currency is currency.
    static void adaptConstant(NodePtr& node, Kind other)
    {
        const ConstNode* c = asConst(node);
        if (!c)
            return;
        const Value& v = c->value;
        // A literal that is not a valid date or time is an error at compile time, since it could
        // not match any row.
        if (v.kind == Kind::Str && isTemporal(other)) {
            const std::optional<Value> t = parseTemporal(v.s, other);
            if (!t) {
                const QString what = other == Kind::Time ? QStringLiteral("hora inválida")
                                     : other == Kind::Date ? QStringLiteral("data inválida")
                                                           : QStringLiteral("data e hora inválida");
                syntaxError(QStringLiteral("%1 '%2'").arg(what, v.s));
            }
            // Replacing the node destroys the old one, and v and c with it. Nothing may use them
            // until c is fetched again below.
            node = std::make_unique<ConstNode>(*t);
        } else if (v.kind == Kind::Str && isNumeric(other)) {
            // Text that is not a number stays text. The comparison then compiles, but is false for
            // rows where the other side is a number.
            if (const std::optional<Value> number = parseNumber(v.s))
                node = std::make_unique<ConstNode>(*number, decimalsOf(v.s.trimmed()));
        }
        c = asConst(node);
        // A currency holds four decimals, so 0.1 becomes exactly 1000 ten-thousandths, while
        // 0.12345 stays a Float and is not rounded. Computed constants carry -1 and stay Float
        // too.
        if (c->value.kind == Kind::Float && other == Kind::Curr && c->decimals >= 0 && c->decimals <= 4)
            node = std::make_unique<ConstNode>(Value::ofInt(Kind::Curr, Currency::fromDouble(c->value.d).raw()));
    }

    // The rules in `fits` are one-directional and tried both ways round. They must agree with what
    // order() can compare; a pair refused here would be false for every row.
    static void requireComparable(Kind a, Kind b)
    {
        const auto fits = [](Kind x, Kind y) {
            return x == y || x == Kind::Any || x == Kind::Null || (isNumeric(x) && isNumeric(y))
                || (x == Kind::Str && (isNumeric(y) || isTemporal(y)))
                || (x == Kind::Date && y == Kind::DateTime);
        };
        // Binary fields are refused even against an operand of unknown kind. They can still be
        // tested with IS NULL, which does not come through here.
        if (a == Kind::Other || b == Kind::Other || !(fits(a, b) || fits(b, a)))
            syntaxError(QStringLiteral("não é possível comparar %1 com %2").arg(kindName(a), kindName(b)));
    }

    NodePtr makeCompare(CompareOp op, NodePtr l, NodePtr r)
    {
        const ConstNode* lc = asConst(l);
        const ConstNode* rc = asConst(r);
        // Handled before any conversion: = NULL and <> NULL become tests for NULL, and an ordering
        // against NULL becomes a constant FALSE. Left to CompareNode, both would be false for
        // every row.
        if ((lc && lc->value.isNull()) || (rc && rc->value.isNull())) {
            NodePtr other = rc && rc->value.isNull() ? std::move(l) : std::move(r);
            if (op == CompareOp::Eq || op == CompareOp::Ne)
                return std::make_unique<NullTestNode>(std::move(other), op == CompareOp::Eq);
            return std::make_unique<ConstNode>(Value::ofInt(Kind::Bool, 0));
        }
        // Either side may be the literal. The second call sees the kind the first one may have
        // changed, and the check must follow both.
        adaptConstant(r, l->kind());
        adaptConstant(l, r->kind());
        requireComparable(l->kind(), r->kind());
        return std::make_unique<CompareNode>(op, std::move(l), std::move(r));
    }

    NodePtr makeArith(ArithOp op, NodePtr l, NodePtr r)
    {
        // Keeps money exact: for a currency Price, Price * 1.1 turns 1.1 into a currency, so the
        // product is a currency too. Left as a Float, the literal would make the whole result a
        // double.
        if (l->kind() == Kind::Curr || r->kind() == Kind::Curr) {
            adaptConstant(l, Kind::Curr);
            adaptConstant(r, Kind::Curr);
        }
        const std::optional<Kind> k = arithKind(op, l->kind(), r->kind());
        if (!k) {
            // Indexed by the operator, so the order must follow ArithOp.
            static const char symbols[] = {'+', '-', '*', '/'};
            syntaxError(QStringLiteral("operação '%1' inválida entre %2 e %3")
                            .arg(QChar::fromLatin1(symbols[int(op)]), kindName(l->kind()), kindName(r->kind())));
        }
        // Must be computed before l and r are moved into the node.
        const bool constant = asConst(l) && asConst(r);
        return folded(constant, std::make_unique<ArithNode>(*k, op, std::move(l), std::move(r)));
    }

    // An operation on constants is computed once, here.
    static NodePtr folded(bool constant, NodePtr node, int decimals = -1)
    {
        if (!constant)
            return node;
        // A node built only from constants reads no column, so an empty row will do. Negation,
        // arithmetic and functions do not look at the comparison options either.
        static const Row noRow;
        const Context c{noRow, Qt::CaseSensitive, true};
        // The constant takes the kind of the value found: 7 / 2 becomes the Float 3.5, and 1 / 0
        // becomes NULL.
        return std::make_unique<ConstNode>(node->eval(c), decimals);
    }

    QList<Token> m_tokens;
    const QList<FilterField>& m_fields;
    // Index of the next token to read. It does not move past the End token, since only other
    // tokens are accepted.
    int m_pos = 0;
};

} // namespace filterimpl

// Blank text gives an expression without a root, which accepts every row. The columns in `fields`
// must be in the order of the rows later passed to evaluate().
FilterExpression FilterExpression::compile(const QString& text, const QList<FilterField>& fields)
{
    FilterExpression e;
    if (text.trimmed().isEmpty())
        return e;
    e.m_root = Parser(text, fields).parse();
    return e;
}

bool FilterExpression::evaluate(const Row& values, const FilterOptions& options) const
{
    if (!m_root)
        return true;
    // The options are read on each call, so one compiled expression can be used with different
    // settings. noPartialCompare is inverted here, because the nodes ask whether a trailing * is a
    // wildcard.
    const Context c{values, options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive,
                    !options.noPartialCompare};
    return m_root->test(c);
}

} // namespace vemo
