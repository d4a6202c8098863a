#pragma once

#include <QString>

// What the waiting room's queue depends on: the day, and whether the user
// sees every vet's turns (reception) or the turns filed under the user alone
// (consulting room).
struct SalaEsperaFiltro
{
    qint32 nWorkDate = 0;       // yyyymmdd
    bool bRecepcion = false;
    qint32 nIdUsuario = 0;      // the signed-in user, for the consulting room
};

namespace SalaEsperaSql {

// The condition of the queue, without the keyword WHERE.
QString Where(const SalaEsperaFiltro& f);
// The queue's whole statement: the day's turns with their pet, client, vet
// and state; in no order of its own (the user orders through the grid).
QString Build(const SalaEsperaFiltro& f);

// The vets a turn is filed under: active employees linked to a user.
QString Veterinarios();
// The states of a turn.
QString Estados();

} // namespace SalaEsperaSql
