/*
 * Turns numbers, dates and times into text through format strings, and reads typed text back, with
 * a decimal comma, dots between thousands, day-first dates and Portuguese names. The formatFloat
 * overloads reduce their value to a sign and decimal digit strings; formatDigits then picks the
 * section of the format, rounds, and lets renderSection write the digits into the placeholders.
 * The formatDateTime overloads turn away invalid values before formatDateTimeParts walks the
 * format token by token, calling itself for compound tokens. Reading goes through splitNumberText,
 * readDate and readTime, which report text they cannot read as an empty optional instead of
 * raising an error.
 */
#include "Format.h"

#include "DataPacket.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringView>

#include <algorithm>
#include <cmath>

namespace vemo {

namespace {

// ---------------------------------------------------------------------------
// Numbers

// A non-negative decimal number as digit strings: the integer digits (no
// leading zeros; empty for zero) and the decimal digits.
struct Digits {
    QString intPart;
    QString fracPart;
};

// Empty digit strings count as zero, which is how a number with no integer part or no decimals is
// held.
bool isZero(const Digits& d)
{
    for (QChar c : d.intPart)
        if (c != u'0')
            return false;
    for (QChar c : d.fracPart)
        if (c != u'0')
            return false;
    return true;
}

// A text of zeros only becomes empty, so zero has no integer digits and the format alone decides
// whether a 0 is shown.
QString stripLeadingZeros(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u'0')
        ++i;
    return s.mid(i);
}

// Rounds half away from zero to the given number of decimals.
void roundDigits(Digits& d, int decimals)
{
    // With no more digits than asked for there is nothing to round; it also guarantees that the
    // index used below exists.
    if (d.fracPart.size() <= decimals)
        return;
    const bool up = d.fracPart[decimals] >= u'5';
    d.fracPart.truncate(decimals);
    if (!up)
        return;
    // The carry may run from the decimals into the integer digits, so both are joined. 9.995 to
    // two decimals: 999 turns into 000, the loop runs off the front, a 1 is prepended, and 1000
    // splits into 10 and 00.
    QString all = d.intPart + d.fracPart;
    qsizetype i = all.size() - 1;
    for (; i >= 0; --i) {
        if (all[i] == u'9') {
            all[i] = u'0';
        } else {
            all[i] = QChar(all[i].unicode() + 1);
            break;
        }
    }
    // No digit stopped the carry: every one was a 9, or there were no digits left, as when 0.7 is
    // rounded to no decimals and becomes 1.
    if (i < 0)
        all.prepend(u'1');
    d.intPart = all.left(all.size() - decimals);
    d.fracPart = all.right(decimals);
}

// The digits of |value|: the shortest decimal text that reads back as the
// same double, so rounding works on the number the user sees.
Digits digitsOf(double value)
{
    // 1.005 gives the digits 1 and 005, so two decimals round it to 1.01 although the stored
    // double lies slightly below 1.005.
    const QString s = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = s.indexOf(u'.');
    if (point < 0)
        return {stripLeadingZeros(s), {}};
    return {stripLeadingZeros(s.left(point)), s.mid(point + 1)};
}

Digits digitsOf(Currency value)
{
    const qint64 raw = value.raw();
    // Negating in unsigned arithmetic keeps the lowest qint64 correct, whose absolute value does
    // not fit in a signed one.
    const quint64 absRaw = raw < 0 ? 0 - quint64(raw) : quint64(raw);
    // The remainder loses its leading zeros as a number, so they are put back: 500 must read as
    // 0500, not as five tenths.
    const QString frac = QString::number(absRaw % Currency::Scale).rightJustified(4, u'0');
    return {stripLeadingZeros(QString::number(absRaw / Currency::Scale)), frac};
}

Digits digitsOf(qint64 value)
{
    const quint64 absValue = value < 0 ? 0 - quint64(value) : quint64(value);
    return {stripLeadingZeros(QString::number(absValue)), {}};
}

// One section of a number format, with the layout its placeholders ask for.
struct NumberSection {
    // The section as written, quotes included; renderSection walks it a second time.
    QString text;
    int intPlaceholders = 0; // '0' and '#' before the decimal point
    int minIntDigits = 0;    // placeholders from the first '0' to the point
    int maxDecimals = 0;     // placeholders after the point
    int minDecimals = 0;     // up to the last '0' after the point
    bool thousands = false;
};

// The literal text of the quote ("..." or '...') that starts at i; moves i
// past the closing quote. An unclosed quote runs to the end.
QString takeQuoted(const QString& s, qsizetype& i)
{
    const qsizetype close = s.indexOf(s[i], i + 1);
    const QString text = close < 0 ? s.mid(i + 1) : s.mid(i + 1, close - i - 1);
    i = close < 0 ? s.size() : close + 1;
    return text;
}

// Measures a section before anything is written, since rounding and the first placeholder depend
// on the whole layout. "#,##0.00" gives four integer placeholders, one required integer digit (the
// first '0' is at index 3, and 4 - 3 = 1), two required decimals and thousands dots.
NumberSection analyseSection(const QString& text)
{
    NumberSection sec;
    sec.text = text;
    bool beforePoint = true;
    int firstZero = -1;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            // Placeholders inside quotes are plain text; the call is made only to move i past
            // them.
            takeQuoted(text, i);
            continue;
        }
        if (beforePoint) {
            if (c == u'0' || c == u'#') {
                if (c == u'0' && firstZero < 0)
                    firstZero = sec.intPlaceholders;
                ++sec.intPlaceholders;
            } else if (c == u',') {
                // One comma anywhere before the point turns grouping on for the whole number; its
                // position does not matter.
                sec.thousands = true;
            } else if (c == u'.') {
                beforePoint = false;
            }
        } else if (c == u'0') {
            // A '0' makes every decimal place up to it required, including earlier '#' places.
            sec.minDecimals = ++sec.maxDecimals;
        } else if (c == u'#') {
            ++sec.maxDecimals;
        }
        ++i;
    }
    sec.minIntDigits = firstZero < 0 ? 0 : sec.intPlaceholders - firstZero;
    return sec;
}

