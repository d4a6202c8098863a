#pragma once

#include <QString>
#include <QtGlobal>

namespace Facturacion {

// A refusal found inside a document's transaction: thrown to roll it back,
// told to the user once the database is free again.
struct Rechazo
{
    QString sTexto;
};

// The next number of the branch's counter "Factura"; a user who gives up
// waiting for it stops the document like any other refusal.
qint32 NumeroSiguiente();

} // namespace Facturacion
