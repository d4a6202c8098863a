// Issuing an invoice on both engines: every table it writes, what stops it
// before a number is taken, and a failure at each of its steps.
#include "FacturacionFixture.h"

#include "G.h"

#include "CAdo.h"
#include "Notice.h"
#include "NoticeLog.h"
#include "TransactionScope.h"

#include <QMessageBox>

namespace {

using namespace Facturacion;

// The cases run Generar_Factura, directly or through emitir, and compare the tables with the state
// the fixture leaves: counter at 7, three pending items and a stock of 10. The payment dialog is a
// function that receives the total and returns an EleccionCobro, so a case can cancel it, alter
// its answer or do something in the middle of an issue. Stopped issues return an invoice id of 0,
// and failed writes throw ProgramEnded. After either, expectNothingWritten must find the starting
// state again.
class EmisionTest : public FacturacionFixture
{
protected:
    static double number(const QString& sql) { return value(sql).toDouble(); }
    // The counter holds the next number to give out, not the last one given: at 7 the invoice
    // becomes 0007/25 and the counter 8.
    static QString counter() { return value(QStringLiteral("SELECT nContador FROM Contadores WHERE nIdSucursal=1")); }
    // Both 0 and null mark an item as pending. The null test is needed because in SQL a comparison
    // of null with 0 is not true, and such items would go uncounted.
    static int pending() { return count(QStringLiteral("FacturasItems"), QStringLiteral("(nIdFactura=0 OR ISNULL(nIdFactura))")); }
    // Holds only before a first successful issue, and wants exactly three pending items, so a case
    // that adds lines has to delete them before calling it.
    void expectNothingWritten()
    {
        EXPECT_EQ(counter(), QStringLiteral("7"));
        EXPECT_EQ(count(QStringLiteral("Facturas")), 0);
        EXPECT_EQ(pending(), 3);
        EXPECT_EQ(count(QStringLiteral("FacturasCobros")), 0);
        EXPECT_EQ(count(QStringLiteral("ApuntesCaja")), 0);
        EXPECT_EQ(count(QStringLiteral("MascotasProdServ")), 0);
        EXPECT_EQ(count(QStringLiteral("Vacunaciones")), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT nStockActual FROM ProductosServicios WHERE nIdProductoServicio=1")),
                  QStringLiteral("10"));
        EXPECT_TRUE(m_viewer->calls().isEmpty());
        EXPECT_FALSE(G::Ado().TransactionOn());
    }
};

// The three items are 10 × 3 at 21 %, 5 at 10 % and 20 at 0 %, which gives a base of 55, a tax of
// 6.80 and a total of 61.80.
TEST_P(EmisionTest, AnIssueWritesEveryBookAndPrintsTheInvoice)
{
    const Emitida f = emitir();
    ASSERT_GT(f.nIdFactura, 0);
    const QString id = QString::number(f.nIdFactura);
    const QString row = QStringLiteral(" FROM Facturas WHERE nIdFactura=") + id;
    // The year of the number is the computer's, the date the working date.
    EXPECT_EQ(f.sFactura, QStringLiteral("0007/25"));
    EXPECT_EQ(value(QStringLiteral("SELECT sFactura") + row), QStringLiteral("0007/25"));
    EXPECT_EQ(value(QStringLiteral("SELECT dFactura") + row), QStringLiteral("20250131"));
    EXPECT_EQ(counter(), QStringLiteral("8"));
    // Holder from the dialog, town from the client, whose row is unchanged.
    EXPECT_EQ(value(QStringLiteral("SELECT sCliente") + row), QStringLiteral("Ana Ruiz O'Donnell"));
    EXPECT_EQ(value(QStringLiteral("SELECT sDomicilio") + row), QStringLiteral("Rúa Vella 2"));
    EXPECT_EQ(value(QStringLiteral("SELECT sDni") + row), QStringLiteral("22222222J"));
    EXPECT_EQ(value(QStringLiteral("SELECT sPoblacion") + row), QStringLiteral("Vigo"));
    EXPECT_EQ(value(QStringLiteral("SELECT sCliente FROM Clientes WHERE nIdCliente=1")), QStringLiteral("Ana Ruiz"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdSucursal") + row) + value(QStringLiteral("SELECT nIdEmpleado") + row)
                  + value(QStringLiteral("SELECT nIdCaja") + row),
              QStringLiteral("121"));
    // Buckets by ascending rate and the totals.
    const struct { const char* column; double expected; } amounts[] = {
        {"nPo_1", 0}, {"nBi_1", 20}, {"nIm_1", 0}, {"nPo_2", 10}, {"nBi_2", 5}, {"nIm_2", 0.5}, {"nPo_3", 21},
        {"nBi_3", 30}, {"nIm_3", 6.3}, {"nBi_Total", 55}, {"nIm_Total", 6.8}, {"nTotal", 61.8}, {"nDescuento", 0}};
    // Compared with a tolerance, since the amounts are read back as doubles and values such as
    // 61.8 have no exact binary form.
    for (const auto& a : amounts)
        EXPECT_NEAR(number(QStringLiteral("SELECT ") + QLatin1String(a.column) + row), a.expected, 1e-9) << a.column;
    // Every pending item, the one with an empty invoice id too, is attached.
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(count(QStringLiteral("FacturasItems"), QStringLiteral("nIdFactura=") + id), 3);
    // Payments and cash entries, one per line with an amount, in the screen's box.
    EXPECT_EQ(count(QStringLiteral("FacturasCobros"), QStringLiteral("nIdFactura=") + id), 2);
    EXPECT_NEAR(G::Ado().GetSum(QStringLiteral("FacturasCobros"), QStringLiteral("nImporte")), 61.8, 1e-9);
    // The cash entry carries the client's own name, not the holder typed in the dialog, which only
    // the invoice takes.
    EXPECT_EQ(count(QStringLiteral("ApuntesCaja"), QStringLiteral("nIdCaja=1 AND sDocumento='Fra.0007/25' AND sTitular='Ana Ruiz'")), 2);
    // The reference is the kind of payment followed by the word Cobro, and the next check finds
    // its row by it.
    EXPECT_EQ(value(QStringLiteral("SELECT sReferencia FROM ApuntesCaja WHERE nImporte=30")), QStringLiteral("Efectivo Cobro"));
    EXPECT_NEAR(number(QStringLiteral("SELECT nImporte FROM ApuntesCaja WHERE sReferencia='Tarjeta Cobro'")), 31.8, 1e-9);
    // Per-pet history with each item's own pet, dated by the calendar.
    EXPECT_EQ(count(QStringLiteral("MascotasProdServ"), QStringLiteral("nIdMascota=1 AND dFactura=20250131 AND nIdFactura=") + id), 2);
    EXPECT_EQ(count(QStringLiteral("MascotasProdServ"), QStringLiteral("nIdMascota=2 AND nIdProductoServicio=2")), 1);
    // The vaccine's next dose 30 days on.
    EXPECT_EQ(count(QStringLiteral("Vacunaciones"),
                    QStringLiteral("nIdMascota=2 AND dVacunado=20250131 AND dProximaVacuna=20250302 AND nIdFactura=") + id),
              1);
    // Just one of the three lines leaves a vaccination. Its 30 days follow the calendar: from 31
    // January across a 28-day February to 2 March. Adding 30 to the stored number 20250131 would
    // give no date at all.
    EXPECT_EQ(count(QStringLiteral("Vacunaciones")), 1);
    // Stock of products only.
    EXPECT_EQ(value(QStringLiteral("SELECT nStockActual FROM ProductosServicios WHERE nIdProductoServicio=1")), QStringLiteral("7"));
    // Items 2 and 3 were invoiced too, yet keep their 4.
    EXPECT_EQ(value(QStringLiteral("SELECT nStockActual FROM ProductosServicios WHERE nIdProductoServicio=2")), QStringLiteral("4"));
    EXPECT_EQ(value(QStringLiteral("SELECT nStockActual FROM ProductosServicios WHERE nIdProductoServicio=3")), QStringLiteral("4"));
    // The client's balance.
    EXPECT_NEAR(number(QStringLiteral("SELECT nFacturado FROM Clientes WHERE nIdCliente=1")), 61.8, 1e-9);
    EXPECT_NEAR(number(QStringLiteral("SELECT nPagado FROM Clientes WHERE nIdCliente=1")), 61.8, 1e-9);
    EXPECT_NEAR(number(QStringLiteral("SELECT nSaldo FROM Clientes WHERE nIdCliente=1")), 0, 1e-9);
    // The print, detailed, of this invoice.
    ASSERT_EQ(m_viewer->calls().size(), 1);
    EXPECT_TRUE(m_viewer->last().recordSources.join(QLatin1Char('|')).contains(QStringLiteral("nIdFactura = ") + id));
    EXPECT_EQ(m_viewer->last().subreports.last(), QStringLiteral("Detallada"));
    // This label belongs to credit notes; AbonoTest expects it there with the credited number.
    EXPECT_FALSE(m_viewer->last().labels.contains(QStringLiteral("lblAbonada")));
    EXPECT_FALSE(G::Ado().TransactionOn());
}

// A null stock counts as 0, and both lines of the same product are taken off: 0 - 3 - 2 = -5.
TEST_P(EmisionTest, ThreeUnitsOfAProductLowerItsStockPerLineEvenBelowZero)
{
    exec(QStringLiteral("UPDATE ProductosServicios SET nStockActual=NULL WHERE nIdProductoServicio=1"));
    addItem(1, 1, 1, "2", "10", "21");
    emitir();
    EXPECT_EQ(value(QStringLiteral("SELECT nStockActual FROM ProductosServicios WHERE nIdProductoServicio=1")), QStringLiteral("-5"));
}

TEST_P(EmisionTest, WhatStopsAnIssueTakesNoNumberAndWritesNothing)
{
    NoticeLog log;
    // The dialog cancelled.
    EXPECT_EQ(Generar_Factura(contexto(), [](Currency) { return EleccionCobro(); }).nIdFactura, 0);
    expectNothingWritten();
    // No client; nothing pending.
    ContextoFactura none = contexto();
    none.nIdCliente = 0;
    EXPECT_EQ(Generar_Factura(none, confirma()).nIdFactura, 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Debe definir cliente previamente")));
    ContextoFactura other = contexto();
    other.nIdCliente = 3;
    bool asked = false;
    // With nothing pending the issue must stop before the dialog, so the function notes whether it
    // was called at all.
    EXPECT_EQ(Generar_Factura(other, [&](Currency) { asked = true; return EleccionCobro(); }).nIdFactura, 0);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(log.contains(QStringLiteral("No hay ítems para facturar.")));
    expectNothingWritten();
}

TEST_P(EmisionTest, RefusalsRollBackTellAndGiveTheNumberBack)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        DialogoCobro dialog;
        const char* message;
    };
    // The pending items already use the rates 0, 10 and 21, and an invoice row has three rate
    // buckets, so one line at 4 is enough for the first refusal. The other two rows start from an
    // accepted answer of confirma and then disturb it.
    const Case cases[] = {
        {"a fourth rate", [] { addItem(1, 1, 1, "1", "1", "4"); }, confirma(),
         "El documento tiene más de tres tipos de impuesto"},
        {"an amount without kind", [] {},
         [](Currency total) {
             EleccionCobro e = confirma()(total);
             e.cobros[3] = {QStringLiteral("Cheque"), Currency::fromInt(1)};
             return e;
         },
         "Indique la forma de cobro de cada importe."},
        {"items changed since the dialog", [] {},
         [](Currency total) {
             EleccionCobro e = confirma()(total);
             // Runs after the total was handed to the dialog and before the issue goes on. The
             // extra 1 at rate 0 makes the items worth 62.80 while the user agreed to 61.80.
             addItem(1, 1, 3, "1", "1", "0");  // another computer adds a line meanwhile
             return e;
         },
         "Los ítems pendientes del cliente han cambiado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines added by these rows are known by their price of 1, which none of the original
        // items has. Deleting them is enough between rows, since a refusal writes nothing and no
        // new database is needed.
        exec(QStringLiteral("DELETE FROM FacturasItems WHERE nIdFactura=0 AND nPvp=1"));
        c.arrange();
        NoticeLog log;
        EXPECT_EQ(Generar_Factura(contexto(), c.dialog).nIdFactura, 0);
        // The messages are plain char pointers with accented letters, so they are decoded as UTF-8
        // before comparing.
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.message))) << log.text().toStdString();
        exec(QStringLiteral("DELETE FROM FacturasItems WHERE nPvp=1"));
        expectNothingWritten();
    }
}


