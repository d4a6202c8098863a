// The catalogue list and the product card as they run, on both engines:
// adding, saving and closing under the record lock, the required fields,
// the classification rules, consultation, an open card asked for another
// record, the stock posted while the card is open, deactivation under the
// lock, the product named on the command line, and the report.
#include "CatalogoFixture.h"
#include "CatalogoProgram.h"
#include "TestWidgets.h"

#include "GProductosServicios.h"
#include "ProductoServicio.h"
#include "ProductosServicios.h"

#include "CardLock.h"
#include "G.h"
#include "ViewerRecorder.h"

#include "CGrid.h"

#include "CAdo.h"
#include "MTasks.h"
#include "Notice.h"
#include "VbConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

using TestWidgets::child;

const char* const kSaved = "Los datos han sido guardados.";

// Drives the card through its widgets and tools and checks the outcome with direct SQL, so that
// what the card shows and what is stored are compared independently.
class ProductCard : public CatalogoFixture
{
protected:
    // A lock text starts with the name of the computer holding it, followed by a bar. Including
    // the bar keeps PC1 from matching a lock of PC10.
    bool ownLock(int id) { return lockOf(id).startsWith(ComputerNameRead() + QLatin1Char('|')); }
    QString lockOf(int id)
    {
        return ClinicFixture::lockOf(QStringLiteral("ProductosServicios"), QStringLiteral("nIdProductoServicio"), id);
    }
    // Gives the stored value as text, with a decimal comma: 12.5 reads as "12,5". A missing row
    // gives an empty text, like an empty field.
    static QString field(int id, const char* column)
    {
        return value(QStringLiteral("SELECT %1 FROM ProductosServicios WHERE nIdProductoServicio=%2")
                         .arg(QString::fromLatin1(column))
                         .arg(id));
    }
    // Runs a tool by its name and lets the events it causes finish, so that the next line can
    // check the result.
    static void tool(ProductoServicio* card, const char* name)
    {
        card->RunTool(QString::fromLatin1(name));
        CatalogoProgram::settle();
    }
    // findText() returns -1 for a text that is not listed, and setting that index clears the
    // combo. A wrong name here therefore shows up later as an omitted field.
    static void choose(QComboBox* combo, const char* text)
    {
        combo->setCurrentIndex(combo->findText(QString::fromUtf8(text)));
    }
    // Opens a card on a product that may be inactive, which is why the box for all products is
    // checked first. Returns nullptr when the row is not listed, so callers test the result before
    // using it.
    ProductoServicio* openOn(CatalogoProgram& program, int id, int action)
    {
        child<QCheckBox>(program.list(), "ckTodos_TX")->setChecked(true);
        // setChecked() does not emit clicked(), so the grid is filled again explicitly for the box
        // to take effect.
        program.list().gd->SendData_Db_To_Grid();
        if (!program.select(id))
            return nullptr;
        program.action(action);
        return program.card();
    }
    static QString savedNotice(ProductoServicio* card) { return card->frm()->Sb_PanelText_Get(1).trimmed(); }
};

