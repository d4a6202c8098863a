#include "EntryClock.h"
#include "FrameFixture.h"
#include "MControls.h"
#include "TextControl.h"

#include "LocaleSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

// The key filters, each as a table of (text in the field, selection, key)
// and what the field holds afterwards, and whether the key was consumed.
// A key that is not consumed is then processed as the line edit would:
// the character replaces the selection or goes in at the caret.

namespace {

class KeyFiltersTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ado.setLang(QStringLiteral("es"));
        LocaleSettings::resetToDefaults();
        EntryClock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 20)));
    }
    void TearDown() override
    {
        EntryClock::setFixed(QDateTime());
        LocaleSettings::resetToDefaults();
        FrameFixture::TearDown();
    }

    // A field holding the text with the selection given (start, length);
    // a length of 0 puts the caret at start, -1 at the end.
    void prepare(const QString& text, int selStart = -1, int selLength = 0)
    {
        edit.setText(text);
        if (selStart < 0)
            edit.setCursorPosition(int(text.size()));
        else if (selLength == 0)
            edit.setCursorPosition(selStart);
        else
            edit.setSelection(selStart, selLength);
    }

    QLineEdit edit;
};

using CharFilter = std::function<void(TextControl&, qint16&)>;

struct CharCase
{
    const char* filter;
    const char* text;
    int selStart;
    int selLength;
    int key;
    const char* expected;
    bool consumed;
};

CharFilter charFilter(const std::string& name)
{
    if (name == "integer")
        return [](TextControl& c, qint16& k) { KeyFilterInteger(c, k, true); };
    if (name == "integer-no-minus")
        return [](TextControl& c, qint16& k) { KeyFilterInteger(c, k, false); };
    if (name == "money")
        return [](TextControl& c, qint16& k) { KeyFilterMoney(c, true, k); };
    if (name == "decimal2")
        return [](TextControl& c, qint16& k) { KeyFilterDecimal2(c, true, k); };
    if (name == "decimal3")
        return [](TextControl& c, qint16& k) { KeyFilterDecimal3(c, true, k); };
    if (name == "time")
        return [](TextControl& c, qint16& k) { KeyFilterTime(c, k, kfs_KeyPress); };
    if (name == "date")
        return [](TextControl& c, qint16& k) { KeyFilterDate(c, k, kfs_KeyPress, true); };
    if (name == "month")
        return [](TextControl& c, qint16& k) { KeyFilterDate(c, k, kfs_KeyPress, false); };
    if (name == "max3")
        return [](TextControl& c, qint16& k) { KeyFilterMaxLength(c, k, 3); };
    return {};
}

} // namespace

