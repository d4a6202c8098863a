#pragma once

#include "GridEnums.h"

#include <QString>
#include <QtGlobal>

// The program's own session values beside G's current pet id: the
// consultation a sheet works on, how the list opened it, and what the list's
// pickers named when it did. The list sets them just before it opens a
// sheet; a sheet reads them once, at its load, and never includes the list.
namespace G {
inline qint32 gnIdConsulta = 0;
inline eRecOperation gnConsultaOperacion = rop_Consult;

inline qint16 gnEspecialidad = -1;       // the specialty of the list (0 Análisis ... 5 Oftalmología)
inline qint32 gnIdClienteConsulta = 0;   // the client the pickers name
inline QString gsClienteConsulta;        // that client's name
inline QString gsMascotaConsulta;        // the pet's name
inline QString gsEspecieMascota;         // the pet's species (TipoEspecie.sTipoEspecie)
inline qint32 gnIdEmpleadoMascota = 0;   // the pet's vet (Mascotas.nIdEmpleado)

// The consultation named on the command line (field 4): the list selects
// its specialty and its row at its first activation.
inline qint32 gnIdConsultaInicio = 0;
} // namespace G
