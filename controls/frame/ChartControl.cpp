/*
 * Draws a table of categories and series as bars, lines, areas, steps, a pie or XY lines. Type,
 * data and series colours are kept as members, and a change to one of them runs rebuild, which
 * discards the series and axes and creates them anew. Anything that must outlast a rebuild
 * therefore has to live in a member and be applied again, as styleAxes does for label size and
 * axis colour. A double click on a drawn bar, line or area is passed on as SeriesActivated with
 * the series number.
 */
#include "ChartControl.h"

#include "VbConvert.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>

namespace {

// The type cycle of the chart window.
constexpr qint32 kTypeCycle[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 16};

const QColor kAxisPen(0, 0, 100);
const QColor kBackdrop(100, 255, 200);
const QColor kWall(255, 255, 0);

} // namespace

ChartControl::ChartControl(QWidget* parent)
    : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
    rebuild();
}

qint32 ChartControl::nextChartType(qint32 type)
{
    // Type 9 is followed by 14, 14 by 16, and 16 wraps to 0. Type 10 is not in the table and comes
    // back unchanged.
    const auto* at = std::find(std::begin(kTypeCycle), std::end(kTypeCycle), type);
    if (at == std::end(kTypeCycle))
        return type;
    ++at;
    return at == std::end(kTypeCycle) ? kTypeCycle[0] : *at;
}

void ChartControl::setChartType(qint32 type)
{
    // The number is not checked: one that rebuild does not list is drawn as bars.
    m_chartType = type;
    rebuild();
}

void ChartControl::setChartData(const ChartTable& table)
{
    m_data = table;
    rebuild();
}

QString ChartControl::titleText() const
{
    return chart()->title();
}

void ChartControl::setTitleText(const QString& title)
{
    chart()->setTitle(title);
}

void ChartControl::setTitleLook(qreal pointSize, const QColor& color)
{
    QFont font = chart()->titleFont();
    font.setPointSizeF(pointSize);
    chart()->setTitleFont(font);
    chart()->setTitleBrush(color);
}

void ChartControl::applyFixedLook()
{
    // Until this is set the axis colour is invalid, and styleAxes leaves the category axis with
    // its default line and grid.
    m_axisColor = kAxisPen;
    // A label size set earlier is lost here, so a caller who wants another size must set it after
    // this call.
    m_axisLabelSize = 10;
    chart()->setBackgroundBrush(kBackdrop);
    chart()->setBackgroundPen(QPen(Qt::black, 1));
    chart()->setDropShadowEnabled(true);
    chart()->setPlotAreaBackgroundBrush(kWall);
    chart()->setPlotAreaBackgroundVisible(true);
    styleAxes();
}

void ChartControl::setAxisLabelSize(int points)
{
    m_axisLabelSize = points;
    styleAxes();
}

void ChartControl::styleAxes()
{
    // Works on the axes that exist now. Since rebuild replaces them, it has to call this again at
    // its end.
    const QList<QAbstractAxis*> axes = chart()->axes();
    for (QAbstractAxis* axis : axes) {
        QFont font = axis->labelsFont();
        font.setPointSize(m_axisLabelSize);
        axis->setLabelsFont(font);
        // Value axes get only the font, so an XY chart, which has no category axis, keeps its own
        // pens and grid lines.
        if (qobject_cast<QBarCategoryAxis*>(axis) && m_axisColor.isValid()) {
            axis->setLinePenColor(m_axisColor);
            axis->setGridLineVisible(false);
        }
    }
}

int ChartControl::seriesCount() const
{
    // The widest row decides, less its label column: a row of four cells makes three series, and
    // shorter rows simply lack values. An empty table or one with labels alone gives 0.
    qsizetype columns = 0;
    for (const QVariantList& row : m_data)
        columns = std::max(columns, row.size());
    return int(std::max<qsizetype>(columns - 1, 0));
}

// Category labels; the category axis merges equal ones, so a repeated label
// gets invisible marks to stay a category of its own.
QStringList ChartControl::categories() const
{
    QStringList labels;
    for (const QVariantList& row : m_data) {
        QString label = row.isEmpty() ? QString() : vbText(row.first());
        // U+200B is a zero-width space. Of three rows labelled "A" the second gets one and the
        // third gets two, so the labels look alike but differ.
        while (labels.contains(label))
            label += QChar(0x200B);
        labels << label;
    }
    return labels;
}

std::optional<double> ChartControl::value(int row, int series) const
{
    // The label sits in column 0, so a series number counted from 1 is also the index of its cell.
    // The row must exist, while a row too short for the series gives no value.
    const QVariantList& cells = m_data.at(row);
    if (series >= cells.size())
        return std::nullopt;
    const QVariant& cell = cells.at(series);
    if (!cell.isValid() || cell.isNull() || vbText(cell).isEmpty())
        return std::nullopt;
    // vbVal reads the leading number of a text, where QVariant's own conversion would turn a text
    // such as "12 kg" into 0.
    if (cell.typeId() == QMetaType::QString)
        return vbVal(cell.toString());
    return cell.toDouble();
}

