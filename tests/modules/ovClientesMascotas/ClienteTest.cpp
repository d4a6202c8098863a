/*
 * Drives the client card inside a running list program and checks what it writes, locks, shows and
 * hands to other programs. Most tests build a ClinicProgram, open a card from a list row or with
 * the "K" tool, act on its child widgets by name, and then read the database directly through
 * G::Ado(), so the stored state is judged apart from what the card displays. The current pet and
 * client ids live in G and outlast a ClinicProgram, so tests that loop over different clients
 * clear them each round. The whole set runs once for each of two database engines.
 */
#include "ClinicFixture.h"
#include "ClinicProgram.h"
#include "TestWidgets.h"

#include "Cliente.h"
#include "ClientesMascotas.h"
#include "GClientesMascotas.h"

#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include "AdoConnection.h"
#include "CAdo.h"
#include "MTasks.h"
#include "Notice.h"
#include "VbConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TestWidgets::child;

// The test parameter is the engine number. refuseUpdates and stopRefusing branch on it, because
// their triggers are written in SQLite's dialect for 0 and in PostgreSQL's otherwise; the rest of
// the class is the same for both.
class ClientCard : public ClinicFixture
{
protected:
    // The card of client nId opened from its row of the list.
    Cliente* openFromList(ClinicProgram& program, int nId)
    {
        // Ticked before the list is read, so that inactive clients such as number 3 are among the
        // rows that select searches.
        child<QCheckBox>(program.list(), "ckClientesInactivos_TX")->setChecked(true);
        program.listAll();
        // Null comes back when the row is not listed, and also when the tool left no client card
        // open. Callers therefore assert the pointer before they touch a widget through it.
        if (!program.select("IdC", nId))
            return nullptr;
        program.tool("C");
        return program.clientCard();
    }
    // Calls the card's own tool handler, not the list's, and lets pending events run out before
    // returning. Tools such as "B" and "M" close the card, so after them the pointer passed in may
    // dangle; a caller that wants to look at it again has to hold it in a QPointer.
    static void tool(Cliente* card, const char* name)
    {
        QString tool = QString::fromLatin1(name);
        card->Frm_evtToolClick(tool);
        ClinicProgram::settle();
    }
    // Gives the first field of the first row as text; GetRows is indexed by field first and row
    // second. No row at all also gives an empty string, so comparing with QString() shows that
    // nothing is stored there but not that the row exists.
    static QString value(const char* sql)
    {
        const AdoRows rows = G::Ado().GetRows(QString::fromUtf8(sql));
        return rows.isEmpty() || rows[0].isEmpty() ? QString() : vbText(rows[0][0]);
    }
    // A program started afresh without a pet or client on its command line.
    static void startedWithoutIds()
    {
        // A client id left over from an earlier round would make the next program open that
        // client's card at start, before the test picks its own row.
        G::gnIdMascota = 0;
        G::gnIdCliente = 0;
    }
    // Makes the engine itself refuse every update of a row of the table
    // whose column holds the value (an empty value: of any row), until
    // stopRefusing; written straight to the engine.
    void refuseUpdates(const char* table, const char* column, const char* value)
    {
        // The condition is tested against the row as it would become. For ("Clientes", "sDni",
        // "555") it reads NEW."sDni" = '555', so inserting a row passes and the first update that
        // brings in 555 fails. The value is placed between quotes as it stands and so must not
        // contain an apostrophe.
        const QString t = QString::fromLatin1(table);
        const QString when = *value ? QStringLiteral("NEW.\"%1\" = '%2'").arg(QString::fromLatin1(column),
                                                                          QString::fromLatin1(value))
                                    : QStringLiteral("TRUE");
        AdoConnection* engine = G::Ado().GetConnection();
        if (GetParam() == 0) {
            // RAISE(ABORT) undoes the failing statement but leaves an enclosing transaction open
            // with its earlier writes. Taking those back is left to the save under test, which is
            // the point of refusing here.
            engine->Execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE UPDATE ON \"%1\" WHEN %2 "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(t, when));
        } else {
            // PostgreSQL triggers run a function, which has to exist before the trigger that names
            // it. RETURN NEW lets the other rows through; returning NULL from a BEFORE row trigger
            // would skip their update without an error.
            engine->Execute(QStringLiteral("CREATE FUNCTION refuse_%1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                           "IF %2 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$").arg(t, when));
            engine->Execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE UPDATE ON \"%1\" FOR EACH ROW "
                                           "EXECUTE FUNCTION refuse_%1()").arg(t));
        }
    }
    // Needs the same table name as the refuseUpdates call it ends, since trigger and function are
    // named after it. It must run before updates of that table are expected to work again, and
    // before a second refusal on the same table, whose names would otherwise be taken.
    void stopRefusing(const char* table)
    {
        const QString t = QString::fromLatin1(table);
        AdoConnection* engine = G::Ado().GetConnection();
        if (GetParam() == 0) {
            engine->Execute(QStringLiteral("DROP TRIGGER refuse_%1").arg(t));
        } else {
            // Trigger names belong to their table in PostgreSQL, hence the ON clause. The trigger
            // goes first because the function cannot be dropped while a trigger depends on it.
            engine->Execute(QStringLiteral("DROP TRIGGER refuse_%1 ON \"%1\"").arg(t));
            engine->Execute(QStringLiteral("DROP FUNCTION refuse_%1()").arg(t));
        }
    }
    // The MDI area activates the subwindow wrapped around a screen, which is the screen's parent
    // widget. If the parent were something else the cast would give null, and
    // setActiveSubWindow(nullptr) deactivates the current window instead of choosing one.
    static void activate(ClinicProgram& program, QWidget* screen)
    {
        program.host().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(screen->parentWidget()));
        ClinicProgram::settle();
    }
};

