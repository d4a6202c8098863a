// Queries, values, aggregates and transactions of the data object.
#include "CAdo.h"

#include "MTasks.h"
#include "Q4Error.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <cmath>

namespace {

// Builds and runs the data object's SQL: whole results, single values, aggregates, commands and
// transactions. Statements pass through SQL_Mutate and then go to the connection, either by
// runStatement, whose record set the caller closes, or by opening a record set. m_classRs is
// shared: GetRsAsync reopens it and Execute replaces it, so a result taken from it lasts only
// until the next such call. Where m_lastStatement is set, it keeps the SQL from before SQL_Mutate.
// Overloads taking a QString& hand the changed SQL back to the caller, while the const ones work
// on a copy.
const QString crlf = QStringLiteral("\r\n");

// sWhere is the bare condition, without the word WHERE; an empty one selects all rows.
QString whereClause(const QString& sWhere)
{
    return sWhere.isEmpty() ? QString() : QStringLiteral(" WHERE ") + sWhere;
}

// A one-word statement names a table.
QString expandTableName(const QString& sql)
{
    return sql.contains(QLatin1Char(' ')) ? sql : QStringLiteral("SELECT * FROM ") + sql;
}

// Null and numbers do not count as missing here; just an Empty value or an empty string does.
bool isMissingOrEmpty(const QVariant& v)
{
    return vbIsEmpty(v) || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
}

// Currency is a registered type of its own, so it needs a test beside the built-in number types.
bool isNumeric(const QVariant& v)
{
    return vbIsNumberType(v) || v.metaType() == QMetaType::fromType<Currency>();
}

// A value joined to an empty text and read as a whole number; an empty
// value gives 0.
qint32 textToLong(const QVariant& value)
{
    const QString text = vbText(value).trimmed();
    if (text.isEmpty())
        return 0;
    const double d = vbVal(text);
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return qint32(std::nearbyint(d));
}

// Field types whose empty value GetValue gives as 0, or as False.
bool isZeroWhenEmpty(DataTypeEnum type)
{
    switch (type) {
    case adSmallInt:
    case adInteger:
    case adSingle:
    case adDouble:
    case adUnsignedInt:
    case adBigInt:
    case adNumeric:
        return true;
    default:
        return false;
    }
}

void closeIfOpen(const AdoRecordsetPtr& rs)
{
    if (rs && (rs->State() & adStateOpen))
        rs->Close();
}

} // namespace

// Expects SQL that has already been through SQL_Mutate, and checks the connection on each call.
// Closing the result is left to the caller.
AdoRecordsetPtr CAdo::runStatement(const QString& sql)
{
    requireConnection();
    return m_conn->Execute(sql, adCmdText);
}

AdoRows CAdo::GetRows(const QString& sSQL)
{
    QString sql = sSQL;
    return GetRows(sql);
}

// A query without rows gives a default-constructed AdoRows, not an error.
AdoRows CAdo::GetRows(QString& sSQL)
{
    try {
        m_pendingTransfer = 0;
        sSQL = SQL_Mutate(sSQL);
        AdoRecordsetPtr rs = runStatement(sSQL);
        AdoRows rows;
        if (!rs->Eof())
            rows = rs->GetRows();
        closeIfOpen(rs);
        return rows;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::GetRows"), QStringLiteral("SQL=") + sSQL, e);
    }
}

AdoRecordsetPtr CAdo::GetRsAsync(const QString& sSQL, bool bAsync, bool bFetch)
{
    QString sql = sSQL;
    return GetRsAsync(sql, bAsync, bFetch);
}

