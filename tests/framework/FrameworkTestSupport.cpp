/*
 * Prepares an install root on disk, fills a fixture database and starts copies of the test program
 * in it as real processes. The constructor lays out the folders and the first ini entry; install
 * and createDatabase add what a test needs before run. The two sides meet through the root: the
 * ini file and the environment tell the program where to work, and its JSON report and error file
 * tell run what happened. Setup failures are recorded as test failures rather than thrown.
 */
#include "FrameworkTestSupport.h"

#include "TestDatabases.h"
#include "TestWaits.h"

#include "CAdo.h"
#include "IniFile.h"
#include "PasswordHash.h"
#include "ProtectedValue.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

FrameworkRoot::FrameworkRoot(const QString& rootName)
{
    m_root = m_temp.path() + QLatin1Char('/') + rootName;
    // The folders come first because writeIni below puts its file inside Data.
    QDir().mkpath(exe());
    QDir().mkpath(data());
    QDir().mkpath(reports());
    QDir().mkpath(m_root + QStringLiteral("/run"));
    // A runtime folder is expected to be open to its owner alone; environment() hands this one
    // over as XDG_RUNTIME_DIR.
    QFile::setPermissions(m_root + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeIni(QStringLiteral("Database"), QStringLiteral("DataPath"), data());
}

FrameworkRoot::~FrameworkRoot() = default;

QString FrameworkRoot::keyFile() const
{
    return ProtectedValue::keyFilePath(m_root);
}

void FrameworkRoot::install(const QString& programName)
{
    const QString target = exe() + QLatin1Char('/') + programName;
    // QFile::copy does not overwrite, so an earlier copy under this name has to go first.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_FRAMEWORK_TEST_PROGRAM), target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void FrameworkRoot::writeIni(const QString& section, const QString& key, const QString& value)
{
    // A failed ASSERT leaves only this function; the caller carries on with the failure recorded.
    ASSERT_TRUE(IniFile::writeString(iniPath(), section, key, value));
}

QString FrameworkRoot::protect(const QString& clear)
{
    QString reason;
    // The key file must exist before protect uses it, so it is ensured on each call.
    EXPECT_TRUE(ProtectedValue::ensureKeyFile(keyFile(), &reason)) << reason.toStdString();
    return ProtectedValue::protect(clear, keyFile());
}

void createFixtureTables(CAdo& ado)
{
    // Later rows refer to earlier ones by the identity numbers that insertion order gives, so new
    // rows belong at the end of their table's group. For example, the pet with client 2 and
    // species 2 belongs to Luis O'Neill and is a Felina. Three pets share the name Toby, two of
    // them with the same owner, and one pet is inactive.
    const QStringList statements = {
        QStringLiteral("CREATE TABLE Usuarios (nIdUsuario INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                       "bActivo BIT, nIdSucursal SMALLINT, nIdUsuarioGrupo SMALLINT, sUsuario NVARCHAR(50), "
                       "sClave NVARCHAR(255), bClave BIT, bAccesoInterSuc BIT, bAccesoInterUsr BIT)"),
        QStringLiteral("CREATE TABLE ConfiguracionEmpresa (nIdConfiguracionEmpresa INT IDENTITY(1,1) PRIMARY KEY, "
                       "sNombre NVARCHAR(100))"),
        QStringLiteral("CREATE TABLE ConfiguracionSucursales (nIdConfiguracionSucursal INT IDENTITY(1,1) PRIMARY KEY, "
                       "nIdSucursal SMALLINT, sDato NVARCHAR(50), sValor NVARCHAR(255))"),
        QStringLiteral("CREATE TABLE Accesos (nIdAcceso INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                       "sAcceso NVARCHAR(50))"),
        QStringLiteral("CREATE TABLE AccesosGrupos (nIdAccesoGrupo INT IDENTITY(1,1) PRIMARY KEY, "
                       "nIdUsuarioGrupo SMALLINT, nIdAcceso INT, bAcceso BIT)"),
        QStringLiteral("CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                       "sCliente NVARCHAR(80))"),
        QStringLiteral("CREATE TABLE TipoEspecie (nIdTipoEspecie INT IDENTITY(1,1) PRIMARY KEY, "
                       "sTipoEspecie NVARCHAR(50))"),
        QStringLiteral("CREATE TABLE Mascotas (nIdMascota INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                       "nIdCliente INT, nIdTipoEspecie INT, nIdEmpleado INT, sMascota NVARCHAR(80), bActivo BIT)"),
        QStringLiteral("INSERT INTO ConfiguracionEmpresa (sNombre) VALUES ('Clínica Ñandú')"),
        QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (0, 'sNombreSucursal', 'Central')"),
        QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (2, 'sNombreSucursal', 'Norte')"),
        QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (2, 'sEmailSvr', 'mail.norte.es')"),
        QStringLiteral("INSERT INTO Accesos (sAcceso) VALUES ('ovConsultas')"),
        QStringLiteral("INSERT INTO Accesos (sAcceso) VALUES ('ovCompras')"),
        // Group 1 may start ovConsultas; group 9 may not; ovCompras has no
        // row for group 1 at all.
        QStringLiteral("INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) VALUES (9, 1, 0)"),
        QStringLiteral("INSERT INTO TipoEspecie (sTipoEspecie) VALUES ('Canina')"),
        QStringLiteral("INSERT INTO TipoEspecie (sTipoEspecie) VALUES ('Felina')"),
        QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('Ana Pérez')"),
        QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('Luis O''Neill')"),
        QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('Marta Gil')"),
        QStringLiteral("INSERT INTO Mascotas (nIdCliente, nIdTipoEspecie, nIdEmpleado, sMascota, bActivo) VALUES (1, 1, 4, 'Toby', 1)"),
        QStringLiteral("INSERT INTO Mascotas (nIdCliente, nIdTipoEspecie, nIdEmpleado, sMascota, bActivo) VALUES (2, 2, 5, 'Toby', 1)"),
        QStringLiteral("INSERT INTO Mascotas (nIdCliente, nIdTipoEspecie, nIdEmpleado, sMascota, bActivo) VALUES (2, 2, 6, 'Toby', 1)"),
        QStringLiteral("INSERT INTO Mascotas (nIdCliente, nIdTipoEspecie, nIdEmpleado, sMascota, bActivo) VALUES (3, 1, 4, 'D''Artagnan', 1)"),
        QStringLiteral("INSERT INTO Mascotas (nIdCliente, nIdTipoEspecie, nIdEmpleado, sMascota, bActivo) VALUES (3, 1, 4, 'Viejo', 0)"),
    };
    // Stops at the first failing statement, since a missing row would shift the numbers the later
    // ones rely on.
    for (const QString& sql : statements)
        ASSERT_TRUE(ado.Execute(sql)) << sql.toStdString();
    struct User
    {
        const char* name;
        qint16 group;
        qint16 branch;
        QString clave;
        bool bClave;
    };
    // Hashed and Clear differ in how the password is stored, as a hash or as plain text; the
    // others have bClave off. Hashed belongs to branch 2, the one named Norte, and Recepcion is
    // the only user in group 9, which is refused ovConsultas.
    const User users[] = {
        {"Admin", 1, 0, QString(), false},
        {"Hashed", 1, 2, PasswordHash::hash(QString::fromLatin1(kHashedPassword)), true},
        {"Clear", 1, 0, QStringLiteral("ViejaClave"), true},
        {"0", 1, 0, QString(), false},
        {"Ana:Maria", 1, 0, QString(), false},
        {"Recepcion", 9, 0, QString(), false},
    };
    qint64 affected = 0;
    for (const User& u : users) {
        // Branch is bound before group, the reverse of their order in User: Hashed, with group 1
        // and branch 2, binds 2 and then 1.
        ado.GetConnection()->Execute(
            QStringLiteral("INSERT INTO Usuarios (bActivo, nIdSucursal, nIdUsuarioGrupo, sUsuario, sClave, bClave, "
                           "bAccesoInterSuc, bAccesoInterUsr) VALUES (1, ?, ?, ?, ?, ?, 0, 1)"),
            {qint32(u.branch), qint32(u.group), QString::fromUtf8(u.name), u.clave, u.bClave ? 1 : 0}, affected);
    }
}

void FrameworkRoot::createDatabase(qint16 engine)
{
    CAdo ado;
    if (engine == 0) {
        // An empty file is a valid empty SQLite database.
        QFile(data() + QStringLiteral("/Orvela.mdb")).open(QIODevice::WriteOnly);
        ASSERT_TRUE(ado.Setup(0, data() + QStringLiteral("/Orvela.mdb")));
    } else {
        QString why;
        ASSERT_TRUE(TestDatabases::pgAvailable(why)) << why.toStdString();
        const TestDatabases::PgServer server = TestDatabases::pgServer();
        const QString database = TestDatabases::newPgDatabase();
        // The first argument joins database and server as "database|server".
        ASSERT_TRUE(ado.Setup(1, database + QLatin1Char('|') + server.serverName(), server.user, server.password));
        // These entries lead the started programs to the same database; engine 0 writes none of
        // them.
        writeIni(QStringLiteral("Database"), QStringLiteral("Engine"), QStringLiteral("1"));
        writeIni(QStringLiteral("Database"), QStringLiteral("MdfServer"), server.serverName());
        writeIni(QStringLiteral("Database"), QStringLiteral("MdfCatalog"), database);
        writeIni(QStringLiteral("Database"), QStringLiteral("MdfUsr"), protect(server.user));
        writeIni(QStringLiteral("Database"), QStringLiteral("MdfPwd"), protect(server.password));
    }
    createFixtureTables(ado);
    // Still reached when the fixture fails, because an ASSERT in createFixtureTables returns only
    // from there.
    ado.Connection(cn_CloseAndDestroy);
}

QProcessEnvironment FrameworkRoot::environment() const
{
    // Starts from the test's own environment, so the entries below replace inherited values.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(ORVELA_BUILD_LIBRARIES));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root + QStringLiteral("/run"));
    env.insert(QStringLiteral("ORVELA_TEST_REPORT_DIR"), reports());
    // A number inherited from outside would name no pipe of this run; run sets the variable again
    // only when it has a password to pass.
    env.remove(QStringLiteral("ORVELA_SECRET_FD"));
    return env;
}

FrameworkRoot::Run FrameworkRoot::run(const QString& programName, const std::optional<QString>& commandLine,
                                      const std::optional<QByteArray>& password, const QStringList& extraEnvironment)
{
    QProcessEnvironment env = environment();
    // Applied after environment(), so an entry can override its values. Only the first "="
    // separates: "A=b=c" sets A to "b=c".
    for (const QString& entry : extraEnvironment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    // The hand-over of ShellMod: the password in a pipe that the program
    // inherits, its number alone in the environment.
    int pipeEnds[2] = {-1, -1};
    if (password) {
        // Close-on-exec keeps both ends out of started processes until the child modifier below
        // lifts it for the read end.
        EXPECT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
        // Nobody reads yet, so the password must fit the pipe's buffer or this write would block.
        // Closing the write end afterwards lets the reader meet the end of the data.
        EXPECT_EQ(::write(pipeEnds[1], password->constData(), size_t(password->size())), password->size());
        ::close(pipeEnds[1]);
        env.insert(QStringLiteral("ORVELA_SECRET_FD"), QString::number(pipeEnds[0]));
    }
    QProcess process;
    process.setProcessEnvironment(env);
    // A file, not a pipe: programs it starts keep writing there after it
    // has ended.
    static int runs = 0;
    // The counter is shared by all roots in this test process, so each run gets a file of its own.
    const QString errorFile = m_root + QStringLiteral("/stderr-%1.txt").arg(++runs);
    process.setStandardErrorFile(errorFile);
    const int inherited = pipeEnds[0];
    // Runs in the child between fork and exec, where only async-signal-safe calls such as fcntl
    // are allowed. Clearing the flag keeps the descriptor open under the number announced in the
    // environment.
    process.setChildProcessModifier([inherited] {
        if (inherited >= 0)
            ::fcntl(inherited, F_SETFD, 0);
    });
    // An empty command line is still passed as one empty argument; only nullopt passes none.
    process.start(exe() + QLatin1Char('/') + programName,
                  commandLine ? QStringList{*commandLine} : QStringList{});
    // Taken now because processId() returns 0 once the process has ended.
    const qint64 pid = process.processId();
    // The child has its own copy after the start, so this one can be closed, but not earlier.
    if (pipeEnds[0] >= 0)
        ::close(pipeEnds[0]);
    Run result;
    // Also false when the program could not be started; exitCode then keeps its -1.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << programName.toStdString() << " did not end";
    } else if (process.exitStatus() == QProcess::NormalExit) {
        // A crash leaves -1 without recording a failure, so the test has to check the code itself.
        result.exitCode = process.exitCode();
    }
    result.errors = QString::fromUtf8(TestWaits::fileContent(errorFile));
    // Earlier runs under the same name leave their reports in the folder, so the process id picks
    // this run's. Without a match, report stays empty.
    const QList<QJsonObject> reports = reportsOf(programName);
    for (const QJsonObject& report : reports) {
        if (qint64(report.value(QStringLiteral("pid")).toDouble()) == pid)
            result.report = report;
    }
    return result;
}

QList<QJsonObject> FrameworkRoot::reportsOf(const QString& programName) const
{
    QList<QJsonObject> found;
    const QDir folder(reports());
    // The program writes under a ".part" name and renames it when complete, so this pattern finds
    // only finished reports. A folder that does not exist gives an empty list.
    for (const QString& name : folder.entryList({programName + QStringLiteral(".*.json")}, QDir::Files)) {
        QJsonObject o = QJsonDocument::fromJson(TestWaits::fileContent(folder.filePath(name))).object();
        // Counted from the end, so dots in the program name do no harm: "Ventas.4711.json" gives
        // 4711.
        o[QStringLiteral("pid")] = name.section(QLatin1Char('.'), -2, -2).toDouble();
        found << o;
    }
    return found;
}
