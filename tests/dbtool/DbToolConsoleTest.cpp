// The administration console offscreen, on a temporary install root over a
// throwaway database of either engine: start-up and connection, the lists,
// the table view and the light grid, column changes, free SQL, the file
// search and the utility buttons. Boxes are read from the tool's messages.

#include "DbToolTestSupport.h"

#include "CGrid_Light.h"
#include "ConsoleSql.h"
#include "MainForm.h"

#include "Ado.h"
#include "DbTool.h"

#include "FakeProgram.h"
#include "TestDatabases.h"

#include "AdoConnection.h"
#include "VbVariant.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::string s(const QString& text)
{
    return text.toStdString();
}

// The console with its administrator's answers given in advance.
class ConsoleForm : public MainForm
{
public:
    using MainForm::MainForm;

    // The three answer lists are used up from the front, so a test must fill them in the order in
    // which the code under test asks.
    QList<bool> answers;      // Yes or No, in order; No when none is left
    QStringList inputs;       // input box answers; a cancel when none is left
    QStringList files;        // file dialog choices; a cancel when none is left
    QStringList mounts;       // where the file search looks
    QStringList modalWindows; // class names of the windows shown modally
    bool ended = false;

    // The base is called first because it records the question in the tool's messages, where the
    // tests look for it; its own answer is dropped. With no answer left the result is No, so
    // nothing is deleted unless a test asked for it.
    bool Confirm(const QString& text) override
    {
        MainForm::Confirm(text);
        return !answers.isEmpty() && answers.takeFirst();
    }
    // Works like Confirm: the base records title and prompt, then the prepared text is returned. A
    // null string stands for Cancel, which also ends an edit that asks for more columns than the
    // test gave answers.
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     const QPoint& position) override
    {
        MainForm::InputBox(prompt, title, defaultText, position);
        return inputs.isEmpty() ? QString() : inputs.takeFirst();
    }
    // The base is not called, so no dialog opens. Open, save and picture requests draw on the same
    // list whatever filter or title they pass.
    QString ChooseFile(FileDialog, const QString&, const QString&, const QString&) override
    {
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    // Keeps the file search inside the folders a test names; by default there are none, so the
    // disks of the machine are not walked.
    QStringList MountPoints() const override { return mounts; }
    QStringList SkippedMountPoints() const override { return skipped; }
    QStringList skipped;      // mount points the search does not enter
    // Only the class name is noted and the dialog is not run, since a modal loop would block the
    // test with nobody there to close it.
    void ShowModal(QDialog& dialog) override { modalWindows << QString::fromUtf8(dialog.metaObject()->className()); }
    // Notes the request and returns, so the test process outlives it.
    void EndProgram() override { ended = true; }
};

using DbToolTest::pgAdmin;
using DbToolTest::readFile;
using DbToolTest::writeFile;

// Ignores case because the engines may hand back a name in another case than it was created with.
// The result is -1 when the name is absent; given to setCurrentRow, that leaves no current row.
int rowOf(QListWidget* list, const QString& text)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList texts(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Runs each test on both engines, with a new install root and a new database every time. SetUp
// prepares the tool, the ini file and the data but no window; the tests open one with
// startConsole, or with connectConsole when they need the database, and then call the form's
// handlers directly, as the user's clicks would.
class ConsoleOnEngine : public ::testing::TestWithParam<qint16>
{
protected:
    void SetUp() override
    {
        // The current folder belongs to the whole process, so it is kept here and put back in
        // TearDown. The tests move into the root because the upgrade log is looked up in the
        // current folder.
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(m_root.path());
        QDir().mkpath(m_root.filePath(QStringLiteral("Exe")));
        tool = std::make_unique<DbTool>(m_root.filePath(QStringLiteral("Exe")));
        ASSERT_TRUE(tool->rootProblem.isEmpty());
        QDir().mkpath(tool->dataFolder);
        QByteArray ini = "[Database]\r\n";
        // The embedded engine gets a copy of a fresh file at the path the tool expects. The server
        // engine gets a new database, of which the ini names only the server; the database itself
        // is picked later from the console's list.
        if (embedded()) {
            ASSERT_TRUE(QFile::copy(TestDatabases::newSqliteFile(), tool->databaseFile));
            m_target = tool->databaseFile;
            ini += "Engine=0\r\n";
        } else {
            m_target = TestDatabases::newPgDatabase();
            ASSERT_FALSE(m_target.isEmpty());
            ini += "Engine=1\r\nMdfServer=" + TestDatabases::pgServer().serverName().toUtf8() + "\r\n";
        }
        // Must be written before a form is loaded, because Form_Load takes the engine from this
        // file.
        writeFile(tool->iniFile, ini);
        fillDatabase();
    }
    void TearDown() override
    {
        // The form was built on the tool and goes first. The current folder is left before m_root
        // removes it, otherwise the process would stay in a folder that no longer exists.
        form.reset();
        tool.reset();
        QDir::setCurrent(m_previousFolder);
    }

    bool embedded() const { return GetParam() == DbTool::engAccess; }

    // Forty pets, with an index on the name, a second table and a view.
    void fillDatabase()
    {
        // A separate DbTool fills the database, so the fixture's own tool is still unconnected
        // when the console starts and the tests see the console's connection, not this one.
        DbTool setup(m_root.filePath(QStringLiteral("Exe")));
        ASSERT_TRUE(DbToolTest::open(setup, GetParam(), m_target));
        Ado ado(setup);
        // The index and the view refer to Mascotas, so the table comes first. The view is there to
        // prove that the console's list shows tables only.
        QStringList statements = {
            QStringLiteral("CREATE TABLE Mascotas (nIdMascota int IDENTITY(1,1) NOT NULL PRIMARY KEY, "
                           "sNombre nvarchar(50), nPeso float, bActivo bit NOT NULL DEFAULT 0)"),
            QStringLiteral("CREATE INDEX idx_Mascotas_sNombre ON Mascotas(sNombre)"),
            QStringLiteral("CREATE TABLE Vacunas (nIdVacuna int IDENTITY(1,1) NOT NULL PRIMARY KEY, sNombre nvarchar(20))"),
            QStringLiteral("CREATE VIEW vMascotas AS SELECT nIdMascota FROM Mascotas"),
        };
        // Row 1 is M01, 1.5, true and row 40 is M40, 60, false. The number is padded to two digits
        // so that the order of the names is the order of the keys. The counts in the tests rest on
        // this: nPeso > 45 holds from M31 on, which is ten rows.
        for (int i = 1; i <= 40; ++i) {
            statements << QStringLiteral("INSERT INTO Mascotas (sNombre, nPeso, bActivo) VALUES ('M%1', %2, %3)")
                              .arg(i, 2, 10, QLatin1Char('0'))
                              .arg(i * 1.5)
                              .arg(i % 2 ? QStringLiteral("true") : QStringLiteral("false"));
        }
        DbToolTest::run(ado, statements);
    }

    void startConsole()
    {
        // A second call replaces the form with a new one on the same tool, which the start-up test
        // uses to connect again from the beginning.
        form = std::make_unique<ConsoleForm>(*tool);
        form->Form_Load();
    }

    // Started, connected, and on the test database.
    void connectConsole()
    {
        // With the embedded engine Form_Load has already opened the database. With the server the
        // user's steps follow in order: login, the list of databases, then the click on the test's
        // own one, which fills the table list.
        startConsole();
        if (!embedded()) {
            const TestDatabases::PgServer srv = TestDatabases::pgServer();
            form->txtCon[0]->setText(srv.user);
            form->txtCon[1]->setText(srv.password);
            form->cmdCon_Click();
            const int row = rowOf(form->lstDatBas, m_target);
            // Asserted before the row is used; on failure the message shows which databases were
            // listed.
            ASSERT_GE(row, 0) << s(texts(form->lstDatBas).join(QLatin1Char(' ')));
            form->lstDatBas->setCurrentRow(row);
            form->lstDatBas_Click();
        }
        // Holds for both engines: the tables are listed. Otherwise the status line, which carries
        // the reason, is printed.
        ASSERT_GE(rowOf(form->LsTables, QStringLiteral("Mascotas")), 0) << s(form->lSb->text());
    }

    // Choosing the same table again runs the view's query anew with whatever the WHERE and ORDER
    // BY boxes hold by then. The tests use it as their refresh.
    void chooseTable(const QString& table)
    {
        form->LsTables->setCurrentRow(rowOf(form->LsTables, table));
        form->LsTables_Click();
    }
    void chooseColumn(const QString& column)
    {
        form->lstcol->setCurrentRow(rowOf(form->lstcol, column));
        form->lstCol_Click();
    }

    // A cell without an item reads as an empty text, so the empty row for new records shows up as
    // an empty entry at the end.
    QStringList gridColumn(int column) const
    {
        QStringList out;
        for (int r = 0; r < form->flexgd->rowCount(); ++r)
            out << (form->flexgd->item(r, column) ? form->flexgd->item(r, column)->text() : QString());
        return out;
    }
    QStringList gridHeader() const
    {
        QStringList out;
        for (int c = 0; c < form->flexgd->columnCount(); ++c)
            out << form->flexgd->horizontalHeaderItem(c)->text();
        return out;
    }

    // Reads past the grid, straight from the database, through the tool's open connection. The
    // function rewriting lets one SQL text serve both engines.
    QVariant value(const QString& sql)
    {
        Ado ado(*tool);
        return DbToolTest::value(*tool, ado.SQL_MutateFunctions(sql));
    }
    qint64 count(const QString& table, const QString& condition = QString())
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table
                     + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition))
            .toLongLong();
    }
    // Gives -1 both when the table cannot be read and when it lacks the column, so a comparison
    // with an expected size fails in either case.
    qint32 sizeOf(const QString& column)
    {
        const ColumnPropertiesList columns =
            form->GetColumnProperties(QStringLiteral("Mascotas")).value_or(ColumnPropertiesList());
        for (const ColumnProperties& c : columns) {
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return c.definedSize;
        }
        return -1;
    }
    // SQLite's automatic indexes have no sql text, and PostgreSQL names the index of a primary key
    // with the ending pkey; both are left out. The names are lowered so that one expected spelling
    // fits both engines.
    QStringList indexesOfMascotas()
    {
        const QString sql = embedded()
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Mascotas' AND sql IS NOT NULL")
            : QStringLiteral("SELECT indexname FROM pg_indexes WHERE lower(tablename) = 'mascotas' AND indexname NOT LIKE '%pkey'");
        QStringList out;
        AdoRecordsetPtr rs = tool->Connection()->Execute(sql);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString().toLower();
        return out;
    }

    // Members are destroyed from the last one up, so m_root would disappear before the form and
    // the tool. TearDown therefore resets those two itself.
    std::unique_ptr<DbTool> tool;
    std::unique_ptr<ConsoleForm> form;
    QTemporaryDir m_root;
    // Path of the database file with the embedded engine, name of the database with the server.
    QString m_target;

