/*
 * Credits an invoice by writing a reversed copy of it, and lists the invoices of a client that can
 * still be credited. Generar_Abono gives its warnings first, then does the work in one document
 * transaction: it locks the invoice, checks it, copies the header and lines, and updates
 * collections, vaccines, balance and cash. The copies are driven by column names, whose first
 * letter picks the literal form, while two name sets pick the amounts to negate. A Rechazo ends in
 * a message and a result of 0; a Q4Error is logged with the step reached and ends the program.
 */
#include "FacturacionAbono.h"

#include "FacturacionEmision.h"
#include "FacturacionOperaciones.h"
#include "FacturacionRechazo.h"
#include "FacturacionSql.h"

#include "Conta.h"
#include "ContaSql.h"
#include "GCounters.h"
#include "Informes.h"

#include "G.h"
#include "LockWait.h"

#include "AdoField.h"
#include "AdoRecordset.h"
#include "CAdo.h"
#include "CUniversal.h"
#include "MTasks.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "StoredNumber.h"

#include <QSet>
#include <QStringList>

namespace Facturacion {

using namespace FacturacionOperaciones;
using namespace FacturacionSql;
using StoredNumber::held;
using StoredNumber::wholeNumber;

namespace {

// The key and the lock stamp are the new row's own.
constexpr int kFirstCopiedColumn = 2;

// Names are in lower case because they are compared with the lowered column name. An amount column
// missing here is copied with its sign unchanged. The discount is negated with the total so the
// net reverses too: 100 less 10 is 90, and -100 less -10 is -90.
const QSet<QString> kAmountsFactura{QStringLiteral("nbi_1"), QStringLiteral("nbi_2"), QStringLiteral("nbi_3"),
                                    QStringLiteral("nim_1"), QStringLiteral("nim_2"), QStringLiteral("nim_3"),
                                    QStringLiteral("nbi_total"), QStringLiteral("nim_total"), QStringLiteral("ntotal"),
                                    QStringLiteral("ndescuento"), QStringLiteral("nexento")};
const QSet<QString> kAmountsItem{QStringLiteral("npvp"), QStringLiteral("nunidades"), QStringLiteral("nbaseimp"),
                                 QStringLiteral("nimpuestos"), QStringLiteral("ntotal")};

// Keys are n columns as well, so copied ids take this path together with the amounts.
QString sqlNumber(Currency c)
{
    return ContaSql::Importe(c, 4);
}

// A stored value as a literal of the copy, by the kind its name's first
// letter gives; other kinds unchanged (empty as NULL).
QString copiedValue(const QString& column, const QVariant& value, bool negate)
{
    // Examples: an s column is quoted, nTotal 12.5 with negate set becomes -12.5, and a date
    // stored as 20240131 is copied as it stands.
    const QChar kind = column.isEmpty() ? QChar() : column.at(0).toLower();
    if (kind == QLatin1Char('s'))
        return sqlQuote(value.toString());
    if (kind == QLatin1Char('n'))
        return sqlNumber(negate ? -held(value) : held(value));
    // Reached only by columns that are neither s nor n, such as dates and flags.
    if (value.isNull() || value.toString().isEmpty())
        return QStringLiteral("NULL");
    return value.toString();
}

// The two lists run in parallel: the value at one position belongs to the field at the same
// position, so both must be appended together.
struct Copia
{
    QStringList fields;
    QStringList values;
};

qint32 insertCopy(const QString& table, const Copia& c)
{
    return Insertar(G::Ado(), table, c.fields.join(QLatin1Char(',')), c.values.join(QLatin1Char(',')));
}

// Copies the invoice row except for three columns: the note's own number, the number of the
// invoice it credits, and today as the crediting date. That date, not 0, is what keeps the note
// out of HistoricoFacturas and makes Generar_Abono refuse to credit it. Returns the new row's key.
qint32 insertarAbono(AdoRecordset& factura, const QString& sAbono, qint32 dHoy)
{
    Copia c;
    for (int n = kFirstCopiedColumn; n < factura.FieldCount(); ++n) {
        AdoField& field = factura.Fields(n);
        const QString name = field.Name();
        const QString lower = name.toLower();
        c.fields << name;
        if (lower == QLatin1String("sfactura"))
            c.values << sqlQuote(sAbono);
        else if (lower == QLatin1String("sfacturaabonada"))
            c.values << sqlQuote(factura.Fields(QStringLiteral("sFactura")).Value().toString());
        else if (lower == QLatin1String("dfacturaabonada"))
            c.values << QString::number(dHoy);
        else
            c.values << copiedValue(name, field.Value(), kAmountsFactura.contains(lower));
    }
    return insertCopy(QStringLiteral("Facturas"), c);
}

// The invoice's lines twice: negated on the credit note, and pending again
// as the client's new items.
void copiarItems(qint32 nIdFactura, qint32 nIdAbono)
{
    CAdo& ado = G::Ado();
    AdoRecordsetPtr rs = std::make_shared<AdoRecordset>();
    if (!ado.GetRs(QStringLiteral("SELECT * FROM FacturasItems WHERE nIdFactura=") + QString::number(nIdFactura)
                       + QStringLiteral(" ORDER BY nIdFacturaItem"),
                   rs))
        return;
    // All rows are gathered and the recordset closed before the first insertion, because the
    // copies go into the same table that is being read.
    QVector<Copia> onNote, pending;
    for (; !rs->Eof(); rs->MoveNext()) {
        Copia negated, again;
        for (int n = kFirstCopiedColumn; n < rs->FieldCount(); ++n) {
            AdoField& field = rs->Fields(n);
            const QString name = field.Name();
            const QString lower = name.toLower();
            negated.fields << name;
            again.fields << name;
            // Invoice 0 marks a pending item. A line with total 20, credited by note 9, gives one
            // row on invoice 9 with total -20 and one on invoice 0 with total 20.
            if (lower == QLatin1String("nidfactura")) {
                negated.values << QString::number(nIdAbono);
                again.values << QStringLiteral("0");
            } else {
                negated.values << copiedValue(name, field.Value(), kAmountsItem.contains(lower));
                again.values << copiedValue(name, field.Value(), false);
            }
        }
        onNote << negated;
        pending << again;
    }
    rs->Close();
    for (const Copia& c : onNote)
        insertCopy(QStringLiteral("FacturasItems"), c);
    for (const Copia& c : pending)
        insertCopy(QStringLiteral("FacturasItems"), c);
}

// Returns 0 when no outgoing movement type exists; the caller tests for that.
qint32 primerTipoSalida()
{
    return wholeNumber(G::Ado().GetValue(QStringLiteral("TipoMovimiento"), QStringLiteral("bEntrada=false"),
                                         QVariant(QStringLiteral("nIdTipoMovimiento"))));
}

// The credit note reverses the invoice's cash entries box by box; a box 0
// among them is announced before the transaction opens, as a posting to it
// always is.
void anunciarCajaCero(qint32 nIdFactura)
{
    CAdo& ado = G::Ado();
    const AdoRows factura = ado.GetRows(QStringLiteral("SELECT sFactura,nIdSucursal FROM Facturas WHERE nIdFactura=")
                                        + QString::number(nIdFactura));
    if (factura.size() < 2 || factura.first().isEmpty())
        return;
    // The cash entries are found by their text, the translated "Fra." followed by the invoice
    // number, and by branch.
    const AdoRows entries = ado.GetRows(ApuntesDeFactura(ado.Translate(QStringLiteral("Fra.")) + factura.at(0).first().toString(),
                                                         qint16(wholeNumber(factura.at(1).first()))));
    if (entries.isEmpty())
        return;
    // The first column holds the box of each entry. One announcement is enough, so the loop ends
    // at the first box 0.
    for (const QVariant& box : entries.first()) {
        if (wholeNumber(box) == 0) {
            Conta::AnunciarCajaCero(0);
            return;
        }
    }
}

} // namespace

QString LineaFactura(qint32 dFactura, const QString& sFactura, Currency nImporte)
{
    CUniversal& u = G::Universal();
    // The date is stored as a yyyymmdd number. The number's ten places include the space placed
    // before it, which leaves nine for the number itself and keeps the list's columns aligned.
    const QString date = u.Fmt_DateTime(efd_Date_NumToStr, QString::number(dFactura)).toString();
    return date + u.Str_FixedLen(10, QLatin1Char(' ') + sFactura, true)
           + u.Str_FixedLen(10, nImporte.toString(2, QLatin1Char(',')), true);
}

QVector<LineaHistorico> HistoricoFacturas(qint32 nIdCliente)
{
    CAdo& ado = G::Ado();
    QVector<LineaHistorico> lines;
    AdoRecordsetPtr rs = std::make_shared<AdoRecordset>();
    // The condition on dFacturaAbonada drops the credit notes, which carry a date there; invoices
    // already credited are dropped one by one in the loop.
    if (!ado.GetRs(QStringLiteral("SELECT nIdFactura,sFactura,dFactura,dFacturaAbonada,nTotal,nDescuento,nIdSucursal ")
                       + QStringLiteral(" FROM Facturas ") + QStringLiteral(" WHERE nIdCliente=")
                       + QString::number(nIdCliente) + QStringLiteral(" AND (dFacturaAbonada=0 OR ISNULL(dFacturaAbonada))"),
                   rs))
        return lines;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString number = rs->Fields(QStringLiteral("sFactura")).Value().toString();
        const qint16 branch = qint16(wholeNumber(rs->Fields(QStringLiteral("nIdSucursal")).Value()));
        // An invoice is identified by number and branch together, so both are passed when looking
        // for its credit notes.
        if (ado.GetCount(QStringLiteral("Facturas"), AbonosDeFactura(number, branch)) > 0)
            continue;
        // The amount listed is net of discount: a total of 100 with a discount of 10 shows 90,00.
        lines.append({wholeNumber(rs->Fields(QStringLiteral("nIdFactura")).Value()),
                      LineaFactura(wholeNumber(rs->Fields(QStringLiteral("dFactura")).Value()), number,
                                   held(rs->Fields(QStringLiteral("nTotal")).Value())
                                       - held(rs->Fields(QStringLiteral("nDescuento")).Value()))});
    }
    rs->Close();
    return lines;
}

