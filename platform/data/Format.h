#pragma once
// Text forms of numbers, dates and times as the system's users read and type
// them: decimal comma, point as thousands separator, dates dd/mm/yyyy, times
// hh:mm:ss, Portuguese month and weekday names.
//
// Number formats ("#,##0.00", "000000", "#,##0.00;(#,##0.00);Zero"):
//   - up to three sections split by ';': positive; negative; zero. A negative
//     value is written by its absolute value with the negative section when
//     there is one (otherwise with the first section and a leading '-'); a
//     value that rounds to zero uses the zero section, or the first one when
//     the zero section is missing or empty;
//   - '0' is a digit or a zero, '#' a digit or nothing; the digits beyond the
//     integer placeholders go where the first one is;
//   - ',' in the integer part turns on thousands grouping (written as '.');
//   - the first '.' marks the decimal point (written as ','; left out when no
//     decimal digit follows it);
//   - "..." and '...' are literal text, as is any other character;
//   - a negative value's '-' goes right before the first digit it writes.
// Rounding is half away from zero on decimal digits: a Currency rounds
// exactly, a double rounds the shortest decimal text that reads back as the
// same double (so 2.675 with "0.00" gives "2,68").
//
// Date-time formats ("dd/mm/yyyy", "dd/mm/yyyy hh:nn", "d dddd \"de\" mmmm"),
// letters in any case:
//   d dd        day, without / with zero padding
//   ddd dddd    weekday, abbreviated ("seg") / full ("segunda-feira")
//   ddddd       short date dd/mm/yyyy
//   dddddd      long date ("domingo, 13 de dezembro de 2026")
//   m mm        month; minutes when the previous token was h or hh
//   mmm mmmm    month name, abbreviated ("dez") / full ("dezembro")
//   yy yyyy     year, two / four digits
//   h hh        hour; 12-hour clock when the format holds am/pm or a/p
//   n nn        minutes
//   s ss        seconds
//   z zzz       milliseconds, without / with padding to three digits
//   t tt        short time hh:mm / long time hh:mm:ss
//   am/pm a/p   morning or afternoon marker, written in the case given
//   "..." '...' literal text; any other character is written as it is.

#include "Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace vemo {

// Formats a number with a format string (see above). An empty format gives
// the general form: floatToStr, Currency::toString, or the plain integer.
QString formatFloat(const QString& format, double value);
QString formatFloat(const QString& format, Currency value);
QString formatFloat(const QString& format, qint64 value);
inline QString formatFloat(const QString& format, int value) { return formatFloat(format, qint64(value)); }

// General form of a double: the shortest digits that read back as the same
// value, decimal comma, no thousands separator; magnitudes from 1e-5 up to
// (not including) 1e15 without exponent, others as "1,5E20" / "1E-6".
// "1234,5", "0,1", "-3", "0".
QString floatToStr(double value);
QString currToStr(Currency value);

// The parts of a number typed as text. Accepts surrounding blanks, a leading
// '-' or '+', the decimal comma and points as thousands separators
// ("1.234,5"). Without a comma a single point is the decimal point
// ("1234.5", "0.125"), except where it reads as a thousands group: one to
// three digits not starting with zero, the point, exactly three digits
// ("1.234" is 1234). Empty or invalid text gives nullopt.
struct NumberText {
    bool negative = false;
    QString intDigits;  // may be empty (",5")
    QString fracDigits; // may be empty
};
std::optional<NumberText> splitNumberText(const QString& text);

// Reads a double typed by the user (rules of splitNumberText, plus an
// optional exponent "1,5E20" as floatToStr writes it). Invalid or
// out-of-range text gives nullopt.
std::optional<double> strToFloat(const QString& text);

// Formats a date-time with a format string (see above). An empty format gives
// dateTimeToStr. An invalid value gives an empty text. The QTime overload
// dates the time on 30/12/1899, the zero date of the classic tools.
QString formatDateTime(const QString& format, const QDateTime& dt);
QString formatDateTime(const QString& format, const QDate& date);
QString formatDateTime(const QString& format, const QTime& time);

QString dateToStr(const QDate& date);         // "13/12/2026"
QString timeToStr(const QTime& time);         // "14:05:09"
// "13/12/2026 14:05:09"; only the date when the time is 00:00:00.000.
QString dateTimeToStr(const QDateTime& dt);

// Reads "13/12/2026", "1/2/2026", "13-12-2026", "13.12.2026" (one kind of
// separator in a text) and "13/12/26". A one- or two-digit year yy is
// 2000+yy when that is at most 50 years after the current year, else
// 1900+yy. Invalid dates and texts give nullopt.
std::optional<QDate> strToDate(const QString& text);
// Reads "14:05", "14:05:09", "9:5". Invalid text gives nullopt.
std::optional<QTime> strToTime(const QString& text);
// Reads a date, optionally followed by blanks and a time, as a wall-clock
// date-time (makeDateTime).
std::optional<QDateTime> strToDateTime(const QString& text);

} // namespace vemo
