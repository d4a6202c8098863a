/*
 * Runs the tool's path, ini, line and search helpers, its ini migration and its server settings,
 * and compares the results exactly, often the whole file byte for byte so that line endings count
 * as well. The tests of U_PartialCopy and FileOps call static or plain methods on files in a
 * temporary folder. The IniMigration tests share a fixture with a small Orvela tree: they write an
 * ini into Data, build a DbTool on the Exe folder, which finds that ini from the path, and then
 * let L, ServerSettings or the tool itself work on it. The ini has to be written before the call
 * under test, while the DbTool can outlive several rewrites of it.
 */
#include "DbToolTestSupport.h"

#include "DbTool.h"
#include "FileOps.h"
#include "L.h"
#include "ServerSettings.h"
#include "U_PartialCopy.h"

#include "IniFile.h"
#include "ProtectedValue.h"
#include "Q4Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using DbToolTest::readFile;
using DbToolTest::writeFile;

// None of these folders is created, so both cuts have to work on the text of the path alone, with
// either kind of separator.
TEST(PathCuts, DirUpAndDirsUp)
{
    // The cut keeps everything up to the end of the folder that holds the searched name, and that
    // folder stays in the result.
    EXPECT_EQ(U_PartialCopy::File_DirUp(QStringLiteral("/opt/Orvela/Exe"), QStringLiteral("Orvela")),
              QStringLiteral("/opt/Orvela"));
    // The name is found whatever its case, and the result keeps the spelling of the path: orvela
    // stays in lower case.
    EXPECT_EQ(U_PartialCopy::File_DirUp(QStringLiteral("C:\\Program Files\\orvela\\Exe"), QStringLiteral("Orvela")),
              QStringLiteral("C:\\Program Files\\orvela"));
    // The first occurrence counts, and it need not be a whole folder name.
    EXPECT_EQ(U_PartialCopy::File_DirUp(QStringLiteral("/a/Orvela2/Orvela/Exe"), QStringLiteral("Orvela")),
              QStringLiteral("/a/Orvela2"));
    // Each level takes one separator and what follows it off the end, so 1 removes \C and 2
    // removes \B\C.
    EXPECT_EQ(U_PartialCopy::File_DirsUp(QStringLiteral("C:\\A\\B\\C"), 1), QStringLiteral("C:\\A\\B"));
    EXPECT_EQ(U_PartialCopy::File_DirsUp(QStringLiteral("C:\\A\\B\\C"), 2), QStringLiteral("C:\\A"));
    // The path has three separators and five levels are asked for: the cut stops at the first
    // part, C:, and does not run on to an empty text.
    EXPECT_EQ(U_PartialCopy::File_DirsUp(QStringLiteral("C:\\A\\B\\C"), 5), QStringLiteral("C:"));
    // A separator at the end counts as a level of its own, so one level up from /a/b/ is /a/b and
    // not /a.
    EXPECT_EQ(U_PartialCopy::File_DirsUp(QStringLiteral("/a/b/"), 1), QStringLiteral("/a/b"));
}

// The text 0 stands for an absent file, an absent key and an empty value alike, so a caller of
// File_IniRead cannot tell a stored 0 from no value at all.
TEST(ToolIni, MissingAndEmptyReadZeroAndLongValuesAreCut)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Orvela.ini"));
    writeFile(ini, "[Database]\r\nEngine=\r\nZero=0\r\nLong=" + QByteArray(200, 'x') + "\r\n");
    EXPECT_EQ(U_PartialCopy::File_IniRead(ini, QStringLiteral("Database"), QStringLiteral("Engine")), QStringLiteral("0"));
    EXPECT_EQ(U_PartialCopy::File_IniRead(ini, QStringLiteral("Database"), QStringLiteral("Zero")), QStringLiteral("0"));
    EXPECT_EQ(U_PartialCopy::File_IniRead(ini, QStringLiteral("Database"), QStringLiteral("Missing")), QStringLiteral("0"));
    EXPECT_EQ(U_PartialCopy::File_IniRead(dir.filePath(QStringLiteral("none.ini")), QStringLiteral("A"), QStringLiteral("B")),
              QStringLiteral("0"));
    // Of the 200 characters written 126 come back. The section and the key are asked for in
    // another case than the file has them, so this also shows that the lookup ignores case.
    EXPECT_EQ(U_PartialCopy::File_IniRead(ini, QStringLiteral("database"), QStringLiteral("LONG")).size(), 126);
    // The file has no Console section yet, so the write has to add it along with the key. Success
    // is any value other than 0.
    EXPECT_NE(U_PartialCopy::File_IniWrite(ini, QStringLiteral("Console"), QStringLiteral("Lang"), QStringLiteral("es")), 0);
    EXPECT_EQ(U_PartialCopy::File_IniRead(ini, QStringLiteral("Console"), QStringLiteral("Lang")), QStringLiteral("es"));
}