private:
    QString m_previousFolder;
};

// 0 and 1 are the same numbers the ini file has under Engine. The lambda gives readable test
// names, such as Engines/ConsoleOnEngine.DropsAskFirst/Server.
INSTANTIATE_TEST_SUITE_P(Engines, ConsoleOnEngine, ::testing::Values(qint16(0), qint16(1)),
                         [](const auto& info) { return info.param == 0 ? std::string("Embedded") : std::string("Server"); });

// ---- start-up and connection ---------------------------------------------------------

TEST_P(ConsoleOnEngine, StartsOnTheIniEngineAndListsDatabasesAndTables)
{
    // Names of SQL Server's own and sample databases, in mixed case. They are really created on
    // the server, before the console connects, to show that the list hides them without regard to
    // case.
    const QStringList lookalikes = {QStringLiteral("Master"), QStringLiteral("model"), QStringLiteral("TempDB"),
                                    QStringLiteral("msdb"), QStringLiteral("Northwind"), QStringLiteral("PUBS")};
    if (!embedded()) {
        for (const QString& name : lookalikes)
            pgAdmin(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
    }
    startConsole();
    EXPECT_EQ(s(form->windowTitle()), "Orvela DbUpgrade V." + std::to_string(ORVELA_VERSION_MAJOR) + "."
                                           + std::to_string(ORVELA_VERSION_MINOR));
    EXPECT_EQ(form->cboMolde->count(), 9);
    EXPECT_EQ(form->cboTipoCampo->count(), 8);
    if (embedded()) {
        // The suite's database opened without a click.
        EXPECT_FALSE(form->cmdCon->isEnabled());
        EXPECT_TRUE(form->cmdClose->isEnabled());
        EXPECT_TRUE(form->cmdTSql->isEnabled());
        EXPECT_FALSE(form->opTipoDB[0]->isEnabled());
    } else {
        // Before connecting, the form offers the server name from the ini file and the login
        // postgres, with the local server type checked and the second tab still hidden.
        EXPECT_EQ(s(form->txtCon[2]->text()), s(TestDatabases::pgServer().serverName()));
        EXPECT_EQ(s(form->txtCon[0]->text()), "postgres");
        EXPECT_TRUE(form->opTipoDB[2]->isChecked());
        EXPECT_TRUE(form->cmdCon->isEnabled());
        EXPECT_FALSE(form->TabGeneral->isTabVisible(1));
        connectConsole();
        const QStringList listed = texts(form->lstDatBas);
        // PostgreSQL's own databases are hidden together with the lookalikes, while the test's
        // database has to remain.
        for (const QString& name : lookalikes + QStringList{QStringLiteral("postgres"), QStringLiteral("template0"),
                                                            QStringLiteral("template1")})
            EXPECT_EQ(rowOf(form->lstDatBas, name), -1) << s(name);
        EXPECT_GE(rowOf(form->lstDatBas, m_target), 0);
        EXPECT_EQ(s(form->lSb->text()), s(QStringLiteral("Hay %1 tablas").arg(form->LsTables->count())));
        // Databases belong to the whole server and not to this fixture, so they are dropped here
        // and do not reach other tests.
        for (const QString& name : lookalikes)
            pgAdmin(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(name));
    }
    connectConsole();
    // Tables only: no view, nothing of the engine's own.
    QStringList tables = texts(form->LsTables);
    // Sorted, so the check does not depend on the order in which an engine lists its tables.
    tables.sort(Qt::CaseInsensitive);
    EXPECT_EQ(s(tables.join(QLatin1Char(','))), "Mascotas,Vacunas");
    EXPECT_TRUE(form->TabGeneral->isTabVisible(1));
    EXPECT_TRUE(form->TabGeneral->isTabVisible(2));
    EXPECT_TRUE(tool->messages.isEmpty()) << s(tool->messages.join(QLatin1Char('\n')));

    // Closing leads back to the choice of a type: the lists are empty, no option is checked and
    // both buttons are off. The connect button therefore stays disabled until a type is chosen
    // again.
    form->cmdClose_Click();
    EXPECT_EQ(form->LsTables->count(), 0);
    EXPECT_FALSE(form->cmdCon->isEnabled());
    EXPECT_FALSE(form->cmdClose->isEnabled());
    EXPECT_TRUE(form->opTipoDB[0]->isEnabled());
    for (QRadioButton* option : form->opTipoDB)
        EXPECT_FALSE(option->isChecked());
    EXPECT_FALSE(tool->IsOpen());
}

TEST_P(ConsoleOnEngine, AFailedConnectionStaysUnconnectedAndSaysWhy)
{
    // SQLite creates a missing file when it is merely opened, so the file's absence after the
    // start has to be checked explicitly.
    if (embedded()) {
        // A missing database file is not made: it stays missing, and no box shows.
        ASSERT_TRUE(QFile::remove(tool->databaseFile));
        startConsole();
        EXPECT_FALSE(QFileInfo::exists(tool->databaseFile));
        EXPECT_TRUE(tool->messages.isEmpty()) << s(tool->messages.join(QLatin1Char('\n')));
        EXPECT_EQ(form->LsTables->count(), 0);
    } else {
        startConsole();
        form->txtCon[0]->setText(TestDatabases::pgServer().user);
        // The password contains ";" and "=", which separate the parts of a connection string. The
        // status line must not repeat it, and must not begin with "Hay ", the start of the success
        // text.
        form->txtCon[1]->setText(QStringLiteral("wrong-Pass;word=1"));
        form->cmdCon_Click();
        EXPECT_EQ(form->lstDatBas->count(), 0);
        EXPECT_FALSE(form->lSb->text().contains(QStringLiteral("wrong-Pass")));
        EXPECT_FALSE(form->lSb->text().startsWith(QStringLiteral("Hay ")));
    }
    EXPECT_FALSE(form->lSb->text().isEmpty());
    EXPECT_FALSE(tool->IsOpen());
    // The server login can be corrected and tried again, so its connect button stays on; the
    // embedded one stays off. Close is enabled in both cases although nothing is open.
    EXPECT_EQ(form->cmdCon->isEnabled(), !embedded());
    EXPECT_TRUE(form->cmdClose->isEnabled());
    EXPECT_TRUE(form->opTipoDB[0]->isEnabled());
    EXPECT_FALSE(form->TabGeneral->isTabVisible(1));
}

// Stands outside the fixture because only the server has logins. The password holds a whole
// "Initial Catalog=x" entry: pasted unprotected into the connection string, it would cut the
// password short and name another database.
TEST(ConsoleLogin, SemicolonsAndEqualSignsOfTheLoginStayInTheLogin)
{
    // Roles belong to the whole server, so the process number keeps test processes running side by
    // side from meeting on one name.
    const QString role = QStringLiteral("orvela_semi_%1").arg(QCoreApplication::applicationPid());
    const QString password = QStringLiteral("a;Initial Catalog=x;b=c");
    ASSERT_TRUE(pgAdmin(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, password)));
    ASSERT_TRUE(pgAdmin(QStringLiteral("GRANT CONNECT ON DATABASE postgres TO %1").arg(role)));
    QTemporaryDir root;
    QDir().mkpath(root.filePath(QStringLiteral("Exe")));
    DbTool tool(root.filePath(QStringLiteral("Exe")));
    writeFile(tool.iniFile, "[Database]\r\nEngine=1\r\nMdfServer=" + TestDatabases::pgServer().serverName().toUtf8()
                                + "\r\n");
    {
        // The server's support functions are there already: the
        // administrator's first connection puts them in.
        AdoConnection admin;
        admin.Open(TestDatabases::sqlServerConnectionString(QStringLiteral("postgres")),
                   TestDatabases::pgServer().user, TestDatabases::pgServer().password);
    }
    ConsoleForm form(tool);
    form.Form_Load();
    form.txtCon[0]->setText(role);
    form.txtCon[1]->setText(password);
    form.cmdCon_Click();
    // "Hay " begins the count of databases, so the login was accepted with its full password.
    EXPECT_TRUE(form.lSb->text().startsWith(QStringLiteral("Hay "))) << s(form.lSb->text());
    EXPECT_FALSE(form.cmdCon->isEnabled());
    form.cmdClose_Click();
    // PostgreSQL refuses to drop a role that still holds a granted right, so the REVOKE has to
    // come first.
    pgAdmin(QStringLiteral("REVOKE CONNECT ON DATABASE postgres FROM %1").arg(role));
    pgAdmin(QStringLiteral("DROP ROLE %1").arg(role));
}

