// Editing through a record set: the statements that write a changed, new or
// deleted record back to its table.
#include "AdoRecordset.h"

#include "AdoConnection.h"
#include "Currency.h"
#include "Q4Error.h"
#include "VbVariant.h"
#include "sqlite/JetConvert.h"

#include <QDateTime>
#include <QStringList>

#include <cmath>

namespace {

const char* const notUpdatable =
    "Current Recordset does not support updating. This may be a limitation of the provider, or of the selected "
    "locktype.";
const char* const rowNotFoundForUpdate =
    "Row cannot be located for updating. Some values may have been changed since it was last read.";
const char* const rowNotFoundForDelete =
    "Row cannot be located for deletion. Some values may have been changed since it was last read.";
const char* const noKeyInformation = "Insufficient key column information for updating or refreshing.";
const char* const noBaseTable = "Insufficient base table information for updating or refreshing.";

constexpr qint32 errNotUpdatable = 3251;

// A closing bracket inside the name is doubled so that it cannot end the quoting early: `a]b`
// becomes `[a]]b]`. Table and column names go into the statements through here, while values go in
// as parameters.
QString bracketed(const QString& name)
{
    QString out;
    out.reserve(name.size() + 2);
    out += QLatin1Char('[');
    if (name.contains(QLatin1Char(']')))
        out += QString(name).replace(QLatin1Char(']'), QLatin1String("]]"));
    else
        out += name;
    out += QLatin1Char(']');
    return out;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isAbsent(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool isWholeColumn(DataTypeEnum type)
{
    return type == adSmallInt || type == adInteger || type == adUnsignedTinyInt || type == adBigInt;
}

// Currency is a registered type without a fixed built-in id, so it is compared by its meta type
// and not in the id test.
bool mayHoldFraction(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float || v.metaType() == QMetaType::fromType<Currency>();
}

// Marked noreturn because the callers go on as if the date were valid once this call is passed.
[[noreturn]] void refuseDate()
{
    throw Q4Error(errDataOverflow, QString::fromLatin1(kNumericFieldOverflow));
}

// A number for a whole-number column is rounded half to even, a number for a
// date is a day serial, and a date outside the years 100 to 9999 is refused:
// each engine then stores the same value.
QVariant coercedNumberOrDate(const AdoColumn& column, const QVariant& value)
{
    if (isWholeColumn(column.type) && mayHoldFraction(value)) {
        // Half to even means 2.5 is stored as 2 and 3.5 as 4. The limit of 9.2e18 lies just under
        // the largest qint64 (about 9.223e18), so the cast cannot overflow; a larger, infinite or
        // NaN value is passed on as it came.
        const double d = JetConvert::roundHalfEven(value.toDouble());
        return std::isfinite(d) && std::fabs(d) < 9.2e18 ? QVariant(qint64(d)) : value;
    }
    if (column.type != adDBTimeStamp && column.type != adDate)
        return value;
    const int id = value.metaType().id();
    // A Boolean is kept out of the serial conversion and passes through unchanged, even for a date
    // column.
    if (id != QMetaType::Bool && (vbIsNumberType(value) || mayHoldFraction(value))) {
        bool ok = false;
        const QDateTime date = JetConvert::fromSerial(value.toDouble(), &ok);
        if (!ok)
            refuseDate();
        return date;
    }
    if (id == QMetaType::QDateTime || id == QMetaType::QDate) {
        // Years 100 and 9999 themselves are accepted. An invalid date reports year 0 and is
        // therefore refused as well.
        const int year = id == QMetaType::QDate ? value.toDate().year() : value.toDateTime().date().year();
        if (year < 100 || year > 9999)
            refuseDate();
    }
    return value;
}

// A yes/no value given as a number or a text is stored as a Boolean, so that
// each engine writes its own value for Yes; numbers and dates as above.
QVariant coerced(const AdoColumn& column, const QVariant& value)
{
    // Null comes first, so that clearing a field stays null for every column type and does not
    // turn into No or a date.
    if (isAbsent(value))
        return value;
    if (column.type != adBoolean)
        return coercedNumberOrDate(column, value);
    if (value.metaType().id() == QMetaType::Bool)
        return value;
    if (vbIsNumberType(value))
        return value.toDouble() != 0;
    // Text is tried as a word, then as a number: " True " and "-1" give true, "0" gives false.
    // Text that is neither, such as "maybe", is handed on unchanged.
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok ? QVariant(d != 0) : value;
}

// The condition that a column still holds the value it was read with. A
// yes/no column is compared by its truth (any non-zero value is Yes), a
// single-precision number within its own precision, money within the
// ten-thousandth it was read with (a computed amount may be stored with
// more decimals than a currency value holds).
void appendCriterion(QStringList& conditions, QVector<QVariant>& params, const AdoColumn& column,
                     const QVariant& original)
{
    // Each question mark added here must have its value appended to `params` in the same step,
    // because the engine matches them by order alone.
    const QString name = bracketed(column.baseColumn);
    // In SQL a comparison with NULL by `=` is never true, so an absent value needs its own test,
    // which takes no parameter.
    if (isAbsent(original)) {
        conditions << name + QStringLiteral(" IS NULL");
    } else if (column.type == adBoolean) {
        // The parentheses keep the OR together when the caller joins the conditions with AND. An
        // original of No also accepts NULL in the table, since both read as not Yes.
        conditions << (original.toBool() ? name + QStringLiteral(" <> 0")
                                         : QLatin1Char('(') + name + QStringLiteral(" = 0 OR ") + name
                                               + QStringLiteral(" IS NULL)"));
    } else if (column.type == adSingle && vbIsNumberType(original)) {
        // The tolerance is relative: for an original of 250 it is 0.00025. For 0 it is 0 too, and
        // only `<=` instead of `<` lets the unchanged row still match.
        const double v = original.toDouble();
        conditions << QStringLiteral("ABS(") + name + QStringLiteral(" - ?) <= ?");
        params << v << std::fabs(v) * 1e-6;
    } else if (column.type == adCurrency && original.metaType() == QMetaType::fromType<Currency>()) {
        conditions << QStringLiteral("ABS(") + name + QStringLiteral(" - ?) < ?");
        params << original << 0.5 / double(Currency::Scale);
    } else {
        conditions << name + QStringLiteral(" = ?");
        params << original;
    }
}

} // namespace

// Passing this check also means the connection still exists, as the guarded pointer reads null
// once it is gone. The editing methods rely on that before they use `connection()`.
void AdoRecordset::requireUpdatable() const
{
    if (m_lockType == adLockReadOnly || m_lockType == adLockUnspecified || !m_connection)
        throw Q4Error(errNotUpdatable, QLatin1String(notUpdatable));
}

EditModeEnum AdoRecordset::EditMode() const
{
    requireOpen("EditMode");
    return m_editMode;
}

// Forgets the edit without touching the row: whatever `m_rows` holds now becomes the record's
// value. To undo a change, the original row must be put back first, as CancelUpdate does.
void AdoRecordset::resetEdit()
{
    m_editMode = adEditNone;
    m_originalRow.clear();
    m_changed.clear();
}

// An error from Update passes through to the caller, so a step that calls this first, such as
// AddNew, stops before it changes the cursor.
void AdoRecordset::updatePendingEdit()
{
    if (m_editMode != adEditNone)
        Update();
}

void AdoRecordset::setFieldValue(int index, const QVariant& value)
{
    requireOpen("Value");
    requireUpdatable();
    requireCurrent();
    // The first change takes a copy of the whole row before anything is overwritten; later changes
    // keep that copy. A new record is already in adEditAdd and skips this.
    if (m_editMode == adEditNone) {
        m_originalRow = m_rows[m_position];
        m_changed = QVector<bool>(m_columns.size(), false);
        m_editMode = adEditInProgress;
    }
    // The coercion may raise for a date out of range. The field then keeps its value and is not
    // marked; if it was the first change, the edit is in progress with no changed column, which
    // Update ends quietly.
    m_rows[m_position][index] = coerced(m_columns[index], value);
    // Marked even when the new value equals the old one, so the column is still written.
    m_changed[index] = true;
}

QVariant AdoRecordset::originalFieldValue(int index) const
{
    requireCurrent();
    if (m_editMode == adEditAdd)
        return vbNull();
    if (m_editMode == adEditInProgress)
        return m_originalRow[index];
    return m_rows[m_position][index];
}

void AdoRecordset::AddNew()
{
    requireOpen("AddNew");
    requireUpdatable();
    // A pending edit belongs to the row at `m_position`, so it must be settled before the position
    // moves to the new row. If that edit was itself a new record, the saved position is the one of
    // that record.
    updatePendingEdit();
    m_positionBeforeAdd = m_position;
    m_rows.append(AdoRow(m_columns.size(), vbNull()));
    m_position = m_rows.size() - 1;
    m_currentDeleted = false;
    m_originalRow = m_rows.last();
    m_changed = QVector<bool>(m_columns.size(), false);
    m_editMode = adEditAdd;
}

void AdoRecordset::CancelUpdate()
{
    requireOpen("CancelUpdate");
    // A new record is taken out again and the cursor goes back to where AddNew found it; an edited
    // one gets back the copy made at its first change. With no edit pending nothing changes.
    if (m_editMode == adEditAdd) {
        m_rows.removeAt(m_position);
        m_position = m_positionBeforeAdd;
    } else if (m_editMode == adEditInProgress) {
        m_rows[m_position] = m_originalRow;
    }
    resetEdit();
}

void AdoRecordset::Update()
{
    requireOpen("Update");
    requireUpdatable();
    if (m_editMode == adEditNone)
        return;
    // Without a changed column the UPDATE would have an empty SET list, so the edit ends here with
    // no statement and no call of finishEdit.
    if (m_editMode == adEditInProgress && !m_changed.contains(true)) {
        resetEdit();
        return;
    }
    qint64 affected = 0;
    try {
        affected = m_editMode == adEditAdd ? insertNewRecord() : updateChangedRecord();
    } catch (const Q4Error& e) {
        // The edit stays pending: the caller may correct it, retry or cancel.
        connection()->finishEdit(this, 0, &e);
        throw;
    }
    // The edit is closed before finishEdit receives the record set, so anything that looks at it
    // from there finds no edit pending.
    resetEdit();
    connection()->finishEdit(this, affected, nullptr);
}

void AdoRecordset::Delete()
{
    requireOpen("Delete");
    requireUpdatable();
    // The new record has no row in the table yet, so dropping it from memory is all there is to
    // do.
    if (m_editMode == adEditAdd) {
        CancelUpdate();
        return;
    }
    // The changes are undone first because the key condition below is built from the current row,
    // and an edited key would look for the wrong record.
    if (m_editMode == adEditInProgress)
        CancelUpdate();
    requireCurrent();
    QString table;
    // The first column that has a base table decides. With rows joined from two tables, the DELETE
    // goes to that one table only.
    for (const AdoColumn& c : std::as_const(m_columns)) {
        if (!c.baseTable.isEmpty()) {
            table = c.baseTable;
            break;
        }
    }
    qint64 affected = 0;
    try {
        // Raised inside the try block so that this error, like one from the engine, reaches
        // finishEdit before the caller.
        if (table.isEmpty())
            throw Q4Error(errUnspecified, QLatin1String(noBaseTable));
        QStringList conditions;
        QVector<QVariant> params;
        // The key alone identifies the row here. Unlike in an update, a change that someone else
        // made to another column does not stop the deletion.
        for (int k : keyColumns(table))
            appendCriterion(conditions, params, m_columns[k], m_rows[m_position][k]);
        const QString sql = QStringLiteral("DELETE FROM ") + bracketed(table) + QStringLiteral(" WHERE ")
            + conditions.join(QStringLiteral(" AND "));
        affected = connection()->runEditStatement(sql, params).recordsAffected;
        if (affected <= 0)
            throw Q4Error(errConcurrencyViolation, QLatin1String(rowNotFoundForDelete));
    } catch (const Q4Error& e) {
        connection()->finishEdit(this, 0, &e);
        throw;
    }
    // The row goes only after the engine has deleted it. In rows A, B, C with B deleted,
    // `m_position` stays 1 and now indexes C, so the flag has to tell that the cursor is not on C
    // yet.
    m_rows.removeAt(m_position);
    m_currentDeleted = true;
    connection()->finishEdit(this, affected, nullptr);
}

// The key of a table among the record set's columns: its primary key as the
// engine tells it, else the table's first column (the key by the suite's
// schema convention) when the record set has it.
QVector<int> AdoRecordset::keyColumns(const QString& table) const
{
    // The result holds indexes into `m_columns` and is never empty: without a key this raises. The
    // callers depend on it, as their WHERE would otherwise have no key condition. The schema is
    // asked only when no column is flagged as a key.
    QVector<int> keys;
    for (int i = 0; i < m_columns.size(); ++i) {
        if ((m_columns[i].attributes & adFldKeyColumn) && sameName(m_columns[i].baseTable, table))
            keys << i;
    }
    if (!keys.isEmpty())
        return keys;
    AdoRecordsetPtr schema =
        connection()->OpenSchema(adSchemaColumns, {QVariant(), QVariant(), table});
    if (!schema->Eof()) {
        const QString first = schema->Fields(QStringLiteral("COLUMN_NAME")).Value().toString();
        for (int i = 0; i < m_columns.size(); ++i) {
            if (sameName(m_columns[i].baseTable, table) && sameName(m_columns[i].baseColumn, first)) {
                keys << i;
                break;
            }
        }
    }
    if (keys.isEmpty())
        throw Q4Error(errUnspecified, QLatin1String(noKeyInformation));
    return keys;
}

// UPDATE of each table whose columns changed, found by its key and by the
// original values of the changed columns, as the default update criteria
// find it.
qint64 AdoRecordset::updateChangedRecord()
{
    // Gathers each table once, without regard to case. A changed column without a base table
    // raises here, before a statement has run.
    QStringList tables;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_changed[i])
            continue;
        if (m_columns[i].baseTable.isEmpty())
            throw Q4Error(errUnspecified, QLatin1String(noBaseTable));
        bool known = false;
        for (const QString& t : std::as_const(tables))
            known = known || sameName(t, m_columns[i].baseTable);
        if (!known)
            tables << m_columns[i].baseTable;
    }
    const AdoRow& current = m_rows[m_position];
    qint64 affected = 0;
    for (const QString& table : std::as_const(tables)) {
        const QVector<int> keys = keyColumns(table);
        QStringList assignments;
        QStringList conditions;
        QVector<QVariant> params;
        for (int i = 0; i < m_columns.size(); ++i) {
            // The SET values must enter `params` before the criteria, in the order of the marks.
            // For key Id 7 and Name changed from A to B: `UPDATE [T] SET [Name] = ? WHERE [Id] = ?
            // AND [Name] = ?` with B, 7, A.
            if (m_changed[i] && sameName(m_columns[i].baseTable, table)) {
                assignments << bracketed(m_columns[i].baseColumn) + QStringLiteral(" = ?");
                params << current[i];
            }
        }
        // The original key is used, so a record whose key was edited is still found under its old
        // one.
        for (int k : keys)
            appendCriterion(conditions, params, m_columns[k], m_originalRow[k]);
        for (int i = 0; i < m_columns.size(); ++i) {
            // Key columns already have their condition from the loop above and are left out here.
            if (m_changed[i] && sameName(m_columns[i].baseTable, table) && !keys.contains(i))
                appendCriterion(conditions, params, m_columns[i], m_originalRow[i]);
        }
        const QString sql = QStringLiteral("UPDATE ") + bracketed(table) + QStringLiteral(" SET ")
            + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
            + conditions.join(QStringLiteral(" AND "));
        const qint64 n = connection()->runEditStatement(sql, params).recordsAffected;
        // No row matched: it was deleted, or a compared column no longer holds the value that was
        // read.
        if (n <= 0)
            throw Q4Error(errConcurrencyViolation, QLatin1String(rowNotFoundForUpdate));
        affected += n;
    }
    return affected;
}

