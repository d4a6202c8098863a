/*
 * Translates between PostgreSQL's description of a result and the ADO one: a column's type becomes
 * a PgTypeInfo, and the kind in it later tells value() how to read the server's text for each
 * field. Built-in types are found by OID in forType(), the support schema's domains by name in
 * forSupportDomain(). Nulls go through nullValue() instead of value(). The functions keep no
 * state, and a date or time that cannot be read gives an invalid QDateTime instead of an error.
 */
#include "PgTypeMap.h"

#include "Currency.h"
#include "VbVariant.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <QUuid>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// OIDs of the built-in types (fixed in every PostgreSQL database).
enum BuiltinOid : quint32 {
    boolOid = 16,
    byteaOid = 17,
    charOid = 18,
    nameOid = 19,
    int8Oid = 20,
    int2Oid = 21,
    int4Oid = 23,
    textOid = 25,
    oidOid = 26,
    float4Oid = 700,
    float8Oid = 701,
    bpcharOid = 1042,
    varcharOid = 1043,
    dateOid = 1082,
    timestampOid = 1114,
    timestamptzOid = 1184,
    numericOid = 1700,
    uuidOid = 2950,
};

// SQL Server's provider reports these sizes for unbounded text and binary.
constexpr qint32 longTextSize = 1073741823;
// The largest qint32; the text size above is half of it, rounded down.
constexpr qint32 longBinarySize = 2147483647;
// Size reported for a text expression whose length the server does not know.
constexpr qint32 expressionTextSize = 4000;

PgTypeInfo info(PgValueKind kind, DataTypeEnum type, qint32 size, bool fixed)
{
    PgTypeInfo i;
    i.kind = kind;
    i.adoType = type;
    i.definedSize = size;
    i.fixedLength = fixed;
    return i;
}

PgTypeInfo longText()
{
    PgTypeInfo i = info(PgValueKind::Text, adLongVarWChar, longTextSize, false);
    i.longData = true;
    return i;
}

// PostgreSQL packs precision and scale into the modifier as (precision << 16 | scale) + 4. For
// numeric(19,4) that is 1245192; less 4 it splits into 19 and 4. A numeric without declared
// precision has the modifier -1 and is reported with 38.
PgTypeInfo numericInfo(qint32 typmod)
{
    PgTypeInfo i = info(PgValueKind::Numeric, adNumeric, 19, true);
    if (typmod >= 4) {
        const qint32 m = typmod - 4;
        i.precision = quint8((m >> 16) & 0xffff);
        i.scale = quint8(m & 0xffff);
    } else {
        i.precision = 38;
    }
    return i;
}

// Only ever clears `ok`, so a caller can set it once, read several fields and test it at the end.
// The caller checks the length beforehand.
int digits(const char* s, int from, int count, bool& ok)
{
    int v = 0;
    for (int k = from; k < from + count; ++k) {
        if (s[k] < '0' || s[k] > '9') {
            ok = false;
            return 0;
        }
        v = v * 10 + (s[k] - '0');
    }
    return v;
}

// "YYYY-MM-DD" at the start of `s`; years of more than four digits and BC
// dates are beyond what the suite stores and read as an invalid date.
QDate parseDate(const char* s, int length)
{
    // A year of five digits has a digit where the first hyphen belongs, and "infinity" is too
    // short, so both end here.
    if (length < 10 || s[4] != '-' || s[7] != '-')
        return QDate();
    bool ok = true;
    const int y = digits(s, 0, 4, ok), m = digits(s, 5, 2, ok), d = digits(s, 8, 2, ok);
    if (!ok || (length > 10 && std::strstr(s, " BC")))
        return QDate();
    return QDate(y, m, d);
}

