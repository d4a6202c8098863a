/*
 * Reads a stored value as Currency first, so wholeNumber rounds the held amount and not the raw
 * double.
 */
#include "StoredNumber.h"

namespace StoredNumber {

Currency held(const QVariant& value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return Currency();
    return Currency::fromDouble(value.toDouble());
}

qint32 wholeNumber(const QVariant& value)
{
    return qint32(held(value).rounded(0).raw() / Currency::Scale);
}

} // namespace StoredNumber
