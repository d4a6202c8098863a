#pragma once

#include <QString>

#include <optional>

// What the stock list's query depends on: the filter boxes as typed, and
// the engine, which writes the pending units of an order line its own way.
struct AlmacenFiltro
{
    enum eInventario { inv_Todos = 0, inv_Con = 1, inv_Sin = 2 };

    QString sProveedor;  // the supplier's name begins with it
    QString sProdServ;   // the product's name begins with it
    QString sTipo;       // the type's name begins with it
    QString sStockDesde = QStringLiteral("0");
    QString sStockHasta = QStringLiteral("9999");
    bool bBajoMinimos = false;
    bool bPedidos = false;
    eInventario nInventario = inv_Todos;
    qint16 nEngine = 0;
};

namespace AlmacenSql {

// The units of an order line still to come: the line's units unless the
// delivery note that received it has already raised the stock.
QString Pendientes(qint16 nEngine);
// The condition of the list, without the keyword WHERE.
QString Where(const AlmacenFiltro& f);
// The list's whole statement: one row per active product.
QString Build(const AlmacenFiltro& f);

// The number a text begins with (blanks skipped, a sign, digits, a point
// and more digits); nothing when no digit could be read.
std::optional<double> LeadingNumber(const QString& sText);
// A stock bound as the query takes it: its leading number, 0 when none,
// written with a point.
QString Bound(const QString& sText);

// The lists of the filter's pickers: active suppliers and product types.
QString ListaProveedores();
QString ListaTipos();

} // namespace AlmacenSql
