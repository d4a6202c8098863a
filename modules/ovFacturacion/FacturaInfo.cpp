/*
 * Asks how a client's pending total is paid and in whose name the invoice goes, and returns the
 * answer as an EleccionCobro. Form_Load reads the total and the client, and up to four payment
 * lines then share the amount, each proposing what is left when its field gets the focus.
 * Confirmar checks the lines and copies the fields into m_eleccion; Cancelar marks it as refused.
 * Preguntar wraps the whole run for the caller.
 */
#include "FacturaInfo.h"
#include "ui_FacturaInfo.h"

#include "FacturacionEmision.h"
#include "FacturacionSql.h"

#include "G.h"

#include "AdoField.h"
#include "AdoRecordset.h"
#include "CAdo.h"
#include "CUniversal.h"
#include "Frm.h"
#include "Q4Error.h"

#include <QEvent>

#include <memory>

using Facturacion::EleccionCobro;

namespace {

// A database error here is not survived: it is logged with its number and text, and the program
// ends. Code after a catch that calls this runs only when nothing failed.
[[noreturn]] void failed(const char* procedure, const Q4Error& e)
{
    G::ErrorLog(QLatin1String(procedure), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
    G::EndProgram(1);
}

QString clientText(const AdoRows& rows, int field)
{
    // The rows are indexed field first, then record; a field or record that is not there gives an
    // empty text.
    return rows.size() > field && !rows.at(field).isEmpty() ? rows.at(field).first().toString() : QString();
}

} // namespace

FacturaInfo::FacturaInfo(qint32 nIdCliente, const QString& sClienteMostrado, QWidget* parent)
    : SmallDialog(parent)
    , ui(std::make_unique<Ui::FacturaInfo>())
    , m_nIdCliente(nIdCliente)
    , m_sClienteMostrado(sClienteMostrado)
{
    ui->setupUi(this);
    setupSmallFrame(ui->lblTitle, ui->TitleBarClose_NA, {ui->Confirmar_BT});
    // The discount has no way into the invoice's totals: never offered.
    for (QWidget* w : {static_cast<QWidget*>(ui->lblDescuento), static_cast<QWidget*>(ui->txtPorcDto_PN),
                       static_cast<QWidget*>(ui->txtDescuento_MN)})
        w->setVisible(false);
    // The amount fields have no signal for gaining the focus, so the dialog watches their events
    // in eventFilter.
    for (int i = 1; i <= 4; ++i)
        importeCampo(i)->installEventFilter(this);
    connect(ui->TabGral, &QTabWidget::currentChanged, this, [this] { TabGral_Click(); });
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) {
        if (name == QLatin1String("Confirmar_BT"))
            Confirmar();
    });
}

FacturaInfo::~FacturaInfo() = default;

// Runs the dialog modally and returns its choice by value, as the dialog itself is gone when this
// returns.
EleccionCobro FacturaInfo::Preguntar(qint32 nIdCliente, const QString& sClienteMostrado, QWidget* parent)
{
    FacturaInfo dialog(nIdCliente, sClienteMostrado, parent);
    dialog.exec();
    return dialog.Eleccion();
}

// The line runs from 1 to 4, as the fields are named, and is not checked; the array starts at 0.
QComboBox* FacturaInfo::tipo(int nLinea) const
{
    QComboBox* combos[] = {ui->cboTipo1_SN, ui->cboTipo2_SN, ui->cboTipo3_SN, ui->cboTipo4_SN};
    return combos[nLinea - 1];
}

QLineEdit* FacturaInfo::importeCampo(int nLinea) const
{
    QLineEdit* fields[] = {ui->txtImp1_MN, ui->txtImp2_MN, ui->txtImp3_MN, ui->txtImp4_MN};
    return fields[nLinea - 1];
}

// A typed amount as the suite reads numbers; what is no number counts 0.
Currency FacturaInfo::importe(int nLinea) const
{
    Currency c;
    // The amount is first normalised to a decimal point, because tryParse is told to expect one
    // while the screen shows a comma.
    const QString sql = G::Universal().Fmt_Nu(importeCampo(nLinea)->text(), 0, true).toString();
    return Currency::tryParse(sql, QLatin1Char('.'), c) ? c : Currency();
}

void FacturaInfo::Form_Load()
{
    try {
        frm()->setReturnIsTab(G::gbReturnIsTab);
        LlenarCombosFormaCobro();
        // The limits are set before the holder's data is filled in, so a client's name or address
        // longer than the invoice column is cut to fit.
        limitarTitular();
        const Currency total = Facturacion::TotalPendiente(m_nIdCliente);
        m_eleccion.nTotal = total;
        ui->lblTotal_MN->setText(total.toString(2, QLatin1Char(',')));
        // The first line starts with the whole total, the usual case of a single payment.
        ui->txtImp1_MN->setText(ui->lblTotal_MN->text());
        ui->txtCliente_TX->setText(m_sClienteMostrado);
        const AdoRows cliente = G::Ado().GetRows(QStringLiteral("SELECT sCliente,sDomicilio,sDni FROM Clientes WHERE nIdCliente=")
                                                 + QString::number(m_nIdCliente));
        if (!cliente.isEmpty() && !cliente.first().isEmpty()) {
            // The name on record replaces the one the caller showed, which remains only when the
            // client is not found.
            ui->txtCliente_TX->setText(clientText(cliente, 0));
            ui->txtDomicilio_TX->setText(clientText(cliente, 1));
            ui->txtDni_TX->setText(clientText(cliente, 2));
        }
    } catch (const Q4Error& e) {
        failed("Cobro::Form_Load", e);
    }
}

