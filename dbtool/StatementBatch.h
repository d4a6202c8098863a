#pragma once

#include <QString>

class Ado;
class DbTool;

// The statements of one user action (a repair, a data set) in one
// transaction on the tool's connection: every statement is tried through the
// script runner, and the work is committed only when the database took all of
// them. One refusal undoes the whole action, so a database is never left
// half repaired or half filled; the count of refusals and the first of them
// are kept for the report. Rolls back when destroyed unfinished.
class StatementBatch
{
public:
    // Begins the transaction; raises when the connection cannot begin one.
    StatementBatch(DbTool& tool, Ado& ado);
    ~StatementBatch();
    StatementBatch(const StatementBatch&) = delete;
    StatementBatch& operator=(const StatementBatch&) = delete;

    // Runs one statement (or a script of several); false when the database
    // refused it. The later statements still run, so that the count is the
    // whole count (the engines keep a transaction usable after a refused
    // statement).
    bool Execute(const QString& statement);
    // Counts a failure that did not come from a statement (a record set that
    // could not be read, for one): the action is then undone as well.
    void Fail(const QString& failureText);

    // Commits when nothing was refused, else rolls everything back. True
    // when the work was committed.
    bool Finish();

    qint32 Executed() const { return m_executed; }
    qint32 Refused() const { return m_refused; }
    // The script runner's text of the first refusal: its number, ": " and
    // the description.
    QString FirstError() const { return m_firstError; }
    // The report of a rolled-back action for the user: how many statements
    // the database refused and the first error.
    QString FailureReport() const;

private:
    void rollback();

    DbTool& m_tool;
    Ado& m_ado;
    bool m_open = false;
    qint32 m_executed = 0;
    qint32 m_refused = 0;
    QString m_firstError;
};
