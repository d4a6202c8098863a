/*
 * Turns a value and a Jet format string into display text. The value is read as a date and as a
 * number where it can be; then a named format is tried, and after that the characters of the
 * format decide between number, date and text formatting. A number format is split into sections,
 * and rounded decimal digits are laid over the items of the chosen one; date and text formats are
 * broken into tokens in a similar way. Many named formats lead back into the section and date code
 * with a fixed pattern, so a change there reaches them too.
 */
#include "JetFormat.h"

#include "JetConvert.h"
#include "VbVariant.h"

#include <QList>

#include <cmath>

namespace {

// The ways to read a format that is not a named one; kindOf picks one for the whole format, before
// it is split into sections.
enum class FormatKind { Number, Date, Text };

// Splits at ";" outside quotes and escapes.
QList<QStringView> splitSections(QStringView f)
{
    // The result has at least one element, because the tail after the last semicolon is appended
    // even when it is empty; formatNumber relies on this when it takes sections[0]. The views
    // point into f and must not outlive its text.
    QList<QStringView> out;
    qsizetype start = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('\\'))
            ++i;
        else if (!quoted && c == QLatin1Char(';')) {
            out.append(f.mid(start, i - start));
            start = i + 1;
        }
    }
    out.append(f.mid(start));
    return out;
}

// Quoted and escaped characters are skipped, then the first 0 or # settles the format as a number
// format wherever it stands. Without one, text characters win over date letters: "@ d" is a text
// format, "d/m/yy" a date format. A format with none of these, such as "%", counts as a number
// format.
FormatKind kindOf(QStringView f)
{
    bool quoted = false;
    bool dateChars = false;
    bool textChars = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            return FormatKind::Number;
        const QChar l = c.toLower();
        // These are the letters that formatDate understands. A letter added there but not here
        // would leave a format made of it alone to the number branch.
        if (QStringView(u"dmyhnswqc").contains(l) || f.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0)
            dateChars = true;
        if (c == QLatin1Char('@') || c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c == QLatin1Char('!'))
            textChars = true;
    }
    if (dateChars && !textChars)
        return FormatKind::Date;
    if (textChars)
        return FormatKind::Text;
    return FormatKind::Number;
}

// The decimal digits of |value| rounded half away from zero at `decimals`
// decimals, read from its 15 significant digits as Jet does:
// intDigits without leading zeros ("" for zero), decDigits exactly `decimals` long.
void roundedDigits(double value, int decimals, QString& intDigits, QString& decDigits)
{
    value = std::fabs(value);
    // Fourteen decimals in exponent form are 15 significant digits, and the rounding below works
    // on these characters instead of the binary value. 2.675 is held as slightly less than that,
    // but reads "2.67500000000000e+00" here, so two decimals give 2 and 68.
    const QString e = QString::number(value, 'e', 14);  // d.dddddddddddddde±XX
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(1) + e.mid(2, ePos - 2);
    int pointPos = e.mid(ePos + 1).toInt() + 1;  // digits before the point
    if (value == 0) {
        digits = QStringLiteral("0");
        pointPos = 1;
    }
    // A value below 1 gets zeros in front until one digit stands before the point: 0.05 starts
    // with digits 5000... and pointPos -1, and two zeros make that 005000... with pointPos 1.
    if (pointPos < 1) {
        digits = QString(1 - pointPos, QLatin1Char('0')) + digits;
        pointPos = 1;
    }
    // keep is the number of digits that stay, and digits[keep] is the one that decides the
    // rounding, so the text is padded until that index exists.
    const qsizetype keep = pointPos + decimals;
    if (digits.size() < keep + 1)
        digits += QString(keep + 1 - digits.size(), QLatin1Char('0'));
    const bool up = digits[keep] >= QLatin1Char('5');
    digits.truncate(keep);
    if (up) {
        // The carry runs left over the nines. If it runs off the front, a 1 is added and the point
        // moves: 9.99 at one decimal keeps 99, which becomes 00 and then 100 with pointPos 2, so
        // 10 and 0.
        qsizetype i = keep - 1;
        while (i >= 0 && digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++pointPos;
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
        }
    }
    intDigits = digits.left(pointPos);
    decDigits = digits.mid(pointPos);
    // A value below 1 ends up with no integer digits. formatSection pads them to the number of
    // zeros in the format, which is why "#.##" shows 0.5 as .5 and "0.##" shows it as 0.5.
    qsizetype lead = 0;
    while (lead < intDigits.size() && intDigits[lead] == QLatin1Char('0'))
        ++lead;
    intDigits = intDigits.mid(lead);
}

