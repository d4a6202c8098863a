#pragma once

#include "Currency.h"

#include <QString>

// The arithmetic of one pending line as the grid shows and stores it, on
// fixed-point money: the unit tax held to four decimals, the units as a
// whole number (a half to the even neighbour), the shown total to two
// decimals. Pure: no database, no widgets.
namespace FacturacionPrecios {

// A cell's text as a number held to four decimals; empty or no number is 0.
Currency Numero(const QString& sCelda);
// A number as the grid shows money: two decimals, decimal comma.
QString Texto2(Currency nValor);

// The shown "Total" of a line: (price + price × rate / 100 held to four
// decimals) × whole units, to two decimals.
Currency TotalLinea(Currency nPrecio, Currency nIpto, Currency nUnidades);

// What a line stores beside its cells: the base (price × units) and the
// tax (units × rate × price / 100), each held to four decimals.
struct BaseImpuestos
{
    Currency nBaseImp;
    Currency nImpuestos;
};
BaseImpuestos BaseEImpuestos(Currency nPrecio, Currency nIpto, Currency nUnidades);

// The cells "Precio", "Ipto" and "Unid" a chosen product gives the line.
struct CeldasProducto
{
    QString sPrecio;
    QString sIpto;
    QString sUnid;
};
// From the catalogue row's tariff price and rate; a product the catalogue
// lacks gives 0,00, 0,00 and 1.
CeldasProducto CeldasDeProducto(bool bEncontrado, Currency nPrecio, Currency nIpto);

} // namespace FacturacionPrecios
