// The purchasing list's statement and the amounts of a purchase line, as
// pure functions.
#include "ComprasImportes.h"
#include "ComprasSql.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// One filter state with the fragments its condition must hold and those it must not. Fragments are
// compared literally, blanks included.
struct FiltroCase
{
    const char* name;
    ComprasFiltro f;
    std::vector<const char*> contains;
    std::vector<const char*> absent;
};

// Starts from the default filter and applies one change, so a case shows just what differs from
// the defaults.
ComprasFiltro with(const std::function<void(ComprasFiltro&)>& change)
{
    ComprasFiltro f;
    change(f);
    return f;
}

TEST(ComprasSqlTest, EachFilterStateGivesItsCondition)
{
    const std::vector<FiltroCase> cases = {
        {"defaults", ComprasFiltro(),
         {" ProductosServicios.bActivo=true AND Proveedores.bActivo=true ",
          " AND ProductosServicios.bLuzAguaTelefono=false AND (ProductosServicios.bProducto=true)",
          " AND (ProductosServicios.nStockActual BETWEEN 0 AND 9999)", " AND (ProductosServicios.nPvd < 1000)"},
         {"LIKE", "nStockMinimo"}},
        {"utility services", with([](ComprasFiltro& f) { f.bLuzAguaTelefono = true; }),
         {" AND ProductosServicios.bLuzAguaTelefono=true"}, {"bProducto", "bLuzAguaTelefono=false"}},
        {"below minimum", with([](ComprasFiltro& f) { f.bBajoMinimos = true; }),
         {" AND (ProductosServicios.nStockMinimo>ProductosServicios.nStockActual)"}, {}},
        {"apostrophes in every text",
         with([](ComprasFiltro& f) {
             // Each apostrophe has to be doubled inside its literal. A lone one becomes '''%': the
             // opening quote, the doubled apostrophe, the wildcard and the closing quote.
             f.sProveedor = QStringLiteral("D'Agostino");
             f.sProdServ = QStringLiteral("O'Hara");
             f.sTipo = QStringLiteral("'");
         }),
         {" AND (Proveedores.sProveedor LIKE 'D''Agostino%')",
          " AND (ProductosServicios.sProductoServicio LIKE 'O''Hara%')", " AND (TipoProdServ.sTipoProdServ LIKE '''%')"},
         {"'D'A"}},
        {"bounds read as leading numbers",
         with([](ComprasFiltro& f) {
             // A bound is read up to the first character that fits no number: "-3abc" gives -3,
             // and an empty text gives 0.
             f.sStockDesde = QStringLiteral("-3abc");
             f.sStockHasta = QString();
             // The raw value counts ten-thousandths, so 125000 is 12.5. The condition has to write
             // it with a point.
             f.nPvdMenor = Currency::fromRaw(125000);
         }),
         {"BETWEEN -3 AND 0)", "nPvd < 12.5)"}, {}},
        {"bounds that are no numbers",
         with([](ComprasFiltro& f) {
             // Text that starts with no number counts as 0, so nothing of it reaches the
             // statement. An exponent is still read: "1e2" gives 100.
             f.sStockDesde = QStringLiteral("x; DROP TABLE ProvCompras");
             f.sStockHasta = QStringLiteral("1e2");
         }),
         {"BETWEEN 0 AND 100)"}, {"DROP"}},
    };
    for (const FiltroCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString where = ComprasSql::Where(c.f);
        for (const char* part : c.contains)
            EXPECT_TRUE(where.contains(QString::fromUtf8(part))) << where.toStdString() << "\n  lacks " << part;
        for (const char* part : c.absent)
            EXPECT_FALSE(where.contains(QString::fromUtf8(part))) << where.toStdString() << "\n  has " << part;
        // Nothing may follow the condition in the full statement, so a part added to Build after
        // WHERE breaks this for every case.
        EXPECT_TRUE(ComprasSql::Build(c.f).endsWith(QStringLiteral(" WHERE ") + where));
    }
}

TEST(ComprasSqlTest, TheListNamesTwelveColumnsTheGridDescribes)
{
    const QString sql = ComprasSql::Build(ComprasFiltro());
    // The brackets belong to the search text: without them "Proveedor" would already be found
    // inside "[IdProveedor]".
    const QStringList aliases{"[IdProdServ]", "[IdProveedor]", "[Proveedor]", "[Tipo]",  "[Codigo]", "[Producto Servicio]",
                              "[Stock]",      "[Mínimo]",      "[Pvd]",       "[Ipto]",  "[Pvp]",    "[Ult Cant]"};
    qsizetype at = 0;
    for (const QString& alias : aliases) {
        const qsizetype next = sql.indexOf(alias, at);
        // Each alias must come after the one before it, which fixes the column order as well as
        // the presence. A missing alias gives -1; the next search then starts at the last
        // character, so the later aliases fail too and the first message is the one to read.
        EXPECT_GT(next, at) << alias.toStdString();
        at = next;
    }
    // Column types and widths are matched to the columns by position, so a new column needs an
    // entry in both lists.
    EXPECT_EQ(ComprasSql::ColsCtlType().size(), aliases.size());
    EXPECT_EQ(ComprasSql::ColsWidthPercent().split(QLatin1Char(',')).size(), aliases.size());
    EXPECT_FALSE(sql.contains(QStringLiteral("ORDER BY")));
}

