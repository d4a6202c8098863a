#include "CUniversal.h"

#include "CUniversal_p.h"

#include "Currency.h"
#include "LocaleSettings.h"
#include "Q4Error.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace {

constexpr qint32 errOverflow = 6;
constexpr qint32 errInvalidUseOfNull = 94;

// The bit set of Str_Encrypt. The high bit of the low byte moves every ASCII
// character to a printable Latin-1 one and back, so a scrambled login never
// holds a line break, a quote or a blank that the ini file would lose.
constexpr char16_t kScrambleBits = 0x80;

const char* const kWeekDays[7] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};

bool languageIsEnglish()
{
    return LanguageCodeInUse() == QLatin1String("en");
}

QString displayDate(const QDate& date)
{
    return date.toString(languageIsEnglish() ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy"));
}

// A date text read as day, month and year numbers in the given order.
bool readDate(const QString& text, bool monthFirst, QDate& date)
{
    QDate found;
    if (!vbIsDateOrdered(text, monthFirst, &found))
        return false;
    date = found;
    return true;
}

[[noreturn]] void raiseError(qint32 number, const char* description)
{
    throw Q4Error(number, QString::fromLatin1(description));
}

Q4Error typeMismatch()
{
    return Q4Error(errTypeMismatch, QStringLiteral("Type mismatch"));
}

bool isTextValue(const QVariant& value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

bool isCurrencyValue(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<Currency>();
}

bool isNumberValue(const QVariant& value)
{
    return vbIsNumberType(value) || value.metaType().id() == QMetaType::Bool || isCurrencyValue(value);
}

// A value as the double that a conversion under the suite's number settings
// gives: Empty is 0, True -1, a text must read as a locale number.
double toDouble(const QVariant& value)
{
    if (vbIsEmpty(value))
        return 0;
    if (vbIsNull(value))
        raiseError(errInvalidUseOfNull, "Invalid use of Null");
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (isCurrencyValue(value))
        return value.value<Currency>().toDouble();
    if (isNumberValue(value))
        return value.toDouble();
    double number = 0;
    if (!isTextValue(value) || !vbLocaleNumber(value.toString(), number))
        throw typeMismatch();
    return number;
}

// A numeric value as a currency amount (four decimals, ties to even).
Currency toCurrency(const QVariant& value)
{
    if (isCurrencyValue(value))
        return value.value<Currency>();
    QString text = value.metaType().id() == QMetaType::Bool ? (value.toBool() ? QStringLiteral("-1")
                                                                                : QStringLiteral("0"))
                                                              : vbText(value);
    Currency amount;
    if (!vbTextToCurrency(text, amount))
        raiseError(errOverflow, "Overflow");
    return amount;
}

// Equality as the comparison of two values of any type: numbers with
// numbers, texts with texts (case counting); a number never equals a text.
bool sameValue(const QVariant& element, const Currency& number)
{
    if (vbIsEmpty(element))
        return number == Currency();
    if (!isNumberValue(element))
        return false;
    if (isCurrencyValue(element))
        return element.value<Currency>() == number;
    return toDouble(element) == number.toDouble();
}

bool sameValue(const QVariant& element, const QVariant& value)
{
    if (vbIsNull(element) || vbIsNull(value))
        return false;
    if (vbIsEmpty(element) && vbIsEmpty(value))
        return true;
    if (isTextValue(value)) {
        if (vbIsEmpty(element))
            return value.toString().isEmpty();
        return isTextValue(element) && element.toString() == value.toString();
    }
    if (vbIsEmpty(value))
        return isTextValue(element) ? element.toString().isEmpty() : (isNumberValue(element) && toDouble(element) == 0);
    if (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime)
        return element.metaType() == value.metaType() && element == value;
    return false;
}

// Whole months from one date to the other, as a month interval counts them:
// by the calendar months passed, whatever the days.
qint32 monthBoundaries(const QDate& from, const QDate& to)
{
    return (to.year() - from.year()) * 12 + (to.month() - from.month());
}

QDate dateOfValue(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        break;
    }
    if (isNumberValue(value) && !isCurrencyValue(value)) {
        // A date serial: whole days since 30 December 1899.
        return QDate(1899, 12, 30).addDays(qint64(std::floor(value.toDouble())));
    }
    QDate date;
    if (isTextValue(value) && readDate(value.toString(), LocaleSettings::monthFirst(), date))
        return date;
    throw typeMismatch();
}

} // namespace

