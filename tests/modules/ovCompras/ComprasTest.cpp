// The purchasing main screen as it runs, on both engines: the list and its
// filters, the tools' command lines, the utility line and the automatic
// preparation of orders.
#include "Compras.h"
#include "ComprasFixture.h"
#include "GCompras.h"

#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include "CAdo.h"
#include "Notice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include "TestWidgets.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Objects released with deleteLater are not reliably destroyed by processEvents alone, so their
// events are sent explicitly. Several rounds are made because handling one event can post others.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The fixture inserts six purchase lines, so ids above 6 are those a test added. prepared() relies
// on the field order here: fields 2 to 6 are the money and rate columns.
const QString kPrepared = QStringLiteral("SELECT nIdProductoServicio, nUnidades, nPvd, nPorcIpto, nBaseImp, nImpuestos, "
                                         "nTotal, nIdProveedor, sRemitente FROM ProvCompras WHERE nIdCompra>6 "
                                         "ORDER BY nIdCompra");

// Runs the purchasing screen inside a real main window and gives the tests short ways to set
// filters and read back the list and the new lines.
class ComprasList : public ComprasFixture
{
protected:
    void SetUp() override
    {
        ComprasFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The window gets a factory rather than a finished screen; the screen is fetched from it
        // after the events have settled.
        m_host = std::make_unique<Mainform>([]() -> QWidget* { return new Compras; });
        m_host->resize(1100, 700);
        m_host->show();
        settle();
        m_list = qobject_cast<Compras*>(m_host->MainScreen());
        ASSERT_NE(m_list, nullptr);
    }
    void TearDown() override
    {
        // These settings are static and would carry over into the next test, so they are put back
        // even when a test did not touch them.
        Notice::setUnattendedInputs({});
        Notice::setUnattendedAnswer(QMessageBox::Yes);
        // The window goes, and its pending deletions are flushed, before the base class takes down
        // its own part.
        m_host.reset();
        settle();
        ComprasFixture::TearDown();
    }
    QStringList ids() const
    {
        QStringList out;
        CGrid* gd = m_list->gd;
        if (gd->EmptyGrid())
            return out;
        // Row 0 is skipped and rows without an id are left out. The ids are sorted as text, so the
        // tests do not depend on the order of the grid.
        for (int row = 1; row < gd->Rows(); ++row) {
            const QString id = gd->CellText(row, QStringLiteral("IdProdServ"));
            if (!id.isEmpty())
                out << id;
        }
        out.sort();
        return out;
    }
    void stockFrom(const char* from)
    {
        TestWidgets::child<QLineEdit>(m_list, "txtStockDesde_NU")->setText(QString::fromLatin1(from));
        // setText does not emit editingFinished, and the filter acts on that signal, so it is sent
        // by hand.
        emit TestWidgets::child<QLineEdit>(m_list, "txtStockDesde_NU")->editingFinished();
    }
    // A failed assertion here ends only this helper; the test itself goes on with whatever row was
    // current.
    void select(const char* item) { ASSERT_TRUE(m_list->gd->FFO_Find(QStringLiteral("IdProdServ"), QString::fromLatin1(item), true)); }
    // Each prepared line as "item units cost rate base tax total supplier sender".
    QStringList prepared() const
    {
        QStringList out;
        const AdoRows rows = G::Ado().GetRows(kPrepared);
        if (rows.isEmpty())
            return out;
        for (int r = 0; r < rows.first().size(); ++r) {
            QStringList fields;
            for (int f = 0; f < rows.size(); ++f) {
                // The outer index is the field and the inner one the row. Money goes through
                // Currency so that 0.5 reads "0.50" however the engine returns the number.
                const QVariant v = rows.at(f).at(r);
                fields << (f >= 2 && f <= 6 ? Currency::fromDouble(v.toDouble()).toString(2) : v.toString());
            }
            out << fields.join(QLatin1Char(' '));
        }
        return out;
    }
    // From now on the engine refuses a second line of that item and units
    // (a unique index), as a failure in the middle of a write.
    void refuseLine(int item, int units)
    {
        // This line comes first and the index second, so the pair is taken when the code under
        // test writes it. The index can only be created if no pair occurs twice: 4 and 3 are free
        // in the fixture, while item 1 with 4 units is already there. The next SetUp drops the
        // table and the index with it.
        exec(QStringLiteral("INSERT INTO ProvCompras (nIdProveedor, nIdProductoServicio, nUnidades) VALUES (3, %1, %2)")
                 .arg(item)
                 .arg(units));
        exec(QStringLiteral("CREATE UNIQUE INDEX refuse_line ON ProvCompras (nIdProductoServicio, nUnidades)"));
    }
    std::unique_ptr<Mainform> m_host;
    // Not owned: it belongs to the window and is invalid once m_host is reset.
    Compras* m_list = nullptr;
};

