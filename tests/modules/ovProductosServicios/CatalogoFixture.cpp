/*
 * Gives each test a freshly built catalogue and short ways to run SQL and read the outcome as
 * text. SetUp() lets ClinicFixture prepare the clinic first, then drops and creates the catalogue
 * tables from the suite's schema, and last inserts the rows in their written order. Every
 * statement goes through G::Ado(), so it runs on the engine the test is set up for. Reading is
 * layered: value() takes the first text of column(), which takes the first column of GetRows().
 */
#include "CatalogoFixture.h"

#include "G.h"

#include "CAdo.h"
#include "SchemaDefinition.h"
#include "VbConvert.h"

namespace {

// Each name must be a table of the suite's schema, because SetUp() dereferences what
// schema.table() returns for it.
const char* const catalogueTables[] = {"ProductosServicios", "Proveedores", "TipoProdServ", "ProvCompras",
                                       "ProvAlbaranes", "ProvFacturas", "ProvFacturasItems", "Facturas",
                                       "FacturasItems"};

// No row states its own id: the tables are new, so the ids follow the order of insertion, and a
// row put in the middle renumbers those after it. Later rows count on that: nIdProveedor 2 is
// D'Agostino, the second supplier, and nIdAlbaran 2 is the second note, the one with its stock
// raised, while 0 means no note yet. The doubled quote in D''Agostino is SQL for a single one.
const char* const catalogueRows[] = {
    "INSERT INTO TipoProdServ (sTipoProdServ) VALUES ('Vacunas')",
    "INSERT INTO TipoProdServ (sTipoProdServ) VALUES ('Piensos')",
    "INSERT INTO TipoProdServ (sTipoProdServ) VALUES ('Servicios')",
    "INSERT INTO Proveedores (bActivo, sProveedor) VALUES (true, 'Lab Norte')",
    "INSERT INTO Proveedores (bActivo, sProveedor) VALUES (true, 'D''Agostino')",
    "INSERT INTO Proveedores (bActivo, sProveedor) VALUES (false, 'Proveedor Baja')",
    "INSERT INTO ProductosServicios (bActivo, bProducto, bVacuna, bLuzAguaTelefono, sCodigo, sProductoServicio, "
    "nIdTipoProdServ, nIdProveedor, nStockActual, nStockMinimo, nPvp1, nPvp2, nPvp3, nPorcIpto, nPvd, "
    "nUltimoPrecio, nUltimaCanti, nCadencia, nEdad, nEdadMaxima, nIdTipoEspecie, sObservaciones) "
    "VALUES (true, true, true, false, 'VR1', 'Vacuna Rabia', 1, 1, 10, 5, 25.5, 24, 22.75, 21, 12.5, 12, 20, 365, 3, "
    "15, 1, 'Anual')",
    "INSERT INTO ProductosServicios (bActivo, bProducto, bVacuna, bLuzAguaTelefono, sCodigo, sProductoServicio, "
    "nIdTipoProdServ, nIdProveedor, nStockActual, nStockMinimo) "
    "VALUES (true, true, false, false, 'PA2', 'Pienso Adulto', 2, 2, 2, 5)",
    "INSERT INTO ProductosServicios (bActivo, bProducto, bVacuna, bLuzAguaTelefono, sCodigo, sProductoServicio, "
    "nIdTipoProdServ, nStockActual, nStockMinimo) VALUES (true, false, false, false, 'CON', 'Consulta', 3, 0, 0)",
    "INSERT INTO ProductosServicios (bActivo, bProducto, bVacuna, bLuzAguaTelefono, sCodigo, sProductoServicio, "
    "nStockActual, nStockMinimo) VALUES (true, false, false, true, 'LUZ', 'Luz', 0, 0)",
    "INSERT INTO ProductosServicios (bActivo, bProducto, bVacuna, bLuzAguaTelefono, sCodigo, sProductoServicio, "
    "nIdTipoProdServ, nIdProveedor, nStockActual, nStockMinimo) "
    "VALUES (false, true, false, false, 'CV5', 'Collar Viejo', 2, 1, 3, 0)",
    "INSERT INTO ProductosServicios (bActivo, bProducto, bVacuna, bLuzAguaTelefono, sCodigo, sProductoServicio, "
    "nIdTipoProdServ, nIdProveedor, nStockActual, nStockMinimo) "
    "VALUES (true, true, false, false, 'AO6', 'Água Oxigenada', 2, 1, 4, 0)",
    "INSERT INTO ProductosServicios (bActivo, bProducto, bVacuna, bLuzAguaTelefono, sCodigo, sProductoServicio, "
    "nIdTipoProdServ, nIdProveedor, nStockActual, nStockMinimo) "
    "VALUES (true, true, false, false, 'CH7', 'Champú', 2, 1, -2, 0)",
    "INSERT INTO ProductosServicios (bActivo, bProducto, bVacuna, bLuzAguaTelefono, sCodigo, sProductoServicio, "
    "nStockActual, nStockMinimo) VALUES (false, false, false, true, 'TEL', 'Teléfono Viejo', 0, 0)",
    "INSERT INTO ProvAlbaranes (bStockActualizado, nIdProveedor) VALUES (false, 1)",
    "INSERT INTO ProvAlbaranes (bStockActualizado, nIdProveedor) VALUES (true, 1)",
    "INSERT INTO ProvCompras (nUnidades, nIdProductoServicio, nIdAlbaran, nIdProveedor) VALUES (5, 1, 0, 1)",
    "INSERT INTO ProvCompras (nUnidades, nIdProductoServicio, nIdAlbaran, nIdProveedor) VALUES (3, 1, 1, 1)",
    "INSERT INTO ProvCompras (nUnidades, nIdProductoServicio, nIdAlbaran, nIdProveedor) VALUES (4, 1, 2, 1)",
    "INSERT INTO ProvCompras (nUnidades, nIdProductoServicio, nIdAlbaran, nIdProveedor) VALUES (6, 2, 2, 2)",
};

} // namespace