// INSERT of the columns that were set; an identity key of the table is read
// back into its field, so the new record knows its key.
qint64 AdoRecordset::insertNewRecord()
{
    QString table;
    // All columns that were set must come from one table, as one INSERT fills only one.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_changed[i])
            continue;
        if (m_columns[i].baseTable.isEmpty()
            || (!table.isEmpty() && !sameName(table, m_columns[i].baseTable)))
            throw Q4Error(errUnspecified, QLatin1String(noBaseTable));
        table = m_columns[i].baseTable;
    }
    // With no column set, the first base table found is taken, and the record is inserted with its
    // defaults.
    for (int i = 0; table.isEmpty() && i < m_columns.size(); ++i)
        table = m_columns[i].baseTable;
    if (table.isEmpty())
        throw Q4Error(errUnspecified, QLatin1String(noBaseTable));

    AdoRow& row = m_rows[m_position];
    QStringList names;
    QStringList marks;
    QVector<QVariant> params;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_changed[i]) {
            names << bracketed(m_columns[i].baseColumn);
            marks << QStringLiteral("?");
            params << row[i];
        }
    }
    const QString sql = names.isEmpty()
        ? QStringLiteral("INSERT INTO ") + bracketed(table) + QStringLiteral(" DEFAULT VALUES")
        : QStringLiteral("INSERT INTO ") + bracketed(table) + QStringLiteral(" (") + names.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    const qint64 affected = connection()->runEditStatement(sql, params).recordsAffected;

    // Must directly follow the INSERT, because @@IDENTITY tells the last key generated on the
    // connection. A key the caller set is kept as it is.
    for (int i = 0; i < m_columns.size(); ++i) {
        const AdoColumn& c = m_columns[i];
        if (!c.autoIncrement || m_changed[i] || !sameName(c.baseTable, table))
            continue;
        const AdoResult identity = connection()->runEditStatement(QStringLiteral("SELECT @@IDENTITY"), {});
        if (!identity.rows.isEmpty() && !identity.rows.first().isEmpty()) {
            const QVariant key = identity.rows.first().first();
            // The key is stored in the width of its column, 64 bits for adBigInt and 32 bits for
            // other types, whatever number type the engine returned.
            if (isAbsent(key))
                row[i] = key;
            else if (c.type == adBigInt)
                row[i] = QVariant(key.toLongLong());
            else
                row[i] = QVariant(qint32(key.toLongLong()));
        }
        break;
    }
    return affected;
}
