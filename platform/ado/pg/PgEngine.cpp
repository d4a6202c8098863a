#include "PgEngine.h"

#include "PgCatalog.h"
#include "PgConnect.h"
#include "PgDialect.h"
#include "PgSupport.h"
#include "PgTypeMap.h"
#include "AdoPagedSql.h"
#include "AdoStatementText.h"
#include "Currency.h"
#include "Q4Error.h"
#include "VbVariant.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <libpq-fe.h>

#include <poll.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <chrono>
#include <limits>
#include <mutex>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcPg, "orvela.ado.pg", QtWarningMsg)

struct ResultDeleter
{
    void operator()(PGresult* r) const { PQclear(r); }
};
using PgResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// The provider's messages for failures that PostgreSQL words differently.
const char* const serverMissing =
    "[DBNETLIB][ConnectionOpen (Connect()).]SQL Server does not exist or access denied.";
const char* const connectionBroken =
    "[DBNETLIB][ConnectionWrite (send()).]General network error. Check your network documentation.";
const char* const objectClosed = "Operation is not allowed when the object is closed.";
const char* const noTransaction = "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.";

constexpr auto connectTimeout = std::chrono::seconds(15);
const char* const statementSavepoint = "orvela_statement";

Q4Error connectError(PGconn* c, const AdoConnectParams& params)
{
    const PgConnectFailure f = pgConnectFailure(c);
    if (f.sqlState.startsWith(QLatin1String("28")) || (f.sqlState.isEmpty() && PQconnectionNeedsPassword(c)))
        return Q4Error(errUnspecified, QStringLiteral("Login failed for user '%1'.").arg(params.user));
    if (f.sqlState == QLatin1String("3D000") || f.sqlState == QLatin1String("42501"))
        return Q4Error(errUnspecified,
                       QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.")
                           .arg(params.initialCatalog));
    if (f.sqlState.isEmpty())
        return Q4Error(errUnspecified, QLatin1String(serverMissing));
    return Q4Error(errUnspecified, f.message);
}

bool isLengthCheck(const QByteArray& state, const QByteArray& constraint)
{
    return state == "22001" || (state == "23514" && (constraint == "text_length" || constraint == "binary_length"));
}

bool isRangeCheck(const QByteArray& state, const QByteArray& constraint)
{
    return state == "22003" || (state == "23514" && constraint == "money_range");
}

// A text where a number or a date belongs, or a date that does not exist.
bool isTypeMismatch(const QByteArray& state)
{
    return state == "22P02" || state == "22007" || state == "22008";
}

qint32 errorNumber(const QByteArray& state, const QByteArray& constraint)
{
    if (state == "42P01")
        return errNoTable;
    if (state == "42601")
        return errSyntax;
    if (state == "55P03")  // lock_not_available: lock_timeout ran out
        return errLockTimeout;
    // A text or binary longer than its column: the check of the length domain.
    if (isLengthCheck(state, constraint) || isRangeCheck(state, constraint))
        return errDataOverflow;
    if (isTypeMismatch(state))
        return errCantConvert;
    if (state.startsWith("23"))
        return errIntegrityViolation;
    return errUnspecified;
}

// A value its column refuses is told in the same words on both engines.
QString errorDescription(const QByteArray& state, const QByteArray& constraint, const QString& message)
{
    if (isLengthCheck(state, constraint))
        return QString::fromLatin1(kFieldTooSmall);
    if (isRangeCheck(state, constraint))
        return QString::fromLatin1(kNumericFieldOverflow);
    if (isTypeMismatch(state))
        return QString::fromLatin1(kDataTypeMismatch);
    return message;
}

void logNotice(void*, const char* message)
{
    qCDebug(lcPg, "%s", message);
}

QByteArray intArray(const QList<int>& values)
{
    QByteArray a("{");
    for (int i = 0; i < values.size(); ++i) {
        if (i)
            a += ',';
        a += QByteArray::number(values[i]);
    }
    return a + '}';
}

// Values bound to a statement's $1..$n, in PostgreSQL's text input forms
// (bytea in binary); the server infers each type but a double's from where
// it stands.
struct PgParams
{
    QVector<QByteArray> values;
    QVector<bool> isNull;
    QVector<int> formats;
    QVector<quint32> types;
};

constexpr quint32 byteaOid = 17;
constexpr quint32 float8Oid = 701;

QByteArray textOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toShortString(QLatin1Char('.')).toUtf8();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");  // the yes/no value of a bit column
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isnan(d))
            return QByteArrayLiteral("NaN");
        // The columns take finite numbers only, as the embedded engine's do.
        if (std::isinf(d))
            throw Q4Error(errDataOverflow, QString::fromLatin1(kNumericFieldOverflow));
        return QByteArray::number(d, 'g', 17);
    }
    case QMetaType::Float:
        return QByteArray::number(double(v.toFloat()), 'g', 9);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
    case QMetaType::QUuid:
        return v.toUuid().toString(QUuid::WithoutBraces).toUtf8();
    default:
        return v.toString().toUtf8();
    }
}

