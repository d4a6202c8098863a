/*
 * Sets up a clinic ready to issue an invoice and lets tests do so without a window. SetUp rebuilds
 * the invoicing tables, adds three pending lines for client 1 and fixes the working date. emitir()
 * joins contexto() with the function confirma() returns, which answers in place of the payment
 * dialog, and hands both to Generar_Factura. Afterwards value() and count() read the outcome from
 * the database.
 */
#include "FacturacionFixture.h"

#include "G.h"

#include "AdoConnection.h"
#include "CAdo.h"
#include "SchemaDefinition.h"

namespace {

// A name that the schema does not have would be dropped and not created again, with no error at
// that point.
const char* const kInvoicingTables[] = {"Facturas", "FacturasItems", "FacturasCobros", "ProductosServicios",
                                        "Vacunaciones", "MascotasProdServ", "TipoCobro", "TipoMovimiento",
                                        "TipoCaja", "ApuntesCaja", "Contadores"};

// Dropping before creating gives each test empty tables with the schema's columns, whatever the
// base fixture had put there.
void createInvoicingTables(CAdo& ado)
{
    static const SchemaDefinition schema = SchemaDefinition::fromResources();
    for (const char* name : kInvoicingTables) {
        const QString table = QString::fromLatin1(name);
        if (ado.TableExists(table))
            ado.TableDrop(table);
        for (const SchemaTable& t : schema.tables()) {
            if (t.name == table)
                ado.Execute(SchemaDefinition::createTableStatement(t));
        }
    }
}

// Ids follow the order of insertion, and other rows rely on them: the payment kinds name movement
// types 1 and 2, and SetUp adds items for products 1 to 3. Both branches have a counter at 7, so a
// statement that ignores the branch would show up as a change in the other row.
const char* const kRows[] = {
    "INSERT INTO ProductosServicios (sProductoServicio, sCodigo, bProducto, bVacuna, nCadencia, nStockActual, nPorcIpto, bActivo) "
    "VALUES ('Pienso', 'P1', 1, 0, 0, 10, 21, 1)",
    "INSERT INTO ProductosServicios (sProductoServicio, sCodigo, bProducto, bVacuna, nCadencia, nStockActual, nPorcIpto, bActivo) "
    "VALUES ('Vacuna', 'V1', 1, 1, 30, 5, 10, 1)",
    "INSERT INTO ProductosServicios (sProductoServicio, sCodigo, bProducto, bVacuna, nCadencia, nStockActual, nPorcIpto, bActivo) "
    "VALUES ('Consulta', 'S1', 0, 0, 0, 4, 0, 1)",
    "INSERT INTO TipoMovimiento (sTipoMovimiento, bEntrada) VALUES ('Cobro', 1)",
    "INSERT INTO TipoMovimiento (sTipoMovimiento, bEntrada) VALUES ('Devolución', 0)",
    "INSERT INTO TipoCobro (sTipoCobro, nIdTipoMovimiento) VALUES ('Efectivo', 1)",
    "INSERT INTO TipoCobro (sTipoCobro, nIdTipoMovimiento) VALUES ('Tarjeta', 1)",
    "INSERT INTO TipoCobro (sTipoCobro, nIdTipoMovimiento) VALUES ('Reembolso', 2)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (1, 'Mostrador', 0)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (2, 'Otra sucursal', 0)",
    "INSERT INTO Contadores (nIdSucursal, sId, nContador) VALUES (1, 'Factura', 7)",
    "INSERT INTO Contadores (nIdSucursal, sId, nContador) VALUES (2, 'Factura', 7)",
    "UPDATE Clientes SET sDomicilio='Rúa Nova 1', sDni='11111111H', sCodigoPostal='36201' WHERE nIdCliente=1",
};

} // namespace

// The tables must exist before the rows, and the products before the items that name them. The
// three lines total 36.3 + 5.5 + 20 = 61.8.
void FacturacionFixture::SetUp()
{
    ClinicFixture::SetUp();
    CAdo& ado = G::Ado();
    createInvoicingTables(ado);
    for (const char* row : kRows)
        ado.Execute(QString::fromUtf8(row));
    // 3 units of the product at 10 (21 %), a vaccine at 5 (10 %), a service at 20 (0 %).
    addItem(1, 1, 1, "3", "10", "21");
    addItem(1, 2, 2, "1", "5", "10");
    addItem(1, 1, 3, "1", "20", "0");
    // addItem stores 0 as the invoice id; this turns one line's into NULL, so both forms of a
    // pending item are present.
    exec(QStringLiteral("UPDATE FacturasItems SET nIdFactura=NULL WHERE nIdProductoServicio=3"));
    // The same day that contexto() gives as today.
    G::gnWorkDate = 20250131;
    m_viewer = std::make_unique<ViewerRecorder>();
}

