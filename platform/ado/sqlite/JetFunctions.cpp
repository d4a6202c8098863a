/*
 * Gives a SQLite connection the functions that Jet's SQL uses, as callbacks listed in one table. A
 * call arrives with SQLite values, which small helpers turn into text, number, integer or date;
 * the callback works on these with QString, JetConvert or JetFormat and leaves a result or an
 * error on the context. Many callbacks answer Null for a Null argument through one shared wrapper,
 * and those that treat Null differently test for it themselves. Dates travel as ISO text, and True
 * is -1. The First and Last aggregates are the ones that carry state from row to row, in memory
 * that SQLite provides.
 */
#include "JetFunctions.h"

#include "JetColumnCheck.h"
#include "JetConvert.h"
#include "JetFormat.h"
#include "VbVariant.h"

#include <QDateTime>
#include <QString>

#include "SqliteApi.h"

#include <cmath>
#include <limits>

namespace {

using Args = sqlite3_value**;

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

bool anyNull(int argc, Args argv)
{
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            return true;
    }
    return false;
}

QString rawText(sqlite3_value* v)
{
    // The text is fetched before its length, because fetching it can convert the value and change
    // the byte count. The pointer belongs to SQLite, and fromUtf8 copies what it points to.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

// A value as Jet turns it into text: numbers in Jet's own writing.
QString textOf(sqlite3_value* v)
{
    // An integer is written from its 64-bit value and not through a double, which would lose
    // digits beyond 2^53. Null gives the empty text, which jetCat relies on when one side is Null.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return JetConvert::numberText(sqlite3_value_double(v));
    case SQLITE_NULL:
        return QString();
    default:
        return rawText(v);
    }
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy at once; utf8 is gone when this function
    // returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void fail(sqlite3_context* ctx, const char* message, int code = SQLITE_ERROR)
{
    // The message has to be set first: sqlite3_result_error puts the code back to SQLITE_ERROR, so
    // a special code set before it would be lost.
    sqlite3_result_error(ctx, message, -1);
    if (code != SQLITE_ERROR)
        sqlite3_result_error_code(ctx, code);
}

void invalidCall(sqlite3_context* ctx)
{
    fail(ctx, "Invalid procedure call or argument");
}

void typeMismatch(sqlite3_context* ctx)
{
    fail(ctx, "Data type mismatch in criteria expression.", SQLITE_MISMATCH);
}

void overflow(sqlite3_context* ctx)
{
    fail(ctx, "Overflow", SQLITE_TOOBIG);
}

// A numeric argument; a text must read as a number (or an ISO date, which
// counts as its serial).
bool numberOf(sqlite3_value* v, double& out)
{
    // Null and blobs give false, which callers report as a type mismatch; a caller that wants Null
    // for Null must test for it before calling.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        out = double(sqlite3_value_int64(v));
        return true;
    case SQLITE_FLOAT:
        out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT: {
        // A text is tried as a number, then as a date, then as the words True and False in any
        // letter case, which give -1 and 0 like the results of cBool.
        const QString s = rawText(v);
        if (JetConvert::parseNumber(s, out))
            return true;
        const QDateTime d = JetConvert::parseIsoDateTime(s);
        if (d.isValid()) {
            out = JetConvert::toSerial(d);
            return true;
        }
        const QString t = s.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            out = -1;
            return true;
        }
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            out = 0;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool integerOf(sqlite3_value* v, qint64& out)
{
    // Integers bypass the double, so large 64-bit values arrive exactly.
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        out = sqlite3_value_int64(v);
        return true;
    }
    double d = 0;
    // The limit lies a little below 2^63, so the cast to qint64 stays defined; infinities and NaN
    // are refused too. Fractions round half to even: 2.5 gives 2 and 3.5 gives 4.
    if (!numberOf(v, d) || !std::isfinite(d) || std::fabs(d) > 9.2e18)
        return false;
    out = qint64(JetConvert::roundHalfEven(d));
    return true;
}

bool dateOf(sqlite3_value* v, QDateTime& out)
{
    const int type = sqlite3_value_type(v);
    // ISO text is read directly as a date. Other text falls through to the numeric reading, so a
    // serial written as text also works.
    if (type == SQLITE_TEXT) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        out = JetConvert::parseIsoDateTime(p, sqlite3_value_bytes(v));
        if (out.isValid())
            return true;
    }
    double serial = 0;
    if (!numberOf(v, serial))
        return false;
    bool ok = false;
    out = JetConvert::fromSerial(serial, &ok);
    return ok;
}

