/*
 * Builds the picture tables of the test clinic on top of the base fixture and gives the tests
 * helpers to read the database and place picture files. SetUp creates both tables, fills them and
 * selects the pet last. The helpers use the same global connection and pictures folder, so they
 * need SetUp to have run first.
 */
#include "ImagenesFixture.h"

#include "ImagenesSql.h"

#include "G.h"

#include "CAdo.h"
#include "VbConvert.h"

#include <QFile>

namespace {

const char* const picturesSchema[] = {
    "CREATE TABLE TipoImagen (nIdTipoImagen INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
    "sTipoImagen NVARCHAR(50))",
    "CREATE TABLE Imagenes (nIdImagen INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), dImagen INT, "
    "nIdMascota INT, nIdTipoImagen INT, sImagen NVARCHAR(50))",
};

// The engine numbers rows from 1 in this order, so 1, 2 and 3 in nIdTipoImagen rely on the types
// keeping their places.
const char* const picturesRows[] = {
    "INSERT INTO TipoImagen (sTipoImagen) VALUES ('Radiografía')",
    "INSERT INTO TipoImagen (sTipoImagen) VALUES ('Ecografía')",
    "INSERT INTO TipoImagen (sTipoImagen) VALUES ('Fotografía')",
    "INSERT INTO Imagenes (dImagen, nIdMascota, nIdTipoImagen, sImagen) VALUES (20240301, 1, 1, 'Cadera')",
    "INSERT INTO Imagenes (dImagen, nIdMascota, nIdTipoImagen, sImagen) VALUES (20240310, 1, 2, 'Abdomen')",
    "INSERT INTO Imagenes (dImagen, nIdMascota, nIdTipoImagen, sImagen) VALUES (20240312, 3, 3, 'Oreja')",
};

} // namespace

void ImagenesFixture::SetUp()
{
    ClinicFixture::SetUp();
    // A fatal failure in the base fixture only returns from its own function, so without this
    // check the statements below would still run.
    if (HasFatalFailure())
        return;
    for (const char* sql : picturesSchema)
        G::Ado().Execute(QString::fromUtf8(sql));
    for (const char* sql : picturesRows)
        G::Ado().Execute(QString::fromUtf8(sql));
    G::gnIdMascota = 1;
}

QString ImagenesFixture::value(const QString& sql)
{
    const AdoRows rows = G::Ado().GetRows(sql);
    // No row gives a null string, which a test cannot tell from an empty value.
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : vbText(rows[0][0]);
}

QString ImagenesFixture::picture(qint32 nIdImagen)
{
    return ImagenesSql::FilePath(G::gsPicsPath, nIdImagen);
}

void ImagenesFixture::writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
