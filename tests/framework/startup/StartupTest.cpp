/*
 * Starts installed programs in an install root prepared for the test and checks what start-up
 * makes of the command line, the ini file, the user, the group's rights and the database login. A
 * test installs a program and creates a database, changes settings on disk if it needs to, and
 * then runs the program, so changes must be in place before the run. The result comes back as an
 * exit code, the error text and an optional JSON report of the session globals. A good start gives
 * code 0 and a report, and a refused or failed one gives code 1 and no report. The parameterised
 * suites feed tables of cases through one test body.
 */
#include "FrameworkTestSupport.h"

#include "TestWaits.h"

#include "IniFile.h"
#include "ProtectedValue.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The program most tests start. The NoRightKept case below shows that it also opens for Recepcion,
// so tests that use it are not disturbed by the check of rights.
const QString kProgram = QStringLiteral("ovPruebaMarco");
// Kept as UTF-8 bytes because of the accents; it has to go through QString::fromUtf8 before it is
// compared with the error text.
const char* kRefused = "Este modulo sólo puede ser iniciado desde el menú.";

// Gives the date in the form the work date has on the command line, so 15 January 2024 is
// "20240115" and toInt makes it 20240115.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

// Gives each test a fresh root holding the default program and a database of engine 0. Tests that
// need the server engine use plain TEST with a root of their own, since SetUp has already chosen
// the engine here.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root.install(kProgram);
        m_root.createDatabase(0);
    }

    FrameworkRoot m_root;
};

// ---- the command line ---------------------------------------------------------

struct CommandLineCase
{
    // Becomes the last part of the test's name through the lambda of the suite, so it must be
    // unique in its table and hold just letters, digits and underscores, or GoogleTest rejects it.
    const char* name;
    std::optional<QString> commandLine;
    int workDate;     // -1: today
    // The text expected for the field after the third bar; "0" when the command line has nothing
    // there.
    const char* field3;
};

class CommandLineForms : public StartupTest, public ::testing::WithParamInterface<CommandLineCase>
{
};

TEST_P(CommandLineForms, TakeUserDateAndArgumentsAndTheDefaultIni)
{
    const CommandLineCase& c = GetParam();
    const FrameworkRoot::Run run = m_root.run(kProgram, c.commandLine);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The report is optional and is dereferenced on the next line, so the test must stop here when
    // there is none.
    ASSERT_TRUE(run.report);
    const QJsonObject& r = *run.report;
    EXPECT_EQ(r[QStringLiteral("gsUser")].toString(), QStringLiteral("Admin"));
    EXPECT_EQ(r[QStringLiteral("gsIniPath")].toString(), m_root.iniPath());
    // Just a negative value means today. A work date of 0 is a real expectation: the DateZero case
    // wants 0 back, not the current date.
    const int expectedDate = c.workDate < 0 ? today().toInt() : c.workDate;
    EXPECT_EQ(r[QStringLiteral("gnWorkDate")].toInt(), expectedDate);
    EXPECT_EQ(r[QStringLiteral("field3")].toString(), QString::fromUtf8(c.field3));
}

