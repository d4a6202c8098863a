// What the column checks of the embedded engine cost a write: 1,000 rows of
// a client-like table (a key, four texts, an integer, a double, an amount, a
// date and a yes/no) inserted in one transaction, into the table as the
// dialect defines it (with the checks of each typed column), into the table
// with the checks of older files (one call of the suite's function per
// column) and into the same table without checks.
#include "sqlite/JetCollation.h"
#include "sqlite/JetFunctions.h"
#include "sqlite/SqliteDialect.h"

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Access type names such as COUNTER and YESNO stand here, so this text has to go through
// SqliteDialect::translate before it reaches SQLite.
const char* const kTable =
    "CREATE TABLE Clientes (nIdCliente COUNTER PRIMARY KEY, sCliente TEXT(100), sNif TEXT(20), "
    "sDomicilio TEXT(100), sTelefono TEXT(20), nVisitas LONG, nPeso DOUBLE, nSaldo CURRENCY, dAlta DATETIME, "
    "bActivo YESNO)";

// The same table as older versions defined it.
const char* const kLegacyTable =
    "CREATE TABLE Clientes (nIdCliente INTEGER PRIMARY KEY AUTOINCREMENT, "
    "sCliente VARCHAR(100) COLLATE JETNOCASE CHECK (JET_FITS(sCliente, 'VARCHAR', 100)), "
    "sNif VARCHAR(20) COLLATE JETNOCASE CHECK (JET_FITS(sNif, 'VARCHAR', 20)), "
    "sDomicilio VARCHAR(100) COLLATE JETNOCASE CHECK (JET_FITS(sDomicilio, 'VARCHAR', 100)), "
    "sTelefono VARCHAR(20) COLLATE JETNOCASE CHECK (JET_FITS(sTelefono, 'VARCHAR', 20)), "
    "nVisitas INTEGER CHECK (JET_FITS(nVisitas, 'INTEGER')), nPeso DOUBLE CHECK (JET_FITS(nPeso, 'DOUBLE')), "
    "nSaldo CURRENCY CHECK (JET_FITS(nSaldo, 'CURRENCY')), dAlta DATETIME CHECK (JET_FITS(dAlta, 'DATETIME')), "
    "bActivo BIT NOT NULL ON CONFLICT REPLACE DEFAULT 0)";

constexpr int kRows = 1000;

// Current and None both start from the translated kTable, and None only has the check clauses cut
// out, so the gap between their times is the cost of the checks. Legacy takes kLegacyTable as it
// stands.
enum class Checks { Current, Legacy, None };

// The definition without its CONSTRAINT "..." CHECK (...) clauses.
QString withoutChecks(QString ddl)
{
    qsizetype at;
    while ((at = ddl.indexOf(QLatin1String(" CONSTRAINT \""))) >= 0) {
        // The 8 is the length of " CHECK (", which puts i just past the opening parenthesis, where
        // the depth is already 1.
        qsizetype i = ddl.indexOf(QLatin1String(" CHECK ("), at) + 8;
        // Counting the depth steps over nested calls, and i ends one past the closing parenthesis.
        // With ` CONSTRAINT "c" CHECK (f(a))` at 0, i starts at 23, the depth goes to 2 at 24, to
        // 1 at 26 and to 0 at 27, and 28 characters are removed. The parentheses of a condition
        // must balance, as nothing else ends the scan.
        for (int depth = 1; depth > 0; ++i)
            depth += ddl[i] == QLatin1Char('(') ? 1 : ddl[i] == QLatin1Char(')') ? -1 : 0;
        ddl.remove(at, i - at);
    }
    return ddl;
}

class Database
{
public:
    explicit Database(Checks checks)
    {
        const QByteArray path = m_dir.filePath(QStringLiteral("bench.db")).toUtf8();
        sqlite3_open(path.constData(), &m_db);
        // SQLite looks up functions and collations on the connection. The legacy table names
        // JET_FITS and JETNOCASE, so both registrations come before any statement that uses the
        // table.
        JetFunctions::registerOn(m_db);
        m_collation.registerOn(m_db);
        SqliteDialect dialect;
        QString ddl = dialect.translate(QString::fromLatin1(kTable));
        // The legacy text is already in SQLite's own terms and replaces the translation instead of
        // passing through it.
        if (checks == Checks::Legacy)
            ddl = QString::fromLatin1(kLegacyTable);
        else if (checks == Checks::None)
            ddl = withoutChecks(ddl);
        sqlite3_exec(m_db, ddl.toUtf8().constData(), nullptr, nullptr, nullptr);
        // The table must exist by now, because SQLite resolves its name while preparing.
        // nIdCliente is left out of the list, so the engine numbers the rows itself.
        sqlite3_prepare_v2(m_db,
                           "INSERT INTO Clientes (sCliente, sNif, sDomicilio, sTelefono, nVisitas, nPeso, nSaldo, "
                           "dAlta, bActivo) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                           -1, &m_insert, nullptr);
    }
    ~Database()
    {
        // The statement goes first: sqlite3_close refuses to close a connection that still has an
        // unfinalized statement.
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
    }

    void insertRows()
    {
        // Taking the write lock here keeps it out of the first insert. The rollback at the end
        // empties the table again, so every pass starts from the same state and no commit is
        // timed.
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const QByteArray name = "Cliente " + QByteArray::number(i);
            // The name's buffer dies with this turn of the loop, so SQLite is told to copy it. The
            // literals below live as long as the program and are bound without a copy.
            sqlite3_bind_text(m_insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(m_insert, 2, "10004711X", -1, SQLITE_STATIC);
            sqlite3_bind_text(m_insert, 3, "Calle Mayor, 111", -1, SQLITE_STATIC);
            sqlite3_bind_text(m_insert, 4, "911004711", -1, SQLITE_STATIC);
            sqlite3_bind_int(m_insert, 5, i);
            sqlite3_bind_double(m_insert, 6, 12.5 + i);
            sqlite3_bind_double(m_insert, 7, 711.25 * i);
            sqlite3_bind_text(m_insert, 8, "2024-03-15 10:30:00", -1, SQLITE_STATIC);
            sqlite3_bind_int(m_insert, 9, -1);
            sqlite3_step(m_insert);
            // SQLite refuses new bindings on a statement that has been stepped until it is reset.
            sqlite3_reset(m_insert);
        }
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    // Declared first and so destroyed last: the folder is removed only after the destructor body
    // has closed the file in it.
    QTemporaryDir m_dir;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    JetCollation m_collation;
};

void Insert_WithChecks(benchmark::State& state)
{
    Database db(Checks::Current);
    for (auto _ : state)
        db.insertRows();
    // Counts rows and not passes, so the report gives inserts per second. The database is made
    // before the loop and stays out of the time.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(Insert_WithChecks)->Unit(benchmark::kMillisecond);

void Insert_WithLegacyChecks(benchmark::State& state)
{
    Database db(Checks::Legacy);
    for (auto _ : state)
        db.insertRows();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(Insert_WithLegacyChecks)->Unit(benchmark::kMillisecond);

void Insert_WithoutChecks(benchmark::State& state)
{
    Database db(Checks::None);
    for (auto _ : state)
        db.insertRows();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(Insert_WithoutChecks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
