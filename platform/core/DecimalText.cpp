#include "DecimalText.h"

namespace {

// A sign and the twenty digits of the largest magnitude.
constexpr int kLongest = 21;

QString digitsOf(quint64 magnitude, bool negative)
{
    char16_t buffer[kLongest];
    char16_t* end = buffer + kLongest;
    char16_t* start = decimalDigitsBefore(end, magnitude);
    if (negative)
        *--start = u'-';
    return QString(reinterpret_cast<const QChar*>(start), end - start);
}

} // namespace

QString decimalText(qint64 n)
{
    // The magnitude taken unsigned, so that the smallest number has one.
    const quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    return digitsOf(magnitude, n < 0);
}

QString decimalText(quint64 n)
{
    return digitsOf(n, false);
}
