#pragma once

#include <QtGlobal>

// The settings program's own session values.
namespace G {
// The type table the type tables editor edits: 0 TipoAnalisis, 1
// TipoEspecie, 2 TipoRaza, 3 TipoAsunto, 4 TipoCaracter, 5 TipoCliente,
// 6 TipoImagen, 7 TipoCobro, 8 TipoProdServ, 9 TipoCaja, 10
// TipoMovimiento, 11 TipoEstadoSalaEspera. The tree sets it before it shows
// the editor.
inline qint32 nTipoTabla = 0;

// Whether the signed-in user's group is the one named exactly "Master"; the
// group id is the one read at the start of the program. With bMessage, a
// False answer first tells the user the option is for that group only.
bool EsMaster(bool bMessage);
}
