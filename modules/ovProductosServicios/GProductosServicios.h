#pragma once

#include <QtGlobal>

// The program's own session value.
namespace G {
// The product named as command-line field 3 at start (0 for none): the list
// opens it for consultation at its first activation.
inline qint32 gnIdProductoServicio = 0;
}
