#pragma once

#include "FacturacionTipos.h"

#include "SmallDialog.h"

#include <memory>

namespace Ui {
class HistoricoFras;
}

// The short history of a client's invoices not credited yet, one line of
// fixed-width columns each: a copy of the chosen one is printed, or it is
// credited. The choice is handed back as a value; nothing is written here.
class HistoricoFras : public SmallDialog
{
    Q_OBJECT

public:
    enum eEmitir : quint8 { em_Nada = 0, em_Copia = 1, em_Abono = 2 };
    struct Eleccion
    {
        quint8 nEmitir = em_Nada;
        qint32 nIdFactura_Historico = 0;
        quint8 nPresentarFactura = 1;  // 1 normal, 2 detailed
    };

    explicit HistoricoFras(qint32 nIdCliente, QWidget* parent = nullptr);
    ~HistoricoFras() override;

    Eleccion Resultado() const { return m_eleccion; }
    // The buttons: nothing while no line is selected.
    void Elegir(eEmitir nEmitir);

    // The title-bar tool of the invoicing screen: shows the history of the
    // context's client and carries out its choice (a copy printed, or the
    // credit note issued and printed).
    static void Mostrar(const Facturacion::ContextoFactura& ctx, QWidget* parent = nullptr);

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    std::unique_ptr<Ui::HistoricoFras> ui;
    qint32 m_nIdCliente = 0;
    Eleccion m_eleccion;
};
