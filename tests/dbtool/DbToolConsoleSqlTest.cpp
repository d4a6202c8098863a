// The texts of the administration console, as pure tables: templates and
// their rewriting for the server, CREATE TABLE from a table's columns, the
// repetition of "xx", the light grid's pages and page limit, script files,
// the edits' values and the filter's condition.

#include "ConsoleSql.h"

#include "Ado.h"

#include "AdoStatementText.h"

#include <QVariant>

#include <gtest/gtest.h>

namespace {

// Every comparison goes through this conversion, so a failed check prints readable text.
// toStdString gives UTF-8, which is why literals such as "ñ €" can stand directly in the
// expectations.
std::string s(const QString& text)
{
    return text.toStdString();
}

// The break stands between the lines only, never after the last, and trailing blanks of a line are
// kept: "ALTER TABLE " and "xx " give "ALTER TABLE \r\nxx ".
QString crlf(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromUtf8(l);
    return out.join(QStringLiteral("\r\n"));
}

// Each row is checked twice: the template as TemplateText returns it, then the same text after
// AdaptarSqlServer. A change to a template has to be made in both expected columns, unless the
// rewriting leaves it alone, as in rows 2, 3, 4 and 8.
TEST(ConsoleTemplates, EachTemplateOnEitherEngine)
{
    struct Case
    {
        // Position of the template, the same number TemplateNames, TemplateText and the console's
        // template box use.
        int index;
        QString access;
        QString server;
    };
    // Row 6 shows which words change inside one statement: DOUBLE becomes FLOAT and LONG becomes
    // INTEGER, while the IDENTITY line and CHAR stay. Row 7 has no text of its own, so the
    // rewriting has to pass an empty text through unchanged.
    const Case cases[] = {
        {0, crlf({"ALTER TABLE ", "xx ", "ADD COLUMN ccc CHAR(50);"}),
         crlf({"ALTER TABLE ", "xx ", "ADD ccc CHAR(50);"})},
        {1, crlf({"ALTER TABLE ", "xx ", "DROP COLUMN ccc0;", "ALTER TABLE ", "xx ", "ADD COLUMN ccc1 CURRENCY;"}),
         crlf({"ALTER TABLE ", "xx ", "DROP COLUMN ccc0;", "ALTER TABLE ", "xx ", "ADD ccc1 CURRENCY;"})},
        {2, crlf({"ALTER TABLE ", "xx ", "DROP COLUMN ccc;"}), crlf({"ALTER TABLE ", "xx ", "DROP COLUMN ccc;"})},
        {3, crlf({" INSERT INTO xx ", " (ccc0,ccc1,ccc2) ", " VALUES (0,'aaaa','1');"}),
         crlf({" INSERT INTO xx ", " (ccc0,ccc1,ccc2) ", " VALUES (0,'aaaa','1');"})},
        {4, crlf({"UPDATE ", "xx ", "SET ccc='nuevo nombre' WHERE ccc1=8;"}),
         crlf({"UPDATE ", "xx ", "SET ccc='nuevo nombre' WHERE ccc1=8;"})},
        {5, QStringLiteral("DELETE * FROM xx;"), QStringLiteral("DELETE FROM xx;")},
        {6,
         crlf({"CREATE TABLE xxx ", "( ccc0 INTEGER IDENTITY(1,1) PRIMARY KEY, ", "ccc1 CHAR(50), ", "ccc2 DOUBLE, ",
               "ccc3 LONG );"}),
         crlf({"CREATE TABLE xxx ", "( ccc0 INTEGER IDENTITY(1,1) PRIMARY KEY, ", "ccc1 CHAR(50), ", "ccc2 FLOAT, ",
               "ccc3 INTEGER );"})},
        {7, QString(), QString()},
        {8, QStringLiteral("DROP TABLE xx;"), QStringLiteral("DROP TABLE xx;")},
    };
    // Ties the number of names to the nine rows above, so a template added without a row here
    // fails at once.
    ASSERT_EQ(ConsoleSql::TemplateNames().size(), 9);
    for (const Case& c : cases) {
        // The rows share the same two checks; the trace tells which template a failure belongs to.
        SCOPED_TRACE(s(ConsoleSql::TemplateNames().value(c.index)));
        EXPECT_EQ(s(ConsoleSql::TemplateText(c.index)), s(c.access));
        EXPECT_EQ(s(ConsoleSql::AdaptarSqlServer(ConsoleSql::TemplateText(c.index))), s(c.server));
    }
}

// The rewriting knows no word boundaries and ignores case. In sLongText, Long turns into INTEGER
// and Text into SQL_VARIANT. MEMO must be replaced after TEXT: done before, its NTEXT would be
// caught by the TEXT rule and end as NSQL_VARIANT, as the second row shows for a typed NTEXT. A
// doubled quote does not end a quoted text, so the memo after it's also stays.
TEST(ConsoleTemplates, ServerRewritingIsTextualOutsideQuotedTexts)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        // Inside words too, and in the table's order: MEMO after TEXT.
        {"ALTER TABLE t ADD COLUMN sLongText MEMO", "ALTER TABLE t ADD sINTEGERSQL_VARIANT NTEXT"},
        {"x NTEXT", "x NSQL_VARIANT"},
        {"delete * from t where b = bit", "DELETE from t where b = SMALLINT"},
        // Quoted texts are data: they stay as typed.
        {"UPDATE t SET s = 'Long double' WHERE n = LONG", "UPDATE t SET s = 'Long double' WHERE n = INTEGER"},
        {"INSERT INTO t VALUES ('it''s a memo', 'TEXT')", "INSERT INTO t VALUES ('it''s a memo', 'TEXT')"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s(ConsoleSql::AdaptarSqlServer(QString::fromUtf8(c.in))), c.out) << c.in;
}

