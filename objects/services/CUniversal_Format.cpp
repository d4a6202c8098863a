#include "CUniversal.h"

#include "AmountInWords.h"
#include "MTasks.h"

QVariant CUniversal::Fmt_DateTime(eFmtDate fmt, const QVariant& vDT)
{
    return ::Fmt_DateTime(fmt, vDT);
}

QVariant CUniversal::Fmt_Nu(const QVariant& vNumber, float nDecimals, bool bStringForSql)
{
    return ::Fmt_Nu(vNumber, nDecimals, bStringForSql);
}

QString CUniversal::Fmt_Tel(const QString& sTelephone)
{
    QString digits;
    for (const QChar c : sTelephone) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

QString CUniversal::Fmt_AmountToText(const QVariant& nAmount, QString& sCurrency)
{
    const QString language = LanguageCodeInUse();
    if (language == QLatin1String("es"))
        return AmountInWords::Fmt_AmountToTextEs(nAmount, sCurrency);
    if (language == QLatin1String("pt"))
        return AmountInWords::Fmt_AmountToTextPt(nAmount, sCurrency);
    if (language == QLatin1String("en"))
        return AmountInWords::Fmt_AmountToTextEn(nAmount, sCurrency);
    return QString();
}

QString CUniversal::Fmt_AmountToText(const QVariant& nAmount, const QString& sCurrency)
{
    QString currency = sCurrency;
    return Fmt_AmountToText(nAmount, currency);
}
