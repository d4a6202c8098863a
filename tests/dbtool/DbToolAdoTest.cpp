/*
 * Runs Ado, Updater and the statement queue against real databases, with most tests repeated on an
 * embedded SQLite file and on a PostgreSQL server. Changes follow two paths: ExecuteScript runs
 * SQL at once, while calls such as ColumnRename, AccessRightAdd and DatoSucursalCrear put
 * statements in the tool's queue, which ConsultasEjecutar later runs, writing failures to a log.
 * Tests of the second path therefore reset the queue, fill it, run it, and then read both the
 * tables and the log. The tool is shared by Ado and Updater, so the queue, the connection and the
 * messages are common to both.
 */
#include "DbToolTestSupport.h"

#include "Ado.h"
#include "DbTool.h"
#include "Updater.h"

#include "TestDatabases.h"

#include "AdoConnection.h"
#include "VbVariant.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>

namespace {

using DbToolTest::run;

// Gives an empty text both for an empty log and for one that cannot be opened, so comparing with
// QString() means that nothing was logged, whether or not a file exists.
QString readLog()
{
    QFile f(Updater::LogFileName());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A tool with its connection open on a new database of the engine under
// test, working in a folder of its own (where the upgrade log goes).
class ToolOnEngine : public ::testing::TestWithParam<qint16>
{
protected:
    void SetUp() override
    {
        m_previousFolder = QDir::currentPath();
        // The log is found through the current folder, so the switch keeps one test's log from
        // being read by another. It is undone in TearDown, before m_dir is destroyed and its
        // folder removed.
        QDir::setCurrent(m_dir.path());
        tool = std::make_unique<DbTool>(m_dir.filePath(QStringLiteral("Orvela/Exe")));
        tool->unattended = true;
        const QString target =
            engine() == DbTool::engAccess ? TestDatabases::newSqliteFile() : TestDatabases::newPgDatabase();
        // A failed ASSERT here ends SetUp and the test body is skipped, but TearDown still runs;
        // it copes because resetting an empty unique_ptr does nothing.
        ASSERT_FALSE(target.isEmpty());
        ASSERT_TRUE(DbToolTest::open(*tool, engine(), target));
        ado = std::make_unique<Ado>(*tool);
    }
    void TearDown() override
    {
        // Goes first because Ado was built on *tool and must not outlive it.
        ado.reset();
        tool.reset();
        QDir::setCurrent(m_previousFolder);
    }

    qint16 engine() const { return GetParam(); }
    bool embedded() const { return engine() == DbTool::engAccess; }
    // Queries in these tests are written in one dialect, with TRUE and * wildcards, and
    // SQL_MutateFunctions turns them into what the engine under test takes. column() does the
    // same.
    QVariant value(const QString& sql) { return DbToolTest::value(*tool, ado->SQL_MutateFunctions(sql)); }
    QStringList column(const QString& sql)
    {
        QStringList out;
        AdoRecordsetPtr rs = tool->Connection()->Execute(ado->SQL_MutateFunctions(sql));
        while (!rs->Eof()) {
            const QVariant v = rs->Fields(0).Value();
            // NULL becomes a word so that a list can tell it from an empty text. A row that really
            // holds the text NULL would look the same.
            out << (vbIsNull(v) ? QStringLiteral("NULL") : v.toString());
            rs->MoveNext();
        }
        return out;
    }
    // The condition 1=0 fetches no rows, just the description of the columns. The recordset is
    // kept in m_shape after the return so that the field handed out still has its source; the next
    // call replaces it.
    AdoField field(const QString& table, const QString& name)
    {
        m_shape = tool->Connection()->Execute(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1=0"));
        return m_shape->Fields(name);
    }

    std::unique_ptr<DbTool> tool;
    std::unique_ptr<Ado> ado;

private:
    QTemporaryDir m_dir;
    QString m_previousFolder;
    AdoRecordsetPtr m_shape;
};

// Runs each TEST_P twice, and the names given here end up in the test's name, which makes it plain
// which engine failed.
INSTANTIATE_TEST_SUITE_P(Engines, ToolOnEngine, ::testing::Values(qint16(0), qint16(1)),
                         [](const auto& info) { return info.param == 0 ? std::string("Embedded") : std::string("Server"); });

// ---- scripts ----------------------------------------------------------------------

TEST_P(ToolOnEngine, ScriptRunsEveryStatementAndSkipsBlankPieces)
{
    // The semicolon inside 'a;b' belongs to the text and must not split the statement, while the
    // pieces made of nothing, blanks or a line break are dropped and do not count as failures.
    EXPECT_EQ(ado->ExecuteScript(QStringLiteral("CREATE TABLE T (nId int IDENTITY(1,1) NOT NULL, s nvarchar(20));;  ;"
                                                "\r\n;INSERT INTO T (s) VALUES ('a;b');\r\nINSERT INTO T (s) VALUES ('c');")),
              Ado::SuccessText());
    EXPECT_EQ(column(QStringLiteral("SELECT s FROM T ORDER BY nId")), (QStringList{QStringLiteral("a;b"), QStringLiteral("c")}));
}

TEST_P(ToolOnEngine, ScriptStopsAtTheFirstFailureAndTheNextScriptRuns)
{
    run(*ado, {QStringLiteral("CREATE TABLE T (nId int IDENTITY(1,1) NOT NULL, s nvarchar(20))")});
    // The middle statement names a table that does not exist. Its error number opens the result, x
    // stays because it ran before, and z is not reached, which is why the final list is x and w.
    const QString result = ado->ExecuteScript(QStringLiteral(
        "INSERT INTO T (s) VALUES ('x'); INSERT INTO Nowhere (s) VALUES ('y'); INSERT INTO T (s) VALUES ('z')"));
    EXPECT_TRUE(result.startsWith(QStringLiteral("-2147217865: "))) << result.toStdString();
    // A failed statement leaves nothing behind that stops the next one,
    // also on the server, where one failure used to abort the transaction.
    EXPECT_EQ(ado->ExecuteScript(QStringLiteral("INSERT INTO T (s) VALUES ('w')")), Ado::SuccessText());
    EXPECT_EQ(column(QStringLiteral("SELECT s FROM T ORDER BY nId")), (QStringList{QStringLiteral("x"), QStringLiteral("w")}));
}

TEST_P(ToolOnEngine, PlusJoinsTextsSoRightsHoldModuleNames)
{
    // The plus must join texts on both engines and not add numbers. 'Email' becomes 'ovEmail',
    // while 'ovCompras' already starts with ov and is left out by the WHERE, so a repeated run
    // would not prefix it twice.
    run(*ado, {QStringLiteral("CREATE TABLE Accesos (nIdAcceso int IDENTITY(1,1) NOT NULL, sLock nvarchar(50), sAcceso nvarchar(50))"),
               QStringLiteral("INSERT INTO Accesos (sAcceso) VALUES ('Email')"),
               QStringLiteral("INSERT INTO Accesos (sAcceso) VALUES ('ovCompras')"),
               QStringLiteral("UPDATE Accesos SET sAcceso='ov'+sAcceso WHERE LEFT(sAcceso,2)<>'ov'")});
    EXPECT_EQ(column(QStringLiteral("SELECT sAcceso FROM Accesos ORDER BY nIdAcceso")),
              (QStringList{QStringLiteral("ovEmail"), QStringLiteral("ovCompras")}));
}

// ---- single values --------------------------------------------------------------------

TEST_P(ToolOnEngine, SingleValues)
{
    run(*ado, {QStringLiteral("CREATE TABLE T (nId int IDENTITY(1,1) NOT NULL, n int, s nvarchar(20), b bit NOT NULL DEFAULT 0)")});
    // MAX over no rows is NULL and is given as 0. That keeps an empty table apart from a failed
    // query, which gives -1 further down.
    EXPECT_EQ(ado->GetMax(QStringLiteral("T"), QStringLiteral("n"), QString()), 0);
    EXPECT_EQ(ado->GetCount(QStringLiteral("T"), QString()), 0);
    // No record: a number reads 0, a yes/no false, a text nothing.
    EXPECT_EQ(ado->GetValue2(QStringLiteral("T"), QString(), QStringLiteral("n")), QVariant(0));
    EXPECT_EQ(ado->GetValue2(QStringLiteral("T"), QString(), QStringLiteral("b")), QVariant(false));
    EXPECT_TRUE(ado->GetValue2(QStringLiteral("T"), QString(), QStringLiteral("s")).toString().isEmpty());

    run(*ado, {QStringLiteral("INSERT INTO T (n, s, b) VALUES (7, 'x', true)"), QStringLiteral("INSERT INTO T (n, s) VALUES (12, 'y')")});
    EXPECT_EQ(ado->GetMax(QStringLiteral("T"), QStringLiteral("n"), QString()), 12);
    EXPECT_EQ(ado->GetMax(QStringLiteral("T"), QStringLiteral("n"), QStringLiteral("s='x'")), 7);
    EXPECT_EQ(ado->GetCount(QStringLiteral("T"), QStringLiteral("n > 5")), 2);
    EXPECT_EQ(ado->GetValue2(QStringLiteral("T"), QStringLiteral("n=12"), QVariant(), QStringLiteral("s")), QVariant(QStringLiteral("y")));
    // With no column named, the answer is the first column of the record: nId, which is 2 for the
    // second row inserted.
    EXPECT_EQ(ado->GetValue2(QStringLiteral("T"), QStringLiteral("n=12"), QString()).toString(), QStringLiteral("2"));
    // A column named with its table: the server reads the column, the
    // embedded engine looks for a field of that whole name.
    const QVariant prefixed = ado->GetValue2(QStringLiteral("T"), QStringLiteral("n=12"), QStringLiteral("T.s"));
    EXPECT_EQ(prefixed.toString(), embedded() ? QString() : QStringLiteral("y"));
    // Checked before the failing calls so that the two messages counted below can come from
    // nowhere else. The column lookup that found nothing on the embedded engine must not have
    // reported either.
    EXPECT_TRUE(tool->messages.isEmpty()) << tool->messages.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(ado->GetMax(QStringLiteral("Nowhere"), QStringLiteral("n"), QString()), -1);
    EXPECT_EQ(ado->GetCount(QStringLiteral("Nowhere"), QString()), -1);
    ASSERT_EQ(tool->messages.size(), 2);
    EXPECT_TRUE(tool->messages[0].startsWith(QStringLiteral("Ado::GetMax: SQL=Select MAX (n) FROM Nowhere")));
    EXPECT_TRUE(tool->messages[1].startsWith(QStringLiteral("DbUpgrade: "))
                && tool->messages[1].endsWith(QStringLiteral("Ado::GetCount")));
}

TEST_P(ToolOnEngine, RecordSetsAndTableNames)
{
    run(*ado, {QStringLiteral("CREATE TABLE Uno (nId int IDENTITY(1,1) NOT NULL, b bit NOT NULL DEFAULT 0)"),
               QStringLiteral("CREATE TABLE Dos (nId int IDENTITY(1,1) NOT NULL)"),
               QStringLiteral("INSERT INTO Uno (b) VALUES (true)"), QStringLiteral("INSERT INTO Uno (b) VALUES (false)")});
    // GetRs takes the text by reference and leaves in it the SQL that was really run, so the
    // caller's variable changes: TRUE turns into -1 or 1 according to the engine. That is why the
    // variable is set anew before the next calls.
    QString sql = QStringLiteral("SELECT * FROM Uno WHERE b = TRUE");
    EXPECT_EQ(ado->GetRs(sql), 1);
    EXPECT_EQ(sql, embedded() ? QStringLiteral("SELECT * FROM Uno WHERE b = -1") : QStringLiteral("SELECT * FROM Uno WHERE b = 1"));
    EXPECT_TRUE(tool->Recordset()->State() & adStateOpen);
    AdoRecordsetPtr own;
    sql = QStringLiteral("SELECT * FROM Uno");
    EXPECT_EQ(ado->GetRs(sql, own), 2);
    ASSERT_TRUE(own);
    // The recordset handed out is the tool's own, not a second one, so both pointers share one
    // position and one state.
    EXPECT_EQ(own.get(), tool->Recordset().get());
    sql = QStringLiteral("SELECT * FROM Nowhere");
    // A failed query gives 0 here, the same as a query without rows, and not the -1 of GetMax and
    // GetCount.
    EXPECT_EQ(ado->GetRs(sql), 0);

    ado->GetTableNames();
    // The first entry is no table name and is skipped. Names are lowered because PostgreSQL folds
    // unquoted ones to lower case, and sorted because the order of the list is not part of what is
    // tested.
    QStringList names = ado->tableNames.mid(1);
    for (QString& n : names)
        n = n.toLower();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("dos"), QStringLiteral("uno")}));
}

