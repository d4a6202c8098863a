/*
 * Turns the invoice lines of one product into five rows of display texts. CargarDatos runs the
 * purchase query and then the sales query, sumsByYear places each result row in the slot of its
 * year, and the sums are formatted into filas. TablaChart later parses those same texts back into
 * numbers, so the chart and the labels agree to the shown decimal. The order of the six items in a
 * row is fixed: TablaChart picks the amounts by position.
 */
#include "EstadDatos.h"

#include "CAdo.h"
#include "MTasks.h"
#include "VbConvert.h"

#include <cmath>

namespace EstadSql {

QString Compras(qint32 nIdProductoServicio)
{
    // The year is the first four characters of dFactura. A line whose invoice is not found
    // survives the LEFT JOIN with a null year; sumsByYear skips it, yet it still counts as a
    // purchase row.
    return QStringLiteral("SELECT "
                          " LEFT(ProvFacturas.dFactura,4) AS [Año],"
                          " SUM(ProvFacturasItems.nUnidades) AS [Un Compradas],"
                          " SUM(ProvFacturasItems.nBaseImp) AS [Compras]"
                          " FROM ProvFacturasItems"
                          " LEFT JOIN ProvFacturas"
                          " ON        ProvFacturas.nIdFactura=ProvFacturasItems.nIdFactura"
                          " WHERE     ProvFacturasItems.nIdProductoServicio=")
           + QString::number(nIdProductoServicio)
           + QStringLiteral(" GROUP BY  LEFT(ProvFacturas.dFactura,4)"
                            " ORDER BY  LEFT(ProvFacturas.dFactura,4) DESC");
}

QString Ventas(qint32 nIdProductoServicio)
{
    return QStringLiteral("SELECT "
                          " LEFT(Facturas.dFactura,4) AS [Año],"
                          " SUM(FacturasItems.nUnidades) AS [Un Vendidas],"
                          " SUM(FacturasItems.nBaseImp) AS [Ventas]"
                          " FROM FacturasItems"
                          " LEFT JOIN Facturas ON FacturasItems.nIdFactura=Facturas.nIdFactura"
                          " WHERE     FacturasItems.nIdProductoServicio=")
           + QString::number(nIdProductoServicio)
           + QStringLiteral(" GROUP BY  LEFT(Facturas.dFactura,4)"
                            " ORDER BY  LEFT(Facturas.dFactura,4) DESC");
}

} // namespace EstadSql

namespace {

// One year's sums; a null value counts as 0.
struct YearSums
{
    double units = 0;
    double amount = 0;
};

double number(const QVariant& v)
{
    // Checked first so that a null sum becomes 0 without going through text; other values that do
    // not convert directly are read by vbVal from their text.
    if (!v.isValid() || v.isNull())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : vbVal(vbText(v));
}

// The sums of each of the five years from the rows of a query ([field]
// [record]: year, units, amount); rows of a null year or of other years
// are left out.
QVector<YearSums> sumsByYear(const AdoRows& rows, int nYear, bool& anyRow)
{
    QVector<YearSums> sums(EstadDatos::kYears);
    // The outer index is the field and the inner one the record, so all three fields must be there
    // before rows[1] and rows[2] are read. anyRow is set before years are filtered: a product last
    // bought ten years ago still gives true, with five years of zeros.
    anyRow = rows.size() >= 3 && !rows[0].isEmpty();
    if (!anyRow)
        return sums;
    for (int r = 0; r < rows[0].size(); ++r) {
        if (rows[0][r].isNull() || vbText(rows[0][r]).trimmed().isEmpty())
            continue;
        // Slot 0 is nYear: with nYear 2024, a 2022 row goes to slot 2, while 2025 gives -1 and
        // 2019 gives 5, and both are left out.
        const int k = nYear - int(number(rows[0][r]));
        if (k < 0 || k >= EstadDatos::kYears)
            continue;
        // Plain assignment is enough because the queries group by year and so return one row for
        // each.
        sums[k].units = number(rows[1][r]);
        sums[k].amount = number(rows[2][r]);
    }
    return sums;
}

QString amountText(double amount)
{
    return vbText(Fmt_Nu(amount, 2));
}

QString unitsText(double units)
{
    return vbText(units);
}

} // namespace

ChartTable EstadDatos::TablaChart() const
{
    ChartTable table;
    for (int k = 0; k < filas.size(); ++k) {
        QVariantList row{QStringLiteral(" ") + QString::number(nYear - k)};
        // Items 1, 3 and 5 are the amounts bought, sold and their difference; the units at 0, 2
        // and 4 are not charted.
        for (int item : {1, 3, 5}) {
            double value = 0;
            vbLocaleNumber(filas[k][item], value);
            row << value;
        }
        table << row;
    }
    return table;
}

// Every year gets its differences, also a year with purchases and no sales
// (bought units and the negative of the amount bought).
EstadDatos CargarDatos(CAdo& ado, qint32 nIdProductoServicio, int nYear)
{
    EstadDatos datos;
    datos.nYear = nYear;
    bool anyPurchase = false;
    bool anySale = false;
    const QVector<YearSums> bought = sumsByYear(ado.GetRows(EstadSql::Compras(nIdProductoServicio)), nYear, anyPurchase);
    datos.bHayCompras = anyPurchase;
    // With no purchase row the sales are not queried and filas stays empty, so callers must test
    // bHayCompras before indexing it.
    if (!anyPurchase)
        return datos;
    const QVector<YearSums> sold = sumsByYear(ado.GetRows(EstadSql::Ventas(nIdProductoServicio)), nYear, anySale);
    for (int k = 0; k < EstadDatos::kYears; ++k) {
        const YearSums& b = bought[k];
        const YearSums& s = sold[k];
        const QString boughtAmount = amountText(b.amount);
        const QString soldAmount = amountText(s.amount);
        double boughtShown = 0;
        double soldShown = 0;
        // The amounts are read back from their two-decimal texts so that the difference matches
        // what is on screen: 10.004 bought and 20.006 sold show as 10.00 and 20.01, giving 10.01,
        // where the raw sums would give 10.00.
        vbLocaleNumber(boughtAmount, boughtShown);
        vbLocaleNumber(soldAmount, soldShown);
        // The two differences run in opposite directions: 10 units bought and 4 sold give 6, while
        // 100 bought and 150 sold in money give 50.
        datos.filas << QStringList{unitsText(b.units), boughtAmount, unitsText(s.units), soldAmount,
                                   unitsText(b.units - s.units), amountText(soldShown - boughtShown)};
    }
    return datos;
}
