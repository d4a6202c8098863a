/*
 * Builds the purchasing data that the suite's tests run against. For each test the base class sets
 * up the clinic first, then the purchasing tables are dropped, created again from the schema and
 * filled by a fixed list of statements, so no test sees another's rows. The rows carry no ids of
 * their own and refer to each other by position, which makes the order of the statements part of
 * the data. Small query helpers let a test change the tables or read a column, a value or a count
 * back.
 */
#include "ComprasFixture.h"

#include "GCompras.h"

#include "G.h"

#include "CAdo.h"
#include "SchemaDefinition.h"
#include "VbConvert.h"

namespace {

// Runs during static initialisation; the constant exists so that the registration happens without
// a call from any test. The lambda puts the receiving state back to its empty values, since these
// globals outlive a single test.
const bool resetRegistered = ClinicFixture::AddSessionReset([] {
    G::nIdProveedorCompra = 0;
    G::bRecibirComoAlbaran = false;
    G::dPedidoRecibir = 0;
    G::nPedidoRecibir = 0;
    G::sFechaDocRecibido.clear();
    G::sNumeroDocRecibido.clear();
    G::gnAlbaranesMarcados.clear();
    G::sAlbaranesMarcados.clear();
});

// Tables rebuilt for each test. ConfiguracionSucursales is filled below but is not listed here, so
// it has to exist already when the rows go in.
const char* const purchasingTables[] = {"ProductosServicios", "Proveedores",   "TipoProdServ",
                                        "ProvCompras",        "ProvAlbaranes", "ProvAlbaranesItems",
                                        "ProvFacturas",       "ProvFacturasItems", "ConfiguracionEmpresa"};

const char* const purchasingRows[] = {
    "INSERT INTO ConfiguracionEmpresa (sNombre) VALUES ('Clínica Sol')",
    "INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (1, 'sTelefono1', '986 111 222')",
    "INSERT INTO TipoProdServ (sTipoProdServ) VALUES ('Vacunas')",
    "INSERT INTO TipoProdServ (sTipoProdServ) VALUES ('Piensos')",
    "INSERT INTO TipoProdServ (sTipoProdServ) VALUES ('Servicios')",
    "INSERT INTO Proveedores (bActivo, sProveedor) VALUES (false, 'Lab Norte')",
    "INSERT INTO Proveedores (bActivo, sProveedor) VALUES (true, 'D''Agostino')",
    "INSERT INTO Proveedores (bActivo, sProveedor) VALUES (true, 'Lab Norte')",
    "INSERT INTO Proveedores (bActivo, sProveedor) VALUES (true, 'Eléctrica Sur')",
    "INSERT INTO ProductosServicios (bActivo, bProducto, bLuzAguaTelefono, sCodigo, sProductoServicio, nIdTipoProdServ, "
    "nIdProveedor, nStockActual, nStockMinimo, nPvd, nPorcIpto, nPvp1, nUltimaCanti) "
    "VALUES (true, true, false, 'VR1', 'Vacuna Rabia', 1, 3, 3, 10, 1.256, 21, 25.5, 20)",
    "INSERT INTO ProductosServicios (bActivo, bProducto, bLuzAguaTelefono, sCodigo, sProductoServicio, nIdTipoProdServ, "
    "nIdProveedor, nStockActual, nStockMinimo, nPvd, nPorcIpto, nPvp1) "
    "VALUES (true, true, false, 'PA2', 'Pienso Adulto', 2, 2, 10, 10, 8, 10, 12)",
    "INSERT INTO ProductosServicios (bActivo, bProducto, bLuzAguaTelefono, sCodigo, sProductoServicio, nIdTipoProdServ, "
    "nIdProveedor, nStockActual, nStockMinimo, nPvd, nPorcIpto, nPvp1) "
    "VALUES (true, true, false, 'CH3', 'Champú', 2, 2, -2, 5, 2.49, 4, 6)",
    "INSERT INTO ProductosServicios (bActivo, bProducto, bLuzAguaTelefono, sCodigo, sProductoServicio, nIdTipoProdServ, "
    "nIdProveedor, nStockActual, nStockMinimo, nPvd, nPorcIpto, nPvp1) "
    "VALUES (true, true, false, 'JE4', 'Jeringa', 3, 3, 1, 4, 0.5, 10, 1)",
    "INSERT INTO ProductosServicios (bActivo, bProducto, bLuzAguaTelefono, sCodigo, sProductoServicio, nIdTipoProdServ, "
    "nIdProveedor, nStockActual, nStockMinimo, nPvd, nPorcIpto) "
    "VALUES (false, true, false, 'PV5', 'Pipeta Vieja', 2, 3, 0, 5, 3, 21)",
    "INSERT INTO ProductosServicios (bActivo, bProducto, bLuzAguaTelefono, sCodigo, sProductoServicio, nIdProveedor, "
    "nStockActual, nStockMinimo, nPvd, nPorcIpto) VALUES (true, false, true, 'LUZ', 'Luz', 4, 0, 0, 0, 21)",
    "INSERT INTO ProductosServicios (bActivo, bProducto, bLuzAguaTelefono, sCodigo, sProductoServicio, nIdProveedor, "
    "nStockActual, nStockMinimo, nPvd, nPorcIpto) VALUES (true, false, true, 'AGU', 'Agua', 4, 0, 0, 0, 10)",
    "INSERT INTO ProvAlbaranes (bStockActualizado, nIdProveedor) VALUES (false, 3)",
    "INSERT INTO ProvAlbaranes (bStockActualizado, nIdProveedor) VALUES (true, 2)",
    "INSERT INTO ProvFacturas (nIdProveedor) VALUES (2)",
    "INSERT INTO ProvCompras (nIdProveedor, nIdProductoServicio, nUnidades, nPvd, nPorcIpto, nBaseImp, nImpuestos, "
    "nTotal, sRemitente, dPedido, nPedido, nIdAlbaran, nIdFactura) VALUES (2, 2, 2, 8, 10, 16, 1.6, 17.6, 'Dra. Vidal', "
    "0, 0, 0, 0)",
    "INSERT INTO ProvCompras (nIdProveedor, nIdProductoServicio, nUnidades, nPvd, nPorcIpto, nBaseImp, nImpuestos, "
    "nTotal, sRemitente, dPedido, nPedido, nIdAlbaran, nIdFactura) VALUES (3, 1, 4, 1.26, 21, 5.04, 1.06, 6.1, "
    "'Dra. Vidal', 20240301, 5, 0, 0)",
    "INSERT INTO ProvCompras (nIdProveedor, nIdProductoServicio, nUnidades, nPvd, nPorcIpto, nBaseImp, nImpuestos, "
    "nTotal, sRemitente, dPedido, nPedido, nIdAlbaran, nIdFactura) VALUES (3, 4, 2, 0.5, 10, 1, 0.1, 1.1, "
    "'Dra. Vidal', 20240301, 5, 0, 0)",
    "INSERT INTO ProvCompras (nIdProveedor, nIdProductoServicio, nUnidades, nPvd, nPorcIpto, nBaseImp, nImpuestos, "
    "nTotal, sRemitente, dPedido, nPedido, nIdAlbaran, nIdFactura) VALUES (3, 1, 3, 1.26, 21, 3.78, 0.79, 4.57, "
    "'Dra. Vidal', 20240305, 6, 1, 0)",
    "INSERT INTO ProvCompras (nIdProveedor, nIdProductoServicio, nUnidades, nPvd, nPorcIpto, nBaseImp, nImpuestos, "
    "nTotal, sRemitente, dPedido, nPedido, nIdAlbaran, nIdFactura) VALUES (3, 4, 1, 0.5, 10, 0.5, 0.05, 0.55, "
    "'Dra. Vidal', 20240305, 6, 0, 0)",
    "INSERT INTO ProvCompras (nIdProveedor, nIdProductoServicio, nUnidades, nPvd, nPorcIpto, nBaseImp, nImpuestos, "
    "nTotal, sRemitente, dPedido, nPedido, nIdAlbaran, nIdFactura) VALUES (2, 3, 5, 2.49, 4, 12.45, 0.5, 12.95, "
    "'Dra. Vidal', 20240310, 7, 2, 1)",
};

} // namespace