void CatalogoFixture::SetUp()
{
    ClinicFixture::SetUp();
    // A fatal failure in the base SetUp() only returns from that function. Without this check the
    // code would go on to use a database that may not be ready.
    if (HasFatalFailure())
        return;
    CAdo& ado = G::Ado();
    // Static, so the schema is read from the resources once per test process and not again for
    // every test.
    static const SchemaDefinition schema = SchemaDefinition::fromResources();
    for (const char* name : catalogueTables) {
        const QString table = QString::fromLatin1(name);
        // Dropping first removes rows and columns left by an earlier set-up, so that the table
        // starts empty and its ids start at 1.
        if (ado.TableExists(table))
            ado.Execute(QStringLiteral("DROP TABLE ") + table);
        ado.Execute(SchemaDefinition::createTableStatement(*schema.table(table)));
    }
    // Some rows hold accented names such as 'Champú', hence fromUtf8(); the table names above are
    // plain ASCII.
    for (const char* sql : catalogueRows)
        ado.Execute(QString::fromUtf8(sql));
}

void CatalogoFixture::exec(const QString& sql)
{
    G::Ado().Execute(sql);
}

// GetRows() is indexed by column first and by record second, so rows.first() is the first column
// of all records. A query without records gives an empty list, which is tested before first() is
// called.
QStringList CatalogoFixture::column(const QString& sql)
{
    QStringList texts;
    const AdoRows rows = G::Ado().GetRows(sql);
    if (!rows.isEmpty())
        for (const QVariant& v : rows.first())
            texts << vbText(v);
    return texts;
}

// Returns an empty text when there is no record, so an empty result does not tell a missing row
// from an empty field.
QString CatalogoFixture::value(const QString& sql)
{
    const QStringList texts = column(sql);
    return texts.isEmpty() ? QString() : texts.first();
}
