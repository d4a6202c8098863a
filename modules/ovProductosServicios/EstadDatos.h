#pragma once

#include "ChartControl.h"

#include <QString>
#include <QStringList>
#include <QVector>

class CAdo;

// The figures of the statistics window for one product: the current year
// and the four before it, one row each (row 0 the current year), with six
// texts per row: units and amount bought, units and amount sold, units
// bought minus sold, amount sold minus bought.
struct EstadDatos
{
    static constexpr int kYears = 5;
    static constexpr int kItems = 6;

    // False when the product has no supplier-invoice line at all.
    bool bHayCompras = false;
    int nYear = 0;
    QVector<QStringList> filas;

    // The chart's table: a row per year, current year first, labelled by
    // a blank and the year, with the amounts bought, sold and their
    // difference.
    ChartTable TablaChart() const;
};

namespace EstadSql {

QString Compras(qint32 nIdProductoServicio);
QString Ventas(qint32 nIdProductoServicio);

} // namespace EstadSql

// Reads the figures of the product for the five years up to nYear (the
// computer's year, not the session's working date).
EstadDatos CargarDatos(CAdo& ado, qint32 nIdProductoServicio, int nYear);
