/*
 * Drives the calculator window with key presses and mouse clicks and checks what ends up in the
 * line edit it was opened on. The fixture counts beeps through a hook, and open() runs a test's
 * steps while the window is up, so the field's text is compared after the window has gone. The VAT
 * rate is followed through the engine's number, the amount on the display and the text kept in the
 * ini file.
 */
#include "Calc.h"
#include "FrameFixture.h"
#include "PopupTestSupport.h"

#include "IniFile.h"
#include "Notice.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class CalcTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // The hook captures this fixture, so it must not outlive it: TearDown takes it out again
        // before the object is destroyed.
        Calc::setBeepFunction([this] { ++beeps; });
        screen.show();
    }
    void TearDown() override
    {
        Calc::setBeepFunction(nullptr);
        // The prepared answers are set through a static call, so without this reset a test's
        // leftovers could answer a question asked in the next one.
        Notice::setUnattendedInputs({});
        FrameFixture::TearDown();
    }

    // Every act passed in ends with Space or Escape, the keys that end the calculator.
    void open(const std::function<void(Calc*)>& act)
    {
        whileModal<Calc>(act, [this] { screen.frm()->Show_Calculator(field); });
    }
    // Reads the file itself, not the engine, so a rate that was changed in memory but not stored
    // would show up.
    QString iniRate() const { return IniFile::readString(iniPath, QStringLiteral("CALC"), QStringLiteral("Iva")); }

    int beeps = 0;
    ScreenWidget screen;
    // Must stay below screen, since members are built in declaration order and the field needs its
    // parent. The screen deletes it.
    QLineEdit* field = new QLineEdit(&screen);
};

TEST_F(CalcTest, OpensWithTheFieldsTextAndSpaceWritesTheResultWithTwoDecimals)
{
    field->setText(QStringLiteral("12,5"));
    open([&](Calc* calc) {
        EXPECT_EQ(calc->display(), QStringLiteral("12,5"));
        QTest::keyClicks(calc, QStringLiteral("+1"));
        QTest::keyClick(calc, Qt::Key_Return);
        EXPECT_EQ(calc->display(), QStringLiteral("13,5"));
        QTest::keyClick(calc, Qt::Key_Backspace);
        EXPECT_EQ(beeps, 1) << "nothing to take back from a result";
        QTest::keyClick(calc, Qt::Key_Space);
    });
    EXPECT_EQ(field->text(), QStringLiteral("13,50"));

    // Option button 3 multiplies: 2 x 4 gives 8. The clipboard gets the plain "8", while Space
    // writes "8,00" to the field.
    field->setText(QStringLiteral("2"));
    open([&](Calc* calc) {
        QTest::mouseClick(calc->button(QStringLiteral("cmdOption"), 3), Qt::LeftButton);
        QTest::mouseClick(calc->button(QStringLiteral("cmdNum"), 4), Qt::LeftButton);
        QTest::mouseClick(calc->button(QStringLiteral("cmdEqual")), Qt::LeftButton);
        calc->copyToClipboard();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("8"));
        QTest::keyClick(calc, Qt::Key_Space);
    });
    EXPECT_EQ(field->text(), QStringLiteral("8,00"));
    EXPECT_EQ(field->selectedText(), QStringLiteral("8,00"));
}

TEST_F(CalcTest, AnErrorOnTheDisplayWritesNothingAndEscapeCloses)
{
    field->setText(QStringLiteral("7"));
    open([&](Calc* calc) {
        QTest::keyClicks(calc, QStringLiteral("/0"));
        QTest::keyClick(calc, Qt::Key_Return);
        EXPECT_EQ(calc->display(), QStringLiteral("Cannot divide by zero"));
        // While the error is shown a digit is refused with a beep, and the message stays on the
        // display.
        QTest::keyClicks(calc, QStringLiteral("5"));
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(calc->display(), QStringLiteral("Cannot divide by zero"));
        QTest::keyClick(calc, Qt::Key_Space);
    });
    EXPECT_EQ(field->text(), QStringLiteral("7"));

    // The typed 9 is dropped by Escape, so the field still holds the 7 from before.
    open([&](Calc* calc) {
        QTest::keyClicks(calc, QStringLiteral("9"));
        QTest::keyClick(calc, Qt::Key_Escape);
    });
    EXPECT_EQ(field->text(), QStringLiteral("7"));
}

// Without a stored key the rate is 16. With 21 stored, adding VAT to 100 shows 121, and taking it
// off again gives 121 / 1.21 = 100.
TEST_F(CalcTest, TheRateComesFromTheIniAndTheQuestionKeepsItWhenCancelledOrEmptied)
{
    field->setText(QStringLiteral("100"));
    open([&](Calc* calc) {
        EXPECT_EQ(calc->engine().rate(), 16) << "no Iva key";
        Notice::setUnattendedInputs({QStringLiteral("21")});
        QTest::mouseClick(calc->button(QStringLiteral("cmdSetVAT")), Qt::LeftButton);
        EXPECT_EQ(iniRate(), QStringLiteral("21"));
        QTest::mouseClick(calc->button(QStringLiteral("cmdPlusVat")), Qt::LeftButton);
        EXPECT_EQ(calc->display(), QStringLiteral("121"));

        Notice::setUnattendedInputs({}); // cancelled
        QTest::mouseClick(calc->button(QStringLiteral("cmdSetVAT")), Qt::LeftButton);
        Notice::setUnattendedInputs({QStringLiteral("  ")}); // emptied
        QTest::mouseClick(calc->button(QStringLiteral("cmdSetVAT")), Qt::LeftButton);
        EXPECT_EQ(calc->engine().rate(), 21);
        EXPECT_EQ(iniRate(), QStringLiteral("21"));
        QTest::mouseClick(calc->button(QStringLiteral("cmdMinusVat")), Qt::LeftButton);
        EXPECT_EQ(calc->display(), QStringLiteral("100"));

        // The answer is stored as typed, with its decimal comma, and the next opening has to read
        // "7,5" back as 7.5.
        Notice::setUnattendedInputs({QStringLiteral("7,5")});
        QTest::mouseClick(calc->button(QStringLiteral("cmdSetVAT")), Qt::LeftButton);
        QTest::keyClick(calc, Qt::Key_Escape);
    });
    EXPECT_EQ(iniRate(), QStringLiteral("7,5"));
    open([&](Calc* calc) {
        EXPECT_EQ(calc->engine().rate(), 7.5) << "read again at the next opening";
        QTest::keyClick(calc, Qt::Key_Escape);
    });
    // A push button is no field the calculator can work on, so the call raises an error.
    EXPECT_THROW(screen.frm()->Show_Calculator(new QPushButton(&screen)), Q4Error);
}

} // namespace
