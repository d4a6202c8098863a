// A card's record lock: RecLock taking and releasing the lock of one record,
// against the same read-test-write done straight on the engine (a write
// transaction, the read of the stamp, its write, the commit; on the server
// with the row lock). On the embedded file always; on the server when the
// test cluster's ORVELA_TEST_PG_* variables are set.
#include "CAdo.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int tableRows = 1000;
// Has to lie within 1 to tableRows: the identity key numbers the inserts from 1, so this is the
// 500th row that fill writes.
constexpr qint32 lockedId = 500;

const char* const createClientes =
    "CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sCliente NVARCHAR(100), "
    "nSaldo FLOAT, bActivo BIT, dAlta INT)";

void fill(CAdo& ado)
{
    ado.Execute(QString::fromLatin1(createClientes));
    // One transaction around the thousand inserts saves a commit for each. Row 500 becomes
    // 'Cliente 500' with nSaldo 0, as 500 % 100 is 0, and a single blank in sLock, the value that
    // the raw steps write back on release.
    ado.Transaction(db_BeginTrans);
    for (int i = 1; i <= tableRows; ++i)
        ado.Execute(QStringLiteral("INSERT INTO Clientes (sLock, sCliente, nSaldo, bActivo, dAlta) "
                                   "VALUES (' ', 'Cliente %1', %2, 1, 20240101)")
                        .arg(i)
                        .arg(i % 100));
    ado.Transaction(db_CommitTrans);
}

std::unique_ptr<CAdo> newDataObject()
{
    auto ado = std::make_unique<CAdo>();
    ado->setLang(QStringLiteral("0"));
    return ado;
}

// ---- embedded file ----------------------------------------------------------

struct SqliteFixture
{
    // Removed with its contents when the static fixture is destroyed at program exit, so the file
    // stays there for both embedded benchmarks.
    QTemporaryDir dir;
    QString file;

    SqliteFixture()
    {
        file = dir.filePath(QStringLiteral("bench.mdb"));
        sqlite3* db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_close(db);
        auto ado = newDataObject();
        ado->Setup(0, file);
        fill(*ado);
    }

    static SqliteFixture& instance()
    {
        static SqliteFixture f;
        return f;
    }
};

void RecLockAndRelease_CAdo_Sqlite(benchmark::State& state)
{
    auto ado = newDataObject();
    ado->Setup(0, SqliteFixture::instance().file);
    for (auto _ : state) {
        // One iteration is a take and a release, so the record is free again for the next one and
        // the figure covers two lock steps, as in the raw counterpart.
        if (!ado->RecLock(QStringLiteral("Clientes"), lockedId, true) || !ado->RecLock(QStringLiteral("Clientes"), lockedId, false))
            state.SkipWithError("lock refused");
    }
}
BENCHMARK(RecLockAndRelease_CAdo_Sqlite)->Unit(benchmark::kMicrosecond);

bool rawSqliteLockStep(sqlite3* db, sqlite3_stmt* read, sqlite3_stmt* write, const char* stamp)
{
    // IMMEDIATE takes SQLite's write lock before the read, so no other connection can change the
    // stamp between the read and the UPDATE. If it fails, no transaction was opened and there is
    // nothing to roll back.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_int(read, 1, lockedId);
    const bool found = sqlite3_step(read) == SQLITE_ROW;
    // Column 1 is sLock, because SELECT * follows the order of CREATE TABLE and counts from 0. The
    // text belongs to the statement and is lost at the reset, hence the copy into a QString first.
    // The stamp's content is not judged here; a missing row is what stops the step.
    const QString current = found ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 1))) : QString();
    benchmark::DoNotOptimize(current);
    // A stepped statement refuses new bindings until it is reset, so both statements are reset
    // before the next call binds again.
    sqlite3_reset(read);
    if (!found) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the stamp must outlive the
    // step; the callers pass string literals.
    sqlite3_bind_text(write, 1, stamp, -1, SQLITE_STATIC);
    sqlite3_bind_int(write, 2, lockedId);
    sqlite3_step(write);
    sqlite3_reset(write);
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void RecLockAndRelease_RawSqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(SqliteFixture::instance().file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 10000);
    // The journal mode is stored in the file, while synchronous holds for this connection alone.
    // With NORMAL in WAL mode a commit does not wait for the log to be synced to disk.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Clientes WHERE nIdCliente = ?", -1, &read, nullptr);
    sqlite3_prepare_v2(db, "UPDATE Clientes SET sLock = ? WHERE nIdCliente = ?", -1, &write, nullptr);
    for (auto _ : state) {
        if (!rawSqliteLockStep(db, read, write, "vm|20240101|0945") || !rawSqliteLockStep(db, read, write, " "))
            state.SkipWithError("lock refused");
    }
    // Statements go before the connection: sqlite3_close refuses to close while one is still
    // prepared.
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_close(db);
}
BENCHMARK(RecLockAndRelease_RawSqlite)->Unit(benchmark::kMicrosecond);

// ---- server -------------------------------------------------------------------

