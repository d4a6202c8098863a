// The supplier orders screen as it runs, on both engines: the pending
// order filled through the input box, the issue under one number for
// every computer, the reprint, the deletion of an issued order and the
// receiving context.
#include "ComprasFixture.h"
#include "GCompras.h"
#include "Pedidos.h"
#include "ViewerRecorder.h"

#include "G.h"
#include "Mainform.h"

#include "AdoField.h"
#include "AdoRecordset.h"
#include "CAdo.h"
#include "Notice.h"
#include "TransactionScope.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTabWidget>

#include "TestWidgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Runs the supplier orders screen inside a real Mainform and compares what its widgets show, what
// the ProvCompras rows hold and what a ViewerRecorder caught of the printing. SetUp builds the
// host window on top of the base fixture, open() places a screen for one supplier in it, and the
// tests then press buttons by name or call the screen directly, with answers to its boxes queued
// beforehand in Notice. A line counts as pending while its dPedido is 0 or null; issuing stamps it
// with a date and an order number. The helpers pendingOf, linesOf and snapshot read that state
// straight from the table, so a screen that merely looks right does not pass.
void settle()
{
    // Handling one event can post another, hence several rounds. Deferred deletes are sent
    // explicitly because processEvents, called outside a running event loop, does not carry them
    // out.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The entries joined by " | ", so a failure prints them.
std::string texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out.join(QStringLiteral(" | ")).toStdString();
}

class PedidosTest : public ComprasFixture
{
protected:
    void SetUp() override
    {
        ComprasFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the window would be built on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        m_host = std::make_unique<Mainform>([]() -> QWidget* { return new QWidget; });
        m_host->resize(1100, 700);
        m_host->show();
        settle();
    }
    void TearDown() override
    {
        // Queued inputs and the standing answer are set through static calls and outlast a test.
        // Putting them back here keeps a No chosen in one test from answering the questions of the
        // next.
        Notice::setUnattendedInputs({});
        Notice::setUnattendedAnswer(QMessageBox::Yes);
        // The window and its screens go first, and settle() runs their deferred deletes, while the
        // base fixture is still in place.
        m_host.reset();
        settle();
        ComprasFixture::TearDown();
    }
    Pedidos* open(qint32 supplier, bool utility = false)
    {
        Pedidos::Contexto ctx;
        ctx.nIdProveedor = supplier;
        // One flag drives both fields: a utility supplier is also opened as a supplier of
        // services.
        ctx.bLuzAguaTelefono = utility;
        ctx.bProveedorDeServicios = utility;
        ctx.sRemitente = QStringLiteral("Dra. Vidal  986 111 222");
        auto* screen = new Pedidos(ctx);
        QMdiSubWindow* sub = m_host->ShowScreen(screen);
        screen->show();
        QApplication::setActiveWindow(m_host.get());
        // Clearing the active subwindow first makes the next call a real change of subwindow, even
        // if the new one was already active, so its activation takes place.
        m_host->mdiArea()->setActiveSubWindow(nullptr);
        m_host->mdiArea()->setActiveSubWindow(sub);
        settle();
        return screen;
    }
    // Adds the item of that name with the answer of the input box.
    void add(Pedidos* p, const QString& item, const std::optional<QString>& answer)
    {
        const QList<QListWidgetItem*> found = TestWidgets::child<QListWidget>(p, "lsProductosServicios")->findItems(item, Qt::MatchExactly);
        // Exactly one match is needed, as the first one is used. A failure here leaves add() but
        // not the test that called it.
        ASSERT_EQ(found.size(), 1) << item.toStdString();
        TestWidgets::child<QListWidget>(p, "lsProductosServicios")->setCurrentItem(found.first());
        // An empty queue plays the part of a cancelled input box, which differs from a queue
        // holding one empty answer.
        Notice::setUnattendedInputs(answer ? QStringList{*answer} : QStringList{});
        QString button = QStringLiteral("Añadir_BI");
        p->Frm_evtButtonPressed(button);
    }
    static QString pendingOf(int supplier)
    {
        // Gives the units of the pending lines in key order, for example "2,2,4", and an empty
        // string when there are none. Both forms of "not issued" have to be matched, 0 and null.
        return column(QStringLiteral("SELECT nUnidades FROM ProvCompras WHERE (dPedido=0 OR dPedido IS NULL) AND "
                                     "nIdProveedor=%1 ORDER BY nIdCompra")
                          .arg(supplier))
            .join(QLatin1Char(','));
    }
    static QString linesOf(int order)
    {
        // Gives the keys of the lines stamped with that order number, for example "7,8", or an
        // empty string if no line carries it.
        return column(QStringLiteral("SELECT nIdCompra FROM ProvCompras WHERE nPedido=%1 ORDER BY nIdCompra").arg(order))
            .join(QLatin1Char(','));
    }
    QString snapshot() const
    {
        // The three columns are read with the same ordering, so equal positions belong to the same
        // line. Two equal snapshots mean that no line was added, removed, renumbered or dated
        // anew; a change of units or amounts would not show.
        return column(QStringLiteral("SELECT nIdCompra FROM ProvCompras ORDER BY nIdCompra")).join(QLatin1Char(','))
               + QLatin1Char('|')
               + column(QStringLiteral("SELECT nPedido FROM ProvCompras ORDER BY nIdCompra")).join(QLatin1Char(','))
               + QLatin1Char('|')
               + column(QStringLiteral("SELECT dPedido FROM ProvCompras ORDER BY nIdCompra")).join(QLatin1Char(','));
    }
    // Owns the main window for the length of one test. TearDown releases it explicitly, since
    // waiting for the member's own destruction would be later than the base TearDown.
    std::unique_ptr<Mainform> m_host;
};