TEST_P(ClientCard, ANewClientWithAQuoteIsInsertedOnceLockedAndSelectedInTheListWhenTheCardCloses)
{
    // Two branches get different default towns, so finding Cangas on the new card proves that
    // branch 1 was picked and not just any row with that setting.
    G::Ado().Execute(QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) "
                                    "VALUES (1, 'sPoblacionPorDefecto', 'Cangas')"));
    G::Ado().Execute(QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) "
                                    "VALUES (2, 'sPoblacionPorDefecto', 'Lugo')"));
    ClinicProgram program;
    program.listAll();
    program.tool("K");
    Cliente* card = program.clientCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->IdCliente(), 0);
    EXPECT_TRUE(child<QCheckBox>(card, "ckActivo_TX")->isChecked());
    EXPECT_EQ(child<QLineEdit>(card, "txtPersPoblacion_TX")->text(), QStringLiteral("Cangas"))
        << "the town of the user's branch";
    EXPECT_EQ(child<QLineEdit>(card, "txtPersProvincia_TX")->text(), QString());
    EXPECT_EQ(child<QComboBox>(card, "cboTarifa_TX")->currentText(), QStringLiteral("1"));
    EXPECT_EQ(child<QComboBox>(card, "cboPersLenguajeCartas_TX")->currentText(), QStringLiteral("Español"));
    child<QLineEdit>(card, "txtPersNombre_TX")->setText(QStringLiteral("Juana D'Arco"));
    ASSERT_TRUE(card->Save());
    // The id is 0 until the first save assigns one. The fixture starts with three clients, so a
    // really inserted row has an id above 3.
    const qint32 id = card->IdCliente();
    ASSERT_GT(id, 3);
    EXPECT_TRUE(lockOf(QStringLiteral("Clientes"), QStringLiteral("nIdCliente"), id)
                    .startsWith(ComputerNameRead() + QLatin1Char('|')));
    // A second save with one more field must update the row just added. A repeated insert would
    // show as a changed id or as a count of 2 for names beginning with Juana.
    child<QLineEdit>(card, "txtPersDni_TX")->setText(QStringLiteral("123"));
    ASSERT_TRUE(card->Save());
    EXPECT_EQ(card->IdCliente(), id);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Clientes WHERE sCliente LIKE 'Juana%'"), QStringLiteral("1"));
    // The entry field turns a typed apostrophe into a backtick; what the
    // field shows is what is stored.
    EXPECT_EQ(value("SELECT sCliente FROM Clientes WHERE sDni='123'"), child<QLineEdit>(card, "txtPersNombre_TX")->text());

    // Closing has three effects checked here: the lock field is emptied, the new id becomes the
    // program's current client, and the list stands on that client's row. Row -1 in CellText means
    // the current row.
    program.closeCard(card);
    EXPECT_EQ(lockOf(QStringLiteral("Clientes"), QStringLiteral("nIdCliente"), id), QString());
    EXPECT_EQ(G::gnIdCliente, id);
    EXPECT_EQ(program.list().gd->CellText(-1, QStringLiteral("IdC")), QString::number(id));
}

