#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The storage kinds of the shared schema, one per word of the schema files.
enum class SchemaColumnKind {
    Key,     // autonumber key
    Long,    // long integer: ids, counters, dates yyyymmdd, times hhmm
    Double,  // amounts, prices, rates, quantities
    Text,    // text of a given width
    YesNo,   // never Null, false by default
    Memo,    // long text
};

struct SchemaColumn
{
    QString name;
    SchemaColumnKind kind = SchemaColumnKind::Long;
    int width = 0;          // characters, for Text only
    QString references;     // the table an id column refers to, as the file spells it; empty when none
};

struct SchemaIndex
{
    QString name;
    QStringList columns;
};

// One table of the shared schema: its columns in their order and its indexes.
struct SchemaTable
{
    QString name;
    QVector<SchemaColumn> columns;
    QVector<SchemaIndex> indexes;
    QString source;  // "file:line" of its TABLE line, for messages

    // By name without regard to case, as both engines compare names.
    const SchemaColumn* column(const QString& columnName) const
    {
        for (const SchemaColumn& c : columns) {
            if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
                return &c;
        }
        return nullptr;
    }
    int columnIndex(const QString& columnName) const
    {
        for (int i = 0; i < columns.size(); ++i) {
            if (columns[i].name.compare(columnName, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    bool hasKey() const { return !columns.isEmpty() && columns.first().kind == SchemaColumnKind::Key; }
    // The record locks of the suite need the lock stamp column.
    bool isLockable() const { return column(QStringLiteral("sLock")) != nullptr; }
};