// The types arrive as ADO codes and leave as the words of the templates. 202 and 129 both give
// CHAR with a size, 203 gives MEMO, and 7, which has no word, is written as its number.
TEST(ConsoleTemplates, CreateTableFromTheColumns)
{
    // The values after the name are the type code and the defined size. sLock has 50 and 255 in
    // the last two places, and the expected CHAR (50) proves that the size is taken from the first
    // of them.
    const ColumnPropertiesList columns = {
        {QStringLiteral("nIdT"), 3, 4, 10},      {QStringLiteral("sLock"), 202, 50, 255},
        {QStringLiteral("nImporte"), 5, 8, 15},  {QStringLiteral("bActivo"), 11, 2, 255},
        {QStringLiteral("sNota"), 203, 0, 255},  {QStringLiteral("dAlta"), 7, 8, 0},
        {QStringLiteral("sCodigo"), 129, 3, 0},  {QStringLiteral("nPequeno"), 2, 2, 5},
    };
    EXPECT_EQ(s(ConsoleSql::GenerarCreateTable(QStringLiteral("T"), columns)),
              s(crlf({"CREATE TABLE T( nIdT INTEGER IDENTITY(1,1) PRIMARY KEY, ", "sLock CHAR (50), ",
                      "nImporte DOUBLE, ", "bActivo BIT, ", "sNota MEMO, ", "dAlta 7, ", "sCodigo CHAR (3), ",
                      "nPequeno SHORT);"})));
    // The first column is the key whatever its type.
    EXPECT_EQ(s(ConsoleSql::GenerarCreateTable(QStringLiteral("U"), {{QStringLiteral("sId"), 202, 10, 0}})),
              "CREATE TABLE U( sId INTEGER IDENTITY(1,1) PRIMARY KEY);");
    // Without columns there is no key to write, so the result is empty and not a statement with
    // empty parentheses.
    EXPECT_TRUE(ConsoleSql::GenerarCreateTable(QStringLiteral("V"), {}).isEmpty());
}

// The pattern itself stays as the first line and one copy per table follows, so two tables give
// three lines. In "xxx" the first two letters are the match, which leaves "Tx" for table T.
TEST(ConsoleTemplates, PatternRepeatedForEveryTable)
{
    const QStringList tables = {QStringLiteral("A"), QStringLiteral("B")};
    EXPECT_EQ(s(ConsoleSql::ReemplazarXX(QStringLiteral("DROP TABLE xx;"), tables)),
              s(crlf({"DROP TABLE xx;", "DROP TABLE A;", "DROP TABLE B;"})));
    // Only lower-case "xx", also inside longer words.
    EXPECT_EQ(s(ConsoleSql::ReemplazarXX(QStringLiteral("CREATE TABLE xxx XX"), {QStringLiteral("T")})),
              s(crlf({"CREATE TABLE xxx XX", "CREATE TABLE Tx XX"})));
    // With no tables the text comes back alone, with no line break added.
    EXPECT_EQ(s(ConsoleSql::ReemplazarXX(QStringLiteral("p xx"), {})), "p xx");
}

