#pragma once

#include "ComprasTotales.h"

#include "ScreenForm.h"

#include <memory>

class QListWidgetItem;
class QWidget;

namespace Ui {
class Pedidos;
}

// The orders to suppliers: a supplier's pending order filled item by item
// with its tax totals, issued under one number and printed; the issued
// orders with their received and invoiced marks, reprinted, deleted or
// received as a delivery note or an invoice. In utility-services mode it
// only offers to receive a bill.
class Pedidos : public ScreenWidget
{
    Q_OBJECT

public:
    // What the main list hands the screen when it opens it.
    struct Contexto
    {
        qint32 nIdProveedor = 0;             // the supplier selected first
        bool bLuzAguaTelefono = false;       // the program is in utility-services mode
        bool bProveedorDeServicios = false;  // the row's item is a utility service
        QString sRemitente;                  // the default sender text
    };

    explicit Pedidos(const Contexto& contexto, QWidget* parent = nullptr);
    ~Pedidos() override;

    // The supplier the combo names; 0 when none.
    qint32 IdProveedor() const;
    // Selects the supplier of that id and lists its orders.
    void ElegirProveedor(qint32 nIdProveedor);

    void ListaPedido_Llenar();
    void ListaTodosLosPedidos_Llenar();
    void ListaPedidosEmitidos_Llenar();
    void ProductoPedido_Agregar();
    void ProductoPedido_Eliminar();
    // 0 issues the pending order; a number prints that issued order.
    void EmitirPedido(qint32 nPedido);
    void EliminarPedidoYaEmitidoPeroNoFacturadoNiAlbaranado();
    void MostrarFactura(bool bAlbaran);

    // The frame's buttons, as it raises them.
    void Frm_evtButtonPressed(QString& sControlName);

signals:
    // A document of the supplier is to be received (a delivery note when
    // bAlbaran), the purchasing context set.
    void evtRecibir(bool bAlbaran);

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void buildControls();
    void firstSetup();
    void sizeButtons();
    void enableFrame(QWidget* frame, bool bEnabled);
    void proveedorElegido();
    void totales();
    void tabChanged(int nTab);
    void botonesPedido(const QString& sMarcas);
    static QString lineEntry(const QVariant& units, const QVariant& name);

    std::unique_ptr<Ui::Pedidos> m_ui;
    Contexto m_contexto;
    ComprasTotales::Etiquetas m_totales;
    int m_lastTab = 0;
    bool m_setUp = false;
};
