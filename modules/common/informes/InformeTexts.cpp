/*
 * Composes the template name, report names, SQL and label texts of the pet, client and invoice
 * sheets without touching the database. Each builder fills an InformeTexts whose lists work in
 * pairs by position: a report with its record source, a label with its value. Adding to one list
 * means adding to its partner at the same place. For the detailed invoice, the payments first pass
 * through slotsFor, which fits them to the fixed number of printed slots.
 */
#include "InformeTexts.h"

#include <QDir>

namespace InformesTexts {

namespace {

QString id(qint32 n)
{
    return QString::number(n);
}

QString amountText(Currency amount)
{
    return amount.toString(2, QLatin1Char('.'));
}

// One printed payment place. As constructed it has no name and a zero amount, which Factura prints
// as two blanks.
struct Slot
{
    QString sName;
    Currency nAmount;
};

// Up to four payments take a slot each. With more, paymentSlots 1 to 3 keep the
// first three and the last slot gathers the rest under sOtros, so every
// payment shows and the total stays the sum of them all.
QVector<Slot> slotsFor(const QVector<FacturaCobro>& cobros, const QString& sOtros)
{
    // All the slots exist from the start, so Factura can index each of them even when the invoice
    // has no payments.
    QVector<Slot> paymentSlots(kSlotsCobro);
    const bool gathered = cobros.size() > kSlotsCobro;
    for (qsizetype i = 0; i < cobros.size(); ++i) {
        // Rounding each payment before adding keeps the printed total equal to the printed
        // amounts: three payments of 1.004 show as 1.00 each and total 3.00, not 3.01.
        const Currency amount = cobros[i].nImporte.rounded(2);
        // Payments of 10, 20, 30, 40 and 50 give slots of 10, 20, 30 and 90. With exactly four,
        // nothing is gathered and the fourth keeps its own name. This branch also keeps the index
        // below within the slots.
        if (gathered && i >= kSlotsCobro - 1) {
            paymentSlots[kSlotsCobro - 1].sName = sOtros;
            paymentSlots[kSlotsCobro - 1].nAmount += amount;
            continue;
        }
        paymentSlots[i] = Slot{cobros[i].sTipoCobro, amount};
    }
    return paymentSlots;
}

// Gives one row per invoice line, with the header's columns repeated on each, so an invoice
// without lines gives no rows. A line whose product is not found still appears, with the product's
// columns null. Sorting by rate keeps lines of the same tax rate together.
QString facturaSql(qint32 nIdFactura)
{
    return QStringLiteral("SELECT ")
        + QStringLiteral(" sCliente AS [sCliente],")
        + QStringLiteral(" sDni AS [sDni],")
        + QStringLiteral(" sDomicilio AS [sDomicilio],")
        + QStringLiteral(" dFactura AS [dFactura],")
        + QStringLiteral(" sFactura AS [sFactura],")
        + QStringLiteral(" sCodigo AS [sCodigo],")
        + QStringLiteral(" sProductoServicio AS [sProductoServicio],")
        + QStringLiteral(" nUnidades AS [nUnidades],")
        + QStringLiteral(" FacturasItems.nPvp AS [nPvp],")
        + QStringLiteral(" FacturasItems.nBaseImp AS [nBaseImp],")
        + QStringLiteral(" FacturasItems.nPorcIpto AS [nPorcIpto],")
        + QStringLiteral(" FacturasItems.nImpuestos AS [nImpuestos],")
        + QStringLiteral(" FacturasItems.nTotal AS [nTotal],")
        + QStringLiteral(" nDescuento AS [nDescuento],")
        + QStringLiteral(" nPo_1 AS [Po_1], nPo_2 AS [Po_2], nPo_3 AS [Po_3],")
        + QStringLiteral(" nBI_1 AS [BI_1], nBI_2 AS [BI_2], nBI_3 AS [BI_3], nBI_Total AS [BI_Total],")
        + QStringLiteral(" nIm_1 AS [Im_1], nIm_2 AS [Im_2], nIm_3 AS [Im_3], nIm_Total AS [Im_Total]")
        + QStringLiteral(" FROM ((FacturasItems")
        + QStringLiteral(" LEFT JOIN Facturas ON FacturasItems.nIdFactura=Facturas.nIdFactura)")
        + QStringLiteral(" LEFT JOIN ProductosServicios ON FacturasItems.nIdProductoServicio=ProductosServicios.nIdProductoServicio)")
        + QStringLiteral(" WHERE Facturas.nIdFactura = ") + id(nIdFactura)
        + QStringLiteral(" ORDER BY FacturasItems.nPorcIpto ");
}

} // namespace

// Pet 42 gives MAS00042; five digits is a minimum, so 123456 gives MAS123456. With no pictures
// path the bare name is returned.
QString FotoMascota(const QString& sPicsPath, qint32 nIdMascota)
{
    const QString name = QStringLiteral("MAS") + QStringLiteral("%1").arg(nIdMascota, 5, 10, QLatin1Char('0'));
    return sPicsPath.isEmpty() ? name : QDir(sPicsPath).filePath(name);
}

// The left joins keep the pet's row when its owner, species or breed is not found; inner joins
// would leave the sheet empty.
InformeTexts Mascotas(qint32 nIdMascota, const QString& sPicsPath)
{
    InformeTexts texts;
    texts.sFileName = QStringLiteral("Mascotas.xml");
    texts.reports = {QStringLiteral("Mascotas")};
    texts.recordSources = {QStringLiteral("SELECT * FROM (((Mascotas")
                           + QStringLiteral(" LEFT JOIN Clientes ON Mascotas.nIdCliente=Clientes.nIdCliente)")
                           + QStringLiteral(" LEFT JOIN TipoEspecie ON Mascotas.nIdTipoEspecie=TipoEspecie.nIdTipoEspecie)")
                           + QStringLiteral(" LEFT JOIN TipoRaza ON Mascotas.nIdTipoRaza=TipoRaza.nIdTipoRaza)")
                           + QStringLiteral(" WHERE Mascotas.nIdMascota = ") + id(nIdMascota)};
    texts.labels = {QStringLiteral("FotoMascota")};
    texts.labelValues = {FotoMascota(sPicsPath, nIdMascota)};
    return texts;
}

// Pagina1 and Pagina2 are the subreports and Clientes, last, is the main report, so the three
// statements must stay in that order. The second reads the client's pets and gives no rows when
// there are none.
InformeTexts Clientes(qint32 nIdCliente)
{
    InformeTexts texts;
    texts.sFileName = QStringLiteral("Clientes.xml");
    texts.reports = {QStringLiteral("Pagina1"), QStringLiteral("Pagina2"), QStringLiteral("Clientes")};
    texts.recordSources = {
        QStringLiteral("SELECT * ") + QStringLiteral(" FROM (Clientes")
            + QStringLiteral(" LEFT JOIN TipoCliente ON Clientes.nIdTipoCliente=TipoCliente.nIdTipoCliente)")
            + QStringLiteral(" WHERE Clientes.nIdCliente = ") + id(nIdCliente),
        QStringLiteral("SELECT * ") + QStringLiteral(" FROM (((Mascotas")
            + QStringLiteral(" LEFT JOIN TipoCaracter ON Mascotas.nIdTipoCaracter=TipoCaracter.nIdTipoCaracter)")
            + QStringLiteral(" LEFT JOIN TipoEspecie ON Mascotas.nIdTipoEspecie=TipoEspecie.nIdTipoEspecie)")
            + QStringLiteral(" LEFT JOIN TipoRaza ON Mascotas.nIdTipoRaza=TipoRaza.nIdTipoRaza)")
            + QStringLiteral(" WHERE Mascotas.nIdCliente = ") + id(nIdCliente),
        QStringLiteral("SELECT * ") + QStringLiteral(" FROM Clientes")
            + QStringLiteral(" WHERE Clientes.nIdCliente = ") + id(nIdCliente),
    };
    return texts;
}

// The normal layout returns early without labels and ignores cobros and sOtros. The detailed one
// adds nine: four payment names, four amounts and the total paid.
InformeTexts Factura(qint32 nIdFactura, bool bDetallada, const QVector<FacturaCobro>& cobros, const QString& sOtros)
{
    InformeTexts texts;
    texts.sFileName = QStringLiteral("Factura.xml");
    texts.reports = {bDetallada ? QStringLiteral("Detallada") : QStringLiteral("Normal")};
    texts.recordSources = {facturaSql(nIdFactura)};
    if (!bDetallada)
        return texts;

    const QVector<Slot> paymentSlots = slotsFor(cobros, sOtros);
    Currency pagado;
    // Label names count from 1, slots from 0: sTipoCobro_1 takes slot 0.
    for (int i = 0; i < kSlotsCobro; ++i) {
        texts.labels << QStringLiteral("sTipoCobro_%1").arg(i + 1);
        texts.labelValues << paymentSlots[i].sName;
    }
    for (int i = 0; i < kSlotsCobro; ++i) {
        texts.labels << QStringLiteral("nTipoCobro_%1").arg(i + 1);
        // A zero amount is left blank, so unused slots don't print as 0.00. A payment that rounds
        // to zero still shows its name.
        texts.labelValues << (paymentSlots[i].nAmount == Currency() ? QString() : amountText(paymentSlots[i].nAmount));
        pagado += paymentSlots[i].nAmount;
    }
    // Unlike the slots, the total is written even when it is zero. It sums the slots, so gathered
    // payments are included.
    texts.labels << QStringLiteral("Pagado");
    texts.labelValues << amountText(pagado);
    return texts;
}

// The statement sets no order, so the engine's row order decides which payments keep a slot of
// their own.
QString FacturaCobrosSql(qint32 nIdFactura)
{
    return QStringLiteral("SELECT nIdTipoCobro,nImporte FROM FacturasCobros WHERE nIdFactura=") + id(nIdFactura);
}

} // namespace InformesTexts
