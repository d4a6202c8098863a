/*
 * Starts real programs from a FrameworkRoot folder tree and checks how one program starts another
 * and how a restart closes those running. Environment variables ending in a program's name tell
 * that program what to do, and a started program is observed through its JSON report. The caller
 * is run first and its outcome read, then the test waits for the child's report or makes sure that
 * there is none. Process states are read from /proc, so the tests need Linux.
 */
#include "FrameworkTestSupport.h"

#include "TestWaits.h"

#include "SuiteWindows.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <vector>

namespace {

// The caller in most tests. The variable names in shellMod spell this name out, so the two must be
// changed together.
const QString kProgram = QStringLiteral("ovPruebaMarco");

bool processAlive(qint64 pid)
{
    // A process that ended but waits to be reaped is a zombie: gone here.
    const QByteArray stat = TestWaits::fileContent(QStringLiteral("/proc/%1/stat").arg(pid));
    // No text means there is no such process any more.
    if (stat.isEmpty())
        return false;
    // The line reads like "123 (ovSms) S 1". The name may hold brackets itself, so the last one is
    // searched for; the state letter stands two places after it.
    const int close = stat.lastIndexOf(')');
    return close > 0 && stat.size() > close + 2 && stat.at(close + 2) != 'Z';
}

// The programs a test left running (started with "wait") end with it.
class Survivors
{
public:
    void add(qint64 pid) { m_pids << pid; }
    // Runs when an ASSERT ends the test early too, so a program told to wait does not outlive it.
    ~Survivors()
    {
        for (qint64 pid : m_pids) {
            if (processAlive(pid))
                ::kill(pid_t(pid), SIGKILL);
        }
    }

private:
    QList<qint64> m_pids;
};

class ShellModTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the caller is installed here. A test installs the other programs it wants to be
        // found.
        m_root.install(kProgram);
        m_root.createDatabase(0);
    }

    // The variables end in the caller's name, so a test can add an action for the child to the
    // same list without the two mixing.
    QStringList shellMod(const QString& module, const QString& arguments)
    {
        return {QStringLiteral("ORVELA_TEST_ACTION_ovPruebaMarco=shellmod"),
                QStringLiteral("ORVELA_TEST_MODULE_ovPruebaMarco=") + module,
                QStringLiteral("ORVELA_TEST_ARGS_ovPruebaMarco=") + arguments};
    }

    // The report of the one program of that name that a test started.
    std::optional<QJsonObject> waitForReport(const QString& program)
    {
        std::optional<QJsonObject> report;
        // Asks again until a report is there or the time runs out; in the second case the result
        // stays empty and the test decides what that means.
        TestWaits::waitFor([&] {
            const QList<QJsonObject> reports = m_root.reportsOf(program);
            if (!reports.isEmpty())
                report = reports.first();
            return report.has_value();
        });
        return report;
    }

    FrameworkRoot m_root;
    // Declared after m_root and therefore destroyed before it: the programs are ended while their
    // folder tree still exists.
    Survivors m_survivors;
};

TEST_F(ShellModTest, StartsTheProgramWithTheSessionAndThePasswordApart)
{
    m_root.install(QStringLiteral("ovConsultas"));
    QStringList env = shellMod(QStringLiteral("ovConsultas"), QStringLiteral("12"));
    // The child must still be running when its entries in /proc are read below.
    env << QStringLiteral("ORVELA_TEST_ACTION_ovConsultas=wait");
    const FrameworkRoot::Run parent =
        m_root.run(kProgram, QStringLiteral("Hashed:|20240115||"), QByteArray(kHashedPassword), env);
    ASSERT_EQ(parent.exitCode, 0) << parent.errors.toStdString();

    const std::optional<QJsonObject> child = waitForReport(QStringLiteral("ovConsultas"));
    ASSERT_TRUE(child) << "the started program did not report";
    const qint64 pid = qint64((*child)[QStringLiteral("pid")].toDouble());
    // Registered before the further checks, so that a failing ASSERT still gets the child ended.
    m_survivors.add(pid);
    // The child's line is the caller's session, user and date, with the argument text "12" as the
    // last field.
    EXPECT_EQ((*child)[QStringLiteral("commandLine")].toString(), QStringLiteral("Hashed:|20240115||12"));
    EXPECT_EQ((*child)[QStringLiteral("gsUser")].toString(), QStringLiteral("Hashed"));
    EXPECT_EQ((*child)[QStringLiteral("gnWorkDate")].toInt(), 20240115);
    EXPECT_EQ((*child)[QStringLiteral("field3")].toString(), QStringLiteral("12"));
    EXPECT_EQ((*child)[QStringLiteral("gsPassword")].toString(), QString::fromLatin1(kHashedPassword));

    // What other processes can read of it holds the command line as one
    // argument and no password.
    const QByteArray cmdline = TestWaits::fileContent(QStringLiteral("/proc/%1/cmdline").arg(pid));
    // /proc separates the arguments with zero bytes, so a command line split at its bars would
    // show as more than one element.
    const QList<QByteArray> argv = cmdline.split('\0');
    ASSERT_GE(argv.size(), 2);
    EXPECT_EQ(argv.at(0), (m_root.exe() + QStringLiteral("/ovConsultas")).toUtf8());
    EXPECT_EQ(argv.at(1), QByteArray("Hashed:|20240115||12"));
    EXPECT_FALSE(cmdline.contains(kHashedPassword));
    const QByteArray environ = TestWaits::fileContent(QStringLiteral("/proc/%1/environ").arg(pid));
    ASSERT_FALSE(environ.isEmpty());
    EXPECT_FALSE(environ.contains(kHashedPassword));
    // Something that must be there: it shows that the environment read is really the one the child
    // was given.
    EXPECT_TRUE(environ.contains("ORVELA_SHOW_STATE=1"));
}