// ---- access rights -----------------------------------------------------------------------

TEST_P(ToolOnEngine, AccessRightsGrantEveryGroupTheNewRows)
{
    // No table of groups is created, so the groups that receive a new right are those found in
    // AccesosGrupos: 1, 2 and 3, from the seed rows below.
    run(*ado, {QStringLiteral("CREATE TABLE Accesos (nIdAcceso int IDENTITY(1,1) NOT NULL, sLock nvarchar(50), sAcceso nvarchar(50))"),
               QStringLiteral("CREATE TABLE AccesosGrupos (nIdAccesoGrupo int IDENTITY(1,1) NOT NULL, sLock nvarchar(50), "
                              "nIdUsuarioGrupo int, nIdAcceso int, bAcceso bit NOT NULL DEFAULT 0)")});
    QStringList fill;
    // The modules take ids 1 to 21, Estadisticas 22 and the deleted ovBorrado 23. The highest row
    // is then 22 while the key counter stands at 23, the case in which a planned id and a
    // generated one could differ.
    for (int i = 1; i <= 21; ++i)
        fill << QStringLiteral("INSERT INTO Accesos (sAcceso) VALUES ('ovModulo%1')").arg(i);
    for (int g = 1; g <= 3; ++g)
        fill << QStringLiteral("INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) VALUES (%1, 1, true)").arg(g);
    // The key runs ahead of the highest row: its last row was deleted.
    fill << QStringLiteral("INSERT INTO Accesos (sAcceso) VALUES ('Estadisticas')")
         << QStringLiteral("INSERT INTO Accesos (sAcceso) VALUES ('ovBorrado')")
         << QStringLiteral("DELETE FROM Accesos WHERE sAcceso = 'ovBorrado'");
    run(*ado, fill);

    tool->queue.Reset();
    ado->AccessRightAdd(QStringLiteral("ovEmail"));
    ado->AccessRightAdd(QStringLiteral("ovAlmacen"));
    ado->AccessRightAdd(QStringLiteral("ovModulo3"));
    // Its row waits for the prefix that the upgrade gives every name.
    ado->AccessRightAdd(QStringLiteral("ovEstadisticas"));
    // Two rights are new, and each takes one row plus a grant for each of three groups: 2 x (1 +
    // 3) = 8. ovModulo3 is already there and adds nothing. The second right therefore starts at
    // slot 4.
    ASSERT_EQ(tool->queue.Count(), 8);
    EXPECT_EQ(tool->queue.At(0).text, QStringLiteral("INSERT INTO Accesos(sAcceso) VALUES('ovEmail')"));
    EXPECT_EQ(tool->queue.At(4).text, QStringLiteral("INSERT INTO Accesos(sAcceso) VALUES('ovAlmacen')"));
    Updater updater(*tool, *ado);
    ASSERT_TRUE(updater.ConsultasEjecutar());
    EXPECT_EQ(readLog(), QString());

    // The condition nIdAcceso > 1 leaves out the three seed grants, which belong to id 1. What
    // remains must be one grant per group for each new right, tied to the id its row really got.
    const QStringList grants = column(QStringLiteral(
        "SELECT a.sAcceso FROM AccesosGrupos g INNER JOIN Accesos a ON a.nIdAcceso = g.nIdAcceso "
        "WHERE g.bAcceso = TRUE AND g.nIdAcceso > 1 ORDER BY a.sAcceso, g.nIdUsuarioGrupo"));
    EXPECT_EQ(grants, (QStringList{QStringLiteral("ovAlmacen"), QStringLiteral("ovAlmacen"), QStringLiteral("ovAlmacen"),
                                   QStringLiteral("ovEmail"), QStringLiteral("ovEmail"), QStringLiteral("ovEmail")}));
    if (embedded()) {
        // The key continues from the highest row, as the ids were planned.
        EXPECT_EQ(column(QStringLiteral("SELECT nIdAcceso FROM Accesos WHERE sAcceso LIKE 'ovA*' OR sAcceso LIKE 'ovE*' ORDER BY nIdAcceso")),
                  (QStringList{QStringLiteral("23"), QStringLiteral("24")}));
    }
    // A second pass finds the rows in place and queues nothing.
    tool->queue.Reset();
    ado->AccessRightAdd(QStringLiteral("ovEmail"));
    EXPECT_TRUE(tool->queue.IsEmpty());
}

