#pragma once

#include "AdoEngine.h"
#include "AdoError.h"
#include "AdoRecordset.h"
#include "Q4Error.h"

#include <QObject>
#include <QVariantList>

#include <functional>
#include <memory>
#include <mutex>

// A connection to one database, chosen by the provider of the connection
// string: "Microsoft.Jet.OLEDB.4.0" opens the embedded database file,
// "SQLOLEDB" the server database. Statements run on the connection's thread;
// asynchronous ones run on a worker and complete through ExecuteComplete,
// delivered on the connection's thread by its event loop.
class AdoConnection : public QObject
{
    Q_OBJECT

public:
    explicit AdoConnection(QObject* parent = nullptr);
    ~AdoConnection() override;

    // Opens the connection. The login given here is handed to the engine as
    // it is; one inside the connection string is used only when these are empty.
    void Open(const QString& connectionString = QString(), const QString& userId = QString(),
              const QString& password = QString());
    void Close();
    qint32 State() const;

    QString ConnectionString() const { return m_connectionString; }
    void setConnectionString(const QString& connectionString) { m_connectionString = connectionString; }
    CursorLocationEnum CursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(CursorLocationEnum location) { m_cursorLocation = location; }
    qint32 ConnectionTimeout() const { return m_connectionTimeout; }
    void setConnectionTimeout(qint32 seconds) { m_connectionTimeout = seconds; }
    qint32 CommandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(qint32 seconds) { m_commandTimeout = seconds; }
    QString Provider() const { return m_params.provider; }

    // Runs a statement. The result is a record set (closed when the
    // statement returns no rows). With adAsyncExecute it returns an
    // executing record set at once.
    AdoRecordsetPtr Execute(const QString& commandText, qint32 options = adOptionUnspecified);
    AdoRecordsetPtr Execute(const QString& commandText, qint64& recordsAffected,
                            qint32 options = adOptionUnspecified);
    // Runs a statement whose `?` placeholders take `parameters` in order,
    // bound by the engine (see AdoEngine::execute).
    AdoRecordsetPtr Execute(const QString& commandText, const QVector<QVariant>& parameters,
                            qint64& recordsAffected);

    qint32 BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    // Savepoints inside the open transaction (AdoEngine::savepoint).
    void Savepoint(const QString& name);
    void ReleaseSavepoint(const QString& name);
    void RollbackToSavepoint(const QString& name);

    // The tables or the columns rowset, with the restrictions in ADO's order
    // (catalog, schema, table, type or column).
    // The engine's own upgrade of tables made before it checked column
    // values (AdoEngine::addColumnChecks).
    QStringList AddColumnChecks(QStringList& refused);
    AdoRecordsetPtr OpenSchema(SchemaEnum schema, const QVariantList& restrictions = QVariantList());

    // Errors of the last failed operation.
    const QVector<AdoError>& Errors() const { return m_errors; }

    // Used by the record set to run its statements.
    void openRecordset(AdoRecordset& recordset, const QString& source, CursorTypeEnum cursorType,
                       LockTypeEnum lockType, qint32 options);
    // Used by the record set to write its edits: one statement of an Update
    // or a Delete, with parameters; finishEdit then ends the operation with
    // its completion event, carrying the error when one is given.
    AdoResult runEditStatement(const QString& sql, const QVector<QVariant>& parameters);
    void finishEdit(AdoRecordset* recordset, qint64 recordsAffected, const Q4Error* error);
    bool inTransaction() const { return m_transactionLevel > 0; }
    // Waits for a running asynchronous statement, if any.
    void waitForIdle();
    // The engine's own SQL for a statement, and a statement in that SQL run
    // as the connection runs its others (after a running asynchronous one).
    QString nativeSql(const QString& sql);
    AdoResult executeNative(const QString& nativeSql);
    AdoResult describeNative(const QString& nativeSql);
    std::optional<AdoResult> executeNativeFirstRows(const QString& nativeQuery, qint64 maxRows);
    QString nativeTextAggregate(const QString& expression) const;
    // The engine's own keeping of a query's rows in a temporary table of
    // the connection (AdoEngine::sortsWholeResult, keepRows, dropKeptRows).
    bool sortsWholeResult(const QString& nativeQuery);
    qint64 keepRows(const QString& table, const QString& nativeQuery);
    void dropKeptRows(const QString& table);
    // The engine below, for callers that need its SQL (tools and tests).
    AdoEngine* engine() const { return m_engine.get(); }

signals:
    // Every statement and record-set open on the connection completes
    // through this, synchronous or not.
    void ExecuteComplete(qint32 recordsAffected, const AdoError& error, EventStatusEnum status,
                         AdoRecordset* recordset);

private:
    // Runs `call` on the open engine, after a running asynchronous
    // statement; a failure becomes the connection's error and is raised.
    template <typename Call>
    auto onEngine(Call&& call)
    {
        requireOpen();
        try {
            std::lock_guard<std::mutex> lock(m_engineMutex);
            return call(*m_engine);
        } catch (const Q4Error& e) {
            fail(e);
        }
    }

    void requireOpen() const;
    AdoResult runLocked(const QString& sql);
    // Runs a statement and completes it: a record set with its rows, and
    // the completion event, also for a failure.
    AdoRecordsetPtr runToRecordset(const QString& sql, qint64& recordsAffected,
                                   const std::function<AdoResult()>& run);
    AdoResult runLocked(const QString& sql, const QVector<QVariant>& parameters, bool lockRows);
    void startAsync(const AdoRecordsetPtr& recordset, const QString& sql);
    void completeAsync(quint64 job, AdoResult result, AdoError error);
    [[noreturn]] void fail(const Q4Error& e);

    QString m_connectionString;
    AdoConnectParams m_params;
    std::unique_ptr<AdoEngine> m_engine;
    CursorLocationEnum m_cursorLocation = adUseServer;
    qint32 m_connectionTimeout = 15;
    qint32 m_commandTimeout = 30;
    qint32 m_transactionLevel = 0;
    QVector<AdoError> m_errors;

    struct AsyncJob;
    std::mutex m_engineMutex;
    std::shared_ptr<AsyncJob> m_pending;
    quint64 m_nextJob = 1;
};