TEST(ToolFiles, LineWriteAppendsWithCrLfAndFailsInAMissingFolder)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log.txt"));
    // The first call finds no file and creates it; the second one has to append to it and not
    // start it again.
    EXPECT_TRUE(U_PartialCopy::File_LineWrite(log, QStringLiteral("uno")));
    EXPECT_TRUE(U_PartialCopy::File_LineWrite(log, QStringLiteral("dos")));
    EXPECT_EQ(readFile(log), QByteArray("uno\r\ndos\r\n"));
    // The file is created when needed, its folders are not: the call reports false and raises
    // nothing.
    EXPECT_FALSE(U_PartialCopy::File_LineWrite(dir.filePath(QStringLiteral("no/such/log.txt")), QStringLiteral("x")));
}

TEST(ToolFiles, ExistsWithWildcardsAndAttributes)
{
    QTemporaryDir dir;
    // The extension is in upper case and the pattern below in lower case, so the match has to
    // ignore case even where the file system does not.
    writeFile(dir.filePath(QStringLiteral("Orvela.MDB")), "x");
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    EXPECT_TRUE(U_PartialCopy::File_Exists(dir.filePath(QStringLiteral("*.mdb")), U_PartialCopy::faArchive));
    EXPECT_FALSE(U_PartialCopy::File_Exists(dir.filePath(QStringLiteral("*.ldf")), U_PartialCopy::faArchive));
    // Without an attribute a folder does not count as existing; faDirectory has to be asked for,
    // as the next check does.
    EXPECT_FALSE(U_PartialCopy::File_Exists(dir.filePath(QStringLiteral("sub"))));
    EXPECT_TRUE(U_PartialCopy::File_Exists(dir.filePath(QStringLiteral("sub")), U_PartialCopy::faDirectory));
    EXPECT_FALSE(U_PartialCopy::File_Exists(QString()));
    EXPECT_FALSE(U_PartialCopy::File_Exists(QStringLiteral("/no/such/folder/x.mdb")));
}

TEST(TextRewrite, ReplaceTouchesOnlyMatchingLinesAndEndsEveryLineWithCrLf)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Orvela.ini"));
    // Four lines with three kinds of ending, LF, CRLF and a lone CR, and a last line with none.
    // Each kind has to be taken as a line break.
    writeFile(ini, "[Base Datos]\nUbicacion=C:\\Orvela\\Data\\Orvela.mdb\r\n[Otra]\rclave=[Base Datos]x");
    // The searched text is replaced wherever it stands in a line: once as a whole line and once
    // inside clave=[Base Datos]x.
    FileOps::ReemplazarEnArchivo(ini, QStringLiteral("[Base Datos]"), QStringLiteral("[Database]"));
    EXPECT_EQ(readFile(ini),
              QByteArray("[Database]\r\nUbicacion=C:\\Orvela\\Data\\Orvela.mdb\r\n[Otra]\r\nclave=[Database]x\r\n"));
    // The new content replaces the file from beside it: no temporary file
    // is left, neither here nor anywhere else.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Orvela.ini")});
}

TEST(TextRewrite, DropLinesIgnoresCaseAndEmptyWords)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Orvela.ini"));
    writeFile(ini, "[Database]\r\nMdfDbName=Orvela\r\nMdfServer=a,b\r\n\r\nEngine=0\r\n");
    // Two commas in a row and a trailing one give empty words: they match
    // nothing, where they used to match every line.
    FileOps::BorrarLineasConPalabras(ini, QStringLiteral("mdfdbname,, ,"), false);
    // The word in lower case removes MdfDbName. The line MdfServer=a,b stays although it holds a
    // comma, because the comma only separates the words of the list, and the blank line stays too.
    EXPECT_EQ(readFile(ini), QByteArray("[Database]\r\nMdfServer=a,b\r\n\r\nEngine=0\r\n"));
}

