// The backup of the data folder: its name from the clock, what the zip
// holds as outside tools read it, the embedded database copied whole and
// sound, the folder and zip this user's only, and a failure that leaves no
// zip and says so.
#include "ConfiguracionFixture.h"

#include "BaseDatos.h"
#include "Configuracion.h"

#include "G.h"

#include "CAdo.h"
#include "ProcessLife.h"
#include "SuiteWindows.h"
#include "SuiteWindows_p.h"
#include "TestDatabases.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs a tool to its end and returns its output, with errors mixed in, so that a failed check can
// print them. The wait is at most 60 seconds. The exit code is written only when the caller passes
// a place for it.
QString run(const QString& program, const QStringList& args, int* code = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(60000);
    if (code)
        *code = p.exitCode();
    return QString::fromUtf8(p.readAll());
}

// Owner, group and others (Qt's "user" bits repeat the owner's).
const QFile::Permissions kPosixBits = QFile::Permissions(0x7077);

// The -cmd option loads the extension before the statement runs. Errors come back as text too, so
// comparing with "ok" or with an empty string also catches a statement that failed.
QString sqlite(const QString& db, const QString& sql)
{
    return run(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".load ") + QStringLiteral(JET_EXTENSION), db, sql});
}

// The tests judge a backup with unzip, sqlite3 and pg_restore, not with the program's own reading
// code.
class CopiaSeguridad : public ConfiguracionFixture
{
protected:
    // Returns null when the screen did not open, so callers assert on the result before using it.
    BaseDatos* open()
    {
        openProgram();
        m_tree->MuestraNodo(QStringLiteral("Base de Datos"));
        settle();
        auto* b = qobject_cast<BaseDatos*>(m_tree->Pantalla(QStringLiteral("BaseDatos")));
        // The clock is fixed at 31 December 2024, 18:30, which makes the name of the zip
        // predictable and the same for repeated backups.
        if (b)
            b->Ahora = [] { return QDateTime(QDate(2024, 12, 31), QTime(18, 30)); };
        return b;
    }
    // The path is relative to the data folder. Missing parent folders are made and an existing
    // file is overwritten, which lets a test turn v1 into v2.
    static void write(const char* file, const QByteArray& text)
    {
        const QString path = QDir(G::gsDataPath).filePath(QString::fromLatin1(file));
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_P(CopiaSeguridad, TheZipHoldsTheDataFolderUnderTheRootsNameAndTheDatabaseWhole)
{
    // The embedded database is a single file that can be checked after unzipping; the server's
    // dump has its own tests.
    if (GetParam() != 0)
        GTEST_SKIP() << "the embedded database's copy";
    write("Docs/carta.odt", "carta");
    write("Pics/MAS1.jpg", QByteArray(300000, 'p'));
    BaseDatos* b = open();
    ASSERT_NE(b, nullptr);
    const QString backup = QDir(G::gsRootPath).filePath(QStringLiteral("Backup"));
    // The card proposes the Backup folder beside the data, and the test leaves it so.
    EXPECT_EQ(b->findChild<QLineEdit*>(QStringLiteral("txtRutaDestino_TX"))->text(), backup);

    NoticeLog log;
    const QString zip = b->Copiar();
    // The name is "ov" and then year, month, day, hour and minute in two digits each: 24 12 31 18
    // 30.
    ASSERT_EQ(zip, QDir(backup).filePath(QStringLiteral("ov2412311830.zip"))) << log.text().toStdString();
    EXPECT_EQ(b->frm()->Sb_PanelText_Get(1).trimmed(),
              QStringLiteral("Nueva copia: ") + backup + QStringLiteral("/ov2412311830 !"));
    // The mask drops the repeated user bits: a folder open to its owner alone reads 0x7700 and
    // compares as 0x7000. A single group or other bit would make the check fail.
    EXPECT_EQ(QFile::permissions(backup) & kPosixBits, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(QFile::permissions(zip) & kPosixBits, QFile::ReadOwner | QFile::WriteOwner);
    // No half-written file may remain under the temporary name once the zip is in place.
    EXPECT_FALSE(QFile::exists(zip + QStringLiteral(".part")));

    const QString rootName = QDir(G::gsRootPath).dirName();
    const QString listing = run(QStringLiteral("unzip"), {QStringLiteral("-l"), zip});
    // On this engine the data source is the path of the database file.
    const QString dbName = QFileInfo(m_dataSource).fileName();
    for (const QString& entry : {QStringLiteral("/Data/Docs/carta.odt"), QStringLiteral("/Data/Pics/MAS1.jpg"),
                                 QStringLiteral("/Data/") + dbName})
        EXPECT_TRUE(listing.contains(rootName + entry)) << listing.toStdString();
    // A write-ahead log beside the database would mean that the copy depends on a second file; its
    // changes have to be inside the database already.
    EXPECT_FALSE(listing.contains(QStringLiteral("-wal"))) << listing.toStdString();

    // Restored by hand into a fresh place, the database is sound and holds the clinic.
    QTemporaryDir fresh;
    int code = -1;
    run(QStringLiteral("unzip"), {QStringLiteral("-q"), zip, QStringLiteral("-d"), fresh.path()}, &code);
    ASSERT_EQ(code, 0);
    const QString db = QDir(fresh.path()).filePath(rootName + QStringLiteral("/Data/") + dbName);
    // integrity_check walks the whole file and answers "ok" only when it finds no damage; the
    // count then shows that the data came along.
    EXPECT_EQ(sqlite(db, QStringLiteral("PRAGMA integrity_check;")).trimmed(),
              QStringLiteral("ok"));
    EXPECT_EQ(sqlite(db, QStringLiteral("SELECT COUNT(*) FROM Mascotas;")).trimmed(),
              QStringLiteral("4"));

    // A second backup in the same minute replaces the first.
    write("Docs/otra.odt", "otra");
    // The fixed clock gives the same name again, so the new file in the listing proves that the
    // old zip was replaced and not kept.
    EXPECT_EQ(b->Copiar(), zip);
    EXPECT_TRUE(run(QStringLiteral("unzip"), {QStringLiteral("-l"), zip}).contains(QStringLiteral("otra.odt")));
}

// Another program keeps committing pairs of rows (one in each table) while
// the backup runs: the copy is sound and holds whole transactions only.
TEST_P(CopiaSeguridad, ABackupTakenWhileAnotherConnectionWritesHoldsAConsistentDatabase)
{
    if (GetParam() != 0)
        GTEST_SKIP() << "the embedded database's copy";
    const QString live = m_dataSource;
    // sqlite() returns errors as text, so an empty answer means that both tables were made.
    ASSERT_EQ(sqlite(live, QStringLiteral("CREATE TABLE CargaA(n INTEGER); CREATE TABLE CargaB(n INTEGER);")).trimmed(),
              QString());
    QTemporaryDir work;
    const QString script = QDir(work.path()).filePath(QStringLiteral("writer.sql"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The writer waits up to ten seconds for a lock; without this it would get an error
        // whenever the backup holds the database.
        f.write(".timeout 10000\n");
        // Both inserts of a transaction carry the same number, so in any committed state the two
        // tables have equal counts and equal maximums. There are 20000 of them to keep the writer
        // busy for longer than the backup takes.
        for (int i = 1; i <= 20000; ++i)
            f.write(QByteArrayLiteral("BEGIN IMMEDIATE; INSERT INTO CargaA VALUES(") + QByteArray::number(i)
                    + QByteArrayLiteral("); INSERT INTO CargaB VALUES(") + QByteArray::number(i)
                    + QByteArrayLiteral("); COMMIT;\n"));
    }
    QProcess writer;
    writer.setStandardInputFile(script);
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Discarded, so that the writer cannot stall on output that is not read.
    writer.setStandardOutputFile(QProcess::nullDevice());
    writer.start(QStringLiteral("sqlite3"), {live});
    ASSERT_TRUE(writer.waitForStarted());
    auto written = [&live] { return sqlite(live, QStringLiteral("SELECT COUNT(*) FROM CargaB;")).trimmed().toInt(); };
    QElapsedTimer waited;
    waited.start();
    // The backup starts only after a first pair is committed. Otherwise two empty tables would
    // agree with each other and prove nothing.
    while (written() == 0 && waited.elapsed() < 20000)
        QThread::msleep(10);
    ASSERT_GT(written(), 0);

    BaseDatos* b = open();
    ASSERT_NE(b, nullptr);
    NoticeLog log;
    const QString zip = b->Copiar();
    // Read before the kill, which would otherwise hide whether the writer was still at work when
    // Copiar returned.
    const bool overlapped = writer.state() == QProcess::Running;
    writer.kill();
    writer.waitForFinished();
    ASSERT_FALSE(zip.isEmpty()) << log.text().toStdString();
    EXPECT_TRUE(overlapped) << "the writer ended before the backup did";

    QTemporaryDir fresh;
    int code = -1;
    run(QStringLiteral("unzip"), {QStringLiteral("-q"), zip, QStringLiteral("-d"), fresh.path()}, &code);
    ASSERT_EQ(code, 0);
    const QString db = QDir(fresh.path()).filePath(QDir(G::gsRootPath).dirName() + QStringLiteral("/Data/")
                                                   + QFileInfo(live).fileName());
    EXPECT_EQ(sqlite(db, QStringLiteral("PRAGMA integrity_check;")).trimmed(), QStringLiteral("ok"));
    // Each line reads count|maximum. A copy cut in the middle of a transaction could give 501|501
    // for the first table and 500|500 for the second; whole transactions give two equal lines.
    const QStringList counts =
        sqlite(db, QStringLiteral("SELECT COUNT(*), MAX(n) FROM CargaA; SELECT COUNT(*), MAX(n) FROM CargaB;"))
            .trimmed()
            .split(QLatin1Char('\n'));
    ASSERT_EQ(counts.size(), 2) << counts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(counts[0], counts[1]);
    // Equal lines could also come from empty tables, so at least one pair must have reached the
    // copy.
    EXPECT_GT(counts[0].section(QLatin1Char('|'), 0, 0).toInt(), 0);
    EXPECT_EQ(sqlite(db, QStringLiteral("SELECT COUNT(*) FROM Mascotas;")).trimmed(), QStringLiteral("4"));
}

TEST_P(CopiaSeguridad, OnTheServerTheDumpIsWrittenIntoTheDataFolderAndZipped)
{
    if (GetParam() != 1)
        GTEST_SKIP() << "the server's dump";
    // On the server the data source is "database|server"; the second section takes everything
    // after the first bar.
    const QString database = m_dataSource.section(QLatin1Char('|'), 0, 0);
    const QString server = m_dataSource.section(QLatin1Char('|'), 1);
    // Here the settings file names an administrator login for the dump, while the next test does
    // without one.
    write("Orvela.ini", (QStringLiteral("[Database]\nMdfServer=") + server + QStringLiteral("\nMdfCatalog=") + database
                         + QStringLiteral("\nMdfAdminUsr=") + m_dbUser + QStringLiteral("\nMdfAdminPwd=") + m_dbPassword
                         + QStringLiteral("\n"))
                            .toUtf8());
    BaseDatos* b = open();
    ASSERT_NE(b, nullptr);
    NoticeLog log;
    const QString zip = b->Copiar();
    ASSERT_FALSE(zip.isEmpty()) << log.text().toStdString();
    const QString entry = QDir(G::gsRootPath).dirName() + QStringLiteral("/Data/db.bak");
    EXPECT_TRUE(run(QStringLiteral("unzip"), {QStringLiteral("-l"), zip}).contains(entry));
    QTemporaryDir fresh;
    int code = -1;
    // Naming the entry extracts the dump alone, under its full path inside the zip.
    run(QStringLiteral("unzip"), {QStringLiteral("-q"), zip, entry, QStringLiteral("-d"), fresh.path()}, &code);
    ASSERT_EQ(code, 0);
    // With --list pg_restore reads only the archive's table of contents, so the dump is checked
    // without a database to restore into.
    const QString listing = run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), QDir(fresh.path()).filePath(entry)}, &code);
    EXPECT_EQ(code, 0) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("Mascotas"))) << listing.toStdString();
}

