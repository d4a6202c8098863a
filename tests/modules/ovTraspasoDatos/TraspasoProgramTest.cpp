#include "FrameworkTestSupport.h"
#include "TestDatabases.h"
#include "TestWaits.h"

#include "CAdo.h"
#include "VbConvert.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void installProgram(const QString& exe, const QString& built, const QString& name)
{
    const QString target = exe + QLatin1Char('/') + name;
    ASSERT_TRUE(QFile::copy(built, target)) << target.toStdString();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// On the embedded database there is nothing to copy into: the tool says so
// and ends, without a window (a window would keep it running).
TEST(TraspasoProgram, OnTheEmbeddedEngineRefusesWithoutAWindow)
{
    FrameworkRoot root;
    root.createDatabase(0);
    installProgram(root.exe(), QStringLiteral(ORVELA_TRASPASO_PROGRAM), QStringLiteral("ovTraspasoDatos"));
    const FrameworkRoot::Run run = root.run(QStringLiteral("ovTraspasoDatos"), QStringLiteral("Admin:|20240315|"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Este módulo sólo puede ejecutarse con conexión a Sql-Server.")))
        << run.errors.toStdString();
}

// A clinic moves to the server as the README says: the server's database
// and login, the server settings written by DbServidor with the password on
// its standard input, the schema and the initial data by DbUpgrade U:; its
// embedded file was made by DbUpgrade F: and holds a client of its own. The
// tool, started on that root, copies it with its key, and the next client
// the server numbers comes after the copied ones. The launcher then signs
// in as Admin on the server the ini now names, and its menu key starts the
// clients program with that session, whose list holds the copied client
// under its key.
TEST(TraspasoProgram, AClinicMovesToTheServerAsTheReadmeSays)
{
    QString why;
    ASSERT_TRUE(TestDatabases::pgAvailable(why)) << why.toStdString();
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Orvela"));
    const QString exe = root + QStringLiteral("/Exe");
    const QString data = root + QStringLiteral("/Data");
    QDir().mkpath(exe);
    QDir().mkpath(data);
    {
        QFile ini(data + QStringLiteral("/Orvela.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[Database]\nEngine=0\nDataPath=" + data + "\n[Console]\nUser=Admin\n").toUtf8());
    }
    installProgram(exe, QStringLiteral(ORVELA_DBUPGRADE_PROGRAM), QStringLiteral("DbUpgrade"));
    installProgram(exe, QStringLiteral(ORVELA_DBSERVIDOR_PROGRAM), QStringLiteral("DbServidor"));
    installProgram(exe, QStringLiteral(ORVELA_TRASPASO_E2E_PROGRAM), QStringLiteral("ovTraspasoDatos"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(ORVELA_BUILD_LIBRARIES));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    env.insert(QStringLiteral("ORVELA_DBUPGRADE_NOBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("es_ES.UTF-8"));
    QDir().mkpath(root + QStringLiteral("/run"));
    QFile::setPermissions(root + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto run = [&](const QString& program, const QStringList& args, const QByteArray& input = {}) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(root);
        p.start(exe + QLatin1Char('/') + program, args);
        EXPECT_TRUE(p.waitForStarted());
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(90000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << program.toStdString() << " did not end";
        }
        const QString errors = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << errors.toStdString();
        return errors;
    };

    const QString database = TestDatabases::newPgDatabase();
    const TestDatabases::PgServer server = TestDatabases::pgServer();
    run(QStringLiteral("DbUpgrade"), {QStringLiteral("F:")});
    {
        CAdo file;
        ASSERT_TRUE(file.Setup(0, data + QStringLiteral("/Orvela.mdb")));
        file.Execute(QStringLiteral("INSERT INTO Clientes (nIdCliente, sCliente, bActivo) VALUES (4321, 'Clínica Mudanza', true)"));
        file.Connection(cn_CloseAndDestroy);
    }
    const QString settings = run(QStringLiteral("DbServidor"), {server.serverName(), database, server.user},
                                 server.password.toUtf8() + "\n");
    EXPECT_FALSE(settings.contains(server.password));
    const QString ini = QString::fromUtf8(TestWaits::fileContent(data + QStringLiteral("/Orvela.ini")));
    EXPECT_FALSE(ini.contains(server.password));
    EXPECT_TRUE(ini.contains(QStringLiteral("Engine=1")));
    run(QStringLiteral("DbUpgrade"), {QStringLiteral("U:/media/Update/U000000001.exe")});
    run(QStringLiteral("ovTraspasoDatos"), {QStringLiteral("Admin:|20240315|")});

    CAdo target;
    ASSERT_TRUE(target.Setup(1, database + QLatin1Char('|') + server.serverName(), server.user, server.password));
    EXPECT_EQ(vbText(target.GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente=4321"), QStringLiteral("sCliente"))),
              QStringLiteral("Clínica Mudanza"));
    const qint32 highest = target.GetMax(QStringLiteral("Clientes"), QStringLiteral("nIdCliente"));
    const qint32 added = target.RecInsert(QStringLiteral("Clientes"), QStringLiteral("sCliente"), QStringLiteral("'Nuevo en el servidor'"));
    EXPECT_GT(added, highest);
    EXPECT_GE(highest, 4321);

    installProgram(exe, QStringLiteral(ORVELA_LAUNCHER_E2E_PROGRAM), QStringLiteral("Orvela"));
    installProgram(exe, QStringLiteral(ORVELA_CLIENTES_E2E_PROGRAM), QStringLiteral("ovClientesMascotas"));
    const QString reports = root + QStringLiteral("/reports");
    QDir().mkpath(reports);
    env.insert(QStringLiteral("ORVELA_TEST_REPORT_DIR"), reports);
    env.insert(QStringLiteral("ORVELA_TEST_CLIENT"), QStringLiteral("4321"));
    env.insert(QStringLiteral("ORVELA_TEST_LAUNCHER_SIGNIN"), QStringLiteral("Admin|15/03/2024|M"));
    run(QStringLiteral("Orvela"), {});
    const QStringList started = QDir(reports).entryList({QStringLiteral("ovClientesMascotas.*.json")}, QDir::Files);
    ASSERT_EQ(started.size(), 1);
    const QJsonObject report =
        QJsonDocument::fromJson(TestWaits::fileContent(reports + QLatin1Char('/') + started[0])).object();
    EXPECT_EQ(report[QStringLiteral("commandLine")].toString(), QStringLiteral("Admin:|20240315||"));
    const qint32 admin =
        target.GetValue(QStringLiteral("Usuarios"), QStringLiteral("sUsuario='Admin'"), QStringLiteral("nIdUsuario")).toInt();
    EXPECT_GT(admin, 0);
    EXPECT_EQ(report[QStringLiteral("gnIdUsuario")].toInt(), admin);
    EXPECT_EQ(report[QStringLiteral("engine")].toInt(), 1);
    EXPECT_TRUE(report[QStringLiteral("listed")].toBool());
}

} // namespace
