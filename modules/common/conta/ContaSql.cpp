/*
 * Builds the SQL text for tax totals and box balances; nothing here runs a statement. Documento
 * describes a kind of document once, and TasasDistintas and Lineas paste that description into
 * their SELECTs, so both read the same lines. The balance statement and the amount format stand
 * apart from them.
 */
#include "ContaSql.h"

namespace ContaSql {

// Kinds 0 and 1 find lines by their owner where the document number is 0 or null; the others go by
// the document's own key. Check for the empty result of an unknown kind first: the two SELECTs
// would name no table.
DocumentoLineas Documento(qint32 nTipo, qint32 nId)
{
    const QString id = QString::number(nId);
    switch (nTipo) {
    case 0:
        return {QStringLiteral("FacturasItems"), QStringLiteral("nPvp"),
                QStringLiteral("(nIdFactura=0 OR ISNULL(nIdFactura)) AND nIdCliente=") + id, {}, {}};
    case 1:
        return {QStringLiteral("ProvCompras"), QStringLiteral("nPvd"),
                QStringLiteral("(dPedido=0 OR ISNULL(dPedido)) AND nIdProveedor=") + id, {}, {}};
    case 2:
        return {QStringLiteral("ProvCompras"), QStringLiteral("nPvd"), QStringLiteral(" nPedido=") + id, {}, {}};
    case 3:
        return {QStringLiteral("ProvFacturasItems"), QStringLiteral("nPvd"), QStringLiteral("nIdFactura=") + id,
                QStringLiteral("ProvFacturas"), QStringLiteral("nIdFactura")};
    case 4:
        return {QStringLiteral("ProvAlbaranesItems"), QStringLiteral("nPvd"), QStringLiteral("nIdAlbaran=") + id,
                QStringLiteral("ProvAlbaranes"), QStringLiteral("nIdAlbaran")};
    default:
        return {};
    }
}

QString TasasDistintas(const DocumentoLineas& doc)
{
    return QStringLiteral("SELECT DISTINCT nPorcIpto FROM ") + doc.sTabla + QStringLiteral(" WHERE ") + doc.sCondicion;
}

QString Lineas(const DocumentoLineas& doc)
{
    // The aliases give the reader the same column names whether the price is nPvp or nPvd.
    return QStringLiteral("SELECT nUnidades AS unidades,") + doc.sPrecio
           + QStringLiteral(" AS precio,nPorcIpto AS porcentaje FROM ") + doc.sTabla + QStringLiteral(" WHERE ")
           + doc.sCondicion + QStringLiteral(" ORDER BY nPorcIpto");
}

// One pass of the engine's running sum over the box's entries in their
// order: a sum per entry over the entries before it would read the box once
// for every entry.
QString RegenerarSaldo(qint16 nIdCaja, qint32 dDesde)
{
    // Amounts 10, -4 and 5 give 10, 6 and 11; starting from the second entry's date they give -4
    // and 1, since earlier entries are left out of the sum. The key in the ordering keeps entries
    // of one date from sharing one sum.
    const QString box = QString::number(nIdCaja);
    const QString from = dDesde > 0 ? QStringLiteral(" AND dApunte>=") + QString::number(dDesde) : QString();
    return QStringLiteral("UPDATE ApuntesCaja SET nSaldo = t.nSuma FROM (SELECT nIdApunte AS nId, SUM(nImporte) OVER"
                          " (ORDER BY dApunte, nIdApunte) AS nSuma FROM ApuntesCaja WHERE nIdCaja=")
           + box + from + QStringLiteral(") AS t WHERE ApuntesCaja.nIdApunte = t.nId");
}

QString Importe(Currency amount, int decimals)
{
    return decimals >= 4 ? amount.toShortString(QLatin1Char('.')) : amount.rounded(decimals).toString(decimals, QLatin1Char('.'));
}

} // namespace ContaSql
