#pragma once

#include "CardScreen.h"

#include <memory>

class CGrid;

namespace Ui {
class Cliente;
}

// The card of one client: its data, its debt, its history, and the programs
// it starts for the client. A client made inactive takes its pets with it in
// the same save.
class Cliente : public CardScreen
{
    Q_OBJECT

public:
    // The card of client nId (0: a new one) opened in that mode.
    Cliente(qint32 nId, eCardMode mode, QWidget* parent = nullptr);
    ~Cliente() override;

    bool DisplayInForm(qint32 nIdCliente) override;
    void CleanFields() override;
    void cboClienteHistorial_Llenar();
    // The client id the card holds (0 before the first save of a new one).
    qint32 IdCliente() const;
    // The pet handed to the invoicing program: the program's current pet
    // when it is this client's, else the client's first pet, else 0.
    qint32 MascotaParaFacturacion() const;

    // The tools, as the frame raises them (image name or Ctrl+letter).
    void Frm_evtToolClick(QString& sControlName) { RunTool(sControlName); }

    CGrid* gd_HistorialCliente = nullptr;

protected:
    void Form_Load() override;
    void FirstActivation() override;
    void LaterActivation() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void NewRecordValues(QString& sFlds, QString& sVals) override;
    void SaveExtra(CAdo& ado, qint32 nId) override;

private:
    void buildControls();
    void showDebt();
    void balanceColour();
    void readBalances();
    void historyShow();
    void gd_evtRecEdit(qint32 nRow, qint32 nCol, bool& RV_bSuccess);
    void sendEmail();
    void openInvoicing();
    void openPetCard();

    std::unique_ptr<Ui::Cliente> m_ui;
};