TEST_F(ShellModTest, AnEmptyArgumentTextEndsTheCommandLineWithTwoBars)
{
    m_root.install(QStringLiteral("ovCompras"));
    // The blanks around the name are there on purpose. The refusal expected below belongs to
    // ovCompras as listed, so the name must be trimmed before the right is looked up.
    QStringList env = shellMod(QStringLiteral(" ovCompras "), QString());
    env << QStringLiteral("ORVELA_TEST_ACTION_ovCompras=exit");
    // ovCompras is listed in Accesos without a row for group 1: no row reads false.
    const FrameworkRoot::Run refused = m_root.run(kProgram, QStringLiteral("Admin:|20240115||"), std::nullopt, env);
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("Aviso - No tiene permiso para realizar esta operación.")))
        << refused.errors.toStdString();

    // The second half takes a program that is not refused, to see the command line that an empty
    // argument text gives.
    m_root.install(QStringLiteral("ovSms"));
    env = shellMod(QStringLiteral("ovSms"), QString());
    env << QStringLiteral("ORVELA_TEST_ACTION_ovSms=exit");
    const FrameworkRoot::Run parent = m_root.run(kProgram, QStringLiteral("Admin:|20240115||"), std::nullopt, env);
    ASSERT_EQ(parent.exitCode, 0) << parent.errors.toStdString();
    const std::optional<QJsonObject> child = waitForReport(QStringLiteral("ovSms"));
    ASSERT_TRUE(child);
    EXPECT_EQ((*child)[QStringLiteral("commandLine")].toString(), QStringLiteral("Admin:|20240115||"));
    // Checked last, when a program started wrongly has had time to write its report.
    EXPECT_TRUE(m_root.reportsOf(QStringLiteral("ovCompras")).isEmpty());
}

struct RefusalCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* user;
    const char* module;
    const char* message;
};

// Joins the fixture with a parameter, so that the cases use the same root and helpers as the plain
// tests.
class ShellModRefusals : public ShellModTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(ShellModRefusals, ShowTheirMessageAndStartNothing)
{
    const RefusalCase& c = GetParam();
    m_root.install(QStringLiteral("ovConsultas"));
    m_root.install(QStringLiteral("Orvela"));
    m_root.writeIni(QStringLiteral("Console"), QStringLiteral("User"), QString::fromUtf8(c.user));
    // ovConsultas is told to exit, so that if it were started after all it would report and not
    // stay running.
    QStringList env = {QStringLiteral("ORVELA_TEST_ACTION_Orvela=shellmod"),
                       QStringLiteral("ORVELA_TEST_MODULE_Orvela=") + QString::fromUtf8(c.module),
                       QStringLiteral("ORVELA_TEST_ARGS_Orvela=1"), QStringLiteral("ORVELA_TEST_ACTION_ovConsultas=exit")};
    // The launcher signs its user in itself, so any user of the table can
    // reach ShellMod from it.
    const FrameworkRoot::Run run = m_root.run(QStringLiteral("Orvela"), m_root.iniPath(), std::nullopt, env);
    // A refusal is an ordinary message: the caller ends with 0, unlike a start that fails, which
    // ends it with 1.
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.message))) << run.errors.toStdString();
    // The condition is never true, so this waits the full time. A child runs on its own after the
    // caller has ended, and without the pause its report could come too late to be seen.
    TestWaits::waitFor([] { return false; }, 300);
    EXPECT_TRUE(m_root.reportsOf(QStringLiteral("ovConsultas")).isEmpty());
}

