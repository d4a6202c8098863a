// The diary as it runs, on both engines: its filters and calendar, the
// appointments typed in place, the cards and the reminder it hands over.
#include "AgendaFixture.h"
#include "CalendarioMes.h"
#include "Dietario.h"
#include "Recordatorio.h"
#include "RecordatoriosArgumentos.h"
#include "TestWidgets.h"

#include "G.h"
#include "Mainform.h"

#include "CGrid.h"
#include "FlexGrid.h"

#include "CAdo.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using TestWidgets::child;

// processEvents leaves deferred deletions pending here, so they are sent explicitly. Several
// rounds are run because handling one event can post others.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs the diary inside a real main window over the agenda database. The window is built after the
// data, since the screen loads from it, and is destroyed before the base fixture tears down.
// m_screen is borrowed from m_host and must not be used once that is reset.
class DietarioScreen : public AgendaFixture
{
protected:
    void SetUp() override
    {
        AgendaFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_host = std::make_unique<Mainform>([]() -> QWidget* { return new Dietario; });
        m_host->resize(1200, 760);
        m_host->show();
        settle();
        m_screen = qobject_cast<Dietario*>(m_host->MainScreen());
        ASSERT_NE(m_screen, nullptr);
    }
    void TearDown() override
    {
        m_host.reset();
        settle();
        AgendaFixture::TearDown();
    }
    CGrid& gd() const { return *m_screen->gd; }
    // A widget of the screen by its object name.
    template <class T>
    T* named(const char* name) const
    {
        return TestWidgets::child<T>(m_screen, name);
    }
    // The grid finds forwards from its current row: from the first one.
    void select(qint32 id)
    {
        // The search runs forwards, so a row above the current one would be missed without first
        // going back to the top. The assertion below ends just this helper, so a test that goes on
        // to change data should check the current id itself.
        gd().nId_Go(go_FirstInRs);
        if (gd().nId(rp_Current) != id)
            gd().nId_Go(go_Selected, id);
        ASSERT_EQ(gd().nId(rp_Current), id);
    }
    void leave(QLineEdit* field, const QString& text)
    {
        // setText does not emit editingFinished, so the signal is raised by hand to make the
        // screen react as when the user leaves the field.
        field->setText(text);
        emit field->editingFinished();
    }
    void chooseEmployee(int index)
    {
        // Changing the index from code does not emit activated, which Qt keeps for the user's own
        // choice; it is emitted separately.
        named<QComboBox>("cboEmpleado_SN")->setCurrentIndex(index);
        emit named<QComboBox>("cboEmpleado_SN")->activated(index);
    }
    // Types a row's cells from Hora on, leaving each cell as the user does.
    void typeNewRow(const QStringList& cells)
    {
        // The last grid row takes the new record. Cells start at column 3, so a list of five fills
        // 3 to 7: hour, subject kind, pet, client and subject. Each cell is left before the next
        // is written, because leaving one may fill others. Operation 0 then saves the row; the
        // tests use 2 for a change and 1 for a deletion.
        FlexGrid* fg = gd().Fg();
        const qint32 row = gd().Rows() - 1;
        fg->setRow(row);
        for (int i = 0; i < cells.size(); ++i) {
            fg->setTextMatrix(row, 3 + i, cells[i]);
            emit gd().evtLeaveCell(row, 3 + i);
        }
        gd().Throw_RecOperation(0);
    }
    // The given function stands in for the user at the dialog. The result is the argument text
    // passed to the reminders program, empty when none was started.
    QString handOver(const std::function<void(Recordatorio&)>& inDialog)
    {
        m_screen->setDialogRunner(inDialog);
        m_screen->Recordatorios_NA_Click();
        return program(QStringLiteral("ovRecordatorios")).argumentText(500);
    }

    std::unique_ptr<Mainform> m_host;
    Dietario* m_screen = nullptr;
};

