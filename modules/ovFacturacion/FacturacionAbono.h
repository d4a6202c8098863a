#pragma once

#include "FacturacionTipos.h"

#include <QString>
#include <QVector>

class QWidget;

// The client's invoice history and the credit note of one of its invoices.
namespace Facturacion {

// An invoice of the history: its line as the list shows it and its id.
struct LineaHistorico
{
    qint32 nIdFactura = 0;
    QString sLinea;  // date, number and amount, each in columns of fixed width
};

// The client's invoices (credit notes left out) not credited yet in their
// branch, in the order the database returns them.
QVector<LineaHistorico> HistoricoFacturas(qint32 nIdCliente);
// One line: the display date, " " and the number right-aligned in 10, the
// total less the discount right-aligned in 10 with a decimal comma.
QString LineaFactura(qint32 dFactura, const QString& sFactura, Currency nImporte);

// Credits the invoice: a credit note of the invoice's amounts negated with
// its own number, negated lines, the lines pending again, every payment and
// cash entry reversed, the per-pet history and vaccinations removed, the
// client's balance rebuilt; then prints it (detailed when asked). An
// invoice already credited (or itself a credit note) is refused and nothing
// is written; an error rolls everything back, then ends the program through
// the error report. Returns the credit note's id, 0 when none was written.
qint32 Generar_Abono(const ContextoFactura& ctx, qint32 nIdFactura, bool bDetallada, QWidget* parent = nullptr);

} // namespace Facturacion