TEST_P(ProductCard, ANewProductIsAddedOnceUnderItsLockWhichGoesWithTheCard)
{
    CatalogoProgram program;
    program.action(CGrid::AddNew);
    ProductoServicio* card = program.card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Mode(), cm_New);
    // Id 0 marks a record that is not stored yet; the first save replaces it with the real one.
    EXPECT_EQ(child<QLabel>(card, "lblnIdProductoServicio_Hidden")->text(), QStringLiteral("0"));
    EXPECT_TRUE(child<QCheckBox>(card, "ckActivo_TX")->isChecked());
    // The cost is empty; a money field shows its empty value as 0,00.
    for (const char* zero : {"txtPvp1_MN", "txtPvp2_MN", "txtPvp3_MN", "txtImpuestos_PN", "txtStockAct_NU",
                             "txtUltiPrecio_MN", "txtCosto_MN"})
        EXPECT_EQ(vbVal(child<QLineEdit>(card, zero)->text()), 0.0) << zero;
    // Ages and cadence start blank, unlike the amounts above, which read as zero.
    for (const char* empty : {"txtEdadMin_NU", "txtEdadMax_NU", "txtCadencia_NU"})
        EXPECT_EQ(child<QLineEdit>(card, empty)->text(), QString()) << empty;
    for (const char* box : {"ckLuzAguaTelefono_TX", "ckProducto_TX", "CkVacuna_TX"})
        EXPECT_FALSE(child<QCheckBox>(card, box)->isChecked()) << box;

    child<QLineEdit>(card, "txtCodigo_TX")->setText(QStringLiteral("ON9"));
    child<QLineEdit>(card, "txtNombre_TX")->setText(QStringLiteral("Pipeta antiparasitaria"));
    choose(child<QComboBox>(card, "cboTipo_SN"), "Vacunas");
    choose(child<QComboBox>(card, "cboProveedor_SN"), "Lab Norte");
    child<QLineEdit>(card, "txtPvp1_MN")->setText(QStringLiteral("12,50"));
    tool(card, "G");
    const int id = card->CurrentId();
    // The fixture holds eight products, so a new one must get an id above 8.
    ASSERT_GT(id, 8);
    EXPECT_EQ(child<QLabel>(card, "lblnIdProductoServicio_Hidden")->text(), QString::number(id));
    EXPECT_EQ(savedNotice(card).toStdString(), kSaved);
    // There was no row to lock while the product was new; the first save both adds it and takes
    // its lock.
    EXPECT_TRUE(ownLock(id));
    // Saves again through the other tool name. The card must now update the row it added: a second
    // insert would make the count below 2.
    tool(card, "Save_NA");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ProductosServicios WHERE nIdProductoServicio>8")),
              QStringLiteral("1"));
    // Compared with the text the card shows now, not with the one typed, so the check holds even
    // if the card adjusts the name.
    EXPECT_EQ(field(id, "sProductoServicio"), child<QLineEdit>(card, "txtNombre_TX")->text());
    EXPECT_EQ(field(id, "nIdProveedor"), QStringLiteral("1"));
    EXPECT_EQ(field(id, "nPvp1"), QStringLiteral("12,5"));
    EXPECT_EQ(field(id, "sCodigo"), QStringLiteral("ON9"));
    EXPECT_TRUE(ownLock(id));

    program.closeCard(card);
    // The lock has to be gone from the row and from the program's own list of held locks.
    EXPECT_EQ(lockOf(id), QString());
    EXPECT_TRUE(CardLock::AllHeld().isEmpty());
}

TEST_P(ProductCard, ARequiredFieldLeftEmptyOrAnInactiveSupplierStopsTheSave)
{
    // Product 2 now points to a supplier that the combo does not list. The card opens with no
    // supplier selected, which counts as a field left empty although the row has one stored.
    exec(QStringLiteral("UPDATE ProductosServicios SET nIdProveedor=3 WHERE nIdProductoServicio=2"));
    CatalogoProgram program;
    ProductoServicio* card = openOn(program, 2, CGrid::Edit);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(child<QComboBox>(card, "cboProveedor_SN")->findText(QStringLiteral("Proveedor Baja")), -1)
        << "only active suppliers";
    EXPECT_EQ(child<QComboBox>(card, "cboProveedor_SN")->currentIndex(), -1);
    child<QLineEdit>(card, "txtNombre_TX")->setText(QStringLiteral("Pienso Senior"));
    NoticeLog log;
    tool(card, "G");
    EXPECT_TRUE(log.contains(QStringLiteral("Ha omitido completar un campo.")));
    // The refused save must write nothing, not even the name, which was valid.
    EXPECT_EQ(field(2, "sProductoServicio"), QStringLiteral("Pienso Adulto"));
    // With an active supplier chosen the same save passes, and the name typed earlier is stored
    // with it.
    choose(child<QComboBox>(card, "cboProveedor_SN"), "D'Agostino");
    tool(card, "G");
    EXPECT_EQ(field(2, "sProductoServicio"), QStringLiteral("Pienso Senior"));
    EXPECT_EQ(field(2, "nIdProveedor"), QStringLiteral("2"));

    // A new card: nothing is added while the code and the combos are empty.
    tool(card, "New_NA");
    child<QLineEdit>(card, "txtNombre_TX")->setText(QStringLiteral("Sin código"));
    // Empties the log, or the notice of the first refusal would satisfy the check below.
    log.clear();
    tool(card, "G");
    EXPECT_TRUE(log.contains(QStringLiteral("Ha omitido completar un campo.")));
    // Still the eight rows of the fixture: the refused save of the new card has inserted none.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ProductosServicios")), QStringLiteral("8"));
}

