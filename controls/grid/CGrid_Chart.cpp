/*
 * Turns the grid's current row into a chart table, with column titles as categories, and hands it
 * to ChartFill.
 */
#include "CGrid.h"

#include "ChartFill.h"
#include "FlexGrid.h"
#include "VbConvert.h"

ChartTable CGrid::RowChartTable(float nFrom, float nTo)
{
    const qint32 cols = m_fg->Cols();
    const qint32 first = qint32(nFrom);
    // An nTo of 0 means up to the last column.
    const qint32 last = nTo == 0 ? cols - 1 : qint32(nTo);
    if (first < 1 || first > cols - 1 || last > cols - 1)
        throw Q4Error(errSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    // One category per column, each with its value in a series of its own,
    // so that every bar takes its own colour.
    ChartTable table;
    for (qint32 i = first; i < cols; ++i) {
        QVariantList row(last + 1);
        if (i <= last) {
            row[0] = m_fg->TextMatrix(0, i);
            // The values form a diagonal: with first = 2 and last = 4, column 3 fills place 2 of a
            // five-place row. Columns after `last` give rows of empty values.
            row[i - first + 1] = vbVal(m_fg->TextMatrix(m_fg->Row(), i));
        }
        table << row;
    }
    return table;
}

QString CGrid::SendData_GridRow_To_Chart(float nFrom, float nTo, const QString& sTitle, qint32 nType,
                                         QPointer<ChartControl>& oChart)
{
    try {
        requireSetup();
        ChartFill(RowChartTable(nFrom, nTo), sTitle, nType, oChart);
        // An empty text means success.
        return QString();
    } catch (const Q4Error& e) {
        raise(QStringLiteral("SendData_GridRow_To_Chart"), e);
    }
}
