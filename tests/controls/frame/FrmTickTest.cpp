/*
 * Drives the frame's tick by hand and checks the work that hangs on it: timer events, the
 * countdown of notices, and clicks on panels, tool images and title bar buttons. User actions are
 * mostly kept by the frame until the next tick raises them as events, so a test clicks first,
 * ticks next and only then looks at what its connected lambdas collected. Time comes from a clock
 * the test supplies, which makes the intervals exact. Status bar layout, painting, captions and
 * the F1 keys are checked on the same screen without needing a tick.
 */
#include "DemoScreen.h"
#include "FakeProgram.h"
#include "FrameFixture.h"

#include "CStatusBar.h"
#include "CTitleBar.h"
#include "ToolIcons.h"
#include "Twips.h"
#include "VbColor.h"

#include <QDialog>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace {

// A screen whose tick the test drives, with its own clock.
class FrmTickTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // Created here because a plain member would already exist before the base SetUp had
        // prepared the library. The tests can still change the screen before they show it.
        screen = std::make_unique<DemoScreen>();
    }

    // The window flag and all three pictures are in place before show loads the form, so the load
    // can build the title bar. Use this instead of show, not after it.
    void showWithTitleBar()
    {
        screen->setWindowFlag(Qt::FramelessWindowHint);
        Frm* frm = screen->frm();
        frm->setTitlebar_Left(ToolIcons::pixmap(QStringLiteral("TitlebarLeft"), QSize(96, 28)));
        frm->setTitlebar_Center(ToolIcons::pixmap(QStringLiteral("TitlebarCenter"), QSize(16, 28)));
        frm->setTitlebar_Right(ToolIcons::pixmap(QStringLiteral("TitlebarRight"), QSize(128, 28)));
        show();
    }

    // Once the timer is stopped, only tick() advances the frame. The clock lambda reads the member
    // at every call, so assigning now is enough to move the time.
    void show()
    {
        screen->resize(600, 500);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        frm()->TimerFrm()->stop();
        frm()->setTickClock([this] { return now; });
    }

    Frm* frm() const { return screen->frm(); }
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            frm()->TimerFrm_Timer();
    }

    std::unique_ptr<DemoScreen> screen;
    qint64 now = 1000;
};

} // namespace

TEST_F(FrmTickTest, TimerEventFollowsTheIntervalOnTheGivenClock)
{
    show();
    int timers = 0;
    QObject::connect(frm(), &Frm::evtTimer, [&timers] { ++timers; });
    struct Step
    {
        qint64 at;
        int expected;
    };
    // Interval 300: at once on the first tick, then only past 300 ms.
    for (const Step& step : {Step{1000, 1}, Step{1200, 1}, Step{1300, 1}, Step{1301, 2}, Step{1400, 2}, Step{1602, 3}}) {
        // Events come at 1000, 1301 and 1602. At 1300 exactly 300 ms have gone by, which is not
        // yet past the interval, and the next wait is counted from 1301, so 1602 is the first
        // listed time more than 300 ms later.
        now = step.at;
        tick();
        EXPECT_EQ(timers, step.expected) << step.at;
    }
    frm()->setTimerInterval(0);
    for (int i = 0; i < 3; ++i) {
        // The clock moves on 1 ms per tick, so even an interval of 0 is passed and not just
        // reached; three more events make 6.
        ++now;
        tick();
    }
    EXPECT_EQ(timers, 6) << "interval 0: every tick";
}

TEST_F(FrmTickTest, AModalWindowOverTheFormHoldsEventsButNotTheNoticeCountdown)
{
    show();
    int timers = 0;
    QObject::connect(frm(), &Frm::evtTimer, [&timers] { ++timers; });
    frm()->setTimerInterval(0);
    // Every reading of this clock is later than the last, so a timer event would be due at each
    // tick and only the modal window can hold it back.
    frm()->setTickClock([this] { return ++now; });
    frm()->Sb_PanelText_Set(1, QStringLiteral("Guardado"), false, 255, 0, 2);
    QDialog box;
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    tick(2);
    EXPECT_EQ(timers, 0);
    EXPECT_TRUE(frm()->Sb_PanelText_Get(1).isEmpty()) << "the notice counts down behind the modal window";
    box.hide();
    tick();
    EXPECT_EQ(timers, 1);
}

