/*
 * Builds the waiting room's database and screen for each test and lets the test drive time by
 * hand. SetUp adds its tables and rows to those of the base clinic; a test may then write turns
 * through the session's connection or a second one, call open() to show the screen, and call
 * tick() to make its frame look at the clock. That clock reads m_now, so time passes for the frame
 * only when a test advances it. TearDown undoes this in reverse, the window before the session.
 */
#include "SalaEsperaFixture.h"

#include "SalaEspera.h"

#include "G.h"
#include "Mainform.h"

#include "CAdo.h"
#include "Frm.h"
#include "VbConvert.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Only the waiting room's own tables are created here. The rows below also write to Empleados and
// Mascotas, which the base SetUp must already have made.
const char* const kSchema[] = {
    "CREATE TABLE TipoEstadoSalaEspera (nIdTipoEstadoSalaEspera INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
    "sTipoEstadoSalaEspera NVARCHAR(50))",
    "CREATE TABLE SalaEspera (nIdSalaEspera INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), dAsunto INT, "
    "nIdUsuario INT, nIdTipoEstadoSalaEspera INT, nIdMascota INT, nIdCliente INT, hAsunto INT, sAsunto NVARCHAR(255))",
};

// The order matters: later rows refer to earlier ones by the identity numbers they receive.
// 'Pendiente' becomes state 1 and 'Finalizado' 2, and the turns are numbered 1 to 4 as listed.
const char* const kRows[] = {
    "INSERT INTO TipoEstadoSalaEspera (sTipoEstadoSalaEspera) VALUES ('Pendiente')",
    "INSERT INTO TipoEstadoSalaEspera (sTipoEstadoSalaEspera) VALUES ('Finalizado')",
    "INSERT INTO Empleados (sEmpleado, nIdUsuario, bActivo) VALUES ('Aux. Pena', 0, 1)",
    "INSERT INTO Mascotas (sMascota, nIdCliente, bActivo, sSexo) VALUES ('Toby', 2, 1, 'Macho')",
    "UPDATE Mascotas SET nIdEmpleado=2 WHERE nIdMascota=1",
    "INSERT INTO SalaEspera (dAsunto, hAsunto, nIdMascota, nIdCliente, nIdUsuario, sAsunto, nIdTipoEstadoSalaEspera) "
    "VALUES (20240315, 930, 1, 1, 1, 'Vacuna', 1)",
    "INSERT INTO SalaEspera (dAsunto, hAsunto, nIdMascota, nIdCliente, nIdUsuario, sAsunto, nIdTipoEstadoSalaEspera) "
    "VALUES (20240315, 1000, 3, 2, 7, 'Revisión', 1)",
    "INSERT INTO SalaEspera (dAsunto, hAsunto, nIdMascota, nIdCliente, nIdUsuario, sAsunto, nIdTipoEstadoSalaEspera) "
    "VALUES (20240315, 1030, 2, 1, 1, 'Control', 2)",
    "INSERT INTO SalaEspera (dAsunto, hAsunto, nIdMascota, nIdCliente, nIdUsuario, sAsunto, nIdTipoEstadoSalaEspera) "
    "VALUES (20240314, 1100, 1, 1, 1, 'Ayer', 1)",
};

} // namespace

void SalaEsperaFixture::SetUp()
{
    ClinicFixture::SetUp();
    CAdo& ado = G::Ado();
    for (const char* sql : kSchema)
        ado.Execute(QString::fromUtf8(sql));
    for (const char* sql : kRows)
        ado.Execute(QString::fromUtf8(sql));
    // A global that outlives the test, so TearDown sets it back to false.
    G::gbAccesoInterUsr = true;
}

void SalaEsperaFixture::TearDown()
{
    m_host.reset();
    settle();
    G::gbAccesoInterUsr = false;
    ClinicFixture::TearDown();
}

QString SalaEsperaFixture::value(const QString& sql)
{
    const AdoRows rows = G::Ado().GetRows(sql);
    // No record and a blank value both come back as an empty string.
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : vbText(rows.first().first()).trimmed();
}

int SalaEsperaFixture::count(const QString& where)
{
    return G::Ado().GetCount(QStringLiteral("SalaEspera"), where);
}

void SalaEsperaFixture::exec(const QString& sql)
{
    G::Ado().Execute(sql);
}

// subject is placed between quotes unchanged, so an apostrophe in it must come doubled.
int SalaEsperaFixture::addTurn(CAdo& ado, int hour, int pet, int client, int user, const QString& subject)
{
    ado.Execute(QStringLiteral("INSERT INTO SalaEspera (dAsunto, hAsunto, nIdMascota, nIdCliente, nIdUsuario, sAsunto, "
                               "nIdTipoEstadoSalaEspera) VALUES (20240315, %1, %2, %3, %4, '%5', 1)")
                    .arg(hour)
                    .arg(pet)
                    .arg(client)
                    .arg(user)
                    .arg(subject));
    // The id is the highest one seen by the session's connection, not by ado, and is the new
    // turn's as long as nothing else inserts in between.
    return G::Ado().GetMax(QStringLiteral("SalaEspera"), QStringLiteral("nIdSalaEspera"));
}

std::unique_ptr<CAdo> SalaEsperaFixture::otherComputer()
{
    auto other = std::make_unique<CAdo>();
    EXPECT_TRUE(other->Setup(GetParam(), m_dataSource, m_dbUser, m_dbPassword));
    return other;
}

SalaEspera& SalaEsperaFixture::open()
{
    m_host = std::make_unique<Mainform>([]() -> QWidget* { return new SalaEspera; });
    m_host->resize(1100, 700);
    m_host->show();
    settle();
    m_screen = qobject_cast<SalaEspera*>(m_host->MainScreen());
    EXPECT_TRUE(m_screen);
    // The clock captures this fixture, which is why the host must be gone before the fixture is.
    m_screen->frm()->setTickClock([this] { return m_now; });
    return *m_screen;
}

void SalaEsperaFixture::tick()
{
    // One millisecond past the interval, so it has fully elapsed. open() must have been called
    // first.
    m_now += SalaEspera::kIntervaloMs + 1;
    m_screen->frm()->TimerFrm_Timer();
    settle();
}

void SalaEsperaFixture::settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
