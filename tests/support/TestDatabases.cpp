/*
 * Creates databases for tests and builds the connection strings that lead to them. SQLite files
 * live in one temporary folder, removed when its static object is destroyed at process exit.
 * Server databases are created over a short-lived admin connection and their names kept in a list,
 * which dropCreatedDatabases() works through after the tests.
 */
#include "TestDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace TestDatabases {

namespace {

QTemporaryDir& tempDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/orvela-test-XXXXXX"));
    return dir;
}

std::vector<std::string>& createdPgDatabases()
{
    static std::vector<std::string> names;
    return names;
}

// Gives back a connection object even when connecting failed, so callers check PQstatus() and call
// PQfinish() in either case.
PGconn* adminConnection()
{
    const PgServer s = pgServer();
    // These byte arrays own the text that values[] points to, so they must live until the connect
    // call returns.
    const QByteArray host = s.host.toUtf8(), port = QByteArray::number(s.port), user = s.user.toUtf8(),
                     password = s.password.toUtf8();
    // The two arrays are matched by position and end at the null key.
    const char* keys[] = {"host", "port", "user", "password", "dbname", "connect_timeout", "sslmode", nullptr};
    const char* values[] = {host.constData(), port.constData(), user.constData(), password.constData(),
                            "postgres", "10", "disable", nullptr};
    return PQconnectdbParams(keys, values, 0);
}

} // namespace

void dropCreatedDatabases()
{
    // A run that created no server database makes no connection here, so it needs no cluster.
    if (createdPgDatabases().empty())
        return;
    PGconn* c = adminConnection();
    if (PQstatus(c) == CONNECTION_OK) {
        for (const std::string& name : createdPgDatabases()) {
            // FORCE ends sessions a test left open, which would otherwise make the drop fail. Each
            // drop is sent by itself because PostgreSQL refuses DROP DATABASE inside a
            // transaction, and several statements in one PQexec() form one.
            const std::string sql = "DROP DATABASE IF EXISTS \"" + name + "\" WITH (FORCE)";
            PQclear(PQexec(c, sql.c_str()));
        }
    }
    PQfinish(c);
    createdPgDatabases().clear();
}

QString newSqliteFile(const QString& name)
{
    // A name used twice in a run leads to the same file, with the tables the first user left in
    // it; without a name a fresh UUID keeps the files apart.
    const QString file = tempDir().filePath(
        (name.isEmpty() ? QUuid::createUuid().toString(QUuid::Id128) : name) + QStringLiteral(".mdb"));
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, "PRAGMA user_version=0", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return file;
}

QString missingSqliteFile()
{
    return tempDir().filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral("-missing.mdb"));
}

QString PgServer::serverName() const
{
    return host + QLatin1Char(',') + QString::number(port);
}

bool pgAvailable(QString& why)
{
    // Only the variable is looked at and no connection is tried; why is left untouched on success.
    if (qEnvironmentVariableIsEmpty("ORVELA_TEST_PG_PORT")) {
        why = QStringLiteral("ORVELA_TEST_PG_PORT is not set: run the tests through scripts/test.sh, "
                             "which starts the PostgreSQL test cluster");
        return false;
    }
    return true;
}

PgServer pgServer()
{
    PgServer s;
    s.host = qEnvironmentVariable("ORVELA_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("ORVELA_TEST_PG_PORT");
    s.user = qEnvironmentVariable("ORVELA_TEST_PG_USER");
    s.password = qEnvironmentVariable("ORVELA_TEST_PG_PASSWORD");
    return s;
}

QString newPgDatabase()
{
    QString why;
    if (!pgAvailable(why)) {
        ADD_FAILURE() << why.toStdString();
        return QString();
    }
    // The prefix and 16 hex digits make 25 characters, well below PostgreSQL's limit of 63 bytes
    // for a name.
    const std::string name = "orvela_t_" + QUuid::createUuid().toString(QUuid::Id128).left(16).toStdString();
    PGconn* c = adminConnection();
    if (PQstatus(c) != CONNECTION_OK) {
        // The message belongs to the connection, so it is read before PQfinish(). ADD_FAILURE()
        // does not stop the test: the caller goes on with an empty name.
        ADD_FAILURE() << "cannot reach the test cluster: " << PQerrorMessage(c);
        PQfinish(c);
        return QString();
    }
    // PostgreSQL accepts an encoding other than the template's only with template0.
    const std::string sql = "CREATE DATABASE \"" + name + "\" TEMPLATE template0 ENCODING 'UTF8'";
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        ADD_FAILURE() << "CREATE DATABASE failed: " << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (!ok)
        return QString();
    // Listed only after success, so the final clean-up tries to drop nothing that was never
    // created.
    createdPgDatabases().push_back(name);
    return QString::fromStdString(name);
}

QString jetConnectionString(const QString& file)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file + QLatin1Char(';');
}

QString sqlServerConnectionString(const QString& database)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Initial Catalog=") + database + QStringLiteral(";Server=")
        + pgServer().serverName();
}

} // namespace TestDatabases
