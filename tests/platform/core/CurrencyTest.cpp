// The ends of the money range: conversions that do not fit raise the
// overflow error instead of wrapping, and the ends themselves convert and
// print without undefined arithmetic.
#include "Currency.h"
#include "Q4Error.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Amounts are held as whole ten-thousandths in a qint64, so the largest raw value
// 9223372036854775807 reads as 922337203685477.5807. These two ends serve the rounding test
// further down as well.
const Currency largest = Currency::fromRaw(std::numeric_limits<qint64>::max());
const Currency smallest = Currency::fromRaw(std::numeric_limits<qint64>::min());

// Printing the smallest amount is the delicate case: its raw value has no positive counterpart in
// a qint64, so text made by negating it first would overflow.
TEST(Currency, TheEndsOfTheRangeConvertAndPrint)
{
    EXPECT_EQ(largest.toString(4), QStringLiteral("922337203685477.5807"));
    EXPECT_EQ(smallest.toString(4), QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(smallest.toString(2), QStringLiteral("-922337203685477.58"));
    // Rounding for text may leave the range: .5808 rounds up to 922337203685478, which no Currency
    // can hold. The digits are thus rounded as text and not through a rounded amount, which would
    // raise the overflow error.
    EXPECT_EQ(smallest.toString(0), QStringLiteral("-922337203685478"));
    EXPECT_EQ(largest.toShortString(), QStringLiteral("922337203685477.5807"));

    Currency parsed;
    ASSERT_TRUE(Currency::tryParse(QStringLiteral("922337203685477.5807"), QLatin1Char('.'), parsed));
    EXPECT_EQ(parsed, largest);
    ASSERT_TRUE(Currency::tryParse(QStringLiteral("-922337203685477.5808"), QLatin1Char('.'), parsed));
    EXPECT_EQ(parsed, smallest);
    // The largest amount has no double of its own; the nearest one stands for it.
    EXPECT_EQ(Currency::fromDouble(922337203685477.5807), largest);
    // Doubles of this size lie 0.125 apart, so both ends are really given as 922337203685477.625
    // with their sign. That is slightly past the range and must still convert to the end itself.
    EXPECT_EQ(Currency::fromDouble(-922337203685477.5808), smallest);
    // MaxWhole times 10000 is 9223372036854770000, which still fits a qint64; one more whole unit
    // gives 9223372036854780000, which does not.
    EXPECT_EQ(Currency::fromInt(Currency::MaxWhole).toString(0), QStringLiteral("922337203685477"));
}

TEST(Currency, AmountsOutsideTheRangeRaiseTheOverflowError)
{
    // 922337203685477.75 is the very next double after the one accepted for the largest amount, so
    // it pins the limit exactly. NaN fails every ordered comparison, so a range check that looks
    // just for "too small" or "too large" would let it pass.
    const double doubles[] = {1e20, -1e20, 922337203685477.75, -922337203685477.75,
                              std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (double d : doubles) {
        Currency c;
        EXPECT_FALSE(Currency::tryFromDouble(d, c)) << d;
        try {
            Currency::fromDouble(d);
            // Reached only when fromDouble returned instead of raising the error.
            ADD_FAILURE() << d << " converted";
        } catch (const Q4Error& e) {
            EXPECT_EQ(e.Number(), errOverflow);
        }
    }
    EXPECT_THROW(Currency::fromInt(Currency::MaxWhole + 1), Q4Error);
    // Multiplied by 10000 with wrapping, this value would come out as 0, so the range has to be
    // checked before the multiplication.
    EXPECT_THROW(Currency::fromInt(std::numeric_limits<qint64>::min()), Q4Error);
    EXPECT_THROW(largest.rounded(0), Q4Error);

    // The first two texts are one ten-thousandth past either end. tryParse answers false for them
    // and raises nothing.
    const char* texts[] = {"922337203685477.5808", "-922337203685477.5809", "922337203685478", "1E20", "-1e20"};
    for (const char* text : texts) {
        Currency c;
        EXPECT_FALSE(Currency::tryParse(QString::fromLatin1(text), QLatin1Char('.'), c)) << text;
    }
}

} // namespace

namespace {

// Half away from zero for amounts, half to even for the units of a line.
TEST(Currency, RoundingRules)
{
    struct Case
    {
        const char* value;
        int decimals;
        const char* awayFromZero;
        const char* toEven;
    };
    // The rules differ only at an exact half. 0.125 to two decimals is 12.5 hundredths: 13 away
    // from zero, 12 to even; 0.135 is 13.5 hundredths and gives 14 by both. -0.0005 to three
    // decimals becomes -0.001 or a plain 0 without a sign.
    const Case cases[] = {
        {"2.5", 0, "3", "2"},     {"3.5", 0, "4", "4"},       {"-2.5", 0, "-3", "-2"},
        {"2.5001", 0, "3", "3"},  {"2.4999", 0, "2", "2"},    {"0.125", 2, "0.13", "0.12"},
        {"0.135", 2, "0.14", "0.14"}, {"-0.0005", 3, "-0.001", "0"}, {"7", 0, "7", "7"},
    };
    for (const Case& c : cases) {
        Currency value;
        ASSERT_TRUE(Currency::tryParse(QString::fromLatin1(c.value), QLatin1Char('.'), value)) << c.value;
        EXPECT_EQ(value.rounded(c.decimals).toShortString(), QString::fromLatin1(c.awayFromZero)) << c.value;
        EXPECT_EQ(value.roundedHalfEven(c.decimals).toShortString(), QString::fromLatin1(c.toEven)) << c.value;
    }
    // The fraction .5807 is above the half, so this rule goes up as well and leaves the range.
    EXPECT_THROW(largest.roundedHalfEven(0), Q4Error);
}

} // namespace

namespace {

// Texts of amounts: rounding at the half, signs that vanish with the
// amount, every number of decimals and both decimal signs.
TEST(Currency, TextsOfAmounts)
{
    struct Case
    {
        qint64 raw;
        int decimals;
        char separator;
        const char* text;
    };
    // Halves go away from zero: raw 12345 is 1.2345 and gives 1.235 with three decimals. The sign
    // is settled after rounding, so -0.0007 with two decimals is 0.00. A carry can lengthen the
    // whole part, as 999.9999 becomes 1000.00. Decimals below 0 count as 0 and those above 4 as 4.
    const Case cases[] = {
        {0, 0, '.', "0"},           {0, 2, ',', "0,00"},          {5000, 0, '.', "1"},
        {-5000, 0, '.', "-1"},      {4999, 0, '.', "0"},          {-4999, 0, '.', "0"},
        {12345, 1, '.', "1.2"},     {12345, 2, '.', "1.23"},      {12350, 2, '.', "1.24"},
        {-12350, 2, ',', "-1,24"},  {12345, 3, '.', "1.235"},     {12345, 4, '.', "1.2345"},
        {7, 4, '.', "0.0007"},      {7, 3, '.', "0.001"},         {-7, 2, '.', "0.00"},
        {-7, 4, '.', "-0.0007"},    {9999999, 2, '.', "1000.00"}, {12345, -1, '.', "1"},
        {12345, 6, '.', "1.2345"},  {123456780000, 2, ',', "12345678,00"},
        {std::numeric_limits<qint64>::max(), 0, '.', "922337203685478"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).toString(c.decimals, QLatin1Char(c.separator)), QString::fromLatin1(c.text))
            << c.raw << " " << c.decimals;

    struct Short
    {
        qint64 raw;
        const char* text;
    };
    // The short text drops closing zeros of the fraction, and the decimal sign too when nothing
    // follows it: 12300 gives 1.23 and 120000 gives 12.
    const Short shorts[] = {{0, "0"},        {120000, "12"},   {-10000, "-1"},    {12300, "1.23"},
                            {-5, "-0.0005"}, {1, "0.0001"},    {-123450, "-12.345"},
                            {std::numeric_limits<qint64>::min(), "-922337203685477.5808"},
                            {-9223372036854770000LL, "-922337203685477"}};
    for (const Short& c : shorts)
        EXPECT_EQ(Currency::fromRaw(c.raw).toShortString(), QString::fromLatin1(c.text)) << c.raw;
    // Zeros at the front of the fraction must stay, or 0,0015 would read as 0,15.
    EXPECT_EQ(Currency::fromRaw(15).toShortString(QLatin1Char(',')), QStringLiteral("0,0015"));
}

} // namespace