// Cuts the format at semicolons outside quotes. The result has at least one element, even for an
// empty format, so formatDigits can read the first without a check.
QList<QString> splitSections(const QString& format)
{
    QList<QString> sections;
    qsizetype start = 0;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'"' || c == u'\'') {
            takeQuoted(format, i);
        } else if (c == u';') {
            sections.append(format.mid(start, i - start));
            start = ++i;
        } else {
            ++i;
        }
    }
    sections.append(format.mid(start));
    return sections;
}

// Writes already rounded digits through a section's placeholders.
QString renderSection(const NumberSection& sec, bool negative, const Digits& d)
{
    // Pads the decimals to the required count, then drops trailing zeros that only '#' places
    // would show. With "0.0##", 2.500 gives 5 and 2 gives 0.
    QString frac = d.fracPart.leftJustified(sec.minDecimals, u'0');
    while (frac.size() > sec.minDecimals && frac.endsWith(u'0'))
        frac.chop(1);
    const QString intDigits = d.intPart.rightJustified(sec.minIntDigits, u'0');
    // Digits that have no placeholder of their own; they go with the first.
    const qsizetype extra = intDigits.size() - sec.intPlaceholders;

    QString out;
    // The minus waits until the first digit, or the decimal comma if no digit precedes it, so
    // literal text in front stays in front: -5 through "R$ 0.00" gives "R$ -5,00".
    bool signPending = negative;
    auto writeSign = [&] {
        if (signPending) {
            out += u'-';
            signPending = false;
        }
    };
    auto writeIntDigits = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i <= to; ++i) {
            writeSign();
            out += intDigits[i];
            // Digits still to come on the right decide the dots, so groups of three count from the
            // decimal comma whatever the placeholders look like.
            const qsizetype left = intDigits.size() - 1 - i;
            if (sec.thousands && left > 0 && left % 3 == 0)
                out += u'.';
        }
    };

    const QString& t = sec.text;
    bool beforePoint = true;
    int intIndex = 0;
    int fracIndex = 0;
    for (qsizetype i = 0; i < t.size();) {
        const QChar c = t[i];
        if (c == u'"' || c == u'\'') {
            out += takeQuoted(t, i);
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (beforePoint) {
                // Maps this placeholder to a digit, aligned on the right. 1234567 through "#,##0"
                // has extra 3: the first placeholder writes digits 0 to 3 and the others one each,
                // giving 1.234.567. For 5, extra is -3, so the first three placeholders map below
                // zero and write nothing.
                const qsizetype at = intIndex + extra;
                if (at >= 0)
                    writeIntDigits(intIndex == 0 ? 0 : at, at);
                ++intIndex;
            } else {
                if (fracIndex < frac.size())
                    out += frac[fracIndex];
                ++fracIndex;
            }
        } else if (c == u'.') {
            if (beforePoint) {
                beforePoint = false;
                // With no integer placeholder, as in ".00", no earlier step wrote the integer
                // digits, so all of them go out here.
                if (sec.intPlaceholders == 0)
                    writeIntDigits(0, intDigits.size() - 1);
                // The comma appears only if decimals follow it, so 2 through "0.##" gives 2 and
                // not a 2 with a dangling comma.
                if (!frac.isEmpty()) {
                    writeSign();
                    out += u',';
                }
            }
        } else if (c != u',') {
            out += c;
        }
        ++i;
    }
    return out;
}

