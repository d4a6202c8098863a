// Record locks and record writes of the data object.
#include "CAdo.h"

#include "AdoEngine.h"
#include "MTasks.h"
#include "Notice.h"
#include "ProcessLife.h"
#include "TransactionScope.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>

namespace {

const QString crlf = QStringLiteral("\r\n");
constexpr qint32 errItemNotFound = 3265;

const char* const heldElsewhere =
    "Este registro está siendo utilizado por otro usuario. Nombre pc / Abierto desde: ";
const char* const howToClear =
    "Si el programa que lo tiene abierto ya no está en marcha, puede quitar el bloqueo en Configuración, Base de "
    "Datos, Quitar Bloqueos.";
const char* const noLockColumn = "La siguiente tabla no tiene campo sLock: ";

// The width of sLock in the shared schema, for a column that gives none.
constexpr qint32 kStampWidth = 50;
// "|yyyymmdd|hhmm".
constexpr qint32 kDateTimeRoom = 14;
// "|" and the longest process id of the kernel (seven digits).
constexpr qint32 kProcessIdRoom = 8;

qint32 stampWidth(const AdoField& lock)
{
    const qint32 defined = lock.DefinedSize();
    return defined > kDateTimeRoom + kProcessIdRoom ? defined : kStampWidth;
}

// This computer's name as its stamps carry it: whole, or cut so that the
// date, the time and the process id still fit the column. The cut is the
// same for every program of this computer.
QString stampComputer(qint32 width)
{
    const QString name = ComputerNameRead();
    const qint32 room = width - kDateTimeRoom - kProcessIdRoom;
    return name.size() > room ? name.left(room) : name;
}

// "computer|yyyymmdd|hhmm|process|session" in local time: the first three
// fields as every reader of stamps knows them, then the program that holds
// the lock, as its process id and start time ("4711-123456"), or its id
// alone where the column has no room for both, then the database session
// of the holder where the engine names one and the column has room.
QString freshLockStamp(qint32 width, const QString& session)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString base = stampComputer(width) + QLatin1Char('|') + now.toString(QStringLiteral("yyyyMMdd"))
                         + QLatin1Char('|') + now.toString(QStringLiteral("HHmm"));
    const QString pid = base + QLatin1Char('|') + QString::number(QCoreApplication::applicationPid());
    const QString full = pid + QLatin1Char('-') + QString::number(ProcessLife::ownStartTime());
    QStringList forms;
    if (!session.isEmpty())
        forms << full + QLatin1Char('|') + session << pid + QLatin1Char('|') + session;
    forms << full;
    for (const QString& form : std::as_const(forms))
        if (form.size() <= width)
            return form;
    return pid;
}

// A stamp whose holder's database session has ended: the program that
// wrote it is gone, on whatever computer it ran.
bool heldBySessionThatEnded(const QString& stamp, AdoEngine* engine)
{
    const QString session = stamp.section(QLatin1Char('|'), 4, 4);
    return engine && !session.isEmpty() && !engine->sessionRuns(session);
}

// A stamp of this computer: its computer field, up to the first "|", is this
// computer's name (so "PC1" never takes a stamp of "PC10" for its own), as
// a whole or as stamps of this column cut it.
bool isOwnComputer(const QString& stamp, qint32 width)
{
    const QString computer = stamp.section(QLatin1Char('|'), 0, 0);
    return computer == ComputerNameRead() || computer == stampComputer(width);
}

// The program of a stamp of this computer still holds it: a stamp with a
// process field names a program that runs and is not this one. A stamp
// without one (written before stamps named their program) counts as this
// program's own, as it always has for its computer.
bool heldByOtherProgramHere(const QString& stamp)
{
    const QString process = stamp.section(QLatin1Char('|'), 3, 3);
    if (process.isEmpty())
        return false;
    bool pidOk = false;
    const qint64 pid = process.section(QLatin1Char('-'), 0, 0).toLongLong(&pidOk);
    if (!pidOk || pid <= 0)
        return false;
    bool startOk = true;
    const QString startText = process.section(QLatin1Char('-'), 1, 1);
    const qint64 start = startText.isEmpty() ? -1 : startText.toLongLong(&startOk);
    if (!startOk)
        return false;
    if (pid == QCoreApplication::applicationPid())
        return false;  // this program, or an ended one that had its id
    return ProcessLife::isRunning(pid, start);
}