TEST_P(PedidosTest, OpensOnTheSuppliersIdWithItsPendingOrderAndTotals)
{
    Pedidos* p = open(3);
    EXPECT_EQ(p->IdProveedor(), 3);
    EXPECT_EQ(G::nIdProveedorCompra, 3);
    EXPECT_EQ(TestWidgets::child<QComboBox>(p, "cboProveedor_SN")->count(), 2);  // the goods suppliers only
    EXPECT_EQ(texts(TestWidgets::child<QListWidget>(p, "lsProductosServicios")), "Jeringa | Vacuna Rabia");
    EXPECT_EQ(texts(TestWidgets::child<QListWidget>(p, "LsPedidosEmitidos_TX")), "01/03/2024 00005 | 05/03/2024 00006");
    EXPECT_TRUE(TestWidgets::child<QLineEdit>(p, "txtRemitente_TX")->isEnabled());
    // Supplier 2 already has a pending line and supplier 3 has none. Changing supplier therefore
    // also shows that a pending line locks the sender box.
    p->ElegirProveedor(2);
    EXPECT_EQ(texts(TestWidgets::child<QListWidget>(p, "lsPedidoPendiente")), "0002\tPienso Adulto");
    EXPECT_FALSE(TestWidgets::child<QLineEdit>(p, "txtRemitente_TX")->isEnabled());
    EXPECT_EQ(p->findChild<QLabel*>(QStringLiteral("lblTotales"))->parentWidget()->objectName(), QStringLiteral("FrameCompra"));
}

