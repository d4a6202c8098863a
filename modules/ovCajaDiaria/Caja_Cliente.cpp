/*
 * Collects a client's payment on account and hands it to CajaDiariaOperaciones::PagoACuenta.
 * Form_Load fills the client and type lists, and choosing a type brings up its subaccount.
 * Realizar checks the fields, has the payment written and then issues the receipt if it is ticked.
 * An empty result means the payment was written, and any other text means it was not.
 */
#include "Caja_Cliente.h"
#include "ui_Caja_Cliente.h"

#include "CajaDiariaInformes.h"
#include "CajaDiariaOperaciones.h"
#include "CajaDiariaSql.h"

#include "G.h"

#include "CAdo.h"
#include "Frm.h"
#include "Q4Error.h"

Caja_Cliente::Caja_Cliente(QWidget* parent) : CajaDialogo("CajaPCta", parent), m_ui(std::make_unique<Ui::Caja_Cliente>())
{
    m_ui->setupUi(this);
    setupCajaFrame(m_ui->lblTitle, m_ui->TitleBarClose_NA, m_ui->Confirmar_BT, m_ui->txtImporte_MN,
                   m_ui->ckVariosMovimientos_TX);
    LimitarTexto(m_ui->txtConcepto_TX, 255);
    connect(m_ui->cboTipo_TX, qOverload<int>(&QComboBox::currentIndexChanged), this, &Caja_Cliente::tipoElegido);
}

Caja_Cliente::~Caja_Cliente() = default;

void Caja_Cliente::Form_Load()
{
    CajaDialogo::Form_Load();
    try {
        CAdo& ado = G::Ado();
        ado.FillControl2(m_ui->cboCliente_SN, CajaDiariaSql::ClientesActivos(), QStringLiteral("sCliente"),
                         QStringLiteral("nIdCliente"));
        // No client is preselected, so one has to be chosen before Realizar accepts the payment.
        m_ui->cboCliente_SN->setCurrentIndex(-1);
        ado.FillControl2(m_ui->cboTipo_TX, CajaDiariaSql::TiposEntrada(), QStringLiteral("sTipoMovimiento"),
                         QStringLiteral("nIdTipoMovimiento"));
        m_ui->cboTipo_TX->setCurrentIndex(-1);
        frm()->CBoxProperty_Set(m_ui->cboTipo_TX, sCboItemToSelect, ado.Translate(QStringLiteral("Entrada Metálico")));
        // Called directly as well, because currentIndexChanged is not emitted when the selection
        // above leaves the index as it was.
        tipoElegido();
    } catch (const Q4Error& e) {
        // A database error while loading is logged and ends the program, so the dialog is not used
        // with half-filled lists.
        G::ErrorLog(QStringLiteral("CajaPCta::Form_Load"), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
}

void Caja_Cliente::Form_Activate()
{
    frm()->Focus(m_ui->cboCliente_SN, true);
    frm()->DataAltered(true);
}

void Caja_Cliente::tipoElegido()
{
    try {
        m_ui->txtSubCta_SC->setText(SubcuentaDe(ItemData(m_ui->cboTipo_TX)));
    } catch (const Q4Error& e) {
        G::ErrorLog(QStringLiteral("CajaPCta::cboTipo_TX_Click"), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
}

QString Caja_Cliente::Realizar()
{
    // The dash only marks the action as not done; it is no notice to show.
    if (!frm()->DataRequired(true))
        return QStringLiteral("-");
    CajaDiariaOperaciones::PagoCuenta p;
    p.nIdCliente = ItemData(m_ui->cboCliente_SN);
    p.sCliente = m_ui->cboCliente_SN->currentText();
    p.nIdTipoMovimiento = ItemData(m_ui->cboTipo_TX);
    p.sImporte = m_ui->txtImporte_MN->text();
    p.sSubcuenta = m_ui->txtSubCta_SC->text();
    p.sNotas = m_ui->txtConcepto_TX->toPlainText();
    p.dApunte = G::gnWorkDate;
    // A name typed that is no client of the list names no one.
    if (p.nIdCliente <= 0 || m_ui->cboCliente_SN->findText(p.sCliente, Qt::MatchExactly) < 0) {
        Rechazar(QStringLiteral("Debe seleccionar un cliente de la lista!"), m_ui->cboCliente_SN);
        return QStringLiteral("-");
    }
    const QString aviso = CajaDiariaOperaciones::PagoACuenta(p);
    if (!aviso.isEmpty()) {
        Rechazar(aviso, nullptr);
        return aviso;
    }
    // The payment is already committed here, so trouble with the receipt does not undo it. The
    // receipt carries the notes as its concept.
    if (m_ui->ckRecibo_TX->isChecked())
        EmitirRecibo(CajaDiariaInformes::rc_PagoCliente, m_ui->cboTipo_TX->currentText(), p.sNotas, p.sCliente);
    return QString();
}
