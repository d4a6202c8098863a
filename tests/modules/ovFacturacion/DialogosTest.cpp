// The payment dialog and the invoice history as widgets on the offscreen
// platform over a real database.
#include "FacturacionFixture.h"

#include "FacturaInfo.h"
#include "HistoricoFras.h"

#include "G.h"

#include "NoticeLog.h"
#include "Notice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

namespace {

// The dialogs are shown for real and driven through their child widgets, found by object name,
// while the decisions go through Confirmar and Elegir, the calls that accept a choice. What the
// user chose is then read from Eleccion or Resultado, where 0 and em_Nada stand for nothing
// chosen. Both dialogs read the database, so the history cases must issue an invoice before
// building theirs. Questions get the shared unattended answer, and a case that sets it to No has
// to set it back to Yes.
class DialogosTest : public FacturacionFixture
{
protected:
    // A widget counts as missing if its name or its class differs. The expectation is not fatal:
    // it prints the name looked for, and the null pointer still goes back to the caller.
    template <class T>
    static T* child(QWidget* dialog, const char* name)
    {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Delivers the focus event directly, so the field reacts without the window having to be
    // active. sendEvent handles it before returning and does not take ownership, which is why the
    // event can live on the stack.
    static void enter(QWidget* field)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field, &in);
    }
    // A picture of the dialog for a person to look at, when asked for.
    static void keepPicture(QWidget* dialog, const char* name)
    {
        // An unset variable reads as an empty string, so ordinary runs write no file.
        const QString dir = qEnvironmentVariable("ORVELA_SCREENSHOTS");
        if (!dir.isEmpty())
            dialog->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }
};

// No invoice is issued first: the 61.80 comes from the client's pending items.
TEST_P(DialogosTest, ThePaymentDialogOffersTheTotalAndHandsBackItsChoice)
{
    FacturaInfo dialog(1, QStringLiteral("Ana Ruiz"));
    dialog.show();
    QCoreApplication::processEvents();
    keepPicture(&dialog, "FacturaInfo");
    EXPECT_EQ(child<QLabel>(&dialog, "lblTotal_MN")->text(), QStringLiteral("61,80"));
    auto* line1 = child<QLineEdit>(&dialog, "txtImp1_MN");
    auto* line2 = child<QLineEdit>(&dialog, "txtImp2_MN");
    auto* line3 = child<QLineEdit>(&dialog, "txtImp3_MN");
    EXPECT_EQ(line1->text(), QStringLiteral("61,80"));
    EXPECT_EQ(child<QComboBox>(&dialog, "cboTipo1_SN")->currentText(), QStringLiteral("Efectivo"));
    EXPECT_TRUE(child<QComboBox>(&dialog, "cboTipo2_SN")->currentText().isEmpty());
    EXPECT_TRUE(child<QCheckBox>(&dialog, "ckDetallada_TX")->isChecked());
    // isHidden is true only for a widget hidden in its own right, so these checks do not depend on
    // which page is in front.
    EXPECT_TRUE(child<QWidget>(&dialog, "txtDescuento_MN")->isHidden());
    EXPECT_TRUE(child<QWidget>(&dialog, "txtPorcDto_PN")->isHidden());
    // The holder is the client's own; its fields keep no more than the invoice holds.
    auto* holder = child<QLineEdit>(&dialog, "txtCliente_TX");
    EXPECT_EQ(holder->text(), QStringLiteral("Ana Ruiz"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "txtDomicilio_TX")->text(), QStringLiteral("Rúa Nova 1"));
    // What the user puts in is cut at the invoice column's width.
    const QString typedName = holder->text();
    // insert replaces the selection and obeys the field's maximum length. The check only wants the
    // 300 characters shortened, without fixing the width, and the name is put back for the steps
    // below.
    holder->selectAll();
    holder->insert(QString(300, QLatin1Char('x')));
    EXPECT_GT(holder->text().size(), 0);
    EXPECT_LT(holder->text().size(), 300);
    holder->setText(typedName);
    // Each amount entered offers what the other lines leave.
    line2->setText(QStringLiteral("30"));
    enter(line1);
    EXPECT_EQ(line1->text(), QStringLiteral("31,80"));
    enter(line3);
    EXPECT_EQ(line3->text(), QStringLiteral("0,00"));
    child<QComboBox>(&dialog, "cboTipo2_SN")->setCurrentText(QStringLiteral("Tarjeta"));
    // The holder's page: the payment lines are out of the keyboard's reach.
    child<QTabWidget>(&dialog, "TabGral")->setCurrentIndex(1);
    keepPicture(&dialog, "FacturaInfoCliente");
    EXPECT_FALSE(child<QWidget>(&dialog, "fr1")->isEnabled());
    EXPECT_TRUE(child<QWidget>(&dialog, "fr2")->isEnabled());
    holder->setText(QStringLiteral("Ana Ruiz (empresa)"));
    child<QCheckBox>(&dialog, "ckDetallada_TX")->setChecked(false);
    ASSERT_TRUE(dialog.Confirmar());
    // The lines count from 0 here and from 1 on the screen. Unticking the detail box makes
    // nPresentarFactura 1, which keeps a confirmed choice apart from the 0 of a cancelled one.
    const Facturacion::EleccionCobro e = dialog.Eleccion();
    EXPECT_EQ(e.nPresentarFactura, 1);
    EXPECT_EQ(e.sCliente, QStringLiteral("Ana Ruiz (empresa)"));
    EXPECT_EQ(e.cobros[0].sTipoCobro, QStringLiteral("Efectivo"));
    // toShortString writes a point and no trailing zeros, unlike the 31,80 shown in the field.
    EXPECT_EQ(e.cobros[0].nImporte.toShortString(), QStringLiteral("31.8"));
    EXPECT_EQ(e.cobros[1].sTipoCobro, QStringLiteral("Tarjeta"));
    EXPECT_EQ(e.cobros[1].nImporte, Currency::fromInt(30));
    EXPECT_EQ(e.nTotal.toShortString(), QStringLiteral("61.8"));
}

