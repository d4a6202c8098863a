/*
 * Types into the fields of a shown DemoScreen and checks the text, colours, notices and events
 * that result. The fixture fixes the language and the clock before it makes the screen, because
 * completed dates and number formats depend on them. Keys go to whichever widget has the focus, so
 * a test calls focus() before type() or key(), and leave() to have the entry completed. Frame
 * events arrive only when tick() runs the timer's handler, and recordEvents() collects them in a
 * shared list. Two further parts check the addresses made from a field's text and the colour of a
 * combo whose list drops down.
 */
#include "CBox.h"
#include "CBoxPopups.h"
#include "ControlWalkers.h"
#include "DemoScreen.h"
#include "EntryClock.h"
#include "FrameFixture.h"
#include "CachingStyle.h"
#include "Frm.h"
#include "LocaleSettings.h"
#include "ScreenForm.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>

// The data-entry behaviour on a real screen: the demo card with a field of
// every suffix, typed into with the keyboard, its events raised by the
// frame's tick.
class FieldInputTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ado.setLang(QStringLiteral("es"));
        // F12 opens nothing unless a test connects its own openers: the
        // library's pop-ups are modal windows.
        CBoxPopups::setMacroOpener({});
        CBoxPopups::setCalendarOpener({});
        CBoxPopups::setCalculatorOpener({});
        // A date typed without its year takes it from this clock: "1203" becomes 12/03/2024.
        EntryClock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 20)));
        screen = std::make_unique<DemoScreen>();
        screen->resize(420, 720);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }
    void TearDown() override
    {
        // The openers are static and outlive the test. One set by a test may hold a reference to
        // that test's local list, so it must go before anything can call it again.
        CBoxPopups::setMacroOpener({});
        CBoxPopups::setCalendarOpener({});
        CBoxPopups::setCalculatorOpener({});
        screen.reset();
        EntryClock::setFixed(QDateTime());
        FrameFixture::TearDown();
    }

    template <class W = QLineEdit>
    W* field(const char* name)
    {
        // A wrong name is reported but does not end the test, and the callers use the pointer at
        // once. The name must be one that DemoScreen sets.
        W* w = screen->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void focus(QWidget* w)
    {
        // With the Tab reason a QLineEdit selects all its text, so the next key typed replaces
        // what it held.
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    // Types into the field that has the focus, as the keyboard would.
    void type(const QString& keys)
    {
        QTest::keyClicks(QApplication::focusWidget(), keys);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    }
    void leave()
    {
        // The button is a neutral place for the focus, so the field left behind completes its
        // text.
        screen->cmdAceptar->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    // Calls the timer's handler directly, so that a test decides what falls within one tick and
    // need not wait.
    void tick() { screen->frm()->TimerFrm_Timer(); }

    // The frame's events of the fields, as "event:control" from now on.
    void recordEvents()
    {
        // Delivers what is still pending from earlier steps before anything is connected, so the
        // list starts with later events. Call this once per test: a second call would connect
        // again and note each event twice.
        tick();
        Frm* frm = screen->frm();
        // Makes one slot per event, with the event's word built in; the control's name comes from
        // the signal.
        const auto note = [this](const char* event) {
            return [this, event](QString& name) { events << QString::fromLatin1(event) + QLatin1Char(':') + name; };
        };
        QObject::connect(frm, &Frm::evtClick, frm, note("Click"));
        QObject::connect(frm, &Frm::evtLostFocus, frm, note("LostFocus"));
        QObject::connect(frm, &Frm::evtButtonPressed, frm, note("ButtonPressed"));
        QObject::connect(frm, &Frm::evtComboItemFound, frm, note("ItemFound"));
        QObject::connect(frm, &Frm::evtDblClick, frm, [this] { events << QStringLiteral("DblClick"); });
    }

    std::unique_ptr<DemoScreen> screen;
    QStringList events;
};

TEST_F(FieldInputTest, EverySuffixFiltersWhileTypingAndCompletesOnLeaving)
{
    struct Typing
    {
        const char* field;
        const char* keys;
        const char* typed;
        const char* left;
    };
    // "typed" is the text before the focus leaves, "left" the text after. For example, hour 25 is
    // held at "23:" and completed to "23:00"; the minus in "12a-3" leaves nothing of the 12; the
    // third digit of "505" is refused; and the point in "57.1" is filled with zeros up to eight
    // digits, 57000001.
    const Typing cases[] = {
        {"txtAlta_LD", "12032024", "12/03/2024", "12/03/2024"},
        {"txtAlta_LD", "1203", "12/03/", "12/03/2024"},
        {"txtAlta_LD", "120324", "12/03/24", "12/03/2024"},
        {"txtCampo_SD", "032004", "03/2004", "03/2004"},
        {"txtCampo_HR", "1230", "12:30", "12:30"},
        {"txtCampo_HR", "25", "23:", "23:00"},
        {"txtCampo_NU", "12a-3", "-3", "-3"},
        {"txtCampo_PN", "99.5", "99,5", "99,50"},
        {"txtCampo_PN", "505", "50", "50,00"},
        {"txtCampo_PT", "1.2345", "1,234", "1,234"},
        {"txtCampo_MN", "12.5", "12,5", "12,50"},
        {"txtCampo_DE", "-7", "-7", "-7,00"},
        {"txtNombre_TX", "O'Brien", "O`Brien", "O`Brien"},
        {"txtCampo_HM", "Ana@Clinica.ES", "ana@clinica.es", "ana@clinica.es"},
        {"txtCampo_SC", "57.1", "57.1", "57000001"},
    };
    for (const Typing& t : cases) {
        SCOPED_TRACE(std::string(t.field) + " typed " + t.keys);
        QLineEdit* edit = field(t.field);
        edit->clear();
        focus(edit);
        type(QString::fromUtf8(t.keys));
        EXPECT_EQ(edit->text().toStdString(), std::string(t.typed));
        // Asked before leaving, so it is the typing itself that marks the field as changed.
        EXPECT_TRUE(ControlWalkers::DataChanged(edit));
        leave();
        EXPECT_EQ(edit->text().toStdString(), std::string(t.left));
    }
}

TEST_F(FieldInputTest, FieldsLookAndHelpByTheirStyle)
{
    QLineEdit* money = field("txtCampo_MN");
    EXPECT_TRUE(money->alignment() & Qt::AlignRight);
    // The screen sets no text here: the style alone gives an empty amount its "0,00".
    EXPECT_EQ(money->text(), QStringLiteral("0,00"));
    QLineEdit* mail = field("txtCampo_HM");
    EXPECT_TRUE(mail->font().underline());

    CBox* date = screen->frm()->CBox_Get(field("txtAlta_LD"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->style(), S_LD);
    EXPECT_EQ(date->sControlHelp, QStringLiteral("F12: Calendario"));
    // A new style keeps the help text when it sets none of its own.
    date->Style(QStringLiteral("NU"));
    EXPECT_EQ(date->style(), S_NU);
    EXPECT_EQ(date->sControlHelp, QStringLiteral("F12: Calendario"));

    // A list-only combo that takes no typing keeps its plain behaviour.
    auto* plainCombo = field<QComboBox>("cboTipo_SN");
    const QColor before = plainCombo->palette().color(QPalette::Base);
    focus(plainCombo);
    EXPECT_EQ(plainCombo->palette().color(QPalette::Base), before);

    QLineEdit* name = field("txtNombre_TX");
    focus(name);
    // This is the base colour of the field that has the focus. After leaving, the test asks only
    // that it is gone, since the normal colour depends on the palette.
    EXPECT_EQ(name->palette().color(QPalette::Base), QColor(192, 192, 255));
    leave();
    EXPECT_NE(name->palette().color(QPalette::Base), QColor(192, 192, 255));
}

TEST_F(FieldInputTest, ReturnMovesOnAsTabAndShiftReturnBack)
{
    QLineEdit* name = field("txtNombre_TX");
    QLineEdit* date = field("txtAlta_LD");
    focus(name);
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), date);
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), name);
    // Return serves here only to move, so it must not mark the field as changed.
    EXPECT_FALSE(ControlWalkers::DataChanged(name));

    // A field kept out of the tab order is passed over.
    focus(field("txtCampo_HW"));
    // txtCampo_FR was created between these two fields and is the one passed over.
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), field<QComboBox>("cboRaza_SR"));
}

