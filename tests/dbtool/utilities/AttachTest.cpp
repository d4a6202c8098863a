/*
 * Drives the window that attaches, detaches, deletes and restores a server database, and checks
 * what each operation leaves on the server, in the ini file and among the tool's messages. The
 * first two tests need no server; the others share a fixture that makes a small database on the
 * test cluster and puts a known old name in MdfServer. An operation that succeeds replaces that
 * name with the server's, and one that fails, is refused or is cancelled leaves it, so this one
 * key tells the outcome. The tool must not hold the database open while an operation runs.
 */
#include "Attach.h"

#include "UtilitiesTestSupport.h"
#include "U_PartialCopy.h"

#include "TestDatabases.h"

#include "AdoConnection.h"
#include "pg/PgAdmin.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace {

// The window with every question answered Yes and the file dialog
// answered by the test.
class AnsweredAttach : public Attach
{
public:
    using Attach::Attach;
    // Left empty, it stands for a cancelled dialog.
    QString fileToChoose;
    QStringList asked;

protected:
    // Unattended, the base class answers No and leaves the text among the tool's messages; here it
    // goes to asked.
    bool Confirm(const QString& text) override
    {
        asked << text;
        return true;
    }
    QString ChooseFile(const QString&, const QString&) override { return fileToChoose; }
};

QString iniValue(const ToolWithSchema& t, const char* key)
{
    return U_PartialCopy::File_IniRead(t.tool->iniFile, QStringLiteral("Database"), QLatin1String(key));
}

TEST(AttachWindow, OpensWithTheInstallationsDefaults)
{
    ToolWithSchema t;
    Attach w(*t.tool);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Añadir o Quitar Db del Servidor Sql"));
    EXPECT_EQ(w.txtServer_TX->text(), QSysInfo::machineHostName());
    EXPECT_EQ(w.txtMDF_TX->text(), t.root() + QStringLiteral("/Data/Orvela_Data.mdf"));
    EXPECT_EQ(w.txtLDF_TX->text(), t.root() + QStringLiteral("/Data/Orvela_Log.ldf"));
    // The name every program of the suite opens, not the "0" of a missing key.
    EXPECT_EQ(w.txtDatabase_TX->text(), QStringLiteral("Orvela"));
    EXPECT_TRUE(w.opOperacion[Attach::opAdjuntar]->isChecked());
    EXPECT_EQ(w.Label5->text(), QStringLiteral("ATENCION: MSDE DEBE ESTAR EN MODO EJECUCION"));
    EXPECT_EQ(w.cmdEjecutar->text(), QStringLiteral("Ejecutar"));

    // The database's name is stored under a key that is itself called Orvela. A window reads it
    // while it is built, so a new one is made to see the change.
    U_PartialCopy::File_IniWrite(t.tool->iniFile, QStringLiteral("Database"), QStringLiteral("Orvela"),
                                 QStringLiteral("Clinica2"));
    Attach named(*t.tool);
    EXPECT_EQ(named.txtDatabase_TX->text(), QStringLiteral("Clinica2"));
}

TEST(AttachWindow, LogFileFollowsTheDataFileAndRowsFollowTheOperation)
{
    ToolWithSchema t;
    Attach w(*t.tool);
    w.txtMDF_TX->setText(QStringLiteral("/srv/sql/Orvela_Data.mdf"));
    EXPECT_EQ(w.txtLDF_TX->text(), QStringLiteral("/srv/sql/Orvela_Log.ldf"));
    // Without a "_Data.mdf" to replace, the log path is the data path unchanged.
    w.txtMDF_TX->setText(QStringLiteral("/srv/sql/x.mdf"));
    EXPECT_EQ(w.txtLDF_TX->text(), QStringLiteral("/srv/sql/x.mdf"));
    // Case counts: only "_Data.mdf" is replaced.
    w.txtMDF_TX->setText(QStringLiteral("/srv/sql/Orvela_data.mdf"));
    EXPECT_EQ(w.txtLDF_TX->text(), QStringLiteral("/srv/sql/Orvela_data.mdf"));

    const QWidget* fileRow[] = {w.Label2, w.txtMDF_TX, w.cmdFile[0], w.Label1, w.txtLDF_TX, w.cmdFile[1]};
    const struct
    {
        int operation;
        bool shown;
    } cases[] = {{Attach::opSeparar, false}, {Attach::opRestaurar, true}, {Attach::opEliminar, false},
                 {Attach::opAdjuntar, true}};
    // Attaching is selected at the start and the cases alternate between hidden and shown, so
    // every click has to change the rows.
    for (const auto& c : cases) {
        w.opOperacion[c.operation]->click();
        // isHidden() and not isVisible(): the window itself is never shown, so isVisible() would
        // be false for each of its widgets.
        for (const QWidget* widget : fileRow)
            EXPECT_EQ(!widget->isHidden(), c.shown) << widget->objectName().toStdString() << " op " << c.operation;
    }
}

