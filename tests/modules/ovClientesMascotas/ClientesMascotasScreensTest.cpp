/*
 * Exercises the client and pet list: its tools, name boxes, double clicks, filters and the Baja
 * action, with the cards and record locks that follow from them. Each test builds a ClinicProgram,
 * selects a row by client or pet id, triggers an action, and then looks at the list's open cards,
 * the stored lock and active fields, the notices logged or the command line of a started program.
 * Rows are prepared before the program reads them, except where a later change is the point. The
 * current ids in G outlast a program, so loops clear them each round.
 */
#include "ClinicFixture.h"
#include "ClinicProgram.h"
#include "TestWidgets.h"

#include "Cliente.h"
#include "ClientesMascotas.h"
#include "GClientesMascotas.h"

#include "CardLock.h"
#include "G.h"
#include "Mainform.h"

#include "CGrid.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "MTasks.h"
#include "Notice.h"
#include "VbConvert.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestWidgets::child;

class ListScreen : public ClinicFixture
{
protected:
    // A lock is stored as text whose first field is the holder's computer name. Including the bar
    // in the comparison keeps a computer named PC1 from matching a lock held by PC10.
    bool ownLock(const char* table, const char* key, int id)
    {
        return lockOf(QString::fromLatin1(table), QString::fromLatin1(key), id)
            .startsWith(ComputerNameRead() + QLatin1Char('|'));
    }
    bool freeLock(const char* table, const char* key, int id)
    {
        return lockOf(QString::fromLatin1(table), QString::fromLatin1(key), id).isEmpty();
    }
};

TEST_P(ListScreen, TheSendersGetTheListsOwnConditionAndATypedBarIsRefused)
{
    ClinicProgram program;
    ClientesMascotas& list = program.list();
    child<QLineEdit>(list, "txtFiltroCliente_TX")->setText(QStringLiteral("Ana"));
    // Both halves of the condition come from the list's boxes: the unticked box for inactive
    // clients gives the bActivo part, and the typed text gives the LIKE prefix. The senders differ
    // in how many empty fields come before it: the fax and e-mail lines have one bar more than the
    // SMS line.
    const struct { const char* tool; const char* program; const char* args; } cases[] = {
        {"Fax_NA", "ovFax", "|1|Clientes.bActivo=true AND Clientes.sCliente LIKE 'Ana%'"},
        {"Email_NA", "ovEmail", "|1|Clientes.bActivo=true AND Clientes.sCliente LIKE 'Ana%'"},
        {"Sms_NA", "ovSms", "1|Clientes.bActivo=true AND Clientes.sCliente LIKE 'Ana%'"},
    };
    for (const auto& c : cases) {
        program.tool(c.tool);
        EXPECT_EQ(commandLineOf(QString::fromLatin1(c.program)).toStdString(),
                  (QStringLiteral("Admin:|20240315||") + QString::fromUtf8(c.args)).toStdString())
            << c.tool;
    }

    // A "|" typed in a box would shift the receiver's fields: nothing starts.
    QFile::remove(QDir(G::gsExePath).filePath(QStringLiteral("ovSms.args")));
    child<QLineEdit>(list, "txtFiltroCliente_TX")->setText(QStringLiteral("a|b"));
    program.tool("Sms_NA");
    // The file of the earlier SMS start was removed just above, so an empty command line means
    // that this call started nothing.
    EXPECT_EQ(commandLineOf(QStringLiteral("ovSms")), QString());
    EXPECT_EQ(list.frm()->Sb_PanelText_Get(1).trimmed().toStdString(), "El filtro de la lista no puede enviarse a otro programa.");
}