TEST_P(ToolOnEngine, AccessRightWithoutGroupsQueuesOnlyTheRow)
{
    run(*ado, {QStringLiteral("CREATE TABLE Accesos (nIdAcceso int IDENTITY(1,1) NOT NULL, sLock nvarchar(50), sAcceso nvarchar(50))"),
               QStringLiteral("CREATE TABLE AccesosGrupos (nIdAccesoGrupo int IDENTITY(1,1) NOT NULL, nIdUsuarioGrupo int, nIdAcceso int, bAcceso bit)")});
    tool->queue.Reset();
    // The apostrophe in the name must be doubled in the queued SQL, or the literal would end too
    // early. AccesosGrupos is empty here, so there is no group to grant the right to.
    ado->AccessRightAdd(QStringLiteral("ov'Raro"));
    ASSERT_EQ(tool->queue.Count(), 1);
    EXPECT_EQ(tool->queue.At(0).text, QStringLiteral("INSERT INTO Accesos(sAcceso) VALUES('ov''Raro')"));
}

// ---- schema changes ------------------------------------------------------------------------

TEST_P(ToolOnEngine, RenameKeepsTheValuesAndGivesTheNewType)
{
    // The values cover what a copy between types can spoil: a number that has to become the text
    // 3, a NULL that must stay NULL, and a text with an apostrophe.
    run(*ado, {QStringLiteral("CREATE TABLE Clientes (nIdCliente int IDENTITY(1,1) NOT NULL, nIdIdioma int, sDNI nvarchar(50))"),
               QStringLiteral("INSERT INTO Clientes (nIdIdioma, sDNI) VALUES (3, '123Z')"),
               QStringLiteral("INSERT INTO Clientes (nIdIdioma, sDNI) VALUES (NULL, 'x''y')")});
    tool->queue.Reset();
    ado->ColumnRename(QStringLiteral("Clientes"), QStringLiteral("nIdIdioma"), QStringLiteral("sLenguajeCartas"),
                      QStringLiteral("nvarchar"), QStringLiteral("15"));
    // Old and new name differ in case alone. Both engines treat such unquoted names as one, so the
    // two columns cannot stand side by side while the values are copied, as they can in the rename
    // above.
    ado->ColumnRename(QStringLiteral("Clientes"), QStringLiteral("sDNI"), QStringLiteral("sDni"), QStringLiteral("nvarchar"),
                      QStringLiteral("50"));
    Updater updater(*tool, *ado);
    ASSERT_TRUE(updater.ConsultasEjecutar());
    EXPECT_EQ(readLog(), QString());
    EXPECT_EQ(column(QStringLiteral("SELECT sLenguajeCartas FROM Clientes ORDER BY nIdCliente")),
              (QStringList{QStringLiteral("3"), QStringLiteral("NULL")}));
    EXPECT_EQ(field(QStringLiteral("Clientes"), QStringLiteral("sLenguajeCartas")).Type(), adVarWChar);
    EXPECT_EQ(field(QStringLiteral("Clientes"), QStringLiteral("sLenguajeCartas")).DefinedSize(), 15);
    EXPECT_EQ(field(QStringLiteral("Clientes"), QStringLiteral("sDni")).Name(), QStringLiteral("sDni"));
    EXPECT_EQ(column(QStringLiteral("SELECT sDni FROM Clientes ORDER BY nIdCliente")),
              (QStringList{QStringLiteral("123Z"), QStringLiteral("x'y")}));
    // Exactly three columns may remain: the old nIdIdioma is gone and no helper column of the
    // rename is left behind.
    const QStringList columns = DbToolTest::databaseShape(*tool).value(QStringLiteral("clientes")).keys();
    EXPECT_EQ(columns, (QStringList{QStringLiteral("nidcliente"), QStringLiteral("sdni"), QStringLiteral("slenguajecartas")}));
}

