#pragma once

#include <QtGlobal>

// The program's own session value beside G's current pet id.
namespace G {
inline qint32 gnIdCliente = 0;  // the client the cards work on; 0 for a new client
}
