#pragma once

#include "ClientesMascotasSql.h"
#include "ListScreen.h"

#include <memory>

class CardScreen;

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
