#pragma once
// Exact money: a fixed-point amount with four decimals, stored as a 64-bit
// count of ten-thousandths. Never goes through a binary float except where a
// caller explicitly asks (fromDouble/toDouble).

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace vemo {

class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw) { Currency c; c.m_raw = raw; return c; }
    static constexpr Currency fromInt(qint64 units) { return fromRaw(units * Scale); }
    // Rounds the shortest decimal text of the double half away from zero to
    // four decimals; values beyond the range saturate, NaN gives zero.
    static Currency fromDouble(double value);
    // Parses "1234,56", "1.234,56", "-0,5", "1234.56" with the rules of
    // splitNumberText (Format.h): a single point reads as the decimal point
    // unless it is a thousands group ("1.234"). Decimals beyond the fourth
    // round half away from zero. Empty, invalid or out-of-range text gives
    // nullopt.
    static std::optional<Currency> parse(const QString& text);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    qint64 truncatedUnits() const { return m_raw / Scale; }
    bool isZero() const { return m_raw == 0; }

    // Rounds half away from zero to the given number of decimals (0..4).
    Currency rounded(int decimals) const;
    // Drops the decimals beyond the given count (toward zero).
    Currency truncated(int decimals) const;

    // Plain text with the decimal comma and no thousands separator, the way
    // the system shows an amount as text: "1234,5", "-0,25", "10".
    QString toString() const;
    // Fixed decimals with the decimal comma: toFixed(2) of 1234.5 is "1234,50".
    QString toFixed(int decimals) const;

    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    Currency& operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency& operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    constexpr Currency operator*(qint64 n) const { return fromRaw(m_raw * n); }
    // Products and quotients keep four decimals, rounded half away from zero.
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;
    Currency operator/(qint64 n) const;

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

private:
    qint64 m_raw = 0;
};

} // namespace vemo

Q_DECLARE_METATYPE(vemo::Currency)
