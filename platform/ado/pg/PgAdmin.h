#pragma once

#include "PgConnect.h"

#include <QString>
#include <QStringList>

#include <memory>

// Administration of a PostgreSQL server and of its databases, with the
// server's own functions (run on its maintenance database "postgres") and
// its own tools (pg_ctl, pg_dump, pg_restore), which are started with
// argument lists and never through a shell. The login is an administrator's;
// its password reaches the tools only through their environment.
//
// Every failure raises Q4Error. The numbers are those of the server
// administration the suite's callers were written against, so that they can
// tell the outcomes apart; the description is the server's or the tool's
// own message (never holding the password).
//
// What the file operations mean on this server: a database's files belong
// to the cluster and cannot be handed from one server to another, so the
// file that stands for a database is its archive in pg_dump's custom format.
// Detaching writes that archive and drops the database; attaching creates
// the database from such an archive. A restore or an attach is made in a
// new database under a staging name that takes the database's name only
// when the archive has been restored whole: a failure leaves the server as
// it was.
class PgAdmin
{
public:
    enum ErrorNumber : qint32 {
        errServerUnreachable = 17,       // nothing answers at the server's address
        errControlNotValid = 1052,       // the server cannot take this control (pause, a system service)
        errServiceStartFailed = 1053,    // the cluster did not start, or does not answer once started
        errServiceAlreadyRunning = 1056,
        errServiceNotStarted = 1062,     // stopping a cluster that does not run
        errDatabaseExists = 1801,
        errBackupRestoreFailed = 3013,   // the tool failed or the archive is not readable
        errNoDatabase = 3701,
        errDatabaseInUse = 3702,
        errLoginRefused = 18452,         // the server takes no password login from here (pg_hba.conf)
        errLoginFailed = 18456,          // wrong login or password
    };

    // Server names as the suite writes them (see PgServerAddress).
    using Address = PgServerAddress;
    static Address parseServerName(const QString& server) { return PgServerAddress::parse(server); }

    PgAdmin(const QString& server, const QString& user, const QString& password);
    ~PgAdmin();
    PgAdmin(const PgAdmin&) = delete;
    PgAdmin& operator=(const PgAdmin&) = delete;

    Address address() const { return m_address; }

    // True when the server accepts connections; a server that is starting up
    // is given a few seconds. Asks for no login.
    bool answers() const;

    // A folder that holds a PostgreSQL cluster (its data directory).
    static bool isClusterFolder(const QString& folder);
    // Starts the cluster of the data directory with pg_ctl and waits until it
    // answers at this server's address. Root starts it as the folder's owner.
    void startCluster(const QString& dataDir) const;
    // Stops it (fast shutdown: sessions are ended, work in progress rolled
    // back) and waits until it has stopped.
    void stopCluster(const QString& dataDir) const;

    bool databaseExists(const QString& database);
    // The sessions on the database other than this object's own.
    int sessionCount(const QString& database);

    // The database into `file` (pg_dump, custom format). The file is written
    // under a temporary name beside it and replaces `file` only when it is
    // whole and readable, so a failed backup keeps the previous one.
    void backup(const QString& database, const QString& file);
    // Raises errBackupRestoreFailed with pg_restore's message when the file
    // is not an archive it can read (pg_restore --list).
    void checkArchive(const QString& file) const;
    // Replaces the database (or creates it) with the archive's contents. It
    // fails with errDatabaseInUse while someone is connected to it.
    void restore(const QString& database, const QString& file);
    // Creates the database from the archive; errDatabaseExists when there
    // is one of that name.
    void attach(const QString& database, const QString& file);
    // Writes the database's archive to `file` and drops the database; while
    // it runs, only superusers may connect. Fails with errDatabaseInUse while
    // someone is connected.
    void detach(const QString& database, const QString& file);
    // Ends every session on the database (pg_terminate_backend) and drops it.
    void kill(const QString& database);
    // Ends every session on the database; the number ended.
    int terminateSessions(const QString& database);

    // Where a tool is: $PG_BINDIR, else the newest /usr/lib/postgresql/*/bin
    // that has it, else the search path. Empty when it is nowhere.
    static QString toolPath(const QString& tool);

private:
    struct Connection;
    struct DatabaseSettings;
    struct ToolRun;

    Connection& connection();
    DatabaseSettings databaseSettings(const QString& database);
    void createDatabase(const QString& database, const DatabaseSettings& like);
    void dropDatabase(const QString& database, bool force);
    void renameDatabase(const QString& from, const QString& to);
    void setConnectionLimit(const QString& database, int limit);
    bool loginIsSuperuser();
    QString stagingName(const QString& database, const char* purpose) const;
    // The archive restored into a new database that then takes `database`'s name.
    void restoreAs(const QString& database, const QString& file, const DatabaseSettings& like, bool replace);
    void dumpTo(const QString& database, const QString& file);

    QStringList connectionArguments() const;
    ToolRun runTool(const QString& tool, const QStringList& arguments, bool withLogin) const;
    ToolRun runClusterTool(const QString& dataDir, const QStringList& arguments) const;

    Address m_address;
    QString m_user;
    QString m_password;
    std::unique_ptr<Connection> m_connection;
};
