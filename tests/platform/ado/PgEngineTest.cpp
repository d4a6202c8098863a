/*
 * Checks how SQL Server statements are rewritten for PostgreSQL, first as plain text and then by
 * running them on a live test cluster. The PgDialectTest cases need no server: they give a
 * PgDialect a set of names, sometimes column types, and compare the text or flags it returns. The
 * PgEngineTest cases get a database in SetUp and work through AdoConnection, or through PgEngine
 * directly where two threads share the work. Errors arrive as Q4Error, which messageOf turns into
 * a text and a number that can be compared. Order matters inside a test, because identity values
 * and row counts asserted later follow from the inserts before them.
 */
#include "AdoConnection.h"
#include "Currency.h"
#include "Q4Error.h"
#include "TestDatabases.h"
#include "VbVariant.h"
#include "pg/PgDialect.h"
#include "pg/PgEngine.h"

#include <QDateTime>
#include <QUuid>

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// ---- the dialect alone ---------------------------------------------------

struct DialectCase
{
    // Statement in SQL Server form, stored as UTF-8 because some cases carry letters such as ñ;
    // the loops decode it with fromUtf8.
    const char* in;
    // Exact text expected back. Spacing counts too: where a clause is dropped, as with WITH
    // (NOLOCK), the double space it leaves is part of the expected result.
    const char* out;
};

// Builds a dialect over a small fixed schema, with no server involved. It is given names but no
// column types, so assigned values come out unwrapped until a test calls setColumnTypes.
PgDialect sampleDialect()
{
    PgDialect d;
    // One flat list holds tables, columns and an index, in the spelling the output must carry. A
    // word outside the list stays as written: nidcliente becomes "nIdCliente" in quotes, while
    // Unknown = 1 is left bare.
    d.setKnownNames({"Clientes", "nIdCliente", "sCliente", "bActivo", "sDni", "Facturas", "nIdFactura", "dFactura",
                     "nTotal", "Translator", "sEspanol", "idx_Translator"});
    return d;
}

// Translates the pairs one by one with the same const dialect. Names defined inside a batch count
// for the rest of that batch: Pagos is not in the sample list, yet the INSERT INTO pagos after its
// CREATE TABLE comes out as "Pagos".
TEST(PgDialectTest, RewritesSqlServerFormsAndLeavesLiteralsAlone)
{
    // Some results are easy to break. A TOP in the first branch of a UNION needs brackets, or its
    // LIMIT would apply to the whole union. Binary literals need whole bytes, so 0xABC gains a
    // leading zero and becomes \x0ABC, while 0x0aFF stays as it is. A reseed to 0 becomes a call
    // to identity_reset; a reseed to 5 keeps its DBCC form and just has the table name respelled.
    const DialectCase cases[] = {
        // Names take the schema's spelling, aliases the statement's.
        {"SELECT nidcliente, sCliente AS Nombre FROM clientes",
         "SELECT \"nIdCliente\", \"sCliente\" AS \"Nombre\" FROM \"Clientes\""},
        {"SELECT [NIDCLIENTE], [Clientes].[sCliente] AS [Nombre Completo] FROM [clientes]",
         "SELECT \"nIdCliente\", \"Clientes\".\"sCliente\" AS \"Nombre Completo\" FROM \"Clientes\""},
        {"SELECT SUM(nTotal) AS [Total] FROM Facturas ORDER BY total",
         "SELECT SUM(\"nTotal\") AS \"Total\" FROM \"Facturas\" ORDER BY \"Total\" NULLS FIRST"},
        {"SELECT COUNT(*), MAX(f.nTotal) FROM dbo.Facturas f WHERE f.nTotal > 0 AND Unknown = 1",
         "SELECT COUNT(*), MAX(f.\"nTotal\") FROM \"Facturas\" f WHERE f.\"nTotal\" > 0 AND Unknown = 1"},
        {"SELECT 'Clientes [x] TOP 5 @@IDENTITY ISNULL(a)' AS s FROM Clientes",
         "SELECT 'Clientes [x] TOP 5 @@IDENTITY ISNULL(a)' AS \"s\" FROM \"Clientes\""},
        {"INSERT INTO Clientes(sCliente, bActivo) VALUES (N'Begoña', 1)",
         "INSERT INTO \"Clientes\"(\"sCliente\", \"bActivo\") VALUES ('Begoña', 1)"},
        {"DELETE  FROM Clientes WHERE bActivo=0", "DELETE  FROM \"Clientes\" WHERE \"bActivo\"=0"},
        // TOP becomes LIMIT at the end of its own SELECT.
        {"SELECT TOP 5 sCliente FROM Clientes ORDER BY sCliente",
         "SELECT \"sCliente\" FROM \"Clientes\" ORDER BY \"sCliente\" NULLS FIRST LIMIT 5"},
        {"SELECT DISTINCT TOP (10) sCliente FROM Clientes -- first ten",
         "SELECT DISTINCT \"sCliente\" FROM \"Clientes\" LIMIT (10) -- first ten"},
        {"SELECT * FROM Clientes WHERE nIdCliente IN (SELECT TOP 1 nIdCliente FROM Facturas ORDER BY nTotal DESC)",
         "SELECT * FROM \"Clientes\" WHERE \"nIdCliente\" IN (SELECT \"nIdCliente\" FROM \"Facturas\" ORDER BY "
         "\"nTotal\" DESC NULLS LAST LIMIT 1)"},
        {"SELECT TOP 2 sCliente FROM Clientes UNION SELECT sDni FROM Clientes",
         "(SELECT \"sCliente\" FROM \"Clientes\" LIMIT 2) UNION SELECT \"sDni\" FROM \"Clientes\""},
        // Functions.
        {"SELECT @@IDENTITY", "SELECT orvela.last_identity()"},
        {"SELECT ISNULL(nTotal, 0) AS Total FROM Facturas WHERE ISNULL(dFactura)",
         "SELECT COALESCE(\"nTotal\", 0) AS \"Total\" FROM \"Facturas\" WHERE (\"dFactura\" IS NULL)"},
        {"SELECT GETDATE()", "SELECT LOCALTIMESTAMP"},
        {"SELECT CAST(SUBSTRING(sCliente,2,3) AS SQL_VARIANT) AS n FROM Clientes",
         "SELECT orvela.val(SUBSTRING(\"sCliente\",2,3)) AS \"n\" FROM \"Clientes\""},
        {"SELECT CONVERT(nvarchar(4), dFactura), CAST(nTotal AS MONEY) FROM Facturas",
         "SELECT CAST(CAST(\"dFactura\" AS varchar(4)) AS citext), CAST(\"nTotal\" AS numeric(19,4)) FROM \"Facturas\""},
        {"SELECT CONVERT(varchar(8), GETDATE(), 112)", "SELECT CAST(to_char(LOCALTIMESTAMP, 'YYYYMMDD') AS citext)"},
        {"SELECT * FROM Clientes WHERE sCliente LIKE 'C:\\%' AND sDni LIKE 'A%'",
         "SELECT * FROM \"Clientes\" WHERE \"sCliente\" LIKE 'C:\\%' ESCAPE '' AND \"sDni\" OPERATOR(orvela.~~~) 'A%'"},
        // LIKE is the support schema's case-blind operator, which binds
        // tighter than LIKE: a pattern joined by another operator keeps LIKE.
        {"SELECT * FROM Clientes WHERE NOT sCliente NOT LIKE N'A%' OR sDni LIKE sCliente || 'x' OR sDni LIKE ?",
         "SELECT * FROM \"Clientes\" WHERE NOT \"sCliente\" OPERATOR(orvela.!~~~) 'A%' OR \"sDni\" LIKE \"sCliente\" || "
         "'x' OR \"sDni\" OPERATOR(orvela.~~~) ?"},
        {"SELECT * FROM Facturas WHERE nTotal !< 5", "SELECT * FROM \"Facturas\" WHERE \"nTotal\" >= 5"},
        // The SQL Server form of the data object's own example.
        {"SELECT DISTINCT  CASE WHEN bActivo=1 THEN 'Sí' ELSE 'No' END AS Estado , sCliente FROM Clientes "
         "WHERE UPPER(sCliente) LIKE 'A%'",
         "SELECT DISTINCT  CASE WHEN \"bActivo\"=1 THEN 'Sí' ELSE 'No' END AS \"Estado\" , \"sCliente\" FROM "
         "\"Clientes\" WHERE UPPER(\"sCliente\") OPERATOR(orvela.~~~) 'A%'"},
        // Table definitions.
        {"CREATE TABLE Translator( sEspanol nvarchar(255),sEnglish nvarchar(255) );",
         "CREATE TABLE \"Translator\"( \"sEspanol\" orvela.nvarchar_255,\"sEnglish\" orvela.nvarchar_255 );"},
        {"CREATE TABLE Email (nIdEmail int IDENTITY(1,1) NOT NULL, sLock nvarchar(50) COLLATE Modern_Spanish_CI_AS "
         "NULL, bLeido bit, nPeso float, nImporte money, dEnvio datetime, mTexto ntext, gId uniqueidentifier)",
         "CREATE TABLE \"Email\" (\"nIdEmail\" integer GENERATED BY DEFAULT AS IDENTITY NOT NULL PRIMARY KEY, "
         "\"sLock\" orvela.nvarchar_50  NULL, \"bLeido\" orvela.bit NOT NULL DEFAULT 0, \"nPeso\" double precision, "
         "\"nImporte\" orvela.money, \"dEnvio\" timestamp(3), \"mTexto\" orvela.ntext, \"gId\" uuid)"},
        {"CREATE TABLE Pagos (nIdPago int NOT NULL, nImporte float, CONSTRAINT PK_Pagos PRIMARY KEY CLUSTERED "
         "(nIdPago)) ON [PRIMARY]; INSERT INTO pagos (nidpago) VALUES (1)",
         "CREATE TABLE \"Pagos\" (\"nIdPago\" integer NOT NULL, \"nImporte\" double precision, CONSTRAINT PK_Pagos "
         "PRIMARY KEY  (\"nIdPago\")) ; INSERT INTO \"Pagos\" (\"nIdPago\") VALUES (1)"},
        {"ALTER TABLE clientes ADD bNuevo bit, sNota nvarchar(20)",
         "ALTER TABLE \"Clientes\" ADD COLUMN \"bNuevo\" orvela.bit NOT NULL DEFAULT 0, ADD COLUMN \"sNota\" "
         "orvela.nvarchar_20"},
        {"ALTER TABLE Clientes ALTER COLUMN scliente nvarchar(100) NOT NULL",
         "ALTER TABLE \"Clientes\" ALTER COLUMN \"sCliente\" TYPE orvela.nvarchar_100 USING "
         "\"sCliente\"::orvela.nvarchar_100, ALTER COLUMN \"sCliente\" SET NOT NULL"},
        {"CREATE NONCLUSTERED INDEX idx_Translator ON Translator(sEspanol);",
         "CREATE  INDEX \"idx_Translator\" ON \"Translator\"(\"sEspanol\" NULLS FIRST); CALL "
         "orvela.fold_index('\"idx_Translator\"');"},
        {"DROP INDEX Translator.IDX_TRANSLATOR",
         "DROP INDEX \"idx_Translator\"; DROP INDEX IF EXISTS \"idx_Translator_ci\""},
        {"SELECT * INTO ClientesCopia FROM Clientes", "SELECT * INTO \"ClientesCopia\" FROM \"Clientes\""},
        {"SELECT c.sCliente FROM Clientes c WITH (NOLOCK) ORDER BY c.sCliente, 2 DESC",
         "SELECT c.\"sCliente\" FROM \"Clientes\" c  ORDER BY c.\"sCliente\" NULLS FIRST, 2 DESC NULLS LAST"},
        {"UPDATE Clientes SET sDni = 0x0aFF, sCliente = 0xABC", "UPDATE \"Clientes\" SET \"sDni\" = '\\x0aFF'::bytea, \"sCliente\" = '\\x0ABC'::bytea"},
        {"DBCC CHECKIDENT(clientes, RESEED, 0 )", "SELECT orvela.identity_reset('\"Clientes\"')"},
        {"DBCC CHECKIDENT([Clientes], RESEED, 5)", "DBCC CHECKIDENT(\"Clientes\", RESEED, 5)"},
    };
    const PgDialect d = sampleDialect();
    // EXPECT lets the remaining pairs run after a mismatch, and the printed input tells which pair
    // it was.
    for (const DialectCase& c : cases)
        EXPECT_EQ(d.translateSql(QString::fromUtf8(c.in)).toStdString(), std::string(c.out)) << c.in;
}