// The window on the test cluster: a database with a few rows that the
// tool does not hold open, the settings' login in the ini file and a
// previous server name in MdfServer.
class AttachOnServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(TestDatabases::pgAvailable(why)) << why.toStdString();
        server = TestDatabases::pgServer();
        database = TestDatabases::newPgDatabase();
        ASSERT_TRUE(t.openOn(DbTool::engSqlServer, database, false));
        t.run({QStringLiteral("CREATE TABLE Mascotas (nIdMascota int IDENTITY(1,1) NOT NULL, sMascota nvarchar(50))"),
               QStringLiteral("INSERT INTO Mascotas (sMascota) VALUES ('Toby')"),
               QStringLiteral("INSERT INTO Mascotas (sMascota) VALUES ('Ñoño ''el gato''')")});
        // The window refuses to detach a database that is in use, so the tool lets go of it before
        // a test presses the button.
        t.tool->Connection()->Close();
        const QString section = QStringLiteral("Database");
        U_PartialCopy::File_IniWrite(t.tool->iniFile, section, QStringLiteral("sMdfUsr"), server.user);
        U_PartialCopy::File_IniWrite(t.tool->iniFile, section, QStringLiteral("sMdfPwd"), server.password);
        // The operations write the server's name here, so finding this value later means that the
        // setting was left alone.
        U_PartialCopy::File_IniWrite(t.tool->iniFile, section, QStringLiteral("MdfServer"), QStringLiteral("ANTERIOR"));
        // Nothing is there yet: detaching creates this file and attaching reads it.
        dataFile = QDir(t.folder()).filePath(database + QStringLiteral("_Data.mdf"));
    }

    // A window aimed at the test database.
    template <class W = Attach>
    std::unique_ptr<W> window(int operation)
    {
        // The data file is filled in also for operations that hide its row, because detaching
        // writes the archive there. W is AnsweredAttach where a test needs the questions answered
        // Yes.
        auto w = std::make_unique<W>(*t.tool);
        w->txtServer_TX->setText(server.serverName());
        w->txtDatabase_TX->setText(database);
        w->txtMDF_TX->setText(dataFile);
        w->opOperacion[operation]->click();
        return w;
    }
    PgAdmin admin() const { return PgAdmin(server.serverName(), server.user, server.password); }
    bool exists()
    {
        PgAdmin a(server.serverName(), server.user, server.password);
        return a.databaseExists(database);
    }
    // Opens and closes the database around each read, so that the next operation does not find it
    // in use. If it cannot be opened the list is empty, which the callers notice because they
    // compare it with a known size or known names.
    QStringList pets()
    {
        if (!t.openOn(DbTool::engSqlServer, database, false))
            return {};
        const QStringList names = t.column(QStringLiteral("SELECT sMascota FROM Mascotas ORDER BY nIdMascota"));
        t.tool->Connection()->Close();
        return names;
    }

    ToolWithSchema t;
    TestDatabases::PgServer server;
    QString database;
    QString dataFile;
};

TEST_F(AttachOnServer, DetachThenAttachGivesTheSameRowsAndSetsTheServer)
{
    const QStringList before = pets();
    // Without this check a failed first read would make the comparison further down one between
    // two empty lists.
    ASSERT_EQ(before.size(), 2);

    window(Attach::opSeparar)->cmdEjecutar->click();
    EXPECT_FALSE(exists()) << t.messages().toStdString();
    EXPECT_TRUE(QFileInfo::exists(dataFile));
    EXPECT_EQ(iniValue(t, "MdfServer"), server.serverName());

    // Put back so that attaching has to write the server itself; the value left by detaching would
    // pass the check below.
    U_PartialCopy::File_IniWrite(t.tool->iniFile, QStringLiteral("Database"), QStringLiteral("MdfServer"),
                                 QStringLiteral("ANTERIOR"));
    window(Attach::opAdjuntar)->cmdEjecutar->click();
    ASSERT_TRUE(exists()) << t.messages().toStdString();
    EXPECT_EQ(pets(), before);
    EXPECT_EQ(iniValue(t, "MdfServer"), server.serverName());
    // Success is silent: a message would mean that one of the two operations had something to
    // report.
    EXPECT_TRUE(t.tool->messages.isEmpty()) << t.messages().toStdString();
}