// Runs `body` unless an argument is Null, in which case the result is Null.
template<typename F>
void nullPropagating(sqlite3_context* ctx, int argc, Args argv, F body)
{
    // The test covers the optional arguments as well, so the body can take it that no argument is
    // Null. The body reports through the context, and its return value is not used.
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    body();
}

// ---- texts -------------------------------------------------------------

void jetLeft(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        // The count is in UTF-16 units of the QString, not in UTF-8 bytes. A count beyond the
        // length gives the whole text, while a negative one is an error.
        qint64 n = 0;
        if (!integerOf(argv[1], n))
            return typeMismatch(ctx);
        if (n < 0)
            return invalidCall(ctx);
        resultText(ctx, textOf(argv[0]).left(n));
    });
}

void jetRight(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        qint64 n = 0;
        if (!integerOf(argv[1], n))
            return typeMismatch(ctx);
        if (n < 0)
            return invalidCall(ctx);
        resultText(ctx, textOf(argv[0]).right(n));
    });
}

// The & operator: Null counts as an empty text unless both sides are Null.
void jetCat(sqlite3_context* ctx, int, Args argv)
{
    // One Null side alone does not make the result Null: Null & "a" gives "a".
    if (isNull(argv[0]) && isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        // The common case: join the UTF-8 bytes as they are.
        const int n1 = sqlite3_value_bytes(argv[0]);
        const int n2 = sqlite3_value_bytes(argv[1]);
        QByteArray joined;
        joined.reserve(n1 + n2);
        joined.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), n1);
        joined.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])), n2);
        sqlite3_result_text(ctx, joined.constData(), int(joined.size()), SQLITE_TRANSIENT);
        return;
    }
    // Reached when a side is not a text: a number is joined in Jet's writing and a Null as the
    // empty text.
    resultText(ctx, textOf(argv[0]) + textOf(argv[1]));
}

void mid(sqlite3_context* ctx, int argc, Args argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 start = 0, length = -1;
    // A Null length is left out of the conversion, because integerOf would report it as a
    // mismatch. It is answered only afterwards, so a start that is not a number is an error even
    // when the length is Null.
    if (!integerOf(argv[1], start) || (argc == 3 && !isNull(argv[2]) && !integerOf(argv[2], length)))
        return typeMismatch(ctx);
    if (argc == 3 && isNull(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    // length keeps its -1 in the two-argument form, so it is checked for being negative only when
    // it was given.
    if (start < 1 || (argc == 3 && length < 0))
        return invalidCall(ctx);
    const QString s = textOf(argv[0]);
    // Turns the 1-based start into a 0-based index: start 2 and length 3 on "abcdef" become mid(1,
    // 3), which is "bcd". A length of -1 runs to the end.
    resultText(ctx, s.mid(start - 1, argc == 3 ? length : -1));
}

void len(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] { sqlite3_result_int64(ctx, textOf(argv[0]).size()); });
}

// InStr([start,] s1, s2[, compare]): 1-based, 0 when absent; compares
// without regard to case unless compare is 0 (binary).
void inStr(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        qint64 start = 1;
        int first = 0;
        // With three arguments the first is the start, not the compare mode, so both texts move up
        // by one; a compare mode needs all four.
        if (argc >= 3) {
            if (!integerOf(argv[0], start))
                return typeMismatch(ctx);
            if (start < 1)
                return invalidCall(ctx);
            first = 1;
        }
        Qt::CaseSensitivity cs = Qt::CaseInsensitive;
        if (argc == 4) {
            qint64 compare = 1;
            if (!integerOf(argv[3], compare))
                return typeMismatch(ctx);
            cs = compare == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
        }
        const QString s1 = textOf(argv[first]);
        const QString s2 = textOf(argv[first + 1]);
        // Tested before the empty search text, so searching an empty text gives 0 even for an
        // empty s2, whereas an empty s2 in "abc" gives the start.
        if (start > s1.size()) {
            sqlite3_result_int(ctx, 0);
            return;
        }
        if (s2.isEmpty()) {
            sqlite3_result_int64(ctx, start);
            return;
        }
        // The position counts from the beginning of the text, not from start: "an" in "banana"
        // from 3 is found at index 3 and gives 4. A miss is -1 and becomes 0.
        sqlite3_result_int64(ctx, s1.indexOf(s2, start - 1, cs) + 1);
    });
}

