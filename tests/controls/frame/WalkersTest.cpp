/*
 * Checks two groups of functions: ControlWalkers, which go through the controls of a form to
 * clear, enable or validate them, and DrawnControls, which compute and paint buttons, progress
 * bars and strokes. The nested form gives the walkers frames inside frames, and names and dynamic
 * properties such as Tag and TabIndex steer what they touch. Key tracking and freehand drawing
 * remember earlier calls, so the order of the calls matters in those tests.
 */
#include "FrameFixture.h"

#include "ControlWalkers.h"
#include "DrawnControls.h"
#include "PictureBox.h"
#include "Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A form with two frames side by side and a third inside the first:
//   fraA: txtA_TX, chkA, fraInner: txtInner_TX
//   fraB: txtB_TX, cmdB
//   on the form: txtForm_TX, lblShown (Tag), lblPlain, cboForm
class NestedForm : public QWidget
{
public:
    NestedForm()
    {
        setObjectName(QStringLiteral("frmNested"));
        auto* layout = new QVBoxLayout(this);
        fraA = frame("fraA", layout);
        txtA = edit("txtA_TX", fraA);
        chkA = new QCheckBox(fraA);
        chkA->setObjectName(QStringLiteral("chkA"));
        chkA->setChecked(true);
        fraA->layout()->addWidget(chkA);
        fraInner = new QGroupBox(fraA);
        fraInner->setObjectName(QStringLiteral("fraInner"));
        // The inner frame needs its layout before edit() is called on it, since edit() adds a
        // field only to a layout that already exists.
        fraInner->setLayout(new QVBoxLayout);
        fraA->layout()->addWidget(fraInner);
        txtInner = edit("txtInner_TX", fraInner);
        fraB = frame("fraB", layout);
        txtB = edit("txtB_TX", fraB);
        cmdB = new QPushButton(QStringLiteral("B"), fraB);
        cmdB->setObjectName(QStringLiteral("cmdB"));
        fraB->layout()->addWidget(cmdB);
        txtForm = edit("txtForm_TX", this);
        lblShown = new QLabel(QStringLiteral("García"), this);
        lblShown->setObjectName(QStringLiteral("lblShown"));
        // The Tag makes this a label that shows data, which a clear empties; lblPlain has none and
        // keeps its caption.
        lblShown->setProperty("Tag", QStringLiteral("sCliente"));
        lblPlain = new QLabel(QStringLiteral("Nombre"), this);
        lblPlain->setObjectName(QStringLiteral("lblPlain"));
        cboForm = new QComboBox(this);
        cboForm->setObjectName(QStringLiteral("cboForm_SN"));
        cboForm->setEditable(true);
        cboForm->setEditText(QStringLiteral("0,00"));
        for (QWidget* w : {static_cast<QWidget*>(txtForm), static_cast<QWidget*>(lblShown),
                           static_cast<QWidget*>(lblPlain), static_cast<QWidget*>(cboForm)})
            layout->addWidget(w);
        // Each field starts with a text, so that a cleared one can be told from one left alone.
        for (QLineEdit* e : {txtA, txtInner, txtB, txtForm})
            e->setText(QStringLiteral("texto"));
    }

    // The frame becomes a child of the form and gets a layout of its own at once, because the
    // callers add widgets to it straight away.
    QGroupBox* frame(const char* name, QVBoxLayout* into)
    {
        auto* box = new QGroupBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setLayout(new QVBoxLayout);
        into->addWidget(box);
        return box;
    }

    QLineEdit* edit(const char* name, QWidget* parent)
    {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        if (parent->layout())
            parent->layout()->addWidget(e);
        return e;
    }

    // These pointers own nothing: the widgets belong to their Qt parents and go with the form.
    QGroupBox *fraA, *fraInner, *fraB;
    QLineEdit *txtA, *txtInner, *txtB, *txtForm;
    QCheckBox* chkA;
    QPushButton* cmdB;
    QLabel *lblShown, *lblPlain;
    QComboBox* cboForm;
};

using WalkersTest = FrameFixture;

} // namespace

