#pragma once

#include <QString>

// The statements of the invoicing screen, beside those of issuing: pure
// functions of what the screen shows, the client's items for the grid, the
// catalogue price of a product under the client's tariff, the lists of the
// combos. No database, no widgets; every value a literal or a number.
namespace FacturacionSql {

// The condition of a client's items: its pending items only, or all of them
// (with the invoice history shown). Columns qualified by FacturasItems.
QString ItemsWhere(qint32 nIdCliente, bool bHistorial);
// The grid's statement: the items with their invoice date and number.
QString Items(qint32 nIdCliente, bool bHistorial);
// The catalogue price column of a tariff: "nPvp1" to "nPvp3"; a client
// without a valid tariff (0, empty, out of range) prices by the first.
QString ColumnaPrecio(qint32 nTarifa);
// The price of the tariff and the tax rate of the product of that name; the
// name is quoted, never pasted.
QString PrecioProducto(const QString& sProductoServicio, qint32 nTarifa);

// The product combo of the grid: active catalogue rows that are no utility.
QString ComboProductos();
// The active employees.
QString ComboEmpleados();
// The cash boxes, extra ones included or not.
QString ComboCajas(bool bTodas);
// The user's invoice box with its name.
QString CajaFacturasUsuario(qint32 nIdUsuario);

} // namespace FacturacionSql
