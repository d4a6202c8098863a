#pragma once

#include <QStringList>
#include <QVariant>
#include <QVector>

// Queries of the framework whose values come from users or the session: the
// values travel bound to the `?` of the statement on the program's one
// connection (G::Ado()), never inside its text.
namespace BoundQuery {

// The first field of the first row; empty when there is no row or the
// field is Null.
QVariant FirstValue(const QString& sql, const QVector<QVariant>& parameters);

// The first field of every row, as texts.
QStringList FirstColumn(const QString& sql, const QVector<QVariant>& parameters);

// Runs an action statement; the number of rows it touched.
qint64 Execute(const QString& sql, const QVector<QVariant>& parameters);

} // namespace BoundQuery
