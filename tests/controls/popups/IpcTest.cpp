#include "FrameFixture.h"

#include "Frm.h"
#include "ScreenForm.h"
#include "SuiteProgram.h"
#include "SuiteWindows.h"
#include "TestWaits.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A screen that listens from its load, as the frame asks.
class ListeningScreen : public ScreenWidget
{
protected:
    void Form_Load() override { frm()->IpcMsg(ipc_Listen); }
};

class IpcTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(runtime.isValid());
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        SuiteProgram::registerThisProgram(QStringLiteral("Pruebas"));
    }
    void TearDown() override
    {
        SuiteProgram::unregisterThisProgram();
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        FrameFixture::TearDown();
    }

    static QStringList listeningCaptions()
    {
        return SuiteWindows::runningProgram(QCoreApplication::applicationPid())->listening;
    }

    static void showAndActivate(QWidget& screen)
    {
        screen.show();
        screen.activateWindow();
        ASSERT_TRUE(TestWaits::waitFor(
            [&] { return dynamic_cast<FormEvents&>(screen).frm()->FormCurrentState() == fcs_Activated; },
            3000));
    }

    QTemporaryDir runtime;
    QByteArray savedRuntime;
};

TEST_F(IpcTest, AMessageReachesTheScreenWithThatCaptionOnItsNextTickOnce)
{
    ListeningScreen receiver;
    receiver.setWindowTitle(QStringLiteral("Fichas"));
    showAndActivate(receiver);
    ScreenWidget sender;
    sender.setWindowTitle(QStringLiteral("Remitente"));
    showAndActivate(sender);
    ASSERT_EQ(listeningCaptions(), QStringList({QStringLiteral("Fichas")}));

    QStringList received;
    QObject::connect(receiver.frm(), &Frm::evtIpcMsgReceived, [&](QString& message) { received << message; });
    const auto tick = [&] {
        receiver.frm()->TimerFrm_Timer();
        sender.frm()->TimerFrm_Timer();
    };

    // finding the window needs its exact caption
    sender.frm()->IpcMsg(ipc_Send, QStringLiteral("fichas"), QStringLiteral("x"));
    tick();
    EXPECT_TRUE(received.isEmpty());

    // a text up to its first "|", on the next tick, once
    sender.frm()->IpcMsg(ipc_Send, QStringLiteral("Fichas"), QStringLiteral("hola|mundo"));
    EXPECT_TRUE(received.isEmpty()) << "delivered on the tick";
    tick();
    tick();
    EXPECT_EQ(received, QStringList({QStringLiteral("hola")}));

    // two before the tick: the later one
    sender.frm()->IpcMsg(ipc_Send, QStringLiteral("Fichas"), QStringLiteral("uno"));
    sender.frm()->IpcMsg(ipc_Send, QStringLiteral("Fichas"), QStringLiteral("dos"));
    tick();
    EXPECT_EQ(received.last(), QStringLiteral("dos"));
    EXPECT_EQ(received.size(), 2);

    // a text over the limit is not sent
    sender.frm()->IpcMsg(ipc_Send, QStringLiteral("Fichas"), QString(260, QLatin1Char('x')));
    tick();
    EXPECT_EQ(received.size(), 2);

    // delivery compares the caption without regard to case; a text for
    // another caption stays for another screen
    SuiteProgram* program = SuiteProgram::instance();
    program->storeMessage("FICHAS|mayúsculas");
    tick();
    EXPECT_EQ(received.last(), QStringLiteral("mayúsculas"));
    program->storeMessage("Otra|x");
    tick();
    EXPECT_EQ(received.size(), 3);
    EXPECT_EQ(program->receivedMessage(), QStringLiteral("Otra|x"));

    // a screen asking to listen after its activation does not
    sender.frm()->IpcMsg(ipc_Listen);
    EXPECT_EQ(listeningCaptions(), QStringList({QStringLiteral("Fichas")}));

    // the closing ends the listening
    receiver.close();
    EXPECT_TRUE(listeningCaptions().isEmpty());
}

TEST_F(IpcTest, AMessageFromAnotherProgramArrivesOnTheNextTick)
{
    ListeningScreen receiver;
    receiver.setWindowTitle(QStringLiteral("Agenda"));
    showAndActivate(receiver);
    QStringList received;
    QObject::connect(receiver.frm(), &Frm::evtIpcMsgReceived, [&](QString& message) { received << message; });

    const QString result = runtime.filePath(QStringLiteral("result"));
    QProcess messenger;
    messenger.setProcessChannelMode(QProcess::ForwardedChannels);
    messenger.start(QStringLiteral(ORVELA_TEST_MESSENGER),
                    {QStringLiteral("--send"), QStringLiteral("Agenda"), QStringLiteral("Agenda|cita nueva"),
                     QStringLiteral("--result-file"), result});
    // the sender waits until the text is stored, so this program's events
    // must go on meanwhile
    ASSERT_TRUE(TestWaits::waitFor([&] { return !TestWaits::fileContent(result).isEmpty(); }, 5000));
    EXPECT_EQ(TestWaits::fileContent(result), "stored\n");
    receiver.frm()->TimerFrm_Timer();
    EXPECT_EQ(received, QStringList({QStringLiteral("cita nueva")}));
    messenger.kill();
    messenger.waitForFinished();
}

} // namespace