TEST_F(KeyFiltersTest, TypedCharactersByFilter)
{
    const int bs = 8;
    const CharCase cases[] = {
        // whole numbers
        {"integer", "12", -1, 0, '3', "123", false},
        {"integer", "12", -1, 0, 'a', "12", true},
        {"integer", "12", -1, 0, '-', "-", false},
        {"integer-no-minus", "12", -1, 0, '-', "12", true},
        {"integer", "214748364", -1, 0, '6', "2147483646", false},
        {"integer", "214748364", -1, 0, '7', "214748364", true},
        // a digit in front that would overflow, and the negative limit
        {"integer", "214748365", 0, 0, '9', "214748365", true},
        {"integer", "-214748364", -1, 0, '7', "-214748364", true},
        {"integer", "-214748364", -1, 0, '6', "-2147483646", false},
        {"integer", "9999999999", 0, 10, '5', "5", false},
        {"integer", "12", -1, 0, bs, "1", false},
        // money
        {"money", "12", -1, 0, '.', "12,", false},
        {"money", "12,5", -1, 0, ',', "12,5", true},
        {"money", "", -1, 0, ',', "", true},
        {"money", "12", -1, 0, '/', "12", true},
        {"money", "12", -1, 0, 'x', "12", true},
        {"money", "", -1, 0, '-', "-", false},
        {"money", "0", -1, 0, '-', "0-", false},
        {"money", "12", 0, 2, '-', "-", false},
        {"money", "12", -1, 0, '-', "12", true},
        {"money", "-5", 0, 0, '-', "-5", true},
        {"money", "12,345", -1, 0, '6', "12,3456", false},
        {"money", "12", 0, 2, '7', "7", false},
        // at most 100, two decimals
        {"decimal2", "100", -1, 0, ',', "100", true},
        {"decimal2", "99", -1, 0, ',', "99,", false},
        {"decimal2", "50", -1, 0, '5', "50", true},
        {"decimal2", "10", -1, 0, '0', "100", false},
        {"decimal2", "12,34", -1, 0, '5', "12,34", true},
        {"decimal2", "12,3", -1, 0, '4', "12,34", false},
        {"decimal2", "12,5", -1, 0, '-', "-", false},
        {"decimal2", "", -1, 0, ',', "", true},
        {"decimal2", "12", -1, 0, '.', "12,", false},
        // a digit in front of the comma that would take it beyond 99
        {"decimal2", "99,5", 0, 0, '9', "99,5", true},
        {"decimal2", "9,5", 0, 0, '1', "19,5", false},
        {"decimal2", "50", 0, 0, '1', "50", true},
        {"decimal2", "5", 0, 1, '8', "8", false},
        {"decimal3", "1,23", -1, 0, '4', "1,234", false},
        {"decimal3", "1,234", -1, 0, '5', "1,234", true},
        // time and date: digits only, the separators are written for the user
        {"time", "12:3", -1, 0, '0', "12:30", false},
        {"time", "12:30", -1, 0, '1', "12:30", true},
        {"time", "12", -1, 0, ':', "12", true},
        {"time", "12:30", -1, 0, bs, "12:3", false},
        {"date", "12/03/202", -1, 0, '4', "12/03/2024", false},
        {"date", "12/03/2024", -1, 0, '1', "12/03/2024", true},
        {"date", "12", -1, 0, '/', "12", true},
        {"month", "03/200", -1, 0, '4', "03/2004", false},
        {"month", "03/2004", -1, 0, '1', "03/2004", true},
        // at most three characters; a selection does not make room
        {"max3", "ab", -1, 0, 'c', "abc", false},
        {"max3", "abc", -1, 0, 'd', "abc", true},
        {"max3", "abc", 0, 3, 'd', "abc", true},
        {"max3", "abc", -1, 0, bs, "ab", false},
    };
    for (const CharCase& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " on \"" + c.text + "\" key " + std::to_string(c.key));
        prepare(QString::fromUtf8(c.text), c.selStart, c.selLength);
        TextControl control(&edit);
        qint16 key = c.key;
        charFilter(c.filter)(control, key);
        if (key == 8)
            edit.backspace();
        else if (key != 0)
            edit.insert(QString(QChar(ushort(key))));
        EXPECT_EQ(edit.text().toStdString(), std::string(c.expected));
        EXPECT_EQ(key == 0, c.consumed);
    }
}

namespace {

struct StepCase
{
    const char* filter;
    qint16 step;
    const char* text;
    int selStart;
    int selLength;
    int key;
    const char* expected;
    bool consumed;
};

} // namespace

