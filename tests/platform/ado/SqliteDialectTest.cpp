/*
 * Feeds Access SQL to the dialect and checks what comes out. Tables of cases compare each
 * translation with an expected text and, where the schema allows it, run the result on a raw
 * SQLite database and roll it back. A second group checks the values that translated statements
 * compute there, and a third sends Access SQL through AdoConnection, so that the engine's own
 * functions take part. The last group has no expected texts: it translates random, cut and very
 * deep statements and checks properties such as matching parentheses and kept literals. A raw
 * database needs its collation and column checks registered before the first table is created,
 * because the translated definitions refer to them.
 */
#include "sqlite/SqliteDialect.h"

#include "sqlite/JetColumnCheck.h"

#include "AdoConnection.h"
#include "AdoRecordset.h"
#include "SqlToken.h"
#include "TestDatabases.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

// Readable failure messages for texts.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// One row of a translation table. The comparison is character by character, so spacing and letter
// case that the dialect passes through belong to the expectation.
struct Case
{
    const char* access;
    // May hold "{column TYPE}" placeholders, which withChecks() expands before the comparison.
    const char* sqlite;
    // Whether the result runs on the test schema below.
    bool runs = true;
};

// The tables the cases use, written in Access SQL and created through the
// dialect: so the type mapping itself has to produce valid SQLite.
const char* const kSchema[] = {
    "CREATE TABLE Clientes (nIdCliente COUNTER PRIMARY KEY, sCliente TEXT(100), sNombre TEXT(50), "
    "sApellido TEXT(50), bActivo BIT, bOcasional BIT, dAlta DATETIME, nImporte CURRENCY)",
    "CREATE TABLE t (nId COUNTER, a LONG, b LONG, c LONG, d DATETIME, s TEXT(50), x LONG, nA DOUBLE, "
    "nX DOUBLE, bActivo YESNO, bPagado YESNO, dFactura LONG, sAcceso TEXT(20), nCount LONG, "
    "CONSTRAINT pk PRIMARY KEY (nId))",
    "CREATE TABLE u (nId LONG, a LONG, d DATETIME, s MEMO)",
    "CREATE TABLE Accesos (nIdAcceso AUTOINCREMENT, sAcceso VARCHAR(50))",
    "CREATE TABLE ProvFacturas (nIdFactura INT IDENTITY(1,1) NOT NULL, nIdProveedor INTEGER, "
    "dFactura SMALLDATETIME, nTotal MONEY)",
};

// The names are in lower case while the statements write bActivo, so a match must not depend on
// case. Without a table prefix a name counts for every table that has such a column, here both
// Clientes and t.
const QSet<QString> kYesNoColumns = {QStringLiteral("bactivo"), QStringLiteral("bpagado"),
                                     QStringLiteral("bocasional")};

// Builds a new dialect for each call, so no test can be influenced by what an earlier one
// translated.
SqliteDialect dialect()
{
    SqliteDialect d;
    d.setYesNoColumns(kYesNoColumns);
    return d;
}

// Reads the statement as UTF-8, which matters for cases with accents such as 'Sí' and [Año].
QString translated(const char* access)
{
    return dialect().translate(QString::fromUtf8(access));
}

// ------------------------------------------------------------- raw SQLite