// A stamp that leaves the record free for this program: this computer's,
// of a program that is this one or no longer runs.
bool isFreeHere(const QString& stamp, qint32 width)
{
    return isOwnComputer(stamp, width) && !heldByOtherProgramHere(stamp);
}

// A value written as a double-quoted Access text, as one single-quoted
// literal: the server takes "..." for a column name.
QString singleQuotedText(const QString& value)
{
    const SqlTokens tokens = tokenizeSql(value);
    if (tokens.size() == 1 && tokens[0].kind == SqlToken::QuotedName && !tokens[0].unterminated)
        return sqlQuote(tokens[0].name());
    return value;
}

bool allDigits(const QString& s, qsizetype length)
{
    if (s.size() != length)
        return false;
    for (QChar c : s) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

// The holder of a stamp as the message names it: the computer, the date and
// the time; a stamp of another form (written by other software) as it is.
QString holderText(const QString& stamp)
{
    const QStringList fields = stamp.split(QLatin1Char('|'));
    if (fields.size() < 3 || fields.size() > 4 || !allDigits(fields[1], 8) || !allDigits(fields[2], 4))
        return stamp;
    return fields[0] + QLatin1Char(' ') + Fmt_DateTime(efd_Date_NumToStr, fields[1]).toString() + QLatin1Char(' ')
        + Fmt_DateTime(efd_Time_NumToStr, fields[2]).toString();
}

// The holder may be a program that ended without giving its locks back on
// another computer, which no program can tell: the message says how the
// lock is cleared.
void showHeldMessage(const QString& stamp)
{
    Notice::show(QMessageBox::Critical, translateText(QStringLiteral("Aviso")),
                 translateText(QString::fromUtf8(heldElsewhere)) + holderText(stamp) + crlf
                     + translateText(QString::fromUtf8(howToClear)));
}

void closeQuietly(const AdoRecordsetPtr& rs)
{
    if (!rs || !(rs->State() & adStateOpen))
        return;
    try {
        if (rs->EditMode() != adEditNone)
            rs->CancelUpdate();
        rs->Close();
    } catch (const Q4Error& e) {
        qWarning().noquote() << "CAdo::RecLock: closing the record set failed:" << e.Description();
    }
}

// An override value in single quotes stands for the text inside them.
QString unquoted(const QString& value)
{
    const SqlTokens tokens = tokenizeSql(value);
    if (tokens.size() == 1 && tokens.first().kind == SqlToken::String && !tokens.first().unterminated)
        return tokens.first().stringValue();
    return value;
}

// A value of a copied record as an Access SQL literal, by the column's
// prefix; other prefixes keep numbers as numbers and quote the rest.
QString renderedValue(const QString& fieldName, const QString& text, const QVariant& value)
{
    const QChar kind = fieldName.isEmpty() ? QChar() : fieldName[0].toUpper();
    if (kind == QLatin1Char('S') || kind == QLatin1Char('M'))
        return sqlQuote(text);
    if (kind == QLatin1Char('B')) {
        bool ok = false;
        const bool yes = !text.isEmpty() && vbToBool(text, &ok);
        return yes && ok ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (kind == QLatin1Char('N') || kind == QLatin1Char('D'))
        return Fmt_Nu(text, 0, true).toString();
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toShortString(QLatin1Char('.'));
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return sqlQuote(text);
    }
}

} // namespace

void CAdo::rememberKeyColumn(const QString& sTable, AdoRecordset& rs)
{
    const AdoColumn& first = rs.Fields(0).column();
    m_lockKeyColumns.insert(sTable.toLower(), first.baseColumn.isEmpty() ? first.name : first.baseColumn);
}

// The key is the table's first column; it is learnt once per table from a
// query that reads no row.
QString CAdo::lockKeyColumn(const QString& sTable)
{
    const auto known = m_lockKeyColumns.constFind(sTable.toLower());
    if (known != m_lockKeyColumns.constEnd())
        return known.value();
    requireConnection();
    AdoRecordset probe;
    probe.setCursorLocation(adUseClient);
    probe.Open(SQL_Mutate(QStringLiteral("SELECT * FROM ") + sTable + QStringLiteral(" WHERE 1 = 0")), m_conn.get(),
               adOpenStatic, adLockReadOnly, adCmdText);
    rememberKeyColumn(sTable, probe);
    probe.Close();
    return m_lockKeyColumns.value(sTable.toLower());
}

