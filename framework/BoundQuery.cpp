/*
 * Runs a statement with its bound values on the connection of G::Ado() and reduces the outcome to
 * one value, a list of texts or a row count. Each function closes its recordset before it returns,
 * so callers never hold one.
 */
#include "BoundQuery.h"

#include "G.h"

#include "CAdo.h"
#include "VbConvert.h"
#include "VbVariant.h"

namespace BoundQuery {

QVariant FirstValue(const QString& sql, const QVector<QVariant>& parameters)
{
    qint64 affected = 0;
    AdoRecordsetPtr rs = G::Ado().GetConnection()->Execute(sql, parameters, affected);
    QVariant value;
    if (!rs->Eof())
        value = rs->Fields(0).Value();
    rs->Close();
    // A Null field becomes the same invalid QVariant as a missing row.
    return vbIsNull(value) ? QVariant() : value;
}

QStringList FirstColumn(const QString& sql, const QVector<QVariant>& parameters)
{
    qint64 affected = 0;
    AdoRecordsetPtr rs = G::Ado().GetConnection()->Execute(sql, parameters, affected);
    QStringList values;
    while (!rs->Eof()) {
        values << vbText(rs->Fields(0).Value());
        rs->MoveNext();
    }
    rs->Close();
    return values;
}

qint64 Execute(const QString& sql, const QVector<QVariant>& parameters)
{
    qint64 affected = 0;
    AdoRecordsetPtr rs = G::Ado().GetConnection()->Execute(sql, parameters, affected);
    // A statement may leave no recordset or a closed one; only an open one is closed.
    if (rs && rs->State() != adStateClosed)
        rs->Close();
    return affected;
}

} // namespace BoundQuery