// Values assigned to whole-number and date columns go through the support
// schema's conversions; other columns, DEFAULT, NULL and the other kinds of
// statement are left as written.
TEST(PgDialectTest, AssignedValuesOfWholeNumberAndDateColumnsAreConverted)
{
    PgDialect d = sampleDialect();
    // The order of the columns matters, since an INSERT without a column list is matched by
    // position: in VALUES (0.5, 45000, 1) the first value goes through into_whole, the second
    // through into_datetime and the third, for nTotal, stays bare. Clientes has no entry, so its
    // nIdCliente = 2.5 is left alone.
    d.setColumnTypes({{"Facturas", {{"nIdFactura", adInteger}, {"dFactura", adDBTimeStamp}, {"nTotal", adCurrency}}}});
    // The same text, nIdFactura = 2.5, is wrapped after SET and left bare after WHERE: there it is
    // a comparison, and making 2.5 whole would change which rows match. A wrapper encloses the
    // full expression, as in (SELECT MAX(...)) / 2, because converting just the subquery would
    // leave the division outside.
    const DialectCase cases[] = {
        {"UPDATE dbo.Facturas SET nIdFactura = 2.5, [dFactura] = ?, nTotal = 2.5 WHERE nIdFactura = 2.5",
         "UPDATE \"Facturas\" SET \"nIdFactura\" = orvela.into_whole(2.5), \"dFactura\" = orvela.into_datetime(?), "
         "\"nTotal\" = 2.5 WHERE \"nIdFactura\" = 2.5"},
        {"UPDATE Facturas SET Facturas.nIdFactura = (SELECT MAX(nTotal) FROM Facturas) / 2 FROM Facturas f",
         "UPDATE \"Facturas\" SET \"Facturas\".\"nIdFactura\" = orvela.into_whole((SELECT MAX(\"nTotal\") FROM "
         "\"Facturas\") / 2) FROM \"Facturas\" f"},
        {"INSERT INTO Facturas (nTotal, dFactura, nIdFactura) VALUES (1.5, '2024-01-31', DEFAULT), (2, NULL, 3.5 * 2)",
         "INSERT INTO \"Facturas\" (\"nTotal\", \"dFactura\", \"nIdFactura\") VALUES (1.5, "
         "orvela.into_datetime('2024-01-31'), DEFAULT), (2, NULL, orvela.into_whole(3.5 * 2))"},
        {"INSERT INTO Facturas VALUES (0.5, 45000, 1)",
         "INSERT INTO \"Facturas\" VALUES (orvela.into_whole(0.5), orvela.into_datetime(45000), 1)"},
        {"INSERT INTO Facturas (nIdFactura, nTotal) SELECT TOP 1 nTotal, nTotal FROM Facturas ORDER BY nTotal",
         "INSERT INTO \"Facturas\" (\"nIdFactura\", \"nTotal\") SELECT orvela.into_whole(\"nTotal\"), \"nTotal\" FROM "
         "\"Facturas\" ORDER BY \"nTotal\" NULLS FIRST LIMIT 1"},
        // The branches of a set operation decide their type together.
        {"INSERT INTO Facturas (nIdFactura) SELECT nTotal FROM Facturas UNION SELECT 1.5",
         "INSERT INTO \"Facturas\" (\"nIdFactura\") SELECT \"nTotal\" FROM \"Facturas\" UNION SELECT 1.5"},
        {"UPDATE Clientes SET nIdCliente = 2.5; DELETE FROM Facturas WHERE nIdFactura = 0.5",
         "UPDATE \"Clientes\" SET \"nIdCliente\" = 2.5; DELETE FROM \"Facturas\" WHERE \"nIdFactura\" = 0.5"},
    };
    for (const DialectCase& c : cases)
        EXPECT_EQ(d.translateSql(QString::fromUtf8(c.in)).toStdString(), std::string(c.out)) << c.in;
}

// Covers what translate returns beside the text: whether the schema changes, which text and binary
// lengths the statement names, and which tables may have yes/no columns to look after.
TEST(PgDialectTest, ReportsWhatTheEngineMustDoAroundAStatement)
{
    const PgDialect d = sampleDialect();
    // The 30 comes from nvarchar(30) and the 16 from varbinary(16); the int and bit columns add no
    // length. T1 appears in bitTables because of its column b.
    const PgTranslation create = d.translate(u"CREATE TABLE T1 (nId int IDENTITY, s nvarchar(30), b bit, x varbinary(16))");
    EXPECT_TRUE(create.changesSchema);
    EXPECT_EQ(create.textLengths, QList<int>{30});
    EXPECT_EQ(create.binaryLengths, QList<int>{16});
    EXPECT_EQ(create.bitTables, QStringList{"T1"});

    // The sample dialect knows names but no types, so it cannot tell what kind of column bActivo
    // is; the table is still reported. It is reported as Clientes, the schema's spelling, although
    // the statement says clientes.
    const PgTranslation alter = d.translate(u"ALTER TABLE clientes DROP COLUMN bActivo");
    EXPECT_TRUE(alter.changesSchema);
    EXPECT_EQ(alter.bitTables, QStringList{"Clientes"});

    // A plain read must ask nothing of the engine: no schema change and empty lists.
    const PgTranslation select = d.translate(u"SELECT * FROM Clientes");
    EXPECT_FALSE(select.changesSchema);
    EXPECT_TRUE(select.bitTables.isEmpty());
    EXPECT_TRUE(select.textLengths.isEmpty());
}

TEST(PgDialectTest, TranslatesInOnePassOverLongStatements)
{
    // A long IN list and deep nesting must not cost more than the tokens.
    QString in = QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente IN (");
    // Adds "0," up to "19999,"; the closing "0)" then ends the list without a stray comma, which
    // is why the output must end in ",19999,0)".
    for (int i = 0; i < 20000; ++i)
        in += QString::number(i) + QLatin1Char(',');
    in += QStringLiteral("0)");
    const QString out = sampleDialect().translateSql(in);
    // The start shows that the names before the list were respelled and quoted, the end that the
    // list came through to its last item.
    EXPECT_TRUE(out.startsWith(QStringLiteral("SELECT * FROM \"Clientes\" WHERE \"nIdCliente\" IN (0,1,2,")));
    EXPECT_TRUE(out.endsWith(QStringLiteral(",19999,0)")));
}

// Feeds 3000 random strings of SQL pieces to translate. The results are not compared with fixed
// texts; the test asks that the call returns and that the statement does not vanish.
TEST(PgDialectTest, SurvivesBrokenStatements)
{
    // Fragments of every form a rule looks for, joined at random (fixed seed):
    // unbalanced parentheses and cut-off clauses must come out, not crash.
    const char* fragments[] = {"SELECT", " TOP", " 5", "(", ")", " ISNULL", " CAST", " AS", " CONVERT", ",",
                               " 'x'", " [a", " ORDER BY", " CREATE TABLE", " ALTER TABLE", " ALTER COLUMN",
                               " ADD", " INDEX", " ON", " DROP", " N'y'", " 0x1", " -- c\n", ";", " WITH",
                               " UNIQUE", " IDENTITY", " bit", " nvarchar", " DESC", " UNION", " LIKE", " '\\%'",
                               " GETDATE", " dbo", ".", " Clientes", " sCliente", " @@IDENTITY", " INTO", " NOT",
                               " NULL", " DEFAULT", " COLLATE", " (NOLOCK)", " PERCENT"};
    const PgDialect d = sampleDialect();
    // A constant start value gives the same strings on each run, so a failure can be repeated.
    quint32 seed = 12345;
    // A linear congruential generator kept in seed. The unsigned 32-bit product wraps around,
    // which is the modulus it needs. The low bits of such a generator repeat in short cycles, so
    // the upper 16 are used. The result lies between 0 and n - 1, and n must not be 0.
    const auto random = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 3000; ++round) {
        QString sql;
        // Between 1 and 25 pieces, so the string is not empty.
        const quint32 pieces = 1 + random(25);
        // Many pieces begin with a blank and stay separate words, but SELECT does not: after "
        // TOP" it gives "TOPSELECT", one more broken form to cope with.
        for (quint32 k = 0; k < pieces; ++k)
            sql += QString::fromUtf8(fragments[random(quint32(std::size(fragments)))]);
        const PgTranslation t = d.translate(sql);
        // Fails when input with visible text gives blank output. Strings with a comment mark are
        // exempt from this check, though they still have to be translated without a crash.
        EXPECT_FALSE(t.sql.trimmed().isEmpty() && !sql.trimmed().isEmpty() && !sql.contains(QLatin1String("--")))
            << sql.toStdString();
    }
}

