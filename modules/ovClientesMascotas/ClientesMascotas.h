#pragma once

#include "ClientesMascotasSql.h"
#include "ListScreen.h"

#include <memory>

class CardScreen;
class FlexGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace Ui {
class ClientesMascotas;
}

// The program's main screen: clients joined with their pets, narrowed by
// the two name boxes and the quick filters, opening the client and pet cards.
class ClientesMascotas : public ListScreen
{
    Q_OBJECT

public:
    explicit ClientesMascotas(QWidget* parent = nullptr);
    ~ClientesMascotas() override;

    bool bNuevaBusqueda = false;

    QLineEdit* txtFiltroMascota_TX = nullptr;
    QLineEdit* txtFiltroCliente_TX = nullptr;
    QCheckBox* ckClientesInactivos_TX = nullptr;
    QCheckBox* ckTiposClientes_TX = nullptr;
    QCheckBox* ckPoblacion_TX = nullptr;
    QCheckBox* ckProvincia_TX = nullptr;
    QCheckBox* ckEspecieMascota_TX = nullptr;
    QCheckBox* ckRazaMascota_TX = nullptr;
    QCheckBox* ckSexoMascota_TX = nullptr;
    QRadioButton* opTable[3] = {};
    FlexGrid* gdClientes = nullptr;
    QLabel* lgdClientes = nullptr;
    QCheckBox* ckFullList_TX = nullptr;

    // The filter state the list is built from now (the quick filters take
    // the cells of the selected row).
    ClientesMascotasFiltro FiltroActual();

    // The card of client or pet nId (0: a new one); False when the lock is
    // refused.
    bool OpenCliente(qint32 nId, eCardMode mode);
    bool OpenMascota(qint32 nId, eCardMode mode);

protected:
    ListQuery BuildList() override;
    void ListLoaded() override;
    bool FirstActivation() override;
    void LaterActivation() override;
    void Form_KeyPress(qint16& KeyAscii) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void declareTools();
    void gd_evtRecDelete(qint32 nRow, bool& RV_bSuccess);
    void gd_evtRecEdit(qint32 nRow, qint32 nCol, bool& RV_bSuccess);
    void quickFilterClicked();
    void nameBoxChanged();
    void newCard(bool bCliente);
    void openSelected(bool bCliente);
    void cardClosed(const QString& sKind, qint32 nId, bool bWasNew);
    CardScreen* followCard(CardScreen* card);
    void openCardAsked(const QString& sKind, qint32 nId, eCardMode mode, bool& RV_bOpened);

    std::unique_ptr<Ui::ClientesMascotas> m_ui;
};
