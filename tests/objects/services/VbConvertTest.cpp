/*
 * Pins down how variants, text, numbers, currency amounts, booleans and dates turn into one
 * another. Most tests walk a table of cases, and SCOPED_TRACE names the row that failed. The
 * expected texts rest on the settings in force when a test body starts: a comma for decimals, a
 * point between thousands and the day before the month. Two readers of numbers are kept apart:
 * vbVal takes the leading part of a text and knows only the decimal point, while vbLocaleNumber
 * takes the whole text by the current settings or refuses it.
 */
#include "ServicesFixture.h"

#include "VbConvert.h"
#include "VbVariant.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

class VbConvertTest : public ServicesTest {};

TEST_F(VbConvertTest, TextOfAValueAsTheProgramsJoinIt)
{
    // The rows sit at the edges of the format. A double shows at most fifteen significant digits,
    // so 0.1 + 0.2 gives 0,3, and 1e15, which needs sixteen, turns to an exponent. A currency is a
    // count of ten-thousandths, so raw 125000 is 12,5 and raw -5 is -0,0005. A time of midnight is
    // left out of the text.
    const struct
    {
        QVariant value;
        const char* expected;
    } cases[] = {
        {QVariant(), ""},
        {vbNull(), ""},
        {true, "True"},
        {false, "False"},
        {12.5, "12,5"},
        {0.1 + 0.2, "0,3"},
        {-0.0, "0"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1e16, "1E+16"},
        {0.0001, "0,0001"},
        {0.00001, "1E-05"},
        {1.1f, "1,1"},
        {QVariant::fromValue(Currency::fromRaw(125000)), "12,5"},
        {QVariant::fromValue(Currency::fromInt(12)), "12"},
        {QVariant::fromValue(Currency::fromRaw(-5)), "-0,0005"},
        {42, "42"},
        {qint64(-9000000000LL), "-9000000000"},
        {QStringLiteral("  as is "), "  as is "},
        {QDate(2003, 5, 12), "12/05/2003"},
        {QDateTime(QDate(2003, 5, 12), QTime(9, 30)), "12/05/2003 9:30:00"},
        {QDateTime(QDate(2003, 5, 12), QTime(0, 0)), "12/05/2003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.value));
        EXPECT_EQ(vbText(c.value), QString::fromUtf8(c.expected));
    }
}

TEST_F(VbConvertTest, TextOfADateFollowsTheSuitesShortDate)
{
    // The same date came out day first in the table above, so vbText has to follow the language
    // set at the moment of the call.
    LocaleSettings::applyLanguage(QStringLiteral("en"));
    EXPECT_EQ(vbText(QDate(2003, 5, 12)), QStringLiteral("05/12/2003"));
}

TEST_F(VbConvertTest, LeadingNumberOfAText)
{
    // Reading stops at the first character that cannot continue the number: "12,5" gives 12
    // because the comma is no decimal sign here. An exponent letter without digits is dropped, so
    // "5e" is 5, and D serves as an exponent letter like E.
    const struct
    {
        const char* text;
        double expected;
    } cases[] = {
        {"12,5", 12}, {"12.5", 12.5}, {"  -3.5e2x", -350}, {"", 0}, {"abc", 0}, {"1E+16", 1e16},
        {"12:30", 12}, {"+7", 7}, {".5", 0.5}, {"5e", 5}, {"0930", 930}, {"1D2", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(vbVal(QString::fromUtf8(c.text)), c.expected);
    }
}

// Whole numbers are read by a short path; at its edges (sixteen digits and
// more, signs, zeros) they must come out as the locale's reader gives them.
TEST_F(VbConvertTest, WholeNumbersReadAsTheGeneralReaderReadsThem)
{
    // The long texts lie where a double stops being exact: 9007199254740993 is 2^53 + 1, which no
    // double holds, so both readers must round it alike.
    const char* const texts[] = {"0", "-0", "+42", "007", "-000000000000001", "999999999999999",
                                 "9999999999999999", "-9007199254740993", "123456789012345678901"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const double expected = QLocale::c().toDouble(QString::fromLatin1(text));
        const double read = vbVal(QString::fromLatin1(text));
        EXPECT_EQ(read, expected);
        // Zero and minus zero compare equal, so only the sign bit shows whether "-0" kept its
        // sign.
        EXPECT_EQ(std::signbit(read), std::signbit(expected));
        // Starts at 1, a value no text here stands for, so a result that was never written would
        // show.
        double local = 1;
        ASSERT_TRUE(vbLocaleNumber(QString::fromLatin1(text), local));
        EXPECT_EQ(local, expected);
        EXPECT_EQ(std::signbit(local), std::signbit(expected));
    }
}

TEST_F(VbConvertTest, NumbersInTheSuitesSettings)
{
    // The point groups thousands here, so "1.234" is 1234, and trailing letters or a second comma
    // refuse the text as a whole.
    const struct
    {
        const char* text;
        bool numeric;
        double value;
    } cases[] = {
        {"12,5", true, 12.5},    {"1.234", true, 1234},  {"1.234,56", true, 1234.56}, {" 7 ", true, 7},
        {"-3", true, -3},        {"1e3", true, 1000},    {"1,2,3", false, 0},         {"abc", false, 0},
        {"", false, 0},          {"12abc", false, 0},    {",5", true, 0.5},           {"1,5E+2", true, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double d = -1;
        EXPECT_EQ(vbLocaleNumber(QString::fromUtf8(c.text), d), c.numeric);
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(d, c.value);
        }
        EXPECT_EQ(vbIsNumeric(QString::fromUtf8(c.text)), c.numeric);
    }
    // Values that are not text are judged by their type: a boolean counts as a number, while an
    // empty value, a Null and a date do not.
    EXPECT_TRUE(vbIsNumeric(3));
    EXPECT_TRUE(vbIsNumeric(true));
    EXPECT_TRUE(vbIsNumeric(QVariant::fromValue(Currency())));
    EXPECT_FALSE(vbIsNumeric(QVariant()));
    EXPECT_FALSE(vbIsNumeric(vbNull()));
    EXPECT_FALSE(vbIsNumeric(QDate(2003, 5, 12)));
}

TEST_F(VbConvertTest, CurrencyReadingIsExactAndBounded)
{
    // An exact half in the fifth decimal goes to the even neighbour: 0,12345 is 1234.5 units and
    // gives 1234, 0,12355 gives 1236, and the slightly larger 0,123450001 gives 1235. The bounds
    // are those of a signed 64-bit count, so ...5808 fits only with a minus sign.
    const struct
    {
        const char* text;
        bool ok;
        qint64 raw;
    } cases[] = {
        {"12,5", true, 125000},
        {"0,12345", true, 1234},
        {"0,12355", true, 1236},
        {"0,123450001", true, 1235},
        {"922337203685477,5807", true, 9223372036854775807LL},
        {"922337203685477,5808", false, 0},
        {"-922337203685477,5808", true, std::numeric_limits<qint64>::min()},
        {"1E+16", false, 0},
        {"1,5E-3", true, 15},
        {"0,000000000000000000000000001", true, 0},
        {"abc", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Currency amount;
        EXPECT_EQ(vbTextToCurrency(QString::fromUtf8(c.text), amount), c.ok);
        if (c.ok) {
            EXPECT_EQ(amount.raw(), c.raw);
        }
    }
}

TEST_F(VbConvertTest, BooleanConversion)
{
    // The result and ok are separate answers: False, "0" and an empty value give false with ok
    // set, while Null and an unreadable word give false with ok cleared.
    bool ok = false;
    EXPECT_TRUE(vbToBool(QStringLiteral("True"), &ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(vbToBool(QStringLiteral("verdadero"), &ok));
    EXPECT_TRUE(vbToBool(QStringLiteral("-1"), &ok));
    EXPECT_TRUE(vbToBool(QStringLiteral("1"), &ok));
    EXPECT_TRUE(vbToBool(2.5, &ok));
    EXPECT_FALSE(vbToBool(QStringLiteral("False"), &ok));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(vbToBool(QStringLiteral("0"), &ok));
    EXPECT_FALSE(vbToBool(QVariant(), &ok));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(vbToBool(QStringLiteral("quizás"), &ok));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(vbToBool(vbNull(), &ok));
    EXPECT_FALSE(ok);
}

TEST_F(VbConvertTest, DateTest)
{
    // The second argument chooses the order: false reads 12/05/2003 as 12 May, true as 5 December.
    QDate d;
    EXPECT_TRUE(vbIsDateOrdered(QStringLiteral("12/05/2003"), false, &d));
    EXPECT_EQ(d, QDate(2003, 5, 12));
    EXPECT_TRUE(vbIsDateOrdered(QStringLiteral("12/05/2003"), true, &d));
    EXPECT_EQ(d, QDate(2003, 12, 5));
    EXPECT_FALSE(vbIsDateOrdered(QStringLiteral("13/05/2003"), true)) << "month 13 is never swapped into a day";
    EXPECT_FALSE(vbIsDateOrdered(QStringLiteral("05/13/2003"), false));
    // Month and year alone mean the first day of that month, whereas "12/05" below, with no
    // four-digit year, is refused.
    EXPECT_TRUE(vbIsDateOrdered(QStringLiteral("05/2003"), false, &d));
    EXPECT_EQ(d, QDate(2003, 5, 1));
    EXPECT_TRUE(vbIsDateOrdered(QStringLiteral("12-05-03"), false, &d));
    EXPECT_EQ(d, QDate(2003, 5, 12));
    EXPECT_FALSE(vbIsDateOrdered(QStringLiteral("31/02/2003"), false));
    EXPECT_FALSE(vbIsDateOrdered(QString(), false));
    EXPECT_FALSE(vbIsDateOrdered(QStringLiteral("abc"), false));
    EXPECT_FALSE(vbIsDateOrdered(QStringLiteral("12/05"), false));

    // The century turns between 50 and 51: up to 50 a year belongs to 2000, from 51 on to 1900.
    EXPECT_EQ(vbWidenYear(QStringLiteral("51")), 1951);
    EXPECT_EQ(vbWidenYear(QStringLiteral("50")), 2050);
    EXPECT_EQ(vbWidenYear(QStringLiteral("03")), 2003);
}

} // namespace