TEST_P(ProductCard, TheClassificationBoxesKeepTheirRule)
{
    CatalogoProgram program;
    program.action(CGrid::AddNew);
    ProductoServicio* card = program.card();
    ASSERT_NE(card, nullptr);
    QCheckBox* luz = child<QCheckBox>(card, "ckLuzAguaTelefono_TX");
    QCheckBox* producto = child<QCheckBox>(card, "ckProducto_TX");
    QCheckBox* vacuna = child<QCheckBox>(card, "CkVacuna_TX");
    // (luz, producto, vacuna) before, the box clicked, and after.
    const struct { bool before[3]; int click; bool after[3]; } cases[] = {
        {{false, false, false}, 2, {false, true, true}},   // a vaccination item is a product
        {{false, true, true}, 0, {true, false, false}},    // a utility is neither
        {{true, false, false}, 1, {false, true, false}},
        {{true, false, false}, 2, {false, true, true}},
        {{false, true, true}, 2, {false, true, false}},    // unchecking changes no other box
        {{false, true, true}, 1, {false, false, true}},
        {{true, false, false}, 0, {false, false, false}},
    };
    // The order must match the triples in the cases, since c.click and both arrays use the same
    // index.
    QCheckBox* boxes[] = {luz, producto, vacuna};
    // Each case sets its own starting state, so none depends on the one before. Traced for the
    // second: product and vaccination are checked, a click on box 0 checks the utility box, and
    // the other two must clear, giving true, false, false.
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i)
            boxes[i]->setChecked(c.before[i]);
        // click() acts as the user would and emits clicked(), which the setChecked() calls above
        // do not.
        boxes[c.click]->click();
        // All three boxes are checked after each click, because the rule is as much about the
        // boxes that must stay as they were. Unchecking the product leaves the vaccination
        // checked, for instance.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(boxes[i]->isChecked(), c.after[i]) << "click " << c.click << " box " << i;
    }
    // The card has to go first: with one open, the list would bring it forward instead of opening
    // product 1.
    program.closeCard(card);

    // A stored vaccination item that is no product is shown as stored.
    exec(QStringLiteral("UPDATE ProductosServicios SET bProducto=false WHERE nIdProductoServicio=1"));
    card = openOn(program, 1, CGrid::Edit);
    ASSERT_NE(card, nullptr);
    // Loading a record must not apply the rule of the clicks, or opening the card would already
    // change the stored classification.
    EXPECT_TRUE(child<QCheckBox>(card, "CkVacuna_TX")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(card, "ckProducto_TX")->isChecked());
}

TEST_P(ProductCard, ACardOpenedToLookCannotSaveOrStartANewRecordAndHoldsNoLock)
{
    CatalogoProgram program;
    ProductoServicio* card = openOn(program, 1, CGrid::Consult);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Mode(), cm_Consult);
    EXPECT_EQ(child<QLineEdit>(card, "txtNombre_TX")->text(), QStringLiteral("Vacuna Rabia"));
    // The card is open on product 1 and yet the row carries no lock, so another computer can still
    // edit it.
    EXPECT_EQ(lockOf(1), QString());
    EXPECT_TRUE(child<QLineEdit>(card, "txtNombre_TX")->isReadOnly());
    EXPECT_FALSE(child<QComboBox>(card, "cboProveedor_SN")->isEnabled());
    // A read-only field still accepts setText() from code. This gives the save a changed value to
    // write, so that the refusal is really put to the test.
    child<QLineEdit>(card, "txtNombre_TX")->setText(QStringLiteral("Otro nombre"));
    tool(card, "G");
    EXPECT_EQ(field(1, "sProductoServicio"), QStringLiteral("Vacuna Rabia"));
    EXPECT_NE(savedNotice(card).toStdString(), kSaved);
    tool(card, "New_NA");
    // A card opened to look also refuses to start a new record: it stays on product 1 with its
    // code.
    EXPECT_EQ(card->CurrentId(), 1);
    EXPECT_EQ(child<QLineEdit>(card, "txtCodigo_TX")->text(), QStringLiteral("VR1"));
}

