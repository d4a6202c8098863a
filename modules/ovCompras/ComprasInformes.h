#pragma once

#include <QString>

class QWidget;

// The purchasing program's own reports.
namespace ComprasInformes {

// The order of that number ("Pedido" of Compras.xml) with its sender and
// tax bands; nPedido 0 previews the supplier's pending order under the
// number it would take.
void Pedido(qint32 nPedido, qint32 nNumeroMostrado, qint32 nIdProveedor, const QString& sRemitente, QWidget* parent);

} // namespace ComprasInformes
