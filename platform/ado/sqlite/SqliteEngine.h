#pragma once

#include "AdoEngine.h"

#include <memory>

struct sqlite3;

// The embedded engine: a database file opened with SQLite, speaking the
// Access SQL of the suite's programs and behaving like the Jet engine where
// they rely on it (see SqliteDialect).
class SqliteEngine : public AdoEngine
{
public:
    SqliteEngine();
    ~SqliteEngine() override;

    void open(const AdoConnectParams& params) override;
    void close() override;
    bool isOpen() const override;
    AdoResult execute(const QString& sql) override;
    AdoResult execute(const QString& sql, const QVector<QVariant>& params) override;
    void beginTrans() override;
    void commitTrans() override;
    void rollbackTrans() override;
    void savepoint(const QString& name) override;
    void releaseSavepoint(const QString& name) override;
    void rollbackToSavepoint(const QString& name) override;
    QStringList tableNames() override;
    QVector<AdoSchemaColumn> columns(const QString& table) override;
    QStringList addColumnChecks(QStringList& refused) override;
    QString nativeSql(const QString& sql) override;
    AdoResult executeNative(const QString& nativeSql) override;
    AdoResult describeNative(const QString& nativeSql) override;
    std::optional<AdoResult> executeNativeFirstRows(const QString& nativeQuery, qint64 maxRows) override;
    QString nativeTextAggregate(const QString& expression) const override;
    bool sortsWholeResult(const QString& nativeQuery) override;
    qint64 keepRows(const QString& table, const QString& nativeQuery) override;
    void dropKeptRows(const QString& table) override;
    void interrupt() override;

    sqlite3* handle() const;
    // The database's file; empty for a database in memory.
    QString filePath() const;
    // A consistent copy of the database into a new file, taken by SQLite's
    // online backup while other connections go on writing; the live file and
    // its journals are never read directly. False with the reason in error.
    bool copyTo(const QString& targetPath, QString& error) const;
    // Whether the file at path is a whole database: it opens as a database,
    // read only, holds tables, and SQLite's integrity check finds nothing
    // wrong. False with the reason in error; the file is left as it was.
    static bool isSoundDatabase(const QString& path, QString& error);

private:
    QString translatedByShape(const QString& sql);

    struct Private;
    std::unique_ptr<Private> d;
};
