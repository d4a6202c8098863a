// Calculated fields against the same text run as SQL: on each engine the
// evaluator must give, record by record, what a query of the expression
// gives, and the values Jet gives.
#include "ReportError.h"
#include "ReportEvaluator.h"

#include "CAdo.h"
#include "Q4Error.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One expression as a report field holds it, with the text expected on the first record. The
// values on the later records aren't written down here; they are checked only against what the
// queries return.
struct Case
{
    const char* expression;
    const char* first;  // the value on the first record
    bool serverSql = true;  // the server's SQL rewriting takes the text too (it has no & nor Format)
};

// Every entry also runs as the one column of a SELECT over Clientes, so it must be valid as a
// query too. On the first record nSaldo * 2 + 1 is 10.5 * 2 + 1 = 22, and mid counts from 1, so
// mid("A012", 2, 2) is "01". The 'BEGOÑA' entry needs a comparison that ignores case, Ñ included.
// The long date entry cuts 20240315 into 15, 03 and 2024; for Carmen, whose dAlta is NULL, the
// pieces join to "//" and the result is empty.
const Case cases[] = {
    {"sCliente", "Begoña"},
    {"sCliente & \" \" & sCodigo", "Begoña A012", false},
    {"sCliente & sCodigo & nSaldo", "BegoñaA01210.5", false},
    {"mid(sCodigo, 2, 2)", "01"},
    {"Left(sCliente, 3) & Right(sCodigo, 1)", "Beg2", false},
    {"iif(bActivo, \"Sí\", \"No\")", "Sí", false},
    {"iif(nSaldo > 5, \"alto\", \"bajo\")", "alto"},
    {"iif(sCliente = 'BEGOÑA', 'igual', 'distinto')", "igual"},
    {"iif(sCodigo Is Null, 'sin', 'con')", "con"},
    {"iif(sCliente Like 'B*', 'B', 'otro')", "B"},
    {"nSaldo * 2 + 1", "22"},
    {"Len(sCliente)", "6"},
    {"UCase(sCliente)", "BEGOÑA"},
    {"Nz(sCodigo, '-')", "A012", false},
    {"Format(nSaldo, \"0.00\")", "10.50", false},
    {"iif(mid(dAlta,7,2) & \"/\" & mid(dAlta,5,2) & \"/\" & mid(dAlta,1,4)=\"//\",\"\","
     "mid(dAlta,7,2) & \"/\" & mid(dAlta,5,2) & \"/\" & mid(dAlta,1,4))",
     "15/03/2024", false},
    {"\"texto con | y \\\\\"", "texto con | y \\\\"},
};