// The server set up as a clinic sets it up, with the settings tool and
// nothing else: the backup signs in with the tool's login (the database's
// owner), and its dump restores with the server's own tool into a new
// database.
TEST_P(CopiaSeguridad, OnTheServerTheBackupNeedsOnlyTheSettingsToolsLoginAndRestoresWithPgRestore)
{
    if (GetParam() != 1)
        GTEST_SKIP() << "the server's dump";
    const QString database = m_dataSource.section(QLatin1Char('|'), 0, 0);
    const QString server = m_dataSource.section(QLatin1Char('|'), 1);
    const QString tool = QDir(G::gsRootPath).filePath(QStringLiteral("Exe/DbServidor"));
    // QFile::copy does not overwrite, so a file already at that place has to go first.
    QFile::remove(tool);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_DBSERVIDOR_PROGRAM), tool));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The copied program runs from another folder and needs to be told where the libraries of the
    // build are.
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(ORVELA_BUILD_LIBRARIES));
    QProcess settings;
    settings.setProcessEnvironment(env);
    settings.setProcessChannelMode(QProcess::MergedChannels);
    settings.start(tool, {server, database, m_dbUser});
    ASSERT_TRUE(settings.waitForStarted());
    // The password goes in through standard input, where a list of processes does not show it;
    // closing the channel tells the tool that no more is coming.
    settings.write(m_dbPassword.toUtf8() + "\n");
    settings.closeWriteChannel();
    ASSERT_TRUE(settings.waitForFinished(30000));
    ASSERT_EQ(settings.exitCode(), 0) << settings.readAll().toStdString();
    QFile ini(G::gsIniPath);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Without this the backup might succeed through an administrator login, and the test would not
    // show that the tool's own login is enough.
    ASSERT_FALSE(ini.readAll().contains("MdfAdmin"));

    BaseDatos* b = open();
    ASSERT_NE(b, nullptr);
    NoticeLog log;
    const QString zip = b->Copiar();
    ASSERT_FALSE(zip.isEmpty()) << log.text().toStdString();
    const QString entry = QDir(G::gsRootPath).dirName() + QStringLiteral("/Data/db.bak");
    QTemporaryDir fresh;
    int code = -1;
    run(QStringLiteral("unzip"), {QStringLiteral("-q"), zip, entry, QStringLiteral("-d"), fresh.path()}, &code);
    ASSERT_EQ(code, 0);

    const TestDatabases::PgServer pg = TestDatabases::pgServer();
    // The dump goes into a new database, so the rows counted below can come from nowhere else.
    const QString target = TestDatabases::newPgDatabase();
    QProcess restore;
    QProcessEnvironment withPassword = env;
    // pg_restore takes the password from this variable and so does not stop to ask for it.
    withPassword.insert(QStringLiteral("PGPASSWORD"), m_dbPassword);
    restore.setProcessEnvironment(withPassword);
    restore.setProcessChannelMode(QProcess::MergedChannels);
    // Ownership commands are left out, so the restoring user owns what is made. Without
    // --exit-on-error pg_restore would go on after a failed statement.
    restore.start(QStringLiteral("pg_restore"),
                  {QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"), QStringLiteral("-h"), pg.host,
                   QStringLiteral("-p"), QString::number(pg.port), QStringLiteral("-U"), pg.user,
                   QStringLiteral("-d"), target, QDir(fresh.path()).filePath(entry)});
    ASSERT_TRUE(restore.waitForFinished(60000));
    ASSERT_EQ(restore.exitCode(), 0) << restore.readAll().toStdString();
    // A connection of its own, apart from the session's, and closed at the end so that it does not
    // hold the new database open.
    CAdo restored;
    ASSERT_TRUE(restored.Setup(1, target + QLatin1Char('|') + server, m_dbUser, m_dbPassword));
    EXPECT_EQ(restored.GetCount(QStringLiteral("Mascotas")), 4);
    restored.Connection(cn_CloseAndDestroy);
}

