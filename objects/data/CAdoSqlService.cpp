// Administration of the database server of engine 1, a PostgreSQL server,
// with its own tools and functions (PgAdmin). What each operation does here:
//
// - ss_Start: a server that answers at sSvr is running: done. When it does
//   not answer and sMdfPath names the data folder of a cluster of this
//   computer, that cluster is started (pg_ctl) and the call waits until it
//   answers. A server without such a folder is a system service, which the
//   system starts: the call reports that it does not answer.
// - ss_Stop: stops the cluster whose data folder sMdfPath names (fast
//   shutdown) and is done once it has stopped. A system service is not ours
//   to stop.
// - ss_Pause: a PostgreSQL server has no paused state; refused.
// - ss_Kill: ends every session on the database sDba and drops it.
// - ss_Backup: the database sDba into the file sBakPath as an archive in
//   pg_dump's custom format. The previous file stays until the new one is
//   whole.
// - ss_Restore: the archive sBakPath, once pg_restore has read its list of
//   contents, is restored into a new database that then replaces sDba (or
//   becomes it); nobody may be connected to sDba. The server places a
//   database's files itself, so sMdfPath and sLdfPath are not used.
// - ss_Detach: the archive of the database sDba is written to its data file
//   and the database is dropped. The data file is sMdfPath or, when that is
//   empty, the database's name and "_Data.mdf" in the installation's data
//   folder.
// - ss_Attach: the database sDba is created from its data file (sMdfPath or
//   the same default); a database of that name already there counts as
//   attached. The server's write-ahead log belongs to the whole cluster, so
//   there is no log file to attach: sLdfPath is not used.
//
// sUsr and sPwd are the server administrator's login (the callers take it
// from the installation's settings); the password reaches the tools through
// their environment only.
#include "CAdo.h"

#include "pg/PgAdmin.h"

#include "IniFile.h"
#include "LibraryState.h"
#include "MTasks.h"
#include "Notice.h"
#include "Q4Error.h"

#include <QCoreApplication>
#include <QDir>

namespace {

const char* const loginModeAdvice =
    "Cambie la clave HKLM\\Software\\Microsoft\\MsSqlServer\\MsSqlServer\\LoginMode=2.//Luego reinicie el servidor y Orvela.";

QString addressText(const PgAdmin::Address& a)
{
    return a.port.isEmpty() ? a.host : a.host + QLatin1Char(':') + a.port;
}

// The database's file in the installation's data folder, as the suite names it.
QString defaultDataFile(const QString& database)
{
    const QString dataPath =
        IniFile::readString(LibraryState::instance().iniPath, QStringLiteral("Database"), QStringLiteral("DataPath"));
    if (dataPath.isEmpty() || database.isEmpty())
        throw Q4Error(errFileNotFound, QStringLiteral("No data file is given for database '%1' and the settings "
                                                      "name no data folder.")
                                           .arg(database));
    return QDir(dataPath).filePath(database + QStringLiteral("_Data.mdf"));
}

void start(PgAdmin& admin, const QString& clusterFolder)
{
    if (admin.answers())
        return;
    if (clusterFolder.isEmpty())
        throw Q4Error(PgAdmin::errControlNotValid,
                      QStringLiteral("No server answers at %1. It runs as a system service, which the system starts.")
                          .arg(addressText(admin.address())));
    if (!PgAdmin::isClusterFolder(clusterFolder))
        throw Q4Error(PgAdmin::errServiceStartFailed,
                      QStringLiteral("No server answers at %1, and %2 is not the data folder of a cluster.")
                          .arg(addressText(admin.address()), clusterFolder));
    admin.startCluster(clusterFolder);
}

void stop(PgAdmin& admin, const QString& clusterFolder)
{
    if (!PgAdmin::isClusterFolder(clusterFolder))
        throw Q4Error(PgAdmin::errControlNotValid,
                      QStringLiteral("The server at %1 runs as a system service, which the system stops.")
                          .arg(addressText(admin.address())));
    admin.stopCluster(clusterFolder);
}

// The outcome of a failure as the callers know it: a database already
// attached is attached; a database that is missing or in use is a plain
// False; anything else is shown before False.
bool failed(CAdo& ado, eSqlService oper, const Q4Error& e)
{
    if (oper == ss_Attach && e.Number() == PgAdmin::errDatabaseExists)
        return true;
    if (e.Number() == PgAdmin::errNoDatabase || e.Number() == PgAdmin::errDatabaseInUse)
        return false;
    QString text = QString::number(e.Number()) + QStringLiteral(" - ") + e.Description();
    if (e.Number() == PgAdmin::errLoginRefused)
        text += QStringLiteral("\r\n") + ado.Translate(QString::fromUtf8(loginModeAdvice));
    Notice::show(QMessageBox::Critical, QStringLiteral("CADO::SqlService"), text);
    return false;
}

} // namespace

bool CAdo::SqlService(eSqlService Oper, const QString& sSvr, const QString& sDba, const QString& sMdfPath,
                      const QString& sLdfPath, const QString& sBakPath, const QString& sUsr, const QString& sPwd)
{
    QString server = sSvr;
    return SqlService(Oper, server, sDba, sMdfPath, sLdfPath, sBakPath, sUsr, sPwd);
}

bool CAdo::SqlService(eSqlService Oper, QString& sSvr, const QString& sDba, const QString& sMdfPath,
                      const QString& sLdfPath, const QString& sBakPath, const QString& sUsr, const QString& sPwd)
{
    Q_UNUSED(sLdfPath)
    if (sSvr.isEmpty())
        sSvr = ComputerNameRead();
    // Nothing to write to or read from: the server is not even asked.
    if ((Oper == ss_Backup || Oper == ss_Restore) && sBakPath.isEmpty())
        return false;
    try {
        PgAdmin admin(sSvr, sUsr, sPwd);
        switch (Oper) {
        case ss_Start:
            start(admin, sMdfPath);
            return true;
        case ss_Stop:
            stop(admin, sMdfPath);
            return true;
        case ss_Pause:
            throw Q4Error(PgAdmin::errControlNotValid, QStringLiteral("A PostgreSQL server cannot be paused."));
        case ss_Kill:
            admin.kill(sDba);
            return true;
        case ss_Backup:
            admin.backup(sDba, sBakPath);
            return true;
        case ss_Restore:
            // Lets the window that asked repaint before the long wait.
            QCoreApplication::processEvents();
            admin.restore(sDba, sBakPath);
            return true;
        case ss_Detach:
            admin.detach(sDba, sMdfPath.isEmpty() ? defaultDataFile(sDba) : sMdfPath);
            return true;
        case ss_Attach:
            admin.attach(sDba, sMdfPath.isEmpty() ? defaultDataFile(sDba) : sMdfPath);
            return true;
        }
        throw Q4Error(errInvalidProcedureCall,
                      QStringLiteral("Invalid procedure call or argument: no server operation %1.").arg(qint32(Oper)));
    } catch (const Q4Error& e) {
        return failed(*this, Oper, e);
    }
}
