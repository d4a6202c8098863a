/*
 * Converts, parses, rounds and prints amounts held as a count of ten-thousandths in a qint64. The
 * rounding methods work on the magnitude and put the sign back last, so that amounts below zero
 * mirror those above. Sums that may pass 64 bits are done in 128, and rounded and roundedHalfEven
 * check the range before narrowing. Failure shows in two ways: tryParse returns false, while
 * fromDouble, fromInt and the two rounding methods throw the overflow error.
 */
#include "Currency.h"

#include "DecimalText.h"
#include "Q4Error.h"

#include <cmath>
#include <limits>

namespace {

Q4Error overflow()
{
    return Q4Error(errOverflow, QStringLiteral("Overflow"));
}

constexpr __int128 rawMax = std::numeric_limits<qint64>::max();
constexpr __int128 rawMin = std::numeric_limits<qint64>::min();

// The magnitude of a raw amount; the minimum has no positive qint64.
constexpr quint64 magnitudeOf(qint64 raw)
{
    // Unsigned subtraction wraps, so the minimum gives 2^63 without signed overflow.
    return raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
}

} // namespace

Currency Currency::fromDouble(double value)
{
    Currency c;
    if (!tryFromDouble(value, c))
        throw overflow();
    return c;
}

Currency Currency::fromInt(qint64 whole)
{
    if (whole > MaxWhole || whole < -MaxWhole)
        throw overflow();
    return Currency(whole * Scale);
}

// Gathers the whole part and up to five fraction digits as integers. With a decimal comma,
// "1.234,567891" gives whole 1234 and fraction 56789, which rounds to 5679, so the raw amount is
// 12345679. On false, out is left as it was.
bool Currency::tryParse(const QString& text, QChar decimalSeparator, Currency& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar thousands = decimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    bool negative = false;
    qint64 whole = 0;
    qint64 fraction = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    bool anyDigit = false;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        i = 1;
    }
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit()) {
            anyDigit = true;
            const int d = c.digitValue();
            if (inFraction) {
                // Later digits are dropped, as the fifth alone decides a rounding of halves away
                // from zero.
                if (fractionDigits < 5) {
                    fraction = fraction * 10 + d;
                    ++fractionDigits;
                }
            } else {
                // Keeps the next step far from the end of qint64. It can still pass MaxWhole by a
                // little, which the check after the loop catches.
                if (whole > MaxWhole / 10)
                    return false;
                whole = whole * 10 + d;
            }
        } else if (c == decimalSeparator && !inFraction) {
            inFraction = true;
        } else if (c == thousands && !inFraction) {
            // Thousands marks are skipped wherever they stand in the whole part; after the decimal
            // mark they make the text invalid.
            continue;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && anyDigit) {
            // Exponent forms are rare in stored values; go through double.
            bool ok = false;
            QString normal = t;
            normal.remove(thousands);
            normal.replace(decimalSeparator, QLatin1Char('.'));
            const double d = normal.toDouble(&ok);
            return ok && tryFromDouble(d, out);
        } else {
            return false;
        }
    }
    if (!anyDigit || whole > MaxWhole)
        return false;
    // Pads to five digits so that the fraction has one fixed scale: "0.5" reads 5, becomes 50000
    // and gives 5000 ten-thousandths.
    while (fractionDigits < 5) {
        fraction *= 10;
        ++fractionDigits;
    }
    // Five fraction digits read: round the fifth half away from zero. The
    // range is one unit wider below zero than above.
    const __int128 magnitude = __int128(whole) * Scale + (fraction + 5) / 10;
    const __int128 raw = negative ? -magnitude : magnitude;
    if (raw > rawMax || raw < rawMin)
        return false;
    out = Currency(qint64(raw));
    return true;
}

Currency Currency::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    // unit is the rounding step in ten-thousandths: 100 for two decimals, 10000 for none.
    qint64 unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    // Adding half a step and cutting down to a multiple rounds halves up in magnitude. For 1.235
    // to two decimals, 12350 + 50 is 12400, so the result is 1.24, and -1.235 gives -1.24.
    const __int128 r = (__int128(magnitudeOf(m_raw)) + unit / 2) / unit * unit;
    const __int128 raw = m_raw < 0 ? -r : r;
    if (raw > rawMax || raw < rawMin)
        throw overflow();
    return Currency(qint64(raw));
}

Currency Currency::roundedHalfEven(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    qint64 unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    const __int128 magnitude = magnitudeOf(m_raw);
    __int128 quotient = magnitude / unit;
    const __int128 remainder = magnitude % unit;
    // An exact half moves up only from an odd quotient. To two decimals, 0.125 has quotient 12 and
    // remainder 50 and stays 0.12, while 0.135 has quotient 13 and becomes 0.14.
    if (remainder * 2 > unit || (remainder * 2 == unit && quotient % 2 != 0))
        ++quotient;
    const __int128 r = quotient * unit;
    const __int128 raw = m_raw < 0 ? -r : r;
    if (raw > rawMax || raw < rawMin)
        throw overflow();
    return Currency(qint64(raw));
}

QString Currency::toString(int decimals, QChar decimalSeparator) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    // Rounded on the magnitude, which may pass the ends of the range: the
    // text of the largest amount with no decimals is simply one more.
    qint64 unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    const quint64 magnitude = magnitudeOf(m_raw);
    const unsigned __int128 r = (static_cast<unsigned __int128>(magnitude) + unit / 2) / unit * unit;
    // A sign, twenty digits, the decimal sign and four decimals.
    char16_t buffer[26];
    // The text is built backwards from the end of the buffer: decimals, mark, whole part, sign.
    char16_t* const end = buffer + sizeof buffer / sizeof buffer[0];
    char16_t* start = end;
    if (decimals > 0) {
        start = decimalDigitsBefore(end, quint64(r % Scale) / quint64(unit), decimals);
        *--start = decimalSeparator.unicode();
    }
    start = decimalDigitsBefore(start, quint64(r / Scale));
    // The test on r drops the sign of an amount that rounds to nothing: -0.004 with two decimals
    // is "0.00".
    if (m_raw < 0 && r != 0)
        *--start = u'-';
    return QString(reinterpret_cast<const QChar*>(start), end - start);
}

QString Currency::toShortString(QChar decimalSeparator) const
{
    // Past this test some decimal is not zero, so the loop below stops before it reaches the
    // decimal mark: "1.2000" becomes "1.2".
    if (m_raw % Scale == 0)
        return decimalText(qint64(m_raw / Scale));
    QString s = toString(4, decimalSeparator);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    return s;
}

Currency Currency::operator*(Currency o) const
{
    // The raw product carries the scale twice, so one division by Scale restores it. For 1.5 times
    // 2.25, 15000 * 22500 is 337500000, which gives 33750, or 3.375.
    const __int128 p = static_cast<__int128>(m_raw) * o.m_raw;
    const __int128 magnitude = p < 0 ? -p : p;
    const qint64 r = qint64((magnitude + Scale / 2) / Scale);
    return Currency(p < 0 ? -r : r);
}
