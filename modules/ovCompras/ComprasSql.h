#pragma once

#include "Currency.h"

#include <QString>

// What the purchasing list's query depends on: the filter boxes as typed
// (the cost limit already read as an amount).
struct ComprasFiltro
{
    QString sProveedor;   // the supplier's name begins with it
    QString sProdServ;    // the item's name begins with it
    QString sTipo;        // the type's name begins with it
    QString sStockDesde = QStringLiteral("0");
    QString sStockHasta = QStringLiteral("9999");
    Currency nPvdMenor = Currency::fromInt(1000);
    bool bBajoMinimos = false;
    bool bLuzAguaTelefono = false;
};

// The statements of the purchasing screens as pure functions of their
// values (Access SQL, rewritten by the data object for its engine); every
// typed text enters as a quoted literal.
namespace ComprasSql {

// The list's columns: kinds and widths for the grid.
QString ColsCtlType();
QString ColsWidthPercent();

// The condition of the list, without the keyword WHERE.
QString Where(const ComprasFiltro& f);
// The list's whole statement: one row per listed item.
QString Build(const ComprasFiltro& f);

// A stock bound as the query takes it: the number the text begins with,
// 0 when none.
QString Bound(const QString& sText);

// The states of an order line.
QString Pendiente();                                   // no order date yet
QString PedidoPendiente(qint32 nIdProveedor);          // a supplier's pending order
QString NoRecibida();
QString Recibida();
QString NoFacturada();

// The fields every new order line is written with.
QString CamposLinea();

// The active suppliers of the list's combo, and the types.
QString ProveedoresActivos();
QString Tipos();

// The suppliers the orders screen offers: of goods or of utility services.
QString ProveedoresPedidos(bool bLuzAguaTelefono);
// The active items of a supplier, by name.
QString ProductosProveedor(qint32 nIdProveedor);
// The cost and tax rate of an item.
QString PrecioProducto(qint32 nIdProductoServicio);
// A supplier's pending lines, and the issued orders (one entry per date,
// number and marks), with or without those received or invoiced.
QString LineasPendientes(qint32 nIdProveedor);
QString PedidosEmitidos(qint32 nIdProveedor, bool bIncluirFacturados);
// The lines of an issued order, received or not.
QString LineasPedido(qint32 nPedido, bool bRecibidas);
// The printed order: its lines with their supplier's data, joined through
// the line's own supplier. nPedido 0: the supplier's pending order.
QString InformePedido(qint32 nPedido, qint32 nIdProveedor);
// The lines of an order no delivery note nor invoice holds.
QString LineasBorrables(qint32 nPedido);

} // namespace ComprasSql
