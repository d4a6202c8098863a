#pragma once

#include <QString>
#include <QStringView>

// Both engines hand statements and texts to C libraries that read up to the
// first NUL character. A statement holding one would run cut short, or not
// advance at all; it fails with this clear error instead.
void requireNoNulInStatement(QStringView sql);

// A query with one more condition on the rows of its outer statement: joined
// by AND to the WHERE it has, or a WHERE of its own before GROUP BY, HAVING,
// ORDER BY, a UNION or the end. The condition is the caller's SQL as it
// stands. A query without a plain outer SELECT is read as a derived table.
QString sqlWithCondition(const QString& query, const QString& condition);
