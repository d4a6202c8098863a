#pragma once

#include "CardScreen.h"

#include <memory>

namespace Ui {
class Sucursal;
}

// The settings of one branch at a time: every tagged field edits the value
// of the ConfiguracionSucursales row of its key for the current branch.
// Branches are numbered 0, 1, 2 ... without gaps; the tools move between
// them and add the next one.
class Sucursal : public CardScreen
{
    Q_OBJECT

public:
    explicit Sucursal(QWidget* parent = nullptr);
    ~Sucursal() override;

    qint32 SucursalActual() const { return m_sucursal; }
    void CargarSucursal(qint32 nSucursal);
    // Writes the fields into the current branch's rows; True when saved.
    bool GuardarSucursal();
    void SucursalSiguiente();
    void SucursalPrevia();
    // Adds the next branch with one empty row per key, all of them or none;
    // True when it was added and is now the current branch.
    bool NuevaSucursal();
    void Limpiar();

    bool DisplayInForm(qint32 nId) override;
    void CleanFields() override;

protected:
    void Form_Activate() override;
    void Form_QueryUnload(qint16& Cancel, qint16 UnloadMode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString condicion(qint32 nSucursal) const;
    qint32 ultimaSucursal() const;
    QStringList claves() const;
    void enfocaPagina(int nPagina);

    std::unique_ptr<Ui::Sucursal> m_ui;
    qint32 m_sucursal = 0;
    bool m_activated = false;
};
