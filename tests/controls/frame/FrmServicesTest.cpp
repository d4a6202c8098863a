/*
 * Exercises the services a frame offers its screen outside loading and closing: combo clean-up,
 * the queue of active controls, the background picture, guarded focus, icons, tool buttons and the
 * cascade of windows. Much of this work is done by the frame's tick, so the show helper stops the
 * timer and the tests call TimerFrm_Timer themselves. What is to be found by the load, such as
 * extra combos, images or pictures, is put on the screen before it is shown.
 */
#include "DemoScreen.h"
#include "FrameFixture.h"

#include "CTitleBar.h"
#include "ToolIcons.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

namespace {

class FrmServicesTest : public FrameFixture
{
protected:
    // The timer is stopped last, after the wait for activation, so from here on a tick happens
    // only when a test asks for it. The size is fixed first to keep the layout the same on every
    // run.
    void show(DemoScreen& screen)
    {
        screen.resize(500, 600);
        screen.show();
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        screen.frm()->TimerFrm()->stop();
    }
};

} // namespace

TEST_F(FrmServicesTest, TheTickKeepsCombosFreeOfStraySelections)
{
    DemoScreen screen;
    auto* other = new QComboBox(&screen);
    other->setObjectName(QStringLiteral("cboOtro"));
    other->setEditable(true);
    other->setEditText(QStringLiteral("Perro"));
    show(screen);
    other->lineEdit()->selectAll();
    auto* raza = screen.findChild<QComboBox*>(QStringLiteral("cboRaza_SR"));
    raza->setFocus();
    raza->setEditText(QStringLiteral("?"));
    screen.frm()->TimerFrm_Timer();
    EXPECT_FALSE(other->lineEdit()->hasSelectedText()) << "a combo without the focus keeps no selection";
    EXPECT_EQ(raza->currentText(), QString()) << "the active combo showing ? is emptied";
    // Only a text that is exactly ? is emptied; with one more character it is left alone.
    raza->setEditText(QStringLiteral("?x"));
    screen.frm()->FixBugXp_Combo(&screen);
    EXPECT_EQ(raza->currentText(), QStringLiteral("?x"));
}

TEST_F(FrmServicesTest, ActiveControlQueueFollowsTheFocusEveryTick)
{
    DemoScreen screen;
    show(screen);
    screen.txtNombre->setFocus();
    screen.frm()->TimerFrm_Timer();
    // Slot 2 holds the newest control and slot 0 the oldest; slots not yet reached are null.
    EXPECT_EQ(screen.frm()->ActiveCtlQueue_Get(2), screen.txtNombre);
    EXPECT_EQ(screen.frm()->ActiveCtlQueue_Get(0), nullptr);
    screen.chkActivo->setFocus();
    screen.frm()->TimerFrm_Timer();
    screen.cmdAceptar->setFocus(); // a button is not followed
    screen.frm()->TimerFrm_Timer();
    EXPECT_EQ(screen.frm()->ActiveCtlQueue_Get(2), screen.chkActivo);
    // The fractional index 1.4 is taken as 1, the control followed before the check box.
    EXPECT_EQ(screen.frm()->ActiveCtlQueue_Get(1.4f), screen.txtNombre);
    // Before these two ticks slots 1 and 2 hold txtNombre and chkActivo. The first tick moves them
    // down one slot and adds chkActivo again, the second does the same, so chkActivo ends up in
    // slot 0 as well.
    screen.chkActivo->setFocus();
    screen.frm()->TimerFrm_Timer();
    screen.frm()->TimerFrm_Timer();
    EXPECT_EQ(screen.frm()->ActiveCtlQueue_Get(0), screen.chkActivo) << "repeated on every tick";
    EXPECT_THROW(screen.frm()->ActiveCtlQueue_Get(3), Q4Error);
}

TEST_F(FrmServicesTest, BackgroundPictureIsStretchedOverTheForm)
{
    DemoScreen screen;
    QPixmap red(4, 4);
    red.fill(Qt::red);
    screen.frm()->setPictureBkg(red);
    show(screen);
    const QImage shot = screen.grab().toImage();
    // The point lies 3 pixels from the right edge at half height, far outside a 4 by 4 picture
    // drawn at its own size.
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() / 2), QColor(Qt::red));
}

TEST_F(FrmServicesTest, FocusIsSetOnlyWhereTheUserCanType)
{
    DemoScreen screen;
    show(screen);
    screen.frm()->Focus(screen.txtNombre, true); // a query: earlier presses no longer count
    EXPECT_TRUE(screen.frm()->Focus(screen.txtFecha));
    EXPECT_EQ(QApplication::focusWidget(), screen.txtFecha);
    screen.txtNombre->setEnabled(false);
    EXPECT_FALSE(screen.frm()->Focus(screen.txtNombre, true));
    // Pressed without a release, so the button stays down during both calls that follow. They
    // differ only in the query argument, which is what turns the refusal into a success.
    QTest::mousePress(screen.cmdAceptar, Qt::LeftButton);
    EXPECT_FALSE(screen.frm()->Focus(screen.txtDentro)) << "the left button was pressed since the last query";
    EXPECT_TRUE(screen.frm()->Focus(screen.txtDentro, true));
    QTest::mouseRelease(screen.cmdAceptar, Qt::LeftButton);
}