// One element of a number section, in the order written. formatSection walks the items by index,
// so their positions matter as much as their kinds.
struct NumItem
{
    enum Kind { Literal, Zero, Hash, Point, Comma, Percent, Exp };
    Kind kind = Literal;
    // An Exp item keeps its letter here too, so the output has the E or e of the format.
    QString text;       // Literal
    bool expPlus = false;  // Exp: "E+" writes the sign always
};

// What has no meaning in a number format becomes a literal, including a second point and an E
// without a sign after it. Within the loop i is left on the last character used, because the loop
// itself steps past it.
QList<NumItem> parseNumberSection(QStringView s)
{
    QList<NumItem> items;
    bool seenPoint = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        NumItem it;
        if (c == QLatin1Char('"')) {
            // Without a closing quote the rest of the section is the text, and i set to the size
            // ends the loop.
            const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            it.text = s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1).toString();
            i = end < 0 ? s.size() : end;
        } else if (c == QLatin1Char('\\')) {
            // A backslash at the very end has nothing to escape and adds an empty literal.
            if (i + 1 < s.size())
                it.text = s[++i];
        } else if (c == QLatin1Char('0')) {
            it.kind = NumItem::Zero;
        } else if (c == QLatin1Char('#')) {
            it.kind = NumItem::Hash;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            it.kind = NumItem::Point;
            seenPoint = true;
        } else if (c == QLatin1Char(',')) {
            it.kind = NumItem::Comma;
        } else if (c == QLatin1Char('%')) {
            it.kind = NumItem::Percent;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < s.size()
                   && (s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-'))) {
            // The sign is consumed together with the letter, so it does not turn up again as a
            // literal.
            it.kind = NumItem::Exp;
            it.text = QString(c);
            it.expPlus = s[++i] == QLatin1Char('+');
        } else {
            it.text = c;
        }
        items.append(it);
    }
    return items;
}

bool isPlaceholder(const NumItem& it)
{
    return it.kind == NumItem::Zero || it.kind == NumItem::Hash;
}

// A separator goes in front of a digit when the digits from there to the end are a multiple of
// three, except before the first one: 1234567 gets it at index 1 and 4, and 123 gets none.
QString groupDigits(const QString& digits, QChar separator)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// An empty text counts as zeros as well. The sign test in formatSection needs that, since a value
// below 1 can have no integer digits.
bool isAllZeros(const QString& digits)
{
    for (QChar c : digits) {
        if (c != QLatin1Char('0'))
            return false;
    }
    return true;
}

// A time without a date has a serial from 0 up to 1 and so falls on this day.
bool isSerialZeroDate(const QDateTime& v)
{
    return v.date() == QDate(1899, 12, 30);
}

} // namespace

JetFormat::JetFormat(const QLocale& locale)
    : m_locale(locale)
{
}

