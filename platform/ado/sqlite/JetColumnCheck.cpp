#include "JetColumnCheck.h"

#include "Currency.h"
#include "JetConvert.h"
#include "Q4Error.h"

#include <QRegularExpression>

#include "SqliteApi.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

enum class Kind { SmallInt, Integer, Single, Double, Currency, DateTime, Text, None };

struct KindName
{
    const char* name;
    Kind kind;
};

// The declared types as the dialect writes them, and the check of each.
const KindName kinds[] = {
    {"TINYINT", Kind::SmallInt}, {"SMALLINT", Kind::SmallInt}, {"INTEGER", Kind::Integer},
    {"SINGLE", Kind::Single},    {"DOUBLE", Kind::Double},     {"CURRENCY", Kind::Currency},
    {"DATETIME", Kind::DateTime}, {"VARCHAR", Kind::Text},
};

Kind kindOf(const char* name)
{
    for (const KindName& k : kinds) {
        if (std::strcmp(k.name, name) == 0)
            return k.kind;
    }
    return Kind::None;
}

void refuse(sqlite3_context* ctx, const char* message, int code)
{
    sqlite3_result_error(ctx, message, -1);
    sqlite3_result_error_code(ctx, code);
}

void overflow(sqlite3_context* ctx)
{
    refuse(ctx, kNumericFieldOverflow, SQLITE_TOOBIG);
}

void mismatch(sqlite3_context* ctx)
{
    refuse(ctx, kDataTypeMismatch, SQLITE_MISMATCH);
}

// Characters as the server counts them: code points, not bytes.
qint64 characterCount(const unsigned char* s, int bytes)
{
    qint64 n = 0;
    for (int i = 0; i < bytes; ++i)
        n += (s[i] & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

bool wholeFits(sqlite3_value* v, qint64 low, qint64 high)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        const qint64 i = sqlite3_value_int64(v);
        return i >= low && i <= high;
    }
    // A fraction is rounded into the column, as the server does.
    const double d = std::nearbyint(sqlite3_value_double(v));
    return std::isfinite(d) && d >= double(low) && d <= double(high);
}

// The kind is a constant of the table's definition: read once per statement.
Kind kindArgument(sqlite3_context* ctx, sqlite3_value* argument)
{
    if (const auto* cached = static_cast<const Kind*>(sqlite3_get_auxdata(ctx, 1)))
        return *cached;
    const char* name = reinterpret_cast<const char*>(sqlite3_value_text(argument));
    const Kind kind = name ? kindOf(name) : Kind::None;
    sqlite3_set_auxdata(ctx, 1, new Kind(kind), [](void* p) { delete static_cast<Kind*>(p); });
    return kind;
}

bool isNumber(int type)
{
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

void fits(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    const int type = sqlite3_value_type(v);
    const Kind kind = kindArgument(ctx, argv[1]);
    if (type == SQLITE_NULL || kind == Kind::None) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    switch (kind) {
    case Kind::SmallInt:
    case Kind::Integer: {
        if (!isNumber(type))
            return mismatch(ctx);
        const qint64 high = kind == Kind::SmallInt ? 32767 : std::numeric_limits<qint32>::max();
        const qint64 low = kind == Kind::SmallInt ? -32768 : std::numeric_limits<qint32>::min();
        if (!wholeFits(v, low, high))
            return overflow(ctx);
        break;
    }
    case Kind::Single:
    case Kind::Double: {
        if (!isNumber(type))
            return mismatch(ctx);
        const double d = sqlite3_value_double(v);
        if (!std::isfinite(d) || (kind == Kind::Single && std::fabs(d) > FLT_MAX))
            return overflow(ctx);
        break;
    }
    case Kind::Currency: {
        if (!isNumber(type))
            return mismatch(ctx);
        if (type == SQLITE_INTEGER) {
            const qint64 whole = sqlite3_value_int64(v);
            if (whole < -Currency::MaxWhole || whole > Currency::MaxWhole)
                return overflow(ctx);
        } else {
            Currency c;
            if (!Currency::tryFromDouble(sqlite3_value_double(v), c))
                return overflow(ctx);
        }
        break;
    }
    case Kind::DateTime:
        // Dates are stored as ISO texts; numbers are date serials.
        if (type == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
            if (!JetConvert::isIsoDateTime(text, sqlite3_value_bytes(v)))
                return mismatch(ctx);
        } else if (type == SQLITE_FLOAT && !std::isfinite(sqlite3_value_double(v))) {
            return overflow(ctx);
        } else if (type == SQLITE_BLOB) {
            return mismatch(ctx);
        }
        break;
    case Kind::Text:
        if (type != SQLITE_BLOB && argc > 2) {
            const unsigned char* text = sqlite3_value_text(v);
            const qint64 size = sqlite3_value_int64(argv[2]);
            if (size > 0 && characterCount(text, sqlite3_value_bytes(v)) > size)
                return refuse(ctx, kFieldTooSmall, SQLITE_TOOBIG);
        }
        break;
    case Kind::None:
        break;
    }
    sqlite3_result_int(ctx, 1);
}

} // namespace

