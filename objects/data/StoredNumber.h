#pragma once

#include "Currency.h"

#include <QVariant>

// The numbers the programs read back from the data object, the same whichever
// engine stored them (a number, a numeric text, an empty column).
namespace StoredNumber {

// A stored number held to four decimals; empty or Null reads as 0.
Currency held(const QVariant& value);
// A stored number taken as a whole number, a half away from zero; empty or
// Null reads as 0.
qint32 wholeNumber(const QVariant& value);

} // namespace StoredNumber
