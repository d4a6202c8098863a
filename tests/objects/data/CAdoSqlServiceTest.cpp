/*
 * Runs the data object's server operations, such as backup, restore, attach and kill, against
 * PostgreSQL and checks what they leave behind as well as what they return. The first fixture
 * gives each test a new database with three rows and keeps them as text, so that later contents
 * can be compared with them. A NoticeLog collects the messages, which lets a test tell a plain
 * False from one reported with an error number. The second fixture makes a cluster of its own,
 * because its test starts and stops the server.
 */
#include "CAdo.h"
#include "LibraryState.h"
#include "MTasks.h"
#include "NoticeLog.h"
#include "Q4Error.h"
#include "TestDatabases.h"
#include "VbConvert.h"
#include "VbVariant.h"
#include "pg/PgAdmin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <functional>

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

// Questions to the test cluster that the data object does not answer.
QStringList queryColumn(const QString& sql)
{
    const TestDatabases::PgServer s = TestDatabases::pgServer();
    // These byte arrays must stay alive until the connection is made, since values below only
    // points into them.
    const QByteArray host = s.host.toUtf8(), port = QByteArray::number(s.port), user = s.user.toUtf8(),
                     password = s.password.toUtf8();
    const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    // Connecting to the postgres database keeps this question from counting as a session on the
    // database under test, and lets it be asked after that database is dropped.
    const char* values[] = {host.constData(), port.constData(), user.constData(), password.constData(), "postgres",
                            nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 0);
    QStringList out;
    if (PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        // A failed query has no tuples and gives an empty list; only a failed connection is
        // recorded as a test failure.
        for (int i = 0; i < PQntuples(r); ++i)
            out << QString::fromUtf8(PQgetvalue(r, i, 0));
        PQclear(r);
    } else {
        ADD_FAILURE() << PQerrorMessage(c);
    }
    // libpq wants this call after a failed connection too, or the connection object is leaked.
    PQfinish(c);
    return out;
}

// Uses starts_with because an underscore, which these prefixes may contain, would match any
// character in a LIKE pattern.
QStringList databasesStartingWith(const QString& prefix)
{
    return queryColumn(QStringLiteral("SELECT datname FROM pg_database WHERE starts_with(datname, '%1')").arg(prefix));
}

