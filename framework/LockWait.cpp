/*
 * Repeats a database step blocked by a lock for as long as the user agrees, and opens recordsets
 * with pessimistic locking.
 */
#include "LockWait.h"

#include "G.h"

#include "CAdo.h"
#include "Q4Error.h"

#include <memory>

namespace LockWait {

bool Retry(CAdo& ado, const QString& sQuestion, const std::function<void()>& attempt)
{
    for (;;) {
        try {
            attempt();
            return true;
        } catch (const Q4Error& e) {
            // Only a lock timeout with no transaction open leads to the question; asking inside
            // one would keep its locks during the dialog.
            if (e.Number() != errLockTimeout || ado.TransactionOn())
                throw;
        }
        if (!G::Msg(G::msg_Confirm, sQuestion).toBool())
            return false;
    }
}

AdoRecordsetPtr OpenLocked(CAdo& ado, const QString& sql)
{
    auto rs = std::make_shared<AdoRecordset>();
    rs->setCursorLocation(adUseClient);
    rs->Open(ado.SQL_Mutate(sql), ado.GetConnection(), adOpenDynamic, adLockPessimistic, adCmdText);
    return rs;
}

} // namespace LockWait
