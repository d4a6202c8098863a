#pragma once

#include <QtGlobal>

// The pet's last visit, which the specialty sheets write when they save: a
// sheet calls it, never the list that opened it.
namespace UltimaVisita {

// Mascotas.dUltimaVisita of the pet := the session's working date; nothing
// for pet 0. A sheet passes the pet the list's pickers named when it opened
// (its ConsultaContexto). Joins the caller's transaction.
void ActualizarFechaUltimaVisitaEnFichaMascota(qint32 nIdMascota);

} // namespace UltimaVisita
