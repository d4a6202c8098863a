#pragma once

#include <QString>

// The program's own command-line field: the pet the sessions list opens on.
namespace PeluqueriaArgs {

// The pet id of field 3; 0 when the field is missing, empty or not a whole
// number.
qint32 PetOf(const QString& sField3);

} // namespace PeluqueriaArgs
