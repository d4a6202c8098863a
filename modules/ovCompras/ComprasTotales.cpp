/*
 * Shows the tax bands and totals of a purchase document in a screen's labels. DelMarco collects
 * the labels once, and CalcularTotales takes that set on each call: it checks the number of rates,
 * has Conta split the document into three bands, then writes and adds them up. Labels a frame
 * lacks stay null and are skipped.
 */
#include "ComprasTotales.h"

#include "ComprasOperaciones.h"

#include "Conta.h"

#include "G.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "VbConvert.h"

#include <QLabel>
#include <QLocale>
#include <QWidget>

namespace ComprasTotales {

namespace {

QString money(Currency amount)
{
    return vbText(G::Universal().Fmt_Nu(amount.toDouble(), 2));
}

// Uses the locale's decimal sign, or a comma if the locale gives none.
QString rateText(Currency rate)
{
    const QString point = QLocale().decimalPoint();
    return rate.toShortString(point.isEmpty() ? QLatin1Char(',') : point.at(0));
}

QString caption(const QString& sSpanish, Currency rate)
{
    return QLatin1Char(' ') + G::Ado().Translate(sSpanish) + QLatin1Char(' ') + rateText(rate) + QLatin1Char('%');
}

void blank(const Etiquetas& labels)
{
    for (QLabel* label : labels.lblTotalesEt)
        if (label)
            label->clear();
    for (QLabel* label : labels.lblTotales)
        if (label)
            label->clear();
}

void set(QLabel* label, const QString& text)
{
    if (label)
        label->setText(text);
}

} // namespace

// Name and Index must already be set on the labels. One without an Index reads as 0, so the name
// decides first.
Etiquetas DelMarco(QWidget* FrameCompra)
{
    Etiquetas labels;
    for (QLabel* label : FrameCompra->findChildren<QLabel*>()) {
        const int index = label->property("Index").toInt();
        if (label->objectName() == QLatin1String("lblTotalesEt") && index >= 0 && index < 6)
            labels.lblTotalesEt[size_t(index)] = label;
        else if (label->objectName() == QLatin1String("lblTotales") && index >= 0 && index < 9)
            labels.lblTotales[size_t(index)] = label;
    }
    return labels;
}

QString CalcularTotales(qint32 nTipo, qint32 nId, const Etiquetas& labels)
{
    // Asked first: the split refuses a fourth rate, and the screen then
    // shows no band rather than ending.
    const QString tooMany = ComprasOperaciones::TasasDeMas(nTipo, nId);
    if (!tooMany.isEmpty()) {
        // Clears the figures of the document shown before, which would otherwise stand beside the
        // notice.
        blank(labels);
        return tooMany;
    }
    Currency biTotal, imTotal, total, po[3], bi[3], im[3];
    Conta::TotalesPorPorcImpuesto(nTipo, nId, biTotal, imTotal, total, po[0], bi[0], im[0], po[1], bi[1], im[1], po[2],
                                  bi[2], im[2]);
    Currency bases, taxes;
    // Band k fills positions 2k and 2k+1: band 1 writes its base in label 2 and its tax in label
    // 3.
    for (int k = 0; k < 3; ++k) {
        set(labels.lblTotalesEt[size_t(2 * k)], caption(QStringLiteral("B.I."), po[k]));
        set(labels.lblTotalesEt[size_t(2 * k + 1)], caption(QStringLiteral("Ipto."), po[k]));
        set(labels.lblTotales[size_t(2 * k)], money(bi[k]));
        set(labels.lblTotales[size_t(2 * k + 1)], money(im[k]));
        bases += bi[k];
        taxes += im[k];
    }
    set(labels.lblTotales[6], money(bases));
    set(labels.lblTotales[7], money(taxes));
    // The total is the sum of the two figures shown, so the three add up.
    set(labels.lblTotales[8], money(bases.rounded(2) + taxes.rounded(2)));
    return {};
}

} // namespace ComprasTotales
