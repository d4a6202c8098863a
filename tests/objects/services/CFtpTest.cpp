// The FTP client against a real FTP server on 127.0.0.1 (the system's
// pyftpdlib, plain and with explicit TLS) and against tiny hand-made
// servers that stay silent, hang up or answer in pieces.
#include "CFtp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// The account that FtpServer::start hands to pyftpdlib. The scripted servers further down don't
// check it; they just see it in the USER and PASS lines.
const QString userName = QStringLiteral("clinica");
const QString password = QStringLiteral("Pw-7f3k9Zq");
// The server logs a data connection it opened (PORT) under either name.
const QStringList activeMode{QStringLiteral("PORT "), QStringLiteral("EPRT ")};
// The plain and the extended command both count, so the tests don't fix which of the two the
// client picks.
const QStringList passiveMode{QStringLiteral("PASV "), QStringLiteral("EPSV ")};

// The server reads the account from its standard input, so the password
// shows on no command line.
const char* const serverScript = R"PY(
import logging, sys
from pyftpdlib import handlers
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.log import config_logging
from pyftpdlib.servers import FTPServer

home, certfile, banner = sys.argv[1], sys.argv[2], sys.argv[3]
user = sys.stdin.readline().rstrip("\n")
password = sys.stdin.readline().rstrip("\n")
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmwMT")
if certfile:
    handler = handlers.TLS_FTPHandler
    handler.certfile = certfile
    handler.tls_control_required = True
    handler.tls_data_required = True
else:
    handler = handlers.FTPHandler
handler.authorizer = authorizer
handler.auth_failed_timeout = 0.2
if banner:
    handler.banner = banner
handler.log_cmds_list = ["PASV", "EPSV", "PORT", "EPRT", "STOR", "RETR", "PROT", "AUTH", "TYPE"]
config_logging(level=logging.INFO)
server = FTPServer(("127.0.0.1", 0), handler)
print(server.address[1], flush=True)
server.serve_forever(handle_exit=True)
)PY";

// One pyftpdlib server for one test, serving a temporary home folder.
class FtpServer
{
public:
    // Stops the process before the members go, so the server isn't still serving the home folder
    // while m_dir deletes it.
    ~FtpServer() { stop(); }

    // Writes the script to the temporary folder, runs it, feeds it the account and waits for the
    // port it prints. The script binds port 0, so the system picks a free one and tests can run
    // side by side. An empty certFile gives a plain server; any other makes the server demand TLS
    // on control and data connections alike. On False, log() holds whatever the server wrote to
    // standard error.
    bool start(const QString& certFile = QString(), const QString& banner = QString())
    {
        const QString script = m_dir.filePath(QStringLiteral("server.py"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) || file.write(serverScript) < 0)
            return false;
        // Closing writes the buffered script out before Python opens it.
        file.close();
        // The home folder has to be there before the script runs, as add_user refuses a folder
        // that doesn't exist.
        QDir().mkpath(home());
        // Empty certFile and banner values still travel as empty arguments, so sys.argv keeps the
        // three places that the script reads.
        m_process.start(QStringLiteral("/usr/bin/python3"), {script, home(), certFile, banner});
        if (!m_process.waitForStarted(10000))
            return false;
        // Name first, then password, each ended by a newline: the script reads them with two
        // readline calls in that order.
        m_process.write((userName + QLatin1Char('\n') + password + QLatin1Char('\n')).toUtf8());
        QDeadlineTimer deadline(20000);
        QByteArray out;
        // Waits for the newline, because a first read may bring just "45" of "45123" and toUInt
        // would take that for the port. A process that ends early, say because pyftpdlib isn't
        // installed, breaks the wait at once instead of using up the 20 seconds.
        while (!out.contains('\n') && !deadline.hasExpired()) {
            m_process.waitForReadyRead(100);
            out += m_process.readAllStandardOutput();
            if (m_process.state() == QProcess::NotRunning)
                break;
        }
        // Empty output or text that is no number gives 0, which start reports as a failure.
        m_port = quint16(out.trimmed().toUInt());
        return m_port != 0;
    }

    // Kills the process without a goodbye, so an open transfer sees its connections break;
    // ServerDyingMidUploadFails relies on this. A second call finds the process not running and
    // does nothing, so the destructor can follow an explicit stop.
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // The path on disk of a file that the server holds. Tests read it directly, so the check of an
    // upload doesn't lean on the client's own download.
    QString remotePath(const QString& name) const { return home() + QLatin1Char('/') + name; }

    // The server's log, with every command listed in the script.
    QString log()
    {
        // Each read hands over just what is new, so the text is gathered in m_log; otherwise one
        // look at the log would use up lines that a later check needs.
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        return m_log;
    }

    // Whether the log shows one of the texts, waiting a little for it.
    bool logShows(const QStringList& texts)
    {
        // The server logs from its own process, maybe after the client already has its reply. The
        // wait watches standard output while the log comes on standard error, so the loop goes in
        // slices of 50 ms and looks at the log after each.
        QDeadlineTimer deadline(3000);
        while (!logHas(texts) && !deadline.hasExpired())
            m_process.waitForReadyRead(50);
        return logHas(texts);
    }
    bool logShows(const QString& text) { return logShows(QStringList{text}); }

    // Looks once, without waiting. To check that a text is absent, first wait with logShows for
    // something that must be there, so the log has caught up.
    bool logHas(const QStringList& texts)
    {
        const QString all = log();
        return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return all.contains(t); });
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_log;
};

