/*
 * Seals short texts with a key kept in a file and opens them again, on real files. The fixture
 * gives each test a fresh temporary folder and derives the key's path from it. A test first has
 * ensureKeyFile make the key, then hands the same path to protect and unprotect. Refusals are
 * provoked by altering the stored text, by using another folder's key, and by deleting or
 * overwriting the key file.
 */
#include "ProtectedValue.h"

#include "Q4Error.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ProtectedValueTest : public ::testing::Test
{
protected:
    // Only computes the path, the same one on each call within a test; the key exists once
    // ensureKeyFile has run.
    QString keyFile() const { return ProtectedValue::keyFilePath(m_root.path()); }
    QTemporaryDir m_root;
};

TEST_F(ProtectedValueTest, ValuesComeBackAsTheyWereAndDifferEachTime)
{
    ASSERT_TRUE(ProtectedValue::ensureKeyFile(keyFile()));
    for (const QString& clear : {QString(), QStringLiteral("postgres"), QStringLiteral("Contraseña:@|;'\" 1"),
                                 QString(300, QLatin1Char('x'))}) {
        const QString stored = ProtectedValue::protect(clear, keyFile());
        EXPECT_TRUE(ProtectedValue::isProtected(stored));
        // Every string contains the empty one, so the size test keeps the first case out of the
        // search.
        EXPECT_FALSE(clear.size() > 3 && stored.contains(clear));
        EXPECT_EQ(ProtectedValue::unprotect(stored, keyFile()), clear);
        EXPECT_NE(ProtectedValue::protect(clear, keyFile()), stored) << "a fresh nonce each time";
    }
}

TEST_F(ProtectedValueTest, TheKeyFileIsReadableByOwnerAndGroupOnly)
{
    ASSERT_TRUE(ProtectedValue::ensureKeyFile(keyFile()));
    const QFileInfo key(keyFile());
    // The mask keeps just the bits for others, so owner and group rights cannot disturb the
    // comparison.
    EXPECT_EQ(key.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther), QFile::Permissions());
    EXPECT_FALSE(key.permissions() & QFile::WriteGroup);
    const QFileInfo folder(key.absolutePath());
    EXPECT_FALSE(folder.permissions() & (QFile::ReadOther | QFile::ExeOther));
    // A second call keeps the key: values made before still open.
    const QString stored = ProtectedValue::protect(QStringLiteral("clave"), keyFile());
    ASSERT_TRUE(ProtectedValue::ensureKeyFile(keyFile()));
    EXPECT_EQ(ProtectedValue::unprotect(stored, keyFile()), QStringLiteral("clave"));
}

TEST_F(ProtectedValueTest, AChangedValueAnotherKeyOrNoKeyOpenNothing)
{
    ASSERT_TRUE(ProtectedValue::ensureKeyFile(keyFile()));
    const QString stored = ProtectedValue::protect(QStringLiteral("clave"), keyFile());
    QString changed = stored;
    // An A becomes B and any other character becomes A, so the text differs from the stored one
    // whatever stood there.
    changed[changed.size() - 3] = changed.at(changed.size() - 3) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    QString reason;
    EXPECT_FALSE(ProtectedValue::unprotect(changed, keyFile(), &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(ProtectedValue::unprotect(stored.left(12), keyFile()));
    EXPECT_FALSE(ProtectedValue::unprotect(QStringLiteral("clave"), keyFile())) << "no marker, no protected value";

    QTemporaryDir other;
    const QString otherKey = ProtectedValue::keyFilePath(other.path());
    ASSERT_TRUE(ProtectedValue::ensureKeyFile(otherKey));
    // The second key is as valid as the first; the value opens only with the one it was made with.
    EXPECT_FALSE(ProtectedValue::unprotect(stored, otherKey));

    QFile::remove(keyFile());
    EXPECT_FALSE(ProtectedValue::unprotect(stored, keyFile(), &reason));
    EXPECT_TRUE(reason.contains(keyFile()));
    // Without a key protect throws, while unprotect answers false and gives a reason.
    EXPECT_THROW(ProtectedValue::protect(QStringLiteral("x"), keyFile()), Q4Error);
}

TEST_F(ProtectedValueTest, AFileThatHoldsNoKeyIsRefused)
{
    ASSERT_TRUE(ProtectedValue::ensureKeyFile(keyFile()));
    QFile file(keyFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("short\n");
    // Closing flushes the six bytes to disk before ensureKeyFile opens the same path.
    file.close();
    QString reason;
    EXPECT_FALSE(ProtectedValue::ensureKeyFile(keyFile(), &reason));
    EXPECT_FALSE(reason.isEmpty());
}

} // namespace
