/*
 * Runs SQL through an AdoConnection on a SQLite file and checks that results, types, error numbers
 * and schema come out as an Access database would give them. The main fixture opens a new file for
 * each test, creates two tables on the engine's raw handle, and then sends statements through
 * small helpers that return a count, one value, one column or an error number. A derived fixture
 * creates its table in Access SQL instead, so the translation of column types is exercised too.
 * Many tests run the same or nearly the same text twice, because statements and translations are
 * kept between calls and must follow changes of literals, rows and columns. Others take the native
 * path, where text goes to SQLite without translation.
 */
#include "AdoConnection.h"
#include "Currency.h"
#include "Q4Error.h"
#include "TestDatabases.h"
#include "VbVariant.h"
#include "sqlite/SqliteEngine.h"

#include <QFile>
#include <QLocale>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The declared types that the table definitions of the suite become in the
// file: the engine must read them back as the Access types they stand for.
const char* const nativeSchema = R"(
CREATE TABLE Clientes (
    nIdCliente INTEGER PRIMARY KEY AUTOINCREMENT,
    sLock VARCHAR(50) COLLATE JETNOCASE,
    sCliente VARCHAR(100) COLLATE JETNOCASE,
    bActivo BIT NOT NULL ON CONFLICT REPLACE DEFAULT 0,
    nSaldo DOUBLE,
    mNotas LONGTEXT COLLATE JETNOCASE,
    dAlta INTEGER,
    nImporte CURRENCY,
    tAlta DATETIME,
    nVisitas SMALLINT);
CREATE TABLE Mascotas (
    nIdMascota INTEGER PRIMARY KEY AUTOINCREMENT,
    nIdCliente INTEGER,
    sMascota VARCHAR(50) COLLATE JETNOCASE);
)";

// Run on the engine's own handle, as another program writing the file would:
// the collation JETNOCASE exists only on connections of the engine.
void createNativeSchema(AdoConnection& conn)
{
    // The connection hands out its engine by a general type, and the raw sqlite3 handle is reached
    // through SqliteEngine. ASSERT_NE returns from the function it stands in, so this helper has
    // to return void.
    auto* engine = dynamic_cast<SqliteEngine*>(conn.engine());
    ASSERT_NE(engine, nullptr);
    char* message = nullptr;
    // One call runs both CREATE TABLE statements. The text goes straight to SQLite, so the
    // declared types reach the file exactly as written, without the translation that Execute
    // applies to Access SQL.
    const int rc = sqlite3_exec(engine->handle(), nativeSchema, nullptr, nullptr, &message);
    // An EXPECT rather than an ASSERT lets the function go on to release the message. SQLite
    // leaves the pointer null on success, hence the fallback text.
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    // SQLite allocated the message, so it must go back through sqlite3_free, which accepts null.
    sqlite3_free(message);
}

// GoogleTest builds a new fixture object for each test, so each one has its own file and
// connection. Tests lean on this: the first client added has nIdCliente 1, and table counts start
// from zero.
class SqliteEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path is kept because some tests open a second engine on the same file while conn is
        // still in use.
        file = TestDatabases::newSqliteFile();
        conn.Open(TestDatabases::jetConnectionString(file));
        // Must follow Open, since the schema is created on the handle of the opened engine and
        // names its collation JETNOCASE.
        createNativeSchema(conn);
    }

    AdoRecordsetPtr query(const QString& sql) { return conn.Execute(sql); }

    // Returns the count that Execute writes into its reference argument. For a text of several
    // statements it is the sum: two one-row INSERTs give 2. Statements that define tables give 0.
    qint64 exec(const QString& sql)
    {
        qint64 affected = 0;
        conn.Execute(sql, affected);
        return affected;
    }

    // An absent row and a Null value are different outcomes here. An aggregate over nothing still
    // yields a row, so its Null is returned as a value, while a query without rows records a test
    // failure. ADD_FAILURE is used because ASSERT macros cannot stand in a function that returns a
    // value.
    QVariant scalar(const QString& sql)
    {
        const AdoRecordsetPtr rs = query(sql);
        if (rs->Eof()) {
            ADD_FAILURE() << "no row from " << sql.toStdString();
            return QVariant();
        }
        return rs->Fields(0).Value();
    }

    // The first field of every row, as text.
    QStringList firstColumn(const QString& sql)
    {
        QStringList out;
        const AdoRecordsetPtr rs = query(sql);
        for (; !rs->Eof(); rs->MoveNext())
            out.append(rs->Fields(0).Value().toString());
        return out;
    }

    // Zero stands for success, so a test can also expect 0 to say that a statement must pass.
    // Exceptions other than Q4Error are not caught and end the test.
    qint32 errorNumber(const QString& sql)
    {
        try {
            conn.Execute(sql);
        } catch (const Q4Error& e) {
            return e.Number();
        }
        return 0;
    }

    // Inserts one row per name, in list order, so on a new table the ids run 1, 2, 3 and tests may
    // address rows by them. The name is pasted between quotes as it stands: a caller that wants an
    // apostrophe must double it, as in it''s, which is stored as it's.
    void addClients(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('%1')").arg(QString::fromUtf8(n)));
    }

    QString file;
    // Open for the length of a test. Tests that need a second writer use a separate SqliteEngine,
    // because transactions belong to a connection.
    AdoConnection conn;
};

// Gives the numeric id so that built-in types and types registered at run time, such as Currency,
// can be compared in the same way.
int typeId(const QVariant& v)
{
    return v.metaType().id();
}

// ---------------------------------------------------------------- opening

TEST(SqliteEngineOpen, MissingFileFailsAndCreatesNothing)
{
    const QString missing = TestDatabases::missingSqliteFile();
    AdoConnection conn;
    try {
        conn.Open(TestDatabases::jetConnectionString(missing));
        // FAIL returns from the test without throwing, so the handler below sees nothing but
        // errors raised by Open.
        FAIL() << "a missing database file opened";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errUnspecified);
        EXPECT_EQ(e.Description(), QStringLiteral("Could not find file '%1'.").arg(missing));
    }
    // SQLite's plain open call creates a file that does not exist. This check makes sure that a
    // mistyped path leaves no empty database behind.
    EXPECT_FALSE(QFile::exists(missing));
    // After a failed Open the connection must report itself closed, not half open.
    EXPECT_EQ(conn.State(), adStateClosed);
}

TEST(SqliteEngineOpen, FileThatIsNoDatabaseFails)
{
    const QString path = TestDatabases::missingSqliteFile();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file needs content: SQLite takes a file of zero length for a new, empty database. SQLite
    // also reads the header at first access rather than on opening the handle, so the error can
    // appear within Open only if Open already touches the file's content.
    f.write(QByteArray(4096, 'x'));
    f.close();
    AdoConnection conn;
    try {
        conn.Open(TestDatabases::jetConnectionString(path));
        FAIL() << "a file that is no database opened";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errUnspecified);
    }
}

TEST_F(SqliteEngineTest, OpensInWriteAheadLogMode)
{
    auto* engine = dynamic_cast<SqliteEngine*>(conn.engine());
    ASSERT_NE(engine, nullptr);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(engine->handle(), "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The text belongs to the statement and is valid until the next step or the finalize, so it is
    // compared before the statement is released.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
}

// ---------------------------------------------------------------- text comparison

TEST_F(SqliteEngineTest, EqualityIgnoresCaseOfEveryLetterButNotAccents)
{
    // Two pairs differ in one respect each: Arbol and árbol in the accent, the stored names and
    // the searched ones in case. A collation that folded accents would return both trees for
    // 'ARBOL'.
    addClients({"ñandú", "Arbol", "árbol", "Ñu"});
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCliente FROM Clientes WHERE sCliente = 'ÑANDÚ'")),
              QStringList{QStringLiteral("ñandú")});
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCliente FROM Clientes WHERE sCliente = 'ARBOL'")),
              QStringList{QStringLiteral("Arbol")});
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCliente FROM Clientes WHERE sCliente = 'ÁRBOL'")),
              QStringList{QStringLiteral("árbol")});
    // The two are ñandú and Ñu. Both begin with the same letter as 'ñ' once case is ignored and
    // are longer, so they sort after it, while Arbol and árbol sort before it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE sCliente > 'ñ'")).toInt(), 2);
    // DISTINCT and GROUP BY agree with =.
    addClients({"ÑANDÚ"});
    // Five rows are stored by now, but ñandú and ÑANDÚ count as one value, which leaves four.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT sCliente FROM Clientes)")).toInt(), 4);
}

