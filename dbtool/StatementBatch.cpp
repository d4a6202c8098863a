/*
 * Runs a group of statements inside one transaction and commits it only if no failure was counted.
 * The constructor begins the transaction, Execute and Fail collect failures, and Finish decides
 * between commit and rollback. The open flag is shared by Finish, the rollback and the destructor,
 * so the transaction is ended once.
 */
#include "StatementBatch.h"

#include "Ado.h"
#include "DbTool.h"

#include "AdoConnection.h"
#include "Q4Error.h"

StatementBatch::StatementBatch(DbTool& tool, Ado& ado)
    : m_tool(tool)
    , m_ado(ado)
{
    m_tool.Connection()->BeginTrans();
    m_open = true;
}

StatementBatch::~StatementBatch()
{
    if (m_open)
        rollback();
}

bool StatementBatch::Execute(const QString& statement)
{
    // Counts calls, not statements: a script of several statements adds one.
    ++m_executed;
    const QString result = m_ado.ExecuteScript(statement);
    if (result == Ado::SuccessText())
        return true;
    Fail(result);
    return false;
}

void StatementBatch::Fail(const QString& failureText)
{
    // Only the first failure keeps its text; later ones are often consequences of it and just
    // raise the count.
    if (m_refused == 0)
        m_firstError = failureText;
    ++m_refused;
}

bool StatementBatch::Finish()
{
    if (!m_open)
        return false;
    if (m_refused > 0) {
        rollback();
        return false;
    }
    // Cleared before the commit, so that the destructor does not roll back a transaction whose
    // commit was refused.
    m_open = false;
    try {
        m_tool.Connection()->CommitTrans();
    } catch (const Q4Error& e) {
        // A commit the engine refuses has undone the work as well.
        Fail(QString::number(e.Number()) + QStringLiteral(": ") + e.Description());
        return false;
    }
    return true;
}

void StatementBatch::rollback()
{
    // Cleared first, so a rollback that raises is not tried again by the destructor.
    m_open = false;
    try {
        m_tool.Connection()->RollbackTrans();
    } catch (const Q4Error& e) {
        // The failure being reported is the one that matters; a rollback
        // that fails as well goes beside it.
        if (m_firstError.isEmpty())
            m_firstError = QString::number(e.Number()) + QStringLiteral(": ") + e.Description();
    }
}

QString StatementBatch::FailureReport() const
{
    // The error text is filled in last: a "%1" inside it would otherwise be taken for a
    // placeholder by a later arg call.
    return QStringLiteral("No se ha aplicado ningún cambio.\nErrores: %1 (en %2 sentencias)\nPrimer error: %3")
        .arg(m_refused)
        .arg(m_executed)
        .arg(m_firstError);
}