TEST_P(ClientCard, AMissingNameSavesNothing)
{
    ClinicProgram program;
    program.tool("K");
    Cliente* card = program.clientCard();
    ASSERT_NE(card, nullptr);
    // Nothing was typed, so the name is empty. The unchanged count of three shows that the refusal
    // comes without leaving an added row behind.
    EXPECT_FALSE(card->Save());
    EXPECT_EQ(value("SELECT COUNT(*) FROM Clientes"), QStringLiteral("3"));
}

// Invoicing changes the balances while the card is open: the card never
// writes them back, and shows them afresh when it comes forward again.
TEST_P(ClientCard, TheBalancesAreReadOnlyNeverWrittenAndReadAgainOnActivation)
{
    ClinicProgram program;
    Cliente* card = openFromList(program, 1);
    ASSERT_NE(card, nullptr);
    auto* pending = child<QLineEdit>(card, "txtPersPendiente_MN");
    auto* debt = child<QLabel>(card, "lblDeudor");
    EXPECT_TRUE(pending->isReadOnly());
    EXPECT_FALSE(debt->isHidden());
    // Beginning and end are compared separately, which fixes the leading 12 of the amount but
    // leaves open how its decimals are written.
    EXPECT_TRUE(debt->text().startsWith(QStringLiteral("ESTE CLIENTE TIENE UNA DEUDA DE 12")))
        << debt->text().toStdString();
    EXPECT_TRUE(debt->text().endsWith(QStringLiteral(" EUROS.")));

    // The balance is changed behind the open card, which still displays the old figures. If Save
    // wrote its balance fields along with sDni, the stored -40 and 140 would be overwritten and
    // the checks below would fail.
    G::Ado().Execute(QStringLiteral("UPDATE Clientes SET nSaldo=-40, nFacturado=140 WHERE nIdCliente=1"));
    child<QLineEdit>(card, "txtPersDni_TX")->setText(QStringLiteral("X1"));
    ASSERT_TRUE(card->Save());
    EXPECT_EQ(vbVal(value("SELECT nSaldo FROM Clientes WHERE nIdCliente=1")), -40.0);
    EXPECT_EQ(vbVal(value("SELECT nFacturado FROM Clientes WHERE nIdCliente=1")), 140.0);
    EXPECT_EQ(value("SELECT sDni FROM Clientes WHERE nIdCliente=1"), QStringLiteral("X1"));

    // The card is already the active window, so the list is brought forward first; activating the
    // card again is then a real change of window and triggers the new reading.
    activate(program, &program.list());
    activate(program, card);
    EXPECT_EQ(vbVal(pending->text()), -40.0);
    EXPECT_TRUE(debt->text().contains(QStringLiteral("40"))) << debt->text().toStdString();
}

