/*
 * Checks how SQL text is rewritten between the Access and SQL Server dialects, and how a script is
 * cut into statements. Two tables of cases drive the rewriting tests: each row carries a target
 * engine, an input and the exact text expected back, and a parameterized test passes it to the
 * matching static function of Ado. Two plain tests cover what the tables can't express: the
 * overload that changes its argument in place, and the splitter. No state is shared between tests,
 * so they can run in any order.
 */
#include "Ado.h"
#include "DbTool.h"

#include <gtest/gtest.h>

namespace {

// One row of a table. Input and output are compared character by character, so blanks count: in
// the function table "DELETE * FROM Facturas" for the server leaves two blanks after DELETE, while
// the type table expects one.
struct Case
{
    // Becomes part of the test's name, so it must be unique within its table and use only
    // characters GoogleTest accepts there: letters, digits and underscores, no blanks or dashes.
    const char* name;
    // The dialect to translate into, not the one the input is written in. Rows whose input already
    // suits the target expect it back unchanged.
    qint16 engine;
    const char* in;
    const char* out;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Case. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

constexpr qint16 kAccess = DbTool::engAccess;
constexpr qint16 kServer = DbTool::engSqlServer;

// ---- functions, literals and keywords ----------------------------------------

const Case functionCases[] = {
    {"TrueOnServer", kServer, "SELECT * FROM t WHERE bActivo = TRUE", "SELECT * FROM t WHERE bActivo = 1"},
    {"TrueOnAccess", kAccess, "UPDATE t SET b=true, c=False", "UPDATE t SET b=-1, c=0"},
    {"QuotedTrueKept", kServer, "UPDATE t SET sNota='True' WHERE b=true", "UPDATE t SET sNota='True' WHERE b=1"},
    {"QuotedWordsKept", kAccess, "INSERT INTO t (s) VALUES ('DISTINCT upper(x) TRUE')",
     "INSERT INTO t (s) VALUES ('DISTINCT upper(x) TRUE')"},
    {"BracketNameKept", kAccess, "SELECT [True] FROM t", "SELECT [True] FROM t"},
    {"DeleteStarOnServer", kServer, "DELETE * FROM Facturas", "DELETE  FROM Facturas"},
    {"DeleteStarOnAccessKept", kAccess, "DELETE * FROM Facturas", "DELETE * FROM Facturas"},
    {"DistinctOnAccess", kAccess, "SELECT DISTINCT a FROM t", "SELECT DISTINCTROW a FROM t"},
    {"DistinctRowNotDoubled", kAccess, "SELECT DISTINCTROW a FROM t", "SELECT DISTINCTROW a FROM t"},
    {"DistinctRowOnServer", kServer, "SELECT DISTINCTROW a FROM t", "SELECT DISTINCT a FROM t"},
    {"UpperOnAccess", kAccess, "SELECT UPPER(s), SUBSTRING(s,1,2) FROM t", "SELECT UCASE(s), MID(s,1,2) FROM t"},
    {"AccessFunctionsOnServer", kServer, "SELECT UCASE(s), MID(s,1,2), CHR(65) FROM t",
     "SELECT UPPER(s), SUBSTRING(s,1,2), CHAR(65) FROM t"},
    {"ColumnNamedLikeFunctionKept", kServer, "SELECT mid, ucase FROM t", "SELECT mid, ucase FROM t"},
    {"ValOfMid", kServer, "SELECT VAL(MID(sCodigo,2,3)) FROM t",
     "SELECT CAST(SUBSTRING(sCodigo,2,3) AS SQL_VARIANT) FROM t"},
    {"CStr", kServer, "SELECT CSTR(nId) + 'x' FROM t", "SELECT CAST(nId AS VARCHAR) + 'x' FROM t"},
    {"ValWithParenthesisInText", kServer, "SELECT VAL(')') FROM t", "SELECT CAST(')' AS SQL_VARIANT) FROM t"},
    {"UnclosedValLeftForTheEngine", kServer, "SELECT VAL(a FROM t", "SELECT VAL(a FROM t"},
    {"IsNullOneArgument", kServer, "SELECT * FROM t WHERE ISNULL(dFecha)", "SELECT * FROM t WHERE dFecha IS NULL"},
    {"IsNullNested", kServer, "SELECT * FROM t WHERE ISNULL(LEFT(s,2)) AND x=1",
     "SELECT * FROM t WHERE LEFT(s,2) IS NULL AND x=1"},
    {"IsNullTwoArgumentsKeptAndLaterOnesRewritten", kServer,
     "SELECT ISNULL(nImporte, 0) FROM t WHERE ISNULL(dFecha)",
     "SELECT ISNULL(nImporte, 0) FROM t WHERE dFecha IS NULL"},
    {"LikePattern", kServer, "SELECT sNombre FROM Clientes WHERE sNombre LIKE 'A*'",
     "SELECT sNombre FROM Clientes WHERE sNombre LIKE 'A%'"},
    {"LikeLeavesStarsElsewhere", kServer, "SELECT COUNT(*), * FROM t WHERE s LIKE '*a*' AND c = '*'",
     "SELECT COUNT(*), * FROM t WHERE s LIKE '%a%' AND c = '*'"},
    {"IifWithAlias", kServer, "SELECT IIF(bActivo=1,'Si','No') AS Estado, sNombre FROM Clientes",
     "SELECT CASE WHEN bActivo=1 THEN 'Si' ELSE 'No' END AS Estado, sNombre FROM Clientes"},
    {"TwoIifs", kServer, "SELECT IIF(a=1,'x','y') AS A, IIF(b>2, 3, 4) AS B FROM t",
     "SELECT CASE WHEN a=1 THEN 'x' ELSE 'y' END AS A, CASE WHEN b>2 THEN 3 ELSE 4 END AS B FROM t"},
    {"IifWithoutAlias", kServer, "SELECT * FROM t WHERE IIF(a, 1, 0) = 1",
     "SELECT * FROM t WHERE CASE WHEN a THEN 1 ELSE 0 END = 1"},
    {"IifCommaInText", kServer, "SELECT IIF(a=1,'x, y','z') AS c FROM t",
     "SELECT CASE WHEN a=1 THEN 'x, y' ELSE 'z' END AS c FROM t"},
    {"NestedIif", kServer, "SELECT IIF(a=1, IIF(b=1,'p','q'), 'r') AS c FROM t",
     "SELECT CASE WHEN a=1 THEN CASE WHEN b=1 THEN 'p' ELSE 'q' END ELSE 'r' END AS c FROM t"},
    {"PlusJoinsTextOnAccess", kAccess, "UPDATE Accesos SET sAcceso='ov'+sAcceso WHERE LEFT(sAcceso,2)<>'ov'",
     "UPDATE Accesos SET sAcceso='ov'&sAcceso WHERE LEFT(sAcceso,2)<>'ov'"},
    {"PlusOfNumbersKept", kAccess, "UPDATE t SET n = n + 1", "UPDATE t SET n = n + 1"},
    {"PlusOnServerKept", kServer, "UPDATE Accesos SET sAcceso='ov'+sAcceso", "UPDATE Accesos SET sAcceso='ov'+sAcceso"},
    {"RenameOnServer", kServer, "sp_rename 'Clientes.nIdIdioma', sLenguajeCartas",
     "ALTER TABLE [Clientes] RENAME COLUMN [nIdIdioma] TO [sLenguajeCartas]"},
    {"RenameKeptOnAccess", kAccess, "sp_rename 'Clientes.nIdIdioma', sLenguajeCartas",
     "sp_rename 'Clientes.nIdIdioma', sLenguajeCartas"},
};

// Empty because rows need no setup; it only gives the tests GetParam(). A separate fixture per
// table keeps each set of rows bound to its own function.
class FunctionTranslation : public ::testing::TestWithParam<Case>
{
};

TEST_P(FunctionTranslation, Rewrites)
{
    const Case& c = GetParam();
    // Converting to std::string makes this a comparison of contents; two const char* would be
    // compared by address. Nested calls must be rewritten at every level: IIF(a=1,
    // IIF(b=1,'p','q'), 'r') gives a CASE whose THEN branch is itself a CASE. Quoted text stays as
    // it is, so the comma in 'x, y' doesn't split an argument and the parenthesis in VAL(')')
    // doesn't close the call.
    EXPECT_EQ(Ado::SQL_MutateFunctions(QString::fromUtf8(c.in), c.engine).toStdString(), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, FunctionTranslation, ::testing::ValuesIn(functionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- types of table definitions ---------------------------------------------------

const Case typeCases[] = {
    {"DefinitionsToAccess", kAccess,
     "nId int IDENTITY(1,1), sNombre nvarchar(50) COLLATE Modern_Spanish_CI_AS NULL, nPrecio float",
     "nId COUNTER, sNombre VARCHAR(50) NULL, nPrecio DOUBLE"},
    {"IdentityWithBlanks", kAccess, "nId int IDENTITY(1, 1) NOT NULL, n smallint, m ntext, k integer",
     "nId COUNTER NOT NULL, n BIT, m MEMO, k LONG"},
    {"NotForReplication", kAccess, "nId int IDENTITY(1,1) NOT FOR REPLICATION NOT NULL, s nvarchar(5)",
     "nId COUNTER NOT NULL, s VARCHAR(5)"},
    {"CreateTableToAccess", kAccess, "CREATE TABLE T (nId int IDENTITY(1,1) NOT NULL PRIMARY KEY, nPvp float)",
     "CREATE TABLE T (nId COUNTER NOT NULL PRIMARY KEY, nPvp DOUBLE)"},
    {"AddGetsColumnOnAccess", kAccess, "ALTER TABLE t ADD nPo_1 float", "ALTER TABLE t ADD COLUMN nPo_1 DOUBLE"},
    {"AddColumnNotDoubled", kAccess, "ALTER TABLE t ADD COLUMN x float", "ALTER TABLE t ADD COLUMN x DOUBLE"},
    {"AddConstraintKept", kAccess, "ALTER TABLE t ADD CONSTRAINT pk PRIMARY KEY (a)",
     "ALTER TABLE t ADD CONSTRAINT pk PRIMARY KEY (a)"},
    {"DeleteGetsStarOnAccess", kAccess, "DELETE FROM t", "DELETE * FROM t"},
    {"DeleteStarNotDoubled", kAccess, "DELETE * FROM t", "DELETE * FROM t"},
    {"NamesLikeTypesKept", kAccess, "float float, nInteger integer", "float DOUBLE, nInteger LONG"},
    {"SizedTextToServer", kServer, "sNota TEXT(50), sOtra TEXT", "sNota NVARCHAR(50), sOtra NVARCHAR(255)"},
    {"AccessTypesToServer", kServer, "a DOUBLE, b BIT, c SHORT, d LONG, e MEMO, f CHAR(3)",
     "a FLOAT, b SMALLINT, c INTEGER, d INTEGER, e NTEXT, f NVARCHAR(3)"},
    {"MixedDialectToServer", kServer, "nIdSesion int IDENTITY(1,1) NOT NULL, sNotas memo,sFactura nvarchar(50)",
     "nIdSesion int IDENTITY(1,1) NOT NULL, sNotas NTEXT,sFactura nvarchar(50)"},
    {"AddColumnOnServer", kServer, "ALTER TABLE t ADD COLUMN x DOUBLE", "ALTER TABLE t ADD x FLOAT"},
    {"DeleteStarOnServer", kServer, "DELETE * FROM t", "DELETE FROM t"},
};

// Kept apart from the function rows because the two translations differ on the same input: for
// Access, "DELETE * FROM t" is what "DELETE FROM t" must become here.
class TypeTranslation : public ::testing::TestWithParam<Case>
{
};

TEST_P(TypeTranslation, Rewrites)
{
    const Case& c = GetParam();
    // Position decides what counts as a type: "float float" becomes "float DOUBLE", the first word
    // being a column name. For Access, "int IDENTITY(1,1)" collapses into COUNTER as a whole, and
    // NOT NULL after it survives.
    EXPECT_EQ(Ado::SQL_MutateTypes(QString::fromUtf8(c.in), c.engine).toStdString(), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypeTranslation, ::testing::ValuesIn(typeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST derives from ::testing::Test and not from the fixture of the same name, so
// GetParam() isn't available here. The table's tests are listed under the prefix "Cases/", which
// keeps the names distinct.
TEST(TypeTranslation, ReplacesTheCallersText)
{
    DbTool tool(QStringLiteral("/opt/Orvela/Exe"));
    // The call below passes no engine, so the dialect has to be set on the tool first; DOUBLE is
    // the Access spelling.
    tool.engine = DbTool::engAccess;
    Ado ado(tool);
    QString sql = QStringLiteral("a float");
    EXPECT_EQ(ado.SQL_MutateTypes(sql), QStringLiteral("a DOUBLE"));
    // The result is returned and also written back into the argument, so a caller who still needs
    // the original text must keep a copy.
    EXPECT_EQ(sql, QStringLiteral("a DOUBLE"));
}

TEST(ScriptSplit, SplitsOnlyOutsideQuotes)
{
    // Six semicolons, but only three separate statements: the others sit inside 'a;b', [x;y] and
    // 'c'';d', where the doubled quote doesn't end the literal.
    const QStringList pieces =
        Ado::SplitScript(QStringLiteral("INSERT INTO t VALUES ('a;b');  ;\r\nUPDATE [x;y] SET s='c'';d';"));
    // ASSERT stops the test here on a wrong count, so the indexing below can't run past the end of
    // the list. Three separators give four pieces.
    ASSERT_EQ(pieces.size(), 4);
    EXPECT_EQ(pieces[0], QStringLiteral("INSERT INTO t VALUES ('a;b')"));
    // Blank statements are kept as pieces, so code that runs them has to expect empty ones.
    // Trimming leaves the exact blanks open.
    EXPECT_EQ(pieces[1].trimmed(), QString());
    // Line breaks before a statement stay with it, and the separator itself is dropped.
    EXPECT_EQ(pieces[2], QStringLiteral("\r\nUPDATE [x;y] SET s='c'';d'"));
    // The text ends in a separator, which yields a last empty piece.
    EXPECT_EQ(pieces[3], QString());
}

} // namespace
