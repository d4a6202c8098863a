#pragma once

#include "ClinicFixture.h"

#include <QString>
#include <QStringList>

class CAdo;

// The clinic of ClinicFixture with the catalogue and purchasing tables as
// the suite's schema holds them, and a small catalogue:
//  1 "Vacuna Rabia"    product, vaccination, stock 10 min 5, three order
//                      lines: 5 pending, 3 on a delivery note not yet in
//                      stock, 4 on a note that raised the stock
//  2 "Pienso Adulto"   product of the supplier "D'Agostino", stock 2 min 5,
//                      one line of 6 on the note that raised the stock
//  3 "Consulta"        service
//  4 "Luz"             utility service
//  5 "Collar Viejo"    inactive product
//  6 "Água Oxigenada"  product without order lines, stock 4
//  7 "Champú"          product with stock -2
//  8 "Teléfono Viejo"  inactive utility service
// Suppliers 1 "Lab Norte", 2 "D'Agostino", 3 "Proveedor Baja" (inactive);
// types 1 "Vacunas", 2 "Piensos", 3 "Servicios".
class CatalogoFixture : public ClinicFixture
{
protected:
    void SetUp() override;

    static void exec(const QString& sql);
    // The first column of every row, as texts.
    static QStringList column(const QString& sql);
    static QString value(const QString& sql);
};