TEST_F(FrmTickTest, NoticesClearAfterTheirTicksAndOnlyTheLatestOneCounts)
{
    show();
    frm()->Sb_PanelText_Set(1, QStringLiteral("  Nombre  "), false, 255, 0, 3);
    EXPECT_EQ(frm()->Sb_PanelText_Get(1), QStringLiteral(" Name")) << "translated, one leading blank";
    // Of the 3 ticks given, two leave the notice standing and the third clears it.
    tick(2);
    EXPECT_EQ(frm()->Sb_PanelText_Get(1), QStringLiteral(" Name"));
    tick();
    EXPECT_EQ(frm()->Sb_PanelText_Get(1), QString());

    frm()->Sb_PanelText_Set(1, QStringLiteral("Aviso"), false, 255, 0, 300);
    // There is one countdown for all panels. This call gives 0 ticks and so ends the 300 running
    // for panel 1, whose text still stands after 301 ticks.
    frm()->Sb_PanelText_Set(3, QStringLiteral(" ADMIN - 31/12/2026 "), false, 0, 0, 0);
    EXPECT_EQ(frm()->Sb_PanelText_Get(3), QStringLiteral(" ADMIN - 31/12/2026"))
        << "panel 3 shows the translation as it comes";
    tick(301);
    EXPECT_EQ(frm()->Sb_PanelText_Get(1), QStringLiteral(" Notice")) << "the later notice replaced the countdown";
}

// Counts the paints one widget receives.
class PaintCounter : public QObject
{
public:
    // Qt removes the filter when the counter is destroyed, so a counter may die before the label
    // it watches.
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the event go on to the widget, which paints as usual.
        return false;
    }
    int paints = 0;
};

TEST_F(FrmTickTest, APanelOnTheScreenShowsItsTextAtOnceAndANoticeOfFinishedWorkAtTheNextPaint)
{
    show();
    QLabel* label = frm()->StatusBarObject()->label(1);
    // A label not yet visible on the screen receives no paint, so the counts below would mean
    // nothing without this wait.
    ASSERT_TRUE(QTest::qWaitFor([label] { return !label->visibleRegion().isEmpty(); }));
    // Drains the paints left over from showing the window; the counter starts after them and sees
    // only those caused by the text.
    QCoreApplication::processEvents();
    frm()->Sb_PanelText_Set(1, QStringLiteral("Aviso"));
    PaintCounter counter(label);
    frm()->Sb_PanelText_Set(1, QStringLiteral("Nombre"));
    EXPECT_EQ(counter.paints, 1) << "long work may follow: the text is on the screen before the call returns";

    // The last argument, false, leaves the painting to the event loop: the text can be read at
    // once while the count stays at 1.
    frm()->Sb_PanelText_Set(1, QStringLiteral("Aviso"), true, 0xFF0000, 0, 200, false);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(frm()->Sb_PanelText_Get(1), QStringLiteral(" Notice"));
    EXPECT_TRUE(QTest::qWaitFor([&counter] { return counter.paints == 2; })) << "painted by the event loop";
}

