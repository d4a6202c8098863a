/*
 * Converts between texts, numbers and dates by the Jet engine's conventions. The ISO date
 * functions all go through parseIsoParts, which alone decides what a valid text is. Date serials
 * are days counted from serialBase, with the time of day as the fraction, and fromSerial and
 * toSerial must agree on how that fraction reads before day zero. Numbers come from texts in two
 * ways: parseNumber takes the whole text or fails, while val reads as much of the front as makes a
 * number and gives 0 otherwise; both share parseRadix for &H and &O.
 */
#include "JetConvert.h"

#include <QLocale>

#include <cmath>

namespace {

// Day zero of the serials: 1900-01-01 is 2, and 1899-12-29 is -1.
const QDate serialBase(1899, 12, 30);

// Reads exactly count digits and refuses to run past length. On failure value may hold a partial
// result.
bool digitsAt(const char* s, qsizetype length, qsizetype pos, int count, int& value)
{
    if (pos + count > length)
        return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isRadixDigit(QChar c, int radix)
{
    const char16_t u = c.unicode();
    if (radix == 8)
        return u >= '0' && u <= '7';
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// The count of digits written matters as well as the value: FFFF gives -1, but 0FFFF has five
// digits and stays 65535. Octal values are never wrapped to negative.
bool parseRadix(QStringView digits, int radix, double& value)
{
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok, radix);
    if (!ok)
        return false;
    // &HFFFF and &HFFFFFFFF are the negative 16- and 32-bit values, as in Jet.
    if (digits.size() <= 4 && radix == 16 && v > 0x7FFF)
        value = double(qint16(v));
    else if (digits.size() <= 8 && radix == 16 && v > 0x7FFFFFFF)
        value = double(qint32(v));
    else
        value = double(v);
    return true;
}

} // namespace

// Takes a date alone (midnight), or with a time to the minute, to the second or with a fraction.
// The length tests come before the fixed positions are read, since s need not end in a zero byte.
// date and time are written only on success.
bool JetConvert::parseIsoParts(const char* s, qsizetype n, QDate& date, QTime& time)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    if (n < 10 || !digitsAt(s, n, 0, 4, y) || s[4] != '-' || !digitsAt(s, n, 5, 2, mo) || s[7] != '-'
        || !digitsAt(s, n, 8, 2, d))
        return false;
    if (n > 10) {
        if ((s[10] != ' ' && s[10] != 'T') || n < 16 || !digitsAt(s, n, 11, 2, h) || s[13] != ':'
            || !digitsAt(s, n, 14, 2, mi))
            return false;
        qsizetype pos = 16;
        if (n > 16) {
            if (s[16] != ':' || !digitsAt(s, n, 17, 2, sec))
                return false;
            pos = 19;
            if (n > 19 && s[19] == '.') {
                pos = 20;
                int scale = 100;
                while (pos < n && s[pos] >= '0' && s[pos] <= '9') {
                    // The scale runs 100, 10, 1 and then 0, so digits past the third are accepted
                    // but add nothing: ".1239" is 123 ms, cut and not rounded.
                    ms += (s[pos] - '0') * scale;
                    scale /= 10;
                    ++pos;
                }
            }
        }
        // Anything left over, such as a zone suffix, refuses the whole text.
        if (pos != n)
            return false;
    }
    // The shape alone lets through 2023-02-29 or 25:00; the calendar check stops them.
    if (!QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, sec, ms))
        return false;
    date = QDate(y, mo, d);
    time = QTime(h, mi, sec, ms);
    return true;
}

QDateTime JetConvert::parseIsoDateTime(const char* s, qsizetype n)
{
    QDate date;
    QTime time;
    return parseIsoParts(s, n, date, time) ? QDateTime(date, time) : QDateTime();
}

bool JetConvert::isIsoDateTime(const char* s, qsizetype n)
{
    QDate date;
    QTime time;
    return parseIsoParts(s, n, date, time);
}

QDateTime JetConvert::parseIsoDateTime(QStringView text)
{
    // Must match the size of buf, which the loop below fills without further checks.
    if (text.size() > 40)
        return QDateTime();
    char buf[40];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Narrowing to char would turn some other characters into digits: U+0130 would become '0'.
        if (c > 0x7F)
            return QDateTime();
        buf[i] = char(c);
    }
    return parseIsoDateTime(buf, text.size());
}