TEST_F(WalkersTest, ClearTakesTheDirectContainersOnly)
{
    NestedForm form;
    form.show();
    // The list names the frames whose own children are cleared. The parent of txtInner is
    // fraInner, which is not listed, although fraA around it is.
    ControlWalkers::ControlsClear(&form, QStringLiteral("fraA,fraB"));
    EXPECT_TRUE(form.txtA->text().isEmpty());
    EXPECT_TRUE(form.txtB->text().isEmpty());
    EXPECT_FALSE(form.chkA->isChecked());
    EXPECT_EQ(form.txtInner->text(), QStringLiteral("texto")) << "a frame inside a listed frame is not listed";
    EXPECT_EQ(form.txtForm->text(), QStringLiteral("texto"));

    form.chkA->setChecked(true);
    form.chkA->hide();
    // An empty list means the whole form, nested frames included. The check box is ticked and
    // hidden beforehand to show that hidden ones are passed over.
    ControlWalkers::ControlsClear(&form, QString());
    EXPECT_TRUE(form.txtInner->text().isEmpty());
    EXPECT_TRUE(form.txtForm->text().isEmpty());
    EXPECT_TRUE(form.lblShown->text().isEmpty()) << "a label showing a column";
    EXPECT_EQ(form.lblPlain->text(), QStringLiteral("Nombre")) << "a label without a Tag keeps its caption";
    EXPECT_TRUE(form.chkA->isChecked()) << "hidden check boxes stay";
}

TEST_F(WalkersTest, EnableSwitchesExceptionsTheOtherWay)
{
    NestedForm form;
    form.show();
    auto* statusPanel = new QLabel(&form);
    statusPanel->setObjectName(QStringLiteral("p1SBar_NN"));
    // The exceptions are a control type, where commandbutton stands for QPushButton, and a control
    // name, which matches without regard to case. They end up enabled while the others are
    // disabled.
    ControlWalkers::ControlsEnable(&form, QString(), false, QStringLiteral("commandbutton"), QStringLiteral("TXTFORM_TX"));
    EXPECT_FALSE(form.txtA->isEnabled());
    EXPECT_FALSE(form.cboForm->isEnabled());
    EXPECT_TRUE(form.cmdB->isEnabled()) << "an excepted type is enabled";
    EXPECT_TRUE(form.txtForm->isEnabled()) << "an excepted name is enabled";
    EXPECT_TRUE(form.lblPlain->isEnabled());
    // Frames must stay enabled: Qt counts a child of a disabled parent as disabled, so cmdB inside
    // fraB could not be enabled otherwise.
    EXPECT_TRUE(form.fraA->isEnabled());
    EXPECT_TRUE(statusPanel->isEnabled());

    // Only fraB is named, so txtB comes back while txtA keeps the disabled state from the first
    // call.
    ControlWalkers::ControlsEnable(&form, QStringLiteral("fraB"), true, QString(), QString());
    EXPECT_TRUE(form.txtB->isEnabled());
    EXPECT_FALSE(form.txtA->isEnabled());
}

TEST_F(WalkersTest, DataAlteredReportsTheUsersChangeOnce)
{
    NestedForm form;
    ControlWalkers::setDataChanged(form.txtB, true);
    // With false the walker only asks and the mark stays. With true it reports the change and
    // takes the mark away, so the same question then gets false.
    EXPECT_TRUE(ControlWalkers::ControlsDataAltered(&form, false));
    EXPECT_TRUE(ControlWalkers::ControlsDataAltered(&form, true));
    EXPECT_FALSE(ControlWalkers::ControlsDataAltered(&form, true));
}

TEST_F(WalkersTest, RequiredFieldsByTabIndexWithAMessageForHiddenOnes)
{
    NestedForm form;
    form.show();
    // A field is required when its CausesValidation property is false, not true. TabIndex sets the
    // order in which empty fields are reported.
    auto required = [](QWidget* w, int tabIndex) {
        w->setProperty("CausesValidation", false);
        w->setProperty("TabIndex", tabIndex);
    };
    form.txtA->clear();
    form.txtB->clear();
    required(form.txtA, 5);
    required(form.txtB, 3);
    EXPECT_FALSE(ControlWalkers::ControlsDataRequired(&form, false, nullptr));
    EXPECT_FALSE(form.txtB->hasFocus()) << "no advice, no focus";
    // Both fields are empty and txtA was created first, but TabIndex 3 comes before 5, so txtB
    // gets the focus.
    EXPECT_FALSE(ControlWalkers::ControlsDataRequired(&form, true, nullptr));
    EXPECT_EQ(QApplication::focusWidget(), form.txtB);
    EXPECT_TRUE(ControlWalkers::ControlsDataRequired(&form, true, form.fraInner)) << "none required in that frame";

    // The first empty field hidden: the refusal still says why, and the focus
    // goes to the first field the user can fill.
    form.txtB->hide();
    // The focus is moved to a third field first, so finding it on txtA afterwards proves that the
    // call put it there.
    form.txtForm->setFocus();
    EXPECT_FALSE(ControlWalkers::ControlsDataRequired(&form, true, nullptr));
    EXPECT_EQ(QApplication::focusWidget(), form.txtA);

    form.txtA->setText(QStringLiteral("x"));
    form.txtB->setText(QStringLiteral("x"));
    // The combo still holds the "0,00" from the constructor, so a zero amount counts as not filled
    // in.
    required(form.cboForm, 9);
    EXPECT_FALSE(ControlWalkers::ControlsDataRequired(&form, false, nullptr)) << "\"0,00\" is empty";
    required(form.cboForm, 9999);
    EXPECT_TRUE(ControlWalkers::ControlsDataRequired(&form, false, nullptr)) << "TabIndex 9999 is never reported";
}