// The order of the attempts matters. Named formats come before kindOf, which would take "Short
// Date" for a pattern of date letters. A text that the chosen kind cannot use comes back unchanged
// instead of raising an error.
QVariant JetFormat::format(const QVariant& value, QStringView fmt) const
{
    const int id = value.metaType().id();
    const bool isNull = vbIsNull(value) || !value.isValid();
    const bool isNumber = id == QMetaType::LongLong || id == QMetaType::Double || id == QMetaType::Int;
    // From here on the validity of this variable is the test for "the value is a date", whether it
    // came as a QDateTime or as ISO text.
    QDateTime date = id == QMetaType::QDateTime ? value.toDateTime() : QDateTime();
    if (id == QMetaType::QString && !date.isValid())
        date = JetConvert::parseIsoDateTime(value.toString());

    if (fmt.trimmed().isEmpty()) {
        if (isNull)
            return vbNull();
        if (date.isValid())
            return generalDate(date);
        if (isNumber)
            return JetConvert::numberText(value.toDouble());
        return value.toString();
    }

    bool known = false;
    double number = 0;
    // A text that reads as a number is numeric, but isNumber stays false for it, so a text format
    // works on the text as written: "007" with "@@@" keeps its zeros.
    const bool numeric = isNumber || (id == QMetaType::QString && JetConvert::parseNumber(value.toString(), number));
    if (isNumber)
        number = value.toDouble();

    // Null skips the named formats and becomes Null further down, unless a number format has a
    // fourth section for it.
    if (!isNull) {
        if (date.isValid() || numeric) {
            // Named formats take dates and numbers alike: a number is read as a serial for the
            // date names, and a date becomes its serial for the number names. If the serial gives
            // no valid date, the date names are passed over and known keeps its false.
            const QDateTime asDate = date.isValid() ? date : JetConvert::fromSerial(number);
            const QString named = asDate.isValid() ? namedDate(asDate, fmt, known) : QString();
            if (known)
                return named;
            const double asNumber = date.isValid() ? JetConvert::toSerial(date) : number;
            const QString n = namedNumber(asNumber, fmt, known);
            if (known)
                return n;
        }
    }

    switch (kindOf(fmt)) {
    case FormatKind::Date:
        if (isNull)
            return vbNull();
        if (date.isValid())
            return formatDate(date, fmt);
        // A number under a date format is a serial: 1.5 is noon on 31 December 1899, so "d hh"
        // gives "31 12".
        if (numeric) {
            bool ok = false;
            const QDateTime d = JetConvert::fromSerial(number, &ok);
            if (ok)
                return formatDate(d, fmt);
        }
        return value.toString();
    case FormatKind::Text:
        if (isNull)
            return vbNull();
        return formatText(isNumber ? JetConvert::numberText(number) : value.toString(), fmt);
    case FormatKind::Number:
        break;
    }
    if (!isNull && !numeric && !date.isValid())
        return value.toString();
    // Tells a Null without a section of its own apart from a section that produces an empty text.
    bool produced = true;
    const QString out = formatNumber(date.isValid() ? JetConvert::toSerial(date) : number, fmt, isNull, produced);
    return produced ? QVariant(out) : vbNull();
}

// The fixed patterns have a single section, so they go straight to formatSection and ask for the
// sign. For the word pairs, both 1 and -1 count as true.
QString JetFormat::namedNumber(double v, QStringView name, bool& known) const
{
    known = true;
    const auto is = [&](const char16_t* n) { return name.compare(QStringView(n), Qt::CaseInsensitive) == 0; };
    if (is(u"General Number"))
        return JetConvert::numberText(v);
    if (is(u"Currency"))
        return m_locale.toCurrencyString(v, m_locale.currencySymbol(), 2);
    if (is(u"Fixed"))
        return formatSection(v, u"0.00", true);
    if (is(u"Standard"))
        return formatSection(v, u"#,##0.00", true);
    if (is(u"Percent"))
        return formatSection(v, u"0.00%", true);
    if (is(u"Scientific"))
        return formatSection(v, u"0.00E+00", true);
    if (is(u"Yes/No"))
        return v != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (is(u"True/False"))
        return v != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (is(u"On/Off"))
        return v != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    known = false;
    return QString();
}

// known tells the caller whether the name matched, since the returned text alone could not.
// "Medium Time" holds AM/PM and therefore uses the twelve-hour clock: 13:05 gives "01:05 PM".
QString JetFormat::namedDate(const QDateTime& v, QStringView name, bool& known) const
{
    known = true;
    const auto is = [&](const char16_t* n) { return name.compare(QStringView(n), Qt::CaseInsensitive) == 0; };
    if (is(u"General Date"))
        return generalDate(v);
    if (is(u"Long Date"))
        return m_locale.toString(v.date(), QLocale::LongFormat);
    if (is(u"Medium Date"))
        return formatDate(v, u"dd-mmm-yy");
    if (is(u"Short Date"))
        return formatDate(v, u"ddddd");
    if (is(u"Long Time"))
        return formatDate(v, u"hh:nn:ss");
    if (is(u"Medium Time"))
        return formatDate(v, u"hh:nn AM/PM");
    if (is(u"Short Time"))
        return formatDate(v, u"hh:nn");
    known = false;
    return QString();
}

