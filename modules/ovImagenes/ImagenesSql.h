#pragma once

#include <QString>

// The pictures program's statements and file names: pure functions of the
// pet and the picture ids.
namespace ImagenesSql {

// The list of the pet's pictures with their type names.
QString Build(qint32 nIdMascota);
// The condition of that list, without WHERE.
QString Where(qint32 nIdMascota);
// The picture types the type column offers.
QString TiposSql();

// The file name of a picture: "IMG" and its id in at least five digits, no
// extension (id 12 gives IMG00012, id 250000 IMG250000).
QString FileName(qint32 nIdImagen);
// That file in the pictures folder.
QString FilePath(const QString& sPicsPath, qint32 nIdImagen);

// The pet id of the command line's field: its number rounded to a whole
// number as the suite rounds (halves to even); 0 for none, a negative or an
// unreadable field.
qint32 PetOf(const QString& sField3);

} // namespace ImagenesSql