void ComprasFixture::SetUp()
{
    // A fatal assertion in the base only returns from the base's own SetUp, so the failure is
    // asked for before the database is touched.
    ClinicFixture::SetUp();
    if (HasFatalFailure())
        return;
    CAdo& ado = G::Ado();
    // Read once per process and shared by all tests, because the schema does not change between
    // them.
    static const SchemaDefinition schema = SchemaDefinition::fromResources();
    for (const char* name : purchasingTables) {
        const QString table = QString::fromLatin1(name);
        // The statement has no IF EXISTS, so it is sent only for a table that is there.
        if (ado.TableExists(table))
            ado.Execute(QStringLiteral("DROP TABLE ") + table);
        // The result of the lookup is dereferenced unchecked: a name added to purchasingTables
        // must also be in the schema.
        ado.Execute(SchemaDefinition::createTableStatement(*schema.table(table)));
    }
    // The literals hold accented letters, hence UTF-8 here and not the Latin-1 that is enough for
    // table names.
    for (const char* sql : purchasingRows)
        ado.Execute(QString::fromUtf8(sql));
    G::gsCompany = QStringLiteral("Clínica Sol");
}

void ComprasFixture::exec(const QString& sql)
{
    G::Ado().Execute(sql);
}

QStringList ComprasFixture::column(const QString& sql)
{
    QStringList texts;
    // Rows come column first: the outer list holds the fields, so first() is the first field of
    // all rows. A query without rows gives an empty list.
    const AdoRows rows = G::Ado().GetRows(sql);
    if (!rows.isEmpty())
        for (const QVariant& v : rows.first())
            texts << vbText(v);
    return texts;
}

QString ComprasFixture::value(const QString& sql)
{
    const QStringList texts = column(sql);
    // No row gives a null string, which compares equal to an empty one; use count() where that
    // difference matters.
    return texts.isEmpty() ? QString() : texts.first();
}

int ComprasFixture::count(const QString& table, const QString& where)
{
    return G::Ado().GetCount(table, where);
}
