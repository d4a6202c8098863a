#pragma once

#include "ScreenForm.h"
#include "ScreenTools.h"

#include <functional>
#include <memory>

class QLabel;

namespace Ui {
class Preferencias;
}

// This computer's options in the suite's ini file: three Console keys,
// written by the save tool, and the four outside programs of Applications,
// written at each browse. "0" (not set) shows empty; for a program it means
// the desktop's default one.
class Preferencias : public ScreenWidget
{
    Q_OBJECT

public:
    explicit Preferencias(QWidget* parent = nullptr);
    ~Preferencias() override;

    void Guardar();
    // The browse of one program row, by its button's name.
    void Examinar(const QString& sBoton);

    // The file chosen for a program; empty when cancelled.
    std::function<QString(QWidget*)> ElegirArchivo;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    struct Aplicacion
    {
        QString sBoton;
        QLabel* label;
        QString sClave;
    };
    QVector<Aplicacion> aplicaciones() const;
    void CargarAplicaciones();
    void GuardarAplicaciones();

    std::unique_ptr<Ui::Preferencias> m_ui;
    ScreenTools m_tools;
};