TEST_P(ComprasList, ListsTheActiveGoodsOfActiveSuppliersAndFollowsTheFilters)
{
    EXPECT_EQ(ids(), QStringList({"1", "2", "4"}));  // "Champú" has stock -2
    stockFrom("-5");
    EXPECT_EQ(ids(), QStringList({"1", "2", "3", "4"}));
    TestWidgets::child<QCheckBox>(m_list, "ckBajoMinimos_TX")->click();
    // The minimum must be strictly above the stock, so item 2, with 10 of 10, drops out.
    EXPECT_EQ(ids(), QStringList({"1", "3", "4"}));
    // The supplier chosen from the list, its apostrophe and all.
    const int dagostino = TestWidgets::child<QComboBox>(m_list, "cboProveedor_SN")->findText(QStringLiteral("D'Agostino"));
    ASSERT_GE(dagostino, 0);
    TestWidgets::child<QComboBox>(m_list, "cboProveedor_SN")->setCurrentIndex(dagostino);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user.
    emit TestWidgets::child<QComboBox>(m_list, "cboProveedor_SN")->activated(dagostino);
    // Supplier 2 has items 2 and 3, and the filter for items below their minimum, still on, leaves
    // 3.
    EXPECT_EQ(ids(), QStringList({"3"})) << m_list->CondicionLista().toStdString();
    EXPECT_TRUE(m_list->sSQL_Last.contains(QStringLiteral("'D''Agostino%'")));
    // A typed beginning filters too.
    TestWidgets::child<QComboBox>(m_list, "cboProveedor_SN")->setEditText(QStringLiteral("Lab"));
    emit TestWidgets::child<QComboBox>(m_list, "cboProveedor_SN")->lineEdit()->editingFinished();
    EXPECT_EQ(ids(), QStringList({"1", "4"}));
    TestWidgets::child<QComboBox>(m_list, "cboProveedor_SN")->setEditText(QString());
    emit TestWidgets::child<QComboBox>(m_list, "cboProveedor_SN")->lineEdit()->editingFinished();
    TestWidgets::child<QLineEdit>(m_list, "txtPvd_MN")->setText(QStringLiteral("1"));
    emit TestWidgets::child<QLineEdit>(m_list, "txtPvd_MN")->editingFinished();
    // Only "Jeringa", at 0.5, costs less than 1.
    EXPECT_EQ(ids(), QStringList({"4"}));
    TestWidgets::child<QCheckBox>(m_list, "ckLuzAguaTelefono_TX")->click();
    // The second click turns the minimum filter off. The utility items have stock 0 and minimum 0,
    // so it would hide them both.
    TestWidgets::child<QCheckBox>(m_list, "ckBajoMinimos_TX")->click();
    TestWidgets::child<QLineEdit>(m_list, "txtPvd_MN")->setText(QStringLiteral("1000"));
    emit TestWidgets::child<QLineEdit>(m_list, "txtPvd_MN")->editingFinished();
    EXPECT_EQ(ids(), QStringList({"6", "7"}));
}

