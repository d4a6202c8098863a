#pragma once

#include "AdoEngine.h"

#include <memory>

// The server engine: a database on a PostgreSQL server, speaking the SQL
// Server dialect that the suite's statements are rewritten into (see
// PgDialect) and giving SQL Server's results.
class PgEngine : public AdoEngine
{
public:
    PgEngine();
    ~PgEngine() override;

    void open(const AdoConnectParams& params) override;
    void close() override;
    bool isOpen() const override;
    AdoResult execute(const QString& sql) override;
    AdoResult execute(const QString& sql, const QVector<QVariant>& params) override;
    // Appends FOR UPDATE to the query as PostgreSQL runs it.
    AdoResult executeLockingRows(const QString& sql, const QVector<QVariant>& params) override;
    void beginTrans() override;
    void commitTrans() override;
    void rollbackTrans() override;
    void savepoint(const QString& name) override;
    void releaseSavepoint(const QString& name) override;
    void rollbackToSavepoint(const QString& name) override;
    QStringList tableNames() override;
    QVector<AdoSchemaColumn> columns(const QString& table) override;
    QString nativeSql(const QString& sql) override;
    AdoResult executeNative(const QString& nativeSql) override;
    bool sortsWholeResult(const QString& nativeQuery) override;
    qint64 keepRows(const QString& table, const QString& nativeQuery) override;
    void dropKeptRows(const QString& table) override;
    void interrupt() override;
    // "s" and the server process of the session ("s4711").
    QString sessionName() const override;
    bool sessionRuns(const QString& name) override;

private:
    AdoResult executeTraced(const QString& sql, const QVector<QVariant>* params, bool lockRows);
    // `ran` receives the PostgreSQL statement that ran, for the trace.
    AdoResult executeTranslated(const QString& sql, QString* ran, const QVector<QVariant>* params, bool lockRows);

    struct Private;
    std::unique_ptr<Private> d;
};