PgParams pgParams(const QVector<QVariant>& params)
{
    PgParams p;
    for (const QVariant& v : params) {
        const bool null = !v.isValid() || v.isNull();
        const bool binary = !null && v.metaType().id() == QMetaType::QByteArray;
        p.isNull.append(null);
        p.values.append(null ? QByteArray() : binary ? v.toByteArray() : textOf(v));
        // libpq reads a text value up to its first NUL, and the server's
        // texts cannot hold one: refuse it rather than store it cut.
        if (!binary && p.values.last().contains('\0'))
            throw Q4Error(errCantConvert,
                          QStringLiteral("A text holding a NUL character cannot be stored on the server."));
        p.formats.append(binary ? 1 : 0);
        // A fraction is a double for the server too: into a whole-number
        // column it rounds half to even, into a date it is a day serial.
        const int id = null ? 0 : v.metaType().id();
        p.types.append(binary ? byteaOid : id == QMetaType::Double || id == QMetaType::Float ? float8Oid : 0);
    }
    return p;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Where a literal, quoted name, dollar-quoted body or comment that starts at
// `i` ends (one past it); `i` itself when none starts there.
qsizetype endOfQuotedPart(const QString& sql, qsizetype i)
{
    const qsizetype n = sql.size();
    const QChar c = sql[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        const bool escapes = c == QLatin1Char('\'') && i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
            && (i < 2 || !isWordChar(sql[i - 2]));
        qsizetype j = i + 1;
        while (j < n) {
            if (escapes && sql[j] == QLatin1Char('\\')) {
                j += 2;
                continue;
            }
            if (sql[j] == c) {
                if (j + 1 < n && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        return qMin(n, j + 1);
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
        const qsizetype e = sql.indexOf(QLatin1Char('\n'), i);
        return e < 0 ? n : e;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
        const qsizetype e = sql.indexOf(QLatin1String("*/"), i + 2);
        return e < 0 ? n : e + 2;
    }
    if (c == QLatin1Char('$') && (i == 0 || !isWordChar(sql[i - 1]))) {
        qsizetype j = i + 1;
        while (j < n && isWordChar(sql[j]) && !sql[j].isDigit())
            ++j;
        if (j < n && sql[j] == QLatin1Char('$')) {
            const QString tag = sql.mid(i, j - i + 1);
            const qsizetype e = sql.indexOf(tag, j + 1);
            return e < 0 ? n : e + tag.size();
        }
    }
    return i;
}

// The `?` placeholders of a translated statement become $1..$n; literals,
// quoted names, dollar-quoted bodies and comments are passed over.
QString numberPlaceholders(const QString& sql, int& count)
{
    QString out;
    out.reserve(sql.size() + 8);
    count = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype end = endOfQuotedPart(sql, i);
        if (end > i) {
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (sql[i] == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++count);
            ++i;
        } else {
            out += sql[i];
            ++i;
        }
    }
    return out;
}

// True when a ";" outside quoted parts is followed by more than blanks,
// comments and further ";": a batch of statements.
bool holdsSeveralStatements(const QString& sql)
{
    const qsizetype n = sql.size();
    bool ended = false;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype end = endOfQuotedPart(sql, i);
        const QChar c = sql[i];
        const bool comment = end > i && (c == QLatin1Char('-') || c == QLatin1Char('/'));
        if (end > i) {
            if (ended && !comment)
                return true;
            i = end;
            continue;
        }
        if (c == QLatin1Char(';'))
            ended = true;
        else if (ended && !c.isSpace())
            return true;
        ++i;
    }
    return false;
}

} // namespace

// What one sent statement gave: its first row set, kept as libpq gave it and
// read into values only once every result has arrived (reading it may look
// the catalog up, which no call may do while results are still pending);
// the count of rows the last command before it affected; its first error.
struct PgCollected
{
    PgResultPtr rowSet;
    qint64 recordsAffected = -1;
    std::optional<Q4Error> error;
};

// The pipeline of one statement and its savepoint, ended on every way out
// of its scope: the results not read yet are read and dropped, so that no
// later call meets an open pipeline, where libpq refuses every synchronous
// call. A pipeline that cannot be ended leaves the session unusable.
class PgPipeline
{
public:
    explicit PgPipeline(PGconn* conn)
        : m_conn(conn)
        , m_open(PQenterPipelineMode(conn) == 1)
    {
    }
    ~PgPipeline() { end(); }
    PgPipeline(const PgPipeline&) = delete;
    PgPipeline& operator=(const PgPipeline&) = delete;

    bool isOpen() const { return m_open; }

    // False when the pipeline stays open: the session is then spoilt.
    bool end()
    {
        if (!m_open)
            return PQpipelineStatus(m_conn) == PQ_PIPELINE_OFF;
        m_open = false;
        // Each statement ends its results with a null; a few more than were
        // sent mean that nothing further will come.
        for (int idle = 0; idle < 16; ++idle) {
            if (PQexitPipelineMode(m_conn))
                return true;
            if (PQstatus(m_conn) == CONNECTION_BAD)
                return false;
            if (PGresult* r = PQgetResult(m_conn)) {
                PQclear(r);
                idle = 0;
            }
        }
        return false;
    }

private:
    PGconn* m_conn;
    bool m_open;
};

struct PgEngine::Private
{
    PGconn* conn = nullptr;
    AdoConnectParams params;  // to open the session again when it broke
    bool spoilt = false;  // left in a state no statement can run in
    std::mutex cancelMutex;
    PGcancel* cancel = nullptr;
    std::atomic<bool> open{false};

    bool inTransaction = false;
    bool transactionLost = false;  // the server ended it (deadlock victim)
    bool schemaChangedInTransaction = false;

    quint32 citextOid = 0;
    PgCatalog catalog;
    // nativeSql may be asked from the connection's thread while a statement
    // runs (and reloads the catalog) on a worker.
    mutable std::mutex dialectMutex;
    PgDialect dialect;
    QSet<quint32> foreignRelations;  // result columns of relations outside the user schema
    QByteArray lastSqlState;

    [[noreturn]] void raise(const PGresult* r)
    {
        if (!r || PQstatus(conn) == CONNECTION_BAD) {
            lastSqlState.clear();
            if (PQstatus(conn) == CONNECTION_BAD)
                throw Q4Error(errUnspecified, QLatin1String(connectionBroken));
            throw Q4Error(errUnspecified, clientMessage());
        }
        lastSqlState = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const QByteArray constraint = PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME);
        const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        const QString message = primary ? QString::fromUtf8(primary)
                                        : QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        throw Q4Error(errorNumber(lastSqlState, constraint), errorDescription(lastSqlState, constraint, message));
    }

    // libpq's own reason for a call it refused, never an empty text.
    QString clientMessage() const
    {
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        return message.isEmpty() ? QLatin1String(connectionBroken) : message;
    }

    static bool failed(const PGresult* r)
    {
        if (!r)
            return true;
        const ExecStatusType s = PQresultStatus(r);
        return s == PGRES_FATAL_ERROR || s == PGRES_BAD_RESPONSE;
    }

    PgResultPtr exec(const QString& sql)
    {
        PgResultPtr r(PQexec(conn, sql.toUtf8().constData()));
        if (failed(r.get()))
            raise(r.get());
        return r;
    }

    PgResultPtr execParams(const QString& sql, const QList<QByteArray>& params)
    {
        QVector<const char*> values;
        for (const QByteArray& p : params)
            values.append(p.constData());
        PgResultPtr r(PQexecParams(conn, sql.toUtf8().constData(), int(values.size()), nullptr, values.constData(),
                                   nullptr, nullptr, 0));
        if (failed(r.get()))
            raise(r.get());
        return r;
    }

    // For clean-up after a failure: its own failure must not hide the first.
    void execQuietly(const char* sql)
    {
        const QByteArray state = lastSqlState;
        PQclear(PQexec(conn, sql));
        lastSqlState = state;
    }

    QString firstValue(const QString& sql)
    {
        const PgResultPtr r = exec(sql);
        return PQntuples(r.get()) > 0 && !PQgetisnull(r.get(), 0, 0)
            ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0))
            : QString();
    }

    PgTranslation translate(const QString& sql) const
    {
        std::lock_guard<std::mutex> lock(dialectMutex);
        return dialect.translate(sql);
    }
    // A long statement sent again and again (the batches of a bulk insert)
    // is made ready to run once: the last few long texts are kept, with the
    // parameters and the row lock they were made for, until the database's
    // names are read again.
    static constexpr qsizetype kKeptTranslationLength = 2000;
    static constexpr qsizetype kKeptTranslations = 8;
    QHash<QString, PgTranslation> keptTranslations;

    void setUpSession(const AdoConnectParams& params);
    static QString tableSchemaOf(const AdoConnectParams& params);
    void requireTableSchema(const QString& tableSchema, const QString& database);
    void ensureSupport();
    void installSupport();
    void loadCatalog();

    void connect();
    void requireSession();
    void resetSession();
    void resetQuietly();

    AdoResult run(const PgTranslation& t, const PgParams* params = nullptr);
    AdoResult sendAndCollect(const QString& sql, const PgParams* params);
    AdoResult sendInSavepoint(const QString& sql, const PgParams* params);
    bool send(const QByteArray& sql, const PgParams* params, bool extended);
    void collect(PgCollected& out);
    AdoResult resultOf(const PgCollected& c);
    AdoResult rows(const PGresult* r);
    void learnRelations(const PGresult* r);
    void describeField(const PGresult* r, int f, AdoColumn& column, PgValueKind& kind) const;

    // Tables of rows kept by keepRows, by oid: their columns c1..cN (attnum
    // 2 on) read as the query's own columns, which the catalog knows.
    struct KeptField
    {
        AdoColumn column;
        PgValueKind kind;
    };
    QHash<quint32, QVector<KeptField>> keptFields;
    QHash<QString, quint32> keptOids;
};

