/*
 * Checks Currency, an amount held as a signed 64-bit count of ten-thousandths, so that 1,5 has the
 * raw value 15000. The tests build amounts from raw counts, run them through parsing, conversion
 * from double, rounding, text output or arithmetic, and compare the result with another raw count
 * or a text. Mostly they are tables of named rows, where the trace names the row that failed.
 * Halves round away from zero in all of these paths, and the limits of qint64 are the limits of an
 * amount.
 */
#include "platform/data/Currency.h"
#include "support/PrintTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace vemo {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Currency. Failure messages then show the raw count beside the text, which tells apart amounts
// whose difference is easy to miss in the text.
static void PrintTo(const Currency& c, std::ostream* os)
{
    *os << c.toString().toStdString() << " (raw " << c.raw() << ")";
}
} // namespace vemo

using vemo::Currency;

namespace {

// Builds expected values without going through parse or fromDouble, so an error in those cannot
// hide itself in both sides of a comparison.
Currency raw(qint64 r)
{
    return Currency::fromRaw(r);
}

TEST(Currency, ParseAcceptsTheWaysAmountsAreTyped)
{
    struct Row {
        const char* name;
        const char* text;
        qint64 raw;
    };
    // A lone point is read by the digits around it. In "1.234" it groups thousands and gives
    // 12340000, but "0.125" has a leading zero group and "1234.567" has four digits in front, so
    // there it is the decimal mark. Digits past the fourth decimal round: 1,23455 is 12345.5
    // ten-thousandths and becomes 12346.
    const Row rows[] = {
        {"decimal comma", "1234,56", 12345600},
        {"thousands points and comma", "1.234,56", 12345600},
        {"several thousands groups", "1.234.567,8", 12345678000},
        {"negative below one", "-0,5", -5000},
        {"explicit plus", "+3", 30000},
        {"surrounding blanks", "  12,5  ", 125000},
        {"no integer digits", ",5", 5000},
        {"lone point as decimal", "1234.56", 12345600},
        {"lone point with four decimals", "1234.5678", 12345678},
        {"lone point then three digits is thousands", "1.234", 12340000},
        {"leading zero group is not thousands", "0.125", 1250},
        {"four-digit integer part is not thousands", "1234.567", 12345670},
        {"fifth decimal rounds up", "1,23455", 12346},
        {"fifth decimal rounds away from zero when negative", "-1,23455", -12346},
        {"fifth decimal below half", "1,23454", 12345},
        {"leading zeros", "0000000000000000012", 120000},
        {"largest amount", "922337203685477,5807", std::numeric_limits<qint64>::max()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto c = Currency::parse(QString::fromUtf8(r.text));
        // Must be an ASSERT, because the next line dereferences the optional. A refused text
        // therefore ends the whole test, and the rows after it are not tried.
        ASSERT_TRUE(c.has_value()) << r.text;
        EXPECT_EQ(*c, raw(r.raw));
    }
}

TEST(Currency, ParseRefusesWhatIsNotAnAmount)
{
    struct Row {
        const char* name;
        const char* text;
    };
    // Range is judged after rounding: 922337203685477,58079 is 9223372036854775807.9
    // ten-thousandths, which rounds to one more than qint64 holds. Parse answers nullopt there,
    // whereas fromDouble goes to the nearest limit.
    const Row rows[] = {
        {"empty", ""},
        {"blanks", "   "},
        {"sign only", "-"},
        {"separator only", ","},
        {"letters", "abc"},
        {"trailing letter", "12a"},
        {"two commas", "1,2,3"},
        {"point after the comma", "1.234,5.6"},
        {"sign in the middle", "12-3"},
        {"beyond the range", "922337203685478"},
        {"beyond the range by a rounding", "922337203685477,58079"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Currency::parse(QString::fromUtf8(r.text)), std::nullopt) << r.text;
    }
}

TEST(Currency, FromDoubleRoundsTheDecimalTextNotTheBinaryValue)
{
    // 1.00005 * 10000 is 10000.4999... in binary; the user typed 1,00005.
    EXPECT_EQ(Currency::fromDouble(1.00005), raw(10001));
    EXPECT_EQ(Currency::fromDouble(-1.00005), raw(-10001));
    EXPECT_EQ(Currency::fromDouble(2.675), raw(26750));
    // The sum is slightly above 0.3 in binary, and the excess must vanish in the rounding. In the
    // next check, -0.00004 is -0.4 ten-thousandths and rounds to plain zero.
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2), raw(3000));
    EXPECT_EQ(Currency::fromDouble(-0.00004), raw(0));
    EXPECT_EQ(Currency::fromDouble(0.0), raw(0));
}