// Leaves out the half that carries nothing: midnight shows the date alone, a time on day zero the
// time alone, and midnight on day zero counts as a date. formatDate calls this for the letter c;
// the patterns here contain no c, so the calls end.
QString JetFormat::generalDate(const QDateTime& v) const
{
    const bool hasTime = v.time() != QTime(0, 0);
    if (isSerialZeroDate(v) && hasTime)
        return formatDate(v, u"hh:nn:ss");
    if (!hasTime)
        return formatDate(v, u"ddddd");
    return formatDate(v, u"ddddd hh:nn:ss");
}

// The sections stand for positive, negative, zero and Null, and an empty or missing negative or
// zero section falls back to the first. The negative section gets the absolute value and no sign,
// because the pattern shows it: with US separators, -1234.5 under "#,##0.00;(#,##0.00)" gives
// "(1,234.50)".
QString JetFormat::formatNumber(double value, QStringView fmt, bool isNull, bool& produced) const
{
    const QList<QStringView> sections = splitSections(fmt);
    produced = true;
    // Null is handled before the comparisons because its number arrives as 0 and would take the
    // zero section. Formatting 0 adds no digits to a section without placeholders, so "0;;;none"
    // gives just "none".
    if (isNull) {
        if (sections.size() >= 4)
            return formatSection(0, sections[3], false);
        produced = false;
        return QString();
    }
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(-value, sections[1], false);
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(0, sections[2], false);
    return formatSection(value, sections[0], true);
}