// A refusal must leave the dialog open for correction, with nothing chosen; Escape afterwards
// closes it, still with nothing chosen.
TEST_P(DialogosTest, AnAmountWithoutKindIsRefusedAndEscapeCancels)
{
    FacturaInfo dialog(1, QStringLiteral("Ana Ruiz"));
    dialog.show();
    QCoreApplication::processEvents();
    child<QLineEdit>(&dialog, "txtImp2_MN")->setText(QStringLiteral("5"));
    NoticeLog log;
    EXPECT_FALSE(dialog.Confirmar());
    EXPECT_TRUE(log.contains(QStringLiteral("Indique la forma de cobro de cada importe.")));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Eleccion().nPresentarFactura, 0);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.Eleccion().nPresentarFactura, 0);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_P(DialogosTest, TheHistoryHandsBackTheChosenInvoiceOnlyWithALineSelected)
{
    const Facturacion::Emitida f = emitir();
    HistoricoFras dialog(1);
    dialog.show();
    QCoreApplication::processEvents();
    keepPicture(&dialog, "HistoricoFras");
    auto* list = child<QListWidget>(&dialog, "lsFras_TX");
    // Fatal, because item(0) would be null on an empty list.
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("31/01/2025   0007/25     61,80"));
    // The columns are padded with blanks and line up only in a fixed-pitch font.
    EXPECT_TRUE(list->font().fixedPitch());
    // Qt keeps the current row and the selection apart, so both are cleared to have truly no line
    // chosen.
    list->setCurrentRow(-1);
    list->clearSelection();
    dialog.Elegir(HistoricoFras::em_Abono);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Resultado().nEmitir, HistoricoFras::em_Nada);
    list->setCurrentRow(0);
    // Choosing a credit note asks a question first, so this relies on the unattended answer not
    // being No.
    dialog.Elegir(HistoricoFras::em_Abono);
    EXPECT_EQ(dialog.Resultado().nEmitir, HistoricoFras::em_Abono);
    EXPECT_EQ(dialog.Resultado().nIdFactura_Historico, f.nIdFactura);
    EXPECT_EQ(dialog.Resultado().nPresentarFactura, 2);
}

// A credit note is asked for first; No leaves the history open with
// nothing chosen.
TEST_P(DialogosTest, ACreditNoteIsAskedForFirst)
{
    const Facturacion::Emitida f = emitir();
    HistoricoFras dialog(1);
    dialog.show();
    QCoreApplication::processEvents();
    child<QListWidget>(&dialog, "lsFras_TX")->setCurrentRow(0);
    NoticeLog log;
    Notice::setUnattendedAnswer(QMessageBox::No);
    dialog.Elegir(HistoricoFras::em_Abono);
    EXPECT_TRUE(log.contains(QStringLiteral("¿Desea generar el abono de la factura seleccionada?")));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Resultado().nEmitir, HistoricoFras::em_Nada);
    Notice::setUnattendedAnswer(QMessageBox::Yes);
    dialog.Elegir(HistoricoFras::em_Abono);
    EXPECT_EQ(dialog.Resultado().nEmitir, HistoricoFras::em_Abono);
    EXPECT_EQ(dialog.Resultado().nIdFactura_Historico, f.nIdFactura);
}

// Both engines again, since the dialogs take their figures from the database.
INSTANTIATE_TEST_SUITE_P(Engines, DialogosTest, ::testing::Values(qint16(0), qint16(1)));

} // namespace
