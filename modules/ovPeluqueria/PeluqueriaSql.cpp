/*
 * Composes SQL text and runs none of it. The list statement embeds the same condition that is
 * offered on its own, so both select the same pet.
 */
#include "PeluqueriaSql.h"

#include "SqlToken.h"

namespace PeluqueriaSql {

QString SesionesWhere(qint32 nIdMascota)
{
    return QStringLiteral("PeluqueriaSesiones.nIdMascota = ") + QString::number(nIdMascota);
}

QString Sesiones(qint32 nIdMascota)
{
    return QStringLiteral(
               "SELECT PeluqueriaSesiones.nIdSesion AS [Id], PeluqueriaSesiones.dSesion AS [Fecha],"
               " PeluqueriaSesiones.hSesion AS [Hora], Usuarios.sUsuario AS [Peluquero],"
               " PeluqueriaSesiones.sStatus AS [Status], PeluqueriaSesiones.sFactura AS [Factura],"
               " PeluqueriaSesiones.sDescripcion AS [Descripción]"
               " FROM ((PeluqueriaSesiones"
               " LEFT JOIN Usuarios ON PeluqueriaSesiones.nIdUsuario = Usuarios.nIdUsuario)"
               " LEFT JOIN Clientes ON PeluqueriaSesiones.nIdCliente = Clientes.nIdCliente)"
               " LEFT JOIN Mascotas ON PeluqueriaSesiones.nIdMascota = Mascotas.nIdMascota"
               " WHERE ")
        + SesionesWhere(nIdMascota) + QStringLiteral(" ORDER BY PeluqueriaSesiones.dSesion");
}

QString TarifaColumn(const QString& sTarifa)
{
    const QString t = sTarifa.trimmed();
    // The stored text is compared, not copied blindly into the column name: " 3 " gives nPvp3,
    // while "4" or "" gives nPvp1.
    if (t == QLatin1String("2") || t == QLatin1String("3"))
        return QStringLiteral("nPvp") + t;
    return QStringLiteral("nPvp1");
}

QString GroomingItemsWhere(const QString& sTranslatedType)
{
    // AND binds tighter than OR, so without the parentheses inactive items of the translated type
    // would be picked too.
    return QStringLiteral("(sTipoProdServ=") + sqlQuote(sTranslatedType)
        + QStringLiteral(" OR sTipoProdServ='Peluquería') AND bActivo=true");
}

} // namespace PeluqueriaSql