TEST_F(WalkersTest, BorderLooksChangeTheBorderOnly)
{
    QLineEdit field(QStringLiteral("García"));
    field.setProperty("Tag", QStringLiteral("sCliente"));
    // The result tells whether the look was applied: the standard look does nothing and gives
    // false. The two that follow turn the frame of the field off and on again.
    EXPECT_FALSE(ControlWalkers::BorderApply(&field, bf_Standard));
    EXPECT_TRUE(ControlWalkers::BorderApply(&field, bf_3Dimensional));
    EXPECT_FALSE(field.hasFrame());
    EXPECT_TRUE(ControlWalkers::BorderApply(&field, bf_OfficeLook));
    EXPECT_TRUE(field.hasFrame());
    EXPECT_EQ(field.text(), QStringLiteral("García")) << "the Tag never becomes the value";

    QWidget window;
    // For a window the Tag does become visible, as its title, whereas the field above keeps its
    // own text.
    window.setProperty("Tag", QStringLiteral("Clientes"));
    EXPECT_TRUE(ControlWalkers::BorderApply(&window, bf_RaisedBorders));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Clientes"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(WalkersTest, ButtonLinesInTwips)
{
    using DrawnControls::ButtonLines;
    // The shadow lines sit 40 twips inside the size given: 1200 - 40 = 1160 and 400 - 40 = 360.
    // The next ones lie 10 twips further in, at 1150 and 350. The light lines come first in the
    // list and the shadow starts at entry 4, so callers can rely on the index.
    const auto plain = ButtonLines(1200, 400, false, false, false);
    ASSERT_EQ(plain.size(), 8);
    EXPECT_EQ(plain[0].x1, 0);
    EXPECT_EQ(plain[0].x2, 1160);
    EXPECT_EQ(plain[0].color, QColor(Qt::white));
    EXPECT_EQ(plain[4].x1, 1160);
    EXPECT_EQ(plain[4].y1, 360);
    EXPECT_EQ(plain[6].x1, 1150);
    EXPECT_EQ(plain[7].y1, 350);
    EXPECT_EQ(plain[4].color, DrawnControls::ButtonShadow());

    const auto pressed = ButtonLines(1200, 400, false, true, true);
    EXPECT_EQ(pressed.size(), 8) << "pressed and focused: no black lines";
    // Pressing swaps the two colours and leaves the order of the lines as it was.
    EXPECT_EQ(pressed[0].color, DrawnControls::ButtonShadow());
    EXPECT_EQ(pressed[4].color, QColor(Qt::white));
    // Focus adds four lines to the eight, but only while the button is not pressed.
    EXPECT_EQ(ButtonLines(1200, 400, false, false, true).size(), 12);
    EXPECT_EQ(ButtonLines(1200, 400, true, false, false)[0].x1, 300);

    using DrawnControls::ButtonCaptionPlace;
    // A caption of 400 by 200 is centred: (1200 - 400) / 2 = 400 and (400 - 200) / 2 = 100.
    // Pressing shifts it by 8 and 2 twips. A caption that begins with a space is not centred but
    // starts at 50.
    EXPECT_EQ(ButtonCaptionPlace(1200, 400, 400, 200, false, false, QStringLiteral("OK")), QPoint(400, 100));
    EXPECT_EQ(ButtonCaptionPlace(1200, 400, 400, 200, false, true, QStringLiteral("OK")), QPoint(408, 102));
    EXPECT_EQ(ButtonCaptionPlace(1200, 400, 400, 200, false, false, QStringLiteral(" OK")).x(), 50);
    EXPECT_EQ(ButtonCaptionPlace(1200, 400, 400, 200, true, false, QStringLiteral("OK")).x(), 350);
}

TEST_F(WalkersTest, DrawnButtonAndProgressPixels)
{
    QWidget form;
    PictureBox box(&form);
    box.resize(Twips::toPixelsX(&box, 1200), Twips::toPixelsY(&box, 400));
    DrawnControls::ButtonDraw(&box, false, false);
    // Column 5 of row 0 lies on the top edge, clear of the corner where the side lines meet it.
    EXPECT_EQ(box.image().pixel(5, 0), QColor(Qt::white).rgb()) << "the light top edge";
    DrawnControls::ButtonDraw(&box, true, false);
    EXPECT_EQ(box.image().pixel(5, 0), DrawnControls::ButtonShadow().rgb()) << "pressed: the edges swap";

    EXPECT_FLOAT_EQ(DrawnControls::ProgressDraw(&box, 50), 50.0f);
    const QColor face = DrawnControls::ButtonFace();
    // The filled part shows the button face with each channel inverted, so a channel of 240 would
    // become 15. At 50 percent the left end is inverted and the right end is still plain.
    const QColor inverted(255 - face.red(), 255 - face.green(), 255 - face.blue());
    EXPECT_EQ(box.image().pixel(1, box.height() - 2), inverted.rgb());
    EXPECT_EQ(box.image().pixel(box.width() - 2, box.height() - 2), face.rgb());
    // Drawing 0 over the same picture must bring the plain face back, so nothing of the earlier
    // half bar may remain.
    DrawnControls::ProgressDraw(&box, 0);
    EXPECT_EQ(box.image().pixel(1, box.height() - 2), face.rgb());
}

TEST_F(WalkersTest, FreehandStrokesStartWithAPointAndGoOnWithLines)
{
    QWidget form;
    PictureBox box(&form);
    box.resize(100, 100);
    box.Cls();
    const auto at = [&box](int x, int y) { return box.image().pixelColor(Twips::toPixelsX(&box, x), Twips::toPixelsY(&box, y)); };
    // The last argument ends a stroke. This first call closes one that may still be open, so that
    // the point at 150, 150 starts a new one instead of being joined to it.
    DrawnControls::DrawFreehand(&box, 0, 0, 1, Qt::black, true);
    DrawnControls::DrawFreehand(&box, 150, 150, 2, Qt::black, false);
    DrawnControls::DrawFreehand(&box, 750, 150, 2, Qt::black, false);
    EXPECT_EQ(at(450, 150).alpha(), 255) << "a line from the first point to the second";
    DrawnControls::DrawFreehand(&box, 0, 0, 1, Qt::black, true);
    DrawnControls::DrawFreehand(&box, 750, 900, 2, Qt::black, false);
    // Had the stroke gone on, a line from 750, 150 to 750, 900 would pass through this point. The
    // pixel is still transparent, as Cls left it.
    EXPECT_EQ(at(750, 525).alpha(), 0) << "after the end of a stroke the next starts anew";
}

TEST_F(WalkersTest, TheKeyHeldOrPressedSinceTheLastQuery)
{
    QWidget form;
    auto* a = new QLineEdit(QStringLiteral("Uno"), &form);
    auto* b = new QLineEdit(QStringLiteral("UNO"), &form);
    auto* c = new QLineEdit(QStringLiteral("dos"), &form);
    c->move(0, 60);
    form.show();
    form.activateWindow();
    // Focus and key tracking need the active window, so the test stops here if the form does not
    // get activated.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    a->setFocus();
    ControlWalkers::TrackInput();
    ControlWalkers::UserInputKey(nullptr); // forget earlier keys
    QTest::keyClick(a, Qt::Key_A);
    QTest::keyClick(a, Qt::Key_F1);
    // A gives 65 and F1 gives 112, and the higher code is reported whatever the order. The query
    // also forgets them, so the next one gives 0.
    EXPECT_EQ(ControlWalkers::UserInputKey(nullptr), 112) << "the highest code since the last query";
    EXPECT_EQ(ControlWalkers::UserInputKey(nullptr), 0);
    a->setText(QStringLiteral("Uno")); // the A typed into it above
    QTest::keyPress(a, Qt::Key_Down);
    // The key is still down here. The control passed in is compared with the focused one by its
    // text: "UNO" matches "Uno" without regard to case, while "dos" does not and gets 0.
    EXPECT_EQ(ControlWalkers::UserInputKey(b), 40) << "a control showing the active one's text";
    EXPECT_EQ(ControlWalkers::UserInputKey(c), 0);
    QTest::keyRelease(a, Qt::Key_Down);
}

TEST_F(WalkersTest, RegionOfAShapeTouchingTheRightEdge)
{
    QImage shape(6, 3, QImage::Format_RGB32);
    shape.fill(Qt::white);
    // The black run covers columns 3 to 5 and column 5 is the last one. No white pixel follows to
    // end it, so the run has to be closed at the edge of the picture.
    for (int x = 3; x < 6; ++x)
        shape.setPixelColor(x, 1, Qt::black);
    shape.setPixelColor(1, 2, Qt::black);
    const QRegion region = DrawnControls::RegionFromPicture(shape);
    EXPECT_EQ(region, QRegion(3, 1, 3, 1).united(QRegion(1, 2, 1, 1)));
    QImage blank(4, 4, QImage::Format_RGB32);
    // A picture of a single colour has no shape in it, even when that colour is not white.
    blank.fill(Qt::red);
    EXPECT_TRUE(DrawnControls::RegionFromPicture(blank).isEmpty());
}
