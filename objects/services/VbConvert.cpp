/*
 * Turns variant values into text and reads text back as numbers, currency amounts, Booleans and
 * dates. Text written in the suite's settings goes through parseLocaleDecimal, which yields plain
 * decimal digits with a scale; from there one path builds a double and the other a currency amount
 * in pure integer arithmetic. vbVal stands apart: it takes a leading number with a fixed "." and
 * ignores the settings. Both readers share readExponent and the whole-number shortcut. Nothing is
 * cached here: separators, date pattern and day/month order are asked from LocaleSettings on each
 * call.
 */
#include "VbConvert.h"

#include "DecimalText.h"
#include "LocaleSettings.h"
#include "VbVariant.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTime>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Space and tab are the only blanks vbVal skips, so a line break in front of a number makes it
// answer 0.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Limited to "0" to "9" on purpose of the arithmetic: QChar::isDigit also accepts digits of other
// scripts, for which subtracting u'0' would give a wrong value.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A sign and at most fifteen digits name a whole number a double holds
// exactly; the lists read such numbers (ids, days, months) in every cell,
// and the locale's general reader costs many times what the digits do.
std::optional<double> exactWholeNumber(QStringView text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+')))
        text = text.mid(1);
    // Fifteen digits reach at most 999999999999999, below 2^53 (9007199254740992), so the
    // conversion to double loses nothing and the qint64 total cannot overflow.
    if (text.isEmpty() || text.size() > 15)
        return std::nullopt;
    qint64 whole = 0;
    for (QChar c : text) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        whole = whole * 10 + (c.unicode() - u'0');
    }
    return negative ? -double(whole) : double(whole);
}

// A number read from a text, kept as its decimal digits so that money never
// passes through binary floating point on its way to a Currency.
struct DecimalNumber
{
    bool negative = false;
    QString digits;        // integer digits followed by fraction digits
    // Counts how many of the digits stand after the decimal sign: "1.250" is digits "1250" with 3
    // here.
    int fractionDigits = 0;
    // Power of ten applied on top of the fraction, so the value is digits * 10^(exponent -
    // fractionDigits).
    int exponent = 0;

    double toDouble() const
    {
        // Plain whole numbers skip the text round trip; sixteen or more digits make
        // exactWholeNumber decline and fall through to the general reader.
        if (fractionDigits == 0 && exponent == 0) {
            const std::optional<double> whole = exactWholeNumber(digits);
            if (whole)
                return negative ? -*whole : *whole;
        }
        // Rebuilds the number in C notation whatever separators the source text had: digits
        // "12345" with 2 fraction digits become "123.45e0", and ".5" becomes "0.5e0".
        QString s = negative ? QStringLiteral("-") : QString();
        const QString whole = digits.left(digits.size() - fractionDigits);
        s += whole.isEmpty() ? QStringLiteral("0") : whole;
        if (fractionDigits > 0)
            s += QLatin1Char('.') + digits.right(fractionDigits);
        s += QLatin1Char('e') + QString::number(exponent);
        return QLocale::c().toDouble(s);
    }
};

// Reads an optional exponent ("E", "e", "D" or "d", a sign, digits) at
// position i; leaves i unchanged when what stands there is no exponent.
bool readExponent(const QString& t, qsizetype& i, int& exponent)
{
    if (i >= t.size())
        return false;
    const QChar e = t[i].toUpper();
    if (e != QLatin1Char('E') && e != QLatin1Char('D'))
        return false;
    qsizetype j = i + 1;
    bool negative = false;
    if (j < t.size() && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-'))) {
        negative = t[j] == QLatin1Char('-');
        ++j;
    }
    // An "E" or "D" without a digit behind it is no exponent. Since i has not moved yet, vbVal
    // reads "12E" as 12, while parseLocaleDecimal finds the letter left over and rejects the text.
    if (j >= t.size() || !isAsciiDigit(t[j]))
        return false;
    qint64 value = 0;
    while (j < t.size() && isAsciiDigit(t[j])) {
        // Once the value reaches 100000 further digits are consumed but no longer added, so it
        // stays below 1000000 and fits an int however long the exponent is written.
        if (value < 100000)
            value = value * 10 + t[j].digitValue();
        ++j;
    }
    exponent = int(negative ? -value : value);
    i = j;
    return true;
}

