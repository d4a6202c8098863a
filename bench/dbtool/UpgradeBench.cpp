// The unattended upgrade of the database tool, run in-process as the
// program runs it ("U:" and a package), on a new database (the whole schema,
// then every step) and on one that is up to date (every step fails as
// applied and is logged). Beside them, the schema of a new database created
// by the tool and straight on SQLite with the same statements.

#include "Ado.h"
#include "DbTool.h"
#include "L.h"

#include "SchemaDefinition.h"

#include "AdoConnection.h"
#include "AdoEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

// Runs the upgrade through Root, which holds an install folder and builds a new DbTool for each
// call, so one run hands state to the next only through the files and the database. The
// new-database benchmarks replace the database in paused time before each pass; the up-to-date
// ones upgrade once untimed and then offer a new package number each pass. Embedded benchmarks
// register themselves through macros, while main adds the server ones if a port is set. The folder
// returned here is made at the first call, lasts until the program exits, and must be current
// before the benchmarks run.
QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// An install root with its ini file; the database is made by the runs.
class Root
{
public:
    // Each line of databaseSection must bring its own line end. The ini file is flushed and closed
    // when the constructor returns, so upgrade() finds it complete.
    explicit Root(const QByteArray& databaseSection)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Orvela/Exe"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Orvela/Data"));
        QFile ini(m_dir.filePath(QStringLiteral("Orvela/Data/Orvela.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[Database]\r\n" + databaseSection);
    }
    QString programFolder() const { return m_dir.filePath(QStringLiteral("Orvela/Exe")); }
    QString databaseFile() const { return m_dir.filePath(QStringLiteral("Orvela/Data/Orvela.mdb")); }

    // Returns 0 on success. The engine is read from the ini file before the upgrade starts, as the
    // tool is new on each call. The package is passed as a path only; no such file is made here.
    int upgrade(const QString& package) const
    {
        DbTool tool(programFolder());
        tool.unattended = true;
        tool.ReadEngine();
        return L::ActualizacionDesdeU(tool, QStringLiteral("U:/media/Update/") + package + QStringLiteral(".exe"));
    }

private:
    QTemporaryDir m_dir;
};

// Pads to nine digits: 1 gives U000000001 and 12 gives U000000012.
QString packageName(int n)
{
    return QStringLiteral("U%1").arg(n, 9, 10, QLatin1Char('0'));
}

// ---- embedded engine ---------------------------------------------------------------

void UpgradeNewDatabase_Embedded(benchmark::State& state)
{
    Root root("Engine=0\r\n");
    for (auto _ : state) {
        state.PauseTiming();
        // On the first pass there is nothing to delete and remove simply returns false. Root
        // writes only the ini file, so the database is left to the upgrade to make.
        QFile::remove(root.databaseFile());
        state.ResumeTiming();
        if (root.upgrade(packageName(1)) != 0) {
            state.SkipWithError("the upgrade failed");
            break;
        }
    }
}
// A fixed count replaces the library's own search for one, so the function is not called again
// with growing numbers of passes.
BENCHMARK(UpgradeNewDatabase_Embedded)->Unit(benchmark::kMillisecond)->Iterations(5);

void UpgradeUpToDate_Embedded(benchmark::State& state)
{
    Root root("Engine=0\r\n");
    root.upgrade(packageName(1));
    // Number 1 was used by the untimed upgrade above, so the five passes take 2 to 6 and no
    // package comes twice.
    int package = 2;
    for (auto _ : state) {
        if (root.upgrade(packageName(package++)) != 0) {
            state.SkipWithError("the upgrade failed");
            break;
        }
    }
}
BENCHMARK(UpgradeUpToDate_Embedded)->Unit(benchmark::kMillisecond)->Iterations(5);

