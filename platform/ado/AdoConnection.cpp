/*
 * Runs SQL on an engine chosen by provider, wraps results in record sets and reports outcomes
 * through ExecuteComplete. Ordinary statements run on the calling thread; an asynchronous one runs
 * on a worker, and m_engineMutex keeps the two from using the engine together. At most one
 * asynchronous job is pending: its result is handed over by completeAsync, reached from a queued
 * call or earlier through waitForIdle. m_errors holds the latest recorded failure, and
 * m_transactionLevel is 0 or 1. Open must come first, and a job must be finished before its engine
 * is closed.
 */
#include "AdoConnection.h"

#include "AdoConnectionString.h"
#include "Q4Error.h"
#include "VbVariant.h"
#include "pg/PgEngine.h"
#include "sqlite/SqliteEngine.h"

#include <QMetaObject>

#include <functional>
#include <future>

// Shared by the connection and the worker. The worker writes only result and error, and the
// connection reads them after waiting on done, which makes them visible without a lock of their
// own; completed is set on the connection's side alone.
struct AdoConnection::AsyncJob
{
    quint64 id = 0;
    AdoRecordset* recordset = nullptr;  // kept alive by `keepAlive` or by its owner, who waits on Close
    AdoRecordsetPtr keepAlive;
    QString sql;
    std::future<void> done;
    AdoResult result;
    AdoError error;
    bool completed = false;
};

namespace {

const char* const connectionClosed = "Operation is not allowed when the object is closed.";

// An error without a source of its own is reported under the provider's name.
AdoError toAdoError(const Q4Error& e, const QString& provider)
{
    AdoError err;
    err.Number = e.Number();
    err.Description = e.Description();
    err.Source = e.Source().isEmpty() ? provider : e.Source();
    return err;
}

// Picks the engine by the kind of provider named in the connection string: Jet strings are served
// by SQLite, SQL Server strings by PostgreSQL. An unknown provider throws, which Open records as a
// failed open.
std::unique_ptr<AdoEngine> createEngine(const QString& provider)
{
    switch (providerKind(provider)) {
    case AdoProviderKind::Jet:
        return std::make_unique<SqliteEngine>();
    case AdoProviderKind::SqlServer:
        return std::make_unique<PgEngine>();
    case AdoProviderKind::Unknown:
        break;
    }
    throw Q4Error(-2146824582 /* 0x800A0E7A */, QStringLiteral("Provider cannot be found. It may not be properly installed."));
}

// The tables and columns rowsets have the columns ADO gives them.
AdoColumn textColumn(const char* name)
{
    AdoColumn c;
    c.name = QLatin1String(name);
    c.type = adVarWChar;
    c.definedSize = 128;
    return c;
}

AdoColumn intColumn(const char* name, DataTypeEnum type)
{
    AdoColumn c;
    c.name = QLatin1String(name);
    c.type = type;
    c.definedSize = type == adSmallInt ? 2 : 4;
    return c;
}

// Restrictions are positional and may be cut short; a missing position reads as empty, which
// OpenSchema takes as "no filter".
QString restriction(const QVariantList& restrictions, int i)
{
    return i < restrictions.size() ? restrictions[i].toString() : QString();
}

} // namespace

AdoConnection::AdoConnection(QObject* parent)
    : QObject(parent)
{
}

AdoConnection::~AdoConnection()
{
    // The worker uses this object's mutex and the engine, so it must have ended before either is
    // destroyed.
    if (m_pending && !m_pending->completed) {
        // Called without m_engineMutex, because the worker holds that for as long as the statement
        // runs; taking it here would wait for the very statement to be stopped.
        if (m_engine)
            m_engine->interrupt();
        m_pending->done.wait();
        // The record set of the interrupted statement ends closed, with no
        // completion event from a connection that is going.
        m_pending->completed = true;
        // The connection is passed as nullptr so that the record set does not keep a pointer to an
        // object about to vanish.
        m_pending->recordset->attachResult(AdoResult(), nullptr, m_pending->sql);
    }
    m_pending.reset();
    if (m_engine && m_engine->isOpen())
        m_engine->close();
}