void PgEngine::Private::setUpSession(const AdoConnectParams& params)
{
    // The text forms the value conversions read, and literals without escapes.
    exec(QStringLiteral("SET DateStyle = ISO, YMD; SET IntervalStyle = postgres; SET bytea_output = hex;"
                        " SET extra_float_digits = 3; SET standard_conforming_strings = on"));
    ensureSupport();
    const QString schema = PgDialect::supportSchema();
    const QString citextSchema = firstValue(PgSupport::citextSchemaQuery());
    // The suite's tables live in one schema whatever the login is called:
    // no "$user" entry, which would send the tables of a login named like
    // the support schema into it and hide them from every other login.
    QString path = PgDialect::quoteName(tableSchemaOf(params)) + QStringLiteral(", ") + PgDialect::quoteName(schema);
    if (!citextSchema.isEmpty() && citextSchema != schema && citextSchema != QLatin1String("public"))
        path += QStringLiteral(", ") + PgDialect::quoteName(citextSchema);
    execParams(QStringLiteral("SELECT pg_catalog.set_config('search_path', $1, false)"), {path.toUtf8()});
    requireTableSchema(tableSchemaOf(params), params.initialCatalog);
    const PgResultPtr oid = execParams(QStringLiteral("SELECT t.oid FROM pg_catalog.pg_type t"
                                                      " JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace"
                                                      " WHERE t.typname = 'citext' AND n.nspname = $1"),
                                       {citextSchema.toUtf8()});
    citextOid = PQntuples(oid.get()) ? quint32(QByteArray(PQgetvalue(oid.get(), 0, 0)).toUInt()) : 0;
    loadCatalog();
}

QString PgEngine::Private::tableSchemaOf(const AdoConnectParams& params)
{
    return params.schema.trimmed().isEmpty() ? QStringLiteral("public") : params.schema.trimmed();
}

// A missing table schema would let the server create tables in the next
// schema of the path, the support schema, where other sessions do not look.
void PgEngine::Private::requireTableSchema(const QString& tableSchema, const QString& database)
{
    if (tableSchema == PgDialect::supportSchema())
        throw Q4Error(errUnspecified, QStringLiteral("The schema \"%1\" holds the server's support functions; "
                                                     "the tables must be in another schema.")
                                          .arg(tableSchema));
    if (firstValue(QStringLiteral("SELECT pg_catalog.current_schema()")) != tableSchema)
        throw Q4Error(errUnspecified, QStringLiteral("The schema \"%1\" of the tables does not exist in database \"%2\".")
                                          .arg(tableSchema, database));
}

