#pragma once

#include "AdoEnums.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

// How a value of a PostgreSQL column becomes a QVariant.
enum class PgValueKind {
    Text,
    Bool,
    Bit,  // a yes/no column: smallint on the server, bool to the caller, never Null
    Int16,
    Int32,
    Int64,
    Float32,
    Float64,
    Numeric,
    Currency,
    Timestamp,
    TimestampTz,
    Date,
    Bytes,
    Uuid,
};

// What the record-set layer is told about a column of some PostgreSQL type,
// in the terms SQL Server's provider uses for the type it stands for.
struct PgTypeInfo
{
    PgValueKind kind = PgValueKind::Text;
    DataTypeEnum adoType = adVarWChar;
    qint32 definedSize = 0;
    quint8 precision = 0;
    quint8 scale = 0;
    bool fixedLength = false;
    bool longData = false;
};

class PgTypeMap
{
public:
    // A built-in type by its OID and type modifier; `citextOid` is the OID
    // of the case-insensitive text type in this database.
    static PgTypeInfo forType(quint32 oid, qint32 typmod, quint32 citextOid);
    // One of the domains the support schema defines for SQL Server's types
    // (bit, money, nvarchar_N, ntext, varbinary_N); nothing for other names.
    static std::optional<PgTypeInfo> forSupportDomain(QStringView typeName);

    // A value in PostgreSQL's text output format (DateStyle ISO, bytea hex).
    static QVariant value(PgValueKind kind, const char* text, int length);
    // What a database NULL reads as.
    static QVariant nullValue(PgValueKind kind);
};