TEST_P(ListScreen, ASenderWithoutTheRightDoesNotStart)
{
    CAdo& ado = G::Ado();
    ado.Execute(QStringLiteral("INSERT INTO Accesos (sAcceso) VALUES ('ovEmail')"));
    // The right is named by id 1, which holds only if the row added just before is the first one
    // in Accesos.
    ado.Execute(QStringLiteral("INSERT INTO AccesosGrupos (nIdAcceso, nIdUsuarioGrupo, bAcceso) VALUES (1, 1, 0)"));
    ClinicProgram program;
    // Created before the tool is used, so that the notice falls within its lifetime.
    NoticeLog log;
    program.tool("Email_NA");
    EXPECT_EQ(commandLineOf(QStringLiteral("ovEmail")), QString());
    EXPECT_TRUE(log.contains(QStringLiteral("No tiene permiso para realizar esta operación.")));
}

TEST_P(ListScreen, TheClientCardOpensUnderItsLockAndGivesItBackWhenItCloses)
{
    ClinicProgram program;
    program.listAll();
    ASSERT_TRUE(program.select("IdC", 1));
    auto* image = program.list().findChild<QWidget*>(QStringLiteral("Clientes_NA"));
    ASSERT_NE(image, nullptr);
    // Sends a real click to the image instead of calling the tool by name, so the path from the
    // picture to the opened card is covered as well.
    QTest::mouseClick(image, Qt::LeftButton);
    ClinicProgram::settle();
    QTest::qWait(50);
    Cliente* card = program.clientCard();
    ASSERT_NE(card, nullptr) << "a click on the tool image opens the card";
    EXPECT_EQ(card->IdCliente(), 1);
    EXPECT_EQ(child<QLineEdit>(card, "txtPersNombre_TX")->text(), QStringLiteral("Ana Ruiz"));
    EXPECT_TRUE(ownLock("Clientes", "nIdCliente", 1));

    program.closeCard(card);
    EXPECT_EQ(program.clientCard(), nullptr);
    EXPECT_TRUE(freeLock("Clientes", "nIdCliente", 1));
    EXPECT_EQ(G::gnIdCliente, 1);
}

TEST_P(ListScreen, ARecordHeldByAnotherComputerOpensNoCard)
{
    lockElsewhere(QStringLiteral("Clientes"), QStringLiteral("nIdCliente"), 1);
    lockElsewhere(QStringLiteral("Mascotas"), QStringLiteral("nIdMascota"), 1);
    ClinicProgram program;
    program.listAll();
    // The row of pet 1 is also a row of client 1, so a single selection makes both tools run into
    // a record held elsewhere.
    ASSERT_TRUE(program.select("IdM", 1));
    NoticeLog log;
    program.tool("C");
    program.tool("M");
    EXPECT_EQ(program.clientCard(), nullptr);
    EXPECT_EQ(program.list().Cards()->Card(QStringLiteral("Mascota")), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("Este registro está siendo utilizado por otro usuario.")));
    // The other computer's text must stay exactly as it was: a refused opening may neither replace
    // nor clear a lock it does not own.
    EXPECT_EQ(lockOf(QStringLiteral("Clientes"), QStringLiteral("nIdCliente"), 1), QStringLiteral("OTRO-PC|20240315|0930"));
    EXPECT_EQ(lockOf(QStringLiteral("Mascotas"), QStringLiteral("nIdMascota"), 1), QStringLiteral("OTRO-PC|20240315|0930"));
}

TEST_P(ListScreen, TheClientToolOnAnotherRowBringsTheOpenCardForwardUnchanged)
{
    ClinicProgram program;
    program.listAll();
    ASSERT_TRUE(program.select("IdC", 1));
    program.tool("C");
    Cliente* card = program.clientCard();
    ASSERT_NE(card, nullptr);

    // Selecting row 2 does not move the open card. The current client must also be 1 after the
    // tool, in step with the card in front and not with the selected row.
    ASSERT_TRUE(program.select("IdC", 2));
    program.tool("C");
    EXPECT_EQ(program.clientCard(), card);
    EXPECT_EQ(card->IdCliente(), 1);
    EXPECT_EQ(G::gnIdCliente, 1);
    EXPECT_TRUE(freeLock("Clientes", "nIdCliente", 2)) << "the other row is not locked";

    program.closeCard(card);
    EXPECT_TRUE(freeLock("Clientes", "nIdCliente", 1));
    EXPECT_TRUE(freeLock("Clientes", "nIdCliente", 2));
}

