#include "DemoScreen.h"
#include "FrameFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class FrmKeyboardTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        screen.show();
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        screen.txtNombre->setFocus();
        QObject::connect(screen.frm(), &Frm::evtToolClick, [this](QString& name) { tools << name; });
        QObject::connect(screen.frm(), &Frm::evtKeyEscape, [this] { ++escapes; });
    }

    // The tools raised, without those of the Ctrl and Shift keys themselves
    // (pressed with Ctrl, they raise their own key codes 17 and 16).
    QStringList toolKeys() const
    {
        QStringList out;
        for (const QString& t : tools)
            if (t != QString(QChar(17)) && t != QString(QChar(16)))
                out << t;
        return out;
    }

    DemoScreen screen;
    QStringList tools;
    int escapes = 0;
};

struct KeyCase
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* tool; // the evtToolClick argument, nullptr for none
};

} // namespace

TEST_F(FrmKeyboardTest, CtrlKeysRaiseTheirToolBeforeTheFieldTakesThem)
{
    const KeyCase cases[] = {
        {Qt::Key_G, Qt::ControlModifier, "G"},
        {Qt::Key_C, Qt::ControlModifier, "C"}, // a text field's copy shortcut
        {Qt::Key_K, Qt::ControlModifier, "K"},
        {Qt::Key_5, Qt::ControlModifier, "5"},
        {Qt::Key_F1, Qt::ControlModifier, "p"},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, nullptr},
        {Qt::Key_G, Qt::AltModifier, nullptr},
        {Qt::Key_G, Qt::NoModifier, nullptr},
    };
    for (const KeyCase& c : cases) {
        tools.clear();
        QTest::keyClick(screen.txtNombre, c.key, c.modifiers);
        if (c.tool)
            EXPECT_EQ(toolKeys(), QStringList{QString::fromLatin1(c.tool)}) << c.key;
        else
            EXPECT_TRUE(toolKeys().isEmpty()) << c.key;
    }
    EXPECT_TRUE(screen.handlersRun.contains(QStringLiteral("KeyDown:71"))) << "the screen's own KeyDown ran";
}

TEST_F(FrmKeyboardTest, EscapeNeverReachesTheField)
{
    QSignalSpy edited(screen.txtNombre, &QLineEdit::textEdited);
    screen.txtNombre->setText(QStringLiteral("abc"));
    QTest::keyClick(screen.txtNombre, Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(screen.txtNombre->text(), QStringLiteral("abc"));
}

// Return acts in the field after any typing, an M included (as in "Gómez"); only the Return
// that Ctrl+M types is dropped.
TEST_F(FrmKeyboardTest, ReturnIsDroppedOnlyWhenCtrlMTypesIt)
{
    // Return reaches the field itself, not as a move to the next field.
    screen.frm()->setReturnIsTab(false);
    QSignalSpy returns(screen.txtNombre, &QLineEdit::returnPressed);
    QTest::keyClicks(screen.txtNombre, QStringLiteral("Gomez"));
    QTest::keyClick(screen.txtNombre, Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1);
    QTest::keyClick(screen.txtNombre, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(returns.count(), 1);
    EXPECT_TRUE(tools.contains(QStringLiteral("M")));
    EXPECT_EQ(screen.txtNombre->text(), QStringLiteral("Gomez"));
}

TEST_F(FrmKeyboardTest, AKeyDownHandlerCanChangeTheKeyCode)
{
    QObject::connect(screen.frm(), &Frm::evtKeyDown, [](qint16& KeyCode, qint16&) { KeyCode = 0; });
    QTest::keyClick(screen.txtNombre, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(tools, (QStringList{QString(QChar(0)), QString(QChar(0))})) << "the Ctrl key's and the G's";
    QTest::keyClick(screen.txtNombre, Qt::Key_A);
    EXPECT_EQ(screen.txtNombre->text(), QString()) << "a key zeroed on key down never reaches the field";
}
