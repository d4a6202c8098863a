/*
 * Opens the calendar window from a screen and checks the month it starts on, the date it writes
 * and what it tells the screen that owns it. The steps run while the window is modal, and the
 * field is compared after it has closed. On each month shown the owner's CalendarMonthChanged is
 * called, and the owner answers by marking days through its frame's FormCalend. The session's
 * language decides the order of day and month in the field and the names in the month list.
 */
#include "Calend.h"
#include "FrameFixture.h"
#include "PopupTestSupport.h"

#include "Frm.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A screen that marks days of every month the calendar shows.
class OwnerScreen : public ScreenWidget
{
    Q_OBJECT
public:
    // One entry for each call, holding the month as a number and the year as text, for instance
    // {8, "2024"}.
    QList<QVariantList> monthsShown;
    // No test calls this directly. Q_OBJECT and Q_INVOKABLE make it callable by name through the
    // meta-object, so its name and its parameter are part of the contract.
    Q_INVOKABLE void CalendarMonthChanged(const QVariantList& monthAndYear)
    {
        monthsShown << monthAndYear;
        // FormCalend has to be set before the first notice, or the day of the opening month would
        // stay unmarked. The cast gives null when no calendar is there, and then nothing is
        // marked.
        if (auto* calend = qobject_cast<Calend*>(frm()->FormCalend.data()))
            calend->DayColorsAndText_ByDay(QStringLiteral("5"), QStringLiteral("Cita"), QStringLiteral("255"));
    }
};

class CalendTest : public FrameFixture
{
protected:
    QPushButton* cellOfDay(Calend* calend, int day)
    {
        const int index = calend->grid().cellOfDay(day);
        // The grid answers kCells for a day the month lacks. That is turned into null here, which
        // the tests assert on before they click or read.
        return index < CalendGrid::kCells ? calend->dayCell(index) : nullptr;
    }
};

// The same day is read and written in both orders: "es" has 15/08/2024 become 20/08/2024, and "en"
// has 08/15/2024 become 08/20/2024. A day above 12 can't be mistaken for a month.
TEST_F(CalendTest, F12OpensOnTheFieldsDateAndAClickWritesTheDayInTheSessionsOrder)
{
    struct Case
    {
        const char* lang;
        const char* field;
        const char* written;
    };
    const Case cases[] = {{"es", "15/08/2024", "20/08/2024"}, {"en", "08/15/2024", "08/20/2024"}};
    for (const Case& c : cases) {
        // Set before the screen and its field are built, so the whole case runs in one language.
        ado.setLang(QString::fromLatin1(c.lang));
        ScreenWidget screen;
        auto* field = new QLineEdit(QString::fromLatin1(c.field), &screen);
        field->setObjectName(QStringLiteral("txtFecha_LD"));
        screen.show();
        whileModal<Calend>(
            [&](Calend* calend) {
                EXPECT_EQ(calend->shownMonth(), 8);
                EXPECT_EQ(calend->shownYear(), 2024);
                for (int i = 0; i < CalendGrid::kCells; ++i)
                    EXPECT_FALSE(calend->grid().cell(i).background.has_value()) << "no day is marked";
                QPushButton* cell = cellOfDay(calend, 20);
                // A failed ASSERT leaves this lambda alone. The test goes on after whileModal.
                ASSERT_TRUE(cell);
                QTest::mouseClick(cell, Qt::LeftButton);
            },
            [&] {
                // The key is meant for the field that has the focus, as when a user presses F12 in
                // it.
                field->setFocus();
                QTest::keyClick(field, Qt::Key_F12);
            });
        EXPECT_EQ(field->text(), QString::fromLatin1(c.written)) << c.lang;
        EXPECT_EQ(field->selectedText(), field->text());
    }
}

// A text that is no date is not an error: the window opens on the current month, and Escape leaves
// the text untouched.
TEST_F(CalendTest, EscapeLeavesTheFieldAsItWasAndAFieldWithoutADateOpensOnToday)
{
    ScreenWidget screen;
    auto* field = new QLineEdit(QStringLiteral("no es fecha"), &screen);
    screen.show();
    whileModal<Calend>(
        [&](Calend* calend) {
            EXPECT_EQ(calend->shownMonth(), QDate::currentDate().month());
            EXPECT_EQ(calend->shownYear(), QDate::currentDate().year());
            QTest::keyClick(calend, Qt::Key_Escape);
        },
        [&] { Calend::ShowForField(&screen, field); });
    EXPECT_EQ(field->text(), QStringLiteral("no es fecha"));
}

