#pragma once

#include "CajaDialogo.h"

#include <memory>

namespace Ui {
class Caja_Traspaso;
}

// A transfer of an amount from one box of the branch to another: an exit
// entry in the origin box and an entry in the destination, written together.
class Caja_Traspaso : public CajaDialogo
{
    Q_OBJECT

public:
    explicit Caja_Traspaso(QWidget* parent = nullptr, bool bIncluirCajasExtra = false);
    ~Caja_Traspaso() override;

    Ui::Caja_Traspaso& ui() { return *m_ui; }

protected:
    QString Realizar() override;
    const char* Procedimiento() const override { return "RealizarTraspaso"; }
    void Form_Load() override;
    void Form_Activate() override;

private:
    std::unique_ptr<Ui::Caja_Traspaso> m_ui;
    bool m_bIncluirCajasExtra = false;
};
