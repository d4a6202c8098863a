#pragma once

#include "Currency.h"

#include <QString>
#include <QVector>

// The clinic's money postings and the tax totals of its documents, linked
// by the invoicing, cash desk, purchasing and supplier programs. Amounts are
// fixed-point money; dates whole numbers yyyymmdd. Every operation writes
// through the program's data object (G::Ado()) and so joins the caller's
// TransactionScope when one is open; a failure is raised with the
// operation's name in front of its error chain, for the caller's scope to
// roll back before the program's error report ends it.
namespace Conta {

// The kinds of document whose lines TotalesPorPorcImpuesto splits by rate.
enum eDocumentoImpuestos : qint32 {
    di_ItemsPendientesCliente = 0,  // a client's pending sale items, by client id
    di_ComprasSinPedido = 1,        // a supplier's purchase lines on no order, by supplier id
    di_Pedido = 2,                  // the lines of a purchase order, by order number
    di_FacturaProveedor = 3,        // the lines of a supplier invoice, by invoice id
    di_Albaran = 4,                 // the lines of a delivery note, by delivery-note id
};

// The document's distinct tax rates, held to four decimals, ascending.
QVector<Currency> TasasDocumento(qint32 nTipo, qint32 nId);

// Splits the document's lines into at most three rate buckets and adds to
// the outputs (which callers pass at 0); the total becomes base total plus
// tax total. Supplier invoices and delivery notes also get their header
// row's bases and taxes. A document of more than three rates is refused
// (error 5, naming the rates) before anything is added or written, so no
// line is ever left out of its totals.
void TotalesPorPorcImpuesto(qint32& nTipo, qint32& nId, Currency& nBi_Total, Currency& nIm_Total, Currency& nTotal,
                            Currency& nPo_1, Currency& nBi_1, Currency& nIm_1, Currency& nPo_2, Currency& nBi_2,
                            Currency& nIm_2, Currency& nPo_3, Currency& nBi_3, Currency& nIm_3);

// The box a posting goes to: a box id of 0 or above unchanged; -1 to -4 the
// signed-in user's default box for invoices, client payments, manual
// entries and manual exits (0 when unset).
qint32 CajaEfectiva(qint32 nIdCaja);
// +1 for a movement type that is an entry, -1 for an exit or an unknown type.
qint32 SignoMovimiento(qint32 nIdTipoMovimiento);

// Announces a posting to box 0 (passed so, or a default box the user has
// not set) with its notice. A caller that posts inside a transaction of its
// own announces its boxes so before opening it.
void AnunciarCajaCero(qint32 nIdCaja);
// A cash-journal entry; returns its key. Box 0 is announced, then written;
// inside an open transaction it is written without the notice, which the
// caller gave before opening it.
qint32 Generar_ApunteCaja(qint32 nIdCaja, const QString& sReferencia, const QString& sTitular, qint32 dApunte,
                          qint32 nIdTipoMovimiento, Currency nImporte, const QString& sSubcuenta,
                          const QString& sDocumento, const QString& sObservaciones);
// A client payment row; returns its key.
qint32 Generar_CobroCliente(qint32 nIdCliente, Currency nImporte, qint32 nIdTipoMovimiento, qint32 nIdTipoCobro,
                            qint32 nIdFactura, qint32 dFactura, const QString& sObservaciones);
// Rebuilds the running balance of every entry of the box (from dDesde on,
// starting at 0, when a date is given) in one statement, in a transaction
// of its own. With bPreguntar the user is asked first, before that
// transaction opens, and anything but Yes changes nothing.
void Regenerar_Saldo(qint16 nIdCaja, qint32 dDesde, bool bPreguntar);
// Rebuilds the client's invoiced, paid and balance amounts.
void Regenerar_SaldoCliente(qint32 nIdCliente);
// Asks for a new date of the entry and writes it; False when the user may
// not change dates (not of the Master group), True otherwise.
bool Modificar_FechaApunteCaja(qint32 nIdApunte);

} // namespace Conta