QString CUniversal::Str_SplitAndGet(const QString& sText, const QVariant& vDelimiter, qint16 nIndex)
{
    if (sText.isEmpty() || nIndex < 0)
        return QStringLiteral("0");
    const QString delimiter = vbText(vDelimiter);
    const QStringList pieces = delimiter.isEmpty() ? QStringList{sText} : sText.split(delimiter);
    return nIndex < pieces.size() ? pieces.at(nIndex) : QStringLiteral("0");
}

void CUniversal::Str_SplitBidimensional(qint16 nIndex, const QString& sTextToParse, VbArray2D& vArrayToLoad,
                                        const QString& sSeparator)
{
    if (nIndex < 0 || nIndex >= vArrayToLoad.size())
        raiseError(errSubscriptOutOfRange, "Subscript out of range");
    QVariantList& row = vArrayToLoad[nIndex];
    // Positions count from 0 here; a piece runs up to a separator found past
    // its own start, and the rest of the text is the last piece.
    qsizetype position = 0;
    qsizetype piece = 0;
    while (position <= sTextToParse.size()) {
        const qsizetype separator = sSeparator.isEmpty() ? -1 : sTextToParse.indexOf(sSeparator, position);
        const bool last = separator <= position;
        const QString text = last ? sTextToParse.mid(position) : sTextToParse.mid(position, separator - position);
        if (piece >= row.size())
            raiseError(errSubscriptOutOfRange, "Subscript out of range");
        row[piece] = trimSpaces(text);
        if (last)
            return;
        position += text.size() + 1;
        ++piece;
    }
}

QString CUniversal::Str_FixedLen(qint16 nSpaces, const QString& sText, bool bAlignRight)
{
    if (nSpaces <= 0)
        return QString();
    if (sText.isEmpty())
        return QString(nSpaces, QLatin1Char(' '));
    if (sText.size() > nSpaces)
        return sText.left(nSpaces);
    return bAlignRight ? sText.rightJustified(nSpaces) : sText.leftJustified(nSpaces);
}

QString CUniversal::Str_Trim(QString sText)
{
    qsizetype start = 0;
    qsizetype end = sText.size();
    while (start < end && sText.at(start).unicode() <= 32)
        ++start;
    while (end > start && sText.at(end - 1).unicode() <= 32)
        --end;
    return sText.mid(start, end - start);
}

bool CUniversal::Str_EmailIsValid(const QString& sEMail)
{
    const QLatin1Char at('@');
    if (!sEMail.contains(at) || !sEMail.contains(QLatin1Char('.')) || sEMail.size() < 6)
        return false;
    const QString domain = sEMail.mid(sEMail.indexOf(at) + 1);
    if (domain.contains(at) || domain.contains(QLatin1Char(' ')) || !domain.contains(QLatin1Char('.')))
        return false;
    if (sEMail.contains(QLatin1Char('"')))
        return false;
    static const QString forbidden = QStringLiteral("!#$%^&*()=+{}[]|\\;:'/?>,< ");
    for (const QChar c : sEMail) {
        if (forbidden.contains(c))
            return false;
    }
    return !sEMail.contains(QLatin1String(".."));
}

QString CUniversal::Str_Encrypt(QString sText)
{
    for (QChar& c : sText)
        c = QChar(char16_t(c.unicode() ^ kScrambleBits));
    return sText;
}

QString CUniversal::Time_Today(bool bNumber)
{
    const QDate today = QDate::currentDate();
    return bNumber ? today.toString(QStringLiteral("yyyyMMdd")) : displayDate(today);
}

QVariant CUniversal::Time_Now(bool bNumber)
{
    const QTime now = QTime::currentTime();
    return now.toString(bNumber ? QStringLiteral("HHmm") : QStringLiteral("HH:mm"));
}

