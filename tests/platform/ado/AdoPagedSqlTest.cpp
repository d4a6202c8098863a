// A query taken apart from the one a record set opened before finds the
// order and the limit its own reading finds, whatever changed between them.
#include "AdoPagedSql.h"

#include <gtest/gtest.h>

namespace {

// Reads the text twice, once with the help of the earlier query and once from nothing, and asks
// for equal answers. The reading from nothing is the reference, so the pairs below need no
// expected values, and a fault common to both readings would not show here.
void expectAsItsOwnReading(const QString& earlierText, const QString& text)
{
    SCOPED_TRACE(earlierText.toStdString() + "  ->  " + text.toStdString());
    const AdoPagedSql::Query earlier(earlierText);
    const AdoPagedSql::Query alike(text, earlier);
    const AdoPagedSql::Query own(text);
    EXPECT_EQ(alike.text(), own.text());
    EXPECT_EQ(alike.orderBy(), own.orderBy());
    EXPECT_EQ(alike.limit(), own.limit());
    // Both sides get the same argument, so only their agreement counts.
    EXPECT_EQ(alike.fullyOrdered(3), own.fullyOrdered(3));
}

TEST(AdoPagedSqlQuery, TakenApartFromAnEarlierQueryAsByItself)
{
    const QString base = QStringLiteral("SELECT a, b, c FROM t WHERE id = %1 ORDER BY a LIMIT %2");
    // The pairs are nearly alike, yet the order or the limit may move, vanish or change its
    // meaning. From id = 1 to id = 123 the order starts two characters later, whereas 'a1' and
    // 'a12' differ in digits that are no number of the query. Unclosed quotes and stray brackets
    // are here too, since both readings must agree on broken texts as well.
    const struct
    {
        const char* earlier;
        const char* text;
    } pairs[] = {
        // one number of another width, before and after the order
        {"SELECT a FROM t WHERE id = 1 ORDER BY a", "SELECT a FROM t WHERE id = 123 ORDER BY a"},
        {"SELECT a FROM t WHERE id = 123 ORDER BY a", "SELECT a FROM t WHERE id = 4 ORDER BY a"},
        {"SELECT a FROM t WHERE id = 19 ORDER BY a", "SELECT a FROM t WHERE id = 91 ORDER BY a;"},
        {"SELECT a FROM t ORDER BY a LIMIT 10", "SELECT a FROM t ORDER BY a LIMIT 200"},
        {"SELECT a FROM t ORDER BY 1 DESC", "SELECT a FROM t ORDER BY 2 DESC"},
        // digits of a name, a text, a comment, a decimal, an exponent
        {"SELECT a FROM t WHERE n1 = 5 ORDER BY a", "SELECT a FROM t WHERE n22 = 5 ORDER BY a"},
        {"SELECT a FROM t WHERE s = 'a1' ORDER BY a", "SELECT a FROM t WHERE s = 'a12' ORDER BY a"},
        {"SELECT a FROM t /* 1 */ ORDER BY a", "SELECT a FROM t /* 12 */ ORDER BY a"},
        {"SELECT a FROM t WHERE x = 1.5 ORDER BY a", "SELECT a FROM t WHERE x = 1.55 ORDER BY a"},
        {"SELECT a FROM t WHERE x = 1e5 ORDER BY a", "SELECT a FROM t WHERE x = 1e55 ORDER BY a"},
        {"SELECT a FROM (SELECT a FROM t ORDER BY b LIMIT 3) AS q ORDER BY a",
         "SELECT a FROM (SELECT a FROM t ORDER BY b LIMIT 30) AS q ORDER BY a"},
        // changes of another kind: read anew
        {"SELECT a FROM t WHERE id = 1 ORDER BY a", "SELECT a FROM t WHERE id = 1"},
        {"SELECT a FROM t WHERE id = 1 ORDER BY a", "SELECT a FROM t WHERE id = 1 -- ORDER BY a"},
        {"SELECT a FROM t WHERE id = 1 ORDER BY a", "SELECT a FROM t WHERE id =  ORDER BY a"},
        {"SELECT a FROM t WHERE id = 1 ORDER BY a", "SELECT a FROM t WHERE id = 1) ORDER BY a"},
        {"SELECT a FROM t WHERE s = 'x' ORDER BY a", "SELECT a FROM t WHERE s = 'x ORDER BY a"},
        {"SELECT a FROM t LIMIT1", "SELECT a FROM t LIMIT"},
        {"SELECT a FROM t WHERE d = #1/1/2024# ORDER BY a", "SELECT a FROM t WHERE d = #1/1/20245# ORDER BY a"},
        {"", "SELECT a FROM t ORDER BY a"},
        {"SELECT a FROM t ORDER BY a", "SELECT a FROM t ORDER BY a"},
    };
    for (const auto& p : pairs)
        expectAsItsOwnReading(QString::fromUtf8(p.earlier), QString::fromUtf8(p.text));
    // Two numbers change at once and in opposite directions: 7 to 70000 moves the order four
    // characters to the right, and 40 to 4 shortens the limit by one. A single shift for the whole
    // text would miss one of them.
    expectAsItsOwnReading(base.arg(7).arg(40), base.arg(70000).arg(4));
}

} // namespace
