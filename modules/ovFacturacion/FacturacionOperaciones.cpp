/*
 * Runs the steps of a document as one transaction and turns a failed row insert into a Q4Error,
 * which leaves the steps before Commit is reached.
 */
#include "FacturacionOperaciones.h"

#include "GCounters.h"

#include "CAdo.h"
#include "Q4Error.h"
#include "TransactionScope.h"

namespace FacturacionOperaciones {

qint32 Anadido(qint32 nId, const QString& sTable)
{
    if (nId <= 0)
        throw Q4Error(errUnspecified, QStringLiteral("The record could not be added to %1.").arg(sTable));
    return nId;
}

qint32 Insertar(CAdo& ado, const QString& sTable, const QString& sFlds, const QString& sVals)
{
    return Anadido(ado.RecInsert(sTable, sFlds, sVals), sTable);
}

bool TransaccionDocumento(CAdo& ado, const std::function<void()>& pasos)
{
    return G::RetryWhileCounterHeld(ado, [&] {
        // The scope is opened inside the retried lambda, so each new attempt gets its own
        // transaction and runs the steps from the first one again.
        TransactionScope scope(ado);
        pasos();
        scope.Commit();
    });
}

} // namespace FacturacionOperaciones