void AdoConnection::Open(const QString& connectionString, const QString& userId, const QString& password)
{
    // An empty argument keeps the string set before, so a connection can be closed and opened
    // again without repeating it.
    if (!connectionString.isEmpty())
        m_connectionString = connectionString;
    if (m_engine && m_engine->isOpen())
        throw Q4Error(3705, QStringLiteral("Operation is not allowed when the object is open."));
    try {
        AdoConnectParams params = parseConnectionString(m_connectionString);
        // A user or a password given here replaces both from the string: passing only one of them
        // leaves the other empty.
        if (!userId.isEmpty() || !password.isEmpty()) {
            params.user = userId;
            params.password = password;
        }
        m_engine = createEngine(params.provider);
        m_params = params;
        m_engine->open(m_params);
        m_transactionLevel = 0;
        m_errors.clear();
    } catch (const Q4Error& e) {
        // Dropping the engine makes State report closed and lets Open be tried again.
        m_engine.reset();
        fail(e);
    }
}

void AdoConnection::Close()
{
    if (!m_engine || !m_engine->isOpen())
        throw Q4Error(errObjectClosed, QLatin1String(connectionClosed));
    // Must precede the close: the worker holds a plain pointer to the engine, and the pending
    // record set still gets its result and event.
    waitForIdle();
    m_engine->close();
    m_transactionLevel = 0;
}

qint32 AdoConnection::State() const
{
    if (!m_engine || !m_engine->isOpen())
        return adStateClosed;
    // Executing lasts until completeAsync has delivered the result, not merely until the worker
    // has finished.
    if (m_pending && !m_pending->completed)
        return adStateOpen | adStateExecuting;
    return adStateOpen;
}

// Throws directly, without going through fail, so using a closed object leaves m_errors unchanged.
void AdoConnection::requireOpen() const
{
    if (!m_engine || !m_engine->isOpen())
        throw Q4Error(errObjectClosed, QLatin1String(connectionClosed));
}

// Also called where no exception is being handled, as in BeginTrans, so it throws its argument; a
// bare rethrow would end the program there.
void AdoConnection::fail(const Q4Error& e)
{
    m_errors = {toAdoError(e, m_params.provider)};
    throw e;
}

QString AdoConnection::nativeSql(const QString& sql)
{
    requireOpen();
    std::lock_guard<std::mutex> lock(m_engineMutex);
    return m_engine->nativeSql(sql);
}

// This and the following wrappers pass their work to onEngine as a lambda. The lambdas capture
// arguments by reference, so they must have run before the method returns.
AdoResult AdoConnection::executeNative(const QString& nativeSql)
{
    return onEngine([&](AdoEngine& engine) { return engine.executeNative(nativeSql); });
}

AdoResult AdoConnection::describeNative(const QString& nativeSql)
{
    return onEngine([&](AdoEngine& engine) { return engine.describeNative(nativeSql); });
}

std::optional<AdoResult> AdoConnection::executeNativeFirstRows(const QString& nativeQuery, qint64 maxRows)
{
    return onEngine([&](AdoEngine& engine) { return engine.executeNativeFirstRows(nativeQuery, maxRows); });
}

bool AdoConnection::sortsWholeResult(const QString& nativeQuery)
{
    return onEngine([&](AdoEngine& engine) { return engine.sortsWholeResult(nativeQuery); });
}

qint64 AdoConnection::keepRows(const QString& table, const QString& nativeQuery)
{
    return onEngine([&](AdoEngine& engine) { return engine.keepRows(table, nativeQuery); });
}

void AdoConnection::dropKeptRows(const QString& table)
{
    onEngine([&](AdoEngine& engine) { engine.dropKeptRows(table); });
}