// Finds the parts of the section, counts their placeholders, scales and rounds the value, and then
// writes the items. The digits are settled before output starts, because the sign depends on them.
QString JetFormat::formatSection(double value, QStringView section, bool withSign) const
{
    const QList<NumItem> items = parseNumberSection(section);
    qsizetype point = -1, exp = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].kind == NumItem::Point && point < 0)
            point = i;
        if (items[i].kind == NumItem::Exp && exp < 0)
            exp = i;
    }
    // Both ends are one past the last item of their part. Without a point the decimal loop below
    // starts at decEnd and finds nothing.
    const qsizetype intEnd = point >= 0 ? point : exp >= 0 ? exp : items.size();
    const qsizetype decEnd = exp >= 0 ? exp : items.size();

    // Commas between placeholders group the thousands; commas right after
    // the last integer placeholder divide by a thousand each.
    bool grouping = false;
    int scaleDown = 0, percents = 0, minInt = 0, maxDec = 0, minDec = 0, expDigits = 0;
    qsizetype firstPh = -1, lastPh = -1;
    // The first and last placeholder must be known before a comma can be judged, hence two passes.
    // In "#,##0," the first comma groups and the last divides, so 1234567 becomes 1234.567 and
    // shows as "1,235" with US separators.
    for (qsizetype i = 0; i < intEnd; ++i) {
        if (isPlaceholder(items[i])) {
            if (firstPh < 0)
                firstPh = i;
            lastPh = i;
            if (items[i].kind == NumItem::Zero)
                ++minInt;
        }
    }
    for (qsizetype i = 0; i < intEnd; ++i) {
        if (items[i].kind != NumItem::Comma || firstPh < 0 || i < firstPh)
            continue;
        if (i < lastPh)
            grouping = true;
        else
            ++scaleDown;
    }
    // minDec ends up as the position of the last 0, so decimals up to there stay and later ones
    // lose their trailing zeros: "0.0##" has minDec 1 and maxDec 3, and shows 1.5 as 1.5 but 1.25
    // as 1.25.
    for (qsizetype i = (point >= 0 ? point + 1 : decEnd); i < decEnd; ++i) {
        if (isPlaceholder(items[i])) {
            ++maxDec;
            if (items[i].kind == NumItem::Zero)
                minDec = maxDec;
        }
    }
    for (const NumItem& it : items) {
        if (it.kind == NumItem::Percent)
            ++percents;
    }
    if (exp >= 0) {
        for (qsizetype i = exp + 1; i < items.size() && isPlaceholder(items[i]); ++i)
            ++expDigits;
    }

    // The sign is left out here and added at output. A percent sign multiplies by 100 wherever it
    // stands unquoted: 0.256 with "0.0%" gives 25.6%.
    double v = std::fabs(value) * std::pow(100.0, percents) / std::pow(1000.0, scaleDown);
    int exponent = 0;
    if (exp >= 0 && v != 0) {
        // The integer places fix the exponent: "##0.0E+0" has three, so 12345 gets the exponent 4
        // - 2 = 2, v becomes 123.45 and the result is 123.5E+2. Zero has no logarithm and keeps
        // the exponent 0.
        const int intPlaces = qMax(1, int(lastPh >= 0 ? (lastPh - firstPh + 1) : 1));
        exponent = int(std::floor(std::log10(v))) - (intPlaces - 1);
        v /= std::pow(10.0, exponent);
        // A trial rounding, as it may add an integer digit. 9.999 with "0.00E+00" would become
        // 10.00, so the exponent rises to 1 and v drops to 0.9999, which then rounds to 1.00 and
        // gives 1.00E+01.
        QString i1, d1;
        roundedDigits(v, maxDec, i1, d1);
        if (i1.size() > intPlaces) {
            ++exponent;
            v /= 10.0;
        }
    }
    QString intDigits, decDigits;
    roundedDigits(v, maxDec, intDigits, decDigits);
    while (decDigits.size() > minDec && decDigits.endsWith(QLatin1Char('0')))
        decDigits.chop(1);
    if (intDigits.size() < minInt)
        intDigits = QString(minInt - intDigits.size(), QLatin1Char('0')) + intDigits;
    // A negative value whose digits round away loses its sign: -0.001 with "0.00" is 0.00, not
    // -0.00.
    const bool allZero = isAllZeros(intDigits) && isAllZeros(decDigits);

    QString out;
    if (withSign && value < 0 && !allZero)
        out += QLatin1Char('-');

    // Integer part: digits fill the placeholders from the right; those left
    // over go in front of the first one.
    if (grouping) {
        // The whole number goes where the first placeholder stands, and items between the first
        // and last placeholder are not written. The padding was done before, so "0,000" shows 5 as
        // 0,005 with US separators.
        const QString grouped = groupDigits(intDigits, m_locale.groupSeparator().at(0));
        for (qsizetype i = 0; i < intEnd; ++i) {
            if (i == firstPh)
                out += grouped;
            else if (items[i].kind == NumItem::Literal && (i < firstPh || i > lastPh))
                out += items[i].text;
            else if (items[i].kind == NumItem::Percent && (i < firstPh || i > lastPh))
                out += QLatin1Char('%');
        }
    } else {
        // Filling runs from the right: 12345 with "00-00" places 5, 4, 3 and 2, then puts the 1 in
        // front of the first placeholder, giving 123-45. A comma leaves its piece empty.
        QStringList pieces(intEnd);
        qsizetype d = intDigits.size();
        for (qsizetype i = intEnd - 1; i >= 0; --i) {
            const NumItem& it = items[i];
            if (isPlaceholder(it)) {
                if (d > 0)
                    pieces[i] = intDigits[--d];
                if (i == firstPh && d > 0)
                    pieces[i].prepend(intDigits.left(d)), d = 0;
            } else if (it.kind == NumItem::Literal) {
                pieces[i] = it.text;
            } else if (it.kind == NumItem::Percent) {
                pieces[i] = QStringLiteral("%");
            }
        }
        if (firstPh < 0 && !intDigits.isEmpty() && point < 0 && exp < 0)
            out += intDigits;  // a format without placeholders still shows the number
        out += pieces.join(QString());
    }

    // The decimal mark is written whenever the format has a point, even if no decimals are left:
    // "0.#" shows 5 with a bare mark after it.
    if (point >= 0) {
        out += m_locale.decimalPoint();
        qsizetype d = 0;
        for (qsizetype i = point + 1; i < decEnd; ++i) {
            const NumItem& it = items[i];
            if (isPlaceholder(it)) {
                if (d < decDigits.size())
                    out += decDigits[d];
                else if (it.kind == NumItem::Zero)
                    out += QLatin1Char('0');
                ++d;
            } else if (it.kind == NumItem::Literal) {
                out += it.text;
            } else if (it.kind == NumItem::Percent) {
                out += QLatin1Char('%');
            }
        }
    }

    if (exp >= 0) {
        out += items[exp].text;
        if (exponent < 0)
            out += QLatin1Char('-');
        else if (items[exp].expPlus)
            out += QLatin1Char('+');
        // The exponent is padded to its placeholders but not cut to them: "0E+0" shows
        // 2000000000000 as 2E+12.
        QString e = QString::number(std::abs(exponent));
        if (e.size() < expDigits)
            e = QString(expDigits - e.size(), QLatin1Char('0')) + e;
        out += e;
        for (qsizetype i = exp + 1 + expDigits; i < items.size(); ++i) {
            if (items[i].kind == NumItem::Literal)
                out += items[i].text;
            else if (items[i].kind == NumItem::Percent)
                out += QLatin1Char('%');
        }
    }
    return out;
}

