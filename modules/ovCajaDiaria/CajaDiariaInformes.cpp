/*
 * Describes the cash reports as data and shows them: Resumen, Completo and ReciboCaja each fill an
 * InformeTexts with a layout file, report names, queries and label texts, and Mostrar passes it to
 * the Viewer. Building a report runs none of its queries, so errors from showing it are handled in
 * Mostrar alone. In each InformeTexts, names and values are matched by position, so paired lists
 * must grow together and in the same order.
 */
#include "CajaDiariaInformes.h"

#include "CajaDiariaSql.h"

#include "G.h"
#include "Viewer.h"

#include "CUniversal.h"
#include "Q4Error.h"

namespace CajaDiariaInformes {

InformeTexts Resumen(const QString& sWhere)
{
    InformeTexts t;
    t.sFileName = QStringLiteral("LCajaResumen.xml");
    t.reports = {QStringLiteral("CajaResumen")};
    // Types come through a left join, so entries without a matching type are not lost: they add up
    // in one row with an empty description.
    t.recordSources = {QStringLiteral("SELECT ") + QStringLiteral(" sTipoMovimiento AS [Descripcion], ")
                       + QStringLiteral(" SUM(nImporte) AS [Importe]") + QStringLiteral(" FROM ((ApuntesCaja")
                       + QStringLiteral(" LEFT JOIN TipoCaja ON ApuntesCaja.nIdCaja = TipoCaja.nIdTipoCaja) ")
                       + QStringLiteral(" LEFT JOIN TipoMovimiento ON ApuntesCaja.nIdTipoMovimiento = "
                                        "TipoMovimiento.nIdTipoMovimiento) ")
                       + QStringLiteral(" WHERE ") + sWhere + QStringLiteral(" GROUP BY sTipoMovimiento")};
    return t;
}

InformeTexts Completo(qint32 nIdCaja, const QString& sCaja, const QString& sTotalInicio, const QString& sTotalFinal,
                      qint32 nHasta)
{
    // One condition serves both queries, so the detail and the totals by reference cover the same
    // open entries up to the same limit.
    const QString abiertos = CajaDiariaSql::AbiertosCaja(nIdCaja, nHasta);
    // Each amount is split by sign into two columns: 25 gives Entradas 25 and Salidas 0, while -10
    // gives 0 and -10. Salidas keeps its minus sign, so the two columns add up to the net
    // movement.
    const QString detalle =
        QStringLiteral("SELECT ") + QStringLiteral(" nIdApunte AS [nIdApunte], ")
        + QStringLiteral(" sReferencia AS [Referencia], ") + QStringLiteral(" sTitular AS [sTitular], ")
        + QStringLiteral(" dApunte AS [dApunte], ") + QStringLiteral(" nIdUsuario AS [nIdUsuario], ")
        + QStringLiteral(" sTipoMovimiento AS [sTipoMovimiento], ")
        + QStringLiteral(" IIF(nImporte>0,nImporte,0) AS [Entradas], ")
        + QStringLiteral(" IIF(nImporte<0,nImporte,0) AS [Salidas], ") + QStringLiteral(" sDocumento AS [sDocumento] ")
        + QStringLiteral(" FROM ((ApuntesCaja ")
        + QStringLiteral(" LEFT JOIN TipoCaja ON ApuntesCaja.nIdCaja = TipoCaja.nIdTipoCaja) ")
        + QStringLiteral(" LEFT JOIN TipoMovimiento ON ApuntesCaja.nIdTipoMovimiento = TipoMovimiento.nIdTipoMovimiento) ")
        + QStringLiteral(" WHERE ") + abiertos;
    const QString resumen = QStringLiteral("SELECT ") + QStringLiteral(" sReferencia AS [sReferencia], ")
                            + QStringLiteral(" SUM(nImporte) AS [nImporte]") + QStringLiteral(" FROM (ApuntesCaja")
                            + QStringLiteral(" LEFT JOIN TipoCaja ON ApuntesCaja.nIdCaja = TipoCaja.nIdTipoCaja) ")
                            + QStringLiteral(" WHERE ") + abiertos + QStringLiteral(" GROUP BY sReferencia");
    InformeTexts t;
    t.sFileName = QStringLiteral("LCajaCompleto.xml");
    // The order here must match recordSources: ResumenDetallado takes the grouped query and
    // _Principal the list of entries.
    t.reports = {QStringLiteral("ResumenDetallado"), QStringLiteral("_Principal")};
    t.recordSources = {resumen, detalle};
    t.labels = {QStringLiteral("Titulo"), QStringLiteral("TotalInicio"), QStringLiteral("TotalFinal")};
    t.labelValues = {sCaja.toUpper(), sTotalInicio, sTotalFinal};
    return t;
}

InformeTexts ReciboCaja(const Recibo& r)
{
    CUniversal u;
    // The amount in words reads the typed amount as the suite reads numbers.
    const double amount = u.Fmt_Nu(r.sImporte, 2, true).toString().toDouble();
    const QString words = u.Fmt_AmountToText(amount, r.sMoneda);
    InformeTexts t;
    t.sFileName = QStringLiteral("RecibosCaja.xml");
    t.reports = {r.nTipo == rc_PagoCliente ? QStringLiteral("PagoCliente") : QStringLiteral("Operacion")};
    t.labels = {QStringLiteral("Recibo"), QStringLiteral("TipoMovCaja"), QStringLiteral("ImporteLetras"),
                QStringLiteral("Concepto"), QStringLiteral("Importe")};
    // The figure is printed as typed, and only the words come from the converted amount. The
    // plural is a plain added s: "12" with the currency "Euro" prints "12 Euros".
    t.labelValues = {r.sTipoMovimiento, r.sTipoMovimiento, QStringLiteral("#") + words + QStringLiteral("#"),
                     r.sConcepto, r.sImporte + QStringLiteral(" ") + r.sMoneda + QStringLiteral("s")};
    // Only the customer payment receipt gets this label; name and value are appended together to
    // keep the lists aligned.
    if (r.nTipo == rc_PagoCliente) {
        t.labels << QStringLiteral("Cliente");
        t.labelValues << r.sCliente;
    }
    return t;
}

void Mostrar(const InformeTexts& texts, const QString& sProcedure, QWidget* parent)
{
    try {
        Viewer viewer(parent);
        QString file = texts.sFileName;
        viewer.ShowXml(file, texts.reports, texts.recordSources, texts.labels, texts.labelValues);
    } catch (const Q4Error& e) {
        // The error is logged under the caller's procedure name, so the log tells which action
        // asked for the report.
        G::ErrorLog(sProcedure, QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
}

} // namespace CajaDiariaInformes
