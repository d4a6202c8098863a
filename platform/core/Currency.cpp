#include "Currency.h"

#include <cmath>

Currency Currency::fromDouble(double value)
{
    return Currency(qint64(std::llround(value * Scale)));
}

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
                if (fractionDigits < 5) {
                    fraction = fraction * 10 + d;
                    ++fractionDigits;
                }
            } else {
                if (whole > MaxWhole / 10)
                    return false;
                whole = whole * 10 + d;
            }
        } else if (c == decimalSeparator && !inFraction) {
            inFraction = true;
        } else if (c == thousands && !inFraction) {
            continue;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && anyDigit) {
            // Exponent forms are rare in stored values; go through double.
            bool ok = false;
            QString normal = t;
            normal.remove(thousands);
            normal.replace(decimalSeparator, QLatin1Char('.'));
            const double d = normal.toDouble(&ok);
            if (!ok || std::fabs(d) > double(MaxWhole))
                return false;
            out = fromDouble(d);
            return true;
        } else {
            return false;
        }
    }
    if (!anyDigit || whole > MaxWhole)
        return false;
    while (fractionDigits < 5) {
        fraction *= 10;
        ++fractionDigits;
    }
    // Five fraction digits read: round the fifth half away from zero.
    qint64 raw = whole * Scale + (fraction + 5) / 10;
    out = Currency(negative ? -raw : raw);
    return true;
}

Currency Currency::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    qint64 unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    const qint64 magnitude = m_raw < 0 ? -m_raw : m_raw;
    const qint64 r = (magnitude + unit / 2) / unit * unit;
    return Currency(m_raw < 0 ? -r : r);
}

QString Currency::toString(int decimals, QChar decimalSeparator) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    const Currency r = rounded(decimals);
    const qint64 magnitude = r.m_raw < 0 ? -r.m_raw : r.m_raw;
    QString s = QString::number(magnitude / Scale);
    if (decimals > 0) {
        QString frac = QString::number(magnitude % Scale).rightJustified(4, QLatin1Char('0'));
        s += decimalSeparator;
        s += frac.left(decimals);
    }
    if (r.m_raw < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString Currency::toShortString(QChar decimalSeparator) const
{
    QString s = toString(4, decimalSeparator);
    if (m_raw % Scale == 0)
        return toString(0);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    return s;
}

Currency Currency::operator*(Currency o) const
{
    const __int128 p = static_cast<__int128>(m_raw) * o.m_raw;
    const __int128 magnitude = p < 0 ? -p : p;
    const qint64 r = qint64((magnitude + Scale / 2) / Scale);
    return Currency(p < 0 ? -r : r);
}