// The const & in the parameter type selects one of QString's overloads of toUpper and toLower;
// without it the member pointer would not match.
template<QString (QString::*Convert)() const &>
void caseConvert(sqlite3_context* ctx, int, Args argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);  // Null stays Null, numbers have no case
        return;
    }
    resultText(ctx, (rawText(argv[0]).*Convert)());
}

enum class TrimSide { Both, Left, Right };

template<TrimSide side>
void trimSpaces(sqlite3_context* ctx, int, Args argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = textOf(argv[0]);
    // Removes the plain blank alone, so tabs and line breaks stay, which QString::trimmed would
    // drop. On a text of blanks the first loop moves b up to e, and the second then has nothing to
    // do.
    qsizetype b = 0, e = s.size();
    if (side != TrimSide::Right) {
        while (b < e && s[b] == QLatin1Char(' '))
            ++b;
    }
    if (side != TrimSide::Left) {
        while (e > b && s[e - 1] == QLatin1Char(' '))
            --e;
    }
    resultText(ctx, s.mid(b, e - b));
}

void space(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        qint64 n = 0;
        if (!integerOf(argv[0], n))
            return typeMismatch(ctx);
        // The count is checked before the text is built, so an oversized one is an error and not a
        // huge allocation.
        if (n < 0 || n > 100000000)
            return invalidCall(ctx);
        resultText(ctx, QString(n, QLatin1Char(' ')));
    });
}

// String(n, character): n times the first character of a text, or the
// character of a code.
void stringOf(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        qint64 n = 0;
        if (!integerOf(argv[0], n))
            return typeMismatch(ctx);
        if (n < 0 || n > 100000000)
            return invalidCall(ctx);
        QChar c;
        // The storage type decides, not the content: the text "65" gives its first character 6,
        // while the number 65 is a code and gives A.
        if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
            const QString s = rawText(argv[1]);
            if (s.isEmpty())
                return invalidCall(ctx);
            c = s[0];
        } else {
            qint64 code = 0;
            if (!integerOf(argv[1], code))
                return typeMismatch(ctx);
            // Codes above 255 wrap around: 321 % 256 is 65, the letter A.
            c = QChar(char16_t(code % 256));
        }
        resultText(ctx, QString(n, c));
    });
}

void chr(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        qint64 code = 0;
        if (!integerOf(argv[0], code))
            return typeMismatch(ctx);
        // The code becomes a single UTF-16 unit, so larger values are refused here instead of
        // being cut off by the cast.
        if (code < 0 || code > 0xFFFF)
            return invalidCall(ctx);
        resultText(ctx, QString(QChar(char16_t(code))));
    });
}

void asc(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        // A number is taken by its written form, so 5 gives 53, the code of the digit. The empty
        // text has no first character and is an error.
        const QString s = textOf(argv[0]);
        if (s.isEmpty())
            return invalidCall(ctx);
        sqlite3_result_int(ctx, s[0].unicode());
    });
}

// ---- conversions -------------------------------------------------------

void nz(sqlite3_context* ctx, int argc, Args argv)
{
    // A value that is not Null is handed on as it is, with its type, so a number stays a number.
    if (!isNull(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else if (argc == 2)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);  // a query's Nz gives the empty text
}

// IsNull(x) of Access answers True or False; the two-argument form that the
// server's SQL knows gives the first value that is not Null.
void isNullFunction(sqlite3_context* ctx, int argc, Args argv)
{
    if (argc == 2) {
        sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
        return;
    }
    // Null is an ordinary input here, which is why this function does not go through
    // nullPropagating; -1 is Jet's True.
    sqlite3_result_int(ctx, isNull(argv[0]) ? -1 : 0);
}

void val(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        // Numbers skip the way through text, which would cut them to 15 significant digits. The
        // result is a double in both cases.
        const int type = sqlite3_value_type(argv[0]);
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        else
            sqlite3_result_double(ctx, JetConvert::val(textOf(argv[0])));
    });
}

void cStr(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] { resultText(ctx, textOf(argv[0])); });
}

// Serves CInt and CLng, whose ranges are the template arguments.
template<qint64 Min, qint64 Max>
void cInteger(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        double d = 0;
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
            const qint64 i = sqlite3_value_int64(argv[0]);
            if (i < Min || i > Max)
                return overflow(ctx);
            sqlite3_result_int64(ctx, i);
            return;
        }
        if (!numberOf(argv[0], d))
            return typeMismatch(ctx);
        // Rounding comes before the range check, so the rounded value is what must fit: for CInt,
        // 32767.5 becomes 32768 and overflows, while -32768.5 becomes -32768 and passes.
        const double r = JetConvert::roundHalfEven(d);
        if (!std::isfinite(r) || r < double(Min) || r > double(Max))
            return overflow(ctx);
        sqlite3_result_int64(ctx, qint64(r));
    });
}

