#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// Starts a program of the suite as its own process, detached from the one
// that starts it: an argument list and never a shell, the environment
// given, standard input from /dev/null. A secret for the new program (the
// user's password) never goes on its command line or into its environment:
// it waits in a pipe that the new program alone inherits, and only the
// number of that pipe is in the environment variable secretVariable(). The
// start waits until the program's file has been loaded, so a file that
// cannot be run is reported here, not lost in a child process.
class ProgramStart
{
public:
    struct Result
    {
        qint64 pid = 0;       // the new process, 0 when none was started
        int systemError = 0;  // errno of the failure
        QString errorText;    // what went wrong, for a message or a report
        bool started() const { return pid > 0; }
    };

    static const char* secretVariable() { return "ORVELA_SECRET_FD"; }
    // A secret longer than this is refused (a pipe holds it without waiting).
    static constexpr int kMaxSecretBytes = 4096;

    static Result startDetached(const QString& program, const QStringList& arguments,
                                const QProcessEnvironment& environment,
                                const std::optional<QByteArray>& secret = std::nullopt);

    // In the started program: the secret that its starter handed over, read
    // at most once: the pipe is closed and the variable removed, so a second
    // call, and any program started from this one, find nothing. Nothing
    // when no secret was handed over or the variable names no pipe.
    static std::optional<QByteArray> takeHandedSecret();
};