TEST_P(ToolOnEngine, AlterColumnKeepsValuesAndIndexes)
{
    // The second text column and the index are there to show what else must survive. SQLite has no
    // statement that changes a column's type, so the change has to be made in another way that
    // could lose either of them.
    run(*ado, {QStringLiteral("CREATE TABLE Clientes (nIdCliente int IDENTITY(1,1) NOT NULL, sCliente nvarchar(50), sOtro nvarchar(5))"),
               QStringLiteral("CREATE INDEX idx_Clientes_sCliente ON Clientes(sCliente)"),
               QStringLiteral("INSERT INTO Clientes (sCliente, sOtro) VALUES ('Ana', 'a')")});
    const QString alter = QStringLiteral("ALTER TABLE Clientes ALTER COLUMN sCliente nvarchar(100)");
    EXPECT_EQ(ado->ExecuteScript(alter), Ado::SuccessText());
    EXPECT_EQ(field(QStringLiteral("Clientes"), QStringLiteral("sCliente")).DefinedSize(), 100);
    EXPECT_EQ(column(QStringLiteral("SELECT sCliente FROM Clientes")), QStringList{QStringLiteral("Ana")});
    // Once more: the column has that type already.
    EXPECT_EQ(ado->ExecuteScript(alter), Ado::SuccessText());
    EXPECT_EQ(column(QStringLiteral("SELECT sCliente + '|' + sOtro FROM Clientes")), QStringList{QStringLiteral("Ana|a")});
    if (embedded()) {
        EXPECT_EQ(column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Clientes'")),
                  QStringList{QStringLiteral("idx_Clientes_sCliente")});
    }
    // A column that does not exist must give an error and not pass as nothing to do, unlike the
    // repeated change above, which succeeds.
    const QString missingColumn = ado->ExecuteScript(QStringLiteral("ALTER TABLE Clientes ALTER COLUMN sNada nvarchar(10)"));
    EXPECT_NE(missingColumn, Ado::SuccessText());
    EXPECT_TRUE(ado->ExecuteScript(QStringLiteral("ALTER TABLE Nowhere ALTER COLUMN s nvarchar(10)"))
                    .startsWith(QStringLiteral("-2147217865: ")));
}

