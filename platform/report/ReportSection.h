#pragma once

#include <QString>
#include <QVector>

// One band of a report: its kind, its height in twips and the fields it
// holds (indexes into the report's fields).
struct ReportSection
{
    enum Kind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
    enum PageBreak { NoBreak = 0, BreakBefore = 1, BreakAfter = 2 };

    Kind kind = Detail;
    QString group;      // the group of a group header or footer
    qreal height = 0;
    bool visible = true;
    int pageBreak = NoBreak;
    bool keepTogether = true;
    QVector<int> fields;
};

// A group of records that share the value of an expression; its header and
// footer print where the value changes.
struct ReportGroup
{
    enum Sort { NoSort, Ascending, Descending };

    QString name;
    QString groupBy;    // an expression over the record
    Sort sort = NoSort;
};