// Takes a snapshot of the table as one text per record. The fixed order by nIdDato makes two
// snapshots comparable with ==.
QStringList rowsOf(CAdo& ado)
{
    QStringList rows;
    const AdoRows r = ado.GetRows(QStringLiteral("SELECT nIdDato, sNombre, cImporte, mNotas FROM Datos ORDER BY nIdDato"));
    // GetRows answers by field first and record second, so the record count is the length of the
    // first field's list. With no fields there is no r[0] to ask.
    for (int record = 0; record < (r.isEmpty() ? 0 : r[0].size()); ++record) {
        QStringList cells;
        for (int field = 0; field < r.size(); ++field) {
            const QVariant v = r[field][record];
            // Nulls get a mark of their own, so a restore that turned a null into an empty text
            // would show.
            cells << (vbIsNull(v) ? QStringLiteral("<null>") : vbText(v));
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Gives each test a database with known rows, the login to reach it and a temporary folder for
// backup files.
class CAdoSqlServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        database = TestDatabases::newPgDatabase();
        ASSERT_FALSE(database.isEmpty());
        server = TestDatabases::pgServer();
        // Local on purpose of its lifetime: a connection still open when a test runs would count
        // as a session, and restore and detach refuse a database in use.
        CAdo ado;
        ado.setLang(QStringLiteral("es"));
        ASSERT_TRUE(open(ado));
        ado.Execute(QStringLiteral("CREATE TABLE Datos (nIdDato INT IDENTITY(1,1) PRIMARY KEY, sNombre NVARCHAR(100), "
                                   "cImporte MONEY, mNotas NTEXT)"));
        // The row carries accents, guillemets, an emoji, a line break and four decimals, all of
        // which must survive a trip through a backup file.
        ado.Execute(QString::fromUtf8("INSERT INTO Datos (sNombre, cImporte, mNotas) VALUES "
                                      "('Begoña «Ñandú» 🐾', 1234.5678, 'línea 1\r\nlínea 2')"));
        ado.Execute(QStringLiteral("INSERT INTO Datos (sNombre, cImporte) VALUES ('O''Brien', NULL)"));
        ado.Execute(QStringLiteral("INSERT INTO Datos (sNombre, cImporte) VALUES (NULL, -0.5)"));
        // The reference for later comparisons is read back through the same function, so it
        // already has the form the server gives the values.
        original = rowsOf(ado);
        ASSERT_EQ(original.size(), 3);
    }

    bool open(CAdo& ado)
    {
        return ado.Setup(1, database + QLatin1Char('|') + server.serverName(), server.user, server.password);
    }

    // Reads through a new connection each time, because a restore or an attach may have replaced
    // the database. If Setup answers False the list is empty, which cannot equal the three
    // original rows.
    QStringList currentRows()
    {
        CAdo ado;
        ado.setLang(QStringLiteral("es"));
        if (!open(ado))
            return {};
        return rowsOf(ado);
    }

    // Deletes, updates and inserts, so a restore has all three kinds of change to undo. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    void changeRows()
    {
        CAdo ado;
        ado.setLang(QStringLiteral("es"));
        ASSERT_TRUE(open(ado));
        ado.Execute(QStringLiteral("DELETE FROM Datos WHERE nIdDato = 1"));
        ado.Execute(QStringLiteral("UPDATE Datos SET sNombre = 'cambiado' WHERE nIdDato = 2"));
        ado.Execute(QStringLiteral("INSERT INTO Datos (sNombre) VALUES ('nuevo')"));
        ASSERT_NE(rowsOf(ado), original);
    }

    // Calls the operation on a new data object that never ran Setup, so the caller itself holds no
    // session on the database. An empty password stands for the right one; a test passes its own
    // to be turned away.
    bool service(eSqlService op, const QString& mdf = QString(), const QString& bak = QString(),
                 const QString& password = QString())
    {
        CAdo ado;
        return ado.SqlService(op, server.serverName(), database, mdf, QString(), bak, server.user,
                              password.isEmpty() ? server.password : password);
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    QString database;
    TestDatabases::PgServer server;
    QStringList original;
};

TEST_F(CAdoSqlServiceTest, StartFindsARunningServerAndReportsOneThatDoesNotAnswer)
{
    {
        // The inner block ends this log before the second one begins, so the messages of the two
        // starts stay apart.
        NoticeLog log;
        EXPECT_TRUE(service(ss_Start));
        EXPECT_FALSE(log.contains(QStringLiteral("CADO::SqlService"))) << log.text().toStdString();
    }
    // Port 1 has no server, and no cluster folder says it is ours to start.
    NoticeLog log;
    CAdo ado;
    // The port follows a comma in the server name, so this is port 1 of the local machine.
    EXPECT_FALSE(ado.SqlService(ss_Start, QStringLiteral("127.0.0.1,1")));
    EXPECT_TRUE(log.contains(QStringLiteral("CADO::SqlService"))) << log.text().toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("1052 - "))) << log.text().toStdString();
}

TEST_F(CAdoSqlServiceTest, AnEmptyServerNameIsThisComputer)
{
    CAdo ado;
    QString name;
    // The call fills the empty variable with this computer's name. Only that name is checked, not
    // whether a server was found.
    ado.SqlService(ss_Start, name);
    EXPECT_EQ(name, ComputerNameRead());
    // The computer's own name is resolved to localhost. The lines below show the other accepted
    // forms: a port after a comma, and an IPv6 address in brackets, which keep its colons apart
    // from the one before the port.
    EXPECT_EQ(PgAdmin::parseServerName(name).host, QStringLiteral("localhost"));
    EXPECT_EQ(PgAdmin::parseServerName(QStringLiteral("db.clinica,5433")).port, QStringLiteral("5433"));
    EXPECT_EQ(PgAdmin::parseServerName(QStringLiteral("[::1]:5433")).host, QStringLiteral("::1"));
}