TEST_P(ClientCard, TheDebtShowsOnlyForABalanceBelowZero)
{
    const struct { int client; bool shown; const char* colour; } cases[] = {
        {1, true, "color: #ff0000"},
        {2, false, "color: #008000"},
    };
    for (const auto& c : cases) {
        startedWithoutIds();
        ClinicProgram program;
        Cliente* card = openFromList(program, c.client);
        ASSERT_NE(card, nullptr) << c.client;
        auto* debt = child<QLabel>(card, "lblDeudor");
        auto* detail = child<QCheckBox>(card, "ckFacturacion_TX");
        auto* balances = child<QGroupBox>(card, "frFacturacion");
        // isHidden reports the label's own state. isVisible would also depend on whether the
        // windows around it are shown.
        EXPECT_EQ(!debt->isHidden(), c.shown) << c.client;
        EXPECT_EQ(child<QLineEdit>(card, "txtPersPendiente_MN")->styleSheet(), QString::fromLatin1(c.colour))
            << c.client;
        // The detail shows the balances in place of the debt, and gives it back.
        detail->click();
        EXPECT_FALSE(balances->isHidden());
        EXPECT_TRUE(debt->isHidden());
        // For client 2 the debt has to stay hidden after the detail closes, which shows that the
        // label comes back according to the balance and is not simply shown again.
        detail->click();
        EXPECT_TRUE(balances->isHidden());
        EXPECT_EQ(!debt->isHidden(), c.shown) << c.client;
    }
}

// The cells of one column of the card's history once mode is chosen on its
// combo, from the first row to the last.
QStringList historyColumn(Cliente* card, int mode, const char* column)
{
    auto* modes = child<QComboBox>(card, "cboClienteHistorial_SN");
    // Setting the index from code does not emit activated, which Qt reserves for a choice by the
    // user, so the signal is sent by hand to make the card load the history.
    modes->setCurrentIndex(mode);
    emit modes->activated(mode);
    CGrid* history = card->gd_HistorialCliente;
    QStringList cells;
    // Row 0 holds the titles and the last row closes the grid, so both are left out. With Rows()
    // at 4 the loop reads rows 1 and 2; with only those two rows it reads nothing.
    for (qint32 row = 1; row < history->Rows() - 1; ++row)
        cells << history->CellText(row, QString::fromLatin1(column)).trimmed();
    return cells;
}

// Each history mode lists its rows; an invoice without payments has empty
// paid and difference cells.
TEST_P(ClientCard, TheHistoryModesListTheirRows)
{
    CAdo& ado = G::Ado();
    ado.Execute(QStringLiteral("INSERT INTO Facturas (nIdCliente, dFactura, sFactura, nTotal, nDescuento) "
                               "VALUES (1, 20240110, 'F-1', 100, 10)"));
    ado.Execute(QStringLiteral("INSERT INTO Facturas (nIdCliente, dFactura, sFactura, nTotal, nDescuento) "
                               "VALUES (1, 20240220, 'F-2', 50, 0)"));
    ado.Execute(QStringLiteral("INSERT INTO Facturas (nIdCliente, dFactura, sFactura, nTotal, nDescuento) "
                               "VALUES (2, 20240220, 'F-3', 70, 0)"));
    // The payments name their invoice by number, so they rely on F-1 being the first invoice
    // inserted and getting id 1. Two payments of 60 and 30 must appear as a single 90,00, while
    // F-2 has none.
    ado.Execute(QStringLiteral("INSERT INTO FacturasCobros (nIdFactura, nImporte) VALUES (1, 60)"));
    ado.Execute(QStringLiteral("INSERT INTO FacturasCobros (nIdFactura, nImporte) VALUES (1, 30)"));
    ClinicProgram program;
    Cliente* card = openFromList(program, 1);
    ASSERT_NE(card, nullptr);
    auto* modes = child<QComboBox>(card, "cboClienteHistorial_SN");
    EXPECT_EQ(modes->count(), 3);
    EXPECT_EQ(modes->currentIndex(), -1);
    EXPECT_TRUE(card->gd_HistorialCliente->EmptyGrid()) << "no mode chosen, no history";

    // F-3 belongs to client 2 and must be absent from the invoices. In "90,00," the first comma is
    // the decimal mark and the second joins the empty cell of F-2.
    const struct { int mode; const char* column; const char* values; } cases[] = {
        {0, "Mascota", "Misi"},
        {1, "Factura", "F-1,F-2"},
        {2, "Pagado", "90,00,"},
    };
    for (const auto& c : cases) {
        QStringList cells = historyColumn(card, c.mode, c.column);
        // Sorting makes the result independent of the order in which the grid lists its rows.
        // Empty cells are put last: the plain order would place them first and give ",90,00". An
        // empty left side yields false, so two empty cells count as equal, as std::sort requires.
        std::sort(cells.begin(), cells.end(), [](const QString& a, const QString& b) {
            return !a.isEmpty() && (b.isEmpty() || a < b);
        });
        EXPECT_EQ(cells.join(QLatin1Char(',')).toStdString(), c.values) << c.mode;
    }
}