// Random bytes make a lost, doubled or swapped chunk show up in the comparison. In the large sizes
// they also bring CR and LF along, which would reveal a line-end conversion in binary mode. The
// array starts uninitialised, so the loop has to fill each place.
QByteArray randomBytes(qint64 size)
{
    QByteArray data(size, Qt::Uninitialized);
    auto* generator = QRandomGenerator::global();
    for (qint64 i = 0; i < size; ++i)
        data[i] = char(generator->bounded(256));
    return data;
}

// True when the file opened and took the whole array. The file closes as the function returns, so
// the bytes are written out before the caller goes on.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A file that can't be opened gives a marker instead of an empty array. Otherwise a missing file
// would compare equal to the expected contents in the tests with 0 bytes.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Records the progress events in the order they come. The lambda holds a bare pointer to this
// object and the connection has no receiver to end it, so the object must stay in place until the
// last transfer of the followed CFtp is over.
struct Progress
{
    std::vector<std::pair<qint32, qint32>> events;
    void follow(CFtp& ftp)
    {
        QObject::connect(&ftp, &CFtp::FileTransferProgress, [this](qint32 current, qint32 total) {
            events.emplace_back(current, total);
        });
    }
};

// Each test gets its own server and its own local folder, so files and log lines of one test can't
// reach another.
class FtpTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running against a server that isn't there.
    void SetUp() override { ASSERT_TRUE(m_server.start()) << m_server.log().toStdString(); }

    bool connect(CFtp& ftp, bool passive)
    {
        // The mode has to be chosen before OpenConnection, which takes it over for the connection
        // it opens and starts the next one active again.
        if (passive)
            ftp.SetModePassive();
        return ftp.OpenConnection(m_server.address(), userName, password);
    }

    QString local(const QString& name) const { return m_local.filePath(name); }

    FtpServer m_server;
    QTemporaryDir m_local;
};

// --- transfers ---------------------------------------------------------

struct SizeCase
{
    qint64 size;
    bool passive;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the same
// namespace as SizeCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.size << " bytes, " << (c.passive ? "passive" : "active");
}

class FtpSizeTest : public FtpTest, public ::testing::WithParamInterface<SizeCase>
{
};

