// The data object against raw sqlite3 on a 100,000-row client table: one
// row by key, the whole table, and 100,000 inserts in one transaction. The
// raw side does the same work a program asks for: the same statement text
// prepared, run and read into Qt values.
#include "CAdo.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

// Also the range of the random keys: bounded gives 0 to 99,999, and adding 1 makes it 1 to
// 100,000, the numbers the counter column hands out to the rows.
constexpr int tableRows = 100000;

// Eleven columns, of which the inserts fill eight. The counter numbers itself, while sLock and
// mNotas stay null, so reading a whole row also meets nulls.
const char* const createClientes =
    "CREATE TABLE Clientes (nIdCliente COUNTER PRIMARY KEY, sLock TEXT(50), sCliente TEXT(100), "
    "sNif TEXT(20), sDomicilio TEXT(100), sPoblacion TEXT(50), sTelefono TEXT(20), nSaldo DOUBLE, "
    "bActivo YESNO, dAlta LONG, mNotas MEMO)";

QString insertStatement(int i)
{
    // For i = 1 the values are 'Cliente 1', '10000001X', 'Calle Mayor, 1', 'Madrid', '911000001',
    // 1.25, True and 20200102. The quarter keeps every balance a fraction, and i % 28 keeps the
    // date between 20200101 and 20200128, all real days.
    return QStringLiteral("INSERT INTO Clientes (sCliente, sNif, sDomicilio, sPoblacion, sTelefono, nSaldo, bActivo, dAlta) "
                          "VALUES ('Cliente %1', '%2X', 'Calle Mayor, %3', 'Madrid', '91%4', %5, %6, %7)")
        .arg(i)
        .arg(10000000 + i)
        .arg(i % 200)
        .arg(1000000 + i)
        .arg(QString::number(i % 1000 + 0.25))
        .arg(i % 2 ? QStringLiteral("True") : QStringLiteral("False"))
        .arg(20200101 + i % 28);
}

// The filled table that the reading benchmarks share, and the folder that also takes the copies
// made for the insert benchmarks.
struct Fixture
{
    QTemporaryDir dir;
    QString file;

    Fixture()
    {
        file = dir.filePath(QStringLiteral("bench.mdb"));
        sqlite3* db = nullptr;
        // Opening and closing leaves an empty file at the path, so it exists when Setup is given
        // it.
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_close(db);
        CAdo ado;
        ado.setLang(QStringLiteral("es"));
        ado.Setup(0, file);
        ado.Execute(QString::fromLatin1(createClientes));
        // One transaction for the whole load; otherwise each of the 100,000 inserts would be
        // committed by itself.
        ado.Transaction(db_BeginTrans);
        for (int i = 1; i <= tableRows; ++i)
            ado.Execute(insertStatement(i));
        ado.Transaction(db_CommitTrans);
    }

    static Fixture& instance()
    {
        // Built on the first call and kept until the program ends, so the table is loaded once and
        // its folder lasts through every benchmark.
        static Fixture f;
        return f;
    }
};

std::unique_ptr<CAdo> openAdo(const QString& file)
{
    auto ado = std::make_unique<CAdo>();
    ado->setLang(QStringLiteral("es"));
    ado->Setup(0, file);
    return ado;
}

sqlite3* openRaw(const QString& file)
{
    sqlite3* db = nullptr;
    // Without the create flag a wrong path fails to open instead of giving a new, empty database.
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    return db;
}

// Copies one column of the current row into a Qt value. The copy is needed because SQLite's text
// and blob pointers hold only until the statement is stepped, reset or finalized.
QVariant rawValue(sqlite3_stmt* st, int column)
{
    // This is the type of the stored value, not the one the table declares, so it is asked for
    // each row and column.
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER:
        // Narrowed to 32 bits, which is enough here: the largest whole number in the table is a
        // date, 20200128.
        return QVariant(qint32(sqlite3_column_int64(st, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                                          sqlite3_column_bytes(st, column)));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, column)),
                                   sqlite3_column_bytes(st, column)));
    }
}

QString keyStatement(int key)
{
    return QStringLiteral("SELECT sCliente FROM Clientes WHERE nIdCliente = ") + QString::number(key);
}