TEST_P(ComprasList, TheToolsStartTheProgramsOnTheRowsOwnIds)
{
    // Item 1 belongs to the active "Lab Norte" (3), not to its older namesake (1).
    select("1");
    QString tool = QStringLiteral("Proveedor_NA");
    EXPECT_TRUE(m_list->Frm_evtToolClick(tool));
    tool = QStringLiteral("ProdServ_NA");
    EXPECT_TRUE(m_list->Frm_evtToolClick(tool));
    settle();
    EXPECT_TRUE(commandLineOf(QStringLiteral("ovProveedores")).endsWith(QStringLiteral("|3")))
        << commandLineOf(QStringLiteral("ovProveedores")).toStdString();
    EXPECT_TRUE(commandLineOf(QStringLiteral("ovProductosServicios")).endsWith(QStringLiteral("|1")))
        << commandLineOf(QStringLiteral("ovProductosServicios")).toStdString();

    // The receiving tools set the row's own supplier and no order.
    G::nPedidoRecibir = 9;
    // The order number was set to 9 just before, so the 0 expected below shows that the tool
    // itself cleared it.
    tool = QStringLiteral("Albaran_NA");
    EXPECT_TRUE(m_list->Frm_evtToolClick(tool));
    EXPECT_EQ(G::nIdProveedorCompra, 3);
    EXPECT_EQ(G::nPedidoRecibir, 0);
    EXPECT_TRUE(G::bRecibirComoAlbaran);
}

TEST_P(ComprasList, TheUtilityLineIsAddedOnlyInUtilityModeForTheItemsSupplier)
{
    select("1");
    // Outside utility mode nothing is added and the result is 0 instead of a new id.
    EXPECT_EQ(m_list->Luz_Agregar(), 0);
    // The sender is written into the purchase line, so its apostrophe has to survive the insert.
    exec(QStringLiteral("UPDATE Empleados SET sEmpleado='Dra. O''Neill' WHERE nIdUsuario=1"));
    TestWidgets::child<QCheckBox>(m_list, "ckLuzAguaTelefono_TX")->click();
    select("7");
    const qint32 id = m_list->Luz_Agregar();
    ASSERT_GT(id, 0);
    // "Agua" is added as one unit with cost, rate and amounts at zero, although the item itself
    // has a rate of 10 %. Supplier 4 comes from the item.
    EXPECT_EQ(prepared(), QStringList({"7 1 0.00 0.00 0.00 0.00 0.00 4 Dra. O'Neill  986 111 222"}));
}

TEST_P(ComprasList, TheSenderIsTheEmployeeOrTheCompanyWithTheBranchPhone)
{
    EXPECT_EQ(m_list->Remitente(), QStringLiteral("Dra. Vidal  986 111 222"));
    exec(QStringLiteral("DELETE FROM Empleados WHERE nIdUsuario=1"));
    exec(QStringLiteral("DELETE FROM ConfiguracionSucursales WHERE sDato='sTelefono1'"));
    // Without a phone the two separating blanks go as well.
    EXPECT_EQ(m_list->Remitente(), QStringLiteral("Clínica Sol"));
}

