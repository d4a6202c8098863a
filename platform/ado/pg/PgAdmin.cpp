/*
 * Administers a PostgreSQL server through two channels: SQL on one lazily opened libpq connection,
 * and the server's tools run as blocking child processes with their error output captured. Methods
 * that change databases call connection(), which hands back the cached connection or logs in
 * again, while backups and archives go through runTool() and clusters through runClusterTool(). A
 * restore or attach checks the archive, fills a staging database and swaps names last; a detach
 * shuts new sessions out before it dumps and drops. Failures from both channels end as Q4Error,
 * numbered from the SQLSTATE or by the step that failed.
 */
#include "PgAdmin.h"

#include "Q4Error.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QVersionNumber>

#include <libpq-fe.h>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// The warning threshold keeps the debug line with each tool's arguments silent unless the category
// is enabled, while leftover databases are still reported.
Q_LOGGING_CATEGORY(lcPgAdmin, "orvela.ado.pgadmin", QtWarningMsg)

constexpr int connectTimeoutSeconds = 15;
// A server that is starting up or recovering refuses connections for a while.
constexpr int startingUpWaitMs = 10000;
// Handed to pg_ctl as its own timeout for both start and stop; runTool() itself waits without a
// limit.
constexpr int clusterWaitSeconds = 60;

// The administrative session stays on this database because PostgreSQL refuses to drop or rename
// the database a session is connected to.
const char* const maintenanceDatabase = "postgres";

struct ResultDeleter
{
    void operator()(PGresult* r) const { PQclear(r); }
};
using PgResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

QString addressText(const PgAdmin::Address& a)
{
    return a.port.isEmpty() ? a.host : a.host + QLatin1Char(':') + a.port;
}

// A value of a libpq connection string, quoted so that no character of it
// can add another keyword.
QString conninfoValue(const QString& value)
{
    // Backslashes must be doubled before quotes are escaped, or the backslash added for a quote
    // would be doubled too. The name a'b becomes 'a\'b', and a\b becomes 'a\\b'.
    QString v = value;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// The tools read a database name with "=" in it as a connection string:
// giving them one keeps any name a name.
QString databaseArgument(const QString& database)
{
    // The outer --dbname= is the tool's option and the inner dbname= is a connection string
    // keyword, so a database called a=b is passed as --dbname=dbname='a=b'.
    return QStringLiteral("--dbname=dbname=") + conninfoValue(database);
}

// What remains of a failed tool's error output once the progress lines are
// dropped: its own message.
QString toolMessage(const QString& tool, int exitCode, const QString& errors)
{
    // A tool that could not be found or started has its reason in the same text, so callers pass
    // run.errors here without telling those cases apart from a tool that failed.
    const QString text = errors.trimmed();
    if (!text.isEmpty())
        return text;
    return QStringLiteral("%1 ended with exit code %2.").arg(tool).arg(exitCode);
}

// Turns the SQLSTATE of a failed command or login into the number callers test. States not listed,
// and the empty state of an error that never came from the server, give errUnspecified.
qint32 numberForState(const QByteArray& state)
{
    if (state == "3D000")
        return PgAdmin::errNoDatabase;
    if (state == "55006")
        return PgAdmin::errDatabaseInUse;
    if (state == "42P04")
        return PgAdmin::errDatabaseExists;
    if (state == "28000")
        return PgAdmin::errLoginRefused;
    if (state == "28P01")
        return PgAdmin::errLoginFailed;
    if (state == "57P03")
        return PgAdmin::errServerUnreachable;
    return errUnspecified;
}

// Key/value arrays for libpq, never a conninfo text: no value can add a property.
class ConnectKeywords
{
public:
    void add(const char* key, const QString& value)
    {
        // An empty setting is left out, so libpq falls back to its own default for it, such as the
        // PGPORT variable or the standard port.
        if (value.isEmpty())
            return;
        m_storage.append(value.toUtf8());
        // Only the pointer is kept, so the key must outlive this object; the callers pass string
        // literals.
        m_keys.append(key);
    }
    const char* const* keys()
    {
        finish();
        return m_keyPtrs.constData();
    }
    const char* const* values()
    {
        finish();
        return m_valuePtrs.constData();
    }

private:
    // Builds the two parallel arrays that libpq reads up to a null key. Both keys() and values()
    // run it, so each call rebuilds both arrays; clear() keeps their capacity, which leaves the
    // array already returned by the other method in place with the same contents.
    void finish()
    {
        m_keyPtrs.clear();
        m_valuePtrs.clear();
        for (qsizetype i = 0; i < m_keys.size(); ++i) {
            m_keyPtrs.append(m_keys[i]);
            // Points into m_storage, so the arrays serve only while this object lives and nothing
            // more is added.
            m_valuePtrs.append(m_storage[i].constData());
        }
        m_keyPtrs.append(nullptr);
        m_valuePtrs.append(nullptr);
    }
    QVector<const char*> m_keys;
    QVector<QByteArray> m_storage;
    QVector<const char*> m_keyPtrs;
    QVector<const char*> m_valuePtrs;
};

} // namespace