// Chunked and whole-file transfers both ways, byte for byte; the chunked
// upload raises one event per 255 bytes and a last one at (total, total).
TEST_P(FtpSizeTest, UploadsAndDownloadsEveryByte)
{
    const auto [size, passive] = GetParam();
    const QByteArray data = randomBytes(size);
    ASSERT_TRUE(writeFile(local(QStringLiteral("out.bin")), data));
    CFtp ftp;
    ASSERT_TRUE(connect(ftp, passive)) << ftp.GetLastErrorMessage().toStdString();
    Progress progress;
    progress.follow(ftp);

    ASSERT_TRUE(ftp.FTPUploadFile(local(QStringLiteral("out.bin")), QStringLiteral("chunked.bin")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(readFile(m_server.remotePath(QStringLiteral("chunked.bin"))), data);
    // One event for each full chunk and one to close. 256 bytes give 256 / 255 + 1 = 2 events, at
    // 255 and 256. 255 bytes also give 2, both at 255, and an empty file gives just the closing
    // one.
    ASSERT_EQ(progress.events.size(), size_t(size / 255 + 1));
    // The condition leaves the last event out, as it stands at the file's size and not at a
    // multiple of 255. ASSERT_EQ stops at the first wrong event, where EXPECT_EQ could print
    // thousands.
    for (size_t i = 0; i + 1 < progress.events.size(); ++i)
        ASSERT_EQ(progress.events[i], std::make_pair(qint32((i + 1) * 255), qint32(size)));
    EXPECT_EQ(progress.events.back(), std::make_pair(qint32(size), qint32(size)));
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("chunked.bin")), size);

    // The whole-file upload goes to another remote name, so it can't pass on the bytes that the
    // chunked one stored.
    ASSERT_TRUE(ftp.SimpleFTPPutFile(local(QStringLiteral("out.bin")), QStringLiteral("whole.bin")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(readFile(m_server.remotePath(QStringLiteral("whole.bin"))), data);

    ASSERT_TRUE(ftp.SimpleFTPGetFile(local(QStringLiteral("whole.back")), QStringLiteral("whole.bin")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(readFile(local(QStringLiteral("whole.back"))), data);

    // Drops the upload's events, so the counts below belong to the download alone.
    progress.events.clear();
    const bool downloaded = ftp.FTPDownloadFile(local(QStringLiteral("chunked.back")), QStringLiteral("chunked.bin"));
    if (size == 0) {
        // An empty remote file has no size to fetch: nothing is created.
        EXPECT_FALSE(downloaded);
        // The download must give up before it opens the local file, or an empty one would be left
        // here.
        EXPECT_FALSE(QFile::exists(local(QStringLiteral("chunked.back"))));
        EXPECT_TRUE(progress.events.empty());
    } else {
        ASSERT_TRUE(downloaded) << ftp.GetLastErrorMessage().toStdString();
        EXPECT_EQ(readFile(local(QStringLiteral("chunked.back"))), data);
        ASSERT_EQ(progress.events.size(), size_t(size / 255 + 1));
        EXPECT_EQ(progress.events.back(), std::make_pair(qint32(size), qint32(size)));
    }
    // The transfers would pass in either mode, so the server's log has to show that the data
    // connections were of the kind asked for.
    EXPECT_TRUE(m_server.logShows(passive ? passiveMode : activeMode)) << m_server.log().toStdString();
}

// The sizes sit at the edges of the 255-byte chunk: nothing, a single byte, one chunk exactly and
// one byte more. The large size, 5242880 bytes, makes 20560 full chunks with 80 bytes left over.
// Each size runs once per mode.
INSTANTIATE_TEST_SUITE_P(Sizes, FtpSizeTest,
                         ::testing::Values(SizeCase{0, true}, SizeCase{1, true}, SizeCase{255, true},
                                           SizeCase{256, true}, SizeCase{5 * 1024 * 1024, true}, SizeCase{0, false},
                                           SizeCase{1, false}, SizeCase{255, false}, SizeCase{256, false},
                                           SizeCase{5 * 1024 * 1024, false}),
                         [](const auto& info) {
                             // GoogleTest wants unique names made of letters and digits, such as
                             // "Passive255", so the text of PrintTo with its blanks won't do here.
                             return (info.param.passive ? std::string("Passive") : std::string("Active"))
                                    + std::to_string(info.param.size);
                         });

// In ASCII the server stores its own line ends (LF) and sends CR LF; in
// binary the bytes travel untouched.
TEST_F(FtpTest, AsciiConvertsLineEndsBinaryKeepsThem)
{
    const QByteArray crlfText("line one\r\nline two\r\n");
    ASSERT_TRUE(writeFile(local(QStringLiteral("crlf.txt")), crlfText));
    CFtp ftp;
    ASSERT_TRUE(connect(ftp, true));

    // Set after the connection is open, because OpenConnection goes back to binary.
    ftp.SetTransferASCII();
    ASSERT_TRUE(ftp.FTPUploadFile(local(QStringLiteral("crlf.txt")), QStringLiteral("ascii.txt")));
    EXPECT_EQ(readFile(m_server.remotePath(QStringLiteral("ascii.txt"))), QByteArray("line one\nline two\n"));
    ASSERT_TRUE(ftp.SimpleFTPPutFile(local(QStringLiteral("crlf.txt")), QStringLiteral("ascii2.txt")));
    EXPECT_EQ(readFile(m_server.remotePath(QStringLiteral("ascii2.txt"))), QByteArray("line one\nline two\n"));
    // The listed size is the stored one; the whole converted text still
    // arrives.
    ASSERT_TRUE(ftp.FTPDownloadFile(local(QStringLiteral("ascii.back")), QStringLiteral("ascii.txt")));
    // The server stores 18 bytes, but 20 arrive, as each of the two LF becomes CR LF. A download
    // that stopped at the listed size would lose the last line end.
    EXPECT_EQ(readFile(local(QStringLiteral("ascii.back"))), crlfText);
    ASSERT_TRUE(ftp.SimpleFTPGetFile(local(QStringLiteral("ascii2.back")), QStringLiteral("ascii.txt")));
    EXPECT_EQ(readFile(local(QStringLiteral("ascii2.back"))), crlfText);

    ftp.SetTransferBinary();
    ASSERT_TRUE(ftp.FTPUploadFile(local(QStringLiteral("crlf.txt")), QStringLiteral("binary.txt")));
    EXPECT_EQ(readFile(m_server.remotePath(QStringLiteral("binary.txt"))), crlfText);
    // Fetches the copy that was stored with bare LF. A transfer still in ASCII would bring CR LF
    // back, so this file shows the difference.
    ASSERT_TRUE(ftp.FTPDownloadFile(local(QStringLiteral("binary.back")), QStringLiteral("ascii.txt")));
    EXPECT_EQ(readFile(local(QStringLiteral("binary.back"))), QByteArray("line one\nline two\n"));
}

// The passive flag holds for the connection it was chosen for; the next
// OpenConnection is active again, and every connection starts in binary.
TEST_F(FtpTest, OpenConnectionResetsModeAndType)
{
    const QByteArray crlfText("a\r\nb\r\n");
    ASSERT_TRUE(writeFile(local(QStringLiteral("crlf.txt")), crlfText));
    CFtp ftp;
    // Both choices are made before the connection, and they fare differently: the passive mode
    // holds, while the ASCII type is dropped. The unchanged CR LF in first.txt shows the latter.
    ftp.SetTransferASCII();
    ftp.SetModePassive();
    ASSERT_TRUE(ftp.OpenConnection(m_server.address(), userName, password));
    ASSERT_TRUE(ftp.FTPUploadFile(local(QStringLiteral("crlf.txt")), QStringLiteral("first.txt")));
    EXPECT_EQ(readFile(m_server.remotePath(QStringLiteral("first.txt"))), crlfText);
    EXPECT_TRUE(m_server.logShows(passiveMode));
    // One look is enough here, as the line above has waited for the log to show the passive
    // command. logShows would spend its full 3 seconds on a text that must not come.
    EXPECT_FALSE(m_server.logHas(activeMode));

    ASSERT_TRUE(ftp.OpenConnection(m_server.address(), userName, password));
    ASSERT_TRUE(ftp.FTPUploadFile(local(QStringLiteral("crlf.txt")), QStringLiteral("second.txt")));
    EXPECT_TRUE(m_server.logShows(activeMode));
}

// Folders, renames, deletes and sizes, names with blanks included.
TEST_F(FtpTest, FoldersRenamesDeletesAndSizes)
{
    ASSERT_TRUE(writeFile(local(QStringLiteral("report.txt")), QByteArray(1000, 'x')));
    CFtp ftp;
    ASSERT_TRUE(connect(ftp, true));
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/"));

    ASSERT_TRUE(ftp.CreateFTPDirectory(QStringLiteral("Error reports"))) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_TRUE(QFileInfo(m_server.remotePath(QStringLiteral("Error reports"))).isDir());
    ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("Error reports")).toBool());
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/Error reports"));
    ASSERT_TRUE(ftp.FTPUploadFile(local(QStringLiteral("report.txt")), QStringLiteral("ErrorReport Clinica Sol.txt")));

    // A size can be asked by bare name in the current folder or by full path. A name that merely
    // resembles a stored one must not match: it gives -1.
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("ErrorReport Clinica Sol.txt")), 1000);
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("/Error reports/ErrorReport Clinica Sol.txt")), 1000);
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("ErrorReport Clinica Luna.txt")), -1);

    ASSERT_TRUE(ftp.RenameFTPFile(QStringLiteral("ErrorReport Clinica Sol.txt"), QStringLiteral("old.txt")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_TRUE(QFile::exists(m_server.remotePath(QStringLiteral("Error reports/old.txt"))));
    // Asked right after the rename, so a size remembered from the earlier request would show up as
    // 1000.
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("ErrorReport Clinica Sol.txt")), -1);

    // Goes back to the root first: the paths that follow start there, and the folder to remove is
    // no longer the current one.
    ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("/")).toBool());
    EXPECT_FALSE(ftp.RemoveFTPDirectory(QStringLiteral("Error reports")));   // not empty
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("550"))) << ftp.GetLastErrorMessage().toStdString();
    ASSERT_TRUE(ftp.DeleteFTPFile(QStringLiteral("Error reports/old.txt")));
    ASSERT_TRUE(ftp.RemoveFTPDirectory(QStringLiteral("Error reports")));
    EXPECT_FALSE(QFileInfo::exists(m_server.remotePath(QStringLiteral("Error reports"))));
}

