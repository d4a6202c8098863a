#pragma once

#include "InformeTexts.h"

#include <QString>

class QWidget;

// The cash desk's printed sheets: what the report viewer is handed for
// each, built from values alone, and their showing.
namespace CajaDiariaInformes {

// The sums by movement type of the entries the journal's condition lists.
InformeTexts Resumen(const QString& sWhere);

// The open entries of a box (up to the entry nHasta when it is above 0),
// with their sums by reference; the title is the box list's text.
InformeTexts Completo(qint32 nIdCaja, const QString& sCaja, const QString& sTotalInicio, const QString& sTotalFinal,
                      qint32 nHasta = 0);

enum eRecibo { rc_PagoCliente, rc_Operacion };

// A receipt of a payment on account or of a manual entry or exit: the
// movement type, the amount as typed and in words with the branch's
// currency, the concept, and the client for a payment.
struct Recibo
{
    eRecibo nTipo = rc_Operacion;
    QString sTipoMovimiento;
    QString sImporte;   // as typed
    QString sMoneda;
    QString sConcepto;
    QString sCliente;
};
InformeTexts ReciboCaja(const Recibo& r);

// Shows the texts through the report viewer; an error ends the program
// after the error report under sProcedure.
void Mostrar(const InformeTexts& texts, const QString& sProcedure, QWidget* parent = nullptr);

} // namespace CajaDiariaInformes