// ---------------------------------------------------------------- private types

struct PgAdmin::Connection
{
    PGconn* conn = nullptr;
    ~Connection()
    {
        if (conn)
            PQfinish(conn);
    }

    // Throws the server's primary message with the number for its SQLSTATE. Without a result, as
    // when the connection broke or memory ran out, the state is empty and the text comes from the
    // connection instead.
    [[noreturn]] void raise(const PGresult* r) const
    {
        const QByteArray state = r ? QByteArray(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QByteArray();
        QString message = r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)) : QString();
        if (message.isEmpty())
            message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        throw Q4Error(numberForState(state), message);
    }

    // Runs one statement and returns its result, or throws through raise(). Values go as $1, $2
    // and so on, apart from the SQL text, so they need no quoting; the server infers their types
    // and answers in text form. A null QString arrives as an empty string, not as SQL NULL.
    PgResultPtr exec(const QString& sql, const QList<QString>& params = {}) const
    {
        const QByteArray text = sql.toUtf8();
        QVector<QByteArray> storage;
        QVector<const char*> values;
        for (const QString& p : params)
            storage.append(p.toUtf8());
        // Pointers are taken in a second pass, once storage has its final contents, and stay
        // usable through the call because storage is not touched again.
        for (const QByteArray& b : storage)
            values.append(b.constData());
        PgResultPtr r(PQexecParams(conn, text.constData(), int(values.size()), nullptr,
                                   values.isEmpty() ? nullptr : values.constData(), nullptr, nullptr, 0));
        const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            raise(r.get());
        return r;
    }

    // CREATE, ALTER and DROP DATABASE take no $1 parameters, so names have to be spliced into
    // their text. The result includes its double quotes and keeps upper and lower case: my"Db
    // becomes "my""Db".
    QString identifier(const QString& name) const
    {
        const QByteArray utf8 = name.toUtf8();
        char* quoted = PQescapeIdentifier(conn, utf8.constData(), size_t(utf8.size()));
        if (!quoted)
            throw Q4Error(errUnspecified, QString::fromUtf8(PQerrorMessage(conn)).trimmed());
        const QString result = QString::fromUtf8(quoted);
        // libpq allocated the quoted text, so it goes back through libpq once copied.
        PQfreemem(quoted);
        return result;
    }

    // The counterpart of identifier() for values in statements that take no parameters: it's
    // becomes 'it''s', quotes included.
    QString literal(const QString& value) const
    {
        const QByteArray utf8 = value.toUtf8();
        char* quoted = PQescapeLiteral(conn, utf8.constData(), size_t(utf8.size()));
        if (!quoted)
            throw Q4Error(errUnspecified, QString::fromUtf8(PQerrorMessage(conn)).trimmed());
        const QString result = QString::fromUtf8(quoted);
        PQfreemem(quoted);
        return result;
    }
};

// What a new database copies from the one it stands in for.
struct PgAdmin::DatabaseSettings
{
    // False when no database has the name; the other fields then keep their defaults, and
    // createDatabase() ignores them.
    bool exists = false;
    QString owner;
    QString encoding;
    QString collate;
    QString ctype;
    QString localeProvider;  // "c" libc, "i" ICU (servers from 15 on)
    QString icuLocale;
    // -1 is PostgreSQL's value for no limit. detach() reads it so that it can put the limit back
    // when it fails.
    int connectionLimit = -1;
};

