#pragma once

#include "ImageBox.h"
#include "PictureBox.h"
#include "ScreenForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>

// A screen with the frame and a field of every style suffix, as the
// programs' cards have them: its handlers note what ran, in order.
class DemoScreen : public ScreenWidget
{
    Q_OBJECT
public:
    explicit DemoScreen(QWidget* parent = nullptr);

    // "Load", "Activate:0" (with the frame state), "QueryUnload:<mode>", ...
    QStringList handlersRun;
    // Set to make the screen's own QueryUnload cancel.
    bool cancelClose = false;

    QLabel* lblNombre;
    QLineEdit* txtNombre;
    QLineEdit* txtFecha;
    QComboBox* cboTipo;
    QCheckBox* chkActivo;
    QPushButton* cmdAceptar;
    QGroupBox* fraDatos;
    QLineEdit* txtDentro;
    QTabWidget* tabFicha;
    PictureBox* pGuardar;
    ImageBox* saveTool;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(qint16& Cancel, qint16 UnloadMode) override;
    void Form_KeyDown(qint16& KeyCode, qint16& Shift) override;
};