bool CAdo::RecLock(const QString& sTable, const qint32& nId, bool bLock, bool bShowMessage)
{
    qint32 id = nId;
    return RecLock(sTable, id, bLock, bShowMessage);
}

bool CAdo::RecLock(const QString& sTable, qint32& nId, bool bLock, bool bShowMessage)
{
    if (nId == 0)
        return true;
    AdoRecordsetPtr rs;
    QString heldStamp;
    try {
        bool result = true;
        {
            // Read, test and write under the engine's lock: a write
            // transaction taken before the read, and the row lock of the
            // pessimistic record set where the engine has one.
            TransactionScope transaction(*this, TransactionScope::JoinOpen);
            rs = std::make_shared<AdoRecordset>();
            rs->setCursorLocation(adUseClient);
            if (nId == -1) {
                rs->Open(SQL_Mutate(QStringLiteral("SELECT * FROM ") + sTable + QStringLiteral(" WHERE 1 = 0")),
                         m_conn.get(), adOpenDynamic, adLockPessimistic, adCmdText);
                rememberKeyColumn(sTable, *rs);
                rs->AddNew();
                AdoField& lock = rs->Fields(QStringLiteral("sLock"));
                lock.setValue(freshLockStamp(stampWidth(lock), m_conn->engine()->sessionName()));
                rs->Update();
                nId = rs->Fields(0).Value().toInt();
            } else {
                const QString key = lockKeyColumn(sTable);
                rs->Open(SQL_Mutate(QStringLiteral("SELECT * FROM ") + sTable + QStringLiteral(" WHERE ") + key
                                    + QLatin1Char('=') + QString::number(nId)),
                         m_conn.get(), adOpenDynamic, adLockPessimistic, adCmdText);
                if (rs->Eof()) {
                    rs->Close();
                    return false;  // the transaction rolls back
                }
                AdoField& lock = rs->Fields(QStringLiteral("sLock"));
                const qint32 width = stampWidth(lock);
                QString stamp = vbText(lock.Value()).trimmed();
                if (isFreeHere(stamp, width) || heldBySessionThatEnded(stamp, m_conn->engine()))
                    stamp.clear();
                if (!bLock) {
                    lock.setValue(QStringLiteral(" "));
                } else if (stamp.isEmpty()) {
                    lock.setValue(freshLockStamp(width, m_conn->engine()->sessionName()));
                } else {
                    heldStamp = stamp;
                    result = false;
                }
                rs->Update();
            }
            rs->Close();
            transaction.Commit();
        }
        // Shown after the commit: a message waiting for its answer never
        // keeps the row locked against the other computers.
        if (!heldStamp.isEmpty() && bShowMessage)
            showHeldMessage(heldStamp);
        return result;
    } catch (const Q4Error& e) {
        closeQuietly(rs);
        m_lockKeyColumns.remove(sTable.toLower());
        if (e.Number() == errItemNotFound) {
            Notice::show(QMessageBox::Warning, QStringLiteral("CAdo::RecLock"),
                         translateText(QString::fromUtf8(noLockColumn)) + sTable);
            return false;
        }
        // The record is held by another connection (or changed under it).
        if (e.Number() == errUnspecified || e.Number() == errConcurrencyViolation) {
            qWarning().noquote() << "CAdo::RecLock: record" << nId << "of" << sTable << "not locked:" << e.Description();
            return false;
        }
        RaiseWithContext(QStringLiteral("CAdo::RecLock"),
                         e.Description() + crlf + QStringLiteral("bLock: ")
                             + (bLock ? QStringLiteral("True") : QStringLiteral("False")),
                         e);
    }
}

qint32 CAdo::RecInsert(const QString& sTable, const QString& sFlds, const QString& sVals)
{
    try {
        m_pendingTransfer = 0;
        qint32 id = -1;
        // The new record, its values and the release of its lock are one
        // transaction: a failure leaves no empty record behind.
        TransactionScope transaction(*this, TransactionScope::JoinOpen);
        if (!RecLock(sTable, id, true, false))
            return -1;
        const QString key = lockKeyColumn(sTable);
        RecUpdate(sTable, sFlds, sVals, key + QLatin1Char('=') + QString::number(id));
        RecLock(sTable, id, false, true);
        transaction.Commit();
        return id;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::RecInsert"), e.Description() + QStringLiteral("  SQL=") + m_lastStatement,
                         e);
    }
}

