/*
 * Builds the SQL for a pet's pictures, the padded file name of each picture and the pet id read
 * from a text field.
 */
#include "ImagenesSql.h"

#include "VbConvert.h"

#include <QDir>

#include <cmath>

namespace ImagenesSql {

QString Where(qint32 nIdMascota)
{
    return QStringLiteral("Imagenes.nIdMascota=") + QString::number(nIdMascota);
}

QString Build(qint32 nIdMascota)
{
    // The left join keeps pictures whose type is not set or no longer exists; their Tipo comes
    // back null.
    return QStringLiteral("SELECT Imagenes.nIdImagen AS [Id], ") + QStringLiteral(" Imagenes.dImagen AS [Fecha], ")
           + QStringLiteral(" TipoImagen.sTipoImagen AS [Tipo], ") + QStringLiteral(" Imagenes.sImagen AS [Comentario] ")
           + QStringLiteral(" FROM Imagenes ")
           + QStringLiteral(" LEFT JOIN TipoImagen ON TipoImagen.nIdTipoImagen=Imagenes.nIdTipoImagen")
           + QStringLiteral(" WHERE ") + Where(nIdMascota);
}

QString TiposSql()
{
    return QStringLiteral("SELECT * FROM TipoImagen");
}

QString FileName(qint32 nIdImagen)
{
    return QStringLiteral("IMG") + QStringLiteral("%1").arg(nIdImagen, 5, 10, QLatin1Char('0'));
}

QString FilePath(const QString& sPicsPath, qint32 nIdImagen)
{
    return QDir(sPicsPath).filePath(FileName(nIdImagen));
}

qint32 PetOf(const QString& sField3)
{
    // 2.5 gives 2 and 3.5 gives 4. The range is tested on the double, because casting a value
    // outside qint32 is undefined.
    const double v = std::nearbyint(vbVal(sField3.trimmed()));
    return v >= 1 && v <= 2147483647.0 ? qint32(v) : 0;
}

} // namespace ImagenesSql