void PgEngine::Private::ensureSupport()
{
    const QString schema = PgDialect::supportSchema();
    const QString probe = QStringLiteral("SELECT CASE WHEN pg_catalog.to_regprocedure('%1.dialect_version()') IS NULL"
                                         " THEN 0 ELSE 1 END")
                              .arg(schema);
    const auto installedVersion = [&] {
        if (firstValue(probe) != QLatin1String("1"))
            return 0;
        return firstValue(QStringLiteral("SELECT %1.dialect_version()").arg(schema)).toInt();
    };
    if (installedVersion() >= PgSupport::version())
        return;
    exec(QStringLiteral("BEGIN"));
    try {
        exec(PgSupport::prepareSql());  // waits for another connection installing the same
        if (installedVersion() < PgSupport::version())
            installSupport();
        exec(QStringLiteral("COMMIT"));
    } catch (const Q4Error&) {
        execQuietly("ROLLBACK");
        throw;
    }
}

void PgEngine::Private::installSupport()
{
    const QString citextSchema = firstValue(PgSupport::citextSchemaQuery());
    const QString collation = firstValue(PgSupport::collationQuery());
    exec(PgSupport::installSql(citextSchema, collation));
}

void PgEngine::Private::loadCatalog()
{
    const PgResultPtr r = exec(QString::fromLatin1(PgCatalog::loadQuery()));
    catalog.load(r.get(), citextOid);
    std::lock_guard<std::mutex> lock(dialectMutex);
    dialect.setKnownNames(catalog.names());
    dialect.setTableColumns(catalog.tableColumns());
    dialect.setColumnTypes(catalog.tableColumnTypes());
    keptTranslations.clear();
}

// PostgreSQL's COUNT and SUM over whole numbers give 64-bit results where
// SQL Server gives int: an expression column of 64-bit numbers whose values
// all fit in 32 bits is given as int, as the suite's callers read it.
static void narrowCounts(const pg_result* r, QVector<AdoColumn>& columns, QVector<PgValueKind>& kinds)
{
    const int count = PQntuples(r);
    for (int f = 0; f < columns.size(); ++f) {
        if (kinds[f] != PgValueKind::Int64 || PQftable(r, f) != 0)
            continue;
        bool fits = true;
        for (int row = 0; row < count && fits; ++row) {
            if (PQgetisnull(r, row, f))
                continue;
            const qlonglong v = QByteArray::fromRawData(PQgetvalue(r, row, f), PQgetlength(r, row, f)).toLongLong();
            fits = v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
        }
        if (fits) {
            kinds[f] = PgValueKind::Int32;
            columns[f].type = adInteger;
            columns[f].definedSize = 4;
        }
    }
}

// Runs a translated statement. Inside a transaction a savepoint keeps a
// failed statement from ending the transaction, as on SQL Server.
AdoResult PgEngine::Private::run(const PgTranslation& t, const PgParams* params)
{
    lastSqlState.clear();
    const bool savepoint = inTransaction;
    const bool hasSteps = !t.textLengths.isEmpty() || !t.binaryLengths.isEmpty() || !t.bitTables.isEmpty();
    const bool ownTransaction = !inTransaction && hasSteps;
    // One statement alone goes with its savepoint in one round trip; a
    // batch of statements cannot travel in a pipeline.
    const bool pipelined = savepoint && !hasSteps && !holdsSeveralStatements(t.sql);
    if (savepoint && !pipelined)
        exec(QStringLiteral("SAVEPOINT ") + QLatin1String(statementSavepoint));
    try {
        if (ownTransaction)
            exec(QStringLiteral("BEGIN"));
        if (!t.textLengths.isEmpty() || !t.binaryLengths.isEmpty())
            execParams(PgSupport::ensureLengthDomainsSql(), {intArray(t.textLengths), intArray(t.binaryLengths)});
        AdoResult result = pipelined ? sendInSavepoint(t.sql, params) : sendAndCollect(t.sql, params);
        for (const QString& table : t.bitTables)
            execParams(PgSupport::syncBitTriggerSql(), {table.toUtf8()});
        if (ownTransaction)
            exec(QStringLiteral("COMMIT"));
        if (savepoint && !pipelined)
            exec(QStringLiteral("RELEASE SAVEPOINT ") + QLatin1String(statementSavepoint));
        if (t.changesSchema) {
            schemaChangedInTransaction |= inTransaction;
            loadCatalog();
        }
        return result;
    } catch (const Q4Error&) {
        // A session that broke, or whose pipeline stayed open, holds no
        // transaction to mend: a new one replaces it, which also frees at
        // once the rows the old one held.
        if (spoilt || PQstatus(conn) == CONNECTION_BAD) {
            resetQuietly();
            throw;
        }
        if (ownTransaction)
            execQuietly("ROLLBACK");
        if (savepoint) {
            if (lastSqlState == "40P01" || lastSqlState == "40001") {
                // SQL Server ends the transaction of a deadlock victim.
                execQuietly("ROLLBACK");
                inTransaction = false;
                transactionLost = true;
            } else {
                execQuietly("ROLLBACK TO SAVEPOINT orvela_statement");
                execQuietly("RELEASE SAVEPOINT orvela_statement");
            }
        }
        throw;
    }
}

