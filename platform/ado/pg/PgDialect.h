#pragma once

#include "AdoEnums.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// A statement of the SQL Server dialect as PostgreSQL runs it, with what the
// engine must do around it.
struct PgTranslation
{
    QString sql;
    // The statement defines or drops objects: the engine reloads its catalog.
    bool changesSchema = false;
    // Tables whose yes/no columns may have changed: their trigger is re-armed.
    QStringList bitTables;
    // Lengths of the text (nvarchar_N) and binary (varbinary_N) domains the
    // statement names; they exist before it runs.
    QList<int> textLengths;
    QList<int> binaryLengths;
};

// Turns the SQL Server SQL of the suite into PostgreSQL SQL, token by token
// (literals are never touched, one pass over the tokens). Names that match a
// table, view, index or column of the database without regard to case are
// written quoted in the database's spelling, so PostgreSQL's folding to lower
// case never applies; new names (tables, columns, aliases) are quoted as
// written. SQL Server's functions that need no change of syntax are helper
// functions of the support schema (see PgSupport).
class PgDialect
{
public:
    // The schema of the helper functions, domains and operators.
    static QString supportSchema() { return QStringLiteral("orvela"); }

    // The database's names in their spelling; the first of two names that
    // differ only in case wins.
    void setKnownNames(const QStringList& names);
    // The known spelling of a name, or an empty text.
    QString knownName(QStringView name) const;
    // The columns of each table in their spelling: a column name spelled
    // differently in two tables (sEmail, sEMail) is written in the spelling
    // of the table the statement names.
    void setTableColumns(const QList<QPair<QString, QStringList>>& tables);

    // The tables' column types, for the values that INSERT and UPDATE assign:
    // a whole-number column takes its value rounded half to even and a date
    // column a date in the years 100 to 9999 (or a day serial), as on the
    // embedded engine, whichever way the statement writes the value.
    void setColumnTypes(const QList<QPair<QString, QVector<QPair<QString, DataTypeEnum>>>>& tables);

    PgTranslation translate(QStringView sql) const;
    QString translateSql(QStringView sql) const { return translate(sql).sql; }

    // A name written as a PostgreSQL quoted identifier.
    static QString quoteName(QStringView name);

    // Lower-case column name -> (lower-case table, spelling) for the column
    // names that have more than one spelling in the database.
    using Spellings = QHash<QString, QList<QPair<QString, QString>>>;

    // How an assigned value is converted into its column.
    enum class Target { AsItIs, Whole, DateTime };
    // Lower-case table -> its columns in their order (lower case) and targets.
    using Targets = QHash<QString, QVector<QPair<QString, Target>>>;

private:
    QHash<QString, QString> m_names;  // lower case -> spelling
    Spellings m_ambiguous;
    Targets m_targets;
};
