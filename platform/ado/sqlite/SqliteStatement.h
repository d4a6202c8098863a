#pragma once

#include "AdoColumn.h"
#include "SqliteColumnType.h"

#include <QVector>

#include <optional>

class QVariant;
struct sqlite3_stmt;

// One prepared statement, with what the engine learnt about its result
// columns the first time it ran (kept while the statement stays cached).
class SqliteStatement
{
public:
    enum Kind { Query, Action, SchemaChange, TransactionControl, Other };

    explicit SqliteStatement(sqlite3_stmt* statement);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* handle() const { return m_statement; }
    Kind kind() const { return m_kind; }
    // Worth keeping for the next call of the same text.
    bool cacheable() const { return m_kind == Query || m_kind == Action; }

    // Binds one value as the embedded engine stores it: dates as ISO text,
    // money and numbers as numbers, Yes as -1, Null as NULL.
    static void bindValue(sqlite3_stmt* statement, int index, const QVariant& value);

    struct Column
    {
        AdoColumn ado;
        // adEmpty: an expression, typed by the values it gives.
        SqliteColumnType declared;
        // The type of an expression column when it gives no value (an
        // aggregate over no rows), worked out with the description.
        std::optional<SqliteColumnType> whenEmpty;
    };
    QVector<Column> columns;
    bool described = false;

private:
    sqlite3_stmt* m_statement;
    Kind m_kind = Other;
};
