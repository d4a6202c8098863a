/*
 * Turns a column's declared type, or the storage class of a value, into the ADO type, size and
 * precision to report. For a declaration, the text is normalized and split, its first word is
 * looked up in a fixed table, and substring tests on the whole text take over when the table has
 * no match. Both routes pass through of(), which fills in the defaults for the type; a declared
 * length, precision or scale replaces them afterwards. No state is kept between calls.
 */
#include "SqliteColumnType.h"

#include <QString>
#include <QStringList>

#include <sqlite3.h>

namespace {

// Long types report these sizes even if the declaration has a length: LONGTEXT(50) still gives
// longTextSize, because fromDeclared reads arguments for sized text, sized binary and numeric
// types only.
constexpr qint32 longTextSize = 536870910;
constexpr qint32 longBinarySize = 1073741823;
constexpr qint32 defaultTextSize = 255;
constexpr qint32 defaultBinarySize = 510;

struct NamedType
{
    // Must be a single upper-case word, since it is compared exactly with the upper-cased first
    // word of the declaration. TEXT has no entry because its type depends on whether arguments
    // follow.
    const char* name;
    DataTypeEnum type;
};

// Type names by their first word (the part before any "(").
const NamedType namedTypes[] = {
    {"COUNTER", adInteger},       {"AUTOINCREMENT", adInteger}, {"IDENTITY", adInteger},
    {"INTEGER", adInteger},       {"INT", adInteger},           {"LONG", adInteger},
    {"INTEGER4", adInteger},      {"INT4", adInteger},          {"MEDIUMINT", adInteger},
    {"SMALLINT", adSmallInt},     {"SHORT", adSmallInt},        {"INTEGER2", adSmallInt},
    {"INT2", adSmallInt},         {"TINYINT", adUnsignedTinyInt}, {"BYTE", adUnsignedTinyInt},
    {"INTEGER1", adUnsignedTinyInt}, {"BIGINT", adBigInt},      {"INTEGER8", adBigInt},
    {"INT8", adBigInt},           {"SINGLE", adSingle},         {"FLOAT4", adSingle},
    {"IEEESINGLE", adSingle},     {"DOUBLE", adDouble},         {"FLOAT", adDouble},
    {"FLOAT8", adDouble},         {"IEEEDOUBLE", adDouble},     {"NUMBER", adDouble},
    {"REAL", adDouble},           {"CURRENCY", adCurrency},     {"MONEY", adCurrency},
    {"SMALLMONEY", adCurrency},   {"DATETIME", adDate},         {"DATE", adDate},
    {"TIME", adDate},             {"TIMESTAMP", adDate},        {"SMALLDATETIME", adDate},
    {"BIT", adBoolean},           {"YESNO", adBoolean},         {"BOOLEAN", adBoolean},
    {"BOOL", adBoolean},          {"LOGICAL", adBoolean},       {"LOGICAL1", adBoolean},
    {"DECIMAL", adNumeric},       {"NUMERIC", adNumeric},       {"DEC", adNumeric},
    {"GUID", adGUID},             {"UNIQUEIDENTIFIER", adGUID}, {"VARCHAR", adVarWChar},
    {"NVARCHAR", adVarWChar},     {"CHAR", adVarWChar},         {"NCHAR", adVarWChar},
    {"CHARACTER", adVarWChar},    {"VARCHAR2", adVarWChar},     {"NVARCHAR2", adVarWChar},
    {"STRING", adVarWChar},       {"ALPHANUMERIC", adVarWChar}, {"LONGTEXT", adLongVarWChar},
    {"MEMO", adLongVarWChar},     {"NTEXT", adLongVarWChar},    {"LONGCHAR", adLongVarWChar},
    {"CLOB", adLongVarWChar},     {"NOTE", adLongVarWChar},     {"MEDIUMTEXT", adLongVarWChar},
    {"HYPERLINK", adLongVarWChar}, {"VARBINARY", adVarBinary},  {"BINARY", adVarBinary},
    {"LONGBINARY", adLongVarBinary}, {"BLOB", adLongVarBinary}, {"IMAGE", adLongVarBinary},
    {"GENERAL", adLongVarBinary}, {"OLEOBJECT", adLongVarBinary},
};

// "VARCHAR ( 50 )" -> first word VARCHAR, arguments {50}.
void splitDeclaration(const QString& upper, QString& firstWord, QStringList& arguments)
{
    const qsizetype open = upper.indexOf(QLatin1Char('('));
    const QString head = (open < 0 ? upper : upper.left(open)).trimmed();
    firstWord = head.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (open >= 0) {
        const qsizetype close = upper.indexOf(QLatin1Char(')'), open);
        // For VARCHAR(50), open is 7 and close is 10, so two characters are taken from index 8.
        // Without a closing parenthesis the rest of the text counts as the arguments.
        const QString inside = upper.mid(open + 1, (close < 0 ? upper.size() : close) - open - 1);
        // Splitting an empty text still yields one empty part, so TEXT() counts as having
        // arguments and becomes sized text with the default length.
        for (const QString& a : inside.split(QLatin1Char(',')))
            arguments.append(a.trimmed());
    }
}

// A missing, non-numeric, overflowing, zero or negative argument gives the fallback, so VARCHAR(0)
// reports 255.
int argumentAt(const QStringList& arguments, int i, int fallback)
{
    bool ok = false;
    const int v = i < arguments.size() ? arguments[i].toInt(&ok) : 0;
    return ok && v > 0 ? v : fallback;
}

// SQLite's rules for a declared type it does not know (section "Determination
// of column affinity" of its documentation), turned into the ADO type that
// keeps such values best.
DataTypeEnum typeByAffinity(const QString& upper, bool hasSize)
{
    // The order of the tests decides when several match. The whole declaration is searched, so
    // UNSIGNED BIG INT, whose first word is not in the table, ends here as adInteger.
    if (upper.contains(QLatin1String("INT")))
        return adInteger;
    // NATIVE CHARACTER(70) becomes sized text, and fromDeclared then reads the 70; TINYTEXT
    // without a size becomes long text.
    if (upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("CLOB"))
        || upper.contains(QLatin1String("TEXT")))
        return hasSize ? adVarWChar : adLongVarWChar;
    if (upper.contains(QLatin1String("BLOB")))
        return adLongVarBinary;
    if (upper.contains(QLatin1String("REAL")) || upper.contains(QLatin1String("FLOA"))
        || upper.contains(QLatin1String("DOUB")))
        return adDouble;
    return adDouble;  // numeric affinity
}

} // namespace