// Every way out of the program gives back the open cards' locks: Escape
// closes the cards first; an error ends the program without closing its
// windows; the host window closing takes the cards along.
TEST_P(ListScreen, EveryWayOutGivesBackTheCardsLocks)
{
    // In the tests the end of the program arrives as a ProgramEnded exception, which the first two
    // ways must throw. Closing the host throws nothing and needs settle to let the windows go.
    const struct { const char* way; std::function<void(ClinicProgram&)> leave; } ways[] = {
        {"Escape", [](ClinicProgram& p) { EXPECT_THROW(p.list().Frm_evtKeyEscape(), ProgramEnded); }},
        {"an error", [](ClinicProgram&) { EXPECT_THROW(G::EndProgram(1), ProgramEnded); }},
        {"the host closed", [](ClinicProgram& p) {
             p.host().close();
             ClinicProgram::settle();
         }},
    };
    for (const auto& w : ways) {
        G::gnIdMascota = 0;
        G::gnIdCliente = 0;
        ClinicProgram program;
        program.listAll();
        // Pet 2 belongs to client 1, so the two tools open two cards and take two locks in
        // different tables. Both are asserted first, since a lock never taken would also look
        // released.
        ASSERT_TRUE(program.select("IdM", 2)) << w.way;
        program.tool("C");
        program.tool("M");
        ASSERT_TRUE(ownLock("Clientes", "nIdCliente", 1)) << w.way;
        ASSERT_TRUE(ownLock("Mascotas", "nIdMascota", 2)) << w.way;

        w.leave(program);
        EXPECT_TRUE(freeLock("Clientes", "nIdCliente", 1)) << w.way;
        EXPECT_TRUE(freeLock("Mascotas", "nIdMascota", 2)) << w.way;
        // Looks at the locks this process still counts as its own, besides the stored fields, so
        // that a cleared row with a forgotten entry is noticed too.
        EXPECT_TRUE(CardLock::AllHeld().isEmpty()) << w.way;
    }
}

TEST_P(ListScreen, StartedWithAClientIdTheListOpensThatClientsCard)
{
    // Has to be set before the program is built, because the list opens the card while it starts.
    G::gnIdCliente = 2;
    ClinicProgram program;
    Cliente* card = program.clientCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->IdCliente(), 2);
    EXPECT_EQ(child<QLineEdit>(card, "txtPersNombre_TX")->text(), QStringLiteral("Luis O'Neill"));
    EXPECT_TRUE(ownLock("Clientes", "nIdCliente", 2));
}

