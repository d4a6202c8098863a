// The suite's tables on the server stay in one schema whichever login runs
// the upgrade, and a database split over two schemas is refused.

#include "DbToolTestSupport.h"

#include "TestDatabases.h"

#include "AdoConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <libpq-fe.h>

#include <gtest/gtest.h>

namespace {

// The cluster's administrator on one database, for setting up what a
// clinic's administrator would and for looking past the suite's dialect.
class Admin
{
public:
    // Connection errors are reported with EXPECT because gtest's ASSERT macros return from the
    // function, which a constructor does not allow. The object then exists with a failed
    // connection, and later queries on it report failures of their own.
    explicit Admin(const QString& database)
    {
        const TestDatabases::PgServer s = TestDatabases::pgServer();
        // The UTF-8 copies need names of their own: the values array holds bare pointers into
        // them, which must stay valid until the connect call returns.
        const QByteArray host = s.host.toUtf8(), port = QByteArray::number(s.port), user = s.user.toUtf8(),
                         password = s.password.toUtf8(), db = database.toUtf8();
        // The two arrays run in parallel and both end in nullptr, which is how libpq finds their
        // end. A new key needs its value at the same position.
        const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
        const char* values[] = {host.constData(), port.constData(), user.constData(), password.constData(),
                                db.constData(), nullptr};
        m_conn = PQconnectdbParams(keys, values, 0);
        EXPECT_EQ(PQstatus(m_conn), CONNECTION_OK) << PQerrorMessage(m_conn);
    }
    // libpq wants PQfinish even after a failed connect, since the connection object is allocated
    // all the same.
    ~Admin() { PQfinish(m_conn); }

    // The text may hold several statements separated by semicolons, as the default privileges
    // below do. PQexec runs them as one transaction and stops at the first error, so checking the
    // one result it returns covers the whole string.
    void run(const QString& sql)
    {
        PGresult* r = PQexec(m_conn, sql.toUtf8().constData());
        EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
            << sql.toStdString() << ": " << PQerrorMessage(m_conn);
        PQclear(r);
    }