TEST_F(FieldInputTest, FocusOnAnotherWindowIsNotLeavingTheField)
{
    QLineEdit* date = field("txtAlta_LD");
    date->clear();
    focus(date);
    type(QStringLiteral("1203"));
    // Starts after the typing, so that an event in the list could come only from the change of
    // window.
    recordEvents();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    tick();
    // Had the change of window counted as leaving, the year would already be filled in.
    EXPECT_EQ(date->text(), QStringLiteral("12/03/"));
    EXPECT_TRUE(events.isEmpty());
    leave();
    EXPECT_EQ(date->text(), QStringLiteral("12/03/2024"));
}

TEST(FieldAddresses, TheTextCannotAddPartsToTheAddress)
{
    struct Address
    {
        eCBoxStyle style;
        const char* text;
        const char* opened;
    };
    // In a mail address the question mark is escaped to %3F, so what follows cannot become header
    // fields; without it an ampersand is plain text. A web address keeps its query, but one with
    // an @ gives nothing, because a browser takes the part before it as a user name and goes to
    // the host after it. Blank text and styles without addresses give an empty result.
    const Address cases[] = {
        {S_HM, "ana@clinica.es", "mailto:ana@clinica.es"},
        {S_HM, "ana@clinica.es?bcc=otro@x.es", "mailto:ana@clinica.es%3Fbcc=otro@x.es"},
        {S_HM, "ana@clinica.es&body=x", "mailto:ana@clinica.es&body=x"},
        {S_HM, "  ", ""},
        {S_HW, "www.clinica.es", "http://www.clinica.es"},
        {S_HW, "www.clinica.es/citas?dia=3", "http://www.clinica.es/citas?dia=3"},
        {S_HW, "www.banco.es@otro.example", ""},
        {S_HW, "", ""},
        {S_TX, "www.clinica.es", ""},
    };
    for (const Address& a : cases) {
        SCOPED_TRACE(a.text);
        EXPECT_EQ(CBox::AddressOf(a.style, QString::fromUtf8(a.text)).toStdString(), std::string(a.opened));
    }
}

