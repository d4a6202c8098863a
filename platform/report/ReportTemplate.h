#pragma once

#include "Report.h"

#include <QString>
#include <QStringList>

#include <memory>

// Reads the suite's report templates (see TEMPLATES.md beside this file):
// an XML file of named reports, each with its page setup, groups, sections
// and fields; a field may show another report of the same file as its
// subreport. Errors raise reportErrTemplate with the file and the place.
class ReportTemplate
{
public:
    // The report of that name, with its subreports filled in.
    static std::unique_ptr<Report> load(const QString& path, const QString& reportName);
    static QStringList reportNames(const QString& path);
};
