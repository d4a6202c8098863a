/*
 * Turns what the cash desk's dialogs collect into posted entries, and closes and reports a box.
 * The posting functions test their input first, then open a TransactionScope, post through Conta
 * while escrito checks the returned keys, and commit as the last step, so leaving the scope
 * earlier undoes the writes. Amounts arrive as typed text and become Currency through ImporteSql
 * and importe. Closing and reporting share one notion of an open entry, the condition built by
 * CajaDiariaSql::AbiertosCaja.
 */
#include "CajaDiariaOperaciones.h"

#include "CajaDiariaInformes.h"
#include "CajaDiariaSql.h"

#include "Conta.h"
#include "G.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Currency.h"
#include "Q4Error.h"
#include "TransactionScope.h"
#include "VbConvert.h"

namespace CajaDiariaOperaciones {

namespace {

const QString kCajaSinAsignar = QStringLiteral("No tiene asignada una caja para esta operación!");
const QString kImporteCero = QStringLiteral("No puede realizar la operación si el importe es cero!");

// Text that does not parse after ImporteSql yields zero instead of an error, so ImporteCero treats
// it like a typed 0 and the callers that test it refuse the action.
Currency importe(const QString& sImporte, int nDecimals)
{
    Currency c;
    return Currency::tryParse(ImporteSql(sImporte, nDecimals), QLatin1Char('.'), c) ? c : Currency();
}

bool esEntrada(qint32 nIdTipoMovimiento)
{
    // The id is tested first, so SignoMovimiento is not asked about the 0 of an empty selection.
    return nIdTipoMovimiento > 0 && Conta::SignoMovimiento(nIdTipoMovimiento) > 0;
}

bool esSalida(qint32 nIdTipoMovimiento)
{
    // The row count comes before the sign: an id with no row in TipoMovimiento is no exit,
    // whatever sign SignoMovimiento gives it.
    return nIdTipoMovimiento > 0
           && G::Ado().GetCount(QStringLiteral("TipoMovimiento"),
                                QStringLiteral("nIdTipoMovimiento=") + QString::number(nIdTipoMovimiento))
                  > 0
           && Conta::SignoMovimiento(nIdTipoMovimiento) < 0;
}

// A posting the engine refused to add (its key not above 0) fails the
// whole action, so its scope rolls back what was written before it.
qint32 escrito(qint32 nId, const char* sWhat)
{
    if (nId <= 0)
        throw Q4Error(3021, QStringLiteral("CajaDiariaOperaciones: ") + QLatin1String(sWhat)
                                + QStringLiteral(" not written"));
    return nId;
}

QString tr(const QString& sSpanish)
{
    return G::Ado().Translate(sSpanish);
}

} // namespace

QString ImporteSql(const QString& sImporte, int nDecimals)
{
    return G::Universal().Fmt_Nu(sImporte, float(nDecimals), true).toString();
}

bool ImporteCero(const QString& sImporte)
{
    // The comparison is made at two decimals, so an amount of four thousandths counts as zero.
    return importe(sImporte, 2) == Currency();
}

QString RealizarTraspaso(const Traspaso& t)
{
    // The boxes are compared by their list texts, so two empty selections are refused here as
    // well.
    if (t.sCajaDesde == t.sCajaHasta)
        return QStringLiteral("La caja de origen no puede ser igual a la de destino!");
    if (ImporteCero(t.sImporte))
        return kImporteCero;
    // Without an exit type leaving the origin and an entry type reaching the
    // destination the amount would leave both boxes.
    if (!esSalida(t.nIdTipoDesde) || !esEntrada(t.nIdTipoHasta))
        return QStringLiteral("El tipo de origen debe ser una salida y el de destino una entrada!");
    // One amount serves both entries; the movement types decide the direction in which it counts.
    const Currency amount = importe(t.sImporte, 2);
    // Announced before the transaction: its notice must not wait for its
    // answer while the database is kept.
    Conta::AnunciarCajaCero(t.nIdCajaDesde);
    Conta::AnunciarCajaCero(t.nIdCajaHasta);
    CAdo& ado = G::Ado();
    TransactionScope scope(ado);
    const QString ref = tr(QStringLiteral("Traspaso Cajas"));
    escrito(Conta::Generar_ApunteCaja(t.nIdCajaDesde, ref, t.sConcepto, t.dApunte, t.nIdTipoDesde, amount,
                                      QString(), QString(), QString()),
            "origin entry");
    escrito(Conta::Generar_ApunteCaja(t.nIdCajaHasta, ref, t.sConcepto, t.dApunte, t.nIdTipoHasta, amount,
                                      QString(), QString(), QString()),
            "destination entry");
    scope.Commit();
    return QString();
}

// The cash entry, the payment row and the client's balance stand or fall
// together, so money taken is never left owed.
QString PagoACuenta(const PagoCuenta& p)
{
    // Tested with the same box code the posting below uses, and before the scope opens, so a user
    // without a box gets the notice with nothing begun.
    if (Conta::CajaEfectiva(-2) == 0)
        return kCajaSinAsignar;
    CAdo& ado = G::Ado();
    TransactionScope scope(ado);
    // The client's name serves as the entry's concept, cut to 40 characters, while the notes go in
    // whole as the last argument.
    escrito(Conta::Generar_ApunteCaja(-2, tr(QStringLiteral("Ent.Manuales")), p.sCliente.left(40), p.dApunte,
                                      p.nIdTipoMovimiento, importe(p.sImporte, 2), p.sSubcuenta,
                                      tr(QStringLiteral("Pago Cliente")), p.sNotas),
            "cash entry");
    escrito(Conta::Generar_CobroCliente(p.nIdCliente, importe(p.sImporte, 0), p.nIdTipoMovimiento, 0, 0, 0,
                                        QStringLiteral("Pago a Cta.")),
            "client payment");
    // Runs after the payment row and inside the transaction, so the rebuilt balance counts the new
    // payment and is undone with it.
    Conta::Regenerar_SaldoCliente(p.nIdCliente);
    scope.Commit();
    return QString();
}

QString Operacion(const OperacionManual& o)
{
    if (ImporteCero(o.sImporte))
        return kImporteCero;
    const bool entrada = esEntrada(o.nIdTipoMovimiento);
    // The sign of the type picks both the box code and the reference: above zero gives -3 and
    // Ent.Manuales, otherwise -4 and Sal.Manuales.
    const qint32 caja = entrada ? -3 : -4;
    if (Conta::CajaEfectiva(caja) == 0)
        return kCajaSinAsignar;
    CAdo& ado = G::Ado();
    TransactionScope scope(ado);
    escrito(Conta::Generar_ApunteCaja(caja,
                                      tr(entrada ? QStringLiteral("Ent.Manuales") : QStringLiteral("Sal.Manuales")),
                                      o.sConcepto, o.dApunte, o.nIdTipoMovimiento, importe(o.sImporte, 2),
                                      o.sSubcuenta, QString(), QString()),
            "entry");
    scope.Commit();
    return QString();
}

// Passing this one value on to both InformeCompleto and CerrarCaja keeps report and closing to the
// same entries; one posted meanwhile has a higher id and stays open.
qint32 UltimoAbierto(qint32 nIdCaja)
{
    return G::Ado().GetMax(QStringLiteral("ApuntesCaja"), QVariant(QStringLiteral("nIdApunte")),
                           CajaDiariaSql::AbiertosCaja(nIdCaja));
}

qint32 CerrarCaja(qint32 nIdCaja, qint32 nHasta, qint32 dCierre)
{
    // AbiertosCaja drops its upper bound at 0, so without this test a box with nothing to close
    // would have all its open entries stamped, whenever they were made.
    if (nHasta <= 0)
        return 0;
    CAdo& ado = G::Ado();
    TransactionScope scope(ado);
    // The condition matches open entries alone, so those closed earlier keep their own closing
    // date.
    const qint32 n = ado.RecUpdate(QStringLiteral("ApuntesCaja"), QStringLiteral("dCierre"), QString::number(dCierre),
                                   CajaDiariaSql::AbiertosCaja(nIdCaja, nHasta));
    scope.Commit();
    return n;
}

InformeTexts InformeCompleto(qint32 nIdCaja, const QString& sCaja, qint32 nHasta)
{
    Conta::Regenerar_Saldo(qint16(nIdCaja), 0, false);
    CAdo& ado = G::Ado();
    CUniversal& u = G::Universal();
    const qint32 first = ado.GetMin(QStringLiteral("ApuntesCaja"), QVariant(QStringLiteral("nIdApunte")),
                                    CajaDiariaSql::AbiertosCaja(nIdCaja, nHasta));
    // The starting figure is the amount of the lowest open entry itself, not a stored balance.
    const QVariant inicio = ado.GetValue(QStringLiteral("ApuntesCaja"),
                                         QStringLiteral("nIdApunte=") + QString::number(first),
                                         QVariant(QStringLiteral("nImporte")));
    QString finalWhere = QStringLiteral("nIdCaja=") + QString::number(nIdCaja) + QStringLiteral(" AND nIdApunte>=")
                         + QString::number(first);
    if (nHasta > 0)
        finalWhere += QStringLiteral(" AND nIdApunte<=") + QString::number(nHasta);
    // The first entry is part of the sum: amounts of 100, 50 and -30 give a start of 100 and a
    // final total of 120.
    const double total = ado.GetSum(QStringLiteral("ApuntesCaja"), QVariant(QStringLiteral("nImporte")), finalWhere);
    return CajaDiariaInformes::Completo(nIdCaja, sCaja, u.Fmt_Nu(vbText(inicio), 0, true).toString(),
                                        u.Fmt_Nu(total, 0, true).toString(), nHasta);
}

} // namespace CajaDiariaOperaciones