// The outcome of a child process. A tool that never started and one that crashed both keep exit
// code -1, so started is what tells them apart.
struct PgAdmin::ToolRun
{
    bool started = false;
    int exitCode = -1;
    QString errors;
    bool succeeded() const { return started && exitCode == 0; }
};

// ---------------------------------------------------------------- addresses and tools

QString PgAdmin::toolPath(const QString& tool)
{
    // The variable takes precedence only for tools its folder really holds; for any other tool the
    // search goes on below.
    const QString fromEnvironment = qEnvironmentVariable("PG_BINDIR");
    if (!fromEnvironment.isEmpty()) {
        const QFileInfo f(QDir(fromEnvironment).filePath(tool));
        if (f.isExecutable())
            return f.absoluteFilePath();
    }
    // The newest server version's tools: an archive of a newer server is not
    // readable by older ones, and pg_dump refuses servers newer than itself.
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QString best;
    QVersionNumber bestVersion;
    for (const QString& v : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QFileInfo f(versions.filePath(v + QStringLiteral("/bin/") + tool));
        const QVersionNumber version = QVersionNumber::fromString(v);
        // Versions are compared as numbers: 16 beats 9.6, which a comparison of the folder names
        // as text would get wrong. A folder whose name is no number counts as the lowest version
        // and wins only when nothing else has the tool.
        if (f.isExecutable() && (best.isEmpty() || version > bestVersion)) {
            best = f.absoluteFilePath();
            bestVersion = version;
        }
    }
    if (!best.isEmpty())
        return best;
    return QStandardPaths::findExecutable(tool);
}

bool PgAdmin::isClusterFolder(const QString& folder)
{
    // An empty name is refused first because QDir would take it for the current directory.
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(QStringLiteral("PG_VERSION"))).isFile()
        && QFileInfo(QDir(folder).filePath(QStringLiteral("postgresql.conf"))).isFile();
}

// Only parses and stores: nothing is contacted until a method needs the server, so an object can
// be made for a cluster that startCluster() has yet to start.
PgAdmin::PgAdmin(const QString& server, const QString& user, const QString& password)
    : m_address(parseServerName(server))
    , m_user(user)
    , m_password(password)
{
}

// Defined here, where Connection is complete, because the header only declares it and unique_ptr
// needs the full type to delete it.
PgAdmin::~PgAdmin() = default;

QStringList PgAdmin::connectionArguments() const
{
    QStringList args{QStringLiteral("--host=") + m_address.host};
    if (!m_address.port.isEmpty())
        args << QStringLiteral("--port=") + m_address.port;
    if (!m_user.isEmpty())
        args << QStringLiteral("--username=") + m_user;
    // Never ask: there is nobody at the tool's terminal.
    args << QStringLiteral("--no-password");
    return args;
}

// Runs a tool to its end and blocks the calling thread meanwhile. It does not throw on failure:
// callers test succeeded(), or the exit code where that carries a meaning of its own, as in
// stopCluster().
PgAdmin::ToolRun PgAdmin::runTool(const QString& tool, const QStringList& arguments, bool withLogin) const
{
    ToolRun run;
    const QString path = toolPath(tool);
    if (path.isEmpty()) {
        run.errors = QStringLiteral("%1 was not found: install the PostgreSQL client tools.").arg(tool);
        return run;
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes through the environment, which other users cannot
    // read, never on the command line.
    env.remove(QStringLiteral("PGPASSWORD"));
    // Any inherited PGPASSWORD was removed just above, so a tool run without login gets none, and
    // one run with an empty password does not pick up somebody else's.
    if (withLogin && !m_password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), m_password);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(connectTimeoutSeconds));
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    // Standard output is discarded, since callers judge by the exit code and standard error alone;
    // checkArchive() would otherwise collect the whole listing of the archive.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProgram(path);
    process.setArguments(arguments);
    qCDebug(lcPgAdmin) << "running" << path << arguments;
    process.start();
    if (!process.waitForStarted(-1)) {
        run.errors = QStringLiteral("%1 could not be started: %2").arg(tool, process.errorString());
        return run;
    }
    // No time limit, because a dump or restore may run for hours; the tools' own options bound the
    // waits that need it.
    process.waitForFinished(-1);
    run.started = true;
    // After a crash exitCode() means nothing, so -1 stands in and cannot be mistaken for success.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

