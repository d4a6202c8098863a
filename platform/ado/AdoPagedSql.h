#pragma once

#include <QString>
#include <QStringList>

// The statements a paged record set runs around a query, in the engines' own
// SQL (SQLite and PostgreSQL share every form used here). `query` is the
// query as the engine runs it (AdoEngine::nativeSql).
namespace AdoPagedSql {

// The number of rows the query gives.
QString countSql(const QString& query);
// No rows, only the query's columns.
QString columnsSql(const QString& query);
// Rows offset + 1 to offset + count of the query, in its order. The
// order is completed by every one of its `columnCount` columns, so that rows
// with equal order keys keep their places from one window to the next.
QString windowSql(const QString& query, int columnCount, qint64 offset, qint64 count);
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

// Whether the query orders its rows (an ORDER BY outside brackets).
bool hasOrderBy(const QString& query);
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
