#include "CUniversal.h"
#include "CommandLine.h"
#include "LibraryState.h"
#include "ServicesFixture.h"
#include "SuiteProgram.h"
#include "SuiteWindows.h"
#include "TestWaits.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QScreen>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

#include <signal.h>

namespace {

QString childProgram()
{
    return QStringLiteral(ORVELA_TEST_CHILD);
}

using TestWaits::fileContent;
using TestWaits::waitFor;

bool isProcessGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const QByteArray state = text.mid(text.lastIndexOf(')') + 2, 1);
    return state == "Z" || state == "X";
}

// What the library says to the user: under the offscreen platform its
// message boxes go to the log as "title - text".
class MessageLog
{
public:
    MessageLog() { s_previous = qInstallMessageHandler(&MessageLog::record); s_messages.clear(); }
    ~MessageLog() { qInstallMessageHandler(s_previous); }
    QStringList messages() const { return s_messages; }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg)
            s_messages << message;
        else
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_messages;
};

// Each test has a registry of its own (the runtime folder is the test's),
// and every program it started is ended when it is over.
class SystemTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        ASSERT_TRUE(m_runtime.isValid());
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        m_tag = QString::number(QCoreApplication::applicationPid());
    }

    void TearDown() override
    {
        SuiteProgram::unregisterThisProgram();
        for (const SuiteWindowEntry& program : SuiteWindows::runningPrograms())
            ::kill(pid_t(program.pid), SIGKILL);
        for (const std::unique_ptr<QProcess>& child : m_children) {
            child->kill();
            child->waitForFinished();
        }
        qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
        ServicesTest::TearDown();
    }

    QString path(const QString& name) const { return m_runtime.filePath(name); }
    QString title(const char* name) const { return QLatin1String(name) + QLatin1Char(' ') + m_tag; }

    // Starts the stand-in program and waits until it has registered.
    QProcess* startChild(const QString& windowTitle, const QStringList& extra = {},
                         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        auto child = std::make_unique<QProcess>();
        child->setProcessEnvironment(environment);
        child->setProcessChannelMode(QProcess::ForwardedChannels);
        child->start(childProgram(), QStringList{QStringLiteral("--title"), windowTitle} + extra);
        EXPECT_TRUE(child->waitForStarted()) << child->errorString().toStdString();
        const qint64 pid = child->processId();
        EXPECT_TRUE(waitFor([&] {
            const std::optional<SuiteWindowEntry> entry = SuiteWindows::runningProgram(pid);
            return entry && entry->title == windowTitle;
        })) << "the program did not register: " << windowTitle.toStdString();
        m_children.push_back(std::move(child));
        return m_children.back().get();
    }

    static qint64 pidOfTitle(const QString& windowTitle)
    {
        for (const SuiteWindowEntry& program : SuiteWindows::runningPrograms()) {
            if (program.title == windowTitle)
                return program.pid;
        }
        return 0;
    }

    CUniversal u;
    QTemporaryDir m_runtime;
    QByteArray m_savedRuntime;
    QString m_tag;
    std::vector<std::unique_ptr<QProcess>> m_children;
};

// ---------------------------------------------------------------- command lines

struct SplitCase
{
    const char* line;
    const char* program;
    QStringList arguments;
};

TEST(CommandLineTest, SplitsLikeTheCommandLinesItWasWrittenFor)
{
    const SplitCase cases[] = {
        {"", "", {}},
        {"   ", "", {}},
        {"prog", "prog", {}},
        {"  prog   a\tb  ", "prog", {"a", "b"}},
        {"\"/opt/my apps/prog\" x", "/opt/my apps/prog", {"x"}},
        {"C:\\Suite\\Exe\\ovCli.exe a", "C:\\Suite\\Exe\\ovCli.exe", {"a"}},
        {"prog \"a b\" c", "prog", {"a b", "c"}},
        {"prog a\"b c\"d", "prog", {"ab cd"}},
        {"prog \"a \\\"q\\\" b\"", "prog", {"a \"q\" b"}},
        {"prog \"say \"\"hi\"\"\"", "prog", {"say \"hi\""}},
        {"prog \"\" x", "prog", {"", "x"}},
        {"prog a\\\\b c\\", "prog", {"a\\\\b", "c\\"}},
        {"prog a\\\\\"b c\"", "prog", {"a\\b c"}},
        {"prog a\\\\\\\"b", "prog", {"a\\\"b"}},
        {"prog user:|20240131||arg1|*", "prog", {"user:|20240131||arg1|*"}},
        {"prog \"unclosed quote", "prog", {"unclosed quote"}},
    };
    for (const SplitCase& c : cases) {
        const CommandLine line = CommandLine::parse(QString::fromUtf8(c.line));
        EXPECT_EQ(line.program(), QString::fromUtf8(c.program)) << c.line;
        EXPECT_EQ(line.arguments(), c.arguments) << c.line;
    }
}