TEST_P(CopiaSeguridad, AFailureStopsWithOperationCancelledAndLeavesNoZip)
{
    // The screen is opened while everything is still in order; only then is the failure prepared,
    // so that it meets Copiar and not the opening.
    BaseDatos* b = open();
    ASSERT_NE(b, nullptr);
    if (GetParam() == 1) {
        // A server dump refused (no administrator login for it).
        write("Orvela.ini", "[Database]\nMdfServer=127.0.0.1:1\nMdfCatalog=Nada\n");
        // An older dump lies ready in the data folder. When the new one fails, it must not be
        // zipped as if it were today's.
        write("db.bak", "the previous dump");
    } else {
        // A target that cannot be a folder.
        QFile blocker(QDir(G::gsRootPath).filePath(QStringLiteral("Backup")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    NoticeLog log;
    EXPECT_TRUE(b->Copiar().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Operación cancelada"))) << log.text().toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Se ha producido un fallo."))) << log.text().toStdString();
    EXPECT_FALSE(b->frm()->Sb_PanelText_Get(1).contains(QStringLiteral("Nueva copia")));
    // The pattern also matches names such as ".zip.part", so an unfinished zip counts as a
    // leftover.
    EXPECT_TRUE(QDir(QDir(G::gsRootPath).filePath(QStringLiteral("Backup")))
                    .entryList({QStringLiteral("*.zip*")}, QDir::Files)
                    .isEmpty());
}

// A zip made by hand with entries of those names.
QString handZip(const QString& folder, const QStringList& names)
{
    QTemporaryDir work;
    for (const QString& n : names) {
        QDir().mkpath(QFileInfo(QDir(work.path()).filePath(n)).path());
        QFile f(QDir(work.path()).filePath(n));
        f.open(QIODevice::WriteOnly);
        f.write("hostile");
    }
    const QString zip = QDir(folder).filePath(QStringLiteral("hand.zip"));
    // zip runs inside the work folder and gets relative names, so the entries carry exactly the
    // names asked for.
    QProcess p;
    p.setWorkingDirectory(work.path());
    p.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), zip} + names);
    p.waitForFinished();
    return zip;
}