// The whole text as a number with the given decimal sign and group mark.
bool parseLocaleDecimal(const QString& text, QChar decimalSign, QChar groupMark, DecimalNumber& out)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    DecimalNumber n;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        n.negative = t[i] == QLatin1Char('-');
        ++i;
    }
    bool anyDigit = false;
    while (i < t.size()) {
        const QChar c = t[i];
        if (isAsciiDigit(c)) {
            n.digits += c;
            anyDigit = true;
        } else if (c == groupMark && anyDigit && groupMark != decimalSign) {
            // Group marks are accepted wherever they stand between digits of
            // the whole part, as the original's number reading accepts them.
        } else {
            break;
        }
        ++i;
    }
    // Digits go on into the same string and only the count tells where the fraction begins. With
    // "," as decimal sign and "." as group mark, "1.234,5" gives digits "12345" and fractionDigits
    // 1.
    if (i < t.size() && t[i] == decimalSign) {
        ++i;
        while (i < t.size() && isAsciiDigit(t[i])) {
            n.digits += t[i];
            ++n.fractionDigits;
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit)
        return false;
    readExponent(t, i, n.exponent);
    // The whole text must be used up; a second decimal sign, a letter or a group mark inside the
    // fraction stops the scan early and is refused here.
    if (i != t.size())
        return false;
    // The result is written only on success, so a failed reading leaves the caller's number as it
    // was.
    out = n;
    return true;
}

// Exact conversion to ten-thousandths with ties to the even digit.
bool decimalToCurrency(const DecimalNumber& n, Currency& out)
{
    QString digits = n.digits;
    qsizetype firstNonZero = 0;
    while (firstNonZero < digits.size() && digits[firstNonZero] == QLatin1Char('0'))
        ++firstNonZero;
    // Leading zeros are dropped first, because the length checks below judge the size of the
    // number by its digit count.
    digits = digits.mid(firstNonZero);
    if (digits.isEmpty()) {
        out = Currency();
        return true;
    }
    // raw = digits * 10^shift
    const qint64 shift = qint64(n.exponent) - n.fractionDigits + 4;
    // Limits of a currency amount in ten-thousandths.
    const __int128 limit = n.negative ? __int128(std::numeric_limits<qint64>::max()) + 1
                                      : __int128(std::numeric_limits<qint64>::max());
    // Up to 20 digits pass the length checks, more than 64 bits can hold, so the total is built in
    // 128 bits and compared with the limit at the end.
    __int128 magnitude = 0;
    if (shift >= 0) {
        // Checked before multiplying, so a huge exponent such as "1E999999" fails at once instead
        // of looping and overflowing.
        if (digits.size() + shift > 20)
            return false;
        for (QChar c : digits)
            magnitude = magnitude * 10 + c.digitValue();
        for (qint64 k = 0; k < shift; ++k)
            magnitude *= 10;
    } else {
        const qint64 dropped = -shift;
        // Number of leading digits that survive. "1.23455" has shift -1, so kept is 5, the
        // magnitude is 12345 and the first dropped digit is 5. That is an exact half on an odd
        // number, which goes up to 1.2346; "1.23445" stays at 1.2344. A negative value means that
        // even the first digit lies beyond the rounding position.
        const qsizetype kept = digits.size() - dropped;
        if (kept > 20)
            return false;
        for (qsizetype k = 0; k < kept; ++k)
            magnitude = magnitude * 10 + digits[k].digitValue();
        // The first dropped digit decides; a dropped part of exactly one half
        // goes to the even neighbour.
        const int first = kept >= 0 ? digits[kept].digitValue() : 0;
        bool restNonZero = false;
        // A non-zero digit after the first dropped one lifts a 5 above one half, so 1.234451
        // rounds up to 1.2345 although 12344 is even.
        for (qsizetype k = qMax<qsizetype>(kept + 1, 0); k < digits.size(); ++k) {
            if (digits[k] != QLatin1Char('0')) {
                restNonZero = true;
                break;
            }
        }
        if (kept < 0) {
            // Everything lies below the first dropped position: less than half.
        } else if (first > 5 || (first == 5 && restNonZero) || (first == 5 && (magnitude % 2) == 1)) {
            magnitude += 1;
        }
    }
    // Compared after rounding, since rounding up can itself cross the limit. The negative side
    // allows one more unit, the lowest qint64.
    if (magnitude > limit)
        return false;
    const qint64 raw = n.negative ? qint64(-magnitude) : qint64(magnitude);
    out = Currency::fromRaw(raw);
    return true;
}