QString AdoConnection::nativeTextAggregate(const QString& expression) const
{
    requireOpen();
    return m_engine->nativeTextAggregate(expression);
}

// Waits for a worker that holds the mutex but does not deliver its result, unlike waitForIdle. It
// does not test for an open engine itself; callers go through requireOpen first.
AdoResult AdoConnection::runLocked(const QString& sql)
{
    std::lock_guard<std::mutex> lock(m_engineMutex);
    return m_engine->execute(sql);
}

AdoResult AdoConnection::runLocked(const QString& sql, const QVector<QVariant>& parameters, bool lockRows)
{
    std::lock_guard<std::mutex> lock(m_engineMutex);
    return lockRows ? m_engine->executeLockingRows(sql, parameters) : m_engine->execute(sql, parameters);
}

AdoRecordsetPtr AdoConnection::Execute(const QString& commandText, const QVector<QVariant>& parameters,
                                       qint64& recordsAffected)
{
    requireOpen();
    return runToRecordset(commandText, recordsAffected,
                          [&] { return runLocked(commandText, parameters, false); });
}

// Common path of the synchronous Execute forms: run does the work, and this method turns its
// outcome into a record set, the error list and the event.
AdoRecordsetPtr AdoConnection::runToRecordset(const QString& sql, qint64& recordsAffected,
                                              const std::function<AdoResult()>& run)
{
    auto rs = std::make_shared<AdoRecordset>();
    rs->setCursorLocation(m_cursorLocation);
    AdoResult result;
    try {
        result = run();
    } catch (const Q4Error& e) {
        const AdoError err = toAdoError(e, m_params.provider);
        m_errors = {err};
        // Listeners hear of the failure before the caller gets the exception; the record set they
        // receive has no result attached.
        Q_EMIT ExecuteComplete(0, err, adStatusErrorsOccurred, rs.get());
        throw;
    }
    m_errors.clear();
    recordsAffected = result.recordsAffected < 0 ? -1 : result.recordsAffected;
    // Taken before the result is moved into the record set.
    const qint32 affected = qint32(result.recordsAffected);
    // Attached before the event goes out, so a handler already finds the rows in place.
    rs->attachResult(std::move(result), this, sql);
    Q_EMIT ExecuteComplete(affected, AdoError(), adStatusOK, rs.get());
    return rs;
}

// Runs one statement of a record set's edit and raises no event, whether it succeeds or fails. The
// event comes from finishEdit, so an edit made of several statements can be reported once.
AdoResult AdoConnection::runEditStatement(const QString& sql, const QVector<QVariant>& parameters)
{
    requireOpen();
    try {
        return runLocked(sql, parameters, false);
    } catch (const Q4Error& e) {
        m_errors = {toAdoError(e, m_params.provider)};
        throw;
    }
}

// A null error means success. A failure is recorded and announced here but not thrown, which
// leaves throwing to the caller.
void AdoConnection::finishEdit(AdoRecordset* recordset, qint64 recordsAffected, const Q4Error* error)
{
    if (error) {
        const AdoError err = toAdoError(*error, m_params.provider);
        m_errors = {err};
        Q_EMIT ExecuteComplete(0, err, adStatusErrorsOccurred, recordset);
        return;
    }
    m_errors.clear();
    Q_EMIT ExecuteComplete(qint32(recordsAffected), AdoError(), adStatusOK, recordset);
}

AdoRecordsetPtr AdoConnection::Execute(const QString& commandText, qint32 options)
{
    qint64 affected = 0;
    return Execute(commandText, affected, options);
}

