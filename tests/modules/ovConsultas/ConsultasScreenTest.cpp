/*
 * Tests the consultations list through its widgets: listing, starting from a command line,
 * creating, editing observations, opening sheets, locking and deleting. The TEST_P cases run once
 * per database engine on the fixture's six consultations; they usually pick a pet and client,
 * press a specialty, select a row and act on it, then check both the window and the tables.
 * Expected ids, dates and texts come from the fixture's rows, so a change there must be matched
 * here. The plain TEST cases cover argument reading and the saving of a sketch without that
 * database.
 */
#include "ConsultasListFixture.h"
#include "TestWidgets.h"

#include "Consultas.h"
#include "GConsultas.h"
#include "LConsultas.h"

#include "CardLock.h"
#include "CSearch.h"
#include "G.h"
#include "Mainform.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"
#include "ImageBox.h"

#include "CAdo.h"
#include "Notice.h"
#include "VbConvert.h"

#include "PicFormat32.h"
#include "PictureBox.h"

#include <QAbstractButton>
#include <QPainter>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using TestWidgets::child;

using ConsultasList = ConsultasListFixture;

const QString kToby = QStringLiteral("Toby");
const QString kMisi = QStringLiteral("Misi");
const QString kAna = QStringLiteral("Ana Ruiz");
const QString kLuis = QStringLiteral("Luis Otero");

