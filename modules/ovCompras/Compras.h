#pragma once

#include "ComprasSql.h"
#include "ListScreen.h"

#include <functional>
#include <memory>

namespace Ui {
class Compras;
}

// The program's main screen: the catalogue's items (products, or the
// utility services) with their supplier, stock, minimum and prices,
// narrowed by the filters; from it the orders, delivery notes and supplier
// invoices open, the product and supplier programs start, and the
// automatic preparation orders every listed item up to its minimum.
class Compras : public ListScreen
{
    Q_OBJECT

public:
    explicit Compras(QWidget* parent = nullptr);
    ~Compras() override;

    // The screen that receives a document (a delivery note when bAlbaran),
    // opened with the purchasing context already set; none: the option is
    // not available.
    std::function<QWidget*(bool bAlbaran)> RecepcionScreen;

    // The filter state the list is built from now.
    ComprasFiltro FiltroActual() const;
    // True while the list shows utility services (the box that switches the
    // whole program between goods and utility services).
    bool LuzAguaTelefono() const;
    // The current row's item and supplier; 0 on an empty list.
    qint32 IdProdServ();
    qint32 IdProveedor();
    // The default sender text of an order.
    QString Remitente();
    // With utility services listed, a pending line of one unit for the
    // current row's service: its key; 0 otherwise.
    qint32 Luz_Agregar();
    // Shows the list again.
    void Redisplay();

    // The tools.
    void MostrarPedidos();
    void MostrarProdServ();
    void MostrarProveedor();
    void MostrarRecepcion(bool bAlbaran);
    void PreparacionAutomaticaPedidos();
    // The receiving screen, the purchasing context already set.
    void AbrirRecepcion(bool bAlbaran);

protected:
    ListQuery BuildList() override;
    void ListLoaded() override;
    bool FirstActivation() override;

private:
    void connectFilters();
    void showChild(QWidget* screen);

    std::unique_ptr<Ui::Compras> m_ui;
};
