#pragma once

#include <QtGlobal>

// The program's own session value beside G's current pet id: the current
// client, from command-line field 4 at start, then the client the user last
// chose or worked on. The cards receive their record from the list, not
// from here.
namespace G {
inline qint32 gnIdCliente = 0;
}
