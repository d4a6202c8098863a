/*
 * Turns pending items into an invoice inside one transaction and guards single items until then.
 * Generar_Factura leads: it asks the dialog, checks what needs no lock, then takes the number,
 * reads the items under lock, inserts the invoice and attaches the items before the posting steps
 * run. Steps such as DescontarStock find their lines by the new invoice id, so they depend on that
 * order. A refusal travels as Rechazo and ends in a message, while a Q4Error gains the step's name
 * in paso and ends the program. Three of the steps also have a credit-note form that works from an
 * earlier invoice.
 */
#include "FacturacionEmision.h"

#include "WaitCursor.h"

#include "FacturacionOperaciones.h"
#include "FacturacionRechazo.h"
#include "FacturacionSql.h"

#include "Conta.h"
#include "ContaSql.h"
#include "GCounters.h"
#include "Informes.h"
#include "TaxBuckets.h"

#include "G.h"
#include "LockWait.h"

#include "AdoField.h"
#include "AdoRecordset.h"
#include "CAdo.h"
#include "MTasks.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "StoredNumber.h"
#include "TransactionScope.h"

#include <QApplication>
#include <QStringList>

#include <algorithm>

namespace Facturacion {

using namespace FacturacionOperaciones;
using namespace FacturacionSql;
using StoredNumber::held;
using StoredNumber::wholeNumber;

namespace {

// A payment line resolved to its TipoCobro row.
struct Cobro
{
    // Kept as text because Actualizar_ApunteCaja builds the cash entry's reference from it.
    QString sTipoCobro;
    qint32 nIdTipoCobro = 0;
    // The movement type of the same TipoCobro row; both the client payment and the cash entry are
    // posted with it.
    qint32 nIdTipoMovimiento = 0;
    Currency nImporte;
};

// The payment lines that post something, with their kinds found by name;
// a line whose kind is no TipoCobro row is refused.
QVector<Cobro> cobrosDe(const EleccionCobro& eleccion)
{
    QVector<Cobro> cobros;
    CAdo& ado = G::Ado();
    for (const LineaCobro& linea : eleccion.cobros) {
        // Skipped before the lookup, so a line left at zero needs no valid kind.
        if (linea.nImporte == Currency())
            continue;
        const QString where = QStringLiteral("sTipoCobro=") + sqlQuote(linea.sTipoCobro);
        // 0 is read as "no such kind", which the next test turns into a refusal.
        const qint32 id = wholeNumber(ado.GetValue(QStringLiteral("TipoCobro"), where, QVariant(QStringLiteral("nIdTipoCobro"))));
        if (id == 0)
            throw Rechazo{ado.Translate(QStringLiteral("Indique la forma de cobro de cada importe."))};
        cobros.append(Cobro{linea.sTipoCobro, id,
                            wholeNumber(ado.GetValue(QStringLiteral("TipoCobro"), where,
                                                     QVariant(QStringLiteral("nIdTipoMovimiento")))),
                            linea.nImporte});
    }
    return cobros;
}

// The client's pending items as this transaction reads them, each kept
// from other writers (the server's row locks, the embedded engine's write
// lock) until the transaction ends.
struct Pendientes
{
    // The exact rows read; adjuntarItems attaches these and no item added later.
    QStringList ids;
    // Sum of the stored line totals, compared with the total the dialog returned.
    Currency nTotal;
    // Starts without rates and is replaced by leerPendientes once all the rates are known.
    TaxBuckets buckets{{}};
};

// Works in two passes, because TaxBuckets takes its rates when it is built: the first gathers ids,
// total, lines and distinct rates, the second adds each line to the buckets. Must run inside the
// transaction, or the locks it relies on would not last until the items are attached.
Pendientes leerPendientes(qint32 nIdCliente)
{
    CAdo& ado = G::Ado();
    AdoRecordsetPtr rs = LockWait::OpenLocked(ado, ItemsPendientes(nIdCliente));
    QVector<Currency> rates;
    struct Line
    {
        Currency units, price, rate;
    };
    QVector<Line> lines;
    Pendientes p;
    for (; !rs->Eof(); rs->MoveNext()) {
        p.ids << QString::number(wholeNumber(rs->Fields(QStringLiteral("nIdFacturaItem")).Value()));
        p.nTotal += held(rs->Fields(QStringLiteral("nTotal")).Value());
        const Line line{held(rs->Fields(QStringLiteral("nUnidades")).Value()),
                        held(rs->Fields(QStringLiteral("nPvp")).Value()),
                        held(rs->Fields(QStringLiteral("nPorcIpto")).Value())};
        // Each rate is listed once: lines at 21, 10 and 21 give two rates, not three.
        if (!rates.contains(line.rate))
            rates.append(line.rate);
        lines.append(line);
    }
    rs->Close();
    // Checked again here although Generar_Factura has tested it, since the items may have changed
    // before they were locked. It must come before the buckets are built from the rates.
    if (rates.size() > TaxBuckets::Count)
        throw Rechazo{ado.Translate(QStringLiteral("El documento tiene más de tres tipos de impuesto"))};
    // Sorting makes the order of the buckets depend on the rates and not on which line was read
    // first: 21, 4, 10 becomes 4, 10, 21.
    std::sort(rates.begin(), rates.end());
    p.buckets = TaxBuckets(rates);
    for (const Line& line : lines)
        p.buckets.Add(line.units, line.price, line.rate);
    return p;
}

// Name, address and DNI come from the dialog's choice, but town, province and postcode from the
// client's row. The values are joined by position, so their order must match the column list below
// exactly. Returns the id that the following steps work with.
qint32 insertarFactura(const ContextoFactura& ctx, const EleccionCobro& eleccion, const QString& sFactura,
                       const TaxBuckets& b)
{
    CAdo& ado = G::Ado();
    const AdoRows cliente = ado.GetRows(QStringLiteral("SELECT sPoblacion,sProvincia,sCodigoPostal FROM Clientes WHERE nIdCliente=")
                                        + QString::number(ctx.nIdCliente));
    // GetRows gives columns first and rows second, so at(field) is a column of the SELECT and
    // first() its value in the only row expected. A client that isn't found yields empty texts and
    // no refusal.
    auto clientText = [&](int field) {
        return cliente.size() > field && !cliente.at(field).isEmpty() ? cliente.at(field).first().toString() : QString();
    };
    auto money = [](Currency c) { return ContaSql::Importe(c, 2); };
    QStringList values{QString::number(ctx.nIdSucursal), QString::number(ctx.nIdCliente), sqlQuote(eleccion.sCliente),
                       sqlQuote(eleccion.sDomicilio), sqlQuote(clientText(0)), sqlQuote(clientText(1)),
                       sqlQuote(clientText(2)), sqlQuote(eleccion.sDni), QString::number(ctx.nIdUsuario),
                       QString::number(ctx.nIdEmpleado), QString::number(ctx.nIdCaja), sqlQuote(sFactura),
                       QString::number(ctx.dTrabajo)};
    // Adds rate, base and tax per bucket, in the order nPo, nBi, nIm of the column list. All the
    // buckets are written, however few rates the invoice has.
    for (int k = 0; k < TaxBuckets::Count; ++k)
        values << money(b.At(k).rate) << money(b.At(k).base) << money(b.At(k).tax);
    // The two closing zeros fill nDescuento and nExento.
    values << money(b.BaseTotal()) << money(b.TaxTotal()) << money(b.Total()) << money(Currency())
           << money(Currency());
    return Insertar(ado, QStringLiteral("Facturas"),
                         QStringLiteral("nIdSucursal, nIdCliente, sCliente, sDomicilio, sPoblacion, sProvincia, "
                                        "sCodigoPostal, sDni, nIdUsuario, nIdEmpleado, nIdCaja, sFactura, dFactura, "
                                        "nPo_1, nBi_1, nIm_1, nPo_2, nBi_2, nIm_2, nPo_3, nBi_3, nIm_3, nBi_Total, "
                                        "nIm_Total, nTotal, nDescuento, nExento"),
                         values.join(QLatin1Char(',')));
}

// Compares the number of rows updated with the number of ids read. With five ids and four rows
// updated, the Rechazo leaves the transaction and the invoice just inserted is rolled back with
// it.
void adjuntarItems(qint32 nIdFactura, const Pendientes& p)
{
    const qint32 attached = G::Ado().RecUpdate(QStringLiteral("FacturasItems"), QStringLiteral("nIdFactura"),
                                               QString::number(nIdFactura), ItemsPorIds(p.ids));
    if (attached != p.ids.size())
        throw Rechazo{G::Ado().Translate(
            QStringLiteral("Los ítems pendientes del cliente han cambiado mientras se emitía la factura. Revíselos y vuelva a emitirla."))};
}

// One step of an issue: its own name in front of the error's chain.
template <class F>
void paso(const char* procedure, F&& step)
{
    // Only Q4Error is caught, to be raised again with the step's name. A return inside the step
    // leaves just that step, so the issue goes on with the next one.
    try {
        step();
    } catch (const Q4Error& e) {
        RaiseWithContext(QLatin1String(procedure), QString(), e);
    }
}

} // namespace

// Branch, user and work date are copied from the session's globals at the time of the call; the
// caller supplies client, employee and box. The steps read this copy, so one issue keeps the same
// values throughout.
ContextoFactura ContextoSesion(qint32 nIdCliente, const QString& sClienteNombre, qint32 nIdEmpleado, qint32 nIdCaja)
{
    ContextoFactura ctx;
    ctx.nIdCliente = nIdCliente;
    ctx.sClienteNombre = sClienteNombre;
    ctx.nIdEmpleado = nIdEmpleado;
    ctx.nIdCaja = nIdCaja;
    ctx.nIdSucursal = G::gnIdSucursal;
    ctx.nIdUsuario = G::gnIdUsuario;
    ctx.dTrabajo = G::gnWorkDate;
    return ctx;
}

// The width of four is a minimum: counter 7 in 2025 gives "0007/25", and 12345 gives "12345/25",
// not cut. The year is padded too, so 2005 gives "05".
QString NumeroDocumento(qint32 nContador, const QDate& hoy)
{
    return QStringLiteral("%1/%2").arg(nContador, 4, 10, QLatin1Char('0')).arg(hoy.year() % 100, 2, 10, QLatin1Char('0'));
}

// Read without a lock, so it serves to show the total and to ask the dialog; the issue itself
// relies on the sum from leerPendientes.
Currency TotalPendiente(qint32 nIdCliente)
{
    return Currency::fromDouble(
        G::Ado().GetSum(QStringLiteral("FacturasItems"), QStringLiteral("nTotal"), CondicionPendientes(nIdCliente)));
}

// The inner handler turns a Rechazo into a message and an empty result, the outer one deals with
// Q4Error from the checks as well as from the transaction.
Emitida Generar_Factura(const ContextoFactura& ctx, const DialogoCobro& dialogo, QWidget* parent)
{
    // Declared outside the try blocks because printing and the return value need them after the
    // transaction.
    Emitida emitida;
    EleccionCobro eleccion;
    try {
        if (ctx.nIdCliente == 0) {
            G::Msg(G::msg_Info, QStringLiteral("Debe definir cliente previamente"));
            return {};
        }
        const Currency total = TotalPendiente(ctx.nIdCliente);
        // The test is on the sum, so lines of 10 and -10 stop here as well.
        if (total == Currency()) {
            G::Msg(G::msg_Info, QStringLiteral("No hay ítems para facturar."));
            return {};
        }
        // The dialog runs before the transaction opens, so no row stays locked while the user
        // decides.
        eleccion = dialogo(total);
        if (eleccion.nPresentarFactura == 0)
            return {};
        try {
            // Refusals that need no lock come before the number is taken.
            if (Conta::TasasDocumento(Conta::di_ItemsPendientesCliente, ctx.nIdCliente).size() > TaxBuckets::Count)
                throw Rechazo{G::Ado().Translate(QStringLiteral("El documento tiene más de tres tipos de impuesto"))};
            // Resolved early to refuse an unknown kind before a number is taken. The list serves
            // only the box check below; the posting steps call cobrosDe again.
            const QVector<Cobro> cobros = cobrosDe(eleccion);
            // The box matters only when money comes in: an invoice without payments can be issued
            // with no box chosen.
            if (!cobros.isEmpty() && ctx.nIdCaja <= 0)
                throw Rechazo{G::Ado().Translate(QStringLiteral("Debe elegir la caja que recibe los cobros de la factura."))};
            const bool escrita = TransaccionDocumento(G::Ado(), [&] {
                WaitCursor wait;
                // Drawn inside the transaction, so a later refusal or error gives the number back
                // and leaves no gap.
                const qint32 numero = NumeroSiguiente();
                emitida.sFactura = NumeroDocumento(numero, ctx.hoy());
                const Pendientes pendientes = leerPendientes(ctx.nIdCliente);
                // The items are locked by now, so this settles whether the payment choice still
                // fits. If the dialog returned 121.00 and another line has since brought the total
                // to 133.10, the issue is refused.
                if (pendientes.nTotal != eleccion.nTotal)
                    throw Rechazo{G::Ado().Translate(
                        QStringLiteral("Los ítems pendientes del cliente han cambiado mientras se emitía la factura. Revíselos y vuelva a emitirla."))};
                // Comes first among the writes because its id is what the items and postings refer
                // to.
                emitida.nIdFactura = insertarFactura(ctx, eleccion, emitida.sFactura, pendientes.buckets);
                // Must precede the steps that look up items by nIdFactura; before it
                // DescontarStock would find none.
                adjuntarItems(emitida.nIdFactura, pendientes);
                // Needs the Facturas row, from which it reads the client.
                Actualizar_Cobros(ctx, eleccion, emitida.nIdFactura, 0);
                Actualizar_MascotasProdServ(ctx, emitida.nIdFactura);
                Actualizar_VacunasRecibidas(emitida.nIdFactura, 0);
                // Placed after the invoice and its payments are written, so the rebuild can take
                // both into account.
                Conta::Regenerar_SaldoCliente(ctx.nIdCliente);
                DescontarStock(emitida.nIdFactura);
                Actualizar_ApunteCaja(ctx, eleccion, emitida.sFactura);
            });
            // A false result means that no number could be obtained; it is told the same way as
            // the other refusals.
            if (!escrita)
                throw Rechazo{G::Ado().Translate(QStringLiteral("No se ha podido obtener el número del documento."))};
        } catch (const Rechazo& r) {
            // Reached after the transaction has been left, so the message holds no lock. Returning
            // an empty result also drops the number and id already put in emitida.
            G::Msg(G::msg_Info, r.sTexto);
            return {};
        }
    } catch (const Q4Error& e) {
        // The scope has rolled back before the report ends the program.
        G::ErrorLog(QStringLiteral("Facturacion::Generar_Factura"),
                    QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
    // Prints once the transaction is over. Choice 2 sets the report's flag, any other choice but 0
    // leaves it off.
    Informes::Factura(emitida.nIdFactura, eleccion.nPresentarFactura == 2, parent);
    return emitida;
}

// Copies each row that HistorialItems returns into MascotasProdServ with the invoice's id, which
// ties the history to the invoice. The date is ctx.hoy() written as a number, such as 20250314,
// and not dTrabajo.
void Actualizar_MascotasProdServ(const ContextoFactura& ctx, qint32 nIdFactura)
{
    paso("Facturacion::Actualizar_MascotasProdServ", [&] {
        CAdo& ado = G::Ado();
        const QString hoy = ctx.hoy().toString(QStringLiteral("yyyyMMdd"));
        AdoRecordsetPtr rs = std::make_shared<AdoRecordset>();
        if (!ado.GetRs(HistorialItems(nIdFactura, ctx.nIdCliente), rs))
            return;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QStringList values{QString::number(wholeNumber(rs->Fields(QStringLiteral("nIdMascota")).Value())), hoy,
                                     QString::number(wholeNumber(rs->Fields(QStringLiteral("nIdProductoServicio")).Value())),
                                     sqlQuote(rs->Fields(QStringLiteral("sConclusion")).Value().toString()),
                                     QString::number(nIdFactura)};
            Insertar(ado, QStringLiteral("MascotasProdServ"),
                          QStringLiteral("nIdMascota,dFactura,nIdProductoServicio,sConclusion,nIdFactura"),
                          values.join(QLatin1Char(',')));
        }
        rs->Close();
    });
}

// Reads the lines by invoice id, so the items must already be attached. A product on two lines is
// lowered twice, once per line.
void DescontarStock(qint32 nIdFactura)
{
    paso("Facturacion::DescontarStock", [&] {
        CAdo& ado = G::Ado();
        // Columns first: at(0) holds the products and at(1) the units, so the size of the first
        // column is the number of lines.
        const AdoRows items = ado.GetRows(QStringLiteral("SELECT nIdProductoServicio,nUnidades FROM FacturasItems WHERE nIdFactura=")
                                          + QString::number(nIdFactura));
        if (items.isEmpty())
            return;
        // One relative update per line: a concurrent issue's decrease of the
        // same product is never overwritten by a value read before it.
        for (int i = 0; i < items.first().size(); ++i) {
            // Stock moves in whole units; a line whose quantity comes to 0 whole units sends no
            // update.
            const qint64 units = TaxBuckets::WholeUnits(held(items.at(1).at(i)));
            if (units != 0)
                ado.Execute(RestarStock(wholeNumber(items.at(0).at(i)), units));
        }
    });
}

// Below 1, nIdFacturaAbonada selects the invoice form. In the credit-note form eleccion isn't
// read, and the new payments are booked on nIdFactura, the credit note.
void Actualizar_Cobros(const ContextoFactura& ctx, const EleccionCobro& eleccion, qint32 nIdFactura,
                       qint32 nIdFacturaAbonada)
{
    paso("Facturacion::Actualizar_Cobros", [&] {
        CAdo& ado = G::Ado();
        if (nIdFacturaAbonada < 1) {
            // Taken from the stored invoice and not from ctx, so payment and invoice can't name
            // different clients.
            const qint32 cliente = wholeNumber(ado.GetValue(QStringLiteral("Facturas"),
                                                            QStringLiteral("nIdFactura=") + QString::number(nIdFactura),
                                                            QVariant(QStringLiteral("nIdCliente"))));
            for (const Cobro& c : cobrosDe(eleccion))
                Anadido(Conta::Generar_CobroCliente(cliente, c.nImporte, c.nIdTipoMovimiento, c.nIdTipoCobro,
                                                    nIdFactura, ctx.dTrabajo, QString()),
                        QStringLiteral("FacturasCobros"));
            return;
        }
        // Every payment of the credited invoice gets its exact opposite: the
        // posting applies the movement's sign again, so it is given the
        // stored amount negated and signed once more.
        const AdoRows rows = ado.GetRows(QStringLiteral("SELECT nIdCliente,nImporte,nIdTipoMovimiento FROM FacturasCobros "
                                                        "WHERE nIdFactura=")
                                         + QString::number(nIdFacturaAbonada) + QStringLiteral(" ORDER BY nIdFacturaCobro"));
        // An invoice that was never paid leaves nothing to reverse.
        if (rows.isEmpty())
            return;
        const QString remarks = ado.Translate(QStringLiteral("Abono")) + QString::number(nIdFacturaAbonada);
        for (int i = 0; i < rows.first().size(); ++i) {
            const qint32 movement = wholeNumber(rows.at(2).at(i));
            const Currency stored = held(rows.at(1).at(i));
            // For a movement of sign -1 stored as -50.00: negated it is 50.00, times the sign
            // -50.00, and the posting's own sign makes it 50.00, which cancels the stored amount.
            // The payment kind is passed as 0.
            Anadido(Conta::Generar_CobroCliente(wholeNumber(rows.at(0).at(i)), -stored * Conta::SignoMovimiento(movement),
                                                movement, 0, nIdFactura, ctx.dTrabajo, remarks),
                    QStringLiteral("FacturasCobros"));
        }
    });
}

void Actualizar_VacunasRecibidas(qint32 nIdFactura, qint32 nIdFacturaAbonada)
{
    paso("Facturacion::Actualizar_VacunasRecibidas", [&] {
        CAdo& ado = G::Ado();
        if (nIdFacturaAbonada >= 1) {
            // Deletes by the credited invoice's id; nIdFactura isn't used in this form.
            ado.RecDelete(QStringLiteral("Vacunaciones"), QStringLiteral("nIdFactura=") + QString::number(nIdFacturaAbonada));
            return;
        }
        AdoRecordsetPtr rs = std::make_shared<AdoRecordset>();
        if (!ado.GetRs(VacunasFactura(nIdFactura), rs))
            return;
        for (; !rs->Eof(); rs->MoveNext()) {
            const qint32 cadencia = wholeNumber(rs->Fields(QStringLiteral("nCadencia")).Value());
            // A product without a positive interval in days gets no vaccination row.
            if (cadencia <= 0)
                continue;
            const qint32 vacunado = wholeNumber(rs->Fields(QStringLiteral("dFactura")).Value());
            // The due date counts from the invoice's date: 20250120 with an interval of 365 gives
            // 20260120. A date that can't be parsed stays invalid through addDays and is stored as
            // 0.
            const QDate proxima = QDate::fromString(QString::number(vacunado), QStringLiteral("yyyyMMdd")).addDays(cadencia);
            const QStringList values{
                QString::number(nIdFactura), QString::number(wholeNumber(rs->Fields(QStringLiteral("nIdFacturaItem")).Value())),
                QString::number(wholeNumber(rs->Fields(QStringLiteral("nIdProductoServicio")).Value())),
                QString::number(wholeNumber(rs->Fields(QStringLiteral("nIdMascota")).Value())), QString::number(vacunado),
                proxima.isValid() ? proxima.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("0")};
            Insertar(ado, QStringLiteral("Vacunaciones"),
                          QStringLiteral("nIdFactura,nIdFacturaItem,nIdProductoServicio,nIdMascota,dVacunado,dProximaVacuna"),
                          values.join(QLatin1Char(',')));
        }
        rs->Close();
    });
}

// An empty sFacturaAbonada selects the invoice form; the last two parameters matter only to the
// credit-note form.
void Actualizar_ApunteCaja(const ContextoFactura& ctx, const EleccionCobro& eleccion, const QString& sFactura,
                           const QString& sFacturaAbonada, qint16 nIdSucursalAbonada, qint32 nIdTipoMovimientoSalida)
{
    paso("Facturacion::Actualizar_ApunteCaja", [&] {
        CAdo& ado = G::Ado();
        // This text is also the key by which a credit note finds the entries again: the search
        // below builds it from the same prefix and the credited number. Both must be built alike,
        // or the reversal finds nothing.
        const QString documento = ado.Translate(QStringLiteral("Fra.")) + sFactura;
        if (sFacturaAbonada.isEmpty()) {
            const QString cobro = ado.Translate(QStringLiteral("Cobro"));
            const QString remarks = ado.Translate(QStringLiteral("Pago Fra."));
            // The reference is cut to 16 characters: "Transferencia Cobro" becomes "Transferencia
            // Co".
            for (const Cobro& c : cobrosDe(eleccion))
                Anadido(Conta::Generar_ApunteCaja(ctx.nIdCaja, (c.sTipoCobro + QLatin1Char(' ') + cobro).left(16),
                                                  ctx.sClienteNombre, ctx.dTrabajo, c.nIdTipoMovimiento, c.nImporte,
                                                  QString(), documento, remarks),
                        QStringLiteral("ApuntesCaja"));
            return;
        }
        const AdoRows entries =
            ado.GetRows(ApuntesDeFactura(ado.Translate(QStringLiteral("Fra.")) + sFacturaAbonada, nIdSucursalAbonada));
        if (entries.isEmpty())
            return;
        const QString reference = ado.Translate(QStringLiteral("Abono")).left(16);
        const QString remarks = ado.Translate(QStringLiteral("Fra.Abonada")) + QLatin1Char(':') + sFacturaAbonada;
        // Each entry goes back to the box it was found in, not to ctx.nIdCaja. The amount is
        // passed as read, leaving the reversal to the exit movement type.
        for (int i = 0; i < entries.first().size(); ++i)
            Anadido(Conta::Generar_ApunteCaja(wholeNumber(entries.at(0).at(i)), reference, ctx.sClienteNombre,
                                              ctx.dTrabajo, nIdTipoMovimientoSalida, held(entries.at(1).at(i)), QString(),
                                              documento, remarks),
                    QStringLiteral("ApuntesCaja"));
    });
}

// The pending condition is part of the UPDATE itself, so no invoice can take the item between
// check and write. An id that doesn't exist updates no row and gets the same refusal.
bool GuardarItemPendiente(qint32 nIdFacturaItem, const QString& sFlds, const QString& sVals)
{
    if (G::Ado().RecUpdate(QStringLiteral("FacturasItems"), sFlds, sVals, ItemPendiente(nIdFacturaItem)) > 0)
        return true;
    G::Msg(G::msg_Info, QStringLiteral("No es posible modificar un ítem de una factura ya emitida!"));
    return false;
}

// Locks the row with a SELECT under the pending condition, and its result decides whether to
// delete. The lock keeps an issue from attaching the item before the delete is committed.
bool EliminarItemPendiente(qint32 nIdFacturaItem)
{
    bool deleted = false;
    {
        CAdo& ado = G::Ado();
        TransactionScope scope(ado);
        AdoRecordsetPtr rs = LockWait::OpenLocked(ado, QStringLiteral("SELECT nIdFacturaItem FROM FacturasItems WHERE ")
                                                 + ItemPendiente(nIdFacturaItem));
        deleted = !rs->Eof();
        rs->Close();
        if (deleted) {
            ado.RecDelete(QStringLiteral("FacturasItems"), ItemPendiente(nIdFacturaItem));
            // Without this call the scope rolls back when its block ends, which is how the refused
            // case closes.
            scope.Commit();
        }
    }
    // Told outside the block, when the transaction is closed and the lock is gone.
    if (!deleted)
        G::Msg(G::msg_Info, QStringLiteral("No es posible eliminar un ítem de una factura ya emitida!"));
    return deleted;
}

TotalesItems Totales(qint32 nIdCliente, bool bHistorial)
{
    CAdo& ado = G::Ado();
    const QString where = bHistorial ? QStringLiteral("nIdCliente=") + QString::number(nIdCliente) : CondicionPendientes(nIdCliente);
    TotalesItems t;
    t.nBase = Currency::fromDouble(ado.GetSum(QStringLiteral("FacturasItems"), QStringLiteral("nBaseImp"), where));
    t.nTotal = Currency::fromDouble(ado.GetSum(QStringLiteral("FacturasItems"), QStringLiteral("nTotal"), where));
    // Taken as the difference, so base plus taxes gives the total to the last decimal: 100.00 and
    // 121.00 give 21.00.
    t.nImpuestos = t.nTotal - t.nBase;
    return t;
}

} // namespace Facturacion
