#pragma once

#include "ScreenForm.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class Configuracion;
}

// The program's main screen: the tree of the settings screens. Opening a
// node shows its screen inside the host window, one instance per screen for
// the life of the program; a type table node tells the type tables editor
// which table to edit.
class Configuracion : public ScreenWidget
{
    Q_OBJECT

public:
    explicit Configuracion(QWidget* parent = nullptr);
    ~Configuracion() override;

    // Opens the node of that key; a key of no node, or a heading, does
    // nothing.
    void MuestraNodo(const QString& sClave);
    // The screen of that object name if it is open now.
    QWidget* Pantalla(const QString& sPantalla) const;


protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(qint16& KeyCode, qint16& Shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreaArbol();
    void Tree_DblClick();
    void abrePantalla(const QString& sPantalla);
    void abreTipo(qint32 nTabla);
    void abreDisenador();
    QWidget* muestra(QWidget* screen);

    std::unique_ptr<Ui::Configuracion> m_ui;
    QHash<QString, QPointer<QWidget>> m_pantallas;
};
