/*
 * Builds a small clinic with known security and type data before each test and takes its window
 * down afterwards. SetUp lets the base fixture prepare the session, recreates the tables, inserts
 * the rows and signs in the first user; a test may then change user or branch before it calls
 * openProgram, which makes the host window and finds the tree in it. The SQL helpers go through
 * the session's shared connection, so they see what the program's screens have written. Settling
 * the event queue after each step lets the screens finish opening or being deleted before anything
 * is checked.
 */
#include "ConfiguracionFixture.h"

#include "Configuracion.h"
#include "GConfiguracion.h"

#include "G.h"
#include "Mainform.h"

#include "CAdo.h"
#include "Notice.h"
#include "PasswordHash.h"
#include "SchemaDefinition.h"
#include "VbConvert.h"

#include <QApplication>

namespace {

// Each table that the rows below fill must be named here, or its rows would pile up on whatever it
// held before.
const char* const tables[] = {"Usuarios",     "UsuariosGrupos", "Accesos",      "AccesosGrupos",  "TipoCaja",
                              "TipoMovimiento", "TipoCobro",    "TipoAnalisis", "TipoAsunto",     "TipoCaracter",
                              "TipoImagen",   "TipoProdServ",   "TipoEstadoSalaEspera", "TipoEspecie", "TipoRaza",
                              "TipoCliente"};

// The order of the rows is part of the data: keys are numbered from 1 in insertion order, and
// later rows name them. The third user inserted is Pepe, so his id is 3, and the breed's
// nIdTipoEspecie of 1 means Perro. A row put in the middle shifts the ids after it, on which the
// tests rely.
const char* const rows[] = {
    "INSERT INTO UsuariosGrupos (sUsuarioGrupo) VALUES ('Master')",
    "INSERT INTO UsuariosGrupos (sUsuarioGrupo) VALUES ('Consultorio')",
    "INSERT INTO UsuariosGrupos (sUsuarioGrupo) VALUES ('Tienda')",
    "INSERT INTO Usuarios (sUsuario, bActivo, nIdSucursal, nIdUsuarioGrupo, sClave, bClave, bAccesoInterSuc, "
    "bAccesoInterUsr, nCajaPara_Facturas, nCajaPara_PagosClientes, nCajaPara_EntradasCaja, nCajaPara_SalidasCaja) "
    "VALUES ('Admin', true, 1, 1, '', false, false, false, 1, 1, 1, 1)",
    "INSERT INTO Usuarios (sUsuario, bActivo, nIdSucursal, nIdUsuarioGrupo, sClave, bClave, bAccesoInterSuc, "
    "bAccesoInterUsr, nCajaPara_Facturas, nCajaPara_PagosClientes, nCajaPara_EntradasCaja, nCajaPara_SalidasCaja) "
    "VALUES ('Marta', true, 1, 2, '', true, false, false, 1, 1, 1, 2)",
    "INSERT INTO Usuarios (sUsuario, bActivo, nIdSucursal, nIdUsuarioGrupo, sClave, bClave) "
    "VALUES ('Pepe', false, 1, 3, '', false)",
    "INSERT INTO Usuarios (sUsuario, bActivo, nIdSucursal, nIdUsuarioGrupo, sClave, bClave) "
    "VALUES ('Lola', true, 2, 2, '', false)",
    "INSERT INTO Accesos (sAcceso) VALUES ('ovClientesMascotas')",
    "INSERT INTO Accesos (sAcceso) VALUES ('ovFacturacion')",
    "INSERT INTO Accesos (sAcceso) VALUES ('VerCostes')",
    "INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) VALUES (2, 1, true)",
    "INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) VALUES (2, 2, false)",
    "INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) VALUES (2, 3, false)",
    "INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) VALUES (3, 1, false)",
    "INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) VALUES (3, 2, false)",
    "INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso) VALUES (3, 3)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (1, 'Caja Principal', false)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (1, 'Caja Extra', true)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (2, 'Caja Sur', false)",
    "INSERT INTO TipoMovimiento (nIdSucursal, sTipoMovimiento, sSubcuenta, bEntrada) VALUES (1, 'Cobro', '57000001', true)",
    "INSERT INTO TipoMovimiento (nIdSucursal, sTipoMovimiento, sSubcuenta, bEntrada) VALUES (1, 'Pago', '57000002', false)",
    "INSERT INTO TipoCobro (sTipoCobro, nIdTipoMovimiento) VALUES ('Efectivo', 1)",
    "INSERT INTO TipoEspecie (sTipoEspecie) VALUES ('Perro')",
    "INSERT INTO TipoEspecie (sTipoEspecie) VALUES ('Gato')",
    "INSERT INTO TipoRaza (sTipoRaza, nIdTipoEspecie, nAltura, nPeso) VALUES ('Mastín', 1, 80, 70.5)",
    "INSERT INTO TipoCliente (sTipoCliente) VALUES ('Particular')",
    "INSERT INTO TipoAnalisis (sTipoAnalisis, bTecnica, bObservaciones) VALUES ('Hemograma', true, false)",
    "INSERT INTO TipoAsunto (sTipoAsunto) VALUES ('Vacunación')",
    "INSERT INTO TipoCaracter (sTipoCaracter) VALUES ('Tranquilo')",
    "INSERT INTO TipoImagen (sTipoImagen) VALUES ('Radiografía')",
    "INSERT INTO TipoProdServ (sTipoProdServ) VALUES ('Vacunas')",
    "INSERT INTO TipoEstadoSalaEspera (sTipoEstadoSalaEspera) VALUES ('En espera')",
};

// Runs while the program loads, before any test, and has the base fixture put the chosen type
// table back to 0, so that one test's choice does not reach the next.
const bool registered = ClinicFixture::AddSessionReset([] { G::nTipoTabla = 0; });

} // namespace

