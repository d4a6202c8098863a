/*
 * Runs SQL on the tool's connection for both engines, reads single values and recordsets, and
 * queues schema changes. Statements that pass through ExecuteScript or the reading methods are
 * first translated by SQL_MutateFunctions; execute then diverts a column change on the embedded
 * engine to alterColumnEmbedded, which rebuilds the column. The schema methods mostly append to
 * the tool's queue, so their effect comes later, while the lookups they make happen at once.
 * Failures surface differently: execute and open raise, ExecuteScript and GetRs keep the error as
 * text, and GetMax and GetCount show a message and answer -1.
 */
#include "Ado.h"

#include "DbTool.h"
#include "U_PartialCopy.h"

#include "AdoConnection.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "VbVariant.h"

#include <cmath>

namespace {

// ExecuteScript returns this text and GetRs keeps it in lastError: the error number, a colon and
// the description.
QString failureText(const Q4Error& e)
{
    return QString::number(e.Number()) + QStringLiteral(": ") + e.Description();
}

// A value read as a number: empty and Null read 0, a text its leading number.
double asNumber(const QVariant& v)
{
    // Makes the maximum of an empty table, which the engine delivers as Null, count as 0.
    if (!v.isValid() || vbIsNull(v))
        return 0;
    if (v.typeId() == QMetaType::QString)
        return U_PartialCopy::Val(v.toString());
    // True counts as -1, the value it has in Visual Basic.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    return v.toDouble();
}

// A closing bracket inside the name is doubled, so that a]b becomes [a]]b] and stays one name.
QString bracketed(const QString& name)
{
    return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
}

// Splits column definitions at the commas that stand outside parentheses
// and quotes.
QStringList splitDefinitions(const QString& definitions)
{
    QStringList parts;
    QString part;
    int depth = 0;
    // Works on tokens, so a comma inside a quoted text is no symbol of its own. With "nId int,
    // nPrecio decimal(10,2)" the comma in the parentheses is met at depth 1 and stays; the parts
    // are "nId int" and " nPrecio decimal(10,2)", blank included.
    for (const SqlToken& t : tokenizeSql(definitions)) {
        if (t.isSymbol(u"("))
            ++depth;
        else if (t.isSymbol(u")"))
            --depth;
        if (depth == 0 && t.isSymbol(u",")) {
            parts.append(part);
            part.clear();
        } else {
            part += t.text;
        }
    }
    // The last part has no comma after it and is added here; an empty input therefore gives one
    // empty part.
    parts.append(part);
    return parts;
}

// Runs a statement of the tool's own, already in the engine's dialect.
void run(AdoConnection* conn, const QString& sql)
{
    // Goes straight to the connection, without translation and without the column-change test in
    // execute, which is what alterColumnEmbedded needs for its own steps.
    AdoRecordsetPtr rs = conn->Execute(sql, adCmdText);
    if (rs && (rs->State() & adStateOpen))
        rs->Close();
}

// Tells GetValue2 for which columns a missing or empty value is answered as 0.
bool isNumericType(DataTypeEnum type)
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

} // namespace

Ado::Ado(DbTool& tool)
    : m_tool(tool)
{
}

// ---- statements --------------------------------------------------------------

QString Ado::ExecuteScript(const QString& script)
{
    try {
        // The pieces run one after the other and the first failure ends the script. No transaction
        // is opened here, so pieces that ran before it are not undone by this method.
        for (const QString& piece : SplitScript(script)) {
            if (piece.trimmed().isEmpty())
                continue;
            execute(SQL_MutateFunctions(piece));
        }
    } catch (const Q4Error& e) {
        return failureText(e);
    }
    return SuccessText();
}

void Ado::execute(const QString& statement)
{
    // alterColumnEmbedded answers false before it touches the database when the statement is no
    // column change; the statement then goes to the engine as it stands.
    if (m_tool.engine == DbTool::engAccess && alterColumnEmbedded(statement))
        return;
    AdoRecordsetPtr rs = m_tool.Connection()->Execute(statement, adCmdText);
    if (rs && (rs->State() & adStateOpen))
        rs->Close();
}

// The statement is sent untranslated, and the caller has to close the recordset.
AdoRecordsetPtr Ado::open(const QString& sql)
{
    return m_tool.Connection()->Execute(sql, adCmdText);
}

