/*
 * Builds the SQL text behind the invoicing screen's grid, prices and combos, without running it.
 * Items rests on ItemsWhere for its condition and PrecioProducto on ColumnaPrecio for its column,
 * so a change in either helper reaches the full statement. Numbers are written in directly, and
 * the one free text, a product name, passes through sqlQuote.
 */
#include "FacturacionListaSql.h"

#include "SqlToken.h"

namespace {

// An item is pending with either 0 or NULL as its invoice. The outer parentheses keep the OR
// together when it is joined to the client condition; without them other clients' items would
// match.
const QString kPendiente = QStringLiteral("(FacturasItems.nIdFactura=0 OR ISNULL(FacturasItems.nIdFactura) )");

} // namespace

namespace FacturacionSql {

QString ItemsWhere(qint32 nIdCliente, bool bHistorial)
{
    QString where = QStringLiteral("FacturasItems.nIdCliente=") + QString::number(nIdCliente);
    if (!bHistorial)
        where += QStringLiteral(" AND ") + kPendiente;
    return where;
}

// LEFT JOIN keeps the pending items, which have no invoice row; their date and number come back as
// NULL. The bracketed aliases are the result's column names.
QString Items(qint32 nIdCliente, bool bHistorial)
{
    return QStringLiteral("SELECT FacturasItems.nIdFacturaItem AS [Id], "
                          " Facturas.dFactura AS [Fecha], "
                          " Facturas.sFactura AS [Factura], "
                          " FacturasItems.sConclusion AS [Conclusión], "
                          " ProductosServicios.sProductoServicio AS [Producto Servicio], "
                          " FacturasItems.nPvp AS [Precio], "
                          " FacturasItems.nPorcIpto AS [Ipto], "
                          " FacturasItems.nUnidades AS [Unid], "
                          " FacturasItems.nTotal AS [Total]"
                          " FROM ((FacturasItems"
                          " LEFT JOIN ProductosServicios ON "
                          "ProductosServicios.nIdProductoServicio=FacturasItems.nIdProductoServicio)"
                          " LEFT JOIN Facturas ON Facturas.nIdFactura=FacturasItems.nIdFactura)"
                          " WHERE ")
           + ItemsWhere(nIdCliente, bHistorial) + QStringLiteral(" ORDER BY FacturasItems.nIdFacturaItem ");
}

QString ColumnaPrecio(qint32 nTarifa)
{
    // The tariff picks one of three fixed names, since a column name can't be quoted like a value:
    // 2 gives nPvp2, while 0 and 4 give nPvp1.
    return QStringLiteral("nPvp") + QString::number(nTarifa >= 1 && nTarifa <= 3 ? nTarifa : 1);
}

QString PrecioProducto(const QString& sProductoServicio, qint32 nTarifa)
{
    // The alias gives the caller the same column name, nPrecio, under each tariff.
    return QStringLiteral("SELECT ") + ColumnaPrecio(nTarifa)
           + QStringLiteral(" AS nPrecio, nPorcIpto FROM ProductosServicios WHERE sProductoServicio=")
           + sqlQuote(sProductoServicio);
}

QString ComboProductos()
{
    return QStringLiteral("SELECT nIdProductoServicio,sProductoServicio FROM ProductosServicios"
                          " WHERE bActivo=true AND bLuzAguaTelefono=0 ORDER BY sProductoServicio");
}

QString ComboEmpleados()
{
    return QStringLiteral("SELECT nIdEmpleado,sEmpleado FROM Empleados WHERE bActivo=true");
}

QString ComboCajas(bool bTodas)
{
    return bTodas ? QStringLiteral("SELECT nIdTipoCaja,sTipoCaja FROM TipoCaja")
                  : QStringLiteral("SELECT nIdTipoCaja,sTipoCaja FROM TipoCaja WHERE bCajaExtra=false");
}

QString CajaFacturasUsuario(qint32 nIdUsuario)
{
    // The INNER JOIN means that a user whose box id matches no TipoCaja row gets no row at all.
    return QStringLiteral("SELECT Usuarios.nCajaPara_Facturas, TipoCaja.sTipoCaja FROM Usuarios"
                          " INNER JOIN TipoCaja ON TipoCaja.nIdTipoCaja=Usuarios.nCajaPara_Facturas"
                          " WHERE Usuarios.nIdUsuario=")
           + QString::number(nIdUsuario);
}

} // namespace FacturacionSql