AdoRecordsetPtr AdoConnection::Execute(const QString& commandText, qint64& recordsAffected, qint32 options)
{
    requireOpen();
    QString sql = commandText;
    // adOptionUnspecified is -1 in ADO and so has every bit set; without the first test, leaving
    // the options out would look like a request for a table and for asynchronous execution.
    if (options != adOptionUnspecified && (options & adCmdTable) && !(options & adCmdText))
        sql = QStringLiteral("SELECT * FROM ") + commandText;
    if (options != adOptionUnspecified && (options & adAsyncExecute)) {
        auto rs = std::make_shared<AdoRecordset>();
        rs->setCursorLocation(m_cursorLocation);
        // Marked as executing before the worker starts, so the caller receives a record set
        // already in that state.
        rs->setExecuting(this, sql, adOpenForwardOnly, adLockReadOnly);
        startAsync(rs, sql);
        // The count is not known yet; it arrives with ExecuteComplete.
        recordsAffected = -1;
        return rs;
    }
    return runToRecordset(sql, recordsAffected, [&] { return runLocked(sql); });
}

void AdoConnection::openRecordset(AdoRecordset& recordset, const QString& source, CursorTypeEnum cursorType,
                                  LockTypeEnum lockType, qint32 options)
{
    requireOpen();
    QString sql = source;
    if (options != adOptionUnspecified && (options & adCmdTable) && !(options & adCmdText))
        sql = QStringLiteral("SELECT * FROM ") + source;
    // Works on the caller's own record set, which is marked as executing first and gets a result
    // attached on both the success and the failure path.
    recordset.setExecuting(this, sql, cursorType, lockType);
    if (options != adOptionUnspecified && (options & adAsyncExecute)) {
        // The record set's owner keeps it alive; Close and the destructor wait.
        startAsync(AdoRecordsetPtr(&recordset, [](AdoRecordset*) {}), sql);
        return;
    }
    // A pessimistic record set inside a transaction keeps the rows it read
    // from other writers until the transaction ends.
    const bool lockRows = lockType == adLockPessimistic && m_transactionLevel > 0;
    AdoResult result;
    try {
        result = lockRows ? runLocked(sql, {}, true) : runLocked(sql);
    } catch (const Q4Error& e) {
        // An empty result ends the executing state before listeners and the caller learn of the
        // error.
        recordset.attachResult(AdoResult(), this, sql);
        const AdoError err = toAdoError(e, m_params.provider);
        m_errors = {err};
        Q_EMIT ExecuteComplete(0, err, adStatusErrorsOccurred, &recordset);
        throw;
    }
    m_errors.clear();
    const qint32 affected = qint32(result.recordsAffected);
    recordset.attachResult(std::move(result), this, sql);
    Q_EMIT ExecuteComplete(affected, AdoError(), adStatusOK, &recordset);
}

void AdoConnection::startAsync(const AdoRecordsetPtr& recordset, const QString& sql)
{
    // Delivers an earlier job first, since m_pending has room for one; this may raise that job's
    // event before the new statement starts.
    waitForIdle();
    auto job = std::make_shared<AsyncJob>();
    job->id = m_nextJob++;
    job->recordset = recordset.get();
    job->keepAlive = recordset;
    job->sql = sql;
    m_pending = job;
    // A plain pointer is enough because Close and the destructor wait for the worker before the
    // engine goes.
    AdoEngine* engine = m_engine.get();
    job->done = std::async(std::launch::async, [this, job, engine] {
        {
            std::lock_guard<std::mutex> lock(m_engineMutex);
            try {
                job->result = engine->execute(job->sql);
            } catch (const Q4Error& e) {
                // Exceptions are turned into data here, as there is no caller on this thread to
                // catch them.
                job->error = toAdoError(e, m_params.provider);
            } catch (const std::exception& e) {
                job->error.Number = errUnspecified;
                job->error.Description = QString::fromUtf8(e.what());
            }
        }
        const quint64 id = job->id;
        // Posted after the mutex is released and run by the connection's own thread. Only the id
        // travels; the result stays in the job, and the id lets a late call recognise that another
        // job has taken its place.
        QMetaObject::invokeMethod(this, [this, id] { completeAsync(id, AdoResult(), AdoError()); },
                                  Qt::QueuedConnection);
    });
}