TEST(TextRewrite, DropLinesStopsAtAttribute)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Module.bas"));
    writeFile(file, "uno\r\ndos\r\nAttribute VB_Name = \"x\"\r\ncuatro\r\n");
    // The word matches no line, so what is cut here is cut by the last argument alone: the
    // Attribute line and everything after it go, cuatro included.
    FileOps::BorrarLineasConPalabras(file, QStringLiteral("zzz"), true);
    EXPECT_EQ(readFile(file), QByteArray("uno\r\ndos\r\n"));
}

// An absent file is an error for the rewrite, unlike File_IniRead, which answers 0 for one.
TEST(TextRewrite, MissingFileRaises)
{
    QTemporaryDir dir;
    EXPECT_THROW(FileOps::ReemplazarEnArchivo(dir.filePath(QStringLiteral("none.ini")), QStringLiteral("a"),
                                              QStringLiteral("b")),
                 Q4Error);
}

TEST(FileSearch, OwnMatchesFirstThenSubfoldersAndRecyclerSkipped)
{
    QTemporaryDir dir;
    QDir root(dir.path());
    root.mkpath(QStringLiteral("A"));
    // Two folders whose names differ only in case: RECYCLER is skipped and Recycler is searched.
    // The test needs a file system that tells them apart.
    root.mkpath(QStringLiteral("RECYCLER"));
    root.mkpath(QStringLiteral("Recycler"));
    writeFile(root.filePath(QStringLiteral("A/x.mdb")), "");
    writeFile(root.filePath(QStringLiteral("y.mdb")), "");
    writeFile(root.filePath(QStringLiteral("RECYCLER/z.mdb")), "");
    writeFile(root.filePath(QStringLiteral("Recycler/w.mdb")), "");
    writeFile(root.filePath(QStringLiteral("notes.txt")), "");

    FileOps ops;
    ops.nEncontrados = 1;  // an earlier search's result stays
    // Both lists count from 1: entry 0 is an empty filler, so one earlier result sits at index 1
    // and new ones are appended from index 2 on.
    ops.asRutas = {QString(), QStringLiteral("/earlier/")};
    ops.asNombres = {QString(), QStringLiteral("old.mdb")};
    // A variable and not a temporary, because BuscarArchivos changes its argument: it comes back
    // with a slash at the end.
    QString folder = dir.path();
    ops.BuscarArchivos(folder, QStringLiteral("*.mdb"));
    EXPECT_EQ(folder, dir.path() + QLatin1Char('/'));
    // One earlier result plus y.mdb, A/x.mdb and Recycler/w.mdb make 4; notes.txt does not fit the
    // pattern and RECYCLER/z.mdb is skipped. It is an ASSERT because the lists are read up to
    // index 4 below.
    ASSERT_EQ(ops.nEncontrados, 4);
    EXPECT_EQ(ops.asNombres[1], QStringLiteral("old.mdb"));
    EXPECT_EQ(ops.asRutas[2], dir.path() + QLatin1Char('/'));
    EXPECT_EQ(ops.asNombres[2], QStringLiteral("y.mdb"));
    // The order in which the subfolders are visited is left open, so their two results are joined
    // to full paths and sorted before the comparison.
    QStringList below{ops.asRutas[3] + ops.asNombres[3], ops.asRutas[4] + ops.asNombres[4]};
    below.sort();
    EXPECT_EQ(below, (QStringList{dir.path() + QStringLiteral("/A/x.mdb"), dir.path() + QStringLiteral("/Recycler/w.mdb")}));
}

// Gives each test an Orvela tree of its own, as gtest builds a new fixture object for every test.
// Exe stays empty: the tests need it just as the path from which DbTool derives the ini in Data.
class IniMigration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("Orvela/Exe"));
        QDir(dir.path()).mkpath(QStringLiteral("Orvela/Data"));
    }
    QString ini() const { return dir.filePath(QStringLiteral("Orvela/Data/Orvela.ini")); }
    // Deletes the tree when the fixture goes. ini() builds its path from it, so the path is of no
    // use beyond the test.
    QTemporaryDir dir;
};