TEST(ComprasSqlTest, TheOrderStatementsSelectByTheLinesOwnSupplierAndState)
{
    // The printed order joins the supplier of the line, not of the item.
    const QString pending = ComprasSql::InformePedido(0, 3);
    // Order 0 stands for the pending lines: they are chosen by supplier and by an order date that
    // is 0 or NULL.
    EXPECT_TRUE(pending.contains(QStringLiteral("ON ProvCompras.nIdProveedor=Proveedores.nIdProveedor")));
    EXPECT_TRUE(pending.contains(QStringLiteral("ProvCompras.nIdProveedor = 3 AND (ProvCompras.dPedido=0 OR ISNULL(ProvCompras.dPedido))")));
    // With an order number, the number alone selects the lines and the supplier is left out of the
    // condition.
    EXPECT_TRUE(ComprasSql::InformePedido(8, 3).contains(QStringLiteral(" ProvCompras.nPedido=8")));
    EXPECT_FALSE(ComprasSql::InformePedido(8, 3).contains(QStringLiteral("nIdProveedor = 3")));
    // A line may be deleted only while it has neither delivery note nor invoice, and 0 and NULL
    // both count as none. In the fixture's order 6 this keeps the 3 units of item 1 on note 1 and
    // leaves the single unit of item 4 deletable.
    EXPECT_EQ(ComprasSql::LineasBorrables(6),
              QStringLiteral("nPedido=6 AND (nIdAlbaran=0 OR ISNULL(nIdAlbaran)) AND (nIdFactura=0 OR ISNULL(nIdFactura))"));
    EXPECT_TRUE(ComprasSql::PedidosEmitidos(3, false).contains(QStringLiteral("(nIdFactura=0 OR ISNULL(nIdFactura))")));
    EXPECT_FALSE(ComprasSql::PedidosEmitidos(3, true).contains(QStringLiteral("(nIdAlbaran=0")));
}

TEST(ComprasImportesTest, CostAndRateGoToCentsFirstThenEachAmount)
{
    // Inputs are the amounts as typed, and the expected values are texts with two decimals, so no
    // binary fraction enters the comparison.
    struct Case
    {
        const char* units;
        const char* cost;
        const char* rate;
        qint64 wholeUnits;
        const char* pvd;
        const char* base;
        const char* tax;
        const char* total;
    };
    // In the first row 1.256 becomes 1.26, the base is 3 × 1.26 = 3.78, the tax 0.7938 becomes
    // 0.79 and the total is 4.57. Rounding only at the end would give a base of 3.77, from 3.768.
    const Case cases[] = {
        {"3", "1.256", "21", 3, "1.26", "3.78", "0.79", "4.57"},     // the cost rounded before the base
        {"7", "1.256", "21", 7, "1.26", "8.82", "1.85", "10.67"},
        {"3", "2.49", "21", 3, "2.49", "7.47", "1.57", "9.04"},
        {"1", "0.5", "21", 1, "0.50", "0.50", "0.11", "0.61"},       // 0.105: a half cent goes up
        {"1", "0.05", "21", 1, "0.05", "0.05", "0.01", "0.06"},      // 0.0105
        {"2.5", "1", "10", 2, "1.00", "2.00", "0.20", "2.20"},       // units: half to even
        {"3.5", "1", "10", 4, "1.00", "4.00", "0.40", "4.40"},
        {"2.4", "1.005", "4.125", 2, "1.01", "2.02", "0.08", "2.10"}, // .xx5 of cost and rate
        {"1", "10", "0", 1, "10.00", "10.00", "0.00", "10.00"},
        {"0", "5", "21", 0, "5.00", "0.00", "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.units) + " x " + c.cost + " at " + c.rate);
        Currency units, cost, rate;
        // The decimal point is passed explicitly, so the result does not depend on the machine's
        // locale.
        ASSERT_TRUE(Currency::tryParse(QString::fromLatin1(c.units), QLatin1Char('.'), units));
        ASSERT_TRUE(Currency::tryParse(QString::fromLatin1(c.cost), QLatin1Char('.'), cost));
        ASSERT_TRUE(Currency::tryParse(QString::fromLatin1(c.rate), QLatin1Char('.'), rate));
        const ImportesLinea l = ComprasImportes::Calcular(units, cost, rate);
        EXPECT_EQ(l.nUnidades, c.wholeUnits);
        EXPECT_EQ(l.nPvd.toString(2), QString::fromLatin1(c.pvd));
        EXPECT_EQ(l.nBaseImp.toString(2), QString::fromLatin1(c.base));
        // Tax and total are compared with four decimals to show that the stored value is rounded,
        // not just its display: a tax kept as 0.7938 would print as 0.79 but fail against 0.7900.
        EXPECT_EQ(l.nImpuestos.toString(4), QString::fromLatin1(c.tax) + QStringLiteral("00"));
        EXPECT_EQ(l.nTotal.toString(4), QString::fromLatin1(c.total) + QStringLiteral("00"));
    }
}

} // namespace
