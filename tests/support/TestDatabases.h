#pragma once

#include <QString>

// Throwaway databases for the tests. Engine 0: a new SQLite file in a
// temporary folder of the process. Engine 1: a new database on the test
// PostgreSQL cluster that scripts/test.sh starts (its address and admin login
// come from the ORVELA_TEST_PG_* variables); without that cluster a server
// test fails instead of passing unseen.
namespace TestDatabases {

// A path for a new database file (the file is created empty).
QString newSqliteFile(const QString& name = QString());
// A path in the temporary folder that does not exist.
QString missingSqliteFile();

struct PgServer
{
    QString host;
    int port = 0;
    QString user;
    QString password;
    // "host,port", as the suite's server setting writes it.
    QString serverName() const;
};

// The test cluster; fails the current test when it is not running.
bool pgAvailable(QString& why);
PgServer pgServer();
// Creates an empty database on the cluster and returns its name; the test
// main drops it when the tests have run.
QString newPgDatabase();
void dropCreatedDatabases();

// Jet and SQLOLEDB connection strings for the two, login kept out of the string.
QString jetConnectionString(const QString& file);
QString sqlServerConnectionString(const QString& database);

} // namespace TestDatabases
