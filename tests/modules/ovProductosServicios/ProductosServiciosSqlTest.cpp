// The catalogue list's statement for each state of its boxes, run on both
// engines over the small catalogue.
#include "CatalogoFixture.h"
#include "ProductosServiciosSql.h"

#include "G.h"

#include "CAdo.h"
#include "VbConvert.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ProductosServiciosQuery : public CatalogoFixture
{
};

// Ids compare as numbers, since as text "10" would come before "2". Sorting also means these tests
// say nothing about the order in which the statement returns its rows.
QStringList sortedIds(QStringList ids)
{
    std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return ids;
}

TEST_P(ProductosServiciosQuery, EachStateOfTheBoxesListsItsRows)
{
    const struct { bool todos, luz, pendiente; const char* ids; } cases[] = {
        {false, false, false, "1,2,3,6,7"},  // active, non-utility
        {false, true, false, "4"},           // active utility services
        {true, false, false, "1,2,3,5,6,7"}, // inactive rows of the kind too
        {true, true, false, "4,8"},
        {false, false, true, "1,2,3,4,6,7"}, // a named product: every active row
        {false, true, true, "1,2,3,4,6,7"},
        {true, false, true, "1,2,3,4,5,6,7,8"},
    };
    for (const auto& c : cases) {
        ProductosServiciosFiltro f;
        f.bTodos = c.todos;
        f.bLuzAguaTelefono = c.luz;
        f.bArgumentoPendiente = c.pendiente;
        const QStringList ids = sortedIds(column(ProductosServiciosSql::Build(f)));
        EXPECT_EQ(ids.join(QLatin1Char(',')).toStdString(), c.ids)
            << "todos " << c.todos << " luz " << c.luz << " pendiente " << c.pendiente;
    }
}

TEST_P(ProductosServiciosQuery, ARowShowsItsCodeNameSupplierTypeFlagAndStock)
{
    // The extra condition can simply be appended because the default filter's statement ends
    // inside its WHERE clause. Anything placed after that clause would break this.
    const QString sql = ProductosServiciosSql::Build({}) + QStringLiteral(" AND ProductosServicios.nIdProductoServicio=2");
    const AdoRows rows = G::Ado().GetRows(sql);
    // GetRows is indexed by field first and record second, so 7 is the number of columns, and
    // value(0) below takes each column's first record.
    ASSERT_EQ(rows.size(), 7);
    QStringList row;
    for (const QVector<QVariant>& field : rows)
        row << vbText(field.value(0));
    EXPECT_EQ(row.mid(0, 5), QStringList({"2", "PA2", "Pienso Adulto", "D'Agostino", "Piensos"}));
    // The flag is read as a boolean, not compared as text with the other columns.
    EXPECT_FALSE(vbToBool(rows[5].value(0)));
    EXPECT_EQ(row[6], QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ProductosServiciosQuery, ::testing::Values(0, 1));

} // namespace
