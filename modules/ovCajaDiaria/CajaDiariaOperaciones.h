#pragma once

#include "InformeTexts.h"

#include <QString>

// The cash desk's writes, each one user action in one transaction: a
// transfer between boxes, a payment on account, a manual entry or exit and
// the closing of a box. A refusal writes nothing and is returned as the
// untranslated notice to show (empty when the action was written); a
// failure rolls the action back and is raised. No notice is shown while an
// action's transaction is open: what must be told is told before it opens
// or returned for after it.
namespace CajaDiariaOperaciones {

struct Traspaso
{
    QString sCajaDesde, sCajaHasta;  // the box lists' texts
    qint32 nIdCajaDesde = 0, nIdCajaHasta = 0;
    qint32 nIdTipoDesde = 0, nIdTipoHasta = 0;
    QString sImporte;                // as typed
    QString sConcepto;
    qint32 dApunte = 0;
};
QString RealizarTraspaso(const Traspaso& t);

struct PagoCuenta
{
    qint32 nIdCliente = 0;
    QString sCliente;
    qint32 nIdTipoMovimiento = 0;
    QString sImporte;
    QString sSubcuenta;
    QString sNotas;
    qint32 dApunte = 0;
};
QString PagoACuenta(const PagoCuenta& p);

struct OperacionManual
{
    qint32 nIdTipoMovimiento = 0;
    QString sImporte;
    QString sSubcuenta;
    QString sConcepto;
    qint32 dApunte = 0;
};
QString Operacion(const OperacionManual& o);

// The typed amount as the suite reads numbers (Fmt_Nu), to that many decimals.
QString ImporteSql(const QString& sImporte, int nDecimals);
bool ImporteCero(const QString& sImporte);

// The highest open entry of the box now; 0 when it has none.
qint32 UltimoAbierto(qint32 nIdCaja);
// Stamps the box's open entries up to nHasta with the date; their count.
qint32 CerrarCaja(qint32 nIdCaja, qint32 nHasta, qint32 dCierre);
// The full report of the box's open entries up to nHasta (all when 0),
// its running balance rebuilt first; the title is the box list's text.
InformeTexts InformeCompleto(qint32 nIdCaja, const QString& sCaja, qint32 nHasta = 0);

} // namespace CajaDiariaOperaciones