void SchemaCreate_Tool_Embedded(benchmark::State& state)
{
    Root root("Engine=0\r\n");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(root.databaseFile());
        QFile(root.databaseFile()).open(QIODevice::WriteOnly);
        // Opening the connection is kept out of the measurement. The timed part is the schema call
        // plus the destruction of ado and tool at the end of the pass.
        DbTool tool(root.programFolder());
        tool.Connection()->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + root.databaseFile());
        Ado ado(tool);
        state.ResumeTiming();
        L::EsquemaCrearSiNueva(tool, ado);
    }
}
BENCHMARK(SchemaCreate_Tool_Embedded)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same statements in the engine's own SQL, straight on SQLite.
void SchemaCreate_RawSqlite(benchmark::State& state)
{
    Root root("Engine=0\r\n");
    // The whole schema runs as one transaction; IMMEDIATE takes the write lock at the start rather
    // than at the first statement.
    QByteArray script = "BEGIN IMMEDIATE;";
    {
        // This block translates the statements once, before any timing. Its end destroys the tool
        // before the passes start deleting the file it had open.
        QFile(root.databaseFile()).open(QIODevice::WriteOnly);
        DbTool tool(root.programFolder());
        tool.Connection()->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + root.databaseFile());
        // Two steps per statement: the column types are mapped for the embedded engine, then the
        // connection's engine turns the result into its native SQL. The engine comes from the
        // connection, which is why one is opened just for this.
        for (const QString& s : SchemaDefinition::load().createStatements())
            script += tool.Connection()->engine()->nativeSql(Ado::SQL_MutateTypes(s, DbTool::engAccess)).toUtf8() + ";";
    }
    script += "COMMIT;";
    // The engine's own collation lives in the engine; SQLite's stands in.
    script.replace(" COLLATE JETNOCASE", " COLLATE NOCASE");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(root.databaseFile());
        sqlite3* db = nullptr;
        sqlite3_open(root.databaseFile().toUtf8().constData(), &db);
        // Kept apart from the script because SQLite cannot switch to WAL inside a transaction.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        const bool ok = sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        // The message belongs to the connection, so it has to be read before the close below.
        if (!ok)
            fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        // Falls in the timed part: closing the last connection also moves the WAL content into the
        // database file.
        sqlite3_close(db);
        if (!ok) {
            state.SkipWithError("the schema failed straight on SQLite");
            break;
        }
    }
}
BENCHMARK(SchemaCreate_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- server engine (with the test cluster only) -------------------------------------

QByteArray env(const char* name)
{
    return qgetenv(name);
}

// Runs one statement in the "postgres" database, from which others can be created and dropped.
// True means the server completed a command without a result set; a failed connection gives false.
bool adminExec(const QByteArray& sql)
{
    const QByteArray host = env("ORVELA_TEST_PG_HOST").isEmpty() ? "127.0.0.1" : env("ORVELA_TEST_PG_HOST");
    const QByteArray port = env("ORVELA_TEST_PG_PORT"), user = env("ORVELA_TEST_PG_USER"),
                     password = env("ORVELA_TEST_PG_PASSWORD");
    const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char* values[] = {host.constData(), port.constData(), user.constData(), password.constData(), "postgres", nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 0);
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(c, sql.constData());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
    }
    PQfinish(c);
    return ok;
}

// Carries login and catalog as well as the server, since the unattended upgrade has nobody to ask.
// Host and port are joined by a comma, and Root puts the section header in front.
QByteArray serverSection(const QByteArray& database)
{
    const QByteArray host = env("ORVELA_TEST_PG_HOST").isEmpty() ? "127.0.0.1" : env("ORVELA_TEST_PG_HOST");
    return "Engine=1\r\nMdfServer=" + host + "," + env("ORVELA_TEST_PG_PORT") + "\r\nsMdfUsr=" + env("ORVELA_TEST_PG_USER")
        + "\r\nsMdfPwd=" + env("ORVELA_TEST_PG_PASSWORD") + "\r\nMdfCatalog=" + database + "\r\n";
}

QByteArray newDatabaseName()
{
    return "orvela_b_" + QUuid::createUuid().toString(QUuid::Id128).left(16).toUtf8();
}

void UpgradeNewDatabase_Server(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A database per pass is the server's counterpart to deleting the embedded file.
        const QByteArray name = newDatabaseName();
        adminExec("CREATE DATABASE \"" + name + "\" TEMPLATE template0 ENCODING 'UTF8'");
        auto root = std::make_unique<Root>(serverSection(name));
        state.ResumeTiming();
        const bool ok = root->upgrade(packageName(1)) == 0;
        state.PauseTiming();
        root.reset();
        adminExec("DROP DATABASE IF EXISTS \"" + name + "\" WITH (FORCE)");
        state.ResumeTiming();
        // Tested only after the drop, so a failed pass leaves no database behind on the server.
        if (!ok) {
            state.SkipWithError("the upgrade failed");
            break;
        }
    }
}

void UpgradeUpToDate_Server(benchmark::State& state)
{
    const QByteArray name = newDatabaseName();
    adminExec("CREATE DATABASE \"" + name + "\" TEMPLATE template0 ENCODING 'UTF8'");
    {
        // The block ends the install root before the drop below, which a break out of the loop
        // reaches as well.
        Root root(serverSection(name));
        root.upgrade(packageName(1));
        int package = 2;
        for (auto _ : state) {
            if (root.upgrade(packageName(package++)) != 0) {
                state.SkipWithError("the upgrade failed");
                break;
            }
        }
    }
    adminExec("DROP DATABASE IF EXISTS \"" + name + "\" WITH (FORCE)");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The upgrade log goes to the working folder.
    QDir::setCurrent(workDir().path());
    // Takes the benchmark options out of the arguments before anything is run.
    benchmark::Initialize(&argc, argv);
    if (!qEnvironmentVariableIsEmpty("ORVELA_TEST_PG_PORT")) {
        benchmark::RegisterBenchmark("UpgradeNewDatabase_Server", UpgradeNewDatabase_Server)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark("UpgradeUpToDate_Server", UpgradeUpToDate_Server)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