void cDbl(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        double d = 0;
        if (!numberOf(argv[0], d))
            return typeMismatch(ctx);
        sqlite3_result_double(ctx, d);
    });
}

void cCur(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        double d = 0;
        if (!numberOf(argv[0], d))
            return typeMismatch(ctx);
        // Beyond this size the value is an overflow. Otherwise four decimals remain: 0.03125
        // scales to 312.5, rounds to the even 312 and gives 0.0312.
        if (std::fabs(d) > 922337203685477.0)
            return overflow(ctx);
        // Ten-thousandths, rounded half to even as Jet's currency is.
        sqlite3_result_double(ctx, JetConvert::roundHalfEven(d * 10000.0) / 10000.0);
    });
}

void cBool(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        double d = 0;
        if (!numberOf(argv[0], d))
            return typeMismatch(ctx);
        // Whatever is not zero counts as True, so 0.1 gives -1, as does the text "True", which
        // numberOf reads as -1.
        sqlite3_result_int(ctx, d != 0 ? -1 : 0);
    });
}

// ---- numbers -----------------------------------------------------------

enum class NumberOp { Abs, Int, Fix, Sgn };

// The operation is a template argument, so one body serves several table entries. Integers are
// answered in the first switch and keep their type; other input goes on as a double.
template<NumberOp op>
void numberFunction(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
            const qint64 i = sqlite3_value_int64(argv[0]);
            switch (op) {
            case NumberOp::Abs:
                // The smallest 64-bit integer has no positive counterpart, so negating it would
                // overflow.
                if (i == std::numeric_limits<qint64>::min())
                    return overflow(ctx);
                sqlite3_result_int64(ctx, i < 0 ? -i : i);
                return;
            case NumberOp::Int:
            case NumberOp::Fix:
                sqlite3_result_int64(ctx, i);
                return;
            case NumberOp::Sgn:
                sqlite3_result_int(ctx, i < 0 ? -1 : i > 0 ? 1 : 0);
                return;
            }
        }
        double d = 0;
        if (!numberOf(argv[0], d))
            return typeMismatch(ctx);
        switch (op) {
        case NumberOp::Abs: sqlite3_result_double(ctx, std::fabs(d)); break;
        // Int goes down and Fix goes towards zero: -2.5 gives -3 with Int and -2 with Fix.
        case NumberOp::Int: sqlite3_result_double(ctx, std::floor(d)); break;
        case NumberOp::Fix: sqlite3_result_double(ctx, std::trunc(d)); break;
        case NumberOp::Sgn: sqlite3_result_int(ctx, d < 0 ? -1 : d > 0 ? 1 : 0); break;
        }
    });
}

// Round(x[, decimals]): half to even, as Jet rounds.
void round(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        // The decimals are checked before the number is looked at, so a bad count is an error even
        // for an integer, which is otherwise returned unchanged.
        qint64 decimals = 0;
        if (argc == 2 && !integerOf(argv[1], decimals))
            return typeMismatch(ctx);
        if (decimals < 0 || decimals > 22)
            return invalidCall(ctx);
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
        double d = 0;
        if (!numberOf(argv[0], d))
            return typeMismatch(ctx);
        // 2.665 at two decimals scales to 266.5, rounds to the even 266 and gives 2.66. JetFormat
        // rounds halves away from zero instead, so Round(2.5) is 2 while Format(2.5, "0") is 3.
        const double scale = std::pow(10.0, double(decimals));
        // Through 15 significant digits first, so that 2.675 is the 2.675 that was written.
        const double scaled = QString::number(d * scale, 'g', 15).toDouble();
        sqlite3_result_double(ctx, JetConvert::roundHalfEven(scaled) / scale);
    });
}

// Str(x): the number with a leading blank when it is not negative.
void str(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        double d = 0;
        if (!numberOf(argv[0], d))
            return typeMismatch(ctx);
        // Integers are written from the 64-bit value to keep their digits; d then serves for the
        // sign alone. 5 gives " 5" and -5 gives "-5".
        const QString text = sqlite3_value_type(argv[0]) == SQLITE_INTEGER
                                 ? QString::number(sqlite3_value_int64(argv[0]))
                                 : JetConvert::numberText(d);
        resultText(ctx, d < 0 ? text : QLatin1Char(' ') + text);
    });
}