void ConfiguracionFixture::SetUp()
{
    ClinicFixture::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
    // tested here before the connection is used.
    if (HasFatalFailure())
        return;
    CAdo& ado = G::Ado();
    // Static, so the schema is read once and then shared by the tests of the run.
    static const SchemaDefinition schema = SchemaDefinition::fromResources();
    for (const char* name : tables) {
        const QString table = QString::fromLatin1(name);
        // Dropping the table instead of emptying it makes the key numbering start at 1 again.
        if (ado.TableExists(table))
            ado.Execute(QStringLiteral("DROP TABLE ") + table);
        ado.Execute(SchemaDefinition::createTableStatement(*schema.table(table)));
    }
    for (const char* sql : rows)
        ado.Execute(QString::fromUtf8(sql));
    // The hash is computed at run time and so cannot stand in the constant rows.
    ado.Execute(QStringLiteral("UPDATE Usuarios SET sClave='") + PasswordHash::hash(QStringLiteral("Clave 1"))
                + QStringLiteral("' WHERE sUsuario='Marta'"));
    G::gnIdUsuario = 1;
    G::gnIdSucursal = 1;
    signInAsGroup(1);
    (void)registered;
}

void ConfiguracionFixture::TearDown()
{
    // Prepared answers are dropped first, so none is left for the next test. The window then goes
    // before the base fixture ends the session, and settling carries out the deletions its screens
    // had posted.
    Notice::setUnattendedInputs({});
    m_host.reset();
    settle();
    ClinicFixture::TearDown();
}

void ConfiguracionFixture::openProgram()
{
    m_host = std::make_unique<Mainform>([]() -> QWidget* { return new Configuracion; });
    m_host->resize(1200, 800);
    m_host->show();
    settle();
    // Keyboard focus needs an active window; the second settle delivers the activation.
    QApplication::setActiveWindow(m_host.get());
    settle();
    m_tree = qobject_cast<Configuracion*>(m_host->MainScreen());
    ASSERT_NE(m_tree, nullptr);
}

// Any group but 1 goes to Marta: signInAsGroup(3) gives user 2 with the rights of group 3. Only
// the session changes, not her row in Usuarios.
void ConfiguracionFixture::signInAsGroup(qint16 nIdGrupo)
{
    G::gnIdUsuarioGrupo = nIdGrupo;
    G::gsUser = nIdGrupo == 1 ? QStringLiteral("Admin") : QStringLiteral("Marta");
    G::gnIdUsuario = nIdGrupo == 1 ? 1 : 2;
}

void ConfiguracionFixture::exec(const QString& sql)
{
    G::Ado().Execute(sql);
}

QStringList ConfiguracionFixture::column(const QString& sql)
{
    QStringList texts;
    // The outer list goes by column, so first() holds the first field of every row. It may not be
    // called on an empty result.
    const AdoRows rs = G::Ado().GetRows(sql);
    if (!rs.isEmpty())
        for (const QVariant& v : rs.first())
            texts << vbText(v);
    return texts;
}

// No row gives a null string, which compares equal to an empty field.
QString ConfiguracionFixture::value(const QString& sql)
{
    const QStringList texts = column(sql);
    return texts.isEmpty() ? QString() : texts.first();
}

void ConfiguracionFixture::settle()
{
    // processEvents called outside an event loop leaves deleteLater requests waiting, so they are
    // sent explicitly. Handling one round may post further events, hence the repeats.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
