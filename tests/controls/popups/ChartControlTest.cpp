/*
 * Checks the chart control on its own, through the Qt Charts objects it draws. A table goes in
 * with a row for each category, and the type number decides which kind of series is built from it.
 * Setting data or a type can replace the drawing, so the tests fetch series and axes again after
 * such a call. Colours and label size belong to the control and have to survive a new drawing.
 */
#include "ChartControl.h"

#include <QAbstractAxis>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPieSeries>

#include <gtest/gtest.h>

namespace {

// Each row is a label followed by one value per series, so these rows make a single series.
ChartTable threeCategories()
{
    return {{QStringLiteral("A"), 1.5}, {QStringLiteral("B"), 2.0}, {QStringLiteral("C"), 3.0}};
}

// The cycle runs up from 0 to 9, then 14, 16 and back to 0. A number outside it, such as 10 or 99,
// is returned unchanged, so stepping from there stays where it is.
TEST(ChartControlTest, TheTypeCycleSkipsTheTypesOutsideIt)
{
    const std::pair<qint32, qint32> steps[] = {{0, 1}, {1, 2}, {8, 9}, {9, 14}, {14, 16}, {16, 0}, {10, 10}, {13, 13}, {99, 99}};
    for (const auto& [from, to] : steps)
        EXPECT_EQ(ChartControl::nextChartType(from), to) << from;
}

// Each type is drawn with the series kind that shows it in 2-D.
TEST(ChartControlTest, EveryTypeDrawsItsSeries)
{
    // One control goes through all the types, so leftovers of the previous drawing would show in
    // the checks below.
    ChartControl chart;
    // two series: the grid's row-to-chart gives each column its own one
    chart.setChartData({{QStringLiteral("Ene"), 4, QVariant()}, {QStringLiteral("Feb"), QVariant(), 6}});
    const std::pair<qint32, QAbstractSeries::SeriesType> cases[] = {
        {0, QAbstractSeries::SeriesTypeBar},       {1, QAbstractSeries::SeriesTypeBar},
        {2, QAbstractSeries::SeriesTypeLine},      {3, QAbstractSeries::SeriesTypeLine},
        {4, QAbstractSeries::SeriesTypeArea},      {5, QAbstractSeries::SeriesTypeArea},
        {6, QAbstractSeries::SeriesTypeLine},      {7, QAbstractSeries::SeriesTypeLine},
        {10, QAbstractSeries::SeriesTypeHorizontalBar}, {14, QAbstractSeries::SeriesTypePie},
        {16, QAbstractSeries::SeriesTypeLine},     {20, QAbstractSeries::SeriesTypeBar},
    };
    for (const auto& [type, kind] : cases) {
        chart.setChartType(type);
        // Read after the type is set, because pointers to the earlier series may no longer be
        // valid.
        const QList<QAbstractSeries*> series = chart.chart()->series();
        ASSERT_FALSE(series.isEmpty()) << type;
        EXPECT_EQ(series.first()->type(), kind) << type;
        // A pie has no axes, and all the other kinds in the table must have some.
        EXPECT_EQ(chart.chart()->axes().isEmpty(), kind == QAbstractSeries::SeriesTypePie) << type;
    }
    // a combination: the first series as bars, the others as lines
    chart.setChartType(9);
    // Type 9 mixes kinds inside one chart, which is why it is checked apart from the table.
    ASSERT_EQ(chart.chart()->series().size(), 2);
    EXPECT_EQ(chart.chart()->series().at(0)->type(), QAbstractSeries::SeriesTypeBar);
    EXPECT_EQ(chart.chart()->series().at(1)->type(), QAbstractSeries::SeriesTypeLine);
    // a pie: one slice per category with its row's sum
    chart.setChartType(14);
    auto* pie = qobject_cast<QPieSeries*>(chart.chart()->series().first());
    ASSERT_EQ(pie->count(), 2);
    // The row of "Feb" is an empty value and 6. The empty one adds nothing, so the slice is 6.
    EXPECT_EQ(pie->slices().at(1)->value(), 6);
}

// Covers the table's way into the control's own lists and into the Qt objects: labels become
// categories, and the column after them becomes series 1.
TEST(ChartControlTest, CategoriesValuesAndSeriesOfATable)
{
    ChartControl chart;
    // The type is set before there is any data, so the control has to accept both orders.
    chart.setChartType(1);
    chart.setChartData(threeCategories());
    EXPECT_EQ(chart.seriesCount(), 1);
    EXPECT_EQ(chart.categories(), QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // Series are counted from 1 here, while Qt's lists below start at 0.
    EXPECT_EQ(chart.seriesValues(1), QList<double>({1.5, 2, 3}));
    auto* bars = qobject_cast<QBarSeries*>(chart.chart()->series().first());
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->count(), 1);
    EXPECT_EQ(bars->barSets().first()->at(2), 3);
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart.chart()->axes(Qt::Horizontal).first());
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->count(), 3);

    // equal labels stay categories of their own
    chart.setChartData({{QStringLiteral("X"), 1}, {QStringLiteral("X"), 2}});
    // The axis is looked up anew, since new data may have replaced the old one.
    axis = qobject_cast<QBarCategoryAxis*>(chart.chart()->axes(Qt::Horizontal).first());
    // QBarCategoryAxis ignores a label it already holds, so a count of 2 shows that the control
    // keeps equal labels apart.
    EXPECT_EQ(axis->count(), 2);
}