TEST(AccessPath, ColumnIsNotDroppedWhenItsValuesWereNotCopied)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        // The inner block destroys the tool, and with it its use of the folder, before the current
        // folder is switched back and dir is removed.
        DbTool tool(dir.filePath(QStringLiteral("Orvela/Exe")));
        tool.unattended = true;
        const QString file = TestDatabases::newSqliteFile();
        {
            // Any change of the table's rows is refused: the copy fails.
            sqlite3* db = nullptr;
            // Plain SQLite calls set the table up without the tool's translation, so the trigger
            // goes in as written. The handle is closed before the tool opens the same file.
            ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db,
                                   "CREATE TABLE Clientes (nIdCliente INTEGER PRIMARY KEY AUTOINCREMENT, nIdIdioma INTEGER);"
                                   "INSERT INTO Clientes (nIdIdioma) VALUES (3);"
                                   "CREATE TRIGGER no_update BEFORE UPDATE ON Clientes "
                                   "BEGIN SELECT RAISE(ABORT, 'copia imposible'); END;",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
        }
        ASSERT_TRUE(DbToolTest::open(tool, DbTool::engAccess, file));
        Ado ado(tool);
        tool.queue.Reset();
        ado.ColumnRename(QStringLiteral("Clientes"), QStringLiteral("nIdIdioma"), QStringLiteral("sLenguajeCartas"),
                         QStringLiteral("nvarchar"), QStringLiteral("15"));
        Updater updater(tool, ado);
        // The run returns true although a statement failed; failures show in the log alone. Slot
        // 1, the copy, is logged with its error, and slot 2, the DROP, is logged as not executed
        // together with its text, so the value 3 is still in the old column.
        ASSERT_TRUE(updater.ConsultasEjecutar());
        EXPECT_EQ(DbToolTest::value(tool, QStringLiteral("SELECT nIdIdioma FROM Clientes")).toInt(), 3);
        const QString log = readLog();
        EXPECT_TRUE(log.contains(QStringLiteral("0001: "))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("0002: No se ejecuta"))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("\r\n      ALTER TABLE Clientes DROP COLUMN nIdIdioma;\r\n"))) << log.toStdString();
    }
    QDir::setCurrent(previous);
}