TEST_P(ComprasList, ThePreparationOrdersEveryListedItemUpToItsMinimum)
{
    exec(QStringLiteral("UPDATE Empleados SET sEmpleado='Dra. O''Neill' WHERE nIdUsuario=1"));
    // Lets in item 3, whose stock of -2 lies below the default lower bound of 0.
    stockFrom("-5");
    NoticeLog log;
    m_list->PreparacionAutomaticaPedidos();
    EXPECT_TRUE(log.contains(QStringLiteral("Los pedidos han sido actualizados.")));
    // The quantity is the minimum less the stock, so a negative stock adds to it: 5 - (-2) = 7.
    // The amounts follow from there: 7 × 2.49 = 17.43, 4 % is 0.6972 and becomes 0.70, total
    // 18.13. Item 2 is at its minimum and gets no line.
    const QStringList once{
        "1 7 1.26 21.00 8.82 1.85 10.67 3 Dra. O'Neill  986 111 222",  // stock 3, minimum 10
        "3 7 2.49 4.00 17.43 0.70 18.13 2 Dra. O'Neill  986 111 222",  // stock -2, minimum 5
        "4 3 0.50 10.00 1.50 0.15 1.65 3 Dra. O'Neill  986 111 222",   // stock 1, minimum 4
    };
    QStringList got = prepared();
    got.sort();
    EXPECT_EQ(got, once);

    // A second run adds them again; the filters narrow what is looked at.
    const int dagostino = TestWidgets::child<QComboBox>(m_list, "cboProveedor_SN")->findText(QStringLiteral("D'Agostino"));
    TestWidgets::child<QComboBox>(m_list, "cboProveedor_SN")->setCurrentIndex(dagostino);
    emit TestWidgets::child<QComboBox>(m_list, "cboProveedor_SN")->activated(dagostino);
    m_list->PreparacionAutomaticaPedidos();
    // Lines already pending do not reduce the need, so item 3 is ordered again in full. It is the
    // one item of supplier 2 below its minimum: 3 lines and 1 make 4.
    EXPECT_EQ(prepared().size(), 4);
    EXPECT_EQ(prepared().last(), once.at(1));
}

TEST_P(ComprasList, ThePreparationsRefusalsWriteNothing)
{
    NoticeLog log;
    Notice::setUnattendedAnswer(QMessageBox::No);
    m_list->PreparacionAutomaticaPedidos();
    // The notice log also holds the question that was answered with No.
    EXPECT_TRUE(log.contains(QStringLiteral("cuyo stock actual sea inferior al mínimo.")));
    Notice::setUnattendedAnswer(QMessageBox::Yes);

    TestWidgets::child<QCheckBox>(m_list, "ckLuzAguaTelefono_TX")->click();
    m_list->PreparacionAutomaticaPedidos();
    EXPECT_TRUE(log.contains(QStringLiteral("No puede efectuar la preparación para servicios como Luz, Teléfono, etc")));

    // Leaves utility mode again, so that the next refusal can only come from the empty list.
    TestWidgets::child<QCheckBox>(m_list, "ckLuzAguaTelefono_TX")->click();
    TestWidgets::child<QLineEdit>(m_list, "txtProdServ_TX")->setText(QStringLiteral("Nada así"));
    emit TestWidgets::child<QLineEdit>(m_list, "txtProdServ_TX")->editingFinished();
    ASSERT_TRUE(m_list->gd->EmptyGrid());
    m_list->PreparacionAutomaticaPedidos();
    EXPECT_TRUE(log.contains(QStringLiteral("No hay artículos listados.")));
    // Checked once at the end, as none of the three refusals may have written a line.
    EXPECT_EQ(prepared(), QStringList());
}

TEST_P(ComprasList, AFailureOnALaterLineLeavesNoLineOfThePreparation)
{
    // The third line the preparation adds (item 4, 3 units) is refused.
    refuseLine(4, 3);
    stockFrom("-5");
    // The refused write ends in ProgramEnded, and the line after the call reports a failure if the
    // preparation returns normally.
    try {
        m_list->PreparacionAutomaticaPedidos();
        ADD_FAILURE() << "the preparation went on";
    } catch (const ProgramEnded&) {
    }
    // The remaining line is the one refuseLine put in, with its unset amounts read as 0.00 and an
    // empty sender after the last blank. The lines for items 1 and 3, written before the refusal,
    // must be gone.
    EXPECT_EQ(prepared().join(QLatin1Char('/')).toStdString(), "4 3 0.00 0.00 0.00 0.00 0.00 3 ");
}

// Every test of the suite runs twice, with parameter 0 and 1, once for each engine.
INSTANTIATE_TEST_SUITE_P(Engines, ComprasList, ::testing::Values(0, 1));

} // namespace