// ---- the engine on the test cluster -------------------------------------

QString messageOf(const std::function<void()>& f, qint32* number = nullptr)
{
    // Runs f and returns the description of the Q4Error it throws, or an empty string when it
    // throws nothing. Exceptions of other types pass through to the test.
    try {
        f();
    } catch (const Q4Error& e) {
        // Written on the error path alone. Callers set their variable to 0 first, and again before
        // they reuse it, or an old number would look like a new error.
        if (number)
            *number = e.Number();
        return e.Description();
    }
    return QString();
}

// Gives a test its database, its login data and an open connection. The helpers exec, scalar,
// column and fieldNames run on conn and so take part in a transaction the test has begun on it; a
// test that needs a second session opens another AdoConnection with open().
class PgEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The name has to be there before open() builds a connection string from it. If it is
        // empty, the fatal assertion leaves SetUp and GoogleTest does not run the test body.
        database = TestDatabases::newPgDatabase();
        ASSERT_FALSE(database.isEmpty());
        // open() takes the user and password from this member, so it is filled before the first
        // connection.
        server = TestDatabases::pgServer();
        open(conn);
    }

    // Connects c to the test's database with a connection string in SQL Server form, the user and
    // password going in as separate arguments. Tests use it for second sessions and to open conn
    // again after a Close. A failure comes out as an exception.
    void open(AdoConnection& c)
    {
        c.Open(TestDatabases::sqlServerConnectionString(database), server.user, server.password);
    }

    // Runs a statement on conn and returns the count it reports: the rows changed by INSERT,
    // UPDATE or DELETE, and -1 for statements that count no rows, such as DROP INDEX.
    qint64 exec(const QString& sql)
    {
        qint64 affected = 0;
        conn.Execute(sql, affected);
        return affected;
    }

    // Returns the first column of the first row. An empty result is recorded as a test failure and
    // gives an invalid QVariant; the test goes on, so its own comparison may then fail as well.
    QVariant scalar(const QString& sql)
    {
        const AdoRecordsetPtr rs = conn.Execute(sql);
        if (rs->Eof()) {
            ADD_FAILURE() << "no row from " << sql.toStdString();
            return QVariant();
        }
        return rs->Fields(0).Value();
    }

    // Collects the first column of the rows as text, in the order they arrive. A Null becomes an
    // empty string here, so an expected "" may stand for a Null row. Tests that must tell the two
    // apart call vbIsNull on the field.
    QStringList column(const QString& sql)
    {
        QStringList out;
        const AdoRecordsetPtr rs = conn.Execute(sql);
        for (; !rs->Eof(); rs->MoveNext())
            out.append(rs->Fields(0).Value().toString());
        return out;
    }

    // Takes the names from the record set's column descriptions and not from rows, so it works on
    // an empty table too.
    QStringList fieldNames(const QString& sql)
    {
        QStringList names;
        const AdoRecordsetPtr rs = conn.Execute(sql);
        for (const AdoColumn& c : rs->columns())
            names.append(c.name);
        return names;
    }

    // The common table of many tests. No key is declared, but the translation makes an identity
    // column the primary key when the statement names none; the test that inserts an id a second
    // time relies on this. Identity values start at 1, so the first row inserted has nIdCliente 1.
    void createClientes()
    {
        exec(QStringLiteral("CREATE TABLE Clientes (nIdCliente int IDENTITY(1,1) NOT NULL, sLock nvarchar(50), "
                            "sCliente nvarchar(100), bActivo bit, dAlta int, nSaldo float)"));
    }

    // Name of the database SetUp obtained for this test; second sessions and raw libpq connections
    // use it to reach the same data.
    QString database;
    // Address and login of the cluster. Tests that fill AdoConnectParams or call libpq take their
    // values from here.
    TestDatabases::PgServer server;
    // The session the helpers work on. GoogleTest builds a new fixture object for each test, so an
    // open transaction cannot carry over into the next one.
    AdoConnection conn;
};

TEST_F(PgEngineTest, WrongLoginFailsWithTheProviderMessageAndNoPassword)
{
    // A semicolon, an Initial Catalog key and quotes inside the password would read as further
    // settings if the text were pasted unescaped into a connection string. It has to travel as one
    // value.
    const QString secret = QStringLiteral("S3cr3t;Initial Catalog=postgres;pwd='x'");
    AdoConnection other;
    qint32 number = 0;
    const QString message = messageOf(
        [&] { other.Open(TestDatabases::sqlServerConnectionString(database), server.user, secret); }, &number);
    // The message names the user in SQL Server's wording, and its number is the general
    // errUnspecified.
    EXPECT_EQ(message, QStringLiteral("Login failed for user '%1'.").arg(server.user));
    EXPECT_EQ(number, errUnspecified);
    EXPECT_FALSE(message.contains(QStringLiteral("S3cr3t")));
    EXPECT_EQ(other.State(), adStateClosed);
    // The error list is a second place where the password could show up. ASSERT guards the call to
    // first(), which needs a list with an entry.
    ASSERT_FALSE(other.Errors().isEmpty());
    EXPECT_FALSE(other.Errors().first().Description.contains(QStringLiteral("S3cr3t")));
}

TEST_F(PgEngineTest, UnreachableServerAndMissingDatabaseFail)
{
    // One object makes both attempts, so a failed Open must leave it fit for another Open.
    AdoConnection other;
    // Port 1 on the loopback address: nothing listens there.
    EXPECT_EQ(messageOf([&] {
                  other.Open(QStringLiteral("Provider=SQLOLEDB.1;Initial Catalog=x;Server=127.0.0.1:1"), server.user,
                             server.password);
              }),
              QStringLiteral("[DBNETLIB][ConnectionOpen (Connect()).]SQL Server does not exist or access denied."));
    // Here the server is reachable and the login is right; just the database does not exist. The
    // caller must get a different message from the one for an unreachable server.
    EXPECT_EQ(messageOf([&] {
                  other.Open(TestDatabases::sqlServerConnectionString(QStringLiteral("orvela_no_such_db")),
                             server.user, server.password);
              }),
              QStringLiteral("Cannot open database \"orvela_no_such_db\" requested by the login. The login failed."));
    EXPECT_EQ(other.State(), adStateClosed);
}