// ---------------------------------------------------------------- the registry

TEST_F(SystemTest, AProgramsEntryIsPrivateFollowsItsWindowAndGoesWithIt)
{
    QWidget window;
    window.setWindowTitle(title("ovPrueba"));
    SuiteProgram* self = SuiteProgram::registerThisProgram(QStringLiteral("starting"), &window);
    ASSERT_NE(self, nullptr);
    const qint64 pid = QCoreApplication::applicationPid();

    const QString entry = SuiteWindows::registryFolder() + QStringLiteral("/%1.entry").arg(pid);
    ASSERT_TRUE(QFileInfo::exists(entry));
    EXPECT_EQ(QFileInfo(entry).permissions() & 0x0077, 0) << "readable by others";
    EXPECT_EQ(QFileInfo(SuiteWindows::registryFolder()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                  | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    EXPECT_EQ(u.Ipc_AppGetTitle(pid), title("ovPrueba"));

    window.setWindowTitle(title("ovRenombrado"));
    EXPECT_EQ(u.Ipc_AppGetTitle(pid), title("ovRenombrado"));
    EXPECT_FALSE(u.Ipc_AppIsRunning(QStringLiteral("ovPrueba")));

    // A request to this very program arrives through its event loop.
    int activated = 0;
    QObject::connect(self, &SuiteProgram::activationRequested, [&] { ++activated; });
    u.Ipc_AppActivate(title("ovRenombrado"));
    EXPECT_EQ(activated, 0);
    EXPECT_TRUE(waitFor([&] { return activated == 1; }));

    SuiteProgram::unregisterThisProgram();
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_EQ(u.Ipc_AppGetTitle(pid), QString());
}

TEST_F(SystemTest, FindsProgramsByTitleAndFollowsTheirTitles)
{
    QProcess* alpha = startChild(title("ovAlpha"), {QStringLiteral("--title-later"), title("ovAlphaBis")});
    startChild(title("Lanzador"));

    EXPECT_TRUE(u.Ipc_AppIsRunning(QStringLiteral("ALPHA")));
    EXPECT_TRUE(u.Ipc_AppIsRunning(QStringLiteral("lanz")));
    EXPECT_FALSE(u.Ipc_AppIsRunning(QStringLiteral("ovBeta")));
    EXPECT_TRUE(u.Ipc_AppIsRunning(title("LANZADOR"), false));
    EXPECT_FALSE(u.Ipc_AppIsRunning(QStringLiteral("Lanzador"), false));

    const qint64 pid = alpha->processId();
    EXPECT_EQ(u.Ipc_AppGetTitle(pid), title("ovAlpha"));
    EXPECT_EQ(u.Ipc_AppGetTitle(QString::number(pid)), title("ovAlpha"));
    EXPECT_EQ(u.Ipc_AppGetTitle(1), QString());
    EXPECT_EQ(u.Ipc_AppGetTitle(0), QString());
    EXPECT_THROW(u.Ipc_AppGetTitle(QStringLiteral("ventana")), Q4Error);

    // The entry follows the window's title when the program changes it.
    EXPECT_TRUE(waitFor([&] { return u.Ipc_AppGetTitle(pid) == title("ovAlphaBis"); }));
    EXPECT_TRUE(u.Ipc_AppIsRunning(QStringLiteral("alphabis")));
}

TEST_F(SystemTest, ActivationReachesTheProgramByTitleOrHandleAndRestoresIt)
{
    const QString activatedFile = path(QStringLiteral("activated.txt"));
    const QString stateFile = path(QStringLiteral("state.txt"));
    QProcessEnvironment minimized = QProcessEnvironment::systemEnvironment();
    minimized.insert(QLatin1String(SuiteWindows::showStateVariable()), QStringLiteral("2"));
    QProcess* child = startChild(title("ovActivar"),
                                 {QStringLiteral("--activated-file"), activatedFile, QStringLiteral("--state-file"),
                                  stateFile},
                                 minimized);
    ASSERT_TRUE(waitFor([&] { return fileContent(stateFile).endsWith("minimized\n"); }))
        << "asked to start minimized: " << fileContent(stateFile).toStdString();

    u.Ipc_AppActivate(title("ovActivar"));
    EXPECT_TRUE(waitFor([&] { return fileContent(activatedFile) == "activated\n"; }));
    EXPECT_TRUE(waitFor([&] { return fileContent(stateFile).endsWith("normal\n"); }))
        << "a minimized window is restored: " << fileContent(stateFile).toStdString();

    u.Ipc_AppActivate(QString::number(child->processId()));
    EXPECT_TRUE(waitFor([&] { return fileContent(activatedFile) == "activated\nactivated\n"; }));

    // Neither an unknown title nor a title that differs in case finds it.
    u.Ipc_AppActivate(QStringLiteral("ninguna ventana"));
    u.Ipc_AppActivate(title("OVACTIVAR"));
    u.Ipc_AppActivate(title("ovActivar"));
    EXPECT_TRUE(waitFor([&] { return fileContent(activatedFile).count('\n') == 3; }));
    EXPECT_EQ(fileContent(activatedFile).count('\n'), 3);
}

TEST_F(SystemTest, KillClosesTheProgramsWhoseTitlesMatch)
{
    QProcess* alpha = startChild(title("ovAlpha"));
    QProcess* beta = startChild(title("OVBeta"));
    QProcess* launcher = startChild(title("Lanzador"));
    const qint64 alphaPid = alpha->processId();

    // Nothing for an empty text; without "*" only the exact title counts.
    u.Ipc_AppKill(QString());
    u.Ipc_AppKill(title("ovalpha"));
    u.Ipc_AppKill(QStringLiteral("ovAlpha"));
    QThread::msleep(300);
    QCoreApplication::processEvents();
    EXPECT_EQ(alpha->state(), QProcess::Running);

    u.Ipc_AppKill(QStringLiteral("ov*"));
    EXPECT_TRUE(alpha->waitForFinished(15000));
    EXPECT_TRUE(beta->waitForFinished(15000));
    EXPECT_EQ(alpha->exitStatus(), QProcess::NormalExit) << "closed, not killed";
    EXPECT_FALSE(QFileInfo::exists(SuiteWindows::registryFolder() + QStringLiteral("/%1.entry").arg(alphaPid)))
        << "a program that ends takes its entry with it";
    EXPECT_EQ(launcher->state(), QProcess::Running);
    EXPECT_FALSE(u.Ipc_AppIsRunning(QStringLiteral("Beta")));

    u.Ipc_AppKill(title("Lanzador"));
    EXPECT_TRUE(launcher->waitForFinished(15000));
    EXPECT_EQ(launcher->exitStatus(), QProcess::NormalExit);
}

TEST_F(SystemTest, ALoneStarClosesEveryProgram)
{
    QProcess* one = startChild(title("Uno"));
    QProcess* two = startChild(title("ovDos"));
    u.Ipc_AppKill(QStringLiteral("*"));
    EXPECT_TRUE(one->waitForFinished(15000));
    EXPECT_TRUE(two->waitForFinished(15000));
}

TEST_F(SystemTest, EntriesOfKilledProgramsAreIgnoredAndRemoved)
{
    QProcess* reaped = startChild(title("ovReaped"));
    QProcess* unreaped = startChild(title("ovZombie"));
    const qint64 reapedPid = reaped->processId();
    const qint64 unreapedPid = unreaped->processId();
    const QString reapedEntry = SuiteWindows::registryFolder() + QStringLiteral("/%1.entry").arg(reapedPid);
    const QString unreapedEntry = SuiteWindows::registryFolder() + QStringLiteral("/%1.entry").arg(unreapedPid);

    reaped->kill();
    ASSERT_TRUE(reaped->waitForFinished());
    // Killed without the event loop running: it may still wait to be reaped.
    ::kill(pid_t(unreapedPid), SIGKILL);
    QThread::msleep(300);
    ASSERT_TRUE(isProcessGone(unreapedPid));
    ASSERT_TRUE(QFileInfo::exists(reapedEntry)) << "nobody has looked yet";

    EXPECT_FALSE(u.Ipc_AppIsRunning(QStringLiteral("ovReaped")));
    EXPECT_FALSE(u.Ipc_AppIsRunning(QStringLiteral("ovZombie")));
    EXPECT_EQ(u.Ipc_AppGetTitle(reapedPid), QString());
    EXPECT_FALSE(QFileInfo::exists(reapedEntry));
    EXPECT_FALSE(QFileInfo::exists(unreapedEntry));
    EXPECT_FALSE(QFileInfo::exists(SuiteWindows::registryFolder() + QStringLiteral("/%1.sock").arg(reapedPid)));

    // A request to a program that is gone goes nowhere and harms nothing.
    u.Ipc_AppActivate(QString::number(reapedPid));
    u.Ipc_AppKill(QStringLiteral("ov*"));
}

// ---------------------------------------------------------------- starting programs

TEST_F(SystemTest, ShellAppHandsOverArgumentsAsWrittenWithoutAShell)
{
    const QString argsFile = path(QStringLiteral("args.json"));
    const QString windowTitle = title("ovArgumentos");
    const QString line = QLatin1Char('"') + childProgram() + QStringLiteral("\" --title \"") + windowTitle
                       + QStringLiteral("\" --args-file \"") + argsFile
                       + QStringLiteral("\" \"a b \\\"c\\\" d\" $HOME plain|pipe* \"\" 'x y'");

    EXPECT_EQ(u.Ipc_ShellApp(line), 0) << "the window appears only after the call";
    ASSERT_TRUE(waitFor([&] { return !fileContent(argsFile).isEmpty(); }));
    const QStringList received = QJsonDocument::fromJson(fileContent(argsFile)).toVariant().toStringList();
    const QStringList expected{QStringLiteral("--title"), windowTitle, QStringLiteral("--args-file"), argsFile,
                               QStringLiteral("a b \"c\" d"), QStringLiteral("$HOME"), QStringLiteral("plain|pipe*"),
                               QString(), QStringLiteral("'x"), QStringLiteral("y'")};
    EXPECT_EQ(received, expected);

    ASSERT_TRUE(waitFor([&] { return u.Ipc_AppIsRunning(windowTitle, false); }));
    u.Ipc_AppKill(windowTitle);
    EXPECT_TRUE(waitFor([&] { return !u.Ipc_AppIsRunning(windowTitle); }));
}

TEST_F(SystemTest, ShellAppTakesANameAsAPathOrAProgramOnThePathAndNothingElse)
{
    // A folder with a blank and a ".." in the name, relative to the working
    // folder: the name is taken as the path it spells.
    QDir(m_runtime.path()).mkpath(QStringLiteral("my apps/bin"));
    ASSERT_TRUE(QFile::link(childProgram(), path(QStringLiteral("my apps/bin/ovHijo"))));
    const QString savedFolder = QDir::currentPath();
    QDir::setCurrent(m_runtime.path());
    const QString windowTitle = title("ovRelativo");
    u.Ipc_ShellApp(QStringLiteral("\"my apps/bin/../bin/ovHijo\" --title \"") + windowTitle + QLatin1Char('"'));
    QDir::setCurrent(savedFolder);
    EXPECT_TRUE(waitFor([&] { return u.Ipc_AppIsRunning(windowTitle, false); }));

    // Unquoted, the blank ends the name.
    try {
        u.Ipc_ShellApp(path(QStringLiteral("my apps/bin/ovHijo")));
        ADD_FAILURE() << "a name cut at the blank was started";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errFileNotFound);
    }
    for (const QString& missing : {QStringLiteral("ovNoExiste --x"), QStringLiteral("/no/such/folder/ovCli a"),
                                   QString()}) {
        try {
            u.Ipc_ShellApp(missing);
            ADD_FAILURE() << "started: " << missing.toStdString();
        } catch (const Q4Error& e) {
            EXPECT_EQ(e.Number(), errFileNotFound) << missing.toStdString();
        }
    }
}

TEST_F(SystemTest, ShellAppAsksTheProgramForTheWindowStyle)
{
    const QString stateFile = path(QStringLiteral("state.txt"));
    const QString windowTitle = title("ovMaximizado");
    u.Ipc_ShellApp(QLatin1Char('"') + childProgram() + QStringLiteral("\" --title \"") + windowTitle
                       + QStringLiteral("\" --state-file \"") + stateFile + QLatin1Char('"'),
                   3);
    EXPECT_TRUE(waitFor([&] { return fileContent(stateFile).endsWith("maximized\n"); }))
        << fileContent(stateFile).toStdString();
    EXPECT_FALSE(qEnvironmentVariableIsSet(SuiteWindows::showStateVariable())) << "kept out of this process";
}

TEST_F(SystemTest, ShellAndWaitHidesTheFormWhileTheProgramRunsAndEventsGoOn)
{
    QWidget form;
    form.show();
    int ticks = 0;
    bool hiddenMeanwhile = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        hiddenMeanwhile = hiddenMeanwhile || !form.isVisible();
    });
    timer.start();

    const QString windowTitle = title("ovEsperar");
    u.Ipc_ShellAndWait(&form, QLatin1Char('"') + childProgram() + QStringLiteral("\" --title \"") + windowTitle
                                  + QStringLiteral("\" --exit-after-ms 400 --exit-code 3"));
    timer.stop();

    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(u.Ipc_AppIsRunning(windowTitle)) << "returned before the program ended";
}

