#pragma once

#include <QString>

// What PgDialect relies on inside each database, installed once by the first
// connection that finds it missing or older: the schema PgDialect::supportSchema()
// with the case-insensitive text type (citext), the domains that stand for
// SQL Server's types (bit, money, ntext, nvarchar_N, varbinary_N), the
// yes/no trigger, and functions and operators named after SQL Server's that
// need no change of syntax (LEN, CHARINDEX, LEFT and RIGHT over numbers,
// text + text, text = number, ...). Everything is idempotent and needs no
// more than a database owner's rights.
class PgSupport
{
public:
    // Raised whenever the installed objects change; a database with an
    // older version is brought up to date on the next connection.
    static int version();

    // Creates the schema and the extension (run first, in the same transaction).
    static QString prepareSql();
    // Finds the schema that holds citext (installed there before or by prepareSql()).
    static QString citextSchemaQuery();
    // Finds the collation for texts: Spanish or root ICU when the server has them.
    static QString collationQuery();
    // The helpers, given the schema of citext and the collation ("" for the
    // database's default).
    static QString installSql(const QString& citextSchema, const QString& collation);

    // Statements the engine runs around a translated statement.
    static QString ensureLengthDomainsSql();  // $1 text lengths, $2 binary lengths (int arrays)
    static QString syncBitTriggerSql();       // $1 table name
};
