// The transfer, payment-on-account and manual-entry dialogs on both
// engines: what each movement writes, every refusal writing nothing, a
// failure leaving nothing, "Varios Movimientos", and the receipts.
#include "CajaDiariaInformes.h"
#include "CajaDiariaOperaciones.h"
#include "CajaFixture.h"
#include "Caja_Cliente.h"
#include "Caja_Operacion.h"
#include "Caja_Traspaso.h"
#include "ViewerRecorder.h"

#include "G.h"
#include "Viewer.h"

#include "Conta.h"

#include "NoticeLog.h"

#include "CAdo.h"
#include "Notice.h"
#include "Q4Error.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace CajaDiariaOperaciones;

// The dialog's control of that name.
template <class W>
W* in(QWidget& dialog, const char* name)
{
    // A missing control is reported by name here, before the caller uses the null pointer. A fatal
    // assertion is not possible in a function that returns a value.
    W* w = dialog.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class Dialogs : public CajaFixture
{
protected:
    // Paid and balance in one text, such as "30/30", so that one comparison shows whether both
    // moved.
    QString clientBalance() const
    {
        return value(QStringLiteral("SELECT nPagado FROM Clientes WHERE nIdCliente=1")) + QLatin1Char('/')
               + value(QStringLiteral("SELECT nSaldo FROM Clientes WHERE nIdCliente=1"));
    }
};

// Fills in what the cases do not vary, so that each one reads as amount, origin box and type,
// destination box and type. The date is a whole number in the form yyyymmdd.
Traspaso traspaso(const char* amount, int boxFrom, int typeFrom, int boxTo, int typeTo)
{
    Traspaso t;
    t.nIdCajaDesde = boxFrom;
    t.nIdCajaHasta = boxTo;
    t.sCajaDesde = QString::number(boxFrom) + QStringLiteral(") caja");
    t.sCajaHasta = QString::number(boxTo) + QStringLiteral(") caja");
    t.nIdTipoDesde = typeFrom;
    t.nIdTipoHasta = typeTo;
    t.sImporte = QString::fromLatin1(amount);
    t.sConcepto = QStringLiteral("Cambio");
    t.dApunte = 20240315;
    return t;
}

// An empty text returned means the transfer was done; otherwise it is the message for the user.
// The amount leaves one box as -50 and enters the other as 50, so the two entries cancel out.
TEST_P(Dialogs, ATransferWritesTwoEntriesAndEveryRefusalNothing)
{
    // Each written entry reads id, box, amount, document, concept and date. Type 2 is an exit and
    // type 1 an entry. A missing type, given as 0, and an entry used as origin meet the same
    // refusal.
    const struct {
        const char* name;
        Traspaso t;
        const char* refusal;
        QStringList written;
    } cases[] = {
        {"50 from box 1 to box 2", traspaso("50", 1, 2, 2, 1), "",
         {"8:1:-50:Traspaso Cajas:Cambio:20240315", "9:2:50:Traspaso Cajas:Cambio:20240315"}},
        {"the same box", traspaso("50", 1, 2, 1, 1), "La caja de origen no puede ser igual a la de destino!", {}},
        {"zero", traspaso("0", 1, 2, 2, 1), "No puede realizar la operación si el importe es cero!", {}},
        {"empty", traspaso("", 1, 2, 2, 1), "No puede realizar la operación si el importe es cero!", {}},
        {"no exit type", traspaso("50", 1, 0, 2, 1), "El tipo de origen debe ser una salida y el de destino una entrada!", {}},
        {"no entry type", traspaso("50", 1, 2, 2, 0), "El tipo de origen debe ser una salida y el de destino una entrada!", {}},
        {"an entry type as origin", traspaso("50", 1, 1, 2, 1),
         "El tipo de origen debe ser una salida y el de destino una entrada!", {}},
    };
    // The last entry id before the first case: entries() lists those after the id it is given, so
    // the first one written is 8.
    int last = 7;
    for (const auto& c : cases) {
        EXPECT_EQ(RealizarTraspaso(c.t).toStdString(), c.refusal) << c.name;
        EXPECT_EQ(entries(last), c.written) << c.name;
        // Moves past what this case wrote. After the first transfer it is 9, and each refusal is
        // then checked against an empty list.
        last += int(c.written.size());
    }
}

TEST_P(Dialogs, APaymentOnAccountWritesTheEntryThePaymentAndTheBalanceTogether)
{
    PagoCuenta p;
    p.nIdCliente = 1;
    p.sCliente = QStringLiteral("Ana Ruiz");
    p.nIdTipoMovimiento = 1;
    p.sImporte = QStringLiteral("30");
    p.sSubcuenta = QStringLiteral("57000001");
    p.sNotas = QStringLiteral("a cuenta");
    p.dApunte = 20240315;
    // Taken first because the final value alone would not show that the payment caused it.
    const QString before = clientBalance();
    EXPECT_EQ(PagoACuenta(p), QString());
    // Typed as 30 with an entry type, it is written as positive, with the client's name as the
    // concept.
    EXPECT_EQ(entries(7), QStringList({"8:1:30:Ent.Manuales:Ana Ruiz:20240315"}));
    EXPECT_EQ(value(QStringLiteral("SELECT sDocumento FROM ApuntesCaja WHERE nIdApunte=8")), QStringLiteral("Pago Cliente"));
    // The payment row has invoice 0, since money on account belongs to no invoice yet. The query
    // counts it by all its values together.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FacturasCobros WHERE nIdCliente=1 AND nImporte=30 AND "
                                   "nIdFactura=0 AND sObservaciones='Pago a Cta.'")),
              QStringLiteral("1"));
    EXPECT_NE(clientBalance(), before);
    EXPECT_EQ(clientBalance(), QStringLiteral("30/30"));

    // A user without a box for client payments is refused before anything is written.
    G::gnIdUsuario = 2;
    EXPECT_EQ(PagoACuenta(p), QStringLiteral("No tiene asignada una caja para esta operación!"));
    // Asks after entry 8, the one the accepted payment wrote, and the single payment row must
    // still be alone as well.
    EXPECT_EQ(entries(8), QStringList());
    EXPECT_EQ(count(QStringLiteral("FacturasCobros")), 1);
}