TEST_P(DietarioScreen, ShowsTheDiaryOfTheEmployeesWhoUseItUnderTheFilters)
{
    // Employee 2 has bUsaDietario=0 and so is absent: index 0 is employee 1 and index 1 is
    // employee 3.
    QComboBox* employees = named<QComboBox>("cboEmpleado_SN");
    ASSERT_EQ(employees->count(), 2);
    EXPECT_EQ(employees->itemText(0), QStringLiteral("Dra. Vidal"));
    EXPECT_EQ(employees->itemText(1), QStringLiteral("Dr. Paz"));
    EXPECT_EQ(gd().RecordsQy(), 2);
    chooseEmployee(1);
    EXPECT_EQ(gd().RecordsQy(), 1);
    chooseEmployee(0);

    // One date alone filters nothing; both do.
    leave(named<QLineEdit>("FechaDesde_LD"), QStringLiteral("15/03/2024"));
    EXPECT_EQ(gd().RecordsQy(), 2);
    // Of the two appointments on 15 March, "Corte" belongs to Dr. Paz, so the chosen employee
    // keeps one.
    leave(named<QLineEdit>("FechaHasta_LD"), QStringLiteral("15/03/2024"));
    EXPECT_EQ(gd().RecordsQy(), 1);
    m_screen->LimpiarFiltros_NA_Click();
    EXPECT_EQ(employees->currentIndex(), 0);
    EXPECT_TRUE(named<QLineEdit>("FechaDesde_LD")->text().isEmpty());
    EXPECT_EQ(gd().RecordsQy(), 2);

    leave(named<QLineEdit>("Cliente_TX"), QStringLiteral("Luis"));
    ASSERT_EQ(gd().RecordsQy(), 1);
    EXPECT_EQ(gd().CellText(1, QStringLiteral("Asunto")), QStringLiteral("Refuerzo"));
    // A quote in the name's beginning leaves the query whole.
    leave(named<QLineEdit>("Mascota_TX"), QStringLiteral("D'"));
    // The client filter "Luis" still applies here, and D'Artagnan has no appointment in the
    // fixture, so zero is the right count. The filters are cleared next, as "Luis" would also hide
    // the "Consulta" row expected below.
    EXPECT_EQ(gd().RecordsQy(), 0);
    m_screen->LimpiarFiltros_NA_Click();

    named<QComboBox>("cboTipoAsunto1_SN")->setCurrentIndex(named<QComboBox>("cboTipoAsunto1_SN")->findText(QStringLiteral("Consulta")));
    emit named<QComboBox>("cboTipoAsunto1_SN")->activated(0);
    ASSERT_EQ(gd().RecordsQy(), 1) << gd().SQL().toStdString();
    EXPECT_EQ(gd().CellText(1, QStringLiteral("Asunto")), QStringLiteral("Revisión anual"));
}

TEST_P(DietarioScreen, ACalendarDayFillsBothDatesAndShowsThatDay)
{
    CalendarioMes* calendar = named<CalendarioMes>("Calend");
    EXPECT_EQ(calendar->date(), QDate::currentDate());
    // The month must be on view before the day is looked up, since a day's cell depends on the
    // month shown. The click on day 16 then fills both ends of the range, and just "Refuerzo"
    // falls on it.
    calendar->setDate(QDate(2024, 3, 1));
    calendar->dayButton(calendar->cellOfDay(16))->click();
    EXPECT_EQ(named<QLineEdit>("FechaDesde_LD")->text(), QStringLiteral("16/03/2024"));
    EXPECT_EQ(named<QLineEdit>("FechaHasta_LD")->text(), QStringLiteral("16/03/2024"));
    ASSERT_EQ(gd().RecordsQy(), 1);
    EXPECT_EQ(gd().CellText(1, QStringLiteral("Asunto")), QStringLiteral("Refuerzo"));
}