// The list asked for another record while the card is open brings the card
// forward on its own record and lock; a save keeps the stock, last price
// and last quantity that purchasing posted meanwhile, unless the user
// changed them on the card.
TEST_P(ProductCard, AnOpenCardStaysOnItsRecordAndASaveKeepsWhatWasPostedMeanwhile)
{
    CatalogoProgram program;
    ProductoServicio* card = openOn(program, 1, CGrid::Edit);
    ASSERT_NE(card, nullptr);
    // The lock taken on opening must last through everything the list is asked for below.
    EXPECT_TRUE(ownLock(1));
    EXPECT_EQ(child<QLineEdit>(card, "txtStockAct_NU")->text(), QStringLiteral("10"));

    ASSERT_TRUE(program.select(2));
    program.action(CGrid::Edit);
    // The same card object is returned, still on product 1, and product 2 must not be locked for a
    // card that never opened on it.
    EXPECT_EQ(program.card(), card);
    EXPECT_EQ(card->CurrentId(), 1);
    EXPECT_EQ(child<QLineEdit>(card, "txtNombre_TX")->text(), QStringLiteral("Vacuna Rabia"));
    EXPECT_EQ(lockOf(2), QString());
    program.action(CGrid::Consult);
    EXPECT_EQ(program.card(), card);
    // A request to consult does not turn the open card into a read-only one; it remains in edit
    // mode and can save.
    EXPECT_EQ(card->Mode(), cm_Edit);

    // A delivery note raises the stock (on this computer or another: the
    // card holds no record set open).
    exec(QStringLiteral("UPDATE ProductosServicios SET nStockActual=16, nUltimoPrecio=13.25, "
                        "nUltimaCanti=6 WHERE nIdProductoServicio=1"));
    // Changes only the remarks. The card was loaded with a stock of 10 while the row now has 16,
    // so a save that wrote every field back would undo the delivery.
    child<QLineEdit>(card, "txtObserv_TX")->setText(QStringLiteral("Anual, perros"));
    tool(card, "G");
    EXPECT_EQ(field(1, "sObservaciones"), QStringLiteral("Anual, perros"));
    EXPECT_EQ(field(1, "nStockActual"), QStringLiteral("16"));
    EXPECT_EQ(field(1, "nUltimoPrecio"), QStringLiteral("13,25"));
    EXPECT_EQ(field(1, "nUltimaCanti"), QStringLiteral("6"));

    // Now the user changes the stock, and 9 replaces the posted 16. The last quantity, untouched
    // on the card, keeps the posted 6, so the choice is made field by field.
    child<QLineEdit>(card, "txtStockAct_NU")->setText(QStringLiteral("9"));
    tool(card, "G");
    EXPECT_EQ(field(1, "nStockActual"), QStringLiteral("9"));
    EXPECT_EQ(field(1, "nUltimaCanti"), QStringLiteral("6"));
}

TEST_P(ProductCard, NuevoGivesBackTheLockOfTheRecordShown)
{
    CatalogoProgram program;
    exec(QStringLiteral("UPDATE ProductosServicios SET bLuzAguaTelefono=true, bProducto=false WHERE "
                        "nIdProductoServicio=4"));
    // Product 4 is a utility service, which the list leaves out unless this box is checked. It is
    // set before openOn(), whose refill of the grid then includes the row.
    child<QCheckBox>(program.list(), "ckLuzAguaTelefono_TX")->setChecked(true);
    ProductoServicio* card = openOn(program, 4, CGrid::Edit);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(child<QCheckBox>(card, "ckLuzAguaTelefono_TX")->isChecked());
    EXPECT_TRUE(ownLock(4));
    tool(card, "New_NA");
    // The card leaves the record without closing, so the lock must be given back here and not only
    // when the card goes.
    EXPECT_EQ(lockOf(4), QString());
    EXPECT_EQ(card->CurrentId(), 0);
    EXPECT_EQ(child<QLineEdit>(card, "txtNombre_TX")->text(), QString());
    EXPECT_FALSE(child<QCheckBox>(card, "ckLuzAguaTelefono_TX")->isChecked());
    // The new record starts from the defaults and not from the record shown before: active is
    // checked and the utility box is cleared.
    EXPECT_TRUE(child<QCheckBox>(card, "ckActivo_TX")->isChecked());
    EXPECT_TRUE(CardLock::AllHeld().isEmpty());
}

TEST_P(ProductCard, ASaveThatWritesNothingSaysNothingOfSaving)
{
    CatalogoProgram program;
    ProductoServicio* card = openOn(program, 6, CGrid::Edit);
    ASSERT_NE(card, nullptr);
    // The row went away under the card (a restore on another computer).
    exec(QStringLiteral("DELETE FROM ProductosServicios WHERE nIdProductoServicio=6"));
    child<QLineEdit>(card, "txtObserv_TX")->setText(QStringLiteral("Nuevo"));
    // Called directly instead of through the tool, to see its result: the update finds no row and
    // must report False.
    EXPECT_FALSE(card->SaveFormValues());
    EXPECT_NE(savedNotice(card).toStdString(), kSaved);
    // The card keeps its id and does not turn into a new record, which would bring the deleted
    // product back under another id.
    EXPECT_EQ(card->CurrentId(), 6);
}

