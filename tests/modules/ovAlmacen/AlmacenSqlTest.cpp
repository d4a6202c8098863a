// The stock list's statement for each state of its filters, run on both
// engines over the small catalogue: the products listed and the units
// still on order; and the reading of a typed number.
#include "AlmacenSql.h"
#include "CatalogoFixture.h"

#include "G.h"

#include "CAdo.h"
#include "VbConvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The fixture supplies the connection and the catalogue; this class adds a compact text for a
// result, such as "1:8,2:0,6:". An empty text after the colon is kept apart from a 0.
class AlmacenQuery : public CatalogoFixture
{
protected:
    // Id -> pending units text, in id order.
    QStringList listed(const AlmacenFiltro& f)
    {
        // The result is indexed by column first and row second: column 0 is the id and column 8
        // the pending units. A change in the order of the selected columns breaks this.
        const AdoRows rows = G::Ado().GetRows(AlmacenSql::Build(f));
        // With no records there is no column 0 to ask for its size.
        QStringList out;
        if (rows.isEmpty())
            return out;
        for (int r = 0; r < rows[0].size(); ++r)
            out << vbText(rows[0][r]) + QLatin1Char(':') + vbText(rows[8][r]);
        // Sorts by the id as a number, not as text, so that 10 would follow 2. The order the
        // statement itself gives is therefore not tested here.
        std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
            return a.section(QLatin1Char(':'), 0, 0).toInt() < b.section(QLatin1Char(':'), 0, 0).toInt();
        });
        return out;
    }
};

TEST_P(AlmacenQuery, EachFilterListsItsProductsWithTheUnitsStillOnOrder)
{
    // Gives product 6 a count, so that the two inventory filters split the default list: 6 on one
    // side, 1 and 2 on the other.
    exec(QStringLiteral("UPDATE ProductosServicios SET nInventario=12 WHERE nIdProductoServicio=6"));
    // A bound is read up to where its number ends: "3 uds" is 3 and "10.5x" is 10.5, which drops
    // product 2 with its stock of 2. Text with no number counts as 0. As a lower bound that equals
    // the default list; as an upper bound it leaves nothing. Product 7 has negative stock and
    // needs a lower bound below zero to appear.
    const struct { const char* what; std::function<void(AlmacenFiltro&)> set; const char* rows; } cases[] = {
        // Services, inactive products and negative stock stay out; order
        // lines count unless their delivery note raised the stock.
        {"defaults", [](AlmacenFiltro&) {}, "1:8,2:0,6:"},
        {"below the minimum", [](AlmacenFiltro& f) { f.bBajoMinimos = true; }, "2:0"},
        {"pending orders", [](AlmacenFiltro& f) { f.bPedidos = true; }, "1:8"},
        {"with a count", [](AlmacenFiltro& f) { f.nInventario = AlmacenFiltro::inv_Con; }, "6:"},
        {"without a count", [](AlmacenFiltro& f) { f.nInventario = AlmacenFiltro::inv_Sin; }, "1:8,2:0"},
        {"supplier with an apostrophe", [](AlmacenFiltro& f) { f.sProveedor = QStringLiteral("D'Ago"); }, "2:0"},
        {"accented name in other case", [](AlmacenFiltro& f) { f.sProdServ = QStringLiteral("água"); }, "6:"},
        {"type", [](AlmacenFiltro& f) { f.sTipo = QStringLiteral("vac"); }, "1:8"},
        {"a negative from bound", [](AlmacenFiltro& f) { f.sStockDesde = QStringLiteral("-5"); }, "1:8,2:0,6:,7:"},
        {"bounds with text after the number", [](AlmacenFiltro& f) {
             f.sStockDesde = QStringLiteral("3 uds");
             f.sStockHasta = QStringLiteral("10.5x");
         }, "1:8,6:"},
        {"a from bound that is no number", [](AlmacenFiltro& f) { f.sStockDesde = QStringLiteral("abc"); },
         "1:8,2:0,6:"},
        {"a to bound that is no number", [](AlmacenFiltro& f) { f.sStockHasta = QStringLiteral("abc"); }, ""},
    };
    for (const auto& c : cases) {
        AlmacenFiltro f;
        // The statement is written for one engine, so the filter must carry the number of the
        // connection it will run on.
        f.nEngine = G::Ado().Engine();
        c.set(f);
        EXPECT_EQ(listed(f).join(QLatin1Char(',')).toStdString(), c.rows) << c.what;
    }
}

