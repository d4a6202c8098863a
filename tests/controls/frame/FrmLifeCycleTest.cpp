/*
 * Follows a screen from its load through the first activation to its close, alone and inside an
 * MDI host. The screen notes its handlers in handlersRun in the order they run, and the tests
 * compare that list with the state its Frm reports and with the shared list of forms. A step
 * depends on the one before it: a close is accepted or refused according to whether the screen was
 * ever activated, so the tests take care to bring about, or to avoid, that activation.
 */
#include "DemoScreen.h"
#include "FrameFixture.h"

#include "Q4Controls/CEntry.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

using FrmLifeCycleTest = FrameFixture;

// The wait matters because activation comes from the window system some time after the request. A
// failed ASSERT returns from this helper only, not from the test.
void activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace

TEST_F(FrmLifeCycleTest, LoadRunsTheScreensHandlerFirstAndTranslatesEveryCaption)
{
    DemoScreen screen;
    screen.show();
    // value(0) gives an empty string when no handler ran, so the test fails cleanly instead of
    // reading past the list.
    ASSERT_EQ(screen.handlersRun.value(0), QStringLiteral("Load"));
    EXPECT_EQ(screen.frm()->FormCurrentState(), fcs_Loaded);
    EXPECT_EQ(screen.frm()->FormCurrent, &screen);
    EXPECT_EQ(screen.lblNombre->text(), QStringLiteral("Name"));
    EXPECT_EQ(screen.txtNombre->toolTip(), QStringLiteral("Name"));
    EXPECT_EQ(screen.chkActivo->text(), QStringLiteral("Active"));
    EXPECT_EQ(screen.cmdAceptar->text(), QStringLiteral("OK"));
    EXPECT_EQ(screen.fraDatos->title(), QStringLiteral("Details"));
    EXPECT_EQ(screen.tabFicha->tabText(0), QStringLiteral("Details"));
    EXPECT_EQ(screen.tabFicha->tabText(1), QStringLiteral("Name"));
    EXPECT_EQ(screen.tabFicha->currentIndex(), 0);
    EXPECT_EQ(screen.pGuardar->property("Tag").toString(), QStringLiteral("OK"));
    EXPECT_EQ(screen.saveTool->toolTip(), QStringLiteral("OK"));
    EXPECT_TRUE(forms.contains(&screen));

    // Shown again, the form is not loaded again.
    screen.hide();
    screen.show();
    EXPECT_EQ(screen.handlersRun.count(QStringLiteral("Load")), 1);
}

TEST_F(FrmLifeCycleTest, ALabelBoundToAColumnKeepsTheValueTheScreenReadAtLoad)
{
    DemoScreen screen;
    // A pet's stored word read during Form_Load; the column's Tag marks it as data.
    auto* bound = new QLabel(QStringLiteral("Nombre"), &screen);
    bound->setProperty("Tag", QStringLiteral("sNombre"));
    bound->setToolTip(QStringLiteral("Nombre"));
    screen.show();
    EXPECT_EQ(bound->text(), QStringLiteral("Nombre"));
    // Only the text is spared by the Tag: the tooltip of the same label is still translated.
    EXPECT_EQ(bound->toolTip(), QStringLiteral("Name"));
    EXPECT_EQ(screen.lblNombre->text(), QStringLiteral("Name"));
}

TEST_F(FrmLifeCycleTest, AScreenCannotLoadBeforeTheLibraryHasADataObject)
{
    // Repeats the fixture's setup with the same forms and ini file, so the data object is all that
    // is lacking.
    Q4Controls::CEntry().Setup(QCoreApplication::instance(), nullptr, &forms, iniPath, nullptr);
    DemoScreen screen;
    try {
        screen.Load();
        FAIL() << "loaded without a data object";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errObjectNotSet);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("Frm::SetupControls")));
        EXPECT_TRUE(e.Description().contains(QStringLiteral("Control=")));
    }
}

TEST_F(FrmLifeCycleTest, FirstActivationSeesTheLoadedStateAndLaterOnesTheActivated)
{
    DemoScreen screen;
    activate(screen);
    // Index 1 is the entry right after Load: no other noted handler may come between the load and
    // the first activation.
    EXPECT_EQ(screen.handlersRun.value(1), QStringLiteral("Activate:0"));
    EXPECT_EQ(screen.frm()->FormCurrentState(), fcs_Activated);
}

// Closes before the first activation are refused, except the end of the
// program's host window: a form loaded and never shown in front must not
// keep the program from ending.
TEST_F(FrmLifeCycleTest, ClosesBeforeAndAfterTheFirstActivation)
{
    {
        DemoScreen screen; // loaded, never shown, so never activated
        screen.Load();
        EXPECT_FALSE(screen.close()) << "the user's close before activation";
        // The screen's handler does run on this path, as its QueryUnload entry shows, and yet the
        // form stays in the list.
        screen.frm()->FormUnload();
        QCoreApplication::processEvents();
        EXPECT_TRUE(screen.handlersRun.contains(QStringLiteral("QueryUnload:1")));
        EXPECT_TRUE(forms.contains(&screen)) << "the screen's own close before activation";
    }
    {
        DemoScreen screen;
        activate(screen);
        // Set only after the activation, so that the refusal comes from the handler and not from
        // the rule for screens never activated.
        screen.cancelClose = true;
        EXPECT_FALSE(screen.close()) << "the screen's handler cancels";
        EXPECT_TRUE(screen.frm()->TimerFrm()) << "a cancelled close releases nothing";
        screen.cancelClose = false;
        EXPECT_TRUE(screen.close());
        EXPECT_FALSE(forms.contains(&screen));
        EXPECT_EQ(screen.frm()->TimerFrm(), nullptr) << "the accepted close releases the frame";
    }
    {
        ScreenMainWindow host;
        auto* area = new QMdiArea;
        host.setCentralWidget(area);
        host.show();
        // Owned by its sub window from addSubWindow on. Its handler list is read after the host
        // has closed, so the close must not delete it at once.
        auto* screen = new DemoScreen;
        area->addSubWindow(screen);
        screen->show();
        EXPECT_EQ(Q4Controls::CEntry::MdiHostForm(), &host);
        EXPECT_TRUE(host.close()) << "the host closing ends its screens, activated or not";
        EXPECT_TRUE(screen->handlersRun.contains(QStringLiteral("QueryUnload:4")));
    }
}

TEST_F(FrmLifeCycleTest, FormUnloadOfTheLastScreenClosesTheHostToo)
{
    ScreenMainWindow host;
    auto* area = new QMdiArea;
    host.setCentralWidget(area);
    activate(host);
    auto* screen = new DemoScreen;
    QMdiSubWindow* sub = area->addSubWindow(screen);
    screen->show();
    // The sub window may already be the active one after show; taking the activation away and
    // giving it back makes sure that the screen receives one.
    area->setActiveSubWindow(nullptr);
    area->setActiveSubWindow(sub);
    ASSERT_EQ(screen->frm()->FormCurrentState(), fcs_Activated);
    // The host counts as a form beside its screen, so closing the last screen takes the count from
    // 2 to the host alone.
    ASSERT_EQ(forms.Count(), 2);
    screen->frm()->FormUnload();
    QCoreApplication::processEvents();
    EXPECT_FALSE(host.isVisible());
}
