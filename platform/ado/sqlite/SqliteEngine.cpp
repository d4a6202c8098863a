#include "SqliteEngine.h"

#include "AdoPagedSql.h"
#include "AdoStatementText.h"
#include "Currency.h"
#include "JetCollation.h"
#include "JetColumnCheck.h"
#include "JetConvert.h"
#include "JetFunctions.h"
#include "JetLikePattern.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "SqliteCheckUpgrade.h"
#include "SqliteColumnType.h"
#include "SqliteDialect.h"
#include "SqliteLiteralLift.h"
#include "SqliteTranslationCache.h"
#include "SqliteStatement.h"
#include "SqliteStatementCache.h"
#include "VbVariant.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <sys/vfs.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The write-ahead log shares an index in memory between the processes of one
// machine: a file that other machines reach over a network file system keeps
// the rollback journal, which locks the file itself.
bool onNetworkFileSystem(const QString& path)
{
    struct statfs fs {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x01021997UL:  // 9P
    case 0x00C36400UL:  // Ceph
    case 0x65735546UL:  // FUSE (sshfs and the like)
    case 0x5346414FUL:  // AFS
    case 0x73757245UL:  // Coda
        return true;
    default:
        return false;
    }
}

// A file opened for reading only. In write-ahead-log mode a reader makes the
// log and its index beside the file and leaves them there; when no log is
// beside it, every row lies in the file itself, which is then read as it
// stands (immutable) and nothing is made beside it. A log already there
// holds rows of its own and is read with the file.
QByteArray readOnlyUri(const QString& path)
{
    bool walMode = false;
    QFile header(path);
    if (header.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = header.read(20);
        walMode = bytes.size() == 20 && bytes.startsWith("SQLite format 3") && bytes[18] == 2;
    }
    const bool logBeside = QFileInfo::exists(path + QStringLiteral("-wal"));
    QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    uri.setQuery(walMode && !logBeside ? QStringLiteral("immutable=1") : QStringLiteral("mode=ro"));
    return uri.toEncoded();
}

// Writers of other programs on this computer hold the write lock for the
// length of one of their transactions; wait that long before giving up.
constexpr int busyTimeoutMs = 10000;
constexpr unsigned preparePersistent = SQLITE_PREPARE_PERSISTENT;

QString utf8Text(const char* s, int n = -1)
{
    return s ? QString::fromUtf8(s, n) : QString();
}

QString columnText(sqlite3_stmt* st, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

QByteArray columnBlob(sqlite3_stmt* st, int i)
{
    const void* p = sqlite3_column_blob(st, i);
    return QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, i));
}

QVariant integerValue(qint64 v)
{
    if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
        return QVariant(qint32(v));
    return QVariant(qint64(v));
}

bool textIsTrue(const QString& s)
{
    const QString t = s.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0)
        return true;
    double d = 0;
    return JetConvert::parseNumber(t, d) && d != 0;
}

QVariant textOrNumberAsText(sqlite3_stmt* st, int i, int storage)
{
    switch (storage) {
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return JetConvert::numberText(sqlite3_column_double(st, i));
    case SQLITE_BLOB: return columnBlob(st, i);
    default: return columnText(st, i);
    }
}

QVariant guidValue(sqlite3_stmt* st, int i, int storage)
{
    if (storage == SQLITE_BLOB && sqlite3_column_bytes(st, i) == 16)
        return QUuid::fromRfc4122(QByteArrayView(columnBlob(st, i))).toString(QUuid::WithBraces).toUpper();
    return textOrNumberAsText(st, i, storage);
}

// One value of a column with a declared type: the variant type its ADO type
// gives. A value that does not fit the declaration (text in a number column
// of a file made elsewhere) comes back as it is stored.
QVariant typedValue(sqlite3_stmt* st, int i, DataTypeEnum type)
{
    const int storage = sqlite3_column_type(st, i);
    if (storage == SQLITE_NULL)
        return type == adBoolean ? QVariant(false) : vbNull();
    switch (type) {
    case adBoolean:
        if (storage == SQLITE_TEXT)
            return textIsTrue(columnText(st, i));
        if (storage == SQLITE_FLOAT)
            return sqlite3_column_double(st, i) != 0;
        return sqlite3_column_int64(st, i) != 0;
    case adInteger:
    case adSmallInt:
    case adUnsignedTinyInt:
    case adBigInt: {
        qint64 v = 0;
        if (storage == SQLITE_INTEGER) {
            v = sqlite3_column_int64(st, i);
        } else if (storage == SQLITE_FLOAT) {
            const double d = JetConvert::roundHalfEven(sqlite3_column_double(st, i));
            if (!(std::fabs(d) < 9.2e18))
                return sqlite3_column_double(st, i);
            v = qint64(d);
        } else {
            return textOrNumberAsText(st, i, storage);
        }
        if (type == adBigInt)
            return QVariant(qint64(v));
        if (type == adSmallInt && v >= -32768 && v <= 32767)
            return QVariant::fromValue(qint16(v));
        if (type == adUnsignedTinyInt && v >= 0 && v <= 255)
            return QVariant::fromValue(qint16(v));  // a byte as a small number, never as a character
        return integerValue(v);
    }
    case adSingle:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return QVariant(float(sqlite3_column_double(st, i)));
        return textOrNumberAsText(st, i, storage);
    case adDouble:
    case adNumeric:
    case adDecimal:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return QVariant(sqlite3_column_double(st, i));
        return textOrNumberAsText(st, i, storage);
    case adCurrency:
        if (storage == SQLITE_INTEGER) {
            const qint64 whole = sqlite3_column_int64(st, i);
            if (whole < -Currency::MaxWhole || whole > Currency::MaxWhole)
                return QVariant(whole);
            return QVariant::fromValue(Currency::fromInt(whole));
        }
        if (storage == SQLITE_FLOAT) {
            Currency c;
            if (!Currency::tryFromDouble(sqlite3_column_double(st, i), c))
                return QVariant(sqlite3_column_double(st, i));
            return QVariant::fromValue(c);
        }
        if (storage == SQLITE_TEXT) {
            Currency c;
            if (Currency::tryParse(columnText(st, i), QLatin1Char('.'), c))
                return QVariant::fromValue(c);
        }
        return textOrNumberAsText(st, i, storage);
    case adDate: {
        if (storage == SQLITE_TEXT) {
            const QDateTime d = JetConvert::parseIsoDateTime(
                reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
            return d.isValid() ? QVariant(d) : QVariant(columnText(st, i));
        }
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
            bool ok = false;
            const QDateTime d = JetConvert::fromSerial(sqlite3_column_double(st, i), &ok);
            return ok ? QVariant(d) : QVariant(sqlite3_column_double(st, i));
        }
        return columnBlob(st, i);
    }
    case adGUID:
        return guidValue(st, i, storage);
    case adVarBinary:
    case adLongVarBinary:
    case adBinary:
        if (storage == SQLITE_BLOB)
            return columnBlob(st, i);
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    case adEmpty:
        switch (storage) {
        case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st, i)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
        case SQLITE_BLOB: return columnBlob(st, i);
        default: return columnText(st, i);
        }
    default:
        return textOrNumberAsText(st, i, storage);
    }
}

