#pragma once

#include "SmallDialog.h"

#include <memory>


namespace Ui {
class Seguridad_Clave;
}

// Sets or changes the password of one user: the current one is asked when
// the user has one, the new one is stored in its hashed form with the
// password flag on. Closing the dialog stores nothing.
class Seguridad_Clave : public SmallDialog
{
    Q_OBJECT

public:
    explicit Seguridad_Clave(qint32 nIdUsuario, QWidget* parent = nullptr);
    ~Seguridad_Clave() override;

    // The accept button: True when the new password was stored (the dialog
    // then closes); else the user was told why and the dialog stays.
    bool Aceptar();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    bool ComprobarClave();
    QString storedPassword() const;

    std::unique_ptr<Ui::Seguridad_Clave> m_ui;
    qint32 m_nIdUsuario = 0;
};