// Sections are positive, negative and zero, in that order; a missing or empty second or third one
// falls back to the first.
QString formatDigits(const QString& format, bool negative, const Digits& value)
{
    const QList<QString> texts = splitSections(format);
    const NumberSection positive = analyseSection(texts[0]);

    NumberSection sec = positive;
    bool writeMinus = negative;
    if (negative && texts.size() > 1 && !texts[1].isEmpty()) {
        sec = analyseSection(texts[1]);
        // A negative section brings its own marking, such as the parentheses in "0.00;(0.00)", so
        // no minus is added.
        writeMinus = false;
    }
    Digits d = value;
    // Must come before the zero test: -0.001 through "0.00" rounds to zero and has to show as
    // 0,00, without a minus.
    roundDigits(d, sec.maxDecimals);
    if (isZero(d)) {
        sec = texts.size() > 2 && !texts[2].isEmpty() ? analyseSection(texts[2]) : positive;
        writeMinus = false;
        // Cleared digits let the chosen section decide how many zeros appear: "0.00" shows 0,00
        // and "#" shows nothing.
        d = {};
    }
    return renderSection(sec, writeMinus, d);
}

// ---------------------------------------------------------------------------
// Dates and times

constexpr QStringView kWeekdaysShort[] = {u"dom", u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb"};
// Both weekday tables start on Sunday, matching the index that formatDateTimeParts computes.
constexpr QStringView kWeekdaysLong[] = {u"domingo", u"segunda-feira", u"terça-feira", u"quarta-feira",
                                         u"quinta-feira", u"sexta-feira", u"sábado"};
// Month tables are indexed by month - 1, so the date must be valid.
constexpr QStringView kMonthsShort[] = {u"jan", u"fev", u"mar", u"abr", u"mai", u"jun",
                                        u"jul", u"ago", u"set", u"out", u"nov", u"dez"};
constexpr QStringView kMonthsLong[] = {u"janeiro", u"fevereiro", u"março", u"abril", u"maio", u"junho",
                                       u"julho", u"agosto", u"setembro", u"outubro", u"novembro", u"dezembro"};

// Pads but never cuts: a number wider than the width is written in full.
QString pad(int n, int width)
{
    return QString::number(n).rightJustified(width, u'0');
}

bool startsWithAt(const QString& s, qsizetype i, QLatin1String what)
{
    return QStringView(s).mid(i).startsWith(what, Qt::CaseInsensitive);
}

// Whether the format asks for the 12-hour clock (am/pm or a/p outside quotes).
bool usesTwelveHourClock(const QString& format)
{
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'"' || c == u'\'') {
            takeQuoted(format, i);
            continue;
        }
        if (startsWithAt(format, i, QLatin1String("am/pm")) || startsWithAt(format, i, QLatin1String("a/p")))
            return true;
        ++i;
    }
    return false;
}

// Counts equal letters from i, ignoring case, so "Mm" is one token of two. Callers cap the count
// where a token has a longest form, and the rest of the run starts a new token.
qsizetype runLength(const QString& s, qsizetype i)
{
    const QChar c = s[i].toLower();
    qsizetype n = 1;
    while (i + n < s.size() && s[i + n].toLower() == c)
        ++n;
    return n;
}