// ---- reading the select list, for the type of an aggregate without value ----

bool isNameToken(const SqlToken& t)
{
    return t.kind == SqlToken::Word || t.kind == SqlToken::QuotedName || t.kind == SqlToken::BracketName;
}

bool isClauseEnd(const SqlToken& t)
{
    static const char16_t* const words[] = {u"WHERE", u"GROUP", u"HAVING", u"ORDER", u"LIMIT", u"UNION",
                                            u"EXCEPT", u"INTERSECT", u"WINDOW"};
    if (t.kind != SqlToken::Word)
        return false;
    for (const char16_t* w : words) {
        if (t.isWord(QStringView(w)))
            return true;
    }
    return false;
}

// Significant tokens (no blanks) of [begin, end).
SqlTokens significant(const SqlTokens& tokens, qsizetype begin, qsizetype end)
{
    SqlTokens out;
    for (qsizetype i = begin; i < end; ++i) {
        if (!tokens[i].isSpace())
            out.append(tokens[i]);
    }
    return out;
}

struct SelectList
{
    QVector<SqlTokens> items;
    QString fromClause;  // "FROM ..." up to WHERE, GROUP BY, ..., or empty
};

SelectList parseSelectList(const QString& sql)
{
    SelectList out;
    const SqlTokens tokens = tokenizeSql(sql);
    qsizetype i = 0;
    int depth = 0;
    while (i < tokens.size() && !(depth == 0 && tokens[i].isWord(u"SELECT"))) {
        if (tokens[i].isSymbol(u"("))
            ++depth;
        else if (tokens[i].isSymbol(u")"))
            --depth;
        ++i;
    }
    if (i >= tokens.size())
        return out;
    ++i;
    qsizetype itemStart = i;
    qsizetype from = -1;
    depth = 0;
    for (; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        if (t.isSymbol(u"("))
            ++depth;
        else if (t.isSymbol(u")"))
            --depth;
        else if (depth == 0 && t.isSymbol(u",")) {
            out.items.append(significant(tokens, itemStart, i));
            itemStart = i + 1;
        } else if (depth == 0 && (t.isWord(u"FROM") || isClauseEnd(t))) {
            if (t.isWord(u"FROM"))
                from = i;
            break;
        }
    }
    out.items.append(significant(tokens, itemStart, i));
    if (!out.items.isEmpty() && !out.items.first().isEmpty()
        && (out.items.first().first().isWord(u"DISTINCT") || out.items.first().first().isWord(u"ALL")))
        out.items.first().removeFirst();
    if (from >= 0) {
        qsizetype end = from + 1;
        depth = 0;
        for (; end < tokens.size(); ++end) {
            const SqlToken& t = tokens[end];
            if (t.isSymbol(u"("))
                ++depth;
            else if (t.isSymbol(u")"))
                --depth;
            else if (depth == 0 && (isClauseEnd(t) || t.isSymbol(u";")))
                break;
        }
        SqlTokens part(tokens.begin() + from, tokens.begin() + end);
        out.fromClause = joinSqlTokens(part);
    }
    return out;
}

void dropAlias(SqlTokens& item)
{
    const qsizetype n = item.size();
    if (n >= 3 && (isNameToken(item[n - 1]) || item[n - 1].kind == SqlToken::String) && item[n - 2].isWord(u"AS")) {
        item.resize(n - 2);
        return;
    }
    if (n >= 2 && isNameToken(item[n - 1]) && item[n - 2].isSymbol(u")"))
        item.resize(n - 1);
}

} // namespace

struct SqliteEngine::Private
{
    std::atomic<sqlite3*> db{nullptr};
    QString path;
    SqliteDialect dialect;
    SqliteStatementCache cache;
    SqliteTranslationCache translations;
    // The paged readers translate their query again at every display; the
    // translation depends only on the text and the yes/no columns.
    QHash<QString, QString> nativeTexts;
    std::unique_ptr<JetCollation> collation;
    int schemaVersion = -1;
    bool schemaChangedInTransaction = false;
    QHash<QByteArray, SqliteColumnType> declaredTypes;  // the few type names of the file, parsed once
    unsigned dataVersion = 0;  // of the file when the schema version was last read
    std::unique_ptr<SqliteStatement> schemaVersionQuery;

    sqlite3* handle() const { return db.load(std::memory_order_relaxed); }

    void requireOpen() const
    {
        if (!handle())
            throw Q4Error(errObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    }

    // ---- errors ----
    Q4Error error(int rc, bool atPrepare, const QString& sql) const;
    bool referencesMissingTable(const QString& sql) const;
    bool tableExists(const QString& name) const;

    // ---- plain statements of the engine itself ----
    void exec(const char* sql);

    // ---- schema ----
    void loadYesNoColumns();
    void onSchemaChanged();
    void refreshIfSchemaChangedElsewhere();
    int currentSchemaVersion();
    unsigned currentDataVersion() const;

    // ---- running ----
    // maxRows: the rows a query gives are read up to that many (-1: all).
    AdoResult runText(const QString& sql, const QString& native, qint64 maxRows = -1);
    std::optional<AdoResult> runShape(const QString& shape, const QVector<QVariant>& values, qint64 maxRows = -1);
    SqliteStatement* preparedShape(const QString& shape, qsizetype valueCount);
    AdoResult run(SqliteStatement& statement, qint64 maxRows = -1);
    AdoResult runNative(const QString& nativeSql, qint64 maxRows);
    AdoResult columnsOf(SqliteStatement& statement);
    SqliteStatement* preparedQuery(const QString& key, const QString& native);
    AdoResult runWithParams(const QString& sql, const QVector<QVariant>& params);
    void bind(sqlite3_stmt* st, const QVector<QVariant>& params);
    void describe(SqliteStatement& statement);
    SqliteColumnType declaredType(const char* declaration);
    void typeExpressionColumns(SqliteStatement& statement, AdoResult& result);
    void typeAggregates(SqliteStatement& statement);
    SqliteColumnType declaredTypeOf(const QString& expression, const QString& fromClause);
};

// ---------------------------------------------------------------- errors

bool SqliteEngine::Private::tableExists(const QString& name) const
{
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return true;
    static const char* const sql =
        "SELECT 1 FROM sqlite_schema WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handle(), sql, -1, &st, nullptr) != SQLITE_OK)
        return true;  // cannot tell: do not call it missing
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc != SQLITE_DONE;
}

// SQLite reports a missing table with the same code as a syntax error, and
// with no position; so the names the statement uses as tables are looked up.
bool SqliteEngine::Private::referencesMissingTable(const QString& sql) const
{
    const SqlTokens tokens = tokenizeSql(sql);
    SqlTokens t;
    for (const SqlToken& token : tokens) {
        if (!token.isSpace())
            t.append(token);
    }
    const bool createIndex = t.size() > 2 && t[0].isWord(u"CREATE")
        && (t[1].isWord(u"INDEX") || (t[1].isWord(u"UNIQUE") && t[2].isWord(u"INDEX")));
    bool inFrom = false;
    bool expectName = false;
    int depth = 0;
    int fromDepth = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const SqlToken& tok = t[i];
        if (expectName && isNameToken(tok) && !tok.isWord(u"SELECT")) {
            QString name = tok.name();
            // schema.table
            if (i + 2 < t.size() && t[i + 1].isSymbol(u".") && isNameToken(t[i + 2])) {
                name = t[i + 2].name();
                i += 2;
            }
            if (!tableExists(name))
                return true;
            expectName = false;
            continue;
        }
        if (tok.isSymbol(u"(")) {
            ++depth;
            continue;  // a parenthesised join keeps waiting for its first table
        }
        expectName = false;
        if (tok.isSymbol(u")")) {
            --depth;
            if (depth < fromDepth)
                inFrom = false;
            continue;
        }
        if (tok.isWord(u"FROM")) {
            inFrom = true;
            fromDepth = depth;
            expectName = true;
        } else if (tok.isWord(u"JOIN") || tok.isWord(u"INTO") || tok.isWord(u"UPDATE")) {
            expectName = true;
        } else if (tok.isWord(u"TABLE") && i > 0 && (t[i - 1].isWord(u"DROP") || t[i - 1].isWord(u"ALTER"))) {
            expectName = true;
            if (i + 2 < t.size() && t[i + 1].isWord(u"IF") && t[i + 2].isWord(u"EXISTS"))
                i += 2;
        } else if (createIndex && tok.isWord(u"ON")) {
            expectName = true;
        } else if (inFrom && depth == fromDepth && tok.isSymbol(u",")) {
            expectName = true;
        } else if (inFrom && depth == fromDepth && (isClauseEnd(tok) || tok.isWord(u"ON") || tok.isWord(u"SET"))) {
            inFrom = false;
        }
    }
    return false;
}

