// Column figures over the grid's whole query and the year-by-month table of
// a yearly figures table, on both engines.
#include "GridFixture.h"

#include "Q4Controls/CEntry.h"

namespace {

using GridStats = GridFixture;

// Two years of monthly figures: 2023 with every month 1 to 12, 2024 with
// only its first quarter (the other months NULL).
void createVentas(CAdo& ado)
{
    // Pads the month to two digits, so the fields run from nMes01 to nMes12. SQL_Stats is later
    // given only the common part, "nMes".
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << QStringLiteral("nMes%1 FLOAT").arg(m, 2, 10, QLatin1Char('0'));
    ado.Execute(QStringLiteral("CREATE TABLE Ventas (nAnio INT PRIMARY KEY, ") + months.join(QStringLiteral(", "))
                + QLatin1Char(')'));
    QStringList names;
    QStringList values;
    for (int m = 1; m <= 12; ++m) {
        names << QStringLiteral("nMes%1").arg(m, 2, 10, QLatin1Char('0'));
        // Each month's figure equals its number, so the year adds up to 12 * 13 / 2 = 78, the
        // total expected in the grid.
        values << QString::number(m);
    }
    ado.Execute(QStringLiteral("INSERT INTO Ventas (nAnio, %1) VALUES (2023, %2)")
                    .arg(names.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
    ado.Execute(QStringLiteral("INSERT INTO Ventas (nAnio, nMes01, nMes02, nMes03) VALUES (2024, 10, 10, 10)"));
}

TEST_P(GridStats, ColumnFiguresCoverTheWholeQuery)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    // Filling the grid does not compute the figures. Until ColStats_SetAll runs, a request answers
    // 0 and raises no error.
    EXPECT_EQ(gd.ColStats(QStringLiteral("Saldo"), cs_Sum), 0) << "nothing computed yet";

    list->sql = QStringLiteral("SELECT nIdCliente AS [Id], sCliente AS [Cliente], sPoblacion AS [Población], nSaldo AS [Saldo], "
                               "bActivo AS [Activo], dAlta AS [Alta] FROM Clientes WHERE nIdCliente <= 20 ORDER BY sCliente");
    // The new query has to be fetched before the figures are computed, so that they cover its 20
    // records.
    gd.SendData_Db_To_Grid();
    gd.ColStats_SetAll();
    // Saldo of client i is (i % 100) * 1.25; Alta 20240101 + i % 28.
    double sum = 0;
    // Below client 100 the remainder is the number itself, so the sum is 210 * 1.25 = 262.5.
    for (int i = 1; i <= 20; ++i)
        sum += i * 1.25;
    struct Case
    {
        QVariant column;
        eColStats figure;
        double expected;
    };
    // A column is given by title or by number. A text column still counts its records but has 0 as
    // sum and maximum, and column 99, which does not exist, gives 0 too. The dates run from
    // 20240101 + 1 to 20240101 + 20.
    const Case cases[] = {
        {QStringLiteral("Saldo"), cs_Sum, sum},
        {4, cs_Max, 25.0},
        {4, cs_Min, 1.25},
        {4, cs_Count, 20},
        {QStringLiteral("Cliente"), cs_Max, 0},
        {QStringLiteral("Cliente"), cs_Sum, 0},
        {QStringLiteral("Cliente"), cs_Count, 20},
        {QStringLiteral("Alta"), cs_Max, 20240121},
        {QStringLiteral("Alta"), cs_Min, 20240102},
        {99, cs_Sum, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column.toString().toStdString() + " " + std::to_string(c.figure));
        EXPECT_DOUBLE_EQ(gd.ColStats(c.column, c.figure), c.expected);
    }
}

TEST_P(GridStats, MonthlyFiguresShowYearTotalAndMonthTitles)
{
    createVentas(ado);
    auto list = std::make_unique<ClientesList>();
    list->show();
    CGrid& gd = *list->gd_fgClientes;
    // Besides returning the query, the call switches the grid to its figures layout, which the
    // checks before the fetch confirm.
    list->sql = gd.SQL_Stats(QStringLiteral("Ventas"), QStringLiteral("nAnio"), QStringLiteral("nMes"),
                             QStringLiteral("nAnio > 2000"), QStringLiteral("nAnio"));
    // Adding NULL to a number gives NULL in SQL, so each month is replaced by 0 when empty.
    // Parameter 0 expects this written with IIF, and parameter 1 with the two-argument ISNULL.
    const QString total = GetParam() == 0 ? QStringLiteral("IIF(ISNULL(nMes01),0,nMes01)+IIF(ISNULL(nMes02),0,nMes02)")
                                          : QStringLiteral("ISNULL(nMes01,0)+ISNULL(nMes02,0)");
    EXPECT_TRUE(list->sql.startsWith(QStringLiteral("SELECT nAnio AS [Año],  (") + total)) << list->sql.toStdString();
    EXPECT_TRUE(list->sql.endsWith(QStringLiteral("nMes12 AS [12] FROM Ventas WHERE nAnio > 2000 ORDER BY nAnio")));
    EXPECT_TRUE(gd.bStatsGrid());
    EXPECT_FALSE(gd.EditableCells());
    EXPECT_TRUE(gd.DontPutLastEmptyRow());
    const QString widths = gd.ColsWidthPercent();

    gd.SendData_Db_To_Grid();
    FlexGrid& fg = *list->fgClientes;
    // Column 0, the year, the total and twelve months.
    ASSERT_EQ(fg.Cols(), 15);
    ASSERT_EQ(fg.Rows(), 3) << "titles and two years, no empty last row";
    EXPECT_EQ(gd.ColsFixed(), 3);
    const QStringList titles{"Año", "Total", "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
    for (int c = 1; c < fg.Cols(); ++c)
        EXPECT_EQ(fg.TextMatrix(0, c), titles[c - 1]);
    EXPECT_EQ(fg.TextMatrix(1, 1), QStringLiteral("2023"));
    EXPECT_EQ(fg.TextMatrix(1, 2), QStringLiteral("78"));
    EXPECT_EQ(fg.TextMatrix(2, 2), QStringLiteral("30")) << "NULL months add nothing to the total";
    EXPECT_EQ(fg.TextMatrix(2, 3), QStringLiteral("10"));
    EXPECT_EQ(fg.TextMatrix(2, 14), QString()) << "a NULL month stays empty";

    // A second call builds the SQL again and keeps the first call's layout.
    gd.SQL_Stats(QStringLiteral("Ventas"), QStringLiteral("nAnio"), QStringLiteral("nMes"), QStringLiteral("1 = 1"),
                 QStringLiteral("nAnio DESC"), QString(), 5);
    // The second call passed a different condition, order and two more arguments, so equal widths
    // mean that the layout was not built again.
    EXPECT_EQ(gd.ColsWidthPercent(), widths);
    EXPECT_EQ(gd.ColsFixed(), 3);

    // Only whole numbers 1 to 12 become month titles.
    fg.setTextMatrix(0, 3, QStringLiteral("13"));
    fg.setTextMatrix(0, 4, QStringLiteral("1,5"));
    // Column 5 stood for March. It becomes "Dic" because the title follows the number in the cell,
    // not the column's position.
    fg.setTextMatrix(0, 5, QStringLiteral("12"));
    gd.ColsNumbersAsMonths();
    EXPECT_EQ(fg.TextMatrix(0, 3), QStringLiteral("13"));
    EXPECT_EQ(fg.TextMatrix(0, 4), QStringLiteral("1,5"));
    EXPECT_EQ(fg.TextMatrix(0, 5), QStringLiteral("Dic"));
    EXPECT_EQ(fg.TextMatrix(0, 1), QStringLiteral("Año"));
}

INSTANTIATE_TEST_SUITE_P(Engines, GridStats, ::testing::Values(0, 1), engineName);

} // namespace