TEST_F(IniMigration, OlderLayoutGetsCurrentNames)
{
    writeFile(ini(),
              "[Base Datos]\r\nUbicacion=\\\\SERVIDOR\\Orvela\\Data\\Orvela.mdb\r\nMdfDbName=Orvela\r\nMDFDBNAME=x\r\n"
              "[Consola]\r\nID Usuario=Ana\r\nFormsExpandidos=1\r\nWebInicio=http://a\r\n"
              "[Aplicaciones]\r\nWord=w.exe\r\n");
    DbTool tool(dir.filePath(QStringLiteral("Orvela/Exe")));
    // Should the tool look at another ini, the migration would work on that one and the comparison
    // below would mean nothing, so the test stops here.
    ASSERT_EQ(tool.iniFile, ini());
    L::ActualizacionIni(tool);
    // DataPath loses the file name \Orvela.mdb, both spellings of MdfDbName go, and Lang=es is
    // added as the last key of its section. Word keeps its name, just its section header changes.
    EXPECT_EQ(readFile(ini()),
              QByteArray("[Database]\r\nDataPath=\\\\SERVIDOR\\Orvela\\Data\r\n"
                         "[Console]\r\nUser=Ana\r\nExpandedForms=1\r\nWebHome=http://a\r\nLang=es\r\n"
                         "[Applications]\r\nWord=w.exe\r\n"));
}

TEST_F(IniMigration, ValuesThatHoldTheOldNamesStayAsTheyAre)
{
    // A macro text or a path that holds the old words is a value: only
    // section headers and key names are renamed, and only the data path
    // loses the database file's name.
    writeFile(ini(),
              "[Base Datos]\r\nUbicacion=/srv/Ubicacion/Orvela.mdb/Data/Orvela.mdb\r\n"
              "MdfServer=Ubicacion\\Orvela.mdb\r\n"
              "[Consola]\r\nID Usuario=Ana\r\nWebInicio=http://a/Ubicacion?FormsExpandidos\r\n"
              "[MACROS]\r\nMacro00=Ver [Consola] y Ubicacion en C:\\Orvela.mdb; WebInicio\r\nUbicacion=macro\r\n");
    DbTool tool(dir.filePath(QStringLiteral("Orvela/Exe")));
    L::ActualizacionIni(tool);
    // In the data path the last /Orvela.mdb is cut while the folder of the same name further up
    // stays. A key is renamed only within its own section, so Ubicacion under [MACROS] keeps its
    // name. Lang=es goes to the end of [Console], not to the end of the file.
    EXPECT_EQ(readFile(ini()),
              QByteArray("[Database]\r\nDataPath=/srv/Ubicacion/Orvela.mdb/Data\r\nMdfServer=Ubicacion\\Orvela.mdb\r\n"
                         "[Console]\r\nUser=Ana\r\nWebHome=http://a/Ubicacion?FormsExpandidos\r\nLang=es\r\n"
                         "[MACROS]\r\nMacro00=Ver [Consola] y Ubicacion en C:\\Orvela.mdb; WebInicio\r\n"
                         "Ubicacion=macro\r\n"));
}

TEST_F(IniMigration, TheToolPasswordIsReadProtectedOrInClear)
{
    const QString root = dir.filePath(QStringLiteral("Orvela"));
    const QString keyFile = ProtectedValue::keyFilePath(root);
    // The key file has to be there first: protect() below uses it to write the values, and
    // ServerLogin needs the same key to read them back.
    ASSERT_TRUE(ProtectedValue::ensureKeyFile(keyFile));
    writeFile(ini(), "[Database]\r\nsMdfUsr=clinica\r\nsMdfPwd=" + ProtectedValue::protect(QStringLiteral("s3creta"), keyFile).toUtf8()
                         + "\r\n");
    // One tool serves all the files written below, so ServerLogin has to read the ini again on
    // each call and may not keep values from the constructor or from an earlier login.
    DbTool tool(dir.filePath(QStringLiteral("Orvela/Exe")));
    QString user;
    QString password;
    tool.ServerLogin(user, password);
    EXPECT_EQ(user, QStringLiteral("clinica"));
    EXPECT_EQ(password, QStringLiteral("s3creta"));

    // No login of its own: the installation's administrator with its password.
    writeFile(ini(), "[Database]\r\nMdfAdminUsr=admin\r\nMdfAdminPwd="
                         + ProtectedValue::protect(QStringLiteral("adm1n"), keyFile).toUtf8() + "\r\n");
    tool.ServerLogin(user, password);
    EXPECT_EQ(user, QStringLiteral("admin"));
    EXPECT_EQ(password, QStringLiteral("adm1n"));

    // A value without the protected form is taken as it stands.
    writeFile(ini(), "[Database]\r\nsMdfUsr=clinica\r\nsMdfPwd=enclaro\r\n");
    tool.ServerLogin(user, password);
    EXPECT_EQ(password, QStringLiteral("enclaro"));

    // A protected value that does not open is an error, never an empty password.
    writeFile(ini(), "[Database]\r\nsMdfUsr=clinica\r\nsMdfPwd=$sb1$AAAA\r\n");
    EXPECT_THROW(tool.ServerLogin(user, password), Q4Error);
}