TEST_P(PedidosTest, TheInputBoxAnswersOrderWholeUnitsOrNothing)
{
    Pedidos* p = open(3);
    // The expected column is cumulative, as each case adds to what the earlier ones left. 2.4 and
    // 2.5 both give 2 and 3.5 gives 4, so a half goes to the even neighbour. Zero, a negative,
    // text, an empty answer, a cancel and a number far beyond an integer's range add no line.
    const struct { std::optional<const char*> answer; const char* pending; } cases[] = {
        {"2.4", "2"}, {"2.5", "2,2"}, {"3.5", "2,2,4"}, {"0", "2,2,4"}, {"-3", "2,2,4"},
        {"abc", "2,2,4"}, {"", "2,2,4"}, {std::nullopt, "2,2,4"}, {"1e30", "2,2,4"},
    };
    for (const auto& c : cases) {
        const char* shown = c.answer ? *c.answer : "(cancel)";
        add(p, QStringLiteral("Vacuna Rabia"),
            c.answer ? std::optional<QString>(QString::fromUtf8(*c.answer)) : std::nullopt);
        EXPECT_EQ(pendingOf(3).toStdString(), c.pending) << shown;
        // Counting the comma-separated parts works because the first case already leaves a line;
        // an empty string would split into one part, not none.
        EXPECT_EQ(TestWidgets::child<QListWidget>(p, "lsPedidoPendiente")->count(), QString::fromLatin1(c.pending).split(QLatin1Char(',')).size()) << shown;
    }
    EXPECT_FALSE(TestWidgets::child<QLineEdit>(p, "txtRemitente_TX")->isEnabled());
    // The line's amounts: cost and rate to cents first.
    const AdoRows base = G::Ado().GetRows(
        QStringLiteral("SELECT nBaseImp FROM ProvCompras WHERE nUnidades=4 AND nIdProveedor=3 AND dPedido IS NULL"));
    ASSERT_FALSE(base.isEmpty());
    // The unit cost to cents is 1.26, and 4 x 1.26 = 5.04. Rounding only the final product could
    // end on another cent.
    EXPECT_DOUBLE_EQ(base.first().value(0).toDouble(), 5.04);
    // The nine totals share one object name, so they can only be gathered as a group.
    EXPECT_EQ(p->findChildren<QLabel*>(QStringLiteral("lblTotales")).size(), 9);

    // Removing every line enables the sender box again.
    while (TestWidgets::child<QListWidget>(p, "lsPedidoPendiente")->count() > 0) {
        // Row 0 each time, because the list gets shorter with every line removed.
        TestWidgets::child<QListWidget>(p, "lsPedidoPendiente")->setCurrentRow(0);
        QString button = QStringLiteral("Quitar_BI");
        p->Frm_evtButtonPressed(button);
    }
    EXPECT_EQ(pendingOf(3), QString());
    EXPECT_TRUE(TestWidgets::child<QLineEdit>(p, "txtRemitente_TX")->isEnabled());

    // Nothing chosen: the notices.
    NoticeLog log;
    // clearSelection leaves the current item alone, so the notice has to follow from the lack of a
    // selection.
    TestWidgets::child<QListWidget>(p, "lsProductosServicios")->clearSelection();
    QString button = QStringLiteral("Añadir_BI");
    p->Frm_evtButtonPressed(button);
    button = QStringLiteral("Quitar_BI");
    p->Frm_evtButtonPressed(button);
    EXPECT_TRUE(log.contains(QStringLiteral("Debe seleccionar previamente un producto de la lista!")));
    EXPECT_TRUE(log.contains(QStringLiteral("Debe elegir un ítem de la lista de \"Productos Seleccionados\".")));
}

