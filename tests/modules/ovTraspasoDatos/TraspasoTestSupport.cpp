/*
 * Builds the pair of databases the copy tests work on, an embedded file and a new server database,
 * both under one object that owns the temporary folder. The constructor runs the same schema
 * helper on each and then keeps the target open through CAdo. The source is opened only when first
 * asked for and can be closed again, so a test can add rows, close the file and then look at its
 * bytes or its folder. Errors met on the way are recorded as test failures.
 */
#include "TraspasoTestSupport.h"

#include "Ado.h"
#include "DbTool.h"
#include "InitialData.h"
// The database tool's start, not the programs' (framework/L.h).
#include "dbtool/L.h"

#include "TestDatabases.h"

#include "AdoConnection.h"
#include "Q4Error.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The tool's schema on a database of either engine; the server also gets
// the initial data set, as the upgrade gives a new server database.
void makeSchema(const QString& exeFolder, qint16 engine, const QString& fileOrDatabase)
{
    DbTool tool(exeFolder);
    tool.unattended = true;
    tool.engine = engine;
    if (engine == DbTool::engAccess) {
        tool.Connection()->Open(TestDatabases::jetConnectionString(fileOrDatabase));
    } else {
        const TestDatabases::PgServer s = TestDatabases::pgServer();
        tool.Connection()->Open(TestDatabases::sqlServerConnectionString(fileOrDatabase), s.user, s.password);
    }
    Ado ado(tool);
    L::EsquemaCrearSiNueva(tool, ado);
    if (engine == DbTool::engSqlServer)
        InitialData::Fill(tool, ado, QStringLiteral("es"));
    // Closed here because the fixture opens the same database again through CAdo.
    tool.Connection()->Close();
}

} // namespace

bool TraspasoDatabases::ready(QString& why)
{
    return TestDatabases::pgAvailable(why);
}

TraspasoDatabases::TraspasoDatabases()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("Orvela/Exe"));
    const QString exe = m_dir.filePath(QStringLiteral("Orvela/Exe"));
    QDir(m_dir.path()).mkpath(QStringLiteral("origen"));
    m_sourceFile = m_dir.filePath(QStringLiteral("origen/Orvela.mdb"));
    // The empty file must exist before the schema step; the temporary QFile closes it when the
    // statement ends.
    QFile(m_sourceFile).open(QIODevice::WriteOnly);
    m_targetName = TestDatabases::newPgDatabase();
    // One try covers both calls, so an error on the file also leaves the server database without
    // its schema.
    try {
        makeSchema(exe, DbTool::engAccess, m_sourceFile);
        makeSchema(exe, DbTool::engSqlServer, m_targetName);
    } catch (const Q4Error& e) {
        ADD_FAILURE() << "schema: " << e.Description().toStdString();
    }
    const TestDatabases::PgServer s = TestDatabases::pgServer();
    m_target = std::make_unique<CAdo>();
    m_target->setLang(QStringLiteral("es"));
    if (!m_target->Setup(1, m_targetName + QLatin1Char('|') + s.serverName(), s.user, s.password))
        ADD_FAILURE() << "cannot open the target database";
}

CAdo& TraspasoDatabases::source()
{
    if (!m_source) {
        m_source = std::make_unique<CAdo>();
        if (!m_source->Setup(0, m_sourceFile))
            ADD_FAILURE() << "cannot open the source file";
    }
    return *m_source;
}

void TraspasoDatabases::closeSource()
{
    if (m_source)
        m_source->Connection(cn_CloseAndDestroy);
    // With the pointer empty, the next source() opens the file anew.
    m_source.reset();
}

QStringList TraspasoDatabases::targetRows(const QString& sql)
{
    QStringList rows;
    AdoRecordsetPtr rs = m_target->GetConnection()->Execute(sql);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList values;
        for (int f = 0; f < rs->FieldCount(); ++f) {
            const QVariant v = rs->Fields(f).Value();
            // A null shows as the word Null, apart from an empty text: 5, null and '' give
            // "5|Null|".
            values << (vbIsNull(v) ? QStringLiteral("Null") : v.toString());
        }
        rows << values.join(QLatin1Char('|'));
    }
    rs->Close();
    return rows;
}

QByteArray TraspasoDatabases::sourceBytes() const
{
    QFile file(m_sourceFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList TraspasoDatabases::sourceFolder() const
{
    // Hidden files are listed too, so a leftover beside the database shows up.
    return QDir(m_dir.filePath(QStringLiteral("origen"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
