#pragma once

#include <QtGlobal>

// The program's own session value.
namespace G {
// The reminder added from the command line at start, until the list's first
// activation has selected it; 0 for none.
inline qint32 gnIdRecordatorioNuevo = 0;
}
