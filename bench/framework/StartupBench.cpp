// A program of the suite from its process start to its main screen painted
// (the framework's test program: install root, ini file, database, user
// check, session, host window and main screen), beside an empty Qt widget
// program from start to first paint, in the same run.
#include "CAdo.h"
#include "IniFile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Measures whole processes: runToTheEnd starts a program, waits for its exit and counts that as
// one pass, once for the suite's program and once for the empty widget program. Root prepares what
// the first of them needs, in order: folders, the copied program, ini file, filled database and
// environment. It is built once and kept for all passes, so none of this is timed. Both programs
// must end by themselves with exit code 0, or the benchmark is skipped with an error.
struct Root
{
    QTemporaryDir temp;
    // A desktop session keeps the user's runtime folder, where the suite's
    // window list lives, in memory (tmpfs); so does the benchmark.
    QTemporaryDir runtime{QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/orvela-bench-XXXXXX")
                                                                     : QDir::tempPath() + QStringLiteral("/orvela-bench-XXXXXX")};
    QString root;
    QString program;
    QProcessEnvironment environment;

    Root()
    {
        root = temp.path() + QStringLiteral("/Orvela");
        QDir().mkpath(root + QStringLiteral("/Exe"));
        QDir().mkpath(root + QStringLiteral("/Data"));
        // The XDG rules ask that the runtime folder be open to its owner alone.
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        program = root + QStringLiteral("/Exe/ovConsultas");
        // The program is copied so that it runs from inside the install root; the next line makes
        // sure the copy can be executed.
        QFile::copy(QStringLiteral(ORVELA_FRAMEWORK_TEST_PROGRAM), program);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString data = root + QStringLiteral("/Data");
        IniFile::writeString(data + QStringLiteral("/Orvela.ini"), QStringLiteral("Database"), QStringLiteral("DataPath"), data);
        const QString database = data + QStringLiteral("/Orvela.mdb");
        // Leaves an empty file, closed at once, for the tables below to be created in.
        QFile(database).open(QIODevice::WriteOnly);
        CAdo ado;
        ado.Setup(0, database);
        // The order counts: each table is created before its rows. The text is read as UTF-8
        // because of the accented letter in one name.
        for (const char* sql : {
                 "CREATE TABLE Usuarios (nIdUsuario INT IDENTITY(1,1) PRIMARY KEY, bActivo BIT, nIdSucursal SMALLINT, "
                 "nIdUsuarioGrupo SMALLINT, sUsuario NVARCHAR(50), sClave NVARCHAR(255), bClave BIT, "
                 "bAccesoInterSuc BIT, bAccesoInterUsr BIT)",
                 "INSERT INTO Usuarios (bActivo, nIdSucursal, nIdUsuarioGrupo, sUsuario, sClave, bClave, "
                 "bAccesoInterSuc, bAccesoInterUsr) VALUES (1, 0, 1, 'Admin', '', 0, 0, 0)",
                 "CREATE TABLE ConfiguracionEmpresa (nIdConfiguracionEmpresa INT IDENTITY(1,1) PRIMARY KEY, sNombre NVARCHAR(100))",
                 "INSERT INTO ConfiguracionEmpresa (sNombre) VALUES ('Clínica')",
                 "CREATE TABLE ConfiguracionSucursales (nIdConfiguracionSucursal INT IDENTITY(1,1) PRIMARY KEY, "
                 "nIdSucursal SMALLINT, sDato NVARCHAR(50), sValor NVARCHAR(255))",
                 "CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sCliente NVARCHAR(80))",
                 "INSERT INTO Clientes (sCliente) VALUES ('Ana')",
                 "CREATE TABLE Mascotas (nIdMascota INT IDENTITY(1,1) PRIMARY KEY, nIdCliente INT, sMascota NVARCHAR(80), "
                 "bActivo BIT)",
                 "INSERT INTO Mascotas (nIdCliente, sMascota, bActivo) VALUES (1, 'Toby', 1)"})
            ado.Execute(QString::fromUtf8(sql));
        // Ends this process's hold on the database before the measured program opens the same
        // file.
        ado.Connection(cn_CloseAndDestroy);
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // insert replaces an inherited value, so the child searches only this library path and the
        // system's defaults.
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(ORVELA_BUILD_LIBRARIES));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        // The end of the variable's name equals the file name given to the copy above; the two
        // must change together.
        environment.insert(QStringLiteral("ORVELA_TEST_ACTION_ovConsultas"), QStringLiteral("painted"));
    }
};

void runToTheEnd(benchmark::State& state, const QString& program, const QStringList& arguments,
                 const QProcessEnvironment& environment)
{
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        // waitForFinished is false both when the program could not start and when it is still
        // running after 30 seconds.
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
    }
}

void BM_SuiteProgramToMainScreenPainted(benchmark::State& state)
{
    // Static because the library may call this function several times while it looks for a pass
    // count; the database is then built only once.
    static Root root;
    // The user named here must exist in Usuarios, where Root inserts Admin as an active user.
    runToTheEnd(state, root.program, {QStringLiteral("Admin:|20240115||")}, root.environment);
}
// The work happens in a child process, so the CPU time of this one would say next to nothing; wall
// time is what counts.
BENCHMARK(BM_SuiteProgramToMainScreenPainted)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_EmptyWidgetProgramToFirstPaint(benchmark::State& state)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Same platform plugin as for the suite's program, so the two times can be compared.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    runToTheEnd(state, QStringLiteral(ORVELA_EMPTY_WIDGET_PROGRAM), {}, environment);
}
BENCHMARK(BM_EmptyWidgetProgramToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
