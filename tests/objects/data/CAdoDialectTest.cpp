/*
 * Checks how CAdo rewrites Access SQL for the server and how it cuts a SELECT into its clauses.
 * The rewriting tests share one server object, built once for the suite, and their bodies run only
 * after the engine check passes; the embedded and clause tests build their own object. Expected
 * texts are compared character for character, spaces included. Unclosed calls and clauses the
 * cutter refuses must raise a Q4Error numbered errInvalidProcedureCall.
 */
#include "CAdo.h"
#include "Q4Error.h"
#include "TestDatabases.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The rewriting of the programs' SQL for the server needs a data object set
// up on the server engine; on the embedded engine it changes nothing.
class SqlMutate : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite. When no database could be made the name is
    // empty and Setup is skipped; nothing is reported here, and the engine check before each test
    // is what turns that into a failure.
    static void SetUpTestSuite()
    {
        server = new CAdo;
        server->setLang(QStringLiteral("0"));
        const QString db = TestDatabases::newPgDatabase();
        const auto s = TestDatabases::pgServer();
        // Database and server travel in one argument, joined by '|', with the user and the
        // password after it.
        if (!db.isEmpty())
            server->Setup(1, db + QLatin1Char('|') + s.serverName(), s.user, s.password);
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    // A fatal failure here makes googletest skip the test body, so no statement is judged by the
    // server's rules on an object set up for another engine.
    void SetUp() override { ASSERT_EQ(server->Engine(), 1); }

    // One object for all tests of the suite, so a test that changed its language or engine would
    // change the outcome of those after it.
    static CAdo* server;
};

CAdo* SqlMutate::server = nullptr;

TEST_F(SqlMutate, RewritesAccessSqlForTheServer)
{
    struct Case { const char* access; const char* server; };
    // Spaces count. In the first case the blank before IIF stays and the CASE brings its own,
    // giving two after DISTINCT; another blank follows the alias, giving "AS Estado , sCliente".
    // DISTINCTROW, TRUE, UCASE and the LIKE asterisk all change in that one statement.
    const Case cases[] = {
        {"SELECT DISTINCTROW IIF(bActivo=TRUE,'Sí','No') AS Estado, sCliente FROM Clientes WHERE UCASE(sCliente) LIKE 'A*'",
         "SELECT DISTINCT  CASE WHEN bActivo=1 THEN 'Sí' ELSE 'No' END AS Estado , sCliente FROM Clientes WHERE UPPER(sCliente) LIKE 'A%'"},
        {"DELETE * FROM Clientes WHERE bActivo=FALSE", "DELETE  FROM Clientes WHERE bActivo=0"},
        {"SELECT VAL(MID(sCodigo,2,3)) AS n FROM ProductosServicios",
         "SELECT CAST(SUBSTRING(sCodigo,2,3) AS SQL_VARIANT) AS n FROM ProductosServicios"},
        {"SELECT * FROM ProvCompras WHERE (dPedido=0 OR ISNULL(dPedido))",
         "SELECT * FROM ProvCompras WHERE (dPedido=0 OR dPedido IS NULL )"},
        {"SELECT ISNULL(nTotal,0) FROM Facturas", "SELECT ISNULL(nTotal,0) FROM Facturas"},
        // A later one-argument ISNULL is still rewritten.
        {"SELECT ISNULL(nTotal,0) FROM Facturas WHERE ISNULL(dPago)",
         "SELECT ISNULL(nTotal,0) FROM Facturas WHERE dPago IS NULL "},
        {"CREATE TABLE Translator( sEspanol nvarchar(255),sEnglish nvarchar(255),sPortugues nvarchar(255) );",
         "CREATE TABLE Translator( sEspanol nvarchar(255),sEnglish nvarchar(255),sPortugues nvarchar(255) );"},
        {"CREATE TABLE T (a CHAR(10), b VARCHAR(5))", "CREATE TABLE T (a NVARCHAR(10), b VARCHAR(5))"},
        {"UPDATE Clientes SET bActivo = TRUE, bMoroso= FALSE WHERE x IN (TRUE, FALSE)",
         "UPDATE Clientes SET bActivo =1, bMoroso=0 WHERE x IN (1,0)"},
        // Asterisks outside LIKE patterns stay.
        {"SELECT COUNT(*) FROM Clientes WHERE sCliente LIKE '*ez'",
         "SELECT COUNT(*) FROM Clientes WHERE sCliente LIKE '%ez'"},
        // Literals and bracketed names are never rewritten.
        {"UPDATE Notas SET sTexto = 'hola, TRUE' WHERE [MID(x] = 'ISNULL(a)' AND sNota LIKE 'sin*'",
         "UPDATE Notas SET sTexto = 'hola, TRUE' WHERE [MID(x] = 'ISNULL(a)' AND sNota LIKE 'sin%'"},
        {"SELECT sTexto FROM T WHERE sTexto = 'O''Brien, TRUE'", "SELECT sTexto FROM T WHERE sTexto = 'O''Brien, TRUE'"},
        // IIF without an alias and IIF inside IIF give valid SQL.
        {"SELECT * FROM T WHERE IIF(a=1,b,c)=2", "SELECT * FROM T WHERE  CASE WHEN a=1 THEN b ELSE c END =2"},
        {"SELECT IIF(a=1,IIF(b=2,'x','y'),'z') AS k FROM T",
         "SELECT  CASE WHEN a=1 THEN  CASE WHEN b=2 THEN 'x' ELSE 'y' END  ELSE 'z' END AS k  FROM T"},
    };
    // The literals hold accented letters, so they are read as UTF-8 and the result is turned back
    // into UTF-8 before comparing. A failure prints the Access statement, which tells the cases
    // apart.
    for (const Case& c : cases)
        EXPECT_EQ(server->SQL_Mutate(QString::fromUtf8(c.access)).toStdString(), std::string(c.server)) << c.access;
}

