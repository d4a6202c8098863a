#pragma once

#include "Currency.h"
#include "Q4Error.h"

#include <QString>
#include <QVariant>

// What the record binding and the settings binding share: readings of what
// the user typed that refuse a value they cannot keep (where the suite's
// formatting routines would give 0), and the texts that show stored dates
// and times. Dates are read and shown in the order of the session language,
// so that a value loaded and saved again is the value it was.

// A number as Fmt_Nu reads it (a "." is the decimal comma), but a text that
// is no number, or lies beyond the currency range, gives false instead of 0
// or the cut value. An empty text is 0.
bool readUserNumber(const QString& text, Currency& out);

// A date text of the session language ("dd/mm/yyyy", "mm/dd/yyyy" in
// English, or a month "mm/yyyy") as the stored number; false when it is no
// calendar day.
bool readUserDate(const QString& text, qint32& out);
// A stored yyyymmdd (or yyyymm) as the session language's date text; empty
// for an empty value, 0 and a number that is no date.
QString dateForScreen(const QString& stored);

// "hh:mm" as the stored hhmm; false for anything else, 24:00 and 12:60 too.
bool readUserTime(const QString& text, qint32& out);
// A stored hhmm as "hh:mm" (930 shows 09:30, 0 shows 00:00); empty for an
// empty value.
QString timeForScreen(const QString& stored);

// The whole number that a text starts with by the leading-number rule (an
// id, or the digits of a telephone number), exactly for every 64-bit value;
// false when it does not fit in 64 bits.
bool leadingWholeNumber(const QString& text, qint64& out);

// The error for a value that its field cannot keep: the field, why (a text
// of the suite, translated here, then `note` as it is), and what was typed.
Q4Error refusedValue(qint32 number, const QString& field, const char* reasonInSpanish, const QString& typed,
                     const QString& note = QString());