void AdoConnection::completeAsync(quint64 jobId, AdoResult, AdoError)
{
    // This copy keeps the job alive even if a handler of the event below starts a new statement
    // and replaces m_pending.
    std::shared_ptr<AsyncJob> job = m_pending;
    // A job can be announced twice, by the queued call and by waitForIdle. Whichever comes first
    // delivers it, and the other returns here.
    if (!job || job->id != jobId || job->completed)
        return;
    job->done.wait();
    // Set before the event, so a handler that starts another statement passes waitForIdle instead
    // of delivering this job again.
    job->completed = true;
    AdoRecordset* rs = job->recordset;
    if (job->error.isError()) {
        m_errors = {job->error};
        rs->attachResult(AdoResult(), this, job->sql);
        job->keepAlive.reset();
        Q_EMIT ExecuteComplete(0, job->error, adStatusErrorsOccurred, rs);
        return;
    }
    m_errors.clear();
    const qint32 affected = qint32(job->result.recordsAffected);
    rs->attachResult(std::move(job->result), this, job->sql);
    job->keepAlive.reset();
    Q_EMIT ExecuteComplete(affected, AdoError(), adStatusOK, rs);
}

// Blocks until the pending job has ended and delivers it at once, so its event is raised inside
// the calling method. The queued call that arrives later finds completed set and does nothing.
void AdoConnection::waitForIdle()
{
    if (m_pending && !m_pending->completed)
        completeAsync(m_pending->id, AdoResult(), AdoError());
}

qint32 AdoConnection::BeginTrans()
{
    requireOpen();
    if (m_transactionLevel > 0)
        fail(Q4Error(errTransactionExists, QStringLiteral("Only one transaction can be active on this session.")));
    // Must stay outside the lock: the worker needs m_engineMutex to finish, so waiting for it
    // while holding the mutex would never end.
    waitForIdle();
    try {
        std::lock_guard<std::mutex> lock(m_engineMutex);
        m_engine->beginTrans();
    } catch (const Q4Error& e) {
        fail(e);
    }
    // Raised only after the engine has begun, so a failed start leaves the level at 0.
    m_transactionLevel = 1;
    return m_transactionLevel;
}

void AdoConnection::CommitTrans()
{
    requireOpen();
    if (m_transactionLevel == 0)
        fail(Q4Error(errNoTransaction, QStringLiteral("No transaction is active.")));
    // A pending statement is finished first and therefore falls inside the transaction being
    // committed.
    waitForIdle();
    try {
        std::lock_guard<std::mutex> lock(m_engineMutex);
        m_engine->commitTrans();
    } catch (const Q4Error& e) {
        // A failed commit leaves nothing open: the engine has rolled back.
        m_transactionLevel = 0;
        fail(e);
    }
    m_transactionLevel = 0;
}

void AdoConnection::RollbackTrans()
{
    requireOpen();
    if (m_transactionLevel == 0)
        fail(Q4Error(errNoTransaction, QStringLiteral("No transaction is active.")));
    waitForIdle();
    // Cleared before the engine is asked, so even a failed rollback leaves the connection without
    // a transaction and BeginTrans can be called again.
    m_transactionLevel = 0;
    try {
        std::lock_guard<std::mutex> lock(m_engineMutex);
        m_engine->rollbackTrans();
    } catch (const Q4Error& e) {
        fail(e);
    }
}

void AdoConnection::Savepoint(const QString& name)
{
    // Close sets the level to 0, so a connection that has been closed is refused here too, with
    // the "no transaction" error.
    if (m_transactionLevel == 0)
        fail(Q4Error(errNoTransaction, QStringLiteral("No transaction is active.")));
    waitForIdle();
    onEngine([&](AdoEngine& engine) { engine.savepoint(name); });
}