TEST_F(CAdoSqlServiceTest, BackupThenRestoreGivesBackTheRows)
{
    const QString bak = path(QStringLiteral("db.bak"));
    QFile old(bak);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The target already exists with 15 bytes, so the size check after the backup can pass only if
    // something larger was written.
    old.write("an older backup");
    old.close();
    NoticeLog log;
    ASSERT_TRUE(service(ss_Backup, QString(), bak)) << log.text().toStdString();
    EXPECT_GT(QFileInfo(bak).size(), 100);
    // No partial file stays beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("db.bak")});

    // Without this change the comparison after the restore would hold even if the restore did
    // nothing.
    changeRows();
    ASSERT_TRUE(service(ss_Restore, QString(), bak)) << log.text().toStdString();
    EXPECT_EQ(currentRows(), original);
    EXPECT_FALSE(log.contains(QStringLiteral("CADO::SqlService"))) << log.text().toStdString();
    // Looks for the first 30 characters of the name followed by an underscore: a restore must
    // leave no extra database with such a name on the server.
    EXPECT_TRUE(databasesStartingWith(database.left(30) + QLatin1Char('_')).isEmpty());
}

TEST_F(CAdoSqlServiceTest, AFailedRestoreLeavesTheDatabaseAsItWas)
{
    const QString good = path(QStringLiteral("db.bak"));
    ASSERT_TRUE(service(ss_Backup, QString(), good));
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray archive = goodFile.readAll();

    // Not an archive at all; an archive cut short, whose list of contents
    // may still be readable while its data is not.
    const QString garbage = path(QStringLiteral("garbage.bak"));
    const QString truncated = path(QStringLiteral("truncated.bak"));
    // The second file loses its last 64 bytes and keeps its beginning, so it fails later in the
    // reading than the first.
    for (const auto& [file, bytes] : {std::pair{garbage, QByteArray("PGDMP but nothing after it, surely")},
                                      std::pair{truncated, archive.left(archive.size() - 64)}}) {
        // Declared inside the loop so that its destructor flushes and closes the file before a
        // restore reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The rows must differ from the backup, or a restore that went through in spite of the error
    // would look the same as one that changed nothing.
    changeRows();
    const QStringList changed = currentRows();
    for (const QString& file : {garbage, truncated}) {
        // A new log for each file, so the message about the first cannot satisfy the checks on the
        // second.
        NoticeLog log;
        EXPECT_FALSE(service(ss_Restore, QString(), file)) << file.toStdString();
        // The report carries both the number and the name of the tool that failed.
        EXPECT_TRUE(log.contains(QStringLiteral("3013 - "))) << log.text().toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("pg_restore"))) << log.text().toStdString();
        EXPECT_EQ(currentRows(), changed) << file.toStdString();
        EXPECT_TRUE(databasesStartingWith(database.left(30) + QLatin1Char('_')).isEmpty());
    }
}

TEST_F(CAdoSqlServiceTest, ADatabaseInUseIsNeitherRestoredNorDetached)
{
    const QString bak = path(QStringLiteral("db.bak"));
    ASSERT_TRUE(service(ss_Backup, QString(), bak));
    changeRows();
    const QStringList changed = currentRows();
    // Stays connected to the end of the test; this session is what makes the next two operations
    // refuse.
    CAdo user;
    user.setLang(QStringLiteral("es"));
    ASSERT_TRUE(open(user));
    NoticeLog log;
    EXPECT_FALSE(service(ss_Restore, QString(), bak));
    EXPECT_FALSE(service(ss_Detach, path(QStringLiteral("Orvela_Data.mdf"))));
    // A database in use is an expected refusal: False, with no message in the log.
    EXPECT_FALSE(log.contains(QStringLiteral("CADO::SqlService"))) << log.text().toStdString();
    EXPECT_EQ(rowsOf(user), changed);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Orvela_Data.mdf"))));
    // In PostgreSQL a datconnlimit of -1 means no limit. A refused operation must leave it so, or
    // later connections could be shut out.
    EXPECT_EQ(queryColumn(QStringLiteral("SELECT datconnlimit FROM pg_database WHERE datname = '%1'").arg(database)),
              QStringList{QStringLiteral("-1")});
}

