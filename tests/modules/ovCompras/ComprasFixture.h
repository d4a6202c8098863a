#pragma once

#include "ClinicFixture.h"

#include <QString>
#include <QStringList>

// The clinic of ClinicFixture with the purchasing tables as the suite's
// schema holds them, the company "Clínica Sol" with the branch phone
// "986 111 222", the user's employee "Dra. Vidal", and:
// Suppliers  1 "Lab Norte" (inactive, an old namesake of 3)
//            2 "D'Agostino"    3 "Lab Norte"    4 "Eléctrica Sur" (utility)
// Types      1 "Vacunas"  2 "Piensos"  3 "Servicios"
// Items      1 "Vacuna Rabia"  supplier 3, stock 3, min 10, cost 1.256, 21 %
//            2 "Pienso Adulto" supplier 2, stock 10, min 10, cost 8, 10 %
//            3 "Champú"        supplier 2, stock -2, min 5, cost 2.49, 4 %
//            4 "Jeringa"       supplier 3, stock 1, min 4, cost 0.5, 10 %
//            5 "Pipeta Vieja"  supplier 3, inactive, stock 0, min 5
//            6 "Luz"           supplier 4, utility service
//            7 "Agua"          supplier 4, utility service
// Order lines (ProvCompras), highest order number 7:
//            pending of supplier 2: 2 × "Pienso Adulto"
//            order 5 (20240301) of supplier 3: 4 × item 1, 2 × item 4
//            order 6 (20240305) of supplier 3: 3 × item 1 on delivery note 1,
//                                              1 × item 4 not received
//            order 7 (20240310) of supplier 2: 5 × item 3 received (note 2)
//                                              and invoiced (invoice 1)
class ComprasFixture : public ClinicFixture
{
protected:
    void SetUp() override;

    static void exec(const QString& sql);
    // The first column of every row, as texts.
    static QStringList column(const QString& sql);
    static QString value(const QString& sql);
    static int count(const QString& table, const QString& where = QString());
};