// The rewriter needs the closing parenthesis to know where an argument ends. Each statement leaves
// one of VAL, ISNULL and IIF open, and the call must raise, not return a half-rewritten text.
TEST_F(SqlMutate, UnclosedCallsFailWithInvalidArgument)
{
    for (const char* sql : {"SELECT VAL(a FROM t", "SELECT * FROM t WHERE ISNULL(a", "SELECT IIF(a,b,c FROM t"}) {
        try {
            server->SQL_Mutate(QString::fromLatin1(sql));
            ADD_FAILURE() << "no error for " << sql;
        } catch (const Q4Error& e) {
            EXPECT_EQ(e.Number(), errInvalidProcedureCall) << sql;
        }
    }
}

TEST_F(SqlMutate, RandomAndTruncatedStatementsNeverCrash)
{
    const QString base = QStringLiteral(
        "SELECT DISTINCTROW IIF(bActivo=TRUE,VAL(MID(s,1,2)),ISNULL(x)) AS e, 'a''b*' FROM [T x] WHERE s LIKE 'A*' AND ISNULL(y,0)=1");
    // The fixed seed gives the same 2000 statements on every run, so a failure can be repeated.
    QRandomGenerator rng(42);
    const QString alphabet = QStringLiteral("()',[]* =ISNULLVALIIFLIKETRUE\"");
    for (int n = 0; n < 2000; ++n) {
        // bounded() excludes its limit, so the + 1 lets the cut range from no text at all up to
        // the whole statement. The same + 1 in the insertion below allows appending and keeps the
        // limit above zero when the text is empty. Up to three characters are inserted.
        QString sql = base.left(int(rng.bounded(base.size() + 1)));
        for (int k = int(rng.bounded(4)); k > 0; --k)
            sql.insert(int(rng.bounded(sql.size() + 1)), alphabet[int(rng.bounded(alphabet.size()))]);
        // The rewritten text is not looked at: returning or raising the invalid-call error are
        // both accepted, and another error number fails.
        try {
            server->SQL_Mutate(sql);
        } catch (const Q4Error& e) {
            EXPECT_EQ(e.Number(), errInvalidProcedureCall);
        }
    }
}

// The last text has an unclosed VAL, which raises on the server engine; here it must come back as
// it went in, which shows that the embedded engine does not parse it.
TEST(SqlMutateEmbedded, LeavesEveryTextUnchanged)
{
    CAdo ado;
    ado.setLang(QStringLiteral("0"));
    ASSERT_TRUE(ado.Setup(0, TestDatabases::newSqliteFile()));
    for (const char* sql : {"DELETE * FROM Clientes", "SELECT IIF(a=TRUE,1,2) AS x FROM t", "SELECT VAL(x"})
        EXPECT_EQ(ado.SQL_Mutate(QString::fromLatin1(sql)), QString::fromLatin1(sql));
}

TEST(SqlGetPart, CutsTheClauses)
{
    CAdo ado;
    // The text is passed by reference and SQL_GetPart trims it in place: the first call removes
    // the outer blanks, and the later calls work on the trimmed text.
    QString sql = QStringLiteral("  SELECT a, b FROM t WHERE x=1 ORDER BY a ");
    EXPECT_EQ(ado.SQL_GetPart(sql, sp_Select), QStringLiteral("a, b"));
    EXPECT_EQ(sql, QStringLiteral("SELECT a, b FROM t WHERE x=1 ORDER BY a"));
    EXPECT_EQ(ado.SQL_GetPart(sql, sp_From), QStringLiteral("t"));
    EXPECT_EQ(ado.SQL_GetPart(sql, sp_Where), QStringLiteral("x=1"));
    EXPECT_EQ(ado.SQL_GetPart(sql, sp_Order), QStringLiteral("a"));
    // A clause that is absent gives an empty text, not an error. QString's comparison treats null
    // and empty alike, so either passes.
    EXPECT_EQ(ado.SQL_GetPart(sql, sp_Group), QString());

    // With a GROUP BY present, WHERE must end there and not run on to ORDER BY: "x=1", not "x=1
    // GROUP BY a".
    QString grouped = QStringLiteral("SELECT a, COUNT(*) FROM t WHERE x=1 GROUP BY a ORDER BY a");
    EXPECT_EQ(ado.SQL_GetPart(grouped, sp_Where), QStringLiteral("x=1"));
    EXPECT_EQ(ado.SQL_GetPart(grouped, sp_Group), QStringLiteral("a"));
    EXPECT_EQ(ado.SQL_GetPart(grouped, sp_Order), QStringLiteral("a"));

    QString empty;
    EXPECT_EQ(ado.SQL_GetPart(empty, sp_From), QString());

    // Lower-case keywords are not recognised, and a WHERE ahead of FROM is out of order. Both
    // raise, although the part asked for is only the SELECT list.
    for (const char* bad : {"select a from t where x=1", "SELECT a WHERE x=1 FROM t"}) {
        QString s = QString::fromLatin1(bad);
        try {
            ado.SQL_GetPart(s, sp_Select);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const Q4Error& e) {
            EXPECT_EQ(e.Number(), errInvalidProcedureCall);
            EXPECT_TRUE(e.Description().startsWith(QStringLiteral("CAdo::SQL_GetPart ")));
        }
    }
}

} // namespace