TEST_F(SystemTest, ShellAndWaitOfAProgramThatCannotStartSaysSoAndKeepsTheForm)
{
    QWidget form;
    form.show();
    bool hiddenMeanwhile = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { hiddenMeanwhile = hiddenMeanwhile || !form.isVisible(); });
    timer.start();

    MessageLog log;
    u.Ipc_ShellAndWait(&form, QStringLiteral("/no/such/ovPrograma --x"));
    timer.stop();

    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages().first().startsWith(
        QStringLiteral("Ipc_ShellAndWait - Error iniciando tarea /no/such/ovPrograma --x\n")))
        << log.messages().first().toStdString();
    EXPECT_FALSE(hiddenMeanwhile);
    EXPECT_TRUE(form.isVisible());
}

// ---------------------------------------------------------------- the system

TEST_F(SystemTest, SystemFacts)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(u.App_Wait(0.5));
    EXPECT_GE(clock.elapsed(), 500);

    EXPECT_EQ(u.OS_ComputerName(), ComputerNameRead());
    EXPECT_FALSE(u.OS_ComputerName().isEmpty());
    EXPECT_EQ(u.OS_WindowsVersion(), QSysInfo::prettyProductName());
    EXPECT_EQ(u.OS_SystemResourcesW98(), -1);
    EXPECT_EQ(u.OS_SystemResourcesW98(false), -1);
    EXPECT_FALSE(u.OS_InIDE(qApp)) << "started from its own executable (not under a debugger)";

    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QSize size = screen->size() * screen->devicePixelRatio();
    EXPECT_EQ(u.OS_DisplayResolutionGet(), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
}