// A refused request gives the server's reply as the message and False,
// and the connection goes on working.
TEST_F(FtpTest, RefusedRequestsGiveTheServersReply)
{
    CFtp ftp;
    ASSERT_TRUE(connect(ftp, true));
    // A request with the name to print if it goes wrong. The lambdas capture the test's ftp by
    // reference and run one after the other in the loop below, all on the same connection.
    struct Case
    {
        const char* name;
        std::function<bool()> request;
    };
    const std::vector<Case> cases{
        {"get", [&] { return ftp.SimpleFTPGetFile(local(QStringLiteral("x")), QStringLiteral("missing.txt")); }},
        {"delete", [&] { return ftp.DeleteFTPFile(QStringLiteral("missing.txt")); }},
        {"rename", [&] { return ftp.RenameFTPFile(QStringLiteral("missing.txt"), QStringLiteral("b.txt")); }},
        {"rmdir", [&] { return ftp.RemoveFTPDirectory(QStringLiteral("missing")); }},
        {"cwd", [&] { return ftp.SetFTPDirectory(QStringLiteral("missing")).toBool(); }},
        {"put", [&] {
             // The local file has to exist, or the upload would fail on this side and no reply of
             // the server would be seen. The upload at the end of the test uses it again.
             writeFile(local(QStringLiteral("a.txt")), "a");
             return ftp.SimpleFTPPutFile(local(QStringLiteral("a.txt")), QStringLiteral("missing/a.txt"));
         }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.request()) << c.name;
        // The message must begin with the server's reply code. Two codes are allowed, as FTP has
        // 550 for a refused action and 553 for a refused file name.
        EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("550"))
                    || ftp.GetLastErrorMessage().startsWith(QStringLiteral("553")))
            << c.name << ": " << ftp.GetLastErrorMessage().toStdString();
    }
    // A refused download must leave no empty local file behind.
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("x"))));

    // A missing file has no size: -1, and the chunked download stops there.
    ftp.DeleteFTPFile(QStringLiteral("missing.txt"));
    // The delete above fails on purpose to put a known message in place. A name that isn't there
    // is an answer and not an error, so neither the size request nor the download may replace that
    // message.
    const QString before = ftp.GetLastErrorMessage();
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("missing.txt")), -1);
    EXPECT_FALSE(ftp.FTPDownloadFile(local(QStringLiteral("y")), QStringLiteral("missing.txt")));
    EXPECT_EQ(ftp.GetLastErrorMessage(), before);
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("y"))));

    // A missing local file fails before anything reaches the server.
    EXPECT_FALSE(ftp.FTPUploadFile(local(QStringLiteral("none.txt")), QStringLiteral("none.txt")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("FtpOpenFile:PutFile error code: 2 Message: ")));
    EXPECT_FALSE(QFile::exists(m_server.remotePath(QStringLiteral("none.txt"))));
    EXPECT_FALSE(ftp.FTPUploadFile(QStringLiteral("  "), QStringLiteral("x.txt")));

    EXPECT_TRUE(ftp.FTPUploadFile(local(QStringLiteral("a.txt")), QStringLiteral("a.txt")));
    EXPECT_EQ(readFile(m_server.remotePath(QStringLiteral("a.txt"))), QByteArray("a"));
}

// A wrong password: False, the server's words, and neither password in
// them; calls after it name themselves and the missing connection.
TEST_F(FtpTest, WrongPasswordIsRefusedWithoutShowingIt)
{
    CFtp ftp;
    const QString wrong = QStringLiteral("Wrong-pw-2481");
    EXPECT_FALSE(ftp.OpenConnection(m_server.address(), userName, wrong));
    const QString message = ftp.GetLastErrorMessage();
    EXPECT_TRUE(message.startsWith(QStringLiteral("530"))) << message.toStdString();
    EXPECT_FALSE(message.contains(wrong));
    EXPECT_FALSE(message.contains(password));

    // The local file doesn't exist either, yet the error expected below is the one for the missing
    // connection, so that check has to come first.
    EXPECT_FALSE(ftp.SimpleFTPPutFile(local(QStringLiteral("a")), QStringLiteral("a")));
    // Keeps what stands before " Message: ", so the test fixes the call's name and its code but
    // not the words that follow.
    EXPECT_EQ(ftp.GetLastErrorMessage().section(QStringLiteral(" Message: "), 0, 0),
              QStringLiteral("SimpleFtpPutFile error code: 6"));
    EXPECT_FALSE(m_server.log().contains(wrong));
}

