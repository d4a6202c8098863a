/*
 * Checks the price arithmetic, the texts of the grid's cells and the SQL of the invoicing screen
 * as plain functions, with neither database nor window. money() turns the amounts in the test
 * tables into Currency, so both sides of a comparison are decimal values without binary rounding.
 * The statements are compared as whole strings, so a change of spacing also fails.
 */
#include "FacturacionListaSql.h"
#include "FacturacionPrecios.h"

#include <gtest/gtest.h>

namespace {

using namespace FacturacionPrecios;

// Reads with a point whatever the locale. EXPECT is used because ASSERT cannot stand in a function
// that returns a value; the bad text is printed and the test goes on, already failed.
Currency money(const char* text)
{
    Currency c;
    EXPECT_TRUE(Currency::tryParse(QString::fromLatin1(text), QLatin1Char('.'), c)) << text;
    return c;
}

// The line a price, rate and units give: its shown total and what it stores.
TEST(FacturacionPrecios, ALinesTotalBaseAndTaxFromItsCells)
{
    const struct
    {
        const char *price, *rate, *units, *total, *base, *tax;
    } cases[] = {
        {"10", "21", "3", "36.30", "30", "6.3"},
        // the unit tax is held to four decimals before the units multiply it
        {"0.333", "21", "3", "1.2087", "0.999", "0.2098"},
        // units are whole: a half goes to the even neighbour
        {"10", "0", "2.5", "20", "20", "0"},
        {"10", "0", "3.5", "40", "40", "0"},
        {"19.99", "16", "1", "23.19", "19.99", "3.1984"},
        {"0", "21", "4", "0", "0", "0"},
        // a credited line's negative units
        {"10", "21", "-1", "-12.10", "-10", "-2.1"},
    };
    for (const auto& c : cases) {
        const Currency p = money(c.price), r = money(c.rate), u = money(c.units);
        // The total is compared at the two decimals shown, the stored amounts at full precision.
        // For 19.99 at 16 % the tax is stored as 3.1984, and 23.1884 is shown as 23.19.
        EXPECT_EQ(TotalLinea(p, r, u), money(c.total).rounded(2)) << c.price << " x " << c.units << " at " << c.rate;
        const BaseImpuestos stored = BaseEImpuestos(p, r, u);
        EXPECT_EQ(stored.nBaseImp, money(c.base)) << c.price << " x " << c.units;
        EXPECT_EQ(stored.nImpuestos, money(c.tax)) << c.price << " x " << c.units << " at " << c.rate;
    }
}

// An empty or unreadable cell counts as zero instead of being an error.
TEST(FacturacionPrecios, CellsAreReadAndShownWithTheDecimalComma)
{
    EXPECT_EQ(Numero(QStringLiteral("12,5")), money("12.5"));
    EXPECT_EQ(Numero(QString()), Currency());
    EXPECT_EQ(Numero(QStringLiteral("abc")), Currency());
    EXPECT_EQ(Texto2(money("36.3")), QStringLiteral("36,30"));

    const CeldasProducto found = CeldasDeProducto(true, money("22"), money("16"));
    EXPECT_EQ(found.sPrecio, QStringLiteral("22,00"));
    EXPECT_EQ(found.sIpto, QStringLiteral("16,00"));
    EXPECT_EQ(found.sUnid, QStringLiteral("1"));
    // For a product that is not found the given price and rate are ignored, though 22 and 16 are
    // passed here; the units still start at 1.
    const CeldasProducto missing = CeldasDeProducto(false, money("22"), money("16"));
    EXPECT_EQ(missing.sPrecio, QStringLiteral("0,00"));
    EXPECT_EQ(missing.sIpto, QStringLiteral("0,00"));
    EXPECT_EQ(missing.sUnid, QStringLiteral("1"));
}

// Each tariff prices by its own column; a client without a valid tariff by
// the first, so the statement always names a column that exists.
TEST(FacturacionListaSql, TheTariffPicksThePriceColumnAndTheNameIsQuoted)
{
    const struct { qint32 tariff; const char* column; } cases[] = {
        {1, "nPvp1"}, {2, "nPvp2"}, {3, "nPvp3"}, {0, "nPvp1"}, {4, "nPvp1"}, {-2, "nPvp1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FacturacionSql::ColumnaPrecio(c.tariff), QString::fromLatin1(c.column)) << c.tariff;
    // The apostrophe is doubled because a single one would end the SQL text after the d.
    EXPECT_EQ(FacturacionSql::PrecioProducto(QStringLiteral("Collar d'Or"), 2),
              QStringLiteral("SELECT nPvp2 AS nPrecio, nPorcIpto FROM ProductosServicios "
                             "WHERE sProductoServicio='Collar d''Or'"));
}

TEST(FacturacionListaSql, TheGridListsTheClientsPendingItemsOrAllOfThem)
{
    // The order of these columns gives the numbers the screen tests use: 1 is the id, 3 the
    // invoice, 5 the product, 6 the price, 7 the rate, 8 the units and 9 the total. The LEFT JOIN
    // to Facturas keeps the items without an invoice, which an inner join would lose.
    const QString head = QStringLiteral(
        "SELECT FacturasItems.nIdFacturaItem AS [Id],  Facturas.dFactura AS [Fecha],  Facturas.sFactura AS [Factura], "
        " FacturasItems.sConclusion AS [Conclusión],  ProductosServicios.sProductoServicio AS [Producto Servicio], "
        " FacturasItems.nPvp AS [Precio],  FacturasItems.nPorcIpto AS [Ipto],  FacturasItems.nUnidades AS [Unid], "
        " FacturasItems.nTotal AS [Total] FROM ((FacturasItems LEFT JOIN ProductosServicios ON "
        "ProductosServicios.nIdProductoServicio=FacturasItems.nIdProductoServicio) LEFT JOIN Facturas ON "
        "Facturas.nIdFactura=FacturasItems.nIdFactura) WHERE ");
    // Both conditions are needed, because comparing NULL with 0 does not match and such an item
    // would be missing from the list.
    EXPECT_EQ(FacturacionSql::Items(7, false),
              head + QStringLiteral("FacturasItems.nIdCliente=7 AND (FacturasItems.nIdFactura=0 OR "
                                    "ISNULL(FacturasItems.nIdFactura) ) ORDER BY FacturasItems.nIdFacturaItem "));
    EXPECT_EQ(FacturacionSql::Items(7, true),
              head + QStringLiteral("FacturasItems.nIdCliente=7 ORDER BY FacturasItems.nIdFacturaItem "));
}

} // namespace
