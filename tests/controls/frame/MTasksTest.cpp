#include "FrameFixture.h"

#include "Q4Controls/MTasks.h"

#include "IniFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariantList>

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

TEST_F(ControlTasksTest, SubAccountCodesAreCompletedOrCleared)
{
    struct Case
    {
        const char* typed;
        qint16 digits;
        const char* expected;
        qint16 digitsAfter;
    };
    const Case cases[] = {
        {"57.1", 8, "57000001", 8},
        {" 4.3 ", 8, "40000003", 8},
        {"5700001", 8, "", 8},          // seven characters without a point
        {"57000001", 8, "57000001", 8},
        {"0", 8, "0", 8},
        {"auto", 8, "auto", 8},
        {"81", 8, "", 8},               // codes begin with 1 to 7
        {"57.1", 0, "57000001", 8},     // no length given: 8
        {"5.7.1", 8, "", 8},            // two points expand too long
        {"123456789.1", 8, "", 8},      // no room for the zeros
        {"4.3", 5, "40003", 5},
    };
    for (const Case& c : cases) {
        QLineEdit box(QString::fromUtf8(c.typed));
        qint16 digits = c.digits;
        MTasks::SubAccountComplete(&box, digits);
        EXPECT_EQ(box.text(), QString::fromUtf8(c.expected)) << c.typed;
        EXPECT_EQ(digits, c.digitsAfter) << c.typed;
    }
}

TEST_F(ControlTasksTest, SearchesAndConversionsThatDifferFromTheObjectLibrary)
{
    const QVariantList names{QStringLiteral("NOMBRE"), QStringLiteral("JOSÉ"), QStringLiteral("Fecha")};
    EXPECT_EQ(MTasks::ArraySearch(names, QStringLiteral("josé")), 1);
    EXPECT_EQ(MTasks::ArraySearch(names, QStringLiteral("fecha")), 2);
    EXPECT_EQ(MTasks::ArraySearch(names, QStringLiteral("hora")), -1);

    EXPECT_EQ(MTasks::Fmt_DateTime(1, QStringLiteral("9:30")), QVariant(QStringLiteral("")));
    EXPECT_EQ(MTasks::Fmt_DateTime(1, QStringLiteral("09:30")).toInt(), 930);
    // The date order follows the handed data object's language on every call.
    EXPECT_EQ(MTasks::Fmt_DateTime(2, 20240315).toString(), QStringLiteral("03/15/2024"));
    ado.setLang(QStringLiteral("es"));
    EXPECT_EQ(MTasks::Fmt_DateTime(2, 20240315).toString(), QStringLiteral("15/03/2024"));
}

TEST_F(ControlTasksTest, ComboTypeAheadAndItemData)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItem(QStringLiteral("Gato"), 10);
    combo.addItem(QStringLiteral("Perro"), 20);
    combo.addItem(QStringLiteral("Perro"), 30);
    combo.setCurrentIndex(-1);
    combo.setEditText(QStringLiteral("Perro"));
    EXPECT_EQ(MTasks::ListItemDataGet(&combo), 30) << "no selection: the last item of that text";

    combo.setEditText(QString());
    qint16 key = 8;
    EXPECT_TRUE(MTasks::ComboAutoComplete(&combo, key, false));
    EXPECT_EQ(key, 8) << "Backspace goes on to the control";
    key = 'p';
    EXPECT_TRUE(MTasks::ComboAutoComplete(&combo, key, false));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Perro"));
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("erro"));

    combo.setCurrentIndex(-1);
    combo.setEditText(QStringLiteral("Ga"));
    combo.lineEdit()->setCursorPosition(2);
    key = 'x';
    EXPECT_FALSE(MTasks::ComboAutoComplete(&combo, key, false));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Ga")) << "a list-only combo refuses the letter";
    key = 'x';
    EXPECT_FALSE(MTasks::ComboAutoComplete(&combo, key, true));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Gax")) << "free text takes it";
}
