#pragma once

#include "Currency.h"

// The amounts of one purchase line as they are stored: cost and rate to
// cents first, then base = units × cost, tax = base / 100 × rate and
// total = base + tax, each brought to cents as soon as it is computed
// (halves away from zero). Units are whole, a half going to the even
// neighbour. Pure arithmetic.
struct ImportesLinea
{
    qint64 nUnidades = 0;
    Currency nPvd;
    Currency nPorcIpto;
    Currency nBaseImp;
    Currency nImpuestos;
    Currency nTotal;
};

namespace ComprasImportes {

// Units taken as a whole number, a half to the even neighbour.
qint64 Unidades(Currency units);
ImportesLinea Calcular(Currency units, Currency cost, Currency rate);

} // namespace ComprasImportes