Q4Error SqliteEngine::Private::error(int rc, bool atPrepare, const QString& sql) const
{
    sqlite3* db = handle();
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    const QString message = db ? utf8Text(sqlite3_errmsg(db)) : utf8Text(sqlite3_errstr(rc));
    qint32 number = errUnspecified;
    switch (extended & 0xFF) {
    case SQLITE_ERROR:
        if (atPrepare) {
            const bool positioned = db && sqlite3_error_offset(db) >= 0;
            number = !positioned && referencesMissingTable(sql) ? errNoTable : errSyntax;
        }
        break;
    case SQLITE_CONSTRAINT: {
        // A column check: the server's number and words for the refusal.
        JetColumnCheck::Refusal refusal;
        if (extended == SQLITE_CONSTRAINT_CHECK && JetColumnCheck::errorFor(message, refusal))
            return Q4Error(refusal.number, QString::fromLatin1(refusal.description));
        number = errIntegrityViolation;
        break;
    }
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // Another connection kept the write lock past the busy time-out.
        number = errLockTimeout;
        break;
    case SQLITE_MISMATCH:
        number = errCantConvert;
        break;
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
        number = errDataOverflow;
        break;
    default:
        break;
    }
    return Q4Error(number, message);
}

// ---------------------------------------------------------------- helpers

void SqliteEngine::Private::exec(const char* sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(handle(), sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        throw error(rc, false, QString::fromUtf8(sql));
}

// ---------------------------------------------------------------- schema

void SqliteEngine::Private::loadYesNoColumns()
{
    static const char* const sql =
        "SELECT p.name, p.type FROM sqlite_schema AS m JOIN pragma_table_info(m.name) AS p "
        "WHERE m.type = 'table'";
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(handle(), sql, -1, &st, nullptr);
    if (rc != SQLITE_OK)
        throw error(rc, true, QString::fromUtf8(sql));
    QSet<QString> names;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const QString type = columnText(st, 1);
        if (SqliteColumnType::fromDeclared(type).type == adBoolean)
            names.insert(columnText(st, 0).toLower());
    }
    if (rc != SQLITE_DONE) {
        const Q4Error e = error(rc, false, QString::fromUtf8(sql));
        sqlite3_finalize(st);
        throw e;
    }
    sqlite3_finalize(st);
    dialect.setYesNoColumns(names);
    // The translations kept were made for the yes/no columns known before.
    translations.clear();
    nativeTexts.clear();
    schemaVersion = currentSchemaVersion();
    dataVersion = currentDataVersion();
}

void SqliteEngine::Private::onSchemaChanged()
{
    cache.clear();
    loadYesNoColumns();
    if (!sqlite3_get_autocommit(handle()))
        schemaChangedInTransaction = true;
}

// Another program (the database tool during an upgrade) may change the
// tables while this one has the file open. Reading the schema version costs a
// read transaction, so it is read only when the file changed at all since the
// last look; the file's data version says so without any I/O. That version
// moves when a transaction starts, so a change made while this program was
// idle is seen from its second statement on.
void SqliteEngine::Private::refreshIfSchemaChangedElsewhere()
{
    if (currentDataVersion() == dataVersion)
        return;
    if (currentSchemaVersion() != schemaVersion)
        onSchemaChanged();
    dataVersion = currentDataVersion();
}

