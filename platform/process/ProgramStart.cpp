#include "ProgramStart.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// What the two forked processes tell the starter through the report pipe,
// one message per write (smaller than PIPE_BUF, so never interleaved).
struct Report
{
    int kind;   // kStartedPid or kExecError
    int value;
};
constexpr int kStartedPid = 1;
constexpr int kExecError = 2;

// Argument and environment arrays prepared before the fork: the forked
// child may only call what is safe between fork and exec.
class CStrings
{
public:
    explicit CStrings(const QStringList& texts)
    {
        for (const QString& text : texts)
            m_bytes.push_back(QFile::encodeName(text));
        for (QByteArray& bytes : m_bytes)
            m_pointers.push_back(bytes.data());
        m_pointers.push_back(nullptr);
    }
    char* const* data() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_bytes;
    std::vector<char*> m_pointers;
};

void closeIfOpen(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void writeReport(int fd, int kind, int value)
{
    const Report report{kind, value};
    ssize_t written;
    do {
        written = ::write(fd, &report, sizeof report);
    } while (written < 0 && errno == EINTR);
}

// Runs in the grandchild, between fork and exec.
[[noreturn]] void execProgram(const char* path, char* const* argv, char* const* envp, int secretFd, int reportFd)
{
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) {
        ::dup2(devNull, STDIN_FILENO);
        if (devNull != STDIN_FILENO)
            ::close(devNull);
    }
    // Every descriptor of the starter is close-on-exec; the secret's pipe is
    // the one kept open for the new program.
    if (secretFd >= 0)
        ::fcntl(secretFd, F_SETFD, 0);
    ::execve(path, argv, envp);
    writeReport(reportFd, kExecError, errno);
    ::_exit(127);
}

ProgramStart::Result failure(int error, const QString& text)
{
    ProgramStart::Result result;
    result.systemError = error;
    result.errorText = text;
    return result;
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ProgramStart::Result ProgramStart::startDetached(const QString& program, const QStringList& arguments,
                                                 const QProcessEnvironment& environment,
                                                 const std::optional<QByteArray>& secret)
{
    if (secret && secret->size() > kMaxSecretBytes)
        return failure(E2BIG, QStringLiteral("The secret for the program is too long"));

    int secretPipe[2] = {-1, -1};
    QProcessEnvironment env = environment;
    env.remove(QString::fromLatin1(secretVariable()));
    if (secret) {
        if (::pipe2(secretPipe, O_CLOEXEC) != 0)
            return failure(errno, systemText(errno));
        // The pipe holds the secret until the new program reads it; the
        // writing end is closed before the fork, so no process keeps it.
        const ssize_t written = secret->isEmpty() ? 0 : ::write(secretPipe[1], secret->constData(), size_t(secret->size()));
        const int writeError = errno;
        closeIfOpen(secretPipe[1]);
        if (written != secret->size()) {
            closeIfOpen(secretPipe[0]);
            return failure(writeError, systemText(writeError));
        }
        env.insert(QString::fromLatin1(secretVariable()), QString::number(secretPipe[0]));
    }

    int reportPipe[2] = {-1, -1};
    if (::pipe2(reportPipe, O_CLOEXEC) != 0) {
        const int error = errno;
        closeIfOpen(secretPipe[0]);
        return failure(error, systemText(error));
    }

    const QByteArray path = QFile::encodeName(program);
    CStrings argv(QStringList{program} + arguments);
    CStrings envp(env.toStringList());

    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        closeIfOpen(secretPipe[0]);
        closeIfOpen(reportPipe[0]);
        closeIfOpen(reportPipe[1]);
        return failure(error, systemText(error));
    }
    if (child == 0) {
        // The intermediate child: a session of its own, then the program in a
        // grandchild that init adopts, so the starter never has to reap it.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild < 0) {
            writeReport(reportPipe[1], kExecError, errno);
            ::_exit(1);
        }
        if (grandchild == 0)
            execProgram(path.constData(), argv.data(), envp.data(), secretPipe[0], reportPipe[1]);
        writeReport(reportPipe[1], kStartedPid, int(grandchild));
        ::_exit(0);
    }

    closeIfOpen(secretPipe[0]);
    closeIfOpen(reportPipe[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    Result result;
    Report report{};
    for (;;) {
        const ssize_t got = ::read(reportPipe[0], &report, sizeof report);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != ssize_t(sizeof report))
            break;
        if (report.kind == kStartedPid)
            result.pid = report.value;
        else if (report.kind == kExecError)
            result.systemError = report.value;
    }
    closeIfOpen(reportPipe[0]);
    if (result.systemError != 0) {
        result.pid = 0;
        result.errorText = program + QStringLiteral(": ") + systemText(result.systemError);
    } else if (result.pid <= 0) {
        result = failure(ECHILD, program + QStringLiteral(": the program could not be started"));
    }
    return result;
}

std::optional<QByteArray> ProgramStart::takeHandedSecret()
{
    const QByteArray number = qgetenv(secretVariable());
    if (number.isNull())
        return std::nullopt;
    qunsetenv(secretVariable());
    bool ok = false;
    const int fd = number.toInt(&ok);
    struct stat info;
    // Only a pipe is read: a number that names a terminal or a file is no
    // hand-over.
    if (!ok || fd < 0 || ::fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode))
        return std::nullopt;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    QByteArray secret;
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        secret.append(buffer, got);
        if (secret.size() > ProgramStart::kMaxSecretBytes)
            break;
    }
    ::memset(buffer, 0, sizeof buffer);
    ::close(fd);
    return secret;
}