bool PgEngine::Private::send(const QByteArray& sql, const PgParams* params, bool extended)
{
    if (params) {
        QVector<const char*> values;
        QVector<int> lengths;
        for (int k = 0; k < params->values.size(); ++k) {
            values.append(params->isNull[k] ? nullptr : params->values[k].constData());
            lengths.append(int(params->values[k].size()));
        }
        return PQsendQueryParams(conn, sql.constData(), int(values.size()), params->types.constData(),
                                 values.constData(), lengths.constData(), params->formats.constData(), 0);
    }
    if (extended)
        return PQsendQueryParams(conn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    return PQsendQuery(conn, sql.constData());
}

// The results of one sent statement, up to libpq's end marker: the first
// row set (or the count of rows affected before it) and the first error.
void PgEngine::Private::collect(PgCollected& out)
{
    while (PGresult* raw = PQgetResult(conn)) {
        PgResultPtr r(raw);
        switch (PQresultStatus(r.get())) {
        case PGRES_TUPLES_OK:
            if (!out.rowSet && !out.error)
                out.rowSet = std::move(r);
            break;
        case PGRES_COMMAND_OK:
            if (!out.rowSet && !out.error) {
                const char* n = PQcmdTuples(r.get());
                out.recordsAffected = n && *n ? QByteArray(n).toLongLong() : -1;
            }
            break;
        case PGRES_COPY_IN:
            PQputCopyEnd(conn, "COPY is not supported");
            break;
        case PGRES_COPY_OUT: {
            char* buffer = nullptr;
            while (PQgetCopyData(conn, &buffer, 0) > 0)
                PQfreemem(buffer);
            if (!out.error)
                out.error = Q4Error(errUnspecified, QStringLiteral("COPY is not supported."));
            break;
        }
        case PGRES_FATAL_ERROR:
        case PGRES_BAD_RESPONSE:
            if (!out.error) {
                try {
                    raise(r.get());
                } catch (const Q4Error& e) {
                    out.error = e;
                }
            }
            break;
        default:
            break;
        }
    }
}

AdoResult PgEngine::Private::resultOf(const PgCollected& c)
{
    if (c.rowSet)
        return rows(c.rowSet.get());
    AdoResult out;
    out.recordsAffected = c.recordsAffected;
    return out;
}

AdoResult PgEngine::Private::sendAndCollect(const QString& sql, const PgParams* params)
{
    if (!send(sql.toUtf8(), params, false))
        raise(nullptr);
    PgCollected c;
    collect(c);
    if (PQstatus(conn) == CONNECTION_BAD)
        throw Q4Error(errUnspecified, QLatin1String(connectionBroken));
    if (c.error)
        throw *c.error;
    return resultOf(c);
}

// A statement inside a transaction with its savepoint before and its
// release after, sent together in one round trip through libpq's pipeline.
// When the statement fails the release is skipped by the server, and the
// caller rolls back to the savepoint as after a statement sent alone.
AdoResult PgEngine::Private::sendInSavepoint(const QString& sql, const PgParams* params)
{
    static const QByteArray savepoint = QByteArrayLiteral("SAVEPOINT ") + statementSavepoint;
    static const QByteArray release = QByteArrayLiteral("RELEASE SAVEPOINT ") + statementSavepoint;
    PgCollected opened, statement, released;
    std::optional<Q4Error> error;
    {
        PgPipeline pipeline(conn);
        if (!pipeline.isOpen())
            raise(nullptr);
        const bool sent = send(savepoint, nullptr, true) && send(sql.toUtf8(), params, true)
            && send(release, nullptr, true) && PQpipelineSync(conn);
        if (sent) {
            collect(opened);
            collect(statement);
            collect(released);
        } else {
            error = Q4Error(errUnspecified, clientMessage());
        }
        if (!pipeline.end()) {
            spoilt = true;
            error = Q4Error(errUnspecified, QLatin1String(connectionBroken));
        }
    }
    if (PQstatus(conn) == CONNECTION_BAD)
        error = Q4Error(errUnspecified, QLatin1String(connectionBroken));
    for (const PgCollected* c : {&opened, &statement, &released}) {
        if (!error && c->error)
            error = c->error;
    }
    if (error)
        throw *error;
    return resultOf(statement);
}

// Result columns of tables created by another connection since the catalog
// was read are learnt by reading it again, once per unknown relation.
void PgEngine::Private::learnRelations(const PGresult* r)
{
    bool unknown = false;
    for (int f = 0; f < PQnfields(r); ++f) {
        const quint32 table = PQftable(r, f);
        if (table != 0 && !catalog.containsOid(table) && !foreignRelations.contains(table) && !keptFields.contains(table))
            unknown = true;
    }
    if (!unknown)
        return;
    loadCatalog();
    for (int f = 0; f < PQnfields(r); ++f) {
        const quint32 table = PQftable(r, f);
        if (table != 0 && !catalog.containsOid(table))
            foreignRelations.insert(table);
    }
}

void PgEngine::Private::describeField(const PGresult* r, int f, AdoColumn& c, PgValueKind& kind) const
{
    const quint32 table = PQftable(r, f);
    const int attnum = PQftablecol(r, f);
    if (table) {
        if (auto kept = keptFields.constFind(table); kept != keptFields.constEnd()) {
            if (attnum >= 2 && attnum - 2 < kept->size()) {
                c = kept->at(attnum - 2).column;
                kind = kept->at(attnum - 2).kind;
                return;
            }
        }
    }
    const PgColumnInfo* column = table ? catalog.column(table, attnum) : nullptr;
    if (column) {
        c = catalog.adoColumn(*catalog.relationByOid(table), *column);
        kind = column->type.kind;
        return;
    }
    const PgTypeInfo t = PgTypeMap::forType(PQftype(r, f), PQfmod(r, f), citextOid);
    c.type = t.adoType;
    c.definedSize = t.definedSize;
    c.precision = t.precision;
    c.numericScale = t.scale;
    c.attributes = adFldIsNullable | adFldMayBeNull | (t.fixedLength ? adFldFixed : 0) | (t.longData ? adFldLong : 0);
    kind = t.kind;
}

AdoResult PgEngine::Private::rows(const PGresult* r)
{
    learnRelations(r);
    AdoResult res;
    res.returnsRows = true;
    res.recordsAffected = -1;
    const int fields = PQnfields(r);
    QVector<PgValueKind> kinds(fields);
    res.columns.reserve(fields);
    for (int f = 0; f < fields; ++f) {
        AdoColumn c;
        describeField(r, f, c, kinds[f]);
        c.name = QString::fromUtf8(PQfname(r, f));
        res.columns.append(c);
    }
    const int count = PQntuples(r);
    narrowCounts(r, res.columns, kinds);
    res.rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        AdoRow values(fields);
        for (int f = 0; f < fields; ++f) {
            values[f] = PQgetisnull(r, row, f)
                ? PgTypeMap::nullValue(kinds[f])
                : PgTypeMap::value(kinds[f], PQgetvalue(r, row, f), PQgetlength(r, row, f));
        }
        res.rows.append(std::move(values));
    }
    return res;
}