unsigned SqliteEngine::Private::currentDataVersion() const
{
    unsigned version = 0;
    sqlite3_file_control(handle(), "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
}

int SqliteEngine::Private::currentSchemaVersion()
{
    if (!schemaVersionQuery) {
        static const char* const sql = "PRAGMA schema_version";
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v3(handle(), sql, -1, preparePersistent, &st, nullptr);
        if (rc != SQLITE_OK)
            throw error(rc, true, QString::fromUtf8(sql));
        schemaVersionQuery = std::make_unique<SqliteStatement>(st);
    }
    sqlite3_stmt* st = schemaVersionQuery->handle();
    const int rc = sqlite3_step(st);
    const int version = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    if (rc != SQLITE_ROW) {
        const Q4Error e = error(rc, false, QStringLiteral("PRAGMA schema_version"));
        sqlite3_reset(st);
        throw e;
    }
    sqlite3_reset(st);
    return version;
}

// ---------------------------------------------------------------- running

void SqliteEngine::Private::describe(SqliteStatement& statement)
{
    sqlite3* db = handle();
    sqlite3_stmt* st = statement.handle();
    const int count = sqlite3_column_count(st);
    statement.columns.clear();
    statement.columns.reserve(count);
    for (int i = 0; i < count; ++i) {
        SqliteStatement::Column c;
        c.ado.name = utf8Text(sqlite3_column_name(st, i));
        c.declared = declaredType(sqlite3_column_decltype(st, i));
        const char* table = sqlite3_column_table_name(st, i);
        const char* origin = sqlite3_column_origin_name(st, i);
        if (table && origin) {
            c.ado.baseTable = utf8Text(table);
            c.ado.baseColumn = utf8Text(origin);
            const char* declared = nullptr;
            const char* collation = nullptr;
            int notNull = 0, primaryKey = 0, autoIncrement = 0;
            if (sqlite3_table_column_metadata(db, sqlite3_column_database_name(st, i), table, origin, &declared,
                                              &collation, &notNull, &primaryKey, &autoIncrement)
                == SQLITE_OK) {
                c.ado.autoIncrement = autoIncrement
                    || (primaryKey && declared && QByteArray(declared).compare("INTEGER", Qt::CaseInsensitive) == 0);
                c.ado.attributes = adFldUpdatable | adFldUnknownUpdatable;
                if (!notNull && !c.ado.autoIncrement)
                    c.ado.attributes |= adFldIsNullable | adFldMayBeNull;
                if (primaryKey)
                    c.ado.attributes |= adFldKeyColumn;
            }
        }
        if (c.declared.type != adEmpty) {
            c.ado.type = c.declared.type;
            c.ado.definedSize = c.declared.definedSize;
            c.ado.precision = c.declared.precision;
            c.ado.numericScale = c.declared.numericScale;
            if (c.declared.isFixedSize())
                c.ado.attributes |= adFldFixed;
            if (c.declared.isLong())
                c.ado.attributes |= adFldLong;
        }
        statement.columns.append(std::move(c));
    }
    bool anyExpression = false;
    for (const SqliteStatement::Column& c : std::as_const(statement.columns))
        anyExpression = anyExpression || c.declared.type == adEmpty;
    if (anyExpression)
        typeAggregates(statement);
    // Jet names every copy of a column that tables of a join share by its
    // table, however many tables share it.
    auto isPlain = [](const AdoColumn& c) {
        return !c.baseTable.isEmpty() && c.name.compare(c.baseColumn, Qt::CaseInsensitive) == 0;
    };
    QVector<bool> shared(count, false);
    for (int i = 0; i < count; ++i) {
        const AdoColumn& a = statement.columns[i].ado;
        if (!isPlain(a))
            continue;
        for (int j = i + 1; j < count; ++j) {
            const AdoColumn& b = statement.columns[j].ado;
            if (isPlain(b) && a.name.compare(b.name, Qt::CaseInsensitive) == 0
                && a.baseTable.compare(b.baseTable, Qt::CaseInsensitive) != 0)
                shared[i] = shared[j] = true;
        }
    }
    for (int i = 0; i < count; ++i) {
        AdoColumn& c = statement.columns[i].ado;
        if (shared[i])
            c.name = c.baseTable + QLatin1Char('.') + c.name;
    }
    statement.described = true;
}

SqliteColumnType SqliteEngine::Private::declaredType(const char* declaration)
{
    if (!declaration)
        return SqliteColumnType();
    const QByteArray key(declaration);
    auto it = declaredTypes.constFind(key);
    if (it == declaredTypes.constEnd())
        it = declaredTypes.insert(key, SqliteColumnType::fromDeclared(QString::fromUtf8(key)));
    return it.value();
}

SqliteColumnType SqliteEngine::Private::declaredTypeOf(const QString& expression, const QString& fromClause)
{
    // Preparing "SELECT <expression> FROM ..." tells the declared type of a
    // column reference; an expression has none.
    const QByteArray probe = (QStringLiteral("SELECT ") + expression + QLatin1Char(' ') + fromClause).toUtf8();
    sqlite3_stmt* st = nullptr;
    SqliteColumnType type;
    if (sqlite3_prepare_v2(handle(), probe.constData(), int(probe.size()), &st, nullptr) == SQLITE_OK && st) {
        type = declaredType(sqlite3_column_decltype(st, 0));
    }
    sqlite3_finalize(st);
    return type;
}

// Columns without a declared type: an aggregate of a column (MAX(nTotal))
// has that column's type, which also types it when it gives no value.
void SqliteEngine::Private::typeAggregates(SqliteStatement& statement)
{
    SelectList list = parseSelectList(utf8Text(sqlite3_sql(statement.handle())));
    const bool mapped = list.items.size() == statement.columns.size();
    for (int c = 0; c < statement.columns.size(); ++c) {
        SqliteStatement::Column& column = statement.columns[c];
        if (column.declared.type != adEmpty)
            continue;
        column.whenEmpty = SqliteColumnType::of(adVarWChar);
        if (!mapped)
            continue;
        SqlTokens item = list.items[c];
        dropAlias(item);
        if (item.size() < 3 || item[0].kind != SqlToken::Word || !item[1].isSymbol(u"(")
            || !item.last().isSymbol(u")"))
            continue;
        const QString function = item[0].text.toUpper();
        if (function == QLatin1String("COUNT")) {
            column.whenEmpty = SqliteColumnType::of(adInteger);
            continue;
        }
        if (function == QLatin1String("AVG") || function == QLatin1String("TOTAL")) {
            column.whenEmpty = SqliteColumnType::of(adDouble);
            continue;
        }
        const bool sum = function == QLatin1String("SUM");
        const bool pick = function == QLatin1String("MAX") || function == QLatin1String("MIN")
            || function == QLatin1String("FIRST") || function == QLatin1String("LAST");
        if (!sum && !pick)
            continue;
        SqlTokens argument(item.begin() + 2, item.end() - 1);
        if (!argument.isEmpty() && argument.first().isWord(u"DISTINCT"))
            argument.removeFirst();
        const SqliteColumnType type =
            argument.isEmpty() || list.fromClause.isEmpty() ? SqliteColumnType()
                                                            : declaredTypeOf(joinSqlTokens(argument), list.fromClause);
        if (sum) {
            column.whenEmpty = type.type == adEmpty ? SqliteColumnType::of(adDouble) : type;
        } else if (type.type != adEmpty) {
            // MAX of a date is a date, MAX of a yes/no a yes/no, as in Jet.
            column.declared = type;
            column.whenEmpty = type;
            column.ado.type = type.type;
            column.ado.definedSize = type.definedSize;
            column.ado.precision = type.precision;
            column.ado.numericScale = type.numericScale;
            if (type.isFixedSize())
                column.ado.attributes |= adFldFixed;
        }
    }
}

// An expression column takes the type of the values it gave: whole numbers
// adInteger (adBigInt past 32 bits), any fraction adDouble, any text
// adVarWChar; with no value at all, the type of what it aggregates.
void SqliteEngine::Private::typeExpressionColumns(SqliteStatement& statement, AdoResult& result)
{
    for (int c = 0; c < statement.columns.size(); ++c) {
        if (statement.columns[c].declared.type != adEmpty)
            continue;
        bool seenInt = false, seenReal = false, seenText = false, seenBlob = false, wide = false;
        qsizetype longest = 0;
        for (const AdoRow& row : std::as_const(result.rows)) {
            const QVariant& v = row[c];
            switch (v.metaType().id()) {
            case QMetaType::LongLong: {
                seenInt = true;
                const qint64 i = v.toLongLong();
                wide = wide || i < std::numeric_limits<qint32>::min() || i > std::numeric_limits<qint32>::max();
                break;
            }
            case QMetaType::Double: seenReal = true; break;
            case QMetaType::QString:
                seenText = true;
                longest = qMax(longest, v.toString().size());
                break;
            case QMetaType::QByteArray: seenBlob = true; break;
            default: break;
            }
        }
        SqliteColumnType type;
        if (seenText)
            type = SqliteColumnType::of(adVarWChar);
        else if (seenBlob)
            type = SqliteColumnType::of(adLongVarBinary);
        else if (seenReal)
            type = SqliteColumnType::of(adDouble);
        else if (seenInt)
            type = SqliteColumnType::of(wide ? adBigInt : adInteger);
        else
            type = statement.columns[c].whenEmpty.value_or(SqliteColumnType::of(adVarWChar));
        if (type.type == adVarWChar && longest > type.definedSize)
            type.definedSize = qint32(longest);

        AdoColumn& col = result.columns[c];
        col.type = type.type;
        col.definedSize = type.definedSize;
        col.precision = type.precision;
        col.numericScale = type.numericScale;
        if (type.isFixedSize())
            col.attributes |= adFldFixed;

        if (!seenInt && !(seenReal && type.type == adVarWChar))
            continue;
        for (AdoRow& row : result.rows) {
            QVariant& v = row[c];
            const int id = v.metaType().id();
            if (id == QMetaType::LongLong) {
                const qint64 i = v.toLongLong();
                if (type.type == adVarWChar)
                    v = QString::number(i);
                else if (type.type == adDouble)
                    v = double(i);
                else if (type.type == adInteger)
                    v = qint32(i);
            } else if (id == QMetaType::Double && type.type == adVarWChar) {
                v = JetConvert::numberText(v.toDouble());
            }
        }
    }
}

// The result of a statement before its first row: its described columns.
AdoResult SqliteEngine::Private::columnsOf(SqliteStatement& statement)
{
    const int count = sqlite3_column_count(statement.handle());
    AdoResult result;
    if (count > 0) {
        if (!statement.described || statement.columns.size() != count)
            describe(statement);
        result.returnsRows = true;
        result.recordsAffected = -1;
        result.columns.reserve(count);
        for (const SqliteStatement::Column& c : std::as_const(statement.columns))
            result.columns.append(c.ado);
    }
    return result;
}

// The cached statement of a native text that is one query, prepared and
// kept when it is new; nullptr for anything else.
SqliteStatement* SqliteEngine::Private::preparedQuery(const QString& key, const QString& native)
{
    if (SqliteStatement* cached = cache.find(key))
        return cached->kind() == SqliteStatement::Query ? cached : nullptr;
    const QByteArray utf8 = native.toUtf8();
    const char* const end = utf8.constData() + utf8.size();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(handle(), utf8.constData(), int(utf8.size()), preparePersistent, &raw, &tail) != SQLITE_OK
        || !raw)
        return nullptr;
    auto statement = std::make_unique<SqliteStatement>(raw);
    while (tail < end && (std::isspace(static_cast<unsigned char>(*tail)) || *tail == ';'))
        ++tail;
    if (tail != end || statement->kind() != SqliteStatement::Query)
        return nullptr;
    return &cache.insert(key, std::move(statement));
}

