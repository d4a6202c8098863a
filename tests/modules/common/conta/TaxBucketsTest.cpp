// The split of a document's lines by tax rate, as pure arithmetic.
#include "ContaSql.h"
#include "TaxBuckets.h"

#include <gtest/gtest.h>

namespace {

Currency money(const char* text)
{
    Currency c;
    EXPECT_TRUE(Currency::tryParse(QString::fromLatin1(text), QLatin1Char('.'), c)) << text;
    return c;
}

QString shown(Currency c)
{
    return c.toShortString(QLatin1Char('.'));
}

// The buckets keep the order of the rates given to the constructor, and a line is placed by its
// rate, not by its arrival. With two rates the third bucket stays unused and adds nothing to the
// totals.
TEST(TaxBuckets, LinesGoToTheBucketOfTheirRate)
{
    TaxBuckets buckets({money("10"), money("21")});
    EXPECT_TRUE(buckets.Add(money("2"), money("10.00"), money("21")));
    EXPECT_TRUE(buckets.Add(money("1"), money("5.00"), money("10")));
    EXPECT_EQ(shown(buckets.At(0).rate), QStringLiteral("10"));
    EXPECT_EQ(shown(buckets.At(0).base), QStringLiteral("5"));
    EXPECT_EQ(shown(buckets.At(0).tax), QStringLiteral("0.5"));
    EXPECT_EQ(shown(buckets.At(1).rate), QStringLiteral("21"));
    EXPECT_EQ(shown(buckets.At(1).base), QStringLiteral("20"));
    EXPECT_EQ(shown(buckets.At(1).tax), QStringLiteral("4.2"));
    EXPECT_FALSE(buckets.At(2).used);
    EXPECT_EQ(shown(buckets.BaseTotal()), QStringLiteral("25"));
    EXPECT_EQ(shown(buckets.TaxTotal()), QStringLiteral("4.7"));
    EXPECT_EQ(shown(buckets.Total()), QStringLiteral("29.7"));
}

// Tax is rounded to four decimals for one unit and then multiplied by the units. For 3 x 0.333 at
// 21% that is 3 x 0.0699 = 0.2097; rounding the whole line instead would give 0.2098. Fractional
// units are rounded to a whole number with halves going to the even one, so 2.5 counts as 2 and
// 3.5 as 4.
TEST(TaxBuckets, TaxIsRoundedPerUnitAndUnitsAreWholeToEven)
{
    struct Case
    {
        const char* units;
        const char* price;
        const char* rate;
        const char* base;
        const char* tax;
    };
    const Case cases[] = {
        {"3", "0.333", "21", "0.999", "0.2097"},      // unit tax 0.06993 held to 0.0699
        {"2.5", "10", "0", "20", "0"},                // 2.5 units count as 2; rate 0 is a rate
        {"3.5", "10", "10", "40", "4"},               // 3.5 units count as 4
        {"1", "0.00005", "21", "0.0001", "0"},        // a price held to four decimals
        {"-2", "12.5", "21", "-25", "-5.25"},         // a returned item
        {"1", "123456.7891", "21", "123456.7891", "25925.9257"},
    };
    for (const Case& c : cases) {
        TaxBuckets buckets({money(c.rate)});
        Currency price;
        // The price enters through a double, and it is this conversion that holds 0.00005 to
        // 0.0001. Its tax at 21% is then 0.000021, which rounds to 0.
        ASSERT_TRUE(Currency::tryFromDouble(QString::fromLatin1(c.price).toDouble(), price));
        ASSERT_TRUE(buckets.Add(money(c.units), price, money(c.rate))) << c.units;
        EXPECT_EQ(shown(buckets.At(0).base), QString::fromLatin1(c.base)) << c.units << " x " << c.price;
        EXPECT_EQ(shown(buckets.At(0).tax), QString::fromLatin1(c.tax)) << c.units << " x " << c.price;
    }
}

// Four rates are given but only the first three get a bucket. Add reports the line at 7% with
// false and leaves the totals at zero, so a caller that ignores the result would lose the line.
TEST(TaxBuckets, ARateOutsideTheThreeBucketsEntersNothing)
{
    TaxBuckets buckets({money("4"), money("10"), money("21"), money("7")});
    EXPECT_FALSE(buckets.Add(money("1"), money("100"), money("7")));
    EXPECT_EQ(buckets.Total(), Currency());
}

// Kind 0 selects a client's items whose invoice is 0 or NULL, and Lineas orders them by rate. The
// kind decides the table, the condition and the header row's table; an unknown kind such as 5 is
// recognised by an empty table name.
TEST(ContaSql, StatementsOfTheKindsOfDocument)
{
    const auto pending = ContaSql::Documento(0, 42);
    EXPECT_EQ(ContaSql::TasasDistintas(pending),
              QStringLiteral("SELECT DISTINCT nPorcIpto FROM FacturasItems WHERE (nIdFactura=0 OR ISNULL(nIdFactura)) "
                             "AND nIdCliente=42"));
    EXPECT_EQ(ContaSql::Lineas(pending),
              QStringLiteral("SELECT nUnidades AS unidades,nPvp AS precio,nPorcIpto AS porcentaje FROM FacturasItems "
                             "WHERE (nIdFactura=0 OR ISNULL(nIdFactura)) AND nIdCliente=42 ORDER BY nPorcIpto"));
    // The leading space is part of the condition, so code that joins it to a statement depends on
    // it.
    EXPECT_EQ(ContaSql::Documento(2, 7).sCondicion, QStringLiteral(" nPedido=7"));
    EXPECT_EQ(ContaSql::Documento(3, 5).sCabecera, QStringLiteral("ProvFacturas"));
    EXPECT_EQ(ContaSql::Documento(4, 5).sCabecera, QStringLiteral("ProvAlbaranes"));
    EXPECT_TRUE(ContaSql::Documento(5, 1).sTabla.isEmpty());
    // Importe writes a fixed number of decimals with a point. Here 0.125 goes up to 0.13, unlike
    // units, where halves go to the even number.
    EXPECT_EQ(ContaSql::Importe(money("-25"), 2), QStringLiteral("-25.00"));
    EXPECT_EQ(ContaSql::Importe(money("0.125"), 2), QStringLiteral("0.13"));
    EXPECT_EQ(ContaSql::Importe(money("12.3456"), 4), QStringLiteral("12.3456"));
}

} // namespace