QList<double> ChartControl::seriesValues(int series) const
{
    QList<double> values;
    // Gaps become 0 so that the list has one entry per row and its positions match the categories.
    for (int row = 0; row < m_data.size(); ++row)
        values << value(row, series).value_or(0);
    return values;
}

QColor ChartControl::defaultColor(int series) const
{
    static const QColor palette[] = {QColor(0x20, 0x60, 0xc0), QColor(0xd0, 0x30, 0x30), QColor(0x30, 0x90, 0x40),
                                     QColor(0xe0, 0x90, 0x10), QColor(0x80, 0x40, 0xa0), QColor(0x10, 0x90, 0xa0),
                                     QColor(0x90, 0x60, 0x30), QColor(0x60, 0x60, 0x60)};
    // Series must be 1 or more. The eight colours repeat, so series 9 looks like series 1.
    return palette[(series - 1) % int(std::size(palette))];
}

QColor ChartControl::seriesColor(int series) const
{
    // Two separate maps: a colour chosen while a line type is shown does not reach the bars or
    // areas, and the other way round.
    const QHash<int, QColor>& colors = recolorsLines() ? m_lineColors : m_fillColors;
    return colors.value(series, defaultColor(series));
}

void ChartControl::setSeriesColor(int series, const QColor& color)
{
    (recolorsLines() ? m_lineColors : m_fillColors).insert(series, color);
    rebuild();
}

// ----------------------------------------------------------- drawing

void ChartControl::rebuild()
{
    QChart* c = chart();
    c->removeAllSeries();
    // removeAllSeries deletes the series, but removeAxis hands the axis back to the caller, so it
    // must be deleted here or each rebuild would leak it.
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    // An empty table ends with an empty chart, as the old series and axes are already gone.
    if (m_data.isEmpty() || seriesCount() == 0)
        return;
    // In each case the series come first, because attachCategoryAxes links the axes to the series
    // it finds in the chart.
    switch (m_chartType) {
    case ct_3dLine:
    case ct_2dLine:
        addLines(1, false);
        attachCategoryAxes();
        break;
    case ct_3dArea:
    case ct_2dArea:
        addAreas();
        attachCategoryAxes();
        // Has to follow attachCategoryAxes, as it widens the value axis made there.
        stretchForStackedAreas();
        break;
    case ct_3dStep:
    case ct_2dStep:
        addLines(1, true);
        attachCategoryAxes();
        break;
    case ct_3dCombination:
    case ct_2dCombination:
        // The first series is drawn as bars and the others, from 2 on, as lines over them.
        addBars(false, 1);
        addLines(2, false);
        attachCategoryAxes();
        break;
    case ct_3dHorizontalBar:
    case ct_2dHorizontalBar:
        addBars(true, seriesCount());
        attachCategoryAxes(true);
        break;
    case ct_3dPie:
    case ct_2dPie:
        addPie();
        break;
    case ct_2dXY:
        addXY();
        chart()->createDefaultAxes();
        break;
    default:
        addBars(false, seriesCount());
        attachCategoryAxes();
        break;
    }
    styleAxes();
}

