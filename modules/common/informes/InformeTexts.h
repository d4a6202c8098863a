#pragma once

#include "Currency.h"

#include <QString>
#include <QStringList>
#include <QVector>

// What the report viewer is handed for one printed sheet: the template, the
// subreports and last the main report, their SQL in the same places, and the
// names and values of the labels to fill. Kept as lists, so that a value or
// a literal holding "|" reaches the report whole; joined() gives the
// "|"-separated texts.
struct InformeTexts
{
    QString sFileName;
    QStringList reports;
    QStringList recordSources;
    QStringList labels;
    QStringList labelValues;

    QString sSubreports() const { return reports.join(QLatin1Char('|')); }
    QString sRecordsource() const { return recordSources.join(QLatin1Char('|')); }
    QString sLabels() const { return labels.join(QLatin1Char('|')); }
    QString sLabelsValues() const { return labelValues.join(QLatin1Char('|')); }
};

// One payment of an invoice, its type already named.
struct FacturaCobro
{
    QString sTipoCobro;
    Currency nImporte;
};

// The texts of each sheet, built from their ids alone (and, for the detailed
// invoice, its payments in the order the database gives them).
namespace InformesTexts {

// The pet's photo file: MAS and the id in five digits, no extension.
QString FotoMascota(const QString& sPicsPath, qint32 nIdMascota);

InformeTexts Mascotas(qint32 nIdMascota, const QString& sPicsPath);
InformeTexts Clientes(qint32 nIdCliente);
// sOtros names the last slot when the invoice has more payments than slots.
InformeTexts Factura(qint32 nIdFactura, bool bDetallada, const QVector<FacturaCobro>& cobros = {},
                     const QString& sOtros = QStringLiteral("Otros"));

// The statement that reads an invoice's payments.
QString FacturaCobrosSql(qint32 nIdFactura);

constexpr int kSlotsCobro = 4;

} // namespace InformesTexts
