/*
 * Writes an executable shell script whose runs leave their arguments on disk, and reads those
 * files back for the test. A run writes its record under ".calls" first and its joined text to
 * ".args" second, so a test that sees the text can expect the record as well. Nothing is cached:
 * every query reads the folder again.
 */
#include "FakeProgram.h"

#include "TestWaits.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A path inside single quotes of the shell (the temporary folders hold no
// quote; one would end the script early, so it fails the test instead).
QString shellQuoted(const QString& path)
{
    EXPECT_FALSE(path.contains(QLatin1Char('\''))) << path.toStdString();
    return QLatin1Char('\'') + path + QLatin1Char('\'');
}

} // namespace

FakeProgram::FakeProgram(const QString& folder, const QString& name, Placement placement)
    : m_path(QDir(folder).filePath(name))
{
    QDir().mkpath(folder);
    QDir().mkpath(m_path + QStringLiteral(".calls"));
    // Both paths enter the script through one two-argument arg(), so a "%2" inside the first path
    // is not taken for a placeholder.
    const QString calls = shellQuoted(m_path + QStringLiteral(".calls"));
    const QString args = shellQuoted(m_path + QStringLiteral(".args"));
    // The clock's nanoseconds name a call so that names sort in call order.
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "out=%1/$(date +%s%N)-$$\n"
                                          "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.part\" && mv \"$out.part\" \"$out\"\n"
                                          "printf '%s' \"$*\" > %2.part && mv %2.part %2\n")
                               .arg(calls, args);
    QFile file(m_path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << m_path.toStdString();
    file.write(script.toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (placement == FirstOnPath) {
        m_onPath = true;
        // With two FirstOnPath objects alive, the later one must go first; otherwise its
        // destructor puts the earlier one's folder back on PATH.
        m_savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(folder) + ':' + m_savedPath);
    }
}

FakeProgram::~FakeProgram()
{
    if (m_onPath)
        qputenv("PATH", m_savedPath);
}

QList<QStringList> FakeProgram::calls() const
{
    QList<QStringList> found;
    const QDir folder(m_path + QStringLiteral(".calls"));
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (name.endsWith(QLatin1String(".part")))
            continue;
        QStringList arguments = QString::fromUtf8(TestWaits::fileContent(folder.filePath(name))).split(QChar(0));
        // Two arguments are stored as "a\0b\0" and split into "a", "b" and an empty tail. A run
        // without arguments leaves an empty file, which splits into just that tail, so the call
        // counts with an empty list.
        arguments.removeLast(); // after the last NUL
        found << arguments;
    }
    return found;
}

QList<QStringList> FakeProgram::waitForCalls(int count, int timeoutMs) const
{
    // The outcome is dropped: after a timeout the list is shorter than count, so callers check its
    // size.
    TestWaits::waitFor([&] { return calls().size() >= count; }, timeoutMs);
    return calls();
}

QString FakeProgram::argumentText(int timeoutMs) const
{
    const QString args = m_path + QStringLiteral(".args");
    // The file of an earlier call ends this wait at once, so clear() has to run before the call
    // whose text is wanted.
    for (int waited = 0; waited < timeoutMs && !QFile::exists(args); waited += 10)
        QThread::msleep(10);
    return QString::fromUtf8(TestWaits::fileContent(args));
}

void FakeProgram::clear() const
{
    QFile::remove(m_path + QStringLiteral(".args"));
    QDir folder(m_path + QStringLiteral(".calls"));
    for (const QString& name : folder.entryList(QDir::Files))
        folder.remove(name);
}