// The combo's position picks the history, in whatever language its
// captions are shown.
TEST_P(ClientCard, TheHistoryModeIsTheCombosPositionInEveryLanguage)
{
    CAdo& ado = G::Ado();
    ado.Execute(QStringLiteral("INSERT INTO Facturas (nIdCliente, dFactura, sFactura, nTotal, nDescuento) "
                               "VALUES (1, 20240110, 'F-1', 100, 10)"));
    ado.Execute(QStringLiteral("INSERT INTO FacturasCobros (nIdFactura, nImporte) VALUES (1, 60)"));
    for (const char* row : {"('Consultas de Mascotas', 'Pet visits', 'Consultas das mascotes')",
                            "('Facturas emitidas', 'Invoices issued', 'Faturas emitidas')",
                            "('Facturado y Pagado', 'Invoiced and paid', 'Faturado e pago')"})
        ado.Execute(QStringLiteral("INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ")
                    + QString::fromUtf8(row));
    const struct { const char* lang; const char* captions; } languages[] = {
        {"en", "Pet visits|Invoices issued|Invoiced and paid"},
        {"pt", "Consultas das mascotes|Faturas emitidas|Faturado e pago"},
    };
    const struct { int mode; const char* column; const char* values; } cases[] = {
        {0, "Observaciones", "Revisión"},
        {1, "Factura", "F-1"},
        {2, "Pagado", "60,00"},
    };
    for (const auto& l : languages) {
        // The language is set before the program is built, so the captions are already translated
        // when the card fills its combo. The expected cells are the same for both languages
        // because only the position chooses the mode.
        ado.setLang(QString::fromLatin1(l.lang));
        ClinicProgram program;
        Cliente* card = openFromList(program, 1);
        ASSERT_NE(card, nullptr) << l.lang;
        auto* modes = child<QComboBox>(card, "cboClienteHistorial_SN");
        QStringList captions;
        for (int i = 0; i < modes->count(); ++i)
            captions << modes->itemText(i);
        EXPECT_EQ(captions.join(QLatin1Char('|')).toStdString(), l.captions);
        for (const auto& c : cases) {
            EXPECT_EQ(historyColumn(card, c.mode, c.column).join(QLatin1Char(',')).toStdString(), c.values)
                << l.lang << " " << c.mode;
        }
        // Gives back the lock on client 1 before the next language opens the same client.
        program.closeCard(card);
    }
}

TEST_P(ClientCard, NewSearchClosesTheCardAndEmptiesTheListsBoxes)
{
    ClinicProgram program;
    child<QLineEdit>(program.list(), "txtFiltroCliente_TX")->setText(QStringLiteral("Ana"));
    ASSERT_TRUE(program.select("IdC", 1));
    program.tool("C");
    Cliente* card = program.clientCard();
    ASSERT_NE(card, nullptr);
    // A QPointer turns null when the card is destroyed, which the plain pointer could not show.
    QPointer<Cliente> watched(card);
    tool(card, "B");
    EXPECT_FALSE(watched);
    // The box is read after the list has come forward again, and by then bNuevaBusqueda must be
    // false, so that no request to empty the boxes is left pending.
    activate(program, &program.list());
    EXPECT_EQ(child<QLineEdit>(program.list(), "txtFiltroCliente_TX")->text(), QString());
    EXPECT_FALSE(program.list().bNuevaBusqueda);
}