AdoResult SqliteEngine::Private::run(SqliteStatement& statement, qint64 maxRows)
{
    sqlite3* db = handle();
    sqlite3_stmt* st = statement.handle();
    const int count = sqlite3_column_count(st);
    AdoResult result = columnsOf(statement);
    bool byValue = false;
    QVarLengthArray<DataTypeEnum, 32> types(count);
    for (int i = 0; i < count; ++i) {
        types[i] = statement.columns[i].declared.type;
        byValue = byValue || types[i] == adEmpty;
    }

    const sqlite3_int64 changesBefore = sqlite3_total_changes64(db);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (maxRows >= 0 && result.rows.size() >= maxRows) {
            rc = SQLITE_DONE;
            break;
        }
        AdoRow row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row.emplaceBack(typedValue(st, i, types[i]));
        result.rows.append(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        const Q4Error e = error(rc, false, utf8Text(sqlite3_sql(st)));
        sqlite3_reset(st);
        throw e;
    }
    sqlite3_reset(st);
    if (count == 0)
        result.recordsAffected = sqlite3_total_changes64(db) != changesBefore ? sqlite3_changes64(db) : 0;
    if (byValue)
        typeExpressionColumns(statement, result);
    if (statement.kind() == SqliteStatement::SchemaChange)
        onSchemaChanged();
    return result;
}

AdoResult SqliteEngine::Private::runText(const QString& sql, const QString& native, qint64 maxRows)
{
    const QByteArray utf8 = native.toUtf8();
    const char* p = utf8.constData();
    const char* const end = p + utf8.size();
    AdoResult combined;
    bool haveRows = false;
    bool first = true;
    qint64 affected = 0;
    bool anyAction = false;
    while (p < end) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(handle(), p, int(end - p), preparePersistent, &raw, &tail);
        if (rc != SQLITE_OK)
            throw error(rc, true, QString::fromUtf8(p, int(end - p)));
        if (!raw) {  // blanks, comments or a lone ";"
            if (tail <= p)  // nothing read: the loop would never advance
                throw Q4Error(errSyntax, QStringLiteral("Invalid SQL statement."));
            p = tail;
            continue;
        }
        auto statement = std::make_unique<SqliteStatement>(raw);
        const char* rest = tail;
        while (rest < end && (std::isspace(static_cast<unsigned char>(*rest)) || *rest == ';'))
            ++rest;
        if (first && rest == end && statement->cacheable())
            return run(cache.insert(sql, std::move(statement)), maxRows);
        first = false;
        AdoResult r = run(*statement, maxRows);
        if (r.returnsRows) {
            if (!haveRows)
                combined = std::move(r);
            haveRows = true;
        } else {
            anyAction = true;
            affected += qMax<qint64>(0, r.recordsAffected);
        }
        p = tail;
    }
    if (!haveRows)
        combined.recordsAffected = anyAction ? affected : 0;
    return combined;
}

// A query whose literals are plain values runs as the cached statement of
// its shape, with the literals bound. A shape that does not prepare is left
// to the text, which then fails with the message it always gave.
std::optional<AdoResult> SqliteEngine::Private::runShape(const QString& shape, const QVector<QVariant>& values,
                                                         qint64 maxRows)
{
    SqliteStatement* statement = preparedShape(shape, values.size());
    if (!statement)
        return std::nullopt;
    bind(statement->handle(), values);
    try {
        AdoResult result = run(*statement, maxRows);
        sqlite3_clear_bindings(statement->handle());
        return result;
    } catch (...) {
        sqlite3_clear_bindings(statement->handle());
        throw;
    }
}


// The cached statement of a shape, prepared and kept when it is new;
// nullptr when the shape does not prepare as one query taking valueCount
// values.
SqliteStatement* SqliteEngine::Private::preparedShape(const QString& shape, qsizetype valueCount)
{
    // The key cannot be a caller's text: statements holding NUL are refused.
    const QString key = QChar(u'\0') + shape;
    if (SqliteStatement* cached = cache.find(key))
        return cached;
    const QByteArray utf8 = shape.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(handle(), utf8.constData(), int(utf8.size()), preparePersistent, &raw, &tail) != SQLITE_OK
        || !raw) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    auto prepared = std::make_unique<SqliteStatement>(raw);
    if (prepared->kind() != SqliteStatement::Query || sqlite3_bind_parameter_count(raw) != valueCount)
        return nullptr;
    return &cache.insert(key, std::move(prepared));
}

