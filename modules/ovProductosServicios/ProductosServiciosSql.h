#pragma once

#include <QString>

// What the catalogue list's query depends on: its two boxes, and whether a
// product named on the command line is still to be opened (its row is then
// looked for among every active row, utility services included).
struct ProductosServiciosFiltro
{
    bool bTodos = false;            // inactive rows too
    bool bLuzAguaTelefono = false;  // the utility services instead of the ordinary catalogue
    bool bArgumentoPendiente = false;
};

namespace ProductosServiciosSql {

// The condition of the list, without the keyword WHERE ("" for none).
QString Where(const ProductosServiciosFiltro& f);
// The list's whole statement.
QString Build(const ProductosServiciosFiltro& f);

} // namespace ProductosServiciosSql
