#pragma once

#include <QtGlobal>

// The program's own session values beside G's current pet id. The sheets
// receive what they work on from the list (ConsultaContexto), not from here.
namespace G {
// The consultation the list opened last, kept after its sheet has closed (a
// new one's id once its sheet has written it).
inline qint32 gnIdConsulta = 0;

// The consultation named on the command line (field 4): the list selects
// its specialty and its row at its first activation.
inline qint32 gnIdConsultaInicio = 0;
} // namespace G