TEST(ServerPath, TableCreateQueuesOneCreateAndTwoStatementsPerColumn)
{
    // No database is opened: TableCreate only queues here, and setting the engine by hand is
    // enough to choose the dialect.
    DbTool tool(QStringLiteral("/opt/Orvela/Exe"));
    tool.engine = DbTool::engSqlServer;
    Ado ado(tool);
    QString definitions = QStringLiteral("nId int IDENTITY(1,1) NOT NULL, sNotas memo, nPvp decimal(10,2)");
    EXPECT_FALSE(ado.TableCreate(QStringLiteral("T"), definitions));
    // The CREATE is followed by an ADD and an ALTER for sNotas and nPvp, but none for the identity
    // column nId. The comma in decimal(10,2) must not split the definition. Pieces keep the blank
    // after their comma, hence the two blanks after ADD and COLUMN.
    EXPECT_EQ(tool.queue.Texts(),
              (QStringList{QStringLiteral("CREATE TABLE T (nId int IDENTITY(1,1) NOT NULL, sNotas NTEXT, nPvp decimal(10,2))"),
                           QStringLiteral("ALTER TABLE T ADD  sNotas NTEXT"), QStringLiteral("ALTER TABLE T ALTER COLUMN  sNotas NTEXT"),
                           QStringLiteral("ALTER TABLE T ADD  nPvp decimal(10,2)"),
                           QStringLiteral("ALTER TABLE T ALTER COLUMN  nPvp decimal(10,2)")}));
    // The argument is changed in place: types are translated and IDENTITY(1,1) is taken out, which
    // leaves two blanks before NOT NULL. The CREATE in the queue still has it.
    EXPECT_EQ(definitions, QStringLiteral("nId int  NOT NULL, sNotas NTEXT, nPvp decimal(10,2)"));
}

