#pragma once

#include "InformeTexts.h"

#include <QString>

class QWidget;

// The printed sheets of the clients-and-pets program, also carried by the
// invoicing program: the pet sheet, the client sheet and the invoice, each
// previewed through the report viewer. An error ends the program through
// the error report.
namespace Informes {

void Mascotas(qint32 nIdMascota, QWidget* parent = nullptr);
void Clientes(qint32 nIdCliente, QWidget* parent = nullptr);
void Factura(qint32 nIdFactura, bool bDetallada, QWidget* parent = nullptr);

// The texts of the invoice with its payments read from the database.
InformeTexts FacturaTexts(qint32 nIdFactura, bool bDetallada);

} // namespace Informes
