#pragma once

#include "AdoColumn.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <optional>

// Parameters of a connection as the connection string and the separate
// login give them; the login never travels inside the string.
struct AdoConnectParams
{
    QString provider;
    QString dataSource;      // Jet: the database file; SQL Server: the server
    QString initialCatalog;  // SQL Server: the database
    QString schema;          // SQL Server: the schema of the suite's tables, empty for the default
    QString user;
    QString password;
    QString extendedProperties;
    // Jet: "Mode=Read" opens the file for reading only, leaving it and the
    // folder beside it exactly as they were.
    bool readOnly = false;
};

// Description of a table's column as the schema rowset gives it.
struct AdoSchemaColumn
{
    QString name;
    qint32 ordinal = 0;  // from 1
    DataTypeEnum type = adVarWChar;
    qint32 definedSize = 0;
};

// One database engine below the record-set layer. Every statement an engine
// receives is in the dialect of its provider (Access SQL for the Jet file,
// SQL Server SQL for the server); the engine turns it into its own SQL.
// Errors are raised as Q4Error with the number the suite's callers test,
// classified by the engine's own error codes.
class AdoEngine
{
public:
    virtual ~AdoEngine() = default;

    virtual void open(const AdoConnectParams& params) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Runs one statement and returns all its rows. May be called from a
    // worker thread; the connection makes sure only one call runs at a time.
    virtual AdoResult execute(const QString& sql) = 0;
    // Runs one statement whose `?` placeholders (outside literals and quoted
    // names) take `params` in order, bound by the engine, never spliced into
    // the text. Null and invalid values bind as NULL; a bool as the engine's
    // yes/no value; Currency, dates and binary data in the engine's forms.
    virtual AdoResult execute(const QString& sql, const QVector<QVariant>& params) = 0;
    // The same for a query inside a transaction whose rows must stay
    // unchanged by other connections until the transaction ends (the
    // pessimistic lock of a record set). An engine whose write transaction
    // already shuts other writers out runs it as a plain query.
    virtual AdoResult executeLockingRows(const QString& sql, const QVector<QVariant>& params)
    {
        return execute(sql, params);
    }

    virtual void beginTrans() = 0;
    virtual void commitTrans() = 0;
    virtual void rollbackTrans() = 0;
    // Savepoints of the open transaction, named by the caller with a plain
    // name: rolling back to one undoes the work done since, keeps the work
    // before it, and leaves the transaction open. Both end the savepoint.
    virtual void savepoint(const QString& name) = 0;
    virtual void releaseSavepoint(const QString& name) = 0;
    virtual void rollbackToSavepoint(const QString& name) = 0;

    // User tables in the order the engine lists them, and a table's columns
    // in their defined order, as the schema rowsets give them.
    virtual QStringList tableNames() = 0;
    virtual QVector<AdoSchemaColumn> columns(const QString& table) = 0;

    // Tables defined before the engine checked its columns' values as the
    // other engine does are defined again with the checks, their rows kept.
    // Gives the tables done; `refused` gets "table: reason" for each table
    // left as it was (rows that the checks refuse, say).
    virtual QStringList addColumnChecks(QStringList& refused)
    {
        Q_UNUSED(refused);
        return {};
    }

    // The engine's own SQL for a statement of the provider's dialect.
    virtual QString nativeSql(const QString& sql) = 0;
    // Runs a statement already in the engine's own SQL (made from nativeSql),
    // for the readers that wrap a query in SQL the provider's dialect lacks.
    virtual AdoResult executeNative(const QString& nativeSql) = 0;
    // The columns a query in the engine's own SQL gives, as executeNative
    // describes them for a result without rows; an engine that can tell
    // them without running the query reads no row for them.
    virtual AdoResult describeNative(const QString& nativeSql) { return executeNative(nativeSql); }
    // At most the first `maxRows` rows of a query in the engine's own SQL,
    // in the order it gives them, the rest left unread; nothing from an
    // engine that would read them all anyway (the caller then limits the
    // query itself).
    virtual std::optional<AdoResult> executeNativeFirstRows(const QString& nativeQuery, qint64 maxRows)
    {
        Q_UNUSED(nativeQuery);
        Q_UNUSED(maxRows);
        return std::nullopt;
    }
    // The engine's aggregate that joins the texts of `expression` over the
    // rows, in the order the rows arrive, with nothing between them.
    virtual QString nativeTextAggregate(const QString& expression) const
    {
        return QStringLiteral("string_agg(") + expression + QStringLiteral(", '')");
    }

    // Whether running `nativeQuery` sorts its whole result, no index giving
    // its order: a reader of its rows a window at a time would then pay that
    // sort for every window, and keeps the rows once instead (keepRows).
    virtual bool sortsWholeResult(const QString& nativeQuery)
    {
        Q_UNUSED(nativeQuery);
        return false;
    }
    // Runs `nativeQuery` once and keeps its rows, in the order it gives them,
    // in the temporary table `table` of this connection: column q_pos numbers
    // them from 1, columns c1 to cN hold the query's columns and read back
    // with the values and types the query itself gives. Gives the number of
    // rows kept. `table` is a plain name made by the caller, new each time.
    virtual qint64 keepRows(const QString& table, const QString& nativeQuery) = 0;
    // Drops a table made by keepRows; nothing when it is gone already.
    virtual void dropKeptRows(const QString& table) = 0;

    // Asks a running statement to stop; safe to call from any thread.
    virtual void interrupt() = 0;

    // The database session of this connection as a record's lock stamp
    // names it, so that any connection can tell a lock whose holder's
    // session has ended; empty for an engine without sessions of its own
    // (a file that the programs of one computer share).
    virtual QString sessionName() const { return QString(); }
    // Whether the session of that name (the sessionName of a connection)
    // still runs; a name the engine cannot read counts as running.
    virtual bool sessionRuns(const QString& name)
    {
        Q_UNUSED(name)
        return true;
    }
};
