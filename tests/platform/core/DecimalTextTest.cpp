// Whole numbers written digit by digit give the texts the general
// conversion gives, at the ends of both ranges too.
#include "DecimalText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(DecimalText, WholeNumbersOfEveryWidthAndSign)
{
    struct Case
    {
        qint64 n;
        const char* text;
    };
    // The magnitude of the smallest qint64, 9223372036854775808, fits only an unsigned type, so
    // negating the number as a qint64 would overflow.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {10, "10"},
        {-10, "-10"},
        {20240131, "20240131"},
        {-1000000, "-1000000"},
        {std::numeric_limits<qint32>::min(), "-2147483648"},
        {std::numeric_limits<qint64>::max(), "9223372036854775807"},
        {std::numeric_limits<qint64>::min(), "-9223372036854775808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decimalText(c.n), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(decimalText(quint64(0)), QStringLiteral("0"));
    // Above the qint64 range, so this value must take the unsigned path; passed through a qint64
    // it would come out as -1.
    EXPECT_EQ(decimalText(std::numeric_limits<quint64>::max()), QStringLiteral("18446744073709551615"));
}

TEST(DecimalText, DigitsPaddedWithZerosToTheirWidth)
{
    char16_t buffer[8];
    char16_t* const end = buffer + 8;
    // Digits are written backwards so that the last one lands just before `end`; the returned
    // pointer marks the first. The QString copies them, so the next call can reuse the buffer.
    const auto written = [&](quint64 n, int width) {
        const char16_t* start = decimalDigitsBefore(end, n, width);
        return QString(reinterpret_cast<const QChar*>(start), end - start);
    };
    EXPECT_EQ(written(5, 2), QStringLiteral("05"));
    EXPECT_EQ(written(0, 4), QStringLiteral("0000"));
    EXPECT_EQ(written(0, 1), QStringLiteral("0"));
    // The width is a minimum: longer numbers keep all their digits.
    EXPECT_EQ(written(12345, 2), QStringLiteral("12345"));
    EXPECT_EQ(written(31, 2), QStringLiteral("31"));
}

} // namespace