TEST(AccessPath, TableCreateQueuesTheTranslatedTable)
{
    DbTool tool(QStringLiteral("/opt/Orvela/Exe"));
    tool.engine = DbTool::engAccess;
    Ado ado(tool);
    QString definitions = QStringLiteral("nId int IDENTITY(1,1) NOT NULL, sNotas memo, nPvp float");
    ado.TableCreate(QStringLiteral("T"), definitions);
    // On this path there is one CREATE and no statement per column. The identity becomes COUNTER
    // and float becomes DOUBLE, while memo stays.
    EXPECT_EQ(tool.queue.Texts(), QStringList{QStringLiteral("CREATE TABLE T (nId COUNTER NOT NULL, sNotas memo, nPvp DOUBLE)")});
}

// ---- the queue and its log --------------------------------------------------------------------

TEST(StatementQueueTest, ResetLeavesOneEmptySlotThatTheFirstAppendFills)
{
    // Count() is 1 both for an empty queue and for one with a single statement, so callers must
    // ask IsEmpty(). The first Append takes slot 0 instead of adding a slot, which keeps the log's
    // numbers starting at 0000.
    StatementQueue q;
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.Count(), 1);
    EXPECT_EQ(q.Append(QStringLiteral("a")), 0);
    EXPECT_EQ(q.Append(QStringLiteral("b")), 1);
    EXPECT_EQ(q.Texts(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    q.Reset();
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.Count(), 1);
}

TEST_P(ToolOnEngine, QueueFailuresAreLoggedByTheirSlot)
{
    run(*ado, {QStringLiteral("CREATE TABLE T (nId int IDENTITY(1,1) NOT NULL, s nvarchar(20))")});
    Updater updater(*tool, *ado);
    tool->queue.Reset();
    // Running an empty queue succeeds and does not even create the log file.
    EXPECT_TRUE(updater.ConsultasEjecutar());
    EXPECT_FALSE(QFile::exists(Updater::LogFileName()));

    // Slots 0 to 11 succeed and are not logged, yet they count, so the first failure is numbered
    // 0013 by its place in the queue and not by its order among the failures.
    for (int i = 0; i < 12; ++i)
        updater.ConsultaAgregar(QStringLiteral("INSERT INTO T (s) VALUES ('%1')").arg(i));
    updater.ConsultaAgregar(QStringLiteral("DROP TABLE Nowhere"));  // slot 12: a missing table is passed over
    updater.ConsultaAgregar(QStringLiteral("INSERT INTO T (nada) VALUES ('x')"));
    // The last field marks a note: its text is logged as it stands, with no error number and no
    // indented SQL line after it.
    tool->queue.Append(QueuedStatement{QStringLiteral("intentado crear en ConfiguracionSucursales el dato sX y"), QString(), -1, true});
    tool->queue.Append(QueuedStatement{QStringLiteral("INSERT INTO T (nada, s) VALUES ('s3cr3t', 's3cr3t');"),
                                       QStringLiteral("s3cr3t"), -1, false});
    ASSERT_TRUE(updater.ConsultasEjecutar());
    const QString log = readLog();
    const QStringList lines = log.split(QStringLiteral("\r\n"));
    // Two failures take two lines each, a number with its error and then the SQL, and the note
    // takes one. The closing line break adds an empty sixth piece to the split.
    ASSERT_EQ(lines.size(), 6) << log.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("0013: -"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("      INSERT INTO T (nada) VALUES ('x')"));
    EXPECT_EQ(lines[2], QStringLiteral("0014: intentado crear en ConfiguracionSucursales el dato sX y"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("0015: -"))) << lines[3].toStdString();
    // Both appearances of the secret are masked while the quotes around them stay, so the
    // statement can still be read.
    EXPECT_EQ(lines[4], QStringLiteral("      INSERT INTO T (nada, s) VALUES ('********', '********');"));
    EXPECT_EQ(lines[5], QString());
    EXPECT_FALSE(log.contains(QStringLiteral("s3cr3t")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 12);
}

TEST_P(ToolOnEngine, SettingStepForEveryBranchThatExists)
{
    // Branch 0 already has both settings, branch 2 has neither, and branch 1 has no rows at all.
    // Only branch 2 gets an INSERT, although the highest branch number is 2 and the search passes
    // 1.
    run(*ado, {QStringLiteral("CREATE TABLE ConfiguracionSucursales (nIdDato int IDENTITY(1,1) NOT NULL, sLock nvarchar(50), "
                              "nIdSucursal int, sDato nvarchar(50), sValor nvarchar(255), sDescripcion nvarchar(255))"),
               QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (0, 'sEmailSvr', 'a')"),
               QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (0, 'sEmailPwd', 'b')"),
               QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (2, 'sOtro', 'c')")});
    Updater updater(*tool, *ado);
    tool->queue.Reset();
    updater.DatoSucursalCrear(QStringLiteral("sEmailSvr"), QStringLiteral("smtp.x"));
    updater.DatoSucursalCrear(QStringLiteral("sEmailPwd"), QStringLiteral("clave'1"), true);
    EXPECT_EQ(tool->highestBranch, 2);
    // Each setting queues a note and then its INSERT. The note for sEmailSvr ends with the value;
    // the one marked as a password, by the last argument, stops at the name.
    ASSERT_EQ(tool->queue.Count(), 4);
    EXPECT_EQ(tool->queue.At(0).text, QStringLiteral("intentado crear en ConfiguracionSucursales el dato sEmailSvr smtp.x"));
    EXPECT_TRUE(tool->queue.At(0).note);
    EXPECT_EQ(tool->queue.At(1).text, QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal,sDato,sValor) "
                                                     "VALUES (2,'sEmailSvr','smtp.x');"));
    EXPECT_EQ(tool->queue.At(2).text, QStringLiteral("intentado crear en ConfiguracionSucursales el dato sEmailPwd"));
    EXPECT_EQ(tool->queue.At(3).text, QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal,sDato,sValor) "
                                                     "VALUES (2,'sEmailPwd','clave''1');"));
    // The secret is kept as typed, with one apostrophe, while the SQL holds it doubled.
    EXPECT_EQ(tool->queue.At(3).secret, QStringLiteral("clave'1"));
    ASSERT_TRUE(updater.ConsultasEjecutar());
    EXPECT_EQ(column(QStringLiteral("SELECT sValor FROM ConfiguracionSucursales WHERE nIdSucursal = 2 AND sDato = 'sEmailPwd'")),
              QStringList{QStringLiteral("clave'1")});
    // The INSERT succeeded, so its SQL is not logged; this checks that the note did not carry the
    // password either.
    EXPECT_FALSE(readLog().contains(QStringLiteral("clave")));
}