namespace {

// The suffixes of the check names, and the error each stands for.
constexpr const char* kTooLong = "too long";
constexpr const char* kOutOfRange = "out of range";
constexpr const char* kNotANumber = "not a number";
constexpr const char* kNotADate = "not a date";

QString bareName(const QString& column)
{
    if (column.size() >= 2
        && ((column.front() == QLatin1Char('[') && column.back() == QLatin1Char(']'))
            || (column.front() == QLatin1Char('"') && column.back() == QLatin1Char('"')))) {
        QString inner = column.mid(1, column.size() - 2);
        if (column.front() == QLatin1Char('"'))
            inner.replace(QLatin1String("\"\""), QLatin1String("\""));
        return inner;
    }
    return column;
}

QString named(const QString& column, const char* fault, const QString& condition)
{
    QString name = bareName(column) + QStringLiteral(": ") + QLatin1String(fault);
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QStringLiteral("CONSTRAINT \"%1\" CHECK (%2)").arg(name, condition);
}

// (Comparisons, not IN lists: a list becomes a table that a statement
// builds on every run, and a record's insert is one run per row.)
QString isNumberOrNull(const QString& v)
{
    return QStringLiteral("typeof(%1) <> 'text' AND typeof(%1) <> 'blob'").arg(v);
}

QString numberType(const QString& v)
{
    return named(v, kNotANumber, isNumberOrNull(v));
}

// A number whose value, rounded half to even into the column, lies in
// [low, high]: the bounds half a unit out, the upper one open.
QString wholeRange(const QString& v, qint64 low, qint64 high)
{
    return named(v, kOutOfRange,
                 QStringLiteral("%1 >= %2 AND %1 < %3")
                     .arg(v, QString::number(double(low) - 0.5, 'f', 1), QString::number(double(high) + 0.5, 'f', 1)));
}

QString dateCheck(const QString& v)
{
    // ISO texts: a day that exists, optionally a time to the minute or the
    // second with any fraction after it; a number is a day serial.
    const QString day = QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]");
    const QString minute = day + QStringLiteral("[ T][0-9][0-9]:[0-9][0-9]");
    const QString second = minute + QStringLiteral(":[0-9][0-9]");
    const QString shape =
        QStringLiteral("(%1 GLOB '%2' OR %1 GLOB '%3' OR %1 GLOB '%4' OR (%1 GLOB '%4.*' AND NOT substr(%1, 21) GLOB '*[^0-9]*'))")
            .arg(v, day, minute, second);
    // A day that does not exist moves on to the next month when a modifier
    // is applied, so it no longer reads as written.
    const QString real = QStringLiteral(
        "substr(%1, 1, 4) <> '0000' AND date(substr(%1, 1, 10), '+0 days') IS substr(%1, 1, 10) AND (length(%1) = 10 "
        "OR (substr(%1, 12, 2) < '24' AND substr(%1, 15, 2) < '60' AND (length(%1) = 16 OR substr(%1, 18, 2) < '60')))")
                             .arg(v);
    // Jet's range of dates, the years 100 to 9999, checked first: a text of
    // a later year is out of range as on the server, not a text of no date.
    return named(v, kOutOfRange,
                 QStringLiteral("CASE typeof(%1) WHEN 'text' THEN substr(%1, 1, 4) >= '0100' AND NOT %1 GLOB "
                                "'[0-9][0-9][0-9][0-9][0-9]*' ELSE %1 > -657435 AND %1 < 2958466 END")
                     .arg(v))
        + QLatin1Char(' ')
        + named(v, kNotADate,
                QStringLiteral("typeof(%1) <> 'blob' AND (typeof(%1) <> 'text' OR (%2 AND %3))").arg(v, shape, real));
}

} // namespace

