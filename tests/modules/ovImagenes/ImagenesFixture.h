#pragma once

#include "ClinicFixture.h"

#include <QString>

// The clinic with its pictures: the types 1 "Radiografía", 2 "Ecografía",
// 3 "Fotografía"; pictures 1 ("Cadera", a radiograph of 1 March 2024) and
// 2 ("Abdomen", a scan of 10 March) of pet 1 "Toby" of client 1, picture 3
// of pet 3 "Rex"; the program's pet is pet 1.
class ImagenesFixture : public ClinicFixture
{
protected:
    void SetUp() override;

    // One value of the database, as text.
    static QString value(const QString& sql);
    // The picture file of that id in the fixture's Pics folder.
    static QString picture(qint32 nIdImagen);
    // Writes a small picture (any bytes will do for the list) at that path.
    static void writeFile(const QString& path, const QByteArray& bytes = QByteArray("picture"));
};
