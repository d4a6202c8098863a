#pragma once

#include "Report.h"

#include "PrintPage.h"

#include <QVector>

#include <functional>

class AdoConnection;
class ReportEvaluator;

// Lays a report out on pages: report header, then for every record the
// headers of the groups that begin there, the detail and the footers of
// the groups that end there, and the report footer; page headers and
// footers on every page; subreports inside the sections that hold them.
// Record sources run on the connection given; each page is a PrintPage of
// the print document's own kind.
class ReportLayout
{
public:
    // Called after every record with the records done and their count.
    using Progress = std::function<void(qsizetype done, qsizetype total)>;

    ReportLayout(AdoConnection* connection, Progress progress = Progress());
    ~ReportLayout();

    QVector<PrintPage> run(const Report& report);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
