#pragma once

#include "ListScreen.h"

#include <QStringList>

#include <memory>

class CSearch;

namespace Ui {
class Sesiones;
}

// The program's main screen: a pet chosen by its name and its owner's, and
// its grooming sessions, oldest first, opening the session card to look at,
// edit or add one, and deleting a session under its lock.
class Sesiones : public ListScreen
{
    Q_OBJECT

public:
    explicit Sesiones(QWidget* parent = nullptr);
    ~Sesiones() override;

    CSearch* dm = nullptr;

    // The pet and the client the two combos name together; 0 when they
    // name no pet of that client.
    qint32 ChosenPet();
    qint32 ChosenClient();
    // The open session card, or nullptr.
    QWidget* Card() const;

protected:
    ListQuery BuildList() override;
    void ListLoaded() override;
    bool FirstActivation() override;
    QString PrintTitle() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void petChosen();
    void dm_evtPetChanged(bool bFound);
    void cboCliente_SN_KeyDown();
    void cboCliente_SN_LostFocus();
    void gd_evtRecDelete(qint32 nRow, bool& RV_bSuccess);
    void showDocs();
    QWidget* makeCard(qint32 nId, eCardMode mode);

    std::unique_ptr<Ui::Sesiones> m_ui;
    // The pet's row (CSearch::Datos) read once for the change being shown,
    // while it is shown; empty outside a change, when every caller reads the
    // combos anew.
    QStringList m_petRowOfChange;
};