// ---- dates -------------------------------------------------------------

void now(sqlite3_context* ctx, int, Args)
{
    // The time is rebuilt from hour, minute and second to drop the milliseconds.
    const QDateTime n = QDateTime::currentDateTime();
    resultText(ctx, JetConvert::isoText(QDateTime(n.date(), QTime(n.time().hour(), n.time().minute(), n.time().second()))));
}

void today(sqlite3_context* ctx, int, Args)
{
    resultText(ctx, JetConvert::isoText(QDateTime(QDate::currentDate(), QTime(0, 0))));
}

void timeOfDay(sqlite3_context* ctx, int, Args)
{
    // A time of day is stored on 30 December 1899, day zero of the serials. JetFormat recognizes
    // that day and shows the time without a date.
    const QTime t = QTime::currentTime();
    resultText(ctx, JetConvert::isoText(QDateTime(QDate(1899, 12, 30), QTime(t.hour(), t.minute(), t.second()))));
}

enum class DatePart { Year, Month, Day, Hour, Minute, Second, Weekday };

template<DatePart part>
void datePart(sqlite3_context* ctx, int argc, Args argv)
{
    nullPropagating(ctx, argc, argv, [&] {
        QDateTime d;
        if (!dateOf(argv[0], d))
            return typeMismatch(ctx);
        int v = 0;
        switch (part) {
        case DatePart::Year: v = d.date().year(); break;
        case DatePart::Month: v = d.date().month(); break;
        case DatePart::Day: v = d.date().day(); break;
        case DatePart::Hour: v = d.time().hour(); break;
        case DatePart::Minute: v = d.time().minute(); break;
        case DatePart::Second: v = d.time().second(); break;
        // Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1
        // = 7.
        case DatePart::Weekday: v = d.date().dayOfWeek() % 7 + 1; break;  // Sunday is 1
        }
        sqlite3_result_int(ctx, v);
    });
}

// ---- Format ------------------------------------------------------------

QVariant variantOf(sqlite3_value* v)
{
    // Dates arrive as text and are passed on as text; JetFormat finds out for itself whether it
    // reads as a date or a number.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL: return vbNull();
    default: return QVariant(rawText(v));
    }
}

void format(sqlite3_context* ctx, int argc, Args argv)
{
    // A Null format gives Null, but a Null value goes on to JetFormat, because the fourth section
    // of a number format can give it a text.
    if (argc == 2 && isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    // The one-argument form passes an empty format, which JetFormat answers with its general form.
    const QString fmt = argc == 2 ? textOf(argv[1]) : QString();
    const QVariant out = JetFormat().format(variantOf(argv[0]), fmt);
    if (vbIsNull(out))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, out.toString());
}

// ---- First and Last aggregates ------------------------------------------

struct KeptValue
{
    // Owned by this struct: a copy made with sqlite3_value_dup that must be released with
    // sqlite3_value_free. No destructor does so, since SQLite just drops the memory.
    sqlite3_value* value = nullptr;
    // Says that a row was taken, whatever its value, so a Null in the first row is a valid answer
    // for First and is not replaced by later rows.
    bool seen = false;
};

template<bool keepLast>
void keepStep(sqlite3_context* ctx, int, Args argv)
{
    // SQLite returns the same block for each row of a group and fills it with zero bytes at first
    // use. No constructor runs, so the fields must have zero as their starting state, as a null
    // pointer and false do.
    auto* kept = static_cast<KeptValue*>(sqlite3_aggregate_context(ctx, sizeof(KeptValue)));
    if (!kept)
        return sqlite3_result_error_nomem(ctx);
    if (kept->seen && !keepLast)
        return;
    // Freeing a null pointer does nothing, so the first row needs no special case. The argument is
    // valid only during this call, hence the copy.
    sqlite3_value_free(kept->value);
    kept->value = sqlite3_value_dup(argv[0]);
    kept->seen = true;
}

void keepFinal(sqlite3_context* ctx)
{
    // A size of 0 asks for the existing block without creating one, so a group without rows gives
    // a null pointer here and Null as the result.
    auto* kept = static_cast<KeptValue*>(sqlite3_aggregate_context(ctx, 0));
    if (kept && kept->value) {
        // SQLite copies the value into the result, so the kept copy can be freed right afterwards.
        sqlite3_result_value(ctx, kept->value);
        sqlite3_value_free(kept->value);
        kept->value = nullptr;
    } else {
        sqlite3_result_null(ctx);
    }
}