PgAdmin::ToolRun PgAdmin::runClusterTool(const QString& dataDir, const QStringList& arguments) const
{
    // The server refuses to run as root; root runs the cluster's tool as the
    // folder's owner, as the system's own cluster scripts do.
    const QFileInfo folder(dataDir);
    if (::geteuid() == 0 && folder.ownerId() != 0) {
        const QString pgCtl = toolPath(QStringLiteral("pg_ctl"));
        // Running the missing tool under its own name yields the message that pg_ctl was not
        // found, which runuser would not give.
        if (pgCtl.isEmpty())
            return runTool(QStringLiteral("pg_ctl"), arguments, false);
        // The "--" ends runuser's options, so those of pg_ctl reach pg_ctl. For a folder owned by
        // postgres, the command is runuser -u postgres -- /path/pg_ctl start --pgdata=... and so
        // on.
        return runTool(QStringLiteral("runuser"),
                       QStringList{QStringLiteral("-u"), folder.owner(), QStringLiteral("--"), pgCtl} + arguments, false);
    }
    return runTool(QStringLiteral("pg_ctl"), arguments, false);
}

// ---------------------------------------------------------------- the server

bool PgAdmin::answers() const
{
    ConnectKeywords kw;
    kw.add("host", m_address.host);
    kw.add("port", m_address.port);
    kw.add("dbname", QLatin1String(maintenanceDatabase));
    kw.add("connect_timeout", QString::number(connectTimeoutSeconds));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(startingUpWaitMs);
    for (;;) {
        const PGPing ping = PQpingParams(kw.keys(), kw.values(), 0);
        if (ping == PQPING_OK)
            return true;
        // PQPING_REJECT means a server is there but not accepting yet, so it is asked again every
        // 200 ms for up to 10 seconds. Silence or unusable parameters give false at once. The
        // deadline is tested between pings, so a last slow ping may run past it.
        if (ping != PQPING_REJECT || std::chrono::steady_clock::now() >= deadline)
            return false;
        QThread::msleep(200);
    }
}

void PgAdmin::startCluster(const QString& dataDir) const
{
    const QString log = QDir(dataDir).filePath(QStringLiteral("startup.log"));
    const ToolRun run = runClusterTool(
        dataDir, {QStringLiteral("start"), QStringLiteral("--pgdata=") + dataDir, QStringLiteral("--wait"),
                  QStringLiteral("--timeout=") + QString::number(clusterWaitSeconds), QStringLiteral("--silent"),
                  QStringLiteral("--log=") + log});
    if (!run.succeeded())
        throw Q4Error(errServiceStartFailed, toolMessage(QStringLiteral("pg_ctl"), run.exitCode, run.errors));
    // pg_ctl reports on the data directory alone. Its configuration may name another port or
    // address than this object's, and only a ping shows that later calls will reach this cluster.
    if (!answers())
        throw Q4Error(errServiceStartFailed,
                      QStringLiteral("The cluster of %1 has started, but no server answers at %2.")
                          .arg(dataDir, addressText(m_address)));
}

void PgAdmin::stopCluster(const QString& dataDir) const
{
    // pg_ctl status: 0 running, 3 not running.
    const ToolRun status = runClusterTool(dataDir, {QStringLiteral("status"), QStringLiteral("--pgdata=") + dataDir});
    // Only exit code 3 stops here. If status fails in another way, the stop below is still tried
    // and its own message is raised.
    if (status.started && status.exitCode == 3)
        throw Q4Error(errServiceNotStarted, QStringLiteral("The cluster of %1 is not running.").arg(dataDir));
    const ToolRun run = runClusterTool(
        dataDir, {QStringLiteral("stop"), QStringLiteral("--pgdata=") + dataDir, QStringLiteral("--mode=fast"),
                  QStringLiteral("--wait"), QStringLiteral("--timeout=") + QString::number(clusterWaitSeconds),
                  QStringLiteral("--silent")});
    if (!run.succeeded())
        throw Q4Error(errUnspecified, toolMessage(QStringLiteral("pg_ctl"), run.exitCode, run.errors));
}