// Queries that differ only in their literals, one after the other: each
// gives its own rows, whether its translation was kept from the one before
// or depends on the value (a yes/no column compared with a number).
TEST_F(SqliteEngineTest, QueriesThatDifferOnlyInTheirLiteralsGiveTheirOwnRows)
{
    addClients({"Ana", "Luis", "Marta"});
    // Stores -1 for Ana and Marta. Luis keeps the column's default of 0, so each side of the
    // yes/no tests below has known rows.
    exec(QStringLiteral("UPDATE Clientes SET bActivo = -1 WHERE sCliente <> 'Luis'"));
    // The second round repeats each text when its translation or statement may already be kept, so
    // a literal left over from an earlier query would show as a wrong row.
    for (int round = 0; round < 2; ++round) {
        for (const char* name : {"ANA", "luis", "Marta", "nadie"}) {
            // Nobody is called nadie, so that query must come back empty even though it has the
            // shape of the ones that found a row just before.
            const QStringList expected = QString::fromUtf8(name) == QLatin1String("nadie") ? QStringList()
                                                                                         : QStringList{QString::fromUtf8(name)};
            // The stored spelling comes back, not the searched one: 'ANA' finds Ana. Both sides
            // are therefore lowered before they are compared.
            EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCliente FROM Clientes WHERE sCliente = '%1' AND nIdCliente > 0")
                                      .arg(QString::fromUtf8(name)))
                          .join(QLatin1Char(',')).toLower(),
                      expected.join(QLatin1Char(',')).toLower());
        }
        for (int id = 1; id <= 3; ++id)
            EXPECT_EQ(scalar(QStringLiteral("SELECT nIdCliente FROM Clientes WHERE nIdCliente = %1").arg(id)).toInt(), id);
        EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCliente FROM Clientes WHERE bActivo = 0")), QStringList{QStringLiteral("Luis")});
        // The stored value is -1, yet comparing with 1 must find it: any non-zero number means
        // yes. The number in the text thus decides the translation, and a query with = 0 cannot
        // lend its translation to one with = 1.
        EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCliente FROM Clientes WHERE bActivo = 1 ORDER BY sCliente")),
                  (QStringList{QStringLiteral("Ana"), QStringLiteral("Marta")}));
        // Different from -1 means no, so Luis alone is left. A plain numeric comparison would also
        // return a row that held 1.
        EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCliente FROM Clientes WHERE bActivo <> -1")), QStringList{QStringLiteral("Luis")});
    }
}

// Accents count only where the letters are otherwise equal: Álamo comes before Arbol because l
// precedes r, and Arbol comes before árbol because the unaccented form goes first in a tie. Ñ is a
// letter of its own after n, which puts nube before ñandú.
TEST_F(SqliteEngineTest, OrderByFollowsSpanishOrderWithoutRegardToCase)
{
    addClients({"zorro", "Ñu", "oso", "nube", "árbol", "Álamo", "ñandú", "Arbol", "BARCO", "avión"});
    const QStringList expected = {QStringLiteral("Álamo"), QStringLiteral("Arbol"), QStringLiteral("árbol"),
                                  QStringLiteral("avión"), QStringLiteral("BARCO"), QStringLiteral("nube"),
                                  QStringLiteral("ñandú"), QStringLiteral("Ñu"),   QStringLiteral("oso"),
                                  QStringLiteral("zorro")};
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCliente FROM Clientes ORDER BY sCliente")), expected);
    // An index on the column sorts the same way.
    exec(QStringLiteral("CREATE INDEX ixCliente ON Clientes (sCliente)"));
    // The range condition on the indexed column lets the planner walk ixCliente instead of
    // sorting. The index is ordered by the column's collation, so its order must equal that of the
    // explicit sort above.
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCliente FROM Clientes WHERE sCliente >= '' ORDER BY sCliente")),
              expected);
}

// LIKE takes the Jet wildcards * ? # and bracket classes as well as the SQL ones % and _. Case is
// ignored, but accents are not.
TEST_F(SqliteEngineTest, LikeFollowsJetPatternsWithoutRegardToCase)
{
    addClients({"ñandú", "Ñu", "Arbol", "árbol", "Casa 12", "casa B", "[x]"});
    struct Case
    {
        const char* pattern;
        QStringList matches;
    };
    // 'casa ##' needs exactly two digits, so it finds Casa 12. 'casa [!0-9]' needs one character
    // that is no digit, so it finds casa B. A class may hold the bracket itself: '[[]x]' matches
    // the text [x]. '*Ú' finds ñandú but not Ñu, whose last letter has no accent.
    const Case cases[] = {
        {"ÑA*", {QStringLiteral("ñandú")}},
        {"ña%", {QStringLiteral("ñandú")}},
        {"?U", {QStringLiteral("Ñu")}},
        {"_u", {QStringLiteral("Ñu")}},
        {"a*", {QStringLiteral("Arbol")}},  // 'a' is not 'á'
        {"*RBOL", {QStringLiteral("Arbol"), QStringLiteral("árbol")}},
        {"casa ##", {QStringLiteral("Casa 12")}},
        {"casa [!0-9]", {QStringLiteral("casa B")}},
        {"[áa]rbol", {QStringLiteral("Arbol"), QStringLiteral("árbol")}},
        {"[[]x]", {QStringLiteral("[x]")}},
        {"*Ú", {QStringLiteral("ñandú")}},
    };
    for (const Case& c : cases) {
        // Ordering by id returns the matches in the order in which they were inserted, so the
        // expected lists can be written that way whatever the collation does.
        QStringList got = firstColumn(
            QStringLiteral("SELECT sCliente FROM Clientes WHERE sCliente LIKE '%1' ORDER BY nIdCliente")
                .arg(QString::fromUtf8(c.pattern)));
        EXPECT_EQ(got, c.matches) << c.pattern;
    }
    // The three are Ñu, árbol and [x]: the á of árbol is not an a. The other four names contain
    // the letter in one case or the other.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE sCliente NOT LIKE '*a*'")).toInt(), 3);
    // A comparison with Null is Null, neither true nor false. A matching function that returned 0
    // here would make NOT LIKE accept rows without a value.
    EXPECT_TRUE(vbIsNull(scalar(QStringLiteral("SELECT NULL LIKE 'a'"))));
}

// ---------------------------------------------------------------- values and types

TEST_F(SqliteEngineTest, DeclaredTypesGiveAdoTypesAndValues)
{
    // sLock is left out on purpose, to have a Null in a text column. The values are picked to show
    // losses: leading zeros in the memo and four decimals in the currency.
    exec(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo, nSaldo, mNotas, dAlta, nImporte, tAlta, nVisitas) "
                        "VALUES ('Ana', -1, 10.5, '0012', 20240115, 12.3456, '2024-01-15 10:30:00', 7)"));
    const AdoRecordsetPtr rs = query(QStringLiteral("SELECT * FROM Clientes"));
    ASSERT_FALSE(rs->Eof());
    struct Expect
    {
        const char* field;
        DataTypeEnum type;
        // The size that the field reports, in characters for the text columns and in bytes for the
        // fixed-size ones.
        qint32 size;
        // The type of the variant that Value returns, kept apart from the ADO type because a field
        // could announce one type and deliver another.
        int variantType;
    };
    // The order does not matter, as fields are looked up by name. The id of Currency comes from
    // the meta-type registry at run time, so it is not one of the QMetaType constants.
    const Expect expected[] = {
        {"nIdCliente", adInteger, 4, QMetaType::Int},
        {"sCliente", adVarWChar, 100, QMetaType::QString},
        {"bActivo", adBoolean, 2, QMetaType::Bool},
        {"nSaldo", adDouble, 8, QMetaType::Double},
        {"mNotas", adLongVarWChar, 536870910, QMetaType::QString},
        {"dAlta", adInteger, 4, QMetaType::Int},
        {"nImporte", adCurrency, 8, qMetaTypeId<Currency>()},
        {"tAlta", adDate, 8, QMetaType::QDateTime},
        {"nVisitas", adSmallInt, 2, QMetaType::Short},
    };
    for (const Expect& e : expected) {
        AdoField& f = rs->Fields(QString::fromLatin1(e.field));
        EXPECT_EQ(f.Type(), e.type) << e.field;
        EXPECT_EQ(f.DefinedSize(), e.size) << e.field;
        EXPECT_EQ(typeId(f.Value()), e.variantType) << e.field;
    }
    EXPECT_TRUE(rs->Fields(QStringLiteral("nIdCliente")).column().autoIncrement);
    EXPECT_EQ(rs->Fields(QStringLiteral("sCliente")).column().baseTable, QStringLiteral("Clientes"));
    // The leading zeros survive only while the value stays text. A column with numeric affinity in
    // SQLite would turn '0012' into 12.
    EXPECT_EQ(rs->Fields(QStringLiteral("mNotas")).Value().toString(), QStringLiteral("0012"));
    // Currency counts ten-thousandths, so 12.3456 has the raw value 123456.
    EXPECT_EQ(rs->Fields(QStringLiteral("nImporte")).Value().value<Currency>(), Currency::fromRaw(123456));
    EXPECT_EQ(rs->Fields(QStringLiteral("tAlta")).Value().toDateTime(),
              QDateTime(QDate(2024, 1, 15), QTime(10, 30)));
    EXPECT_TRUE(vbIsNull(rs->Fields(QStringLiteral("sLock")).Value()));
}

