// 200 messages of about 50 KB (a short text and a 37 KB attachment) over
// STARTTLS with a sign-in to the system's aiosmtpd on 127.0.0.1, through one
// connection held open: the suite's mail object, and Python's smtplib with
// starttls() sending the very bytes the mail object's first message arrived
// as, to the same server in the same run. Each iteration connects, sends the
// 200 messages and says QUIT; the time is taken around that by each side.
#include "CMail.h"
#include "LibraryState.h"
#include "MailTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int messagesPerRun = 200;
// Has to be a multiple of four, since the fixture fills it with 32-bit words: 37,888 bytes are
// 9,472 words. In Base64, the usual encoding for mail, that grows to 50,520 characters before line
// breaks.
constexpr qsizetype attachmentSize = 37 * 1024;

// The argument order is the one sendWithSmtplib builds; user and password come as two lines on
// standard input. The clock starts once the message is read and the certificate loaded, so the
// interpreter's start and the imports are not counted, and the seconds are printed for the caller
// to read.
const char* const smtplibScript = R"PY(
import smtplib, socket, ssl, sys, time
host, port, authority, message, count = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], int(sys.argv[5])
low_delay = sys.argv[6] == "1"
user = sys.stdin.readline().rstrip("\n")
password = sys.stdin.readline().rstrip("\n")
data = open(message, "rb").read()
context = ssl.create_default_context(cafile=authority)
start = time.perf_counter()
smtp = smtplib.SMTP(host, port)
if low_delay:
    smtp.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
smtp.starttls(context=context)
smtp.login(user, password)
for _ in range(count):
    smtp.sendmail("clinica@clinica.es", ["ana@correo.es"], data)
smtp.quit()
print(time.perf_counter() - start)
)PY";

class Fixture
{
public:
    static Fixture& instance()
    {
        static Fixture fixture;
        return fixture;
    }

    const QString user = QStringLiteral("bench");
    const QString password = QStringLiteral("bench-pw-8830");
    AioSmtpServer server;
    QString attachment() const { return m_dir.filePath(QStringLiteral("informe.pdf")); }
    QString message() const { return m_dir.filePath(QStringLiteral("message.eml")); }
    QString script() const { return m_dir.filePath(QStringLiteral("smtplib_send.py")); }
    // Length of the message as the server received it, the basis of the bytes per second.
    qint64 messageSize = 0;