// Only the text is checked and nothing is connected. The port and the network library appear for
// type 3 alone; in the last row the port box still holds 6543 and the local type ignores it.
TEST(ConsoleConnection, StringsByTypeAndPort)
{
    QTemporaryDir root;
    QDir().mkpath(root.filePath(QStringLiteral("Exe")));
    DbTool tool(root.filePath(QStringLiteral("Exe")));
    writeFile(tool.iniFile, "[Database]\r\nEngine=1\r\nMdfServer=srv\r\n");
    ConsoleForm form(tool);
    form.Form_Load();
    const struct
    {
        int type;
        const char* server;
        const char* port;
        const char* expected;
    } cases[] = {
        {2, "srv", "", "Provider=SQLOLEDB.1;Persist Security Info=false;Initial Catalog=;Data Source=srv;Network Library="},
        {3, "10.0.0.5", "5432",
         "Provider=SQLOLEDB.1;Persist Security Info=false;Initial Catalog=;Data Source=10.0.0.5,5432;Network Library=DBMSSOCN"},
        {3, "10.0.0.5", "6543",
         "Provider=SQLOLEDB.1;Persist Security Info=false;Initial Catalog=;Data Source=10.0.0.5,6543;Network Library=DBMSSOCN"},
        // Back on the local type, the port and the library are dropped.
        {2, "srv", "6543", "Provider=SQLOLEDB.1;Persist Security Info=false;Initial Catalog=;Data Source=srv;Network Library="},
    };
    for (const auto& c : cases) {
        form.opTipoDB[c.type]->setChecked(true);
        // Has to run before the boxes are filled, because choosing type 3 puts 5432 into the port
        // box and would overwrite the row's own port.
        form.opTipoDB_Click(c.type);
        if (c.type == 3) {
            EXPECT_EQ(s(form.txtCon[3]->text()), "5432");
        }
        form.txtCon[2]->setText(QString::fromUtf8(c.server));
        form.txtCon[3]->setText(QString::fromUtf8(c.port));
        EXPECT_EQ(s(form.CadenaConexion()), c.expected) << c.type << " " << c.port;
    }
    // Releasing Escape ends the program.
    QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once, so the flag can be read on the next line. The event is a key
    // release; the form's answer to a press is not what is tested.
    QCoreApplication::sendEvent(&form, &escape);
    EXPECT_TRUE(form.ended);
    // Type 0 takes the path from the tool and only builds the text, so the file need not exist.
    tool.databaseFile = QStringLiteral("/data/Orvela.mdb");
    form.opTipoDB[0]->setChecked(true);
    EXPECT_EQ(s(form.CadenaConexion()),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/Orvela.mdb;Persist Security Info=False");
}

// ---- the table view and the light grid ---------------------------------------------------

TEST_P(ConsoleOnEngine, TableViewPagesThroughTheRows)
{
    connectConsole();
    chooseTable(QStringLiteral("Mascotas"));
    // The status line shows the number of records the query found, not the rows on the page.
    EXPECT_EQ(s(form->lSb->text()), "40");
    EXPECT_EQ(form->lstcol->count(), 4);
    EXPECT_EQ(form->cboOrden->count(), 5);
    EXPECT_EQ(form->lstcol->currentRow(), -1);
    CGrid_Light* grid = form->grid();
    // Everything counted below rests on this page size, so the test stops here if the offscreen
    // window yields another one.
    ASSERT_EQ(grid->nPageSize, 17);
    // Lowered because the engines may return the column names in different case.
    EXPECT_EQ(gridHeader().join(QLatin1Char(',')).toLower().toStdString(), "nidmascota,snombre,npeso,bactivo");
    // Page 0: eighteen records and the empty row.
    ASSERT_EQ(form->flexgd->rowCount(), 19);
    EXPECT_EQ(s(gridColumn(1).first()), "M01");
    EXPECT_EQ(s(gridColumn(1)[17]), "M18");
    EXPECT_TRUE(gridColumn(0).last().isEmpty());
    // Positions count records from 1, whereas grid rows count from 0.
    EXPECT_EQ(grid->RowPosition(0), 1);
    // Odd rows were filled with true, so the bits of M01 to M04 read 1, 0, 1, 0, shown as digits
    // and not as words.
    EXPECT_EQ(s(gridColumn(3).mid(0, 4).join(QLatin1Char(','))), "1,0,1,0");
    // ColumnWidth gives 2000 twips for a name column. At 96 dots per inch that is 2000 * 96 / 1440
    // = 133 pixels, rounded down by the integer division.
    EXPECT_EQ(form->flexgd->columnWidth(1), 2000 * form->flexgd->logicalDpiX() / 1440);

    // Page 1 starts at the last record of page 0.
    form->cmdDirAba->click();
    EXPECT_EQ(s(form->txtPage->text()), "1");
    EXPECT_EQ(s(gridColumn(1).first()), "M18");
    EXPECT_EQ(grid->RowPosition(0), 18);
    // Changing the text is enough to turn the page; no click follows. Page 2 starts at record 2 *
    // 17 + 1 = 35.
    form->txtPage->setText(QStringLiteral("2"));
    EXPECT_EQ(s(gridColumn(1).first()), "M35");
    EXPECT_EQ(form->flexgd->rowCount(), 7);  // M35..M40 and the empty row
    // Page 5 would start at record 86 of 40. Past the end the grid has no rows at all, not even
    // the empty one.
    form->txtPage->setText(QStringLiteral("5"));
    EXPECT_EQ(form->flexgd->rowCount(), 0);
    form->txtPage->setText(QStringLiteral("0"));
    // Going up from page 0 stays at 0 and does not reach a negative page.
    form->cmdDirArr->click();
    EXPECT_EQ(s(form->txtPage->text()), "0");

    // The WHERE and ORDER BY as typed.
    form->txtWhere->setText(QStringLiteral("nPeso > 45"));
    // MatchFixedString ignores case, which is needed where the engine returns the column name in
    // lower case.
    form->cboOrden->setCurrentIndex(form->cboOrden->findText(QStringLiteral("sNombre"), Qt::MatchFixedString));
    // Set before the query on purpose. Ten records match, so if the box were obeyed, page 1 would
    // start at record 18 and show nothing; the first row being M31 proves that page 0 is shown.
    form->txtPage->setText(QStringLiteral("1"));
    chooseTable(QStringLiteral("Mascotas"));
    EXPECT_EQ(s(form->lSb->text()), "10");
    // A new query shows page 0 whatever the box holds.
    EXPECT_EQ(s(form->txtPage->text()), "1");
    EXPECT_EQ(s(gridColumn(1).first()), "M31");

    // A refused condition shows why, with no columns.
    form->txtWhere->setText(QStringLiteral("nNada > 1"));
    chooseTable(QStringLiteral("Mascotas"));
    EXPECT_NE(s(form->lSb->text()), "0");
    EXPECT_FALSE(form->lSb->text().isEmpty());
    // The column list must not keep the columns of the previous, successful query.
    EXPECT_EQ(form->lstcol->count(), 0);
}

TEST_P(ConsoleOnEngine, ColumnQueryShowsTheKeyAndTheChosenColumns)
{
    connectConsole();
    chooseTable(QStringLiteral("Mascotas"));
    form->lstcol->item(1)->setSelected(true);
    form->lstcol->item(2)->setSelected(true);
    // The Select flag makes row 2 current without clearing the selection of row 1; both columns
    // are needed for the query.
    form->lstcol->setCurrentRow(2, QItemSelectionModel::Select);
    form->lstCol_Click();
    // All 40 records are counted although the grid gets only a page of them. ColumnQuery begins
    // with upper-case SELECT, so the page limit applies here, while it does not for the table
    // view.
    EXPECT_EQ(s(form->lSb->text()), "40");
    EXPECT_EQ(gridHeader().join(QLatin1Char(',')).toLower().toStdString(), "nidmascota,snombre,npeso");
    // The grid's own page limit: seventeen rows and the empty row.
    EXPECT_EQ(form->flexgd->rowCount(), 18);
    // A click on a column also copies the name of the current one, here nPeso, which was made
    // current last.
    EXPECT_EQ(s(QApplication::clipboard()->text()), "nPeso");
    // Type and size of the current column.
    EXPECT_EQ(s(form->cboTipoCampo->currentText()), "Float");
}

TEST_P(ConsoleOnEngine, DropsAskFirst)
{
    connectConsole();
    form->LsTables->setCurrentRow(rowOf(form->LsTables, QStringLiteral("Vacunas")));
    // One prepared answer per question. After No the table is still listed; the same key with Yes
    // removes it and leaves the other table alone.
    form->answers = {false};
    form->LsTables_KeyUp(46);
    EXPECT_TRUE(tool->messages.contains(QStringLiteral("Confirme Operación: ¿desea eliminar esta tabla?")));
    EXPECT_GE(rowOf(form->LsTables, QStringLiteral("Vacunas")), 0);
    form->answers = {true};
    form->LsTables_KeyUp(46);
    EXPECT_EQ(rowOf(form->LsTables, QStringLiteral("Vacunas")), -1);
    EXPECT_GE(rowOf(form->LsTables, QStringLiteral("Mascotas")), 0);

    chooseTable(QStringLiteral("Mascotas"));
    form->lstcol->setCurrentRow(rowOf(form->lstcol, QStringLiteral("nPeso")));
    form->answers = {false};
    form->lstcol_KeyUp(46);
    EXPECT_EQ(form->lstcol->count(), 4);
    form->lstcol->setCurrentRow(rowOf(form->lstcol, QStringLiteral("nPeso")));
    form->answers = {true};
    form->lstcol_KeyUp(46);
    EXPECT_TRUE(tool->messages.contains(QStringLiteral("Confirme Operación: ¿desea eliminar este campo?")));
    EXPECT_EQ(form->lstcol->count(), 3);
    EXPECT_EQ(rowOf(form->lstcol, QStringLiteral("nPeso")), -1);
    // Dropping the column must keep all the rows, also where the engine can only do it by
    // rebuilding the table.
    EXPECT_EQ(count(QStringLiteral("Mascotas")), 40);
}

TEST_P(ConsoleOnEngine, ColumnTypesAndChangesKeepRowsAndIndexes)
{
    connectConsole();
    chooseTable(QStringLiteral("Mascotas"));
    const struct
    {
        const char* column;
        const char* type;
        bool sized;
    } shown[] = {{"nIdMascota", "Int", false}, {"sNombre", "nVarchar", true}, {"nPeso", "Float", false},
                 {"bActivo", "Bit", false}};
    for (const auto& c : shown) {
        chooseColumn(QString::fromUtf8(c.column));
        EXPECT_EQ(s(form->cboTipoCampo->currentText()), c.type) << c.column;
        // The size box is open only for a type that takes a size, which among these columns is
        // sNombre.
        EXPECT_EQ(form->cboTamanoCampo->isEnabled(), c.sized) << c.column;
    }
    chooseColumn(QStringLiteral("sNombre"));
    EXPECT_EQ(s(form->cboTamanoCampo->currentText()), "50");
    const std::optional<ColumnPropertiesList> columns = form->GetColumnProperties(QStringLiteral("Mascotas"));
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->at(1).definedSize, 50);
    // A table that does not exist gives no value, which is different from a list without columns.
    EXPECT_FALSE(form->GetColumnProperties(QStringLiteral("Nada")));

    // A type chosen with the size box disabled brings its default size.
    chooseColumn(QStringLiteral("nPeso"));
    form->cboTipoCampo->setCurrentIndex(form->cboTipoCampo->findText(QStringLiteral("Char")));
    form->cboTipoCampo_Click();
    EXPECT_EQ(s(form->cboTamanoCampo->currentText()), "50");
    EXPECT_TRUE(form->cboTamanoCampo->isEnabled());

    // Content and indexes are recorded before the change and compared after it. The index is
    // asserted to exist first, since two empty lists would compare equal and prove nothing.
    const QMap<QString, QStringList> before = DbToolTest::databaseContent(*tool);
    const QStringList indexes = indexesOfMascotas();
    ASSERT_TRUE(indexes.contains(QStringLiteral("idx_mascotas_snombre"))) << s(indexes.join(QLatin1Char(',')));
    chooseColumn(QStringLiteral("sNombre"));
    form->cboTipoCampo->setCurrentIndex(form->cboTipoCampo->findText(QStringLiteral("nVarchar")));
    form->cboTipoCampo_Click();
    // Only the size changes, from 50 to 100; the type stays nVarchar.
    form->cboTamanoCampo->setEditText(QStringLiteral("100"));
    form->cmdModificarCampo_Click();
    // value() gives an empty text when there are no messages, where indexing the list would go out
    // of range. The status line is printed because it can carry the reason.
    EXPECT_EQ(s(tool->messages.value(tool->messages.size() - 1)), "Operación exitosa: El campo ha sido modificado")
        << s(form->lSb->text());
    EXPECT_EQ(DbToolTest::databaseContent(*tool), before);
    EXPECT_EQ(indexesOfMascotas(), indexes);
    EXPECT_EQ(sizeOf(QStringLiteral("sNombre")), 100);
    chooseColumn(QStringLiteral("sNombre"));
    EXPECT_EQ(s(form->cboTamanoCampo->currentText()), "100");

    // Narrower than the names it holds: refused, nothing changed.
    form->cboTamanoCampo->setEditText(QStringLiteral("2"));
    // The names have three characters, such as M01, so they cannot fit into 2. The refusal must
    // leave rows and size as the successful change left them.
    form->cmdModificarCampo_Click();
    EXPECT_EQ(s(tool->messages.value(tool->messages.size() - 1)),
              "Operación cancelada: No se puede realizar este tipo de modificación");
    EXPECT_EQ(DbToolTest::databaseContent(*tool), before);
    EXPECT_EQ(sizeOf(QStringLiteral("sNombre")), 100);

    // The blank type does nothing.
    const qsizetype boxes = tool->messages.size();
    form->cboTipoCampo->setCurrentIndex(form->cboTipoCampo->findText(QStringLiteral(" ")));
    form->cmdModificarCampo_Click();
    EXPECT_EQ(tool->messages.size(), boxes);
}