TEST_F(SqliteEngineTest, YesNoReadsAsBoolAndIsNeverNull)
{
    exec(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('uno', 1)"));
    exec(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('menos uno', -1)"));
    exec(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('cero', 0)"));
    exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('sin valor')"));
    // An explicit NULL does not fail the insert: ON CONFLICT REPLACE on the NOT NULL rule puts the
    // default in its place, so the row holds 0. The insert before it reaches the same 0 by
    // omitting the column.
    exec(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('nulo', NULL)"));
    const AdoRecordsetPtr rs = query(QStringLiteral("SELECT bActivo FROM Clientes ORDER BY nIdCliente"));
    QList<QVariant> values;
    for (; !rs->Eof(); rs->MoveNext())
        values.append(rs->Fields(0).Value());
    // The stored 1 and -1 both read as true. The row given 0, the one without a value and the one
    // given NULL all read as false.
    EXPECT_EQ(values, (QList<QVariant>{true, true, false, false, false}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE bActivo <> 0")).toInt(), 2);
}

// An expression has no declared type, so its type follows from the value found: 1 + 1 fits 32 bits
// and gives adInteger, while 3000000000 exceeds 2147483647 and gives adBigInt. COUNT stays
// adInteger.
TEST_F(SqliteEngineTest, ExpressionColumnsTakeTheTypeOfTheirValues)
{
    addClients({"Ana"});
    const AdoRecordsetPtr rs = query(QStringLiteral(
        "SELECT 1 + 1 AS i, 2.5 AS r, 'x' AS t, 3000000000 AS big, COUNT(*) AS n, MAX(nSaldo) AS m FROM Clientes"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(QStringLiteral("i")).Type(), adInteger);
    EXPECT_EQ(typeId(rs->Fields(QStringLiteral("i")).Value()), QMetaType::Int);
    EXPECT_EQ(rs->Fields(QStringLiteral("r")).Type(), adDouble);
    EXPECT_EQ(rs->Fields(QStringLiteral("t")).Type(), adVarWChar);
    EXPECT_EQ(rs->Fields(QStringLiteral("big")).Type(), adBigInt);
    EXPECT_EQ(rs->Fields(QStringLiteral("big")).Value().toLongLong(), 3000000000LL);
    EXPECT_EQ(rs->Fields(QStringLiteral("n")).Type(), adInteger);
    // MAX over a column whose only value is Null: the column's own type.
    EXPECT_EQ(rs->Fields(QStringLiteral("m")).Type(), adDouble);
    EXPECT_TRUE(vbIsNull(rs->Fields(QStringLiteral("m")).Value()));
}

// An aggregate without GROUP BY gives one row even if no record matches, and its value is Null,
// from which no type can be read. The type has to come from the column inside the call. The query
// varies the spelling to cover this: a space before the parenthesis, a bracketed alias, a column
// qualified by its table, and no alias at all.
TEST_F(SqliteEngineTest, AggregatesOverNoRowsHaveTheTypeOfTheirColumn)
{
    const AdoRecordsetPtr rs = query(QStringLiteral(
        "Select MAX (nIdCliente), SUM(nSaldo) AS [Total], MIN(Clientes.bActivo) AS b, MAX(sCliente) AS s, "
        "COUNT('x') AS n, SUM(nSaldo * 2) AS e FROM Clientes WHERE nIdCliente > 100"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Type(), adInteger);
    EXPECT_TRUE(vbIsNull(rs->Fields(0).Value()));
    EXPECT_EQ(rs->Fields(QStringLiteral("Total")).Type(), adDouble);
    EXPECT_EQ(rs->Fields(QStringLiteral("b")).Type(), adBoolean);
    EXPECT_EQ(rs->Fields(QStringLiteral("s")).Type(), adVarWChar);
    EXPECT_EQ(rs->Fields(QStringLiteral("n")).Type(), adInteger);
    // COUNT is the exception among these aggregates: over nothing it gives 0, not Null.
    EXPECT_EQ(rs->Fields(QStringLiteral("n")).Value().toInt(), 0);
    // The argument here is a calculation, not a bare column, and the value is Null, yet the type
    // must still be a number type.
    EXPECT_EQ(rs->Fields(QStringLiteral("e")).Type(), adDouble);

    // A plain column of an empty result keeps its declared type too.
    const AdoRecordsetPtr empty = query(QStringLiteral("SELECT nSaldo, bActivo FROM Clientes WHERE 1 = 0"));
    EXPECT_TRUE(empty->Eof());
    EXPECT_EQ(empty->Fields(0).Type(), adDouble);
    EXPECT_EQ(empty->Fields(1).Type(), adBoolean);
}

// A name that occurs in both tables is replaced by two qualified ones, and looking up the bare
// name then finds nothing, so a caller cannot read the wrong table's column by accident. Names
// that occur once, such as sMascota, stay bare.
TEST_F(SqliteEngineTest, JoinNamesSharedColumnsByTheirTable)
{
    addClients({"Ana"});
    exec(QStringLiteral("INSERT INTO Mascotas (nIdCliente, sMascota) VALUES (1, 'Rex')"));
    const AdoRecordsetPtr rs = query(QStringLiteral(
        "SELECT * FROM Clientes INNER JOIN Mascotas ON Clientes.nIdCliente = Mascotas.nIdCliente"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->fieldIndex(u"nIdCliente"), -1);
    EXPECT_EQ(rs->Fields(QStringLiteral("Clientes.nIdCliente")).Value().toInt(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("Mascotas.nIdCliente")).Value().toInt(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("sMascota")).Value().toString(), QStringLiteral("Rex"));
    EXPECT_EQ(rs->Fields(QStringLiteral("nIdMascota")).Value().toInt(), 1);
}

TEST_F(SqliteEngineTest, JoinNamesEveryCopyOfAColumnThreeTablesShare)
{
    addClients({"Ana"});
    exec(QStringLiteral("INSERT INTO Mascotas (nIdCliente, sMascota) VALUES (1, 'Rex')"));
    // This table goes through the Access dialect, COUNTER and TEXT included, and is joined with
    // tables created natively, so the naming must work for both kinds.
    exec(QStringLiteral("CREATE TABLE Consultas (nIdConsulta COUNTER, sLock TEXT(50), nIdMascota INTEGER, nIdCliente INTEGER)"));
    exec(QStringLiteral("INSERT INTO Consultas (nIdMascota, nIdCliente) VALUES (1, 1)"));
    // The nested parentheses are the form Access requires for joins of more than two tables. The
    // column lookup must find the tables through them.
    const AdoRecordsetPtr rs = query(QStringLiteral(
        "SELECT * FROM ((Consultas LEFT JOIN Mascotas ON Consultas.nIdMascota=Mascotas.nIdMascota)"
        " LEFT JOIN Clientes ON Consultas.nIdCliente=Clientes.nIdCliente)"));
    ASSERT_FALSE(rs->Eof());
    for (const char* bare : {"nIdCliente", "sLock"})
        EXPECT_EQ(rs->fieldIndex(QString::fromLatin1(bare)), -1) << bare;
    // sLock is shared by Consultas and Clientes, nIdMascota by Consultas and Mascotas, and
    // nIdCliente by the three of them. Each copy must be reachable under its own table's name.
    for (const char* qualified : {"Consultas.nIdCliente", "Mascotas.nIdCliente", "Clientes.nIdCliente",
                                  "Consultas.sLock", "Clientes.sLock", "Consultas.nIdMascota",
                                  "Mascotas.nIdMascota"})
        EXPECT_GE(rs->fieldIndex(QString::fromLatin1(qualified)), 0) << qualified;
    EXPECT_EQ(rs->Fields(QStringLiteral("sMascota")).Value().toString(), QStringLiteral("Rex"));
}

// Counts cover the rows that a statement touched: two of three for the UPDATE and none for a
// DELETE that matches nothing. Neither a count of 0 nor a table definition is an error.
TEST_F(SqliteEngineTest, ActionStatementsReportRowsAffected)
{
    addClients({"a", "b", "c"});
    EXPECT_EQ(exec(QStringLiteral("UPDATE Clientes SET nSaldo = 1 WHERE sCliente <> 'b'")), 2);
    EXPECT_EQ(exec(QStringLiteral("DELETE FROM Clientes WHERE sCliente = 'Z'")), 0);
    EXPECT_EQ(exec(QStringLiteral("CREATE TABLE Otra (nId INTEGER)")), 0);
    // Several statements of one text run one after another.
    EXPECT_EQ(exec(QStringLiteral("INSERT INTO Otra (nId) VALUES (1); INSERT INTO Otra (nId) VALUES (2);")), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Otra")).toInt(), 2);
}

TEST_F(SqliteEngineTest, CachedStatementsSeeNewRowsAndNewColumns)
{
    // The same two texts are used before and after the changes, so the later calls may meet
    // statements that were kept from the earlier ones.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM Mascotas");
    const QString all = QStringLiteral("SELECT * FROM Mascotas");
    EXPECT_EQ(scalar(count).toInt(), 0);
    EXPECT_EQ(query(all)->FieldCount(), 3);
    exec(QStringLiteral("INSERT INTO Mascotas (sMascota) VALUES ('Rex')"));
    EXPECT_EQ(scalar(count).toInt(), 1);
    exec(QStringLiteral("ALTER TABLE Mascotas ADD COLUMN bVacunada YESNO"));
    const AdoRecordsetPtr rs = query(all);
    // SELECT * is expanded when a statement is prepared. A kept column list from before the ALTER
    // would still have three entries and miss the new one.
    ASSERT_EQ(rs->FieldCount(), 4);
    EXPECT_EQ(rs->Fields(3).Type(), adBoolean);
    // Rex was inserted before the column existed, so the row has no stored value for it. A yes/no
    // field still reads as false, not as Null.
    EXPECT_EQ(rs->Fields(3).Value(), QVariant(false));
}

// The paged readers run their native windows again at every display; the
// statement kept for one must not stand in for a caller's text of the same
// letters, which means something else once translated.
TEST_F(SqliteEngineTest, NativeTextsKeepTheirStatementsApartFromTheCallersTexts)
{
    // In Access SQL the operator & joins texts and gives ab. In SQLite it is a bitwise AND of
    // integers, and both letters convert to 0, so the untranslated text gives 0.
    const QString text = QStringLiteral("SELECT 'a' & 'b' AS x");
    EXPECT_EQ(scalar(text).toString(), QStringLiteral("ab"));
    // The second run is the one that can meet the statement kept by the first. The caller's text
    // is then run again, to show that neither path took over the other's statement.
    for (int run = 0; run < 2; ++run) {
        const AdoResult native = conn.executeNative(text);
        ASSERT_EQ(native.rows.size(), 1);
        EXPECT_EQ(native.rows[0][0].toLongLong(), 0) << "run " << run;
    }
    EXPECT_EQ(scalar(text).toString(), QStringLiteral("ab"));

    const QString names = QStringLiteral("SELECT sMascota FROM Mascotas ORDER BY nIdMascota");
    // The statement is first used on an empty table, and the row added afterwards must appear when
    // the same text runs again.
    EXPECT_TRUE(conn.executeNative(names).rows.isEmpty());
    exec(QStringLiteral("INSERT INTO Mascotas (sMascota) VALUES ('Rex')"));
    const AdoResult after = conn.executeNative(names);
    ASSERT_EQ(after.rows.size(), 1);
    EXPECT_EQ(after.rows[0][0].toString(), QStringLiteral("Rex"));
}

// A translation is kept for the next display of the same text, and made
// again once a yes/no column changes what the text means.
TEST_F(SqliteEngineTest, NativeTextsFollowNewYesNoColumns)
{
    const QString text = QStringLiteral("SELECT sMascota FROM Mascotas WHERE bVacunada = True");
    // Translating does not run the query, so it works although the column bVacunada does not exist
    // yet.
    const QString before = conn.nativeSql(text);
    EXPECT_EQ(conn.nativeSql(text), before);
    exec(QStringLiteral("ALTER TABLE Mascotas ADD COLUMN bVacunada YESNO"));
    const QString after = conn.nativeSql(text);
    EXPECT_NE(after, before);
    // Stores 1, while True in Access is -1. The row is found only if the translation treats the
    // comparison as a test for non-zero, which depends on knowing that the column is yes/no.
    exec(QStringLiteral("INSERT INTO Mascotas (sMascota, bVacunada) VALUES ('Rex', 1)"));
    const AdoResult r = conn.executeNative(after);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][0].toString(), QStringLiteral("Rex"));
}

// A grid's query for the next record is translated as the last one's shape
// with its own literals, and a new yes/no column makes it translated again.
TEST_F(SqliteEngineTest, NativeTextsThatDifferOnlyInTheirLiteralsKeepTheirOwnLiteralsAndFollowTheSchema)
{
    addClients({"Ana", "Luis"});
    // The second name contains a doubled quote, the case in which cutting literals out of a text
    // and putting them back most easily goes wrong.
    for (const char* pet : {"(1, 'Rex')", "(2, 'it''s')"})
        exec(QStringLiteral("INSERT INTO Mascotas (nIdCliente, sMascota) VALUES ") + QString::fromLatin1(pet));
    // Translates first and then runs the native text, so a literal taken from an earlier query of
    // the same shape would show up as a wrong list of names.
    const auto pets = [this](const QString& where) {
        const QString native = conn.nativeSql(QStringLiteral("SELECT sMascota FROM Mascotas WHERE ") + where);
        QStringList out;
        for (const AdoRow& row : conn.executeNative(native).rows)
            out << row[0].toString();
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(pets(QStringLiteral("nIdCliente = 1 AND sMascota <> 'x'")), QStringLiteral("Rex"));
    EXPECT_EQ(pets(QStringLiteral("nIdCliente = 2 AND sMascota <> 'x'")), QStringLiteral("it's"));
    // Each query has two literals, a number and a text, and the four calls go through their
    // combinations. Here client 2 has one pet, which the text excludes, so nothing is left. The
    // next call keeps the text and changes the number, and Rex is back.
    EXPECT_EQ(pets(QStringLiteral("nIdCliente = 2 AND sMascota <> 'it''s'")), QString());
    EXPECT_EQ(pets(QStringLiteral("nIdCliente = 1 AND sMascota <> 'it''s'")), QStringLiteral("Rex"));

    const QString before = conn.nativeSql(QStringLiteral("SELECT sMascota FROM Mascotas WHERE bVacunada = True AND nIdCliente = 1"));
    exec(QStringLiteral("ALTER TABLE Mascotas ADD COLUMN bVacunada YESNO"));
    exec(QStringLiteral("UPDATE Mascotas SET bVacunada = 1 WHERE nIdCliente = 2"));
    const QString after = conn.nativeSql(QStringLiteral("SELECT sMascota FROM Mascotas WHERE bVacunada = True AND nIdCliente = 2"));
    EXPECT_NE(after, before);
    // The pet of client 2 was stored with 1, so finding it takes both the new literal and the
    // yes/no reading of the column that was added in between.
    const AdoResult r = conn.executeNative(after);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][0].toString(), QStringLiteral("it's"));
}

// A grid shows the rows of one record after another's: the native windows
// that differ only in their literals share one statement, and each still
// gives its own rows, also after a row is added between two displays.
TEST_F(SqliteEngineTest, NativeWindowsThatDifferOnlyInTheirLiteralsGiveTheirOwnRows)
{
    addClients({"Ana", "Luis"});
    for (const char* pet : {"(1, 'Rex')", "(1, 'Kira')", "(2, 'Toby')"})
        exec(QStringLiteral("INSERT INTO Mascotas (nIdCliente, sMascota) VALUES ") + QString::fromLatin1(pet));
    // No translation happens here: the text goes to the native path as it is, with an order and a
    // limit like a grid's window.
    const auto pets = [this](const QString& where) {
        QStringList out;
        const AdoResult r = conn.executeNative(
            QStringLiteral("SELECT sMascota FROM Mascotas WHERE ") + where + QStringLiteral(" ORDER BY nIdMascota LIMIT 10"));
        for (const AdoRow& row : r.rows)
            out << row[0].toString();
        return out.join(QLatin1Char(','));
    };
    // The first round prepares each shape and the second reuses it. Numbers and texts take turns
    // in the WHERE clause, so a value left from the call before would return another client's
    // pets.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(pets(QStringLiteral("nIdCliente = 1")), QStringLiteral("Rex,Kira"));
        EXPECT_EQ(pets(QStringLiteral("nIdCliente = 2")), QStringLiteral("Toby"));
        EXPECT_EQ(pets(QStringLiteral("nIdCliente = 3")), QString());
        EXPECT_EQ(pets(QStringLiteral("sMascota = 'Toby'")), QStringLiteral("Toby"));
        EXPECT_EQ(pets(QStringLiteral("sMascota = 'it''s'")), QString());
    }
    exec(QStringLiteral("INSERT INTO Mascotas (nIdCliente, sMascota) VALUES (3, 'it''s')"));
    // This text returned nothing in both rounds above. An empty result must not be remembered as
    // the answer.
    EXPECT_EQ(pets(QStringLiteral("nIdCliente = 3")), QStringLiteral("it's"));
    EXPECT_EQ(pets(QStringLiteral("sMascota = 'it''s'")), QStringLiteral("it's"));
}

// A query read only as far as its first rows leaves its statement ready for
// the next read from the start, whether that read is capped or whole.
TEST_F(SqliteEngineTest, FirstRowsOfANativeQueryStopWhereAskedAndTheNextReadStartsAgain)
{
    addClients({"Ana", "Luis"});
    for (const char* pet : {"(1, 'Rex')", "(1, 'Kira')", "(1, 'Toby')", "(2, 'Nala')", "(1, 'Bimba')"})
        exec(QStringLiteral("INSERT INTO Mascotas (nIdCliente, sMascota) VALUES ") + QString::fromLatin1(pet));
    // Joins the first column into one string, so that order and number of rows are checked in a
    // single comparison.
    const auto names = [](const AdoResult& r) {
        QStringList out;
        for (const AdoRow& row : r.rows)
            out << row[0].toString();
        return out.join(QLatin1Char(','));
    };
    // Texts for different clients differ in one number only, so they have the same shape and
    // reading one client follows on from reading another.
    const auto ofClient = [](int client) {
        return QStringLiteral("SELECT sMascota FROM Mascotas WHERE nIdCliente = ") + QString::number(client)
            + QStringLiteral(" ORDER BY sMascota");
    };
    // The order of the reads matters. The first two are the same: if the statement were not reset,
    // the second would go on with Rex and Toby. A limit of 10 exceeds the four rows and returns
    // them all. A limit of 0 returns none, and the read after it still starts at Bimba.
    const struct
    {
        int client;
        qint64 maxRows;
        const char* expected;
    } reads[] = {
        {1, 2, "Bimba,Kira"}, {1, 2, "Bimba,Kira"}, {1, 10, "Bimba,Kira,Rex,Toby"}, {2, 1, "Nala"},
        {1, 0, ""},           {1, 3, "Bimba,Kira,Rex"},
    };
    for (const auto& read : reads) {
        const std::optional<AdoResult> r = conn.executeNativeFirstRows(ofClient(read.client), read.maxRows);
        // The call returns an optional, which has to be checked before r is dereferenced below.
        // ASSERT ends the test if it is empty.
        ASSERT_TRUE(r.has_value());
        // The column is described even for the read with a limit of 0, where no row could show it.
        EXPECT_EQ(r->columns.size(), 1);
        EXPECT_EQ(names(*r), QString::fromUtf8(read.expected)) << read.client << " " << read.maxRows;
    }
    // A complete read comes after a capped one that stopped at the third of four rows, and it must
    // begin at the first.
    EXPECT_EQ(names(conn.executeNative(ofClient(1))), QStringLiteral("Bimba,Kira,Rex,Toby"));
}

// The grid of the next record describes its query by the statement it
// shares with the last one's: the same columns, and a new column as soon as
// the table has it.
TEST_F(SqliteEngineTest, DescriptionsOfQueriesThatDifferOnlyInTheirLiteralsFollowTheTable)
{
    // Builds a text such as sMascota:type,Dueño:type from the description alone. LIMIT 0 yields no
    // rows, so the types must come from the declared columns behind the subquery, and the
    // bracketed alias must keep its ñ.
    const auto describe = [this](int client) {
        QStringList out;
        const AdoResult r = conn.describeNative(
            QStringLiteral("SELECT * FROM (SELECT sMascota, nIdCliente AS [Dueño] FROM Mascotas WHERE nIdCliente = %1 "
                           "AND sMascota <> 'x') AS q LIMIT 0")
                .arg(client));
        EXPECT_TRUE(r.rows.isEmpty());
        for (const AdoColumn& c : r.columns)
            out << c.name + QLatin1Char(':') + QString::number(c.type);
        return out.join(QLatin1Char(','));
    };
    const QString before = describe(1);
    EXPECT_EQ(before, QStringLiteral("sMascota:%1,Dueño:%2").arg(int(adVarWChar)).arg(int(adInteger)));
    EXPECT_EQ(describe(2), before);
    exec(QStringLiteral("ALTER TABLE Mascotas ADD COLUMN bVacunada YESNO"));
    // The table had three columns and now has four. The query after this one differs in its
    // literal and must also see four, whether or not it shares this one's statement.
    const AdoResult all = conn.describeNative(QStringLiteral("SELECT * FROM Mascotas WHERE nIdCliente = 3"));
    ASSERT_EQ(all.columns.size(), 4);
    EXPECT_EQ(all.columns[3].name, QStringLiteral("bVacunada"));
    EXPECT_EQ(all.columns[3].type, adBoolean);
    EXPECT_EQ(conn.describeNative(QStringLiteral("SELECT * FROM Mascotas WHERE nIdCliente = 4")).columns.size(), 4);
}

TEST_F(SqliteEngineTest, LookupsThatDifferOnlyInTheirLiteralsGiveEachItsOwnRowAndColumns)
{
    // The last name is written with a doubled quote and stored as it's, so the four ids are 1 to 4
    // in this order.
    addClients({"Ana", "Luis", "Ñandú", "it''s"});
    // Gives each client values that can be worked out from its id: client 2 gets nSaldo 3 and
    // dAlta 20240102. A row fetched with another query's literal is then recognised by its value.
    exec(QStringLiteral("UPDATE Clientes SET nSaldo = nIdCliente * 1.5, dAlta = 20240100 + nIdCliente"));
    for (int round = 0; round < 2; ++round) {
        for (int key = 1; key <= 4; ++key)
            EXPECT_EQ(scalar(QStringLiteral("SELECT nSaldo FROM Clientes WHERE nIdCliente = %1").arg(key)),
                      QVariant(key * 1.5));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT nIdCliente FROM Clientes WHERE sCliente = 'ñANDÚ'")), QVariant(qint32(3)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT nIdCliente FROM Clientes WHERE sCliente = 'IT''S'")), QVariant(qint32(4)));
    // Text against a number column and a number against a text column
    // compare as the literals did.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sCliente FROM Clientes WHERE dAlta = '20240102'")), QVariant(QStringLiteral("Luis")));
    // A number compared with a text column is not an error. No client is named 2, so the result is
    // empty.
    EXPECT_TRUE(query(QStringLiteral("SELECT sCliente FROM Clientes WHERE sCliente = 2"))->Eof());

    // The select list, ORDER BY positions and the errors keep their literals.
    const AdoRecordsetPtr rs = query(QStringLiteral("SELECT 7, 'x', sCliente FROM Clientes WHERE nIdCliente > 1 ORDER BY 3"));
    // SQLite names an unnamed column after its text. If the 7 were replaced by a parameter, the
    // name would change with it.
    EXPECT_EQ(rs->Fields(0).Name(), QStringLiteral("7"));
    EXPECT_EQ(rs->Fields(1).Value(), QVariant(QStringLiteral("x")));
    // ORDER BY 3 means the third column. With a parameter in that place it would be a constant and
    // would sort nothing. Of the clients after the first, it's comes before Luis and Ñandú.
    EXPECT_EQ(rs->Fields(2).Value(), QVariant(QStringLiteral("it's")));
    EXPECT_EQ(errorNumber(QStringLiteral("SELECT a FROM NoExiste WHERE b = 1")), errNoTable);
    try {
        conn.Execute(QStringLiteral("SELECT nSaldo FROM Clientes WHERE nIdCliente = 1 AND Missing = 'marca'"));
        ADD_FAILURE() << "a missing column passed";
    } catch (const Q4Error& e) {
        // The message must still name the column that the caller wrote, even if the statement was
        // rewritten before it was prepared.
        EXPECT_TRUE(e.Description().contains(QStringLiteral("Missing"))) << e.Description().toStdString();
    }
}

TEST_F(SqliteEngineTest, FieldsByNameIgnoreCaseAndTheFirstOfTwoNamesWins)
{
    addClients({"Ana"});
    struct Case
    {
        const char* sql;
        const char* name;
        int index;  // -1: not found
    };
    // With two fields of one name the lower index wins: SELECT * already has nSaldo at position 4,
    // so the alias NSALDO at position 10 is not found by that name. Case is ignored for letters
    // beyond ASCII too, as AÑO finds Año. A mere prefix such as sClient finds nothing.
    const Case cases[] = {
        {"SELECT sCliente, nIdCliente FROM Clientes", "SCLIENTE", 0},
        {"SELECT sCliente, nIdCliente FROM Clientes", "nidcliente", 1},
        {"SELECT sCliente AS x, nIdCliente AS X FROM Clientes", "x", 0},
        {"SELECT sCliente AS Año, nIdCliente FROM Clientes", "AÑO", 0},
        {"SELECT sCliente AS Año, nIdCliente AS N FROM Clientes", "n", 1},
        {"SELECT sCliente FROM Clientes", "sClient", -1},
        {"SELECT * FROM Clientes", "NVISITAS", 9},
        {"SELECT * FROM Clientes", "nada", -1},
        {"SELECT *, nSaldo AS NSALDO FROM Clientes", "nsaldo", 4},
        {"SELECT *, nSaldo AS Año FROM Clientes", "AÑO", 10},
    };
    for (const Case& c : cases) {
        const AdoRecordsetPtr rs = query(QString::fromUtf8(c.sql));
        const QString name = QString::fromUtf8(c.name);
        // Fields throws for an unknown name, unlike fieldIndex, which returns -1.
        if (c.index < 0) {
            EXPECT_THROW(rs->Fields(name), Q4Error) << c.sql << " / " << c.name;
        } else {
            EXPECT_EQ(rs->Fields(name).index(), c.index) << c.sql << " / " << c.name;
        }
    }
}

// ---------------------------------------------------------------- Jet functions

TEST_F(SqliteEngineTest, JetFunctionsGiveJetResults)
{
    // FORMAT writes the decimal sign of the locale, so the expected text is built with it. CSTR,
    // in contrast, is expected to give a point.
    const QString point = QLocale().decimalPoint();
    struct Case
    {
        const char* expression;
        // The type of this value chooses how the result is compared below: Null, floating point,
        // integer or text.
        QVariant expected;
    };
    // Halves round to the even neighbour: CLNG gives 2 for 2.5 and 4 for 3.5. INT goes down and
    // FIX towards zero, so -8.4 gives -9 and -8. VAL skips blanks and stops at the first character
    // that fits no number, so ' 12 34abc' is 1234. Positions count from 1. JET_CAT treats one Null
    // as empty text, but two give Null. A second section in FORMAT serves negative numbers, so -3
    // becomes (3).
    const Case cases[] = {
        {"MID('abcdef', 2, 3)", QStringLiteral("bcd")},
        {"MID('abcdef', 4)", QStringLiteral("def")},
        {"MID(20240115, 5, 2)", QStringLiteral("01")},
        {"LEN('ñandú')", 5},
        {"INSTR('Hola Mundo', 'MUN')", 6},
        {"INSTR(5, 'abcabc', 'c')", 6},
        {"INSTR('abc', 'z')", 0},
        {"UCASE('ñandú')", QStringLiteral("ÑANDÚ")},
        {"UPPER('çà')", QStringLiteral("ÇÀ")},
        {"LCASE('ÁRBOL')", QStringLiteral("árbol")},
        {"LOWER('ÑU')", QStringLiteral("ñu")},
        {"TRIM('  a b  ')", QStringLiteral("a b")},
        {"LTRIM('  a ')", QStringLiteral("a ")},
        {"RTRIM(' a  ')", QStringLiteral(" a")},
        {"VAL(' 12 34abc')", 1234.0},
        {"VAL('-1.5e2x')", -150.0},
        {"VAL('abc')", 0.0},
        {"VAL('&H1F')", 31.0},
        {"CSTR(1.5)", QStringLiteral("1.5")},
        {"CSTR(7)", QStringLiteral("7")},
        {"CLNG(2.5)", 2},
        {"CLNG(3.5)", 4},
        {"CLNG('12')", 12},
        {"CINT(-2.5)", -2},
        {"CDBL('1.25')", 1.25},
        {"CCUR(1.23456)", 1.2346},
        {"CBOOL(5)", -1},
        {"CBOOL(0)", 0},
        {"NZ(NULL, 5)", 5},
        {"NZ(NULL)", QStringLiteral("")},
        {"NZ('a', 5)", QStringLiteral("a")},
        {"JET_CAT('a', NULL)", QStringLiteral("a")},
        {"JET_CAT(1, 2.5)", QStringLiteral("12.5")},
        {"JET_CAT(NULL, NULL)", vbNull()},
        {"JET_LEFT(20240115, 4)", QStringLiteral("2024")},
        {"JET_RIGHT('abcdef', 2)", QStringLiteral("ef")},
        {"JET_LEFT('ab', 5)", QStringLiteral("ab")},
        {"IIF(1 = 1, 'sí', 'no')", QStringLiteral("sí")},
        {"INT(-8.4)", -9.0},
        {"FIX(-8.4)", -8.0},
        {"INT(7)", 7},
        {"SGN(-3.5)", -1},
        {"ABS(-2)", 2},
        {"ROUND(2.5)", 2.0},
        {"ROUND(2.675, 2)", 2.68},
        {"SPACE(3)", QStringLiteral("   ")},
        {"YEAR('2024-03-15 10:30:00')", 2024},
        {"MONTH('2024-03-15')", 3},
        {"DAY('2024-03-15 10:30:00')", 15},
        {"FORMAT(5, '000')", QStringLiteral("005")},
        {"FORMAT(1234.5, '0.00')", QStringLiteral("1234") + point + QStringLiteral("50")},
        {"FORMAT(0.5, '0%')", QStringLiteral("50%")},
        {"FORMAT(20240115, '0000/00/00')", QStringLiteral("2024/01/15")},
        {"FORMAT(7, '00000')", QStringLiteral("00007")},
        {"FORMAT(-3, '0;(0)')", QStringLiteral("(3)")},
        {"FORMAT('2024-01-05 09:05:00', 'dd/mm/yyyy hh:nn')", QStringLiteral("05/01/2024 09:05")},
        {"FORMAT('2024-01-05', 'yyyymmdd')", QStringLiteral("20240105")},
        {"FORMAT('abc', '>')", QStringLiteral("ABC")},
        {"FORMAT(1, 'Yes/No')", QStringLiteral("Yes")},
        {"FORMAT(NULL, '0')", vbNull()},
        {"MID(NULL, 2)", vbNull()},
        {"UCASE(NULL)", vbNull()},
        {"LEN(NULL)", vbNull()},
    };
    for (const Case& c : cases) {
        const QString sql = QStringLiteral("SELECT %1 AS v").arg(QString::fromUtf8(c.expression));
        QVariant got;
        // An expression that raises an error is reported by name and the loop goes on, so one
        // broken function does not hide the results of the rest.
        try {
            got = scalar(sql);
        } catch (const Q4Error& e) {
            ADD_FAILURE() << c.expression << ": " << e.Description().toStdString();
            continue;
        }
        // Null is tested first, since converting it to a number or a text would make it look like
        // 0 or an empty string.
        if (vbIsNull(c.expected)) {
            EXPECT_TRUE(vbIsNull(got)) << c.expression;
        } else if (typeId(c.expected) == QMetaType::Double) {
            // Compares by value with a small tolerance, because results such as 2.68 have no exact
            // binary form.
            EXPECT_DOUBLE_EQ(got.toDouble(), c.expected.toDouble()) << c.expression;
        } else if (typeId(c.expected) == QMetaType::Int) {
            EXPECT_EQ(got, QVariant(c.expected.toInt())) << c.expression << " gave " << got.toString().toStdString();
        } else {
            EXPECT_EQ(got.toString(), c.expected.toString()) << c.expression;
            // A number converts to the same text, so the comparison above alone would accept 7 for
            // CSTR(7). The type check makes sure that a text came back.
            EXPECT_EQ(typeId(got), QMetaType::QString) << c.expression;
        }
    }
}

// ISNULL is an operator word of SQLite: a statement reaches the function
// only by its quoted name.
TEST_F(SqliteEngineTest, IsNullIsCallableByItsQuotedName)
{
    auto* engine = dynamic_cast<SqliteEngine*>(conn.engine());
    ASSERT_NE(engine, nullptr);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(engine->handle(), "SELECT \"ISNULL\"(NULL), \"ISNULL\"(0)", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // True is -1, as in Access. A zero is a value and not Null, so the second call gives 0.
    EXPECT_EQ(sqlite3_column_int(st, 0), -1);
    EXPECT_EQ(sqlite3_column_int(st, 1), 0);
    sqlite3_finalize(st);
}

TEST_F(SqliteEngineTest, FirstAndLastAggregatesKeepTheFirstAndLastValue)
{
    addClients({"uno", "dos", "tres"});
    // The subquery fixes the order in which the aggregates see the rows. The names show that the
    // order counts and not the alphabet: a minimum would be dos and a maximum uno.
    const AdoRecordsetPtr rs = query(QStringLiteral(
        "SELECT FIRST(sCliente) AS f, LAST(sCliente) AS l FROM (SELECT sCliente FROM Clientes ORDER BY nIdCliente)"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(QStringLiteral("f")).Value().toString(), QStringLiteral("uno"));
    EXPECT_EQ(rs->Fields(QStringLiteral("l")).Value().toString(), QStringLiteral("tres"));
    EXPECT_EQ(rs->Fields(QStringLiteral("f")).Type(), adVarWChar);
}

TEST_F(SqliteEngineTest, JetFunctionsFailLikeJetOnWrongArguments)
{
    // CLNG rejects a text that is no number, where VAL gives 0. CINT is limited to 16 bits, so
    // 40000 exceeds 32767. MID fails on 0 because the first position is 1.
    EXPECT_EQ(errorNumber(QStringLiteral("SELECT CLNG('abc')")), errCantConvert);
    EXPECT_EQ(errorNumber(QStringLiteral("SELECT CINT(40000)")), errDataOverflow);
    EXPECT_EQ(errorNumber(QStringLiteral("SELECT MID('abc', 0)")), errUnspecified);
}

TEST_F(SqliteEngineTest, DateFunctionsGiveIsoTextThatReadsAsDates)
{
    exec(QStringLiteral("INSERT INTO Clientes (sCliente, tAlta) VALUES ('hoy', NOW())"));
    const QDateTime stored = scalar(QStringLiteral("SELECT tAlta FROM Clientes")).toDateTime();
    EXPECT_TRUE(stored.isValid());
    // The clock moves on between the insert and this line, so a few seconds of difference are
    // allowed.
    EXPECT_LE(qAbs(stored.secsTo(QDateTime::currentDateTime())), 5);
    // The result of DATE() comes from no declared date column, so it is read as the ISO text
    // itself, with midnight as its time.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DATE()")).toString(),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
}

// ---------------------------------------------------------------- errors

TEST_F(SqliteEngineTest, FailuresCarryTheNumbersCallersTest)
{
    // Gives the key 1 to Ana, which the last INSERT of this test needs in order to collide.
    addClients({"Ana"});
    EXPECT_EQ(errorNumber(QStringLiteral("SELECT * FROM NoHay")), errNoTable);
    EXPECT_EQ(errorNumber(QStringLiteral("SELECT c.sCliente FROM Clientes AS c, NoHay")), errNoTable);
    EXPECT_EQ(errorNumber(QStringLiteral("DROP TABLE NoHay")), errNoTable);
    EXPECT_EQ(errorNumber(QStringLiteral("INSERT INTO NoHay (a) VALUES (1)")), errNoTable);
    EXPECT_EQ(errorNumber(QStringLiteral("SELEC * FROM Clientes")), errSyntax);
    EXPECT_EQ(errorNumber(QStringLiteral("SELECT * FROM Clientes WHERE")), errSyntax);
    exec(QStringLiteral("CREATE VIEW vClientes AS SELECT * FROM Clientes"));
    EXPECT_EQ(errorNumber(QStringLiteral("SELECT * FROM vClientes WHERE")), errSyntax);
    EXPECT_EQ(errorNumber(QStringLiteral("CREATE TABLE Nueva (sNombre TEXT(10) NOT NULL,)")), errSyntax);
    // An unknown column reports the syntax error number, not the one for a missing table. Callers
    // that test for errNoTable therefore do not take a misspelled field for an absent table.
    EXPECT_EQ(errorNumber(QStringLiteral("SELECT sNada FROM Clientes")), errSyntax);
    EXPECT_EQ(errorNumber(QStringLiteral("INSERT INTO Clientes (nIdCliente, sCliente) VALUES (1, 'otra')")),
              errIntegrityViolation);
    // Ten statements have failed by now, yet the collection holds a single entry: it describes the
    // latest failure and does not accumulate.
    EXPECT_EQ(conn.Errors().size(), 1);
    EXPECT_EQ(conn.Errors().first().Number, errIntegrityViolation);
}

// ---------------------------------------------------------------- transactions

TEST_F(SqliteEngineTest, RollbackUndoesWritesAndCommitKeepsThem)
{
    conn.BeginTrans();
    addClients({"a", "b"});
    conn.RollbackTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toInt(), 0);

    conn.BeginTrans();
    addClients({"c"});
    conn.CommitTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toInt(), 1);
}

// A failed statement undoes its own work and no more. If a failure ended the transaction, the
// insert of c would be committed at once and survive the rollback. Since only a is left at the
// end, both b and c belonged to the open transaction.
TEST_F(SqliteEngineTest, FailedStatementLeavesTheTransactionOpen)
{
    addClients({"a"});
    conn.BeginTrans();
    addClients({"b"});
    EXPECT_EQ(errorNumber(QStringLiteral("INSERT INTO Clientes (nIdCliente) VALUES (1)")), errIntegrityViolation);
    EXPECT_EQ(errorNumber(QStringLiteral("SELECT * FROM NoHay")), errNoTable);
    addClients({"c"});
    conn.RollbackTrans();
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCliente FROM Clientes")), QStringList{QStringLiteral("a")});
}

TEST_F(SqliteEngineTest, TwoConnectionsWritingTheSameFileBothSucceed)
{
    // The second writer is a bare engine, opened before the lock is taken. After that the writer
    // thread alone uses it until the join.
    SqliteEngine other;
    AdoConnectParams params;
    params.dataSource = file;
    other.open(params);

    // This connection holds the write lock; the other one waits for it
    // instead of failing with "database is locked".
    conn.BeginTrans();
    addClients({"primero"});
    bool otherFailed = false;
    // The thread works on locals of this test by reference, so it has to be joined before they go
    // out of scope.
    std::thread writer([&] {
        // An exception that leaves a thread function ends the whole program, so the error is
        // caught here and turned into a test failure.
        try {
            for (int i = 0; i < 20; ++i)
                other.execute(QStringLiteral("INSERT INTO Mascotas (sMascota) VALUES ('m%1')").arg(i));
            // Covers an explicit transaction as well as the single inserts above, which commit one
            // by one.
            other.beginTrans();
            other.execute(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('segundo')"));
            other.commitTrans();
        } catch (const Q4Error& e) {
            otherFailed = true;
            ADD_FAILURE() << e.Description().toStdString();
        }
    });
    // Gives the thread time to reach its first insert while the transaction here is still open, so
    // that it really has to wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 20; ++i)
        exec(QStringLiteral("INSERT INTO Mascotas (sMascota) VALUES ('p%1')").arg(i));
    // Ends the write lock. Joining before this commit would leave the two sides waiting for each
    // other.
    conn.CommitTrans();
    writer.join();
    // Read after the join, when the thread can no longer write the flag.
    EXPECT_FALSE(otherFailed);
    // One client comes from each connection, and the twenty pets of each side add up to forty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Mascotas")).toInt(), 40);
    other.close();
}

// Another program adds a yes/no column while this one works on: a save of
// this one that runs only statements it ran before does not hide the change
// from the statements after it.
TEST_F(SqliteEngineTest, AnotherProgramsNewColumnIsSeenAfterThisOnesNextSave)
{
    const QString text = QStringLiteral("SELECT sMascota FROM Mascotas WHERE bVacunada = True");
    const QString before = conn.nativeSql(text);
    const QString insert = QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('Ana')");
    // Runs the insert once, so that its second run further down is a statement this connection
    // already knows.
    exec(insert);
    SqliteEngine other;
    AdoConnectParams params;
    params.dataSource = file;
    other.open(params);
    other.execute(QStringLiteral("ALTER TABLE Mascotas ADD COLUMN bVacunada YESNO"));
    other.execute(QStringLiteral("INSERT INTO Mascotas (sMascota, bVacunada) VALUES ('Rex', 1)"));
    // The other engine is closed before this connection goes on, so the new column is already in
    // the file and can be noticed from there alone.
    other.close();

    conn.BeginTrans();
    exec(insert);
    conn.CommitTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE nIdCliente > 0")).toInt(), 2);
    // The text is the one translated at the start, when the column was unknown. An unchanged
    // translation would mean that the kept one had outlived the change of the table.
    EXPECT_NE(conn.nativeSql(text), before) << "the new yes/no column is known";
    const AdoResult r = conn.executeNative(conn.nativeSql(text));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][0].toString(), QStringLiteral("Rex"));
}

// ---------------------------------------------------------------- schema

TEST_F(SqliteEngineTest, SchemaRowsetsListTablesInCreationOrderAndTheirColumns)
{
    exec(QStringLiteral("CREATE TABLE Agenda (nIdAgenda COUNTER, sAsunto TEXT(80))"));
    addClients({"Ana"});  // creates sqlite_sequence, which is no user table
    // The restrictions go by position, and an empty variant leaves its position open. Here the
    // fourth one limits the list to entries of type Table.
    const AdoRecordsetPtr tables = conn.OpenSchema(adSchemaTables, {QVariant(), QVariant(), QVariant(),
                                                                    QStringLiteral("Table")});
    QStringList names;
    for (; !tables->Eof(); tables->MoveNext())
        names.append(tables->Fields(QStringLiteral("TABLE_NAME")).Value().toString());
    // Agenda would come first in alphabetical order. It comes last because it was created last.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Clientes"), QStringLiteral("Mascotas"), QStringLiteral("Agenda")}));

    // columns() is available on the general engine type, so no cast to SqliteEngine is needed
    // here.
    auto* engine = conn.engine();
    const QVector<AdoSchemaColumn> cols = engine->columns(QStringLiteral("Clientes"));
    ASSERT_EQ(cols.size(), 10);
    EXPECT_EQ(cols[0].name, QStringLiteral("nIdCliente"));
    // Ordinals count from 1, while the vector is indexed from 0.
    EXPECT_EQ(cols[0].ordinal, 1);
    EXPECT_EQ(cols[0].type, adInteger);
    EXPECT_EQ(cols[2].type, adVarWChar);
    EXPECT_EQ(cols[2].definedSize, 100);
    EXPECT_EQ(cols[3].type, adBoolean);
    EXPECT_EQ(cols[5].type, adLongVarWChar);
    EXPECT_EQ(cols[5].definedSize, 536870910);
    EXPECT_EQ(cols[7].type, adCurrency);
    EXPECT_EQ(cols[8].type, adDate);
    // An unknown table gives an empty list rather than an error, so callers have to test for that
    // themselves.
    EXPECT_TRUE(engine->columns(QStringLiteral("NoHay")).isEmpty());
}

// ---------------------------------------------------------------- Access SQL through the dialect

class SqliteAccessSqlTest : public SqliteEngineTest
{
protected:
    // Replaces the base SetUp and does not call it, so Clientes and Mascotas do not exist in these
    // tests. The one table is created through Execute in Access SQL and passes through the type
    // translation.
    void SetUp() override
    {
        file = TestDatabases::newSqliteFile();
        conn.Open(TestDatabases::jetConnectionString(file));
        exec(QStringLiteral("CREATE TABLE Facturas (nIdFactura COUNTER, sLock TEXT(50), sCliente TEXT(100), "
                            "bPagada YESNO, dFactura LONG, nTotal DOUBLE, mNotas MEMO, nImporte CURRENCY, "
                            "tAlta DATETIME)"));
    }
};

TEST_F(SqliteAccessSqlTest, AccessTypesMapBackToTheirAdoTypes)
{
    const QVector<AdoSchemaColumn> cols = conn.engine()->columns(QStringLiteral("Facturas"));
    ASSERT_EQ(cols.size(), 9);
    // In the order of the CREATE TABLE above. LONG and COUNTER both come back as a four-byte
    // integer, and the declared lengths 50 and 100 survive the way through the file.
    const std::pair<DataTypeEnum, qint32> expected[] = {
        {adInteger, 4}, {adVarWChar, 50}, {adVarWChar, 100}, {adBoolean, 2}, {adInteger, 4},
        {adDouble, 8},  {adLongVarWChar, 536870910}, {adCurrency, 8}, {adDate, 8},
    };
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(cols[i].type, expected[i].first) << cols[i].name.toStdString();
        EXPECT_EQ(cols[i].definedSize, expected[i].second) << cols[i].name.toStdString();
    }
}

TEST_F(SqliteAccessSqlTest, IdentityKeysAndAtAtIdentity)
{
    exec(QStringLiteral("INSERT INTO Facturas (sCliente) VALUES ('a')"));
    exec(QStringLiteral("INSERT INTO Facturas (sCliente) VALUES ('b')"));
    // Gives the last key this connection generated. The second insert into the new table received
    // 2, which the maximum on the next line confirms.
    EXPECT_EQ(scalar(QStringLiteral("SELECT @@IDENTITY")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(nIdFactura) FROM Facturas")).toInt(), 2);
    EXPECT_TRUE(query(QStringLiteral("SELECT * FROM Facturas"))->Fields(0).column().autoIncrement);
}

TEST_F(SqliteAccessSqlTest, YesNoComparisonsFindAnyNonZeroValue)
{
    exec(QStringLiteral("INSERT INTO Facturas (sCliente, bPagada) VALUES ('uno', 1)"));
    exec(QStringLiteral("INSERT INTO Facturas (sCliente, bPagada) VALUES ('menos uno', -1)"));
    exec(QStringLiteral("INSERT INTO Facturas (sCliente, bPagada) VALUES ('cierto', True)"));
    exec(QStringLiteral("INSERT INTO Facturas (sCliente, bPagada) VALUES ('falso', False)"));
    exec(QStringLiteral("INSERT INTO Facturas (sCliente) VALUES ('sin valor')"));
    // Three rows hold a yes, stored as 1, -1 and True. Each of these spellings must find the
    // three, including = -1 for the row that holds 1.
    for (const char* where : {"bPagada = True", "bPagada = -1", "bPagada <> 0", "bPagada=TRUE", "bPagada = 1"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE %1").arg(QLatin1String(where))).toInt(),
                  3)
            << where;
    // The two are the row given False and the one without a value, which took the default for no.
    for (const char* where : {"bPagada = False", "bPagada = 0", "NOT bPagada"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE %1").arg(QLatin1String(where))).toInt(),
                  2)
            << where;
    EXPECT_EQ(scalar(QStringLiteral("SELECT bPagada FROM Facturas WHERE sCliente = 'sin valor'")), QVariant(false));
}

TEST_F(SqliteAccessSqlTest, TextAndNumbersKeepWhatWasWritten)
{
    // A date between # signs is read with the month first, so this is 15 January 2024.
    exec(QStringLiteral("INSERT INTO Facturas (sCliente, mNotas, dFactura, tAlta) "
                        "VALUES ('Ana', '0012', 20240115, #01/15/2024#)"));
    exec(QStringLiteral("INSERT INTO Facturas (sCliente, dFactura) VALUES ('Luis', 20231231)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT mNotas FROM Facturas WHERE sCliente = 'ana'")), QVariant(QStringLiteral("0012")));
    // LEFT takes the first characters of the number's text, here '2024', and the result is
    // compared with the number 2024. SQLite does not treat a bare text and a number as equal, so
    // the translation has to bring the two sides together.
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCliente FROM Facturas WHERE LEFT(dFactura,4)=2024")),
              QStringList{QStringLiteral("Ana")});
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCliente FROM Facturas WHERE RIGHT(dFactura, 4) = '1231'")),
              QStringList{QStringLiteral("Luis")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT tAlta FROM Facturas WHERE sCliente = 'Ana'")).toDateTime(),
              QDateTime(QDate(2024, 1, 15), QTime(0, 0)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT sCliente & ' ' & dFactura AS x FROM Facturas WHERE sCliente = 'Luis'")),
              QVariant(QStringLiteral("Luis 20231231")));
    // TOP applies after the sort: 20231231 is less than 20240115, so Luis comes first although Ana
    // was inserted before.
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT TOP 1 sCliente FROM Facturas ORDER BY dFactura")),
              QStringList{QStringLiteral("Luis")});
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCliente FROM Facturas WHERE UCASE(sCliente) LIKE 'A*'")),
              QStringList{QStringLiteral("Ana")});
    // Access allows the star after DELETE, which SQLite does not know. The name is matched without
    // regard to case here as well.
    EXPECT_EQ(exec(QStringLiteral("DELETE * FROM Facturas WHERE sCliente = 'LUIS'")), 1);
}

} // namespace

// ---------------------------------------------------------------- older files

TEST_F(SqliteEngineTest, TablesOfAnOlderFileGetTheColumnChecksOnceWithTheirRows)
{
    // The fixture's tables are written as a file of an older version of the
    // suite holds them: without checks, so they take what the server refuses.
    addClients({"Begoña", "Álvaro", "Carmen"});
    exec(QStringLiteral("UPDATE Clientes SET nVisitas = 7, nImporte = 12.5, tAlta = '2024-03-15 10:30:00' "
                        "WHERE sCliente = 'Begoña'"));
    // Carmen had the highest id, 3. Removing that row makes the highest id in the table differ
    // from the counter, which matters after the rebuild.
    exec(QStringLiteral("DELETE FROM Clientes WHERE sCliente = 'Carmen'"));
    exec(QStringLiteral("INSERT INTO Mascotas (nIdCliente, sMascota) VALUES (1, 'Toby')"));
    exec(QStringLiteral("CREATE INDEX ixClientesNombre ON Clientes (sCliente)"));
    exec(QStringLiteral("CREATE VIEW Activos AS SELECT sCliente FROM Clientes"));
    auto* engine = dynamic_cast<SqliteEngine*>(conn.engine());
    ASSERT_NE(engine, nullptr);
    // Written on the raw handle, this table gets no length check, so a column declared with 3
    // characters takes a text of 6. This is the table that cannot receive the checks.
    ASSERT_EQ(sqlite3_exec(engine->handle(),
                           "CREATE TABLE Viejos (nId INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "sCodigo VARCHAR(3)); INSERT INTO Viejos (sCodigo) VALUES ('abcdef')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(errorNumber(QStringLiteral("UPDATE Clientes SET nVisitas = 99999 WHERE nIdCliente = 0")), 0);

    QStringList refused;
    // Returns the tables that were rewritten and puts those it had to leave alone in refused, each
    // as the table's name, a colon and more text.
    const QStringList rebuilt = conn.AddColumnChecks(refused);
    EXPECT_EQ(rebuilt, QStringList({QStringLiteral("Clientes"), QStringLiteral("Mascotas")}));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].startsWith(QStringLiteral("Viejos: "))) << refused[0].toStdString();

    // Rows, values, the index, the view and the counter are kept.
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCliente FROM Clientes ORDER BY nIdCliente")),
              QStringList({QStringLiteral("Begoña"), QStringLiteral("Álvaro")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT nImporte FROM Clientes WHERE nVisitas = 7")).value<Currency>(),
              Currency::fromRaw(125000));
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT sMascota FROM Mascotas")), QStringList({QStringLiteral("Toby")}));
    // In SQLite an index disappears together with its table, so a rebuild that replaces the table
    // has to create it again.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE name = 'ixClientesNombre'")).toInt(), 1);
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCliente FROM Activos ORDER BY sCliente")).size(), 2);
    // The new id must be 4. A counter started again from the rows left, whose highest id is 2,
    // would give 3 and reuse the key of the deleted client.
    addClients({"Dolores"});
    EXPECT_EQ(scalar(QStringLiteral("SELECT nIdCliente FROM Clientes WHERE sCliente = 'Dolores'")).toInt(), 4)
        << "the counter goes on from the deleted record";
    // A refused table keeps its rows as they were, including the text that is too long.
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT sCodigo FROM Viejos")), QStringList({QStringLiteral("abcdef")}));

    // From now on the columns refuse what the server refuses.
    EXPECT_EQ(errorNumber(QStringLiteral("UPDATE Clientes SET nVisitas = 99999")), errDataOverflow);
    EXPECT_EQ(errorNumber(QStringLiteral("UPDATE Clientes SET tAlta = 'not a date'")), errCantConvert);
    // The column is declared with 50 characters, so 51 is the shortest text that it must refuse.
    EXPECT_EQ(errorNumber(QStringLiteral("UPDATE Mascotas SET sMascota = '%1'").arg(QString(51, QLatin1Char('x')))),
              errDataOverflow);

    // Done once: a second run finds nothing to do but the refused table.
    refused.clear();
    EXPECT_EQ(conn.AddColumnChecks(refused), QStringList());
    // Viejos still holds the long text, so it is reported again on each run until its data fits.
    EXPECT_EQ(refused.size(), 1);
}
