#pragma once

#include "GridEnums.h"

#include <QtGlobal>

// The program's own session values beside G's current pet id: the
// consultation a sheet works on and how the list opened it.
namespace G {
inline qint32 gnIdConsulta = 0;
inline eRecOperation gnConsultaOperacion = rop_Consult;
}