// Answers an invalid value when there is no row, which differs from a Null found in a row;
// asNumber reads both as 0. Errors are raised to the caller.
QVariant Ado::firstValue(const QString& sql)
{
    AdoRecordsetPtr rs = open(sql);
    QVariant value;
    if ((rs->State() & adStateOpen) && rs->FieldCount() > 0 && !rs->Eof())
        value = rs->Fields(0).Value();
    if (rs->State() & adStateOpen)
        rs->Close();
    return value;
}

// ---- single values -------------------------------------------------------------

qint32 Ado::GetMax(const QString& table, const QVariant& column, const QString& condition)
{
    QString sql = QStringLiteral("Select MAX (") + column.toString() + QStringLiteral(") FROM ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    sql = SQL_MutateFunctions(sql);
    try {
        // An empty table gives 0 and a failed query -1, so a caller can tell them apart. A
        // fraction is rounded to the nearest whole number, halves away from zero: 2.5 gives 3.
        return qint32(std::llround(asNumber(firstValue(sql))));
    } catch (const Q4Error&) {
        m_tool.MsgBox(QStringLiteral("SQL=") + sql, DbTool::msgNone, QStringLiteral("Ado::GetMax"));
        return -1;
    }
}

qint32 Ado::GetCount(const QString& table, const QString& condition)
{
    QString sql = QStringLiteral("Select COUNT (*) FROM ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    sql = SQL_MutateFunctions(sql);
    try {
        return qint32(std::llround(asNumber(firstValue(sql))));
    } catch (const Q4Error& e) {
        // A failure is shown and answered as -1, which no count can be.
        m_tool.MsgBox(e.Description() + QStringLiteral("Ado::GetCount"));
        return -1;
    }
}

qint32 Ado::GetRs(QString& sql)
{
    // An empty pointer makes the other overload use the tool's shared recordset.
    AdoRecordsetPtr none;
    return GetRs(sql, none);
}

qint32 Ado::GetRs(QString& sql, AdoRecordsetPtr& recordset)
{
    // Both a failure and an empty result are answered with 0; lastError is cleared first so that a
    // text in it afterwards means this call failed.
    lastError.clear();
    try {
        // An open recordset cannot be opened again, so the one passed in is closed first.
        if (recordset && (recordset->State() & adStateOpen))
            recordset->Close();
        // The caller's string is overwritten with the translated statement.
        sql = SQL_MutateFunctions(sql);
        if (!recordset) {
            // The caller gets a pointer to the shared recordset, not a recordset of its own: the
            // next call without one closes it and puts other rows in it. Results that must last
            // need a recordset passed in.
            AdoRecordsetPtr& shared = m_tool.Recordset();
            if (shared->State() & adStateOpen)
                shared->Close();
            recordset = shared;
        }
        // Has to be set before Open. With a client-side cursor the rows are fetched, so
        // RecordCount below is the real number of rows.
        recordset->setCursorLocation(adUseClient);
        recordset->Open(sql, m_tool.Connection(), adOpenKeyset, adLockOptimistic);
    } catch (const Q4Error& e) {
        lastError = failureText(e);
        return 0;
    }
    if (!(recordset->State() & adStateOpen) || recordset->RecordCount() == 0)
        return 0;
    recordset->MoveFirst();
    return recordset->RecordCount();
}

QVariant Ado::GetValue2(const QString& table, const QString& condition, const QVariant& column,
                        const QString& column2)
{
    QString sql = QStringLiteral("SELECT * FROM ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    sql = SQL_MutateFunctions(sql);
    QVariant answer;
    AdoRecordsetPtr rs;
    try {
        rs = open(sql);
        // An invalid column stands for the first one by its index, a Null or empty one for the
        // first one by its name.
        QVariant field = column;
        if (!field.isValid())
            field = 0;
        else if (vbIsNull(field) || field.toString().isEmpty())
            field = rs->Fields(0).Name();
        // Found values are answered as text, so a number 12 comes back as "12" and a Null as an
        // empty text.
        const auto textOf = [](const QVariant& v) { return vbIsNull(v) ? QString() : v.toString(); };
        if (!rs->Eof()) {
            // column2, when given, takes precedence over column for the value that is read.
            if (!column2.isEmpty()) {
                answer = textOf(rs->Fields(column2).Value());
            } else if (field.typeId() != QMetaType::QString || !field.toString().contains(QLatin1Char('.'))
                       || m_tool.engine == DbTool::engAccess) {
                answer = textOf(rs->Fields(field).Value());
            } else {
                // The server's result names its columns without the table, so only what follows
                // the first point is used: Accesos.nIdAcceso is looked up as nIdAcceso.
                answer = textOf(rs->Fields(field.toString().section(QLatin1Char('.'), 1)).Value());
            }
        }
        // Applies to an empty value and to a query without rows alike, since the columns and their
        // types are known even then: a number column gives 0, a yes/no column false.
        if (!answer.isValid() || answer.toString().isEmpty()) {
            const DataTypeEnum type = rs->Fields(field).Type();
            if (isNumericType(type))
                answer = 0;
            else if (type == adBoolean)
                answer = false;
        }
        rs->Close();
    } catch (const Q4Error&) {
        // The error is not passed on. The answer stays as it was when the error came, which is
        // invalid if no value had been read yet.
        if (rs && (rs->State() & adStateOpen))
            rs->Close();
    }
    return answer;
}

void Ado::GetTableNames()
{
    try {
        AdoRecordsetPtr rs = m_tool.Connection()->OpenSchema(
            adSchemaTables, {QVariant(), QVariant(), QVariant(), QStringLiteral("TABLE")});
        int position = 0;
        while (!rs->Eof()) {
            // Raised before it is used, so the names start at index 1 and the list needs one entry
            // more than there are tables.
            ++position;
            if (tableNames.size() <= position)
                tableNames.resize(position + 1);
            tableNames[position] = rs->Fields(QStringLiteral("TABLE_NAME")).Value().toString();
            rs->MoveNext();
        }
        rs->Close();
    } catch (const Q4Error&) {
        m_tool.MsgBox(QStringLiteral("CAdo::GetTableNames"));
    }
}

// ---- queued schema changes ---------------------------------------------------------

void Ado::ColumnRename(const QString& table, const QString& oldColumn, const QString& newColumn,
                       const QString& type, const QString& size)
{
    // True for nid to nId, but not for two equal names, which need no detour.
    const bool caseOnly = oldColumn != newColumn && oldColumn.compare(newColumn, Qt::CaseInsensitive) == 0;
    if (m_tool.engine != DbTool::engAccess) {
        const auto rename = [&](const QString& from, const QString& to) {
            // The old name carries its table, the new one stands alone: sp_rename would take a
            // table in front of it as part of the column's name.
            m_tool.queue.Append(QStringLiteral("sp_rename ") + sqlQuote(QString(table + QLatin1Char('.') + from))
                                + QStringLiteral(", ") + to);
        };
        // Names differ only in case: the server finds the new name already
        // there, so the column passes through a name of its own.
        if (caseOnly) {
            const QString passing = oldColumn + QStringLiteral("_ren");
            rename(oldColumn, passing);
            rename(passing, newColumn);
        } else {
            rename(oldColumn, newColumn);
        }
        // A renamed column keeps its type on the server: it gets the type
        // the new name stands for, as on the embedded engine (a number
        // column renamed to a text column must take texts).
        QString definition = newColumn + QLatin1Char(' ') + type;
        if (!size.isEmpty())
            definition += QLatin1Char('(') + size + QLatin1Char(')');
        // Queued after the rename because it addresses the column by its new name.
        m_tool.queue.Append(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ALTER COLUMN ")
                            + SQL_MutateTypes(definition, DbTool::engSqlServer));
        return;
    }
    if (caseOnly) {
        // Adding a column beside one that differs only in case fails, and
        // dropping the old one would then lose the values: rename in place.
        m_tool.queue.Append(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" RENAME COLUMN ") + oldColumn
                            + QStringLiteral(" TO ") + newColumn);
        return;
    }
    // On the embedded engine a rename to another name takes three steps: add the new column with
    // its type, copy the values, drop the old column. That way the new type applies to the copied
    // values too.
    QString add = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + newColumn + QLatin1Char(' ') + type;
    if (!size.isEmpty())
        add += QStringLiteral(" (") + size + QStringLiteral(");");
    m_tool.queue.Append(add);
    const int copy = m_tool.queue.Append(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + newColumn
                                         + QStringLiteral(" = ") + oldColumn);
    // The drop carries the queue position of the UPDATE, which ties it to the copy: once the old
    // column is gone, the copied values are the only ones left.
    m_tool.queue.Append(QueuedStatement{
        QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP COLUMN ") + oldColumn + QLatin1Char(';'),
        QString(), copy, false});
}

void Ado::IndexCreate(const QString& index, const QString& table, const QString& columns)
{
    // The column list goes between the parentheses as given, so several columns are passed as one
    // text with commas.
    const QString create = m_tool.engine == DbTool::engAccess ? QStringLiteral("CREATE INDEX ")
                                                              : QStringLiteral("CREATE NONCLUSTERED INDEX ");
    m_tool.queue.Append(create + index + QStringLiteral(" ON ") + table + QLatin1Char('(') + columns + QLatin1Char(')'));
}

bool Ado::TableCreate(const QString& table, QString& definitions)
{
    if (m_tool.engine == DbTool::engAccess) {
        SQL_MutateTypes(definitions);
        m_tool.queue.Append(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + definitions
                            + QLatin1Char(')'));
        return false;
    }
    // The definitions are written in the tool's mixed dialect (memo, for
    // one): the server gets its own type names.
    definitions = SQL_MutateTypes(definitions, DbTool::engSqlServer);
    m_tool.queue.Append(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + definitions + QLatin1Char(')'));
    // The definitions are used again below to add or change single columns, where the key and the
    // numbering have no place. The caller's string is the one that is cut, so it comes back
    // without these words.
    for (const char* word : {"IDENTITY", "(1, 1)", "(1,1)", "PRIMARY KEY"})
        definitions.remove(QLatin1String(word), Qt::CaseSensitive);
    const QStringList parts = splitDefinitions(definitions);
    // Starts at the second part, so the first column is left as CREATE TABLE made it. For each
    // other column, ADD serves a table that exists without it and ALTER COLUMN one that has it
    // with another type.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        m_tool.queue.Append(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + parts[i]);
        m_tool.queue.Append(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ALTER COLUMN ") + parts[i]);
    }
    return false;
}

void Ado::AccessRightAdd(const QString& access)
{
    // The upgrade gives every access name its module prefix in a step that
    // runs after this check: a row still waiting for its prefix is the
    // module's row as well.
    QString condition = QStringLiteral("sAcceso=") + sqlQuote(access);
    // For ovPedidos a row named Pedidos counts too. A bare ov is not shortened, as that would
    // search for an empty name.
    if (access.startsWith(QLatin1String("ov")) && access.size() > 2)
        condition += QStringLiteral(" OR sAcceso=") + sqlQuote(access.mid(2));
    const QVariant found = GetValue2(QStringLiteral("Accesos"), condition, QStringLiteral("nIdAcceso"));
    // A missing row may come back from GetValue2 as an invalid value, an empty text or 0, so each
    // of them counts as not found; any other key means the right exists and nothing is queued.
    if (found.isValid() && !found.toString().isEmpty() && found.toString() != QLatin1String("0"))
        return;
    // The reset acts at once while the inserts wait in the queue, so it is done only before the
    // first of them.
    if (m_accessRowsQueued == 0)
        IdentityReset(QStringLiteral("Accesos"));
    ++m_accessRowsQueued;
    // Read now, not when the queue runs. Without groups the answer is 0, after a failure -1; in
    // both cases the loop below queues no grants.
    const qint32 groups = GetMax(QStringLiteral("AccesosGrupos"), QStringLiteral("nIdUsuarioGrupo"), QString());
    m_tool.queue.Append(QStringLiteral("INSERT INTO Accesos(sAcceso) VALUES(") + sqlQuote(access) + QLatin1Char(')'));
    // The new row's key is read when the grant runs, so the grants point at
    // it whatever key the engine gave.
    for (qint32 g = 1; g <= groups; ++g) {
        // One grant for each number from 1 to the highest group, so with 3 as the highest key
        // three rows follow the insert, each with the right switched on.
        m_tool.queue.Append(QStringLiteral("INSERT INTO AccesosGrupos(nIdUsuarioGrupo,nIdAcceso,bAcceso) SELECT ")
                            + QString::number(g) + QStringLiteral(", MAX(nIdAcceso), true FROM Accesos WHERE sAcceso=")
                            + sqlQuote(access));
    }
}

void Ado::ZeroLengthFix()
{
    // Both engines accept empty texts in every text column.
}

bool Ado::IdentityReset(const QString& table)
{
    if (m_tool.engine != DbTool::engAccess)
        return false;
    try {
        AdoConnection* conn = m_tool.Connection();
        // As in writing a data set, the first column is taken as the key; the query matches no row
        // and serves only to read its name.
        AdoRecordsetPtr shape = conn->Execute(QStringLiteral("SELECT * FROM ") + bracketed(table) + QStringLiteral(" WHERE 1=0"));
        const QString key = shape->Fields(0).Name();
        shape->Close();
        // With 41 as the highest key the next row gets 42; an empty table gives 0, so its
        // numbering starts at 1.
        const qint64 highest = qint64(asNumber(firstValue(QStringLiteral("SELECT MAX(") + bracketed(key)
                                                          + QStringLiteral(") FROM ") + bracketed(table))));
        // The engine's next key is one above the sequence's last value.
        const QString named = QStringLiteral(" WHERE lower(name) = lower(") + sqlQuote(table) + QLatin1Char(')');
        run(conn, QStringLiteral("UPDATE sqlite_sequence SET seq = ") + QString::number(highest) + named);
        // Read back to confirm the change. SQLite keeps a row here only for tables with
        // AUTOINCREMENT; where there is none, nothing had to be reset and the answer is true as
        // well.
        const QVariant seq = firstValue(QStringLiteral("SELECT seq FROM sqlite_sequence") + named);
        return !seq.isValid() || vbIsNull(seq) || qint64(asNumber(seq)) == highest;
    } catch (const Q4Error&) {
        return false;
    }
}

// ---- the embedded engine's column change -------------------------------------------

bool Ado::alterColumnEmbedded(const QString& statement)
{
    // SQLite cannot change a column's type in place. A column with the wanted type is added under
    // a passing name, filled from the old one, and takes its name once the old one is dropped.
    const SqlTokens all = tokenizeSql(statement);
    SqlTokens t;
    for (const SqlToken& tok : all) {
        if (!tok.isSpace())
            t.append(tok);
    }
    // The shortest match has seven tokens: ALTER, TABLE, the table, ALTER, COLUMN, the column and
    // a type. Anything else is left to execute.
    if (t.size() < 7 || !t[0].isWord(u"ALTER") || !t[1].isWord(u"TABLE") || !t[3].isWord(u"ALTER")
        || !t[4].isWord(u"COLUMN"))
        return false;
    const QString table = t[2].name();
    const QString column = t[5].name();
    QString type;
    {
        // The type is the text after the column's name, as written.
        int seen = 0;
        qsizetype at = 0;
        // The lengths of all tokens are added up, blanks included, until the sixth real one, the
        // column's name, is passed. For "ALTER TABLE T ALTER COLUMN c varchar(20);" this leaves
        // "varchar(20)".
        for (const SqlToken& tok : all) {
            at += tok.text.size();
            if (!tok.isSpace() && ++seen == 6)
                break;
        }
        type = statement.mid(at).trimmed();
        while (type.endsWith(QLatin1Char(';')))
            type.chop(1);
    }

    AdoConnection* conn = m_tool.Connection();
    // A missing table or column fails here with the engine's own error.
    run(conn, QStringLiteral("SELECT ") + bracketed(column) + QStringLiteral(" FROM ") + bracketed(table)
                  + QStringLiteral(" WHERE 1=0"));

    struct ColumnInfo
    {
        QString name, type, defaultValue;
        bool notNull = false;
    };
    // Describes a column as the engine records it. An empty name in the answer means that the
    // table has no such column; the type is put in upper case so that spelling does not count as a
    // difference.
    const auto columnInfo = [&](const QString& name) {
        AdoRecordsetPtr rs = conn->Execute(QStringLiteral("PRAGMA table_info(") + sqlQuote(table) + QLatin1Char(')'));
        ColumnInfo info;
        while (!rs->Eof()) {
            if (rs->Fields(QStringLiteral("name")).Value().toString().compare(name, Qt::CaseInsensitive) == 0) {
                info.name = rs->Fields(QStringLiteral("name")).Value().toString();
                info.type = rs->Fields(QStringLiteral("type")).Value().toString().toUpper();
                info.notNull = rs->Fields(QStringLiteral("notnull")).Value().toInt() != 0;
                const QVariant d = rs->Fields(QStringLiteral("dflt_value")).Value();
                info.defaultValue = vbIsNull(d) ? QString() : d.toString();
            }
            rs->MoveNext();
        }
        rs->Close();
        return info;
    };

    const ColumnInfo current = columnInfo(column);
    // For nId the first try is nId_ovnew; underscores are added until the table has no column of
    // that name.
    QString passing = current.name + QStringLiteral("_ovnew");
    while (!columnInfo(passing).name.isEmpty())
        passing += QLatin1Char('_');

    // The change is one transaction of its own, unless the caller has one.
    bool own = true;
    try {
        // An open transaction is no failure here: the steps then join the caller's, and committing
        // or rolling back is left to the caller. Any other error is raised.
        conn->BeginTrans();
    } catch (const Q4Error& e) {
        if (e.Number() != errTransactionExists)
            throw;
        own = false;
    }
    try {
        // Adding the column before comparing lets the engine itself read the type, NOT NULL and
        // default out of the text, so both columns are compared in the same form.
        run(conn, QStringLiteral("ALTER TABLE ") + bracketed(table) + QStringLiteral(" ADD COLUMN ")
                      + bracketed(passing) + QLatin1Char(' ') + type);
        const ColumnInfo wanted = columnInfo(passing);
        if (wanted.type == current.type && wanted.notNull == current.notNull
            && wanted.defaultValue == current.defaultValue) {
            // The column has the type already.
            if (own)
                conn->RollbackTrans();
            else
                run(conn, QStringLiteral("ALTER TABLE ") + bracketed(table) + QStringLiteral(" DROP COLUMN ")
                              + bracketed(passing));
            return true;
        }

        // Indexes on the column go while it is rebuilt and come back after.
        QStringList indexSql;
        // Indexes without SQL text are the ones SQLite makes for its own constraints; they cannot
        // be dropped or created by statement and are left out.
        AdoRecordsetPtr idx = conn->Execute(
            QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
                           "lower(tbl_name) = lower(")
            + sqlQuote(table) + QLatin1Char(')'));
        QStringList dropIndexes;
        while (!idx->Eof()) {
            const QString name = idx->Fields(0).Value().toString();
            AdoRecordsetPtr cols = conn->Execute(QStringLiteral("PRAGMA index_info(") + sqlQuote(name) + QLatin1Char(')'));
            bool uses = false;
            while (!cols->Eof()) {
                // An index over several columns counts as soon as one of them is the column being
                // rebuilt; SQLite refuses to drop a column that an index uses.
                if (cols->Fields(QStringLiteral("name")).Value().toString().compare(current.name, Qt::CaseInsensitive) == 0)
                    uses = true;
                cols->MoveNext();
            }
            cols->Close();
            if (uses) {
                dropIndexes.append(name);
                indexSql.append(idx->Fields(1).Value().toString());
            }
            idx->MoveNext();
        }
        idx->Close();
        // The names are collected first and the indexes dropped only now, when the list read from
        // sqlite_master is closed.
        for (const QString& name : std::as_const(dropIndexes))
            run(conn, QStringLiteral("DROP INDEX ") + bracketed(name));

        // The order is fixed: the values must be copied before the old column is dropped, and its
        // name is free for the new one only after that.
        run(conn, QStringLiteral("UPDATE ") + bracketed(table) + QStringLiteral(" SET ") + bracketed(passing)
                      + QStringLiteral(" = ") + bracketed(current.name));
        run(conn, QStringLiteral("ALTER TABLE ") + bracketed(table) + QStringLiteral(" DROP COLUMN ")
                      + bracketed(current.name));
        // Takes the name as the table spelled it, not as the statement did. The rebuilt column now
        // stands last in the table, which matters to code that reads columns by position.
        run(conn, QStringLiteral("ALTER TABLE ") + bracketed(table) + QStringLiteral(" RENAME COLUMN ")
                      + bracketed(passing) + QStringLiteral(" TO ") + bracketed(current.name));
        // The saved statements name the column, so they can run only after it has its old name
        // back.
        for (const QString& sql : std::as_const(indexSql))
            run(conn, sql);
        if (own)
            conn->CommitTrans();
    } catch (const Q4Error&) {
        // A transaction begun by the caller is left open, and the error raised below tells the
        // caller that the steps are incomplete.
        if (own) {
            try {
                conn->RollbackTrans();
            } catch (const Q4Error&) {
                // The failure being reported is the one that matters.
            }
        }
        throw;
    }
    // Tells execute that the statement is done and must not be sent to the engine.
    return true;
}