TEST_F(FieldInputTest, ArrowsStepValuesAndTheEventsReachTheScreen)
{
    QLineEdit* number = field("txtCampo_NU");
    focus(number);
    number->selectAll();
    type(QStringLiteral("5"));
    // Down raises the value and Up lowers it, by ten with Ctrl and by one without: 5, 15, 14.
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(number->text(), QStringLiteral("15"));
    key(Qt::Key_Up);
    EXPECT_EQ(number->text(), QStringLiteral("14"));

    recordEvents();
    QTest::mouseClick(number, Qt::LeftButton);
    tick();
    EXPECT_EQ(events, QStringList{QStringLiteral("Click:txtCampo_NU")});

    // A click and the loss of the focus within one tick: only the latter.
    events.clear();
    QTest::mouseClick(number, Qt::LeftButton);
    leave();
    tick();
    EXPECT_EQ(events, QStringList{QStringLiteral("LostFocus:txtCampo_NU")});

    events.clear();
    // A double click also sends ordinary presses and releases, yet no Click may be listed beside
    // it.
    QTest::mouseDClick(field("txtCampo_HM"), Qt::LeftButton);
    tick();
    EXPECT_EQ(events, QStringList{QStringLiteral("DblClick")});
}

TEST_F(FieldInputTest, ProgramWritesAreFormattedAtOnceAndLeaveTheFieldUnchanged)
{
    QLineEdit* money = field("txtCampo_MN");
    recordEvents();
    money->setText(QStringLiteral("12,5"));
    EXPECT_EQ(money->text(), QStringLiteral("12,50"));
    // Text set by the program is formatted like an entry but does not count as a change by the
    // user.
    EXPECT_FALSE(ControlWalkers::DataChanged(money));
    tick();
    // The field never had the focus: the program's write alone raises the event at the next tick.
    EXPECT_EQ(events, QStringList{QStringLiteral("LostFocus:txtCampo_MN")});
    money->setText(QString());
    EXPECT_EQ(money->text(), QStringLiteral("0,00"));
    // Text that is not a number falls back to zero here, unlike a wrong entry by the user, which
    // returns to the earlier value.
    money->setText(QStringLiteral("a'b"));
    EXPECT_EQ(money->text(), QStringLiteral("0,00"));
    QLineEdit* name = field("txtNombre_TX");
    name->setText(QStringLiteral("D'Angelo"));
    EXPECT_EQ(name->text(), QStringLiteral("D`Angelo"));
}

