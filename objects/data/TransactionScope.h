#pragma once

#include <QString>

class CAdo;

// The transaction of one user action on a data object: opened by the
// constructor, committed by Commit(), rolled back by the destructor when the
// scope ends without Commit() (a return, an exception, a refused write).
// A scope opened while another one (or CAdo::Transaction's) is open is a
// savepoint of it: its rollback undoes only its own work and leaves the outer
// transaction open, and its commit hands its work to the outer one, which
// still decides. Scopes end in the reverse order of their opening.
//
//     TransactionScope scope(ado);
//     ado.RecUpdate(...);
//     ado.RecUpdate(...);
//     scope.Commit();
//
// Every writer of CAdo joins the innermost open scope, so the writes of the
// action, record locks included, commit or roll back together.
class TransactionScope
{
public:
    explicit TransactionScope(CAdo& ado);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // Commits the work of the scope (into the outer transaction for a
    // savepoint). A second call does nothing; a failure raises, and the
    // work is then rolled back.
    void Commit();
    // Rolls the work of the scope back now, as the destructor would.
    void Rollback();

    bool IsSavepoint() const { return !m_savepoint.isEmpty(); }
    bool IsOpen() const { return m_state == Open; }

    // How many scopes this thread has open now, on any data object. A
    // message box must never wait for its answer while this is above 0:
    // the open transaction keeps other computers waiting meanwhile.
    static int OpenOnThisThread();

private:
    friend class CAdo;
    // How a writer of CAdo uses a scope: it joins a transaction already open
    // instead of making a savepoint of its own.
    enum Nesting { SavepointInside, JoinOpen };
    TransactionScope(CAdo& ado, Nesting nesting);
    void open(Nesting nesting);
    void leave();

    enum State { Joined, Open, Ended };
    CAdo& m_ado;
    TransactionScope* m_outer = nullptr;
    QString m_savepoint;
    State m_state = Joined;
    // The counter of the thread that opened the scope, given back at its end.
    int* m_openCount = nullptr;
};
