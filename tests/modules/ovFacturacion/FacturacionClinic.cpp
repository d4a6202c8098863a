/*
 * Rebuilds the sale tables with known rows, hosts the invoicing screen in a main window and lets a
 * test drive it and read back what it stored. SetUp fills the database first; open() then creates
 * the window and sets m_screen, which selectItem, choosePet and screen() dereference, so open()
 * must come before them. The reading helpers go straight to the database, so a test compares what
 * the grid shows with what was really written. TearDown takes the window away before the base
 * fixture ends.
 */
#include "FacturacionClinic.h"
#include "TestWidgets.h"

#include "Facturacion.h"
#include "GFacturacion.h"

#include "CSearch.h"
#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include "CAdo.h"
#include "SchemaDefinition.h"
#include "VbConvert.h"

#include <QComboBox>
#include <QCoreApplication>

namespace {

using TestWidgets::child;

// The initialiser is what matters here: it registers the reset during static initialisation,
// before any test runs. Without it an employee id set by one test could reach the next.
const bool kEmpleadoReset = ClinicFixture::AddSessionReset([] { G::gnIdEmpleadoInicio = 0; });

// Each name must match a schema table exactly, because SetUp drops the table by this name and
// recreates it only when the schema has the same one.
const char* const saleTables[] = {"ProductosServicios", "Facturas", "FacturasItems", "TipoCaja", "Usuarios"};

// Order matters, because later rows and the tests refer to earlier ones by the id their position
// gives. The items become 1 to 4, and item 3 names invoice 1, the row inserted just before the
// items. Client 1's pending items are 1 and 2: bases 30 + 8 = 38, taxes 6.3 + 0.8 = 7.1, together
// 45.1.
const char* const saleRows[] = {
    "INSERT INTO Usuarios (sUsuario, nIdUsuarioGrupo, nIdSucursal, nCajaPara_Facturas) VALUES ('Admin', 1, 1, 2)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (1, 'Clínica', 0)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (1, 'Tienda', 0)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (1, 'Almacén', 1)",
    "INSERT INTO ProductosServicios (sProductoServicio, bActivo, bLuzAguaTelefono, bProducto, nPorcIpto, nPvp1, nPvp2, "
    "nPvp3) VALUES ('Vacuna Rabia', 1, 0, 1, 21, 10, 12, 15)",
    "INSERT INTO ProductosServicios (sProductoServicio, bActivo, bLuzAguaTelefono, bProducto, nPorcIpto, nPvp1, nPvp2, "
    "nPvp3) VALUES ('Champú', 1, 0, 1, 10, 8, 9, 9.5)",
    "INSERT INTO ProductosServicios (sProductoServicio, bActivo, bLuzAguaTelefono, bProducto, nPorcIpto, nPvp1, nPvp2, "
    "nPvp3) VALUES ('Luz', 1, 1, 0, 21, 50, 50, 50)",
    "INSERT INTO Facturas (nIdSucursal, nIdCliente, sFactura, dFactura, nTotal) VALUES (1, 1, '0001/24', 20240301, 12.1)",
    "INSERT INTO FacturasItems (nIdFactura, nIdCliente, nIdMascota, nIdProductoServicio, nPvp, nPorcIpto, nUnidades, "
    "nBaseImp, nImpuestos, nTotal) VALUES (0, 1, 1, 1, 10, 21, 3, 30, 6.3, 36.3)",
    "INSERT INTO FacturasItems (nIdFactura, nIdCliente, nIdMascota, nIdProductoServicio, nPvp, nPorcIpto, nUnidades, "
    "nBaseImp, nImpuestos, nTotal) VALUES (NULL, 1, 2, 2, 8, 10, 1, 8, 0.8, 8.8)",
    "INSERT INTO FacturasItems (nIdFactura, nIdCliente, nIdMascota, nIdProductoServicio, nPvp, nPorcIpto, nUnidades, "
    "nBaseImp, nImpuestos, nTotal) VALUES (1, 1, 1, 1, 10, 21, 1, 10, 2.1, 12.1)",
    "INSERT INTO FacturasItems (nIdFactura, nIdCliente, nIdMascota, nIdProductoServicio, nPvp, nPorcIpto, nUnidades, "
    "nBaseImp, nImpuestos, nTotal) VALUES (0, 2, 3, 2, 9.5, 10, 2, 19, 1.9, 20.9)",
    "UPDATE Clientes SET nPvpUtilizado=2 WHERE nIdCliente=1",
    // The name fields turn an apostrophe into a backtick as it is typed.
    "UPDATE Clientes SET nPvpUtilizado=3, sCliente='Luis Neill' WHERE nIdCliente=2",
    "UPDATE Mascotas SET nIdEmpleado=2 WHERE nIdMascota=1",
};

} // namespace