QString CUniversal::Time_DateAdd(const QString& sIntervalo, qint16 nCantidad, const QString& sFecha)
{
    if (sFecha.isEmpty())
        return QString();
    QDate date;
    if (!readDate(sFecha, LocaleSettings::monthFirst(), date))
        throw typeMismatch();
    const QString interval = sIntervalo.toLower();
    const QDateTime start(date, QTime(0, 0), Qt::UTC);
    QDateTime moved;
    if (interval == QLatin1String("yyyy"))
        moved = start.addYears(nCantidad);
    else if (interval == QLatin1String("q"))
        moved = start.addMonths(3 * nCantidad);
    else if (interval == QLatin1String("m"))
        moved = start.addMonths(nCantidad);
    else if (interval == QLatin1String("y") || interval == QLatin1String("d") || interval == QLatin1String("w"))
        moved = start.addDays(nCantidad);
    else if (interval == QLatin1String("ww"))
        moved = start.addDays(7 * qint64(nCantidad));
    else if (interval == QLatin1String("h"))
        moved = start.addSecs(3600 * qint64(nCantidad));
    else if (interval == QLatin1String("n"))
        moved = start.addSecs(60 * qint64(nCantidad));
    else if (interval == QLatin1String("s"))
        moved = start.addSecs(nCantidad);
    else
        raiseError(errInvalidProcedureCall, "Invalid procedure call or argument");
    return displayDate(moved.date());
}

QString CUniversal::Time_Elapsed(const QString& sDate1, const QString& sDate2, bool bComplete)
{
    const bool english = languageIsEnglish();
    QDate from;
    QDate to;
    if (!readDate(sDate1, english, from))
        return QString();
    if (sDate2 == QLatin1String("Today"))
        to = QDate::currentDate();
    else if (!readDate(sDate2, english, to))
        return QString();

    qint32 months = monthBoundaries(from, to);
    qint64 days = from.addMonths(months).daysTo(to);
    if (days < 0) {
        --months;
        days = from.addMonths(months).daysTo(to);
    }
    const qint32 years = months / 12;
    months %= 12;
    if (!bComplete)
        return QString::number(years);
    return QString::number(years) + (english ? QStringLiteral("y ") : QStringLiteral("a ")) + QString::number(months)
           + QStringLiteral("m ") + QString::number(days) + QStringLiteral("d ");
}

QString CUniversal::Time_WeekDay(const QVariant& vTextoFecha8)
{
    if (vbIsNull(vTextoFecha8))
        return QString();
    const QDate date = dateOfValue(vTextoFecha8);
    return QString::fromUtf8(kWeekDays[date.dayOfWeek() - 1]);
}

void CUniversal::Time_ProcessingTime(const QString& sFunctionName, bool bStart, bool bShowStartAndEnd)
{
    // Milliseconds since midnight: seconds with three decimals.
    const double seconds = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    if (bStart)
        m_processingStart = seconds;
    else
        m_processingEnd = seconds;
}

QVariant CUniversal::Arr_Sum(QVariantList& vArr, bool bExcludeNegativeVals)
{
    if (vArr.isEmpty())
        return QVariant();
    double sum = 0;
    for (QVariant& element : vArr) {
        // A point typed as the decimal sign counts as the decimal comma, in
        // the caller's array as well.
        if (!vbIsNull(element) && !vbIsEmpty(element)) {
            const QString text = vbText(element);
            if (text.contains(QLatin1Char('.'))) {
                QString decimalComma = text;
                decimalComma.replace(QLatin1Char('.'), QLatin1Char(','));
                element = decimalComma;
            }
        }
        const double value = toDouble(element);
        if (!(bExcludeNegativeVals && value < 0))
            sum += value;
    }
    return sum;
}

qint16 CUniversal::Arr_SearchIn(const QVariantList& vArr, QVariant& vValue)
{
    const bool numeric = vbIsNumeric(vValue);
    if (numeric)
        vValue = QVariant::fromValue(toCurrency(vValue));
    for (qsizetype i = 0; i < vArr.size(); ++i) {
        const bool equal = numeric ? sameValue(vArr.at(i), vValue.value<Currency>()) : sameValue(vArr.at(i), vValue);
        if (equal)
            return qint16(i);
    }
    return -1;
}