// The key is put first whether or not it was chosen, followed by a comma without a blank; the
// chosen columns are joined with a comma and a blank. With nothing chosen the key is left out too,
// hence the two blanks in "SELECT  FROM". An empty condition or order drops its whole clause.
TEST(ConsoleQueries, TableViewAndColumnQueries)
{
    const struct
    {
        QStringList selected;
        const char* where;
        const char* order;
        const char* query;
    } columns[] = {
        {{QStringLiteral("sCliente"), QStringLiteral("sDni")}, "", "sCliente",
         "SELECT nIdCliente,sCliente, sDni FROM [Clientes] ORDER BY sCliente"},
        {{QStringLiteral("sCliente")}, "", "", "SELECT nIdCliente,sCliente FROM [Clientes]"},
        // The key chosen as well stands twice.
        {{QStringLiteral("nIdCliente"), QStringLiteral("sCliente")}, "nSaldo > 0", "",
         "SELECT nIdCliente,nIdCliente, sCliente FROM [Clientes] WHERE nSaldo > 0"},
        {{}, "", "", "SELECT  FROM [Clientes]"},
    };
    for (const auto& c : columns) {
        EXPECT_EQ(s(ConsoleSql::ColumnQuery(c.selected, QStringLiteral("nIdCliente"), QStringLiteral("Clientes"),
                                            QString::fromUtf8(c.where), QString::fromUtf8(c.order))),
                  c.query);
    }
    // The brackets allow a table name with a blank. The mixed-case Select matters as well:
    // WithPageLimit changes upper-case SELECT only, so this statement keeps its own TOP 100000.
    EXPECT_EQ(s(ConsoleSql::TableViewQuery(QStringLiteral("Mis Clientes"), QString(), QString())),
              "Select TOP 100000 * from [Mis Clientes]");
    EXPECT_EQ(s(ConsoleSql::TableViewQuery(QStringLiteral("Clientes"), QStringLiteral("nId > 2"),
                                           QStringLiteral("sCliente"))),
              "Select TOP 100000 * from [Clientes] WHERE nId > 2 ORDER BY sCliente");
}

TEST(ConsoleGrid, PageArithmetic)
{
    // The expected sizes fit a row height of 240 with three rows taken off: 4800 / 240 = 20, less
    // 3, is 17. For 5160 the 21.5 rows round to the even 22, which gives 19.
    EXPECT_EQ(ConsoleSql::PageSize(4800), 17);
    EXPECT_EQ(ConsoleSql::PageSize(4920), 17);  // 20.5 rows: the half goes to the even neighbour
    EXPECT_EQ(ConsoleSql::PageSize(5160), 19);  // 21.5 rows
    // Pages count from 0 and records from 1, so the start is page * size + 1; page 3 begins at 3 *
    // 17 + 1 = 52.
    EXPECT_EQ(ConsoleSql::PageStart(0, 17), 1);
    EXPECT_EQ(ConsoleSql::PageStart(1, 17), 18);
    EXPECT_EQ(ConsoleSql::PageStart(3, 17), 52);
    // The box is free text: a leading number is read and the rest ignored, fractions are rounded,
    // and text without a number means page 0. A negative number comes back as it is.
    const struct
    {
        const char* text;
        qint32 page;
    } boxes[] = {{"0", 0}, {"3", 3}, {" 4 páginas", 4}, {"2.6", 3}, {"abc", 0}, {"", 0}, {"-1", -1}};
    for (const auto& b : boxes)
        EXPECT_EQ(ConsoleSql::PageNumber(QString::fromUtf8(b.text)), b.page) << b.text;
}

// The limit is added only where the statement itself begins with upper-case "SELECT" and a blank.
// Subqueries and quoted texts are left alone, leading white space is kept, and a line break after
// SELECT is enough to prevent the insertion.
TEST(ConsoleGrid, PageLimitOnlyAfterTheOuterUpperCaseSelect)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT nId, sNombre FROM [T]", "SELECT TOP 17 nId, sNombre FROM [T]"},
        {"Select TOP 100000 * from [T]", "Select TOP 100000 * from [T]"},
        {"select * from T", "select * from T"},
        {"SELECT a FROM T WHERE a IN (SELECT b FROM U)", "SELECT TOP 17 a FROM T WHERE a IN (SELECT b FROM U)"},
        {"SELECT 'SELECT x' FROM T", "SELECT TOP 17 'SELECT x' FROM T"},
        {"UPDATE T SET s = 'SELECT '", "UPDATE T SET s = 'SELECT '"},
        {"  \r\nSELECT * FROM T", "  \r\nSELECT TOP 17 * FROM T"},
        {"SELECT\r\n* FROM T", "SELECT\r\n* FROM T"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s(ConsoleSql::WithPageLimit(QString::fromUtf8(c.in), 17)), c.out) << c.in;
}