QString JetConvert::isoText(const QDateTime& dateTime)
{
    // Milliseconds are dropped here.
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime JetConvert::fromSerial(double serial, bool* ok)
{
    // Jet's range: years 100 to 9999.
    if (!std::isfinite(serial) || serial <= -657435.0 || serial >= 2958466.0) {
        if (ok)
            *ok = false;
        return QDateTime();
    }
    const double days = std::trunc(serial);
    // Worked to the whole second. For -1.25, days is -1 and the fraction gives 21600 seconds, so
    // the result is 1899-12-29 06:00.
    qint64 seconds = qint64(std::llround(std::fabs(serial - days) * 86400.0));
    qint64 wholeDays = qint64(days);
    // The fraction is a time of the day, forward from its midnight whatever
    // the sign: a time that rounds to the next midnight is the next day.
    if (seconds >= 86400) {
        // 0.999999 of a day rounds to 86400 seconds, which QTime cannot hold as a time of the same
        // day; it becomes midnight of day 1.
        seconds -= 86400;
        wholeDays += 1;
    }
    if (ok)
        *ok = true;
    return QDateTime(serialBase.addDays(wholeDays), QTime(0, 0).addSecs(int(seconds)));
}

double JetConvert::toSerial(const QDateTime& dateTime)
{
    const qint64 days = serialBase.daysTo(dateTime.date());
    const double fraction = QTime(0, 0).msecsTo(dateTime.time()) / 86400000.0;
    // Before day zero the fraction is subtracted, the mirror of fromSerial: 1899-12-29 06:00 is
    // -1.25, not -0.75.
    return days < 0 ? double(days) - fraction : double(days) + fraction;
}

QString JetConvert::numberText(double value)
{
    // Below 1e15 a whole number is written with all its digits and no exponent; the bound also
    // keeps the cast to qint64 in range.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads as 0.3.
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

double JetConvert::roundHalfEven(double value)
{
    const double r = std::round(value);  // half away from zero
    // Half of a tie is never itself a tie, so rounding it and doubling gives the even neighbour:
    // 2.5 becomes 2 * round(1.25) = 2, and 3.5 becomes 2 * round(1.75) = 4.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return r;
}

// The result counts only when this returns true; infinities and NaN are refused.
bool JetConvert::parseNumber(QStringView text, double& value)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.size() > 2 && t[0] == QLatin1Char('&')) {
        const QChar kind = t[1].toUpper();
        if (kind == QLatin1Char('H'))
            return parseRadix(t.mid(2), 16, value);
        if (kind == QLatin1Char('O'))
            return parseRadix(t.mid(2), 8, value);
        return false;
    }
    bool ok = false;
    value = QLocale::c().toDouble(t, &ok);
    if (ok)
        return std::isfinite(value);
    // A decimal comma is tried only after the plain reading has failed: "12,5" is 12.5. With a dot
    // also present the text is refused here.
    if (t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('.'))) {
        QString dotted = t.toString();
        dotted.replace(QLatin1Char(','), QLatin1Char('.'));
        value = QLocale::c().toDouble(dotted, &ok);
        return ok && std::isfinite(value);
    }
    return false;
}

// Blanks are dropped even between digits, so "1 2 3abc" is 123. A comma ends the number: "1,5" is
// 1.
double JetConvert::val(QStringView text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (!isBlank(c))
            s.append(c);
    }
    if (s.size() > 1 && s[0] == QLatin1Char('&')) {
        const QChar kind = s[1].toUpper();
        const int radix = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (radix == 0)
            return 0;
        qsizetype end = 2;
        while (end < s.size() && isRadixDigit(s[end], radix))
            ++end;
        double v = 0;
        // Digits are taken up to the first that does not fit the radix; none at all, or a value
        // too large for 64 bits, gives 0.
        return end > 2 && parseRadix(QStringView(s).mid(2, end - 2), radix, v) ? v : 0;
    }
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    const qsizetype digitsStart = i;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
        ++i;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
            ++i;
    }
    // No digit was read, only perhaps a sign or a lone dot.
    if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == QLatin1Char('.')))
        return 0;
    qsizetype end = i;
    if (i < s.size() && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        qsizetype k = i + 1;
        if (k < s.size() && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
            ++k;
        // The exponent counts only if a digit follows; otherwise end stays before the letter, and
        // "12E+" is 12.
        if (k < s.size() && s[k].isDigit()) {
            while (k < s.size() && s[k].isDigit() && s[k].unicode() < 128)
                ++k;
            end = k;
        }
    }
    QString number = s.left(end);
    number.replace(QLatin1Char('D'), QLatin1Char('E')).replace(QLatin1Char('d'), QLatin1Char('E'));
    bool ok = false;
    const double v = QLocale::c().toDouble(number, &ok);
    return ok ? v : 0;
}
