// The sessions list as it runs, on both engines: the pet of the command
// line, two pets of one name, the order, editing and deleting under the
// record lock, and the tools.
#include "PeluqueriaFixture.h"
#include "TestWidgets.h"

#include "Sesion.h"
#include "Sesiones.h"

#include "CardLock.h"
#include "G.h"

#include "CGrid.h"

#include "Notice.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using TestWidgets::child;

// Holds an accented letter in UTF-8, so the tests read it with fromUtf8(); fromLatin1() would turn
// that letter into two characters and no notice would match.
const char* const kHeld = "Este registro está siendo utilizado por otro usuario";

// Each test below runs once per engine. The tests expect pet 1, the Toby of Ana Ruiz, to have
// sessions 1, 2 and 3, and pet 5, the Toby of Marta Pazos, session 4.
class SesionesList : public PeluqueriaFixture
{
protected:
    // Hides the three-argument lockOf() of the base class, which therefore has to be called by its
    // qualified name.
    QString lockOf(int id)
    {
        return ClinicFixture::lockOf(QStringLiteral("PeluqueriaSesiones"), QStringLiteral("nIdSesion"), id);
    }
};

TEST_P(SesionesList, StartsWithoutAPetOrOnThePetOfTheCommandLine)
{
    {
        // The inner block destroys this first program before the pet is set. The second one is
        // built afterwards, since a program takes its pet from G::gnIdMascota as it starts.
        PeluqueriaProgram program;
        EXPECT_EQ(child<QComboBox>(program.list(), "cboMascota_SN")->currentText(), QString());
        EXPECT_FALSE(program.list().gd->Enabled());
        EXPECT_TRUE(program.listed().isEmpty());
    }
    G::gnIdMascota = 1;
    PeluqueriaProgram program;
    EXPECT_EQ(child<QComboBox>(program.list(), "cboMascota_SN")->currentText(), QStringLiteral("Toby"));
    EXPECT_EQ(child<QComboBox>(program.list(), "cboCliente_SN")->currentText(), QStringLiteral("Ana Ruiz"));
    EXPECT_TRUE(program.list().gd->Enabled());
    EXPECT_EQ(program.listed(), (QList<int>{2, 1, 3})) << "oldest first";
    EXPECT_EQ(program.list().gd->CellText(1, 2), QStringLiteral("01/03/2024"));
    EXPECT_EQ(program.list().gd->CellText(1, 4), QStringLiteral("Admin"));
    EXPECT_EQ(G::gnIdMascota, 1) << "the program's pet follows the combos";
}

TEST_P(SesionesList, TheClientDecidesWhichOfTwoPetsOfOneNameIsListed)
{
    PeluqueriaProgram program;
    // Reads the caption again at each call, because every pick is expected to change it.
    const auto title = [&program] { return program.list().window()->windowTitle(); };
    program.pick(QStringLiteral("Toby"), QStringLiteral("Marta Pazos"));
    // Session 4 belongs to the other Toby. A list filtered by the pet's name alone would show 4
    // together with 2, 1 and 3.
    EXPECT_EQ(program.listed(), QList<int>{4});
    EXPECT_EQ(G::gnIdMascota, 5);
    EXPECT_TRUE(title().contains(QStringLiteral(" - Marta Pazos / Toby - "))) << title().toStdString();
    program.pick(QStringLiteral("Toby"), QStringLiteral("Ana Ruiz"));
    EXPECT_EQ(program.listed(), (QList<int>{2, 1, 3}));
    EXPECT_TRUE(title().contains(QStringLiteral(" - Ana Ruiz / Toby - "))) << title().toStdString();
    // The caption has to be replaced, not added to: the client of the earlier pick must be gone.
    EXPECT_FALSE(title().contains(QStringLiteral("Marta Pazos"))) << title().toStdString();
    // A pet and a client that do not belong together list nothing, and the
    // grid is disabled.
    program.pick(QStringLiteral("Rex"), QStringLiteral("Ana Ruiz"));
    EXPECT_TRUE(program.listed().isEmpty());
    EXPECT_FALSE(program.list().gd->Enabled());
}