// The whole format is broken into tokens before anything is written, because the meaning of an m
// depends on its neighbours and an AM/PM at the end changes the hour before it.
QString JetFormat::formatDate(const QDateTime& v, QStringView f) const
{
    struct Token
    {
        QChar kind;  // d m y h n s w q a (am/pm), or 0 for literal
        int count = 0;
        QString text;
    };
    QList<Token> tokens;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        const QChar l = c.toLower();
        Token t;
        if (c == QLatin1Char('"')) {
            const qsizetype end = f.indexOf(QLatin1Char('"'), i + 1);
            t.text = f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1).toString();
            i = end < 0 ? f.size() : end + 1;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < f.size())
                t.text = f[i + 1];
            i += 2;
        } else if (f.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
            // Taken as one token of five characters; read singly, its m would become a month.
            t.kind = QLatin1Char('a');
            t.text = f.mid(i, 5).toString();
            i += 5;
        } else if (f.mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0) {
            t.kind = QLatin1Char('p');
            t.text = f.mid(i, 3).toString();
            i += 3;
        } else if (QStringView(u"dmyhnswqc").contains(l)) {
            t.kind = l;
            // A run of one letter, in either case, is a single token, and its length selects the
            // form.
            while (i < f.size() && f[i].toLower() == l) {
                ++t.count;
                ++i;
            }
        } else {
            t.text = c;
            ++i;
        }
        tokens.append(t);
    }
    bool twelveHour = false;
    for (const Token& t : tokens)
        twelveHour = twelveHour || t.kind == QLatin1Char('a') || t.kind == QLatin1Char('p');
    // m right after an hour or right before a second is the minute.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != QLatin1Char('m') || tokens[i].count > 2)
            continue;
        // Literals in between are skipped, so the m in "hh:mm" and in "mm:ss" is the minute, while
        // in "dd/mm" it stays the month. Runs of three or more are month names and were passed
        // over above.
        qsizetype p = i - 1, n = i + 1;
        while (p >= 0 && tokens[p].kind.isNull())
            --p;
        while (n < tokens.size() && tokens[n].kind.isNull())
            ++n;
        if ((p >= 0 && tokens[p].kind == QLatin1Char('h')) || (n < tokens.size() && tokens[n].kind == QLatin1Char('s')))
            tokens[i].kind = QLatin1Char('n');
    }

    const QDate d = v.date();
    const QTime t = v.time();
    const auto two = [](int x) { return QStringLiteral("%1").arg(x, 2, 10, QLatin1Char('0')); };
    // Decides the order for ddddd, which uses one of two fixed patterns instead of the short
    // format of the locale.
    const bool monthFirst = m_locale.language() == QLocale::English && m_locale.territory() == QLocale::UnitedStates;
    QString out;
    for (const Token& tok : tokens) {
        const int n = tok.count;
        switch (tok.kind.unicode()) {
        case 0:
            out += tok.text;
            break;
        case 'd':
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += two(d.day());
            else if (n == 3) out += m_locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4) out += m_locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5) out += d.toString(monthFirst ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy"));
            else out += m_locale.toString(d, QLocale::LongFormat);
            break;
        case 'm':
            if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += two(d.month());
            else if (n == 3) out += m_locale.monthName(d.month(), QLocale::ShortFormat);
            else out += m_locale.monthName(d.month(), QLocale::LongFormat);
            break;
        case 'y':
            if (n == 1) out += QString::number(d.dayOfYear());
            else if (n <= 3) out += two(d.year() % 100);
            else out += QString::number(d.year());
            break;
        case 'h': {
            int h = t.hour();
            // Midnight and noon both show as 12, and 13 shows as 1.
            if (twelveHour) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n >= 2 ? two(h) : QString::number(h);
            break;
        }
        case 'n':
            out += n >= 2 ? two(t.minute()) : QString::number(t.minute());
            break;
        case 's':
            out += n >= 2 ? two(t.second()) : QString::number(t.second());
            break;
        case 'w':
            if (n == 1) out += QString::number(d.dayOfWeek() % 7 + 1);  // Sunday is 1
            else out += QString::number(QDate(d.year(), 1, 1).daysTo(d) / 7 + 1);
            break;
        case 'q':
            // January to March give 1; May gives (5 - 1) / 3 + 1 = 2.
            out += QString::number((d.month() - 1) / 3 + 1);
            break;
        case 'c':
            out += generalDate(v);
            break;
        case 'a': {
            const bool pm = t.hour() >= 12;
            // The word is cut out of the format's own text, at 0 or at 3, so it keeps the case
            // written there: "am/pm" gives "pm" from noon on.
            const QStringView word = QStringView(tok.text).mid(pm ? 3 : 0, 2);
            out += word.toString();
            break;
        }
        case 'p': {
            const bool pm = t.hour() >= 12;
            out += tok.text.at(pm ? 2 : 0);
            break;
        }
        default:
            break;
        }
    }
    return out;
}