TEST_P(CopiaSeguridad, ARestoreTakesOnlyTheDataFolderOfABackupAndOnlyOnTheEmbeddedEngine)
{
    BaseDatos* b = open();
    ASSERT_NE(b, nullptr);
    // The runtime folder is the test's own and open to its owner alone, so programs running in the
    // real session do not influence the restore.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    bool asked = false;
    // Replaces the file dialog. It notes that it was called and returns an empty name, as when the
    // user chooses nothing.
    b->ElegirCopia = [&asked](QWidget*) {
        asked = true;
        return QString();
    };
    if (GetParam() == 1) {
        EXPECT_FALSE(b->Restaurar());
        // On the server the refusal comes before the user is asked for a file.
        EXPECT_FALSE(asked);
        EXPECT_EQ(b->frm()->Sb_PanelText_Get(1).trimmed(),
                  QString::fromUtf8("Esta operación sólo puede realizarse para Access."));
        return;
    }
    write("Docs/carta.odt", "v1");
    const QString zip = b->Copiar();
    ASSERT_FALSE(zip.isEmpty());
    // After the backup one file is changed and another added. A true restore must undo both:
    // carta.odt goes back to v1 and nueva.odt disappears.
    write("Docs/carta.odt", "v2");
    write("Docs/nueva.odt", "new");

    // Entries outside the data folder: nothing is extracted anywhere.
    const QString rootName = QDir(G::gsRootPath).dirName();
    QTemporaryDir hostile;
    const QString outside = QDir(G::gsRootPath).filePath(QStringLiteral("Exe/pwned"));
    // The first zip mixes an acceptable entry with one under another root's name; the second has
    // the right root but its Exe folder.
    for (const QStringList& names : {QStringList{rootName + QStringLiteral("/Data/Docs/ok.odt"), QStringLiteral("Otra/Data/x")},
                                     QStringList{rootName + QStringLiteral("/Exe/pwned")}}) {
        const QString bad = handZip(hostile.path(), names);
        b->ElegirCopia = [bad](QWidget*) { return bad; };
        NoticeLog log;
        EXPECT_FALSE(b->Restaurar());
        EXPECT_TRUE(log.contains(QStringLiteral("La copia contiene archivos fuera de la carpeta de datos:")))
            << log.text().toStdString();
        EXPECT_FALSE(QFile::exists(outside));
        // Not even the acceptable entry may be extracted: one wrong name refuses the whole zip.
        EXPECT_FALSE(QFile::exists(QDir(G::gsDataPath).filePath(QStringLiteral("Docs/ok.odt"))));
        // zip adds to an archive that already exists, and both passes use the same file name;
        // without this the second zip would still hold the entries of the first.
        QFile::remove(bad);
    }

    b->ElegirCopia = [zip](QWidget*) { return zip; };
    NoticeLog log;
    // A completed restore ends the program, so the exception is the sign of success here.
    EXPECT_THROW(b->Restaurar(), ProgramEnded);
    QFile carta(QDir(G::gsDataPath).filePath(QStringLiteral("Docs/carta.odt")));
    ASSERT_TRUE(carta.open(QIODevice::ReadOnly));
    EXPECT_EQ(carta.readAll(), QByteArray("v1"));
    EXPECT_FALSE(QFile::exists(QDir(G::gsDataPath).filePath(QStringLiteral("Docs/nueva.odt"))));
    // The session's connection has to answer again on the restored database.
    EXPECT_EQ(G::Ado().GetCount(QStringLiteral("Mascotas")), 4);
    qunsetenv("XDG_RUNTIME_DIR");
}

