/*
 * Wraps a prepared SQLite statement: it is sorted into a kind once, when the object is built, and
 * finalized when the object goes. The kind comes from the first keyword of the statement's own
 * text, with SQLite asked only where that word does not settle it. bindValue is static and works
 * on any statement handle, turning a QVariant into the storage class the engine uses.
 */
#include "SqliteStatement.h"

#include "Currency.h"
#include "JetConvert.h"
#include "VbVariant.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QVariant>

#include <cctype>
#include <cstring>
#include <limits>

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
            // An unclosed comment runs to the end of the text, which leaves an empty word and so
            // the kind Other.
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
    // WITH can open a query or a change, so SQLite decides: WITH ... SELECT is a Query, WITH ...
    // DELETE an Action.
    if (word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "REPLACE" || word == "WITH")
        return sqlite3_stmt_readonly(statement) ? SqliteStatement::Query : SqliteStatement::Action;
    return SqliteStatement::Other;
}

} // namespace

// Takes over the handle, which must not be finalized elsewhere. It has to be a real statement, as
// its text is read at once.
SqliteStatement::SqliteStatement(sqlite3_stmt* statement)
    : m_statement(statement)
    , m_kind(kindOf(statement))
{
}

SqliteStatement::~SqliteStatement()
{
    // Must run before the connection is closed: sqlite3_close refuses while statements are left.
    sqlite3_finalize(m_statement);
}

// One value as the engine stores it: dates as ISO text, money and numbers as
// numbers, Yes as Jet's -1.
void SqliteStatement::bindValue(sqlite3_stmt* st, int index, const QVariant& v)
{
    // Parameter indexes count from 1 in SQLite. Nulls are sorted out first, so that a typed null
    // is not bound as that type's zero.
    if (!v.isValid() || v.isNull() || vbIsNull(v)) {
        sqlite3_bind_null(st, index);
        return;
    }
    // The id of a custom type is given at run time, so it cannot be a case label below.
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        sqlite3_bind_double(st, index, v.value<Currency>().toDouble());
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, index, v.toBool() ? -1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        sqlite3_bind_int64(st, index, v.toLongLong());
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // SQLite's integers are signed. A larger value cast to qint64 would turn negative, so it
        // is bound as a double, at the cost of its last digits.
        if (v.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
            sqlite3_bind_int64(st, index, qint64(v.toULongLong()));
        else
            sqlite3_bind_double(st, index, v.toDouble());
        return;
    case QMetaType::Float:
    case QMetaType::Double:
        sqlite3_bind_double(st, index, v.toDouble());
        return;
    case QMetaType::QDateTime: {
        const QByteArray text = JetConvert::isoText(v.toDateTime()).toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; the local bytes are gone before the
        // statement runs.
        sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDate: {
        // Midnight is added so that a plain date goes through the same conversion as a date with a
        // time.
        const QByteArray text = JetConvert::isoText(v.toDate().startOfDay()).toUtf8();
        sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        sqlite3_bind_blob(st, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray text = v.toString().toUtf8();
        sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}
