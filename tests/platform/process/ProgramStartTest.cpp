/*
 * Starts real programs with a secret and checks that it travels over a pipe while the environment
 * holds just the number of the pipe's descriptor. Two tests play the parent side through
 * startDetached; the other two play the new program by setting the variable in this process and
 * calling takeHandedSecret. A start that fails is read from the Result, which carries the system
 * error and a text.
 */
#include "ProgramStart.h"

#include "TestWaits.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

QProcessEnvironment plainEnvironment()
{
    return QProcessEnvironment::systemEnvironment();
}

TEST(ProgramStart, TheSecretWaitsInAPipeThatOnlyTheNewProgramHolds)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString environ = dir.filePath(QStringLiteral("environ"));
    // The shell reads the pipe by the number in the variable, as a program
    // of the suite does.
    const QString script = QStringLiteral("cat <&$ORVELA_SECRET_FD > '%1'.part; cat /proc/$$/environ > '%2'; "
                                          "mv '%1'.part '%1'")
                               .arg(out, environ);
    const ProgramStart::Result result = ProgramStart::startDetached(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, plainEnvironment(), QByteArray("cl@ve:secreta"));
    ASSERT_TRUE(result.started()) << result.errorText.toStdString();
    // The script renames out.part to out as its last step, after environ is copied, so once out
    // exists both files can be read whole.
    ASSERT_TRUE(TestWaits::waitFor([&] { return QFile::exists(out); }));
    EXPECT_EQ(TestWaits::fileContent(out), QByteArray("cl@ve:secreta"));
    const QByteArray env = TestWaits::fileContent(environ);
    EXPECT_TRUE(env.contains("ORVELA_SECRET_FD="));
    EXPECT_FALSE(env.contains("secreta"));
}

TEST(ProgramStart, AFailedStartIsReportedBack)
{
    QTemporaryDir dir;
    const QString notAProgram = dir.filePath(QStringLiteral("texto"));
    QFile file(notAProgram);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("hola");
    file.close();

    struct Case
    {
        QString program;
        int error;
    };
    // ninguno does not exist; texto does, but QFile creates it without execute permission, so the
    // system answers EACCES.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("ninguno")), ENOENT},
        {notAProgram, EACCES},
    };
    for (const Case& c : cases) {
        const ProgramStart::Result result = ProgramStart::startDetached(c.program, {}, plainEnvironment(), QByteArray("x"));
        EXPECT_FALSE(result.started()) << c.program.toStdString();
        EXPECT_EQ(result.systemError, c.error) << c.program.toStdString();
        EXPECT_TRUE(result.errorText.contains(c.program));
    }
    // One byte over the limit, with a program that could start, so the length alone decides.
    const ProgramStart::Result tooLong = ProgramStart::startDetached(
        QStringLiteral("/bin/true"), {}, plainEnvironment(), QByteArray(ProgramStart::kMaxSecretBytes + 1, 'x'));
    EXPECT_FALSE(tooLong.started());
}

TEST(ProgramStart, TheHandedSecretIsTakenOnce)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Three bytes fit in the pipe's buffer, so the write needs no reader yet. Closing the write
    // end afterwards lets the reader meet the end of the data after "abc" instead of waiting for
    // more.
    ASSERT_EQ(::write(ends[1], "abc", 3), 3);
    ::close(ends[1]);
    qputenv(ProgramStart::secretVariable(), QByteArray::number(ends[0]));
    EXPECT_EQ(ProgramStart::takeHandedSecret(), QByteArray("abc"));
    EXPECT_FALSE(qEnvironmentVariableIsSet(ProgramStart::secretVariable()));
    EXPECT_EQ(::fcntl(ends[0], F_GETFD), -1) << "the pipe is closed";
    EXPECT_FALSE(ProgramStart::takeHandedSecret());
}

TEST(ProgramStart, AVariableThatNamesNoPipeHandsNothingOver)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("f")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write("no secret");
    // Rewound so that a read would find text: an empty result then comes from the file being no
    // pipe.
    file.seek(0);
    for (const QByteArray& value : {QByteArray::number(file.handle()), QByteArray("9999"), QByteArray("x")}) {
        qputenv(ProgramStart::secretVariable(), value);
        EXPECT_FALSE(ProgramStart::takeHandedSecret()) << value.constData();
    }
}

} // namespace
