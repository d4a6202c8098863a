/*
 * Collects a transfer between two boxes of the current branch and hands it to
 * CajaDiariaOperaciones::RealizarTraspaso, which tests it and posts both sides. Form_Load fills
 * the origin and destination lists, and Realizar gathers the selections, with the work date as the
 * entry date. The result is empty once both entries are written.
 */
#include "Caja_Traspaso.h"
#include "ui_Caja_Traspaso.h"

#include "CajaDiariaOperaciones.h"
#include "CajaDiariaSql.h"

#include "G.h"

#include "CAdo.h"
#include "Frm.h"
#include "Q4Error.h"

Caja_Traspaso::Caja_Traspaso(QWidget* parent, bool bIncluirCajasExtra)
    : CajaDialogo("CajaTras", parent), m_ui(std::make_unique<Ui::Caja_Traspaso>()), m_bIncluirCajasExtra(bIncluirCajasExtra)
{
    m_ui->setupUi(this);
    setupCajaFrame(m_ui->lblTitle, m_ui->TitleBarClose_NA, m_ui->Confirmar_BT, m_ui->txtImporte_MN,
                   m_ui->ckVariosMovimientos_TX);
    LimitarTexto(m_ui->txtConcepto_TX, 100);
}

Caja_Traspaso::~Caja_Traspaso() = default;

void Caja_Traspaso::Form_Load()
{
    CajaDialogo::Form_Load();
    try {
        CAdo& ado = G::Ado();
        const QString id = QStringLiteral("nIdTipoMovimiento"), name = QStringLiteral("sTipoMovimiento");
        // The origin lists exit types and the destination entry types, in line with the test
        // RealizarTraspaso makes on the pair.
        ado.FillControl2(m_ui->cboTipoDesde_TX, CajaDiariaSql::TiposSucursal(G::gnIdSucursal, false), name, id, true,
                         true);
        ado.FillControl2(m_ui->cboTipoHasta_TX, CajaDiariaSql::TiposSucursal(G::gnIdSucursal, true), name, id, true,
                         true);
        // The flag given at construction decides whether the branch's extra boxes can take part in
        // the transfer.
        const QString cajas = m_bIncluirCajasExtra ? CajaDiariaSql::CajasSucursal(G::gnIdSucursal, true)
                                                   : CajaDiariaSql::CajasTraspaso(G::gnIdSucursal);
        // Both lists come from one statement, so a box has the same text in each; RealizarTraspaso
        // relies on that to notice equal origin and destination.
        for (QComboBox* combo : {m_ui->cboCajaDesde_TX, m_ui->cboCajaHasta_TX})
            ado.FillControl2(combo, cajas, QStringLiteral("sTipoCaja"), QStringLiteral("nIdTipoCaja"), true, true);
    } catch (const Q4Error& e) {
        G::ErrorLog(QStringLiteral("CajaTras::Form_Load"), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
}

void Caja_Traspaso::Form_Activate()
{
    frm()->Focus(m_ui->txtImporte_MN, true);
}

QString Caja_Traspaso::Realizar()
{
    CajaDiariaOperaciones::Traspaso t;
    t.sCajaDesde = m_ui->cboCajaDesde_TX->currentText();
    t.sCajaHasta = m_ui->cboCajaHasta_TX->currentText();
    t.nIdCajaDesde = ItemData(m_ui->cboCajaDesde_TX);
    t.nIdCajaHasta = ItemData(m_ui->cboCajaHasta_TX);
    t.nIdTipoDesde = ItemData(m_ui->cboTipoDesde_TX);
    t.nIdTipoHasta = ItemData(m_ui->cboTipoHasta_TX);
    t.sImporte = m_ui->txtImporte_MN->text();
    t.sConcepto = m_ui->txtConcepto_TX->toPlainText();
    t.dApunte = G::gnWorkDate;
    const QString aviso = CajaDiariaOperaciones::RealizarTraspaso(t);
    // Only a zero amount has a field to point at; for equal boxes or unsuitable types Rechazar
    // gets the notice alone.
    if (!aviso.isEmpty())
        Rechazar(aviso, CajaDiariaOperaciones::ImporteCero(t.sImporte) ? m_ui->txtImporte_MN : nullptr);
    return aviso;
}