// Return in a name box opens the card of the one record listed; with two
// records it does nothing special. The box says what it searches for.
TEST_P(ListScreen, ReturnInANameBoxOnOneRecordOpensItsCard)
{
    G::Ado().Execute(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('Carla Paz', 1)"));
    // Carla becomes client 4, after the fixture's three, and is the only match for her name. Rex
    // is pet 3. Ana Ruiz has two pets and so two rows, which is why the last case expects no card.
    const struct { const char* box; const char* text; const char* kind; int id; } cases[] = {
        {"txtFiltroCliente_TX", "Carla", "Cliente", 4},
        {"txtFiltroMascota_TX", "Rex", "Mascota", 3},
        {"txtFiltroCliente_TX", "Ana", nullptr, 0},
    };
    for (const auto& c : cases) {
        G::gnIdMascota = 0;
        G::gnIdCliente = 0;
        ClinicProgram program;
        auto* box = program.list().findChild<QLineEdit*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        // A widget receives the keyboard focus only in the active window, and the hint in the
        // status bar is expected once the box has the focus.
        QApplication::setActiveWindow(&program.host());
        box->setFocus();
        ClinicProgram::settle();
        const bool clientBox = box == child<QLineEdit>(program.list(), "txtFiltroCliente_TX");
        EXPECT_EQ(program.list().frm()->Sb_PanelText_Get(1).trimmed().toStdString(),
                  clientBox ? "Ingrese el nombre del cliente a buscar." : "Ingrese el nombre de la mascota a buscar.");
        box->setText(QString::fromLatin1(c.text));
        QTest::keyClick(box, Qt::Key_Return);
        ClinicProgram::settle();
        for (const char* kind : {"Cliente", "Mascota"}) {
            // A null kind stops the comparison here, so the case without a card expects false for
            // both kinds.
            const bool opened = c.kind && QLatin1String(kind) == QLatin1String(c.kind);
            EXPECT_EQ(program.list().Cards()->Card(QString::fromLatin1(kind)) != nullptr, opened) << c.text << " "
                << kind;
        }
        if (c.kind) {
            EXPECT_EQ(QString::fromLatin1(c.kind) == QLatin1String("Cliente") ? G::gnIdCliente : G::gnIdMascota, c.id)
                << c.text;
        }
    }
}

// A double click on the client's name opens the client card, on the pet's
// name the pet card, elsewhere nothing.
TEST_P(ListScreen, ADoubleClickOpensTheCardOfTheNameClicked)
{
    const struct { qint32 col; const char* kind; } cases[] = {{2, "Cliente"}, {11, "Mascota"}, {3, nullptr}};
    for (const auto& c : cases) {
        G::gnIdMascota = 0;
        G::gnIdCliente = 0;
        ClinicProgram program;
        program.listAll();
        ASSERT_TRUE(program.select("IdM", 1));
        // Selecting the row leaves the column open, so it is set on the inner grid. The signal is
        // then emitted directly, and the card opened depends on the grid's current cell and not on
        // a mouse position.
        child<FlexGrid>(program.list(), "gdClientes")->setCol(c.col);
        emit program.list().gd->evtDblClick(false);
        ClinicProgram::settle();
        for (const char* kind : {"Cliente", "Mascota"}) {
            const bool opened = c.kind && QLatin1String(kind) == QLatin1String(c.kind);
            EXPECT_EQ(program.list().Cards()->Card(QString::fromLatin1(kind)) != nullptr, opened) << c.col << " "
                << kind;
        }
    }
}

// Baja on each kind of row: the question asked and what becomes inactive.
TEST_P(ListScreen, BajaAsksByTheRowAndDeactivatesWhatItAsked)
{
    // The expected ids are written in ascending order with commas between them, the form in which
    // the inactive helper below returns them.
    struct BajaCase
    {
        const char* label;
        const char* column;
        int id;
        const char* asked;
        const char* inactiveClients;  // ids with bActivo false afterwards
        const char* inactivePets;
    };
    // Client 3 and pet 4 are inactive from the beginning and so appear in each result. The first
    // case adds pet 1 alone. In the second, pet 4 leads to its owner, client 2, who goes inactive
    // together with pet 3. The third changes nothing.
    const BajaCase cases[] = {
        {"active client, active pet", "IdM", 1, "¿Desea dar de baja a la mascota?", "3", "1,4"},
        {"active client, inactive pet", "IdM", 4, "¿Desea dar de baja al cliente y todas sus mascotas?", "2,3", "3,4"},
        {"inactive client without pets", "IdC", 3, "El cliente no tiene mascotas que dar de baja.", "3", "4"},
    };
    const auto inactive = [](const char* table, const char* key) {
        QStringList ids;
        const AdoRows rows = G::Ado().GetRows(QStringLiteral("SELECT %1 FROM %2 WHERE bActivo=false ORDER BY %1")
                                                  .arg(QString::fromLatin1(key), QString::fromLatin1(table)));
        // The first index of the result is the field and the second the row, so rows[0] holds all
        // the ids. The test for an empty result keeps rows[0] from being read when nothing is
        // inactive.
        for (int r = 0; !rows.isEmpty() && r < rows[0].size(); ++r)
            ids << rows[0][r].toString();
        return ids.join(QLatin1Char(','));
    };
    for (const BajaCase& c : cases) {
        G::gnIdMascota = 0;
        G::gnIdCliente = 0;
        // Undoes the previous round but leaves client 3 and pet 4 inactive. Without it the
        // deactivations would add up and the expected lists would fail from the second case on.
        G::Ado().Execute(QStringLiteral("UPDATE Clientes SET bActivo=true WHERE nIdCliente<3"));
        G::Ado().Execute(QStringLiteral("UPDATE Mascotas SET bActivo=true WHERE nIdMascota<>4"));
        ClinicProgram program;
        child<QCheckBox>(program.list(), "ckClientesInactivos_TX")->setChecked(true);
        program.listAll();
        ASSERT_TRUE(program.select(c.column, c.id)) << c.label;
        NoticeLog log;
        program.list().gd->DoActionButtons(5);
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.asked))) << c.label;
        EXPECT_EQ(inactive("Clientes", "nIdCliente"), QString::fromLatin1(c.inactiveClients)) << c.label;
        EXPECT_EQ(inactive("Mascotas", "nIdMascota"), QString::fromLatin1(c.inactivePets)) << c.label;
    }
}

