#pragma once

#include "Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Conversions between values and texts as the suite's programs expect them:
// the forms of the original's language, written in the suite's own number and
// date settings (LocaleSettings), never the desktop's.

// A value joined to an empty text. Empty and Null give ""; a Boolean "True"
// or "False"; a double its shortest text of up to 15 significant digits
// ("1E+16" from 1e16 on, "1E-05" below 0.0001) with the suite's decimal sign;
// a Currency its short text with that sign; integers their digits; a date the
// suite's short date, followed by " H:mm:ss" when the time is not midnight.
QString vbText(const QVariant& value);

// The leading number of a text: leading blanks skipped, an optional sign,
// digits, an optional "." and more digits, an optional exponent; reading
// stops at the first other character (a "," included). No number gives 0.
double vbVal(const QString& text);

// True for numbers, Booleans, Currency and texts that read as a number in
// the suite's settings (vbLocaleNumber). Empty, Null and dates are not.
bool vbIsNumeric(const QVariant& value);

// The whole text read as a number in the suite's settings: blanks around, an
// optional sign, digits with the thousands separator between them, the
// decimal sign and more digits, an optional exponent. False when it does not
// read so (two decimal signs, letters, nothing at all).
bool vbLocaleNumber(const QString& text, double& out);

// The same reading, turned into a currency amount rounded to four decimals
// with ties to the even digit, as a currency conversion does. False when the
// text is no number or the amount lies outside the currency range.
bool vbTextToCurrency(const QString& text, Currency& out);

// A value converted to a Boolean: numbers are true when not zero; the texts
// "True"/"False" (also "Verdadero"/"Falso", any case) and numeric texts are
// read; Empty is false. Anything else is a conversion error: *ok is set false
// and the result is false.
bool vbToBool(const QVariant& value, bool* ok = nullptr);

// The suite's two-digit year rule: a year written with fewer than four
// characters is the leading number of its last two characters, in 19xx when
// that number is above 50 and in 20xx otherwise ("51" 1951, "50" 2050).
qint32 vbWidenYear(const QString& yearText);

// The date test: true when the text names an existing calendar day read as
// day/month/year (month/day/year when monthFirst), never with day and
// month swapped; a month and a four-digit year ("05/2003") pass as the first day of that
// month. "/", "-" and "." separate the parts; years shorter than four digits
// follow vbWidenYear. The date read is stored in *date when given.
bool vbIsDateOrdered(const QString& text, bool monthFirst, QDate* date = nullptr);

// The date test in the order of the suite's short date pattern.
bool vbIsDate(const QString& text, QDate* date = nullptr);