// The appointment keeps the pet of the typed name that the typed client
// owns (two clients have a "Toby"), and the cards open by those ids.
TEST_P(DietarioScreen, AppointmentsAreTypedChangedAndDeletedWithThePetOfTheirClient)
{
    // The new row takes the employee chosen in the combo, here id 3, and today's date, as no date
    // is typed.
    chooseEmployee(1);
    typeNewRow({QStringLiteral("11:00"), QStringLiteral("Consulta"), QStringLiteral("Toby"),
                QStringLiteral("Luis O'Neill"), QStringLiteral("Cojea")});
    const QString row = QStringLiteral(" FROM Dietario WHERE sAsunto='Cojea'");
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*)") + row), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT dAsunto") + row), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(value(QStringLiteral("SELECT hAsunto") + row), QStringLiteral("1100"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdEmpleado") + row), QStringLiteral("3"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdTipoAsunto") + row), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdMascota") + row), QStringLiteral("5"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdCliente") + row), QStringLiteral("2"));
    const qint32 id = value(QStringLiteral("SELECT nIdDietario") + row).toInt();
    // The pet and client buttons below act on the current row, so the saved appointment has to be
    // the selected one.
    ASSERT_EQ(gd().nId(rp_Current), id);

    m_screen->Mascotas_NA_Click();
    EXPECT_TRUE(program(QStringLiteral("ovClientesMascotas")).argumentText().endsWith(QStringLiteral("||5|0")));
    // Forgets the first launch, so the next check can't read its arguments in place of those from
    // the client button.
    program(QStringLiteral("ovClientesMascotas")).clear();
    m_screen->Clientes_NA_Click();
    EXPECT_TRUE(program(QStringLiteral("ovClientesMascotas")).argumentText().endsWith(QStringLiteral("||0|2")));

    // Changing the client to the other owner of a "Toby" moves the pet too.
    FlexGrid* fg = gd().Fg();
    // Column 6 is the client. The pet's name stays "Toby", yet the saved pet must go from 5 to 1
    // because the name is resolved together with its owner.
    fg->setTextMatrix(gd().Row(), 6, QStringLiteral("Ana Ruiz"));
    gd().Throw_RecOperation(2);
    EXPECT_EQ(value(QStringLiteral("SELECT nIdMascota") + row), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdCliente") + row), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdEmpleado") + row), QStringLiteral("3"));

    select(id);
    // Repeats the helper's check at test level, so that a failed selection stops the test before
    // the deletion hits another row.
    ASSERT_EQ(gd().nId(rp_Current), id);
    gd().Throw_RecOperation(1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*)") + row), QStringLiteral("0"));
}

TEST_P(DietarioScreen, LeavingAPetWithAQuoteFillsItsOwner)
{
    // The client is typed empty, yet the saved row must carry client 1, the owner of pet 6. No
    // employee is chosen, so it goes to the first in the list, id 1.
    typeNewRow({QStringLiteral("12:00"), QStringLiteral("Vacunación"), QStringLiteral("D'Artagnan"), QString(),
                QStringLiteral("Rabia")});
    const QString row = QStringLiteral(" FROM Dietario WHERE sAsunto='Rabia'");
    EXPECT_EQ(value(QStringLiteral("SELECT nIdMascota") + row), QStringLiteral("6"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdCliente") + row), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdEmpleado") + row), QStringLiteral("1"));
}

TEST_P(DietarioScreen, TheReminderReachesTheRemindersProgramWhole)
{
    select(1);
    const QString args = handOver([](Recordatorio& dialog) {
        EXPECT_EQ(child<QPlainTextEdit>(dialog, "txtRecordatorio_TX")->toPlainText(),
                  QStringLiteral("(Toby - Ana Ruiz) Revisión anual"));
        EXPECT_EQ(child<QLineEdit>(dialog, "txtFecha_LD")->text(), QStringLiteral("15/03/2024"));
        EXPECT_EQ(child<QLineEdit>(dialog, "txtHora_HR")->text(), QStringLiteral("09:45"));
        dialog.Aceptar();
    });
    // Checks inside the dialog function would be skipped without notice if it never ran; a
    // non-empty hand-over shows that the text was accepted.
    ASSERT_FALSE(args.isEmpty());
    // Plays the receiving side: the arguments become the command line, and reading them stores the
    // reminder and returns its id. The time is 10:15 less half an hour, kept as 945.
    G::gsCommandLine = args;
    const qint32 id = RecordatoriosArgumentos::Leer();
    ASSERT_GT(id, 0);
    const QString row = QStringLiteral(" FROM Recordatorios WHERE nIdRecordatorio=") + QString::number(id);
    EXPECT_EQ(value(QStringLiteral("SELECT sRecordatorio") + row), QStringLiteral("(Toby - Ana Ruiz) Revisión anual"));
    EXPECT_EQ(value(QStringLiteral("SELECT dAviso") + row), QStringLiteral("20240315"));
    EXPECT_EQ(value(QStringLiteral("SELECT hAviso") + row), QStringLiteral("945"));
}

