// The backup of a data folder whose embedded database holds
// ORVELA_BACKUP_BENCH_MB megabytes (500 unless set): the screen's backup
// (online copy of the database, one streamed zip), beside Debian's sqlite3
// ".backup" followed by zip at the same level, of the same folder in the
// same run.
#include "BaseDatos.h"

#include "G.h"

#include "CAdo.h"
#include "Q4Controls/CEntry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

int megabytes()
{
    const int mb = qEnvironmentVariableIntValue("ORVELA_BACKUP_BENCH_MB");
    return mb > 0 ? mb : 500;
}

struct Folder
{
    QTemporaryDir dir;
    QString root;
    QString db;
    std::unique_ptr<BaseDatos> screen;

    Folder()
    {
        root = dir.filePath(QStringLiteral("Orvela"));
        QDir().mkpath(root + QStringLiteral("/Data/Pics"));
        QDir().mkpath(root + QStringLiteral("/Data/Docs"));
        db = root + QStringLiteral("/Data/Orvela.mdb");
        // Rows of half text, half random bytes: neither all compressible nor none.
        sqlite3* h = nullptr;
        sqlite3_open(db.toUtf8().constData(), &h);
        const QByteArray fill = QStringLiteral(
            "CREATE TABLE Datos (nId INTEGER PRIMARY KEY, sTexto TEXT, bDatos BLOB);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO Datos (sTexto, bDatos) SELECT printf('%08d Texto de la fila de prueba %s', i, "
            "hex(randomblob(200))), randomblob(500) FROM n;")
                                    .arg(qint64(megabytes()) * 1024 * 1024 / 1000)
                                    .toUtf8();
        sqlite3_exec(h, fill.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(h);
        for (int i = 0; i < 50; ++i) {
            QFile f(root + QStringLiteral("/Data/Docs/carta%1.odt").arg(i));
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(20000, char('a' + i % 26)));
        }
        CAdo& ado = G::Ado();
        ado.setLang(QStringLiteral("es"));
        ado.Setup(0, db);
        G::gsRootPath = root;
        G::gsDataPath = root + QStringLiteral("/Data");
        G::gsIniPath = root + QStringLiteral("/Data/Orvela.ini");
        G::ControlsEntry().Setup(QCoreApplication::instance(), nullptr, &G::Forms(), G::gsIniPath, &ado);
        screen = std::make_unique<BaseDatos>();
        screen->findChild<QLineEdit*>(QStringLiteral("txtRutaDestino_TX"))->setText(dir.filePath(QStringLiteral("Backup")));
    }
};

std::unique_ptr<Folder> g_folder;

Folder& folder()
{
    if (!g_folder)
        g_folder = std::make_unique<Folder>();
    return *g_folder;
}

void BM_BackupScreen(benchmark::State& state)
{
    Folder& f = folder();
    for (auto _ : state) {
        if (f.screen->Copiar().isEmpty())
            state.SkipWithError("the backup failed");
    }
}

void BM_Sqlite3BackupPlusZip(benchmark::State& state)
{
    Folder& f = folder();
    const QString work = f.dir.filePath(QStringLiteral("Tools"));
    for (auto _ : state) {
        QDir(work).removeRecursively();
        QDir().mkpath(work + QStringLiteral("/Orvela/Data"));
        const QString copy = work + QStringLiteral("/Orvela/Data/Orvela.mdb");
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {f.db, QStringLiteral(".backup '") + copy + QStringLiteral("'")});
        sqlite.waitForFinished(-1);
        const QString zip = work + QStringLiteral("/out.zip");
        QProcess data;
        data.setWorkingDirectory(f.dir.path());
        data.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-6"), zip,
                                           QStringLiteral("Orvela/Data"), QStringLiteral("-x"),
                                           QStringLiteral("Orvela/Data/Orvela.mdb*")});
        data.waitForFinished(-1);
        QProcess db;
        db.setWorkingDirectory(work);
        db.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-6"), zip,
                                         QStringLiteral("Orvela/Data/Orvela.mdb")});
        db.waitForFinished(-1);
        if (sqlite.exitCode() != 0 || data.exitCode() != 0 || db.exitCode() != 0)
            state.SkipWithError("sqlite3 or zip failed");
    }
}

} // namespace

BENCHMARK(BM_BackupScreen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sqlite3BackupPlusZip)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_folder.reset();
    return 0;
}