// The ids the list shows, ascending (the list has no order of its own).
QList<int> listedIds(Consultas& list)
{
    QList<int> ids;
    // An empty grid is answered before its rows are read, so no blank row turns into id 0.
    if (list.gd->EmptyGrid())
        return ids;
    // The loop stops before the last row, which is the empty one that opens a new consultation.
    for (qint32 row = 1; row < list.gd->Rows() - 1; ++row)
        ids << list.gd->CellText(row, 1).toInt();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The specialty buttons share the object name opEsp, so the code picks the right one. Events are
// run after the click so that the refilled list can be read straight away.
void clickEspecialidad(Consultas& list, qint16 code)
{
    QTest::mouseClick(child<QAbstractButton>(list, "opEsp", code), Qt::LeftButton);
    ConsultasProgram::settle();
}

QString statusText(Consultas& list)
{
    return list.frm()->Sb_PanelText_Get(1).trimmed();
}

TEST_P(ConsultasList, ListsThePickedPetsConsultationsOfThePressedSpecialty)
{
    ConsultasProgram program;
    Consultas& list = program.list();
    program.pick(kToby, kAna);
    EXPECT_TRUE(list.gd->EmptyGrid()) << "no specialty pressed: the list stays empty";
    for (QAbstractButton* button : list.findChildren<QAbstractButton*>(QStringLiteral("opEsp")))
        EXPECT_FALSE(button->isChecked());

    // Toby's consultations are 1, 2, 3 and 5. Number 4 also has specialty 2 but belongs to Misi,
    // so its absence from the first case shows that the pet filters too. Codes 3 and 5 give empty
    // lists because he has none of those.
    const struct { qint16 code; QList<int> ids; } cases[] = {
        {2, {2, 3}}, {0, {1}}, {1, {5}}, {3, {}}, {5, {}},
    };
    for (const auto& c : cases) {
        clickEspecialidad(list, c.code);
        EXPECT_EQ(list.nEspecialidad, c.code);
        EXPECT_EQ(listedIds(list), c.ids) << c.code;
    }
    // The loop ended on an empty specialty, so 2 is pressed again to have rows to look at; the
    // 0002 in the label counts consultations 2 and 3.
    clickEspecialidad(list, 2);
    EXPECT_EQ(child<QLabel>(list, "lgd")->text(), QStringLiteral("  L: 0001/0002  P: 0001/0001"));
    ASSERT_TRUE(program.select(2));
    // Row -1 reads the selected row. The stored 20240302 is shown day first, as 02/03/2024.
    EXPECT_EQ(list.gd->CellText(-1, 2), QStringLiteral("02/03/2024"));
    EXPECT_EQ(list.gd->CellText(-1, 3), QStringLiteral("Soplo"));

    // A change of the pickers lists the other pet's consultations.
    program.pick(kMisi, kAna);
    // Specialty 2 is still pressed from before and nothing is clicked in between, so the pickers
    // alone must refill the list.
    EXPECT_EQ(listedIds(list), QList<int>{4});
    program.pick(kToby, kLuis);
    EXPECT_EQ(listedIds(list), QList<int>{}) << "Toby is not Luis's pet";
}

TEST_P(ConsultasList, TheButtonsStandInTheirOrderOnTheScreen)
{
    ConsultasProgram program;
    Consultas& list = program.list();
    // The codes from top to bottom; they do not follow numeric order. Comparing each y with the
    // one before it checks the order without fixing exact positions.
    const qint16 fromTop[] = {0, 2, 4, 1, 3, 5};
    for (int i = 1; i < 6; ++i)
        EXPECT_LT(child<QAbstractButton>(list, "opEsp", fromTop[i - 1])->y(),
                  child<QAbstractButton>(list, "opEsp", fromTop[i])->y())
            << fromTop[i];
    // Indexed by specialty code, not by place on the screen. The comparison is made on UTF-8 text
    // because of the accents.
    const char* const tips[] = {"Análisis", "Hospitalización", "Cardiología", "Dermatología", "Odontología",
                                "Oftalmología"};
    for (qint16 code = 0; code < 6; ++code) {
        EXPECT_EQ(child<QAbstractButton>(list, "opEsp", code)->toolTip().toStdString(), tips[code]);
        EXPECT_EQ(child<QAbstractButton>(list, "opEsp", code)->property("Index").toInt(), code);
        EXPECT_EQ(child<QAbstractButton>(list, "opEsp", code)->objectName(), QStringLiteral("opEsp"));
    }
}

TEST(ConsultasArguments, FieldsThreeAndFourAreThePetAndTheConsultation)
{
    // Counting from 0, "Admin:|20240315||3|6" has 3 in field 3 and 6 in field 4. A field that is
    // missing, empty or not a number gives 0, which means nothing was named.
    const struct { const char* line; qint32 pet; qint32 consulta; } cases[] = {
        {"Admin:|20240315||3|6", 3, 6},
        {"Admin:|20240315||3", 3, 0},
        {"Admin:|20240315||", 0, 0},
        {"Admin:|20240315||x|y", 0, 0},
    };
    for (const auto& c : cases) {
        G::gsCommandLine = QString::fromLatin1(c.line);
        L::LeerArgumentos();
        EXPECT_EQ(G::gnIdMascota, c.pet) << c.line;
        EXPECT_EQ(G::gnIdConsultaInicio, c.consulta) << c.line;
    }
    // This plain TEST has no fixture to reset the session, so the globals are put back by hand for
    // the tests that follow.
    G::gsCommandLine.clear();
    G::gnIdMascota = 0;
    G::gnIdConsultaInicio = 0;
}

// What the command line names is shown at the first activation: the pet in
// both pickers, a consultation's specialty and row; nothing opens.
TEST_P(ConsultasList, TheStartShowsThePetAndSelectsTheConsultationOfTheCommandLine)
{
    // A specialty of -1 means no button is pressed and a row of 0 that nothing is listed. In {0,
    // 6} the consultation alone leads to its pet, client and specialty: number 6 is Rex's, with
    // specialty 3. In {1, 99} the unknown consultation is ignored and the pet is still shown.
    const struct { qint32 pet; qint32 consulta; const char* mascota; const char* cliente; qint16 esp; int row; } cases[] = {
        {0, 0, "", "", -1, 0},
        {3, 0, "Rex", "Luis Otero", -1, 0},
        {1, 3, "Toby", "Ana Ruiz", 2, 3},
        {0, 6, "Rex", "Luis Otero", 3, 6},
        {1, 99, "Toby", "Ana Ruiz", -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pet) + "|" + std::to_string(c.consulta));
        // Both ids are set before the window is built, because they are used at its first
        // activation. The program is local to the loop, so each case gets a new window.
        G::gnIdMascota = c.pet;
        G::gnIdConsultaInicio = c.consulta;
        ConsultasProgram program;
        Consultas& list = program.list();
        EXPECT_EQ(child<QComboBox>(list, "cboMascota_SN")->currentText().toStdString(), c.mascota);
        EXPECT_EQ(child<QComboBox>(list, "cboCliente_SN")->currentText().toStdString(), c.cliente);
        EXPECT_EQ(list.nEspecialidad, c.esp);
        for (qint16 code = 0; code < 6; ++code)
            EXPECT_EQ(child<QAbstractButton>(list, "opEsp", code)->isChecked(), code == c.esp) << code;
        if (c.row > 0)
            EXPECT_EQ(list.gd->nId(), c.row);
        else
            EXPECT_TRUE(list.gd->EmptyGrid());
        EXPECT_EQ(program.sheet(), nullptr);
        // Zero is no consultation, so the lock of number 1 is checked when no row is expected.
        EXPECT_TRUE(freeLock(c.row > 0 ? c.row : 1));
    }
}