TEST_F(CAdoSqlServiceTest, KillEndsTheSessionsAndDropsTheDatabase)
{
    // Unlike restore and detach, a kill goes ahead although this session is open.
    CAdo user;
    user.setLang(QStringLiteral("es"));
    ASSERT_TRUE(open(user));
    NoticeLog log;
    EXPECT_TRUE(service(ss_Kill)) << log.text().toStdString();
    EXPECT_TRUE(databasesStartingWith(database).isEmpty());
    // The old connection must be dead, not merely left without its table: its next query throws.
    EXPECT_THROW(user.GetRows(QStringLiteral("SELECT nIdDato FROM Datos")), Q4Error);
    // A database that is not there: a plain False.
    EXPECT_FALSE(service(ss_Kill));
    EXPECT_FALSE(log.contains(QStringLiteral("CADO::SqlService"))) << log.text().toStdString();
}

TEST_F(CAdoSqlServiceTest, DetachThenAttachGivesBackTheDatabase)
{
    const QString mdf = path(QStringLiteral("Orvela_Data.mdf"));
    NoticeLog log;
    ASSERT_TRUE(service(ss_Detach, mdf)) << log.text().toStdString();
    // Detaching writes the file and removes the database from the server, so from here on the rows
    // exist only in the file.
    EXPECT_TRUE(databasesStartingWith(database).isEmpty());
    EXPECT_GT(QFileInfo(mdf).size(), 100);

    ASSERT_TRUE(service(ss_Attach, mdf)) << log.text().toStdString();
    EXPECT_EQ(currentRows(), original);
    // Attached already: that is success, and nothing is touched.
    EXPECT_TRUE(service(ss_Attach, path(QStringLiteral("no-such.mdf"))));
    EXPECT_EQ(currentRows(), original);
    EXPECT_FALSE(log.contains(QStringLiteral("CADO::SqlService"))) << log.text().toStdString();
    // Exactly one name may match: the attached database, with no helper database left beside it.
    EXPECT_EQ(databasesStartingWith(database), QStringList{database});
}