// Before any connection, every call fails and says which one.
TEST(FtpUnconnected, CallsFailNamingTheCall)
{
    CFtp ftp;
    QTemporaryDir dir;
    // The file is really there, so the upload below can fail for one reason alone, the missing
    // connection.
    writeFile(dir.filePath(QStringLiteral("a.txt")), "abc");
    EXPECT_FALSE(ftp.FTPUploadFile(dir.filePath(QStringLiteral("a.txt")), QStringLiteral("a.txt")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("FtpOpenFile:PutFile error code: 6 Message: ")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(ftp.GetFTPDirectory(), QString());
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("FtpGetCurrentDirectory error code: 6")));
    // -2 says that the request itself failed, while -1 says that the server was asked and has no
    // such file. Callers can tell the two apart by the sign and value alone.
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("a.txt")), -2);
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("FtpFindFirstFile error code: 6")));
    EXPECT_FALSE(ftp.SetFTPDirectory(QStringLiteral("/")).toBool());
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("FtpSetCurrentDirectory error code: 6")));
}

// --- servers that fail -------------------------------------------------

quint16 closedPort()
{
    // The system picks a free port, and the listener closes when the function returns. The number
    // handed back is thus a port that was just given up, with nobody listening on it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TEST(FtpUnreachable, RefusedPortFailsToConnect)
{
    CFtp ftp;
    EXPECT_FALSE(ftp.OpenConnection(QStringLiteral("127.0.0.1:%1").arg(closedPort()), userName, password));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("InternetConnect error code: 12029 Message: ")))
        << ftp.GetLastErrorMessage().toStdString();
}

// A server of our own: it answers each line the client sends through a
// script, in as many pieces as the script gives, or not at all.
class ScriptedServer
{
public:
    // The answer to a line, in pieces; the control socket is there for an
    // answer that goes on later, after a data connection.
    using Answer = std::function<QList<QByteArray>(const QByteArray& line, QTcpSocket* control)>;

    // The server runs in the test's own thread, so it accepts and answers while the client's
    // blocking calls let events run. An empty greeting sends nothing at all, which is how the
    // silent server is made.
    ScriptedServer(QList<QByteArray> greeting, Answer answer)
        : m_greeting(std::move(greeting)), m_answer(std::move(answer))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so the loop takes them until
            // nextPendingConnection returns null.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // The socket is also the context of the connection, so replyTo can't be called for
                // a socket that has been deleted.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { replyTo(socket); });
                sendPieces(socket, m_greeting);
            }
        });
    }

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    // The lines the client sent, in order and without their CR LF. Lines of a second connection
    // would join the same list.
    QList<QByteArray> received() const { return m_received; }

private:
    // TCP keeps no line borders: one call may bring half a command or two at once. The bytes
    // gather in m_input and just whole lines are taken off. As the buffer isn't kept per socket, a
    // test should hold one control connection at a time.
    void replyTo(QTcpSocket* socket)
    {
        m_input += socket->readAll();
        qsizetype newline;
        // With "CWD /\r\nPWD" in the buffer the line end is at 5: "CWD /" is answered, 7 bytes go,
        // and "PWD" waits for its own line end.
        while ((newline = m_input.indexOf("\r\n")) >= 0) {
            const QByteArray line = m_input.left(newline);
            m_input.remove(0, newline + 2);
            m_received.append(line);
            const QList<QByteArray> pieces = m_answer(line, socket);
            // A lone piece "<hang up>" is a signal to close the connection and isn't sent. An
            // empty list sends nothing, so the client is left waiting.
            if (pieces.size() == 1 && pieces.front() == "<hang up>")
                socket->disconnectFromHost();
            else
                sendPieces(socket, pieces);
        }
    }

    // Each piece goes out on its own a little after the one before, so the
    // client sees them arrive apart.
    static void sendPieces(QTcpSocket* socket, const QList<QByteArray>& pieces)
    {
        int delay = 0;
        for (const QByteArray& piece : pieces) {
            // Pieces leave after 0, 30, 60 ms and so on. Even the first one goes through the event
            // loop, after the caller has returned. The timers belong to the socket and lapse if it
            // is deleted.
            QTimer::singleShot(delay, socket, [socket, piece] {
                socket->write(piece);
                // Pushes the piece out at once, so it doesn't wait in the buffer and join the next
                // one.
                socket->flush();
            });
            delay += 30;
        }
    }

    QTcpServer m_server;
    QList<QByteArray> m_greeting;
    Answer m_answer;
    QByteArray m_input;
    QList<QByteArray> m_received;
};

// A server that takes the connection and never says a word: the client
// gives up at its time-out, and the program's timers go on firing
// meanwhile.
TEST(FtpSilentServer, GivesUpAtTheTimeOut)
{
    ScriptedServer silent({}, [](const QByteArray&, QTcpSocket*) { return QList<QByteArray>{}; });
    CFtp ftp;
    ftp.setTimeoutMs(700);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    EXPECT_FALSE(ftp.OpenConnection(silent.address(), userName, password));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("InternetConnect error code: 12002 Message: ")))
        << ftp.GetLastErrorMessage().toStdString();
    // In 700 ms a timer of 20 ms could fire some 35 times. Asking for more than 5 leaves room for
    // a slow machine and still fails if the client blocks the event loop.
    EXPECT_GT(ticks, 5);
}