TEST_P(ToolOnEngine, FailedPasswordSettingNeverReachesTheLog)
{
    // A settings table that cannot take the rows: the INSERTs fail.
    run(*ado, {QStringLiteral("CREATE TABLE ConfiguracionSucursales (nIdDato int IDENTITY(1,1) NOT NULL, nIdSucursal int, sDato nvarchar(50))"),
               QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato) VALUES (0, 'sNombreSucursal')")});
    Updater updater(*tool, *ado);
    tool->queue.Reset();
    // Branch 0 exists but lacks sEmailPwd, so an INSERT is queued, and it fails because the table
    // has no sValor column. Its SQL then goes to the log, the one way the value could get there.
    updater.DatoSucursalCrear(QStringLiteral("sEmailPwd"), QStringLiteral("870391"), true);
    ASSERT_TRUE(updater.ConsultasEjecutar());
    const QString log = readLog();
    EXPECT_TRUE(log.startsWith(QStringLiteral("0000: "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("'sEmailPwd','********'"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("870391")));
}

TEST(UpgradeRun, ClosedDatabaseShowsItsMessageAndLeavesTheLog)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        QFile old(Updater::LogFileName());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Earlier content shows whether the run touches the log: a closed database must be noticed
        // before the log is cleared or written.
        old.write("anterior\r\n");
    }
    DbTool tool(dir.filePath(QStringLiteral("Orvela/Exe")));
    tool.unattended = true;
    Ado ado(tool);
    Updater updater(tool, ado);
    EXPECT_FALSE(updater.Actualizar());
    EXPECT_EQ(tool.messages, QStringList{QStringLiteral("Base de datos cerrada: Por favor abra la base de datos previamente.")});
    EXPECT_EQ(readLog(), QStringLiteral("anterior\r\n"));
    QDir::setCurrent(previous);
}

} // namespace
