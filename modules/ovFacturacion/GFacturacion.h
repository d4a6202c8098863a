#pragma once

#include <QtGlobal>

// The program's own session value beside G's current pet id (command-line
// field 3): the employee the starting program named (field 6).
namespace G {
inline qint32 gnIdEmpleadoInicio = 0;
}
