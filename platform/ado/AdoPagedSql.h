#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The statements a paged record set runs around a query, in the engines' own
// SQL (SQLite and PostgreSQL share every form used here). `query` is the
// query as the engine runs it (AdoEngine::nativeSql).
namespace AdoPagedSql {

// A query taken apart once for the statements a record set builds around
// it while it is open: where its order and its limit start, and its order
// completed by every column, made when first asked for.
class Query
{
public:
    Query() = default;
    explicit Query(const QString& query);
    // The same, taken apart from `earlier` where the two differ only in
    // the digits of one number (a list shown again for another id): no
    // such change moves an order or a limit, or makes or unmakes one.
    Query(const QString& query, const Query& earlier);

    // The query without a closing ";" and blanks.
    const QString& text() const { return m_text; }
    bool hasOrderBy() const { return m_orderBy >= 0; }
    // Offsets in text() of the ORDER of its last ORDER BY outside brackets,
    // and of a LIMIT after it (or anywhere, without ORDER BY); -1 for none.
    qsizetype orderBy() const { return m_orderBy; }
    qsizetype limit() const { return m_limit; }
    // The query with its order completed by its `columnCount` columns.
    const QString& fullyOrdered(int columnCount) const;

private:
    QString m_text;
    qsizetype m_orderBy = -1;
    qsizetype m_limit = -1;
    mutable int m_orderedColumns = -1;
    mutable QString m_ordered;
};

// The number of rows the query gives.
QString countSql(const Query& query);
// No rows, only the query's columns.
QString columnsSql(const QString& query);
// Rows offset + 1 to offset + count of the query, in its order. The
// order is completed by every one of its `columnCount` columns, so that rows
// with equal order keys keep their places from one window to the next.
QString windowSql(const Query& query, int columnCount, qint64 offset, qint64 count);
// The same rows as windowSql read from the other end: rows offsetFromEnd + 1
// to offsetFromEnd + count counted from the query's last row, last first.
// Empty when the query cannot be read backwards (it has no order, or limits
// itself).
QString reversedWindowSql(const QString& query, int columnCount, qint64 offsetFromEnd, qint64 count);
// One text of a character per row of the query, in its order: "1" for a
// row that meets `condition`, "0" for one that does not. `aggregate` is the
// engine's text aggregate (AdoEngine::nativeTextAggregate) with "%1" for
// the joined expression.
QString matchesSql(const QString& query, int columnCount, const QString& condition, const QString& aggregate);
// The condition of a statement "SELECT * FROM <name> WHERE <condition>" as the
// engine rewrote it: the text after its WHERE.
QString conditionOf(const QString& probe);

// The order of a query taken apart, for finding a row's position by counting
// the rows before it instead of reading them all in order.
struct OrderKey
{
    QString ref;  // the key as the counting statements name it
    bool descending = false;
    bool nullsFirst = true;
};
struct KeyedQuery
{
    // The query without its order, its keys that are no column of it added
    // as columns q_k1, q_k2, ... after its own.
    QString sql;
    QVector<OrderKey> keys;
    // The order the query's windows read: its keys, then every column.
    QString fullOrder;
};
// Empty keys when the query is no plain ordered SELECT (a set operation,
// DISTINCT, a limit, a key that cannot be told apart from a column name).
// `columns` are the query's field names.
KeyedQuery keyedQuery(const QString& query, const QStringList& columns);
// The keys of the first row in the query's order that meets `condition`
// and, when not empty, `extra` (a condition on the keys).
QString firstKeysSql(const KeyedQuery& q, const QString& condition, const QString& extra);
// The keys of the row at `position` (from 1).
QString keysAtSql(const KeyedQuery& q, qint64 position);
// Conditions on the keys against the values of a row's keys (SQL literals,
// an empty text for Null): the rows that come before that row's keys, the
// rows with the same keys, and the rows after them.
QString keysBefore(const KeyedQuery& q, const QStringList& literals);
QString keysEqual(const KeyedQuery& q, const QStringList& literals);
QString keysAfter(const KeyedQuery& q, const QStringList& literals);
// The number of rows that meet `keyCondition`.
QString countWhereSql(const KeyedQuery& q, const QString& keyCondition);
// One character a row, as matchesSql, among the rows with the keys of
// `literals` only, in the query's order.
QString groupMatchesSql(const KeyedQuery& q, const QStringList& literals, const QString& condition,
                        const QString& aggregate);

// The query without a closing ";" and blanks.
QString trimmedQuery(const QString& query);

// The rows of a query kept in a temporary table (AdoEngine::keepRows):
// q_pos numbers them, c1 to cN hold its columns.
// "c1, c2, ..., cN".
QString keptColumnList(int columnCount);
// Raises an error for a table name that is not letters, digits and "_".
void requirePlainName(const QString& table);
// Rows offset + 1 to offset + count of the kept rows, in their order.
QString keptWindowSql(const QString& table, int columnCount, qint64 offset, qint64 count);
// The first position after `after` (or, with `after` 0, the first of all)
// whose row meets `condition`, a condition on the query's field names
// `fields`.
QString keptFindSql(const QString& table, const QStringList& fields, const QString& condition, qint64 after);
// The same among the positions up to `upTo`, for a search that wraps.
QString keptFindUpToSql(const QString& table, const QStringList& fields, const QString& condition, qint64 upTo);

} // namespace AdoPagedSql
