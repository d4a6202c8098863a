#pragma once

#include "Conexion.h"

#include "ScreenForm.h"

class PictureBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The sign-in dialog: working date, user and password, "Entrar" and
// "Salir", and the connection panel that the small picture opens.
class Splash : public ScreenDialog
{
    Q_OBJECT

public:
    explicit Splash(QWidget* parent = nullptr);

    QLineEdit* txtFechaTrabajo() const { return m_date; }
    QLineEdit* txtNombreUsuario() const { return m_user; }
    QLineEdit* txtClave() const { return m_password; }
    QComboBox* cboEngine() const { return m_engine; }
    QGroupBox* frConexion() const { return m_connection; }
    Conexion& conexion() { return m_conexion; }

    // Takes the typed values into the session when the fields hold a user
    // and a real date, and closes the dialog; otherwise a notice, and the
    // dialog stays.
    void Aceptar();
    void TogglePanelConexion();
    void ButtonPressed(const QString& sControlName);
    // The connection mode this PC's ini file describes.
    static qint16 ModoActual(const QString& sIniPath, const QString& sComputerName);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void wipePassword();
    void fitButtonsToCaptions();

    QLabel* m_title = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_connectionPicture = nullptr;
    QLabel* m_networkHelp = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QComboBox* m_engine = nullptr;
    QGroupBox* m_connection = nullptr;
    Conexion m_conexion;
};
