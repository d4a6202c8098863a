/*
 * Ties a database transaction or savepoint to the lifetime of an object. Opening begins a
 * transaction when the data object has none, otherwise sets a savepoint or joins. Open scopes form
 * a chain through m_outer, with the innermost one held by the data object, and Commit and Rollback
 * both unlink the scope through leave before they call the engine.
 */
#include "TransactionScope.h"

#include "CAdo.h"

#include "Q4Error.h"
#include "MTasks.h"

#include <QDebug>

namespace {

thread_local int t_openScopes = 0;

} // namespace

int TransactionScope::OpenOnThisThread()
{
    return t_openScopes;
}

TransactionScope::TransactionScope(CAdo& ado)
    : m_ado(ado)
{
    open(SavepointInside);
}

TransactionScope::TransactionScope(CAdo& ado, Nesting nesting)
    : m_ado(ado)
{
    open(nesting);
}

void TransactionScope::open(Nesting nesting)
{
    try {
        m_ado.requireConnection();
        AdoConnection& conn = *m_ado.m_conn;
        if (!m_ado.m_transactionOn) {
            conn.BeginTrans();
            m_ado.m_transactionOn = true;
        } else if (nesting == JoinOpen) {
            // The state stays Joined, so Commit, Rollback and the destructor of this scope do
            // nothing.
            return;  // the open transaction holds the work
        } else {
            // The serial keeps rising within the data object, so nested savepoints get different
            // names.
            m_savepoint = QStringLiteral("orvela_scope_") + QString::number(++m_ado.m_savepointSerial);
            conn.Savepoint(m_savepoint);
        }
        // Reached only after the engine call succeeded; a failed opening leaves chain and counter
        // untouched.
        m_outer = m_ado.m_innermostScope;
        m_ado.m_innermostScope = this;
        m_state = Open;
        m_openCount = &t_openScopes;
        ++*m_openCount;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("TransactionScope::Open"), e.Description(), e);
    }
}

TransactionScope::~TransactionScope()
{
    try {
        Rollback();
    } catch (const Q4Error& e) {
        // A destructor cannot raise: the engine has rolled back what it could.
        qWarning().noquote() << "TransactionScope: the rollback failed:" << e.Description();
    }
}

void TransactionScope::leave()
{
    // Set before the engine is called, so that the destructor does not end the scope again after a
    // failure.
    m_state = Ended;
    if (m_openCount) {
        --*m_openCount;
        m_openCount = nullptr;
    }
    if (m_ado.m_innermostScope == this)
        m_ado.m_innermostScope = m_outer;
    // The end of a savepoint leaves the outer transaction marked as on.
    if (!IsSavepoint())
        m_ado.m_transactionOn = false;
}

void TransactionScope::Commit()
{
    if (m_state != Open)
        return;
    // Checked before leave, so a refused Commit leaves this scope open and its destructor still
    // rolls back.
    if (m_ado.m_innermostScope != this)
        throw Q4Error(errInvalidProcedureCall,
                      QStringLiteral("TransactionScope::Commit: a scope opened inside this one is still open."));
    AdoConnection& conn = *m_ado.m_conn;
    const QString savepoint = m_savepoint;
    leave();
    try {
        if (savepoint.isEmpty())
            conn.CommitTrans();
        else
            conn.ReleaseSavepoint(savepoint);
    } catch (const Q4Error& e) {
        // A failed commit leaves nothing open; a failed release leaves the
        // outer transaction to its owner, who learns of it by this error.
        if (!savepoint.isEmpty()) {
            try {
                conn.RollbackToSavepoint(savepoint);
            } catch (const Q4Error&) {
            }
        }
        RaiseWithContext(QStringLiteral("TransactionScope::Commit"), e.Description(), e);
    }
}

void TransactionScope::Rollback()
{
    if (m_state != Open)
        return;
    AdoConnection* conn = m_ado.m_conn.get();
    const QString savepoint = m_savepoint;
    leave();
    // With the connection gone or closed only the bookkeeping in leave is done.
    if (!conn || conn->State() == adStateClosed)
        return;
    try {
        if (savepoint.isEmpty()) {
            if (conn->inTransaction())
                conn->RollbackTrans();
        } else {
            conn->RollbackToSavepoint(savepoint);
        }
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("TransactionScope::Rollback"), e.Description(), e);
    }
}
