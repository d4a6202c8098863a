#pragma once

#include "Currency.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>

namespace Facturacion {

// One of the payment dialog's four lines: a payment kind (TipoCobro.sTipoCobro)
// and its amount; a line of amount 0 takes no part in the postings.
struct LineaCobro
{
    QString sTipoCobro;
    Currency nImporte;
};

// What the payment dialog hands back: how the invoice is printed (0 the
// issue is cancelled, 1 the normal format, 2 the detailed one), the holder
// the invoice carries and the four payment lines.
struct EleccionCobro
{
    quint8 nPresentarFactura = 0;
    QString sCliente;
    QString sDomicilio;
    QString sDni;
    std::array<LineaCobro, 4> cobros;
    Currency nTotal;  // the pending total the dialog showed
};

// The computer's calendar, replaced by the tests.
using Reloj = std::function<QDate()>;

// What issuing reads of the invoicing screen and the session when it runs.
struct ContextoFactura
{
    qint32 nIdCliente = 0;
    QString sClienteNombre;   // the client's name as the search box shows it (cash entries' holder)
    qint32 nIdEmpleado = 0;
    qint32 nIdCaja = 0;       // the box chosen on the screen
    qint16 nIdSucursal = 0;
    qint32 nIdUsuario = 0;
    qint32 dTrabajo = 0;      // the working date, yyyymmdd
    Reloj hoy = [] { return QDate::currentDate(); };
};

// The context of the signed-in session, with the screen's client, box and employee.
ContextoFactura ContextoSesion(qint32 nIdCliente, const QString& sClienteNombre, qint32 nIdEmpleado, qint32 nIdCaja);

} // namespace Facturacion