TEST_F(SystemTest, UniquePcNumberIsStableAndPositive)
{
    const qint32 machine = u.OS_UniquePcNumber();
    if (QSysInfo::machineUniqueId().isEmpty()) {
        EXPECT_EQ(machine, 0);
    } else {
        EXPECT_GT(machine, 0);
        EXPECT_EQ(u.OS_UniquePcNumber(QStringLiteral("c:")), machine);
        EXPECT_EQ(u.OS_UniquePcNumber(QStringLiteral("C:\\")), machine);
    }
    EXPECT_EQ(u.OS_UniquePcNumber(QStringLiteral("D:\\")), 0) << "no such drive here";

    // Two folders of one file system have one serial.
    QDir(m_runtime.path()).mkpath(QStringLiteral("sub"));
    const qint32 volume = u.OS_UniquePcNumber(m_runtime.path());
    EXPECT_GE(volume, 0);
    EXPECT_EQ(u.OS_UniquePcNumber(path(QStringLiteral("sub"))), volume);
}

TEST_F(SystemTest, SaveScreenPutsTheActiveWindowOnTheClipboardAndIntoAFile)
{
    QWidget window;
    window.resize(120, 80);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }));
    QGuiApplication::clipboard()->clear();
    const QSize expected = window.size() * window.devicePixelRatio();

    u.OS_SaveScreen(path(QStringLiteral("shot.bmp")));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), expected);
    EXPECT_TRUE(fileContent(path(QStringLiteral("shot.bmp"))).startsWith("BM"));
    EXPECT_EQ(QImage(path(QStringLiteral("shot.bmp"))).size(), expected);

    u.OS_SaveScreen(path(QStringLiteral("shot.png")));
    EXPECT_TRUE(fileContent(path(QStringLiteral("shot.png"))).startsWith("\x89PNG"));
    u.OS_SaveScreen(path(QStringLiteral("shot.pic")));
    EXPECT_TRUE(fileContent(path(QStringLiteral("shot.pic"))).startsWith("BM")) << "unknown kinds are bitmaps";

    try {
        u.OS_SaveScreen(path(QStringLiteral("no/such/folder/shot.bmp")));
        ADD_FAILURE() << "saved into a folder that does not exist";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), 75);
    }
}