// Returns the open session, or logs in when there is none or it has broken. libpq notices a lost
// link only when a command fails on it, so that command still throws and the next call reconnects.
// The reference holds until such a reconnect replaces the object.
PgAdmin::Connection& PgAdmin::connection()
{
    if (m_connection && PQstatus(m_connection->conn) == CONNECTION_OK)
        return *m_connection;
    m_connection.reset();
    ConnectKeywords kw;
    kw.add("host", m_address.host);
    kw.add("port", m_address.port);
    kw.add("dbname", QLatin1String(maintenanceDatabase));
    kw.add("user", m_user);
    kw.add("password", m_password);
    kw.add("application_name", QStringLiteral("Orvela administration"));
    kw.add("client_encoding", QStringLiteral("UTF8"));
    // Owned locally until the login has succeeded: each throw below closes the half-open
    // connection, and m_connection never holds one that failed.
    auto c = std::make_unique<Connection>();
    c->conn = PQconnectStartParams(kw.keys(), kw.values(), 0);
    if (!c->conn)
        throw Q4Error(errServerUnreachable, QStringLiteral("No server answers at %1.").arg(addressText(m_address)));
    // Verbose messages carry the SQLSTATE of a refused login.
    PQsetErrorVerbosity(c->conn, PQERRORS_VERBOSE);
    // The state is tested before waiting, because a start that failed at once has nothing to wait
    // for, and again after it, because the end of the wait must still be a completed login.
    if (PQstatus(c->conn) == CONNECTION_BAD || !pgWaitForConnection(c->conn, connectTimeoutSeconds) || PQstatus(c->conn) != CONNECTION_OK) {
        const PgConnectFailure f = pgConnectFailure(c->conn);
        // Without a SQLSTATE no server gave a reason, which counts as unreachable; a refusal such
        // as 28P01 becomes errLoginFailed.
        const qint32 number = f.sqlState.isEmpty() ? errServerUnreachable : numberForState(f.sqlState.toLatin1());
        throw Q4Error(number, f.message);
    }
    PQsetErrorVerbosity(c->conn, PQERRORS_DEFAULT);
    m_connection = std::move(c);
    return *m_connection;
}

// ---------------------------------------------------------------- databases

bool PgAdmin::databaseExists(const QString& database)
{
    return databaseSettings(database).exists;
}

PgAdmin::DatabaseSettings PgAdmin::databaseSettings(const QString& database)
{
    Connection& c = connection();
    // The version is a single number, 160002 for 16.2, and the two locale columns are asked for
    // only from 15 on. On older servers localeProvider stays empty and createDatabase() adds no
    // ICU clause.
    const bool withProvider = PQserverVersion(c.conn) >= 150000;
    const PgResultPtr r = c.exec(
        QStringLiteral("SELECT pg_get_userbyid(datdba), pg_encoding_to_char(encoding), datcollate, datctype, "
                       "datconnlimit")
            + (withProvider ? QStringLiteral(", datlocprovider, daticulocale") : QString())
            + QStringLiteral(" FROM pg_database WHERE datname = $1"),
        {database});
    DatabaseSettings s;
    // No row is an ordinary answer, not an error; callers look at exists.
    if (PQntuples(r.get()) == 0)
        return s;
    const auto text = [&](int col) { return QString::fromUtf8(PQgetvalue(r.get(), 0, col)); };
    s.exists = true;
    s.owner = text(0);
    s.encoding = text(1);
    s.collate = text(2);
    s.ctype = text(3);
    s.connectionLimit = text(4).toInt();
    if (withProvider) {
        s.localeProvider = text(5);
        s.icuLocale = text(6);
    }
    return s;
}

int PgAdmin::sessionCount(const QString& database)
{
    // This object's own session is excluded, which matters when the database asked about is the
    // maintenance database itself. An unknown name simply counts 0.
    const PgResultPtr r = connection().exec(
        QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = $1 AND pid <> pg_backend_pid()"),
        {database});
    return QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
}