// Expects a valid date and time, which the public overloads check. Letters that are not tokens,
// and quoted text, are copied as they stand.
QString formatDateTimeParts(const QString& format, const QDate& date, const QTime& time)
{
    if (format.isEmpty()) {
        const QString d = formatDateTimeParts(QStringLiteral("dd/mm/yyyy"), date, time);
        // An empty format shows the time only if it is not midnight, so a plain date carries no
        // 00:00:00.
        return time == QTime(0, 0) ? d : d + u' ' + formatDateTimeParts(QStringLiteral("hh:nn:ss"), date, time);
    }
    // Found before the walk, because am/pm usually stands after the hour it affects.
    const bool twelveHour = usesTwelveHourClock(format);
    const int weekday = date.dayOfWeek() % 7; // 0 Sunday .. 6 Saturday
    QString out;
    // In "dd/mm/yyyy hh:mm" the first mm is the month and the second the minutes. Separators and
    // quoted text leave the flag alone; any other token clears it.
    bool afterHour = false; // the previous token was h or hh: m/mm mean minutes
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'"' || c == u'\'') {
            out += takeQuoted(format, i);
            continue;
        }
        const qsizetype run = runLength(format, i);
        bool hourToken = false;
        switch (c.toLower().unicode()) {
        case u'd': {
            // Five letters give the short date and six the long one, such as "segunda-feira, 1 de
            // janeiro de 2024"; both are written by a nested call with a fixed format.
            const qsizetype n = std::min<qsizetype>(run, 6);
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += pad(date.day(), 2);
            else if (n == 3)
                out += kWeekdaysShort[weekday];
            else if (n == 4)
                out += kWeekdaysLong[weekday];
            else if (n == 5)
                out += formatDateTimeParts(QStringLiteral("dd/mm/yyyy"), date, time);
            else
                out += formatDateTimeParts(QStringLiteral("dddd\", \"d\" de \"mmmm\" de \"yyyy"), date, time);
            i += n;
            break;
        }
        case u'm': {
            const qsizetype n = std::min<qsizetype>(run, 4);
            // Only one or two letters can mean minutes; mmm and mmmm are month names even right
            // after an hour.
            if (n <= 2 && afterHour)
                out += n == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            else if (n <= 2)
                out += n == 1 ? QString::number(date.month()) : pad(date.month(), 2);
            else if (n == 3)
                out += kMonthsShort[date.month() - 1];
            else
                out += kMonthsLong[date.month() - 1];
            i += n;
            break;
        }
        case u'y':
            out += run <= 2 ? pad(date.year() % 100, 2) : pad(date.year(), 4);
            i += run;
            break;
        case u'h': {
            const qsizetype n = std::min<qsizetype>(run, 2);
            int hour = time.hour();
            if (twelveHour) {
                // The 12-hour clock has no hour 0: 0 and 12 both show as 12, and 13 shows as 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += n == 1 ? QString::number(hour) : pad(hour, 2);
            hourToken = true;
            i += n;
            break;
        }
        case u'n': {
            const qsizetype n = std::min<qsizetype>(run, 2);
            out += n == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            i += n;
            break;
        }
        case u's': {
            const qsizetype n = std::min<qsizetype>(run, 2);
            out += n == 1 ? QString::number(time.second()) : pad(time.second(), 2);
            i += n;
            break;
        }
        case u'z': {
            const qsizetype n = run >= 3 ? 3 : 1;
            out += n == 1 ? QString::number(time.msec()) : pad(time.msec(), 3);
            i += n;
            break;
        }
        case u't': {
            const qsizetype n = std::min<qsizetype>(run, 2);
            out += formatDateTimeParts(n == 1 ? QStringLiteral("hh:nn") : QStringLiteral("hh:nn:ss"), date, time);
            i += n;
            break;
        }
        case u'a':
            if (startsWithAt(format, i, QLatin1String("am/pm"))) {
                // The marker is copied out of the format, so its case is kept: AM/PM writes AM or
                // PM, am/pm writes am or pm.
                out += time.hour() < 12 ? format.mid(i, 2) : format.mid(i + 3, 2);
                i += 5;
            } else if (startsWithAt(format, i, QLatin1String("a/p"))) {
                out += time.hour() < 12 ? format[i] : format[i + 2];
                i += 3;
            } else {
                out += c;
                ++i;
                continue; // a literal letter keeps the hour context
            }
            break;
        default:
            out += c;
            ++i;
            continue; // literals keep the hour context
        }
        // Reached only by real tokens; literals have already gone on to the next round through
        // continue.
        afterHour = hourToken;
    }
    return out;
}