// A date that does not exist stays as typed, for correcting, and the
// notice names it; a date that exists is completed without one.
TEST_F(FieldInputTest, ADateThatDoesNotExistStaysForCorrectingWithANotice)
{
    addTranslation("Fecha no válida", "Invalid date");
    // The language decides the order of day and month: 31122026 is a date in "es", but in "en" it
    // would need a month 31. An incomplete date such as "12/0" is also left as it is. An empty
    // notice means that none may appear.
    const struct { const char* lang; const char* field; const char* keys; const char* left; const char* notice; } cases[] = {
        {"es", "txtAlta_LD", "31022003", "31/02/2003", "Fecha no válida: 31/02/2003"},
        {"en", "txtAlta_LD", "31122026", "31/12/2026", "Invalid date: 31/12/2026"},
        {"en", "txtAlta_LD", "02302026", "02/30/2026", "Invalid date: 02/30/2026"},
        {"es", "txtAlta_LD", "120", "12/0", "Fecha no válida: 12/0"},
        {"es", "txtCampo_SD", "132004", "13/2004", "Fecha no válida: 13/2004"},
        {"en", "txtAlta_LD", "12312026", "12/31/2026", ""},
        {"es", "txtAlta_LD", "31122026", "31/12/2026", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.keys);
        ado.setLang(QString::fromLatin1(c.lang));
        LocaleSettings::applyLanguage(QString::fromLatin1(c.lang));
        // Cleared in each round, or a notice from the row before could pass for this one's.
        screen->frm()->Sb_PanelText_Set(1, QString());
        QLineEdit* date = field(c.field);
        // A valid date in both languages. It shows that a wrong entry is kept and not replaced by
        // the value held before.
        date->setText(QStringLiteral("01/02/2003"));
        focus(date);
        type(QString::fromLatin1(c.keys));
        leave();
        EXPECT_EQ(date->text().toStdString(), std::string(c.left));
        EXPECT_EQ(screen->frm()->Sb_PanelText_Get(1).trimmed().toStdString(), std::string(c.notice));
    }
    // The loop changes the language for more than this screen, so it is set back whichever row
    // comes last.
    LocaleSettings::applyLanguage(QStringLiteral("es"));
    ado.setLang(QStringLiteral("es"));
}