// The holder fields take no more than the invoice's columns keep.
void FacturaInfo::limitarTitular()
{
    auto rs = std::make_shared<AdoRecordset>();
    // The condition matches no row: only the column definitions are wanted, for their sizes.
    if (!G::Ado().GetRs(QStringLiteral("SELECT sCliente,sDomicilio,sDni FROM Facturas WHERE 1=0"), rs) && rs->State() != adStateOpen)
        return;
    QLineEdit* fields[] = {ui->txtCliente_TX, ui->txtDomicilio_TX, ui->txtDni_TX};
    for (int i = 0; i < 3; ++i) {
        const qint32 size = rs->Fields(i).DefinedSize();
        if (size > 0)
            fields[i]->setMaxLength(size);
    }
    rs->Close();
}

void FacturaInfo::LlenarCombosFormaCobro()
{
    try {
        const AdoRows rows = G::Ado().GetRows(QStringLiteral("SELECT nIdTipoCobro,sTipoCobro FROM TipoCobro"));
        if (rows.isEmpty())
            return;
        for (int r = 0; r < rows.first().size(); ++r) {
            // Field 1 is the name shown and field 0 the id kept as the item's data; the four
            // combos get the same list.
            for (int i = 1; i <= 4; ++i)
                tipo(i)->addItem(rows.at(1).at(r).toString(), rows.at(0).at(r));
        }
        // Adding the first item to an empty combo selects it, so the choice is taken back here;
        // Form_Activate then picks a kind for the first line alone.
        for (int i = 1; i <= 4; ++i)
            tipo(i)->setCurrentIndex(-1);
    } catch (const Q4Error& e) {
        failed("Cobro::LlenarCombosFormaCobro", e);
    }
}

void FacturaInfo::Form_Activate()
{
    // Activation can come more than once, for instance on returning from a message; only the first
    // one may set the kind and the focus, or the user's choice would be lost.
    if (m_activated)
        return;
    m_activated = true;
    if (ui->cboTipo1_SN->count() > 0)
        ui->cboTipo1_SN->setCurrentIndex(0);
    TabGral_Click();
}

void FacturaInfo::TabGral_Click()
{
    const int tab = ui->TabGral->currentIndex();
    if (tab != 0 && tab != 1)
        return;
    // The page's frame is enabled before the focus is set, because a disabled field can't take it.
    // The hidden page's frame is disabled.
    ui->fr1->setEnabled(tab == 0);
    ui->fr2->setEnabled(tab == 1);
    (tab == 0 ? static_cast<QWidget*>(ui->txtImp1_MN) : ui->txtCliente_TX)->setFocus();
}

// Puts into a line what the other three leave of the total. With a total of 100 and 60 in the
// first line, entering the second gives 40. The line's own amount is not counted, so entering it
// again replaces what it held.
void FacturaInfo::RestoDelTotal(int nLinea)
{
    Currency total;
    const QString sql = G::Universal().Fmt_Nu(ui->lblTotal_MN->text(), 0, true).toString();
    Currency::tryParse(sql, QLatin1Char('.'), total);
    for (int i = 1; i <= 4; ++i) {
        if (i != nLinea)
            total -= importe(i);
    }
    importeCampo(nLinea)->setText(total.toShortString(QLatin1Char(',')));
}

bool FacturaInfo::Confirmar()
{
    try {
        for (int i = 1; i <= 4; ++i) {
            const QString kind = tipo(i)->currentText();
            // Only a line with an amount needs a kind, and the text must match a listed one
            // exactly in full; a zero line passes with whatever its combo shows.
            if (importe(i) != Currency() && tipo(i)->findText(kind, Qt::MatchExactly) < 0) {
                G::Msg(G::msg_Info, QStringLiteral("Indique la forma de cobro de cada importe."));
                tipo(i)->setFocus();
                return false;
            }
        }
        // 2 asks for the detailed invoice and 1 for the ordinary one; 0 is left for Cancelar, so
        // the caller can tell a refusal from a confirmation.
        m_eleccion.nPresentarFactura = ui->ckDetallada_TX->isChecked() ? 2 : 1;
        m_eleccion.sCliente = ui->txtCliente_TX->text();
        m_eleccion.sDomicilio = ui->txtDomicilio_TX->text();
        m_eleccion.sDni = ui->txtDni_TX->text();
        for (int i = 1; i <= 4; ++i)
            m_eleccion.cobros[i - 1] = {tipo(i)->currentText(), importe(i)};
    } catch (const Q4Error& e) {
        failed("Cobro::Frm_evtButtonPressed", e);
    }
    frm()->FormUnload();
    return true;
}

// The refusal is recorded before the base class closes the dialog.
void FacturaInfo::Cancelar()
{
    m_eleccion.nPresentarFactura = 0;
    SmallDialog::Cancelar();
}

bool FacturaInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int i = 1; i <= 4; ++i) {
            if (watched == importeCampo(i))
                RestoDelTotal(i);
        }
    }
    // The event is passed on, so the field still gets its normal focus handling after its amount
    // has been renewed.
    return SmallDialog::eventFilter(watched, event);
}
