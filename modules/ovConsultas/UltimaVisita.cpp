/*
 * Stamps the session's working date on one pet's row, returning early so that pet 0 causes no
 * update.
 */
#include "UltimaVisita.h"

#include "G.h"

#include "CAdo.h"

namespace UltimaVisita {

void ActualizarFechaUltimaVisitaEnFichaMascota(qint32 nIdMascota)
{
    if (nIdMascota == 0)
        return;
    G::Ado().RecUpdate(QStringLiteral("Mascotas"), QStringLiteral("dUltimaVisita"), QString::number(G::gnWorkDate),
                       QStringLiteral("nIdMascota=") + QString::number(nIdMascota));
}

} // namespace UltimaVisita