TEST(ConsoleGrid, ColumnWidthsFilterPromptsAndEditedValues)
{
    // The functions get nothing but the column's name, so width, example and proposal follow from
    // its spelling and not from the type in the database.
    const struct
    {
        const char* field;
        // In twips, 1440 to the inch; the grid turns them into pixels for the screen's resolution.
        qint32 width;
        const char* example;
        const char* proposal;
    } columns[] = {
        {"bActivo", 600, "=1", "=1"},
        {"nPeso", 700, "> 5.71", "="},
        {"dAlta", 1000, "", ""},
        {"sNombre", 2000, "BETWEEN 'F%' AND 'ZZZ%'", "BETWEEN '%' AND '%'"},
        {"mNota", 0, "", ""},
        {"hHora", 0, "", ""},
    };
    for (const auto& c : columns) {
        const QString field = QString::fromUtf8(c.field);
        EXPECT_EQ(ConsoleSql::ColumnWidth(field), c.width) << c.field;
        EXPECT_EQ(s(ConsoleSql::FilterExample(field)), c.example) << c.field;
        EXPECT_EQ(s(ConsoleSql::FilterProposal(field)), c.proposal) << c.field;
    }
    // Number columns accept a decimal comma, and blanks around an answer are dropped. A bit column
    // ends as 0 or 1: "2" gives 1, "0,9" counts as 0 because its whole part is 0, and a word gives
    // 0. Elsewhere a comma is plain text and stays.
    const struct
    {
        const char* field;
        const char* answer;
        QVariant value;
    } edits[] = {
        {"nPeso", "12,5", 12.5},
        {"nPeso", " 7.25 ", 7.25},
        {"bActivo", "2", 1},
        {"bActivo", "0,9", 0},
        {"bActivo", "sí", 0},
        {"sNombre", " Rex, el bueno ", QStringLiteral("Rex, el bueno")},
        {"xOtro", "12,5", QStringLiteral("12,5")},
    };
    for (const auto& e : edits) {
        const QVariant v = ConsoleSql::EditValue(QString::fromUtf8(e.field), QString::fromUtf8(e.answer));
        // Compared as text, so an integer and a double of equal value match. A bool would not: its
        // text is "true", not "1".
        EXPECT_EQ(v.toString(), e.value.toString()) << e.field << " " << e.answer;
    }
}