// Without a file the database's file lies in the installation's data folder.
TEST_F(CAdoSqlServiceTest, DetachAndAttachWithoutAFileUseTheDataFolder)
{
    const QString ini = path(QStringLiteral("Orvela.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The data folder is read from DataPath in the [Database] section; pointing it at the
    // temporary folder keeps the test's file out of a real installation.
    f.write(QStringLiteral("[Database]\r\nDataPath=%1\r\n").arg(folder.path()).toUtf8());
    f.close();
    LibraryState& state = LibraryState::instance();
    // The library state is shared by the whole process, so the old path is put back below. The
    // checks in between are EXPECT and not ASSERT, as a fatal one would return before that and
    // leave later tests with this ini file.
    const QString previous = state.iniPath;
    state.iniPath = ini;
    NoticeLog log;
    EXPECT_TRUE(service(ss_Detach));
    // The default file name is the database's name followed by _Data.mdf; the attach without a
    // file has to arrive at the same one.
    EXPECT_TRUE(QFileInfo::exists(path(database + QStringLiteral("_Data.mdf"))));
    EXPECT_TRUE(service(ss_Attach));
    state.iniPath = previous;
    EXPECT_FALSE(log.contains(QStringLiteral("CADO::SqlService"))) << log.text().toStdString();
    EXPECT_EQ(currentRows(), original);
}

// The connection asks for the server before it opens: one that does not
// answer is reported, and the open then fails with its own error.
TEST_F(CAdoSqlServiceTest, TheConnectionAsksForTheServerFirst)
{
    NoticeLog log;
    CAdo ado;
    ado.setLang(QStringLiteral("0"));
    EXPECT_THROW(ado.Setup(1, QStringLiteral("Orvela|127.0.0.1,1"), server.user, server.password), Q4Error);
    EXPECT_TRUE(log.contains(QStringLiteral("CADO::SqlService - 1052 - No server answers at 127.0.0.1:1")))
        << log.text().toStdString();
}

TEST_F(CAdoSqlServiceTest, AttachOfAFileThatIsNoArchiveCreatesNothing)
{
    const QString mdf = path(QStringLiteral("Orvela_Data.mdf"));
    // The database has to be gone first, since attaching one that is still there succeeds without
    // looking at the file.
    ASSERT_TRUE(service(ss_Detach, mdf));
    QFile f(mdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an archive");
    f.close();
    NoticeLog log;
    EXPECT_FALSE(service(ss_Attach, mdf));
    EXPECT_TRUE(log.contains(QStringLiteral("3013 - "))) << log.text().toStdString();
    // The prefix has no underscore at its end here, so it covers the database itself as well as
    // any helper made from its name.
    EXPECT_TRUE(databasesStartingWith(database.left(30)).isEmpty());
}

// Nothing that was not done is reported as done.
TEST_F(CAdoSqlServiceTest, WhatCannotBeDoneIsNotReportedAsDone)
{
    // One refused call with the message it must give. The call is kept as a function so that it
    // runs later, under a log of its own.
    struct Case
    {
        const char* what;
        std::function<bool()> call;
        const char* message;  // nullptr: False without a message
    };
    CAdo ado;
    const QString nowhere = QStringLiteral("127.0.0.1,1");
    // The functions hold references to ado and nowhere, which are declared before the table and
    // outlive the loop that calls them.
    const Case cases[] = {
        {"pause", [&] { return service(ss_Pause); }, "1052 - "},
        {"stop of a system service", [&] { return service(ss_Stop); }, "1052 - "},
        {"unknown operation", [&] { return service(eSqlService(42)); }, "5 - "},
        {"backup without a file", [&] { return ado.SqlService(ss_Backup, nowhere, database); }, nullptr},
        {"restore without a file", [&] { return ado.SqlService(ss_Restore, nowhere, database); }, nullptr},
        {"backup of a missing database",
         [&] {
             return ado.SqlService(ss_Backup, server.serverName(), QStringLiteral("no_such_db"), QString(), QString(),
                                   path(QStringLiteral("x.bak")), server.user, server.password);
         },
         nullptr},
        {"wrong password", [&] { return service(ss_Backup, QString(), path(QStringLiteral("y.bak")), QStringLiteral("wrong")); },
         "18456 - "},
        {"server that does not answer",
         [&] { return ado.SqlService(ss_Backup, nowhere, database, QString(), QString(), path(QStringLiteral("z.bak"))); },
         "17 - "},
    };
    for (const Case& c : cases) {
        NoticeLog log;
        EXPECT_FALSE(c.call()) << c.what;
        if (c.message)
            EXPECT_TRUE(log.contains(QLatin1String(c.message))) << c.what << ": " << log.text().toStdString();
        else
            EXPECT_FALSE(log.contains(QStringLiteral("CADO::SqlService"))) << c.what << ": " << log.text().toStdString();
        // Checked for every case, because messages that quote a connection or a command could
        // carry the password along.
        EXPECT_FALSE(log.contains(server.password)) << c.what;
    }
    // Several cases name a backup file, and none may leave one behind, not even a partial or
    // hidden one. The rows read next also show that the server still runs after the refused pause
    // and stop.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(currentRows(), original);
}

// A cluster of this computer, which the call may start and stop: made for
// the test in a folder of its own, on a free port.
class CAdoSqlServiceClusterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const QString initdb = PgAdmin::toolPath(QStringLiteral("initdb"));
        ASSERT_FALSE(initdb.isEmpty());
        // Listening without a port number lets the system pick a free one. It has to be read
        // before close, which then releases it for the cluster.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = QString::number(probe.serverPort());
        probe.close();
        dataDir = folder.filePath(QStringLiteral("data"));
        // The server refuses root: as root the cluster belongs to postgres.
        asRoot = ::geteuid() == 0;
        if (asRoot) {
            const passwd* pw = ::getpwnam("postgres");
            ASSERT_NE(pw, nullptr);
            // The temporary folder was made by root, so postgres could not create the data folder
            // inside it without this change of owner.
            ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), pw->pw_uid, pw->pw_gid), 0);
        }
        QStringList args{QStringLiteral("-D"), dataDir, QStringLiteral("-A"), QStringLiteral("trust"),
                         QStringLiteral("-U"), QStringLiteral("admin"), QStringLiteral("--no-sync"),
                         QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")};
        ASSERT_EQ(runAsOwner(initdb, args), 0);
        QFile conf(QDir(dataDir).filePath(QStringLiteral("postgresql.conf")));
        // Appending is enough: when a setting appears twice in this file, the last one counts. The
        // socket goes to the temporary folder, where the cluster's owner can write.
        ASSERT_TRUE(conf.open(QIODevice::Append));
        conf.write(QStringLiteral("\nport = %1\nlisten_addresses = '127.0.0.1'\nunix_socket_directories = '%2'\n"
                                  "fsync = off\n")
                       .arg(port, folder.path())
                       .toUtf8());
        conf.close();
        // Password logins over TCP are turned away, as a server set up for
        // local logins only does.
        QFile hba(QDir(dataDir).filePath(QStringLiteral("pg_hba.conf")));
        ASSERT_TRUE(hba.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // PostgreSQL obeys the first line that matches, and this file replaces the one initdb
        // wrote: socket logins pass, TCP logins from this computer are rejected whatever the
        // password. The server reads it when the test starts it.
        hba.write("local all all trust\nhost all all 127.0.0.1/32 reject\n");
    }

    // The pid file exists while the server runs, so this acts when a test ended before its own
    // stop. Otherwise the server would outlive its folder. An immediate stop will do, as the data
    // is thrown away.
    void TearDown() override
    {
        if (QFileInfo::exists(QDir(dataDir).filePath(QStringLiteral("postmaster.pid"))))
            runAsOwner(PgAdmin::toolPath(QStringLiteral("pg_ctl")),
                       {QStringLiteral("stop"), QStringLiteral("-D"), dataDir, QStringLiteral("-m"),
                        QStringLiteral("immediate")});
    }

    // Under root the program runs as postgres through runuser, and the "--" keeps the program's
    // options from being taken as runuser's. A crash gives -1.
    int runAsOwner(const QString& program, const QStringList& args)
    {
        QProcess p;
        if (asRoot)
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                           QStringLiteral("--"), program} + args);
        else
            p.start(program, args);
        p.waitForFinished(120000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QString serverName() const { return QStringLiteral("127.0.0.1,") + port; }

    QTemporaryDir folder;
    QString dataDir;
    QString port;
    bool asRoot = false;
};