// Greets, then stops answering once signed in: the request times out and
// the connection is given up, so later calls fail at once.
TEST(FtpSilentServer, SilenceAfterSignInTimesOutTheRequest)
{
    ScriptedServer server({"220 ready\r\n"}, [](const QByteArray& line, QTcpSocket*) -> QList<QByteArray> {
        if (line.startsWith("USER"))
            return {"331 send password\r\n"};
        if (line.startsWith("PASS"))
            return {"230 in\r\n"};
        if (line.startsWith("CWD"))
            return {"250 ok\r\n"};
        // The refusal of AUTH doesn't end the sign-in: the client goes on without TLS, and
        // OpenConnection must succeed.
        if (line.startsWith("AUTH"))
            return {"500 unknown\r\n"};
        // MKD, the command behind CreateFTPDirectory, ends up here and gets no reply.
        return {};
    });
    CFtp ftp;
    ftp.setTimeoutMs(500);
    ASSERT_TRUE(ftp.OpenConnection(server.address(), userName, password)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_FALSE(ftp.CreateFTPDirectory(QStringLiteral("x")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("CreateFTPDirectory error code: 12002")));
    // The call that waited reports 12002. This one finds the connection already given up and
    // reports 12030.
    EXPECT_FALSE(ftp.DeleteFTPFile(QStringLiteral("x")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("DeleteFTPFile error code: 12030")))
        << ftp.GetLastErrorMessage().toStdString();
}

// The server closes the connection at the first command it gets. OpenConnection must report the
// loss with its own code, 12030, and not take the greeting for success or report the 12002 of a
// time-out.
TEST(FtpDroppingServer, HangingUpAfterTheGreetingFails)
{
    ScriptedServer server({"220 ready\r\n"}, [](const QByteArray&, QTcpSocket*) { return QList<QByteArray>{"<hang up>"}; });
    CFtp ftp;
    EXPECT_FALSE(ftp.OpenConnection(server.address(), userName, password));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("InternetConnect error code: 12030 Message: ")))
        << ftp.GetLastErrorMessage().toStdString();
}

// Multi-line replies in pieces split anywhere, with a line inside that
// starts with digits, and a refusal that echoes the password.
TEST(FtpReplies, MultiLineRepliesInPieces)
{
    // Joined up, the greeting has four lines: "220-Welcome to", "123 not the end", "220-still
    // greeting" and "220 ready". Just the last one ends it, with the opening code followed by a
    // blank. The second has the shape of an end but another code, and the cuts inside "220" mean
    // that the client can't judge a line before it is whole.
    ScriptedServer server({"2", "20-Welcome to\r\n", "123 not the end\r\n220", "-still greeting\r\n22", "0 ready\r\n"},
                          [](const QByteArray& line, QTcpSocket*) -> QList<QByteArray> {
                              if (line.startsWith("AUTH"))
                                  return {"502 no TLS here\r\n"};
                              if (line.startsWith("USER"))
                                  return {"331-Password", " please\r\n331 now\r\n"};
                              if (line.startsWith("PASS"))
                                  return {"230-Hello\r\n230 ", "signed in\r\n"};
                              if (line.startsWith("CWD"))
                                  return {"250 ok\r\n"};
                              if (line.startsWith("PWD"))
                                  return {"257 \"/a \"\"b\"\" c\"", " is current\r\n"};
                              if (line.startsWith("MKD"))
                                  return {"550-No:\r\n", "550 refused ", line.mid(4) + "\r\n"};
                              return {"500 ?\r\n"};
                          });
    CFtp ftp;
    ftp.setTimeoutMs(3000);
    ASSERT_TRUE(ftp.OpenConnection(server.address(), userName, password)) << ftp.GetLastErrorMessage().toStdString();
    // In a 257 reply the path stands in quotes and a quote inside it is doubled, so "/a ""b"" c"
    // has to come out with single ones. The cut between the pieces falls just after the closing
    // quote.
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/a \"b\" c"));
    EXPECT_FALSE(ftp.CreateFTPDirectory(QStringLiteral("d")));
    // The message is the whole reply with all its lines; just the final CR LF is taken off.
    EXPECT_EQ(ftp.GetLastErrorMessage(), QStringLiteral("550-No:\r\n550 refused d"));
    EXPECT_TRUE(server.received().contains(QByteArray("PASS ") + password.toUtf8()));
}

// The server sends back what follows "PASS ", as line.mid(5) skips those five characters. The
// message must keep the server's words and still lose the password.
TEST(FtpReplies, PasswordEchoedAtSignInIsMasked)
{
    ScriptedServer server({"220 ready\r\n"}, [](const QByteArray& line, QTcpSocket*) -> QList<QByteArray> {
        if (line.startsWith("USER"))
            return {"331 go on\r\n"};
        if (line.startsWith("PASS"))
            return {"530 Bad password " + line.mid(5) + "\r\n"};
        return {"500 ?\r\n"};
    });
    CFtp ftp;
    EXPECT_FALSE(ftp.OpenConnection(server.address(), userName, password));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("530 Bad password")));
    EXPECT_FALSE(ftp.GetLastErrorMessage().contains(password)) << ftp.GetLastErrorMessage().toStdString();
}