// An existing condition and the new one are each put in parentheses, since AND binds tighter than
// OR. A WHERE inside a subquery does not count as the outer one, and a closing ";" stays last. A
// UNION is wrapped as a derived table, because a condition appended to it would filter its last
// SELECT alone.
TEST(ConsoleGrid, FilterJoinsTheOuterStatement)
{
    const struct
    {
        const char* query;
        const char* out;
    } cases[] = {
        {"Select TOP 100000 * from [T]", "Select TOP 100000 * from [T] WHERE sNombre = 'a' "},
        {"Select TOP 100000 * from [T] WHERE nId > 2 ORDER BY sNombre",
         "Select TOP 100000 * from [T] WHERE (nId > 2) AND (sNombre = 'a') ORDER BY sNombre"},
        {"SELECT * FROM T WHERE n IN (SELECT n FROM U WHERE x = 1) GROUP BY n",
         "SELECT * FROM T WHERE (n IN (SELECT n FROM U WHERE x = 1)) AND (sNombre = 'a') GROUP BY n"},
        {"SELECT a FROM T ORDER BY a;", "SELECT a FROM T WHERE sNombre = 'a' ORDER BY a;"},
        {"SELECT a FROM T UNION SELECT a FROM U",
         "SELECT * FROM (SELECT a FROM T UNION SELECT a FROM U) AS filtered WHERE sNombre = 'a'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s(sqlWithCondition(QString::fromUtf8(c.query), QStringLiteral("sNombre = 'a'"))), c.out) << c.query;
}

TEST(ConsoleScripts, QueriesAndTheLastQueryOfAScript)
{
    EXPECT_TRUE(ConsoleSql::IsQuery(QStringLiteral("\r\n  select 1")));
    // The first word decides, so an INSERT that reads from a SELECT is not a query and returns no
    // rows for the grid.
    EXPECT_FALSE(ConsoleSql::IsQuery(QStringLiteral("INSERT INTO t SELECT * FROM u")));
    EXPECT_FALSE(ConsoleSql::IsQuery(QStringLiteral("   ")));
    const QStringList pieces = Ado::SplitScript(
        QStringLiteral("INSERT INTO t VALUES ('a;b'); SELECT * FROM t WHERE s = ';'; UPDATE t SET n = 1;"));
    // Three statements give four pieces, because the text after the last ";" counts even when it
    // is empty. The count is asserted before the pieces are indexed.
    ASSERT_EQ(pieces.size(), 4);
    EXPECT_EQ(s(pieces[0]), "INSERT INTO t VALUES ('a;b')");
    // The search runs past the empty piece and the UPDATE back to the SELECT. The piece is
    // returned untrimmed, with the blank that followed the ";".
    EXPECT_EQ(s(ConsoleSql::LastQuery(pieces)), " SELECT * FROM t WHERE s = ';'");
    EXPECT_TRUE(ConsoleSql::LastQuery({QStringLiteral("DELETE FROM t")}).isEmpty());
}

// Saving turns line feeds into CRLF and ends the file with one more break, even for an empty text.
// One character outside Windows-1252 changes the encoding of the whole file, so the ñ that takes
// one byte in the first row takes two in the third.
TEST(ConsoleScripts, FileEncodings)
{
    const struct
    {
        QString text;
        QByteArray file;
    } cases[] = {
        {QStringLiteral("SELECT 'ñ'"), QByteArray("SELECT '\xF1'\r\n")},
        {QStringLiteral("SELECT '€'\nFROM t"), QByteArray("SELECT '\x80'\r\nFROM t\r\n")},
        // A character Windows-1252 lacks: the whole file is UTF-8.
        {QStringLiteral("SELECT 'ñ€ł'"), QByteArray("SELECT '\xC3\xB1\xE2\x82\xAC\xC5\x82'\r\n")},
        {QString(), QByteArray("\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.text));
        EXPECT_EQ(ConsoleSql::EncodeScript(c.text), c.file);
        // Read back, the file is the text and the one line break saving added.
        EXPECT_EQ(s(ConsoleSql::DecodeScript(c.file)), s(c.text + QLatin1Char('\n')));
    }
    // Reading has only the bytes to tell the encodings apart. The first sample forms UTF-8; in the
    // second a lead byte is followed by a blank, which UTF-8 does not allow, so each byte is read
    // as one Windows-1252 character. A UTF-8 mark at the start is not part of the text.
    EXPECT_EQ(s(ConsoleSql::DecodeScript("\xC3\xB1 \xE2\x82\xAC")), "ñ €");
    EXPECT_EQ(s(ConsoleSql::DecodeScript("\xF1 \x80")), "ñ €");
    EXPECT_EQ(s(ConsoleSql::DecodeScript("\xEF\xBB\xBFSELECT 1\r\n")), "SELECT 1\n");
}

TEST(ConsoleColumns, TypeNamesSizesAndTheStatement)
{
    // Codes without a name, such as 7 and 6, give an empty text, not an error.
    const struct
    {
        qint32 code;
        const char* name;
    } names[] = {{3, "Int"}, {2, "SmallInt"}, {5, "Float"}, {202, "nVarchar"}, {129, "Char"},
                 {11, "Bit"}, {203, "nText"}, {7, ""}, {6, ""}};
    for (const auto& n : names)
        EXPECT_EQ(s(ConsoleSql::TypeName(n.code)), n.name) << n.code;
    EXPECT_TRUE(ConsoleSql::TypeTakesSize(QStringLiteral("nVarchar")));
    EXPECT_TRUE(ConsoleSql::TypeTakesSize(QStringLiteral("Char")));
    EXPECT_FALSE(ConsoleSql::TypeTakesSize(QStringLiteral("nText")));
    EXPECT_EQ(s(ConsoleSql::AlterColumnStatement(QStringLiteral("Clientes"), QStringLiteral("sCliente"),
                                                 QStringLiteral("nVarchar"), QStringLiteral("100"), true)),
              "ALTER TABLE Clientes ALTER COLUMN sCliente nvarchar(100)");
    // The last argument decides whether the size is written: "50" is passed here but dropped. The
    // type name is lowered in both statements.
    EXPECT_EQ(s(ConsoleSql::AlterColumnStatement(QStringLiteral("T"), QStringLiteral("n"), QStringLiteral("SmallInt"),
                                                 QStringLiteral("50"), false)),
              "ALTER TABLE T ALTER COLUMN n smallint");
}

} // namespace
