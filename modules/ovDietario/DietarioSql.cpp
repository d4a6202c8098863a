/*
 * Builds the diary's SQL text from a Filtro or from names and runs none of it. Build selects the
 * grid's columns and takes its condition from Where, so the list and its separate condition stay
 * the same. The other two statements tie pets to their owners, one for a cell's list and one for
 * finding ids.
 */
#include "DietarioSql.h"

#include "SqlToken.h"

namespace DietarioSql {

namespace {

// "names that begin with the text", the text a literal.
QString beginsWith(const QString& column, const QString& text)
{
    // The wildcard is added before quoting so that it lies inside the literal: "Lu" gives LIKE
    // 'Lu%'.
    QString pattern = text;
    pattern.append(QLatin1Char('%'));
    return QStringLiteral(" AND ") + column + QStringLiteral(" LIKE ") + sqlQuote(pattern);
}

// Both ends are included, and the numbers need no quoting: hours 900 to 1330 give BETWEEN 900 AND
// 1330. A start later than the end matches nothing.
QString between(const QString& column, qint32 from, qint32 to)
{
    return QStringLiteral(" AND (") + column + QStringLiteral(" BETWEEN ") + QString::number(from)
           + QStringLiteral(" AND ") + QString::number(to) + QLatin1Char(')');
}

} // namespace

QString Where(const Filtro& f)
{
    // The employee opens the condition unconditionally, which is why each later filter can begin
    // with AND.
    QString where = QStringLiteral("Dietario.nIdEmpleado=") + QString::number(f.nIdEmpleado);
    if (f.nIdTipoAsunto > 0)
        where += QStringLiteral(" AND Dietario.nIdTipoAsunto=") + QString::number(f.nIdTipoAsunto);
    if (!f.sCliente.isEmpty())
        where += beginsWith(QStringLiteral("Clientes.sCliente"), f.sCliente);
    if (!f.sMascota.isEmpty())
        where += beginsWith(QStringLiteral("Mascotas.sMascota"), f.sMascota);
    if (f.dDesde >= 0 && f.dHasta >= 0)
        where += between(QStringLiteral("Dietario.dAsunto"), f.dDesde, f.dHasta);
    if (f.hDesde >= 0 && f.hHasta >= 0)
        where += between(QStringLiteral("Dietario.hAsunto"), f.hDesde, f.hHasta);
    return where;
}

QString Build(const Filtro& f)
{
    // The column order is relied on by number in the screen. The LEFT JOINs keep an appointment
    // whose pet, client or kind is not found, with a blank name.
    return QStringLiteral("SELECT Dietario.nIdDietario AS [Id], ") + QStringLiteral(" Dietario.dAsunto AS [Fecha], ")
           + QStringLiteral(" Dietario.hAsunto AS [Hora], ") + QStringLiteral(" TipoAsunto.sTipoAsunto AS [Tipo], ")
           + QStringLiteral(" Mascotas.sMascota AS [Mascota], ") + QStringLiteral(" Clientes.sCliente AS [Cliente], ")
           + QStringLiteral(" Dietario.sAsunto AS [Asunto], ") + QStringLiteral(" Dietario.bAvisado AS [Avisado], ")
           + QStringLiteral(" Dietario.nIdMascota AS [IdMascota], ") + QStringLiteral(" Dietario.nIdCliente AS [IdCliente] ")
           + QStringLiteral(" FROM (((Dietario ")
           + QStringLiteral(" LEFT JOIN Clientes ON Clientes.nIdCliente=Dietario.nIdCliente) ")
           + QStringLiteral(" LEFT JOIN Mascotas ON Mascotas.nIdMascota=Dietario.nIdMascota) ")
           + QStringLiteral(" LEFT JOIN TipoAsunto ON TipoAsunto.nIdTipoAsunto=Dietario.nIdTipoAsunto) ")
           + QStringLiteral(" WHERE ") + Where(f);
}

QString ClientesDeMascota(const QString& sMascota)
{
    // The condition on Clientes.bActivo also drops pets without an owner, since their joined
    // client is null.
    return QStringLiteral("SELECT Clientes.sCliente,Clientes.nIdCliente FROM Mascotas ")
           + QStringLiteral(" LEFT JOIN Clientes ") + QStringLiteral(" ON Clientes.nIdCliente=Mascotas.nIdCliente ")
           + QStringLiteral(" WHERE Clientes.bActivo=true AND sMascota=") + sqlQuote(sMascota)
           + QStringLiteral(" ORDER BY sCliente");
}

QString MascotaDeCliente(const QString& sMascota, const QString& sCliente)
{
    // The INNER JOIN requires the client to be the pet's owner; the order makes the first row the
    // lowest pet id when names repeat.
    return QStringLiteral("SELECT Mascotas.nIdMascota, Clientes.nIdCliente FROM Mascotas ")
           + QStringLiteral(" INNER JOIN Clientes ON Clientes.nIdCliente=Mascotas.nIdCliente ")
           + QStringLiteral(" WHERE Mascotas.sMascota=") + sqlQuote(sMascota) + QStringLiteral(" AND Clientes.sCliente=")
           + sqlQuote(sCliente) + QStringLiteral(" ORDER BY Mascotas.nIdMascota");
}

} // namespace DietarioSql
