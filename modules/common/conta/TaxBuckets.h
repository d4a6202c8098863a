#pragma once

#include "Currency.h"

#include <QVector>

// The split of a document's lines into at most three tax-rate buckets:
// each line's base and tax go to the bucket of its rate and to the totals.
// Values are held to four decimals; units count as whole numbers, a half
// going to the even neighbour; the tax is rounded per unit, then multiplied
// by the units. Pure arithmetic, no database.
class TaxBuckets
{
public:
    static constexpr int Count = 3;

    struct Bucket
    {
        Currency rate;
        Currency base;
        Currency tax;
        bool used = false;  // a line entered it
    };

    // The document's distinct rates in bucket order, already held to four
    // decimals and free of repeats.
    explicit TaxBuckets(const QVector<Currency>& rates);

    // Adds one line; false when its rate is none of the first three rates
    // (the line then enters no bucket and neither total).
    bool Add(Currency units, Currency price, Currency rate);

    const Bucket& At(int k) const { return m_buckets[k]; }
    Currency BaseTotal() const { return m_baseTotal; }
    Currency TaxTotal() const { return m_taxTotal; }
    Currency Total() const { return m_baseTotal + m_taxTotal; }

    // The tax of one unit: price / 100 × rate, held to four decimals.
    static Currency UnitTax(Currency price, Currency rate);
    // Units taken as a whole number, a half to the even neighbour.
    static qint64 WholeUnits(Currency units);

private:
    QVector<Currency> m_rates;
    Bucket m_buckets[Count];
    Currency m_baseTotal;
    Currency m_taxTotal;
};
