#pragma once

#include "ChartControl.h"

#include <QPointer>

// Gives a chart the library's fixed look, the type and the data. Without a
// target the chart window's own chart is filled (the target is set to it),
// a title becomes the window's title, and the window is shown modal: the
// call returns when it has closed. With a target of the caller's, a title
// becomes the chart's own and the window does not open.
void ChartFill(const ChartTable& table, const QString& title, qint32 chartType, QPointer<ChartControl>& target);

// The table of one series from labels and values: the value of each label
// is the leading number of its text, with "." as the decimal point. Values
// missing for labels raise a subscript error (9).
ChartTable ChartTableFromLists(const QStringList& labels, const QStringList& values);
