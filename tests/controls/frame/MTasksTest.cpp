#include "FrameFixture.h"

#include "Q4Controls/MTasks.h"

#include "IniFile.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Q4Controls;

namespace {
using ControlTasksTest = FrameFixture;
}

TEST_F(ControlTasksTest, IniValuesComeBackUpTo510Characters)
{
    const QString medium(300, QLatin1Char('a'));
    const QString longer(600, QLatin1Char('b'));
    ASSERT_EQ(MTasks::IniWrite(iniPath, QStringLiteral("MACROS"), QStringLiteral("Macro00"), medium), 1);
    ASSERT_EQ(MTasks::IniWrite(iniPath, QStringLiteral("MACROS"), QStringLiteral("Macro01"), longer), 1);
    EXPECT_EQ(MTasks::IniRead(iniPath, QStringLiteral("MACROS"), QStringLiteral("Macro00")), medium);
    EXPECT_EQ(MTasks::IniRead(iniPath, QStringLiteral("macros"), QStringLiteral("MACRO01")), longer.left(510));
    EXPECT_EQ(MTasks::IniRead(iniPath, QStringLiteral("MACROS"), QStringLiteral("Macro02")), QStringLiteral("0"));
}