int PgAdmin::terminateSessions(const QString& database)
{
    // Counts the sessions that were successfully signalled. The signal does not wait for them to
    // end, so some may still be closing when this returns.
    const PgResultPtr r = connection().exec(
        QStringLiteral("SELECT count(*) FILTER (WHERE pg_terminate_backend(pid)) FROM pg_stat_activity "
                       "WHERE datname = $1 AND pid <> pg_backend_pid()"),
        {database});
    return QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
}

// Creates an empty database with the settings of like, or in UTF8 and owned by the login when
// like.exists is false.
void PgAdmin::createDatabase(const QString& database, const DatabaseSettings& like)
{
    Connection& c = connection();
    // PostgreSQL accepts an encoding or locale unlike the template's only from template0, and
    // template0 has no local additions that could clash with the archive's objects.
    QString sql = QStringLiteral("CREATE DATABASE ") + c.identifier(database) + QStringLiteral(" TEMPLATE template0");
    if (like.exists) {
        sql += QStringLiteral(" OWNER ") + c.identifier(like.owner) + QStringLiteral(" ENCODING ")
            + c.literal(like.encoding) + QStringLiteral(" LC_COLLATE ") + c.literal(like.collate)
            + QStringLiteral(" LC_CTYPE ") + c.literal(like.ctype);
        if (like.localeProvider == QLatin1String("i"))
            sql += QStringLiteral(" LOCALE_PROVIDER icu ICU_LOCALE ") + c.literal(like.icuLocale);
    } else {
        sql += QStringLiteral(" ENCODING 'UTF8'");
    }
    c.exec(sql);
}

void PgAdmin::dropDatabase(const QString& database, bool force)
{
    Connection& c = connection();
    QString sql = QStringLiteral("DROP DATABASE ") + c.identifier(database);
    // FORCE exists from version 13 on. Without it, and on older servers, the drop fails with
    // errDatabaseInUse while others are connected.
    if (force && PQserverVersion(c.conn) >= 130000)
        sql += QStringLiteral(" WITH (FORCE)");
    c.exec(sql);
}

// PostgreSQL refuses this while anyone is connected to the database or when the new name is taken.
// restoreAs() relies on that refusal to catch whatever changed since its caller's checks.
void PgAdmin::renameDatabase(const QString& from, const QString& to)
{
    Connection& c = connection();
    c.exec(QStringLiteral("ALTER DATABASE ") + c.identifier(from) + QStringLiteral(" RENAME TO ") + c.identifier(to));
}

// A limit of 0 keeps out new sessions of ordinary users and -1 lifts the limit. Superusers are
// exempt, and sessions already open stay.
void PgAdmin::setConnectionLimit(const QString& database, int limit)
{
    Connection& c = connection();
    c.exec(QStringLiteral("ALTER DATABASE ") + c.identifier(database) + QStringLiteral(" CONNECTION LIMIT ")
           + QString::number(limit));
}

bool PgAdmin::loginIsSuperuser()
{
    // The server reports this setting at login, so libpq answers without a query.
    const char* value = PQparameterStatus(connection().conn, "is_superuser");
    return value && std::strcmp(value, "on") == 0;
}

QString PgAdmin::stagingName(const QString& database, const char* purpose) const
{
    // Names hold at most 63 bytes: a prefix of the name, the purpose and a
    // random part that no other database has.
    QString prefix;
    for (const QChar ch : database) {
        // The limit counts UTF-8 bytes, not characters: of a name of twenty é, two bytes each,
        // fifteen are kept. With "replaced" the longest result is 30 + 1 + 8 + 1 + 8 = 48 bytes,
        // for example sales_replaced_0a1b2c3d for a short name.
        if ((prefix + ch).toUtf8().size() > 30)
            break;
        prefix += ch;
    }
    return prefix + QLatin1Char('_') + QLatin1String(purpose) + QLatin1Char('_')
        + QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, QLatin1Char('0'));
}

// ---------------------------------------------------------------- archives