TEST_F(CalendTest, TheOwnerIsToldOfEveryMonthAndMarksItsDays)
{
    ado.setLang(QStringLiteral("es"));
    OwnerScreen owner;
    auto* field = new QLineEdit(&owner);
    owner.show();
    whileModal<Calend>(
        [&](Calend* calend) {
            // The opening itself already counts as a month shown, so there is one notice before
            // anything is changed.
            ASSERT_EQ(owner.monthsShown.size(), 1);
            EXPECT_EQ(owner.monthsShown.last(), QVariantList({8, QStringLiteral("2024")}));
            EXPECT_EQ(owner.frm()->FormCalend.data(), calend);
            QPushButton* fifth = cellOfDay(calend, 5);
            ASSERT_TRUE(fifth);
            // The button separates day and text with "\n", while the grid's own caption uses
            // "\r\n".
            EXPECT_EQ(fifth->text(), QStringLiteral("05\nCita"));
            EXPECT_EQ(calend->grid().cell(calend->grid().cellOfDay(5)).background, QColor(Qt::red));

            // only the year changes: the same month of the new year
            calend->findChild<QComboBox*>(QStringLiteral("cYear_TX"))->setCurrentText(QStringLiteral("2025"));
            EXPECT_EQ(owner.monthsShown.last(), QVariantList({8, QStringLiteral("2025")}));
            // Four days of July come before Friday the 1st, 28 to 31, so cell 0 shows 28.
            EXPECT_EQ(calend->grid().cell(0).day, QStringLiteral("28")); // August 2025 starts on a Friday
            // The list counts from 0, so index 1 is February, reported as month 2.
            calend->findChild<QComboBox*>(QStringLiteral("cMonth_TX"))->setCurrentIndex(1);
            EXPECT_EQ(owner.monthsShown.last(), QVariantList({2, QStringLiteral("2025")}));
            // Opening, new year and new month make one notice each. A second notice for the same
            // change would fail here.
            EXPECT_EQ(owner.monthsShown.size(), 3);

            // Today writes today's date, whatever month is shown
            QString today = QStringLiteral("pToday_BT");
            // Emits the frame's signal for the Today button in place of a click. February 2025 is
            // on show, yet the date written is the current one.
            emit calend->frm()->evtButtonPressed(today);
        },
        [&] { owner.frm()->Show_Calendar(field, QString(), false, 20240815); });
    EXPECT_EQ(field->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The frame must not keep pointing to a calendar that has closed.
    EXPECT_FALSE(owner.frm()->FormCalend);
}

// A language without names of its own, such as "fr", falls back to the Spanish ones.
TEST_F(CalendTest, TheBigCalendarAndItsMonthNamesByLanguage)
{
    EXPECT_EQ(Calend::monthNames(QStringLiteral("pt")).at(2), QStringLiteral("Março"));
    EXPECT_EQ(Calend::monthNames(QStringLiteral("en")).at(11), QStringLiteral("December"));
    EXPECT_EQ(Calend::monthNames(QStringLiteral("fr")).first(), QStringLiteral("Enero"));

    ScreenWidget screen;
    screen.show();
    whileModal<Calend>(
        [&](Calend* calend) {
            EXPECT_TRUE(calend->isBig());
            EXPECT_EQ(calend->findChild<QComboBox*>(QStringLiteral("cMonth_TX"))->itemText(0),
                      QStringLiteral("January"));
            EXPECT_EQ(calend->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Consultas"));
            // the default date's day is picked when the window shows: a cell
            // of another month is disabled and cannot be
            QPushButton* disabled = calend->dayCell(0);
            // March 2023 starts on a Wednesday, so cell 0 is February 27 and can't be picked.
            EXPECT_FALSE(disabled->isEnabled());
            QTest::keyClick(calend, Qt::Key_Escape);
        },
        [&] { screen.frm()->Show_Calendar(nullptr, QStringLiteral("Consultas"), true, 20230315); });
    // No field is passed for the big calendar, and the frame's flag is still set after the window
    // has closed.
    EXPECT_TRUE(screen.frm()->bBigCalend);
}

} // namespace

#include "CalendTest.moc"
