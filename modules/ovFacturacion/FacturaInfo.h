#pragma once

#include "FacturacionTipos.h"

#include "SmallDialog.h"

#include <memory>

namespace Ui {
class FacturaInfo;
}
class QComboBox;
class QLineEdit;

// The payment dialog of an issue: the pending total, up to four payment
// lines of kind and amount (each amount field entered offers what the other
// lines leave of the total), the holder the invoice carries and the print
// format. It writes nothing: its choice is handed back as a value, with
// nPresentarFactura 0 when the user cancels.
class FacturaInfo : public SmallDialog
{
    Q_OBJECT

public:
    FacturaInfo(qint32 nIdCliente, const QString& sClienteMostrado, QWidget* parent = nullptr);
    ~FacturaInfo() override;

    // Shows the dialog modally and returns the user's choice.
    static Facturacion::EleccionCobro Preguntar(qint32 nIdCliente, const QString& sClienteMostrado,
                                                QWidget* parent = nullptr);

    Facturacion::EleccionCobro Eleccion() const { return m_eleccion; }
    // The confirm button: false, after telling why, while a line has an
    // amount without a payment kind of the list.
    bool Confirmar();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Cancelar() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LlenarCombosFormaCobro();
    void TabGral_Click();
    void RestoDelTotal(int nLinea);
    void limitarTitular();
    Currency importe(int nLinea) const;
    QComboBox* tipo(int nLinea) const;
    QLineEdit* importeCampo(int nLinea) const;

    std::unique_ptr<Ui::FacturaInfo> ui;
    qint32 m_nIdCliente = 0;
    QString m_sClienteMostrado;
    Facturacion::EleccionCobro m_eleccion;
    bool m_activated = false;
};
