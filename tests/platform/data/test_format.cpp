/*
 * Pins down how numbers, currency, dates and times are turned into Brazilian-style text and read
 * back. Most tests walk a local table of input and expected text, naming the row in a trace so
 * that a failure can be located. Formatting is checked first, from patterns to default forms, then
 * parsing, where refused input must give an empty optional. Number parsing is also checked against
 * the writer by a round trip. Dates and times use fixed values in UTC, except for the two-digit
 * year window, which is worked out from the current date.
 */
#include "platform/data/Format.h"
#include "support/PrintTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

// These three overloads sit in the global namespace because GoogleTest looks for PrintTo in the
// namespace of the argument's type, and the Qt types are global. Inside the anonymous namespace
// below they would not be found and failures would print raw bytes.
static void PrintTo(const QDate& d, std::ostream* os)
{
    *os << d.toString(Qt::ISODate).toStdString();
}
// Milliseconds are included so that two times differing only there don't look equal in a failure
// report.
static void PrintTo(const QTime& t, std::ostream* os)
{
    *os << t.toString(Qt::ISODateWithMs).toStdString();
}
static void PrintTo(const QDateTime& dt, std::ostream* os)
{
    *os << dt.toString(Qt::ISODateWithMs).toStdString();
}

using namespace vemo;

