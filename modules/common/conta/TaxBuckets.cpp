/*
 * Sums document lines per tax rate in integer ten-thousandths. The constructor fixes the rates,
 * and a rate's position there is its bucket's index; Add raises bucket and totals together, so the
 * totals equal the sum of the buckets.
 */
#include "TaxBuckets.h"

#include "Q4Error.h"

TaxBuckets::TaxBuckets(const QVector<Currency>& rates)
    : m_rates(rates.mid(0, Count))
{
}

bool TaxBuckets::Add(Currency units, Currency price, Currency rate)
{
    const qsizetype k = m_rates.indexOf(rate);
    if (k < 0)
        return false;
    const qint64 whole = WholeUnits(units);
    const Currency base = price * whole;
    // Rounding comes before multiplying: 100 units at 0.3333 and rate 10 give 0.0333 each and 3.33
    // in all, not 3.333.
    const Currency tax = UnitTax(price, rate) * whole;
    Bucket& bucket = m_buckets[k];
    bucket.rate = rate;
    bucket.used = true;
    bucket.base += base;
    bucket.tax += tax;
    m_baseTotal += base;
    m_taxTotal += tax;
    return true;
}

Currency TaxBuckets::UnitTax(Currency price, Currency rate)
{
    // price and rate are ten-thousandths: price × rate / 100 has the scale
    // 10^8 × 100 before it is held to four decimals, half away from zero.
    constexpr __int128 divisor = __int128(Currency::Scale) * 100;
    const __int128 product = __int128(price.raw()) * rate.raw();
    // The sign is set aside because integer division truncates toward zero, so adding half a
    // divisor rounds correctly only for a magnitude.
    const __int128 magnitude = product < 0 ? -product : product;
    const __int128 held = (magnitude + divisor / 2) / divisor;
    const __int128 raw = product < 0 ? -held : held;
    if (raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min())
        throw Q4Error(errOverflow, QStringLiteral("Overflow"));
    return Currency::fromRaw(qint64(raw));
}

qint64 TaxBuckets::WholeUnits(Currency units)
{
    // 2.5 units count as 2 and 3.5 as 4.
    return units.roundedHalfEven(0).raw() / Currency::Scale;
}
