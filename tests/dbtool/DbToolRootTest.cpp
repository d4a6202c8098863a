// Where the installed tool writes: always below the folder that holds its
// Exe folder, on the engine that root's ini file names, or nowhere at all.

#include "DbToolTestSupport.h"

#include "DbTool.h"

#include "TestDatabases.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One install layout and the outcome expected of it. The root is the parent of programFolder, so
// databaseFile, where set, lies in the Data folder beside the program's own folder.
struct RootCase
{
    const char* programFolder; // below the temporary folder
    bool serverIni;
    // The database file the run leaves, below the temporary folder; empty
    // when the database is on the server or the tool must refuse to run.
    const char* databaseFile;
    bool refused;
};

// Paths come back relative and sorted, so two listings of the same tree compare equal as lists.
// Hidden files count too, so a stray dot file shows up; folders are not listed, so an empty one
// goes unnoticed.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

using DbToolTest::writeFile;

TEST(ToolInstallRoot, WritesBelowTheFolderThatHoldsExe)
{
    // These rows catch a tool that searches the path for a known name: the root may be called
    // something else (clinic), or a parent may resemble it (orvela-backup/Orvela). Only the last
    // row's program folder is not called Exe.
    const RootCase cases[] = {
        {"Orvela/Exe", false, "Orvela/Data/Orvela.mdb", false},
        {"clinic/Exe", false, "clinic/Data/Orvela.mdb", false},
        {"orvela-backup/Orvela/Exe", false, "orvela-backup/Orvela/Data/Orvela.mdb", false},
        {"orvela/Orvela/Exe", true, "", false},
        {"Orvela/bin", false, "", true},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.programFolder);
        QTemporaryDir dir;
        const QString programFolder = dir.filePath(QString::fromUtf8(c.programFolder));
        // Dropping the last path component gives the root: for clinic/Exe it is clinic.
        const QString root = QFileInfo(programFolder).path();
        const QString program = programFolder + QStringLiteral("/DbUpgrade");
        QDir().mkpath(programFolder);
        QDir().mkpath(dir.filePath(QStringLiteral("work")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(DBUPGRADE_PROGRAM), program));
        QFile::setPermissions(program, QFile::permissions(QStringLiteral(DBUPGRADE_PROGRAM)));

        const QString ini = root + QStringLiteral("/Data/Orvela.ini");
        QString database;
        QByteArray text = "[Database]\r\nDataPath=" + (root + QStringLiteral("/Data")).toUtf8() + "\r\n";
        if (c.serverIni) {
            database = TestDatabases::newPgDatabase();
            const TestDatabases::PgServer s = TestDatabases::pgServer();
            text += "Engine=1\r\nMdfServer=" + s.serverName().toUtf8() + "\r\nsMdfUsr=" + s.user.toUtf8()
                + "\r\nsMdfPwd=" + s.password.toUtf8() + "\r\nMdfCatalog=" + database.toUtf8() + "\r\n";
        } else {
            text += "Engine=0\r\n";
        }
        writeFile(ini, text);
        // Taken once the program and ini file are in place, so a later difference is what the run
        // itself left.
        const QStringList before = filesBelow(dir.path());

        const DbToolTest::ToolRun run
            = DbToolTest::runTool(program, {QStringLiteral("U:/media/Update/U000000001.exe")},
                                  dir.filePath(QStringLiteral("work")),
                                  QFileInfo(QStringLiteral(DBUPGRADE_PROGRAM)).absolutePath());

        if (c.refused) {
            EXPECT_NE(run.exitCode, 0);
            EXPECT_TRUE(run.errors.contains(QStringLiteral("is not an Exe folder"))) << run.errors.toStdString();
            // A refusal must leave no file behind, not even work/DbUpgrade.txt.
            EXPECT_EQ(filesBelow(dir.path()), before);
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        QStringList expected = before;
        expected << QStringLiteral("work/DbUpgrade.txt");
        // On the server row the empty name adds nothing, so a local database file left by the run
        // fails the comparison.
        if (*c.databaseFile)
            expected << QString::fromUtf8(c.databaseFile);
        expected.sort();
        EXPECT_EQ(filesBelow(dir.path()), expected);

        // The run is checked by its content as well: the package path ending in U000000001.exe
        // must be recorded in _Updates as U000000001.
        DbTool tool(programFolder);
        tool.unattended = true;
        ASSERT_TRUE(DbToolTest::open(tool, c.serverIni ? DbTool::engSqlServer : DbTool::engAccess,
                                     c.serverIni ? database : dir.filePath(QString::fromUtf8(c.databaseFile))));
        EXPECT_EQ(DbToolTest::value(tool, QStringLiteral("SELECT sUpdate FROM _Updates")).toString(),
                  QStringLiteral("U000000001"));
    }
}

} // namespace
