/*
 * Runs the ini, path, file, string, date, list and formatting methods of CUniversal against real
 * files and fixed tables of input and expected result. File tests write exact bytes into a
 * temporary folder, call the method and then compare the return value, the bytes on disk or both.
 * Failures come in two forms that the tests keep apart: a neutral return value such as "0", an
 * empty text or false, and a raised Q4Error whose number is compared. Date results depend on the
 * language in force, so the date tests call useLanguage before the calls whose order of day and
 * month matters.
 */
#include "ServicesFixture.h"

#include "CUniversal.h"
#include "Q4Error.h"
#include "VbVariant.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Decodes a literal as UTF-8, which the texts with accents need. The tables further down use
// fromLatin1 instead, so their literals must stay plain ASCII; an accent added there would turn
// into two wrong characters.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// GoogleTest builds a new fixture object for each test, so no test sees the files or the
// CUniversal state left by another.
class UniversalTest : public ServicesTest
{
protected:
    QString pathOf(const QString& name) const { return m_dir.filePath(name); }

    // Writes the bytes as they are, without newline translation, and returns the full path. The
    // check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    // The file is flushed and closed when the QFile goes out of scope, before the code under test
    // opens it. A name such as "Data/x.ini" needs its folder made first, since QFile creates none.
    QString fixture(const QString& name, const QByteArray& bytes) const
    {
        const QString path = pathOf(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return path;
    }

    static std::string contents(const QString& path)
    {
        QFile file(path);
        // The marker keeps a file that cannot be opened apart from one that is empty, so a missing
        // file cannot pass a comparison with "".
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>";
    }

    // The error number a call raises, 0 when it raises none.
    template <typename F>
    static qint32 errorOf(F&& call)
    {
        // Other exception types are not caught here and fail the test. The 0 for a call that
        // raises nothing makes a comparison with an expected error number fail as well.
        try {
            call();
        } catch (const Q4Error& e) {
            return e.Number();
        }
        return 0;
    }

    CUniversal u;
    // The folder and its contents are removed when the fixture object is destroyed.
    QTemporaryDir m_dir;
};

// ============================================================ ini files

TEST_F(UniversalTest, IniReadGivesZeroForEverythingMissingOrEmpty)
{
    // Debug is present but empty and User really holds 0, yet both read as "0", the same answer as
    // for a missing file, section or key. A caller therefore cannot tell these cases apart from
    // the result.
    const QString path = fixture("Orvela.ini", "[Console]\nDebug=\nUser=0\nUser2=ana\n");
    EXPECT_EQ(u.File_IniRead(pathOf("missing.ini"), "Console", "User2"), "0");
    EXPECT_EQ(u.File_IniRead(path, "Database", "User2"), "0");
    EXPECT_EQ(u.File_IniRead(path, "Console", "Missing"), "0");
    EXPECT_EQ(u.File_IniRead(path, "Console", "Debug"), "0");
    EXPECT_EQ(u.File_IniRead(path, "Console", "User"), "0");
    // Section and key are matched without regard to case, so "CONSOLE" and "user2" find User2
    // under [Console].
    EXPECT_EQ(u.File_IniRead(path, "CONSOLE", "user2"), "ana");
}

TEST_F(UniversalTest, IniValuesLongerThanTheOldBufferComeBackWhole)
{
    const QString path = pathOf("Orvela.ini");
    // 200 digits plus two characters make a value of 202. The ñ at the very end shows both a cut
    // tail and a wrong encoding on the way to the file or back.
    const QString layout = QString(200, QLatin1Char('7')) + u8("|ñ");
    ASSERT_EQ(u.File_IniWrite(path, "GridClientes", "Layout", layout), 1);
    EXPECT_EQ(u.File_IniRead(path, "GridClientes", "Layout"), layout);
}

TEST_F(UniversalTest, IniWriteKeepsTheOtherLinesAndReportsFailure)
{
    const QByteArray original = "; suite\n[Database]\nEngine=0\n\n[Console]\nUser=ana\n";
    const QString path = fixture("Orvela.ini", original);
    // The path is handed over as a QVariant here and as a QString elsewhere, and both must work. A
    // result of 1 means written, 0 means failed.
    ASSERT_EQ(u.File_IniWrite(QVariant(path), "Database", "Engine", "1"), 1);
    // The whole file is compared, so the comment line, the blank line, the other section and the
    // bare \n line ends must all survive the change of a single value.
    EXPECT_EQ(contents(path), "; suite\n[Database]\nEngine=1\n\n[Console]\nUser=ana\n");
    // A folder that does not exist is not created on the way; the write reports 0.
    EXPECT_EQ(u.File_IniWrite(pathOf("no/such/folder.ini"), "A", "b", "c"), 0);
}

TEST_F(UniversalTest, IniPathsWrittenOnWindowsAreAccepted)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("Data"));
    const QString path = fixture("Data/Orvela.ini", "[Database]\nEngine=1\n");
    QString windowsStyle = path;
    // On Linux a backslash is an ordinary character in a file name, so without a conversion inside
    // the called methods this path would name no file.
    windowsStyle.replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_EQ(u.File_IniRead(windowsStyle, "Database", "Engine"), "1");
    EXPECT_TRUE(u.File_Exists(windowsStyle));
}

