#pragma once

#include <QChartView>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The data of a chart, rows first: each row one category, its label in the
// first column and one value per series in the others (an empty value is
// no value).
using ChartTable = QList<QVariantList>;

// The suite's chart control: a chart type by the suite's numbering, a data
// table and the colours the user gave the series, drawn with Qt Charts.
// The 3-D types are drawn as their 2-D forms. The chart is built again from
// type and data whenever one of them changes; the series' colours stay.
class ChartControl : public QChartView
{
    Q_OBJECT

public:
    enum eChartType : qint32 {
        ct_3dBar = 0, ct_2dBar = 1, ct_3dLine = 2, ct_2dLine = 3, ct_3dArea = 4, ct_2dArea = 5,
        ct_3dStep = 6, ct_2dStep = 7, ct_3dCombination = 8, ct_2dCombination = 9,
        ct_3dHorizontalBar = 10, ct_2dHorizontalBar = 11, ct_3dPie = 13, ct_2dPie = 14, ct_2dXY = 16
    };

    explicit ChartControl(QWidget* parent = nullptr);

    qint32 chartType() const { return m_chartType; }
    void setChartType(qint32 type);
    ChartTable chartData() const { return m_data; }
    void setChartData(const ChartTable& table);

    // The type that follows in the window's type cycle; a type outside the
    // cycle keeps its place.
    static qint32 nextChartType(qint32 type);
    // Series colours are line colours for the line types, fill colours else.
    bool recolorsLines() const { return m_chartType == ct_3dLine || m_chartType == ct_2dLine; }

    QString titleText() const;
    void setTitleText(const QString& title);
    void setTitleLook(qreal pointSize, const QColor& color);

    // The suite's fixed look (axis pen, backdrop, wall, label size 10).
    void applyFixedLook();
    int axisLabelSize() const { return m_axisLabelSize; }
    void setAxisLabelSize(int points);

    // Series are numbered from 1, as the table's value columns.
    int seriesCount() const;
    QStringList categories() const;
    // The values of a series, one per category (0 for an empty value).
    QList<double> seriesValues(int series) const;
    QColor seriesColor(int series) const;
    void setSeriesColor(int series, const QColor& color);

signals:
    // A double click on a series.
    void SeriesActivated(int series);

private:
    void rebuild();
    void addBars(bool horizontal, int lastSeries);
    void stretchForStackedAreas();
    void addLines(int firstSeries, bool steps);
    void addAreas();
    void addPie();
    void addXY();
    void attachCategoryAxes(bool horizontal = false);
    void styleAxes();
    QColor defaultColor(int series) const;
    std::optional<double> value(int row, int series) const;

    qint32 m_chartType = ct_2dBar;
    ChartTable m_data;
    QHash<int, QColor> m_lineColors;
    QHash<int, QColor> m_fillColors;
    int m_axisLabelSize = 10;
    QColor m_axisColor;
};