TEST_P(ConsoleOnEngine, TypeCodesOfTheTemplateWords)
{
    connectConsole();
    // The words of the templates and the type help, as each engine keeps
    // them; on the server after the console's rewriting (no CURRENCY there).
    QString create = QStringLiteral("CREATE TABLE Tipos (nLargo LONG, nCorto SHORT, nDoble DOUBLE, sCadena CHAR(20), "
                                    "bSi BIT, sNota MEMO");
    Ado ado(*tool);
    if (embedded()) {
        // The engines use two forms of SQL_MutateTypes: this one changes the text in place, the
        // static one below returns the new text for the engine it is given.
        create += QStringLiteral(", yPrecio CURRENCY)");
        ado.SQL_MutateTypes(create);
    } else {
        // The console's rewriting comes first and turns the template words into server words; only
        // then are the types adapted. BIT is SMALLINT by that time, which is why bSi is reported
        // as SmallInt/2 on the server.
        create = Ado::SQL_MutateTypes(ConsoleSql::AdaptarSqlServer(create + QLatin1Char(')')), DbTool::engSqlServer);
    }
    ASSERT_EQ(s(ado.ExecuteScript(create)), s(Ado::SuccessText())) << s(create);
    const std::optional<ColumnPropertiesList> columns = form->GetColumnProperties(QStringLiteral("Tipos"));
    ASSERT_TRUE(columns);
    // One entry per column, as name=type name/code. The embedded yPrecio has a code without a name
    // and reads "yPrecio=/6".
    QStringList shown;
    for (const ColumnProperties& c : *columns) {
        shown << c.name + QLatin1Char('=') + ConsoleSql::TypeName(c.type) + QLatin1Char('/')
                + QString::number(c.type);
    }
    EXPECT_EQ(s(shown.join(QLatin1Char(' '))),
              embedded() ? "nLargo=Int/3 nCorto=SmallInt/2 nDoble=Float/5 sCadena=nVarchar/202 bSi=Bit/11 "
                           "sNota=nText/203 yPrecio=/6"
                         : "nLargo=Int/3 nCorto=Int/3 nDoble=Float/5 sCadena=nVarchar/202 bSi=SmallInt/2 sNota=nText/203");
    // A column whose type has no name leaves the boxes as they were.
    if (embedded()) {
        // The table was created past the console, so the list has to be read again before it can
        // be chosen.
        form->cmdRefrescarTablas_Click();
        chooseTable(QStringLiteral("Tipos"));
        // Chosen first to put nVarchar and 20 into the boxes. The click on yPrecio must then leave
        // both untouched, where a blank or a wrong type could be written back by mistake.
        chooseColumn(QStringLiteral("sCadena"));
        chooseColumn(QStringLiteral("yPrecio"));
        EXPECT_EQ(s(form->cboTipoCampo->currentText()), "nVarchar");
        EXPECT_EQ(s(form->cboTamanoCampo->currentText()), "20");
    }
}

