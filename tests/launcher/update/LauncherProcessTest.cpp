/*
 * Runs the real launcher program in a throwaway root and judges it from outside: by its exit code,
 * its error output and the files it leaves. One test plants an update package and expects it to be
 * started and recorded; the other removes the ini and expects the start to fail.
 */
#include "FrameworkTestSupport.h"
#include "TestWaits.h"

#include "IniFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The installed launcher in a root of its own.
class LauncherProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString target = m_root.exe() + QStringLiteral("/Orvela");
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_LAUNCHER_PROGRAM), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    FrameworkRoot m_root;
};

TEST_F(LauncherProcess, AnUpdatePackageRunsBeforeAnythingElse)
{
    // No database at all: the launcher starts the package and ends first.
    const QString folder = m_root.root() + QStringLiteral("/Update");
    QDir().mkpath(folder);
    // The mode that mkpath leaves depends on the umask, and a folder others can write yields no
    // package, so the mode is set outright.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString record = m_root.root() + QStringLiteral("/installed.txt");
    QFile package(folder + QStringLiteral("/U2024010500.sh"));
    ASSERT_TRUE(package.open(QIODevice::WriteOnly));
    package.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(record).toUtf8());
    package.close();
    package.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const FrameworkRoot::Run run = m_root.run(QStringLiteral("Orvela"), std::nullopt);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The launcher does not wait for its package, so the record may appear after the launcher has
    // ended. The script writes a .part file and renames it, so a record that exists is complete.
    ASSERT_TRUE(TestWaits::waitFor([&] { return QFile::exists(record); }));
    EXPECT_EQ(TestWaits::fileContent(record), QStringLiteral("/SILENT /DIR=%1\n").arg(m_root.root()).toUtf8());
    EXPECT_EQ(IniFile::readString(m_root.data() + QStringLiteral("/Version.ini"), QStringLiteral("Actualizacion"),
                                  QStringLiteral("Ultima")),
              QStringLiteral("2024010500"));
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Existe una actualización disponible.")));
    // A missing database file shows that the update step came before any database was created.
    EXPECT_FALSE(QFile::exists(m_root.data() + QStringLiteral("/Orvela.mdb")));
}

TEST_F(LauncherProcess, AMissingIniEndsTheStart)
{
    QFile::remove(m_root.iniPath());
    const FrameworkRoot::Run run = m_root.run(QStringLiteral("Orvela"), std::nullopt);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("No se encuentra Orvela.ini - Orvela.ini Not Found")))
        << run.errors.toStdString();
}

} // namespace
