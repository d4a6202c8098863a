// The yearly statistics of a product over seven years of supplier-invoice
// and sale lines, on both engines: the five years shown, their differences
// (also for a year without sales), a line without its invoice, decimal
// amounts, both languages, the chart's table, and the message when nothing
// was ever bought.
#include "CatalogoFixture.h"

#include "Estad.h"
#include "EstadDatos.h"

#include "G.h"

#include "CAdo.h"
#include "ChartControl.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Adds invoices and their lines for product 1 to the catalogue. The figures expected by the tests
// are sums of the rows inserted here.
class Statistics : public CatalogoFixture
{
protected:
    void SetUp() override
    {
        CatalogoFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Supplier invoices of 2018 to 2024 (2024 the current year here),
        // sale invoices of 2023 and 2024.
        const int years[] = {2024, 2023, 2022, 2021, 2019, 2018};
        // The date is a number of the form yyyymmdd: 2024 * 10000 + 115 = 20240115. The ids follow
        // the array, so invoice 1 is of 2024, 4 of 2021, 5 of 2019 and 6 of 2018; 2020 has none.
        for (int year : years)
            exec(QStringLiteral("INSERT INTO ProvFacturas (dFactura, nIdProveedor) VALUES (%1, 1)").arg(year * 10000 + 115));
        // Two lines of invoice 1 have to be added up: 10 + 2 = 12 units and 100.5 + 20 = 120.5.
        // Invoices 5 and 6 fall outside the five years 2020 to 2024.
        const struct { int invoice; double units; double base; } bought[] = {
            {1, 10, 100.5}, {1, 2, 20}, {2, 4, 40.1}, {3, 1, 9.99}, {4, 3, 30}, {5, 7, 70}, {6, 9, 90},
            {99, 50, 500},  // its invoice is gone: no year
        };
        // arg() writes a double with a decimal point whatever the locale, which SQL needs; a
        // decimal comma would split the value in two.
        for (const auto& b : bought)
            exec(QStringLiteral("INSERT INTO ProvFacturasItems (nIdFactura, nIdProductoServicio, nUnidades, nBaseImp) "
                                "VALUES (%1, 1, %2, %3)")
                     .arg(b.invoice)
                     .arg(b.units)
                     .arg(b.base));
        exec(QStringLiteral("INSERT INTO Facturas (dFactura, nIdCliente) VALUES (20240220, 1)"));
        exec(QStringLiteral("INSERT INTO Facturas (dFactura, nIdCliente) VALUES (20231103, 1)"));
        // Sale invoice 1 is of 2024 and gives 5 + 1 = 6 units and 127.5 + 25.5 = 153; invoice 2 is
        // of 2023. The line with invoice 0 has no date and must not be counted.
        const struct { int invoice; double units; double base; } sold[] = {
            {1, 5, 127.5}, {1, 1, 25.5}, {2, 8, 204}, {0, 3, 76.5},  // the last one pending, no invoice
        };
        for (const auto& s : sold)
            exec(QStringLiteral("INSERT INTO FacturasItems (nIdFactura, nIdProductoServicio, nUnidades, nBaseImp) "
                                "VALUES (%1, 1, %2, %3)")
                     .arg(s.invoice)
                     .arg(s.units)
                     .arg(s.base));
    }
};

TEST_P(Statistics, FiveYearsOfPurchasesSalesAndTheirDifferences)
{
    // The same texts are expected in both languages, so the decimal comma must not depend on the
    // language.
    for (const char* lang : {"es", "en"}) {
        G::Ado().setLang(QString::fromLatin1(lang));
        const EstadDatos datos = CargarDatos(G::Ado(), 1, 2024);
        ASSERT_TRUE(datos.bHayCompras) << lang;
        ASSERT_EQ(datos.filas.size(), 5);
        // Units and amount bought, units and amount sold, then the two differences, which run in
        // opposite directions. Units are bought minus sold, amounts are sold minus bought: for
        // 2024, 12 - 6 = 6 and 153 - 120.5 = 32.5; for 2023, 4 - 8 = -4 and 204 - 40.1 = 163.9.
        const QStringList expected[] = {
            {"12", "120,50", "6", "153,00", "6", "32,50"},
            {"4", "40,10", "8", "204,00", "-4", "163,90"},
            {"1", "9,99", "0", "0,00", "1", "-9,99"},  // purchases and no sales
            {"3", "30,00", "0", "0,00", "3", "-30,00"},
            {"0", "0,00", "0", "0,00", "0", "0,00"},    // 2020: nothing at all
        };
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(datos.filas[k], expected[k]) << lang << " row " << k;

        // The chart gets the amounts as numbers, not as formatted texts, and leaves the units out.
        // Its year labels begin with a space.
        const ChartTable table = datos.TablaChart();
        ASSERT_EQ(table.size(), 5);
        EXPECT_EQ(table[0], QVariantList({QStringLiteral(" 2024"), 120.5, 153.0, 32.5}));
        EXPECT_EQ(table[2], QVariantList({QStringLiteral(" 2022"), 9.99, 0.0, -9.99}));
        EXPECT_EQ(table[4][0].toString(), QStringLiteral(" 2020"));
    }
}

