/*
 * Passes texts between real processes and checks which ones a listening window stores. The
 * messenger program plays the other side, while this process registers itself to act as sender or
 * receiver. Texts go through SuiteWindows::sendMessage or, to see the receiver's own decision, as
 * a request line written straight to its socket. The runtime folder has to be switched before
 * anything registers or starts, since both sides find each other through it.
 */
#include "SuiteProgram.h"
#include "SuiteWindows.h"
#include "SuiteWindows_p.h"
#include "TestWaits.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

using TestWaits::fileContent;
using TestWaits::waitFor;

namespace {

// Each test has a registry of its own in a temporary runtime folder; the
// programs it started end with it.
class SuiteMessagesTest : public ::testing::Test
{
protected:
    // Child processes inherit the variable, so setting it here puts this process and its
    // messengers in the same registry. A failed assertion at this point keeps the test body from
    // running.
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void TearDown() override
    {
        // Unregistering comes first, while the variable still points at the temporary folder where
        // the entry was made.
        SuiteProgram::unregisterThisProgram();
        for (const std::unique_ptr<QProcess>& child : m_children) {
            child->kill();
            // Waiting after the kill makes sure the process has ended before its QProcess is
            // destroyed and the folder is removed.
            child->waitForFinished();
        }
        qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
    }

    QString path(const char* name) const { return m_runtime.filePath(QLatin1String(name)); }

    // Starts the messenger and waits until its entry lists its captions.
    QProcess* startMessenger(const QStringList& arguments, const QStringList& captions = {})
    {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedChannels);
        child->start(QStringLiteral(ORVELA_TEST_MESSENGER), arguments);
        EXPECT_TRUE(child->waitForStarted()) << child->errorString().toStdString();
        const qint64 pid = child->processId();
        // A started process may not have registered yet, so the entry is polled. The comparison is
        // exact and ordered: captions must be given in the order of the --listen options. With the
        // default empty list it is enough that the entry exists and lists no window.
        EXPECT_TRUE(waitFor([&] {
            const std::optional<SuiteWindowEntry> entry = SuiteWindows::runningProgram(pid);
            return entry && entry->listening == captions;
        }, 5000)) << "the messenger did not register";
        // The vector owns the process until the fixture ends. Later calls may move the unique_ptr,
        // but not the QProcess it points to, so the returned pointer stays valid.
        m_children.push_back(std::move(child));
        return m_children.back().get();
    }

    // What a peer gets when it writes a message request straight to the
    // socket of a program.
    static QByteArray rawRequestReply(qint64 pid, const QByteArray& text)
    {
        QLocalSocket socket;
        socket.connectToServer(SuiteRegistryRecord::socketPath(pid));
        // The two failure texts differ from the replies of the protocol, so a failed comparison
        // shows which step went wrong.
        if (!socket.waitForConnected(2000))
            return "no connection";
        // Base64 keeps line breaks inside the text from ending the request early; the '\n' added
        // here marks its end.
        socket.write(kRequestMessage + text.toBase64() + '\n');
        if (!waitFor([&] { return socket.canReadLine(); }, 3000))
            return "no reply";
        return socket.readLine().trimmed();
    }

    QTemporaryDir m_runtime;
    QByteArray m_savedRuntime;
    std::vector<std::unique_ptr<QProcess>> m_children;
};

TEST_F(SuiteMessagesTest, ATextReachesTheWindowWithExactlyThatCaptionFromARegisteredProgram)
{
    const QString received = path("received");
    QProcess* messenger = startMessenger({QStringLiteral("--listen"), QStringLiteral("Fichas Uno"),
                                          QStringLiteral("--listen"), QStringLiteral("Fichas Dos"),
                                          QStringLiteral("--received-file"), received},
                                         {QStringLiteral("Fichas Uno"), QStringLiteral("Fichas Dos")});

    // this process has no entry yet: its text is refused, whatever the folder's rights
    EXPECT_FALSE(SuiteWindows::sendMessage(QStringLiteral("Fichas Uno"), QStringLiteral("Fichas Uno|antes")));
    // Writing to the socket goes around sendMessage, so this refusal comes from the messenger
    // itself, which does not take texts from a process without an entry.
    EXPECT_EQ(rawRequestReply(messenger->processId(), "Fichas Uno|antes"), kReplyRefused);

    SuiteProgram::registerThisProgram(QStringLiteral("Pruebas"));
    // finding the window needs the exact caption
    EXPECT_FALSE(SuiteWindows::sendMessage(QStringLiteral("fichas uno"), QStringLiteral("fichas uno|x")));
    EXPECT_FALSE(SuiteWindows::sendMessage(QStringLiteral("Fichas"), QStringLiteral("Fichas|x")));
    // both listening windows of the one program take texts
    EXPECT_TRUE(SuiteWindows::sendMessage(QStringLiteral("Fichas Uno"), QStringLiteral("Fichas Uno|hola")));
    EXPECT_TRUE(SuiteWindows::sendMessage(QStringLiteral("Fichas Dos"), QStringLiteral("Fichas Dos|adiós")));
    // The file is read without waiting: a line must already be written when sendMessage returns
    // true. Exactly two lines also prove that none of the refused texts was stored.
    EXPECT_EQ(QString::fromUtf8(fileContent(received)), QStringLiteral("Fichas Uno|hola\nFichas Dos|adiós\n"));
}

