// The program's pure parts: its command-line field, the tariff's price
// column, the grooming items' condition, and the picker's statements and
// the shapes of condition it runs.
#include "PeluqueriaArgs.h"
#include "PeluqueriaSql.h"

#include "CSelector.h"

#include <gtest/gtest.h>

namespace {

TEST(PeluqueriaArgs, TheFieldIsAPetIdOrNone)
{
    // The field counts only as a whole: surrounding blanks are ignored, but "3a" and "2.5" give 0
    // rather than 3 or 2, and a negative number is no pet either.
    const struct { const char* field; qint32 pet; } cases[] = {
        {"", 0}, {"7", 7}, {" 12 ", 12}, {"Toby", 0}, {"3a", 0}, {"-4", 0}, {"2.5", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeluqueriaArgs::PetOf(QString::fromLatin1(c.field)), c.pet) << c.field;
}

TEST(PeluqueriaSql, TheTariffPicksOneOfTheThreePriceColumns)
{
    // The result is used as a column name, which cannot be quoted like a value, so it comes from a
    // fixed set of three. Anything but 1, 2 or 3 falls back to nPvp1, and "2; DROP TABLE Clientes"
    // is not read as 2.
    const struct { const char* tariff; const char* column; } cases[] = {
        {"1", "nPvp1"}, {"2", "nPvp2"}, {"3", "nPvp3"}, {" 2 ", "nPvp2"},
        {"0", "nPvp1"}, {"4", "nPvp1"}, {"", "nPvp1"},  {"2; DROP TABLE Clientes", "nPvp1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeluqueriaSql::TarifaColumn(QString::fromLatin1(c.tariff)), QString::fromLatin1(c.column)) << c.tariff;
}

TEST(PeluqueriaSql, TheSessionsOfOnePetOldestFirst)
{
    // The left joins keep a session in the list even when its user, client or pet row no longer
    // exists. The aliases become the grid headings, and the fixture finds a session by the one
    // called Id. The nested parentheses are what Access SQL demands for several joins.
    EXPECT_EQ(PeluqueriaSql::Sesiones(5).toStdString(),
              "SELECT PeluqueriaSesiones.nIdSesion AS [Id], PeluqueriaSesiones.dSesion AS [Fecha],"
              " PeluqueriaSesiones.hSesion AS [Hora], Usuarios.sUsuario AS [Peluquero],"
              " PeluqueriaSesiones.sStatus AS [Status], PeluqueriaSesiones.sFactura AS [Factura],"
              " PeluqueriaSesiones.sDescripcion AS [Descripción] FROM ((PeluqueriaSesiones"
              " LEFT JOIN Usuarios ON PeluqueriaSesiones.nIdUsuario = Usuarios.nIdUsuario)"
              " LEFT JOIN Clientes ON PeluqueriaSesiones.nIdCliente = Clientes.nIdCliente)"
              " LEFT JOIN Mascotas ON PeluqueriaSesiones.nIdMascota = Mascotas.nIdMascota"
              " WHERE PeluqueriaSesiones.nIdMascota = 5 ORDER BY PeluqueriaSesiones.dSesion");
}

// A translation holding a quote stays one literal, and the condition is of
// a shape the picker runs.
TEST(PeluqueriaSql, TheTranslatedTypeIsQuoted)
{
    const QString where = PeluqueriaSql::GroomingItemsWhere(QStringLiteral("Groomer's"));
    EXPECT_EQ(where.toStdString(), "(sTipoProdServ='Groomer''s' OR sTipoProdServ='Peluquería') AND bActivo=true");
    EXPECT_TRUE(CSelector::CondicionAceptada(where));
    // With its quote doubled, the text stays inside one literal, 'x'' OR 1=1 --', so the dashes
    // are data and the condition is accepted. The same dashes outside a literal are refused in the
    // table of the next test.
    EXPECT_TRUE(CSelector::CondicionAceptada(PeluqueriaSql::GroomingItemsWhere(QStringLiteral("x' OR 1=1 --"))));
}

TEST(CSelector, RunsOnlyConditionsOfTheAcceptedShapes)
{
    // Accepted are comparisons of plain or bracketed columns with literals, LIKE, IN lists,
    // BETWEEN and IS NULL, joined by AND, OR and NOT within balanced parentheses. Refused are a
    // second statement, comments, an open quote or parenthesis, function calls, subqueries, UNION
    // and a comma outside a list.
    const struct { const char* where; bool accepted; } cases[] = {
        {"Clientes.nIdCliente=15", true},
        {"Proveedores.nIdProveedor = 3", true},
        {"(Clientes.sPoblacion='Vigo' OR Clientes.sPoblacion LIKE 'A%') AND NOT Mascotas.bActivo=false", true},
        {"Mascotas.nIdTipoEspecie IN (1, 2) AND Facturas.dFactura BETWEEN 20240101 AND 20241231", true},
        {"[Clientes].[sCliente] <> 'O''Neill' AND Mascotas.dBaja IS NULL", true},
        {"Clientes.nSaldo >= -12.5 AND Clientes.nIdTipoCliente IS NOT NULL", true},
        {"Clientes.nIdCliente=15; DELETE FROM Clientes", false},
        {"Clientes.nIdCliente=15 -- x", false},
        {"Clientes.nIdCliente=15 /* x */", false},
        {"Clientes.sCliente='abc", false},
        {"(Clientes.nIdCliente=1", false},
        {"Clientes.nIdCliente=1)", false},
        {"UPPER(Clientes.sCliente)='ANA'", false},
        {"Clientes.nIdCliente IN (SELECT nIdCliente FROM Mascotas)", false},
        {"1=1 UNION SELECT sClave FROM Usuarios", false},
        {"Clientes.nIdCliente, 1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSelector::CondicionAceptada(QString::fromLatin1(c.where)), c.accepted) << c.where;
}

TEST(CSelector, TheStatementOfEachKind)
{
    // The text is compared to the last blank, so spacing counts too. The test sFax<>'' also drops
    // a NULL fax, because comparing NULL is never true.
    EXPECT_EQ(CSelector::LlenarSql(CSelector::dt_Proveedores, CSelector::vl_Fax).toStdString(),
              "SELECT sProveedor,sFax FROM Proveedores WHERE (sFax<>'')  AND bActivo=true ");
    // Products carry their id in front and, unlike suppliers, are not limited to active ones. The
    // left join keeps a product that has no type.
    EXPECT_EQ(CSelector::LlenarSql(CSelector::dt_Productos, CSelector::vl_ProductoServicio).toStdString(),
              "SELECT nIdProductoServicio,sProductoServicio,sTipoProdServ  FROM ProductosServicios LEFT JOIN "
              "TipoProdServ ON ProductosServicios.nIdTipoProdServ=TipoProdServ.nIdTipoProdServ WHERE "
              "(sProductoServicio<>'') ");
    // An unknown list or value kind gives an empty statement instead of a broken one.
    EXPECT_TRUE(CSelector::LlenarSql(4, 0).isEmpty());
    EXPECT_TRUE(CSelector::LlenarSql(0, 7).isEmpty());
}

} // namespace