// A double has no way to be refused, so large values and infinity stop at the qint64 limits and
// NaN becomes zero. Converting such doubles straight to an integer would be undefined behaviour in
// C++.
TEST(Currency, FromDoubleOutsideTheRange)
{
    EXPECT_EQ(Currency::fromDouble(1e300), raw(std::numeric_limits<qint64>::max()));
    EXPECT_EQ(Currency::fromDouble(-1e300), raw(std::numeric_limits<qint64>::min()));
    EXPECT_EQ(Currency::fromDouble(INFINITY), raw(std::numeric_limits<qint64>::max()));
    EXPECT_EQ(Currency::fromDouble(NAN), raw(0));
}

TEST(Currency, RoundedIsHalfAwayFromZeroAndTruncatedIsTowardZero)
{
    struct Row {
        const char* name;
        qint64 value;
        int decimals;
        qint64 rounded;
        qint64 truncated;
    };
    // With two decimals the step is 100 raw units: 12350 is 123.5 steps, so it rounds to 12400 and
    // truncates to 12300. Rounding 99999 has to carry through to 100000. More than four decimals
    // acts like four, since nothing finer is stored.
    const Row rows[] = {
        {"below half", 12344, 2, 12300, 12300},
        {"exactly half", 12350, 2, 12400, 12300},
        {"negative exactly half", -12350, 2, -12400, -12300},
        {"negative above half", -12390, 2, -12400, -12300},
        {"to units", 25000, 0, 30000, 20000},
        {"negative to units", -25000, 0, -30000, -20000},
        {"carry into units", 99999, 2, 100000, 99900},
        {"four decimals unchanged", 12345, 4, 12345, 12345},
        {"decimals above four clamp", 12345, 9, 12345, 12345},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(raw(r.value).rounded(r.decimals), raw(r.rounded));
        EXPECT_EQ(raw(r.value).truncated(r.decimals), raw(r.truncated));
    }
}

TEST(Currency, TextForms)
{
    struct Row {
        const char* name;
        qint64 value;
        const char* plain;
        const char* twoDecimals;
    };
    // The sign has to follow the rounded value: -49 is -0.49 hundredths, which rounds to zero and
    // prints "0,00", while -50 prints "-0,01". The most negative amount needs its own row because
    // its magnitude does not fit in a qint64, so simply negating it would overflow.
    const Row rows[] = {
        {"zero", 0, "0", "0,00"},
        {"whole", 100000, "10", "10,00"},
        {"trailing zeros dropped", 12345000, "1234,5", "1234,50"},
        {"all four decimals", 12345678, "1234,5678", "1234,57"},
        {"negative", -2500, "-0,25", "-0,25"},
        {"negative rounding away from zero", -50, "-0,005", "-0,01"},
        {"negative rounding to zero has no sign", -49, "-0,0049", "0,00"},
        {"no thousands separator", 12345678900000, "1234567890", "1234567890,00"},
        {"most negative amount", std::numeric_limits<qint64>::min(), "-922337203685477,5808", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(raw(r.value).toString(), QString::fromUtf8(r.plain));
        // A null twoDecimals leaves toFixed out for that row.
        if (r.twoDecimals)
            EXPECT_EQ(raw(r.value).toFixed(2), QString::fromUtf8(r.twoDecimals));
    }
    EXPECT_EQ(raw(25000).toFixed(0), QStringLiteral("3"));
    EXPECT_EQ(raw(25000).toFixed(4), QStringLiteral("2,5000"));
}

// The text has a decimal comma and no thousands points, so parse meets none of the ambiguity of a
// lone point and must return the same raw count.
TEST(Currency, ParseReadsBackWhatToStringWrites)
{
    for (qint64 r : {qint64(0), qint64(1), qint64(-1), qint64(12345678), qint64(-98765432101234),
                     std::numeric_limits<qint64>::max()}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Currency::parse(raw(r).toString()), raw(r));
    }
}