// Keeps two databases with the same rows. The parameter picks the engine of the second one, 0 for
// embedded and 1 for the server, while the first is embedded in both runs, because it can check
// the expressions the server's SQL doesn't take.
class EvaluatorOnEngine : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once and the test body is not run, so no test works on a
        // database that did not open.
        ASSERT_TRUE(openTestDatabase(embedded, 0));
        ASSERT_TRUE(openTestDatabase(ado, GetParam()));
        createFixture(embedded);
        createFixture(ado);
    }

    // The parameter hides the member of the same name, so one function fills either database.
    // sLock and nIdCliente stand in all three tables on purpose: the join tests need columns that
    // only the table name tells apart.
    static void createFixture(CAdo& ado)
    {
        ado.Execute(QStringLiteral("CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                                   "sCliente NVARCHAR(100), sCodigo NVARCHAR(10), nSaldo FLOAT, bActivo BIT, dAlta INT)"));
        ado.Execute(QStringLiteral("CREATE TABLE Mascotas (nIdMascota INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                                   "nIdCliente INT, sMascota NVARCHAR(50))"));
        ado.Execute(QStringLiteral("CREATE TABLE Consultas (nIdConsulta INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                                   "nIdMascota INT, nIdCliente INT)"));
        // The order matters. Identity keys count from 1, so Begoña is client 1, álvaro 2 and
        // Carmen 3, and later statements refer to those numbers. The updates stamp rows that must
        // already exist. Carmen's NULL code, balance and date feed the Null cases.
        for (const char* sql : {
                 "INSERT INTO Clientes (sCliente, sCodigo, nSaldo, bActivo, dAlta) VALUES ('Begoña', 'A012', 10.5, TRUE, 20240315)",
                 "INSERT INTO Clientes (sCliente, sCodigo, nSaldo, bActivo, dAlta) VALUES ('álvaro', 'B7', 2.25, FALSE, 20231201)",
                 "INSERT INTO Clientes (sCliente, sCodigo, nSaldo, bActivo, dAlta) VALUES ('Carmen', NULL, NULL, TRUE, NULL)",
                 "INSERT INTO Mascotas (nIdCliente, sMascota) VALUES (1, 'Toby')",
                 "UPDATE Clientes SET sLock = 'k'",
                 "UPDATE Mascotas SET sLock = 'm'",
                 "INSERT INTO Consultas (sLock, nIdMascota, nIdCliente) VALUES ('c', 1, 2)",
             })
            ado.Execute(QString::fromUtf8(sql));
    }

    // The rows of a query as the report engine reads them.
    static AdoRecordsetPtr records(CAdo& on, const QString& accessSql)
    {
        // Goes through SQL_Mutate and the connection itself, so the same Access text can be sent
        // to either engine.
        return on.GetConnection()->Execute(on.SQL_Mutate(accessSql));
    }
    AdoRecordsetPtr records(const QString& accessSql) { return records(ado, accessSql); }

    // Queries write texts in single quotes, which the server's SQL reads as
    // texts too.
    static QString singleQuoted(QString sql) { return sql.replace(QLatin1Char('"'), QLatin1Char('\'')); }

    // Runs the expression as a query and gives one text per client. The order by nIdCliente must
    // stay the same as in the tests' own record set, since the two lists are compared by position.
    // Both sides pass through displayText, so Nulls and numbers are written alike.
    static QStringList queryTexts(CAdo& on, const QString& expression)
    {
        AdoRecordsetPtr rs = records(on, QStringLiteral("SELECT ") + singleQuoted(expression)
                                     + QStringLiteral(" AS v FROM Clientes ORDER BY nIdCliente"));
        QStringList out;
        for (const AdoRow& row : rs->rows())
            out << ReportEvaluator::displayText(row.value(0));
        return out;
    }

    CAdo embedded;  // where every text also runs as a query
    CAdo ado;       // the engine the records come from
};

TEST_P(EvaluatorOnEngine, ExpressionsGiveWhatTheSameQueryGives)
{
    AdoRecordsetPtr rs = records(QStringLiteral("SELECT * FROM Clientes ORDER BY nIdCliente"));
    ReportEvaluator evaluator;
    // The columns must be set before compile, which already rejects a name it can't find among
    // them.
    evaluator.setColumns(rs->columns());
    for (const Case& c : cases) {
        const QString expression = QString::fromUtf8(c.expression);
        SCOPED_TRACE(c.expression);
        // Compiled once, then evaluated for each record through the handle; only the context
        // changes between records.
        const int handle = evaluator.compile(expression);
        QStringList evaluated;
        for (qsizetype r = 0; r < rs->rows().size(); ++r) {
            ReportEvaluator::Context ctx;
            ctx.rows = &rs->rows();
            ctx.row = r;
            // The last index is inclusive: three records give 2.
            ctx.last = rs->rows().size() - 1;
            evaluated << ReportEvaluator::displayText(evaluator.evaluate(handle, ctx));
        }
        EXPECT_EQ(evaluated.value(0), QString::fromUtf8(c.first));
        EXPECT_EQ(evaluated, queryTexts(embedded, expression));
        // With parameter 0 the second database is embedded too, so every expression can be
        // compared there. On the server the entries marked false are left out.
        if (GetParam() == 0 || c.serverSql)
            EXPECT_EQ(evaluated, queryTexts(ado, expression));
    }
}

// Of the three balances, 10.5, 2.25 and NULL, Sum gives 12.75 and Count(nSaldo) gives 2, while
// Count(*) counts the record with the NULL as well and gives 3. The doubled sum is 25.5, which
// Format writes as "25.50".
TEST_P(EvaluatorOnEngine, AggregatesRunOverTheRangeAndSkipNulls)
{
    AdoRecordsetPtr rs = records(QStringLiteral("SELECT * FROM Clientes ORDER BY nIdCliente"));
    ReportEvaluator evaluator;
    evaluator.setColumns(rs->columns());
    ReportEvaluator::Context all;
    all.rows = &rs->rows();
    all.row = 0;
    all.last = 2;
    const struct
    {
        const char* expression;
        const char* sql;
    } aggregates[] = {
        {"Sum(nSaldo)", "SELECT Sum(nSaldo) FROM Clientes"},
        {"Count(nSaldo)", "SELECT Count(nSaldo) FROM Clientes"},
        {"Count(*)", "SELECT Count(*) FROM Clientes"},
        {"Max(sCliente)", "SELECT Max(sCliente) FROM Clientes"},
        {"Min(nSaldo)", "SELECT Min(nSaldo) FROM Clientes"},
        {"Format(Sum(nSaldo * 2), \"0.00\")", "SELECT Format(Sum(nSaldo * 2), \"0.00\") FROM Clientes"},
    };
    for (const auto& a : aggregates) {
        SCOPED_TRACE(a.expression);
        // The expected text comes from the embedded database in both runs, because one of the
        // queries uses Format. The evaluator's records still come from the engine under test.
        const QString expected = ReportEvaluator::displayText(records(embedded, singleQuoted(QString::fromUtf8(a.sql)))->rows().value(0).value(0));
        EXPECT_EQ(ReportEvaluator::displayText(evaluator.evaluate(evaluator.compile(QString::fromUtf8(a.expression)), all)),
                  expected);
    }
    // Only the first record in range; an empty range sums to Null.
    ReportEvaluator::Context one = all;
    // With first still at the start, the range is record 0 alone and the sum is its own balance.
    one.last = 0;
    EXPECT_EQ(ReportEvaluator::displayText(evaluator.evaluate(evaluator.compile(QStringLiteral("Sum(nSaldo)")), one)),
              QStringLiteral("10.5"));
    // Index 2 is Carmen, whose balance is NULL. The sum finds no value to add and shows as an
    // empty text, not as 0.
    one.first = 2;
    one.last = 2;
    EXPECT_EQ(ReportEvaluator::displayText(evaluator.evaluate(evaluator.compile(QStringLiteral("Sum(nSaldo)")), one)),
              QString());
}

// Toby is the only pet, so the join gives a single row and the range ends at 0. Both tables bring
// a nIdCliente column into that row, and the table prefix selects one. The bracketed name must
// find the same column as the bare one.
TEST_P(EvaluatorOnEngine, AColumnTwoJoinedTablesShareIsNamedByItsTable)
{
    AdoRecordsetPtr rs = records(QStringLiteral(
        "SELECT * FROM Clientes INNER JOIN Mascotas ON Clientes.nIdCliente = Mascotas.nIdCliente"));
    ReportEvaluator evaluator;
    evaluator.setColumns(rs->columns());
    ReportEvaluator::Context ctx;
    ctx.rows = &rs->rows();
    ctx.row = 0;
    ctx.last = 0;
    EXPECT_EQ(ReportEvaluator::displayText(
                  evaluator.evaluate(evaluator.compile(QStringLiteral("Mascotas.nIdMascota & \"-\" & Clientes.nIdCliente")), ctx)),
              QStringLiteral("1-1"));
    EXPECT_EQ(ReportEvaluator::displayText(evaluator.evaluate(evaluator.compile(QStringLiteral("[sMascota]")), ctx)),
              QStringLiteral("Toby"));
}

TEST_P(EvaluatorOnEngine, EachCopyOfAColumnThreeJoinedTablesShareIsNamedByItsTable)
{
    // The pet belongs to client 1, the consultation was made for client 2.
    AdoRecordsetPtr rs = records(QStringLiteral(
        "SELECT * FROM ((Consultas LEFT JOIN Mascotas ON Consultas.nIdMascota=Mascotas.nIdMascota)"
        " LEFT JOIN Clientes ON Consultas.nIdCliente=Clientes.nIdCliente)"));
    ReportEvaluator evaluator;
    evaluator.setColumns(rs->columns());
    ReportEvaluator::Context ctx;
    ctx.rows = &rs->rows();
    ctx.row = 0;
    ctx.last = 0;
    // Compiles and evaluates in one step on the single joined row. It captures ctx by reference,
    // so it reads the context as it stands at the call.
    auto text = [&](const char* expression) {
        return ReportEvaluator::displayText(evaluator.evaluate(evaluator.compile(QString::fromUtf8(expression)), ctx));
    };
    // The fixture stamps consultations with c, pets with m and clients with k, so the order of the
    // letters shows which copy each name reached.
    EXPECT_EQ(text("Consultas.sLock & Mascotas.sLock & Clientes.sLock"), QStringLiteral("cmk"));
    // The middle number is the pet's owner, 1, and the outer two are the client of the
    // consultation, 2. Reading the wrong copy for the pet would give 2-2-2.
    EXPECT_EQ(text("Consultas.nIdCliente & \"-\" & Mascotas.nIdCliente & \"-\" & Clientes.nIdCliente"),
              QStringLiteral("2-1-2"));
    EXPECT_EQ(text("sCliente & \"/\" & sMascota"), QStringLiteral("álvaro/Toby"));
}

// The generator replaces the index in the test names with Embedded or Server.
INSTANTIATE_TEST_SUITE_P(Engines, EvaluatorOnEngine, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Embedded" : "Server"; });

// The four texts are an unknown column, a call left open, two operands with no operator between
// them and an aggregate without its argument. Each must fail in compile, before any record is
// read.
TEST(Evaluator, BadExpressionsRaiseTheExpressionError)
{
    ReportEvaluator evaluator;
    AdoColumn c;
    c.name = QStringLiteral("sNombre");
    evaluator.setColumns({c});
    for (const char* bad : {"sNoExiste", "mid(sNombre,", "sNombre sNombre", "Sum()"}) {
        SCOPED_TRACE(bad);
        try {
            evaluator.compile(QString::fromUtf8(bad));
            // Reached only when compile did not throw. It records the failure and lets the loop go
            // on to the next text.
            ADD_FAILURE() << "compiled";
        } catch (const Q4Error& e) {
            EXPECT_EQ(e.Number(), reportErrExpression);
        }
    }
    // A function that fails on the value fails the field, as the query would.
    QVector<AdoRow> rows{AdoRow{QVariant(QStringLiteral("x"))}};
    // The context holds only a pointer to the rows, so they must outlive every evaluate call made
    // with it.
    ReportEvaluator::Context ctx;
    ctx.rows = &rows;
    ctx.row = 0;
    ctx.last = 0;
    // Positions in mid start at 1, so 0 is not a valid start. The text itself is well formed and
    // compiles; the error comes only from evaluate.
    const int handle = evaluator.compile(QStringLiteral("mid(sNombre, 0, 1)"));
    EXPECT_THROW(evaluator.evaluate(handle, ctx), Q4Error);
}

// Neither columns nor rows are set, since page fields read no record. Page gives the number in the
// context, while Pages gives a marker text in place of a number, so page 3 reads "3/" followed by
// the marker.
TEST(Evaluator, PageFieldsTakeThePageAndTheMarkerOfTheCount)
{
    ReportEvaluator evaluator;
    ReportEvaluator::Context ctx;
    ctx.page = 3;
    EXPECT_EQ(evaluator.evaluate(evaluator.compile(QStringLiteral("Page & \"/\" & Pages")), ctx).toString(),
              QStringLiteral("3/") + ReportEvaluator::pagesMarker());
}

} // namespace