// ====================================================== path arithmetic

TEST_F(UniversalTest, DirUpCutsAfterTheLastOccurrenceOfTheName)
{
    // The rows fit a cut one character past the name, with a trailing separator then dropped. In
    // "C:\Programs\Suite\Exe" the name ends at character 17, the cut at 18 leaves a final
    // backslash, and that goes. In "C:\SuiteX\Exe" the extra character is the X, which stays.
    // Without an occurrence, the first five characters "C:\X\" lose their backslash. Case is
    // ignored, as "suite" and "orvela" show.
    const struct { const char* path; const char* dir; const char* expected; } cases[] = {
        {"C:\\Programs\\Suite\\Exe", "suite", "C:\\Programs\\Suite"},
        {"C:\\SuiteX\\Exe", "Suite", "C:\\SuiteX"},
        {"C:\\X\\Exe", "Suite", "C:\\X"},  // no occurrence: as many characters as the name
        {"/opt/Orvela/Exe", "orvela", "/opt/Orvela"},
        {"/opt/Orvela/Data/Orvela/Exe", "Orvela", "/opt/Orvela/Data/Orvela"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(u.File_DirUp(QString::fromLatin1(c.path), QString::fromLatin1(c.dir)), c.expected);
    }
}

TEST_F(UniversalTest, DirsUpAndFindPathTakeEitherSeparator)
{
    // One level drops the last separator and what follows it, so "C:\A\B\" loses just its trailing
    // backslash. Asking for more levels than the path has stops at the first part, "C:", and level
    // 0 gives that same first part rather than the unchanged path. Both kinds of separator may be
    // mixed, and a bare name comes back whole.
    const struct { const char* path; qint16 levels; const char* expected; } cases[] = {
        {"C:\\A\\B\\C", 1, "C:\\A\\B"},
        {"C:\\A\\B\\C", 2, "C:\\A"},
        {"C:\\A\\B\\C", 5, "C:"},
        {"C:\\A\\B\\", 1, "C:\\A\\B"},
        {"C:\\A\\B\\C", 0, "C:"},
        {"/srv/orvela/Data/Orvela.ini", 1, "/srv/orvela/Data"},
        {"/srv/orvela/Data\\Orvela.ini", 2, "/srv/orvela"},
        {"Orvela.ini", 1, "Orvela.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(u.File_DirsUp(QString::fromLatin1(c.path), c.levels), c.expected);
    }
    EXPECT_EQ(u.File_FindPath("C:\\A\\b.txt"), "C:\\A");
    EXPECT_EQ(u.File_FindPath("/srv/a/b.txt"), "/srv/a");
    // A bare name has no folder, so the answer is empty, unlike File_DirsUp, which returns the
    // name itself.
    EXPECT_EQ(u.File_FindPath("b.txt"), "");
}

// ============================================================ files

TEST_F(UniversalTest, ExistsFindsFoldersOnlyWhenAskedFor)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("Reports"));
    // The same folder is found with 16 and not with 0, while a plain file is found without a
    // second argument.
    EXPECT_TRUE(u.File_Exists(pathOf("Reports"), 16));
    EXPECT_FALSE(u.File_Exists(pathOf("Reports"), 0));
    fixture("a.txt", "x");
    EXPECT_TRUE(u.File_Exists(pathOf("a.txt")));
    EXPECT_FALSE(u.File_Exists(pathOf("b.txt")));
}