PgEngine::PgEngine()
    : d(std::make_unique<Private>())
{
}

PgEngine::~PgEngine()
{
    if (d->open)
        close();
}

void PgEngine::open(const AdoConnectParams& params)
{
    if (d->open)
        close();
    d->params = params;
    d->transactionLost = false;
    d->spoilt = false;
    d->connect();
    d->open = true;
}

// A new session with the login of `params`, in place of the one held.
void PgEngine::Private::connect()
{
    {
        std::lock_guard<std::mutex> lock(cancelMutex);
        if (cancel)
            PQfreeCancel(cancel);
        cancel = nullptr;
    }
    if (conn)
        PQfinish(conn);
    conn = nullptr;
    inTransaction = false;
    keptFields.clear();  // temporary tables end with the session
    keptOids.clear();

    const PgServerAddress address = PgServerAddress::parse(params.dataSource);
    const QByteArray host = address.host.toUtf8(), port = address.port.toUtf8();
    const QByteArray database = params.initialCatalog.toUtf8(), user = params.user.toUtf8(),
                     password = params.password.toUtf8();
    // Keyword arrays, never a conninfo text: no value can add a property.
    QVector<const char*> keys, values;
    const auto add = [&](const char* key, const QByteArray& value) {
        if (!value.isEmpty()) {
            keys.append(key);
            values.append(value.constData());
        }
    };
    static const QByteArray applicationName("Orvela"), encoding("UTF8");
    add("host", host);
    add("port", port);
    add("dbname", database);
    add("user", user);
    add("password", password);
    add("application_name", applicationName);
    add("client_encoding", encoding);
    keys.append(nullptr);
    values.append(nullptr);

    PGconn* c = PQconnectStartParams(keys.constData(), values.constData(), 0);
    if (!c)
        throw Q4Error(errUnspecified, QLatin1String(serverMissing));
    // Verbose messages carry the SQLSTATE of a refused login.
    PQsetErrorVerbosity(c, PQERRORS_VERBOSE);
    if (PQstatus(c) == CONNECTION_BAD || !pgWaitForConnection(c, int(connectTimeout.count())) || PQstatus(c) != CONNECTION_OK) {
        const Q4Error e = connectError(c, params);
        PQfinish(c);
        throw e;
    }
    PQsetErrorVerbosity(c, PQERRORS_DEFAULT);
    PQsetNoticeProcessor(c, logNotice, nullptr);
    conn = c;
    try {
        setUpSession(params);
    } catch (const Q4Error&) {
        PQfinish(c);
        conn = nullptr;
        catalog.clear();
        throw;
    }
    std::lock_guard<std::mutex> lock(cancelMutex);
    cancel = PQgetCancel(c);
}

void PgEngine::Private::requireSession()
{
    if (!open)
        throw Q4Error(errObjectClosed, QLatin1String(objectClosed));
    if (spoilt || PQstatus(conn) == CONNECTION_BAD)
        resetSession();
}

// A session the server ended, or one left where no statement can run, is
// opened again with the same login. The statement that found it so has
// failed with the network error; a transaction it was in is gone, as a
// deadlock victim's is, so that its commit fails and its rollback is done.
void PgEngine::Private::resetSession()
{
    transactionLost = transactionLost || inTransaction;
    inTransaction = false;
    spoilt = true;
    connect();
    spoilt = false;
}

// After a failure that the caller is told of: when the server cannot be
// reached now, the next call tries again and tells its own reason.
void PgEngine::Private::resetQuietly()
{
    try {
        resetSession();
    } catch (const Q4Error& e) {
        qCWarning(lcPg, "The session could not be opened again: %s", qUtf8Printable(e.Description()));
    }
}

void PgEngine::close()
{
    {
        std::lock_guard<std::mutex> lock(d->cancelMutex);
        if (d->cancel)
            PQfreeCancel(d->cancel);
        d->cancel = nullptr;
    }
    d->open = false;
    if (d->conn)
        PQfinish(d->conn);
    d->conn = nullptr;
    d->catalog.clear();
    d->keptFields.clear();  // temporary tables end with the session
    d->keptOids.clear();
    d->foreignRelations.clear();
    d->inTransaction = false;
    d->transactionLost = false;
}

bool PgEngine::isOpen() const
{
    return d->open;
}

AdoResult PgEngine::execute(const QString& sql)
{
    return executeTraced(sql, nullptr, false);
}

AdoResult PgEngine::execute(const QString& sql, const QVector<QVariant>& params)
{
    return executeTraced(sql, &params, false);
}

AdoResult PgEngine::executeLockingRows(const QString& sql, const QVector<QVariant>& params)
{
    d->requireSession();
    // A row that another connection holds is waited for as long as the
    // embedded engine waits for its write lock; then the read fails as a
    // busy record does there (for the rest of this transaction).
    if (d->inTransaction)
        d->exec(QStringLiteral("SET LOCAL lock_timeout = '10s'"));
    return executeTraced(sql, &params, true);
}

