// What rewriting an Access statement for SQLite costs, next to what SQLite
// itself spends preparing the rewritten text on a connection with the
// engine's functions and collation: an ordinary INSERT (about 200
// characters), a report SELECT of about 2 KB and one of about 20 KB, each
// written once with Access operators and once much as SQLite reads it.
#include "sqlite/JetCollation.h"
#include "sqlite/JetFunctions.h"
#include "sqlite/SqliteDialect.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// SQLite checks table and column names while preparing, so the tables have to exist, though they
// can stay empty. Each entry is one statement, translated and run on its own.
const char* const kSchema[] = {
    "CREATE TABLE Clientes (nIdCliente COUNTER PRIMARY KEY, sCliente TEXT(100), sNif TEXT(20), "
    "sDomicilio TEXT(100), sPoblacion TEXT(50), sTelefono TEXT(20), nSaldo DOUBLE, bActivo YESNO, dAlta LONG)",
    "CREATE TABLE Facturas (nIdFactura COUNTER PRIMARY KEY, nIdCliente LONG, dFactura DATETIME, nTotal CURRENCY, "
    "bPagada YESNO, sSerie TEXT(10))",
    "CREATE TABLE Pagos (nIdPago COUNTER PRIMARY KEY, nIdFactura LONG, dPago DATETIME, nImporte CURRENCY)",
};

QString insertStatement()
{
    // True is the one Access literal here that SQLite's yes/no values do not spell the same way;
    // the rest is plain SQL. dAlta is a LONG, so its date is written as the number 20200112.
    return QStringLiteral(
        "INSERT INTO Clientes (sCliente, sNif, sDomicilio, sPoblacion, sTelefono, nSaldo, bActivo, dAlta) "
        "VALUES ('Cliente 4711', '10004711X', 'Calle Mayor, 111', 'Madrid', '911004711', 711.25, True, 20200112)");
}

// One part of a report query: a few columns and one group of conditions.
void addPart(int p, bool withRewrites, QStringList& columns, QStringList& conditions)
{
    // The part number ends each alias, which keeps the result's column names distinct however many
    // parts are added.
    const QString n = QString::number(p);
    if (withRewrites) {
        columns << QStringLiteral("c.sCliente & ' (' & c.sNif & ')' AS sNombre%1").arg(n)
                << QStringLiteral("LEFT(c.sTelefono, 3) AS sPrefijo%1").arg(n)
                << QStringLiteral("IIF(f.bPagada = True, \"Pagada\", \"Pendiente\") AS sEstado%1").arg(n)
                << QStringLiteral("f.nTotal - (SELECT SUM(p2.nImporte) FROM Pagos AS p2 WHERE p2.nIdFactura = "
                                  "f.nIdFactura AND p2.dPago < #12/31/2024#) AS nPendiente%1")
                       .arg(n)
                << QStringLiteral("f.nTotal \\ 100 AS nCientos%1, f.nIdFactura Mod 7 AS nGrupo%1").arg(n);
        // The limit moves with the part, so no two groups are the same text: part 0 asks for more
        // than 100, part 3 for more than 103.
        conditions << QStringLiteral("(c.bActivo = True AND f.dFactura >= #1/1/2024# AND LEFT(f.sSerie, 1) = 'A' "
                                     "AND c.sPoblacion IN ('Madrid', 'Toledo', 'Segovia') AND f.nTotal > %1)")
                          .arg(100 + p);
    } else {
        // Close in shape to the branch above but not equal in result: / stands for \, and the name
        // and the tax number are two columns, which makes seven per part. The "% 7" is left alone
        // by arg, since no digit follows the percent sign directly.
        columns << QStringLiteral("c.sCliente AS sNombre%1, c.sNif AS sNif%1").arg(n)
                << QStringLiteral("substr(c.sTelefono, 1, 3) AS sPrefijo%1").arg(n)
                << QStringLiteral("IIF(f.bPagada <> 0, 'Pagada', 'Pendiente') AS sEstado%1").arg(n)
                << QStringLiteral("f.nTotal - (SELECT SUM(p2.nImporte) FROM Pagos AS p2 WHERE p2.nIdFactura = "
                                  "f.nIdFactura AND p2.dPago < '2024-12-31 00:00:00') AS nPendiente%1")
                       .arg(n)
                << QStringLiteral("f.nTotal / 100 AS nCientos%1, f.nIdFactura % 7 AS nGrupo%1").arg(n);
        conditions << QStringLiteral("(c.bActivo <> 0 AND f.dFactura >= '2024-01-01 00:00:00' AND f.sSerie >= 'A' "
                                     "AND c.sPoblacion IN ('Madrid', 'Toledo', 'Segovia') AND f.nTotal > %1)")
                          .arg(100 + p);
    }
}