TEST_F(UniversalTest, KillDeletesExactlyTheNamedPlainFile)
{
    // Names as data may hold them: blanks, quotes, "..", a wildcard.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("sub"));
    const QString odd = fixture(u8("it's \"a\" file.txt"), "x");
    const QString other = fixture("other.txt", "x");
    const QString hidden = fixture(".hidden", "x");
    // A file inside the folder makes it visible if a refused deletion of "sub" had nevertheless
    // removed its contents.
    fixture("sub/inner.txt", "x");

    // As a pattern this would match two files of the folder, so the survival of other.txt is
    // checked besides the false result.
    EXPECT_FALSE(u.File_Kill(pathOf("*.txt"))) << "a wildcard is a name, not a pattern";
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(u.File_Kill(odd));
    EXPECT_FALSE(QFileInfo::exists(odd));
    EXPECT_TRUE(QFileInfo::exists(other));

    // A name that begins with a dot is hidden on Unix, and such a file is refused and stays in
    // place.
    EXPECT_FALSE(u.File_Kill(hidden));
    EXPECT_TRUE(QFileInfo::exists(hidden));
    EXPECT_FALSE(u.File_Kill(pathOf("sub")));
    EXPECT_TRUE(QFileInfo::exists(pathOf("sub/inner.txt")));
    EXPECT_FALSE(u.File_Kill(pathOf("missing.txt")));
    EXPECT_FALSE(u.File_Kill(""));

    // A path with ".." is accepted and resolved: it leads to other.txt, which has to be gone
    // afterwards.
    EXPECT_TRUE(u.File_Kill(pathOf("sub/../other.txt")));
    EXPECT_FALSE(QFileInfo::exists(other));
}

TEST_F(UniversalTest, LineWriteAppendsLinesAndFailsWithoutAFolder)
{
    const QString log = pathOf("upgrade.log");
    EXPECT_TRUE(u.File_LineWrite(log, u8("primera línea")));
    EXPECT_TRUE(u.File_LineWrite(log, "second"));
    // The first call creates the file and the second adds to it. Lines end in \r\n whatever the
    // platform, and the accent is compared as UTF-8 bytes, since contents returns the raw file.
    EXPECT_EQ(contents(log), "primera línea\r\nsecond\r\n");
    EXPECT_FALSE(u.File_LineWrite(pathOf("none/upgrade.log"), "x"));
}

TEST_F(UniversalTest, LineReadTrimsBlanksAndReplacesTheArray)
{
    // The text uses all three line ends, \r\n, \n and a lone \r, and has no end after the last
    // line. Blanks are trimmed on both sides but a tab is kept, and the empty third line stays as
    // an entry. The array begins with seven entries so that old ones left behind the five new ones
    // would show.
    const QString path = fixture("lines.txt", "  one  \r\n\ttwo\n\nthree\rfour");
    QStringList lines{"old0", "old1", "old2", "old3", "old4", "old5", "old6"};
    ASSERT_TRUE(u.File_LineRead(path, lines));
    EXPECT_EQ(lines, QStringList({"one", "\ttwo", "", "three", "four"}));

    QStringList untouched{"keep"};
    // An empty file counts as read, so the result is true, but the array keeps its old contents. A
    // caller who expects an empty list has to clear it before the call.
    EXPECT_TRUE(u.File_LineRead(fixture("empty.txt", ""), untouched));
    EXPECT_EQ(untouched, QStringList({"keep"}));
    EXPECT_FALSE(u.File_LineRead(pathOf("missing.txt"), untouched));
    EXPECT_EQ(untouched, QStringList({"keep"}));

    QStringList windows;
    // The byte F1 followed by "oz" is not valid UTF-8, so the reader must fall back to a
    // single-byte encoding to get ñ. The closing \r\n adds no empty entry at the end.
    ASSERT_TRUE(u.File_LineRead(fixture("w.txt", "Mu\xF1oz\r\n"), windows));
    EXPECT_EQ(windows, QStringList({u8("Muñoz")}));
}