TEST_F(KeyFiltersTest, KeyDownAndKeyUpStepsOfDatesAndTimes)
{
    const StepCase cases[] = {
        {"time", kfs_KeyUp, "25", -1, 0, '5', "23:", false},
        {"time", kfs_KeyUp, "24", -1, 0, '4', "23:", false},
        {"time", kfs_KeyUp, "12", -1, 0, '2', "12:", false},
        {"time", kfs_KeyUp, "12:75", -1, 0, '5', "12:59", false},
        {"time", kfs_KeyUp, "1", -1, 0, 8, "1", false},
        {"time", kfs_KeyDown, "12:30", 0, 5, '4', "", false},
        {"time", kfs_KeyDown, "12:30", 0, 5, 'A', "12:30", true},
        {"time", kfs_KeyDown, "12:30", 0, 5, 9, "12:30", false},
        {"time", kfs_KeyDown, "12", -1, 0, '3', "12:", false},
        {"date", kfs_KeyDown, "12/03/2024", -1, 0, '5', "", false},
        {"date", kfs_KeyDown, "12/03/2024", -1, 0, 9, "12/03/2024", false},
        {"date", kfs_KeyDown, "12/0", -1, 0, 'A', "12/0", true},
        {"date", kfs_KeyDown, "12/03", -1, 0, '2', "12/03/", false},
        {"date", kfs_KeyDown, "12/03/2024", 0, 10, 37, "12/03/2024", false},
        {"date", kfs_KeyDown, "12/0", 0, 4, 'A', "12/0", true},
        {"date", kfs_KeyDown, "12/0", 0, 4, '1', "", false},
        {"date", kfs_KeyUp, "12", -1, 0, '2', "12/", false},
        {"date", kfs_KeyUp, "12/03", -1, 0, '3', "12/03/", false},
        {"date", kfs_KeyUp, "12", -1, 0, 8, "12", false},
        {"month", kfs_KeyUp, "03", -1, 0, '3', "03/", false},
        {"month", kfs_KeyUp, "03/20", -1, 0, '0', "03/20", false},
        // a month and a two-digit year is no complete month: the year goes on
        {"month", kfs_KeyDown, "03/20", -1, 0, '0', "03/20", false},
        {"month", kfs_KeyDown, "03/2004", -1, 0, '1', "", false},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " step " + std::to_string(c.step) + " on \"" + c.text + "\" key "
                     + std::to_string(c.key));
        prepare(QString::fromUtf8(c.text), c.selStart, c.selLength);
        TextControl control(&edit);
        qint16 key = c.key;
        if (std::string(c.filter) == "time")
            KeyFilterTime(control, key, c.step);
        else
            KeyFilterDate(control, key, c.step, std::string(c.filter) == "date");
        EXPECT_EQ(edit.text().toStdString(), std::string(c.expected));
        EXPECT_EQ(key == 0, c.consumed);
    }
}

TEST_F(KeyFiltersTest, TypingADateOrATimeWritesTheSeparators)
{
    struct Typing
    {
        bool time;
        bool fullForm;
        const char* keys;
        const char* expected;
    };
    const Typing cases[] = {
        {false, true, "12032024", "12/03/2024"},
        // with a complete date in the field, a digit starts a new one
        {false, true, "120320241", "1"},
        {false, false, "032004", "03/2004"},
        {true, false, "1230", "12:30"},
        {true, false, "25", "23:"},
        {true, false, "123045", "12:30"},
    };
    for (const Typing& t : cases) {
        SCOPED_TRACE(t.keys);
        prepare(QString());
        TextControl control(&edit);
        for (const char* k = t.keys; *k; ++k) {
            const auto step = [&](qint16 s, qint16& key) {
                if (t.time)
                    KeyFilterTime(control, key, s);
                else
                    KeyFilterDate(control, key, s, t.fullForm);
            };
            qint16 down = *k;
            step(kfs_KeyDown, down);
            qint16 typed = *k;
            step(kfs_KeyPress, typed);
            if (typed)
                edit.insert(QString(QChar(ushort(typed))));
            qint16 up = *k;
            step(kfs_KeyUp, up);
        }
        EXPECT_EQ(edit.text().toStdString(), std::string(t.expected));
    }
}