TEST_P(ConsoleOnEngine, GridEditsNewRecordsDeletesAndFilters)
{
    connectConsole();
    chooseTable(QStringLiteral("Mascotas"));
    // In the order of their keys, which an edit does not change.
    form->cboOrden->setCurrentIndex(form->cboOrden->findText(QStringLiteral("nIdMascota"), Qt::MatchFixedString));
    chooseTable(QStringLiteral("Mascotas"));
    CGrid_Light* grid = form->grid();
    QTableWidget* gd = form->flexgd;

    // Two answers, a decimal comma in a number column.
    gd->setCurrentCell(0, 1);
    // The edit asks from the current column to the right, one box per column. The third box, for
    // bActivo, finds no answer and counts as cancelled, so name and weight are saved and the bit
    // stays.
    form->inputs = {QStringLiteral("Rex"), QStringLiteral("12,5")};
    grid->Gd_DblClick();
    EXPECT_TRUE(tool->messages.contains(QStringLiteral("Valor para Registro 1: sNombre"))
                || tool->messages.contains(QStringLiteral("Valor para Registro 1: snombre")));
    EXPECT_EQ(s(value(QStringLiteral("SELECT sNombre FROM Mascotas WHERE nIdMascota = 1")).toString()), "Rex");
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT nPeso FROM Mascotas WHERE nIdMascota = 1")).toDouble(), 12.5);
    EXPECT_EQ(s(gridColumn(1).first()), "Rex");

    // The second box cancelled: the first answer alone is saved.
    gd->setCurrentCell(1, 1);
    form->inputs = {QStringLiteral("Tom")};
    // The Enter key starts the same edit as a double click. M02 keeps its weight of 2 * 1.5 = 3.
    grid->Gd_KeyDown(13);
    EXPECT_EQ(s(value(QStringLiteral("SELECT sNombre FROM Mascotas WHERE nIdMascota = 2")).toString()), "Tom");
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT nPeso FROM Mascotas WHERE nIdMascota = 2")).toDouble(), 3.0);
    EXPECT_EQ(gd->currentRow(), 1);

    // The empty row below the records takes a new one.
    gd->setCurrentCell(gd->rowCount() - 1, 1);
    // Three answers fill the columns after the key, which the database assigns. The comma stays in
    // the name but becomes the decimal point in the weight, as the condition below checks.
    form->inputs = {QStringLiteral("Nuevo, con coma"), QStringLiteral("3,5"), QStringLiteral("1")};
    grid->Gd_DblClick();
    EXPECT_EQ(count(QStringLiteral("Mascotas")), 41);
    EXPECT_EQ(count(QStringLiteral("Mascotas"), QStringLiteral("sNombre = 'Nuevo, con coma' AND nPeso = 3.5")), 1);

    // A delete answered No changes nothing; Yes deletes that record alone.
    gd->setCurrentCell(2, 0);
    // The question names the record's position, grid row 2 plus 1, and not its key.
    form->answers = {false};
    grid->Gd_KeyDown(46);
    EXPECT_TRUE(tool->messages.contains(QStringLiteral("Confirme Operación: ¿Seguro de eliminar el registro 3?")));
    EXPECT_EQ(count(QStringLiteral("Mascotas")), 41);
    // Row 0 of page 1 is record 18, so the deletion has to add the page's start to the row.
    // Without that it would hit the first record of the table.
    form->txtPage->setText(QStringLiteral("1"));
    gd->setCurrentCell(0, 0);
    // Read before the deletion, which reloads the grid and replaces its cells.
    const QString deleted = gd->item(0, 1)->text();
    form->answers = {true};
    grid->Gd_KeyDown(46);
    EXPECT_EQ(count(QStringLiteral("Mascotas")), 40);
    EXPECT_EQ(count(QStringLiteral("Mascotas"), QStringLiteral("sNombre = '") + deleted + QLatin1Char('\'')), 0);
    // Page 0 shows; the box keeps its number.
    EXPECT_EQ(s(gridColumn(1).first()), "Rex");
    EXPECT_EQ(s(form->txtPage->text()), "1");
    form->txtPage->setText(QStringLiteral("0"));

    // A filter on the current column, then one the engine refuses.
    gd->setCurrentCell(0, 1);
    // The answer is appended to the column's name to form the condition. Ten names lie in the
    // range, M18 was deleted above, so nine records and the empty row remain.
    form->inputs = {QStringLiteral("BETWEEN 'M10' AND 'M19'")};
    grid->Gd_MouseDown(Qt::RightButton);
    EXPECT_TRUE(tool->messages.contains(QStringLiteral("Filtro por sNombre: Ejemplos:\r\nBETWEEN 'F%' AND 'ZZZ%'\r\n"))
                || tool->messages.contains(QStringLiteral("Filtro por snombre: Ejemplos:\r\nBETWEEN 'F%' AND 'ZZZ%'\r\n")));
    // M10 to M19 but the deleted one, and the empty row.
    EXPECT_EQ(gd->rowCount(), 10);
    EXPECT_EQ(s(gridColumn(1).first()), "M10");
    gd->setCurrentCell(0, 1);
    // A condition without a right side is refused, and the grid keeps the rows of the filter
    // before it.
    form->inputs = {QStringLiteral("=")};
    grid->Gd_MouseDown(Qt::RightButton);
    EXPECT_EQ(gd->rowCount(), 10);
    // A filter with no rows shows none and is dropped.
    gd->setCurrentCell(0, 1);
    form->inputs = {QStringLiteral("= 'nadie'")};
    grid->Gd_MouseDown(Qt::RightButton);
    // The grid is left with its empty row alone, while the recordset has no filter any more and
    // counts all 40 records again: 40, plus the new one, less the deleted one.
    EXPECT_EQ(gd->rowCount(), 1);
    EXPECT_TRUE(tool->Recordset()->Filter().isEmpty());
    EXPECT_EQ(tool->Recordset()->RecordCount(), 40);

    // A value the database refuses shows its reason.
    gd->setCurrentCell(0, 2);
    form->txtPage->setText(QStringLiteral("0"));
    gd->setCurrentCell(0, 3);
    form->inputs = {QStringLiteral("1")};
    const qsizetype boxes = tool->messages.size();
    tool->Recordset()->setFilter(QString());
    grid->Gd_DblClick();
    EXPECT_EQ(tool->messages.size(), boxes + 1);
}