// A second save shows the notice already on the panel: its countdown starts
// again and nothing is painted; a change of text, weight or colour is.
TEST_F(FrmTickTest, TheSameNoticeAgainRestartsItsCountdownAndAnyChangeOfItIsPainted)
{
    show();
    QLabel* label = frm()->StatusBarObject()->label(1);
    ASSERT_TRUE(QTest::qWaitFor([label] { return !label->visibleRegion().isEmpty(); }));
    frm()->Sb_PanelText_Set(1, QStringLiteral("Aviso"), true, 0xFF0000, 0, 3, false);
    // The first notice has to be painted before the counter exists, or its paint would be taken
    // for one of the repeated notice.
    QCoreApplication::processEvents();
    PaintCounter counter(label);
    // Returns the total since the counter was made, not the paints of this call, so the expected
    // numbers climb 0, 1, 2, 3. The short wait gives a queued paint the time to arrive.
    const auto paintsAfter = [&](const char* text, bool bold, qint32 colour, qint32 ticks) {
        frm()->Sb_PanelText_Set(1, QString::fromUtf8(text), bold, colour, 0, ticks, false);
        QTest::qWait(20);
        QCoreApplication::processEvents();
        return counter.paints;
    };
    tick(2);
    EXPECT_EQ(paintsAfter("Aviso", true, 0xFF0000, 3), 0);
    // The first notice had 1 of its 3 ticks left. Setting it again puts the countdown back to 3,
    // so these two ticks leave 1 once more; without the restart the first of them would have
    // cleared the panel.
    tick(2);
    EXPECT_EQ(frm()->Sb_PanelText_Get(1), QStringLiteral(" Notice")) << "the countdown started again";
    EXPECT_EQ(paintsAfter("Nombre", true, 0xFF0000, 0), 1);
    EXPECT_EQ(paintsAfter("Nombre", false, 0xFF0000, 0), 2);
    EXPECT_EQ(paintsAfter("Nombre", false, 0x0000FF, 0), 3);
    EXPECT_EQ(label->font().bold(), false);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), VbColor::toQColor(0x0000FF));
}

TEST_F(FrmTickTest, StatusBarPanelsAreLaidOutByTheFormsWidth)
{
    show();
    CStatusBar* bar = frm()->StatusBarObject();
    ASSERT_TRUE(bar);
    struct WidthCase
    {
        int formTwips;
        int panel2Left;
        int panel1Width;
    };
    // Panel 2 starts 4075 twips before the form's width and panel 1 ends 60 short of it: 9000
    // gives 4925 and 4865, 6000 gives 1925 and 1865. At 3000 the result would be negative, so the
    // left edge stops at 60 and the width at 0.
    for (const WidthCase& c : {WidthCase{9000, 4925, 4865}, WidthCase{6000, 1925, 1865}, WidthCase{3000, 60, 0}}) {
        screen->resize(Twips::toPixelsX(screen.get(), c.formTwips), 400);
        QCoreApplication::processEvents();
        // Twips are rounded to whole pixels on the way in and out, so two pixels of difference are
        // allowed.
        const double tolerance = Twips::perPixelX(screen.get()) * 2;
        EXPECT_NEAR(Twips::fromPixelsX(screen.get(), bar->panel(2)->x()), c.panel2Left, tolerance) << c.formTwips;
        EXPECT_NEAR(Twips::fromPixelsX(screen.get(), bar->panel(1)->width()), c.panel1Width, tolerance) << c.formTwips;
        // QRect::bottom is the last row inside the rectangle, hence height minus 1 for a bar that
        // touches the lower edge.
        EXPECT_EQ(bar->bar()->geometry().bottom(), screen->height() - 1);
    }
    EXPECT_FALSE(screen->txtNombre->geometry().intersects(bar->bar()->geometry()));
}

