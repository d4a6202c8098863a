/*
 * Builds SQL text by joining fixed fragments with ids and texts, and runs nothing itself. Some
 * functions return a whole statement, others only a condition without WHERE that the caller places
 * in its own statement. Numbers go in through QString::number and texts through sqlQuote. The
 * pending test, nIdFactura null or 0, is written out in three conditions and has to stay the same
 * in them.
 */
#include "FacturacionSql.h"

#include "SqlToken.h"

namespace FacturacionSql {

QString CondicionPendientes(qint32 nIdCliente)
{
    // The parentheses hold the OR together. AND binds tighter, so without them items with
    // nIdFactura=0 would match for every client.
    return QStringLiteral("(nIdFactura=0 OR ISNULL(nIdFactura)) AND nIdCliente=") + QString::number(nIdCliente);
}

QString ItemsPendientes(qint32 nIdCliente)
{
    return QStringLiteral("SELECT nIdFacturaItem,nUnidades,nPvp,nPorcIpto,nTotal FROM FacturasItems WHERE ")
           + CondicionPendientes(nIdCliente) + QStringLiteral(" ORDER BY nIdFacturaItem");
}

QString ItemsPorIds(const QStringList& ids)
{
    // The list needs at least one id, since IN () is not valid; ids 4 and 9 give nIdFacturaItem IN
    // (4,9).
    return QStringLiteral("(nIdFactura=0 OR ISNULL(nIdFactura)) AND nIdFacturaItem IN (") + ids.join(QLatin1Char(','))
           + QLatin1Char(')');
}

QString ItemPendiente(qint32 nIdFacturaItem)
{
    return QStringLiteral("nIdFacturaItem=") + QString::number(nIdFacturaItem)
           + QStringLiteral(" AND (nIdFactura=0 OR ISNULL(nIdFactura))");
}

QString HistorialItems(qint32 nIdFactura, qint32 nIdCliente)
{
    return QStringLiteral("SELECT nIdMascota,nIdProductoServicio,sConclusion ") + QStringLiteral(" FROM FacturasItems ")
           + QStringLiteral(" WHERE nIdFactura= ") + QString::number(nIdFactura) + QStringLiteral(" AND nIdCliente=")
           + QString::number(nIdCliente) + QStringLiteral(" ORDER BY nIdFacturaItem");
}

QString VacunasFactura(qint32 nIdFactura)
{
    // The inner joins drop items without an invoice or product row. Access wants the first join in
    // parentheses before a second one is added.
    return QStringLiteral("SELECT FacturasItems.nIdFacturaItem, FacturasItems.nIdProductoServicio, FacturasItems.nIdMascota, ")
           + QStringLiteral("ProductosServicios.nCadencia, Facturas.dFactura ") + QStringLiteral(" FROM ((FacturasItems")
           + QStringLiteral(" INNER JOIN Facturas ON Facturas.nIdFactura=FacturasItems.nIdFactura)")
           + QStringLiteral(" INNER JOIN ProductosServicios ON FacturasItems.nIdProductoServicio=ProductosServicios.nIdProductoServicio)")
           + QStringLiteral(" WHERE ProductosServicios.bVacuna=True") + QStringLiteral(" AND FacturasItems.nIdFactura=")
           + QString::number(nIdFactura) + QStringLiteral(" ORDER BY FacturasItems.nIdFacturaItem");
}

QString RestarStock(qint32 nIdProductoServicio, qint64 nUnidades)
{
    // A stock that is null counts as 0, so taking 3 units leaves -3; null minus a number would
    // stay null. The subtraction is done by the statement itself, so no stock read earlier is
    // written back.
    return QStringLiteral("UPDATE ProductosServicios SET nStockActual=ISNULL(nStockActual,0)-") + QString::number(nUnidades)
           + QStringLiteral(" WHERE nIdProductoServicio=") + QString::number(nIdProductoServicio)
           + QStringLiteral(" AND bProducto=True");
}

QString ApuntesDeFactura(const QString& sDocumento, qint16 nIdSucursal)
{
    return QStringLiteral("SELECT ApuntesCaja.nIdCaja, ApuntesCaja.nImporte, ApuntesCaja.nIdTipoMovimiento ")
           + QStringLiteral(" FROM ApuntesCaja ") + QStringLiteral(" WHERE sDocumento=") + sqlQuote(sDocumento)
           + QStringLiteral(" AND nIdCaja IN (SELECT nIdTipoCaja FROM TipoCaja WHERE nIdSucursal=")
           + QString::number(nIdSucursal) + QStringLiteral(") ORDER BY nIdApunte");
}

QString AbonosDeFactura(const QString& sFactura, qint16 nIdSucursal)
{
    return QStringLiteral("sFacturaAbonada=") + sqlQuote(sFactura) + QStringLiteral(" AND nIdSucursal=")
           + QString::number(nIdSucursal);
}

} // namespace FacturacionSql