// The server settings of a move to the server: the tool and the programs
// read the same login back, no password stands in clear in the file, and a
// data folder already set stays.
TEST_F(IniMigration, ServerSettingsAreWrittenForTheToolAndTheProgramsWithTheSecretsProtected)
{
    writeFile(ini(), "[Database]\r\nEngine=0\r\nDataPath=/srv/clinica/Data\r\n[Console]\r\nUser=Ana\r\n");
    const QString root = dir.filePath(QStringLiteral("Orvela"));
    // The four values are server, catalog, user and password, in that order, as the keys read back
    // below show. The administrator's login is left out here.
    ServerSettings::Write(root, {QStringLiteral("db.clinica,5433"), QStringLiteral("orvela_clinica"),
                                 QStringLiteral("clinica"), QStringLiteral("Cl4ve-del-servidor")});
    const QString text = QString::fromUtf8(readFile(ini()));
    // The whole text of the file is searched, so the password would be found under whatever key it
    // had been written.
    EXPECT_FALSE(text.contains(QStringLiteral("Cl4ve-del-servidor"))) << text.toStdString();
    const QString section = QStringLiteral("Database");
    EXPECT_EQ(IniFile::readString(ini(), section, QStringLiteral("Engine")), QStringLiteral("1"));
    EXPECT_EQ(IniFile::readString(ini(), section, QStringLiteral("DataPath")), QStringLiteral("/srv/clinica/Data"));
    EXPECT_EQ(IniFile::readString(ini(), section, QStringLiteral("MdfServer")), QStringLiteral("db.clinica,5433"));
    EXPECT_EQ(IniFile::readString(ini(), section, QStringLiteral("MdfCatalog")), QStringLiteral("orvela_clinica"));
    EXPECT_EQ(IniFile::readString(ini(), QStringLiteral("Console"), QStringLiteral("User")), QStringLiteral("Ana"));
    const QString keyFile = ProtectedValue::keyFilePath(root);
    // ServerLogin reads sMdfPwd, while MdfUsr and MdfPwd are separate keys. Each has to be
    // protected on its own; the user name is too.
    for (const char* key : {"MdfUsr", "MdfPwd", "sMdfPwd"})
        EXPECT_TRUE(ProtectedValue::isProtected(IniFile::readString(ini(), section, QLatin1String(key)))) << key;
    EXPECT_EQ(ProtectedValue::unprotect(IniFile::readString(ini(), section, QStringLiteral("MdfUsr")), keyFile),
              QStringLiteral("clinica"));
    EXPECT_EQ(ProtectedValue::unprotect(IniFile::readString(ini(), section, QStringLiteral("MdfPwd")), keyFile),
              QStringLiteral("Cl4ve-del-servidor"));

    DbTool tool(dir.filePath(QStringLiteral("Orvela/Exe")));
    tool.ReadEngine();
    EXPECT_EQ(tool.engine, DbTool::engSqlServer);
    QString user;
    QString password;
    tool.ServerLogin(user, password);
    EXPECT_EQ(user, QStringLiteral("clinica"));
    EXPECT_EQ(password, QStringLiteral("Cl4ve-del-servidor"));

    // The line end is no part of the password: the text is cut before the CR and the rest is
    // dropped.
    EXPECT_EQ(ServerSettings::FirstLine("s3creta\r\nresto"), QStringLiteral("s3creta"));
    // A user alone is not enough: with an empty server, catalog and password the call raises
    // Q4Error.
    EXPECT_THROW(ServerSettings::Write(root, {QString(), QString(), QStringLiteral("clinica"), QString()}), Q4Error);
}

