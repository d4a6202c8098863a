// The embedded database in Debian's sqlite3 shell with the suite's Jet
// extension loaded: the shell sorts, compares, checks, writes and dumps as
// the suite does, on a database the tool made.

#include "DbToolTestSupport.h"

#include "TestDatabases.h"

#include "AdoConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ShellRun
{
    // Stays at -1 when the shell times out or crashes, so such a run is not taken for a success or
    // for an ordinary SQL error.
    int exitCode = -1;
    QString output;
    QString errors;
};

// An install tree with the tool, the extension beside it and an ini file that selects the embedded
// engine. The constructor makes no database; the first tool() run does, and shell() then works on
// that same file.
class ShellRoot
{
public:
    ShellRoot()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Orvela/Exe"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Orvela/Data"));
        QDir(m_dir.path()).mkpath(QStringLiteral("work"));
        QFile::copy(QStringLiteral(DBUPGRADE_PROGRAM), exe(QStringLiteral("DbUpgrade")));
        QFile::setPermissions(exe(QStringLiteral("DbUpgrade")), QFile::permissions(QStringLiteral(DBUPGRADE_PROGRAM)));
        // The library keeps its file name, because shell() loads it from this folder by its base
        // name.
        QFile::copy(QStringLiteral(JET_EXTENSION), exe(QFileInfo(QStringLiteral(JET_EXTENSION)).fileName()));
        QFile ini(path(QStringLiteral("Orvela/Data/Orvela.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        // The file is closed when the constructor ends, which writes the text out before a tool
        // run can read it.
        ini.write("[Database]\r\nEngine=0\r\n[Console]\r\nLang=es\r\n");
    }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString exe(const QString& name) const { return path(QStringLiteral("Orvela/Exe/") + name); }
    QString database() const { return path(QStringLiteral("Orvela/Data/Orvela.mdb")); }

    DbToolTest::ToolRun tool(const QString& commandLine) const
    {
        return DbToolTest::runTool(exe(QStringLiteral("DbUpgrade")), {commandLine}, path(QStringLiteral("work")),
                                   QFileInfo(QStringLiteral(DBUPGRADE_PROGRAM)).absolutePath());
    }

    // The shell as the README shows it: the extension loaded by its path
    // below the root, without the file suffix.
    ShellRun plainShell(const QString& sql) const { return shell(database(), {sql}, false); }

    // Runs the commands in order, each as an argument of its own, in a new sqlite3 process. With
    // an empty command list the shell reads SQL from its standard input instead, which is how a
    // dump is loaded. When outputFile is given the text goes there and the returned output is
    // empty.
    ShellRun shell(const QString& file, const QStringList& commands, bool withExtension = true,
                   const QString& input = QString(), const QString& outputFile = QString()) const
    {
        // With -bail the shell stops at the first error, so a failing command is not hidden by a
        // later one that works.
        QStringList arguments{QStringLiteral("-bail"), QStringLiteral("-batch")};
        if (withExtension)
            arguments << QStringLiteral("-cmd") << QStringLiteral(".load ") + exe(QStringLiteral("OvJetSqlite"));
        arguments << file << commands;
        QProcess p;
        if (!input.isEmpty())
            p.setStandardInputFile(input);
        if (!outputFile.isEmpty())
            p.setStandardOutputFile(outputFile);
        p.start(QStringLiteral("sqlite3"), arguments);
        ShellRun run;
        // Also reached when sqlite3 could not be started. The result then keeps its exit code of
        // -1.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "sqlite3 did not finish";
            return run;
        }
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        run.output = QString::fromUtf8(p.readAllStandardOutput());
        run.errors = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

private:
    QTemporaryDir m_dir;
};

// Runs the query through the suite's own connection, as the measure the shell's answers are held
// against.
QStringList suiteColumn(const QString& file, const QString& sql)
{
    AdoConnection c;
    c.Open(TestDatabases::jetConnectionString(file));
    QStringList out;
    const AdoRecordsetPtr rs = c.Execute(sql);
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Fields(0).Value().toString();
    rs->Close();
    c.Close();
    return out;
}

// Skipping empty parts drops the one after the final newline, so "ok\n" becomes a list holding
// just "ok".
QStringList lines(const QString& output)
{
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(SqliteShell, WithTheExtensionTheShellWorksOnTheDatabaseAsTheSuiteDoes)
{
    ShellRoot root;
    for (const char* run : {"U:/media/Update/U000000001.exe", "F:"}) {
        const DbToolTest::ToolRun r = root.tool(QString::fromLatin1(run));
        ASSERT_EQ(r.exitCode, 0) << run << ": " << r.errors.toStdString();
    }

    // The indexes of text columns sort by the suite's collation.
    const ShellRun without = root.shell(root.database(), {QStringLiteral("PRAGMA integrity_check")}, false);
    // Shows that the collation is really missing from the plain shell, so the successes below are
    // owed to the extension.
    EXPECT_TRUE(without.errors.contains(QStringLiteral("no such collation sequence: JETNOCASE")))
        << without.errors.toStdString();

    // The integrity check is the only one of the three commands that prints, so the output must be
    // exactly "ok". VACUUM then rebuilds the file, and the later reads run on the rebuilt indexes.
    const ShellRun insert = root.shell(
        root.database(),
        {QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('ñandú'), ('Nube'), ('álamo'), ('zorro'), ('nuez'), ('Ana')"),
         QStringLiteral("PRAGMA integrity_check"), QStringLiteral("VACUUM")});
    ASSERT_EQ(insert.exitCode, 0) << insert.errors.toStdString();
    EXPECT_EQ(lines(insert.output), QStringList{QStringLiteral("ok")});

    const QString byName = QStringLiteral("SELECT sCliente FROM Clientes ORDER BY sCliente");
    const ShellRun sorted = root.shell(root.database(), {byName});
    ASSERT_EQ(sorted.exitCode, 0) << sorted.errors.toStdString();
    const QStringList suiteOrder = suiteColumn(root.database(), byName);
    EXPECT_EQ(lines(sorted.output), suiteOrder);
    // Together these two lines place ñ as a letter between n and z. Read as a plain n, ñandú would
    // come before nuez; compared by bytes, it would come after zorro, because its first UTF-8 byte
    // is greater than that of z.
    EXPECT_LT(suiteOrder.indexOf(QStringLiteral("nuez")), suiteOrder.indexOf(QStringLiteral("ñandú")));
    EXPECT_LT(suiteOrder.indexOf(QStringLiteral("ñandú")), suiteOrder.indexOf(QStringLiteral("zorro")));

    // A row the shell wrote is found through the index, in any case.
    const QString lookup = QStringLiteral("SELECT sCliente FROM Clientes WHERE sCliente = 'ÑANDÚ'");
    EXPECT_EQ(suiteColumn(root.database(), lookup), QStringList{QStringLiteral("ñandú")});
    // SQLite uses an index for a text comparison only if both have the same collation, so the
    // index name in the plan shows that they agree.
    const ShellRun plan = root.shell(root.database(), {QStringLiteral("EXPLAIN QUERY PLAN ") + lookup});
    EXPECT_TRUE(plan.output.contains(QStringLiteral("idx_Clientes_sCliente"))) << plan.output.toStdString();

    // The dump reloads into a new file that the suite opens.
    const QString dump = root.path(QStringLiteral("work/dump.sql"));
    const QString copy = root.path(QStringLiteral("work/Copia.mdb"));
    // The dump goes straight to a file, so only the exit code is left to check here.
    ASSERT_EQ(root.shell(root.database(), {QStringLiteral(".dump")}, true, QString(), dump).exitCode, 0);
    // No commands are given, so the shell executes the dump from its standard input. The copy does
    // not exist yet; sqlite3 creates it.
    const ShellRun reload = root.shell(copy, {}, true, dump);
    ASSERT_EQ(reload.exitCode, 0) << reload.errors.toStdString();
    EXPECT_EQ(lines(root.shell(copy, {QStringLiteral("PRAGMA integrity_check")}).output), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(suiteColumn(copy, byName), suiteOrder);
    EXPECT_EQ(suiteColumn(copy, lookup), QStringList{QStringLiteral("ñandú")});
}

// A file of an older version has column checks that call the suite's own
// function; the upgrade writes them again with SQLite's, so that the shell
// without the extension writes within the columns' limits and is refused
// beyond them, as the suite is.
TEST(SqliteShell, WithoutTheExtensionTheShellWritesWithinTheLimitsOfAnUpgradedFile)
{
    ShellRoot root;
    ASSERT_EQ(root.tool(QStringLiteral("U:/media/Update/U000000001.exe")).exitCode, 0);
    // The extension must be loaded here, because the insert evaluates the JET_FITS checks. The
    // word ñandú fills VARCHAR(5) exactly when counted in characters; in UTF-8 it takes seven
    // bytes.
    const ShellRun older = root.shell(
        root.database(),
        {QStringLiteral("CREATE TABLE Notas (nIdNota INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "sNota VARCHAR(5) COLLATE JETNOCASE CHECK (JET_FITS(sNota, 'VARCHAR', 5)), "
                        "nVeces SMALLINT CHECK (JET_FITS(nVeces, 'SMALLINT')), nPeso DOUBLE CHECK (JET_FITS(nPeso, 'DOUBLE')), "
                        "dCuando DATETIME CHECK (JET_FITS(dCuando, 'DATETIME')), "
                        "nSaldo CURRENCY CHECK (JET_FITS(nSaldo, 'CURRENCY')))"),
         QStringLiteral("CREATE INDEX idx_Notas_nVeces ON Notas(nVeces)"),
         QStringLiteral("INSERT INTO Notas (sNota, nVeces, dCuando) VALUES ('ñandú', 7, '2024-03-15 10:30:00')")});
    ASSERT_EQ(older.exitCode, 0) << older.errors.toStdString();
    // Confirms the starting point: before the next upgrade the plain shell cannot write to the
    // table at all.
    EXPECT_TRUE(root.plainShell(QStringLiteral("UPDATE Notas SET nVeces = 8")).errors.contains(
        QStringLiteral("unknown function: JET_FITS()")));

    ASSERT_EQ(root.tool(QStringLiteral("U:/media/Update/U000000002.exe")).exitCode, 0);
    // Filtering on tbl_name returns the table's statement and those of its indexes, so one query
    // shows both that the checks were rewritten and that the index outlived the rewrite.
    const ShellRun schema = root.plainShell(QStringLiteral("SELECT sql FROM sqlite_schema WHERE tbl_name = 'Notas'"));
    EXPECT_FALSE(schema.output.contains(QLatin1String("JET_FITS"))) << schema.output.toStdString();
    EXPECT_TRUE(schema.output.contains(QLatin1String("idx_Notas_nVeces"))) << schema.output.toStdString();

    struct Write
    {
        const char* sql;
        const char* refusal;  // nullptr: written
    };
    // Accepted values sit on the limits and refused ones just past them or of the wrong kind: five
    // characters pass and six do not, 32767 passes and 32767.5 does not, 922337203685477 passes
    // and the next whole number does not. 9e999 overflows to infinity. The rows share one
    // database, and the first updates the note inserted before the upgrade, so order matters.
    const Write writes[] = {
        {"UPDATE Notas SET sNota = 'ÑANDÚ', nVeces = 32767, nPeso = 1.5e300, dCuando = '9999-12-31', "
         "nSaldo = 922337203685477 WHERE nIdNota = 1", nullptr},
        {"INSERT INTO Notas (sNota, nVeces, nPeso, dCuando, nSaldo) VALUES ('abcde', -32768, -2, 45000.5, -0.25)",
         nullptr},
        {"INSERT INTO Notas (sNota) VALUES ('abcdef')", "sNota: too long"},
        {"INSERT INTO Notas (nVeces) VALUES (32767.5)", "nVeces: out of range"},
        {"INSERT INTO Notas (nVeces) VALUES ('siete')", "nVeces: not a number"},
        {"INSERT INTO Notas (nPeso) VALUES (9e999)", "nPeso: out of range"},
        {"INSERT INTO Notas (nPeso) VALUES (x'00')", "nPeso: not a number"},
        {"INSERT INTO Notas (dCuando) VALUES ('2024-02-30')", "dCuando: not a date"},
        {"INSERT INTO Notas (dCuando) VALUES ('2024-03-15 24:00')", "dCuando: not a date"},
        {"INSERT INTO Notas (dCuando) VALUES (-700000)", "dCuando: out of range"},
        {"INSERT INTO Notas (dCuando) VALUES (1E300)", "dCuando: out of range"},
        {"INSERT INTO Notas (nSaldo) VALUES (922337203685478)", "nSaldo: out of range"},
        {"INSERT INTO Notas (nSaldo) VALUES ('mucho')", "nSaldo: not a number"},
        // A text column that an index covers still needs the collation; the
        // shell says so instead of failing on the checks.
        {"INSERT INTO Clientes (sCliente) VALUES ('x')", "no such collation sequence: JETNOCASE"},
    };
    for (const Write& w : writes) {
        // Each statement gets its own shell process, so a refusal does not stop the ones after it.
        const ShellRun run = root.plainShell(QString::fromUtf8(w.sql));
        if (!w.refusal) {
            EXPECT_EQ(run.exitCode, 0) << w.sql << ": " << run.errors.toStdString();
        } else {
            // Greater than zero, not merely different from it: the -1 of a crash or timeout must
            // not pass for a refusal.
            EXPECT_GT(run.exitCode, 0) << w.sql;
            EXPECT_TRUE(run.errors.contains(QString::fromUtf8(w.refusal))) << w.sql << ": " << run.errors.toStdString();
        }
    }
    // Only the two accepted writes may have left rows: the old note with its new values and the
    // one inserted after it. A refused insert that stored something would show up as an extra
    // entry.
    EXPECT_EQ(suiteColumn(root.database(), QStringLiteral("SELECT sNota & '|' & nVeces & '|' & nSaldo FROM Notas ORDER BY nIdNota")),
              (QStringList{QStringLiteral("ÑANDÚ|32767|922337203685477"), QStringLiteral("abcde|-32768|-0.25")}));
}

} // namespace
