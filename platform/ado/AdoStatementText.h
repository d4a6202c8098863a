#pragma once

#include <QString>

// Both engines hand statements and texts to C libraries that read up to the
// first NUL character. A statement holding one would run cut short, or not
// advance at all; it fails with this clear error instead.
void requireNoNulInStatement(QStringView sql);