AdoResult PgEngine::executeTraced(const QString& sql, const QVector<QVariant>* params, bool lockRows)
{
    d->requireSession();
    requireNoNulInStatement(sql);
    if (!lcPg().isDebugEnabled())
        return executeTranslated(sql, nullptr, params, lockRows);
    // QT_LOGGING_RULES="orvela.ado.pg.debug=true" traces every statement as it ran, with its time.
    QElapsedTimer timer;
    timer.start();
    QString ran;
    try {
        AdoResult r = executeTranslated(sql, &ran, params, lockRows);
        qCDebug(lcPg, "%lld ms, %lld rows: %s", qint64(timer.elapsed()), qint64(r.rows.size()), qUtf8Printable(ran));
        return r;
    } catch (const Q4Error& e) {
        qCDebug(lcPg, "%lld ms, failed (%s): %s", qint64(timer.elapsed()), qUtf8Printable(e.Description()),
                qUtf8Printable(ran));
        throw;
    }
}

namespace {

// The translation with what parameters and a row lock add to it.
PgTranslation withParamsAndLock(PgTranslation t, qsizetype paramCount, bool lockRows)
{
    if (lockRows) {
        qsizetype end = t.sql.size();
        while (end > 0 && (t.sql[end - 1].isSpace() || t.sql[end - 1] == QLatin1Char(';')))
            --end;
        t.sql.truncate(end);
        t.sql += QStringLiteral(" FOR UPDATE");
    }
    if (paramCount > 0) {
        int count = 0;
        t.sql = numberPlaceholders(t.sql, count);
        if (count != paramCount)
            throw Q4Error(errInvalidProcedureCall, QStringLiteral("The statement takes %1 parameters; %2 were given.")
                                                       .arg(count)
                                                       .arg(paramCount));
    }
    return t;
}

} // namespace

AdoResult PgEngine::executeTranslated(const QString& sql, QString* ran, const QVector<QVariant>* params,
                                      bool lockRows)
{
    const qsizetype paramCount = params ? params->size() : 0;
    const std::optional<PgParams> bound = paramCount ? std::optional<PgParams>(pgParams(*params)) : std::nullopt;
    const PgParams* p = bound ? &*bound : nullptr;
    const auto ready = [&] {
        if (sql.size() < Private::kKeptTranslationLength)
            return withParamsAndLock(d->translate(sql), paramCount, lockRows);
        const QString key = QString::number(paramCount) + (lockRows ? QLatin1Char('L') : QLatin1Char('-')) + sql;
        const auto kept = d->keptTranslations.constFind(key);
        if (kept != d->keptTranslations.constEnd())
            return kept.value();
        PgTranslation made = withParamsAndLock(d->translate(sql), paramCount, lockRows);
        if (!made.changesSchema) {
            if (d->keptTranslations.size() >= Private::kKeptTranslations)
                d->keptTranslations.clear();
            d->keptTranslations.insert(key, made);
        }
        return made;
    };
    const PgTranslation t = ready();
    if (ran)
        *ran = t.sql;
    // A statement the server has nothing to do for (SET IDENTITY_INSERT ON).
    if (t.sql.trimmed().isEmpty() && !t.changesSchema) {
        AdoResult nothing;
        nothing.recordsAffected = 0;
        return nothing;
    }
    try {
        return d->run(t, p);
    } catch (const Q4Error&) {
        // A table or column made by another connection since the catalog
        // was read is written in the wrong case: learn it and try again.
        if (d->lastSqlState != "42P01" && d->lastSqlState != "42703")
            throw;
        d->loadCatalog();
        const PgTranslation again = withParamsAndLock(d->translate(sql), paramCount, lockRows);
        if (again.sql == t.sql)
            throw;
        if (ran)
            *ran = again.sql;
        return d->run(again, p);
    }
}

void PgEngine::beginTrans()
{
    d->requireSession();
    d->exec(QStringLiteral("BEGIN"));
    d->inTransaction = true;
    d->transactionLost = false;
    d->schemaChangedInTransaction = false;
}

void PgEngine::commitTrans()
{
    d->requireSession();
    if (d->transactionLost) {
        d->transactionLost = false;
        throw Q4Error(errUnspecified, QLatin1String(noTransaction));
    }
    d->inTransaction = false;
    const PgResultPtr r = d->exec(QStringLiteral("COMMIT"));
    // COMMIT of a transaction the server had aborted answers ROLLBACK.
    if (qstrcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0)
        throw Q4Error(errUnspecified, QStringLiteral("The transaction was rolled back."));
}

void PgEngine::rollbackTrans()
{
    d->requireSession();
    if (d->transactionLost) {
        d->transactionLost = false;
        return;
    }
    d->inTransaction = false;
    d->exec(QStringLiteral("ROLLBACK"));
    if (d->schemaChangedInTransaction) {
        d->schemaChangedInTransaction = false;
        d->loadCatalog();
    }
}

void PgEngine::savepoint(const QString& name)
{
    if (!d->open)
        throw Q4Error(errObjectClosed, QLatin1String(objectClosed));
    if (d->transactionLost || !d->inTransaction)
        throw Q4Error(errUnspecified, QLatin1String(noTransaction));
    d->exec(QStringLiteral("SAVEPOINT ") + name);
}