TEST_F(SystemTest, InstallFontCopiesItForTheUserAndLoadsIt)
{
    QString fontFile;
    QDirIterator fonts(QStringLiteral("/usr/share/fonts"), {QStringLiteral("*.ttf")}, QDir::Files,
                       QDirIterator::Subdirectories);
    if (fonts.hasNext())
        fontFile = fonts.next();
    ASSERT_FALSE(fontFile.isEmpty()) << "no TrueType font on this machine to install";

    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("share"))));
    QDir(m_runtime.path()).mkpath(QStringLiteral("system"));
    const QString source = path(QStringLiteral("system/Prueba.ttf"));
    ASSERT_TRUE(QFile::copy(fontFile, source));
    const QString bad = path(QStringLiteral("system/Roto.ttf"));
    QFile badFile(bad);
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
    badFile.write("not a font");
    badFile.close();

    EXPECT_TRUE(u.OS_InstallFont(QStringLiteral("Prueba"), source));
    EXPECT_EQ(fileContent(path(QStringLiteral("share/fonts/Prueba.ttf"))), fileContent(source));
    EXPECT_TRUE(u.OS_InstallFont(QStringLiteral("Prueba"), source)) << "installed again over itself";

    EXPECT_FALSE(u.OS_InstallFont(QStringLiteral("Roto"), bad));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("share/fonts/Roto.ttf")))) << "no broken font left behind";
    EXPECT_FALSE(u.OS_InstallFont(QStringLiteral("Falta"), path(QStringLiteral("system/Falta.ttf"))));

    qputenv("XDG_DATA_HOME", savedDataHome);
    if (savedDataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
}

TEST_F(SystemTest, DialNeedsTheLibrarySetUpAndADialableNumber)
{
    MessageLog log;
    LibraryState::instance().entrySetUp = false;
    u.OS_Dial(QStringLiteral("912345678"));
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_EQ(log.messages().at(0),
              QStringLiteral("U::OS_Dial - La función no puede utilizarse porque carece de las variables necesarias. "
                             "Debe utilizar Q4Objects.Setup"));

    LibraryState::instance().entrySetUp = true;
    u.OS_Dial(QStringLiteral("llamar a Juan"));
    u.OS_Dial(QStringLiteral("   "));
    ASSERT_EQ(log.messages().size(), 3);
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(log.messages().at(i).endsWith(
            QStringLiteral(" - Error discando número: El número de teléfono no es válido.")))
            << log.messages().at(i).toStdString();
    }
}

} // namespace
