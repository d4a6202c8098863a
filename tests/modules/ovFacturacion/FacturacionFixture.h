#pragma once

#include "ClinicFixture.h"
#include "ViewerRecorder.h"

#include "FacturacionEmision.h"

#include <QDate>

#include <memory>

// The small clinic with the invoicing tables of the suite's schema: tax
// rates 21, 10 and 0 on a product with stock (1), a vaccine of 30 days (2)
// and a service (3); payment kinds "Efectivo" (entry type 1) and "Tarjeta"
// (entry type 1), movement type 2 an exit; boxes 1 (branch 1) and 2
// (branch 2); the counter "Factura" of branch 1 at 7; client 1 ("Ana
// Ruiz") with pending items of its pets 1 and 2. The computer's calendar
// is fixed at 31 January 2025, the working date 20250131.
class FacturacionFixture : public ClinicFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static QString value(const QString& sql);
    static int count(const QString& table, const QString& where = QString());
    static void exec(const QString& sql);
    static void addItem(int client, int pet, int product, const char* units, const char* price, const char* rate);

    // The context of an issue for client 1 in box 1.
    Facturacion::ContextoFactura contexto() const;
    // A dialog that confirms: the total as it is offered, split 30 cash and the rest by card.
    static Facturacion::DialogoCobro confirma(quint8 presentar = 2);

    Facturacion::Emitida emitir();

    std::unique_ptr<ViewerRecorder> m_viewer;
};
