/*
 * Checks the month grid without any window: which day each cell shows, which cells are enabled,
 * and how texts and colours are put on days. fill() lays out the month and has to come first, then
 * the marking calls change the cells of that month. Most checks run from tables of cases, each on
 * a grid of its own, so one case can't colour the next. Errors raised halfway through a list are
 * checked together with the marks made before them.
 */
#include "CalendGrid.h"

#include "Q4Error.h"

#include <gtest/gtest.h>

namespace {

// The grid's first lines, "-" before a disabled cell.
QString firstLines(const CalendGrid& grid, int from, int to)
{
    QStringList days;
    // Both ends are included, so 0 to 6 gives one full week.
    for (int i = from; i <= to; ++i)
        days << (grid.cell(i).enabled ? QString() : QStringLiteral("-")) + grid.cell(i).day;
    return days.join(QLatin1Char(' '));
}

// Expected layout of one month. Weeks start on Monday, and cells outside the month carry the
// neighbour's day numbers and are disabled.
struct MonthCase
{
    int month;
    int year;
    const char* firstWeek;  // cells 0 to 6
    // Leading cells plus days in the month minus one: March 2023 has 2 leading cells and 31 days,
    // so 2 + 31 - 1 = 32.
    int lastEnabledCell;
    const char* lastCells;  // cells 35 to 41
};

TEST(CalendGridTest, SixWeeksFromAMondayWithTheNeighboursDisabled)
{
    // The neighbours' days differ in form: the previous month's are two-digit by nature, while the
    // next month's start at "1" without a leading zero. The own month's days are padded, as in
    // "01".
    const MonthCase cases[] = {
        // the 1st on a Monday: no leading cells
        {2, 2021, "01 02 03 04 05 06 07", 27, "-8 -9 -10 -11 -12 -13 -14"},
        {3, 2023, "-27 -28 01 02 03 04 05", 32, "-3 -4 -5 -6 -7 -8 -9"},
        {3, 2024, "-26 -27 -28 -29 01 02 03", 34, "-1 -2 -3 -4 -5 -6 -7"},
        // the 1st on a Sunday and 31 days: the sixth week is needed
        {12, 2024, "-25 -26 -27 -28 -29 -30 01", 36, "30 31 -1 -2 -3 -4 -5"},
        {1, 2025, "-30 -31 01 02 03 04 05", 32, "-3 -4 -5 -6 -7 -8 -9"},
    };
    for (const MonthCase& c : cases) {
        CalendGrid grid;
        grid.fill(c.month, c.year);
        EXPECT_EQ(firstLines(grid, 0, 6), QString::fromLatin1(c.firstWeek)) << c.month << "/" << c.year;
        EXPECT_EQ(firstLines(grid, 35, 41), QString::fromLatin1(c.lastCells)) << c.month << "/" << c.year;
        EXPECT_TRUE(grid.cell(c.lastEnabledCell).enabled);
        // The bounds test comes first, so that cell() is not asked for an index past the last
        // cell.
        EXPECT_FALSE(c.lastEnabledCell + 1 < CalendGrid::kCells && grid.cell(c.lastEnabledCell + 1).enabled);
        // A caption is the day, a line break and the text, and the break stays when there is no
        // text.
        EXPECT_EQ(grid.cell(0).caption(), grid.cell(0).day + QStringLiteral("\r\n"));
    }
    // February 2021: 01 to 28 in cells 0 to 27, March's 1 to 14 after them
    CalendGrid february;
    february.fill(2, 2021);
    EXPECT_EQ(firstLines(february, 27, 29), QStringLiteral("28 -1 -2"));
    EXPECT_EQ(february.cellOfDay(28), 27);
    // A day the month doesn't have gives kCells, one past the last index, so callers must compare
    // before using the result as a cell.
    EXPECT_EQ(february.cellOfDay(29), CalendGrid::kCells);
    EXPECT_THROW(february.fill(13, 2021), Q4Error);
}

// One marking call and the cell to look at afterwards. The mark is a plain function pointer, so
// the lambdas in the table can't capture anything.
struct MarkCase
{
    const char* what;
    void (*mark)(CalendGrid&);
    int cell;
    const char* caption;
    int background; // -1: the button face
};

// Colour numbers hold red in the lowest byte: 255 is red, 65280 (0x00FF00) green and 16711680
// (0xFF0000) blue. A date given as the day counts by its day number alone, so "07/03/2024" marks
// the 7th of the April shown.
TEST(CalendGridTest, MarkingByDayAndByRange)
{
    // April 2024 starts on a Monday (cell i shows day i + 1) and has 30 days
    const MarkCase cases[] = {
        {"by day: 7, 07 and a date all mean the 7th",
         [](CalendGrid& g) { g.markByDay(QStringLiteral("07/03/2024"), QStringLiteral("Cita"), QStringLiteral("255")); },
         6, "07\r\nCita", 0x0000FF},
        {"by day: a colour text of 0 is black",
         [](CalendGrid& g) { g.markByDay(QStringLiteral("7"), QStringLiteral("x"), QStringLiteral("0")); }, 6, "07\r\nx", 0},
        {"by day: an empty text clears the line, no colour text keeps the face",
         [](CalendGrid& g) {
             // Puts a text there first, so that the second call has something to clear.
             g.markByDay(QStringLiteral("7"), QStringLiteral("x"), QString());
             g.markByDay(QStringLiteral("7"), QString(), QString());
         },
         6, "07\r\n", -1},
        {"by day: the 31st of a 30-day month changes nothing, not even May's 1st",
         [](CalendGrid& g) { g.markByDay(QStringLiteral("31"), QStringLiteral("x"), QStringLiteral("255")); }, 30, "1\r\n", -1},
        {"by day: May's 1 is never marked",
         [](CalendGrid& g) { g.markByDay(QStringLiteral("1"), QStringLiteral("x"), QString()); }, 30, "1\r\n", -1},
        {"by range: lists, A on 1 to 5 in red",
         [](CalendGrid& g) {
             // The lists are paired by position: 1 to 5 gets A and 255, 10 to 12 gets B and 0.
             // Here a colour of 0 means no colour, whereas markByDay takes "0" as black.
             g.markByRange(QStringLiteral("1|10"), QStringLiteral("5|12"), QStringLiteral("A|B"), QStringLiteral("255|0"));
         },
         4, "05\r\nA", 0x0000FF},
        {"by range: lists, B on 10 to 12 without a colour",
         [](CalendGrid& g) {
             // Cell 11 is day 12, the end of the second range, which shows that the end day is
             // marked too.
             g.markByRange(QStringLiteral("1|10"), QStringLiteral("5|12"), QStringLiteral("A|B"), QStringLiteral("255|0"));
         },
         11, "12\r\nB", -1},
        {"by range: a blank text and colour 0 leave the day as it was",
         [](CalendGrid& g) {
             g.markByDay(QStringLiteral("3"), QStringLiteral("x"), QStringLiteral("65280"));
             // Day 3 lies inside 1 to 5 but keeps both its text and its green, since a blank text
             // and colour 0 overwrite nothing.
             g.markByRange(QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("  "), QStringLiteral("0"));
         },
         2, "03\r\nx", 0x00FF00},
        {"by range: a later range wins on shared days",
         [](CalendGrid& g) {
             // Day 4 is in both ranges. They are applied in list order, so B in blue replaces A in
             // red.
             g.markByRange(QStringLiteral("1|3"), QStringLiteral("5|4"), QStringLiteral("A|B"), QStringLiteral("255|16711680"));
         },
         3, "04\r\nB", 0xFF0000},
        {"by range: an empty from does nothing",
         [](CalendGrid& g) { g.markByRange(QString(), QStringLiteral("5"), QStringLiteral("A"), QStringLiteral("255")); }, 0,
         "01\r\n", -1},
    };
    for (const MarkCase& c : cases) {
        CalendGrid grid;
        grid.fill(4, 2024);
        c.mark(grid);
        EXPECT_EQ(grid.cell(c.cell).caption(), QString::fromLatin1(c.caption)) << c.what;
        // Black is 0 and a real background, so the table uses a negative number for no background.
        if (c.background < 0)
            EXPECT_FALSE(grid.cell(c.cell).background.has_value()) << c.what;
        else
            EXPECT_EQ(grid.cell(c.cell).background, CalendGrid::colorOfNumber(c.background)) << c.what;
    }
}

TEST(CalendGridTest, FaultyRangesRaiseAndKeepWhatWasMarked)
{
    CalendGrid grid;
    grid.fill(4, 2024);
    try {
        // The first pair, 1 to 2, is marked before the "x" of the second fails to convert, so day
        // 2 in cell 1 already holds A.
        grid.markByRange(QStringLiteral("1|x"), QStringLiteral("2|3"), QStringLiteral("A|B"), QStringLiteral("255|0"));
        FAIL() << "no error";
    } catch (const Q4Error& error) {
        EXPECT_EQ(error.Number(), errTypeMismatch);
    }
    EXPECT_EQ(grid.cell(1).text, QStringLiteral("A"));
    try {
        // There are two starts but one end: 5 to 6 is marked with C, then the second start finds
        // no partner and raises. Day 6 is cell 5.
        grid.markByRange(QStringLiteral("5|10"), QStringLiteral("6"), QStringLiteral("C"), QStringLiteral("0"));
        FAIL() << "no error";
    } catch (const Q4Error& error) {
        EXPECT_EQ(error.Number(), errSubscriptOutOfRange);
    }
    EXPECT_EQ(grid.cell(5).text, QStringLiteral("C"));

    // the month's fill clears the texts, cleaning the backgrounds
    grid.markByDay(QStringLiteral("9"), QStringLiteral("x"), QStringLiteral("255"));
    // Takes away the colours and leaves the texts, which go when the month is filled again.
    grid.cleanAll();
    EXPECT_EQ(grid.cell(8).text, QStringLiteral("x"));
    EXPECT_FALSE(grid.cell(8).background.has_value());
    grid.fill(4, 2024);
    EXPECT_TRUE(grid.cell(8).text.isEmpty());
}

} // namespace
