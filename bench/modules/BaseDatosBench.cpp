// The backup of a data folder whose embedded database holds
// ORVELA_BACKUP_BENCH_MB megabytes (500 unless set): the screen's backup
// (online copy of the database, one streamed zip), beside Debian's sqlite3
// ".backup" followed by zip at the same level, of the same folder in the
// same run. With --server the data folder's clinic is a database of that
// size on the test cluster (ORVELA_TEST_PG_PORT names it): the screen's
// backup (dump into the folder, one streamed zip) beside pg_dump -Fc plus
// zip at the same level.
#include "BenchMain.h"
#include "BenchServer.h"
#include "BaseDatos.h"

#include "G.h"

#include "AdoConnection.h"
#include "CAdo.h"
#include "Q4Controls/CEntry.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>


#include <memory>

namespace {

// Times a backup screen against command-line tools that pack the same generated folder. The first
// benchmark allowed to run builds a Folder, which points G's paths at a temporary directory, fills
// the database and some small documents, and then creates the screen. Each benchmark calls
// runsHere() ahead of folder(), so a skipped one does not pay for the filling. The tools run one
// after another and put their archive in a Tools directory beside the data, so it is not packed
// into itself. g_server must be set before the folder is built, since it chooses the engine.
int megabytes()
{
    // An unset or non-numeric variable reads as 0, so it falls back to 500 just as zero and
    // negative values do.
    const int mb = qEnvironmentVariableIntValue("ORVELA_BACKUP_BENCH_MB");
    return mb > 0 ? mb : 500;
}

bool g_server = false;

// dir is declared first and so destroyed last: the screen is gone before the temporary directory
// is removed.
struct Folder
{
    QTemporaryDir dir;
    QString root;
    // Path of the embedded database; stays empty when the rows are on the server.
    QString db;
    std::unique_ptr<BaseDatos> screen;

    Folder()
    {
        root = dir.filePath(QStringLiteral("Orvela"));
        QDir().mkpath(root + QStringLiteral("/Data/Pics"));
        QDir().mkpath(root + QStringLiteral("/Data/Docs"));
        // Counts about 1000 bytes a row, so 500 MB gives 524,288 rows. The cast comes before the
        // product because an int would overflow from 2048 MB on.
        const qint64 rows = qint64(megabytes()) * 1024 * 1024 / 1000;
        CAdo& ado = G::Ado();
        ado.setLang(QStringLiteral("es"));
        // The paths are set before the filling because fillServer writes its settings to
        // gsIniPath, inside the Data folder made above.
        G::gsRootPath = root;
        G::gsDataPath = root + QStringLiteral("/Data");
        G::gsIniPath = root + QStringLiteral("/Data/Orvela.ini");
        if (g_server)
            fillServer(rows);
        else
            fillFile(rows);
        // Fifty files of 20,000 bytes, each a single repeated letter, add about 1 MB that
        // compresses to almost nothing. The letters start over at a with file 26.
        for (int i = 0; i < 50; ++i) {
            QFile f(root + QStringLiteral("/Data/Docs/carta%1.odt").arg(i));
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(20000, char('a' + i % 26)));
        }
        // Comes after the filling, when the data object is connected and, on the server, the ini
        // file is written.
        G::ControlsEntry().Setup(QCoreApplication::instance(), nullptr, &G::Forms(), G::gsIniPath, &ado);
        screen = std::make_unique<BaseDatos>();
        // The destination lies beside the Orvela folder and not in it, so a finished backup does
        // not become part of the next one.
        screen->findChild<QLineEdit*>(QStringLiteral("txtRutaDestino_TX"))->setText(dir.filePath(QStringLiteral("Backup")));
    }

