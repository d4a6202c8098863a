/*
 * Drives the invoicing screen through its combos, grid handlers, tools and buttons, then compares
 * what the widgets show with the rows in the database. Tests that need a pet or an employee from
 * the start set the session value first, because open() builds the screen that reads it. settle()
 * follows where the effect arrives through queued events. NoticeLog gathers the messages a refusal
 * shows, and the whole suite runs for two parameter values.
 */
#include "FacturacionClinic.h"
#include "TestWidgets.h"

#include "Facturacion.h"
#include "GFacturacion.h"
#include "HistoricoFras.h"

#include "G.h"

#include "CGrid.h"

#include "CAdo.h"
#include "VbConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using TestWidgets::child;

using FacturacionScreenTest = FacturacionClinic;

// Turns Qt text into a type the test framework prints readably when a comparison fails.
std::string text(const QString& s)
{
    return s.toStdString();
}

// The totals follow the rows listed. Pending only, the bases are 30 + 8 = 38 and the taxes 6.3 +
// 0.8 = 7.1. With the history, the invoiced line adds 10 and 2.1, which gives 48 and 57.2.
TEST_P(FacturacionScreenTest, StartedForAPetItShowsTheOwnersPendingItemsWithThePetsVetAndTheirTotals)
{
    // Must be set before open(), which takes the value and puts it back to 0.
    G::gnIdMascota = 1;
    FacturacionScreen& s = open();
    EXPECT_EQ(G::gnIdMascota, 0) << "the pet of the command line is used once";
    EXPECT_EQ(text(child<QComboBox>(s, "cboMascota_SN")->currentText()), "Toby");
    EXPECT_EQ(text(child<QComboBox>(s, "cboCliente_SN")->currentText()), "Ana Ruiz");
    EXPECT_TRUE(s.gd->Enabled());
    EXPECT_EQ(s.gd->RecordsQy(), 2) << "the pending items, one with an empty invoice id";
    EXPECT_FALSE(selectItem(3)) << "the invoiced item is history";
    EXPECT_EQ(s.IdEmpleado(), 2);
    EXPECT_EQ(text(child<QComboBox>(s, "cboEmpleado_SN")->currentText()), "Dr. Mora");
    EXPECT_TRUE(s.findChild<QWidget*>(QStringLiteral("Clientes_NA"))->isHidden());
    EXPECT_EQ(text(child<QComboBox>(s, "cboCaja_SN")->currentText()), "2) Tienda") << "the user's invoice box";
    EXPECT_EQ(child<QComboBox>(s, "cboCaja_SN")->findText(QStringLiteral("3) Almacén")), -1)
        << "extra boxes are not listed";
    // The base is the sum of the lines' bases (3 units at 10 count 30), not
    // of their unit prices.
    EXPECT_EQ(text(child<QLabel>(s, "lblTotalBI_MN")->text()), "38,00");
    EXPECT_EQ(text(child<QLabel>(s, "lblTotalIptos_MN")->text()), "7,10");
    EXPECT_EQ(text(child<QLabel>(s, "lblTotalAFacturar_MN")->text()), "45,10");

    // Ticking the history box adds the client's invoiced items to the pending ones.
    child<QCheckBox>(s, "ckHistorial_TX")->click();
    settle();
    EXPECT_EQ(s.gd->RecordsQy(), 3);
    ASSERT_TRUE(selectItem(3));
    // Row -1 means the current row, here the one selectItem has just found.
    EXPECT_EQ(text(s.gd->CellText(-1, 3)), "0001/24");
    EXPECT_EQ(text(child<QLabel>(s, "lblTotalBI_MN")->text()), "48,00");
    EXPECT_EQ(text(child<QLabel>(s, "lblTotalAFacturar_MN")->text()), "57,20");
}