TEST_F(UniversalTest, LineReadStopsAtTheLineCountOfItsCounter)
{
    QByteArray many;
    for (int i = 0; i < 32770; ++i)
        many += QByteArray::number(i) + '\n';
    QStringList lines;
    EXPECT_FALSE(u.File_LineRead(fixture("many.txt", many), lines));
    ASSERT_EQ(lines.size(), 32768);
    EXPECT_EQ(lines.last(), "32767");
}

TEST_F(UniversalTest, FileOperationsNeverCloseFilesHeldElsewhere)
{
    // Another part of the program keeps its own file open across the calls.
    QFile held(pathOf("held.txt"));
    // The file stays open across failing and succeeding calls, because an error path that closes
    // files could affect it just as well as a normal one.
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    QStringList lines;
    EXPECT_FALSE(u.File_LineWrite(pathOf("none/x.txt"), "x"));
    EXPECT_FALSE(u.File_LineRead(pathOf("none/x.txt"), lines));
    EXPECT_TRUE(u.File_LineWrite(pathOf("log.txt"), "x"));
    EXPECT_TRUE(u.File_LineRead(pathOf("log.txt"), lines));
    EXPECT_EQ(u.File_GetInString(pathOf("none/x.txt")), "");
    EXPECT_TRUE(held.isOpen());
    // write returns the number of bytes taken, and "still open" has 10. The close that follows
    // flushes them before the file is read back through a second QFile.
    EXPECT_EQ(held.write("still open"), 10);
    held.close();
    EXPECT_EQ(contents(pathOf("held.txt")), "still open");
}

TEST_F(UniversalTest, GetInStringReadsTheWholeFile)
{
    EXPECT_EQ(u.File_GetInString(fixture("a.txt", "uno\r\ndos\n")), "uno\r\ndos\n");
    // The literal is split because "a" is a hexadecimal digit and would otherwise become part of
    // the escape \xF1. "Mu\xF1oz" needs no split, since "o" is not one.
    EXPECT_EQ(u.File_GetInString(fixture("w.txt", "Pe\xF1" "a")), u8("Peña"));
    // A missing file gives the same empty text as an empty file, so the result alone does not tell
    // them apart.
    EXPECT_EQ(u.File_GetInString(pathOf("missing.txt")), "");
}

