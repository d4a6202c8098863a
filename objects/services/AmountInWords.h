#pragma once

#include <QString>
#include <QVariant>

// Amounts written as words for receipts, one wording per language. Every
// wording first rounds the amount to cents exactly as its printed figure
// (Fmt_Nu with two decimals) is rounded, so words and figure always agree.
class AmountInWords
{
public:
    // Spanish: "doscientos euros", "un euro con cincuenta". The amount is
    // worded without its sign; amounts of 10^12 and above come back as
    // their figure. Lowers the caller's currency word in place. A text that
    // is no number raises a type mismatch.
    static QString Fmt_AmountToTextEs(const QVariant& nAmount, QString& sCurrency);
    // Portuguese: "um mil e um euros", "cinqüenta centavos". Empty for 0,
    // for negative amounts and for values that are no number.
    static QString Fmt_AmountToTextPt(const QVariant& nAmount, const QString& sCurrency);
    // English: "one euros and fifty cents", lower case. Empty for values
    // that are no number; worded without the sign; whole parts of 10^18 and
    // above raise a subscript error.
    static QString Fmt_AmountToTextEn(const QVariant& nAmount, const QString& sCurrency);
};