TEST_F(AttachOnServer, FailedAttachLeavesTheServerSettingAsItWas)
{
    // The database is off the server, its archive in the data file; another
    // database stands for one that is attached already.
    admin().detach(database, dataFile);
    const QString attached = TestDatabases::newPgDatabase();
    const struct
    {
        const char* what;
        QString server;
        QString database;
        QString file;
    } cases[] = {
        {"no such archive", server.serverName(), database, QDir(t.folder()).filePath(QStringLiteral("none_Data.mdf"))},
        {"not an archive", server.serverName(), database, t.tool->iniFile},
        {"the database is there already", server.serverName(), attached, dataFile},
        {"no server answers", QStringLiteral("127.0.0.1,1"), database, dataFile},
    };
    for (const auto& c : cases) {
        t.tool->messages.clear();
        // window() fills in values that work and the case then overwrites them. The messages were
        // cleared just before, so the one expected below belongs to this case.
        auto w = window(Attach::opAdjuntar);
        w->txtServer_TX->setText(c.server);
        w->txtDatabase_TX->setText(c.database);
        w->txtMDF_TX->setText(c.file);
        w->cmdEjecutar->click();
        EXPECT_EQ(iniValue(t, "MdfServer"), QStringLiteral("ANTERIOR")) << c.what;
        ASSERT_EQ(t.tool->messages.size(), 1) << c.what;
        // The middle of the message is left unpinned, as the cause differs from case to case.
        EXPECT_TRUE(t.messages().startsWith(QStringLiteral("ERROR: "))) << c.what << ": " << t.messages().toStdString();
        EXPECT_TRUE(t.messages().endsWith(QStringLiteral("\nCompruebe que el servidor pedido esté en ejecución")))
            << c.what;
    }
    EXPECT_FALSE(exists());
    // What failed left nothing half made: the archive still attaches.
    window(Attach::opAdjuntar)->cmdEjecutar->click();
    EXPECT_EQ(pets().size(), 2) << t.messages().toStdString();
}

TEST_F(AttachOnServer, MissingOrOpenDatabaseAsksToCloseItFirst)
{
    // Held open by the tool: in use.
    ASSERT_TRUE(t.openOn(DbTool::engSqlServer, database, false));
    window(Attach::opSeparar)->cmdEjecutar->click();
    EXPECT_TRUE(exists());
    t.tool->Connection()->Close();
    // Gone: no such database.
    admin().kill(database);
    window(Attach::opSeparar)->cmdEjecutar->click();

    const QString closeFirst = QStringLiteral("DbUpgrade: debe cerrar previamente la db antes de intentar esta operación");
    // Both refusals give the same text, and comparing the whole list shows that nothing else was
    // reported.
    EXPECT_EQ(t.tool->messages, (QStringList{closeFirst, closeFirst}));
    EXPECT_EQ(iniValue(t, "MdfServer"), QStringLiteral("ANTERIOR"));
}

TEST_F(AttachOnServer, DeletingAsksFirstAndNoKeepsTheDatabase)
{
    // This window answers No, and the text of its question is the one message.
    window(Attach::opEliminar)->cmdEjecutar->click();
    EXPECT_TRUE(exists());
    ASSERT_EQ(t.tool->messages.size(), 1);
    EXPECT_TRUE(t.tool->messages[0].contains(QStringLiteral("Se eliminará la base de datos ") + database));
    EXPECT_EQ(iniValue(t, "MdfServer"), QStringLiteral("ANTERIOR"));

    auto w = window<AnsweredAttach>(Attach::opEliminar);
    w->cmdEjecutar->click();
    EXPECT_EQ(w->asked.size(), 1);
    EXPECT_FALSE(exists());
    EXPECT_EQ(iniValue(t, "MdfServer"), server.serverName());
}

TEST_F(AttachOnServer, RestoreBringsBackTheBackupsRows)
{
    const QString backup = QDir(t.folder()).filePath(QStringLiteral("db.bak"));
    admin().backup(database, backup);
    const QStringList backedUp = pets();
    ASSERT_TRUE(t.openOn(DbTool::engSqlServer, database, false));
    // Changed after the backup, so a restore that did nothing could not pass: it would leave
    // 'Nuevo' and not the two names. The close that follows frees the database for the window.
    t.run({QStringLiteral("DELETE FROM Mascotas"), QStringLiteral("INSERT INTO Mascotas (sMascota) VALUES ('Nuevo')")});
    t.tool->Connection()->Close();

    // Asked, and unattended the answer is No.
    window(Attach::opRestaurar)->cmdEjecutar->click();
    EXPECT_EQ(pets(), QStringList{QStringLiteral("Nuevo")});

    // Yes, but the backup dialog is cancelled: nothing happens.
    auto cancelled = window<AnsweredAttach>(Attach::opRestaurar);
    cancelled->cmdEjecutar->click();
    EXPECT_EQ(pets(), QStringList{QStringLiteral("Nuevo")});
    EXPECT_EQ(iniValue(t, "MdfServer"), QStringLiteral("ANTERIOR"));

    auto w = window<AnsweredAttach>(Attach::opRestaurar);
    w->fileToChoose = backup;
    w->cmdEjecutar->click();
    EXPECT_EQ(pets(), backedUp) << t.messages().toStdString();
    EXPECT_EQ(iniValue(t, "MdfServer"), server.serverName());
}

} // namespace
