/*
 * Backs the tests with a DbTool and the Ado built on it, both living in a temporary install root.
 * open picks a fresh test database and hands it to openOn, which connects the tool and, if asked,
 * creates the schema. The query helpers then work on that one connection, so they need a
 * successful open first. Results come back as plain texts or numbers that a test can compare
 * directly.
 */
#include "UtilitiesTestSupport.h"

#include "DbToolTestSupport.h"
#include "L.h"

#include "TestDatabases.h"

#include "AdoConnection.h"
#include "VbVariant.h"

#include <QDir>

ToolWithSchema::ToolWithSchema()
{
    QDir().mkpath(m_dir.filePath(QStringLiteral("Orvela/Exe")));
    QDir().mkpath(m_dir.filePath(QStringLiteral("Orvela/Data")));
    tool = std::make_unique<DbTool>(m_dir.filePath(QStringLiteral("Orvela/Exe")));
    tool->unattended = true;
    ado = std::make_unique<Ado>(*tool);
}

ToolWithSchema::~ToolWithSchema()
{
    // The Ado was built on *tool, so it goes before the tool.
    ado.reset();
    tool.reset();
}

bool ToolWithSchema::open(qint16 engine)
{
    // Any engine other than engAccess gets a new PostgreSQL database.
    const QString target =
        engine == DbTool::engAccess ? TestDatabases::newSqliteFile() : TestDatabases::newPgDatabase();
    if (target.isEmpty()) {
        ADD_FAILURE() << "no test database";
        return false;
    }
    return openOn(engine, target, true);
}

bool ToolWithSchema::openOn(qint16 engine, const QString& fileOrDatabase, bool createSchema)
{
    if (engine == DbTool::engAccess)
        tool->databaseFile = fileOrDatabase;
    if (!DbToolTest::open(*tool, engine, fileOrDatabase))
        return false;
    if (!createSchema)
        return true;
    try {
        // A Q4Error thrown here becomes a test failure and a false, so the caller sees no
        // exception.
        return L::EsquemaCrearSiNueva(*tool, *ado);
    } catch (const Q4Error& e) {
        ADD_FAILURE() << "schema: " << e.Description().toStdString();
        return false;
    }
}

void ToolWithSchema::run(const QStringList& statements)
{
    DbToolTest::run(*ado, statements);
}

QVariant ToolWithSchema::value(const QString& sql)
{
    return DbToolTest::value(*tool, ado->SQL_MutateFunctions(sql));
}

QStringList ToolWithSchema::column(const QString& sql)
{
    QStringList out;
    AdoRecordsetPtr rs = tool->Connection()->Execute(ado->SQL_MutateFunctions(sql));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant v = rs->Fields(0).Value();
        // An empty text stays empty, so it can be told from a Null.
        out << (vbIsNull(v) ? QStringLiteral("NULL") : v.toString());
    }
    rs->Close();
    return out;
}

QStringList ToolWithSchema::rows(const QString& sql)
{
    QStringList out;
    AdoRecordsetPtr rs = tool->Connection()->Execute(ado->SQL_MutateFunctions(sql));
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList values;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant v = rs->Fields(i).Value();
            values << (vbIsNull(v) ? QStringLiteral("NULL") : v.toString());
        }
        // A row holding 1, Null and "a" gives "1|NULL|a".
        out << values.join(QLatin1Char('|'));
    }
    rs->Close();
    return out;
}

qint32 ToolWithSchema::count(const QString& table)
{
    // The table name goes into the SQL as it stands, so a WHERE clause may follow it.
    return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}