// Item 2 starts as a Champú line, 8 at 10 %. Changing its product must replace price, rate and
// units in the grid and also rewrite the stored amounts: 12 at 21 % gives a tax of 2.52 and a
// total of 14.52.
TEST_P(FacturacionScreenTest, AChosenProductIsPricedByTheClientsTariffAndTheLineStoredWithItsBaseAndTax)
{
    G::gnIdMascota = 1;
    FacturacionScreen& s = open();
    ASSERT_TRUE(selectItem(2));
    s.gd->setCellText(-1, 5, QStringLiteral("Vacuna Rabia"));
    // setCellText only changes the text; calling the handler stands for the user leaving the cell,
    // which is when the line is priced and stored.
    s.gd_evtLeaveCell(s.gd->Row(), 5);
    EXPECT_EQ(text(s.gd->CellText(-1, 6)), "12,00") << "tariff 2";
    EXPECT_EQ(text(s.gd->CellText(-1, 7)), "21,00");
    EXPECT_EQ(text(s.gd->CellText(-1, 8)), "1");
    EXPECT_EQ(text(s.gd->CellText(-1, 9)), "14,52");
    EXPECT_EQ(text(itemValue(2, "nIdProductoServicio")), "1");
    EXPECT_DOUBLE_EQ(amount(2, "nPvp"), 12);
    EXPECT_DOUBLE_EQ(amount(2, "nBaseImp"), 12);
    EXPECT_DOUBLE_EQ(amount(2, "nImpuestos"), 2.52);
    EXPECT_DOUBLE_EQ(amount(2, "nTotal"), 14.52);

    // Another cell keeps the typed price and rate and recomputes the total.
    s.gd->setCellText(-1, 6, QStringLiteral("10,00"));
    s.gd->setCellText(-1, 8, QStringLiteral("3"));
    // Leaving the units cell must not look up the price again: 3 × 10 at 21 % gives 36.30, whereas
    // the tariff's 12 would give 43.56.
    s.gd_evtLeaveCell(s.gd->Row(), 8);
    EXPECT_EQ(text(s.gd->CellText(-1, 9)), "36,30");
    EXPECT_DOUBLE_EQ(amount(2, "nBaseImp"), 30);
    EXPECT_DOUBLE_EQ(amount(2, "nImpuestos"), 6.3);
    EXPECT_DOUBLE_EQ(amount(2, "nUnidades"), 3);
    // Item 1 gives 30 and this line now gives another 30.
    EXPECT_EQ(text(child<QLabel>(s, "lblTotalBI_MN")->text()), "60,00");

    // Luis Neill prices by tariff 3.
    choosePet("Rex", "Luis Neill");
    // Item 4 belongs to Luis Neill, so it is found only after the client has been changed.
    ASSERT_TRUE(selectItem(4));
    s.gd->setCellText(-1, 5, QStringLiteral("Vacuna Rabia"));
    s.gd_evtLeaveCell(s.gd->Row(), 5);
    EXPECT_EQ(text(s.gd->CellText(-1, 6)), "15,00");
    EXPECT_DOUBLE_EQ(amount(4, "nPvp"), 15);
}

// Another computer invoiced the line after the grid showed it: its
// "Factura" cell is still empty, yet it is neither changed nor deleted.
TEST_P(FacturacionScreenTest, ALineInvoicedMeanwhileIsNeitherChangedNorDeleted)
{
    G::gnIdMascota = 1;
    FacturacionScreen& s = open();
    ASSERT_TRUE(selectItem(1));
    // Written straight to the database, so the grid still holds the line as pending and only a
    // fresh look at the stored row can reveal the invoice.
    G::Ado().Execute(QStringLiteral("UPDATE FacturasItems SET nIdFactura=1 WHERE nIdFacturaItem=1"));

    NoticeLog log;
    s.gd->setCellText(-1, 6, QStringLiteral("99,00"));
    // Starts as true, so the false checked below must come from the handler.
    bool ok = true;
    s.gd_evtRecEdit(s.gd->Row(), 6, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.contains(QStringLiteral("No es posible modificar un ítem de una factura ya emitida!")))
        << text(log.text());
    EXPECT_DOUBLE_EQ(amount(1, "nPvp"), 10);
    EXPECT_DOUBLE_EQ(amount(1, "nBaseImp"), 30);

    log.clear();
    ok = true;
    s.gd_evtRecDelete(s.gd->Row(), ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.contains(QStringLiteral("No es posible eliminar un ítem de una factura ya emitida!")))
        << text(log.text());
    EXPECT_EQ(text(itemValue(1, "nIdFactura")), "1");

    // The refusal also refreshes the list, and the refresh arrives through queued events. Only
    // item 2 is left pending, hence the total of 8.80.
    settle();
    EXPECT_FALSE(selectItem(1)) << "the list shows the line as it now is";
    EXPECT_EQ(text(child<QLabel>(s, "lblTotalAFacturar_MN")->text()), "8,80");
}