TEST_P(ClientCard, SavedInactiveTheClientTakesItsPetsAlongButNotBack)
{
    ClinicProgram program;
    Cliente* card = openFromList(program, 1);
    ASSERT_NE(card, nullptr);
    child<QCheckBox>(card, "ckActivo_TX")->setChecked(false);
    ASSERT_TRUE(card->Save());
    EXPECT_FALSE(vbToBool(G::Ado().GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente=1"), QStringLiteral("bActivo"))));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Mascotas WHERE nIdCliente=1 AND bActivo=true"), QStringLiteral("0"));
    // Client 1 starts with two active pets. Reactivating the client changes the client's row
    // alone, so the count of active pets stays at 0 after the second save.
    child<QCheckBox>(card, "ckActivo_TX")->setChecked(true);
    ASSERT_TRUE(card->Save());
    EXPECT_TRUE(vbToBool(G::Ado().GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente=1"), QStringLiteral("bActivo"))));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Mascotas WHERE nIdCliente=1 AND bActivo=true"), QStringLiteral("0"));
}

// A save that fails after its first write leaves nothing of itself: no
// half-saved new client (its row added, its data refused), no change to an
// existing one whose pets could not follow it; the card keeps what was
// typed and saves it on the next try.
TEST_P(ClientCard, ASaveThatFailsAfterItsFirstWriteLeavesNoHalfSavedClient)
{
    CAdo& ado = G::Ado();
    ClinicProgram program;
    program.tool("K");
    Cliente* card = program.clientCard();
    ASSERT_NE(card, nullptr);
    child<QLineEdit>(card, "txtPersNombre_TX")->setText(QStringLiteral("Marta Soto"));
    child<QLineEdit>(card, "txtPersDni_TX")->setText(QStringLiteral("555"));
    // The new row goes in first and its data follows as an update. Refusing that update makes the
    // save fail with one write already done, which is the state the card has to undo.
    refuseUpdates("Clientes", "sDni", "555");
    EXPECT_FALSE(card->Save());
    stopRefusing("Clientes");
    EXPECT_EQ(value("SELECT COUNT(*) FROM Clientes"), QStringLiteral("3"));
    // Both the card's id and its hidden label must be back at 0. Otherwise the next save would
    // update a row that no longer exists instead of inserting one.
    EXPECT_EQ(card->IdCliente(), 0);
    EXPECT_EQ(child<QLabel>(card, "nIdCliente_Hidden")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(card, "txtPersNombre_TX")->text(), QStringLiteral("Marta Soto"));
    EXPECT_EQ(child<QLineEdit>(card, "txtPersDni_TX")->text(), QStringLiteral("555"));
    ASSERT_TRUE(card->Save());
    EXPECT_EQ(value("SELECT COUNT(*) FROM Clientes WHERE sDni='555' AND sCliente='Marta Soto'"), QStringLiteral("1"));
    // Closed before the second half because the client tool brings an already open card forward
    // instead of opening one for another row.
    program.closeCard(card);

    Cliente* existing = openFromList(program, 1);
    ASSERT_NE(existing, nullptr);
    child<QLineEdit>(existing, "txtPersDni_TX")->setText(QStringLiteral("777"));
    child<QCheckBox>(existing, "ckActivo_TX")->setChecked(false);
    // The empty value refuses updates of every pet row. The client's own row can still be written,
    // so the failure falls on the pets that have to become inactive with it, and the client's new
    // sDni and bActivo must be undone.
    refuseUpdates("Mascotas", "", "");
    EXPECT_FALSE(existing->Save());
    stopRefusing("Mascotas");
    EXPECT_EQ(value("SELECT sDni FROM Clientes WHERE nIdCliente=1"), QString());
    EXPECT_TRUE(vbToBool(ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente=1"), QStringLiteral("bActivo"))));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Mascotas WHERE nIdCliente=1 AND bActivo=true"), QStringLiteral("2"));
    EXPECT_EQ(existing->IdCliente(), 1);
    EXPECT_EQ(child<QLineEdit>(existing, "txtPersDni_TX")->text(), QStringLiteral("777"));
    EXPECT_FALSE(child<QCheckBox>(existing, "ckActivo_TX")->isChecked());
}