// ---- registration ------------------------------------------------------

using Function = void (*)(sqlite3_context*, int, Args);

// One SQL name with one argument count. A function with optional arguments has a row for each
// count and reads argc to tell them apart.
struct Entry
{
    const char* name;
    int argc;
    Function function;
    // Must be false for a function whose result changes between calls with the same arguments,
    // such as the clock functions; SQLite may compute a deterministic call once and reuse the
    // result.
    bool deterministic = true;
};

// A name that SQLite already has, such as UPPER, ROUND or ABS, is replaced on the connection for
// the argument count given here.
const Entry entries[] = {
    {"JET_LEFT", 2, jetLeft},
    {"JET_RIGHT", 2, jetRight},
    {"JET_CAT", 2, jetCat},
    {"NZ", 1, nz},
    {"NZ", 2, nz},
    {"MID", 2, mid},
    {"MID", 3, mid},
    {"LEN", 1, len},
    {"INSTR", 2, inStr},
    {"INSTR", 3, inStr},
    {"INSTR", 4, inStr},
    {"UCASE", 1, caseConvert<&QString::toUpper>},
    {"UPPER", 1, caseConvert<&QString::toUpper>},
    {"LCASE", 1, caseConvert<&QString::toLower>},
    {"LOWER", 1, caseConvert<&QString::toLower>},
    {"TRIM", 1, trimSpaces<TrimSide::Both>},
    {"LTRIM", 1, trimSpaces<TrimSide::Left>},
    {"RTRIM", 1, trimSpaces<TrimSide::Right>},
    {"SPACE", 1, space},
    {"STRING", 2, stringOf},
    {"CHR", 1, chr},
    {"ASC", 1, asc},
    {"VAL", 1, val},
    {"CSTR", 1, cStr},
    {"CLNG", 1, cInteger<-2147483648LL, 2147483647LL>},
    {"CINT", 1, cInteger<-32768, 32767>},
    {"CDBL", 1, cDbl},
    {"CCUR", 1, cCur},
    {"CBOOL", 1, cBool},
    {"ISNULL", 1, isNullFunction},
    {"ISNULL", 2, isNullFunction},
    {"ABS", 1, numberFunction<NumberOp::Abs>},
    {"INT", 1, numberFunction<NumberOp::Int>},
    {"FIX", 1, numberFunction<NumberOp::Fix>},
    {"SGN", 1, numberFunction<NumberOp::Sgn>},
    {"ROUND", 1, round},
    {"ROUND", 2, round},
    {"STR", 1, str},
    {"NOW", 0, now, false},
    {"DATE", 0, today, false},
    {"TIME", 0, timeOfDay, false},
    {"YEAR", 1, datePart<DatePart::Year>},
    {"MONTH", 1, datePart<DatePart::Month>},
    {"DAY", 1, datePart<DatePart::Day>},
    {"HOUR", 1, datePart<DatePart::Hour>},
    {"MINUTE", 1, datePart<DatePart::Minute>},
    {"SECOND", 1, datePart<DatePart::Second>},
    {"WEEKDAY", 1, datePart<DatePart::Weekday>},
    {"FORMAT", 1, format},
    {"FORMAT", 2, format},
};

} // namespace

// Functions belong to a connection, so this has to run for each one that is opened. It stops at
// the first failure and returns SQLite's code; what was registered before that stays.
int JetFunctions::registerOn(sqlite3* db)
{
    for (const Entry& e : entries) {
        const int flags = SQLITE_UTF8 | (e.deterministic ? SQLITE_DETERMINISTIC : 0);
        const int rc = sqlite3_create_function_v2(db, e.name, e.argc, flags, nullptr, e.function, nullptr, nullptr,
                                                  nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Aggregates pass a step and a final callback and leave the plain function null. First and
    // Last differ in the step alone and share keepFinal.
    int rc = sqlite3_create_function_v2(db, "FIRST", 1, flags, nullptr, nullptr, keepStep<false>, keepFinal, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "LAST", 1, flags, nullptr, nullptr, keepStep<true>, keepFinal, nullptr);
    // The column check is registered last, and its code becomes the result, so SQLITE_OK means
    // that all steps succeeded.
    if (rc == SQLITE_OK)
        rc = JetColumnCheck::registerOn(db);
    return rc;
}