// Blocks in turn the tables of the payment and of the client's balance. In each round the payment
// fails as a whole: the error reaches the caller as an exception, and the cash entry is not left
// behind.
TEST_P(Dialogs, AFailedPaymentRowLeavesNoCashEntryAndNoBalance)
{
    const QString paid = value(QStringLiteral("SELECT nPagado FROM Clientes WHERE nIdCliente=1"));
    for (const char* table : {"FacturasCobros", "Clientes"}) {
        SCOPED_TRACE(table);
        refuseWritesTo(QString::fromLatin1(table));
        PagoCuenta p;
        p.nIdCliente = 1;
        p.sCliente = QStringLiteral("Ana Ruiz");
        p.nIdTipoMovimiento = 1;
        p.sImporte = QStringLiteral("30");
        p.dApunte = 20240315;
        EXPECT_THROW(PagoACuenta(p), Q4Error);
        // The cash entry is the part that could be left over, since the table it goes to is not
        // blocked.
        EXPECT_EQ(entries(7), QStringList());
        EXPECT_EQ(count(QStringLiteral("FacturasCobros")), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT nPagado FROM Clientes WHERE nIdCliente=1")), paid);
    }
}

TEST_P(Dialogs, AManualEntryGoesToTheEntriesBoxAndAnExitToTheExitsBox)
{
    // The sign comes from the type and not from what is typed: 20 with exit type 2 is stored as
    // -20. The comma is taken as the decimal sign, so "15,5" becomes 15.5.
    const struct {
        int type;
        const char* amount;
        const char* refusal;
        QStringList written;
    } cases[] = {
        {2, "20", "", {"8:2:-20:Sal.Manuales:Luz:20240315"}},
        {1, "15,5", "", {"9:2:15.5:Ent.Manuales:Luz:20240315"}},
        {1, "0", "No puede realizar la operación si el importe es cero!", {}},
    };
    // Runs on from case to case, as each accepted entry raises the id that the next one must come
    // after.
    int last = 7;
    for (const auto& c : cases) {
        OperacionManual o;
        o.nIdTipoMovimiento = c.type;
        o.sImporte = QString::fromLatin1(c.amount);
        o.sConcepto = QStringLiteral("Luz");
        o.dApunte = 20240315;
        EXPECT_EQ(Operacion(o).toStdString(), c.refusal) << c.amount;
        EXPECT_EQ(entries(last), c.written) << c.amount;
        last += int(c.written.size());
    }
}

// What a cash action has to tell or ask, it tells or asks with no
// transaction open: a box waiting there for its answer would keep every
// other computer waiting on the embedded engine.
TEST_P(Dialogs, NoNoticeOpensWhileACashActionsTransactionIsOpen)
{
    // The cases share one database and run in order, so the count of 5 for box 1 is taken after
    // the first case has already written its exit there.
    const struct
    {
        const char* name;
        std::function<void()> act;
        // Texts that must appear, which proves that the action really spoke. Without them, a list
        // of no offending notices would also be what a silent action gives.
        QStringList notices;
        QString written;  // a statement and the value it then reads
        QString expected;
    } cases[] = {
        {"a transfer into box 0",
         [] { EXPECT_EQ(RealizarTraspaso(traspaso("50", 1, 2, 0, 1)), QString()); },
         {QStringLiteral("Está a punto de añadir un Apunte de Caja para la Caja 0.")},
         QStringLiteral("SELECT COUNT(*) FROM ApuntesCaja WHERE nIdCaja=0 AND nImporte=50"), QStringLiteral("1")},
        {"the running balance, asked first",
         [] {
             // Answers the question that follows, as nobody is there to press a button.
             Notice::setUnattendedAnswer(QMessageBox::Yes);
             Conta::Regenerar_Saldo(1, 0, true);
         },
         {QStringLiteral("¿Desea regenerar los saldos?")},
         QStringLiteral("SELECT COUNT(*) FROM ApuntesCaja WHERE nIdCaja=1 AND nSaldo IS NOT NULL"), QStringLiteral("5")},
        {"an entry's date, asked and told",
         [] {
             Notice::setUnattendedAnswer(QMessageBox::Yes);
             // Day first: 12/01/2050 is read as 12 January and stored as 20500112.
             Notice::setUnattendedInputs({QStringLiteral("12/01/2050")});
             EXPECT_TRUE(Conta::Modificar_FechaApunteCaja(1));
         },
         {QStringLiteral("¿Desea cambiar la fecha del apunte señalado?"), QStringLiteral("Fecha cambiada con éxito.")},
         QStringLiteral("SELECT dApunte FROM ApuntesCaja WHERE nIdApunte=1"), QStringLiteral("20500112")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NoticeLog log;
        c.act();
        for (const QString& notice : c.notices)
            EXPECT_TRUE(log.contains(notice)) << log.text().toStdString();
        // The log keeps apart the notices raised while a transaction was open, and there must be
        // none.
        EXPECT_EQ(log.noticesInsideScope(), QStringList());
        // The action must also have closed its own transaction by the time it returns.
        EXPECT_FALSE(G::Ado().TransactionOn());
        EXPECT_EQ(value(c.written), c.expected);
    }
    // The answer is static, so it is put back for the tests that come after.
    Notice::setUnattendedAnswer(QMessageBox::No);
}

// The dialogs as the user meets them.
TEST_P(Dialogs, TheTransferDialogOffersTheBranchsBoxesAndTypesAndStaysOpenForSeveral)
{
    Caja_Traspaso dialog;
    dialog.show();
    QApplication::processEvents();
    // Both box lists start on the first box, which is why the first confirmation below is refused
    // for using the same box twice.
    EXPECT_EQ(in<QComboBox>(dialog, "cboCajaDesde_TX")->count(), 2);
    EXPECT_EQ(in<QComboBox>(dialog, "cboCajaDesde_TX")->currentText(), QStringLiteral("1) Mostrador"));
    // Each side starts on a type of the right kind, an exit for the origin and an entry for the
    // destination.
    EXPECT_EQ(in<QComboBox>(dialog, "cboTipoDesde_TX")->currentText(), QStringLiteral("2) Salida Metálico"));
    EXPECT_EQ(in<QComboBox>(dialog, "cboTipoHasta_TX")->currentText(), QStringLiteral("1) Entrada Metálico"));
    // With this ticked the dialog stays open after a refusal and after a success alike.
    in<QCheckBox>(dialog, "ckVariosMovimientos_TX")->setChecked(true);
    in<QLineEdit>(dialog, "txtImporte_MN")->setText(QStringLiteral("25"));
    NoticeLog log;
    dialog.Confirmar();  // the same box: refused, still open
    EXPECT_TRUE(log.contains(QStringLiteral("La caja de origen no puede ser igual a la de destino!")));
    EXPECT_TRUE(dialog.isVisible());
    in<QComboBox>(dialog, "cboCajaHasta_TX")->setCurrentIndex(1);
    dialog.Confirmar();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(entries(7).size(), 2);
    // Without the tick even a refusal closes the dialog. The amount of 0 is chosen so that the
    // confirmation is refused, and the number of entries must not change.
    in<QCheckBox>(dialog, "ckVariosMovimientos_TX")->setChecked(false);
    in<QLineEdit>(dialog, "txtImporte_MN")->setText(QStringLiteral("0"));
    dialog.Confirmar();  // refused, and closed
    QApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(entries(7).size(), 2);
}

TEST_P(Dialogs, ThePaymentDialogRefusesWhatIsMissingAndPrintsItsReceipt)
{
    // Created before the dialog so that the receipt's call is recorded and can be read afterwards,
    // instead of being followed on screen.
    ViewerRecorder viewer;
    Caja_Cliente dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(in<QComboBox>(dialog, "cboTipo_TX")->currentText(), QStringLiteral("Entrada Metálico"));
    EXPECT_EQ(in<QLineEdit>(dialog, "txtSubCta_SC")->text(), QStringLiteral("57000001"));
    // No client is chosen beforehand, so that one must be picked on purpose. The first
    // confirmation relies on this to be refused.
    EXPECT_EQ(in<QComboBox>(dialog, "cboCliente_SN")->currentIndex(), -1);
    in<QCheckBox>(dialog, "ckVariosMovimientos_TX")->setChecked(true);
    in<QLineEdit>(dialog, "txtImporte_MN")->setText(QStringLiteral("30"));
    dialog.Confirmar();  // no client
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(entries(7), QStringList());
    EXPECT_EQ(count(QStringLiteral("FacturasCobros")), 0);

    in<QComboBox>(dialog, "cboCliente_SN")->setCurrentIndex(in<QComboBox>(dialog, "cboCliente_SN")->findText(QStringLiteral("Ana Ruiz")));
    // A text that is not found gives index -1, and the payment would then be refused for a reason
    // that has nothing to do with the receipt.
    ASSERT_GE(in<QComboBox>(dialog, "cboCliente_SN")->currentIndex(), 0);
    in<QCheckBox>(dialog, "ckRecibo_TX")->setChecked(true);
    in<QPlainTextEdit>(dialog, "txtConcepto_TX")->setPlainText(QStringLiteral("Entrega"));
    dialog.Confirmar();
    EXPECT_EQ(entries(7).size(), 1);
    EXPECT_EQ(count(QStringLiteral("FacturasCobros")), 1);
    // Exactly one receipt: the refused confirmation must not have printed any. The check is fatal
    // because the last call is read next.
    ASSERT_EQ(viewer.calls().size(), 1);
    const Viewer::ShowXmlCall call = viewer.last();
    EXPECT_EQ(call.sFileName, QStringLiteral("RecibosCaja.xml"));
    EXPECT_EQ(call.subreports, QStringList({"PagoCliente"}));
    EXPECT_EQ(call.labels, QStringList({"Recibo", "TipoMovCaja", "ImporteLetras", "Concepto", "Importe", "Cliente"}));
    EXPECT_EQ(call.labelValues.at(0), QStringLiteral("Entrada Metálico"));
    // Compared in lower case, as the wording matters here and the capitals do not.
    EXPECT_EQ(call.labelValues.at(2).toLower(), QStringLiteral("#treinta euros#"));
    // The field was given "30" and the receipt says "30,00 Euros": the two decimals come from the
    // dialog, since the text builder keeps the amount as it receives it, as the next test shows.
    EXPECT_EQ(call.labelValues.mid(3), QStringList({"Entrega", "30,00 Euros", "Ana Ruiz"}));
}

TEST_P(Dialogs, TheReceiptTextsOfEachMovement)
{
    // A payment has six values and a manual entry five, as the client comes last and is left out
    // there. The bar in "O'Neill|pago" must stay inside its value and not split it in two. The
    // amount in words follows the figure, so "1,5" becomes one euro and fifty, and the currency
    // name is put in the plural.
    const struct {
        CajaDiariaInformes::Recibo r;
        const char* report;
        QStringList values;
    } cases[] = {
        {{CajaDiariaInformes::rc_Operacion, QStringLiteral("Salida Metálico"), QStringLiteral("20"), QStringLiteral("Euro"),
          QStringLiteral("Luz"), QString()},
         "Operacion",
         {"Salida Metálico", "Salida Metálico", "#veinte euros#", "Luz", "20 Euros"}},
        {{CajaDiariaInformes::rc_PagoCliente, QStringLiteral("Cobro"), QStringLiteral("1,5"), QStringLiteral("Euro"),
          QStringLiteral("O'Neill|pago"), QStringLiteral("Ana")},
         "PagoCliente",
         {"Cobro", "Cobro", "#un euro con cincuenta#", "O'Neill|pago", "1,5 Euros", "Ana"}},
    };
    for (const auto& c : cases) {
        const InformeTexts t = CajaDiariaInformes::ReciboCaja(c.r);
        EXPECT_EQ(t.reports, QStringList({QString::fromLatin1(c.report)}));
        // A copy, so that just the amount in words is lowered and the other values are compared
        // exactly.
        QStringList lowered = t.labelValues;
        lowered[2] = lowered[2].toLower();
        EXPECT_EQ(lowered, c.values) << c.report;
    }
}

// One receipt drawn by the real viewer.
TEST_P(Dialogs, AReceiptRendersThroughTheViewer)
{
    CajaDiariaInformes::Recibo r{CajaDiariaInformes::rc_PagoCliente, QStringLiteral("Entrada Metálico"), QStringLiteral("30"),
                                 QStringLiteral("Euro"), QStringLiteral("Entrega"), QStringLiteral("Ana Ruiz")};
    const InformeTexts t = CajaDiariaInformes::ReciboCaja(r);
    // The viewer reads its templates from the test's reports folder, so the real one is copied
    // there. QFile::copy does not overwrite, and a file already present would fail here.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_REPORTS_DIR "/Reports/RecibosCaja.xml"),
                            G::gsReportsPath + QStringLiteral("/RecibosCaja.xml")));
    QString text;
    // Queued before the receipt is shown, because showing it blocks. The timer fires inside the
    // viewer's loop, takes the text and closes it. If no viewer appears the text stays empty and
    // the checks at the end fail.
    QTimer::singleShot(0, [&text] {
        if (auto* viewer = qobject_cast<Viewer*>(QApplication::activeModalWidget())) {
            // Runs of blanks and line breaks become single spaces, so that "30 Euros" is found
            // however the layout breaks it.
            text = viewer->sUltimoXmlEmitido.simplified();
            viewer->done(0);
        }
    });
    CajaDiariaInformes::Mostrar(t, QStringLiteral("test"));
    EXPECT_TRUE(text.contains(QStringLiteral("Ana Ruiz"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("30 Euros"))) << text.toStdString();
    EXPECT_TRUE(text.toLower().contains(QStringLiteral("treinta euros"))) << text.toStdString();
}

TEST_P(Dialogs, AManualDialogAfterARefusalStaysOpenWithVariosMovimientos)
{
    Caja_Operacion dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(in<QComboBox>(dialog, "cboTipo_TX")->count(), 4);
    EXPECT_EQ(in<QLineEdit>(dialog, "txtSubCta_SC")->text(), QStringLiteral("57000001"));
    // Choosing another type also changes the subaccount, from 57000001 to 57000002, and that is
    // the one the entry must store.
    in<QComboBox>(dialog, "cboTipo_TX")->setCurrentIndex(1);
    EXPECT_EQ(in<QLineEdit>(dialog, "txtSubCta_SC")->text(), QStringLiteral("57000002"));
    in<QCheckBox>(dialog, "ckVariosMovimientos_TX")->setChecked(true);
    // No amount has been typed yet, so this confirmation is refused.
    dialog.Confirmar();  // amount 0
    EXPECT_TRUE(dialog.isVisible());
    in<QLineEdit>(dialog, "txtImporte_MN")->setText(QStringLiteral("20"));
    // The concept holds 100 characters at most: of the 120 set here, the last 20 are cut by the
    // field itself.
    in<QPlainTextEdit>(dialog, "txtConcepto_TX")->setPlainText(QString(120, QLatin1Char('x')));
    EXPECT_EQ(in<QPlainTextEdit>(dialog, "txtConcepto_TX")->toPlainText().size(), 100);
    dialog.Confirmar();
    EXPECT_TRUE(dialog.isVisible());
    // Two confirmations but a single entry, so the refused one wrote nothing and the accepted one
    // has id 8.
    EXPECT_EQ(entries(7).size(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT sSubcuenta FROM ApuntesCaja WHERE nIdApunte=8")), QStringLiteral("57000002"));
}

INSTANTIATE_TEST_SUITE_P(Engines, Dialogs, ::testing::Values(0, 1));

} // namespace