QString doubleText(double d, int significantDigits)
{
    // Catches negative zero as well, which would otherwise be written "-0"; infinities and NaN
    // also become "0".
    if (d == 0.0 || !std::isfinite(d))
        return QStringLiteral("0");
    // Rounding to the given digits hides binary noise: 0.1 + 0.2 at 15 digits reads 0.3.
    QString s = QString::number(d, 'g', significantDigits);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    s.replace(QLatin1Char('.'), LocaleSettings::decimalSeparator());
    return s;
}

QString timeText(const QTime& t)
{
    return t.toString(QStringLiteral("H:mm:ss"));
}

bool allDigits(const QString& s)
{
    // An empty part counts as no number, which makes vbIsDateOrdered refuse "1//2003".
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

} // namespace

QString vbText(const QVariant& value)
{
    if (vbIsEmpty(value) || vbIsNull(value))
        return QString();
    // Currency is compared as a registered type because its id is given at run time and cannot be
    // a case label.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toShortString(LocaleSettings::decimalSeparator());
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::LongLong:
        // Reads the stored integer in place; the cast is valid because the case has already fixed
        // the stored type.
        return decimalText(*static_cast<const qint64*>(value.constData()));
    case QMetaType::Int:
        return decimalText(qint64(*static_cast<const int*>(value.constData())));
    case QMetaType::Short:
    case QMetaType::Long:
        return decimalText(value.toLongLong());
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return decimalText(value.toULongLong());
    case QMetaType::Double:
        return doubleText(value.toDouble(), 15);
    case QMetaType::Float:
        // A float carries about seven significant digits; fifteen would show the noise of its
        // widening to double.
        return doubleText(double(value.toFloat()), 7);
    case QMetaType::QDate:
        return value.toDate().toString(LocaleSettings::shortDatePattern());
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        QString s = dt.date().toString(LocaleSettings::shortDatePattern());
        if (dt.time() != QTime(0, 0))
            s += QLatin1Char(' ') + timeText(dt.time());
        return s;
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

// Copies the accepted characters into a normalised text and converts that, so " 12.5 km" gives
// 12.5 and "1,5" gives 1.
double vbVal(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    QString c;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        c += text[i];
        ++i;
    }
    bool anyDigit = false;
    while (i < text.size() && isAsciiDigit(text[i])) {
        c += text[i++];
        anyDigit = true;
    }
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        c += QLatin1Char('.');
        ++i;
        while (i < text.size() && isAsciiDigit(text[i])) {
            c += text[i++];
            anyDigit = true;
        }
    }
    // A sign or a point alone is no number, so "-" and "." give 0.
    if (!anyDigit)
        return 0.0;
    int exponent = 0;
    // The exponent is rewritten with "e", as the C locale does not read the "D" form: "1D3"
    // becomes "1e3", which is 1000.
    if (readExponent(text, i, exponent))
        c += QLatin1Char('e') + QString::number(exponent);
    // Succeeds for a short whole number; a point or an exponent in c makes it decline.
    if (const std::optional<double> whole = exactWholeNumber(c))
        return *whole;
    bool ok = false;
    const double d = QLocale::c().toDouble(c, &ok);
    if (ok)
        return d;
    // Out of the double range: the sign decides between the two infinities.
    return c.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                          : std::numeric_limits<double>::infinity();
}

bool vbLocaleNumber(const QString& text, double& out)
{
    DecimalNumber n;
    if (!parseLocaleDecimal(text, LocaleSettings::decimalSeparator(), LocaleSettings::thousandsSeparator(), n))
        return false;
    out = n.toDouble();
    // The value is stored before this test, so out has a meaning only when the answer is true.
    return std::isfinite(out);
}