void FacturacionFixture::TearDown()
{
    // Released in the reverse order of SetUp, before the base fixture goes.
    m_viewer.reset();
    ClinicFixture::TearDown();
}

// Gives the first column of the first row as text. No row gives a null string, which compares
// equal to an empty one, so use count() to tell a missing row from an empty value.
QString FacturacionFixture::value(const QString& sql)
{
    const AdoRows rows = G::Ado().GetRows(sql);
    if (rows.isEmpty() || rows.first().isEmpty())
        return QString();
    const QVariant v = rows.first().first();
    // Money columns come as the suite's fixed-point type.
    return v.userType() == qMetaTypeId<Currency>() ? v.value<Currency>().toShortString() : v.toString();
}

int FacturacionFixture::count(const QString& table, const QString& where)
{
    return G::Ado().GetCount(table, where);
}

void FacturacionFixture::exec(const QString& sql)
{
    G::Ado().Execute(sql);
}

// For units 3, price 10 and rate 21 the base is 30, the tax 3 × 2.1 = 6.3 and the total 36.3.
// Price, units and rate are texts so that they reach the statement just as the test wrote them.
void FacturacionFixture::addItem(int client, int pet, int product, const char* units, const char* price, const char* rate)
{
    // The line as the screen stores it: base p×u, tax per unit, total with tax.
    const double p = QByteArray(price).toDouble(), u = QByteArray(units).toDouble(), r = QByteArray(rate).toDouble();
    const double base = p * u, tax = u * (p * r / 100);
    // The three texts go in through a single arg() call, so none of them is searched for place
    // markers. Numbers given to arg() get a decimal point in any locale, as SQL needs.
    exec(QStringLiteral("INSERT INTO FacturasItems (nIdFactura, nIdCliente, nIdMascota, nIdProductoServicio, nUnidades, "
                        "nPvp, nPorcIpto, nBaseImp, nImpuestos, nTotal, sConclusion) VALUES (0, %1, %2, %3, %4, %5, %6, "
                        "%7, %8, %9, 'Bien')")
             .arg(client)
             .arg(pet)
             .arg(product)
             .arg(QString::fromLatin1(units), QString::fromLatin1(price), QString::fromLatin1(rate))
             .arg(base)
             .arg(tax)
             .arg(base + tax));
}

Facturacion::ContextoFactura FacturacionFixture::contexto() const
{
    Facturacion::ContextoFactura ctx = Facturacion::ContextoSesion(1, QStringLiteral("Ana Ruiz"), 2, 1);
    // A fixed day in place of the clock keeps the results the same whenever the test runs.
    ctx.hoy = [] { return QDate(2025, 1, 31); };
    return ctx;
}

// presentar is captured by value because the returned function runs after this call has ended.
// With a total of 61.8 the payments are 30 in cash and 31.8 by card; the third entry names a kind
// but has no amount. Name, address and identity number differ from those stored for the client, so
// a test can see which were used, and the apostrophe tries the quoting.
Facturacion::DialogoCobro FacturacionFixture::confirma(quint8 presentar)
{
    return [presentar](Currency total) {
        Facturacion::EleccionCobro e;
        e.nPresentarFactura = presentar;
        e.nTotal = total;
        e.sCliente = QStringLiteral("Ana Ruiz O'Donnell");
        e.sDomicilio = QStringLiteral("Rúa Vella 2");
        e.sDni = QStringLiteral("22222222J");
        e.cobros[0] = {QStringLiteral("Efectivo"), Currency::fromInt(30)};
        e.cobros[1] = {QStringLiteral("Tarjeta"), total - Currency::fromInt(30)};
        e.cobros[2] = {QStringLiteral("Tarjeta"), Currency()};
        return e;
    };
}

// Uses the default of confirma(), so nPresentarFactura is 2.
Facturacion::Emitida FacturacionFixture::emitir()
{
    return Facturacion::Generar_Factura(contexto(), confirma());
}

