#pragma once

#include "SmallDialog.h"

#include <memory>

class CGrid;
class CSearch;

namespace Ui {
class SalaEspera_Turno;
}

// The turn dialog of the waiting room: a new turn, or the waiting room's
// selected turn, with its day and hour, pet and client (found by their
// names through CSearch), vet, subject and state. Confirmar writes it; any
// other way out closes it unsaved. Its fields are filled once, when the
// dialog is first shown: a later activation (coming back from a message)
// keeps what the user typed.
class SalaEspera_Turno : public SmallDialog
{
    Q_OBJECT

public:
    // gd is the waiting room's grid, whose selected row is the turn shown.
    explicit SalaEspera_Turno(CGrid* gd, QWidget* parent = nullptr);
    ~SalaEspera_Turno() override;

    // The confirm button: writes the turn (or refuses without a vet) and
    // closes the dialog in every case.
    void Guardar();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void fillFromGrid();
    void proposeNow();
    void cboMascota_Click();

    std::unique_ptr<Ui::SalaEspera_Turno> ui;
    CGrid* m_gd = nullptr;
    CSearch* dm = nullptr;
    bool m_filled = false;
};