TEST(Currency, MultiplicationKeepsFourDecimalsRoundingHalfAwayFromZero)
{
    struct Row {
        const char* name;
        qint64 a;
        qint64 b;
        qint64 product;
    };
    // Both factors carry the scale of 10000, so the raw product is divided by it once: 10005 *
    // 5000 = 50025000, which gives 5002.5 and rounds to 5003.
    const Row rows[] = {
        {"exact", 25000, 40000, 100000},                  // 2,5 * 4
        {"fifth decimal half rounds up", 10005, 5000, 5003}, // 1,0005 * 0,5 = 0,50025
        {"negative half rounds away from zero", -10005, 5000, -5003},
        {"both negative", -10005, -5000, 5003},
        {"below half", 10001, 5000, 5001},            // 0,50005 -> 0,5001
        {"tiny product rounds to zero", 1, 1, 0},        // 0,0001 * 0,0001
        // 1.000.000 * 1.000.000: the raw product (10^20) does not fit in 64 bits.
        {"intermediate beyond 64 bits", 10000000000, 10000000000, 10000000000000000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(raw(r.a) * raw(r.b), raw(r.product));
    }
    // A plain integer factor carries no scale, so the raw count is multiplied directly.
    EXPECT_EQ(raw(12345) * qint64(3), raw(37035));
}

TEST(Currency, DivisionKeepsFourDecimalsRoundingHalfAwayFromZero)
{
    struct Row {
        const char* name;
        qint64 a;
        qint64 b;
        qint64 quotient;
    };
    // The dividend is scaled by 10000 before dividing, or the decimals would be lost: 20000 *
    // 10000 / 30000 is 6666.67 and rounds to 6667. In the last row that scaled dividend is 9 *
    // 10^22, too big for 64 bits, although the quotient fits.
    const Row rows[] = {
        {"one third", 10000, 30000, 3333},
        {"two thirds rounds up", 20000, 30000, 6667},
        {"negative two thirds", -20000, 30000, -6667},
        {"negative divisor", 20000, -30000, -6667},
        {"half of the smallest unit", 1, 20000, 1},
        {"negative half of the smallest unit", -1, 20000, -1},
        {"large dividend", 9000000000000000000, 30000, 3000000000000000000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(raw(r.a) / raw(r.b), raw(r.quotient));
    }
    EXPECT_EQ(raw(100000) / qint64(3), raw(33333));
    // C++ integer division drops the remainder and would give 0 here; the half has to be rounded
    // away from zero.
    EXPECT_EQ(raw(1) / qint64(2), raw(1));
    EXPECT_EQ(raw(-1) / qint64(2), raw(-1));
    EXPECT_EQ(raw(20000) / qint64(-3), raw(-6667));
}

// Both overloads must test the divisor themselves, because integer division by zero is undefined
// in C++ and raises no exception.
TEST(Currency, DivisionByZeroThrows)
{
    EXPECT_THROW(raw(10000) / Currency(), std::domain_error);
    EXPECT_THROW(raw(10000) / qint64(0), std::domain_error);
}

} // namespace
