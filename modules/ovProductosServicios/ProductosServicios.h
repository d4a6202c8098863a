#pragma once

#include "ListScreen.h"
#include "ProductosServiciosSql.h"

#include <memory>

namespace Ui {
class ProductosServicios;
}

// The program's main screen: the catalogue, narrowed by the active and the
// utility boxes, opening the product card to add, edit or look at a row,
// and making a product inactive in place of deleting it.
class ProductosServicios : public ListScreen
{
    Q_OBJECT

public:
    explicit ProductosServicios(QWidget* parent = nullptr);
    ~ProductosServicios() override;

    // The filter state the list is built from now.
    ProductosServiciosFiltro FiltroActual() const;
    // The open product card, or nullptr.
    QWidget* Card() const;

protected:
    ListQuery BuildList() override;
    void ListLoaded() override;
    bool FirstActivation() override;
    QString PrintTitle() const override;

private:
    void gd_evtRecDelete(qint32 nRow, bool& RV_bSuccess);
    void openNamedProduct(qint32 nId);

    std::unique_ptr<Ui::ProductosServicios> m_ui;
    // A product named on the command line, until the first activation has
    // opened it.
    bool m_argumentPending = false;
};