// A series has two colours, one for fills and one for lines. The call changes the one its present
// type shows: red goes to the bars, green to the line, and on the way back the bars are still red.
TEST(ChartControlTest, RecolouringFillsBarsAndColoursLinesAndLastsOverTypeChanges)
{
    ChartControl chart;
    chart.setChartData(threeCategories());
    chart.setChartType(1);
    chart.setSeriesColor(1, Qt::red);
    auto* bars = qobject_cast<QBarSeries*>(chart.chart()->series().first());
    EXPECT_EQ(bars->barSets().first()->color(), QColor(Qt::red));

    chart.setChartType(3);
    auto* line = qobject_cast<QLineSeries*>(chart.chart()->series().first());
    // Taken before the second recolouring, to show that the red given to the bars did not reach
    // the line.
    const QColor lineBefore = line->pen().color();
    EXPECT_NE(lineBefore, QColor(Qt::red)) << "the line colour is not the fill colour";
    chart.setSeriesColor(1, Qt::green);
    line = qobject_cast<QLineSeries*>(chart.chart()->series().first());
    EXPECT_EQ(line->pen().color(), QColor(Qt::green));

    chart.setChartType(1);
    // The bars were drawn anew, so the red comes from what the control remembers and not from the
    // old bar set.
    bars = qobject_cast<QBarSeries*>(chart.chart()->series().first());
    EXPECT_EQ(bars->barSets().first()->color(), QColor(Qt::red));
}

TEST(ChartControlTest, TheFixedLookAndTheAxisLabelSize)
{
    ChartControl chart;
    chart.setChartData(threeCategories());
    chart.applyFixedLook();
    EXPECT_EQ(chart.chart()->backgroundBrush().color(), QColor(100, 255, 200));
    EXPECT_EQ(chart.chart()->plotAreaBackgroundBrush().color(), QColor(255, 255, 0));
    // Both axes are checked, as the label size applies to the whole chart.
    for (QAbstractAxis* axis : chart.chart()->axes())
        EXPECT_EQ(axis->labelsFont().pointSize(), 10);
    chart.setAxisLabelSize(24);
    chart.setChartType(3); // a new drawing keeps the size
    for (QAbstractAxis* axis : chart.chart()->axes())
        EXPECT_EQ(axis->labelsFont().pointSize(), 24);
    // The look was applied before the type change, so the axis line's colour has to be put on the
    // new axes as well.
    EXPECT_EQ(chart.chart()->axes(Qt::Horizontal).first()->linePenColor(), QColor(0, 0, 100));
}

} // namespace