// Opens the shared m_classRs and returns it, not a fresh record set. With bAsync the call asks for
// background execution, so the caller has to wait for completion before reading rows.
AdoRecordsetPtr CAdo::GetRsAsync(QString& sSQL, bool bAsync, bool bFetch)
{
    try {
        requireConnection();
        // The table name is expanded first, so that SQL_Mutate is given a full statement.
        sSQL = SQL_Mutate(expandTableName(sSQL));
        if (!m_classRs)
            m_classRs = std::make_shared<AdoRecordset>();
        // Whoever still holds the record set of an earlier call holds this same object and sees it
        // closed and reopened here.
        closeIfOpen(m_classRs);
        m_classRs->setActiveConnection(m_conn.get());
        m_classRs->setCursorLocation(adUseClient);
        // Asks for the autonumber value of an added record to be read back after the update.
        m_classRs->setProperties(QStringLiteral("Update Resync"), adResyncAutoIncrement);
        // Raised before Open, so the flag is already up while the statement starts; the catch
        // block lowers it if Open fails.
        if (bAsync)
            m_asyncPending = true;
        // bFetch matters only together with bAsync. Otherwise a keyset cursor with optimistic
        // locking is requested.
        if (bAsync && bFetch)
            m_classRs->Open(sSQL, m_conn.get(), adOpenUnspecified, adLockUnspecified, adAsyncExecute | adAsyncFetch);
        else
            m_classRs->Open(sSQL, m_conn.get(), adOpenKeyset, adLockOptimistic, bAsync ? adAsyncExecute : adCmdText);
        return m_classRs;
    } catch (const Q4Error& e) {
        m_asyncPending = false;
        RaiseWithContext(QStringLiteral("CAdo::GetRsAsync"), QStringLiteral("SQL=") + sSQL, e);
    }
}

// Opens the record set supplied by the caller, who must have created it and has to close it. True
// means there is at least one row.
bool CAdo::GetRs(const QString& sSQL, AdoRecordsetPtr& RsTemp)
{
    // Declared outside the try block so that the error text can show the statement as far as it
    // got.
    QString sql = sSQL;
    try {
        m_pendingTransfer = 0;
        sql = SQL_Mutate(expandTableName(sql));
        requireConnection();
        if (!RsTemp)
            throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
        RsTemp->setCursorLocation(adUseClient);
        RsTemp->setActiveConnection(m_conn.get());
        RsTemp->Open(sql, m_conn.get(), adOpenKeyset, adLockOptimistic, adCmdText);
        return !RsTemp->Eof();
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::GetRs"), e.Description() + QStringLiteral("  SQL=") + sql, e);
    }
}

// Without bAsync the paged record set is opened directly. With it, the rows are first counted in
// the background and the count is passed to Open.
bool CAdo::GetRsPaged(const QString& sSQL, AdoPagedRecordsetPtr& RsTemp, bool bAsync)
{
    QString sql = sSQL;
    try {
        sql = SQL_Mutate(expandTableName(sql));
        requireConnection();
        if (!RsTemp)
            throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
        if (!bAsync) {
            RsTemp->Open(sql, m_conn.get());
            return !RsTemp->Eof();
        }
        // The count is the part that runs through the whole query.
        const QString countSql = QStringLiteral("SELECT COUNT(*) AS nCount FROM (") + sql + QStringLiteral(") AS q_count");
        // Cleared before the count starts, so that a success left by an earlier query is not still
        // standing.
        bLastQuerySucceded = false;
        // sql has already been through SQL_Mutate and goes through it again here as part of the
        // count. The count also takes over m_classRs, closing whatever that held.
        AdoRecordsetPtr counted = GetRsAsync(countSql, true);
        if (!WaitForCompletion()) {
            const AdoError e = LastCompletionError();
            // A completion error without a number is raised as errUnspecified, so the number is
            // never 0.
            throw Q4Error(e.Number ? e.Number : errUnspecified, e.Description);
        }
        const qint32 count = counted->Eof() ? 0 : counted->Fields(0).Value().toInt();
        // The count is copied out first, and the shared record set is closed before the paged one
        // opens.
        counted->Close();
        RsTemp->Open(sql, m_conn.get(), count);
        return !RsTemp->Eof();
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::GetRsPaged"), e.Description() + QStringLiteral("  SQL=") + sql, e);
    }
}