// ---- free SQL ---------------------------------------------------------------------------------

TEST_P(ConsoleOnEngine, ScriptsRunPieceByPieceAndStopAtAFailure)
{
    connectConsole();
    // A ";" inside a text belongs to it; the grid gets the last query alone.
    form->txtTsql->setPlainText(QStringLiteral(
        "INSERT INTO Vacunas (sNombre) VALUES ('a;b');\nSELECT sNombre FROM Vacunas WHERE sNombre = 'a;b'"));
    form->cmdTSql_Click();
    EXPECT_EQ(count(QStringLiteral("Vacunas"), QStringLiteral("sNombre = 'a;b'")), 1);
    EXPECT_EQ(count(QStringLiteral("Vacunas")), 1);
    // The status line gives the rows of the last query, not the number of statements that ran.
    EXPECT_EQ(s(form->lSb->text()), "1");
    // The bar at the end comes from the empty row below the only record.
    EXPECT_EQ(s(gridColumn(0).join(QLatin1Char('|'))), "a;b|");

    form->txtTsql->setPlainText(QStringLiteral("INSERT INTO Vacunas (sNombre) VALUES ('x'); INSERT INTO Nada VALUES (1);"
                                               " INSERT INTO Vacunas (sNombre) VALUES ('y')"));
    form->cmdTSql_Click();
    // The message gives the number of the piece, how many there are and its text without the blank
    // before it. There is no rollback: the insert before the failure stays and the one after it is
    // not run.
    EXPECT_TRUE(form->lSb->text().startsWith(QStringLiteral("Sentencia 2 de 3 (INSERT INTO Nada VALUES (1)): ")))
        << s(form->lSb->text());
    EXPECT_EQ(count(QStringLiteral("Vacunas"), QStringLiteral("sNombre = 'x'")), 1);
    EXPECT_EQ(count(QStringLiteral("Vacunas"), QStringLiteral("sNombre = 'y'")), 0);

    // A script ending in ";" ends with its empty piece.
    form->txtTsql->setPlainText(QStringLiteral("DELETE FROM Vacunas WHERE sNombre = 'x';"));
    // The empty piece after the last ";" is run as well and the script still succeeds; without a
    // query there are no rows, so the status line reads 0. The record a;b is the one that stays.
    form->cmdTSql_Click();
    EXPECT_EQ(s(form->lSb->text()), "0");
    EXPECT_EQ(count(QStringLiteral("Vacunas")), 1);

    // Without an open database the button shows a box and does not try to run the text.
    form->cmdClose_Click();
    form->txtTsql->setPlainText(QStringLiteral("SELECT 1"));
    form->cmdTSql_Click();
    EXPECT_EQ(s(tool->messages.value(tool->messages.size() - 1)), "DbUpgrade: Debe elegir una base de datos !");
}

