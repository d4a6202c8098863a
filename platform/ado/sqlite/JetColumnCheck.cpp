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

QString JetColumnCheck::clauseFor(const QString& column, const QString& declared)
{
    static const QRegularExpression sized(QStringLiteral("^([A-Z]+)(?:\\((\\d+)\\))?$"));
    const QRegularExpressionMatch m = sized.match(declared);
    if (!m.hasMatch())
        return QString();
    const QString name = m.captured(1);
    const Kind kind = kindOf(name.toLatin1().constData());
    if (kind == Kind::None)
        return QString();
    if (kind == Kind::Text)
        return m.captured(2).isEmpty() ? QString()
                                       : QStringLiteral("CHECK (JET_FITS(%1, 'VARCHAR', %2))").arg(column, m.captured(2));
    return QStringLiteral("CHECK (JET_FITS(%1, '%2'))").arg(column, name);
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
