#include "ComprasImportes.h"

namespace {

// n / d in whole numbers, a half away from zero.
qint64 divideRounded(qint64 n, qint64 d)
{
    const qint64 q = n / d;
    const qint64 r = n % d;
    if (2 * (r < 0 ? -r : r) >= d)
        return q + (n < 0 ? -1 : 1);
    return q;
}

} // namespace

namespace ComprasImportes {

qint64 Unidades(Currency units)
{
    return units.roundedHalfEven(0).raw() / Currency::Scale;
}

ImportesLinea Calcular(Currency units, Currency cost, Currency rate)
{
    ImportesLinea l;
    l.nUnidades = Unidades(units);
    l.nPvd = cost.rounded(2);
    l.nPorcIpto = rate.rounded(2);
    l.nBaseImp = (l.nPvd * l.nUnidades).rounded(2);
    // In cents and hundredths of a percent, so the exact product is rounded
    // once: a tax ending in a half cent goes up whatever a double would say.
    const qint64 baseCents = l.nBaseImp.raw() / 100;
    const qint64 rateHundredths = l.nPorcIpto.raw() / 100;
    l.nImpuestos = Currency::fromRaw(divideRounded(baseCents * rateHundredths, 10000) * 100);
    l.nTotal = (l.nBaseImp + l.nImpuestos).rounded(2);
    return l;
}

} // namespace ComprasImportes
