/*
 * Adds the diary's tables and a known set of rows on top of the clinic database that the base
 * fixture builds. The schema statements run first and the rows second, through the connection they
 * are given. Tests then look up single results as text. Days are held as yyyymmdd integers and
 * times as hhmm integers, so 20240315 with 1015 means 15 March 2024 at 10:15.
 */
#include "AgendaFixture.h"

#include "G.h"

#include "CAdo.h"
#include "VbConvert.h"

namespace {

const char* const agendaSchema[] = {
    "ALTER TABLE Empleados ADD bUsaDietario BIT",
    "CREATE TABLE TipoAsunto (nIdTipoAsunto INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
    "sTipoAsunto NVARCHAR(50))",
    "CREATE TABLE Dietario (nIdDietario INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), dAsunto INT, hAsunto INT, "
    "sAsunto NVARCHAR(255), bAvisado BIT DEFAULT 0, nIdEstado INT, nIdEmpleado INT, nIdCliente INT, nIdMascota INT, "
    "nIdTipoAsunto INT)",
    "CREATE TABLE Recordatorios (nIdRecordatorio INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
    "sRecordatorio NVARCHAR(255), dAviso INT, hAviso INT, bAvisado BIT DEFAULT 0)",
};

// Order matters: ids come from IDENTITY columns and later rows name them as literals. The second
// appointment refers to pet 5, the "Toby" inserted just above, so a new pet placed before it would
// shift that link.
const char* const agendaRows[] = {
    "UPDATE Empleados SET bUsaDietario=1 WHERE nIdEmpleado=1",
    "UPDATE Empleados SET bUsaDietario=0 WHERE nIdEmpleado=2",
    "INSERT INTO Empleados (sEmpleado, nIdUsuario, bActivo, bUsaDietario) VALUES ('Dr. Paz', 8, 1, 1)",
    "INSERT INTO TipoAsunto (sTipoAsunto) VALUES ('Consulta')",
    "INSERT INTO TipoAsunto (sTipoAsunto) VALUES ('Vacunación')",
    "INSERT INTO TipoAsunto (sTipoAsunto) VALUES ('Peluquería')",
    "INSERT INTO Mascotas (sMascota, nIdCliente, bActivo, sSexo) VALUES ('Toby', 2, 1, 'Macho')",
    "INSERT INTO Mascotas (sMascota, nIdCliente, bActivo, sSexo) VALUES ('D''Artagnan', 1, 1, 'Macho')",
    "INSERT INTO Dietario (dAsunto, hAsunto, sAsunto, bAvisado, nIdEmpleado, nIdCliente, nIdMascota, nIdTipoAsunto) "
    "VALUES (20240315, 1015, 'Revisión anual', 0, 1, 1, 1, 1)",
    "INSERT INTO Dietario (dAsunto, hAsunto, sAsunto, bAvisado, nIdEmpleado, nIdCliente, nIdMascota, nIdTipoAsunto) "
    "VALUES (20240316, 1700, 'Refuerzo', 0, 1, 2, 5, 2)",
    "INSERT INTO Dietario (dAsunto, hAsunto, sAsunto, bAvisado, nIdEmpleado, nIdCliente, nIdMascota, nIdTipoAsunto) "
    "VALUES (20240315, 900, 'Corte', 0, 3, 2, 3, 3)",
};

} // namespace

void AgendaFixture::SetUp()
{
    ClinicFixture::SetUp();
    if (HasFatalFailure())
        return;
    createAgenda(G::Ado());
}

void AgendaFixture::createAgenda(CAdo& ado)
{
    for (const char* sql : agendaSchema)
        ado.Execute(QString::fromUtf8(sql));
    for (const char* sql : agendaRows)
        ado.Execute(QString::fromUtf8(sql));
}

QString AgendaFixture::value(const QString& sql)
{
    // No row gives an empty string, so a missing record shows up as a failed comparison and not as
    // an out-of-range read.
    const AdoRows rows = G::Ado().GetRows(sql);
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : vbText(rows[0][0]);
}