    // The first column of every row, as text.
    QStringList column(const QString& sql)
    {
        // After a failed query the result has no rows, so the caller gets an empty list along with
        // the reported failure.
        PGresult* r = PQexec(m_conn, sql.toUtf8().constData());
        EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << sql.toStdString() << ": " << PQerrorMessage(m_conn);
        QStringList out;
        for (int i = 0; i < PQntuples(r); ++i)
            out << QString::fromUtf8(PQgetvalue(r, i, 0));
        PQclear(r);
        return out;
    }

private:
    PGconn* m_conn = nullptr;
};

// Schemas holding tables, with how many each holds.
QStringList tablesBySchema(Admin& admin)
{
    // An entry reads like "public:12". With the count in the text, comparing two lists shows a
    // table added to a schema as well as a new schema, and the fixed order makes that comparison
    // reliable.
    return admin.column(QStringLiteral(
        "SELECT schemaname || ':' || count(*) FROM pg_catalog.pg_tables"
        " WHERE schemaname NOT IN ('pg_catalog', 'information_schema') GROUP BY schemaname ORDER BY schemaname"));
}

// An install root whose ini file sends the tool to the server as `user`.
class ServerRoot
{
public:
    // The folders come first because QFile::copy does not create them. The ini file is left to
    // upgrade(), which knows the login.
    explicit ServerRoot(const QString& database)
        : m_database(database)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Orvela/Exe"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Orvela/Data"));
        QDir(m_dir.path()).mkpath(QStringLiteral("work"));
        QFile::copy(QStringLiteral(DBUPGRADE_PROGRAM), program());
        QFile::setPermissions(program(), QFile::permissions(QStringLiteral(DBUPGRADE_PROGRAM)));
    }

    // Writes the ini file anew on each call, as WriteOnly truncates it. One root can therefore run
    // successive packages under different logins against the same database. A package such as
    // U000000001 is passed as U:/media/Update/U000000001.exe.
    DbToolTest::ToolRun upgrade(const QString& package, const QString& user, const QString& password,
                                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        const TestDatabases::PgServer s = TestDatabases::pgServer();
        QFile ini(m_dir.filePath(QStringLiteral("Orvela/Data/Orvela.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Database]\r\nEngine=1\r\nMdfServer=" + s.serverName().toUtf8() + "\r\nsMdfUsr=" + user.toUtf8()
                  + "\r\nsMdfPwd=" + password.toUtf8() + "\r\nMdfCatalog=" + m_database.toUtf8()
                  + "\r\n[Console]\r\nLang=es\r\n");
        // Closing flushes the buffered text, so the tool, a separate process, reads the complete
        // file.
        ini.close();
        return DbToolTest::runTool(program(), {QStringLiteral("U:/media/Update/") + package + QStringLiteral(".exe")},
                                   m_dir.filePath(QStringLiteral("work")),
                                   QFileInfo(QStringLiteral(DBUPGRADE_PROGRAM)).absolutePath(), environment);
    }

private:
    QString program() const { return m_dir.filePath(QStringLiteral("Orvela/Exe/DbUpgrade")); }

    // Removes the whole install tree when the object goes, so the root has to outlive its upgrade
    // runs.
    QTemporaryDir m_dir;
    QString m_database;
};

// Reads the update names over a new connection as the given login, in the order of their ids. The
// table name carries no schema, so this also shows that the login reaches the shared table by its
// plain name.
QStringList updatesReadBy(const QString& database, const QString& user, const QString& password)
{
    AdoConnection c;
    c.Open(TestDatabases::sqlServerConnectionString(database), user, password);
    QStringList out;
    const AdoRecordsetPtr rs = c.Execute(QStringLiteral("SELECT sUpdate FROM _Updates ORDER BY nIdUpdate"));
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Fields(0).Value().toString();
    rs->Close();
    c.Close();
    return out;
}

// PostgreSQL's default search path puts a schema named like the login ahead of public. A login
// called orvela could thus create its tables in schema orvela while the other login works in
// public, and each would see its own set.
TEST(ServerSchema, TwoLoginsOneNamedLikeTheSupportSchemaShareOneSetOfTables)
{
    const QString database = TestDatabases::newPgDatabase();
    ASSERT_FALSE(database.isEmpty());
    // Roles belong to the whole cluster, not to one database, so the random part keeps the clinic
    // login from clashing with one left by another run.
    const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString support = QStringLiteral("orvela");
    const QString clinic = QStringLiteral("clinic_") + suffix;
    const QString password = QStringLiteral("pw_") + suffix;
    {
        Admin admin(database);
        // The login named like the support schema may be left by an earlier run.
        admin.run(QStringLiteral("DO $r$ BEGIN CREATE ROLE orvela LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $r$"));
        // Sets the password separately because the role may already exist with a different one.
        admin.run(QStringLiteral("ALTER ROLE orvela LOGIN NOSUPERUSER PASSWORD '%1'").arg(password));
        admin.run(QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER PASSWORD '%2'").arg(clinic, password));
        admin.run(QStringLiteral("GRANT CONNECT, CREATE ON DATABASE %1 TO orvela, %2").arg(database, clinic));
        admin.run(QStringLiteral("GRANT ALL ON SCHEMA public TO orvela, %1").arg(clinic));
        // A table belongs to the login that creates it, and the other login has no rights to it by
        // default. Default privileges cover only objects the named role creates afterwards, so
        // they must be set before the first upgrade, and in both directions. Sequences need a
        // grant of their own, as rights to a table do not extend to them.
        for (const auto& [owner, other] : {std::pair{support, clinic}, std::pair{clinic, support}})
            admin.run(QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA public"
                                     " GRANT ALL ON TABLES TO %2; "
                                     "ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA public"
                                     " GRANT ALL ON SEQUENCES TO %2")
                          .arg(owner, other));
    }

    ServerRoot root(database);
    const DbToolTest::ToolRun first = root.upgrade(QStringLiteral("U000000001"), support, password);
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    // The second package runs as the other login, so it has to work on tables that the first login
    // created.
    const DbToolTest::ToolRun second = root.upgrade(QStringLiteral("U000000002"), clinic, password);
    ASSERT_EQ(second.exitCode, 0) << second.errors.toStdString();

    {
        Admin admin(database);
        const QStringList schemas = tablesBySchema(admin);
        // Stops the test here on a wrong count, because the next line reads the first entry.
        ASSERT_EQ(schemas.size(), 1) << schemas.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(schemas[0].startsWith(QStringLiteral("public:"))) << schemas[0].toStdString();
    }
    const QStringList both{QStringLiteral("U000000001"), QStringLiteral("U000000002")};
    EXPECT_EQ(updatesReadBy(database, support, password), both);
    EXPECT_EQ(updatesReadBy(database, clinic, password), both);

    Admin admin(database);
    // DROP ROLE fails while the role still owns objects or holds privileges, so DROP OWNED has to
    // come first. The orvela role itself stays, which the creation block above allows for.
    admin.run(QStringLiteral("DROP OWNED BY %1").arg(clinic));
    admin.run(QStringLiteral("DROP OWNED BY orvela"));
    admin.run(QStringLiteral("DROP ROLE %1").arg(clinic));
}

// A new server database set up from a shell in the C locale: the initial
// data set is the one of the installation's language (Spanish here), and
// the tool says which it loaded.
TEST(ServerSchema, ANewDatabaseGetsTheInitialDataOfTheSettingsLanguageWhateverTheShell)
{
    const QString database = TestDatabases::newPgDatabase();
    ASSERT_FALSE(database.isEmpty());
    const TestDatabases::PgServer s = TestDatabases::pgServer();
    QProcessEnvironment shell = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and LC_MESSAGES. Removing the others as well leaves no trace of the
    // test machine's language, so Spanish can only come from Lang=es in the ini file.
    for (const char* name : {"LANG", "LANGUAGE", "LC_MESSAGES"})
        shell.remove(QString::fromLatin1(name));
    shell.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    ServerRoot root(database);
    const DbToolTest::ToolRun run = root.upgrade(QStringLiteral("U000000001"), s.user, s.password, shell);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Datos iniciales cargados: initial-es.data"))) << run.output.toStdString();
    AdoConnection c;
    c.Open(TestDatabases::sqlServerConnectionString(database), s.user, s.password);
    QStringList users;
    const AdoRecordsetPtr rs = c.Execute(QStringLiteral("SELECT sUsuario FROM Usuarios"));
    for (; !rs->Eof(); rs->MoveNext())
        users << rs->Fields(0).Value().toString();
    rs->Close();
    c.Close();
    // The message only names the file that was loaded; the user names show which data really
    // reached the table.
    EXPECT_TRUE(users.contains(QStringLiteral("Admin"))) << users.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(users.contains(QStringLiteral("miller"), Qt::CaseInsensitive)) << users.join(QLatin1Char(',')).toStdString();
}

TEST(ServerSchema, TablesLeftInAnotherSchemaAreReportedNotDuplicated)
{
    const QString database = TestDatabases::newPgDatabase();
    ASSERT_FALSE(database.isEmpty());
    const TestDatabases::PgServer s = TestDatabases::pgServer();
    ServerRoot root(database);
    // This run puts the tables in public, which gives the block below something to move.
    ASSERT_EQ(root.upgrade(QStringLiteral("U000000001"), s.user, s.password).exitCode, 0);

    Admin admin(database);
    // Where an earlier build put every table for a login named like the support schema.
    admin.run(QStringLiteral("DO $m$ DECLARE t text; BEGIN"
                             " FOR t IN SELECT tablename FROM pg_catalog.pg_tables WHERE schemaname = 'public' LOOP"
                             "   EXECUTE pg_catalog.format('ALTER TABLE public.%I SET SCHEMA orvela', t);"
                             " END LOOP; END $m$"));
    const QStringList before = tablesBySchema(admin);
    // One entry means the move was complete: a table still in public would add a second.
    ASSERT_EQ(before.size(), 1);

    const DbToolTest::ToolRun run = root.upgrade(QStringLiteral("U000000002"), s.user, s.password);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("fuera del esquema \"public\""))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("orvela ("))) << run.errors.toStdString();
    // The refused run may neither start a new set in public nor add a table to orvela; either
    // would change this list.
    EXPECT_EQ(tablesBySchema(admin), before);
}

} // namespace
