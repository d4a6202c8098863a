#pragma once

#include "CajaDialogo.h"

#include <memory>

namespace Ui {
class Caja_Operacion;
}

// A manual cash entry or exit: entry types go to the user's box for manual
// entries, exit types to the box for manual exits; a receipt when asked.
class Caja_Operacion : public CajaDialogo
{
    Q_OBJECT

public:
    explicit Caja_Operacion(QWidget* parent = nullptr);
    ~Caja_Operacion() override;

    Ui::Caja_Operacion& ui() { return *m_ui; }

protected:
    QString Realizar() override;
    const char* Procedimiento() const override { return "ApunteCaja_Recibo"; }
    void Form_Load() override;
    void Form_Activate() override;

private:
    void tipoElegido();

    std::unique_ptr<Ui::Caja_Operacion> m_ui;
};
