/*
 * Checks how CFrame resizes a group box as the focus enters and leaves it, and how its two labels
 * pin and release it. The fixture shows a form with a 200 x 100 frame, one field directly in it,
 * one a level deeper and one outside. Each test sets up its own CFrame, moves the focus or clicks
 * a label, and then compares the frame's size. The growths are percentages of the closed size.
 */
#include "CFrame.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

// An extensible frame on a shown form, the focus moved in and out of it.
namespace {

class ExtensibleFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.setObjectName(QStringLiteral("frmFicha"));
        form.resize(600, 400);
        frame = new QGroupBox(&form);
        frame->setObjectName(QStringLiteral("fraDatos"));
        frame->setGeometry(10, 10, 200, 100);
        inside = new QLineEdit(frame);
        inside->setObjectName(QStringLiteral("txtDentro_TX"));
        inside->setGeometry(10, 20, 100, 20);
        auto* picture = new QWidget(frame);
        picture->setObjectName(QStringLiteral("picDentro"));
        picture->setGeometry(10, 50, 100, 40);
        deeper = new QLineEdit(picture);
        deeper->setObjectName(QStringLiteral("txtMasDentro_TX"));
        deeper->setGeometry(0, 0, 80, 20);
        outside = new QLineEdit(&form);
        outside->setObjectName(QStringLiteral("txtFuera_TX"));
        outside->setGeometry(300, 10, 100, 20);
        form.show();
        form.activateWindow();
        // A window that is not active gives its fields no focus, so the tests cannot start before
        // this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        outside->setFocus();
    }

    void focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    // Searches the frame's children for the prefix followed by the frame's own name, as in
    // "Lbl1_fraDatos". Callers use the result unchecked, so Setup must have run first.
    QLabel* label(const char* prefix) { return frame->findChild<QLabel*>(QString::fromLatin1(prefix) + "fraDatos"); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    QWidget form;
    QGroupBox* frame = nullptr;
    QLineEdit* inside = nullptr;
    QLineEdit* deeper = nullptr;
    QLineEdit* outside = nullptr;
};

} // namespace

TEST_F(ExtensibleFrameTest, GrowsWhileTheFocusIsInsideAndShrinksWhenItLeaves)
{
    CFrame extensible;
    extensible.Setup(frame);
    extensible.setExtensibleWidth(50);
    extensible.setExtensibleHeight(100);
    EXPECT_TRUE(label("Lbl1_")->isVisible());
    EXPECT_FALSE(label("Lbl2_")->isVisible());

    focus(inside);
    // 200 plus 50 % is 300, and 100 plus 100 % is 200.
    EXPECT_EQ(frame->size(), QSize(300, 200));
    EXPECT_TRUE(extensible.isExpanded());
    EXPECT_TRUE(label("Lbl2_")->isVisible());
    EXPECT_FALSE(label("Lbl1_")->isVisible());

    // Only the active control's own container counts.
    focus(deeper);
    EXPECT_EQ(frame->size(), QSize(200, 100));
    // Opened again first, so that the next step shows a shrink caused by leaving the frame.
    focus(inside);
    focus(outside);
    EXPECT_EQ(frame->size(), QSize(200, 100));
    EXPECT_FALSE(extensible.isExpanded());
}

TEST_F(ExtensibleFrameTest, TheOpenLabelHoldsItOpenUntilTheCloseLabel)
{
    CFrame extensible;
    extensible.Setup(frame);
    extensible.setExtensibleWidth(50);
    extensible.setExtensibleHeight(100);
    click(label("Lbl1_"));
    EXPECT_TRUE(extensible.isPinned());
    EXPECT_EQ(frame->size(), QSize(300, 200));
    // Without the pin this round trip of the focus would close the frame.
    focus(inside);
    focus(outside);
    EXPECT_EQ(frame->size(), QSize(300, 200));
    click(label("Lbl2_"));
    EXPECT_FALSE(extensible.isPinned());
    EXPECT_EQ(frame->size(), QSize(200, 100));
}

TEST_F(ExtensibleFrameTest, GrowthsOfNothingNegativeOrTooLarge)
{
    struct Growth
    {
        qint32 width;
        qint32 height;
        QSize open;
        bool labels;
    };
    // A negative growth makes the frame smaller on focus: -50 takes 200 x 100 to 100 x 50. A width
    // of 1001 is ignored while the height beside it still counts, hence 200 x 200.
    const Growth cases[] = {
        {0, 0, QSize(200, 100), false},
        {-50, -50, QSize(100, 50), false},
        {-50, 0, QSize(100, 100), false},
        {1001, 100, QSize(200, 200), true},
    };
    for (const Growth& g : cases) {
        SCOPED_TRACE(std::to_string(g.width) + " x " + std::to_string(g.height));
        focus(outside);
        // Each round has to start closed and at full size, since Setup meets the frame as it is
        // here.
        frame->resize(200, 100);
        CFrame extensible;
        extensible.Setup(frame);
        extensible.setExtensibleWidth(g.width);
        extensible.setExtensibleHeight(g.height);
        EXPECT_EQ(label("Lbl1_")->isVisible(), g.labels);
        focus(inside);
        EXPECT_EQ(frame->size(), g.open);
        focus(outside);
        // The labels are children of the frame and would still be there in the next round, where
        // label() could find the old one by its name.
        delete label("Lbl1_");
        delete label("Lbl2_");
    }
}
