/*
 * Builds a small installation in a temporary folder for each launcher test, points the program's
 * global paths at it and fills a database on the engine the test parameter selects. SetUp works in
 * a fixed order: folders and paths, ini file, connection, tables, users, and last the handlers
 * that keep a test from ending or asking. TearDown takes back the global state, which outlives the
 * session. The remaining methods read the ini and the user table directly, so that a test can
 * compare what the launcher stored.
 */
#include "LauncherTestSupport.h"

#include "FrameworkTestSupport.h"
#include "TestDatabases.h"

#include "G.h"

#include "CAdo.h"
#include "IniFile.h"
#include "Notice.h"
#include "Q4Controls/CEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

void LauncherSession::SetUp()
{
    m_root = m_temp.path() + QStringLiteral("/Orvela");
    for (const char* folder : {"Exe", "Data", "Help", "Update", "run"})
        QDir().mkpath(m_root + QLatin1Char('/') + QLatin1String(folder));
    // A runtime folder is expected to be open to its owner alone.
    QFile::setPermissions(m_root + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The window list of this test alone: closing "every program of the
    // suite" reaches none of the machine's.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_root + QStringLiteral("/run")));

    // These must be set before writeIni, which finds the ini through gsIniPath.
    G::gsRootPath = m_root;
    G::gsIniPath = m_root + QStringLiteral("/Data/Orvela.ini");
    G::gsDataPath = m_root + QStringLiteral("/Data");
    G::gsExePath = m_root + QStringLiteral("/Exe");
    G::gsHelpPath = m_root + QStringLiteral("/Help");
    G::gsUpdatePath = m_root + QStringLiteral("/Update");
    writeIni(QStringLiteral("Database"), QStringLiteral("DataPath"), G::gsDataPath);

    CAdo& ado = G::Ado();
    if (GetParam() == 0) {
        // The file the ini names, so that programs started from here open it too.
        const QString file = G::gsDataPath + QStringLiteral("/Orvela.mdb");
        // Creates the file empty; the temporary QFile closes it at the end of the statement,
        // before Setup opens it.
        QFile(file).open(QIODevice::WriteOnly);
        ASSERT_TRUE(ado.Setup(0, file));
    } else {
        QString why;
        ASSERT_TRUE(TestDatabases::pgAvailable(why)) << why.toStdString();
        const TestDatabases::PgServer server = TestDatabases::pgServer();
        // Database and server travel in one string joined by a bar.
        ASSERT_TRUE(ado.Setup(1, TestDatabases::newPgDatabase() + QLatin1Char('|') + server.serverName(), server.user,
                              server.password));
    }
    // Comes before the statements below, two of which alter a table that must exist already.
    createFixtureTables(ado);
    const QStringList statements = {
        QStringLiteral("CREATE TABLE Recordatorios (nIdRecordatorio INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                       "sRecordatorio NVARCHAR(255), dAviso INT, hAviso INT, bAvisado BIT)"),
        QStringLiteral("ALTER TABLE ConfiguracionEmpresa ADD sWebOrvelaUsr NVARCHAR(50)"),
        QStringLiteral("ALTER TABLE ConfiguracionEmpresa ADD sWebOrvelaPwd NVARCHAR(255)"),
    };
    for (const QString& sql : statements)
        ASSERT_TRUE(ado.Execute(sql)) << sql.toStdString();
    struct User
    {
        const char* name;
        qint32 group;
        const char* clave;  // nullptr: NULL
        int bClave;         // -1: NULL
        int bActivo;
    };
    // " Doble " and "DOBLE" are equal only when outer spaces and case are ignored, which gives two
    // active users for one typed name.
    const User users[] = {
        {"Borrado", 1, "", 0, 0},
        {" Doble ", 1, "", 0, 1},
        {"DOBLE", 9, "", 0, 1},
        {"Doble", 1, "", 0, 0},  // a deleted third: not counted
        {"Único", 1, "", 0, 1},
    };
    qint64 affected = 0;
    for (const User& u : users) {
        ado.GetConnection()->Execute(
            QStringLiteral("INSERT INTO Usuarios (bActivo, nIdSucursal, nIdUsuarioGrupo, sUsuario, sClave, bClave, "
                           "bAccesoInterSuc, bAccesoInterUsr) VALUES (?, 0, ?, ?, ?, ?, 0, 0)"),
            {u.bActivo, u.group, QString::fromUtf8(u.name), u.clave ? QVariant(QString::fromUtf8(u.clave)) : QVariant(),
             u.bClave < 0 ? QVariant() : QVariant(u.bClave)},
            affected);
    }
    G::ControlsEntry().Setup(QCoreApplication::instance(), nullptr, &G::Forms(), G::gsIniPath, &ado);
    // Dates as the Spanish session reads them: day first.
    ado.setLang(QStringLiteral("es"));
    // Ending the program becomes an exception, so the test process survives and the test can
    // examine the exit code.
    G::setEndHandler([](int code) { throw ProgramEnded{code}; });
    Notice::setUnattendedAnswer(QMessageBox::No);
    m_notices.clear();
}

void LauncherSession::TearDown()
{
    // Removed first, so that a later end no longer throws this session's exception.
    G::setEndHandler({});
    G::gsUser.clear();
    G::gsPassword.clear();
    G::gnIdUsuario = 0;
    AdoConnection* connection = G::Ado().GetConnection();
    if (connection->State() != adStateClosed)
        connection->Close();
    connection->setConnectionString(QString());
}

QString LauncherSession::iniValue(const QString& section, const QString& key) const
{
    return IniFile::readString(G::gsIniPath, section, key);
}

void LauncherSession::writeIni(const QString& section, const QString& key, const QString& value)
{
    // A failed ASSERT leaves only this helper: the caller goes on, with the failure recorded.
    ASSERT_TRUE(IniFile::writeString(G::gsIniPath, section, key, value));
}

QString LauncherSession::storedClave(qint32 nIdUsuario) const
{
    qint64 affected = 0;
    AdoRecordsetPtr rs = G::Ado().GetConnection()->Execute(
        QStringLiteral("SELECT sClave FROM Usuarios WHERE nIdUsuario = ?"), {nIdUsuario}, affected);
    // A NULL password and a missing user both come back as an empty string.
    const QString value = rs->Eof() ? QString() : rs->Fields(0).Value().toString();
    rs->Close();
    return value;
}

qint32 LauncherSession::idOf(const QString& exactName) const
{
    qint64 affected = 0;
    AdoRecordsetPtr rs = G::Ado().GetConnection()->Execute(
        QStringLiteral("SELECT nIdUsuario FROM Usuarios WHERE sUsuario = ? AND bActivo <> 0"), {exactName}, affected);
    // 0 means that no active user has this name; users with bActivo at 0 are not found.
    const qint32 value = rs->Eof() ? 0 : rs->Fields(0).Value().toInt();
    rs->Close();
    return value;
}
