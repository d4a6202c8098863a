/*
 * Turns the catalogue list's filter into SQL text without touching the database, with Build
 * appending whatever condition Where returns.
 */
#include "ProductosServiciosSql.h"

namespace ProductosServiciosSql {

QString Where(const ProductosServiciosFiltro& f)
{
    const QString active = QStringLiteral("ProductosServicios.bActivo=true");
    // The pending product may be on either side of bLuzAguaTelefono, so that box is ignored here;
    // with bTodos set as well, no condition is left.
    if (f.bArgumentoPendiente)
        return f.bTodos ? QString() : active;
    QString where = QStringLiteral("ProductosServicios.bLuzAguaTelefono=")
                    + (f.bLuzAguaTelefono ? QStringLiteral("true") : QStringLiteral("false"));
    if (!f.bTodos)
        where += QStringLiteral(" AND ") + active;
    return where;
}

QString Build(const ProductosServiciosFiltro& f)
{
    // The LEFT JOINs keep a product that has no supplier or type, with those columns empty.
    QString sql = QStringLiteral(
        "SELECT DISTINCT "
        " ProductosServicios.nIdProductoServicio AS [ID], "
        " ProductosServicios.sCodigo AS [Código], "
        " ProductosServicios.sProductoServicio AS [Nombre], "
        " Proveedores.sProveedor AS [Proveedor], "
        " TipoProdServ.sTipoProdServ AS [Tipo], "
        " ProductosServicios.bVacuna AS [Vacuna], "
        " ProductosServicios.nStockActual AS [Stock Actual] "
        " FROM ((ProductosServicios "
        " LEFT JOIN TipoProdServ ON ProductosServicios.nIdTipoProdServ=TipoProdServ.nIdTipoProdServ)"
        " LEFT JOIN Proveedores ON ProductosServicios.nIdProveedor=Proveedores.nIdProveedor)");
    const QString where = Where(f);
    // An empty condition must not leave a bare WHERE. A default filter gives
    // bLuzAguaTelefono=false AND bActivo=true.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql;
}

} // namespace ProductosServiciosSql
