#include "PasswordHash.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordHash, TheStoredFormIsASaltedArgon2idHash)
{
    const QString stored = PasswordHash::hash(QStringLiteral("Clave Uno "));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(PasswordHash::isHashed(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Clave")));
    EXPECT_NE(PasswordHash::hash(QStringLiteral("Clave Uno ")), stored) << "each hash has its own salt";
}

struct VerifyCase
{
    const char* stored;   // nullptr: the hash of "Clave Uno "
    const char* typed;
    bool matches;
};

class PasswordVerify : public ::testing::TestWithParam<VerifyCase>
{
};

TEST_P(PasswordVerify, LetterCaseAndBlanksCount)
{
    static const QString hashed = PasswordHash::hash(QStringLiteral("Clave Uno "));
    const VerifyCase& c = GetParam();
    const QString stored = c.stored ? QString::fromUtf8(c.stored) : hashed;
    EXPECT_EQ(PasswordHash::verify(stored, QString::fromUtf8(c.typed)), c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PasswordVerify,
    ::testing::Values(VerifyCase{nullptr, "Clave Uno ", true}, VerifyCase{nullptr, "clave uno ", false},
                      VerifyCase{nullptr, "Clave Uno", false}, VerifyCase{nullptr, "", false},
                      // An older database kept passwords in clear.
                      VerifyCase{"ViejaClave", "ViejaClave", true}, VerifyCase{"ViejaClave", "viejaclave", false},
                      VerifyCase{"Ñandú", "Ñandú", true}, VerifyCase{"", "", true}, VerifyCase{"", "x", false},
                      // A damaged hash matches nothing, its own text included.
                      VerifyCase{"$argon2id$v=19$m=65536,t=2,p=1$broken", "$argon2id$v=19$m=65536,t=2,p=1$broken",
                                 false}));

} // namespace