TEST_F(KeyFiltersTest, LeavingCompletesOrEmpties)
{
    struct Leaving
    {
        const char* filter;
        const char* text;
        const char* expected;
        bool written;
    };
    const Leaving cases[] = {
        {"time", "12:", "12:00", true},
        {"time", "9", "", false},
        {"time", "00:00", "", false},
        {"time", "09:30", "09:30", true},
        {"time", "24:30", "", false},
        {"time", "12:60", "", false},
        {"date", "12/03/24", "12/03/2024", true},
        {"date", "12/03/2024", "12/03/2024", true},
        {"date", "31/02/2024", "", false},
        // a day and month: that day of this year, not a month
        {"date", "12/03", "12/03/2024", true},
        {"date", "12/03/", "12/03/2024", true},
        {"date", "31/02", "", false},
        {"date", "12/2003", "", false},
        {"date", "1", "", false},
        {"month", "12/03", "12/2003", true},
        {"month", "12/2003", "12/2003", true},
        {"month", "13/2003", "", false},
        {"money", "12,5", "12,50", true},
        {"money", "-", "0,00", true},
        {"money", "", "0,00", true},
        {"money", "abc", "0,00", true},
        {"decimal2", "5", "5,00", true},
        {"decimal2", "", "", true},
        {"decimal2", "abc", "abc", false},
        {"decimal3", "12,5", "12,500", true},
        {"decimal2", "1,005", "1,01", true},
    };
    for (const Leaving& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " leaving \"" + c.text + "\"");
        prepare(QString::fromUtf8(c.text));
        TextControl control(&edit);
        qint16 none = 0;
        bool written = false;
        const std::string filter = c.filter;
        if (filter == "time")
            written = KeyFilterTime(control, none, kfs_Leaving);
        else if (filter == "date" || filter == "month")
            written = KeyFilterDate(control, none, kfs_Leaving, filter == "date");
        else if (filter == "money")
            written = KeyFilterMoney(control, false, none);
        else if (filter == "decimal2")
            written = KeyFilterDecimal2(control, false, none);
        else
            written = KeyFilterDecimal3(control, false, none);
        EXPECT_EQ(edit.text().toStdString(), std::string(c.expected));
        EXPECT_EQ(written, c.written);
    }
}

TEST_F(KeyFiltersTest, DatesInEnglishPutTheMonthFirst)
{
    ado.setLang(QStringLiteral("en"));
    LocaleSettings::applyLanguage(QStringLiteral("en"));
    prepare(QStringLiteral("03/12"));
    TextControl control(&edit);
    qint16 none = 0;
    EXPECT_TRUE(KeyFilterDate(control, none, kfs_Leaving, true));
    EXPECT_EQ(edit.text(), QStringLiteral("03/12/2024"));
    qint16 down = 40;
    edit.clear();
    ArrowKeyStep(control, ask_Date, down, 0);
    EXPECT_EQ(edit.text(), QStringLiteral("06/15/2024"));
}

TEST_F(KeyFiltersTest, ArrowStepsByKind)
{
    struct Arrow
    {
        qint16 kind;
        const char* name;
        const char* text;
        int key;
        qint16 shift;
        const char* expected;
    };
    const int up = 38;
    const qint16 down = 40;
    const Arrow cases[] = {
        {ask_Integer, "txt_NU", "0", up, 0, "0"},
        {ask_Integer, "txt_NU", "5", down, 2, "15"},
        {ask_Integer, "txt_NU", "", down, 0, "1"},
        {ask_Integer, "txt_NU", "5", up, 0, "4"},
        {ask_Decimal, "txt_MN", "12,50", down, 0, "13,50"},
        {ask_Decimal, "txt_MN", "12,50", down, 2, "12,60"},
        {ask_Decimal, "txt_DE", "12,50", down, 0, "13,5"},
        {ask_Decimal, "txt_MN", "0,05", up, 2, "0"},
        {ask_Date, "txt_LD", "31/03/2003", up, 2, "28/02/2003"},
        {ask_Date, "txt_LD", "31/12/2003", down, 0, "01/01/2004"},
        {ask_Date, "txt_LD", "", down, 0, "15/06/2024"},
        {ask_Date, "txt_LD", "31/03/2003", up, 1, "31/03/2003"},
        {ask_Time, "txt_HR", "23:59", down, 0, "00:00"},
        {ask_Time, "txt_HR", "00:00", up, 0, "23:59"},
        {ask_Time, "txt_HR", "10:59", down, 0, "11:00"},
        {ask_Time, "txt_HR", "11:00", up, 0, "10:59"},
        {ask_Time, "txt_HR", "9:05", down, 0, "09:06"},
        {ask_Time, "txt_HR", "00:30", up, 2, "23:30"},
        {ask_Time, "txt_HR", "23:30", down, 2, "00:30"},
        {ask_Time, "txt_HR", "", up, 2, "23:00"},
        {ask_Time, "txt_HR", "", down, 0, "10:20"},
        {ask_Time, "txt_HR", "10:20", down, 1, "10:20"},
    };
    for (const Arrow& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " \"" + c.text + "\" key " + std::to_string(c.key) + " shift "
                     + std::to_string(c.shift));
        edit.setObjectName(QString::fromUtf8(c.name));
        prepare(QString::fromUtf8(c.text));
        TextControl control(&edit);
        qint16 key = c.key;
        ArrowKeyStep(control, c.kind, key, c.shift);
        EXPECT_EQ(edit.text().toStdString(), std::string(c.expected));
        EXPECT_EQ(key, 0);
        EXPECT_EQ(edit.selectedText(), edit.text());
    }

    // Other keys are left alone.
    prepare(QStringLiteral("5"));
    TextControl control(&edit);
    qint16 left = 37;
    ArrowKeyStep(control, ask_Integer, left, 0);
    EXPECT_EQ(left, 37);
    EXPECT_EQ(edit.text(), QStringLiteral("5"));
}