// The sums are named by position: two fields give Tot0 and Tot1. The list needs at least one
// field, or nothing would stand between SELECT and FROM. RsTemp is replaced by a new record set,
// which stays open for the caller.
bool CAdo::GetRsSum(AdoRecordsetPtr& RsTemp, const QString& sTable, const QString& sWhere,
                    const QStringList& vFieldsToSum)
{
    QString sql;
    try {
        QStringList items;
        for (qsizetype i = 0; i < vFieldsToSum.size(); ++i)
            items << QStringLiteral("SUM(") + vFieldsToSum[i] + QStringLiteral(") AS Tot") + QString::number(i);
        sql = QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + sTable
            + whereClause(sWhere);
        m_lastStatement = sql;
        sql = SQL_Mutate(sql);
        RsTemp = runStatement(sql);
        // A SUM without GROUP BY yields one row even when no record matches, so true does not
        // prove that there were matches.
        return !RsTemp->Eof();
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::GetRsSum"), QStringLiteral("SQL=") + sql, e);
    }
}

// First field of the first row, or an Empty QVariant when there are no rows. The value is copied
// before the record set closes.
QVariant CAdo::firstValue(const QString& sql)
{
    AdoRecordsetPtr rs = runStatement(sql);
    QVariant v;
    if (!rs->Eof())
        v = rs->Fields(0).Value();
    closeIfOpen(rs);
    return v;
}

qint32 CAdo::GetCount(const QString& sTable, const QString& sWhere)
{
    try {
        QString sql = QStringLiteral("Select COUNT (*) FROM ") + sTable + whereClause(sWhere);
        m_lastStatement = sql;
        sql = SQL_Mutate(sql);
        return textToLong(firstValue(sql));
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::GetCount"), QString(), e);
    }
}

// Shared by GetMax and GetMin. The statement is built in the caller's sql, so that their error
// text can show it when something here throws.
qint32 CAdo::aggregateAsLong(const char* function, const QString& sTable, QVariant& vGetField, const QString& sWhere,
                             QString& sql)
{
    // A number is treated like a missing field, whatever its value: the name comes from
    // GetColumnNames with 0. It is written back, so the caller learns which column was used.
    if (isMissingOrEmpty(vGetField) || isNumeric(vGetField))
        vGetField = GetColumnNames(sTable, 0);
    sql = QStringLiteral("Select ") + QLatin1String(function) + QStringLiteral(" (") + vGetField.toString()
        + QStringLiteral(") FROM ") + sTable + whereClause(sWhere);
    m_lastStatement = sql;
    sql = SQL_Mutate(sql);
    return textToLong(firstValue(sql));
}

qint32 CAdo::GetMax(const QString& sTable, QVariant& vGetField, const QString& sWhere)
{
    QString sql;
    try {
        return aggregateAsLong("MAX", sTable, vGetField, sWhere, sql);
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::GetMax"), QStringLiteral("SQL=") + sql, e);
    }
}

// Works on a copy, so the column name filled in by aggregateAsLong does not reach the caller.
qint32 CAdo::GetMax(const QString& sTable, const QVariant& vGetField, const QString& sWhere)
{
    QVariant field = vGetField;
    return GetMax(sTable, field, sWhere);
}

qint32 CAdo::GetMin(const QString& sTable, QVariant& vGetField, const QString& sWhere)
{
    QString sql;
    try {
        return aggregateAsLong("MIN", sTable, vGetField, sWhere, sql);
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::GetMin"), QStringLiteral("SQL=") + sql, e);
    }
}

qint32 CAdo::GetMin(const QString& sTable, const QVariant& vGetField, const QString& sWhere)
{
    QVariant field = vGetField;
    return GetMin(sTable, field, sWhere);
}

