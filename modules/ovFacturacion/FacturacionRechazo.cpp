/*
 * Takes the next number of the counter and turns error 3260 into a translated Rechazo, while other
 * errors pass through unchanged.
 */
#include "FacturacionRechazo.h"

#include "GCounters.h"

#include "G.h"

#include "CAdo.h"
#include "Q4Error.h"

namespace Facturacion {

qint32 NumeroSiguiente()
{
    try {
        return G::IncreaseCounter(QStringLiteral("Factura"));
    } catch (const Q4Error& e) {
        if (e.Number() == 3260)
            throw Rechazo{G::Ado().Translate(QStringLiteral("No se ha podido obtener el número del documento."))};
        throw;
    }
}

} // namespace Facturacion