// The category axis along the rows and a value axis that takes in every
// value and 0.
void ChartControl::attachCategoryAxes(bool horizontal)
{
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories());
    auto* valueAxis = new QValueAxis;
    // An axis must belong to the chart before a series can be attached to it, so both are added
    // first.
    chart()->addAxis(categoryAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart()->addAxis(valueAxis, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    for (QAbstractSeries* series : chart()->series()) {
        series->attachAxis(categoryAxis);
        series->attachAxis(valueAxis);
    }
    // Both limits start at 0, so values 5 to 9 give an axis from 0, and values -4 to -1 one that
    // ends at 0.
    double low = 0;
    double high = 0;
    for (int s = 1; s <= seriesCount(); ++s) {
        for (double v : seriesValues(s)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    // With nothing but zeros the range would have no height, so it becomes 0 to 1.
    if (high == low)
        high = low + 1;
    valueAxis->setRange(low, high);
    valueAxis->applyNiceNumbers();
}

void ChartControl::addBars(bool horizontal, int lastSeries)
{
    // The casts give both branches a common type, which the conditional operator needs.
    QAbstractBarSeries* bars = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                          : static_cast<QAbstractBarSeries*>(new QBarSeries);
    for (int s = 1; s <= lastSeries; ++s) {
        auto* set = new QBarSet(QString::number(s));
        for (double v : seriesValues(s))
            *set << v;
        const QColor fill = seriesColor(s);
        set->setColor(fill);
        set->setBorderColor(fill.darker(130));
        // The signal brings the index of the category. The series number is captured instead,
        // since that is what the listeners expect.
        connect(set, &QBarSet::doubleClicked, this, [this, s](int) { emit SeriesActivated(s); });
        bars->append(set);
    }
    chart()->addSeries(bars);
}

void ChartControl::addLines(int firstSeries, bool steps)
{
    for (int s = firstSeries; s <= seriesCount(); ++s) {
        auto* line = new QLineSeries;
        for (int row = 0; row < m_data.size(); ++row) {
            const std::optional<double> v = value(row, s);
            // A missing value adds no point, so the line runs straight from the value before it to
            // the one after.
            if (!v)
                continue;
            if (steps) {
                // A category is centred on its row number and is one unit wide: value 5 in row 2
                // gives a level piece from 1.5 to 2.5, and the line to the next piece forms the
                // riser.
                line->append(row - 0.5, *v);
                line->append(row + 0.5, *v);
            } else {
                line->append(row, *v);
            }
        }
        line->setPen(QPen(seriesColor(s), 2));
        connect(line, &QLineSeries::doubleClicked, this, [this, s](const QPointF&) { emit SeriesActivated(s); });
        chart()->addSeries(line);
    }
}

// Areas stack, each on the one before.
void ChartControl::addAreas()
{
    // Holds the height reached so far in each row. With values 3 and 4 in a row, series 1 fills 0
    // to 3 and series 2 fills 3 to 7.
    QList<double> base(m_data.size(), 0.0);
    for (int s = 1; s <= seriesCount(); ++s) {
        auto* lower = new QLineSeries;
        auto* upper = new QLineSeries;
        const QList<double> values = seriesValues(s);
        for (int row = 0; row < m_data.size(); ++row) {
            lower->append(row, base[row]);
            base[row] += values[row];
            upper->append(row, base[row]);
        }
        auto* area = new QAreaSeries(upper, lower);
        const QColor fill = seriesColor(s);
        area->setColor(fill);
        area->setBorderColor(fill.darker(130));
        connect(area, &QAreaSeries::doubleClicked, this, [this, s](const QPointF&) { emit SeriesActivated(s); });
        chart()->addSeries(area);
    }
}

// Stacked areas need room for the sums of the rows.
void ChartControl::stretchForStackedAreas()
{
    auto* valueAxis = qobject_cast<QValueAxis*>(chart()->axes(Qt::Vertical).value(0));
    if (!valueAxis)
        return;
    // The axis was sized for single values: with 3 and 4 in a row it need only reach 4, while the
    // stack reaches 7. The lower end is kept.
    double high = valueAxis->max();
    for (int row = 0; row < m_data.size(); ++row) {
        double sum = 0;
        for (int s = 1; s <= seriesCount(); ++s)
            sum += value(row, s).value_or(0);
        high = std::max(high, sum);
    }
    valueAxis->setRange(valueAxis->min(), high);
    valueAxis->applyNiceNumbers();
}

// One slice per category, the sum of its row.
void ChartControl::addPie()
{
    auto* pie = new QPieSeries;
    const QStringList labels = categories();
    for (int row = 0; row < m_data.size(); ++row) {
        double sum = 0;
        for (int s = 1; s <= seriesCount(); ++s)
            sum += value(row, s).value_or(0);
        // A slice cannot be negative, so a row whose sum is below 0 gets a slice of size 0 and
        // keeps its label.
        QPieSlice* slice = pie->append(labels.at(row), std::max(sum, 0.0));
        // Slices stand for rows, not series, so they take the palette by row and ignore the
        // colours the user gave the series.
        slice->setColor(defaultColor(row + 1));
        slice->setLabelVisible(true);
    }
    chart()->addSeries(pie);
}

// Pairs of value columns are x and y; a lone last column is drawn over the
// row numbers.
void ChartControl::addXY()
{
    // With three value columns, 1 and 2 make one line of x and y, and 3 is drawn alone. Each line
    // is coloured and reported under its first column's number.
    for (int s = 1; s <= seriesCount(); s += 2) {
        const bool paired = s + 1 <= seriesCount();
        auto* line = new QLineSeries;
        line->setPointsVisible(true);
        for (int row = 0; row < m_data.size(); ++row) {
            const std::optional<double> first = value(row, s);
            const std::optional<double> second = paired ? value(row, s + 1) : std::nullopt;
            // A pair with either half missing is left out, as it has no place on the chart.
            if (paired && first && second)
                line->append(*first, *second);
            else if (!paired && first)
                line->append(row + 1, *first);
        }
        line->setPen(QPen(seriesColor(s), 2));
        connect(line, &QLineSeries::doubleClicked, this, [this, s](const QPointF&) { emit SeriesActivated(s); });
        chart()->addSeries(line);
    }
}