std::optional<QDate> readDate(QStringView text)
{
    // The back reference requires the same separator twice, so 01/02-2024 is refused, as are
    // three-digit years.
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2})([/.\-])(\d{1,2})\2(\d{4}|\d{1,2})$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.capturedView(4).toInt();
    if (m.capturedView(4).size() <= 2) {
        // Short years are placed at most 50 years ahead of today. If the current year is 2024, 74
        // becomes 2074, while 75 would be 51 years ahead and becomes 1975. The result therefore
        // shifts with the system date.
        year += 2000;
        if (year - QDate::currentDate().year() > 50)
            year -= 100;
    }
    // The pattern checks only the shape; QDate refuses days that do not exist, such as 31/02.
    const QDate date(year, m.capturedView(3).toInt(), m.capturedView(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> readTime(QStringView text)
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int seconds = m.capturedView(3).isEmpty() ? 0 : m.capturedView(3).toInt();
    // Seconds default to 0, and QTime refuses values out of range, such as 24:00 or 12:60.
    const QTime time(m.capturedView(1).toInt(), m.capturedView(2).toInt(), seconds);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

// ---------------------------------------------------------------------------

QString formatFloat(const QString& format, double value)
{
    // NaN and infinities have no decimal digits to place, so the format is ignored for them.
    if (format.isEmpty() || !std::isfinite(value))
        return floatToStr(value);
    return formatDigits(format, value < 0, digitsOf(value));
}

QString formatFloat(const QString& format, Currency value)
{
    if (format.isEmpty())
        return value.toString();
    return formatDigits(format, value.raw() < 0, digitsOf(value));
}

QString formatFloat(const QString& format, qint64 value)
{
    if (format.isEmpty())
        return QString::number(value);
    return formatDigits(format, value < 0, digitsOf(value));
}

QString floatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Also catches negative zero, and keeps zero out of the scientific branch, where it would fall
    // for being below 1e-5.
    if (value == 0)
        return QStringLiteral("0");
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-5 && magnitude < 1e15) {
        QString s = QString::number(value, 'f', QLocale::FloatingPointShortest);
        s.replace(u'.', u',');
        return s;
    }
    // Scientific: Qt writes "1.5e+20"; the system writes "1,5E20".
    const QString s = QString::number(value, 'e', QLocale::FloatingPointShortest);
    const qsizetype e = s.indexOf(u'e');
    QString mantissa = s.left(e);
    mantissa.replace(u'.', u',');
    // Going through an integer drops the plus sign and leading zeros of the exponent: "+20"
    // becomes 20 and "-07" becomes -7.
    return mantissa + u'E' + QString::number(QStringView(s).mid(e + 1).toInt());
}

QString currToStr(Currency value)
{
    return value.toString();
}

// Splits typed text into sign and plain digits without converting, so no precision is lost here.
// Either digit part may be empty, as in ",5", but not both.
std::optional<NumberText> splitNumberText(const QString& input)
{
    QString text = input.trimmed();
    NumberText result;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        result.negative = text[0] == u'-';
        text = text.mid(1).trimmed();
    }
    if (text.isEmpty())
        return std::nullopt;

    // The comma is the decimal sign unless the text has exactly one dot, no comma, and does not
    // look like a thousands group.
    QChar decimal = u',';
    const qsizetype point = text.indexOf(u'.');
    if (!text.contains(u',') && point >= 0 && text.count(u'.') == 1) {
        // "1.234" is a thousands group; "1234.5", "0.125" and "1234.567"
        // have a decimal point.
        const qsizetype before = point;
        const qsizetype after = text.size() - point - 1;
        const bool thousandsGroup = after == 3 && before >= 1 && before <= 3 && text[0] != u'0';
        if (!thousandsGroup)
            decimal = u'.';
    }
    // Only the last separator splits. In "1,2,3" the integer part keeps a comma and fails the
    // digit test below; "1.234,5" gives 1234 and 5.
    const qsizetype sep = text.lastIndexOf(decimal);
    QString intPart = sep >= 0 ? text.left(sep) : text;
    const QString fracPart = sep >= 0 ? text.mid(sep + 1) : QString();
    if (decimal == u',')
        intPart.remove(u'.');
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;
    auto allDigits = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (!allDigits(intPart) || !allDigits(fracPart))
        return std::nullopt;
    result.intDigits = intPart;
    result.fracDigits = fracPart;
    return result;
}