void AdoConnection::ReleaseSavepoint(const QString& name)
{
    if (m_transactionLevel == 0)
        fail(Q4Error(errNoTransaction, QStringLiteral("No transaction is active.")));
    waitForIdle();
    onEngine([&](AdoEngine& engine) { engine.releaseSavepoint(name); });
}

void AdoConnection::RollbackToSavepoint(const QString& name)
{
    if (m_transactionLevel == 0)
        fail(Q4Error(errNoTransaction, QStringLiteral("No transaction is active.")));
    waitForIdle();
    // Undoes work back to the named point only; the transaction level stays at 1 and a commit or
    // rollback is still due.
    onEngine([&](AdoEngine& engine) { engine.rollbackToSavepoint(name); });
}

QStringList AdoConnection::AddColumnChecks(QStringList& refused)
{
    requireOpen();
    // The lock alone orders this behind a running worker; that job's result is delivered later by
    // its queued call.
    std::lock_guard<std::mutex> lock(m_engineMutex);
    return m_engine->addColumnChecks(refused);
}

AdoRecordsetPtr AdoConnection::OpenSchema(SchemaEnum schema, const QVariantList& restrictions)
{
    requireOpen();
    waitForIdle();
    AdoResult result;
    result.returnsRows = true;
    // Position 2 holds the table name in both rowsets served here; position 3 is read as the table
    // type for adSchemaTables.
    const QString tableFilter = restriction(restrictions, 2);
    try {
        std::lock_guard<std::mutex> lock(m_engineMutex);
        if (schema == adSchemaTables) {
            const QString typeFilter = restriction(restrictions, 3);
            result.columns = {textColumn("TABLE_CATALOG"), textColumn("TABLE_SCHEMA"), textColumn("TABLE_NAME"),
                              textColumn("TABLE_TYPE")};
            // The engine's list is reported as type "TABLE" alone, so another type such as "VIEW"
            // gives a rowset with its columns and no rows.
            if (typeFilter.isEmpty() || typeFilter.compare(QLatin1String("TABLE"), Qt::CaseInsensitive) == 0) {
                for (const QString& t : m_engine->tableNames()) {
                    if (!tableFilter.isEmpty() && t.compare(tableFilter, Qt::CaseInsensitive) != 0)
                        continue;
                    result.rows.append({vbNull(), vbNull(), t, QStringLiteral("TABLE")});
                }
            }
        } else if (schema == adSchemaColumns) {
            result.columns = {textColumn("TABLE_CATALOG"), textColumn("TABLE_SCHEMA"), textColumn("TABLE_NAME"),
                              textColumn("COLUMN_NAME"), intColumn("ORDINAL_POSITION", adUnsignedInt),
                              intColumn("DATA_TYPE", adUnsignedSmallInt),
                              intColumn("CHARACTER_MAXIMUM_LENGTH", adUnsignedInt)};
            // A named table is passed to the engine as written, and TABLE_NAME repeats that
            // spelling in each row.
            const QStringList tables = tableFilter.isEmpty() ? m_engine->tableNames() : QStringList{tableFilter};
            for (const QString& t : tables) {
                for (const AdoSchemaColumn& c : m_engine->columns(t)) {
                    result.rows.append({vbNull(), vbNull(), t, c.name, c.ordinal, qint32(c.type),
                                        c.definedSize});
                }
            }
        } else {
            // Thrown inside the try, so an unsupported schema is recorded in m_errors by fail like
            // an engine error.
            throw Q4Error(-2146825037 /* 0x800A0CB3 */,
                          QStringLiteral("Object or provider is not capable of performing requested operation."));
        }
    } catch (const Q4Error& e) {
        fail(e);
    }
    auto rs = std::make_shared<AdoRecordset>();
    // The rows are built in memory here, so the cursor is a client one whatever m_cursorLocation
    // says. No ExecuteComplete event is raised for a schema rowset.
    rs->setCursorLocation(adUseClient);
    rs->attachResult(std::move(result), this, QString());
    return rs;
}