TEST_F(SuiteMessagesTest, TextsOverTheLimitAreRefusedBySenderAndReceiver)
{
    const QString received = path("received");
    QProcess* messenger = startMessenger({QStringLiteral("--listen"), QStringLiteral("F"),
                                          QStringLiteral("--received-file"), received},
                                         {QStringLiteral("F")});
    SuiteProgram::registerThisProgram(QStringLiteral("Pruebas"));

    struct Case
    {
        QString text;
        bool stored;
    };
    // The limit counts UTF-8 bytes, not characters. The prefix takes 2 bytes, so 252 letters make
    // 254 and pass, and 253 make 255 and fail. With ñ, 126 letters make 2 + 252 = 254 bytes in
    // only 128 characters; one more letter is refused.
    const QString prefix = QStringLiteral("F|");
    const Case cases[] = {
        {prefix + QString(252, QLatin1Char('a')), true},  // 254 bytes
        {prefix + QString(253, QLatin1Char('a')), false}, // 255
        {prefix + QString(126, QChar(0xF1)), true},       // two bytes each: 254
        {prefix + QString(126, QChar(0xF1)) + QLatin1Char('a'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SuiteWindows::sendMessage(QStringLiteral("F"), c.text), c.stored) << c.text.size();
        // The same text goes out a second time without sendMessage, so the receiver has to apply
        // the limit even when no sender did.
        const QByteArray reply = rawRequestReply(messenger->processId(), c.text.toUtf8());
        EXPECT_EQ(reply, c.stored ? kReplyStored : kReplyRefused) << c.text.size();
    }
    const QStringList lines = QString::fromUtf8(fileContent(received)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Each accepted text was sent twice, once by each way, hence the pairs.
    EXPECT_EQ(lines, QStringList({cases[0].text, cases[0].text, cases[2].text, cases[2].text}));
    // a request that is no base64 stores nothing
    QLocalSocket socket;
    socket.connectToServer(SuiteRegistryRecord::socketPath(messenger->processId()));
    ASSERT_TRUE(socket.waitForConnected(2000));
    // QByteArray::fromBase64 skips foreign characters by default, so a lenient decoding would give
    // an empty text here instead of a refusal.
    socket.write(kRequestMessage + "@@@\n");
    ASSERT_TRUE(waitFor([&] { return socket.canReadLine(); }, 3000));
    EXPECT_EQ(socket.readLine().trimmed(), kReplyRefused);
}

TEST_F(SuiteMessagesTest, EachWindowListensOnItsOwnAndTheLatestTextIsKept)
{
    SuiteProgram* self = SuiteProgram::registerThisProgram(QStringLiteral("Pruebas"));
    QWidget first;
    first.setWindowTitle(QStringLiteral("Primera"));
    auto second = std::make_unique<QWidget>();
    second->setWindowTitle(QStringLiteral("Segunda"));
    self->listenForMessages(&first);
    self->listenForMessages(second.get());
    self->listenForMessages(&first); // listening twice changes nothing

    const qint64 pid = QCoreApplication::applicationPid();
    EXPECT_EQ(SuiteWindows::runningProgram(pid)->listening, QStringList({QStringLiteral("Primera"), QStringLiteral("Segunda")}));

    // a text sent by another program to a window of this one
    startMessenger({QStringLiteral("--send"), QStringLiteral("Segunda"), QStringLiteral("Segunda|de fuera"),
                    QStringLiteral("--result-file"), path("result")});
    // The messenger writes its result after its sendMessage has returned, so by then this process
    // has already answered.
    ASSERT_TRUE(waitFor([&] { return !fileContent(path("result")).isEmpty(); }, 5000));
    EXPECT_EQ(fileContent(path("result")), "stored\n");
    EXPECT_EQ(self->receivedMessage(), QStringLiteral("Segunda|de fuera"));

    // two texts before anyone takes them: the later one is kept
    EXPECT_TRUE(SuiteWindows::sendMessage(QStringLiteral("Primera"), QStringLiteral("Primera|uno")));
    EXPECT_TRUE(SuiteWindows::sendMessage(QStringLiteral("Primera"), QStringLiteral("Primera|dos")));
    // There is one place for the whole program, not one per window: the text for Segunda, never
    // cleared, has been replaced too.
    EXPECT_EQ(self->receivedMessage(), QStringLiteral("Primera|dos"));
    self->clearReceivedMessage();
    EXPECT_TRUE(self->receivedMessage().isEmpty());

    // a caption change reaches the entry; the second window's end leaves the first listening
    first.setWindowTitle(QStringLiteral("Primera bis"));
    // Nobody calls stopListeningForMessages for this window; its destruction alone must take the
    // caption out of the entry.
    second.reset();
    EXPECT_EQ(SuiteWindows::runningProgram(pid)->listening, QStringList({QStringLiteral("Primera bis")}));
    EXPECT_FALSE(SuiteWindows::sendMessage(QStringLiteral("Segunda"), QStringLiteral("Segunda|x")));
    EXPECT_TRUE(SuiteWindows::sendMessage(QStringLiteral("Primera bis"), QStringLiteral("Primera bis|tres")));
    self->stopListeningForMessages(&first);
    // The program stays registered with an empty list: the entry itself is still there to be read.
    EXPECT_TRUE(SuiteWindows::runningProgram(pid)->listening.isEmpty());
    EXPECT_FALSE(SuiteWindows::sendMessage(QStringLiteral("Primera bis"), QStringLiteral("Primera bis|x")));
}

} // namespace
