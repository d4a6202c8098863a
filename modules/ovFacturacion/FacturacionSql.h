#pragma once

#include <QString>
#include <QStringList>

// The statements of issuing and crediting (Access SQL, rewritten by the
// data object for its engine): pure functions of the ids and texts given.
// No database, no widgets; every value a literal or a number.
namespace FacturacionSql {

// The client's pending items: no invoice, or invoice 0.
QString CondicionPendientes(qint32 nIdCliente);
QString ItemsPendientes(qint32 nIdCliente);
// Those of the items read that are still pending.
QString ItemsPorIds(const QStringList& ids);
// One line, only while it is pending.
QString ItemPendiente(qint32 nIdFacturaItem);
QString HistorialItems(qint32 nIdFactura, qint32 nIdCliente);
QString VacunasFactura(qint32 nIdFactura);
// A product's stock lowered by the units in one step; a service is left alone.
QString RestarStock(qint32 nIdProductoServicio, qint64 nUnidades);
// The cash entries of a document in the boxes of a branch.
QString ApuntesDeFactura(const QString& sDocumento, qint16 nIdSucursal);
// A credit note of the invoice number in the branch.
QString AbonosDeFactura(const QString& sFactura, qint16 nIdSucursal);

} // namespace FacturacionSql
