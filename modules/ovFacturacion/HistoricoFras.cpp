/*
 * Lists a client's invoices in a small dialog and acts on the one picked. Form_Load fills the list
 * and keeps each invoice id in its item; a button or a double click calls Elegir, which fills
 * m_eleccion and unloads the form. Mostrar then reads the result and prints the copy or issues the
 * credit note. Closing without a choice leaves nEmitir at em_Nada, so neither happens.
 */
#include "HistoricoFras.h"
#include "ui_HistoricoFras.h"

#include "FacturacionAbono.h"

#include "Informes.h"

#include "G.h"

#include "Frm.h"
#include "Q4Error.h"

#include <QFont>
#include <QFontMetrics>
#include <QListWidgetItem>

namespace {

constexpr int kFacturaRole = Qt::UserRole;

} // namespace

HistoricoFras::HistoricoFras(qint32 nIdCliente, QWidget* parent)
    : SmallDialog(parent)
    , ui(std::make_unique<Ui::HistoricoFras>())
    , m_nIdCliente(nIdCliente)
{
    ui->setupUi(this);
    setupSmallFrame(ui->lblTitle, ui->TitleBarClose_NA, {ui->Copia_BT, ui->Abono_BT});
    // The columns of the lines line up only in a font of fixed width.
    QFont fixed(QStringLiteral("Monospace"), 9);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    ui->lsFras_TX->setFont(fixed);
    ui->lsFras_TX->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(32, QLatin1Char('0'))) + 24);
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) {
        if (name == QLatin1String("Copia_BT"))
            Elegir(em_Copia);
        else if (name == QLatin1String("Abono_BT"))
            Elegir(em_Abono);
    });
    connect(ui->lsFras_TX, &QListWidget::itemDoubleClicked, this, [this] { Elegir(em_Copia); });
}

HistoricoFras::~HistoricoFras() = default;

void HistoricoFras::Form_Load()
{
    try {
        frm()->setReturnIsTab(G::gbReturnIsTab);
        for (const Facturacion::LineaHistorico& line : Facturacion::HistoricoFacturas(m_nIdCliente)) {
            // Giving the list widget to the constructor appends the item and makes the list its
            // owner, so nothing here deletes it.
            auto* item = new QListWidgetItem(line.sLinea, ui->lsFras_TX);
            item->setData(kFacturaRole, line.nIdFactura);
        }
    } catch (const Q4Error& e) {
        G::ErrorLog(QStringLiteral("HistoricoFras::Form_Load"), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
}

void HistoricoFras::Form_Activate()
{
    ui->lsFras_TX->setFocus();
}

void HistoricoFras::Elegir(eEmitir nEmitir)
{
    QListWidgetItem* item = ui->lsFras_TX->currentItem();
    // A list can have a current item that is not selected, so both are tested before an invoice is
    // taken.
    if (!item || !item->isSelected())
        return;
    // A credit note cancels the invoice for good: it is asked for first.
    if (nEmitir == em_Abono
        && !G::MsgConfirmDefaultNo(QStringLiteral("¿Desea generar el abono de la factura seleccionada?")))
        return;
    m_eleccion.nIdFactura_Historico = item->data(kFacturaRole).toInt();
    m_eleccion.nPresentarFactura = ui->ckDetallada_TX->isChecked() ? 2 : 1;
    m_eleccion.nEmitir = nEmitir;
    frm()->FormUnload();
}

void HistoricoFras::Mostrar(const Facturacion::ContextoFactura& ctx, QWidget* parent)
{
    // The inner block destroys the dialog before printing or crediting starts, which is why the
    // choice is copied out by value and the later calls get the caller's parent.
    Eleccion choice;
    {
        HistoricoFras dialog(ctx.nIdCliente, parent);
        dialog.exec();
        choice = dialog.Resultado();
    }
    if (choice.nEmitir == em_Abono)
        Facturacion::Generar_Abono(ctx, choice.nIdFactura_Historico, choice.nPresentarFactura == 2, parent);
    else if (choice.nEmitir == em_Copia)
        Informes::Factura(choice.nIdFactura_Historico, choice.nPresentarFactura == 2, parent);
}
