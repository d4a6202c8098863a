#pragma once

#include "CajaDialogo.h"

#include <memory>

namespace Ui {
class Caja_Cliente;
}

// A client's payment on account: the cash entry in the user's box for
// client payments, the client's payment row without invoice and the
// client's balance, written together; a receipt when asked.
class Caja_Cliente : public CajaDialogo
{
    Q_OBJECT

public:
    explicit Caja_Cliente(QWidget* parent = nullptr);
    ~Caja_Cliente() override;

    Ui::Caja_Cliente& ui() { return *m_ui; }

protected:
    QString Realizar() override;
    const char* Procedimiento() const override { return "ApunteCaja_Recibo"; }
    void Form_Load() override;
    void Form_Activate() override;

private:
    void tipoElegido();

    std::unique_ptr<Ui::Caja_Cliente> m_ui;
};