TEST_P(SesionesList, ASessionLockedElsewhereIsNotEditedButCanBeLookedAt)
{
    // The lock is in the table before the list starts, as if another computer were already editing
    // session 1.
    lockElsewhere(QStringLiteral("PeluqueriaSesiones"), QStringLiteral("nIdSesion"), 1);
    G::gnIdMascota = 1;
    PeluqueriaProgram program;
    ASSERT_TRUE(program.select(1));
    // Created before the action, so that the notice raised by the refused edit is recorded.
    NoticeLog log;
    program.action(CGrid::Edit);
    EXPECT_TRUE(log.contains(QString::fromUtf8(kHeld))) << log.text().toStdString();
    EXPECT_EQ(program.card(), nullptr);
    // The refused attempt must neither take over the other computer's lock nor clear it.
    EXPECT_EQ(lockOf(1), QStringLiteral("OTRO-PC|20240315|0930"));

    // Consulting needs no lock, so the same row that refused an edit opens a card here.
    program.action(CGrid::Consult);
    Sesion* card = program.card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(child<QLineEdit>(card, "txtDescripcion_TX")->text(), QStringLiteral("Baño y corte"));
    EXPECT_EQ(card->Mode(), cm_Consult);
    program.closeCard();
    EXPECT_EQ(lockOf(1), QStringLiteral("OTRO-PC|20240315|0930")) << "a look leaves the other lock alone";
}

TEST_P(SesionesList, EditingTakesTheLockWhichGoesWithTheCard)
{
    G::gnIdMascota = 1;
    PeluqueriaProgram program;
    ASSERT_TRUE(program.select(3));
    program.action(CGrid::Edit);
    Sesion* card = program.card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(child<QLabel>(card, "lblnIdSesion")->text(), QStringLiteral("3"));
    EXPECT_FALSE(lockOf(3).isEmpty());
    program.closeCard();
    // The lock is checked in both places: the row's lock column must be empty again, and the
    // program's own list of held locks too.
    EXPECT_EQ(lockOf(3), QString());
    EXPECT_TRUE(CardLock::AllHeld().isEmpty());
}

// Three attempts on session 1: answered No, answered Yes while another computer holds it, and
// answered Yes once it is free. Only the third removes the row, so the count goes 4, 4, 3.
TEST_P(SesionesList, DeletingAsksFirstAndSparesALockedSessionAndTheUsedItems)
{
    G::gnIdMascota = 1;
    PeluqueriaProgram program;
    const QString count = QStringLiteral("SELECT COUNT(*) FROM PeluqueriaSesiones");

    ASSERT_TRUE(program.select(1));
    // Answers the confirmation in place of a user. The Yes set further down also serves the third
    // attempt, which sets no answer of its own.
    Notice::setUnattendedAnswer(QMessageBox::No);
    program.action(CGrid::Delete);
    EXPECT_EQ(value(count), QStringLiteral("4"));
    EXPECT_EQ(program.listed(), (QList<int>{2, 1, 3}));

    lockElsewhere(QStringLiteral("PeluqueriaSesiones"), QStringLiteral("nIdSesion"), 1);
    Notice::setUnattendedAnswer(QMessageBox::Yes);
    NoticeLog log;
    ASSERT_TRUE(program.select(1));
    program.action(CGrid::Delete);
    EXPECT_TRUE(log.contains(QString::fromUtf8(kHeld))) << log.text().toStdString();
    EXPECT_EQ(value(count), QStringLiteral("4"));

    // Frees the session by emptying the lock column, after which the same delete goes through.
    exec(QStringLiteral("UPDATE PeluqueriaSesiones SET sLock=NULL"));
    ASSERT_TRUE(program.select(1));
    program.action(CGrid::Delete);
    EXPECT_EQ(value(count), QStringLiteral("3"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PeluqueriaSesiones WHERE nIdSesion=1")), QStringLiteral("0"));
    // The service line of the deleted session stays in its table: the delete removes the session's
    // row and does not follow it into the items.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PeluqueriaSesionesServicios WHERE nIdSesion=1")),
              QStringLiteral("1"));
    EXPECT_EQ(program.listed(), (QList<int>{2, 3}));
}

TEST_P(SesionesList, TheDiaryToolStartsTheDiaryWithNoArguments)
{
    G::gnIdMascota = 1;
    PeluqueriaProgram program;
    QString tool = QStringLiteral("Dietario_NA");
    EXPECT_TRUE(program.list().Frm_evtToolClick(tool));
    const QString line = commandLineOf(QStringLiteral("ovDietario"));
    EXPECT_TRUE(line.startsWith(QStringLiteral("Admin:|20240315|"))) << line.toStdString();
    // Fields count from 0, so section 3 is all the text after the third bar: "a|b|c|" gives an
    // empty text, "a|b|c|1" gives "1". The pet chosen in the list must therefore not be passed on.
    EXPECT_EQ(line.section(QLatin1Char('|'), 3), QString()) << line.toStdString();
}

// The values are the engine numbers given to the fixture as its parameter, so each TEST_P above
// runs twice.
INSTANTIATE_TEST_SUITE_P(Engines, SesionesList, ::testing::Values(0, 1));

} // namespace