// Bought only six years ago: the five rows are zeros, which the window
// shows; only a product never bought is refused.
TEST_P(Statistics, OnlyAProductNeverBoughtHasNothingToShow)
{
    // Asks for 2026 to 2030, while the last purchase is of 2024. bHayCompras looks at purchases of
    // any year, so it stays true although every figure is zero.
    const EstadDatos old = CargarDatos(G::Ado(), 1, 2030);
    ASSERT_TRUE(old.bHayCompras);
    for (const QStringList& row : old.filas)
        EXPECT_EQ(row, QStringList({"0", "0,00", "0", "0,00", "0", "0,00"}));

    // Product 2 has no supplier-invoice line, so this sale is its only movement.
    exec(QStringLiteral("INSERT INTO FacturasItems (nIdFactura, nIdProductoServicio, nUnidades, nBaseImp) "
                        "VALUES (1, 2, 1, 10)"));
    EXPECT_FALSE(CargarDatos(G::Ado(), 2, 2024).bHayCompras) << "sales alone are not enough";

    // Supplies the translation that the English pass expects, found by its Spanish text.
    exec(QStringLiteral("INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('No hay datos para este "
                        "producto/servicio', 'There is no data for this product/service', 'Não há dados para este produto/serviço')"));
    for (const auto& [lang, text] : {std::pair{"es", "No hay datos para este producto/servicio"},
                                     std::pair{"en", "There is no data for this product/service"}}) {
        G::Ado().setLang(QString::fromLatin1(lang));
        // A new window and a new log for each language, so the notice of one pass cannot satisfy
        // the check of the next.
        Estad window;
        NoticeLog log;
        EXPECT_FALSE(window.Cargar(2, 2024));
        EXPECT_TRUE(log.contains(QString::fromUtf8(text))) << log.text().toStdString();
    }
}

TEST_P(Statistics, TheWindowShowsTheYearsTheFiguresAndTheChartOfTheAmounts)
{
    Estad window;
    window.show();
    // Loading comes before drawing, because the chart is drawn from the loaded figures.
    ASSERT_TRUE(window.Cargar(1, 2024));
    window.DibujarChart(QString(), ChartControl::ct_2dBar);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(window.lYear[k]->text(), QString::number(2024 - k));
    // The first index is the year's row and the second the column, both from 0: [1][3] is the
    // amount sold in 2023, and [2][5] the difference of amounts in 2022.
    EXPECT_EQ(window.Datos[1][3]->text(), QStringLiteral("204,00"));
    EXPECT_EQ(window.Datos[2][5]->text(), QStringLiteral("-9,99"));
    ASSERT_TRUE(window.MSChart1);
    EXPECT_TRUE(window.MSChart1->isVisible());
    EXPECT_EQ(window.MSChart1->chartType(), ChartControl::ct_2dBar);
    EXPECT_EQ(window.MSChart1->categories(),
              QStringList({" 2024", " 2023", " 2022", " 2021", " 2020"}));
    EXPECT_EQ(window.MSChart1->seriesCount(), 3);
    // Series count from 1 in the order bought, sold, difference. Number 2 is therefore the sales
    // and number 3 the differences, where 2021 gives 0 - 30 = -30.
    EXPECT_EQ(window.MSChart1->seriesValues(2), QList<double>({153, 204, 0, 0, 0}));
    EXPECT_EQ(window.MSChart1->seriesValues(3), QList<double>({32.5, 163.9, -9.99, -30, 0}));
}

INSTANTIATE_TEST_SUITE_P(Engines, Statistics, ::testing::Values(0, 1));

} // namespace
