/*
 * Exercises reading, writing and deleting in INI files on real files in a temporary folder. The
 * first tests set the rules for names, quotes, comments, encodings and line breaks by comparing
 * values or the file's exact bytes. The later ones treat a write as one locked step that reads the
 * file, changes it and puts a new file in its place, and strain it with threads, killed or stopped
 * writer programs and symbolic links. Those programs are started from the path in
 * ORVELA_INI_WRITER, and their modes "loop" and "keys" write to the same file as the test.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <string>

#include <signal.h>
#include <unistd.h>

namespace {

// GoogleTest builds a new object for each test, so tests share no files and can reuse the same
// names.
class IniFileTest : public ::testing::Test
{
protected:
    QString pathOf(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // The bytes go to disk unchanged, without text mode, so line breaks and encodings are exactly
    // those given. The file closes when `file` goes out of scope, before the caller can use the
    // path. A folder in the name has to exist already.
    QString fixture(const char* name, const QByteArray& bytes) const
    {
        const QString path = pathOf(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // As std::string, so that a failure shows the file's lines.
    static std::string contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>";
    }

    // Deletes the folder and what is in it when the test ends.
    QTemporaryDir m_dir;
};

// Several tests lean on its layout: a blank line and a comment stand between the sections, Debug
// has an empty value, and a blank line closes the file.
const std::string kSuiteIni =
    "; Orvela settings\n"
    "[Database]\n"
    "DataPath=/srv/orvela/Data\n"
    "Engine=0\n"
    "\n"
    "; console options\n"
    "[Console]\n"
    "User=admin\n"
    "Debug=\n"
    "\n";

} // namespace

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault)
{
    const QString path = fixture("Orvela.ini", QByteArray::fromStdString(kSuiteIni));
    const QString missing = pathOf("Nowhere.ini");

    EXPECT_EQ(IniFile::readString(missing, "Database", "Engine", "def"), "def");
    EXPECT_EQ(IniFile::readString(path, "Nosuch", "Engine", "def"), "def");
    EXPECT_EQ(IniFile::readString(path, "Database", "Nosuch", "def"), "def");
    // An empty value is a value, not a missing key.
    EXPECT_EQ(IniFile::readString(path, "Console", "Debug", "def"), "");
    EXPECT_FALSE(IniFile(missing).isRead());
    // Reading must not create the file.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(IniFileTest, NamesMatchWithoutRegardToCaseOrBlanks)
{
    const QString path = fixture("a.ini",
                                 "[DataBase]\n"
                                 "  ENGINE =  1  \n"
                                 "Quoted=\"  padded  \"\n"
                                 "Single='x'\n"
                                 "engine=2\n"
                                 "[database]\n"
                                 "Other=3\n");
    const IniFile ini(path);
    // Of two equal keys the first wins, so this is 1 and not the 2 of the later "engine" line.
    EXPECT_EQ(ini.value("database", "engine").value_or("-"), "1");
    EXPECT_EQ(ini.value(" DATABASE ", "Engine").value_or("-"), "1");
    // Blanks around the bare value are dropped, but those inside the quotes are kept; the quotes
    // themselves go.
    EXPECT_EQ(ini.value("Database", "quoted").value_or("-"), "  padded  ");
    EXPECT_EQ(ini.value("Database", "single").value_or("-"), "x");
    // The first of two equal sections is the one that counts.
    EXPECT_FALSE(ini.value("Database", "Other").has_value());
    // Names come back as the file spells them, and a repeated section or key is listed once.
    EXPECT_EQ(ini.sectionNames(), QStringList({"DataBase"}));
    EXPECT_EQ(ini.keys("DATABASE"), QStringList({"ENGINE", "Quoted", "Single"}));
}

TEST_F(IniFileTest, CommentsAndLinesOutsideSectionsAreNoKeys)
{
    const QString path = fixture("c.ini",
                                 "Stray=1\n"
                                 "[S]\n"
                                 ";Key=commented\n"
                                 "# Key=also\n"
                                 "Flag\n");
    const IniFile ini(path);
    EXPECT_FALSE(ini.value("S", ";Key").has_value());
    EXPECT_FALSE(ini.value("S", "Key").has_value());
    // Stray stands before the first header, so it cannot be reached through an empty section name
    // either.
    EXPECT_FALSE(ini.value("", "Stray").has_value());
    // A line without "=" is an entry with an empty value.
    EXPECT_EQ(ini.value("S", "flag").value_or("-"), "");
}

TEST_F(IniFileTest, LongValuesComeBackWhole)
{
    const QString longValue = QString(300, QLatin1Char('x')) + QStringLiteral("ñ end");
    const QString path = pathOf("long.ini");
    // The file does not exist yet, so this write also creates it with its section. The value is
    // 305 characters long, and its end is not ASCII, so a cut anywhere would show.
    ASSERT_TRUE(IniFile::writeString(path, "Grid", "Layout", longValue));
    EXPECT_EQ(IniFile::readString(path, "grid", "layout"), longValue);
}

TEST_F(IniFileTest, WritesKeepEveryOtherLineInPlace)
{
    const QString path = fixture("Orvela.ini", QByteArray::fromStdString(kSuiteIni));

    // A changed key keeps the spelling of the file, "Engine", and its line stays where it was.
    ASSERT_TRUE(IniFile::writeString(path, "database", "ENGINE", QStringLiteral("1")));
    // A new key goes after the section's last entry and before the blank line, so that the comment
    // above [Console] stays with its section.
    ASSERT_TRUE(IniFile::writeString(path, "Database", "MdfServer", QStringLiteral("db1")));
    ASSERT_TRUE(IniFile::writeString(path, "Applications", "Count", QStringLiteral("2")));

    EXPECT_EQ(contents(path),
              "; Orvela settings\n"
              "[Database]\n"
              "DataPath=/srv/orvela/Data\n"
              "Engine=1\n"
              "MdfServer=db1\n"
              "\n"
              "; console options\n"
              "[Console]\n"
              "User=admin\n"
              "Debug=\n"
              "\n"
              "[Applications]\n"
              "Count=2\n");
}

TEST_F(IniFileTest, WindowsLineBreaksAndAByteOrderMarkAreKept)
{
    // The mark stands directly before the first header; unless it is skipped when reading, [A] is
    // not seen as a section. The added line must take the file's own line break.
    const QString path = fixture("crlf.ini", "\xEF\xBB\xBF[A]\r\nx=1\r\n");
    ASSERT_TRUE(IniFile::writeString(path, "A", "y", QStringLiteral("2")));
    EXPECT_EQ(contents(path), "\xEF\xBB\xBF[A]\r\nx=1\r\ny=2\r\n");
    EXPECT_EQ(IniFile::readString(path, "A", "x"), "1");
}

TEST_F(IniFileTest, NewFileAndFileWithoutClosingLineBreak)
{
    const QString fresh = pathOf("new.ini");
    ASSERT_TRUE(IniFile::writeString(fresh, "Console", "User", QStringLiteral("ana")));
    EXPECT_EQ(contents(fresh), "[Console]\nUser=ana\n");

    const QString open = fixture("open.ini", "[A]\nx=1");
    ASSERT_TRUE(IniFile::writeString(open, "A", "x", QStringLiteral("9")));
    // Replacing the last value adds no line break that the file did not have.
    EXPECT_EQ(contents(open), "[A]\nx=9");
}

TEST_F(IniFileTest, Windows1252FilesAreReadAndRewrittenAsUtf8)
{
    // "Muñoz", the euro sign and a right quote as the Windows code page
    // writes them: not valid UTF-8.
    const QString path = fixture("w.ini", "[Empresa]\nNombre=Mu\xF1oz\nMoneda=\x80\nCita=\x92ok\x92\n");
    // One invalid sequence is enough to rule out UTF-8: F1 is followed by a plain "o" here, and 80
    // and 92 cannot start a character. Latin-1 would not do as the fallback, since it has control
    // characters at 80 and 92.
    const IniFile ini(path);
    EXPECT_TRUE(ini.wasWindows1252());
    EXPECT_EQ(ini.value("Empresa", "Nombre").value_or("-"), QString::fromUtf8("Muñoz"));
    EXPECT_EQ(ini.value("Empresa", "Moneda").value_or("-"), QString::fromUtf8("€"));
    EXPECT_EQ(ini.value("Empresa", "Cita").value_or("-"), QString::fromUtf8("’ok’"));

    ASSERT_TRUE(IniFile::writeString(path, "Empresa", "Ciudad", QString::fromUtf8("Logroño")));
    // The old lines are converted along with the new one, because a file with both encodings could
    // not be read back properly.
    EXPECT_EQ(contents(path), "[Empresa]\nNombre=Muñoz\nMoneda=€\nCita=’ok’\nCiudad=Logroño\n");
    EXPECT_FALSE(IniFile(path).wasWindows1252());
}

TEST_F(IniFileTest, Utf8IsReadAsUtf8)
{
    const QString path = fixture("u.ini", QString::fromUtf8("[Sección]\nAño=Peña\n").toUtf8());
    const IniFile ini(path);
    EXPECT_FALSE(ini.wasWindows1252());
    // Case is ignored beyond ASCII too: Ó matches ó and Ñ matches ñ.
    EXPECT_EQ(ini.value(QString::fromUtf8("SECCIÓN"), QString::fromUtf8("año")).value_or("-"),
              QString::fromUtf8("Peña"));
}

TEST_F(IniFileTest, DeletingKeysAndSections)
{
    const QString path = fixture("d.ini", "[A]\nx=1\ny=2\n[B]\nz=3\n");
    // No value at all deletes the key, whereas an empty text would keep it with nothing after the
    // "=".
    ASSERT_TRUE(IniFile::writeString(path, "a", "X", std::nullopt));
    EXPECT_EQ(contents(path), "[A]\ny=2\n[B]\nz=3\n");
    ASSERT_TRUE(IniFile::deleteSection(path, "b"));
    EXPECT_EQ(contents(path), "[A]\ny=2\n");
    // Nothing to delete is no failure.
    EXPECT_TRUE(IniFile::writeString(path, "A", "gone", std::nullopt));
}

TEST_F(IniFileTest, TextsThatCannotBeOneLineAreRefused)
{
    const QString path = fixture("r.ini", QByteArray::fromStdString(kSuiteIni));
    // Written as they are, these texts would read back as something else: the first value would
    // open a section of its own, "En=gine" would become the key "En", and ";Engine" a comment.
    // Blank names could not be looked up again.
    const struct { const char* section; const char* key; const char* value; } cases[] = {
        {"Database", "Engine", "1\n[Evil]"},
        {"Data\nbase", "Engine", "1"},
        {"Data]base", "Engine", "1"},
        {"Database", "En=gine", "1"},
        {"Database", ";Engine", "1"},
        {"Database", "[Engine", "1"},
        {"", "Engine", "1"},
        {"Database", "  ", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(IniFile::writeString(path, c.section, c.key, QString::fromLatin1(c.value)));
    }
    // A refusal comes before anything is written, so the bytes are those of the start.
    EXPECT_EQ(contents(path), kSuiteIni);
}

TEST_F(IniFileTest, AWriteReplacesTheFileInsteadOfRewritingIt)
{
    // A hard link keeps the old file: had the write truncated and refilled
    // the file in place, the link would show the new text (and a crash
    // in between would have left it half written).
    const QString path = fixture("Orvela.ini", QByteArray::fromStdString(kSuiteIni));
    const QString oldCopy = pathOf("old.ini");
    // Both names now lead to the same file on disk. Putting a new file at `path` moves only that
    // name.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(oldCopy).constData()), 0);

    ASSERT_TRUE(IniFile::writeString(path, "Database", "Engine", QStringLiteral("1")));
    EXPECT_EQ(contents(oldCopy), kSuiteIni);
    EXPECT_EQ(IniFile::readString(path, "Database", "Engine"), "1");
    // The two files are the settings file and its hard link.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left behind";
}

TEST_F(IniFileTest, WritesThatCannotBeDoneFailAndLoseNothing)
{
    // A folder that does not exist.
    EXPECT_FALSE(IniFile::writeString(pathOf("none/Orvela.ini"), "A", "x", QStringLiteral("1")));
    // The message opens with the path as the caller gave it.
    EXPECT_TRUE(IniFile::lastError().startsWith(pathOf("none/Orvela.ini") + " was not written"))
        << IniFile::lastError().toStdString();
    // A folder in place of the file: nothing to read, nothing written over.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.ini"));
    EXPECT_EQ(IniFile::readString(pathOf("folder.ini"), "A", "x", "def"), "def");
    EXPECT_FALSE(IniFile::writeString(pathOf("folder.ini"), "A", "x", QStringLiteral("1")));
    EXPECT_FALSE(IniFile::lastError().isEmpty());
    EXPECT_TRUE(QFileInfo(pathOf("folder.ini")).isDir());
}

// Two writers that read the same old text would each put back a file without the other's key. The
// lock must therefore cover the whole step from reading to replacing, and hold between threads of
// one process.
TEST_F(IniFileTest, WritersAtTheSameTimeKeepEachOthersKeys)
{
    const QString path = fixture("Orvela.ini", QByteArray::fromStdString(kSuiteIni));
    constexpr int writers = 4;
    constexpr int keysEach = 25;
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        // `w` is copied because the loop goes on changing it while the thread runs; the rest is
        // taken by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, w] {
            for (int k = 0; k < keysEach; ++k) {
                const QString key = QStringLiteral("W%1K%2").arg(w).arg(k);
                EXPECT_TRUE(IniFile::writeString(path, "Grid", key, key));
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    const IniFile ini(path);
    // 4 writers with 25 keys each make 100; a lost update would leave fewer.
    EXPECT_EQ(ini.keys("Grid").size(), writers * keysEach);
    EXPECT_EQ(ini.value("Console", "User").value_or("-"), "admin");
    EXPECT_FALSE(QFileInfo::exists(path + ".lock"));
}

namespace {

// Hidden files are included, so that a lock or temporary file whose name starts with a dot is
// found as well.
QStringList leftoverFiles(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("Orvela.ini"));
    return names;
}

} // namespace

TEST_F(IniFileTest, AWriterKilledMidWriteBlocksNobodyAndLeavesNothing)
{
    const QString path = fixture("Orvela.ini", QByteArray::fromStdString(kSuiteIni));
    // The pause before the kill runs from 0 to 2700 microseconds in ten steps, so 30 rounds go
    // through it three times and hit different moments of a write.
    for (int round = 0; round < 30; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(ORVELA_INI_WRITER), {QStringLiteral("loop"), path, QStringLiteral("K")});
        // The first output shows that the program is up; a kill before that would test nothing.
        ASSERT_TRUE(writer.waitForReadyRead(10000));
        // Kill it somewhere in its loop of writes, a little later each round.
        QThread::usleep(300 * (round % 10));
        ::kill(pid_t(writer.processId()), SIGKILL);
        // SIGKILL leaves the writer no chance to tidy up. Waiting here makes sure it is gone
        // before the next write meets what it left.
        writer.waitForFinished();

        // A new value each round, so that a write that did nothing cannot pass on the value of the
        // round before.
        const QString value = QStringLiteral("round %1").arg(round);
        ASSERT_TRUE(IniFile::writeString(path, "Database", "Engine", value)) << "round " << round;
        EXPECT_EQ(IniFile::readString(path, "Database", "Engine"), value);
        // The write after the kill has to clear away the dead writer's files, not just get past
        // them.
        EXPECT_EQ(leftoverFiles(m_dir.path()), QStringList()) << "round " << round;
    }
    EXPECT_EQ(IniFile::readString(path, "Console", "User"), "admin");
}

TEST_F(IniFileTest, SixteenProgramsWritingOneFileAllLand)
{
    const QString path = fixture("Orvela.ini", QByteArray::fromStdString(kSuiteIni));
    constexpr int programs = 16;
    constexpr int keysEach = 20;
    // Held by pointer because a QProcess can be neither copied nor moved.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int p = 0; p < programs; ++p) {
        auto writer = std::make_unique<QProcess>();
        // The programs are all started before the first is waited for, so that their writes
        // overlap.
        writer->start(QStringLiteral(ORVELA_INI_WRITER),
                      {QStringLiteral("keys"), path, QStringLiteral("P%1K").arg(p), QString::number(keysEach)});
        writers.push_back(std::move(writer));
    }
    for (auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(60000));
        EXPECT_EQ(writer->exitCode(), 0) << "a write of one program was refused";
    }
    const IniFile ini(path);
    for (int p = 0; p < programs; ++p) {
        for (int k = 0; k < keysEach; ++k) {
            const QString key = QStringLiteral("P%1K%2").arg(p).arg(k);
            // Every key holds its own name, so this finds a lost key as well as a value that
            // landed under the wrong one.
            EXPECT_EQ(ini.value("Keys", key).value_or("<missing>"), key);
        }
    }
    EXPECT_EQ(ini.value("Console", "User").value_or("-"), "admin");
    EXPECT_EQ(leftoverFiles(m_dir.path()), QStringList());
}

// --- Symbolic links ---

namespace {

// For AChainOfTwo, program/Orvela.ini holds "../shared/link.ini", and shared/link.ini holds
// "shared.ini".
struct LinkCase
{
    const char* what;
    const char* link;                  // relative to the test folder
    QList<const char*> chain;          // each link's text, ending with the target's
    bool targetExists;
};

// GoogleTest finds this by its name and prints the case with it; otherwise it would show the raw
// bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.what; }

class IniFileLinkTest : public IniFileTest, public ::testing::WithParamInterface<LinkCase>
{
};

// Qt gives the target as an absolute path even when the link holds a relative one, so it is
// compared with absolute texts. Empty when the path is no longer a link.
QString linkText(const QString& path)
{
    return QFileInfo(path).isSymLink() ? QFile::decodeName(QFile::encodeName(QFile::symLinkTarget(path))) : QString();
}

} // namespace

TEST_P(IniFileLinkTest, AWriteThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    const LinkCase& c = GetParam();
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("shared"));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("program"));
    const QString target = pathOf("shared/shared.ini");
    if (c.targetExists)
        fixture("shared/shared.ini", QByteArray::fromStdString(kSuiteIni));
    // The links of the chain, the first at `link`, each naming the next.
    QStringList links{pathOf(c.link)};
    // Stops one short of the end, since the last text names the target and not another link. A
    // relative text counts from the folder of the link that holds it, as the system resolves it.
    for (qsizetype i = 0; i + 1 < c.chain.size(); ++i)
        links << QFileInfo(links.last()).absoluteDir().absoluteFilePath(QString::fromLatin1(c.chain.at(i)));
    QStringList texts;
    for (qsizetype i = 0; i < links.size(); ++i) {
        texts << QFileInfo(links.at(i)).absoluteDir().absoluteFilePath(QString::fromLatin1(c.chain.at(i)));
        // A link may be made before what it points to exists, so the chain can be built from its
        // front, and in one case the target is missing until the first write.
        ASSERT_EQ(::symlink(c.chain.at(i), QFile::encodeName(links.at(i)).constData()), 0) << c.chain.at(i);
    }

    // Changing or adding a key and deleting a section each replace a file, so each could put a
    // plain file where the link was.
    ASSERT_TRUE(IniFile::writeString(links.first(), "Database", "Engine", QStringLiteral("1")))
        << IniFile::lastError().toStdString();
    ASSERT_TRUE(IniFile::writeString(links.first(), "Grid", "Cols", QStringLiteral("4")));
    ASSERT_TRUE(IniFile::deleteSection(links.first(), "Grid"));

    for (qsizetype i = 0; i < links.size(); ++i) {
        EXPECT_TRUE(QFileInfo(links.at(i)).isSymLink()) << links.at(i).toStdString();
        EXPECT_EQ(QDir::cleanPath(linkText(links.at(i))), QDir::cleanPath(texts.at(i)));
    }
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(IniFile::readString(target, "Database", "Engine"), "1") << contents(target);
    EXPECT_EQ(IniFile::readString(links.first(), "Database", "Engine"), "1");
    EXPECT_TRUE(IniFile(target).keys("Grid").isEmpty());
    // Without a target at the start there are no old lines to keep.
    if (c.targetExists) {
        EXPECT_EQ(IniFile::readString(target, "Console", "User"), "admin");
    }
    // Links are left out because shared/link.ini belongs to some of the cases.
    const QStringList plainFiles = QDir(pathOf("shared")).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    EXPECT_EQ(plainFiles.join(' ').toStdString(), "shared.ini") << "no temporary file is left behind";
}

// The last argument makes `what` part of the test's name, so it must be unique and hold no blanks
// or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Links, IniFileLinkTest,
    ::testing::Values(
        LinkCase{"BesideItsTarget", "shared/link.ini", {"shared.ini"}, true},
        LinkCase{"FromAnotherFolder", "program/Orvela.ini", {"../shared/shared.ini"}, true},
        LinkCase{"AChainOfTwo", "program/Orvela.ini", {"../shared/link.ini", "shared.ini"}, true},
        LinkCase{"WithoutItsTargetYet", "program/Orvela.ini", {"../shared/shared.ini"}, false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.what); });

// --- A writer that stops while it holds the lock ---

TEST_F(IniFileTest, AWriterStoppedHoldingTheLockMakesTheOthersFailInsteadOfWaitingForEver)
{
    const QString path = fixture("Orvela.ini", QByteArray::fromStdString(kSuiteIni));
    QProcess holder;
    holder.start(QStringLiteral(ORVELA_INI_WRITER), {QStringLiteral("loop"), path, QStringLiteral("K")});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    // Kept for the signals and for the message, which must name the process that holds the lock.
    const pid_t holderPid = pid_t(holder.processId());

    // The writer spends nearly all its time inside a write; stop it until
    // it is caught there (a write that lands found it between two).
    bool refused = false;
    // SIGSTOP freezes the writer wherever it is. When our write lands, it was outside the lock and
    // is let run for 200 microseconds before the next try. When the write is refused, the loop
    // ends with the writer still stopped, which the waiters below depend on.
    for (int attempt = 0; attempt < 50 && !refused; ++attempt) {
        ::kill(holderPid, SIGSTOP);
        refused = !IniFile::writeString(path, "Database", "Engine", QStringLiteral("1"));
        if (!refused) {
            ::kill(holderPid, SIGCONT);
            QThread::usleep(200);
        }
    }
    ASSERT_TRUE(refused) << "the stopped writer was never caught holding the lock";
    // Copied now, because a later write sets the message anew; after a successful one it is empty.
    const QString reason = IniFile::lastError();
    EXPECT_TRUE(reason.startsWith(path + QStringLiteral(" was not written"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("(process %1)").arg(holderPid))) << reason.toStdString();

    // Other programs waiting at the same time give up as well.
    std::vector<std::unique_ptr<QProcess>> waiters;
    for (int p = 0; p < 4; ++p) {
        auto writer = std::make_unique<QProcess>();
        writer->start(QStringLiteral(ORVELA_INI_WRITER), {QStringLiteral("keys"), path, QStringLiteral("W%1K").arg(p),
                                                          QStringLiteral("1")});
        waiters.push_back(std::move(writer));
    }
    for (auto& writer : waiters) {
        // The long limit is there to catch a hang; a refused writer is expected to end by itself.
        ASSERT_TRUE(writer->waitForFinished(120000)) << "a waiting writer hangs";
        // The writer program reports a refused write by its exit code and on its error output.
        EXPECT_EQ(writer->exitCode(), 1);
        EXPECT_TRUE(writer->readAllStandardError().contains("was not written"));
    }

    ::kill(holderPid, SIGKILL);
    holder.waitForFinished();
    // With the holder dead, the lock it left must not block this write.
    ASSERT_TRUE(IniFile::writeString(path, "Database", "Engine", QStringLiteral("1")))
        << IniFile::lastError().toStdString();
    EXPECT_TRUE(IniFile::lastError().isEmpty());
    const IniFile ini(path);
    EXPECT_EQ(ini.value("Database", "Engine").value_or("-"), "1");
    EXPECT_EQ(ini.value("Console", "User").value_or("-"), "admin");
    // The "keys" mode writes to the section Keys, so its absence shows that the refused programs
    // changed nothing.
    EXPECT_TRUE(ini.keys("Keys").isEmpty());
    EXPECT_EQ(leftoverFiles(m_dir.path()), QStringList());
}
