#pragma once

#include "AdoRecordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class DbTool;

// The data layer of the database tool on its one connection: scripts of
// several statements, single values and counts, record sets for the
// console, the table list, the schema changes that the upgrade queues, the
// access rights of new modules, and the tool's dialect translation.
//
// Statements are written once, in a dialect that borrows from both engines,
// and translated for the engine of the connection just before they run
// (SQL_MutateFunctions on every statement, SQL_MutateTypes on table
// definitions). The translation works on tokens: quoted texts and names are
// never changed.
class Ado
{
public:
    static QString SuccessText() { return QStringLiteral("Operación realizada con éxito"); }

    explicit Ado(DbTool& tool);

    // Runs the statements of the script (separated by ";" outside quoted
    // texts) in order; blank pieces are skipped. Answers SuccessText() or,
    // at the first failure, its number, ": " and its description; the
    // later statements are not run.
    QString ExecuteScript(const QString& script);

    // MAX of a column and COUNT(*) with an optional condition; -1 (and a
    // message) on failure.
    qint32 GetMax(const QString& table, const QVariant& column, const QString& condition);
    qint32 GetCount(const QString& table, const QString& condition);
    // Opens a record set on the translated SQL (the caller's text is
    // replaced by its translation). With no record set given the tool-wide
    // one is used and handed back. Answers the record count, 0 on failure.
    qint32 GetRs(QString& sql, AdoRecordsetPtr& recordset);
    qint32 GetRs(QString& sql);
    // Why the last GetRs failed: its number, ": " and the engine's
    // description; empty when the statement ran.
    QString lastError;
    // One value of the first row of "SELECT * FROM table [WHERE condition]":
    // the column given by name or index (the first when absent or empty),
    // or the column named by `column2`. An empty answer of a numeric column
    // reads 0 and of a yes/no column false. Failures answer what was found.
    QVariant GetValue2(const QString& table, const QString& condition, const QVariant& column = QVariant(),
                       const QString& column2 = QString());
    // Fills `tableNames` from index 1 with the names of the user tables.
    void GetTableNames();
    QStringList tableNames{QString()};

    // Schema changes queued for the upgrade run (nothing runs here).
    void ColumnRename(const QString& table, const QString& oldColumn, const QString& newColumn,
                      const QString& type, const QString& size);
    void IndexCreate(const QString& index, const QString& table, const QString& columns);
    // Queues the creation of a table; on the server engine, a table that
    // already exists converges to the definitions column by column. The
    // definitions come back as they were queued. Always false.
    bool TableCreate(const QString& table, QString& definitions);
    // Queues the access row of a module and grants it to every group, when
    // the module has no row yet.
    void AccessRightAdd(const QString& access);
    // Makes every text column accept empty strings: nothing to do on either
    // engine here, both always accept them.
    void ZeroLengthFix();
    // On the embedded engine, makes the next key of the table's first column
    // MAX + 1; true when it took effect. False on the server engine.
    bool IdentityReset(const QString& table);

    // The dialect translation for the tool's engine. SQL_MutateTypes also
    // replaces the caller's text.
    QString SQL_MutateTypes(QString& sql) const;
    QString SQL_MutateFunctions(const QString& sql) const;
    // The same for a given engine (0 the embedded engine, anything else the
    // server for functions; 1 the server, anything else the embedded engine
    // for types).
    static QString SQL_MutateTypes(const QString& sql, qint16 engine);
    static QString SQL_MutateFunctions(const QString& sql, qint16 engine);

    // Splits a script at every ";" that stands outside quoted texts and
    // names; pieces are returned as written, blank ones included.
    static QStringList SplitScript(const QString& script);

private:
    void execute(const QString& statement);
    AdoRecordsetPtr open(const QString& sql);
    // ALTER TABLE t ALTER COLUMN c type on the embedded engine, which has
    // no such statement: the column is rebuilt under its name with its
    // values and indexes kept.
    bool alterColumnEmbedded(const QString& statement);
    QVariant firstValue(const QString& sql);

    DbTool& m_tool;
    qint16 m_accessRowsQueued = 0;
};