// Baja takes the record's lock for its writes: a pet another computer holds
// stays active, and its holder's lock stays as it was.
TEST_P(ListScreen, BajaOfARecordHeldByAnotherComputerWritesNothing)
{
    G::Ado().Execute(QStringLiteral("UPDATE Mascotas SET sLock='OTRO-PC|20240315|0930' WHERE nIdMascota=1"));
    ClinicProgram program;
    program.listAll();
    ASSERT_TRUE(program.select("IdM", 1));
    NoticeLog log;
    program.list().gd->DoActionButtons(5);
    // Both notices are expected: the lock held elsewhere does not suppress the question, and the
    // refusal is reported besides it.
    EXPECT_TRUE(log.contains(QStringLiteral("¿Desea dar de baja a la mascota?")));
    EXPECT_TRUE(log.contains(QStringLiteral("Este registro está siendo utilizado por otro usuario.")));
    EXPECT_TRUE(vbToBool(G::Ado().GetValue(QStringLiteral("Mascotas"), QStringLiteral("nIdMascota=1"),
                                           QStringLiteral("bActivo"))));
    EXPECT_EQ(vbText(G::Ado().GetValue(QStringLiteral("Mascotas"), QStringLiteral("nIdMascota=1"),
                                       QStringLiteral("sLock")))
                  .trimmed(),
              QStringLiteral("OTRO-PC|20240315|0930"));
}