    // Gives a fully set up but unconnected mail object. The fixture's first message and the
    // benchmark both use it, so the bytes smtplib sends come from the same settings.
    std::unique_ptr<CMail> newMail() const
    {
        auto mail = std::make_unique<CMail>();
        mail->setSMTPHost(server.host());
        mail->setSMTPPort(server.port());
        mail->setUseAuthentication(true);
        mail->setUsername(user);
        mail->setPassword(password);
        mail->setFrom(QStringLiteral("clinica@clinica.es"));
        mail->setFromDisplayName(QStringLiteral("Clínica Orvela"));
        mail->setRecipient(QStringLiteral("ana@correo.es"));
        mail->setSubject(QStringLiteral("Factura de la consulta"));
        mail->setMessage(QStringLiteral("Hola,\r\nle enviamos la factura de la consulta.\r\nUn saludo"));
        mail->setAttachment(attachment());
        return mail;
    }

private:
    // The order counts: the test certificates are trusted before the server starts and a mail is
    // sent, and the server runs before newMail asks it for host and port.
    Fixture()
    {
        const TestCertificates& certificates = TestCertificates::instance();
        if (!certificates.error.isEmpty())
            fail(certificates.error.toUtf8().constData());
        certificates.trust();
        QFile data(attachment());
        QByteArray bytes(attachmentSize, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        if (!data.open(QIODevice::WriteOnly) || data.write(bytes) != bytes.size())
            fail("cannot write the attachment");
        data.close();
        QFile python(script());
        if (!python.open(QIODevice::WriteOnly) || python.write(smtplibScript) < 0)
            fail("cannot write the smtplib script");
        python.close();
        if (!server.start(user, password, certificates.server(ServerTls::StartTls)))
            fail(server.errors().toUtf8().constData());

        // The message as the server got it, for smtplib to send.
        auto mail = newMail();
        // A failed Send is seen through bSendFail, so the flag is checked as well as the arrived
        // text.
        mail->Send();
        const QByteArray sent = server.message(1);
        if (mail->bSendFail || sent.isEmpty())
            fail("the first message did not arrive");
        QFile copy(message());
        if (!copy.open(QIODevice::WriteOnly) || copy.write(sent) != sent.size())
            fail("cannot keep the message");
        messageSize = sent.size();
    }

    [[noreturn]] static void fail(const char* why)
    {
        std::fprintf(stderr, "Mail benchmark: %s\n", why);
        std::exit(1);
    }

    QTemporaryDir m_dir;
};

// Three iterations of 200 messages count as 600 items, and as 600 times messageSize bytes, for
// both senders, so their rates compare directly.
void countMessages(benchmark::State& state)
{
    const qint64 messages = state.iterations() * messagesPerRun;
    state.SetBytesProcessed(messages * Fixture::instance().messageSize);
    state.SetItemsProcessed(messages);
}

void Send200Messages_CMailStartTls(benchmark::State& state)
{
    Fixture& f = Fixture::instance();
    for (auto _ : state) {
        // The mail object is built before the timer starts, so its set-up is not counted, just as
        // the smtplib script reads its message before its clock starts.
        auto mail = f.newMail();
        QElapsedTimer timer;
        timer.start();
        if (!mail->Connect()) {
            state.SkipWithError("no connection");
            break;
        }
        // Stops at the first failed message; Disconnect and the time below still run before the
        // failure is reported.
        for (int i = 0; i < messagesPerRun && !mail->bSendFail; ++i)
            mail->Send();
        mail->Disconnect();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (mail->bSendFail) {
            state.SkipWithError("a message failed");
            break;
        }
    }
    countMessages(state);
}
// Manual time, so the figure is the one each side measured itself; for smtplib it leaves out the
// start of the Python process.
BENCHMARK(Send200Messages_CMailStartTls)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void sendWithSmtplib(benchmark::State& state, bool lowDelay)
{
    Fixture& f = Fixture::instance();
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {f.script(), f.server.host(), QString::number(f.server.port()),
                      TestCertificates::instance().authority, f.message(), QString::number(messagesPerRun),
                      lowDelay ? QStringLiteral("1") : QStringLiteral("0")});
        python.write((f.user + QLatin1Char('\n') + f.password + QLatin1Char('\n')).toUtf8());
        // False after five minutes, or when Python could not be started; a script that raised an
        // exception ends with a non-zero exit code.
        if (!python.waitForFinished(300000) || python.exitCode() != 0) {
            state.SkipWithError(python.readAllStandardError().constData());
            break;
        }
        // The script prints seconds, the unit SetIterationTime takes: an output of 1.25 counts as
        // 1250 ms in the report.
        state.SetIterationTime(python.readAllStandardOutput().trimmed().toDouble());
    }
    countMessages(state);
}

// smtplib as it comes: its short commands wait for the server's delayed
// acknowledgement of the data before them.
void Send200Messages_SmtplibStartTls(benchmark::State& state)
{
    sendWithSmtplib(state, false);
}
BENCHMARK(Send200Messages_SmtplibStartTls)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// smtplib with TCP_NODELAY, as the mail object sets it.
void Send200Messages_SmtplibStartTlsLowDelay(benchmark::State& state)
{
    sendWithSmtplib(state, true);
}
BENCHMARK(Send200Messages_SmtplibStartTlsLowDelay)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Emptied before the fixture creates its first CMail.
    LibraryState::instance().mailDefaults = {};
    benchmark::Initialize(&argc, argv);
    // Built here so that the certificates, the server's start and the first message come before
    // the measured runs.
    Fixture::instance();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Stopped by hand while the QCoreApplication is still there; the static fixture outlives main.
    Fixture::instance().server.stop();
    return 0;
}