// Each table in turn refuses writes, so the issue breaks off at a different step every time, and
// the steps before it must be undone together with the number taken.
TEST_P(EmisionTest, AFailureAtAnyStepLeavesNothingAndEndsTheProgram)
{
    bool first = true;
    for (const char* table : {"Facturas", "FacturasItems", "FacturasCobros", "MascotasProdServ", "Vacunaciones",
                              "Clientes", "ProductosServicios", "ApuntesCaja"}) {
        SCOPED_TRACE(table);
        // The refusal set up for one table must not reach the next, so each table after the first
        // gets a new SetUp.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        refuseWritesTo(QString::fromLatin1(table));
        try {
            emitir();
            ADD_FAILURE() << "the issue went on";
        } catch (const ProgramEnded& ended) {
            // The program must end with code 1, and only after the rollback, as the check below
            // finds no open transaction.
            EXPECT_EQ(ended.code, 1);
        }
        expectNothingWritten();
    }
}

TEST_P(EmisionTest, GivingUpWaitingForTheCounterStopsTheIssueAndWritesNothing)
{
    // Another computer keeps the counter (on the embedded engine, the whole database).
    CAdo other;
    ASSERT_TRUE(other.Setup(GetParam(), m_dataSource, m_dbUser, m_dbPassword));
    // Declared after the connection, so it is destroyed first. The update leaves the counter at 7;
    // its open transaction is what keeps the issue waiting.
    TransactionScope keeping(other);
    other.Execute(QStringLiteral("UPDATE Contadores SET nContador=7 WHERE nIdSucursal=1"));
    // No to the question about waiting further is what ends the issue; Yes is restored below for
    // the cases that follow.
    Notice::setUnattendedAnswer(QMessageBox::No);
    NoticeLog log;
    EXPECT_EQ(emitir().nIdFactura, 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Otro equipo está usando el contador de documentos.")));
    EXPECT_TRUE(log.contains(QStringLiteral("No se ha podido obtener el número del documento.")));
    // Released before the tables are checked, so the reads no longer compete with the other
    // connection.
    keeping.Rollback();
    Notice::setUnattendedAnswer(QMessageBox::Yes);
    expectNothingWritten();
}

TEST_P(EmisionTest, AnInvoicedLineIsNeitherChangedNorDeleted)
{
    // The smallest id serves as a sample line. It is deleted below, so the id is read again after
    // issuing.
    const QString firstItem = value(QStringLiteral("SELECT MIN(nIdFacturaItem) FROM FacturasItems"));
    // Pending: changed and deleted.
    EXPECT_TRUE(GuardarItemPendiente(firstItem.toInt(), QStringLiteral("nUnidades"), QStringLiteral("4")));
    EXPECT_EQ(value(QStringLiteral("SELECT nUnidades FROM FacturasItems WHERE nIdFacturaItem=") + firstItem), QStringLiteral("4"));
    EXPECT_TRUE(EliminarItemPendiente(firstItem.toInt()));
    EXPECT_EQ(count(QStringLiteral("FacturasItems")), 2);
    // Invoiced by another computer while the screen still showed it pending.
    emitir();
    const QString invoiced = value(QStringLiteral("SELECT MIN(nIdFacturaItem) FROM FacturasItems"));
    NoticeLog log;
    // The screen may be out of date, so both calls must decide by the stored row: they return
    // false, give a notice and leave the row as it was.
    EXPECT_FALSE(GuardarItemPendiente(invoiced.toInt(), QStringLiteral("nUnidades"), QStringLiteral("9")));
    EXPECT_FALSE(EliminarItemPendiente(invoiced.toInt()));
    EXPECT_TRUE(log.contains(QStringLiteral("No es posible eliminar un ítem de una factura ya emitida!")));
    EXPECT_TRUE(log.contains(QStringLiteral("No es posible modificar un ítem de una factura ya emitida!")));
    EXPECT_EQ(count(QStringLiteral("FacturasItems")), 2);
    EXPECT_NE(value(QStringLiteral("SELECT nUnidades FROM FacturasItems WHERE nIdFacturaItem=") + invoiced), QStringLiteral("9"));
}

// Guards against adding up unit prices: 10 + 5 + 20 is 35, but the first line has 3 units and
// counts for 30, hence 55.
TEST_P(EmisionTest, TheScreensBaseTotalIsTheSumOfTheLinesBases)
{
    const TotalesItems t = Totales(1, false);
    // Prices add up to 35; the bases (price × units) to 55.
    EXPECT_EQ(t.nBase, Currency::fromInt(55));
    EXPECT_EQ(t.nTotal.toShortString(), QStringLiteral("61.8"));
    EXPECT_EQ(t.nImpuestos.toShortString(), QStringLiteral("6.8"));
}

// Runs every case of this suite once per engine value, the same pair the other two suites use.
INSTANTIATE_TEST_SUITE_P(Engines, EmisionTest, ::testing::Values(qint16(0), qint16(1)));

} // namespace