// An administrator login given beside the clinic's: the backup's login,
// its password protected; the two passwords come one a line.
TEST_F(IniMigration, AnAdministratorLoginIsWrittenBesideTheClinicsWithItsPasswordProtected)
{
    writeFile(ini(), "[Database]\r\nEngine=0\r\n");
    const QString root = dir.filePath(QStringLiteral("Orvela"));
    // The first line ends with CRLF and the second with LF alone; Line has to cut both without
    // leaving a CR in the password.
    const QByteArray input = "Cl4ve\r\nAdm1n-clave\n";
    ServerSettings::Login login{QStringLiteral("db.clinica"), QStringLiteral("orvela"), QStringLiteral("clinica"),
                                ServerSettings::Line(input, 0)};
    login.adminUser = QStringLiteral("admin_pg");
    login.adminPassword = ServerSettings::Line(input, 1);
    ServerSettings::Write(root, login);
    const QString section = QStringLiteral("Database");
    EXPECT_FALSE(QString::fromUtf8(readFile(ini())).contains(QStringLiteral("Adm1n-clave")));
    EXPECT_EQ(IniFile::readString(ini(), section, QStringLiteral("MdfAdminUsr")), QStringLiteral("admin_pg"));
    EXPECT_EQ(ProtectedValue::unprotect(IniFile::readString(ini(), section, QStringLiteral("MdfAdminPwd")),
                                        ProtectedValue::keyFilePath(root)),
              QStringLiteral("Adm1n-clave"));
    // An index past the last line gives an empty text and no error. The LF at the end does not
    // open a third line with content.
    EXPECT_EQ(ServerSettings::Line(input, 2), QString());
}

TEST_F(IniMigration, CurrentLayoutIsLeftAlone)
{
    // MdfDbName is here on purpose: the migration drops it from an older layout, but a file with
    // the current names must keep it, and it gets no Lang either.
    const QByteArray current("[Database]\r\nDataPath=/srv/Orvela/Data\r\nMdfDbName=Orvela\r\n");
    writeFile(ini(), current);
    DbTool tool(dir.filePath(QStringLiteral("Orvela/Exe")));
    L::ActualizacionIni(tool);
    EXPECT_EQ(readFile(ini()), current);
}

TEST_F(IniMigration, ExistingLanguageIsKept)
{
    // The section is renamed and its Lang stays pt: es is written just where no language is set.
    writeFile(ini(), "[Base Datos]\r\nUbicacion=/srv/Orvela/Data/Orvela.mdb\r\n[Consola]\r\nLang=pt\r\n");
    DbTool tool(dir.filePath(QStringLiteral("Orvela/Exe")));
    L::ActualizacionIni(tool);
    EXPECT_EQ(IniFile::readString(ini(), QStringLiteral("Console"), QStringLiteral("Lang")), QStringLiteral("pt"));
    EXPECT_EQ(IniFile::readString(ini(), QStringLiteral("Database"), QStringLiteral("DataPath")),
              QStringLiteral("/srv/Orvela/Data"));
}

TEST(ToolPaths, DerivedFromTheProductFolder)
{
    // The folder need not exist: all paths follow from the text given to the constructor, cut
    // after Orvela, with Data and the file names added to it.
    DbTool tool(QStringLiteral("/opt/suite/Orvela/Exe"));
    EXPECT_EQ(tool.installRoot, QStringLiteral("/opt/suite/Orvela"));
    EXPECT_EQ(tool.dataFolder, QStringLiteral("/opt/suite/Orvela/Data"));
    EXPECT_EQ(tool.iniFile, QStringLiteral("/opt/suite/Orvela/Data/Orvela.ini"));
    EXPECT_EQ(tool.programFolder, QStringLiteral("/opt/suite/Orvela/Exe"));
    EXPECT_EQ(tool.databaseFile, QStringLiteral("/opt/suite/Orvela/Data/Orvela.mdb"));
    EXPECT_EQ(tool.highestBranch, -1);
}

TEST(PackageIdentifier, LastTenCharactersBeforeExe)
{
    EXPECT_EQ(L::PaqueteIdentificador(QStringLiteral("U:C:\\Orvela\\Update\\U000000007.exe")), QStringLiteral("U000000007"));
    // UpdatePackage2024 is longer than ten characters, so its start is lost and ackage2024
    // remains.
    EXPECT_EQ(L::PaqueteIdentificador(QStringLiteral("U:/tmp/UpdatePackage2024.exe")), QStringLiteral("ackage2024"));
    // The extension is recognised in lower case only. With .EXE the whole name of 14 characters
    // comes back, with neither the extension nor the length cut.
    EXPECT_EQ(L::PaqueteIdentificador(QStringLiteral("U:/tmp/U000000007.EXE")), QStringLiteral("U000000007.EXE"));
    // The mode mark with no path behind it gives an empty identifier.
    EXPECT_EQ(L::PaqueteIdentificador(QStringLiteral("U:")), QString());
}

} // namespace
