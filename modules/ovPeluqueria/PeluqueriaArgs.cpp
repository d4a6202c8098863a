/*
 * Turns command-line text into a positive pet id, or 0 otherwise.
 */
#include "PeluqueriaArgs.h"

namespace PeluqueriaArgs {

qint32 PetOf(const QString& sField3)
{
    bool ok = false;
    const qint32 id = sField3.trimmed().toInt(&ok);
    return ok && id > 0 ? id : 0;
}

} // namespace PeluqueriaArgs