// Escape on a client typed into asks before the typing goes: Cancel keeps
// the card as typed, No closes it without writing.
TEST_P(ClientCard, EscapeOnATypedClientAsksBeforeDiscarding)
{
    ClinicProgram program;
    QPointer<Cliente> card = openFromList(program, 2);
    ASSERT_TRUE(card);
    child<QLineEdit>(card, "txtPersDni_TX")->setFocus();
    // Sends real key presses because setText does not count as an edit by the user: it clears the
    // line edit's modified flag and emits no textEdited.
    QTest::keyClicks(child<QLineEdit>(card, "txtPersDni_TX"), QStringLiteral("X9"));
    // Cancel has to come first, since the card must survive to be asked a second time. The stored
    // sDni stays empty after both answers, and after No the card is gone and its lock is released.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::No}) {
        Notice::setUnattendedAnswer(answer);
        QTest::keyClick(child<QLineEdit>(card, "txtPersDni_TX"), Qt::Key_Escape);
        ClinicProgram::settle();
        EXPECT_EQ(card.isNull(), answer == QMessageBox::No);
        EXPECT_EQ(value("SELECT sDni FROM Clientes WHERE nIdCliente=2"), QString());
    }
    EXPECT_EQ(lockOf(QStringLiteral("Clientes"), QStringLiteral("nIdCliente"), 2), QString());
}

// The invoicing program gets this client's pet: the program's current pet
// when it is this client's, else the client's first pet, else 0.
TEST_P(ClientCard, InvoicingGetsAPetOfThisClient)
{
    // Pet 2 belongs to client 1 and is passed on as it is. Pet 3 belongs to client 2, so client 1
    // falls back to its first pet, 1. Client 3 has no pets, so 0 is passed even though pet 2 is
    // current.
    const struct { int client; int currentPet; const char* args; } cases[] = {
        {1, 2, "2|||1"},
        {1, 3, "1|||1"},
        {3, 2, "0|||1"},
    };
    for (const auto& c : cases) {
        // The started program's command line is read from this file, so one left by the previous
        // round could be taken for a new start.
        QFile::remove(QDir(G::gsExePath).filePath(QStringLiteral("ovFacturacion.args")));
        startedWithoutIds();
        ClinicProgram program;
        Cliente* card = openFromList(program, c.client);
        ASSERT_NE(card, nullptr) << c.client;
        // Set once the card is open, so that the tool meets this value and not whatever opening
        // the card from the list left there.
        G::gnIdMascota = c.currentPet;
        tool(card, "F");
        EXPECT_EQ(commandLineOf(QStringLiteral("ovFacturacion")),
                  QStringLiteral("Admin:|20240315||") + QString::fromLatin1(c.args))
            << c.client << " " << c.currentPet;
    }
}

TEST_P(ClientCard, AConsultationOfTheHistoryOpensWithItsOwnPet)
{
    ClinicProgram program;
    Cliente* card = openFromList(program, 1);
    ASSERT_NE(card, nullptr);
    G::gnIdMascota = 1;  // Toby; the consultation is Misi's
    child<QComboBox>(card, "cboClienteHistorial_SN")->setCurrentIndex(0);
    emit child<QComboBox>(card, "cboClienteHistorial_SN")->activated(0);
    CGrid* history = card->gd_HistorialCliente;
    ASSERT_FALSE(history->EmptyGrid());
    // The current history row is about Misi, pet 2, while the program's current pet is 1. The 2 in
    // the command line below can therefore have come only from the row.
    EXPECT_EQ(history->CellText(-1, QStringLiteral("Mascota")), QStringLiteral("Misi"));
    history->DoActionButtons(3);
    ClinicProgram::settle();
    EXPECT_EQ(commandLineOf(QStringLiteral("ovConsultas")), QStringLiteral("Admin:|20240315||2|1"));
}