// The sum is turned into text, read by Fmt_Nu as a Currency value and only then converted to
// double.
double CAdo::GetSum(const QString& sTable, const QVariant& vSumField, const QString& sWhere)
{
    try {
        QString sql = QStringLiteral("SELECT SUM (") + vSumField.toString() + QStringLiteral(") AS [Total] FROM ")
            + sTable + whereClause(sWhere);
        m_lastStatement = sql;
        sql = SQL_Mutate(sql);
        const QVariant total = Fmt_Nu(vbText(firstValue(sql)), 0, false);
        return total.value<Currency>().toDouble();
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::GetSum"), e.Description() + QStringLiteral("  SQL=") + m_lastStatement, e);
    }
}

// Gathers the figures of all columns in one query. vColStats gets one row per column, with
// maximum, minimum, sum and count at positions 0 to 3. Figures that were not asked for stay Empty.
void CAdo::GetStats(const QString& sTable, const QString& sWhere, const QStringList& vColsDbFlds,
                    QVector<QVector<QVariant>>& vColStats)
{
    // Step and field name are kept outside the try block only for the error report, where they
    // show how far the work had got.
    int step = 0;
    QString fieldName;
    try {
        vColStats = QVector<QVector<QVariant>>(vColsDbFlds.size(), QVector<QVariant>(4));
        QString list;
        for (qsizetype i = 0; i < vColsDbFlds.size(); ++i) {
            step = 1;
            const QString entry = vColsDbFlds[i];
            const qsizetype point = entry.indexOf(QLatin1Char('.'));
            // Drops the table prefix: "t.nImporte" gives "nImporte", whose first letter then
            // decides which figures are requested.
            fieldName = point < 0 ? entry : entry.mid(point + 1);
            // The column's index in two digits becomes the end of each alias, which is how a
            // result is matched to its column afterwards.
            const QString nn = QString::number(i).rightJustified(2, QLatin1Char('0'));
            const QChar kind = fieldName.isEmpty() ? QChar() : fieldName[0].toUpper();
            step = 2;
            // N asks for sum, minimum and maximum, B and D for minimum and maximum, and any other
            // letter for the count alone.
            if (kind == QLatin1Char('N')) {
                // From the second column on, the list already ends with the count of the column
                // before, so a comma is needed first.
                if (i != 0)
                    list += QLatin1Char(',');
                list += QStringLiteral(" SUM(") + entry + QStringLiteral(") AS [Sum_Col_") + nn + QStringLiteral("]");
                list += QLatin1Char(',');
                list += QStringLiteral(" MIN(") + entry + QStringLiteral(") AS [Min_Col_") + nn + QStringLiteral("]");
                list += QLatin1Char(',');
                list += QStringLiteral(" MAX(") + entry + QStringLiteral(") AS [Max_Col_") + nn + QStringLiteral("]");
            } else if (kind == QLatin1Char('B') || kind == QLatin1Char('D')) {
                if (i != 0)
                    list += QLatin1Char(',');
                list += QStringLiteral(" MIN(") + entry + QStringLiteral(") AS [Min_Col_") + nn + QStringLiteral("]");
                list += QLatin1Char(',');
                list += QStringLiteral(" MAX(") + entry + QStringLiteral(") AS [Max_Col_") + nn + QStringLiteral("]");
            }
            step = 3;
            // Adds the comma between this column's figures and its count; for a first column
            // without other figures the list is still empty and gets none.
            if (!list.isEmpty() && !list.endsWith(QLatin1Char(',')))
                list += QLatin1Char(',');
            list += QStringLiteral(" COUNT('") + entry + QStringLiteral("') AS [Cnt_NotNull_Col_") + nn
                + QStringLiteral("]");
        }
        step = 4;
        m_lastStatement = (QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ") + sTable + whereClause(sWhere))
                              .toUpper();
        // GetRs does not create the record set, so it has to exist before the call.
        auto rs = std::make_shared<AdoRecordset>();
        if (GetRs(m_lastStatement, rs)) {
            step = 5;
            for (int f = 0; f < rs->FieldCount(); ++f) {
                AdoField& field = rs->Fields(f);
                fieldName = field.Name();
                // The alias tells which figure this is: "MAX_COL_03" has the prefix MAX, which is
                // position 0, and its last two digits give column 3.
                const QString prefix = fieldName.left(3).toUpper();
                int figure = -1;
                if (prefix == QLatin1String("MAX"))
                    figure = 0;
                else if (prefix == QLatin1String("MIN"))
                    figure = 1;
                else if (prefix == QLatin1String("SUM"))
                    figure = 2;
                else if (prefix == QLatin1String("CNT"))
                    figure = 3;
                if (figure < 0)
                    continue;
                const int column = fieldName.right(2).toInt();
                if (column >= 0 && column < vColStats.size())
                    vColStats[column][figure] = Fmt_Nu(vbText(field.Value()), 0, false);
            }
        }
        closeIfOpen(rs);
    } catch (const Q4Error& e) {
        // The detailed report is built first; the error is then raised to the caller without extra
        // text.
        ErrorReportBuild(QStringLiteral("CAdo::GetStats"),
                         QStringLiteral("nPaso=") + QString::number(step) + QStringLiteral(" sFldName=") + fieldName
                             + crlf + QString::number(e.Number()) + QLatin1Char('-') + e.Description() + crlf
                             + QStringLiteral("SQL=") + m_lastStatement,
                         QString(), e);
        RaiseWithContext(QStringLiteral("CAdo::GetStats"), QString(), e);
    }
}

// The null pointer means that no field was named, so readValue takes the first one by position.
QVariant CAdo::GetValue(const QString& sTable, const QString& sWhere)
{
    return readValue(sTable, sWhere, nullptr, QString());
}

// An empty vFldToGet comes back holding the name of the first field.
QVariant CAdo::GetValue(const QString& sTable, const QString& sWhere, QVariant& vFldToGet, const QString& sSumFld)
{
    return readValue(sTable, sWhere, &vFldToGet, sSumFld);
}

QVariant CAdo::GetValue(const QString& sTable, const QString& sWhere, const QVariant& vFldToGet,
                        const QString& sSumFld)
{
    QVariant field = vFldToGet;
    return readValue(sTable, sWhere, &field, sSumFld);
}

// Behind all GetValue overloads: reads one field of the first row. A value found is returned as
// text whatever the field's type, so a stored 12 gives "12".
QVariant CAdo::readValue(const QString& sTable, const QString& sWhere, QVariant* vFldToGet, const QString& sSumFld)
{
    QString sql;
    // Kept for the error text, and updated below once the field that is really read is known.
    QVariant requested = vFldToGet ? *vFldToGet : QVariant();
    try {
        m_pendingTransfer = 0;
        // With a join the whole row is selected and the wanted field is then picked from the
        // result by name.
        const bool wholeRow = sTable.contains(QLatin1String("INNER"), Qt::CaseInsensitive) || !vFldToGet
            || isMissingOrEmpty(*vFldToGet);
        if (wholeRow)
            sql = QStringLiteral("SELECT * FROM") + QLatin1Char(' ') + sTable;
        else
            sql = QStringLiteral("SELECT") + QLatin1Char(' ') + vFldToGet->toString() + QStringLiteral(" FROM ") + sTable;
        sql += whereClause(sWhere);
        m_lastStatement = sql;
        sql = SQL_Mutate(sql);
        AdoRecordsetPtr rs = runStatement(sql);

        // Which field is read: a missing one is the first by position, an
        // empty one the first by name.
        QVariant field;
        if (!vFldToGet) {
            field = 0;
        } else if (isMissingOrEmpty(*vFldToGet)) {
            *vFldToGet = rs->Fields(0).Name();
            field = *vFldToGet;
        } else {
            field = *vFldToGet;
        }
        // sSumFld names the result column when vFldToGet is an expression: "SUM(nTotal) AS T" is
        // read back as "T". It goes before all other choices and is used as it stands.
        if (!sSumFld.isEmpty()) {
            field = sSumFld;
        } else if (m_engine != 0 && field.metaType().id() == QMetaType::QString) {
            const QString name = field.toString();
            const qsizetype point = name.indexOf(QLatin1Char('.'));
            if (point >= 0)
                field = name.mid(point + 1);
        }
        requested = field;

        QVariant value;
        // The field is fetched even when there are no rows, because its type decides the default
        // below.
        AdoField& f = rs->Fields(field);
        if (!rs->Eof())
            value = vbText(f.Value());
        // Reached by a missing row as well as an empty value. Numeric fields then give 0 and
        // booleans False, as typed values and not as text; other types keep what was read.
        if (vbIsEmpty(value) || value.toString().isEmpty()) {
            if (isZeroWhenEmpty(f.Type()))
                value = qint16(0);
            else if (f.Type() == adBoolean)
                value = false;
        }
        closeIfOpen(rs);
        return value;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::GetValue"),
                         e.Description() + QStringLiteral("  SQL=") + sql + crlf + QStringLiteral("vFldToGet: ")
                             + vbText(requested),
                         e);
    }
}

