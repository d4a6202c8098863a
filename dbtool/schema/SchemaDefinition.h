#pragma once

#include "SchemaTable.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// The whole shared schema of the suite, read from the schema files (*.schema,
// one per group of tables; their format is described at the top of each).
// The files are embedded in the library, so a program always has them, and
// installed beside the program in the folder "schema", where they take
// precedence.
//
// The statements it writes are in the database tool's neutral dialect: table
// definitions in the words the tool's type translation expects, which run
// unchanged on the server engine and become Access SQL through that
// translation:
//   KEY    <name> int IDENTITY(1,1) NOT NULL PRIMARY KEY
//   LONG   <name> int
//   DOUBLE <name> float
//   TEXT n <name> nvarchar(n)
//   YESNO  <name> bit NOT NULL DEFAULT 0
//   MEMO   <name> ntext
// joined by ", " in "CREATE TABLE <table> (<definitions>)", and indexes as
// "CREATE INDEX <index> ON <table>(<column>,...)", a form both engines take.
//
// Loading raises Q4Error: errFileNotFound when a folder holds no schema
// files, errInvalidProcedureCall for a file that breaks the format or the
// schema's rules, its description naming the file and line.
class SchemaDefinition
{
public:
    static constexpr int defaultTextWidth = 255;  // Access's default text width
    static constexpr int maxTextWidth = 255;      // the widest Access text column

    // The embedded copy of the files.
    static QString resourceFolder();
    // The folder "schema" beside the running program.
    static QString installedFolder();

    // Every *.schema file of the folder, in the order of the file names.
    static SchemaDefinition fromFolder(const QString& folder);
    static SchemaDefinition fromResources();
    // The installed files when the program's folder has them, else the
    // embedded ones.
    static SchemaDefinition load();
    // One schema from texts given as (name, text) pairs, in order; for tools
    // and tests that build a schema in memory.
    static SchemaDefinition fromTexts(const QVector<QPair<QString, QString>>& namedTexts);

    const QVector<SchemaTable>& tables() const { return m_tables; }
    QStringList tableNames() const;
    // By name without regard to case; nullptr when the schema has no such table.
    const SchemaTable* table(const QString& name) const;
    int columnCount() const;
    // The files the schema was read from, in reading order.
    const QStringList& sources() const { return m_sources; }

    // Statements in the neutral dialect (see above).
    static QString columnDefinition(const SchemaColumn& column);
    static QString columnDefinitions(const SchemaTable& table);
    static QString createTableStatement(const SchemaTable& table);
    static QString createIndexStatement(const SchemaTable& table, const SchemaIndex& index);
    // Every CREATE TABLE in schema order, then every CREATE INDEX: the whole
    // schema of a new database.
    QStringList createStatements() const;
    QStringList createTableStatements() const;
    QStringList createIndexStatements() const;

private:
    class Parser;

    void parse(const QString& text, const QString& sourceName);
    void validate() const;

    QVector<SchemaTable> m_tables;
    QStringList m_sources;
};