    // Rows of half text, half random bytes: neither all compressible nor none.
    void fillFile(qint64 rows)
    {
        db = root + QStringLiteral("/Data/Orvela.mdb");
        sqlite3* h = nullptr;
        sqlite3_open(db.toUtf8().constData(), &h);
        // A row carries 436 characters of text, 400 of them random hex, and 500 random bytes. The
        // single arg() fills %1 with the row count and leaves printf's own %08d and %s to SQLite.
        const QByteArray fill = QStringLiteral(
            "CREATE TABLE Datos (nId INTEGER PRIMARY KEY, sTexto TEXT, bDatos BLOB);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO Datos (sTexto, bDatos) SELECT printf('%08d Texto de la fila de prueba %s', i, "
            "hex(randomblob(200))), randomblob(500) FROM n;")
                                    .arg(rows)
                                    .toUtf8();
        sqlite3_exec(h, fill.constData(), nullptr, nullptr, nullptr);
        // The handle that filled the file is closed before the data object opens it.
        sqlite3_close(h);
        G::Ado().Setup(0, db);
    }

    // The same rows on the server; the installation's settings name it and
    // its administrator login, as the screen's dump reads them.
    void fillServer(qint64 rows)
    {
        BenchServer& s = server();
        // Uses exec() and not admin(), so the server's reason is printed before qFatal ends the
        // run.
        if (!s.exec(QStringLiteral("postgres"),
                    QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'").arg(s.database)))
            qFatal("cannot create the benchmark's database");
        s.created = true;
        // Joins md5 values of 32 hex digits each: 13 make 416 characters of text, and 32 make 1024
        // digits, or 512 bytes once decoded. The term 0 * i adds nothing to the count but ties the
        // subquery to the outer row; without it PostgreSQL could work it out once and give every
        // row the same value.
        const QString random = QStringLiteral(
            "(SELECT string_agg(md5(random()::text || k), '') FROM generate_series(1, %1 + 0 * i) AS r(k))");
        s.exec(s.database,
               QStringLiteral("CREATE TABLE Datos (nId serial PRIMARY KEY, sTexto text, bDatos bytea);"
                              "INSERT INTO Datos (sTexto, bDatos) SELECT format('%s Texto de la fila de prueba %s', "
                              "lpad(i::text, 8, '0'), %2), decode(%3, 'hex') FROM generate_series(1, %1) AS g(i);")
                   .arg(rows)
                   .arg(random.arg(13), random.arg(32)));
        const QString servidor = s.host + QLatin1Char(',') + s.port;
        QFile ini(G::gsIniPath);
        ini.open(QIODevice::WriteOnly);
        ini.write((QStringLiteral("[Database]\nMdfServer=") + servidor + QStringLiteral("\nMdfCatalog=") + s.database
                   + QStringLiteral("\nMdfAdminUsr=") + s.user + QStringLiteral("\nMdfAdminPwd=") + s.password
                   + QStringLiteral("\n"))
                      .toUtf8());
        // Closing writes out what is still buffered, so whoever reads the settings next finds them
        // complete.
        ini.close();
        if (!G::Ado().Setup(1, s.database + QLatin1Char('|') + servidor, s.user, s.password))
            qFatal("no connection to the benchmark's database");
    }
};

std::unique_ptr<Folder> g_folder;

// Builds the folder on the first call; later benchmarks work on the same data.
Folder& folder()
{
    if (!g_folder)
        g_folder = std::make_unique<Folder>();
    return *g_folder;
}

// The file's pair runs without --server, the server's pair with it.
bool runsHere(benchmark::State& state, bool onServer)
{
    if (onServer != g_server) {
        state.SkipWithError(onServer ? "the server's pair runs with --server" : "the file's pair runs without --server");
        return false;
    }
    if (onServer && server().port.isEmpty()) {
        state.SkipWithError("ORVELA_TEST_PG_PORT is not set: the server's pair needs the test cluster");
        return false;
    }
    return true;
}

void BM_BackupScreen(benchmark::State& state)
{
    // Passing g_server itself makes the engine check agree in either mode, so this benchmark runs
    // beside whichever tool pair is active.
    if (!runsHere(state, g_server))
        return;
    Folder& f = folder();
    for (auto _ : state) {
        // An empty result from Copiar() counts as a failed backup.
        if (f.screen->Copiar().isEmpty())
            state.SkipWithError("the backup failed");
    }
}

void BM_Sqlite3BackupPlusZip(benchmark::State& state)
{
    if (!runsHere(state, false))
        return;
    Folder& f = folder();
    const QString work = f.dir.filePath(QStringLiteral("Tools"));
    for (auto _ : state) {
        // zip adds to an archive that already exists, so each round starts from an empty
        // directory. The cleaning is part of the measured time.
        QDir(work).removeRecursively();
        QDir().mkpath(work + QStringLiteral("/Orvela/Data"));
        // The copy repeats the path Orvela/Data below Tools, so that its entry in the archive gets
        // the same name as the live file would have.
        const QString copy = work + QStringLiteral("/Orvela/Data/Orvela.mdb");
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {f.db, QStringLiteral(".backup '") + copy + QStringLiteral("'")});
        // -1 waits without limit, where the default of 30 seconds could cut off a large copy. The
        // copy must be complete before it is zipped.
        sqlite.waitForFinished(-1);
        const QString zip = work + QStringLiteral("/out.zip");
        QProcess data;
        data.setWorkingDirectory(f.dir.path());
        // Packs the folder without the live database. No shell is involved, so zip itself matches
        // the pattern, whose star also covers side files such as a journal.
        data.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-6"), zip,
                                           QStringLiteral("Orvela/Data"), QStringLiteral("-x"),
                                           QStringLiteral("Orvela/Data/Orvela.mdb*")});
        data.waitForFinished(-1);
        QProcess db;
        db.setWorkingDirectory(work);
        // Run from Tools, this adds the copied database to the archive that the previous zip made.
        db.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-6"), zip,
                                         QStringLiteral("Orvela/Data/Orvela.mdb")});
        db.waitForFinished(-1);
        if (sqlite.exitCode() != 0 || data.exitCode() != 0 || db.exitCode() != 0)
            state.SkipWithError("sqlite3 or zip failed");
    }
}

