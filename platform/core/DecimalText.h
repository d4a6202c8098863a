#pragma once

#include <QString>

// A whole number in decimal digits, with "-" before a negative one: the
// text QString::number gives, written straight into the string. Lists and
// amounts write such numbers in every cell, where the general conversion
// costs many times what the digits do.
QString decimalText(qint64 n);
QString decimalText(quint64 n);

// Writes the digits of n, at least minDigits of them with zeros in front,
// backwards into a buffer that ends at `end`; gives the first one written.
inline char16_t* decimalDigitsBefore(char16_t* end, quint64 n, int minDigits = 1)
{
    char16_t* start = end;
    do {
        *--start = char16_t(u'0' + n % 10);
        n /= 10;
        --minDigits;
    } while (n != 0 || minDigits > 0);
    return start;
}