// A server without MLSD, as many are: the sizes come from its LIST, in
// the Unix or the DOS form, and MLSD is not asked again.
TEST(FtpListing, SizesFromAPlainListing)
{
    // Both forms of listing stand in one answer, with traps for the reader of the size column: a
    // group called 1000 right before the size 1234, names with blanks, a link whose name ends
    // before " -> ", and a DOS folder that has <DIR> where the size would be.
    const QByteArray listing = "total 3\r\n"
                               "drwxr-xr-x   2 owner group     4096 Jan  1 12:00 Error reports\r\n"
                               "-rw-r--r--   1 owner 1000      1234 Mar 15  2023 ErrorReport Clinica Sol.txt\r\n"
                               "lrwxrwxrwx   1 owner group       11 Jan  1 12:00 link.txt -> target.txt\r\n"
                               "03-15-23  10:21AM                 4321 ErrorReport Clinica Luna.txt\r\n"
                               "03-15-23  10:21AM       <DIR>          Folder\r\n";
    // Plays the data port, since ScriptedServer looks after the control connection alone.
    QTcpServer data;
    data.listen(QHostAddress::LocalHost, 0);
    QTcpSocket* dataSocket = nullptr;
    QTcpSocket* listingFor = nullptr;
    // The LIST command and the data connection may come in either order. Each side notes its
    // arrival in listingFor or dataSocket and calls this, and nothing is sent until both are
    // there.
    const auto sendListing = [&] {
        if (!dataSocket || !listingFor)
            return;
        dataSocket->write(listing);
        // The end of the data connection marks the end of the listing. disconnectFromHost still
        // writes out what is pending before it closes.
        dataSocket->disconnectFromHost();
        // Both pointers are cleared, so the next LIST waits again for a data connection of its
        // own.
        QTcpSocket* control = std::exchange(listingFor, nullptr);
        dataSocket = nullptr;
        // The delay lets the 150 reply, which is queued without one, go out before the 226 that
        // closes the transfer.
        QTimer::singleShot(30, control, [control] { control->write("226 Listed\r\n"); });
    };
    QObject::connect(&data, &QTcpServer::newConnection, [&] {
        dataSocket = data.nextPendingConnection();
        sendListing();
    });
    ScriptedServer server({"220 ready\r\n"}, [&](const QByteArray& line, QTcpSocket* control) -> QList<QByteArray> {
        if (line.startsWith("USER"))
            return {"331 go on\r\n"};
        if (line.startsWith("PASS"))
            return {"230 in\r\n"};
        if (line.startsWith("CWD"))
            return {"250 ok\r\n"};
        if (line.startsWith("PASV")) {
            const quint16 port = data.serverPort();
            // The host in the reply isn't the one this server listens on, so the listing arrives
            // just if the client keeps to the host of the control connection and takes the port
            // from the reply. The port goes as two bytes: 50000 is sent as 195 and 80, as 195 *
            // 256 + 80 = 50000.
            return {QStringLiteral("227 Entering Passive Mode (10,9,8,7,%1,%2)\r\n").arg(port >> 8).arg(port & 0xFF).toUtf8()};
        }
        if (line.startsWith("LIST")) {
            listingFor = control;
            // Covers the case where the data connection came first. If it hasn't come yet, this
            // call does nothing and the newConnection handler sends the listing.
            QTimer::singleShot(0, control, sendListing);
            return {"150 Here it comes\r\n"};
        }
        // MLSD ends up here, and its refusal is what turns the client to LIST.
        return {"500 Unknown command\r\n"};
    });
    CFtp ftp;
    ftp.setTimeoutMs(3000);
    ftp.SetModePassive();
    ASSERT_TRUE(ftp.OpenConnection(server.address(), userName, password)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("ErrorReport Clinica Sol.txt")), 1234) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("link.txt")), 11);
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("ErrorReport Clinica Luna.txt")), 4321);
    // A folder is found but has no size, so it gives 0, unlike the -1 of a name that isn't listed.
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("Folder")), 0);
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("nothing.txt")), -1);
    // Five sizes were asked: MLSD was tried for the first alone, while each of the five fetched a
    // new LIST. count compares whole lines, so both commands must come without a path.
    EXPECT_EQ(server.received().count(QByteArray("MLSD")), 1);
    EXPECT_EQ(server.received().count(QByteArray("LIST")), 5);
}

// The server dies in the middle of an upload: False with the write's
// message, without hanging.
TEST_F(FtpTest, ServerDyingMidUploadFails)
{
    ASSERT_TRUE(writeFile(local(QStringLiteral("big.bin")), randomBytes(20 * 1024 * 1024)));
    CFtp ftp;
    ftp.setTimeoutMs(5000);
    ASSERT_TRUE(connect(ftp, true));
    int events = 0;
    QObject::connect(&ftp, &CFtp::FileTransferProgress, [&](qint32, qint32) {
        // At event 2000 the client has handed over 510000 of 20971520 bytes, so nearly the whole
        // file is still to be written when the server goes. The test for equality makes the stop
        // happen once.
        if (++events == 2000)
            m_server.stop();
    });
    EXPECT_FALSE(ftp.FTPUploadFile(local(QStringLiteral("big.bin")), QStringLiteral("big.bin")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("InternetWriteFile")))
        << ftp.GetLastErrorMessage().toStdString();
    // The broken upload takes the control connection with it, so no folder comes back.
    EXPECT_FALSE(ftp.GetFTPDirectory().size());
}

