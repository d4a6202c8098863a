/*
 * Derives the card's mode and a new row's values from the context.
 */
#include "ConsultaContexto.h"

#include "ConsultasSql.h"

#include "G.h"

eCardMode ConsultaContexto::Modo() const
{
    // Tested first, so a consult stays one whatever the id.
    if (operacion == rop_Consult)
        return cm_Consult;
    return nIdConsulta > 0 ? cm_Edit : cm_New;
}

void ConsultaContexto::ValoresNuevos(QString& sFlds, QString& sVals) const
{
    sFlds = ConsultasSql::NewFields();
    sVals = ConsultasSql::NewValues(nEspecialidad, G::gnWorkDate, nIdMascota, nIdCliente);
}