namespace {

// Decodes table text as UTF-8, which names such as "março" and "sábado" need to match the
// formatter's output.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// ---------------------------------------------------------------------------
// formatFloat

struct FormatFloatRow {
    // Used only in the trace, so unlike a parameterised test's name it may contain spaces and
    // punctuation.
    const char* name;
    const char* format;
    double value;
    const char* expected;
};

// Taking the array by reference lets the compiler deduce N, so the loop covers the whole table
// without a count to maintain.
template <size_t N>
void checkFormatFloat(const FormatFloatRow (&rows)[N])
{
    for (const FormatFloatRow& r : rows) {
        SCOPED_TRACE(r.name);
        // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row.
        EXPECT_EQ(formatFloat(u8(r.format), r.value), u8(r.expected)) << r.format << " " << r.value;
    }
}

TEST(FormatFloat, Double)
{
    // Rounding follows the decimal digits as written: 2.675 is stored slightly below that value,
    // yet must give 2,68. Halves move away from zero, so -0.005 becomes -0,01, while -0.004 rounds
    // to zero and loses its sign. Digits fill the placeholders from the right: 830 in "00:00" puts
    // 30 after the colon and 8 before it, padded to 08:30. Surplus digits go in front of the first
    // placeholder, so 12345 gives 123:45. A comma anywhere in the integer part turns on thousands
    // grouping.
    const FormatFloatRow rows[] = {
        {"thousands and two decimals", "#,##0.00", 1234.5, "1.234,50"},
        {"zero with fixed decimals", "0.00", 0, "0,00"},
        {"negative rounds away from zero", "#,##0.00", -1234.567, "-1.234,57"},
        {"literal prefix", "R$ #,##0.00", 5, "R$ 5,00"},
        {"sign goes before the first digit", "R$ #,##0.00", -5, "R$ -5,00"},
        {"zero padding", "000000", 42, "000042"},
        {"optional digits drop the integer zero", "#.##", 0.5, ",5"},
        {"optional digits write nothing for zero", "#.##", 0, ""},
        {"optional decimals trimmed", "0.####", 1.25, "1,25"},
        {"no decimal comma without decimals", "0.##", 3, "3"},
        {"optional decimal after a fixed one", "0.0#", 3, "3,0"},
        {"2.675 rounds as written", "0.00", 2.675, "2,68"},
        {"half a cent", "0.00", 0.005, "0,01"},
        {"1.005 rounds as written", "0.00", 1.005, "1,01"},
        {"negative half a cent", "0.00", -0.005, "-0,01"},
        {"negative rounding to zero has no sign", "0.00", -0.004, "0,00"},
        {"half to units", "0", 0.5, "1"},
        {"2.5 to units", "0", 2.5, "3"},
        {"carry into the integer part", "0.00", 9.999, "10,00"},
        {"carry into a new thousands group", "#,##0", 999999.5, "1.000.000"},
        {"more digits than placeholders", "00", 12345, "12345"},
        {"literal between placeholders", "00:00", 830, "08:30"},
        {"literal between placeholders, long number", "00:00", 12345, "123:45"},
        {"percent is literal", "##0.00%", 1.5, "1,50%"},
        {"double-quoted literal", "\"Total: \"0", 7, "Total: 7"},
        {"single-quoted literal keeps placeholders", "'#0.'0", 7, "#0.7"},
        {"comma anywhere in the integer part", "#0,00", 1234567, "1.234.567"},
        {"large value", "#,##0.00", 1e15, "1.000.000.000.000.000,00"},
        {"tiny value", "0.00", 1e-10, "0,00"},
        {"decimals only", ".00", 1.5, "1,50"},
    };
    checkFormatFloat(rows);
}

TEST(FormatFloat, Sections)
{
    // The zero section is chosen after rounding: 0.001 with two decimals is 0,00, so "Zero" is
    // written. A negative section receives the absolute value and supplies its own signs, here the
    // parentheses, and its own decimals: -2.5 with "(0)" becomes (3). An empty section falls back
    // to the first one, and for a negative number the minus sign then returns.
    const FormatFloatRow rows[] = {
        {"positive uses the first", "#,##0.00;(#,##0.00);Zero", 3, "3,00"},
        {"negative uses the second by absolute value", "#,##0.00;(#,##0.00);Zero", -3, "(3,00)"},
        {"zero uses the third", "#,##0.00;(#,##0.00);Zero", 0, "Zero"},
        {"value rounding to zero uses the third", "#,##0.00;(#,##0.00);Zero", 0.001, "Zero"},
        {"negative rounding to zero uses the third", "#,##0.00;(#,##0.00);Zero", -0.001, "Zero"},
        {"negative rounding to zero without third", "#,##0.00;(#,##0.00)", -0.004, "0,00"},
        {"empty negative section falls back with a sign", "#,##0.00;;Zero", -3, "-3,00"},
        {"empty zero section falls back", "#,##0.00;(#,##0.00);", 0, "0,00"},
        {"negative section rounds with its own decimals", "0.00;(0)", -2.5, "(3)"},
        {"semicolon inside quotes is text", "0\";\"0", 12, "1;2"},
    };
    checkFormatFloat(rows);
}

// Amounts go from text to Currency to text without passing through a double. The largest one has
// 19 significant digits, more than a double can keep, so a conversion on the way would change the
// last digits.
TEST(FormatFloat, CurrencyIsExact)
{
    struct Row {
        const char* name;
        const char* format;
        const char* amount;
        const char* expected;
    };
    const Row rows[] = {
        {"thousands", "#,##0.00", "1234,565", "1.234,57"},
        {"half a cent", "0.00", "0,005", "0,01"},
        {"negative half a cent", "#,##0.00", "-0,005", "-0,01"},
        {"negative section", "#,##0.00;(#,##0.00)", "-1234,5", "(1.234,50)"},
        {"four decimals", "0.0000", "0,0001", "0,0001"},
        {"largest amount", "#,##0.0000", "922337203685477,5807", "922.337.203.685.477,5807"},
        {"largest amount rounded", "#,##0", "922337203685477,5807", "922.337.203.685.478"},
        {"empty format is the plain text", "", "1234,5", "1234,5"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto amount = Currency::parse(u8(r.amount));
        // Stops the test when the text isn't a valid amount, because the next line dereferences
        // the optional.
        ASSERT_TRUE(amount.has_value());
        EXPECT_EQ(formatFloat(u8(r.format), *amount), u8(r.expected));
    }
    // The lowest raw value has no positive counterpart in 64 bits, so taking its absolute value in
    // qint64 would overflow. It stands for -922337203685477,5808, which two decimals round to ,58.
    EXPECT_EQ(formatFloat(QStringLiteral("#,##0.00"), Currency::fromRaw(std::numeric_limits<qint64>::min())),
              QStringLiteral("-922.337.203.685.477,58"));
}

TEST(FormatFloat, Integers)
{
    // Whole numbers accept the same patterns as doubles: unused zero placeholders are padded and
    // fixed decimals are written as zeros.
    EXPECT_EQ(formatFloat(QStringLiteral("0000000"), 42), QStringLiteral("0000042"));
    EXPECT_EQ(formatFloat(QStringLiteral("#,##0"), qint64(-1234567)), QStringLiteral("-1.234.567"));
    EXPECT_EQ(formatFloat(QStringLiteral("#,##0.00"), qint64(5)), QStringLiteral("5,00"));
    // This value has 19 digits and its magnitude doesn't fit in qint64, so it checks both the
    // exactness and the sign handling at the limit.
    EXPECT_EQ(formatFloat(QStringLiteral("#,##0"), std::numeric_limits<qint64>::min()),
              QStringLiteral("-9.223.372.036.854.775.808"));
    EXPECT_EQ(formatFloat(QString(), qint64(-12)), QStringLiteral("-12"));
}

TEST(FormatFloat, EmptyFormatIsTheGeneralForm)
{
    // With no pattern there is no grouping and no fixed number of decimals, the same form
    // floatToStr gives for this value.
    EXPECT_EQ(formatFloat(QString(), 1234.5), QStringLiteral("1234,5"));
}

// ---------------------------------------------------------------------------
// floatToStr / strToFloat

TEST(FloatToStr, GeneralForm)
{
    struct Row {
        const char* name;
        double value;
        const char* expected;
    };
    // Plain notation runs from 1e-5 up to just below 1e15: 123456789012345 is written in full,
    // while 1e15 becomes 1E15 and 1.5e-6 becomes 1,5E-6. The digits are the fewest that read back
    // as the same double, so 0.1 + 0.2 shows its trailing 4 instead of being tidied to 0,3.
    // Negative zero loses its sign.
    const Row rows[] = {
        {"decimal comma", 1234.5, "1234,5"},
        {"below one", 0.1, "0,1"},
        {"negative whole", -3, "-3"},
        {"zero", 0, "0"},
        {"negative zero", -0.0, "0"},
        {"no thousands separator", 123456789012345, "123456789012345"},
        {"shortest round-trip digits", 0.1 + 0.2, "0,30000000000000004"},
        {"smallest without exponent", 1e-5, "0,00001"},
        {"below 1e-5 has an exponent", 1.5e-6, "1,5E-6"},
        {"1e15 has an exponent", 1e15, "1E15"},
        {"large with decimals in the mantissa", -2.5e20, "-2,5E20"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(floatToStr(r.value), u8(r.expected));
    }
    // Values that aren't finite get fixed words in place of digits.
    EXPECT_EQ(floatToStr(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
    EXPECT_EQ(floatToStr(-std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
}

TEST(StrToFloat, Accepts)
{
    struct Row {
        const char* name;
        const char* text;
        double expected;
    };
    // A comma is the decimal mark, and points before it separate thousands. A lone point depends
    // on its surroundings: "1.234" has three digits after it and reads as 1234, "1234.5" doesn't
    // and reads as 1234.5, and "0.125" is a decimal because no thousands group starts with a lone
    // zero.
    const Row rows[] = {
        {"decimal comma", "1234,5", 1234.5},
        {"thousands and comma", "1.234,5", 1234.5},
        {"negative", "-0,5", -0.5},
        {"lone decimal point", "1234.5", 1234.5},
        {"lone point then three digits is thousands", "1.234", 1234},
        {"leading zero group is a decimal point", "0.125", 0.125},
        {"surrounding blanks", "  12  ", 12},
        {"exponent as floatToStr writes it", "1,5E20", 1.5e20},
        {"negative exponent", "1E-6", 1e-6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Compares exactly and not within a tolerance, so the parser must return the very double
        // that the literal denotes. An empty optional also counts as a mismatch.
        EXPECT_EQ(strToFloat(u8(r.text)), r.expected) << r.text;
    }
}

TEST(StrToFloat, Refuses)
{
    // The whole text must be a number: "12a" and the unfinished exponents "1E" and "1E+" give
    // nothing, not the part that could be read. A blank inside isn't a thousands separator, and
    // 1E999 is beyond the range of a double, so it is refused instead of becoming infinity.
    for (const char* text : {"", "  ", "abc", "1,2,3", "12a", "1E", "1E+", "--1", "1 234", "1E999"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(strToFloat(u8(text)), std::nullopt);
    }
}

TEST(StrToFloat, ReadsBackWhatFloatToStrWrites)
{
    // The values lie on both sides of the switch to exponents, and 5e-324 is the smallest positive
    // double. Equality is exact, so a writer that dropped a digit or a reader that rounded
    // differently would fail here.
    for (double v : {0.0, 1.0, -1234.5, 0.1 + 0.2, 1e-5, 1.5e-6, 123456789012345.0, 1e15, -2.5e20, 5e-324}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(strToFloat(floatToStr(v)), v) << floatToStr(v).toStdString();
    }
}

TEST(CurrToStr, IsTheCurrencyPlainText)
{
    // Raw units are ten-thousandths, so -12345000 is -1234.5; the two unused decimals aren't
    // written.
    EXPECT_EQ(currToStr(Currency::fromRaw(-12345000)), QStringLiteral("-1234,5"));
}

// ---------------------------------------------------------------------------
// formatDateTime

const QDateTime kSunday = QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9, 7), Qt::UTC);

// The shared moment has different numbers for day, month, hour, minute, second and millisecond, so
// a token that picked the wrong part would show. Single-digit minutes, seconds and milliseconds
// reveal missing or surplus padding.
TEST(FormatDateTime, Tokens)
{
    struct Row {
        const char* name;
        const char* format;
        const char* expected;
    };
    // mm means minutes only when the last token before it was an hour. In "hh dd mm" the day comes
    // between, so the result is 14 13 12 with the month; quoted text doesn't count as a token, so
    // hh"h"mm still gives 14h05. An am/pm marker also affects the hour before it, turning 14 into
    // 2, and copies the case of the pattern. Blanks outside quotes are kept, which is why the
    // quoted " de " followed by a space leaves two blanks before the month.
    const Row rows[] = {
        {"short date pattern", "dd/mm/yyyy", "13/12/2026"},
        {"letters in any case", "DD/MM/YYYY", "13/12/2026"},
        {"two-digit year", "yy", "26"},
        {"abbreviated weekday", "ddd", "dom"},
        {"full weekday", "dddd", "domingo"},
        {"short date token", "ddddd", "13/12/2026"},
        {"long date token", "dddddd", "domingo, 13 de dezembro de 2026"},
        {"abbreviated month", "mmm", "dez"},
        {"full month", "MMMM", "dezembro"},
        {"mm after hh is minutes", "hh:mm", "14:05"},
        {"mm after hh with date first", "dd/mm/yyyy hh:mm", "13/12/2026 14:05"},
        {"mm with no hour before is the month", "mm/yyyy", "12/2026"},
        {"mm after a date token is the month", "hh dd mm", "14 13 12"},
        {"quoted text between hour and minutes", "hh\"h\"mm", "14h05"},
        {"n is minutes", "hh:nn:ss", "14:05:09"},
        {"milliseconds", "z zzz", "7 007"},
        {"short time", "t", "14:05"},
        {"long time", "tt", "14:05:09"},
        {"am/pm lower case", "h:nn am/pm", "2:05 pm"},
        {"AM/PM upper case", "hh:nn AM/PM", "02:05 PM"},
        {"a/p", "h a/p", "2 p"},
        {"quoted words", "d dddd\" de \" mmmm \" de \" yyyy", "13 domingo de  dezembro  de  2026"},
        {"single quotes", "dd 'de' mmmm", "13 de dezembro"},
        {"other characters are literal", "[dd]-(mm)", "[13]-(12)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(formatDateTime(u8(r.format), kSunday), u8(r.expected)) << r.format;
    }
}

TEST(FormatDateTime, NoPaddingAndTwelveHourClock)
{
    // Hour 0 is the edge of the twelve-hour clock: it is written as 0 without a marker but as 12
    // AM with one. Noon, tested below, must stay 12 and become pm.
    const QDateTime early(QDate(2026, 3, 5), QTime(0, 7, 3), Qt::UTC);
    EXPECT_EQ(formatDateTime(QStringLiteral("d/m/yy h:n:s"), early), QStringLiteral("5/3/26 0:7:3"));
    EXPECT_EQ(formatDateTime(QStringLiteral("h:nn AM/PM"), early), QStringLiteral("12:07 AM"));
    const QDateTime noon(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(formatDateTime(QStringLiteral("h:nn am/pm"), noon), QStringLiteral("12:00 pm"));
}

TEST(FormatDateTime, WeekdayNames)
{
    // 13/12/2026 is a Sunday.
    const char* const shortNames[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    const char* const longNames[] = {"domingo", "segunda-feira", "terça-feira", "quarta-feira",
                                     "quinta-feira", "sexta-feira", "sábado"};
    for (int i = 0; i < 7; ++i) {
        // Steps from 13 to 19 December, one day for each name, without crossing a month end.
        const QDate d = QDate(2026, 12, 13).addDays(i);
        SCOPED_TRACE(longNames[i]);
        EXPECT_EQ(formatDateTime(QStringLiteral("ddd"), d), u8(shortNames[i]));
        EXPECT_EQ(formatDateTime(QStringLiteral("dddd"), d), u8(longNames[i]));
    }
}

TEST(FormatDateTime, MonthNames)
{
    const char* const shortNames[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                      "jul", "ago", "set", "out", "nov", "dez"};
    const char* const longNames[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                     "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
    // Months count from 1 and the arrays from 0, hence m - 1. The first day is used because it
    // exists in every month.
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(longNames[m - 1]);
        EXPECT_EQ(formatDateTime(QStringLiteral("mmm"), QDate(2026, m, 1)), u8(shortNames[m - 1]));
        EXPECT_EQ(formatDateTime(QStringLiteral("mmmm"), QDate(2026, m, 1)), u8(longNames[m - 1]));
    }
}

TEST(FormatDateTime, DateAndTimeOverloads)
{
    // A date alone is taken at midnight, so time tokens give zeros instead of failing.
    EXPECT_EQ(formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), QDate(2026, 12, 13)),
              QStringLiteral("13/12/2026 00:00"));
    EXPECT_EQ(formatDateTime(QStringLiteral("hh:mm"), QTime(9, 30)), QStringLiteral("09:30"));
    // A time alone is placed on 30/12/1899, the day zero of this date system, and date tokens show
    // that day.
    EXPECT_EQ(formatDateTime(QStringLiteral("dd/mm/yyyy"), QTime(9, 30)), QStringLiteral("30/12/1899"));
    // An invalid date gives an empty string for the whole pattern; even the slashes are left out.
    EXPECT_EQ(formatDateTime(QStringLiteral("dd/mm/yyyy"), QDateTime()), QString());
    EXPECT_EQ(formatDateTime(QStringLiteral("dd/mm/yyyy"), QDate()), QString());
}

TEST(DateTimeToStr, DefaultForms)
{
    EXPECT_EQ(dateToStr(QDate(2026, 1, 2)), QStringLiteral("02/01/2026"));
    EXPECT_EQ(timeToStr(QTime(14, 5, 9)), QStringLiteral("14:05:09"));
    EXPECT_EQ(dateTimeToStr(kSunday), QStringLiteral("13/12/2026 14:05:09"));
    // The time is dropped only at exact midnight. One millisecond later, in the next check, it is
    // written although it reads 00:00:00, so the test is on the full time and not on the visible
    // seconds.
    EXPECT_EQ(dateTimeToStr(QDateTime(QDate(2026, 12, 13), QTime(0, 0), Qt::UTC)), QStringLiteral("13/12/2026"));
    EXPECT_EQ(dateTimeToStr(QDateTime(QDate(2026, 12, 13), QTime(0, 0, 0, 1), Qt::UTC)),
              QStringLiteral("13/12/2026 00:00:00"));
    // An empty pattern gives the same text as dateTimeToStr.
    EXPECT_EQ(formatDateTime(QString(), kSunday), QStringLiteral("13/12/2026 14:05:09"));
}

// ---------------------------------------------------------------------------
// strToDate / strToTime / strToDateTime

TEST(StrToDate, Accepts)
{
    struct Row {
        const char* name;
        const char* text;
        QDate expected;
    };
    // The day comes first, so 1/2/2026 is 1 February. Slashes, hyphens and points are equally
    // accepted, as long as both separators in a date are the same.
    const Row rows[] = {
        {"full date", "13/12/2026", QDate(2026, 12, 13)},
        {"one-digit day and month", "1/2/2026", QDate(2026, 2, 1)},
        {"two-digit year in this century", "13/12/26", QDate(2026, 12, 13)},
        {"two-digit year in the last century", "01/01/99", QDate(1999, 1, 1)},
        {"hyphens", "13-12-2026", QDate(2026, 12, 13)},
        {"points", "13.12.2026", QDate(2026, 12, 13)},
        {"surrounding blanks", "  13/12/2026 ", QDate(2026, 12, 13)},
        {"leap day", "29/02/2024", QDate(2024, 2, 29)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(strToDate(u8(r.text)), r.expected) << r.text;
    }
}

TEST(StrToDate, TwoDigitYearWindowEndsFiftyYearsAhead)
{
    // Computed from today's year so that the test follows the moving window. If the current year
    // is 2026, last is 2076: "76" must give 2076, and "77", one year too far, must fall back a
    // century to 1977.
    const int last = QDate::currentDate().year() + 50; // latest year a two-digit year reaches
    // Padding matters when the remainder is below 10: the year 2105 gives 5, which has to be
    // written "05" to count as a two-digit year.
    const QString yy = QString::number(last % 100).rightJustified(2, u'0');
    const QString next = QString::number((last + 1) % 100).rightJustified(2, u'0');
    EXPECT_EQ(strToDate(QStringLiteral("01/01/") + yy), QDate(last, 1, 1));
    EXPECT_EQ(strToDate(QStringLiteral("01/01/") + next), QDate(last + 1 - 100, 1, 1));
}

TEST(StrToDate, Refuses)
{
    struct Row {
        const char* name;
        const char* text;
    };
    // Impossible days are refused, not rolled over into the next month. The second case needs the
    // leap year rule, since 29/02 is valid in 2024 but not in 2026. An untouched input mask, with
    // only blanks and slashes, counts as no date. A time after the date is an error here, although
    // strToDateTime accepts it.
    const Row rows[] = {
        {"no 31st of February", "31/02/2026"},
        {"no 29th of February outside leap years", "29/02/2026"},
        {"month 13", "13/13/2026"},
        {"day 32", "32/01/2026"},
        {"empty date mask", "  /  /    "},
        {"empty", ""},
        {"text", "amanhã"},
        {"missing year", "13/12"},
        {"mixed separators", "13/12-2026"},
        {"three-digit year", "1/2/202"},
        {"time after the date", "13/12/2026 10:00"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(strToDate(u8(r.text)), std::nullopt) << r.text;
    }
}

TEST(StrToTime, AcceptsAndRefuses)
{
    // Seconds are optional and one-digit parts are allowed, so "9:5" is 09:05.
    EXPECT_EQ(strToTime(QStringLiteral("14:05")), QTime(14, 5));
    EXPECT_EQ(strToTime(QStringLiteral("14:05:09")), QTime(14, 5, 9));
    EXPECT_EQ(strToTime(QStringLiteral("9:5")), QTime(9, 5));
    EXPECT_EQ(strToTime(QStringLiteral(" 23:59:59 ")), QTime(23, 59, 59));
    // Each part must be within its range, so 24:00 isn't read as midnight. An hour alone isn't
    // enough, a fourth part is too many, and a part may not have three digits.
    for (const char* text : {"24:00", "12:60", "12:05:60", "12", "", "ab:cd", "1:2:3:4", "12:345"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(strToTime(u8(text)), std::nullopt);
    }
}

TEST(StrToDateTime, DateWithOptionalTimeAsWallClock)
{
    // A missing time means midnight. The result is marked as UTC so that the hour read is the hour
    // kept, with no shift from the machine's time zone or daylight saving.
    EXPECT_EQ(strToDateTime(QStringLiteral("13/12/2026")), QDateTime(QDate(2026, 12, 13), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(strToDateTime(QStringLiteral("13/12/2026 14:05")),
              QDateTime(QDate(2026, 12, 13), QTime(14, 5), Qt::UTC));
    // Blanks around the text and repeated blanks between date and time are ignored, and the
    // two-digit year is expanded as it is for a date alone.
    const auto dt = strToDateTime(QStringLiteral(" 13/12/26   14:05:09 "));
    // The optional is dereferenced below, so the test has to end here if parsing failed.
    ASSERT_TRUE(dt.has_value());
    EXPECT_EQ(*dt, QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9), Qt::UTC));
    // Checked separately because QDateTime equality compares instants: a local time at the same
    // instant would pass the comparison above.
    EXPECT_EQ(dt->timeSpec(), Qt::UTC);
    // Either half being wrong refuses the whole text, as does anything left over after the time. A
    // time without a date isn't accepted, unlike a date without a time.
    for (const char* text : {"13/12/2026 25:00", "14:05", "", "13/12/2026 14:05 x", "31/02/2026 10:00"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(strToDateTime(u8(text)), std::nullopt);
    }
}

} // namespace