// The empty last row opens the sheet of a new consultation of the picked
// pet and client; the sheet's first save writes it, once, on the working
// date and under its lock, with the pet's last visit on the same date.
TEST_P(ConsultasList, ANewConsultationTakesTheWorkingDateThePetAndTheClient)
{
    // If the working date were today, a consultation dated by the clock would pass unnoticed, so
    // the two must differ for the date checks below to mean anything.
    ASSERT_NE(G::gnWorkDate, vbText(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))).toInt());
    ConsultasProgram program;
    Consultas& list = program.list();
    program.pick(kMisi, kAna);
    clickEspecialidad(list, 4);
    // Misi has no consultation of specialty 4, so the double click can land on nothing but the
    // empty last row.
    ASSERT_TRUE(list.gd->EmptyGrid());
    program.doubleClick(1, -1);

    const QString where = QStringLiteral("nEspecialidad=4");
    EXPECT_EQ(count(QStringLiteral("Consultas"), QString()), 6) << "nothing is written before the sheet's save";
    HojaPrueba* sheet = program.sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->nIdConsulta, 0);
    EXPECT_EQ(sheet->operacion, rop_Insert);
    EXPECT_EQ(sheet->nIdMascota, 2);
    EXPECT_EQ(sheet->nIdCliente, 1);
    EXPECT_EQ(sheet->sEspecie, QStringLiteral("Gato"));
    EXPECT_EQ(sheet->CurrentId(), 0);

    // The first save inserts and the second has to find the record it made, so the count stays at
    // 1 instead of reaching 2.
    ASSERT_TRUE(sheet->Save());
    ASSERT_TRUE(sheet->Save());
    ASSERT_EQ(count(QStringLiteral("Consultas"), where), 1) << "the second save writes the same consultation";
    CAdo& ado = G::Ado();
    // No seeded row has specialty 4, so this condition finds just the new consultation and gives
    // the id the database chose.
    const int id = vbText(ado.GetValue(QStringLiteral("Consultas"), where, QStringLiteral("nIdConsulta"))).toInt();
    for (const auto& [field, value] : {std::pair{"dConsulta", 20240315}, {"nIdMascota", 2}, {"nIdCliente", 1}})
        EXPECT_EQ(vbText(ado.GetValue(QStringLiteral("Consultas"), where, QString::fromLatin1(field))).toInt(), value)
            << field;
    EXPECT_EQ(sheet->CurrentId(), id);
    EXPECT_TRUE(ownLock(id)) << "a new consultation is locked while its sheet is open";
    EXPECT_EQ(vbText(ado.GetValue(QStringLiteral("Mascotas"), QStringLiteral("nIdMascota=2"),
                                  QStringLiteral("dUltimaVisita")))
                  .toInt(),
              20240315);
    program.closeSheet();
    EXPECT_TRUE(freeLock(id));
    EXPECT_EQ(G::gnIdConsulta, id) << "the current ids outlive the sheet";

    // The list's own procedure writes the picked pet's.
    program.pick(kToby, kAna);
    // The sheet wrote Misi's last visit, pet 2. Toby is pet 1 and no sheet was saved for him, so
    // his date can come from this call alone.
    list.ActualizarFechaUltimaVisitaEnFichaMascota();
    EXPECT_EQ(vbText(ado.GetValue(QStringLiteral("Mascotas"), QStringLiteral("nIdMascota=1"),
                                  QStringLiteral("dUltimaVisita")))
                  .toInt(),
              20240315);
}