// The dump written into the data folder, as the screen's is, then the
// whole folder zipped at zip's default level, the deflate level of the
// screen's zip.
void BM_PgDumpPlusZip(benchmark::State& state)
{
    if (!runsHere(state, true))
        return;
    Folder& f = folder();
    BenchServer& s = server();
    const QString work = f.dir.filePath(QStringLiteral("Tools"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // pg_dump takes the password from its environment and so does not stop to ask for one. The
    // variable is set for this child process alone.
    env.insert(QStringLiteral("PGPASSWORD"), s.password);
    for (auto _ : state) {
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        QProcess dump;
        dump.setProcessEnvironment(env);
        // The dump goes into the Data folder so that the zip below picks it up; each round
        // overwrites the one before.
        dump.start(QStringLiteral("pg_dump"),
                   {QStringLiteral("-Fc"), QStringLiteral("-h"), s.host, QStringLiteral("-p"), s.port,
                    QStringLiteral("-U"), s.user, QStringLiteral("-f"), f.root + QStringLiteral("/Data/db.bak"),
                    s.database});
        dump.waitForFinished(-1);
        QProcess zip;
        // Starting from the directory above Orvela keeps the entry names relative, as Orvela/Data
        // and what lies below it.
        zip.setWorkingDirectory(f.dir.path());
        zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-6"),
                                          work + QStringLiteral("/out.zip"), QStringLiteral("Orvela/Data")});
        zip.waitForFinished(-1);
        if (dump.exitCode() != 0 || zip.exitCode() != 0)
            state.SkipWithError("pg_dump or zip failed");
    }
}

} // namespace

// A fixed count of three replaces the library's search for an iteration count, which would repeat
// work over hundreds of megabytes.
BENCHMARK(BM_BackupScreen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sqlite3BackupPlusZip)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PgDumpPlusZip)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first function runs before any benchmark, so g_server is settled when the folder is built.
// The second destroys the screen and the temporary directory while the application still exists.
int main(int argc, char** argv)
{
    return RunModuleBenchmarks(
        argc, argv, [] { g_server = true; },
        [] { g_folder.reset(); });
}