// Fields are counted from 0 between the bars. "Admin:|20240115||5" has the user in field 0, the
// date in field 1, an empty ini path in field 2 and "5" in field 3. "Admin:|20240115" ends after
// field 1, so field 3 is reported as "0". In "Admin:|0||7|8" field 3 is "7", and the "8" after it
// must not disturb it.
INSTANTIATE_TEST_SUITE_P(
    Forms, CommandLineForms,
    ::testing::Values(CommandLineCase{"FourFields", QStringLiteral("Admin:|20240115||5"), 20240115, "5"},
                      CommandLineCase{"TwoFields", QStringLiteral("Admin:|20240115"), 20240115, "0"},
                      CommandLineCase{"EmptyDateIsToday", QStringLiteral("Admin:||"), -1, "0"},
                      CommandLineCase{"DateZero", QStringLiteral("Admin:|0||7|8"), 0, "7"}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the user Hashed because its row differs from the defaults a broken lookup could leave: user
// 2, branch 2 (Norte) and group 1. The password travels apart from the command line, as the third
// argument of run.
TEST_F(StartupTest, SessionComesFromTheUserRowTheCompanyAndTheBranch)
{
    const FrameworkRoot::Run run =
        m_root.run(kProgram, QStringLiteral("Hashed:|20240115||"), QByteArray(kHashedPassword));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonObject& r = *run.report;
    EXPECT_EQ(r[QStringLiteral("gsRootPath")].toString(), m_root.root());
    EXPECT_EQ(r[QStringLiteral("gsDataPath")].toString(), m_root.data());
    EXPECT_EQ(r[QStringLiteral("gsMdbPath")].toString(), m_root.data() + QStringLiteral("/Orvela.mdb"));
    EXPECT_EQ(r[QStringLiteral("gsFaxRecPath")].toString(), m_root.data() + QStringLiteral("/FaxRec"));
    EXPECT_EQ(r[QStringLiteral("gsExePath")].toString(), m_root.exe());
    EXPECT_EQ(r[QStringLiteral("gsExportPath")].toString(), m_root.root() + QStringLiteral("/Export"));
    EXPECT_EQ(r[QStringLiteral("gsCompany")].toString(), QStringLiteral("Clínica Ñandú"));
    EXPECT_EQ(r[QStringLiteral("gnIdUsuario")].toInt(), 2);
    EXPECT_EQ(r[QStringLiteral("gnIdSucursal")].toInt(), 2);
    EXPECT_EQ(r[QStringLiteral("gsSucursal")].toString(), QStringLiteral("Norte"));
    EXPECT_EQ(r[QStringLiteral("gnIdUsuarioGrupo")].toInt(), 1);
    EXPECT_FALSE(r[QStringLiteral("gbAccesoInterSuc")].toBool());
    EXPECT_TRUE(r[QStringLiteral("gbAccesoInterUsr")].toBool());
    // The session keeps the password as it was handed over, not the form stored in the user's row.
    EXPECT_EQ(r[QStringLiteral("gsPassword")].toString(), QString::fromLatin1(kHashedPassword));
    // The mail server of the user's branch reaches the library.
    EXPECT_EQ(r[QStringLiteral("mailServer")].toString(), QStringLiteral("mail.norte.es"));
    // The hand-over is read once: the variable is gone before the program goes on.
    EXPECT_FALSE(r[QStringLiteral("secretVariable")].toBool());
}

TEST_F(StartupTest, AMissingIniFileStopsWithItsMessage)
{
    // SetUp has already created the database, so the ini file is the one thing absent when the
    // program starts.
    QFile::remove(m_root.iniPath());
    const FrameworkRoot::Run run = m_root.run(kProgram, QStringLiteral("Admin:|20240115||"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Init - No se encuentra Orvela.ini - Orvela.ini Not Found")))
        << run.errors.toStdString();
    EXPECT_FALSE(run.report);
}

TEST_F(StartupTest, ACommandLineWithoutBarsIsTheIniPath)
{
    // The launcher takes its user from the ini file and checks no password
    // at start, so the other ini file alone decides whether it starts.
    m_root.install(QStringLiteral("Orvela"));
    // The copy is made before the default file is removed, and the user is written to the copy
    // alone. A program that fell back to the default path would find no file, and one that ignored
    // the copy could not report the user Clear, whose id is 3.
    const QString other = m_root.root() + QStringLiteral("/Otro.ini");
    ASSERT_TRUE(QFile::copy(m_root.iniPath(), other));
    IniFile::writeString(other, QStringLiteral("Console"), QStringLiteral("User"), QStringLiteral("Clear"));
    QFile::remove(m_root.iniPath());

    const FrameworkRoot::Run run = m_root.run(QStringLiteral("Orvela"), other);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ((*run.report)[QStringLiteral("gsIniPath")].toString(), other);
    EXPECT_EQ((*run.report)[QStringLiteral("gsUser")].toString(), QStringLiteral("Clear"));
    EXPECT_EQ((*run.report)[QStringLiteral("gnIdUsuario")].toInt(), 3);

    // Nada.ini is not created, so a path given on the command line that leads nowhere must fail
    // with the same text as a missing default file.
    const FrameworkRoot::Run missing = m_root.run(QStringLiteral("Orvela"), m_root.root() + QStringLiteral("/Nada.ini"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("Orvela.ini Not Found")));
}

TEST_F(StartupTest, FieldTwoNamesTheIniFile)
{
    // With the default file gone, the start can succeed just by taking the path from field 2.
    // Field 3 is checked too, to show that a filled field 2 does not shift the one after it.
    const QString other = m_root.root() + QStringLiteral("/Otro.ini");
    ASSERT_TRUE(QFile::copy(m_root.iniPath(), other));
    QFile::remove(m_root.iniPath());
    const FrameworkRoot::Run run = m_root.run(kProgram, QStringLiteral("Admin:|20240115|") + other + QStringLiteral("|9"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ((*run.report)[QStringLiteral("gsIniPath")].toString(), other);
    EXPECT_EQ((*run.report)[QStringLiteral("field3")].toString(), QStringLiteral("9"));
}

TEST(StartupRoot, TheRootIsTheFolderThatHoldsExeWhateverItsName)
{
    // One name in lower case and one in capitals: the root has to be found from the position of
    // Exe, so the folder's own name must not matter.
    for (const QString& name : {QStringLiteral("clinica"), QStringLiteral("ORVELA")}) {
        FrameworkRoot root(name);
        root.install(kProgram);
        root.createDatabase(0);
        const FrameworkRoot::Run run = root.run(kProgram, QStringLiteral("Admin:|20240115||"));
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ((*run.report)[QStringLiteral("gsRootPath")].toString(), root.root());
        EXPECT_EQ((*run.report)[QStringLiteral("gsIniPath")].toString(), root.iniPath());
    }
}

TEST(StartupRoot, AProgramOutsideAnExeFolderStopsBeforeWriting)
{
    FrameworkRoot root;
    root.install(kProgram);
    root.createDatabase(0);
    // Renamed after installing, so the program file and its surroundings are complete and the
    // folder's name is the one difference from a normal start.
    QDir(root.root()).rename(QStringLiteral("Exe"), QStringLiteral("Programas"));
    // The program is started by hand because it now lives under Programas; it still gets the
    // root's environment, so it runs under the same conditions as the other tests.
    QProcess process;
    QProcessEnvironment env = root.environment();
    process.setProcessEnvironment(env);
    process.start(root.root() + QStringLiteral("/Programas/") + kProgram, {QStringLiteral("Admin:|20240115||")});
    // Waits up to 30000 ms. It is false on a timeout, and the exit code below means something just
    // after the process has ended.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("Init - ")));
    // Without a known root the program has no place to write, so neither a session report nor an
    // ErrorReport.txt may appear in the data folder; the reason goes to standard error.
    EXPECT_TRUE(root.reportsOf(kProgram).isEmpty());
    EXPECT_FALSE(QFile::exists(root.data() + QStringLiteral("/ErrorReport.txt")));
}

// ---- who may start ---------------------------------------------------------------

struct UserCase
{
    const char* name;
    std::optional<QString> commandLine;
    // An absent value stands for no password handed over, which is a different case from handing
    // over an empty QByteArray.
    std::optional<QByteArray> password;
    bool starts;
};

class UserCheck : public StartupTest, public ::testing::WithParamInterface<UserCase>
{
};

TEST_P(UserCheck, StartsOrIsRefused)
{
    const UserCase& c = GetParam();
    const FrameworkRoot::Run run = m_root.run(kProgram, c.commandLine, c.password);
    if (c.starts) {
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_TRUE(run.report);
    } else {
        // A refusal must be the notice titled "Aviso", not another failure that also ends with
        // code 1, so the text is checked as well as the code.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_FALSE(run.report);
        EXPECT_TRUE(run.errors.contains(QStringLiteral("Aviso - ") + QString::fromUtf8(kRefused)))
            << run.errors.toStdString();
    }
}

// Admin starts with no password and also with an arbitrary one, so a password that is not asked
// for is ignored. Hashed and Clear both compare case: "ViejaClave" starts and "viejaclave" does
// not. The last cases are refused because no usable user comes out of the command line: an unknown
// name, the user "0", no command line, and a name with a colon inside it.
INSTANTIATE_TEST_SUITE_P(
    Users, UserCheck,
    ::testing::Values(
        UserCase{"NoPasswordAsked", QStringLiteral("Admin:|20240115||"), std::nullopt, true},
        UserCase{"NoPasswordAskedAnyGiven", QStringLiteral("Admin:|20240115||"), QByteArray("cualquiera"), true},
        UserCase{"HashedRight", QStringLiteral("Hashed:|20240115||"), QByteArray(kHashedPassword), true},
        UserCase{"HashedOtherCase", QStringLiteral("Hashed:|20240115||"), QByteArray("secreto1"), false},
        UserCase{"HashedWrong", QStringLiteral("Hashed:|20240115||"), QByteArray("Secreto2"), false},
        UserCase{"HashedNoneHandedOver", QStringLiteral("Hashed:|20240115||"), std::nullopt, false},
        UserCase{"OldClearRight", QStringLiteral("Clear:|20240115||"), QByteArray("ViejaClave"), true},
        UserCase{"OldClearOtherCase", QStringLiteral("Clear:|20240115||"), QByteArray("viejaclave"), false},
        UserCase{"NoRow", QStringLiteral("Nadie:|20240115||"), QByteArray(), false},
        UserCase{"UserZero", QStringLiteral("0:|20240115||"), QByteArray(), false},
        UserCase{"NoCommandLine", std::nullopt, std::nullopt, false},
        UserCase{"NameWithColonReadsAsAnother", QStringLiteral("Ana:Maria:|20240115||"), QByteArray(), false}),
    [](const auto& info) { return std::string(info.param.name); });

// A program started directly, not through the menu, checks the user's right
// to itself: the fixture lets group 1 start ovConsultas and not group 9
// (Recepcion), and gives group 1 no row for ovCompras.
struct RightCase
{
    const char* name;
    const char* program;
    const char* commandLine;
    std::optional<QByteArray> password;
    bool starts;
};

// Separate from UserCheck because the user is valid in these cases; what is tested is whether the
// user's group may open this program, and the refusal carries another message.
class RightCheck : public StartupTest, public ::testing::WithParamInterface<RightCase>
{
};

TEST_P(RightCheck, AProgramOpensOnlyForAGroupThatMayStartIt)
{
    const RightCase& c = GetParam();
    const QString program = QString::fromLatin1(c.program);
    // SetUp installed just the default program, so the one under test is added here. For
    // ovPruebaMarco this installs the same program a second time.
    m_root.install(program);
    const FrameworkRoot::Run run = m_root.run(program, QString::fromLatin1(c.commandLine), c.password);
    if (c.starts) {
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_TRUE(run.report);
    } else {
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_FALSE(run.report);
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8("Aviso - No tiene permiso para realizar esta operación.")))
            << run.errors.toStdString();
    }
}

// The Hashed case hands over the right password, so its refusal can come just from the missing
// right of group 1 to ovCompras. In the last case Recepcion, denied ovConsultas, does open a
// program for which no right is kept.
INSTANTIATE_TEST_SUITE_P(
    Rights, RightCheck,
    ::testing::Values(RightCase{"Allowed", "ovConsultas", "Admin:|20240115||", std::nullopt, true},
                      RightCase{"DeniedGroup", "ovConsultas", "Recepcion:|20240115||", std::nullopt, false},
                      RightCase{"NoRowForTheGroupWithItsPassword", "ovCompras", "Hashed:|20240115||",
                                QByteArray(kHashedPassword), false},
                      RightCase{"NoRightKept", "ovPruebaMarco", "Recepcion:|20240115||", std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the ini file -------------------------------------------------------------------

TEST_F(StartupTest, IniOptionsAreReadAsBooleans)
{
    // Covers two spellings of true, "1" and "True", and "0" for false. GridDblClickForEdit is not
    // written by this test and is expected to read as false.
    m_root.writeIni(QStringLiteral("Console"), QStringLiteral("ExpandedForms"), QStringLiteral("1"));
    m_root.writeIni(QStringLiteral("Console"), QStringLiteral("ReturnIsTab"), QStringLiteral("True"));
    m_root.writeIni(QStringLiteral("Console"), QStringLiteral("ColsToGdSize"), QStringLiteral("0"));
    const FrameworkRoot::Run run = m_root.run(kProgram, QStringLiteral("Admin:|20240115||"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE((*run.report)[QStringLiteral("gbExpandedForms")].toBool());
    EXPECT_FALSE((*run.report)[QStringLiteral("gbGridDblClickForEdit")].toBool());
    EXPECT_TRUE((*run.report)[QStringLiteral("gbReturnIsTab")].toBool());
    EXPECT_FALSE((*run.report)[QStringLiteral("gbColsToGdSize")].toBool());
}

TEST_F(StartupTest, TheErrorReportAccountIsOpenedFromItsProtectedForm)
{
    // Only the password between the colon and the last @ is protected. The clear password holds an
    // @ itself, so the expected text has two of them, and cutting the account at the first one
    // would give a wrong result.
    m_root.writeIni(QStringLiteral("Console"), QStringLiteral("ErrorReportFtp"),
                    QStringLiteral("informes:") + m_root.protect(QStringLiteral("cl@ve")) + QStringLiteral("@ftp.example.com"));
    const FrameworkRoot::Run run = m_root.run(kProgram, QStringLiteral("Admin:|20240115||"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ((*run.report)[QStringLiteral("ftpForErrors")].toString(), QStringLiteral("informes:cl@ve@ftp.example.com"));
}

TEST_F(StartupTest, ABadBooleanFailsStartUpWithItsReport)
{
    // "quizás" is neither a number nor a boolean word. Start-up must stop and leave its trace in
    // ErrorReport.txt, unlike a refused user, who just gets a notice.
    m_root.writeIni(QStringLiteral("Console"), QStringLiteral("GridDblClickForEdit"), QStringLiteral("quizás"));
    const FrameworkRoot::Run run = m_root.run(kProgram, QStringLiteral("Admin:|20240115||"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.report);
    const QString report = QString::fromUtf8(TestWaits::fileContent(m_root.data() + QStringLiteral("/ErrorReport.txt")));
    EXPECT_TRUE(report.contains(QStringLiteral("G::Load_Gi"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("El ini no está en el path adecuado")));
}

TEST_F(StartupTest, TheProgramEndsFromInsideItsEventLoopWithItsCode)
{
    // The extra environment entry makes the program end itself once its event loop runs. Code 3
    // differs from the 0 of a normal end and the 1 of a failed start, so it shows that the
    // program's own code reaches the caller.
    const FrameworkRoot::Run run = m_root.run(kProgram, QStringLiteral("Admin:|20240115||"), std::nullopt,
                                              {QStringLiteral("ORVELA_TEST_ACTION_ovPruebaMarco=endinloop")});
    EXPECT_EQ(run.exitCode, 3) << run.errors.toStdString();
    // It left the suite's window list.
    EXPECT_TRUE(QDir(m_root.root() + QStringLiteral("/run/orvela")).entryList({QStringLiteral("*.entry")}, QDir::Files).isEmpty());
}

// ---- the server engine -------------------------------------------------------------

TEST(StartupServer, ConnectsWithTheProtectedLogin)
{
    // Engine 1 is the server. The accented company name also shows that text survives the trip
    // through that engine.
    FrameworkRoot root;
    root.install(kProgram);
    root.createDatabase(1);
    const FrameworkRoot::Run run = root.run(kProgram, QStringLiteral("Hashed:|20240115||"), QByteArray(kHashedPassword));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ((*run.report)[QStringLiteral("gsCompany")].toString(), QStringLiteral("Clínica Ñandú"));
    EXPECT_EQ((*run.report)[QStringLiteral("gsSucursal")].toString(), QStringLiteral("Norte"));
}

TEST(StartupServer, AScrambledLoginIsReadAndWrittenBackProtected)
{
    FrameworkRoot root;
    root.install(kProgram);
    root.createDatabase(1);
    const QString keyFile = root.keyFile();
    for (const char* key : {"MdfUsr", "MdfPwd"}) {
        // The stored login is opened first, so that the scrambled values written below still stand
        // for the real one and the connection can succeed.
        const QString stored = IniFile::readString(root.iniPath(), QStringLiteral("Database"), QString::fromLatin1(key));
        QString clear = *ProtectedValue::unprotect(stored, keyFile);
        // Flips bit 7 of each character: "a" (0x61) becomes "á" (0xE1), and the same step applied
        // again gives "a" back.
        for (QChar& c : clear)
            c = QChar(char16_t(c.unicode() ^ 0x80));
        root.writeIni(QStringLiteral("Database"), QString::fromLatin1(key), clear);
    }
    const FrameworkRoot::Run run = root.run(kProgram, QStringLiteral("Admin:|20240115||"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    for (const char* key : {"MdfUsr", "MdfPwd"}) {
        // A good start alone is not enough: the program must also have replaced both scrambled
        // values in the ini file with protected ones.
        EXPECT_TRUE(ProtectedValue::isProtected(
            IniFile::readString(root.iniPath(), QStringLiteral("Database"), QString::fromLatin1(key))))
            << key;
    }
}

TEST(StartupServer, NoPasswordAndNoProtectedAdministratorPasswordFailsTheStart)
{
    FrameworkRoot root;
    root.install(kProgram);
    root.createDatabase(1);
    // Overwrites the working password that createDatabase left, so the start must fail although
    // server and database are there.
    root.writeIni(QStringLiteral("Database"), QStringLiteral("MdfPwd"), QStringLiteral("0"));
    FrameworkRoot::Run run = root.run(kProgram, QStringLiteral("Admin:|20240115||"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.report);
    // An administrator password in clear is no protected setting either.
    root.writeIni(QStringLiteral("Database"), QStringLiteral("MdfAdminPwd"), QStringLiteral("ClaveAdminClara"));
    run = root.run(kProgram, QStringLiteral("Admin:|20240115||"));
    EXPECT_EQ(run.exitCode, 1);
    const QString report = QString::fromUtf8(TestWaits::fileContent(root.data() + QStringLiteral("/ErrorReport.txt")));
    EXPECT_TRUE(report.contains(QStringLiteral("G::Init"))) << report.toStdString();
    // The failure is reported, but the password in clear must not be copied into the report.
    EXPECT_FALSE(report.contains(QStringLiteral("ClaveAdminClara")));
}

} // namespace
