// The session card as it runs, on both engines: the grooming items it
// offers, a new session stored for the client and pet it was opened for,
// the used items replaced at every save, the suggestions, and the pending
// invoice items of each tariff with the start of invoicing.
#include "PeluqueriaFixture.h"
#include "TestWidgets.h"

#include "Sesion.h"
#include "Sesiones.h"

#include "CardLock.h"
#include "G.h"

#include "CGrid.h"

#include "CAdo.h"
#include "Notice.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using TestWidgets::child;

// Compared with the first status panel after a save: expected on success, and required to be
// absent after a failure.
const char* const kSaved = "Los datos han sido guardados.";

QStringList texts(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void moveItem(Sesion* card, const QString& text, bool toUsed)
{
    QListWidget* from = toUsed ? child<QListWidget>(card, "LstOrig") : child<QListWidget>(card, "LstDest");
    const QList<QListWidgetItem*> found = from->findItems(text, Qt::MatchExactly);
    // The whole text has to match exactly one row. The assertion leaves only this helper, so the
    // calling test goes on after a failure.
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // The arrow buttons move what is selected, so the selection has to come before the click.
    found.first()->setSelected(true);
    (toUsed ? child<QToolButton>(card, "cmdDer") : child<QToolButton>(card, "cmdIzq"))->click();
}

class SesionCard : public PeluqueriaFixture
{
protected:
    static QStringList usedRows(int session)
    {
        // Ordered by item, so the order in which a test moved the items does not matter. An item
        // without notes ends in "|".
        return rows(QStringLiteral("SELECT nIdProductoServicio, nPvp1, nPvp2, nPvp3, sNotasServicio FROM "
                                   "PeluqueriaSesionesServicios WHERE nIdSesion=%1 ORDER BY nIdProductoServicio")
                        .arg(session));
    }
    static void tool(Sesion* card, const char* name)
    {
        card->RunTool(QString::fromLatin1(name));
        PeluqueriaProgram::settle();
    }
    // The card opens for client 1 and pet 1, the ids behind these two names. The result is null
    // when no card opened, so each caller asserts it.
    Sesion* newSession(PeluqueriaProgram& program)
    {
        program.pick(QStringLiteral("Toby"), QStringLiteral("Ana Ruiz"));
        program.action(CGrid::AddNew);
        return program.card();
    }
};

TEST_P(SesionCard, OffersOnlyActiveNamedGroomingItemsInEitherLanguage)
{
    // Set before the program is created, so that its list opens on this pet without a pick.
    G::gnIdMascota = 1;
    PeluqueriaProgram program;
    ASSERT_TRUE(program.select(1));
    program.action(CGrid::Edit);
    Sesion* card = program.card();
    ASSERT_NE(card, nullptr);
    // Of the catalogue's six items, the vaccine is of another type, Corte Viejo is inactive and
    // one has no name. Lazo has the type Grooming, which does not count while the language is
    // Spanish. Baño is already used by session 1, so it appears only on the other side.
    EXPECT_EQ(texts(child<QListWidget>(card, "LstOrig")), QStringList{QStringLiteral("2 -> Corte")});
    EXPECT_EQ(texts(child<QListWidget>(card, "LstDest")), QStringList{QStringLiteral("1 -> Baño")})
        << "the session's own";
    program.closeCard();

    // The Translator row turns Peluquería into Grooming, and the condition accepts both types, so
    // Lazo joins the offer. The language is changed before the next card opens, because the card
    // fills its list on opening. Session 2 has no used items, so Baño is offered again.
    G::Ado().setLang(QStringLiteral("en"));
    ASSERT_TRUE(program.select(2));
    program.action(CGrid::Edit);
    card = program.card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(texts(child<QListWidget>(card, "LstOrig")),
              (QStringList{QStringLiteral("1 -> Baño"), QStringLiteral("2 -> Corte"), QStringLiteral("5 -> Lazo")}));
    EXPECT_TRUE(texts(child<QListWidget>(card, "LstDest")).isEmpty());
}

TEST_P(SesionCard, ANewSessionIsStoredOnceForTheClientAndPetItWasOpenedFor)
{
    PeluqueriaProgram program;
    Sesion* card = newSession(program);
    ASSERT_NE(card, nullptr);
    // A card shows id 0 until its first save.
    EXPECT_EQ(child<QLabel>(card, "lblnIdSesion")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(card, "TxtAlta_LD")->text().size(), 10);
    // The list moving to another pet does not move the session.
    program.pick(QStringLiteral("Toby"), QStringLiteral("Marta Pazos"));
    child<QLineEdit>(card, "txtDescripcion_TX")->setText(QStringLiteral("Verano"));
    child<QComboBox>(card, "cboCorteCabeza_TX")->setEditText(QStringLiteral("Cepillado"));
    moveItem(card, QStringLiteral("2 -> Corte"), true);
    moveItem(card, QStringLiteral("1 -> Baño"), true);
    tool(card, "G");
    const int id = card->CurrentId();
    // The fixture stores four sessions, so the new one is 5; the queries below are written for
    // that id.
    ASSERT_EQ(id, 5);
    EXPECT_EQ(card->frm()->Sb_PanelText_Get(1).trimmed().toStdString(), kSaved);
    // Client 1 and pet 1 are stored, not 4 and 5, which the list shows by now.
    EXPECT_EQ(value(QStringLiteral("SELECT nIdUsuario, nIdCliente, nIdMascota, sDescripcion, sCorteCabeza FROM "
                                   "PeluqueriaSesiones WHERE nIdSesion=5")),
              QStringLiteral("1|1|1|Verano|Cepillado"));
    // After the first save the card holds the lock on its new record, and keeps it until it is
    // closed.
    EXPECT_FALSE(ClinicFixture::lockOf(QStringLiteral("PeluqueriaSesiones"), QStringLiteral("nIdSesion"), 5).isEmpty());
    // The prices are copied from the catalogue into the session's rows, all three tariffs at once.
    EXPECT_EQ(usedRows(5), (QStringList{QStringLiteral("1|10|20|30|"), QStringLiteral("2|15,5|14,25|13,125|")}));

    // Saved again with the catalogue changed: one row per item, new prices.
    exec(QStringLiteral("UPDATE ProductosServicios SET nPvp1=11.75 WHERE nIdProductoServicio=1"));
    // Still five sessions, so the second save updates the record instead of adding another. The
    // item rows are replaced and not added to: Baño has one row, now at 11,75.
    tool(card, "Save_NA");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PeluqueriaSesiones")), QStringLiteral("5"));
    EXPECT_EQ(usedRows(5), (QStringList{QStringLiteral("1|11,75|20|30|"), QStringLiteral("2|15,5|14,25|13,125|")}));

    moveItem(card, QStringLiteral("1 -> Baño"), false);
    moveItem(card, QStringLiteral("2 -> Corte"), false);
    // Saving with nothing on the used side has to remove the rows stored before.
    tool(card, "G");
    EXPECT_TRUE(usedRows(5).isEmpty());
    program.closeCard();
    EXPECT_TRUE(CardLock::AllHeld().isEmpty());

    // What was typed once is suggested on the next card, for any pet.
    program.pick(QStringLiteral("Toby"), QStringLiteral("Marta Pazos"));
    program.action(CGrid::AddNew);
    card = program.card();
    ASSERT_NE(card, nullptr);
    // This card is for Marta's Toby, while "Cepillado" was saved for Ana's, so the suggestions are
    // not limited to one pet. "Seca" comes from a session in the fixture.
    EXPECT_NE(child<QComboBox>(card, "cboCorteCabeza_TX")->findText(QStringLiteral("Cepillado")), -1);
    EXPECT_NE(child<QComboBox>(card, "cboCondPiel_TX")->findText(QStringLiteral("Seca")), -1);
    EXPECT_EQ(child<QComboBox>(card, "cboCondPiel_TX")->findText(QString()), -1) << "no empty suggestion";
}

TEST_P(SesionCard, AFailedSaveSaysNothingWasSavedAndKeepsTheCard)
{
    PeluqueriaProgram program;
    Sesion* card = newSession(program);
    ASSERT_NE(card, nullptr);
    moveItem(card, QStringLiteral("1 -> Baño"), true);
    child<QLineEdit>(card, "txtDescripcion_TX")->setText(QStringLiteral("Se perderá"));
    // The used items' table gone: the save's writes fail together.
    exec(QStringLiteral("DROP TABLE PeluqueriaSesionesServicios"));
    NoticeLog log;
    // The failing save may end the program, which the test harness turns into an exception. Either
    // way the checks below have to hold.
    try {
        tool(card, "G");
    } catch (const ProgramEnded&) {
    }
    EXPECT_NE(card->frm()->Sb_PanelText_Get(1).trimmed().toStdString(), kSaved);
    // The count is still 4, so the session row is undone together with the failed item rows. The
    // id stays 0 and the card still stands for an unsaved session.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PeluqueriaSesiones")), QStringLiteral("4"));
    EXPECT_EQ(card->CurrentId(), 0);
}

// Each tariff over the two used items (Baño 10/20/30 at 21 %, Corte
// 15.5/14.25/13.125 at 10 %), from the catalogue now; the card's client and
// pet are billed though the list has moved to another pet since.
TEST_P(SesionCard, PrepararFacturaBillsTheUsedItemsAtTheClientsTariff)
{
    // The fields are client, pet, item, units, price, base, tax rate, tax, total and invoice. Baño
    // gives 10 x 21 / 100 = 2.1 of tax and 12.1 in total; Corte gives 1.55 and 17.05. The empty
    // last field marks an item not yet on an invoice.
    const QStringList tariff1{QStringLiteral("1|1|1|1|10|10|21|2,1|12,1|"),
                              QStringLiteral("1|1|2|1|15,5|15,5|10|1,55|17,05|")};
    // Tariff 7 and a NULL tariff are billed at the first price. A null pointer stands for a card
    // without a client, which bills nothing. Amounts are not rounded to cents: 13.125 at 10 %
    // gives 1.3125 and 14.4375.
    const struct { const char* name; const char* tariff; QStringList items; } cases[] = {
        {"tariff 1", "1", tariff1},
        {"tariff 2", "2", {QStringLiteral("1|1|1|1|20|20|21|4,2|24,2|"), QStringLiteral("1|1|2|1|14,25|14,25|10|1,425|15,675|")}},
        {"tariff 3", "3", {QStringLiteral("1|1|1|1|30|30|21|6,3|36,3|"), QStringLiteral("1|1|2|1|13,125|13,125|10|1,3125|14,4375|")}},
        {"another tariff", "7", tariff1},
        {"no tariff", "NULL", tariff1},
        {"no client", nullptr, {}},
    };
    const QString pending = QStringLiteral(
        "SELECT nIdCliente, nIdMascota, nIdProductoServicio, nUnidades, nPvp, nBaseImp, nPorcIpto, nImpuestos, nTotal, "
        "nIdFactura FROM FacturasItems ORDER BY nIdProductoServicio");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and one record of started programs, so both are emptied
        // before each.
        exec(QStringLiteral("DELETE FROM FacturasItems"));
        exec(QStringLiteral("UPDATE Clientes SET nPvpUtilizado=") + QString::fromLatin1(c.tariff ? c.tariff : "1")
             + QStringLiteral(" WHERE nIdCliente=1"));
        // This calls the fixture's function program(), which is possible only above the next line,
        // where a local variable of the same name hides it.
        program(QStringLiteral("ovFacturacion")).clear();
        PeluqueriaProgram program;
        Sesion* card = nullptr;
        if (c.tariff) {
            card = newSession(program);
        } else {
            // The list would open a card for its chosen client and pet, so this one is opened
            // directly with 0 for both.
            program.list().Cards()->Open(QStringLiteral("Sesion"), QStringLiteral("PeluqueriaSesiones"), 0, cm_New,
                                         [](qint32 nId, eCardMode mode) -> QWidget* {
                                             return new Sesion(nId, mode, 0, 0);
                                         });
            PeluqueriaProgram::settle();
            card = program.card();
        }
        ASSERT_NE(card, nullptr);
        moveItem(card, QStringLiteral("1 -> Baño"), true);
        moveItem(card, QStringLiteral("2 -> Corte"), true);
        // Moves the list to client 4 and pet 5; the expected rows still begin with 1|1, the card's
        // own.
        program.pick(QStringLiteral("Toby"), QStringLiteral("Marta Pazos"));
        NoticeLog log;
        tool(card, "F");
        EXPECT_EQ(rows(pending), c.items);
        EXPECT_EQ(log.contains(QStringLiteral("No hay ningún cliente elegido")), c.tariff == nullptr);
        const QString line = commandLineOf(QStringLiteral("ovFacturacion"));
        // Skips the first three fields of the command line. The next one is the client, 0 when the
        // card has none, so invoicing is started in that case too.
        EXPECT_EQ(line.section(QLatin1Char('|'), 3).toStdString(), c.tariff ? "1|||1" : "0|||1");
        card->frm()->DataAltered(true);
        program.closeCard();
    }
}

TEST_P(SesionCard, AnsweredNoStartsInvoicingAndBillsNothing)
{
    PeluqueriaProgram program;
    Sesion* card = newSession(program);
    ASSERT_NE(card, nullptr);
    moveItem(card, QStringLiteral("1 -> Baño"), true);
    // Set before the tool runs, because the question is asked and answered inside that call. A No
    // skips the billing but not the start of invoicing, which still receives client 1.
    Notice::setUnattendedAnswer(QMessageBox::No);
    tool(card, "F");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FacturasItems")), QStringLiteral("0"));
    EXPECT_EQ(commandLineOf(QStringLiteral("ovFacturacion")).section(QLatin1Char('|'), 3).toStdString(), "1|||1");
}

INSTANTIATE_TEST_SUITE_P(Engines, SesionCard, ::testing::Values(0, 1));

} // namespace