// A fatal failure in the base SetUp only returns from that function, so it is checked here before
// the database is touched.
void FacturacionClinic::SetUp()
{
    ClinicFixture::SetUp();
    if (HasFatalFailure())
        return;
    CAdo& ado = G::Ado();
    // Static, so the schema is loaded once per process while the tables are rebuilt for every
    // test.
    static const SchemaDefinition schema = SchemaDefinition::fromResources();
    for (const char* name : saleTables) {
        if (ado.TableExists(QString::fromLatin1(name)))
            ado.Execute(QStringLiteral("DROP TABLE ") + QString::fromLatin1(name));
        for (const SchemaTable& table : schema.tables()) {
            if (table.name == QLatin1String(name))
                ado.Execute(SchemaDefinition::createTableStatement(table));
        }
    }
    for (const char* sql : saleRows)
        ado.Execute(QString::fromUtf8(sql));
}

void FacturacionClinic::TearDown()
{
    // Destroying the host first lets the screen go while the database and session still exist;
    // settle() then runs the deletions this has queued.
    m_host.reset();
    settle();
    ClinicFixture::TearDown();
}

// The screen reads session values such as G::gnIdMascota while it starts, so a test sets them
// before this call. The host builds the screen through the factory it is given, and the cast gets
// it back with its own type.
FacturacionScreen& FacturacionClinic::open()
{
    m_host = std::make_unique<Mainform>([]() -> QWidget* { return new FacturacionScreen; });
    m_host->resize(1200, 760);
    m_host->show();
    settle();
    m_screen = qobject_cast<FacturacionScreen*>(m_host->MainScreen());
    Q_ASSERT(m_screen);
    return *m_screen;
}

void FacturacionClinic::settle()
{
    // Handling one event may post another, hence several rounds. Deferred deletions are sent
    // explicitly because processEvents() does not deliver them when no event loop is running.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool FacturacionClinic::selectItem(int id)
{
    // Column 1 of the grid is the item's id; a result of 0 means that no row matched.
    return m_screen->gd->FFO_Find(1, QString::number(id)) != 0;
}

QString FacturacionClinic::itemValue(int id, const char* column)
{
    return vbText(G::Ado().GetValue(QStringLiteral("FacturasItems"), QStringLiteral("nIdFacturaItem=") + QString::number(id),
                                    QString::fromLatin1(column)))
        .trimmed();
}

// Setting the texts from code does not run the screen's own reaction to typing, so the steps are
// made by hand and in order: pet, list of clients, client, then the signal that a client was
// chosen.
void FacturacionClinic::choosePet(const char* pet, const char* client)
{
    child<QComboBox>(m_screen, "cboMascota_SN")->setEditText(QString::fromUtf8(pet));
    m_screen->dm->RedefinirClientes();
    auto* clients = child<QComboBox>(m_screen, "cboCliente_SN");
    clients->setCurrentIndex(clients->findText(QString::fromUtf8(client)));
    emit m_screen->dm->ClienteElegido(true);
    settle();
}

double FacturacionClinic::amount(int id, const char* column)
{
    const AdoRows rows = G::Ado().GetRows(QStringLiteral("SELECT ") + QString::fromLatin1(column)
                                          + QStringLiteral(" FROM FacturasItems WHERE nIdFacturaItem=") + QString::number(id));
    // -1 marks a missing row, so it cannot be mistaken for a stored amount of zero.
    return rows.isEmpty() || rows.first().isEmpty() ? -1 : rows.first().first().toDouble();
}