// A "|" in the subject would take the places of the day and the minute,
// a text over 100 characters is cut to what the table keeps.
TEST_P(DietarioScreen, TheHandOverKeepsItsFieldsForAnyText)
{
    G::Ado().Execute(QStringLiteral("UPDATE Dietario SET sAsunto='Pipeta | collar ''antipulgas''' WHERE nIdDietario=1"));
    G::Ado().Execute(QStringLiteral("UPDATE Dietario SET sAsunto='") + QString(120, QLatin1Char('x'))
                     + QStringLiteral("' WHERE nIdDietario=2"));
    // The grid was filled during set-up, before these updates, and has to reload to see the new
    // subjects.
    gd().RefreshData();
    struct Case
    {
        qint32 id;
        QString text;
        qint32 day;
    } cases[] = {{1, QStringLiteral("(Toby - Ana Ruiz) Pipeta / collar 'antipulgas'"), 20240315},
                 {2, (QStringLiteral("(Toby - Luis O'Neill) ") + QString(120, QLatin1Char('x'))).left(100), 20240316}};
    // In the second case the prefix "(Toby - Luis O'Neill) " takes 22 characters, so 78 of the 120
    // "x" survive the cut at 100. Clearing the program's record first keeps one case from passing
    // on the arguments of the one before.
    for (const Case& c : cases) {
        program(QStringLiteral("ovRecordatorios")).clear();
        select(c.id);
        const QString args = handOver([](Recordatorio& dialog) { dialog.Aceptar(); });
        const auto r = RecordatoriosArgumentos::DeCampos(args.split(QLatin1Char('|')));
        EXPECT_EQ(r.sTexto, c.text);
        EXPECT_EQ(r.dAviso, c.day);
        EXPECT_TRUE(r.Valido());
    }
}

TEST_P(DietarioScreen, NoReminderStartsWithoutAnAppointmentOrAnAcceptedText)
{
    select(1);
    // The dialog ends without Aceptar, as when the user cancels. The next case accepts, but with
    // an empty text; neither may start the program.
    EXPECT_TRUE(handOver([](Recordatorio&) {}).isEmpty());
    EXPECT_TRUE(handOver([](Recordatorio& dialog) {
                    child<QPlainTextEdit>(dialog, "txtRecordatorio_TX")->clear();
                    dialog.Aceptar();
                }).isEmpty());

    NoticeLog log;
    leave(named<QLineEdit>("Cliente_TX"), QStringLiteral("Nadie"));
    ASSERT_EQ(gd().RecordsQy(), 0);
    // An empty hand-over alone would not tell a dialog that was never opened from one left
    // unaccepted, hence the flag. The notice log is created before the click so that it catches
    // the message.
    bool shown = false;
    EXPECT_TRUE(handOver([&shown](Recordatorio&) { shown = true; }).isEmpty());
    EXPECT_FALSE(shown);
    EXPECT_TRUE(log.contains(QStringLiteral("No se ha seleccionado ninguna cita!")));
}

TEST_P(DietarioScreen, EscapeClosesAnOpenCellFirstThenEndsTheProgram)
{
    gd().setEditing(true);
    ASSERT_TRUE(gd().Editing());
    // The open cell's editor holds the focus, so the first Escape goes to it and closes just the
    // cell. The second goes to the screen itself and ends the program, which the tests see as a
    // ProgramEnded exception.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(gd().Editing());
    EXPECT_THROW(QTest::keyClick(m_screen, Qt::Key_Escape), ProgramEnded);
}

// Every test above runs twice, once for each engine value, each time with a freshly built fixture.
INSTANTIATE_TEST_SUITE_P(Engines, DietarioScreen, ::testing::Values(0, 1));

} // namespace
