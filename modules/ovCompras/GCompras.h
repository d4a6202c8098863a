#pragma once

#include <QList>
#include <QString>

// What the purchasing screens hand each other: the supplier and the order
// being received, the received document's number and date, and the
// delivery notes marked for one invoice.
namespace G {

// The supplier of the orders screen or of the document about to be received.
inline qint32 nIdProveedorCompra = 0;
// Receive as a delivery note (true) or as a supplier invoice (false).
inline bool bRecibirComoAlbaran = false;
// Date (yyyymmdd) and number of the issued order being received; 0 when a
// receiving screen opens from the main list.
inline qint32 dPedidoRecibir = 0;
inline qint32 nPedidoRecibir = 0;
// The received document's date and number as typed; empty when the dialog
// was left without accepting.
inline QString sFechaDocRecibido;
inline QString sNumeroDocRecibido;
// The delivery notes marked for one invoice: their ids, and the condition
// on ProvAlbaranesItems.nIdAlbaran they make.
inline QList<qint32> gnAlbaranesMarcados;
inline QString sAlbaranesMarcados;

} // namespace G
