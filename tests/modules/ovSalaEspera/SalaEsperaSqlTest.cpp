// The waiting room's queue as the pure function of its view.
#include "SalaEsperaSql.h"

#include <gtest/gtest.h>

namespace {

TEST(SalaEsperaSqlTest, TheQueueIsTheDaysTurnsOfEveryVetOrOfTheUserAlone)
{
    // The filter holds the day, whether every vet is shown, and the user. With the flag true the
    // user is ignored, so 7 leaves no trace in the first case. User 0 is still a condition and
    // does not mean everyone.
    struct Case
    {
        SalaEsperaFiltro f;
        const char* where;
    } cases[] = {
        {{20240315, true, 7}, "SalaEspera.dAsunto=20240315"},
        {{20240315, false, 7}, "SalaEspera.dAsunto=20240315 AND SalaEspera.nIdUsuario=7"},
        {{20231231, false, 0}, "SalaEspera.dAsunto=20231231 AND SalaEspera.nIdUsuario=0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SalaEsperaSql::Where(c.f).toStdString(), c.where);
        const QString sql = SalaEsperaSql::Build(c.f);
        EXPECT_TRUE(sql.endsWith(QStringLiteral(" WHERE ") + QLatin1String(c.where))) << sql.toStdString();
        EXPECT_FALSE(sql.contains(QStringLiteral("ORDER BY"))) << sql.toStdString();
    }
    const QString sql = SalaEsperaSql::Build({20240315, true, 1});
    const char* const columns[] = {"nIdSalaEspera AS [Id]", "dAsunto AS [Fecha]", "hAsunto AS [Hora]",
                                   "Mascotas.nIdMascota AS [Idm]", "Mascotas.sMascota AS [Mascota]",
                                   "Clientes.nIdCliente AS [Idc]", "Clientes.sCliente AS [Cliente]",
                                   "Empleados.sEmpleado AS [Veterinario]", "sAsunto AS [Asunto]",
                                   "sTipoEstadoSalaEspera AS [Estado]"};
    // Each column must be found after the one before it, which fixes their order as well as their
    // presence. A missing one gives -1 and fails, and the search then carries on with the rest.
    qsizetype at = 0;
    for (const char* column : columns) {
        const qsizetype found = sql.indexOf(QLatin1String(column));
        EXPECT_GT(found, at) << column;
        at = found;
    }
    // The left join keeps a turn in the queue even when no employee is linked to its user.
    EXPECT_TRUE(sql.contains(QStringLiteral("LEFT JOIN Empleados ON Empleados.nIdUsuario=SalaEspera.nIdUsuario")));
}

} // namespace