void PgEngine::releaseSavepoint(const QString& name)
{
    if (!d->open)
        throw Q4Error(errObjectClosed, QLatin1String(objectClosed));
    // The server ended the whole transaction: its commit has to say so.
    if (d->transactionLost || !d->inTransaction)
        throw Q4Error(errUnspecified, QLatin1String(noTransaction));
    d->exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void PgEngine::rollbackToSavepoint(const QString& name)
{
    if (!d->open)
        throw Q4Error(errObjectClosed, QLatin1String(objectClosed));
    if (d->transactionLost || !d->inTransaction)
        return;  // nothing of it is left to undo
    d->exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
    d->exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
    if (d->schemaChangedInTransaction)
        d->loadCatalog();
}

QStringList PgEngine::tableNames()
{
    d->requireSession();
    d->loadCatalog();
    return d->catalog.tableNames();
}

QVector<AdoSchemaColumn> PgEngine::columns(const QString& table)
{
    d->requireSession();
    d->loadCatalog();
    QVector<AdoSchemaColumn> out;
    const PgRelationInfo* rel = d->catalog.relation(table);
    if (!rel)
        return out;
    qint32 ordinal = 0;
    for (const PgColumnInfo& c : rel->columns) {
        AdoSchemaColumn s;
        s.name = c.name;
        s.ordinal = ++ordinal;
        s.type = c.type.adoType;
        s.definedSize = c.type.definedSize;
        out.append(s);
    }
    return out;
}

QString PgEngine::nativeSql(const QString& sql)
{
    return d->translate(sql).sql;
}

AdoResult PgEngine::executeNative(const QString& nativeSql)
{
    d->requireSession();
    PgTranslation t;
    t.sql = nativeSql;
    if (!lcPg().isDebugEnabled())
        return d->run(t);
    QElapsedTimer timer;
    timer.start();
    AdoResult r = d->run(t);
    qCDebug(lcPg, "%lld ms, %lld rows: %s", qint64(timer.elapsed()), qint64(r.rows.size()), qUtf8Printable(nativeSql));
    return r;
}

namespace {

// The name of a plan node of EXPLAIN's text ("->  Sort  (cost=...)" gives
// "Sort"); empty for the lines that describe a node (its keys, filters).
QString planNode(const QString& line)
{
    QString s = line.trimmed();
    if (s.startsWith(QLatin1String("->")))
        s = s.mid(2).trimmed();
    const qsizetype cost = s.indexOf(QLatin1String("  (cost="));
    return cost < 0 ? QString() : s.left(cost);
}

// Nodes that pass their input's order through: the one below decides.
bool passesOrderThrough(const QString& node)
{
    static const char* const nodes[] = {"Limit", "Unique", "Result", "Gather Merge", "WindowAgg"};
    for (const char* n : nodes) {
        if (node == QLatin1String(n))
            return true;
    }
    return node.startsWith(QLatin1String("Subquery Scan"));
}

} // namespace

bool PgEngine::sortsWholeResult(const QString& nativeQuery)
{
    const AdoResult plan = executeNative(QStringLiteral("EXPLAIN ") + nativeQuery);
    for (const AdoRow& row : plan.rows) {
        const QString node = row.isEmpty() ? QString() : planNode(row.first().toString());
        if (node.isEmpty() || passesOrderThrough(node))
            continue;
        return node == QLatin1String("Sort");
    }
    return false;
}

qint64 PgEngine::keepRows(const QString& table, const QString& nativeQuery)
{
    AdoPagedSql::requirePlainName(table);
    d->requireSession();
    const QString query = AdoPagedSql::trimmedQuery(nativeQuery);
    const PgResultPtr described = d->exec(QStringLiteral("SELECT * FROM (") + query + QStringLiteral(") AS q_kept LIMIT 0"));
    d->learnRelations(described.get());
    QVector<Private::KeptField> fields(PQnfields(described.get()));
    for (int f = 0; f < fields.size(); ++f) {
        d->describeField(described.get(), f, fields[f].column, fields[f].kind);
        fields[f].column.name = QString::fromUtf8(PQfname(described.get(), f));
    }
    // The rows arrive numbered in the order the query gives them: its own
    // ORDER BY runs inside, and a window without an order keeps that order.
    const AdoResult kept = executeNative(QStringLiteral("CREATE TEMP TABLE ") + table + QStringLiteral(" (q_pos, ")
                                         + AdoPagedSql::keptColumnList(int(fields.size()))
                                         + QStringLiteral(") AS SELECT row_number() OVER (), q_kept.* FROM (") + query
                                         + QStringLiteral(") AS q_kept"));
    const PgResultPtr oid = d->exec(QStringLiteral("SELECT 'pg_temp.") + table + QStringLiteral("'::regclass::oid"));
    const quint32 tableOid = PQntuples(oid.get()) ? quint32(QByteArray(PQgetvalue(oid.get(), 0, 0)).toUInt()) : 0;
    d->keptFields.insert(tableOid, fields);
    d->keptOids.insert(table, tableOid);
    return qMax<qint64>(kept.recordsAffected, 0);
}

void PgEngine::dropKeptRows(const QString& table)
{
    AdoPagedSql::requirePlainName(table);
    executeNative(QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + table);
    d->keptFields.remove(d->keptOids.take(table));
}

void PgEngine::interrupt()
{
    std::lock_guard<std::mutex> lock(d->cancelMutex);
    if (d->cancel) {
        char message[256];
        PQcancel(d->cancel, message, int(sizeof message));
    }
}

QString PgEngine::sessionName() const
{
    return d->open && d->conn ? QStringLiteral("s%1").arg(PQbackendPID(d->conn)) : QString();
}

// The server's list of its sessions; a process id that the server reuses
// for a later session only keeps a stale lock held, as it was before.
bool PgEngine::sessionRuns(const QString& name)
{
    bool ok = false;
    const qint64 pid = name.startsWith(QLatin1Char('s')) ? name.mid(1).toLongLong(&ok) : 0;
    if (!ok || pid <= 0)
        return true;
    const AdoResult r =
        executeNative(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(pid));
    return r.rows.isEmpty() || r.rows.first().value(0).toLongLong() > 0;
}
