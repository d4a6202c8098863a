#pragma once

#include "FacturacionTipos.h"

#include <QString>

class QWidget;

// Issuing an invoice from a client's pending sale items and the postings
// that follow from it, without the screen: the invoicing screen hands over
// what it shows (ContextoFactura) and the payment dialog's choice. Every
// write of one issue is one transaction; a refusal found inside it rolls
// back and is told after, so no message ever waits while the database is
// kept locked.
namespace Facturacion {

// "0042/25": the counter as four digits and the year of the computer's date.
QString NumeroDocumento(qint32 nContador, const QDate& hoy);

// The dialog that asks how the invoice is paid, for the pending total.
using DialogoCobro = std::function<EleccionCobro(Currency nTotalPendiente)>;

struct Emitida
{
    qint32 nIdFactura = 0;  // 0: nothing was issued
    QString sFactura;
};

// Turns every pending item of the client into one numbered invoice with its
// payments, per-pet history, vaccinations, balance, stock and cash entries,
// then prints it. A stop (nothing to invoice, the dialog cancelled, a
// refusal) writes nothing and takes no number; an error rolls everything
// back and then ends the program through the error report.
Emitida Generar_Factura(const ContextoFactura& ctx, const DialogoCobro& dialogo, QWidget* parent = nullptr);

// The sum of the client's pending items' totals.
Currency TotalPendiente(qint32 nIdCliente);

// The steps of an issue, each inside the transaction.
void Actualizar_MascotasProdServ(const ContextoFactura& ctx, qint32 nIdFactura);
void DescontarStock(qint32 nIdFactura);
// The invoice form (nIdFacturaAbonada below 1) posts the dialog's payment
// lines; the credit-note form reverses every payment of the credited invoice.
void Actualizar_Cobros(const ContextoFactura& ctx, const EleccionCobro& eleccion, qint32 nIdFactura,
                       qint32 nIdFacturaAbonada);
// The invoice form writes the vaccinations with their due dates; the
// credit-note form deletes those of the credited invoice.
void Actualizar_VacunasRecibidas(qint32 nIdFactura, qint32 nIdFacturaAbonada);
// The invoice form writes a cash entry per payment line in the screen's box;
// the credit-note form (sFacturaAbonada given) reverses every cash entry of
// the credited invoice in the boxes of its branch, with the exit type given.
void Actualizar_ApunteCaja(const ContextoFactura& ctx, const EleccionCobro& eleccion, const QString& sFactura,
                           const QString& sFacturaAbonada = QString(), qint16 nIdSucursalAbonada = 0,
                           qint32 nIdTipoMovimientoSalida = 0);

// The screen's writes of one pending line: changed or deleted only while no
// invoice holds it; false (after the refusal message) when one does.
bool GuardarItemPendiente(qint32 nIdFacturaItem, const QString& sFlds, const QString& sVals);
bool EliminarItemPendiente(qint32 nIdFacturaItem);

// The screen's totals of the items it lists (the pending ones, or all the
// client's with the history shown): the lines' bases, their taxes and totals.
struct TotalesItems
{
    Currency nBase;
    Currency nImpuestos;
    Currency nTotal;
};
TotalesItems Totales(qint32 nIdCliente, bool bHistorial);

} // namespace Facturacion