// A report query of about `chars` characters: parts are added until the
// text has that length.
QString selectStatement(int chars, bool withRewrites)
{
    QStringList columns;
    QStringList conditions;
    QString sql;
    // The text is put together anew on each turn and checked only when complete, so it is at least
    // as long as asked and runs over by less than its last part. A length of zero or less gives an
    // empty text.
    for (int p = 0; sql.size() < chars; ++p) {
        addPart(p, withRewrites, columns, conditions);
        sql = QStringLiteral("SELECT c.nIdCliente, c.sCliente, c.sDomicilio, c.sPoblacion, f.nIdFactura, "
                             "f.dFactura, f.nTotal, ")
            + columns.join(QStringLiteral(", "))
            + QStringLiteral(" FROM (Clientes AS c INNER JOIN Facturas AS f ON f.nIdCliente = c.nIdCliente) "
                             "LEFT JOIN Pagos AS p ON p.nIdFactura = f.nIdFactura WHERE f.nTotal <> 0 AND (")
            + conditions.join(QStringLiteral(" OR "))
            + QStringLiteral(") AND c.nIdCliente IN (SELECT nIdCliente FROM Facturas WHERE nTotal > 0) "
                             "GROUP BY c.nIdCliente, c.sCliente, c.sDomicilio, c.sPoblacion, f.nIdFactura, "
                             "f.dFactura, f.nTotal ORDER BY c.sCliente, f.dFactura DESC, f.nIdFactura");
    }
    return sql;
}

SqliteDialect benchDialect()
{
    SqliteDialect dialect;
    // The names are given in lower case, though the tables spell them bActivo and bPagada. Both
    // kinds of benchmark take their dialect from here, so the text that is prepared was rewritten
    // under the same settings as the text that is timed.
    dialect.setYesNoColumns({QStringLiteral("bactivo"), QStringLiteral("bpagada")});
    return dialect;
}

void translateText(benchmark::State& state, const QString& sql)
{
    const SqliteDialect dialect = benchDialect();
    for (auto _ : state)
        benchmark::DoNotOptimize(dialect.translate(sql));
    // A QChar takes two bytes, so a statement of 2,000 characters counts as 4,000 bytes per pass.
    state.SetBytesProcessed(state.iterations() * sql.size() * qsizetype(sizeof(QChar)));
    // Shows the real length, which differs from the benchmark's argument because whole parts are
    // added.
    state.counters["chars"] = double(sql.size());
}

// The engine's own work on the same statement: prepare and finalize the
// rewritten text (whose UTF-8 the engine makes anyway).
void prepareText(benchmark::State& state, const QString& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // Functions and collation come before the tables and the query, whose rewritten text may name
    // them.
    JetFunctions::registerOn(db);
    JetCollation collation;
    collation.registerOn(db);
    const SqliteDialect dialect = benchDialect();
    for (const char* ddl : kSchema)
        sqlite3_exec(db, dialect.translate(QString::fromLatin1(ddl)).toUtf8().constData(), nullptr, nullptr, nullptr);
    // Translated once, outside the loop, so that the time holds none of the dialect's work.
    const QString translated = dialect.translate(sql);
    for (auto _ : state) {
        const QByteArray utf8 = translated.toUtf8();
        sqlite3_stmt* st = nullptr;
        // Without this test a statement that SQLite rejects would pass for a very quick one. A
        // failed prepare leaves st null, so there is nothing to finalize before leaving the loop,
        // and the connection is still closed below.
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        // Part of the timed work, and it leaves no statement open that would keep sqlite3_close
        // from succeeding.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

void Translate_Insert200(benchmark::State& state)
{
    translateText(state, insertStatement());
}
BENCHMARK(Translate_Insert200);

void Prepare_Insert200(benchmark::State& state)
{
    prepareText(state, insertStatement());
}
BENCHMARK(Prepare_Insert200);

void Translate_Select(benchmark::State& state)
{
    // The argument is built once, before translateText starts its loop, so making the text costs
    // the result nothing.
    translateText(state, selectStatement(int(state.range(0)), true));
}
BENCHMARK(Translate_Select)->ArgName("chars")->Arg(2000)->Arg(20000);

void Translate_PlainSelect(benchmark::State& state)
{
    // The same path with the plain form, which shows what going through a text costs when it holds
    // little to rewrite.
    translateText(state, selectStatement(int(state.range(0)), false));
}
BENCHMARK(Translate_PlainSelect)->ArgName("chars")->Arg(2000)->Arg(20000);

void Prepare_Select(benchmark::State& state)
{
    // Uses the text with Access operators, so its times belong beside those of Translate_Select at
    // the same length.
    prepareText(state, selectStatement(int(state.range(0)), true));
}
BENCHMARK(Prepare_Select)->ArgName("chars")->Arg(2000)->Arg(20000);

} // namespace

BENCHMARK_MAIN();