// "HH:MM:SS[.ffffff]" starting at `from`; returns the position after it.
int parseTime(const char* s, int length, int from, QTime& time)
{
    // -1 cannot be a position, so it marks text that is not a time.
    if (length < from + 8 || s[from + 2] != ':' || s[from + 5] != ':')
        return -1;
    bool ok = true;
    const int h = digits(s, from, 2, ok), mi = digits(s, from + 3, 2, ok), se = digits(s, from + 6, 2, ok);
    if (!ok)
        return -1;
    int pos = from + 8;
    int ms = 0;
    if (pos < length && s[pos] == '.') {
        ++pos;
        // Each digit weighs a tenth of the one before, so ".5" gives 500 and ".123456" gives 123:
        // after three digits the weight is 0 and the rest is skipped. Cutting instead of rounding
        // means .9996 stays 999 and never spills into the next second.
        int scale = 100;
        while (pos < length && s[pos] >= '0' && s[pos] <= '9') {
            ms += (s[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
    }
    time = QTime(h, mi, se, ms);
    return pos;
}

QVariant timestampValue(const char* s, int length, bool withZone)
{
    const QDate date = parseDate(s, length);
    QTime time(0, 0);
    if (!date.isValid() || length < 11)
        return QDateTime(date, time);
    const int end = parseTime(s, length, 11, time);
    if (end < 0)
        return QDateTime();
    if (!withZone || end >= length)
        return QDateTime(date, time);
    // "+HH[:MM[:SS]]" or "-HH..."
    const int sign = s[end] == '-' ? -1 : 1;
    bool ok = true;
    // The sign applies to the whole sum: "-03:30" gives 10800 + 1800 = 12600 seconds, then -12600.
    // Each part is read only if the text is long enough to hold it.
    int offset = 0;
    if (end + 3 <= length)
        offset = digits(s, end + 1, 2, ok) * 3600;
    if (end + 6 <= length && s[end + 3] == ':')
        offset += digits(s, end + 4, 2, ok) * 60;
    if (end + 9 <= length && s[end + 6] == ':')
        offset += digits(s, end + 7, 2, ok);
    if (!ok)
        return QDateTime();
    // The same instant, expressed in the local time of the machine this runs on.
    return QDateTime(date, time, QTimeZone(sign * offset)).toLocalTime();
}

double doubleValue(const char* s)
{
    if (std::strcmp(s, "NaN") == 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (std::strcmp(s, "Infinity") == 0)
        return std::numeric_limits<double>::infinity();
    if (std::strcmp(s, "-Infinity") == 0)
        return -std::numeric_limits<double>::infinity();
    return std::strtod(s, nullptr);
}

} // namespace

PgTypeInfo PgTypeMap::forType(quint32 oid, qint32 typmod, quint32 citextOid)
{
    // citext comes from an extension, so its OID differs between databases and is passed in; 0
    // means that it is not known.
    if (citextOid != 0 && oid == citextOid)
        return longText();
    switch (oid) {
    case boolOid:
        return info(PgValueKind::Bool, adBoolean, 2, true);
    case int2Oid:
        return info(PgValueKind::Int16, adSmallInt, 2, true);
    case int4Oid:
        return info(PgValueKind::Int32, adInteger, 4, true);
    case int8Oid:
    // An oid is an unsigned 32-bit number and would not always fit an Int32.
    case oidOid:
        return info(PgValueKind::Int64, adBigInt, 8, true);
    case float4Oid:
        return info(PgValueKind::Float32, adSingle, 4, true);
    case float8Oid:
        return info(PgValueKind::Float64, adDouble, 8, true);
    case numericOid:
        return numericInfo(typmod);
    case timestampOid:
        return info(PgValueKind::Timestamp, adDBTimeStamp, 16, true);
    case timestamptzOid:
        return info(PgValueKind::TimestampTz, adDBTimeStamp, 16, true);
    case dateOid:
        return info(PgValueKind::Date, adDBTimeStamp, 16, true);
    case uuidOid:
        return info(PgValueKind::Uuid, adGUID, 16, true);
    case byteaOid: {
        PgTypeInfo i = info(PgValueKind::Bytes, adLongVarBinary, longBinarySize, false);
        i.longData = true;
        return i;
    }
    case varcharOid:
    case bpcharOid:
        // The modifier is the declared length plus 4: varchar(50) arrives as 54. Without a length
        // it is -1.
        return info(PgValueKind::Text, adVarWChar, typmod > 4 ? typmod - 4 : expressionTextSize, false);
    case charOid:
        return info(PgValueKind::Text, adVarWChar, 1, false);
    case nameOid:
        return info(PgValueKind::Text, adVarWChar, 64, false);
    case textOid:
    // Types not listed are passed on as the text the server prints for them.
    default:
        return info(PgValueKind::Text, adVarWChar, expressionTextSize, false);
    }
}

// Expects the bare name without its schema, so the caller must already know that the type belongs
// to the support schema.
std::optional<PgTypeInfo> PgTypeMap::forSupportDomain(QStringView typeName)
{
    if (typeName == u"bit")
        return info(PgValueKind::Bit, adBoolean, 2, true);
    if (typeName == u"money")
        return info(PgValueKind::Currency, adCurrency, 8, true);
    if (typeName == u"ntext")
        return longText();
    bool ok = false;
    // "nvarchar_50" gives the size 50; a name whose ending is no number falls through to nullopt.
    if (typeName.startsWith(u"nvarchar_")) {
        const int n = typeName.mid(9).toInt(&ok);
        if (ok)
            return info(PgValueKind::Text, adVarWChar, n, false);
    }
    if (typeName.startsWith(u"varbinary_")) {
        const int n = typeName.mid(10).toInt(&ok);
        if (ok)
            return info(PgValueKind::Bytes, adVarBinary, n, false);
    }
    return std::nullopt;
}

QVariant PgTypeMap::nullValue(PgValueKind kind)
{
    // A yes/no column holds no Null on the server; one that reads Null comes
    // from the missing side of an outer join and reads as No.
    if (kind == PgValueKind::Bit)
        return false;
    // Other kinds keep their Null, a plain boolean among them.
    return vbNull();
}

// `s` must end with a zero byte, since the number and date readers do not all go by `length`.
QVariant PgTypeMap::value(PgValueKind kind, const char* s, int length)
{
    switch (kind) {
    case PgValueKind::Text:
        return QString::fromUtf8(s, length);
    case PgValueKind::Bool:
        return s[0] == 't';
    case PgValueKind::Bit:
        // Anything but a single "0" counts as Yes, so -1 does too.
        return !(length == 1 && s[0] == '0');
    case PgValueKind::Int16:
        return QVariant::fromValue(qint16(std::strtol(s, nullptr, 10)));
    case PgValueKind::Int32:
        return QVariant::fromValue(qint32(std::strtol(s, nullptr, 10)));
    case PgValueKind::Int64:
        // strtoll, because long has only 32 bits on Windows.
        return QVariant::fromValue(qint64(std::strtoll(s, nullptr, 10)));
    case PgValueKind::Float32:
        return QVariant::fromValue(float(doubleValue(s)));
    case PgValueKind::Float64:
    // A numeric becomes a double and keeps about 15 to 17 significant digits; amounts that must
    // stay exact use the Currency kind.
    case PgValueKind::Numeric:
        return doubleValue(s);
    case PgValueKind::Currency: {
        Currency c;
        // The server writes a point whatever the user's locale, so the separator is fixed; text
        // that cannot be parsed reads as Null.
        if (!Currency::tryParse(QString::fromLatin1(s, length), QLatin1Char('.'), c))
            return vbNull();
        return QVariant::fromValue(c);
    }
    case PgValueKind::Timestamp:
        return timestampValue(s, length, false);
    case PgValueKind::TimestampTz:
        return timestampValue(s, length, true);
    case PgValueKind::Date:
        return QDateTime(parseDate(s, length), QTime(0, 0));
    case PgValueKind::Bytes:
        // The hex form: "\x4a4b" becomes the two bytes "JK". The raw view only spares a copy of
        // the input, as fromHex() returns an array of its own.
        if (length >= 2 && s[0] == '\\' && s[1] == 'x')
            return QByteArray::fromHex(QByteArray::fromRawData(s + 2, length - 2));
        return QByteArray(s, length);
    case PgValueKind::Uuid:
        return QUuid::fromString(QLatin1String(s, length));
    }
    return QString::fromUtf8(s, length);
}