void SqliteEngine::Private::bind(sqlite3_stmt* st, const QVector<QVariant>& params)
{
    const int expected = sqlite3_bind_parameter_count(st);
    if (expected != params.size())
        throw Q4Error(errInvalidProcedureCall, QStringLiteral("The statement takes %1 parameters; %2 were given.")
                                                   .arg(expected)
                                                   .arg(params.size()));
    sqlite3_clear_bindings(st);
    for (int i = 0; i < params.size(); ++i)
        SqliteStatement::bindValue(st, i + 1, params[i]);
}

// A statement with parameters is one statement; it stays prepared for the
// next call of the same text, which binds new values.
AdoResult SqliteEngine::Private::runWithParams(const QString& sql, const QVector<QVariant>& params)
{
    SqliteStatement* statement = cache.find(sql);
    std::unique_ptr<SqliteStatement> uncached;
    if (!statement) {
        requireNoNulInStatement(sql);
        refreshIfSchemaChangedElsewhere();
        const QByteArray utf8 = dialect.translate(sql).toUtf8();
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(handle(), utf8.constData(), int(utf8.size()), preparePersistent, &raw, &tail);
        if (rc != SQLITE_OK)
            throw error(rc, true, QString::fromUtf8(utf8));
        if (!raw)
            throw Q4Error(errSyntax, QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', "
                                                    "'SELECT', or 'UPDATE'."));
        auto prepared = std::make_unique<SqliteStatement>(raw);
        const char* rest = tail;
        while (*rest && (std::isspace(static_cast<unsigned char>(*rest)) || *rest == ';'))
            ++rest;
        if (*rest)
            throw Q4Error(errSyntax, QStringLiteral("Characters found after end of SQL statement."));
        if (prepared->cacheable())
            statement = &cache.insert(sql, std::move(prepared));
        else
            statement = (uncached = std::move(prepared)).get();
    }
    bind(statement->handle(), params);
    try {
        AdoResult result = run(*statement);
        sqlite3_clear_bindings(statement->handle());
        return result;
    } catch (...) {
        sqlite3_clear_bindings(statement->handle());
        throw;
    }
}

// ---------------------------------------------------------------- engine

SqliteEngine::SqliteEngine()
    : d(std::make_unique<Private>())
{
}

SqliteEngine::~SqliteEngine()
{
    if (isOpen())
        close();
}