// Baja decides by the stored state of the row's client and pet, in every
// language the list is shown in: the row's "Yes"/"Sim" words play no part,
// and a pet made inactive by another computer after the list was read counts
// as inactive.
TEST_P(ListScreen, BajaDecidesByTheStoredStateInEveryLanguage)
{
    struct BajaCase
    {
        const char* label;
        const char* column;
        int id;  // 0: the client without pets
        const char* laterSql;  // another computer's write after the list was read
        const char* asked;
        const char* clientAfter;  // bActivo of the row's client afterwards
    };
    const char* const clientOnly = "¿Desea dar de baja al cliente y todas sus mascotas?";
    const char* const petOnly = "¿Desea dar de baja a la mascota?";
    // The last case shares its row with the first and differs only in the later write. The list
    // still shows pet 1 as active, yet the question must be the one about the client, which is
    // possible only if the stored state is read again.
    const BajaCase cases[] = {
        {"active client, active pet", "IdM", 1, nullptr, petOnly, "1"},
        {"active client, inactive pet", "IdM", 4, nullptr, clientOnly, "0"},
        {"active client without pets", "IdC", 0, nullptr, clientOnly, "0"},
        {"pet deactivated elsewhere", "IdM", 1, "UPDATE Mascotas SET bActivo=false WHERE nIdMascota=1", clientOnly,
         "0"},
    };
    CAdo& ado = G::Ado();
    ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('Carla Paz', true)"));
    // The id is looked up because the cases table cannot know it; an id of 0 there is replaced by
    // this one when the row is selected.
    const QString carla = vbText(ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("sCliente='Carla Paz'"),
                                              QStringLiteral("nIdCliente")));
    const struct { const char* lang; const char* yes; } languages[] = {{"en", "Yes"}, {"pt", "Sim"}};
    for (const auto& l : languages) {
        for (const BajaCase& c : cases) {
            const std::string label = std::string(l.lang) + ": " + c.label;
            ado.setLang(QString::fromLatin1(l.lang));
            // The changes of the previous case and language are undone before the list is read.
            // Client 3 and pet 4 keep their inactive state, which the second case depends on.
            ado.Execute(QStringLiteral("UPDATE Clientes SET bActivo=true WHERE nIdCliente<>3"));
            ado.Execute(QStringLiteral("UPDATE Mascotas SET bActivo=true WHERE nIdMascota<>4"));
            ado.Execute(QStringLiteral("UPDATE Mascotas SET bActivo=false WHERE nIdMascota=4"));
            G::gnIdMascota = 0;
            G::gnIdCliente = 0;
            ClinicProgram program;
            child<QCheckBox>(program.list(), "ckClientesInactivos_TX")->setChecked(true);
            program.listAll();
            ASSERT_TRUE(program.select(c.column, c.id > 0 ? c.id : carla.toInt())) << label;
            // Proves that the grid really shows the translated word. Without this check the test
            // could pass with a Spanish list and say nothing about the other languages.
            EXPECT_EQ(program.list().gd->CellText(-1, QStringLiteral("C Act")), QString::fromLatin1(l.yes)) << label;
            // Runs after the list was read and before the action, which leaves the grid out of
            // date on purpose.
            if (c.laterSql)
                ado.Execute(QString::fromUtf8(c.laterSql));
            // Taken before the action, so the check below follows the client that was acted on,
            // whatever row is current afterwards.
            const qint32 idCliente = program.list().SelectedId(QStringLiteral("IdC"));
            NoticeLog log;
            program.list().gd->DoActionButtons(5);
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.asked))) << label << "\n" << log.text().toStdString();
            const bool clientActive = vbToBool(ado.GetValue(QStringLiteral("Clientes"),
                                                            QStringLiteral("nIdCliente=") + QString::number(idCliente),
                                                            QStringLiteral("bActivo")));
            EXPECT_EQ(clientActive, QLatin1String(c.clientAfter) == QLatin1String("1")) << label;
        }
    }
}

TEST_P(ListScreen, AQuickFilterKeepsTheSelectedPet)
{
    ClinicProgram program;
    program.listAll();
    ASSERT_TRUE(program.select("IdM", 2));
    // No row is selected again after the click, so the current row checked below has to be kept by
    // the filter itself while the list is read anew.
    child<QCheckBox>(program.list(), "ckEspecieMascota_TX")->click();
    CGrid* gd = program.list().gd;
    EXPECT_EQ(gd->Rows(), 4) << "title row, the two cats' rows of active clients and the closing row";
    EXPECT_EQ(gd->CellText(-1, QStringLiteral("IdM")), QStringLiteral("2"));
    EXPECT_TRUE(program.list().sSQL_Last.contains(QStringLiteral("TipoEspecie.sTipoEspecie='Gato'")));
}

INSTANTIATE_TEST_SUITE_P(Engines, ListScreen, ::testing::Values(qint16(0), qint16(1)));

} // namespace
