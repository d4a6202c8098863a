/*
 * Puts a small card screen on show and checks, through its Frm, what the fields do with the
 * settings and tags they were given. The data flows one way: the card builds plain Qt widgets,
 * showing it makes the frame load and take them over, and the tests then read the results back
 * from the frame or from the widgets themselves. Focus changes and key clicks stand in for the
 * user, so the window has to be active before any of them is sent.
 */
#include "CBox.h"
#include "FrameFixture.h"
#include "Frm.h"
#include "ScreenForm.h"

#include "Q4Error.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

// What the frame control does with the data-entry objects it makes at
// load: settings from the screen, extensible frames from their Tag, labels
// that format their caption, and MDI children that fill their host.
namespace {

// A card whose controls it places itself.
class CardScreen : public ScreenWidget
{
public:
    // The tag goes onto the group box before anything is shown, because the load reads it. With
    // the default 50|100 the 200 by 100 box grows to 300 by 200 in the focus test: half its width
    // more, and its height once more.
    explicit CardScreen(const char* frameTag = "50|100")
    {
        setObjectName(QStringLiteral("frmCard"));
        resize(500, 300);
        frame = new QGroupBox(this);
        frame->setObjectName(QStringLiteral("fraDatos"));
        frame->setProperty("Tag", QString::fromLatin1(frameTag));
        frame->setGeometry(10, 10, 200, 100);
        inside = new QLineEdit(frame);
        inside->setObjectName(QStringLiteral("txtDentro_TX"));
        inside->setGeometry(10, 30, 150, 24);
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("txtNombre_TX"));
        name->setGeometry(250, 10, 200, 24);
        total = new QLabel(this);
        total->setObjectName(QStringLiteral("lblTotal_MN"));
        total->setGeometry(250, 50, 100, 24);
        breed = new QComboBox(this);
        breed->setObjectName(QStringLiteral("cboRaza_SR"));
        breed->setEditable(true);
        // The item data 7 and 12 differ from the indexes 0 and 1, so a test can tell a lookup by
        // data from one by position.
        breed->addItem(QStringLiteral("Beagle"), qint64(7));
        breed->addItem(QStringLiteral("Galgo"), qint64(12));
        breed->setGeometry(250, 90, 200, 24);
    }

    QGroupBox* frame;
    QLineEdit* inside;
    QLineEdit* name;
    QLabel* total;
    QComboBox* breed;
};

class FieldSettingsTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // Has to follow the base SetUp, which ends with English set; the label test gives its
        // amount with a decimal comma.
        ado.setLang(QStringLiteral("es"));
    }

    // A failed ASSERT leaves only this helper, so the calling test goes on after it.
    void showActive(QWidget* w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(FieldSettingsTest, SettingsReachOneFieldOrEveryFieldOfTheForm)
{
    CardScreen card;
    showActive(&card);
    Frm* frm = card.frm();

    // Passing the screen instead of a field sets every field, which is why a field that was not
    // named reads the value back.
    frm->CBoxProperty_Set(&card, bUCase, true);
    EXPECT_EQ(frm->CBoxProperty_Get(card.inside, bUCase).toBool(), true);
    focus(card.name);
    QTest::keyClicks(card.name, QStringLiteral("ana"));
    EXPECT_EQ(card.name->text(), QStringLiteral("ANA"));

    // The field already holds ANA, so of the three letters typed next only the x still fits into 4
    // characters, upper-cased by the setting made before.
    frm->CBoxProperty_Set(card.name, nMaxLength, 4);
    EXPECT_EQ(frm->CBoxProperty_Get(card.name, nMaxLength).toInt(), 4);
    EXPECT_EQ(frm->CBoxProperty_Get(card.inside, nMaxLength).toInt(), 0);
    QTest::keyClicks(card.name, QStringLiteral("xyz"));
    EXPECT_EQ(card.name->text(), QStringLiteral("ANAX"));
    EXPECT_TRUE(frm->CBoxProperty_Get(card.name, bTxtChangedByUsr).toBool());

    card.breed->setCurrentIndex(1);
    EXPECT_EQ(frm->CBoxProperty_Get(card.breed, nCboGetItemData).toInt(), 12);
    // The text "7" is matched with the item data and not with an index: it picks Beagle at index
    // 0.
    EXPECT_TRUE(frm->CBoxProperty_Set(card.breed, sCboItemToSelect, QStringLiteral("7")).toBool());
    EXPECT_EQ(card.breed->currentIndex(), 0);

    try {
        frm->CBoxProperty_Set(card.name, bUCase, QStringLiteral("quizás"));
        FAIL() << "a value that is no Boolean";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errTypeMismatch);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("Frm::CBoxProperty_Set")));
    }

    // Typing shows in the frame's walkers; a reset clears it.
    EXPECT_TRUE(frm->DataAltered(true));
    // The call before returned the state as it was ahead of its own reset, so the effect of the
    // reset can be seen only by asking again.
    EXPECT_FALSE(frm->DataAltered());

    // Up and Down move between the fields instead of stepping values.
    frm->CBoxProperty_Set(&card, bArrowIsTabInTb, true);
    focus(card.inside);
    QTest::keyClick(card.inside, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), card.name);
    QTest::keyClick(card.name, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), card.inside);

    // ReturnIsTab follows the frame at once.
    frm->setReturnIsTab(false);
    EXPECT_FALSE(frm->CBox_Get(card.name)->ReturnIsTab());
}

TEST_F(FieldSettingsTest, AFrameTaggedWithTwoSizesGrowsWhileItHasTheFocus)
{
    CardScreen card;
    showActive(&card);
    ASSERT_EQ(card.frm()->CFrames().size(), 1);
    focus(card.inside);
    EXPECT_EQ(card.frame->size(), QSize(300, 200));
    focus(card.name);
    EXPECT_EQ(card.frame->size(), QSize(200, 100));
}

TEST_F(FieldSettingsTest, AFrameTagWithOneSizeFailsTheLoad)
{
    CardScreen card("30");
    try {
        // Called directly and not through showActive, since the error has to come out of show
        // itself to be caught here.
        card.show();
        FAIL() << "the load should fail";
    } catch (const Q4Error& e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("Frm::SetupControls Control=fraDatos")))
            << e.Description().toStdString();
    }
}

TEST_F(FieldSettingsTest, AMoneyLabelFormatsItsCaption)
{
    CardScreen card;
    showActive(&card);
    card.total->setText(QStringLiteral("12,5"));
    // repaint paints before it returns, unlike update, so the formatted text can be read on the
    // next line.
    card.total->repaint();
    EXPECT_EQ(card.total->text(), QStringLiteral("12,50"));
}

TEST_F(FieldSettingsTest, MdiChildrenFillTheAreaOfTheirHost)
{
    ScreenMainWindow host;
    host.setObjectName(QStringLiteral("Mainform"));
    auto* area = new QMdiArea(&host);
    host.setCentralWidget(area);
    host.resize(700, 500);
    host.show();
    // Made on the heap because the sub window takes the card over and deletes it; a card on the
    // stack would be deleted twice.
    auto* card = new CardScreen;
    QMdiSubWindow* sub = area->addSubWindow(card);
    card->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(sub->geometry(), QRect(QPoint(0, 0), area->viewport()->size()));

    host.resize(900, 650);
    QCoreApplication::processEvents();
    EXPECT_EQ(sub->geometry(), QRect(QPoint(0, 0), area->viewport()->size()));
    // The controls follow the child as they follow any screen.
    EXPECT_GT(card->name->width(), 200);
}
