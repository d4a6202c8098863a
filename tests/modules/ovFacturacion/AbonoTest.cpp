// Crediting an invoice on both engines: the credit note and everything it
// reverses, the history that lists what may still be credited, and the
// refusals.
#include "FacturacionFixture.h"

#include "FacturacionAbono.h"

#include "G.h"

#include "CAdo.h"
#include "Notice.h"
#include "NoticeLog.h"
#include "TransactionScope.h"

#include <functional>
#include <memory>
#include <optional>

namespace {

using namespace Facturacion;

// Each case starts from one invoice issued in SetUp, 0007/25 for 61.80, and credits it with
// Generar_Abono. The cases then read the tables back with SQL, because the work is judged by what
// reached the database and not only by the id returned. A positive id means a note was written, 0
// means a refusal, and a failing write ends in ProgramEnded. The print goes to m_viewer and the
// messages to a NoticeLog, so both can be checked without a screen. Cases that change the
// unattended answer or open a second connection must put that back before the next one runs.
class AbonoTest : public FacturacionFixture
{
protected:
    // The base must run first, since emitir and exec need its database. The viewer is cleared
    // after issuing, so that later a single call in it can only be the credit note's print. With
    // the refund added, the invoice has three payment rows: 30, 31.80 and -5.
    void SetUp() override
    {
        FacturacionFixture::SetUp();
        m_factura = emitir();
        m_viewer->clear();
        const QString id = QString::number(m_factura.nIdFactura);
        // A refund paid out on the invoice (an exit type, stored negative),
        // and an entry of the same number in another branch's box.
        exec(QStringLiteral("INSERT INTO FacturasCobros (nIdFactura, dFactura, nIdCliente, nImporte, nIdTipoCobro, "
                            "nIdTipoMovimiento) VALUES (%1, 20250131, 1, -5, 3, 2)")
                 .arg(id));
        // Box 2 gets the same document text as the invoice's own entries, so a reversal that
        // searched by document alone would also reverse these 99.
        exec(QStringLiteral("INSERT INTO ApuntesCaja (nIdCaja, sDocumento, nImporte, nIdTipoMovimiento, dApunte) "
                            "VALUES (2, 'Fra.0007/25', 99, 1, 20250131)"));
    }
    static double number(const QString& sql) { return value(sql).toDouble(); }
    Emitida m_factura;
};

// The numbers follow the issue: the invoice took 7 and left the counter at 8, so the note is
// 0008/25 and leaves it at 9.
TEST_P(AbonoTest, ACreditNoteNegatesTheInvoiceAndReversesItsPostings)
{
    const QString invoice = QString::number(m_factura.nIdFactura);
    const qint32 id = Generar_Abono(contexto(), m_factura.nIdFactura, false);
    ASSERT_GT(id, 0);
    const QString note = QString::number(id);
    const QString row = QStringLiteral(" FROM Facturas WHERE nIdFactura=") + note;
    EXPECT_EQ(value(QStringLiteral("SELECT sFactura") + row), QStringLiteral("0008/25"));
    EXPECT_EQ(value(QStringLiteral("SELECT sFacturaAbonada") + row), QStringLiteral("0007/25"));
    EXPECT_EQ(value(QStringLiteral("SELECT dFacturaAbonada") + row), QStringLiteral("20250131"));
    EXPECT_EQ(value(QStringLiteral("SELECT dFactura") + row), QStringLiteral("20250131"));
    EXPECT_EQ(value(QStringLiteral("SELECT sCliente") + row), QStringLiteral("Ana Ruiz O'Donnell"));
    EXPECT_TRUE(value(QStringLiteral("SELECT sLock") + row).trimmed().isEmpty());
    EXPECT_NEAR(number(QStringLiteral("SELECT nTotal") + row), -61.8, 1e-9);
    EXPECT_NEAR(number(QStringLiteral("SELECT nBi_3") + row), -30, 1e-9);
    // Only amounts change sign. The rate stays 21 while its base goes from 30 to -30, and so the
    // total from 61.80 to -61.80.
    EXPECT_NEAR(number(QStringLiteral("SELECT nPo_3") + row), 21, 1e-9);
    // Two ids are compared as one text: client 1 and branch 1 give "11".
    EXPECT_EQ(value(QStringLiteral("SELECT nIdCliente") + row) + value(QStringLiteral("SELECT nIdSucursal") + row),
              QStringLiteral("11"));
    // Negated lines on the note; the same lines pending again; the invoice's own untouched.
    EXPECT_EQ(count(QStringLiteral("FacturasItems"), QStringLiteral("nIdFactura=") + note), 3);
    // Price and units are both negated, so their product, -10 × -3, is +30 again. The sign of a
    // credited line therefore cannot be had by multiplying them; it is kept in nTotal, which the
    // next check adds up.
    EXPECT_EQ(count(QStringLiteral("FacturasItems"),
                    QStringLiteral("nIdFactura=") + note + QStringLiteral(" AND nPvp=-10 AND nUnidades=-3 AND nPorcIpto=21")),
              1);
    EXPECT_NEAR(G::Ado().GetSum(QStringLiteral("FacturasItems"), QStringLiteral("nTotal"), QStringLiteral("nIdFactura=") + note),
                -61.8, 1e-9);
    // The lines offered for invoicing again keep their original signs and their pet. The table
    // ends with nine rows: three of the invoice, three of the note and three pending.
    EXPECT_EQ(count(QStringLiteral("FacturasItems"), QStringLiteral("nIdFactura=0 AND nPvp=10 AND nUnidades=3 AND nIdMascota=1")), 1);
    EXPECT_EQ(count(QStringLiteral("FacturasItems"), QStringLiteral("nIdFactura=0")), 3);
    EXPECT_EQ(count(QStringLiteral("FacturasItems"), QStringLiteral("nIdFactura=") + invoice), 3);
    // Every payment, the refund too, with exactly its opposite.
    EXPECT_EQ(count(QStringLiteral("FacturasCobros"), QStringLiteral("nIdFactura=") + note), 3);
    EXPECT_EQ(count(QStringLiteral("FacturasCobros"), QStringLiteral("nIdFactura=") + note + QStringLiteral(" AND nImporte=5")), 1);
    // No filter here: invoice and note together must cancel out, 30 + 31.80 - 5 against -30 -
    // 31.80 + 5.
    EXPECT_NEAR(G::Ado().GetSum(QStringLiteral("FacturasCobros"), QStringLiteral("nImporte")), 0, 1e-9);
    // Cash entries of the invoice's branch reversed; the other branch's left.
    EXPECT_EQ(count(QStringLiteral("ApuntesCaja"), QStringLiteral("sDocumento='Fra.0008/25' AND nIdCaja=1 AND nIdTipoMovimiento=2")), 2);
    // The refund was entered as a payment only, without a cash entry, so box 1 holds just two
    // entries and their two opposites.
    EXPECT_NEAR(G::Ado().GetSum(QStringLiteral("ApuntesCaja"), QStringLiteral("nImporte"), QStringLiteral("nIdCaja=1")), 0, 1e-9);
    EXPECT_EQ(value(QStringLiteral("SELECT sObservaciones FROM ApuntesCaja WHERE sDocumento='Fra.0008/25' AND nImporte=-30")),
              QStringLiteral("Fra.Abonada:0007/25"));
    EXPECT_EQ(count(QStringLiteral("ApuntesCaja"), QStringLiteral("nIdCaja=2")), 1);
    // History and vaccinations gone; stock unchanged; the balance rebuilt.
    EXPECT_EQ(count(QStringLiteral("MascotasProdServ")), 0);
    EXPECT_EQ(count(QStringLiteral("Vacunaciones")), 0);
    // Issuing took 3 units from a stock of 10. The credit does not put them back, so 7 is the
    // expected figure and not 10.
    EXPECT_EQ(value(QStringLiteral("SELECT nStockActual FROM ProductosServicios WHERE nIdProductoServicio=1")), QStringLiteral("7"));
    EXPECT_NEAR(number(QStringLiteral("SELECT nFacturado FROM Clientes WHERE nIdCliente=1")), 0, 1e-9);
    EXPECT_NEAR(number(QStringLiteral("SELECT nSaldo FROM Clientes WHERE nIdCliente=1")), 0, 1e-9);
    EXPECT_EQ(value(QStringLiteral("SELECT nContador FROM Contadores WHERE nIdSucursal=1")), QStringLiteral("9"));
    ASSERT_EQ(m_viewer->calls().size(), 1);
    EXPECT_TRUE(m_viewer->last().recordSources.join(QLatin1Char('|')).contains(QStringLiteral("nIdFactura = ") + note));
    // Labels and their values are parallel lists, joined by position. A missing label gives -1,
    // which the assertion stops before it is used as an index.
    const int credited = m_viewer->last().labels.indexOf(QStringLiteral("lblAbonada"));
    ASSERT_GE(credited, 0);
    EXPECT_EQ(m_viewer->last().labelValues.at(credited), QStringLiteral("Abono de la factura 0007/25"));
    // Neither the invoice nor its note is listed any more.
    EXPECT_TRUE(HistoricoFacturas(1).isEmpty());
}

TEST_P(AbonoTest, AnInvoiceIsCreditedOnceInItsBranch)
{
    // A note of another branch that carries the same number credits its own invoice, not this one.
    exec(QStringLiteral("INSERT INTO Facturas (nIdSucursal, nIdCliente, sFactura, sFacturaAbonada, dFacturaAbonada) "
                        "VALUES (2, 1, '0001/25', '0007/25', 20250101)"));
    // The other branch's note names 0007/25 as credited, yet this invoice must stay listed; that
    // note itself must not appear as a line.
    const QVector<LineaHistorico> listed = HistoricoFacturas(1);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().nIdFactura, m_factura.nIdFactura);
    EXPECT_EQ(listed.first().sLinea, QStringLiteral("31/01/2025   0007/25     61,80"));
    ASSERT_GT(Generar_Abono(contexto(), m_factura.nIdFactura, true), 0);
    // Counted after the first credit, so the comparison below sees only what the refused second
    // attempt adds.
    const int notes = count(QStringLiteral("Facturas"));
    NoticeLog log;
    EXPECT_EQ(Generar_Abono(contexto(), m_factura.nIdFactura, true), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Esta factura ya ha sido abonada.")));
    EXPECT_EQ(count(QStringLiteral("Facturas")), notes);
    // 7 went to the invoice and 8 to the first note; the refusal must not use up 9.
    EXPECT_EQ(value(QStringLiteral("SELECT nContador FROM Contadores WHERE nIdSucursal=1")), QStringLiteral("9"));
    EXPECT_FALSE(G::Ado().TransactionOn());
}

// The refused table is one the note writes to, so the transaction has to undo whatever was already
// done, the number taken included: the counter is back at 8.
TEST_P(AbonoTest, AFailingCreditNoteLeavesNothing)
{
    refuseWritesTo(QStringLiteral("ApuntesCaja"));
    // Returning normally is the failure here. Only ProgramEnded is caught; any other exception
    // would leave the case and be reported by the test framework.
    try {
        Generar_Abono(contexto(), m_factura.nIdFactura, true);
        ADD_FAILURE() << "the credit note went on";
    } catch (const ProgramEnded&) {
    }
    EXPECT_EQ(count(QStringLiteral("Facturas")), 1);
    EXPECT_EQ(count(QStringLiteral("FacturasItems")), 3);
    // The two payments of the issue and the refund from SetUp, without any opposites.
    EXPECT_EQ(count(QStringLiteral("FacturasCobros")), 3);
    EXPECT_EQ(count(QStringLiteral("MascotasProdServ")), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT nContador FROM Contadores WHERE nIdSucursal=1")), QStringLiteral("8"));
    EXPECT_TRUE(m_viewer->calls().isEmpty());
}

// Whatever a credit note has to tell, it tells with no transaction open:
// a box waiting there for its answer would keep every other computer
// waiting on the embedded engine.
TEST_P(AbonoTest, NoNoticeOpensWhileTheCreditNotesTransactionIsOpen)
{
    // Another computer keeping the document counter (on the embedded engine,
    // the whole database) until the case ends.
    std::unique_ptr<CAdo> other;
    // Declared after the connection it works on, so it is destroyed before it even when the case
    // is left early.
    std::optional<TransactionScope> keeping;
    // A failed assertion inside a lambda leaves only the lambda, not the case. The update writes
    // the value the counter already has; what matters is that its transaction stays open.
    const auto keepCounter = [&] {
        other = std::make_unique<CAdo>();
        ASSERT_TRUE(other->Setup(GetParam(), m_dataSource, m_dbUser, m_dbPassword));
        keeping.emplace(*other);
        other->Execute(QStringLiteral("UPDATE Contadores SET nContador=8 WHERE nIdSucursal=1"));
    };
    // Notices do not always mean a refusal: the first two cases must still write the note, the
    // last two must not. Each case lists every notice it expects, but others may also appear.
    const struct
    {
        const char* name;
        std::function<void()> arrange;
        QStringList notices;
        bool written;
        int reversedInBox0 = 0;  // the note's cash entries in box 0
    } cases[] = {
        {"an entry of the invoice in box 0",
         [&] {
             exec(QStringLiteral("INSERT INTO TipoCaja (nIdTipoCaja, nIdSucursal, sTipoCaja, bCajaExtra) "
                                 "VALUES (0, 1, 'Cero', 0)"));
             exec(QStringLiteral("INSERT INTO ApuntesCaja (nIdCaja, sDocumento, nImporte, nIdTipoMovimiento, dApunte) "
                                 "VALUES (0, 'Fra.0007/25', 4, 1, 20250131)"));
         },
         {QStringLiteral("Está a punto de añadir un Apunte de Caja para la Caja 0.")}, true, 1},
        {"no exit type", [&] { exec(QStringLiteral("UPDATE TipoMovimiento SET bEntrada=1")); },
         {QStringLiteral("No hay ningún tipo de movimiento de salida.")}, true},
        {"credited already", [&] { ASSERT_GT(Generar_Abono(contexto(), m_factura.nIdFactura, false), 0); },
         {QStringLiteral("Esta factura ya ha sido abonada.")}, false},
        {"the counter kept by another computer, the user gives up",
         [&] {
             keepCounter();
             Notice::setUnattendedAnswer(QMessageBox::No);
         },
         {QStringLiteral("Otro equipo está usando el contador de documentos."),
          QStringLiteral("No se ha podido obtener el número del documento.")},
         false},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            // The framework runs SetUp and TearDown once around the whole case, so the loop calls
            // them itself between rows. The first row uses the framework's SetUp and the last is
            // left to its TearDown.
            TearDown();
            SetUp();
        }
        first = false;
        c.arrange();
        // Counted after arranging, because one row credits the invoice while arranging and that
        // note must not count as new. The log also starts only now, for the same reason.
        const int notes = count(QStringLiteral("Facturas"));
        NoticeLog log;
        const qint32 id = Generar_Abono(contexto(), m_factura.nIdFactura, false);
        EXPECT_EQ(id > 0, c.written);
        for (const QString& notice : c.notices)
            EXPECT_TRUE(log.contains(notice)) << log.text().toStdString();
        // The log separates notices raised while a transaction scope was open; that list must be
        // empty in refusals and successes alike.
        EXPECT_EQ(log.noticesInsideScope(), QStringList());
        EXPECT_FALSE(G::Ado().TransactionOn());
        // The scope goes before the connection it refers to. For rows that never opened them both
        // calls do nothing.
        keeping.reset();
        other.reset();
        // The answer is shared by all code that asks, so No must not last into the next row or
        // case.
        Notice::setUnattendedAnswer(QMessageBox::Yes);
        EXPECT_EQ(count(QStringLiteral("Facturas")), notes + (c.written ? 1 : 0));
        EXPECT_EQ(count(QStringLiteral("ApuntesCaja"), QStringLiteral("sDocumento='Fra.0008/25' AND nIdCaja=0")),
                  c.reversedInBox0);
    }
}

// Needs no database, so it is a plain case that runs once and sets the language itself. The date
// takes 10 characters, a blank and the number 10 more, the amount the last 10, right-aligned.
TEST(HistoricoLinea, DateNumberAndAmountInFixedColumns)
{
    G::Ado().setLang(QStringLiteral("es"));
    EXPECT_EQ(LineaFactura(20250301, QStringLiteral("0007/25"), Currency::fromInt(121)),
              QStringLiteral("01/03/2025   0007/25    121,00"));
    // A number longer than nine characters loses its end, 0000012345/25 becoming 000001234, so the
    // amount column does not move.
    EXPECT_EQ(LineaFactura(20250301, QStringLiteral("0000012345/25"), Currency::fromInt(-5)).mid(10),
              QStringLiteral(" 000001234     -5,00"));
}

// Every TEST_P above runs once per value; the value reaches CAdo::Setup through GetParam.
INSTANTIATE_TEST_SUITE_P(Engines, AbonoTest, ::testing::Values(qint16(0), qint16(1)));

} // namespace