SqliteColumnType SqliteColumnType::of(DataTypeEnum type)
{
    SqliteColumnType t;
    t.type = type;
    switch (type) {
    case adInteger: t.definedSize = 4; t.precision = 10; break;
    case adSmallInt: t.definedSize = 2; t.precision = 5; break;
    case adUnsignedTinyInt: t.definedSize = 1; t.precision = 3; break;
    case adBigInt: t.definedSize = 8; t.precision = 19; break;
    case adSingle: t.definedSize = 4; t.precision = 7; break;
    case adDouble: t.definedSize = 8; t.precision = 15; break;
    case adCurrency: t.definedSize = 8; t.precision = 19; break;
    case adDate: t.definedSize = 8; t.precision = 0; break;
    case adBoolean: t.definedSize = 2; t.precision = 255; break;
    case adGUID: t.definedSize = 16; t.precision = 255; break;
    case adNumeric: t.definedSize = 19; t.precision = 18; break;
    case adVarWChar: t.definedSize = defaultTextSize; t.precision = 255; break;
    case adLongVarWChar: t.definedSize = longTextSize; t.precision = 255; break;
    case adVarBinary: t.definedSize = defaultBinarySize; t.precision = 255; break;
    case adLongVarBinary: t.definedSize = longBinarySize; t.precision = 255; break;
    // A type without a case, adEmpty included, keeps the zero size and precision of a new object.
    default: break;
    }
    return t;
}

SqliteColumnType SqliteColumnType::fromDeclared(QStringView declaredType)
{
    const QString upper = declaredType.toString().toUpper().simplified();
    // Returning here keeps an undeclared column at adEmpty; typeByAffinity would answer adDouble
    // for an empty text.
    if (upper.isEmpty())
        return SqliteColumnType();
    QString firstWord;
    QStringList arguments;
    splitDeclaration(upper, firstWord, arguments);

    DataTypeEnum type = adEmpty;
    for (const NamedType& n : namedTypes) {
        if (firstWord == QLatin1String(n.name)) {
            type = n.type;
            break;
        }
    }
    // TEXT alone is SQLite's unbounded text; TEXT(n) is Access's sized text.
    if (type == adEmpty && firstWord == QLatin1String("TEXT"))
        type = arguments.isEmpty() ? adLongVarWChar : adVarWChar;
    // This fallback always yields a type, so adEmpty serves above purely as the mark for "not
    // found yet".
    if (type == adEmpty)
        type = typeByAffinity(upper, !arguments.isEmpty());

    SqliteColumnType t = of(type);
    switch (type) {
    case adVarWChar:
        t.definedSize = argumentAt(arguments, 0, defaultTextSize);
        break;
    case adVarBinary:
        t.definedSize = argumentAt(arguments, 0, defaultBinarySize);
        break;
    case adNumeric:
        // The cap comes before the narrowing to quint8, where 300 would otherwise wrap to 44.
        t.precision = quint8(qMin(argumentAt(arguments, 0, 18), 38));
        // Needs the precision set just above, as the scale may not exceed it: DECIMAL(10,2) gives
        // 10 and 2, DECIMAL(50,60) gives 38 and 38.
        t.numericScale = quint8(qMin(argumentAt(arguments, 1, 0), int(t.precision)));
        break;
    default:
        break;
    }
    return t;
}

SqliteColumnType SqliteColumnType::fromStorageClass(int sqliteType)
{
    switch (sqliteType) {
    case SQLITE_INTEGER: return of(adInteger);
    case SQLITE_FLOAT: return of(adDouble);
    case SQLITE_BLOB: return of(adLongVarBinary);
    // Takes SQLITE_TEXT and SQLITE_NULL alike, so a null value reports text of the default size.
    default: return of(adVarWChar);
    }
}

bool SqliteColumnType::isFixedSize() const
{
    // For the types listed, definedSize comes from of() alone and no declaration changes it. A new
    // fixed-size type has to be added both there and here, or it is reported as variable, as
    // adEmpty is.
    switch (type) {
    case adInteger: case adSmallInt: case adUnsignedTinyInt: case adBigInt: case adSingle:
    case adDouble: case adCurrency: case adDate: case adBoolean: case adGUID: case adNumeric:
        return true;
    default:
        return false;
    }
}