void GetValueByKey_CAdo(benchmark::State& state)
{
    auto ado = openAdo(Fixture::instance().file);
    // The same seed is used in each benchmark by key, so they all ask for the same keys in the
    // same order.
    QRandomGenerator rng(7);
    for (auto _ : state) {
        const int key = int(rng.bounded(tableRows)) + 1;
        QVariant v = ado->GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = ") + QString::number(key),
                                   QStringLiteral("sCliente"));
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(GetValueByKey_CAdo);

void GetValueByKey_RawSqlite(benchmark::State& state)
{
    sqlite3* db = openRaw(Fixture::instance().file);
    QRandomGenerator rng(7);
    for (auto _ : state) {
        // The key is part of the text, so SQLite has to parse and plan a new statement on every
        // pass.
        const QByteArray sql = keyStatement(int(rng.bounded(tableRows)) + 1).toUtf8();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        QVariant v;
        if (sqlite3_step(st) == SQLITE_ROW)
            v = rawValue(st, 0).toString();
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(v);
    }
    sqlite3_close(db);
}
BENCHMARK(GetValueByKey_RawSqlite);

// The baseline of a program's lookups by key: one statement prepared once
// and bound again with each key.
void GetValueByKey_RawSqlitePreparedOnce(benchmark::State& state)
{
    sqlite3* db = openRaw(Fixture::instance().file);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT sCliente FROM Clientes WHERE nIdCliente = ?", -1, &st, nullptr);
    QRandomGenerator rng(7);
    for (auto _ : state) {
        // Only the bound number changes between passes; the parsing and planning were done once,
        // before the loop.
        sqlite3_bind_int(st, 1, int(rng.bounded(tableRows)) + 1);
        QVariant v;
        if (sqlite3_step(st) == SQLITE_ROW)
            v = rawValue(st, 0).toString();
        // Needed before the next bind, which SQLite refuses on a statement still in the middle of
        // its rows.
        sqlite3_reset(st);
        benchmark::DoNotOptimize(v);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(GetValueByKey_RawSqlitePreparedOnce);

// One row by key read into a record set and walked through its fields.
void GetRsOneRowWalk_CAdo(benchmark::State& state)
{
    auto ado = openAdo(Fixture::instance().file);
    QRandomGenerator rng(7);
    for (auto _ : state) {
        auto rs = std::make_shared<AdoRecordset>();
        ado->GetRs(QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente = ") + QString::number(int(rng.bounded(tableRows)) + 1),
                   rs);
        // Takes every field out as a value, so that the time covers reading the row and not just
        // fetching it.
        for (int f = 0; f < rs->FieldCount(); ++f) {
            QVariant v = rs->Fields(f).Value();
            benchmark::DoNotOptimize(v);
        }
        rs->Close();
    }
}
BENCHMARK(GetRsOneRowWalk_CAdo);

void GetRsOneRowWalk_RawSqlitePreparedOnce(benchmark::State& state)
{
    sqlite3* db = openRaw(Fixture::instance().file);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Clientes WHERE nIdCliente = ?", -1, &st, nullptr);
    QRandomGenerator rng(7);
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, int(rng.bounded(tableRows)) + 1);
        std::vector<QVariant> row;
        // With no row the vector stays empty; the keys drawn here all exist, so each pass reads
        // eleven values.
        if (sqlite3_step(st) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(st);
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row.push_back(rawValue(st, c));
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(row.size());
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(GetRsOneRowWalk_RawSqlitePreparedOnce);

void GetRsWholeTable_CAdo(benchmark::State& state)
{
    auto ado = openAdo(Fixture::instance().file);
    for (auto _ : state) {
        auto rs = std::make_shared<AdoRecordset>();
        ado->GetRs(QStringLiteral("SELECT * FROM Clientes"), rs);
        benchmark::DoNotOptimize(rs->RecordCount());
        rs->Close();
    }
}
BENCHMARK(GetRsWholeTable_CAdo)->Unit(benchmark::kMillisecond);

void GetRsWholeTable_RawSqlite(benchmark::State& state)
{
    sqlite3* db = openRaw(Fixture::instance().file);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM Clientes", -1, &st, nullptr);
        std::vector<std::vector<QVariant>> rows;
        // The number of columns is known once the statement is prepared, before its first row.
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<QVariant> row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row.push_back(rawValue(st, c));
            // Every row is kept until the end of the pass, so building and freeing the full result
            // in memory is part of the time.
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(rows.size());
    }
    sqlite3_close(db);
}
BENCHMARK(GetRsWholeTable_RawSqlite)->Unit(benchmark::kMillisecond);

QString freshCopy()
{
    static int n = 0;
    // The counter is shared by both insert benchmarks, so each pass gets a file of its own,
    // insert1.mdb, insert2.mdb and so on, with an empty table. A file used twice would already
    // hold the rows of the pass before.
    const QString copy = Fixture::instance().dir.filePath(QStringLiteral("insert%1.mdb").arg(++n));
    sqlite3* db = nullptr;
    sqlite3_open(copy.toUtf8().constData(), &db);
    sqlite3_close(db);
    CAdo ado;
    ado.setLang(QStringLiteral("0"));
    ado.Setup(0, copy);
    ado.Execute(QString::fromLatin1(createClientes));
    return copy;
}

void InsertInTransaction_CAdo(benchmark::State& state)
{
    for (auto _ : state) {
        // Creating the file and opening it are kept out of the time. The closing is not: ado is
        // destroyed at the end of the pass with the clock running, just as the raw side calls
        // sqlite3_close inside its own time.
        state.PauseTiming();
        auto ado = openAdo(freshCopy());
        state.ResumeTiming();
        ado->Transaction(db_BeginTrans);
        for (int i = 1; i <= tableRows; ++i)
            ado->Execute(insertStatement(i));
        ado->Transaction(db_CommitTrans);
    }
}
// The count is fixed because each pass writes 100,000 rows to a new file that stays in the folder
// until the program ends.
BENCHMARK(InsertInTransaction_CAdo)->Unit(benchmark::kMillisecond)->Iterations(3);

void InsertInTransaction_RawSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = openRaw(freshCopy());
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // Each row is formatted, prepared, run and finalized separately, to match the other side,
        // which hands over a full statement text per row. The replacement of True and False is
        // timed too.
        for (int i = 1; i <= tableRows; ++i) {
            // Access's True is -1; the raw side writes the number itself.
            const QByteArray sql = insertStatement(i)
                                       .replace(QLatin1String("True"), QLatin1String("-1"))
                                       .replace(QLatin1String("False"), QLatin1String("0"))
                                       .toUtf8();
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(InsertInTransaction_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Loads the table before the first benchmark starts; otherwise the first one to ask for it
    // would build it during its own run.
    Fixture::instance();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
