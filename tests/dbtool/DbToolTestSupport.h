#pragma once

#include "Ado.h"
#include "DbTool.h"

#include "SchemaDefinition.h"

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

// Shared pieces of the database tool's tests: a tool whose connection is
// open on a throwaway database of either engine, the shape and content of a
// database, and an install root in the layout of an older version.
namespace DbToolTest {

// Opens the tool's connection: engine 0 on the SQLite file, engine 1 on the
// PostgreSQL database (both must exist). Fails the test on error.
bool open(DbTool& tool, qint16 engine, const QString& fileOrDatabase);

// Writes a file, making its folder first; fails the test when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);
// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString& path);
// Runs a statement as the test cluster's administrator, on its own
// database; true when it ran.
bool pgAdmin(const QString& sql);

// Runs statements through the tool; fails the test on the first failure.
void run(Ado& ado, const QStringList& statements);
QVariant value(DbTool& tool, const QString& sql);

struct ColumnShape
{
    QString name;
    qint32 type = 0;
    qint32 size = 0;
    bool operator==(const ColumnShape& o) const
    {
        return name.compare(o.name, Qt::CaseInsensitive) == 0 && type == o.type && size == o.size;
    }
};
// table (lower case) -> its columns sorted by name (lower case)
using Shape = QMap<QString, QMap<QString, ColumnShape>>;
Shape databaseShape(DbTool& tool);
Shape schemaShape(const SchemaDefinition& schema);
// Every row of every table as text, rows sorted, by table in lower case.
QMap<QString, QStringList> databaseContent(DbTool& tool);

// Differences in readable lines, empty when the shapes are equal.
QStringList differences(const Shape& actual, const Shape& expected);

// Creates the tables of an older version of the schema (the layout the
// upgrade starts from) and fills them with a few rows.
void createOlderLayout(DbTool& tool, Ado& ado);

struct ToolRun
{
    int exitCode = -1;  // -1 when the tool crashed or never ended
    QString errors;     // what it wrote to its error output
    QString output;     // what it wrote to its standard output
};

// Runs an installed copy of the tool as an installer does: no message boxes,
// the offscreen platform, its libraries in `libraryFolder`.
ToolRun runTool(const QString& program, const QStringList& arguments, const QString& workingFolder,
                const QString& libraryFolder, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

} // namespace DbToolTest