TEST_F(UniversalTest, ShortPathIsTheAbsolutePathOfAnExistingFile)
{
    const QString path = fixture("a.txt", "x");
    // Despite its name the method returns the full absolute path, and an empty text when the file
    // does not exist.
    EXPECT_EQ(u.File_GetShortPath(path), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(u.File_GetShortPath(pathOf("missing.txt")), "");
}

TEST_F(UniversalTest, SystemFoldersEndWithASeparator)
{
    for (const QString& folder : {u.OS_DirSystem(), u.OS_DirWindows(), u.OS_DirTemp()}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
        EXPECT_TRUE(QFileInfo(folder).isAbsolute());
    }
    const QByteArray savedTmp = qgetenv("TMPDIR");
    // OS_DirTemp has to follow TMPDIR as it stands at the moment of the call, so the next answer
    // is the test's folder plus one separator.
    qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    EXPECT_EQ(u.OS_DirTemp(), m_dir.path() + QLatin1Char('/'));
    qputenv("TMPDIR", savedTmp);
}

// ============================================================ strings

TEST_F(UniversalTest, SplitAndGet)
{
    // The index counts from 0. "a|b|c" has the pieces 0 to 2, so 3 and -1 give "0", as does an
    // empty text. An empty piece inside the text, as in "a||b", gives "" instead. Blanks around a
    // piece are kept, and a delimiter may be longer than one character.
    const struct { const char* text; const char* delimiter; qint16 index; const char* expected; } cases[] = {
        {"a|b|c", "|", 1, "b"}, {"a|b|c", "|", 3, "0"}, {"a|b|c", "|", -1, "0"},
        {"a||b", "|", 1, ""},    {"", "|", 0, "0"},      {"abc", "|", 0, "abc"},
        {"x, y", ", ", 1, "y"},  {" a | b ", "|", 1, " b "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(u.Str_SplitAndGet(QString::fromLatin1(c.text), QString::fromLatin1(c.delimiter), c.index),
                  c.expected);
    }
}

TEST_F(UniversalTest, SplitBidimensionalFillsOneRowOfTheArray)
{
    // Two rows of four invalid cells: row 1 is filled, and row 0 shows whether anything was
    // written outside the requested row.
    auto grid = [] { return VbArray2D(2, QVariantList(4)); };
    // Pieces are trimmed here, unlike in Str_SplitAndGet. Once a piece would be empty, the rest is
    // taken whole: after "a" in "a||b" the rest is "|b", which begins with the delimiter and
    // becomes the last piece. "|a" is in that state from the start and stays in one piece.
    const struct { const char* text; QStringList expected; } cases[] = {
        {" a | b |c", {"a", "b", "c"}},
        {"a||b", {"a", "|b"}},  // an empty piece makes the rest the last piece
        {"a|", {"a", ""}},
        {"", {""}},
        {"|a", {"|a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        VbArray2D array = grid();
        u.Str_SplitBidimensional(1, QString::fromLatin1(c.text), array, "|");
        for (qsizetype i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(array[1][i].toString(), c.expected[i]);
        // The cell behind the last piece must be untouched. The longest row has three pieces, so
        // index 3 still lies within the four columns.
        EXPECT_FALSE(array[1][c.expected.size()].isValid());
        EXPECT_FALSE(array[0][0].isValid());
    }

    VbArray2D small(1, QVariantList(2));
    // The third piece has no column and raises the error, but "a" and "b" are already stored by
    // then and stay. A caller who catches the error finds a partly filled row.
    EXPECT_EQ(errorOf([&] { u.Str_SplitBidimensional(0, "a|b|c", small, "|"); }), errSubscriptOutOfRange);
    EXPECT_EQ(small[0][0].toString(), "a");
    EXPECT_EQ(small[0][1].toString(), "b");
    EXPECT_EQ(errorOf([&] { u.Str_SplitBidimensional(1, "a", small, "|"); }), errSubscriptOutOfRange);
}

TEST_F(UniversalTest, FixedLenAndTrim)
{
    // The third argument set to true puts the padding on the left; by default it goes on the
    // right. A longer text is cut to its first characters, and with no text the result is all
    // blanks.
    EXPECT_EQ(u.Str_FixedLen(5, "abc", true), "  abc");
    EXPECT_EQ(u.Str_FixedLen(5, "abc"), "abc  ");
    EXPECT_EQ(u.Str_FixedLen(2, "abc"), "ab");
    EXPECT_EQ(u.Str_FixedLen(3), "   ");
    // Control characters such as \x01 and \x1f are stripped from the ends like blanks, while the
    // inner blank stays. The no-break space U+00A0 is not stripped.
    EXPECT_EQ(u.Str_Trim(QString::fromLatin1("\t\r\n x y \x01\x1f")), "x y");
    EXPECT_EQ(u.Str_Trim(u8("\u00a0x\u00a0")), u8("\u00a0x\u00a0"));
}

TEST_F(UniversalTest, EmailSyntax)
{
    // The rejected rows have five characters, a blank, no point after the @, two points in a row,
    // a second @, or one of the characters # : and the double quote. In "ab.cd@ef" the point
    // stands before the @ and does not count.
    const struct { const char* address; bool valid; } cases[] = {
        {"a@b.c", false},         // five characters
        {"ab@c.de", true},        {"ab@ c.de", false},  {"abcd@cde", false},
        {"ab@c..de", false},      {"a..b@c.de", false}, {"a#b@c.de", false},
        {"ab@c.d@e", false},      {"\"ab\"@c.de", false}, {"ab.cd@ef", false},
        {"ana.perez@clinica.es", true}, {"a:b@c.de", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(u.Str_EmailIsValid(QString::fromLatin1(c.address)), c.valid);
    }
}

TEST_F(UniversalTest, EncryptIsItsOwnInverseAndSurvivesTheIniFile)
{
    const QString path = pathOf("Orvela.ini");
    const QStringList texts{"sa", " Pa ss \"w\" 0rd= ", u8("contraseña€"), "", "~!\t"};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // One method works in both directions: applied twice it gives the text back, with the
        // length unchanged.
        const QString scrambled = u.Str_Encrypt(text);
        EXPECT_EQ(scrambled.size(), text.size());
        if (!text.isEmpty()) {
            EXPECT_NE(scrambled, text);
        }
        EXPECT_EQ(u.Str_Encrypt(scrambled), text);
        if (!text.isEmpty()) {
            // The scrambled text must pass through an ini line unharmed, so it may not lose blanks
            // at its ends, quotes or equals signs there. The empty text is left out because
            // File_IniRead would return "0" for it.
            ASSERT_EQ(u.File_IniWrite(path, "Database", "MdfPwd", scrambled), 1);
            EXPECT_EQ(u.Str_Encrypt(u.File_IniRead(path, "Database", "MdfPwd")), text);
        }
    }
}

// ============================================================ dates

TEST_F(UniversalTest, TodayAndNow)
{
    const QDate today = QDate::currentDate();
    // With true the date has the fixed form yyyyMMdd. Otherwise the language decides between day
    // first and month first.
    EXPECT_EQ(u.Time_Today(true), today.toString("yyyyMMdd"));
    EXPECT_EQ(u.Time_Today(), today.toString("dd/MM/yyyy"));
    useLanguage("en");
    EXPECT_EQ(u.Time_Today(), today.toString("MM/dd/yyyy"));

    // The clock moves on between the call and the check, so just the shape is tested: four digits
    // with true, hours and minutes with a colon without it.
    EXPECT_TRUE(QRegularExpression("^\\d{4}$").match(u.Time_Now(true).toString()).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d$").match(u.Time_Now().toString()).hasMatch());
}

TEST_F(UniversalTest, DateAdd)
{
    // A month or year step that lands on a missing day goes back to the last day of that month:
    // 31/01/2020 plus one month is 29/02/2020. "q" moves three months, "ww" seven days, and "w"
    // counts days just as "d" does. 25 hours reach the next day, and the result carries no time. A
    // two-digit year comes back with four digits, and an empty date stays empty.
    const struct { const char* language; const char* interval; qint16 count; const char* date; const char* expected; } cases[] = {
        {"es", "d", 1, "31/12/2003", "01/01/2004"},
        {"es", "m", 1, "31/01/2020", "29/02/2020"},
        {"es", "yyyy", 1, "29/02/2020", "28/02/2021"},
        {"es", "q", -1, "15/05/2003", "15/02/2003"},
        {"es", "ww", 2, "01/01/2003", "15/01/2003"},
        {"es", "h", 25, "01/01/2003", "02/01/2003"},
        {"es", "w", 3, "01/01/2003", "04/01/2003"},
        {"es", "d", 1, "12/05/03", "13/05/2003"},
        {"en", "d", 1, "05/12/2003", "05/13/2003"},
        {"es", "d", 1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.interval + " " + c.date);
        useLanguage(c.language);
        EXPECT_EQ(u.Time_DateAdd(QString::fromLatin1(c.interval), c.count, QString::fromLatin1(c.date)),
                  c.expected);
    }
    useLanguage("es");
    // A date that does not exist and an unknown interval raise different errors, so callers can
    // tell a bad date from a bad interval.
    EXPECT_EQ(errorOf([&] { u.Time_DateAdd("d", 1, "31/02/2003"); }), errTypeMismatch);
    EXPECT_EQ(errorOf([&] { u.Time_DateAdd("x", 1, "01/02/2003"); }), errInvalidProcedureCall);
}

TEST_F(UniversalTest, EnglishDatesAreNeverReadWithDayAndMonthSwapped)
{
    useLanguage("en");
    // There is no month 13, and the text must not be read as 13 May instead. Time_DateAdd raises
    // an error for it, whereas Time_Elapsed answers with an empty text.
    EXPECT_EQ(errorOf([&] { u.Time_DateAdd("d", 1, "13/05/2003"); }), errTypeMismatch);
    EXPECT_EQ(u.Time_Elapsed("13/05/2003", "05/20/2003"), "");
    EXPECT_EQ(u.Time_Elapsed("05/13/2003", "05/20/2004"), "1");
    useLanguage("es");
    EXPECT_EQ(u.Time_Elapsed("05/13/2003", "20/05/2004"), "");
}

TEST_F(UniversalTest, Elapsed)
{
    // Whole years are counted first, then months, then days. From 15/03/2020 two years lead to
    // 15/03/2022, eleven months to 15/02/2023, and 27 days to 14/03/2023. Without the complete
    // form the answer is the number of years. The year letter follows the language, and the
    // complete form ends in a blank.
    const struct { const char* language; const char* from; const char* to; bool complete; const char* expected; } cases[] = {
        {"es", "31/01/2020", "01/03/2020", true, "0a 1m 1d "},
        {"es", "15/03/2020", "14/03/2023", false, "2"},
        {"es", "15/03/2020", "14/03/2023", true, "2a 11m 27d "},
        {"es", "15/03/2020", "15/03/2023", true, "3a 0m 0d "},
        {"en", "01/31/2020", "03/01/2020", true, "0y 1m 1d "},
        {"es", "no date", "01/03/2020", true, ""},
        {"es", "01/03/2020", "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to);
        useLanguage(c.language);
        EXPECT_EQ(u.Time_Elapsed(QString::fromLatin1(c.from), QString::fromLatin1(c.to), c.complete), c.expected);
    }
    useLanguage("es");
    const QString aYearAgo = QDate::currentDate().addYears(-1).toString("dd/MM/yyyy");
    // Without a second date the time is counted up to today.
    EXPECT_EQ(u.Time_Elapsed(aYearAgo), "1");
}

TEST_F(UniversalTest, WeekDayIsSpanish)
{
    EXPECT_EQ(u.Time_WeekDay(QDate(2003, 5, 12)), "Lunes");
    EXPECT_EQ(u.Time_WeekDay(QDate(2003, 5, 14)), u8("Miércoles"));
    EXPECT_EQ(u.Time_WeekDay(QString("17/05/2003")), u8("Sábado"));
    EXPECT_EQ(u.Time_WeekDay(QDate(2003, 5, 18)), "Domingo");
    // A null gives an empty name, but a text that is no date raises an error. Real dates are
    // accepted as QDate or as text with the day first.
    EXPECT_EQ(u.Time_WeekDay(vbNull()), "");
    EXPECT_EQ(errorOf([&] { u.Time_WeekDay(QString("abc")); }), errTypeMismatch);
}

TEST_F(UniversalTest, ProcessingTimeKeepsStartAndEnd)
{
    EXPECT_EQ(u.ProcessingStartTime(), 0);
    u.Time_ProcessingTime("Load", true);
    u.Time_ProcessingTime("Load", false, true);
    EXPECT_GT(u.ProcessingStartTime(), 0);
    // 86400 is the number of seconds in a day, so the times must lie within a single day.
    EXPECT_LT(u.ProcessingEndTime(), 86400);
    EXPECT_GE(u.ProcessingEndTime(), u.ProcessingStartTime());
}

// ============================================================ lists

TEST_F(UniversalTest, ArrSumReadsPointsAsDecimalCommas)
{
    QVariantList values{QString("1.5"), QString("-2"), 3};
    // 1.5 and 3 make 4.5, so with true the -2 is left out; without it the sum is 2.5.
    EXPECT_DOUBLE_EQ(u.Arr_Sum(values, true).toDouble(), 4.5);
    // The list is changed in place: the text "1.5" is now "1,5", and the next sum has to read that
    // comma form.
    EXPECT_EQ(values[0].toString(), "1,5");
    EXPECT_DOUBLE_EQ(u.Arr_Sum(values).toDouble(), 2.5);
    QVariantList empty;
    // An empty list gives an invalid variant and not 0, so a caller has to test isValid before
    // showing the sum.
    EXPECT_FALSE(u.Arr_Sum(empty).isValid());
    QVariantList bad{1, QString("abc")};
    EXPECT_EQ(errorOf([&] { u.Arr_Sum(bad); }), errTypeMismatch);
}

TEST_F(UniversalTest, ArrSearchIn)
{
    const QVariantList numbers{1, 2, 3};
    QVariant two = QString("2");
    // The result is an index counted from 0, or -1. The text "2" matches the number 2 because the
    // searched value is converted first, and that conversion shows in the caller's variable.
    EXPECT_EQ(u.Arr_SearchIn(numbers, two), 1);
    EXPECT_EQ(two.metaType(), QMetaType::fromType<Currency>()) << "the caller's value becomes a currency number";
    QVariant twoAndHalf = 2.5;
    EXPECT_EQ(u.Arr_SearchIn(numbers, twoAndHalf), -1);

    const QVariantList texts{QString("a"), QString("B")};
    QVariant b = QString("b");
    // Texts are compared with regard to case, so "b" does not find "B".
    EXPECT_EQ(u.Arr_SearchIn(texts, b), -1);
    QVariant bigB = QString("B");
    EXPECT_EQ(u.Arr_SearchIn(texts, bigB), 1);

    const QVariantList numericTexts{QString("1"), QString("2")};
    QVariant number = 2;
    EXPECT_EQ(u.Arr_SearchIn(numericTexts, number), -1) << "a number never equals a text";
}

// ============================================================ formatting

TEST_F(UniversalTest, FormattingGoesThroughTheLibrarysOneImplementation)
{
    EXPECT_EQ(u.Fmt_Nu(12.5, 2, true).toString(), "12.50");
    // The raw value of a Currency counts ten-thousandths, so 12.5 is 125000.
    EXPECT_EQ(u.Fmt_Nu(QString("12.5")).value<Currency>(), Currency::fromRaw(125000));
    EXPECT_EQ(u.Fmt_Nu(7, 3).toString(), "7,000");
    // A text that is no number gives a plain integer variant and not a Currency, so the type of
    // the result depends on the input.
    EXPECT_EQ(u.Fmt_Nu(QString("abc")).metaType().id(), QMetaType::Int);
    EXPECT_EQ(u.Fmt_DateTime(efd_Date_NumToStr, 20030512).toString(), "12/05/2003");
    // The number 930 has no leading zero, so the hour must be padded to "09" before the colon is
    // set.
    EXPECT_EQ(u.Fmt_DateTime(efd_Time_NumToStr, 930).toString(), "09:30");
    EXPECT_EQ(u.Fmt_DateTime(efd_Date_StrToNum, QString("12/05/03")).toDouble(), 20030512.0);
    // 9 is a format the method does not handle, and the answer is an invalid variant, not an
    // error.
    EXPECT_FALSE(u.Fmt_DateTime(static_cast<eFmtDate>(9), 1).isValid());
}

TEST_F(UniversalTest, TelephoneKeepsOnlyDigits)
{
    EXPECT_EQ(u.Fmt_Tel("(05) 55-10.20"), "05551020");
    EXPECT_EQ(u.Fmt_Tel("6A7"), "67");
    EXPECT_EQ(u.Fmt_Tel(""), "");
    // The Arabic digit ٣ counts as a digit in Unicode, so a test such as QChar::isDigit would let
    // it through. The check has to be the plain range 0 to 9.
    EXPECT_EQ(u.Fmt_Tel(u8("+34 ٣ 91")), "3491") << "only the digits 0 to 9";
}

} // namespace
