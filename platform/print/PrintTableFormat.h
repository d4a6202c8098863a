#pragma once

#include "PrintColumn.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The compact texts in which the suite's code describes a table: a format
// such as "<1500|>1200|^800;" gives each column its alignment mark ("<"
// left, ">" right, "^" centred, "=" justified) and its width in twips, and
// a row such as "Ana|12,50|Sí;" its cells, both "|"-separated and ended by
// ";". Other marks that format texts carry (such as "~") change nothing
// here; a column without a number has no width of its own.
class PrintTableFormat
{
public:
    static QVector<PrintColumn> columns(const QString& format);
    static QStringList cells(const QString& row);
    // The sum of the widths that the format gives, in twips.
    static qreal totalWidth(const QVector<PrintColumn>& columns);
};