TEST_F(PgEngineTest, EveryTypeRoundTripsWithSqlServerFieldTypes)
{
    exec(QStringLiteral(
        "CREATE TABLE Tipos (nId int IDENTITY(1,1) NOT NULL, sTexto nvarchar(50), mMemo ntext, bSi bit, "
        "nEntero int, nCorto smallint, nByte tinyint, nGrande bigint, nDoble float, nReal real, nDinero money, "
        "nDecimal decimal(10,2), dFecha datetime, gId uniqueidentifier, xBin image, xCorto varbinary(4))"));
    // Values are picked near the limits: 255 is the top of tinyint, and 9007199254740993 is 2^53 +
    // 1, which a double cannot hold, so a bigint read by way of a double would come back ending in
    // 992. nId is left out and becomes 1.
    EXPECT_EQ(exec(QStringLiteral(
                  "INSERT INTO Tipos (sTexto, mMemo, bSi, nEntero, nCorto, nByte, nGrande, nDoble, nReal, nDinero, "
                  "nDecimal, dFecha, gId, xBin, xCorto) VALUES (N'Ñandú ''á''', N'línea 1\nlínea 2', 1, -2147483647, "
                  "-32000, 255, 9007199254740993, 1.5e300, 0.25, 1234.5678, 12345678.91, '2024-03-15 10:20:30.123', "
                  "'6F9619FF-8B86-D011-B42D-00C04FC964FF', 0x00FF10, 0x0102)")),
              1);
    const AdoRecordsetPtr rs = conn.Execute(QStringLiteral("SELECT * FROM Tipos"));
    ASSERT_FALSE(rs->Eof());
    // What a field must report about itself, apart from its value. Entries stand in the order of
    // the columns in CREATE TABLE, since SELECT * returns them that way.
    struct Expected
    {
        const char* name;
        DataTypeEnum type;
        // Characters for text columns, as 50 for nvarchar(50), and bytes for integers, as 4 for
        // int.
        qint32 size;
    };
    // tinyint is expected as adSmallInt with 2 bytes, as PostgreSQL has no one-byte integer type.
    // ntext and image report SQL Server's maximum lengths, 2^30 - 1 and 2^31 - 1, and not the
    // length of the stored data.
    const Expected expected[] = {
        {"nId", adInteger, 4},        {"sTexto", adVarWChar, 50},       {"mMemo", adLongVarWChar, 1073741823},
        {"bSi", adBoolean, 2},        {"nEntero", adInteger, 4},        {"nCorto", adSmallInt, 2},
        {"nByte", adSmallInt, 2},     {"nGrande", adBigInt, 8},         {"nDoble", adDouble, 8},
        {"nReal", adSingle, 4},       {"nDinero", adCurrency, 8},       {"nDecimal", adNumeric, 19},
        {"dFecha", adDBTimeStamp, 16}, {"gId", adGUID, 16},             {"xBin", adLongVarBinary, 2147483647},
        {"xCorto", adVarBinary, 4},
    };
    // Fatal on purpose of the loop below: it indexes expected by field number and would run past
    // its end if the record set had more fields.
    ASSERT_EQ(rs->FieldCount(), int(std::size(expected)));
    for (int i = 0; i < rs->FieldCount(); ++i) {
        EXPECT_EQ(rs->Fields(i).Name().toStdString(), expected[i].name);
        EXPECT_EQ(rs->Fields(i).Type(), expected[i].type) << expected[i].name;
        EXPECT_EQ(rs->Fields(i).DefinedSize(), expected[i].size) << expected[i].name;
    }
    EXPECT_TRUE(rs->Fields(QStringLiteral("nId")).column().autoIncrement);
    // Precision and scale come from decimal(10,2) and are reported apart from the defined size of
    // 19.
    EXPECT_EQ(rs->Fields(QStringLiteral("nDecimal")).Precision(), 10);
    EXPECT_EQ(rs->Fields(QStringLiteral("nDecimal")).NumericScale(), 2);

    // Looks a field up by name in the current row of rs. The metaType checks that follow matter
    // because toInt() and its like would also convert from other types and hide a wrong one.
    const auto value = [&](const char* name) { return rs->Fields(QString::fromLatin1(name)).Value(); };
    EXPECT_EQ(value("nId").metaType().id(), QMetaType::Int);
    EXPECT_EQ(value("nId").toInt(), 1);
    EXPECT_EQ(value("sTexto").toString(), QStringLiteral("Ñandú 'á'"));
    EXPECT_EQ(value("mMemo").toString(), QStringLiteral("línea 1\nlínea 2"));
    EXPECT_EQ(value("bSi").metaType().id(), QMetaType::Bool);
    EXPECT_TRUE(value("bSi").toBool());
    EXPECT_EQ(value("nEntero").toInt(), -2147483647);
    EXPECT_EQ(value("nCorto").metaType().id(), QMetaType::Short);
    EXPECT_EQ(value("nCorto").toInt(), -32000);
    EXPECT_EQ(value("nByte").toInt(), 255);
    EXPECT_EQ(value("nGrande").metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(value("nGrande").toLongLong(), 9007199254740993LL);
    EXPECT_EQ(value("nDoble").toDouble(), 1.5e300);
    EXPECT_EQ(value("nReal").metaType().id(), QMetaType::Float);
    EXPECT_EQ(value("nReal").toFloat(), 0.25f);
    ASSERT_EQ(value("nDinero").metaType(), QMetaType::fromType<Currency>());
    // raw() counts ten-thousandths, so 1234.5678 is 12345678. Comparing whole numbers avoids the
    // rounding of a double.
    EXPECT_EQ(value("nDinero").value<Currency>().raw(), 12345678);
    EXPECT_DOUBLE_EQ(value("nDecimal").toDouble(), 12345678.91);
    EXPECT_EQ(value("dFecha").toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30, 123)));
    EXPECT_EQ(value("gId").value<QUuid>(), QUuid(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")));
    // The length is given because the first byte is zero; taken as a C string, the value would end
    // there and be empty.
    EXPECT_EQ(value("xBin").toByteArray(), QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(value("xCorto").toByteArray(), QByteArray("\x01\x02", 2));

    // NULLs read as Null, except a yes/no column, which reads No.
    exec(QStringLiteral("INSERT INTO Tipos (sTexto) VALUES (NULL)"));
    // The row just inserted has nId 2, as the table held one row with nId 1.
    const AdoRecordsetPtr empty = conn.Execute(QStringLiteral("SELECT sTexto, nDinero, dFecha, bSi FROM Tipos WHERE nId = 2"));
    ASSERT_FALSE(empty->Eof());
    EXPECT_TRUE(vbIsNull(empty->Fields(0).Value()));
    EXPECT_TRUE(vbIsNull(empty->Fields(1).Value()));
    EXPECT_TRUE(vbIsNull(empty->Fields(2).Value()));
    EXPECT_EQ(empty->Fields(3).Value(), QVariant(false));
}

// Compares what the engine tells about tables and columns, without running a query on them, with
// the types and sizes SQL Server's provider gives.
TEST_F(PgEngineTest, SchemaRowsetsGiveTheProvidersTypesAndSizes)
{
    createClientes();
    exec(QStringLiteral("CREATE TABLE Facturas (nIdFactura int IDENTITY(1,1), nTotal money, dFactura datetime, "
                        "mNotas ntext, nCantidad smallint)"));
    const QStringList tables = conn.engine()->tableNames();
    EXPECT_EQ(tables, (QStringList{"Clientes", "Facturas"}));  // the support schema's objects are not listed

    // Asked for in lower case; the lookup must find Clientes all the same.
    const QVector<AdoSchemaColumn> cols = conn.engine()->columns(QStringLiteral("clientes"));
    // The loop below indexes expected by column number, so a different count has to stop the test
    // first.
    ASSERT_EQ(cols.size(), 6);
    const struct { const char* name; DataTypeEnum type; qint32 size; } expected[] = {
        {"nIdCliente", adInteger, 4}, {"sLock", adVarWChar, 50},  {"sCliente", adVarWChar, 100},
        {"bActivo", adBoolean, 2},    {"dAlta", adInteger, 4},    {"nSaldo", adDouble, 8},
    };
    for (int i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(cols[i].name.toStdString(), expected[i].name);
        // Ordinals count from 1, the vector from 0.
        EXPECT_EQ(cols[i].ordinal, i + 1);
        EXPECT_EQ(cols[i].type, expected[i].type) << expected[i].name;
        EXPECT_EQ(cols[i].definedSize, expected[i].size) << expected[i].name;
    }
    const QVector<AdoSchemaColumn> f = conn.engine()->columns(QStringLiteral("Facturas"));
    ASSERT_EQ(f.size(), 5);
    EXPECT_EQ(f[1].type, adCurrency);
    EXPECT_EQ(f[1].definedSize, 8);
    EXPECT_EQ(f[2].type, adDBTimeStamp);
    EXPECT_EQ(f[2].definedSize, 16);
    EXPECT_EQ(f[3].type, adLongVarWChar);
    EXPECT_EQ(f[3].definedSize, 1073741823);
    EXPECT_EQ(f[4].type, adSmallInt);
    EXPECT_EQ(f[4].definedSize, 2);
    // An unknown table gives an empty list and not an exception.
    EXPECT_TRUE(conn.engine()->columns(QStringLiteral("NoTable")).isEmpty());

    // Through the connection's schema rowset too, as the data object reads it.
    const AdoRecordsetPtr rs = conn.OpenSchema(adSchemaTables, {QVariant(), QVariant(), QVariant(), "Table"});
    QStringList names;
    for (; !rs->Eof(); rs->MoveNext())
        names.append(rs->Fields(QStringLiteral("TABLE_NAME")).Value().toString());
    // The lists are compared with their order, so both ways of asking must return the tables in
    // the same sequence.
    EXPECT_EQ(names, tables);
}

TEST_F(PgEngineTest, FieldNamesKeepTheirCase)
{
    createClientes();
    exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('Ana')"));
    EXPECT_EQ(fieldNames(QStringLiteral("SELECT nIdCliente, sCliente AS Nombre FROM Clientes")),
              (QStringList{"nIdCliente", "Nombre"}));
    // The table is written in lower case and no column is named, so these names can come from the
    // schema alone.
    EXPECT_EQ(fieldNames(QStringLiteral("SELECT * FROM clientes")),
              (QStringList{"nIdCliente", "sLock", "sCliente", "bActivo", "dAlta", "nSaldo"}));
    // The ORDER BY writes the alias as [su nombre]. PostgreSQL compares quoted names by case, so
    // the sort key must be rewritten to the alias's own spelling, Su Nombre, or it would not be
    // found.
    EXPECT_EQ(fieldNames(QStringLiteral("SELECT [NIDCLIENTE], [sCliente] AS [Su Nombre] FROM [CLIENTES] "
                                        "ORDER BY [su nombre]")),
              (QStringList{"nIdCliente", "Su Nombre"}));
    EXPECT_EQ(fieldNames(QStringLiteral("SELECT SUM(nSaldo) AS [Total] FROM Clientes")), QStringList{"Total"});
    // The base column is known for the record-set layer.
    const AdoRecordsetPtr rs = conn.Execute(QStringLiteral("SELECT sCliente FROM Clientes"));
    // A column read straight from a table keeps its origin, in the spelling of the schema.
    EXPECT_EQ(rs->columns()[0].baseTable, QStringLiteral("Clientes"));
    EXPECT_EQ(rs->columns()[0].baseColumn, QStringLiteral("sCliente"));
}

// Two tables may spell one column name differently; each keeps its own.
TEST_F(PgEngineTest, AColumnSpelledDifferentlyInTwoTablesKeepsEachSpelling)
{
    // The two tables differ in one letter: sEmail here, sEMail in Proveedores. A single list of
    // spellings for the whole database could hold just one of them.
    exec(QStringLiteral("CREATE TABLE Email (nIdEmail INT IDENTITY(1,1) PRIMARY KEY, sEmail NVARCHAR(50))"));
    exec(QStringLiteral("CREATE TABLE Proveedores (nIdProveedor INT IDENTITY(1,1) PRIMARY KEY, sEMail NVARCHAR(50))"));
    exec(QStringLiteral("INSERT INTO Email (sEmail) VALUES ('a@b.es')"));
    exec(QStringLiteral("INSERT INTO Proveedores (SEMAIL) VALUES ('c@d.es')"));
    // Names sEmail at a time when both spellings exist; the reads after it check that the other
    // table still has sEMail.
    exec(QStringLiteral("ALTER TABLE Email ALTER COLUMN sEmail nvarchar(60)"));
    EXPECT_EQ(fieldNames(QStringLiteral("SELECT semail FROM Email")), QStringList{"sEmail"});
    EXPECT_EQ(fieldNames(QStringLiteral("SELECT semail FROM Proveedores")), QStringList{"sEMail"});
    // The qualifier decides: sEmail is written as in Email but must resolve to sEMail of
    // Proveedores. With one row in each table the join has one row, so scalar has no choice to
    // make.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Proveedores.sEmail FROM Email, Proveedores")).toString(), "c@d.es");
}

TEST_F(PgEngineTest, TopIdentityAndIsNull)
{
    createClientes();
    // A second session on the same database, needed to show that @@IDENTITY belongs to the
    // connection that inserted.
    AdoConnection fresh;
    open(fresh);
    const AdoRecordsetPtr none = fresh.Execute(QStringLiteral("SELECT @@IDENTITY"));
    EXPECT_TRUE(vbIsNull(none->Fields(0).Value()));  // nothing inserted on this connection yet

    // The rows get ids 1 (Carla) to 5 (Elena). One name starts in lower case so that the sorting
    // below can tell case-blind order from byte order.
    for (const char* name : {"Carla", "ana", "Berta", "Dora", "Elena"})
        exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('%1')").arg(QLatin1String(name)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT @@IDENTITY")).toInt(), 5);
    // Row 6, with a Null name, comes from the other session. It must move that session's
    // @@IDENTITY to 6 and leave 5 on conn.
    fresh.Execute(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES (NULL)"));
    EXPECT_EQ(fresh.Execute(QStringLiteral("SELECT @@IDENTITY"))->Fields(0).Value().toInt(), 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT @@IDENTITY")).toInt(), 5);  // per connection

    // In byte order the capitals would come first and give Berta and Carla; the expected ana shows
    // that sorting ignores case. LIMIT must also act after the sort, or the first rows stored
    // could be returned.
    EXPECT_EQ(column(QStringLiteral("SELECT TOP 2 sCliente FROM Clientes WHERE sCliente IS NOT NULL ORDER BY sCliente")),
              (QStringList{"ana", "Berta"}));
    // The inner TOP 1 picks id 6, whose name is Null, and column() turns that into an empty
    // string.
    EXPECT_EQ(column(QStringLiteral("SELECT sCliente FROM Clientes WHERE nIdCliente IN "
                                    "(SELECT TOP 1 nIdCliente FROM Clientes ORDER BY nIdCliente DESC)")),
              QStringList{""});
    // Null sorts before every value, as on SQL Server.
    const QStringList up = column(QStringLiteral("SELECT sCliente FROM Clientes ORDER BY sCliente"));
    EXPECT_EQ(up.first(), QString());
    EXPECT_EQ(up.last(), QStringLiteral("Elena"));
    const QStringList down = column(QStringLiteral("SELECT sCliente FROM Clientes ORDER BY sCliente DESC"));
    EXPECT_EQ(down.first(), QStringLiteral("Elena"));
    EXPECT_EQ(down.last(), QString());
    // With two arguments ISNULL supplies a substitute value; with one, as in the next check, it is
    // a condition that holds for Null.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ISNULL(sCliente, 'nadie') FROM Clientes WHERE nIdCliente = 6")).toString(),
              QStringLiteral("nadie"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE ISNULL(sCliente)")).toInt(), 1);
}

TEST_F(PgEngineTest, TextComparesWithoutRegardToCaseInUnicode)
{
    createClientes();
    // Eight names that differ in case, in accents or in ñ against n, so that the counts below
    // separate the three kinds of difference.
    for (const char* name : {"Begoña", "BEGOÑA", "begona", "Álamo", "álamo", "Zorro", "nube", "Ñu"})
        exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES (N'%1')").arg(QString::fromUtf8(name)));
    EXPECT_EQ(column(QStringLiteral("SELECT sCliente FROM Clientes WHERE sCliente = 'begoña' ORDER BY nIdCliente")),
              (QStringList{"Begoña", "BEGOÑA"}));
    // Begoña, BEGOÑA and begona match, as the pattern stops before the ñ. The next pattern, with
    // ñ, drops begona and gains Ñu, which makes three again.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE sCliente LIKE 'BEGO%'")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE sCliente LIKE '%ñ%'")).toInt(), 3);
    // The underscore stands for one character and not one byte: Á takes two bytes in UTF-8, and
    // Álamo and álamo must both match.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE sCliente LIKE '_LAMO'")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE sCliente = 'ÁLAMO'")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE sCliente = 'alamo'")).toInt(), 0);  // accents count
    const QStringList ordered = column(QStringLiteral("SELECT UPPER(sCliente) FROM Clientes ORDER BY sCliente"));
    // Á sorts with A here. By code point it would come after Z, and ZORRO could not be last.
    EXPECT_EQ(ordered.mid(0, 2), (QStringList{"ÁLAMO", "ÁLAMO"}));
    EXPECT_EQ(ordered.last(), QStringLiteral("ZORRO"));
    // Ñ follows N as a letter of its own, so NUBE comes before ÑU.
    EXPECT_LT(ordered.indexOf(QStringLiteral("NUBE")), ordered.indexOf(QStringLiteral("ÑU")));
}

// A yes/no column takes any number: zero, Null or no value reads as No, the rest as Yes, and Yes
// is stored as 1.
TEST_F(PgEngineTest, YesNoColumnsKeepBitSemantics)
{
    createClientes();
    exec(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('uno', 1)"));
    exec(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('menos uno', -1)"));
    exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('sin valor')"));
    exec(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('nulo', NULL)"));
    exec(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('cinco', 5)"));
    const AdoRecordsetPtr rs = conn.Execute(QStringLiteral("SELECT bActivo FROM Clientes ORDER BY nIdCliente"));
    QVariantList values;
    for (; !rs->Eof(); rs->MoveNext())
        values.append(rs->Fields(0).Value());
    // In order of insertion the column was given 1, -1, nothing, NULL and 5.
    EXPECT_EQ(values, (QVariantList{true, true, false, false, true}));
    // The record set stands past its last row here; the type belongs to the column and can still
    // be read.
    EXPECT_EQ(rs->Fields(0).Type(), adBoolean);
    // Three rows equal 1 because -1 and 5 were stored as 1. Comparing with 1 and comparing with
    // <>0 must therefore pick the same rows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE bActivo=1")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE bActivo<>0")).toInt(), 3);
    EXPECT_EQ(exec(QStringLiteral("UPDATE Clientes SET bActivo = -1 WHERE bActivo = 0")), 2);
    // Five rows holding 1 add up to 5. Kept as written they would be 1, -1, -1, -1 and 5, which
    // gives 3.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(bActivo) FROM Clientes")).toInt(), 5);  // stored as 1
    // A column added later behaves the same.
    exec(QStringLiteral("ALTER TABLE Clientes ADD bOcasional bit"));
    exec(QStringLiteral("UPDATE Clientes SET bOcasional = 7 WHERE sCliente = 'uno'"));
    // The 7 counts as 1, and the four rows that were there before the column was added hold 0 and
    // not Null.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(bOcasional) FROM Clientes")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT bOcasional FROM Clientes WHERE sCliente = 'nulo'")), QVariant(false));
}

TEST_F(PgEngineTest, FailedStatementInsideATransactionThenRollbackLeavesNothing)
{
    createClientes();
    conn.BeginTrans();
    exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('antes')"));
    qint32 number = 0;
    // PostgreSQL by itself refuses further statements in a transaction once one has failed, until
    // it is rolled back. The engine has to undo the failed statement alone for the next insert to
    // work.
    messageOf([&] { exec(QStringLiteral("INSERT INTO NoExiste (x) VALUES (1)")); }, &number);
    EXPECT_EQ(number, errNoTable);
    // The transaction is still usable, as on SQL Server.
    exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('despues')"));
    // Counts 'antes' and 'despues', the rows on both sides of the failure. The rollback then has
    // to remove both.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toInt(), 2);
    conn.RollbackTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toInt(), 0);

    // A commit after a failed statement keeps the statements that worked.
    conn.BeginTrans();
    exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('uno')"));
    // messageOf leaves number alone when nothing fails, so the value of the first failure is
    // cleared.
    number = 0;
    // Inserts the id of the existing row a second time, which breaks the primary key. The
    // statement is valid SQL and fails while it runs, unlike the missing table above.
    messageOf([&] { exec(QStringLiteral("INSERT INTO Clientes (nIdCliente, sCliente) SELECT nIdCliente, 'choca' FROM Clientes")); },
              &number);
    EXPECT_EQ(number, errIntegrityViolation);
    exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('dos')"));
    conn.CommitTrans();
    EXPECT_EQ(column(QStringLiteral("SELECT sCliente FROM Clientes ORDER BY nIdCliente")),
              (QStringList{"uno", "dos"}));
}

TEST_F(PgEngineTest, InsideATransactionEveryKindOfStatementGivesItsOwnResultAndFailsAlone)
{
    createClientes();
    // The engine behind conn, so direct calls share its session and transaction with exec.
    AdoEngine* engine = conn.engine();
    conn.BeginTrans();
    EXPECT_EQ(exec(QStringLiteral("INSERT INTO Clientes (sCliente, dAlta) SELECT 'a', 1 UNION ALL SELECT 'b', 2")), 2);
    // The closing semicolon must not change the count; neither must the comment at the end of the
    // next statement, which would swallow text added after it on the same line.
    EXPECT_EQ(exec(QStringLiteral("UPDATE Clientes SET nSaldo = 1 WHERE dAlta = 2;")), 1);
    EXPECT_EQ(exec(QStringLiteral("UPDATE Clientes SET nSaldo = 2 -- the whole table")), 2);
    // The value holds a quote, a semicolon and a comment mark. Bound to the ? it is plain data,
    // and the read below must return it unchanged.
    EXPECT_EQ(engine->execute(QStringLiteral("INSERT INTO Clientes (sCliente, dAlta) VALUES (?, ?)"),
                              {QStringLiteral("c'; --"), 3})
                  .recordsAffected,
              1);
    // dAlta is 1 for a, 2 for b and 3 for the bound row, so two rows come back, the bound one
    // second.
    const AdoResult rows = engine->execute(QStringLiteral("SELECT sCliente FROM Clientes WHERE dAlta >= ? ORDER BY dAlta"), {2});
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[1][0].toString(), QStringLiteral("c'; --"));
    // A batch of statements runs whole, each part in the same savepoint.
    exec(QStringLiteral("INSERT INTO Clientes (sCliente, dAlta) VALUES ('d', 4); INSERT INTO Clientes (sCliente, dAlta) VALUES ('e', 5)"));

    // They fail in different ways: bad syntax, a missing table, a broken constraint, and a batch
    // whose first INSERT is good. That first insert must be undone with the rest, so 'f' may not
    // show up in the final list.
    const char* failing[] = {
        "SELEC * FROM Clientes",
        "INSERT INTO NoExiste (x) VALUES (1)",
        "INSERT INTO Clientes (nIdCliente) VALUES (NULL)",
        "INSERT INTO Clientes (sCliente) VALUES ('f'); INSERT INTO NoExiste (x) VALUES (1)",
    };
    for (const char* sql : failing)
        EXPECT_FALSE(messageOf([&] { exec(QString::fromLatin1(sql)); }).isEmpty()) << sql;
    // The text cannot become the int that dAlta needs, so a statement with bound values fails
    // inside the transaction too, and 'g' must leave no row.
    EXPECT_FALSE(messageOf([&] {
                     engine->execute(QStringLiteral("INSERT INTO Clientes (sCliente, dAlta) VALUES (?, ?)"),
                                     {QStringLiteral("g"), QStringLiteral("no es un número")});
                 }).isEmpty());
    EXPECT_EQ(exec(QStringLiteral("DELETE FROM Clientes WHERE dAlta = 1")), 1);
    conn.CommitTrans();
    // Row a was deleted, and f and g belonged to failed statements. What is left shows that the
    // failures took nothing else with them.
    EXPECT_EQ(column(QStringLiteral("SELECT sCliente FROM Clientes ORDER BY dAlta")),
              (QStringList{"b", "c'; --", "d", "e"}));
}

// Reads of the server's own catalog and of another schema's tables return
// columns of relations the engine has not learnt; inside a transaction they
// run with their savepoint, and the session must come out of them whole.
TEST_F(PgEngineTest, CatalogReadsInsideATransactionLeaveTheSessionUsable)
{
    createClientes();
    exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('Ana')"));
    exec(QStringLiteral("CREATE SCHEMA sucursal"));
    conn.engine()->executeNative(QStringLiteral("CREATE TABLE sucursal.notas (snota text)"));
    conn.engine()->executeNative(QStringLiteral("INSERT INTO sucursal.notas VALUES ('nota')"));
    // The first read of a relation learns it; the batch's error after it is not lost.
    EXPECT_FALSE(messageOf([&] { exec(QStringLiteral("SELECT * FROM pg_namespace; INSERT INTO NoExiste (x) VALUES (1)")); })
                     .isEmpty());
    // Paired with expected by position: reads[k] must return the single value expected[k].
    const QString reads[] = {
        QStringLiteral("SELECT datname FROM pg_database WHERE datname = '%1'").arg(database),
        QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_name = 'Clientes'"),
        QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = pg_backend_pid()"),
        QStringLiteral("SELECT snota FROM sucursal.notas"),
    };
    const QString expected[] = {database, QStringLiteral("Clientes"), QStringLiteral("1"), QStringLiteral("nota")};
    AdoConnection other;
    open(other);
    // If a row lock were left behind, the UPDATE of this session would wait for it without end.
    // With the limit it fails after five seconds and the test reports it.
    other.engine()->executeNative(QStringLiteral("SET lock_timeout = '5s'"));
    for (int k = 0; k < int(std::size(reads)); ++k) {
        SCOPED_TRACE(reads[k].toStdString());
        conn.BeginTrans();
        // Writes k into the row, so the value read after the failed statement shows whether the
        // transaction's work is still there. It also takes the row lock that is checked further
        // down.
        exec(QStringLiteral("UPDATE Clientes SET nSaldo = %1 WHERE nIdCliente = 1").arg(k));
        EXPECT_EQ(column(reads[k]), QStringList{expected[k]});
        // A statement that fails after it fails alone.
        EXPECT_FALSE(messageOf([&] { exec(QStringLiteral("SELECT * FROM sucursal.NoExiste")); }).isEmpty());
        EXPECT_EQ(scalar(QStringLiteral("SELECT nSaldo FROM Clientes")).toInt(), k);
        // Undoes the update and must release its lock. The same read is then repeated outside a
        // transaction, where it has to give the same value.
        conn.RollbackTrans();
        EXPECT_EQ(column(reads[k]), QStringList{expected[k]});
        // The row lock went with the transaction.
        qint64 affected = 0;
        EXPECT_NO_THROW(other.Execute(QStringLiteral("UPDATE Clientes SET sCliente = 'Ana %1'").arg(k), affected));
        EXPECT_EQ(affected, 1);
    }
    // There are four reads, so the last k is 3 and the other session's final update wrote 'Ana 3'.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sCliente FROM Clientes")).toString(), QStringLiteral("Ana 3"));
}

// A session the server ended is opened again; the statement that found it
// so fails with the provider's network error and its transaction is gone.
TEST_F(PgEngineTest, ABrokenSessionIsOpenedAgainAndTheCallerTold)
{
    createClientes();
    exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('Ana')"));
    AdoConnection other;
    open(other);
    // Process number of conn's own session, used first to end that session and later to see that a
    // new one took its place.
    const QString pid = scalar(QStringLiteral("SELECT pg_backend_pid()")).toString();
    conn.BeginTrans();
    exec(QStringLiteral("UPDATE Clientes SET nSaldo = 5"));
    // The second argument makes the server wait up to 5000 ms for the session to end. Without it
    // the next statement might still meet a living session.
    other.Execute(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(pid));
    // This statement is not repeated quietly on a new session: the earlier update of its
    // transaction is lost, and the caller has to learn of it.
    EXPECT_EQ(messageOf([&] { exec(QStringLiteral("UPDATE Clientes SET nSaldo = 6")); }).toStdString(),
              "[DBNETLIB][ConnectionWrite (send()).]General network error. Check your network documentation.");
    // A commit that succeeded here would tell the caller that nSaldo = 5 had been kept.
    EXPECT_EQ(messageOf([&] { conn.CommitTrans(); }).toStdString(),
              "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
    EXPECT_NE(scalar(QStringLiteral("SELECT pg_backend_pid()")).toString(), pid);
    // Neither 5 nor 6 was stored: the first went with the ended session and the second did not
    // run.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE nSaldo IS NULL")).toInt(), 1);
    conn.BeginTrans();
    exec(QStringLiteral("UPDATE Clientes SET nSaldo = 7"));
    conn.CommitTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT nSaldo FROM Clientes")).toInt(), 7);
}

TEST_F(PgEngineTest, RecordsAffectedAndErrorClasses)
{
    createClientes();
    // Gives one row with dAlta 1 and two with dAlta 2, which the counts below build on.
    EXPECT_EQ(exec(QStringLiteral("INSERT INTO Clientes (sCliente, dAlta) SELECT 'a', 1 UNION ALL SELECT 'b', 2 "
                                  "UNION ALL SELECT 'c', 2")),
              3);
    EXPECT_EQ(exec(QStringLiteral("UPDATE Clientes SET nSaldo = 1 WHERE dAlta = 2")), 2);
    // A DELETE that finds nothing reports 0, not the -1 given for a SELECT further down.
    EXPECT_EQ(exec(QStringLiteral("DELETE FROM Clientes WHERE dAlta = 99")), 0);
    EXPECT_EQ(exec(QStringLiteral("DELETE  FROM Clientes WHERE dAlta = 1")), 1);
    qint64 affected = 0;
    const AdoRecordsetPtr rs = conn.Execute(QStringLiteral("SELECT * FROM Clientes"), affected);
    // A read changes no rows and reports -1; the number of rows it returned is in RecordCount.
    EXPECT_EQ(affected, -1);
    EXPECT_EQ(rs->RecordCount(), 2);

    struct Case
    {
        const char* sql;
        // Error number the application sees, whatever the wording of the message.
        qint32 number;
    };
    // REPLICATE makes 51 characters for sLock, one more than its nvarchar(50) takes, and that
    // counts as overflow. A missing column has no class of its own here and gives errUnspecified,
    // while a missing table gives errNoTable.
    const Case cases[] = {
        {"SELECT * FROM NoExiste", errNoTable},
        {"SELEC * FROM Clientes", errSyntax},
        {"INSERT INTO Clientes (nIdCliente) VALUES (NULL)", errIntegrityViolation},
        {"INSERT INTO Clientes (sLock) VALUES (REPLICATE('x', 51))", errDataOverflow},
        {"SELECT NoColumn FROM Clientes", errUnspecified},
    };
    for (const Case& c : cases) {
        qint32 number = 0;
        const QString message = messageOf([&] { exec(QString::fromLatin1(c.sql)); }, &number);
        EXPECT_EQ(number, c.number) << c.sql << " -> " << message.toStdString();
        EXPECT_FALSE(message.isEmpty());
        // No message may carry the login's password, whichever class the error has.
        EXPECT_FALSE(message.contains(server.password));
    }
}

TEST_F(PgEngineTest, SqlServerFunctionsOverTextsAndNumbers)
{
    // dFactura is a whole number of the form year, month, day, so LEFT, RIGHT and SUBSTRING have
    // to accept numbers: on 20240315 they give 2024, 15 and 03.
    exec(QStringLiteral("CREATE TABLE Facturas (nIdFactura int IDENTITY(1,1), dFactura int, sNumero nvarchar(20), "
                        "nTotal float)"));
    exec(QStringLiteral("INSERT INTO Facturas (dFactura, sNumero, nTotal) VALUES (20240315, 'A-0012  ', 10.255)"));
    exec(QStringLiteral("INSERT INTO Facturas (dFactura, sNumero, nTotal) VALUES (20231231, 'b-7', 3)"));
    // LEFT gives a text that is compared with the number 2024, a mix PostgreSQL does not accept
    // without some help.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE LEFT(dFactura,4)=2024")).toInt(), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT LEFT(dFactura,4) AS [Año] FROM Facturas GROUP BY LEFT(dFactura,4) "
                                    "ORDER BY LEFT(dFactura,4)")),
              (QStringList{"2023", "2024"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT RIGHT(dFactura, 2) FROM Facturas WHERE nIdFactura = 1")).toString(),
              QStringLiteral("15"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUBSTRING(dFactura, 5, 2) FROM Facturas WHERE nIdFactura = 1")).toString(),
              QStringLiteral("03"));
    // The text is 'A-0012' with two blanks after it. LEN leaves trailing blanks out, so it gives 6
    // and not 8.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LEN(sNumero) FROM Facturas WHERE nIdFactura = 1")).toInt(), 6);
    // Positions count from 1: in 'A-0012' the first 0 is the third character. With a start of 4,
    // as checked below, the search finds the second 0 and still reports its place in the whole
    // text, 4.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CHARINDEX('0', sNumero) FROM Facturas WHERE nIdFactura = 1")).toInt(), 3);
    // 'B' is found in 'b-7', so the search ignores case like the comparisons do.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CHARINDEX('B', sNumero) FROM Facturas WHERE nIdFactura = 2")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CHARINDEX('0', sNumero, 4) FROM Facturas WHERE nIdFactura = 1")).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CHARINDEX('z', sNumero) FROM Facturas WHERE nIdFactura = 1")).toInt(), 0);
    // Between texts + joins them; between numbers, as in nTotal + 1 below, it must still add.
    EXPECT_EQ(scalar(QStringLiteral("SELECT UPPER(sNumero) + '/' + LOWER(N'ÑA') FROM Facturas WHERE nIdFactura = 2"))
                  .toString(),
              QStringLiteral("B-7/ña"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT nTotal + 1 FROM Facturas WHERE nIdFactura = 2")).toDouble(), 4.0);
    // SUBSTRING takes '0012', and the cast reads it as the number 12. A text that holds no number,
    // like the 'x' below, gives 0 and not an error.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(SUBSTRING(sNumero, 3, 4) AS SQL_VARIANT) FROM Facturas "
                                    "WHERE nIdFactura = 1"))
                  .toDouble(),
              12.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST('x' AS SQL_VARIANT)")).toDouble(), 0.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONVERT(varchar(4), dFactura) FROM Facturas WHERE nIdFactura = 2"))
                  .toString(),
              QStringLiteral("2023"));
    // PostgreSQL's own round with a number of digits takes numeric and not double precision, so a
    // float column needs a conversion on the way.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ROUND(nTotal, 2) FROM Facturas WHERE nIdFactura = 1")).toDouble(), 10.26);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE sNumero LIKE 'A%'")).toInt(), 1);
    const QDateTime now = scalar(QStringLiteral("SELECT GETDATE()")).toDateTime();
    // Ten minutes allow for server and client clocks that differ, while a time taken in a zone an
    // hour away would still fail.
    EXPECT_LT(qAbs(now.secsTo(QDateTime::currentDateTime())), 600);
}

// Runs definitions in the forms written for SQL Server, checks through types, sizes and values
// what became of the columns, then tries the unique index and removes parts again.
TEST_F(PgEngineTest, TableDefinitionsOfTheSuiteRunAsWritten)
{
    // Forms the schema tool and the data object write on SQL Server.
    const char* statements[] = {
        "CREATE TABLE [dbo].[Email] (nIdEmail int IDENTITY(1,1) NOT NULL, sLock nvarchar(50) COLLATE "
        "Modern_Spanish_CI_AS NULL, nIdUsuario int NULL, dEnvio int NULL, sNota SQL_VARIANT(50), "
        "dAlta datetime DEFAULT (GETDATE()), CONSTRAINT PK_Email PRIMARY KEY CLUSTERED (nIdEmail)) ON [PRIMARY]",
        "CREATE TABLE Copia (nIdCopia INT, nCorto SMALLINT, nDoble FLOAT, bSi BIT, nDec DECIMAL, sTexto CHAR(20), "
        "mTexto TEXT)",
        "ALTER TABLE email ADD sAsunto nvarchar(150), bLeido bit",
        "ALTER TABLE Email ALTER COLUMN nIdUsuario nvarchar(10) NULL",
        "ALTER TABLE Email ALTER COLUMN dEnvio bit",
        "CREATE UNIQUE NONCLUSTERED INDEX IX_Email_Asunto ON Email (sAsunto DESC, sLock)",
        "INSERT INTO Email (sLock, nIdUsuario, dEnvio, sNota, sAsunto) VALUES ('L', '12', 4, N'nota', N'hola')",
    };
    // The statements build on each other: the ALTERs and the index need Email, and the INSERT
    // needs the altered columns. On an exception the translated text is printed next to the input.
    for (const char* sql : statements)
        EXPECT_NO_THROW(exec(QString::fromUtf8(sql))) << sql << "\n  -> "
                                                       << conn.engine()->nativeSql(QString::fromUtf8(sql)).toStdString();
    const AdoRecordsetPtr rs = conn.Execute(QStringLiteral(
        "SELECT nIdEmail, nIdUsuario, dEnvio, sNota, bLeido, dAlta FROM Email"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().toInt(), 1);
    // nIdUsuario began as int and was altered to nvarchar(10), which shows in its type, its size
    // and the text '12'.
    EXPECT_EQ(rs->Fields(1).Type(), adVarWChar);
    EXPECT_EQ(rs->Fields(1).DefinedSize(), 10);
    EXPECT_EQ(rs->Fields(1).Value().toString(), QStringLiteral("12"));
    EXPECT_EQ(rs->Fields(2).Type(), adBoolean);
    EXPECT_EQ(rs->Fields(2).Value(), QVariant(true));  // 4 written into a column turned yes/no
    // The 50 comes from SQL_VARIANT(50), which is accepted as a column type with a length.
    EXPECT_EQ(rs->Fields(3).DefinedSize(), 50);
    // The INSERT did not name bLeido; a yes/no column then holds No. dAlta was left out too and
    // got its value from DEFAULT (GETDATE()).
    EXPECT_EQ(rs->Fields(4).Value(), QVariant(false));
    EXPECT_TRUE(rs->Fields(5).Value().toDateTime().isValid());
    qint32 number = 0;
    // The index covers sAsunto and sLock. The pair ('HOLA', 'l') differs from the stored ('hola',
    // 'L') in case alone and must be refused.
    messageOf([&] { exec(QStringLiteral("INSERT INTO Email (sAsunto, sLock) VALUES ('HOLA', 'l')")); }, &number);
    EXPECT_EQ(number, errIntegrityViolation);  // the unique index, without regard to case
    // Leaves both indexed columns Null and is accepted once. PostgreSQL's unique indexes treat
    // Nulls as different by default, so refusing the second such row takes extra care.
    exec(QStringLiteral("INSERT INTO Email (sAsunto) VALUES (NULL)"));
    number = 0;
    messageOf([&] { exec(QStringLiteral("INSERT INTO Email (sAsunto) VALUES (NULL)")); }, &number);
    EXPECT_EQ(number, errIntegrityViolation);  // one Null only, as on SQL Server

    // Written as table and index name, SQL Server's way. As a schema change it reports -1.
    EXPECT_EQ(exec(QStringLiteral("DROP INDEX Email.IX_Email_Asunto")), -1);
    exec(QStringLiteral("INSERT INTO Email (sAsunto) VALUES ('HOLA')"));
    exec(QStringLiteral("ALTER TABLE Email DROP COLUMN bLeido"));
    // dEnvio is a yes/no column since the ALTER, so a Null assigned by UPDATE counts as No and the
    // sum is 0.
    exec(QStringLiteral("UPDATE Email SET dEnvio = NULL"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(dEnvio) FROM Email")).toInt(), 0);
    exec(QStringLiteral("SELECT * INTO EmailCopia FROM Email"));
    // The table came from SELECT INTO, with no CREATE TABLE to take the spelling from, and is read
    // here in lower case.
    EXPECT_EQ(fieldNames(QStringLiteral("SELECT * FROM emailcopia")).first(), QStringLiteral("nIdEmail"));
    exec(QStringLiteral("DROP TABLE EmailCopia"));
    exec(QStringLiteral("DROP TABLE copia"));
    // Email is what remains, so both DROP TABLE statements found their table, one of them written
    // in lower case.
    EXPECT_EQ(conn.engine()->tableNames(), QStringList{"Email"});
}

// Two engines lock one row each and then ask for the other's. PostgreSQL ends such a cycle by
// failing one of them; that one must lose its whole transaction and the other must be able to
// commit.
TEST_F(PgEngineTest, DeadlockVictimLosesItsTransactionAsOnSqlServer)
{
    createClientes();
    exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('uno')"));
    exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('dos')"));
    AdoConnectParams p;
    p.dataSource = server.serverName();
    p.initialCatalog = database;
    p.user = server.user;
    p.password = server.password;
    // Two engines mean two sessions. One is used by the extra thread and one by the test's own
    // thread while both are waiting.
    PgEngine a, b;
    a.open(p);
    b.open(p);
    a.beginTrans();
    b.beginTrans();
    // a now holds row 1 and b row 2, and both keep their lock until their transaction ends.
    a.execute(QStringLiteral("UPDATE Clientes SET nSaldo = 1 WHERE nIdCliente = 1"));
    b.execute(QStringLiteral("UPDATE Clientes SET nSaldo = 2 WHERE nIdCliente = 2"));
    QString errorA, errorB;
    // Asks for row 2 and waits, since b holds it. It needs a thread of its own because the call
    // does not return while it waits.
    std::thread t([&] {
        try {
            a.execute(QStringLiteral("UPDATE Clientes SET nSaldo = 1 WHERE nIdCliente = 2"));
        } catch (const Q4Error& e) {
            errorA = e.Description();
        }
    });
    // Gives the thread time to start waiting. The outcome does not rest on it: the first locks are
    // held already, so the cycle closes whichever request comes second.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    try {
        b.execute(QStringLiteral("UPDATE Clientes SET nSaldo = 2 WHERE nIdCliente = 1"));
    } catch (const Q4Error& e) {
        errorB = e.Description();
    }
    // errorA is written by the thread, so it may be read after the join and not before.
    t.join();
    // The two must differ: both empty would mean no deadlock, both filled that neither transaction
    // survived.
    ASSERT_NE(errorA.isEmpty(), errorB.isEmpty()) << "exactly one victim";
    // An empty errorA means that a got through, so b is the victim.
    PgEngine& victim = errorA.isEmpty() ? b : a;
    PgEngine& survivor = errorA.isEmpty() ? a : b;
    // An ordinary failed statement leaves its transaction open. A deadlock victim has none left,
    // so the commit is refused.
    EXPECT_EQ(messageOf([&] { victim.commitTrans(); }),
              QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    survivor.commitTrans();
    // The survivor updated both rows, a writing 1 and b writing 2, so the two rows must hold the
    // same number.
    const QString expected = &survivor == &a ? QStringLiteral("1") : QStringLiteral("2");
    EXPECT_EQ(column(QStringLiteral("SELECT nSaldo FROM Clientes ORDER BY nIdCliente")),
              (QStringList{expected, expected}));
}

TEST_F(PgEngineTest, TablesMadeByAnotherConnectionAreFoundInAnyCase)
{
    AdoConnection other;
    open(other);
    // Made after conn was opened, so conn cannot have known the table from the start and has to
    // find it when a statement names it.
    other.Execute(QStringLiteral("CREATE TABLE Mascotas (nIdMascota int IDENTITY(1,1), sMascota nvarchar(50), bVivo bit)"));
    other.Execute(QStringLiteral("INSERT INTO Mascotas (sMascota) VALUES ('Tor')"));
    const AdoRecordsetPtr rs = conn.Execute(QStringLiteral("SELECT NIDMASCOTA, smascota, bVivo FROM mascotas"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Name(), QStringLiteral("nIdMascota"));
    EXPECT_EQ(rs->Fields(1).Value().toString(), QStringLiteral("Tor"));
    EXPECT_EQ(rs->Fields(2).Type(), adBoolean);
    // Shows the text sent to the server: after the read above, both names carry the spelling the
    // other connection gave them.
    EXPECT_EQ(conn.engine()->nativeSql(QStringLiteral("SELECT smascota FROM mascotas")),
              QStringLiteral("SELECT \"sMascota\" FROM \"Mascotas\""));
}

TEST_F(PgEngineTest, TablesGoToTheSchemaTheConnectionNamesOrPublic)
{
    // Made on conn, which names no schema, so the table lands in public.
    createClientes();
    exec(QStringLiteral("CREATE SCHEMA sucursal"));
    AdoConnection named;
    named.Open(TestDatabases::sqlServerConnectionString(database) + QStringLiteral(";Schema=sucursal"), server.user,
               server.password);
    // Clientes exists in public, but a connection that names a schema lists the tables of that
    // schema alone.
    EXPECT_TRUE(named.engine()->tableNames().isEmpty());
    named.Execute(QStringLiteral("CREATE TABLE Mascotas (nIdMascota int IDENTITY(1,1), sMascota nvarchar(50))"));
    EXPECT_EQ(named.engine()->tableNames(), QStringList{QStringLiteral("Mascotas")});
    // Asked of the server's catalog, to see where the table really is and not where the engine
    // believes it to be.
    EXPECT_EQ(column(QStringLiteral("SELECT table_schema FROM information_schema.tables WHERE table_name = 'Mascotas'")),
              QStringList{QStringLiteral("sucursal")});
    EXPECT_EQ(conn.engine()->tableNames(), QStringList{QStringLiteral("Clientes")});

    // The first schema does not exist; the second holds the engine's own support objects. Both
    // must be refused, with the schema's name in quotes in the message.
    for (const char* schema : {"ninguno", "orvela"}) {
        AdoConnection refused;
        try {
            refused.Open(TestDatabases::sqlServerConnectionString(database) + QStringLiteral(";Schema=")
                             + QLatin1String(schema),
                         server.user, server.password);
            ADD_FAILURE() << "opened on schema " << schema;
        } catch (const Q4Error& e) {
            EXPECT_TRUE(e.Description().contains(QStringLiteral("\"%1\"").arg(QLatin1String(schema))))
                << e.Description().toStdString();
        }
    }
}

TEST_F(PgEngineTest, InterruptStopsARunningStatementFromAnotherThread)
{
    PgEngine engine;
    AdoConnectParams p;
    p.dataSource = server.serverName();
    p.initialCatalog = database;
    p.user = server.user;
    p.password = server.password;
    engine.open(p);
    // Set by the worker and read by the loop at the same time, hence atomic. message is a plain
    // string and is read after the join.
    std::atomic<bool> done{false};
    QString message;
    std::thread worker([&] {
        try {
            // Sleeps far longer than the test is willing to wait, so an early return means the
            // statement was stopped.
            engine.execute(QStringLiteral("SELECT pg_sleep(60)"));
        } catch (const Q4Error& e) {
            message = e.Description();
        }
        // Reached whether the statement failed or ran to its end, so the loop does not go on
        // without need.
        done = true;
    });
    // Asks again every 50 ms, because a first call may come before the statement is running and
    // find nothing to stop. 600 rounds make about 30 seconds, half of the sleep.
    for (int i = 0; i < 600 && !done; ++i) {
        engine.interrupt();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    worker.join();
    EXPECT_TRUE(message.contains(QStringLiteral("cancel"))) << message.toStdString();
    // The connection stays usable.
    EXPECT_EQ(engine.execute(QStringLiteral("SELECT 1")).rows.value(0).value(0).toInt(), 1);
    engine.close();
}

// A clinic's login owns its database but is no superuser: the support schema
// installs with the owner's rights alone.
TEST(PgEngineOwnerTest, DatabaseOwnerWithoutSuperuserRightsCanUseTheServer)
{
    // The fixture is not used, since here the database has to belong to a role made for the test.
    // Without a cluster the test fails and is not skipped.
    QString why;
    ASSERT_TRUE(TestDatabases::pgAvailable(why)) << why.toStdString();
    const TestDatabases::PgServer s = TestDatabases::pgServer();
    // Named variables keep the bytes alive: the values array holds pointers into them until the
    // connection is made.
    const QByteArray host = s.host.toUtf8(), port = QByteArray::number(s.port), user = s.user.toUtf8(),
                     password = s.password.toUtf8();
    // keys and values are read in parallel up to the null entry. The connection goes to the
    // postgres database, because the new one does not exist yet.
    const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char* values[] = {host.constData(), port.constData(), user.constData(), password.constData(), "postgres",
                            nullptr};
    PGconn* admin = PQconnectdbParams(keys, values, 0);
    ASSERT_EQ(PQstatus(admin), CONNECTION_OK);
    // Roles belong to the whole cluster and not to one database, so a random part keeps runs from
    // meeting each other's names.
    const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString role = QStringLiteral("orvela_owner_") + suffix;
    const QString db = QStringLiteral("orvela_owned_") + suffix;
    // Contains a semicolon, which also separates settings in a connection string, so the login
    // works just if the password is taken whole.
    const QString rolePassword = QStringLiteral("Pw;") + suffix;
    // Sends one statement per call, as CREATE DATABASE and DROP DATABASE cannot run inside a
    // transaction block. A failure is recorded but does not stop the test, so the drops at the end
    // are still tried.
    const auto run = [&](const QString& sql) {
        PGresult* r = PQexec(admin, sql.toUtf8().constData());
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(admin);
        PQclear(r);
    };
    run(QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER PASSWORD '%2'").arg(role, rolePassword));
    // The role must exist first, as it becomes the owner. template0 allows an encoding that
    // differs from the cluster's usual one.
    run(QStringLiteral("CREATE DATABASE %1 OWNER %2 TEMPLATE template0 ENCODING 'UTF8'").arg(db, role));
    {
        AdoConnection c;
        // Opened as the owner, not as the administrator, so what the engine installs here is
        // installed with the owner's rights.
        c.Open(TestDatabases::sqlServerConnectionString(db), role, rolePassword);
        c.Execute(QStringLiteral("CREATE TABLE Translator( sEspanol nvarchar(255),sEnglish nvarchar(255),"
                                 "sPortugues nvarchar(255) );"));
        // The translation of an index also calls fold_index from the support schema, so the owner
        // must be able to run that too.
        c.Execute(QStringLiteral("CREATE NONCLUSTERED INDEX idx_Translator ON Translator(sEspanol);"));
        c.Execute(QStringLiteral("CREATE TABLE Usuarios (nIdUsuario int IDENTITY(1,1), sUsuario nvarchar(33), "
                                 "bActivo bit)"));
        c.Execute(QStringLiteral("INSERT INTO Usuarios (sUsuario, bActivo) VALUES ('Ana', -1)"));
        // Usuarios has one row, written with -1 and read as Yes; its identity value is 1.
        const AdoRecordsetPtr rs = c.Execute(QStringLiteral("SELECT bActivo, @@IDENTITY FROM Usuarios"));
        EXPECT_EQ(rs->Fields(0).Value(), QVariant(true));
        EXPECT_EQ(rs->Fields(1).Value().toInt(), 1);
        EXPECT_EQ(c.engine()->tableNames(), (QStringList{"Translator", "Usuarios"}));
        c.Close();
    }
    // FORCE ends sessions still connected, which would otherwise make the drop fail.
    run(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(db));
    // Comes after the database, because a role that still owns one cannot be dropped.
    run(QStringLiteral("DROP ROLE %1").arg(role));
    PQfinish(admin);
}

} // namespace

// A database made when yes/no columns were smallint widens them when the
// engine brings its support objects up to date: 99999 is then True, as on
// the embedded engine, and the values already stored stay.
TEST_F(PgEngineTest, YesNoColumnsOfAnOlderDatabaseTakeAnyNonZeroNumber)
{
    createClientes();
    exec(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('Ana', 1)"));
    // Ends the session before the support objects are changed underneath it; opening conn again
    // further down is what brings them up to date.
    conn.Close();
    // As these feed the values array by pointer, they have to live until the connection is made.
    const QByteArray host = server.host.toUtf8(), port = QByteArray::number(server.port), user = server.user.toUtf8(),
                     password = server.password.toUtf8(), dbname = database.toUtf8();
    const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char* values[] = {host.constData(), port.constData(), user.constData(), password.constData(),
                            dbname.constData(), nullptr};
    // A plain libpq session, so the statements below reach the server without being translated.
    PGconn* raw = PQconnectdbParams(keys, values, 0);
    ASSERT_EQ(PQstatus(raw), CONNECTION_OK);
    const QString s = PgDialect::supportSchema();
    const QString older = QStringLiteral(
        "DO $x$ DECLARE r record; BEGIN "
        "CREATE DOMAIN %1.bit_narrow AS smallint; "
        "FOR r IN SELECT a.attrelid::regclass AS tbl, a.attname FROM pg_attribute a "
        "WHERE a.atttypid = '%1.bit'::regtype AND NOT a.attisdropped LOOP "
        "EXECUTE format('ALTER TABLE %s ALTER COLUMN %I TYPE %1.bit_narrow', r.tbl, r.attname); END LOOP; "
        "DROP DOMAIN %1.bit; ALTER DOMAIN %1.bit_narrow RENAME TO bit; END $x$; "
        "CREATE OR REPLACE FUNCTION %1.dialect_version() RETURNS integer LANGUAGE sql AS 'SELECT 1';")
                              .arg(s);
    // Both statements go in one call; PQexec returns the result of the last, or of the one that
    // failed.
    PGresult* r = PQexec(raw, older.toUtf8().constData());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(raw);
    PQclear(r);
    PQfinish(raw);

    // Opening the connection is the step under test: the engine must notice the old support
    // objects and widen the column before the insert.
    open(conn);
    // A smallint ends at 32767, so 99999 can be taken just if the column was widened.
    exec(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('Luis', 99999)"));
    EXPECT_EQ(column(QStringLiteral("SELECT bActivo FROM Clientes ORDER BY nIdCliente")),
              (QStringList{QStringLiteral("true"), QStringLiteral("true")}));
    // Both rows equal 1: the one stored before the change and the one written as 99999.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE bActivo = 1")).toInt(), 2);
}
