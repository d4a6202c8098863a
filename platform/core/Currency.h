#pragma once

#include <QMetaType>
#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>

// Fixed-point money with four decimals (ten-thousandths), the range and
// precision of the suite's currency values. Arithmetic never goes through
// double; conversions from double round half away from zero at the fourth
// decimal.
class Currency
{
public:
    static constexpr qint64 Scale = 10000;
    // The largest whole amount a currency value holds.
    static constexpr qint64 MaxWhole = 922337203685477LL;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(qint64 tenThousandths) { return Currency(tenThousandths); }
    // The amount nearest to the value; an amount outside the range (or not
    // a number) raises the overflow error (6).
    static Currency fromDouble(double value);
    // The same without raising: false for a value outside the range.
    // (Inline: the embedded engine's loadable extension checks amounts
    // with it and links nothing of ours.)
    static bool tryFromDouble(double value, Currency& out)
    {
        // 2^63 ten-thousandths. The largest amount, 922337203685477.5807,
        // has no double of its own: its nearest double scales to exactly
        // this, so that one value stands for the largest amount; anything
        // beyond it is out of range. The smallest amount is -2^63 exactly.
        constexpr double limit = 9223372036854775808.0;
        const double scaled = value * Scale;
        if (!(scaled >= -limit && scaled <= limit))
            return false;
        out = scaled == limit ? Currency(std::numeric_limits<qint64>::max()) : Currency(qint64(std::llround(scaled)));
        return true;
    }
    // A whole amount beyond MaxWhole raises the overflow error (6).
    static Currency fromInt(qint64 whole);
    // Parses "1234.5", "-0,25", "1e3"; decimalSeparator names the decimal
    // mark, the other of "." and "," is a thousands mark and is skipped.
    static bool tryParse(const QString& text, QChar decimalSeparator, Currency& out);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // Rounds to the given number of decimals (0 to 4), half away from zero;
    // an end of the range that rounds outside it raises the overflow error.
    Currency rounded(int decimals) const;
    // The same with a half going to the even neighbour (2.5 gives 2, 3.5
    // gives 4), the rule by which units are taken as whole numbers.
    Currency roundedHalfEven(int decimals) const;
    // Text with exactly `decimals` decimals, no thousands marks.
    QString toString(int decimals, QChar decimalSeparator = QLatin1Char('.')) const;
    // Text with as many decimals as the value needs (none for a whole amount).
    QString toShortString(QChar decimalSeparator = QLatin1Char('.')) const;

    Currency operator+(Currency o) const { return Currency(m_raw + o.m_raw); }
    Currency operator-(Currency o) const { return Currency(m_raw - o.m_raw); }
    Currency operator-() const { return Currency(-m_raw); }
    Currency& operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency& operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    Currency operator*(qint64 factor) const { return Currency(m_raw * factor); }
    // Product of two amounts, rounded at the fourth decimal.
    Currency operator*(Currency o) const;
    auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(qint64 raw) : m_raw(raw) {}
    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(Currency)
