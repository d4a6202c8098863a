/*
 * Turns an amount held in a QVariant into Spanish, Portuguese or English words. The Spanish and
 * English entry points first strip the sign with absoluteValue, while the Portuguese one keeps it
 * so that it can turn negative amounts away. The value then becomes a Currency rounded to cents,
 * and splitCents parts it into a whole number and cents. Each language words the whole part in
 * groups of three digits, from the highest down, and joins the pieces with single spaces before
 * the currency word is added. The helpers share constant word tables and keep no state between
 * calls.
 */
#include "AmountInWords.h"

#include "Currency.h"
#include "MTasks.h"
#include "Q4Error.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QStringList>

#include <cmath>

namespace {

// ------------------------------------------------------------------ amounts

// An amount split at the decimal sign after rounding to cents.
struct Cents
{
    quint64 whole = 0;
    // Stays within 0 to 99, which the cents wording relies on when it indexes the word tables by
    // digit.
    int cents = 0;
};

Cents splitCents(Currency amount)
{
    const qint64 raw = amount.rounded(2).raw();
    // Negating after adding 1 keeps the lowest qint64 from overflowing. For -1.50 the raw value is
    // -15000: 14999 + 1 gives 15000, so whole is 1 and cents is 50.
    const quint64 magnitude = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    return Cents{magnitude / quint64(Currency::Scale), int(magnitude % quint64(Currency::Scale) / 100)};
}

// The amount as Fmt_Nu makes it a currency number: the printed figure is
// that number rounded to cents, and so are the words.
Currency asCurrency(const QVariant& value)
{
    const QVariant number = Fmt_Nu(value);
    // A result of another type counts as zero, which Spanish words as "cero" and Portuguese
    // returns as an empty text.
    return number.metaType() == QMetaType::fromType<Currency>() ? number.value<Currency>() : Currency();
}

bool isCurrency(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<Currency>();
}

bool isText(const QVariant& value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// The amount without its sign; a text is first read as a number in the
// suite's settings ("1.5" is fifteen, "." being the thousands separator).
// Empty and Null pass as they are (they word as zero).
QVariant absoluteValue(const QVariant& value)
{
    if (vbIsEmpty(value) || vbIsNull(value))
        return value;
    // A Currency keeps its own type here, so its decimals are not passed through a double.
    if (isCurrency(value)) {
        const Currency amount = value.value<Currency>();
        return QVariant::fromValue(amount < Currency() ? -amount : amount);
    }
    if (value.metaType().id() == QMetaType::Bool)
        return qint32(value.toBool() ? 1 : 0);
    if (isText(value)) {
        double number = 0;
        if (!vbLocaleNumber(value.toString(), number))
            throw Q4Error(errTypeMismatch, QStringLiteral("Type mismatch"));
        return std::fabs(number);
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw Q4Error(errTypeMismatch, QStringLiteral("Type mismatch"));
    if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float)
        return std::fabs(number);
    // Whole numbers are read again as 64-bit integers, because a double holds them exactly only up
    // to 2^53.
    const qint64 whole = value.toLongLong();
    return whole < 0 ? -whole : whole;
}

// Skips empty words, so a table entry or group that words as nothing leaves no double space
// behind.
QString joined(const QStringList& words)
{
    QStringList kept;
    for (const QString& w : words) {
        if (!w.isEmpty())
            kept.append(w);
    }
    return kept.join(QLatin1Char(' '));
}

// ------------------------------------------------------------------ Spanish

const char* const kEsUnits[10] = {"", "un", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
// Covers 10 to 15 only; esGroup builds 16 to 19 from "dieci" and the unit.
const char* const kEsTeens[6] = {"diez", "once", "doce", "trece", "catorce", "quince"};
const char* const kEsTens[10] = {"", "diez", "veinte", "treinta", "cuarenta",
                                 "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
const char* const kEsHundreds[10] = {"", "ciento", "doscientos", "trescientos", "cuatrocientos",
                                     "quinientos", "seiscientos", "setecientos", "ochocientos", "novecientos"};

// A unit word; a final one reads "uno" in the cents and "un" elsewhere.
QString esUnit(int u, bool finalOne)
{
    return u == 1 && finalOne ? QStringLiteral("uno") : QString::fromLatin1(kEsUnits[u]);
}

// The words of 1 to 999.
QString esGroup(int n, bool finalOne = false)
{
    // 342 splits into 3, 4 and 2 and reads "trescientos cuarenta y dos".
    const int h = n / 100;
    const int t = n / 10 % 10;
    const int u = n % 10;
    QStringList words;
    // Exactly 100 is "cien"; 101 to 199 start with "ciento".
    if (h == 1)
        words << (t == 0 && u == 0 ? QStringLiteral("cien") : QStringLiteral("ciento"));
    else if (h > 1)
        words << QString::fromLatin1(kEsHundreds[h]);
    // For a round hundred such as 200 the unit word is empty, and joined drops it.
    if (t == 0) {
        words << esUnit(u, finalOne);
    } else if (t == 1) {
        words << (u <= 5 ? QString::fromLatin1(kEsTeens[u]) : QStringLiteral("dieci") + esUnit(u, finalOne));
    } else if (t == 2) {
        words << (u == 0 ? QStringLiteral("veinte") : QStringLiteral("veinti") + esUnit(u, finalOne));
    } else {
        words << QString::fromLatin1(kEsTens[t]);
        if (u != 0)
            words << QStringLiteral("y") << esUnit(u, finalOne);
    }
    return joined(words);
}

// A group followed by "mil": one thousand is "mil" alone, and "diez mil"
// is written as one word.
QString esThousands(int n)
{
    if (n == 1)
        return QStringLiteral("mil");
    // The test looks at the last two digits, so 110 also gives "ciento diezmil", while 20 gives
    // "veinte mil".
    return esGroup(n) + (n % 100 == 10 ? QStringLiteral("mil") : QStringLiteral(" mil"));
}

// Expects at most 999,999,999,999: the modulo on the top group would silently drop higher digits,
// so the caller returns larger amounts as a figure first.
QString esWhole(quint64 whole)
{
    if (whole == 0)
        return QStringLiteral("cero");
    // Spanish counts 10^9 as a thousand millions, so this group is worded with "mil" and shares
    // the word "millones" with the next one.
    const int thousandMillions = int(whole / 1000000000ULL % 1000);
    const int millions = int(whole / 1000000ULL % 1000);
    const int thousands = int(whole / 1000ULL % 1000);
    const int units = int(whole % 1000);
    QStringList words;
    if (thousandMillions != 0)
        words << esThousands(thousandMillions);
    if (millions != 0)
        words << esGroup(millions);
    // The singular needs exactly one million in all: 1,001,000,000 is "mil un millones". The
    // second test looks at the whole amount because 5,000,000,000 has an empty millions group and
    // still needs "millones".
    if (millions == 1 && thousandMillions == 0)
        words << QString::fromUtf8("millón");
    else if (whole >= 1000000ULL)
        words << QStringLiteral("millones");
    if (thousands != 0)
        words << esThousands(thousands);
    if (units != 0)
        words << esGroup(units);
    return joined(words);
}

// --------------------------------------------------------------- Portuguese

const char* const kPtUnits[10] = {"", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"};
const char* const kPtTeens[10] = {"dez", "onze", "doze", "treze", "quatorze",
                                  "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* const kPtTens[10] = {"", "dez", "vinte", "trinta", "quarenta",
                                 "cinqüenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const kPtHundreds[10] = {"", "cento", "duzentos", "trezentos", "quatrocentos",
                                     "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// The name of a three-digit group, singular when the group's value is 1. The position in kPtScales
// must match the group's index in ptWhole.
struct PtScale
{
    const char* singular;
    const char* plural;
};
// Units, thousands, millions, thousand millions, million millions.
const PtScale kPtScales[5] = {{"", ""},
                              {"mil", "mil"},
                              {"milhão", "milhões"},
                              {"bilhão", "bilhões"},
                              {"trilhão", "trilhões"}};

// Words 0 to 999, with 0 giving an empty text. Hundreds, tens and units are linked by "e": 342 is
// "trezentos e quarenta e dois".
QString ptGroup(int n)
{
    const int h = n / 100;
    const int t = n / 10 % 10;
    const int u = n % 10;
    QStringList words;
    if (h != 0) {
        words << (h == 1 && t == 0 && u == 0 ? QStringLiteral("cem") : QString::fromUtf8(kPtHundreds[h]));
        if (t != 0 || u != 0)
            words << QStringLiteral("e");
    }
    if (t == 1) {
        words << QString::fromUtf8(kPtTeens[u]);
    } else if (t >= 2) {
        words << QString::fromUtf8(kPtTens[t]);
        if (u != 0)
            words << QStringLiteral("e") << QString::fromUtf8(kPtUnits[u]);
    } else if (u != 0) {
        words << QString::fromUtf8(kPtUnits[u]);
    }
    return joined(words);
}

// Gives an empty text for 0, so the caller words amounts below one unit separately. Five groups
// reach 999,999,999,999,999, which covers the whole part of a 64-bit Currency with four decimals.
QString ptWhole(quint64 whole)
{
    int groups[5];
    for (int& g : groups) {
        // The lowest group is stored first, so index 0 holds the units and index 4 the million
        // millions.
        g = int(whole % 1000);
        whole /= 1000;
    }
    QStringList words;
    for (int scale = 4; scale >= 0; --scale) {
        const int v = groups[scale];
        if (v == 0)
            continue;
        words << ptGroup(v);
        if (scale == 0)
            break;
        const PtScale& name = kPtScales[scale];
        QString groupName = QString::fromUtf8(v == 1 ? name.singular : name.plural);

        // Looks ahead at the groups still to come, since the link after this group's name depends
        // on them. lowerValue is used only when a single group is left, so overwriting it in the
        // loop does no harm.
        int lowerNonZero = 0;
        int lowerValue = 0;
        for (int lower = scale - 1; lower >= 0; --lower) {
            if (groups[lower] != 0) {
                ++lowerNonZero;
                lowerValue = groups[lower];
            }
        }
        // A lone remaining group takes "e" when it is below 100 or a round hundred. 1,150 leaves
        // 150, which is neither, and reads "um mil, cento e cinqüenta".
        if (lowerNonZero == 1 && (lowerValue < 100 || lowerValue % 100 == 0)) {
            // "um mil e um", "um milhão, e cem"
            words << (scale == 1 ? groupName : groupName + QLatin1Char(',')) << QStringLiteral("e");
        } else if (lowerNonZero == 0) {
            // "um mil,", "dois milhões, de"
            words << groupName + QLatin1Char(',');
            // "de" leads to the currency word that the caller appends: "dois milhões, de euros",
            // but "dois mil, euros".
            if (scale >= 2)
                words << QStringLiteral("de");
        } else {
            words << groupName + QLatin1Char(',');
        }
    }
    return joined(words);
}

QString ptCents(int cents)
{
    return joined({ptGroup(cents), cents == 1 ? QStringLiteral("centavo") : QStringLiteral("centavos")});
}

// ------------------------------------------------------------------ English

const char* const kEnUnits[10] = {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
const char* const kEnTeens[10] = {"Ten", "Eleven", "Twelve", "Thirteen", "Fourteen",
                                  "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
// The first two entries stay empty because numbers below 20 are worded without this table.
const char* const kEnTens[10] = {"", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

struct EnScale
{
    quint64 size;
    const char* word;
};
// Must run from largest to smallest, as enWhole passes the remainder of each step to the next. The
// null word marks the units, which carry no scale name.
const EnScale kEnScales[6] = {{1000000000000000ULL, "Quadrillion"}, {1000000000000ULL, "Trillion"},
                              {1000000000ULL, "Billion"},         {1000000ULL, "Million"},
                              {1000ULL, "Thousand"},              {1ULL, nullptr}};

// 10^18 is the first value whose quadrillions reach 1000, which would index past the end of
// kEnUnits in enChunk.
constexpr quint64 kEnLimit = 1000000000000000000ULL;

// Words 0 to 999, with 0 giving an empty text, so callers handle zero themselves. 315 gives "Three
// hundred Fifteen"; the mixed case goes when the entry point lowers the whole text.
QString enChunk(int n)
{
    QStringList words;
    if (n >= 100)
        words << QString::fromLatin1(kEnUnits[n / 100]) << QStringLiteral("hundred");
    const int r = n % 100;
    if (r >= 10 && r <= 19) {
        words << QString::fromLatin1(kEnTeens[r - 10]);
    } else {
        if (r >= 20)
            words << QString::fromLatin1(kEnTens[r / 10]);
        if (r % 10 != 0)
            words << QString::fromLatin1(kEnUnits[r % 10]);
    }
    return joined(words);
}

QString enWhole(quint64 whole)
{
    if (whole == 0)
        return QStringLiteral("Zero");
    QStringList words;
    for (const EnScale& scale : kEnScales) {
        const int chunk = int(whole / scale.size);
        whole %= scale.size;
        // An empty group must not leave its scale name behind: 2,000,015 is "Two Million Fifteen".
        if (chunk == 0)
            continue;
        words << enChunk(chunk);
        if (scale.word)
            words << QString::fromLatin1(scale.word);
    }
    return joined(words);
}

// Beyond the currency range (the words go up to quadrillions) the figure of
// the value, written with two decimals, gives the whole part and the cents.
Cents largeAmount(double magnitude)
{
    // The 'f' format uses a point and no exponent whatever the locale, so the figure can be cut at
    // the point.
    const QString figure = QString::number(magnitude, 'f', 2);
    const qsizetype point = figure.indexOf(QLatin1Char('.'));
    bool ok = false;
    // The conversion fails for infinity, for NaN and for figures beyond 64 bits, and these raise
    // the same error as the limit.
    const quint64 whole = figure.left(point).toULongLong(&ok);
    if (!ok || whole >= kEnLimit)
        throw Q4Error(errSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return Cents{whole, figure.mid(point + 1).toInt()};
}

} // namespace

QString AmountInWords::Fmt_AmountToTextEs(const QVariant& nAmount, QString& sCurrency)
{
    // Happens before the amount is read, so the caller's word is lowered even when a type mismatch
    // is raised or only a figure comes back.
    sCurrency = sCurrency.toLower();
    const Currency amount = asCurrency(absoluteValue(nAmount)).rounded(2);
    const Cents parts = splitCents(amount);
    // The figure is returned without the currency word.
    if (parts.whole > 999999999999ULL)
        return amount.toShortString(QLatin1Char(','));

    QString text = esWhole(parts.whole) + QLatin1Char(' ') + sCurrency + QLatin1Char('s');
    // Passing true makes a final one read "uno": 2.01 euros is "dos euros con uno".
    if (parts.cents != 0)
        text += QStringLiteral(" con ") + esGroup(parts.cents, true);
    text = text.trimmed();

    // One unit takes the singular currency word.
    const QString plural = QStringLiteral("un ") + sCurrency + QLatin1Char('s');
    // The text was built with the plural "s", and this cuts it out again: "un euros con cincuenta"
    // loses the character at index 7 and becomes "un euro con cincuenta".
    if (text == plural || text.startsWith(plural + QStringLiteral(" con ")))
        text.remove(plural.size() - 1, 1);
    return text.toLower();
}

QString AmountInWords::Fmt_AmountToTextPt(const QVariant& nAmount, const QString& sCurrency)
{
    const Currency amount = asCurrency(nAmount).rounded(2);
    // Tested after rounding, so 0.004 gives an empty text as well.
    if (amount <= Currency())
        return QString();
    const Cents parts = splitCents(amount);
    // Below one unit the currency word is left out altogether, and 0.50 reads "cinqüenta
    // centavos".
    if (parts.whole == 0)
        return ptCents(parts.cents);

    QStringList words{ptWhole(parts.whole), parts.whole == 1 ? sCurrency : sCurrency + QLatin1Char('s')};
    if (parts.cents != 0)
        words << QStringLiteral("e") << ptCents(parts.cents);
    return joined(words);
}

QString AmountInWords::Fmt_AmountToTextEn(const QVariant& nAmount, const QString& sCurrency)
{
    // Checked first, so that text that is no number gives an empty result instead of the type
    // mismatch absoluteValue would raise.
    if (!vbIsNumeric(nAmount))
        return QString();
    const QVariant magnitude = absoluteValue(nAmount);
    Cents parts;
    // Values within the Currency range get its rounding; larger ones would not fit and are split
    // from their printed figure.
    if (isCurrency(magnitude) || std::fabs(magnitude.toDouble()) <= double(Currency::MaxWhole))
        parts = splitCents(asCurrency(magnitude));
    else
        parts = largeAmount(std::fabs(magnitude.toDouble()));

    // enChunk gives an empty text for 0, so the zero is written here.
    const QString cents = parts.cents == 0 ? QStringLiteral("Zero") : enChunk(parts.cents);
    const QString text = enWhole(parts.whole) + QLatin1Char(' ') + sCurrency + QStringLiteral("s and ") + cents
                         + QStringLiteral(" Cents");
    // Lowers the currency word within the result only; unlike the Spanish method, this one leaves
    // the caller's string as it was.
    return text.toLower();
}
