/*
 * Collects a manual cash entry or exit and hands it to CajaDiariaOperaciones::Operacion, which
 * derives the direction from the movement type. The type list therefore holds entries and exits
 * together, and the subaccount follows the chosen type. Realizar returns an empty text once the
 * entry is written, or the refusal it has passed to Rechazar.
 */
#include "Caja_Operacion.h"
#include "ui_Caja_Operacion.h"

#include "CajaDiariaInformes.h"
#include "CajaDiariaOperaciones.h"
#include "CajaDiariaSql.h"

#include "G.h"

#include "CAdo.h"
#include "Frm.h"
#include "Q4Error.h"

Caja_Operacion::Caja_Operacion(QWidget* parent)
    : CajaDialogo("CajaOper", parent), m_ui(std::make_unique<Ui::Caja_Operacion>())
{
    m_ui->setupUi(this);
    setupCajaFrame(m_ui->lblTitle, m_ui->TitleBarClose_NA, m_ui->Confirmar_BT, m_ui->txtImporte_MN,
                   m_ui->ckVariosMovimientos_TX);
    LimitarTexto(m_ui->txtConcepto_TX, 100);
    connect(m_ui->cboTipo_TX, qOverload<int>(&QComboBox::currentIndexChanged), this, &Caja_Operacion::tipoElegido);
}

Caja_Operacion::~Caja_Operacion() = default;

void Caja_Operacion::Form_Load()
{
    CajaDialogo::Form_Load();
    try {
        G::Ado().FillControl2(m_ui->cboTipo_TX, CajaDiariaSql::TiposMovimiento(), QStringLiteral("sTipoMovimiento"),
                              QStringLiteral("nIdTipoMovimiento"), false, true);
        // Sets the subaccount for the type the list starts on, even if filling the list emitted no
        // index change.
        tipoElegido();
    } catch (const Q4Error& e) {
        G::ErrorLog(QStringLiteral("CajaOper::Form_Load"), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
}

void Caja_Operacion::Form_Activate()
{
    frm()->Focus(m_ui->cboTipo_TX, true);
}

void Caja_Operacion::tipoElegido()
{
    try {
        m_ui->txtSubCta_SC->setText(SubcuentaDe(ItemData(m_ui->cboTipo_TX)));
    } catch (const Q4Error& e) {
        G::ErrorLog(QStringLiteral("CajaOper::cboTipo_TX_Click"), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
}

QString Caja_Operacion::Realizar()
{
    CajaDiariaOperaciones::OperacionManual o;
    o.nIdTipoMovimiento = ItemData(m_ui->cboTipo_TX);
    o.sImporte = m_ui->txtImporte_MN->text();
    o.sSubcuenta = m_ui->txtSubCta_SC->text();
    o.sConcepto = m_ui->txtConcepto_TX->toPlainText();
    o.dApunte = G::gnWorkDate;
    const QString aviso = CajaDiariaOperaciones::Operacion(o);
    if (!aviso.isEmpty()) {
        // Operacion returns only a text, so the amount is tested again to tell the refusals apart:
        // a zero amount points Rechazar at its field, a missing box at none.
        Rechazar(aviso, CajaDiariaOperaciones::ImporteCero(o.sImporte) ? m_ui->txtImporte_MN : nullptr);
        return aviso;
    }
    // Issued after Operacion has committed, so the entry stands whatever becomes of the receipt.
    // No client goes with it.
    if (m_ui->ckRecibo_TX->isChecked())
        EmitirRecibo(CajaDiariaInformes::rc_Operacion, m_ui->cboTipo_TX->currentText(), o.sConcepto, QString());
    return QString();
}
