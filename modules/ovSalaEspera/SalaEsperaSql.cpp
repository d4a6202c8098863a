/*
 * Supplies the SQL text for the waiting room: the queue's statement and its condition for the main
 * screen, and the vet and state lists for the turn dialog.
 */
#include "SalaEsperaSql.h"

namespace SalaEsperaSql {

QString Where(const SalaEsperaFiltro& f)
{
    // The day is always part of the condition, so Build can write WHERE without testing for an
    // empty text. Day 20240315 and user 7 outside reception give dAsunto=20240315 AND
    // nIdUsuario=7.
    QString where = QStringLiteral("SalaEspera.dAsunto=") + QString::number(f.nWorkDate);
    if (!f.bRecepcion)
        where += QStringLiteral(" AND SalaEspera.nIdUsuario=") + QString::number(f.nIdUsuario);
    return where;
}

QString Build(const SalaEsperaFiltro& f)
{
    // The LEFT JOINs keep a turn whose pet, client, vet or state is not found. The vet is joined
    // on nIdUsuario because a turn stores the user's id, not the employee's. The turn dialog reads
    // cells by these column titles.
    return QStringLiteral("SELECT "
                          " nIdSalaEspera AS [Id], "
                          " dAsunto AS [Fecha], "
                          " hAsunto AS [Hora], "
                          " Mascotas.nIdMascota AS [Idm], "
                          " Mascotas.sMascota AS [Mascota], "
                          " Clientes.nIdCliente AS [Idc], "
                          " Clientes.sCliente AS [Cliente], "
                          " Empleados.sEmpleado AS [Veterinario], "
                          " sAsunto AS [Asunto], "
                          " sTipoEstadoSalaEspera AS [Estado] "
                          " FROM ((((SalaEspera "
                          " LEFT JOIN Clientes ON Clientes.nIdCliente=SalaEspera.nIdCliente) "
                          " LEFT JOIN Mascotas ON Mascotas.nIdMascota=SalaEspera.nIdMascota) "
                          " LEFT JOIN Empleados ON Empleados.nIdUsuario=SalaEspera.nIdUsuario) "
                          " LEFT JOIN TipoEstadoSalaEspera ON "
                          "TipoEstadoSalaEspera.nIdTipoEstadoSalaEspera=SalaEspera.nIdTipoEstadoSalaEspera) "
                          " WHERE ")
        + Where(f);
}

QString Veterinarios()
{
    // The user id comes first because it is what the turn stores; 0 marks an employee without a
    // user.
    return QStringLiteral("SELECT Empleados.nIdUsuario,sEmpleado FROM Empleados LEFT JOIN Usuarios ON "
                          "Usuarios.nIdUsuario=Empleados.nIdUsuario WHERE Empleados.bActivo=true AND "
                          "Empleados.nIdUsuario<>0");
}

QString Estados()
{
    return QStringLiteral("SELECT nIdTipoEstadoSalaEspera,sTipoEstadoSalaEspera FROM TipoEstadoSalaEspera");
}

} // namespace SalaEsperaSql