qint32 CAdo::RecUpdate(const QString& sTables, const QString& sFlds, const QString& sVals, const QString& sWhere)
{
    try {
        m_lastStatement.clear();
        const QStringList fields = SplitLocal(sFlds);
        const QStringList values = SplitLocal(sVals);
        // A count that differs means a comma cut a value or a value is
        // missing: writing the pairs that do match would store wrong data.
        if (values.size() != fields.size())
            throw Q4Error(errSubscriptOutOfRange, QStringLiteral("Subscript out of range: %1 values for %2 fields")
                                                      .arg(values.size())
                                                      .arg(fields.size()));
        QStringList pairs;
        for (qsizetype i = 0; i < fields.size(); ++i)
            pairs << fields[i] + QLatin1Char('=') + singleQuotedText(values[i]);
        QString sql = QStringLiteral("UPDATE ") + sTables + QStringLiteral(" SET ") + pairs.join(QLatin1Char(','));
        if (!sWhere.isEmpty())
            sql += QStringLiteral(" WHERE ") + sWhere;
        m_lastStatement = sql;
        sql = SQL_Mutate(sql);
        m_lastStatement = sql;
        requireConnection();
        m_conn->Execute(sql, adCmdText);
        return m_lastRecordsAffected;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::RecUpdate"), e.Description() + QStringLiteral("  SQL=") + m_lastStatement,
                         e);
    }
}

bool CAdo::RecDelete(const QString& sTables, const QString& sWhere, bool bAsync)
{
    try {
        m_lastStatement = SQL_Mutate(QStringLiteral("DELETE * FROM ") + sTables + QStringLiteral(" WHERE ") + sWhere);
        requireConnection();
        if (bAsync)
            m_asyncPending = true;
        m_classRs = m_conn->Execute(m_lastStatement, bAsync ? adAsyncExecute : adCmdText);
        if (m_classRs->State() == adStateOpen)
            m_classRs->Close();
        return true;
    } catch (const Q4Error& e) {
        m_asyncPending = false;
        RaiseWithContext(QStringLiteral("CAdo::RecDelete"), e.Description() + QStringLiteral("  SQL=") + m_lastStatement,
                         e);
    }
}

qint32 CAdo::SendData_Rs_To_Db(const QString& sSQL, const QString& svFldsToChange, const QString& svValsToChange)
{
    int n = 0;
    QString rawValue;
    try {
        QStringList overrideNames;
        QStringList overrideValues;
        if (!svFldsToChange.isEmpty()) {
            overrideNames = SplitLocal(svFldsToChange);
            overrideValues = SplitLocal(svValsToChange);
        }
        QString query = sSQL;
        const QString table = SQL_GetPart(query, sp_From);
        qint32 lastId = 0;
        TransactionScope transaction(*this, TransactionScope::JoinOpen);
        auto rs = std::make_shared<AdoRecordset>();
        GetRs(sSQL, rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList fields;
            QStringList values;
            for (n = 0; n < rs->FieldCount(); ++n) {
                AdoField& field = rs->Fields(n);
                if (field.column().autoIncrement)
                    continue;
                QVariant value = field.Value();
                rawValue = vbText(value);
                for (qsizetype k = 0; k < overrideNames.size(); ++k) {
                    if (overrideNames[k].compare(field.Name(), Qt::CaseInsensitive) == 0) {
                        rawValue = unquoted(overrideValues.value(k));
                        value = rawValue;
                    }
                }
                fields << field.Name();
                values << renderedValue(field.Name(), rawValue, value);
            }
            lastId = RecInsert(table, fields.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
        }
        rs->Close();
        transaction.Commit();
        return lastId;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("Expediente::SendData_Rs_To_Db"),
                         QStringLiteral("n: ") + QString::number(n) + QStringLiteral("  sThisVal=") + rawValue + crlf
                             + QStringLiteral("SQL=") + sSQL,
                         e);
    }
}
