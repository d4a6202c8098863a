#pragma once

#include "FacturacionPrecios.h"
#include "FacturacionTipos.h"
#include "ListScreen.h"

#include <memory>

class CSearch;

namespace Ui {
class Facturacion;
}

// The program's main screen: the pending sale items of one client, picked
// by pet and client name, written in place in the grid with prices taken
// from the catalogue by the client's tariff, with their totals; it issues
// the invoice of those items and opens the client's card, the statistics
// and the client's invoice history.
class FacturacionScreen : public ListScreen
{
    Q_OBJECT

public:
    explicit FacturacionScreen(QWidget* parent = nullptr);
    ~FacturacionScreen() override;

    // The search box of the two name combos.
    CSearch* dm = nullptr;

    // The client of the pet and client the combos name; 0 when none.
    qint32 IdCliente() const;
    // The pet the combos name; 0 when none.
    qint32 IdMascota() const;
    // The chosen employee and cash box (their item data); 0 when none.
    qint32 IdEmpleado() const;
    qint32 IdCaja() const;
    // The price tariff (1 to 3) of the client last chosen.
    qint16 Tarifa() const { return m_nTarifa; }

    // The boxes of the cash box combo, the user's invoice box selected.
    void LlenarComboCajas(bool bTodas);
    // Totals of the items the grid lists.
    void CalcularTotales();
    // What issuing and crediting read of the screen: the client, its name as
    // shown, the employee and the cash box, with the session's values.
    Facturacion::ContextoFactura Contexto() const;
    // Issues the invoice of the client's pending items (the payment dialog
    // asks how it is paid) and lists what stays pending.
    void Generar_Factura();
    // The client's invoice history: a copy printed or an invoice credited.
    void HistoricoFacturas_NA_Click();

    // The grid's record events, as the grid raises them.
    void gd_evtLeaveCell(qint32 nRow, qint32 nCol);
    void gd_evtRecEdit(qint32 nRow, qint32 nCol, bool& RV_bSuccess);
    void gd_evtRecInsert(qint32 nRow, bool& RV_bSuccess);
    void gd_evtRecDelete(qint32 nRow, bool& RV_bSuccess);
    // The search box's events.
    void dm_evtPetChanged(bool bFound);
    void cboCliente_SN_LostFocus();

protected:
    ListQuery BuildList() override;
    void ListLoaded() override;
    bool FirstActivation() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void declareTools();
    void setupGrid();
    void priceLine(qint32 nCol);
    FacturacionPrecios::BaseImpuestos lineAmounts();
    void selectEmployeeOfPet();
    void refreshLater();
    void frm_evtButtonPressed(QString& sControlName);

    std::unique_ptr<Ui::Facturacion> m_ui;
    qint16 m_nTarifa = 1;
    qint32 m_nIdCliente = 0;
};
