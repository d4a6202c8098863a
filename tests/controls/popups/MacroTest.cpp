/*
 * Drives the modal Macro window over a line edit and a combo box, and checks both the text it
 * leaves in the target and what it saves. The fixture seeds the store before a window opens. Each
 * test then hands its steps to open(), which runs them while the window is up and returns once it
 * has closed, so the target and the store are checked afterwards.
 */
#include "Macro.h"
#include "FrameFixture.h"
#include "PopupTestSupport.h"

#include "MacroStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

class MacroTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        store().write(0, QStringLiteral("Vacuna anual"));
        store().write(1, QStringLiteral("0"));
        store().write(100, QStringLiteral("cien"));
        screen.show();
    }

    // ShowForField blocks until the window closes, so act is run from a timer meanwhile. Whatever
    // act does has to end with the window closed, by Insert, Escape or addMacro; otherwise the
    // guard in whileModal closes it and fails the test.
    void open(QWidget* target, const std::function<void(Macro*)>& act)
    {
        whileModal<Macro>(act, [&] { Macro::ShowForField(&screen, target); });
    }

    // Builds a new store on the same path at each call, so a check made after the window has
    // closed does not lean on an object the test filled earlier.
    MacroStore store() const { return MacroStore(iniPath); }
    ScreenWidget screen;
    // Must stay declared after screen: members are initialised in order of declaration, and the
    // field needs its parent built. The screen also deletes it.
    QLineEdit* field = new QLineEdit(&screen);
};

TEST_F(MacroTest, InsertAddsTheFocusedMacroAtTheEndOfTheField)
{
    // The trailing blank of "Perro " must not be doubled, and an empty field must not gain a
    // leading one. The cursor is put at 0 to show that the text goes to the end all the same.
    const std::pair<const char*, const char*> cases[] = {{"Perro ", "Perro Vacuna anual"}, {"", "Vacuna anual"}};
    for (const auto& [before, after] : cases) {
        field->setText(QString::fromUtf8(before));
        field->setCursorPosition(0);
        open(field, [&](Macro* macro) {
            EXPECT_EQ(macro->row(0)->toPlainText(), QStringLiteral("Vacuna anual"));
            EXPECT_TRUE(macro->row(1)->toPlainText().isEmpty()) << "a macro of 0 is empty";
            EXPECT_TRUE(macro->row(0)->hasFocus());
            QTest::keyClick(macro->row(0), Qt::Key_Insert);
        });
        EXPECT_EQ(field->text(), QString::fromUtf8(after));
        EXPECT_EQ(field->selectedText(), field->text());
    }
    // an empty macro leaves the field without its trailing blanks
    field->setText(QStringLiteral("Gato  "));
    open(field, [&](Macro* macro) { macro->addMacro(1); });
    EXPECT_EQ(field->text(), QStringLiteral("Gato"));

    // a combo box takes it in its text
    auto* combo = new QComboBox(&screen);
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("Consulta"));
    open(combo, [&](Macro* macro) { macro->addMacro(0); });
    EXPECT_EQ(combo->currentText(), QStringLiteral("Consulta Vacuna anual"));
}

TEST_F(MacroTest, PagesGoFrom00To101AndEveryChangeSavesThePage)
{
    open(field, [&](Macro* macro) {
        QTest::keyClick(macro->row(0), Qt::Key_PageUp);
        EXPECT_EQ(macro->pageStart(), 0);
        macro->row(2)->setPlainText(QStringLiteral("pegado\ncon dos líneas"));
        QTest::keyClick(macro->row(2), Qt::Key_PageDown);
        EXPECT_EQ(macro->pageStart(), 6);
        EXPECT_EQ(macro->number(0)->text(), QStringLiteral("06"));
        // A page has six rows, so 20 steps from 6 would reach 126. Paging stops at 96 instead,
        // where the last row is 96 + 5 = 101 and macro 100 sits in row 4.
        for (int i = 0; i < 20; ++i)
            macro->nextPage();
        EXPECT_EQ(macro->pageStart(), 96);
        EXPECT_EQ(macro->number(5)->text(), QStringLiteral("101"));
        EXPECT_EQ(macro->row(4)->toPlainText(), QStringLiteral("cien"));
        macro->row(5)->setPlainText(QStringLiteral("la última"));
        EXPECT_TRUE(macro->row(0)->hasFocus());
        QTest::keyClick(macro->row(0), Qt::Key_Escape); // closing saves the page
    });
    EXPECT_EQ(store().read(2), QStringLiteral("pegado\ncon dos líneas"));
    EXPECT_EQ(store().read(101), QStringLiteral("la última"));
    EXPECT_EQ(store().read(1), QString()) << "every save writes all six keys";

    // the window opens on the first page whatever was shown last
    open(field, [&](Macro* macro) {
        EXPECT_EQ(macro->pageStart(), 0);
        EXPECT_EQ(macro->row(2)->toPlainText(), QStringLiteral("pegado\ncon dos líneas"));
        // Return moves to the next row rather than typing a line break
        macro->row(3)->setFocus();
        QTest::keyClick(macro->row(3), Qt::Key_Return);
        EXPECT_TRUE(macro->row(4)->hasFocus());
        QTest::keyClick(macro->row(4), Qt::Key_Escape);
    });
}

} // namespace