void PgAdmin::checkArchive(const QString& file) const
{
    // Listing reads the archive's table of contents without contacting a server, so this needs no
    // login and changes nothing.
    const ToolRun run = runTool(QStringLiteral("pg_restore"),
                                {QStringLiteral("--list"), QFileInfo(file).absoluteFilePath()}, false);
    if (!run.succeeded())
        throw Q4Error(errBackupRestoreFailed, toolMessage(QStringLiteral("pg_restore"), run.exitCode, run.errors));
}

// Dumps into a hidden temporary file, checks that pg_restore can list it, and only then renames it
// over the target. On each failure before the rename, QTemporaryFile's destructor removes the
// partial file.
void PgAdmin::dumpTo(const QString& database, const QString& file)
{
    const QFileInfo target(file);
    const QDir folder = target.absoluteDir();
    if (!folder.exists())
        throw Q4Error(errBackupRestoreFailed,
                      QStringLiteral("Cannot write %1: the folder does not exist.").arg(target.absoluteFilePath()));
    // Written beside the target and moved over it when whole: a failed dump
    // never takes the place of the previous file.
    QTemporaryFile partial(folder.filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".XXXXXX")));
    if (!partial.open())
        throw Q4Error(errBackupRestoreFailed,
                      QStringLiteral("Cannot write %1: %2").arg(target.absoluteFilePath(), partial.errorString()));
    // Only the reserved name is needed from here on: pg_dump opens the file itself, and closing
    // does not delete it.
    partial.close();
    const ToolRun run = runTool(QStringLiteral("pg_dump"),
                                connectionArguments()
                                    + QStringList{QStringLiteral("--format=custom"),
                                                  QStringLiteral("--file=") + partial.fileName(),
                                                  databaseArgument(database)},
                                true);
    if (!run.succeeded())
        throw Q4Error(errBackupRestoreFailed, toolMessage(QStringLiteral("pg_dump"), run.exitCode, run.errors));
    checkArchive(partial.fileName());
    // rename() replaces an existing target, whereas QFile::rename() would refuse to.
    if (std::rename(QFile::encodeName(partial.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData())
        != 0) {
        throw Q4Error(errBackupRestoreFailed, QStringLiteral("Cannot write %1: %2")
                                                  .arg(target.absoluteFilePath(), QString::fromLocal8Bit(std::strerror(errno))));
    }
    // The temporary name has become the target, so there is nothing left for the destructor to
    // delete.
    partial.setAutoRemove(false);
}

void PgAdmin::backup(const QString& database, const QString& file)
{
    // Checked first so that a missing database gives errNoDatabase; from pg_dump it would come
    // back as errBackupRestoreFailed.
    if (!databaseExists(database))
        throw Q4Error(errNoDatabase, QStringLiteral("Database '%1' does not exist.").arg(database));
    dumpTo(database, file);
}

// Restores into a staging database and gives it the final name at the very end. With replace the
// database must exist: it is moved aside, the staging copy takes its name and the old one is
// dropped. Without it the name must be free, or the rename fails and the staging copy is removed.
void PgAdmin::restoreAs(const QString& database, const QString& file, const DatabaseSettings& like, bool replace)
{
    const QString staging = stagingName(database, "restore");
    createDatabase(staging, like);
    bool stagingRenamed = false;
    try {
        // By default pg_restore carries on after a failed statement; --exit-on-error turns the
        // first one into a failure, so a partly filled copy never gets the final name. The archive
        // goes into the staging database whatever name it was dumped from.
        const ToolRun run = runTool(QStringLiteral("pg_restore"),
                                    connectionArguments()
                                        + QStringList{QStringLiteral("--exit-on-error"), databaseArgument(staging),
                                                      QFileInfo(file).absoluteFilePath()},
                                    true);
        if (!run.succeeded())
            throw Q4Error(errBackupRestoreFailed, toolMessage(QStringLiteral("pg_restore"), run.exitCode, run.errors));
        if (!replace) {
            renameDatabase(staging, database);
            stagingRenamed = true;
            return;
        }
        const QString retired = stagingName(database, "replaced");
        // If someone has connected since the caller's check, the server refuses here with the
        // original still under its own name, and the handler below drops the staging copy.
        renameDatabase(database, retired);
        try {
            renameDatabase(staging, database);
            stagingRenamed = true;
        } catch (const Q4Error&) {
            // Between the two renames no database has the name, so a failed second one puts the
            // original back before the error goes on.
            renameDatabase(retired, database);
            throw;
        }
        try {
            dropDatabase(retired, false);
        } catch (const Q4Error& e) {
            // The restore is done; the old copy stays for the administrator.
            qCWarning(lcPgAdmin).noquote() << "the replaced database" << retired << "could not be dropped:"
                                           << e.Description();
        }
    } catch (const Q4Error&) {
        if (!stagingRenamed) {
            try {
                // Forced, so that a session still open on the staging copy does not keep it from
                // being dropped on servers that support it. A failure here is only logged, so the
                // caller gets the error that caused the cleanup.
                dropDatabase(staging, true);
            } catch (const Q4Error& e) {
                qCWarning(lcPgAdmin).noquote() << "the staging database" << staging << "could not be dropped:"
                                               << e.Description();
            }
        }
        throw;
    }
}