// The sheet of a new consultation closed unsaved leaves nothing to take
// away: no consultation, no lock.
TEST_P(ConsultasList, ANewConsultationsSheetClosedUnsavedWritesNothing)
{
    ConsultasProgram program;
    program.pick(kToby, kAna);
    clickEspecialidad(program.list(), 2);
    program.doubleClick(1, -1);
    ASSERT_NE(program.sheet(), nullptr);
    program.closeSheet();
    EXPECT_EQ(count(QStringLiteral("Consultas"), QString()), 6);
    // AllHeld covers the locks this program holds, so a lock on a record that was never written
    // would show up as well.
    EXPECT_TRUE(CardLock::AllHeld().isEmpty());
}

// Pickers that name no pet of the client (or no pet at all) create nothing.
TEST_P(ConsultasList, APetThatIsNotTheClientsMakesNoConsultation)
{
    ConsultasProgram program;
    Consultas& list = program.list();
    // The specialty is pressed first, so the refusal below cannot be put down to a missing
    // specialty.
    clickEspecialidad(list, 2);
    program.pick(kToby, kLuis);
    program.doubleClick(1, -1);
    EXPECT_EQ(count(QStringLiteral("Consultas"), QString()), 6);
    EXPECT_EQ(program.sheet(), nullptr);
    EXPECT_EQ(statusText(list), QStringLiteral("La mascota elegida no es del cliente elegido."));

    // With both names empty there is no pet to compare with the client; the double click must
    // still create nothing and open no sheet.
    program.pick(QString(), QString());
    program.doubleClick(1, -1);
    EXPECT_EQ(count(QStringLiteral("Consultas"), QString()), 6);
    EXPECT_EQ(program.sheet(), nullptr);
}

