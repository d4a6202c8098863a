#pragma once

#include "ListScreen.h"
#include "SalaEsperaSql.h"

#include <memory>

namespace Ui {
class SalaEspera;
}

// The program's main screen: the working date's queue of turns, refreshed
// every second from the shared table so that reception and the consulting
// rooms see the same queue. Reception (a user who may see other users'
// data) sees every vet's turns, a consulting room the turns filed under the
// signed-in user. A turn is added and changed in the dialog
// SalaEspera_Turno; from it the user goes to invoicing, the pet card or the
// diary.
class SalaEspera : public ListScreen
{
    Q_OBJECT

public:
    explicit SalaEspera(QWidget* parent = nullptr);
    ~SalaEspera() override;

    SalaEsperaFiltro FiltroActual() const;
    // One refresh of the queue, as the frame's timer raises it: the queue
    // read again, the user's row (by its id) and scroll kept. A database
    // that fails for a moment leaves the last display, says so in red and
    // is asked again at the next tick.
    void Timer_Timer();
    // Whether the last refresh failed (its notice is shown).
    bool RefreshFailed() const { return m_refreshFailed; }

    static constexpr qint32 kIntervaloMs = 1000;

protected:
    ListQuery BuildList() override;
    void ListLoaded() override;
    bool FirstActivation() override;
    QString PrintTitle() const override;
    GridPrint::Options PrintOptions() const override;
    void Frm_evtKeyEscape() override;

private:
    void gd_evtRecDelete(qint32 nRow, bool& RV_bSuccess);
    bool showTurn();
    void refreshKeepingPlace();
    void selectRowOfId(qint32 nId);
    qint32 selectedPetId() const;
    void openInvoicing();
    void openPetCard();

    std::unique_ptr<Ui::SalaEspera> m_ui;
    bool m_listShown = false;
    bool m_refreshFailed = false;
};