void PgAdmin::restore(const QString& database, const QString& file)
{
    // Checking the file first means that an unreadable archive fails before any database is
    // created.
    checkArchive(file);
    const DatabaseSettings like = databaseSettings(database);
    // This spares a long restore that could not finish; sessions opened later are caught when the
    // database is renamed.
    if (like.exists && sessionCount(database) > 0)
        throw Q4Error(errDatabaseInUse,
                      QStringLiteral("Database '%1' cannot be replaced: it is in use.").arg(database));
    restoreAs(database, file, like, like.exists);
}

void PgAdmin::attach(const QString& database, const QString& file)
{
    if (databaseExists(database))
        throw Q4Error(errDatabaseExists, QStringLiteral("Database '%1' already exists.").arg(database));
    checkArchive(file);
    // Default settings, because there is no earlier database to copy from: the new one is in UTF8
    // and belongs to the login.
    restoreAs(database, file, DatabaseSettings(), false);
}

void PgAdmin::detach(const QString& database, const QString& file)
{
    const DatabaseSettings settings = databaseSettings(database);
    if (!settings.exists)
        throw Q4Error(errNoDatabase, QStringLiteral("Database '%1' does not exist.").arg(database));
    const auto inUse = [&] {
        return Q4Error(errDatabaseInUse, QStringLiteral("Database '%1' cannot be detached: it is in use.").arg(database));
    };
    if (sessionCount(database) > 0)
        throw inUse();
    // Nobody but a superuser (the dump itself) may connect and write between
    // the dump and the drop.
    const bool limited = loginIsSuperuser();
    // Only for a superuser, since pg_dump logs in with the same account: for an ordinary login a
    // limit of 0 would shut out the dump itself.
    if (limited)
        setConnectionLimit(database, 0);
    try {
        // Counted again because a session may have slipped in between the first count and the
        // limit, and the limit does not end it.
        if (sessionCount(database) > 0)
            throw inUse();
        dumpTo(database, file);
        // Not forced: a session that still got in makes the drop fail, and the database stays with
        // its limit put back. The drop comes only after dumpTo() has the checked archive in place.
        dropDatabase(database, false);
    } catch (const Q4Error&) {
        if (limited) {
            try {
                // Back to the value read at the start, for example -1 for no limit, so that a
                // failed detach leaves the database open as before. If this fails too, it is
                // logged and the first error is the one raised.
                setConnectionLimit(database, settings.connectionLimit);
            } catch (const Q4Error& e) {
                qCWarning(lcPgAdmin).noquote() << "the connection limit of" << database << "could not be restored:"
                                               << e.Description();
            }
        }
        throw;
    }
}

void PgAdmin::kill(const QString& database)
{
    if (!databaseExists(database))
        throw Q4Error(errNoDatabase, QStringLiteral("Database '%1' does not exist.").arg(database));
    // Servers before 13 have no forced drop, so sessions are ended explicitly first; on newer ones
    // the forced drop also takes care of those that are still closing or have just connected.
    terminateSessions(database);
    dropDatabase(database, true);
}
