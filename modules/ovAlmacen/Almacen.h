#pragma once

#include "AlmacenSql.h"
#include "ListScreen.h"

#include <memory>

namespace Ui {
class Almacen;
}

// The program's one screen: the active products with their stock, minimum,
// units still on order and last inventory count, narrowed by the filters;
// an inventory count is entered on a row. No stock is moved here.
class Almacen : public ListScreen
{
    Q_OBJECT

public:
    explicit Almacen(QWidget* parent = nullptr);
    ~Almacen() override;

    // The filter state the list is built from now.
    AlmacenFiltro FiltroActual() const;
    // The inventory count of the selected row, asked through the input box;
    // True when the operation ended (stored, cancelled or refused).
    bool InventoryCount();

protected:
    ListQuery BuildList() override;
    void ListLoaded() override;
    bool FirstActivation() override;

private:
    void connectFilters();
    void negativeStockNotice();
    void redisplay();

    std::unique_ptr<Ui::Almacen> m_ui;
    bool m_negativeNotice = false;
};
