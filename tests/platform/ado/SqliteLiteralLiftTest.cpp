/*
 * Checks that lift splits a query into a shape with ? marks and a list of values, and that
 * withValues joins the two again. A table of statements drives the first test: a lifted one must
 * match the expected shape and values, then survive being written back and lifted again. Direct
 * calls to withValues cover quoting and mismatched counts, and the second test covers the upper
 * limit on values.
 */
#include "sqlite/SqliteLiteralLift.h"

#include <gtest/gtest.h>

namespace {

struct LiftCase
{
    const char* sql;
    const char* shape;  // nullptr: the statement stays as it is
    // In the order of the ? marks. Text is held unescaped, so 'it''s' is expected as it's, and -2
    // gives 2 because the minus sign stays in the shape as -?.
    QVector<QVariant> values;
};

TEST(SqliteLiteralLift, OnlyPlainValuesOfAQueryBecomeParameters)
{
    // Integers after ORDER BY or GROUP BY must stay, since there SQL reads them as column
    // positions and a bound value would be a mere constant. 12345678901234567890 stays too: it
    // exceeds the qint64 maximum, 9223372036854775807.
    const LiftCase cases[] = {
        {"SELECT sCliente FROM Clientes WHERE nIdCliente = 5", "SELECT sCliente FROM Clientes WHERE nIdCliente = ?", {qint64(5)}},
        {"SELECT a, 5, 'x' AS k FROM t WHERE s = 'it''s' AND n IN (1, -2)",
         "SELECT a, 5, 'x' AS k FROM t WHERE s = ? AND n IN (?, -?)", {QStringLiteral("it's"), qint64(1), qint64(2)}},
        {"select a from t where n > 3 order by 2, a group by 1 limit 10",
         "select a from t where n > ? order by 2, a group by 1 limit ?", {qint64(3), qint64(10)}},
        {"SELECT a FROM t WHERE CAST(a AS VARCHAR(50)) = 'b'", "SELECT a FROM t WHERE CAST(a AS VARCHAR(50)) = ?",
         {QStringLiteral("b")}},
        {"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.k = 3) LIMIT 2",
         "SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.k = ?) LIMIT ?", {qint64(3), qint64(2)}},
        {"SELECT a FROM (SELECT 'z' AS a FROM t) WHERE a = 'z'", "SELECT a FROM (SELECT 'z' AS a FROM t) WHERE a = ?",
         {QStringLiteral("z")}},
        {"SELECT a FROM t WHERE b = x'0A' OR c = 1.5 OR d = 1e3 OR e = 12345678901234567890", nullptr, {}},
        {"SELECT a FROM t WHERE b = ?", nullptr, {}},
        {"SELECT a FROM t WHERE b = :name OR c = 1", nullptr, {}},
        {"SELECT a FROM t WHERE b = 1; SELECT 2", nullptr, {}},
        {"SELECT a FROM t WHERE b = 'open", nullptr, {}},
        {"SELECT a FROM t WHERE b = 1 /* open", nullptr, {}},
        {"SELECT a FROM t WHERE b = 1)", nullptr, {}},
        {"SELECT sum(a) OVER (ORDER BY b) FROM t WHERE c = 1", nullptr, {}},
        {"UPDATE t SET a = 1 WHERE b = 2", nullptr, {}},
        {"INSERT INTO t (a) VALUES ('x')", nullptr, {}},
        {"CREATE VIEW v AS SELECT a FROM t WHERE b = 1", nullptr, {}},
    };
    for (const LiftCase& c : cases) {
        QString shape;
        QVector<QVariant> values;
        const bool lifted = SqliteLiteralLift::lift(QString::fromUtf8(c.sql), shape, values);
        EXPECT_EQ(lifted, c.shape != nullptr) << c.sql;
        // The shape and value checks need both a successful lift and an expected shape; a mismatch
        // between the two has already been reported above.
        if (!lifted || !c.shape)
            continue;
        EXPECT_EQ(shape, QString::fromUtf8(c.shape)) << c.sql;
        EXPECT_EQ(values, c.values) << c.sql;
        // Written back, the values give a statement of the same shape and values.
        const QString back = SqliteLiteralLift::withValues(shape, values);
        QString again;
        QVector<QVariant> againValues;
        // A failure here ends the whole test, so later cases don't run.
        ASSERT_TRUE(SqliteLiteralLift::lift(back, again, againValues)) << c.sql;
        EXPECT_EQ(again, shape) << c.sql;
        EXPECT_EQ(againValues, values) << c.sql;
    }
    // The quoted '?' is text and takes no value, so one value is enough for this shape.
    EXPECT_EQ(SqliteLiteralLift::withValues(QStringLiteral("SELECT a FROM t WHERE b = ? AND c = '?'"),
                                            {QStringLiteral("it's")}),
              QStringLiteral("SELECT a FROM t WHERE b = 'it''s' AND c = '?'"));
    // An empty string signals that values and ? marks differ in number, whether too few or too
    // many.
    EXPECT_TRUE(SqliteLiteralLift::withValues(QStringLiteral("SELECT a FROM t WHERE b = ?"), {}).isEmpty());
    EXPECT_TRUE(SqliteLiteralLift::withValues(QStringLiteral("SELECT a FROM t WHERE b = 1"), {qint64(1)}).isEmpty());
}

TEST(SqliteLiteralLift, ALongListOfValuesStaysText)
{
    QString list = QStringLiteral("SELECT a FROM t WHERE b IN (0");
    // Counting from the 0 already in the list, this makes maxValues + 1 values, one over the
    // limit.
    for (int i = 1; i <= SqliteLiteralLift::maxValues; ++i)
        list += QStringLiteral(", %1").arg(i);
    list += QLatin1Char(')');
    QString shape;
    QVector<QVariant> values;
    EXPECT_FALSE(SqliteLiteralLift::lift(list, shape, values));
}

} // namespace
