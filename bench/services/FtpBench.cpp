// A 50 MB upload to a local FTP server (the system's pyftpdlib on
// 127.0.0.1, passive mode): the client's chunked upload (255-byte chunks,
// a pass of the event loop and a progress event after each), its whole-file
// upload, and curl sending the same file to the same server in the same run.
// Each iteration connects, uploads and disconnects.
#include "CFtp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Has to stay a whole number of 1 MiB blocks: the fixture writes the file block by block, and
// another size would leave it longer than checkUploaded expects.
constexpr qint64 fileSize = 50LL * 1024 * 1024;

// Takes its folder as the argument and the user and password as two lines on standard input. Port
// 0 lets the system pick a free port; the script prints it as its first line, flushed at once,
// because output to a pipe would otherwise sit in Python's buffer while the constructor waits for
// it.
const char* const serverScript = R"PY(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.log import config_logging
from pyftpdlib.servers import FTPServer

home = sys.argv[1]
user = sys.stdin.readline().rstrip("\n")
password = sys.stdin.readline().rstrip("\n")
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmwMT")
FTPHandler.authorizer = authorizer
config_logging(level=logging.WARNING)
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever(handle_exit=True)
)PY";

class Fixture
{
public:
    static Fixture& instance()
    {
        static Fixture fixture;
        return fixture;
    }

    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString localFile() const { return m_dir.filePath(QStringLiteral("upload.bin")); }
    QString netrc() const { return m_dir.filePath(QStringLiteral("netrc")); }
    QString remoteFile(const QString& name) const { return m_dir.filePath(QStringLiteral("home/") + name); }
    const QString user = QStringLiteral("bench");
    const QString password = QStringLiteral("bench-pw-5521");

    // main calls this while the QCoreApplication still exists; the static fixture itself is
    // destroyed only after main has returned.
    void stopServer()
    {
        m_server.kill();
        m_server.waitForFinished(5000);
    }

private:
    Fixture()
    {
        QFile data(localFile());
        if (!data.open(QIODevice::WriteOnly))
            fail("cannot write the file to upload");
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (qint64 written = 0; written < fileSize; written += block.size()) {
            // fillRange counts 32-bit words, so a block of 1,048,576 bytes takes 262,144 of them;
            // the block is created uninitialised and this fills it to the last byte.
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            data.write(block);
        }
        data.close();

        QFile rc(netrc());
        if (!rc.open(QIODevice::WriteOnly))
            fail("cannot write the netrc file");
        rc.write(QStringLiteral("machine 127.0.0.1 login %1 password %2\n").arg(user, password).toUtf8());
        rc.close();
        rc.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

        const QString script = m_dir.filePath(QStringLiteral("server.py"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            fail("cannot write the server script");
        file.write(serverScript);
        file.close();
        const QString home = m_dir.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        m_server.start(QStringLiteral("/usr/bin/python3"), {script, home});
        if (!m_server.waitForStarted(10000))
            fail("cannot start /usr/bin/python3 (is python3-pyftpdlib installed?)");
        m_server.write((user + QLatin1Char('\n') + password + QLatin1Char('\n')).toUtf8());
        QByteArray out;
        QDeadlineTimer deadline(20000);
        // The port line may come in pieces, so output is gathered until a line end, the deadline
        // of 20 seconds or the end of the process.
        while (!out.contains('\n') && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(100);
            out += m_server.readAllStandardOutput();
        }
        // Empty or non-numeric output converts to 0, which no listening server reports, so 0
        // stands for a failed start.
        m_port = quint16(out.trimmed().toUInt());
        if (m_port == 0)
            fail(m_server.readAllStandardError().constData());
    }

    [[noreturn]] static void fail(const char* why)
    {
        std::fprintf(stderr, "FTP benchmark: %s\n", why);
        std::exit(1);
    }

    // Declared before m_server and so destroyed after it: the server is gone before its folder is
    // removed.
    QTemporaryDir m_dir;
    QProcess m_server;
    quint16 m_port = 0;
};

// The iterations overwrite one name, so this sees what the last of them left. A missing file has
// size 0 and fails too.
void checkUploaded(benchmark::State& state, const QString& name)
{
    if (QFile(Fixture::instance().remoteFile(name)).size() != fileSize)
        state.SkipWithError("the server did not get the whole file");
}

void uploadWithClient(benchmark::State& state, bool chunked)
{
    Fixture& f = Fixture::instance();
    qint64 events = 0;
    for (auto _ : state) {
        CFtp ftp;
        // Without a receiver object the lambda runs directly in the emitting call, so counting
        // goes through no event queue.
        QObject::connect(&ftp, &CFtp::FileTransferProgress, [&](qint32, qint32) { ++events; });
        ftp.SetModePassive();
        if (!ftp.OpenConnection(f.server(), f.user, f.password)) {
            state.SkipWithError(ftp.GetLastErrorMessage().toUtf8().constData());
            // SkipWithError only marks the run as failed; the loop has to be left by hand.
            break;
        }
        const bool ok = chunked ? ftp.FTPUploadFile(f.localFile(), QStringLiteral("client.bin"))
                                : ftp.SimpleFTPPutFile(f.localFile(), QStringLiteral("client.bin"));
        if (!ok) {
            state.SkipWithError(ftp.GetLastErrorMessage().toUtf8().constData());
            break;
        }
    }
    checkUploaded(state, QStringLiteral("client.bin"));
    state.SetBytesProcessed(state.iterations() * fileSize);
    // At one event per 255-byte chunk, 52,428,800 bytes make 205,604 events an iteration: 205,603
    // full chunks and one of 35 bytes.
    state.counters["progress_events"] = benchmark::Counter(double(events), benchmark::Counter::kAvgIterations);
}

void Upload50MB_CFtpChunked(benchmark::State& state)
{
    uploadWithClient(state, true);
}
// Wall-clock time, because an upload mostly waits on sockets and on the server process, which the
// CPU time of this process would leave out.
BENCHMARK(Upload50MB_CFtpChunked)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void Upload50MB_CFtpWholeFile(benchmark::State& state)
{
    uploadWithClient(state, false);
}
BENCHMARK(Upload50MB_CFtpWholeFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void Upload50MB_Curl(benchmark::State& state)
{
    Fixture& f = Fixture::instance();
    const QString url = QStringLiteral("ftp://%1/curl.bin").arg(f.server());
    for (auto _ : state) {
        QProcess curl;
        curl.start(QStringLiteral("curl"),
                   {QStringLiteral("--silent"), QStringLiteral("--show-error"), QStringLiteral("--netrc-file"),
                    f.netrc(), QStringLiteral("--upload-file"), f.localFile(), url});
        // waitForFinished also returns false when curl could not be started, so that case ends
        // here as well.
        if (!curl.waitForFinished(120000) || curl.exitCode() != 0) {
            state.SkipWithError(curl.readAllStandardError().constData());
            break;
        }
    }
    checkUploaded(state, QStringLiteral("curl.bin"));
    state.SetBytesProcessed(state.iterations() * fileSize);
}
BENCHMARK(Upload50MB_Curl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Built before the benchmarks run, so that writing the file and starting the server fall
    // outside the timings.
    Fixture::instance();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Fixture::instance().stopServer();
    return 0;
}