TEST_P(PedidosTest, IssuingNumbersOnlyThatSuppliersPendingLinesAndPrintsThatNumber)
{
    Pedidos* p = open(3);
    add(p, QStringLiteral("Vacuna Rabia"), QStringLiteral("3"));
    add(p, QStringLiteral("Jeringa"), QStringLiteral("2"));
    TestWidgets::child<QLineEdit>(p, "txtFecha_LD")->setText(QStringLiteral("02/04/2024"));
    ViewerRecorder recorder;
    QString button = QStringLiteral("Emitir_BT");
    p->Frm_evtButtonPressed(button);
    // The two added lines have the keys 7 and 8, and they go out together under order number 8.
    EXPECT_EQ(linesOf(8), QStringLiteral("7,8"));
    // The date typed as 02/04/2024 is read day first and stored as the number 20240402.
    EXPECT_EQ(value(QStringLiteral("SELECT MIN(dPedido) FROM ProvCompras WHERE nPedido=8")), QStringLiteral("20240402"));
    EXPECT_EQ(pendingOf(2), QStringLiteral("2"));  // the other supplier's pending order is untouched
    EXPECT_EQ(pendingOf(3), QString());
    EXPECT_EQ(TestWidgets::child<QListWidget>(p, "lsPedidoPendiente")->count(), 0);
    EXPECT_TRUE(TestWidgets::child<QLineEdit>(p, "txtRemitente_TX")->isEnabled());

    // Fatal on purpose: recorder.last() below needs a recorded call, and a second one would mean
    // the order was printed twice.
    ASSERT_EQ(recorder.calls().size(), 1);
    const Viewer::ShowXmlCall call = recorder.last();
    EXPECT_EQ(call.sFileName, QStringLiteral("Compras.xml"));
    EXPECT_EQ(call.subreports, QStringList({"Pedido"}));
    EXPECT_TRUE(call.recordSources.value(0).contains(QStringLiteral("ProvCompras.nPedido=8")));
    EXPECT_EQ(call.labels.size(), 11);
    // After the sender and the number come three rates, three bases and three tax amounts. The 2
    // Jeringa give a base of 1,00 at 10%, so 0,10 of tax; the 3 Vacuna Rabia give 3 x 1,26 = 3,78
    // at 21%, so 0,7938, printed as 0,79. The third rate is not used and prints zeros.
    EXPECT_EQ(call.labelValues.join(QLatin1Char('|')).toStdString(),
              "Dra. Vidal  986 111 222|Nº 00008|10,00|21,00|0,00|1,00|3,78|0,00|0,10|0,79|0,00");
    // The printed lines are those stamped, with their own supplier even
    // once an item has moved to another.
    exec(QStringLiteral("UPDATE ProductosServicios SET nIdProveedor=2 WHERE nIdProductoServicio=1"));
    QStringList suppliers;
    auto rs = std::make_shared<AdoRecordset>();
    // Runs the very query handed to the report, so the check covers what would be printed and not
    // a query rebuilt here.
    ASSERT_TRUE(G::Ado().GetRs(call.recordSources.value(0), rs));
    for (; !rs->Eof(); rs->MoveNext())
        suppliers << rs->Fields(QStringLiteral("sProveedor")).Value().toString();
    rs->Close();
    // One row for each of the two stamped lines. Item 1 now belongs to supplier 2, so taking the
    // name through the item would change it on that line.
    EXPECT_EQ(suppliers, QStringList({"Lab Norte", "Lab Norte"}));
}

TEST_P(PedidosTest, TheFirstOrderOfAnEmptyTableIsNumberOne)
{
    exec(QStringLiteral("DELETE FROM ProvCompras WHERE nPedido>0"));
    Pedidos* p = open(2);
    ViewerRecorder recorder;
    // With 0 the screen issues the pending order of its supplier, as the Emitir_BT button did
    // above.
    p->EmitirPedido(0);
    EXPECT_EQ(linesOf(1), QStringLiteral("1"));
    EXPECT_EQ(recorder.last().labelValues.value(1), QStringLiteral("Nº 00001"));
}

