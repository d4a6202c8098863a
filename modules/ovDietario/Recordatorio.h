#pragma once

#include "DietarioAviso.h"
#include "SmallDialog.h"

#include <memory>

namespace Ui {
class Recordatorio;
}

// "Nuevo Recordatorio": the reminder of an appointment, its text, day and
// hour proposed from the appointment and changed by the user. "Aceptar"
// keeps what the fields hold; the close image and Escape keep nothing.
class Recordatorio : public SmallDialog
{
    Q_OBJECT

public:
    // The proposal: the text and the day and hour as the fields show them.
    Recordatorio(const QString& sTexto, const QString& sFecha, const QString& sHora, QWidget* parent = nullptr);
    ~Recordatorio() override;

    // What "Aceptar" kept: an empty text and zeros when it was not pressed.
    struct Pendiente
    {
        QString sTexto;
        DietarioAviso::Momento momento;
    };
    const Pendiente& Aceptado() const { return m_pendiente; }

    // The dialog's "Aceptar" (its button as the frame raises it).
    void Aceptar();

protected:
    void Form_Activate() override;

private:
    void cutText();

    std::unique_ptr<Ui::Recordatorio> m_ui;
    Pendiente m_pendiente;
};
