#include "Notice.h"

#include <gtest/gtest.h>

namespace {

// Input boxes under the offscreen platform take the unattended inputs in
// turn and are cancelled once those are used up.
class NoticeInputTest : public ::testing::Test
{
protected:
    void TearDown() override { Notice::setUnattendedInputs({}); }
};

TEST_F(NoticeInputTest, TakesTheUnattendedInputsInTurnThenCancels)
{
    ASSERT_FALSE(Notice::canShowBoxes());
    Notice::setUnattendedInputs({QStringLiteral("21"), QString()});

    const std::optional<QString> first = Notice::input(QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("16"));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, QStringLiteral("21"));

    // an emptied line is an answer of its own, not a cancel
    const std::optional<QString> second = Notice::input(QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("16"));
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(second->isEmpty());

    EXPECT_FALSE(Notice::input(QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("16")).has_value());
    EXPECT_TRUE(Notice::unattendedInputs().isEmpty());
}

TEST_F(NoticeInputTest, WithoutUnattendedInputsTheBoxIsCancelled)
{
    EXPECT_FALSE(Notice::input(QStringLiteral("T"), QStringLiteral("P")).has_value());
}

} // namespace