TEST_F(FrmTickTest, PanelClicksAndProgressReachTheScreen)
{
    show();
    QList<qint16> panels;
    QObject::connect(frm(), &Frm::evtSBarPanelClick, [&panels](qint16& n) { panels << n; });
    CStatusBar* bar = frm()->StatusBarObject();
    QTest::mouseClick(bar->label(3), Qt::LeftButton);
    // This tick delivers the click on panel 3. The clicks on 1 and 2 then share the next tick,
    // where the later one overwrites the earlier.
    tick();
    QTest::mouseClick(bar->label(1), Qt::LeftButton);
    QTest::mouseClick(bar->label(2), Qt::LeftButton);
    tick();
    EXPECT_EQ(panels, (QList<qint16>{3, 2})) << "two clicks in one tick keep the later";

    frm()->Sb_ProgressValue(-5);
    EXPECT_TRUE(bar->progress()->isVisible());
    EXPECT_FALSE(frm()->Sb_IsInProgress()) << "a negative value shows the display, no progress";
    frm()->Sb_ProgressValue(40, QStringLiteral("Datos"));
    EXPECT_TRUE(frm()->Sb_IsInProgress());
    EXPECT_EQ(frm()->Sb_PanelText_Get(1), QStringLiteral(" Details"));
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    // Qt stacks override cursors, so a second one pushed by this call would survive the single
    // clear below.
    frm()->Sb_ProgressValue(60);
    frm()->Sb_PanelClear(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "one wait cursor, gone with the first clear";
    EXPECT_TRUE(bar->progress()->isVisible()) << "a clear leaves the empty display";
    frm()->Sb_ProgressValue(0);
    EXPECT_FALSE(bar->progress()->isVisible());
}

TEST_F(FrmTickTest, AFormWithoutAStatusBar)
{
    // Has to be set before the form is shown, since the bar is made at load. The panel calls must
    // then still work and give empty results.
    screen->frm()->setStatusBar(false);
    show();
    EXPECT_EQ(frm()->StatusBarObject(), nullptr);
    EXPECT_FALSE(frm()->Sb_IsInProgress());
    EXPECT_EQ(frm()->Sb_PanelText_Get(1), QString());
    frm()->Sb_PanelText_Set(1, QStringLiteral("x"), false, 0, 0, 1);
    tick(); // the countdown runs and clears nothing
}

TEST_F(FrmTickTest, ToolButtonsAndTitleBarButtonsReachTheScreen)
{
    showWithTitleBar();
    CTitleBar* bar = frm()->TitleBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->toolButton(0), screen->saveTool) << "the first _NA image is tool button 0";
    EXPECT_EQ(bar->captionLabel()->text(), QStringLiteral("Ficha"));
    // With a title bar the caption lives in its label, and the window's own title is left empty.
    EXPECT_TRUE(screen->windowTitle().isEmpty());

    QStringList tools;
    QList<qint16> buttons;
    QObject::connect(frm(), &Frm::evtToolClick, [&tools](QString& name) { tools << name; });
    QObject::connect(frm(), &Frm::evtTitlebarButtonsClick, [&buttons](qint16& n, bool& handled) {
        buttons << n;
        handled = true;
    });
    QTest::mouseClick(screen->saveTool, Qt::LeftButton);
    tick();
    EXPECT_EQ(tools, QStringList{QStringLiteral("Save_NA")});

    ImageBox* right = bar->picture(3);
    auto releaseAtZone = [&](double xTwips) {
        const QPoint at(Twips::toPixelsX(right, xTwips), Twips::toPixelsY(right, 100));
        // The zone is chosen by the mouse moving over the picture, so the move comes before the
        // click; the tick then raises the button.
        QTest::mouseMove(right, at);
        QTest::mouseClick(right, Qt::LeftButton, Qt::NoModifier, at);
        tick();
    };
    releaseAtZone(900); // help
    releaseAtZone(100); // left of every zone: the last zone stays chosen
    EXPECT_EQ(buttons, (QList<qint16>{4, 4}));

    struct ZoneCase
    {
        double x;
        double y;
        qint16 button;
    };
    // The edges matter here: y 0 and 329 still hit a zone and 330 does not, and x 200 is left of
    // the last one, button 6 at 300. A miss gives 0, whereas a click outside the zones, as above,
    // keeps the zone chosen before.
    for (const ZoneCase& z : {ZoneCase{1700, 100, 1}, {1500, 100, 2}, {1200, 100, 3}, {900, 0, 4}, {600, 329, 5},
                              {300, 100, 6}, {200, 100, 0}, {1700, 330, 0}})
        EXPECT_EQ(CTitleBar::buttonAt(z.x, z.y), z.button) << z.x << "," << z.y;

    releaseAtZone(1700); // close
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->isVisible()) << "the close button closes an activated form";
    // The lambda is still connected and would have noted a third entry, so the screen's handler
    // gets no say in this close.
    EXPECT_EQ(buttons.size(), 2) << "the close raises no button event";
}

