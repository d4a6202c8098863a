/*
 * Joins the sheet texts to the database and the report viewer. Each sheet gets its texts from
 * InformesTexts and passes them to show; a Q4Error on the way goes to failed, which logs it and
 * ends the program. The invoice also reads its payments and any credited invoice through G::Ado()
 * before the viewer opens.
 */
#include "Informes.h"

#include "WaitCursor.h"

#include "G.h"
#include "Viewer.h"

#include "AdoField.h"
#include "AdoRecordset.h"
#include "CAdo.h"
#include "Q4Error.h"

#include <QApplication>

namespace Informes {

namespace {

// The viewer lives for this call alone. The export-only flag has to be set before ShowXml; the pet
// sheet passes it as true, the other two as false.
void show(InformeTexts texts, bool bExportOnlyPdf, QWidget* parent)
{
    Viewer viewer(parent);
    viewer.bExportOnlyPdf = bExportOnlyPdf;
    viewer.ShowXml(texts.sFileName, texts.reports, texts.recordSources, texts.labels, texts.labelValues);
}

// Marked noreturn, so it relies on G::EndProgram not coming back.
[[noreturn]] void failed(const char* procedure, const Q4Error& e)
{
    G::ErrorLog(QLatin1String(procedure), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
    G::EndProgram(1);
}

// Makes one lookup per payment. A null type converts to 0 and is looked up as id 0.
QString tipoCobro(const QVariant& nIdTipoCobro)
{
    return G::Ado()
        .GetValue(QStringLiteral("TipoCobro"), QStringLiteral("nIdTipoCobro=") + QString::number(nIdTipoCobro.toInt()),
                  QVariant(QStringLiteral("sTipoCobro")))
        .toString();
}

QVector<FacturaCobro> cobrosOf(qint32 nIdFactura)
{
    QVector<FacturaCobro> cobros;
    AdoRecordsetPtr rs = std::make_shared<AdoRecordset>();
    if (!G::Ado().GetRs(InformesTexts::FacturaCobrosSql(nIdFactura), rs))
        return cobros;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant importe = rs->Fields(QStringLiteral("nImporte")).Value();
        // A null amount counts as zero and the payment stays in the list, so it still takes a
        // slot.
        cobros.append(FacturaCobro{tipoCobro(rs->Fields(QStringLiteral("nIdTipoCobro")).Value()),
                                   importe.isNull() ? Currency() : Currency::fromDouble(importe.toDouble())});
    }
    return cobros;
}

} // namespace

void Mascotas(qint32 nIdMascota, QWidget* parent)
{
    try {
        show(InformesTexts::Mascotas(nIdMascota, G::gsPicsPath), true, parent);
    } catch (const Q4Error& e) {
        failed("Informes::Mascotas", e);
    }
}

void Clientes(qint32 nIdCliente, QWidget* parent)
{
    try {
        show(InformesTexts::Clientes(nIdCliente), false, parent);
    } catch (const Q4Error& e) {
        failed("Informes::Clientes", e);
    }
}

// A credit note names the invoice it credits under its number and date.
static void addCreditedInvoice(InformeTexts& texts, qint32 nIdFactura)
{
    CAdo& ado = G::Ado();
    const QString credited = ado.GetValue(QStringLiteral("Facturas"), QStringLiteral("nIdFactura=") + QString::number(nIdFactura),
                                          QVariant(QStringLiteral("sFacturaAbonada")))
                                 .toString()
                                 .trimmed();
    // Blank after trimming means the invoice credits no other, and the sheet gets no such label.
    if (credited.isEmpty())
        return;
    texts.labels << QStringLiteral("lblAbonada");
    texts.labelValues << ado.Translate(QStringLiteral("Abono de la factura")) + QLatin1Char(' ') + credited;
}

// Payments are read for the detailed layout only, while the credited invoice is added to both.
// Errors are not caught here, so a direct caller must handle Q4Error itself.
InformeTexts FacturaTexts(qint32 nIdFactura, bool bDetallada)
{
    InformeTexts texts = bDetallada ? InformesTexts::Factura(nIdFactura, true, cobrosOf(nIdFactura),
                                                             G::Ado().Translate(QStringLiteral("Otros")))
                                    : InformesTexts::Factura(nIdFactura, false);
    addCreditedInvoice(texts, nIdFactura);
    return texts;
}

void Factura(qint32 nIdFactura, bool bDetallada, QWidget* parent)
{
    try {
        InformeTexts texts;
        {
            // The inner block ends the wait cursor once the texts are read, before the viewer
            // opens.
            const WaitCursor wait;
            texts = FacturaTexts(nIdFactura, bDetallada);
        }
        show(texts, false, parent);
    } catch (const Q4Error& e) {
        failed("Informes::Factura", e);
    }
}

} // namespace Informes
