/*
 * Checks how packages in the Update folder are chosen, started and recorded. The fixture builds a
 * root with fake packages, each a shell script that leaves a record file when it runs.
 * UltimoPaquete is asked directly for the highest number, while verify() runs the whole step and
 * turns the program's end into an exit code. The state carried between two verify() calls is the
 * Ultima entry of Version.ini, so the order of calls within a test matters.
 */
#include "LauncherTestSupport.h"

#include "TestWaits.h"

#include "Update.h"

#include "G.h"

#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// An install root with its Update folder, packages that record how they
// were started, and G.EndProgram as an exception.
class Packages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = m_temp.path() + QStringLiteral("/Orvela");
        QDir().mkpath(m_root + QStringLiteral("/Update"));
        QDir().mkpath(m_root + QStringLiteral("/Data"));
        QFile::setPermissions(m_root + QStringLiteral("/Update"), kOwnerOnly);
        // Throwing leaves VerifyUpdate at the point where the program would end, so the test
        // process lives on and can read the exit code. TearDown removes the handler again so that
        // later tests do not inherit it.
        G::setEndHandler([](int code) { throw ProgramEnded{code}; });
    }
    void TearDown() override { G::setEndHandler({}); }

    QString folder() const { return m_root + QStringLiteral("/Update"); }
    QString versionFile() const { return m_root + QStringLiteral("/Data/Version.ini"); }
    QString record(const QString& name) const { return m_root + QStringLiteral("/started-") + name; }

    // A package that writes its arguments, one a line, beside the root.
    void addPackage(const QString& name, QFile::Permissions permissions = kOwnerOnly, bool startable = true)
    {
        QFile file(folder() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes to a .part file and renames it, so a waiting test never reads half a
        // record. The other content opens like an ELF binary but has no valid header, so the
        // system refuses to execute it although its permissions allow it. Its literal is split
        // after \x7f because the E that follows would otherwise be read as another hex digit.
        if (startable)
            file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n")
                           .arg(record(name))
                           .toUtf8());
        else
            file.write("\x7f" "ELF not really a program");
        file.close();
        QFile::setPermissions(file.fileName(), permissions);
    }

    // VerifyUpdate's outcome: -1 when it returned, else the exit code.
    int verify()
    {
        try {
            Update::VerifyUpdate(m_root);
        } catch (const ProgramEnded& ended) {
            return ended.code;
        }
        return -1;
    }

    QString ultima() const { return IniFile::readString(versionFile(), QStringLiteral("Actualizacion"), QStringLiteral("Ultima")); }

    QTemporaryDir m_temp;
    QString m_root;
    NoticeLog m_notices;
};

// Each decoy but the first two numbers is higher than the expected 0200000002 or fails on its
// form, so accepting one wrongly would usually change the result. The optional file parameter
// receives the full path, extension included.
TEST_F(Packages, TheHighestValidPackageCounts)
{
    struct Entry
    {
        const char* name;
        QFile::Permissions permissions;
    };
    const QFile::Permissions groupWrites = kOwnerOnly | QFile::WriteGroup;
    const Entry entries[] = {
        {"U0101011199", kOwnerOnly},                            // below the lower bound
        {"U0200000001", kOwnerOnly},
        {"U0200000002.run", kOwnerOnly},                        // with an extension
        {"u0900000000", kOwnerOnly},                            // lower-case u
        {"U0800000000", QFile::ReadOwner | QFile::WriteOwner},  // no execute bit
        {"U0700000000", groupWrites},                           // another user can change it
        {"U070000000", kOwnerOnly},                             // nine digits
        {"U07000000000", kOwnerOnly},                           // eleven digits
        {"U0700000000.tar.gz", kOwnerOnly},                     // two extensions
        {"X0700000000", kOwnerOnly},
    };
    for (const Entry& e : entries)
        addPackage(QString::fromLatin1(e.name), e.permissions);
    QDir().mkpath(folder() + QStringLiteral("/U0950000000"));  // a folder
    QString file;
    EXPECT_EQ(Update::UltimoPaquete(folder(), &file), 200000002);
    EXPECT_EQ(file, folder() + QStringLiteral("/U0200000002.run"));

    // Numbers beyond 32 bits.
    addPackage(QStringLiteral("U9999999999"));
    // 9999999999 is above 4294967295, the largest unsigned 32-bit value, so a narrower result type
    // would cut it.
    EXPECT_EQ(Update::UltimoPaquete(folder()), 9999999999LL);

    // A folder that another user can write yields nothing.
    QFile::setPermissions(folder(), kOwnerOnly | QFile::WriteOther | QFile::ExeOther);
    EXPECT_EQ(Update::UltimoPaquete(folder()), 0);
    EXPECT_EQ(Update::UltimoPaquete(m_root + QStringLiteral("/NoHay")), 0);
}

// Ultima is written with its ten digits, leading zero included, although the number itself is
// compared as 200000002. Only the highest package runs: U0200000001 is passed over and leaves no
// record.
TEST_F(Packages, ANewerPackageStartsOnceAndIsRecordedOnceStarted)
{
    addPackage(QStringLiteral("U0200000001"));
    addPackage(QStringLiteral("U0200000002"));
    ASSERT_EQ(verify(), 0);
    ASSERT_TRUE(TestWaits::waitFor([&] { return QFile::exists(record(QStringLiteral("U0200000002"))); }));
    EXPECT_EQ(QString::fromUtf8(TestWaits::fileContent(record(QStringLiteral("U0200000002")))),
              QStringLiteral("/SILENT\n/DIR=") + m_root + QLatin1Char('\n'));
    EXPECT_FALSE(QFile::exists(record(QStringLiteral("U0200000001"))));
    EXPECT_EQ(ultima(), QStringLiteral("0200000002"));
    EXPECT_TRUE(m_notices.contains(QStringLiteral("Existe una actualización disponible. Se procederá a instalarla en el sistema.")));

    // Recorded: the same package does not start again; an older one neither.
    QFile::remove(record(QStringLiteral("U0200000002")));
    // 200000002 is not above the recorded Ultima, so VerifyUpdate returns and verify() gives -1.
    // Adding 0150000000 leaves the highest number as it was.
    EXPECT_EQ(verify(), -1);
    addPackage(QStringLiteral("U0150000000"));
    EXPECT_EQ(verify(), -1);
    EXPECT_FALSE(QFile::exists(record(QStringLiteral("U0200000002"))));

    // One above Ultima does.
    addPackage(QStringLiteral("U0200000003"));
    EXPECT_EQ(verify(), 0);
    EXPECT_EQ(ultima(), QStringLiteral("0200000003"));
}

TEST_F(Packages, NothingBelowTheLowerBoundEvenWithoutUltima)
{
    addPackage(QStringLiteral("U0101011199"));
    EXPECT_EQ(verify(), -1);
    EXPECT_FALSE(QFile::exists(versionFile()));
    EXPECT_TRUE(m_notices.lines().isEmpty());
}

// A failed start ends the program with 1 and leaves Ultima at 0200000000. Since 300000000 is still
// above it, the next call tries the same package again.
TEST_F(Packages, APackageThatCannotStartIsTriedAgain)
{
    IniFile::writeString(versionFile(), QStringLiteral("Actualizacion"), QStringLiteral("Ultima"),
                         QStringLiteral("0200000000"));
    addPackage(QStringLiteral("U0300000000"), kOwnerOnly, false);
    EXPECT_EQ(verify(), 1);
    EXPECT_EQ(ultima(), QStringLiteral("0200000000"));
    EXPECT_EQ(verify(), 1);  // again at the next start
}

} // namespace