std::optional<double> strToFloat(const QString& input)
{
    const QString text = input.trimmed();
    QString mantissa = text;
    QString exponent;
    const qsizetype e = text.indexOf(u'E', 0, Qt::CaseInsensitive);
    if (e >= 0) {
        // Limits the exponent to an optional sign and one to four digits, so a bare "1e" is
        // refused.
        static const QRegularExpression exponentRe(QStringLiteral(R"(^[+-]?\d{1,4}$)"));
        exponent = text.mid(e + 1);
        if (!exponentRe.match(exponent).hasMatch())
            return std::nullopt;
        mantissa = text.left(e);
    }
    const std::optional<NumberText> n = splitNumberText(mantissa);
    if (!n)
        return std::nullopt;
    QString c = (n->negative ? QStringLiteral("-") : QString()) + (n->intDigits.isEmpty() ? QStringLiteral("0") : n->intDigits);
    if (!n->fracDigits.isEmpty())
        c += u'.' + n->fracDigits;
    if (!exponent.isEmpty())
        c += u'e' + exponent;
    bool ok = false;
    const double value = c.toDouble(&ok);
    // A number too large for a double, such as 1e999, counts as unreadable instead of becoming
    // infinity.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString formatDateTime(const QString& format, const QDateTime& dt)
{
    // Invalid values give an empty text. The check also protects the name tables, since an invalid
    // date has month 0 and would index them at -1.
    if (!dt.isValid())
        return {};
    return formatDateTimeParts(format, dt.date(), dt.time());
}

QString formatDateTime(const QString& format, const QDate& date)
{
    if (!date.isValid())
        return {};
    return formatDateTimeParts(format, date, QTime(0, 0));
}

QString formatDateTime(const QString& format, const QTime& time)
{
    if (!time.isValid())
        return {};
    // The formatter needs a valid date even for a time alone; date tokens in the format would
    // print 30/12/1899.
    return formatDateTimeParts(format, QDate(1899, 12, 30), time);
}

QString dateToStr(const QDate& date)
{
    return formatDateTime(QStringLiteral("dd/mm/yyyy"), date);
}

QString timeToStr(const QTime& time)
{
    return formatDateTime(QStringLiteral("hh:nn:ss"), time);
}

QString dateTimeToStr(const QDateTime& dt)
{
    // The empty format selects the date, followed by the time unless it is midnight.
    return formatDateTime(QString(), dt);
}

std::optional<QDate> strToDate(const QString& text)
{
    return readDate(QStringView(text).trimmed());
}

std::optional<QTime> strToTime(const QString& text)
{
    return readTime(QStringView(text).trimmed());
}

std::optional<QDateTime> strToDateTime(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    // The first white space separates date from time. The text is already trimmed, so a blank at
    // the front cannot leave the date part empty unless the whole text is.
    qsizetype blank = 0;
    while (blank < t.size() && !t[blank].isSpace())
        ++blank;
    const std::optional<QDate> date = readDate(t.left(blank));
    if (!date)
        return std::nullopt;
    const QStringView rest = t.mid(blank).trimmed();
    // A date on its own is accepted, but a time on its own is not, because the first part has to
    // read as a date.
    if (rest.isEmpty())
        return makeDateTime(*date);
    const std::optional<QTime> time = readTime(rest);
    if (!time)
        return std::nullopt;
    return makeDateTime(*date, *time);
}

} // namespace vemo
