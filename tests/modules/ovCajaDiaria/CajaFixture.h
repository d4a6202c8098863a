#pragma once

#include "ClinicFixture.h"

#include <QStringList>

// The small clinic with a cash desk: branch 1 with boxes 1 "Mostrador", 2
// "Cajón" and the extra box 3 "Reserva", branch 2 with box 4 "Sucursal";
// movement types 1 "Entrada Metálico" (entry, sub-account 57000001) and 2
// "Salida Metálico" (exit) of branch 1, 3 "Cobro" (entry) and 4 "Pago"
// (exit) of branch 2; user 1 (Admin, Master group, branch 1) takes invoices
// and client payments in box 1 and manual entries and exits in box 2, user
// 2 has no boxes. Entries on the working date 20240315 unless said:
//   1 box 1 +100 on 20240314 · 2 box 1 -30 (exit) · 3 box 2 +50 · 4 box 3 +70
//   5 box 4 +40 · 6 box 1 +20 closed on 20240310 · 7 box 1 +10.
// The branch's currency is "Euro".
class CajaFixture : public ClinicFixture
{
protected:
    void SetUp() override;

    static QString value(const QString& sql);
    static int count(const QString& table, const QString& where = QString());
    static void exec(const QString& sql);
    // "id:box:amount:reference:holder:date" of each entry above nDesde, by id.
    static QStringList entries(int nDesde = 0);
};