// Placeholders take characters from the right unless the format holds a "!": "@@@" shows ab as "
// ab", "!@@@" as "ab ". Where the characters run out, @ gives a blank and & gives nothing.
QString JetFormat::formatText(const QString& value, QStringView f) const
{
    bool lower = false, upper = false, leftToRight = false;
    struct Item
    {
        QChar placeholder;  // '@', '&' or 0 for literal
        QString text;
    };
    QList<Item> items;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        // The last case mark in the format applies to the whole value, wherever it stands, and
        // leaves no item behind.
        if (c == QLatin1Char('<')) lower = true, upper = false;
        else if (c == QLatin1Char('>')) upper = true, lower = false;
        else if (c == QLatin1Char('!')) leftToRight = true;
        else if (c == QLatin1Char('@') || c == QLatin1Char('&')) items.append({c, QString()});
        else if (c == QLatin1Char('"')) {
            const qsizetype end = f.indexOf(QLatin1Char('"'), i + 1);
            items.append({QChar(), f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1).toString()});
            i = end < 0 ? f.size() : end;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < f.size())
                items.append({QChar(), QString(f[++i])});
        } else {
            items.append({QChar(), QString(c)});
        }
    }
    QString s = lower ? value.toLower() : upper ? value.toUpper() : value;
    qsizetype placeholders = 0;
    for (const Item& it : items)
        placeholders += it.placeholder.isNull() ? 0 : 1;
    // Case marks alone still show the whole value: ">" turns abc into ABC.
    if (placeholders == 0) {
        QString out = s;
        for (const Item& it : items)
            out += it.text;
        return out;
    }
    QStringList pieces(items.size());
    if (leftToRight) {
        qsizetype k = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].placeholder.isNull())
                pieces[i] = items[i].text;
            else if (k < s.size())
                pieces[i] = s[k++];
            else if (items[i].placeholder == QLatin1Char('@'))
                pieces[i] = QStringLiteral(" ");
        }
        // Characters beyond the placeholders are kept and follow at the end.
        return pieces.join(QString()) + s.mid(k);
    }
    // k counts the characters not yet placed. The first placeholder also takes those left over, as
    // with the integer digits in formatSection: "@@-@@" shows 12345 as 123-45.
    qsizetype k = s.size();
    qsizetype first = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items[i].placeholder.isNull()) {
            first = i;
            break;
        }
    }
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (items[i].placeholder.isNull())
            pieces[i] = items[i].text;
        else if (k > 0)
            pieces[i] = s[--k];
        else if (items[i].placeholder == QLatin1Char('@'))
            pieces[i] = QStringLiteral(" ");
        if (i == first && k > 0)
            pieces[i].prepend(s.left(k)), k = 0;
    }
    return pieces.join(QString());
}
