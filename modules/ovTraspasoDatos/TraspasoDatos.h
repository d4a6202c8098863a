#pragma once

#include "ScreenForm.h"

#include <QPointer>

#include <functional>
#include <memory>

class QMdiSubWindow;

namespace Ui {
class TraspasoDatos;
}

// The window of the data transfer tool: the kind of transfer, the embedded
// database file to copy from (the suite's own by default) and the button
// that copies it into the server database, with the progress in the status
// bar and the outcome at the end.
class TraspasoDatos : public ScreenWidget
{
    Q_OBJECT

public:
    explicit TraspasoDatos(QWidget* parent = nullptr);
    ~TraspasoDatos() override;

    // Checks the path and the operation and runs the transfer.
    void IniciarTraspaso();
    // The open-file dialog of Ruta_BT: the file chosen, empty when
    // cancelled. Replaceable, for the tests.
    std::function<QString(QWidget*)> ElegirArchivo;

    quint8 OperacionElegida() const { return m_nOperacion; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Frm_evtButtonPressed(QString& sControlName);
    void elegirRuta();
    void seguirActivacion();
    void mostrarProgreso(qint32 nPorcentaje, const QString& sTexto);
    static bool preguntaNo(const QString& sTexto);

    std::unique_ptr<Ui::TraspasoDatos> m_ui;
    quint8 m_nOperacion = 0;
    QPointer<QMdiSubWindow> m_ultimaActiva;
};
