/*
 * Builds the SQL text of the purchasing screens; it runs no statement and keeps no state. Build
 * puts the list's fixed columns and joins in front of the condition made by Where, and the short
 * state conditions, such as Pendiente and NoFacturada, are joined into longer ones. Statements
 * that read ProvCompras together with ProductosServicios spell those states out with the table's
 * name, so a change to what counts as pending or received has to be made in both places.
 */
#include "ComprasSql.h"

#include "SqlToken.h"
#include "VbConvert.h"

namespace {

// The condition brings its own leading AND, so it can be appended to a condition already begun.
// The % is added before quoting and so ends up inside the literal: "Ag" searches for the pattern
// Ag%.
QString startsWith(const QString& column, const QString& typed)
{
    return QStringLiteral(" AND (") + column + QStringLiteral(" LIKE ") + sqlQuote(typed + QStringLiteral("%"))
           + QStringLiteral(")");
}

QString id(qint32 n)
{
    return QString::number(n);
}

} // namespace

namespace ComprasSql {

// One letter for each of Build's twelve columns, in the same order; a column added there needs its
// letter here and its width below.
QString ColsCtlType()
{
    return QStringLiteral("nnsstsnnmmmn");
}

// The widths add up to 100 (24 + 22 + six times 9). The two ids, the type and the code have width
// 0 but stay in the row.
QString ColsWidthPercent()
{
    return QStringLiteral("0,0,24,0,0,22,9,9,9,9,9,9");
}

// The typed text is turned into a number and written again, so "12abc" enters the statement as 12.
// QString::number writes a decimal point whatever the computer's locale.
QString Bound(const QString& sText)
{
    return QString::number(vbVal(sText), 'g', 15);
}

QString Where(const ComprasFiltro& f)
{
    // Testing the supplier's bActivo here also drops items without a supplier: the LEFT JOIN gives
    // them a null, which is not true.
    QString where = QStringLiteral(" ProductosServicios.bActivo=true AND Proveedores.bActivo=true ");
    if (f.bLuzAguaTelefono)
        where += QStringLiteral(" AND ProductosServicios.bLuzAguaTelefono=true");
    else
        where += QStringLiteral(" AND ProductosServicios.bLuzAguaTelefono=false AND (ProductosServicios.bProducto=true)");
    where += QStringLiteral(" AND (ProductosServicios.nStockActual BETWEEN ") + Bound(f.sStockDesde)
             + QStringLiteral(" AND ") + Bound(f.sStockHasta) + QStringLiteral(")");
    where += QStringLiteral(" AND (ProductosServicios.nPvd < ") + f.nPvdMenor.toShortString() + QStringLiteral(")");
    // Strict comparison: with a minimum of 5, a stock of 4 is listed and a stock of 5 is not.
    if (f.bBajoMinimos)
        where += QStringLiteral(" AND (ProductosServicios.nStockMinimo>ProductosServicios.nStockActual)");
    if (!f.sProveedor.isEmpty())
        where += startsWith(QStringLiteral("Proveedores.sProveedor"), f.sProveedor);
    if (!f.sProdServ.isEmpty())
        where += startsWith(QStringLiteral("ProductosServicios.sProductoServicio"), f.sProdServ);
    // An item without a type has a null name after the join, and null matches no pattern, so it is
    // listed only while this box is empty.
    if (!f.sTipo.isEmpty())
        where += startsWith(QStringLiteral("TipoProdServ.sTipoProdServ"), f.sTipo);
    return where;
}

// The joins are nested in parentheses because Access SQL demands it for more than two tables. The
// statement has no ORDER BY, so the order of the rows is not fixed here.
QString Build(const ComprasFiltro& f)
{
    return QStringLiteral("SELECT ProductosServicios.nIdProductoServicio AS [IdProdServ],"
                          "Proveedores.nIdProveedor AS [IdProveedor],"
                          "Proveedores.sProveedor AS [Proveedor],"
                          "TipoProdServ.sTipoProdServ AS [Tipo],"
                          "ProductosServicios.sCodigo AS [Codigo],"
                          "ProductosServicios.sProductoServicio AS [Producto Servicio],"
                          "ProductosServicios.nStockActual AS [Stock],"
                          "ProductosServicios.nStockMinimo AS [Mínimo],"
                          "ProductosServicios.nPvd AS [Pvd],"
                          "ProductosServicios.nPorcIpto AS [Ipto],"
                          "ProductosServicios.nPvp1 AS [Pvp],"
                          "ProductosServicios.nUltimaCanti AS [Ult Cant]"
                          " FROM ((ProductosServicios "
                          " LEFT JOIN Proveedores ON Proveedores.nIdProveedor=ProductosServicios.nIdProveedor) "
                          " LEFT JOIN TipoProdServ ON TipoProdServ.nIdTipoProdServ=ProductosServicios.nIdTipoProdServ) "
                          " WHERE ")
           + Where(f);
}

// Zero and null both count as no date. The outer parentheses keep the OR together when callers
// append an AND.
QString Pendiente()
{
    return QStringLiteral("(dPedido=0 OR ISNULL(dPedido))");
}

// For supplier 7 this gives (dPedido=0 OR ISNULL(dPedido)) AND nIdProveedor=7.
QString PedidoPendiente(qint32 nIdProveedor)
{
    return Pendiente() + QStringLiteral(" AND nIdProveedor=") + id(nIdProveedor);
}

QString NoRecibida()
{
    return QStringLiteral("(nIdAlbaran=0 OR ISNULL(nIdAlbaran))");
}

// The counterpart of NoRecibida: a line whose nIdAlbaran is null, zero or positive meets exactly
// one of the two.
QString Recibida()
{
    return QStringLiteral("(nIdAlbaran>0 AND NOT nIdAlbaran IS NULL)");
}

QString NoFacturada()
{
    return QStringLiteral("(nIdFactura=0 OR ISNULL(nIdFactura))");
}

// Values written with this list must follow its order. The order date and number and the
// delivery-note and invoice ids are not in it, so a new line takes the database's defaults for
// them.
QString CamposLinea()
{
    return QStringLiteral("nIdProveedor,nIdProductoServicio,nUnidades,nPvd,nPorcIpto,nBaseImp,nImpuestos,nTotal,sRemitente");
}

QString ProveedoresActivos()
{
    return QStringLiteral("SELECT sProveedor,nIdProveedor FROM Proveedores WHERE bActivo=true ORDER BY sProveedor");
}

QString Tipos()
{
    return QStringLiteral("SELECT sTipoProdServ,nIdTipoProdServ FROM TipoProdServ ORDER BY sTipoProdServ");
}

// The inner join leaves out suppliers without an item of the wanted kind, and DISTINCT keeps a
// supplier with several items from appearing once per item.
QString ProveedoresPedidos(bool bLuzAguaTelefono)
{
    return QStringLiteral("SELECT DISTINCT Proveedores.sProveedor,Proveedores.nIdProveedor FROM Proveedores INNER JOIN "
                          "ProductosServicios ON Proveedores.nIdProveedor=ProductosServicios.nIdProveedor WHERE "
                          "Proveedores.bActivo=true AND ProductosServicios.bLuzAguaTelefono=")
           + (bLuzAguaTelefono ? QStringLiteral("true") : QStringLiteral("false"))
           + QStringLiteral(" ORDER BY Proveedores.sProveedor");
}

QString ProductosProveedor(qint32 nIdProveedor)
{
    return QStringLiteral("SELECT sProductoServicio,nIdProductoServicio FROM ProductosServicios WHERE bActivo=true AND "
                          "nIdProveedor=")
           + id(nIdProveedor) + QStringLiteral(" ORDER BY sProductoServicio");
}

// Pedidos reads the two columns by position, cost first and rate second.
QString PrecioProducto(qint32 nIdProductoServicio)
{
    return QStringLiteral("SELECT nPvd,nPorcIpto FROM ProductosServicios WHERE nIdProductoServicio=")
           + id(nIdProductoServicio);
}

// The LEFT JOIN keeps a line whose item no longer exists; its name is then null.
QString LineasPendientes(qint32 nIdProveedor)
{
    return QStringLiteral("SELECT ProvCompras.nIdCompra,ProvCompras.nUnidades,ProductosServicios.sProductoServicio "
                          "FROM ProvCompras LEFT JOIN ProductosServicios ON "
                          "ProductosServicios.nIdProductoServicio=ProvCompras.nIdProductoServicio WHERE "
                          "(ProvCompras.dPedido=0 OR ISNULL(ProvCompras.dPedido)) AND ProvCompras.nIdProveedor=")
           + id(nIdProveedor) + QStringLiteral(" ORDER BY ProvCompras.nIdCompra");
}

// An order gives one row per different pair of marks: if two of its three lines are on delivery
// note 9 and the third on none, it comes back as two rows.
QString PedidosEmitidos(qint32 nIdProveedor, bool bIncluirFacturados)
{
    QString sql = QStringLiteral("SELECT DISTINCT dPedido, nPedido, nIdFactura, nIdAlbaran FROM ProvCompras WHERE "
                                 "nIdProveedor=")
                  + id(nIdProveedor) + QStringLiteral(" AND nPedido>0 ");
    // Both marks must be missing, so without the flag an order that was received but not yet
    // invoiced is left out too.
    if (!bIncluirFacturados)
        sql += QStringLiteral(" AND ") + NoFacturada() + QStringLiteral(" AND ") + NoRecibida();
    return sql + QStringLiteral(" ORDER BY nPedido, nIdAlbaran, nIdFactura");
}

QString LineasPedido(qint32 nPedido, bool bRecibidas)
{
    return QStringLiteral("SELECT ProvCompras.nIdCompra,ProvCompras.nUnidades,ProductosServicios.sProductoServicio "
                          "FROM ProvCompras LEFT JOIN ProductosServicios ON "
                          "ProductosServicios.nIdProductoServicio=ProvCompras.nIdProductoServicio WHERE ")
           + (bRecibidas ? QStringLiteral("(ProvCompras.nIdAlbaran>0 AND NOT ProvCompras.nIdAlbaran IS NULL)")
                         : QStringLiteral("(ProvCompras.nIdAlbaran=0 OR ProvCompras.nIdAlbaran IS NULL)"))
           + QStringLiteral(" AND ProvCompras.nPedido=") + id(nPedido) + QStringLiteral(" ORDER BY ProvCompras.nIdCompra");
}

QString InformePedido(qint32 nPedido, qint32 nIdProveedor)
{
    QString sql = QStringLiteral("SELECT Proveedores.*,"
                                 " ProductosServicios.sCodigo,ProductosServicios.sProductoServicio, "
                                 " ProvCompras.nUnidades AS [nUnidades],ProvCompras.nPvd AS [nPvd], "
                                 " ProvCompras.nBaseImp AS [nBaseImp],ProvCompras.nPorcIpto AS [nPorcIpto], "
                                 " ProvCompras.nImpuestos AS [nImpuestos],ProvCompras.nTotal AS [nTotal] "
                                 " FROM (ProvCompras "
                                 " LEFT JOIN ProductosServicios ON "
                                 "ProvCompras.nIdProductoServicio=ProductosServicios.nIdProductoServicio)"
                                 " LEFT JOIN Proveedores ON ProvCompras.nIdProveedor=Proveedores.nIdProveedor "
                                 " WHERE ");
    // A positive number selects by order alone and nIdProveedor is not used; otherwise the
    // supplier's undated lines are taken.
    if (nPedido > 0)
        sql += QStringLiteral(" ProvCompras.nPedido=") + id(nPedido);
    else
        sql += QStringLiteral(" ProvCompras.nIdProveedor = ") + id(nIdProveedor)
               + QStringLiteral(" AND (ProvCompras.dPedido=0 OR ISNULL(ProvCompras.dPedido))");
    return sql + QStringLiteral(" ORDER BY ProvCompras.nIdCompra");
}

// A bare condition, not a statement. In an order of three lines with one received, it matches the
// other two if they are not invoiced.
QString LineasBorrables(qint32 nPedido)
{
    return QStringLiteral("nPedido=") + id(nPedido) + QStringLiteral(" AND ") + NoRecibida() + QStringLiteral(" AND ")
           + NoFacturada();
}

} // namespace ComprasSql