TEST_F(FrmServicesTest, TheHostWindowsFrameTranslatesItsCaptionOnce)
{
    ScreenMainWindow host;
    host.setWindowTitle(QStringLiteral("Datos"));
    host.setCentralWidget(new QMdiArea);
    host.show();
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Details"));
    EXPECT_EQ(Q4Controls::CEntry::MdiHostForm(), &host);
    EXPECT_EQ(host.frm()->FormCurrent, nullptr) << "the host's frame handles no form events";
    ScreenMainWindow second;
    second.setCentralWidget(new QMdiArea);
    // Shown while the first host is still alive, so the library has to choose between two
    // candidates.
    second.show();
    EXPECT_EQ(Q4Controls::CEntry::MdiHostForm(), &host) << "the first host stays the program's";
}

TEST_F(FrmServicesTest, ImagesWithoutAPictureShowTheIconOfTheirName)
{
    EXPECT_TRUE(ToolIcons::has(QStringLiteral("Save_NA")));
    EXPECT_FALSE(ToolIcons::has(QStringLiteral("NoSuchTool_NA")));
    for (const char* name : {"Save_NA", "Informe_NA", "Facturacion_NA", "TitleBarClose_NA", "TitleBarMaximize_NA",
                             "DirIzq_NA", "DirDer_NA", "Fax_NA", "EMail_NA", "Print_NA", "Export_NA", "Zoom_NA",
                             "TitlebarLeft", "TitlebarCenter", "TitlebarRight"})
        EXPECT_FALSE(ToolIcons::pixmap(QString::fromLatin1(name), QSize(24, 24)).isNull()) << name;
    DemoScreen screen;
    show(screen);
    EXPECT_FALSE(screen.saveTool->pixmap().isNull());
    // Never put on a form and named after no icon, so its pixmap stays null.
    ImageBox plain;
    plain.setObjectName(QStringLiteral("imgSinIcono"));
    EXPECT_TRUE(plain.pixmap().isNull());
}

TEST_F(FrmServicesTest, FifteenToolImagesAtMostBecomeToolButtons)
{
    DemoScreen screen;
    // The frameless window and the three pictures set below are what give the form a title bar,
    // which holds the tool buttons.
    screen.setWindowFlag(Qt::FramelessWindowHint);
    QList<ImageBox*> images{screen.saveTool};
    // Runs from 1 to 15, which with saveTool makes 16 images: indexes 0 to 14 become buttons and
    // index 15 is one too many.
    for (int i = 1; i < 16; ++i) {
        auto* image = new ImageBox(&screen);
        image->setObjectName(QStringLiteral("Tool%1_NA").arg(i));
        images << image;
    }
    auto* notATool = new ImageBox(&screen);
    // The ending differs from _NA only in case, so this shows that the match is exact.
    notATool->setObjectName(QStringLiteral("Tool_na"));
    Frm* frm = screen.frm();
    frm->setTitlebar_Left(ToolIcons::pixmap(QStringLiteral("TitlebarLeft"), QSize(96, 28)));
    frm->setTitlebar_Center(ToolIcons::pixmap(QStringLiteral("TitlebarCenter"), QSize(16, 28)));
    frm->setTitlebar_Right(ToolIcons::pixmap(QStringLiteral("TitlebarRight"), QSize(128, 28)));
    show(screen);
    ASSERT_TRUE(frm->TitleBar());
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(frm->TitleBar()->toolButton(i), images.at(i)) << i;
    QStringList tools;
    QObject::connect(frm, &Frm::evtToolClick, [&tools](QString& name) { tools << name; });
    QTest::mouseClick(images.at(15), Qt::LeftButton);
    QTest::mouseClick(notATool, Qt::LeftButton);
    // Clicks on tool buttons are raised by the tick and not by the mouse event; without this call
    // the list would be empty whatever the images were.
    frm->TimerFrm_Timer();
    EXPECT_TRUE(tools.isEmpty()) << "the sixteenth image and a name ending otherwise stay plain images";
}

TEST_F(FrmServicesTest, CtrlShiftCCascadesTheProgramsWindows)
{
    DemoScreen first;
    DemoScreen second;
    for (DemoScreen* screen : {&first, &second}) {
        // Both windows get the same place, so that different positions afterwards can only come
        // from the cascade.
        screen->setGeometry(100, 100, 300, 200);
        screen->show();
    }
    QStringList tools;
    QObject::connect(second.frm(), &Frm::evtToolClick, [&tools](QString& name) { tools << name; });
    second.txtNombre->setFocus();
    QTest::keyClick(second.txtNombre, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_NE(first.pos(), second.pos()) << "cascaded, no longer one over the other";
    // The list cannot be expected to be empty, because the Ctrl and Shift keys raise tools of
    // their own; only the C must be absent.
    EXPECT_FALSE(tools.contains(QStringLiteral("C")));
}
