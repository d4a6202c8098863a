#pragma once

#include "EstadDatos.h"

#include "ScreenForm.h"

#include <QPointer>

class ChartControl;
class QGridLayout;
class QLabel;

// The yearly statistics of one product or service: units and amounts
// bought and sold in the current year and the four before, their
// differences, and a bar chart of the amounts. Shown modally from the card.
class Estad : public ScreenDialog
{
    Q_OBJECT

public:
    explicit Estad(QWidget* parent = nullptr);
    ~Estad() override;

    // Reads the product's figures for the computer's year and, when it has
    // any purchase, shows the window until it is closed; else says there is
    // nothing to show.
    static void Show(qint32 nIdProductoServicio, QWidget* parent);

    // The figures of the product for the five years up to nYear into the
    // labels; False (after the message) when there is nothing to show.
    bool Cargar(qint32 nIdProductoServicio, int nYear);
    // The chart drawn from the labels: an empty title keeps the chart's own.
    void DibujarChart(const QString& sTitle, qint32 nChartType);

    QLabel* lYear[EstadDatos::kYears] = {};
    QLabel* Datos[EstadDatos::kYears][EstadDatos::kItems] = {};
    QPointer<ChartControl> MSChart1;

protected:
    void Form_Activate() override;

private:
    void buildTable(QGridLayout* grid);
    EstadDatos m_datos;
};
