/*
 * Turns cell texts into fixed-point amounts and back, and works out a line's total, base and tax
 * from them. Both calculations take whole units from TaxBuckets, but the shown total uses a tax
 * rounded per unit while the stored tax is rounded once over all units, so the two can differ by
 * small fractions.
 */
#include "FacturacionPrecios.h"

#include "TaxBuckets.h"

#include "MTasks.h"

#include <limits>

namespace FacturacionPrecios {

namespace {

// a × b × c / 100 of four-decimal amounts, held to four decimals, half away
// from zero, computed exactly.
Currency productoPorCiento(Currency a, Currency b, qint64 whole)
{
    constexpr __int128 divisor = __int128(Currency::Scale) * 100;
    const __int128 product = __int128(a.raw()) * b.raw() * whole;
    const __int128 magnitude = product < 0 ? -product : product;
    // Rounding the magnitude sends halves away from zero on both sides. Raw values 50 (0.0050) and
    // 10000 (1 %) for one unit give 500000, then (500000 + 500000) / 1000000 = 1, that is 0.0001;
    // a raw price of -50 gives -1.
    const __int128 held = (magnitude + divisor / 2) / divisor;
    const __int128 raw = product < 0 ? -held : held;
    if (raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min())
        return Currency::fromInt(Currency::MaxWhole + 1);  // raises the overflow error
    return Currency::fromRaw(qint64(raw));
}

} // namespace

Currency Numero(const QString& sCelda)
{
    const QVariant held = Fmt_Nu(sCelda.trimmed());
    return held.metaType() == QMetaType::fromType<Currency>() ? held.value<Currency>() : Currency();
}

QString Texto2(Currency nValor)
{
    return Fmt_Nu(QVariant::fromValue(nValor), 2).toString();
}

Currency TotalLinea(Currency nPrecio, Currency nIpto, Currency nUnidades)
{
    const Currency conImpuesto = nPrecio + TaxBuckets::UnitTax(nPrecio, nIpto);
    return (conImpuesto * TaxBuckets::WholeUnits(nUnidades)).rounded(2);
}

BaseImpuestos BaseEImpuestos(Currency nPrecio, Currency nIpto, Currency nUnidades)
{
    const qint64 units = TaxBuckets::WholeUnits(nUnidades);
    return {nPrecio * units, productoPorCiento(nPrecio, nIpto, units)};
}

CeldasProducto CeldasDeProducto(bool bEncontrado, Currency nPrecio, Currency nIpto)
{
    if (!bEncontrado)
        return {Texto2(Currency()), Texto2(Currency()), QStringLiteral("1")};
    return {Texto2(nPrecio), Texto2(nIpto), QStringLiteral("1")};
}

} // namespace FacturacionPrecios