void SqliteEngine::open(const AdoConnectParams& params)
{
    if (isOpen())
        throw Q4Error(3705, QStringLiteral("Operation is not allowed when the object is open."));
    const QString path = params.dataSource;
    const QFileInfo info(path);
    // Like Jet, never create an empty database in place of a missing one.
    if (path.isEmpty() || !info.exists() || !info.isFile())
        throw Q4Error(errUnspecified, QStringLiteral("Could not find file '%1'.").arg(path));

    sqlite3* db = nullptr;
    const QByteArray file = params.readOnly ? readOnlyUri(path) : path.toUtf8();
    const int flags = params.readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE;
    int rc = sqlite3_open_v2(file.constData(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? utf8Text(sqlite3_errmsg(db)) : utf8Text(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        if (rc == SQLITE_CANTOPEN)
            throw Q4Error(errUnspecified, QStringLiteral("Could not find file '%1'.").arg(path));
        throw Q4Error(errUnspecified, message);
    }
    d->db.store(db);
    d->path = path;
    d->collation = std::make_unique<JetCollation>();
    try {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        try {
            if (params.readOnly) {
                // Reads the header, so that a file of another kind says so now.
                d->exec("PRAGMA schema_version");
            } else {
                // Readers never wait for a writer, and a writer waits for another.
                d->exec(onNetworkFileSystem(path) ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL");
                d->exec("PRAGMA synchronous=NORMAL");
            }
        } catch (const Q4Error&) {
            const int code = sqlite3_extended_errcode(db) & 0xFF;
            if (code == SQLITE_NOTADB)
                throw Q4Error(errUnspecified, QStringLiteral("Unrecognized database format '%1'.").arg(path));
            // A file on read-only media opens read-only, in the journal it has.
            if (code != SQLITE_READONLY && code != SQLITE_CANTOPEN)
                throw;
        }
        rc = d->collation->registerOn(db);
        if (rc == SQLITE_OK)
            rc = JetFunctions::registerOn(db);
        if (rc == SQLITE_OK)
            rc = JetLikePattern::registerOn(db);
        if (rc != SQLITE_OK)
            throw d->error(rc, false, QString());
        d->loadYesNoColumns();
    } catch (...) {
        d->schemaVersionQuery.reset();
        d->db.store(nullptr);
        sqlite3_close_v2(db);
        d->collation.reset();
        throw;
    }
}

void SqliteEngine::close()
{
    sqlite3* db = d->handle();
    if (!db)
        return;
    d->cache.clear();
    d->schemaVersionQuery.reset();
    d->db.store(nullptr);
    sqlite3_close_v2(db);
    d->collation.reset();
    d->schemaVersion = -1;
    d->schemaChangedInTransaction = false;
}

bool SqliteEngine::isOpen() const
{
    return d->handle() != nullptr;
}

AdoResult SqliteEngine::execute(const QString& sql)
{
    d->requireOpen();
    if (SqliteStatement* cached = d->cache.find(sql))
        return d->run(*cached);
    requireNoNulInStatement(sql);
    d->refreshIfSchemaChangedElsewhere();
    // A query that differs from one run before only in its literals runs as
    // that one's translation, with its own literals bound.
    QString shape;
    QVector<QVariant> values;
    const bool lifted = SqliteLiteralLift::lift(sql, shape, values);
    if (lifted) {
        if (const QString* nativeShape = d->translations.find(shape, values)) {
            if (std::optional<AdoResult> result = d->runShape(*nativeShape, values))
                return std::move(*result);
        }
    }
    bool readLiteralValue = true;
    const QString native = d->dialect.translate(sql, &readLiteralValue);
    QString nativeShape;
    QVector<QVariant> nativeValues;
    if (SqliteLiteralLift::lift(native, nativeShape, nativeValues)) {
        if (std::optional<AdoResult> result = d->runShape(nativeShape, nativeValues)) {
            if (lifted)
                d->translations.remember(shape, values, nativeShape, nativeValues, readLiteralValue);
            return std::move(*result);
        }
    }
    return d->runText(sql, native);
}

AdoResult SqliteEngine::execute(const QString& sql, const QVector<QVariant>& params)
{
    if (params.isEmpty())
        return execute(sql);
    d->requireOpen();
    return d->runWithParams(sql, params);
}

void SqliteEngine::beginTrans()
{
    d->requireOpen();
    // IMMEDIATE: the writer takes the write lock before it reads, so two
    // programs never both read and then fail to write.
    d->exec("BEGIN IMMEDIATE");
    d->schemaChangedInTransaction = false;
}

void SqliteEngine::commitTrans()
{
    d->requireOpen();
    // A schema change another program committed before this transaction
    // began is seen here, inside it, where the look needs no read
    // transaction of its own.
    d->refreshIfSchemaChangedElsewhere();
    try {
        d->exec("COMMIT");
    } catch (const Q4Error&) {
        if (!sqlite3_get_autocommit(d->handle())) {
            sqlite3_exec(d->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            if (d->schemaChangedInTransaction)
                d->onSchemaChanged();
        }
        d->schemaChangedInTransaction = false;
        throw;
    }
    // The file's data version moved for this commit alone (another
    // program's commit moves it only when this connection next reads), and
    // this transaction's own schema changes were read as it made them: the
    // statement after a save need not read the schema version again.
    d->dataVersion = d->currentDataVersion();
    d->schemaChangedInTransaction = false;
}

void SqliteEngine::rollbackTrans()
{
    d->requireOpen();
    // A failure that ended the transaction already (disk full, say) leaves
    // nothing to roll back.
    if (!sqlite3_get_autocommit(d->handle()))
        d->exec("ROLLBACK");
    if (d->schemaChangedInTransaction)
        d->onSchemaChanged();
    d->schemaChangedInTransaction = false;
}

void SqliteEngine::savepoint(const QString& name)
{
    d->requireOpen();
    d->exec(("SAVEPOINT " + name.toUtf8()).constData());
}

void SqliteEngine::releaseSavepoint(const QString& name)
{
    d->requireOpen();
    d->exec(("RELEASE SAVEPOINT " + name.toUtf8()).constData());
}

void SqliteEngine::rollbackToSavepoint(const QString& name)
{
    d->requireOpen();
    // A failure that ended the transaction took the savepoint with it.
    if (sqlite3_get_autocommit(d->handle()))
        return;
    d->exec(("ROLLBACK TO SAVEPOINT " + name.toUtf8()).constData());
    d->exec(("RELEASE SAVEPOINT " + name.toUtf8()).constData());
    if (d->schemaChangedInTransaction)
        d->onSchemaChanged();
}

QStringList SqliteEngine::tableNames()
{
    d->requireOpen();
    static const char* const sql =
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid";
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(d->handle(), sql, -1, &st, nullptr);
    if (rc != SQLITE_OK)
        throw d->error(rc, true, QString::fromUtf8(sql));
    QStringList names;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        names.append(columnText(st, 0));
    if (rc != SQLITE_DONE) {
        const Q4Error e = d->error(rc, false, QString::fromUtf8(sql));
        sqlite3_finalize(st);
        throw e;
    }
    sqlite3_finalize(st);
    return names;
}

QVector<AdoSchemaColumn> SqliteEngine::columns(const QString& table)
{
    d->requireOpen();
    static const char* const sql = "SELECT cid, name, type FROM pragma_table_info(?1) ORDER BY cid";
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(d->handle(), sql, -1, &st, nullptr);
    if (rc != SQLITE_OK)
        throw d->error(rc, true, QString::fromUtf8(sql));
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    QVector<AdoSchemaColumn> out;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        AdoSchemaColumn c;
        c.ordinal = sqlite3_column_int(st, 0) + 1;
        c.name = columnText(st, 1);
        SqliteColumnType type = SqliteColumnType::fromDeclared(columnText(st, 2));
        if (type.type == adEmpty)
            type = SqliteColumnType::of(adVarWChar);
        c.type = type.type;
        c.definedSize = type.definedSize;
        out.append(c);
    }
    if (rc != SQLITE_DONE) {
        const Q4Error e = d->error(rc, false, QString::fromUtf8(sql));
        sqlite3_finalize(st);
        throw e;
    }
    sqlite3_finalize(st);
    return out;
}

QStringList SqliteEngine::addColumnChecks(QStringList& refused)
{
    d->requireOpen();
    const SqliteCheckUpgrade::Outcome outcome = SqliteCheckUpgrade::run(d->handle());
    refused << outcome.refused;
    if (!outcome.rebuilt.isEmpty())
        d->onSchemaChanged();
    return outcome.rebuilt;
}

// A text that differs from one translated before only in its literals (the
// grid of the next record) is its shape's translation with its own literals
// written back, as a caller's text of that shape runs; a new shape is
// translated and kept for the next.
QString SqliteEngine::translatedByShape(const QString& sql)
{
    QString shape;
    QVector<QVariant> values;
    const bool lifted = SqliteLiteralLift::lift(sql, shape, values);
    if (lifted) {
        if (const QString* nativeShape = d->translations.find(shape, values)) {
            QString native = SqliteLiteralLift::withValues(*nativeShape, values);
            if (!native.isEmpty())
                return native;
        }
    }
    bool readLiteralValue = true;
    QString native = d->dialect.translate(sql, &readLiteralValue);
    QString nativeShape;
    QVector<QVariant> nativeValues;
    if (lifted && SqliteLiteralLift::lift(native, nativeShape, nativeValues))
        d->translations.remember(shape, values, nativeShape, nativeValues, readLiteralValue);
    return native;
}

QString SqliteEngine::nativeSql(const QString& sql)
{
    constexpr qsizetype kNativeTextsKept = 256;
    if (const auto kept = d->nativeTexts.constFind(sql); kept != d->nativeTexts.constEnd())
        return kept.value();
    QString native = translatedByShape(sql);
    if (d->nativeTexts.size() >= kNativeTextsKept)
        d->nativeTexts.clear();
    d->nativeTexts.insert(sql, native);
    return native;
}

namespace {

// The statement cache's key of a native text, kept apart from the callers'
// texts and from the shapes (which have one "\0" in front, this two).
QString nativeKey(const QString& nativeSql)
{
    return QString(2, QChar(u'\0')) + nativeSql;
}

} // namespace

// The paged readers run the same few windows of a query again at every
// display, so a native text keeps its prepared statement like a caller's
// text does. Its key is kept apart from the callers' texts (which are
// prepared from their translation) and from the shapes. A window whose
// query differs only in its literals (a grid of the next record's rows)
// runs as the shape it shares with the others, as a caller's text does.
AdoResult SqliteEngine::executeNative(const QString& nativeSql)
{
    return d->runNative(nativeSql, -1);
}

// A statement stepped no further than its last wanted row is reset with its
// other rows unread; a sorted query has then sorted them all the same, but
// without the table a LIMIT under ORDER BY would make to keep its best rows.
std::optional<AdoResult> SqliteEngine::executeNativeFirstRows(const QString& nativeQuery, qint64 maxRows)
{
    return d->runNative(nativeQuery, qMax<qint64>(maxRows, 0));
}

AdoResult SqliteEngine::Private::runNative(const QString& nativeSql, qint64 maxRows)
{
    requireOpen();
    refreshIfSchemaChangedElsewhere();
    const QString key = nativeKey(nativeSql);
    if (SqliteStatement* cached = cache.find(key))
        return run(*cached, maxRows);
    QString shape;
    QVector<QVariant> values;
    if (SqliteLiteralLift::lift(nativeSql, shape, values)) {
        if (std::optional<AdoResult> result = runShape(shape, values, maxRows))
            return std::move(*result);
    }
    return runText(key, nativeSql, maxRows);
}

// A prepared query tells its columns: only its expression columns without
// a declared type are typed as a result without rows types them.
AdoResult SqliteEngine::describeNative(const QString& nativeSql)
{
    d->requireOpen();
    d->refreshIfSchemaChangedElsewhere();
    const QString key = nativeKey(nativeSql);
    SqliteStatement* statement = d->cache.find(key);
    if (!statement) {
        // A query that differs from one described before only in its
        // literals (the grid of the next record) is described by the
        // statement of the shape they share, which its windows run as: the
        // columns of a query do not follow from the values of its
        // conditions, and the literals of its select list stay in the shape.
        QString shape;
        QVector<QVariant> values;
        if (SqliteLiteralLift::lift(nativeSql, shape, values))
            statement = d->preparedShape(shape, values.size());
    }
    if (!statement)
        statement = d->preparedQuery(key, nativeSql);
    else if (statement->kind() != SqliteStatement::Query)
        statement = nullptr;
    if (!statement)
        return executeNative(nativeSql);
    AdoResult result = d->columnsOf(*statement);
    const bool untyped = std::any_of(statement->columns.cbegin(), statement->columns.cend(),
                                     [](const SqliteStatement::Column& c) { return c.declared.type == adEmpty; });
    if (untyped)
        d->typeExpressionColumns(*statement, result);
    return result;
}

namespace {

// A statement prepared for its description only, finalized with it.
struct PreparedProbe
{
    sqlite3_stmt* st = nullptr;
    ~PreparedProbe() { sqlite3_finalize(st); }
};

// A declared type kept as written when it is a type name ("NVARCHAR(100)",
// "DOUBLE PRECISION"); anything else leaves the column untyped.
QString keptDeclaration(const char* declared)
{
    const QString type = declared ? QString::fromUtf8(declared) : QString();
    const bool plain = std::all_of(type.begin(), type.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == u' ' || c == u'(' || c == u')' || c == u',' || c == u'_';
    });
    return plain ? type : QString();
}

} // namespace

bool SqliteEngine::sortsWholeResult(const QString& nativeQuery)
{
    const AdoResult plan = executeNative(QStringLiteral("EXPLAIN QUERY PLAN ") + nativeQuery);
    for (const AdoRow& row : plan.rows) {
        if (!row.isEmpty() && row.last().toString() == QLatin1String("USE TEMP B-TREE FOR ORDER BY"))
            return true;
    }
    return false;
}

qint64 SqliteEngine::keepRows(const QString& table, const QString& nativeQuery)
{
    AdoPagedSql::requirePlainName(table);
    d->requireOpen();
    const QString query = AdoPagedSql::trimmedQuery(nativeQuery);
    const QByteArray utf8 = query.toUtf8();
    sqlite3* db = handle();
    PreparedProbe probe;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &probe.st, nullptr);
    if (rc != SQLITE_OK || !probe.st)
        throw d->error(rc, true, query);
    // The kept columns are declared as the query's own (their type names
    // and collations), so that they read back with the same values, types
    // and comparisons; an expression stays untyped, as it is in the query.
    const int count = sqlite3_column_count(probe.st);
    QString columns = QStringLiteral("q_pos INTEGER PRIMARY KEY");
    for (int i = 0; i < count; ++i) {
        columns += QStringLiteral(", c") + QString::number(i + 1);
        const QString type = keptDeclaration(sqlite3_column_decltype(probe.st, i));
        if (!type.isEmpty())
            columns += QLatin1Char(' ') + type;
        const char* origin = sqlite3_column_origin_name(probe.st, i);
        const char* collation = nullptr;
        if (origin
            && sqlite3_table_column_metadata(db, sqlite3_column_database_name(probe.st, i),
                                             sqlite3_column_table_name(probe.st, i), origin, nullptr, &collation,
                                             nullptr, nullptr, nullptr)
                == SQLITE_OK
            && collation) {
            QString name = QString::fromUtf8(collation);
            name.replace(QLatin1Char('"'), QLatin1String("\"\""));
            columns += QStringLiteral(" COLLATE \"") + name + QLatin1Char('"');
        }
    }
    // Run by the engine itself: a table of this connection's own is no
    // change of the file's schema that the statements kept would follow.
    d->exec((QStringLiteral("CREATE TEMP TABLE ") + table + QStringLiteral(" (") + columns + QLatin1Char(')')).toUtf8().constData());
    // Rows inserted in the order the query gives them take q_pos 1, 2, ...
    try {
        d->exec((QStringLiteral("INSERT INTO temp.") + table + QStringLiteral(" (") + AdoPagedSql::keptColumnList(count)
                 + QStringLiteral(") ") + query)
                    .toUtf8()
                    .constData());
    } catch (const Q4Error&) {
        dropKeptRows(table);
        throw;
    }
    return sqlite3_changes64(db);
}

void SqliteEngine::dropKeptRows(const QString& table)
{
    AdoPagedSql::requirePlainName(table);
    d->requireOpen();
    d->exec((QStringLiteral("DROP TABLE IF EXISTS temp.") + table).toUtf8().constData());
}

QString SqliteEngine::nativeTextAggregate(const QString& expression) const
{
    return QStringLiteral("group_concat(") + expression + QStringLiteral(", '')");
}

void SqliteEngine::interrupt()
{
    if (sqlite3* db = d->handle())
        sqlite3_interrupt(db);
}

sqlite3* SqliteEngine::handle() const
{
    return d->handle();
}

QString SqliteEngine::filePath() const
{
    const char* name = handle() ? sqlite3_db_filename(handle(), "main") : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

bool SqliteEngine::copyTo(const QString& targetPath, QString& error) const
{
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(targetPath.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        error = QString::fromUtf8(target ? sqlite3_errmsg(target) : "out of memory");
        sqlite3_close(target);
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", handle(), "main");
    int rc = SQLITE_ERROR;
    if (backup) {
        // Whole in one step: one read transaction of the source for the
        // whole copy, so the copy is one snapshot and writers of other
        // connections (the log lets them go on) never make it start again,
        // as they would between two smaller steps.
        do {
            rc = sqlite3_backup_step(backup, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(20);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(backup);
    }
    if (rc != SQLITE_DONE)
        error = QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_close(target);
    return rc == SQLITE_DONE;
}

bool SqliteEngine::isSoundDatabase(const QString& path, QString& error)
{
    SqliteEngine probe;
    AdoConnectParams params;
    params.dataSource = path;
    params.readOnly = true;
    try {
        probe.open(params);
        const AdoResult tables =
            probe.executeNative(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"));
        if (tables.rows.isEmpty() || tables.rows.first().value(0).toLongLong() == 0) {
            error = QStringLiteral("The database '%1' holds no tables.").arg(path);
            return false;
        }
        const AdoResult result = probe.executeNative(QStringLiteral("PRAGMA integrity_check"));
        QStringList problems;
        for (const AdoRow& row : result.rows)
            if (!row.isEmpty() && row.first().toString() != QLatin1String("ok"))
                problems << row.first().toString();
        if (result.rows.isEmpty())
            problems << QStringLiteral("The integrity check of '%1' gave no answer.").arg(path);
        probe.close();
        error = problems.mid(0, 5).join(QLatin1Char('\n'));
        return problems.isEmpty();
    } catch (const Q4Error& e) {
        error = e.Description();
        return false;
    }
}
