// What the connected database holds: tables and their columns.
#include "CAdo.h"

#include "MTasks.h"
#include "Q4Error.h"
#include "VbConvert.h"

// The name must match in exact case, since the comparison is a plain string equality; a table
// stored as "Clientes" is not found as "clientes".
bool CAdo::TableExists(const QString& sTable)
{
    try {
        requireConnection();
        // The four restrictions are catalog, schema, table name and table type. The empty ones
        // leave the rowset open on that point, so only the type narrows it and the name is tested
        // row by row below.
        AdoRecordsetPtr rs = m_conn->OpenSchema(adSchemaTables, {QVariant(), QVariant(), QVariant(), QStringLiteral("Table")});
        bool found = false;
        while (!found && !rs->Eof()) {
            found = vbText(rs->Fields(QStringLiteral("TABLE_NAME")).Value()) == sTable;
            rs->MoveNext();
        }
        rs->Close();
        return found;
    } catch (const Q4Error& e) {
        // No return follows this call, so the function relies on RaiseWithContext throwing.
        RaiseWithContext(QStringLiteral("CAdo::TableExists"), QString(), e);
    }
}

// Reloads m_columnNames for sTable on each call and returns one entry of it. Positions count from
// 0, and the list carries one empty entry after the last column, so nReturnCol may equal the
// column count and then yields an empty string.
QString CAdo::GetColumnNames(const QString& sTable, qint16 nReturnCol)
{
    try {
        requireConnection();
        AdoRecordsetPtr rs = m_conn->OpenSchema(adSchemaColumns, {QVariant(), QVariant(), sTable});
        m_columnNames = QStringList{QString()};
        // The rowset lists the columns in their defined order.
        for (int k = 1; !rs->Eof(); ++k) {
            // The list grows one ahead of the column being stored, which keeps the empty entry
            // last. With columns A and B it goes from [""] to ["A", ""] to ["A", "B", ""].
            m_columnNames.resize(k + 1);
            m_columnNames[k - 1] = vbText(rs->Fields(QStringLiteral("COLUMN_NAME")).Value());
            rs->MoveNext();
        }
        rs->Close();
        // Thrown inside the try, so the handler below catches it and raises it again with this
        // method's name. m_columnNames is already filled by then.
        if (nReturnCol < 0 || nReturnCol >= m_columnNames.size())
            throw Q4Error(errSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        return m_columnNames[nReturnCol];
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::GetColumnNames"), QString(), e);
    }
}

// Names start at index 1, behind an empty entry at index 0, unlike the column list, which starts
// at 0. With no tables the result is an empty list without that entry.
QStringList CAdo::GetTableNames()
{
    try {
        requireConnection();
        AdoRecordsetPtr rs = m_conn->OpenSchema(adSchemaTables, {QVariant(), QVariant(), QVariant(), QStringLiteral("Table")});
        QStringList names;
        for (; !rs->Eof(); rs->MoveNext()) {
            if (names.isEmpty())
                names << QString();
            names << vbText(rs->Fields(QStringLiteral("TABLE_NAME")).Value());
        }
        rs->Close();
        return names;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::GetTableNames"), QString(), e);
    }
}

// Returns the record set open; the caller closes it after reading the field definitions.
AdoRecordsetPtr CAdo::openTable(const QString& sTable)
{
    requireConnection();
    auto rs = std::make_shared<AdoRecordset>();
    rs->Open(sTable, m_conn.get(), adOpenUnspecified, adLockUnspecified, adCmdTable);
    return rs;
}

qint32 CAdo::GetColumnQY(const QString& sTable)
{
    try {
        AdoRecordsetPtr rs = openTable(sTable);
        const qint32 count = rs->FieldCount();
        rs->Close();
        return count;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::GetColumnQY"), QString(), e);
    }
}

// Each row holds name, type and defined size in that order; TableCreate reads them by these
// positions.
QVector<QVector<QVariant>> CAdo::GetColumnProperties(const QString& sTable)
{
    try {
        AdoRecordsetPtr rs = openTable(sTable);
        QVector<QVector<QVariant>> columns;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const AdoField& f = rs->Fields(i);
            columns.append({f.Name(), qint32(f.Type()), f.DefinedSize()});
        }
        rs->Close();
        return columns;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::GetColumnProperties"), QString(), e);
    }
}