bool serverConfigured()
{
    return !qEnvironmentVariableIsEmpty("ORVELA_TEST_PG_PORT");
}

PGconn* pgConnect(const QByteArray& database)
{
    // These arrays own the bytes that the value pointers refer to, so they must live until
    // PQconnectdbParams returns. Keys and values pair up by position and both end in a null. The
    // caller owns the connection and must pass it to PQfinish, even when connecting failed.
    const QByteArray host = qEnvironmentVariable("ORVELA_TEST_PG_HOST", QStringLiteral("127.0.0.1")).toUtf8();
    const QByteArray port = qEnvironmentVariable("ORVELA_TEST_PG_PORT").toUtf8();
    const QByteArray user = qEnvironmentVariable("ORVELA_TEST_PG_USER").toUtf8();
    const QByteArray password = qEnvironmentVariable("ORVELA_TEST_PG_PASSWORD").toUtf8();
    const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char* values[] = {host.constData(), port.constData(), user.constData(), password.constData(),
                            database.constData(), nullptr};
    return PQconnectdbParams(keys, values, 0);
}

struct PgFixture
{
    QByteArray database;

    PgFixture()
    {
        database = "orvela_bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12).toLatin1();
        PGconn* admin = pgConnect("postgres");
        // Copying template0 lets the encoding differ from that of the cluster's default template.
        PQclear(PQexec(admin, ("CREATE DATABASE \"" + database + "\" TEMPLATE template0 ENCODING 'UTF8'").constData()));
        PQfinish(admin);
        auto ado = setUp();
        fill(*ado);
    }

    ~PgFixture()
    {
        PGconn* admin = pgConnect("postgres");
        // Runs at program exit, if a server benchmark built the fixture. FORCE ends sessions still
        // connected, which would otherwise make the DROP fail.
        PQclear(PQexec(admin, ("DROP DATABASE IF EXISTS \"" + database + "\" WITH (FORCE)").constData()));
        PQfinish(admin);
    }

    std::unique_ptr<CAdo> setUp() const
    {
        auto ado = newDataObject();
        const QString server = qEnvironmentVariable("ORVELA_TEST_PG_HOST", QStringLiteral("127.0.0.1")) + QLatin1Char(',')
            + qEnvironmentVariable("ORVELA_TEST_PG_PORT");
        ado->Setup(1, QString::fromLatin1(database) + QLatin1Char('|') + server, qEnvironmentVariable("ORVELA_TEST_PG_USER"),
                   qEnvironmentVariable("ORVELA_TEST_PG_PASSWORD"));
        return ado;
    }

    static PgFixture& instance()
    {
        static PgFixture f;
        return f;
    }
};

void RecLockAndRelease_CAdo_Pg(benchmark::State& state)
{
    auto ado = PgFixture::instance().setUp();
    for (auto _ : state) {
        if (!ado->RecLock(QStringLiteral("Clientes"), lockedId, true) || !ado->RecLock(QStringLiteral("Clientes"), lockedId, false))
            state.SkipWithError("lock refused");
    }
}

bool rawPgLockStep(PGconn* c, const char* stamp)
{
    PQclear(PQexec(c, "BEGIN"));
    const QByteArray id = QByteArray::number(lockedId);
    const char* readParams[] = {id.constData()};
    // FOR UPDATE holds the row until COMMIT or ROLLBACK, so another session that wants the same
    // row lock waits. The quotes are needed since PostgreSQL folds unquoted names to lower case.
    PGresult* r = PQexecParams(c, "SELECT * FROM \"Clientes\" WHERE \"nIdCliente\" = $1 FOR UPDATE", 1, nullptr,
                               readParams, nullptr, nullptr, 0);
    const bool found = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
    PQclear(r);
    // Also reached when the SELECT itself failed; the transaction is then aborted and refuses
    // further queries until it is rolled back.
    if (!found) {
        PQclear(PQexec(c, "ROLLBACK"));
        return false;
    }
    const char* writeParams[] = {stamp, id.constData()};
    PQclear(PQexecParams(c, "UPDATE \"Clientes\" SET \"sLock\" = $1 WHERE \"nIdCliente\" = $2", 2, nullptr, writeParams,
                         nullptr, nullptr, 0));
    r = PQexec(c, "COMMIT");
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    return ok;
}

void RecLockAndRelease_RawPg(benchmark::State& state)
{
    PGconn* c = pgConnect(PgFixture::instance().database);
    for (auto _ : state) {
        if (!rawPgLockStep(c, "vm|20240101|0945") || !rawPgLockStep(c, " "))
            state.SkipWithError("lock refused");
    }
    PQfinish(c);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The embedded benchmarks register themselves through BENCHMARK before main; these two are
    // added just when a port is given, so no connection is tried without one.
    if (serverConfigured()) {
        benchmark::RegisterBenchmark("RecLockAndRelease_CAdo_Pg", RecLockAndRelease_CAdo_Pg)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("RecLockAndRelease_RawPg", RecLockAndRelease_RawPg)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
