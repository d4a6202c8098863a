#include "CalcEngine.h"

#include "LocaleSettings.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Runs keys written as in the calculator's window: digits and "," typed,
// "+" "-" "*" "/" "=" "%", "+/-", "1/x", "sqrt", "MC" "MR" "MS" "M+",
// "BS" (Backspace), "C" (Clear), "+IVA" and "-IVA".
void press(CalcEngine& calc, const QString& keys)
{
    for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (key == QLatin1String("=")) calc.equals();
        else if (key == QLatin1String("+/-")) calc.plusMinus();
        else if (key == QLatin1String("1/x")) calc.oneDivideX();
        else if (key == QLatin1String("sqrt")) calc.squareRoot();
        else if (key == QLatin1String("MC")) calc.memoryKey(CalcEngine::memClear);
        else if (key == QLatin1String("MR")) calc.memoryKey(CalcEngine::memRecall);
        else if (key == QLatin1String("MS")) calc.memoryKey(CalcEngine::memStore);
        else if (key == QLatin1String("M+")) calc.memoryKey(CalcEngine::memAdd);
        else if (key == QLatin1String("BS")) calc.backSpace();
        else if (key == QLatin1String("C")) calc.clear();
        else if (key == QLatin1String("+IVA")) calc.plusVat();
        else if (key == QLatin1String("-IVA")) calc.minusVat();
        else {
            for (const QChar c : key)
                ASSERT_TRUE(calc.typeCharacter(c)) << key.toStdString();
        }
    }
}

class CalcEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { LocaleSettings::resetToDefaults(); }
    void TearDown() override { LocaleSettings::resetToDefaults(); }

    int beeps = 0;
    CalcEngine calc{[this] { ++beeps; }};
};

struct KeyCase
{
    const char* start; // the display the window opens with
    const char* keys;
    const char* display;
    int beeps;
};

TEST_F(CalcEngineTest, KeySequencesGiveTheirDisplayAndBeeps)
{
    const KeyCase cases[] = {
        {"0", "5 + 3 =", "8", 0},
        {"0", "5 + 3 = =", "11", 0},          // "=" again repeats the operation
        {"0", "5 + =", "10", 0},
        {"0", "7 + * 2 =", "14", 0},          // the second operator replaces the first
        {"0", "3 1/x", "0,333333333333333", 0},
        {"0", "3 1/x * 3 =", "0,9999", 0},    // the display is read back with four decimals
        {"0", "9 sqrt", "3", 0},
        {"0", "2 +/-", "-2", 0},
        {"0", "2 + +/-", "0", 0},             // right after an operator
        {"0", "200 + 10 %", "20", 0},
        {"0", "200 + 10 % =", "220", 0},
        {"0", "1,5 + 2 =", "3,5", 0},
        {"0", "1 , ,", "1,", 1},
        {"0", ",5", "0,5", 0},
        {"0", "2 + 3 = 4", "4", 0},           // a digit after "=" starts afresh
        {"0", "2 + 3 = 4 + 1 =", "5", 0},
        {"0", "2 * 3 = + 1 =", "7", 0},       // an operator after "=" goes on from the result
        {"12,5", "+ 1 =", "13,5", 0},
        {"12,5", "7", "12,57", 0},            // the box's text is typed on
        {"0", "0 1/x", "Cannot divide by zero", 0},
        {"0", "0 1/x 5 + = % sqrt BS MS ,", "Cannot divide by zero", 8},
        {"0", "0 1/x C", "0", 0},
        {"0", "5 / 0 =", "Cannot divide by zero", 0},
        {"0", "4 +/- sqrt", "Invalid input for function.", 0},
        {"0", "5 +/- BS", "0", 1},
        {"0", "0,5 BS", "0,", 0},
        {"0", "25 BS", "2", 0},
        {"0", "5 BS", "0", 1},
        {"0", "5 + BS", "5", 1},               // nothing to take back after an operator
        {"0", "100 +IVA", "116", 0},
        {"0", "116 -IVA", "100", 0},
        {"0", "10,005 +IVA", "11,61", 0},
        {"0", "100 +IVA 5", "1165", 0},        // the VAT keys leave the flags alone
        {"0", "0 1/x +IVA", "Cannot divide by zero", 0},
        {"0", "5 MS C MR", "5", 0},
        {"0", "5 MS 3 M+ MR", "8", 0},
        {"0", "5 MS MR 7", "7", 0},            // a digit after a memory key starts afresh
        {"0", "2 + MS 3 = MR", "0", 0},        // a store right after an operator does nothing
    };
    for (const KeyCase& c : cases) {
        beeps = 0;
        calc = CalcEngine([this] { ++beeps; });
        calc.setDisplay(QString::fromUtf8(c.start));
        press(calc, QString::fromUtf8(c.keys));
        EXPECT_EQ(calc.display(), QString::fromUtf8(c.display)) << c.start << " | " << c.keys;
        EXPECT_EQ(beeps, c.beeps) << c.start << " | " << c.keys;
    }
}

TEST_F(CalcEngineTest, TheDisplayHoldsThirtySixCharacters)
{
    press(calc, QString(37, QLatin1Char('9')));
    EXPECT_EQ(calc.display(), QString(36, QLatin1Char('9')));
    EXPECT_EQ(beeps, 1);
    // such a number reads as the largest amount a field holds
    EXPECT_EQ(CalcEngine::numberOf(calc.display()), 922337203685477.0);
}

TEST_F(CalcEngineTest, AResultBeyondTheRangeOfADoubleIsAnError)
{
    press(calc, QStringLiteral("999999999999999 *"));
    for (int i = 0; i < 30 && !calc.errorShown(); ++i)
        calc.equals();
    EXPECT_EQ(calc.display(), QStringLiteral("Value is over calculation limit"));
    calc.digit(1);
    EXPECT_EQ(beeps, 1);
}

TEST_F(CalcEngineTest, MemoryIndicatorAndClearKeepTheMemory)
{
    press(calc, QStringLiteral("4 MS"));
    EXPECT_EQ(calc.memoryIndicator(), QStringLiteral("M"));
    press(calc, QStringLiteral("C"));
    EXPECT_EQ(calc.memory(), 4);
    EXPECT_EQ(calc.memoryIndicator(), QStringLiteral("M"));
    press(calc, QStringLiteral("0 MS"));   // storing 0 keeps what was stored
    EXPECT_EQ(calc.memory(), 4);
    press(calc, QStringLiteral("MC"));
    EXPECT_EQ(calc.memory(), 0);
    EXPECT_TRUE(calc.memoryIndicator().isEmpty());
}

TEST_F(CalcEngineTest, TheAmountForTheFieldHasTwoDecimalsAndNoneWhileAnErrorShows)
{
    calc.setDisplay(QStringLiteral("13,5"));
    EXPECT_EQ(calc.amountText(), std::optional<QString>(QStringLiteral("13,50")));
    press(calc, QStringLiteral("C 0 1/x"));
    EXPECT_FALSE(calc.amountText().has_value());
}

TEST_F(CalcEngineTest, RateTextsFromTheIniFile)
{
    const std::pair<const char*, double> cases[] = {{"21", 21}, {"0", 16}, {"", 16}, {"abc", 16}, {"7,5", 7.5}, {"7.5", 7.5}};
    for (const auto& [text, rate] : cases)
        EXPECT_EQ(CalcEngine::rateFromText(QString::fromUtf8(text)), rate) << text;
}

} // namespace