TEST_P(ConsoleOnEngine, TemplatesAndTheTableRepetition)
{
    connectConsole();
    // On the server the template reaches the text box already rewritten: "DELETE * FROM xx;" has
    // lost its star.
    if (!embedded()) {
        form->cboMolde->setCurrentIndex(5);
        form->cboMolde_Click();
        EXPECT_EQ(s(form->txtTsql->toPlainText()), "DELETE FROM xx;");
    }
    form->LsTables->setCurrentRow(rowOf(form->LsTables, QStringLiteral("Mascotas")));
    form->cboMolde->setCurrentIndex(ConsoleSql::NewTableTemplate());
    // The name is taken from the list, so it has the case in which the engine keeps it. The
    // comparisons below ignore case for the same reason.
    form->inputs = {form->LsTables->currentItem()->text()};
    form->cboMolde_Click();
    EXPECT_TRUE(tool->messages.contains(QStringLiteral(
        "Para recrear una tabla: Nombre de la tabla a partir de la cual crear el sql.\r\nSino cancelar")));
    const QString created = form->txtTsql->toPlainText();
    EXPECT_TRUE(created.startsWith(QStringLiteral("CREATE TABLE Mascotas( nIdMascota INTEGER IDENTITY(1,1) PRIMARY KEY"),
                                   Qt::CaseInsensitive))
        << s(created);
    // The column is nvarchar(50), code 202, which the generated statement writes as CHAR with its
    // size.
    EXPECT_TRUE(created.contains(QStringLiteral("sNombre CHAR (50)"), Qt::CaseInsensitive)) << s(created);
    // A name that names no table gives the skeleton.
    form->inputs = {QStringLiteral("Nada")};
    form->cboMolde_Click();
    EXPECT_TRUE(form->txtTsql->toPlainText().startsWith(QStringLiteral("CREATE TABLE xxx ")));

    form->txtTsql->setPlainText(QStringLiteral("DROP TABLE xx;"));
    form->cmdReemplazarXXporTablas_Click();
    // The pattern line comes first and one line per table follows, so two tables give three lines.
    QStringList lines = form->txtTsql->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(s(lines[0].trimmed()), "DROP TABLE xx;");
    lines = lines.mid(1);
    for (QString& l : lines)
        l = l.trimmed().toLower();
    // The order of the tables is the engine's own, so the copies are sorted before they are
    // compared.
    lines.sort();
    EXPECT_EQ(s(lines.join(QLatin1Char('|'))), "drop table mascotas;|drop table vacunas;");
}

TEST_P(ConsoleOnEngine, ScriptFilesKeepTheirCharacters)
{
    connectConsole();
    const QString latin = m_root.filePath(QStringLiteral("latin.txt"));
    // The letter after the first escape is no hexadecimal digit, so the escape ends there; a
    // letter from a to f would be read as part of the byte.
    writeFile(latin, "SELECT 'a\xF1o \x80' FROM Vacunas");
    form->txtTsql->setPlainText(QStringLiteral("SELECT sNombre FROM Mascotas"));
    // A cancelled dialog leaves the text being typed.
    form->cmdOpen_Click();
    EXPECT_EQ(s(form->txtTsql->toPlainText()), "SELECT sNombre FROM Mascotas");
    form->files = {latin};
    form->cmdOpen_Click();
    EXPECT_EQ(s(form->txtTsql->toPlainText()), "SELECT 'año €' FROM Vacunas");
    const QString saved = m_root.filePath(QStringLiteral("saved.txt"));
    form->files = {saved};
    form->cmdSave_Click();
    // Opened and saved unchanged, the text keeps its one-byte characters and gains only the final
    // line break.
    EXPECT_EQ(readFile(saved), QByteArray("SELECT 'a\xF1o \x80' FROM Vacunas\r\n"));
    // This letter is not in Windows-1252, so the same file is now written as UTF-8, replacing the
    // earlier content completely.
    form->txtTsql->setPlainText(QStringLiteral("SELECT 'ł'"));
    form->files = {saved};
    form->cmdSave_Click();
    EXPECT_EQ(readFile(saved), QByteArray("SELECT '\xC5\x82'\r\n"));
    form->files = {saved};
    form->cmdOpen_Click();
    // The encoding is recognised on reading without being told. The line feed at the end is the
    // break that saving added.
    EXPECT_EQ(s(form->txtTsql->toPlainText()), "SELECT 'ł'\n");
}

// ---- the search, the processes and the utility buttons --------------------------------------

