#pragma once

#include <QPointer>
#include <QSize>

#include <memory>

class Mainform;
class ProductoServicio;
class ProductosServicios;
class QWidget;

// The catalogue program as it runs: its host window with the list, shown
// on the offscreen platform.
class CatalogoProgram
{
public:
    explicit CatalogoProgram(QSize hostSize = QSize(1100, 700));
    ~CatalogoProgram();

    ProductosServicios& list() const { return *m_list; }
    Mainform& host() const { return *m_host; }

    // Selects the list's row of that id; False when it is not listed.
    bool select(int id);
    // The grid's record operation (CGrid::eGridAction) on the selected
    // row, as its bar runs it.
    void action(int nAction);
    // The open card, or nullptr.
    ProductoServicio* card() const;
    // Closes a card as Escape on it does, and lets it go.
    void closeCard(QWidget* card);
    static void settle();

private:
    std::unique_ptr<Mainform> m_host;
    QPointer<ProductosServicios> m_list;
};
