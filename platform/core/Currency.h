#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>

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
    static Currency fromDouble(double value);
    static Currency fromInt(qint64 whole) { return Currency(whole * Scale); }
    // Parses "1234.5", "-0,25", "1e3"; decimalSeparator names the decimal
    // mark, the other of "." and "," is a thousands mark and is skipped.
    static bool tryParse(const QString& text, QChar decimalSeparator, Currency& out);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // Rounds to the given number of decimals (0 to 4), half away from zero.
    Currency rounded(int decimals) const;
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