// Stand-ins for the functions and the collation the engine registers, just
// enough to run the rewritten statements and check what they compute.
QString argText(sqlite3_value* v)
{
    // SQLite hands out a null pointer for a NULL value, which becomes a null QString and acts as
    // empty text when joined. Numbers arrive converted: 20240315 is read as "20240315", which is
    // what lets LEFT() work on a numeric column.
    const unsigned char* s = sqlite3_value_text(v);
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

// A null QString ends up as empty text here, not as SQL NULL. A function that has to answer NULL
// must call sqlite3_result_null() itself.
void resultText(sqlite3_context* ctx, const QString& s)
{
    // The bytes live only until this function returns, so SQLITE_TRANSIENT is needed to make
    // SQLite take its own copy.
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

using Function = std::function<void(sqlite3_context*, int, sqlite3_value**)>;

// SQLite accepts a plain function pointer, so this one callback serves all registered functions
// and finds the real one in the user data that addFunction() attached.
void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    (*static_cast<Function*>(sqlite3_user_data(ctx)))(ctx, argc, argv);
}

// SQLite calls this when a function is replaced, when the connection closes, and also when the
// registration itself fails, so the heap copy made in addFunction() is released in each case.
void deleteFunction(void* p)
{
    delete static_cast<Function*>(p);
}

// SQLite matches function names without regard to case, so MID also answers Mid(...). A
// registration with the name and argument count of a built-in function takes its place on this
// connection. A failing ASSERT leaves only this helper; the calling test goes on.
void addFunction(sqlite3* db, const char* name, int args, Function f)
{
    ASSERT_EQ(sqlite3_create_function_v2(db, name, args, SQLITE_UTF8, new Function(std::move(f)), callFunction,
                                         nullptr, nullptr, deleteFunction),
              SQLITE_OK);
}

// The lengths count bytes and the texts need not end in a zero, so both must be passed to the
// conversion. The result follows the collation contract: negative, zero or positive.
int compareNoCase(void*, int n1, const void* s1, int n2, const void* s2)
{
    const QString a = QString::fromUtf8(static_cast<const char*>(s1), n1);
    const QString b = QString::fromUtf8(static_cast<const char*>(s2), n2);
    return a.compare(b, Qt::CaseInsensitive);
}

void registerStandIns(sqlite3* db)
{
    // NULL counts as empty text, unlike with SQLite's ||. So NULL & '-' & 2 gives "-2", while 'ov'
    // + NULL, translated to ||, stays NULL.
    addFunction(db, "JET_CAT", 2, [](sqlite3_context* ctx, int, sqlite3_value** v) {
        resultText(ctx, argText(v[0]) + argText(v[1]));
    });
    // Makes the function for either side from one body. NULL is answered with NULL, and a count
    // beyond the length gives the whole text.
    const auto side = [](bool left) {
        return [left](sqlite3_context* ctx, int, sqlite3_value** v) {
            if (sqlite3_value_type(v[0]) == SQLITE_NULL) {
                sqlite3_result_null(ctx);
                return;
            }
            const QString s = argText(v[0]);
            const int count = sqlite3_value_int(v[1]);
            resultText(ctx, left ? s.left(count) : s.right(count));
        };
    };
    addFunction(db, "JET_LEFT", 2, side(true));
    addFunction(db, "JET_RIGHT", 2, side(false));
    // Any non-zero condition selects the second argument, so both Jet's -1 and SQLite's 1 count as
    // true. A NULL condition reads as 0 and selects the third.
    addFunction(db, "IIF", 3, [](sqlite3_context* ctx, int, sqlite3_value** v) {
        sqlite3_result_value(ctx, sqlite3_value_int(v[0]) != 0 ? v[1] : v[2]);
    });
    addFunction(db, "UCASE", 1, [](sqlite3_context* ctx, int, sqlite3_value** v) {
        resultText(ctx, argText(v[0]).toUpper());
    });
    // Access counts characters from 1 and QString::mid() from 0, hence the minus one: Mid('abc',
    // 2, 1) becomes mid(1, 1) and gives "b".
    addFunction(db, "MID", 3, [](sqlite3_context* ctx, int, sqlite3_value** v) {
        resultText(ctx, argText(v[0]).mid(sqlite3_value_int(v[1]) - 1, sqlite3_value_int(v[2])));
    });
    // Answers -1 for yes because the dialect turns IsNull(s) = True into a comparison with -1; an
    // answer of 1 would make that comparison false.
    addFunction(db, "ISNULL", 1, [](sqlite3_context* ctx, int, sqlite3_value** v) {
        sqlite3_result_int(ctx, sqlite3_value_type(v[0]) == SQLITE_NULL ? -1 : 0);
    });
    ASSERT_EQ(sqlite3_create_collation(db, "JETNOCASE", SQLITE_UTF8, nullptr, compareNoCase), SQLITE_OK);
    // The column checks are the engine's own, not stand-ins.
    ASSERT_EQ(JetColumnCheck::registerOn(db), SQLITE_OK);
}

// A SQLite connection used without the ADO layer, holding the tables of kSchema. It owns the
// handle and closes it once, which is why it cannot be copied.
class RawDatabase
{
public:
    // The order is fixed: open, register, then create the tables, since their translated
    // definitions name JETNOCASE and carry column checks. EXPECT is used because gtest's ASSERT
    // macros cannot be used in a constructor.
    RawDatabase()
    {
        const QByteArray path = TestDatabases::newSqliteFile().toUtf8();
        EXPECT_EQ(sqlite3_open(path.constData(), &m_db), SQLITE_OK);
        registerStandIns(m_db);
        for (const char* ddl : kSchema)
            EXPECT_EQ(run(translated(ddl)), QString()) << ddl;
    }
    // sqlite3_close() refuses to close while a prepared statement is open, so column() has to
    // finalize the ones it prepares. Closing also frees the registered functions through
    // deleteFunction().
    ~RawDatabase() { sqlite3_close(m_db); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Runs every statement of the text; SQLite's message on failure.
    QString run(const QString& sql)
    {
        // sqlite3_exec() takes several statements separated by semicolons and stops at the first
        // error. That matters for translations that yield more than one, such as an ALTER TABLE
        // that adds three columns.
        const QByteArray utf8 = sql.toUtf8();
        char* message = nullptr;
        if (sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &message) == SQLITE_OK)
            return QString();
        // The message belongs to SQLite's allocator, so it is copied first and then released with
        // sqlite3_free().
        const QString text = QString::fromUtf8(message ? message : "error");
        sqlite3_free(message);
        return text;
    }

    // Runs a statement inside a transaction that is rolled back after it.
    QString runAndRollBack(const QString& sql)
    {
        // SQLite rolls back table definitions as well as data, so a case may drop a column, create
        // Copia or empty Clientes and the next one still finds the original schema. Only the error
        // of the statement itself is reported.
        run(QStringLiteral("BEGIN"));
        const QString error = run(sql);
        run(QStringLiteral("ROLLBACK"));
        return error;
    }

    // The first column of every row of a query, as text ("NULL" for null).
    QStringList column(const QString& sql)
    {
        // A statement that does not compile is reported as a test failure and gives an empty list,
        // so the caller's comparison usually shows it a second time.
        QStringList values;
        sqlite3_stmt* st = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        // Only the first statement of the text is compiled; use run() for texts with several.
        if (sqlite3_prepare_v2(m_db, utf8.constData(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(m_db) << " in " << sql.toStdString();
            return values;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The type has to be asked for before the text, since reading the text may convert the
            // value and leave its type undefined.
            values.append(sqlite3_column_type(st, 0) == SQLITE_NULL
                              ? QStringLiteral("NULL")
                              : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        }
        sqlite3_finalize(st);
        return values;
    }

    // "<no row>" keeps an empty result apart from a row that holds NULL or an empty text.
    QString value(const QString& sql)
    {
        const QStringList values = column(sql);
        return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
    }

private:
    sqlite3* m_db = nullptr;
};

// Runs the translation of an Access statement and answers the first column.
QStringList accessColumn(RawDatabase& db, const char* access)
{
    return db.column(translated(access));
}

// The expected text with each "{column TYPE}" standing for the column checks
// of that type: where the checks go is the dialect's, what they refuse is
// tested on their own.
std::string withChecks(const char* expected)
{
    // The column part is any run without spaces, so brackets stay in it: "{[sNombre] VARCHAR(50)}"
    // gives "[sNombre]" and "VARCHAR(50)". The type part takes at most one number in parentheses,
    // so a type such as DECIMAL(18,2) would not be recognised.
    static const QRegularExpression placeholder(QStringLiteral("\\{(\\S+) ([A-Z]+(?:\\(\\d+\\))?)\\}"));
    QString out = QString::fromUtf8(expected);
    QRegularExpressionMatch m;
    // Each pass replaces the first placeholder and searches again from the start, because the
    // replacement changes the length of the text. The loop ends since an expanded clause no longer
    // has the form of a placeholder.
    while ((m = placeholder.match(out)).hasMatch())
        out.replace(m.capturedStart(), m.capturedLength(), JetColumnCheck::clauseFor(m.captured(1), m.captured(2)));
    return out.toStdString();
}

// Both checks on a case are EXPECT, so a wrong text is still run and the remaining cases are still
// tried. A case with runs set to false has its text compared but is not executed.
void expectCases(const std::vector<Case>& cases)
{
    // One database serves the whole table of cases; the rollback after each run is what keeps the
    // cases independent of their order.
    RawDatabase db;
    for (const Case& c : cases) {
        const QString result = translated(c.access);
        EXPECT_EQ(result.toStdString(), withChecks(c.sqlite)) << "from: " << c.access;
        if (c.runs) {
            EXPECT_EQ(db.runAndRollBack(result), QString()) << "running: " << result.toStdString();
        }
    }
}

} // namespace

// ------------------------------------------------------------ rewrites

TEST(SqliteDialect, ConcatenationFollowsAccessPrecedence)
{
    expectCases({
        {"SELECT s & ' ' & sAcceso FROM t", "SELECT JET_CAT(JET_CAT(s, ' '), sAcceso) FROM t"},
        {"SELECT a&b&c FROM t", "SELECT JET_CAT(JET_CAT(a, b), c) FROM t"},
        {"SELECT t.s & [sAcceso] FROM t", "SELECT JET_CAT(t.s, [sAcceso]) FROM t"},
        {"SELECT nA + 1 & 'x', 'n=' & nA * 2, -nA & 'x' FROM t",
         "SELECT JET_CAT(nA + 1, 'x'), JET_CAT('n=', nA * 2), JET_CAT(-nA, 'x') FROM t"},
        {"SELECT UCASE(Mid(s, 1, (2))) & (a & b) FROM t",
         "SELECT JET_CAT(UCASE(Mid(s, 1, (2))), (JET_CAT(a, b))) FROM t"},
        {"SELECT IIF(a = 1, b & c, d) FROM t", "SELECT IIF(a = 1, JET_CAT(b, c), d) FROM t"},
        {"SELECT * FROM t WHERE s & 'x' = 'ax' AND NOT a & b LIKE 'x*' OR x BETWEEN a & b AND c",
         "SELECT * FROM t WHERE JET_CAT(s, 'x') = 'ax' COLLATE JETNOCASE AND NOT JET_CAT(a, b) LIKE 'x*' OR x BETWEEN "
         "JET_CAT(a, b) AND c"},
        {"SELECT 'a & b', [s&x] FROM t", "SELECT 'a & b', [s&x] FROM t", false},
        {"SELECT a -- a & b\n & b FROM t", "SELECT JET_CAT(a, b) FROM t"},
    });
}

// A word after a dot or in brackets is a name, and TrueName is a different word. In nX-True the
// space put before -1 is essential: without it the two minus signs would form "--", which starts a
// comment in SQLite.
TEST(SqliteDialect, TrueAndFalseBecomeNumbersOutsideLiteralsAndNames)
{
    expectCases({
        {"UPDATE t SET a = True, b = False WHERE nId = 1", "UPDATE t SET a = -1, b = 0 WHERE nId = 1"},
        {"INSERT INTO t (a, b) VALUES (True, FALSE)", "INSERT INTO t (a, b) VALUES (-1, 0)"},
        {"SELECT t.True, [False], 'True', TrueName FROM t", "SELECT t.True, [False], 'True', TrueName FROM t", false},
        {"SELECT nX-True FROM t", "SELECT nX- -1 FROM t"},
    });
}

// A column may hold 1, -1 or another non-zero value for yes, so comparing with -1 would miss rows.
// The test is turned into <> 0 or = 0 instead, with the sense kept: bActivo <> True becomes
// bActivo = 0, and the constant may stand on either side. In SET the equals sign assigns and must
// stay; a table prefix there is removed because SQLite accepts only a bare column name.
TEST(SqliteDialect, YesNoComparisonsCountEveryNonZeroValueAsYes)
{
    expectCases({
        {"SELECT * FROM Clientes WHERE bActivo=true", "SELECT * FROM Clientes WHERE (bActivo <> 0)"},
        {"SELECT * FROM Clientes WHERE Clientes.bActivo = -1 AND bOcasional=FALSE",
         "SELECT * FROM Clientes WHERE (Clientes.bActivo <> 0) AND (bOcasional = 0)"},
        {"SELECT * FROM t WHERE 1 = [bActivo] OR bActivo <> True OR bPagado <> 0 OR False <> bPagado",
         "SELECT * FROM t WHERE ([bActivo] <> 0) OR (bActivo = 0) OR (bPagado <> 0) OR (bPagado <> 0)"},
        {"SELECT * FROM t WHERE NOT bActivo = False", "SELECT * FROM t WHERE NOT (bActivo = 0)"},
        {"SELECT IIF(bActivo=TRUE,'Sí','No') AS Estado FROM Clientes",
         "SELECT IIF((bActivo <> 0),'Sí','No') AS Estado FROM Clientes"},
        // Not a yes/no column, not a yes/no value, or not the whole operand.
        {"SELECT * FROM t WHERE nCount = 1 AND bActivo = 2 AND bActivo > 0 AND bActivo + 0 = 1",
         "SELECT * FROM t WHERE nCount = 1 AND bActivo = 2 AND bActivo > 0 AND bActivo + 0 = 1"},
        // An assignment is no comparison; the WHERE clause is.
        {"UPDATE Clientes SET bActivo = True WHERE bActivo = False",
         "UPDATE Clientes SET bActivo = -1 WHERE (bActivo = 0)"},
        {"UPDATE t SET a = 1, bActivo=1, b = IIF(bPagado = 1, 2, 3) WHERE bPagado = 1",
         "UPDATE t SET a = 1, bActivo=1, b = IIF((bPagado <> 0), 2, 3) WHERE (bPagado <> 0)"},
        {"UPDATE Clientes SET Clientes.bActivo = 0 WHERE Clientes.nIdCliente = 1",
         "UPDATE Clientes SET bActivo = 0 WHERE Clientes.nIdCliente = 1"},
    });
}

// SQLite's DELETE takes no column list, so both * and Clientes.* have to go.
TEST(SqliteDialect, DeleteStarAndDistinctRow)
{
    expectCases({
        {"DELETE * FROM Clientes WHERE bActivo=FALSE", "DELETE FROM Clientes WHERE (bActivo = 0)"},
        {"DELETE Clientes.* FROM Clientes", "DELETE FROM Clientes"},
        {"DELETE FROM Clientes", "DELETE FROM Clientes"},
        {"SELECT DISTINCTROW sCliente FROM Clientes", "SELECT DISTINCT sCliente FROM Clientes"},
    });
}

// LIMIT must come after ORDER BY but before the semicolon or parenthesis that ends the same
// SELECT. In a UNION each limited part is wrapped in a SELECT of its own, since SQLite allows
// LIMIT only after the last part. PERCENT counts the rows of a copy of the query and rounds up: 10
// percent of 25 rows is ceil(2.5), so 3. The divisor 100.0 matters, as an integer division would
// already have cut that to 2.
TEST(SqliteDialect, TopBecomesLimitWhereItsSelectEnds)
{
    expectCases({
        {"SELECT TOP 10 * FROM Clientes ORDER BY sCliente", "SELECT * FROM Clientes ORDER BY sCliente LIMIT 10"},
        {"SELECT DISTINCT Top 50 a FROM t WHERE x = 1", "SELECT DISTINCT a FROM t WHERE x = 1 LIMIT 50"},
        {"SELECT TOP 3 a FROM t;", "SELECT a FROM t LIMIT 3;"},
        {"SELECT * FROM t WHERE nId IN (SELECT TOP 1 nId FROM u ORDER BY d DESC) ORDER BY nId",
         "SELECT * FROM t WHERE nId IN (SELECT nId FROM u ORDER BY d DESC LIMIT 1) ORDER BY nId"},
        {"SELECT TOP 2 a FROM t UNION ALL SELECT TOP 1 a FROM u",
         "SELECT * FROM (SELECT a FROM t LIMIT 2) UNION ALL SELECT * FROM (SELECT a FROM u LIMIT 1)"},
        {"SELECT TOP 10 PERCENT a FROM t ORDER BY a",
         "SELECT a FROM t ORDER BY a LIMIT (SELECT CAST(ceil(COUNT(*) * 10 / 100.0) AS INTEGER) FROM "
         "(SELECT a FROM t ORDER BY a))"},
        {"INSERT INTO u (a) SELECT TOP 5 a FROM t", "INSERT INTO u (a) SELECT a FROM t LIMIT 5"},
    });
}

// The opening parenthesis tells the function from the join, with or without a space before it.
// After a dot or in brackets the word is a column name. A call used in GROUP BY or ORDER BY also
// gets the collation, placed before DESC.
TEST(SqliteDialect, LeftAndRightCallsButNotJoins)
{
    expectCases({
        {"SELECT LEFT(t.s, 2), Right (t.s,1) FROM t LEFT JOIN u ON t.a = u.a LEFT OUTER JOIN Clientes ON "
         "Clientes.nIdCliente = t.a RIGHT JOIN Accesos ON Accesos.nIdAcceso = t.b",
         "SELECT JET_LEFT(t.s, 2), JET_RIGHT (t.s,1) FROM t LEFT JOIN u ON t.a = u.a LEFT OUTER JOIN Clientes ON "
         "Clientes.nIdCliente = t.a RIGHT JOIN Accesos ON Accesos.nIdAcceso = t.b"},
        {"SELECT t.Left, [Right] FROM t", "SELECT t.Left, [Right] FROM t", false},
        {"SELECT LEFT(ProvFacturas.dFactura,4) AS [Año] FROM ProvFacturas GROUP BY LEFT(ProvFacturas.dFactura,4) "
         "ORDER BY  LEFT(ProvFacturas.dFactura,4) DESC",
         "SELECT JET_LEFT(ProvFacturas.dFactura,4) AS [Año] FROM ProvFacturas GROUP BY JET_LEFT(ProvFacturas.dFactura,4) "
         "COLLATE JETNOCASE ORDER BY  JET_LEFT(ProvFacturas.dFactura,4) COLLATE JETNOCASE DESC"},
    });
}

// SQLite does not convert the text result of a function beside a plain number, so '2024' = 2024
// would be false; the cast makes it true. Beside the column a no cast is needed, because its
// integer affinity makes SQLite convert the text. Beside a text literal it stays a text comparison
// and gets the collation.
TEST(SqliteDialect, TextCallComparedWithNumberIsConverted)
{
    expectCases({
        {"SELECT SUM(nTotal) FROM ProvFacturas WHERE nIdProveedor=3 AND LEFT(dFactura,4)=2024",
         "SELECT SUM(nTotal) FROM ProvFacturas WHERE nIdProveedor=3 AND CAST(JET_LEFT(dFactura,4) AS NUMERIC)=2024"},
        {"SELECT * FROM t WHERE 5 < Mid(s, 2, 1) AND UCASE(s) = 'A' AND Trim(s) >= -1 AND s & a = 12",
         "SELECT * FROM t WHERE 5 < CAST(Mid(s, 2, 1) AS NUMERIC) AND UCASE(s) = 'A' COLLATE JETNOCASE AND "
         "CAST(Trim(s) AS NUMERIC) >= -1 AND CAST(JET_CAT(s, a) AS NUMERIC) = 12"},
        {"SELECT * FROM t WHERE LEFT(sAcceso,2)<>'ov' AND LEFT(s,1) = a",
         "SELECT * FROM t WHERE JET_LEFT(sAcceso,2)<>'ov' COLLATE JETNOCASE AND JET_LEFT(s,1) = a"},
    });
}

// The stored form has fixed widths from year down to second, so comparing the texts also compares
// the moments. A literal is read month first, #1/5/2025# being 5 January, unless the first number
// cannot be a month, as in #31/12/2024#. A time alone gets the day 1899-12-30, and 12:30 AM
// becomes 00:30.
TEST(SqliteDialect, DateLiteralsBecomeStoredDateTexts)
{
    expectCases({
        {"SELECT * FROM t WHERE d >= #12/31/2024# AND d < #1/5/2025 13:05#",
         "SELECT * FROM t WHERE d >= '2024-12-31 00:00:00' AND d < '2025-01-05 13:05:00'"},
        {"SELECT #2024-03-15#, #3/15/24 1:05:09 PM#, #12:30 AM#, #10:30#, #31/12/2024#",
         "SELECT '2024-03-15 00:00:00', '2024-03-15 13:05:09', '1899-12-30 00:30:00', '1899-12-30 10:30:00', "
         "'2024-12-31 00:00:00'"},
        // No such day: left for SQLite to refuse.
        {"SELECT #2/30/2024#", "SELECT #2/30/2024#", false},
    });
}

// SQLite reads double quotes as a name first, so the text is quoted anew: a doubled double quote
// becomes a single one, and an apostrophe inside has to be doubled.
TEST(SqliteDialect, DoubleQuotedTextsAreLiterals)
{
    expectCases({
        {"SELECT \"it's\" & \"say \"\"hi\"\"\" FROM t", "SELECT JET_CAT('it''s', 'say \"hi\"') FROM t"},
        {"SELECT * FROM t WHERE s LIKE \"A*\"", "SELECT * FROM t WHERE s LIKE 'A*'"},
    });
}

TEST(SqliteDialect, ArithmeticOperatorsOfAccess)
{
    expectCases({
        {"SELECT a Mod b, 7 Mod 4 * 2, a * b Mod c, a + b Mod c FROM t",
         "SELECT a % b, 7 % (4 * 2), (a * b) % c, a + b % c FROM t"},
        {"SELECT a \\ b, 7.6 \\ 2 \\ 2 FROM t",
         "SELECT CAST(ROUND(a) / ROUND(b) AS INTEGER), CAST(ROUND(CAST(ROUND(7.6) / ROUND(2) AS INTEGER)) / ROUND(2) AS INTEGER) FROM t"},
        {"SELECT 2 ^ 3 ^ 2, -2^2, 2^-1 FROM t", "SELECT pow(pow(2, 3), 2), -pow(2, 2), pow(2, -1) FROM t"},
        // Jet's + joins texts.
        {"UPDATE Accesos SET sAcceso='ov'+sAcceso WHERE LEFT(sAcceso,2)<>'ov'",
         "UPDATE Accesos SET sAcceso=('ov'||sAcceso) WHERE JET_LEFT(sAcceso,2)<>'ov' COLLATE JETNOCASE"},
        {"SELECT Trim(s) + ' ' + Trim(sAcceso), a + b + 'x', nA * 2 + 'x', 'x' + 1, a + 1 FROM t",
         "SELECT ((Trim(s) || ' ') || Trim(sAcceso)), ((a + b) || 'x'), nA * 2 + 'x', 'x' + 1, a + 1 FROM t"},
        {"SELECT @@IDENTITY", "SELECT last_insert_rowid()"},
    });
}

// Patterns pass through with their Access wildcards *, ? and [0-9] unchanged, so their meaning is
// left to whatever carries out LIKE on the connection. Running the case shows that the syntax is
// accepted, not what the pattern matches.
TEST(SqliteDialect, PredicatesAndNamesStayAsWritten)
{
    expectCases({
        {"SELECT * FROM t WHERE a IS NOT NULL AND b IN (1, 2) AND c BETWEEN 1 AND 5 AND s LIKE 'A*?' AND s NOT "
         "LIKE '*[0-9]'",
         "SELECT * FROM t WHERE a IS NOT NULL AND b IN (1, 2) AND c BETWEEN 1 AND 5 AND s LIKE 'A*?' AND s NOT "
         "LIKE '*[0-9]'"},
        {"SELECT [t].[a] AS [Un Nombre], x.s /* & */ FROM [t] AS x WHERE x.a = ?",
         "SELECT [t].[a] AS [Un Nombre], x.s /* & */ FROM [t] AS x WHERE x.a = ?", false},
    });
}

// SQLite grants AUTOINCREMENT only to a column written as INTEGER PRIMARY KEY, so a key constraint
// on the counter is folded into the column. Yes/no columns get NOT NULL ON CONFLICT REPLACE with a
// default, which turns a stored null into that default. Column checks follow the other
// constraints. Words without an equivalent, such as CLUSTERED, are dropped, and an unknown type
// like WHATEVER(3) passes through.
TEST(SqliteDialect, TableDefinitionsUseTheEngineTypes)
{
    expectCases({
        {"CREATE TABLE Translator( sEspanol nvarchar(255),sEnglish nvarchar(255),sPortugues nvarchar(255) );",
         "CREATE TABLE Translator( sEspanol VARCHAR(255) COLLATE JETNOCASE {sEspanol VARCHAR(255)},sEnglish VARCHAR(255) COLLATE JETNOCASE {sEnglish VARCHAR(255)},sPortugues VARCHAR(255) COLLATE JETNOCASE {sPortugues VARCHAR(255)} );"},
        {"CREATE TABLE T2( nIdT INTEGER IDENTITY(1,1) PRIMARY KEY, sLock CHAR (50), nImporte DOUBLE)",
         "CREATE TABLE T2( nIdT INTEGER PRIMARY KEY AUTOINCREMENT, sLock VARCHAR(50) COLLATE JETNOCASE {sLock VARCHAR(50)}, nImporte DOUBLE {nImporte DOUBLE})"},
        {"CREATE TABLE xxx ( ccc0 INTEGER IDENTITY(1,1) PRIMARY KEY, ccc1 CHAR(50), ccc2 DOUBLE, ccc3 LONG );",
         "CREATE TABLE xxx ( ccc0 INTEGER PRIMARY KEY AUTOINCREMENT, ccc1 VARCHAR(50) COLLATE JETNOCASE {ccc1 VARCHAR(50)}, ccc2 DOUBLE {ccc2 DOUBLE}, ccc3 INTEGER {ccc3 INTEGER} );"},
        {"CREATE TABLE Pagos (nId COUNTER, bPagado YESNO NOT NULL DEFAULT True, bB BIT NULL, bC logical DEFAULT (0), "
         "mNotas MEMO, nImporte CURRENCY, dFecha DATETIME, CONSTRAINT PK_Pagos PRIMARY KEY (nId))",
         "CREATE TABLE Pagos (nId INTEGER PRIMARY KEY AUTOINCREMENT, bPagado BIT NOT NULL ON CONFLICT REPLACE "
         "DEFAULT -1, bB BIT NOT NULL ON CONFLICT REPLACE DEFAULT 0, bC BIT NOT NULL ON CONFLICT REPLACE "
         "DEFAULT 0, mNotas LONGTEXT COLLATE JETNOCASE, nImporte CURRENCY {nImporte CURRENCY}, dFecha DATETIME {dFecha DATETIME})"},
        {"CREATE TABLE [Tipo Caja] ([nId] AUTOINCREMENT(100, 5) CONSTRAINT PK PRIMARY KEY, s TEXT(30) WITH COMPRESSION "
         "NOT NULL, n NUMERIC(18, 2) DEFAULT 0, g UNIQUEIDENTIFIER, b1 VARBINARY(MAX), b2 BINARY(16), i IMAGE, "
         "x SMALLINT, y BYTE, z REAL, w TEXT, v NVARCHAR(MAX) COLLATE Modern_Spanish_CI_AS NULL, f FLOAT, "
         "e DOUBLE PRECISION, q INTEGER2, r DEC, o OLEOBJECT, h SHORT UNIQUE)",
         "CREATE TABLE [Tipo Caja] ([nId] INTEGER PRIMARY KEY AUTOINCREMENT, s VARCHAR(30) COLLATE JETNOCASE "
         "NOT NULL {s VARCHAR(30)}, n DECIMAL(18,2) DEFAULT 0, g GUID, b1 LONGBINARY, b2 "
         "VARBINARY(16), i LONGBINARY, x SMALLINT {x SMALLINT}, y TINYINT {y TINYINT}, z SINGLE {z SINGLE}, w LONGTEXT COLLATE JETNOCASE, v "
         "LONGTEXT COLLATE JETNOCASE NULL, f DOUBLE {f DOUBLE}, e DOUBLE {e DOUBLE}, q SMALLINT {q SMALLINT}, r DECIMAL(18,0), o LONGBINARY, "
         "h SMALLINT UNIQUE {h SMALLINT})"},
        {"CREATE TABLE t3 (id INT IDENTITY(1,1) NOT NULL, s nvarchar(20) NOT FOR REPLICATION, "
         "CONSTRAINT PK_t3 PRIMARY KEY CLUSTERED (id))",
         "CREATE TABLE t3 (id INTEGER PRIMARY KEY AUTOINCREMENT, s VARCHAR(20) COLLATE JETNOCASE {s VARCHAR(20)})"},
        {"CREATE TABLE t4 (a LONG, b LONG, CONSTRAINT pk4 PRIMARY KEY CLUSTERED (a, b))",
         "CREATE TABLE t4 (a INTEGER {a INTEGER}, b INTEGER {b INTEGER}, CONSTRAINT pk4 PRIMARY KEY (a, b))"},
        // SQLite counts only in the key: another key becomes a unique constraint.
        {"CREATE TABLE t6 (sCodigo TEXT(10) PRIMARY KEY, nId COUNTER)",
         "CREATE TABLE t6 (sCodigo VARCHAR(10) COLLATE JETNOCASE UNIQUE {sCodigo VARCHAR(10)}, nId INTEGER PRIMARY KEY AUTOINCREMENT)"},
        {"CREATE TABLE t7 (nId COUNTER, a LONG, b LONG, CONSTRAINT pk7 PRIMARY KEY (a, b))",
         "CREATE TABLE t7 (nId INTEGER PRIMARY KEY AUTOINCREMENT, a INTEGER {a INTEGER}, b "
         "INTEGER {b INTEGER}, CONSTRAINT pk7 UNIQUE (a, b))"},
        {"CREATE TABLE t8 ([nId] [int] IDENTITY(1,1) NOT NULL, [sNombre] [nvarchar](50) NULL, Key LONG)",
         "CREATE TABLE t8 ([nId] INTEGER PRIMARY KEY AUTOINCREMENT, [sNombre] VARCHAR(50) COLLATE JETNOCASE "
         "NULL {[sNombre] VARCHAR(50)}, Key INTEGER {Key INTEGER})"},
        {"CREATE TABLE t5 (a WHATEVER(3), b INTEGER NOT NULL REFERENCES t (nId))",
         "CREATE TABLE t5 (a WHATEVER(3), b INTEGER NOT NULL REFERENCES t (nId) {b INTEGER})"},
        {"CREATE UNIQUE NONCLUSTERED INDEX ix1 ON t(a)", "CREATE UNIQUE INDEX ix1 ON t(a)"},
        {"CREATE CLUSTERED INDEX ix2 ON t (a, b) WITH PRIMARY", "CREATE INDEX ix2 ON t (a, b)"},
        {"CREATE INDEX ix3 ON t(a)", "CREATE INDEX ix3 ON t(a)"},
    });
}

// SQLite adds one column per ALTER TABLE, so a list of three becomes three statements. Restarting
// a counter works on sqlite_sequence, which stores the last number given out: for seed 1 it is
// enough to delete the row, for seed 100 a row with 99 is put in its place. Taking the name from
// sqlite_schema stores it as the table spells it, and adds no row if there is no such table.
TEST(SqliteDialect, AlterTableAddBecomesOneStatementPerColumn)
{
    expectCases({
        {"ALTER TABLE t ADD bStockActualizado BIT",
         "ALTER TABLE t ADD COLUMN bStockActualizado BIT NOT NULL ON CONFLICT REPLACE DEFAULT 0"},
        {"ALTER TABLE t ADD sWebOrvelaUsr nvarchar(20)", "ALTER TABLE t ADD COLUMN sWebOrvelaUsr VARCHAR(20) COLLATE JETNOCASE {sWebOrvelaUsr VARCHAR(20)}"},
        {"ALTER TABLE u ADD COLUMN ccc CHAR(50);", "ALTER TABLE u ADD COLUMN ccc VARCHAR(50) COLLATE JETNOCASE {ccc VARCHAR(50)};"},
        {"ALTER TABLE u ADD nPo_1 double, nPo_2 DOUBLE, sX TEXT (10);",
         "ALTER TABLE u ADD COLUMN nPo_1 DOUBLE {nPo_1 DOUBLE}; ALTER TABLE u ADD COLUMN "
         "nPo_2 DOUBLE {nPo_2 DOUBLE}; ALTER TABLE u ADD COLUMN sX VARCHAR(10) COLLATE "
         "JETNOCASE {sX VARCHAR(10)};"},
        // SQLite has no single statement for these: they stay for it to refuse.
        {"ALTER TABLE Clientes ALTER COLUMN sCliente nvarchar(100)", "ALTER TABLE Clientes ALTER COLUMN sCliente nvarchar(100)",
         false},
        {"ALTER TABLE t ALTER COLUMN a LONG", "ALTER TABLE t ALTER COLUMN a LONG", false},
        // But for starting a counter again.
        {"ALTER TABLE t ALTER COLUMN nId COUNTER(1,1)", "DELETE FROM sqlite_sequence WHERE name = 't' COLLATE NOCASE"},
        {"ALTER TABLE [Tipo Caja] ALTER COLUMN nIdTipoCaja COUNTER (100, 1)",
         "DELETE FROM sqlite_sequence WHERE name = 'Tipo Caja' COLLATE NOCASE; INSERT INTO sqlite_sequence (name, seq) "
         "SELECT name, 99 FROM sqlite_schema WHERE type = 'table' AND name = 'Tipo Caja' COLLATE NOCASE"},
        {"ALTER TABLE t ADD CONSTRAINT pk2 PRIMARY KEY (a)", "ALTER TABLE t ADD CONSTRAINT pk2 PRIMARY KEY (a)", false},
        {"ALTER TABLE u DROP COLUMN s", "ALTER TABLE u DROP COLUMN s"},
        {"DROP INDEX ixNone ON t", "DROP INDEX ixNone", false},
    });
}

// The target name moves from the middle of the query to the front, and the rest follows the usual
// rules. The copy that TOP PERCENT counts has to lose its INTO as well, since it stands as a
// subquery.
TEST(SqliteDialect, MakeTableQueryBecomesCreateTableAs)
{
    expectCases({
        {"SELECT a, b INTO Copia FROM t WHERE x = 1", "CREATE TABLE Copia AS SELECT a, b FROM t WHERE x = 1"},
        {"SELECT TOP 2 * INTO [Nueva Tabla] FROM t", "CREATE TABLE [Nueva Tabla] AS SELECT * FROM t LIMIT 2"},
        {"SELECT TOP 50 PERCENT a INTO Mitad FROM t",
         "CREATE TABLE Mitad AS SELECT a FROM t LIMIT (SELECT CAST(ceil(COUNT(*) * 50 / 100.0) AS INTEGER) FROM "
         "(SELECT a FROM t))"},
        {"INSERT INTO u SELECT nId, a, d, s FROM t", "INSERT INTO u SELECT nId, a, d, s FROM t"},
    });
}

// SQLite knows ISNULL as an operator written after its operand, so the name is put in quotes to be
// read as a function call. A space before the parenthesis still makes it a call, while a prefix or
// brackets make it a name.
TEST(SqliteDialect, IsNullCallsTheEngineFunction)
{
    expectCases({
        {"SELECT * FROM u WHERE (a=0 OR ISNULL(a))", "SELECT * FROM u WHERE (a=0 OR \"ISNULL\"(a))"},
        {"SELECT IsNull (s), NOT isnull(d) FROM u WHERE IsNull(s) = True",
         "SELECT \"ISNULL\" (s), NOT \"ISNULL\"(d) FROM u WHERE \"ISNULL\"(s) = -1"},
        // Not a call: a name.
        {"SELECT u.IsNull(a), [IsNull] FROM u", "SELECT u.IsNull(a), [IsNull] FROM u", false},
    });
}

// The result of a function has no collation of its own, so SQLite would compare it byte by byte.
// In a plain comparison the COLLATE may stand on the right operand. For IN and BETWEEN it has to
// be on the left one, because that is where SQLite looks for it.
TEST(SqliteDialect, TextsWithoutAColumnCompareWithoutRegardToCase)
{
    expectCases({
        // The collation goes where SQLite takes it from.
        {"SELECT * FROM t WHERE LEFT(s,1)='a' AND Mid(s, 2, 1) <> \"b\" AND 'abc' = 'ABC' AND ? >= UCASE(s)",
         "SELECT * FROM t WHERE JET_LEFT(s,1)='a' COLLATE JETNOCASE AND Mid(s, 2, 1) <> 'b' COLLATE JETNOCASE AND "
         "'abc' = 'ABC' COLLATE JETNOCASE AND ? >= UCASE(s) COLLATE JETNOCASE"},
        {"SELECT * FROM t WHERE UCASE(s) IN ('A', 'B') AND LEFT(s, 1) NOT IN (SELECT s FROM u) AND ? IN ('x', 'y') "
         "AND Trim(s) BETWEEN 'a' AND 'm' AND ? NOT BETWEEN 'a' AND s",
         "SELECT * FROM t WHERE UCASE(s) COLLATE JETNOCASE IN ('A', 'B') AND JET_LEFT(s, 1) COLLATE JETNOCASE NOT IN "
         "(SELECT s FROM u) AND ? COLLATE JETNOCASE IN ('x', 'y') AND Trim(s) COLLATE JETNOCASE BETWEEN 'a' AND 'm' "
         "AND ? COLLATE JETNOCASE NOT BETWEEN 'a' AND s"},
        {"SELECT Trim(s) AS x FROM t GROUP BY Trim(s), a ORDER BY Trim(s) DESC, s & 'x', a",
         "SELECT Trim(s) AS x FROM t GROUP BY Trim(s) COLLATE JETNOCASE, a ORDER BY Trim(s) COLLATE JETNOCASE DESC, "
         "JET_CAT(s, 'x') COLLATE JETNOCASE, a"},
        // A column brings its own collation; beside a number, or where the
        // statement names one, there is nothing to add.
        {"SELECT * FROM t WHERE s = 'a' AND 'b' < sAcceso AND LEFT(s, 1) = a AND UCASE(s) = 'a' COLLATE NOCASE AND "
         "a IN ('1', '2') AND LEFT(s,1) = 2 AND Mid(s, 1, 1) > a + 1 AND ? IN (1, 2) AND Trim(s) BETWEEN 1 AND 'z' "
         "ORDER BY s, UCASE(s) COLLATE BINARY, 1, Trim(s) + 1",
         "SELECT * FROM t WHERE s = 'a' AND 'b' < sAcceso AND JET_LEFT(s, 1) = a AND UCASE(s) = 'a' COLLATE NOCASE AND "
         "a IN ('1', '2') AND CAST(JET_LEFT(s,1) AS NUMERIC) = 2 AND Mid(s, 1, 1) > a + 1 AND ? IN (1, 2) AND "
         "Trim(s) BETWEEN 1 AND 'z' ORDER BY s, UCASE(s) COLLATE BINARY, 1, Trim(s) + 1"},
        // An assignment compares nothing.
        {"UPDATE t SET s = UCASE(s), sAcceso = 'x' WHERE nId = 1", "UPDATE t SET s = UCASE(s), sAcceso = 'x' WHERE nId = 1"},
    });
}

// An entry with a table prefix applies to that table alone. With clientes.bactivo listed, neither
// t.bActivo nor a bare bActivo counts as yes/no, so True becomes a plain -1 and = 0 stays as it
// is.
TEST(SqliteDialect, YesNoColumnNamedWithItsTable)
{
    SqliteDialect d;
    d.setYesNoColumns({QStringLiteral("clientes.bactivo"), QStringLiteral("[x.y].b")});
    EXPECT_EQ(d.translate(u"SELECT * FROM Clientes WHERE Clientes.bActivo = True"),
              "SELECT * FROM Clientes WHERE (Clientes.bActivo <> 0)");
    EXPECT_EQ(d.translate(u"SELECT * FROM t WHERE t.bActivo = True OR bActivo = 0"),
              "SELECT * FROM t WHERE t.bActivo = -1 OR bActivo = 0");
}

// ------------------------------------------------ what the results compute

TEST(SqliteDialectOnSqlite, ResultsAreThoseOfJet)
{
    // The rows are chosen so that a mistake changes an answer: bActivo holds 1, -1, 0 and 5, and
    // one s is NULL.
    RawDatabase db;
    ASSERT_EQ(db.run(QStringLiteral("INSERT INTO t (a, b, bActivo, dFactura, s) VALUES "
                                    "(1, 1, 1, 20240315, 'x'), (2, 2, -1, 20230101, NULL), (3, 3, 0, 20240101, 'y'), "
                                    "(4, 4, 5, 20240601, 'z')")),
              QString());

    // Three of the four rows are non-zero. A comparison with -1 would count just the second.
    EXPECT_EQ(accessColumn(db, "SELECT COUNT(*) FROM t WHERE bActivo = True"), QStringList{"3"});
    EXPECT_EQ(accessColumn(db, "SELECT COUNT(*) FROM t WHERE bActivo <> False"), QStringList{"3"});
    EXPECT_EQ(accessColumn(db, "SELECT COUNT(*) FROM t WHERE bActivo = 0"), QStringList{"1"});
    // dFactura is a number, so 20240315 is read as text, cut to "2024", and cast back to compare
    // with 2024.
    EXPECT_EQ(accessColumn(db, "SELECT a FROM t WHERE LEFT(dFactura,4)=2024 ORDER BY a"), QStringList({"1", "3", "4"}));
    // The second row has no s: & treats it as empty, whereas + in the next check gives NULL.
    EXPECT_EQ(accessColumn(db, "SELECT s & '-' & a FROM t ORDER BY a"), QStringList({"x-1", "-2", "y-3", "z-4"}));
    EXPECT_EQ(accessColumn(db, "SELECT 'ov' + s FROM t ORDER BY a"), QStringList({"ovx", "NULL", "ovy", "ovz"}));
    EXPECT_EQ(accessColumn(db, "SELECT TOP 2 a FROM t ORDER BY a DESC"), QStringList({"4", "3"}));
    EXPECT_EQ(accessColumn(db, "SELECT TOP 50 PERCENT a FROM t ORDER BY a"), QStringList({"1", "2"}));
    // 30 percent of four rows is 1.2, and rounding up gives two rows, the same as for 50 percent.
    EXPECT_EQ(accessColumn(db, "SELECT TOP 30 PERCENT a FROM t ORDER BY a"), QStringList({"1", "2"}));
    QStringList union_ = accessColumn(db, "SELECT TOP 1 a FROM t WHERE a > 2 UNION SELECT TOP 1 a FROM t ORDER BY a");
    // Sorted here, so the check depends on which rows the two limited parts keep and not on the
    // order in which UNION returns them.
    union_.sort();
    EXPECT_EQ(union_, QStringList({"1", "3"}));
    // Multiplication goes first, so this is 7 Mod 8.
    EXPECT_EQ(db.value(translated("SELECT 7 Mod 4 * 2")), "7");
    EXPECT_EQ(db.value(translated("SELECT 7.6 \\ 2")), "4");
    // The quotient -3.5 is cut towards zero, giving -3 and not -4.
    EXPECT_EQ(db.value(translated("SELECT -7 \\ 2")), "-3");
    // Grouped from the left this is 8 ^ 2; from the right it would be 512. The ".0" appears
    // because pow() answers a floating-point number.
    EXPECT_EQ(db.value(translated("SELECT 2 ^ 3 ^ 2")), "64.0");
    EXPECT_EQ(db.value(translated("SELECT -2 ^ 2")), "-4.0");

    // A date without a time is stored as midnight, so the same literal later finds the row with
    // both = and <=.
    ASSERT_EQ(db.run(translated("INSERT INTO u (nId, d) VALUES (1, #12/31/2024#)")), QString());
    EXPECT_EQ(db.value(QStringLiteral("SELECT d FROM u")), "2024-12-31 00:00:00");
    EXPECT_EQ(accessColumn(db, "SELECT nId FROM u WHERE d = #12/31/2024#"), QStringList{"1"});
    EXPECT_EQ(accessColumn(db, "SELECT nId FROM u WHERE d <= #12/31/2024#"), QStringList{"1"});
}

// One table goes through a whole life, and each step builds on the rows and counter values left by
// the one before, so the statements cannot be reordered.
TEST(SqliteDialectOnSqlite, DefinitionsBehaveAsJetColumns)
{
    RawDatabase db;
    ASSERT_EQ(db.run(translated("CREATE TABLE Lineas (nIdLinea COUNTER, sTexto TEXT(20), bHecho BIT, "
                                "CONSTRAINT PK_Lineas PRIMARY KEY (nIdLinea))")),
              QString());
    // The explicit NULL breaks the column's NOT NULL, and ON CONFLICT REPLACE stores the default 0
    // in its place. The next insert leaves the column out and gets the same 0.
    ASSERT_EQ(db.run(translated("INSERT INTO Lineas (sTexto, bHecho) VALUES (\"uno\", NULL)")), QString());
    EXPECT_EQ(db.value(translated("SELECT @@IDENTITY")), "1");
    ASSERT_EQ(db.run(translated("INSERT INTO Lineas (sTexto) VALUES ('DOS')")), QString());
    EXPECT_EQ(db.value(translated("SELECT @@IDENTITY")), "2");
    // A null stored in a yes/no column reads back as No.
    EXPECT_EQ(db.column(QStringLiteral("SELECT bHecho FROM Lineas ORDER BY nIdLinea")), QStringList({"0", "0"}));
    // sTexto was created with JETNOCASE, so 'dos' finds the stored 'DOS' without any addition to
    // the query.
    EXPECT_EQ(accessColumn(db, "SELECT nIdLinea FROM Lineas WHERE sTexto = 'dos'"), QStringList{"2"});

    // Translates to two statements, both executed by run(). Existing rows take the default of the
    // new yes/no column, so bNuevo reads 0 for them, not null.
    ASSERT_EQ(db.run(translated("ALTER TABLE Lineas ADD bNuevo YESNO, nCantidad SHORT")), QString());
    EXPECT_EQ(db.column(QStringLiteral("SELECT bNuevo FROM Lineas")), QStringList({"0", "0"}));
    ASSERT_EQ(db.run(translated("UPDATE Lineas SET bNuevo = True WHERE nIdLinea = 2")), QString());
    EXPECT_EQ(accessColumn(db, "SELECT nIdLinea FROM Lineas WHERE bNuevo = True"), QStringList{"2"});

    // Row 2 was just set to yes, so the copy receives row 1 alone, and the DELETE that follows
    // removes the same row from Lineas.
    ASSERT_EQ(db.run(translated("SELECT sTexto INTO Copia FROM Lineas WHERE bNuevo = False")), QString());
    EXPECT_EQ(db.column(QStringLiteral("SELECT sTexto FROM Copia")), QStringList{"uno"});
    ASSERT_EQ(db.run(translated("DELETE * FROM Lineas WHERE bNuevo=FALSE")), QString());
    EXPECT_EQ(db.column(QStringLiteral("SELECT nIdLinea FROM Lineas")), QStringList{"2"});

    // Emptied and started again, the key counts from the seed.
    ASSERT_EQ(db.run(translated("DELETE * FROM Lineas")), QString());
    // Deleting the rows does not reset an AUTOINCREMENT counter; without this step the next key
    // would be 3. The table is written in capitals to show that its counter is found whatever the
    // case.
    ASSERT_EQ(db.run(translated("ALTER TABLE LINEAS ALTER COLUMN nIdLinea COUNTER(1,1)")), QString());
    ASSERT_EQ(db.run(translated("INSERT INTO Lineas (sTexto) VALUES ('otra')")), QString());
    EXPECT_EQ(db.value(translated("SELECT @@IDENTITY")), "1");
    ASSERT_EQ(db.run(translated("DELETE * FROM Lineas")), QString());
    // Leaves 99 as the last number given out, so the next insert receives 100.
    ASSERT_EQ(db.run(translated("ALTER TABLE Lineas ALTER COLUMN nIdLinea COUNTER(100,1)")), QString());
    ASSERT_EQ(db.run(translated("INSERT INTO Lineas (sTexto) VALUES ('otra')")), QString());
    EXPECT_EQ(db.value(translated("SELECT @@IDENTITY")), "100");
}

// -------------------------------------------------- through the engine

namespace {

// A file opened as the programs open it, so the statements run with the
// engine's own functions and collation.
class SqliteDialectThroughEngine : public ::testing::Test
{
protected:
    // Runs before each test. The rows receive the keys 1 to 5 in the order of the inserts, and the
    // expected lists below refer to those keys.
    void SetUp() override
    {
        conn.Open(TestDatabases::jetConnectionString(TestDatabases::newSqliteFile()));
        conn.Execute(QStringLiteral("CREATE TABLE Pedidos (nIdPedido COUNTER PRIMARY KEY, sCliente TEXT(50), "
                                    "dPedido LONG, nImporte DOUBLE)"));
        // Rows 1 and 2 differ only in case, rows 2 and 4 have no dPedido, and row 1 holds 0, so
        // that zero and null can be told apart.
        conn.Execute(QStringLiteral("INSERT INTO Pedidos (sCliente, dPedido) VALUES ('Ana', 0)"));
        conn.Execute(QStringLiteral("INSERT INTO Pedidos (sCliente, dPedido) VALUES ('ana', NULL)"));
        conn.Execute(QStringLiteral("INSERT INTO Pedidos (sCliente, dPedido) VALUES ('Bea', 20240105)"));
        conn.Execute(QStringLiteral("INSERT INTO Pedidos (sCliente, dPedido) VALUES ('ALBERTO', NULL)"));
        conn.Execute(QStringLiteral("INSERT INTO Pedidos (sCliente, dPedido) VALUES ('beatriz', 3)"));
    }

    // The first field of every row, as text.
    QStringList column(const char* sql)
    {
        // Eof() is checked before each row is read, so a query without rows gives an empty list.
        QStringList values;
        const AdoRecordsetPtr rs = conn.Execute(QString::fromUtf8(sql));
        for (; !rs->Eof(); rs->MoveNext())
            values.append(rs->Fields(0).Value().toString());
        return values;
    }

    AdoConnection conn;
};

} // namespace

TEST_F(SqliteDialectThroughEngine, IsNullWorksInConditionsAndAnswersAsJet)
{
    // Row 1 matches through the 0 and rows 2 and 4 through the null. Comparing a null with 0 is
    // not true, so the second condition has to bring those two in.
    EXPECT_EQ(column("SELECT nIdPedido FROM Pedidos WHERE (dPedido=0 OR ISNULL(dPedido)) ORDER BY nIdPedido"),
              QStringList({"1", "2", "4"}));
    // Yes is reported as -1, as in Jet, not as SQLite's 1.
    EXPECT_EQ(column("SELECT IsNull(dPedido) FROM Pedidos ORDER BY nIdPedido"),
              QStringList({"0", "-1", "0", "-1", "0"}));
    EXPECT_EQ(column("SELECT nIdPedido FROM Pedidos WHERE NOT IsNull(dPedido) AND IsNull(sCliente) = False "
                     "ORDER BY nIdPedido"),
              QStringList({"1", "3", "5"}));
}

TEST_F(SqliteDialectThroughEngine, TextResultsCompareAndSortWithoutRegardToCase)
{
    EXPECT_EQ(column("SELECT nIdPedido FROM Pedidos WHERE LEFT(sCliente,1)='a' ORDER BY nIdPedido"),
              QStringList({"1", "2", "4"}));
    EXPECT_EQ(column("SELECT nIdPedido FROM Pedidos WHERE MID(sCliente,2,1)='E' ORDER BY nIdPedido"),
              QStringList({"3", "5"}));
    // UCASE gives "ANA", which differs from 'ana' in every letter, so a match proves that the
    // collation is applied to the function's result.
    EXPECT_EQ(column("SELECT nIdPedido FROM Pedidos WHERE UCASE(sCliente) = 'ana' ORDER BY nIdPedido"),
              QStringList({"1", "2"}));
    EXPECT_EQ(column("SELECT nIdPedido FROM Pedidos WHERE sCliente & '!' = 'ANA!' ORDER BY nIdPedido"),
              QStringList({"1", "2"}));
    // The last letters are a, a, a, o and z, which leaves out row 4.
    EXPECT_EQ(column("SELECT nIdPedido FROM Pedidos WHERE RIGHT(sCliente, 1) IN ('A', 'Z') ORDER BY nIdPedido"),
              QStringList({"1", "2", "3", "5"}));
    // In byte order 'a' comes after 'A', so this range would be empty; without regard to case it
    // holds exactly that letter.
    EXPECT_EQ(column("SELECT nIdPedido FROM Pedidos WHERE LEFT(sCliente, 1) BETWEEN 'a' AND 'A' ORDER BY nIdPedido"),
              QStringList({"1", "2", "4"}));
    EXPECT_EQ(column("SELECT COUNT(*) FROM Pedidos WHERE 'abc' = 'ABC'"), QStringList{"5"});
    // "Ana" and "ana" are equal under the collation, so the key is needed as second criterion to
    // fix their order.
    EXPECT_EQ(column("SELECT sCliente FROM Pedidos ORDER BY TRIM(sCliente), nIdPedido"),
              QStringList({"ALBERTO", "Ana", "ana", "Bea", "beatriz"}));
    // The two spellings of Ana fall into one group, leaving four groups from five rows.
    EXPECT_EQ(column("SELECT COUNT(*) FROM (SELECT TRIM(sCliente) AS s FROM Pedidos GROUP BY TRIM(sCliente))"),
              QStringList{"4"});
    // A text compared with a number still compares as a number.
    EXPECT_EQ(column("SELECT nIdPedido FROM Pedidos WHERE LEFT(dPedido, 4) = 2024"), QStringList{"3"});
    // The first digits are 0, 2 and 3 for the rows that have a number, and only 3 is greater than
    // 2.
    EXPECT_EQ(column("SELECT nIdPedido FROM Pedidos WHERE MID(dPedido, 1, 1) > 2 ORDER BY nIdPedido"),
              QStringList{"5"});
}

// --------------------------------------------------------------- robustness

namespace {

// Terminated text literals of a statement, with how often each occurs.
QHash<QString, int> stringLiterals(const QString& sql)
{
    // Counts occurrences, since the same literal may appear several times in one statement and
    // losing one of them has to show. An unterminated literal is left out, as its text runs on to
    // the end of the statement.
    QHash<QString, int> counts;
    for (const SqlToken& tok : tokenizeSql(sql)) {
        if (tok.kind == SqlToken::String && !tok.unterminated)
            ++counts[tok.text];
    }
    return counts;
}

// Opening minus closing parentheses outside literals; and whether every
// parenthesis has its partner and every literal its end (text after an
// unterminated literal belongs to it).
int parenthesisBalance(const QString& sql, bool* matched = nullptr)
{
    // The depth alone is not enough: ")(" ends at 0, yet its first parenthesis closes nothing, so
    // going below zero clears ok. Parentheses inside literals are part of another token and are
    // not counted.
    int depth = 0;
    bool ok = true;
    for (const SqlToken& tok : tokenizeSql(sql)) {
        ok = ok && !tok.unterminated;
        if (tok.isSymbol(u"("))
            ++depth;
        else if (tok.isSymbol(u")") && --depth < 0)
            ok = false;
    }
    if (matched)
        *matched = ok && depth == 0;
    return depth;
}

// Parentheses are listed twice to come up more often, and "IIF(" opens one without closing it.
// 'a&b' hides an operator in a literal. The line comment carries its own newline, or it would
// swallow everything after it.
const char* const kFragments[] = {
    "SELECT", "TOP", "5", "PERCENT", "DISTINCT", "(", ")", "(", ")", "&", "+", "-", "*", "/", "\\", "^", "Mod",
    "'x'", "'a&b'", "\"y\"", "#1/2/2024#", "#13:05#", "[n m]", "a", "t", "bActivo", ".", ",", "=", "<>", "<", ">=",
    "True", "False", "-1", "0", "1", "UNION", "ALL", "INTO", "FROM", "WHERE", "AND", "OR", "NOT", "LIKE", "IN",
    "BETWEEN", "IS", "NULL", "LEFT", "RIGHT", "JOIN", "ON", "DELETE", "UPDATE", "SET", "INSERT", "VALUES", ";",
    "-- c\n", "/* c */", "@@IDENTITY", "?", "Mid(s,1,2)", "IIF(", "ORDER", "BY", "GROUP", "AS", "CASE", "WHEN",
    "THEN", "ELSE", "END", "COUNTER", "BIT", "TEXT(5)", "DEFAULT", "PRIMARY", "KEY", "CONSTRAINT", "INDEX",
    "CLUSTERED", "WITH", "ADD", "COLUMN", "TABLE",
};
// Kept apart from the other fragments so that definition statements appear only when
// randomStatement() is asked for them. The size is used there as the number 3, so the two must
// change together.
const char* const kStatementWords[] = {"CREATE", "ALTER", "DROP"};

// Joins 0 to 59 random fragments, so the empty statement occurs too. With definitions allowed, one
// fragment in twelve on average is a word that starts one.
QString randomStatement(QRandomGenerator& random, bool withDefinitions)
{
    QStringList parts;
    const int count = random.bounded(60);
    for (int i = 0; i < count; ++i) {
        if (withDefinitions && random.bounded(12) == 0)
            parts.append(QString::fromLatin1(kStatementWords[random.bounded(3)]));
        else
            parts.append(QString::fromUtf8(kFragments[random.bounded(int(std::size(kFragments)))]));
    }
    // One statement in four is joined without spaces, so that neighbours run together: "a" and "5"
    // become the name a5, and "-" before "-1" starts a comment.
    return parts.join(random.bounded(4) == 0 ? QString() : QStringLiteral(" "));
}

// Checks what must hold for any input: translating does not throw, and a text whose parentheses
// and literals are complete keeps its balance. With literalsKept, every text literal must also
// survive. Broken input is tested for the first property alone, since nothing can be expected of
// its structure.
void expectSoundTranslation(const QString& access, bool literalsKept)
{
    QString result;
    ASSERT_NO_THROW(result = dialect().translate(access)) << access.toStdString();
    bool matched = false;
    const int before = parenthesisBalance(access, &matched);
    if (!matched)
        return;
    EXPECT_EQ(parenthesisBalance(result), before) << access.toStdString() << "\n -> " << result.toStdString();
    if (!literalsKept)
        return;
    const QHash<QString, int> in = stringLiterals(access);
    const QHash<QString, int> outLiterals = stringLiterals(result);
    for (auto it = in.cbegin(); it != in.cend(); ++it) {
        // More occurrences than before are allowed, because TOP PERCENT repeats its SELECT with
        // the literals in it, and translated dates add texts of their own.
        EXPECT_GE(outLiterals.value(it.key()), it.value())
            << "lost " << it.key().toStdString() << " from " << access.toStdString() << "\n -> " << result.toStdString();
    }
}

} // namespace

// The fixed seed produces the same statements on each run, so a failure can be repeated. Literals
// are not compared once definitions are mixed in.
TEST(SqliteDialectFuzz, RandomStatementsKeepLiteralsAndParentheses)
{
    QRandomGenerator random(20240315);
    for (int i = 0; i < 4000; ++i)
        expectSoundTranslation(randomStatement(random, false), true);
    for (int i = 0; i < 4000; ++i)
        expectSoundTranslation(randomStatement(random, true), false);
}

TEST(SqliteDialectFuzz, TruncatedStatementsAndRandomCharacters)
{
    const char* const statements[] = {
        "SELECT TOP 10 PERCENT s & ' ' & [a b] FROM t WHERE bActivo = True AND LEFT(d,4)=2024 UNION SELECT 'x' FROM u",
        "CREATE TABLE Pagos (nId COUNTER, bPagado YESNO NOT NULL DEFAULT True, s TEXT(20), CONSTRAINT PK PRIMARY KEY (nId))",
        "ALTER TABLE u ADD nPo_1 double, nPo_2 DOUBLE, sX TEXT (10);",
        "UPDATE t SET t.a = 'it''s' + \"q\", b = #1/2/2024 1:00 PM# WHERE IIF(bActivo = -1, a Mod 2 \\ 3 ^ 2, 0) = 1",
        "SELECT a, b INTO Copia FROM t WHERE x = 1; DELETE t.* FROM t; SELECT @@IDENTITY",
    };
    for (const char* statement : statements) {
        const QString full = QString::fromUtf8(statement);
        // Tries the beginning and the rest of the statement for every cut, the empty text
        // included, so cuts also fall inside literals, dates, names and two-character operators.
        for (qsizetype length = 0; length <= full.size(); ++length) {
            expectSoundTranslation(full.left(length), false);
            expectSoundTranslation(full.mid(length), false);
        }
    }
    QRandomGenerator random(7);
    // Favours characters that open or close something, such as quotes, brackets, # and comment
    // signs, and adds some outside ASCII.
    const QString alphabet = QStringLiteral("abcSELECT ()[]'\"#&+-*/\\^%=<>,.;:@?!\n\t01239éñ€");
    for (int i = 0; i < 3000; ++i) {
        QString text;
        const int length = random.bounded(80);
        for (int k = 0; k < length; ++k)
            text += alphabet[random.bounded(int(alphabet.size()))];
        expectSoundTranslation(text, false);
    }
}

// Sizes well beyond ordinary statements, to show that long chains and deep nesting neither fail
// nor make the output grow without limit.
TEST(SqliteDialectFuzz, LongAndDeepStatementsTranslate)
{
    QStringList terms;
    for (int i = 0; i < 4000; ++i)
        terms.append(QStringLiteral("s%1").arg(i));
    const QString chain = QStringLiteral("SELECT ") + terms.join(QStringLiteral(" & ")) + QStringLiteral(" FROM t");
    const QString result = dialect().translate(chain);
    // Grouping from the left puts all 3999 calls at the front, one fewer than the terms, with s0
    // and s1 in the innermost.
    EXPECT_TRUE(result.startsWith(QStringLiteral("SELECT ") + QStringLiteral("JET_CAT(").repeated(3999) + QStringLiteral("s0, s1)")));
    EXPECT_EQ(parenthesisBalance(result), 0);

    const QString deep = QStringLiteral("SELECT ") + QStringLiteral("(").repeated(20000) + QStringLiteral("a & b")
        + QStringLiteral(")").repeated(20000);
    expectSoundTranslation(deep, true);
    // Nothing closes here, so the balance is not compared; the point is that the translation
    // returns without throwing.
    expectSoundTranslation(QStringLiteral("(").repeated(20000), true);
    // The space after each minus is needed, since two in a row would begin a comment.
    expectSoundTranslation(QStringLiteral("- ").repeated(20000) + QStringLiteral("1"), true);

    // Nested TOP PERCENT copies its SELECT once per level; the copies are bounded.
    QString nested = QStringLiteral("a");
    // If each of the 40 levels copied everything below it, the text would double 40 times over.
    // The size check below, four times the input plus a fixed allowance, would catch that.
    for (int i = 0; i < 40; ++i)
        nested = QStringLiteral("SELECT TOP 10 PERCENT x FROM (") + nested + QStringLiteral(")");
    QString nestedResult;
    ASSERT_NO_THROW(nestedResult = dialect().translate(nested));
    EXPECT_LT(nestedResult.size(), 4 * nested.size() + 200000);
    EXPECT_EQ(parenthesisBalance(nestedResult), 0);

    QStringList columns;
    for (int i = 0; i < 3000; ++i)
        columns.append(QStringLiteral("c%1 TEXT(10)").arg(i));
    // One statement of 3000 columns must become 3000 statements, each with the table name
    // repeated.
    const QString alter = dialect().translate(QStringLiteral("ALTER TABLE t ADD ") + columns.join(QStringLiteral(", ")));
    EXPECT_EQ(alter.count(QStringLiteral("ALTER TABLE t ADD COLUMN ")), 3000);
}
