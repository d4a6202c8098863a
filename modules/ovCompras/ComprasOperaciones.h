#pragma once

#include "ComprasImportes.h"

#include <QString>

// The writes of the purchasing screens, apart from their widgets. Each
// runs its writes in one TransactionScope of the program's data object and
// shows nothing while it is open: a refusal comes back as a text for the
// screen to show, an error is raised after the rollback.
class Q4Error;

namespace ComprasOperaciones {

// An error of a purchasing procedure: reported under its name, then the
// program ends (its transaction has already rolled back).
[[noreturn]] void Fallo(const QString& sProcedure, const Q4Error& e);

// The default sender of an order: the user's employee name, else the
// company's, two blanks and the branch's first phone, trimmed.
QString Remitente();

// One pending order line of the supplier for the item; its key.
qint32 AgregarLinea(qint32 nIdProveedor, qint32 nIdProductoServicio, const ImportesLinea& importes,
                    const QString& sRemitente);
// The pending line of a utility service (one unit, no amounts), for the
// item's current supplier; its key.
qint32 LuzAgregar(qint32 nIdProductoServicio, const QString& sRemitente);
// Removes one pending line; false when it is no longer pending.
bool QuitarLinea(qint32 nIdCompra);

// The automatic preparation over the list's statement: a pending line up
// to the minimum for every row whose stock is under it (the item's current
// supplier, its cost and rate), all in one transaction. The lines added.
qint32 PrepararPedidos(const QString& sSQL, const QString& sRemitente);

// The issue of a supplier's pending order: the issuers of every computer
// wait for each other, the pending lines are collected, the number is the
// highest of the database plus one, exactly those lines are stamped with
// it and the date. An order of more than three tax rates is refused.
struct Emision
{
    qint32 nPedido = 0;   // the number given; 0 when refused or given up
    qint32 nLineas = 0;   // the lines stamped
    QString sRechazo;     // why nothing was issued, for the screen to show
};
Emision EmitirPedido(qint32 nIdProveedor, qint32 dPedido);

// Deletes the lines of an issued order that no delivery note or invoice
// holds; the lines removed.
qint32 EliminarPedido(qint32 nPedido);

// "B.I. 21%"-like rates of a document the bands cannot hold (more than
// three), for a notice; empty when it fits.
QString TasasDeMas(qint32 nTipo, qint32 nId);

} // namespace ComprasOperaciones