TEST_P(PedidosTest, AnIssueWaitsForAnotherComputersIssueAndNeverSharesItsNumber)
{
    // The screen is opened before the second connection holds any lock, so it is the issue that
    // has to wait and not the loading.
    Pedidos* p = open(2);
    // Another computer is issuing supplier 3's order under number 8.
    exec(QStringLiteral("INSERT INTO ProvCompras (nIdProveedor, nIdProductoServicio, nUnidades, dPedido, nPedido) "
                        "VALUES (3, 1, 1, 0, 0)"));
    // A connection of its own is needed: a transaction opened on G::Ado() would be on the
    // connection the screen itself uses and would not hold it up.
    CAdo other;
    ASSERT_TRUE(other.Setup(GetParam(), m_dataSource, m_dbUser, m_dbPassword));
    // Kept in an optional so that the transaction can be ended in the middle of the test. It is
    // constructed in place, so the scope is neither copied nor moved.
    std::optional<TransactionScope> issuing(std::in_place, other);
    // The name is assigned to itself, so no data changes, but the write takes a lock that lasts
    // until the transaction ends, as for a computer halfway through its issue.
    other.Execute(QStringLiteral("UPDATE ConfiguracionEmpresa SET sNombre=sNombre"));
    other.Execute(QStringLiteral("UPDATE ProvCompras SET nPedido=8, dPedido=20240402 WHERE nIdProveedor=3 AND dPedido=0"));
    const QString before = snapshot();

    // Not waiting again: refused, nothing written, nothing printed.
    Notice::setUnattendedAnswer(QMessageBox::No);
    ViewerRecorder recorder;
    NoticeLog log;
    p->EmitirPedido(0);
    EXPECT_TRUE(log.contains(QStringLiteral("Otro equipo está emitiendo un pedido.")));
    EXPECT_TRUE(log.contains(QStringLiteral("No se ha podido obtener el número del pedido.")));
    EXPECT_TRUE(recorder.calls().isEmpty());
    EXPECT_EQ(snapshot(), before);

    // Once the other issue is committed, this one takes the next number.
    issuing->Commit();
    // The scope is destroyed once committed, so nothing of the other transaction remains when the
    // screen tries again.
    issuing.reset();
    Notice::setUnattendedAnswer(QMessageBox::Yes);
    p->EmitirPedido(0);
    // Number 8 was committed by the other connection, so supplier 2's line goes out under 9, and
    // the count below shows that 8 still has just its one line.
    EXPECT_EQ(linesOf(9), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ProvCompras WHERE nPedido=8")), QStringLiteral("1"));
    EXPECT_EQ(recorder.last().labelValues.value(1), QStringLiteral("Nº 00009"));
}

TEST_P(PedidosTest, AnOrderOfMoreThanThreeRatesIsNotIssued)
{
    // Four pending lines, each with its own rate, where the totals have places for three. They are
    // inserted out of order, yet the message lists them by value: 4, 7, 10, 21. Sorted as text, 10
    // would come before 4.
    for (const char* rate : {"4", "10", "21", "7"})
        exec(QStringLiteral("INSERT INTO ProvCompras (nIdProveedor, nIdProductoServicio, nUnidades, nPvd, nPorcIpto) "
                            "VALUES (3, 1, 1, 1, %1)")
                 .arg(QLatin1String(rate)));
    Pedidos* p = open(3);
    EXPECT_TRUE(p->frm()->Sb_PanelText_Get(1).contains(QStringLiteral("4%, 7%, 10%, 21%")))
        << p->frm()->Sb_PanelText_Get(1).toStdString();
    // The totals are left blank instead of showing three of the four rates, which would look like
    // a complete sum.
    for (QLabel* label : p->findChildren<QLabel*>(QStringLiteral("lblTotales")))
        EXPECT_EQ(label->text(), QString());
    const QString before = snapshot();
    ViewerRecorder recorder;
    NoticeLog log;
    p->EmitirPedido(0);
    EXPECT_TRUE(log.contains(QStringLiteral("4%, 7%, 10%, 21%")));
    EXPECT_TRUE(recorder.calls().isEmpty());
    EXPECT_EQ(snapshot(), before);
}

TEST_P(PedidosTest, AReprintWritesNothingAndDeletingKeepsWhatWasReceived)
{
    Pedidos* p = open(3);
    // Adds a pending line of the same supplier, so that both the reprint and the later deletion
    // have something they could touch by mistake. The snapshot is taken after it.
    add(p, QStringLiteral("Jeringa"), QStringLiteral("1"));
    const QString before = snapshot();
    ViewerRecorder recorder;
    // Emitting the signal stands for a double click on the first entry, order 5.
    emit TestWidgets::child<QListWidget>(p, "LsPedidosEmitidos_TX")->itemDoubleClicked(TestWidgets::child<QListWidget>(p, "LsPedidosEmitidos_TX")->item(0));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(recorder.last().labelValues.value(1), QStringLiteral("Nº 00005"));
    EXPECT_TRUE(recorder.last().recordSources.value(0).contains(QStringLiteral("ProvCompras.nPedido=5")));

    // Order 6 was received in part: its open line shows unmarked, the
    // received one with "A"; deleting removes only the open line.
    TestWidgets::child<QTabWidget>(p, "TabGral")->setCurrentIndex(1);
    TestWidgets::child<QCheckBox>(p, "ckIncluirFacturados_TX")->click();
    EXPECT_EQ(texts(TestWidgets::child<QListWidget>(p, "LsPedidosEmitidos_TX")), "01/03/2024 00005 | 05/03/2024 00006 | 05/03/2024 00006 A");
    TestWidgets::child<QListWidget>(p, "LsPedidosEmitidos_TX")->setCurrentRow(2);
    // Setting the current row does not raise itemClicked, so the click is emitted as well. Entry 2
    // is the received part of order 6: its line is shown, but the delete button stays hidden.
    emit TestWidgets::child<QListWidget>(p, "LsPedidosEmitidos_TX")->itemClicked(TestWidgets::child<QListWidget>(p, "LsPedidosEmitidos_TX")->item(2));
    EXPECT_EQ(texts(TestWidgets::child<QListWidget>(p, "LsPedidoEmitido_TX")), "0003\tVacuna Rabia");
    EXPECT_TRUE(TestWidgets::child<QWidget>(p, "EliminarPedido_BT")->isHidden());
    TestWidgets::child<QListWidget>(p, "LsPedidosEmitidos_TX")->setCurrentRow(1);
    // The same order number again, now through its open part. The details and the delete button go
    // by the chosen entry, not by the number alone.
    emit TestWidgets::child<QListWidget>(p, "LsPedidosEmitidos_TX")->itemClicked(TestWidgets::child<QListWidget>(p, "LsPedidosEmitidos_TX")->item(1));
    EXPECT_EQ(texts(TestWidgets::child<QListWidget>(p, "LsPedidoEmitido_TX")), "0001\tJeringa");
    EXPECT_FALSE(TestWidgets::child<QWidget>(p, "EliminarPedido_BT")->isHidden());
    QString button = QStringLiteral("EliminarPedido_BT");
    p->Frm_evtButtonPressed(button);
    EXPECT_EQ(linesOf(6), QStringLiteral("4"));
    EXPECT_EQ(pendingOf(3), QStringLiteral("1"));

    // Nothing chosen.
    NoticeLog log;
    TestWidgets::child<QListWidget>(p, "LsPedidosEmitidos_TX")->clearSelection();
    p->Frm_evtButtonPressed(button);
    EXPECT_TRUE(log.contains(QStringLiteral("Debe elegir un ítem de la lista de la izquierda.")));
}

TEST_P(PedidosTest, ReceivingSetsTheContextOfTheChosenOrder)
{
    Pedidos* p = open(3);
    QSignalSpy received(p, &Pedidos::evtRecibir);
    // No order chosen: nothing is opened.
    p->MostrarFactura(false);
    EXPECT_EQ(received.count(), 0);
    TestWidgets::child<QListWidget>(p, "LsPedidosEmitidos_TX")->setCurrentRow(0);
    // The argument ends up in G::bRecibirComoAlbaran. The date and number come from the chosen
    // entry, "01/03/2024 00005", as 20240301 and 5.
    p->MostrarFactura(true);
    ASSERT_EQ(received.count(), 1);
    EXPECT_TRUE(G::bRecibirComoAlbaran);
    EXPECT_EQ(G::dPedidoRecibir, 20240301);
    EXPECT_EQ(G::nPedidoRecibir, 5);
    EXPECT_EQ(G::nIdProveedorCompra, 3);

    // For a utility supplier the first tab is hidden and the tab at index 2 takes its place.
    Pedidos* luz = open(4, true);
    EXPECT_FALSE(TestWidgets::child<QTabWidget>(luz, "TabGral")->isTabVisible(0));
    EXPECT_TRUE(TestWidgets::child<QTabWidget>(luz, "TabGral")->isTabVisible(2));
    QSignalSpy bill(luz, &Pedidos::evtRecibir);
    QString button = QStringLiteral("FacturaLuz_BT");
    // A bill is received without an order, so the number has to go back to 0 and the flag to
    // false; the first screen left 5 and true in the same globals.
    luz->Frm_evtButtonPressed(button);
    EXPECT_EQ(bill.count(), 1);
    EXPECT_FALSE(G::bRecibirComoAlbaran);
    EXPECT_EQ(G::nPedidoRecibir, 0);
    // The date is not 0 like the number. The bound accepts any yyyymmdd value from 2024 on, so the
    // check does not depend on the day of the run.
    EXPECT_GT(G::dPedidoRecibir, 20240000);
}

// The values are the engine numbers: the second connection above passes GetParam() to CAdo::Setup.
INSTANTIATE_TEST_SUITE_P(Engines, PedidosTest, ::testing::Values(0, 1));

} // namespace