// The backup's database spoilt in the ways a copy gets spoilt: each is
// refused before anything is replaced, and the data stays as it was.
TEST_P(CopiaSeguridad, ADamagedBackupIsRefusedAndTheDataStaysAsItWas)
{
    if (GetParam() != 0)
        GTEST_SKIP() << "a restore is for the embedded engine only";
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    BaseDatos* b = open();
    ASSERT_NE(b, nullptr);
    write("Docs/carta.odt", "v1");
    const QString zip = b->Copiar();
    ASSERT_FALSE(zip.isEmpty());
    // The backup holds v1 and the live folder v2, so reading v2 after each attempt shows that
    // nothing was replaced.
    write("Docs/carta.odt", "v2");

    const QString entry = QDir(G::gsRootPath).dirName() + QStringLiteral("/Data/") + QFileInfo(m_dataSource).fileName();
    // Each spoiler gets the unzipped database as a file not yet opened; resize and remove work on
    // its name alone.
    struct Damage
    {
        const char* name;
        std::function<void(QFile&)> spoil;
    };
    const Damage damages[] = {
        {"truncated", [](QFile& f) { f.resize(f.size() / 2); }},
        {"emptied", [](QFile& f) { f.resize(0); }},
        {"missing", [](QFile& f) { f.remove(); }},
        {"random",
         [](QFile& f) {
             // The noise has the length of the real file, so the size alone does not give it away.
             QByteArray noise(int(f.size()), Qt::Uninitialized);
             for (char& c : noise)
                 c = char(QRandomGenerator::global()->generate());
             f.open(QIODevice::WriteOnly);
             f.write(noise);
         }},
        {"zeroed pages",
         [](QFile& f) {
             f.open(QIODevice::ReadWrite);
             // An SQLite header keeps the page size in bytes 16 and 17, high byte first: 0x10 and
             // 0x00 give 4096. The write starts after the first page and clears four, bytes 4096
             // to 20479 in that case, so the header stays good and the damage shows only on a
             // closer check.
             const QByteArray header = f.read(18);
             const int pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
             f.seek(pageSize);
             f.write(QByteArray(pageSize * 4, '\0'));
         }},
    };
    for (const Damage& d : damages) {
        // Each kind of damage starts from a fresh extraction and so does not add to the one
        // before.
        QTemporaryDir work;
        int code = -1;
        run(QStringLiteral("unzip"), {QStringLiteral("-q"), zip, QStringLiteral("-d"), work.path()}, &code);
        ASSERT_EQ(code, 0);
        {
            // The inner block closes the file, and with that writes out its buffer, before zip
            // reads it.
            QFile db(QDir(work.path()).filePath(entry));
            d.spoil(db);
        }
        const QString bad = QDir(work.path()).filePath(QStringLiteral("bad.zip"));
        QProcess p;
        p.setWorkingDirectory(work.path());
        // Only the root's folder is packed, which keeps bad.zip out of itself. The D leaves out
        // entries for folders, so the zip holds files only.
        p.start(QStringLiteral("zip"), {QStringLiteral("-qrD"), bad, QDir(G::gsRootPath).dirName()});
        ASSERT_TRUE(p.waitForFinished());
        ASSERT_EQ(p.exitCode(), 0) << d.name;

        b->ElegirCopia = [bad](QWidget*) { return bad; };
        NoticeLog log;
        EXPECT_FALSE(b->Restaurar()) << d.name;
        EXPECT_TRUE(log.contains(QString::fromUtf8("La copia de seguridad está dañada: se conservan los datos actuales.")))
            << d.name << ": " << log.text().toStdString();
        QFile carta(QDir(G::gsDataPath).filePath(QStringLiteral("Docs/carta.odt")));
        ASSERT_TRUE(carta.open(QIODevice::ReadOnly));
        EXPECT_EQ(carta.readAll(), QByteArray("v2")) << d.name;
        // The first check asks the session's connection, the next one the file on disk through an
        // outside tool: both must still be in order.
        EXPECT_EQ(G::Ado().GetCount(QStringLiteral("Mascotas")), 4) << d.name;
        EXPECT_EQ(sqlite(m_dataSource, QStringLiteral("PRAGMA integrity_check;")).trimmed(), QStringLiteral("ok"));
        // Neither the folder used for unpacking nor a set-aside copy of the data may stay behind
        // after a refusal.
        EXPECT_TRUE(QDir(G::gsRootPath).entryList({QStringLiteral("Restaurar-*"), QStringLiteral("*.anterior")},
                                                  QDir::Dirs | QDir::Hidden)
                        .isEmpty())
            << d.name;
    }

    // A zip that cannot be read names the file and the reason in words.
    QTemporaryDir other;
    const QString noZip = QDir(other.path()).filePath(QStringLiteral("ruido.zip"));
    {
        QFile f(noZip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    const QString gone = QDir(other.path()).filePath(QStringLiteral("no-existe.zip"));
    const QString cut = QDir(other.path()).filePath(QStringLiteral("cortada.zip"));
    {
        QFile whole(zip);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A zip keeps its directory of entries at the end, so the first half alone cannot be
        // opened.
        f.write(whole.read(whole.size() / 2));
    }
    for (const QString& bad : {noZip, gone, cut}) {
        b->ElegirCopia = [bad](QWidget*) { return bad; };
        NoticeLog log;
        EXPECT_FALSE(b->Restaurar());
        const QString text = log.text();
        EXPECT_TRUE(text.contains(QStringLiteral("No se ha podido leer la copia de seguridad."))) << text.toStdString();
        EXPECT_TRUE(text.contains(QFileInfo(bad).fileName())) << text.toStdString();
        // The user is to read a reason, not a bare error number or the library's generic text.
        EXPECT_FALSE(text.contains(QStringLiteral("-10"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Unknown error"))) << text.toStdString();
    }
    qunsetenv("XDG_RUNTIME_DIR");
}

// Another program of the suite still has the data open: the restore stops
// before it touches anything, and this program keeps its connection.
TEST_P(CopiaSeguridad, ARestoreIsRefusedWhileAnotherProgramOfTheSuiteRuns)
{
    if (GetParam() != 0)
        GTEST_SKIP() << "a restore is for the embedded engine only";
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    BaseDatos* b = open();
    ASSERT_NE(b, nullptr);
    // As before, v1 goes into the backup and v2 with nueva.odt stays live; here both must survive.
    write("Docs/carta.odt", "v1");
    const QString zip = b->Copiar();
    ASSERT_FALSE(zip.isEmpty());
    write("Docs/carta.odt", "v2");
    write("Docs/nueva.odt", "new");

    // A real process is needed, because the registry entry carries the pid and start time of
    // something that is running.
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());
    SuiteRegistryRecord record;
    record.entry.pid = other.processId();
    record.entry.program = QStringLiteral("ovClientesMascotas");
    record.entry.title = QStringLiteral("Clientes");
    // A pid can be given out again after a process ends; together with the start time it points to
    // this process only.
    record.startTime = ProcessLife::startTime(record.entry.pid);
    ASSERT_TRUE(record.write());
    // Makes sure that the entry is seen as a running program; otherwise a later failure could not
    // be told from a record that was not recognised.
    ASSERT_TRUE(SuiteWindows::runningProgram(record.entry.pid).has_value());

    b->ElegirCopia = [zip](QWidget*) { return zip; };
    NoticeLog log;
    EXPECT_FALSE(b->Restaurar());
    EXPECT_TRUE(log.contains(QStringLiteral("Cierre los demás programas de Orvela antes de restaurar los datos.")))
        << log.text().toStdString();
    QFile carta(QDir(G::gsDataPath).filePath(QStringLiteral("Docs/carta.odt")));
    ASSERT_TRUE(carta.open(QIODevice::ReadOnly));
    EXPECT_EQ(carta.readAll(), QByteArray("v2"));
    EXPECT_TRUE(QFile::exists(QDir(G::gsDataPath).filePath(QStringLiteral("Docs/nueva.odt"))));
    // The refusal comes before any unpacking, so there are no work folders to find.
    EXPECT_TRUE(QDir(G::gsRootPath).entryList({QStringLiteral("Restaurar-*"), QStringLiteral("*.anterior")},
                                              QDir::Dirs | QDir::Hidden)
                    .isEmpty());
    EXPECT_EQ(G::Ado().GetCount(QStringLiteral("Mascotas")), 4);

    // The entry and the process are removed together, so that neither reaches a later test.
    SuiteRegistryRecord::removeFiles(record.entry.pid);
    other.kill();
    other.waitForFinished();
    qunsetenv("XDG_RUNTIME_DIR");
}

// A backup taken on a root whose settings name other folders, restored
// while a program of yet another root runs: the restore goes ahead, and the
// root keeps its own settings.
TEST_P(CopiaSeguridad, ARestoreKeepsThisRootsSettingsAndIgnoresAnotherRootsPrograms)
{
    if (GetParam() != 0)
        GTEST_SKIP() << "a restore is for the embedded engine only";
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    BaseDatos* b = open();
    ASSERT_NE(b, nullptr);
    // These settings go into the backup and name a data folder that is not this root's. Restored
    // as they are, they would point the program at the other place.
    const QByteArray otherRoots = "[Database]\nDataPath=/srv/otra/Orvela/Data\n";
    const QByteArray ownSettings = "[Database]\nDataPath=" + G::gsDataPath.toUtf8() + "\n[Console]\nUser=Admin\n";
    write("Orvela.ini", otherRoots);
    write("Docs/carta.odt", "v1");
    const QString zip = b->Copiar();
    ASSERT_FALSE(zip.isEmpty());
    // The live settings are replaced only after the backup, so that the zip and the root differ
    // and the final comparison can tell which of them was kept.
    write("Orvela.ini", ownSettings);
    write("Docs/carta.odt", "v2");

    QTemporaryDir otherRoot;
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());
    SuiteRegistryRecord record;
    record.entry.pid = other.processId();
    record.entry.program = QStringLiteral("ovClientesMascotas");
    // The folder is what sets this program apart from the one in the previous test: it lies under
    // another root, so it does not have this data open.
    record.entry.folder = otherRoot.path() + QStringLiteral("/Exe");
    record.startTime = ProcessLife::startTime(record.entry.pid);
    ASSERT_TRUE(record.write());
    // The registry has to give back the folder as written, since the restore is expected to tell
    // the roots apart by it.
    ASSERT_EQ(SuiteWindows::runningProgram(record.entry.pid)->folder, record.entry.folder);

    b->ElegirCopia = [zip](QWidget*) { return zip; };
    NoticeLog log;
    EXPECT_THROW(b->Restaurar(), ProgramEnded) << log.text().toStdString();
    QFile carta(QDir(G::gsDataPath).filePath(QStringLiteral("Docs/carta.odt")));
    ASSERT_TRUE(carta.open(QIODevice::ReadOnly));
    // The document comes from the backup while the settings file, compared byte for byte below,
    // does not: the restore replaces the data around it.
    EXPECT_EQ(carta.readAll(), QByteArray("v1"));
    QFile ini(G::gsIniPath);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), ownSettings);

    SuiteRegistryRecord::removeFiles(record.entry.pid);
    other.kill();
    other.waitForFinished();
    qunsetenv("XDG_RUNTIME_DIR");
}

// Both engines run each test; the ones meant for a single engine skip themselves by looking at the
// parameter.
INSTANTIATE_TEST_SUITE_P(Engines, CopiaSeguridad, ::testing::Values(qint16(0), qint16(1)));

} // namespace