// A screen that adds the pet it shows to its title bar at every change of
// pet shows the last one only, after its own caption.
TEST_F(FrmTickTest, AnAdditionToTheTitleBarReplacesTheOneBeforeIt)
{
    showWithTitleBar();
    QLabel* caption = frm()->TitleBar()->captionLabel();
    ASSERT_EQ(caption->text(), QStringLiteral("Ficha"));
    // Rows build on each other. An addition goes in front of the screen's own caption and replaces
    // the addition before it, so Toby gives way to Rex while Ficha stays. A caption set without
    // append becomes the new base: after Consulta the additions are joined to that word.
    const struct
    {
        const char* caption;
        bool append;
        const char* shown;
    } steps[] = {
        {"Ana Ruiz / Toby", true, "Ana Ruiz / Toby - Ficha"},
        {"Ana Ruiz / Toby", true, "Ana Ruiz / Toby - Ficha"},
        {"Luis Gil / Rex", true, "Luis Gil / Rex - Ficha"},
        {"Consulta", false, "Consulta"},
        {"Luis Gil / Rex", true, "Luis Gil / Rex - Consulta"},
        {"Ana Ruiz / Toby", true, "Ana Ruiz / Toby - Consulta"},
    };
    for (const auto& step : steps) {
        frm()->Caption(QString::fromUtf8(step.caption), QString(), QString(), step.append);
        EXPECT_EQ(caption->text().toStdString(), step.shown) << step.caption;
    }
}

TEST_F(FrmTickTest, OnlyAllThreePicturesMakeATitleBar)
{
    // The centre picture is left out on purpose; two of the three must not make a bar.
    screen->frm()->setTitlebar_Left(ToolIcons::pixmap(QStringLiteral("TitlebarLeft"), QSize(96, 28)));
    screen->frm()->setTitlebar_Right(ToolIcons::pixmap(QStringLiteral("TitlebarRight"), QSize(128, 28)));
    show();
    EXPECT_EQ(frm()->TitleBar(), nullptr);
    QStringList tools;
    QObject::connect(frm(), &Frm::evtToolClick, [&tools](QString& name) { tools << name; });
    QTest::mouseClick(screen->saveTool, Qt::LeftButton);
    // Ticked so that a click kept by the frame would be raised before the list is checked.
    tick();
    EXPECT_TRUE(tools.isEmpty()) << "a plain image";
    frm()->Caption(QStringLiteral("Clientes"));
    // Without a title bar the three parts go into the window title, and empty ones keep their
    // separators and brackets. An appended caption is added behind the old text, not in front of
    // it as on the title bar.
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Clientes -  - [  ]"));
    frm()->Caption(QStringLiteral("Ficha"), QStringLiteral("A"), QStringLiteral("B"), true);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Clientes -  - [  ] - Ficha - A - [ B ]"));
}

TEST_F(FrmTickTest, F1AsksTheScreenFirst)
{
    show();
    QList<qint16> buttons;
    QObject::connect(frm(), &Frm::evtTitlebarButtonsClick, [&buttons](qint16& n, bool& handled) {
        buttons << n;
        handled = true;
    });
    screen->txtNombre->setFocus();
    QTest::keyClick(screen->txtNombre, Qt::Key_F1);
    // The same number as the help zone of the title bar, raised here by the key on a form without
    // such a bar and without a tick.
    EXPECT_EQ(buttons, QList<qint16>{4});
}

// Ctrl+F1 starts the database tool of the program's own folder, with no
// command line; without a program folder nothing starts.
TEST_F(FrmTickTest, CtrlF1StartsTheDatabaseToolBesideTheProgram)
{
    // Placed in the temporary folder that the fixture gave the application as its Path, and before
    // the key is pressed.
    const FakeProgram tool(folder.path(), QStringLiteral("DbUpgrade"));
    show();
    screen->txtNombre->setFocus();
    QTest::keyClick(screen->txtNombre, Qt::Key_F1, Qt::ControlModifier);
    const QList<QStringList> calls = tool.waitForCalls(1, 5000);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls.first().isEmpty()) << "no arguments";
    // Forgets the first start, so that wasStarted below speaks only of the second key press.
    tool.clear();

    QCoreApplication::instance()->setProperty("Path", QString());
    // The setup is repeated after the property has changed, so that the library takes up the empty
    // folder.
    Q4Controls::CEntry().Setup(QCoreApplication::instance(), nullptr, &forms, iniPath, &ado);
    EXPECT_TRUE(Q4Controls::CEntry::ProgramFolder().isEmpty());
    QTest::keyClick(screen->txtNombre, Qt::Key_F1, Qt::ControlModifier);
    // Gives an unwanted start the time to show itself; checked at once, the test could pass too
    // early.
    QTest::qWait(200);
    EXPECT_FALSE(tool.wasStarted());
}