bool CAdo::Execute(const QString& sSQL, bool bAsync)
{
    QString sql = sSQL;
    return Execute(sql, bAsync);
}

// Runs a statement whose rows are not wanted: a record set that comes back open is closed at once.
// The result is the bLastQuerySucceded flag, which is not set in this method.
bool CAdo::Execute(QString& sSQL, bool bAsync)
{
    try {
        sSQL = SQL_Mutate(sSQL);
        requireConnection();
        if (bAsync)
            m_asyncPending = true;
        // m_classRs now points to a new object, unlike in GetRsAsync, which reopens the existing
        // one.
        m_classRs = m_conn->Execute(sSQL, bAsync ? adAsyncExecute : adCmdText);
        if (m_classRs->State() == adStateOpen)
            m_classRs->Close();
        return bLastQuerySucceded;
    } catch (const Q4Error& e) {
        m_asyncPending = false;
        RaiseWithContext(QStringLiteral("CAdo::Execute"), e.Description() + QStringLiteral("  SQL=") + sSQL, e);
    }
}

// Begin, commit or roll back on the connection, with m_transactionOn recording whether a
// transaction was begun here.
void CAdo::Transaction(eAdo_Transaction F_Transaction)
{
    try {
        // While a scope is open it owns the transaction: begin and commit do nothing, and a
        // rollback is refused with an error instead of being silently dropped.
        if (m_innermostScope) {
            if (F_Transaction == db_RollbackTrans)
                throw Q4Error(errInvalidProcedureCall,
                              QStringLiteral("The transaction belongs to an open TransactionScope."));
            return;
        }
        switch (F_Transaction) {
        case db_BeginTrans:
            requireConnection();
            m_transactionOn = true;
            try {
                m_conn->BeginTrans();
            } catch (const Q4Error& e) {
                // A transaction that is already open is committed, so its work is kept, and a new
                // one is begun. Other errors climb unchanged to the outer handler.
                if (e.Number() != errTransactionExists)
                    throw;
                m_conn->CommitTrans();
                m_conn->BeginTrans();
            }
            break;
        case db_CommitTrans:
            // A commit without a begin does nothing. The flag goes down before the connection is
            // called, so it is down even if that call throws.
            if (m_transactionOn) {
                m_transactionOn = false;
                requireConnection();
                m_conn->CommitTrans();
            }
            m_transactionOn = false;
            break;
        case db_RollbackTrans:
            // As with commit, nothing happens unless a transaction was begun through this method.
            if (m_transactionOn) {
                m_transactionOn = false;
                requireConnection();
                m_conn->RollbackTrans();
            }
            m_transactionOn = false;
            break;
        }
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::Transaction"),
                         e.Description() + QStringLiteral("  SQL=") + m_lastStatement, e);
    }
}
