#pragma once

#include <QString>

// Helpers that several topics of CUniversal share.

// Blanks (and only blanks) removed at both ends, as the suite's trimming of
// lines and pieces does; tabs and other white space stay.
inline QString trimSpaces(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}
