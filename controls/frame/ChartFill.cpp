/*
 * Applies look, type and data to a chart in that order, either in a chart window made for the call
 * or in the caller's own chart. The type and data setters each redraw the chart, so it is complete
 * before a window is run modal.
 */
#include "ChartFill.h"

#include "Chart.h"

#include "Q4Error.h"
#include "VbConvert.h"

#include <QApplication>
#include <QLabel>

ChartTable ChartTableFromLists(const QStringList& labels, const QStringList& values)
{
    // Checked before any row is built. Values beyond the last label are ignored.
    if (values.size() < labels.size())
        throw Q4Error(errSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    ChartTable table;
    for (qsizetype i = 0; i < labels.size(); ++i)
        table.append(QVariantList{labels.at(i), vbVal(values.at(i))});
    return table;
}

void ChartFill(const ChartTable& table, const QString& title, qint32 chartType, QPointer<ChartControl>& target)
{
    // Owns the window for this call only. When it is destroyed on return its chart goes too, and
    // the target pointer becomes null again.
    std::unique_ptr<Chart> window;
    if (!target) {
        window = std::make_unique<Chart>(QApplication::activeWindow());
        target = window->Chart1();
        if (!title.isEmpty())
            window->titleLabel()->setText(title);
    } else if (!title.isEmpty()) {
        target->setTitleText(title);
        target->setTitleLook(16, QColor(100, 10, 10));
    }
    target->applyFixedLook();
    target->setChartType(chartType);
    target->setChartData(table);
    if (window)
        window->exec();
    else if (auto* own = qobject_cast<Chart*>(target->window()); own && own->objectName() == QLatin1String("Chart")
                                                                  && !own->isVisible())
        own->exec();
}