// Follows a line through the three outcomes in one screen. The new row must take client and pet
// from the combos, since the grid has no column for either of them.
TEST_P(FacturacionScreenTest, APendingLineIsDeletedAnInvoicedOneRefusedAndANewOneWrittenForTheClientAndPet)
{
    G::gnIdMascota = 1;
    FacturacionScreen& s = open();
    ASSERT_TRUE(selectItem(2));
    bool ok = true;
    // The confirmation would wait for a person; this sets the answer it gets during the test,
    // first No and then Yes.
    Notice::setUnattendedAnswer(QMessageBox::No);
    s.gd_evtRecDelete(s.gd->Row(), ok);
    EXPECT_FALSE(ok) << "a pending line goes only when the user says so";
    EXPECT_EQ(G::Ado().GetCount(QStringLiteral("FacturasItems"), QStringLiteral("nIdFacturaItem=2")), 1);
    Notice::setUnattendedAnswer(QMessageBox::Yes);
    // ok is still false from the refused attempt, so the true checked next shows that the handler
    // set it.
    s.gd_evtRecDelete(s.gd->Row(), ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(G::Ado().GetCount(QStringLiteral("FacturasItems"), QStringLiteral("nIdFacturaItem=2")), 0);

    // An invoiced item is listed only with the history on, and it must be on a row to try deleting
    // it.
    child<QCheckBox>(s, "ckHistorial_TX")->click();
    settle();
    ASSERT_TRUE(selectItem(3));
    NoticeLog log;
    ok = true;
    s.gd_evtRecDelete(s.gd->Row(), ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.contains(QStringLiteral("No es posible eliminar un ítem de una factura ya emitida!")));
    EXPECT_EQ(G::Ado().GetCount(QStringLiteral("FacturasItems"), QStringLiteral("nIdFacturaItem=3")), 1);

    // The last row of the grid is the empty one for new items; its id is 0 until it is inserted.
    s.gd->Page_RowSelect(s.gd->Rows() - 1);
    ASSERT_EQ(s.gd->nId(rp_Current), 0) << "the empty closing row";
    s.gd->setCellText(-1, 5, QStringLiteral("Champú"));
    // Leaving the product cell fills in the price before the insert. Tariff 2 prices Champú at 9,
    // and 10 % adds 0.9, so the total is 9.9.
    s.gd_evtLeaveCell(s.gd->Row(), 5);
    ok = false;
    s.gd_evtRecInsert(s.gd->Row(), ok);
    ASSERT_TRUE(ok);
    const int id = s.gd->nId(rp_Current);
    // The fixture's items end at 4, so a higher id proves a new row and not a changed one.
    ASSERT_GT(id, 4);
    EXPECT_EQ(text(itemValue(id, "nIdCliente")), "1");
    EXPECT_EQ(text(itemValue(id, "nIdMascota")), "1");
    EXPECT_EQ(text(itemValue(id, "nIdProductoServicio")), "2");
    EXPECT_DOUBLE_EQ(amount(id, "nPvp"), 9);
    EXPECT_DOUBLE_EQ(amount(id, "nBaseImp"), 9);
    EXPECT_DOUBLE_EQ(amount(id, "nImpuestos"), 0.9);
    EXPECT_DOUBLE_EQ(amount(id, "nTotal"), 9.9);
    // Both 0 and NULL count as pending, so the test does not depend on which one the insert
    // writes.
    EXPECT_EQ(G::Ado().GetCount(QStringLiteral("FacturasItems"),
                                QStringLiteral("nIdFacturaItem=") + QString::number(id)
                                    + QStringLiteral(" AND (nIdFactura=0 OR ISNULL(nIdFactura))")),
              1);
}

// Opened without a pet, the grid stays disabled until a client is chosen. The client card's
// command line goes on with 0|1 after the user and date; the one for the statistics ends there.
TEST_P(FacturacionScreenTest, TheToolsStartTheClientCardAndTheStatistics)
{
    FacturacionScreen& s = open();
    EXPECT_FALSE(s.gd->Enabled()) << "no pet chosen yet";
    choosePet("Toby", "Ana Ruiz");
    EXPECT_TRUE(s.gd->Enabled());
    QString tool = QStringLiteral("Clientes_NA");
    s.Frm_evtToolClick(tool);
    EXPECT_EQ(text(commandLineOf(QStringLiteral("ovClientesMascotas"))), "Admin:|20240315||0|1");
    tool = QStringLiteral("Estadisticas_NA");
    s.Frm_evtToolClick(tool);
    EXPECT_EQ(text(commandLineOf(QStringLiteral("ovEstadisticas"))), "Admin:|20240315||");
}

// The starting program's employee is only a fallback: Misi has no vet and takes 1, while Toby's
// vet 2 replaces it although the session value is still 1.
TEST_P(FacturacionScreenTest, APetWithoutAVetTakesTheEmployeeTheStartingProgramNamed)
{
    G::gnIdEmpleadoInicio = 1;
    G::gnIdMascota = 2;
    FacturacionScreen& s = open();
    EXPECT_EQ(text(child<QComboBox>(s, "cboMascota_SN")->currentText()), "Misi");
    EXPECT_EQ(s.IdEmpleado(), 1);
    choosePet("Toby", "Ana Ruiz");
    EXPECT_EQ(s.IdEmpleado(), 2) << "a pet's own vet comes first";
}

// Keys reach an editable combo, not its text: a pet typed by name picks
// its owner and lists the owner's items; a client left with no match
// closes the grid again.
TEST_P(FacturacionScreenTest, APetTypedByNamePicksItsOwnerAndANameWithoutClientClosesTheGrid)
{
    FacturacionScreen& s = open();
    child<QComboBox>(s, "cboMascota_SN")->setFocus();
    // Sends real key events, so the screen reacts by itself; choosePet has to make those steps by
    // hand.
    QTest::keyClicks(child<QComboBox>(s, "cboMascota_SN"), QStringLiteral("Toby"));
    settle();
    EXPECT_EQ(text(child<QComboBox>(s, "cboCliente_SN")->currentText()), "Ana Ruiz");
    EXPECT_EQ(s.IdCliente(), 1);
    EXPECT_TRUE(s.gd->Enabled());
    EXPECT_EQ(s.gd->RecordsQy(), 2);
    EXPECT_EQ(s.IdEmpleado(), 2);
    EXPECT_EQ(s.Tarifa(), 2);

    child<QComboBox>(s, "cboCliente_SN")->setFocus();
    child<QComboBox>(s, "cboCliente_SN")->setEditText(QStringLiteral("Nadie"));
    // setEditText puts the unknown name in place, and the Tab key then leaves the combo, as a user
    // would, so that the name is looked up.
    QTest::keyClick(child<QComboBox>(s, "cboCliente_SN"), Qt::Key_Tab);
    settle();
    EXPECT_EQ(s.IdCliente(), 0);
    EXPECT_FALSE(s.gd->Enabled());
}

// "Generar Factura" with a required picker empty issues nothing and puts
// the focus on the employee.
TEST_P(FacturacionScreenTest, IssuingWithoutAnEmployeeIsRefusedBeforeAnythingIsAsked)
{
    G::gnIdMascota = 2;  // Misi: no vet, no employee from the command line
    FacturacionScreen& s = open();
    ASSERT_EQ(s.IdEmpleado(), 0);
    NoticeLog log;
    QString button = QStringLiteral("GenerarFactura_BT");
    // Emits the form's signal directly, as if the button had been pressed.
    emit s.frm()->evtButtonPressed(button);
    settle();
    EXPECT_TRUE(log.contains(QStringLiteral("Ha omitido completar un campo."))) << text(log.text());
    // The one invoice is the fixture's own; none has been added.
    EXPECT_EQ(G::Ado().GetCount(QStringLiteral("Facturas")), 1);
    EXPECT_EQ(QApplication::focusWidget(), child<QComboBox>(s, "cboEmpleado_SN"));
}

// The history tool shows the invoices of the client the combos name;
// closed without a choice, it changes nothing.
TEST_P(FacturacionScreenTest, TheHistoryToolListsTheClientsInvoices)
{
    G::gnIdMascota = 1;
    FacturacionScreen& s = open();
    QStringList listed;
    bool shown = false;
    // The tool opens a modal dialog, so the call to Frm_evtToolClick does not return until it
    // closes. The timer has to be set beforehand: it fires inside the dialog's event loop, reads
    // the list and closes the dialog.
    QTimer::singleShot(0, [&]() {
        auto* history = qobject_cast<HistoricoFras*>(QApplication::activeModalWidget());
        shown = history != nullptr;
        if (!history)
            return;
        // Copies the texts out now, because the list may be gone once the dialog has closed; the
        // checks wait until then.
        auto* list = history->findChild<QListWidget*>(QStringLiteral("lsFras_TX"));
        for (int i = 0; list && i < list->count(); ++i)
            listed << list->item(i)->text();
        // Escape dismisses the dialog without a choice and lets the blocked call return.
        QTest::keyClick(history, Qt::Key_Escape);
    });
    QString tool = QStringLiteral("HistoricoFacturas_NA");
    s.Frm_evtToolClick(tool);
    settle();
    EXPECT_TRUE(shown);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_TRUE(listed.first().contains(QStringLiteral("0001/24"))) << text(listed.first());
    EXPECT_EQ(G::Ado().GetCount(QStringLiteral("Facturas")), 1);
    EXPECT_EQ(s.gd->RecordsQy(), 2);
}

// Runs every TEST_P above once with 0 and once with 1; without an instantiation the framework
// would have none of them to run.
INSTANTIATE_TEST_SUITE_P(Engines, FacturacionScreenTest, ::testing::Values(qint16(0), qint16(1)));

} // namespace