qint32 Generar_Abono(const ContextoFactura& ctx, qint32 nIdFactura, bool bDetallada, QWidget* parent)
{
    qint32 nIdAbono = 0;
    // Tells the error log how far the work got: a failure while copying the lines, for instance,
    // is logged with nPaso=3.
    int nPaso = 0;
    try {
        // Told before the transaction: no message waits while it holds the database.
        const qint32 salida = primerTipoSalida();
        if (salida == 0)
            G::Msg(G::msg_Error, QStringLiteral("No hay ningún tipo de movimiento de salida."));
        anunciarCajaCero(nIdFactura);
        // Refusals thrown inside the transaction body are caught out here, so their message
        // appears once the transaction call has been left.
        try {
            CAdo& ado = G::Ado();
            const bool escrito = TransaccionDocumento(ado, [&] {
                // Reset within the body, so that a repeated run keeps no key from an earlier
                // attempt.
                nIdAbono = 0;
                nPaso = 1;
                // The invoice row is kept from a second credit note until this one commits.
                AdoRecordsetPtr factura = LockWait::OpenLocked(
                    ado, QStringLiteral("SELECT * FROM Facturas WHERE nIdFactura=") + QString::number(nIdFactura));
                if (factura->Eof())
                    throw Rechazo{ado.Translate(QStringLiteral("La factura ya no existe."))};
                const QString sFactura = factura->Fields(QStringLiteral("sFactura")).Value().toString();
                const qint16 branch = qint16(wholeNumber(factura->Fields(QStringLiteral("nIdSucursal")).Value()));
                const qint32 cliente = wholeNumber(factura->Fields(QStringLiteral("nIdCliente")).Value());
                // The first test refuses a row that is itself a credit note, the second an invoice
                // that already has one. Both run with the row locked, so the answer still holds
                // when the note is written.
                if (wholeNumber(factura->Fields(QStringLiteral("dFacturaAbonada")).Value()) != 0
                    || ado.GetCount(QStringLiteral("Facturas"), AbonosDeFactura(sFactura, branch)) > 0)
                    throw Rechazo{ado.Translate(QStringLiteral("Esta factura ya ha sido abonada."))};
                nPaso = 2;
                // The number is taken after the checks, so a refused credit does not use one up.
                const QString sAbono = NumeroDocumento(NumeroSiguiente(), ctx.hoy());
                // The date goes in as a number: 31 January 2024 becomes 20240131. The recordset is
                // closed only afterwards, because the copy reads its fields.
                nIdAbono = insertarAbono(*factura, sAbono, ctx.hoy().toString(QStringLiteral("yyyyMMdd")).toInt());
                factura->Close();
                nPaso = 3;
                copiarItems(nIdFactura, nIdAbono);
                nPaso = 4;
                // No payment dialog is shown for a credit note, so the choice is empty and the
                // original invoice's key is passed along with the note's.
                Actualizar_Cobros(ctx, EleccionCobro(), nIdAbono, nIdFactura);
                ado.RecDelete(QStringLiteral("MascotasProdServ"), QStringLiteral("nIdFactura=") + QString::number(nIdFactura));
                Actualizar_VacunasRecibidas(nIdAbono, nIdFactura);
                // Comes after the note, its lines and its collections are written, so the balance
                // is rebuilt with them in place.
                Conta::Regenerar_SaldoCliente(cliente);
                Actualizar_ApunteCaja(ctx, EleccionCobro(), sAbono, sFactura, branch, salida);
            });
            if (!escrito)
                throw Rechazo{ado.Translate(QStringLiteral("No se ha podido obtener el número del documento."))};
        } catch (const Rechazo& r) {
            G::Msg(G::msg_Info, r.sTexto);
            return 0;
        }
    } catch (const Q4Error& e) {
        G::ErrorLog(QStringLiteral("Facturacion::Generar_Abono"), QStringLiteral("nPaso=") + QString::number(nPaso)
                                                                      + QLatin1Char(' ') + QString::number(e.Number())
                                                                      + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
    // Printed after the transaction has ended, so the report reads the committed note and holds up
    // no other user.
    Informes::Factura(nIdAbono, bDetallada, parent);
    return nIdAbono;
}

} // namespace Facturacion
