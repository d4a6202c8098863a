#include "SqliteStatement.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>

namespace {

// The first keyword of a statement, skipping blanks and comments.
QByteArray leadingKeyword(const char* sql)
{
    const char* p = sql;
    for (;;) {
        while (*p && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n')
                ++p;
            continue;
        }
        if (p[0] == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            p = end ? end + 2 : p + std::strlen(p);
            continue;
        }
        break;
    }
    const char* start = p;
    while (*p && std::isalpha(static_cast<unsigned char>(*p)))
        ++p;
    return QByteArray(start, p - start).toUpper();
}

SqliteStatement::Kind kindOf(sqlite3_stmt* statement)
{
    const QByteArray word = leadingKeyword(sqlite3_sql(statement));
    if (word == "CREATE" || word == "ALTER" || word == "DROP")
        return SqliteStatement::SchemaChange;
    if (word == "BEGIN" || word == "COMMIT" || word == "END" || word == "ROLLBACK" || word == "SAVEPOINT"
        || word == "RELEASE")
        return SqliteStatement::TransactionControl;
    if (word == "SELECT" || word == "VALUES")
        return SqliteStatement::Query;
    if (word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "REPLACE" || word == "WITH")
        return sqlite3_stmt_readonly(statement) ? SqliteStatement::Query : SqliteStatement::Action;
    return SqliteStatement::Other;
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3_stmt* statement)
    : m_statement(statement)
    , m_kind(kindOf(statement))
{
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}
