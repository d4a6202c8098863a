#pragma once

#include <QString>

#include <array>

class QLabel;
class QWidget;

// The tax bands and totals of a purchase document under its lines: the
// captions lblTotalesEt 0 to 5 (" B.I. 21%", " Ipto. 21%" per band) and the
// values lblTotales 0 to 8 (base and tax of each band, total base, total
// tax, total), shared by the orders, delivery-note and invoice screens.
namespace ComprasTotales {

struct Etiquetas
{
    std::array<QLabel*, 6> lblTotalesEt{};
    std::array<QLabel*, 9> lblTotales{};
};

// The labels of those control arrays inside the frame (by name and Index).
Etiquetas DelMarco(QWidget* FrameCompra);

// Recomputes the bands of the document of that kind (Conta's kinds: 1 a
// supplier's pending order, 2 an issued order, 3 a supplier invoice, 4 a
// delivery note) and shows them; kinds 3 and 4 also rewrite the header's
// bands. A document of more than three rates leaves every label blank,
// writes nothing and returns the notice naming its rates; else empty.
QString CalcularTotales(qint32 nTipo, qint32 nId, const Etiquetas& labels);

} // namespace ComprasTotales
