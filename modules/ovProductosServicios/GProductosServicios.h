#pragma once

#include <QtGlobal>

// The program's own session value.
namespace G {
// The product the card opens on: the id given as command-line field 3 at
// start, then the row the list opens a card for; 0 for none or a new one.
inline qint32 gnIdProductoServicio = 0;
}
