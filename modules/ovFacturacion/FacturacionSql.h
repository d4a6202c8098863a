#pragma once

#include "Currency.h"

#include "AdoRecordset.h"
#include "TransactionScope.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class CAdo;

// The statements of issuing and crediting (Access SQL, rewritten by the
// data object for its engine) and the reading of stored values.
namespace FacturacionSql {

// A stored number held to four decimals; empty reads as 0.
Currency held(const QVariant& value);
// A stored number taken as a whole number; empty reads as 0.
qint32 wholeNumber(const QVariant& value);

// A new row's key; a row that could not be added raises.
qint32 Insertar(CAdo& ado, const QString& sTable, const QString& sFlds, const QString& sVals);
// The key a posting returned; none raises.
qint32 Anadido(qint32 nId, const QString& sTable);

// Opens the transaction of a document into `scope`. While another computer
// keeps the database's write lock longer than the engine waits, the user
// is asked whether to wait again; false when the user gives up (nothing
// is then open).
bool AbrirTransaccion(CAdo& ado, std::optional<TransactionScope>& scope);

// A record set whose rows this transaction keeps from other writers until
// it ends (a row lock on the server, the write lock of the embedded engine).
AdoRecordsetPtr openLocked(CAdo& ado, const QString& sql);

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
