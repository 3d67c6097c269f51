/*
 * Converts between money counted in ten-thousandths and doubles, typed text and printed text, and
 * does the arithmetic that needs rounding. fromDouble and parse both hand decimal digits to
 * fromDigits, so they round alike. rounded, products and quotients go through divRound, whose
 * 128-bit operands let a product pass the 64-bit range before it is scaled back. toString trims
 * the text of toFixed, which prints the result of rounded.
 */
#include "Currency.h"

#include "Format.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vemo {

namespace {

constexpr qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// a / b rounded half away from zero, b > 0.
qint64 divRound(__int128 a, __int128 b)
{
    __int128 q = a / b;
    __int128 r = a % b;
    if (r < 0)
        r = -r;
    // The sign comes from a because q can be 0: -7 / 10 gives q 0 and r 7, and 14 >= 10 makes the
    // result -1.
    if (2 * r >= b)
        q += (a < 0) ? -1 : 1;
    return qint64(q);
}

// An amount from its decimal digits, rounded half away from zero to four
// decimals; nullopt when it does not fit.
std::optional<Currency> fromDigits(bool negative, const QString& intDigits, const QString& fracDigits)
{
    qsizetype first = 0;
    while (first < intDigits.size() && intDigits[first] == u'0')
        ++first;
    const QStringView units = QStringView(intDigits).mid(first);
    // The largest amount has 15 unit digits, so more cannot fit, and toLongLong below cannot
    // overflow. Leading zeros are dropped first so that they do not count.
    if (units.size() > 15)
        return std::nullopt;
    __int128 raw = units.isEmpty() ? 0 : units.toLongLong();
    // Appends exactly four decimals, zeros where the digits run out: 12 and 34567 give 123456, and
    // the fifth digit 7 then lifts it to 123457.
    for (int i = 0; i < 4; ++i)
        raw = raw * 10 + (i < fracDigits.size() ? fracDigits[i].digitValue() : 0);
    if (fracDigits.size() > 4 && fracDigits[4].digitValue() >= 5)
        raw += 1;
    if (raw > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return Currency::fromRaw(negative ? -qint64(raw) : qint64(raw));
}

} // namespace

Currency Currency::fromDouble(double value)
{
    const Currency saturated = fromRaw(value < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max());
    if (std::isnan(value))
        return {};
    if (std::isinf(value))
        return saturated;
    // Round the decimal text the user sees (the shortest that reads back as
    // the same double), not value * Scale: 1.00005 * 10000 is 10000.4999...
    const QString text = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(u'.');
    const std::optional<Currency> c = point < 0 ? fromDigits(value < 0, text, {})
                                                : fromDigits(value < 0, text.left(point), text.mid(point + 1));
    return c.value_or(saturated);
}

std::optional<Currency> Currency::parse(const QString& text)
{
    const std::optional<NumberText> n = splitNumberText(text);
    if (!n)
        return std::nullopt;
    return fromDigits(n->negative, n->intDigits, n->fracDigits);
}

Currency Currency::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const qint64 step = pow10(4 - decimals);
    return fromRaw(divRound(m_raw, step) * step);
}

Currency Currency::truncated(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const qint64 step = pow10(4 - decimals);
    return fromRaw((m_raw / step) * step);
}

QString Currency::toFixed(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    // The sign is taken from the rounded amount: -0.004 at two decimals is raw -40, becomes 0 and
    // prints 0,00 without a minus.
    const Currency r = rounded(decimals);
    // Unsigned, so that the most negative amount has a magnitude too.
    const quint64 absRaw = r.m_raw < 0 ? quint64(0) - quint64(r.m_raw) : quint64(r.m_raw);
    QString s = QString::number(absRaw / quint64(Scale));
    if (decimals > 0) {
        const quint64 frac = (absRaw % quint64(Scale)) / quint64(pow10(4 - decimals));
        s += u',' + QString::number(frac).rightJustified(decimals, u'0');
    }
    if (r.m_raw < 0)
        s.prepend(u'-');
    return s;
}

QString Currency::toString() const
{
    QString s = toFixed(4);
    if (s.contains(u',')) {
        // Stops at the comma, so the zeros of the units stay: 10,0000 becomes 10.
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u','))
            s.chop(1);
    }
    return s;
}

Currency Currency::operator*(Currency o) const
{
    // Both factors carry the scale, so one is divided out: 1.5 * 2.25 is 15000 * 22500 / 10000 =
    // 33750, or 3.375.
    return fromRaw(divRound(__int128(m_raw) * o.m_raw, Scale));
}

Currency Currency::operator/(Currency o) const
{
    if (o.m_raw == 0)
        throw std::domain_error("division by zero");
    __int128 num = __int128(m_raw) * Scale;
    __int128 den = o.m_raw;
    // divRound needs a positive divisor, so the sign moves to the dividend.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return fromRaw(divRound(num, den));
}

Currency Currency::operator/(qint64 n) const
{
    if (n == 0)
        throw std::domain_error("division by zero");
    __int128 num = m_raw;
    // Widened before the sign flip, since the most negative qint64 has no positive counterpart.
    __int128 den = n;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return fromRaw(divRound(num, den));
}

} // namespace vemo