TEST_F(CAdoSqlServiceClusterTest, StartAndStopAClusterOfThisComputer)
{
    CAdo ado;
    // Has no login, and is still expected to see the server below although TCP logins are
    // rejected: answering is not the same as letting someone in.
    PgAdmin probe(serverName(), QString(), QString());
    ASSERT_FALSE(probe.answers());
    NoticeLog log;
    // For start and stop the argument that elsewhere names the database file carries the cluster's
    // folder, which marks the server as one this computer may control.
    ASSERT_TRUE(ado.SqlService(ss_Start, serverName(), QString(), dataDir)) << log.text().toStdString();
    EXPECT_TRUE(probe.answers());
    // Running already: done at once.
    EXPECT_TRUE(ado.SqlService(ss_Start, serverName(), QString(), dataDir));
    // Must come before the failing calls below, because one log collects the messages of the whole
    // test.
    EXPECT_FALSE(log.contains(QStringLiteral("CADO::SqlService"))) << log.text().toStdString();

    // A login the server turns away: the number, its message and the advice.
    EXPECT_FALSE(ado.SqlService(ss_Backup, serverName(), QStringLiteral("postgres"), QString(), QString(),
                                folder.filePath(QStringLiteral("db.bak")), QStringLiteral("admin"),
                                QStringLiteral("secreto")));
    EXPECT_TRUE(log.contains(QStringLiteral("18452 - "))) << log.text().toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("LoginMode=2.\r\nLuego reinicie el servidor y Orvela."))) << log.text().toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("secreto")));

    ASSERT_TRUE(ado.SqlService(ss_Stop, serverName(), QString(), dataDir)) << log.text().toStdString();
    EXPECT_FALSE(probe.answers());
    // Stopped already: nothing was done, and the call says so.
    EXPECT_FALSE(ado.SqlService(ss_Stop, serverName(), QString(), dataDir));
    // Stopping a stopped server returns False with a number of its own, 1062, unlike starting a
    // running one, which counts as success.
    EXPECT_TRUE(log.contains(QStringLiteral("1062 - "))) << log.text().toStdString();
}

} // namespace