// The colon is refused because it ends the user's name in the command line: "Ana:Maria" could not
// be told apart again by the program that reads it. The path leading out of the program folder
// gets the same message as a program that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ShellModRefusals,
    ::testing::Values(
        RefusalCase{"ByRights", "Recepcion", "ovConsultas", "Aviso - No tiene permiso para realizar esta operación."},
        RefusalCase{"MissingProgram", "Admin", "ovNoExiste", "Aviso - No se ha podido encontrar el módulo solicitado."},
        RefusalCase{"ProgramOutsideExe", "Admin", "../Data/Orvela.ini",
                    "Aviso - No se ha podido encontrar el módulo solicitado."},
        RefusalCase{"UserNameWithColon", "Ana:Maria", "ovConsultas",
                    "Error - El nombre de usuario no puede contener los caracteres : ni |."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellModTest, AProgramThatCannotRunIsReportedAndEndsTheCaller)
{
    // A file of that name that is no program: the start fails, and that is
    // an error report, not the missing-program message.
    QFile bad(m_root.exe() + QStringLiteral("/ovRoto"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a program");
    bad.close();
    // With the right to execute, the file passes for a program and the failure comes from the
    // start itself.
    bad.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const FrameworkRoot::Run run =
        m_root.run(kProgram, QStringLiteral("Admin:|20240115||"), std::nullopt, shellMod(QStringLiteral("ovRoto"), {}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.errors.contains(QStringLiteral("No se ha podido encontrar el módulo solicitado.")));
    // The report must name the routine in which the start failed.
    const QString report = QString::fromUtf8(TestWaits::fileContent(m_root.data() + QStringLiteral("/ErrorReport.txt")));
    EXPECT_TRUE(report.contains(QStringLiteral("G::ShellMod"))) << report.toStdString();
}

// ---- ending the suite's programs -------------------------------------------------

TEST_F(ShellModTest, ReiniciarClosesTheSuitesProgramsAndNothingElse)
{
    // Held by pointer, because a QProcess can be neither copied nor moved when the vector grows.
    std::vector<std::unique_ptr<QProcess>> running;
    QList<qint64> helpers;
    // The third name lacks the "ov" that the other two begin with and stands for a program that is
    // not of the suite.
    const QStringList names = {QStringLiteral("ovAyudaUno"), QStringLiteral("ovAyudaDos"),
                               QStringLiteral("ajenoPrograma")};
    for (const QString& name : names) {
        m_root.install(name);
        running.push_back(std::make_unique<QProcess>());
        QProcess* helper = running.back().get();
        QProcessEnvironment env = m_root.environment();
        env.insert(QStringLiteral("ORVELA_TEST_ACTION_") + name, QStringLiteral("wait"));
        helper->setProcessEnvironment(env);
        helper->start(m_root.exe() + QLatin1Char('/') + name, {QStringLiteral("Admin:|20240115||")});
        ASSERT_TRUE(helper->waitForStarted());
        helpers << helper->processId();
    }
    // Each is in the window list before the restart is asked for.
    qputenv("XDG_RUNTIME_DIR", (m_root.root() + QStringLiteral("/run")).toUtf8());
    // All three must be listed, the foreign one too. Otherwise the restart could miss a program
    // that is still starting, or the foreign one could be spared merely because it was not listed
    // yet.
    ASSERT_TRUE(TestWaits::waitFor([&] { return SuiteWindows::runningPrograms().size() == names.size(); }));

    const FrameworkRoot::Run run = m_root.run(kProgram, QStringLiteral("Admin:|20240115||"), std::nullopt,
                                              {QStringLiteral("ORVELA_TEST_ACTION_ovPruebaMarco=reiniciar")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    for (int i : {0, 1}) {
        EXPECT_TRUE(running[i]->waitForFinished(10000)) << names[i].toStdString();
        // A normal exit means that the program ended by itself when asked and was not killed by a
        // signal.
        EXPECT_EQ(running[i]->exitStatus(), QProcess::NormalExit);
    }
    EXPECT_TRUE(processAlive(helpers[2]));
    // Nothing else ends this one, so the test does it before the folder tree goes.
    running[2]->kill();
    running[2]->waitForFinished();
}

} // namespace