// What the user pastes into a one-line field: line breaks become blanks,
// and a text longer than the field's column is cut to it with a notice,
// whichever way it comes in.
TEST_F(FieldInputTest, APasteThatDoesNotFitIsCutWithANoticeAndLineBreaksBecomeBlanks)
{
    QLineEdit* nif = field("txtDentro_TX");
    const QString long300 = QString(300, QLatin1Char('x'));
    // The field holds 50 characters, and what it already has counts: with "AB" and the caret
    // between the letters, 48 pasted ones fit. In the row of y and z, 40 letters and the blank
    // leave room for 9 more. The pair \r\n gives one blank, not two.
    const struct { const char* held; int caret; QString pasted; QString left; bool notice; } cases[] = {
        {"", 0, long300, QString(50, QLatin1Char('x')), true},
        {"AB", 1, long300, QStringLiteral("A") + QString(48, QLatin1Char('x')) + QStringLiteral("B"), true},
        {"", 0, QStringLiteral("Calle Mayor 3\r\n2º izquierda\nVigo"), QStringLiteral("Calle Mayor 3 2º izquierda Vigo"), false},
        {"", 0, QString(40, QLatin1Char('y')) + QStringLiteral("\n") + QString(40, QLatin1Char('z')),
         QString(40, QLatin1Char('y')) + QStringLiteral(" ") + QString(9, QLatin1Char('z')), true},
        {"", 0, QStringLiteral("cabe"), QStringLiteral("cabe"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted.left(20).toStdString());
        screen->frm()->Sb_PanelText_Set(1, QString());
        nif->setText(QString::fromUtf8(c.held));
        focus(nif);
        // Must follow focus(), which selects the whole text: placing the caret drops the
        // selection, and otherwise the paste would replace "AB".
        nif->setCursorPosition(c.caret);
        QApplication::clipboard()->setText(c.pasted);
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(nif->text().toStdString(), c.left.toStdString());
        const QString notice = screen->frm()->Sb_PanelText_Get(1).trimmed();
        EXPECT_EQ(notice.toStdString(),
                  c.notice ? "El texto pegado no cabe en el campo. Caracteres conservados: 50" : "");
    }
    // The menu's paste (no key in the field) is the user's as well.
    nif->clear();
    QApplication::clipboard()->setText(long300);
    nif->paste();
    EXPECT_EQ(nif->text().size(), 50);

    // Typing stops at the column's length, as it did; the program's own
    // text is cut without a notice.
    screen->frm()->Sb_PanelText_Set(1, QString());
    nif->setText(QString(49, QLatin1Char('a')));
    focus(nif);
    // Drops the selection made by the focus, so the letters are added at the end. Of "bcd" only
    // the b fits, as the 50th character.
    nif->end(false);
    type(QStringLiteral("bcd"));
    EXPECT_EQ(nif->text(), QString(49, QLatin1Char('a')) + QStringLiteral("b"));
    nif->setText(long300);
    EXPECT_EQ(nif->text().size(), 50);
    EXPECT_EQ(screen->frm()->Sb_PanelText_Get(1).trimmed(), QString());
}

TEST_F(FieldInputTest, WrongNumbersReturnToWhatTheFieldHeldAtFocus)
{
    QLineEdit* percent = field("txtCampo_PN");
    percent->setText(QStringLiteral("50"));
    EXPECT_EQ(percent->text(), QStringLiteral("50,00"));
    focus(percent);
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    // A paste is not filtered as typed keys are, so the wrong text stays visible until the focus
    // leaves.
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(percent->text(), QStringLiteral("abc"));
    leave();
    // Back to the value held when the focus came in, not to zero.
    EXPECT_EQ(percent->text(), QStringLiteral("50,00"));
}

TEST_F(FieldInputTest, KeysThatDoNotChangeTheField)
{
    QLineEdit* name = field("txtNombre_TX");
    focus(name);
    key(Qt::Key_F5);
    EXPECT_FALSE(ControlWalkers::DataChanged(name));
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(ControlWalkers::DataChanged(name));
    // F12 marks the field as changed even though no opener is connected in this test.
    key(Qt::Key_F12);
    EXPECT_TRUE(ControlWalkers::DataChanged(name));
}

TEST_F(FieldInputTest, F12OpensThePopUpOfTheField)
{
    QStringList opened;
    const auto recorder = [&opened](const char* tool) {
        // The inner function keeps a reference to the local list, so it may be called only while
        // this test runs; TearDown() removes it afterwards.
        return [&opened, tool](QWidget* form, QWidget* field) {
            opened << QString::fromLatin1(tool) + QLatin1Char(':') + field->objectName() + QLatin1Char(':')
                          + form->objectName();
        };
    };
    CBoxPopups::setMacroOpener(recorder("macro"));
    CBoxPopups::setCalendarOpener(recorder("calendar"));
    CBoxPopups::setCalculatorOpener(recorder("calculator"));
    // Four fields but three entries expected: F12 opens nothing for the NU field.
    for (const char* name : {"txtNombre_TX", "txtAlta_LD", "txtCampo_MN", "txtCampo_NU"}) {
        focus(field(name));
        key(Qt::Key_F12);
    }
    EXPECT_EQ(opened, (QStringList{QStringLiteral("macro:txtNombre_TX:DemoScreen"),
                                   QStringLiteral("calendar:txtAlta_LD:DemoScreen"),
                                   QStringLiteral("calculator:txtCampo_MN:DemoScreen")}));
}

TEST_F(FieldInputTest, ComboSearchesItsListWhileTyping)
{
    auto* breed = field<QComboBox>("cboRaza_SR");
    breed->addItems({QStringLiteral("Beagle"), QStringLiteral("Caniche"), QStringLiteral("Galgo")});
    // No item is selected and the text is empty, so a match can come only from the letters typed.
    breed->setCurrentIndex(-1);
    breed->setEditText(QString());
    focus(breed);
    recordEvents();
    type(QStringLiteral("ca"));
    EXPECT_EQ(breed->currentText(), QStringLiteral("Caniche"));
    tick();
    // Both letters fall within one tick, and the find is reported once.
    EXPECT_EQ(events, QStringList{QStringLiteral("ItemFound:cboRaza_SR")});
}

TEST_F(FieldInputTest, DrawnButtonPressedAndReleasedOutsideIsPressed)
{
    PictureBox* button = screen->pGuardar;
    focus(button);
    recordEvents();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // The point lies outside the button. The press has already counted, so releasing elsewhere
    // does not take it back.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-50, -50));
    tick();
    EXPECT_EQ(events, QStringList{QStringLiteral("ButtonPressed:pGuardar_BT")});

    events.clear();
    // Space presses the drawn button as the mouse does, which is why it was given the focus.
    key(Qt::Key_Space);
    tick();
    EXPECT_EQ(events, QStringList{QStringLiteral("ButtonPressed:pGuardar_BT")});
}

namespace {

using ComboListTest = FrameFixture;

// The base colours a widget is given, in their order.
class BaseColours : public QObject
{
public:
    explicit BaseColours(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends this event once the new palette is in place, so palette() already gives the new
        // colour. Noting each change also catches a colour that is soon replaced.
        if (event->type() == QEvent::PaletteChange)
            seen.append(static_cast<QWidget*>(watched)->palette().color(QPalette::Base));
        // False lets the event go on to the widget, which is only watched here.
        return false;
    }
    QList<QColor> seen;
};

} // namespace

// A combo's list is made on its first drop-down or already by the combo's
// set-up; either way the field is painted active when the list shows.
TEST_F(ComboListTest, AComboIsPaintedActiveWhenItsListDropsDown)
{
    // A change of the application's style makes every combo's list: the
    // style is in place before the combos are made, as in a program.
    CachingStyle::Install();
    ScreenWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    QComboBox* combos[2] = {new QComboBox(&screen), new QComboBox(&screen)};
    combos[0]->setObjectName(QStringLiteral("cboTarifa_TX"));
    combos[1]->setObjectName(QStringLiteral("cboLenguaje_TX"));
    // One combo is list-only and the other can be typed in, so both kinds are tried.
    combos[1]->setEditable(true);
    for (QComboBox* combo : combos) {
        combo->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        layout->addWidget(combo);
    }
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    const QColor active(192, 192, 255);
    for (QComboBox* combo : combos) {
        // Created just before the list opens, so colours given during the set-up are not counted.
        // It goes at the end of each round, and Qt then removes its filter from the combo.
        BaseColours colours(combo);
        combo->showPopup();
        // Looks through all the colours seen and not just the last, since the field may be
        // repainted again while the list is opening.
        EXPECT_TRUE(colours.seen.contains(active)) << combo->objectName().toStdString();
        combo->hidePopup();
    }
}
