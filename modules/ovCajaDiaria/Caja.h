#pragma once

#include "CajaDiariaSql.h"
#include "ListScreen.h"

#include <memory>

class CajaDialogo;

namespace Ui {
class Caja;
}

// The cash desk's main screen: the journal of the cash boxes, read-only,
// narrowed by box, closed entries, entry numbers, dates and movement types,
// with the sum of every listed amount; the summary and full cash reports,
// the closing of a box, and the transfer, payment-on-account and manual
// entry dialogs.
class Caja : public ListScreen
{
    Q_OBJECT

public:
    explicit Caja(QWidget* parent = nullptr);
    ~Caja() override;

    // Extra boxes in the box lists and in "Todas" (the Master group's Ctrl+E).
    bool bIncluirCajasExtra = false;

    // The filters as they stand.
    CajaFiltro FiltroActual() const;
    // The selected box's id; 0 for "Todas".
    qint32 IdCaja() const;

    void InicializarControles();
    void Resumen();
    void InformeCajaCompleto();
    void CerrarCaja();
    // Shows the written entry: the list again, on its last record.
    void MostrarUltimo();

protected:
    ListQuery BuildList() override;
    void ListLoaded() override;
    bool FirstActivation() override;

private:
    void declareTools();
    void connectFilters();
    void redisplay();
    void marcarTodos(bool bChecked);
    bool cajaElegida();
    bool esMaestro() const;
    void cambiarFecha();
    void regenerarSaldo();
    void mostrarCajasExtra();
    void abrir(CajaDialogo& dialog);

    std::unique_ptr<Ui::Caja> m_ui;
};