// Turns a comma-separated list of names into positions counted from 0, ignoring case and
// surrounding blanks. For columns A, B and C, "c, a" gives "2,0"; a name without a match gives
// "0".
QString CAdo::GetColumnNumsFromColumnNames(const QString& sTable, const QVariant& sColsNames)
{
    try {
        // Called to refill m_columnNames; the returned name is not used. Index 0 is in range even
        // for a table without columns, because of the empty entry.
        GetColumnNames(sTable, 0);
        QStringList positions;
        for (const QString& wanted : vbText(sColsNames).split(QLatin1Char(','))) {
            QStringList matches;
            for (qsizetype k = 0; k < m_columnNames.size(); ++k) {
                // Skips the empty closing entry, which an empty wanted name would otherwise match.
                if (!m_columnNames[k].isEmpty()
                    && m_columnNames[k].trimmed().toUpper() == wanted.trimmed().toUpper())
                    matches << QString::number(k);
            }
            positions << (matches.isEmpty() ? QStringLiteral("0") : matches.join(QLatin1Char(',')));
        }
        return positions.join(QLatin1Char(','));
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::GetColumnNumsFromColumnNames"), QString(), e);
    }
}

namespace {

// The column type written for a copied column, by its field type.
QString copyTypeWord(qint32 type, qint32 size)
{
    // Each word begins with a blank because the caller appends it directly to the column name. The
    // size is used for the character types only.
    switch (type) {
    case adSmallInt: return QStringLiteral(" SMALLINT");
    case adInteger: return QStringLiteral(" INT");
    case adDouble: return QStringLiteral(" FLOAT");
    case adBoolean: return QStringLiteral(" BIT");
    case adNumeric: return QStringLiteral(" DECIMAL");
    case adVarWChar: return QStringLiteral(" CHAR(") + QString::number(size) + QStringLiteral(")");
    case adLongVarWChar: return QStringLiteral(" TEXT");
    // Types the programs' tables use more rarely.
    case adSingle: return QStringLiteral(" REAL");
    case adCurrency: return QStringLiteral(" MONEY");
    case adDate:
    case adDBTimeStamp: return QStringLiteral(" DATETIME");
    case adUnsignedTinyInt:
    case adTinyInt: return QStringLiteral(" TINYINT");
    case adBigInt: return QStringLiteral(" BIGINT");
    case adWChar:
    case adChar:
    case adVarChar: return QStringLiteral(" CHAR(") + QString::number(size) + QStringLiteral(")");
    case adLongVarChar: return QStringLiteral(" TEXT");
    case adGUID: return QStringLiteral(" UNIQUEIDENTIFIER");
    case adBinary:
    case adVarBinary:
    case adLongVarBinary: return QStringLiteral(" IMAGE");
    default: return QString();
    }
}

} // namespace

void CAdo::TableCreate(const QString& sTable, const QString& sFlds, const QString& sSQL, bool bEraseOldTable)
{
    // Declared before the try so that the handler can report the definition, including one built
    // from a copied table.
    QString columns = sFlds;
    try {
        if (bEraseOldTable && TableExists(sTable))
            TableDrop(sTable);
        // sFlds is either a ready column list or "Copiar", a blank and a source table. "Copiar
        // Pedidos" has its blank at 6, so the source is "Pedidos"; an integer nId and a 50-wide
        // adVarWChar sName there give "nId INT, sName CHAR(50)". Names and types are carried over,
        // not keys, defaults or rows.
        if (sFlds.left(6) == QLatin1String("Copiar")) {
            const qsizetype blank = sFlds.indexOf(QLatin1Char(' '));
            const QString source = blank < 0 ? QString() : sFlds.mid(blank + 1).trimmed();
            QStringList items;
            for (const QVector<QVariant>& c : GetColumnProperties(source))
                items << c[0].toString() + copyTypeWord(c[1].toInt(), c[2].toInt());
            columns = items.join(QStringLiteral(", "));
        }
        requireConnection();
        m_conn->Execute(QStringLiteral("CREATE TABLE ") + sTable + QStringLiteral(" (") + columns + QLatin1Char(')'),
                        adCmdText | adExecuteNoRecords);
        // sSQL follows the table name directly, so it has to be the rest of an INSERT, such as a
        // SELECT or a column list with VALUES.
        if (!sSQL.isEmpty())
            m_conn->Execute(QStringLiteral("INSERT INTO ") + sTable + QLatin1Char(' ') + sSQL, adCmdText | adExecuteNoRecords);
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::TableCreate"),
                         e.Description() + QStringLiteral("\r\nSQL=CREATE TABLE ") + sTable + QLatin1Char('(') + columns
                             + QLatin1Char(')'),
                         e);
    }
}

void CAdo::TableDrop(const QString& sTable)
{
    try {
        requireConnection();
        m_conn->Execute(QStringLiteral("DROP TABLE ") + sTable, adCmdText | adExecuteNoRecords);
    } catch (const Q4Error& e) {
        // A table that does not exist counts as dropped; other errors go on to the caller.
        if (e.Number() == errNoTable)
            return;
        RaiseWithContext(QStringLiteral("CAdo::TableDrop"), QStringLiteral("DROP TABLE ") + sTable, e);
    }
}