// A double click on the observations edits them in an input box; on the
// other columns, after a bar image, and on an analyses consultation it
// opens the sheet instead.
TEST_P(ConsultasList, ObservationsAreEditedOnTheirColumn)
{
    ConsultasProgram program;
    Consultas& list = program.list();
    program.pick(kToby, kAna);
    clickEspecialidad(list, 2);
    // The cases run in order on consultation 2 and build on one another. The 200 letters typed are
    // stored as 150, a limit of the edit and not of the column, which holds 255. Cancelling then
    // leaves those 150, and an empty text that is accepted clears them, so cancelled and emptied
    // are different answers.
    const struct { const char* name; std::optional<QString> typed; QString stored; } cases[] = {
        {"a quote", QStringLiteral("Dice 'vale', y se va"), QStringLiteral("Dice 'vale', y se va")},
        {"over the limit", QString(200, QLatin1Char('o')), QString(150, QLatin1Char('o'))},
        {"cancelled", std::nullopt, QString(150, QLatin1Char('o'))},
        {"emptied", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(program.select(2));
        // The list holds the answers for the coming input boxes; an empty list stands for a
        // cancelled box, while a list with an empty string is an accepted empty text.
        Notice::setUnattendedInputs(c.typed ? QStringList{*c.typed} : QStringList{});
        program.doubleClick(3);
        EXPECT_EQ(observaciones(2), c.stored);
        EXPECT_EQ(program.sheet(), nullptr);
        EXPECT_EQ(list.gd->nId(), 2) << "the same consultation is selected again";
        EXPECT_TRUE(freeLock(2));
    }

    // Held by another computer: nothing is written.
    lockElsewhere(QStringLiteral("Consultas"), QStringLiteral("nIdConsulta"), 2);
    Notice::setUnattendedInputs({QStringLiteral("otra")});
    program.doubleClick(3);
    // The last case left the observations empty, so "otra" would be visible here had it been
    // written.
    EXPECT_EQ(observaciones(2), QString());
    G::Ado().Execute(QStringLiteral("UPDATE Consultas SET sLock=' '"));

    // After a bar image the next edit opens the sheet wherever the mouse is.
    QTest::mouseClick(list.GridBar()->Image(CGridBar::gbi_Redisplay), Qt::LeftButton);
    ASSERT_TRUE(program.select(3));
    program.doubleClick(3);
    ASSERT_NE(program.sheet(), nullptr);
    EXPECT_EQ(program.sheet()->nIdConsulta, 3);
    program.closeSheet();

    // The observations of an analyses consultation come from its sheet.
    clickEspecialidad(list, 0);
    ASSERT_TRUE(program.select(1));
    Notice::setUnattendedInputs({QStringLiteral("no")});
    program.doubleClick(3);
    // On column 3 this consultation gets neither an edit nor a sheet, and its text stays as
    // seeded. Column 2 of the same row then opens the sheet.
    EXPECT_EQ(program.sheet(), nullptr);
    EXPECT_EQ(observaciones(1), QStringLiteral("Hemograma"));
    program.doubleClick(2);
    ASSERT_NE(program.sheet(), nullptr);
    EXPECT_EQ(program.sheet()->nIdConsulta, 1);
    // The answer "no" was queued but no box took it, so the queue is emptied before another test
    // can receive it.
    Notice::setUnattendedInputs({});
}

// An open sheet holds its consultation's lock, which every way out gives
// back; a consult takes none, and a lock of another computer opens nothing.
TEST_P(ConsultasList, TheSheetHoldsTheLockUntilItGoesWhicheverWay)
{
    // Each entry leaves the program in its own way while the sheet is open. Where the program
    // would end, ProgramEnded is thrown instead and caught by EXPECT_THROW, so the locks can still
    // be checked afterwards.
    const struct { const char* way; std::function<void(ConsultasProgram&)> leave; } ways[] = {
        {"the sheet closed", [](ConsultasProgram& p) { p.closeSheet(); }},
        {"Escape on the list", [](ConsultasProgram& p) { EXPECT_THROW(p.list().Frm_evtKeyEscape(), ProgramEnded); }},
        {"an error", [](ConsultasProgram&) { EXPECT_THROW(G::EndProgram(1), ProgramEnded); }},
        {"the host closed", [](ConsultasProgram& p) {
             p.host().close();
             ConsultasProgram::settle();
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // A new window is built for each way out, since some of them leave the former one closed
        // or ended.
        ConsultasProgram program;
        program.pick(kToby, kAna);
        clickEspecialidad(program.list(), 2);
        ASSERT_TRUE(program.select(2));
        program.doubleClick(1);
        ASSERT_NE(program.sheet(), nullptr);
        EXPECT_EQ(program.sheet()->operacion, rop_Edit);
        EXPECT_TRUE(ownLock(2));
        // Consultation 3 is listed beside 2 but not opened, so it must stay free: the lock belongs
        // to the sheet and not to the list.
        EXPECT_TRUE(freeLock(3));
        w.leave(program);
        EXPECT_TRUE(freeLock(2));
        // The lock is checked on both sides, in the row's sLock and in the program's own record of
        // held locks.
        EXPECT_TRUE(CardLock::AllHeld().isEmpty());
    }

    ConsultasProgram program;
    Consultas& list = program.list();
    program.pick(kToby, kAna);
    clickEspecialidad(list, 2);
    ASSERT_TRUE(program.select(3));
    // A double click would open the sheet for editing, so the consult goes through the grid's
    // action instead.
    list.gd->DoActionButtons(CGridBar::gbi_Consult);
    ConsultasProgram::settle();
    ASSERT_NE(program.sheet(), nullptr);
    EXPECT_EQ(program.sheet()->operacion, rop_Consult);
    EXPECT_EQ(program.sheet()->nIdConsulta, 3);
    EXPECT_TRUE(freeLock(3)) << "a consult takes no lock";
    program.closeSheet();

    lockElsewhere(QStringLiteral("Consultas"), QStringLiteral("nIdConsulta"), 3);
    // The log exists before the double click so that the refusal it causes is caught.
    NoticeLog log;
    ASSERT_TRUE(program.select(3));
    program.doubleClick(1);
    EXPECT_EQ(program.sheet(), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("Este registro está siendo utilizado por otro usuario.")));
    // The whole lock text is compared, so a refused opening may neither clear the other computer's
    // lock nor replace it.
    EXPECT_EQ(lockOf(QStringLiteral("Consultas"), QStringLiteral("nIdConsulta"), 3),
              QStringLiteral("OTRO-PC|20240315|0930"));
}

// Makes the database itself refuse to delete a consultation, through a trigger on Consultas. The
// sheet tables have none, so a deletion gets past its sheet row and fails at the consultation,
// which is the halfway point the test needs.
class DeletionFailure
{
public:
    explicit DeletionFailure(qint16 engine)
    {
        AdoConnection* connection = G::Ado().GetConnection();
        // The trigger is written in each engine's own SQL: engine 0 can raise the error inside the
        // trigger, while the other needs a function that raises it, created before the trigger
        // that names it.
        if (engine == 0) {
            connection->executeNative(QStringLiteral(
                "CREATE TRIGGER keep_consultas BEFORE DELETE ON Consultas BEGIN SELECT RAISE(ABORT, 'borrado impedido'); END"));
        } else {
            connection->executeNative(QStringLiteral(
                "CREATE FUNCTION keep_consultas() RETURNS trigger LANGUAGE plpgsql AS "
                "$$ BEGIN RAISE EXCEPTION 'borrado impedido'; END $$"));
            // The table name is quoted because PostgreSQL folds unquoted names to lower case and
            // would look for consultas.
            connection->executeNative(QStringLiteral(
                "CREATE TRIGGER keep_consultas BEFORE DELETE ON \"Consultas\" FOR EACH ROW EXECUTE FUNCTION keep_consultas()"));
        }
    }
};

// A deletion is asked first; the consultation goes with its sheet rows in
// one transaction, under its lock.
TEST_P(ConsultasList, ADeletionIsAskedAndTakesTheSheetRowAlongOrNothing)
{
    ConsultasProgram program;
    Consultas& list = program.list();
    program.pick(kToby, kAna);
    clickEspecialidad(list, 2);
    // The same condition serves the consultation and its sheet row, since both tables have an
    // nIdConsulta column.
    const QString cardio3 = QStringLiteral("nIdConsulta=3");

    // One Delete key pressed and answered No (Return's answer) deletes nothing.
    Notice::setUnattendedAnswer(QMessageBox::No);
    ASSERT_TRUE(program.select(3));
    // The key goes to the grid itself, so this also covers the way from the keyboard to the
    // question; the later deletions call the action directly.
    QTest::keyClick(child<FlexGrid>(list, "gdConsultas"), Qt::Key_Delete);
    ConsultasProgram::settle();
    EXPECT_EQ(count(QStringLiteral("Consultas"), cardio3), 1);
    EXPECT_EQ(count(QStringLiteral("CnsCardiologia"), cardio3), 1);
    // Yes is set before the locked attempt, so what stops that deletion is the lock and not the
    // answer.
    Notice::setUnattendedAnswer(QMessageBox::Yes);

    // Another computer holds the consultation.
    lockElsewhere(QStringLiteral("Consultas"), QStringLiteral("nIdConsulta"), 3);
    {
        NoticeLog log;
        ASSERT_TRUE(program.select(3));
        list.gd->DoActionButtons(CGridBar::gbi_Delete);
        EXPECT_TRUE(log.contains(QStringLiteral("Este registro está siendo utilizado por otro usuario.")));
    }
    EXPECT_EQ(count(QStringLiteral("Consultas"), cardio3), 1);
    EXPECT_EQ(count(QStringLiteral("CnsCardiologia"), cardio3), 1);
    // The other computer's lock is blanked by hand; while it stood, the deletion below would be
    // refused again.
    G::Ado().Execute(QStringLiteral("UPDATE Consultas SET sLock=' '"));

    // Yes: the consultation and its own sheet row go, nothing else.
    ASSERT_TRUE(program.select(3));
    list.gd->DoActionButtons(CGridBar::gbi_Delete);
    ConsultasProgram::settle();
    EXPECT_EQ(count(QStringLiteral("Consultas"), cardio3), 0);
    EXPECT_EQ(count(QStringLiteral("CnsCardiologia"), cardio3), 0);
    // Consultation 2 has a row in the same sheet table, so its survival shows that the deletion is
    // limited to one consultation and does not empty the table.
    EXPECT_EQ(count(QStringLiteral("CnsCardiologia"), QStringLiteral("nIdConsulta=2")), 1);
    // Specialty 2 is not pressed again, so the list must have refreshed itself after the deletion.
    EXPECT_EQ(listedIds(list), QList<int>{2});

    // A hospitalisation leaves its treatments, which are not its sheet.
    clickEspecialidad(list, 1);
    ASSERT_TRUE(program.select(5));
    list.gd->DoActionButtons(CGridBar::gbi_Delete);
    EXPECT_EQ(count(QStringLiteral("Consultas"), QStringLiteral("nIdConsulta=5")), 0);
    EXPECT_EQ(count(QStringLiteral("CnsHospitalizacion"), QStringLiteral("nIdConsulta=5")), 0);
    EXPECT_EQ(count(QStringLiteral("CnsHospitalizacionTratamiento"), QStringLiteral("nIdConsulta=5")), 1);
}

// The consultation's row fails after its sheet row went: both stay, and the
// program ends with the error report.
TEST_P(ConsultasList, ADeletionThatFailsHalfWayDeletesNothing)
{
    ConsultasProgram program;
    Consultas& list = program.list();
    program.pick(kToby, kAna);
    clickEspecialidad(list, 2);
    const QString cardio3 = QStringLiteral("nIdConsulta=3");
    // GetParam() is the engine number of this run and chooses the trigger's dialect. The trigger
    // stops just deletions, so listing and selecting work as usual.
    DeletionFailure failure(GetParam());
    ASSERT_TRUE(program.select(3));
    EXPECT_THROW(list.gd->DoActionButtons(CGridBar::gbi_Delete), ProgramEnded);
    EXPECT_EQ(count(QStringLiteral("Consultas"), cardio3), 1);
    // The sheet row is back because both deletions share one transaction, which the trigger's
    // error undoes.
    EXPECT_EQ(count(QStringLiteral("CnsCardiologia"), cardio3), 1);
    // The lock taken for the deletion has to be released on the error path too.
    EXPECT_TRUE(freeLock(3));
}

// A sketch is stored as a JPEG under the name given, without extension, and
// what was drawn stays on the box as its picture.
TEST(GuardarCroquis, TheDrawingBecomesThePictureAndAJpegFile)
{
    QTemporaryDir dir;
    PictureBox box;
    box.resize(60, 40);
    box.setBackColor(Qt::white);
    {
        // The inner block ends the painter before the image is read, since a painter still active
        // on it would get in the way.
        QPainter painter(&box.image());
        painter.fillRect(QRect(10, 10, 20, 10), Qt::black);
    }
    const QString file = dir.filePath(QStringLiteral("DER00007"));
    L::GuardarCroquis(&box, file);
    // The name has no extension, so the format has to be recognised from the file's content.
    EXPECT_EQ(PicFormat32::FormatOf(file), QStringLiteral("jpeg"));
    const QImage stored = PicFormat32::ReadByContent(file);
    ASSERT_EQ(stored.size(), QSize(60, 40));
    // The black rectangle covers x 10 to 29 and y 10 to 19, so (20, 15) is inside it and (45, 30)
    // is outside. JPEG changes colours slightly, hence limits of 60 and 200 in place of exact
    // black and white.
    EXPECT_LT(qGray(stored.pixel(20, 15)), 60) << "the stroke";
    EXPECT_GT(qGray(stored.pixel(45, 30)), 200) << "the paper";
    // The box's picture is compared exactly, so it must hold the drawing itself and not a copy
    // read back from the lossy file.
    EXPECT_EQ(box.Picture().toImage().pixelColor(20, 15), QColor(Qt::black));
    // Alpha 0 means the drawing layer is transparent again at the stroke, so a later save would
    // not find the same stroke there twice.
    EXPECT_EQ(qAlpha(box.image().pixel(20, 15)), 0) << "the drawing moved into the picture";

    // A folder that cannot take the file raises and writes nothing.
    EXPECT_ANY_THROW(L::GuardarCroquis(&box, dir.filePath(QStringLiteral("no/such/DER00008"))));
}

// Every TEST_P above runs twice, with 0 for the embedded engine and 1 for the server. The lambda
// puts Embedded or Server in the test name in place of a bare index, so a failure shows which
// engine it came from.
INSTANTIATE_TEST_SUITE_P(Engines, ConsultasList, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Embedded" : "Server"; });

} // namespace
