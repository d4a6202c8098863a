#pragma once

#include "PrintPage.h"

#include <QString>
#include <QVector>

// The laid-out pages of a report as plain text and as HTML.
namespace ReportExport {

// A line per row of text on the page, its pieces at their columns (a
// column is an eighth of an inch), pages separated by form feeds.
QString plainText(const QVector<PrintPage>& pages);
// Every page as a block of its size with each mark where it lies.
QString html(const QVector<PrintPage>& pages, const QString& title);

} // namespace ReportExport
