// The launcher: process start to the sign-in dialog painted, beside an empty
// Qt widget program to its first paint; and the sign-in check of a hashed
// password (the user's row read and the hash verified) beside the bare
// crypto_pwhash_str_verify of that password, in the same run.
#include "SignIn.h"

#include "G.h"

#include "CAdo.h"
#include "IniFile.h"
#include "PasswordHash.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sodium.h>

#include <cstring>

namespace {

// Holds two pairs of measurements. The first pair starts the launcher and an empty widget program
// as child processes and waits for each to exit. The second pair stays in this process: the full
// sign-in check against a database, and the bare libsodium verification of the same password. Root
// prepares the install folder for the child process, Session the database for the in-process
// check, and both fill it through createTables. This password is hashed by both and is the one
// given to the two checks, so they stay in step.
const char* const kPassword = "Secreto1";

// Needs an Ado that is already set up on an empty database. It leaves two users: Admin with an
// empty sClave and bClave 0, and Hashed with the given hash and bClave 1.
void createTables(CAdo& ado, const QString& hash)
{
    for (const char* sql : {
             "CREATE TABLE Usuarios (nIdUsuario INT IDENTITY(1,1) PRIMARY KEY, bActivo BIT, nIdSucursal SMALLINT, "
             "nIdUsuarioGrupo SMALLINT, sUsuario NVARCHAR(50), sClave NVARCHAR(255), bClave BIT, "
             "bAccesoInterSuc BIT, bAccesoInterUsr BIT)",
             "INSERT INTO Usuarios (bActivo, nIdSucursal, nIdUsuarioGrupo, sUsuario, sClave, bClave, "
             "bAccesoInterSuc, bAccesoInterUsr) VALUES (1, 0, 1, 'Admin', '', 0, 0, 0)",
             "CREATE TABLE ConfiguracionEmpresa (nIdConfiguracionEmpresa INT IDENTITY(1,1) PRIMARY KEY, "
             "sNombre NVARCHAR(100))",
             "INSERT INTO ConfiguracionEmpresa (sNombre) VALUES ('Clínica')",
             "CREATE TABLE ConfiguracionSucursales (nIdConfiguracionSucursal INT IDENTITY(1,1) PRIMARY KEY, "
             "nIdSucursal SMALLINT, sDato NVARCHAR(50), sValor NVARCHAR(255))"})
        ado.Execute(QString::fromUtf8(sql));
    // The hash is placed between the quotes as it is, so it must not contain an apostrophe;
    // libsodium's encoded form has none.
    ado.Execute(QStringLiteral("INSERT INTO Usuarios (bActivo, nIdSucursal, nIdUsuarioGrupo, sUsuario, sClave, bClave, "
                               "bAccesoInterSuc, bAccesoInterUsr) VALUES (1, 0, 1, 'Hashed', '")
                + hash + QStringLiteral("', 1, 0, 0)"));
}

// The install root for the launcher runs. Its two temporary folders are made before the
// constructor body, which relies on both, and are deleted along with it.
struct Root
{
    QTemporaryDir temp;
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
        // Owner-only access, as the XDG rules require of a runtime folder.
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        program = root + QStringLiteral("/Exe/Orvela");
        QFile::copy(QStringLiteral(ORVELA_LAUNCHER_BENCH_PROGRAM), program);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString data = root + QStringLiteral("/Data");
        const QString ini = data + QStringLiteral("/Orvela.ini");
        IniFile::writeString(ini, QStringLiteral("Database"), QStringLiteral("DataPath"), data);
        // Names the user that createTables inserts without a password.
        IniFile::writeString(ini, QStringLiteral("Console"), QStringLiteral("User"), QStringLiteral("Admin"));
        const QString database = data + QStringLiteral("/Orvela.mdb");
        QFile(database).open(QIODevice::WriteOnly);
        CAdo ado;
        ado.Setup(0, database);
        createTables(ado, PasswordHash::hash(QString::fromLatin1(kPassword)));
        // The connection is closed before the launcher, another process, opens the same file.
        ado.Connection(cn_CloseAndDestroy);
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(ORVELA_BUILD_LIBRARIES));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    }
};

// One pass is one complete process, from start to exit. A program that does not start, runs beyond
// 30 seconds or returns a code other than 0 stops the benchmark with an error. The child's error
// output is passed on to the console.
void runToTheEnd(benchmark::State& state, const QString& program, const QProcessEnvironment& environment)
{
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, {});
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
    }
}

void BM_LauncherToSignInDialogPainted(benchmark::State& state)
{
    // Built on the first call and reused, as the library may call this function again with a
    // larger pass count.
    static Root root;
    runToTheEnd(state, root.program, root.environment);
}
// Real time, because the CPU time is spent in the child and not here.
BENCHMARK(BM_LauncherToSignInDialogPainted)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_EmptyWidgetProgramToFirstPaint(benchmark::State& state)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    runToTheEnd(state, QStringLiteral(ORVELA_EMPTY_WIDGET_PROGRAM), environment);
}
BENCHMARK(BM_EmptyWidgetProgramToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Sets up the shared G::Ado() on a database of its own and leaves it connected for the checks that
// follow. The hash is kept because each hashing uses a new random salt: only this text is the one
// stored in the table.
struct Session
{
    QTemporaryDir temp;
    QString hash;
    Session()
    {
        const QString database = temp.filePath(QStringLiteral("Orvela.mdb"));
        QFile(database).open(QIODevice::WriteOnly);
        G::Ado().Setup(0, database);
        hash = PasswordHash::hash(QString::fromLatin1(kPassword));
        createTables(G::Ado(), hash);
    }
};

// Made on first use, hence after main has created the application and initialised libsodium, which
// the hashing needs.
Session& session()
{
    static Session s;
    return s;
}

void BM_SignInCheckOfAHashedPassword(benchmark::State& state)
{
    // Called for its effect alone: the user Hashed must be in the database before the first check.
    session();
    for (auto _ : state) {
        const L::UsuarioCheck check = L::ComprobarUsuario(QStringLiteral("Hashed"), QString::fromLatin1(kPassword));
        // A refused password could take a shorter path, so its time would not be comparable; the
        // run is stopped instead.
        if (check.result != L::uc_Accepted) {
            state.SkipWithError("refused");
            return;
        }
    }
}
// No real time here, unlike the process benchmarks: the verification burns CPU in this very
// thread.
BENCHMARK(BM_SignInCheckOfAHashedPassword)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareHashVerify(benchmark::State& state)
{
    // Converted once outside the loop. QByteArray ends its data with a zero byte, which the verify
    // call relies on.
    const QByteArray hash = session().hash.toLatin1();
    for (auto _ : state) {
        // Returns 0 for a match. The cost settings are read from the hash text itself, so this
        // does the same hashing work as the sign-in check.
        if (crypto_pwhash_str_verify(hash.constData(), kPassword, std::strlen(kPassword)) != 0) {
            state.SkipWithError("refused");
            return;
        }
    }
}
BENCHMARK(BM_BareHashVerify)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A result of 1 means it was already initialised and is fine; only a negative value is a
    // failure.
    if (sodium_init() < 0)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
