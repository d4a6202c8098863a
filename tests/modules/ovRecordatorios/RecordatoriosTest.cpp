// The reminders program: its command-line reminder, and the list edited in
// place, on both engines.
#include "AgendaFixture.h"
#include "TestWidgets.h"
#include "GRecordatorios.h"
#include "Recordatorios.h"
#include "RecordatoriosArgumentos.h"
#include "RecordatoriosSql.h"

#include "G.h"
#include "Mainform.h"

#include "CGrid.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "VbConvert.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The variable exists so that the registration runs during static initialisation. The global
// outlives a single test, and an id left in it could carry over into the next one.
const bool sessionReset = ClinicFixture::AddSessionReset([] { G::gnIdRecordatorioNuevo = 0; });

// Lets the screens finish what they have queued, deletions included.
void settle()
{
    // processEvents() alone does not deliver deleteLater() requests made outside a running event
    // loop, so they are sent explicitly. Handling one batch may post another, hence the repeated
    // passes.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// One command line and what must be read from it. day is a yyyymmdd number and minute a clock time
// written as hhmm, so 945 is 09:45. Zero stands for a field that is absent or does not start with
// a number.
struct FieldsCase
{
    const char* line;
    const char* text;
    qint32 day;
    qint32 minute;
};

// The fields after the framework's first three, as the diary builds them
// and as other lines reach the program.
TEST(RecordatoriosArgumentos, ReadsTextDayAndMinuteFromFieldsThreeToFive)
{
    const QString hundred(100, QLatin1Char('x'));
    // Split at "|", the text is field 3, the day 4 and the time 5, counting from 0. Numbers are
    // read from their leading digits: "10:00" gives 10, "mañana" gives 0 and "20240316.9" loses
    // its fraction. In "Toby | Ana|20240316|945" field 4 is " Ana", which gives 0, the date lands
    // in the time, and 945 is not read.
    const FieldsCase cases[] = {
        {"Admin:|20240315||(Toby - Ana) Revisión|20240315|945", "(Toby - Ana) Revisión", 20240315, 945},
        {"Admin:|20240315||Llamar a O'Neill|20240316|1200", "Llamar a O'Neill", 20240316, 1200},
        {"Admin:|20240315||Medianoche|20240316|0", "Medianoche", 20240316, 0},
        {"Admin:|20240315||Sin hora|20240316", "Sin hora", 20240316, 0},
        {"Admin:|20240315||", "", 0, 0},
        {"Admin:|20240315||Texto|mañana|10:00", "Texto", 0, 10},
        // A "|" in the text takes the places of the day and the minute.
        {"Admin:|20240315||Toby | Ana|20240316|945", "Toby ", 0, 20240316},
        {"Admin:|20240315||Texto|20240316.9|945.5", "Texto", 20240316, 945},
    };
    for (const FieldsCase& c : cases) {
        const RecordatoriosArgumentos::Recordatorio r =
            RecordatoriosArgumentos::DeCampos(QString::fromUtf8(c.line).split(QLatin1Char('|')));
        EXPECT_EQ(r.sTexto, QString::fromUtf8(c.text)) << c.line;
        EXPECT_EQ(r.dAviso, c.day) << c.line;
        EXPECT_EQ(r.hAviso, c.minute) << c.line;
        // A time of 0 counts as missing, so a reminder for midnight is read correctly and yet is
        // not valid.
        EXPECT_EQ(r.Valido(), c.day > 0 && c.minute > 0) << c.line;
    }
    // The text has 102 characters and must be cut to the first 100, without disturbing the fields
    // after it.
    const auto longText = RecordatoriosArgumentos::DeCampos(
        {QString(), QString(), QString(), hundred + QStringLiteral("yz"), QStringLiteral("20240316"), QStringLiteral("945")});
    EXPECT_EQ(longText.sTexto, hundred);
}

TEST(RecordatoriosSql, ListsEveryReminderOrTodaysOnly)
{
    // The comparison is exact, spacing included: the statement ends in a blank and the condition
    // brings its own, so two blanks stand before WHERE.
    const QString select = QStringLiteral("SELECT Recordatorios.nIdRecordatorio AS [Id],  Recordatorios.dAviso AS [Fecha],  "
                                          "Recordatorios.hAviso AS [Hora],  Recordatorios.sRecordatorio AS [Tema]  "
                                          "FROM Recordatorios ");
    EXPECT_EQ(RecordatoriosSql::Build({}), select);
    EXPECT_EQ(RecordatoriosSql::Build({true, 20240320}), select + QStringLiteral(" WHERE dAviso=20240320"));
    EXPECT_EQ(RecordatoriosSql::Where({true, 20240320}), QStringLiteral("dAviso=20240320"));
}

// Holds the list's window and the helpers that fill and edit it. Tests add the reminders they want
// listed before calling open().
class RecordatoriosList : public AgendaFixture
{
protected:
    void TearDown() override
    {
        // The window and its pending deletions go first, while the session that the base class
        // takes down still stands.
        m_host.reset();
        settle();
        AgendaFixture::TearDown();
    }
    // Returns null if the host's main screen is not the reminders list. A second call replaces the
    // earlier host, and the screen pointer obtained from it must no longer be used.
    Recordatorios* open()
    {
        m_host = std::make_unique<Mainform>([]() -> QWidget* { return new Recordatorios; });
        m_host->resize(1000, 640);
        m_host->show();
        settle();
        return qobject_cast<Recordatorios*>(m_host->MainScreen());
    }
    static void addReminder(const char* text, qint32 day, qint32 minute, bool shown = false)
    {
        // The text goes into the statement as it stands, so the caller supplies the SQL quotes, as
        // in "'Primero'", and would have to double any apostrophe inside them.
        G::Ado().Execute(QStringLiteral("INSERT INTO Recordatorios (sRecordatorio, dAviso, hAviso, bAvisado) VALUES (")
                         + QString::fromUtf8(text) + QLatin1Char(',') + QString::number(day) + QLatin1Char(',')
                         + QString::number(minute) + (shown ? QStringLiteral(", 1)") : QStringLiteral(", 0)")));
    }
    // Writes cells 2 on of a row (empty entries left as they are) and commits it.
    static void typeRow(CGrid& gd, qint32 nRow, const QStringList& cells, qint16 nOperation)
    {
        FlexGrid* fg = gd.Fg();
        fg->setRow(nRow);
        // Entry 0 goes to column 2, the date, entry 1 to the time and entry 2 to the text. Only a
        // null QString() is skipped; an empty but non-null string would blank the cell.
        for (int i = 0; i < cells.size(); ++i)
            if (!cells[i].isNull())
                fg->setTextMatrix(nRow, i + 2, cells[i]);
        // The tests pass 0 to add the last row, 2 to change an existing one and 1 to delete.
        gd.Throw_RecOperation(nOperation);
    }
    // The computer's date as a yyyymmdd number, the form dAviso is stored in.
    static qint32 today() { return qint32(vbVal(G::Universal().Time_Today(true))); }

    std::unique_ptr<Mainform> m_host;
};

TEST_P(RecordatoriosList, CommandLineAddsOneReminderStoredAsTypedAndTheListOpensOnIt)
{
    // An earlier reminder makes the position check below meaningful: the list must open on the
    // second row, not simply on the first.
    addReminder("'Primero'", 20240301, 800);
    // The apostrophe arrives undoubled and must be stored exactly so.
    G::gsCommandLine = QStringLiteral("Admin:|20240315||Llamar a O'Neill|20240316|945");
    const qint32 id = RecordatoriosArgumentos::Leer();
    ASSERT_GT(id, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Recordatorios")), QStringLiteral("2"));
    const QString row = QStringLiteral(" FROM Recordatorios WHERE nIdRecordatorio=") + QString::number(id);
    EXPECT_EQ(value(QStringLiteral("SELECT sRecordatorio") + row), QStringLiteral("Llamar a O'Neill"));
    EXPECT_EQ(value(QStringLiteral("SELECT dAviso") + row), QStringLiteral("20240316"));
    EXPECT_EQ(value(QStringLiteral("SELECT hAviso") + row), QStringLiteral("945"));
    EXPECT_FALSE(vbToBool(value(QStringLiteral("SELECT bAvisado") + row)));

    Recordatorios* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->gd->RecordsQy(), 2);
    EXPECT_EQ(list->gd->nId(rp_Current), id);
    // Once the list is open the global must be back at 0, so the new id does not linger.
    EXPECT_EQ(G::gnIdRecordatorioNuevo, 0);
    EXPECT_EQ(TestWidgets::child<QLabel>(list, "lGd")->text(), QStringLiteral("  L: 0002/0002  P: 0001/0001"));
}

TEST_P(RecordatoriosList, CommandLineWithoutDayAndMinuteAddsNothing)
{
    // In turn: no fields at all, a time of 0, a bar in the text that leaves " Ana" as the day, and
    // a day that is not a number. Each leaves day or time at 0, so Leer() returns 0 and inserts
    // nothing.
    for (const char* line : {"Admin:|20240315||", "Admin:|20240315||Medianoche|20240316|0",
                             "Admin:|20240315||Toby | Ana|20240316|945", "Admin:|20240315||Texto|mañana|945"}) {
        G::gsCommandLine = QString::fromUtf8(line);
        EXPECT_EQ(RecordatoriosArgumentos::Leer(), 0) << line;
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Recordatorios")), QStringLiteral("0"));
}

TEST_P(RecordatoriosList, RemindersAreTypedChangedAndDeletedInPlace)
{
    Recordatorios* list = open();
    CGrid& gd = *list->gd;
    // Not written until day, minute and text are all there; midnight can
    // be typed here.
    typeRow(gd, gd.Rows() - 1, {QStringLiteral("20/03/2024"), QStringLiteral("00:00"), QString()}, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Recordatorios")), QStringLiteral("0"));
    // The same last row is committed again. The null entries keep the date and time typed before,
    // so the text is the one piece added.
    typeRow(gd, gd.Rows() - 1, {QString(), QString(), QStringLiteral("Pedir vacunas a O'Brien")}, 0);
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Recordatorios")), QStringLiteral("1"));
    const QString row = QStringLiteral(" FROM Recordatorios WHERE dAviso=20240320 AND hAviso=0");
    EXPECT_EQ(value(QStringLiteral("SELECT sRecordatorio") + row), QStringLiteral("Pedir vacunas a O'Brien"));
    const qint32 id = gd.nId(rp_Current);
    EXPECT_GT(id, 0);

    // The row is selected by id first, because typeRow is then given the grid's current row.
    gd.nId_Go(go_Selected, id);
    typeRow(gd, gd.Row(), {QString(), QStringLiteral("09:30"), QString()}, 2);
    // The cell's "09:30" is stored as the number 930.
    EXPECT_EQ(value(QStringLiteral("SELECT hAviso FROM Recordatorios WHERE nIdRecordatorio=") + QString::number(id)),
              QStringLiteral("930"));

    gd.nId_Go(go_Selected, id);
    gd.Throw_RecOperation(1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Recordatorios")), QStringLiteral("0"));
}

TEST_P(RecordatoriosList, TodayOnlyIsTheComputersDateAndTypingClearsIt)
{
    const qint32 day = today();
    addReminder("'Hoy'", day, 1200);
    addReminder("'Otro día'", 20240315, 1200);
    Recordatorios* list = open();
    // If the session's working day equalled the computer's date, the test could not tell which of
    // the two the box filters by.
    ASSERT_NE(G::gnWorkDate, day);
    EXPECT_EQ(list->gd->RecordsQy(), 2);
    TestWidgets::child<QCheckBox>(list, "Ed_kSoloHoy_TX")->click();
    ASSERT_EQ(list->gd->RecordsQy(), 1);
    EXPECT_EQ(list->gd->CellText(1, QStringLiteral("Tema")), QStringLiteral("Hoy"));

    // Starting to edit must untick the box and bring back the reminder of the other day.
    list->gd->setEditing(true);
    EXPECT_FALSE(TestWidgets::child<QCheckBox>(list, "Ed_kSoloHoy_TX")->isChecked());
    EXPECT_EQ(list->gd->RecordsQy(), 2);
    list->gd->setEditing(false);
}

// A reminder the launcher has shown is armed again when it moves to a
// moment still to come; one moved into the past, or only retitled, keeps
// its mark.
TEST_P(RecordatoriosList, MovingAShownReminderLaterArmsItAgain)
{
    // Both start as already shown. They are the table's first rows, so their ids are 1 and 2.
    addReminder("'Visto'", 20240301, 800, true);
    addReminder("'Visto también'", 20240302, 800, true);
    Recordatorios* list = open();
    CGrid& gd = *list->gd;
    const QString mark = QStringLiteral("SELECT bAvisado FROM Recordatorios WHERE nIdRecordatorio=");

    // The move from 2 to 3 March 2024 is forward but still in the past, so the mark must stay: the
    // new moment is measured against now, not against the old date.
    gd.nId_Go(go_Selected, 2);
    typeRow(gd, gd.Row(), {QStringLiteral("03/03/2024"), QString(), QStringLiteral("Pasado")}, 2);
    EXPECT_TRUE(vbToBool(value(mark + QStringLiteral("2"))));

    // The time stays at 800, so a full day ahead is still to come whatever the hour the test runs
    // at.
    const QDate next = QDate::currentDate().addDays(1);
    gd.nId_Go(go_Selected, 1);
    typeRow(gd, gd.Row(), {next.toString(QStringLiteral("dd/MM/yyyy")), QString(), QString()}, 2);
    EXPECT_EQ(value(QStringLiteral("SELECT dAviso FROM Recordatorios WHERE nIdRecordatorio=1")),
              next.toString(QStringLiteral("yyyyMMdd")));
    EXPECT_FALSE(vbToBool(value(mark + QStringLiteral("1"))));
}

// A day that does not exist, typed into the date cell, is never dropped
// without a word: the red notice a date field gives names it, nothing is
// written, and the cell keeps its own date or, a new row's, the text typed.
TEST_P(RecordatoriosList, AnImpossibleDateIsNamedInARedNoticeAndNothingIsWritten)
{
    addReminder("'Vieja'", 20240320, 900);
    Recordatorios* list = open();
    CGrid& gd = *list->gd;
    // Types through the real cell editor, since setting the cell's text directly would bypass it.
    // A failed ASSERT in here leaves only the lambda, and the test goes on.
    const auto typeDate = [&](qint32 row, const QString& typed) {
        gd.Fg()->setRow(row);
        gd.Fg()->setCol(2);
        gd.setEditing(true);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    };
    const qint32 last = gd.Rows() - 1;
    // Time and text are filled in first, so the date is the only thing that can hold the row back.
    typeRow(gd, last, {QString(), QStringLiteral("09:30"), QStringLiteral("Vacuna")}, 0);
    typeDate(last, QStringLiteral("31/02/2024"));
    EXPECT_EQ(gd.Fg()->TextMatrix(last, 2), QStringLiteral("31/02/2024"));
    EXPECT_EQ(list->frm()->Sb_PanelText_Get(1).trimmed(), QString::fromUtf8("Fecha no válida: 31/02/2024"));
    // The one row is 'Vieja'; the new reminder was not inserted.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Recordatorios")), QStringLiteral("1"));

    // Editing of the unfinished new row is ended before moving to row 1, whose stored date must
    // survive the refused one.
    gd.setEditing(false);
    typeDate(1, QStringLiteral("30/02/2024"));
    EXPECT_EQ(gd.Fg()->TextMatrix(1, 2), QStringLiteral("20/03/2024"));
    EXPECT_EQ(list->frm()->Sb_PanelText_Get(1).trimmed(), QString::fromUtf8("Fecha no válida: 30/02/2024"));
    EXPECT_EQ(value(QStringLiteral("SELECT dAviso FROM Recordatorios")), QStringLiteral("20240320"));
}

TEST_P(RecordatoriosList, EscapeClosesAnOpenCellFirstThenEndsTheProgram)
{
    Recordatorios* list = open();
    CGrid& gd = *list->gd;
    gd.setEditing(true);
    ASSERT_TRUE(gd.Editing());
    // The first Escape goes to the cell editor and must only close it. The second goes to the list
    // itself, where the program's end shows up as a ProgramEnded exception.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(gd.Editing());
    EXPECT_THROW(QTest::keyClick(list, Qt::Key_Escape), ProgramEnded);
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordatoriosList, ::testing::Values(0, 1));

} // namespace