bool vbTextToCurrency(const QString& text, Currency& out)
{
    DecimalNumber n;
    if (!parseLocaleDecimal(text, LocaleSettings::decimalSeparator(), LocaleSettings::thousandsSeparator(), n))
        return false;
    // Goes from digits straight to ten-thousandths without a double in between; out is untouched
    // when the amount does not fit.
    return decimalToCurrency(n, out);
}

bool vbIsNumeric(const QVariant& value)
{
    if (vbIsEmpty(value) || vbIsNull(value))
        return false;
    if (value.metaType() == QMetaType::fromType<Currency>())
        return true;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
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
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        double d = 0;
        // Texts are judged by really reading them, so this answer and vbLocaleNumber cannot
        // disagree.
        return vbLocaleNumber(vbText(value), d);
    }
    default:
        return false;
    }
}

// The kinds are tested from special to general, and each exit goes through the lambda so that *ok
// is set whenever the caller passed a pointer.
bool vbToBool(const QVariant& value, bool* ok)
{
    auto answer = [ok](bool result, bool valid) {
        if (ok)
            *ok = valid;
        return result;
    };
    if (vbIsEmpty(value))
        return answer(false, true);
    if (vbIsNull(value))
        return answer(false, false);
    if (value.metaType() == QMetaType::fromType<Currency>())
        return answer(value.value<Currency>().raw() != 0, true);
    // From here on the type decides: a Boolean is returned as it is, and texts are handled before
    // vbIsNumeric so that the words are tried before the number.
    if (value.metaType().id() == QMetaType::Bool)
        return answer(value.toBool(), true);
    if (value.metaType().id() == QMetaType::QString || value.metaType().id() == QMetaType::QByteArray) {
        const QString t = vbText(value).trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0)
            return answer(true, true);
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0)
            return answer(false, true);
        double d = 0;
        if (vbLocaleNumber(t, d))
            return answer(d != 0.0, true);
        return answer(false, false);
    }
    // Only non-text types arrive here; dates and other types fail this test and end as a
    // conversion error.
    if (vbIsNumeric(value))
        return answer(value.toDouble() != 0.0, true);
    return answer(false, false);
}

qint32 vbWidenYear(const QString& yearText)
{
    // Only the last two characters count, so "103" gives 3 and thus 2003, and "5" gives 2005.
    const qint32 twoDigits = qint32(vbVal(yearText.right(2)));
    return twoDigits > 50 ? 1900 + twoDigits : 2000 + twoDigits;
}

bool vbIsDateOrdered(const QString& text, bool monthFirst, QDate* date)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    QString normal = t;
    // All three separators are folded into one, so mixed forms such as "1-2.2003" are split as
    // well.
    normal.replace(QLatin1Char('-'), QLatin1Char('/'));
    normal.replace(QLatin1Char('.'), QLatin1Char('/'));
    const QStringList parts = normal.split(QLatin1Char('/'));
    for (const QString& p : parts) {
        // Refuses signs, blanks inside the text and times of day, since each part must be digits
        // alone.
        if (!allDigits(p))
            return false;
    }
    QDate found;
    if (parts.size() == 2) {
        // Month and year.
        if (parts[0].size() > 2 || parts[1].size() != 4)
            return false;
        found = QDate(parts[1].toInt(), parts[0].toInt(), 1);
    } else if (parts.size() == 3) {
        // The length limits keep toInt far from overflow and decide which part may be the year: a
        // text starting with a four-digit year is refused.
        if (parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() > 4)
            return false;
        const int first = parts[0].toInt();
        const int second = parts[1].toInt();
        const int year = parts[2].size() < 4 ? vbWidenYear(parts[2]) : parts[2].toInt();
        // Only a real day in the language's own order is a date: swapping
        // day and month would store a day the user never meant.
        found = monthFirst ? QDate(year, first, second) : QDate(year, second, first);
    } else {
        return false;
    }
    // QDate does the calendar check: "31/12/99" read day first is 31 December 1999, but read month
    // first it asks for month 31 and fails. The year test turns down four-digit years such as
    // "0050".
    if (!found.isValid() || found.year() < 100)
        return false;
    // Reached only for a real date, so a refused text leaves *date as it was.
    if (date)
        *date = found;
    return true;
}

bool vbIsDate(const QString& text, QDate* date)
{
    return vbIsDateOrdered(text, LocaleSettings::monthFirst(), date);
}