// A call made from a window while a transfer of the same object runs is
// refused; the transfer goes on.
TEST_F(FtpTest, CallsDuringATransferAreRefused)
{
    ASSERT_TRUE(writeFile(local(QStringLiteral("a.bin")), randomBytes(2000)));
    CFtp ftp;
    ASSERT_TRUE(connect(ftp, true));
    QString during;
    // Starts as true, so the test also fails if the handler never gets to its nested calls.
    bool reopened = true;
    QObject::connect(&ftp, &CFtp::FileTransferProgress, [&](qint32 current, qint32) {
        // 2000 bytes raise 2000 / 255 + 1 = 8 events. The first, at 255, makes the nested calls
        // once, while the upload is still under way.
        if (current == 255) {
            ftp.GetFTPDirectory();
            // Read right after the refused call, before OpenConnection gets a chance to leave a
            // message of its own.
            during = ftp.GetLastErrorMessage();
            reopened = ftp.OpenConnection(m_server.address(), userName, password);
        }
    });
    ASSERT_TRUE(ftp.FTPUploadFile(local(QStringLiteral("a.bin")), QStringLiteral("a.bin")));
    EXPECT_TRUE(during.startsWith(QStringLiteral("FtpGetCurrentDirectory error code: 12110"))) << during.toStdString();
    EXPECT_FALSE(reopened);
    EXPECT_EQ(readFile(m_server.remotePath(QStringLiteral("a.bin"))), readFile(local(QStringLiteral("a.bin"))));
}

// --- TLS ---------------------------------------------------------------

class FtpTlsTest : public ::testing::Test
{
protected:
    // Makes a key and a self-signed certificate for this test and starts a server that demands
    // TLS. The server takes both from one file, so they are joined in m_cert, while m_certificates
    // holds the certificate alone for trustServer.
    void SetUp() override
    {
        m_cert = m_dir.filePath(QStringLiteral("server.pem"));
        const QString key = m_dir.filePath(QStringLiteral("key.pem"));
        const QString crt = m_dir.filePath(QStringLiteral("crt.pem"));
        QProcess openssl;
        // The certificate names the address that the client connects to, or the host check would
        // fail even once it is trusted. "-nodes" leaves the key without a passphrase, so the
        // server can start with nobody there to type one.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
                       QStringLiteral("-out"), crt, QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        ASSERT_TRUE(openssl.waitForFinished(60000));
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
        ASSERT_TRUE(writeFile(m_cert, readFile(crt) + readFile(key)));
        m_certificates = QSslCertificate::fromPath(crt);
        ASSERT_EQ(m_certificates.size(), 1);
        ASSERT_TRUE(m_server.start(m_cert)) << m_server.log().toStdString();
        m_saved = QSslConfiguration::defaultConfiguration();
    }

    // The default configuration belongs to the whole process. Without putting it back, the trust
    // given in one test would carry over to the ones that run after it.
    void TearDown() override { QSslConfiguration::setDefaultConfiguration(m_saved); }

    // Makes the test's certificate an accepted authority. A new QSslSocket starts from the default
    // configuration, so this has to run before the connection is opened.
    void trustServer()
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(m_certificates);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    QTemporaryDir m_dir;
    QString m_cert;
    QList<QSslCertificate> m_certificates;
    FtpServer m_server;
    QSslConfiguration m_saved;
};

// The server refuses any sign-in before AUTH TLS and any data connection
// without PROT P: transfers that work went under TLS.
TEST_F(FtpTlsTest, SignsInAndTransfersUnderTls)
{
    trustServer();
    // The odd 7 bytes keep the size off any round block: 5242887 bytes leave a last chunk of 87.
    const QByteArray data = randomBytes(5 * 1024 * 1024 + 7);
    ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("out.bin")), data));
    for (const bool passive : {true, false}) {
        // A new client for each mode, so the second pass signs in and sets up TLS from the start.
        CFtp ftp;
        if (passive)
            ftp.SetModePassive();
        ASSERT_TRUE(ftp.OpenConnection(m_server.address(), userName, password)) << ftp.GetLastErrorMessage().toStdString();
        ASSERT_TRUE(ftp.FTPUploadFile(m_dir.filePath(QStringLiteral("out.bin")), QStringLiteral("up.bin")))
            << ftp.GetLastErrorMessage().toStdString();
        EXPECT_EQ(readFile(m_server.remotePath(QStringLiteral("up.bin"))), data);
        EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("up.bin")), data.size());
        ASSERT_TRUE(ftp.FTPDownloadFile(m_dir.filePath(QStringLiteral("back.bin")), QStringLiteral("up.bin")))
            << ftp.GetLastErrorMessage().toStdString();
        EXPECT_EQ(readFile(m_dir.filePath(QStringLiteral("back.bin"))), data);
        ASSERT_TRUE(ftp.SimpleFTPGetFile(m_dir.filePath(QStringLiteral("back2.bin")), QStringLiteral("up.bin")));
        EXPECT_EQ(readFile(m_dir.filePath(QStringLiteral("back2.bin"))), data);
    }
    EXPECT_TRUE(m_server.logShows(QStringLiteral("PROT P")));
    // The log runs over both passes of the loop, so it must show both kinds of data connection.
    EXPECT_TRUE(m_server.logShows(activeMode));
    EXPECT_TRUE(m_server.logShows(passiveMode));
}

// A certificate that nobody vouches for stops the sign-in before the
// password leaves.
TEST_F(FtpTlsTest, UntrustedCertificateStopsTheSignIn)
{
    // trustServer isn't called here. The certificate fits the address and the server is the same
    // as in the test above, so trust is the one thing that is lacking.
    CFtp ftp;
    EXPECT_FALSE(ftp.OpenConnection(m_server.address(), userName, password));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("InternetConnect error code: 12045 Message: ")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_FALSE(ftp.GetLastErrorMessage().contains(password));
}

} // namespace