TEST(ConsoleSearch, FilesFoundOnceThroughASymlinkLoopAndOpened)
{
    QTemporaryDir root;
    QDir().mkpath(root.filePath(QStringLiteral("Exe")));
    DbTool tool(root.filePath(QStringLiteral("Exe")));
    // The server engine is configured but never connected, so Form_Load opens no file and the
    // search starts from a closed tool.
    writeFile(tool.iniFile, "[Database]\r\nEngine=1\r\nMdfServer=srv\r\n");
    QTemporaryDir tree;
    QDir().mkpath(tree.filePath(QStringLiteral("a/b")));
    QDir().mkpath(tree.filePath(QStringLiteral("RECYCLER")));
    // Only this file is opened later and has to be a real database; the others are empty, since
    // the search goes by name.
    ASSERT_TRUE(QFile::copy(TestDatabases::newSqliteFile(), tree.filePath(QStringLiteral("a/b/clinica.mdb"))));
    writeFile(tree.filePath(QStringLiteral("c.mdb")), QByteArray());
    writeFile(tree.filePath(QStringLiteral("RECYCLER/old.mdb")), QByteArray());
    // The link points back to a folder above itself. A search that followed it would meet
    // clinica.mdb again at every turn and not come to an end.
    ASSERT_TRUE(QFile::link(tree.filePath(QStringLiteral("a")), tree.filePath(QStringLiteral("a/b/loop"))));
    // A file system of another kind mounted inside is not entered.
    writeFile(tree.filePath(QStringLiteral("proc/1/x.mdb")), QByteArray());
    ConsoleForm form(tool);
    form.Form_Load();
    form.mounts = {tree.path()};
    form.skipped = {tree.filePath(QStringLiteral("proc"))};
    // The second run shows that the list is emptied before each search; otherwise it would hold
    // four entries.
    for (int run = 0; run < 2; ++run) {
        form.opTipoDB[1]->setChecked(true);
        form.opTipoDB_Click(1);
        QStringList found = texts(form.lstDatBas);
        found.sort();
        EXPECT_EQ(s(found.join(QLatin1Char(','))), "c.mdb,clinica.mdb") << run;
        EXPECT_EQ(s(form.lSb->text()), "Hay 2 DB's");
    }
    // The list shows bare file names, so the click has to find the full path again, which the
    // label then displays.
    form.lstDatBas->setCurrentRow(rowOf(form.lstDatBas, QStringLiteral("clinica.mdb")));
    form.lstDatBas_Click();
    EXPECT_EQ(s(form.lblInfo->text()), s(QStringLiteral("MDB ACCESS: ") + tree.filePath(QStringLiteral("a/b/clinica.mdb"))));
    EXPECT_TRUE(tool.IsOpen());
    // Choosing a file moves the tool from the server engine of the ini file to the embedded one.
    EXPECT_EQ(tool.engine, DbTool::engAccess);
    EXPECT_EQ(s(form.lSb->text()), "Hay 0 tablas");
}

TEST(ConsoleSearch, MountPointsOfRealFileSystemsNoneInsideAnother)
{
    // The using declarations put the two methods in the public part, so the test can call the real
    // ones, which ConsoleForm replaces.
    class Form : public MainForm
    {
    public:
        using MainForm::MainForm;
        using MainForm::MountPoints;
        using MainForm::SkippedMountPoints;
    };
    QTemporaryDir root;
    DbTool tool(root.filePath(QStringLiteral("Exe")));
    Form form(tool);
    const QStringList mounts = form.MountPoints();
    ASSERT_FALSE(mounts.isEmpty());
    // Walked from the root, the kernel's own files are left out.
    if (mounts.contains(QStringLiteral("/")) && QFileInfo::exists(QStringLiteral("/proc/self"))) {
        EXPECT_TRUE(form.SkippedMountPoints().contains(QStringLiteral("/proc")));
    }
    for (const QString& m : mounts) {
        EXPECT_FALSE(m.startsWith(QStringLiteral("/proc")) || m.startsWith(QStringLiteral("/sys"))) << s(m);
        // A mount point inside another would have its files found twice. The slash is added before
        // comparing so that /data2 does not count as lying inside /data; the root already ends in
        // one. If "/" is in the list, it must therefore be the only entry.
        for (const QString& other : mounts)
            EXPECT_TRUE(m == other || !m.startsWith(other == QLatin1String("/") ? other : other + QLatin1Char('/')))
                << s(m) << " in " << s(other);
    }
}

TEST_P(ConsoleOnEngine, UtilityButtonsOpenOnePathEach)
{
    // Has to be on the path before any button is pressed, since it takes the place of the
    // desktop's opener and records the arguments it is called with.
    FakeProgram opener(m_root.filePath(QStringLiteral("bin")), QStringLiteral("xdg-open"), FakeProgram::FirstOnPath);
    connectConsole();
    // The files must exist, because a button whose file is missing only reports that and opens
    // nothing.
    writeFile(tool->dataFolder + QStringLiteral("/Version.ini"), "[Version]\r\n");
    writeFile(m_root.filePath(QStringLiteral("DbUpgrade.txt")), "log\r\n");
    const struct
    {
        int button;  // -1: the upgrade log
        QString path;
    } cases[] = {
        {0, tool->programFolder},
        {1, tool->iniFile},
        {3, tool->dataFolder + QStringLiteral("/Version.ini")},
        {-1, QDir::current().filePath(QStringLiteral("DbUpgrade.txt"))},
    };
    for (const auto& c : cases) {
        // Forgets the calls of the button before, so exactly one call can be expected for each.
        opener.clear();
        if (c.button < 0)
            form->cmdLogActualizacion_Click();
        else
            form->cmdVer_Click(c.button);
        // The opener is a separate process, so its record may appear only after the click handler
        // has returned.
        const QList<QStringList> calls = opener.waitForCalls(1);
        ASSERT_EQ(calls.size(), 1) << c.button;
        ASSERT_EQ(calls[0].size(), 1);
        // The argument may be a file URL or a plain path; both are reduced to a path before the
        // comparison.
        EXPECT_EQ(s(QUrl(calls[0][0]).toLocalFile().isEmpty() ? calls[0][0] : QUrl(calls[0][0]).toLocalFile()),
                  s(QDir::cleanPath(c.path)));
    }
    // A missing error report is said, not opened.
    opener.clear();
    // No error report was written in this root, so button 2 is the case of the missing file.
    form->cmdVer_Click(2);
    EXPECT_TRUE(form->lSb->text().startsWith(QStringLiteral("No se encuentra "))) << s(form->lSb->text());
    EXPECT_TRUE(opener.calls().isEmpty());

    // The window's picture.
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    const QString picture = m_root.filePath(QStringLiteral("pantalla.bmp"));
    form->files = {picture};
    form->cmdVer_Click(4);
    // A bitmap file starts with the letters BM, which is enough to show that a picture was
    // written.
    EXPECT_TRUE(readFile(picture).startsWith("BM")) << s(form->lSb->text());
    form->cmdVer_Click(4);  // cancelled: nothing
    form->hide();

    // The maintenance windows, modal over the console.
    form->cmdCorrecciones_Click();
    form->cmdUtilidadesAccess_Click();
    // The names were noted by ShowModal in the order of the two clicks.
    EXPECT_EQ(s(form->modalWindows.join(QLatin1Char(','))), "FixData,AccessUtils");

    // The attach button works only with the local server type connected.
    form->cmdAdjuntar_Click();
    if (embedded()) {
        EXPECT_EQ(s(tool->messages.value(tool->messages.size() - 1)),
                  "Operación cancelada: Esta operación sólo se permite en bases de datos sql server locales");
    } else {
        EXPECT_EQ(s(form->modalWindows.last()), "Attach");
    }

    // The upgrade with the connection closed refuses with its own message.
    form->cmdClose_Click();
    form->cmdActualizar_Click();
    EXPECT_TRUE(tool->messages.last().contains(QStringLiteral("Por favor abra la base de datos previamente.")))
        << s(tool->messages.last());
    // The busy cursor must be gone after a refusal too, or it would stay over the whole
    // application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