TEST_P(ClientCard, TheSendersStartForThisClientOnly)
{
    G::Ado().Execute(QStringLiteral("UPDATE Clientes SET sEMail='ana@example.org' WHERE nIdCliente=1"));
    ClinicProgram program;
    Cliente* card = openFromList(program, 1);
    ASSERT_NE(card, nullptr);
    tool(card, "Email_NA");
    tool(card, "Sms_NA");
    EXPECT_EQ(commandLineOf(QStringLiteral("ovEmail")), QStringLiteral("Admin:|20240315|||1|Clientes.nIdCliente=1"));
    EXPECT_EQ(commandLineOf(QStringLiteral("ovSms")), QStringLiteral("Admin:|20240315||1|Clientes.nIdCliente=1"));

    // Removes the command line of the successful start above; without this the check for an empty
    // one would find the old text.
    QFile::remove(QDir(G::gsExePath).filePath(QStringLiteral("ovEmail.args")));
    // The address is changed on the card but not saved, so the database still holds the valid one.
    // The refusal must therefore come from the text in the box, which has no @.
    child<QLineEdit>(card, "txtPersEMail_HM")->setText(QStringLiteral("ana.example.org"));
    tool(card, "Email_NA");
    EXPECT_EQ(commandLineOf(QStringLiteral("ovEmail")), QString());
    EXPECT_EQ(card->frm()->Sb_PanelText_Get(1).trimmed().toStdString(), "Este cliente no tiene e-mail válido!");
}

// A client not saved yet has no id to hand over: with a mobile typed the
// SMS tool does nothing.
TEST_P(ClientCard, TheSmsToolWaitsForANewClientToBeSaved)
{
    ClinicProgram program;
    program.tool("K");
    Cliente* card = program.clientCard();
    ASSERT_NE(card, nullptr);
    child<QLineEdit>(card, "txtPersTelef2_TX")->setText(QStringLiteral("600123123"));
    tool(card, "Sms_NA");
    EXPECT_EQ(commandLineOf(QStringLiteral("ovSms")), QString());
}

TEST_P(ClientCard, ACardOpenedToConsultTakesNoLockAndSavesNothing)
{
    ClinicProgram program;
    // Opens the card through the list's card holder, because the client tool used elsewhere opens
    // it for editing. The function passed in builds the card with the id and mode that Open hands
    // it.
    ASSERT_TRUE(program.list().Cards()->Open(QStringLiteral("Cliente"), QStringLiteral("Clientes"), 2, cm_Consult,
                                             [&program](qint32 nId, eCardMode mode) {
                                                 return new Cliente(nId, mode, &program.list());
                                             }));
    ClinicProgram::settle();
    Cliente* card = program.clientCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(child<QLineEdit>(card, "txtPersNombre_TX")->text(), QStringLiteral("Luis O'Neill"));
    EXPECT_EQ(lockOf(QStringLiteral("Clientes"), QStringLiteral("nIdCliente"), 2), QString());
    EXPECT_TRUE(child<QLineEdit>(card, "txtPersNombre_TX")->isReadOnly());
    EXPECT_FALSE(child<QComboBox>(card, "cboPersTipo_SN")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(card, "ckActivo_TX")->isEnabled());
    EXPECT_TRUE(child<QComboBox>(card, "cboClienteHistorial_SN")->isEnabled())
        << "the history is no field of the record";
    // Read-only stops the user's typing but not setText, so the name really differs when Save is
    // called, and the refusal has to come from the card's mode.
    child<QLineEdit>(card, "txtPersNombre_TX")->setText(QStringLiteral("Otro"));
    EXPECT_FALSE(card->Save());
    EXPECT_EQ(value("SELECT sCliente FROM Clientes WHERE nIdCliente=2"), QStringLiteral("Luis O'Neill"));
}

TEST_P(ClientCard, ThePetToolOpensThisClientsPetAndClosesTheCard)
{
    // Client 1 keeps the current pet 2. Pet 1 is not client 2's, so that client's first pet, 3, is
    // opened. Client 3 has none: a pet card still opens, with 0 as the current pet.
    const struct { int client; int currentPet; int opened; } cases[] = {{1, 2, 2}, {2, 1, 3}, {3, 1, 0}};
    for (const auto& c : cases) {
        startedWithoutIds();
        ClinicProgram program;
        Cliente* card = openFromList(program, c.client);
        ASSERT_NE(card, nullptr);
        G::gnIdMascota = c.currentPet;
        QPointer<Cliente> watched(card);
        tool(card, "M");
        EXPECT_FALSE(watched) << c.client;
        EXPECT_NE(program.list().Cards()->Card(QStringLiteral("Mascota")), nullptr) << c.client;
        EXPECT_EQ(G::gnIdMascota, c.opened) << c.client;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ClientCard, ::testing::Values(qint16(0), qint16(1)));

} // namespace