TEST(KeyFiltersFocus, ReturnMovesAsTabAndShiftReturnBack)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* hidden = new QLineEdit(&window);
    auto* second = new QComboBox(&window);
    second->setEditable(true);
    auto* label = new QLabel(QStringLiteral("x"), &window);
    auto* third = new QLineEdit(&window);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(hidden), static_cast<QWidget*>(second),
                       static_cast<QWidget*>(label), static_cast<QWidget*>(third)})
        layout->addWidget(w);
    hidden->hide();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();

    qint16 key = 13;
    SendTabKey(first, key, true, Qt::NoModifier);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(second->hasFocus());

    key = 13;
    SendTabKey(second, key, true, Qt::NoModifier);
    EXPECT_TRUE(third->hasFocus());

    key = 13;
    SendTabKey(third, key, true, Qt::ShiftModifier);
    EXPECT_TRUE(second->hasFocus());

    key = 13;
    SendTabKey(second, key, false, Qt::NoModifier);
    EXPECT_EQ(key, 13);
    EXPECT_TRUE(second->hasFocus());

    key = 'a';
    SendTabKey(second, key, true, Qt::NoModifier);
    EXPECT_EQ(key, 'a');
}

TEST(KeyFiltersLists, SelectItemByTextOrItemData)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("Perro"), qint64(7));
    combo.addItem(QStringLiteral("  Gato "), qint64(12));
    combo.setCurrentIndex(-1);

    EXPECT_FALSE(ListSelectItem(&combo, QString()));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_TRUE(ListSelectItem(&combo, QStringLiteral("12")));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_TRUE(ListSelectItem(&combo, QStringLiteral("perro ")));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_TRUE(ListSelectItem(&combo, QStringLiteral("gato")));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_FALSE(ListSelectItem(&combo, QStringLiteral("Loro")));
    EXPECT_EQ(combo.currentIndex(), 1);

    QListWidget empty;
    EXPECT_FALSE(ListSelectItem(&empty, QStringLiteral("x")));
}

TEST(KeyFiltersText, ComboAndLabelThroughTheAdaptor)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.setObjectName(QStringLiteral("cbo_TX"));
    TextControl c(&combo);
    c.setText(QStringLiteral("abc"));
    c.select(1, 2);
    EXPECT_EQ(c.Name(), QStringLiteral("cbo_TX"));
    EXPECT_EQ(c.SelStart(), 1);
    EXPECT_EQ(c.SelLength(), 2);
    EXPECT_EQ(c.textAfterTyping('x'), QStringLiteral("ax"));
    EXPECT_EQ(c.textAfterTyping(8), QStringLiteral("a"));

    QLabel label;
    TextControl l(&label);
    l.setText(QStringLiteral("12,5"));
    qint16 none = 0;
    KeyFilterMoney(l, false, none);
    EXPECT_EQ(label.text(), QStringLiteral("12,50"));
}