TEST_P(AlmacenQuery, AProductWhoseLinesWereAllReceivedIsNotListedWithPendingOrders)
{
    // Lines on delivery note 1 now count as received, and the next statement removes the lines
    // that have no delivery note. Nothing is left on order for product 1.
    exec(QStringLiteral("UPDATE ProvAlbaranes SET bStockActualizado=true WHERE nIdAlbaran=1"));
    exec(QStringLiteral("DELETE FROM ProvCompras WHERE nIdAlbaran=0"));
    AlmacenFiltro f;
    f.nEngine = G::Ado().Engine();
    // Without the filter product 1 is still listed, now with 0 units. Switching the filter on must
    // then drop it rather than list a zero.
    EXPECT_EQ(listed(f).join(QLatin1Char(',')), QStringLiteral("1:0,2:0,6:"));
    f.bPedidos = true;
    EXPECT_EQ(listed(f), QStringList());
}

// What is typed into a name box is looked for as it is: no character of it
// works as a wildcard, a digit or a list of characters on either engine.
TEST_P(AlmacenQuery, TypedCharactersAreMatchedLiterally)
{
    // Several names are decoys that a wildcard would catch: "500 ml" for "50%", "axb" for "a_b",
    // "Collar" for "[Clientes]" read as a list of characters, and "21 Champú" for "#1" read as a
    // digit and a 1.
    const char* const names[] = {"50% dto", "500 ml", "a_b", "axb", "[Clientes] lista", "Collar", "#1 Champú",
                                 "21 Champú", "Gel!", "Gel*", "Gel?"};
    // Active products with a stock of 1 pass the default filters, so the name alone decides. The
    // names go into the statement as they are, which works because none holds an apostrophe.
    for (const char* name : names)
        exec(QStringLiteral("INSERT INTO ProductosServicios (bActivo, bProducto, bVacuna, bLuzAguaTelefono, "
                            "sProductoServicio, nStockActual, nStockMinimo) VALUES (true, true, false, false, '")
             + QString::fromUtf8(name) + QStringLiteral("', 1, 0)"));
    // "#1/1/2020#" has the shape of a date literal and must be looked for as plain text, which
    // finds nothing. "gel" shows that part of a name in another case is still enough.
    const struct { const char* typed; QStringList found; } cases[] = {
        {"50%", {QStringLiteral("50% dto")}},
        {"a_b", {QStringLiteral("a_b")}},
        {"[Clientes]", {QStringLiteral("[Clientes] lista")}},
        {"#1", {QStringLiteral("#1 Champú")}},
        {"#1/1/2020#", {}},
        {"Gel!", {QStringLiteral("Gel!")}},
        {"Gel*", {QStringLiteral("Gel*")}},
        {"Gel?", {QStringLiteral("Gel?")}},
        {"gel", {QStringLiteral("Gel!"), QStringLiteral("Gel*"), QStringLiteral("Gel?")}},
    };
    for (const auto& c : cases) {
        AlmacenFiltro f;
        f.nEngine = G::Ado().Engine();
        f.sProdServ = QString::fromUtf8(c.typed);
        const AdoRows rows = G::Ado().GetRows(AlmacenSql::Build(f));
        QStringList found;
        // Column 2 is the product's name.
        if (!rows.isEmpty())
            for (const QVariant& v : rows[2])
                found << vbText(v);
        // The expected lists are in this same order, so "Gel!", "Gel*" and "Gel?" compare equal
        // whatever order the engine returned.
        found.sort();
        EXPECT_EQ(found, c.found) << c.typed;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, AlmacenQuery, ::testing::Values(0, 1));

TEST(AlmacenNumbers, TheLeadingNumberOfATextAndTheBoundItGives)
{
    // Leading spaces are skipped and reading stops at the first character that cannot belong to
    // the number. The point is the decimal sign and the comma is not, so "1,5" gives 1. A lone "-"
    // holds no number. Where there is none, the first function returns nothing while the second
    // falls back to "0".
    const struct { const char* text; std::optional<double> number; const char* bound; } cases[] = {
        {"12", 12, "12"},       {" 7 unidades", 7, "7"}, {"2.5", 2.5, "2.5"}, {"-3", -3, "-3"},
        {"4.", 4, "4"},         {"1,5", 1, "1"},          {"", std::nullopt, "0"}, {"abc", std::nullopt, "0"},
        {"-", std::nullopt, "0"}, {".5", 0.5, "0.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlmacenSql::LeadingNumber(QString::fromLatin1(c.text)), c.number) << c.text;
        EXPECT_EQ(AlmacenSql::Bound(QString::fromLatin1(c.text)).toStdString(), c.bound) << c.text;
    }
    // The conditional is spelled differently for each engine: IIF for 0, CASE for 1.
    EXPECT_TRUE(AlmacenSql::Pendientes(0).startsWith(QStringLiteral("IIF(")));
    EXPECT_TRUE(AlmacenSql::Pendientes(1).startsWith(QStringLiteral("CASE WHEN")));
}

} // namespace