// Baja makes the product inactive after the confirmation, under the
// record's lock; a product held by another computer is left alone.
TEST_P(ProductCard, DeactivationAsksAndRespectsAnotherComputersLock)
{
    // Placed before the program starts; product 6 is the one that the last attempt must leave
    // alone.
    lockElsewhere(QStringLiteral("ProductosServicios"), QStringLiteral("nIdProductoServicio"), 6);
    CatalogoProgram program;
    program.list().gd->SendData_Db_To_Grid();

    Notice::setUnattendedAnswer(QMessageBox::No);
    ASSERT_TRUE(program.select(2));
    program.action(CGrid::Delete);
    // Compared with product 1, known to be active, and below with product 5, known to be inactive.
    // This avoids relying on how an engine writes a boolean as text.
    EXPECT_EQ(field(2, "bActivo"), field(1, "bActivo")) << "No changes nothing";

    Notice::setUnattendedAnswer(QMessageBox::Yes);
    ASSERT_TRUE(program.select(2));
    program.action(CGrid::Delete);
    EXPECT_EQ(field(2, "bActivo"), field(5, "bActivo"));
    // The lock is needed only while the row is being changed, so none remains after the
    // deactivation.
    EXPECT_EQ(lockOf(2), QString());
    // The row is still there with its name: the grid's delete action only marks the product as
    // inactive.
    EXPECT_EQ(field(2, "sProductoServicio"), QStringLiteral("Pienso Adulto"));

    NoticeLog log;
    ASSERT_TRUE(program.select(6));
    program.action(CGrid::Delete);
    EXPECT_TRUE(log.contains(QStringLiteral("Este registro está siendo utilizado por otro usuario.")));
    EXPECT_EQ(field(6, "bActivo"), field(1, "bActivo"));
    // The other computer's lock must come through the refused attempt unchanged.
    EXPECT_EQ(lockOf(6), QStringLiteral("OTRO-PC|20240315|0930"));

    program.list().gd->SendData_Db_To_Grid();
    // Once the list is filled again, product 2 is missing because only active products are shown
    // by default.
    EXPECT_FALSE(program.select(2));
    // click() emits clicked(), so the list fills itself again with the inactive products and no
    // explicit refill is needed here.
    child<QCheckBox>(program.list(), "ckTodos_TX")->click();
    EXPECT_TRUE(program.select(2));
}

TEST_P(ProductCard, AProductNamedAtStartOpensForConsultationAmongEveryActiveRow)
{
    // Set before the program is built, which takes the product from it at its start.
    G::gnIdProductoServicio = 4;
    CatalogoProgram program;
    ProductoServicio* card = program.card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Mode(), cm_Consult);
    EXPECT_EQ(child<QLineEdit>(card, "txtNombre_TX")->text(), QStringLiteral("Luz"));
    EXPECT_EQ(lockOf(4), QString());
    // Product 4 is a utility service and would normally be left out; the start widens the list so
    // that the product asked for can be found.
    EXPECT_TRUE(program.select(4)) << "utility services listed while the product is looked for";
    program.closeCard(card);
    // After the card is closed, the next refill goes back to the usual filter: the utility service
    // disappears and product 1 is listed.
    program.list().gd->SendData_Db_To_Grid();
    EXPECT_FALSE(program.select(4));
    EXPECT_TRUE(program.select(1));
}

TEST_P(ProductCard, TheReportToolPrintsTheCardsProduct)
{
    CatalogoProgram program;
    ProductoServicio* card = openOn(program, 2, CGrid::Consult);
    ASSERT_NE(card, nullptr);
    // Created before the tools run, so that it records their calls to the viewer for the checks
    // below.
    ViewerRecorder viewer;
    tool(card, "P");
    tool(card, "Informe_NA");
    // Both tool names lead to the same report, so two runs must give two calls.
    ASSERT_EQ(viewer.calls().size(), 2);
    const Viewer::ShowXmlCall call = viewer.last();
    EXPECT_EQ(call.sFileName, QStringLiteral("ProductosServicios.xml"));
    EXPECT_EQ(call.subreports, QStringList{QStringLiteral("ProductosServicios")});
    ASSERT_EQ(call.recordSources.size(), 1);
    EXPECT_TRUE(call.recordSources[0].endsWith(QStringLiteral("WHERE ProductosServicios.nIdProductoServicio = 2")));
    // Runs the report's own SQL, which shows that the engine under test accepts it. The result is
    // indexed by column first, so rows[0].size() is the number of records: one, the card's
    // product.
    const AdoRows rows = G::Ado().GetRows(call.recordSources[0]);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0].size(), 1);
}

// Runs each test above on both engines, as the locks, booleans and decimals it checks are stored
// by the engine.
INSTANTIATE_TEST_SUITE_P(Engines, ProductCard, ::testing::Values(0, 1));

} // namespace