QString JetColumnCheck::clauseFor(const QString& column, const QString& declared)
{
    static const QRegularExpression sized(QStringLiteral("^([A-Z]+)(?:\\((\\d+)\\))?$"));
    const QRegularExpressionMatch m = sized.match(declared);
    if (!m.hasMatch())
        return QString();
    const QString& v = column;
    switch (kindOf(m.captured(1).toLatin1().constData())) {
    case Kind::SmallInt:
        return numberType(v) + QLatin1Char(' ') + wholeRange(v, -32768, 32767);
    case Kind::Integer:
        return numberType(v) + QLatin1Char(' ')
            + wholeRange(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case Kind::Single:
        return numberType(v) + QLatin1Char(' ')
            + named(v, kOutOfRange, QStringLiteral("%1 >= -3.4028234663852886e38 AND %1 <= 3.4028234663852886e38").arg(v));
    case Kind::Double:
        // 9e999 is SQLite's infinity: every finite number fits.
        return numberType(v) + QLatin1Char(' ') + named(v, kOutOfRange, QStringLiteral("%1 > -9e999 AND %1 < 9e999").arg(v));
    case Kind::Currency:
        // Whole amounts up to the largest; others by their ten-thousandths,
        // within 2^63 (Currency::tryFromDouble).
        return numberType(v) + QLatin1Char(' ')
            + named(v, kOutOfRange,
                    QStringLiteral("CASE typeof(%1) WHEN 'integer' THEN %1 BETWEEN -%2 AND %2 "
                                   "ELSE %1 * %3 BETWEEN -9223372036854775808.0 AND 9223372036854775808.0 END")
                        .arg(v)
                        .arg(Currency::MaxWhole)
                        .arg(Currency::Scale));
    case Kind::DateTime:
        return dateCheck(v);
    case Kind::Text:
        if (m.captured(2).isEmpty())
            return QString();
        // length counts characters, as the server does; a blob is not a text.
        return named(v, kTooLong, QStringLiteral("typeof(%1) = 'blob' OR length(%1) <= %2").arg(v, m.captured(2)));
    case Kind::None:
        break;
    }
    return QString();
}

bool JetColumnCheck::errorFor(const QString& message, Refusal& refusal)
{
    static const QLatin1String prefix("CHECK constraint failed: ");
    if (!message.startsWith(prefix))
        return false;
    const QStringView name = QStringView(message).mid(prefix.size());
    const auto is = [&](const char* fault) { return name.endsWith(QStringLiteral(": ") + QLatin1String(fault)); };
    if (is(kTooLong))
        refusal = {errDataOverflow, kFieldTooSmall};
    else if (is(kOutOfRange))
        refusal = {errDataOverflow, kNumericFieldOverflow};
    else if (is(kNotANumber) || is(kNotADate))
        refusal = {errCantConvert, kDataTypeMismatch};
    else
        return false;
    return true;
}

namespace {

// CHECK (JET_FITS(column, 'TYPE'[, size])) as older versions wrote it.
const QRegularExpression& legacyCheck()
{
    static const QRegularExpression re(
        QStringLiteral("CHECK \\(JET_FITS\\(((?:\"(?:[^\"]|\"\")*\"|\\[[^\\]]*\\]|[^,()]+)), '([A-Z]+)'(?:, (\\d+))?\\)\\)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

bool JetColumnCheck::hasLegacyChecks(const QString& definition)
{
    return definition.contains(QLatin1String("JET_FITS"), Qt::CaseInsensitive);
}

bool JetColumnCheck::hasChecks(const QString& definition)
{
    static const QRegularExpression re(QStringLiteral("CONSTRAINT \"(?:[^\"]|\"\")*: (?:%1|%2|%3|%4)\" CHECK")
                                           .arg(QLatin1String(kTooLong), QLatin1String(kOutOfRange),
                                                QLatin1String(kNotANumber), QLatin1String(kNotADate)));
    return re.match(definition).hasMatch();
}

QString JetColumnCheck::rewriteLegacyChecks(const QString& definition)
{
    QString out;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = legacyCheck().globalMatch(definition);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString declared = m.captured(2).toUpper();
        if (m.capturedLength(3) > 0)
            declared += QLatin1Char('(') + m.captured(3) + QLatin1Char(')');
        out += definition.mid(from, m.capturedStart() - from) + clauseFor(m.captured(1).trimmed(), declared);
        from = m.capturedEnd();
    }
    return out + definition.mid(from);
}

int JetColumnCheck::registerOn(sqlite3* db)
{
    // Innocuous: a CHECK of a table calls it, whoever wrote the schema.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc = sqlite3_create_function_v2(db, "JET_FITS", 2, flags, nullptr, fits, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "JET_FITS", 3, flags, nullptr, fits, nullptr, nullptr, nullptr);
    return rc;
}
